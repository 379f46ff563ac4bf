// The room of the lists, over every window of the sweep: a list whose columns have no widths of
// their own cuts no text while it leaves room free, beside its columns or in a column wider than
// its heading and cells need, also when its layout is read back after the program was ended, and
// in the master data window's search lists, the booking journal and its F5 lists at the sizes of a
// user's screen; the standing-booking preview shares the grid's real width as its columns are
// given; the open-item dialog's lists show their columns under headings; the value list of F6
// shows its values whole. Every number input of the windows it opens shows a figure of seven digits
// below zero, and the longest of its format, whole or as the cut mark, never in part; every chart
// it opens, its values switched on, draws each value's label whole in the amount format. The
// booking window's balances show a booking of seven digits on the bank whole at each size, and at
// 1024 x 703 balances of seven digits beside six, taking room from the inputs they leave whole. At
// 1024 x 703 every button of the building window and of a new booking lies where a click reaches it.
//
// Pictures on request:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/breiten build/tests/app/test_app --gtest_filter='Breitenschau.*'
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QSignalBlocker>
#include <QToolTip>
#include <QRegularExpression>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsScene>
#include <QToolBar>
#include <cmath>
#include <iostream>
#include <gtest/gtest.h>

#include "buchung/window/opangaben.h"
#include "gebaeude/window/detailtabelle.h"
#include "kontoblatt/window/kontoblattfenster.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/recordsetquelle.h"
#include "platform/ui/tdbgrid_intern.h"
#include "core/mandant.h"
#include "fensterliste.h"
#include "gridkit/f6kopie.h"
#include "gridkit/formhilfen.h"
#include "gridkit/suchlistef5.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbcombo.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/database.h"
#include "platform/ui/tdbgrid.h"
#include "support/fensterpruefung.h"
#include "support/grafikgroessen.h"
#include "support/wertmarken.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

QString fotoOrdner() { return qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); }

void foto(QWidget* w, const QString& name)
{
    if (!fotoOrdner().isEmpty()) w->grab().save(fotoOrdner() + u'/' + name + QStringLiteral(".png"));
}

// Grids whose columns have the widths their window gives them (shares of the grid, stored
// widths of a fixed layout): there a long text may be cut by design. Named as window/grid.
// (The building window's lists are looked at in its own work.)
const QStringList kEigeneBreiten = {
    QStringLiteral("BuchenDauerbuchungen/"),     QStringLiteral("AuswertenSuSa/"),
    QStringLiteral("AuswertenJournal/"),
    QStringLiteral("BuchenHochzählautomatik/"),  QStringLiteral("OPRechnungsbuch/"),
    QStringLiteral("OPKontoblatt/TDBGrid2"),     QStringLiteral("AuswertenKontoblatt/TDBGrid2"),
    QStringLiteral("AuswertenAbrechnung/TDBGrid1_0"), QStringLiteral("AuswertenWirtschaftsplan/TDBGrid1_0"),
    QStringLiteral("AuswertenRücklagen/TDBGrid1_0"),  QStringLiteral("StammdatenGebäude/TDBGrid3_0"),
    QStringLiteral("StammdatenGebäude/TDBGrid3_1"),
};

// The name of the grid a view belongs to, or the view's own.
QString listenName(QTableView* v)
{
    for (QWidget* p = v; p; p = p->parentWidget())
        if (auto* g = qobject_cast<ui::TDBGrid*>(p)) return g->objectName();
    return v->objectName().isEmpty() ? QStringLiteral("QTableView") : v->objectName();
}

// What a cell's text needs of its column: the text and the margins the cell draws beside it.
int textBreite(QTableView* v, const QModelIndex& i)
{
    const QString t = i.data(Qt::DisplayRole).toString().trimmed();
    if (t.isEmpty()) return 0;
    QFont f = v->font();
    if (const QVariant fv = i.data(Qt::FontRole); fv.isValid()) f = fv.value<QFont>();
    return QFontMetrics(f).horizontalAdvance(t) + 2 * v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 2;
}

// What a column needs to show its heading beside a sort mark (the picture a sorted heading of the
// list shows, else the arrow).
int kopfBedarf(QTableView* v, int s)
{
    const QHeaderView* k = v->horizontalHeader();
    QAbstractItemModel* m = v->model();
    const int rand = 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, k);
    int marke = v->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, k);
    for (int i = 0; i < m->columnCount(); ++i)
        if (const QPixmap bild = m->headerData(i, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>(); !bild.isNull()) marke = bild.width();
    int kopf = 0;
    for (const QString& zeile : m->headerData(s, Qt::Horizontal).toString().split(u'\n'))
        kopf = std::max(kopf, k->fontMetrics().horizontalAdvance(zeile.trimmed()));
    return kopf + 2 * rand + 2 + marke;
}

// What a column needs to show its heading beside a sort mark and the cells of its rows (of the
// first two thousand, also those not read yet) whole.
int spaltenBedarf(QTableView* v, int s)
{
    QAbstractItemModel* m = v->model();
    while (m->rowCount() < 2000 && m->canFetchMore({})) m->fetchMore({});
    int noetig = kopfBedarf(v, s);
    for (int z = 0; z < std::min(m->rowCount(), 2000); ++z) noetig = std::max(noetig, textBreite(v, m->index(z, s)));
    return noetig;
}

// Texts of the shown rows of a visible list cut by their column while the list leaves room free:
// beside its last column, or in a column wider than its heading and cells need (a last column
// stretched to the edge among them).
// An amount, a date or a number of a document: digits in one word, or a figure with its side.
bool istZahl(const QString& t)
{
    static const QRegularExpression betrag(QStringLiteral("^[-+0-9.,]+( [SH])?$"));
    return betrag.match(t).hasMatch() || (!t.contains(u' ') && std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }));
}

// seitwaerts: a list that shows its long texts whole and scrolls sideways by design.
QStringList abgeschnitteneTexte(QTableView* v, const QString& wo, bool seitwaerts = false)
{
    QStringList r;
    if (!v->isVisible() || !v->model() || v->model()->rowCount() == 0) return r;
    const QAbstractItemModel* m = v->model();
    const QHeaderView* k = v->horizontalHeader();
    const int erste = std::max(0, v->rowAt(0));
    int letzte = v->rowAt(v->viewport()->height() - 1);
    if (letzte < 0) letzte = m->rowCount() - 1;
    int summe = 0, uebrig = 0;
    QMap<int, int> noetig;
    QMap<int, QString> laengster;
    for (int vis = 0; vis < k->count(); ++vis) {
        const int s = k->logicalIndex(vis);
        if (v->isColumnHidden(s) || v->columnWidth(s) <= 0) continue;
        summe += v->columnWidth(s);
        // A few pixels of a column's rest are the rounding of twips and margins.
        uebrig += std::max(0, v->columnWidth(s) - spaltenBedarf(v, s) - 3);
        for (int z = erste; z <= letzte; ++z) {
            const int b = textBreite(v, m->index(z, s));
            if (b > noetig.value(s)) {
                noetig[s] = b;
                laengster[s] = m->index(z, s).data(Qt::DisplayRole).toString().trimmed();
            }
        }
    }
    const int frei = std::max(0, v->viewport()->width() - summe) + uebrig;
    // Where the room is short: the headings that would all fit lie in view, and a figure, date or
    // number (one word) is not cut while a column of names has room beyond its heading.
    int koepfe = 0, namenRaum = 0;
    for (int vis = 0; vis < k->count(); ++vis) {
        const int s = k->logicalIndex(vis);
        if (v->isColumnHidden(s) || v->columnWidth(s) <= 0) continue;
        koepfe += kopfBedarf(v, s);
        if (!laengster.value(s).isEmpty() && !istZahl(laengster.value(s))) namenRaum += std::max(0, v->columnWidth(s) - kopfBedarf(v, s));
    }
    if (koepfe <= v->viewport()->width() && !seitwaerts)
        for (int vis = 0; vis < k->count(); ++vis) {
            const int s = k->logicalIndex(vis);
            if (!v->isColumnHidden(s) && v->columnWidth(s) > 0 && k->sectionPosition(s) + v->columnWidth(s) > v->viewport()->width() + 1)
                r << QStringLiteral("%1/%2: Spalte \"%3\" liegt außer Sicht, obwohl alle Köpfe Platz hätten")
                         .arg(wo, listenName(v), m->headerData(s, Qt::Horizontal).toString().replace(u'\n', u' '));
        }
    for (auto it = noetig.cbegin(); it != noetig.cend(); ++it) {
        const int fehlt = it.value() - v->columnWidth(it.key());
        if (fehlt > 3 && istZahl(laengster[it.key()]) && namenRaum >= fehlt)
            r << QStringLiteral("%1/%2: Spalte \"%3\": \"%4\" braucht %5 von %6 Pixeln, während Namen %7 Pixel über ihren Kopf haben")
                     .arg(wo, listenName(v), m->headerData(it.key(), Qt::Horizontal).toString().replace(u'\n', u' '), laengster[it.key()])
                     .arg(it.value()).arg(v->columnWidth(it.key())).arg(namenRaum);
    }
    // Rounding of twips leaves a few pixels.
    if (frei < 4) return r;
    for (auto it = noetig.cbegin(); it != noetig.cend(); ++it)
        if (it.value() > v->columnWidth(it.key()))
            r << QStringLiteral("%1/%2: Spalte \"%3\": \"%4\" braucht %5 von %6 Pixeln, %7 Pixel der Liste frei")
                     .arg(wo, listenName(v), m->headerData(it.key(), Qt::Horizontal).toString().replace(u'\n', u' '), laengster[it.key()])
                     .arg(it.value()).arg(v->columnWidth(it.key())).arg(frei);
    return r;
}

// name: the window as the sweep lists it, for the lists that have widths of their own.
QStringList abgeschnitteneTexte(QWidget* fenster, const QString& wo, const QString& name)
{
    QStringList r;
    for (QTableView* v : fenster->findChildren<QTableView*>())
        if (!kEigeneBreiten.contains(name + u'/' + listenName(v))) r << abgeschnitteneTexte(v, wo, name == u"OPAdressenliste");
    return r;
}

// A drop-down whose rows have columns under headings: opened, it shows those headings and every
// column whole.
QStringList spaltenlisteFehlt(QComboBox* c, const QStringList& koepfe)
{
    QStringList r;
    const QString wo = c->objectName();
    auto* v = qobject_cast<QTableView*>(c->view());
    if (!v) return {wo + QStringLiteral(": eine Spalte ohne Kopf")};
    QStringList gezeigt;
    for (int s = 0; s < c->model()->columnCount(); ++s)
        if (!v->isColumnHidden(s)) gezeigt << c->model()->headerData(s, Qt::Horizontal).toString();
    if (gezeigt != koepfe) r << wo + QStringLiteral(": Spalten ") + gezeigt.join(u',');
    c->showPopup();
    QTest::qWait(30);
    if (!v->isVisible() || !v->horizontalHeader()->isVisible()) r << wo + QStringLiteral(": aufgeklappt ohne Köpfe");
    int summe = 0;
    for (int s = 0; s < c->model()->columnCount(); ++s)
        if (!v->isColumnHidden(s)) {
            summe += v->columnWidth(s);
            int noetig = 0;
            for (int z = 0; z < c->count(); ++z) noetig = std::max(noetig, textBreite(v, c->model()->index(z, s)));
            if (noetig > v->columnWidth(s))
                r << QStringLiteral("%1: Spalte \"%2\" braucht %3 von %4 Pixeln").arg(wo, c->model()->headerData(s, Qt::Horizontal).toString()).arg(noetig).arg(v->columnWidth(s));
        }
    if (summe > v->viewport()->width() + 1) r << QStringLiteral("%1: Spalten %2 Pixel breit, die Liste %3").arg(wo).arg(summe).arg(v->viewport()->width());
    c->hidePopup();
    return r;
}

// ---------------------------------------------------------------- number inputs

// The longest figure an input's display format shows: each of its places filled, below zero where
// its range lets it, within its bounds.
QVariant laengsteZahl(const ui::TDBNumber* n)
{
    const QString f = n->DisplayFormat().section(u';', 0, 0);
    int stellen = 0, nachkomma = 0;
    bool komma = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'\\') ++i;
        else if (c == u'"') i = f.indexOf(u'"', i + 1) < 0 ? f.size() : f.indexOf(u'"', i + 1);
        else if (c == u'.') komma = true;
        else if (c == u'#' || c == u'0') ++(komma ? nachkomma : stellen);
    }
    if (stellen == 0) return {};
    QString text = QString(std::min(stellen, 14), u'9');
    if (nachkomma > 0) text += u'.' + QString(std::min(nachkomma, 4), u'9');
    const bool negativ = !(n->MinValue().isValid() && n->MinValue().toDouble() >= 0);
    double wert = (negativ ? -1 : 1) * text.toDouble();
    if (n->MaxValue().isValid()) wert = std::min(wert, n->MaxValue().toDouble());
    if (n->MinValue().isValid()) wert = std::max(wert, n->MinValue().toDouble());
    return wert;
}

QString ziffernVon(const QString& t)
{
    QString z;
    for (const QChar c : t)
        if (c >= u'0' && c <= u'9') z += c;
    return z;
}

// Figures put into each visible number input of a window as a record puts them there, each in
// turn: "-9.876.543,21" and the longest figure of the input's format. The input shows the figure
// whole in its room, or the cut mark; never a shorter number and never the number without its
// minus (where its format has no section of its own for values below zero). What the input held
// is put back.
QStringList gekuerzteEingaben(QWidget* fenster, const QString& wo)
{
    QStringList r;
    for (ui::TDBNumber* n : fenster->findChildren<ui::TDBNumber*>()) {
        if (!n->isVisible() || n->hasFocus()) continue;
        const QVariant vorher = n->Value();
        const bool geaendert = n->DataChanged();
        QLineEdit* zeile = n->editFeld();
        QList<QVariant> werte = {-9876543.21};
        if (const QVariant l = laengsteZahl(n); l.isValid()) werte << l;
        for (const QVariant& wert : werte) {
            n->gebundenenWertSetzen(wert);
            const QString t = zeile->text();
            if (t.isEmpty() || t.count(u'#') == t.size()) continue;
            const QString ganzzahlig = ziffernVon(QString::number(std::trunc(std::abs(wert.toDouble())), 'f', 0));
            QString fehlt;
            if (!ziffernVon(t).startsWith(ganzzahlig)) fehlt = QStringLiteral("eine andere Zahl");
            else if (wert.toDouble() < 0 && !n->DisplayFormat().contains(u';') && !t.contains(u'-')) fehlt = QStringLiteral("ohne Minus");
            else if (zeile->fontMetrics().horizontalAdvance(t) + 1 > zeile->width() - 4) fehlt = QStringLiteral("nur zum Teil");
            if (!fehlt.isEmpty())
                r << QStringLiteral("%1/%2: zeigt \"%3\" für %4 (%5, %6 von %7 Pixeln)")
                         .arg(wo, n->objectName(), t, QString::number(wert.toDouble(), 'f', 4), fehlt)
                         .arg(zeile->fontMetrics().horizontalAdvance(t))
                         .arg(zeile->width() - 4);
        }
        n->gebundenenWertSetzen(vorher);
        n->setDataChanged(geaendert);
    }
    return r;
}

// The charts of a window with their values switched on as the user switches them ("Werte",
// "Werte anzeigen"): each label whole, in the amount format, and every bar's or point's value that
// has room at its own bar or point shows its label. (In a crowded chart, such as the building's eight
// bars a flat, a value without a place by its own bar's end goes without its label.) With
// `alleStile` in every style of the window's style list, chosen with the keys.
QStringList chartWerte(QWidget* fenster, const QString& wo, bool alleStile = false)
{
    const QList<chart::VtChart*> charts = fenster->findChildren<chart::VtChart*>();
    if (charts.isEmpty()) return {};
    if (auto* werte = fenster->findChild<QCheckBox*>(QStringLiteral("SchalterWertanzeige")); werte && werte->isVisible() && !werte->isChecked()) {
        QTest::mouseClick(werte, Qt::LeftButton, {}, QPoint(6, werte->height() / 2));
        QTest::qWait(40);
    }
    QStringList r;
    QComboBox* stile = alleStile ? fenster->findChild<QComboBox*>(QStringLiteral("Combo1_1")) : nullptr;
    if (alleStile && (!stile || !stile->isVisible())) return {wo + QStringLiteral(": keine Liste der Stile")};
    int gesehen = 0;
    for (int stil = 0; stil < (stile ? stile->count() : 1); ++stil) {
        QString hier = wo;
        if (stile) {
            stile->setFocus();
            QTest::keyClick(stile, stil == 0 ? Qt::Key_Home : Qt::Key_Down);
            QApplication::processEvents();
            if (stile->currentIndex() != stil) {
                r << QStringLiteral("%1: Stil %2 nicht gewählt").arg(wo).arg(stil);
                break;
            }
            hier += u' ' + stile->currentText();
        }
        for (chart::VtChart* c : charts)
            if (c->isVisible() && c->modell().Wertanzeige) {
                r << wertmarken::fehler(c, hier, false) << wertmarken::ohneMarkeTrotzPlatz(c, hier);
                ++gesehen;
            }
    }
    if (gesehen == 0) r << wo + QStringLiteral(": die Werte der Grafik lassen sich nicht einschalten");
    return r;
}

// Every window the sweep opens, looked at for cut texts; fenster limits it to those named.
void rundgang(MDIForm1& f, const QString& lauf, QStringList& fehler, const QStringList& nur = {}, bool alleStile = false)
{
    QMdiArea* mdi = f.mdiArea();
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        if (!nur.isEmpty() && !nur.contains(e.name)) continue;
        SCOPED_TRACE(e.name.toStdString());
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, e, [&](QWidget* m) {
            fehler << abgeschnitteneTexte(m, lauf + e.name, e.name);
            fehler << gekuerzteEingaben(m, lauf + e.name);
            foto(m, lauf + e.name);
        });
        if (QPointer<QMdiSubWindow> sw = g.fenster; sw && sw->widget()) {
            fehler << abgeschnitteneTexte(sw->widget(), lauf + e.name, e.name);
            fehler << gekuerzteEingaben(sw->widget(), lauf + e.name);
            fehler << chartWerte(sw->widget(), lauf + e.name, alleStile);
            foto(sw->widget(), lauf + e.name);
        }
        for (QMdiSubWindow* sw : mdi->subWindowList()) sw->close();
        QTest::qWait(20);
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
}

// ---------------------------------------------------------------- figures whole

// A text drawn by a view or footer: what the style is handed, and the room it has.
class Mitschnitt : public QProxyStyle {
public:
    struct Text {
        QString text;
        int raum;
    };
    mutable std::vector<Text> texte;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(o); e == CE_ItemViewItem && v && (v->features & QStyleOptionViewItem::HasDisplay))
            texte.push_back({v->text, v->rect.width() - 2 * (pixelMetric(PM_FocusFrameHMargin, o, w) + 1)});
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawItemText(QPainter* p, const QRect& r, int flags, const QPalette& pal, bool an, const QString& text,
                      QPalette::ColorRole rolle) const override
    {
        texte.push_back({text, r.width()});
        QProxyStyle::drawItemText(p, r, flags, pal, an, text, rolle);
    }
};

// What the style draws for a text wider than its room: a figure must not show part of its digits,
// which would read as another number.
QString gezeigt(const Mitschnitt& m, const QFontMetrics& fm)
{
    for (const Mitschnitt::Text& t : m.texte)
        if (!t.text.isEmpty()) return fm.horizontalAdvance(t.text) > t.raum ? fm.elidedText(t.text, Qt::ElideRight, t.raum) : t.text;
    return {};
}
bool ziffernDarin(const QString& t) { return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }); }

// A cell as its view draws it: what its delegate hands the style, cut as the style cuts it.
QString zellbild(QTableView* v, const QModelIndex& i)
{
    Mitschnitt mitschnitt;
    v->setStyle(&mitschnitt);
    QStyleOptionViewItem o;
    o.initFrom(v->viewport());
    o.rect = v->visualRect(i);
    o.widget = v;
    o.font = v->font();
    QImage bild(o.rect.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    QPainter p(&bild);
    v->itemDelegateForIndex(i)->paint(&p, o, i);
    p.end();
    v->setStyle(nullptr);
    return gezeigt(mitschnitt, v->fontMetrics());
}

// The rows a grid's window has read: a recordset read to its end, or all its source has.
qint64 gelesen(ui::TDBGrid* g)
{
    if (auto* q = dynamic_cast<ui::RecordsetQuelle*>(g->datenquelle().get())) return std::max<qint64>(q->zeilenAnzahl(), q->recordset().RecordCount());
    return g->datenquelle() ? g->datenquelle()->zeilenAnzahl() : 0;
}

// Figures cut in the grids of a window: in any cell of any row it has read (not only those fetched
// or in view) and in any footer. With `marke` a cut figure may be drawn, but never with part of its
// digits (a stored layout of narrow columns): it is drawn as the user sees it and looked at.
QStringList abgeschnitteneZahlen(QWidget* fenster, const QString& wo, bool marke)
{
    QStringList r;
    Mitschnitt mitschnitt;
    auto melden = [&](const QString& liste, const QString& spalte, const QString& text, int noetig, int breite, const QString& bild) {
        if (marke && !ziffernDarin(bild)) return;
        r << QStringLiteral("%1/%2: Spalte \"%3\": \"%4\" braucht %5 von %6 Pixeln%7")
                 .arg(wo, liste, QString(spalte).replace(u'\n', u' '), text)
                 .arg(noetig)
                 .arg(breite)
                 .arg(marke ? QStringLiteral(", gezeigt als \"%1\"").arg(bild) : QString());
    };
    // A cell as the view draws it.
    auto zelleGezeigt = [&](QTableView* v, const QModelIndex& i) { return marke ? zellbild(v, i) : QString(); };
    for (ui::TDBGrid* g : fenster->findChildren<ui::TDBGrid*>()) {
        if (!g->isVisible() || !g->datenquelle()) continue;
        QTableView* v = g->ansicht();
        QAbstractItemModel* m = v->model();
        const qint64 zeilen = gelesen(g);
        // Drawn rows need the model's rows; fetching them does not change the columns.
        if (marke)
            while (m->rowCount() < zeilen && m->canFetchMore({})) m->fetchMore({});
        const int rand = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        // A list whose headings alone are wider than its room scrolls sideways by design: there a
        // column at the right edge shows in part.
        int koepfe = 0;
        for (int i = 0; i < g->spaltenAnzahl(); ++i)
            if (g->spalte(i)->Visible() && !v->isColumnHidden(i)) koepfe += kopfBedarf(v, i);
        const bool seitwaerts = koepfe > v->viewport()->width();
        for (int i = 0; i < g->spaltenAnzahl(); ++i) {
            ui::Column* c = g->spalte(i);
            if (!c->Visible() || v->isColumnHidden(i) || c->ValueItems.Presentation == ui::dbgCheckBox) continue;
            const int breite = v->columnWidth(i) - (v->showGrid() ? 1 : 0);
            // What of the column lies in view: a text at its right end runs past the list's right
            // edge with the column, a text at its left end only where it is longer than what shows.
            const int inSicht = seitwaerts ? breite + rand : v->viewport()->width() - v->columnViewportPosition(i);
            if (inSicht <= 0) continue;
            QFont f = v->font();
            f.setBold(c->Style.Font.Bold);
            f.setItalic(c->Style.Font.Italic);
            // To the fraction of a pixel, as the style lays a text out before it cuts it.
            const QFontMetricsF fm(f);
            const auto breit = [&](const QString& t) { return int(std::ceil(fm.horizontalAdvance(t))); };
            for (qint64 z = 0; z < zeilen; ++z) {
                const QVariant wert = g->modell()->rohwert(z, i);
                const QString t = c->anzeigeText(wert).trimmed();
                if (t.isEmpty() || !istZahl(t)) continue;
                const bool rechts = c->Alignment == 1 || (c->Alignment == 3 && wert.typeId() != QMetaType::QString);
                const int noetig = breit(t) + rand;
                const int platz = rechts ? (breite - rand / 2 > inSicht ? 0 : breite) : std::min(breite, inSicht);
                if (noetig <= platz) continue;
                melden(g->objectName(), c->Caption(), t, noetig, platz, z < m->rowCount() ? zelleGezeigt(v, m->index(int(z), i)) : t);
            }
            // The footer draws its text at the right, three pixels inside each edge.
            const QString fuss = c->FooterText().trimmed();
            const int fussPlatz = v->columnWidth(i) - 3 > inSicht ? 0 : v->columnWidth(i);
            if (g->ColumnFooters() && !fuss.isEmpty() && istZahl(fuss) && breit(fuss) + 6 > fussPlatz) {
                QString bild = fuss;
                if (marke)
                    for (QWidget* leiste : g->findChildren<QWidget*>())
                        if (QByteArray(leiste->metaObject()->className()) == "ui::FussLeiste") {
                            mitschnitt.texte.clear();
                            leiste->setStyle(&mitschnitt);
                            (void)leiste->grab();
                            leiste->setStyle(nullptr);
                            for (const Mitschnitt::Text& t : mitschnitt.texte)
                                if (t.raum == v->columnWidth(i) - 6 && !t.text.isEmpty()) bild = t.text;
                        }
                melden(g->objectName() + QStringLiteral(" Fuß"), c->Caption(), fuss, breit(fuss) + 6, fussPlatz, bild);
            }
        }
    }
    // The other tables: their cells, and the footers of the building window's lists.
    for (QTableView* v : fenster->findChildren<QTableView*>()) {
        if (!v->isVisible() || qobject_cast<ui::TDBGrid*>(v->parentWidget())) continue;
        const QAbstractItemModel* m = v->model();
        if (!m) continue;
        for (int z = 0; z < m->rowCount(); ++z)
            for (int s = 0; s < m->columnCount(); ++s) {
                const QModelIndex i = m->index(z, s);
                if (v->isColumnHidden(s) || v->columnSpan(z, s) < 1) continue;
                const QString t = i.data().toString().trimmed();
                const int noetig = textBreite(v, i);
                // (Such a table that scrolls sideways shows a column at its edge in part, by design.)
                const int breite = v->visualRect(i).width();
                if (t.isEmpty() || !istZahl(t) || noetig <= breite) continue;
                // A table whose cells keep narrower margins than a list's draws it whole all the same.
                const QString bild = zellbild(v, i);
                if (bild == t) continue;
                melden(listenName(v), m->headerData(s, Qt::Horizontal).toString(), t, noetig, breite, marke ? bild : QString());
            }
        // (The footer is no Q_OBJECT: found by its name.)
        if (auto* leiste = dynamic_cast<gebaeude::Fussleiste*>(v->findChild<QWidget*>(QStringLiteral("Fusszeile"), Qt::FindDirectChildrenOnly));
            leiste && leiste->isVisible())
            for (int s = 0; s < leiste->texte.size(); ++s) {
                const QString t = leiste->texte.at(s).trimmed();
                const int raum = leiste->spaltenRechteck(s).width() - 7;
                if (!t.isEmpty() && istZahl(t) && leiste->fontMetrics().horizontalAdvance(t) > raum)
                    melden(listenName(v) + QStringLiteral(" Fuß"), m->headerData(s, Qt::Horizontal).toString(), t,
                           leiste->fontMetrics().horizontalAdvance(t) + 7, raum + 7, leiste->gezeigt(s));
            }
    }
    return r;
}

// Every page of a window's tab widgets, each in turn, and what ansehen finds on it.
void jedeSeite(QWidget* fenster, const std::function<void(const QString&)>& ansehen)
{
    ansehen(QString());
    for (QTabWidget* reiter : fenster->findChildren<QTabWidget*>()) {
        if (!reiter->isVisible()) continue;
        const int vorher = reiter->currentIndex();
        for (int k = 0; k < reiter->count(); ++k) {
            if (k == vorher || !reiter->isTabEnabled(k)) continue;
            reiter->setCurrentIndex(k);
            QTest::qWait(40);
            ansehen(QLatin1Char('[') + reiter->tabText(k).remove(u'&') + QLatin1Char(']'));
        }
        reiter->setCurrentIndex(vorher);
        QTest::qWait(20);
    }
}

// The row of a grid whose cell under `kopf` shows `text`, clicked as the user does.
bool zeileWaehlen(ui::TDBGrid* g, const QString& kopf, const QString& text)
{
    QTableView* v = g->ansicht();
    QAbstractItemModel* m = v->model();
    while (m->canFetchMore({})) m->fetchMore({});
    for (int s = 0; s < m->columnCount(); ++s) {
        if (m->headerData(s, Qt::Horizontal).toString() != kopf || v->isColumnHidden(s)) continue;
        for (int z = m->rowCount() - 1; z >= 0; --z)
            if (m->index(z, s).data().toString() == text) {
                v->scrollTo(m->index(z, s));
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(m->index(z, s)).center());
                QTest::qWait(60);
                return true;
            }
    }
    return false;
}

// The windows whose figures must show whole: every list of the list window, the account sheets,
// the booking window, the settlement windows, the building window and its increase assistant.
const QStringList kZahlenfenster = {
    QStringLiteral("AuswertenWohnungsliste"), QStringLiteral("AuswertenKontenplan"), QStringLiteral("AuswertenVorlagenliste"),
    QStringLiteral("AuswertenJournal"),       QStringLiteral("AuswertenBWA"),        QStringLiteral("AuswertenSuSa"),
    QStringLiteral("BuchenHochzählautomatik"), QStringLiteral("BuchenDauerbuchungen"), QStringLiteral("OPAdressenliste"),
    QStringLiteral("OPSaldenlisten"),         QStringLiteral("OPListe"),             QStringLiteral("OPRechnungsbuch"),
    QStringLiteral("OPMahnwesen"),            QStringLiteral("OPZahlungsverkehr"),   QStringLiteral("AuswertenKontoblatt"),
    QStringLiteral("OPKontoblatt"),           QStringLiteral("BuchenBearbeiten"),    QStringLiteral("AuswertenAbrechnung"),
    QStringLiteral("AuswertenWirtschaftsplan"), QStringLiteral("AuswertenRücklagen"), QStringLiteral("StammdatenGebäude"),
    QStringLiteral("StammdatenGebäude.Erhöhen"),
};

// Each window of kZahlenfenster opened and looked at, as a user meets its figures: each list of the
// list window's choice of lists, the account sheet of the bank account for the year by bookings and
// by months, the journal's booking of seven digits on the bank with its balances, every page of a window with tabs,
// the increase assistant raising the rents of the whole building by 3.5 %.
void zahlenRundgang(MDIForm1& f, const QString& lauf, QStringList& fehler, bool marke)
{
    const std::vector<fensterliste::Fenster> fenster = fensterliste::alle();
    for (const QString& name : kZahlenfenster) {
        const auto e = std::find_if(fenster.begin(), fenster.end(), [&](const auto& x) { return x.name == name; });
        SCOPED_TRACE(name.toStdString());
        if (e == fenster.end()) {
            ADD_FAILURE() << "kein Fenster " << name.toStdString();
            continue;
        }
        const QString wo = lauf + name;
        auto ansehen = [&](QWidget* w, const QString& teil) {
            QTest::qWait(30);
            fehler << abgeschnitteneZahlen(w, wo + teil, marke);
            fehler << gekuerzteEingaben(w, wo + teil);
            foto(w, wo + teil);
        };
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, *e, [&](QWidget* d) {
            if (d->objectName() == u"MietAssistent") {
                // The rents of all flats of the building.
                for (const char* knopf : {"Option0_0", "Option2_1"})
                    if (auto* k = d->findChild<QAbstractButton*>(QString::fromLatin1(knopf))) QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(6, k->height() / 2));
                if (auto* prozent = d->findChild<QWidget*>(QStringLiteral("TDBNumber1_0"))) {
                    prozent->setFocus(Qt::TabFocusReason);
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3,5"));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
            }
            ansehen(d, QString());
        });
        QWidget* w = g.fenster ? g.fenster->widget() : nullptr;
        if (w) {
            QTest::qWait(50);
            if (auto* k = qobject_cast<kontoblatt::Kontoblatt*>(w)) {
                if (name == u"AuswertenKontoblatt") zeileWaehlen(k->TDBGrid1, QStringLiteral("KontoNr"), QStringLiteral("1200"));
                k->Zeitraum->setCurrentIndex(0);
                QTest::qWait(60);
                ansehen(w, QStringLiteral(" Buchungen"));
                QTest::mouseClick(k->Monatsgruppierung, Qt::LeftButton, {}, QPoint(6, k->Monatsgruppierung->height() / 2));
                QTest::qWait(60);
                ansehen(w, QStringLiteral(" Monate"));
            } else if (name == u"BuchenBearbeiten") {
                if (auto* journal = w->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"))) {
                    EXPECT_TRUE(zeileWaehlen(journal, QStringLiteral("Brutto"), QStringLiteral("1.190.000,00")));
                }
                ansehen(w, QString());
            } else if (auto* liste = w->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
                       liste && w->objectName() == u"StammTabellen" && (name == u"OPRechnungsbuch" || name == u"AuswertenWohnungsliste")) {
                for (int k = 0; k < liste->count(); ++k) {
                    liste->setCurrentIndex(k);
                    QTest::qWait(60);
                    ansehen(w, QStringLiteral(" (%1)").arg(liste->itemText(k)));
                }
                liste->setCurrentIndex(0);
            } else {
                jedeSeite(w, [&](const QString& seite) { ansehen(w, seite.isEmpty() ? seite : QLatin1Char(' ') + seite); });
            }
        }
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
}

} // namespace

class Breitenschau : public Beispielmandant {
protected:
    // The windows of kZahlenfenster with no stored layout in a main window of the size given, every
    // figure whole; then, the program ended and started again, in the smallest main window with
    // the layouts the first run stored: a figure its column cuts is drawn with the cut mark.
    void zahlenschau(const QSize& groesse)
    {
        // The bank's last booking of its own (no open item) made one of seven digits to account
        // 4200, paid out: its balance before, the booking and the balance after stand on both sides.
        mandant().Hauptdatenbank.Execute(
            QStringLiteral("UPDATE Journal SET Gegenkonto = '4200', UStKonto = Null, UStBetrag = 0, Brutto = 1190000, Netto = 1190000, EA = True "
                           "WHERE LfdNr = (SELECT Max(LfdNr) FROM Journal WHERE Ausgangskonto = '1200' AND OPKontoNr Is Null)"),
            db::dbFailOnError);
        QStringList fehler;
        {
            MDIForm1 f;
            ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, groesse));
            zahlenRundgang(f, QStringLiteral("%1x%2 ").arg(groesse.width()).arg(groesse.height()), fehler, false);
            f.close();
            QTest::qWait(50);
        }
        wiederStarten();
        antworten->clear();
        {
            MDIForm1 f;
            ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
            zahlenRundgang(f, QStringLiteral("Neustart 1024x703 "), fehler, true);
        }
        EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    }
};

namespace {

// The booking window with a new booking begun, the focus in its booking text.
QPointer<QMdiSubWindow> neueBuchung(MDIForm1& f)
{
    QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}}, {}).fenster;
    if (!sw || !sw->widget()) return {};
    QTest::qWait(50);
    QWidget* fokus = QApplication::focusWidget();
    QTest::keyClick(fokus && sw->widget()->isAncestorOf(fokus) ? fokus : sw->widget(), Qt::Key_F9);
    QTest::qWait(50);
    QWidget* text = sw->widget()->findChild<QWidget*>(QStringLiteral("VorlageText"));
    if (!text || !text->isVisible() || datenfeldVon(text) != u"Buchungstext") return {};
    text->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    return text->hasFocus() || text->isAncestorOf(QApplication::focusWidget()) ? sw : nullptr;
}

} // namespace

// The lists without widths of their own, in every window and dialog of the sweep; then the work
// windows once more after a session sorted their lists and the program was ended and started
// again, so that the stored layouts are read back.
TEST_F(Breitenschau, ListenOhneEigeneBreitenSchneidenBeiFreiemRaumNichts)
{
    QStringList fehler;
    QStringList arbeitsfenster;
    {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
        rundgang(f, QString(), fehler);
        // The session: each work window's lists sorted by their first heading, the program ended.
        for (const fensterliste::Fenster& e : fensterliste::alle()) {
            if (!e.werkzeug.isEmpty() || e.weg) continue;
            const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
            if (!sw || !sw->widget()) continue;
            arbeitsfenster << e.name;
            for (ui::TDBGrid* g : sw->widget()->findChildren<ui::TDBGrid*>()) {
                if (!g->isVisible() || g->spaltenAnzahl() == 0) continue;
                QHeaderView* k = g->kopf();
                QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(k->logicalIndex(0)) + 5, 5));
                QTest::qWait(20);
            }
            for (QMdiSubWindow* w : f.mdiArea()->subWindowList()) w->close();
            QTest::qWait(20);
        }
        f.close();
        QTest::qWait(50);
    }
    wiederStarten();
    antworten->clear();
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    rundgang(f, QStringLiteral("2. Lauf: "), fehler, arbeitsfenster);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The master data window's search lists in each of its modes, the booking window's journal and
// its F5 list, as they first open in a main window of the size given.
void suchlistenBeiGroesse(const QSize& groesse)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, groesse));
    QStringList fehler;
    rundgang(f, QStringLiteral("%1x%2 ").arg(groesse.width()).arg(groesse.height()), fehler,
             {QStringLiteral("StammdatenKonten"), QStringLiteral("StammdatenVorlagen"), QStringLiteral("OPVorgang"),
              QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten.F5")});
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

TEST_F(Breitenschau, SuchlistenUndJournalBei1280x800) { suchlistenBeiGroesse(QSize(1280, 800)); }
TEST_F(Breitenschau, SuchlistenUndJournalBei1024x703) { suchlistenBeiGroesse(QSize(1024, 703)); }

// The charts in every style take as long as the rest of the sweep together: a ctest entry of their own.
class Grafikbreitenschau : public Breitenschau {};

// The chart windows as they first open in a main window of 1024 x 703, their values switched on, in
// every style: no value goes without its label where its own bar or point has room for one.
TEST_F(Grafikbreitenschau, GrafikenBei1024x703InJedemStil)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    QStringList fehler;
    rundgang(f, QStringLiteral("1024x703 "), fehler, {QStringLiteral("AuswertenEA"), QStringLiteral("StammdatenGebäude.Grafik")}, true);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The business evaluation over the sample's year with two bookings of seven digits in December, an
// income of 1.234.567,89 on 8900 and an expense of 2.345.678,91 on 4200, its chart opened by "Grafik"
// in a main window of 1024 × 703 and of 1600 × 1000, its values switched on ("Werte"): in the styles
// of bars, horizontal bars, a pie and a polar chart every value label says an amount the list's grid
// shows, to the cent, and those two accounts' years are labelled 1.234.631,29 and 2.351.390,91 (never
// 1.234.631,25 or 2.351.391,00, as a single-precision number has them). Round the polar chart, where
// the small figures crowd the middle, each label reads as its own point's: nearer it than any other
// series' point of its spoke, and under or over no other spoke's name.
TEST_F(Grafikbreitenschau, DieBwaGrafikNenntDieGebuchtenBetraege)
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
              "VALUES (9101, 'R1', #12-15-2026#, 'Dachsanierung', '4200', '1200', Null, 2345678.91, 2345678.91, 0, False)",
              db::dbFailOnError);
    d.Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
              "VALUES (9102, 'R2', #12-15-2026#, 'Zinsen', '1200', '8900', Null, 1234567.89, 1234567.89, 0, False)",
              db::dbFailOnError);
    const QString erloes = QStringLiteral("1.234.631,29"), aufwand = QStringLiteral("2.351.390,91");
    QStringList fehler;
    for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme()) {
        const QString wo = QStringLiteral("%1x%2").arg(b.bildschirm.width()).arg(b.bildschirm.height());
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, b.hauptfenster));
        const QPointer<QMdiSubWindow> liste = fensterliste::oeffnen(f, {QStringLiteral("AuswertenBWA"), QStringLiteral("AuswertenBWA"), {}, {}}, {}).fenster;
        ASSERT_TRUE(liste && liste->widget());
        QTest::qWait(50);
        // The amounts the grid shows.
        QSet<QString> gebucht{QStringLiteral("0,00")};
        ui::TDBGrid* raster = nullptr;
        for (ui::TDBGrid* g : liste->widget()->findChildren<ui::TDBGrid*>())
            if (g->isVisible()) raster = g;
        ASSERT_NE(raster, nullptr);
        QAbstractItemModel* m = raster->ansicht()->model();
        while (m->canFetchMore({})) m->fetchMore({});
        for (int z = 0; z < m->rowCount(); ++z)
            for (int s = 0; s < m->columnCount(); ++s) gebucht.insert(m->index(z, s).data().toString().trimmed());
        ASSERT_TRUE(gebucht.contains(erloes) && gebucht.contains(aufwand)) << QStringList(gebucht.begin(), gebucht.end()).join(u'|').toStdString();
        QAction* grafik = liste->widget()->findChild<QAction*>(QStringLiteral("Grafik"));
        ASSERT_NE(grafik, nullptr);
        QWidget* knopf = nullptr;
        for (QToolBar* band : liste->widget()->findChildren<QToolBar*>())
            if (QWidget* w = band->widgetForAction(grafik); w && w->isVisible()) knopf = w;
        ASSERT_NE(knopf, nullptr);
        QTest::mouseClick(knopf, Qt::LeftButton);
        QTest::qWait(50);
        QMdiSubWindow* sw = f.mdiArea()->activeSubWindow();
        ASSERT_TRUE(sw && sw->widget() && sw != liste);
        auto* c = sw->widget()->findChild<chart::VtChart*>();
        ASSERT_NE(c, nullptr);
        auto* werte = sw->widget()->findChild<QCheckBox*>(QStringLiteral("SchalterWertanzeige"));
        ASSERT_NE(werte, nullptr);
        if (!werte->isChecked()) QTest::mouseClick(werte, Qt::LeftButton, {}, QPoint(6, werte->height() / 2));
        ASSERT_TRUE(werte->isChecked());
        auto* stile = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
        ASSERT_NE(stile, nullptr);
        QSet<QString> gesehen;
        for (const int stil : {1, 11, 14, 17}) {
            // (Chosen in the list's pop-up, where moving on draws nothing: every chart of sixty-three
            // values on the way would take its time.)
            stile->setFocus();
            QTest::keyClick(stile, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* eintraege = stile->view();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(eintraege->window()));
            QTest::keyClick(eintraege, Qt::Key_Home);
            for (int i = 0; i < stil; ++i) QTest::keyClick(eintraege, Qt::Key_Down);
            QTest::keyClick(eintraege, Qt::Key_Return);
            QApplication::processEvents();
            ASSERT_EQ(stile->currentIndex(), stil);
            for (QGraphicsItem* i : c->diagramm()->scene()->items())
                if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) {
                    gesehen.insert(t->text());
                    if (!gebucht.contains(t->text())) fehler << QStringLiteral("%1 %2: \"%3\" steht nicht in der Liste").arg(wo, stile->currentText(), t->text());
                    if (const QList<wertmarken::Speiche> sp = wertmarken::speichen(c); !sp.isEmpty())
                        if (const QString f = wertmarken::speichenmarke(c->modell(), sp, t->text(),
                                                                        t->sceneBoundingRect().translated(-c->diagramm()->sceneBoundingRect().topLeft()));
                            !f.isEmpty())
                            fehler << QStringLiteral("%1 %2: %3").arg(wo, stile->currentText(), f);
                }
            foto(sw->widget(), QStringLiteral("BWA-Grafik %1 %2").arg(wo, stile->currentText()));
        }
        for (const QString& betrag : {erloes, aufwand})
            if (!gesehen.contains(betrag)) fehler << QStringLiteral("%1: keine Marke \"%2\"").arg(wo, betrag);
        for (QMdiSubWindow* s : f.mdiArea()->subWindowList()) s->close();
        QTest::qWait(20);
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The chart tests draw at the sizes the charts take in the main window a user gets on either
// screen: the income and expense window's four and the building's one, each maximised in it.
TEST_F(Grafikbreitenschau, DieGrafikenHabenDieGroessenDerGrafiktests)
{
    for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme()) {
        SCOPED_TRACE(b.bildschirm.width());
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, b.hauptfenster));
        for (const QString& name : {QStringLiteral("AuswertenEA"), QStringLiteral("StammdatenGebäude.Grafik")}) {
            fensterliste::Fenster e;
            for (const fensterliste::Fenster& a : fensterliste::alle())
                if (a.name == name) e = a;
            const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
            ASSERT_TRUE(sw && sw->widget()) << name.toStdString();
            QApplication::processEvents();
            QList<QSize> groessen;
            for (const chart::VtChart* c : sw->widget()->findChildren<chart::VtChart*>())
                if (c->isVisible()) groessen << c->size();
            if (name == u"AuswertenEA") {
                EXPECT_EQ(groessen, (QList<QSize>{b.konten, b.konten, b.monate, b.monate}));
            } else {
                EXPECT_EQ(groessen, QList<QSize>{b.einzeln});
            }
            for (QMdiSubWindow* s : f.mdiArea()->subWindowList()) s->close();
            QTest::qWait(20);
        }
    }
}

namespace {

// The list beside the record of the open items' window, opened from the main window's menu.
ui::TDBGrid* offenePostenOeffnen(MDIForm1& f)
{
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("OPVorgang"), QStringLiteral("OPVorgang"), {}, {}}, {}).fenster;
    if (!sw || !sw->widget()) return nullptr;
    QTest::qWait(60);
    ui::TDBGrid* g = sw->widget()->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    if (!g || !g->isVisible()) return nullptr;
    QAbstractItemModel* m = g->ansicht()->model();
    while (m->canFetchMore({})) m->fetchMore({});
    return g;
}

int spalteNamens(QTableView* v, const QString& kopf)
{
    for (int s = 0; s < v->model()->columnCount(); ++s)
        if (!v->isColumnHidden(s) && v->model()->headerData(s, Qt::Horizontal).toString() == kopf) return s;
    return -1;
}

// The cells of the columns named that the list does not draw whole (a figure as the cut mark, a
// text cut short); with `inSicht` also every column that does not lie in view as the list opens.
QStringList nichtGanz(ui::TDBGrid* g, const QStringList& koepfe, bool inSicht, const QString& wo)
{
    QStringList r;
    QTableView* v = g->ansicht();
    for (const QString& kopf : koepfe) {
        const int s = spalteNamens(v, kopf);
        if (s < 0) {
            r << wo + QStringLiteral(": keine Spalte ") + kopf;
            continue;
        }
        for (int z = 0; z < v->model()->rowCount(); ++z) {
            const QString t = v->model()->index(z, s).data().toString().trimmed();
            if (t.isEmpty()) continue;
            if (const QString bild = zellbild(v, v->model()->index(z, s)); bild != t) {
                r << QStringLiteral("%1: Spalte \"%2\" zeigt \"%3\" für \"%4\"").arg(wo, kopf, bild, t);
                break;
            }
        }
    }
    if (inSicht) {
        if (v->horizontalScrollBar()->value() != 0) r << wo + QStringLiteral(": seitlich verschoben");
        for (int s = 0; s < v->model()->columnCount(); ++s)
            if (!v->isColumnHidden(s) && v->columnViewportPosition(s) + v->columnWidth(s) > v->viewport()->width() + 1)
                r << QStringLiteral("%1: Spalte \"%2\" außer Sicht").arg(wo, v->model()->headerData(s, Qt::Horizontal).toString());
    }
    return r;
}

} // namespace

// The open items' list beside the record as it opens from the menu: at the main window's default
// size every date and amount whole and every column in view; at 1024 x 703, where its share of
// the window holds not even its headings and it scrolls, the dates and amounts whole all the same;
// given room by its splitter, the kinds whole too. Sorted by a click on "Vom", which stores the
// layout, the program ended and started again: the dates still whole, and in a larger main window
// the kinds too.
TEST_F(Breitenschau, DieOffenenPostenZeigenDatumUndBetragGanz)
{
    const QStringList zahlen = {QStringLiteral("Vom"), QStringLiteral("Offen")};
    QStringList fehler;
    {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
        ui::TDBGrid* g = offenePostenOeffnen(f);
        ASSERT_NE(g, nullptr);
        foto(g->window(), QStringLiteral("OPVorgang 1024x703"));
        fehler << nichtGanz(g, zahlen, false, QStringLiteral("1024x703"));
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        f.close();
        QTest::qWait(30);
    }
    wiederStarten();
    {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1280, 800)));
        ui::TDBGrid* g = offenePostenOeffnen(f);
        ASSERT_NE(g, nullptr);
        foto(g->window(), QStringLiteral("OPVorgang 1280x800"));
        fehler << nichtGanz(g, zahlen, true, QStringLiteral("1280x800"));
        // The user drags the list's edge to the right: the room goes to the texts cut.
        auto* teiler = qobject_cast<QSplitter*>(g->parentWidget());
        ASSERT_NE(teiler, nullptr);
        QSplitterHandle* griff = teiler->handle(1);
        const QPoint mitte(griff->width() / 2, griff->height() / 2);
        QTest::mousePress(griff, Qt::LeftButton, {}, mitte);
        QTest::mouseMove(griff, mitte + QPoint(150, 0));
        QTest::mouseRelease(griff, Qt::LeftButton, {}, mitte + QPoint(150, 0));
        QTest::qWait(60);
        foto(g->window(), QStringLiteral("OPVorgang 1280x800 breiter"));
        fehler << nichtGanz(g, zahlen + QStringList{QStringLiteral("Art")}, true, QStringLiteral("1280x800 breiter"));
        // And back.
        QTest::mousePress(griff, Qt::LeftButton, {}, mitte);
        QTest::mouseMove(griff, mitte - QPoint(150, 0));
        QTest::mouseRelease(griff, Qt::LeftButton, {}, mitte - QPoint(150, 0));
        QTest::qWait(60);
        // Sorted by its date: the layout is stored.
        QHeaderView* k = g->kopf();
        const int vom = spalteNamens(g->ansicht(), QStringLiteral("Vom"));
        ASSERT_GE(vom, 0);
        QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(vom) + 5, k->height() / 2));
        QTest::qWait(60);
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        f.close();
        QTest::qWait(30);
    }
    wiederStarten();
    antworten->clear();
    {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1280, 800)));
        ui::TDBGrid* g = offenePostenOeffnen(f);
        ASSERT_NE(g, nullptr);
        foto(g->window(), QStringLiteral("OPVorgang Neustart 1280x800"));
        fehler << nichtGanz(g, zahlen, true, QStringLiteral("Neustart 1280x800"));
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        f.close();
        QTest::qWait(30);
    }
    // The layout stored at 1280 x 800 in a larger main window: the room it has more goes to the
    // kinds it cut, not to every column by its share. (1680 x 1050: the room the list needs with
    // the fonts of these tests; the program's own fonts need it at 1600 x 1000.)
    wiederStarten();
    antworten->clear();
    {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1680, 1050)));
        ui::TDBGrid* g = offenePostenOeffnen(f);
        ASSERT_NE(g, nullptr);
        foto(g->window(), QStringLiteral("OPVorgang Neustart 1680x1050"));
        fehler << nichtGanz(g, zahlen + QStringList{QStringLiteral("Art")}, true, QStringLiteral("Neustart 1680x1050"));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The standing-booking preview: each column its share of the grid's width as the list opens, the
// last one to the right edge.
TEST_F(Breitenschau, DieDauerbuchungenTeilenDieBreiteDesGrids)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> sw =
        fensterliste::oeffnen(f, {QStringLiteral("BuchenDauerbuchungen"), QStringLiteral("BuchenDauerbuchungen"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    QTest::qWait(50);
    foto(sw->widget(), QStringLiteral("Dauerbuchungen"));
    // The evaluation's grid is the one shown.
    ui::TDBGrid* g = nullptr;
    for (ui::TDBGrid* x : sw->widget()->findChildren<ui::TDBGrid*>())
        if (x->isVisible()) g = x;
    ASSERT_TRUE(g && g->isVisible());
    QTableView* v = g->ansicht();
    ASSERT_EQ(v->model()->columnCount() >= 9, true);
    const double anteile[] = {0.12, 0.08, 0.20, 0.06, 0.12, 0.06, 0.12, 0.06};
    const QStringList koepfe = {QStringLiteral("Belegdatum"), QStringLiteral("BelegNr"), QStringLiteral("Text")};
    for (int s = 0; s < 3; ++s) EXPECT_EQ(v->model()->headerData(s, Qt::Horizontal).toString(), koepfe[s]);
    const int w = g->width();
    EXPECT_GT(w, 800);   // the grid as wide as the maximised window, not an assumed width
    for (int s = 0; s < 8; ++s) EXPECT_NEAR(v->columnWidth(s), anteile[s] * w, 2) << s;
    EXPECT_NEAR(v->columnViewportPosition(8) + v->columnWidth(8), v->viewport()->width(), 1);
    EXPECT_GE(v->columnWidth(8), int(0.01 * w));
}

// The open-item dialog over a new booking: the flats listed with flat and building, the rent
// items of the tenant with number, account, kind, date and the amount open, each under its
// heading, whole.
TEST_F(Breitenschau, DieOPAngabenZeigenIhreListenMitKoepfen)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> sw = neueBuchung(f);
    ASSERT_TRUE(sw);
    auto taste = [](Qt::Key k) {
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_TRUE(fokus);
        QTest::keyClick(fokus, k);
    };
    // A flat whose tenant has rent open.
    const QString wohnung = mandant()
                                .Hauptdatenbank
                                .OpenRecordset(QStringLiteral("SELECT TOP 1 Belegung.WohnungNr FROM Belegung, Personenkonten, OPVorgang "
                                                              "WHERE Belegung.AdressNr = Personenkonten.AdressNr AND Belegung.Art = 'M' "
                                                              "AND NOT Belegung.Leerstand AND OPVorgang.OPKontoNr = Personenkonten.OPKontoNr "
                                                              "AND OPVorgang.OPHausVorgang = 'MI' AND OPVorgang.Rest <> 0 ORDER BY Belegung.WohnungNr"),
                                               db::dbOpenSnapshot)
                                .Fields(0)
                                .Value()
                                .toString();
    ASSERT_FALSE(wohnung.isEmpty());
    QStringList fehler;
    bool gesehen = false;
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        auto* d = qobject_cast<buchung::BuchungOPAngaben*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        waechter.stop();
        QTest::qWait(60);
        gesehen = true;
        QTest::mouseClick(d->Option1[0], Qt::LeftButton);
        QComboBox* flats = d->TDBCombo1[1];
        flats->setFocus();
        const int zeile = flats->findData(wohnung);
        flats->setCurrentIndex(zeile - 1);
        QTest::keyClick(flats, Qt::Key_Down);   // chosen as the user does, so the tenant is offered
        (void)QTest::qWaitFor([d] { return d->TDBCombo1[2]->isEnabled() && d->TDBCombo1[2]->count() > 0; });
        d->TDBCombo1[2]->setFocus();
        QTest::keyClick(d->TDBCombo1[2], Qt::Key_Down);
        (void)QTest::qWaitFor([d] { return d->TDBCombo1[3]->count() > 0; });
        EXPECT_GT(d->TDBCombo1[3]->count(), 0);
        foto(d, QStringLiteral("OP-Angaben"));
        fehler << spaltenlisteFehlt(flats, {QStringLiteral("Wohnung"), QStringLiteral("Gebäude")});
        fehler << spaltenlisteFehlt(d->TDBCombo1[3], {QStringLiteral("VorgangsNr"), QStringLiteral("OPKontoNr"), QStringLiteral("Art"),
                                                      QStringLiteral("Vom"), QStringLiteral("Offen")});
        // The amount open right-aligned in the amount format, the kind as its option's caption.
        const QModelIndex offen = d->TDBCombo1[3]->model()->index(0, 4);
        EXPECT_TRUE(Qt::Alignment(offen.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        EXPECT_TRUE(offen.data().toString().contains(u','));
        EXPECT_EQ(d->TDBCombo1[3]->model()->index(0, 2).data().toString(), QStringLiteral("Miete"));
        EXPECT_EQ(flats->currentText(), flats->model()->index(flats->currentIndex(), 0).data().toString());
        // Opened for the photo with the open items shown.
        d->TDBCombo1[3]->showPopup();
        QTest::qWait(30);
        if (!fotoOrdner().isEmpty()) d->TDBCombo1[3]->view()->window()->grab().save(fotoOrdner() + QStringLiteral("/OP-Angaben-Liste.png"));
        d->TDBCombo1[3]->hidePopup();
        d->reject();
    });
    waechter.start();
    taste(Qt::Key_F7);
    (void)QTest::qWaitFor([&] { return gesehen; }, 3000);
    waechter.stop();
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// F5 in the booking's account: the account list shows the names beside numbers no wider than they
// need.
TEST_F(Breitenschau, DieKontenlisteVonF5SchneidetBeiFreiemRaumNichts)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> sw = neueBuchung(f);
    ASSERT_TRUE(sw);
    auto* konto = sw->widget()->findChild<ui::TDBCombo*>(QStringLiteral("KontoAusgang"));
    ASSERT_TRUE(konto && konto->isVisible());
    QWidget* feld = konto->editFeld() ? static_cast<QWidget*>(konto->editFeld()) : konto;
    feld->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    QStringList fehler;
    bool gesehen = false;
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        auto* d = qobject_cast<gridkit::SuchlisteF5*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        waechter.stop();
        QTest::qWait(60);
        gesehen = true;
        foto(d, QStringLiteral("F5-Konten"));
        fehler << abgeschnitteneTexte(d, QStringLiteral("F5-Konten"), QString());
        d->close();
    });
    waechter.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    (void)QTest::qWaitFor([&] { return gesehen; }, 3000);
    waechter.stop();
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// F5 in the booking's account at 1024 x 703, in the booking window's font: the list's status line
// shows each of its texts whole, as the list opens, in a filter cell and in the saved queries.
TEST_F(Breitenschau, DieStatuszeileDerF5ListeZeigtIhreTexteGanzBei1024x703)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    const QPointer<QMdiSubWindow> sw = neueBuchung(f);
    ASSERT_TRUE(sw);
    auto* konto = sw->widget()->findChild<ui::TDBCombo*>(QStringLiteral("KontoAusgang"));
    ASSERT_TRUE(konto && konto->isVisible());
    konto->editFeld()->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    QStringList gesehen, geschnitten;
    bool fertig = false;
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        auto* d = qobject_cast<gridkit::SuchlisteF5*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        waechter.stop();
        QTest::qWait(60);
        const auto ansehen = [&] {
            QTest::qWait(20);
            const QString t = d->Statusbar->Caption();
            gesehen << t;
            const int noetig = d->Statusbar->fontMetrics().horizontalAdvance(t), raum = d->Statusbar->contentsRect().width() - 8;
            if (noetig > raum) geschnitten << QStringLiteral("%1 (%2 von %3 Pixeln)").arg(t).arg(noetig).arg(raum);
        };
        ansehen();
        if (QLineEdit* zelle = d->TDBGrid1->filterFeld(1); zelle && zelle->isVisible()) {
            QTest::mouseClick(zelle, Qt::LeftButton, {}, QPoint(4, zelle->height() / 2));
            ansehen();
        }
        QTest::mouseClick(d->TDBCombo1->editFeld(), Qt::LeftButton, {}, QPoint(4, d->TDBCombo1->editFeld()->height() / 2));
        ansehen();
        foto(d, QStringLiteral("F5-Statuszeile 1024x703"));
        fertig = true;
        d->close();
    });
    waechter.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    (void)QTest::qWaitFor([&] { return fertig; }, 3000);
    waechter.stop();
    ASSERT_TRUE(fertig);
    EXPECT_TRUE(gesehen.contains(QStringLiteral("Auswahl einer gespeicherten Suchanfrage, Löschen(Entf)"))) << gesehen.join(u'|').toStdString();
    EXPECT_EQ(geschnitten, QStringList());
}

// F6 in the booking text: the list of the texts already booked opens wide enough to read them,
// its one column across the list.
TEST_F(Breitenschau, DieWertelisteVonF6ZeigtIhreWerteGanz)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> sw = neueBuchung(f);
    ASSERT_TRUE(sw);
    QStringList fehler;
    bool gesehen = false;
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        auto* d = qobject_cast<gridkit::F6Kopie*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        waechter.stop();
        QTest::qWait(60);
        gesehen = true;
        foto(d, QStringLiteral("F6"));
        QTableView* v = d->TDBGrid1->ansicht();
        EXPECT_GT(v->model()->rowCount(), 3);
        EXPECT_NEAR(v->columnWidth(0), v->viewport()->width(), 1);
        int noetig = 0;
        for (int z = 0; z < v->model()->rowCount(); ++z) noetig = std::max(noetig, textBreite(v, v->model()->index(z, 0)));
        EXPECT_GE(v->columnWidth(0), noetig);
        d->close();
    });
    waechter.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    (void)QTest::qWaitFor([&] { return gesehen; }, 3000);
    waechter.stop();
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// Amounts, dates and numbers show whole in every row the windows have read and in every footer,
// at the sizes of a user's screen; after a restart a column too narrow shows its cut mark.
TEST_F(Breitenschau, ZahlenGanzBei1024x703) { zahlenschau(QSize(1024, 703)); }
TEST_F(Breitenschau, ZahlenGanzBei1280x800) { zahlenschau(QSize(1280, 800)); }
TEST_F(Breitenschau, ZahlenGanzBei1600x1000) { zahlenschau(QSize(1600, 1000)); }

namespace {

// The booking window from the main window's menu, as the user opens it.
QPointer<QMdiSubWindow> buchungsfenster(MDIForm1& f)
{
    const QPointer<QMdiSubWindow> sw =
        fensterliste::oeffnen(f, {QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}}, {}).fenster;
    QTest::qWait(80);
    return sw;
}

void groesseWechseln(MDIForm1& f, const QSize& groesse)
{
    f.resize(groesse);
    QTest::qWait(150);
}

} // namespace

// Seven-digit amounts in the journal (a booking with VAT, a reversal): the booking window, opened
// after a restart at 1024 x 703 on its last row, the main window made larger and smaller again, the
// last time with the master data and the account sheet in front of it. Back at 1024 x 703 it lies
// inside the work area, its journal shows the current row and every figure whole, the amount
// inputs show the row's amounts whole, and the balance grids keep the room of their row names.
TEST_F(Breitenschau, DasBuchungsfensterNachGroessenwechselnWiederBei1024x703)
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute(QStringLiteral("UPDATE Journal SET Brutto = 1190000, UStBetrag = 190000, Netto = 1000000 WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)"),
              db::dbFailOnError);
    d.Execute(QStringLiteral("UPDATE Journal SET Brutto = -9876543.21, UStBetrag = 0, Netto = -9876543.21 WHERE LfdNr = (SELECT MIN(LfdNr) FROM Journal)"),
              db::dbFailOnError);
    {
        // A session before: the window's layouts stored when it closed.
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
        ASSERT_TRUE(buchungsfenster(f));
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        f.close();
        QTest::qWait(50);
    }
    wiederStarten();
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    const QPointer<QMdiSubWindow> sw = buchungsfenster(f);
    ASSERT_TRUE(sw && sw->widget());
    QWidget* w = sw->widget();
    auto* journal = w->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    ASSERT_TRUE(journal);
    QTest::keyClick(journal->ansicht(), Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(50);
    const QModelIndex aktuell = journal->ansicht()->currentIndex();
    ASSERT_GT(aktuell.row(), 100);
    groesseWechseln(f, QSize(1280, 800));
    groesseWechseln(f, QSize(1600, 980));
    for (const char* vorn : {"StammdatenKonten", "AuswertenKontoblatt"})
        ASSERT_TRUE(fensterliste::oeffnen(f, {QString::fromLatin1(vorn), QString::fromLatin1(vorn), {}, {}}, {}).fenster);
    groesseWechseln(f, QSize(1024, 703));
    f.mdiArea()->setActiveSubWindow(sw);
    QTest::qWait(150);
    foto(w, QStringLiteral("Buchungsfenster nach Größenwechseln 1024x703"));

    EXPECT_EQ(fensterpruefung::ausserhalbDesArbeitsbereichs(w), QStringList());
    QTableView* v = journal->ansicht();
    EXPECT_EQ(v->currentIndex(), aktuell);
    const QRect zeile = v->visualRect(v->currentIndex());
    EXPECT_TRUE(zeile.top() >= 0 && zeile.bottom() < v->viewport()->height()) << zeile.top() << " in " << v->viewport()->height();
    EXPECT_EQ(abgeschnitteneZahlen(w, QStringLiteral("1024x703"), false), QStringList());
    // The row's amounts in the inputs, whole.
    for (const char* name : {"TDBNumber1_0", "TDBNumber1_1", "TDBNumber1_2"}) {
        auto* n = w->findChild<ui::TDBNumber*>(QString::fromLatin1(name));
        ASSERT_TRUE(n);
        EXPECT_EQ(n->editFeld()->text(), n->Text()) << name;
    }
    EXPECT_EQ(w->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0"))->Text(), QStringLiteral("1.190.000,00"));
    // The balance grids' row names whole, as drawn.
    for (QTableView* t : w->findChildren<QTableView*>()) {
        if (t == v || !t->isVisible() || t->model()->columnCount() != 3) continue;
        for (int z = 0; z < t->model()->rowCount(); ++z)
            EXPECT_EQ(zellbild(t, t->model()->index(z, 0)), t->model()->index(z, 0).data().toString());
    }
}

namespace {

// The windows that draw figures in tables of their own rather than in grids: the building window
// and its dialogs, the open-item postings it opens, the plan figures, the positions editor, the
// booking window's balances, the accounts' year values, the change of client and the options.
const QStringList kEigeneTabellen = {
    QStringLiteral("StammdatenGebäude"),           QStringLiteral("StammdatenGebäude.Erhöhen"),
    QStringLiteral("StammdatenGebäude.Belegungswechsel"), QStringLiteral("StammdatenGebäude.Verbrauchswerte"),
    QStringLiteral("StammdatenGebäude.Zeitumlagen"), QStringLiteral("StammdatenGebäude.Verbrauchsstellen"),
    QStringLiteral("StammdatenGebäude.OPBuchen"),   QStringLiteral("AuswertenWirtschaftsplan.Planzahlen"),
    QStringLiteral("AuswertenAbrechnung.Ändern"),  QStringLiteral("BuchenBearbeiten"),
    QStringLiteral("StammdatenKonten"),            QStringLiteral("StammdatenMandanten-Wechsel"),
    QStringLiteral("OptionenAllgemeines"),
};

const QString kSiebenStellen = QStringLiteral("-1.234.567,89");

// The tip the mouse resting at `wo` of `ziel` brings up, as the view or footer answers it.
QString tippBei(QWidget* ziel, const QPoint& wo, const std::function<void(QHelpEvent*)>& senden)
{
    QToolTip::hideText();
    QHelpEvent e(QEvent::ToolTip, wo, ziel->mapToGlobal(wo));
    senden(&e);
    const QString t = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return t;
}

// Each visible table of a window that is no grid: in each column, the first cell with a text
// holds "-1.234.567,89" for a moment and is drawn at half the room the figure needs. It shows
// whole or as the cut mark, never in part, and the mouse on it shows the whole figure. Footers of
// the building window's lists likewise. The tables looked at are added to `gesehen`.
QStringList schmaleZahlen(QWidget* fenster, const QString& wo, QStringList& gesehen)
{
    QStringList r;
    Mitschnitt mitschnitt;
    for (QTableView* v : fenster->findChildren<QTableView*>()) {
        if (!v->isVisible() || !v->model() || qobject_cast<ui::TDBGrid*>(v->parentWidget())) continue;
        QAbstractItemModel* m = v->model();
        const QString name = wo + u'/' + listenName(v);
        const int noetig = QFontMetrics(v->font()).horizontalAdvance(kSiebenStellen) + 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        for (int s = 0; s < m->columnCount(); ++s) {
            if (v->isColumnHidden(s)) continue;
            int z = 0;
            while (z < m->rowCount() && (m->index(z, s).data().toString().isEmpty() || v->columnSpan(z, s) < 1 ||
                                         m->index(z, s).data(Qt::CheckStateRole).isValid()))
                ++z;
            if (z >= m->rowCount()) continue;
            const QModelIndex i = m->index(z, s);
            const QVariant alt = i.data(Qt::DisplayRole);
            const QSignalBlocker still(m);
            if (!m->setData(i, kSiebenStellen, Qt::DisplayRole) || i.data().toString() != kSiebenStellen) {
                m->setData(i, alt, Qt::DisplayRole);
                continue;
            }
            if (!gesehen.contains(name)) gesehen << name;
            QStyleOptionViewItem o;
            o.initFrom(v->viewport());
            o.rect = QRect(v->visualRect(i).topLeft(), QSize(noetig / 2, v->rowHeight(z)));
            o.widget = v;
            o.font = v->font();
            QAbstractItemDelegate* zeichner = v->itemDelegateForIndex(i);
            mitschnitt.texte.clear();
            v->setStyle(&mitschnitt);
            QImage bild(o.rect.size(), QImage::Format_ARGB32);
            QPainter p(&bild);
            zeichner->paint(&p, o, i);
            p.end();
            v->setStyle(nullptr);
            const QString gezeigtAls = gezeigt(mitschnitt, v->fontMetrics());
            if (gezeigtAls != kSiebenStellen && ziffernDarin(gezeigtAls))
                r << QStringLiteral("%1: Spalte \"%2\" zeigt \"%3\"").arg(name, m->headerData(s, Qt::Horizontal).toString(), gezeigtAls);
            if (!i.data(Qt::ToolTipRole).isValid()) {
                const QString tipp = tippBei(v->viewport(), o.rect.center(), [&](QHelpEvent* e) { zeichner->helpEvent(e, v, o, i); });
                if (tipp != kSiebenStellen)
                    r << QStringLiteral("%1: Spalte \"%2\" hat den Tipp \"%3\"").arg(name, m->headerData(s, Qt::Horizontal).toString(), tipp);
            }
            // On request the table with that column narrowed, as the user sees it.
            static QSet<QString> fotografiert;
            if (!fotoOrdner().isEmpty() && !fotografiert.contains(name)) {
                fotografiert << name;
                const int breite = v->columnWidth(s);
                v->setColumnWidth(s, noetig / 2);
                foto(v, QString(name).replace(u'/', u'_'));
                v->setColumnWidth(s, breite);
            }
            m->setData(i, alt, Qt::DisplayRole);
        }
        // The footer: the figure in each column with a text, the column at half its room.
        auto* leiste = dynamic_cast<gebaeude::Fussleiste*>(v->findChild<QWidget*>(QStringLiteral("Fusszeile"), Qt::FindDirectChildrenOnly));
        if (!leiste || !leiste->isVisible()) continue;
        const QStringList texte = leiste->texte;
        for (int s = 0; s < texte.size(); ++s) {
            if (texte.at(s).isEmpty() || v->isColumnHidden(s)) continue;
            if (!gesehen.contains(name + QStringLiteral(" Fuß"))) gesehen << name + QStringLiteral(" Fuß");
            const int breite = v->columnWidth(s);
            v->horizontalHeader()->resizeSection(s, (leiste->fontMetrics().horizontalAdvance(kSiebenStellen) + 7) / 2);
            leiste->texte[s] = kSiebenStellen;
            const QString gezeigtAls = leiste->gezeigt(s);
            if (gezeigtAls != kSiebenStellen && ziffernDarin(gezeigtAls))
                r << QStringLiteral("%1 Fuß: Spalte \"%2\" zeigt \"%3\"").arg(name, m->headerData(s, Qt::Horizontal).toString(), gezeigtAls);
            const QString tipp = tippBei(leiste, leiste->spaltenRechteck(s).center(), [&](QHelpEvent* e) { QApplication::sendEvent(leiste, e); });
            if (tipp != kSiebenStellen)
                r << QStringLiteral("%1 Fuß: Spalte \"%2\" hat den Tipp \"%3\"").arg(name, m->headerData(s, Qt::Horizontal).toString(), tipp);
            leiste->texte[s] = texte.at(s);
            v->horizontalHeader()->resizeSection(s, breite);
        }
    }
    return r;
}

} // namespace

// A figure of seven digits below zero in a narrowed column of each table the windows draw
// themselves, and in the building window's footers: whole or the cut mark "#####", the whole
// figure as its tip; never its first digits with "…".
TEST_F(Breitenschau, EigeneTabellenZeigenSchmaleZahlenGanzOderMitMarke)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    const std::vector<fensterliste::Fenster> fenster = fensterliste::alle();
    QStringList fehler, gesehen;
    for (const QString& name : kEigeneTabellen) {
        SCOPED_TRACE(name.toStdString());
        const auto e = std::find_if(fenster.begin(), fenster.end(), [&](const auto& x) { return x.name == name; });
        ASSERT_TRUE(e != fenster.end()) << name.toStdString();
        const qsizetype vorher = gesehen.size();
        const auto ansehen = [&](QWidget* w) {
            if (w->objectName() == u"OPAutomatik") {
                // The Hausgeld payments of the year: the sample has items open, so postings are listed.
                for (const QString& wahl : {QStringLiteral("&Zahlungsbuchungen"), QStringLiteral("Hausgeld")})
                    for (QRadioButton* r : w->findChildren<QRadioButton*>())
                        if (r->text() == wahl) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
                auto* zeitraum = w->findChild<QComboBox*>(QStringLiteral("TDBCombo1_2"));
                zeitraum->setFocus();
                while (zeitraum->currentIndex() < 1) QTest::keyClick(zeitraum, Qt::Key_Down);
                QTest::qWait(20);
            }
            jedeSeite(w, [&](const QString& seite) { fehler << schmaleZahlen(w, name + seite, gesehen); });
        };
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, *e, ansehen);
        if (g.fenster && g.fenster->widget()) ansehen(g.fenster->widget());
        EXPECT_GT(gesehen.size(), vorher) << "keine Tabelle mit Zahlen in " << name.toStdString();
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
    if (!fotoOrdner().isEmpty()) std::cout << "Angesehen: " << gesehen.join(QStringLiteral(", ")).toStdString() << std::endl;
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

namespace {

// Buttons of a window that a click does not reach: outside the work area or a list or page that
// holds them, or under something else (the status band, another control) at their middle.
// Inputs of limited length (numbers, dates, codes) whose text their field cuts, and group titles
// wider than their box.
QStringList ausserReichweite(MDIForm1& f, QWidget* fenster, const QString& wo)
{
    QStringList r;
    QWidget* raum = f.mdiArea()->viewport();
    for (QAbstractButton* k : fenster->findChildren<QAbstractButton*>()) {
        if (!k->isVisible() || k->width() <= 0 || k->height() <= 0) continue;
        const QString name = k->objectName().isEmpty() ? (k->text().isEmpty() ? QString::fromLatin1(k->metaObject()->className()) : k->text())
                                                        : k->objectName();
        for (QWidget* p = k->parentWidget(); p; p = p->parentWidget()) {
            const QRect in(k->mapTo(p, QPoint()), k->size());
            if (!p->rect().contains(in)) {
                r << QStringLiteral("%1: Knopf \"%2\" (%3, %4, %5 × %6) ragt aus %7 (%8 × %9)")
                         .arg(wo, name).arg(in.x()).arg(in.y()).arg(k->width()).arg(k->height())
                         .arg(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName())
                         .arg(p->width()).arg(p->height());
                break;
            }
            if (p == raum) break;
        }
        const QWidget* oben = f.childAt(f.mapFromGlobal(k->mapToGlobal(k->rect().center())));
        if (oben != k && !k->isAncestorOf(oben))
            r << QStringLiteral("%1: Knopf \"%2\" liegt unter %3").arg(wo, name, oben ? QString::fromLatin1(oben->metaObject()->className()) + u' ' + oben->objectName() : QStringLiteral("nichts"));
    }
    for (QLineEdit* e : fenster->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || e->maxLength() > 20 || e->echoMode() != QLineEdit::Normal) continue;
        // A number field shows the longest number it takes; others what they hold.
        static const QRegularExpression ziffern(QStringLiteral("^\\d*$"));
        const QString text = ziffern.match(e->text()).hasMatch() ? QString(e->maxLength(), u'0') : e->text();
        // The room a line edit draws its text in: inside its frame and its margins of two pixels.
        const int frei = e->width() - 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) - 4
                         - e->textMargins().left() - e->textMargins().right();
        if (e->fontMetrics().horizontalAdvance(text) > frei)
            r << QStringLiteral("%1: Eingabe %2 schneidet \"%3\" (%4 von %5 Pixeln)")
                     .arg(wo, e->objectName().isEmpty() ? e->parentWidget()->objectName() : e->objectName(), text).arg(e->fontMetrics().horizontalAdvance(text)).arg(frei);
    }
    for (QGroupBox* g : fenster->findChildren<QGroupBox*>()) {
        if (!g->isVisible() || g->title().isEmpty()) continue;
        const int titel = g->fontMetrics().horizontalAdvance(QString(g->title()).remove(u'&'));
        if (titel > g->width() - 8)
            r << QStringLiteral("%1: Rahmen \"%2\" schneidet seinen Titel (%3 von %4 Pixeln)").arg(wo, g->title()).arg(titel).arg(g->width() - 8);
    }
    return r;
}

// Every page of a window, each in turn, and the pages of the tab strips a page shows.
void jedeSeiteTief(QWidget* fenster, const QString& wo, const std::function<void(const QString&)>& ansehen)
{
    ansehen(wo);
    auto sichtbar = [&] {
        QList<QTabWidget*> r;
        for (QTabWidget* t : fenster->findChildren<QTabWidget*>())
            if (t->isVisible()) r << t;
        return r;
    };
    const QList<QTabWidget*> aussen = sichtbar();
    for (QTabWidget* reiter : aussen) {
        const int vorher = reiter->currentIndex();
        for (int k = 0; k < reiter->count(); ++k) {
            if (!reiter->isTabEnabled(k)) continue;
            reiter->setCurrentIndex(k);
            QTest::qWait(40);
            const QString seite = wo + QLatin1Char('[') + reiter->tabText(k).remove(u'&') + QLatin1Char(']');
            ansehen(seite);
            for (QTabWidget* innen : sichtbar()) {
                if (aussen.contains(innen)) continue;
                const int davor = innen->currentIndex();
                for (int j = 0; j < innen->count(); ++j) {
                    if (j == davor || !innen->isTabEnabled(j)) continue;
                    innen->setCurrentIndex(j);
                    QTest::qWait(40);
                    ansehen(seite + QLatin1Char('[') + innen->tabText(j).remove(u'&') + QLatin1Char(']'));
                }
                innen->setCurrentIndex(davor);
            }
        }
        reiter->setCurrentIndex(vorher);
        QTest::qWait(20);
    }
}

} // namespace

// In a main window of 1024 x 703 every button of the building window, on each of its pages, and of
// the booking window with a new booking begun lies in the work area where a click reaches it, and
// their short inputs and group titles show whole.
TEST_F(Breitenschau, KnoepfeUndKurzeEingabenBei1024x703Erreichbar)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    QStringList fehler;
    {
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("StammdatenGebäude"), QStringLiteral("StammdatenGebäude"), {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        QTest::qWait(50);
        QWidget* w = sw->widget();
        jedeSeiteTief(w, QStringLiteral("Gebäude"), [&](const QString& wo) {
            QTest::qWait(20);
            fehler << ausserReichweite(f, w, wo);
            foto(&f, QStringLiteral("Knöpfe ") + wo);
        });
        sw->close();
        QTest::qWait(20);
    }
    const QPointer<QMdiSubWindow> sw = neueBuchung(f);
    ASSERT_TRUE(sw && sw->widget());
    fehler << ausserReichweite(f, sw->widget(), QStringLiteral("Buchung F9"));
    foto(&f, QStringLiteral("Knöpfe Buchung F9"));
    fehler.removeDuplicates();
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The building window's automatic open-item postings at 1024 x 703, the Hausgeld payments of the
// year listed, in the desktop's font and in one a point larger: no figure of the proposals (date,
// voucher, accounts beside their button, item, amount) is drawn as the cut mark or in part, the
// texts' column giving the room, and the texts take what the figures leave free.
TEST_F(Breitenschau, DieOPAutomatikZeigtIhreZahlenGanzBei1024x703)
{
    const QFont schrift = QApplication::font();
    // Voucher numbers counted on, as a client has them unless its user turned them off.
    mandant().MandantOptionen.Beleghoch = true;
    mandant().MandantOptionen.AktuellerBelegkreislauf = 0;
    QStringList fehler;
    for (const int mehr : {0, 1}) {
        QFont groesser = schrift;
        groesser.setPointSizeF(schrift.pointSizeF() + mehr);
        QApplication::setFont(groesser);
        const QString wo = QStringLiteral("%1 pt").arg(groesser.pointSizeF());
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
        const std::vector<fensterliste::Fenster> fenster = fensterliste::alle();
        const auto e = std::find_if(fenster.begin(), fenster.end(), [](const auto& x) { return x.name == u"StammdatenGebäude.OPBuchen"; });
        ASSERT_TRUE(e != fenster.end());
        int zeilen = 0;
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, *e, [&](QWidget* w) {
            if (w->objectName() != u"OPAutomatik") return;
            for (const QString& wahl : {QStringLiteral("&Zahlungsbuchungen"), QStringLiteral("Hausgeld")})
                for (QRadioButton* r : w->findChildren<QRadioButton*>())
                    if (r->text() == wahl) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
            auto* zeitraum = w->findChild<QComboBox*>(QStringLiteral("TDBCombo1_2"));
            zeitraum->setFocus();
            while (zeitraum->currentIndex() < 1) QTest::keyClick(zeitraum, Qt::Key_Down);
            QTest::qWait(30);
            auto* v = w->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
            zeilen = v->model()->rowCount();
            foto(w, QStringLiteral("OPAutomatik 1024x703 ") + wo);
            fehler << abgeschnitteneTexte(v, wo);
            for (int z = 0; z < zeilen; ++z)
                for (int s = 0; s < v->model()->columnCount(); ++s) {
                    const QModelIndex i = v->model()->index(z, s);
                    const QString t = i.data().toString();
                    if (const QString bild = zellbild(v, i); istZahl(t) && bild != t)
                        fehler << QStringLiteral("%1: Spalte \"%2\" zeigt \"%3\" für \"%4\"")
                                      .arg(wo, v->model()->headerData(s, Qt::Horizontal).toString().replace(u'\n', u' '), bild, t);
                }
        });
        EXPECT_FALSE(g.dialog.isEmpty()) << wo.toStdString();
        EXPECT_EQ(zeilen, 3) << wo.toStdString();
    }
    QApplication::setFont(schrift);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

namespace {

// The texts an open drop-down cuts in the rows it shows, in the columns that lie in its view as it
// opens and that their window gave no width of its own (the settlement's lists keep their shares
// of the box), and a row of a combo's list that its scroll bar or its edge covers in part. A list
// as wide as the screen may cut them.
QStringList aufgeklapptGeschnitten(QWidget* combo, const QString& wo)
{
    QStringList r;
    QAbstractItemView* v = nullptr;
    auto* tdb = qobject_cast<ui::TDBCombo*>(combo);
    auto* qc = qobject_cast<QComboBox*>(combo);
    if (tdb) {
        tdb->OpenCombo();
        v = tdb->liste()->ansicht();
    } else if (qc) {
        qc->showPopup();
        v = qc->view();
    }
    if (!v) return r;
    QTest::qWait(20);
    const QString name = wo + u'/' + (combo->objectName().isEmpty() ? QString::fromLatin1(combo->metaObject()->className()) : combo->objectName());
    foto(v->window(), QStringLiteral("Liste ") + QString(name).replace(u'/', u' '));
    const QAbstractItemModel* m = v->model();
    const int breite = v->viewport()->width(), hoehe = v->viewport()->height();
    const bool schirmbreit = v->window()->width() >= combo->screen()->availableGeometry().width();
    const int rand = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    for (int z = 0; z < m->rowCount(); ++z)
        for (int s = 0; s < m->columnCount(); ++s) {
            const QModelIndex i = m->index(z, s);
            const QRect zelle = v->visualRect(i);
            if (zelle.isEmpty() || zelle.left() >= breite || zelle.top() >= hoehe || zelle.bottom() < 0) continue;
            const QString text = i.data().toString().trimmed();
            if (text.isEmpty()) continue;
            QFont f = v->font();
            if (const QVariant fv = i.data(Qt::FontRole); fv.isValid()) f = fv.value<QFont>();
            const bool eigeneBreite = tdb && tdb->liste()->spalte(s) && tdb->liste()->spalte(s)->breiteVorgegeben();
            if (const int noetig = QFontMetrics(f).horizontalAdvance(text) + rand; noetig > zelle.width() && !schirmbreit && !eigeneBreite)
                r << QStringLiteral("%1: \"%2\" braucht %3 von %4 Pixeln").arg(name, text).arg(noetig).arg(zelle.width());
            if (tdb && z < tdb->MaxDropDownItems && zelle.bottom() >= hoehe)
                r << QStringLiteral("%1: Zeile %2 nur zum Teil zu sehen").arg(name).arg(z + 1);
        }
    if (tdb) tdb->CloseCombo();
    else qc->hidePopup();
    QTest::qWait(10);
    r.removeDuplicates();
    return r;
}

// Every visible combo of a window opened in turn.
QStringList aufgeklappteListen(QWidget* w, const QString& wo)
{
    QStringList r;
    QList<QWidget*> combos;
    for (auto* c : w->findChildren<ui::TDBCombo*>())
        if (c->isVisible() && c->isEnabled()) combos << c;
    for (auto* c : w->findChildren<QComboBox*>())
        if (c->isVisible() && c->isEnabled()) combos << c;
    for (QWidget* c : combos) r << aufgeklapptGeschnitten(c, wo);
    return r;
}

} // namespace

// Every combo's drop-down at 1024 x 703, in every window and dialog of the sweep (on each of its
// pages) and in the windows that offer their combos for a new record (F9): a text in a column
// without a width of its window's is whole, taking the room the list leaves beside its columns or
// a wider list (the building list of a new booking), and no row lies under the list's scroll bar.
TEST_F(Breitenschau, AufgeklappteListenZeigenIhreTexteGanzBei1024x703)
{
    QStringList fehler;
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        const auto ansehen = [&](QWidget* w) {
            jedeSeite(w, [&](const QString& seite) { fehler << aufgeklappteListen(w, e.name + seite); });
        };
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, e, ansehen);
        if (g.fenster && g.fenster->widget()) ansehen(g.fenster->widget());
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
    for (const QString& name : {QStringLiteral("BuchenBearbeiten"), QStringLiteral("StammdatenKonten"), QStringLiteral("StammdatenVorlagen"),
                               QStringLiteral("OPPersonenkonten")}) {
        SCOPED_TRACE(name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        QTest::qWait(50);
        QWidget* fokus = QApplication::focusWidget();
        QTest::keyClick(fokus && sw->widget()->isAncestorOf(fokus) ? fokus : sw->widget(), Qt::Key_F9);
        QTest::qWait(50);
        ASSERT_TRUE(sw && sw->widget());
        fehler << aufgeklappteListen(sw->widget(), name + QStringLiteral(" F9"));
        for (QMdiSubWindow* x : f.mdiArea()->subWindowList()) x->close();
        QTest::qWait(20);
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// Large bookings on the bank account at 1024 x 703: its first booking of the year made one of
// seven digits, a later payment one taken back below zero, its last payment one of six digits;
// the booking window opened from the menu at its default size, each of the bank's bookings
// clicked in turn, then a new booking on the bank begun. Every balance of both grids (before, the
// booking, after: seven digits beside six on one side and the other) is drawn whole, none as the
// cut mark: the grids take the room the inputs leave, and the inputs stay whole.
TEST_F(Breitenschau, DieSaldenZeigenSiebenstelligeBetraegeGanzBei1024x703)
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute(QStringLiteral("UPDATE Journal SET Gegenkonto = '4200', UStKonto = Null, UStBetrag = 0, Brutto = 1234567.89, Netto = 1234567.89, EA = False "
                             "WHERE LfdNr = (SELECT Min(LfdNr) FROM Journal WHERE Ausgangskonto = '1200' AND OPKontoNr Is Null)"),
              db::dbFailOnError);
    d.Execute(QStringLiteral("UPDATE Journal SET Gegenkonto = '4200', UStKonto = Null, UStBetrag = 0, Brutto = 190000, Netto = 190000, EA = True "
                             "WHERE LfdNr = (SELECT Max(LfdNr) FROM Journal WHERE Ausgangskonto = '1200' AND OPKontoNr Is Null)"),
              db::dbFailOnError);
    // A payment taken back, below zero, before it.
    d.Execute(QStringLiteral("UPDATE Journal SET Gegenkonto = '4200', UStKonto = Null, UStBetrag = 0, Brutto = -98765.43, Netto = -98765.43, EA = True "
                             "WHERE LfdNr = (SELECT Max(LfdNr) FROM Journal WHERE Ausgangskonto = '1200' AND OPKontoNr Is Null AND LfdNr < "
                             "(SELECT Max(LfdNr) FROM Journal WHERE Ausgangskonto = '1200' AND OPKontoNr Is Null))"),
              db::dbFailOnError);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    const QPointer<QMdiSubWindow> sw = buchungsfenster(f);
    ASSERT_TRUE(sw && sw->widget());
    QWidget* w = sw->widget();
    auto* journal = w->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    ASSERT_TRUE(journal);
    QTableView* v = journal->ansicht();
    QAbstractItemModel* m = v->model();
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList koepfe;
    int konto = -1;
    for (int s = 0; s < m->columnCount(); ++s) {
        koepfe << m->headerData(s, Qt::Horizontal).toString();
        if (m->headerData(s, Qt::Horizontal).toString() == u"AusgKto" && !v->isColumnHidden(s)) konto = s;
    }
    ASSERT_GE(konto, 0) << koepfe.join(u'|').toStdString();
    QStringList fehler, siebenstellig;
    // The grids take their room once the window has laid itself out anew: wait for that state.
    const auto pruefen = [&](const QString& wo, QStringList* lang) {
        QStringList f;
        for (QTableView* t : w->findChildren<QTableView*>()) {
            if (t == v || !t->isVisible() || t->model()->columnCount() != 3) continue;
            for (int r = 0; r < 3; ++r)
                for (int s = 1; s < 3; ++s) {
                    const QModelIndex i = t->model()->index(r, s);
                    const QString text = i.data().toString();
                    if (text.isEmpty()) continue;
                    if (lang && (text.size() >= 12 || text.startsWith(u'-'))) *lang << text;
                    if (const QString bild = zellbild(t, i); bild != text)
                        f << QStringLiteral("%1: %2 Zeile %3 Spalte %4: \"%5\" gezeigt als \"%6\"").arg(wo, t->objectName()).arg(r).arg(s).arg(text, bild);
                }
        }
        return f;
    };
    const auto ansehen = [&](const QString& wo) {
        (void)QTest::qWaitFor([&] { return pruefen(wo, nullptr).isEmpty(); }, 3000);
        fehler << pruefen(wo, &siebenstellig);
    };
    for (int z = 0; z < m->rowCount(); ++z) {
        if (m->index(z, konto).data().toString() != u"1200") continue;
        v->scrollTo(m->index(z, konto));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(m->index(z, konto)).center());
        ansehen(QStringLiteral("LfdNr %1").arg(m->index(z, 0).data().toString()));
    }
    foto(w, QStringLiteral("Buchungsfenster mit siebenstelligen Salden 1024x703"));
    // The room comes from the inputs beyond what they need to show whole.
    EXPECT_EQ(fensterpruefung::abgeschnitteneEingaben(w), QStringList());
    // A new booking on the bank: its balance before is the balance after its last booking.
    QTest::keyClick(v, Qt::Key_F9);
    QTest::qWait(50);
    auto* ausgang = w->findChild<ui::TDBCombo*>(QStringLiteral("KontoAusgang"));
    ASSERT_TRUE(ausgang && ausgang->isVisible());
    // Through the entries as the user goes: date, voucher, template, text, side, then the accounts.
    const auto tippen = [](const QString& text) {
        if (!text.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(10);
    };
    for (const char* eingabe : {"", "999", "", "Zinsen", "", "1200", "4400"}) tippen(QString::fromLatin1(eingabe));
    QTest::qWait(50);
    foto(w, QStringLiteral("Neue Buchung mit siebenstelligem Vorsaldo 1024x703"));
    ansehen(QStringLiteral("neue Buchung"));
    antworten->antworten = {ui::vbNo};
    EXPECT_TRUE(siebenstellig.contains(QStringLiteral("-98.765,43"))) << siebenstellig.join(u'|').toStdString();
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}
