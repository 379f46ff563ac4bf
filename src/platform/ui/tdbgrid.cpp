#include "platform/ui/tdbgrid.h"
#include "platform/ui/bilddatei.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/nachschrift.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/festespalten.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbgrid_intern.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/ui/zahlenraum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/currency.h"
#include "platform/vb/laufzeitfehler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <cmath>
#include <stdexcept>

namespace ui {

// ---------------------------------------------------------------- Column

void Column::setDataField(const QString& f)
{
    m_dataField = f;
    if (m_grid) m_grid->feldIndizesSetzen();
}
void Column::setCaption(const QString& c)
{
    m_caption = c;
    if (m_grid) emit m_grid->m_modell->headerDataChanged(Qt::Horizontal, m_index, m_index);
}
void Column::setVisible(bool v)
{
    m_visible = v;
    if (!m_grid) return;
    m_grid->m_ansicht->setColumnHidden(m_index, !v);
    if (!v) m_grid->aktuelleSpalteZeigen();
}
double Column::Width() const { return m_breiteTwips; }
void Column::setWidth(double twips)
{
    m_breiteTwips = std::max(0.0, twips);
    m_breiteVorgegeben = true;
    if (m_grid) {
        m_grid->m_markierungSync = true;
        m_grid->m_kopf->resizeSection(m_index, twipsZuPixelX(m_breiteTwips));
        // The column widened to the right edge keeps the width as its own and reaches the edge
        // again, its heading and filter cell with its body.
        if (m_grid->m_extendRight && m_index == m_grid->rechteSpalte()) {
            m_grid->m_kopf->setStretchLastSection(false);
            m_grid->m_kopf->setStretchLastSection(true);
        }
        m_grid->m_markierungSync = false;
    }
}
int Column::Order() const { return m_grid ? m_grid->m_kopf->visualIndex(m_index) : m_index; }
void Column::setOrder(int position)
{
    if (!m_grid) return;
    position = std::clamp(position, 0, m_grid->spaltenAnzahl() - 1);
    m_grid->m_markierungSync = true;
    m_grid->m_kopf->moveSection(m_grid->m_kopf->visualIndex(m_index), position);
    m_grid->m_markierungSync = false;
}
Column::Verbund& Column::Verbund::operator=(int wert)
{
    if (wert != m_wert) {
        m_wert = wert;
        m_spalte->verbundGeaendert();
    }
    return *this;
}
void Column::verbundGeaendert()
{
    if (m_grid) m_grid->zellenVerbinden();
}
void Column::setFooterText(const QString& t)
{
    m_footer = t;
    if (m_grid && m_grid->m_fuss) m_grid->m_fuss->update();
}
void Column::setFilterText(const QString& t)
{
    m_filter = t;
    if (m_grid)
        if (QLineEdit* e = m_grid->filterFeld(m_index); e && e->text() != t) {
            m_grid->m_programmSetztFilter = true;
            e->setText(t);
            m_grid->m_programmSetztFilter = false;
        }
}
QVariant Column::Value() const { return m_grid ? CellValue(m_grid->Bookmark()) : QVariant(); }
QString Column::Text() const { return anzeigeText(Value()); }
QVariant Column::CellValue(const QVariant& bookmark) const
{
    if (!m_grid) return {};
    qint64 z = m_grid->zeileVonBookmark(bookmark);
    return z < 0 ? QVariant() : m_grid->m_modell->rohwert(z, m_index);
}
QString Column::CellText(const QVariant& bookmark) const { return anzeigeText(CellValue(bookmark)); }
void Column::AddRegexCellStyle(int, const ui::Style& style, const QString& regex)
{
    m_regeln.push_back({regex, style.ForeColor, style.BackColor});
}
QString Column::anzeigeText(const QVariant& wert) const
{
    if (ValueItems.Translate)
        if (auto t = ValueItems.uebersetzen(wert)) return *t;
    return zellenText(wert, NumberFormat);
}

// ---------------------------------------------------------------- Columns, SelBookmarks

int Columns::Count() const { return m_g->spaltenAnzahl(); }
Column& Columns::Item(int i) const
{
    if (Column* c = m_g->spalte(i)) return *c;
    throw vb::Laufzeitfehler(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
}
Column* Columns::Item(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_g->spalte(i)->DataField().compare(name, Qt::CaseInsensitive) == 0) return m_g->spalte(i);
    for (int i = 0; i < Count(); ++i)
        if (m_g->spalte(i)->Caption().compare(name, Qt::CaseInsensitive) == 0) return m_g->spalte(i);
    return nullptr;
}
Column& Columns::Add(int position)
{
    auto c = std::make_unique<Column>();
    c->m_grid = m_g;
    position = std::clamp(position, 0, Count());
    m_g->m_spalten.insert(m_g->m_spalten.begin() + position, std::move(c));
    m_g->spaltenGeaendert();
    return *m_g->spalte(position);
}
void Columns::Remove(int position)
{
    if (position < 0 || position >= Count()) return;
    m_g->m_spalten.erase(m_g->m_spalten.begin() + position);
    m_g->spaltenGeaendert();
}

int SelBookmarks::Count() const { return int(m_g->m_markReihe.size()); }
QVariant SelBookmarks::Item(int i) const
{
    if (i < 0 || i >= Count() || !m_g->m_quelle) return {};
    return m_g->m_quelle->bookmark(m_g->m_markReihe[size_t(i)]);
}
void SelBookmarks::Add(const QVariant& bm)
{
    qint64 z = m_g->zeileVonBookmark(bm);
    if (z < 0) return;
    m_g->m_ansicht->selectionModel()->select(m_g->m_modell->index(int(z), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
void SelBookmarks::AddRows(int von, int bis)
{
    von = std::max(von, 0);
    bis = std::min(bis, m_g->m_modell->rowCount() - 1);
    if (von > bis || m_g->m_modell->columnCount() == 0) return;
    m_g->m_ansicht->selectionModel()->select(QItemSelection(m_g->m_modell->index(von, 0), m_g->m_modell->index(bis, 0)),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
void SelBookmarks::Remove(int i)
{
    if (i < 0 || i >= Count()) return;
    const int z = m_g->m_markReihe[size_t(i)];
    m_g->m_ansicht->selectionModel()->select(m_g->m_modell->index(z, 0),
                                             QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}
void SelBookmarks::Clear() { m_g->m_ansicht->selectionModel()->clearSelection(); }

// ---------------------------------------------------------------- GridModell

int GridModell::rowCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : int(std::min<qint64>(m_zeilen, std::numeric_limits<int>::max()));
}
int GridModell::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : m_g->spaltenAnzahl(); }

void GridModell::neu()
{
    beginResetModel();
    m_zeilen = m_g->m_quelle ? m_g->m_quelle->zeilenAnzahl() : 0;
    endResetModel();
}

void GridModell::spaltenNeu()
{
    beginResetModel();
    m_zeilen = m_g->m_quelle ? m_g->m_quelle->zeilenAnzahl() : 0;
    endResetModel();
}

bool GridModell::canFetchMore(const QModelIndex& p) const
{
    return !p.isValid() && m_g->m_quelle && !m_g->m_quelle->alleBekannt();
}

void GridModell::fetchMore(const QModelIndex& p)
{
    if (!p.isValid()) laden(m_zeilen + 256);
}

void GridModell::laden(qint64 bis)
{
    if (!m_g->m_quelle) return;
    const qint64 neu = m_g->m_quelle->mehrLaden(bis);
    if (neu > m_zeilen) {
        const int vorher = int(m_zeilen);
        beginInsertRows({}, vorher, int(std::min<qint64>(neu, std::numeric_limits<int>::max()) - 1));
        m_zeilen = neu;
        endInsertRows();
        m_g->zellenVerbinden(vorher);
    }
}

QVariant GridModell::rohwert(qint64 zeile, int spalte) const
{
    Column* c = m_g->spalte(spalte);
    if (!c || !m_g->m_quelle || c->m_feld < 0) return {};
    return m_g->m_quelle->wert(zeile, c->m_feld);
}

namespace {
bool wahr(const QVariant& v)
{
    if (!v.isValid()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return !(s.isEmpty() || s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                 s.compare(QLatin1String("falsch"), Qt::CaseInsensitive) == 0);
    }
    return v.toDouble() != 0;
}
bool istZahl(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UInt: return true;
    default: return QByteArray(v.typeName()).contains("Currency");
    }
}
Qt::Alignment ausrichtung(int a, int vertikal, bool zahl)
{
    Qt::Alignment h = a == 0 ? Qt::AlignLeft : a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter
                                                       : (zahl ? Qt::AlignRight : Qt::AlignLeft);
    Qt::Alignment v = vertikal == 1 ? Qt::AlignBottom : vertikal == 2 ? Qt::AlignVCenter : Qt::AlignVCenter;
    return h | v;
}
// A style's picture; a transparent one loses its background, the colour of its lower left pixel
// (pictures without an alpha channel, as bitmaps are).
QPixmap stilBild(const QString& datei, bool transparent)
{
    const QFileInfo info(datei);
    if (!info.exists()) return {};
    static QHash<QString, QPixmap> geladen;
    const QString schluessel = datei + QLatin1Char('|') + QString::number(transparent) + QLatin1Char('|') +
                               QString::number(info.lastModified().toMSecsSinceEpoch());
    if (auto it = geladen.constFind(schluessel); it != geladen.constEnd()) return *it;
    QImage bild = bildLaden(datei);
    if (!bild.isNull() && transparent) {
        bild = bild.convertToFormat(QImage::Format_ARGB32);
        const QRgb grund = bild.pixel(0, bild.height() - 1);
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                if (bild.pixel(x, y) == grund) bild.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    const QPixmap p = QPixmap::fromImage(bild);
    geladen.insert(schluessel, p);
    return p;
}

// The grid's MouseUp for a button let go over any of its parts (cells, the room below them, a
// heading, a record selector, the corner), at the point in the grid's own twips.
void mausLos(TDBGrid* g, const QWidget* teil, const QMouseEvent* e)
{
    const QPoint p = teil->mapTo(g, e->position().toPoint());
    emit g->MouseUp(vbTaste(e->button()), vbShift(e->modifiers()), float(pixelZuTwipsX(p.x())), float(pixelZuTwipsY(p.y())));
}
} // namespace

QVariant GridModell::data(const QModelIndex& i, int role) const
{
    Column* c = m_g->spalte(i.column());
    if (!c) return {};
    const bool checkbox = c->ValueItems.Presentation == dbgCheckBox;
    switch (role) {
    case Qt::DisplayRole:
        return checkbox ? QVariant() : QVariant(c->anzeigeText(rohwert(i.row(), i.column())));
    case Qt::EditRole: return rohwert(i.row(), i.column());
    case Qt::CheckStateRole:
        if (!checkbox) return {};
        return wahr(rohwert(i.row(), i.column())) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ausrichtung(c->Alignment, c->Style.VerticalAlignment,
                                               istZahl(rohwert(i.row(), i.column()))));
    case Qt::FontRole: {
        if (!c->Style.Font.Bold && !c->Style.Font.Italic) return {};
        QFont f = m_g->font();
        f.setBold(c->Style.Font.Bold);
        f.setItalic(c->Style.Font.Italic);
        return f;
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const bool vorne = role == Qt::ForegroundRole;
        const bool aktuell = m_g->m_marquee == 3 && m_g->m_ansicht->currentIndex().row() == i.row();
        if (aktuell) {
            const QColor f = vorne ? (m_g->SelectedForeColor.isValid() ? m_g->SelectedForeColor : m_g->HighlightRowStyle.ForeColor)
                                   : (m_g->SelectedBackColor.isValid() ? m_g->SelectedBackColor : m_g->HighlightRowStyle.BackColor);
            if (f.isValid()) return f;
        }
        if (!c->m_regeln.empty()) {
            const QString text = c->anzeigeText(rohwert(i.row(), i.column()));
            for (const auto& r : c->m_regeln)
                if (QRegularExpression(r.muster).match(text).hasMatch()) {
                    const QColor f = vorne ? r.ForeColor : r.BackColor;
                    if (f.isValid()) return f;
                }
        }
        if (m_g->FetchRowStyle && m_g->m_quelle) {
            RowStyle rs;
            emit m_g->FetchRowStyleEvent(m_g->m_quelle->bookmark(i.row()), rs);
            const QColor f = vorne ? rs.ForeColor : rs.BackColor;
            if (f.isValid()) return f;
        }
        const QColor eigen = vorne ? c->ForeColor : c->BackColor;
        if (eigen.isValid()) return eigen;
        if (m_g->m_zebra) {
            const RowStyle& rs = (i.row() % 2 == 0) ? m_g->EvenRowStyle : m_g->OddRowStyle;
            const QColor f = vorne ? rs.ForeColor : rs.BackColor;
            if (f.isValid()) return f;
        }
        const QColor g = vorne ? m_g->ForeColor : m_g->BackColor;
        return g.isValid() ? QVariant(g) : QVariant();
    }
    default: return {};
    }
}

QVariant GridModell::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    Column* c = m_g->spalte(section);
    if (!c) return {};
    if (role == Qt::DisplayRole) {
        QString t = c->Caption();
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (m_g->m_headLines < 2) t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return t;
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ausrichtung(c->HeadAlignment, 2, false));
    const Style st = m_g->m_styles.aufgeloest(c->HeadingStyle);
    if (role == Qt::DecorationRole && !st.ForegroundPicture.isEmpty()) {
        const QPixmap bild = stilBild(st.ForegroundPicture, st.TransparentForegroundPicture);
        return bild.isNull() ? QVariant() : QVariant(bild);
    }
    if (role == Qt::BackgroundRole) {
        if (c->HeadBackColor.isValid()) return c->HeadBackColor;
        return st.BackColor.isValid() ? QVariant(st.BackColor) : QVariant();
    }
    if (role == Qt::ForegroundRole) {
        if (c->HeadForeColor.isValid()) return c->HeadForeColor;
        return st.ForeColor.isValid() ? QVariant(st.ForeColor) : QVariant();
    }
    return {};
}

bool GridModell::setData(const QModelIndex& i, const QVariant& v, int role)
{
    Column* c = m_g->spalte(i.column());
    if (!c || !m_g->m_quelle || c->m_feld < 0 || c->Locked || !m_g->m_allowUpdate) return false;
    QVariant w = v;
    if (role == Qt::CheckStateRole) w = v.toInt() == Qt::Checked;
    else if (role != Qt::EditRole) return false;
    if (!m_g->m_quelle->setzeWert(i.row(), c->m_feld, w)) return false;
    emit dataChanged(i, i);
    emit m_g->AfterUpdate();
    return true;
}

Qt::ItemFlags GridModell::flags(const QModelIndex& i) const
{
    Column* c = m_g->spalte(i.column());
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!c) return f;
    if (m_g->m_allowUpdate && !c->Locked) {
        f |= Qt::ItemIsEditable;
        if (c->ValueItems.Presentation == dbgCheckBox) f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

// ---------------------------------------------------------------- FilterKopf

FilterKopf::FilterKopf(TDBGrid* g) : QHeaderView(Qt::Horizontal, g), m_g(g)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionResized, this, [this] { felderAnordnen(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { felderAnordnen(); });
    connect(this, &QHeaderView::geometriesChanged, this, [this] { felderAnordnen(); });
}

int FilterKopf::filterHoehe() const { return m_g->m_filterBar ? fontMetrics().height() + 8 : 0; }
int FilterKopf::kopfHoehe() const
{
    return fontMetrics().height() * std::max(1, m_g->m_headLines) + 8;
}
QSize FilterKopf::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(kopfHoehe() + filterHoehe());
    return s;
}
void FilterKopf::paintSection(QPainter* p, const QRect& r, int logisch) const
{
    QRect oben = r;
    oben.setHeight(kopfHoehe());
    QHeaderView::paintSection(p, oben, logisch);
    if (m_g->m_filterBar) {
        QRect unten(r.left(), oben.bottom() + 1, r.width(), filterHoehe());
        p->fillRect(unten, m_g->FilterBarStyle.BackColor.isValid() ? m_g->FilterBarStyle.BackColor : QColor(Qt::white));
    }
}
void FilterKopf::initStyleOptionForIndex(QStyleOptionHeader* option, int logisch) const
{
    QHeaderView::initStyleOptionForIndex(option, logisch);
    // A heading that shows the sort picture shows no arrow beside it: one mark, and the room for one.
    if (!option->icon.isNull()) option->sortIndicator = QStyleOptionHeader::None;
    // The arrow stands only on the column whose heading style says the rows are sorted by it: an
    // owner that sets every heading back (an extended sort in force) leaves no mark the header
    // kept from before.
    const Column* c = m_g->spalte(logisch);
    const auto sortiert = [](const QString& stil) {
        return stil.compare(QLatin1String("Aufsteigend"), Qt::CaseInsensitive) == 0 || stil.compare(QLatin1String("Absteigend"), Qt::CaseInsensitive) == 0;
    };
    if (!c || !sortiert(c->HeadingStyle)) option->sortIndicator = QStyleOptionHeader::None;
}
void FilterKopf::felderAnlegen()
{
    // Cells that stay keep their editor: the owner binds new rows after every key typed into
    // the filter bar, and the typing goes on in the cell that has the focus.
    const int anzahl = m_g->m_filterBar ? m_g->spaltenAnzahl() : 0;
    while (int(m_felder.size()) > anzahl) {
        m_felder.back()->deleteLater();
        m_felder.pop_back();
    }
    for (int i = int(m_felder.size()); i < anzahl; ++i) {
        auto* e = new QLineEdit(viewport());
        e->setFrame(false);
        // In the filter bar's colour, so that it is not taken for an empty first row.
        QPalette farben = e->palette();
        farben.setColor(QPalette::Base, m_g->FilterBarStyle.BackColor.isValid() ? m_g->FilterBarStyle.BackColor : QColor(Qt::white));
        e->setPalette(farben);
        e->setObjectName(QStringLiteral("Filter%1").arg(i));
        connect(e, &QLineEdit::textChanged, m_g, [this, i](const QString& t) {
            if (Column* c = m_g->spalte(i)) c->m_filter = t;
            if (!m_g->m_programmSetztFilter) emit m_g->FilterChange();
        });
        e->installEventFilter(m_g);
        m_felder.push_back(e);
    }
    for (int i = 0; i < anzahl; ++i)
        if (m_felder[size_t(i)]->text() != m_g->spalte(i)->FilterText()) {
            const bool vorher = m_g->m_programmSetztFilter;
            m_g->m_programmSetztFilter = true;
            m_felder[size_t(i)]->setText(m_g->spalte(i)->FilterText());
            m_g->m_programmSetztFilter = vorher;
        }
    felderAnordnen();
}
QLineEdit* FilterKopf::feld(int logisch) const
{
    return logisch >= 0 && logisch < int(m_felder.size()) ? m_felder[size_t(logisch)] : nullptr;
}
void FilterKopf::felderAnordnen()
{
    const int h = filterHoehe();
    for (int i = 0; i < int(m_felder.size()); ++i) {
        QLineEdit* e = m_felder[size_t(i)];
        if (isSectionHidden(i) || i >= count()) { e->hide(); continue; }
        e->setGeometry(sectionViewportPosition(i) + 1, kopfHoehe() + 1, sectionSize(i) - 2, h - 2);
        e->show();
    }
}
void FilterKopf::resizeEvent(QResizeEvent* e)
{
    QHeaderView::resizeEvent(e);
    felderAnordnen();
}
bool FilterKopf::viewportEvent(QEvent* e)
{
    // The stretched last section may grow without a resize signal: the cells follow when painted.
    if (e->type() == QEvent::Paint) felderAnordnen();
    if (e->type() == QEvent::ToolTip && m_g->CellTips != 0) {
        auto* he = static_cast<QHelpEvent*>(e);
        int col = logicalIndexAt(he->pos());
        QString tip;
        emit m_g->FetchCellTips(col, -1, tip);
        if (!tip.isEmpty()) {
            QToolTip::showText(he->globalPos(), tip, this);
            return true;
        }
    }
    return QHeaderView::viewportEvent(e);
}
void FilterKopf::mousePressEvent(QMouseEvent* e)
{
    // Clicks below the heading line belong to the filter cells.
    if (e->position().y() > kopfHoehe()) return;
    m_g->m_benutzerZieht = true;
    QHeaderView::mousePressEvent(e);
}
void FilterKopf::mouseReleaseEvent(QMouseEvent* e)
{
    QHeaderView::mouseReleaseEvent(e);
    m_g->m_benutzerZieht = false;
    mausLos(m_g, viewport(), e);
}
void FilterKopf::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click on a column's edge fits the column: the user's resize too.
    m_g->m_benutzerZieht = true;
    QHeaderView::mouseDoubleClickEvent(e);
    m_g->m_benutzerZieht = false;
}

// ---------------------------------------------------------------- cut figures

namespace {

// The room a footer leaves its text on each side.
constexpr int kFussRand = 3;

} // namespace

// ---------------------------------------------------------------- FussLeiste

FussLeiste::FussLeiste(TDBGrid* g) : QWidget(g), m_g(g) { hide(); }
QSize FussLeiste::sizeHint() const { return {100, fontMetrics().height() + 6}; }
void FussLeiste::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_g->FooterStyle.BackColor.isValid() ? m_g->FooterStyle.BackColor : palette().window().color());
    if (m_g->FooterStyle.ForeColor.isValid()) p.setPen(m_g->FooterStyle.ForeColor);
    const int links = m_g->m_ansicht->viewport()->geometry().left() + m_g->m_ansicht->geometry().left();
    for (int i = 0; i < m_g->spaltenAnzahl(); ++i) {
        if (m_g->m_kopf->isSectionHidden(i)) continue;
        QRect r(links + m_g->m_kopf->sectionViewportPosition(i), 0, m_g->m_kopf->sectionSize(i), height());
        if (m_g->spalte(i)->FooterBackColor.isValid()) p.fillRect(r, m_g->spalte(i)->FooterBackColor);
        // A sum wider than its column is never clipped to its last digits.
        const QRect text = r.adjusted(kFussRand, 0, -kFussRand, 0);
        QString t = zahlImRaum(m_g->spalte(i)->FooterText(), p.font(), text.width());
        if (textBreite(p.font(), t) > text.width()) t = p.fontMetrics().elidedText(t, Qt::ElideRight, text.width());
        style()->drawItemText(&p, text, Qt::AlignRight | Qt::AlignVCenter, palette(), true, t);
        p.setPen(palette().mid().color());
        p.drawLine(r.topRight(), r.bottomRight());
        if (m_g->FooterStyle.ForeColor.isValid()) p.setPen(m_g->FooterStyle.ForeColor);
        else p.setPen(palette().text().color());
    }
}
bool FussLeiste::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int links = m_g->m_ansicht->viewport()->geometry().left() + m_g->m_ansicht->geometry().left();
        int col = m_g->m_kopf->logicalIndexAt(he->pos().x() - links);
        QString tip;
        if (m_g->CellTips != 0) emit m_g->FetchCellTips(col, -6, tip);
        // A sum its column cuts shows whole as its tip.
        if (const Column* c = m_g->spalte(col); tip.isEmpty() && c &&
            textBreite(font(), c->FooterText()) > m_g->m_kopf->sectionSize(col) - 2 * kFussRand)
            tip = c->FooterText();
        if (!tip.isEmpty()) QToolTip::showText(he->globalPos(), tip, this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------- GridZelle

namespace {

bool alsListe(const Column* c)
{
    return c && (c->ValueItems.Presentation == dbgComboBox || c->ValueItems.Presentation == dbgSortedComboBox);
}

QLineEdit* textfeldVon(QWidget* editor)
{
    if (auto* le = qobject_cast<QLineEdit*>(editor)) return le;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->lineEdit();
    return editor ? editor->findChild<QLineEdit*>() : nullptr;
}

// The cell editor: no longer input than the column takes, the value items as a drop-down list,
// and its keys to the grid's KeyDown before the editor acts on them.
class GridZelle : public ZahlZelle {
public:
    explicit GridZelle(TDBGrid* g) : ZahlZelle(g), m_g(g) {}

    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const Column* c = m_g->spalte(i.column());
        QWidget* w;
        if (alsListe(c)) {
            auto* combo = new QComboBox(eltern);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setFrame(false);
            QStringList texte;
            for (int k = 0; k < c->ValueItems.Count(); ++k) texte << c->ValueItems.Item(k).DisplayValue.toString();
            if (c->ValueItems.Presentation == dbgSortedComboBox) texte.sort(Qt::CaseInsensitive);
            combo->addItems(texte);
            w = combo;
        } else {
            w = QStyledItemDelegate::createEditor(eltern, o, i);
        }
        if (QLineEdit* le = textfeldVon(w); le && c && c->DataWidth > 0) le->setMaxLength(c->DataWidth);
        return w;
    }

    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(e)) {
            const Column* c = m_g->spalte(i.column());
            combo->setEditText(c ? c->anzeigeText(i.data(Qt::EditRole)) : i.data(Qt::EditRole).toString());
            // Opened, its text is selected as a text cell's is: what is typed replaces it.
            if (!e->property("zellAnfang").isValid() && combo->lineEdit()) combo->lineEdit()->selectAll();
        } else {
            QStyledItemDelegate::setEditorData(e, i);
        }
        if (QLineEdit* le = textfeldVon(e)) e->setProperty("zellAnfang", le->text());
    }

    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        auto* combo = qobject_cast<QComboBox*>(e);
        auto* le = qobject_cast<QLineEdit*>(e);
        if (!combo && !le) {
            QStyledItemDelegate::setModelData(e, m, i);
            return;
        }
        const QString text = combo ? combo->currentText() : le->text();
        // An emptied field holds nothing, not an empty text; array cells keep what was typed.
        if (text.isEmpty() && !m_g->Array()) {
            m->setData(i, QVariant(), Qt::EditRole);
            return;
        }
        QVariant wert = text;
        if (const Column* c = m_g->spalte(i.column()); combo && c && c->ValueItems.Translate)
            for (int k = 0; k < c->ValueItems.Count(); ++k)
                if (c->ValueItems.Item(k).DisplayValue.toString() == text) wert = c->ValueItems.Item(k).Value;
        m->setData(i, wert, Qt::EditRole);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (int code = vbTastencode(k)) {
                emit m_g->KeyDown(code, vbShift(k->modifiers()));
                if (code == 0) return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

    // A merged block reaching beyond the view has its text in the part that is in view, not in its
    // middle out of sight.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const QTableView* v = m_g->ansicht();
        const QRect sicht = v ? v->viewport()->rect() : QRect();
        if (v && (o.rect.top() < sicht.top() || o.rect.bottom() > sicht.bottom()) && v->rowSpan(i.row(), i.column()) > 1) {
            QStyleOptionViewItem imBlick = o;
            imBlick.rect.setTop(std::max(o.rect.top(), sicht.top()));
            imBlick.rect.setBottom(std::min(o.rect.bottom(), sicht.bottom()));
            ZahlZelle::paint(p, imBlick, i);
            return;
        }
        ZahlZelle::paint(p, o, i);
    }

private:
    TDBGrid* m_g;
};

} // namespace

namespace {
// A cell without room for a second line: wrapping would show its text up to the last blank that
// fits and hide the rest below the cell.
bool einzeilig(const QStyleOptionViewItem& o)
{
    return o.rect.height() < 2 * QFontMetrics(o.font).lineSpacing();
}
} // namespace

void ZahlZelle::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    QStyleOptionViewItem opt = o;
    initStyleOption(&opt, i);
    // A figure wider than its column shows the cut mark, not the digits that fit; a text of one
    // line cut at its end keeps no part of a figure either.
    const bool eineZeile = einzeilig(opt);
    if (opt.features & QStyleOptionViewItem::HasDisplay) {
        const qreal raum = opt.rect.width() - 2 * zellRand(opt.widget);
        // (The text's room as the style gives it: the cell's, where no picture or box shares it.)
        const bool ganzerRaum = !(opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator));
        opt.text = eineZeile && ganzerRaum && opt.textElideMode == Qt::ElideRight && !opt.text.contains(u'\n')
                       ? textImRaum(opt.text, opt.font, raum)
                       : zahlImRaum(opt.text, opt.font, raum);
    }
    if (eineZeile) opt.features &= ~QStyleOptionViewItem::WrapText;
    const QWidget* w = opt.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
}

bool ZahlZelle::schneidet(const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    QStyleOptionViewItem opt = o;
    initStyleOption(&opt, i);
    if (!(opt.features & QStyleOptionViewItem::HasDisplay) || opt.text.isEmpty()) return false;
    const qreal raum = opt.rect.width() - 2 * zellRand(opt.widget);
    return zahlImRaum(opt.text, opt.font, raum) != opt.text || (einzeilig(opt) && textBreite(opt.font, opt.text) > raum);
}

bool ZahlZelle::helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& o, const QModelIndex& i)
{
    if (e && v && e->type() == QEvent::ToolTip && i.isValid() && i.data(Qt::ToolTipRole).toString().isEmpty() && schneidet(o, i)) {
        QStyleOptionViewItem opt = o;
        initStyleOption(&opt, i);
        QToolTip::showText(e->globalPos(), opt.text, v->viewport(), opt.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(e, v, o, i);
}

void GridAnsicht::zelleSchliessen(bool schreiben)
{
    QWidget* e = zellEditor();
    if (!e) return;
    if (schreiben) commitData(e);
    closeEditor(e, QAbstractItemDelegate::NoHint);
}

// ---------------------------------------------------------------- GridAnsicht

GridAnsicht::GridAnsicht(TDBGrid* g) : QTableView(g), m_g(g)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new GridZelle(g));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    zeilenhoeheFolgtSchrift(this);
    verticalHeader()->setFixedWidth(16);
    // The corner cell belongs to the grid's own mouse handling (mark all), not to Qt's select-all.
    m_ecke = findChild<QAbstractButton*>();
    if (m_ecke) m_ecke->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int wert) {
        QString tip;
        emit m_g->FetchScrollTips(m_g->Col(), 2, tip);
        if (!tip.isEmpty()) QToolTip::showText(QCursor::pos(), tip, verticalScrollBar());
        Q_UNUSED(wert);
    });
}

void GridAnsicht::keyPressEvent(QKeyEvent* e)
{
    int code = vbTastencode(e);
    const int shift = vbShift(e->modifiers());
    if (code) {
        const int vorher = code;
        emit m_g->KeyDown(code, shift);
        if (code == 0) { e->accept(); return; }
        if (code == vbKeyEnd && (shift & vbCtrlMask)) {
            // The last row: read the source to its end first.
            m_g->MoveLast();
            return;
        }
        if (code != vorher) {
            QKeyEvent neu(e->type(), qtTaste(code), e->modifiers());
            QTableView::keyPressEvent(&neu);
            return;
        }
    }
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier) && m_g->m_allowUpdate) {
        const QModelIndex i = currentIndex();
        const Column* c = m_g->spalte(i.column());
        if (i.isValid() && alsListe(c) && !c->Locked) {
            if (!bearbeitet()) edit(i);
            if (auto* combo = qobject_cast<QComboBox*>(zellEditor())) combo->showPopup();
            e->accept();
            return;
        }
    }
    if (int ascii = vbZeichen(e); ascii && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit m_g->KeyPress(ascii);
        if (ascii == 0) { e->accept(); return; }
        if (!m_g->m_allowUpdate) { e->accept(); return; }
    }
    QTableView::keyPressEvent(e);
}

void GridAnsicht::keyReleaseEvent(QKeyEvent* e)
{
    int code = vbTastencode(e);
    if (code) emit m_g->KeyUp(code, vbShift(e->modifiers()));
    QTableView::keyReleaseEvent(e);
}

void GridAnsicht::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    mausLos(m_g, viewport(), e);
}

void GridAnsicht::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    emit m_g->DblClick();
}

void GridAnsicht::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    emit m_g->GotFocus();
}

bool GridAnsicht::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const QModelIndex i = indexAt(he->pos());
        QString tip;
        // Below the rows is no cell: the grid's own tip stands.
        if (i.isValid() && m_g->CellTips != 0) emit m_g->FetchCellTips(i.column(), i.row() - rowAt(0), tip);
        // A text its cell cuts shows whole as its tip.
        if (auto* zelle = i.isValid() ? dynamic_cast<ZahlZelle*>(itemDelegateForIndex(i)) : nullptr; tip.isEmpty() && zelle) {
            QStyleOptionViewItem o;
            initViewItemOption(&o);
            o.rect = visualRect(i);
            if (zelle->schneidet(o, i)) tip = i.data().toString();
        }
        if (!tip.isEmpty()) {
            QToolTip::showText(he->globalPos(), tip, viewport());
            return true;
        }
    }
    return QTableView::viewportEvent(e);
}

void GridAnsicht::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.row() != previous.row()) viewport()->update();
    if (!current.isValid()) return;
    m_g->m_spalteOhneZeile = current.column();
    if (m_g->m_quelle) m_g->m_quelle->aktuelleZeile(current.row());
    const QVariant alt = m_g->m_letzteZeile >= 0 && m_g->m_quelle ? m_g->m_quelle->bookmark(m_g->m_letzteZeile) : QVariant();
    const int altSpalte = m_g->m_letzteSpalte;
    if (current.row() == m_g->m_letzteZeile && current.column() == altSpalte) return;
    m_g->m_letzteZeile = current.row();
    m_g->m_letzteSpalte = current.column();
    emit m_g->RowColChange(alt, altSpalte);
}

void GridAnsicht::selectionChanged(const QItemSelection& s, const QItemSelection& d)
{
    m_g->markenAbgleichen(s, d);
    QTableView::selectionChanged(s, d);
    emit m_g->SelChange();
}

bool GridAnsicht::eventFilter(QObject* o, QEvent* e)
{
    // Tips of the corner cell (column and row -1) and of a row's record selector (column -1).
    if (e->type() == QEvent::ToolTip && m_g->CellTips != 0 && o && (o == m_ecke || o == verticalHeader()->viewport())) {
        auto* he = static_cast<QHelpEvent*>(e);
        int zeile = -1;
        if (o != m_ecke) {
            const int logisch = verticalHeader()->logicalIndexAt(he->pos());
            if (logisch < 0) return QTableView::eventFilter(o, e);
            zeile = logisch - rowAt(0);
        }
        QString tip;
        emit m_g->FetchCellTips(-1, zeile, tip);
        if (!tip.isEmpty()) {
            QToolTip::showText(he->globalPos(), tip, static_cast<QWidget*>(o));
            return true;
        }
    }
    if (o == m_ecke && m_ecke) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::MouseButtonRelease: mausLos(m_g, m_ecke, static_cast<QMouseEvent*>(e)); return true;
        default: break;
        }
    }
    // A record selector is the grid's too: its release raises MouseUp with any button.
    if (o == verticalHeader()->viewport() && e->type() == QEvent::MouseButtonRelease)
        mausLos(m_g, verticalHeader()->viewport(), static_cast<QMouseEvent*>(e));
    return QTableView::eventFilter(o, e);
}

void GridAnsicht::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const SeitlichHalten halten(this, index);
    const QRect zelle = visualRect(index);
    const int raum = viewport()->width();
    const int vorher = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    // A cell wider than the list's room whose start is in view stays where it stands: moving its
    // start to the left edge shows no more of it and only hides the columns before it.
    if (hint == EnsureVisible && index.isValid() && zelle.left() >= 0 && zelle.left() < raum && zelle.width() > raum)
        horizontalScrollBar()->setValue(vorher);
}

void GridAnsicht::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx && m_g->m_fuss) m_g->m_fuss->update();
    // A merged block's text moves with the part of it in view: drawn anew, not moved with the rows.
    if (dy && m_g->m_verbunden) viewport()->update();
}

// ---------------------------------------------------------------- TDBGrid

TDBGrid::TDBGrid(QWidget* parent) : QWidget(parent)
{
    m_modell = new GridModell(this);
    m_ansicht = new GridAnsicht(this);
    m_kopf = new FilterKopf(this);
    m_ansicht->setHorizontalHeader(m_kopf);
    m_ansicht->setModel(m_modell);
    connect(m_modell, &QAbstractItemModel::modelReset, this, [this] {
        markenNeu();
        m_bedarfGemessen = false;
        // Rows read anew are fitted again once the window has set them up (their sums too); beside
        // stored widths the window's own column looks for its room again.
        einpassenNachholen();
        if (m_einpassung.grenze <= 0 && !m_restFeld.isEmpty()) QTimer::singleShot(0, this, [this] { restSpalteAnordnen(); });
    });
    // A cell written may be wider than the figures measured; rows the view reads later are not
    // measured again: the columns stay as they are while the user scrolls.
    connect(m_modell, &QAbstractItemModel::dataChanged, this, [this] { m_bedarfGemessen = false; });
    m_titel = new QLabel(this);
    m_titel->setAlignment(Qt::AlignCenter);
    m_titel->hide();
    m_fuss = new FussLeiste(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_titel);
    l->addWidget(m_ansicht, 1);
    l->addWidget(m_fuss);
    setFocusProxy(m_ansicht);
    resize(600, 300);

    connect(m_kopf, &QHeaderView::sectionClicked, this, [this](int logisch) {
        if (m_kopf->filterHoehe() == 0 || m_kopf->mapFromGlobal(QCursor::pos()).y() <= m_kopf->kopfHoehe())
            emit HeadClick(logisch);
        // The header flips its own mark on a click; the mark shows the column the owner sorted by.
        sortAnzeigeSetzen();
    });
    connect(m_kopf, &QHeaderView::sectionMoved, this, [this](int logisch, int alt, int neu) {
        if (m_markierungSync) return;
        int cancel = 0;
        emit ColMove(neu, cancel);
        if (cancel) {
            m_markierungSync = true;
            m_kopf->moveSection(neu, alt);
            m_markierungSync = false;
        }
        Q_UNUSED(logisch);
        m_fuss->update();
    });
    connect(m_kopf, &QHeaderView::sectionResized, this, [this](int logisch, int alt, int neu) {
        Column* c = spalte(logisch);
        if (!c) return;
        // The footers stand under their columns, whoever changed the width.
        m_fuss->update();
        if (m_markierungSync) return;
        // Widened to the right edge: the column keeps its own width, which is what a layout stores.
        if (!m_benutzerZieht && m_extendRight && logisch == rechteSpalte()) return;
        // Only the user's resize is an event: the grid's own (spring, fitting) is none.
        if (m_benutzerZieht) {
            c->m_breiteVorgegeben = true;
            setProperty("breitenFolgen", false);
            m_einpassung.grenze = 0;
            m_einpassenAusstehend = false;
            int cancel = 0;
            emit ColResize(logisch, cancel);
            if (cancel) {
                m_markierungSync = true;
                m_kopf->resizeSection(logisch, alt);
                m_markierungSync = false;
                return;
            }
            // The window's own column follows the room the user leaves it.
            if (logisch != restSpalteIndex() && !m_restFeld.isEmpty()) QTimer::singleShot(0, this, [this] { restSpalteAnordnen(); });
        }
        c->m_breiteTwips = pixelZuTwipsX(neu);
    });
    // The grid has one row height: its rows are records that change places as they are read or
    // sorted anew. A row sized by its record selector (or a fixed part's beside it), by a drag or a
    // double click, sizes them all, and that is the grid's RowResize.
    connect(m_ansicht->verticalHeader(), &QHeaderView::sectionResized, this, [this](int, int, int neu) {
        QHeaderView* k = m_ansicht->verticalHeader();
        const int vorher = k->defaultSectionSize();
        if (!m_rowSizing || neu == vorher) return;
        k->setDefaultSectionSize(neu);
        int cancel = 0;
        emit RowResize(cancel);
        if (cancel) k->setDefaultSectionSize(vorher);
    });
}

TDBGrid::~TDBGrid()
{
    // The view asks the columns and styles for sizes while it goes; it goes first.
    delete m_ansicht;
    m_ansicht = nullptr;
}

QTableView* TDBGrid::ansicht() const { return m_ansicht; }
QHeaderView* TDBGrid::kopf() const { return m_kopf; }

void TDBGrid::setDatenquelle(std::shared_ptr<Zeilenquelle> quelle)
{
    m_quelle = std::move(quelle);
    if (!m_array || (m_quelle && !dynamic_cast<ArrayQuelle*>(m_quelle.get()))) m_array = nullptr;
    ReBind();
}

void TDBGrid::setDataSource(Data* data)
{
    if (m_data) disconnect(m_data, nullptr, this, nullptr);
    m_data = data;
    if (!m_data) {
        setDatenquelle(nullptr);
        return;
    }
    setDatenquelle(m_data->zeilenquelle());
    connect(m_data, &Data::zeilenNeu, this, [this] {
        m_letzteZeile = -1;
        m_modell->neu();
        zellenVerbinden();
    });
    connect(m_data, &Data::Reposition, this, [this] {
        m_ansicht->viewport()->update();
        vb::weiterBeiFehler([&] {
            const db::Recordset rs = m_data->Recordset();
            if (!rs.isNothing() && !rs.Eof() && !rs.Bof()) {
                const QVariant bm = rs.Bookmark();
                if (bm != Bookmark()) setBookmark(bm);
            }
        });
    });
}

void TDBGrid::setArray(XArrayDB* array)
{
    m_array = array;
    setDatenquelle(array ? std::make_shared<ArrayQuelle>(array) : nullptr);
}

void TDBGrid::spaltenAusQuelle()
{
    m_spalten.clear();
    if (!m_quelle) return;
    for (int f = 0; f < m_quelle->feldAnzahl(); ++f) {
        auto c = std::make_unique<Column>();
        c->m_grid = this;
        c->m_index = f;
        // Array columns have no field names; they are addressed by index.
        if (!m_array) c->m_dataField = m_quelle->feldName(f);
        c->m_caption = m_array ? QString() : m_quelle->feldName(f);
        m_spalten.push_back(std::move(c));
    }
}

void TDBGrid::feldIndizesSetzen()
{
    for (int i = 0; i < spaltenAnzahl(); ++i) {
        Column* c = spalte(i);
        c->m_index = i;
        c->m_grid = this;
        if (!m_quelle) c->m_feld = -1;
        else if (m_array || c->m_dataField.isEmpty()) c->m_feld = m_array ? (i < m_quelle->feldAnzahl() ? i : -1) : -1;
        else c->m_feld = m_quelle->feldIndex(c->m_dataField);
    }
    m_ansicht->viewport()->update();
}

void TDBGrid::ReBind()
{
    if (!m_holdFields || m_spalten.empty()) spaltenAusQuelle();
    m_letzteZeile = -1;
    m_letzteSpalte = -1;
    feldIndizesSetzen();
    spaltenGeaendert();
    m_modell->neu();
    zellenVerbinden();
    if (m_modell->rowCount() > 0) {
        int col = 0;
        while (col < spaltenAnzahl() - 1 && !spalte(col)->Visible()) ++col;
        // Where rows are marked one by one, reaching a row marks nothing.
        if (m_multi == 1) m_ansicht->selectionModel()->setCurrentIndex(m_modell->index(0, col), QItemSelectionModel::NoUpdate);
        else m_ansicht->setCurrentIndex(m_modell->index(0, col));
    }
}

void TDBGrid::RefetchRow()
{
    const int zeile = m_ansicht->currentIndex().row();
    if (!m_quelle || zeile < 0) return;
    m_quelle->zeileNeuLesen(zeile);
    if (m_modell->columnCount() > 0) emit m_modell->dataChanged(m_modell->index(zeile, 0), m_modell->index(zeile, m_modell->columnCount() - 1));
}

void TDBGrid::Refresh()
{
    // The rows are read again when shown; they are the same rows, so the marks stay, in their order.
    if (m_quelle) m_quelle->seitenVerwerfen();
    const std::vector<int> reihe = m_markReihe;
    spaltenGeaendert();
    const int zeilen = m_modell->rowCount(), spalten = m_modell->columnCount();
    if (!reihe.empty() && spalten > 0) {
        QItemSelection auswahl;
        std::vector<int> bleiben;
        for (int z : reihe)
            if (z < zeilen) {
                auswahl.select(m_modell->index(z, 0), m_modell->index(z, spalten - 1));
                bleiben.push_back(z);
            }
        m_ansicht->selectionModel()->select(auswahl, QItemSelectionModel::Select);
        m_markReihe = bleiben;
        m_markGesetzt = QSet<int>(bleiben.begin(), bleiben.end());
    }
    m_ansicht->viewport()->update();
}

void TDBGrid::markenAbgleichen(const QItemSelection& neu, const QItemSelection& weg)
{
    // A row counts as marked while all its cells are selected, as the selection model has it.
    QItemSelectionModel* sm = m_ansicht->selectionModel();
    const int spalten = m_modell->columnCount();
    bool entfernt = false;
    for (const QItemSelectionRange& r : weg)
        for (int z = r.top(); z <= r.bottom(); ++z)
            if (m_markGesetzt.contains(z) && !sm->isRowSelected(z, QModelIndex())) {
                m_markGesetzt.remove(z);
                entfernt = true;
            }
    if (entfernt)
        m_markReihe.erase(std::remove_if(m_markReihe.begin(), m_markReihe.end(), [this](int z) { return !m_markGesetzt.contains(z); }),
                          m_markReihe.end());
    for (const QItemSelectionRange& r : neu) {
        const bool ganz = r.left() == 0 && r.right() == spalten - 1;
        for (int z = r.top(); z <= r.bottom(); ++z)
            if (!m_markGesetzt.contains(z) && (ganz || sm->isRowSelected(z, QModelIndex()))) {
                m_markGesetzt.insert(z);
                m_markReihe.push_back(z);
            }
    }
}

void TDBGrid::markenNeu()
{
    // Rows read again are other rows: what the selection still holds is taken in list order.
    m_markReihe.clear();
    m_markGesetzt.clear();
    QModelIndexList reihen = m_ansicht->selectionModel()->selectedRows();
    std::sort(reihen.begin(), reihen.end());
    for (const QModelIndex& i : reihen) {
        m_markGesetzt.insert(i.row());
        m_markReihe.push_back(i.row());
    }
}

void TDBGrid::ClearFields()
{
    m_spalten.clear();
    m_einpassung = {};
    m_einpassenAusstehend = false;
    spaltenGeaendert();
}

void TDBGrid::spaltenGeaendert()
{
    // Columns map one to one onto the model's columns; the header's arrangement follows them.
    // The model starts afresh; the current cell stays where it was.
    const QModelIndex aktuell = m_ansicht->currentIndex();
    m_markierungSync = true;
    std::vector<std::pair<int, int>> ordnung;
    for (int i = 0; i < spaltenAnzahl(); ++i)
        ordnung.emplace_back(i < m_kopf->count() ? m_kopf->visualIndex(i) : i, i);
    m_modell->spaltenNeu();
    std::sort(ordnung.begin(), ordnung.end());
    for (const auto& [pos, idx] : ordnung)
        if (idx < m_kopf->count() && pos >= 0 && pos < m_kopf->count())
            m_kopf->moveSection(m_kopf->visualIndex(idx), pos);
    for (int i = 0; i < spaltenAnzahl(); ++i) {
        Column* c = spalte(i);
        c->m_index = i;
        c->m_grid = this;
        m_kopf->resizeSection(i, twipsZuPixelX(c->m_breiteTwips));
        m_ansicht->setColumnHidden(i, !c->m_visible);
    }
    m_markierungSync = false;
    if (aktuell.isValid() && aktuell.row() < m_modell->rowCount() && spaltenAnzahl() > 0)
        m_ansicht->selectionModel()->setCurrentIndex(
            m_modell->index(aktuell.row(), std::min(aktuell.column(), spaltenAnzahl() - 1)), QItemSelectionModel::NoUpdate);
    aktuelleSpalteZeigen();
    m_kopf->felderAnlegen();
    sortAnzeigeSetzen();
    zellenVerbinden();
    m_kopf->updateGeometry();
    m_fuss->update();
}

void TDBGrid::zellenVerbinden(int ab)
{
    // Adjacent equal cells of a column with Merge shown as one; a list too long to walk keeps
    // its cells apart. Rows read on from `ab` join the block the rows before them end with.
    constexpr int kHoechstens = 20000;
    const int zeilen = m_modell->rowCount();
    if (ab <= 0 || zeilen > kHoechstens) {
        ab = 0;
        m_ansicht->clearSpans();
        m_verbunden = false;
    }
    if (zeilen > kHoechstens) return;
    auto zelle = [&](int z, int s) { return m_modell->data(m_modell->index(z, s), Qt::DisplayRole).toString(); };
    for (int s = 0; s < spaltenAnzahl(); ++s) {
        if (spalte(s)->Merge == 0) continue;
        int anfang = std::min(std::max(ab - 1, 0), zeilen);
        QString text = anfang < zeilen ? zelle(anfang, s) : QString();
        while (anfang > 0 && zelle(anfang - 1, s) == text) --anfang;
        for (int z = std::max(ab, anfang + 1); z <= zeilen; ++z) {
            const QString t = z < zeilen ? zelle(z, s) : QString();
            if (z == zeilen || t != text) {
                if (z - anfang > 1) {
                    m_ansicht->setSpan(anfang, s, z - anfang, 1);
                    m_verbunden = true;
                }
                anfang = z;
                text = t;
            }
        }
    }
}

void TDBGrid::sortAnzeigeSetzen()
{
    for (int i = 0; i < spaltenAnzahl(); ++i) {
        const QString& h = spalte(i)->HeadingStyle;
        if (h.compare(QLatin1String("Aufsteigend"), Qt::CaseInsensitive) == 0 ||
            h.compare(QLatin1String("Absteigend"), Qt::CaseInsensitive) == 0) {
            m_kopf->setSortIndicatorShown(true);
            m_kopf->setSortIndicator(i, h.compare(QLatin1String("Aufsteigend"), Qt::CaseInsensitive) == 0
                                            ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
    }
    m_kopf->setSortIndicatorShown(false);
}

qint64 TDBGrid::zeileVonBookmark(const QVariant& bm) const
{
    return m_quelle && bm.isValid() ? m_quelle->zeileVon(bm) : -1;
}

QLineEdit* TDBGrid::filterFeld(int s) const { return m_kopf->feld(s); }

QVariant TDBGrid::Bookmark() const
{
    const QModelIndex i = m_ansicht->currentIndex();
    return i.isValid() && m_quelle ? m_quelle->bookmark(i.row()) : QVariant();
}
void TDBGrid::setBookmark(const QVariant& bm)
{
    qint64 z = zeileVonBookmark(bm);
    if (z < 0) return;
    // A row below those the view has read so far: read on to it, or the grid stays behind.
    if (z >= m_modell->rowCount()) m_modell->laden(z + 1);
    // Without a current cell the row is entered at the first column shown: a hidden or moved
    // column would scroll the list sideways.
    int col = Col();
    if (col < 0 || m_kopf->isSectionHidden(col)) col = std::max(0, ersteSpalte());
    const QModelIndex i = m_modell->index(int(z), col);
    m_ansicht->setCurrentIndex(i);
    m_ansicht->scrollTo(i);
}
int TDBGrid::Row() const
{
    const QModelIndex i = m_ansicht->currentIndex();
    return i.isValid() ? i.row() - std::max(0, m_ansicht->rowAt(0)) : -1;
}
void TDBGrid::setRow(int row)
{
    int z = std::max(0, m_ansicht->rowAt(0)) + row;
    if (z >= 0 && z < m_modell->rowCount())
        m_ansicht->setCurrentIndex(m_modell->index(z, std::max(0, Col())));
}
int TDBGrid::Col() const
{
    const QModelIndex i = m_ansicht->currentIndex();
    if (i.isValid()) return i.column();
    // No row: the column stays current all the same (a filter that matches nothing).
    return m_spalteOhneZeile >= 0 && m_spalteOhneZeile < spaltenAnzahl() ? m_spalteOhneZeile : -1;
}
void TDBGrid::setCol(int col)
{
    if (col < 0 || col >= spaltenAnzahl()) return;
    if (m_modell->rowCount() > 0) {
        m_ansicht->setCurrentIndex(m_modell->index(std::max(0, m_ansicht->currentIndex().row()), col));
        return;
    }
    const int alt = Col();
    m_spalteOhneZeile = col;
    if (alt != col) emit RowColChange(QVariant(), alt);
}
QVariant TDBGrid::FirstRow() const { return RowBookmark(0); }
int TDBGrid::VisibleRows() const
{
    const int h = m_ansicht->verticalHeader()->defaultSectionSize();
    const int sichtbar = h > 0 ? m_ansicht->viewport()->height() / h : 0;
    const int rest = m_modell->rowCount() - std::max(0, m_ansicht->rowAt(0));
    return std::max(0, std::min(sichtbar, rest));
}
int TDBGrid::LeftCol() const { return m_kopf->logicalIndexAt(0); }
void TDBGrid::setLeftCol(int col)
{
    if (col < 0 || col >= spaltenAnzahl()) return;
    m_ansicht->horizontalScrollBar()->setValue(m_kopf->sectionPosition(col));
}
qint64 TDBGrid::ApproxCount() const { return m_modell->rowCount(); }
QVariant TDBGrid::RowBookmark(int row) const
{
    int z = std::max(0, m_ansicht->rowAt(0)) + row;
    return m_quelle && z >= 0 && z < m_modell->rowCount() ? m_quelle->bookmark(z) : QVariant();
}
void TDBGrid::Scroll(int spalten, int zeilen)
{
    if (zeilen) m_ansicht->verticalScrollBar()->setValue(m_ansicht->verticalScrollBar()->value() + zeilen);
    if (spalten) {
        int sichtbar = m_kopf->visualIndex(std::max(0, LeftCol()));
        int ziel = std::clamp(sichtbar + spalten, 0, std::max(0, spaltenAnzahl() - 1));
        setLeftCol(m_kopf->logicalIndex(ziel));
    }
}
// The column a row is entered at: the current one, or the first shown when that is hidden (a
// hidden cell is never scrolled into view).
static int gezeigteSpalte(const TDBGrid& g, int col, int erste)
{
    return col >= 0 && !g.kopf()->isSectionHidden(col) ? col : std::max(0, erste);
}
void TDBGrid::MoveFirst()
{
    if (m_modell->rowCount() > 0) {
        m_ansicht->setCurrentIndex(m_modell->index(0, gezeigteSpalte(*this, Col(), ersteSpalte())));
        m_ansicht->scrollToTop();
    }
}
void TDBGrid::MoveLast()
{
    m_modell->laden(-1);
    const int n = m_modell->rowCount();
    if (n > 0) {
        const QModelIndex i = m_modell->index(n - 1, gezeigteSpalte(*this, Col(), ersteSpalte()));
        m_ansicht->setCurrentIndex(i);
        m_ansicht->scrollTo(i, QAbstractItemView::PositionAtBottom);
    }
}

int TDBGrid::PointAt(int x, int y) const
{
    const QPoint p(x, y);
    if (!rect().contains(p)) return dbgNichtImGrid;
    if (m_titel->isVisible() && m_titel->geometry().contains(p)) return dbgTitel;
    if (m_fuss->isVisible() && m_fuss->geometry().contains(p)) return dbgSpaltenfuss;
    const QPoint imKopf = m_kopf->mapFrom(this, p);
    if (m_kopf->rect().contains(imKopf))
        return imKopf.y() > m_kopf->kopfHoehe() ? dbgFilterzeile : dbgSpaltenkopf;
    const QPoint imZeilenkopf = m_ansicht->verticalHeader()->mapFrom(this, p);
    if (m_ansicht->verticalHeader()->isVisible() && m_ansicht->verticalHeader()->rect().contains(imZeilenkopf))
        return dbgZeilenwahl;
    const QPoint vp = m_ansicht->viewport()->mapFrom(this, p);
    if (m_ansicht->viewport()->rect().contains(vp)) return dbgDaten;
    return dbgEcke;
}
int TDBGrid::RowContaining(int y) const
{
    const QPoint vp = m_ansicht->viewport()->mapFrom(this, QPoint(0, y));
    if (vp.y() < 0) return -1;
    int z = m_ansicht->rowAt(vp.y());
    return z < 0 ? -1 : z - std::max(0, m_ansicht->rowAt(0));
}
int TDBGrid::ColContaining(int x) const
{
    const QPoint vp = m_ansicht->viewport()->mapFrom(this, QPoint(x, 0));
    if (vp.x() < 0) return -1;
    return m_ansicht->columnAt(vp.x());
}

void TDBGrid::setCaption(const QString& c)
{
    m_caption = c;
    m_titel->setText(c);
    m_titel->setVisible(!c.isEmpty());
}
void TDBGrid::setHeadLines(int n)
{
    m_headLines = std::max(1, n);
    m_kopf->updateGeometry();
    m_ansicht->updateGeometry();
    m_kopf->resize(m_kopf->width(), m_kopf->sizeHint().height());
    QResizeEvent re(m_ansicht->size(), m_ansicht->size());
    QCoreApplication::sendEvent(m_ansicht, &re);
}
void TDBGrid::setFilterBar(bool an)
{
    m_filterBar = an;
    m_kopf->felderAnlegen();
    setHeadLines(m_headLines);
}
bool TDBGrid::FilterActive() const
{
    for (int i = 0; i < spaltenAnzahl(); ++i)
        if (QLineEdit* e = m_kopf->feld(i); e && e->hasFocus()) return true;
    return false;
}
void TDBGrid::setFilterActive(bool an)
{
    if (an && m_filterBar) {
        if (QLineEdit* e = m_kopf->feld(std::max(0, Col()))) {
            e->setFocus();
            return;
        }
    }
    if (!an) m_ansicht->setFocus();
}

void TDBGrid::setSelStart(int position)
{
    for (int i = 0; i < spaltenAnzahl(); ++i)
        if (QLineEdit* e = m_kopf->feld(i); e && e->hasFocus()) e->setCursorPosition(position);
    if (QLineEdit* e = textfeldVon(m_ansicht->zellEditor())) {
        e->deselect();
        e->setCursorPosition(position);
    }
}

bool TDBGrid::EditActive() const { return FilterActive() || m_ansicht->bearbeitet(); }
void TDBGrid::setEditActive(bool an)
{
    if (!an) {
        m_ansicht->zelleSchliessen(true);
        return;
    }
    const QModelIndex i = m_ansicht->currentIndex();
    if (i.isValid() && !m_ansicht->bearbeitet()) m_ansicht->edit(i);
}
int TDBGrid::SelStart() const
{
    for (int i = 0; i < spaltenAnzahl(); ++i)
        if (QLineEdit* e = m_kopf->feld(i); e && e->hasFocus()) return e->cursorPosition();
    if (const QLineEdit* e = textfeldVon(m_ansicht->zellEditor())) return e->cursorPosition();
    return 0;
}
bool TDBGrid::ZelleGeaendert() const
{
    QWidget* e = m_ansicht->zellEditor();
    const QLineEdit* le = textfeldVon(e);
    return le && le->text() != e->property("zellAnfang").toString();
}
void TDBGrid::ZelleVerwerfen() { m_ansicht->zelleSchliessen(false); }
void TDBGrid::Update() { m_ansicht->zelleSchliessen(true); }
void TDBGrid::setColumnFooters(bool an)
{
    m_footers = an;
    m_fuss->setVisible(an);
}
bool TDBGrid::RecordSelectors() const { return !m_ansicht->verticalHeader()->isHidden(); }
void TDBGrid::setRecordSelectors(bool an) { m_ansicht->verticalHeader()->setVisible(an); }
bool TDBGrid::AllowRowSizing() const { return m_rowSizing; }
void TDBGrid::setAllowRowSizing(bool an)
{
    m_rowSizing = an;
    m_ansicht->verticalHeader()->setSectionResizeMode(an ? QHeaderView::Interactive : QHeaderView::Fixed);
}
bool TDBGrid::ExtendRightColumn() const { return m_extendRight; }
void TDBGrid::setExtendRightColumn(bool an)
{
    m_extendRight = an;
    m_kopf->setStretchLastSection(an);
}
void TDBGrid::setAlternatingRowStyle(bool an)
{
    m_zebra = an;
    m_ansicht->viewport()->update();
}
void TDBGrid::setMarqueeStyle(int m)
{
    m_marquee = m;
    m_ansicht->viewport()->update();
}
void TDBGrid::setAllowUpdate(bool an) { m_allowUpdate = an; }
void TDBGrid::setMultiSelect(int m)
{
    m_multi = m;
    m_ansicht->setSelectionMode(m == 0 ? QAbstractItemView::NoSelection
                                       : m == 1 ? QAbstractItemView::MultiSelection
                                                : QAbstractItemView::ExtendedSelection);
}
double TDBGrid::Width() const { return pixelZuTwipsX(width()); }
void TDBGrid::setWidth(double twips) { resize(twipsZuPixelX(twips), height()); }

void TDBGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int alt = m_federBasis > 0 ? m_federBasis : e->oldSize().width();
    if (SpringMode && alt > 0 && alt != e->size().width()) {
        federn(alt);
        m_einmalSkalieren = false;
    } else if (!SpringMode) {
        gespeicherteBreitenFolgen();
    }
    if (m_federBasis > 0) m_federBasis = e->size().width();
    // A work window is maximised only after it is shown: what it then gives a fitted list goes to
    // the names that were cut; what a smaller window takes, the names give first. A window resized
    // behind another (the main window made smaller) is fitted when it is shown again.
    if (m_einpassung.grenze > 0 && e->size().width() != e->oldSize().width()) {
        if (isVisible()) einpassen();
        else m_einpassenAusstehend = true;
    } else if (e->size().width() != e->oldSize().width()) {
        restSpalteAnordnen();
    }
    m_fuss->update();
}

void TDBGrid::einpassenNachholen()
{
    if (m_einpassung.grenze <= 0 || !isVisible() || m_einpassenNachgeholt) return;
    m_einpassenNachgeholt = true;
    QTimer::singleShot(0, this, [this] {
        einpassen();
        m_einpassenNachgeholt = false;
    });
}

void TDBGrid::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The window's own font: the rows are measured again in it.
    if (e->type() == QEvent::FontChange) einpassenNachholen();
}

void TDBGrid::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!SpringMode) gespeicherteBreitenFolgen();
    // Spring widths follow the grid once the window around it has its size (a work window is
    // maximised only after it is shown).
    if (m_einmalSkalieren) {
        m_einmalSkalieren = false;
        QTimer::singleShot(0, this, [this] {
            const int basis = property("breitenBasis").toInt();
            if (basis > 0 && width() > 0 && basis != width()) federn(basis);
            if (SpringMode) m_federBasis = width();
        });
    }
    if (m_einpassenAusstehend) {
        m_einpassenAusstehend = false;
        einpassen();
    } else {
        restSpalteAnordnen();
    }
}

void TDBGrid::breitenSkalierenAb(int breite)
{
    if (breite <= 0) return;
    setProperty("breitenFolgen", true);
    if (isVisible() && width() > 0) {
        if (breite != width()) federn(breite);
        m_folgeBasis = width();
        // A spring grid follows from here, also when it is next shown with no former width.
        if (SpringMode) m_federBasis = width();
        return;
    }
    m_folgeBasis = breite;
    if (!SpringMode) return;
    setProperty("breitenBasis", breite);
    m_federBasis = breite;
    m_einmalSkalieren = true;
}

// Stored widths follow the grid until the user sizes a column himself, from the width they were
// last laid out for: a grid resized while hidden tells no former width when it is shown again.
void TDBGrid::gespeicherteBreitenFolgen()
{
    if (!isVisible() || width() <= 0 || !property("breitenFolgen").toBool()) return;
    if (m_folgeBasis > 0 && m_folgeBasis != width()) federn(m_folgeBasis);
    m_folgeBasis = width();
}

// The arrows move from the current cell: one left in a column no longer shown would take Down
// nowhere. It moves to the first column shown in its row; the selection stays as it is.
void TDBGrid::aktuelleSpalteZeigen()
{
    const QModelIndex i = m_ansicht->currentIndex();
    if (!i.isValid() || !m_ansicht->isColumnHidden(i.column())) return;
    const int erste = ersteSpalte();
    if (erste < 0) return;
    m_ansicht->selectionModel()->setCurrentIndex(m_modell->index(i.row(), erste), QItemSelectionModel::NoUpdate);
}

int TDBGrid::ersteSpalte() const
{
    for (int v = 0; v < m_kopf->count(); ++v) {
        const int l = m_kopf->logicalIndex(v);
        if (!m_kopf->isSectionHidden(l)) return l;
    }
    return -1;
}

int TDBGrid::rechteSpalte() const
{
    for (int v = m_kopf->count() - 1; v >= 0; --v) {
        const int l = m_kopf->logicalIndex(v);
        if (!m_kopf->isSectionHidden(l)) return l;
    }
    return -1;
}

namespace {
// Widens the columns from `von` towards `ziel` with `frei` pixels: the columns that lack least
// first (an amount before a long name), what is left shared evenly. Returns what is left over.
long auffuellen(std::vector<int>& von, const std::vector<int>& ziel, long frei)
{
    std::vector<size_t> folge;
    for (size_t k = 0; k < von.size(); ++k)
        if (ziel[k] > von[k]) folge.push_back(k);
    std::stable_sort(folge.begin(), folge.end(), [&](size_t a, size_t b) { return ziel[a] - von[a] < ziel[b] - von[b]; });
    for (size_t n = 0; n < folge.size(); ++n) {
        const size_t k = folge[n];
        const long gabe = std::min(long(ziel[k] - von[k]), frei / long(folge.size() - n));
        von[k] += int(gabe);
        frei -= gabe;
    }
    return frei;
}

// Narrows the columns from `von` towards `boden` by `fehlt` pixels, evenly among those above
// their floor. Returns what could not be found.
long abgeben(std::vector<int>& von, const std::vector<int>& boden, long fehlt)
{
    while (fehlt > 0) {
        std::vector<size_t> geber;
        for (size_t k = 0; k < von.size(); ++k)
            if (von[k] > boden[k]) geber.push_back(k);
        if (geber.empty()) break;
        const long teil = std::max(1L, fehlt / long(geber.size()));
        for (size_t k : geber) {
            const long gabe = std::min({teil, long(von[k] - boden[k]), fehlt});
            von[k] -= int(gabe);
            fehlt -= gabe;
        }
    }
    return fehlt;
}
} // namespace

int TDBGrid::kopfBreite(int spalte, bool mitMarke) const
{
    const QStyle* st = m_kopf->style();
    const int rand = 2 * st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_kopf);
    int breite = 0;
    for (const QString& zeile : m_modell->headerData(spalte, Qt::Horizontal, Qt::DisplayRole).toString().split(u'\n'))
        breite = std::max(breite, m_kopf->fontMetrics().horizontalAdvance(zeile.trimmed()));
    breite += rand + 2;
    if (!mitMarke) return breite;
    // The program's sort picture before the text, or the grid's own arrow where it has no picture.
    for (const char* name : {"Aufsteigend", "Absteigend"})
        if (const Style s = m_styles.aufgeloest(QString::fromLatin1(name)); !s.ForegroundPicture.isEmpty())
            if (const QPixmap bild = stilBild(s.ForegroundPicture, s.TransparentForegroundPicture); !bild.isNull())
                return breite + int(std::ceil(bild.width() / bild.devicePixelRatio())) + rand;
    return breite + st->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, m_kopf) + rand;
}

namespace {

int stellen(quint64 n)
{
    int s = 1;
    for (; n >= 10; n /= 10) ++s;
    return s;
}

// Values that show equally wide under one number format: of one kind, sign, number of whole
// digits and of decimals (digits are of one width in the program's fonts). The largest value of
// such a group stands for it: it is the one that may round up to a digit more.
struct Gestalt {
    quint64 schluessel = 0;
    double groesse = 0;
};

std::optional<Gestalt> gestaltVon(const QVariant& v)
{
    const auto schluessel = [](quint64 art, bool negativ, int ganz, int nachkomma, quint64 mehr = 0) {
        return art | quint64(negativ) << 4 | quint64(std::min(ganz, 63)) << 5 | quint64(std::min(nachkomma, 31)) << 11 | mehr << 16;
    };
    if (v.metaType() == QMetaType::fromType<vb::Currency>()) {
        const qint64 roh = v.value<vb::Currency>().raw();
        const quint64 a = roh < 0 ? quint64(-(roh + 1)) + 1 : quint64(roh);
        int nachkomma = 0;
        if (quint64 rest = a % 10000) {
            nachkomma = 4;
            for (; rest % 10 == 0; rest /= 10) --nachkomma;
        }
        return Gestalt{schluessel(1, roh < 0, stellen(a / 10000), nachkomma), double(a)};
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar: {
        const qint64 n = v.toLongLong();
        const quint64 a = n < 0 ? quint64(-(n + 1)) + 1 : quint64(n);
        return Gestalt{schluessel(2, n < 0, stellen(a), 0), double(a)};
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const quint64 a = v.toULongLong();
        return Gestalt{schluessel(2, false, stellen(a), 0), double(a)};
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return Gestalt{schluessel(3, d < 0, 0, 0, 1), 0};
        const double a = std::fabs(d);
        const int ganz = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
        int nachkomma = 0;
        for (double x = a; nachkomma < 15 && std::fabs(x - std::round(x)) > 1e-9 * std::max(1.0, x); x *= 10) ++nachkomma;
        return Gestalt{schluessel(3, d < 0, ganz, nachkomma), a};
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // (A day goes through no time zone: that costs a look at the zone's file.)
        const bool mitZeit = v.typeId() == QMetaType::QDateTime;
        const QDateTime* dt = mitZeit ? static_cast<const QDateTime*>(v.constData()) : nullptr;
        const QDate d = dt ? dt->date() : *static_cast<const QDate*>(v.constData());
        int jahr = 0, monat = 0, tag = 0;
        d.getDate(&jahr, &monat, &tag);   // (once, not once per part)
        quint64 mehr = quint64(tag < 10) | quint64(monat < 10) << 1 | quint64(stellen(quint64(std::abs(jahr)))) << 2;
        if (dt) mehr |= quint64(dt->time().hour() < 10) << 6 | quint64(dt->time().msecsSinceStartOfDay() == 0) << 7;
        return Gestalt{schluessel(mitZeit ? 5 : 4, jahr < 0, 0, 0, mehr), 0};
    }
    case QMetaType::QTime: return Gestalt{schluessel(6, false, 0, 0, quint64(v.toTime().hour() < 10)), 0};
    case QMetaType::Bool: return Gestalt{schluessel(7, false, 0, 0, quint64(v.toBool())), 0};
    default: return std::nullopt;
    }
}

bool feldMitZahlen(int typ)
{
    switch (typ) {
    case dbByte: case dbInteger: case dbLong: case dbCurrency: case dbSingle: case dbDouble: case dbDate: return true;
    default: return false;
    }
}

} // namespace

int TDBGrid::zellenBreite(int spalte) { return zellenBedarf(spalte); }

int TDBGrid::zellenBedarf(int spalte)
{
    const std::vector<Spaltenbedarf>& bedarf = zeilenBedarf();
    if (size_t(spalte) < bedarf.size() && bedarf[size_t(spalte)].gemessen) return bedarf[size_t(spalte)].breite;
    return m_ansicht->inhaltsBreite(spalte);
}

int TDBGrid::fussBreite(int spalte) const
{
    const Column* c = this->spalte(spalte);
    if (!m_footers || !c || c->FooterText().isEmpty()) return 0;
    return int(std::ceil(textBreite(m_fuss->font(), c->FooterText()))) + 2 * kFussRand;
}

const std::vector<TDBGrid::Spaltenbedarf>& TDBGrid::zeilenBedarf()
{
    // A window sets its font on its controls once they are made: measured again in that font.
    if (m_bedarfGemessen && m_bedarf.size() == m_spalten.size() && m_bedarfSchrift == m_ansicht->font()) return m_bedarf;
    m_bedarfGemessen = true;
    m_bedarfSchrift = m_ansicht->font();
    m_bedarf.assign(m_spalten.size(), {});
    if (!m_quelle) return m_bedarf;
    // The columns shown with texts of their own (a value list's texts and check boxes are measured
    // by the view); figures are amounts, dates and numbers by their field's kind or their values,
    // or texts of one word.
    std::vector<int> spalten, felder;
    for (int i = 0; i < spaltenAnzahl(); ++i) {
        const Column* c = spalte(i);
        if (!c->Visible() || c->m_feld < 0) continue;
        if (c->ValueItems.Presentation == dbgCheckBox) continue;
        bool zahlen = feldMitZahlen(m_quelle->feldTyp(c->m_feld));
        for (int z = 0, n = std::min(m_modell->rowCount(), 50); !zahlen && z < n; ++z)
            if (const QVariant v = m_modell->rohwert(z, i); v.isValid() && !v.isNull()) {
                zahlen = v.typeId() != QMetaType::Bool && gestaltVon(v).has_value();
                break;
            }
        m_bedarf[size_t(i)].zahlen = zahlen || zahlenSpalte(i);
        m_bedarf[size_t(i)].marke = m_bedarf[size_t(i)].zahlen && markenSpalte(i);
        m_bedarf[size_t(i)].gemessen = true;
        spalten.push_back(i);
        felder.push_back(c->m_feld);
    }
    if (spalten.empty()) return m_bedarf;
    // Every row read, once: per column a value of each width, and the longest texts.
    constexpr size_t kTexte = 32;
    struct Sammlung {
        bool liste = false;            // a value list shows its own texts: each value once
        QHash<QString, QVariant> werte;
        std::unordered_map<quint64, std::pair<QVariant, double>> gestalten;
        std::vector<QString> texte;
        qsizetype schwelle = 0;
    };
    const auto kuerzen = [](Sammlung& s) {
        std::sort(s.texte.begin(), s.texte.end(), [](const QString& a, const QString& b) { return a.size() > b.size() || (a.size() == b.size() && a < b); });
        s.texte.erase(std::unique(s.texte.begin(), s.texte.end()), s.texte.end());
        if (s.texte.size() > kTexte) s.texte.resize(kTexte);
        if (s.texte.size() == kTexte) s.schwelle = s.texte.back().size();
    };
    std::vector<Sammlung> sammlung(spalten.size());
    for (size_t k = 0; k < spalten.size(); ++k)
        sammlung[k].liste = spalte(spalten[k])->ValueItems.Translate && spalte(spalten[k])->ValueItems.Count() > 0;
    m_quelle->werteLesen(0, m_quelle->gelesen(), felder, [&](const Feldwerte& werte) {
        for (size_t k = 0; k < spalten.size(); ++k) {
            Sammlung& s = sammlung[k];
            // Once the list is full, a text no longer than its shortest one adds nothing: not even
            // made (most rows' texts).
            if (s.schwelle > 0 && !s.liste)
                if (const qsizetype h = werte.textHoechstens(int(k)); h >= 0 && h <= s.schwelle) continue;
            const QVariant v = werte.wert(int(k));
            if (!v.isValid() || v.isNull()) continue;
            if (s.liste) {
                if (s.werte.size() < 1024) s.werte.insert(v.toString(), v);
                continue;
            }
            if (const auto g = gestaltVon(v)) {
                auto [it, neu] = s.gestalten.try_emplace(g->schluessel, v, g->groesse);
                if (!neu && g->groesse > it->second.second) it->second = {v, g->groesse};
                continue;
            }
            if (v.typeId() == QMetaType::QString) {
                // Once the list is full, a text no longer than its shortest one adds nothing.
                const QString& t = *static_cast<const QString*>(v.constData());
                if (t.size() < s.schwelle || (s.schwelle > 0 && t.size() == s.schwelle)) continue;
                s.texte.push_back(t);
            } else {
                s.texte.push_back(v.toString());
            }
            if (s.texte.size() >= 8 * kTexte) kuerzen(s);
        }
    });
    for (size_t k = 0; k < spalten.size(); ++k) {
        const Column* c = spalte(spalten[k]);
        // A cell's text as the view lays it out: its own font, the style's margins, the grid line.
        QStyleOptionViewItem o;
        o.initFrom(m_ansicht);
        o.font = m_ansicht->font();
        o.font.setBold(c->Style.Font.Bold);
        o.font.setItalic(c->Style.Font.Italic);
        o.fontMetrics = QFontMetrics(o.font);
        o.features = QStyleOptionViewItem::HasDisplay;
        o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        o.widget = m_ansicht;
        int breite = 0;
        const auto messen = [&](const QString& t) {
            if (t.isEmpty()) return;
            o.text = t;
            breite = std::max(breite, m_ansicht->style()->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), m_ansicht).width() +
                                          (m_ansicht->showGrid() ? 1 : 0));
        };
        for (const auto& [schluessel, wert] : sammlung[k].gestalten) messen(c->anzeigeText(wert.first));
        for (const QVariant& wert : std::as_const(sammlung[k].werte)) messen(c->anzeigeText(wert));
        kuerzen(sammlung[k]);
        // A text of several lines is as wide as its longest line.
        for (const QString& t : sammlung[k].texte)
            for (const QString& zeile : c->anzeigeText(t).split(u'\n')) messen(zeile);
        m_bedarf[size_t(spalten[k])].breite = breite;
    }
    return m_bedarf;
}

// A column of amounts, dates or numbers: every text of its first rows one word with a digit
// (a document's number too), or an amount with its side.
bool TDBGrid::zahlenSpalte(int spalte) const
{
    static const QRegularExpression betrag(QStringLiteral("^[-+0-9.,]+ [SH\u00b1]$"));
    const int zeilen = std::min(m_modell->rowCount(), 200);
    bool etwas = false;
    for (int z = 0; z < zeilen; ++z) {
        const QString t = m_modell->index(z, spalte).data(Qt::DisplayRole).toString().trimmed();
        if (t.isEmpty()) continue;
        if (t.contains(u' ') ? !betrag.match(t).hasMatch() : std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
            return false;
        etwas = true;
    }
    return etwas;
}

// A column whose first rows' texts are all read as figures: one too narrow shows the cut mark in
// every cell, where a document's number with letters shows its start.
bool TDBGrid::markenSpalte(int spalte) const
{
    const int zeilen = std::min(m_modell->rowCount(), 200);
    for (int z = 0; z < zeilen; ++z) {
        const QString t = m_modell->index(z, spalte).data(Qt::DisplayRole).toString().trimmed();
        if (!t.isEmpty() && !alsZahlGelesen(t)) return false;
    }
    return true;
}

void TDBGrid::nachInhaltEinpassen(int grenze)
{
    // Each fitting starts from the list's own widths, not from the last one's: rows read anew
    // (a search switched off) get back the room that fewer rows gave to another column.
    Einpassung e{std::max(1, grenze), false, {}, {}};
    for (const auto& c : m_spalten) e.eigen.push_back(c->m_breiteTwips);
    m_einpassung = std::move(e);
    m_einpassenAusstehend = !isVisible();
    // Not laid out yet: the room is known once the grid is shown.
    if (!m_einpassenAusstehend) einpassen();
}

void TDBGrid::anteileEinpassen(int grenze, int basis)
{
    Einpassung e{std::max(1, grenze), true, {}, {}};
    const double breite = pixelZuTwipsX(basis > 0 ? basis : width());
    for (const auto& c : m_spalten) e.anteil.push_back(breite > 0 ? c->m_breiteTwips / breite : 0);
    m_einpassung = std::move(e);
    m_einpassenAusstehend = !isVisible();
    if (!m_einpassenAusstehend) einpassen();
}

void TDBGrid::einpassen()
{
    if (m_einpassung.grenze <= 0 || !isVisible()) return;
    const int grenze = m_einpassung.grenze;
    const bool anteile = m_einpassung.anteile;
    QStyle* st = m_ansicht->style();
    const std::vector<Spaltenbedarf>& bedarf = zeilenBedarf();
    // Per column: its width (the list's share of the grid's width, or as it is), its heading whole
    // (the sorted one beside its mark), its heading, cells and footer whole within the limit, and
    // whole beyond it; a figure's need. Any heading may get the mark by a click.
    std::vector<int> spalten, jetzt, kopf, kopfGanz, noetig, ganz, zahlen, marken;
    for (int v = 0; v < m_kopf->count(); ++v) {
        const int i = m_kopf->logicalIndex(v);
        Column* c = spalte(i);
        if (!c || !c->Visible() || i == restSpalteIndex() || m_kopf->isSectionHidden(i)) continue;
        const bool sortiert = c->HeadingStyle == u"Aufsteigend" || c->HeadingStyle == u"Absteigend";
        const int zellen = zellenBedarf(i);
        const int fuss = fussBreite(i);
        const int inhalt = std::max({zellen, fuss, kopfBreite(i, true)});
        spalten.push_back(i);
        jetzt.push_back(anteile && size_t(i) < m_einpassung.anteil.size() ? int(std::lround(twipsZuPixelX(m_einpassung.anteil[size_t(i)] * Width())))
                        : !anteile && size_t(i) < m_einpassung.eigen.size() ? twipsZuPixelX(m_einpassung.eigen[size_t(i)])
                                                                            : twipsZuPixelX(c->m_breiteTwips));
        kopfGanz.push_back(std::max(kopfBreite(i, sortiert), m_kopf->minimumSectionSize()));
        kopf.push_back(std::min(grenze, kopfGanz.back()));
        noetig.push_back(std::max(kopf.back(), std::min(grenze, inhalt)));
        ganz.push_back(std::max(noetig.back(), inhalt));
        // A figure shows whole before any name, with its heading and its footer; so does the sum
        // under a column of names.
        if (bedarf[size_t(i)].zahlen) zahlen.push_back(ganz.back());
        else zahlen.push_back(fuss > 0 && alsZahlGelesen(c->FooterText()) ? std::max(kopfGanz.back(), fuss) : 0);
        // Of those, the ones a cut would show as nothing but the cut mark come before a number
        // with letters, which cut still shows its start.
        marken.push_back(bedarf[size_t(i)].marke || !bedarf[size_t(i)].zahlen ? zahlen.back() : 0);
    }
    if (spalten.empty()) return;
    // The rows' view gets its room from the grid's layout only in the next turn of the loop.
    einpassenNachholen();
    // The room of the rows, without the scroll bar that more rows than fit will bring.
    int raum = m_ansicht->viewport()->width();
    const int zeilenHoehe = m_ansicht->verticalHeader()->defaultSectionSize();
    // (Footers and captions set after this take rows' height from the view.)
    if (!m_ansicht->verticalScrollBar()->isVisible() && m_modell->rowCount() * zeilenHoehe > m_ansicht->viewport()->height() - 2 * zeilenHoehe)
        raum -= st->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_ansicht);
    const auto summe = [](const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0L); };
    // The window's own column beside the list's: shown where the room they leave holds it whole.
    Column* rest = spalte(restSpalteIndex());
    int restBedarf = 0;
    bool restZeigen = false;
    if (rest && rest->Visible()) {
        const bool sortiert = rest->HeadingStyle == u"Aufsteigend" || rest->HeadingStyle == u"Absteigend";
        restBedarf = std::max({zellenBedarf(rest->ColIndex()), fussBreite(rest->ColIndex()), kopfBreite(rest->ColIndex(), sortiert)});
    }
    std::vector<int> neu(spalten.size());
    if (anteile) {
        // The list's own widths: a figure takes what it needs beyond its share, a name gives what it
        // does not need. The room left beside the columns and given up by names goes to the cut
        // names (headings first, then within the limit, then whole), the rest back to their shares.
        for (size_t k = 0; k < spalten.size(); ++k) neu[k] = zahlen[k] > 0 ? std::max(jetzt[k], zahlen[k]) : std::min(jetzt[k], ganz[k]);
        long frei = long(raum) - summe(neu);
        if (frei >= 0) {
            frei = auffuellen(neu, kopf, frei);
            frei = auffuellen(neu, noetig, frei);
            frei = auffuellen(neu, ganz, frei);
            // The window's own column only in what is left once every column has its share again.
            std::vector<int> mitAnteil = neu;
            if (rest && auffuellen(mitAnteil, jetzt, frei) >= restBedarf) {
                restZeigen = true;
                frei -= restBedarf;
            }
            auffuellen(neu, jetzt, frei);
        } else {
            // Short of room: the names give for the figures, down to their headings; what is still
            // missing makes the list scroll sideways, the figures whole.
            std::vector<int> boden(spalten.size());
            for (size_t k = 0; k < spalten.size(); ++k) boden[k] = zahlen[k] > 0 ? neu[k] : std::min(neu[k], kopfGanz[k]);
            abgeben(neu, boden, -frei);
        }
    } else {
        // Where the columns' own widths fit, a column wider than its heading and cells need gives what
        // it has beyond that to the columns that are cut; it gets it back only from what is left once
        // every column shows whole. The room goes to the headings (the sorted one with its mark)
        // first, then to the figures, dates and numbers whole, then to the cells within the limit,
        // then to a long name beyond it. Fitted once, a list fitting it again stays as it is.
        const auto fuellen = [&](std::vector<int>& n, long frei) {
            frei = auffuellen(n, kopf, frei);
            frei = auffuellen(n, marken, frei);
            frei = auffuellen(n, zahlen, frei);
            frei = auffuellen(n, noetig, frei);
            return auffuellen(n, ganz, frei);
        };
        const auto zahlenGanz = [&](const std::vector<int>& n) {
            for (size_t k = 0; k < spalten.size(); ++k)
                if (n[k] < zahlen[k]) return false;
            return true;
        };
        for (size_t k = 0; k < spalten.size(); ++k) neu[k] = std::min(jetzt[k], ganz[k]);
        if (summe(neu) <= raum) auffuellen(neu, jetzt, fuellen(neu, long(raum) - summe(neu)));
        if (summe(neu) > raum || !zahlenGanz(neu)) {
            if (summe(kopfGanz) <= raum) {
                // The list's own widths do not count here: headings whole, then as above.
                neu = kopfGanz;
                fuellen(neu, long(raum) - summe(kopfGanz));
            } else {
                // Not even the headings fit: the list scrolls by design, every column whole within the
                // limit, a figure whole.
                for (size_t k = 0; k < spalten.size(); ++k) neu[k] = std::max({std::min(jetzt[k], ganz[k]), noetig[k], zahlen[k]});
            }
        }
    }
    for (size_t k = 0; k < spalten.size(); ++k)
        if (neu[k] != twipsZuPixelX(spalte(spalten[k])->m_breiteTwips)) spalte(spalten[k])->setWidth(pixelZuTwipsX(neu[k]));
    if (rest && rest->Visible()) restSpalteZeigen(restZeigen, restBedarf);
}

void TDBGrid::setRestSpalte(const QString& feld)
{
    if (Column* alt = spalte(restSpalteIndex()); alt && feld.compare(m_restFeld, Qt::CaseInsensitive) != 0)
        m_ansicht->setColumnHidden(alt->ColIndex(), !alt->Visible());
    m_restFeld = feld;
    restSpalteAnordnen();
}

int TDBGrid::restSpalteIndex() const
{
    if (m_restFeld.isEmpty()) return -1;
    for (int i = 0; i < spaltenAnzahl(); ++i)
        if (spalte(i)->DataField().compare(m_restFeld, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Beside columns the user or the list gave their widths: what they leave, at their own widths.
void TDBGrid::restSpalteAnordnen()
{
    Column* rest = spalte(restSpalteIndex());
    if (!rest || !rest->Visible() || !isVisible()) return;
    if (m_einpassung.grenze > 0) {
        einpassenNachholen();
        return;
    }
    int andere = 0;
    for (int i = 0; i < spaltenAnzahl(); ++i)
        if (const Column* c = spalte(i); c != rest && c->Visible() && !m_kopf->isSectionHidden(i)) andere += twipsZuPixelX(c->m_breiteTwips);
    int raum = m_ansicht->viewport()->width();
    const int zeilenHoehe = m_ansicht->verticalHeader()->defaultSectionSize();
    if (!m_ansicht->verticalScrollBar()->isVisible() && m_modell->rowCount() * zeilenHoehe > m_ansicht->viewport()->height() - 2 * zeilenHoehe)
        raum -= m_ansicht->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_ansicht);
    const bool sortiert = rest->HeadingStyle == u"Aufsteigend" || rest->HeadingStyle == u"Absteigend";
    const int bedarf = std::max({zellenBedarf(rest->ColIndex()), fussBreite(rest->ColIndex()), kopfBreite(rest->ColIndex(), sortiert)});
    restSpalteZeigen(raum - andere >= bedarf, bedarf);
}

void TDBGrid::restSpalteZeigen(bool zeigen, int bedarf)
{
    Column* rest = spalte(restSpalteIndex());
    if (!rest) return;
    // What it needs, and as the last one the room left beside it.
    if (zeigen && bedarf != twipsZuPixelX(rest->m_breiteTwips)) rest->setWidth(pixelZuTwipsX(bedarf));
    if (m_ansicht->isColumnHidden(rest->ColIndex()) != zeigen) return;
    m_markierungSync = true;
    m_ansicht->setColumnHidden(rest->ColIndex(), !zeigen);
    // Another column is the last one now: it reaches the right edge.
    if (m_extendRight) {
        m_kopf->setStretchLastSection(false);
        m_kopf->setStretchLastSection(true);
    }
    m_markierungSync = false;
    m_kopf->felderAnordnen();
    m_fuss->update();
}

void TDBGrid::federn(int alteBreite)
{
    const double f = double(width()) / alteBreite;
    for (int i = 0; i < spaltenAnzahl(); ++i) spalte(i)->setWidth(spalte(i)->Width() * f);
}

void TDBGrid::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    m_ansicht->setFocus();
}

bool TDBGrid::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        // Alt with a letter is a key of the window (a tool, a label), not filter text: handed up,
        // as a field of the window hands it. Ctrl+Alt is AltGr and types.
        const auto mod = static_cast<QKeyEvent*>(e)->modifiers();
        if ((mod & Qt::AltModifier) && !(mod & Qt::ControlModifier) && qobject_cast<QLineEdit*>(o) && o->parent() == m_kopf->viewport()) {
            e->ignore();
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn) {
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from a message box or pop-up is no move of the cursor.
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            for (int i = 0; i < spaltenAnzahl(); ++i)
                if (m_kopf->feld(i) == o) {
                    // A click or Tab into a filter cell makes its column current.
                    if (Col() != i) setCol(i);
                    else emit RowColChange(Bookmark(), i);
                    break;
                }
    }
    return QWidget::eventFilter(o, e);
}

void TDBGrid::PostMsg(int n)
{
    QTimer::singleShot(0, this, [this, n] { emit PostEvent(n); });
}

// ---------------------------------------------------------------- layouts

namespace {
QString farbe(const QColor& c) { return c.isValid() ? c.name(QColor::HexArgb) : QString(); }
QColor farbe(const QJsonValue& v) { return v.toString().isEmpty() ? QColor() : QColor(v.toString()); }
QJsonObject zeilenstil(const RowStyle& r) { return {{"BackColor", farbe(r.BackColor)}, {"ForeColor", farbe(r.ForeColor)}}; }
RowStyle zeilenstil(const QJsonValue& v) { return {farbe(v[QLatin1String("BackColor")]), farbe(v[QLatin1String("ForeColor")])}; }
QJsonObject stil(const Style& s)
{
    return {{"Name", s.Name}, {"Parent", s.Parent}, {"BackColor", farbe(s.BackColor)},
            {"ForeColor", farbe(s.ForeColor)}, {"Bold", s.Font.Bold}, {"Italic", s.Font.Italic},
            {"Alignment", s.Alignment}, {"VerticalAlignment", s.VerticalAlignment},
            {"EllipsisText", s.EllipsisText}, {"WrapText", s.WrapText},
            {"ForegroundPicture", s.ForegroundPicture}, {"ForegroundPicturePosition", s.ForegroundPicturePosition},
            {"TransparentForegroundPicture", s.TransparentForegroundPicture}};
}
Style stil(const QJsonObject& o)
{
    Style s;
    s.Name = o["Name"].toString();
    s.Parent = o["Parent"].toString();
    s.BackColor = farbe(o["BackColor"]);
    s.ForeColor = farbe(o["ForeColor"]);
    s.Font.Bold = o["Bold"].toBool();
    s.Font.Italic = o["Italic"].toBool();
    s.Alignment = o["Alignment"].toInt(-1);
    s.VerticalAlignment = o["VerticalAlignment"].toInt();
    s.EllipsisText = o["EllipsisText"].toBool();
    s.WrapText = o["WrapText"].toBool();
    s.ForegroundPicture = o["ForegroundPicture"].toString();
    s.ForegroundPicturePosition = o["ForegroundPicturePosition"].toInt();
    s.TransparentForegroundPicture = o["TransparentForegroundPicture"].toBool();
    return s;
}
QJsonValue wert(const QVariant& v) { return v.isValid() ? QJsonValue(v.toString()) : QJsonValue(); }
QVariant wert(const QJsonValue& v) { return v.isNull() || v.isUndefined() ? QVariant() : QVariant(v.toString()); }
} // namespace

QJsonObject TDBGrid::layoutSchreiben() const
{
    QJsonObject o;
    o["Typ"] = TypeName();
    o["Caption"] = m_caption;
    o["HeadLines"] = m_headLines;
    o["FilterBar"] = m_filterBar;
    o["ColumnFooters"] = m_footers;
    o["RecordSelectors"] = RecordSelectors();
    o["SpringMode"] = SpringMode;
    o["ExtendRightColumn"] = m_extendRight;
    o["AlternatingRowStyle"] = m_zebra;
    o["MarqueeStyle"] = m_marquee;
    o["AllowRowSizing"] = AllowRowSizing();
    o["BackColor"] = farbe(BackColor);
    o["ForeColor"] = farbe(ForeColor);
    o["SelectedBackColor"] = farbe(SelectedBackColor);
    o["SelectedForeColor"] = farbe(SelectedForeColor);
    o["HighlightRowStyle"] = zeilenstil(HighlightRowStyle);
    o["EvenRowStyle"] = zeilenstil(EvenRowStyle);
    o["OddRowStyle"] = zeilenstil(OddRowStyle);
    o["FilterBarStyle"] = zeilenstil(FilterBarStyle);
    o["FooterStyle"] = zeilenstil(FooterStyle);
    QJsonArray stile;
    for (const Style& s : const_cast<ui::Styles&>(m_styles).alle()) stile.append(stil(s));
    o["Styles"] = stile;
    QJsonArray spalten;
    for (const auto& c : m_spalten) {
        QJsonArray items;
        for (int i = 0; i < c->ValueItems.Count(); ++i)
            items.append(QJsonObject{{"Value", wert(c->ValueItems.Item(i).Value)},
                                     {"DisplayValue", wert(c->ValueItems.Item(i).DisplayValue)}});
        spalten.append(QJsonObject{
            {"DataField", c->m_dataField}, {"Caption", c->m_caption}, {"Visible", c->m_visible},
            {"Width", c->m_breiteTwips}, {"Order", c->Order()}, {"NumberFormat", c->NumberFormat},
            {"Alignment", c->Alignment}, {"HeadAlignment", c->HeadAlignment}, {"Locked", c->Locked},
            {"DefaultValue", c->DefaultValue}, {"HeadingStyle", c->HeadingStyle}, {"Merge", int(c->Merge)},
            {"AllowFocus", c->AllowFocus}, {"AllowSizing", c->AllowSizing},
            {"HeaderClickSort", c->HeaderClickSort}, {"BackColor", farbe(c->BackColor)},
            {"ForeColor", farbe(c->ForeColor)}, {"HeadBackColor", farbe(c->HeadBackColor)},
            {"HeadForeColor", farbe(c->HeadForeColor)}, {"Style", stil(c->Style)},
            {"Presentation", c->ValueItems.Presentation}, {"Translate", c->ValueItems.Translate},
            {"DefaultItem", c->ValueItems.DefaultItem}, {"ValueItems", items}});
    }
    o["Columns"] = spalten;
    return o;
}

void TDBGrid::layoutLesen(const QJsonObject& o)
{
    // Stored widths are the user's: not fitted.
    m_einpassung = {};
    m_einpassenAusstehend = false;
    setCaption(o["Caption"].toString());
    m_headLines = o["HeadLines"].toInt(1);
    m_filterBar = o["FilterBar"].toBool();
    setColumnFooters(o["ColumnFooters"].toBool());
    setRecordSelectors(o["RecordSelectors"].toBool(true));
    SpringMode = o["SpringMode"].toBool();
    setExtendRightColumn(o["ExtendRightColumn"].toBool());
    setAlternatingRowStyle(o["AlternatingRowStyle"].toBool());
    setMarqueeStyle(o["MarqueeStyle"].toInt(3));
    setAllowRowSizing(o["AllowRowSizing"].toBool());
    BackColor = farbe(o["BackColor"]);
    ForeColor = farbe(o["ForeColor"]);
    SelectedBackColor = farbe(o["SelectedBackColor"]);
    SelectedForeColor = farbe(o["SelectedForeColor"]);
    HighlightRowStyle = zeilenstil(o["HighlightRowStyle"]);
    EvenRowStyle = zeilenstil(o["EvenRowStyle"]);
    OddRowStyle = zeilenstil(o["OddRowStyle"]);
    FilterBarStyle = zeilenstil(o["FilterBarStyle"]);
    FooterStyle = zeilenstil(o["FooterStyle"]);
    for (const auto& v : o["Styles"].toArray()) {
        const Style s = stil(v.toObject());
        if (Style* vorhanden = m_styles.Item(s.Name)) *vorhanden = s;
        else *m_styles.Add(s.Name, s.Parent) = s;
    }
    m_spalten.clear();
    std::vector<std::pair<int, int>> ordnung;
    for (const auto& v : o["Columns"].toArray()) {
        const QJsonObject s = v.toObject();
        auto c = std::make_unique<Column>();
        c->m_grid = this;
        c->m_dataField = s["DataField"].toString();
        c->m_caption = s["Caption"].toString();
        c->m_visible = s["Visible"].toBool(true);
        c->m_breiteTwips = s["Width"].toDouble(1440);
        c->m_breiteVorgegeben = s.contains(QStringLiteral("Width"));
        c->NumberFormat = s["NumberFormat"].toString();
        c->Alignment = s["Alignment"].toInt(3);
        c->HeadAlignment = s["HeadAlignment"].toInt(3);
        c->Locked = s["Locked"].toBool();
        c->DefaultValue = s["DefaultValue"].toString();
        c->HeadingStyle = s["HeadingStyle"].toString(QStringLiteral("Heading"));
        c->Merge = s["Merge"].toInt();
        c->AllowFocus = s["AllowFocus"].toBool(true);
        c->AllowSizing = s["AllowSizing"].toBool(true);
        c->HeaderClickSort = s["HeaderClickSort"].toBool(true);
        c->BackColor = farbe(s["BackColor"]);
        c->ForeColor = farbe(s["ForeColor"]);
        c->HeadBackColor = farbe(s["HeadBackColor"]);
        c->HeadForeColor = farbe(s["HeadForeColor"]);
        c->Style = stil(s["Style"].toObject());
        c->ValueItems.Presentation = s["Presentation"].toInt();
        c->ValueItems.Translate = s["Translate"].toBool();
        for (const auto& it : s["ValueItems"].toArray())
            c->ValueItems.Add(wert(it[QLatin1String("Value")]), wert(it[QLatin1String("DisplayValue")]));
        c->ValueItems.DefaultItem = s["DefaultItem"].toInt(-1);
        ordnung.emplace_back(s["Order"].toInt(int(m_spalten.size())), int(m_spalten.size()));
        m_spalten.push_back(std::move(c));
    }
    // The header keeps no old arrangement: every column back to its own place, then the stored order.
    m_markierungSync = true;
    m_modell->spaltenNeu();
    for (int v = 0; v < m_kopf->count(); ++v) m_kopf->moveSection(m_kopf->visualIndex(v), v);
    m_markierungSync = false;
    feldIndizesSetzen();
    spaltenGeaendert();
    std::sort(ordnung.begin(), ordnung.end());
    for (const auto& [pos, idx] : ordnung) spalte(idx)->setOrder(pos);
    setHeadLines(m_headLines);
}

bool TDBGrid::LoadLayout()
{
    auto l = layoutdatei::lesen(m_layoutDatei, m_layoutName);
    if (!l) return false;
    layoutLesen(*l);
    return true;
}

} // namespace ui
