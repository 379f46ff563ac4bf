#pragma once
// The 3D label: a frame that can hold other widgets and shows a caption in raised or lowered
// text over bevels, a border, a fill colour and an optional wallpaper picture.
#include <QFrame>
#include <QPixmap>
#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

#if defined(VX3DLBL_BAUEN)
#  define VX3DLBL_EXPORT __attribute__((visibility("default")))
#else
#  define VX3DLBL_EXPORT
#endif

class QShortcut;

namespace vx3dlbl {

inline constexpr const char* KlassenId = "{886939C0-7807-101C-BB03-00AA00575482}";
inline constexpr const char* ProgrammId = "VX3DLBL.Vx3dLabelCtrl.1";
inline constexpr quint32 FormatVersion = 0x00010000;
// The host's format service: a property of the application object naming a QObject with the
// invokable QString formatieren(QString text, QString format). Without it (and without a
// formatter of the label's own) captions stay unformatted.
inline constexpr const char* FormatdienstEigenschaft = "Formatdienst";

enum MousePointerConstants : short {
    vxDefault = 0, vxArrow, vxCross, vxIBeam, vxIcon, vxSize, vxSizeNESW, vxSizeNS, vxSizeNWSE,
    vxSizeEW, vxUpArrow, vxHourglass, vxNoDrop, vxArrowHourglass, vxArrowQuestion, vxSizeAll,
    vxCustom = 99
};
enum AlignmentConstants : short { vxAlignmentLeft = 0, vxAlignmentRight = 1, vxAlignmentCenter = 2 };
enum VAlignmentConstants : short { vxVAlignTop = 0, vxVAlignBottom = 1, vxVAlignCenter = 2 };
enum FontStyleConstants : short {
    vxFontStyleNone = 0, vxFontStyleRaised, vxFontStyleRaisedShading, vxFontStyleLowered,
    vxFontStyleLoweredShading
};
enum WallpaperConstants : short { vxWallPaperStrBlt = 0, vxWallPaperBitblt = 1, vxWallPaperReplicate = 2 };
enum BevelStyleConstants : short {
    vxBevelStyleLowered = 0, vxBevelStyleRaised, vxBevelStyleChisled, vxBevelStyleShadowedRight,
    vxBevelStyleShadowedLeft
};
enum BevelStyleInnerConstants : short {
    vxBevelStyleInnerLowered = 0, vxBevelStyleInnerRaised, vxBevelStyleInnerChisled
};
enum BorderStyleConstants : short { vxBorderStyleNone = 0, vxBorderSingleLine, vxBorderRoundedCorners };

// Raised by a setter for a value outside its accepted values; the property keeps its value.
class VX3DLBL_EXPORT Fehler : public std::runtime_error {
public:
    Fehler(quint32 code, const QString& text);
    quint32 code() const { return m_code; }
    QString text() const { return QString::fromStdString(what()); }
private:
    quint32 m_code;
};
inline constexpr quint32 FehlerUngueltigerWert = 0x800A017C;

// Colours are OLE colours: 0x00BBGGRR, or a system colour with the high bit set.
VX3DLBL_EXPORT QColor oleFarbe(quint32 farbe);
// The upper-case key after the last single "&" of a caption; null when there is none.
VX3DLBL_EXPORT QChar mnemonik(const QString& caption);
// The cursor of a MousePointer value; nullopt means the widget's default cursor.
VX3DLBL_EXPORT std::optional<Qt::CursorShape> cursorForm(int mousePointer);

class VX3DLBL_EXPORT Vx3dLabel : public QFrame {
    Q_OBJECT
    // The properties under their member names: a container reaches them by name without this
    // header (QObject::setProperty), as the property pages do.
    Q_PROPERTY(short MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(short Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(short BevelSize READ BevelSize WRITE setBevelSize)
    Q_PROPERTY(short BevelStyle READ BevelStyle WRITE setBevelStyle)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(uint FillColor READ FillColor WRITE setFillColor)
    Q_PROPERTY(short FontStyle READ FontStyle WRITE setFontStyle)
    Q_PROPERTY(bool FontTransparent READ FontTransparent WRITE setFontTransparent)
    Q_PROPERTY(uint LightColor READ LightColor WRITE setLightColor)
    Q_PROPERTY(uint ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(uint TextColor READ TextColor WRITE setTextColor)
    Q_PROPERTY(short WallPaper READ WallPaper WRITE setWallPaper)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(short BevelStyleInside READ BevelStyleInside WRITE setBevelStyleInside)
    Q_PROPERTY(short BevelSizeInside READ BevelSizeInside WRITE setBevelSizeInside)
    Q_PROPERTY(bool Multiline READ Multiline WRITE setMultiline)
    Q_PROPERTY(short FontEscapement READ FontEscapement WRITE setFontEscapement)
    Q_PROPERTY(short FontOrientation READ FontOrientation WRITE setFontOrientation)
    Q_PROPERTY(short VAlignment READ VAlignment WRITE setVAlignment)
    Q_PROPERTY(bool NoPrefix READ NoPrefix WRITE setNoPrefix)
    Q_PROPERTY(bool GlobalMem READ GlobalMem WRITE setGlobalMem)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(QString FormatString READ FormatString WRITE setFormatString)
    Q_PROPERTY(short BevelSizeInner READ BevelSizeInside WRITE setBevelSizeInside)
    Q_PROPERTY(short BevelStyleInner READ BevelStyleInside WRITE setBevelStyleInside)
public:
    // Formats the caption text with a format; an empty answer leaves the caption unformatted.
    // Set, it takes the place of the host's format service.
    using Formatierer = std::function<QString(const QString& text, const QString& format)>;

    explicit Vx3dLabel(QWidget* parent = nullptr);

    // The values of a new control: caption = the widget's name (the container's display name).
    void neuesSteuerelement();

    QString Caption() const { return m_caption; }
    void setCaption(const QString& text);
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString& format);
    void setFormatierer(Formatierer f) { m_formatierer = std::move(f); }
    Q_INVOKABLE void Refresh() { repaint(); }
    // Shows the library's about box.
    Q_INVOKABLE void AboutBox();
    // Shows the property pages as one dialog; true when the user closed it with OK.
    Q_INVOKABLE bool EigenschaftenZeigen();

    short Alignment() const { return m_alignment; }
    void setAlignment(short v);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool v);
    short BevelSize() const { return m_bevelSize; }
    void setBevelSize(short v);
    short BevelStyle() const { return m_bevelStyle; }
    void setBevelStyle(short v);
    quint32 BorderColor() const { return m_borderColor; }
    void setBorderColor(quint32 v);
    short BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(short v);
    quint32 FillColor() const { return m_fillColor; }
    void setFillColor(quint32 v);
    short FontStyle() const { return m_fontStyle; }
    void setFontStyle(short v);
    bool FontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool v);
    quint32 LightColor() const { return m_lightColor; }
    void setLightColor(quint32 v);
    quint32 ShadowColor() const { return m_shadowColor; }
    void setShadowColor(quint32 v);
    quint32 TextColor() const { return m_textColor; }
    void setTextColor(quint32 v);
    short WallPaper() const { return m_wallPaper; }
    void setWallPaper(short v);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& bild);
    short BevelStyleInside() const { return m_bevelStyleInside; }
    void setBevelStyleInside(short v);
    short BevelSizeInside() const { return m_bevelSizeInside; }
    void setBevelSizeInside(short v);
    bool Multiline() const { return m_multiline; }
    void setMultiline(bool v);
    short FontEscapement() const { return m_fontEscapement; }
    void setFontEscapement(short v);
    short FontOrientation() const { return m_fontOrientation; }
    void setFontOrientation(short v);
    short VAlignment() const { return m_vAlignment; }
    void setVAlignment(short v);
    bool NoPrefix() const { return m_noPrefix; }
    void setNoPrefix(bool v);
    bool GlobalMem() const { return m_globalMem; }
    void setGlobalMem(bool v);
    short MousePointer() const { return m_mousePointer; }
    void setMousePointer(short v);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);

    // The container's user mode; in design mode (false) a disabled label looks as an enabled one.
    bool Benutzermodus() const { return m_benutzermodus; }
    void setBenutzermodus(bool an);

    // Whether a property changed since the last load or save.
    bool istGeaendert() const { return m_geaendert; }

    // The stored property set; loading takes missing entries as their stored defaults and does
    // not check values (drawing clamps them).
    QByteArray speichern();
    // False (and nothing changed) for data that is not a property set of this control.
    bool laden(const QByteArray& daten);

    // The size AutoSize asks for, when it asks for one.
    std::optional<QSize> autoSizeGroesse() const;

    QSize sizeHint() const override;

signals:
    void eigenschaftGeaendert();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Eigenschaft;
    static const std::vector<Eigenschaft>& eigenschaften();
    template <typename T>
    void setzen(T Vx3dLabel::*feld, T wert);
    void geaendert(bool markieren);
    void captionSetzen(const QString& text);
    void mnemonikAnwenden();
    void autoSizeAnwenden();
    void mausZeigerAnwenden();

    QString m_caption;
    short m_alignment = 0;
    bool m_autoSize = false;
    short m_bevelSize = 0;
    short m_bevelStyle = 0;
    quint32 m_borderColor = 0x80000006;
    short m_borderStyle = 0;
    quint32 m_fillColor = 0x8000000F;
    short m_fontStyle = 0;
    bool m_fontTransparent = false;
    quint32 m_lightColor = 0x80000005;
    quint32 m_shadowColor = 0x80000010;
    quint32 m_textColor = 0x80000008;
    short m_wallPaper = 0;
    QPixmap m_picture;
    short m_bevelStyleInside = 0;
    short m_bevelSizeInside = 0;
    bool m_multiline = false;
    short m_fontEscapement = 0;
    short m_fontOrientation = 0;
    short m_vAlignment = 2;
    bool m_noPrefix = false;
    QString m_formatString;
    bool m_globalMem = false;
    short m_mousePointer = 0;
    QPixmap m_mouseIcon;

    bool m_geaendert = false;
    bool m_benutzermodus = true;
    Formatierer m_formatierer;
    QShortcut* m_alt = nullptr;
    QShortcut* m_altShift = nullptr;
};

} // namespace vx3dlbl

// Entry points the program's object loader finds by name.
extern "C" {
// Creates the object of a class id, or null for a class id this library does not serve.
VX3DLBL_EXPORT QWidget* TorvalaObjektErzeugen(const char* klassenId, QWidget* parent);
// Writes this library's classes (the control and its property pages) into the registry file;
// 0 on success.
VX3DLBL_EXPORT int TorvalaRegistrieren(const char* registrierDatei, const char* bibliothek);
// Removes them again; 0 on success.
VX3DLBL_EXPORT int TorvalaDeregistrieren(const char* registrierDatei);
}
