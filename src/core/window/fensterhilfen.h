#pragma once
// Small window and control helpers: pop-up positions, a band's status text, proportional
// column widths, the next window, the filter bar and colour codes.

#include "core/fensterhilfen.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
namespace ui { class TDBGrid; }

// The open windows in the order they were loaded (window 0 the main window). The main window
// may put in its own list; the default: the main window and its MDI windows by creation.
struct FensterZustand {
    std::function<QList<QWidget*>()> GeladeneFenster;
};
FensterZustand& fensterZustand();
void fensterZustandZuruecksetzen();

void PopupPositionErmitteln(QWidget* Form, QWidget* Steuerelement, qint32& X, qint32& Y, bool Zentriert,
                            qint64 hWnd);
// The first tool of a band of the window's toolbar control takes the text as caption; the band
// is redrawn. A template so that this helper needs no link to the toolbar library.
template <typename BandT>
void SymbolleisteTextSetzen(BandT* Band, const QString& Text)
{
    if (!Band || Band->Tools.Count() == 0) return;
    if (auto* tool = Band->Tools.Item(0)) {
        tool->Caption = Text;
        Band->Refresh();
    }
}
void SpaltenbreitenProzent(ui::TDBGrid* Grid, std::vector<float>& Breiten, bool Speichern);
void NaechstesFensterAktivieren(QWidget* Form);
void GridFilterLoeschen(QString& Filtertext, ui::TDBGrid* Grid);
qint32 FarbwertUmsetzen(qint32 Farbe);
