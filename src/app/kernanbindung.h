#pragma once
// Ties the application core to the main window: the main window's view of the program state,
// the core's procedures as its services, the status band of the active client, and the
// window the start routine shows.

#include "core/start.h"

#include <memory>

namespace hauptfenster {
class MDIForm1;
class about;
}

// Fills the main window's environment with the core's state and procedures.
void kernAnbinden();

// The start routine's view of the main window: splash, main window, caption.
class Startfenster : public StartFenster {
public:
    Startfenster();
    ~Startfenster() override;
    void splashZeigen() override;
    void splashSchliessen() override;
    void hauptfensterZeigen(const FensterStatus& status) override;
    void setTitel(const QString& titel) override;
    void updatePruefen() override;

    hauptfenster::MDIForm1* hauptfenster() const { return m_haupt.get(); }

private:
    std::unique_ptr<hauptfenster::about> m_splash;
    std::unique_ptr<hauptfenster::MDIForm1> m_haupt;
};
