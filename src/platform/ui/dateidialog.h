#pragma once
// Every file dialog of the program. A dialog of the desktop, and Qt's own with its usual icons,
// reads the first bytes of each file in the folder it shows to tell its kind, and closes it again:
// the database engine's log and its index beside a client file among them, whose close drops the
// engine's locks on them (platform/datei/gehalten.h), so that another workstation ending its work
// takes this one's readers for gone. These are Qt's own dialog, telling a file's kind and icon by
// its name alone.
#include <QString>
#include <memory>

class QFileDialog;
class QModelIndex;
class QWidget;

namespace ui {

// A dialog with the caption `titel`, showing `filter` (as QFileDialog's), in the folder `ordner`,
// or with the file `ordner` chosen in its folder; without one, in the folder of the last dialog.
// The caller sets its mode and shows it.
std::unique_ptr<QFileDialog> dateidialog(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter = QString());

// A file that exists, chosen to be opened; empty when the user cancelled.
QString dateiWaehlen(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter);

// A folder; empty when the user cancelled.
QString ordnerWaehlen(QWidget* eltern, const QString& titel, const QString& ordner);

// A file's size as the program writes it: whole kilobytes, rounded up ("1.218 KB").
QString dateigroesse(qint64 bytes);

// What such a dialog's list shows in the cell `i` of its model: sizes and dates as the program
// writes them (Qt's model writes them in the system's language), the rest as the model has it.
QString dateiangabe(const QModelIndex& i);

} // namespace ui
