#pragma once
// Small window and control helpers: pop-up positions, a band's status text, bracketed field
// names, proportional column widths, exact row counts, the next window, the filter bar, the
// booking year of a date and colour codes.

#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;
namespace ui { class TDBGrid; }

// State these helpers read: the fiscal year of the client and the open windows in the order they
// were loaded (window 0 the main window). The client and main-window code put in the real ones;
// the defaults: calendar fiscal year, the main window and its MDI windows by creation.
struct FensterhilfenZustand {
    std::function<bool()> GeschaeftsjahrAbweichend;
    std::function<int()> GeschaeftsjahrStartmonat;
    std::function<QList<QWidget*>()> GeladeneFenster;
};
FensterhilfenZustand& fensterhilfenZustand();
void fensterhilfenZustandZuruecksetzen();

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
QString FeldnameKlammern(const QString& Feldname);
void SpaltenbreitenProzent(ui::TDBGrid* Grid, std::vector<float>& Breiten, bool Speichern);
void RecordsetVollstaendigLaden(db::Recordset& Rs);
void NaechstesFensterAktivieren(QWidget* Form);
void GridFilterLoeschen(QString& Filtertext, ui::TDBGrid* Grid);
qint16 BuchungsjahrVonDatum(const QVariant& Datum);
qint32 FarbwertUmsetzen(qint32 Farbe);
