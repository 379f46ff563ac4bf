#include "gebaeude/window/datumsfeld.h"

#include "core/window/eingabefelder.h"
#include "platform/ui/eingaben.h"

namespace gebaeude {

ui::TDBDate* datumsfeldAnlegen(QWidget* eltern, const QString& name, const QString& tipp)
{
    auto* feld = new ui::TDBDate(eltern);
    feld->setObjectName(name);
    feld->setToolTip(tipp);
    feld->Spin().SpinButton = 0;
    DatumsfeldEinrichten(feld, false, false);
    return feld;
}

QDate datumImFeld(const ui::TDBDate* feld)
{
    const auto d = ui::datumLesen(feld->Text());
    return d ? *d : QDate();
}

void kalenderBemessen(ui::TDBDate* feld, const QFont& schrift) { feld->kalenderBemessen(1.8, 6, schrift); }

} // namespace gebaeude
