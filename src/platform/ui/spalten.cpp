/*
 * Finds the display text of a stored value and keeps a list of named styles. A new style copies
 * font and alignment from its parent once, when it is added; colours and picture stay unset and
 * are looked up through the parents at each call of aufgeloest().
 */
#include "platform/ui/spalten.h"

namespace ui {

std::optional<QString> ValueItems::uebersetzen(const QVariant& wert) const
{
    // A Boolean is looked up as -1 or 0, so an item for true must hold -1, as number or text.
    const QString s = wert.isValid() ? (wert.typeId() == QMetaType::Bool ? QString::number(wert.toBool() ? -1 : 0)
                                                                           : wert.toString())
                                     : QString();
    for (const auto& it : m_items)
        if (it.Value.toString() == s) return it.DisplayValue.toString();
    if (DefaultItem >= 0 && DefaultItem < Count()) return m_items[size_t(DefaultItem)].DisplayValue.toString();
    return std::nullopt;
}

Styles::Styles()
{
    // These two come first because Remove() spares the indexes 0 and 1, and aufgeloest() falls
    // back on "Normal".
    Add(QStringLiteral("Normal"), QString());
    Add(QStringLiteral("Heading"), QStringLiteral("Normal"));
}

int Styles::finden(const QString& name) const
{
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

Style* Styles::Item(const QString& name)
{
    int i = finden(name);
    return i < 0 ? nullptr : &m_styles[size_t(i)];
}

const Style* Styles::Item(const QString& name) const
{
    int i = finden(name);
    return i < 0 ? nullptr : &m_styles[size_t(i)];
}

Style* Styles::Add(const QString& name, const QString& parent)
{
    if (auto* s = Item(name)) return s;
    Style s;
    s.Name = name;
    s.Parent = parent;
    if (const Style* p = Item(parent)) {
        s.Font = p->Font;
        s.VerticalAlignment = p->VerticalAlignment;
        s.Alignment = p->Alignment;
    }
    m_styles.push_back(s);
    // Good until the next Add() or Remove(), which may move the elements.
    return &m_styles.back();
}

void Styles::Remove(const QString& name)
{
    int i = finden(name);
    if (i > 1) m_styles.erase(m_styles.begin() + i);   // "Normal" and "Heading" stay
}

Style Styles::aufgeloest(const QString& name) const
{
    const Style* s = Item(name);
    if (!s) s = Item(QStringLiteral("Normal"));
    Style r = *s;
    int tiefe = 0;
    // Nearest parent first, so the closest set value wins; the limit of eight ends the walk where
    // styles name each other as parent.
    for (const Style* p = Item(s->Parent); p && tiefe < 8; p = Item(p->Parent), ++tiefe) {
        if (!r.BackColor.isValid()) r.BackColor = p->BackColor;
        if (!r.ForeColor.isValid()) r.ForeColor = p->ForeColor;
        if (r.ForegroundPicture.isEmpty()) r.ForegroundPicture = p->ForegroundPicture;
    }
    return r;
}

} // namespace ui
