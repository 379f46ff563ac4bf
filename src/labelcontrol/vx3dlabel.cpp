#include "vx3dlabel.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QShortcut>
#include <QVariant>
#include <QMap>
#include <algorithm>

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
    m_alt = new QShortcut(this);
    m_altShift = new QShortcut(this);
    for (QShortcut* s : {m_alt, m_altShift}) {
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this] {
            // Like a label: the focus goes to the next widget that takes it.
            QWidget* w = nextInFocusChain();
            while (w && w != this && !(w->focusPolicy() & Qt::TabFocus && w->isEnabled() && w->isVisible()))
                w = w->nextInFocusChain();
            if (w && w != this)
                w->setFocus(Qt::ShortcutFocusReason);
        });
    }
    neuesSteuerelement();
    m_geaendert = false;
}

void Vx3dLabel::neuesSteuerelement()
{
    m_fillColor = 0x8000000F;
    m_textColor = 0x80000008;
    m_lightColor = 0x80000005;
    m_shadowColor = 0x80000010;
    m_borderColor = 0x80000006;
    m_alignment = 0;
    m_borderStyle = 0;
    m_vAlignment = 2;
    m_autoSize = m_fontTransparent = m_multiline = m_noPrefix = m_globalMem = false;
    m_bevelSize = m_bevelStyle = m_fontStyle = m_wallPaper = 0;
    m_bevelStyleInside = m_bevelSizeInside = m_fontEscapement = m_fontOrientation = 0;
    m_mousePointer = 0;
    m_picture = QPixmap();
    m_mouseIcon = QPixmap();
    m_formatString.clear();
    mausZeigerAnwenden();
    setCaption(objectName());
}

short Vx3dLabel::pruefen(short v, short von, short bis) const
{
    if (v < von || v > bis)
        throw Fehler(FehlerUngueltigerWert, fehlerText(380));
    return v;
}

void Vx3dLabel::geaendert(bool markieren)
{
    if (markieren)
        m_geaendert = true;
    autoSizeAnwenden();
    update();
    emit eigenschaftGeaendert();
}

void Vx3dLabel::captionSetzen(const QString& text)
{
    QString neu = text;
    if (!m_formatString.isEmpty() && m_formatierer) {
        const QString formatiert = m_formatierer(text, m_formatString);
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

void Vx3dLabel::setFormatString(const QString& format)
{
    m_formatString = format;
    captionSetzen(m_caption);
    geaendert(true);
}

void Vx3dLabel::setAlignment(short v) { m_alignment = pruefen(v, 0, 2); geaendert(true); }
void Vx3dLabel::setAutoSize(bool v) { m_autoSize = v; geaendert(true); }
void Vx3dLabel::setBevelSize(short v) { m_bevelSize = pruefen(v, 0, SHRT_MAX); geaendert(true); }
void Vx3dLabel::setBevelStyle(short v) { m_bevelStyle = pruefen(v, 0, 4); geaendert(true); }
void Vx3dLabel::setBorderStyle(short v) { m_borderStyle = pruefen(v, 0, 2); geaendert(true); }
void Vx3dLabel::setFontStyle(short v) { m_fontStyle = pruefen(v, 0, 4); geaendert(true); }
void Vx3dLabel::setWallPaper(short v) { m_wallPaper = pruefen(v, 0, 2); geaendert(true); }
void Vx3dLabel::setBevelStyleInside(short v) { m_bevelStyleInside = pruefen(v, 0, 2); geaendert(true); }
void Vx3dLabel::setBevelSizeInside(short v) { m_bevelSizeInside = pruefen(v, 0, SHRT_MAX); geaendert(true); }
void Vx3dLabel::setFontOrientation(short v) { m_fontOrientation = pruefen(v, 0, 3600); geaendert(true); }
void Vx3dLabel::setVAlignment(short v) { m_vAlignment = pruefen(v, 0, 2); geaendert(true); }

void Vx3dLabel::setFontEscapement(short v)
{
    // Above 3600 the old value stays without an error; negative values are refused.
    pruefen(v, 0, SHRT_MAX);
    if (v > 3600)
        return;
    m_fontEscapement = v;
    geaendert(true);
}

void Vx3dLabel::setPicture(const QPixmap& bild)
{
    m_picture = bild;
    updateGeometry();
    geaendert(true);
}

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

void Vx3dLabel::mausZeigerAnwenden()
{
    if (m_mousePointer == 99 && !m_mouseIcon.isNull())
        setCursor(QCursor(m_mouseIcon));
    else if (const auto form = cursorForm(m_mousePointer))
        setCursor(*form);
    else
        unsetCursor();
}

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
    merken("Alignment", m_alignment, short(2));
    merken("AutoSize", m_autoSize, false);
    merken("BevelSize", m_bevelSize, short(0));
    merken("BevelStyle", m_bevelStyle, short(0));
    merken("BorderColor", m_borderColor, quint32(0x80000006));
    merken("BorderStyle", m_borderStyle, short(1));
    merken("FillColor", m_fillColor, quint32(0x8000000F));
    merken("FontStyle", m_fontStyle, short(0));
    merken("FontTransparent", m_fontTransparent, false);
    merken("LightColor", m_lightColor, quint32(0x80000005));
    merken("ShadowColor", m_shadowColor, quint32(0x80000010));
    merken("TextColor", m_textColor, quint32(0x80000008));
    merken("WallPaper", m_wallPaper, short(0));
    merken("Picture", bildDaten(m_picture), QByteArray());
    merken("BevelStyleInside", m_bevelStyleInside, short(0));
    merken("BevelSizeInside", m_bevelSizeInside, short(0));
    merken("Multiline", m_multiline, false);
    merken("FontEscapement", m_fontEscapement, short(0));
    merken("FontOrientation", m_fontOrientation, short(0));
    merken("VAlignment", m_vAlignment, short(2));
    merken("NoPrefix", m_noPrefix, false);
    merken("FormatString", m_formatString, QString());
    merken("GlobalMem", m_globalMem, false);
    merken("MousePointer", m_mousePointer, short(0));
    merken("MouseIcon", bildDaten(m_mouseIcon), QByteArray());

    QByteArray daten;
    QDataStream s(&daten, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << QByteArray(Kennung) << FormatVersion << w;
    m_geaendert = false;
    return daten;
}

bool Vx3dLabel::laden(const QByteArray& daten)
{
    QDataStream s(daten);
    s.setVersion(QDataStream::Qt_6_0);
    QByteArray kennung;
    quint32 version = 0;
    QMap<QString, QVariant> w;
    s >> kennung >> version;
    if (s.status() != QDataStream::Ok || kennung != Kennung || (version >> 16) != (FormatVersion >> 16))
        return false;
    s >> w;
    if (s.status() != QDataStream::Ok)
        return false;

    auto kurz = [&w](const char* name, short standard) {
        return short(w.value(QString::fromLatin1(name), standard).toInt());
    };
    auto ja = [&w](const char* name) { return w.value(QString::fromLatin1(name), false).toBool(); };
    auto farbe = [&w](const char* name, quint32 standard) {
        return quint32(w.value(QString::fromLatin1(name), standard).toUInt());
    };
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
    m_alignment = kurz("Alignment", 2);
    m_autoSize = ja("AutoSize");
    m_bevelSize = kurz("BevelSize", 0);
    m_bevelStyle = kurz("BevelStyle", 0);
    m_borderColor = farbe("BorderColor", 0x80000006);
    m_borderStyle = kurz("BorderStyle", 1);
    m_fillColor = farbe("FillColor", 0x8000000F);
    m_fontStyle = kurz("FontStyle", 0);
    m_fontTransparent = ja("FontTransparent");
    m_lightColor = farbe("LightColor", 0x80000005);
    m_shadowColor = farbe("ShadowColor", 0x80000010);
    m_textColor = farbe("TextColor", 0x80000008);
    m_wallPaper = kurz("WallPaper", 0);
    m_picture = bildAus(w.value(QStringLiteral("Picture")));
    m_bevelStyleInside = kurz("BevelStyleInside", 0);
    m_bevelSizeInside = kurz("BevelSizeInside", 0);
    m_multiline = ja("Multiline");
    m_fontEscapement = kurz("FontEscapement", 0);
    m_fontOrientation = kurz("FontOrientation", 0);
    m_vAlignment = kurz("VAlignment", 2);
    m_noPrefix = ja("NoPrefix");
    m_formatString = w.value(QStringLiteral("FormatString")).toString();
    m_globalMem = ja("GlobalMem");
    m_mousePointer = kurz("MousePointer", 0);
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
QRect bevel(QPainter& p, QRect r, int b, int s, const QColor& licht, const QColor& schatten, const QColor& rahmen)
{
    if (b <= 0)
        return r;
    switch (s) {
    case vxBevelStyleRaised: kante(p, r, b, licht, schatten); break;
    case vxBevelStyleChisled: {
        const int h = std::max(1, b / 2);
        kante(p, r, h, schatten, licht);
        kante(p, r.adjusted(h, h, -h, -h), b - h, licht, schatten);
        break;
    }
    case vxBevelStyleShadowedRight:
    case vxBevelStyleShadowedLeft: {
        const bool rechts = s == vxBevelStyleShadowedRight;
        const QRect flaeche = rechts ? r.adjusted(0, 0, -b, -b) : r.adjusted(b, 0, 0, -b);
        p.fillRect(flaeche.translated(rechts ? b : -b, b), rahmen);
        p.setPen(rahmen);
        p.drawRect(flaeche.adjusted(0, 0, -1, -1));
        return flaeche.adjusted(1, 1, -1, -1);
    }
    default: kante(p, r, b, schatten, licht); break;
    }
    return r.adjusted(b, b, -b, -b);
}
} // namespace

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
    r = bevel(p, r, bevelSize, bevelStyle, licht, schatten, rahmen);
    const int abstand = bevelSize > 0 && bevelSizeInnen > 0 ? 2 : 0;
    r.adjust(abstand, abstand, -abstand, -abstand);
    r = bevel(p, r, bevelSizeInnen, bevelInnen, licht, schatten, rahmen);

    if (!m_picture.isNull() && r.isValid()) {
        const int modus = m_autoSize ? vxWallPaperBitblt : klammern(m_wallPaper, 0, 2);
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
    switch (klammern(m_vAlignment, 0, 2)) {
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
        p.translate(r.center());
        p.rotate(-winkel / 10.0);
        p.translate(-r.center());
    }
    const bool grau = !isEnabled();
    const QColor textFarbe = grau ? oleFarbe(0x80000011) : oleFarbe(m_textColor);
    const int stil = grau ? vxFontStyleLowered : klammern(m_fontStyle, 0, 4);
    auto zeichnen = [&](const QPoint& versatz, const QColor& farbe) {
        p.setPen(farbe);
        p.drawText(textRechteck.translated(versatz), flags, text);
    };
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

QWidget* TorvalaObjektErzeugen(const char* klassenId, QWidget* parent)
{
    if (!klassenId || QString::fromLatin1(klassenId).compare(QLatin1String(vx3dlbl::KlassenId), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new vx3dlbl::Vx3dLabel(parent);
}

int TorvalaRegistrieren(const char* registrierDatei, const char* bibliothek)
{
    if (!registrierDatei || !bibliothek)
        return 1;
    const QString datei = QString::fromUtf8(registrierDatei);
    const QString klasse = QString::fromLatin1(vx3dlbl::KlassenId);
    QStringList zeilen;
    QFile alt(datei);
    if (alt.open(QIODevice::ReadOnly)) {
        for (const QString& z : QString::fromUtf8(alt.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (!z.startsWith(klasse, Qt::CaseInsensitive))
                zeilen << z;
    }
    zeilen << klasse + u'\t' + QString::fromLatin1(vx3dlbl::ProgrammId) + u'\t' + QString::fromUtf8(bibliothek);
    QSaveFile neu(datei);
    if (!neu.open(QIODevice::WriteOnly))
        return 2;
    neu.write(zeilen.join(u'\n').toUtf8() + '\n');
    return neu.commit() ? 0 : 2;
}
