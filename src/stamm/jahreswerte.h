#pragma once
// The year values of an account or a person account: opening balance and the twelve fiscal
// months summed from the journal, the grid rows built from them, and the stored opening
// balance of an account per year.
#include <QList>
#include <QString>
#include <QVariant>
#include <array>

#include "platform/vb/currency.h"

namespace stamm {

struct Jahreswerte {
    // Row 0 the opening balance, rows 1..12 the fiscal months; column 0 debit, 1 credit.
    std::array<std::array<vb::Currency, 2>, 13> w{};
    bool manuell = false;   // the opening balance was fixed by hand
};

// Account `KontoNr`, the fiscal year beginning in `jahr`. Sets the program's current period to
// that fiscal year. With `extern_` and a link database open, everything comes from the link
// database's Kontenwerte. False for an empty number; a query that fails leaves zeros.
bool JahreswerteLaden(const QString& KontoNr, int jahr, bool extern_, Jahreswerte& j);
// The same for a person account: the months only (its opening balance lives in its own row).
bool PersonenkontoJahreswerteLaden(const QString& OPKontoNr, int jahr, Jahreswerte& j);

// One row of the year grid; an invalid value is an empty cell.
struct JahresZeile {
    QString text;
    QVariant soll, haben, saldo;   // vb::Currency
};

// Rows 1..12 the months (captions by fiscal month), "Summe", and with `mitEndsaldo` "Endsaldo".
// `mitAB`: the totals and the running balance begin with the opening balance of row 0.
// `laufend`: the balance column shows the running balance up to each month, else the month's own.
QList<JahresZeile> jahresZeilen(const Jahreswerte& j, bool mitAB, bool laufend, bool mitEndsaldo);

// The chart of a year: row 0 the month names by fiscal month (column 0 empty), rows 1 and 2
// "Soll" and "Haben" with each fiscal month's sum, so the chart's choice picks a row.
QList<QList<QVariant>> jahreswerteGrafik(const Jahreswerte& j);
// The chart's title: key, name and the year, with two blanks on either side of "Jahr:".
QString jahreswerteGrafikTitel(const QString& schluessel, const QString& name, int jahr);

// Stores the opening balance of an account for a year: 0 as Null, the row added when missing,
// its budget figures left alone; nothing for an account no longer stored. Throws db::Fehler when
// it cannot be written.
void JahreswerteSpeichern(const QString& KontoNr, int jahr, vb::Currency abSoll, vb::Currency abHaben, bool manuell);

// The current balance of a person account over all its bookings plus its opening balance.
vb::Currency personenkontoEndsaldo(const QString& OPKontoNr, vb::Currency abSoll, vb::Currency abHaben);

} // namespace stamm
