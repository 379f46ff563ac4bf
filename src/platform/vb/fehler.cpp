/*
 * Puts an error's number and description into text, for what() and for messages.
 */
#include "platform/vb/fehler.h"

namespace vb {

const char* NummerFehler::what() const noexcept
{
    // Built on the first call and kept in the object, so the returned pointer stays valid while
    // the error lives.
    if (m_what.empty()) m_what = QString::number(nummer).toStdString() + ": " + beschreibung.toStdString();
    return m_what.c_str();
}

QString fehlerZeilen(int nummer, const QString& beschreibung)
{
    return QStringLiteral("Nr: ") + QString::number(nummer) + QStringLiteral("\rBeschreibung: ") + beschreibung;
}

}  // namespace vb
