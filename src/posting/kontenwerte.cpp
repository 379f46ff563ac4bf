/*
 * Gathers an account's debit and credit for a booking year, either into one process-wide month
 * table or into four values the caller supplies, and picks budget figures out of a packed text
 * field. KontenwerteLaden fills the table and KontowertSumme adds up whatever it last held, so the
 * load has to come first. KontenwerteInFeld bypasses that table. Movements are summed from the
 * journal, except where KontenwerteLaden reads the link database's stored month fields.
 */
#include "posting/kontenwerte.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "posting/tabellen.h"

#include <QStringList>

// The one instance lives as long as the process and is handed out by reference; the next
// KontenwerteLaden overwrites it, so a caller comparing two accounts copies the first.
MonatsKontenwerteTabelle& MonatsKontenwerte()
{
    static MonatsKontenwerteTabelle tabelle{};
    return tabelle;
}

namespace {

// The client's Kontenwerte row of the account and year, on a cursor of its own; not valid
// (and not current) when there is none.
db::Recordset kontenwerteZeile(const QString& konto, int jahr)
{
    db::Recordset kw = posting::tabellenCursor(posting::datenbankDerQuelle(0), QStringLiteral("Kontenwerte"),
                                               QStringLiteral("Buchen"));
    kw.Seek(QStringLiteral("="), QVariantList{konto, jahr});
    return kw.NoMatch() ? db::Recordset() : kw;
}

QString kontenwerteSQL(const QString& konto, int jahr)
{
    return QStringLiteral("SELECT * FROM Kontenwerte WHERE KontoNr = ") + posting::sqlText(konto)
        + QStringLiteral(" AND Buchungsjahr = ") + QString::number(jahr);
}

} // namespace

bool KontenwerteLaden(const QString& KontoNr, int Buchungsjahr, bool AusVerbindung)
{
    auto& t = MonatsKontenwerte();
    // Cleared ahead of the checks, so a false result leaves zeros and not the previous account's
    // figures.
    t = MonatsKontenwerteTabelle{};
    if (KontoNr.isEmpty()) return false;
    const Geschaeftsjahr gj = mandant().geschaeftsjahr();

    const db::Recordset zeile = kontenwerteZeile(KontoNr, Buchungsjahr);
    const bool gefunden = bool(zeile);

    if (AusVerbindung) {
        if (!gefunden) return false;
        db::Recordset rs = posting::datenbankDerQuelle(1).OpenRecordset(kontenwerteSQL(KontoNr, Buchungsjahr),
                                                                        db::dbOpenDynaset, db::dbReadOnly);
        // No row in the link database still counts as success: the table stays at 0 and the result
        // is true.
        if (!rs.Eof()) {
            t[0][0] = posting::betrag(rs.Fields(QStringLiteral("ABSoll")).Value());
            t[0][1] = posting::betrag(rs.Fields(QStringLiteral("ABHaben")).Value());
            for (int i = 1; i <= 12; ++i) {
                t[i][0] = posting::betrag(rs.Fields(FeldnameMonatSoll(i)).Value());
                t[i][1] = posting::betrag(rs.Fields(FeldnameMonatHaben(i)).Value());
            }
        }
        rs.Close();
        return true;
    }

    if (gefunden) {
        t[0][0] = posting::betrag(zeile.Fields(QStringLiteral("ABSoll")).Value());
        t[0][1] = posting::betrag(zeile.Fields(QStringLiteral("ABHaben")).Value());
    }
    const Zeitspanne jahr = gj.ganzesJahr(Buchungsjahr);
    vb::Currency soll, haben;
    const QString sql = MonatssummenSQL(KontoNr, 0, false, jahr.von, jahr.bis, false, soll, haben, QString(), 0);
    db::Recordset rs = posting::datenbankDerQuelle(0).OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
    while (!rs.Eof()) {
        // fiskalMonat turns the query's month into a table row; a result outside 1..12 is dropped,
        // which keeps row 0 for the opening balance and row 13 at 0.
        const int f = gj.fiskalMonat(vb::CInt(rs.Fields(QStringLiteral("Monat")).Value()));
        if (f >= 1 && f <= 12) {
            t[f][0] = posting::betrag(rs.Fields(QStringLiteral("Sollbetrag")).Value());
            t[f][1] = posting::betrag(rs.Fields(QStringLiteral("Habenbetrag")).Value());
        }
        rs.MoveNext();
    }
    rs.Close();
    return true;
}

vb::Currency KontowertSumme(int VonMonat, int BisMonat, bool SollMinusHaben)
{
    const auto& t = MonatsKontenwerte();
    vb::Currency s0, s1;
    // Clamped to the table's rows: 0..3 gives the opening balance plus three months, and a start
    // above the end gives 0.
    for (int i = std::max(VonMonat, 0); i <= std::min(BisMonat, 13); ++i) {
        s0 = s0 + t[i][0];
        s1 = s1 + t[i][1];
    }
    return SollMinusHaben ? s0 - s1 : s1 - s0;
}

// Without a Kontenwerte row, Werte[0] and Werte[1] keep what they held on entry and the earlier
// months are added to that, so the caller passes them in as 0.
void KontenwerteInFeld(const QString& KontoNr, int Jahr, int VonMonat, int BisMonat, int Quelle, vb::Currency* Werte)
{
    if (Quelle != 0) {
        db::Recordset rs = posting::datenbankDerQuelle(Quelle).OpenRecordset(kontenwerteSQL(KontoNr, Jahr),
                                                                             db::dbOpenDynaset, db::dbReadOnly);
        if (!rs.Eof()) {
            Werte[0] = posting::betrag(rs.Fields(QStringLiteral("ABSoll")).Value());
            Werte[1] = posting::betrag(rs.Fields(QStringLiteral("ABHaben")).Value());
        }
        rs.Close();
    } else if (const db::Recordset zeile = kontenwerteZeile(KontoNr, Jahr)) {
        Werte[0] = posting::betrag(zeile.Fields(QStringLiteral("ABSoll")).Value());
        Werte[1] = posting::betrag(zeile.Fields(QStringLiteral("ABHaben")).Value());
    }

    const Geschaeftsjahr gj = mandant().geschaeftsjahr();
    // Werte[2] and Werte[3] first hold the earlier months and are then reused for the range asked
    // for, so the addition has to precede the last call. For 4..6, months 1..3 go into the first
    // pair and 4..6 stay in the second.
    if (VonMonat > 1) {
        const Zeitspanne davor = gj.monate(Jahr, 1, VonMonat - 1);
        MonatssummenSQL(KontoNr, 0, true, davor.von, davor.bis, true, Werte[2], Werte[3], QString(), Quelle);
        Werte[0] = Werte[0] + Werte[2];
        Werte[1] = Werte[1] + Werte[3];
    }
    const Zeitspanne bereich = gj.monate(Jahr, VonMonat, BisMonat);
    MonatssummenSQL(KontoNr, 0, true, bereich.von, bereich.bis, true, Werte[2], Werte[3], QString(), Quelle);
}

vb::Currency PlanzahlErmitteln(int Jahr, const QString& KontoNr, qint32 Schluessel, bool Summe)
{
    const db::Recordset zeile = kontenwerteZeile(KontoNr, Jahr);
    if (!zeile) return vb::Currency();
    const QVariant wert = zeile.Fields(QStringLiteral("Planzahl")).Value();
    QStringList teile;
    TextZerlegen(vb::IsNull(wert) ? QString() : wert.toString(), QStringLiteral(";"), teile);
    const int n = int(teile.size()) - 1;
    auto teil = [&](int i) { return i <= n ? teile.at(i) : QString(); };

    vb::Currency summe;
    // Part 0 is skipped, then key and amount alternate: "x;3;100;7;250" gives 250 for Schluessel 7
    // and 350 with Summe. The first matching key wins, and a key without an amount counts as 0.
    for (int i = 1; i <= n; i += 2) {
        if (Summe) {
            if (i + 1 <= n) summe = summe + vb::Currency::fromDouble(vb::Val(teil(i + 1)));
        } else if (vb::Val(teil(i)) == double(Schluessel)) {
            return i + 1 <= n ? vb::Currency::fromDouble(vb::Val(teil(i + 1))) : vb::Currency();
        }
    }
    return Summe ? summe : vb::Currency();
}
