#pragma once
// Creates objects by class id from the libraries listed in the program folder's registry file
// (KOMPONENTEN.REG: one line per class, "class id<TAB>program id<TAB>library file"). The program
// names no library: a library enters the file by registering itself.
#include <QString>

class QWidget;

namespace com {

inline constexpr const char* RegistrierDateiName = "KOMPONENTEN.REG";

// The registry file of the running program's folder, unless another one was set.
QString registrierDatei();
void setRegistrierDatei(const QString& datei);

struct Erzeugt {
    QWidget* objekt = nullptr;
    QString fehler; // the reason when objekt is null
};

// Creates the object of a class id as a child of parent. A class id that is not registered, a
// library that cannot be loaded or that does not serve the class give a null object and a reason.
Erzeugt erzeugeObjekt(const QString& klassenId, QWidget* parent, const QString& registry = registrierDatei());

// Lets a library register itself: loads it and calls its registration entry. Empty on success,
// else the reason.
QString registriereBibliothek(const QString& bibliothek, const QString& registry, const QString& eintrag);
// Lets a library remove its classes from the registry file. Empty on success, else the reason.
QString deregistriereBibliothek(const QString& bibliothek, const QString& registry);

} // namespace com
