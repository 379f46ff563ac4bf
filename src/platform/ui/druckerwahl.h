#pragma once
// The printer chosen in Qt's own print dialog, for the previews that print what they show. Qt's
// dialog would also print into a PDF file of any name, opened by its path: a link a colleague laid
// under that name in a shared folder would be written through. The program's way to a file is its
// print dialog's "Datei" and the previews' save, which write by the shared-folder rule
// (datei::Ausgabedatei); these dialogs offer printers only.
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace ui {

// Shows the print dialog for `drucker` without its print to a file. True once a printer was
// chosen; false when the user cancelled or no printer is there to print to, which the user is told.
bool druckerWaehlen(QPrinter& drucker, QWidget* eltern);

// The preview's "Print" goes through druckerWaehlen, then prints the preview's pages and closes it.
void vorschauDruckenUeberDrucker(QPrintPreviewDialog& vorschau, QPrinter& drucker);

} // namespace ui
