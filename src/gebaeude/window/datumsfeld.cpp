#include "gebaeude/window/datumsfeld.h"

#include "core/window/eingabefelder.h"
#include "platform/ui/eingaben.h"

#include <cmath>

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

void kalenderBemessen(ui::TDBDate* feld, const QFont& schrift)
{
    ui::TDBCalendar* kalender = feld->Kalender();
    kalender->resize(int(std::lround(feld->width() * 1.8)), feld->height() * 6);
    QFont f = kalender->font();
    f.setFamily(schrift.family());
    if (schrift.pointSizeF() > 0) f.setPointSizeF(schrift.pointSizeF());
    else if (schrift.pixelSize() > 0) f.setPixelSize(schrift.pixelSize());
    kalender->setFont(f);
}

} // namespace gebaeude
