/*
 * Builds five form controls on Qt widgets: an option group, a record navigator, a check box, a
 * panel that scales its children and a tab control set up from one string. The option group and
 * the check box tell a user's choice, which marks the data as changed, from a bound value, which
 * leaves it unmarked. The navigator moves its data source from its buttons and refreshes its text
 * whenever the source signals a new position. Mouse positions leave the controls in twips, not
 * pixels.
 */
#include "platform/ui/steuerelemente.h"

#include "platform/db/fehler.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tasten.h"
#include "platform/ui/twips.h"
#include "platform/vb/fehler.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

// ---------------------------------------------------------------- SSDBOptSet

SSDBOptSet::SSDBOptSet(QWidget* parent) : QGroupBox(parent)
{
    new QVBoxLayout(this);
}

void SSDBOptSet::AddOption(const QString& caption, const QString& wert)
{
    auto* rb = new QRadioButton(caption, this);
    // waehlen() alone keeps one option checked. Qt would not let the checked button of an
    // exclusive group be unchecked, and index -1 needs all of them off.
    rb->setAutoExclusive(false);
    const int i = int(m_optionen.size());
    // clicked, not toggled: the setChecked() calls in waehlen() must not come back here as choices
    // of the user.
    connect(rb, &QRadioButton::clicked, this, [this, i] { waehlen(i, true); });
    rb->installEventFilter(this);
    layout()->addWidget(rb);
    m_optionen.push_back(rb);
    m_werte.push_back(wert);
}

QString SSDBOptSet::OptionCaption(int i) const
{
    return i >= 0 && i < OptionCount() ? m_optionen[size_t(i)]->text() : QString();
}
void SSDBOptSet::setOptionCaption(int i, const QString& c)
{
    if (i >= 0 && i < OptionCount()) m_optionen[size_t(i)]->setText(c);
}
QString SSDBOptSet::OptionValue(int i) const { return i >= 0 && i < OptionCount() ? m_werte[size_t(i)] : QString(); }
void SSDBOptSet::setOptionValue(int i, const QString& w)
{
    if (i >= 0 && i < OptionCount()) m_werte[size_t(i)] = w;
}

// The one place where the choice changes, for clicks, arrow keys, setIndex() and setValue(). An
// index out of range becomes -1, no option chosen. The new index, the buttons and the changed mark
// are all in place before Click goes out, so a handler reads the new state.
void SSDBOptSet::waehlen(int i, bool durchNutzer)
{
    if (i < -1 || i >= OptionCount()) i = -1;
    const bool anders = i != m_index;
    m_index = i;
    // Set even when the index stays the same: a click on the checked button has just switched it
    // off, and this switches it on again without reporting a change.
    for (int k = 0; k < OptionCount(); ++k) m_optionen[size_t(k)]->setChecked(k == i);
    if (durchNutzer && anders) setDataChanged(true);
    if (anders && !m_setzt) emit Click();
}

void SSDBOptSet::setIndex(int i) { waehlen(i, false); }

QVariant SSDBOptSet::Value() const { return m_index < 0 ? QVariant() : QVariant(m_werte[size_t(m_index)]); }

// Compares as text without regard to case, and the first match wins. A Boolean true is looked for
// as "-1", so an option for it must carry that value. An invalid value, or one that no option has,
// clears the choice.
void SSDBOptSet::setValue(const QVariant& wert)
{
    QString w;
    if (wert.typeId() == QMetaType::Bool) w = wert.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    else if (wert.isValid()) w = wert.toString();
    int gefunden = -1;
    if (wert.isValid())
        for (int k = 0; k < OptionCount(); ++k)
            if (m_werte[size_t(k)].compare(w, Qt::CaseInsensitive) == 0) { gefunden = k; break; }
    waehlen(gefunden, false);
}

void SSDBOptSet::gebundenenWertSetzen(const QVariant& wert)
{
    setValue(wert);
    // Cleared last, so that neither an earlier mark nor one set by a handler of the Click that
    // setValue() may raise is left over.
    setDataChanged(false);
}

// Watches the option buttons, not the group itself. Return and the arrow keys are used up here, so
// the buttons never act on them; everything else goes on to the button after its signal is sent.
bool SSDBOptSet::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int i = int(std::find(m_optionen.begin(), m_optionen.end(), o) - m_optionen.begin());
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            naechstesFeld(static_cast<QWidget*>(o));
            return true;
        }
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Right || k->key() == Qt::Key_Up || k->key() == Qt::Key_Left) {
            const int schritt = (k->key() == Qt::Key_Down || k->key() == Qt::Key_Right) ? 1 : -1;
            // Stops at both ends instead of going round: with three options, Down on index 2 stays
            // at 2, and waehlen() then reports no change.
            const int ziel = std::clamp(i + schritt, 0, OptionCount() - 1);
            m_optionen[size_t(ziel)]->setFocus();
            waehlen(ziel, true);
            return true;
        }
    } else if (e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        int code = vbTastencode(k);
        if (code) emit KeyUp(code, vbShift(k->modifiers()));
    } else if (e->type() == QEvent::FocusIn) {
        emit GotFocus();
    } else if (e->type() == QEvent::FocusOut) {
        // Qt has already moved the focus when FocusOut arrives, so a step from one option to the
        // next finds the new one focused and sends nothing. GotFocus, by contrast, comes with
        // every option entered.
        if (!std::any_of(m_optionen.begin(), m_optionen.end(), [](QRadioButton* r) { return r->hasFocus(); }))
            emit LostFocus();
    }
    return QGroupBox::eventFilter(o, e);
}

// ---------------------------------------------------------------- SSDBData

SSDBData::SSDBData(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setMouseTracking(true);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(0);
    m_modus = new QLabel(QStringLiteral("▶"), this);
    // The mark is as wide as its font draws it, as the buttons beside it are: a larger font
    // (one that grows with its window) widens it, never past its mark's own width.
    m_modus->setMinimumWidth(16);
    m_modus->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_modus->setAlignment(Qt::AlignCenter);
    l->addWidget(m_modus);
    const struct { int teil; const char* text; } links[] = {
        {teilErster, "|◀"}, {teilSeiteZurueck, "◀◀"}, {teilZurueck, "◀"}};
    const struct { int teil; const char* text; } rechts[] = {
        {teilVor, "▶"}, {teilSeiteVor, "▶▶"}, {teilLetzter, "▶|"},
        {teilLesezeichenSetzen, "+"}, {teilLesezeichenLoeschen, "−"}, {teilLesezeichenSpringen, "↷"}};
    // Creates one button and adds it at the end of the layout, so the order of the calls is the
    // order on screen: mark, backward buttons, text, then forward and bookmark buttons. Without a
    // focus policy, a click leaves the focus in the input being edited.
    auto knopf = [this, l](int teil, const char* text) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(text));
        b->setAutoRaise(true);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, teil] { ausfuehren(teil); });
        l->addWidget(b);
        m_knoepfe[teil] = b;
    };
    for (const auto& k : links) knopf(k.teil, k.text);
    m_anzeige = new QLabel(this);
    m_anzeige->setMouseTracking(true);
    m_anzeige->installEventFilter(this);
    m_anzeige->setAlignment(Qt::AlignCenter);
    // The row's text takes the room the buttons leave; longer than that (a long text, a large
    // font) it shows its start and the mark that more follows, never a cut in the middle.
    m_anzeige->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->addWidget(m_anzeige, 1);
    for (const auto& k : rechts) knopf(k.teil, k.text);
    m_modus->installEventFilter(this);
    m_modus->setMouseTracking(true);
}

void SSDBData::setDataSource(Data* data)
{
    // The former source must no longer refresh this control.
    if (m_data) disconnect(m_data, nullptr, this, nullptr);
    m_data = data;
    if (m_data) connect(m_data, &Data::Reposition, this, [this] { anzeigen(); });
    anzeigen();
}

QString SSDBData::Caption() const { return m_text; }
void SSDBData::setCaption(const QString& c)
{
    m_text = c;
    beschriften();
}

// Cuts the label's text from the full one in m_text each time, so a wider label gets back what a
// narrow one had lost. With no room yet, the whole text is set.
void SSDBData::beschriften()
{
    const int raum = m_anzeige->contentsRect().width();
    m_anzeige->setText(raum > 0 ? m_anzeige->fontMetrics().elidedText(m_text, Qt::ElideRight, raum) : m_text);
}

bool SSDBData::BookmarkButtons() const { return m_knoepfe.at(teilLesezeichenSetzen)->isVisible(); }
void SSDBData::setBookmarkButtons(bool an)
{
    for (int t : {int(teilLesezeichenSetzen), int(teilLesezeichenLoeschen), int(teilLesezeichenSpringen)})
        m_knoepfe.at(t)->setVisible(an);
}

void SSDBData::setDataField(const QString& feld)
{
    m_dataField = feld;
    anzeigen();
}

void SSDBData::anzeigen()
{
    // Without a source or a field, a caption set by the program stays.
    if (!m_data || m_dataField.isEmpty()) return;
    const db::Recordset rs = m_data->Recordset();
    try {
        if (!rs.isNothing() && !rs.Eof() && !rs.Bof())
            setCaption(rs.Fields(m_dataField).Value().toString());
        else
            setCaption(QString());
    } catch (const vb::NummerFehler&) {
        setCaption(QString());
    }
}

// Takes twips relative to this control, the same measure MouseMove sends, so a handler can pass
// its coordinates straight on.
int SSDBData::HitTest(float x, float y) const
{
    const QPoint p(twipsZuPixelX(x), twipsZuPixelY(y));
    if (!rect().contains(p)) return keinTeil;
    if (m_modus->geometry().contains(p)) return teilModus;
    if (m_anzeige->geometry().contains(p)) return teilAnzeige;
    for (const auto& [teil, b] : m_knoepfe)
        if (b->isVisible() && b->geometry().contains(p)) return teil;
    return keinTeil;
}

// Click goes out before anything moves, so a handler still sees the row being left; it comes even
// without a data source.
void SSDBData::ausfuehren(int teil)
{
    emit Click(teil);
    if (!m_data) return;
    db::Recordset rs = m_data->Recordset();
    switch (teil) {
    case teilErster: m_data->MoveFirst(); break;
    case teilLetzter: m_data->MoveLast(); break;
    case teilZurueck: m_data->MovePrevious(); break;
    case teilVor: m_data->MoveNext(); break;
    case teilSeiteZurueck: case teilSeiteVor:
        // Moves row by row, at least once even if PageValue is 0, and stops on the last or first
        // row rather than beyond it. With PageValue 10 and position 3, going back takes three
        // steps and ends at position 0.
        for (int i = 0; i < std::max(1, PageValue); ++i) {
            const bool ok = teil == teilSeiteVor ? m_data->MoveNext() : m_data->MovePrevious();
            if (!ok) break;
            try {
                db::Recordset c = m_data->Recordset();
                if (teil == teilSeiteVor && c.AbsolutePosition() >= 0) {
                    // Looks one row ahead on a clone, so that the control's own recordset stays
                    // where it is. If the clone runs off the end, the current row is the last one.
                    db::Recordset k = c.Clone();
                    k.setBookmark(c.Bookmark());
                    k.MoveNext();
                    if (k.Eof()) break;
                }
                if (teil == teilSeiteZurueck && c.AbsolutePosition() == 0) break;
            } catch (const vb::NummerFehler&) {
                break;
            }
        }
        break;
    case teilLesezeichenSetzen:
        vb::weiterBeiFehler([&] { m_lesezeichen.append(rs.Bookmark()); });
        break;
    case teilLesezeichenLoeschen:
        // Bookmarks work as a stack. After setting A and then B, a jump goes to B and keeps it;
        // deleting takes B away, and the next jump goes to A.
        if (!m_lesezeichen.isEmpty()) m_lesezeichen.removeLast();
        break;
    case teilLesezeichenSpringen:
        if (!m_lesezeichen.isEmpty()) m_data->setBookmark(m_lesezeichen.last());
        break;
    default: break;
    }
}

void SSDBData::mouseMoveEvent(QMouseEvent* e)
{
    QFrame::mouseMoveEvent(e);
    emit MouseMove(0, vbShift(e->modifiers()), float(pixelZuTwipsX(int(e->position().x()))),
                   float(pixelZuTwipsY(int(e->position().y()))));
}

bool SSDBData::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_anzeige && (e->type() == QEvent::Resize || e->type() == QEvent::FontChange)) beschriften();
    if (e->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(e);
        // The children get the mouse moves over them in their own coordinates, which are turned
        // into this control's before they are sent.
        const QPoint p = static_cast<QWidget*>(o)->mapTo(this, m->position().toPoint());
        emit MouseMove(0, vbShift(m->modifiers()), float(pixelZuTwipsX(p.x())), float(pixelZuTwipsY(p.y())));
    }
    return QFrame::eventFilter(o, e);
}

// ---------------------------------------------------------------- Vx3dCheck

Vx3dCheck::Vx3dCheck(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] {
        // A value loaded from the data raises Click too, but does not count as a change by the
        // user.
        if (!m_setzt) setDataChanged(true);
        emit Click();
    });
}

void Vx3dCheck::gebundenenWertSetzen(const QVariant& wert)
{
    m_setzt = true;
    bool an = false;
    if (wert.typeId() == QMetaType::Bool) an = wert.toBool();
    else if (wert.isValid()) an = wert.toDouble() != 0;
    setChecked(an);
    m_setzt = false;
    setDataChanged(false);
}

void Vx3dCheck::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        naechstesFeld(this);
        return;
    }
    QCheckBox::keyPressEvent(e);
}

// ---------------------------------------------------------------- C1Elastic

C1Elastic::C1Elastic(QWidget* parent) : QFrame(parent) {}

void C1Elastic::setCaption(const QString& c)
{
    m_caption = c;
    update();
}

// Takes the present size and the places of the direct children as the base for resizeEvent().
// Calling it again sets a new base; a child added later is not scaled until then.
void C1Elastic::grundmassMerken()
{
    m_grund = size();
    m_kinder.clear();
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) m_kinder[w] = w->geometry();
}

void C1Elastic::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    // Only the first show with a real size takes the base, so hiding and showing a panel already
    // resized does not lose it.
    if (m_grund.isEmpty()) grundmassMerken();
}

void C1Elastic::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    if (AutoSizeChildren == 7 && !m_grund.isEmpty() && m_grund.width() > 0 && m_grund.height() > 0) {
        const double fx = double(width()) / m_grund.width();
        const double fy = double(height()) / m_grund.height();
        // Always reckoned from the base, not from the last size, so rounding does not add up over
        // many steps. On a panel grown from 200 to 300 wide the factor is 1.5: a child at x 50,
        // 100 wide, goes to x 75 and becomes 150 wide.
        for (const auto& [w, r] : m_kinder)
            if (w->parent() == this)
                w->setGeometry(qRound(r.x() * fx), qRound(r.y() * fy), qRound(r.width() * fx), qRound(r.height() * fy));
    }
    // Sent in every mode and after the scaling, so a handler's own placing of children has the
    // last word.
    emit ResizeChildren();
}

void C1Elastic::mousePressEvent(QMouseEvent* e)
{
    QFrame::mousePressEvent(e);
    emit MouseDown(vbTaste(e->button()), vbShift(e->modifiers()), float(pixelZuTwipsX(int(e->position().x()))),
                   float(pixelZuTwipsY(int(e->position().y()))));
}

void C1Elastic::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (m_caption.isEmpty()) return;
    QPainter p(this);
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignBottom, m_caption);
}

// ---------------------------------------------------------------- C1Tab

C1Tab::C1Tab(QWidget* parent) : QTabWidget(parent)
{
    // Qt also sends this when the program changes the page and when the first tab enters an empty
    // control, so Click does not prove a mouse click.
    connect(this, &QTabWidget::currentChanged, this, [this] { emit Click(); });
}

// One text per tab, parted by "|": on a control with two tabs, "A|B|C" renames both and adds an
// empty third page. Fewer texts than tabs leave the remaining tabs as they are. Caption() joins
// the texts in the same way, so a tab's own text must not contain "|".
void C1Tab::setCaption(const QString& c)
{
    const QStringList teile = c.split(QLatin1Char('|'));
    for (int i = 0; i < teile.size(); ++i) {
        if (i < count()) setTabText(i, teile[i]);
        else addTab(new QWidget(this), teile[i]);
    }
}

QString C1Tab::Caption() const
{
    QStringList t;
    for (int i = 0; i < count(); ++i) t << tabText(i);
    return t.join(QLatin1Char('|'));
}

} // namespace ui
