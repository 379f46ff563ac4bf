// The web update as the program wires it: the automatic check at start-up asks the update source
// on loopback only when due, and only a verified download reaches the updater.
#include "../platform/update/pruefserver.h"
#include "app/kernanbindung.h"
#include "core/einstellungsdatei.h"
#include "core/programm.h"
#include "core/webupdate.h"
#include "mainwindow/umgebung.h"
#include "platform/ini/profil.h"
#include "platform/meldung/meldung.h"
#include "platform/update/webupdatekomponente.h"
#include "support/testfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The manifest's checksum and the served file both come from this constant, so they match unless a
// test changes one of them.
const QByteArray kUpdate = QByteArrayLiteral("das neue Programm");

// One recorded start of the updater. The recorder fills it by position, so the field order must
// stay program, arguments, folder.
struct Aufruf {
    QString programm;
    QStringList argumente;
    QString ordner;
};

// Runs the update against a temporary program folder and a local test server. Starting the updater
// and ending the program are replaced by recorders, so the tests can check both without either
// happening.
class WebUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        programmZuruecksetzen();
        hauptfenster::umgebungZuruecksetzen();
        kernAnbinden();
        // Major number 2 and last part 4 are what the backup name "V2R4" is later expected to
        // show. The manifest below offers version 2, revision 5, so an update is due.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0.4"));
        // The trailing slash belongs to the value: file names are appended directly to the program
        // folder.
        programm().ProgrammVerzeichnis = ordner.path() + u'/';
        ini = ordner.file(QStringLiteral("TORVALA.INI"));
        setTorvalaIniPfad(ini);
        // The recorders go in after kernAnbinden, so they replace whatever it has wired.
        auto& w = webUpdateDienste();
        w.starten = [this](const QString& p, const QStringList& a, const QString& o) {
            gestartet.push_back({p, a, o});
            return true;
        };
        w.programmBeenden = [this] { ++beendet; };
        w.hauptfensterMasse = {};
        server.inhalte[QStringLiteral("/torvala.json")] =
            QJsonDocument(QJsonObject{{"version", 2}, {"revision", 5}, {"datei", "upd.zip"},
                                      {"sha256", QString::fromLatin1(update::sha256Hex(kUpdate))}})
                .toJson();
        server.inhalte[QStringLiteral("/upd.zip")] = kUpdate;
        setzen("Quelle", server.adresse(QStringLiteral("/torvala.json")));
        // The interval in days: a check six days old is not yet due, one seven days old is.
        setzen("AutoPrüfung", QStringLiteral("7"));
        // Only the presence of this file matters, as the recorder takes the place of the real
        // start.
        ordner.write(QStringLiteral("QXUpdater.exe"), QByteArrayLiteral("#!/bin/sh\n"));
    }
    void TearDown() override
    {
        // The recorders hold a pointer to this fixture, so they must be dropped before it is
        // destroyed.
        webUpdateDiensteZuruecksetzen();
        hauptfenster::umgebungZuruecksetzen();
        programmZuruecksetzen();
        QCoreApplication::setApplicationVersion(QString());
    }
    // Keys such as "AutoPrüfung" contain umlauts and need the UTF-8 conversion to be written
    // correctly.
    void setzen(const char* schluessel, const QString& wert) { ini::schreiben(ini, "WebUpdate", QString::fromUtf8(schluessel), wert); }
    // Sets the last check relative to today, so the tests don't depend on the day they run:
    // zuletzt(7) stores the date of one week ago.
    void zuletzt(int tageHer)
    {
        setzen("Zuletztgeprüftam", QDate::currentDate().addDays(-tageHer).toString(QStringLiteral("dd.MM.yyyy")));
    }

    TestFolder ordner;
    QString ini;
    Pruefserver server;
    std::vector<Aufruf> gestartet;
    int beendet = 0;
};

} // namespace

TEST_F(WebUpdate, SechsTageNachDerLetztenPruefungWirdNichtGefragt)
{
    ui::ScriptedScope s;
    zuletzt(6);
    AutomatischeUpdatePruefung();
    EXPECT_TRUE(s->meldungen.empty());
    EXPECT_TRUE(server.anfragen.isEmpty());
    // An empty or unreadable date counts as no reason to ask, not as an overdue check.
    for (const char* wert : {"", "kein Datum"}) {
        setzen("Zuletztgeprüftam", QString::fromUtf8(wert));
        AutomatischeUpdatePruefung();
    }
    // Thirty days would be well overdue, and the date is valid again, so only the interval of 0
    // can explain the silence: it switches the automatic check off.
    zuletzt(30);
    setzen("AutoPrüfung", QStringLiteral("0"));
    AutomatischeUpdatePruefung();
    EXPECT_TRUE(s->meldungen.empty());
    EXPECT_TRUE(server.anfragen.isEmpty());
}

TEST_F(WebUpdate, SiebenTageFragtPrueftUndUebergibtDemUpdater)
{
    ui::ScriptedScope s;
    // Answers are queued in advance; the first yes goes to the search question checked below.
    s->antworten = {ui::vbYes, ui::vbYes};
    zuletzt(7);
    const QString datum = QDate::currentDate().addDays(-7).toString(QStringLiteral("dd.MM.yyyy"));
    AutomatischeUpdatePruefung();

    // ASSERT rather than EXPECT, because the next lines read the first message by index.
    ASSERT_FALSE(s->meldungen.empty());
    EXPECT_EQ(s->meldungen[0].titel, QStringLiteral("Torvala / Web-Update"));
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Die automatische Update-Prüfung ist eingeschaltet\r\nund die letzte Prüfung war am: ")
                                        + datum + QStringLiteral("\r\n\r\nMöchten Sie jetzt nach einem neuen Update suchen?"));
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbQuestion + ui::vbYesNo);
    // The exact list shows that the manifest is fetched first, then the file it names, and each
    // only once.
    EXPECT_EQ(server.anfragen, (QStringList{"/torvala.json", "/upd.zip"}));
    // The default is empty, so "-1" must have been written to the file.
    EXPECT_EQ(ini::lesen(ini, "Webupdate", "WebupdateV4", ""), QStringLiteral("-1"));

    ASSERT_EQ(gestartet.size(), 1u);
    EXPECT_EQ(gestartet[0].programm, ordner.file(QStringLiteral("QXUpdater.exe")));
    // The backup is named after the running executable, which here is the test program. If that
    // were called "tests", the argument would read "/ProgBackup:testsV2R4.exe".
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    EXPECT_EQ(gestartet[0].argumente,
              (QStringList{"/Download:upd.zip", "/Prog:torvala.exe", QStringLiteral("/ProgBackup:") + exe + QStringLiteral("V2R4.exe")}));
    EXPECT_EQ(gestartet[0].ordner, ordner.path() + u'/');
    EXPECT_EQ(beendet, 1);
}

TEST_F(WebUpdate, VeraenderterDownloadWirdAbgewiesen)
{
    ui::ScriptedScope s;
    s->antworten = {ui::vbYes, ui::vbYes};
    // Only the served bytes change; the manifest still carries the checksum of kUpdate, so the two
    // no longer agree.
    server.inhalte[QStringLiteral("/upd.zip")] = kUpdate + "; rm -rf /";
    zuletzt(8);
    AutomatischeUpdatePruefung();
    // Both requests are made, so the rejection comes after the download, when the bytes can be
    // compared.
    EXPECT_EQ(server.anfragen, (QStringList{"/torvala.json", "/upd.zip"}));
    ASSERT_FALSE(s->meldungen.empty());
    EXPECT_TRUE(s->meldungen.back().text.startsWith(QStringLiteral("Das heruntergeladene Update stimmt nicht")));
    // The rejected file must not remain in the program folder, where a later start could pick it
    // up.
    EXPECT_FALSE(QFileInfo::exists(ordner.file(QStringLiteral("upd.zip"))));
    EXPECT_TRUE(gestartet.empty());
    EXPECT_EQ(beendet, 0);
}

// What the component left behind is checked again before anything starts.
TEST_F(WebUpdate, UebergabeNurMitUpdaterUndPassenderDatei)
{
    // One state the component may leave behind, with the message it must lead to. The two cases
    // each break a single condition.
    struct Fall {
        const char* name;
        QByteArray datei;     // contents of upd.zip in the program folder
        bool updater;
        const char* meldung;
    };
    // Both cases announce this checksum. It fits the first file, so there only the absent updater
    // can stop the handover; it does not fit "anders" in the second.
    const QString summe = QString::fromLatin1(update::sha256Hex(kUpdate));
    const Fall faelle[] = {
        {"ohne Updater", kUpdate, false,
         "Das Hilfsprogramm QXUpdater.Exe ist nicht vorhanden.\rSie sollten das Programm erneut installieren und die Update-\rFunktion wiederholen."},
        {"Datei getauscht", "anders", true,
         "Die Update-Datei upd.zip stimmt nicht mit der Angabe der Update-Quelle überein und wird nicht verwendet."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Set explicitly for each case, as SetUp creates the updater once and the first case
        // deletes it.
        if (!f.updater) QFile::remove(ordner.file(QStringLiteral("QXUpdater.exe")));
        else ordner.write(QStringLiteral("QXUpdater.exe"), QByteArrayLiteral("#!/bin/sh\n"));
        // Replaces the download component and leaves what the handover reads: the file in the
        // program folder, and its name and checksum in the INI file.
        webUpdateDienste().komponente = [&](const WebUpdateAufruf& a) {
            EXPECT_EQ(a.iniDatei, ini);
            QFile d(a.programmVerzeichnis + QStringLiteral("upd.zip"));
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            d.write(f.datei);
            ini::schreiben(a.iniDatei, {{"WebUpdate", "WebupdateV4_DateiAktion", "upd.zip"}, {"WebUpdate", "WebupdateV4_Prüfsumme", summe}});
        };
        // A new scope for each case, so the count of one message covers this case alone.
        ui::ScriptedScope s;
        WebUpdateStarten();
        ASSERT_EQ(s->meldungen.size(), 1u);
        EXPECT_EQ(s->meldungen[0].text, QString::fromUtf8(f.meldung));
        EXPECT_EQ(s->meldungen[0].titel, QStringLiteral("Web-Update"));
        EXPECT_TRUE(gestartet.empty());
        EXPECT_EQ(beendet, 0);
    }
    // Nothing downloaded: the program goes on and the key stays empty.
    webUpdateDienste().komponente = [](const WebUpdateAufruf&) {};
    ui::ScriptedScope s;
    WebUpdateStarten();
    EXPECT_TRUE(s->meldungen.empty());
    // The default "x" separates a missing key from an empty one: only a key that exists without a
    // value reads as empty. The last case had stored "upd.zip" here, so the old name must have
    // been cleared and can't be handed over again.
    EXPECT_EQ(ini::lesen(ini, "WebUpdate", "WebupdateV4_DateiAktion", "x"), QString());
}
