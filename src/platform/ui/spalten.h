#pragma once
// Columns, value items and named styles shared by the grid, the drop-down, the combo and the list.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

struct ValueItem {
    QVariant Value;
    QVariant DisplayValue;
};

// Presentation of a column's value items.
// 2 and 3 edit the cell with a drop-down of the items (3 sorted).
enum : int { dbgNormal = 0, dbgComboBox = 2, dbgSortedComboBox = 3, dbgCheckBox = 4 };

class ValueItems {
public:
    int Presentation = dbgNormal;
    bool Translate = false;
    int DefaultItem = -1;

    int Count() const { return int(m_items.size()); }
    void Add(const ValueItem& item) { m_items.push_back(item); }
    void Add(const QVariant& wert, const QVariant& anzeige) { m_items.push_back({wert, anzeige}); }
    void Clear() { m_items.clear(); DefaultItem = -1; }
    ValueItem& Item(int i) { return m_items.at(size_t(i)); }
    const ValueItem& Item(int i) const { return m_items.at(size_t(i)); }
    void Remove(int i) { if (i >= 0 && i < Count()) m_items.erase(m_items.begin() + i); }

    // The text shown for a stored value; values compare as text. Without a match: the default
    // item's text, else the value as stored (nullopt).
    std::optional<QString> uebersetzen(const QVariant& wert) const;

private:
    std::vector<ValueItem> m_items;
};

struct Font {
    bool Bold = false;
    bool Italic = false;
};

// A named style; unset colours (invalid) come from the parent style.
struct Style {
    QString Name;
    QString Parent;
    QColor BackColor;
    QColor ForeColor;
    ui::Font Font;
    int Alignment = -1;          // -1 general, 0 left, 1 right, 2 centre
    int VerticalAlignment = 0;   // 0 top, 1 bottom, 2 centre
    bool EllipsisText = false;
    bool WrapText = false;
    QString ForegroundPicture;   // file of a picture shown in the cell or heading
    int ForegroundPicturePosition = 0;
    bool TransparentForegroundPicture = false;
};

class Styles {
public:
    Styles();
    int Count() const { return int(m_styles.size()); }
    bool contains(const QString& name) const { return finden(name) >= 0; }
    Style* Item(const QString& name);
    const Style* Item(const QString& name) const;
    Style* Item(int i) { return &m_styles.at(size_t(i)); }
    // Adds a style (or returns the existing one of that name) based on `parent`.
    Style* Add(const QString& name, const QString& parent = QStringLiteral("Normal"));
    void Remove(const QString& name);
    // The effective style: a style's own settings over its parent's.
    Style aufgeloest(const QString& name) const;
    std::vector<Style>& alle() { return m_styles; }
private:
    int finden(const QString& name) const;
    std::vector<Style> m_styles;
};

// Row styles of a grid: background and text colour.
struct RowStyle {
    QColor BackColor;
    QColor ForeColor;
};

// Styles applied to cells whose text matches a pattern (negative amounts in red).
struct CellStyleRegel {
    QString muster;   // regular expression on the cell text
    QColor ForeColor;
    QColor BackColor;
};

} // namespace ui
