#pragma once

#include "platform/vb/fehler.h"

namespace vb {

// An error of the old runtime, carrying its number (5, 6, 13, 94 …) and text.
struct Laufzeitfehler : NummerFehler {
    // An empty text takes the runtime's own text for the number.
    explicit Laufzeitfehler(int nummer, const QString& text = QString());
    const char* what() const noexcept override;
};

enum Fehlernummer : int {
    UngueltigerProzeduraufruf = 5,
    Ueberlauf = 6,
    TypenUnvertraeglich = 13,
    ZeichenfolgenspeicherVoll = 14,
    DivisionDurchNull = 11,
    UnzulaessigeVerwendungVonNull = 94,
};

// The runtime's own text for a number ("Überlauf" for 6).
QString fehlertext(int nummer);

[[noreturn]] void fehlerAusloesen(int nummer);

}  // namespace vb
