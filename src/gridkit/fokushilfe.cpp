#include "gridkit/fokushilfe.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include "platform/ui/fokusband.h"

namespace {

// The control a focused widget belongs to: the edit inside a number, date or selection input, or
// the part a control hands its focus to, is that control.
const QWidget* hilfeSteuerelement(const QWidget* w, const QWidget* Form)
{
    for (const QWidget* p = w->parentWidget(); p && p != Form; w = p, p = p->parentWidget())
        if (p->focusProxy() != w && !qobject_cast<const QAbstractSpinBox*>(p) && !qobject_cast<const QComboBox*>(p)) break;
    return w;
}

} // namespace

void FokusHilfeEinrichten(QWidget* Form, std::function<QString(const QWidget* Control)> feste)
{
    if (!Form) return;
    ui::FokusTexteAnmelden(Form, [Form, feste = std::move(feste)](const QWidget* jetzt) {
        const QWidget* c = hilfeSteuerelement(jetzt, Form);
        QString text = feste ? feste(c) : QString();
        return text.isEmpty() ? c->toolTip() : text;
    });
}
