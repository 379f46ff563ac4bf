#include "platform/ini/profil.h"

#include "platform/datei/arbeitsordner.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ini {
namespace {

enum class Art { Sonstiges, Abschnitt, Schluessel };

struct Zeile {
    QByteArray roh;    // as in the file, with its line end
    Art art = Art::Sonstiges;
    QString name;      // section or key name, trimmed
    qsizetype gleich = -1;   // byte offset of "=" in a key line
    qsizetype ende = 0;      // byte offset of the line end

    // The trimmed value of a key line; decoded when asked for, so that a huge value is not held
    // twice.
    QString wert() const
    {
        return QString::fromUtf8(roh.constData() + gleich + 1, ende - gleich - 1).trimmed();
    }
};

const QByteArray kBom("\xEF\xBB\xBF");

Zeile zerlegen(const QByteArray& roh, bool ersteZeile)
{
    Zeile z;
    z.roh = roh;
    qsizetype ende = roh.size();
    while (ende > 0 && (roh[ende - 1] == '\n' || roh[ende - 1] == '\r')) --ende;
    z.ende = ende;
    qsizetype start = 0;
    if (ersteZeile && roh.startsWith(kBom) && ende >= kBom.size()) start = kBom.size();
    // Only the part before "=" decides what the line is ("=" never sits inside a character), and
    // of that its first character that is not white space: a line of any length is decoded only
    // as far as its kind and its name need.
    const qsizetype gleich = roh.indexOf('=', start);
    const qsizetype kopfEnde = gleich < 0 || gleich > ende ? ende : gleich;
    QChar erstes;
    for (qsizetype n = 64;; n *= 8) {
        const qsizetype l = std::min(n, kopfEnde - start);
        // a character cut at the end decodes as U+FFFD: neither "[" nor ";", as it is not
        const QString t = QString::fromUtf8(roh.constData() + start, l).trimmed();
        if (!t.isEmpty()) {
            erstes = t.front();
            break;
        }
        if (l == kopfEnde - start) break;
    }
    if (erstes == QLatin1Char('[')) {
        z.art = Art::Abschnitt;
        const QString t = QString::fromUtf8(roh.constData() + start, ende - start).trimmed();
        qsizetype zu = t.indexOf(QLatin1Char(']'));
        z.name = (zu < 0 ? t.mid(1) : t.mid(1, zu - 1)).trimmed();
        return z;
    }
    if (erstes == QLatin1Char(';') || kopfEnde == ende) return z;
    z.art = Art::Schluessel;
    z.gleich = gleich;
    z.name = QString::fromUtf8(roh.constData() + start, kopfEnde - start).trimmed();
    return z;
}

QList<Zeile> zeilenLesen(const QByteArray& daten)
{
    QList<Zeile> zeilen;
    qsizetype pos = 0;
    while (pos < daten.size()) {
        qsizetype nl = daten.indexOf('\n', pos);
        qsizetype ende = nl < 0 ? daten.size() : nl + 1;
        zeilen.append(zerlegen(daten.mid(pos, ende - pos), zeilen.isEmpty()));
        pos = ende;
    }
    return zeilen;
}

// Whether the lines hold exactly these bytes.
bool gleicheBytes(const QList<Zeile>& zeilen, const QByteArray& daten)
{
    qsizetype pos = 0;
    for (const Zeile& z : zeilen) {
        if (daten.size() - pos < z.roh.size()
            || std::memcmp(daten.constData() + pos, z.roh.constData(), size_t(z.roh.size())) != 0)
            return false;
        pos += z.roh.size();
    }
    return pos == daten.size();
}

bool gleicherName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Index of the first line of the section, or -1; `ende` gets the index behind its last line.
qsizetype abschnittFinden(const QList<Zeile>& zeilen, const QString& abschnitt, qsizetype& ende)
{
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].art != Art::Abschnitt || !gleicherName(zeilen[i].name, abschnitt)) continue;
        ende = i + 1;
        while (ende < zeilen.size() && zeilen[ende].art != Art::Abschnitt) ++ende;
        return i;
    }
    ende = -1;
    return -1;
}

bool enthaeltZeilenumbruch(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// What tells one state of a file from another without reading it.
struct Stand {
    bool vorhanden = false;
    qint64 groesse = 0;
    qint64 geaendert = 0;   // nanoseconds
    qint64 status = 0;      // nanoseconds of the last change of the inode
    quint64 knoten = 0;     // the rename of an atomic save gives a new one
    bool operator==(const Stand&) const = default;
};

Stand standVon(const QString& datei)
{
    Stand st;
#ifdef Q_OS_UNIX
    struct stat s {};
    if (::stat(QFile::encodeName(datei).constData(), &s) != 0 || !S_ISREG(s.st_mode)) return st;
    st.vorhanden = true;
    st.groesse = s.st_size;
    st.geaendert = qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
    st.status = qint64(s.st_ctim.tv_sec) * 1000000000 + s.st_ctim.tv_nsec;
    st.knoten = quint64(s.st_ino);
#else
    const QFileInfo fi(datei);
    if (!fi.isFile()) return st;
    st.vorhanden = true;
    st.groesse = fi.size();
    st.geaendert = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    st.status = fi.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return st;
}

using Zeilen = std::shared_ptr<const QList<Zeile>>;

// A file whose times lie this far before the moment it was read cannot change again without
// getting new ones (coarse clocks of network shares and FAT included), so its state alone says
// whether it changed.
constexpr qint64 kRuhezeitNs = qint64(2) * 1000000000;

struct Gelesen {
    Stand stand;
    Zeilen zeilen;
    bool ruhig = false;   // the state alone tells a change
};

QMutex g_sperre;
QHash<QString, Gelesen> g_gelesen;   // by absolute path

QString schluesselVon(const QString& datei) { return QFileInfo(datei).absoluteFilePath(); }

qint64 jetztNs() { return QDateTime::currentMSecsSinceEpoch() * 1000000; }

void merken(const QString& datei, const Stand& stand, Zeilen zeilen, qint64 gelesenUm)
{
    // One settings file is read over and over; others are kept only until the next file.
    const QString k = schluesselVon(datei);
    if (!g_gelesen.contains(k) && g_gelesen.size() >= 8) g_gelesen.clear();
    const bool ruhig = gelesenUm - std::max(stand.geaendert, stand.status) >= kRuhezeitNs;
    g_gelesen.insert(k, Gelesen{stand, std::move(zeilen), ruhig});
}

// The parsed lines of the file as it is on disk now; nullptr when it cannot be read. A file
// whose state has not changed since a quiet read is not read again.
// With `ohneVerweis` (a read for a write) a link under the name is not read through: what it
// points at would be written into the new file, where anyone who may read the folder reads it.
Zeilen zeilenVon(const QString& datei, Stand* standAus = nullptr, bool ohneVerweis = false)
{
    const qint64 um = jetztNs();
    const Stand stand = standVon(datei);
    if (standAus) *standAus = stand;
    if (!stand.vorhanden) return nullptr;
    QMutexLocker l(&g_sperre);
    Zeilen bekannt;
    if (auto it = g_gelesen.constFind(schluesselVon(datei)); it != g_gelesen.constEnd()) {
        if (it->ruhig && it->stand == stand) return it->zeilen;
        bekannt = it->zeilen;
    }
    l.unlock();
#ifdef Q_OS_UNIX
    // Nor is a pipe laid under the name meanwhile waited on, nor a file the database engine holds
    // read beside it (its close would drop the engine's locks on it), nor a file read that no
    // settings file ever grows to: it would fill the memory.
    const std::optional<QByteArray> gelesen = datei::ohneWartenLesen(datei, datei::kTextdateiGrenze, ohneVerweis);
    if (!gelesen) return nullptr;
    const QByteArray& daten = *gelesen;
#else
    Q_UNUSED(ohneVerweis);
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    // One byte past the bound tells a file that grew meanwhile.
    const QByteArray daten = f.read(datei::kTextdateiGrenze + 1);
    f.close();
#endif
    if (daten.size() > datei::kTextdateiGrenze) return nullptr;
    const Zeilen zeilen = bekannt && gleicheBytes(*bekannt, daten) ? bekannt
                                                                  : std::make_shared<const QList<Zeile>>(zeilenLesen(daten));
    // Changed while being read: used this once, read again next time.
    if (standVon(datei) == stand) {
        l.relock();
        merken(datei, stand, zeilen, um);
    }
    return zeilen;
}

// A value in a pair of quotes stands for what is between them.
QString ohneAnfuehrung(const QString& wert)
{
    if (wert.size() >= 2 && (wert.front() == QLatin1Char('"') || wert.front() == QLatin1Char('\''))
        && wert.back() == wert.front())
        return wert.mid(1, wert.size() - 2);
    return wert;
}

bool gueltig(const QString& a, const QString& s, const QString& wert)
{
    if (a.isEmpty() || s.isEmpty()) return false;
    if (enthaeltZeilenumbruch(a) || a.contains(QLatin1Char(']'))) return false;
    if (enthaeltZeilenumbruch(s) || s.contains(QLatin1Char('=')) || s.startsWith(QLatin1Char('['))
        || s.startsWith(QLatin1Char(';')))
        return false;
    return !enthaeltZeilenumbruch(wert);
}

void setzen(QList<Zeile>& zeilen, const QString& a, const QString& s, const QString& wert, const QByteArray& eol)
{
    auto neueZeile = [&](const QString& text) {
        // parsed, so that a later key of the same save finds it
        return zerlegen(text.toUtf8() + eol, false);
    };
    // A line that gets a successor must end in a line break.
    auto abschliessen = [&](qsizetype i) {
        if (i >= 0 && i < zeilen.size() && !zeilen[i].roh.endsWith('\n')) zeilen[i].roh += eol;
    };

    qsizetype ende = -1;
    qsizetype kopf = abschnittFinden(zeilen, a, ende);
    if (kopf < 0) {
        abschliessen(zeilen.size() - 1);
        zeilen.append(neueZeile(QLatin1Char('[') + a + QLatin1Char(']')));
        zeilen.append(neueZeile(s + QLatin1Char('=') + wert));
    } else {
        qsizetype treffer = -1, letzte = kopf;
        for (qsizetype i = kopf + 1; i < ende; ++i) {
            if (zeilen[i].art == Art::Schluessel && gleicherName(zeilen[i].name, s)) {
                treffer = i;
                break;
            }
            if (!QString::fromUtf8(zeilen[i].roh).trimmed().isEmpty()) letzte = i;
        }
        if (treffer >= 0) {
            Zeile& z = zeilen[treffer];
            QByteArray zeilenende;
            if (z.roh.endsWith("\r\n")) zeilenende = "\r\n";
            else if (z.roh.endsWith('\n')) zeilenende = "\n";
            z = zerlegen(z.roh.left(z.gleich + 1) + wert.toUtf8() + zeilenende, treffer == 0);
        } else {
            abschliessen(letzte);
            zeilen.insert(letzte + 1, neueZeile(s + QLatin1Char('=') + wert));
        }
    }
}

} // namespace

QString lesen(const QString& datei, const QString& abschnitt, const QString& schluessel, const QString& vorgabe)
{
    QString ergebnis = vorgabe;
    if (const Zeilen z = zeilenVon(datei)) {
        const QList<Zeile>& zeilen = *z;
        qsizetype ende = -1;
        const QString a = abschnitt.trimmed(), s = schluessel.trimmed();
        qsizetype kopf = abschnittFinden(zeilen, a, ende);
        if (kopf >= 0) {
            for (qsizetype i = kopf + 1; i < ende; ++i) {
                if (zeilen[i].art == Art::Schluessel && gleicherName(zeilen[i].name, s)) {
                    ergebnis = ohneAnfuehrung(zeilen[i].wert());
                    break;
                }
            }
        }
    }
    return ergebnis.left(kMaxWertLaenge);
}

bool schreiben(const QString& datei, const QString& abschnitt, const QString& schluessel, const QString& wert)
{
    return schreiben(datei, QList<Eintrag>{Eintrag{abschnitt, schluessel, wert}});
}

bool schreiben(const QString& datei, const QList<Eintrag>& eintraege)
{
    if (datei.isEmpty()) return false;
    for (const Eintrag& e : eintraege)
        if (!gueltig(e.abschnitt.trimmed(), e.schluessel.trimmed(), e.wert)) return false;

    // The settings file lies in the program folder, which the office may share: a link laid under
    // its name by someone else is neither read nor written through, and the write refused.
    if (QFileInfo(datei).isSymLink()) return false;
    Stand stand;
    const Zeilen alt = zeilenVon(datei, &stand, true);
    if (!alt && (stand.vorhanden || QFileInfo::exists(datei))) return false;
    QList<Zeile> zeilen = alt ? *alt : QList<Zeile>();
    bool crlf = false, lf = false;
    for (const Zeile& z : zeilen) {
        if (z.roh.endsWith("\r\n")) crlf = true;
        else if (z.roh.endsWith('\n')) lf = true;
        if (crlf) break;
    }
    const QByteArray eol = crlf ? QByteArray("\r\n") : lf ? QByteArray("\n") : QByteArray("\r\n");
    for (const Eintrag& e : eintraege) setzen(zeilen, e.abschnitt.trimmed(), e.schluessel.trimmed(), e.wert, eol);

    QByteArray neu;
    for (const Zeile& z : zeilen) neu += z.roh;
    // Written anew beside it and put in its place in one step, replacing a link laid there
    // meanwhile instead of following it; the file keeps its rights.
    datei::ErsatzDatei f(datei);
    if (!f.offen() || !f.schreiben(neu.constData(), neu.size()) || !f.uebernehmen()) return false;
    const qint64 um = jetztNs();
    const Stand danach = standVon(datei);
    QMutexLocker l(&g_sperre);
    merken(datei, danach, std::make_shared<const QList<Zeile>>(zeilenLesen(neu)), um);
    return true;
}

} // namespace ini
