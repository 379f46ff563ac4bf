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

class QToolBar;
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
void SymbolleisteTextSetzen(QToolBar* Band, const QString& Text);
QString FeldnameKlammern(const QString& Feldname);
void SpaltenbreitenProzent(ui::TDBGrid* Grid, std::vector<float>& Breiten, bool Speichern);
void RecordsetVollstaendigLaden(db::Recordset& Rs);
void NaechstesFensterAktivieren(QWidget* Form);
void GridFilterLoeschen(QString& Filtertext, ui::TDBGrid* Grid);
qint16 BuchungsjahrVonDatum(const QVariant& Datum);
qint32 FarbwertUmsetzen(qint32 Farbe);
