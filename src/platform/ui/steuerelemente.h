#pragma once
// Option group, record navigation bar, 3D check box, resizing panel and tab strip.

#include "platform/ui/gebunden.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QRect>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>
#include <map>
#include <vector>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace ui {

class Data;

// Option group whose options carry the codes stored in the bound field ("B", "U", "N", "S";
// "0"/"-1"). Index -1: no option chosen.
class SSDBOptSet : public QGroupBox, public Gebunden {
    Q_OBJECT
public:
    explicit SSDBOptSet(QWidget* parent = nullptr);
    QString TypeName() const { return QStringLiteral("SSDBOptSet"); }
    void AddOption(const QString& caption, const QString& wert);
    int OptionCount() const { return int(m_optionen.size()); }
    QString OptionCaption(int i) const;
    void setOptionCaption(int i, const QString& caption);   // does not change the choice
    QString OptionValue(int i) const;
    void setOptionValue(int i, const QString& wert);
    int Index() const { return m_index; }
    void setIndex(int i);
    // The code of the chosen option; Null with none.
    QVariant Value() const;
    // Chooses the option carrying `wert` (Booleans as "-1"/"0"); none matching: Index -1.
    void setValue(const QVariant& wert);
    QString Tag;

    QVariant gebundenerWert() const override { return Value(); }
    void gebundenenWertSetzen(const QVariant& wert) override;

signals:
    void Click();
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void waehlen(int i, bool durchNutzer);
    std::vector<QRadioButton*> m_optionen;
    std::vector<QString> m_werte;
    int m_index = -1;
    bool m_setzt = false;
};

// Record navigation bar: moves the data control's recordset and shows a field of its row.
class SSDBData : public QFrame {
    Q_OBJECT
public:
    // The parts of the bar.
    enum Teil : int { keinTeil = 0, teilModus = 1, teilAnzeige = 2, teilErster = 3, teilLetzter = 4,
                      teilSeiteZurueck = 5, teilSeiteVor = 6, teilZurueck = 7, teilVor = 8,
                      teilLesezeichenSetzen = 16, teilLesezeichenLoeschen = 17, teilLesezeichenSpringen = 18 };

    explicit SSDBData(QWidget* parent = nullptr);
    QString TypeName() const { return QStringLiteral("SSDBData"); }
    void setDataSource(Data* data);
    Data* DataSource() const { return m_data; }
    // The field of the current row shown in the bar: shown from the moment it is named, for the
    // row the data control stands on, and anew whenever it moves.
    QString DataField() const { return m_dataField; }
    void setDataField(const QString& feld);
    QString Caption() const;
    void setCaption(const QString& c);
    int PageValue = 10;                // rows per page
    bool BookmarkButtons() const;
    void setBookmarkButtons(bool an);
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& t) { setToolTip(t); }
    // The part under a point given in twips of the bar; 0 for none.
    int HitTest(float x, float y) const;
    // Carries out a part's function (as a click on it).
    void ausfuehren(int teil);

signals:
    void MouseMove(int Button, int Shift, float X, float Y);
    void Click(int Teil);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void anzeigen();
    void beschriften();
    Data* m_data = nullptr;
    QString m_dataField;
    QString m_text;                  // the row's text, shown as far as its room goes
    QLabel* m_modus = nullptr;
    QLabel* m_anzeige = nullptr;
    std::map<int, QToolButton*> m_knoepfe;
    QList<QByteArray> m_lesezeichen;
};

// 3D check box; its value is 0 or 1, bound to a Boolean field as False/True.
class Vx3dCheck : public QCheckBox, public Gebunden {
    Q_OBJECT
public:
    explicit Vx3dCheck(QWidget* parent = nullptr);
    QString TypeName() const { return QStringLiteral("Vx3dCheck"); }
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int v) { setChecked(v != 0); }
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    QString Tag;
    QVariant gebundenerWert() const override { return isChecked(); }
    void gebundenenWertSetzen(const QVariant& wert) override;
signals:
    void Click();
protected:
    void keyPressEvent(QKeyEvent* e) override;
private:
    bool m_setzt = false;
};

// Resizing panel: with AutoSizeChildren 7 its children keep their proportions when it is resized.
class C1Elastic : public QFrame {
    Q_OBJECT
public:
    explicit C1Elastic(QWidget* parent = nullptr);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& c);
    int AutoSizeChildren = 7;
    // Takes the present geometry of the children as the one to keep in proportion.
    void grundmassMerken();
signals:
    void ResizeChildren();
    void MouseDown(int Button, int Shift, float X, float Y);
protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
private:
    QString m_caption;
    QSize m_grund;
    std::map<QWidget*, QRect> m_kinder;
};

// Tab strip; the captions of its pages, the current page and a click on a page.
class C1Tab : public QTabWidget {
    Q_OBJECT
public:
    explicit C1Tab(QWidget* parent = nullptr);
    // "Allgemeines|Spalten": one page per part; pages already there keep their widgets.
    void setCaption(const QString& c);
    QString Caption() const;
    int CurrTab() const { return currentIndex(); }
    void setCurrTab(int i) { setCurrentIndex(i); }
    int NumTabs() const { return count(); }
signals:
    void Click();
};

} // namespace ui
