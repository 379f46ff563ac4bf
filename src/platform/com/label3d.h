#pragma once
// The program's side of the 3D label: created by class id, reached through its properties by
// name. Where the component cannot be created a plain label stands in, so a window keeps working.
#include <QString>
#include <QVariantMap>

class QWidget;

namespace com {

inline constexpr const char* Vx3dLabelKlasse = "{886939C0-7807-101C-BB03-00AA00575482}";
// The application object's property under which the labels find the program's format service.
inline constexpr const char* FormatdienstName = "Formatdienst";

// A 3D label with the given properties set by name. When the class cannot be created, a plain
// label with the same "Caption" property is returned and `fehler` gets the reason. Installs the
// program's format service (the runtime's Format) for the labels' "FormatString" on first use.
QWidget* labelErzeugen(QWidget* parent, const QVariantMap& eigenschaften, QString* fehler = nullptr);

} // namespace com
