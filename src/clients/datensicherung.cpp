#include "clients/datensicherung.h"

#include "clients/arbeitsplaetze.h"
#include "core/heute.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/datei/datenbankdatei.h"
#include "platform/db/dateirechte.h"
#include "platform/db/fehler.h"
#include "platform/db/integritaet.h"
#include "platform/db/workspace.h"
#include "platform/ini/profil.h"
#include "platform/meldung/meldung.h"
#include "platform/zip/archiv.h"

#include <QCoreApplication>
#include <QTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QDateTime>
#include <QDirIterator>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>

namespace {

const QString kInhalt = QStringLiteral("TORVALA-SICHERUNG.TXT");
const QString kKennung = QStringLiteral("Torvala Datensicherung 1");
const QString kDaten = QStringLiteral("Daten/");
const QString kProgramm = QStringLiteral("Programm/");
const QString kAlle = QStringLiteral("AlleMandanten");
// The runtime's "Fehler beim Zugriff auf Pfad/Datei".
constexpr int kZugriffsfehler = 75;

QString mitTrenner(QString pfad)
{
    pfad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!pfad.isEmpty() && !pfad.endsWith(QLatin1Char('/'))) pfad += QLatin1Char('/');
    return pfad;
}

// Why a file of the program folder is not packed, in the system's words; empty when it is a file
// under its own name. That folder is the office's: a link a colleague laid there under a name of
// the set (or in place of "Historie") would pack what it points at, a file only this user may
// read, into the backup, and a restore would lay it in the shared folder for all to read.
QString keineEigeneProgrammdatei(const SicherungsDatei& d)
{
    // The folders below the program folder as well ("Historie").
    QString relativ = d.eintrag.mid(kProgramm.size());
    if (!d.eintrag.startsWith(kProgramm) || !d.pfad.endsWith(QLatin1Char('/') + relativ)) relativ = QFileInfo(d.pfad).fileName();
    QString pfad = d.pfad.left(d.pfad.size() - relativ.size() - 1);
    const QStringList teile = relativ.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < teile.size(); ++i) {
        pfad += QLatin1Char('/') + teile[i];
        const bool letzter = i == teile.size() - 1;
        struct stat st {};
        if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) return QString();   // gone: the packing says so
        if (S_ISLNK(st.st_mode))
            return (letzter ? QStringLiteral("Die Datei '%1' ist ein Verweis auf eine andere Datei.")
                            : QStringLiteral("Der Ordner '%1' ist ein Verweis auf einen anderen Ordner."))
                       .arg(QDir::toNativeSeparators(pfad))
                   + QStringLiteral(" Es wird nichts durch einen Verweis hindurch gesichert; es wurde keine Datensicherung erstellt.");
        if (letzter ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode))
            return QStringLiteral("'%1' ist keine gewöhnliche Datei. Es wurde keine Datensicherung erstellt.").arg(QDir::toNativeSeparators(pfad));
    }
    return QString();
}

// An entry name that stays inside its folder: no absolute path, no "..", client files flat.
bool eintragGueltig(const QString& e)
{
    QString rest;
    if (e.startsWith(kDaten)) {
        rest = e.mid(kDaten.size());
        if (rest.contains(QLatin1Char('/')) || !rest.endsWith(QStringLiteral(".MDB"), Qt::CaseInsensitive)) return false;
    } else if (e.startsWith(kProgramm)) {
        rest = e.mid(kProgramm.size());
    } else {
        return false;
    }
    if (rest.isEmpty() || rest.contains(QLatin1Char('\\'))) return false;
    for (const QString& teil : rest.split(QLatin1Char('/')))
        if (teil.isEmpty() || teil == u"." || teil == u"..") return false;
    return true;
}

QDate datumAusArchivname(const QString& name)
{
    // "<satz>_yyyymmdd.ZIP"
    const QString teil = name.right(12).left(8);
    return QDate::fromString(teil, QStringLiteral("yyyyMMdd"));
}

void entfernenMitResten(const QString& datei)
{
    for (const QString& rest : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(datei + rest);
}

// A name beside `ziel` that is free: "<ziel><endung>", "<ziel><endung>2", … A link holds its
// name even when it points nowhere: what is written under it would land where it points.
QString freierName(const QString& ziel, const QString& endung)
{
    auto belegt = [](const QString& n) {
        const QFileInfo fi(n);
        return fi.exists() || fi.isSymLink();
    };
    QString n = ziel + endung;
    for (int i = 2; belegt(n); ++i) n = ziel + endung + QString::number(i);
    return n;
}

// A client file of ours: the engine's own format, readable, with the tables every client has.
bool mandantenDatenbank(const QString& datei)
{
    if (!db::eigenesFormat(datei)) return false;
    try {
        db::Database d = db::workspace().OpenDatabase(datei, false, true);
        QSet<QString> tabellen;
        db::TableDefCollection t = d.TableDefs();
        for (int i = 0; i < t.Count(); ++i) tabellen.insert(t.Item(i).Name().toLower());
        d.Close();
        for (const char* n : {"mandant", "einstellungen", "konten", "journal"})
            if (!tabellen.contains(QString::fromLatin1(n))) return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const QString kArbeitsordner = QStringLiteral(".TorvalaSicherung-");
// Where a restore unpacks the files of one folder.
const QString kRueckArbeitsordner = QStringLiteral(".TorvalaRuecksicherung-");
const QString kLaufDatei = QStringLiteral("LAUF");
constexpr qint64 kEinTag = 24 * 60 * 60;

// Held by a running backup on a file in its work folder, naming the computer.
class Laufsperre {
public:
    explicit Laufsperre(int fd) : m_fd(fd)
    {
        // Held before the computer's name is in it: a file naming this computer with its lock free
        // counts as left behind, and a later run would clear the folder of one just starting.
        if (m_fd < 0) return;
        (void)::flock(m_fd, LOCK_EX | LOCK_NB);
        const QByteArray name = QSysInfo::machineHostName().toUtf8();
        (void)!::write(m_fd, name.constData(), size_t(name.size()));
    }
    ~Laufsperre()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Laufsperre(const Laufsperre&) = delete;
    Laufsperre& operator=(const Laufsperre&) = delete;

private:
    int m_fd = -1;
};

// Nothing in it written for a day.
bool seitEinemTagUnveraendert(const QString& pfad)
{
    const QDateTime grenze = QDateTime::currentDateTime().addSecs(-kEinTag);
    if (QFileInfo(pfad).lastModified() > grenze) return false;
    QDirIterator it(pfad, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (QFileInfo(it.next()).lastModified() > grenze) return false;
    return true;
}

// The run that wrote the work folder ended without clearing it: it worked on this computer and
// its lock is free. A run on another computer is judged by age alone, as its lock may not reach
// here.
bool verlassen(const QString& ordner)
{
    if (seitEinemTagUnveraendert(ordner)) return true;
    // Another run's folder, which anyone who may write the folder could have laid: its lock is
    // read and tried without waiting on a pipe under its name, and no more of it than a computer's
    // name.
    const int fd = datei::ohneWartenOeffnen(ordner + QLatin1Char('/') + kLaufDatei, true);
    if (fd < 0) return false;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || QString::fromUtf8(f.read(1024)) != QSysInfo::machineHostName()) {
        ::close(fd);
        return false;
    }
    f.close();
    const bool frei = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return frei;
}

// Whether the file begins as a zip file does, read without waiting on a pipe under its name.
bool istZip(const QString& archiv)
{
    const std::optional<QByteArray> kopf = datei::anfangLesen(archiv, 2);
    return kopf && kopf->startsWith("PK");
}

// The first folder of the file `ziel`, named `relativ` inside its folder, that is a link; empty
// when there is none. What is written below it would land where it points.
QString verweisOrdner(const QString& ziel, const QString& relativ)
{
    if (!ziel.endsWith(relativ)) return QString();
    const QStringList teile = relativ.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString ordner = ziel.chopped(relativ.size());
    for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
        ordner += teile[i];
        if (QFileInfo(ordner).isSymLink()) return ordner;
        ordner += QLatin1Char('/');
    }
    return QString();
}

const QString kWeg = QStringLiteral("ist nicht mehr vorhanden.");
const QString kVerweis = QStringLiteral("ist ein Verweis auf eine andere Datei.");
const QString kKeineGewoehnliche = QStringLiteral("ist keine gewöhnliche Datei.");
const QString kKeinMandant = QStringLiteral("ist keine Mandanten-Datenbank von Torvala.");

// Why the entry `pfad` of the data folder, named like a client file, is none to pack, as far as
// its kind and its first bytes tell; empty when the engine's copy is to tell the rest. Neither a
// link nor anything but a regular file is read: what it points at would go into the archive, and
// the restore puts only client databases in place.
QString keineMandantenDatei(const QString& pfad)
{
    auto nichtLesbar = [](int fehler) {
        if (fehler == ENOENT || fehler == ENOTDIR) return kWeg;
        if (fehler == ELOOP) return kVerweis;
        if (fehler == ENXIO) return kKeineGewoehnliche;
        if (fehler == EACCES || fehler == EPERM) return QStringLiteral("kann nicht gelesen werden; Ihnen fehlt die Berechtigung dazu.");
        return QStringLiteral("kann nicht gelesen werden.");
    };
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) return nichtLesbar(errno);
    if (S_ISLNK(st.st_mode)) return kVerweis;
    if (S_ISDIR(st.st_mode)) return QStringLiteral("ist ein Ordner.");
    if (!S_ISREG(st.st_mode)) return kKeineGewoehnliche;
    if (st.st_size == 0) return QStringLiteral("ist leer.");
    const std::optional<QByteArray> anfang = datei::anfangLesen(pfad, 16, true);
    // A file the engine of this process holds is a client it opened.
    if (!anfang) return errno == EBUSY ? QString() : nichtLesbar(errno);
    return datei::sqliteAnfang(*anfang) ? QString() : kKeinMandant;
}

} // namespace

void (*RuecksicherungHaken)(const QString& ziel) = nullptr;

void SicherungsResteEntfernen(const QString& ordner)
{
    const QDir d(ordner);
    for (const QString& n : d.entryList({kArbeitsordner + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // No run lays a link under its work name. Followed, the clean-up would empty the folder
        // it points at (the year archives beside, another share): only the link goes.
        const QString pfad = d.filePath(n);
        if (QFileInfo(pfad).isSymLink() || verlassen(pfad)) datei::ohneVerweiseEntfernen(ordner, n);
    }
    // The work names of earlier versions, which no lock tells.
    for (const QString& n : d.entryList({QStringLiteral("*.ZIP.neu"), QStringLiteral("*.ZIP.neu.tmp*")}, QDir::Files | QDir::Hidden))
        if (seitEinemTagUnveraendert(d.filePath(n))) QFile::remove(d.filePath(n));
}

void RuecksicherungsResteEntfernen(const QString& datenVerzeichnis, const QString& programmVerzeichnis)
{
    const QDir daten(datenVerzeichnis), programm(programmVerzeichnis);
    // While a restore is recorded, its files wait for their place.
    const QString vermerk = RuecksicherungsProtokollName();
    if (QFileInfo::exists(daten.filePath(vermerk)) || QFileInfo::exists(programm.filePath(vermerk))) return;
    // The names a restore unpacks to (".NEU", ".NEU2" …, with what the engine laid beside a
    // client file) beside a file of the backup's set. Kept files (".ALT") stay: after a restore
    // that could not put them back, the user was told they hold the former state.
    static const QRegularExpression entpackt(QStringLiteral("^(.+)\\.NEU\\d*(-wal|-shm|-journal)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    auto entfernen = [](const QDir& ordner, const QString& unterordner, bool datenordner) {
        for (const QString& n : ordner.entryList(QDir::Files | QDir::Hidden)) {
            const auto m = entpackt.match(n);
            if (m.hasMatch() && ImSicherungsDateisatz(unterordner + m.captured(1), datenordner)
                && seitEinemTagUnveraendert(ordner.filePath(n)))
                QFile::remove(ordner.filePath(n));
        }
    };
    entfernen(daten, QString(), true);
    entfernen(programm, QString(), false);
    // The work folders of restores that ended without clearing them; a day's quiet tells, as a
    // restore unpacking at another workstation has written no record yet.
    datei::ResteEntfernen(datenVerzeichnis, kRueckArbeitsordner, true);
    datei::ResteEntfernen(programmVerzeichnis, kRueckArbeitsordner, true);
    // Nothing is removed where a link points.
    const QString historie = programm.filePath(QStringLiteral("Historie"));
    if (!QFileInfo(historie).isSymLink()) {
        entfernen(QDir(historie), QStringLiteral("Historie/"), false);
        datei::ResteEntfernen(historie, kRueckArbeitsordner, true);
    }
}

QList<SicherungsDatei> DateisatzAufloesen(const QString& dateisatz, const QString& datenVerzeichnis,
                                          const QString& programmVerzeichnis)
{
    QList<SicherungsDatei> l;
    QSet<QString> gesehen;
    const QStringList muster = dateisatz.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < muster.size(); ++i) {
        const bool daten = i == 0;
        const QString basis = QDir::cleanPath(QFileInfo(mitTrenner(daten ? datenVerzeichnis : programmVerzeichnis)).absoluteFilePath());
        QString m = muster[i].trimmed();
        m.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const qsizetype schnitt = m.lastIndexOf(QLatin1Char('/'));
        const QString ordner = QDir::cleanPath(QFileInfo(m.left(schnitt + 1)).absoluteFilePath());
        const QString name = m.mid(schnitt + 1);
        // Only what lies in its own folder.
        if (ordner != basis && !ordner.startsWith(basis + QLatin1Char('/'))) continue;
        if (daten && ordner != basis) continue;
        const QString relativ = ordner == basis ? QString() : ordner.mid(basis.size() + 1) + QLatin1Char('/');
        // In the data folder every entry of a client's name, so that the backup can say which
        // it leaves out: one it passed over silently would be missing from the archive unseen.
        QStringList namen =
            QDir(ordner).entryList({name}, daten ? QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot : QDir::Files);
        namen.sort(Qt::CaseInsensitive);
        for (const QString& n : namen) {
            const QString pfad = ordner + QLatin1Char('/') + n;
            if (gesehen.contains(pfad)) continue;
            gesehen.insert(pfad);
            l.push_back({pfad, (daten ? kDaten : kProgramm) + relativ + n, daten});
        }
    }
    return l;
}

QString SicherungsarchivName(const QString& satz, const QDate& tag)
{
    return satz + QStringLiteral("_") + tag.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".ZIP");
}

QList<Sicherungsarchiv> SicherungsarchiveLesen(const QString& ordner, const QString& satz)
{
    QList<Sicherungsarchiv> l;
    for (const QString& n : QDir(ordner).entryList({satz + QStringLiteral("_????????.ZIP")}, QDir::Files))
        l.push_back({n, datumAusArchivname(n)});
    std::stable_sort(l.begin(), l.end(), [](const Sicherungsarchiv& a, const Sicherungsarchiv& b) {
        if (a.datum.isValid() != b.datum.isValid()) return a.datum.isValid();
        if (a.datum != b.datum) return a.datum > b.datum;
        return a.datei > b.datei;
    });
    return l;
}

QString SicherungAusgelassenText(const QList<SicherungAusgelassen>& ausgelassen)
{
    // A data folder may hold hundreds of stray files: a message naming them all runs off the
    // screen with its buttons.
    constexpr qsizetype kGenannt = 10;
    QStringList zeilen;
    for (qsizetype i = 0; i < ausgelassen.size() && i < kGenannt; ++i)
        zeilen << QFileInfo(ausgelassen[i].pfad).fileName() + QLatin1Char(' ') + ausgelassen[i].grund;
    if (const qsizetype mehr = ausgelassen.size() - kGenannt; mehr > 0)
        zeilen << (mehr == 1 ? QStringLiteral("und 1 weitere Datei.") : QStringLiteral("und %1 weitere Dateien.").arg(mehr));
    return zeilen.join(QLatin1Char('\r'));
}

int DatensicherungErstellen(const QList<SicherungsDatei>& dateien, const QString& archiv, QString* beschreibung,
                            QList<SicherungAusgelassen>* ausgelassen)
{
    QList<SicherungAusgelassen> ohne;
    // Said however the run ends: on a failure too, it tells why no client was packed.
    struct Melden {
        QList<SicherungAusgelassen>& ohne;
        QList<SicherungAusgelassen>* ausgelassen;
        ~Melden()
        {
            if (ausgelassen) *ausgelassen = ohne;
        }
    } melden{ohne, ausgelassen};

    for (const SicherungsDatei& d : dateien) {
        if (d.datenbank) continue;   // a client entry that is no client file is left out below
        if (const QString grund = keineEigeneProgrammdatei(d); !grund.isEmpty()) {
            if (beschreibung) *beschreibung = grund;
            return kZugriffsfehler;
        }
    }
    // A database under the archive's name keeps its place: said before any client is copied.
    if (const QString grund = datei::datenbankZiel(archiv); !grund.isEmpty()) {
        if (beschreibung) *beschreibung = grund;
        return kZugriffsfehler;
    }
    const QString ordner = QFileInfo(archiv).absolutePath();
    SicherungsResteEntfernen(ordner);
    // Everything of the run lies in one hidden folder, whose lock tells a later run whether its
    // writer still works.
    datei::Arbeitsordner arbeit(ordner, kArbeitsordner);
    if (!arbeit.gueltig()) {
        if (beschreibung) *beschreibung = arbeit.fehler();
        return kZugriffsfehler;
    }
    Laufsperre laufsperre(arbeit.anlegen(kLaufDatei));
    QList<QPair<QString, QString>> eintraege;
    QString inhalt = kKennung + QStringLiteral("\nErstellt: ") + Heute().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                     + QTime::currentTime().toString(QStringLiteral("hh:mm")) + QLatin1Char('\n');
    int nr = 0, mandanten = 0;
    for (const SicherungsDatei& d : dateien) {
        QString quelle = d.pfad;
        if (d.datenbank) {
            // One stray entry named like a client must not keep every client from its backup: it
            // is left out and named, as the restore would refuse the archive holding it.
            if (const QString grund = keineMandantenDatei(d.pfad); !grund.isEmpty()) {
                ohne.push_back({d.pfad, grund});
                continue;
            }
            ui::StatusText(QStringLiteral("Sicherung von: ") + d.pfad);
            quelle = arbeit.datei(QStringLiteral("%1.MDB").arg(++nr));
            QString grund;
            try {
                db::workspace().KopieErstellen(d.pfad, quelle);
                // The copy is checked, not the live file another workstation may be writing.
                db::ganzPruefen(quelle, d.pfad);
                if (!mandantenDatenbank(quelle)) grund = kKeinMandant;
            } catch (const db::Fehler& f) {
                // What keeps the copy from being written (a full disk, the archive's folder) ends
                // the run; what the engine says of the client file leaves that file out.
                if (f.nummer == db::errDatenbankDefekt)
                    grund = QStringLiteral("ist beschädigt. Bitte reparieren Sie sie (Stammdaten / Reparatur / Alle Datenbanken "
                                           "reparieren) und sichern Sie danach erneut.");
                else if (f.beschreibung.contains(d.pfad))
                    grund = f.nummer == db::errDateiFehlt ? kWeg : QStringLiteral("kann nicht gesichert werden: ") + f.beschreibung;
                if (grund.isEmpty()) {
                    if (beschreibung) *beschreibung = d.pfad + QStringLiteral(": ") + f.beschreibung;
                    ui::StatusText(QString());
                    return f.nummer;
                }
            }
            if (!grund.isEmpty()) {
                ohne.push_back({d.pfad, grund});
                continue;
            }
            ++mandanten;
        }
        eintraege.push_back({quelle, d.eintrag});
        inhalt += QStringLiteral("Datei: ") + d.eintrag + QLatin1Char('\n');
    }
    ui::StatusText(QString());
    // Only stray entries where clients were looked for: an archive without books would pass for
    // a backup of them.
    if (mandanten == 0 && !ohne.isEmpty()) {
        if (beschreibung)
            *beschreibung = QStringLiteral("Keine Mandanten-Datenbank konnte gesichert werden; es wurde keine Datensicherung erstellt.");
        return kZugriffsfehler;
    }
    const QString liste = arbeit.datei(kInhalt);
    {
        QFile f(liste);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt.toUtf8()) < 0 || !f.flush()) {
            if (beschreibung) *beschreibung = f.errorString();
            return kZugriffsfehler;
        }
    }
    eintraege.prepend({liste, kInhalt});

    const QString name = QFileInfo(archiv).fileName();
    const QString neu = arbeit.datei(name);
    int fehler = packer::packen(eintraege, neu);
    for (qsizetype i = 0; fehler == 0 && i < eintraege.size(); ++i) fehler = packer::pruefen(neu, eintraege[i].second);
    if (fehler != 0) {
        if (beschreibung) *beschreibung = packer::fehlertext(fehler);
        return fehler;
    }
    // One rename: at every moment the day's archive is the old or the new one. Asked again right
    // before it: a database laid under the name meanwhile keeps its place as well.
    if (!arbeit.ueberDateiBewegen(name, name, true)) {
        if (beschreibung) *beschreibung = arbeit.fehler();
        return kZugriffsfehler;
    }
    return 0;
}

std::optional<Ruecksicherungsplan> RuecksicherungPlanen(const QString& archiv, const QString& datenVerzeichnis,
                                                        const QString& programmVerzeichnis, QString* fehler)
{
    auto ablehnen = [&](const QString& grund) -> std::optional<Ruecksicherungsplan> {
        if (fehler) *fehler = grund;
        return std::nullopt;
    };
    const QString fremd = QStringLiteral("Die Datei ist keine Datensicherung von Torvala.\r\rDatei: ") + archiv;
    const QStringList eintraege = packer::eintraege(archiv);
    if (eintraege.isEmpty()) {
        // A zip file whose directory cannot be read is damaged; anything else is no backup.
        if (istZip(archiv))
            return ablehnen(QStringLiteral("Die Datensicherung ist beschädigt.\r\rDatei: ") + archiv + QStringLiteral("\rFehler-Nr: ")
                            + QString::number(packer::verzeichnisPruefen(archiv, kInhalt)));
        return ablehnen(fremd);
    }
    if (!eintraege.contains(kInhalt)) return ablehnen(fremd);
    // Every entry read through: a damaged one fails its checksum.
    for (const QString& e : eintraege) {
        if (const int n = packer::pruefen(archiv, e))
            return ablehnen(QStringLiteral("Die Datensicherung ist beschädigt.\r\rDatei: ") + archiv + QStringLiteral("\rEintrag: ") + e
                            + QStringLiteral("\rFehler-Nr: ") + QString::number(n));
    }
    QTemporaryDir arbeit;
    const QString listenDatei = arbeit.path() + QLatin1Char('/') + kInhalt;
    // The list of a backup names its files, a few lines: a list beyond the bound of the program's
    // text files (an archive in a folder others may write, whose few bytes inflate to gigabytes)
    // is no backup's, and is neither unpacked whole nor read into memory.
    if (!arbeit.isValid() || packer::entpacken(archiv, kInhalt, listenDatei, datei::kTextdateiGrenze) != 0) return ablehnen(fremd);
    QFile f(listenDatei);
    if (!f.open(QIODevice::ReadOnly)) return ablehnen(fremd);
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (zeilen.isEmpty() || zeilen.first() != kKennung) return ablehnen(fremd);

    Ruecksicherungsplan plan;
    QSet<QString> gelistet;
    for (const QString& z : zeilen) {
        if (z.startsWith(QStringLiteral("Erstellt: "))) plan.erstellt = z.mid(10);
        else if (z.startsWith(QStringLiteral("Datei: "))) gelistet.insert(z.mid(7));
    }
    QSet<QString> vorhanden(eintraege.begin(), eintraege.end());
    vorhanden.remove(kInhalt);
    // The list and the archive must name the same files, each of them in its own folder.
    if (gelistet != vorhanden || gelistet.isEmpty()) return ablehnen(fremd);
    for (const QString& e : gelistet)
        if (!eintragGueltig(e)) return ablehnen(fremd);

    const QString daten = mitTrenner(datenVerzeichnis), prog = mitTrenner(programmVerzeichnis);
    for (const QString& e : eintraege) {
        if (e == kInhalt) continue;
        const bool db = e.startsWith(kDaten);
        // Only what a backup takes: an archive may be made by hand, and a file of any other name
        // (the record of a running restore among them) has no business in either folder.
        if (!ImSicherungsDateisatz(e.mid(db ? kDaten.size() : kProgramm.size()), db)) {
            plan.ausgelassen << e;
            continue;
        }
        Ruecksicherungsplan::Datei d;
        d.eintrag = e;
        d.ziel = db ? daten + e.mid(kDaten.size()) : prog + e.mid(kProgramm.size());
        d.vorhanden = QFileInfo::exists(d.ziel);
        d.datenbank = db;
        plan.dateien.push_back(d);
    }
    if (plan.dateien.isEmpty()) return ablehnen(fremd);
    std::stable_sort(plan.dateien.begin(), plan.dateien.end(),
                     [](const auto& a, const auto& b) { return a.datenbank && !b.datenbank; });
    plan.ausgelassen.sort();
    return plan;
}

QString RuecksicherungAusgelasseneNamen(const Ruecksicherungsplan& plan, const QString& trenner)
{
    // An archive made by hand may hold hundreds: a message naming them all runs off the screen
    // with its buttons.
    constexpr qsizetype kGenannt = 10;
    const QStringList& l = plan.ausgelassen;
    if (l.size() <= kGenannt) return l.join(trenner);
    return l.first(kGenannt).join(trenner) + (trenner.startsWith(u',') ? QStringLiteral(" ") : trenner)
           + QStringLiteral("und %1 weitere").arg(l.size() - kGenannt);
}

QString RuecksicherungAusgelassenText(const Ruecksicherungsplan& plan)
{
    if (plan.ausgelassen.isEmpty()) return QString();
    return QStringLiteral("\r\rNicht zurückgesichert, da sie zu keiner Datensicherung gehören:\r")
           + RuecksicherungAusgelasseneNamen(plan, QStringLiteral("\r"));
}

bool RuecksicherungFrei(const QString& datenVerzeichnis, const Ruecksicherungsplan& plan)
{
    // No client of the data folder may be open elsewhere, whether the backup holds it or not.
    QStringList mandanten;
    const QString daten = mitTrenner(datenVerzeichnis);
    for (const QString& n : QDir(daten).entryList({QStringLiteral("TORV*.MDB")}, QDir::Files)) mandanten << daten + n;
    for (const auto& d : plan.dateien)
        if (d.datenbank && d.vorhanden && !mandanten.contains(d.ziel)) mandanten << d.ziel;
    for (const QString& m : mandanten)
        if (!DateiFreiFuer(m, QStringLiteral("Die Rücksicherung ist nicht möglich!"), QStringLiteral("zurückgesichert"))) return false;
    return true;
}

std::optional<QStringList> RuecksicherungAusfuehren(const QString& archiv, const Ruecksicherungsplan& plan,
                                                    const QString& datenVerzeichnis, const QString& iniDatei)
{
    // Nor while a restore of the folder runs or waits to be finished elsewhere.
    if (!DatenordnerFrei(datenVerzeichnis) || !RuecksicherungFrei(datenVerzeichnis, plan)) return std::nullopt;
    // A folder that is a link ("Historie") would take the restored files where it points; a link
    // under a file's own name is replaced below, a folder cannot be.
    for (const auto& d : plan.dateien) {
        const QString verweis = verweisOrdner(d.ziel, d.eintrag.mid(d.datenbank ? kDaten.size() : kProgramm.size()));
        if (verweis.isEmpty()) continue;
        ui::MsgBox(QStringLiteral("Die Rücksicherung ist nicht möglich!\r\rDer Ordner\r") + QDir::toNativeSeparators(verweis)
                       + QStringLiteral("\rist ein Verweis auf einen anderen Ordner. Die Rücksicherung schreibt durch keinen Verweis "
                                        "hindurch.\r\rBitte ersetzen Sie den Verweis durch einen Ordner. Es wurde nichts ersetzt."),
                   ui::vbExclamation);
        return std::nullopt;
    }

    RuecksicherungsResteEntfernen(datenVerzeichnis, QFileInfo(iniDatei).absolutePath());
    // Everything unpacked beside its place before anything is replaced: in a work folder of the
    // run's own in each folder, held by its descriptor. The data folder and the program folder
    // are the whole office's, and a link laid under a name the run writes must lead nowhere.
    const QString daten = QDir::cleanPath(QFileInfo(datenVerzeichnis).absoluteFilePath());
    const QString programmOrdner = QDir::cleanPath(QFileInfo(iniDatei).absolutePath());
    std::map<QString, std::unique_ptr<datei::Arbeitsordner>> werke;   // by folder
    QList<datei::Arbeitsordner*> werkVon;   // each file's
    QStringList neu;        // the unpacked files as this run reaches them, through its folders
    QStringList neuPfad;    // the same by name, for the record
    // Whatever the run wrote goes with its folders.
    auto neueEntfernen = [&] { werke.clear(); };
    {
        ui::Sanduhr sanduhr;
        for (const auto& d : plan.dateien) {
            const QString ordner = QDir::cleanPath(QFileInfo(d.ziel).absolutePath());
            QDir().mkpath(ordner);
            auto& werk = werke[ordner];
            // A folder of its own below the two ("Historie") may not be a link either.
            if (!werk) {
                werk = std::make_unique<datei::Arbeitsordner>(ordner, kRueckArbeitsordner, ordner != daten && ordner != programmOrdner);
                werk->ersetztVorhandenes();
            }
            const QString name = QFileInfo(d.ziel).fileName();
            const int fehler = werk->gueltig() ? packer::entpacken(archiv, d.eintrag, werk->datei(name)) : kZugriffsfehler;
            if (fehler != 0) {
                const QString grund = werk->gueltig() ? QString() : QStringLiteral("\rBeschreibung: ") + werk->fehler();
                neueEntfernen();
                ui::MsgBox(QStringLiteral("Fehler beim Entpacken der Datensicherung. Es wurde nichts ersetzt.\r\rDatei: ") + d.eintrag
                           + QStringLiteral("\rFehler-Nr: ") + QString::number(fehler) + grund);
                return std::nullopt;
            }
            werkVon << werk.get();
            neu << werk->datei(name);
            neuPfad << QDir::fromNativeSeparators(werk->pfad()) + QLatin1Char('/') + name;
        }
        // A client file that is none of ours would take the place of a client: refused before
        // anything is replaced.
        for (qsizetype i = 0; i < plan.dateien.size(); ++i) {
            if (!plan.dateien[i].datenbank || mandantenDatenbank(neu[i])) continue;
            neueEntfernen();
            ui::MsgBox(QStringLiteral("Die Datensicherung enthält eine Datei, die keine Mandanten-Datenbank von Torvala ist. Es wurde "
                                      "nichts ersetzt.\r\rDatei: ")
                           + plan.dateien[i].eintrag,
                       ui::vbExclamation);
            return std::nullopt;
        }
        // Every page, table and index of each client read through before any file is replaced: a
        // damaged one would take the place of a sound client and be found only when posting.
        for (qsizetype i = 0; i < plan.dateien.size(); ++i) {
            if (!plan.dateien[i].datenbank) continue;
            try {
                db::ganzPruefen(neu[i], plan.dateien[i].eintrag);
                continue;
            } catch (const db::Fehler& f) {
                neueEntfernen();
                const QString name = QFileInfo(plan.dateien[i].ziel).fileName();
                if (f.nummer != db::errDatenbankDefekt) {
                    ui::MsgBox(QStringLiteral("Fehler beim Entpacken der Datensicherung. Es wurde nichts ersetzt.\r\rDatei: ")
                               + plan.dateien[i].eintrag + QStringLiteral("\rFehler-Nr: ") + QString::number(f.nummer)
                               + QStringLiteral("\rBeschreibung: ") + f.beschreibung);
                    return std::nullopt;
                }
                ui::MsgBox(QStringLiteral("Die Mandanten-Datenbank ") + name
                               + QStringLiteral(" in der Datensicherung ist beschädigt. Es wurde nichts ersetzt.\r\rDatei: ")
                               + plan.dateien[i].eintrag
                               + QStringLiteral("\r\rBitte wählen Sie eine andere Datensicherung. Eine beschädigte Mandanten-Datenbank "
                                                "im Datenordner kann mit Stammdaten / Reparatur / Alle Datenbanken reparieren "
                                                "repariert werden."),
                           ui::vbExclamation);
                return std::nullopt;
            }
        }
    }

    // The keys that tie the settings file to this installation go into the unpacked settings
    // file before it takes its place: at no moment may they point elsewhere.
    const QString ini = QFileInfo(iniDatei).absoluteFilePath();
    for (qsizetype i = 0; i < plan.dateien.size(); ++i) {
        if (QFileInfo(plan.dateien[i].ziel).absoluteFilePath() != ini) continue;
        const QString kFehlt = QStringLiteral("\x01");
        QList<ini::Eintrag> behalten;
        for (const char* k : {"Datenlaufwerk", "DatenlaufwerkImNetz", "Aktiver Mandant", "SicherungmitAnfügeOption", "Version",
                              "DatensicherungOrdner"}) {
            const QString w = ini::lesen(iniDatei, kAlle, QString::fromUtf8(k), kFehlt);
            if (w != kFehlt) behalten.push_back({kAlle, QString::fromUtf8(k), w});
        }
        if (!behalten.isEmpty() && !ini::schreiben(neu[i], behalten)) {
            neueEntfernen();
            ui::MsgBox(QStringLiteral("Fehler beim Entpacken der Datensicherung. Es wurde nichts ersetzt.\r\rDatei: ") + plan.dateien[i].eintrag
                       + QStringLiteral("\rFehler-Nr: ") + QString::number(kZugriffsfehler));
            return std::nullopt;
        }
    }

    // Where each replaced file is kept, and the record of the run, before the first file goes.
    QList<RuecksicherungsSchritt> schritte;
    for (qsizetype i = 0; i < plan.dateien.size(); ++i) {
        const QString& ziel = plan.dateien[i].ziel;
        const QFileInfo zi(ziel);
        schritte.push_back({ziel, neuPfad[i], zi.exists() || zi.isSymLink() ? freierName(ziel, QStringLiteral(".ALT")) : QString()});
    }
    RuecksicherungsLauf lauf;
    if (!lauf.beginnen(QFileInfo(iniDatei).absolutePath(), datenVerzeichnis, archiv, schritte)) {
        neueEntfernen();
        ui::MsgBox(QStringLiteral("Die Rücksicherung ist nicht möglich!\r\rDer Vermerk der laufenden Rücksicherung kann nicht geschrieben "
                                  "werden:\r")
                       + QFileInfo(iniDatei).absolutePath() + QLatin1Char('/') + RuecksicherungsProtokollName()
                       + (lauf.fehler().isEmpty() ? QString() : QStringLiteral("\r\r") + lauf.fehler())
                       + QStringLiteral("\r\rEs wurde nichts ersetzt."));
        return std::nullopt;
    }

    struct Ersetzt {
        QString ziel, alt;   // alt empty: the file is new
    };
    QList<Ersetzt> erledigt;
    QString fehlerText;
    {
        ui::Sanduhr sanduhr;
        for (qsizetype i = 0; i < plan.dateien.size(); ++i) {
            const auto& d = plan.dateien[i];
            const QString alt = schritte[i].alt;
            const QString name = QFileInfo(d.ziel).fileName();
            datei::Arbeitsordner& werk = *werkVon[i];
            // Only the run's own file, from its own folder, takes a place.
            if (!werk.bereit(name)) {
                fehlerText = d.ziel + QStringLiteral("\r\rFehler: ") + QString::number(kZugriffsfehler) + QStringLiteral("\rBeschreibung: ")
                             + werk.fehler();
                break;
            }
            if (d.datenbank && !alt.isEmpty()) {
                try {
                    db::workspace().ErsetzenUndBehalten(d.ziel, neu[i], alt);
                } catch (const db::Fehler& f) {
                    fehlerText = d.ziel + QStringLiteral("\r\rFehler: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ")
                                 + f.beschreibung;
                    break;
                }
            } else {
                // Set aside only under a name nothing holds by then, not even a link.
                if (!alt.isEmpty() && !datei::umbenennenOhneErsetzen(d.ziel, alt)) {
                    fehlerText = d.ziel + QStringLiteral("\r\rFehler: ") + QString::number(kZugriffsfehler)
                                 + QStringLiteral("\rBeschreibung: Die Datei kann nicht umbenannt werden.");
                    break;
                }
                // A client file where none was is a new client file: shared with the group like
                // every other, so that a colleague can open and post in it.
                if (d.datenbank && alt.isEmpty()) db::gemeinsamMachen(neu[i], QFileInfo(d.ziel).absolutePath());
                if (!werk.hinausbewegen(name, name)) {
                    if (!alt.isEmpty()) datei::dateiUmbenennen(alt, d.ziel);
                    fehlerText = d.ziel + QStringLiteral("\r\rFehler: ") + QString::number(kZugriffsfehler)
                                 + QStringLiteral("\rBeschreibung: Die Datei kann nicht ersetzt werden. ") + werk.fehler();
                    break;
                }
            }
            erledigt.push_back({d.ziel, alt});
            if (RuecksicherungHaken) RuecksicherungHaken(d.ziel);
        }
    }

    if (!fehlerText.isEmpty()) {
        // Back to the state before, newest first.
        QStringList unzurueck;
        for (qsizetype i = erledigt.size() - 1; i >= 0; --i) {
            const Ersetzt& e = erledigt[i];
            if (e.alt.isEmpty()) {
                entfernenMitResten(e.ziel);
            } else if (datei::dateiUmbenennen(e.alt, e.ziel)) {
                for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(e.ziel + rest);
            } else {
                unzurueck << e.alt;
            }
        }
        neueEntfernen();
        // What could not go back is named below; the record would only put it back wrongly.
        lauf.beenden();
        QString text = QStringLiteral("Fehler beim Zurücksichern der Datei\r\r") + fehlerText;
        if (unzurueck.isEmpty())
            text += QStringLiteral("\r\rEs wurde nichts ersetzt.");
        else
            text += QStringLiteral("\r\rDer vorherige Stand dieser Dateien liegt unter:\r") + unzurueck.join(QLatin1Char('\r'));
        ui::MsgBox(text);
        return std::nullopt;
    }

    lauf.allesErsetzt();
    QStringList ersetzt;
    for (const Ersetzt& e : erledigt) {
        if (!e.alt.isEmpty()) entfernenMitResten(e.alt);
        ersetzt << e.ziel;
    }
    lauf.beenden();
    if (std::any_of(ersetzt.begin(), ersetzt.end(), [&](const QString& z) { return QFileInfo(z).absoluteFilePath() == ini; }))
        ProgrammOptionenLesen();
    return ersetzt;
}
