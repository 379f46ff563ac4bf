// The program itself as a process, started on a program folder of its own (it takes the folder
// of its executable): the first start happens once even when that run ends abnormally, and
// SIGTERM (logout, shutdown) is the normal close that writes settings and layout.
#include "mandant_umgebung.h"
#include "platform/ini/profil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sqlite3.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include "support/pfade.h"

namespace {

// Whether the process has its own handler for SIGTERM yet (Linux: "SigCgt" of its status).
bool faengtSigtermAb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("SigCgt:")) return (zeile.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

class Programmlauf : public ::testing::Test {
protected:
    void SetUp() override
    {
        u.beispielAnlegen();
        QDir(u.programmOrdner.path()).mkdir(QStringLiteral("Grafik"));
        u.programmOrdner.write(QStringLiteral("Grafik/Fehler.ico"), "ico");
        programm = u.programmPfad() + QStringLiteral("torvala");
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/torvala"), programm));
        QFile(programm).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString ini(const QString& abschnitt, const QString& schluessel) const
    {
        return ::ini::lesen(u.programmPfad() + QStringLiteral("TORVALA.INI"), abschnitt, schluessel, QString());
    }
    // Starts the program and waits until the first start has written its state.
    void starten(QProcess& p, int beendenNach = -1)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (beendenNach >= 0) env.insert(QStringLiteral("TORVALA_QUIT_AFTER_START"), QString::number(beendenNach));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(programm, {});
        ASSERT_TRUE(p.waitForStarted(20000));
    }
    bool warten(const std::function<bool()>& bedingung, int ms = 60000)
    {
        QElapsedTimer uhr;
        uhr.start();
        while (!bedingung()) {
            if (uhr.elapsed() > ms) return false;
            QTest::qWait(50);
        }
        return true;
    }
    MandantUmgebung u;
    QString programm;
};

} // namespace

TEST_F(Programmlauf, ErsterStartNurEinmalAuchNachAbbruchUndSigtermSchliesstNormal)
{
    // The first run is killed as soon as it has copied the sample.
    {
        QProcess p;
        starten(p);
        ASSERT_TRUE(warten([&] { return QFileInfo::exists(u.programmPfad() + QStringLiteral("TORV000.MDB")); }));
        ASSERT_TRUE(warten([&] { return !ini(QStringLiteral("FensterStatus"), QStringLiteral("State")).isEmpty(); }));
        p.kill();
        p.waitForFinished(20000);
    }
    // The next one is no first start: it opens that client and copies nothing; SIGTERM ends it
    // the normal way.
    QProcess p;
    starten(p);
    ASSERT_TRUE(warten([&] { return faengtSigtermAb(p.processId()); }));
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(u.programmPfad() + QStringLiteral("TORV001.MDB")));
    EXPECT_EQ(ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant")), QStringLiteral("0"));
    EXPECT_FALSE(ini(QStringLiteral("FensterStatus"), QStringLiteral("Width")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(u.programmPfad() + QStringLiteral("TorvalaMenu.cb2")));
}

// A colleague's pipe beside the client the start opens (its journal's name) holds nothing: the
// start refuses that client with its message. And SIGTERM while the start is still under way
// (waiting on that message) ends the program, as it would without the program's own handler,
// instead of going unheard until the start is over.
TEST_F(Programmlauf, EinePipeNebenDemMandantenHaeltDenStartNichtAufUndSigtermBeendetIhn)
{
    // The first start, ended the normal way: a run killed while it writes would leave the
    // client's own journal under the name the colleague takes.
    {
        QProcess p;
        starten(p, 0);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_TRUE(QFileInfo::exists(u.programmPfad() + QStringLiteral("TORV000.MDB")));
    }
    const QString pipe = u.programmPfad() + QStringLiteral("TORV000.MDB-journal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    QProcess p;
    starten(p);
    ASSERT_TRUE(warten([&] { return faengtSigtermAb(p.processId()); }));
    QTest::qWait(1500);
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_TRUE(p.waitForFinished(10000));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ::unlink(QFile::encodeName(pipe).constData());
}

// Another workstation in the middle of a write that does not end (it holds the client file, marked
// as the writer in the lock file): the start waits for it as a writer waits, and SIGTERM meanwhile
// ends the start at once, not only when the system's patience with the program runs out.
TEST_F(Programmlauf, SigtermBeendetDenStartDerAufEinenSchreibendenArbeitsplatzWartet)
{
    {
        QProcess p;
        starten(p, 0);
        ASSERT_TRUE(p.waitForFinished(60000));
    }
    const QString mdb = u.programmPfad() + QStringLiteral("TORV000.MDB");
    sqlite3* con = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(mdb).constData(), &con, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(con, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE gehalten(x);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const int ldb = ::open(QFile::encodeName(u.programmPfad() + QStringLiteral("TORV000.LDB")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(ldb, 0);
    // The writer's byte of the first place.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x2000;
    fl.l_len = 1;
    ASSERT_EQ(::fcntl(ldb, F_OFD_SETLK, &fl), 0);
    QProcess p;
    starten(p);
    // The start has the client's lock file open, right before it meets the lock.
    ASSERT_TRUE(warten([&] {
        struct flock offen {};
        offen.l_type = F_WRLCK;
        offen.l_whence = SEEK_SET;
        offen.l_len = 1;
        return faengtSigtermAb(p.processId()) && ::fcntl(ldb, F_OFD_GETLK, &offen) == 0 && offen.l_type != F_UNLCK;
    }));
    ::kill(pid_t(p.processId()), SIGTERM);
    const bool beendet = p.waitForFinished(10000);
    if (!beendet) {
        p.kill();
        p.waitForFinished(20000);
    }
    EXPECT_TRUE(beendet);
    ::close(ldb);
    sqlite3_exec(con, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(con);
}

// Qt reads its own settings file "qt.conf" (or "qt6.conf") beside the program, which lies in the
// program folder the office shares. A pipe a colleague laid under those names holds no start: the
// program starts, opens its client and ends as asked.
TEST_F(Programmlauf, EinePipeAlsQtEinstellungsdateiHaeltDenStartNichtAuf)
{
    for (const char* name : {"qt.conf", "qt6.conf"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(u.programmPfad() + QString::fromLatin1(name)).constData(), 0666), 0);
    QProcess p;
    starten(p, 0);
    const bool fertig = p.waitForFinished(60000);
    if (!fertig) {
        p.kill();
        p.waitForFinished(10000);
    }
    EXPECT_TRUE(fertig);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QFileInfo::exists(u.programmPfad() + QStringLiteral("TORV000.MDB")));
}

// Qt looks for its plug-ins also in the folder of the program, which the office shares, and reads
// each library it finds there in its plug-in folders while the program starts. A link to a pipe a
// colleague laid there under a library's name holds no start: the program starts, opens its
// client and ends as asked.
TEST_F(Programmlauf, EinePipeInDenPluginordnernHaeltDenStartNichtAuf)
{
    QDir ordner(u.programmPfad());
    ASSERT_EQ(::mkfifo(QFile::encodeName(u.programmPfad() + QStringLiteral("rohr")).constData(), 0666), 0);
    for (const char* art : {"platforms", "imageformats", "iconengines", "styles", "platformthemes"}) {
        ASSERT_TRUE(ordner.mkdir(QString::fromLatin1(art)));
        ASSERT_EQ(::symlink("../rohr", QFile::encodeName(ordner.filePath(QString::fromLatin1(art) + QStringLiteral("/libqrohr.so"))).constData()), 0);
    }
    QProcess p;
    starten(p, 0);
    const bool fertig = p.waitForFinished(60000);
    if (!fertig) {
        p.kill();
        p.waitForFinished(10000);
    }
    EXPECT_TRUE(fertig);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QFileInfo::exists(u.programmPfad() + QStringLiteral("TORV000.MDB")));
}
