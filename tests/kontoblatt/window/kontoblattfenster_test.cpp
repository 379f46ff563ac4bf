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
#include "platform/ui/eingaben.h"
#include "platform/meldung/meldung.h"
#include "platform/toolbar/activebar.h"
#include "mainwindow/umgebung.h"
#include "support/fensterpruefung.h"
#include "platform/print/textausgabe.h"
#include "platform/ui/tdbgrid.h"
#include "gridkit/dienste.h"
#include "support/druckdialog.h"
#include "support/golden.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"
#include "support/rechtsklick.h"
#include "gridkit/suchlistef5.h"
#include "gridkit/sortierung.h"
#include "platform/ui/datacontrol.h"

#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QMdiArea>
#include <QScrollBar>
#include <QMdiSubWindow>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include "support/hauptrahmen.h"
#include "support/warten.h"
#include "support/pfade.h"

using kontoblatt::Kontoblatt;

namespace {

const QString kErwartetHier = testpfade::quelle(u"/tests/kontoblatt/erwartet/");

class KontoblattFenster : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        FesteListenSetzen();
        setTorvalaIniPfad(ordner.file("TORVALA.INI"));
        mandant().AktuellesBuchungsjahr = 2026;
        setDruckJob(&job);
        // The band's layout file goes into the program folder, here the test's own.
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
    }
    void TearDown() override
    {
        hauptfenster::umgebungZuruecksetzen();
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

    static QString summe(Kontoblatt& k, int spalte) { return k.summenText(spalte); }
    // The account of the account list's current row.
    static QString kontoDerZeile(Kontoblatt& k) { return k.TDBGrid1->Columns().Item("KontoNr")->Text(); }
};

} // namespace

TEST_F(KontoblattFenster, AccountChangeByKeyShowsThatAccountsBookingsAndBalances)
{
    Kontoblatt k;
    zeigen(k);
    EXPECT_EQ(k.windowTitle(), "Sach-Kontoblatt");
    EXPECT_TRUE(k.TDBGrid1->isAncestorOf(QApplication::focusWidget()));
    const QString erstes = k.kontoNr();
    ASSERT_FALSE(erstes.isEmpty());
    for (int i = 0; i < 3; ++i) QTest::keyClick(k.TDBGrid1->ansicht(), Qt::Key_Down);
    const QString konto = kontoDerZeile(k);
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
    QTest::keyClick(k.TDBGrid1->ansicht(), Qt::Key_Down);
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
    ASSERT_BALD_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].startsWith("Eine Leereingabe ist nicht zulässig!"));
    EXPECT_EQ(k.VonBisDatum[0]->text(), "01.01.2026");
    EXPECT_EQ(QApplication::focusWidget(), k.VonBisDatum[0]);
}

// The refused date's box opens over the window while the click on the other date input is still
// moving the focus; that input must not run its own leave check against the refused one's value.
TEST_F(KontoblattFenster, RefusedFromDateLeftByAClickReadsNothingAndKeepsBothDates)
{
    ui::ScriptedScope antworten;
    const auto boxen = echteModalschleife(*antworten);
    Kontoblatt k;
    k.SuchAngaben("1200", false, 2026);
    zeigen(k);
    const vb::Currency ab = k.salden().ABSaldo();
    const vb::Currency umsatz = k.salden().Umsatz();
    const auto zeilen = k.zeilen().size();
    ASSERT_NE(ab, vb::Currency());
    // The period's dates are the program's date inputs: no fiscal-year bounds, arrows shown.
    for (ui::TDBDate* f : k.VonBisDatum) {
        EXPECT_FALSE(f->MinDate().isValid());
        EXPECT_FALSE(f->MaxDate().isValid());
        EXPECT_EQ(f->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    }
    // A text that is no date gets the range message, an empty input the empty-input message.
    const std::pair<const char*, const char*> faelle[] = {{"31.02.2026", "Die Eingabe liegt nicht im festgelegten Bereich!"},
                                                          {"", "Eine Leereingabe ist nicht zulässig!"}};
    for (const auto& [eingabe, meldung] : faelle) {
        SCOPED_TRACE(eingabe);
        antworten->clear();
        QTest::mouseClick(k.VonBisDatum[0], Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), k.VonBisDatum[0]);
        k.VonBisDatum[0]->selectAll();
        QTest::keyClick(k.VonBisDatum[0], Qt::Key_Delete);
        QTest::keyClicks(k.VonBisDatum[0], eingabe);
        QTest::mouseClick(k.VonBisDatum[1], Qt::LeftButton);
        ASSERT_BALD(boxen->offen == 0 && QApplication::focusWidget() == k.VonBisDatum[0]);
        QTest::qWait(50);
        ASSERT_EQ(antworten->texte().size(), 1);
        EXPECT_TRUE(antworten->texte()[0].startsWith(QString::fromUtf8(meldung))) << antworten->texte()[0].toStdString();
        EXPECT_EQ(boxen->hoechstens, 1);
        EXPECT_EQ(k.VonBisDatum[0]->text(), "01.01.2026");
        EXPECT_EQ(k.VonBisDatum[1]->text(), "31.12.2026");
        EXPECT_EQ(k.zeitraumCode(), 0);
        EXPECT_EQ(k.salden().ABSaldo(), ab);
        EXPECT_EQ(k.salden().Umsatz(), umsatz);
        EXPECT_EQ(k.zeilen().size(), zeilen);
        EXPECT_EQ(QApplication::focusWidget(), k.VonBisDatum[0]);
    }
    // A click into the account list while the refused text stands reads the other account over
    // the period still shown, as a fresh sheet of that account reads it.
    antworten->clear();
    QTest::mouseClick(k.VonBisDatum[0], Qt::LeftButton);
    k.VonBisDatum[0]->selectAll();
    QTest::keyClicks(k.VonBisDatum[0], "31.02.2026");
    QTableView* konten = k.TDBGrid1->ansicht();
    const QModelIndex erste = konten->currentIndex();
    const QModelIndex zweite = konten->model()->index(erste.row() + 1, erste.column());
    QTest::mouseClick(konten->viewport(), Qt::LeftButton, {}, konten->visualRect(zweite).center());
    ASSERT_BALD(boxen->offen == 0 && !antworten->texte().isEmpty());
    QTest::qWait(50);
    const QString andere = kontoDerZeile(k);
    ASSERT_NE(andere, "1200");
    EXPECT_EQ(k.VonBisDatum[0]->text(), "01.01.2026");
    {
        Kontoblatt frisch;
        frisch.SuchAngaben(andere, false, 2026);
        zeigen(frisch);
        EXPECT_EQ(k.salden().ABSaldo(), frisch.salden().ABSaldo());
        EXPECT_EQ(k.salden().Umsatz(), frisch.salden().Umsatz());
        EXPECT_EQ(k.zeilen().size(), frisch.zeilen().size());
    }
    zeigen(k);
    // F8 opens no calendar here.
    QTest::mouseClick(k.VonBisDatum[0], Qt::LeftButton);
    QTest::keyClick(k.VonBisDatum[0], Qt::Key_F8);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), k.VonBisDatum[0]);
    QTest::mouseClick(konten->viewport(), Qt::LeftButton, {}, konten->visualRect(erste).center());
    ASSERT_BALD_EQ(kontoDerZeile(k), "1200");

    // Afterwards both inputs check against their own values: a typed to-date reads once.
    antworten->clear();
    QTest::mouseClick(k.VonBisDatum[1], Qt::LeftButton);
    k.VonBisDatum[1]->selectAll();
    QTest::keyClicks(k.VonBisDatum[1], "30.06.2026");
    QTest::keyClick(k.VonBisDatum[1], Qt::Key_Tab);
    QTest::qWait(50);
    EXPECT_TRUE(antworten->texte().isEmpty());
    EXPECT_EQ(k.zeitraumCode(), 17);
    EXPECT_EQ(k.VonBisDatum[0]->text(), "01.01.2026");
    EXPECT_EQ(k.salden().ABSaldo(), ab);
    for (const auto& z : k.zeilen()) EXPECT_LE(z.Belegdatum, QDate(2026, 6, 30));
}

// The band is the program's toolbar control: its tools have their pictures, and the layout the
// user leaves is kept in "MenuKontoblatt.cb2" for the next sheet. The booking date is shown whole.
TEST_F(KontoblattFenster, ToolBandHasItsPicturesAndKeepsItsLayout)
{
    hauptfenster::umgebung().grafikVerzeichnis = testpfade::programm(u"/Grafik/");
    auto* k = new Kontoblatt;
    k->SuchAngaben("1200", false, 2026);
    zeigen(*k);
    for (const char* t : {"Drucken", "Suchen", "Belegdruck", "Buchung", "Export", "Schließen"}) {
        ASSERT_NE(k->tool(t), nullptr) << t;
        EXPECT_FALSE(k->tool(t)->Picture.isNull()) << t;
    }
    EXPECT_EQ(k->tool("Buchung")->Caption, "B&uchung");
    // The date column of the standard layout takes a whole date.
    ui::Column* datum = k->TDBGrid2->Columns().Item(QStringLiteral("Belegdatum"));
    ASSERT_NE(datum, nullptr);
    const int breite = k->TDBGrid2->ansicht()->columnWidth(datum->ColIndex());
    EXPECT_GE(breite, k->TDBGrid2->ansicht()->fontMetrics().horizontalAdvance(QStringLiteral("31.12.2026")) + 8);
    EXPECT_EQ(fensterpruefung::abgeschnitteneBetraege(k), QStringList());

    k->tool("Export")->Visible = false;
    k->band()->Refresh();
    QTest::keyClick(k->TDBGrid1->ansicht(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFile::exists(ordner.file(QStringLiteral("MenuKontoblatt.cb2"))));
    Kontoblatt zweites;
    zeigen(zweites);
    ASSERT_NE(zweites.tool("Export"), nullptr);
    EXPECT_FALSE(zweites.tool("Export")->Visible);
}

// Maximised in the work area, as the main window shows it: the booking dates, every amount of an
// account with many bookings, the headings and the account names show whole. The columns are made
// before the window has its size, so they must follow the grid when it gets it.
TEST_F(KontoblattFenster, DatesAndAmountsShowWholeInTheWorkArea)
{
    QMdiArea bereich;
    bereich.resize(1020, 700);
    bereich.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bereich));
    auto* k = new Kontoblatt;
    k->SuchAngaben("1200", false, 2026);
    QMdiSubWindow* rahmen = bereich.addSubWindow(k);
    rahmen->showMaximized();
    QTest::qWait(50);
    ASSERT_FALSE(k->zeilen().isEmpty());
    ui::Column* datum = k->TDBGrid2->Columns().Item(QStringLiteral("Belegdatum"));
    ASSERT_NE(datum, nullptr);
    EXPECT_GE(k->TDBGrid2->ansicht()->columnWidth(datum->ColIndex()),
              k->TDBGrid2->ansicht()->fontMetrics().horizontalAdvance(QStringLiteral("31.12.2026")) + 6);
    EXPECT_EQ(fensterpruefung::abgeschnitteneBetraege(k), QStringList());
    EXPECT_EQ(fensterpruefung::abgeschnitteneKoepfe(k), QStringList());
    QTableView* konten = k->TDBGrid1->ansicht();
    const int bezeichnung = k->TDBGrid1->Columns().Item(QStringLiteral("Bezeichnung"))->ColIndex();
    for (int z = 0; z < 8; ++z) {
        const QString name = konten->model()->index(z, bezeichnung).data().toString();
        EXPECT_LE(konten->fontMetrics().horizontalAdvance(name) + 6, konten->columnWidth(bezeichnung)) << name.toStdString();
    }
    // The booking text gets its share of the width, not of the window before it was laid out.
    QTableView* buchungen = k->TDBGrid2->ansicht();
    EXPECT_GT(buchungen->columnWidth(k->TDBGrid2->Columns().Item(QStringLiteral("Buchungstext"))->ColIndex()), buchungen->viewport()->width() / 5);
    if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty())
        bereich.grab().save(bild + QStringLiteral("/kontoblatt_arbeitsbereich.png"));
    // At every width the sheet's own columns keep their shares of the width (Soll 0.13 W), every
    // figure whole, without sideways scrolling; the running balance, which the list itself does not
    // have, shows whole beside them where the room they leave holds it, else not at all.
    const int saldo = k->TDBGrid2->Columns().Item(QStringLiteral("Saldo"))->ColIndex();
    const int soll = k->TDBGrid2->Columns().Item(QStringLiteral("Sollbetrag"))->ColIndex();
    ASSERT_TRUE(buchungen->verticalScrollBar()->isVisible());
    QList<int> mitSaldo;
    std::vector<int> vorher;
    for (int s = 0; s < k->TDBGrid2->spaltenAnzahl(); ++s) vorher.push_back(buchungen->columnWidth(s));
    for (int breite : {700, 820, 950, 1020, 1150, 1280, 1366, 1600}) {
        SCOPED_TRACE(breite);
        bereich.resize(breite, 700);
        // The scroll bars follow the columns in a later turn of the loop.
        (void)QTest::qWaitFor([&] { return !buchungen->horizontalScrollBar()->isVisible(); }, 500);
        EXPECT_FALSE(buchungen->horizontalScrollBar()->isVisible());
        EXPECT_EQ(fensterpruefung::abgeschnitteneBetraege(k), QStringList());
        EXPECT_NEAR(buchungen->columnWidth(soll), 0.13 * k->TDBGrid2->width(), 2);
        if (buchungen->isColumnHidden(saldo)) continue;
        mitSaldo << breite;
        EXPECT_LE(buchungen->columnViewportPosition(saldo) + buchungen->columnWidth(saldo), buchungen->viewport()->width());
    }
    EXPECT_FALSE(mitSaldo.contains(700));
    EXPECT_TRUE(mitSaldo.contains(1600));
    // Back at the first width, every column has its first width again.
    bereich.resize(1020, 700);
    QTest::qWait(20);
    for (int s = 0; s < k->TDBGrid2->spaltenAnzahl(); ++s) EXPECT_NEAR(buchungen->columnWidth(s), vorher[size_t(s)], 2) << s;
    rahmen->close();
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
    EXPECT_EQ(kontoDerZeile(*k), "1210");
    EXPECT_EQ(k->zeitraumCode(), 0);
    QPointer<Kontoblatt> offen(k);
    QTest::keyClick(k->TDBGrid1->ansicht(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(offen.isNull());
    EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, 14);
}

TEST_F(KontoblattFenster, ToolsFollowTheRowsShown)
{
    Kontoblatt k;
    k.SuchAngaben("1400", false, 2026);
    zeigen(k);
    auto an = [&](const char* t) { return k.tool(t)->Enabled; };
    ASSERT_FALSE(k.zeilen().isEmpty());
    EXPECT_TRUE(an("Belegdruck") && an("Buchung") && an("Export") && an("Drucken"));
    klicken(k.Monatsgruppierung);
    EXPECT_TRUE(k.Monatsgruppierung->isChecked());
    EXPECT_FALSE(an("Belegdruck"));
    EXPECT_FALSE(an("Buchung"));
    EXPECT_TRUE(an("Export"));
    EXPECT_FALSE(k.zeilen().first().text(kontoblatt::Zeile::Monat).isEmpty());
    // The sample client has no external accounts: nothing to list, nothing to show.
    klicken(k.SSDBOptSet1[1]);
    EXPECT_TRUE(k.kontoNr().isEmpty());
    EXPECT_TRUE(k.zeilen().isEmpty());
    EXPECT_FALSE(an("Export"));
    EXPECT_FALSE(an("Drucken"));
    EXPECT_TRUE(an("Suchen"));
}

// The running balance, which neither sheet's list has, takes nothing of the list's columns: at
// every width where it shows, each of them has at least its share of the width, the ledger
// account's sheet and a person account's alike.
TEST_F(KontoblattFenster, TheBalanceTakesNothingOfTheSheetsOwnColumns)
{
    struct Fall {
        bool person;
        std::vector<std::pair<const char*, double>> anteile;
    };
    const Fall faelle[] = {
        {false, {{"Belegdatum", 0.12}, {"Gegenkonten", 0.12}, {"Buchungstext", 0.35}, {"Belegnummer", 0.1}, {"Sollbetrag", 0.13}}},
        {true, {{"Belegdatum", 0.11}, {"Sachkonten", 0.12}, {"Buchungstext", 0.3}, {"Belegnummer", 0.1}, {"OPVorgNr", 0.11}, {"Sollbetrag", 0.13}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.person ? "1101" : "901");
        QMdiArea bereich;
        bereich.resize(1020, 700);
        bereich.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bereich));
        auto* k = new Kontoblatt;
        if (fall.person) k->OPSuchAngaben(QString(), 2026);
        else k->SuchAngaben("1200", false, 2026);
        QMdiSubWindow* rahmen = bereich.addSubWindow(k);
        rahmen->showMaximized();
        QTest::qWait(50);
        ASSERT_FALSE(k->zeilen().isEmpty());
        QTableView* buchungen = k->TDBGrid2->ansicht();
        const int saldo = k->TDBGrid2->Columns().Item(QStringLiteral("Saldo"))->ColIndex();
        int gezeigt = 0;
        for (int breite : {820, 950, 1020, 1100, 1150, 1200, 1280, 1366, 1440, 1600}) {
            SCOPED_TRACE(breite);
            bereich.resize(breite, 700);
            QTest::qWait(20);
            if (buchungen->isColumnHidden(saldo)) continue;
            ++gezeigt;
            for (const auto& [feld, anteil] : fall.anteile) {
                const ui::Column* c = k->TDBGrid2->Columns().Item(QString::fromLatin1(feld));
                ASSERT_NE(c, nullptr) << feld;
                EXPECT_GE(buchungen->columnWidth(c->ColIndex()), anteil * k->TDBGrid2->width() - 2) << feld;
            }
        }
        EXPECT_GT(gezeigt, 0);
        rahmen->close();
    }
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
    QTest::keyClick(k->TDBGrid1->ansicht(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(dialog.basis(), "Kontenblatt");
    EXPECT_TRUE(gleichGoldenerDatei(druck::dokumentText(job.letztesDokument()), kErwartetHier + "kontenblatt_1210.txt"));
    // The print record is clean again for the next print of any window.
    EXPECT_FALSE(DruckParameter().Kontoblattdruck);
    EXPECT_TRUE(DruckParameter().KontoblattFilter.isEmpty());
    k->close();
}

// An end date typed and not left is the sheet's period for a print from it, as leaving it first
// would: the sheet printed by Alt+D from the date is the one printed after Tab.
TEST_F(KontoblattFenster, APrintFromATypedDateNotLeftPrintsThatPeriod)
{
    drucktest::Druckdialog dialog;
    QString gedruckt[2];
    for (const bool verlassen : {true, false}) {
        SCOPED_TRACE(verlassen ? "verlassen" : "getippt");
        Hauptrahmen rahmen;
        auto* k = new Kontoblatt;
        k->setAttribute(Qt::WA_DeleteOnClose);
        k->SuchAngaben("1210", false, 2026);
        rahmen.aufnehmen(k);
        k->VonBisDatum[1]->setFocus();
        k->VonBisDatum[1]->selectAll();
        QTest::keyClicks(k->VonBisDatum[1], "31.03.2026");
        if (verlassen) QTest::keyClick(k->VonBisDatum[1], Qt::Key_Tab);
        else ASSERT_TRUE(k->VonBisDatum[1]->editFeld()->hasFocus());
        dialog.basisnamen.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        ASSERT_EQ(dialog.basisnamen, QStringList{QStringLiteral("Kontenblatt")});
        gedruckt[verlassen] = druck::dokumentText(job.letztesDokument());
        for (const auto& z : k->zeilen()) EXPECT_LE(z.Belegdatum, QDate(2026, 3, 31));
    }
    EXPECT_TRUE(gleichGoldenerDatei(gedruckt[1], kErwartetHier + "kontenblatt_1210_maerz.txt"));
    EXPECT_EQ(gedruckt[0], gedruckt[1]);

    // An emptied date is refused as leaving it would be, and nothing is printed.
    ui::ScriptedScope antworten;
    Hauptrahmen rahmen;
    auto* k = new Kontoblatt;
    k->setAttribute(Qt::WA_DeleteOnClose);
    k->SuchAngaben("1210", false, 2026);
    rahmen.aufnehmen(k);
    k->VonBisDatum[1]->setFocus();
    k->VonBisDatum[1]->selectAll();
    QTest::keyClick(k->VonBisDatum[1], Qt::Key_Delete);
    dialog.basisnamen.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    ASSERT_BALD_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].startsWith("Eine Leereingabe ist nicht zulässig!"));
    EXPECT_TRUE(dialog.basisnamen.isEmpty());
    EXPECT_EQ(k->VonBisDatum[1]->text(), "31.12.2026");
}

// Ctrl+R reads the sheet for the dates as shown: one typed and not left counts, an emptied one is
// refused with its message and the rows stay.
TEST_F(KontoblattFenster, CtrlRReadsForATypedDateNotLeft)
{
    ui::ScriptedScope antworten;
    Hauptrahmen rahmen;
    auto* k = new Kontoblatt;
    k->setAttribute(Qt::WA_DeleteOnClose);
    k->SuchAngaben("1210", false, 2026);
    rahmen.aufnehmen(k);
    const int alle = k->zeilen().size();
    k->VonBisDatum[1]->setFocus();
    k->VonBisDatum[1]->selectAll();
    QTest::keyClicks(k->VonBisDatum[1], "31.03.2026");
    ASSERT_TRUE(k->VonBisDatum[1]->editFeld()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_LT(k->zeilen().size(), alle);
    for (const auto& z : k->zeilen()) EXPECT_LE(z.Belegdatum, QDate(2026, 3, 31));
    const int maerz = k->zeilen().size();

    k->VonBisDatum[1]->setFocus();
    k->VonBisDatum[1]->selectAll();
    QTest::keyClick(k->VonBisDatum[1], Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return antworten->texte().size() == 1; })) << antworten->texte().join('|').toStdString();
    EXPECT_TRUE(antworten->texte()[0].startsWith("Eine Leereingabe ist nicht zulässig!"));
    EXPECT_EQ(k->VonBisDatum[1]->text(), "31.03.2026");
    EXPECT_EQ(k->zeilen().size(), maerz);
}

// Closing the sheet, by its tool's key or by a click on "Schließen" (whose press hands the focus to
// the window's frame for a moment), runs no leave step of a date typed and not left: no message
// about an entry nobody can correct any more, and the client's period stays the one the sheet found.
TEST_F(KontoblattFenster, ClosingDropsADateTypedAndNotLeft)
{
    struct Fall {
        const char* name;
        const char* text;   // typed over the end date; empty: deleted
    };
    const Fall faelle[] = {{"leer", ""}, {"kein Datum", "31.02.2026"}, {"anderes Datum", "31.03.2026"}};
    for (const bool klick : {false, true})
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        SCOPED_TRACE(klick ? "Klick auf Schließen" : "Befehl");
        ui::ScriptedScope antworten;
        mandant().MandantOptionen.AktuellerZeitraum = 3;
        Hauptrahmen rahmen;
        auto* k = new Kontoblatt;
        QPointer<Kontoblatt> offen(k);
        k->SuchAngaben("1210", false, 2026);
        rahmen.aufnehmen(k);
        ui::TDBDate* bis = k->VonBisDatum[1];
        bis->setFocus();
        bis->selectAll();
        if (*fall.text) QTest::keyClicks(bis, fall.text);
        else QTest::keyClick(bis, Qt::Key_Delete);
        ASSERT_TRUE(bis->editFeld()->hasFocus());
        if (klick) {
            QWidget* knopf = nullptr;
            for (auto* b : k->findChildren<QAbstractButton*>())
                if (b->text() == QStringLiteral("Schließen")) knopf = b;
            ASSERT_TRUE(knopf);
            QTest::mouseClick(knopf, Qt::LeftButton);
        } else {
            k->befehl(QStringLiteral("Schließen"));
        }
        // Gone with its inputs: no refusal of theirs is still on its way.
        ASSERT_BALD(offen.isNull());
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, 3);
    }
}

// A click on a part of the sheet that takes no focus keeps a typed date in its editing: leaving it
// afterwards reads the sheet for it.
TEST_F(KontoblattFenster, AClickBesideATypedDateKeepsItForItsLeave)
{
    ui::ScriptedScope antworten;
    Hauptrahmen rahmen;
    auto* k = new Kontoblatt;
    k->SuchAngaben("1210", false, 2026);
    rahmen.aufnehmen(k);
    ui::TDBDate* bis = k->VonBisDatum[1];
    QTest::mouseClick(bis->editFeld(), Qt::LeftButton);
    QTest::keyClick(bis->editFeld(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(bis->editFeld(), "31.03.2026");
    const QPoint ecke(k->width() - 3, k->height() - 3);
    QTest::mouseClick(k, Qt::LeftButton, {}, ecke);
    ASSERT_TRUE(bis->editFeld()->hasFocus());
    QTest::keyClick(bis->editFeld(), Qt::Key_Tab);
    ASSERT_FALSE(k->zeilen().isEmpty());
    for (const auto& z : k->zeilen()) EXPECT_LE(z.Belegdatum, QDate(2026, 3, 31));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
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
    QTest::keyClick(k.TDBGrid1->ansicht(), Qt::Key_D, Qt::AltModifier);
    const QString text = druck::dokumentText(job.letztesDokument());
    EXPECT_TRUE(text.contains("Kontenblatt 1200 ")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("Kontenblatt 1210 "));
    EXPECT_FALSE(text.contains("Kontenblatt 1400 "));
    bereich = "1000 - 2000 - 3000";
    QTest::keyClick(k.TDBGrid1->ansicht(), Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].startsWith("Fehler beim Ermitteln der Ausgabekonten!"));
}

// Every account sheet's title names the account whole, also with a name as long as its field
// holds: an account of 50 characters, a person of 45. The title takes a second line; the lines
// below it move down within the page head. The heads of the six sheets are the golden text.
TEST_F(KontoblattFenster, TitlesOfEverySheetShowLongNamesWhole)
{
    const QString konto = QStringLiteral("Instandhaltungsrücklage Gemeinschaftseigentum Haus");
    const QString person = QStringLiteral("Bergmann-Schäfer, Klaus-Dieter und Anne-Marie");
    ASSERT_EQ(konto.size(), 50);
    ASSERT_EQ(person.size(), 45);
    datenbank().Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = '%1' WHERE KontoNr = '1210'").arg(konto), db::dbFailOnError);
    datenbank().Execute(QStringLiteral("UPDATE Personenkonten SET Suchname = '%1' WHERE OPKontoNr = '00001'").arg(person), db::dbFailOnError);
    struct Fall {
        const char* report;
        bool op, monate;
    };
    const Fall faelle[] = {{"Kontenblatt1.LST", false, false},      {"G1Kontenblatt1.LST", false, true},
                           {"QXBuchKontenblatt1.LST", false, false}, {"QXKasseKontenblatt1.LST", false, false},
                           {"OPKontenblatt1.LST", true, false},      {"OPG1Kontenblatt1.LST", true, true}};
    QString koepfe;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.report);
        drucktest::Druckdialog dialog;
        dialog.report = QString::fromUtf8(f.report);
        Kontoblatt k;
        if (f.op) k.OPSuchAngaben(QStringLiteral("00001"), 2026);
        else k.SuchAngaben(QStringLiteral("1210"), false, 2026);
        zeigen(k);
        if (f.monate) klicken(k.Monatsgruppierung);
        QTest::keyClick(k.TDBGrid1->ansicht(), Qt::Key_D, Qt::AltModifier);
        const druck::Dokument& dok = job.letztesDokument();
        ASSERT_FALSE(dok.seiten.isEmpty());
        const QString name = f.op ? person : konto;
        for (const druck::Kuerzung& g : dok.gekuerzt) EXPECT_FALSE(g.text.contains(name)) << g.gezeigt.toStdString();
        // The head of the first page, down to the carried-forward balance.
        koepfe += QStringLiteral("== %1\n").arg(QString::fromUtf8(f.report));
        for (const QString& z : druck::dokumentText(dok).split(u'\n').mid(1)) {
            koepfe += z + u'\n';
            if (z.trimmed().startsWith(QStringLiteral("Vortrag"))) break;
        }
        k.close();
    }
    EXPECT_TRUE(gleichGoldenerDatei(koepfe, kErwartetHier + "kontenblatt_titel.txt"));
}

TEST_F(KontoblattFenster, BookingOpensInItsOwnBookingWindow)
{
    QWidget* geoeffnet = nullptr;
    Kontoblatt::setFensterZeigen([&](QWidget* w, const QString&) { geoeffnet = w; });
    Kontoblatt k;
    k.SuchAngaben("1400", false, 2026);
    zeigen(k);
    k.TDBGrid2->setFocus();
    QTest::keyClick(k.TDBGrid2->ansicht(), Qt::Key_Down);
    const int zeile = k.aktuelleBuchung();
    ASSERT_EQ(zeile, 1);
    QTest::keyClick(k.TDBGrid2->ansicht(), Qt::Key_U, Qt::AltModifier);
    auto* maske = qobject_cast<buchung::Buchungsmaske*>(geoeffnet);
    ASSERT_NE(maske, nullptr);
    EXPECT_EQ(maske->aktuelleLfdNr(), k.zeilen()[zeile].LfdNr);
    delete maske;
}

namespace {

// A cash account of its own with five bookings whose sums are worked out by hand:
//   05.01. Einzahlung Bank     debit 500,00  (first account, EA False: gross on the debit side)
//   10.02. Porto               credit 23,80  (first account, EA True; counter accounts 4900,1576)
//   15.03. Hausmeister bar     credit 150,00 (counter account, EA False: net on the credit side)
//   20.03. Erstattung          debit 75,50   (counter account, EA True: net on the debit side)
//   02.04. Bareinzahlung       debit 1000,00
// Opening balance 100,00 debit. Year: debit 1575,50, credit 173,80, Umsatz 1401,70, Neusaldo
// 1501,70; running balances in date order 600,00 / 576,20 / 426,20 / 501,70 / 1501,70.
// The four balances share the width their grid really has, from the first opening on.
TEST_F(KontoblattFenster, BalancesShareTheWidthOfTheirGrid)
{
    QMdiArea bereich;
    bereich.resize(1180, 760);
    bereich.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bereich));
    auto* k = new Kontoblatt;
    k->SuchAngaben("1200", false, 2026);
    QMdiSubWindow* rahmen = bereich.addSubWindow(k);
    rahmen->showMaximized();
    QTest::qWait(50);
    for (int breite : {0, 900, 1280}) {
        SCOPED_TRACE(breite);
        if (breite > 0) {
            bereich.resize(breite, 760);
            QTest::qWait(30);
        }
        const double anteil = 0.248 * k->TDBGrid3->width();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(k->TDBGrid3->ansicht()->columnWidth(i), anteil, 1.0) << i;
    }
    rahmen->close();
}

class KontoblattGrid : public KontoblattFenster {
protected:
    void SetUp() override
    {
        KontoblattFenster::SetUp();
        datenbank().Execute("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung, Ausblenden) "
                            "VALUES ('1250', 'Handkasse', 'B', False, False)");
        datenbank().Execute("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1250', 2026, 100, 0)");
        const char* zeilen[] = {
            "(9001, 'K1', #01-05-2026#, 'Einzahlung Bank', '1250', '1200', Null, 500, 500, 0, False)",
            "(9002, 'K2', #02-10-2026#, 'Porto', '1250', '4900', '1576', 23.8, 20, 3.8, True)",
            "(9003, 'K3', #03-15-2026#, 'Hausmeister bar', '4200', '1250', Null, 150, 150, 0, False)",
            "(9004, 'K4', #03-20-2026#, 'Erstattung', '1400', '1250', Null, 75.5, 75.5, 0, True)",
            "(9005, 'K5', #04-02-2026#, 'Bareinzahlung', '1250', '1200', Null, 1000, 1000, 0, False)",
        };
        for (const char* z : zeilen)
            datenbank().Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, "
                                               "Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) VALUES ")
                                + QString::fromLatin1(z));
    }

    static vb::Currency eur(const char* betrag) { return vb::CCur(QVariant(QString::fromLatin1(betrag).toDouble())); }
    static QString mitMarke(const char* betrag) { return vb::Format(QVariant::fromValue(eur(betrag)), Zahlenformate(1)); }

    static ui::Column* spalte(Kontoblatt& k, const char* feld) { return k.TDBGrid2->Columns().Item(QString::fromLatin1(feld)); }
    // What the bookings grid shows in one column, row by row.
    static QStringList spaltenText(Kontoblatt& k, const char* feld)
    {
        QStringList t;
        ui::Column* c = spalte(k, feld);
        for (qint64 r = 0; r < k.zeilen().size(); ++r) t << (c ? c->CellText(QVariant(r)) : QString());
        return t;
    }
    static void kopfKlick(Kontoblatt& k, const char* feld)
    {
        QHeaderView* kopf = k.TDBGrid2->kopf();
        const int i = spalte(k, feld)->ColIndex();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(i) + 5, kopf->height() / 2));
        QTest::qWait(20);
    }
    static void filterTippen(Kontoblatt& k, const char* feld, const char* text)
    {
        QLineEdit* f = k.TDBGrid2->filterFeld(spalte(k, feld)->ColIndex());
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f, Qt::LeftButton);
        QTest::keyClicks(f, QString::fromUtf8(text));
        QTest::qWait(50);
    }
};

} // namespace

TEST_F(KontoblattGrid, FootersAndBalancesOfTheSheetAndOfAFilteredSheet)
{
    Kontoblatt k;
    k.SuchAngaben("1250", false, 2026);
    zeigen(k);
    ASSERT_EQ(k.zeilen().size(), 5);
    EXPECT_TRUE(k.TDBGrid2->FilterBar());
    ASSERT_TRUE(k.TDBGrid2->ColumnFooters());
    EXPECT_EQ(spalte(k, "Sollbetrag")->FooterText(), vb::Format(QVariant::fromValue(eur("1575.50")), spalte(k, "Sollbetrag")->NumberFormat));
    EXPECT_EQ(spalte(k, "Habenbetrag")->FooterText(), vb::Format(QVariant::fromValue(eur("173.80")), spalte(k, "Habenbetrag")->NumberFormat));
    EXPECT_EQ(summe(k, 0), mitMarke("100"));
    EXPECT_EQ(summe(k, 1), mitMarke("100"));
    EXPECT_EQ(summe(k, 2), mitMarke("1401.70"));
    EXPECT_EQ(summe(k, 3), mitMarke("1501.70"));
    EXPECT_EQ(spaltenText(k, "Gegenkonten"), QStringList({"1200", "4900,1576", "4200", "1400", "1200"}));
    EXPECT_FALSE(k.TDBGrid2->filterFeld(spalte(k, "Saldo")->ColIndex())->isEnabled());
    // A picture of the sheet for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) k.grab().save(foto);

    // A filter narrows the rows, the footers and "Umsatz", not the balances before the span.
    filterTippen(k, "Buchungstext", "Por");
    ASSERT_EQ(k.zeilen().size(), 1);
    EXPECT_EQ(k.zeilen()[0].LfdNr, 9002);
    EXPECT_TRUE(spalte(k, "Sollbetrag")->FooterText().isEmpty());
    EXPECT_EQ(spalte(k, "Habenbetrag")->FooterText(), vb::Format(QVariant::fromValue(eur("23.80")), spalte(k, "Habenbetrag")->NumberFormat));
    EXPECT_EQ(summe(k, 1), mitMarke("100"));
    EXPECT_EQ(summe(k, 2), mitMarke("-23.80"));
    EXPECT_EQ(summe(k, 3), mitMarke("76.20"));

    // A computed column filters by what the query computes for the account: debit amounts from 1000.
    QLineEdit* text = k.TDBGrid2->filterFeld(spalte(k, "Buchungstext")->ColIndex());
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::qWait(50);
    ASSERT_EQ(k.zeilen().size(), 5);
    filterTippen(k, "Sollbetrag", "1000");
    ASSERT_EQ(k.zeilen().size(), 1);
    EXPECT_EQ(k.zeilen()[0].LfdNr, 9005);
}

// The footer row as the screen shows it: each sum ends at the right edge of its column, and no
// figure stands anywhere else. Read from the window's picture on the screen, not drawn anew.
static void summenUnterIhrenSpalten(Kontoblatt& k)
{
    QTest::qWait(50);
    QWidget* fuss = nullptr;
    for (QWidget* w : k.TDBGrid2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractScrollArea*>(w)) fuss = w;
    ASSERT_NE(fuss, nullptr);
    const QPoint oben = fuss->mapTo(&k, QPoint(0, 0));
    const QImage bild = QGuiApplication::primaryScreen()->grabWindow(k.winId(), oben.x(), oben.y(), fuss->width(), fuss->height()).toImage();
    ASSERT_EQ(bild.width(), fuss->width());
    QHeaderView* kopf = k.TDBGrid2->kopf();
    auto spanne = [&](const char* feld) {
        const int i = k.TDBGrid2->Columns().Item(QString::fromLatin1(feld))->ColIndex();
        const int links = fuss->mapFromGlobal(kopf->viewport()->mapToGlobal(QPoint(kopf->sectionViewportPosition(i), 0))).x();
        return std::pair{links, links + kopf->sectionSize(i)};
    };
    const auto soll = spanne("Sollbetrag"), haben = spanne("Habenbetrag");
    auto schrift = [&](int x) {
        for (int y = 2; y < bild.height() - 2; ++y)
            if (qGray(bild.pixel(x, y)) < 90) return true;
        return false;
    };
    int rechtsSoll = -1, rechtsHaben = -1;
    for (int x = 0; x < bild.width(); ++x) {
        if (!schrift(x)) continue;
        if (x >= soll.first && x < soll.second) rechtsSoll = x;
        else if (x >= haben.first && x < haben.second) rechtsHaben = x;
        else ADD_FAILURE() << "Ziffern bei x = " << x << " außerhalb von Soll " << soll.first << "-" << soll.second << " und Haben "
                           << haben.first << "-" << haben.second;
    }
    EXPECT_GE(rechtsSoll, soll.second - 10);
    EXPECT_GE(rechtsHaben, haben.second - 10);
}

// The sums follow their columns when the text and the balance give and take room, and when the
// sheet opens again with the layout the last one stored.
TEST_F(KontoblattGrid, FooterSumsStayUnderTheirColumns)
{
    auto* erstes = new Kontoblatt;
    erstes->SuchAngaben("1250", false, 2026);
    zeigen(*erstes);
    ASSERT_FALSE(spalte(*erstes, "Sollbetrag")->FooterText().isEmpty());
    ASSERT_FALSE(spalte(*erstes, "Habenbetrag")->FooterText().isEmpty());
    summenUnterIhrenSpalten(*erstes);
    // Another account with more bookings than the grid shows: the scroll bar takes its room from
    // the balance and the text, without the window changing its size.
    QTest::mouseClick(erstes->TDBGrid1->ansicht()->viewport(), Qt::LeftButton, {},
                      erstes->TDBGrid1->ansicht()->visualRect(erstes->TDBGrid1->ansicht()->currentIndex()).center());
    for (int i = 0; i < 5 && erstes->kontoNr() != "1200"; ++i) QTest::keyClick(erstes->TDBGrid1->ansicht(), Qt::Key_Up);
    ASSERT_EQ(erstes->kontoNr(), "1200");
    summenUnterIhrenSpalten(*erstes);
    for (int i = 0; i < 5 && erstes->kontoNr() != "1250"; ++i) QTest::keyClick(erstes->TDBGrid1->ansicht(), Qt::Key_Down);
    summenUnterIhrenSpalten(*erstes);
    for (int breite : {760, 1100, 700}) {
        SCOPED_TRACE(breite);
        erstes->resize(breite, 760);
        QTest::qWait(30);
        summenUnterIhrenSpalten(*erstes);
    }
    erstes->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    SCOPED_TRACE("wieder geöffnet");
    Kontoblatt k;
    k.SuchAngaben("1250", false, 2026);
    zeigen(k);
    summenUnterIhrenSpalten(k);
}

TEST_F(KontoblattGrid, LettersTypedIntoTheBookingsFindTheirRow)
{
    Kontoblatt k;
    k.SuchAngaben("1250", false, 2026);
    zeigen(k);
    ASSERT_EQ(k.zeilen().size(), 5);   // Einzahlung Bank, Porto, Hausmeister bar, Erstattung, Bareinzahlung
    QTableView* v = k.TDBGrid2->ansicht();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, spalte(k, "Buchungstext")->ColIndex())).center());
    ASSERT_EQ(k.aktuelleBuchung(), 1);
    auto tippen = [&](const char* buchstaben) {
        QTest::keyClicks(v, QString::fromLatin1(buchstaben));
        return k.aktuelleBuchung();
    };
    struct Fall {
        bool erweitert;
        const char* buchstaben;
        int zeile;
    };
    // One letter: its first row, then the next on each repeat, round to the top; case does not
    // count, a letter no row starts with leaves the row. The extended search goes by all letters
    // typed that matched; a letter no row goes on with leaves the row and starts afresh.
    const Fall faelle[] = {{false, "e", 0}, {false, "e", 3}, {false, "e", 0}, {false, "B", 4}, {false, "x", 4}, {false, "h", 2},
                           {false, "x", 2}, {true, "b", 4},  {true, "a", 4},  {true, "x", 4},  {true, "er", 3}, {true, "ei", 3}};
    for (const Fall& f : faelle) {
        programm().ProgrammOptionen.ErweiterteBuchstabensuche = f.erweitert;
        EXPECT_EQ(tippen(f.buchstaben), f.zeile) << f.buchstaben << (f.erweitert ? " (erweitert)" : "");
    }
    programm().ProgrammOptionen.ErweiterteBuchstabensuche = false;
    // In the date column the day as text is searched: 05.01., 10.02., 15.03., 20.03., 02.04.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(4, spalte(k, "Belegdatum")->ColIndex())).center());
    EXPECT_EQ(tippen("2"), 3);
    EXPECT_EQ(tippen("1"), 1);
    EXPECT_EQ(tippen("1"), 2);
}

TEST_F(KontoblattGrid, MonthlySumsHaveTheirOwnGridWithTheListsColumnsAndFooters)
{
    Kontoblatt k;
    k.SuchAngaben("1250", false, 2026);
    zeigen(k);
    klicken(k.Monatsgruppierung);
    ASSERT_TRUE(k.Monatsgruppierung->isChecked());
    EXPECT_EQ(k.abfrage().layoutName, "KontoblattSummenIntern");
    EXPECT_EQ(spaltenText(k, "Monat"), QStringList({"01", "02", "03", "04"}));
    EXPECT_TRUE(spalte(k, "Monat")->Visible());
    EXPECT_EQ(spalte(k, "Belegdatum"), nullptr);
    // March: 150,00 credit and 75,50 debit in one row.
    EXPECT_EQ(k.zeilen()[2].Soll, eur("75.50"));
    EXPECT_EQ(k.zeilen()[2].Haben, eur("150"));
    // The list's four columns, without a running balance.
    QStringList koepfe;
    for (int v = 0; v < k.TDBGrid2->kopf()->count(); ++v)
        if (const int i = k.TDBGrid2->kopf()->logicalIndex(v); !k.TDBGrid2->ansicht()->isColumnHidden(i)) koepfe << k.TDBGrid2->spalte(i)->Caption();
    EXPECT_EQ(koepfe, QStringList({"Monat", "Jahr", "Soll", "Haben"}));
    // Each at its share of the width: 0.25, 0.25, 0.25 and 0.15 (the last one reaching the edge).
    const double anteile[] = {0.25, 0.25, 0.25, 0.15};
    const char* felder[] = {"Monat", "Jahr", "Sollbetrag", "Habenbetrag"};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ui::twipsZuPixelX(spalte(k, felder[i])->Width()), anteile[i] * k.TDBGrid2->width(), 2) << felder[i];
    EXPECT_FALSE(k.TDBGrid2->ansicht()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(spalte(k, "Sollbetrag")->FooterText(), vb::Format(QVariant::fromValue(eur("1575.50")), spalte(k, "Sollbetrag")->NumberFormat));
    EXPECT_EQ(spalte(k, "Habenbetrag")->FooterText(), vb::Format(QVariant::fromValue(eur("173.80")), spalte(k, "Habenbetrag")->NumberFormat));
    EXPECT_EQ(summe(k, 3), mitMarke("1501.70"));
    // Back to single bookings: that grid again, with its own columns.
    klicken(k.Monatsgruppierung);
    EXPECT_EQ(spaltenText(k, "Belegnummer"), QStringList({"K1", "K2", "K3", "K4", "K5"}));
}

TEST_F(KontoblattGrid, BalancesOfAMonthCarryTheEarlierBookingsForward)
{
    mandant().MandantOptionen.AktuellerZeitraum = 2;
    Kontoblatt k;
    zeigen(k);
    // The account chosen in the list by keys: down to 1250 in the sorted list.
    for (int i = 0; i < 50 && kontoDerZeile(k) < "1250"; ++i) QTest::keyClick(k.TDBGrid1->ansicht(), Qt::Key_Down);
    ASSERT_EQ(k.kontoNr(), "1250");
    ASSERT_EQ(k.zeitraumCode(), 2);
    ASSERT_EQ(k.zeilen().size(), 1);
    EXPECT_EQ(summe(k, 0), mitMarke("100"));
    EXPECT_EQ(summe(k, 1), mitMarke("600"));
    EXPECT_EQ(summe(k, 2), mitMarke("-23.80"));
    EXPECT_EQ(summe(k, 3), mitMarke("576.20"));
    EXPECT_EQ(spaltenText(k, "Saldo"), QStringList({mitMarke("576.20")}));
}

TEST_F(KontoblattGrid, HeaderClicksSortByTheComputedColumnsAndTheRunningBalance)
{
    Kontoblatt k;
    k.SuchAngaben("1250", false, 2026);
    zeigen(k);
    auto betraege = [&](const char* feld) {
        QStringList t;
        for (const auto& z : k.zeilen()) t << vb::Format(QVariant::fromValue(QString(feld) == "Soll" ? z.Soll : z.Haben), "0.00");
        return t;
    };
    kopfKlick(k, "Sollbetrag");
    EXPECT_EQ(spalte(k, "Sollbetrag")->HeadingStyle, "Aufsteigend");
    EXPECT_EQ(betraege("Soll"), QStringList({"0,00", "0,00", "75,50", "500,00", "1000,00"}));
    EXPECT_EQ(spaltenText(k, "Buchungstext").mid(2), QStringList({"Erstattung", "Einzahlung Bank", "Bareinzahlung"}));
    EXPECT_TRUE(k.abfrage().sortierung.startsWith("IIF(Ausgangskonto = '1250'")) << k.abfrage().sortierung.toStdString();
    // The running balance follows the rows as shown; the last row still ends at Neusaldo.
    EXPECT_EQ(spaltenText(k, "Saldo").last(), mitMarke("1501.70"));

    kopfKlick(k, "Sollbetrag");
    EXPECT_EQ(spalte(k, "Sollbetrag")->HeadingStyle, "Absteigend");
    EXPECT_EQ(betraege("Soll"), QStringList({"1000,00", "500,00", "75,50", "0,00", "0,00"}));

    // Another column keeps the direction; its own second click turns it.
    kopfKlick(k, "Gegenkonten");
    EXPECT_EQ(spalte(k, "Sollbetrag")->HeadingStyle, "Heading");
    EXPECT_EQ(spaltenText(k, "Gegenkonten"), QStringList({"4900,1576", "4200", "1400", "1200", "1200"}));
    kopfKlick(k, "Gegenkonten");
    EXPECT_EQ(spaltenText(k, "Gegenkonten"), QStringList({"1200", "1200", "1400", "4200", "4900,1576"}));

    // By the running balance: each row keeps the balance it has in date order.
    kopfKlick(k, "Saldo");
    EXPECT_EQ(spalte(k, "Saldo")->HeadingStyle, "Aufsteigend");
    EXPECT_EQ(spaltenText(k, "Buchungstext"), QStringList({"Hausmeister bar", "Erstattung", "Porto", "Einzahlung Bank", "Bareinzahlung"}));
    EXPECT_EQ(spaltenText(k, "Saldo"),
              QStringList({mitMarke("426.20"), mitMarke("501.70"), mitMarke("576.20"), mitMarke("600"), mitMarke("1501.70")}));
    kopfKlick(k, "Saldo");
    EXPECT_EQ(spalte(k, "Saldo")->HeadingStyle, "Absteigend");
    EXPECT_EQ(spaltenText(k, "Buchungstext"), QStringList({"Bareinzahlung", "Einzahlung Bank", "Porto", "Erstattung", "Hausmeister bar"}));

    // The next account sorts by its own amounts, not by the expression clicked for this one.
    kopfKlick(k, "Sollbetrag");
    ASSERT_EQ(spalte(k, "Sollbetrag")->HeadingStyle, "Absteigend");
    QTest::keyClick(k.TDBGrid1->ansicht(), Qt::Key_Up);
    ASSERT_NE(k.kontoNr(), "1250");
    EXPECT_TRUE(k.abfrage().sortierung.startsWith("IIF(Ausgangskonto = '" + k.kontoNr() + "'")) << k.abfrage().sortierung.toStdString();
    ASSERT_GT(k.zeilen().size(), 2);
    for (qsizetype i = 1; i < k.zeilen().size(); ++i) EXPECT_GE(k.zeilen()[i - 1].Soll, k.zeilen()[i].Soll) << i;
    EXPECT_EQ(spalte(k, "Sollbetrag")->HeadingStyle, "Absteigend");
}

TEST_F(KontoblattGrid, AClickOnTheExtendedSortPanelTakesOverFromTheColumnSort)
{
    Kontoblatt k;
    k.SuchAngaben("1250", false, 2026);
    zeigen(k);
    EXPECT_TRUE(k.SortErweiterung->text().startsWith("Erweiterte Sortierung: Ein"));
    kopfKlick(k, "Sollbetrag");
    EXPECT_TRUE(k.SortErweiterung->text().startsWith("Erweiterte Sortierung: Aus"));
    EXPECT_EQ(spalte(k, "Sollbetrag")->HeadingStyle, "Aufsteigend");
    QTest::mouseClick(k.SortErweiterung, Qt::LeftButton);
    EXPECT_TRUE(k.SortErweiterung->text().startsWith("Erweiterte Sortierung: Ein"));
    EXPECT_EQ(spalte(k, "Sollbetrag")->HeadingStyle, "Heading");
    EXPECT_EQ(k.abfrage().sortierung, "Journal.Belegdatum ASC, Journal.LfdNr ASC");
    EXPECT_EQ(spaltenText(k, "Belegnummer"), QStringList({"K1", "K2", "K3", "K4", "K5"}));
    EXPECT_EQ(EinstellungLesen("ErweiterteSortierungKontoblattBuchungenIntern", QString(), true),
              "1Journal.Belegdatum ASC, Journal.LfdNr ASC");
}

// A right click on the extended-sort panel is the panel's: the sort dialog opens, its choice
// sorts the bookings, and the window's menu stays shut. The window's menu belongs to the sizing
// panel around the controls.
TEST_F(KontoblattGrid, ARightClickOnTheExtendedSortPanelOpensTheSortDialog)
{
    QStringList fenstermenue;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString&, int, int, int) {
        fenstermenue << e.value(0);
        return 0;
    };
    Kontoblatt k;
    k.SuchAngaben("1250", false, 2026);
    zeigen(k);
    QStringList angeboten, bisher;
    imFenster<gridkit::Sortierung>([&](gridkit::Sortierung* d) {
        for (int i = 0; i < d->List1_0->count(); ++i) angeboten << d->List1_0->item(i)->text();
        for (int i = 0; i < d->List1_1->count(); ++i) bisher << d->List1_1->item(i)->text();
        QTest::mouseClick(d->Command1_2, Qt::LeftButton);   // "Löschen": the sort so far goes
        const auto text = d->List1_0->findItems(QStringLiteral("Journal.[Buchungstext]"), Qt::MatchExactly);
        if (!text.isEmpty()) d->List1_0->setCurrentItem(text.first());
        QTest::mouseClick(d->Option1_1, Qt::LeftButton);
        QTest::mouseClick(d->Command1_3, Qt::LeftButton);
        QTest::mouseClick(d->Command1_1, Qt::LeftButton);
    });
    rechtsklick(k.SortErweiterung);
    EXPECT_TRUE(fenstermenue.isEmpty()) << fenstermenue.join(u'|').toStdString();
    EXPECT_EQ(bisher, QStringList({"Journal.Belegdatum ASC", "Journal.LfdNr ASC"}));
    EXPECT_TRUE(angeboten.contains("Journal.[Buchungstext]")) << angeboten.join(u'|').toStdString();
    // The fields of the standard sort are in the sort already and not offered a second time.
    EXPECT_FALSE(angeboten.contains("Journal.[Belegdatum]")) << angeboten.join(u'|').toStdString();
    EXPECT_FALSE(angeboten.contains("Journal.[LfdNr]")) << angeboten.join(u'|').toStdString();
    EXPECT_EQ(k.abfrage().sortierung, "Journal.[Buchungstext] DESC");
    EXPECT_EQ(spaltenText(k, "Buchungstext"),
              QStringList({"Porto", "Hausmeister bar", "Erstattung", "Einzahlung Bank", "Bareinzahlung"}));
    EXPECT_EQ(k.SortErweiterung->text(), "Erweiterte Sortierung: Ein\r\nJournal.[Buchungstext] DESC");

    // Beside the controls the sizing panel opens the window's menu, and no dialog comes.
    QWidget* flaeche = k.findChild<QWidget*>(QStringLiteral("C1Elastic1"));
    ASSERT_NE(flaeche, nullptr);
    const QPoint frei(1, flaeche->height() / 2);
    ASSERT_EQ(flaeche->childAt(frei), nullptr);
    rechtsklick(flaeche, frei);
    EXPECT_EQ(fenstermenue, QStringList({"Drucken;Drucken"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    gridkit::dienste().popupAuswahl = {};
}

TEST_F(KontoblattGrid, LayoutSortAndGridSwitchesAreThereAgainAtTheNextOpening)
{
    int wahl = 0;
    gridkit::dienste().popupAuswahl = [&](const QStringList&, bool, QWidget*, const QString&, int, int, int) { return wahl; };
    auto* erstes = new Kontoblatt;
    erstes->SuchAngaben("1250", false, 2026);
    zeigen(*erstes);
    kopfKlick(*erstes, "Habenbetrag");
    kopfKlick(*erstes, "Habenbetrag");
    // The footer row and the account list's filter bar switched off through the window's menu
    // (opened on the sizing panel beside the grids).
    QWidget* flaeche = erstes->findChild<QWidget*>(QStringLiteral("C1Elastic1"));
    ASSERT_NE(flaeche, nullptr);
    for (int w : {8, 6}) {
        wahl = w;
        rechtsklick(flaeche, QPoint(1, flaeche->height() / 2));
    }
    EXPECT_FALSE(erstes->TDBGrid2->ColumnFooters());
    EXPECT_FALSE(erstes->TDBGrid1->FilterBar());
    erstes->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gridkit::dienste().popupAuswahl = {};

    Kontoblatt k;
    k.SuchAngaben("1250", false, 2026);
    zeigen(k);
    EXPECT_FALSE(k.TDBGrid2->ColumnFooters());
    EXPECT_FALSE(k.TDBGrid1->FilterBar());
    EXPECT_TRUE(k.TDBGrid2->FilterBar());
    EXPECT_EQ(spalte(k, "Habenbetrag")->HeadingStyle, "Absteigend");
    EXPECT_EQ(spaltenText(k, "Buchungstext").first(), "Hausmeister bar");
    EXPECT_EQ(summe(k, 3), mitMarke("1501.70"));
}

TEST_F(KontoblattGrid, F5PicksTheAccountFromTheSearchList)
{
    QString titel, vorgabe;
    imFenster<gridkit::SuchlisteF5>([&](gridkit::SuchlisteF5* l) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        titel = l->windowTitle();
        vorgabe = l->Data1->Recordset()("KontoNr").Value().toString();   // the sheet's account
        db::Recordset rs = l->Data1->Recordset().Clone();
        int zeile = 0;
        for (rs.MoveFirst(); !rs.Eof() && rs("KontoNr").Value().toString() != "1250"; rs.MoveNext()) ++zeile;
        QTableView* v = l->TDBGrid1->ansicht();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(zeile, 0)).center());
        QTest::keyClick(v, Qt::Key_Return);
    });
    Kontoblatt k;
    zeigen(k);
    const QString erstes = k.kontoNr();
    ASSERT_NE(erstes, "1250");
    QTest::keyClick(k.TDBGrid1->ansicht(), Qt::Key_F5);
    EXPECT_EQ(titel, "Suchliste Konten");
    EXPECT_EQ(vorgabe, erstes);
    EXPECT_EQ(k.kontoNr(), "1250");
    EXPECT_EQ(kontoDerZeile(k), "1250");
    EXPECT_EQ(k.zeilen().size(), 5);
    EXPECT_EQ(summe(k, 3), mitMarke("1501.70"));
    EXPECT_TRUE(k.TDBGrid1->isAncestorOf(k.focusWidget()));
}
