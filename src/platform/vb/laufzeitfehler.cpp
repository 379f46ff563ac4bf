/*
 * Builds the runtime's errors from a number and throws them. When no text is given, the
 * constructor takes it from fehlertext, which has a general text for unlisted numbers.
 */
#include "platform/vb/laufzeitfehler.h"

namespace vb {

Laufzeitfehler::Laufzeitfehler(int nummer_, const QString& text_)
    : NummerFehler(nummer_, text_.isEmpty() ? fehlertext(nummer_) : text_)
{
    // Kept in a member because what() returns a pointer into it, valid only while the error object
    // lives.
    m_what = QStringLiteral("Laufzeitfehler %1: %2").arg(nummer).arg(beschreibung).toStdString();
}

const char* Laufzeitfehler::what() const noexcept
{
    return m_what.c_str();
}

QString fehlertext(int nummer)
{
    switch (nummer) {
    case 5: return QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument");
    case 6: return QStringLiteral("Überlauf");
    case 11: return QStringLiteral("Division durch Null");
    case 13: return QStringLiteral("Typen unverträglich");
    case 14: return QStringLiteral("Nicht genügend Zeichenfolgenspeicher");
    case 94: return QStringLiteral("Unzulässige Verwendung von Null");
    default: return QStringLiteral("Anwendungs- oder objektdefinierter Fehler");
    }
}

void fehlerAusloesen(int nummer)
{
    throw Laufzeitfehler(nummer);
}

}  // namespace vb
