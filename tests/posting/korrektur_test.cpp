/*
 * Tests how a stored booking is read, reversed and checked for being changeable. buchen puts a row
 * into Journal, opVonJournal reads it back into a BuchungsPaar and posts its open item, and
 * KorrekturbuchungErstellen then gets a recordset on that row and writes the counter-booking. The
 * order matters, since the reversal is checked against an open item that must already exist.
 * Results are read back from Journal and OPVorgang and as balances through saldo, while a
 * ScriptedScope records the messages shown. The failing cases look for leftovers: an open
 * transaction, a copied row or a mark on the original.
 */
#include "mandantfixture.h"

#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "posting/korrektur.h"
#include "posting/kontosaldo.h"
#include "posting/opverbuchen.h"

namespace {

class KorrekturTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('10001', 1, 'Kunde')"));
    }
    db::Recordset journalZeile(int lfd)
    {
        // A dynaset can be edited, unlike a snapshot; the tests hand this recordset to
        // KorrekturbuchungErstellen, after which the original row carries its mark.
        return datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenDynaset);
    }
    // Posts the open-item part of a stored booking, as the booking window does after saving it.
    void opVonJournal(int lfd)
    {
        db::Recordset rs = journalZeile(lfd);
        BuchungsPaar p;
        BuchungLesen(2, p, nullptr, &rs, nullptr);
        ASSERT_TRUE(OPVerbuchen(p, nullptr, 1, true));
    }
    vb::Currency saldo(const QString& konto)
    {
        vb::Currency as, ah, vs, vh, s, h;
        KontoSaldoErmitteln(konto, QDate(2020, 1, 1), QDate(2020, 12, 31), as, ah, vs, vh, s, h, false,
                            QStringLiteral("('%1' IN (Ausgangskonto, Gegenkonto, UStKonto))").arg(konto), QString(), false, 0);
        // Debit minus credit for 2020 alone, so a credit balance is negative. Opening values and
        // carry-forward are fetched but left out: 4400 with a credit of 119 gives -119 even where
        // Kontenwerte holds an opening debit of 1.
        return s - h;
    }
};

// Plays the booking window with fixed values that differ from the stored rows, so a result shows
// which source it came from. KontoUSt is an invalid QVariant and UStBetrag is text that is no
// amount, to cover both kinds of unusable input.
class Maske : public BuchungsMaskeQuelle {
public:
    QVariant LfdNr() const override { return 99; }
    QVariant EA() const override { return true; }
    QVariant Brutto() const override { return 1.0; }
    QVariant Netto() const override { return 2.0; }
    QVariant UStBetrag() const override { return QStringLiteral("kein Betrag"); }
    QVariant KontoAusgang() const override { return QStringLiteral("A"); }
    QVariant KontoGegen() const override { return QStringLiteral("G"); }
    QVariant KontoUSt() const override { return QVariant(); }
    QVariant Belegdatum() const override { return QDate(2020, 2, 2); }
    QVariant ObjektNr() const override { return 3; }
    QVariant WohnungNr() const override { return 4; }
    db::Recordset Data1() const override { return {}; }
};

} // namespace

TEST_F(KorrekturTest, BuchungLesenAusZeileUndMaske)
{
    // KR has two letters; buchen pads it to three, so the payment kind is stored as a blank.
    buchen({5, QDate(2020, 3, 1), "1000", "4400", "", 50, 50, 0, true, "10001", "R7", "KR", "B5"});
    buchen({6, QDate(2020, 3, 2), "1000", "4400", "", 10, 10, 0, false, "", "X", "KRN", ""});
    ausfuehren(QStringLiteral("UPDATE Journal SET Brutto = Null, OPVorgangsDatum = Null WHERE LfdNr = 5"));

    db::Recordset rs = journalZeile(5);
    BuchungsPaar p;
    const Maske maske;
    BuchungLesen(1, p, &maske, &rs, nullptr);   // the recordset wins over the window
    EXPECT_EQ(p[1].LfdNr, 5);
    EXPECT_TRUE(p[1].EA);
    EXPECT_FALSE(p[1].Brutto);                 // a Null amount stays Null
    EXPECT_EQ(p[1].Netto, geld(50));
    EXPECT_EQ(p[1].Gegenkonto.toString(), QStringLiteral("4400"));
    EXPECT_EQ(p[1].OPArt.toString(), QStringLiteral("KR "));   // a Null payment kind leaves a blank
    EXPECT_EQ(p[1].OPVorgangsDatum, BuchungsSatz::nullDatum());   // Null date: member unchanged
    EXPECT_EQ(p[1].OPFaelligDatum, QDate(2020, 3, 15));
    EXPECT_EQ(p[2].LfdNr, 0);                                  // the other element untouched

    db::Recordset ohneOP = journalZeile(6);
    // The marker shows that BuchungLesen leaves the open-item part alone when OPKontoNr is
    // missing, though row 6 does hold a number and a code.
    p[2].OPVorgangsNr = QStringLiteral("alt");
    BuchungLesen(2, p, nullptr, &ohneOP, nullptr);
    EXPECT_FALSE(p[2].OPKontoNr.isValid());
    EXPECT_EQ(p[2].OPVorgangsNr.toString(), QStringLiteral("alt"));   // no open-item part: rest untouched

    // p[2] still holds row 6 at this point, which is why its UStBetrag of 0 can survive the
    // unusable text from the window.
    BuchungLesen(2, p, &maske, nullptr, nullptr);
    EXPECT_EQ(p[2].LfdNr, 99);
    EXPECT_EQ(p[2].Netto, geld(2));
    EXPECT_EQ(p[2].UStBetrag, geld(0));   // not an amount: keeps what the row gave
    EXPECT_FALSE(p[2].UStKonto.isValid());
    EXPECT_EQ(p[2].Belegdatum, QDate(2020, 2, 2));
    EXPECT_EQ(p[2].WohnungNr.toInt(), 4);
}

TEST_F(KorrekturTest, GeneralumkehrMitOffenemPosten)
{
    buchen({17, QDate(2020, 6, 3), "1000", "4400", "1776", 119, 100, 19, false, "10001", "R-2020-5", "KRN", "R-2020-5"});
    // Gives LfdNr 15. With 2 rows and 17 as the highest number, the reversal is expected at 18, so
    // numbering goes by the highest value and not by the row count. The 30 on account 1000 must
    // survive the reversal of row 17.
    buchen({18 - 3, QDate(2020, 6, 4), "1000", "8400", "", 30, 30, 0, false, "", "", "", ""});
    opVonJournal(17);
    ASSERT_EQ(wert(QStringLiteral("SELECT Rest FROM OPVorgang")).value<vb::Currency>(), geld(119));

    db::Recordset rs = journalZeile(17);
    ui::ScriptedScope user;
    ASSERT_TRUE(KorrekturbuchungErstellen(rs));
    EXPECT_TRUE(user->meldungen.empty());
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);

    EXPECT_EQ(wert(QStringLiteral("SELECT Korrekturbuchung FROM Journal WHERE LfdNr = 17")).toBool(), true);
    db::Recordset neu = journalZeile(18);
    ASSERT_FALSE(neu.Eof());
    EXPECT_TRUE(neu("Korrekturbuchung").Value().toBool());
    EXPECT_EQ(neu("Buchungstext").Value().toString(), QStringLiteral("Generalumkehr zu Beleg-Nr: R-2020-5"));
    // The amounts change sign while the sides stay, so 4400 gets credits of 100 and -100 and comes
    // to 0.
    EXPECT_EQ(alsGeld(neu("Brutto").Value()), geld(-119));
    EXPECT_EQ(alsGeld(neu("Netto").Value()), geld(-100));
    EXPECT_EQ(alsGeld(neu("UStBetrag").Value()), geld(-19));
    EXPECT_EQ(neu("Belegdatum").Value().toDate(), QDate(2020, 6, 3));
    EXPECT_EQ(neu("OPZahlungsArt").Value().toString(), QStringLiteral("N"));

    // The unpaid item falls to 0/0 and disappears; the accounts are back where they were.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), 0);
    EXPECT_EQ(saldo(QStringLiteral("4400")), vb::Currency());
    EXPECT_EQ(saldo(QStringLiteral("1776")), vb::Currency());
    // Debits of 119, 30 and -119 leave the 30 of the unrelated row.
    EXPECT_EQ(saldo(QStringLiteral("1000")), geld(30));
}

TEST_F(KorrekturTest, UmkehrEinerZahlungGibtDenRestZurueck)
{
    buchen({1, QDate(2020, 6, 3), "1000", "4400", "", 119, 119, 0, false, "10001", "R1", "KRN", "R1"});
    // The payment shares account 10001 and number R1 with row 1, so it has to be posted after it.
    // Taking 50 off a Rest of 119 leaves 69, and the reversal has to add it back.
    buchen({2, QDate(2020, 6, 9), "1200", "1000", "", 50, 50, 0, true, "10001", "R1", "KRZ", "Z1"});
    opVonJournal(1);
    opVonJournal(2);
    db::Recordset rs = journalZeile(2);
    ASSERT_TRUE(KorrekturbuchungErstellen(rs));
    EXPECT_EQ(wert(QStringLiteral("SELECT Rest FROM OPVorgang")).value<vb::Currency>(), geld(119));
    EXPECT_EQ(wert(QStringLiteral("SELECT Betrag FROM OPVorgang")).value<vb::Currency>(), geld(119));
}

TEST_F(KorrekturTest, FehlerAufHalbemWegLaesstNichtsZurueck)
{
    buchen({17, QDate(2020, 6, 3), "1000", "4400", "1776", 119, 100, 19, false, "10001", "R-2020-5", "KRN", "R-2020-5"});
    opVonJournal(17);
    // The trigger goes in after opVonJournal so that the first posting is not hindered. With 1 as
    // its condition it then refuses each update of OPVorgang, and the reversal fails in its
    // open-item part.
    verweigern(datenbank(), QStringLiteral("op_fest"), QStringLiteral("BEFORE UPDATE ON OPVorgang"), QStringLiteral("1"));

    db::Recordset rs = journalZeile(17);
    ui::ScriptedScope user;
    EXPECT_FALSE(KorrekturbuchungErstellen(rs));
    ASSERT_EQ(user->meldungen.size(), 2u);
    EXPECT_TRUE(user->meldungen[0].text.startsWith(QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!")));
    EXPECT_EQ(user->meldungen[1].text, QStringLiteral("Die Korrekturbuchung wird wegen Buchungsfehler nicht durchgeführt!"));
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    // One row, no mark and the old Rest: copy, flag and open item have to be undone together.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Korrekturbuchung FROM Journal WHERE LfdNr = 17")).toBool(), false);
    EXPECT_EQ(wert(QStringLiteral("SELECT Rest FROM OPVorgang")).value<vb::Currency>(), geld(119));
}

TEST_F(KorrekturTest, UnvollstaendigeKopieWirdNieGeschrieben)
{
    // A journal whose text field cannot take the reversal text: the copy cannot be made complete.
    db::Database fremd = db::workspace().CreateDatabase(ordner.file(QStringLiteral("eng.mdb")));
    // The full reversal text for B1 has 29 characters and the field takes 20, while 'Miete' fits.
    fremd.Execute(QStringLiteral("CREATE TABLE Journal (LfdNr LONG, Belegdatum DATETIME, Belegnummer TEXT(10), Buchungstext TEXT(20), "
                                 "Brutto CURRENCY, Netto CURRENCY, UStBetrag CURRENCY, Korrekturbuchung BIT)"),
                  db::dbFailOnError);
    fremd.Execute(QStringLiteral("INSERT INTO Journal VALUES (1, #06/03/2020#, 'B1', 'Miete', 10, 10, 0, 0)"), db::dbFailOnError);
    db::Recordset rs = fremd.OpenRecordset(QStringLiteral("SELECT * FROM Journal"), db::dbOpenDynaset);
    ui::ScriptedScope user;
    EXPECT_FALSE(KorrekturbuchungErstellen(rs));
    ASSERT_EQ(user->texte().size(), 1);
    EXPECT_EQ(user->texte().at(0), QStringLiteral("Die Korrekturbuchung wird wegen Buchungsfehler nicht durchgeführt!"));
    db::Recordset alle = fremd.OpenRecordset(QStringLiteral("SELECT COUNT(*), SUM(Korrekturbuchung) FROM Journal"), db::dbOpenSnapshot);
    EXPECT_EQ(alle.Fields(0).Value().toInt(), 1);
    EXPECT_EQ(alle.Fields(1).Value().toInt(), 0);
    fremd.Close();
}

TEST_F(KorrekturTest, AenderbarNachDenSperrenDesEigenenJahres)
{
    fiskaljahrAb(4);
    mandant().AktuellesBuchungsjahr = 2021;
    // The twelve places are fiscal months counted from April: places 1 to 3 lock April to June
    // 2020, place 12 locks March 2021.
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("MonatSperre2020"), QStringLiteral("1;1;1;0;0;0;0;0;0;0;0;1;")));
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("MonatSperre2021"), QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;")));
    // The settings take effect through this read; the one inside fiskaljahrAb ran before they were
    // written.
    MonatSperreLesen();

    // The last case has both a locked month and OP text and expects the lock message alone, so the
    // lock takes precedence. 1 July 2020 is fiscal month 4, where the 2020 list has a 0.
    struct Fall {
        QDate datum;
        QString opText;
        QString meldung;   // empty: changeable
    } const faelle[] = {
        {QDate(2020, 5, 10), "", "Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!"},
        {QDate(2021, 3, 31), "", "Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!"},
        {QDate(2021, 5, 10), "", ""},   // same fiscal month 2, but in the open year 2021
        {QDate(2020, 7, 1), "", ""},
        {QDate(2021, 7, 1), "OP", "Die Buchung enthält OP-Angaben!\rEine Änderung ist nur in der normalen Buchungsmaske möglich!"},
        {QDate(2020, 4, 1), "OP", "Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datum.toString().toStdString());
        ui::ScriptedScope user;
        EXPECT_EQ(BuchungAenderbarPruefen(f.datum, f.opText), f.meldung.isEmpty());
        EXPECT_EQ(user->texte(), f.meldung.isEmpty() ? QStringList() : QStringList{f.meldung});
    }
}

TEST_F(KorrekturTest, BuchenUndRechnenLassenDieCursorDesMandantenStehen)
{
    for (const char* k : {"1000", "4400", "9000"})
        ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll) VALUES ('%1', 2020, 1)").arg(QLatin1String(k)));
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr) VALUES ('10002')"));
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Betrag, Rest) VALUES ('10002', 'X', 'K', 'R', 5, 5)"));
    buchen({1, QDate(2020, 6, 3), "1000", "4400", "", 119, 119, 0, false, "10001", "R1", "KRN", "R1"});

    auto& m = mandant();
    // These table objects belong to the shared mandant(), so code that has placed them on a row
    // would lose it if posting or calculating moved them. Each is set on a row the calls below
    // have no business with.
    m.KontenwerteTabelle.Seek(QStringLiteral("="), QVariantList{QStringLiteral("9000"), 2020});
    m.PersonenkontenTabelle.Seek(QStringLiteral("="), QVariantList{QStringLiteral("10002")});
    m.OPVorgangTabelle.MoveFirst();

    opVonJournal(1);
    EXPECT_EQ(saldo(QStringLiteral("4400")), geld(-119));
    vb::Currency as, ah, vs, vh, s, h;
    KontoSaldoErmitteln(QStringLiteral("10001"), QDate(2020, 1, 1), QDate(), as, ah, vs, vh, s, h, false,
                        QStringLiteral("OPKontoNr = '10001'"), QString(), true, 0);
    EXPECT_EQ(s, geld(119));

    EXPECT_EQ(m.KontenwerteTabelle("KontoNr").Value().toString(), QStringLiteral("9000"));
    EXPECT_EQ(m.PersonenkontenTabelle("OPKontoNr").Value().toString(), QStringLiteral("10002"));
    EXPECT_EQ(m.OPVorgangTabelle("VorgangsNr").Value().toString(), QStringLiteral("X"));
}
