#include "platform/ui/tdbcombo.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbgrid_intern.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace ui {

namespace {
int feldNr(TDBGrid* g, const QString& name)
{
    auto q = g->datenquelle();
    if (!q) return -1;
    if (name.isEmpty()) return 0;
    int f = q->feldIndex(name);
    if (f < 0) {
        bool ok = false;
        int n = name.toInt(&ok);   // array columns by number
        if (ok && n >= 0 && n < q->feldAnzahl()) f = n;
    }
    return f;
}
QString alsText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return v.isValid() ? v.toString() : QString();
}
// Whether `nachher` is `vorher` with characters taken out of one place and nothing put in.
bool nurWeggenommen(const QString& vorher, const QString& nachher)
{
    if (nachher.size() >= vorher.size()) return false;
    qsizetype vorn = 0;
    while (vorn < nachher.size() && nachher.at(vorn) == vorher.at(vorn)) ++vorn;
    qsizetype hinten = 0;
    while (vorn + hinten < nachher.size() && nachher.at(nachher.size() - 1 - hinten) == vorher.at(vorher.size() - 1 - hinten)) ++hinten;
    return vorn + hinten == nachher.size();
}
} // namespace

// ---------------------------------------------------------------- TDBList

TDBList::TDBList(QWidget* parent) : TDBGrid(parent)
{
    setAllowUpdate(false);
    connect(this, &TDBGrid::RowColChange, this, [this](const QVariant& alt, int) {
        if (alt != Bookmark()) {
            setDataChanged(true);
            emit ItemChange();
        }
    });
}

QString TDBList::Text() const
{
    const int f = feldNr(const_cast<TDBList*>(this), ListField);
    const qint64 z = zeileVonBookmark(Bookmark());
    if (f < 0 || z < 0) return {};
    for (int i = 0; i < spaltenAnzahl(); ++i)
        if (spalte(i)->DataField().compare(datenquelle()->feldName(f), Qt::CaseInsensitive) == 0)
            return spalte(i)->anzeigeText(datenquelle()->wert(z, f));
    return alsText(datenquelle()->wert(z, f));
}

QVariant TDBList::BoundText() const
{
    const int f = feldNr(const_cast<TDBList*>(this), BoundColumn);
    const qint64 z = zeileVonBookmark(Bookmark());
    return f < 0 || z < 0 ? QVariant() : datenquelle()->wert(z, f);
}

void TDBList::setBoundText(const QVariant& wert)
{
    auto q = datenquelle();
    const int f = feldNr(this, BoundColumn);
    if (!q || f < 0) return;
    q->mehrLaden(-1);
    for (qint64 z = 0; z < q->zeilenAnzahl(); ++z)
        if (alsText(q->wert(z, f)).compare(alsText(wert), Qt::CaseInsensitive) == 0) {
            setBookmark(q->bookmark(z));
            return;
        }
}

void TDBList::gebundenenWertSetzen(const QVariant& wert)
{
    setBoundText(wert);
    setDataChanged(false);
}

// ---------------------------------------------------------------- TDBDropDown

TDBDropDown::TDBDropDown(QWidget* parent) : TDBGrid(parent)
{
    setWindowFlags(Qt::Popup);
    setAllowUpdate(false);
    connect(this, &TDBGrid::RowColChange, this, [this] { emit RowChange(); });
    connect(this, &TDBGrid::DblClick, this, [this] { uebernehmen(); });
    connect(this, &TDBGrid::KeyDown, this, [this](int& code, int) {
        if (code == vbKeyReturn) { uebernehmen(); code = 0; }
        else if (code == vbKeyEscape) { Close(); code = 0; }
    });
}

void TDBDropDown::Open(TDBGrid* grid)
{
    m_ziel = grid;
    if (!grid) return;
    QTableView* v = grid->ansicht();
    const QRect zelle = v->visualRect(v->currentIndex());
    move(v->viewport()->mapToGlobal(zelle.bottomLeft()));
    show();
    ansicht()->setFocus();
    emit DropDownOpen();
}

void TDBDropDown::Close()
{
    if (!isVisible()) return;
    hide();
    emit DropDownClose();
    if (m_ziel) m_ziel->ansicht()->setFocus();
}

void TDBDropDown::uebernehmen()
{
    if (m_ziel && datenquelle()) {
        const int f = feldNr(this, ListField);
        const qint64 z = zeileVonBookmark(Bookmark());
        if (f >= 0 && z >= 0) {
            const QModelIndex i = m_ziel->ansicht()->currentIndex();
            m_ziel->ansicht()->model()->setData(i, datenquelle()->wert(z, f), Qt::EditRole);
        }
    }
    Close();
}

// ---------------------------------------------------------------- TDBCombo

TDBCombo::TDBCombo(QWidget* parent) : QWidget(parent)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_knopf = new QToolButton(this);
    m_knopf->setArrowType(Qt::DownArrow);
    m_knopf->setFocusPolicy(Qt::NoFocus);
    l->addWidget(m_edit, 1);
    l->addWidget(m_knopf);
    // Tab stops at the combo where its own place in the focus chain is: with its edit part it is
    // one field. A window's tab order names the combo itself (setTabOrder passes over a widget
    // that takes no focus, and the combo left behind would be a second stop at the place it was
    // made). Set before the proxy, which would take the policy too: a click still focuses the
    // edit part alone, as before.
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_edit);
    m_liste = new TDBGrid(nullptr);
    m_liste->setWindowFlags(Qt::Popup);
    m_liste->setAllowUpdate(false);
    m_liste->setRecordSelectors(false);
    m_edit->installEventFilter(this);
    anfangZeigen(m_edit);
    m_liste->ansicht()->installEventFilter(this);

    connect(m_knopf, &QToolButton::clicked, this, [this] { IsOpen() ? CloseCombo() : OpenCombo(); });
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& t) { aufNutzerEingabe(t); });
    // The edit tells of a change before it tells the text changed: until then this is the text
    // before it (read from the field: the second signal may carry a text the first replaced).
    connect(m_edit, &QLineEdit::textChanged, this, [this] { m_vorher = m_edit->text(); });
    connect(m_liste, &TDBGrid::HeadClick, this, &TDBCombo::HeadClick);
    connect(m_liste, &TDBGrid::ColMove, this, &TDBCombo::ColMove);
    connect(m_liste, &TDBGrid::ColResize, this, &TDBCombo::ColResize);
    connect(m_liste, &TDBGrid::MouseUp, this, &TDBCombo::MouseUp);
    connect(m_liste->ansicht(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        zeileWaehlen(i.row(), true);
        CloseCombo();
    });
}

TDBCombo::~TDBCombo() { delete m_liste; }

void TDBCombo::setRowSource(Data* data) { setDatenquelle(data ? data->zeilenquelle() : nullptr); }
void TDBCombo::setArray(XArrayDB* array) { m_liste->setArray(array); }
void TDBCombo::setDatenquelle(std::shared_ptr<Zeilenquelle> q) { m_liste->setDatenquelle(std::move(q)); }
void TDBCombo::ReBind()
{
    const bool warGemeldet = gemeldet();
    m_liste->ReBind();
    if (m_bound.isValid()) {
        // The row shown stays where it still holds the value, also beside another of that value.
        const qint64 z = zeileMit(BoundColumn, m_bound, false, m_bookmark);
        m_bookmark = z >= 0 ? m_liste->datenquelle()->bookmark(z) : QVariant();
        if (warGemeldet) melden();
    }
}

void TDBCombo::AddItem(const QString& text)
{
    if (!m_eintraege) {
        m_eintraege = std::make_unique<XArrayDB>();
        m_eintraege->ReDim(0, -1, 0, 0);
        ListField = QStringLiteral("0");
        BoundColumn = QStringLiteral("0");
        // A list of texts has no headings, and its one column fills it.
        m_liste->kopf()->hide();
        m_liste->setExtendRightColumn(true);
    }
    m_eintraege->InsertRows(m_eintraege->UpperBound(1) + 1);
    m_eintraege->setValue(m_eintraege->UpperBound(1), 0, text);
    if (m_liste->Array() != m_eintraege.get()) m_liste->setArray(m_eintraege.get());
    else m_liste->ReBind();
}

void TDBCombo::RemoveAll()
{
    if (m_eintraege) m_eintraege->ReDim(0, -1, 0, 0);
    m_liste->ReBind();
    m_edit->clear();
    m_bound = QVariant();
    m_bookmark = QVariant();
    m_getippt = false;
    melden();
}

int TDBCombo::ListCount() const { return int(m_liste->ApproxCount()); }

int TDBCombo::ListIndex() const
{
    auto q = m_liste->datenquelle();
    return q && m_bookmark.isValid() ? int(q->zeileVon(m_bookmark)) : -1;
}

void TDBCombo::setListIndex(int i)
{
    if (i < 0 || i >= ListCount()) {
        m_edit->clear();
        m_bound = QVariant();
        m_bookmark = QVariant();
        m_getippt = false;
        melden();
        emit ItemChange();
        return;
    }
    zeileWaehlen(i, false);
}

QColor TDBCombo::EditBackColor() const { return m_edit->palette().color(QPalette::Base); }
void TDBCombo::setEditBackColor(const QColor& c)
{
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, c);
    m_edit->setPalette(p);
}

qint64 TDBCombo::zeileMit(const QString& feld, const QVariant& wert, bool anfang, const QVariant& bevorzugt) const
{
    auto q = m_liste->datenquelle();
    const int f = feldNr(m_liste, feld);
    if (!q || f < 0) return -1;
    q->mehrLaden(-1);
    const QString such = alsText(wert);
    auto passt = [&](qint64 z) {
        const QString t = alsText(q->wert(z, f));
        return anfang ? t.startsWith(such, Qt::CaseInsensitive) : t.compare(such, Qt::CaseInsensitive) == 0;
    };
    qint64 erste = -1;
    for (qint64 z = 0; z < q->zeilenAnzahl() && erste < 0; ++z)
        if (passt(z)) erste = z;
    // The preferred row only in place of a row of its own text: a text completed from its start
    // is still the first of the list's order that begins so ("WE 1" before "WE 10").
    if (erste >= 0 && bevorzugt.isValid()) {
        const qint64 z = q->zeileVon(bevorzugt);
        if (z >= 0 && z < q->zeilenAnzahl() && alsText(q->wert(z, f)).compare(alsText(q->wert(erste, f)), Qt::CaseInsensitive) == 0)
            return z;
    }
    return erste;
}

QString TDBCombo::listenText(qint64 zeile) const
{
    auto q = m_liste->datenquelle();
    const int f = feldNr(m_liste, ListField);
    if (!q || f < 0) return {};
    return alsText(q->wert(zeile, f));
}

QVariant TDBCombo::gebundenVon(qint64 zeile) const
{
    auto q = m_liste->datenquelle();
    const int f = feldNr(m_liste, BoundColumn.isEmpty() ? ListField : BoundColumn);
    return q && f >= 0 ? q->wert(zeile, f) : QVariant();
}

void TDBCombo::zeileWaehlen(qint64 zeile, bool durchNutzer)
{
    auto q = m_liste->datenquelle();
    if (!q || zeile < 0) return;
    m_getippt = false;
    m_bookmark = q->bookmark(zeile);
    m_bound = gebundenVon(zeile);
    vonAussenSetzen(m_edit, listenText(zeile));
    m_liste->setBookmark(m_bookmark);
    if (durchNutzer) setDataChanged(true);
    melden();
    emit ItemChange();
}

bool TDBCombo::gemeldet() const
{
    return m_bookmark == m_gemeldetBookmark && alsText(m_bound) == alsText(m_gemeldetBound);
}

void TDBCombo::melden()
{
    m_gemeldetBound = m_bound;
    m_gemeldetBookmark = m_bookmark;
}

void TDBCombo::setBoundText(const QVariant& wert)
{
    qint64 z = wert.isValid() ? zeileMit(BoundColumn.isEmpty() ? ListField : BoundColumn, wert, false) : -1;
    // Not limited to its list, the combo keeps a value as it was set (a stored text in its own
    // case), as setText does: a row of another case is no row of it.
    if (z >= 0 && !LimitToList && alsText(gebundenVon(z)) != alsText(wert)) z = -1;
    if (z >= 0) {
        zeileWaehlen(z, false);
        return;
    }
    m_bound = wert;
    m_bookmark = QVariant();
    m_getippt = false;
    vonAussenSetzen(m_edit, alsText(wert));
    melden();
    emit ItemChange();
}

void TDBCombo::setBookmark(const QVariant& bm)
{
    auto q = m_liste->datenquelle();
    const qint64 z = q ? q->zeileVon(bm) : -1;
    if (z >= 0) zeileWaehlen(z, false);
}

void TDBCombo::setText(const QString& t)
{
    vonAussenSetzen(m_edit, t);
    qint64 z = t.isEmpty() ? -1 : zeileMit(ListField, t, false, m_bookmark);
    // A combo that takes free text shows what the program set as it was set (a stored number in
    // its own case): a row of another case is no row of it.
    if (z >= 0 && !LimitToList && listenText(z) != t) z = -1;
    if (z >= 0) {
        if (m_liste->datenquelle()->bookmark(z) != m_bookmark) zeileWaehlen(z, false);
    } else {
        // A text naming no row names no value in a combo limited to its list.
        const QVariant neu = t.isEmpty() || LimitToList ? QVariant() : QVariant(t);
        const bool anders = m_bookmark.isValid() || alsText(neu) != alsText(m_bound);
        m_bookmark = QVariant();
        m_bound = neu;
        if (anders) {
            melden();
            emit ItemChange();
        }
    }
    emit Change();
}

void TDBCombo::gebundenenWertSetzen(const QVariant& wert)
{
    setBoundText(wert);
    setDataChanged(false);
}

bool TDBCombo::ergaenzungGezeigt() const
{
    const QString voll = m_edit->text();
    return !m_ergaenztAus.isEmpty() && voll.size() > m_ergaenztAus.size() && voll.startsWith(m_ergaenztAus, Qt::CaseInsensitive)
           && m_edit->selectionStart() == m_ergaenztAus.size() && m_edit->selectedText().size() == voll.size() - m_ergaenztAus.size();
}

void TDBCombo::aufNutzerEingabe(const QString& t)
{
    setDataChanged(true);
    m_getippt = true;
    // Only an edit that adds to the text is completed. One that takes away (Backspace, Delete,
    // cutting, undoing) leaves the text as the user left it: completed again, the tail just
    // taken away would come straight back, and a text that begins another could never be kept.
    const Bearbeitung art = std::exchange(m_bearbeitung, Bearbeitung::unbekannt);
    const bool ergaenzen =
        AutoCompletion && (art == Bearbeitung::hinzu || (art == Bearbeitung::unbekannt && !nurWeggenommen(m_vorher, t)));
    m_ergaenztAus.clear();
    // The value follows the text at once, whatever command reads it before the field is left:
    // the row the text names (completed from its start), the row chosen before first where rows
    // share a text; else none in a combo limited to its list, the text itself in another. Its
    // ItemChange comes when the field is left or taken over.
    auto q = m_liste->datenquelle();
    const qint64 z = t.isEmpty() || !q ? -1 : zeileMit(ListField, t, ergaenzen, m_gemeldetBookmark);
    if (z >= 0) {
        if (ergaenzen) {
            const QString voll = listenText(z);
            m_edit->setText(voll);
            m_edit->setSelection(t.size(), voll.size() - t.size());
            if (voll.size() > t.size()) m_ergaenztAus = t;
        }
        m_bookmark = q->bookmark(z);
        m_bound = gebundenVon(z);
        m_liste->setBookmark(m_bookmark);
    } else {
        m_bookmark = QVariant();
        m_bound = t.isEmpty() || LimitToList ? QVariant() : QVariant(t);
    }
    emit Change();
}

void TDBCombo::uebernehmen()
{
    if (!m_getippt || gemeldet()) return;
    melden();
    // A free text is the value of a combo not limited to its list, no row of it: leaving
    // announces none either.
    if (!LimitToList && !m_bookmark.isValid() && !alsText(m_bound).isEmpty()) return;
    emit ItemChange();
}

void TDBCombo::verlassen()
{
    const QString t = m_edit->text();
    // Nothing typed since the value was set: it stays, also where another row shows its text.
    // Only a text that names nothing in a field limited to its list (a typed text the program put
    // back) is settled as a typed one is.
    const bool ohneWert = LimitToList && !m_edit->isReadOnly() && !t.isEmpty() && !m_bookmark.isValid() && alsText(m_bound).isEmpty();
    if (!std::exchange(m_getippt, false) && !ohneWert) return;
    auto q = m_liste->datenquelle();
    qint64 z = -1;
    if (!t.isEmpty() && q) {
        const qint64 jetzt = m_bookmark.isValid() ? q->zeileVon(m_bookmark) : -1;
        z = jetzt >= 0 && listenText(jetzt).compare(t, Qt::CaseInsensitive) == 0 ? jetzt
                                                                                 : zeileMit(ListField, t, false, m_gemeldetBookmark);
    }
    auto meldenWennNeu = [this](bool auchOhneWert) {
        if (gemeldet()) return;
        const bool hatteWert = !alsText(m_gemeldetBound).isEmpty();
        melden();
        if (hatteWert || auchOhneWert) emit ItemChange();
    };
    if (t.isEmpty()) {
        m_bound = QVariant();
        m_bookmark = QVariant();
        meldenWennNeu(false);
        return;
    }
    if (z >= 0) {
        // The row the text names, shown as its list has it.
        m_bookmark = q->bookmark(z);
        m_bound = gebundenVon(z);
        m_liste->setBookmark(m_bookmark);
        if (const QString voll = listenText(z); voll != t) vonAussenSetzen(m_edit, voll);
        meldenWennNeu(true);
        return;
    }
    if (LimitToList) {
        int antwort = 1;
        emit NotInList(t, antwort);
        // The window may have put a row of the list back (a selector shows its choice again).
        if (m_edit->text() != t || zeileMit(ListField, m_edit->text(), false) >= 0) return;
        // Limited to its list, the field keeps nothing it cannot store: it shows empty, as the
        // value it holds, never a text that would be taken for a choice.
        m_bound = QVariant();
        m_bookmark = QVariant();
        vonAussenSetzen(m_edit, QString());
        setDataChanged(true);
        meldenWennNeu(false);
        return;
    }
    m_bound = t;
    m_bookmark = QVariant();
    melden();
}

bool TDBCombo::IsOpen() const { return m_liste->isVisible(); }

// An opened list stays on the screen: moved left where it would run past the right edge, and
// above the field where there is no room below.
static QPoint aufDemBildschirm(QPoint feld, int feldHoehe, QSize liste, const QRect& schirm)
{
    QPoint p(feld.x(), feld.y() + feldHoehe);
    if (!schirm.isValid()) return p;
    if (p.x() + liste.width() > schirm.right() + 1) p.setX(std::max(schirm.left(), schirm.right() + 1 - liste.width()));
    if (p.y() + liste.height() > schirm.bottom() + 1 && feld.y() - liste.height() >= schirm.top()) p.setY(feld.y() - liste.height());
    return p;
}

void TDBCombo::OpenCombo()
{
    if (IsOpen()) return;
    const int zeilen = std::max(1, std::min<int>(MaxDropDownItems, int(m_liste->ApproxCount())));
    const int zh = m_liste->ansicht()->verticalHeader()->defaultSectionSize();
    const int hoehe = zeilen * zh + (m_liste->kopf()->isHidden() ? 0 : m_liste->kopf()->sizeHint().height()) + 4;
    const QRect schirm = screen() ? screen()->availableGeometry() : QRect();
    int b = DropdownWidth > 0 ? twipsZuPixelX(DropdownWidth) : width();
    m_liste->resize(b, hoehe);
    m_liste->move(aufDemBildschirm(mapToGlobal(QPoint(0, 0)), height(), QSize(b, hoehe), schirm));
    if (m_bookmark.isValid()) m_liste->setBookmark(m_bookmark);
    m_ausListe = m_edit->hasFocus();
    m_liste->show();
    // Shown, the list knows the room of its rows: a text it cuts gets what it lacks, from the
    // list's free room or, where that is short, by a wider list, as far as the screen holds it.
    // Columns wider than the list bring their scroll bar below the rows, not over the last one.
    QTableView* v = m_liste->ansicht();
    const int rand = m_liste->width() - v->viewport()->width();
    if (const int fehlt = geschnitteneSpaltenVerbreitern(); fehlt > 0)
        b = schirm.isValid() ? std::min(b + fehlt, std::max(b, schirm.width())) : b + fehlt;
    int spalten = 0;
    for (int i = 0; i < m_liste->spaltenAnzahl(); ++i)
        if (!v->isColumnHidden(i) && m_liste->spalte(i)->Visible()) spalten += v->columnWidth(i);
    const int h = hoehe + (spalten > b - rand ? v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v) : 0);
    if (m_liste->size() != QSize(b, h)) {
        m_liste->resize(b, h);
        m_liste->move(aufDemBildschirm(mapToGlobal(QPoint(0, 0)), height(), QSize(b, h), schirm));
    }
    v->setFocus();
}

int TDBCombo::geschnitteneSpaltenVerbreitern()
{
    QTableView* v = m_liste->ansicht();
    QHeaderView* k = v->horizontalHeader();
    const bool koepfe = !m_liste->kopf()->isHidden();
    const int raum = v->viewport()->width();
    // From left to right: where a column stands once those before it are as wide as they need.
    int links = 0, fehlt = 0;
    for (int sichtbar = 0; sichtbar < k->count(); ++sichtbar) {
        const int i = k->logicalIndex(sichtbar);
        Column* c = m_liste->spalte(i);
        if (!c || v->isColumnHidden(i) || !c->Visible()) continue;
        // Columns beyond the list's right edge are reached by scrolling; they are not looked at.
        if (v->columnViewportPosition(i) >= raum) break;
        // A width the window, a layout or the user gave stays; the one a column was made with
        // follows its texts, and stays open to them (not given) when the rows change.
        const int noetig = std::max(m_liste->zellenBreite(i), koepfe ? m_liste->kopfBreite(i, false) : 0);
        if (!c->breiteVorgegeben() && noetig > v->columnWidth(i)) {
            k->resizeSection(i, noetig);
            fehlt = std::max(fehlt, links + noetig - raum);
        }
        links += v->columnWidth(i);
    }
    return fehlt;
}

void TDBCombo::CloseCombo()
{
    if (!IsOpen()) return;
    m_liste->hide();
    m_edit->setFocus();
    emit Close();
}

void TDBCombo::PostMsg(int n)
{
    QTimer::singleShot(0, this, [this, n] { emit PostEvent(n); });
}

bool TDBCombo::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_edit) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = vbTastencode(k);
            if (code) {
                emit KeyDown(code, vbShift(k->modifiers()));
                if (code == 0) return true;
            }
            if (code == vbKeyF4 || (code == vbKeyDown && (k->modifiers() & Qt::AltModifier))) {
                IsOpen() ? CloseCombo() : OpenCombo();
                return true;
            }
            if (code == vbKeyReturn && EnterAlsTab) {
                // Enter moves on as Tab does, also from a text the list does not hold: that text is
                // given up on the way, as by Tab.
                verlassen();
                naechstesFeld(m_edit);
                return true;
            }
            // Undo right after a completion takes the completion back: the text is what was typed.
            if (k->matches(QKeySequence::Undo) && !m_edit->isReadOnly() && ergaenzungGezeigt()) {
                const QString getippt = m_ergaenztAus;
                m_edit->setText(getippt);
                m_bearbeitung = Bearbeitung::weg;
                aufNutzerEingabe(getippt);
                return true;
            }
            const QString t = k->text();
            if (const int zeichen = vbZeichen(k)) {
                int ascii = zeichen;
                emit KeyPress(ascii);
                if (ascii == 0) return true;
                if (ascii != zeichen) {
                    QKeyEvent neu(QEvent::KeyPress, 0, k->modifiers(), QString(QChar(ascii)));
                    QCoreApplication::sendEvent(m_edit, &neu);
                    return true;
                }
            }
            // A key that writes a character or pastes adds to the text; every other key that
            // changes it (Backspace, Delete, Ctrl+X, undo, redo) takes away or goes back. A
            // character with Ctrl is a command, unless AltGr (Ctrl+Alt) wrote it.
            const bool befehl = (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !(k->modifiers() & Qt::AltModifier);
            m_bearbeitung = (!befehl && !t.isEmpty() && t[0].isPrint()) || k->matches(QKeySequence::Paste) ? Bearbeitung::hinzu
                                                                                                            : Bearbeitung::weg;
            break;
        }
        case QEvent::KeyRelease: {
            m_bearbeitung = Bearbeitung::unbekannt;
            auto* k = static_cast<QKeyEvent*>(e);
            int code = vbTastencode(k);
            if (code) emit KeyUp(code, vbShift(k->modifiers()));
            break;
        }
        case QEvent::InputMethod:
            if (!static_cast<QInputMethodEvent*>(e)->commitString().isEmpty()) m_bearbeitung = Bearbeitung::hinzu;
            break;
        case QEvent::Drop: m_bearbeitung = Bearbeitung::hinzu; break;
        case QEvent::FocusIn:
            // Back from its own list the field was never left: no GotFocus.
            if (std::exchange(m_ausListe, false)) break;
            if (fokusArt(this, e) == Fokus::Erhalten) emit GotFocus();
            break;
        case QEvent::FocusOut:
            if (!IsOpen() && fokusArt(this, e) == Fokus::Verlassen) {
                verlassen();
                emit LostFocus();
            }
            break;
        case QEvent::MouseButtonDblClick: emit DblClick(); break;
        default: break;
        }
    } else if (o == m_liste->ansicht() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const QModelIndex i = m_liste->ansicht()->currentIndex();
            if (i.isValid()) zeileWaehlen(i.row(), true);
            CloseCombo();
            return true;
        }
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F4) {
            CloseCombo();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ui
