// The open-item dialog's dates, typed and opened as a user does while the dialog is shown.
#include "mandantfixture.h"

#include "buchung/window/opangaben.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/zahlenformate.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace {

class OPAngabenTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        ZahlenformateSetzen();
        EingabefelderAnbinden();
        for (const char* sql : {"INSERT INTO Objekt (Nr, [GebäudeNr], Suchname) VALUES (2, '2', 'Haus Eiche')",
                                "INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (1, 2, '1', 'EG links')",
                                "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (1, '10001', 'Meier')",
                                "INSERT INTO Belegung (WohnungNr, Art, AdressNr, Leerstand) VALUES (1, 'M', 1, False)"})
            ausfuehren(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        eingabefelderZustandZuruecksetzen();
        MandantTest::TearDown();
    }
    // A new item of the tenant, its dates emptied: what is left to give are the two dates.
    void zeigen(buchung::BuchungOPAngaben& d)
    {
        buchung::OPAngabenWerte w;
        w.ObjektNr = QStringLiteral("2");
        w.WohnungNr = QStringLiteral("1");
        w.OPKontoNr = QStringLiteral("10001");
        w.OPVorgangsNr = QStringLiteral("MI-2026/06");
        w.OPHausVorgang = QStringLiteral("MI");
        w.OPZahlungsArt = QStringLiteral("N");
        d.Daten(schrift, w, true, true, QDate());
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    static void tippen(ui::TDBDate* feld, const QString& text)
    {
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, text);
    }
    const QFont schrift{QStringLiteral("DejaVu Sans"), 11};
    ui::ScriptedScope antworten;
};

} // namespace

// Short dates are dates here as in every date input of the program: typed, they enable "OK" at
// once, Enter moves on as Tab, and "OK" hands back the days they stand for.
TEST_F(OPAngabenTest, ShortDatesAreTakenAndEnableOK)
{
    buchung::BuchungOPAngaben d;
    zeigen(d);
    ui::TDBDate* vom = d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0"));
    ui::TDBDate* faellig = d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"));
    ASSERT_TRUE(vom && faellig) << "the dates are no date inputs";
    EXPECT_FALSE(d.Command1[1]->isEnabled());
    tippen(vom, QStringLiteral("1.6.26"));
    QTest::keyClick(vom, Qt::Key_Return);
    EXPECT_TRUE(faellig->hasFocus());
    EXPECT_EQ(vom->Text(), QStringLiteral("01.06.2026"));
    EXPECT_FALSE(d.Command1[1]->isEnabled());
    tippen(faellig, QStringLiteral("29.6.26"));
    EXPECT_TRUE(d.Command1[1]->isEnabled());
    // A day that is none takes "OK" away again, without a message.
    tippen(faellig, QStringLiteral("31.6.26"));
    EXPECT_FALSE(d.Command1[1]->isEnabled());
    tippen(faellig, QStringLiteral("29.6.26"));
    ASSERT_TRUE(d.Command1[1]->isEnabled());
    QTest::mouseClick(d.Command1[1], Qt::LeftButton);
    buchung::OPAngabenWerte w;
    ASSERT_TRUE(d.Rueckwerte(w));
    EXPECT_EQ(w.OPVorgangsDatum.toDate(), QDate(2026, 6, 1));
    EXPECT_EQ(w.OPFaelligDatum.toDate(), QDate(2026, 6, 29));
    EXPECT_EQ(w.OPVorgangsNrIntern.toString(), QStringLiteral("MI-2026/06"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
}

// F8 opens a date's calendar on the day typed, 1.9 times the field wide and 7.5 times it high, in
// the dialog's font; a day clicked there is the field's date.
TEST_F(OPAngabenTest, TheCalendarOpensAtItsSizeInTheDialogsFont)
{
    buchung::BuchungOPAngaben d;
    zeigen(d);
    for (const char* name : {"TDBDate1_0", "TDBDate1_1"}) {
        SCOPED_TRACE(name);
        ui::TDBDate* feld = d.findChild<ui::TDBDate*>(QString::fromLatin1(name));
        ASSERT_TRUE(feld);
        tippen(feld, QStringLiteral("29.6.26"));
        QTest::keyClick(feld, Qt::Key_F8);
        ui::TDBCalendar* kalender = feld->kalender();
        ASSERT_TRUE(kalender && kalender->isVisible());
        EXPECT_EQ(kalender->selectedDate(), QDate(2026, 6, 29));   // the day typed
        EXPECT_EQ(kalender->width(), int(std::lround(feld->width() * 1.9)));
        EXPECT_EQ(kalender->height(), int(std::lround(feld->height() * 7.5)));
        EXPECT_EQ(kalender->font().family(), schrift.family());
        EXPECT_EQ(kalender->font().pointSizeF(), schrift.pointSizeF());
        kalender->setSelectedDate(QDate(2026, 6, 15));
        emit kalender->clicked(QDate(2026, 6, 15));
        EXPECT_FALSE(kalender->isVisible());
        EXPECT_EQ(feld->Value().toDate(), QDate(2026, 6, 15));
    }
    EXPECT_TRUE(d.Command1[1]->isEnabled());
    d.reject();
}
