#pragma once
// Qt's own print dialog, as the previews open it to print what they show: what it offers, answered
// with "Drucken" where no printer is there to print to (the test machine) and no file is offered,
// else cancelled, so that no test prints anywhere.
#include "support/modalfenster.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStringList>
#include <QTest>

namespace qtdruck {

struct Angebot {
    bool gezeigt = false;
    QStringList drucker;     // the entries of its printer list
    bool dateiname = true;   // its field for a file name is shown
    // A file among the entries ("In PDF-Datei drucken").
    bool datei() const { return dateiname || !drucker.filter(QStringLiteral("PDF")).isEmpty(); }
};

// Call before the click that opens the dialog.
inline void beantworten(Angebot& a)
{
    imFenster<QPrintDialog>([&a](QPrintDialog* dlg) {
        a.gezeigt = true;
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            dlg->grab().save(fotos + QStringLiteral("/Druckdialog.png"));
        if (auto* liste = dlg->findChild<QComboBox*>(QStringLiteral("printers")))
            for (int i = 0; i < liste->count(); ++i) a.drucker << liste->itemText(i);
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
        a.dateiname = name && name->isVisible();
        const bool drucken = QPrinterInfo::availablePrinters().isEmpty() && !a.datei();
        auto* knoepfe = dlg->findChild<QDialogButtonBox*>();
        QAbstractButton* knopf = knoepfe ? knoepfe->button(drucken ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel) : nullptr;
        if (knopf) QTest::mouseClick(knopf, Qt::LeftButton);
        else dlg->reject();
    });
}

} // namespace qtdruck
