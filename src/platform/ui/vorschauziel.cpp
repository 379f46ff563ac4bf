/*
 * Asks for a save path and returns it with ".pdf" added where the name has no dot, or an empty
 * string when the user leaves the dialog or declines to replace a file.
 */
#include "platform/ui/vorschauziel.h"

#include "platform/meldung/meldung.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

QString vorschauZiel(const QString& gewaehlt)
{
    // Looks at the last part of the path alone, so a dot in a folder's name does not count as an
    // extension.
    if (gewaehlt.isEmpty() || QFileInfo(gewaehlt).fileName().contains(u'.')) return gewaehlt;
    const QString ziel = gewaehlt + QStringLiteral(".pdf");
    // Reached only when the suffix was added here; a name that came with one is not asked about
    // again.
    if (QFileInfo(ziel).exists() &&
        MsgBox(QStringLiteral("Die Datei %1 ist bereits vorhanden.\r\rSoll sie ersetzt werden?").arg(QDir::toNativeSeparators(ziel)),
               vbYesNo | vbQuestion, QStringLiteral("Vorschau speichern")) != vbYes)
        return QString();
    return ziel;
}

QString vorschauZielWaehlen(QWidget* eltern)
{
    QFileDialog dlg(eltern, QStringLiteral("Vorschau speichern"), QString(), QStringLiteral("PDF-Dateien (*.pdf)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The dialog adds it before it asks whether to replace a file of that name.
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return vorschauZiel(dlg.selectedFiles().constFirst());
}

} // namespace ui
