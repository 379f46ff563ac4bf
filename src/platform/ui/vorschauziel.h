#pragma once
// The file the previews' "Speichern" and "Speichern unter" put their pages in, chosen in the file
// dialog. The pages are a PDF file, and "Einlesen" lists PDF files only: a name typed without an
// extension gets ".pdf", or the preview would never find its own file again. Both previews, the
// grid's table print and the report's, choose through here.
#include <QString>

class QWidget;

namespace ui {

// The name chosen in the dialog, with ".pdf" where the name has no extension; empty when the user
// cancelled.
QString vorschauZielWaehlen(QWidget* eltern);

// `gewaehlt`, the dialog's answer, with ".pdf" where its name has no extension. A dialog of the
// desktop's own may hand the name back as typed, without having asked whether to replace a file
// under the name with ".pdf": that is asked here; empty when the user keeps the file.
QString vorschauZiel(const QString& gewaehlt);

} // namespace ui
