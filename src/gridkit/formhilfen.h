#pragma once
// Form helpers every window calls: program font, locking of bound inputs, field help in the
// status band, window placement in TORVALA.INI and Enter as Tab.

#include <QString>
#include <functional>

class QWidget;

// Every control of the window gets the name and size of the program font.
void SchriftAnwenden(QWidget* Form);
// The fonts of a work window as it loads: with "VariableFontGröße" they start in the program font
// and follow the window's size (`Danach` runs after each change), else SchriftAnwenden.
void SchriftEinrichten(QWidget* Form, std::function<void()> Danach = {});
// Every control bound to a data field is enabled exactly when `Gesperrt` is false.
void EingabefelderSperren(QWidget* Form, bool Gesperrt);
// "Eingabefeld " + the control's label (its Tag, else its DataField, else `Text`) in the status
// band; a one-line text box gets its whole text selected.
void FeldHilfeAnzeigen(QWidget* Control, const QString& Text = QString());
// Saves (Speichern) or restores the window's placement under its name or caption; a restore with
// Prozent > 0 and no stored placement that counts sizes it to that share of the main window.
void FensterPosition(QWidget* Form, bool Speichern, bool NachCaption, int Prozent);
// A modal window placed by FensterPosition when it is first shown (Prozent of the main window,
// centred on it, unless "ModaleFensterPositionen" brings back its stored place) and whose place is
// saved when it is hidden or closed.
void DialogPlatzieren(QWidget* Dialog, bool NachCaption, int Prozent);
// One Tab key stroke to the focused control; returns 0 (for the swallowed key code).
int TabulatorSenden();

// The label of a control's Tag: a leading layout code "\n" and every "&" removed.
QString feldBezeichnung(const QString& tag);
// The Tag and the DataField of a control ("" when it has none).
QString tagVon(const QWidget* control);
QString datenfeldVon(const QWidget* control);
