// Input set-up: the period list, amount/date/text inputs, navigation tips and the range message.
#include "core/window/eingabefelder.h"
#include "core/zahlenformate.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/ui/eingaben.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/twips.h"
#include "support/testfolder.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Puts the two shared states the input set-up reads, its own hooks and the number formats, back to
// their defaults before and after a test. Tests hang lambdas into the hooks that capture locals by
// reference, so a hook left behind would reach into a finished test. Declare it first, so that it
// is destroyed last.
struct Zustand {
    Zustand()
    {
        eingabefelderZustandZuruecksetzen();
        zahlenformatstand() = Zahlenformatstand{};
    }
    ~Zustand()
    {
        eingabefelderZustandZuruecksetzen();
        zahlenformatstand() = Zahlenformatstand{};
    }
};
// Reads the texts by selecting one entry after the other, which leaves the combo on its last
// entry. Check ListIndex and Text before calling it.
QStringList eintraege(ui::TDBCombo& c)
{
    QStringList l;
    for (int i = 0; i < c.ListCount(); ++i) {
        c.setListIndex(i);
        l << c.Text();
    }
    return l;
}
} // namespace

TEST(ZeitraumListe, FillsYearMonthsQuartersAndSelectsTheStoredPeriod)
{
    Zustand z;
    int gespeichert = 17;
    eingabefelderZustand().AktuellerZeitraum = [&] { return gespeichert; };
    eingabefelderZustand().AktuellesBuchungsjahr = [] { return 2023; };
    ui::TDBCombo combo;
    // -5 is no period of the list, so the 0 expected below must have been written by the call.
    qint16 zeitraum = -5;

    ZeitraumListeFuellen(zeitraum, &combo, true, false, 2024);
    EXPECT_EQ(zeitraum, 0);   // a free range comes back as the year
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(combo.Text(), "Jahr 2024");
    const QStringList l = eintraege(combo);
    // One year, twelve months and four quarters make indexes 0 to 16. The stored 17 is the index
    // of <Von/Bis-Datum>, which this list does not offer, hence the fall back to 0.
    ASSERT_EQ(l.size(), 17);
    EXPECT_EQ(l[1], "Januar 2024");
    EXPECT_EQ(l[12], "Dezember 2024");
    EXPECT_EQ(l[13], "1. Quartal 2024");
    EXPECT_EQ(l[16], "4. Quartal 2024");

    // The quarters start at index 13, so 14 is the second one. Its label has no year this time,
    // while the year entry keeps one.
    gespeichert = 14;
    ZeitraumListeFuellen(zeitraum, &combo, false, true, 0);
    EXPECT_EQ(zeitraum, 14);
    EXPECT_EQ(combo.ListIndex(), 14);
    EXPECT_EQ(combo.Text(), "2. Quartal");
    const QStringList m = eintraege(combo);
    ASSERT_EQ(m.size(), 18);
    EXPECT_EQ(m[0], "Jahr 2023");   // 0 = the booking year
    EXPECT_EQ(m[17], "<Von/Bis-Datum>");

    // With -1 stored the current month is chosen. Its number is also its index, because the year
    // takes index 0.
    gespeichert = -1;
    ZeitraumListeFuellen(zeitraum, &combo, false, false, 0);
    EXPECT_EQ(zeitraum, QDate::currentDate().month());
    EXPECT_EQ(combo.ListIndex(), zeitraum);
}

TEST(Betragsfeld, FormatsSeparatorsKeysAndArrows)
{
    Zustand z;
    zahlenformatstand().Zahlenformate = {"#,##0.00", "x", "y", "0.0 %", "", "#,##0.00;-#,##0.00"};
    zahlenformatstand().Dezimaltrenner = ",";
    zahlenformatstand().Tausendertrenner = ".";
    bool pfeile = false;
    eingabefelderZustand().AufAbPfeileVerwenden = [&] { return pfeile; };

    ui::TDBNumber n;
    n.setEditFormat("0.00");
    // Set by hand, so that the check after the set-up shows the call clearing it: new formats must
    // not count as an edit.
    n.setDataChanged(true);
    // Index -1 picks no entry of the table, the format comes from the text argument alone. The
    // first true lets the arrows follow the setting, which is still off, hence SpinButton 0.
    BetragsfeldEinrichten(&n, -1, true, "#,##0.000", false);
    EXPECT_EQ(n.DisplayFormat(), "#,##0.000");
    EXPECT_EQ(n.EditFormat(), "0.00");    // without AuchBearbeitung the edit format stays
    EXPECT_EQ(n.Spin().SpinButton, 0);
    EXPECT_EQ(n.Key().Assignment(1), "{F8}");
    EXPECT_EQ(n.Key().Assignment(2), "");
    EXPECT_EQ(n.Appearance, 3);
    EXPECT_FALSE(n.DataChanged());

    ui::TDBNumber m;
    pfeile = true;
    // Starts at 0 while the setting is on: if the next call touched the arrows in spite of its
    // false, the check would find 1.
    m.Spin().SpinButton = 0;
    BetragsfeldEinrichten(&m, 5, false, "", false);
    EXPECT_EQ(m.DisplayFormat(), "#,##0.00;-#,##0.00");
    EXPECT_EQ(m.EditFormat(), "#,##0.00;-#,##0.00");
    EXPECT_EQ(m.Spin().SpinButton, 0);   // arrows as designed without MitAufAbPfeilen
    // A format given as text wins over the table: entry 0 is #,##0.00, yet both formats become
    // 0.0.
    BetragsfeldEinrichten(&m, 0, true, "0.0", true);
    EXPECT_EQ(m.DisplayFormat(), "0.0");
    EXPECT_EQ(m.EditFormat(), "0.0");
    EXPECT_EQ(m.Spin().SpinButton, 1);
    BetragsfeldEinrichten(&m, 9, false, "", false);   // outside the table: skipped
    EXPECT_EQ(m.DisplayFormat(), "0.0");
}

TEST(Datumsfeld, FiscalYearBoundsAndTheRangeMessageNamingThem)
{
    Zustand z;
    zahlenformatstand().DatumsFormat = "dd.mm.yyyy";
    eingabefelderZustand().GeschaeftsjahrBeginn = [] { return QDate(2024, 7, 1); };
    eingabefelderZustand().GeschaeftsjahrEnde = [] { return QDate(2025, 6, 30); };
    ui::TDBDate d;
    // The leading \2 and the & are dropped in the message, which names the input Von-Datum.
    d.Tag = "\\2V&on-Datum";
    DatumsfeldEinrichten(&d, true, true);
    EXPECT_EQ(d.MinDate(), QDate(2024, 7, 1));
    EXPECT_EQ(d.MaxDate(), QDate(2025, 6, 30));
    EXPECT_EQ(d.Key().Assignment(6), "{F7}");
    EXPECT_EQ(d.Key().Assignment(1), "{F8}");
    EXPECT_EQ(d.DisplayFormat(), "dd.mm.yyyy");

    // The window calls the message from the input's InvalidRange event.
    QObject::connect(&d, &ui::TDBDate::InvalidRange, [&d] { BereichsfehlerMelden(&d); });
    ui::ScriptedScope user;
    d.show();
    // One day before the lower bound of 01.07.2024. Setting the text raises InvalidRange, so the
    // scope that collects the message has to exist by now.
    d.setText("30.06.2024");
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_EQ(user->meldungen[0].text,
              "Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Von-Datum\r"
              "Ihre Eingabe: 30.06.2024\r\rMinimalwert: 01.07.2024\rMaximalwert: 30.06.2025\r\r"
              "Bitte korrigieren Sie die Eingabe.");
    EXPECT_EQ(user->meldungen[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(user->meldungen[0].titel, ui::kStandardTitel);
}

// A date input left with its designed bounds (none) names the first and last day a date can be:
// a text that is no date is refused there too, and the message has both bounds.
TEST(Datumsfeld, TheRangeMessageOfAnInputWithoutBoundsNamesTheDatesLimits)
{
    Zustand z;
    zahlenformatstand().DatumsFormat = "dd.mm.yyyy";
    ui::TDBDate d;
    d.Tag = "V&on";
    DatumsfeldEinrichten(&d, false, false);
    QObject::connect(&d, &ui::TDBDate::InvalidRange, [&d] { BereichsfehlerMelden(&d); });
    ui::ScriptedScope user;
    d.show();
    // February 2026 ends on the 28th, so there is no date to compare with the bounds. The text
    // must still be refused through InvalidRange.
    d.setText("31.02.2026");
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_EQ(user->meldungen[0].text,
              "Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Von\r"
              "Ihre Eingabe: 31.02.2026\r\rMinimalwert: 01.01.0100\rMaximalwert: 31.12.9999\r\r"
              "Bitte korrigieren Sie die Eingabe.");
}

TEST(Bereichsfehler, NamesTheFieldByTagOrDataField)
{
    Zustand z;
    // The tag comes first, then the data field; with neither, the label is left out and only its
    // line end stays.
    struct Fall { QString tag; QString dataField; QString name; } faelle[] = {
        {"Betr&ag", "Betrag", "Eingabefeld: Betrag\r"},
        {"", "Sollbetrag", "Eingabefeld: Sollbetrag\r"},
        {"", "", "\r"},
    };
    for (const auto& f : faelle) {
        ui::TDBNumber n;
        n.Tag = f.tag;
        n.setDataField(f.dataField);
        n.setMinValue(2);
        n.setMaxValue(99);
        ui::ScriptedScope user;
        // Above the maximum of 99. InvalidRange is not connected here, so the one message comes
        // from the direct call below.
        n.setText("150");
        BereichsfehlerMelden(&n);
        ASSERT_EQ(user->meldungen.size(), 1u);
        EXPECT_EQ(user->meldungen[0].text,
                  "Die Eingabe liegt nicht im festgelegten Bereich!\r\r" + f.name +
                      "Ihre Eingabe: 150\r\rMinimalwert: 2\rMaximalwert: 99\r\rBitte korrigieren Sie die Eingabe.");
    }
    // Another input: no bounds and no closing sentence.
    ui::TDBText t;
    t.Tag = "Name";
    ui::ScriptedScope user;
    t.setText("x");
    BereichsfehlerMelden(&t);
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_EQ(user->meldungen[0].text, "Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Name\rIhre Eingabe: x\r\r");
}

TEST(Textfeld, MaximumLengthIsTheBoundFieldSize)
{
    Zustand z;
    TestFolder ordner;
    db::Database dbs = db::workspace().CreateDatabase(ordner.file("t.mdb"));
    dbs.Execute("CREATE TABLE Konten (Nr LONG, Bezeichnung TEXT(30))");
    db::Recordset rs = dbs.OpenRecordset("SELECT * FROM Konten", db::dbOpenDynaset);
    ui::TDBText t;
    // Lower case against the column Bezeichnung: finding the field must not depend on case.
    t.setDataField("bezeichnung");
    TextfeldEinrichten(rs, &t);
    EXPECT_EQ(t.MaxLength(), 30);
    t.show();
    t.setFocus();
    QTest::keyClicks(&t, QString(40, QLatin1Char('x')));
    EXPECT_EQ(t.Text().size(), 30);
    ui::TDBText fremd;
    fremd.setMaxLength(12);
    // A field the recordset lacks must not end the set-up: the length stays at the 12 set above,
    // and F8 is assigned all the same.
    fremd.setDataField("GibtEsNicht");
    TextfeldEinrichten(rs, &fremd);
    EXPECT_EQ(fremd.MaxLength(), 12);
    EXPECT_EQ(fremd.Key().Assignment(1), "{F8}");
    rs.Close();
    dbs.Close();
}

TEST(NavigationsTip, TipByThePartUnderTheMouse)
{
    ui::SSDBData bar;
    bar.resize(400, 24);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // HitTest and the tip take their position in twips, while Qt geometry is in pixels.
    auto twips = [](QPoint p) { return std::pair{float(ui::pixelZuTwipsX(p.x())), float(ui::pixelZuTwipsY(p.y()))}; };
    QPoint erster, anzeige;
    for (QToolButton* b : bar.findChildren<QToolButton*>())
        if (b->text() == QString::fromUtf8("|◀")) erster = b->geometry().center();
    anzeige = QPoint(bar.width() / 2, bar.height() / 2);
    // Makes sure the middle really is part 2, as the check further down that the tip stays rests
    // on it.
    ASSERT_EQ(bar.HitTest(twips(anzeige).first, twips(anzeige).second), 2);

    auto [x, y] = twips(erster);
    NavigationsTipSetzen(&bar, x, y);
    EXPECT_EQ(bar.ToolTipText(), "Erster Datensatz");
    auto [ax, ay] = twips(anzeige);
    NavigationsTipSetzen(&bar, ax, ay);   // part 2 has no entry: the last tip stays
    EXPECT_EQ(bar.ToolTipText(), "Erster Datensatz");
    // Left of and above the bar no part is hit, and the tip is emptied, unlike over part 2.
    NavigationsTipSetzen(&bar, -10, -10);
    EXPECT_EQ(bar.ToolTipText(), "");
}
