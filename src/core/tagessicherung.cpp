#include "core/tagessicherung.h"

#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/db/dateirechte.h"
#include "platform/db/fehler.h"
#include "platform/db/integritaet.h"
#include "platform/db/reparatur.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/zip/archiv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kLocale = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");
// The archive was whole but could not take the day's name.
constexpr int kUmbenennenFehler = 75;
// The engine's "Not enough space on disk." and the runtime's "Datenträger voll".
constexpr int kDatentraegerVollEngine = 3026;
constexpr int kDatentraegerVoll = 61;

QString mdbErsetzen(const QString& datei, const QString& durch)
{
    static const QRegularExpression mdb(QStringLiteral("\\.MDB"), QRegularExpression::CaseInsensitiveOption);
    return QString(datei).replace(mdb, durch);
}

// "###,###,###,###,###" with German separators.
QString bytesText(qint64 n)
{
    if (n == 0) return QString();
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3) s.insert(i, QLatin1Char('.'));
    return s;
}

} // namespace

QString TagessicherungName(const QString& datei, const QDate& tag)
{
    return mdbErsetzen(datei, QStringLiteral("_") + tag.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".BAK"));
}

QString ZuruecksetzungsArbeitsdatei(const QString& datei)
{
    return QStringLiteral("Rueck") + datei;
}

QString TagessicherungArbeitsdatei(const QString& datei)
{
    return QStringLiteral("Sich") + datei;
}

void ZuruecksetzungsResteEntfernen(const QString& ordner, const QString& datei, bool nurAlte)
{
    // The work folders of restores (the unpacked copy) and of the kept file's copy.
    datei::ResteEntfernen(ordner, QLatin1Char('.') + ZuruecksetzungsArbeitsdatei(datei) + QLatin1Char('-'), nurAlte);
    datei::ResteEntfernen(ordner, QLatin1Char('.') + mdbErsetzen(datei, QStringLiteral("_")), nurAlte);
    // The work names earlier versions laid straight into the folder.
    const QDir d(ordner);
    const QDateTime grenze = QDateTime::currentDateTime().addSecs(-24 * 60 * 60);
    const QString arbeit = ZuruecksetzungsArbeitsdatei(datei);
    QStringList namen{arbeit};
    for (const char* rest : {"-wal", "-shm", "-journal"}) namen << arbeit + QLatin1String(rest);
    namen << d.entryList({mdbErsetzen(datei, QStringLiteral("_*.SIK.tmp"))}, QDir::Files | QDir::Hidden);
    for (const QString& n : std::as_const(namen)) {
        const QFileInfo fi(d.filePath(n));
        // A link goes as a link: no run lays one.
        if (!fi.isSymLink() && (!fi.exists() || (nurAlte && fi.lastModified() > grenze))) continue;
        QFile::remove(fi.filePath());
    }
}

bool TagessicherungGueltig(const QString& kopie, const QString& datei)
{
    // A copy takes the day's name only after it was read through once (below); from then on its
    // directory is enough to tell it from a left-over cut short, without inflating the whole file
    // at every open. A link under the name is no copy of the day: the run never lays one.
    const QFileInfo fi(kopie);
    return fi.exists() && !fi.isSymLink() && packer::verzeichnisPruefen(kopie, datei) == 0;
}

void TagessicherungErstellen()
{
    const QString ordner = programm().DatenVerzeichnis;
    const QString datei = mandant().MandantDatei;
    const QDate heute = Heute();
    const QString name = TagessicherungName(datei, heute);
    const QString kopie = ordner + name;
    ZuruecksetzungsResteEntfernen(ordner, datei, true);
    if (TagessicherungGueltig(kopie, datei)) return;

    // The copy is taken by the engine page by page (consistent even while another workstation
    // writes, and everything derived from the journal comes along), packed and read through, all
    // in a work folder of the run's own that it holds by its descriptor: the data folder is the
    // whole office's, and a link laid under a name the run writes must lead nowhere. Only a whole
    // archive takes the day's name, so that a broken left-over never passes for the day's copy.
    int fehler = 0;
    QString beschreibung;
    const QString arbeitsname = TagessicherungArbeitsdatei(datei);
    // What earlier versions left under their work names, and work folders of copies cut short a
    // day ago (another workstation may be taking the day's copy just now).
    for (const QString& rest : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(ordner + arbeitsname + rest);
    QFile::remove(kopie + QStringLiteral(".neu"));
    datei::ResteEntfernen(ordner, QLatin1Char('.') + arbeitsname + QLatin1Char('-'), true);
    {
        datei::Arbeitsordner arbeit(ordner, QLatin1Char('.') + arbeitsname + QLatin1Char('-'));
        try {
            if (!arbeit.gueltig()) throw db::Fehler(kUmbenennenFehler, arbeit.fehler(), true);
            const QString temp = arbeit.datei(arbeitsname);
            db::workspace().KopieErstellen(ordner + datei, temp);
            // The copy, not the live file that other workstations write: a damaged client must not
            // pass for a good copy, nor push the last good ones out.
            db::ganzPruefen(temp, ordner + datei);
            const QString neu = arbeit.datei(name);
            fehler = packer::packen(temp, neu, datei);
            if (fehler == 0) fehler = packer::pruefen(neu, datei);
            if (fehler == 0) {
                // Shared with the office as any file of the data folder, before it is there.
                db::gemeinsamMachen(neu, ordner);
                // Never in a database's place, the client's own under a second name among them.
                if (!arbeit.ueberDateiBewegen(name, name, true)) throw db::Fehler(kUmbenennenFehler, arbeit.fehler(), true);
            }
            beschreibung = packer::fehlertext(fehler);
        } catch (const db::Fehler& f) {
            // A full disk is the same full disk whichever step meets it.
            fehler = f.nummer == kDatentraegerVollEngine ? kDatentraegerVoll : f.nummer;
            beschreibung = f.nummer == kDatentraegerVollEngine ? packer::fehlertext(kDatentraegerVoll) : f.beschreibung;
        }
    }
    if (fehler != 0) {
        ui::MsgBox(QStringLiteral("Fehler beim Packen der aktuellen Datenbank in die Sicherheitskopie(.BAK). Die Datei "
                                  "könnte beschädigt sein.\r\rFehler-Nr: ")
                   + QString::number(fehler) + (beschreibung.isEmpty() ? QString() : QStringLiteral("\rBeschreibung: ") + beschreibung));
        // Old copies go only once a good one exists: after a damaged client they are the last
        // good ones.
        return;
    }

    const int tage = programm().ProgrammOptionen.SicherheitskopieTage;
    if (tage <= 0) return;
    const QString muster = mdbErsetzen(datei, QStringLiteral("_????????.BAK"));
    const QString grenze = (ordner + TagessicherungName(datei, heute.addDays(-tage))).toUpper();
    const QStringList alte = QDir(ordner).entryList({muster}, QDir::Files);
    for (const QString& alt : alte) {
        if (QString::compare((ordner + alt).toUpper(), grenze, Qt::CaseSensitive) < 0) QFile::remove(ordner + alt);
    }
}

void ReparaturberichtMelden(const QString& pfad, const db::Reparaturbericht& bericht)
{
    if (!bericht.verlust()) return;
    QString zeilen;
    for (const db::GeretteteTabelle& t : bericht.tabellen) {
        zeilen += QStringLiteral("\r") + t.name + QStringLiteral(": ") + QString::number(t.zeilen)
                  + (t.zeilen == 1 ? QStringLiteral(" Datensatz") : QStringLiteral(" Datensätze"));
        QStringList verloren;
        if (t.beschaedigt) verloren << QStringLiteral("nicht alle lesbar");
        if (t.ohneSchluessel > 0) verloren << QString::number(t.ohneSchluessel) + QStringLiteral(" ohne Schlüssel verworfen");
        if (t.nichtUebernommen > 0) verloren << QString::number(t.nichtUebernommen) + QStringLiteral(" nicht übernommen");
        if (!verloren.isEmpty()) zeilen += QStringLiteral(" (") + verloren.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // The open items are written only by posting; what went with the damaged pages comes back
    // from the bookings.
    ui::MsgBox(QStringLiteral("Die Datenbank\r") + pfad
                   + QStringLiteral("\rwar beschädigt; nicht alle Datensätze konnten gerettet werden. Gerettet wurden:\r") + zeilen
                   + QStringLiteral("\r\rDie offenen Posten werden aus den Buchungen neu aufgebaut, wenn Sie die Buchungs-Reorganisation "
                                    "ausführen (Stammdaten / Reparatur / Buchungs-Reorganisation). Bitte prüfen Sie danach die Buchungen "
                                    "und Stammdaten."),
               ui::vbExclamation);
}

bool DatenbankReparierenKomprimieren(const QString& dateiname, bool reparieren, bool programmverzeichnis,
                                     bool ergebnisMelden)
{
    const QString ordner = programmverzeichnis ? programm().ProgrammVerzeichnis : programm().DatenVerzeichnis;
    const QString pfad = ordner + dateiname;
    bool ok = true;
    {
        ui::Sanduhr sanduhr;
        const qint64 alteGroesse = QFileInfo(pfad).size();
        auto fehlerMelden = [&](const QString& kopf, const QString& wasGeschieht, const db::Fehler& f) {
            if (f.nummer == db::errDatenbankInBenutzung) {
                // Replacing a file that another workstation still has open would destroy it.
                QString wer;
                for (const db::Arbeitsplatz& a : db::workspace().Arbeitsplaetze(pfad))
                    wer += QStringLiteral("\rBenutzer '") + a.benutzer + QStringLiteral("' an Rechner '") + a.rechner + QStringLiteral("'");
                ui::MsgBox(kopf + QStringLiteral("\r\rDatenbank: ") + pfad + QStringLiteral("\r\rDie Datenbank ist noch an einem anderen Arbeitsplatz geöffnet")
                           + (wer.isEmpty() ? QStringLiteral("!") : QStringLiteral(":") + wer)
                           + QStringLiteral("\r\rSie kann erst ") + wasGeschieht
                           + QStringLiteral(" werden, wenn sie an allen anderen Arbeitsplätzen geschlossen ist."));
            } else {
                ui::MsgBox(kopf + QStringLiteral("\r\rDatenbank: ") + pfad + QStringLiteral("\rFehler: ") + QString::number(f.nummer)
                           + QStringLiteral("\rBeschreibung: ") + f.beschreibung);
            }
            ok = false;
        };
        try {
            if (reparieren) {
                ui::StatusText(QStringLiteral("Reparatur von: ") + pfad);
                ReparaturberichtMelden(pfad, db::reparieren(pfad));
            }
        } catch (const db::Fehler& f) {
            fehlerMelden(QStringLiteral("Fehler bei der Reparatur der Datenbank!"), QStringLiteral("repariert"), f);
        }
        if (ok) {
            const QString temp = ordner + QStringLiteral("Temp") + dateiname;
            ui::StatusText(QStringLiteral("Komprimierung von: ") + pfad);
            try {
                // Held alone from the compaction to the replacement, which is one step.
                db::workspace().KomprimierenAnOrt(pfad, temp, kLocale, db::dbVersion30);
            } catch (const db::Fehler& f) {
                fehlerMelden(QStringLiteral("Fehler beim Komprimieren der Datenbank!"), QStringLiteral("komprimiert"), f);
            }
            if (ok && ergebnisMelden) {
                const qint64 neueGroesse = QFileInfo(pfad).size();
                ui::MsgBox(QStringLiteral("Die Komprimierung wurde erfolgreich beendet!\r\rAlte Größe: ") + bytesText(alteGroesse)
                           + QStringLiteral(" Bytes\rNeue Größe: ") + bytesText(neueGroesse) + QStringLiteral(" Bytes"));
            }
        }
    }
    ui::StatusText(QString());
    return ok;
}
