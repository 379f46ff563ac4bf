#include "platform/ui/festespalten.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace ui {

namespace {

// The fixed part's rows to where the table's are. The fixed part may lay its rows out later than
// the table scrolls (rows just read on): its bar goes as far as the table's, or it would stop short
// and take the table back with it.
void zeilenRollen(QTableView* t, QTableView* f)
{
    QScrollBar* eigene = f->verticalScrollBar();
    const int wert = t->verticalScrollBar()->value();
    if (eigene->maximum() < wert) eigene->setMaximum(t->verticalScrollBar()->maximum());
    eigene->setValue(wert);
}

// The corner button a table view keeps above its row selectors (null without one): its own, not
// one of a view lying over it.
QWidget* ecke(const QTableView* v)
{
    return v ? v->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

class Zeilenkopplung : public QObject {
public:
    Zeilenkopplung(QTableView* tabelle, QTableView* fest);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Held as objects, as FesteSpalten holds them.
    QTableView* tabelle() const { return qobject_cast<QTableView*>(m_tabelleObjekt.data()); }
    QTableView* fest() const { return qobject_cast<QTableView*>(m_festObjekt.data()); }
    // The fixed part's row selectors take the table's rule: the heights rows start with, the
    // least height and whether the user may size them. True when the rule changed: the rows
    // then have to be taken over again.
    bool regelFolgen();
    // Rows von..bis (all for -1) take the table's heights, after its rule.
    void zeilenFolgen(int von = 0, int bis = -1);
    // The row fits the cells of both parts.
    void einpassen(int zeile);
    QPointer<QObject> m_tabelleObjekt;
    QPointer<QObject> m_festObjekt;
    bool m_abgleich = false;
    bool m_nachholen = false;
};

Zeilenkopplung::Zeilenkopplung(QTableView* t, QTableView* f)
    : QObject(f)
    , m_tabelleObjekt(t)
    , m_festObjekt(f)
{
    QHeaderView* tk = t->verticalHeader();
    QHeaderView* fk = f->verticalHeader();
    connect(tk, &QHeaderView::sectionResized, this, [this](int zeile) { zeilenFolgen(zeile, zeile); });
    // A row sized in the fixed part (its row selectors, the program) is sized in the table, which
    // holds the heights.
    connect(fk, &QHeaderView::sectionResized, this, [this](int zeile, int, int neu) {
        if (QTableView* tab = tabelle(); tab && !m_abgleich && tab->rowHeight(zeile) != neu) tab->setRowHeight(zeile, neu);
    });
    // Each view fits a row to its own cells; the row is both's.
    for (QHeaderView* k : {tk, fk}) connect(k, &QHeaderView::sectionHandleDoubleClicked, this, [this](int zeile) { einpassen(zeile); });
    connect(t->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (tabelle() && fest()) zeilenRollen(tabelle(), fest());
    });
    connect(f->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int wert) {
        if (QTableView* tab = tabelle()) tab->verticalScrollBar()->setValue(wert);
    });
    if (QAbstractItemModel* m = t->model()) {
        // Both views' headers have made their sections for the new rows already.
        connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& eltern, int von, int bis) {
            if (!eltern.isValid()) zeilenFolgen(von, bis);
        });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { zeilenFolgen(); });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { zeilenFolgen(); });
    }
    t->installEventFilter(this);
    f->viewport()->installEventFilter(this);
    fk->viewport()->installEventFilter(this);
    zeilenFolgen();
    zeilenRollen(t, f);
}

bool Zeilenkopplung::regelFolgen()
{
    QTableView* t = tabelle();
    QTableView* f = fest();
    if (!t || !f) return false;
    QHeaderView* tk = t->verticalHeader();
    QHeaderView* fk = f->verticalHeader();
    bool neu = false;
    const bool vorher = m_abgleich;
    m_abgleich = true;
    if (fk->minimumSectionSize() != tk->minimumSectionSize()) {
        fk->setMinimumSectionSize(tk->minimumSectionSize());
        neu = true;
    }
    if (fk->defaultSectionSize() != tk->defaultSectionSize()) {
        fk->setDefaultSectionSize(tk->defaultSectionSize());
        neu = true;
    }
    // The rule is read from a row: a header without rows tells none.
    if (tk->count() > 0 && fk->count() > 0 && fk->sectionResizeMode(0) != tk->sectionResizeMode(0)) {
        fk->setSectionResizeMode(tk->sectionResizeMode(0));
        neu = true;
    }
    m_abgleich = vorher;
    return neu;
}

void Zeilenkopplung::zeilenFolgen(int von, int bis)
{
    QTableView* t = tabelle();
    QTableView* f = fest();
    if (!t || !f || m_abgleich) return;
    if (regelFolgen() || bis < 0) {
        von = 0;
        bis = t->verticalHeader()->count() - 1;
    }
    m_abgleich = true;
    for (int z = von; z <= bis && z < f->verticalHeader()->count(); ++z)
        if (const int h = t->rowHeight(z); f->rowHeight(z) != h) f->setRowHeight(z, h);
    m_abgleich = false;
}

void Zeilenkopplung::einpassen(int zeile)
{
    QTableView* t = tabelle();
    QTableView* f = fest();
    if (!t || !f) return;
    // Public in the item view, where the table view has it protected.
    int h = static_cast<const QAbstractItemView*>(t)->sizeHintForRow(zeile);
    if (f->isVisible()) h = std::max(h, static_cast<const QAbstractItemView*>(f)->sizeHintForRow(zeile));
    for (const QHeaderView* k : {t->verticalHeader(), f->verticalHeader()})
        if (k->isVisible()) h = std::max(h, k->sectionSizeHint(zeile));
    t->setRowHeight(zeile, h);
}

bool Zeilenkopplung::eventFilter(QObject* o, QEvent* e)
{
    QTableView* t = tabelle();
    QTableView* f = fest();
    if (!t || !f) return false;
    if (o == t && (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)) {
        // Once the program has given the table the rows' new height too.
        if (!m_nachholen) {
            m_nachholen = true;
            QTimer::singleShot(0, this, [this] {
                m_nachholen = false;
                zeilenFolgen();
            });
        }
    } else if (o == f->verticalHeader()->viewport()) {
        // The rule as it is when the mouse comes to a border, before the header shows whether it
        // can be dragged.
        const QEvent::Type art = e->type();
        if ((art == QEvent::Enter || art == QEvent::MouseMove || art == QEvent::MouseButtonPress || art == QEvent::MouseButtonDblClick) && !m_abgleich
            && regelFolgen())
            zeilenFolgen();
    } else if (o == f->viewport() && e->type() == QEvent::Wheel) {
        // The wheel over the fixed part scrolls the table, as it does over the table.
        const auto* w = static_cast<QWheelEvent*>(e);
        QWheelEvent weiter(t->viewport()->mapFromGlobal(w->globalPosition()), w->globalPosition(), w->pixelDelta(), w->angleDelta(),
                           w->buttons(), w->modifiers(), w->phase(), w->inverted(), w->source(), w->pointingDevice());
        QCoreApplication::sendEvent(t->viewport(), &weiter);
        e->setAccepted(weiter.isAccepted());
        return true;
    }
    return false;
}

} // namespace

void zeilenKoppeln(QTableView* tabelle, QTableView* fest)
{
    if (tabelle && fest) new Zeilenkopplung(tabelle, fest);
}

FesteSpalten::FesteSpalten(QTableView* tabelle, int anzahl)
    : QObject(tabelle)
    , m_tabelleObjekt(tabelle)
{
    auto* fest = new QTableView(tabelle);
    m_festObjekt = fest;
    fest->setObjectName(tabelle->objectName() + QStringLiteral("_fest"));
    fest->setModel(tabelle->model());
    fest->setSelectionModel(tabelle->selectionModel());
    fest->setItemDelegate(tabelle->itemDelegate());
    // The fixed part only shows: the delegate's editors belong to the table.
    QObject::disconnect(tabelle->itemDelegate(), nullptr, fest, nullptr);
    fest->setFocusPolicy(Qt::NoFocus);
    fest->setSelectionBehavior(tabelle->selectionBehavior());
    fest->setSelectionMode(tabelle->selectionMode());
    fest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fest->setVerticalScrollMode(tabelle->verticalScrollMode());
    fest->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fest->horizontalHeader()->setSectionsClickable(false);
    // Read from the header itself: the table may not be shown yet, and a header not shown for that
    // alone would leave its width empty beside the fixed columns.
    fest->verticalHeader()->setVisible(!tabelle->verticalHeader()->isHidden());
    fest->setShowGrid(tabelle->showGrid());
    fest->setFrameShape(QFrame::NoFrame);
    fest->setWordWrap(tabelle->wordWrap());
    fest->setStyleSheet(QStringLiteral("QTableView { border-right: 2px solid palette(mid); }"));
    tabelle->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(tabelle->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logisch, int, int neu) {
        nachrasten();
        if (!this->fest()) return;
        this->fest()->setColumnWidth(logisch, neu);
        anpassen();
    });
    // Sideways by whole columns: whatever moved the bar, it comes to rest where a column starts
    // beside the fixed part, at the next start in the direction it moved; a step of the bar's
    // arrows is one column, a drag comes to rest when it is let go.
    QScrollBar* leiste = tabelle->horizontalScrollBar();
    m_letzterWert = leiste->value();
    connect(leiste, &QScrollBar::valueChanged, this, [this](int wert) {
        const int vorher = m_letzterWert;
        m_letzterWert = wert;
        QTableView* t = this->tabelle();
        if (m_rasten || !t || t->horizontalScrollBar()->isSliderDown()) return;
        const int richtung = wert > vorher ? 1 : wert < vorher ? -1 : 0;
        const bool schritt = richtung != 0 && std::abs(wert - vorher) <= t->horizontalScrollBar()->singleStep();
        const int ziel = schritt ? naechsterHalt(vorher, richtung) : einrasten(wert, richtung);
        if (ziel != wert) rasterSetzen(ziel);
        else m_linkeSpalte = spalteAmRand();
    });
    connect(leiste, &QScrollBar::sliderReleased, this, [this] {
        if (QTableView* t = this->tabelle()) rasterSetzen(einrasten(t->horizontalScrollBar()->value(), 0));
    });
    connect(leiste, &QScrollBar::rangeChanged, this, [this] {
        bereichAusrichten();
        nachrasten();
    });
    zeilenKoppeln(tabelle, fest);
    // A cell moved to by the keys is not left under the fixed part. The grids draw the current row
    // across all its cells: the fixed part draws the rows anew with the table, whichever part the
    // current cell is in.
    connect(tabelle->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i, const QModelIndex& vorher) {
        if (QTableView* f = this->fest(); f && m_anzahl > 0 && i.row() != vorher.row()) f->viewport()->update();
        // The table has brought a cell of the fixed part into its view by scrolling back to it,
        // though the fixed part shows it already: where the user acts in the fixed part, the
        // scrolling part stays where it was, or a row would show another column's figures beside
        // it than the ones it showed.
        if (QTableView* t = this->tabelle(); t && m_halten && imFestenTeil(t->currentIndex()) && t->horizontalScrollBar()->value() != m_haltWert)
            rasterSetzen(m_haltWert);
        QTimer::singleShot(0, this, [this, spalte = i.column()] { sichtbarMachen(spalte); });
    });
    // New columns are no longer those the old one beside the fixed part was among.
    connect(tabelle->model(), &QAbstractItemModel::modelReset, this, [this] {
        m_linkeSpalte = -1;
        spaltenAbgleichen();
    });
    connect(tabelle->model(), &QAbstractItemModel::columnsInserted, this, [this] {
        m_linkeSpalte = -1;
        spaltenAbgleichen();
    });
    connect(tabelle->model(), &QAbstractItemModel::columnsRemoved, this, [this] {
        m_linkeSpalte = -1;
        spaltenAbgleichen();
    });
    connect(tabelle->model(), &QAbstractItemModel::layoutChanged, this, [this] { spaltenAbgleichen(); });
    tabelle->installEventFilter(this);
    tabelle->viewport()->installEventFilter(this);
    tabelle->horizontalHeader()->installEventFilter(this);
    for (QWidget* teil : {fest->viewport(), fest->horizontalHeader()->viewport(), fest->verticalHeader()->viewport()}) teil->installEventFilter(this);
    if (QWidget* e = ecke(fest)) e->installEventFilter(this);
    setAnzahl(anzahl);
}

// The view goes with the table; taken away alone, it goes later, as the table may be deleting
// its children right now.
FesteSpalten::~FesteSpalten()
{
    if (this->fest()) this->fest()->deleteLater();
}

void FesteSpalten::setAnzahl(int anzahl)
{
    m_anzahl = std::max(0, anzahl);
    spaltenAbgleichen();
}

void FesteSpalten::spaltenAbgleichen()
{
    QTableView* t = tabelle();
    QTableView* f = fest();
    if (!f || !t || m_abgleich) return;
    // Without a fixed part there is nothing to follow (a long list's rows among it).
    if (m_anzahl <= 0) {
        anpassen();
        return;
    }
    m_abgleich = true;
    QHeaderView* kopf = t->horizontalHeader();
    const int spalten = t->model() ? t->model()->columnCount() : 0;
    // The fixed part shows the first columns in the table's order; the table keeps them too, under it.
    for (int logisch = 0; logisch < spalten; ++logisch) {
        const bool vorn = kopf->visualIndex(logisch) < m_anzahl;
        f->setColumnHidden(logisch, !vorn || t->isColumnHidden(logisch));
        f->setColumnWidth(logisch, t->columnWidth(logisch));
        f->horizontalHeader()->moveSection(f->horizontalHeader()->visualIndex(logisch), kopf->visualIndex(logisch));
    }
    m_abgleich = false;
    anpassen();
}

void FesteSpalten::anpassen()
{
    QTableView* t = tabelle();
    QTableView* f = fest();
    if (!f || !t) return;
    if (m_anzahl <= 0) {
        f->hide();
        return;
    }
    QHeaderView* kopf = t->horizontalHeader();
    int breite = 0;
    for (int v = 0; v < std::min(m_anzahl, kopf->count()); ++v) {
        const int logisch = kopf->logicalIndex(v);
        if (!t->isColumnHidden(logisch)) breite += t->columnWidth(logisch);
    }
    const int rahmen = t->frameWidth();
    const bool zeilenkopf = !t->verticalHeader()->isHidden();
    const int links = zeilenkopf ? t->verticalHeader()->width() : 0;
    f->verticalHeader()->setVisible(zeilenkopf);
    f->horizontalHeader()->setFixedHeight(kopf->height());
    f->verticalHeader()->setFixedWidth(links);
    f->setGeometry(rahmen, rahmen, links + breite, kopf->height() + t->viewport()->height());
    zeilenRollen(t, f);
    f->show();
    f->raise();
}

void FesteSpalten::sichtbarMachen(int spalte)
{
    QTableView* t = tabelle();
    QTableView* f = fest();
    if (!f || !t || m_anzahl <= 0 || spalte < 0) return;
    QHeaderView* kopf = t->horizontalHeader();
    if (kopf->visualIndex(spalte) < m_anzahl) return;
    const int festBreite = f->width() - (t->verticalHeader()->isHidden() ? 0 : t->verticalHeader()->width());
    const int x = t->columnViewportPosition(spalte);
    if (x < festBreite) t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->value() - (festBreite - x));
}

int FesteSpalten::festeBreite() const
{
    QTableView* t = tabelle();
    if (!t || m_anzahl <= 0) return 0;
    QHeaderView* kopf = t->horizontalHeader();
    int breite = 0;
    for (int v = 0; v < std::min(m_anzahl, kopf->count()); ++v)
        if (!kopf->isSectionHidden(kopf->logicalIndex(v))) breite += kopf->sectionSize(kopf->logicalIndex(v));
    return breite;
}

std::vector<int> FesteSpalten::raster() const
{
    std::vector<int> r{0};
    QTableView* t = tabelle();
    if (!t) return r;
    QHeaderView* kopf = t->horizontalHeader();
    const int fest = festeBreite();
    for (int v = std::max(0, m_anzahl); v < kopf->count(); ++v) {
        const int logisch = kopf->logicalIndex(v);
        if (kopf->isSectionHidden(logisch) || kopf->sectionSize(logisch) <= 0) continue;
        if (const int wert = kopf->sectionPosition(logisch) - fest; wert > r.back()) r.push_back(wert);
    }
    // A last column wider than the room beside the fixed part ends where the table ends.
    if (const int ende = std::max(0, kopf->length() - t->viewport()->width()); ende > r.back()) r.push_back(ende);
    return r;
}

int FesteSpalten::einrasten(int wert, int richtung) const
{
    const std::vector<int> r = raster();
    const auto danach = std::lower_bound(r.begin(), r.end(), wert);
    if (danach != r.end() && *danach == wert) return wert;
    if (richtung > 0) return danach != r.end() ? *danach : r.back();
    if (richtung < 0 || danach == r.end()) return danach != r.begin() ? *std::prev(danach) : r.front();
    const int davor = danach != r.begin() ? *std::prev(danach) : *danach;
    return wert - davor <= *danach - wert ? davor : *danach;
}

// The column that starts beside the fixed part at the bar's value (-1 when none does).
int FesteSpalten::spalteAmRand() const
{
    QTableView* t = tabelle();
    if (!t) return -1;
    QHeaderView* kopf = t->horizontalHeader();
    const int ziel = t->horizontalScrollBar()->value() + festeBreite();
    for (int v = std::max(0, m_anzahl); v < kopf->count(); ++v) {
        const int logisch = kopf->logicalIndex(v);
        if (kopf->isSectionHidden(logisch) || kopf->sectionSize(logisch) <= 0) continue;
        if (kopf->sectionPosition(logisch) >= ziel) return kopf->sectionPosition(logisch) == ziel ? logisch : -1;
    }
    return -1;
}

void FesteSpalten::rasterSetzen(int wert)
{
    QTableView* t = tabelle();
    if (!t) return;
    m_rasten = true;
    t->horizontalScrollBar()->setValue(wert);
    m_rasten = false;
    m_letzterWert = t->horizontalScrollBar()->value();
    m_linkeSpalte = spalteAmRand();
}

// The end of the bar where a column starts beside the fixed part, so that the last columns show
// whole there too (the room after them stays empty).
void FesteSpalten::bereichAusrichten()
{
    QTableView* t = tabelle();
    if (!t || m_rasten) return;
    QScrollBar* leiste = t->horizontalScrollBar();
    const int ende = std::max(0, t->horizontalHeader()->length() - t->viewport()->width());
    if (ende == 0) return;
    const int ziel = einrasten(ende, 1);
    if (leiste->maximum() == ziel) return;
    m_rasten = true;
    leiste->setMaximum(ziel);
    m_rasten = false;
}

// After columns changed their widths, the column that started beside the fixed part starts there
// again (or the nearest one does), once the table has laid itself out.
void FesteSpalten::nachrasten()
{
    if (m_nachrasten) return;
    m_nachrasten = true;
    QTimer::singleShot(0, this, [this] {
        m_nachrasten = false;
        QTableView* t = tabelle();
        if (!t || t->horizontalScrollBar()->isSliderDown()) return;
        bereichAusrichten();
        QHeaderView* kopf = t->horizontalHeader();
        const int wert = t->horizontalScrollBar()->value();
        if (m_linkeSpalte >= 0 && m_linkeSpalte < kopf->count() && !kopf->isSectionHidden(m_linkeSpalte) &&
            kopf->visualIndex(m_linkeSpalte) >= m_anzahl)
            rasterSetzen(std::min(kopf->sectionPosition(m_linkeSpalte) - festeBreite(), t->horizontalScrollBar()->maximum()));
        else if (wert > 0)
            rasterSetzen(einrasten(wert, 0));
    });
}

int FesteSpalten::naechsterHalt(int wert, int richtung) const
{
    const std::vector<int> r = raster();
    if (richtung > 0) {
        const auto n = std::upper_bound(r.begin(), r.end(), wert);
        return n != r.end() ? *n : wert;
    }
    const auto n = std::lower_bound(r.begin(), r.end(), wert);
    return n != r.begin() ? *std::prev(n) : wert;
}

void FesteSpalten::blaettern(int richtung)
{
    QTableView* t = tabelle();
    if (!t || richtung == 0) return;
    QScrollBar* leiste = t->horizontalScrollBar();
    bereichAusrichten();
    rasterSetzen(std::min(naechsterHalt(leiste->value(), richtung), leiste->maximum()));
    // The current cell goes to the column now beside the fixed part: out of the fixed part, and in
    // view, so that the next row is entered without scrolling sideways.
    const QModelIndex i = t->currentIndex();
    const int spalte = spalteAmRand();
    if (!i.isValid() || spalte < 0 || spalte == i.column()) return;
    const bool rollen = t->hasAutoScroll();
    t->setAutoScroll(false);
    t->setCurrentIndex(t->model()->index(i.row(), spalte));
    t->setAutoScroll(rollen);
}

void FesteSpalten::anDenRand(int spalte)
{
    QTableView* t = tabelle();
    if (!t) return;
    QHeaderView* kopf = t->horizontalHeader();
    if (spalte < 0 || spalte >= kopf->count() || kopf->isSectionHidden(spalte) || kopf->visualIndex(spalte) < m_anzahl) return;
    // The bar's range follows new widths only once the table lays itself out, later: a value set
    // before would stop at the old end.
    t->doItemsLayout();
    bereichAusrichten();
    rasterSetzen(std::min(kopf->sectionPosition(spalte) - festeBreite(), t->horizontalScrollBar()->maximum()));
}

bool FesteSpalten::imFestenTeil(const QModelIndex& i) const
{
    QTableView* t = tabelle();
    return t && m_anzahl > 0 && i.isValid() && t->horizontalHeader()->visualIndex(i.column()) < m_anzahl;
}

FesteSpalten* FesteSpalten::von(const QAbstractItemView* ansicht)
{
    return ansicht ? ansicht->findChild<FesteSpalten*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

SeitlichHalten::SeitlichHalten(QTableView* tabelle, const QModelIndex& ziel)
    : m_tabelle(tabelle)
{
    if (const FesteSpalten* f = FesteSpalten::von(tabelle); f && f->imFestenTeil(ziel)) m_wert = tabelle->horizontalScrollBar()->value();
}

SeitlichHalten::~SeitlichHalten()
{
    if (!m_tabelle || m_wert < 0 || m_tabelle->horizontalScrollBar()->value() == m_wert) return;
    // Straight back, not by the raster's steps from where the table scrolled to.
    if (FesteSpalten* f = FesteSpalten::von(m_tabelle)) f->rasterSetzen(m_wert);
}

void FesteSpalten::stehenLassen()
{
    QTableView* t = tabelle();
    if (!t) return;
    m_haltWert = t->horizontalScrollBar()->value();
    if (m_halten) return;
    m_halten = true;
    // Only for what this event does.
    QTimer::singleShot(0, this, [this] { m_halten = false; });
}

bool FesteSpalten::eventFilter(QObject* o, QEvent* e)
{
    // A click or a drag in the fixed part, or a key that moves the current cell into it (within
    // it, or Home, Tab round to the next row, Shift+Tab from the scrolling part): the scrolling
    // part stays. A key that moves it among the scrolling columns brings that cell into view.
    QTableView* f = fest();
    if (f && o == f->viewport()
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick
            || (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton)))
        stehenLassen();
    if (QTableView* t = tabelle(); t && o == t && e->type() == QEvent::KeyPress) stehenLassen();
    const bool festeEcke = f && o->parent() == f && qobject_cast<QAbstractButton*>(o);
    if (f && (festeEcke || o == f->viewport() || o == f->horizontalHeader()->viewport() || o == f->verticalHeader()->viewport())) {
        QTableView* t = tabelle();
        if (!t) return false;
        const auto weitergeben = [&](QWidget* ziel) {
            const auto* m = static_cast<QMouseEvent*>(e);
            QMouseEvent weiter(e->type(), ziel->mapFromGlobal(m->globalPosition()), m->globalPosition(), m->button(), m->buttons(),
                               m->modifiers());
            QCoreApplication::sendEvent(ziel, &weiter);
        };
        const bool maus = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick
                          || e->type() == QEvent::MouseButtonRelease;
        // The corner above the row selectors is the table's corner, whatever it does with a click.
        if (festeEcke) {
            QWidget* ziel = ecke(t);
            if (!maus || !ziel) return false;
            weitergeben(ziel);
            return true;
        }
        // The fixed part shows the table's own rows and headings: a right click on its cells, its
        // headings or its row selectors is the table's, so the table's pop-up opens over both
        // parts. The fixed part then ends its own click as usual.
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            QWidget* ziel = o == f->viewport()                      ? t->viewport()
                            : o == f->horizontalHeader()->viewport() ? t->horizontalHeader()->viewport()
                                                                     : t->verticalHeader()->viewport();
            weitergeben(ziel);
        }
        return false;
    }
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest) anpassen();
    return QObject::eventFilter(o, e);
}

} // namespace ui
