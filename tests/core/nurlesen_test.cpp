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
#include <QProcess>
#include <gtest/gtest.h>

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
    for (const QString& t : s->texte()) std::printf("meldung=%s\n", qPrintable(QString(t).replace(QLatin1Char('\r'), QLatin1Char('|'))));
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
