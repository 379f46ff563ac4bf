/*
 * Posts pairs of bookings through OPVerbuchen and checks what is left in OPVorgang, what is
 * returned and which messages are shown. A pair holds the old state of a booking at index 1 and
 * the new state at index 2, so an empty side stands for a fresh or a deleted booking. satz builds
 * one side, verbuchen posts the pair, and stand reads the item back by number and kind. Some
 * failures are forced with triggers, which shows how far a refused write is undone.
 */
#include "mandantfixture.h"

#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "posting/opverbuchen.h"

#include <optional>

namespace {

// One side of a pair in short form. The first letter of art ends up in OPKontoArt and the second
// in Vorgangsart; the third tells a new item (N) from a payment (Z).
struct Element {
    const char* art;   // nullptr: no booking in this element
    double brutto;
    const char* vorgang = "V1";
};

BuchungsSatz satz(const Element& e, int lfd)
{
    BuchungsSatz b;
    // A side without a kind stays as constructed, without even its LfdNr, and OPVerbuchen finds no
    // booking there.
    if (!e.art) return b;
    b.LfdNr = lfd;
    b.Brutto = geld(e.brutto);
    b.OPKontoNr = QStringLiteral("10001");
    b.OPVorgangsNr = QString::fromUtf8(e.vorgang);
    b.OPArt = QString::fromUtf8(e.art);
    b.OPVorgangsDatum = QDate(2020, 5, 1);
    b.OPFaelligDatum = QDate(2020, 5, 15);
    b.OPHausVorgang = QStringLiteral("MI");
    return b;
}

// A missing item gives 0 for both amounts, so rest alone can't tell it from a paid one; da can.
struct Stand {
    bool da;
    double betrag, rest;
};

class OPVerbuchenTest : public MandantTest {
protected:
    void SetUp() override
    {
        // The base must open the client before any SQL can run. Account 10001 has to exist as a
        // person because satz names it in each booking, and a new item for an unknown person is
        // refused.
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('10001', 1, 'Mieter, Max')"));
    }
    bool verbuchen(const Element& alt, const Element& neu, bool mitMeldung = true)
    {
        BuchungsPaar p;
        p[1] = satz(alt, 1);
        p[2] = satz(neu, 2);
        return OPVerbuchen(p, nullptr, 1, mitMeldung);
    }
    // Looks the item up under account 10001 only. Vorgangsart is part of the condition, so an item
    // of another kind with the same number is not found.
    Stand stand(const char* vorgang = "V1", const char* art = "R")
    {
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT Betrag, Rest FROM OPVorgang WHERE OPKontoNr = '10001' AND VorgangsNr = '%1' AND Vorgangsart = '%2'")
                .arg(QString::fromUtf8(vorgang), QString::fromUtf8(art)),
            db::dbOpenSnapshot);
        if (rs.Eof()) return {false, 0, 0};
        return {true, alsGeld(rs("Betrag").Value()).toDouble(), alsGeld(rs("Rest").Value()).toDouble()};
    }
    int zeilen() { return wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(); }
};

} // namespace

// Runs each case on an emptied OPVorgang: first the earlier postings, then the one under test,
// then a look at item V1.
TEST_F(OPVerbuchenTest, FaelleNachDenDreiBuchstaben)
{
    const Element leer{nullptr, 0};
    struct Fall {
        const char* name;
        // Pairs of old and new state, posted in this order before the case itself.
        std::vector<std::pair<Element, Element>> vorher;
        Element alt, neu;
        Stand erwartet;
    };
    // Changing an item takes the old amount back and adds the new one, so payments survive. After
    // 100 and a payment of 30 the row is 100/70; removing 100 gives 0/-30, and adding 120 gives
    // 120/90. A fully paid item is different: a new 50 on it yields 50/50, not 150/50.
    const Fall faelle[] = {
        {"neue Rechnung", {}, leer, {"KRN", 100}, {true, 100, 100}},
        {"Zahlung senkt nur den Rest", {{leer, {"KRN", 100}}}, leer, {"KRZ", 100}, {true, 100, 0}},
        {"Änderung einer offenen Rechnung", {{leer, {"KRN", 100}}}, {"KRN", 100}, {"KRN", 120}, {true, 120, 120}},
        {"Änderung nach Teilzahlung", {{leer, {"KRN", 100}}, {leer, {"KRZ", 30}}}, {"KRN", 100}, {"KRN", 120}, {true, 120, 90}},
        {"gelöschte Zahlung ohne Vorgang", {}, {"KRZ", 30}, leer, {false, 0, 0}},
        {"Zahlung ohne Vorgang", {}, leer, {"KRZ", 50}, {true, 0, -50}},
        {"bezahlter Vorgang beginnt neu", {{leer, {"KRN", 100}}, {leer, {"KRZ", 100}}}, leer, {"KRN", 50}, {true, 50, 50}},
        {"gelöschte Rechnung verschwindet", {{leer, {"KRN", 100}}}, {"KRN", 100}, leer, {false, 0, 0}},
        {"unbekannte Art", {}, leer, {"KXN", 100}, {false, 0, 0}},
        {"leere Vorgangsnummer", {}, leer, {"KRN", 100, "  "}, {false, 0, 0}},
        // Only the list lookup ignores case; a lower-case n is no new item and lowers the remainder.
        {"kleine Buchstaben", {}, leer, {"krn", 40}, {true, 0, -40}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ausfuehren(QStringLiteral("DELETE FROM OPVorgang"));
        for (const auto& [a, n] : f.vorher) ASSERT_TRUE(verbuchen(a, n));
        // Success is expected in each case, also where nothing is written: an unknown kind or a
        // blank item number is passed over and is no error.
        EXPECT_TRUE(verbuchen(f.alt, f.neu));
        // The kind is stored in the case it was given, so "krn" is looked up under "r". The null
        // check comes first because a deleted booking has no art to index.
        const Stand s = stand("V1", f.neu.art && f.neu.art[1] == 'r' ? "r" : "R");
        EXPECT_EQ(s.da, f.erwartet.da);
        if (s.da) {
            EXPECT_DOUBLE_EQ(s.betrag, f.erwartet.betrag);
            EXPECT_DOUBLE_EQ(s.rest, f.erwartet.rest);
        }
    }
}

// An LRN booking splits into account kind L and item kind R, and the date, due date and
// OPHausVorgang of the booking reach the row.
TEST_F(OPVerbuchenTest, NeuerVorgangTraegtDatenUndDaten)
{
    ASSERT_TRUE(verbuchen({nullptr, 0}, {"LRN", 80}));
    db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM OPVorgang"), db::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs("OPKontoArt").Value().toString(), QStringLiteral("L"));
    EXPECT_EQ(rs("Vorgangsart").Value().toString(), QStringLiteral("R"));
    EXPECT_EQ(rs("OPHausVorgang").Value().toString(), QStringLiteral("MI"));
    EXPECT_EQ(rs("VorgangsDatum").Value().toDate(), QDate(2020, 5, 1));
    EXPECT_EQ(rs("FaelligDatum").Value().toDate(), QDate(2020, 5, 15));
}

// Both sides of one pair may name different items. V1 stands at 100 - 40 = 60; moving the payment
// raises it to 100 again and lowers V2 from 60 to 20, while the Betrag of V2 stays 60.
TEST_F(OPVerbuchenTest, AltesUndNeuesElementAufVerschiedeneVorgaenge)
{
    ASSERT_TRUE(verbuchen({nullptr, 0}, {"KRN", 100, "V1"}));
    ASSERT_TRUE(verbuchen({nullptr, 0}, {"KRN", 60, "V2"}));
    ASSERT_TRUE(verbuchen({nullptr, 0}, {"KRZ", 40, "V1"}));
    ASSERT_DOUBLE_EQ(stand("V1").rest, 60);
    ASSERT_TRUE(verbuchen({"KRZ", 40, "V1"}, {"KRZ", 40, "V2"}));   // the payment moved to V2
    EXPECT_DOUBLE_EQ(stand("V1").rest, 100);
    EXPECT_DOUBLE_EQ(stand("V2").rest, 20);
    EXPECT_DOUBLE_EQ(stand("V2").betrag, 60);
}

TEST_F(OPVerbuchenTest, FehlerRolltNurDieEigenenSchreibvorgaengeZurueck)
{
    ASSERT_TRUE(verbuchen({nullptr, 0}, {"KRN", 100, "V1"}));
    // Only the insert of V2 is refused, so the change to V1 gets through first and there is
    // something to undo.
    verweigern(datenbank(), QStringLiteral("kein_v2"), QStringLiteral("BEFORE INSERT ON OPVorgang"),
               QStringLiteral("NEW.VorgangsNr = 'V2'"));

    db::Workspace& ws = db::workspace();
    ws.BeginTrans();
    ausfuehren(QStringLiteral("UPDATE OPVorgang SET Mahnstufe = 2"));   // the caller's own write
    ui::ScriptedScope user;
    // Element 1 is written (V1 taken back), element 2 fails: both are undone, the caller's write stays.
    EXPECT_FALSE(verbuchen({"KRN", 100, "V1"}, {"KRN", 100, "V2"}));
    ASSERT_EQ(user->meldungen.size(), 1u);
    // Just the fixed start and the later label are compared; the error number and its description
    // are left open.
    EXPECT_TRUE(user->meldungen[0].text.startsWith(
        QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!\rOP-Bereich(OP-Vorgang)\r\rNr: ")));
    EXPECT_TRUE(user->meldungen[0].text.contains(QStringLiteral("\rBeschreibung: ")));
    EXPECT_EQ(user->meldungen[0].buttons, ui::vbOKOnly);
    // Depth 1 means the caller's transaction is still open after the failure: OPVerbuchen has
    // closed its own level and no more.
    EXPECT_EQ(ws.transaktionsTiefe(), 1);
    EXPECT_DOUBLE_EQ(stand("V1").rest, 100);
    EXPECT_FALSE(stand("V2").da);
    EXPECT_EQ(wert(QStringLiteral("SELECT Mahnstufe FROM OPVorgang")).toInt(), 2);

    // A successful posting inside the caller's transaction goes with the caller's rollback.
    EXPECT_TRUE(verbuchen({nullptr, 0}, {"KRN", 70, "V3"}));
    EXPECT_TRUE(stand("V3").da);
    // V1 was posted before BeginTrans and outlives this rollback; Mahnstufe goes back to having no
    // value.
    ws.Rollback();
    EXPECT_FALSE(stand("V3").da);
    EXPECT_TRUE(wert(QStringLiteral("SELECT Mahnstufe FROM OPVorgang")).isNull() ||
                !wert(QStringLiteral("SELECT Mahnstufe FROM OPVorgang")).isValid());
}

// Deleting a booking of 100 brings its item to 0/0, and the row is then removed. The trigger
// condition 1 holds for any row, so that removal is what fails.
TEST_F(OPVerbuchenTest, FehlschlagBeimLetztenLoeschenGibtFalse)
{
    ASSERT_TRUE(verbuchen({nullptr, 0}, {"KRN", 100}));
    verweigern(datenbank(), QStringLiteral("kein_loeschen"), QStringLiteral("BEFORE DELETE ON OPVorgang"), QStringLiteral("1"));
    ui::ScriptedScope user;
    EXPECT_FALSE(verbuchen({"KRN", 100}, {nullptr, 0}));
    EXPECT_TRUE(user->meldungen.empty());   // the delete comes after the message point: silent
    const Stand s = stand();
    EXPECT_TRUE(s.da);
    EXPECT_DOUBLE_EQ(s.betrag, 100);   // the row written to 0/0 before the delete is rolled back too
    EXPECT_DOUBLE_EQ(s.rest, 100);
}

// With mitMeldung false a failure shows only in the return value, and no row is left behind.
TEST_F(OPVerbuchenTest, OhneMeldungBleibtStumm)
{
    verweigern(datenbank(), QStringLiteral("nie"), QStringLiteral("BEFORE INSERT ON OPVorgang"), QStringLiteral("1"));
    ui::ScriptedScope user;
    EXPECT_FALSE(verbuchen({nullptr, 0}, {"KRN", 100}, false));
    EXPECT_TRUE(user->meldungen.empty());
    EXPECT_EQ(zeilen(), 0);
}

TEST_F(OPVerbuchenTest, FehlerInUebersprungenemElementGibtFalse)
{
    // Element 1 has no amount and no item number: its conversion fails, then it is skipped;
    // element 2 is written, yet the whole posting is taken back.
    BuchungsPaar p;
    p[1] = satz({"KRN", 0, ""}, 1);
    // An amount that is absent, not one of 0: a zero would convert without an error.
    p[1].Brutto.reset();
    p[2] = satz({"KRN", 100}, 2);
    ui::ScriptedScope user;
    EXPECT_FALSE(OPVerbuchen(p, nullptr, 1, false));
    EXPECT_EQ(zeilen(), 0);
}

// A booking names its person from a list read before another workstation may have deleted it: the
// open-item posting then fails with its message and writes nothing. A booking that keeps the person
// it named before, and the runs that re-post or reverse bookings as stored, are not refused.
TEST_F(OPVerbuchenTest, APersonDeletedMeanwhileFailsTheNewItem)
{
    const QString fehlt = QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!\rOP-Bereich(OP-Vorgang)\r\rNr: 3201\rBeschreibung: "
                                         "Sie können keinen Datensatz hinzufügen oder ändern, da ein Datensatz in der Tabelle "
                                         "'Personenkonten' mit diesem Datensatz in Beziehung stehen muss.");
    const Element leer{nullptr, 0};
    // In each case the new state names account 10002, which has no row in Personenkonten. What
    // decides is whether the old state named the same account and whether pruefen is set.
    const struct Fall {
        const char* name;
        Element alt, neu;
        const char* altePerson;   // the person element 1 names (its item stored before)
        bool pruefen;
        bool ok;
        QStringList meldungen;
        Stand erwartet;
    } faelle[] = {
        {"new item", leer, {"KRN", 100}, nullptr, true, false, {fehlt}, {false, 0, 0}},
        {"payment", leer, {"KRZ", 30}, nullptr, true, false, {fehlt}, {false, 0, 0}},
        {"item moved from a person still stored", {"KRN", 100}, {"KRN", 100}, "10001", true, false, {fehlt}, {true, 100, 100}},
        {"booking changed, keeping its person", {"KRN", 100}, {"KRN", 120}, "10002", true, true, {}, {true, 120, 120}},
        {"re-posted as stored", leer, {"KRN", 100}, nullptr, false, true, {}, {true, 100, 100}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ausfuehren(QStringLiteral("DELETE FROM OPVorgang"));
        BuchungsPaar vorher;
        // The old state is stored first as the new side of a pair of its own, so that the posting
        // under test has an item to change.
        vorher[2] = satz(f.alt, 1);
        if (f.altePerson) {
            vorher[2].OPKontoNr = QString::fromUtf8(f.altePerson);
            // The last argument turns the person check off here; otherwise the item of the missing
            // 10002 could not be set up.
            ASSERT_TRUE(OPVerbuchen(vorher, nullptr, 1, true, nullptr, false));
        }
        BuchungsPaar p;
        // Reused with its account number, so element 1 matches the stored item exactly.
        p[1] = vorher[2];
        p[2] = satz(f.neu, 1);
        p[2].OPKontoNr = QStringLiteral("10002");   // no longer stored
        ui::ScriptedScope user;
        EXPECT_EQ(OPVerbuchen(p, nullptr, 1, true, nullptr, f.pruefen), f.ok);
        EXPECT_EQ(user->texte(), f.meldungen);
        // A refused move must leave the item with its old person, so that account is read; in the
        // other cases the item, if there is one, belongs to 10002.
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT Betrag, Rest FROM OPVorgang WHERE OPKontoNr = '%1'").arg(QString::fromUtf8(f.altePerson && !f.ok ? f.altePerson : "10002")),
            db::dbOpenSnapshot);
        EXPECT_EQ(!rs.Eof(), f.erwartet.da);
        if (!rs.Eof()) {
            EXPECT_DOUBLE_EQ(alsGeld(rs("Betrag").Value()).toDouble(), f.erwartet.betrag);
            EXPECT_DOUBLE_EQ(alsGeld(rs("Rest").Value()).toDouble(), f.erwartet.rest);
        }
        // Counts over all accounts, which would reveal a row written under the person not being
        // read above.
        EXPECT_EQ(zeilen(), f.erwartet.da ? 1 : 0);
    }
}
