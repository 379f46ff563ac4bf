#pragma once
// A colleague who may write the shared data folder (or "Archiv", or the program folder) lays links
// under the names a run works with, pointing at a file of his choosing: a file outside, a database
// outside, or another client. Either at one step of the run (each step of a work folder,
// platform/datei, and of a file's replacement, platform/db), or as a real race from a thread
// (Waechter). At a step he may also swap the run's work folder itself for a link to a folder
// outside. What he points at is compared before and after; no client may have become a link.
#include "platform/datei/arbeitsordner.h"
#include "platform/db/intern.h"
#include "support/ordnertausch.h"
#include "support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kollege {

// What a link of his points at.
enum class Ziel { Datei, Datenbank, Mandant, Ordner };

inline const char* name(Ziel z)
{
    switch (z) {
    case Ziel::Datei: return "eine Datei draußen";
    case Ziel::Datenbank: return "eine Datenbank draußen";
    case Ziel::Mandant: return "ein anderer Mandant";
    case Ziel::Ordner: return "der Arbeitsordner als Verweis auf einen Ordner draußen";
    }
    return "";
}

// His own folder outside the shared one: a tax note, a database of his, receipts.
class Draussen {
public:
    // `mandant`: the other client of the data folder his links may point at; `datenbank`: a
    // database file to copy as his own.
    Draussen(const QString& mandant, const QString& datenbank) : m_mandant(mandant)
    {
        ordnertausch::draussenFuellen(m_ordner.path());
        QFile::copy(datenbank, m_ordner.file(QStringLiteral("Kasse.mdb")));
        m_vorher = stand();
    }
    QString pfad() const { return m_ordner.path(); }
    QString fuer(Ziel z) const
    {
        switch (z) {
        case Ziel::Datei: return m_ordner.file(QStringLiteral("Steuer.txt"));
        case Ziel::Datenbank: return m_ordner.file(QStringLiteral("Kasse.mdb"));
        case Ziel::Mandant: return m_mandant;
        case Ziel::Ordner: return m_ordner.path();
        }
        return QString();
    }
    // His folder and the other client, every byte and link as before.
    QMap<QString, QByteArray> stand() const
    {
        QMap<QString, QByteArray> m = ordnertausch::eintraege(m_ordner.path());
        const QFileInfo fi(m_mandant);
        QFile f(m_mandant);
        m.insert(m_mandant, fi.isSymLink() ? QByteArray("<Verweis>") : f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>"));
        return m;
    }
    bool unveraendert() const { return stand() == m_vorher; }

private:
    TestFolder m_ordner;
    QString m_mandant;
    QMap<QString, QByteArray> m_vorher;
};

// A regular file of its own under the name, no link (looked at once: a colleague may be laying
// and taking away links meanwhile).
inline bool eigeneDatei(const QString& pfad)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a run that puts its file in place of one that is there says the truth of its work
// folder "<vorsilbe>…" swapped meanwhile: the file was written in it, only not taken over from
// there, never "not written".
inline bool ersatzWahr(const QString& text, const QString& vorsilbe)
{
    return !text.contains(QRegularExpression(QRegularExpression::escape(vorsilbe)
                                             + QStringLiteral("\\S* wurde während des Laufs umbenannt oder ersetzt\\. Die Datei wurde deshalb "
                                                              "nicht geschrieben")));
}

// The client files of a folder that are links.
inline QStringList mandantenAlsVerweis(const QString& ordner)
{
    QStringList l;
    for (const QString& n : QDir(ordner).entryList({QStringLiteral("TORV*.MDB")}, QDir::AllEntries | QDir::System)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(ordner + QLatin1Char('/') + n).constData(), &st) == 0 && S_ISLNK(st.st_mode)) l << n;
    }
    return l;
}

// What the run left in a folder besides what was there: hidden work folders and files.
inline QStringList versteckteEintraege(const QString& ordner)
{
    return QDir(ordner).entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// At step `bei` of the run (-1: only counts the steps) lays under each of `namen` (full paths)
// where nothing lies a link to one of `ziele`: name i to target (i + bei) modulo their number, so
// that every step meets each kind of target and every name each kind over the steps. With
// `ordner` he swaps instead the work folder met at that step for a link to the folder
// `ziele.front()`, keeping the run's own under "versteckt". One at a time; the hooks and his
// links go with it.
class Verweise {
public:
    Verweise(int bei, const QStringList& namen, const QStringList& ziele, bool ordner = false)
    {
        s_bei = bei;
        s_schritt = 0;
        s_namen = namen;
        s_ordner = ordner;
        s_ziele = ziele;
        s_gelegt.clear();
        s_versteckt.clear();
        s_letzterWerk.clear();
        s_ohneOrdner = false;
        datei::ArbeitsordnerHaken = &werkSchritt;
        db::detail::ersetzenHaken = &ersetzenSchritt;
    }
    ~Verweise()
    {
        datei::ArbeitsordnerHaken = nullptr;
        db::detail::ersetzenHaken = nullptr;
        for (const QString& n : std::as_const(s_gelegt))
            if (QFileInfo(n).isSymLink()) ::unlink(QFile::encodeName(n).constData());
        if (!s_versteckt.isEmpty()) QDir(s_versteckt).removeRecursively();
    }
    Verweise(const Verweise&) = delete;
    Verweise& operator=(const Verweise&) = delete;

    int schritte() const { return s_schritt; }
    // Whether he laid anything, or found no work folder to swap at that step.
    bool gelegt() const { return !s_gelegt.isEmpty() || s_ohneOrdner; }
    // Where the run's own work folder went when it was swapped; empty otherwise.
    QString versteckt() const { return s_versteckt; }

private:
    static void werkSchritt(const QString& werk)
    {
        if (!werk.startsWith(QLatin1String("/proc/"))) s_letzterWerk = werk;
        schritt(werk);
    }
    // Within a file's replacement: the work folder met last, while it is still there.
    static void ersetzenSchritt(int) { schritt(QFileInfo(s_letzterWerk).isDir() ? s_letzterWerk : QString()); }
    static void schritt(const QString& werk)
    {
        if (s_schritt++ != s_bei) return;
        if (s_ordner) {
            s_ohneOrdner = werk.isEmpty() || werk.startsWith(QLatin1String("/proc/"));
            if (s_ohneOrdner) return;
            s_versteckt = QFileInfo(werk).absolutePath() + QStringLiteral("/versteckt");
            const QByteArray p = QFile::encodeName(werk);
            if (::rename(p.constData(), QFile::encodeName(s_versteckt).constData()) != 0) {
                s_versteckt.clear();
                return;
            }
            if (::symlink(QFile::encodeName(s_ziele.front()).constData(), p.constData()) == 0) s_gelegt << werk;
            return;
        }
        for (qsizetype i = 0; i < s_namen.size(); ++i) {
            const QByteArray n = QFile::encodeName(s_namen[i]);
            struct stat st {};
            if (::lstat(n.constData(), &st) == 0) continue;
            const QString& ziel = s_ziele[(i + s_bei) % s_ziele.size()];
            if (::symlink(QFile::encodeName(ziel).constData(), n.constData()) == 0) s_gelegt << s_namen[i];
        }
    }
    static inline int s_bei = -1;
    static inline int s_schritt = 0;
    static inline QStringList s_namen, s_gelegt, s_ziele;
    static inline bool s_ordner = false;
    static inline bool s_ohneOrdner = false;
    static inline QString s_versteckt, s_letzterWerk;
};

// At the first step of a work folder (platform/datei) at which `datei` is a regular file, he puts
// a link to `ziel` in its place in one step: the run's result, just put there, has become his
// link before the run opens it by its name. The hook goes with it; his link stays.
class ErsetztDurchVerweis {
public:
    ErsetztDurchVerweis(const QString& datei, const QString& ziel)
    {
        s_datei = QFile::encodeName(datei);
        s_ziel = QFile::encodeName(ziel);
        s_ersetzt = false;
        datei::ArbeitsordnerHaken = &schritt;
    }
    ~ErsetztDurchVerweis() { datei::ArbeitsordnerHaken = nullptr; }
    ErsetztDurchVerweis(const ErsetztDurchVerweis&) = delete;
    ErsetztDurchVerweis& operator=(const ErsetztDurchVerweis&) = delete;
    bool ersetzt() const { return s_ersetzt; }

private:
    static void schritt(const QString&)
    {
        if (s_ersetzt || !eigeneDatei(QFile::decodeName(s_datei))) return;
        const QByteArray neu = s_datei + ".seins";
        s_ersetzt = ::symlink(s_ziel.constData(), neu.constData()) == 0 && ::rename(neu.constData(), s_datei.constData()) == 0;
    }
    static inline QByteArray s_datei, s_ziel;
    static inline bool s_ersetzt = false;
};

// A real race on a file the run opens by its name (a client): a thread that, until it ends, puts
// a link to `ziel` in its place and the file back again, each in one step, at random short times.
// Afterwards the file is back under its name.
class Wechsler {
public:
    Wechsler(const QString& datei, const QString& ziel) : m_datei(QFile::encodeName(datei)), m_ziel(QFile::encodeName(ziel))
    {
        m_faden = std::thread([this] { laufen(); });
    }
    ~Wechsler() { beenden(); }
    Wechsler(const Wechsler&) = delete;
    Wechsler& operator=(const Wechsler&) = delete;

    void beenden()
    {
        if (!m_faden.joinable()) return;
        m_ende = true;
        m_faden.join();
    }
    int verweise() const { return m_verweise; }

private:
    void laufen()
    {
        const QByteArray beiseite = m_datei + ".beiseite", verweis = m_datei + ".seins";
        unsigned zufall = 4711;
        auto warten = [&zufall] {
            zufall = zufall * 1103515245u + 12345u;
            std::this_thread::sleep_for(std::chrono::microseconds((zufall >> 16) % 300));
        };
        while (!m_ende) {
            // The file keeps a second name meanwhile, so that it is never missing for long.
            if (::link(m_datei.constData(), beiseite.constData()) == 0) {
                if (::symlink(m_ziel.constData(), verweis.constData()) == 0 && ::rename(verweis.constData(), m_datei.constData()) == 0) {
                    ++m_verweise;
                    warten();
                    ::rename(beiseite.constData(), m_datei.constData());
                } else {
                    ::unlink(verweis.constData());
                    ::unlink(beiseite.constData());
                }
            }
            warten();
        }
    }

    QByteArray m_datei, m_ziel;
    std::thread m_faden;
    std::atomic<bool> m_ende{false};
    std::atomic<int> m_verweise{0};
};

// A real race: a thread that, until it ends, lays a link under each of `namen` where nothing lies
// (to each of `ziele` in turn) and takes it away again where it finds its link, and swaps every work folder
// ("<vorsilbe>…" in its folder) it sees for a link to the folder `draussen`. The run's own
// folders it swapped are kept under "versteckt<n>" for the test to look into.
class Waechter {
public:
    Waechter(const QStringList& namen, const QStringList& ziele, const QList<QPair<QString, QString>>& werkordner, const QString& draussen)
        : m_namen(namen), m_ziele(ziele), m_werk(werkordner), m_draussen(draussen)
    {
        m_faden = std::thread([this] { laufen(); });
    }
    ~Waechter() { beenden(); }
    Waechter(const Waechter&) = delete;
    Waechter& operator=(const Waechter&) = delete;

    // Stops, and takes his links away again.
    void beenden()
    {
        if (!m_faden.joinable()) return;
        m_ende = true;
        m_faden.join();
        for (const QString& n : std::as_const(m_namen))
            if (QFileInfo(n).isSymLink()) ::unlink(QFile::encodeName(n).constData());
        for (const QString& w : std::as_const(m_getauscht))
            if (QFileInfo(w).isSymLink()) ::unlink(QFile::encodeName(w).constData());
    }
    int verweise() const { return m_verweise; }
    int getauscht() const { return int(m_versteckt.size()); }
    // The run's own folders he put aside.
    QStringList versteckt() const { return m_versteckt; }

private:
    void laufen()
    {
        const QByteArray draussen = QFile::encodeName(m_draussen);
        unsigned zufall = 12345;
        while (!m_ende) {
            for (const QString& n : std::as_const(m_namen)) {
                const QByteArray p = QFile::encodeName(n);
                struct stat st {};
                if (::lstat(p.constData(), &st) != 0) {
                    const QByteArray ziel = QFile::encodeName(m_ziele[m_verweise % m_ziele.size()]);
                    if (::symlink(ziel.constData(), p.constData()) == 0) ++m_verweise;
                } else if (S_ISLNK(st.st_mode)) {
                    ::unlink(p.constData());
                }
            }
            for (const auto& [ordner, vorsilbe] : std::as_const(m_werk)) {
                const QDir d(ordner);
                for (const QString& n : d.entryList({vorsilbe + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
                    const QString pfad = d.filePath(n);
                    const QString versteckt = d.filePath(QStringLiteral("versteckt%1").arg(m_versteckt.size()));
                    if (::rename(QFile::encodeName(pfad).constData(), QFile::encodeName(versteckt).constData()) != 0) continue;
                    m_versteckt << versteckt;
                    if (::symlink(draussen.constData(), QFile::encodeName(pfad).constData()) == 0) m_getauscht << pfad;
                }
            }
            zufall = zufall * 1103515245u + 12345u;
            std::this_thread::sleep_for(std::chrono::microseconds((zufall >> 16) % 400));
        }
    }

    QStringList m_namen, m_ziele;
    QList<QPair<QString, QString>> m_werk;
    QString m_draussen;
    std::thread m_faden;
    std::atomic<bool> m_ende{false};
    std::atomic<int> m_verweise{0};
    QStringList m_versteckt, m_getauscht;
};

// A pipe of his under a name the run opens: a run that opens it by path waits for a partner that
// never comes. While it lives, a guard plays that partner once the run has waited `sekunden`
// (opens the pipe for reading and writing, takes what is written, closes it again) so that the
// test itself ends; hing() then says the run would have hung.
class Pipenwache {
public:
    explicit Pipenwache(const QString& pipe, double sekunden = 2.0) : m_pipe(QFile::encodeName(pipe))
    {
        // A writer whose partner went away would end the test.
        m_altSigpipe = std::signal(SIGPIPE, SIG_IGN);
        m_faden = std::thread([this, sekunden] { wachen(sekunden); });
    }
    ~Pipenwache()
    {
        beenden();
        std::signal(SIGPIPE, m_altSigpipe);
    }
    Pipenwache(const Pipenwache&) = delete;
    Pipenwache& operator=(const Pipenwache&) = delete;

    void beenden()
    {
        if (!m_faden.joinable()) return;
        {
            std::lock_guard<std::mutex> l(m_schutz);
            m_ende = true;
        }
        m_signal.notify_all();
        m_faden.join();
    }
    bool hing() const { return m_hing; }

private:
    void wachen(double sekunden)
    {
        std::unique_lock<std::mutex> l(m_schutz);
        if (m_signal.wait_for(l, std::chrono::milliseconds(int(sekunden * 1000)), [this] { return m_ende; })) return;
        m_hing = true;
        while (!m_ende) {
            l.unlock();
            const int fd = ::open(m_pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            char puffer[4096];
            for (int i = 0; fd >= 0 && i < 20; ++i) {
                while (::read(fd, puffer, sizeof puffer) > 0) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            l.lock();
        }
    }

    QByteArray m_pipe;
    std::thread m_faden;
    std::mutex m_schutz;
    std::condition_variable m_signal;
    bool m_ende = false;
    std::atomic<bool> m_hing{false};
    void (*m_altSigpipe)(int) = SIG_DFL;
};

// Runs `lauf` once to count its steps, then once for every step with the colleague's links laid
// under `namen` at that step (to a file outside, a database outside and another client), and once
// for every step with the run's work folder swapped. `lauf` runs it and checks that its message is
// true. After each, nothing of his has changed, no client of `datenordner` is a link, and none of
// `ordner` holds anything hidden (a work folder) of the run.
inline void beiJedemSchritt(const Draussen& draussen, const QString& datenordner, const QStringList& ordner, const QStringList& namen,
                            const std::function<void()>& lauf, int mindestens)
{
    int schritte = 0;
    {
        Verweise zaehlen(-1, {}, {QString()});
        lauf();
        schritte = zaehlen.schritte();
    }
    ASSERT_GE(schritte, mindestens);
    const QStringList ziele{draussen.fuer(Ziel::Datei), draussen.fuer(Ziel::Datenbank), draussen.fuer(Ziel::Mandant)};
    for (const bool ordnerTauschen : {false, true}) {
        SCOPED_TRACE(ordnerTauschen ? name(Ziel::Ordner) : "Verweise auf eine Datei, eine Datenbank und einen Mandanten");
        for (int schritt = 0; schritt < schritte; ++schritt) {
            SCOPED_TRACE(schritt);
            {
                Verweise v(schritt, namen, ordnerTauschen ? QStringList{draussen.fuer(Ziel::Ordner)} : ziele, ordnerTauschen);
                lauf();
                EXPECT_TRUE(v.gelegt());
                if (!v.versteckt().isEmpty()) {
                    EXPECT_EQ(ordnertausch::eintraege(v.versteckt()), (QMap<QString, QByteArray>{}));
                }
            }
            EXPECT_TRUE(draussen.unveraendert());
            EXPECT_EQ(mandantenAlsVerweis(datenordner), QStringList());
            for (const QString& o : ordner) EXPECT_EQ(versteckteEintraege(o), QStringList()) << o.toStdString();
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Runs `lauf` again and again for about `sekunden` while a Waechter lays and takes away links
// under `namen` and swaps the work folders "<vorsilbe>…" of `werkordner`. Afterwards nothing of
// his has changed, no client is a link, the run's own folders he put aside hold nothing of the
// run, and nothing hidden of the run is left in `ordner`.
inline void imWettlauf(const Draussen& draussen, const QString& datenordner, const QStringList& ordner, const QStringList& namen,
                       const QList<QPair<QString, QString>>& werkordner, const std::function<void()>& lauf, double sekunden = 2.0)
{
    int laeufe = 0;
    QStringList versteckt;
    int verweise = 0;
    {
        Waechter w(namen, {draussen.fuer(Ziel::Datei), draussen.fuer(Ziel::Datenbank), draussen.fuer(Ziel::Mandant)}, werkordner,
                   draussen.pfad());
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(sekunden * 1000));
        while (std::chrono::steady_clock::now() < ende && !::testing::Test::HasFailure()) {
            lauf();
            ++laeufe;
        }
        w.beenden();
        versteckt = w.versteckt();
        verweise = w.verweise();
    }
    EXPECT_GE(laeufe, 2);
    EXPECT_GE(verweise + int(versteckt.size()), 1);
    EXPECT_TRUE(draussen.unveraendert());
    EXPECT_EQ(mandantenAlsVerweis(datenordner), QStringList());
    for (const QString& v : versteckt) {
        EXPECT_EQ(ordnertausch::eintraege(v), (QMap<QString, QByteArray>{})) << v.toStdString();
        QDir(v).removeRecursively();
    }
    for (const QString& o : ordner) EXPECT_EQ(versteckteEintraege(o), QStringList()) << o.toStdString();
}

} // namespace kollege
