// The account sheet on the sample client, driven by keys and clicks: account change, periods,
// single-account sheets, tools, the printed sheet and the booking it opens.
#include "fixture.h"

#include "buchung/window/buchungsmaske.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "kontoblatt/window/kontoblattfenster.h"
#include "platform/meldung/meldung.h"
#include "platform/print/textausgabe.h"
#include "support/druckdialog.h"
#include "support/golden.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QPointer>
#include <QTest>
#include <QToolBar>

using kontoblatt::Kontoblatt;

namespace {

const QString kErwartetHier = QStringLiteral(TORVALA_SOURCE_DIR "/tests/kontoblatt/erwartet/");

class KontoblattFenster : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        FesteListenSetzen();
        setTorvalaIniPfad(ordner.file("TORVALA.INI"));
        mandant().AktuellesBuchungsjahr = 2026;
        setDruckJob(&job);
    }
    void TearDown() override
    {
        Kontoblatt::setFensterZeigen(nullptr);
        setTorvalaIniPfad(QString());
        BerichtTest::TearDown();
    }

    // Shown and exposed, as the main window shows it.
    static void zeigen(Kontoblatt& k)
    {
        k.resize(1100, 760);
        k.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
        k.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&k));
    }

    // A click on the box itself, not on the free space a layout gives the button.
    static void klicken(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

    // Debit minus credit of one account over the journal rows of a span, by the side rule read
    // from the table directly.
    vb::Currency saldo(const QString& k, const QDate& von, const QDate& bis)
    {
        db::Recordset rs = datenbank().OpenRecordset(
            "SELECT Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA FROM Journal", db::dbOpenSnapshot);
        vb::Currency s;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QDate d = rs.Fields("Belegdatum").Value().toDate();
            if (d < von || d > bis) continue;
            auto t = [&](const char* f) { return rs.Fields(f).Value().toString(); };
            auto c = [&](const char* f) { return rs.Fields(f).Value().isValid() ? vb::CCur(rs.Fields(f).Value()) : vb::Currency(); };
            const bool ea = vb::CBool(rs.Fields("EA").Value());
            if (t("Ausgangskonto") == k) s += ea ? -c("Brutto") : c("Brutto");
            else if (t("Gegenkonto") == k) s += ea ? c("Netto") : -c("Netto");
            else if (t("UStKonto") == k) s += ea ? c("UStBetrag") : -c("UStBetrag");
        }
        return s;
    }

    static QString summe(Kontoblatt& k, int spalte) { return k.TDBGrid3->item(0, spalte)->text(); }
};

} // namespace

TEST_F(KontoblattFenster, AccountChangeByKeyShowsThatAccountsBookingsAndBalances)
{
    Kontoblatt k;
    zeigen(k);
    EXPECT_EQ(k.windowTitle(), "Sach-Kontoblatt");
    EXPECT_EQ(QApplication::focusWidget(), k.TDBGrid1);
    const QString erstes = k.kontoNr();
    ASSERT_FALSE(erstes.isEmpty());
    for (int i = 0; i < 3; ++i) QTest::keyClick(k.TDBGrid1, Qt::Key_Down);
    const QString konto = k.TDBGrid1->model()->index(k.TDBGrid1->currentIndex().row(), 0).data().toString();
    EXPECT_EQ(k.kontoNr(), konto);
    EXPECT_NE(konto, erstes);
    // The sheet's balances against the journal read here; Vorsaldo + Umsatz = Neusaldo.
    const vb::Currency ab = k.salden().ABSaldo();
    EXPECT_EQ(k.salden().Umsatz(), saldo(konto, QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_EQ(k.salden().Neusaldo(), ab + k.salden().Umsatz());
    EXPECT_EQ(summe(k, 3), vb::Format(QVariant::fromValue(k.salden().Neusaldo()), Zahlenformate(1)));
    // Every row of the grid is a booking of that account.
    for (const auto& z : k.zeilen()) EXPECT_NE(z.Soll == vb::Currency() && z.Haben == vb::Currency(), true);
}

TEST_F(KontoblattFenster, PeriodsFromTheChooserAndTypedDates)
{
    ui::ScriptedScope antworten;
    Kontoblatt k;
    zeigen(k);
    QTest::keyClick(k.TDBGrid1, Qt::Key_Down);
    k.Zeitraum->setFocus();
    QTest::keyClick(k.Zeitraum, Qt::Key_Down);   // January
    EXPECT_EQ(k.zeitraumCode(), 1);
    EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, 1);
    EXPECT_EQ(k.VonBisDatum[0]->text(), "01.01.2026");
    EXPECT_EQ(k.VonBisDatum[1]->text(), "31.01.2026");
    for (const auto& z : k.zeilen()) EXPECT_EQ(z.Belegdatum.month(), 1);

    // A typed date switches the chooser to the free span and reads again.
    k.VonBisDatum[1]->setFocus();
    k.VonBisDatum[1]->selectAll();
    QTest::keyClicks(k.VonBisDatum[1], "10.01.2026");
    QTest::keyClick(k.VonBisDatum[1], Qt::Key_Tab);
    EXPECT_EQ(k.Zeitraum->currentIndex(), 17);
    for (const auto& z : k.zeilen()) EXPECT_LE(z.Belegdatum, QDate(2026, 1, 10));

    // An emptied date is refused and put back; the focus stays there.
    k.VonBisDatum[0]->setFocus();
    k.VonBisDatum[0]->selectAll();
    QTest::keyClick(k.VonBisDatum[0], Qt::Key_Delete);
    QTest::keyClick(k.VonBisDatum[0], Qt::Key_Tab);
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].startsWith("Eine Leereingabe ist nicht zulässig!"));
    EXPECT_EQ(k.VonBisDatum[0]->text(), "01.01.2026");
    EXPECT_EQ(QApplication::focusWidget(), k.VonBisDatum[0]);
}

TEST_F(KontoblattFenster, SingleSheetOfAHiddenAccountKeepsTheClientsPeriod)
{
    datenbank().Execute("UPDATE Konten SET Ausblenden = True WHERE KontoNr = '1210'");
    INISchreiben("", "Kontoblatt", "AktiveKonten", "1");
    mandant().MandantOptionen.AktuellerZeitraum = 14;
    auto* k = new Kontoblatt;
    k->SuchAngaben("1210", false, 2026);
    zeigen(*k);
    EXPECT_EQ(k->windowTitle(), "Sach-Einzel-Kontoblatt");
    EXPECT_TRUE(k->AktiveKonten->isChecked());
    EXPECT_EQ(k->kontoNr(), "1210");   // shown although the list hides it, and its row is current
    EXPECT_EQ(k->TDBGrid1->model()->index(k->TDBGrid1->currentIndex().row(), 0).data().toString(), "1210");
    EXPECT_EQ(k->zeitraumCode(), 0);
    QPointer<Kontoblatt> offen(k);
    QTest::keyClick(k->TDBGrid1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(offen.isNull());
    EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, 14);
}

TEST_F(KontoblattFenster, ToolsFollowTheRowsShown)
{
    Kontoblatt k;
    k.SuchAngaben("1400", false, 2026);
    zeigen(k);
    auto an = [&](const char* t) { return k.tool(t)->isEnabled(); };
    ASSERT_FALSE(k.zeilen().isEmpty());
    EXPECT_TRUE(an("Belegdruck") && an("Buchung") && an("Export") && an("Drucken"));
    klicken(k.Monatsgruppierung);
    EXPECT_TRUE(k.Monatsgruppierung->isChecked());
    EXPECT_FALSE(an("Belegdruck"));
    EXPECT_FALSE(an("Buchung"));
    EXPECT_TRUE(an("Export"));
    EXPECT_FALSE(k.zeilen().first().Monat.isEmpty());
    // The sample client has no external accounts: nothing to list, nothing to show.
    klicken(k.SSDBOptSet1[1]);
    EXPECT_TRUE(k.kontoNr().isEmpty());
    EXPECT_TRUE(k.zeilen().isEmpty());
    EXPECT_FALSE(an("Export"));
    EXPECT_FALSE(an("Drucken"));
    EXPECT_TRUE(an("Suchen"));
}

TEST_F(KontoblattFenster, PersonAccounts)
{
    Kontoblatt k;
    k.OPSuchAngaben(QString(), 2026);
    zeigen(k);
    EXPECT_EQ(k.windowTitle(), "OP-Kontoblatt");
    EXPECT_TRUE(k.SSDBOptSet1[0]->parentWidget()->isHidden());
    ASSERT_FALSE(k.kontoNr().isEmpty());
    EXPECT_EQ(k.abfrage().layoutName, "OPKontoblattBuchungenIntern");
    EXPECT_EQ(k.salden().Neusaldo(), k.salden().Vorsaldo() + k.salden().Umsatz());
}

TEST_F(KontoblattFenster, PrintedSheetOfTheOwnAccount)
{
    drucktest::Druckdialog dialog;
    auto* k = new Kontoblatt;
    k->SuchAngaben("1210", false, 2026);
    zeigen(*k);
    k->Zeitraum->setFocus();
    for (int i = 0; i < 13; ++i) QTest::keyClick(k->Zeitraum, Qt::Key_Down);   // 1. Quartal
    ASSERT_EQ(k->zeitraumCode(), 13);
    QTest::keyClick(k->TDBGrid1, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(dialog.basis(), "Kontenblatt");
    EXPECT_TRUE(gleichGoldenerDatei(druck::dokumentText(job.letztesDokument()), kErwartetHier + "kontenblatt_1210.txt"));
    // The print record is clean again for the next print of any window.
    EXPECT_FALSE(DruckParameter().Kontoblattdruck);
    EXPECT_TRUE(DruckParameter().KontoblattFilter.isEmpty());
    k->close();
}

TEST_F(KontoblattFenster, RangePrintAndAFaultyRange)
{
    ui::ScriptedScope antworten;
    QString bereich = "1200 - 1210";
    drucktest::Druckdialog dialog;
    dialog.weitereWahl = [&](DruckParameterTyp& dp) { dp.Kontenbereich = bereich; };
    Kontoblatt k;
    zeigen(k);
    QTest::keyClick(k.TDBGrid1, Qt::Key_D, Qt::AltModifier);
    const QString text = druck::dokumentText(job.letztesDokument());
    EXPECT_TRUE(text.contains("Kontenblatt 1200 ")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("Kontenblatt 1210 "));
    EXPECT_FALSE(text.contains("Kontenblatt 1400 "));
    bereich = "1000 - 2000 - 3000";
    QTest::keyClick(k.TDBGrid1, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].startsWith("Fehler beim Ermitteln der Ausgabekonten!"));
}

TEST_F(KontoblattFenster, BookingOpensInItsOwnBookingWindow)
{
    QWidget* geoeffnet = nullptr;
    Kontoblatt::setFensterZeigen([&](QWidget* w, const QString&) { geoeffnet = w; });
    Kontoblatt k;
    k.SuchAngaben("1400", false, 2026);
    zeigen(k);
    k.TDBGrid2->setFocus();
    QTest::keyClick(k.TDBGrid2, Qt::Key_Down);
    const int zeile = k.TDBGrid2->currentIndex().row();
    ASSERT_GE(zeile, 0);
    QTest::keyClick(k.TDBGrid2, Qt::Key_U, Qt::AltModifier);
    auto* maske = qobject_cast<buchung::Buchungsmaske*>(geoeffnet);
    ASSERT_NE(maske, nullptr);
    EXPECT_EQ(maske->aktuelleLfdNr(), k.zeilen()[zeile].LfdNr);
    delete maske;
}
