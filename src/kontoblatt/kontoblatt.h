#pragma once
// The account sheet without its window: which database and which bookings one account shows for
// a span of dates, its four balances, the list of accounts to choose from, the period dates, the
// print's report names and the accounts a typed range selects.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <utility>

#include "platform/vb/currency.h"
#include "reports/reportaufrufe.h"

namespace kontoblatt {

// 0 the client's journal, 1 the bookkeeping link database (with split lines), 2 the cash-book
// link database. "Externe Konten" without an open link database reads the client's journal.
int Quelle(bool op, bool externeKonten, int verbindungsart);

// "OP" + "Kontoblatt" + "Summen"/"Buchungen" + "Intern"/"Extern<Quelle>".
QString LayoutName(bool op, bool monatssummen, bool externeKonten, int quelle);
QString StandardSortierung(int quelle);
inline const QString kMonatsSortierung = QStringLiteral("Year(Belegdatum) ASC, Month(Belegdatum) ASC");

// The account goes in as a quoted literal; an empty account selects nothing ("(False)").
QString KontoBedingung(const QString& kontoNr, bool op, int quelle);
// "(Belegdatum >= #mm-dd-yyyy#) AND (Belegdatum <= #…#)"; an invalid date adds nothing.
QString Datumsbedingung(const QDate& von, const QDate& bis);

// First and last day of a period code (0 year, 1..12 fiscal month, 13..16 quarter) of the
// fiscal year that begins in month `startmonat` of `jahr`. Code 17 (free span) has none.
std::pair<QDate, QDate> ZeitraumDaten(int code, int jahr, int startmonat);

struct Auswahl {
    QString KontoNr;
    bool OPModus = false;
    bool ExterneKonten = false;
    int Verbindungsart = 0;
    bool Monatssummen = false;
    QDate Von, Bis;
    QString Filter;        // condition of the grid's filter
    QString Suche;         // condition of the search record
    QString Sortierung;    // ORDER BY text; empty: the standard sort of the source
};

struct Abfrage {
    int quelle = 0;
    QString layoutName;
    QString kontoBedingung;
    QString bedingung;     // dates, filter and search, joined by " AND "
    QString sortierung;    // the ORDER BY text used
    QString sql;           // the whole query
    // The same rows in the same order with only the columns the sheet shows, written so that
    // each account field's index finds them; ties of a chosen sort broken by the standard sort.
    // ZeilenLesen reads it (sql where it is empty).
    QString zeilenSql;
    // zeilenSql leaves the standard order to ZeilenLesen: SQLite reads each account field's
    // index in its own order and the rows are merged here instead of sorted with their texts.
    bool zeilenOrdnen = false;
};
Abfrage BuchungenAbfrage(const Auswahl& a);

struct Salden {
    vb::Currency ABSoll, ABHaben, VortragSoll, VortragHaben, UmsatzSoll, UmsatzHaben;
    vb::Currency ABSaldo() const { return ABSoll - ABHaben; }
    vb::Currency Vorsaldo() const { return ABSaldo() + (VortragSoll - VortragHaben); }
    vb::Currency Umsatz() const { return UmsatzSoll - UmsatzHaben; }
    vb::Currency Neusaldo() const { return Vorsaldo() + Umsatz(); }
};
// The balances of the account up to the start of the span and within it (filter and search
// narrow only the span). No account: all 0. A query that fails throws db::Fehler.
Salden SaldenErmitteln(const Auswahl& a, const Abfrage& q);

// One row as the sheet shows it; Saldo runs from the Vorsaldo in the order of the rows.
struct Zeile {
    // Monat and Jahr for monthly sums only, the open-item texts for person accounts only.
    enum Text { Belegnummer, Buchungstext, Gegenkonten, Monat, Jahr, OPVorgangsNr, OPArt, TextAnzahl };

    qint32 LfdNr = 0;
    QDate Belegdatum;
    vb::Currency Soll, Haben, Saldo;
    // The texts of all rows read together lie back to back in one string of UTF-8, as the file
    // holds them, since the busiest accounts have tens of thousands of rows and only those shown
    // are ever made into texts: this row's text t runs from the end of text t - 1 (from `anfang`
    // for the first) to ende[t].
    std::shared_ptr<const QByteArray> texte;
    quint32 anfang = 0;
    std::array<quint32, TextAnzahl> ende{};

    QString text(Text t) const
    {
        if (!texte) return QString();
        const quint32 a = t == 0 ? anfang : ende[t - 1];
        return QString::fromUtf8(texte->constData() + a, qsizetype(ende[t] - a));
    }
};
// Runs the query on the source's database. A query that fails throws db::Fehler.
QList<Zeile> ZeilenLesen(const Abfrage& q, bool monatssummen, bool op, const vb::Currency& vorsaldo);

// The account list: "SELECT * FROM Konten " or "SELECT * FROM Personenkonten" with its condition.
QString KontenSQL(bool op);
QString KontenBedingung(bool op, const QString& filter, bool aktiveKonten, bool externeKonten);
QString KontenAbfrage(bool op, const QString& bedingung, const QString& sortFeld, const QString& sortRichtung);

// The report of the account-sheet print.
berichte::Reportaufruf KontoblattReport(bool monatssummen, bool op, bool externeKonten, int verbindungsart);

// The accounts of a typed range ("1000, 1200 - 1300"), every number a literal; ordered by number.
// False (and no SQL) when a part holds more than one "-".
bool KontenbereichSQL(const QString& bereich, bool op, QString& sql);

} // namespace kontoblatt

Q_DECLARE_TYPEINFO(kontoblatt::Zeile, Q_RELOCATABLE_TYPE);
