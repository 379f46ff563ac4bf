#include "posting/kontenwerte.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"

#include <QStringList>

MonatsKontenwerteTabelle& MonatsKontenwerte()
{
    static MonatsKontenwerteTabelle tabelle{};
    return tabelle;
}

namespace {

bool kontenwerteZeileSuchen(const QString& konto, int jahr)
{
    db::Recordset& kw = mandant().KontenwerteTabelle;
    if (!kw) throw db::Fehler(3420);
    kw.Seek(QStringLiteral("="), QVariantList{konto, jahr});
    return !kw.NoMatch();
}

QString kontenwerteSQL(const QString& konto, int jahr)
{
    return QStringLiteral("SELECT * FROM Kontenwerte WHERE KontoNr = ") + posting::sqlText(konto)
        + QStringLiteral(" AND Buchungsjahr = ") + QString::number(jahr);
}

int startmonat()
{
    const auto& m = mandant();
    return m.GeschaeftsjahrAbweichend ? m.GeschaeftsjahrStartmonat : 1;
}

// Day 1 of calendar month `monat` counted from January of `jahr` (13 is January of the next year).
QDate monatsanfang(int jahr, int monat) { return QDate(jahr, 1, 1).addMonths(monat - 1); }
QDate monatsende(int jahr, int monat) { return monatsanfang(jahr, monat).addMonths(1).addDays(-1); }

} // namespace

bool KontenwerteLaden(const QString& KontoNr, int Buchungsjahr, bool AusVerbindung)
{
    auto& t = MonatsKontenwerte();
    t = MonatsKontenwerteTabelle{};
    if (KontoNr.isEmpty()) return false;

    const bool gefunden = kontenwerteZeileSuchen(KontoNr, Buchungsjahr);

    if (AusVerbindung) {
        if (!gefunden) return false;
        db::Recordset rs = posting::datenbankDerQuelle(1).OpenRecordset(kontenwerteSQL(KontoNr, Buchungsjahr),
                                                                        db::dbOpenDynaset, db::dbReadOnly);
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
        db::Recordset& kw = mandant().KontenwerteTabelle;
        t[0][0] = posting::betrag(kw.Fields(QStringLiteral("ABSoll")).Value());
        t[0][1] = posting::betrag(kw.Fields(QStringLiteral("ABHaben")).Value());
    }
    GeschaeftsjahrSetzen(Buchungsjahr);
    vb::Currency soll, haben;
    const QString sql = MonatssummenSQL(KontoNr, 0, false, zeitraum().ZeitraumVon, zeitraum().ZeitraumBis, false,
                                        soll, haben, QString(), 0);
    db::Recordset rs = posting::datenbankDerQuelle(0).OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
    while (!rs.Eof()) {
        const int f = FiskalMonat(vb::CInt(rs.Fields(QStringLiteral("Monat")).Value()));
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
    for (int i = std::max(VonMonat, 0); i <= std::min(BisMonat, 13); ++i) {
        s0 = s0 + t[i][0];
        s1 = s1 + t[i][1];
    }
    return SollMinusHaben ? s0 - s1 : s1 - s0;
}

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
    } else if (kontenwerteZeileSuchen(KontoNr, Jahr)) {
        db::Recordset& kw = mandant().KontenwerteTabelle;
        Werte[0] = posting::betrag(kw.Fields(QStringLiteral("ABSoll")).Value());
        Werte[1] = posting::betrag(kw.Fields(QStringLiteral("ABHaben")).Value());
    }

    const int S = startmonat();
    auto& z = zeitraum();
    if (VonMonat > 1) {
        z.ZeitraumVon = monatsanfang(Jahr, S);
        z.ZeitraumBis = monatsende(Jahr, S + VonMonat - 2);
        MonatssummenSQL(KontoNr, 0, true, z.ZeitraumVon, z.ZeitraumBis, true, Werte[2], Werte[3], QString(), Quelle);
        Werte[0] = Werte[0] + Werte[2];
        Werte[1] = Werte[1] + Werte[3];
    }
    z.ZeitraumVon = monatsanfang(Jahr, S + VonMonat - 1);
    z.ZeitraumBis = monatsende(Jahr, S + BisMonat - 1);
    MonatssummenSQL(KontoNr, 0, true, z.ZeitraumVon, z.ZeitraumBis, true, Werte[2], Werte[3], QString(), Quelle);
}

vb::Currency PlanzahlErmitteln(int Jahr, const QString& KontoNr, qint32 Schluessel, bool Summe)
{
    if (!kontenwerteZeileSuchen(KontoNr, Jahr)) return vb::Currency();
    const QVariant wert = mandant().KontenwerteTabelle.Fields(QStringLiteral("Planzahl")).Value();
    QStringList teile;
    TextZerlegen(vb::IsNull(wert) ? QString() : wert.toString(), QStringLiteral(";"), teile);
    const int n = int(teile.size()) - 1;
    auto teil = [&](int i) { return i <= n ? teile.at(i) : QString(); };

    vb::Currency summe;
    for (int i = 1; i <= n; i += 2) {
        if (Summe) {
            if (i + 1 <= n) summe = summe + vb::Currency::fromDouble(vb::Val(teil(i + 1)));
        } else if (vb::Val(teil(i)) == double(Schluessel)) {
            return i + 1 <= n ? vb::Currency::fromDouble(vb::Val(teil(i + 1))) : vb::Currency();
        }
    }
    return Summe ? summe : vb::Currency();
}
