#pragma once
// List queries over the chart of accounts and the person accounts. They return SQL text only;
// the callers open it and append their own conditions.
#include <QString>

// NurStern true: "SELECT *" over Konten joined with Kontenwerte. False: also the opening balance,
// the year's balance and the kind texts, from fields only the sibling bookkeeping program's
// database has (Monat01Soll …, Auswertungsart).
QString KontenSaldenSQL(bool NurStern);

// Ledger accounts (Personen false) or person accounts, optionally with twelve monthly debit and
// credit columns by fiscal month (Monat01Soll … Monat12Haben), for ledger accounts then also with
// the opening balance of year Jahr. With months it leaves ZeitraumVon/ZeitraumBis on the twelfth
// fiscal month.
QString KontenListeSQL(int Jahr, const QString& KontoNr, bool Personen, bool Monate);
