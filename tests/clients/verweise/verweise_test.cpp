// The runs that lay files beside the clients, in "Archiv" and in the program folder: the restore of
// a daily copy, the copy into a new client, the year archive and the restore of all clients. A
// colleague who may write those folders lays links under the names they work with (pointing at a
// file of his, a database of his, another client) or swaps their work folders for links, at each
// step and as a real race: nothing outside changes, no client becomes a link or another client's
// copy, and what the run says is true.
#include "clients/archiv.h"
#include "clients/datensicherung.h"
#include "clients/sicherung.h"
#include "clients/wartung.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "core/tagessicherung.h"
#include "mandant_umgebung.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "support/kollege.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Bare file name: `ausfuehren`, `abfragen` and `konten` take it as it is, while calls on the file
// system need `u.datenPfad()` in front.
const QString kEins = QStringLiteral("TORV001.MDB");

// Whether a message says that a name the run works with was taken or swapped.
bool nenntVerweis(const QString& text)
{
    // One of the four wordings is enough, because which one appears depends on the step that meets
    // the link. They are matched as fragments since the names before them differ. The wording "ist
    // ein Verweis auf eine andere Datei" is not among them, so tests that expect it look for it
    // themselves.
    return text.contains(QStringLiteral(" wurde während des Laufs umbenannt oder ersetzt."))
           || text.contains(QStringLiteral(" wurde umbenannt oder ersetzt, kaum dass er angelegt war."))
           || text.contains(QStringLiteral(" liegt bereits eine Datei oder ein Verweis."))
           || text.contains(QStringLiteral("' ist bereits vorhanden."));
}

QString alleTexte(ui::ScriptedScope& s)
{
    // The separator keeps neighbouring messages apart, so a searched sentence cannot be found half
    // in one message and half in the next. The result serves both for such searches and as the
    // output of a failed check.
    return s->texte().join(QStringLiteral(" | "));
}

int konten(const MandantUmgebung& u, const QString& datei)
{
    // Asks the file by its name in the data folder, not the database the program holds open;
    // `offeneKonten` does the latter.
    return u.abfragen(datei, QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt();
}

bool eigeneDatei(const QString& pfad)
{
    return kollege::eigeneDatei(pfad);
}

// Common start of the fixtures: client 1 with one account, client 2 with one booking, and a fixed
// day. Derived fixtures call this `SetUp` first, because they open client 1 or back up both files
// right afterwards.
class VerweiseBeiDenLaeufen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The day goes into file names: the lists of names further down carry "20240302"
        // literally, so another day here needs other names there.
        setHeute([] { return QDate(2024, 3, 2); });
        u.mandantAnlegen(1, 2020, QStringLiteral("Eins"));
        // The account counts of the tests start from this one row: 1 means the state of the copy,
        // 2 means account 1400 was added later.
        u.ausfuehren(kEins, QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Kasse')"));
        u.mandantAnlegen(2, 2020, QStringLiteral("Zwei"));
        u.ausfuehren(QStringLiteral("TORV002.MDB"),
                     QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Buchungstext) VALUES (1, #2019-08-01#, 'seine Buchung')"));
        // Made last, when TORV002.MDB exists and already holds its booking. Both arguments name
        // that file here; `Gesamtruecksicherung` puts another object in its place, with client 9
        // first.
        draussen = std::make_unique<kollege::Draussen>(u.datenPfad() + QStringLiteral("TORV002.MDB"), u.datenPfad() + QStringLiteral("TORV002.MDB"));
    }
    // Without this the fixed day would stay set for tests that run later in the same process.
    void TearDown() override { setHeute({}); }

    // Declared before `draussen`, so it is destroyed after it and the folders are still there when
    // `draussen` goes.
    MandantUmgebung u;
    // A pointer, because the paths it needs exist only once `SetUp` has created the clients, and
    // because a derived fixture may replace it.
    std::unique_ptr<kollege::Draussen> draussen;
};

// ---- The restore of a daily copy -------------------------------------------------------------

class Tagesruecksicherung : public VerweiseBeiDenLaeufen {
protected:
    void SetUp() override
    {
        VerweiseBeiDenLaeufen::SetUp();
        // Both options have to be set before client 1 is opened, since the opening is what makes
        // the day's copy.
        programm().ProgrammOptionen.ErweitertesSicherheitskonzept = true;
        programm().ProgrammOptionen.SicherheitskopieTage = 30;
        u.oeffnen(1);   // the day's copy: one account
        const auto kopien = SicherheitskopienLesen(u.datenPfad(), kEins);
        ASSERT_EQ(kopien.size(), 1u);
        // The entry is taken once and used for every round; the rounds change the client, not this
        // entry.
        kopie = kopien.front();
    }
    // The client as the restore finds it: two accounts, the copy one.
    void nachgebucht() const
    {
        // Deleting first makes the step repeatable: whether account 1400 is there from an earlier
        // round or was lost in a restore, the client ends with 1000 and 1400, two accounts. It
        // writes through the open database, so a client must be open.
        mandant().Hauptdatenbank.Execute(QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '1400'"), db::dbFailOnError);
        mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Danach')"), db::dbFailOnError);
    }
    int offeneKonten() const
    {
        // Reads through the connection the run left behind, so it shows what the program itself
        // now works with.
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Konten"), db::dbOpenSnapshot);
        return rs.Fields(0).Value().toInt();
    }
    // One complete round, which restores its own starting state so that it can run again and
    // again. Success and refusal are both allowed, since a link need not stand in the way; what is
    // checked is that the return value, the messages and the data agree. It returns nothing
    // because gtest's ASSERT macros need a void function, and a failed one leaves only this round.
    void zuruecksetzen() const
    {
        nachgebucht();
        // Leftovers of an earlier round would spoil the check for exactly one .SIK file. Where
        // such a name is a link, the link is removed and not its target.
        for (const QString& n : QDir(u.datenPfad()).entryList({QStringLiteral("TORV001_*.SIK")}, QDir::Files)) QFile::remove(u.datenPfad() + n);
        ui::ScriptedScope s;
        // Answers the run's question, which is therefore message 0; a refusal comes after it as
        // message 1.
        s->antworten = {ui::vbYes};
        const bool ok = SicherheitskopieZuruecksetzen(kopie);
        // Whatever the outcome, the client has to be open again, and `offeneKonten` below relies
        // on it.
        ASSERT_TRUE(mandant().Hauptdatenbank);
        EXPECT_TRUE(eigeneDatei(u.datenPfad() + kEins));
        if (ok) {
            EXPECT_EQ(s->meldungen.size(), 1u) << alleTexte(s).toStdString();   // the question only
            // The copy was taken with one account, so 1 shows that its content is now in the
            // client. The replaced state with 2 accounts must lie in the .SIK file checked below.
            EXPECT_EQ(offeneKonten(), 1);
            QStringList sik;
            for (const QString& n : QDir(u.datenPfad()).entryList({QStringLiteral("TORV001_*.SIK")}, QDir::Files))
                if (eigeneDatei(u.datenPfad() + n)) sik << n;
            ASSERT_EQ(sik.size(), 1u);
            EXPECT_TRUE(eigeneDatei(u.datenPfad() + sik.front()));
            EXPECT_EQ(konten(u, sik.front()), 2);
        } else {
            ASSERT_EQ(s->meldungen.size(), 2u) << alleTexte(s).toStdString();
            EXPECT_TRUE(nenntVerweis(s->meldungen[1].text)) << s->meldungen[1].text.toStdString();
            EXPECT_TRUE(kollege::ersatzWahr(s->meldungen[1].text, QStringLiteral(".RueckTORV001.MDB-"))) << s->meldungen[1].text.toStdString();
            // A refused restore leaves account 1400 in place: 2, where the copy would have given
            // 1.
            EXPECT_EQ(offeneKonten(), 2);
        }
    }
    QStringList namen() const
    {
        // The names the run can be expected to use, all with full path. The work folder is missing
        // here because only the start of its name is known; the race test passes that separately.
        const QString d = u.datenPfad();
        return {d + QStringLiteral("RueckTORV001.MDB"), d + QStringLiteral("RueckTORV001.MDB-journal"), d + QStringLiteral("TORV001_20240302.SIK"),
                d + QStringLiteral("TORV001_20240302.SIK.tmp"), d + QStringLiteral("TORV001_20240302_2.SIK")};
    }

    // Its `datei` is a bare name without folder, as the use with `u.datenPfad()` shows.
    Sicherheitskopie kopie;
};

TEST_F(Tagesruecksicherung, FuehrtBeiKeinemSchrittHinaus)
{
    kollege::beiJedemSchritt(*draussen, u.datenPfad(), {u.datenPfad()}, namen(), [this] { zuruecksetzen(); }, 8);
}

TEST_F(Tagesruecksicherung, EinWaechterErreichtNichtsDraussen)
{
    // Each pair is a folder and the start of a dotted name in it, for entries whose full name
    // cannot be listed beforehand.
    kollege::imWettlauf(*draussen, u.datenPfad(), {u.datenPfad()}, namen(),
                        {{u.datenPfad(), QStringLiteral(".RueckTORV001.MDB-")}, {u.datenPfad(), QStringLiteral(".TORV001_")}},
                        [this] { zuruecksetzen(); });
}

// While the client is open a colleague puts a link (to a database of his, to another client) in
// place of its file: the restore replaces nothing, the client is not opened again through the
// link, and the user is told that the file is a link.
TEST_F(Tagesruecksicherung, EinMandantDerZumVerweisWurdeWirdNichtErsetztNochGeoeffnet)
{
    const QString datei = u.datenPfad() + kEins;
    // The client's own file waits here during the round. It stays in the same folder, so moving it
    // is a plain rename and the open connection keeps its file.
    const QString beiseite = u.datenPfad() + QStringLiteral("seins.dat");
    for (const kollege::Ziel ziel : {kollege::Ziel::Datenbank, kollege::Ziel::Mandant}) {
        SCOPED_TRACE(kollege::name(ziel));
        // The round before left the client closed, so the second target needs it opened again. The
        // number is set to -1 first so that client 1 does not still count as the current one.
        if (!mandant().Hauptdatenbank) {
            mandant().AktuelleMandantNr = -1;
            u.oeffnen(1);
        }
        ASSERT_TRUE(mandant().Hauptdatenbank);
        // Must come before the swap, so that the two accounts are in the client's own file, which
        // is counted at the end of the round.
        nachgebucht();
        ASSERT_EQ(::rename(QFile::encodeName(datei).constData(), QFile::encodeName(beiseite).constData()), 0);
        // `symlink` does not replace an existing name, hence the rename before it.
        ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(ziel)).constData(), QFile::encodeName(datei).constData()), 0);
        {
            ui::ScriptedScope s;
            s->antworten = {ui::vbYes};
            EXPECT_FALSE(SicherheitskopieZuruecksetzen(kopie));
            // The opposite of what `zuruecksetzen` expects: under the client's name there is only
            // the link, so nothing may be open.
            EXPECT_FALSE(mandant().Hauptdatenbank);
            // The question and at least one refusal. Their number is left open because both the
            // replacing and the opening again can report the link.
            ASSERT_GE(s->meldungen.size(), 2u) << alleTexte(s).toStdString();
            // This wording belongs to the replacing and may stand in any of the messages; the one
            // checked below belongs to the opening and has to be the last.
            EXPECT_TRUE(alleTexte(s).contains(QStringLiteral("' ist ein Verweis auf eine andere Datei. Sie wird weder komprimiert, repariert noch ersetzt")))
                << alleTexte(s).toStdString();
            const QString& letzte = s->meldungen.back().text;
            EXPECT_TRUE(letzte.contains(QDir::toNativeSeparators(datei))) << letzte.toStdString();
            EXPECT_TRUE(letzte.contains(QStringLiteral("' ist ein Verweis auf eine andere Datei. Sie wird weder geöffnet noch kopiert")))
                << letzte.toStdString();
        }
        // Checked before the tidying up: the run must neither remove the link nor put a file in
        // its place.
        EXPECT_TRUE(QFileInfo(datei).isSymLink());
        EXPECT_TRUE(draussen->unveraendert());
        ASSERT_EQ(::unlink(QFile::encodeName(datei).constData()), 0);
        ASSERT_EQ(::rename(QFile::encodeName(beiseite).constData(), QFile::encodeName(datei).constData()), 0);
        // Counted in the client's own file after it has its name back; the copy would have given
        // 1.
        EXPECT_EQ(konten(u, kEins), 2);   // nothing of the copy went in
    }
}

// His link under the name of a daily copy the list shows (to a database of his, to another client,
// to a file of his): the restore reads nothing through it, says that the copy is a link, and the
// client stays as it was and open; a copy of its own under that name is restored as before.
TEST_F(Tagesruecksicherung, EineKopieDieEinVerweisIstWirdNichtGelesen)
{
    const QString bak = u.datenPfad() + kopie.datei;
    // The genuine copy is kept here through the three rounds and gets its name back for the last,
    // successful restore.
    const QString eigene = u.datenPfad() + QStringLiteral("eigene.bak");
    ASSERT_EQ(::rename(QFile::encodeName(bak).constData(), QFile::encodeName(eigene).constData()), 0);
    for (const kollege::Ziel ziel : {kollege::Ziel::Datenbank, kollege::Ziel::Mandant, kollege::Ziel::Datei}) {
        SCOPED_TRACE(kollege::name(ziel));
        ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(ziel)).constData(), QFile::encodeName(bak).constData()), 0);
        // The client stays open through every refusal in this test, so the rounds need no opening
        // in between.
        nachgebucht();
        {
            ui::ScriptedScope s;
            s->antworten = {ui::vbYes};
            EXPECT_FALSE(SicherheitskopieZuruecksetzen(kopie));
            ASSERT_EQ(s->meldungen.size(), 2u) << alleTexte(s).toStdString();
            // Compared as a whole, so that the user is told the path, the reason and that the
            // database was not replaced. The text uses \r for its line breaks.
            EXPECT_EQ(s->meldungen[1].text, QStringLiteral("Das Zurücksetzen auf die Sicherheitskopie ist nicht möglich!\r\rDie Sicherheitskopie '")
                                                 + QDir::toNativeSeparators(bak)
                                                 + QStringLiteral("' ist ein Verweis auf eine andere Datei. Sie wird weder entpackt noch "
                                                                  "kopiert, und es wird nichts durch sie hindurch gelesen.\r\rDie Datenbank "
                                                                  "wurde nicht ersetzt."));
        }
        ASSERT_TRUE(mandant().Hauptdatenbank);
        EXPECT_EQ(offeneKonten(), 2);
        EXPECT_TRUE(eigeneDatei(u.datenPfad() + kEins));
        // No .SIK file means the refusal came before the client's present state was put aside, and
        // no hidden entry means no work folder was left behind.
        EXPECT_EQ(QDir(u.datenPfad()).entryList({QStringLiteral("TORV001_*.SIK")}, QDir::Files), QStringList());
        EXPECT_EQ(kollege::versteckteEintraege(u.datenPfad()), QStringList());
        EXPECT_TRUE(draussen->unveraendert());
        // The link itself has to survive as well; the run must not clear it away as if it were a
        // damaged copy.
        EXPECT_TRUE(QFileInfo(bak).isSymLink());
        ASSERT_EQ(::unlink(QFile::encodeName(bak).constData()), 0);
    }
    ASSERT_EQ(::rename(QFile::encodeName(eigene).constData(), QFile::encodeName(bak).constData()), 0);
    // Uses the same `kopie` entry as the refused rounds, which shows that the link alone was the
    // reason for the refusals.
    zuruecksetzen();
}

// ---- The copy into a new client --------------------------------------------------------------

class UmkopierenUnterVerweisen : public VerweiseBeiDenLaeufen {
protected:
    void SetUp() override
    {
        VerweiseBeiDenLaeufen::SetUp();
        // The run copies the client that is open, so client 1 has to be the current one at the
        // start of each round.
        u.oeffnen(1);
    }
    // One complete round with three permitted endings, told apart by the message text because the
    // run returns no value: copied, number already taken, or failed on a link. Each ending leaves
    // client 1 as the current one, ready for the next round.
    void umkopieren() const
    {
        const QString neu = u.datenPfad() + QStringLiteral("TORV012.MDB");
        ui::ScriptedScope s;
        // The number for the new client is typed in, not chosen from a question; with it the
        // target becomes TORV012.MDB.
        s->eingaben = {QStringLiteral("12")};
        MandantUmkopieren();
        ASSERT_EQ(s->meldungen.size(), 1u) << alleTexte(s).toStdString();
        const QString& text = s->meldungen[0].text;
        if (text == QStringLiteral("Der neue Mandant wurde angelegt, aktiviert und umkopiert.")) {
            EXPECT_EQ(mandant().AktuelleMandantNr, 12);
            // After a success client 12 is the open one. It is closed before its file is read by
            // name and deleted, and client 1 is opened again for the next round.
            HauptdatenbankSchliessen();
            ASSERT_TRUE(eigeneDatei(neu));
            EXPECT_EQ(konten(u, QStringLiteral("TORV012.MDB")), 1);
            // The content comes from client 1 but the number inside must be the new one: one
            // account as in the source, and `MandantNr` 12 instead of 1.
            EXPECT_EQ(u.abfragen(QStringLiteral("TORV012.MDB"), QStringLiteral("SELECT MandantNr FROM Mandant")).toInt(), 12);
            QFile::remove(neu);
            u.oeffnen(1);
        } else if (text.startsWith(QStringLiteral("Die Mandant-Nr ist bereits vorhanden!"))) {
            // A link laid before the run looked: the number is taken, and nothing was closed.
            EXPECT_EQ(mandant().AktuelleMandantNr, 1);
            // The name may be occupied by the colleague's link, so the check is that no file of
            // the run's own is there, not that the name is free.
            EXPECT_FALSE(eigeneDatei(neu));
        } else {
            EXPECT_TRUE(text.startsWith(QStringLiteral("Bei der Erzeugung des neuen Mandanten ist ein Fehler aufgetreten!"))) << text.toStdString();
            EXPECT_TRUE(nenntVerweis(text)) << text.toStdString();
            // The failed run must have gone back to the client it copied from.
            EXPECT_EQ(mandant().AktuelleMandantNr, 1);
            EXPECT_FALSE(eigeneDatei(neu));
        }
        // Holds for all three endings: copying only reads the source, which keeps its single
        // account.
        EXPECT_EQ(konten(u, kEins), 1);
    }
    QStringList namen() const
    {
        // The name during the copying and the final one. The work folder's name is known only by
        // its start and is passed in the race test.
        return {u.datenPfad() + QStringLiteral("TempTORV012.MDB"), u.datenPfad() + QStringLiteral("TORV012.MDB")};
    }
};

TEST_F(UmkopierenUnterVerweisen, FuehrtBeiKeinemSchrittHinaus)
{
    kollege::beiJedemSchritt(*draussen, u.datenPfad(), {u.datenPfad()}, namen(), [this] { umkopieren(); }, 5);
}

TEST_F(UmkopierenUnterVerweisen, EinWaechterErreichtNichtsDraussen)
{
    kollege::imWettlauf(*draussen, u.datenPfad(), {u.datenPfad()}, namen(), {{u.datenPfad(), QStringLiteral(".TORV012.MDB-")}},
                        [this] { umkopieren(); });
}

// The copy has its name, and before it is opened as the new client a colleague puts a link (to a
// database of his, to another client) in its place: it is not opened, nothing is written where the
// link points, the user is told why, and the client copied from is open again.
TEST_F(UmkopierenUnterVerweisen, EineKopieDieEinVerweisWurdeWirdNichtGeoeffnet)
{
    const QString neu = u.datenPfad() + QStringLiteral("TORV012.MDB");
    for (const kollege::Ziel ziel : {kollege::Ziel::Datenbank, kollege::Ziel::Mandant}) {
        SCOPED_TRACE(kollege::name(ziel));
        {
            // Has to exist before the run starts, and the block ends it before the next target
            // gets its own object.
            kollege::ErsetztDurchVerweis seiner(neu, draussen->fuer(ziel));
            ui::ScriptedScope s;
            s->eingaben = {QStringLiteral("12")};
            MandantUmkopieren();
            // Shows that the swap really took place; without it the test could pass with no link
            // ever met.
            ASSERT_TRUE(seiner.ersetzt());
            ASSERT_EQ(s->texte().size(), 1) << alleTexte(s).toStdString();
            const QString& text = s->texte()[0];
            // The message is about changing to client 12, not about creating it. That places the
            // refusal at the opening, after the copy was already complete.
            EXPECT_TRUE(text.startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: 12\r"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("' ist ein Verweis auf eine andere Datei. Sie wird weder geöffnet noch kopiert")))
                << text.toStdString();
        }
        EXPECT_EQ(mandant().AktuelleMandantNr, 1);
        EXPECT_TRUE(mandant().Hauptdatenbank);
        // The link is still there because the run must not clear up through or over it; it is
        // removed below so that the next round finds the name free.
        EXPECT_TRUE(QFileInfo(neu).isSymLink());
        EXPECT_TRUE(draussen->unveraendert());
        ::unlink(QFile::encodeName(neu).constData());
    }
}

// A link of his under the name the new client's log will have ("TORV012.MDB-wal"), laid before
// the copy: whatever step meets it says which file it is and that it is a link, never a file ''
// that was not found, and nothing of his changes.
TEST_F(UmkopierenUnterVerweisen, EinVerweisNebenDerKopieWirdGenannt)
{
    // Both side files of a database are tried, since either name may be opened together with
    // TORV012.MDB.
    for (const char* rest : {"-wal", "-journal"}) {
        SCOPED_TRACE(rest);
        const QString neben = u.datenPfad() + QStringLiteral("TORV012.MDB") + QLatin1String(rest);
        ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(kollege::Ziel::Mandant)).constData(), QFile::encodeName(neben).constData()), 0);
        {
            ui::ScriptedScope s;
            s->eingaben = {QStringLiteral("12")};
            // Neither the number of messages nor the success is checked, because the link may be
            // met at different steps; what counts is that it is named.
            MandantUmkopieren();
            const QString texte = alleTexte(s);
            EXPECT_TRUE(texte.contains(QStringLiteral("Die Datei '") + QDir::toNativeSeparators(neben)
                                       + QStringLiteral("' ist ein Verweis auf eine andere Datei.")))
                << texte.toStdString();
            EXPECT_FALSE(texte.contains(QStringLiteral("Die Datei '' wurde nicht gefunden."))) << texte.toStdString();
        }
        EXPECT_TRUE(draussen->unveraendert());
        EXPECT_TRUE(QFileInfo(neben).isSymLink());
        ::unlink(QFile::encodeName(neben).constData());
        // The run may have got as far as creating or opening client 12. So whatever is open is
        // closed, the file is deleted, and the number is reset before client 1 is opened for the
        // next suffix.
        HauptdatenbankSchliessen();
        QFile::remove(u.datenPfad() + QStringLiteral("TORV012.MDB"));
        mandant().AktuelleMandantNr = -1;
        u.oeffnen(1);
    }
}

// ---- The year archive ------------------------------------------------------------------------

class Jahresarchiv : public VerweiseBeiDenLaeufen {
protected:
    void SetUp() override
    {
        VerweiseBeiDenLaeufen::SetUp();
        // Two bookings in different years tell the archive from the client: the archive of 2019
        // must hold 1 of them, the client keeps 2.
        u.ausfuehren(kEins, QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, EA) "
                                            "VALUES (1, #2019-03-01#, '1000', '1000', 1, 1, False)"));
        u.ausfuehren(kEins, QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, EA) "
                                            "VALUES (2, #2018-03-01#, '1000', '1000', 1, 1, False)"));
        u.oeffnen(1);
        // Both folders are made beforehand so that links can be laid in them, and the folders
        // themselves swapped, from the first step on. The names go through UTF-8 because of the
        // umlaut.
        for (const char* o : {"Archiv", "Betriebsprüfung"}) QDir(u.datenPfad()).mkpath(QString::fromUtf8(o));
    }
    // The run makes two files with the same name, one here and one in the folder below; a success
    // needs both.
    QString archiv() const { return u.datenPfad() + QStringLiteral("Archiv/Jahr2019TORV001.MDB"); }
    QString pruefung() const { return u.datenPfad() + QStringLiteral("Betriebsprüfung/Jahr2019TORV001.MDB"); }
    // One complete round. Like the other rounds it accepts success and refusal, and then checks
    // that the messages and the files fit the returned value.
    void archivieren() const
    {
        // The results of the last round go first, so that files found after a success come from
        // this one.
        QFile::remove(archiv());
        QFile::remove(pruefung());
        ui::ScriptedScope s;
        const bool ok = ArchivErstellen(2019);
        ASSERT_FALSE(s->meldungen.empty());
        ASSERT_TRUE(mandant().Hauptdatenbank);
        // Archiving only copies: both bookings stay in the client, also when the run fails.
        EXPECT_EQ(u.abfragen(kEins, QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
        if (ok) {
            EXPECT_TRUE(s->meldungen.back().text.startsWith(QStringLiteral("Die Archivierungsfunktion ist beendet!")));
            for (const QString& d : {archiv(), pruefung()}) ASSERT_TRUE(eigeneDatei(d)) << d.toStdString();
            // Of the bookings of 2018 and 2019 only the latter may be in the archive. The second
            // file is checked by another table, `Buchungsprotokoll`, which has to hold one row.
            EXPECT_EQ(u.abfragen(QStringLiteral("Archiv/Jahr2019TORV001.MDB"), QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 1);
            EXPECT_EQ(u.abfragen(QStringLiteral("Betriebsprüfung/Jahr2019TORV001.MDB"), QStringLiteral("SELECT COUNT(*) FROM Buchungsprotokoll"))
                          .toInt(),
                      1);
        } else {
            // All messages are searched, since the one naming the link need not be the last. The
            // closing message must be missing altogether.
            const QString texte = alleTexte(s);
            EXPECT_FALSE(texte.contains(QStringLiteral("Die Archivierungsfunktion ist beendet!")));
            EXPECT_TRUE(nenntVerweis(texte)) << texte.toStdString();
        }
    }
    QStringList namen() const
    {
        QStringList l;
        // Four names in each of the two folders, eight in all: the new file, its side files and
        // the finished archive.
        for (const QString& o : {u.datenPfad() + QStringLiteral("Archiv/"), u.datenPfad() + QStringLiteral("Betriebsprüfung/")})
            l << o + QStringLiteral("NeuJahr2019TORV001.MDB") << o + QStringLiteral("NeuJahr2019TORV001.MDBAlt")
              << o + QStringLiteral("NeuJahr2019TORV001.MDB-journal") << o + QStringLiteral("Jahr2019TORV001.MDB");
        return l;
    }
    QStringList ordner() const
    {
        // The data folder is included, as "Archiv" and "Betriebsprüfung" are entries in it and can
        // be swapped there.
        return {u.datenPfad(), u.datenPfad() + QStringLiteral("Archiv"), u.datenPfad() + QStringLiteral("Betriebsprüfung")};
    }
};

TEST_F(Jahresarchiv, FuehrtBeiKeinemSchrittHinaus)
{
    kollege::beiJedemSchritt(*draussen, u.datenPfad(), ordner(), namen(), [this] { archivieren(); }, 12);
}

TEST_F(Jahresarchiv, EinWaechterErreichtNichtsDraussen)
{
    // The start of the work folder's name is the same in both folders because the file made there
    // has the same name.
    const QString w = QStringLiteral(".NeuJahr2019TORV001.MDB-");
    kollege::imWettlauf(*draussen, u.datenPfad(), ordner(), namen(),
                        {{u.datenPfad() + QStringLiteral("Archiv"), w}, {u.datenPfad() + QStringLiteral("Betriebsprüfung"), w}},
                        [this] { archivieren(); });
}

// "Archiv" laid as a link to a folder of his: nothing is written there, and the run says so.
TEST_F(Jahresarchiv, EinOrdnerDerEinVerweisIstWirdNichtBeschrieben)
{
    // `SetUp` has created the folder, and a link can only be laid once the name is free.
    ASSERT_TRUE(QDir(u.datenPfad() + QStringLiteral("Archiv")).removeRecursively());
    ASSERT_EQ(::symlink(QFile::encodeName(draussen->pfad()).constData(), QFile::encodeName(u.datenPfad() + QStringLiteral("Archiv")).constData()), 0);
    ui::ScriptedScope s;
    EXPECT_FALSE(ArchivErstellen(2019));
    ASSERT_FALSE(s->meldungen.empty());
    // The trouble with "Archiv" is reported first, so message 0 is the one to check.
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Umkopieren der Mandanten-Datenbank!")));
    EXPECT_TRUE(s->meldungen[0].text.contains(QStringLiteral(" ist ein Verweis auf einen anderen Ordner. Es wird nichts durch einen Verweis "
                                                             "hindurch geschrieben")))
        << s->meldungen[0].text.toStdString();
    EXPECT_TRUE(draussen->unveraendert());
    // The two files are made independently: the second folder is a real one and gets its file,
    // although the run as a whole returns false.
    EXPECT_TRUE(eigeneDatei(pruefung()));
}

// ---- The backup of all clients ---------------------------------------------------------------

// His link in the program folder under a name of the backup's set, or in place of "Historie", would
// pack what it points at (a file only the user may read) into the backup, and a restore would lay
// it in the shared folder. The backup is refused naming the link, before or at any step of its run.
class Gesamtsicherung : public VerweiseBeiDenLaeufen {
protected:
    void SetUp() override
    {
        VerweiseBeiDenLaeufen::SetUp();
        u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "[Liste]\nText=Bericht\n");
        QDir(u.programmPfad()).mkpath(QStringLiteral("Historie"));
        u.programmOrdner.write(QStringLiteral("Historie/H20240301.LL"), "%PDF Brief");
        // Has the same file name as the preview in the program folder. With "Historie" swapped for
        // this folder, the pattern "*.LL" would find it just as well.
        seine.write(QStringLiteral("H20240301.LL"), "%PDF seine Vorschau");
        // The patterns are joined by semicolons and each gets the program folder in front; the
        // last one needs no semicolon.
        for (const char* m : {"*.LST;", "Historie\\*.LL"}) satz += u.programmPfad() + QString::fromLatin1(m);
        archiv = ablage.file(SicherungsarchivName(QStringLiteral("TorvalaSicherung"), Heute()));
    }
    // The backup as the window makes it: the set listed, then packed.
    int sichern(QString* beschreibung) const
    {
        // Returns 0 when the archive was made, otherwise an error number with the text in
        // `beschreibung`. A link can be noticed while the set is listed or only while it is
        // packed, and the tests tell the two apart by that number.
        return DatensicherungErstellen(DateisatzAufloesen(satz, u.datenPfad(), u.programmPfad()), archiv, beschreibung);
    }

    // Can use `u` here because members of the base class are constructed before those of the
    // derived one. `SetUp` appends the patterns for the program folder.
    QString satz = u.datenPfad() + QStringLiteral("TORV*.MDB;");
    // The archive gets a folder to itself, so anything found there after a refusal was left behind
    // by the run.
    TestFolder ablage, seine;
    QString archiv;
};

TEST_F(Gesamtsicherung, EinVerweisImProgrammordnerWirdNichtGesichert)
{
    // "Seins.LST" fits the pattern "*.LST" of the set, so the link would be packed if it were
    // treated as an ordinary file.
    const QString seins = u.programmPfad() + QStringLiteral("Seins.LST"), historie = u.programmPfad() + QStringLiteral("Historie");
    // One case: where the link lies, what it points at, and how the message must begin, with %1
    // standing for the link's path.
    struct Fall {
        const char* name;
        QString verweis, ziel, genannt;
    } faelle[] = {
        {"eine Datei draußen", seins, draussen->fuer(kollege::Ziel::Datei), QStringLiteral("Die Datei '%1' ist ein Verweis auf eine andere Datei.")},
        {"ein anderer Mandant", seins, draussen->fuer(kollege::Ziel::Mandant), QStringLiteral("Die Datei '%1' ist ein Verweis auf eine andere Datei.")},
        {"seine Vorschauen", historie, seine.path(), QStringLiteral("Der Ordner '%1' ist ein Verweis auf einen anderen Ordner.")},
    };
    const QString beiseite = u.programmPfad() + QStringLiteral("Historie.eigen");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // "Historie" exists and has to make room for the link, while "Seins.LST" is a new name
        // with nothing to put aside.
        if (f.verweis == historie) { ASSERT_EQ(::rename(QFile::encodeName(historie).constData(), QFile::encodeName(beiseite).constData()), 0); }
        ASSERT_EQ(::symlink(QFile::encodeName(f.ziel).constData(), QFile::encodeName(f.verweis).constData()), 0);
        QString b;
        // The same number for files and folders, as the link is already there when the set is
        // listed. A link that appears only during the packing gives 9003 in the test further down.
        EXPECT_EQ(sichern(&b), 75);
        EXPECT_TRUE(b.startsWith(f.genannt.arg(QDir::toNativeSeparators(f.verweis)))) << b.toStdString();
        EXPECT_TRUE(b.endsWith(QStringLiteral("es wurde keine Datensicherung erstellt."))) << b.toStdString();
        // Hidden and system entries are listed too, so that not even a half-written archive under
        // a dotted name goes unnoticed.
        EXPECT_EQ(QDir(ablage.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
        EXPECT_TRUE(draussen->unveraendert());
        // The link has to go before the folder gets its name back, since a directory cannot be
        // renamed over a link.
        ASSERT_EQ(::unlink(QFile::encodeName(f.verweis).constData()), 0);
        if (f.verweis == historie) { ASSERT_EQ(::rename(QFile::encodeName(beiseite).constData(), QFile::encodeName(historie).constData()), 0); }
    }
    QString b;
    // With the links gone the same set is packed without error, so they were the only reason for
    // the refusals.
    ASSERT_EQ(sichern(&b), 0) << b.toStdString();
}

// Listed and looked at as a file of its own, then swapped for his link before it is packed.
struct Vorschauleger {
    // Static because the hook is a plain function pointer and cannot carry an object. The test has
    // to fill both names before it sets the hook.
    static inline QByteArray name, ziel;
    static inline bool gelegt = false;
    static void haken(const QString&)
    {
        // The hook may be called more than once in a run; after the swap has succeeded, further
        // calls do nothing.
        if (gelegt) return;
        gelegt = ::unlink(name.constData()) == 0 && ::symlink(ziel.constData(), name.constData()) == 0;
    }
};

TEST_F(Gesamtsicherung, EinErstBeimPackenGelegterVerweisWirdNichtGelesen)
{
    const QString bericht = u.programmPfad() + QStringLiteral("Bericht1.LST");
    Vorschauleger::name = QFile::encodeName(bericht);
    Vorschauleger::ziel = QFile::encodeName(draussen->fuer(kollege::Ziel::Datei));
    // Static values outlast a test, so this is reset before the hook is set.
    Vorschauleger::gelegt = false;
    datei::ArbeitsordnerHaken = &Vorschauleger::haken;
    QString b;
    const int fehler = sichern(&b);
    // Taken out before the first ASSERT, because a failed one leaves the test and the hook would
    // stay active for those that follow.
    datei::ArbeitsordnerHaken = nullptr;
    // Without the swap having happened, the expected error number below would prove nothing about
    // it.
    ASSERT_TRUE(Vorschauleger::gelegt);
    // Not 75 as for a link found while listing: here the file was its own when listed and became a
    // link only afterwards.
    EXPECT_EQ(fehler, 9003);
    EXPECT_EQ(b, QStringLiteral("Eine Datei ist ein Verweis auf eine andere Datei; es wird nichts durch einen Verweis hindurch gesichert"));
    EXPECT_EQ(QDir(ablage.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(draussen->unveraendert());
}

// ---- The restore of all clients --------------------------------------------------------------

class Gesamtruecksicherung : public VerweiseBeiDenLaeufen {
protected:
    void SetUp() override
    {
        VerweiseBeiDenLaeufen::SetUp();
        u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "[Liste]\nText=Bericht\n");
        QDir(u.programmPfad()).mkpath(QStringLiteral("Historie"));
        u.programmOrdner.write(QStringLiteral("Historie/H20240301.LL"), "%PDF Brief");
        u.programmOrdner.write(QStringLiteral("TORVALA.INI"), "[AlleMandanten]\r\nDatenlaufwerk=/alt/\r\n");
        QString satz = u.datenPfad() + QStringLiteral("TORV*.MDB;");
        for (const char* m : {"*.LST;", "*.INI;", "Historie\\*.LL"}) satz += u.programmPfad() + QString::fromLatin1(m);
        archiv = ablage.file(SicherungsarchivName(QStringLiteral("TorvalaSicherung"), Heute()));
        QString b;
        // The archive is made once, from the untouched state with one account in client 1, and
        // every round restores from it.
        ASSERT_EQ(DatensicherungErstellen(DateisatzAufloesen(satz, u.datenPfad(), u.programmPfad()), archiv, &b), 0) << b.toStdString();
        // Changed since the backup; client 9 is not in it.
        u.ausfuehren(kEins, QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Danach')"));
        u.mandantAnlegen(9, 2020, QStringLiteral("Neun"));
        // TORV002.MDB is in the backup, so the restore replaces it itself. Client 9 is not, so its
        // file must stay the same through every round, and it now comes first.
        draussen = std::make_unique<kollege::Draussen>(u.datenPfad() + QStringLiteral("TORV009.MDB"), u.datenPfad() + QStringLiteral("TORV002.MDB"));
        programm().ProgrammVerzeichnis = u.programmPfad();
    }
    // One complete round of planning and carrying out. It expects all or nothing: either the
    // databases and the report file come from the backup, or all of them keep their later state
    // and a message says so.
    void zuruecksichern() const
    {
        // Writes to the file by name, as no client is open in this fixture. Deleting first brings
        // the count to 2 whether or not the last round restored the backup.
        u.ausfuehren(kEins, QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '1400'"));
        u.ausfuehren(kEins, QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Danach')"));
        u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "geändert");
        ui::ScriptedScope s;
        const auto plan = RuecksicherungPlanen(archiv, u.datenPfad(), u.programmPfad(), nullptr);
        // The plan is dereferenced in the next statement, so the round has to stop here if there
        // is none.
        ASSERT_TRUE(plan);
        const auto ersetzt = RuecksicherungAusfuehren(archiv, *plan, u.datenPfad(), u.programmPfad() + QStringLiteral("TORVALA.INI"));
        // Five files in three folders, checked after success and refusal alike: none of them may
        // have become a link.
        for (const QString& d : {u.datenPfad() + kEins, u.datenPfad() + QStringLiteral("TORV002.MDB"), u.programmPfad() + QStringLiteral("TORVALA.INI"),
                                 u.programmPfad() + QStringLiteral("Bericht1.LST"), u.programmPfad() + QStringLiteral("Historie/H20240301.LL")})
            EXPECT_TRUE(eigeneDatei(d)) << d.toStdString();
        EXPECT_FALSE(RuecksicherungVermerkt(u.datenPfad()));
        // Only a file of the run's own would be a record left behind; the colleague's link may lie
        // under this name.
        EXPECT_FALSE(eigeneDatei(u.programmPfad() + RuecksicherungsProtokollName()));
        if (ersetzt) {
            // A database in the data folder and a report in the program folder are checked
            // together, so a restore that stopped halfway would show: 1 account belongs with the
            // old report text, 2 with "geändert".
            EXPECT_EQ(konten(u, kEins), 1);
            EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht1.LST")), QByteArray("[Liste]\nText=Bericht\n"));
        } else {
            ASSERT_FALSE(s->meldungen.empty());
            const QString& text = s->meldungen.back().text;
            EXPECT_TRUE(text.contains(QStringLiteral("Es wurde nichts ersetzt."))) << text.toStdString();
            // A refused rename counts as a true reason too, but only in this run; `nenntVerweis`
            // does not know that wording.
            EXPECT_TRUE(nenntVerweis(text) || text.contains(QStringLiteral("Die Datei kann nicht umbenannt werden.")))
                << text.toStdString();
            EXPECT_TRUE(kollege::ersatzWahr(text, QStringLiteral(".TorvalaRuecksicherung-"))) << text.toStdString();
            EXPECT_EQ(konten(u, kEins), 2);
            EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht1.LST")), QByteArray("geändert"));
        }
        // What was kept aside goes for the next round.
        for (const QString& o : {u.datenPfad(), u.programmPfad(), u.programmPfad() + QStringLiteral("Historie/")})
            for (const QString& n : QDir(o).entryList({QStringLiteral("*.ALT*")}, QDir::Files | QDir::System)) QFile::remove(o + n);
    }
    QStringList namen() const
    {
        const QString d = u.datenPfad(), p = u.programmPfad();
        QStringList l;
        // Each of the five files gives two names, and the two record names come on top, twelve in
        // all.
        for (const QString& n : {d + kEins, d + QStringLiteral("TORV002.MDB"), p + QStringLiteral("TORVALA.INI"), p + QStringLiteral("Bericht1.LST"),
                                 p + QStringLiteral("Historie/H20240301.LL")})
            l << n + QStringLiteral(".NEU") << n + QStringLiteral(".ALT");
        l << d + RuecksicherungsProtokollName() << p + RuecksicherungsProtokollName();
        return l;
    }
    // "Historie" counts as a folder of its own because files are put in place there as well.
    QStringList ordner() const { return {u.datenPfad(), u.programmPfad(), u.programmPfad() + QStringLiteral("Historie")}; }

    TestFolder ablage;
    QString archiv;
};

TEST_F(Gesamtruecksicherung, FuehrtBeiKeinemSchrittHinaus)
{
    kollege::beiJedemSchritt(*draussen, u.datenPfad(), ordner(), namen(), [this] { zuruecksichern(); }, 20);
}

// The moment before the first file takes its place, both records written: the colleague puts a
// link of his in place of every file the run unpacked and waits with ("<name>.NEU" of earlier
// versions), and swaps its work folders for links to his folder. No link takes a client's or the
// settings' place, nothing of his changes, and the run says so.
struct Vertauscher {
    // The first two lines are filled in by the test and say where to look and what to point at;
    // the last one collects what was done, for the checks and the tidying up.
    static inline QStringList ordner;
    static inline QString datenbank, datei, draussen;
    static inline QStringList versteckt, gelegt;
    static void tauschen()
    {
        for (const QString& o : std::as_const(ordner)) {
            const QDir d(o);
            // The names are read once before the loop, so links and moved folders created inside
            // it are not visited again in the same folder. Hidden entries are needed because the
            // work folders begin with a dot.
            for (const QString& n : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                const QString pfad = d.filePath(n);
                const QByteArray p = QFile::encodeName(pfad);
                struct stat st {};
                // `lstat` looks at the entry itself. A link that is already there is neither a
                // regular file nor a directory and is passed over below.
                if (::lstat(p.constData(), &st) != 0) continue;
                QString ziel;
                if (S_ISREG(st.st_mode) && n.endsWith(QLatin1String(".NEU"))) {
                    // The link fits what it replaces: "TORV001.MDB.NEU" gets his database,
                    // "Bericht1.LST.NEU" his plain file.
                    ziel = n.contains(QLatin1String(".MDB")) ? datenbank : datei;
                } else if (S_ISDIR(st.st_mode) && n.startsWith(QLatin1String(".TorvalaRuecksicherung-"))) {
                    // A link cannot be renamed over a directory, so the work folder is moved away
                    // first. The number is the count of folders moved so far, over all folders:
                    // the first becomes "versteckt0", the next "versteckt1".
                    const QString weg = d.filePath(QStringLiteral("versteckt%1").arg(versteckt.size()));
                    if (::rename(p.constData(), QFile::encodeName(weg).constData()) != 0) continue;
                    versteckt << weg;
                    ziel = draussen;
                } else {
                    continue;
                }
                // His link takes the name in one step, as a rename over it.
                const QByteArray neu = p + ".verweis";
                // `symlink` would fail on a name that is taken. Only when both calls succeed is
                // the path noted, so `gelegt` lists just the names that really became links.
                if (::symlink(QFile::encodeName(ziel).constData(), neu.constData()) == 0 && ::rename(neu.constData(), p.constData()) == 0)
                    gelegt << pfad;
            }
        }
    }
};

TEST_F(Gesamtruecksicherung, WasAufSeinenPlatzWartetWirdNichtVertauschtEingesetzt)
{
    Vertauscher::ordner = ordner();
    Vertauscher::datenbank = draussen->fuer(kollege::Ziel::Datenbank);
    Vertauscher::datei = draussen->fuer(kollege::Ziel::Datei);
    Vertauscher::draussen = draussen->pfad();
    // Both lists are static and would otherwise still hold the entries of an earlier run.
    Vertauscher::versteckt.clear();
    Vertauscher::gelegt.clear();
    RuecksicherungsVermerkHaken = &Vertauscher::tauschen;
    zuruecksichern();
    // Reached even if an ASSERT inside the round fails, since that only leaves `zuruecksichern`.
    RuecksicherungsVermerkHaken = nullptr;
    // Makes sure the hook was called and found something to swap; the checks below would pass
    // without it as well.
    EXPECT_FALSE(Vertauscher::gelegt.isEmpty());
    // The links go before the folders are searched for hidden entries, as those laid in place of
    // work folders have dotted names themselves.
    for (const QString& g : std::as_const(Vertauscher::gelegt)) ::unlink(QFile::encodeName(g).constData());
    EXPECT_TRUE(draussen->unveraendert());
    EXPECT_EQ(kollege::mandantenAlsVerweis(u.datenPfad()), QStringList());
    for (const QString& v : std::as_const(Vertauscher::versteckt)) {
        // The run has to empty its work folder even after it was moved away, so no unpacked client
        // file stays behind in it.
        EXPECT_EQ(ordnertausch::eintraege(v), (QMap<QString, QByteArray>{})) << v.toStdString();
        QDir(v).removeRecursively();
    }
    // Checked in all three folders once links and moved folders are gone; what is hidden there now
    // would be the run's own leftover.
    for (const QString& o : ordner()) EXPECT_EQ(kollege::versteckteEintraege(o), QStringList()) << o.toStdString();
}

TEST_F(Gesamtruecksicherung, EinWaechterErreichtNichtsDraussen)
{
    const QString w = QStringLiteral(".TorvalaRuecksicherung-");
    kollege::imWettlauf(*draussen, u.datenPfad(), ordner(), namen(),
                        {{u.datenPfad(), w}, {u.programmPfad(), w}, {u.programmPfad() + QStringLiteral("Historie"), w},
                         {u.datenPfad(), QStringLiteral(".TORVALA.RUECKSICHERUNG-")}, {u.programmPfad(), QStringLiteral(".TORVALA.RUECKSICHERUNG-")},
                         {u.datenPfad(), QStringLiteral(".TORV00")}},
                        [this] { zuruecksichern(); });
}

} // namespace
