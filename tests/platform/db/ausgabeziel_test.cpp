// What the user saves under a name (an export, a preview, a report file) never takes the place of a
// database: not of the client the engine of this process has open, under any of its names, nor of
// the log, index, journal and lock file beside it, nor of another workstation's client or a
// sibling program's database in the folder. Both ways the program puts such a file in place are
// asked; a file of any other kind under the name is replaced as before, an empty one too.
#include "dbtest.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/datei/ausgabedatei.h"
#include "support/ohneleserecht.h"
#include "support/sperren.h"
#include "support/vonaussen.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace db;

namespace {

QStringList eintraege(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The file under the name as it lies: its inode and its bytes, read by another process.
struct Stand {
    ino_t inode = 0;
    std::optional<QByteArray> inhalt;
    bool operator==(const Stand&) const = default;
};

Stand standVon(const QString& pfad)
{
    struct stat st {};
    Stand s;
    if (::lstat(QFile::encodeName(pfad).constData(), &st) == 0) s.inode = st.st_ino;
    s.inhalt = vonaussen::inhalt(pfad);
    return s;
}

// Both ways the program writes an output file: beside it and moved over, or replaced whole.
const struct {
    const char* wie;
    std::function<bool(const QString&, const QByteArray&, QString&)> schreiben;
} schreiber[] = {
    {"Ausgabedatei", [](const QString& z, const QByteArray& i, QString& f) { return datei::ausgabeSchreiben(z, i, &f); }},
    {"ganzErsetzen", [](const QString& z, const QByteArray& i, QString& f) { return datei::ganzErsetzen(z, i, &f); }},
};
} // namespace

TEST(Ausgabeziel, EineDatenbankUndWasIhreEngineDanebenHaeltWirdNieErsetzt)
{
    TestFolder ordner;
    const QString offen = dbtest::beispielDatei(ordner, QStringLiteral("TORV001.MDB"));
    Database d = workspace().OpenDatabase(offen);
    // Read once: from then on the engine holds the file, its log and the log's index.
    d.OpenRecordset(QStringLiteral("SELECT count(*) FROM Konten"), dbOpenSnapshot).Close();
    ASSERT_TRUE(QFileInfo::exists(offen + QStringLiteral("-wal")));
    ASSERT_TRUE(QFileInfo::exists(ordner.file(QStringLiteral("TORV001.LDB"))));
    // A second name of the open client, as a colleague may lay one in the data folder.
    ASSERT_EQ(::link(QFile::encodeName(offen).constData(), QFile::encodeName(ordner.file(QStringLiteral("Zweitname.BAK"))).constData()), 0);
    // Another workstation's client, closed here, and the databases of the sibling programs.
    dbtest::beispielDatei(ordner, QStringLiteral("TORV002.MDB"));
    ordner.write(QStringLiteral("QXBU001.MDB"), QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\x11'));
    ordner.write(QStringLiteral("QXKA001.MDB"), QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20) + QByteArray(4076, '\x22'));
    // Files of other kinds.
    ordner.write(QStringLiteral("Alt.pdf"), "%PDF-1.4 alt");
    ordner.write(QStringLiteral("Leer.pdf"), QByteArray());
    ordner.write(QStringLiteral("Notiz.txt"), "SQLite format 3 steht hier nur als Text");
    ordner.write(QStringLiteral("Export.TXT"), "a;b\r\n");

    const struct {
        const char* name;
        const char* datenbank;   // the database the refusal names; empty: the file is written
    } faelle[] = {
        {"TORV001.MDB", "TORV001.MDB"},
        {"TORV001.MDB-wal", "TORV001.MDB"},
        {"TORV001.MDB-shm", "TORV001.MDB"},
        {"TORV001.MDB-journal", "TORV001.MDB"},
        {"TORV001.LDB", "TORV001.MDB"},
        {"Zweitname.BAK", "Zweitname.BAK"},
        {"TORV002.MDB", "TORV002.MDB"},
        {"TORV002.MDB-WAL", "TORV002.MDB"},
        {"TORV002.LDB", "TORV002.MDB"},
        {"QXBU001.MDB", "QXBU001.MDB"},
        {"QXKA001.MDB-journal", "QXKA001.MDB"},
        {"Neu.pdf", ""},
        {"Alt.pdf", ""},
        {"Leer.pdf", ""},
        {"Notiz.txt", ""},
        {"Export.TXT-journal", ""},
        {"Alt.LDB", ""},
    };
    const qint64 pid = ::getpid();
    for (const auto& s : schreiber) {
        for (const auto& fall : faelle) {
            SCOPED_TRACE(std::string(s.wie) + " " + fall.name);
            const QString ziel = ordner.file(QString::fromLatin1(fall.name));
            const std::optional<QByteArray> vorher = vonaussen::inhalt(ziel);
            const QStringList liegt = eintraege(ordner.path());
            const QByteArray neu = "%PDF-1.4 neu " + QByteArray(fall.name) + ' ' + QByteArray(s.wie);
            QString fehler;
            const bool ok = s.schreiben(ziel, neu, fehler);
            if (*fall.datenbank) {
                EXPECT_FALSE(ok);
                const QString db = QDir::toNativeSeparators(ordner.file(QString::fromLatin1(fall.datenbank)));
                EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Datei %1 ").arg(QDir::toNativeSeparators(ziel)))) << fehler.toStdString();
                EXPECT_TRUE(fehler.contains(QStringLiteral("Mandanten-Datenbank"))) << fehler.toStdString();
                EXPECT_TRUE(fehler.contains(db)) << fehler.toStdString();
                EXPECT_TRUE(fehler.endsWith(QStringLiteral("Sie wird nicht ersetzt; die Datei wurde nicht geschrieben."))) << fehler.toStdString();
                EXPECT_EQ(vonaussen::inhalt(ziel), vorher);
                // Nothing made beside it, not even for a moment's work.
                EXPECT_EQ(eintraege(ordner.path()), liegt);
            } else {
                EXPECT_TRUE(ok) << fehler.toStdString();
                EXPECT_EQ(vonaussen::inhalt(ziel), neu);
            }
        }
    }
    // Nor is a database removed beside an export, as the HTML export clears a "Schema.ini" there.
    {
        ASSERT_TRUE(QFile::copy(ordner.file(QStringLiteral("TORV002.MDB")), ordner.file(QStringLiteral("Schema.ini"))));
        datei::Ausgabedatei html(ordner.file(QStringLiteral("Export.html")));
        EXPECT_FALSE(html.nebenEntfernen(QStringLiteral("Schema.ini")));
        EXPECT_TRUE(html.fehler().contains(QStringLiteral("Mandanten-Datenbank"))) << html.fehler().toStdString();
        EXPECT_EQ(vonaussen::inhalt(ordner.file(QStringLiteral("Schema.ini"))), vonaussen::inhalt(ordner.file(QStringLiteral("TORV002.MDB"))));
    }
    // The engine still holds its client and its log's index: other workstations still see it in use.
    EXPECT_GT(posixSperren(pid, offen), 0);
    EXPECT_GT(posixSperren(pid, offen + QStringLiteral("-shm")), 0);
    // A save made now is in the file under the client's name, as another workstation reads it.
    d.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Nach den Ausgaben' WHERE KontoNr = '1000'"));
    EXPECT_EQ(vonaussen::abgefragt(offen, QStringLiteral("SELECT Bezeichnung FROM Konten")), QStringLiteral("Nach den Ausgaben|Mieter|Miete"));
    d.Close();
}

// A client restricted to another user (mode 0 here) cannot be looked into: it may be a client as
// well as anything else, and is refused like one, as is what the engine keeps beside it. An empty
// file and one that can be read and is no database are still replaced.
TEST(Ausgabeziel, EineDateiDieNichtGelesenWerdenKannWirdNieErsetzt)
{
    TestFolder ordner;
    const QString gesperrt = dbtest::beispielDatei(ordner, QStringLiteral("TORV003.MDB"));
    const QByteArray mandant = ordner.read(QStringLiteral("TORV003.MDB"));
    ordner.write(QStringLiteral("Kollege.TXT"), "a;b\r\n");
    ordner.write(QStringLiteral("Leer.pdf"), QByteArray());
    ordner.write(QStringLiteral("Notiz.txt"), "SQLite format 3 steht hier nur als Text");
    for (const char* n : {"TORV003.MDB", "Kollege.TXT"}) ASSERT_EQ(::chmod(QFile::encodeName(ordner.file(QString::fromLatin1(n))).constData(), 0), 0);

    const struct {
        const char* name;
        const char* unlesbar;   // the file the refusal names; empty: the file is written
    } faelle[] = {
        {"TORV003.MDB", "TORV003.MDB"},
        {"TORV003.MDB-wal", "TORV003.MDB"},
        {"TORV003.MDB-shm", "TORV003.MDB"},
        {"TORV003.MDB-journal", "TORV003.MDB"},
        {"TORV003.LDB", "TORV003.MDB"},
        {"Kollege.TXT", "Kollege.TXT"},
        {"Leer.pdf", ""},
        {"Notiz.txt", ""},
        {"Neu.pdf", ""},
    };
    {
        OhneLeserecht ohneLeserecht;
        // Else the test shows nothing.
        ASSERT_FALSE(datei::anfangLesen(gesperrt, 16, true).has_value());
        for (const auto& s : schreiber) {
            for (const auto& fall : faelle) {
                SCOPED_TRACE(std::string(s.wie) + " " + fall.name);
                const QString ziel = ordner.file(QString::fromLatin1(fall.name));
                const Stand vorher = standVon(ziel);
                const QStringList liegt = eintraege(ordner.path());
                const QByteArray neu = "%PDF-1.4 neu " + QByteArray(fall.name) + ' ' + QByteArray(s.wie);
                QString fehler;
                const bool ok = s.schreiben(ziel, neu, fehler);
                if (*fall.unlesbar) {
                    EXPECT_FALSE(ok);
                    EXPECT_EQ(fehler, QStringLiteral("Die Datei %1 kann nicht gelesen werden. Sie wird nicht ersetzt; die Datei wurde nicht geschrieben.")
                                          .arg(QDir::toNativeSeparators(ordner.file(QString::fromLatin1(fall.unlesbar)))));
                    EXPECT_EQ(standVon(ziel), vorher);
                    EXPECT_EQ(eintraege(ordner.path()), liegt);
                } else {
                    EXPECT_TRUE(ok) << fehler.toStdString();
                    EXPECT_EQ(vonaussen::inhalt(ziel), neu);
                }
            }
        }
    }
    // The restricted client is as it was, as its user reads it.
    ASSERT_EQ(::chmod(QFile::encodeName(gesperrt).constData(), 0600), 0);
    EXPECT_TRUE(ordner.read(QStringLiteral("TORV003.MDB")) == mandant);
}
