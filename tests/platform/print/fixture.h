#pragma once
// Small reports and a driver that feeds the engine the way the report output does.
#include <QString>
#include <functional>

#include "platform/print/job.h"
#include "platform/print/typen.h"
#include "platform/print/window/fensteroberflaeche.h"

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

// Paints for the lifetime of the object: PDF files and the printer, no dialogs.
struct MitDruckflaeche {
    std::unique_ptr<druck::Oberflaeche> alt = druck::setOberflaeche(std::make_unique<druck::Druckflaeche>());
    ~MitDruckflaeche() { druck::setOberflaeche(std::move(alt)); }
};

// Feeds one row: PrintFields, and after each -998 Print and the same row again.
inline int zeileDrucken(druck::Engine& e, int* umbrueche = nullptr)
{
    int r = e.PrintFields();
    while (r == druck::LL_WRN_REPEAT_DATA) {
        if (umbrueche) ++*umbrueche;
        e.Print();
        r = e.PrintFields();
    }
    return r;
}

// The table's end: repeated while the footer moved to a new page.
inline int tabelleBeenden(druck::Engine& e)
{
    int r = e.PrintFieldsEnd();
    while (r == druck::LL_WRN_REPEAT_DATA) r = e.PrintFieldsEnd();
    return r;
}

}  // namespace drucktest
