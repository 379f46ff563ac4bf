// The windows the main window's menus and toolbars open on the sample client, and those opened
// from them, each with the way to open it. The window sweep and the input sweep both walk this
// one list, so what one looks at the other types into.
#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "support/testfolder.h"
#include "platform/meldung/meldung.h"

class QAction;
class QMdiSubWindow;
class QWidget;
namespace hauptfenster {
class MDIForm1;
}

namespace fensterliste {

struct Fenster {
    // As the sweep lists it: the tool, or "Window.Tool" for a window opened from another.
    QString name;
    // The main window's tool that opens the window, or the window it is opened from.
    QString menue;
    // The tool of that window that opens this one; empty when the menu opens it itself.
    QString werkzeug;
    // How it is reached from that window when a tool's trigger is not enough (a row chosen first,
    // a double click); left empty, the tool werkzeug is triggered.
    std::function<void(QWidget* eltern)> weg;
};

// Every window in the order the sweep opens them; tools the program does not offer at present are
// left out.
std::vector<Fenster> alle();

// The way to a dialog of the building window's flat page: the first flat whose tenant has meters
// chosen, then the button knopf clicked.
std::function<void(QWidget* haus)> aufWohnung(const char* knopf);

// Class and caption of a dialog, as the sweep lists it.
QString dialogName(QWidget* m);

struct Geoeffnet {
    QPointer<QMdiSubWindow> fenster;   // a work window that stays open
    QString dialog;                    // class and caption of a dialog that was shown
    bool keinMenueeintrag = false;
};

// Opens e. A work window is handed back open; a dialog runs its own loop, so imDialog is called
// with it while it is shown, and it is closed by Esc afterwards, as the user would.
Geoeffnet oeffnen(hauptfenster::MDIForm1& f, const Fenster& e, const std::function<void(QWidget*)>& imDialog);

// The main window shown and active at the size the sweeps look at (or the one given); false when
// it never became active.
bool hauptfensterZeigen(hauptfenster::MDIForm1& f, QSize groesse = QSize(1024, 819));

// The menu entry of a tool: the action the main window's toolbar control made for it.
QAction* menueeintrag(hauptfenster::MDIForm1& f, const QString& tool);

// The script's answers, and the status texts on to the main window's band as the program has them.
class StatusImBand : public ui::Responder {
public:
    explicit StatusImBand(ui::ScriptedResponder& skript) : m_skript(skript) {}
    int message(const ui::Meldung& m) override { return m_skript.message(m); }
    std::optional<QString> input(const QString& prompt, const QString& titel, const QString& vorgabe, int hoechstens) override
    {
        return m_skript.input(prompt, titel, vorgabe, hoechstens);
    }
    void status(const QString& text) override
    {
        m_skript.status(text);
        ui::statusWeitergeben(text);
    }
    void hourglass(bool an) override { m_skript.hourglass(an); }

private:
    ui::ScriptedResponder& m_skript;
};

// The sample client opened in the program's environment, as the program has it after start-up.
class Beispielmandant : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program started again on the same folder after it was ended: the client file opened
    // anew, as the start-up opens it.
    void wiederStarten();

    TestFolder ordner;
    ui::ScriptedScope antworten;
};

} // namespace fensterliste
