#pragma once
// The one base of the errors that carry the old system's number: engine errors (db::Fehler) and
// runtime errors (vb::Laufzeitfehler). Catch it where either may come and only number and text
// matter; catch the derived type where the kind decides what happens.

#include <QString>

#include <exception>
#include <string>
#include <utility>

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

// The system's convention "continue after a failing step": runs one step; an engine or runtime
// error raised in it ends that step only, and the caller goes on with the next. A fault of any
// other kind is not passed over. True when the step ran through.
template <class Schritt>
bool weiterBeiFehler(Schritt&& schritt)
{
    try {
        std::forward<Schritt>(schritt)();
        return true;
    } catch (const NummerFehler&) {
        return false;
    }
}

// The same for a step whose error the caller looks at afterwards: `fehlerfall` gets it.
template <class Schritt, class Fehlerfall>
bool weiterBeiFehler(Schritt&& schritt, Fehlerfall&& fehlerfall)
{
    try {
        std::forward<Schritt>(schritt)();
        return true;
    } catch (const NummerFehler& f) {
        std::forward<Fehlerfall>(fehlerfall)(f);
        return false;
    }
}

}  // namespace vb
