#include "platform/ui/dialogantwort.h"

#include "platform/ui/tabstopptext.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

QWidget* hauptfenster()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

// The window a box belongs to: the modal window in front, else the active window (the main window
// where the box asks for it), else the main window. During start-up nothing may be active yet, or
// only the splash, which goes away; a box without a window of its own is kept in front, so that it
// never waits unseen behind the main window.
QWidget* elternfenster(bool amHauptfenster = false)
{
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* h = amHauptfenster ? hauptfenster() : nullptr) return h;
    if (QWidget* w = QApplication::activeWindow(); w && w->windowType() != Qt::SplashScreen) return w;
    return hauptfenster();
}

void vorne(QWidget& box, const QWidget* eltern)
{
    if (!eltern) box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

int DialogResponder::message(const Meldung& m)
{
    QWidget* eltern = elternfenster(m.amHauptfenster);
    QMessageBox box(eltern);
    vorne(box, eltern);
    box.setWindowTitle(m.titel);
    const QString text = QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A message names files, accounts and addresses others typed: a tag among them is text, never
    // markup that would have Qt load a picture by its path.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (m.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Knopf { QString text; int antwort; };
    std::vector<Knopf> knoepfe;
    switch (m.buttonSet()) {
    case vbOKCancel: knoepfe = {{"OK", vbOK}, {"Abbrechen", vbCancel}}; break;
    case vbAbortRetryIgnore: knoepfe = {{"Abbrechen", vbAbort}, {"Wiederholen", vbRetry}, {"Ignorieren", vbIgnore}}; break;
    case vbYesNoCancel: knoepfe = {{"Ja", vbYes}, {"Nein", vbNo}, {"Abbrechen", vbCancel}}; break;
    case vbYesNo: knoepfe = {{"Ja", vbYes}, {"Nein", vbNo}}; break;
    case vbRetryCancel: knoepfe = {{"Wiederholen", vbRetry}, {"Abbrechen", vbCancel}}; break;
    default: knoepfe = {{"OK", vbOK}}; break;
    }
    const size_t vorgabe = std::min<size_t>(m.defaultButton() / 256, knoepfe.size() - 1);
    std::vector<QPushButton*> buttons;
    for (const auto& k : knoepfe) {
        const bool abbruch = k.antwort == vbCancel || (k.antwort == vbNo && m.buttonSet() == vbYesNo);
        buttons.push_back(box.addButton(k.text, abbruch ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    box.setDefaultButton(buttons[vorgabe]);
    // After icon and buttons: each of them lays the box out anew.
    tabstoppsEinrichten(box, text);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return knoepfe[i].antwort;
    // Escape: Cancel or No where offered, else OK
    for (const auto& k : knoepfe)
        if (k.antwort == vbCancel) return vbCancel;
    for (const auto& k : knoepfe)
        if (k.antwort == vbNo) return vbNo;
    return knoepfe.front().antwort;
}

std::optional<QString> DialogResponder::input(const QString& prompt, const QString& titel, const QString& vorgabe, int hoechstens)
{
    QWidget* eltern = elternfenster();
    QInputDialog dialog(eltern);
    vorne(dialog, eltern);
    dialog.setWindowTitle(titel);
    dialog.setLabelText(QString(prompt).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextEchoMode(QLineEdit::Normal);
    // The limit first, so that the default too is held to it.
    if (QLineEdit* feld = dialog.findChild<QLineEdit*>(); feld && hoechstens > 0) feld->setMaxLength(hoechstens);
    dialog.setTextValue(vorgabe);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void DialogResponder::status(const QString& text) { statusWeitergeben(text); }

void DialogResponder::hourglass(bool an)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (an) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void dialogeVerwenden() { setResponder(std::make_unique<DialogResponder>()); }

} // namespace ui
