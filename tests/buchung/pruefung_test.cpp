/*
 * Drives buchungPruefen, the check of a booking before it is saved, against a test client with two
 * VAT accounts. Each case starts from the valid input of gueltig(), spoils something and compares
 * three results: whether the booking passes, which field gets the focus and which message boxes
 * appeared. The boxes are not shown but recorded by the scripted scope, which also supplies the
 * answers to questions. Refusals with a fixed message are in one table; the silent refusal, the
 * cash-basis case and the Yes/No warnings have their own tests.
 */
#include "mandantfixture.h"

#include "buchung/pruefung.h"
#include "core/programm.h"
#include "platform/meldung/meldung.h"

using namespace buchung;

namespace {

class PruefungTest : public MandantTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the inserts need its open client database. Kontoart is
        // what tells the two VAT accounts apart: 'M' suits income, 'V' suits expenses.
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1776', 'USt 19%', 'M')"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1576', 'VSt 19%', 'V')"));
        // Both Yes/No warnings are switched on here, as WarnungenUStSeiteUndKasse expects them to
        // appear.
        programm().ProgrammOptionen.BuchungUStSeitePruefen = true;
        programm().ProgrammOptionen.BuchungMinusBestandPruefen = true;
    }
    // A complete, valid income booking with VAT.
    static Pruefeingabe gueltig()
    {
        Pruefeingabe e;
        e.Belegdatum = QDate(2020, 5, 4);
        // Text and number of an account are separate inputs. Most cases change the number alone,
        // while the cash warning is reached by changing the texts alone.
        e.KontoAusgangText = QStringLiteral("1200 Bank");
        e.KontoAusgang = QStringLiteral("1200");
        e.KontoGegenText = QStringLiteral("8400 Erlöse");
        e.KontoGegen = QStringLiteral("8400");
        e.KontoUStText = QStringLiteral("1776 USt 19%");
        e.KontoUSt = QStringLiteral("1776");
        e.Brutto = geld(119);
        e.UStBetrag = geld(19);
        return e;
    }
    // Answers are queued before the call that asks; clear() is used between checks so that earlier
    // messages are not counted again.
    ui::ScriptedScope antworten;
};

struct Fall {
    const char* name;
    // Gets a fresh copy of gueltig(), so rows do not affect each other.
    std::function<void(Pruefeingabe&)> aendern;
    QString meldung;   // empty: passes without a message
    Fokus fokus;
};

} // namespace

TEST_F(PruefungTest, ReihenfolgeUndMeldungen)
{
    // The ending belongs to the expected text and does not follow from the kind of fault: a
    // missing account ends with k, a missing gross amount with e.
    const QString k = QStringLiteral("\r\rBitte korrigieren Sie die Eingabe.");
    const QString e = QStringLiteral("\r\rBitte ergänzen Sie die Eingabe.");
    // Rows with two faults fix the order of the checks. With both accounts empty the Ausgangskonto
    // is reported; with no contra account and gross 0 the account comes before the amount; gross 0
    // with VAT 19 reports the gross. The refund of -119 with VAT -19 passes, so negative VAT is
    // refused for differing from the sign of the gross, not for being negative.
    const std::vector<Fall> faelle = {
        {"valid", [](Pruefeingabe&) {}, QString(), Fokus::Keiner},
        {"no account", [](Pruefeingabe& p) { p.KontoAusgang.clear(); p.KontoGegen.clear(); },
         QStringLiteral("Das Konto für das Ausgangskonto fehlt!") + k, Fokus::KontoAusgang},
        {"no contra account", [](Pruefeingabe& p) { p.KontoGegen.clear(); p.Brutto = {}; },
         QStringLiteral("Das Konto für das Gegenkonto fehlt!") + k, Fokus::KontoGegen},
        {"same accounts", [](Pruefeingabe& p) { p.KontoGegen = p.KontoAusgang; },
         QStringLiteral("Die Angaben Ausgangs- und Gegenkonto müssen unterschiedlich sein!") + k, Fokus::KontoAusgang},
        {"gross 0 even with VAT", [](Pruefeingabe& p) { p.Brutto = {}; }, QStringLiteral("Der Bruttobetrag fehlt noch!") + e,
         Fokus::Brutto},
        {"VAT without account", [](Pruefeingabe& p) { p.KontoUSt.clear(); },
         QStringLiteral("Für den USt-Betrag ist kein USt-Konto angegeben!") + k, Fokus::KontoUSt},
        {"account without VAT", [](Pruefeingabe& p) { p.UStBetrag = {}; },
         QStringLiteral("Für das USt-Konto ist kein USt-Betrag angegeben!") + k, Fokus::Brutto},
        {"negative VAT on positive gross", [](Pruefeingabe& p) { p.UStBetrag = geld(-19); },
         QStringLiteral("Der USt-Betrag ist als Minuswert angegeben!") + k, Fokus::Brutto},
        {"refund", [](Pruefeingabe& p) { p.Brutto = geld(-119); p.UStBetrag = geld(-19); }, QString(), Fokus::Keiner},
        {"item number missing", [](Pruefeingabe& p) { p.OPKontoNr = QStringLiteral("10001"); },
         QStringLiteral("Die OP-VorgangsNr(Rechnungs-Nr) fehlt noch!") + e, Fokus::OPKnopf},
        {"payment of an unknown item",
         [](Pruefeingabe& p) {
             // No item R9 has been booked in this client, and payment type 'Z' needs one to exist.
             // The next row uses the same number with 'N', which creates the item, and passes.
             p.OPKontoNr = QStringLiteral("10001");
             p.OPVorgangsNr = QStringLiteral("R9");
             p.OPKontoArt = QStringLiteral("K");
             p.OPVorgangsArt = QStringLiteral("R");
             p.OPZahlungsArt = QStringLiteral("Z");
         },
         QStringLiteral("Die angegebene OP-VorgangsNr(Rechnungs-Nr) ist nicht vorhanden!Eine Zahlungsbuchung setzt einen "
                        "vorher eingebuchten OP-Vorgang voraus.") + k,
         Fokus::OPKnopf},
        {"new item with any number",
         [](Pruefeingabe& p) {
             p.OPKontoNr = QStringLiteral("10001");
             p.OPVorgangsNr = QStringLiteral("R9");
             p.OPZahlungsArt = QStringLiteral("N");
         },
         QString(), Fokus::Keiner},
    };
    for (const Fall& f : faelle) {
        antworten->clear();
        Pruefeingabe p = gueltig();
        f.aendern(p);
        const Pruefergebnis r = buchungPruefen(p);
        EXPECT_EQ(r.ok, f.meldung.isEmpty()) << f.name;
        EXPECT_EQ(r.fokus, f.fokus) << f.name;
        if (f.meldung.isEmpty()) {
            EXPECT_TRUE(antworten->meldungen.empty()) << f.name;
        } else {
            // An ASSERT, because the lines below read element 0. It ends the whole test, so a
            // failure here also skips the remaining rows.
            ASSERT_EQ(antworten->meldungen.size(), 1u) << f.name;
            EXPECT_EQ(antworten->meldungen[0].text, f.meldung) << f.name;
            EXPECT_EQ(antworten->meldungen[0].buttons, ui::vbOKOnly) << f.name;
        }
    }
}

TEST_F(PruefungTest, DatumOhneMeldungAbgelehnt)
{
    // Not a row of the table above, where an empty message means that the booking passes: a
    // missing date is refused without one.
    Pruefeingabe p = gueltig();
    p.Belegdatum = QVariant();
    const Pruefergebnis r = buchungPruefen(p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fokus, Fokus::Datum);
    EXPECT_TRUE(antworten->meldungen.empty());
}

TEST_F(PruefungTest, IstversteuerungNeuerPostenLeertKonten)
{
    mandant().MandantOptionen.OPBuchungsart = true;
    Pruefeingabe p = gueltig();
    p.KontoAusgang.clear();   // no account message for a new item under cash-basis VAT
    p.OPKontoNr = QStringLiteral("10001");
    p.OPVorgangsNr = QStringLiteral("R1");
    p.OPZahlungsArt = QStringLiteral("N");
    Pruefergebnis r = buchungPruefen(p);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.KontenLeeren);
    // KontoAusgang is still empty at this point. The focus on Brutto therefore shows that the
    // account check is left out, not merely moved behind the amounts.
    p.Brutto = {};   // the amount checks still apply
    r = buchungPruefen(p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fokus, Fokus::Brutto);
}

TEST_F(PruefungTest, WarnungenUStSeiteUndKasse)
{
    // Income on an input-VAT account: Yes corrects, No saves.
    Pruefeingabe p = gueltig();
    // An account of Kontoart 'V' in a booking that is not an expense.
    p.KontoUSt = QStringLiteral("1576");
    antworten->antworten = {ui::vbYes};
    Pruefergebnis r = buchungPruefen(p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fokus, Fokus::KontoUSt);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(antworten->meldungen[0].titel, QStringLiteral("USt-Seite prüfen"));
    // vbDefaultButton2 makes No the default, so pressing Enter saves the booking as entered.
    EXPECT_EQ(antworten->meldungen[0].buttons, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
    antworten->clear();
    antworten->antworten = {ui::vbNo};
    EXPECT_TRUE(buchungPruefen(p).ok);

    // A VAT account that does not exist asks too; expense on input VAT does not.
    antworten->clear();
    p.KontoUSt = QStringLiteral("9999");
    antworten->antworten = {ui::vbNo};
    EXPECT_TRUE(buchungPruefen(p).ok);
    EXPECT_EQ(antworten->meldungen.size(), 1u);
    antworten->clear();
    p.KontoUSt = QStringLiteral("1576");
    p.Ausgabe = true;
    EXPECT_TRUE(buchungPruefen(p).ok);
    EXPECT_TRUE(antworten->meldungen.empty());

    // Cash going negative: only the Ausgangskonto side when both are cash accounts.
    antworten->clear();
    // Back to account 1776 and income, so that no VAT question mixes with the cash one. The
    // account numbers stay 1200 and 8400: only the texts make these cash accounts.
    p = gueltig();
    p.KontoAusgangText = QStringLiteral("1000 Barkasse");
    p.KontoGegenText = QStringLiteral("1001 barkasse 2");
    // Index 0 is the Ausgangskonto, index 1 the Gegenkonto. A credit balance of 50 on the second
    // raises no question; below, one cent on the first is enough.
    p.NeusaldoHaben = {geld(0), geld(50)};
    EXPECT_TRUE(buchungPruefen(p).ok);
    EXPECT_TRUE(antworten->meldungen.empty());
    p.NeusaldoHaben = {geld(0.01), geld(0)};
    // With the gross field closed for entry the focus goes to the net amount instead.
    p.BruttoFreigegeben = false;
    antworten->antworten = {ui::vbYes};
    r = buchungPruefen(p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fokus, Fokus::Netto);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(antworten->meldungen[0].titel, QStringLiteral("Minus-Prüfung Kasse-Konto"));
    EXPECT_EQ(antworten->meldungen[0].text,
              QStringLiteral("Warnung! Der Bestand für ein Kassenkonto (Barkasse) wird ins Minus gehen!\r\rMöchten Sie die "
                             "Eingabe korrigieren?"));
}
