// Stored text that looks like markup is shown as text on every road a label or tip takes: made with
// the text, given it while shown, wrapping, the record bar, a cell of a grid and its tip, a field's
// tip. A picture named in it is never opened. A name handed to a place that always reads markup, or
// to a caption that reads "&" as its access key, shows as typed there and reads back as typed.

#include "platform/ui/klartext.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "support/markupfalle.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace ui;
using markupfalle::Falle;
using markupfalle::zeigtWoertlich;

namespace {

// One road: puts `text` where it shows in `fenster` (shown) and gives the widget that shows it.
struct Weg {
    const char* name;
    std::function<QWidget*(QWidget& fenster, const QString& text)> zeigen;
};

QWidget* dazu(QWidget& fenster, QWidget* w)
{
    fenster.layout()->addWidget(w);
    w->show();
    QApplication::processEvents();
    return w;
}

QWidget* tippVon(QWidget* ziel, const QPoint& wo)
{
    QToolTip::hideText();
    QHelpEvent e(QEvent::ToolTip, wo, ziel->mapToGlobal(wo));
    QApplication::sendEvent(ziel, &e);
    return markupfalle::tippLabel();
}

const std::vector<Weg>& wege()
{
    static const std::vector<Weg> w = {
        {"Label mit dem Text gemacht", [](QWidget& f, const QString& t) { return dazu(f, new QLabel(t, &f)); }},
        {"Text ins gezeigte Label",
         [](QWidget& f, const QString& t) {
             auto* l = static_cast<QLabel*>(dazu(f, new QLabel(QStringLiteral("vorher"), &f)));
             l->setText(t);
             return l;
         }},
        {"umbrechendes Label",
         [](QWidget& f, const QString& t) {
             auto* l = new QLabel(t, &f);
             l->setWordWrap(true);
             return dazu(f, l);
         }},
        {"Datensatzleiste",
         [](QWidget& f, const QString& t) {
             auto* s = new SSDBData(&f);
             s->setCaption(t);
             return dazu(f, s);
         }},
        {"Tipp eines Felds",
         [](QWidget& f, const QString& t) {
             QWidget* e = dazu(f, new QLineEdit(&f));
             e->setToolTip(t);
             return tippVon(e, e->rect().center());
         }},
        {"Zelle eines Grids",
         [](QWidget& f, const QString& t) {
             auto* g = new TDBGrid(&f);
             auto* a = new XArrayDB(g);
             a->ReDim(1, 1, 0, 0);
             a->setValue(1, 0, t);
             g->setArray(a);
             g->Columns()[0].setWidth(pixelZuTwipsX(QFontMetrics(g->font()).horizontalAdvance(t) + 40));
             g->setMinimumHeight(120);
             dazu(f, g);
             return static_cast<QWidget*>(g->ansicht()->viewport());
         }},
        {"Tipp einer geschnittenen Zelle",
         [](QWidget& f, const QString& t) {
             auto* g = new TDBGrid(&f);
             auto* a = new XArrayDB(g);
             a->ReDim(1, 1, 0, 0);
             a->setValue(1, 0, t);
             g->setArray(a);
             g->Columns()[0].setWidth(pixelZuTwipsX(40));
             g->setMinimumHeight(120);
             dazu(f, g);
             QTableView* v = g->ansicht();
             return tippVon(v->viewport(), v->visualRect(v->model()->index(0, 0)).center());
         }},
    };
    return w;
}

} // namespace

TEST(Klartext, MarkupAusGespeichertemTextZeigtSichAlsTextUndOeffnetNichts)
{
    Falle falle;
    ASSERT_TRUE(falle.bereit());
    const QStringList texte = {QStringLiteral("<b>FETT</b>"), Falle::bild(falle.pfeife(), QStringLiteral("Hausverwaltung S")),
                               QStringLiteral("A &lt; B")};
    for (const Weg& weg : wege()) {
        for (const QString& text : texte) {
            SCOPED_TRACE(std::string(weg.name) + ": " + text.toStdString());
            QWidget fenster;
            new QVBoxLayout(&fenster);
            fenster.resize(700, 400);
            fenster.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
            QWidget* zeigt = weg.zeigen(fenster, text);
            ASSERT_NE(zeigt, nullptr) << "nichts gezeigt";
            EXPECT_TRUE(zeigtWoertlich(zeigt, text)) << markupfalle::gemalt(zeigt).join(u'|').toStdString();
            QToolTip::hideText();
            ASSERT_EQ(falle.geoeffnet(), 0) << "das Bild im Text wurde geöffnet";
        }
    }
    // Only now the link to the endless device: read, it would fill the memory.
    const QString endlos = Falle::bild(falle.endlos(), QStringLiteral("Hausverwaltung S"));
    for (const Weg& weg : wege()) {
        SCOPED_TRACE(weg.name);
        QWidget fenster;
        new QVBoxLayout(&fenster);
        fenster.resize(700, 400);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        QWidget* zeigt = weg.zeigen(fenster, endlos);
        ASSERT_NE(zeigt, nullptr);
        EXPECT_TRUE(zeigtWoertlich(zeigt, endlos));
        QToolTip::hideText();
    }
}

TEST(Klartext, NamenFuerMarkupUndFuerBeschriftungenZeigenSichWieGetippt)
{
    for (const QString& name : {QStringLiteral("<b>FETT</b>"), QStringLiteral("A &lt; B"), QStringLiteral("&amp;lt;"), QStringLiteral("Haus & Grund"),
                                QStringLiteral("\"x\" & 'y' > z"), QStringLiteral("&&"), QStringLiteral("Hausverwaltung S")}) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument markup;
        markup.setHtml(alsHtml(name));
        EXPECT_EQ(markup.toPlainText(), name);
        EXPECT_EQ(ausHtml(alsHtml(name)), name);
        QPushButton knopf(alsBeschriftung(name));
        knopf.resize(400, 40);
        EXPECT_TRUE(QKeySequence::mnemonic(knopf.text()).isEmpty());
        EXPECT_TRUE(zeigtWoertlich(&knopf, name)) << markupfalle::gemalt(&knopf).join(u'|').toStdString();
    }
    // A name without either stays the text it is.
    EXPECT_EQ(alsHtml(QStringLiteral("Konto 4010 Miete")), QStringLiteral("Konto 4010 Miete"));
    EXPECT_EQ(alsBeschriftung(QStringLiteral("Konto 4010 Miete")), QStringLiteral("Konto 4010 Miete"));
}
