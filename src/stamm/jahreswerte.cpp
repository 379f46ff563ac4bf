/*
 * Loads, totals and stores the debit and credit figures of an account for one fiscal year. The
 * loaders fill a Jahreswerte, row 0 from Kontenwerte and the months from journal sums, or
 * everything from the link database; jahresZeilen and jahreswerteGrafik turn it into grid and
 * chart rows without further queries. Month sums depend on the program's current period, which the
 * loaders set before they query. Loading swallows database errors and keeps zeros, while storing
 * lets them through to the caller.
 */
#include "stamm/jahreswerte.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/transaktion.h"
#include "platform/vb/fehler.h"
#include "posting/journalsql.h"
#include "posting/opverbuchen.h"

namespace stamm {

namespace {

vb::Currency geld(const QVariant& v) { return posting::betrag(v); }

// Reads the month sums of the current period, so GeschaeftsjahrSetzen has to run first. `art` is 0
// for accounts and -1 for person accounts. A month without a row in the result keeps its zero.
void monateLesen(const QString& nr, int art, Jahreswerte& j)
{
    // Required as output arguments by MonatssummenSQL; here only the returned query text is used.
    vb::Currency s, h;
    const QString sql = MonatssummenSQL(nr, art, false, zeitraum().ZeitraumVon, zeitraum().ZeitraumBis, false, s, h,
                                        QString(), 0);
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The query gives a calendar month, the table is indexed by fiscal month; a result outside
        // 1..12 would write over the opening balance or past the array.
        const int m = FiskalMonat(rs.Fields(QStringLiteral("Monat")).Value().toInt());
        if (m < 1 || m > 12) continue;
        j.w[m][0] = geld(rs.Fields(QStringLiteral("Sollbetrag")).Value());
        j.w[m][1] = geld(rs.Fields(QStringLiteral("Habenbetrag")).Value());
    }
}

} // namespace

bool JahreswerteLaden(const QString& KontoNr, int jahr, bool extern_, Jahreswerte& j)
{
    // Cleared before anything can fail, so the caller does not see figures of the account shown
    // before.
    j = Jahreswerte{};
    if (KontoNr.isEmpty()) return false;
    const QString bedingung = QStringLiteral(" WHERE KontoNr = ") + db::sql::literal(KontoNr)
        + QStringLiteral(" AND Buchungsjahr = ") + QString::number(jahr);
    // This branch returns before GeschaeftsjahrSetzen, so the current period stays as it was. It
    // also returns true when no row exists or the query fails: false means only an empty number.
    if (extern_ && mandant().Verbindungsart != 0 && mandant().VerbindungsDB) {
        vb::weiterBeiFehler([&] {
            db::Recordset rs = mandant().VerbindungsDB.OpenRecordset(QStringLiteral("SELECT * FROM Kontenwerte") + bedingung,
                                                                     db::dbOpenSnapshot);
            if (rs.Eof()) return;
            j.w[0][0] = geld(rs.Fields(QStringLiteral("ABSoll")).Value());
            j.w[0][1] = geld(rs.Fields(QStringLiteral("ABHaben")).Value());
            j.manuell = rs.Fields(QStringLiteral("ManuellerABWert")).Value().toInt() != 0;
            // The link table holds one debit and one credit column per month; column pair m goes
            // into row m without FiskalMonat.
            for (int m = 1; m <= 12; ++m) {
                j.w[m][0] = geld(rs.Fields(FeldnameMonatSoll(m)).Value());
                j.w[m][1] = geld(rs.Fields(FeldnameMonatHaben(m)).Value());
            }
        });
        return true;
    }
    // Guarded apart from the month sums below, so that a failure here still lets the months load.
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Kontenwerte") + bedingung,
                                                                  db::dbOpenSnapshot);
        if (rs.Eof()) return;
        j.w[0][0] = geld(rs.Fields(QStringLiteral("ABSoll")).Value());
        j.w[0][1] = geld(rs.Fields(QStringLiteral("ABHaben")).Value());
        j.manuell = rs.Fields(QStringLiteral("ManuellerABWert")).Value().toInt() != 0;
    });
    GeschaeftsjahrSetzen(jahr);
    vb::weiterBeiFehler([&] { monateLesen(KontoNr, 0, j); });
    return true;
}

bool PersonenkontoJahreswerteLaden(const QString& OPKontoNr, int jahr, Jahreswerte& j)
{
    j = Jahreswerte{};
    if (OPKontoNr.isEmpty()) return false;
    GeschaeftsjahrSetzen(jahr);
    // Row 0 stays zero, as the opening balance is not read here.
    vb::weiterBeiFehler([&] { monateLesen(OPKontoNr, -1, j); });
    return true;
}

QList<JahresZeile> jahresZeilen(const Jahreswerte& j, bool mitAB, bool laufend, bool mitEndsaldo)
{
    QList<JahresZeile> zeilen;
    // With an opening debit of 100 and a first month of 50 debit and 30 credit, the running
    // balance is 120 with `mitAB` and 20 without; the month's own balance is 20 either way.
    vb::Currency summeSoll = mitAB ? j.w[0][0] : vb::Currency();
    vb::Currency summeHaben = mitAB ? j.w[0][1] : vb::Currency();
    for (int m = 1; m <= 12; ++m) {
        summeSoll += j.w[m][0];
        summeHaben += j.w[m][1];
        const vb::Currency saldo = laufend ? summeSoll - summeHaben : j.w[m][0] - j.w[m][1];
        zeilen.append({ZeitraumText(m, true), QVariant::fromValue(j.w[m][0]), QVariant::fromValue(j.w[m][1]),
                       QVariant::fromValue(saldo)});
    }
    const vb::Currency d = summeSoll - summeHaben;
    zeilen.append({QStringLiteral("Summe"), QVariant::fromValue(summeSoll), QVariant::fromValue(summeHaben),
                   QVariant::fromValue(d)});
    if (mitEndsaldo) {
        // The closing balance stands on one side only: 120 goes to debit, -120 appears as 120 in
        // credit, and zero leaves both cells empty.
        JahresZeile e{QStringLiteral("Endsaldo"), {}, {}, {}};
        if (d > vb::Currency()) e.soll = QVariant::fromValue(d);
        else if (d < vb::Currency()) e.haben = QVariant::fromValue(vb::Currency() - d);
        zeilen.append(e);
    }
    return zeilen;
}

// The account's row must already be written, or the check below finds nothing and returns without
// an error. datensatzSpeichern therefore calls this after its Update, within its own transaction,
// and catches the db::Fehler thrown here.
void JahreswerteSpeichern(const QString& KontoNr, int jahr, vb::Currency abSoll, vb::Currency abHaben, bool manuell)
{
    db::Database& d = mandant().Hauptdatenbank;
    auto wert = [](vb::Currency c) { return c == vb::Currency() ? QStringLiteral("Null") : db::sql::literal(c.toDouble()); };
    const QString wo = QStringLiteral(" WHERE KontoNr = ") + db::sql::literal(KontoNr) + QStringLiteral(" AND Buchungsjahr = ")
        + QString::number(jahr);
    db::Transaktion t(posting::arbeitsbereich());
    // Not for an account another workstation deleted while this one edited it (without record
    // locks nothing holds it): the value would pass to a new account of that number.
    db::Recordset konto = d.OpenRecordset(QStringLiteral("SELECT KontoNr FROM Konten WHERE KontoNr = ") + db::sql::literal(KontoNr),
                                          db::dbOpenSnapshot);
    const bool kontoDa = !konto.Eof();
    konto.Close();
    if (!kontoDa) return;
    // Decides between UPDATE and INSERT. The UPDATE names just the three opening balance columns,
    // which leaves the other columns of an existing row untouched.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Kontenwerte") + wo, db::dbOpenSnapshot);
    const bool vorhanden = !rs.Eof() && rs.Fields(0).Value().toInt() > 0;
    rs.Close();
    const QString m = manuell ? QStringLiteral("True") : QStringLiteral("False");
    if (vorhanden)
        d.Execute(QStringLiteral("UPDATE Kontenwerte SET ABSoll = ") + wert(abSoll) + QStringLiteral(", ABHaben = ")
                      + wert(abHaben) + QStringLiteral(", ManuellerABWert = ") + m + wo,
                  db::dbFailOnError);
    else
        d.Execute(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben, ManuellerABWert) VALUES (")
                      + db::sql::literal(KontoNr) + QStringLiteral(", ") + QString::number(jahr) + QStringLiteral(", ")
                      + wert(abSoll) + QStringLiteral(", ") + wert(abHaben) + QStringLiteral(", ") + m + QStringLiteral(")"),
                  db::dbFailOnError);
    t.commit();
}

// MonatssummenSQL is called for its sums `s` and `h`, and its text is dropped. The dates span the
// whole range the engine can store, so every year counts. An opening debit of 100 with sums of 250
// and 300 gives 50.
vb::Currency personenkontoEndsaldo(const QString& OPKontoNr, vb::Currency abSoll, vb::Currency abHaben)
{
    vb::Currency s, h;
    vb::weiterBeiFehler([&] {
        MonatssummenSQL(OPKontoNr, -1, true, QDate(100, 1, 1), QDate(9999, 12, 31), true, s, h, QString(), 0);
    });
    return abSoll + (s - h) - abHaben;
}

QList<QList<QVariant>> jahreswerteGrafik(const Jahreswerte& j)
{
    // Three rows of 13 columns; column 0 holds the series names, so month m sits in column m. The
    // opening balance is not charted.
    QList<QList<QVariant>> werte(3, QList<QVariant>(13));
    werte[1][0] = QStringLiteral("Soll");
    werte[2][0] = QStringLiteral("Haben");
    for (int m = 1; m <= 12; ++m) {
        werte[0][m] = ZeitraumText(m, true);
        werte[1][m] = QVariant::fromValue(j.w[m][0]);
        werte[2][m] = QVariant::fromValue(j.w[m][1]);
    }
    return werte;
}

// Key 1200, name "Bank" and year 2005 give "1200 Bank  Jahr:  2005".
QString jahreswerteGrafikTitel(const QString& schluessel, const QString& name, int jahr)
{
    // The year is written as the runtime's Str does: a leading blank for a positive number.
    return schluessel + u' ' + name + QStringLiteral("  Jahr: ") + (jahr >= 0 ? QStringLiteral(" ") : QString()) + QString::number(jahr);
}

} // namespace stamm
