// The daily copy and the repair and compaction of a client lay their work files in the data
// folder, which the whole office may write. A colleague lays links under the names they work with
// (pointing at a file of his, a database of his, another client) or swaps their work folder for a
// link, at each step and as a real race: nothing outside changes, no client becomes a link or
// another client's copy, and what the run says is true.
#include "core/heute.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/tagessicherung.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/zip/archiv.h"
#include "support/kollege.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <chrono>
#include <ctime>

namespace {

const QString kDatei = QStringLiteral("TORV001.MDB");

class VerweiseImDatenordner : public ::testing::Test {
protected:
    void SetUp() override
    {
        u.mandantAnlegen(1, 2020, QStringLiteral("Eins"));
        u.ausfuehren(kDatei, QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Kasse')"));
        u.mandantAnlegen(2, 2020, QStringLiteral("Zwei"));
        programm().ProgrammOptionen.ErweitertesSicherheitskonzept = true;
        programm().ProgrammOptionen.SicherheitskopieTage = 30;
        programm().DatenVerzeichnis = u.datenPfad();
        mandant().MandantDatei = kDatei;
        draussen = std::make_unique<kollege::Draussen>(u.datenPfad() + QStringLiteral("TORV002.MDB"), u.datenPfad() + QStringLiteral("TORV002.MDB"));
    }

    // The client file is still the client, as a file of its own.
    void mandantUnversehrt() const
    {
        EXPECT_TRUE(kollege::eigeneDatei(u.datenPfad() + kDatei));
        EXPECT_EQ(u.abfragen(kDatei, QStringLiteral("SELECT Suchname FROM Mandant")).toString(), QStringLiteral("Eins"));
    }

    // The day's copy, run again from the start each time.
    void tageskopie() const
    {
        const QString kopie = u.datenPfad() + TagessicherungName(kDatei, Heute());
        QFile::remove(kopie);
        ui::ScriptedScope s;
        TagessicherungErstellen();
        if (s->meldungen.empty()) {
            // Said nothing: the day's copy is there, a file of its own holding this client.
            ASSERT_TRUE(kollege::eigeneDatei(kopie));
            ASSERT_EQ(packer::pruefen(kopie, kDatei), 0);
            TestFolder ausgepackt;
            ASSERT_EQ(packer::entpacken(kopie, kDatei, ausgepackt.file(kDatei)), 0);
            EXPECT_EQ(packer::eintraege(kopie), QStringList{kDatei});
            QFile f(ausgepackt.file(kDatei));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("Eins"));
        } else {
            ASSERT_EQ(s->meldungen.size(), 1u);
            const QString& text = s->meldungen[0].text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler beim Packen der aktuellen Datenbank in die Sicherheitskopie(.BAK).")));
            EXPECT_TRUE(text.contains(QStringLiteral(" wurde während des Laufs umbenannt oder ersetzt."))
                        || text.contains(QStringLiteral(" wurde umbenannt oder ersetzt, kaum dass er angelegt war.")))
                << text.toStdString();
            EXPECT_FALSE(kollege::eigeneDatei(kopie)) << text.toStdString();
        }
        mandantUnversehrt();
    }

    // Repair and compaction as "repair all" runs them, and with the size report.
    void komprimieren(bool reparieren) const
    {
        ui::ScriptedScope s;
        const bool ok = DatenbankReparierenKomprimieren(kDatei, reparieren, false, true);
        ASSERT_EQ(s->meldungen.size(), 1u);
        const QString& text = s->meldungen[0].text;
        if (ok) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("Die Komprimierung wurde erfolgreich beendet!"))) << text.toStdString();
        } else {
            EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler bei der Reparatur der Datenbank!"))
                        || text.startsWith(QStringLiteral("Fehler beim Komprimieren der Datenbank!")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral(" wurde während des Laufs umbenannt oder ersetzt."))
                        || text.contains(QStringLiteral(" wurde umbenannt oder ersetzt, kaum dass er angelegt war.")))
                << text.toStdString();
            for (const char* w : {".TempTORV001.MDB-", ".TORV001.MDB.reparatur-"})
                EXPECT_TRUE(kollege::ersatzWahr(text, QLatin1String(w))) << text.toStdString();
        }
        mandantUnversehrt();
    }

    // A new client from the sample, as the client chooser makes it.
    void neuerMandant() const
    {
        const QString neu = u.datenPfad() + QStringLiteral("TORV007.MDB");
        ui::ScriptedScope s;
        bool ok = false;
        MandantNeuAnlegen(7, 2024, ok, QStringLiteral("Sieben"));
        if (ok) {
            EXPECT_TRUE(s->meldungen.empty());
            ASSERT_TRUE(kollege::eigeneDatei(neu));
            EXPECT_EQ(u.abfragen(QStringLiteral("TORV007.MDB"), QStringLiteral("SELECT Suchname FROM Mandant")).toString(), QStringLiteral("Sieben"));
            QFile::remove(neu);
        } else {
            ASSERT_EQ(s->meldungen.size(), 1u);
            const QString& text = s->meldungen[0].text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Bei der Erzeugung des neuen Mandanten ist ein Fehler aufgetreten!"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral(" wurde während des Laufs umbenannt oder ersetzt."))
                        || text.contains(QStringLiteral(" wurde umbenannt oder ersetzt, kaum dass er angelegt war."))
                        || text.contains(QStringLiteral(" liegt bereits eine Datei oder ein Verweis.")))
                << text.toStdString();
        }
        mandantUnversehrt();
    }

    // The names the runs work with in the data folder: their own and those of earlier versions.
    QStringList namen() const
    {
        const QString d = u.datenPfad();
        const QString kopie = d + TagessicherungName(kDatei, Heute());
        return {d + QStringLiteral("SichTORV001.MDB"), d + QStringLiteral("SichTORV001.MDB-journal"), kopie, kopie + QStringLiteral(".neu"),
                d + QStringLiteral("TempTORV001.MDB"), d + QStringLiteral("TORV001.MDB.reparatur"), d + QStringLiteral("TORV007.MDB")};
    }

    MandantUmgebung u;
    std::unique_ptr<kollege::Draussen> draussen;
};

} // namespace

TEST_F(VerweiseImDatenordner, DieTageskopieFuehrtBeiKeinemSchrittHinaus)
{
    kollege::beiJedemSchritt(*draussen, u.datenPfad(), {u.datenPfad()}, namen(), [this] { tageskopie(); }, 6);
}

TEST_F(VerweiseImDatenordner, DieKomprimierungFuehrtBeiKeinemSchrittHinaus)
{
    kollege::beiJedemSchritt(*draussen, u.datenPfad(), {u.datenPfad()}, namen(), [this] { komprimieren(false); }, 6);
}

TEST_F(VerweiseImDatenordner, DieReparaturFuehrtBeiKeinemSchrittHinaus)
{
    kollege::beiJedemSchritt(*draussen, u.datenPfad(), {u.datenPfad()}, namen(), [this] { komprimieren(true); }, 12);
}

// A new client is emptied and given its row before it has its name: never a database a link
// under that name points at.
TEST_F(VerweiseImDatenordner, EinNeuerMandantFuehrtBeiKeinemSchrittHinaus)
{
    u.beispielAnlegen();
    programm().ProgrammVerzeichnis = u.programmPfad();
    kollege::beiJedemSchritt(*draussen, u.datenPfad(), {u.datenPfad()}, namen(), [this] { neuerMandant(); }, 5);
}

// What a new client's run cut short left in its work folder goes with the next new client of
// that number once nothing was written there for a day; one written in just now (a run going on
// at another workstation) stays.
TEST_F(VerweiseImDatenordner, EinNeuerMandantRaeumtDieArbeitsordnerAbgebrochenerLaeufeAuf)
{
    u.beispielAnlegen();
    programm().ProgrammVerzeichnis = u.programmPfad();
    const QString alt = u.datenPfad() + QStringLiteral(".TORV007.MDB-abc123"), jung = u.datenPfad() + QStringLiteral(".TORV007.MDB-xyz789");
    for (const QString& o : {alt, jung}) {
        ASSERT_TRUE(QDir().mkpath(o));
        QFile f(o + QStringLiteral("/TORV007.MDB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const timespec vorZweiTagen{::time(nullptr) - 2 * 24 * 60 * 60, 0};
    const timespec zeiten[2] = {vorZweiTagen, vorZweiTagen};
    for (const QString& p : {alt + QStringLiteral("/TORV007.MDB"), alt})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), zeiten, 0), 0);
    neuerMandant();
    EXPECT_FALSE(QFileInfo::exists(alt));
    EXPECT_TRUE(QFileInfo::exists(jung + QStringLiteral("/TORV007.MDB")));
}

// A client file that is itself a link (laid by someone else in its place) is neither compacted,
// repaired nor made the day's copy of what it points at, and is left as it is.
TEST_F(VerweiseImDatenordner, EinMandantDerEinVerweisIstWirdNichtKomprimiert)
{
    const QString datei = u.datenPfad() + QStringLiteral("TORV003.MDB");
    ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(kollege::Ziel::Datenbank)).constData(), QFile::encodeName(datei).constData()), 0);
    for (const bool reparieren : {false, true}) {
        ui::ScriptedScope s;
        EXPECT_FALSE(DatenbankReparierenKomprimieren(QStringLiteral("TORV003.MDB"), reparieren, false, true));
        ASSERT_EQ(s->meldungen.size(), 1u);
        EXPECT_TRUE(s->meldungen[0].text.contains(QStringLiteral("' ist ein Verweis auf eine andere Datei. Sie wird weder komprimiert, "
                                                                 "repariert noch ersetzt")))
            << s->meldungen[0].text.toStdString();
    }
    EXPECT_TRUE(QFileInfo(datei).isSymLink());
    EXPECT_TRUE(draussen->unveraendert());
}

TEST_F(VerweiseImDatenordner, EinWaechterErreichtMitDerTageskopieNichtsDraussen)
{
    kollege::imWettlauf(*draussen, u.datenPfad(), {u.datenPfad()}, namen(),
                        {{u.datenPfad(), QStringLiteral(".SichTORV001.MDB-")}}, [this] { tageskopie(); });
}

TEST_F(VerweiseImDatenordner, EinWaechterErreichtMitDerKomprimierungNichtsDraussen)
{
    kollege::imWettlauf(*draussen, u.datenPfad(), {u.datenPfad()}, namen(),
                        {{u.datenPfad(), QStringLiteral(".TempTORV001.MDB-")}, {u.datenPfad(), QStringLiteral(".TORV001.MDB.reparatur-")}},
                        [this] { komprimieren(true); });
}

// A client file that someone else replaced by a link (to a database of his, to another client) is
// not opened as a client: not to be read, renumbered or written, nor copied for the day, which
// would lay what it points at into the shared folder. The user is told why, and the list of
// clients counts it among those that cannot be opened.
TEST_F(VerweiseImDatenordner, EinMandantDerEinVerweisIstWirdNichtGeoeffnet)
{
    const QString datei = u.datenPfad() + QStringLiteral("TORV003.MDB");
    for (const kollege::Ziel ziel : {kollege::Ziel::Datenbank, kollege::Ziel::Mandant}) {
        SCOPED_TRACE(kollege::name(ziel));
        ::unlink(QFile::encodeName(datei).constData());
        ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(ziel)).constData(), QFile::encodeName(datei).constData()), 0);
        {
            // The day's copy, should it meet the link all the same, copies nothing it points at.
            mandant().MandantDatei = QStringLiteral("TORV003.MDB");
            ui::ScriptedScope s;
            TagessicherungErstellen();
            mandant().MandantDatei = kDatei;
            ASSERT_EQ(s->meldungen.size(), 1u);
            const QString& text = s->meldungen[0].text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler beim Packen der aktuellen Datenbank in die Sicherheitskopie(.BAK)."))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("' ist ein Verweis auf eine andere Datei. Sie wird weder geöffnet noch kopiert")))
                << text.toStdString();
        }
        {
            ui::ScriptedScope s;
            bool ok = true;
            MandantOeffnen(3, ok);
            EXPECT_FALSE(ok);
            EXPECT_EQ(mandant().AktuelleMandantNr, -1);
            EXPECT_FALSE(mandant().Hauptdatenbank);
            ASSERT_EQ(s->texte().size(), 1) << s->texte().join(QStringLiteral(" | ")).toStdString();
            const QString& text = s->texte()[0];
            EXPECT_TRUE(text.startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: 3\r"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("' ist ein Verweis auf eine andere Datei. Sie wird weder geöffnet noch kopiert")))
                << text.toStdString();
        }
        {
            ui::ScriptedScope s;
            MandantenlisteEinlesen();
            QList<int> nummern;
            for (const MandantenZeile& z : mandantenliste().MandantenListe) nummern << z.nr.toInt();
            EXPECT_EQ(nummern, (QList<int>{1, 2}));
            EXPECT_EQ(mandantenliste().DefekteMandanten, QStringLiteral("3"));
        }
        EXPECT_TRUE(QFileInfo(datei).isSymLink());
        EXPECT_EQ(QDir(u.datenPfad()).entryList({QStringLiteral("TORV003_*")}, QDir::AllEntries | QDir::System), QStringList());
        EXPECT_TRUE(draussen->unveraendert());
    }
}

// The data folder reached through a link of the user's own (his way to the mounted share) holds
// clients like any other: only a link under a client's own name is refused.
TEST_F(VerweiseImDatenordner, EinDatenordnerHinterEinemVerweisWirdGeoeffnetWieJederAndere)
{
    TestFolder zugang;
    const QString ordner = zugang.file(QStringLiteral("Daten"));
    ASSERT_EQ(::symlink(QFile::encodeName(QDir(u.datenPfad()).absolutePath()).constData(), QFile::encodeName(ordner).constData()), 0);
    programm().DatenVerzeichnis = ordner + QLatin1Char('/');
    ui::ScriptedScope s;
    bool ok = false;
    MandantOeffnen(1, ok);
    ASSERT_TRUE(ok) << s->texte().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(s->texte().isEmpty());
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Bar' WHERE KontoNr = '1000'"), db::dbFailOnError);
    HauptdatenbankSchliessen();
    EXPECT_EQ(u.abfragen(kDatei, QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'")).toString(), QStringLiteral("Bar"));
    MandantenlisteEinlesen();
    EXPECT_EQ(int(mandantenliste().MandantenListe.size()), 2);
    EXPECT_TRUE(mandantenliste().DefekteMandanten.isEmpty());
}

// While the client is opened and written again and again, a colleague puts a link to a database of
// his in place of the client file and the file back, at random moments: whatever the opening
// met, nothing was read or written where the link points.
TEST_F(VerweiseImDatenordner, EinWaechterErreichtMitDemOeffnenNichtsDraussen)
{
    const QString datei = u.datenPfad() + kDatei;
    int geoeffnet = 0, laeufe = 0;
    kollege::Wechsler w(datei, draussen->fuer(kollege::Ziel::Datenbank));
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < ende) {
        ui::ScriptedScope s;
        bool ok = false;
        MandantOeffnen(1, ok);
        ++laeufe;
        if (!ok) continue;
        ++geoeffnet;
        vb::weiterBeiFehler([] {
            mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Bar' WHERE KontoNr = '1000'"),
                                             db::dbFailOnError);
        });
        HauptdatenbankSchliessen();
        mandant().AktuelleMandantNr = -1;
    }
    w.beenden();
    EXPECT_GE(w.verweise(), 1);
    EXPECT_GE(geoeffnet, 1);
    EXPECT_LT(geoeffnet, laeufe);
    EXPECT_TRUE(draussen->unveraendert());
    EXPECT_TRUE(kollege::eigeneDatei(datei));
}

// A pipe or a link of his under a name SQLite opens beside the client by itself (its journal
// files): every opening, and the day's copy that reads the client, ends at once with a message
// naming that file and what it is; nothing is read or written through it, the pipe is not waited
// on, and the client stays as it was.
TEST_F(VerweiseImDatenordner, EinePipeOderEinVerweisNebenDemMandantenHaeltNichtsAuf)
{
    enum class Art { Pipe, VerweisAufDatei, VerweisAufMandant };
    for (const char* rest : {"-journal", "-wal", "-shm"}) {
        for (const Art art : {Art::Pipe, Art::VerweisAufDatei, Art::VerweisAufMandant}) {
            for (const bool tageskopie : {false, true}) {
                SCOPED_TRACE(rest);
                SCOPED_TRACE(int(art));
                SCOPED_TRACE(tageskopie ? "Tageskopie" : "Öffnen");
                const QString neben = u.datenPfad() + kDatei + QLatin1String(rest);
                const QByteArray n = QFile::encodeName(neben);
                if (art == Art::Pipe) ASSERT_EQ(::mkfifo(n.constData(), 0666), 0);
                else
                    ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(art == Art::VerweisAufDatei ? kollege::Ziel::Datei : kollege::Ziel::Mandant))
                                            .constData(),
                                        n.constData()),
                              0);
                kollege::Pipenwache wache(neben);
                ui::ScriptedScope s;
                QElapsedTimer uhr;
                uhr.start();
                if (tageskopie) {
                    QFile::remove(u.datenPfad() + TagessicherungName(kDatei, Heute()));
                    TagessicherungErstellen();
                } else {
                    mandant().AktuelleMandantNr = -1;
                    bool ok = true;
                    MandantOeffnen(1, ok);
                    EXPECT_FALSE(ok);
                    EXPECT_FALSE(mandant().Hauptdatenbank);
                }
                EXPECT_LT(uhr.elapsed(), 1000);
                wache.beenden();
                EXPECT_FALSE(wache.hing());
                ASSERT_EQ(s->texte().size(), 1) << s->texte().join(QStringLiteral(" | ")).toStdString();
                const QString was = art == Art::Pipe ? QStringLiteral("' ist keine gewöhnliche Datei, sondern eine benannte Pipe.")
                                                     : QStringLiteral("' ist ein Verweis auf eine andere Datei.");
                EXPECT_TRUE(s->texte()[0].contains(QStringLiteral("Die Datei '") + QDir::toNativeSeparators(neben) + was)) << s->texte()[0].toStdString();
                EXPECT_FALSE(kollege::eigeneDatei(u.datenPfad() + TagessicherungName(kDatei, Heute())));
                ASSERT_EQ(::unlink(n.constData()), 0);
                EXPECT_TRUE(draussen->unveraendert());
                mandantUnversehrt();
                if (HasFailure()) return;
            }
        }
    }
}
