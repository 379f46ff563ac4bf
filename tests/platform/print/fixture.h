#pragma once
// A small report for the engine's tests; the driver is the shared print fixture.
#include "platform/print/window/fensteroberflaeche.h"
#include "support/druckfixture.h"

namespace drucktest {

// A list of 40 rows per page: header 20 mm, column heads 6 mm, rows 6 mm, footer 10 mm.
inline const char* kVierzigZeilen = R"([Description]
Text=Vierzig Zeilen je Seite
[Report]
Art=Liste
Seite=A4
Raender=10 10 10 10
[Seitenkopf]
Hoehe=20
Text=0 0 190 6 | fett 12 | {Mandant.Name}
[Tabelle]
Zeilenhoehe=6
Kopfhoehe=6
Spalte=20 | rechts | Nr | {Nr}
Spalte=60 | | Text | {Text}
Spalte=30 | rechts | Betrag | {Betrag:#,##0.00}
[Tabellenfuss]
Hoehe=8
Text=80 1 30 5 | fett rechts | {Summe(Betrag)}
[Seitenfuss]
Hoehe=10
Text=0 4 190 4 | zentriert 8 | Seite {Seite} von {Seiten}
)";

}  // namespace drucktest
