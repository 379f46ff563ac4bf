// Two processes on one file: the test executable starts itself again as the other workstation.
#include "dbtest.h"

#include <QCoreApplication>
#include <QProcess>
#include <iostream>
#include <string>

using namespace db;

namespace {

// The other workstation: does what TORVALA_DB_HELFER asks ("auftrag:datei"), says "bereit" and
// holds on until its input closes or it is killed.
TEST(ZweiterProzess, Helfer)
{
    const QString auftrag = QString::fromLocal8Bit(qgetenv("TORVALA_DB_HELFER"));
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const QString art = auftrag.section(':', 0, 0);
    const QString datei = auftrag.section(':', 1);
    Database d = workspace().OpenDatabase(datei, art == "exklusiv");
    Recordset rs;
    if (art == "sperre") {
        rs = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbPessimistic);
        rs.Edit();
    } else if (art == "schreiben") {
        workspace().BeginTrans();
        d.Execute("UPDATE Konten SET Bezeichnung = 'offen' WHERE KontoNr = '1000'");
    }
    std::cout << "\nbereit" << std::endl;
    std::string zeile;
    std::getline(std::cin, zeile);
    if (art == "schreiben") workspace().Rollback();
}

class Helfer {
public:
    Helfer(const QString& art, const QString& datei)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TORVALA_DB_HELFER", art + ":" + datei);
        m_p.setProcessEnvironment(env);
        m_p.setProgram(QCoreApplication::applicationFilePath());
        m_p.setArguments({"--gtest_filter=ZweiterProzess.Helfer"});
        m_p.setProcessChannelMode(QProcess::MergedChannels);
        m_p.start();
        QByteArray aus;
        while (!aus.contains("bereit") && m_p.waitForReadyRead(20000)) aus += m_p.readAll();
        EXPECT_TRUE(aus.contains("bereit")) << aus.toStdString();
    }
    ~Helfer() { toeten(); }
    void toeten()
    {
        if (m_p.state() == QProcess::NotRunning) return;
        m_p.kill();
        m_p.waitForFinished(10000);
    }
private:
    QProcess m_p;
};

TEST(ZweiProzesse, ExclusiveOpenRefusesTheOtherUntilItEnds)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    Helfer h("exklusiv", datei);
    EXPECT_DBFEHLER(3051, workspace().OpenDatabase(datei));
    EXPECT_DBFEHLER(3045, workspace().OpenDatabase(datei, true));
    h.toeten();
    Database d = workspace().OpenDatabase(datei);
    EXPECT_TRUE(d.isOpen());
}

TEST(ZweiProzesse, PessimisticLockMetAs3260AndReleasedWhenItsProcessDies)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    Helfer h("sperre", datei);
    Database d = workspace().OpenDatabase(datei);
    Recordset rs = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbPessimistic);
    EXPECT_DBFEHLER(3260, rs.Edit());
    EXPECT_DBFEHLER(3260, rs.Delete());
    Recordset opt = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbOptimistic);
    opt.Edit();
    opt.Fields("Bezeichnung").setValue("x");
    EXPECT_DBFEHLER(3260, opt.Update());
    opt.CancelUpdate();
    EXPECT_DBFEHLER(3260, d.Execute("UPDATE Konten SET UStProzent = 7", dbFailOnError));
    d.Execute("UPDATE Konten SET UStProzent = 7 WHERE KontoNr <> '1000'", dbFailOnError);
    EXPECT_EQ(d.RecordsAffected(), 2);
    rs.MoveNext();
    rs.Edit();   // the next row is free
    rs.CancelUpdate();
    h.toeten();
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("Bezeichnung").setValue("frei");
    rs.Update();
    EXPECT_EQ(rs.Fields("Bezeichnung").Value(), "frei");
}

TEST(ZweiProzesse, ReadersDoNotWaitAWriterWaitsBrieflyThenErrs)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    Helfer h("schreiben", datei);
    Database d = workspace().OpenDatabase(datei);
    Recordset rs = d.OpenRecordset("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'");
    EXPECT_EQ(rs.Fields(0).Value(), "Bank");   // the last committed state
    rs.Close();
    EXPECT_DBFEHLER(3260, d.Execute("UPDATE Konten SET Bezeichnung = 'zweiter' WHERE KontoNr = '4000'"));
    h.toeten();
    d.Execute("UPDATE Konten SET Bezeichnung = 'zweiter' WHERE KontoNr = '4000'");
    EXPECT_EQ(d.RecordsAffected(), 1);
}

} // namespace
