#include "platform/ui/dialogantwort.h"

#include "platform/ui/tabstopptext.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

int DialogResponder::message(const Meldung& m)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(m.titel);
    const QString text = QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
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

std::optional<QString> DialogResponder::input(const QString& prompt, const QString& titel, const QString& vorgabe)
{
    bool ok = false;
    const QString s = QInputDialog::getText(QApplication::activeWindow(), titel,
                                            QString(prompt).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                                            QLineEdit::Normal, vorgabe, &ok);
    if (!ok) return std::nullopt;
    return s;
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
