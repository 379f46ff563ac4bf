// The keypad's plus and minus in a date input, as a window's key filter hands them on: the date
// the input shows moves by a day, an empty input stays empty, other keys go on to the input.
#include "platform/ui/eingaben.h"
#include "platform/ui/tagtasten.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/qt_gtest_print.h"

namespace {

// The window's key filter: what the shared rule answered for the last key.
class Filter : public QObject {
public:
    ui::TDBDate* feld = nullptr;
    QDate fruehestens;
    bool genommen = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || (o != feld && o != feld->editFeld())) return false;
        genommen = ui::tagWeiter(feld, static_cast<QKeyEvent*>(e), fruehestens);
        return genommen;
    }
};

struct Fall {
    const char* name;
    const char* vorher;      // put in as a stored value ("" for none)
    const char* getippt;     // typed over it, not yet taken over ("" for nothing typed)
    Qt::Key taste;
    Qt::KeyboardModifiers mod;
    QDate fruehestens;
    bool genommen;
    const char* nachher;     // the text the input then shows
    bool geaendert;          // marked as changed by the user
};

} // namespace

TEST(Tagtasten, KeypadPlusAndMinusMoveTheShownDateByADay)
{
    const Qt::KeyboardModifiers block = Qt::KeypadModifier;
    const Fall faelle[] = {
        {"Plus über das Monatsende", "31.01.2026", "", Qt::Key_Plus, block, {}, true, "01.02.2026", true},
        {"Minus auf den Schalttag", "01.03.2024", "", Qt::Key_Minus, block, {}, true, "29.02.2024", true},
        {"Plus über das Jahresende", "31.12.2025", "", Qt::Key_Plus, block, {}, true, "01.01.2026", true},
        {"Getipptes Datum zählt", "10.05.2026", "311224", Qt::Key_Plus, block, {}, true, "01.01.2025", true},
        {"Leer bleibt leer (Plus)", "", "", Qt::Key_Plus, block, {}, true, "", false},
        {"Leer bleibt leer (Minus)", "", "", Qt::Key_Minus, block, {}, true, "", false},
        {"Kein Datum getippt", "", "abc", Qt::Key_Plus, block, {}, true, "abc", false},
        {"Nicht vor dem frühesten Tag", "10.05.2026", "", Qt::Key_Minus, block, QDate(2026, 5, 10), true, "10.05.2026", false},
        {"Vom frühesten Tag vorwärts", "10.05.2026", "", Qt::Key_Plus, block, QDate(2026, 5, 10), true, "11.05.2026", true},
        {"Plus der Zeichentasten tippt", "10.05.2026", "", Qt::Key_Plus, Qt::NoModifier, {}, false, "10.05.2026+", true},
        {"Andere Taste des Blocks", "10.05.2026", "", Qt::Key_5, block, {}, false, "10.05.20265", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* feld = new ui::TDBDate(&w);
        l->addWidget(feld);
        l->addWidget(new QLineEdit(&w));
        Filter filter;
        filter.feld = feld;
        filter.fruehestens = f.fruehestens;
        feld->installEventFilter(&filter);
        feld->editFeld()->installEventFilter(&filter);
        if (*f.vorher) feld->setValue(QDate::fromString(QString::fromLatin1(f.vorher), QStringLiteral("dd.MM.yyyy")));
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        feld->setFocus();
        QApplication::processEvents();
        feld->editFeld()->end(false);
        if (*f.getippt) {
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(feld, QString::fromLatin1(f.getippt));
        }
        feld->setDataChanged(false);
        QTest::keyClick(feld, f.taste, f.mod);
        EXPECT_EQ(filter.genommen, f.genommen);
        EXPECT_EQ(feld->Text(), QString::fromLatin1(f.nachher));
        EXPECT_EQ(feld->DataChanged(), f.geaendert);
    }
}
