#pragma once
// The file a save dialog names for the program to write: the previews' "Speichern" and "Speichern
// unter" (a PDF file) and the print engine's export (a file of the export's format). A name typed
// without an extension gets the file's own, or the preview's "Einlesen" (PDF files only) and the
// programs that open an export by its extension would never find the file; and the question
// whether to replace a file is asked about the name written, not the name typed.
#include <QString>

class QWidget;

namespace ui {

// The file chosen in a save dialog (`titel`, starting at `vorschlag`, a folder or a file, showing
// `filter`), with "." + `endung` where its name has no extension; empty when the user cancelled or
// keeps the file already under that name.
QString speicherzielWaehlen(QWidget* eltern, const QString& titel, const QString& vorschlag, const QString& filter, const QString& endung);

// `gewaehlt`, a save dialog's answer, with "." + `endung` where its name has no extension. A dialog
// of the desktop's own may hand the name back as typed, without having asked whether to replace
// a file under the name with the extension: that is asked here (`titel` the question's); empty
// when the user keeps the file.
QString speicherziel(const QString& gewaehlt, const QString& endung, const QString& titel);

// `ziel`, the name the program writes in place of `gewaehlt`, a save dialog's answer: where it is
// another name, a file already under it is replaced only when the user says so; empty when not.
QString ersetzenErlaubt(const QString& gewaehlt, const QString& ziel, const QString& titel);

// The previews' copy of their pages, a PDF file: a name without an extension gets ".pdf".
QString vorschauZielWaehlen(QWidget* eltern);
QString vorschauZiel(const QString& gewaehlt);

} // namespace ui
