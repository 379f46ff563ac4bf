#pragma once
// The start routine: one running copy, folders, options, the main window, the command line and
// the chain that opens a client.

#include <QString>
#include <optional>

// Geometry of the main window from section "FensterStatus" (twips).
struct FensterStatus {
    QString state;   // "2" maximised, "0" the values below, else the design geometry
    std::optional<int> top, left, height, width;
};

// What the start routine needs of the main window; the program supplies it (src/app), tests a
// fake. Every member has a harmless default.
class StartFenster {
public:
    virtual ~StartFenster() = default;
    virtual void splashZeigen() {}
    virtual void splashSchliessen() {}
    // Loads and shows the main window with its stored geometry.
    virtual void hauptfensterZeigen(const FensterStatus& status) { (void)status; }
    virtual void setTitel(const QString& titel) { (void)titel; }
    // The automatic update check, when it is due.
    virtual void updatePruefen() {}
};

// Runs the start-up. `programmOrdner` is the folder of the executable, `kommandozeile` the text
// after the program name. Returns false when the program must end (second copy, no client).
bool Main(StartFenster& fenster, const QString& programmOrdner, const QString& kommandozeile);

// The switches of the command line: "NR:" number, "NOMULTI", "NOSATZSPERRE".
struct Kommandozeile {
    std::optional<int> nummer;
    bool nomulti = false;
    bool nosatzsperre = false;
};
Kommandozeile KommandozeileLesen(const QString& text);

// The fixed installation folder that is probed when the graphics are missing.
QString Installationsordner();
// Lets go of the single-instance lock (tests that start twice in one process).
void einzelInstanzFreigeben();
