// Controls in a larger font than they were made in, as a window puts the program font on them:
// a grid's rows and the fixed part beside them grow with it, a row of switches goes on in a
// further row where its room ends, and a page of inputs taller than its room scrolls.
#include "platform/ui/festespalten.h"
#include "platform/ui/flusslayout.h"
#include "platform/ui/seitenflaeche.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"
#include "support/warten.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The font's size put on the widget and every control in it, as SchriftAnwenden does.
void schriftSetzen(QWidget* w, double punkte)
{
    QList<QWidget*> alle = w->findChildren<QWidget*>();
    alle.prepend(w);
    for (QWidget* k : alle) {
        QFont f = k->font();
        f.setPointSizeF(punkte);
        k->setFont(f);
    }
}

} // namespace

// A grid with a fixed first column takes a font of 16 points after it was made: its rows hold the
// font's lines, and the fixed part's rows keep the table's heights, new rows too.
TEST(Schriftgroessen, DieZeilenEinesGridsUndSeinesFestenTeilsWachsenMitDerSchrift)
{
    XArrayDB a;
    a.ReDim(1, 6, 0, 2);
    for (int z = 1; z <= 6; ++z)
        for (int s = 0; s <= 2; ++s) a.setValue(z, s, QStringLiteral("Zeile %1").arg(z));
    TDBGrid g;
    g.setArray(&a);
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    auto* teil = new FesteSpalten(g.ansicht(), 1);
    schriftSetzen(&g, 16);
    QTableView* v = g.ansicht();
    QTableView* fest = teil->ansicht();
    ASSERT_NE(fest, nullptr);
    const int zeile = QFontMetrics(v->font()).height();
    for (int z = 0; z < 6; ++z) {
        EXPECT_GT(v->rowHeight(z), zeile) << z;
        EXPECT_EQ(fest->rowHeight(z), v->rowHeight(z)) << z;
    }
}

// Four switches in a row: in a wide room one row, the room left shared out where it is to be;
// in a narrow room further rows, each switch whole and inside the room; asked for one row, the
// row asks for the room of all four.
TEST(Schriftgroessen, EineReiheVonSchalternGehtInEinerWeiterenReiheWeiter)
{
    QWidget w;
    auto* l = new Flusslayout(&w);
    QList<QCheckBox*> schalter;
    for (const char* text : {"Werte anzeigen", "Label und Legende anzeigen", "mit Vorjahreswerten", "mit USt-Konten"}) {
        schalter << new QCheckBox(QString::fromUtf8(text), &w);
        l->addWidget(schalter.last());
    }
    schriftSetzen(&w, 16);
    int eineReihe = 0;
    for (QCheckBox* c : schalter) eineReihe += c->sizeHint().width();
    w.resize(eineReihe + 200, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (QCheckBox* c : schalter) EXPECT_EQ(c->y(), schalter.first()->y());
    EXPECT_LT(schalter.last()->geometry().right(), w.width() - 150);   // the room left at the end

    const int schmal = schalter[1]->sizeHint().width() + 20;
    w.resize(schmal, 200);
    ASSERT_BALD(schalter.last()->y() > schalter.first()->y());
    for (QCheckBox* c : schalter) {
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->text().toStdString();
        EXPECT_LE(c->geometry().right(), w.width()) << c->text().toStdString();
    }
    EXPECT_GT(l->heightForWidth(schmal), l->heightForWidth(eineReihe + 200));
    EXPECT_LT(l->minimumSize().width(), eineReihe);
    l->setEineReihe(true);
    EXPECT_GE(l->minimumSize().width(), eineReihe);
}

// A form of twenty inputs in a room for five: it scrolls up and down, never sideways, and the
// input given the focus comes into view.
TEST(Schriftgroessen, EineSeiteHoeherAlsIhrRaumRolltZurEingabeMitDemFokus)
{
    auto* seite = new QWidget;
    auto* form = new QFormLayout(seite);
    QList<QLineEdit*> felder;
    for (int i = 0; i < 20; ++i) {
        felder << new QLineEdit(seite);
        form->addRow(QStringLiteral("Feld %1").arg(i + 1), felder.last());
    }
    Seitenflaeche flaeche(seite);
    schriftSetzen(seite, 16);
    flaeche.resize(400, 5 * felder.first()->sizeHint().height());
    flaeche.show();
    flaeche.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&flaeche));
    ASSERT_BALD(flaeche.verticalScrollBar()->maximum() > 0);
    EXPECT_EQ(flaeche.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(seite->width(), flaeche.viewport()->width());
    felder.last()->setFocus();
    const auto imBlick = [&] { return flaeche.viewport()->rect().contains(QRect(felder.last()->mapTo(flaeche.viewport(), QPoint(0, 0)), felder.last()->size())); };
    EXPECT_BALD(imBlick());
}
