/*
 * Tests the daily copy taken when a client is opened, the list of those copies and the restore
 * from one of them, against real files in a temporary data folder. The fixture replaces the
 * program's date, so opening the client on a chosen day produces a .BAK with that day in its name.
 * A restore then picks an entry from the list, asks through the scripted message scope, and keeps
 * the replaced database as a .SIK. Failure cases check that the open database, its account count
 * and the existing copies survive. Account counts serve as fingerprints: each posting between two
 * copies makes the states distinguishable.
 */
#include "clients/sicherung.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/tagessicherung.h"
#include "mandant_umgebung.h"
#include "platform/db/intern.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/zip/archiv.h"
#include "support/zweiterprozess.h"
#include "verdorben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Copies take their names from this file's base name: TORV001.MDB on 1 March 2024 gives
// TORV001_20240301.BAK, and a replaced state gives TORV001_20240302.SIK.
const QString kDatei = QStringLiteral("TORV001.MDB");

class Sicherung : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The function reads the member each time it is called, so assigning heute later moves the
        // program's day at once. It holds this fixture's address, which is why TearDown must take
        // it out again before the fixture is gone.
        setHeute([this] { return heute; });
        u.mandantAnlegen(1, 2020, QStringLiteral("Eins"));
        // This one account is the base of the counts below: a fresh client has 1, and each further
        // insert adds one.
        u.ausfuehren(kDatei, QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Kasse')"));
        programm().ProgrammOptionen.ErweitertesSicherheitskonzept = true;
        // Thirty days keeps the copies of cases that move only a few days; cases about the limit
        // set their own smaller value.
        programm().ProgrammOptionen.SicherheitskopieTage = 30;
    }
    void TearDown() override { setHeute({}); }

    // The client is opened (again) on that day, which takes the day's copy.
    void oeffnenAm(const QDate& tag)
    {
        // The day must be set before opening, since the copy is named and the old ones are judged
        // by it.
        heute = tag;
        // With client 1 already current, opening its main database again is enough; otherwise the
        // client is opened in full. A failed assertion here leaves only this helper, not the
        // calling test.
        if (mandant().AktuelleMandantNr == 1) ASSERT_TRUE(HauptdatenbankOeffnen());
        else u.oeffnen(1);
    }
    QStringList dateien(const QString& muster) const
    {
        // Sorting by name is also sorting by day, because the date stands in the names as year,
        // month, day. The expected lists rely on that.
        return QDir(u.datenPfad()).entryList({muster}, QDir::Files, QDir::Name);
    }
    int konten() const
    {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Konten"), db::dbOpenSnapshot);
        return rs.Fields(0).Value().toInt();
    }
    // Goes through the program's own list, so a restore gets its entry the way the program would
    // find it. Callers dereference the result directly, so a copy of that day must exist.
    std::optional<Sicherheitskopie> kopieVom(const QDate& tag) const
    {
        for (const auto& k : SicherheitskopienLesen(u.datenPfad(), kDatei))
            if (k.datum == tag) return k;
        return std::nullopt;
    }

    MandantUmgebung u;
    QDate heute{2024, 3, 1};
};

} // namespace

TEST_F(Sicherung, EineKopieJeTagBisZurAufbewahrungsgrenze)
{
    programm().ProgrammOptionen.SicherheitskopieTage = 2;
    // Has to exist before the first call that may show a message: it records the texts in
    // meldungen and supplies the replies queued in antworten.
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    // Opening twice on one day must still leave a single copy.
    oeffnenAm(QDate(2024, 3, 1));
    EXPECT_EQ(dateien(QStringLiteral("*.BAK")), QStringList{"TORV001_20240301.BAK"});
    oeffnenAm(QDate(2024, 3, 2));
    oeffnenAm(QDate(2024, 3, 3));
    // The copy dated exactly today minus the days stays.
    EXPECT_EQ(dateien(QStringLiteral("*.BAK")), (QStringList{"TORV001_20240301.BAK", "TORV001_20240302.BAK", "TORV001_20240303.BAK"}));
    // With two days to keep, the limit on 4 March is 2 March, so the copy of 1 March is the first
    // to go.
    oeffnenAm(QDate(2024, 3, 4));
    EXPECT_EQ(dateien(QStringLiteral("*.BAK")), (QStringList{"TORV001_20240302.BAK", "TORV001_20240303.BAK", "TORV001_20240304.BAK"}));
    EXPECT_TRUE(s->meldungen.empty());
    // Nothing of the work is left behind.
    EXPECT_TRUE(dateien(QStringLiteral("*.neu")).isEmpty());
    EXPECT_TRUE(dateien(QStringLiteral("Sich*")).isEmpty());
}

TEST_F(Sicherung, EinKaputterRestIstKeineTageskopie)
{
    // The file has today's name and begins like a zip archive, so neither its existence nor its
    // first bytes may count as a finished copy. The blank after the escape matters: without it,
    // the letters a and b would be read as further hex digits.
    u.datenOrdner.write(QStringLiteral("TORV001_20240301.BAK"), "PK\x03\x04 abgebrochen");
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    EXPECT_TRUE(s->meldungen.empty());
    // Zero means the archive checks out and holds the client file, so the remnant was replaced by
    // a real copy.
    EXPECT_EQ(packer::pruefen(u.datenPfad() + QStringLiteral("TORV001_20240301.BAK"), kDatei), 0);
}

TEST_F(Sicherung, OhneGuteKopieBleibenDieAlten)
{
    MandantUmgebung defekt;
    defekt.defektenMandantAnlegen(1);
    defekt.datenOrdner.write(QStringLiteral("TORV001_20200101.BAK"), "alt");
    // No client is opened here, so the file name is set by hand before the daily copy is called
    // directly.
    mandant().MandantDatei = kDatei;
    heute = QDate(2024, 3, 1);
    ui::ScriptedScope s;
    TagessicherungErstellen();
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Packen der aktuellen Datenbank")));
    // The copy from 2020 is far past the thirty days, yet it stays: old copies may go only once
    // today's has succeeded.
    EXPECT_EQ(QDir(defekt.datenPfad()).entryList({QStringLiteral("*.BAK")}, QDir::Files), QStringList{"TORV001_20200101.BAK"});
}

TEST_F(Sicherung, ListeNeuesteZuerst)
{
    ui::ScriptedScope s;
    // The days are deliberately out of order, so that neither creation order nor its reverse gives
    // the expected list.
    for (const QDate& d : {QDate(2024, 3, 1), QDate(2024, 3, 5), QDate(2024, 3, 3)}) oeffnenAm(d);
    // This has the latest date of the files here and would head the list if copies were not
    // filtered by the client's own file name.
    u.datenOrdner.write(QStringLiteral("TORV002_20240310.BAK"), "anderer Mandant");
    QStringList texte;
    for (const auto& k : SicherheitskopienLesen(u.datenPfad(), kDatei)) texte << SicherheitskopieText(k);
    EXPECT_EQ(texte, (QStringList{"Kopie vom: 05.03.2024, Datei: TORV001_20240305.BAK", "Kopie vom: 03.03.2024, Datei: TORV001_20240303.BAK",
                                  "Kopie vom: 01.03.2024, Datei: TORV001_20240301.BAK"}));
}

// A name whose characters are no plain date still gets the date of their numeric values.
TEST_F(Sicherung, ListeDatumAusDenZiffernwertenDesNamens)
{
    // Out-of-range parts roll over: month 13 of 2024 is January 2025, and 31 February 2024 is 2
    // March. Letters count as zero, so "ab" is month 0, the December before. For "abcdefgh" year 0
    // is taken as 2000, month 0 leads back to December 1999 and day 0 to 30 November 1999.
    for (const char* name : {"TORV001_20240115.BAK", "TORV001_20241301.BAK", "TORV001_20240231.BAK", "TORV001_2024ab15.BAK",
                             "TORV001_abcdefgh.BAK", "TORV001_2024 3 1.BAK"})
        u.datenOrdner.write(QString::fromLatin1(name), "x");
    QStringList texte;
    for (const auto& k : SicherheitskopienLesen(u.datenPfad(), kDatei)) texte << SicherheitskopieText(k);
    EXPECT_EQ(texte, (QStringList{"Kopie vom: 01.01.2025, Datei: TORV001_20241301.BAK", "Kopie vom: 02.03.2024, Datei: TORV001_20240231.BAK",
                                  "Kopie vom: 01.03.2024, Datei: TORV001_2024 3 1.BAK", "Kopie vom: 15.01.2024, Datei: TORV001_20240115.BAK", "Kopie vom: 15.12.2023, Datei: TORV001_2024ab15.BAK",
                                  "Kopie vom: 30.11.1999, Datei: TORV001_abcdefgh.BAK"}))
        << texte.join(u'\n').toStdString();
}

TEST_F(Sicherung, ZuruecksetzenBehaeltDenErstenStandDesTages)
{
    // Three states are built: the copy of 1 March holds 1 account, that of 2 March holds 2, and
    // the live database 3. The day stays 2 March for both restores, so both kept files compete for
    // the same name.
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')"), db::dbFailOnError);
    oeffnenAm(QDate(2024, 3, 2));
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Mandant SET Suchname = 'Geändert', Buchungsjahr = 2023"), db::dbFailOnError);
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Forderungen')"), db::dbFailOnError);
    ASSERT_EQ(konten(), 3);

    s->antworten = {ui::vbYes};
    ASSERT_TRUE(SicherheitskopieZuruecksetzen(*kopieVom(QDate(2024, 3, 1))));
    EXPECT_EQ(konten(), 1);
    EXPECT_TRUE(s->meldungen.size() == 1 && s->meldungen[0].text.startsWith(QStringLiteral(
                                                "Möchten Sie den Datenstand auf die folgende Sicherheitskopie\r\rvom: 01.03.2024\rDatei: TORV001_20240301.BAK")));
    // The replaced database is kept as it was, and the client's record is read anew.
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001_20240302.SIK"), QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt(), 3);
    // Marks the state after the first restore, so that the second kept file can be told from the
    // first.
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Mandant SET Suchname = 'Nochmal'"), db::dbFailOnError);

    // A second restore that day keeps the first one's copy of the data.
    s->antworten = {ui::vbYes};
    ASSERT_TRUE(SicherheitskopieZuruecksetzen(*kopieVom(QDate(2024, 3, 2))));
    EXPECT_EQ(konten(), 2);
    // The copy of 2 March was taken before the name was changed, so the client's record in memory
    // must show the original name again.
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Eins"));
    // The second kept file gets the suffix _2 instead of overwriting the first, which still holds
    // the 3 accounts from before any restore.
    EXPECT_EQ(dateien(QStringLiteral("*.SIK")), (QStringList{"TORV001_20240302.SIK", "TORV001_20240302_2.SIK"}));
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001_20240302.SIK"), QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt(), 3);
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001_20240302_2.SIK"), QStringLiteral("SELECT Suchname FROM Mandant")).toString(),
              QStringLiteral("Nochmal"));
    EXPECT_TRUE(dateien(QStringLiteral("Rueck*")).isEmpty());
}

TEST_F(Sicherung, ZuruecksetzenNachAenderungDesJahres)
{
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Mandant SET Buchungsjahr = 2023"), db::dbFailOnError);
    // The statement above changes only the database, so the year in memory is brought in line by
    // hand. The restore then has to return it to the 2020 stored in the copy.
    mandant().AktuellesBuchungsjahr = 2023;
    s->antworten = {ui::vbYes};
    ASSERT_TRUE(SicherheitskopieZuruecksetzen(*kopieVom(QDate(2024, 3, 1))));
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2020);
}

namespace {

// Leaves 5000 equal bytes, which are neither an archive nor a database, so the restore has nothing
// it could unpack or copy.
void ueberschreiben(const QString& bak)
{
    QFile f(bak);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(5000, 'x'));
}

void inhaltVerderben(const QString& bak)
{
    QFile f(bak);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray d = f.readAll();
    // The first 100 and last 200 bytes stay, which leaves the archive's leading header and the
    // directory at its end readable. The file still passes for an archive and fails only when its
    // content is unpacked. XOR with a non-zero value changes each byte it touches.
    for (qsizetype i = 100; i < d.size() - 200; i += 7) d[i] = char(d[i] ^ 0x5a);
    // Reading moved the position to the end; without going back, the damaged bytes would be
    // appended behind the good ones.
    f.seek(0);
    f.write(d);
}

// A copy that was never packed: the client file's own bytes (marked for a write-ahead log, so
// that reading it lays a log beside it), damaged after its header.
void ungepacktVerderben(const QString& bak)
{
    QFile mdb(QFileInfo(bak).absolutePath() + QStringLiteral("/") + kDatei);
    ASSERT_TRUE(mdb.open(QIODevice::ReadOnly));
    QByteArray d = mdb.readAll();
    // Offset 18 of the SQLite header holds the write version, and 2 means write-ahead log. Without
    // that mark the case would not test whether a log beside the copy is cleaned up.
    ASSERT_EQ(d.at(18), 2) << "client file not in WAL mode";
    // The 100-byte database header is left alone, so the file still looks like a database and the
    // damage shows only when its pages are read.
    for (qsizetype i = 100; i < d.size(); ++i) d[i] = char(d[i] ^ 0x5a);
    QFile f(bak);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(d);
}

// One way a restore can fail. A null verderben leaves the copy intact, and name becomes part of
// the test's name, so it must be unique and free of blanks and punctuation.
struct Fehlschlag {
    const char* name;
    void (*verderben)(const QString& bak);
    int antwort;
    const char* meldung;   // start of the message after the question; nullptr: none
};

class SicherungFehlschlag : public Sicherung, public ::testing::WithParamInterface<Fehlschlag> {};

} // namespace

TEST_P(SicherungFehlschlag, LaesstDieDatenbankBenutzbar)
{
    const Fehlschlag& fall = GetParam();
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')"), db::dbFailOnError);
    // Only the day moves; the client is not opened again, so there is no copy of 2 March and the
    // database in use holds 2 accounts against the copy's 1.
    heute = QDate(2024, 3, 2);
    if (fall.verderben) fall.verderben(u.datenPfad() + QStringLiteral("TORV001_20240301.BAK"));
    s->antworten = {fall.antwort};
    EXPECT_FALSE(SicherheitskopieZuruecksetzen(*kopieVom(QDate(2024, 3, 1))));
    // The question is the first message. Declining it must end the matter there, while a failure
    // adds exactly one message after it.
    if (!fall.meldung) {
        EXPECT_EQ(s->meldungen.size(), 1u);
    } else {
        ASSERT_EQ(s->meldungen.size(), 2u);
        EXPECT_TRUE(s->meldungen[1].text.startsWith(QString::fromUtf8(fall.meldung))) << s->meldungen[1].text.toStdString();
    }
    ASSERT_TRUE(mandant().Hauptdatenbank);
    // Two accounts show that the data in use is still the live state and not the copy's.
    EXPECT_EQ(konten(), 2);
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_TRUE(dateien(QStringLiteral("*.SIK")).isEmpty());
    EXPECT_TRUE(dateien(QStringLiteral("Rueck*")).isEmpty());
}

// Files that are no archive fail with the text about copying, whereas a damaged archive fails with
// the one about unpacking and an error number. The last argument turns each name into the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Faelle, SicherungFehlschlag,
    ::testing::Values(Fehlschlag{"abgelehnt", nullptr, ui::vbNo, nullptr},
                      Fehlschlag{"keinArchivKeineDatenbank", ueberschreiben, ui::vbYes,
                                 "Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)\r\r"},
                      Fehlschlag{"ungepacktBeschaedigt", ungepacktVerderben, ui::vbYes,
                                 "Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)\r\r"},
                      Fehlschlag{"beschaedigterInhalt", inhaltVerderben, ui::vbYes,
                                 "Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\rFehler-Nr: "}),
    [](const auto& info) { return std::string(info.param.name); });

// The second workstation is the helper of the maintenance tests.
TEST_F(Sicherung, NichtWaehrendEinAndererArbeitsplatzDenMandantenOffenHat)
{
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    ZweiterProzess anderer(QStringLiteral("MandantZweiterArbeitsplatz.Helfer"), u.datenPfad() + kDatei);
    // The other process must have the client open before the restore starts, otherwise there is
    // nothing to refuse.
    ASSERT_TRUE(anderer.bereit());
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')"), db::dbFailOnError);
    s->antworten = {ui::vbYes};
    EXPECT_FALSE(SicherheitskopieZuruecksetzen(*kopieVom(QDate(2024, 3, 1))));
    // The refusal comes after the question has been answered with yes, hence two messages.
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_TRUE(s->meldungen[1].text.startsWith(QStringLiteral("Das Zurücksetzen auf die Sicherheitskopie ist nicht möglich!\r\rDatenbank: ")));
    EXPECT_TRUE(s->meldungen[1].text.contains(QStringLiteral("Die Datenbank ist noch an einem anderen Arbeitsplatz geöffnet:\rBenutzer '")));
    EXPECT_EQ(konten(), 2);
    EXPECT_TRUE(dateien(QStringLiteral("*.SIK")).isEmpty());
    anderer.toeten();
}

namespace {

// Fills the client file on disk and returns a damaged version of its bytes; the file itself stays
// whole. Callers close the main database first. It checks with EXPECT because the ASSERT macros
// cannot be used in a function that returns a value.
QByteArray gefuelltUndVerdorben(const MandantUmgebung& u)
{
    const QString pfad = u.datenPfad() + kDatei;
    sicherungstest::fuellen(pfad);
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return sicherungstest::mitteVerdorben(f.readAll());
}

} // namespace

// A copy whose archive is whole but whose client file is damaged inside is not put in place:
// the day's text, the database as it was and open again, every copy kept.
TEST_F(Sicherung, EineKopieMitBeschaedigtemMandantenWirdNichtZurueckgesetzt)
{
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    HauptdatenbankSchliessen();
    const QByteArray verdorben = gefuelltUndVerdorben(u);
    TestFolder arbeit;
    // Packing bytes that are already damaged gives an archive with correct checksums, so only a
    // look into the unpacked database can reveal the fault.
    ASSERT_EQ(packer::packen(arbeit.write(QStringLiteral("x"), verdorben), u.datenPfad() + QStringLiteral("TORV001_20240302.BAK"), kDatei), 0);
    // Opening on 3 March copies the filled, whole client, which makes the third copy beside the
    // good one of 1 March and the damaged one of 2 March.
    oeffnenAm(QDate(2024, 3, 3));
    const QStringList kopien = dateien(QStringLiteral("*.BAK"));
    ASSERT_EQ(kopien.size(), 3);
    const QByteArray datenbank = u.datenOrdner.read(kDatei);
    s->antworten = {ui::vbYes};
    EXPECT_FALSE(SicherheitskopieZuruecksetzen(*kopieVom(QDate(2024, 3, 2))));
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_EQ(s->meldungen[1].text,
              QStringLiteral("Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\rFehler-Nr: 3049"));
    ASSERT_TRUE(mandant().Hauptdatenbank);
    // The account from SetUp plus the 4000 that the filling added, so the live data is still
    // there.
    EXPECT_EQ(konten(), 4001);
    EXPECT_EQ(dateien(QStringLiteral("*.BAK")), kopien);
    EXPECT_TRUE(dateien(QStringLiteral("*.SIK")).isEmpty());
    EXPECT_TRUE(dateien(QStringLiteral("Rueck*")).isEmpty());
    HauptdatenbankSchliessen();
    EXPECT_TRUE(u.datenOrdner.read(kDatei) == datenbank);
}

// The day's copy of a damaged client is refused with the day's text, and the older copies, the
// last good ones, stay, even those past the days to keep.
TEST_F(Sicherung, DieTageskopieEinesBeschaedigtenMandantenSagtEsUndBehaeltDieAlten)
{
    programm().ProgrammOptionen.SicherheitskopieTage = 1;
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    oeffnenAm(QDate(2024, 3, 2));
    HauptdatenbankSchliessen();
    const QByteArray verdorben = gefuelltUndVerdorben(u);
    QFile f(u.datenPfad() + kDatei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(verdorben), verdorben.size());
    // Closing writes out buffered bytes, so the backup below reads the complete damaged file.
    f.close();
    const QStringList kopien = dateien(QStringLiteral("*.BAK"));
    EXPECT_EQ(kopien, (QStringList{"TORV001_20240301.BAK", "TORV001_20240302.BAK"}));
    // With one day to keep, the limit is 8 March and both copies are past it; they would go if the
    // cleanup ran in spite of the failed packing.
    heute = QDate(2024, 3, 9);
    TagessicherungErstellen();
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Packen der aktuellen Datenbank in die Sicherheitskopie(.BAK). "
                                                               "Die Datei könnte beschädigt sein.\r\rFehler-Nr: 3049\rBeschreibung: ")))
        << s->meldungen[0].text.toStdString();
    EXPECT_TRUE(s->meldungen[0].text.contains(u.datenPfad() + kDatei));
    EXPECT_EQ(dateien(QStringLiteral("*.BAK")), kopien);
    EXPECT_TRUE(dateien(QStringLiteral("*.neu")).isEmpty());
    EXPECT_TRUE(dateien(QStringLiteral("Sich*")).isEmpty());
}

// A restore of a daily copy killed between keeping the client file and replacing it: the kept
// ".SIK" is a copy of the client as it was, a file of its own that later postings leave alone,
// and the client itself is whole and as it was.
TEST_F(Sicherung, ZuruecksetzenAbgebrochenNachDemBehaltenLaesstEineEigeneKopie)
{
    ui::ScriptedScope s;
    oeffnenAm(QDate(2024, 3, 1));
    oeffnenAm(QDate(2024, 3, 2));
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Forderungen')"), db::dbFailOnError);
    ASSERT_EQ(konten(), 2);
    const Sicherheitskopie kopie = *kopieVom(QDate(2024, 3, 1));

    // The restore runs in a child process so that it can be killed midway while the test lives on
    // to inspect the files. The hook set there exists only in the child's memory.
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        // After the kept file is there, before the client is replaced.
        db::detail::ersetzenHaken = [](int schritt) {
            // SIGKILL cannot be caught, so no destructor or cleanup runs, much as in a power cut
            // of the program.
            if (schritt == 1) ::raise(SIGKILL);
        };
        s->antworten = {ui::vbYes};
        SicherheitskopieZuruecksetzen(kopie);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    // The child exits with 3 if the restore gets past the hook, so this tells a kill at the
    // intended step from a restore that never reached it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    HauptdatenbankSchliessen();

    const QString sik = u.datenPfad() + QStringLiteral("TORV001_20240302.SIK");
    const QString datei = u.datenPfad() + kDatei;
    ASSERT_TRUE(QFileInfo::exists(sik));
    struct stat a {}, b {};
    ASSERT_EQ(::stat(QFile::encodeName(sik).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(datei).constData(), &b), 0);
    // A hard link would share the inode and have a link count of 2, and later postings to the
    // client would then change the kept file too.
    EXPECT_NE(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_nlink, 1u);
    // The mask drops the file type and compares only the permission bits, which the kept copy must
    // share with the client.
    EXPECT_EQ(a.st_mode & 07777, b.st_mode & 07777);
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001_20240302.SIK"), QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt(), 2);
    // Posting on into the client leaves the kept copy as it was.
    u.ausfuehren(kDatei, QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1800', 'Später')"));
    // The client goes from 2 to 3 accounts while the kept file stays at 2, which shows by content
    // what the inodes showed above.
    EXPECT_EQ(u.abfragen(kDatei, QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt(), 3);
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001_20240302.SIK"), QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt(), 2);
    EXPECT_TRUE(dateien(QStringLiteral("*.tmp")).isEmpty());
}
