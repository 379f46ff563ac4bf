/*
 * Opens, switches, reloads and closes the client database, and keeps its cursors, record values
 * and options in one shared state object. A switch first reads the target file's record through a
 * separate connection, then fills the state, opens the main database, has the password checked and
 * only then loads options, number formats and the link database. Settings are read and written
 * through a single table cursor, so each access seeks its row first. A regular close writes some
 * options back while that cursor still stands; the plain release drops the handles without
 * writing.
 */
#include "core/mandant.h"

#include "core/mitteilungen.h"

#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandantdateien.h"
#include "core/passwort.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "core/schema.h"
#include "core/tagessicherung.h"
#include "core/wertlesen.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "platform/db/abgeleitet.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>
#include <sys/stat.h>

namespace {

// HauptdatenbankSchliessen stores this under VersionsInfo whenever it closes an open main
// database.
const QString kVersionsInfo = QStringLiteral("2.0.0");

// Blanks only, as the old Trim did.
QString ohneBlanks(const QString& s)
{
    // `e` stands one past the last character kept. For "  ab " the loops end at a = 2 and e = 4,
    // so mid(2, 2) gives "ab"; for blanks only, both meet at the end and the result is empty.
    qsizetype a = 0;
    qsizetype e = s.size();
    while (a < e && s[a] == QLatin1Char(' ')) ++a;
    while (e > a && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(a, e - a);
}

QString alsText(const QVariant& v)
{
    return v.isValid() ? v.toString() : QString();
}

// The leading number of a setting, made whole and kept to min..max, else 0.
int ganzzahlImBereich(const QString& text, int min, int max)
{
    // Rounding comes before the range check, and a value outside is dropped to 0, not moved to the
    // nearer limit. With 0..9, a leading 9.4 becomes 9, while 9.5 rounds to 10 and so gives 0.
    const double d = std::nearbyint(fuehrendeZahl(text));
    if (d < min || d > max) return 0;
    return int(d);
}

// Holds what the test open reads from the target's record, so that the shared state can keep the
// current client's values until the whole test has succeeded.
struct MandantSatz {
    QString suchname;
    int buchungsjahr = 0;
    bool abweichend = false;
    int startmonat = 1;
};

QString fehlerText(const db::Fehler& f)
{
    return vb::fehlerZeilen(f);
}

// Declared ahead because MandantOeffnen calls both, while their bodies stand in a later block of
// the same unnamed namespace.
std::optional<db::Fehler> hauptdatenbankOeffnen();
void hauptdatenbankFehlerMelden(const db::Fehler& f);

// Picks the message for a client that failed to open: file missing, file unreadable, or file
// damaged. Only the damaged case offers a repair; `fehler` may be null, and then the text carries
// no engine details.
void testOeffnenMelden(int nr, const QString& datei, const QString& pfad, const db::Fehler* fehler)
{
    QString text = QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: ") + QString::number(nr)
                   + QStringLiteral("\rist nicht möglich, da die Mandanten-Datenbank \r\r") + pfad + QStringLiteral("\r\r");
    // A link counts as there, also one pointing nowhere: the error says what it is.
    if (!QFileInfo::exists(pfad) && !QFileInfo(pfad).isSymLink()) {
        ui::MsgBox(text + QStringLiteral("nicht vorhanden ist!\r\rBitte wählen Sie einen anderen vorhandenen Mandanten aus."));
        return;
    }
    text += QStringLiteral("nicht gelesen werden konnte!\r\r");
    if (fehler) text += fehlerText(*fehler);
    if (fehler && fehler->nummer == db::errDatenbankDefekt) {
        text += QStringLiteral("\r\rSoll jetzt ein Reparaturversuch gemacht werden?");
        if (ui::MsgBox(text, ui::vbYesNo + ui::vbCritical) == ui::vbYes) {
            // The switch is not repeated after the repair: the caller still reports failure and
            // the user has to choose the client again. The client list is marked stale so that it
            // gets read anew.
            DatenbankReparierenKomprimieren(datei, true, false, false);
            mandantenliste().MandantenlisteVeraltet = true;
            ui::MsgBox(QStringLiteral("Bitte den Mandantenwechsel nochmal versuchen!"));
        }
        return;
    }
    ui::MsgBox(text);
}

void cursorSchliessen(db::Recordset& rs)
{
    // An error from Close must not keep the remaining handles from being released, so it is passed
    // over and the variable is emptied either way.
    vb::weiterBeiFehler([&] {
        if (rs) rs.Close();
    });
    rs = db::Recordset();
}

// Lets go of the client database and its cursors without writing anything back.
void datenbankFreigeben()
{
    // Cursors go before the database they belong to, and each close is guarded on its own. Client
    // number, file name and options stay as they are; callers that give up the client reset the
    // number themselves.
    auto& m = mandant();
    cursorSchliessen(m.KontenTabelle);
    cursorSchliessen(m.KontenwerteTabelle);
    cursorSchliessen(m.EinstellungenTabelle);
    cursorSchliessen(m.PersonenkontenTabelle);
    cursorSchliessen(m.OPVorgangTabelle);
    vb::weiterBeiFehler([&] {
        if (m.Hauptdatenbank) m.Hauptdatenbank.Close();
    });
    m.Hauptdatenbank = db::Database();
    vb::weiterBeiFehler([&] {
        if (m.VerbindungsDB) m.VerbindungsDB.Close();
    });
    m.VerbindungsDB = db::Database();
    m.Verbindungsart = 0;
}

// Seek on a table cursor searches by the index chosen here, so its key values must follow that
// index. The settings functions rely on this when they seek by name.
db::Recordset tabelleMitIndex(db::Database& datenbank, const QString& tabelle, const QString& index)
{
    db::Recordset rs = datenbank.OpenRecordset(tabelle, db::dbOpenTable);
    rs.setIndex(index);
    return rs;
}

void optionenLesen()
{
    auto& o = mandant().MandantOptionen;
    // Starting from fresh defaults keeps values of the previous client from showing through where
    // a setting below yields nothing usable.
    o = MandantOptionenTyp{};
    o.AktuellerBelegkreislauf = ganzzahlImBereich(EinstellungLesen(QStringLiteral("AktuellerBelegkreislauf"), QStringLiteral("0")), 0, 9);
    // A missing or empty setting counts as "1", whereas a text that cannot be read as a truth
    // value leaves the default false from the reset above.
    if (const auto w = textAlsWahrheit(EinstellungLesen(QStringLiteral("Beleghoch"), QStringLiteral("1")))) o.Beleghoch = *w;
    // Any leading number other than zero means true, so a stored "-1" and a stored "1" are equal
    // here.
    o.Belegorientiert = fuehrendeZahl(EinstellungLesen(QStringLiteral("Belegorientiert"), QStringLiteral("1"))) != 0.0;
    o.OPBuchungsart = fuehrendeZahl(EinstellungLesen(QStringLiteral("OPBuchungsart"), QStringLiteral("-1"))) != 0.0;
    o.OPStandardFaelligTage = ganzzahlImBereich(EinstellungLesen(QStringLiteral("OPStandardFaelligTage"), QStringLiteral("0")), 0, 999);
    o.AktuellerZeitraum = ganzzahlImBereich(EinstellungLesen(QStringLiteral("AktuellerZeitraum"), QStringLiteral("0")), 0, 16);
}

} // namespace

// One object serves the whole process. Resetting assigns into it and does not replace it, so
// references taken earlier stay valid.
MandantZustand& mandant()
{
    static MandantZustand z;
    return z;
}

void mandantZuruecksetzen()
{
    // The handles are closed before the assignment, because the fresh state would otherwise
    // overwrite them while still open.
    datenbankFreigeben();
    mandant() = MandantZustand{};
}


QString MandantDateiname(int nr)
{
    // Three is the least width, not the greatest: 7 gives TORV007.MDB and 1234 gives TORV1234.MDB.
    return QStringLiteral("TORV") + QStringLiteral("%1").arg(nr, 3, 10, QLatin1Char('0')) + QStringLiteral(".MDB");
}

bool AktuelleMandantenDatei(const QString& pfad)
{
    const auto& m = mandant();
    if (pfad.isEmpty() || m.MandantDatei.isEmpty()) return false;
    const QString eigene = programm().DatenVerzeichnis + m.MandantDatei;
    // Comparing names needs no file on disk, so it answers even when the file is gone. The stat
    // check afterwards follows links and compares device and inode, which finds symbolic links and
    // further hard links to the same file.
    if (QFileInfo(pfad).absoluteFilePath().compare(QFileInfo(eigene).absoluteFilePath(), Qt::CaseInsensitive) == 0) return true;
    struct stat a {}, b {};
    return ::stat(QFile::encodeName(pfad).constData(), &a) == 0 && ::stat(QFile::encodeName(eigene).constData(), &b) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Up to the end of the test, a failure leaves the previous client's database open. Once the state
// has been taken over there is no way back to it: later failures set the number to -1 and leave no
// client open.
void MandantOeffnen(int nr, bool& ok)
{
    auto& m = mandant();
    // Returns without touching `ok`, so the caller's own value stands. To have the same number
    // opened again, set AktuelleMandantNr to -1 first, as DatenlaufwerkEinstellen does.
    if (nr == m.AktuelleMandantNr) return;
    ok = false;
    if (!DatenordnerFrei(programm().DatenVerzeichnis)) return;
    const QString datei = MandantDateiname(nr);
    const QString pfad = programm().DatenVerzeichnis + datei;

    // Read into a record first: a failed switch leaves the current client exactly as it was.
    MandantSatz satz;
    std::optional<db::Fehler> fehler;
    {
        db::Database test;
        db::Recordset rs;
        // A file another program holds alone is named at once, as one in use, and the caller
        // goes on to another client; the write below waits for another workstation as any write.
        std::optional<db::KurzesWarten> kurz(std::in_place);
        try {
            // Read-only until the file has shown itself a client file: an empty or foreign file is
            // refused as it was found. The data folder is the whole office's: a link laid under
            // the client's name is no client, and what it points at is neither read nor written.
            test = db::workspace().EigeneDateiOeffnen(pfad, programm().ExklusivOeffnen, true);
            rs = test.OpenRecordset(QStringLiteral("Mandant"), db::dbOpenTable);
            // A Mandant table without a row is turned into an error here, so it ends in the same
            // handler and message as a file that cannot be read.
            if (rs.Eof()) throw db::Fehler(db::errKeinAktuellerDatensatz);
            satz.suchname = alsText(rs.Fields(QStringLiteral("Suchname")).Value());
            satz.buchungsjahr = rs.Fields(QStringLiteral("Buchungsjahr")).Value().toInt();
            const QVariant abw = rs.Fields(QStringLiteral("AbweichendesGeschäftsjahr")).Value();
            satz.abweichend = abw.isValid() && abw.toInt() != 0;
            if (satz.abweichend) {
                satz.startmonat = rs.Fields(QStringLiteral("AbweichenderMonat")).Value().toInt();
                // Only months 2 to 12 make a business year of its own. A 4 is kept; 0, 1 or 13
                // falls back to the calendar year, with start month 1 and the flag cleared.
                if (satz.startmonat < 2 || satz.startmonat > 12) {
                    satz.startmonat = 1;
                    satz.abweichend = false;
                }
            }
            const QVariant gespeichert = rs.Fields(QStringLiteral("MandantNr")).Value();
            // A file of client 3 copied to TORV007.MDB still holds 3 and gets 7 here. If another
            // workstation has already written the 7, the WHERE matches no row and nothing changes.
            if (!gespeichert.isValid() || gespeichert.toInt() != nr) {
                // The file name wins. One statement, which waits for the write lock as every
                // writer does: a second workstation starting on the same file at the same moment
                // finds the number already changed instead of a row locked under its hands.
                cursorSchliessen(rs);
                test.Close();
                kurz.reset();
                test = db::workspace().EigeneDateiOeffnen(pfad, programm().ExklusivOeffnen);
                test.Execute(QStringLiteral("UPDATE Mandant SET MandantNr = %1 WHERE MandantNr IS NULL OR MandantNr <> %1").arg(nr),
                             db::dbFailOnError);
            }
            // Stands last in the block, so an error from any step before it, the UPDATE included,
            // leaves `ok` false.
            ok = true;
        } catch (const db::Fehler& f) {
            // Copied out of the handler because the message is shown only after the test
            // connection has been closed.
            fehler = f;
            vb::weiterBeiFehler([&] {
                if (rs && rs.EditMode() != db::dbEditNone) rs.CancelUpdate();
            });
        }
        // Runs after success too, so the test connection is gone before the main open below.
        cursorSchliessen(rs);
        vb::weiterBeiFehler([&] {
            if (test) test.Close();
        });
    }
    if (!ok) {
        testOeffnenMelden(nr, datei, pfad, fehler ? &*fehler : nullptr);
        MandantAnzeigen(false, satz.suchname);
        return;
    }

    // A missing year reads as 0 and so becomes the current year. Only the value in memory is
    // replaced; the record in the file stays as it is.
    if (satz.buchungsjahr < 1900 || satz.buchungsjahr > 2100) satz.buchungsjahr = Heute().year();
    // The state has to be filled before the main open, which builds its path from MandantDatei.
    m.AktuelleMandantNr = nr;
    m.MandantDatei = datei;
    m.MandantSuchname = satz.suchname;
    m.AktuellesBuchungsjahr = satz.buchungsjahr;
    m.GeschaeftsjahrAbweichend = satz.abweichend;
    m.GeschaeftsjahrStartmonat = satz.startmonat;
    ZeitraumSetzen(0);

    if (const auto f = hauptdatenbankOeffnen()) {
        // A client whose database cannot be opened is not open. Damage the test open did not
        // read gets the same offer to repair.
        m.AktuelleMandantNr = -1;
        ok = false;
        // Links take the same message as damaged files, since that one also covers a link pointing
        // nowhere; other errors get the general text for the main database.
        if (f->nummer == db::errDatenbankDefekt || QFileInfo(pfad).isSymLink()) testOeffnenMelden(nr, datei, pfad, &*f);
        else hauptdatenbankFehlerMelden(*f);
        MandantAnzeigen(false, satz.suchname);
        return;
    }
    // Without the right to write the file, every booking and setting would fail later.
    if (!m.Hauptdatenbank.Updatable())
        ui::MsgBox(QStringLiteral("Die Mandanten-Datenbank \r\r") + pfad + QStringLiteral("\r\rkann nur gelesen werden!\r\r")
                       + fehlerText(db::Fehler(db::errNurLesen))
                       + QStringLiteral("\r\rBuchungen und Einstellungen können nicht gespeichert werden."),
                   ui::vbExclamation);
    if (!FunktionPasswortPruefen(0)) {
        // Refused: nothing of this client stays open, and its settings are not touched.
        datenbankFreigeben();
        m.AktuelleMandantNr = -1;
        ok = false;
        return;
    }
    // These reads need the settings cursor from the main open, and they replace the options of the
    // previous client, which were written back when its database was closed.
    optionenLesen();
    MonatSperreLesen();
    ZahlenformateSetzen();
    VerbindungsdatenbankOeffnen();
    m.DTADatenbankPfad = EinstellungLesen(QStringLiteral("QX-DTA-Datenbank"), QString());
    MandantAnzeigen(true, satz.suchname);
}

namespace {

// A client file without the tables derived from its journal (a copy from before them) gets them
// here, once, rather than in the middle of typing.
void abgeleiteteNachholen(const db::Database& d)
{
    sqlite3* con = d.sqliteHandle();
    // In the usual case nothing is missing, and the function returns without a status text or
    // hourglass.
    if (!con || db::fehlendeAbgeleitete(con).isEmpty()) return;
    ui::StatusText(QStringLiteral("Bitte warten! Die Monatssummen der Konten werden aufgebaut..."));
    {
        ui::Sanduhr sanduhr;
        db::abgeleiteteEinrichten(con);
    }
    ui::StatusText(QString());
}

// The main open without its message; the error when it failed, and then nothing is left open.
std::optional<db::Fehler> hauptdatenbankOeffnen()
{
    auto& m = mandant();
    // Closing the regular way writes the previous client's options through its own settings
    // cursor. That works because optionenLesen has not yet run for the new client, so
    // MandantOptionen still holds the old values.
    if (m.Hauptdatenbank) HauptdatenbankSchliessen();
    // Placed after the old database is closed and before the new one is opened, hence before
    // SchemaAktualisieren can alter the file.
    if (programm().ProgrammOptionen.ErweitertesSicherheitskonzept) TagessicherungErstellen();

    const QString pfad = programm().DatenVerzeichnis + m.MandantDatei;
    try {
        m.Hauptdatenbank = db::workspace().EigeneDateiOeffnen(pfad, programm().ExklusivOeffnen);
        SchemaAktualisieren(m.Hauptdatenbank);
        abgeleiteteNachholen(m.Hauptdatenbank);
        // The cursors come after the schema and the derived tables have been brought up to date,
        // because they open tables and indexes by name and fail if one is absent.
        m.KontenTabelle = tabelleMitIndex(m.Hauptdatenbank, QStringLiteral("Konten"), QStringLiteral("PrimaryKey"));
        m.KontenwerteTabelle = tabelleMitIndex(m.Hauptdatenbank, QStringLiteral("Kontenwerte"), QStringLiteral("Buchen"));
        m.EinstellungenTabelle = tabelleMitIndex(m.Hauptdatenbank, QStringLiteral("Einstellungen"), QStringLiteral("PrimaryKey"));
        m.PersonenkontenTabelle = tabelleMitIndex(m.Hauptdatenbank, QStringLiteral("Personenkonten"), QStringLiteral("OPKontoNr"));
        m.OPVorgangTabelle = tabelleMitIndex(m.Hauptdatenbank, QStringLiteral("OPVorgang"), QStringLiteral("PrimaryKey"));
        m.Hauptdatenbank.Idle();
    } catch (const db::Fehler& f) {
        // A failure at a later cursor also drops those already opened. Callers therefore find
        // either the database with all its cursors or nothing open.
        datenbankFreigeben();
        return f;
    }
    return std::nullopt;
}

void hauptdatenbankFehlerMelden(const db::Fehler& f)
{
    ui::MsgBox(QStringLiteral("Fehler beim Öffnen der Hauptdatenbank: \r") + programm().DatenVerzeichnis + mandant().MandantDatei
               + QStringLiteral("\r") + fehlerText(f) + QStringLiteral("\rAbbruch des Programms wird empfohlen!"));
}

} // namespace

// Adds the message to the silent open. MandantOeffnen uses the silent form because it chooses its
// message by the kind of error.
bool HauptdatenbankOeffnen()
{
    if (const auto f = hauptdatenbankOeffnen()) {
        hauptdatenbankFehlerMelden(*f);
        return false;
    }
    return true;
}

// Also closes the link database, through datenbankFreigeben at the end. Whoever reopens the main
// database has to call VerbindungsdatenbankOeffnen again, as MandantNeuLesen does.
void HauptdatenbankSchliessen()
{
    auto& m = mandant();
    if (m.Hauptdatenbank) {
        const auto& o = m.MandantOptionen;
        // Must happen before the cursors close, since the settings table is written through one of
        // them. The results are ignored, so a file that refuses writing can still be closed.
        EinstellungSchreiben(QStringLiteral("AktuellerBelegkreislauf"), QString::number(o.AktuellerBelegkreislauf));
        EinstellungSchreiben(QStringLiteral("Beleghoch"), o.Beleghoch ? QStringLiteral("-1") : QStringLiteral("0"));
        EinstellungSchreiben(QStringLiteral("AktuellerZeitraum"), QString::number(o.AktuellerZeitraum));
        EinstellungSchreiben(QStringLiteral("VersionsInfo"), kVersionsInfo);
    }
    try {
        // Pointers let the loop empty the state's own members. The first error leaves the loop;
        // datenbankFreigeben then closes whatever is left.
        for (db::Recordset* rs : {&m.KontenTabelle, &m.KontenwerteTabelle, &m.EinstellungenTabelle,
                                  &m.PersonenkontenTabelle, &m.OPVorgangTabelle}) {
            if (*rs) rs->Close();
            *rs = db::Recordset();
        }
        if (m.Hauptdatenbank) m.Hauptdatenbank.Close();
        m.Hauptdatenbank = db::Database();
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Schließen der Hauptdatenbank!\r") + fehlerText(f)
                   + QStringLiteral("\rAbbruch des Programms wird empfohlen!"));
    }
    // Whatever failed above, the handles are let go so no cursor of this client outlives it.
    datenbankFreigeben();
}

bool MandantNeuLesen()
{
    auto& m = mandant();
    if (!m.Hauptdatenbank) return false;
    try {
        db::Recordset rs = m.Hauptdatenbank.OpenRecordset(QStringLiteral("Mandant"), db::dbOpenSnapshot);
        if (!rs.Eof()) {
            m.MandantSuchname = alsText(rs.Fields(QStringLiteral("Suchname")).Value());
            const int jahr = rs.Fields(QStringLiteral("Buchungsjahr")).Value().toInt();
            // Year and start month follow the same limits as in MandantOeffnen; a change to one
            // place has to be made in the other, or a reload would show other values than a
            // switch.
            m.AktuellesBuchungsjahr = (jahr < 1900 || jahr > 2100) ? Heute().year() : jahr;
            const QVariant abw = rs.Fields(QStringLiteral("AbweichendesGeschäftsjahr")).Value();
            m.GeschaeftsjahrAbweichend = abw.isValid() && abw.toInt() != 0;
            m.GeschaeftsjahrStartmonat = 1;
            if (m.GeschaeftsjahrAbweichend) {
                const int monat = rs.Fields(QStringLiteral("AbweichenderMonat")).Value().toInt();
                if (monat < 2 || monat > 12) m.GeschaeftsjahrAbweichend = false;
                else m.GeschaeftsjahrStartmonat = monat;
            }
        }
        rs.Close();
    } catch (const db::Fehler&) {
        return false;
    }
    ZeitraumSetzen(0);
    optionenLesen();
    MonatSperreLesen();
    ZahlenformateSetzen();
    VerbindungsdatenbankOeffnen();
    m.DTADatenbankPfad = EinstellungLesen(QStringLiteral("QX-DTA-Datenbank"), QString());
    MandantAnzeigen(true, m.MandantSuchname);
    return true;
}

void VerbindungsdatenbankOeffnen()
{
    auto& m = mandant();
    // Cleared first, so that an empty path or a failed open ends with 0, meaning no known link
    // database.
    m.Verbindungsart = 0;
    try {
        if (m.VerbindungsDB) m.VerbindungsDB.Close();
        m.VerbindungsDB = db::Database();
        m.VerbindungsDBPfad = EinstellungLesen(QStringLiteral("QXVerbindungsDatenbank"), QString());
        // An empty setting means that no link database is wanted, so this ends without a message.
        if (m.VerbindungsDBPfad.isEmpty()) return;
        // Only read from; an old Jet file of the sibling program opens as its converted copy.
        m.VerbindungsDB = db::workspace().OpenDatabase(m.VerbindungsDBPfad, false, true);
    } catch (const db::Fehler& f) {
        m.VerbindungsDB = db::Database();
        ui::MsgBox(QStringLiteral("Fehler beim Öffnen der Verbindungsdatenbank!\r") + fehlerText(f));
        return;
    }
    const QString pfad = m.VerbindungsDBPfad;
    // The first test looks at the file name alone and wins over the second, which searches the
    // whole path, folders included. A path with neither text stays at 0 although the database is
    // open.
    if (DateinameVon(pfad).contains(QStringLiteral("QXBU"), Qt::CaseInsensitive)) m.Verbindungsart = 1;
    else if (pfad.contains(QStringLiteral("QXKA"), Qt::CaseInsensitive)) m.Verbindungsart = 2;
}

// With `ok` false the captions stay empty and the tool tips carry no path, whatever `suchname`
// holds. With `ok` true the number, file and year come from the shared state, which must be filled
// before the call.
void MandantAnzeigen(bool ok, const QString& suchname)
{
    const auto& m = mandant();
    MandantAnzeige a;
    const QString tipp = ok ? QStringLiteral(" Datenbank: ") + programm().DatenVerzeichnis + m.MandantDatei : QString();
    if (ok) {
        a.aktiverMandant = QStringLiteral("  ") + QString::number(m.AktuelleMandantNr) + QStringLiteral("  ");
        a.buchungsjahr = QStringLiteral("  ") + QString::number(m.AktuellesBuchungsjahr) + QStringLiteral("  ");
        a.suchname = QStringLiteral(" ") + ohneBlanks(suchname) + QStringLiteral(" ");
    }
    a.tippMandant = QStringLiteral("Aktiver Mandant (Wechsel per Mausklick)") + tipp;
    a.tippSuchname = QStringLiteral("Aktiver Mandant-Suchname (Wechsel per Mausklick)") + tipp;
    a.belegorientiert = m.MandantOptionen.Belegorientiert;
    a.offen = ok;
    emit mitteilungen().mandantGewechselt(a);
}

// A missing row gives an empty text, just like a stored empty value; only a failed read gives
// nullopt. `roh` keeps the blanks of Wert but has no effect on memowert, which is trimmed in
// either case.
std::optional<QString> EinstellungLesenGeprueft(const QString& name, bool memo, bool roh)
{
    db::Recordset& rs = mandant().EinstellungenTabelle;
    if (!rs) return std::nullopt;
    try {
        rs.Seek(QStringLiteral("="), QVariantList{name});
        if (rs.NoMatch()) return QString();
        if (memo) return ohneBlanks(alsText(rs.Fields(QStringLiteral("memowert")).Value()));
        const QString wert = alsText(rs.Fields(QStringLiteral("Wert")).Value());
        return roh ? wert : ohneBlanks(wert);
    } catch (const db::Fehler&) {
        return std::nullopt;
    }
}

QString EinstellungLesen(const QString& name, const QVariant& vorgabe, bool memo, bool roh)
{
    const QString wert = EinstellungLesenGeprueft(name, memo, roh).value_or(QString());
    // The default stands in for a missing row, an empty value and a failed read alike. A value of
    // blanks only also gets it, unless `roh` keeps the blanks and so makes the text non-empty.
    if (wert.isEmpty() && vorgabe.isValid()) return vorgabe.toString();
    return wert;
}

void EinstellungSpeichern(const QString& name, const QString& wert, bool memo)
{
    db::Recordset& rs = mandant().EinstellungenTabelle;
    if (!rs) throw db::Fehler(db::errObjektFehlt, QStringLiteral("Einstellungen"));
    try {
        rs.Seek(QStringLiteral("="), QVariantList{name});
        if (rs.NoMatch()) {
            rs.AddNew();
            rs.Fields(QStringLiteral("Einstellung")).setValue(name);
        } else {
            rs.Edit();
        }
        // Only one of the two value columns is written; in an existing row the other keeps its
        // content.
        rs.Fields(memo ? QStringLiteral("memowert") : QStringLiteral("Wert")).setValue(wert);
        rs.Update();
    } catch (const db::Fehler&) {
        // Ends the pending edit so that the shared cursor is free for the next access. An error
        // from the cancel is passed over, so the caller receives the original one.
        vb::weiterBeiFehler([&] {
            if (rs.EditMode() != db::dbEditNone) rs.CancelUpdate();
        });
        throw;
    }
}

bool EinstellungSchreiben(const QString& name, const QString& wert, bool memo)
{
    try {
        EinstellungSpeichern(name, wert, memo);
        return true;
    } catch (const db::Fehler&) {
        return false;
    }
}

namespace {

// Writes the setting when `bisher` (nullopt: no row) is what the file holds now.
bool einstellungWennUnveraendert(const QString& name, const std::optional<QString>& bisher, const QString& wert)
{
    db::Recordset& rs = mandant().EinstellungenTabelle;
    if (!rs) return false;
    try {
        rs.Seek(QStringLiteral("="), QVariantList{name});
        // Refuses both mismatches: a value was expected but the row is gone, or no row was
        // expected and one is there.
        if (rs.NoMatch() != !bisher) return false;
        if (bisher) {
            // Compares the stored text with its blanks, so `bisher` must come from a read with
            // `roh` set, or a value with outer blanks never matches.
            if (alsText(rs.Fields(QStringLiteral("Wert")).Value()) != *bisher) return false;
            rs.Edit();
        } else {
            rs.AddNew();
            rs.Fields(QStringLiteral("Einstellung")).setValue(name);
        }
        rs.Fields(QStringLiteral("Wert")).setValue(wert);
        // Held, changed or added by another workstation after the look: refused, nothing written.
        rs.Update();
        return true;
    } catch (const db::Fehler&) {
        vb::weiterBeiFehler([&] {
            if (rs.EditMode() != db::dbEditNone) rs.CancelUpdate();
        });
        return false;
    }
}

} // namespace

// A row that exists with an empty value still counts as present, so it is left alone and the
// result is false.
bool EinstellungAnlegen(const QString& name, const QString& wert) { return einstellungWennUnveraendert(name, std::nullopt, wert); }

bool EinstellungErsetzen(const QString& name, const QString& bisher, const QString& wert)
{
    // An empty `bisher` matches a row whose value is empty or missing, but not an absent row; that
    // case belongs to EinstellungAnlegen.
    return einstellungWennUnveraendert(name, bisher, wert);
}
