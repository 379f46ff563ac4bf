#include "platform/ui/druckerwahl.h"

#include "platform/meldung/meldung.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace ui {

bool druckerWaehlen(QPrinter& drucker, QWidget* eltern)
{
    QPrintDialog dlg(&drucker, eltern);
    // Set before the dialog is first shown: it then never lists its file entry.
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Without a printer to choose, Qt turns the printer into a PDF writer; it gets no file here.
    if (drucker.outputFormat() != QPrinter::NativeFormat || !drucker.outputFileName().isEmpty()) {
        MsgBox(QStringLiteral("Der Drucker konnte nicht angesprochen werden.\rSie sollten die Druckersteuerung überprüfen."),
               vbExclamation);
        return false;
    }
    return true;
}

void vorschauDruckenUeberDrucker(QPrintPreviewDialog& vorschau, QPrinter& drucker)
{
    auto* seiten = vorschau.findChild<QPrintPreviewWidget*>();
    for (QAction* a : vorschau.findChildren<QAction*>()) {
        // The preview's own print action, which would open Qt's dialog with its print to a file.
        if (!QObject::disconnect(a, SIGNAL(triggered(bool)), &vorschau, SLOT(_q_print()))) continue;
        QObject::connect(a, &QAction::triggered, &vorschau, [&vorschau, &drucker, seiten] {
            if (!druckerWaehlen(drucker, &vorschau)) return;
            if (seiten) seiten->print();
            vorschau.accept();
        });
    }
}

} // namespace ui
