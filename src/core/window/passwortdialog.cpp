#include "core/window/passwortdialog.h"

#include "core/passwort.h"

#include "platform/meldung/meldung.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

passwort::passwort(QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(ui::kStandardTitel + QStringLiteral(" - Passwort-Eingabe"));
    setModal(true);
    QFont f(QStringLiteral("MS Sans Serif"), 8);
    f.setBold(true);
    setFont(f);
    setFixedSize(417, 114);

    Label1 = new QLabel(QStringLiteral("Bitte geben Sie das Passwort ein, um die gewünschte Aktion(en) durchführen zu können"), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setFont(QFont(QStringLiteral("Tahoma"), 10));
    Label1->setGeometry(72, 7, 281, 59);

    Text1 = new QLineEdit(this);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaxLength(5);
    Text1->setFont(QFont(QStringLiteral("Tahoma"), 10));
    Text1->setGeometry(164, 73, 93, 26);
    Text1->installEventFilter(this);
    Text1->clear();
}

QString passwort::eingabe() const
{
    return Text1->text();
}

bool passwort::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == Text1 && ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        const bool enter = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
        // Shift, Ctrl, Caps Lock or an arrow type nothing: they must not end the entry, or a
        // fifth character that needs Shift could never be typed.
        const QString text = taste->text();
        const bool tipptZeichen = !text.isEmpty() && text.at(0).isPrint();
        const bool zaehlt = enter || tipptZeichen || taste->key() == Qt::Key_Backspace;
        if (zaehlt && (enter || Text1->text().size() >= 4)) {
            // The key still reaches the field, so the fifth character belongs to the entry.
            if (!enter) static_cast<QObject*>(Text1)->event(ereignis);
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void PasswortDialogVerwenden()
{
    setPasswortAbfrage([] {
        // The normal pointer while the user types, whatever hourglass the caller shows.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        passwort dialog;
        dialog.exec();
        QApplication::restoreOverrideCursor();
        return dialog.eingabe();
    });
}
