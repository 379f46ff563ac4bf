#pragma once
// The table designer: restyles one grid, grid drop-down or combo and keeps the result as the
// control's named layout, or removes that layout so that the control falls back to its default.
// Only "Speichern" writes into the control; the column table holds the edits until then.
#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace ui {
class TDBGrid;
class TDBCombo;
class TDBDropDown;
}

namespace gridkit {

class TabellenDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TabellenDesigner(QWidget* parent = nullptr);
    ~TabellenDesigner() override;

    // TabellenDesigner.Daten: exactly one of the three controls, and the caption's title.
    void setDaten(ui::TDBGrid* TGrid, ui::TDBCombo* TCombo, ui::TDBDropDown* TDrop, const QString& FensterTitel);

    // The colour chooser: owner, initial colour; the chosen colour, nothing when cancelled.
    using FarbAuswahl = std::function<std::optional<QColor>(QWidget* owner, const QColor& start)>;
    static void setFarbAuswahl(FarbAuswahl f);

    // One row per column of the target, in display order.
    struct Spaltenzeile {
        QString schluessel;   // DataField, else Caption
        int order = 0;
        QString caption, numberFormat;
        bool allowSizing = true;
        int alignment = 3, headAlignment = 3;
        QColor backColor, foreColor, headBackColor, headForeColor;
        bool bold = false, italic = false, visible = true, merge = false;
    };
    const std::vector<Spaltenzeile>& spaltentabelle() const { return m_spalten; }

    QTabWidget* TabOne1 = nullptr;
    std::array<QLineEdit*, 3> TDBText1{};
    QSpinBox* TDBNumber1 = nullptr;
    std::array<QToolButton*, 16> Farbe{};
    std::array<QCheckBox*, 10> Vx3dCheck1{};
    std::array<QComboBox*, 4> Combo1{};
    QListWidget* TDBList1 = nullptr;
    std::array<QPushButton*, 5> Command1{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void ZielLesen();
    void ListeFuellen(QString aktuell);
    void TDBList1_RowColChange();
    void Verschieben(bool nachOben);
    void Farbe_Click(int i);
    void Speichern_Click();
    void Grundwerte_Click();
    int zeile() const;
    void farbeSetzen(int i, const QColor& c);

    ui::TDBGrid* m_grid = nullptr;     // the grid-like target, or the combo's list
    ui::TDBCombo* m_combo = nullptr;
    bool m_gridartig = false, m_dropdown = false;
    QString m_titel;
    std::vector<Spaltenzeile> m_spalten;
    std::array<QColor, 16> m_farben{};
    bool m_laden = false;
};

} // namespace gridkit
