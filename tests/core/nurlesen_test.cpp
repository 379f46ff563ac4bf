// A client file the user may read but not write: the engine opens it read-only without a word,
// so the opening says so. The open runs in a second process, under another user when the tests
// run as root (who may write any file).
#include "core/mandant.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace {

const char* kOrdner = "TORVALA_NURLESEN_ORDNER";

} // namespace

// The second process: opens client 3 of the folder it is given and prints what it was told.
TEST(NurLesbarerMandant, Helfer)
{
    const QString ordner = qEnvironmentVariable(kOrdner);
    if (ordner.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::puts("kein Benutzerwechsel");
        return;
    }
    kernZuruecksetzen();
    programm().DatenVerzeichnis = ordner + QLatin1Char('/');
    ui::ScriptedScope s;
    bool ok = false;
    MandantOeffnen(3, ok);
    std::printf("offen=%d\n", ok ? 1 : 0);
    for (const ui::Meldung& m : s->meldungen)
        std::printf("meldung=%s\nknoepfe=%d\n", qPrintable(QString(m.text).replace(QLatin1Char('\r'), QLatin1Char('|'))), m.buttonSet());
    std::fflush(stdout);
    kernZuruecksetzen();
}

TEST(NurLesbarerMandant, WirdBeimOeffnenGenannt)
{
    if (!qEnvironmentVariableIsEmpty(kOrdner)) GTEST_SKIP();
    MandantUmgebung u;
    u.mandantAnlegen(3);
    const QString datei = u.datenPfad() + QStringLiteral("TORV003.MDB");
    // Only the client file is closed to writing; the folder stays open to all, so that the
    // engine may make its side files there.
    const QDir ordner(u.datenOrdner.path());
    for (const QString& name : ordner.entryList(QDir::Files))
        if (name != u"TORV003.MDB") QFile::remove(ordner.filePath(name));
    ASSERT_TRUE(QFile::setPermissions(datei, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(ordner.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                         | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                                         | QFile::WriteOther | QFile::ExeOther));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kOrdner), ordner.path());
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=NurLesbarerMandant.Helfer")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    if (ausgabe.contains(QStringLiteral("kein Benutzerwechsel"))) GTEST_SKIP() << "this machine cannot switch the user";
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("offen=1"))) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("meldung=Die Mandanten-Datenbank ||") + datei
                                 + QStringLiteral("||kann nur gelesen werden!||Nr: 3027|")))
        << ausgabe.toStdString();
    // Nothing of the file was changed.
    QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV003.MDB"), QStringLiteral("SELECT MandantNr FROM Mandant")).toInt(), 3);
}

namespace {

void sqliteAusfuehren(const QString& datei, const char* sql)
{
    sqlite3* con = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &con), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(con, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(con);
    sqlite3_close(con);
}

int sqliteZahl(const QString& datei, const char* sql)
{
    sqlite3* con = nullptr;
    sqlite3_open(QFile::encodeName(datei).constData(), &con);
    sqlite3_stmt* st = nullptr;
    int r = -1;
    if (sqlite3_prepare_v2(con, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) r = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(con);
    return r;
}

// Client 3 opened by another user in a folder that user may read but not write, nothing beside
// the client file; what the other user was told.
QString ohneSchreibrechtOeffnen(const QString& ordner, const QString& datei)
{
    const QDir d(ordner);
    for (const QString& name : d.entryList(QDir::Files))
        if (name != u"TORV003.MDB" && name != u"TORV003.MDB-journal") QFile::remove(d.filePath(name));
    for (const QString& f : {datei, datei + QStringLiteral("-journal")})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::ExeOther);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kOrdner), ordner);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=NurLesbarerMandant.Helfer")});
    p.waitForFinished(60000);
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ausgabe;
}

} // namespace

// A user who may not write the data folder starts on a client file kept with the write-ahead log
// and no lock file: the engine cannot make the log's index beside it. That is a missing right,
// said naming the file with OK only, not damage with an offer to repair. A damaged file in such a
// folder keeps its offer.
TEST(NurLesbarerMandant, OrdnerOhneSchreibrechtIstKeinSchaden)
{
    if (!qEnvironmentVariableIsEmpty(kOrdner)) GTEST_SKIP();
    if (::geteuid() != 0) GTEST_SKIP() << "the folder's rights bind only another user; switching to one needs root";
    {
        MandantUmgebung u;
        const QString datei = u.mandantAnlegen(3);
        sqliteAusfuehren(datei, "PRAGMA journal_mode = WAL; CREATE TABLE x (a); DROP TABLE x;");
        const QString ausgabe = ohneSchreibrechtOeffnen(u.datenOrdner.path(), datei);
        if (ausgabe.contains(QStringLiteral("kein Benutzerwechsel"))) GTEST_SKIP() << "this machine cannot switch the user";
        EXPECT_TRUE(ausgabe.contains(QStringLiteral("offen=0"))) << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains(QStringLiteral("Nr: 3051|Beschreibung: Die Datei '") + datei + QStringLiteral("' kann nicht geöffnet werden.")))
            << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains(QStringLiteral("knoepfe=0"))) << ausgabe.toStdString();
        EXPECT_FALSE(ausgabe.contains(QStringLiteral("Reparaturversuch"))) << ausgabe.toStdString();
        EXPECT_FALSE(ausgabe.contains(QStringLiteral("3049"))) << ausgabe.toStdString();
    }
    {
        MandantUmgebung u;
        const QString datei = u.mandantAnlegen(3);
        // kept with a rollback journal, so that the damage is what reading meets
        sqliteAusfuehren(datei, "PRAGMA journal_mode = DELETE");
        const int seite = sqliteZahl(datei, "SELECT rootpage FROM sqlite_master WHERE name = 'Mandant'");
        const int groesse = sqliteZahl(datei, "PRAGMA page_size");
        ASSERT_GT(seite, 1);
        {
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(qint64(seite - 1) * groesse);
            f.write(QByteArray(groesse, '\xA5'));
        }
        const QString ausgabe = ohneSchreibrechtOeffnen(u.datenOrdner.path(), datei);
        EXPECT_TRUE(ausgabe.contains(QStringLiteral("offen=0"))) << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains(QStringLiteral("Nr: 3049"))) << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains(QStringLiteral("Soll jetzt ein Reparaturversuch gemacht werden?\nknoepfe=4")))
            << ausgabe.toStdString();
    }
}

// A workstation killed while it posted left the client's rollback journal; the next user to
// start may not write the file. The write cannot be undone without that right, and reading the
// file before would show part of it: the client stays closed, and the message says that, not
// that someone holds the file or that it is damaged. Whoever may write opens it with the write
// undone.
TEST(NurLesbarerMandant, EinAbgebrochenerSchreibvorgangOhneSchreibrechtNenntDenGrund)
{
    if (!qEnvironmentVariableIsEmpty(kOrdner)) GTEST_SKIP();
    if (::geteuid() != 0) GTEST_SKIP() << "the file's rights bind only another user; switching to one needs root";
    MandantUmgebung u;
    const QString datei = u.mandantAnlegen(3);
    u.abgebrochenenSchreiberHinterlassen(3, 2);
    const QString ausgabe = ohneSchreibrechtOeffnen(u.datenOrdner.path(), datei);
    if (ausgabe.contains(QStringLiteral("kein Benutzerwechsel"))) GTEST_SKIP() << "this machine cannot switch the user";
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("offen=0"))) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("Nr: 3051|Beschreibung: Die Datei '") + datei
                                 + QStringLiteral("' kann nicht geöffnet werden. Ein Arbeitsplatz wurde beendet, während er in sie "
                                                  "schrieb")))
        << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("Ihnen fehlt das Recht dazu"))) << ausgabe.toStdString();
    EXPECT_FALSE(ausgabe.contains(QStringLiteral("exklusiv"))) << ausgabe.toStdString();
    EXPECT_FALSE(ausgabe.contains(QStringLiteral("Reparaturversuch"))) << ausgabe.toStdString();
    EXPECT_TRUE(QFileInfo::exists(datei + QStringLiteral("-journal")));
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV003.MDB"), QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Buchungstext = 'gebucht'")).toInt(), 2);
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV003.MDB"), QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
}
