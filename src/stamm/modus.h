#pragma once
// The five kinds of master data one window edits, and the texts each kind is keyed by: its
// query, key, list and settings names, its tools and its reports.
#include <QString>
#include <QStringList>

namespace stamm {

enum MaskenArt : int { ArtKonten = 1, ArtVorlagen = 3, ArtPersonenkonten = 6, ArtOPVorgang = 7, ArtMandant = 107 };

struct Modus {
    int MaskenArt = 0;
    QString MaskenTitel, GrundSQL, SchluesselFeld, ListenName, INIAbschnitt, SymbolName, AnzeigeFeld,
        ReportEinzeln, ReportListe;
    int HilfeId = 0;
    QString Tabelle;
    // The tool layout file of the window in the program folder.
    QString Menudatei() const;
};

// Nullptr for a kind outside 1, 3, 6, 7, 107.
const Modus* modus(int art);

// The tool text list of a kind: "name;caption;icon;tip;keys|" items, separators empty.
QString werkzeugListe(int art);
// The tool names of a kind in their order, separators as empty names.
QStringList werkzeugNamen(int art);

// A stored search-list width: outside 5..70 gives 30.
double suchlisteBreite(double prozent);

// The list query of a kind. Search and filter conditions are each bracketed, so an OR in one
// cannot reach into the other. `bedingung` receives the condition without WHERE.
QString listenSQL(const Modus& m, const QString& suchsql, const QString& filter, const QString& sortFeld,
                  const QString& richtung, QString* bedingung = nullptr);
// The fallback after a failed list query: every row, by key ascending.
QString listenSQLOhneBedingung(const Modus& m);

} // namespace stamm
