/*
 * Checks how period codes become date ranges and texts, how a fiscal year with another start month
 * shifts them, and how locked months stop a booking date. Code 0 is the whole year, 1 to 12 are
 * fiscal months and 13 to 16 quarters. ZeitraumSetzen reads the booking year and start month from
 * mandant() and leaves its result in zeitraum(), both shared state. The fixture tests fill
 * mandant() by hand, while the ZeitraumMitMandant tests open a client and store the locks as
 * settings.
 */
#include "core/mandant.h"
#include "core/monatssperren.h"
#include "core/zeitraum.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"

#include <gtest/gtest.h>

namespace {

struct PeriodenFall {
    // Counts from the start of the fiscal year, not from January: with start month 4, code 1 is
    // April and code 10 is January.
    int code;
    QDate von;
    QDate bis;
    const char* lang;
    const char* kurz;
};

// Sets only the inputs. No period is computed until ZeitraumSetzen or GeschaeftsjahrSetzen runs.
// Start month 1 means a calendar year, so the flag for a differing year stays false.
void geschaeftsjahr(int jahr, int startmonat)
{
    mandant().AktuellesBuchungsjahr = jahr;
    mandant().GeschaeftsjahrAbweichend = startmonat > 1;
    mandant().GeschaeftsjahrStartmonat = startmonat;
}

void pruefePerioden(const std::vector<PeriodenFall>& faelle)
{
    for (const auto& f : faelle) {
        // Has to come before the two date checks, which read what it stored. ZeitraumText gets the
        // code itself.
        ZeitraumSetzen(f.code);
        EXPECT_EQ(zeitraum().ZeitraumVon, f.von) << "code " << f.code;
        EXPECT_EQ(zeitraum().ZeitraumBis, f.bis) << "code " << f.code;
        EXPECT_EQ(ZeitraumText(f.code, true), QString::fromUtf8(f.lang)) << "code " << f.code;
        EXPECT_EQ(ZeitraumText(f.code, false), QString::fromUtf8(f.kurz)) << "code " << f.code;
    }
}

} // namespace

class Zeitraum : public ::testing::Test {
protected:
    // Reset before and after, since the client data and the period would otherwise carry over from
    // one test into the next.
    void SetUp() override { kernZuruecksetzen(); }
    void TearDown() override { kernZuruecksetzen(); }
};

TEST_F(Zeitraum, KalenderjahrAlleCodes)
{
    // 2024 is a leap year, so code 2 has to end on the 29th.
    geschaeftsjahr(2024, 1);
    pruefePerioden({
        {0, {2024, 1, 1}, {2024, 12, 31}, "Jahr 2024", "Jahr 2024"},
        {1, {2024, 1, 1}, {2024, 1, 31}, "Januar", "Jan"},
        {2, {2024, 2, 1}, {2024, 2, 29}, "Februar", "Feb"},
        {3, {2024, 3, 1}, {2024, 3, 31}, "März", "Mär"},
        {4, {2024, 4, 1}, {2024, 4, 30}, "April", "Apr"},
        {5, {2024, 5, 1}, {2024, 5, 31}, "Mai", "Mai"},
        {6, {2024, 6, 1}, {2024, 6, 30}, "Juni", "Jun"},
        {7, {2024, 7, 1}, {2024, 7, 31}, "Juli", "Jul"},
        {8, {2024, 8, 1}, {2024, 8, 31}, "August", "Aug"},
        {9, {2024, 9, 1}, {2024, 9, 30}, "September", "Sep"},
        {10, {2024, 10, 1}, {2024, 10, 31}, "Oktober", "Okt"},
        {11, {2024, 11, 1}, {2024, 11, 30}, "November", "Nov"},
        {12, {2024, 12, 1}, {2024, 12, 31}, "Dezember", "Dez"},
        {13, {2024, 1, 1}, {2024, 3, 31}, "1. Quartal", "1. Quartal"},
        {14, {2024, 4, 1}, {2024, 6, 30}, "2. Quartal", "2. Quartal"},
        {15, {2024, 7, 1}, {2024, 9, 30}, "3. Quartal", "3. Quartal"},
        {16, {2024, 10, 1}, {2024, 12, 31}, "4. Quartal", "4. Quartal"},
    });
    // Codes just outside 0 to 16 give an empty text instead of a wrong name.
    EXPECT_EQ(ZeitraumText(17, true), QString());
    EXPECT_EQ(ZeitraumText(-1, false), QString());
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(FiskalMonat(m), m);
        EXPECT_EQ(KalenderMonat(m), m);
    }
}

TEST_F(Zeitraum, GeschaeftsjahrAbApril)
{
    // The year is named after the calendar year it starts in. Codes 10 to 12 and the fourth
    // quarter therefore fall into 2021, and February ends on the 28th although 2020 is a leap
    // year.
    geschaeftsjahr(2020, 4);
    pruefePerioden({
        {0, {2020, 4, 1}, {2021, 3, 31}, "Jahr 2020", "Jahr 2020"},
        {1, {2020, 4, 1}, {2020, 4, 30}, "April", "Apr"},
        {2, {2020, 5, 1}, {2020, 5, 31}, "Mai", "Mai"},
        {3, {2020, 6, 1}, {2020, 6, 30}, "Juni", "Jun"},
        {4, {2020, 7, 1}, {2020, 7, 31}, "Juli", "Jul"},
        {5, {2020, 8, 1}, {2020, 8, 31}, "August", "Aug"},
        {6, {2020, 9, 1}, {2020, 9, 30}, "September", "Sep"},
        {7, {2020, 10, 1}, {2020, 10, 31}, "Oktober", "Okt"},
        {8, {2020, 11, 1}, {2020, 11, 30}, "November", "Nov"},
        {9, {2020, 12, 1}, {2020, 12, 31}, "Dezember", "Dez"},
        {10, {2021, 1, 1}, {2021, 1, 31}, "Januar", "Jan"},
        {11, {2021, 2, 1}, {2021, 2, 28}, "Februar", "Feb"},
        {12, {2021, 3, 1}, {2021, 3, 31}, "März", "Mär"},
        {13, {2020, 4, 1}, {2020, 6, 30}, "1. Quartal", "1. Quartal"},
        {14, {2020, 7, 1}, {2020, 9, 30}, "2. Quartal", "2. Quartal"},
        {15, {2020, 10, 1}, {2020, 12, 31}, "3. Quartal", "3. Quartal"},
        {16, {2021, 1, 1}, {2021, 3, 31}, "4. Quartal", "4. Quartal"},
    });
    // Index 0 is filler so that k can be the calendar month. The value is (k + 8) % 12 + 1:
    // January gives 9 + 1 = 10, April gives 0 + 1 = 1.
    const int fiskal[13] = {0, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(FiskalMonat(k), fiskal[k]) << k;
        // KalenderMonat has to undo FiskalMonat for each month.
        EXPECT_EQ(KalenderMonat(fiskal[k]), k) << k;
    }
    // Moves the period to 2023 but leaves the booking year alone: ZeitraumSetzen below still
    // counts from 2020.
    GeschaeftsjahrSetzen(2023);
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2023, 4, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2024, 3, 31));
    // A code no chooser passes still gives a sound period: the month before the first.
    ZeitraumSetzen(17);
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2020, 3, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2020, 3, 31));
}

TEST_F(Zeitraum, MonatSperrenAusText)
{
    struct Fall {
        const char* wert;
        // Months expected to be locked, counted from 1; the loop expects the others to be open.
        std::vector<int> gesperrt;
    } faelle[] = {
        {"", {}},
        {"1;0;1", {1, 3}},
        {"1;2;1", {1, 3}},
        {" 1;-1;x;0;0;0;0;0;0;0;0;1;1;1;", {1, 12}},
        {"0;0;1;0;0;0;0;0;0;0;0;0;", {3}},
    };
    // Only the value 1 locks a month; 2, -1 and x leave it open. A blank before the 1 does no
    // harm, months without a part are open, and parts after the twelfth are ignored, as the fourth
    // case shows with 14 parts.
    for (const auto& f : faelle) {
        const auto sperren = MonatSperrenAusText(QString::fromUtf8(f.wert));
        for (int m = 1; m <= 12; ++m) {
            const bool erwartet = std::find(f.gesperrt.begin(), f.gesperrt.end(), m) != f.gesperrt.end();
            EXPECT_EQ(sperren[m], erwartet) << f.wert << " month " << m;
        }
    }
}

TEST(ZeitraumMitMandant, MonatSperrenUndBuchungsdatum)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020, QStringLiteral("April"), QVariant(), true, 4);
    u.oeffnen(1);
    EXPECT_EQ(zeitraum().GeschaeftsjahrBeginn, QDate(2020, 4, 1));
    EXPECT_EQ(zeitraum().GeschaeftsjahrEnde, QDate(2021, 3, 31));

    // Round trip: fiscal months 1 (April) and 10 (January) locked, read back at the next check.
    ASSERT_TRUE(EinstellungSchreiben(MonatSperreSchluessel(2020), QStringLiteral("1;0;0;0;0;0;0;0;0;1;0;0;")));
    // Collects the messages instead of showing them, so it must exist before the first check that
    // can report something.
    ui::ScriptedScope s;
    EXPECT_FALSE(BuchungsdatumPruefen(QDate(2020, 4, 15), -1));
    // The index is the fiscal month, so 1 is April. The check itself has loaded the locks from the
    // setting.
    EXPECT_TRUE(zeitraum().MonatSperren[1]);
    EXPECT_TRUE(zeitraum().MonatSperren[10]);
    EXPECT_EQ(s->texte(), QStringList{"Der Buchungsmonat ist abgeschlossen!\rEs ist keine Buchung mehr möglich!"});
    EXPECT_EQ(s->meldungen.at(0).titel, ui::kStandardTitel);
    EXPECT_EQ(s->meldungen.at(0).buttons, ui::vbOKOnly);
    s->clear();

    struct Fall {
        QVariant datum;
        // The cases show three modes: -1 applies the locks and reports, 0 applies them silently,
        // and -2 skips the locks but still refuses and reports a date outside the fiscal year.
        int modus;
        bool ergebnis;
        const char* meldung;   // nullptr: none
    } faelle[] = {
        {QDate(2020, 5, 2), -1, true, nullptr},
        {QDateTime(QDate(2021, 3, 31), QTime(23, 59)), -1, true, nullptr},   // last day with a time
        {QStringLiteral("15.01.2021"), 0, false, nullptr},                   // locked, silent
        {QDate(2021, 1, 15), -2, true, nullptr},                              // locks ignored
        {QDate(2021, 4, 1), 0, false, nullptr},
        {QDate(2021, 4, 1), -2, false, "Das Datum ist nicht im Geschäftjahr\r01.04.2020 - 31.03.2021"},
        {QDate(2020, 3, 31), -1, false, "Das Datum ist nicht im Geschäftjahr\r01.04.2020 - 31.03.2021"},
        {QVariant(), -1, false, nullptr},
        {QString(), -1, false, nullptr},
        {QStringLiteral("kein Datum"), -1, false, nullptr},
    };
    for (const auto& f : faelle) {
        // Drops the message of the previous case, so that the comparison below sees this case
        // alone.
        s->clear();
        // A date given as text is converted first. Null, empty or unreadable values are refused
        // without a message even in mode -1.
        EXPECT_EQ(BuchungsdatumPruefen(f.datum, f.modus), f.ergebnis) << f.datum.toString().toStdString() << " " << f.modus;
        EXPECT_EQ(s->texte(), f.meldung ? QStringList{QString::fromUtf8(f.meldung)} : QStringList())
            << f.datum.toString().toStdString();
    }

    // A lock set elsewhere takes effect at the next check; removing the setting opens every month.
    ASSERT_TRUE(EinstellungSchreiben(MonatSperreSchluessel(2020), QString()));
    // Mode 0 respects locks, so true here means that the removed setting was read again.
    EXPECT_TRUE(BuchungsdatumPruefen(QDate(2020, 4, 15), 0));
}

// A batch run checks each date against the locks of its own booking year, read once per run.
TEST(ZeitraumMitMandant, MonatssperrenJeJahrEinesLaufs)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020, QStringLiteral("April"), QVariant(), true, 4);
    u.oeffnen(1);
    ASSERT_TRUE(EinstellungSchreiben(MonatSperreSchluessel(2020), QStringLiteral("1;0;0;0;0;0;0;0;0;1;0;0;")));   // April 2020, January 2021
    ASSERT_TRUE(EinstellungSchreiben(MonatSperreSchluessel(2021), QStringLiteral("0;1;0;0;0;0;0;0;0;0;0;0;")));   // May 2021
    MonatssperrenJeJahr sperren;
    const struct {
        QDate datum;
        bool gesperrt;
    } faelle[] = {
        {QDate(2020, 4, 30), true},  {QDate(2020, 5, 1), false}, {QDate(2021, 1, 31), true}, {QDate(2021, 3, 31), false},
        {QDate(2021, 4, 1), false},  {QDate(2021, 5, 31), true}, {QDate(2020, 3, 31), false},   // 2019: no locks stored
    };
    // The year comes from the date, not from the open booking year: 31.01.2021 is month 10 of 2020
    // and locked, 31.05.2021 is month 2 of 2021 and locked.
    for (const auto& f : faelle) EXPECT_EQ(sperren.gesperrt(f.datum), f.gesperrt) << f.datum.toString(Qt::ISODate).toStdString();
    ASSERT_TRUE(EinstellungSchreiben(MonatSperreSchluessel(2021), QString()));
    // The setting is gone, yet May 2021 stays locked because this object read that year in the
    // loop above. A new run needs a new object to see changed locks.
    EXPECT_TRUE(sperren.gesperrt(QDate(2021, 5, 2)));
}
