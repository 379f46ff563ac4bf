#include "core/zustandsanbindung.h"

#include "core/eingabefelder.h"
#include "core/fensterhilfen.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"

void ZustandAnbinden()
{
    auto& e = eingabefelderZustand();
    e.AktuellerZeitraum = [] { return mandant().MandantOptionen.AktuellerZeitraum; };
    e.AktuellesBuchungsjahr = [] { return mandant().AktuellesBuchungsjahr; };
    e.ZeitraumTextLang = [](int code) { return ZeitraumText(code, true); };
    e.GeschaeftsjahrBeginn = [] { return zeitraum().GeschaeftsjahrBeginn; };
    e.GeschaeftsjahrEnde = [] { return zeitraum().GeschaeftsjahrEnde; };
    e.AufAbPfeileVerwenden = [] { return programm().ProgrammOptionen.AufAbPfeileVerwenden; };

    auto& f = fensterhilfenZustand();
    f.GeschaeftsjahrAbweichend = [] { return mandant().GeschaeftsjahrAbweichend; };
    f.GeschaeftsjahrStartmonat = [] { return mandant().GeschaeftsjahrStartmonat; };
}
