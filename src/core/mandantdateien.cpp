#include "core/mandantdateien.h"

#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "core/tagessicherung.h"
#include "core/wertlesen.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/db/dateirechte.h"
#include "platform/db/fehler.h"
#include "platform/db/reparatur.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

OrdnerAuswahl& ordnerAuswahl()
{
    static OrdnerAuswahl a;
    return a;
}

QString fehlerText(const db::Fehler& f)
{
    return vb::fehlerZeilen(f);
}

// Empties every table of the new file and writes its one Mandant row. Throws on the first failure.
void neuenMandantFuellen(const QString& pfad, int nr, int jahr, const QString& suchname)
{
    db::Database datenbank = db::workspace().OpenDatabase(pfad, programm().ExklusivOeffnen);
    try {
        db::TableDefCollection tabellen = datenbank.TableDefs();
        for (int i = 0; i < tabellen.Count(); ++i) {
            const db::TableDef td = tabellen.Item(i);
            if (td.Attributes() & db::dbSystemObject) continue;
            datenbank.Execute(QStringLiteral("DELETE * FROM [") + td.Name() + QStringLiteral("]"), db::dbFailOnError);
        }
        db::Recordset rs = datenbank.OpenRecordset(QStringLiteral("Mandant"), db::dbOpenTable);
        rs.AddNew();
        rs.Fields(QStringLiteral("MandantNr")).setValue(nr);
        rs.Fields(QStringLiteral("Suchname")).setValue(suchname.isEmpty() ? QStringLiteral("Neuer Mandant") : suchname);
        rs.Fields(QStringLiteral("Buchungsjahr")).setValue(jahr);
        rs.Update();
        rs.Close();
    } catch (...) {
        datenbank.Close();
        throw;
    }
    datenbank.Close();
}

} // namespace

MandantenlisteZustand& mandantenliste()
{
    static MandantenlisteZustand z;
    return z;
}

void mandantenlisteZuruecksetzen()
{
    mandantenliste() = MandantenlisteZustand{};
}

void setOrdnerAuswahl(OrdnerAuswahl auswahl)
{
    ordnerAuswahl() = std::move(auswahl);
}

QStringList MandantDateien(const QString& ordner)
{
    QDir dir(ordner);
    if (ordner.isEmpty() || !dir.exists()) return {};
    QStringList namen = dir.entryList({QStringLiteral("TORV???*.MDB")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    namen.removeIf([](const QString& n) { return n.size() <= 10; });
    return namen;
}

bool MandantenNamenBelegt(const QString& ordner)
{
    QStringList namen = QDir(ordner).entryList({QStringLiteral("TORV???*.MDB")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    // Only a name its number's own file has: a copy beside a client file ("TORV001 - Kopie.MDB") is
    // no client of the folder, as every command refuses it, so a folder holding only copies is one
    // without clients.
    namen.removeIf([](const QString& n) { return n.compare(MandantDateiname(MandantNrAusDateiname(n)), Qt::CaseInsensitive) != 0; });
    return !namen.isEmpty();
}

int MandantNrAusDateiname(const QString& name)
{
    return int(std::nearbyint(fuehrendeZahl(name.mid(4))));
}

bool IstMandantDateiVon(const QString& ordner, const QString& datei, int nr)
{
    const QString eigene = MandantDateiname(nr);
    if (datei == eigene) return true;
    if (datei.compare(eigene, Qt::CaseInsensitive) != 0) return false;
    // An office share that ignores letter case opens the number's own name as this file.
    struct stat a {}, b {};
    return ::fstatat(AT_FDCWD, QFile::encodeName(ordner + datei).constData(), &a, AT_SYMLINK_NOFOLLOW) == 0
           && ::fstatat(AT_FDCWD, QFile::encodeName(ordner + eigene).constData(), &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

QList<int> MandantNummern(const QString& ordner)
{
    QList<int> nummern;
    for (const QString& name : MandantDateien(ordner))
        if (const int nr = MandantNrAusDateiname(name); IstMandantDateiVon(ordner, name, nr)) nummern << nr;
    return nummern;
}

bool MandantZeileEigen(int nr, const QString& datei, const QString& kopf, const QString& titel)
{
    const QString ordner = programm().DatenVerzeichnis;
    if (IstMandantDateiVon(ordner, datei, nr)) return true;
    // Every command finds a client by its number; on this row it would open, copy or delete the
    // number's own file, another client's books, while the user chose the row by this file.
    QString text = kopf + QStringLiteral("\r\rDie gewählte Zeile stammt aus der Datei\r") + ordner + datei
                   + QStringLiteral("\r\rDas ist nicht die Mandanten-Datenbank des Mandanten ") + QString::number(nr) + QStringLiteral(":\r")
                   + ordner + MandantDateiname(nr)
                   + QStringLiteral("\r\rSoll die Datei ein eigener Mandant werden, benennen Sie sie bitte nach einer freien Mandanten-Nummer um");
    const int frei = ersteFreieMandantNr();
    text += frei >= 0 ? QStringLiteral(" (z.B. ") + MandantDateiname(frei) + QStringLiteral(").") : QStringLiteral(".");
    ui::MsgBox(text, ui::vbExclamation, titel);
    return false;
}

int ersteFreieMandantNr()
{
    for (int i = 0; i <= 9999; ++i)
        if (!QFileInfo::exists(programm().DatenVerzeichnis + MandantDateiname(i))) return i;
    return -1;
}

void MandantNeuAnlegen(int nr, int jahr, bool& ok, const QString& suchname)
{
    ok = false;
    // Nothing is made or repaired among the files of a restore of all clients.
    if (!DatenordnerFrei(programm().DatenVerzeichnis)) return;
    const QString pfad = programm().DatenVerzeichnis + MandantDateiname(nr);
    if (QFileInfo::exists(pfad)) {
        const int antwort = ui::MsgBox(QStringLiteral("Die Datenbank\r") + pfad
                                           + QStringLiteral("\rexistiert bereits! Soll ein Reparaturversuch gemacht werden?"),
                                       ui::vbYesNo + ui::vbDefaultButton2 + ui::vbCritical);
        if (antwort == ui::vbYes) {
            ui::Sanduhr sanduhr;
            ui::StatusText(QStringLiteral("Bitte warten! Datenbank wird repariert..."));
            try {
                ReparaturberichtMelden(pfad, db::reparieren(pfad));
            } catch (const db::Fehler& f) {
                ui::MsgBox(QStringLiteral("Fehler bei der Reparatur der Datenbank!\r\rDatenbank: ") + pfad
                           + QStringLiteral("\rFehler: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ")
                           + f.beschreibung);
            }
        }
        ui::StatusText(QString());
        return;
    }

    // Every client is made from the sample: without it, say which file is missing and where.
    const QString beispiel = programm().ProgrammVerzeichnis + QStringLiteral("BeispielTorvala.MDB");
    if (!QFileInfo::exists(beispiel)) {
        ui::MsgBox(QStringLiteral("Bei der Erzeugung des neuen Mandanten ist ein Fehler aufgetreten!\rDie Beispieldatenbank, aus der "
                                  "jeder neue Mandant entsteht, fehlt im Programmverzeichnis:\r")
                       + beispiel + QStringLiteral("\rBitte die Installation prüfen."),
                   ui::vbCritical);
        return;
    }
    ui::StatusText(QStringLiteral("Neuer Mandant wird erzeugt! Bitte warten..."));
    ui::Sanduhr sanduhr;
    // Made and filled in a work folder of its own in the data folder, held by its descriptor, and
    // given its name only when whole and only where nothing lies under that name by then: the
    // statements that empty its tables must never reach a file a link laid there points at.
    const QString name = MandantDateiname(nr);
    datei::Arbeitsordner werk(programm().DatenVerzeichnis, QLatin1Char('.') + name + QLatin1Char('-'));
    try {
        if (!werk.gueltig()) throw db::Fehler(db::errDateiInBenutzung, werk.fehler(), true);
        // What runs cut short a day ago left: another workstation may be making this client now.
        werk.resteEntfernen({}, QLatin1Char('.') + name + QLatin1Char('-'), true);
        const QString arbeit = werk.datei(name);
        db::workspace().CompactDatabase(beispiel, arbeit, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"), db::dbVersion30);
        // A client that could not be emptied or given its Mandant row is no client: it goes again.
        neuenMandantFuellen(arbeit, nr, jahr, suchname);
        db::gemeinsamMachen(arbeit, programm().DatenVerzeichnis);
        if (!werk.alsNeueHinausbewegen(name, name))
            throw db::Fehler(werk.vergeben() ? 3204 : db::errDateiInBenutzung, werk.fehler(), true);
        ok = true;
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Bei der Erzeugung des neuen Mandanten ist ein Fehler aufgetreten!\r") + fehlerText(f));
    }
    ui::StatusText(QString());
}

void AndererMandantSuchen(int& nr)
{
    for (const int n : MandantNummern(programm().DatenVerzeichnis)) {
        if (n != nr) {
            nr = n;
            return;
        }
    }
    nr = -1;
}

void DatenlaufwerkEinstellen()
{
    auto& p = programm();
    if (!ordnerAuswahl()) return;
    const std::optional<QString> gewaehlt = ordnerAuswahl()(
        p.DatenVerzeichnis,
        QStringLiteral("Bitte wählen Sie das Datenlaufwerk/Verzeichnis aus\r\nAlte Einstellung: ") + p.DatenVerzeichnis,
        QStringLiteral("Datenlaufwerk einstellen"));
    if (!gewaehlt) return;

    const QString alterOrdner = p.DatenVerzeichnis;
    const int alteNr = mandant().AktuelleMandantNr;
    p.DatenVerzeichnis = PfadMitBackslash(*gewaehlt);
    if (p.DatenVerzeichnis == alterOrdner) return;

    mandant().AktuelleMandantNr = -1;
    int nr = -1;
    AndererMandantSuchen(nr);
    bool ok = false;
    if (nr < 0) {
        bool angelegt = false;
        MandantNeuAnlegen(0, Heute().year(), angelegt, QString());
        if (angelegt) MandantOeffnen(0, ok);
    } else {
        // A client that cannot be opened (held by another workstation just now, damaged, not this
        // user's) gets no new one beside it: the old folder comes back below.
        MandantOeffnen(nr, ok);
    }
    if (ok && mandant().AktuelleMandantNr >= 0) {
        mandantenliste().MandantenlisteVeraltet = true;
        return;
    }
    ui::MsgBox(QStringLiteral("Leider konnte keine Mandanten-Datenbank geöffnet werden!\rDas alte Datenlaufwerk wird wieder eingestellt."),
               ui::vbExclamation, QStringLiteral("Datenlaufwerk einstellen"));
    p.DatenVerzeichnis = alterOrdner;
    mandant().AktuelleMandantNr = -1;
    if (alteNr >= 0) MandantOeffnen(alteNr, ok);
}

void MandantenlisteEinlesen()
{
    auto& l = mandantenliste();
    ui::StatusText(QStringLiteral("Die vorhandenen Mandanten werden eingelesen..."));
    ui::Sanduhr sanduhr;
    l.DefekteMandanten.clear();
    l.MandantenListe = {MandantenZeile{}};
    bool ersterGezaehlt = false;
    for (const QString& name : MandantDateien(programm().DatenVerzeichnis)) {
        const int nr = MandantNrAusDateiname(name);
        // A file another program holds alone is left out at once, as one that cannot be opened.
        const db::KurzesWarten kurz;
        db::Database datenbank;
        try {
            datenbank = db::workspace().EigeneDateiOeffnen(programm().DatenVerzeichnis + name, false, true);
        } catch (const db::Fehler& f) {
            // A file whose name differs from its number's own only in letter case is another file
            // on a folder that tells case apart (an export saved as "torv000.mdb"): the damaged
            // client it would report is the sound one beside it.
            if (name.compare(MandantDateiname(nr), Qt::CaseInsensitive) == 0
                && !IstMandantDateiVon(programm().DatenVerzeichnis, name, nr))
                continue;
            // A link laid under a client's name is counted with the files that cannot be opened
            // as clients; opening it says why.
            if (f.nummer == db::errDatenbankDefekt || QFileInfo(programm().DatenVerzeichnis + name).isSymLink()) {
                if (!l.DefekteMandanten.isEmpty()) l.DefekteMandanten += QStringLiteral(", ");
                l.DefekteMandanten += QString::number(nr);
            }
            continue;
        }
        vb::weiterBeiFehler([&] {
            db::Recordset rs = datenbank.OpenRecordset(QStringLiteral("Mandant"), db::dbOpenTable);
            MandantenZeile zeile;
            zeile.nr = double(nr);
            QString suchname;
            QVariant jahr = 0;
            if (!rs.Eof()) {
                const QVariant s = rs.Fields(QStringLiteral("Suchname")).Value();
                suchname = s.isValid() ? s.toString() : QString();
                const QVariant j = rs.Fields(QStringLiteral("Buchungsjahr")).Value();
                jahr = j.isValid() ? j.toInt() : 0;
            }
            zeile.suchname = suchname;
            zeile.jahr = jahr;
            zeile.datei = name;
            if (!ersterGezaehlt) l.MandantenListe[0] = zeile;
            else l.MandantenListe.push_back(zeile);
            ersterGezaehlt = true;
            rs.Close();
        });
        vb::weiterBeiFehler([&] {
            datenbank.Close();
        });
    }
    ui::StatusText(QString());
    l.MandantenlisteVeraltet = false;
}

void MandantenlisteAktualisieren(qint32 nr, const QString& suchname, int jahr)
{
    auto& l = mandantenliste();
    if (l.MandantenlisteVeraltet) return;
    // The row of the client's own file: a copy's row of that number shows the copy's own record.
    for (MandantenZeile& z : l.MandantenListe) {
        if (z.nr.isValid() && z.nr.toDouble() == double(nr) && IstMandantDateiVon(programm().DatenVerzeichnis, z.datei, nr)) {
            if (!suchname.isEmpty()) z.suchname = suchname;
            if (jahr > 0) z.jahr = jahr;
            return;
        }
    }
    l.MandantenlisteVeraltet = true;
}
