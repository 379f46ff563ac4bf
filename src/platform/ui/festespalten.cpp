#include "platform/ui/festespalten.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace ui {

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
    fest->verticalHeader()->setVisible(tabelle->verticalHeader()->isVisible());
    fest->setShowGrid(tabelle->showGrid());
    fest->setFrameShape(QFrame::NoFrame);
    fest->setWordWrap(tabelle->wordWrap());
    fest->setStyleSheet(QStringLiteral("QTableView { border-right: 2px solid palette(mid); }"));
    tabelle->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(tabelle->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logisch, int, int neu) {
        if (!this->fest()) return;
        this->fest()->setColumnWidth(logisch, neu);
        anpassen();
    });
    connect(tabelle->verticalHeader(), &QHeaderView::sectionResized, this, [this](int logisch, int, int neu) {
        if (this->fest()) this->fest()->setRowHeight(logisch, neu);
    });
    connect(tabelle->verticalScrollBar(), &QScrollBar::valueChanged, fest->verticalScrollBar(), &QScrollBar::setValue);
    connect(fest->verticalScrollBar(), &QScrollBar::valueChanged, tabelle->verticalScrollBar(), &QScrollBar::setValue);
    // A cell moved to by the keys is not left under the fixed part.
    connect(tabelle->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        QTimer::singleShot(0, this, [this, spalte = i.column()] { sichtbarMachen(spalte); });
    });
    connect(tabelle->model(), &QAbstractItemModel::modelReset, this, [this] { spaltenAbgleichen(); });
    connect(tabelle->model(), &QAbstractItemModel::columnsInserted, this, [this] { spaltenAbgleichen(); });
    connect(tabelle->model(), &QAbstractItemModel::columnsRemoved, this, [this] { spaltenAbgleichen(); });
    connect(tabelle->model(), &QAbstractItemModel::layoutChanged, this, [this] { spaltenAbgleichen(); });
    tabelle->installEventFilter(this);
    tabelle->viewport()->installEventFilter(this);
    tabelle->horizontalHeader()->installEventFilter(this);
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
    const int zeilen = t->model() ? t->model()->rowCount() : 0;
    for (int z = 0; z < zeilen; ++z) f->setRowHeight(z, t->rowHeight(z));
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
    const int links = t->verticalHeader()->isVisible() ? t->verticalHeader()->width() : 0;
    f->horizontalHeader()->setFixedHeight(kopf->height());
    f->verticalHeader()->setFixedWidth(links);
    f->setGeometry(rahmen, rahmen, links + breite, kopf->height() + t->viewport()->height());
    f->verticalScrollBar()->setValue(t->verticalScrollBar()->value());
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
    const int festBreite = f->width() - (t->verticalHeader()->isVisible() ? t->verticalHeader()->width() : 0);
    const int x = t->columnViewportPosition(spalte);
    if (x < festBreite) t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->value() - (festBreite - x));
}

bool FesteSpalten::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest) anpassen();
    return QObject::eventFilter(o, e);
}

} // namespace ui
