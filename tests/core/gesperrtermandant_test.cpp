// A client file that another program holds alone (a lock on the whole file, as a tool that keeps it
// to itself takes): the start and the change of client say so at once and go on to another
// client, and the client list leaves the file out without a word. Neither waits for the other
// program as a writer waits for another workstation's write; the other program still holds the
// file when they are done.
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/start.h"
#include "mandant_umgebung.h"
#include "platform/db/ablage.h"
#include "platform/db/workspace.h"
#include "platform/ini/profil.h"
#include "platform/meldung/meldung.h"
#include "support/zweiterprozess.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>
#include <thread>

namespace {

// The other program: takes the file of its task ("ms:file") alone and lets it go after that many
// milliseconds, or when the test ends it.
TEST(FremdGesperrt, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    sqlite3* con = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(auftrag.section(u':', 1)).constData(), &con, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* fehler = nullptr;
    ASSERT_EQ(sqlite3_exec(con, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE gehalten(x); INSERT INTO gehalten VALUES (1);",
                           nullptr, nullptr, &fehler),
              SQLITE_OK)
        << (fehler ? fehler : "");
    std::cout << "\nbereit" << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(auftrag.section(u':', 0, 0).toInt()));
    sqlite3_exec(con, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(con);
}

// Another workstation of the program on a share (the file kept with its rollback journal), in the
// middle of a long write: it holds the file alone while the write goes to disk, marked as the
// writer in the lock file. It lets go after that many milliseconds.
TEST(FremdGesperrt, SchreibenderArbeitsplatz)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    db::setAblageart(db::Ablageart::Netz);
    db::Database d = db::workspace().EigeneDateiOeffnen(auftrag.section(u':', 1), false);
    // A cache too small for the write: the pages go to the file, under the lock a commit takes.
    ASSERT_EQ(sqlite3_exec(d.sqliteHandle(), "PRAGMA cache_size = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    db::workspace().BeginTrans();
    ASSERT_EQ(sqlite3_exec(d.sqliteHandle(), "CREATE TABLE gehalten (x); INSERT INTO gehalten VALUES (zeroblob(400000))", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::cout << "\nbereit" << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(auftrag.section(u':', 0, 0).toInt()));
    db::workspace().Rollback();
    d.Close();
}

// Long beyond what the test needs: a program that waited for the lock would find it let go
// meanwhile and open the held client.
constexpr int kGehalten = 15000;

class FremdGesperrterMandant : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ZweiterProzess::auftrag().isEmpty()) GTEST_SKIP();
        // A writer's wait beyond the hold: only the opening's own patience keeps it short.
        db::workspace().setWartezeit(60000);
        QDir(u.programmOrdner.path()).mkdir(QStringLiteral("Grafik"));
        u.programmOrdner.write(QStringLiteral("Grafik/Fehler.ico"), "ico");
        u.beispielAnlegen();
        u.mandantAnlegen(0, 2024, QStringLiteral("Null"));
        u.mandantAnlegen(1, 2024, QStringLiteral("Eins"));
    }
    void TearDown() override
    {
        db::setAblageart(db::Ablageart::Erkennen);
        db::workspace().setWartezeit(db::Workspace::kWartezeitVorgabe);
        kernZuruecksetzen();
    }
    std::unique_ptr<ZweiterProzess> nullHalten()
    {
        auto h = std::make_unique<ZweiterProzess>(QStringLiteral("FremdGesperrt.Helfer"),
                                                  QString::number(kGehalten) + u':' + u.datenPfad() + QStringLiteral("TORV000.MDB"));
        EXPECT_TRUE(h->bereit()) << h->bisher().toStdString();
        return h;
    }
    static void gemeldetAlsBenutzt(const QString& text)
    {
        EXPECT_TRUE(text.startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: 0\rist nicht möglich, da die Mandanten-Datenbank ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("nicht gelesen werden konnte!\r\rNr: 3045\rBeschreibung: Die Datei '"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("' kann nicht verwendet werden; sie wird bereits benutzt."))) << text.toStdString();
    }
    MandantUmgebung u;
    ui::ScriptedScope s;
};

class StartAttrappe : public StartFenster {
public:
    void splashZeigen() override {}
    void splashSchliessen() override {}
    void hauptfensterZeigen(const FensterStatus&) override {}
    void setTitel(const QString&) override {}
    void updatePruefen() override {}
};

} // namespace

// The start wished client 0, which the other program holds: the message of the client that could
// not be read, then client 1 and the message that it stands in.
TEST_F(FremdGesperrterMandant, DerStartNenntIhnSofortUndNimmtDenNaechsten)
{
    const QString ini = u.programmPfad() + QStringLiteral("TORVALA.INI");
    ASSERT_TRUE(ini::schreiben(ini, QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0")));
    ASSERT_TRUE(ini::schreiben(ini, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), u.datenPfad()));
    ASSERT_TRUE(ini::schreiben(ini, QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("0")));
    // The client list read at the start as well.
    ASSERT_TRUE(ini::schreiben(ini, QStringLiteral("AlleMandanten"), QStringLiteral("AlleMandantenEinlesen"), QStringLiteral("1")));
    const auto h = nullHalten();
    kernZuruecksetzen();
    StartAttrappe fenster;
    ASSERT_TRUE(Main(fenster, u.programmOrdner.path(), QString()));
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    ASSERT_EQ(s->texte().size(), 2) << s->texte().join(u'|').toStdString();
    gemeldetAlsBenutzt(s->texte()[0]);
    EXPECT_EQ(s->texte()[1], QStringLiteral("Anstelle des zuletzt benutzten Mandanten wurde der Mandant-Nr: 1 aktiviert!"));
    ASSERT_EQ(mandantenliste().MandantenListe.size(), size_t(1));
    EXPECT_EQ(mandantenliste().MandantenListe[0].nr, 1.0);
    EXPECT_EQ(mandantenliste().DefekteMandanten, QString());
}

// Client 1 open; the change to client 0, which the other program holds, is refused at once with its
// message and leaves client 1 as it was.
TEST_F(FremdGesperrterMandant, DerWechselNenntIhnSofort)
{
    kernZuruecksetzen();
    programm().DatenVerzeichnis = u.datenPfad();
    bool ok = false;
    MandantOeffnen(1, ok);
    ASSERT_TRUE(ok);
    const auto h = nullHalten();
    s->clear();
    MandantOeffnen(0, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    ASSERT_EQ(s->texte().size(), 1) << s->texte().join(u'|').toStdString();
    gemeldetAlsBenutzt(s->texte()[0]);
}

// Another workstation writes for longer than the moment the opening waits for a program that
// holds the file alone: the change of client waits for it as every reader does, and opens the
// client once the write is done, without a message.
TEST_F(FremdGesperrterMandant, EinSchreibenderArbeitsplatzWirdAbgewartet)
{
    db::setAblageart(db::Ablageart::Netz);
    kernZuruecksetzen();
    programm().DatenVerzeichnis = u.datenPfad();
    bool ok = false;
    MandantOeffnen(1, ok);
    ASSERT_TRUE(ok);
    // Beyond the opening's moment by far, and far inside a writer's wait.
    ZweiterProzess schreiber(QStringLiteral("FremdGesperrt.SchreibenderArbeitsplatz"),
                             QStringLiteral("4000:") + u.datenPfad() + QStringLiteral("TORV000.MDB"));
    ASSERT_TRUE(schreiber.bereit()) << schreiber.bisher().toStdString();
    s->clear();
    MandantOeffnen(0, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_EQ(s->texte(), QStringList());
}
