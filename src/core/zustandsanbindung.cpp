/*
 * Binds the window helpers' two fiscal-year accessors to lambdas that ask mandant() at each call,
 * so later changes are seen.
 */
#include "core/zustandsanbindung.h"

#include "core/fensterhilfen.h"
#include "core/mandant.h"

void ZustandAnbinden()
{
    auto& f = fensterhilfenZustand();
    f.GeschaeftsjahrAbweichend = [] { return mandant().GeschaeftsjahrAbweichend; };
    f.GeschaeftsjahrStartmonat = [] { return mandant().GeschaeftsjahrStartmonat; };
}
