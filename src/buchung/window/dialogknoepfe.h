#pragma once
// The OK and Abbruch buttons of the booking dialogs, at the right of their row.
#include <QHBoxLayout>
#include <QPushButton>

namespace buchung {

// knopf[1] "OK", knopf[0] "Abbruch"; neither takes Return for itself.
inline QHBoxLayout* okAbbruchZeile(QWidget* dialog, QPushButton* (&knopf)[2])
{
    auto* zeile = new QHBoxLayout;
    zeile->addStretch();
    knopf[1] = new QPushButton(QStringLiteral("OK"), dialog);
    knopf[0] = new QPushButton(QStringLiteral("Abbruch"), dialog);
    for (int i : {1, 0}) {
        knopf[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        knopf[i]->setAutoDefault(false);
        zeile->addWidget(knopf[i]);
    }
    return zeile;
}

} // namespace buchung
