#pragma once
// Set-up of the input controls that every input window does alike: the period list, amount,
// date and text inputs, the navigation bar's tips and the message for a value out of range.

#include "platform/db/recordset.h"

#include <QDate>
#include <QString>
#include <functional>

namespace ui {
class TDBCombo;
class TDBDate;
class TDBNumber;
class TDBText;
class SSDBData;
}
class QWidget;

// The program and client state these procedures read. EingabefelderAnbinden puts in the real
// accessors (the program calls it at start); the defaults serve a window without a client (booking year = this year,
// fiscal year = calendar year, calendar month names, arrows on).
struct EingabefelderZustand {
    std::function<int()> AktuellerZeitraum;          // MandantOptionen.AktuellerZeitraum
    std::function<int()> AktuellesBuchungsjahr;
    std::function<QString(int code)> ZeitraumTextLang; // long period name of codes 1..16
    std::function<QDate()> GeschaeftsjahrBeginn;
    std::function<QDate()> GeschaeftsjahrEnde;
    std::function<bool()> AufAbPfeileVerwenden;
};
EingabefelderZustand& eingabefelderZustand();
// Back to the defaults (tests).
void eingabefelderZustandZuruecksetzen();
// The accessors that read the open client and the program options.
void EingabefelderAnbinden();

void ZeitraumListeFuellen(qint16& Zeitraum, ui::TDBCombo* Combo, bool MitJahr, bool MitVonBis, qint16 Jahr);
void BetragsfeldEinrichten(ui::TDBNumber* Steuerelement, qint16 Formatindex, bool MitAufAbPfeilen,
                           const QString& Format, bool AuchBearbeitung);
void DatumsfeldEinrichten(ui::TDBDate* Steuerelement, bool GeschaeftsjahrGrenzen, bool MitAufAbPfeilen);
void TextfeldEinrichten(const db::Recordset& Rs, ui::TDBText* Steuerelement);
void NavigationsTipSetzen(ui::SSDBData* Steuerelement, float X, float Y);
void BereichsfehlerMelden(QWidget* Steuerelement);
// The text BereichsfehlerMelden shows, for a window that shows it after a focus change (ui::ablehnen).
QString BereichsfehlerText(QWidget* Steuerelement);
