// A file the engine holds open is never opened and closed beside it. SQLite's locks are POSIX
// record locks, which belong to the process and the file: closing any other descriptor of the file
// drops them all, and another workstation then takes the client for one nobody uses.
#include "dbtest.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/datei/gehalten.h"
#include "support/sperren.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace db;

namespace {

struct Fremdformat {
    int gefragt = 0;
    Fremdformat()
    {
        setFremdformatLeser([this](const QString&) {
            ++gefragt;
            return QString();
        });
    }
    ~Fremdformat() { setFremdformatLeser({}); }
};

} // namespace

TEST(GehalteneDatei, WirdNebenDerEngineWederGeoeffnetNochGeschlossen)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    Database d = workspace().OpenDatabase(datei);
    // Read once with the log: from then on the engine keeps its shared lock on the file.
    d.OpenRecordset(QStringLiteral("SELECT count(*) FROM Konten"), dbOpenSnapshot).Close();
    const qint64 pid = ::getpid();
    ASSERT_GT(posixSperren(pid, datei), 0);
    ASSERT_GT(posixSperren(pid, datei + QStringLiteral("-shm")), 0);
    // A second name of the client file, as a colleague may lay one in the data folder.
    const QString zweiterName = ordner.file(QStringLiteral("TORV001_20240301.BAK"));
    ASSERT_EQ(::link(QFile::encodeName(datei).constData(), QFile::encodeName(zweiterName).constData()), 0);

    for (const QString& n : {datei, datei + QStringLiteral("-wal"), datei + QStringLiteral("-shm"), zweiterName}) {
        errno = 0;
        EXPECT_EQ(datei::ohneWartenOeffnen(n), -1) << n.toStdString();
        EXPECT_EQ(errno, EBUSY) << n.toStdString();
        EXPECT_FALSE(datei::ohneWartenLesen(n).has_value()) << n.toStdString();
    }
    {
        // Its format is known without a look at its first bytes, also where the foreign-format
        // reader would be asked; a read-only open beside (the list of clients) goes through the engine.
        Fremdformat f;
        EXPECT_TRUE(eigenesFormat(datei));
        Database lesend = workspace().EigeneDateiOeffnen(datei, false, true);
        lesend.Close();
        EXPECT_EQ(f.gefragt, 0);
    }
    EXPECT_GT(posixSperren(pid, datei), 0);
    EXPECT_GT(posixSperren(pid, datei + QStringLiteral("-shm")), 0);

    // A descriptor of it opened all the same is kept, with the engine's locks, until the engine
    // lets go of the file; then it goes too.
    const int fd = ::open(QFile::encodeName(zweiterName).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    datei::schliessen(fd);
    EXPECT_EQ(datei::zurueckgehalten(), 1);
    EXPECT_GT(posixSperren(pid, datei), 0);
    d.Close();
    EXPECT_EQ(datei::zurueckgehalten(), 0);

    // Let go, the file reads as any other.
    const int frei = datei::ohneWartenOeffnen(datei);
    EXPECT_GE(frei, 0);
    datei::schliessen(frei);
    EXPECT_EQ(datei::zurueckgehalten(), 0);
}
