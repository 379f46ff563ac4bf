#pragma once
// The label's three property pages and the dialog that shows them together. Each page binds its
// fields to the control's properties by name and writes back, in its own order, only the fields
// the user changed; a value the control refuses stops the writing with the control's message.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "labelcontrol/vx3dlabel.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vx3dlbl {

// The page ids the control reports, in order: its own three pages, then the stock colour, font
// and picture pages.
VX3DLBL_EXPORT QStringList seitenIds();

class VX3DLBL_EXPORT Eigenschaftsseite : public QWidget {
    Q_OBJECT
public:
    QString titel() const { return m_titel; }
    // Fills the fields from the control's properties.
    void laden(QObject* steuerelement);
    // Writes the changed fields; false when one was refused (it then has the focus and the
    // fields after it are not written).
    bool anwenden(QObject* steuerelement);
    bool geaendert() const;

signals:
    void aenderung();

protected:
    Eigenschaftsseite(const QString& titel, QWidget* parent);
    // The page's 250 by 110 dialog units, and a rectangle in dialog units as pixels.
    QRect einheiten(int x, int y, int b, int h) const;
    QLabel* text(const QString& text, int x, int y, int b, int h, QWidget* partner);
    QComboBox* liste(const QStringList& eintraege, int x, int y, int b);
    QLineEdit* eingabe(int x, int y, int b, int h);
    QCheckBox* schalter(const QString& text, int x, int y, int b, int h);
    // Binds a field to a property; the order of the calls is the order of writing.
    void binden(const char* eigenschaft, QWidget* feld);

private:
    struct Bindung {
        QString eigenschaft;
        QWidget* feld = nullptr;
        bool geaendert = false;
    };
    void melden(const QString& text);

    QString m_titel;
    QList<Bindung> m_bindungen;
};

// "General"
class VX3DLBL_EXPORT Vx3dLabelPropPage : public Eigenschaftsseite {
    Q_OBJECT
public:
    explicit Vx3dLabelPropPage(QWidget* parent = nullptr);
    QComboBox* Alignment;
    QComboBox* VAlignment;
    QPlainTextEdit* Caption;
    QComboBox* Wallpaper;
    QCheckBox* Autosize;
    QCheckBox* GlobalMem;
    QCheckBox* Multiline;
    QCheckBox* NoPrefix;
    QPushButton* About;
};

// "Bevels And Borders"
class VX3DLBL_EXPORT Vx3dLabelPropPage1 : public Eigenschaftsseite {
    Q_OBJECT
public:
    explicit Vx3dLabelPropPage1(QWidget* parent = nullptr);
    QComboBox* BorderStyle;
    QComboBox* BevelStyle;
    QComboBox* BevelStyleInside;
    QLineEdit* BevelSize;
    QLineEdit* BevelSizeInside;
};

// "Label"
class VX3DLBL_EXPORT Vx3dLabelPropPage2 : public Eigenschaftsseite {
    Q_OBJECT
public:
    explicit Vx3dLabelPropPage2(QWidget* parent = nullptr);
    QComboBox* FontStyle;
    QLineEdit* FontEscapement;
    QLineEdit* FontOrientation;
    QCheckBox* FontTransparent;
    QLineEdit* FormatString;
};

// The pages of one control on tabs, with OK, Cancel and Apply.
class VX3DLBL_EXPORT Eigenschaftsdialog : public QDialog {
    Q_OBJECT
public:
    explicit Eigenschaftsdialog(QObject* steuerelement, QWidget* parent = nullptr);
    QTabWidget* Seiten;
    Vx3dLabelPropPage* Allgemein;
    Vx3dLabelPropPage1* Rahmen;
    Vx3dLabelPropPage2* Beschriftung;
    QDialogButtonBox* Knoepfe;

    void accept() override;

private:
    bool anwenden();
    QPointer<QObject> m_steuerelement;
};

// The about box, shown from a control object; its result.
VX3DLBL_EXPORT int aboutDialogZeigen(QWidget* steuerelement);

} // namespace vx3dlbl
