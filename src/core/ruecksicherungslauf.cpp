#include "core/ruecksicherungslauf.h"

#include "platform/datei/arbeitsordner.h"
#include "platform/ini/profil.h"
#include "platform/meldung/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first line of every record this program writes; records of earlier versions, which named
// no program folder, are not acted on.
const QString kKennung = QStringLiteral("Torvala Rücksicherung 2");
// A record is a few lines per file; anything far larger is none of ours.
constexpr qint64 kGroessterVermerk = 16 * 1024 * 1024;

QString benutzer()
{
    char puffer[4096];
    struct passwd pw {};
    struct passwd* gefunden = nullptr;
    if (::getpwuid_r(::getuid(), &pw, puffer, sizeof puffer, &gefunden) == 0 && gefunden) return QString::fromLocal8Bit(gefunden->pw_name);
    return qEnvironmentVariable("USER");
}

QString mitTrenner(QString pfad)
{
    if (!pfad.isEmpty() && !pfad.endsWith(QLatin1Char('/'))) pfad += QLatin1Char('/');
    return pfad;
}

// An absolute path in one spelling, without trailing separator; empty for anything else.
QString normal(QString pfad)
{
    pfad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir::isAbsolutePath(pfad)) return QString();
    return QDir::cleanPath(pfad);
}

bool gleicheDatei(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void syncOrdner(const QString& datei)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(datei).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A record written whole, from a work folder of its own beside its name: a link under the name
// (the data folder is shared) is replaced, not followed, and the record is written nowhere else.
// Answers the record, open at its end, or -1.
int schreiben(const QString& datei, const QByteArray& inhalt, QString* fehler = nullptr)
{
    const int fd = datei::neuSchreiben(datei, inhalt, fehler);
    if (fd >= 0) syncOrdner(datei);
    return fd;
}

bool entfernen(const QString& datei)
{
    const bool ok = !QFileInfo::exists(datei) || QFile::remove(datei);
    syncOrdner(datei);
    return ok;
}

void entfernenMitResten(const QString& datei)
{
    for (const QString& rest : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(datei + rest);
}

bool umbenennen(const QString& von, const QString& nach)
{
    return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

const QString kWerkordner = QStringLiteral(".TorvalaRuecksicherung-");

// `neu` lies in a work folder that a restore made beside `ziel` and held while it ran
// ("<folder>/.TorvalaRuecksicherung-xxxxxx/<name>"); both as normal() gives them.
bool imWerkordner(const QString& neu, const QString& ziel)
{
    const qsizetype schnitt = neu.lastIndexOf(QLatin1Char('/'));
    const qsizetype zielSchnitt = ziel.lastIndexOf(QLatin1Char('/'));
    if (schnitt < 0 || zielSchnitt < 0 || neu.mid(schnitt + 1) != ziel.mid(zielSchnitt + 1)) return false;
    const QString werk = neu.left(schnitt);
    const qsizetype w = werk.lastIndexOf(QLatin1Char('/'));
    if (w < 0 || werk.left(w) != ziel.left(zielSchnitt)) return false;
    static const QRegularExpression name(QStringLiteral("^\\.TorvalaRuecksicherung-[A-Za-z0-9]{6}$"));
    return name.match(werk.mid(w + 1)).hasMatch();
}

// The unpacked file into its place: from its work folder only while that is still the run's own
// folder, and never a link, from anywhere.
bool hineinlegen(const QString& neu, const QString& ziel)
{
    if (imWerkordner(neu, ziel)) {
        const QFileInfo n(neu);
        return datei::ausWerkordnerBewegen(n.absolutePath(), n.fileName(), ziel);
    }
    return datei::dateiUmbenennen(neu, ziel);
}

// The work folders of the steps' unpacked files, once nothing in them is waited for.
void werkordnerEntfernen(const QList<RuecksicherungsSchritt>& schritte)
{
    QSet<QString> erledigt;
    for (const RuecksicherungsSchritt& s : schritte) {
        if (!imWerkordner(s.neu, s.ziel)) continue;
        const QFileInfo werk(QFileInfo(s.neu).absolutePath());
        if (erledigt.contains(werk.filePath())) continue;
        erledigt.insert(werk.filePath());
        datei::ohneVerweiseEntfernen(werk.absolutePath(), werk.fileName());
    }
}

// "TORV*.MDB" and "*.LST": one "*" between a fixed start and end, without regard to case.
bool passt(const QString& name, const QString& muster)
{
    const qsizetype stern = muster.indexOf(QLatin1Char('*'));
    const QString vorn = muster.left(stern), hinten = muster.mid(stern + 1);
    return name.size() >= vorn.size() + hinten.size() && name.startsWith(vorn, Qt::CaseInsensitive)
           && name.endsWith(hinten, Qt::CaseInsensitive);
}

struct Protokoll {
    bool leer = false;
    bool lesbar = false;   // the kind line, every line known, each heading once, at least one file
    QString rechner, benutzer, programm, daten, archiv;
    QList<RuecksicherungsSchritt> schritte;
    bool fertig = false;   // every file in place
};

// What lies under a record's name. Only a file can be a record: the runs write nothing else. A
// pipe would hold the start for ever once opened, a link would have it read where it points.
enum class Vermerk { fehlt, datei, keineDatei };

Vermerk vermerkArt(const QString& datei)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(datei).constData(), &st) != 0) return Vermerk::fehlt;
    return S_ISREG(st.st_mode) ? Vermerk::datei : Vermerk::keineDatei;
}

const QString kKeineDatei = QStringLiteral("sie ist keine gewöhnliche Datei");
const QString kUnvollstaendig = QStringLiteral("sie ist unvollständig oder beschädigt");
const QString kNenntFremdeDatei = QStringLiteral("sie nennt eine Datei, die keine Rücksicherung dieser Installation ersetzt oder anlegt (");

// The record opened for reading, never through a link nor waiting on a pipe; -1 when it is no
// file (also when it became something else since it was looked at) or cannot be read.
int vermerkOeffnen(const QString& datei)
{
    if (vermerkArt(datei) != Vermerk::datei) return -1;
    return datei::ohneWartenOeffnen(datei, true);
}

enum class Anfang { leer, ohneKennung, mitKennung, unlesbar };

// How the file under a record's name begins, read no further than the first line: a file of any
// size (a sparse one of gigabytes) is judged at once. Every run writes its record whole under the
// name, beginning with the kind line of its version ("Torvala Rücksicherung 2", before "… 1").
Anfang anfangLesen(const QString& datei)
{
    const int fd = vermerkOeffnen(datei);
    if (fd < 0) return Anfang::unlesbar;
    char puffer[64];
    ssize_t n = -1;
    do {
        n = ::read(fd, puffer, sizeof puffer);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0) return Anfang::unlesbar;
    const QByteArray anfang(puffer, n);
    if (anfang.trimmed().isEmpty() && n < qsizetype(sizeof puffer)) return Anfang::leer;
    const qsizetype ende = anfang.indexOf('\n');
    if (ende < 0 && n == qsizetype(sizeof puffer)) return Anfang::ohneKennung;
    static const QRegularExpression kennung(QStringLiteral("^Torvala Rücksicherung \\d+\r?$"));
    return kennung.match(QString::fromUtf8(anfang.left(ende < 0 ? n : ende))).hasMatch() ? Anfang::mitKennung : Anfang::ohneKennung;
}

Protokoll lesen(int fd)
{
    Protokoll p;
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return p;
    if (f.size() > kGroessterVermerk) return p;
    const QByteArray inhalt = f.read(kGroessterVermerk);
    if (inhalt.trimmed().isEmpty()) {
        p.leer = true;
        return p;
    }
    // Every line is written with its end: a last one without it is still being appended ("Fertig").
    const QStringList zeilen = QString::fromUtf8(inhalt.left(inhalt.lastIndexOf('\n') + 1)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (zeilen.isEmpty() || zeilen.first() != kKennung) return p;
    QSet<QString> gesehen;
    bool lesbar = true;
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QString& z = zeilen[i];
        if (z == QStringLiteral("Fertig")) {
            p.fertig = true;
            continue;
        }
        const QString art = z.section(QStringLiteral(": "), 0, 0);
        const QString wert = z.section(QStringLiteral(": "), 1);
        if (art == QStringLiteral("Datei")) {
            const QStringList t = wert.split(QLatin1Char('\t'));
            if (t.size() != 3) lesbar = false;
            else p.schritte.push_back({t[0], t[1], t[2]});
            continue;
        }
        QString* feld = art == QStringLiteral("Rechner")    ? &p.rechner
                        : art == QStringLiteral("Benutzer") ? &p.benutzer
                        : art == QStringLiteral("Programm") ? &p.programm
                        : art == QStringLiteral("Daten")    ? &p.daten
                        : art == QStringLiteral("Archiv")   ? &p.archiv
                                                            : nullptr;
        if (!feld || gesehen.contains(art)) {
            lesbar = false;
            continue;
        }
        gesehen.insert(art);
        *feld = wert;
    }
    p.lesbar = lesbar && !p.rechner.isEmpty() && !p.programm.isEmpty() && !p.daten.isEmpty() && !p.schritte.isEmpty();
    return p;
}

Protokoll lesen(const QString& datei)
{
    const int fd = vermerkOeffnen(datei);
    const Protokoll p = lesen(fd);
    if (fd >= 0) ::close(fd);
    return p;
}

// Why the file under the record's name is none that a run wrote; empty when it is one. A kind
// line alone makes no record: every run writes its record whole, so one that cannot be read as a
// whole (garbage after the kind line, another version's, lines ended by CR LF) was written by none
// and would bar every start without a name in its message.
QString keinVermerk(const QString& datei)
{
    switch (anfangLesen(datei)) {
    case Anfang::leer:
        return QStringLiteral("sie ist leer");
    case Anfang::ohneKennung:
        return QStringLiteral("sie enthält keinen Vermerk einer Rücksicherung");
    case Anfang::mitKennung:
        if (!lesen(datei).lesbar) return kUnvollstaendig;
        break;
    case Anfang::unlesbar:
        break;
    }
    return QString();
}

// The name of `pfad` inside `ordner` (both as normal() gives them), or empty when it lies elsewhere.
QString innerhalb(const QString& pfad, const QString& ordner)
{
    if (ordner.isEmpty() || !pfad.startsWith(ordner + QLatin1Char('/'))) return QString();
    return pfad.mid(ordner.size() + 1);
}

// `pfad` is `ziel` with the ending and the number that a restore gives a file beside its place
// (".NEU", ".NEU2" …).
bool daneben(const QString& pfad, const QString& ziel, const QString& endung)
{
    if (!pfad.startsWith(ziel + endung)) return false;
    const QString nummer = pfad.mid(ziel.size() + endung.size());
    return std::all_of(nummer.begin(), nummer.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The steps in one spelling when each names a file of the backup's set in the program or the data
// folder with its unpacked and kept file beside it, every place once; else the first path that
// does not.
std::optional<QList<RuecksicherungsSchritt>> schritteGeprueft(const QList<RuecksicherungsSchritt>& schritte, const QString& programm,
                                                             const QString& daten, QString* fremd)
{
    QList<RuecksicherungsSchritt> l;
    QSet<QString> ziele;
    for (const RuecksicherungsSchritt& s : schritte) {
        const RuecksicherungsSchritt n{normal(s.ziel), normal(s.neu), s.alt.isEmpty() ? QString() : normal(s.alt)};
        const QString inDaten = innerhalb(n.ziel, daten), inProgramm = innerhalb(n.ziel, programm);
        const bool imSatz = (!inDaten.isEmpty() && ImSicherungsDateisatz(inDaten, true))
                            || (!inProgramm.isEmpty() && ImSicherungsDateisatz(inProgramm, false));
        QString falsch;
        if (!imSatz || ziele.contains(n.ziel)) falsch = s.ziel;
        else if (!daneben(n.neu, n.ziel, QStringLiteral(".NEU")) && !imWerkordner(n.neu, n.ziel)) falsch = s.neu;
        else if (!s.alt.isEmpty() && !daneben(n.alt, n.ziel, QStringLiteral(".ALT"))) falsch = s.alt;
        if (!falsch.isNull()) {
            *fremd = falsch;
            return std::nullopt;
        }
        ziele.insert(n.ziel);
        l.push_back(n);
    }
    return l;
}

// The data folders this installation may have restored into: the program folder, and the one its
// settings file names. Read also from the settings file's unpacked and kept copies, which hold
// the same key, in case a restore was cut short while the file itself had none of its names.
QStringList datenordnerDerInstallation(const QString& programm, const QList<RuecksicherungsSchritt>& schritte)
{
    const QString ini = programm + QStringLiteral("/TORVALA.INI");
    QStringList dateien{ini};
    for (const RuecksicherungsSchritt& s : schritte)
        if (s.ziel == ini) dateien << s.neu << s.alt;
    QStringList ordner{programm};
    for (const QString& d : dateien) {
        if (d.isEmpty() || !QFileInfo(d).isFile()) continue;
        const QString laufwerk = normal(ini::lesen(d, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), QString()).trimmed());
        if (!laufwerk.isEmpty()) ordner << laufwerk;
    }
    return ordner;
}

// A text of the record as a message shows it: a line of any length would take the message box
// minutes to lay out.
QString genannt(const QString& text)
{
    constexpr qsizetype kLaengste = 260;
    return text.size() <= kLaengste ? text : text.left(kLaengste) + QStringLiteral("…");
}

QString kopf(const QString& archiv)
{
    return QStringLiteral("Die Rücksicherung aller Mandanten aus der Datensicherung\r") + genannt(QDir::toNativeSeparators(archiv))
           + QStringLiteral("\rwurde beim letzten Programmlauf nicht beendet.");
}

// A record that is not this installation's: renamed, so that no later start acts on it either,
// and the user told that nothing was done.
void beiseitelegen(const QString& datei, const QString& grund)
{
    QString neu = datei + QStringLiteral(".UNGUELTIG");
    for (int i = 2; QFileInfo::exists(neu) || QFileInfo(neu).isSymLink(); ++i) neu = datei + QStringLiteral(".UNGUELTIG") + QString::number(i);
    const bool umbenannt = umbenennen(datei, neu);
    if (umbenannt) syncOrdner(neu);
    ui::MsgBox(QStringLiteral("Die Datei\r") + QDir::toNativeSeparators(datei)
                   + QStringLiteral("\rist kein gültiger Vermerk einer Rücksicherung dieser Installation: ") + grund
                   + QStringLiteral(".\r\rEs wurde nichts zurückgesichert, zurückgenommen oder gelöscht.")
                   + (umbenannt ? QStringLiteral(" Die Datei wurde umbenannt in:\r") + QDir::toNativeSeparators(neu)
                                : QStringLiteral(" Die Datei konnte nicht umbenannt werden; bitte entfernen Sie sie.")),
               ui::vbExclamation);
}

} // namespace

void (*RuecksicherungsVermerkHaken)() = nullptr;

QString RuecksicherungsProtokollName()
{
    return QStringLiteral("TORVALA.RUECKSICHERUNG");
}

bool ImSicherungsDateisatz(const QString& relativ, bool datenordner)
{
    // A name the record could not hold on its line, or one no listing of a folder gives.
    for (const QChar c : relativ)
        if (c.unicode() < 0x20 || c == u'\\' || c == u'\x7f') return false;
    const qsizetype schnitt = relativ.lastIndexOf(QLatin1Char('/'));
    const QString ordner = relativ.left(schnitt + 1), name = relativ.mid(schnitt + 1);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    if (datenordner) return ordner.isEmpty() && passt(name, QStringLiteral("TORV*.MDB"));
    static const QStringList muster = {QStringLiteral("*.LST"), QStringLiteral("*.CRD"), QStringLiteral("*.LBL"), QStringLiteral("*.LSP"),
                                       QStringLiteral("*.CRP"), QStringLiteral("*.LBP"), QStringLiteral("*.INI"), QStringLiteral("*.cb2"),
                                       QStringLiteral("*.chg"), QStringLiteral("*.IZW"), QStringLiteral("Historie/*.LL"),
                                       QStringLiteral("*.GRD")};
    for (const QString& m : muster) {
        const qsizetype s = m.lastIndexOf(QLatin1Char('/'));
        if (ordner == m.left(s + 1) && passt(name, m.mid(s + 1))) return true;
    }
    return false;
}

RuecksicherungsLauf::~RuecksicherungsLauf()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool RuecksicherungsLauf::beginnen(const QString& programmVerzeichnis, const QString& datenVerzeichnis, const QString& archiv,
                                   const QList<RuecksicherungsSchritt>& schritte)
{
    m_protokoll = mitTrenner(programmVerzeichnis) + RuecksicherungsProtokollName();
    m_sperre = mitTrenner(datenVerzeichnis) + RuecksicherungsProtokollName();
    QString text = kKennung + QStringLiteral("\nRechner: ") + QSysInfo::machineHostName() + QStringLiteral("\nBenutzer: ") + benutzer()
                   + QStringLiteral("\nProgramm: ") + mitTrenner(programmVerzeichnis) + QStringLiteral("\nDaten: ")
                   + mitTrenner(datenVerzeichnis) + QStringLiteral("\nArchiv: ") + QString(archiv).replace(QLatin1Char('\n'), u' ')
                   + QLatin1Char('\n');
    for (const RuecksicherungsSchritt& s : schritte)
        text += QStringLiteral("Datei: ") + s.ziel + QLatin1Char('\t') + s.neu + QLatin1Char('\t') + s.alt + QLatin1Char('\n');
    // The bar for the others first: a record without it would let them open a half-restored set.
    if (!gleicheDatei(m_sperre, m_protokoll)) {
        const int sperre = schreiben(m_sperre, text.toUtf8(), &m_fehler);
        if (sperre < 0) return false;
        ::close(sperre);
        if (RuecksicherungsVermerkHaken) RuecksicherungsVermerkHaken();
    }
    m_fd = schreiben(m_protokoll, text.toUtf8(), &m_fehler);
    if (m_fd < 0) {
        entfernen(m_sperre);
        return false;
    }
    // Held while this process runs: a start of the same installation meanwhile leaves it alone.
    (void)::flock(m_fd, LOCK_EX | LOCK_NB);
    return true;
}

void RuecksicherungsLauf::allesErsetzt()
{
    if (m_protokoll.isEmpty() || m_fd < 0) return;
    // Appended to the record this run wrote and holds, whatever its name has become since: the
    // file keeps the lock this run holds on it.
    QFile f;
    if (f.open(m_fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::DontCloseHandle) && f.write("Fertig\n") > 0 && f.flush())
        ::fsync(m_fd);
}

void RuecksicherungsLauf::beenden()
{
    if (m_protokoll.isEmpty()) return;
    entfernen(m_sperre);
    entfernen(m_protokoll);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_protokoll.clear();
}

void RuecksicherungsRestErledigen(const QString& programmVerzeichnis)
{
    const QString datei = mitTrenner(programmVerzeichnis) + RuecksicherungsProtokollName();
    const Vermerk art = vermerkArt(datei);
    if (art == Vermerk::fehlt) return;
    if (art == Vermerk::keineDatei) {
        beiseitelegen(datei, kKeineDatei);
        return;
    }
    const int fd = vermerkOeffnen(datei);
    struct Schliessen {
        int fd;
        ~Schliessen()
        {
            if (fd >= 0) ::close(fd);
        }
    } schliessen{fd};
    const Protokoll p = lesen(fd);
    // Another workstation that shares this program folder finishes its own run.
    if (!p.rechner.isEmpty() && p.rechner != QSysInfo::machineHostName()) return;
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) return;

    // Only a record of this installation, naming only the files a restore makes in its two
    // folders, is acted on: anything else could name any file of the computer.
    const QString programm = normal(programmVerzeichnis);
    if (vermerkArt(datei) != Vermerk::datei) {
        beiseitelegen(datei, kKeineDatei);
        return;
    }
    if (p.leer || !p.lesbar) {
        beiseitelegen(datei, p.leer ? QStringLiteral("sie ist leer") : kUnvollstaendig);
        return;
    }
    const QString daten = normal(p.daten);
    if (normal(p.programm) != programm) {
        beiseitelegen(datei, QStringLiteral("sie gehört zu einer anderen Installation (Programmordner ")
                                 + genannt(QDir::toNativeSeparators(p.programm)) + QLatin1Char(')'));
        return;
    }
    QString fremd;
    const auto geprueft = schritteGeprueft(p.schritte, programm, daten, &fremd);
    if (!geprueft) {
        beiseitelegen(datei, kNenntFremdeDatei + genannt(QDir::toNativeSeparators(fremd)) + QLatin1Char(')'));
        return;
    }
    if (!datenordnerDerInstallation(programm, *geprueft).contains(daten)) {
        beiseitelegen(datei, QStringLiteral("sie gehört zu einer anderen Installation (Datenordner ")
                                 + genannt(QDir::toNativeSeparators(p.daten)) + QLatin1Char(')'));
        return;
    }
    const QList<RuecksicherungsSchritt>& schritte = *geprueft;

    // Every file is in its place with the replaced one kept, or still waiting, checked before the
    // first one was replaced: the run can be finished. Otherwise all go back. Once every file was
    // in place, only the kept ones are left to clear.
    bool fertigMachen = true;
    if (!p.fertig) {
        for (const RuecksicherungsSchritt& s : schritte) {
            const bool wartet = QFileInfo::exists(s.neu);
            const bool ersetzt = !wartet && QFileInfo::exists(s.ziel) && (s.alt.isEmpty() || QFileInfo::exists(s.alt));
            if (!wartet && !ersetzt) fertigMachen = false;
        }
    }

    QStringList fehlgeschlagen;
    int zurueck = 0;   // files put back or taken away again
    for (const RuecksicherungsSchritt& s : schritte) {
        if (fertigMachen) {
            if (!QFileInfo::exists(s.neu)) continue;   // in place already
            if (!s.alt.isEmpty() && !QFileInfo::exists(s.alt) && QFileInfo::exists(s.ziel) && !datei::umbenennenOhneErsetzen(s.ziel, s.alt)) {
                fehlgeschlagen << s.ziel;
                continue;
            }
            for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(s.ziel + rest);
            if (!hineinlegen(s.neu, s.ziel)) fehlgeschlagen << s.ziel;
        } else {
            if (!s.alt.isEmpty() && QFileInfo::exists(s.alt)) {
                for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(s.ziel + rest);
                if (!datei::dateiUmbenennen(s.alt, s.ziel)) {
                    fehlgeschlagen << s.ziel;
                } else {
                    ++zurueck;
                    // Earlier versions kept the old file as a second name of the same file; cut
                    // short before replacing it, the rename leaves both names.
                    if (QFileInfo::exists(s.alt)) QFile::remove(s.alt);
                }
            } else if (s.alt.isEmpty() && !QFileInfo::exists(s.neu) && QFileInfo::exists(s.ziel)) {
                // Added by the run.
                entfernenMitResten(s.ziel);
                ++zurueck;
            }
            entfernenMitResten(s.neu);
        }
    }
    if (fehlgeschlagen.isEmpty()) {
        for (const RuecksicherungsSchritt& s : schritte) {
            if (fertigMachen && !s.alt.isEmpty()) entfernenMitResten(s.alt);
            // A copy of the kept file cut short under its work name.
            if (!s.alt.isEmpty()) QFile::remove(s.alt + QStringLiteral(".tmp"));
            // With what reading it laid beside it: once it has its place they belong to nothing.
            entfernenMitResten(s.neu);
        }
        werkordnerEntfernen(schritte);
    }
    if (!fehlgeschlagen.isEmpty()) {
        ui::MsgBox(kopf(p.archiv)
                       + QStringLiteral("\r\rSie konnte weder abgeschlossen noch zurückgenommen werden. Diese Dateien konnten nicht ersetzt "
                                        "werden:\r")
                       + fehlgeschlagen.join(QLatin1Char('\r'))
                       + QStringLiteral("\r\rBis das behoben ist, wird kein Mandant dieses Datenordners geöffnet."),
                   ui::vbCritical);
        return;
    }
    if (!gleicheDatei(daten + QLatin1Char('/') + RuecksicherungsProtokollName(), datei))
        entfernen(daten + QLatin1Char('/') + RuecksicherungsProtokollName());
    entfernen(datei);
    QString ergebnis;
    if (fertigMachen)
        ergebnis = QStringLiteral("Sie wurde jetzt abgeschlossen: alle Dateien der Datensicherung sind zurückgesichert.");
    else if (zurueck > 0)
        ergebnis = QStringLiteral("Sie wurde jetzt zurückgenommen: alle Dateien haben wieder den Stand vor der Rücksicherung.");
    else
        ergebnis = QStringLiteral("Sie hatte noch keine Datei ersetzt; die entpackten Dateien wurden entfernt. Alle Dateien haben den "
                                  "Stand vor der Rücksicherung.");
    ui::MsgBox(kopf(p.archiv) + QStringLiteral("\r\r") + ergebnis, ui::vbInformation);
}

bool RuecksicherungsSperreAufheben(const QString& programmVerzeichnis, const QString& datenVerzeichnis)
{
    const QString sperre = mitTrenner(datenVerzeichnis) + RuecksicherungsProtokollName();
    const QString protokoll = mitTrenner(programmVerzeichnis) + RuecksicherungsProtokollName();
    // No run wrote it: it bars nothing.
    if (vermerkArt(sperre) == Vermerk::keineDatei) {
        beiseitelegen(sperre, kKeineDatei);
        return true;
    }
    if (const QString grund = vermerkArt(sperre) == Vermerk::datei ? keinVermerk(sperre) : QString(); !grund.isEmpty()) {
        beiseitelegen(sperre, grund);
        return true;
    }
    // With its record beside the settings file the run is finished or undone from there.
    if (gleicheDatei(sperre, protokoll) || QFileInfo::exists(protokoll) || vermerkArt(sperre) != Vermerk::datei) return false;
    const Protokoll p = lesen(sperre);
    const QString programm = normal(programmVerzeichnis), daten = normal(datenVerzeichnis);
    if (!p.lesbar || p.rechner != QSysInfo::machineHostName() || normal(p.programm) != programm || normal(p.daten) != daten) return false;
    QString fremd;
    const auto schritte = schritteGeprueft(p.schritte, programm, daten, &fremd);
    if (!schritte) {
        // No run of this installation names such a file, and no start of it would ever clear it.
        beiseitelegen(sperre, kNenntFremdeDatei + genannt(QDir::toNativeSeparators(fremd)) + QLatin1Char(')'));
        return true;
    }
    // The second record is written before the first file is replaced; without it nothing was.
    // What the files say must agree: no replaced file kept aside, no new file in its place.
    for (const RuecksicherungsSchritt& s : *schritte) {
        if (!s.alt.isEmpty() && QFileInfo::exists(s.alt)) return false;
        if (s.alt.isEmpty() && !QFileInfo::exists(s.neu) && QFileInfo::exists(s.ziel)) return false;
    }
    for (const RuecksicherungsSchritt& s : *schritte) entfernenMitResten(s.neu);
    werkordnerEntfernen(*schritte);
    if (!entfernen(sperre)) return false;
    ui::MsgBox(QStringLiteral("Die Rücksicherung aller Mandanten aus der Datensicherung\r")
                   + genannt(QDir::toNativeSeparators(p.archiv))
                   + QStringLiteral("\rwurde beim letzten Programmlauf abgebrochen, bevor sie begonnen hatte.\r\rEs wurde nichts ersetzt: "
                                    "alle Dateien haben den Stand vor der Rücksicherung."),
               ui::vbInformation);
    return true;
}

bool DatenordnerFrei(const QString& datenVerzeichnis)
{
    const QString datei = mitTrenner(datenVerzeichnis) + RuecksicherungsProtokollName();
    switch (vermerkArt(datei)) {
    case Vermerk::fehlt:
        return true;
    case Vermerk::keineDatei:
        // No run wrote it: it bars nothing.
        beiseitelegen(datei, kKeineDatei);
        return true;
    case Vermerk::datei:
        break;
    }
    if (const QString grund = keinVermerk(datei); !grund.isEmpty()) {
        beiseitelegen(datei, grund);
        return true;
    }
    const Protokoll p = lesen(datei);
    ui::MsgBox(QStringLiteral("Die Mandanten im Datenordner\r") + QDir::toNativeSeparators(mitTrenner(datenVerzeichnis))
                   + QStringLiteral("\rkönnen zur Zeit nicht geöffnet werden: Benutzer '") + genannt(p.benutzer)
                   + QStringLiteral("' an Rechner '") + genannt(p.rechner)
                   + QStringLiteral("' sichert alle Mandanten zurück, oder die Rücksicherung wurde dort unterbrochen. Sie wird beim "
                                    "nächsten Programmstart an jenem Arbeitsplatz abgeschlossen oder zurückgenommen.\r\rBitte "
                                    "versuchen Sie es danach erneut."),
               ui::vbExclamation);
    return false;
}

bool RuecksicherungVermerkt(const QString& datenVerzeichnis)
{
    const QString datei = mitTrenner(datenVerzeichnis) + RuecksicherungsProtokollName();
    return vermerkArt(datei) == Vermerk::datei && keinVermerk(datei).isEmpty();
}
