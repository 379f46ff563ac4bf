#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "mandant_umgebung.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <vector>

TEST(MandantNeuAnlegen, AusDemBeispielGeleert)
{
    MandantUmgebung u;
    u.beispielAnlegen();
    ui::ScriptedScope s;
    bool ok = false;
    MandantNeuAnlegen(4, 2023, ok, QString());
    ASSERT_TRUE(ok);
    const QString datei = QStringLiteral("TORV004.MDB");
    EXPECT_EQ(u.abfragen(datei, QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt(), 0);
    EXPECT_EQ(u.abfragen(datei, QStringLiteral("SELECT COUNT(*) FROM Einstellungen")).toInt(), 0);
    EXPECT_EQ(u.abfragen(datei, QStringLiteral("SELECT COUNT(*) FROM Mandant")).toInt(), 1);
    EXPECT_EQ(u.abfragen(datei, QStringLiteral("SELECT Suchname FROM Mandant")).toString(), QStringLiteral("Neuer Mandant"));
    EXPECT_EQ(u.abfragen(datei, QStringLiteral("SELECT Buchungsjahr FROM Mandant")).toInt(), 2023);
    EXPECT_EQ(u.abfragen(datei, QStringLiteral("SELECT MandantNr FROM Mandant")).toInt(), 4);
    EXPECT_TRUE(s->statusTexte.contains(QStringLiteral("Neuer Mandant wird erzeugt! Bitte warten...")));
    EXPECT_TRUE(s->texte().isEmpty());

    bool ok2 = false;
    MandantNeuAnlegen(5, 2023, ok2, QStringLiteral("Haus am See"));
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV005.MDB"), QStringLiteral("SELECT Suchname FROM Mandant")).toString(),
              QStringLiteral("Haus am See"));
}

TEST(MandantNeuAnlegen, VorhandeneDateiWirdNieUeberschrieben)
{
    MandantUmgebung u;
    u.beispielAnlegen();
    u.mandantAnlegen(4, 2020, QStringLiteral("Alt"));
    ui::ScriptedScope s;   // the default answer is No
    bool ok = true;
    MandantNeuAnlegen(4, 2023, ok, QString());
    EXPECT_FALSE(ok);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Die Datenbank\r") + u.datenPfad()
                                        + QStringLiteral("TORV004.MDB\rexistiert bereits! Soll ein Reparaturversuch gemacht werden?"));
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbCritical);
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV004.MDB"), QStringLiteral("SELECT Suchname FROM Mandant")).toString(), QStringLiteral("Alt"));
}

TEST(MandantNeuAnlegen, HalbFertigerMandantWirdEntfernt)
{
    MandantUmgebung u;
    // A sample without table Mandant: the new file cannot get its row.
    const QString beispiel = u.programmPfad() + QStringLiteral("BeispielTorvala.MDB");
    {
        db::Database d = db::workspace().CreateDatabase(beispiel);
        d.Execute(QStringLiteral("CREATE TABLE Konten (KontoNr TEXT(10))"), db::dbFailOnError);
        d.Close();
    }
    ui::ScriptedScope s;
    bool ok = true;
    MandantNeuAnlegen(0, 2023, ok, QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV000.MDB")));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Bei der Erzeugung des neuen Mandanten ist ein Fehler aufgetreten!\rNr: ")));

    // Without a sample at all the message names the missing file and where it belongs.
    QFile::remove(beispiel);
    s->clear();
    MandantNeuAnlegen(0, 2023, ok, QString());
    EXPECT_FALSE(ok);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Bei der Erzeugung des neuen Mandanten ist ein Fehler aufgetreten!\rDie "
                                                   "Beispieldatenbank, aus der jeder neue Mandant entsteht, fehlt im "
                                                   "Programmverzeichnis:\r")
                                        + beispiel + QStringLiteral("\rBitte die Installation prüfen."));
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV000.MDB")));
}

TEST(AndererMandantSuchen, NachDateinamen)
{
    MandantUmgebung u;
    int nr = 0;
    AndererMandantSuchen(nr);
    EXPECT_EQ(nr, -1);
    u.mandantAnlegen(0);
    u.mandantAnlegen(3);
    QFile(u.datenPfad() + QStringLiteral("TORVX.MDB")).open(QIODevice::WriteOnly);   // 10 characters: no client file
    struct Fall {
        int vorher, nachher;
    } faelle[] = {{0, 3}, {3, 0}, {5, 0}, {-1, 0}};
    for (const auto& f : faelle) {
        nr = f.vorher;
        AndererMandantSuchen(nr);
        EXPECT_EQ(nr, f.nachher) << f.vorher;
    }
    EXPECT_EQ(MandantDateien(u.datenPfad()), (QStringList{"TORV000.MDB", "TORV003.MDB"}));
}

TEST(Mandantenliste, EinlesenMitDefektenUndAktualisieren)
{
    MandantUmgebung u;
    u.defektenMandantAnlegen(2);
    u.defektenMandantAnlegen(7);
    MandantenlisteEinlesen();
    EXPECT_EQ(mandantenliste().DefekteMandanten, QStringLiteral("2, 7"));
    ASSERT_EQ(mandantenliste().MandantenListe.size(), 1u);   // the empty first row
    EXPECT_FALSE(mandantenliste().MandantenListe[0].nr.isValid());
    EXPECT_FALSE(mandantenliste().MandantenlisteVeraltet);

    u.mandantAnlegen(1, 2020, QStringLiteral("Eins"));
    u.mandantAnlegen(5, 0, QStringLiteral("Fünf"));
    MandantenlisteEinlesen();
    const auto& l = mandantenliste().MandantenListe;
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].nr.toDouble(), 1.0);
    EXPECT_EQ(l[0].suchname.toString(), QStringLiteral("Eins"));
    EXPECT_EQ(l[0].jahr.toInt(), 2020);
    EXPECT_EQ(l[1].nr.toDouble(), 5.0);
    EXPECT_EQ(l[1].jahr.toInt(), 0);

    MandantenlisteAktualisieren(5, QString(), 0);
    EXPECT_EQ(l[1].suchname.toString(), QStringLiteral("Fünf"));
    MandantenlisteAktualisieren(5, QStringLiteral("Neu"), 2022);
    EXPECT_EQ(l[1].suchname.toString(), QStringLiteral("Neu"));
    EXPECT_EQ(l[1].jahr.toInt(), 2022);
    EXPECT_FALSE(mandantenliste().MandantenlisteVeraltet);
    MandantenlisteAktualisieren(9, QStringLiteral("X"), 2022);
    EXPECT_TRUE(mandantenliste().MandantenlisteVeraltet);
}

TEST(DatenlaufwerkEinstellen, WechselnUndZurueck)
{
    MandantUmgebung u;
    u.beispielAnlegen();
    u.mandantAnlegen(1, 2020, QStringLiteral("Alt"));
    u.oeffnen(1);
    TestFolder neu;
    std::optional<QString> wahl;
    QStringList prompts;
    setOrdnerAuswahl([&](const QString&, const QString& prompt, const QString& titel) {
        prompts << prompt << titel;
        return wahl;
    });

    // Cancelled or the same folder: nothing changes.
    DatenlaufwerkEinstellen();
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("Bitte wählen Sie das Datenlaufwerk/Verzeichnis aus\r\nAlte Einstellung: ") + u.datenPfad(),
                                    QStringLiteral("Datenlaufwerk einstellen")}));
    wahl = u.datenOrdner.path();
    DatenlaufwerkEinstellen();
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_EQ(programm().DatenVerzeichnis, u.datenPfad());

    // An empty folder gets client 0, which is opened.
    wahl = neu.path();
    ui::ScriptedScope s;
    DatenlaufwerkEinstellen();
    EXPECT_EQ(programm().DatenVerzeichnis, neu.path() + QLatin1Char('/'));
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, QDate::currentDate().year());
    EXPECT_TRUE(QFileInfo::exists(neu.file(QStringLiteral("TORV000.MDB"))));
    EXPECT_TRUE(mandantenliste().MandantenlisteVeraltet);

    // A folder where nothing can be made: the old folder and client come back.
    TestFolder unbrauchbar;
    QFile::remove(u.programmPfad() + QStringLiteral("BeispielTorvala.MDB"));
    wahl = unbrauchbar.path();
    s->clear();
    DatenlaufwerkEinstellen();
    EXPECT_TRUE(s->texte().contains(
        QStringLiteral("Leider konnte keine Mandanten-Datenbank geöffnet werden!\rDas alte Datenlaufwerk wird wieder eingestellt.")));
    EXPECT_EQ(programm().DatenVerzeichnis, neu.path() + QLatin1Char('/'));
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
}

// While a restore of all clients runs in the data folder, no new client file is laid beside the
// files being restored: the user is told why and nothing is made.
TEST(MandantNeuAnlegen, NichtWaehrendEinerRuecksicherung)
{
    MandantUmgebung u;
    u.beispielAnlegen();
    TestFolder andereInstallation;
    RuecksicherungsLauf lauf;
    ASSERT_TRUE(lauf.beginnen(andereInstallation.path(), u.datenPfad(), QStringLiteral("/ablage/x.ZIP"),
                              {{u.datenPfad() + QStringLiteral("TORV001.MDB"), u.datenPfad() + QStringLiteral("TORV001.MDB.NEU"), QString()}}));
    ui::ScriptedScope s;
    bool ok = true;
    MandantNeuAnlegen(0, 2023, ok, QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV000.MDB")));
    ASSERT_EQ(s->texte().size(), 1);
    EXPECT_TRUE(s->texte()[0].startsWith(QStringLiteral("Die Mandanten im Datenordner\r") + u.datenPfad())) << s->texte()[0].toStdString();
    lauf.beenden();
    MandantNeuAnlegen(0, 2023, ok, QString());
    EXPECT_TRUE(ok);
}

// A data folder whose client cannot be opened (damaged, or held by another workstation just now)
// gets no new client beside it: the old folder and client come back, and the folder chosen holds
// what it held.
TEST(DatenlaufwerkEinstellen, EinMandantDerSichNichtOeffnenLaesstBekommtKeinenNeuenDaneben)
{
    MandantUmgebung u;
    u.beispielAnlegen();
    u.mandantAnlegen(1, 2020, QStringLiteral("Alt"));
    u.oeffnen(1);
    TestFolder anderer;
    setOrdnerAuswahl([&](const QString&, const QString&, const QString&) { return std::optional<QString>(anderer.path()); });
    for (const bool defekt : {false, true}) {
        SCOPED_TRACE(defekt ? "defekt" : "gehalten");
        const QString datei = anderer.file(QStringLiteral("TORV003.MDB"));
        db::Database gehalten;
        if (defekt) {
            anderer.write(QStringLiteral("TORV003.MDB"), "kein Mandant");
        } else {
            ASSERT_TRUE(QFile::copy(u.datenPfad() + QStringLiteral("TORV001.MDB"), datei));
            gehalten = db::workspace().OpenDatabase(datei, true);
        }
        ui::ScriptedScope s;
        s->antworten = {ui::vbNo};
        DatenlaufwerkEinstellen();
        EXPECT_TRUE(s->texte().contains(
            QStringLiteral("Leider konnte keine Mandanten-Datenbank geöffnet werden!\rDas alte Datenlaufwerk wird wieder eingestellt.")))
            << s->texte().join(u'|').toStdString();
        EXPECT_EQ(programm().DatenVerzeichnis, u.datenPfad());
        EXPECT_EQ(mandant().AktuelleMandantNr, 1);
        EXPECT_EQ(QDir(anderer.path()).entryList({QStringLiteral("*.MDB")}, QDir::AllEntries | QDir::System | QDir::Hidden),
                  QStringList{QStringLiteral("TORV003.MDB")});
        if (gehalten) gehalten.Close();
        for (const QString& n : QDir(anderer.path()).entryList({QStringLiteral("TORV003*")}, QDir::AllEntries | QDir::System | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(anderer.file(n)));
    }
    setOrdnerAuswahl(nullptr);
}

namespace {

// The data folder of an office where someone copied a client file in the file manager: beside
// TORV001.MDB ("Echter Mandant 1") lies "TORV001 - Kopie.MDB" ("Alte Kopie"), listed first.
void kopieDaneben(const MandantUmgebung& u)
{
    u.mandantAnlegen(1, 2019, QStringLiteral("Alte Kopie"));
    ASSERT_TRUE(QFile::rename(u.datenPfad() + QStringLiteral("TORV001.MDB"), u.datenPfad() + QStringLiteral("TORV001 - Kopie.MDB")));
    u.mandantAnlegen(1, 2024, QStringLiteral("Echter Mandant 1"));
}

} // namespace

// The list keeps the copy as a row of number 1, with the file it was read from; the client 1 of
// the other commands is TORV001.MDB only.
// On a folder that tells letter case apart, "torv000.mdb" beside the sound, open "TORV000.MDB"
// is another file (an export saved under that name): it reports no damaged client 0.
TEST(Mandantenliste, EineNurAndersGeschriebeneDateiIstKeinDefekterMandant)
{
    MandantUmgebung u;
    u.mandantAnlegen(0, 2026, QStringLiteral("Null"));
    u.oeffnen(0);
    u.datenOrdner.write(QStringLiteral("torv000.mdb"), "KontoNr;Bezeichnung\r\n1000;Kasse\r\n");
    u.defektenMandantAnlegen(2);
    u.datenOrdner.write(QStringLiteral("torv002.mdb"), "auch kein Mandant");
    MandantenlisteEinlesen();
    EXPECT_EQ(mandantenliste().DefekteMandanten, QStringLiteral("2"));
    ASSERT_EQ(mandantenliste().MandantenListe.size(), 1u);
    EXPECT_EQ(mandantenliste().MandantenListe[0].datei, QStringLiteral("TORV000.MDB"));
}

TEST(Mandantenliste, EineKopieBehaeltIhreDateiUndStehtFuerKeinenMandanten)
{
    MandantUmgebung u;
    kopieDaneben(u);
    u.mandantAnlegen(5, 2024, QStringLiteral("Fünf"));
    // A second name of client 5's very file, spelt as a folder that ignores letter case finds it.
    ASSERT_EQ(::link(QFile::encodeName(u.datenPfad() + QStringLiteral("TORV005.MDB")).constData(),
                     QFile::encodeName(u.datenPfad() + QStringLiteral("torv005.mdb")).constData()),
              0);
    MandantenlisteEinlesen();
    struct Zeile {
        int nr;
        QString suchname, datei;
        bool eigen;
    };
    const std::vector<Zeile> erwartet{{1, QStringLiteral("Alte Kopie"), QStringLiteral("TORV001 - Kopie.MDB"), false},
                                      {1, QStringLiteral("Echter Mandant 1"), QStringLiteral("TORV001.MDB"), true},
                                      {5, QStringLiteral("Fünf"), QStringLiteral("TORV005.MDB"), true},
                                      {5, QStringLiteral("Fünf"), QStringLiteral("torv005.mdb"), true}};
    // In listing order, which leaves the order of the two spellings of client 5 open.
    const auto& l = mandantenliste().MandantenListe;
    ASSERT_EQ(l.size(), erwartet.size());
    EXPECT_EQ(l[0].datei, erwartet[0].datei);
    EXPECT_EQ(l[1].datei, erwartet[1].datei);
    for (const Zeile& e : erwartet) {
        SCOPED_TRACE(e.datei.toStdString());
        const auto z = std::find_if(l.begin(), l.end(), [&](const MandantenZeile& z) { return z.datei == e.datei; });
        ASSERT_NE(z, l.end());
        EXPECT_EQ(z->nr.toInt(), e.nr);
        EXPECT_EQ(z->suchname.toString(), e.suchname);
        EXPECT_EQ(IstMandantDateiVon(u.datenPfad(), z->datei, e.nr), e.eigen);
    }
    // A file of its own that only differs in letter case is another client's file.
    u.datenOrdner.write(QStringLiteral("torv001.mdb"), "anderes");
    EXPECT_FALSE(IstMandantDateiVon(u.datenPfad(), QStringLiteral("torv001.mdb"), 1));

    // What the client's record says after saving goes to its own row, not to the copy's.
    MandantenlisteAktualisieren(1, QStringLiteral("Neu"), 2025);
    EXPECT_EQ(l[0].suchname.toString(), QStringLiteral("Alte Kopie"));
    EXPECT_EQ(l[0].jahr.toInt(), 2019);
    EXPECT_EQ(l[1].suchname.toString(), QStringLiteral("Neu"));
    EXPECT_EQ(l[1].jahr.toInt(), 2025);
}

// A data folder whose first client file is a copy without its own file beside it: the change
// of data folder opens a client of the folder instead of going back for a number no file has.
TEST(DatenlaufwerkEinstellen, EineKopieOhneIhrenMandantenWirdUebergangen)
{
    MandantUmgebung u;
    u.beispielAnlegen();
    u.mandantAnlegen(1, 2020, QStringLiteral("Alt"));
    u.oeffnen(1);
    TestFolder anderer;
    ASSERT_TRUE(QFile::copy(u.datenPfad() + QStringLiteral("TORV001.MDB"), anderer.file(QStringLiteral("TORV002 - Kopie.MDB"))));
    ASSERT_TRUE(QFile::copy(u.datenPfad() + QStringLiteral("TORV001.MDB"), anderer.file(QStringLiteral("TORV005.MDB"))));
    setOrdnerAuswahl([&](const QString&, const QString&, const QString&) { return std::optional<QString>(anderer.path()); });
    ui::ScriptedScope s;
    DatenlaufwerkEinstellen();
    setOrdnerAuswahl(nullptr);
    EXPECT_TRUE(s->texte().isEmpty()) << s->texte().join(u'|').toStdString();
    EXPECT_EQ(programm().DatenVerzeichnis, anderer.path() + QLatin1Char('/'));
    EXPECT_EQ(mandant().AktuelleMandantNr, 5);
    EXPECT_FALSE(QFileInfo::exists(anderer.file(QStringLiteral("TORV002.MDB"))));
}
