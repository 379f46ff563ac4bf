#pragma once
// Shared inside the library only.
namespace vx3dlbl {

// About requests in progress, library-wide: while above 0 a control shows the about box itself
// instead of through a further temporary control.
int& aboutAnfragen();

struct AboutAnfrage {
    AboutAnfrage() { ++aboutAnfragen(); }
    ~AboutAnfrage() { --aboutAnfragen(); }
    AboutAnfrage(const AboutAnfrage&) = delete;
    AboutAnfrage& operator=(const AboutAnfrage&) = delete;
};

} // namespace vx3dlbl
