// Every Qt Gui header includes this one first. Logic libraries and their tests find this copy
// ahead of Qt's, so a GUI header there stops the build.
#error "A Qt Gui header in a logic library: move the window code to the subsystem's window/ folder."
