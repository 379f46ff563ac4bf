// The grids' shared rules: which Del deletes, which rows a plain Del takes, the open cell editor
// taken or dropped before a save, Enter in the last cell going on to a button, and the length a
// text cell takes.
#include "platform/ui/gridtasten.h"
#include "platform/ui/tasten.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#include "support/qtwarnungen.h"
#include "support/warten.h"

namespace {

TEST(GridTasten, OnlyShiftCtrlOrAltMakeDelADeletingDelNotTheKeypad)
{
    const struct {
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        bool mitUmschalt, allein;
    } faelle[] = {
        {Qt::Key_Delete, Qt::NoModifier, false, true},
        {Qt::Key_Delete, Qt::KeypadModifier, false, true},   // NumLock off
        {Qt::Key_Delete, Qt::ShiftModifier, true, false},
        {Qt::Key_Delete, Qt::ControlModifier, true, false},
        {Qt::Key_Delete, Qt::AltModifier, true, false},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::KeypadModifier, true, false},
        {Qt::Key_Delete, Qt::MetaModifier, false, true},
        {Qt::Key_Backspace, Qt::ControlModifier, false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.taste << " / " << f.mod.toInt());
        const QKeyEvent k(QEvent::KeyPress, f.taste, f.mod);
        EXPECT_EQ(ui::entfMitUmschalt(&k), f.mitUmschalt);
        EXPECT_EQ(ui::entfAllein(&k), f.allein);
        // The key-down form of the same key: the keypad flag never reaches its shift state.
        EXPECT_EQ(ui::entfMitUmschalt(ui::vbTastencode(&k), ui::vbShift(f.mod)), f.mitUmschalt);
    }
}

struct Tabelle : ::testing::Test {
    QTableWidget t{3, 2};
    void SetUp() override
    {
        for (int z = 0; z < 3; ++z)
            for (int s = 0; s < 2; ++s) t.setItem(z, s, new QTableWidgetItem(QString::number(z * 10 + s)));
        t.resize(300, 200);
        t.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    }
    void klicken(int z, int s)
    {
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualItemRect(t.item(z, s)).center());
    }
    void zeilenwahl(int z, Qt::KeyboardModifiers mod = {})
    {
        QHeaderView* kopf = t.verticalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, mod, QPoint(kopf->width() / 2, kopf->sectionViewportPosition(z) + kopf->sectionSize(z) / 2));
    }
    // The cell's editor opened and "4" typed into it, not handed over.
    QLineEdit* tippen(int z, int s)
    {
        klicken(z, s);
        t.editItem(t.item(z, s));
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (e) {
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("4"));
        }
        return e;
    }
};

TEST_F(Tabelle, PlainDelTakesOnlyRowsSelectedByTheirRowSelectors)
{
    klicken(1, 0);
    EXPECT_EQ(ui::gewaehlteZeilen(&t), QList<int>());   // a current cell selects no row
    zeilenwahl(2);
    zeilenwahl(0, Qt::ControlModifier);
    EXPECT_EQ(ui::gewaehlteZeilen(&t), (QList<int>{0, 2}));
}

TEST_F(Tabelle, AnOpenEditorIsTakenOrDroppedAndNothingElseHappens)
{
    int geaendert = 0;
    QObject::connect(&t, &QTableWidget::cellChanged, [&] { ++geaendert; });
    EXPECT_FALSE(ui::zelleUebernehmen(&t));   // no editor open
    ASSERT_NE(tippen(1, 1), nullptr);
    EXPECT_TRUE(ui::zelleUebernehmen(&t));
    EXPECT_EQ(t.item(1, 1)->text(), QStringLiteral("4"));
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(t.indexWidget(t.currentIndex()), nullptr);   // the editor has gone
    EXPECT_FALSE(ui::zelleUebernehmen(&t));

    ASSERT_NE(tippen(2, 0), nullptr);
    EXPECT_TRUE(ui::zelleVerwerfen(&t));
    EXPECT_EQ(t.item(2, 0)->text(), QStringLiteral("20"));
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(t.indexWidget(t.currentIndex()), nullptr);
}

// A grid with two buttons under it; the window's key filter on the grid asks the shared step
// for Enter in column 1 of the last row: "Speichern" when enabled, else "Schließen".
struct Raster : ::testing::Test {
    QWidget fenster;
    QTableWidget* t = new QTableWidget(3, 2);
    QPushButton* speichern = new QPushButton(QStringLiteral("Speichern"));
    QPushButton* schliessen = new QPushButton(QStringLiteral("Schließen"));
    struct Filter : QObject {
        std::function<bool(QKeyEvent*)> f;
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::KeyPress && f(static_cast<QKeyEvent*>(e)); }
    } filter;
    int benutzt = 0;
    void SetUp() override
    {
        auto* l = new QVBoxLayout(&fenster);
        l->addWidget(t);
        l->addWidget(speichern);
        l->addWidget(schliessen);
        for (int z = 0; z < 3; ++z)
            for (int s = 0; s < 2; ++s) t->setItem(z, s, new QTableWidgetItem(QString::number(z * 10 + s)));
        t->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
        filter.f = [this](QKeyEvent* k) {
            const bool r = ui::enterZumKnopf(t, k, 1, {speichern, schliessen});
            benutzt += r;
            return r;
        };
        t->installEventFilter(&filter);
        fenster.resize(300, 300);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    }
    void klicken(int z, int s) { QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(z, s)).center()); }
};

TEST_F(Raster, EnterInTheLastCellTakesTheCellAndGoesToTheFirstEnabledButton)
{
    const struct {
        const char* was;
        int zeile, spalte;
        bool tippen;              // "5" typed into the cell's editor, Enter on the editor; else Enter on the cell
        bool tippenGibtFrei;      // the changed cell enables "Speichern"
        Qt::Key taste;
        QWidget* fokus;           // where the focus is afterwards
    } faelle[] = {
        {"typed, the change enables Speichern", 2, 1, true, true, Qt::Key_Return, speichern},
        {"typed, Speichern stays disabled", 2, 1, true, false, Qt::Key_Return, schliessen},
        {"no editor, keypad Enter", 2, 1, false, true, Qt::Key_Enter, speichern},
        {"another column of the last row", 2, 0, true, true, Qt::Key_Return, t},
        {"the last column of another row", 1, 1, true, true, Qt::Key_Return, t},
    };
    EditorWarnungen warnungen;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        speichern->setEnabled(!f.tippen && f.tippenGibtFrei);
        QObject verbindung;
        QString beimAendern;   // the cell's text when the window learnt of the change
        QObject::connect(t, &QTableWidget::cellChanged, &verbindung, [&](int z, int s) {
            beimAendern = t->item(z, s)->text();
            if (f.tippenGibtFrei) speichern->setEnabled(true);
        });
        benutzt = 0;
        t->setFocus();
        klicken(f.zeile, f.spalte);
        QWidget* taste = t;
        if (f.tippen) {
            QTest::keyClick(t, Qt::Key_5);
            taste = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QLineEdit*>(taste));
        }
        QTest::keyClick(taste, f.taste);
        QTest::qWait(20);
        const bool amZiel = f.fokus == t ? t->isAncestorOf(QApplication::focusWidget()) || t->hasFocus() : f.fokus->hasFocus();
        EXPECT_TRUE(amZiel) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        EXPECT_EQ(benutzt, f.fokus == t ? 0 : 1);
        if (f.tippen) {
            EXPECT_EQ(t->item(f.zeile, f.spalte)->text(), QStringLiteral("5"));
            EXPECT_EQ(beimAendern, QStringLiteral("5"));
        }
        t->item(f.zeile, f.spalte)->setText(QString::number(f.zeile * 10 + f.spalte));
    }
    // The cell was taken once, by the editor's own hand-over.
    EXPECT_EQ(warnungen.texte(), QStringList());
}

// A character typed on a cell that is not being edited starts its editor with that character in
// place of the cell's text, in a column held to a length as in one that is not.
TEST_F(Raster, ATypedCharacterReplacesTheCellsTextWithOrWithoutALength)
{
    ui::zellLaengeSetzen(t, 0, 5);
    for (const int s : {0, 1}) {
        SCOPED_TRACE(s);
        t->setFocus();
        klicken(1, s);
        QTest::keyClick(t, Qt::Key_7);
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(e && t->isAncestorOf(e));
        EXPECT_EQ(e->text(), QStringLiteral("7"));
        EXPECT_EQ(e->maxLength(), s == 0 ? 5 : QLineEdit().maxLength());
        QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_EQ(t->item(1, s)->text(), QString::number(10 + s));
    }
}

// Enter in the last column shown of the last row moves on as Tab does, once the cell is taken; a
// row the window adds as it takes the cell is where the Tab goes. Anywhere else Enter is left to
// the grid.
TEST_F(Raster, EnterInTheLastCellOfTheLastRowMovesOnAsTab)
{
    filter.f = [this](QKeyEvent* k) {
        const bool r = ui::enterAlsTab(t, k);
        benutzt += r;
        return r;
    };
    const struct {
        const char* was;
        int zeile, spalte;
        bool tippen, ausblenden, zeileDazu;
        int nachZeile, nachSpalte;
    } faelle[] = {
        {"typed, round to the first cell as Tab", 2, 1, true, false, false, 0, 0},
        {"no editor", 2, 1, false, false, false, 0, 0},
        {"the window adds a row as it takes the cell", 2, 1, true, false, true, 3, 0},
        {"the last column hidden", 2, 0, true, true, false, 0, 0},
        {"another column of the last row", 2, 0, true, false, false, 2, 0},
        {"the last column of another row", 1, 1, true, false, false, 1, 1},
    };
    EditorWarnungen warnungen;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        t->setRowCount(3);
        t->setColumnHidden(1, f.ausblenden);
        QObject verbindung;
        QString beimAendern;
        QObject::connect(t, &QTableWidget::cellChanged, &verbindung, [&](int z, int s) {
            beimAendern = t->item(z, s)->text();
            if (f.zeileDazu && z == t->rowCount() - 1) t->setRowCount(t->rowCount() + 1);
        });
        benutzt = 0;
        t->setFocus();
        klicken(f.zeile, f.spalte);
        QWidget* taste = t;
        if (f.tippen) {
            QTest::keyClick(t, Qt::Key_5);
            taste = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QLineEdit*>(taste));
        }
        QTest::keyClick(taste, Qt::Key_Return);
        QTest::qWait(20);
        EXPECT_EQ(t->currentRow(), f.nachZeile);
        EXPECT_EQ(t->currentColumn(), f.nachSpalte);
        EXPECT_EQ(benutzt, f.nachZeile == f.zeile && f.nachSpalte == f.spalte ? 0 : 1);
        EXPECT_TRUE(t->hasFocus() || t->isAncestorOf(QApplication::focusWidget()));
        if (f.tippen) {
            EXPECT_EQ(t->item(f.zeile, f.spalte)->text(), QStringLiteral("5"));
            EXPECT_EQ(beimAendern, QStringLiteral("5"));
        }
        if (QWidget* offen = QApplication::focusWidget(); offen && t->isAncestorOf(offen)) QTest::keyClick(offen, Qt::Key_Escape);
        t->item(f.zeile, f.spalte)->setText(QString::number(f.zeile * 10 + f.spalte));
    }
    t->setColumnHidden(1, false);
    EXPECT_EQ(warnungen.texte(), QStringList());
}

// In a window that makes every Enter a Tab, Enter in any cell ends where Tab ends from there, with
// what was typed taken first: from an open cell the grid goes on to the next one and opens it, also
// when its Tab leaves it while no cell is open; from a cell not being edited it does what its Tab
// does, leaving such a grid.
TEST_F(Raster, EnterEverywhereEndsWhereTabEnds)
{
    filter.f = [this](QKeyEvent* k) { return ui::enterAlsTab(t, k, ui::EnterTab::Ueberall); };
    const auto wo = [this] {
        QWidget* fokus = QApplication::focusWidget();
        const bool offen = fokus && t->viewport()->isAncestorOf(fokus);
        return QStringLiteral("%1/%2 %3").arg(t->currentRow()).arg(t->currentColumn()).arg(offen ? QStringLiteral("offen") : fokus == t ? QStringLiteral("im Gitter") : QStringLiteral("hinaus"));
    };
    EditorWarnungen warnungen;
    for (const bool tabImGitter : {true, false})
        for (const bool tippen : {true, false}) {
            SCOPED_TRACE(testing::Message() << (tabImGitter ? "Tab between cells" : "Tab leaves the grid") << (tippen ? ", typed" : ""));
            t->setTabKeyNavigation(tabImGitter);
            QString nachTab;
            for (const Qt::Key taste : {Qt::Key_Tab, Qt::Key_Enter}) {
                t->item(1, 0)->setText(QStringLiteral("10"));
                t->setFocus();
                klicken(1, 0);
                if (tippen) QTest::keyClick(t, Qt::Key_5);
                QTest::keyClick(QApplication::focusWidget(), taste, taste == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                if (taste == Qt::Key_Tab) nachTab = wo();
                else EXPECT_BALD_EQ(wo(), nachTab);
                EXPECT_EQ(t->item(1, 0)->text(), tippen ? QStringLiteral("5") : QStringLiteral("10"));
                if (QWidget* offen = QApplication::focusWidget(); offen && t->viewport()->isAncestorOf(offen)) QTest::keyClick(offen, Qt::Key_Escape);
            }
            EXPECT_NE(nachTab, QStringLiteral("1/0 im Gitter"));
        }
    t->setTabKeyNavigation(true);
    EXPECT_EQ(warnungen.texte(), QStringList());
}

TEST_F(Raster, ATextCellTakesNoMoreThanItsLengthTypedOrPasted)
{
    ui::zellLaengeSetzen(t, 0, 5);
    EXPECT_EQ(ui::zellLaenge(t, 0), 5);
    EXPECT_EQ(ui::zellLaenge(t, 1), 0);
    const struct {
        int spalte;
        bool einfuegen;
        QString gezeigt;
    } faelle[] = {
        {0, false, QStringLiteral("abcde")},
        {0, true, QStringLiteral("12345")},
        {1, false, QStringLiteral("abcdefgh")},   // no limit
        {1, true, QStringLiteral("123456789")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.spalte << (f.einfuegen ? " pasted" : " typed"));
        t->setFocus();
        klicken(0, f.spalte);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(0, f.spalte)).center());
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (f.einfuegen) {
            QApplication::clipboard()->setText(QStringLiteral("123456789"));
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(e, QStringLiteral("abcdefgh"));
        }
        EXPECT_EQ(e->text(), f.gezeigt);
        ui::zelleUebernehmen(t);
        EXPECT_EQ(t->item(0, f.spalte)->text(), f.gezeigt);
    }
    // Taken off again, the column takes any length.
    ui::zellLaengeSetzen(t, 0, 0);
    EXPECT_EQ(ui::zellLaenge(t, 0), 0);
}

} // namespace
