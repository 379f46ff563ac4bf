#include "clients/sicherung.h"

#include "clients/arbeitsplaetze.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/tagessicherung.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/datei/gehalten.h"
#include "platform/db/fehler.h"
#include "platform/db/integritaet.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/datum.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"
#include "platform/zip/archiv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

QString mdbErsetzen(const QString& datei, const QString& durch)
{
    static const QRegularExpression mdb(QStringLiteral("\\.MDB"), QRegularExpression::CaseInsensitiveOption);
    return QString(datei).replace(mdb, durch);
}

// The characters' numeric values as the runtime reads a number (letters count 0); a month or
// day out of range carries over as in DateSerial: month 13 is January of the next year, the
// 31st of February the 2nd or 3rd of March. Only a year beyond 9999 gives no date.
QDate datumAusName(const QString& name)
{
    const QString teil = name.right(12);
    auto wert = [&teil](int von, int laenge) { return int(std::clamp(vb::Val(teil.mid(von, laenge)), -1e6, 1e6)); };
    try {
        return vb::DateSerial(wert(0, 4), wert(4, 2), wert(6, 2));
    } catch (const vb::Laufzeitfehler&) {
        return QDate();
    }
}

QString fehlerZeilen(int nummer, const QString& text)
{
    return QStringLiteral("Fehler: ") + QString::number(nummer) + QStringLiteral("\rBeschreibung: ") + text;
}

} // namespace

std::vector<Sicherheitskopie> SicherheitskopienLesen(const QString& ordner, const QString& mandantDatei)
{
    std::vector<Sicherheitskopie> l;
    const QString muster = mdbErsetzen(mandantDatei, QStringLiteral("_????????.BAK"));
    for (const QString& name : QDir(ordner).entryList({muster}, QDir::Files)) l.push_back({name, datumAusName(name)});
    // Newest first; names without a date at the end, among themselves by name.
    std::stable_sort(l.begin(), l.end(), [](const Sicherheitskopie& a, const Sicherheitskopie& b) {
        if (a.datum.isValid() != b.datum.isValid()) return a.datum.isValid();
        if (a.datum != b.datum) return a.datum > b.datum;
        return a.datei > b.datei;
    });
    return l;
}

QString SicherheitskopieText(const Sicherheitskopie& k)
{
    return QStringLiteral("Kopie vom: ") + k.datum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", Datei: ") + k.datei;
}

QString SicherungsbehaltName(const QString& ordner, const QString& mandantDatei, const QDate& tag)
{
    const QString basis = mdbErsetzen(mandantDatei, QStringLiteral("_") + tag.toString(QStringLiteral("yyyyMMdd")));
    QString name = basis + QStringLiteral(".SIK");
    // A link holds its name too, even one pointing nowhere.
    auto belegt = [&](const QString& n) {
        const QFileInfo fi(ordner + n);
        return fi.exists() || fi.isSymLink();
    };
    for (int i = 2; belegt(name); ++i) name = basis + QStringLiteral("_") + QString::number(i) + QStringLiteral(".SIK");
    return name;
}

bool SicherheitskopieZuruecksetzen(const Sicherheitskopie& k)
{
    if (ui::MsgBox(QStringLiteral("Möchten Sie den Datenstand auf die folgende Sicherheitskopie\r\rvom: ")
                       + k.datum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("\rDatei: ") + k.datei
                       + QStringLiteral("\r\rzurücksetzen?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2)
        != ui::vbYes)
        return false;

    const QString ordner = programm().DatenVerzeichnis;
    const QString datei = mandant().MandantDatei;
    const QString dbPfad = ordner + datei;
    const QString quelle = ordner + k.datei;
    const QString kopf = QStringLiteral("Das Zurücksetzen auf die Sicherheitskopie ist nicht möglich!");
    if (!DateiFreiFuer(dbPfad, kopf, QStringLiteral("zurückgesetzt"))) return false;

    // The copy is read only as the file under its own name, held open from here on: a link laid
    // in the data folder under a copy's name would bring what it points at, a file only this user
    // may read, into the client file, where the office reads it.
    const int quelleFd = datei::ohneWartenOeffnen(quelle, true);
    const int quelleFehler = errno;
    if (quelleFd < 0 && quelleFehler == ELOOP) {
        ui::MsgBox(kopf + QStringLiteral("\r\rDie Sicherheitskopie '") + QDir::toNativeSeparators(quelle)
                       + QStringLiteral("' ist ein Verweis auf eine andere Datei. Sie wird weder entpackt noch kopiert, und es wird nichts "
                                        "durch sie hindurch gelesen.\r\rDie Datenbank wurde nicht ersetzt."));
        return false;
    }
    // Closed as every file the program reads beside the engine: the client file is opened again
    // before this one goes, and a second name of it must not take the engine's locks with it.
    const auto quelleSchliessen = qScopeGuard([quelleFd] { datei::schliessen(quelleFd); });
    const bool gehalten = quelleFd >= 0;
    // What reads the copy reaches it by its descriptor, whatever becomes of its name.
    const QString gelesen = QStringLiteral("/proc/self/fd/%1").arg(quelleFd);

    // The copy is made ready beside the database while the database is still in use; only a
    // copy that reads as a database replaces it. It is unpacked in a work folder of the run's own,
    // held by its descriptor: a name in the data folder, which the whole office may write, could
    // meanwhile be a link to anywhere.
    const QString arbeitsname = ZuruecksetzungsArbeitsdatei(datei);
    // The client is free here: what a restore of it cut short left goes.
    ZuruecksetzungsResteEntfernen(ordner, datei, false);
    datei::Arbeitsordner arbeit(ordner, QLatin1Char('.') + arbeitsname + QLatin1Char('-'));
    arbeit.ersetztVorhandenes();
    auto vertauscht = [&] {
        ui::MsgBox(kopf + QStringLiteral("\r\r") + arbeit.fehler() + QStringLiteral("\r\rDie Datenbank wurde nicht ersetzt."), ui::vbExclamation);
        return false;
    };
    if (!arbeit.gueltig()) return vertauscht();
    const QString temp = arbeit.datei(arbeitsname);
    const QStringList eintraege = gehalten ? packer::eintraege(gelesen) : QStringList();
    const bool gepackt = !eintraege.isEmpty();
    {
        ui::Sanduhr sanduhr;
        if (gepackt) {
            const QString eintrag = eintraege.contains(datei) ? datei : eintraege.first();
            const int fehler = packer::entpacken(gelesen, eintrag, temp);
            if (fehler != 0) {
                ui::MsgBox(QStringLiteral("Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\rFehler-Nr: ")
                           + QString::number(fehler));
                return false;
            }
        } else {
            // Read without waiting on a pipe laid under its name.
            const int fd = gehalten ? datei::ohneWartenOeffnen(gelesen) : -1;
            const int e = gehalten ? errno : quelleFehler;
            QFile q, z(temp);
            QFileDevice* fehlgeschlagen = &q;
            bool ok = fd >= 0 && q.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
            if (ok && !(ok = z.open(QIODevice::WriteOnly | QIODevice::NewOnly))) fehlgeschlagen = &z;
            char puffer[1 << 16];
            while (ok) {
                const qint64 n = q.read(puffer, sizeof puffer);
                if (n <= 0) {
                    ok = n == 0;
                    break;
                }
                if (z.write(puffer, n) != n) {
                    ok = false;
                    fehlgeschlagen = &z;
                }
            }
            if (ok && !(ok = z.flush())) fehlgeschlagen = &z;
            if (!ok) {
                ui::MsgBox(QStringLiteral("Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)\r\r") + quelle + QStringLiteral("\r\r")
                           + (fd < 0 ? fehlerZeilen(int(QFileDevice::OpenError), qt_error_string(e))
                                     : fehlerZeilen(int(fehlgeschlagen->error()), fehlgeschlagen->errorString())));
                if (fd >= 0 && !q.isOpen()) ::close(fd);
                return false;
            }
        }
    }

    const QString sik = SicherungsbehaltName(ordner, datei, Heute());
    HauptdatenbankSchliessen();
    try {
        // The whole copy checked before it may take the database's place.
        db::ganzPruefen(temp, quelle);
        // What was written in a folder someone else moved away may have been changed there.
        if (!arbeit.bereit(arbeitsname)) {
            vertauscht();
            if (HauptdatenbankOeffnen()) MandantNeuLesen();
            return false;
        }
        db::workspace().ErsetzenUndBehalten(dbPfad, temp, ordner + sik);
    } catch (const db::Fehler& f) {
        if (f.nummer == db::errDatenbankInBenutzung) {
            ui::MsgBox(AndererArbeitsplatzText(kopf, dbPfad, AndereArbeitsplaetze(dbPfad), QStringLiteral("zurückgesetzt")));
        } else if (f.nummer == db::errDatenbankDefekt && gepackt) {
            ui::MsgBox(QStringLiteral("Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\rFehler-Nr: ")
                       + QString::number(f.nummer));
        } else if (f.nummer == db::errDatenbankDefekt) {
            // A copy that was never packed was copied as it is; it is the copy that is no database.
            ui::MsgBox(QStringLiteral("Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)\r\r") + quelle + QStringLiteral("\r\r")
                       + fehlerZeilen(f.nummer, db::Fehler(f.nummer, quelle).beschreibung));
        } else {
            ui::MsgBox(QStringLiteral("Fehler beim Umbenennen der aktuellen Datenbank\r\r") + dbPfad + QStringLiteral("\r\r")
                       + fehlerZeilen(f.nummer, f.beschreibung));
        }
        if (HauptdatenbankOeffnen()) MandantNeuLesen();
        return false;
    }
    if (!HauptdatenbankOeffnen()) return false;
    MandantNeuLesen();
    return true;
}
