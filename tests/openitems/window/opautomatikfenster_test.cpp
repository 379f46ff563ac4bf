// The automatic open-item postings window, driven with keys and clicks on a small client.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "core/belegkreislauf.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "gridkit/dienste.h"
#include "mandantfixture.h"
#include "openitems/window/opautomatikfenster.h"
#include "platform/meldung/meldung.h"
#include "support/modalschleife.h"
#include "support/warten.h"

using namespace openitems;

namespace {

// Vogel owns flat 1 of building 1 (Hausgeld 200) and has paid nothing.
class OPAutomatikFensterTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        for (const char* s : {
                 "INSERT INTO Objekt (Nr, Suchname) VALUES (1, 'Haus A')",
                 "INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (1, 1, '00001', 'A1')",
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (1, '10003', 'Vogel')",
                 "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1200', 'Bank', 'B')",
                 "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1400', 'Forderungen', 'B')",
                 "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('8000', 'Hausgeld', 'E')",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (1, 1, 'E', #01-01-2010#, Null, 1, False)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, Wert) VALUES (2, 1, 'A', #01-01-2010#, Null, 200)",
             })
            ausfuehren(QString::fromUtf8(s));
        // The window reads its lists when it is made.
        f = std::make_unique<OPAutomatikFenster>();
    }
    template <class T>
    T* kind(const QString& name) { return f->findChild<T*>(name); }
    QRadioButton* option(const QString& text)
    {
        for (auto* b : f->findChildren<QRadioButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    QPushButton* knopf(const QString& text)
    {
        for (auto* b : f->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    void tippen(const QString& feld, const QString& text)
    {
        auto* e = kind<QLineEdit>(feld);
        e->setFocus();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    QTableWidget* grid() { return kind<QTableWidget>(QStringLiteral("TDBGrid1")); }
    // The label drawn over a default-value field.
    QString titel(const QString& feld)
    {
        for (auto* l : f->findChildren<QLabel*>())
            if (l->buddy() == kind<QWidget>(feld)) return l->text();
        return {};
    }
    void zeitraumWaehlen(int zeile)
    {
        auto* zeitraum = kind<QComboBox>(QStringLiteral("TDBCombo1_2"));
        zeitraum->setFocus();
        while (zeitraum->currentIndex() < zeile) QTest::keyClick(zeitraum, Qt::Key_Down);
    }
    QString letzterStatus() { return antworten->statusTexte.isEmpty() ? QString() : antworten->statusTexte.last(); }
    int journal() { return wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(); }

    ui::ScriptedScope antworten;
    std::unique_ptr<OPAutomatikFenster> f;
};

} // namespace

TEST_F(OPAutomatikFensterTest, SollstellungenWaehlenUndBuchen)
{
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_FALSE(knopf(QStringLiteral("Buchen"))->isEnabled());

    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    auto* zeitraum = kind<QComboBox>(QStringLiteral("TDBCombo1_2"));
    zeitraum->setFocus();
    QTest::keyClick(zeitraum, Qt::Key_Down);   // the year
    ASSERT_EQ(grid()->rowCount(), 12);
    // Without accounts the proposals show "<fehlt>" and cannot be posted.
    EXPECT_EQ(grid()->item(0, 3)->text(), QStringLiteral("<fehlt>"));
    EXPECT_FALSE(knopf(QStringLiteral("Buchen"))->isEnabled());
    QTest::keyClick(zeitraum, Qt::Key_Down);   // January
    tippen(QStringLiteral("TDBText1_0"), QStringLiteral("1400"));
    tippen(QStringLiteral("TDBText1_1"), QStringLiteral("8000"));
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->item(0, 2)->text(), QStringLiteral("Hausgeld 2020/01 Vogel"));
    EXPECT_EQ(grid()->item(0, 6)->text(), QStringLiteral("HG-2020/01"));
    ASSERT_TRUE(knopf(QStringLiteral("Buchen"))->isEnabled());
    // The accounts typed are kept as the defaults of debit postings of Hausgeld.
    EXPECT_EQ(EinstellungLesen(QStringLiteral("VorgabewerteBuchungenSollstellung4")).section(QLatin1Char('@'), 1, 2),
              QStringLiteral("1400@8000"));

    antworten->antworten = {ui::vbYes};
    QTest::mouseClick(knopf(QStringLiteral("Buchen")), Qt::LeftButton);
    EXPECT_EQ(journal(), 1);
    // Posted items are charged and no longer proposed.
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(OPAutomatikFensterTest, ZeileLoeschenUndNeinAendertNichts)
{
    f->Daten(QFont(), 1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_EQ(kind<QComboBox>(QStringLiteral("TDBCombo1_0"))->currentText(), QStringLiteral("Haus A"));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    tippen(QStringLiteral("TDBText1_0"), QStringLiteral("1400"));
    tippen(QStringLiteral("TDBText1_1"), QStringLiteral("8000"));
    auto* zeitraum = kind<QComboBox>(QStringLiteral("TDBCombo1_2"));
    zeitraum->setFocus();
    QTest::keyClick(zeitraum, Qt::Key_End);   // the fourth quarter
    ASSERT_EQ(grid()->rowCount(), 3);
    grid()->setFocus();
    grid()->setCurrentCell(1, 2);
    QTest::keyClick(grid(), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->item(1, 6)->text(), QStringLiteral("HG-2020/12"));

    antworten->antworten = {ui::vbNo};
    QTest::mouseClick(knopf(QStringLiteral("Buchen")), Qt::LeftButton);
    EXPECT_EQ(journal(), 0);
    EXPECT_EQ(grid()->rowCount(), 2);
}

// In settlement mode the window opens on the day of the booking date, selected: a day typed
// replaces it, and the proposals take that day.
TEST_F(OPAutomatikFensterTest, AbrechnungOeffnetAufDemTagUndEinGetippterTagErsetztIhn)
{
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, OPKontoNr, OPVorgangsNr, "
                              "OPKontoArt, OPVorgangsArt, OPZahlungsArt, OPHausVorgang, ObjektNr, WohnungNr, OPVorgangsDatum) "
                              "VALUES (1, #01-01-2020#, '1400', '8000', 200, 200, '10003', 'HG-2020/01', 'K', 'R', 'N', 'HG', 1, 1, #01-01-2020#)"));
    f->Daten(QFont(), 1);
    f->AbrgDaten({{QStringLiteral("10003"), 1, 1, vb::Currency::fromInt(150)}}, 1, QDate(2020, 12, 31), 0);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QLineEdit* tag = nullptr;
    for (auto* e : f->findChildren<QLineEdit*>())
        if (e->toolTip() == u"Tageszahl für das Buchungsdatum") tag = e;
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->hasFocus());
    EXPECT_EQ(tag->text(), QStringLiteral("31"));
    EXPECT_EQ(tag->selectedText(), QStringLiteral("31"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15"));
    EXPECT_EQ(tag->text(), QStringLiteral("15"));
    ASSERT_GE(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->item(0, 0)->text(), QStringLiteral("15.12.2020"));
}

TEST_F(OPAutomatikFensterTest, AbrechnungBuchtUndSchliesst)
{
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, OPKontoNr, OPVorgangsNr, "
                              "OPKontoArt, OPVorgangsArt, OPZahlungsArt, OPHausVorgang, ObjektNr, WohnungNr, OPVorgangsDatum) "
                              "VALUES (1, #01-01-2020#, '1400', '8000', 200, 200, '10003', 'HG-2020/01', 'K', 'R', 'N', 'HG', 1, 1, #01-01-2020#)"));
    f->Daten(QFont(), 1);
    f->AbrgDaten({{QStringLiteral("10003"), 1, 1, vb::Currency::fromInt(150)}}, 1, QDate(2020, 12, 31), 0);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    // Kind, period, building and flat are fixed; the proposals are there at once.
    EXPECT_TRUE(option(QStringLiteral("Abrechnung"))->isChecked());
    EXPECT_FALSE(option(QStringLiteral("&Miete"))->isEnabled());
    EXPECT_FALSE(kind<QComboBox>(QStringLiteral("TDBCombo1_2"))->isEnabled());
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->item(0, 6)->text(), QStringLiteral("AB-2020/12"));
    EXPECT_EQ(grid()->item(0, 0)->text(), QStringLiteral("31.12.2020"));
    EXPECT_EQ(grid()->item(1, 2)->text(), QStringLiteral("Ausbuchung durch Abrechnung 31.12.2020"));
    EXPECT_EQ(grid()->item(1, 7)->text(), QStringLiteral("-200,00"));
    EXPECT_FALSE(knopf(QStringLiteral("Buchen"))->isEnabled());
    tippen(QStringLiteral("TDBText1_0"), QStringLiteral("1400"));
    tippen(QStringLiteral("TDBText1_1"), QStringLiteral("8000"));
    ASSERT_TRUE(knopf(QStringLiteral("Buchen"))->isEnabled());

    antworten->antworten = {ui::vbYes};
    QTest::mouseClick(knopf(QStringLiteral("Buchen")), Qt::LeftButton);
    EXPECT_EQ(journal(), 3);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

namespace {

// The search list as a user leaves it: on the account `wert`, or cancelled (empty).
struct Kontenliste {
    QList<gridkit::SuchlisteAufruf> aufrufe;
    QString wert;
    Kontenliste()
    {
        gridkit::dienste().suchliste = [this](const gridkit::SuchlisteAufruf& a) {
            aufrufe << a;
            for (a.RecSet->MoveFirst(); !wert.isEmpty() && !a.RecSet->Eof(); a.RecSet->MoveNext())
                if (a.RecSet->Fields(QStringLiteral("KontoNr")).Value().toString() == wert) return QVariant(a.RecSet->Bookmark());
            return QVariant();
        };
    }
    ~Kontenliste() { gridkit::dienste().suchliste = nullptr; }
};

} // namespace

// F5 on an account field and F4 on an account cell pick from the account list of that side.
TEST_F(OPAutomatikFensterTest, KontenAusDerSuchliste)
{
    Kontenliste liste;
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    auto* zeitraum = kind<QComboBox>(QStringLiteral("TDBCombo1_2"));
    zeitraum->setFocus();
    QTest::keyClick(zeitraum, Qt::Key_Down);
    QTest::keyClick(zeitraum, Qt::Key_Down);   // January

    auto* gegen = kind<QLineEdit>(QStringLiteral("TDBText1_1"));
    gegen->setFocus();
    liste.wert = QStringLiteral("8000");
    QTest::keyClick(gegen, Qt::Key_F5);
    ASSERT_EQ(liste.aufrufe.size(), 1);
    EXPECT_EQ(liste.aufrufe[0].SuchFeld, QStringLiteral("KontoNr"));
    EXPECT_EQ(liste.aufrufe[0].AufrufSuchVorgabe, programm().KontoartFilter[1] + QStringLiteral(" AND (NOT QXVerbindung)"));
    EXPECT_EQ(gegen->text(), QStringLiteral("8000"));
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->item(0, 4)->text(), QStringLiteral("8000"));
    EXPECT_FALSE(knopf(QStringLiteral("Buchen"))->isEnabled());

    grid()->setFocus();
    grid()->setCurrentCell(0, 3);
    liste.wert.clear();   // cancelled: nothing changes
    QTest::keyClick(grid(), Qt::Key_F4);
    EXPECT_EQ(grid()->item(0, 3)->text(), QStringLiteral("<fehlt>"));
    liste.wert = QStringLiteral("1400");
    QTest::keyClick(grid(), Qt::Key_F4);
    EXPECT_EQ(liste.aufrufe.last().VorgabeSuchRec, QStringLiteral("<fehlt>"));
    EXPECT_EQ(grid()->item(0, 3)->text(), QStringLiteral("1400"));
    EXPECT_TRUE(knopf(QStringLiteral("Buchen"))->isEnabled());
}

// Date, voucher and VAT account never take the focus: keys and clicks pass them; the accounts
// come only from the search list, the VAT account's through its cell button.
TEST_F(OPAutomatikFensterTest, TheCursorPassesTheFixedColumnsAndTheVatAccountComesFromItsButton)
{
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1576', 'Vorsteuer', 'V')"));
    Kontenliste liste;
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    zeitraumWaehlen(2);   // January
    ASSERT_EQ(grid()->rowCount(), 1);
    QTableWidget* g = grid();
    // The accounts stay whole beside their buttons.
    for (int spalte = 3; spalte <= 5; ++spalte)
        EXPECT_LE(g->fontMetrics().horizontalAdvance(QStringLiteral("<fehlt>")) + 16, g->columnWidth(spalte)) << spalte;
    g->setFocus();
    ASSERT_EQ(g->currentColumn(), 2);
    for (const auto& [taste, mod, spalte] : {std::tuple{Qt::Key_Tab, Qt::NoModifier, 3}, std::tuple{Qt::Key_Tab, Qt::NoModifier, 4},
                                            std::tuple{Qt::Key_Tab, Qt::NoModifier, 6}, std::tuple{Qt::Key_Tab, Qt::NoModifier, 7},
                                            std::tuple{Qt::Key_Backtab, Qt::ShiftModifier, 6}, std::tuple{Qt::Key_Backtab, Qt::ShiftModifier, 4},
                                            std::tuple{Qt::Key_Right, Qt::NoModifier, 6}, std::tuple{Qt::Key_Home, Qt::NoModifier, 2}}) {
        QTest::keyClick(QApplication::focusWidget(), taste, mod);
        QTest::qWait(10);
        if (QApplication::focusWidget() != g) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // an opened cell
        EXPECT_EQ(g->currentColumn(), spalte) << QKeySequence(taste).toString().toStdString();
    }
    // A click into a cell that cannot take the focus leaves the cursor where it stands.
    for (int spalte : {0, 1, 5}) {
        const QRect r = g->visualRect(g->model()->index(0, spalte));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 3, r.center().y()));
        EXPECT_EQ(g->currentColumn(), 2) << spalte;
    }
    // Typing into an account cell changes nothing: a typed account would be posted unchecked.
    g->setCurrentCell(0, 3);
    const QString konto = g->item(0, 3)->text();
    QTest::keyClicks(g, QStringLiteral("99"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(g->item(0, 3)->text(), konto);
    EXPECT_EQ(g->currentColumn(), 4);   // Enter moved on as Tab does
    // The VAT account's button opens the search list of VAT accounts for that row.
    liste.wert = QStringLiteral("1576");
    const QRect ust = g->visualRect(g->model()->index(0, 5));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(ust.right() - 2, ust.center().y()));
    ASSERT_EQ(liste.aufrufe.size(), 1);
    EXPECT_EQ(liste.aufrufe[0].AufrufSuchVorgabe, programm().KontoartFilter[2] + QStringLiteral(" AND (NOT QXVerbindung)"));
    EXPECT_EQ(g->item(0, 5)->text(), QStringLiteral("1576"));
    EXPECT_EQ(f->logik().AutomatikBuchungen[0][SpUStKonto].toString(), QStringLiteral("1576"));
    EXPECT_EQ(g->currentColumn(), 4);
}

// A cash-basis client posts debit items without accounts: the default accounts are locked and
// the status band says why, instead of leaving typed accounts silently out.
TEST_F(OPAutomatikFensterTest, CashBasisDebitPostingsLockTheAccountsAndSayWhy)
{
    mandant().MandantOptionen.OPBuchungsart = true;
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_EQ(letzterStatus(), QStringLiteral("Bitte den Zeitraum auswählen."));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    zeitraumWaehlen(2);   // January
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(titel(QStringLiteral("TDBText1_0")), QStringLiteral("FordKto"));
    EXPECT_FALSE(kind<QLineEdit>(QStringLiteral("TDBText1_0"))->isEnabled());
    EXPECT_FALSE(kind<QLineEdit>(QStringLiteral("TDBText1_1"))->isEnabled());
    EXPECT_EQ(grid()->item(0, 3)->text(), QString());
    // Without accounts their columns take neither the cursor nor an account.
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_EQ(grid()->currentColumn(), 6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    const QRect r = grid()->visualRect(grid()->model()->index(0, 3));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 2, r.center().y()));
    EXPECT_EQ(grid()->item(0, 3)->text(), QString());
    EXPECT_TRUE(knopf(QStringLiteral("Buchen"))->isEnabled());
    EXPECT_EQ(letzterStatus(), QStringLiteral("Istversteuerung: Sollstellungen werden ohne Konten gebucht."));
    mandant().MandantOptionen.OPBuchungsart = false;
}

// Payments relabel the first account as the bank account, and while "Buchen" is greyed the
// status band names what is missing.
TEST_F(OPAutomatikFensterTest, PaymentsNameWhatKeepsBuchenGreyed)
{
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, ObjektNr, WohnungNr,"
                              " Betrag, Rest, VorgangsDatum) VALUES ('10003', 'HG-2020/01', 'K', 'R', 'HG', 1, 1, 200, 200, #01-01-2020#)"));
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    auto* zahlungen = option(QStringLiteral("&Zahlungsbuchungen"));
    QTest::mouseClick(zahlungen, Qt::LeftButton, {}, QPoint(6, zahlungen->height() / 2));   // on its mark
    ASSERT_TRUE(zahlungen->isChecked());
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    zeitraumWaehlen(2);
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(titel(QStringLiteral("TDBText1_0")), QStringLiteral("BankKto"));
    EXPECT_EQ(grid()->horizontalHeaderItem(3)->text(), QStringLiteral("Bank\nKonto"));
    EXPECT_FALSE(knopf(QStringLiteral("Buchen"))->isEnabled());
    EXPECT_EQ(letzterStatus(), QStringLiteral("Buchen nicht möglich: in Zeile 1 fehlt das Bankkonto."));
    tippen(QStringLiteral("TDBText1_0"), QStringLiteral("1200"));
    EXPECT_EQ(letzterStatus(), QStringLiteral("Buchen nicht möglich: in Zeile 1 fehlt das Gegenkonto."));
    tippen(QStringLiteral("TDBText1_1"), QStringLiteral("1400"));
    EXPECT_TRUE(knopf(QStringLiteral("Buchen"))->isEnabled());
    EXPECT_EQ(letzterStatus(), QString());
}

// At its default size the window shows every column of the proposals, the amount included.
TEST_F(OPAutomatikFensterTest, DefaultSizeShowsTheAmountColumn)
{
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    const QRect bildschirm = f->screen()->availableGeometry();
    EXPECT_GE(f->width(), bildschirm.width() * 90 / 100);
    EXPECT_GE(f->height(), bildschirm.height() * 90 / 100);
    EXPECT_LE(grid()->columnViewportPosition(7) + grid()->columnWidth(7), grid()->viewport()->width());
    EXPECT_GE(grid()->columnWidth(7), grid()->viewport()->width() / 10);
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    zeitraumWaehlen(1);
    ASSERT_EQ(grid()->rowCount(), 12);
    EXPECT_EQ(grid()->item(0, 7)->text(), QStringLiteral("200,00"));
    // A picture for review: TORVALA_BILDSCHIRMFOTO=<file>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) f->grab().save(foto);
}

// With more rows than the grid shows, the scroll bar takes its room from the amount column, not
// the amounts' last digits.
TEST_F(OPAutomatikFensterTest, AmountsStayWholeBesideTheScrollBar)
{
    for (int n = 2; n <= 4; ++n) {
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (%1, 1, '0000%1', 'A%1')").arg(n));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (%1, '1000%1', 'Person %1')").arg(n + 3));
        ausfuehren(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) "
                                  "VALUES (%1, %2, 'E', #01-01-2010#, Null, %3, False)").arg(n * 10).arg(n).arg(n + 3));
        ausfuehren(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, Wert) VALUES (%1, %2, 'A', #01-01-2010#, Null, 12600)")
                       .arg(n * 10 + 1).arg(n));
    }
    f = std::make_unique<OPAutomatikFenster>();
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    zeitraumWaehlen(1);
    ASSERT_EQ(grid()->rowCount(), 48);
    QApplication::processEvents();
    ASSERT_TRUE(grid()->verticalScrollBar()->isVisible());
    EXPECT_LE(grid()->columnViewportPosition(7) + grid()->columnWidth(7), grid()->viewport()->width());
    for (int z = 0; z < grid()->rowCount(); ++z) {
        const QString betrag = grid()->item(z, 7)->text();
        ASSERT_TRUE(betrag.endsWith(QStringLiteral(",00"))) << betrag.toStdString();
        EXPECT_LE(grid()->fontMetrics().horizontalAdvance(betrag) + 8, grid()->columnWidth(7));
    }
}

// A message box over the window while an account is being typed does not leave the field:
// nothing is read again or stored until the user leaves it, and then once.
TEST_F(OPAutomatikFensterTest, EineMeldungWaehrendDerEingabeVerlaesstDasFeldNicht)
{
    const auto boxen = echteModalschleife(*antworten);
    f->Daten(QFont(), -1);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    auto* zeitraum = kind<QComboBox>(QStringLiteral("TDBCombo1_2"));
    zeitraum->setFocus();
    QTest::keyClick(zeitraum, Qt::Key_Down);
    QTest::keyClick(zeitraum, Qt::Key_Down);   // January
    const QString schluessel = QStringLiteral("VorgabewerteBuchungenSollstellung4");
    auto* konto = kind<QLineEdit>(QStringLiteral("TDBText1_0"));
    konto->setFocus();
    QTest::keyClicks(konto, QStringLiteral("1400"));
    ui::MsgBox(QStringLiteral("Zwischendurch"));
    ASSERT_BALD(boxen->offen == 0 && konto->hasFocus());
    EXPECT_NE(EinstellungLesen(schluessel).section(QLatin1Char('@'), 1, 1), QStringLiteral("1400"));
    QTest::keyClick(konto, Qt::Key_Tab);
    EXPECT_EQ(EinstellungLesen(schluessel).section(QLatin1Char('@'), 1, 1), QStringLiteral("1400"));
    EXPECT_EQ(boxen->gezeigt, 1);
}

// The amounts in the client's list format (entry 2): thousands point, two places, minus in front.
TEST_F(OPAutomatikFensterTest, AmountsShowTheThousandsPoint)
{
    ZahlenformateSetzen();   // as the opening of a client does
    ausfuehren(QStringLiteral("UPDATE Belegung SET Wert = 1086.1 WHERE Nr = 2"));
    f = std::make_unique<OPAutomatikFenster>();
    f->Daten(QFont(), 1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    zeitraumWaehlen(1);
    ASSERT_GT(grid()->rowCount(), 0);
    EXPECT_EQ(grid()->item(0, 7)->text(), QStringLiteral("1.086,10"));
    f.reset();

    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, OPKontoNr, OPVorgangsNr, "
                              "OPKontoArt, OPVorgangsArt, OPZahlungsArt, OPHausVorgang, ObjektNr, WohnungNr, OPVorgangsDatum) "
                              "VALUES (1, #01-01-2020#, '1400', '8000', 2200, 2200, '10003', 'HG-2020/01', 'K', 'R', 'N', 'HG', 1, 1, #01-01-2020#)"));
    f = std::make_unique<OPAutomatikFenster>();
    f->Daten(QFont(), 1);
    f->AbrgDaten({{QStringLiteral("10003"), 1, 1, vb::Currency()}}, 1, QDate(2020, 12, 31), 0);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QStringList betraege;
    for (int z = 0; z < grid()->rowCount(); ++z) betraege << grid()->item(z, 7)->text();
    EXPECT_EQ(betraege, QStringList{QStringLiteral("-2.200,00")});
    zahlenformatstand() = Zahlenformatstand{};
}

// An amount typed into the list shows in the same format as the proposed ones, and is posted as
// typed.
TEST_F(OPAutomatikFensterTest, ATypedAmountShowsInTheListFormat)
{
    ZahlenformateSetzen();   // as the opening of a client does
    f->Daten(QFont(), 1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    tippen(QStringLiteral("TDBText1_0"), QStringLiteral("1400"));
    tippen(QStringLiteral("TDBText1_1"), QStringLiteral("8000"));
    zeitraumWaehlen(2);   // January
    ASSERT_EQ(grid()->rowCount(), 1);
    grid()->setFocus();
    grid()->setCurrentCell(0, 7);
    QTest::keyClick(grid(), Qt::Key_1);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid());
    QTest::keyClicks(editor, QStringLiteral("086,1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20);   // the editor hands its text over once the focus has moved on
    EXPECT_EQ(grid()->item(0, 7)->text(), QStringLiteral("1.086,10"));

    antworten->antworten = {ui::vbYes};
    QTest::mouseClick(knopf(QStringLiteral("Buchen")), Qt::LeftButton);
    EXPECT_EQ(wert(QStringLiteral("SELECT Brutto FROM Journal")).toDouble(), 1086.1);
    zahlenformatstand() = Zahlenformatstand{};
}

// A click on "Buchen" whose press takes the focus from a changed default value determines the
// proposals anew, as leaving the value does, and posts nothing: the user sees the new proposals
// (a correction made in the list is gone with the old ones) and the next click posts them.
TEST_F(OPAutomatikFensterTest, AClickOnBuchenThatDeterminesAnewShowsTheNewProposalsFirst)
{
    f->Daten(QFont(), 1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    tippen(QStringLiteral("TDBText1_0"), QStringLiteral("1400"));
    tippen(QStringLiteral("TDBText1_1"), QStringLiteral("8000"));
    zeitraumWaehlen(2);   // January
    ASSERT_EQ(grid()->rowCount(), 1);
    const QString vorgeschlagen = grid()->item(0, 7)->text();
    // A correction in the list: 150 of the 200.
    grid()->setFocus();
    grid()->setCurrentCell(0, 7);
    QTest::keyClick(grid(), Qt::Key_1);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid());
    QTest::keyClicks(editor, QStringLiteral("50"));
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_NE(grid()->item(0, 7)->text(), vorgeschlagen);
    // The text default changed and not left: the press on "Buchen" leaves it.
    auto* text = kind<QLineEdit>(QStringLiteral("TDBText1_3"));
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_End);
    QTest::keyClicks(text, QStringLiteral(" X"));
    QPushButton* buchen = knopf(QStringLiteral("Buchen"));
    QTest::mouseClick(buchen, Qt::LeftButton);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(journal(), 0);
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->item(0, 2)->text(), QStringLiteral("Hausgeld 2020/01 Vogel X"));
    EXPECT_EQ(grid()->item(0, 7)->text(), vorgeschlagen);
    // What the list shows now is what the next click posts.
    antworten->antworten = {ui::vbYes};
    QTest::mouseClick(buchen, Qt::LeftButton);
    ASSERT_FALSE(antworten->texte().isEmpty());
    EXPECT_TRUE(antworten->texte()[0].contains(QStringLiteral("\r1 ermittelten Buchungen"))) << antworten->texte()[0].toStdString();
    EXPECT_EQ(journal(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal")).toString(), QStringLiteral("Hausgeld 2020/01 Vogel X"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Brutto FROM Journal")).toDouble(), 200);
}

// On a screen of 1024 x 703 the voucher numbers show whole, taking their room from the texts, and
// the default text reads from its start while the field has no focus.
TEST_F(OPAutomatikFensterTest, VoucherAndDefaultTextShowFromTheirStartOnASmallScreen)
{
    mandant().MandantOptionen.Beleghoch = true;
    mandant().MandantOptionen.AktuellerBelegkreislauf = 0;
    belegkreislauf().Belegkreislaeufe[0] = QStringLiteral("00000855");
    // The program's font, in the room the window takes of such a screen.
    f->Daten(QFont(QStringLiteral("Tahoma"), 10), -1);
    f->resize(1024 * 9 / 10, 703 * 9 / 10);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    zeitraumWaehlen(1);
    ASSERT_GT(grid()->rowCount(), 0);
    QApplication::processEvents();
    const int rand = 2 * (grid()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid()) + 1) + 1;
    for (int z = 0; z < grid()->rowCount(); ++z) {
        const QString beleg = grid()->item(z, 1)->text();
        ASSERT_FALSE(beleg.isEmpty());
        EXPECT_LE(grid()->fontMetrics().horizontalAdvance(beleg) + rand, grid()->columnWidth(1)) << beleg.toStdString();
    }
    // A default text longer than its field, kept for the kind and shown again when the kind is
    // chosen anew.
    const QString lang = QStringLiteral("{Vorgangsart} {Jahr}/{Monat} {Suchname} Lindenstrasse 12, Kassel, Hausgeld und Ruecklage laut Beschluss");
    auto* text = kind<QLineEdit>(QStringLiteral("TDBText1_3"));
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, lang);
    QTest::keyClick(text, Qt::Key_Tab);
    QTest::mouseClick(option(QStringLiteral("&Miete")), Qt::LeftButton);
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(text->hasFocus());
    ASSERT_EQ(text->text(), lang);
    ASSERT_GT(text->fontMetrics().horizontalAdvance(text->text()), text->width());
    EXPECT_EQ(text->cursorPosition(), 0);
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) f->grab().save(foto);
}

// A column the user dragged narrower keeps its width when other proposals are listed.
TEST_F(OPAutomatikFensterTest, AColumnTheUserSizedKeepsItsWidth)
{
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    zeitraumWaehlen(1);
    ASSERT_EQ(grid()->rowCount(), 12);
    QHeaderView* k = grid()->horizontalHeader();
    const int vorher = grid()->columnWidth(2);
    const QPoint rand(k->sectionViewportPosition(2) + k->sectionSize(2) - 1, k->height() / 2);
    QTest::mousePress(k->viewport(), Qt::LeftButton, {}, rand);
    QTest::mouseMove(k->viewport(), rand - QPoint(60, 0));
    QTest::mouseRelease(k->viewport(), Qt::LeftButton, {}, rand - QPoint(60, 0));
    const int gezogen = grid()->columnWidth(2);
    ASSERT_LT(gezogen, vorher - 40);
    zeitraumWaehlen(2);
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->columnWidth(2), gezogen);
}

// The grid takes an amount as typed; one that is no number stops the posting run with the error
// message, and the rows already posted in the run are taken back with their open items.
TEST_F(OPAutomatikFensterTest, AnAmountThatIsNoNumberStopsTheRunAndLeavesNoRow)
{
    for (const char* s : {"INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, ObjektNr, WohnungNr,"
                          " Betrag, Rest, VorgangsDatum) VALUES ('10003', 'HG-2020/11', 'K', 'R', 'HG', 1, 1, 200, 200, #11-01-2020#)",
                          "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, ObjektNr, WohnungNr,"
                          " Betrag, Rest, VorgangsDatum) VALUES ('10003', 'HG-2020/11-N', 'K', 'R', 'HG', 1, 1, 50, 50, #11-15-2020#)"})
        ausfuehren(QString::fromUtf8(s));
    f->Daten(QFont(), -1);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    auto* zahlungen = option(QStringLiteral("&Zahlungsbuchungen"));
    QTest::mouseClick(zahlungen, Qt::LeftButton, {}, QPoint(6, zahlungen->height() / 2));
    QTest::mouseClick(option(QStringLiteral("Hausgeld")), Qt::LeftButton);
    tippen(QStringLiteral("TDBText1_0"), QStringLiteral("1200"));
    tippen(QStringLiteral("TDBText1_1"), QStringLiteral("1400"));
    zeitraumWaehlen(12);   // November
    ASSERT_EQ(grid()->rowCount(), 2);

    grid()->setFocus();
    grid()->setCurrentCell(1, 7);
    QTest::keyClick(grid(), Qt::Key_1);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid());
    QTest::keyClicks(editor, QStringLiteral("O0"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(grid()->item(1, 7)->text(), QStringLiteral("1O0"));
    ASSERT_TRUE(knopf(QStringLiteral("Buchen"))->isEnabled());

    antworten->antworten = {ui::vbYes};
    QTest::mouseClick(knopf(QStringLiteral("Buchen")), Qt::LeftButton);
    const QStringList texte = antworten->texte();
    ASSERT_FALSE(texte.isEmpty());
    EXPECT_TRUE(texte.last().startsWith(QStringLiteral("Bei der automatischen Verbuchung sind Fehler aufgetreten!\r\rNr: 13\r")))
        << texte.last().toStdString();
    EXPECT_FALSE(texte.join(u'|').contains(QStringLiteral("Erzeugte Buchungen")));
    EXPECT_EQ(journal(), 0);
    EXPECT_EQ(wert(QStringLiteral("SELECT SUM(Rest) FROM OPVorgang")).toDouble(), 250.0);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), 2);
}
