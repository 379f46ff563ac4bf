/*
 * Settles the name a save dialog's answer is written under. speicherzielWaehlen() hands the answer
 * to speicherziel(), which adds a missing extension and leaves the question about an existing file
 * to ersetzenErlaubt(). An empty name, from cancelling or declining, means that nothing is to be
 * written.
 */
#include "platform/ui/speicherziel.h"

#include "platform/meldung/meldung.h"
#include "platform/ui/dateidialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

namespace {
const QString kVorschauTitel = QStringLiteral("Vorschau speichern");
}

QString ersetzenErlaubt(const QString& gewaehlt, const QString& ziel, const QString& titel)
{
    // An unchanged name is the dialog's own matter; only a different one that exists brings the
    // question.
    if (ziel.isEmpty() || ziel == gewaehlt || !QFileInfo(ziel).exists()) return ziel;
    if (MsgBox(QStringLiteral("Die Datei %1 ist bereits vorhanden.\r\rSoll sie ersetzt werden?").arg(QDir::toNativeSeparators(ziel)),
               vbYesNo | vbQuestion, titel) != vbYes)
        return QString();
    return ziel;
}

QString speicherziel(const QString& gewaehlt, const QString& endung, const QString& titel)
{
    // The file dialog's own rule: a name without a point has no extension.
    if (gewaehlt.isEmpty() || QFileInfo(gewaehlt).fileName().contains(u'.')) return gewaehlt;
    // With "pdf", "Liste" becomes "Liste.pdf", while "Liste.2" has a point and is kept.
    return ersetzenErlaubt(gewaehlt, gewaehlt + u'.' + endung, titel);
}

QString speicherzielWaehlen(QWidget* eltern, const QString& titel, const QString& vorschlag, const QString& filter, const QString& endung)
{
    const auto dlg = dateidialog(eltern, titel, vorschlag, filter);
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    dlg->setFileMode(QFileDialog::AnyFile);
    // The dialog adds it before it asks whether to replace a file of that name.
    dlg->setDefaultSuffix(endung);
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return QString();
    // Where the dialog has added the suffix itself, the name has a point and comes back as it is,
    // without a second question.
    return speicherziel(dlg->selectedFiles().constFirst(), endung, titel);
}

QString vorschauZielWaehlen(QWidget* eltern)
{
    return speicherzielWaehlen(eltern, kVorschauTitel, QString(), QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("pdf"));
}

QString vorschauZiel(const QString& gewaehlt) { return speicherziel(gewaehlt, QStringLiteral("pdf"), kVorschauTitel); }

} // namespace ui
