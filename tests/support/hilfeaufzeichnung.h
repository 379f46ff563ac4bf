// A recording stand-in for the program's help: the contexts F1 asked for, in their order, while
// the recorder lives; the help as it was comes back afterwards.
#pragma once

#include <QList>

#include "platform/ui/hilfetaste.h"

class HilfeAufzeichnung {
public:
    HilfeAufzeichnung()
    {
        ui::setHilfeAufruf([this](int kontext) { kontexte << kontext; });
    }
    ~HilfeAufzeichnung() { ui::setHilfeAufruf({}); }
    HilfeAufzeichnung(const HilfeAufzeichnung&) = delete;
    HilfeAufzeichnung& operator=(const HilfeAufzeichnung&) = delete;

    QList<int> kontexte;
};
