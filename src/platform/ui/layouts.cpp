#include "platform/ui/layouts.h"

#include "platform/datei/arbeitsordner.h"

#include <QJsonDocument>

#include <cerrno>

namespace ui {

namespace layoutdatei {
namespace {
// The layouts as the file holds them. The file lies in the program folder, which the office may
// share, and whoever saved a layout last wrote it: any colleague's regular file is read, also
// through a link (reading writes nothing), but never a pipe waited on, a device read without end
// or a file beyond the bound of the program's own text files. What cannot be read holds no layout.
QJsonObject alle(const QString& datei)
{
    if (datei.isEmpty()) return {};
    const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(datei, datei::kTextdateiGrenze);
    return inhalt ? QJsonDocument::fromJson(*inhalt).object() : QJsonObject();
}
// The layouts as the file holds them for a change of one of them: what a link under its name
// points at is not read (it would land in the new file), and a file that is there but cannot be
// read is not replaced by one holding the changed layout alone; the change is refused.
std::optional<QJsonObject> alleZumAendern(const QString& datei)
{
    if (datei.isEmpty()) return std::nullopt;
    const std::optional<QByteArray> inhalt = datei::eigeneLesen(datei, nullptr, datei::kTextdateiGrenze);
    // Only nothing under the name, not even a link, starts a new file.
    if (!inhalt) return errno == ENOENT ? std::optional<QJsonObject>(QJsonObject()) : std::nullopt;
    return QJsonDocument::fromJson(*inhalt).object();
}
bool speichern(const QString& datei, const QJsonObject& inhalt)
{
    // Written anew and put in place in one step; a link laid under the name meanwhile is
    // replaced, not followed.
    return !datei.isEmpty() && datei::ganzErsetzen(datei, QJsonDocument(inhalt).toJson(QJsonDocument::Indented));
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
    std::optional<QJsonObject> o = alleZumAendern(datei);
    if (!o) return false;
    const QString k = schluessel(*o, name);
    if (!k.isEmpty()) o->remove(k);
    o->insert(name, layout);
    return speichern(datei, *o);
}

bool entfernen(const QString& datei, const QString& name)
{
    std::optional<QJsonObject> o = alleZumAendern(datei);
    if (!o) return false;
    const QString k = schluessel(*o, name);
    if (k.isEmpty()) return false;
    o->remove(k);
    return speichern(datei, *o);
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
