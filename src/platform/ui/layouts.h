#pragma once
// Named layouts of grids, drop-downs and combos, all kept in one text file (JSON) by name.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

// What a control must do to keep its look in a layout.
class Layoutfaehig {
public:
    virtual ~Layoutfaehig() = default;
    virtual QJsonObject layoutSchreiben() const = 0;
    virtual void layoutLesen(const QJsonObject& layout) = 0;
    virtual QString LayoutFileName() const = 0;
    virtual QString LayoutName() const = 0;
};

namespace layoutdatei {
QStringList namen(const QString& datei);
std::optional<QJsonObject> lesen(const QString& datei, const QString& name);
// Writes (or replaces) one layout; the other layouts of the file stay. False when the file
// cannot be written.
bool schreiben(const QString& datei, const QString& name, const QJsonObject& layout);
bool entfernen(const QString& datei, const QString& name);
}

// The `Layouts` collection of a control: the layouts of its layout file.
class Layouts {
public:
    explicit Layouts(Layoutfaehig* control) : m_c(control) {}
    bool contains(const QString& name) const;
    int Count() const;
    QStringList namen() const;
    // Stores the control's present look under `name` (the control's LayoutName when empty).
    bool Add(const QString& name = QString());
    bool Remove(const QString& name);
private:
    Layoutfaehig* m_c;
};

} // namespace ui
