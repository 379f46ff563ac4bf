#pragma once
// What a list window keeps of its selections between two windows of the same list: check boxes,
// option groups and the month range in the client's settings, the open-item status and the
// dunning deadline in the settings file (section = the window's caption), the extended sort
// per list title.

#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

#include "listen/bereich.h"

namespace listen {

struct ListenAuswahl {
    QMap<int, int> kaestchen;            // check box index → 0/1
    QMap<int, int> optionen;             // option group index → chosen option
    std::optional<QPair<int, int>> monate;   // 705, 706
    std::optional<int> opStatus;         // 1105 unless limited to one person account
    std::optional<int> zahlungsfrist;    // 1202, days
};

// Reads what is stored for the list; entries without a stored value are left out, so that the
// window keeps its set-up state for them.
ListenAuswahl auswahlLesen(int nr, const QString& caption, bool einzelkonto);
// Writes the given entries (the window passes only its visible controls).
void auswahlSchreiben(int nr, const QString& caption, bool einzelkonto, const ListenAuswahl& a);

std::optional<ErwSortierung> erwSortierungLesen(const QString& titel);
void erwSortierungSchreiben(const QString& titel, const ErwSortierung& s);

// The leading number of a stored text (Val): 0 when there is none.
int fuehrendeZahl(const QString& text);

} // namespace listen
