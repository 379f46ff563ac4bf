/*
 * Writes two copies of the client's database for one fiscal year: the archive, a client file cut
 * to that year, and the audit file, reduced to a fixed list of tables. ArchivErstellen closes the
 * main database, calls dateiErstellen once for each copy and opens it again. dateiErstellen
 * compacts the client file into a work folder, cuts it to the year and has Aufbau add the derived
 * tables, most of them from bookings read once into memory. Errors of the build gather in a string
 * list, and a copy that added one is not put in its place.
 */
#include "clients/archiv.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/db/abgeleitet.h"
#include "platform/db/dateirechte.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/currency.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <array>
#include <optional>

namespace {

// Both folder names end in a slash because paths are joined by plain concatenation: the data
// folder, one of these, then dateiname(). DatenVerzeichnis must bring its own separator as well.
const QString kArchiv = QStringLiteral("Archiv/");
const QString kPruefung = QStringLiteral("Betriebsprüfung/");

// Both copies of a year share this name and differ only in their folder. For 2023 it is "Jahr2023"
// followed by what MandantDateiname gives for the current client.
QString dateiname(int jahr)
{
    return QStringLiteral("Jahr") + QString::number(jahr) + MandantDateiname(mandant().AktuelleMandantNr);
}

QString nrBeschreibung(const db::Fehler& f)
{
    return QStringLiteral("Nr: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ") + f.beschreibung;
}

// Keeps Null apart from zero: Null gives an empty optional, which alsWert turns back into Null. A
// value that CCur refuses with a NummerFehler counts as 0, so one unreadable amount does not end
// the reading of the journal.
std::optional<vb::Currency> betrag(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
    try {
        return vb::CCur(v);
    } catch (const vb::NummerFehler&) {
        return vb::Currency();
    }
}

QVariant alsWert(const std::optional<vb::Currency>& c)
{
    return c ? QVariant::fromValue(*c) : QVariant();
}

// One booking as the derived tables need it.
struct Buchung {
    QDate datum;
    QVariant belegnummer, buchungstext;
    QString ausgang, gegen, ust, opKonto, opArt;
    // Decides the sides: when true, Ausgangskonto is credited and Gegenkonto and UStKonto are
    // debited; when false, the other way round.
    bool ea = false;
    std::optional<vb::Currency> brutto, netto, ustBetrag;
};

// One booking as seen from one account. `b` points into Aufbau's m_buchungen, so a Zeile must not
// be kept beyond that vector or beyond a push_back to it.
struct Zeile {
    std::optional<vb::Currency> soll, haben;
    QString gegen;
    const Buchung* b = nullptr;
};

// Debit and credit of the account for a booking: the first of Ausgangskonto, Gegenkonto,
// UStKonto that is the account decides.
std::optional<Zeile> kontoZeile(const Buchung& b, const QString& konto)
{
    Zeile z;
    z.b = &b;
    const vb::Currency null;
    // The tax account joins the opposite accounts only when it is not blank, so no comma is left
    // hanging.
    auto mitUst = [&](const QString& erstes) {
        return erstes + (b.ust.trimmed().isEmpty() ? QString() : QStringLiteral(",") + b.ust);
    };
    // Example with ea true, gross 119, net 100 and tax 19: Ausgangskonto gets 119 in credit,
    // Gegenkonto 100 and UStKonto 19 in debit, so the three accounts balance. The side that is not
    // booked gets 0, not Null, while a Null amount of the journal stays Null on its own side.
    if (b.ausgang == konto) {
        z.soll = b.ea ? std::optional(null) : b.brutto;
        z.haben = b.ea ? b.brutto : std::optional(null);
        z.gegen = mitUst(b.gegen);
    } else if (b.gegen == konto) {
        z.soll = b.ea ? b.netto : std::optional(null);
        z.haben = b.ea ? std::optional(null) : b.netto;
        z.gegen = mitUst(b.ausgang);
    } else if (b.ust == konto) {
        z.soll = b.ea ? b.ustBetrag : std::optional(null);
        z.haben = b.ea ? std::optional(null) : b.ustBetrag;
        z.gegen = b.ausgang + QStringLiteral(",") + b.gegen;
    } else {
        return std::nullopt;
    }
    return z;
}

// The opArt codes whose gross amount goes to the debit side; kOPHaben has those for credit. No
// code stands in both lists: swapping K and L in front, or N and Z at the end, moves a code to the
// other one.
const QStringList kOPSoll{QStringLiteral("KRN"), QStringLiteral("LRZ"), QStringLiteral("KGZ"), QStringLiteral("LGN"), QStringLiteral("LAN"), QStringLiteral("KAZ")};
const QStringList kOPHaben{QStringLiteral("KRZ"), QStringLiteral("LRN"), QStringLiteral("KGN"), QStringLiteral("LGZ"), QStringLiteral("KAN"), QStringLiteral("LAZ")};

// Unlike kontoZeile, this takes the gross amount on the side given by the code, whatever `ea`
// says. A code in neither list gives 0 on both sides: the booking still appears on the sheet and
// leaves the balance as it was.
Zeile personenZeile(const Buchung& b)
{
    Zeile z;
    z.b = &b;
    const vb::Currency null;
    z.soll = kOPSoll.contains(b.opArt) ? b.brutto : std::optional(null);
    z.haben = kOPHaben.contains(b.opArt) ? b.brutto : std::optional(null);
    z.gegen = b.ausgang;
    if (!b.gegen.trimmed().isEmpty()) z.gegen += QStringLiteral(",") + b.gegen;
    if (!b.ust.trimmed().isEmpty()) z.gegen += QStringLiteral(",") + b.ust;
    return z;
}

// Gives the 24 columns from Monat01Soll to Monat12Haben with a comma in front, to follow the fixed
// columns of a CREATE TABLE. zeilenSchreiben builds the same two-digit names, so the two must
// change together.
QString monatsSpalten()
{
    QString s;
    for (int m = 1; m <= 12; ++m)
        s += QStringLiteral(", Monat%1Soll Currency, Monat%1Haben Currency").arg(m, 2, 10, QLatin1Char('0'));
    return s;
}

// Adds the derived tables to one open copy. buchungenLesen must run after the journal is cut to
// the year and before konten and personenkonten, which would otherwise find no bookings. The
// database and the error list are held by reference and must outlive the object.
class Aufbau {
public:
    Aufbau(db::Database& d, QStringList& fehler) : m_d(d), m_fehler(fehler) {}

    // A failed statement is noted with its SQL text and the next one still runs, so a single pass
    // can report several errors. The caller recognises failure by the grown list, as nothing is
    // returned.
    void ausfuehren(const QString& sql)
    {
        try {
            m_d.Execute(sql, db::dbFailOnError);
        } catch (const db::Fehler& f) {
            m_fehler << sql + QStringLiteral("\r") + nrBeschreibung(f);
        }
    }

    void buchungenLesen()
    {
        // The order by date, then LfdNr, carries through to the account sheets: their running
        // balances are added up in the order of m_buchungen.
        try {
            db::Recordset rs = m_d.OpenRecordset(QStringLiteral("SELECT * FROM Journal ORDER BY Belegdatum ASC, LfdNr ASC"), db::dbOpenSnapshot);
            while (!rs.Eof()) {
                Buchung b;
                b.datum = rs.Fields(QStringLiteral("Belegdatum")).Value().toDate();
                b.belegnummer = rs.Fields(QStringLiteral("Belegnummer")).Value();
                b.buchungstext = rs.Fields(QStringLiteral("Buchungstext")).Value();
                b.ausgang = rs.Fields(QStringLiteral("Ausgangskonto")).Value().toString();
                b.gegen = rs.Fields(QStringLiteral("Gegenkonto")).Value().toString();
                b.ust = rs.Fields(QStringLiteral("UStKonto")).Value().toString();
                b.opKonto = rs.Fields(QStringLiteral("OPKontoNr")).Value().toString();
                // The three fields together form the code looked up in kOPSoll and kOPHaben. A
                // Null field adds nothing, and the shorter code is then in neither list.
                b.opArt = rs.Fields(QStringLiteral("OPKontoArt")).Value().toString() + rs.Fields(QStringLiteral("OPVorgangsArt")).Value().toString()
                          + rs.Fields(QStringLiteral("OPZahlungsArt")).Value().toString();
                b.ea = rs.Fields(QStringLiteral("EA")).Value().toBool();
                b.brutto = betrag(rs.Fields(QStringLiteral("Brutto")).Value());
                b.netto = betrag(rs.Fields(QStringLiteral("Netto")).Value());
                b.ustBetrag = betrag(rs.Fields(QStringLiteral("UStBetrag")).Value());
                m_buchungen.push_back(b);
                rs.MoveNext();
            }
            rs.Close();
        } catch (const db::Fehler& f) {
            m_fehler << QStringLiteral("Journal\r") + nrBeschreibung(f);
        }
    }

    void buchungsprotokoll()
    {
        // Reads the Journal table itself, not m_buchungen, and deals out the sides as kontoZeile
        // does: with EA, 119 gross and 100 net, Gegenkonto stands in debit with 100, Ausgangskonto
        // in credit with 119, and the tax of 19 goes to the debit tax column. The item number
        // stays blank for a booking without a person account.
        ausfuehren(QStringLiteral(
            "SELECT Belegdatum, Belegnummer, LfdNr, Buchungstext, IIF(EA, Gegenkonto, Ausgangskonto) AS SollKto, "
            "IIF(EA, Netto, Brutto) AS Sollbetrag, IIF(NOT EA, Gegenkonto, Ausgangskonto) AS HabenKto, IIF(EA, Brutto, Netto) as Habenbetrag, "
            "UStKonto AS UmsatzsteuerKto, IIF(EA, UStBetrag, 0) AS UmsatzsteuerBetragSoll, IIF(NOT EA, UStBetrag, 0) AS UmsatzsteuerBetragHaben, "
            "UStProzent AS UmsatzsteuerProzent, IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', OPVorgangsNr, '') AS OPVorgNr, "
            "OPKontoNr AS OPKonto, (OPKontoArt + OPVorgangsArt + OPZahlungsart) AS OPArt INTO Buchungsprotokoll FROM Journal "
            "ORDER BY Belegdatum ASC, LfdNr ASC"));
    }

    // Account turnover by fiscal month and the account sheets.
    void konten()
    {
        // KontoNr and Bezeichnung must stay the first two columns in this order, because
        // zeilenSchreiben fills the leading columns by position.
        ausfuehren(QStringLiteral("CREATE TABLE KontenmitMonatsverkehrszahlen (KontoNr Text(10), Bezeichnung Text(50), ABSoll Currency, "
                                  "ABHaben Currency")
                   + monatsSpalten() + QStringLiteral(")"));
        ausfuehren(QStringLiteral("CREATE TABLE KontoblattBuchungen (AusgabeKontoNr Text, AusgabeKontoBezeichnung Text, Datum DateTime, "
                                  "Beleg Text, Gegenkonten Text, Buchungstext Text, Vorsaldo Currency, Soll Currency, Haben Currency, "
                                  "Neusaldo Currency)"));
        try {
            // The Kontenwerte rows of other years must be gone by now, or an account would come
            // once for each of its years. The left join also brings accounts without a row there;
            // their opening amounts are Null.
            db::Recordset konten = m_d.OpenRecordset(
                QStringLiteral("SELECT Konten.KontoNr, Bezeichnung, ABSoll, ABHaben FROM Konten LEFT JOIN "
                               "Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr ORDER BY Konten.KontoNr ASC"),
                db::dbOpenSnapshot);
            db::Recordset ziel = m_d.OpenRecordset(QStringLiteral("KontenmitMonatsverkehrszahlen"), db::dbOpenTable);
            db::Recordset blatt = m_d.OpenRecordset(QStringLiteral("KontoblattBuchungen"), db::dbOpenTable);
            while (!konten.Eof()) {
                const QString nr = konten.Fields(QStringLiteral("KontoNr")).Value().toString();
                // Each account goes through all the bookings again. One without bookings still
                // gets its row in the turnover table, but no sheet lines.
                std::vector<Zeile> zeilen;
                for (const Buchung& b : m_buchungen)
                    if (auto z = kontoZeile(b, nr)) zeilen.push_back(*z);
                zeilenSchreiben(ziel, blatt, {nr, konten.Fields(QStringLiteral("Bezeichnung")).Value()},
                                konten.Fields(QStringLiteral("ABSoll")).Value(), konten.Fields(QStringLiteral("ABHaben")).Value(),
                                zeilen, QStringLiteral("Gegenkonten"));
                konten.MoveNext();
            }
        } catch (const db::Fehler& f) {
            m_fehler << QStringLiteral("KontenmitMonatsverkehrszahlen\r") + nrBeschreibung(f);
        }
    }

    void personenkonten()
    {
        // Here three leading columns are filled by position, in the order of the list given to
        // zeilenSchreiben below.
        ausfuehren(QStringLiteral("CREATE TABLE PersonenkontenmitMonatsverkehrszahlen (OPKontoNr Text(10), Suchname Text(50), "
                                  "OPKontoArt Text(1), ABSoll Currency, ABHaben Currency")
                   + monatsSpalten() + QStringLiteral(")"));
        ausfuehren(QStringLiteral("CREATE TABLE PersonenkontoblattBuchungen (AusgabeKontoNr Text, AusgabeKontoBezeichnung Text, "
                                  "Datum DateTime, Beleg Text, Sachkonten Text, Buchungstext Text, Vorsaldo Currency, Soll Currency, "
                                  "Haben Currency, Neusaldo Currency)"));
        try {
            db::Recordset personen = m_d.OpenRecordset(
                QStringLiteral("SELECT OPKontoNr, Suchname, OPKontoArt, ABSoll, ABHaben FROM Personenkonten ORDER BY OPKontoNr ASC"),
                db::dbOpenSnapshot);
            db::Recordset ziel = m_d.OpenRecordset(QStringLiteral("PersonenkontenmitMonatsverkehrszahlen"), db::dbOpenTable);
            db::Recordset blatt = m_d.OpenRecordset(QStringLiteral("PersonenkontoblattBuchungen"), db::dbOpenTable);
            while (!personen.Eof()) {
                const QString nr = personen.Fields(QStringLiteral("OPKontoNr")).Value().toString();
                std::vector<Zeile> zeilen;
                // Bookings without a person account carry an empty opKonto; without this check an
                // account with an empty number would collect them all.
                if (!nr.trimmed().isEmpty())
                    for (const Buchung& b : m_buchungen)
                        if (b.opKonto == nr) zeilen.push_back(personenZeile(b));
                zeilenSchreiben(ziel, blatt,
                                {nr, personen.Fields(QStringLiteral("Suchname")).Value(), personen.Fields(QStringLiteral("OPKontoArt")).Value()},
                                personen.Fields(QStringLiteral("ABSoll")).Value(), personen.Fields(QStringLiteral("ABHaben")).Value(),
                                zeilen, QStringLiteral("Sachkonten"));
                personen.MoveNext();
            }
        } catch (const db::Fehler& f) {
            m_fehler << QStringLiteral("PersonenkontenmitMonatsverkehrszahlen\r") + nrBeschreibung(f);
        }
    }

private:
    // One row of the turnover table (its leading columns given) and the account's sheet lines.
    // Months without bookings start as 0, or as Null where the opening debit is Null.
    void zeilenSchreiben(db::Recordset& ziel, db::Recordset& blatt, const QVariantList& kopf, const QVariant& abSoll,
                         const QVariant& abHaben, const std::vector<Zeile>& zeilen, const QString& gegenFeld)
    {
        // Elements 1 to 12 are used with the fiscal month as index; element 0 stays empty. The
        // opening debit alone decides whether both sides start as 0 or as Null.
        std::array<std::optional<vb::Currency>, 13> soll, haben;
        if (!abSoll.isNull())
            for (int m = 1; m <= 12; ++m) soll[m] = haben[m] = vb::Currency();
        std::array<bool, 13> gebucht{};
        for (const Zeile& z : zeilen) {
            const int m = FiskalMonat(z.b->datum.month());
            if (!gebucht[m]) {
                // The first booking of a month drops the starting 0 on both sides, so that a month
                // holding only Null amounts ends as Null. Null and 50 give 50; Null and Null give
                // Null.
                soll[m] = haben[m] = std::nullopt;
                gebucht[m] = true;
            }
            // Sums over Null amounts stay Null only when every amount is Null.
            if (z.soll) soll[m] = soll[m].value_or(vb::Currency()) + *z.soll;
            if (z.haben) haben[m] = haben[m].value_or(vb::Currency()) + *z.haben;
        }
        ziel.AddNew();
        // Goes by column position, so the order in `kopf` must match the CREATE TABLE. Its first
        // two entries also serve as account number and name on each sheet line.
        for (int i = 0; i < kopf.size(); ++i) ziel.Fields(i).setValue(kopf[i]);
        ziel.Fields(QStringLiteral("ABSoll")).setValue(abSoll);
        ziel.Fields(QStringLiteral("ABHaben")).setValue(abHaben);
        for (int m = 1; m <= 12; ++m) {
            const QString s = QStringLiteral("Monat%1").arg(m, 2, 10, QLatin1Char('0'));
            ziel.Fields(s + QStringLiteral("Soll")).setValue(alsWert(soll[m]));
            ziel.Fields(s + QStringLiteral("Haben")).setValue(alsWert(haben[m]));
        }
        ziel.Update();

        // The balance is debit less credit with Null counted as 0, so a credit balance is
        // negative. With an opening debit of 500 and a line of 119 in credit, Vorsaldo is 500 and
        // Neusaldo 381, which is the Vorsaldo of the next line.
        vb::Currency saldo = betrag(abSoll).value_or(vb::Currency()) - betrag(abHaben).value_or(vb::Currency());
        for (const Zeile& z : zeilen) {
            blatt.AddNew();
            blatt.Fields(QStringLiteral("AusgabeKontoNr")).setValue(kopf[0]);
            blatt.Fields(QStringLiteral("AusgabeKontoBezeichnung")).setValue(kopf[1]);
            blatt.Fields(QStringLiteral("Vorsaldo")).setValue(QVariant::fromValue(saldo));
            saldo = saldo + z.soll.value_or(vb::Currency()) - z.haben.value_or(vb::Currency());
            blatt.Fields(QStringLiteral("Neusaldo")).setValue(QVariant::fromValue(saldo));
            blatt.Fields(QStringLiteral("Datum")).setValue(z.b->datum.isValid() ? QVariant(z.b->datum) : QVariant());
            blatt.Fields(QStringLiteral("Beleg")).setValue(z.b->belegnummer);
            blatt.Fields(QStringLiteral("Buchungstext")).setValue(z.b->buchungstext);
            blatt.Fields(QStringLiteral("Soll")).setValue(alsWert(z.soll));
            blatt.Fields(QStringLiteral("Haben")).setValue(alsWert(z.haben));
            // The only column whose name differs between the two kinds of sheet: "Gegenkonten" for
            // accounts, "Sachkonten" for person accounts.
            blatt.Fields(gegenFeld).setValue(z.gegen);
            blatt.Update();
        }
    }

    db::Database& m_d;
    QStringList& m_fehler;
    std::vector<Buchung> m_buchungen;
};

// Names of the tables that are not system tables. The refresh comes first because the build
// creates and drops tables by SQL, and the list must show them as they are now.
QStringList tabellen(db::Database& d)
{
    QStringList l;
    db::TableDefCollection t = d.TableDefs();
    t.Refresh();
    for (int i = 0; i < t.Count(); ++i)
        if (!(t.Item(i).Attributes() & db::dbSystemObject)) l << t.Item(i).Name();
    return l;
}

// One file: copied from the client, cut to the year, derived tables added; for the tax audit
// reduced to its tables. Built in a work folder of the run's own beside its place, held by its
// descriptor (the data folder and its "Archiv" are the whole office's: a link laid under a name
// the run writes must lead nowhere), and put in place only when whole.
bool dateiErstellen(const QString& ordner, int jahr, bool pruefung, QStringList& fehler)
{
    // The client file serves only as the source of the copy; the deletions and new tables below
    // all go to the work file.
    const QString quelle = programm().DatenVerzeichnis + mandant().MandantDatei;
    const QString zielOrdner = programm().DatenVerzeichnis + ordner;
    const QString name = dateiname(jahr);
    const QString ziel = zielOrdner + name;
    const QString arbeitsname = QStringLiteral("Neu") + name;
    QDir().mkpath(zielOrdner);
    // A folder that is a link is refused: the files would land where it points.
    datei::Arbeitsordner werk(zielOrdner, QLatin1Char('.') + arbeitsname + QLatin1Char('-'), true);
    // Failures up to the opening of the copy show their own message and leave `fehler` alone, so
    // ArchivErstellen does not report them a second time.
    if (!werk.gueltig()) {
        ui::MsgBox(QStringLiteral("Fehler beim Umkopieren der Mandanten-Datenbank!\r\r")
                   + nrBeschreibung(db::Fehler(db::errDateiInBenutzung, werk.fehler(), true)));
        return false;
    }
    // What earlier versions left under their work names in the folder, and work folders of runs
    // cut short a day ago.
    QStringList alteNamen;
    // "-wal", "-shm" and "-journal" are the files SQLite keeps beside a database; "Alt" is the
    // ending that the compaction below uses for its second name.
    for (const QString& rest : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal"), QStringLiteral("Alt")})
        alteNamen << arbeitsname + rest;
    werk.resteEntfernen(alteNamen, QLatin1Char('.') + arbeitsname + QLatin1Char('-'), true);
    const QString arbeit = werk.datei(arbeitsname);
    try {
        // The engine's copy is consistent even while another workstation writes.
        db::workspace().CompactDatabase(quelle, arbeit);
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Umkopieren der Mandanten-Datenbank!\r\r") + nrBeschreibung(f));
        return false;
    }
    db::Database d;
    try {
        d = db::workspace().OpenDatabase(arbeit, true);
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Öffnen der umkopierten Mandanten-Datenbank!\r\r") + nrBeschreibung(f));
        return false;
    }
    // The list is shared by both copies, so only entries added from here on count against this
    // one. An error in the archive does not make the audit file fail.
    const qsizetype vorher = fehler.size();
    {
        // The sums kept beside the journal would follow every deleted row; the repair at the end
        // builds them for the year alone.
        try {
            db::abgeleiteteEntfernen(d.sqliteHandle());
        } catch (const db::Fehler& f) {
            fehler << nrBeschreibung(f);
        }
        // The limits of the DELETE below come from zeitraum(), so the year must be set before they
        // are read.
        GeschaeftsjahrSetzen(jahr);
        Aufbau a(d, fehler);
        a.ausfuehren(QStringLiteral("DELETE * FROM Journal WHERE NOT (Belegdatum BETWEEN ") + SQLDatum(zeitraum().ZeitraumVon)
                     + QStringLiteral(" AND ") + SQLDatum(zeitraum().ZeitraumBis) + QStringLiteral(")"));
        a.ausfuehren(QStringLiteral("DELETE * FROM Kontenwerte WHERE Buchungsjahr <> ") + QString::number(jahr));
        a.ausfuehren(QStringLiteral("UPDATE Mandant SET Buchungsjahr = ") + QString::number(jahr) + QStringLiteral(" WHERE MandantNr = ")
                     + QString::number(mandant().AktuelleMandantNr));
        // The journal and Kontenwerte are cut by now, so all the derived tables cover the one
        // year.
        a.buchungenLesen();
        a.buchungsprotokoll();
        a.konten();
        a.personenkonten();
        if (pruefung) {
            // Konten is not among the tables kept. Its content must be copied to Kontenplan before
            // the loop below drops it.
            a.ausfuehren(QStringLiteral("SELECT * INTO Kontenplan FROM Konten"));
            const QStringList& behalten = BetriebspruefungTabellen();
            // tabellen() returns a list of names taken before the first DROP, so the loop is not
            // disturbed by the tables it removes.
            for (const QString& t : tabellen(d))
                if (!behalten.contains(t, Qt::CaseInsensitive)) a.ausfuehren(QStringLiteral("DROP TABLE ") + t);
            // Compares what is really there with the list, both sorted and without regard to case.
            // A missing table or one that could not be dropped becomes an error, and the audit
            // file is then not delivered.
            QStringList da = tabellen(d);
            QStringList soll = behalten;
            da.sort(Qt::CaseInsensitive);
            soll.sort(Qt::CaseInsensitive);
            if (da.join(QLatin1Char(',')).compare(soll.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0)
                fehler << QStringLiteral("Die Datenbank enthält die Tabellen: ") + da.join(QStringLiteral(", "));
        }
    }
    // Closed before the errors are looked at, so that neither the early return nor the repair
    // finds the work file still open here. An error while closing is passed over.
    vb::weiterBeiFehler([&] { d.Close(); });
    if (fehler.size() > vorher) return false;
    try {
        // The repair comes first because it rebuilds the sums removed above, now from the year's
        // journal; the compaction then works on the finished content.
        db::workspace().RepairDatabase(arbeit);
        db::workspace().KomprimierenAnOrt(arbeit, arbeit + QStringLiteral("Alt"));
        // Shared with the office as any file of its folder, then a former file of the year is
        // replaced in one step, by this run's own file only.
        db::gemeinsamMachen(arbeit, zielOrdner);
        // The last step, so a failure before it leaves a former file of the year as it was. A
        // refused move is thrown as a db::Fehler to end in the same catch as the other steps.
        if (!werk.hinausbewegen(arbeitsname, name)) throw db::Fehler(db::errDateiInBenutzung, werk.fehler(), true);
    } catch (const db::Fehler& f) {
        fehler << ziel + QStringLiteral("\r") + nrBeschreibung(f);
        return false;
    }
    return true;
}

} // namespace

QString ArchivPfad(int jahr)
{
    return programm().DatenVerzeichnis + kArchiv + dateiname(jahr);
}

QString BetriebspruefungPfad(int jahr)
{
    return programm().DatenVerzeichnis + kPruefung + dateiname(jahr);
}

// Serves both as the list of tables to keep and as the one to check against. "Mandant" comes with
// the client file; the other six are built in the copy, so a name changed here must change in the
// SQL above too.
const QStringList& BetriebspruefungTabellen()
{
    static const QStringList t{QStringLiteral("Mandant"),
                               QStringLiteral("Kontenplan"),
                               QStringLiteral("Buchungsprotokoll"),
                               QStringLiteral("KontenmitMonatsverkehrszahlen"),
                               QStringLiteral("KontoblattBuchungen"),
                               QStringLiteral("PersonenkontenmitMonatsverkehrszahlen"),
                               QStringLiteral("PersonenkontoblattBuchungen")};
    return t;
}

bool ArchivErstellen(int jahr)
{
    QStringList fehler;
    bool ok = true;
    {
        // The block ends the hourglass before a message is shown. Within it the main database is
        // closed for the time of both copies and opened again whether or not they succeeded.
        ui::Sanduhr sanduhr;
        GeschaeftsjahrSetzen(mandant().AktuellesBuchungsjahr);
        HauptdatenbankSchliessen();
        ok = dateiErstellen(kArchiv, jahr, false, fehler);
        // The call stands before `&& ok`, so the audit file is attempted even when the archive has
        // failed.
        ok = dateiErstellen(kPruefung, jahr, true, fehler) && ok;
        HauptdatenbankOeffnen();
    }
    const QString d = programm().DatenVerzeichnis;
    if (!ok) {
        // An empty list means that dateiErstellen has already shown its own message.
        if (!fehler.isEmpty())
            ui::MsgBox(QStringLiteral("Die Archivierung ist fehlgeschlagen!\r\r") + fehler.join(QStringLiteral("\r\r"))
                       + QStringLiteral("\r\rVorhandene Dateien dieses Jahres sind unverändert geblieben."));
        return false;
    }
    ui::MsgBox(QStringLiteral("Die Archivierungsfunktion ist beendet!\r\rDie jeweiligen Dateien wurden in den folgenden Ordnern erzeugt und\r"
                              "stehen dort für Ihre weitere Verarbeitung zur Verfügung:\r\r")
               + d + kArchiv + QStringLiteral("\r") + d + kPruefung
               + QStringLiteral("\r\rHinweis zur Betriebsprüfung nach GDPdU:\rDie folgende Datei kopieren Sie zur Übergabe an den Betriebsprüfer\r"
                                "auf einen Datenträger:\r\r")
               + BetriebspruefungPfad(jahr));
    return true;
}
