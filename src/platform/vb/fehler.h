#pragma once
// The one base of the errors that carry the old system's number: engine errors (db::Fehler) and
// runtime errors (vb::Laufzeitfehler). Catch it where either may come and only number and text
// matter; catch the derived type where the kind decides what happens.

#include <QString>

#include <exception>
#include <string>

namespace vb {

struct NummerFehler : std::exception {
    int nummer = 0;
    QString beschreibung;

    NummerFehler() = default;
    NummerFehler(int nummer, const QString& beschreibung) : nummer(nummer), beschreibung(beschreibung) {}
    // "<number>: <description>"
    const char* what() const noexcept override;

protected:
    mutable std::string m_what;
};

// How the system's messages show a failure: "Nr: 3022\rBeschreibung: …".
QString fehlerZeilen(int nummer, const QString& beschreibung);
inline QString fehlerZeilen(const NummerFehler& f) { return fehlerZeilen(f.nummer, f.beschreibung); }

}  // namespace vb
