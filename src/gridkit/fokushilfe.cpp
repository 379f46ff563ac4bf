#include "gridkit/fokushilfe.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include "platform/meldung/meldung.h"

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
    QObject::connect(qApp, &QApplication::focusChanged, Form, [Form, feste = std::move(feste)](QWidget*, QWidget* jetzt) {
        // A calendar or list that drops down is a window of its own: the input keeps its help.
        if (!jetzt || (jetzt != Form && !Form->isAncestorOf(jetzt))) return;
        const QWidget* c = hilfeSteuerelement(jetzt, Form);
        QString text = feste ? feste(c) : QString();
        if (text.isEmpty()) text = c->toolTip();
        ui::StatusText(text);
    });
}
