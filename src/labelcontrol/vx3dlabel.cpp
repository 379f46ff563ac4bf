/*
 * Implements the label control: a widget whose properties live in plain members, are drawn by one
 * paint routine and can be turned into a byte array and back. A table describes the plain
 * properties once; setzen, the reset to a new control, saving and loading run through it. setzen
 * checks the range, stores the value and calls geaendert, which marks, resizes, repaints and
 * signals. Loading writes the members directly and unchecked, so paintEvent limits them itself. At
 * the end stand the exported functions that create the classes by id and keep their lines in a
 * registry file.
 */
#include "vx3dlabel.h"

#include "labelcontrol/eigenschaftsseiten.h"
#include "labelcontrol/intern.h"
#include "platform/datei/arbeitsordner.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVariant>
#include <QMap>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <variant>

namespace vx3dlbl {

namespace {
// Our own message table in place of the maker's message library.
QString fehlerText(int nummer)
{
    switch (nummer) {
    case 380: return QStringLiteral("Ungültiger Eigenschaftswert");
    default: return QStringLiteral("Fehler %1").arg(nummer);
    }
}

constexpr char Kennung[] = "VX3DLBL";

short klammern(short v, short von, short bis) { return std::clamp(v, von, bis); }
} // namespace

Fehler::Fehler(quint32 code, const QString& text) : std::runtime_error(text.toStdString()), m_code(code) {}

// With the top bit set, the low byte is an index into the system colours, answered from the
// application palette at the time of the call; an index not listed gives the window colour.
// Otherwise the bytes are blue, green, red from high to low: 0x00804000 is red 0, green 64, blue
// 128.
QColor oleFarbe(quint32 farbe)
{
    if (farbe & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (farbe & 0xFF) {
        case 0x05: return p.color(QPalette::Base);           // window
        case 0x06: return QColor(Qt::black);                 // window frame
        case 0x08: return p.color(QPalette::WindowText);     // window text
        case 0x0F: return p.color(QPalette::Button);         // button face
        case 0x10: return p.color(QPalette::Dark);           // button shadow
        case 0x11: return p.color(QPalette::Disabled, QPalette::WindowText); // grey text
        case 0x12: return p.color(QPalette::ButtonText);
        case 0x14: return p.color(QPalette::Light);          // 3D highlight
        case 0x15: return p.color(QPalette::Shadow);         // 3D dark shadow
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF);
}

// Finds the letter for the keyboard shortcut, in upper case; a null QChar means none. The last
// single & counts, and && stands for a plain ampersand: "R&&D &x" gives X, "A && B" gives none. A
// lone & at the end is ignored.
QChar mnemonik(const QString& caption)
{
    const QString gross = caption.toUpper();
    QChar taste;
    for (qsizetype i = 0; i < gross.size(); ++i) {
        if (gross[i] != u'&')
            continue;
        if (i + 1 >= gross.size())
            break;
        if (gross[i + 1] != u'&')
            taste = gross[i + 1];
        ++i;
    }
    return taste;
}

std::optional<Qt::CursorShape> cursorForm(int zeiger)
{
    static constexpr Qt::CursorShape tabelle[16] = {
        Qt::ArrowCursor, Qt::ArrowCursor, Qt::CrossCursor, Qt::IBeamCursor, Qt::ArrowCursor,
        Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
        Qt::SizeHorCursor, Qt::UpArrowCursor, Qt::WaitCursor, Qt::ForbiddenCursor, Qt::BusyCursor,
        Qt::WhatsThisCursor, Qt::SizeAllCursor};
    // 0 and values only stored data can hold keep the default cursor.
    if (zeiger <= 0 || zeiger > 15)
        return std::nullopt;
    return tabelle[zeiger];
}

Vx3dLabel::Vx3dLabel(QWidget* parent) : QFrame(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The shortcuts must exist before neuesSteuerelement runs, because that sets the caption and
    // thereby their keys.
    m_alt = new QShortcut(this);
    m_altShift = new QShortcut(this);
    for (QShortcut* s : {m_alt, m_altShift}) {
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this] {
            // Like a label: the focus goes to the next widget that takes it.
            QWidget* w = nextInFocusChain();
            // The focus chain is a ring: the walk ends at the label itself if it meets no enabled,
            // visible widget with tab focus, and the focus then stays where it is.
            while (w && w != this && !(w->focusPolicy() & Qt::TabFocus && w->isEnabled() && w->isVisible()))
                w = w->nextInFocusChain();
            if (w && w != this)
                w->setFocus(Qt::ShortcutFocusReason);
        });
    }
    neuesSteuerelement();
    // neuesSteuerelement ends in setCaption, which marks the control as modified; a new one starts
    // unmarked.
    m_geaendert = false;
}

// One row per stored property with a plain value: its accepted values, the value of a new control
// and of a loaded control without the entry, and whether a change marks the control modified.
struct Vx3dLabel::Eigenschaft {
    const char* name;
    // The member pointer is both the place of the value and the key by which setzen finds the row.
    // Its type decides the handling: von and bis count for short alone.
    std::variant<short Vx3dLabel::*, quint32 Vx3dLabel::*, bool Vx3dLabel::*> feld;
    short von = 0;
    short bis = 0;
    QVariant neu;
    QVariant geladen;
    bool markiert = true;
};

// The table is built at the first call and shared between the labels. The names are the keys in
// stored data, so renaming one makes older data fall back to the geladen value.
const std::vector<Vx3dLabel::Eigenschaft>& Vx3dLabel::eigenschaften()
{
    using L = Vx3dLabel;
    auto kurz = [](const char* n, short L::*f, short von, short bis, short neu, short geladen) {
        return Eigenschaft{n, f, von, bis, neu, geladen, true};
    };
    auto farbe = [](const char* n, quint32 L::*f, quint32 wert, bool markiert) {
        return Eigenschaft{n, f, 0, 0, wert, wert, markiert};
    };
    auto ja = [](const char* n, bool L::*f, bool markiert) { return Eigenschaft{n, f, 0, 0, false, false, markiert}; };
    // neu and geladen differ for Alignment (0 and 2) and BorderStyle (0 and 1): a fresh label is
    // left-aligned without a border, while stored data lacking these entries means centred with a
    // single line.
    static const std::vector<Eigenschaft> tabelle = {
        kurz("Alignment", &L::m_alignment, 0, 2, 0, 2),
        ja("AutoSize", &L::m_autoSize, true),
        kurz("BevelSize", &L::m_bevelSize, 0, SHRT_MAX, 0, 0),
        kurz("BevelStyle", &L::m_bevelStyle, 0, 4, 0, 0),
        farbe("BorderColor", &L::m_borderColor, 0x80000006, true),
        kurz("BorderStyle", &L::m_borderStyle, 0, 2, 0, 1),
        farbe("FillColor", &L::m_fillColor, 0x8000000F, true),
        kurz("FontStyle", &L::m_fontStyle, 0, 4, 0, 0),
        ja("FontTransparent", &L::m_fontTransparent, false),
        farbe("LightColor", &L::m_lightColor, 0x80000005, true),
        farbe("ShadowColor", &L::m_shadowColor, 0x80000010, true),
        farbe("TextColor", &L::m_textColor, 0x80000008, false),
        kurz("WallPaper", &L::m_wallPaper, 0, 2, 0, 0),
        kurz("BevelStyleInside", &L::m_bevelStyleInside, 0, 2, 0, 0),
        kurz("BevelSizeInside", &L::m_bevelSizeInside, 0, SHRT_MAX, 0, 0),
        ja("Multiline", &L::m_multiline, true),
        // Above 3600 the setter keeps the old value without an error (see setFontEscapement).
        kurz("FontEscapement", &L::m_fontEscapement, 0, SHRT_MAX, 0, 0),
        kurz("FontOrientation", &L::m_fontOrientation, 0, 3600, 0, 0),
        kurz("VAlignment", &L::m_vAlignment, 0, 2, 2, 2),
        ja("NoPrefix", &L::m_noPrefix, false),
        ja("GlobalMem", &L::m_globalMem, true),
        // 0 to 15 and 99: checked by its own setter.
        kurz("MousePointer", &L::m_mousePointer, 0, 99, 0, 0),
    };
    return tabelle;
}

// Stores a value through its table row. The check comes before the assignment, so setAlignment(3)
// throws and leaves the old alignment; colours and booleans have no range. Setting the value
// already held still counts as a change and is signalled. A member without a row is not set at
// all, so a new property needs one.
template <typename T>
void Vx3dLabel::setzen(T Vx3dLabel::*feld, T wert)
{
    for (const Eigenschaft& e : eigenschaften()) {
        const auto* f = std::get_if<T Vx3dLabel::*>(&e.feld);
        if (!f || *f != feld)
            continue;
        if constexpr (std::is_same_v<T, short>)
            if (wert < e.von || wert > e.bis)
                throw Fehler(FehlerUngueltigerWert, fehlerText(380));
        this->*feld = wert;
        geaendert(e.markiert);
        return;
    }
}

// Puts the start values in without checks or signals of their own. The format string is cleared
// before setCaption, or the name would be sent through the old format. When the constructor calls
// this, no object name is set yet and the caption starts empty.
void Vx3dLabel::neuesSteuerelement()
{
    for (const Eigenschaft& e : eigenschaften())
        std::visit([&](auto feld) {
            using T = std::remove_reference_t<decltype(this->*feld)>;
            this->*feld = e.neu.value<T>();
        }, e.feld);
    m_picture = QPixmap();
    m_mouseIcon = QPixmap();
    m_formatString.clear();
    mausZeigerAnwenden();
    setCaption(objectName());
}

// The common end of a property change. The size is adjusted before the signal, so a listener sees
// the final one. Even with markieren false the control can become modified, because
// autoSizeAnwenden marks it when it resizes.
void Vx3dLabel::geaendert(bool markieren)
{
    if (markieren)
        m_geaendert = true;
    autoSizeAnwenden();
    update();
    emit eigenschaftGeaendert();
}

// Stores the text as it will be shown. With a format string the callback is used if there is one,
// else the service object registered as an application property; without either, or with an empty
// answer, the text stays as given. The unformatted text is not kept.
void Vx3dLabel::captionSetzen(const QString& text)
{
    QString neu = text;
    if (!m_formatString.isEmpty()) {
        QString formatiert;
        if (m_formatierer) {
            formatiert = m_formatierer(text, m_formatString);
        } else if (QObject* dienst = qApp ? qApp->property(FormatdienstEigenschaft).value<QObject*>() : nullptr) {
            QMetaObject::invokeMethod(dienst, "formatieren", Qt::DirectConnection, Q_RETURN_ARG(QString, formatiert),
                                      Q_ARG(QString, text), Q_ARG(QString, m_formatString));
        }
        if (!formatiert.isEmpty())
            neu = formatiert;
    }
    m_caption = neu;
    mnemonikAnwenden();
    updateGeometry();
}

void Vx3dLabel::setCaption(const QString& text)
{
    captionSetzen(text);
    geaendert(true);
}

// Formats the text currently shown, which may itself be the result of the former format. The new
// format has to be stored first, since captionSetzen reads it.
void Vx3dLabel::setFormatString(const QString& format)
{
    m_formatString = format;
    captionSetzen(m_caption);
    geaendert(true);
}

// These setters differ in the member they pass; ranges and marking come from the table.
// FontTransparent, TextColor and NoPrefix have markiert false, so changing them repaints and
// signals but does not by itself mark the control as modified.
void Vx3dLabel::setAlignment(short v) { setzen(&Vx3dLabel::m_alignment, v); }
void Vx3dLabel::setAutoSize(bool v) { setzen(&Vx3dLabel::m_autoSize, v); }
void Vx3dLabel::setBevelSize(short v) { setzen(&Vx3dLabel::m_bevelSize, v); }
void Vx3dLabel::setBevelStyle(short v) { setzen(&Vx3dLabel::m_bevelStyle, v); }
void Vx3dLabel::setBorderColor(quint32 v) { setzen(&Vx3dLabel::m_borderColor, v); }
void Vx3dLabel::setBorderStyle(short v) { setzen(&Vx3dLabel::m_borderStyle, v); }
void Vx3dLabel::setFillColor(quint32 v) { setzen(&Vx3dLabel::m_fillColor, v); }
void Vx3dLabel::setFontStyle(short v) { setzen(&Vx3dLabel::m_fontStyle, v); }
void Vx3dLabel::setFontTransparent(bool v) { setzen(&Vx3dLabel::m_fontTransparent, v); }
void Vx3dLabel::setLightColor(quint32 v) { setzen(&Vx3dLabel::m_lightColor, v); }
void Vx3dLabel::setShadowColor(quint32 v) { setzen(&Vx3dLabel::m_shadowColor, v); }
void Vx3dLabel::setTextColor(quint32 v) { setzen(&Vx3dLabel::m_textColor, v); }
void Vx3dLabel::setWallPaper(short v) { setzen(&Vx3dLabel::m_wallPaper, v); }
void Vx3dLabel::setBevelStyleInside(short v) { setzen(&Vx3dLabel::m_bevelStyleInside, v); }
void Vx3dLabel::setBevelSizeInside(short v) { setzen(&Vx3dLabel::m_bevelSizeInside, v); }
void Vx3dLabel::setMultiline(bool v) { setzen(&Vx3dLabel::m_multiline, v); }
void Vx3dLabel::setFontOrientation(short v) { setzen(&Vx3dLabel::m_fontOrientation, v); }
void Vx3dLabel::setVAlignment(short v) { setzen(&Vx3dLabel::m_vAlignment, v); }
void Vx3dLabel::setNoPrefix(bool v) { setzen(&Vx3dLabel::m_noPrefix, v); }
void Vx3dLabel::setGlobalMem(bool v) { setzen(&Vx3dLabel::m_globalMem, v); }

void Vx3dLabel::setBenutzermodus(bool an)
{
    m_benutzermodus = an;
    update();
}

void Vx3dLabel::setFontEscapement(short v)
{
    // Negative values are refused; above 3600 the old value stays without an error.
    if (v > 3600)
        return;
    // The limit has to be tested before this call: the table row allows up to 32767 and would
    // accept 3601.
    setzen(&Vx3dLabel::m_fontEscapement, v);
}

int& aboutAnfragen()
{
    static int anfragen = 0;
    return anfragen;
}

void Vx3dLabel::AboutBox()
{
    // Above 0 the request comes from a temporary control or a box is already open; showing it
    // directly ends the chain after one step.
    if (aboutAnfragen() > 0) {
        aboutDialogZeigen(this);
        return;
    }
    // Shown from a temporary control, as the property page's button does.
    AboutAnfrage anfrage;
    Vx3dLabel vorlage;
    aboutDialogZeigen(&vorlage);
}

// Blocks until the dialog closes. False does not mean unchanged: values written with Apply stay
// after Cancel.
bool Vx3dLabel::EigenschaftenZeigen()
{
    Eigenschaftsdialog dialog(this, window());
    return dialog.exec() == QDialog::Accepted;
}

void Vx3dLabel::setPicture(const QPixmap& bild)
{
    m_picture = bild;
    updateGeometry();
    geaendert(true);
}

// Does not go through setzen, because the table's range of 0 to 99 would also let 16 to 98 pass.
void Vx3dLabel::setMousePointer(short v)
{
    if (!(v >= 0 && v <= 15) && v != 99)
        throw Fehler(FehlerUngueltigerWert, fehlerText(380));
    m_mousePointer = v;
    mausZeigerAnwenden();
    geaendert(true);
}

void Vx3dLabel::setMouseIcon(const QPixmap& icon)
{
    m_mouseIcon = icon;
    mausZeigerAnwenden();
    emit eigenschaftGeaendert();
}

// Pointer 99 without an icon ends in the last branch, as 0 does, and the label then shows its
// parent's cursor.
void Vx3dLabel::mausZeigerAnwenden()
{
    if (m_mousePointer == 99 && !m_mouseIcon.isNull())
        setCursor(QCursor(m_mouseIcon));
    else if (const auto form = cursorForm(m_mousePointer))
        setCursor(*form);
    else
        unsetCursor();
}

// "&Mieter" sets Alt+M and Alt+Shift+M. An empty key sequence switches a shortcut off, so the
// letter of an earlier caption no longer reacts.
void Vx3dLabel::mnemonikAnwenden()
{
    const QChar taste = mnemonik(m_caption);
    if (taste.isNull()) {
        m_alt->setKey(QKeySequence());
        m_altShift->setKey(QKeySequence());
        return;
    }
    m_alt->setKey(QKeySequence(QStringLiteral("Alt+") + taste));
    m_altShift->setKey(QKeySequence(QStringLiteral("Alt+Shift+") + taste));
}

// Gives the size to take, or nothing when the label may stay as it is. The tolerance is 3 pixels:
// a picture of 100 by 40 with bevel size 2 asks for 104 by 44; a width of 107 is left alone, 108
// is corrected.
std::optional<QSize> Vx3dLabel::autoSizeGroesse() const
{
    if (!m_autoSize || m_picture.isNull())
        return std::nullopt;
    const int rand = 2 * std::max<int>(m_bevelSize, 0);
    const QSize soll(m_picture.width() + rand, m_picture.height() + rand);
    if (std::abs(width() - soll.width()) > 3 || std::abs(height() - soll.height()) > 3)
        return soll;
    return std::nullopt;
}

void Vx3dLabel::autoSizeAnwenden()
{
    if (const auto soll = autoSizeGroesse()) {
        m_geaendert = true;
        resize(*soll);
    }
}

// The picture plus its bevels under AutoSize, otherwise the text with room for frames: bevel size
// 2 adds 8 + 4 * 2 = 16 pixels to width and height. && is measured as a single &.
QSize Vx3dLabel::sizeHint() const
{
    if (m_autoSize && !m_picture.isNull())
        return m_picture.size() + QSize(2 * m_bevelSize, 2 * m_bevelSize);
    const QFontMetrics fm(font());
    QString text = m_caption;
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return fm.size(0, text) + QSize(8 + 4 * m_bevelSize, 8 + 4 * m_bevelSize);
}

// --- stored property set ---------------------------------------------------------------------

namespace {
QByteArray bildDaten(const QPixmap& bild)
{
    QByteArray daten;
    if (bild.isNull())
        return daten;
    QDataStream s(&daten, QIODevice::WriteOnly);
    s << bild;
    return daten;
}
QPixmap bildAus(const QVariant& v)
{
    QPixmap bild;
    QByteArray daten = v.toByteArray();
    if (daten.isEmpty())
        return bild;
    QDataStream s(&daten, QIODevice::ReadOnly);
    s >> bild;
    if (s.status() != QDataStream::Ok)
        return QPixmap(); // a damaged picture loads as none
    return bild;
}
} // namespace

// Writes size, enabled state, font and caption in every case, the other values just where they
// differ from geladen. Comparing with neu instead would lose values: a new label has Alignment 0,
// which must be written because a missing entry loads as 2. Saving also clears the modified mark.
QByteArray Vx3dLabel::speichern()
{
    QMap<QString, QVariant> w;
    auto merken = [&w](const char* name, const QVariant& wert, const QVariant& standard) {
        if (wert != standard)
            w.insert(QString::fromLatin1(name), wert);
    };
    w.insert(QStringLiteral("_ExtentX"), width());
    w.insert(QStringLiteral("_ExtentY"), height());
    w.insert(QStringLiteral("Enabled"), isEnabled());
    w.insert(QStringLiteral("Font"), font().toString());
    w.insert(QStringLiteral("Caption"), m_caption);
    for (const Eigenschaft& e : eigenschaften())
        std::visit([&](auto feld) {
            const auto wert = this->*feld;
            // Stored as before the table: 16-bit values as int.
            if constexpr (std::is_same_v<decltype(wert), const short>)
                merken(e.name, int(wert), e.geladen);
            else
                merken(e.name, wert, e.geladen);
        }, e.feld);
    merken("Picture", bildDaten(m_picture), QByteArray());
    merken("FormatString", m_formatString, QString());
    merken("MouseIcon", bildDaten(m_mouseIcon), QByteArray());

    QByteArray daten;
    QDataStream s(&daten, QIODevice::WriteOnly);
    // The fixed stream version keeps the layout of the map the same under later Qt releases; laden
    // has to set the same one.
    s.setVersion(QDataStream::Qt_6_0);
    s << QByteArray(Kennung) << FormatVersion << w;
    m_geaendert = false;
    return daten;
}

// Returns false with the label untouched for foreign, damaged or incompatible data, because the
// header and the whole map are read before the first member is set. On success no
// eigenschaftGeaendert is emitted, and the size is taken as stored without applying AutoSize.
bool Vx3dLabel::laden(const QByteArray& daten)
{
    QDataStream s(daten);
    s.setVersion(QDataStream::Qt_6_0);
    QByteArray kennung;
    quint32 version = 0;
    QMap<QString, QVariant> w;
    s >> kennung >> version;
    // Of the version, the upper 16 bits have to match; data that differs in the lower half still
    // loads.
    if (s.status() != QDataStream::Ok || kennung != Kennung || (version >> 16) != (FormatVersion >> 16))
        return false;
    s >> w;
    if (s.status() != QDataStream::Ok)
        return false;

    if (w.contains(QStringLiteral("_ExtentX")))
        resize(w.value(QStringLiteral("_ExtentX")).toInt(), w.value(QStringLiteral("_ExtentY")).toInt());
    if (w.contains(QStringLiteral("Enabled")))
        setEnabled(w.value(QStringLiteral("Enabled")).toBool());
    if (w.contains(QStringLiteral("Font"))) {
        QFont f;
        if (f.fromString(w.value(QStringLiteral("Font")).toString()))
            setFont(f);
    }
    // A stored caption is the displayed text: it is not formatted again.
    if (w.contains(QStringLiteral("Caption")))
        m_caption = w.value(QStringLiteral("Caption")).toString();
    for (const Eigenschaft& e : eigenschaften())
        std::visit([&](auto feld) {
            using T = std::remove_reference_t<decltype(this->*feld)>;
            // A missing entry takes the geladen value. Ranges are not checked here, so a stored
            // BevelStyle of 9 stays in the member and is drawn as 4.
            this->*feld = w.value(QString::fromLatin1(e.name), e.geladen).template value<T>();
        }, e.feld);
    m_picture = bildAus(w.value(QStringLiteral("Picture")));
    m_formatString = w.value(QStringLiteral("FormatString")).toString();
    m_mouseIcon = bildAus(w.value(QStringLiteral("MouseIcon")));
    mausZeigerAnwenden();
    mnemonikAnwenden();
    updateGeometry();
    update();
    m_geaendert = false;
    return true;
}

// --- drawing ---------------------------------------------------------------------------------

namespace {
// Draws nested frames one pixel wide from the outside inwards and stops when nothing is left of
// the rectangle. Bottom and right are drawn last, so the corners they share with left and top take
// their colour.
void kante(QPainter& p, const QRect& r, int breite, const QColor& obenLinks, const QColor& untenRechts)
{
    for (int i = 0; i < breite; ++i) {
        const QRect k = r.adjusted(i, i, -i, -i);
        if (k.width() <= 0 || k.height() <= 0)
            return;
        p.setPen(obenLinks);
        p.drawLine(k.topLeft(), k.topRight());
        p.drawLine(k.topLeft(), k.bottomLeft());
        p.setPen(untenRechts);
        p.drawLine(k.bottomLeft(), k.bottomRight());
        p.drawLine(k.topRight(), k.bottomRight());
    }
}

// Draws a bevel of width b in style s and returns the rectangle inside it.
QRect bevel(QPainter& p, QRect r, int b, int s, const QColor& licht, const QColor& schatten, const QColor& rahmen,
            const QColor& fuellung)
{
    if (b <= 0)
        return r;
    switch (s) {
    case vxBevelStyleRaised: kante(p, r, b, licht, schatten); break;
    case vxBevelStyleChisled: {
        // The width is split into a lowered outer and a raised inner part: 5 gives 2 and 3. With
        // width 1 the outer part takes it and the inner one draws nothing.
        const int h = std::max(1, b / 2);
        kante(p, r, h, schatten, licht);
        kante(p, r.adjusted(h, h, -h, -h), b - h, licht, schatten);
        break;
    }
    case vxBevelStyleShadowedRight:
    case vxBevelStyleShadowedLeft: {
        // The face stands out of its shadow, which falls below it to the right (3) or left (4).
        const bool rechts = s == vxBevelStyleShadowedRight;
        // For 100 by 40 and width 4 the face is 96 by 36. The shadow is the same rectangle moved
        // by 4 and is painted first, so the face leaves an L-shaped strip of it visible.
        const QRect flaeche = rechts ? r.adjusted(0, 0, -b, -b) : r.adjusted(b, 0, 0, -b);
        p.fillRect(flaeche.translated(rechts ? b : -b, b), schatten);
        p.fillRect(flaeche, fuellung);
        p.setPen(rahmen);
        p.drawRect(flaeche.adjusted(0, 0, -1, -1));
        return flaeche.adjusted(1, 1, -1, -1);
    }
    default: kante(p, r, b, schatten, licht); break;
    }
    return r.adjusted(b, b, -b, -b);
}
} // namespace

// Works from the outside in, with r shrinking to the space still free. For 100 by 40 with a single
// line, bevel 3 and inner bevel 2, the line leaves 98 by 38, the bevel 92 by 32, the gap 88 by 28
// and the inner bevel 84 by 24 for picture and caption.
void Vx3dLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    const QColor fuellung = oleFarbe(m_fillColor);
    const QColor licht = oleFarbe(m_lightColor);
    const QColor schatten = oleFarbe(m_shadowColor);
    const QColor rahmen = oleFarbe(m_borderColor);
    // Loaded values are not checked: out-of-range ones are drawn as the nearest accepted value.
    const int borderStyle = klammern(m_borderStyle, 0, 2);
    const int bevelStyle = klammern(m_bevelStyle, 0, 4);
    const int bevelInnen = klammern(m_bevelStyleInside, 0, 2);
    const int bevelSize = std::max<int>(m_bevelSize, 0);
    const int bevelSizeInnen = std::max<int>(m_bevelSizeInside, 0);

    // The parent's colour goes underneath first because a rounded border leaves the label's
    // corners uncovered.
    if (parentWidget())
        p.fillRect(r, parentWidget()->palette().color(QPalette::Window));
    else
        p.fillRect(r, fuellung);
    p.setRenderHint(QPainter::Antialiasing, borderStyle == vxBorderRoundedCorners);
    if (borderStyle == vxBorderRoundedCorners) {
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.fillPath(pfad, fuellung);
        p.setPen(rahmen);
        p.drawPath(pfad);
        r.adjust(2, 2, -2, -2);
    } else {
        p.fillRect(r, fuellung);
        if (borderStyle == vxBorderSingleLine) {
            p.setPen(rahmen);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            r.adjust(1, 1, -1, -1);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    r = bevel(p, r, bevelSize, bevelStyle, licht, schatten, rahmen, fuellung);
    const int abstand = bevelSize > 0 && bevelSizeInnen > 0 ? 2 : 0;
    r.adjust(abstand, abstand, -abstand, -abstand);
    r = bevel(p, r, bevelSizeInnen, bevelInnen, licht, schatten, rahmen, fuellung);

    if (!m_picture.isNull() && r.isValid()) {
        // AutoSize fits the label to the picture, so it is drawn unscaled whatever WallPaper says.
        // The clip keeps a larger picture off the bevels; restore lifts it again before the text.
        const int modus = m_autoSize ? int(vxWallPaperBitblt) : klammern(m_wallPaper, 0, 2);
        p.save();
        p.setClipRect(r);
        if (modus == vxWallPaperStrBlt)
            p.drawPixmap(r, m_picture);
        else if (modus == vxWallPaperBitblt)
            p.drawPixmap(r.topLeft(), m_picture);
        else
            p.drawTiledPixmap(r, m_picture);
        p.restore();
    }

    if (m_caption.isEmpty() || !r.isValid())
        return;
    int flags = 0;
    switch (klammern(m_alignment, 0, 2)) {
    case vxAlignmentLeft: flags |= Qt::AlignLeft; break;
    case vxAlignmentRight: flags |= Qt::AlignRight; break;
    default: flags |= Qt::AlignHCenter; break;
    }
    // Several lines start at the top; only a single line is placed by VAlignment.
    switch (m_multiline ? int(vxVAlignTop) : klammern(m_vAlignment, 0, 2)) {
    case vxVAlignTop: flags |= Qt::AlignTop; break;
    case vxVAlignBottom: flags |= Qt::AlignBottom; break;
    default: flags |= Qt::AlignVCenter; break;
    }
    flags |= m_multiline ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QString text = m_caption;
    if (!m_noPrefix)
        flags |= Qt::TextShowMnemonic;

    p.setFont(font());
    const int winkel = klammern(m_fontEscapement, 0, 3600);
    QRect textRechteck = r.adjusted(2, 0, -2, 0);
    if (winkel != 0) {
        // The escapement counts tenths of a degree anticlockwise while QPainter turns clockwise,
        // hence the minus: 150 tilts the text upwards by 15 degrees. The two translations make the
        // centre of the free area the pivot.
        p.translate(r.center());
        p.rotate(-winkel / 10.0);
        p.translate(-r.center());
    }
    // A container in design mode shows a disabled label as it is; the grey text keeps the 3D
    // style and gives way to plain grey where it would vanish in the fill.
    const bool grau = !isEnabled() && m_benutzermodus;
    QColor textFarbe = oleFarbe(m_textColor);
    if (grau) {
        textFarbe = oleFarbe(0x80000011);
        if (textFarbe.rgb() == fuellung.rgb()) textFarbe = QColor(0x80, 0x80, 0x80);
    }
    const int stil = klammern(m_fontStyle, 0, 4);
    auto zeichnen = [&](const QPoint& versatz, const QColor& farbe) {
        p.setPen(farbe);
        p.drawText(textRechteck.translated(versatz), flags, text);
    };
    // The shifted copies are painted before the text, which then covers their middle and leaves
    // light and shadow as edges. The painter is already turned, so the shifts turn with the text.
    switch (stil) {
    case vxFontStyleRaised: zeichnen({-1, -1}, licht); zeichnen({1, 1}, schatten); break;
    case vxFontStyleRaisedShading: zeichnen({-1, -1}, licht); zeichnen({1, 1}, schatten); zeichnen({2, 2}, schatten); break;
    case vxFontStyleLowered: zeichnen({-1, -1}, schatten); zeichnen({1, 1}, licht); break;
    case vxFontStyleLoweredShading: zeichnen({-1, -1}, schatten); zeichnen({-2, -2}, schatten); zeichnen({1, 1}, licht); break;
    default: break;
    }
    zeichnen({0, 0}, textFarbe);
}

} // namespace vx3dlbl

// --- the entry points of the library ---------------------------------------------------------

namespace {
// The creatable classes: the control and its three property pages. Pages carry no program id
// in the registry.
struct Klasse {
    const char* id;
    const char* programmId;
    QWidget* (*erzeugen)(QWidget* parent);
};
const Klasse klassen[] = {
    {vx3dlbl::KlassenId, vx3dlbl::ProgrammId, [](QWidget* p) -> QWidget* { return new vx3dlbl::Vx3dLabel(p); }},
    {"{886939C4-7807-101C-BB03-00AA00575482}", "", [](QWidget* p) -> QWidget* { return new vx3dlbl::Vx3dLabelPropPage(p); }},
    {"{91D8DC02-FFF2-11CE-A72D-00AA00623EA5}", "", [](QWidget* p) -> QWidget* { return new vx3dlbl::Vx3dLabelPropPage1(p); }},
    {"{91D8DC04-FFF2-11CE-A72D-00AA00623EA5}", "", [](QWidget* p) -> QWidget* { return new vx3dlbl::Vx3dLabelPropPage2(p); }},
};

// A line belongs to this library by its id alone, whatever path it carries, so registering from
// another folder replaces the old entry.
bool unsereKlasse(const QString& zeile)
{
    for (const Klasse& k : klassen)
        if (zeile.section(u'\t', 0, 0).trimmed().compare(QLatin1String(k.id), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Rewrites the registry file without this library's lines, and with `neu` added; 0 on success.
// The registry lies in the program folder, which the office shares: the old one is read only as
// the file under its name (never through a link, nor from a pipe waited on), and the new one is
// written beside it and put in its place in one step, keeping its rights and group.
int registryErsetzen(const char* registrierDatei, const QStringList& neu)
{
    if (!registrierDatei)
        return 1;
    const QString datei = QString::fromUtf8(registrierDatei);
    QStringList zeilen;
    bool keineEigene = false;
    // errno is looked at right after a failed read, so nothing that could change it may be put in
    // between.
    if (const std::optional<QByteArray> alt = datei::eigeneLesen(datei, &keineEigene, datei::kTextdateiGrenze)) {
        for (const QString& z : QString::fromUtf8(*alt).split(u'\n', Qt::SkipEmptyParts))
            if (!unsereKlasse(z))
                zeilen << z;
    } else if (keineEigene || errno != ENOENT) {
        // Only where nothing lies under the name is a registry begun anew: one that is there but
        // cannot be read keeps the other libraries' lines.
        return 2;
    }
    zeilen << neu;
    return datei::ganzErsetzen(datei, zeilen.isEmpty() ? QByteArray() : zeilen.join(u'\n').toUtf8() + '\n') ? 0 : 2;
}
} // namespace

// An unknown id gives nullptr, as a null one does. Without a parent the new object belongs to the
// caller.
QWidget* TorvalaObjektErzeugen(const char* klassenId, QWidget* parent)
{
    if (!klassenId)
        return nullptr;
    for (const Klasse& k : klassen)
        if (QString::fromLatin1(klassenId).compare(QLatin1String(k.id), Qt::CaseInsensitive) == 0)
            return k.erzeugen(parent);
    return nullptr;
}

// Adds one line per class: id, program id and library path, separated by tabs; the pages have an
// empty middle field. Running it twice leaves no duplicates, since the old lines are removed
// first.
int TorvalaRegistrieren(const char* registrierDatei, const char* bibliothek)
{
    if (!bibliothek)
        return 1;
    QStringList zeilen;
    for (const Klasse& k : klassen)
        zeilen << QString::fromLatin1(k.id) + u'\t' + QString::fromLatin1(k.programmId) + u'\t' + QString::fromUtf8(bibliothek);
    return registryErsetzen(registrierDatei, zeilen);
}

int TorvalaDeregistrieren(const char* registrierDatei)
{
    return registryErsetzen(registrierDatei, {});
}
