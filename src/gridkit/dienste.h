#pragma once
// What the grid framework needs from windows of other subsystems: the main window's pop-up menu,
// the account sheet, the table designer and the F5 search list. The start-up fills these in;
// while one is missing, its step does nothing. Also the quoting of typed text put into SQL.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QFont;
class QWidget;

namespace db {
class Recordset;
}
namespace ui {
class TDBGrid;
class TDBCombo;
class TDBDropDown;
}

namespace gridkit {

// The arguments the wrappers hand to the F5 search list (SuchlisteF5.SuchArt).
struct SuchlisteAufruf {
    db::Recordset* RecSet = nullptr;
    QString SuchFeld;
    QString SQLText;
    const QFont* Ft = nullptr;
    QString VorgabeSuchRec;
    QString AufrufSuchVorgabe;
    QString F3SuchText;
    QString Videofeld;
    int StammArt = 0;
};

struct Dienste {
    // MDIForm1.PopupAuswahl: entry texts, icons and check marks, calling window, title, x, y
    // (twips; 0 = mouse position), preset entry (-1 none). Returns the chosen entry from 1, 0 none.
    std::function<int(const QStringList&, bool, QWidget*, const QString&, int, int, int)> popupAuswahl;
    // Whether the last pop-up of popupAuswahl closed on an entry the user chose; one closed without
    // a choice answers with its preset all the same.
    std::function<bool()> popupGewaehlt;
    // Opens a new account sheet (Kontoblatt.SuchAngaben / OPSuchAngaben).
    std::function<void(const QString& KontoNr, bool QXVerbindung, int Jahr, bool OP)> kontoblatt;
    // TabellenDesigner.Daten with exactly one control, then shown modally.
    std::function<void(ui::TDBGrid*, ui::TDBCombo*, ui::TDBDropDown*, const QString& titel)> tabellenDesigner;
    // Shows the F5 search list modally; returns SuchlisteF5.SuchBookmark (Null when cancelled).
    std::function<QVariant(const SuchlisteAufruf&)> suchliste;
    // The main window's active child window (for the table pop-up).
    std::function<QWidget*()> aktivesFenster;
    // The main window (windows are centred on it); without it, the screen.
    std::function<QWidget*()> hauptfenster;
};

Dienste& dienste();
void diensteZuruecksetzen();

// Typed text as the body of a Jet text literal (between apostrophes the caller writes): every
// apostrophe doubled. For a whole literal of any type take db::sql::literal.
QString apostropheVerdoppelt(const QString& text);
// Typed text as the body of a Jet LIKE pattern that matches it literally: the apostrophe
// doubled and the wildcards * ? # [ put in brackets.
QString likeText(const QString& text);

} // namespace gridkit
