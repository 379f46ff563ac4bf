#pragma once
// The settlement positions of one settlement kind as the positions editor keeps them: the rows
// of a tab, the text rows and reserve rows every kind needs, new, delete and move with the
// accounts that belong to a position, the checks before a row is written, the key list and the
// account lists. Every write goes through bound values; several rows change in one transaction.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <optional>
#include <vector>

#include "core/satzschreiben.h"

namespace db {
class Database;
}

namespace abrechnung {

// One row of Abrechnungspositionen, its fields by name.
struct Positionssatz {
    qint32 Nr = 0;
    int Zeile = 0;
    QString Art;
    QVariantHash felder;
    // The accounts assigned to the position (their KontoNr), as read with it or as the editor's
    // list showed them; none where the kind assigns no accounts.
    std::optional<QStringList> konten;
    QVariant operator[](const QString& feld) const { return felder.value(feld); }
};

// One allocation key as the key combos offer it.
struct Schluesseleintrag {
    QString text, hinweis;
    int code = -99;
};

// One account of the account lists: "number name" and the number.
struct Kontoeintrag {
    QString anzeige, kontoNr;
};

// The first failed check before a row is written: the message and the field it points at.
struct Positionspruefung {
    QString meldung;
    QString feld;
    bool ok() const { return meldung.isEmpty(); }
};

class Positionsablage {
public:
    // Kind 0 "Jahresabrechnung", 1 "Wirtschaftsplan", 2 "Rücklagenübersicht".
    Positionsablage(db::Database& datenbank, int abrechnungsart);

    int art() const { return m_art; }
    QString Modusname() const;
    // The field of Konten that assigns accounts; empty for the reserve overview.
    QString KontenFeld() const;
    int LetzteTextzeile() const { return int(textzeilen(m_art).size()) - 1; }
    // The tabs the kind offers (0 costs, 1 owners' income, 2 tenants' income, 3 reserve, 4 texts).
    static QList<int> tabs(int art);
    // Art code of a tab's rows; "RL*" for the reserve tab.
    static QString tabArt(int art, int tab);
    // "A" on the costs tab, "E" on the income tabs.
    static QString kontoart(int tab) { return tab == 0 ? QStringLiteral("A") : QStringLiteral("E"); }
    // The kind's text rows: description and Art code, in the order of the texts grid.
    static const QList<QPair<QString, QString>>& textzeilen(int art);
    // Descriptions of the reserve rows RL1 to RL8.
    static const QStringList& ruecklagenzeilen();

    // How many characters the field Text holds.
    int textLaenge() const;

    // One row per text code of the kind and the reserve rows RL1 to RL8; what exists stays.
    void grundzeilenAnlegen();
    // The rows of a tab in their order, each with its accounts.
    std::vector<Positionssatz> zeilen(int tab) const;
    // The row nr as it is stored now, with its accounts; nothing when it is gone.
    std::optional<Positionssatz> gespeichert(qint32 nr) const;
    // The text rows with their stored text and number, in the kind's order.
    std::vector<Positionssatz> textsaetze() const;

    // A position is known by every field the editor shows of it (and the key codes bound beside
    // its keys) and by the accounts it shows under it, never by its text alone: a move exchanges
    // the contents and the accounts of two numbers, perhaps of two positions alike but for their
    // accounts. Only "Nr" and "Zeile" stay with the place, and a delete numbers the rows anew. So
    // each of the following takes `gezeigt`, the row as the editor showed it, and changes nothing
    // when the stored row or its accounts no longer hold all of it (`veraltet`), when it is held
    // by another workstation (`gesperrt`) or was deleted (`fehlt`); other engine errors are
    // thrown and leave nothing changed. Fields and accounts are compared inside the transaction
    // that writes.

    // A new position at the end of the tab; its number.
    qint32 neu(int tab);
    // Releases the position's accounts, deletes it and numbers the tab's rows 1, 2, 3 ...
    Satzschreiben loeschen(int tab, const Positionssatz& gezeigt);
    // Swaps the position with `nachbar`, the row the editor shows below or above it, contents
    // and accounts, in one transaction that reads and compares both rows before it writes them.
    // `veraltet` too when the tab as stored has no row there.
    Satzschreiben verschieben(int tab, const Positionssatz& gezeigt, const Positionssatz& nachbar, bool hoch);
    // Writes the fields named in `felder` (those the user changed) of `p` to the row as it is
    // stored now, together with the account moves; with no fields, only the accounts. An
    // account leaves only this position and joins it only while no position holds it. A
    // user-defined or time-dependent key it is given that is no longer stored refuses the write
    // (`veraltet`).
    Satzschreiben speichern(const Positionssatz& gezeigt, const Positionssatz& p, const QStringList& felder, const QStringList& kontenDazu = {},
                            const QStringList& kontenWeg = {});
    // A text row's text, written while the row still holds the text the window showed.
    Satzschreiben textSpeichern(qint32 nr, const QVariant& gezeigt, const QString& text);

    static Positionspruefung pruefen(const QVariantHash& felder);
    // The partner of a share or split: 100 minus the value, empty for 0 and for empty.
    static QVariant partnerwert(const QVariant& wert);

    std::vector<Schluesseleintrag> schluesselliste(int tab) const;
    // List 1: the accounts of the position; list 2: the accounts of the tab's kind that no
    // existing position holds. Heating accounts are in neither.
    std::vector<Kontoeintrag> konten(int liste, qint32 positionNr, const QString& kontoart) const;

private:
    // Whether the accounts of position nr are, as stored now, those the editor showed under it;
    // true when they were not shown.
    bool kontenWieGezeigt(qint32 nr, const std::optional<QStringList>& gezeigt) const;

    db::Database& m_db;
    int m_art = 0;
};

} // namespace abrechnung
