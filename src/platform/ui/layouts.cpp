#include "platform/ui/layouts.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace ui {

namespace layoutdatei {
namespace {
QJsonObject alle(const QString& datei)
{
    QFile f(datei);
    if (datei.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
bool speichern(const QString& datei, const QJsonObject& inhalt)
{
    QSaveFile f(datei);
    if (datei.isEmpty() || !f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(inhalt).toJson(QJsonDocument::Indented));
    return f.commit();
}
// Layout names compare without case, as the old control's did.
QString schluessel(const QJsonObject& o, const QString& name)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.key();
    return {};
}
} // namespace

QStringList namen(const QString& datei) { return alle(datei).keys(); }

std::optional<QJsonObject> lesen(const QString& datei, const QString& name)
{
    const QJsonObject o = alle(datei);
    const QString k = schluessel(o, name);
    if (k.isEmpty() || !o.value(k).isObject()) return std::nullopt;
    return o.value(k).toObject();
}

bool schreiben(const QString& datei, const QString& name, const QJsonObject& layout)
{
    if (name.isEmpty()) return false;
    QJsonObject o = alle(datei);
    const QString k = schluessel(o, name);
    if (!k.isEmpty()) o.remove(k);
    o.insert(name, layout);
    return speichern(datei, o);
}

bool entfernen(const QString& datei, const QString& name)
{
    QJsonObject o = alle(datei);
    const QString k = schluessel(o, name);
    if (k.isEmpty()) return false;
    o.remove(k);
    return speichern(datei, o);
}
} // namespace layoutdatei

bool Layouts::contains(const QString& name) const
{
    return layoutdatei::lesen(m_c->LayoutFileName(), name).has_value();
}
int Layouts::Count() const { return namen().size(); }
QStringList Layouts::namen() const { return layoutdatei::namen(m_c->LayoutFileName()); }
bool Layouts::Add(const QString& name)
{
    return layoutdatei::schreiben(m_c->LayoutFileName(), name.isEmpty() ? m_c->LayoutName() : name,
                                  m_c->layoutSchreiben());
}
bool Layouts::Remove(const QString& name) { return layoutdatei::entfernen(m_c->LayoutFileName(), name); }

} // namespace ui
