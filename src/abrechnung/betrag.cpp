// Position amounts: from the position's accounts, the open-item payments of a house-operation
// kind, the budget figures or the reserve accounts; and a flat's tenancies summed.
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "posting/kontenwerte.h"
#include "posting/kontosaldo.h"

#include <QDateTime>
#include <QRegularExpression>

namespace abrechnung {

namespace {

// Cuts the codes out of one string by position: 102 gives "RL" from offset 2, and 106 gives "NKHK"
// from offset 4. The string's order therefore fixes what 101 to 106 mean. Other numbers give an
// empty text.
QString hausvorgang(int code)
{
    static const QString alle = QStringLiteral("HGRLNKHK");
    if (code >= 101 && code <= 104) return alle.mid(2 * (code - 101), 2);
    if (code == 105 || code == 106) return alle.mid(4 * (code - 105), 4);
    return {};
}

// SminusH true counts debit as positive, false counts credit as positive.
vb::Currency vorzeichen(vb::Currency soll, vb::Currency haben, bool SminusH) { return SminusH ? soll - haben : haben - soll; }

} // namespace

// Any text other than "Mieteranteil" selects the owner's side. For "Mieteranteil" the first key's
// fields become "Mieterschlüssel1", "ArtMieterschlüssel1" and "TextMieterschlüssel1", so the names
// must match the database columns letter for letter.
Seitenfelder Abrechnung::PositionsFelderBinden(const QString& Seite)
{
    Seitenfelder f;
    f.seite = Seite == QStringLiteral("Mieteranteil") ? QStringLiteral("Mieter") : QStringLiteral("Eigentümer");
    f.Schluessel1 = f.seite + QStringLiteral("schlüssel1");
    f.Schluessel2 = f.seite + QStringLiteral("schlüssel2");
    f.Aufteilung1 = f.seite + QStringLiteral("aufteilung1");
    f.Aufteilung2 = f.seite + QStringLiteral("aufteilung2");
    f.SchluesselArt1 = QStringLiteral("Art") + f.seite + QStringLiteral("schlüssel1");
    f.SchluesselArt2 = QStringLiteral("Art") + f.seite + QStringLiteral("schlüssel2");
    f.TextSchluessel1 = QStringLiteral("Text") + f.seite + QStringLiteral("schlüssel1");
    f.TextSchluessel2 = QStringLiteral("Text") + f.seite + QStringLiteral("schlüssel2");
    return f;
}

// A switch shared by the whole process, handed out by reference so that callers can set it. When
// it is false, opSummen and gebaeudeKontosumme skip the building-wide reading and the sums are
// queried one by one.
bool& gruppiertLesen()
{
    static bool an = true;
    return an;
}

namespace {

// "ObjektNr = 3 AND WohnungNr = 17": the one flat of a building a statement asks for.
bool wohnungsbedingung(const QString& bedingung, qint32& objekt, qint32& wohnung)
{
    // Matches exactly the text PositionsbetragErmitteln builds for one flat in one building. A
    // condition spanning several buildings does not match and goes to the direct query. If the
    // wording there changes, this pattern must change too, or the grouped reading no longer
    // applies.
    static const QRegularExpression muster(QStringLiteral("^ObjektNr = (\\d+) AND WohnungNr = (\\d+)$"));
    const QRegularExpressionMatch m = muster.match(bedingung);
    if (!m.hasMatch()) return false;
    objekt = m.captured(1).toInt();
    wohnung = m.captured(2).toInt();
    return true;
}

// "ObjektNr = 3": a whole building.
bool gebaeudebedingung(const QString& bedingung)
{
    // Anchored at both ends, so a condition that also names a flat is not taken for a whole
    // building.
    static const QRegularExpression muster(QStringLiteral("^ObjektNr = \\d+$"));
    return muster.match(bedingung).hasMatch();
}

// Brings dates, timestamps and other readable values to one comparable type. A plain date becomes
// the start of its day; what cannot be read as a date becomes an invalid value the caller has to
// test for.
QDateTime zeitpunkt(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    const QDate d = datum(v);
    return d.isValid() ? d.startOfDay() : QDateTime();
}

// Null equals nothing, not even an empty text. Case is ignored.
bool gleicherText(const QVariant& a, const QString& b)
{
    return !vb::IsNull(a) && text(a).compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Sums debit and credit of the payments of one kind. The grouped way needs a two-letter kind, a
// span within the settlement period and a condition naming one flat; anything else is queried
// directly. The grouped query names neither flat nor person and covers the full period, so its
// text is the same for each flat of the building. It replaces the first six characters of the
// OPSaldenSQL text, which must therefore be the word SELECT, and this moves debit and credit to
// columns 3 and 4.
void Abrechnung::opSummen(const QString& opKontoNr, const QString& codes, const QDate& von, const QDate& bis,
                          const QString& bedingung, bool neu, vb::Currency& soll, vb::Currency& haben)
{
    vb::Currency s, h;
    qint32 objekt = 0, wohnung = 0;
    if (gruppiertLesen() && codes.size() == 2 && von.isValid() && bis.isValid() && PeriodeVon <= von && bis <= PeriodeBis
        && wohnungsbedingung(bedingung, objekt, wohnung)) {
        // One statement after the other asks for one flat's sums: the building's payments of the
        // period are read once, summed per flat, person and day, and added up here. The engine
        // adds money exactly, so the sums of the groups are the sums of the rows.
        const QString sql = OPSaldenSQL(QString(), codes, false, true, PeriodeVon, PeriodeBis, s, h,
                                        QStringLiteral("ObjektNr = ") + QString::number(objekt), neu)
                                .replace(0, 6, QStringLiteral("SELECT WohnungNr, OPKontoNr, Belegdatum,"))
                            + QStringLiteral(" GROUP BY WohnungNr, OPKontoNr, Belegdatum");
        // Both bounds are midnight: a row dated on the last day without a time still counts, one
        // with a later time on that day does not.
        const QDateTime a = von.startOfDay(), b = bis.startOfDay();
        bool gefunden = false;
        for (const auto& z : gebaeudezeilen(sql)) {
            // Payments without a flat belong to no single flat's sum.
            if (vb::IsNull(z[0]) || qint32(zahl(z[0])) != wohnung) continue;
            // An empty account number means all persons of the flat.
            if (!opKontoNr.isEmpty() && !gleicherText(z[1], opKontoNr)) continue;
            const QDateTime t = zeitpunkt(z[2]);
            if (!t.isValid() || t < a || t > b) continue;
            s += betrag(z[3]);
            h += betrag(z[4]);
            gefunden = true;
        }
        soll = gefunden ? s : vb::Currency();
        haben = gefunden ? h : vb::Currency();
        return;
    }
    // Built for the first kind only. With "HGRL" the comparison with 'HG' is then widened to a
    // list of 'HG' and 'RL'. This depends on OPSaldenSQL writing the comparison in exactly that
    // form, since replace changes nothing when the text is not found.
    QString sql = OPSaldenSQL(opKontoNr, codes.left(2), false, true, von, bis, s, h, bedingung, neu);
    if (codes.size() == 4)
        sql.replace(QStringLiteral("OPHausvorgang = ") + sqlText(codes.left(2)),
                    QStringLiteral("OPHausvorgang IN (") + sqlText(codes.left(2)) + QStringLiteral(", ")
                        + sqlText(codes.mid(2, 2)) + QStringLiteral(")"));
    // Without a row both sums are zero, so the caller's variables are set in any case.
    const auto z = zeilenLesen(sql);
    soll = z.empty() ? vb::Currency() : betrag(z[0][0]);
    haben = z.empty() ? vb::Currency() : betrag(z[0][1]);
}

bool Abrechnung::gebaeudeKontosumme(const QString& konto, const QDate& von, const QDate& bis, const QString& bedingung,
                                    vb::Currency& soll, vb::Currency& haben)
{
    // False means that this way does not apply, not that the sum is zero. It is returned before
    // anything is read and leaves soll and haben untouched, so the caller can go on to its own
    // query.
    if (!gruppiertLesen() || !gebaeudebedingung(bedingung) || !von.isValid() || !bis.isValid()) return false;
    // The building's bookings of the period are read once; each account's debit and credit are
    // taken from them as the account sums' expressions do.
    const auto& zeilen = gebaeudezeilen(QStringLiteral("SELECT Ausgangskonto, Gegenkonto, UStKonto, EA, Brutto, Netto, UStBetrag"
                                                       " FROM Journal WHERE (Belegdatum BETWEEN ")
                                        + SQLDatum(von) + QStringLiteral(" AND ") + SQLDatum(bis) + QStringLiteral(") AND (")
                                        + bedingung + QStringLiteral(")"));
    vb::Currency s, h;
    for (const auto& z : zeilen) {
        const bool ea = wahr(z[3]);
        // The number is the index of the amount belonging to the matching account: gross for
        // Ausgangskonto, net for Gegenkonto, tax for UStKonto. The first match wins, so a booking
        // counts once per account.
        const int spalte = gleicherText(z[0], konto) ? 4 : gleicherText(z[1], konto) ? 5 : gleicherText(z[2], konto) ? 6 : -1;
        if (spalte < 0) continue;
        // Ausgangskonto stands on the opposite side from the other two. With EA set and amounts of
        // 119 gross, 100 net and 19 tax, Ausgangskonto gets 119 credit while Gegenkonto gets 100
        // and UStKonto 19 debit, so both sides come to 119.
        const bool sollseite = spalte == 4 ? !ea : ea;
        (sollseite ? s : h) += betrag(z[std::size_t(spalte)]);
    }
    soll = s;
    haben = h;
    return true;
}

// Adds up the accounts a query returns, which must deliver KontoNr, QXVerbindung and Kontoart in
// this order. Amounts come from the budget or from bookings, and both are remembered in the
// object's caches, as the same account is asked for again with other positions and flats.
vb::Currency Abrechnung::kontenbetrag(const QString& kontenSql, bool SminusHFlag, const QDate& von, const QDate& bis,
                                      const QString& bedingung, bool mehrhaus)
{
    vb::Currency summe;
    for (const auto& k : zeilenLesen(kontenSql)) {
        const QString konto = text(k[0]);
        const int quelle = wahr(k[1]) ? mandant().Verbindungsart : 0;
        // The building and flat condition is applied to source 0 only; accounts read through a
        // connection are summed without it.
        const QString b = quelle == 0 ? bedingung : QString();
        vb::Currency soll, haben;
        if (Auswertungsart == 1) {
            // Budget figures: an expense account's as debit, every other account's as credit.
            const QString schluessel = QStringLiteral("Plan|%1|%2|%3|%4").arg(konto).arg(AbrechnungsJahr).arg(AktObjektNr).arg(mehrhaus);
            // An invalid value means not asked yet. Neither dates nor flat are part of the key,
            // because the budget figure depends on year, account, building and the multi-house
            // choice alone.
            QVariant p = m_skalare.value(schluessel);
            if (!p.isValid()) {
                try {
                    ++m_abfragen;
                    p = QVariant::fromValue(PlanzahlErmitteln(AbrechnungsJahr, konto, AktObjektNr, mehrhaus));
                } catch (const db::Fehler&) {
                    // The zero is stored like a real figure, so an account without a readable
                    // budget is not queried again.
                    p = QVariant::fromValue(vb::Currency());
                }
                m_skalare.insert(schluessel, p);
            }
            if (text(k[2]) == QStringLiteral("A")) soll = betrag(p);
            else haben = betrag(p);
        } else {
            const QString schluessel = QStringLiteral("Summe|%1|%2|%3|%4|%5").arg(konto, von.toString(Qt::ISODate), bis.toString(Qt::ISODate), b).arg(quelle);
            // The key holds everything the sum depends on: account, both dates, condition and
            // source. A further influence on the sum would have to be added to it, or results of
            // different questions would be mixed up.
            auto it = m_zeilen.constFind(schluessel);
            // Tried in order of cost: the remembered sum, the building's bookings already read
            // together, then a query for this account. A false answer here comes before any
            // reading, so the iterator can still be compared in the next branch.
            if (it == m_zeilen.constEnd() && quelle == 0 && gebaeudeKontosumme(konto, von, bis, b, soll, haben)) {
                m_zeilen.insert(schluessel, {{geld(soll), geld(haben)}});
            } else if (it == m_zeilen.constEnd()) {
                try {
                    ++m_abfragen;
                    MonatssummenSQL(konto, 0, true, von, bis, true, soll, haben, b, quelle);
                } catch (const db::Fehler&) {
                    // An account whose sums cannot be read counts 0.
                    soll = haben = vb::Currency();
                }
                // Stored after a failure too, so the zero sums stand for later calls with the same
                // key.
                m_zeilen.insert(schluessel, {{geld(soll), geld(haben)}});
            } else {
                soll = betrag((*it)[0][0]);
                haben = betrag((*it)[0][1]);
            }
        }
        summe += vorzeichen(soll, haben, SminusHFlag);
    }
    return summe;
}

// Adds the balances of the accounts marked 5 and assigned to the building, at the period's start
// or, with ende, at its end. The dates are those of the settlement period, not of the occupancy.
vb::Currency Abrechnung::ruecklagenSaldo(qint32 objektNr, bool ende, bool SminusHFlag)
{
    vb::Currency summe;
    const auto konten = zeilenLesen(QStringLiteral("SELECT KontoNr, QXVerbindung FROM Konten WHERE [Rücklagenkonto] = 5"
                                                   " AND [RücklageObjektNr] = ")
                                    + QString::number(objektNr) + QStringLiteral(" ORDER BY KontoNr"));
    for (const auto& k : konten) {
        const QString konto = text(k[0]);
        const int quelle = wahr(k[1]) ? mandant().Verbindungsart : 0;
        const QString lit = sqlText(konto);
        // With source 1 a split booking is recognised by the account of its split lines, and an
        // unsplit one by its three account columns. The other sources look at the three columns
        // alone.
        const QString bedingung = quelle == 1
                                      ? QStringLiteral("((Journal.Splittbuchung AND ") + lit
                                            + QStringLiteral(" = Splittbuchungen.Kontonr) OR (NOT Journal.Splittbuchung AND ") + lit
                                            + QStringLiteral(" IN(Ausgangskonto, Gegenkonto, UStkonto)))")
                                      : QStringLiteral("(") + lit + QStringLiteral(" IN(Ausgangskonto, Gegenkonto, UStkonto))");
        // The balance at the period's start carries the bookings from the fiscal year's start
        // up to the day before; the period itself only restricts the period sums.
        const QString zeitraum = QStringLiteral("(Belegdatum >= ") + SQLDatum(PeriodeVon) + QStringLiteral(" AND Belegdatum <= ")
                                 + SQLDatum(PeriodeBis) + QStringLiteral(")");
        const QString schluessel = QStringLiteral("Saldo|%1|%2|%3|%4").arg(konto, PeriodeVon.toString(Qt::ISODate), PeriodeBis.toString(Qt::ISODate)).arg(quelle);
        auto it = m_zeilen.constFind(schluessel);
        std::vector<QVariant> w;
        // The entry holds all six values, so the opening and the closing balance of an account are
        // served by the same query.
        if (it != m_zeilen.constEnd()) {
            w = (*it)[0];
        } else {
            vb::Currency w0, w1, w2, w3, w4, w5;
            try {
                ++m_abfragen;
                KontoSaldoErmitteln(konto, PeriodeVon, PeriodeBis, w0, w1, w2, w3, w4, w5, false, bedingung, zeitraum,
                                    false, quelle);
            } catch (const db::Fehler&) {
                w0 = w1 = w2 = w3 = w4 = w5 = vb::Currency();
            }
            w = {geld(w0), geld(w1), geld(w2), geld(w3), geld(w4), geld(w5)};
            m_zeilen.insert(schluessel, {w});
        }
        // Even positions are debit, odd ones credit; the last pair is the movement within the
        // period. With credits of 1000, 200 and 500, a debit of 300 in the last pair and credit
        // counted as positive, the start is 1200 and the end 1200 + 500 - 300 = 1400.
        vb::Currency soll = betrag(w[0]) + betrag(w[2]), haben = betrag(w[1]) + betrag(w[3]);
        if (ende) {
            soll += betrag(w[4]);
            haben += betrag(w[5]);
        }
        summe += vorzeichen(soll, haben, SminusHFlag);
    }
    return summe;
}

// Finds the source of a position's amount in a fixed order: the key kind first (101 to 106, 108,
// 109), then the row kind. Rows not starting with "RL" take the accounts assigned to the position,
// the others reserve figures chosen by their last digit. A combination that fits nowhere gives
// zero.
vb::Currency Abrechnung::PositionsbetragErmitteln(qint32 SuchPosNr, const QVariant& SchluesselArt, bool GesamtFlag,
                                                  bool AbrechnungsZeitFlag, bool SminusHFlag, const QString& ZeilenArt,
                                                  const QString& OPKontoNr, bool MehrhausFlag)
{
    // AbrechnungsZeitFlag chooses the whole settlement period; otherwise the occupancy's dates
    // apply, which MieterAnteilErmitteln narrows for each tenancy.
    const QDate von = AbrechnungsZeitFlag ? PeriodeVon : BelegungVon;
    const QDate bis = AbrechnungsZeitFlag ? PeriodeBis : BelegungBis;
    // The multi-house form also takes bookings without a building. Its parentheses are needed
    // because the flat's condition may be appended with AND.
    QString bedingung = MehrhausFlag ? QStringLiteral("(ObjektNr > 0 OR ISNULL(ObjektNr))")
                                     : QStringLiteral("ObjektNr = ") + QString::number(AktObjektNr);
    if (!GesamtFlag) bedingung += QStringLiteral(" AND WohnungNr = ") + QString::number(AktWohnungNr);
    const int code = int(zahl(SchluesselArt));
    vb::Currency soll, haben;

    if (code >= 101 && code <= 106) {
        const QString codes = hausvorgang(code);
        vb::Currency summe;
        // Combined kinds are summed two letters at a time: 105 becomes "HG" and then "RL". That
        // keeps each call within what opSummen can answer from the building's grouped rows.
        for (int i = 0; i < codes.size(); i += 2) {
            opSummen(OPKontoNr, codes.mid(i, 2), von, bis, bedingung, false, soll, haben);
            summe += vorzeichen(soll, haben, SminusHFlag);
        }
        return summe;
    }
    if (code == 108 || code == 109) {
        opSummen(OPKontoNr, QStringLiteral("RL"), von, bis, bedingung, code == 109, soll, haben);
        // The sign is fixed by the code here, and SminusHFlag has no influence: 109 counts debit
        // as positive, 108 credit.
        return code == 109 ? soll - haben : haben - soll;
    }
    if (!ZeilenArt.startsWith(QStringLiteral("RL"))) {
        // Budget evaluations have their own assignment of accounts to positions, so the same
        // position number may lead to other accounts.
        const QString feld = Auswertungsart == 1 ? QStringLiteral("AbrechnungspositionWiPlan") : QStringLiteral("Abrechnungsposition");
        return kontenbetrag(QStringLiteral("SELECT KontoNr, QXVerbindung, Kontoart FROM Konten WHERE ") + feld + QStringLiteral(" = ")
                                + QString::number(SuchPosNr) + QStringLiteral(" ORDER BY KontoNr"),
                            SminusHFlag, von, bis, bedingung, MehrhausFlag);
    }
    // Compared in full and ahead of the digit rules. This sum takes the current building directly
    // and uses neither the flat's condition nor SminusHFlag.
    if (ZeilenArt == QStringLiteral("RL7")) {
        return betrag(skalar(QStringLiteral("SELECT SUM(IIF(EA, Netto, Brutto)) AS Sollbetrag FROM Journal WHERE (Belegdatum BETWEEN ")
                             + SQLDatum(von) + QStringLiteral(" AND ") + SQLDatum(bis)
                             + QStringLiteral(") AND [Rücklagenausgabe] = TRUE AND ObjektNr = ") + QString::number(AktObjektNr)));
    }
    // "RL3" gives 3. A row kind ending in something other than a digit gives 0 and so falls
    // through to the zero at the end.
    const QChar letztes = ZeilenArt.isEmpty() ? QChar() : ZeilenArt.back();
    const int n = letztes.isDigit() ? letztes.digitValue() : 0;
    if (n >= 1 && n <= 4)
        return kontenbetrag(QStringLiteral("SELECT KontoNr, QXVerbindung, Kontoart FROM Konten WHERE [Rücklagenkonto] = ")
                                + QString::number(n) + QStringLiteral(" ORDER BY KontoNr"),
                            SminusHFlag, von, bis, bedingung, MehrhausFlag);
    // Reads the same accounts as digit 1.
    if (n == 8)
        return kontenbetrag(QStringLiteral("SELECT KontoNr, QXVerbindung, Kontoart FROM Konten WHERE [Rücklagenkonto] = 1 ORDER BY KontoNr"),
                            SminusHFlag, von, bis, bedingung, MehrhausFlag);
    // 5 is the balance at the start of the period, 6 the one at its end.
    if (n == 5 || n == 6) return ruecklagenSaldo(AktObjektNr, n == 6, SminusHFlag);
    return {};
}

// Splits the occupancy's span into the tenancies lying in it and adds their amounts. The span
// reaches PositionsbetragErmitteln through the members BelegungVon and BelegungBis, which are
// overwritten for each tenancy and put back after the loop. Without a tenancy the result is zero.
vb::Currency Abrechnung::MieterAnteilErmitteln(qint32 SuchPosNr, const QVariant& SchluesselArt, bool GesamtFlag,
                                               bool AbrechnungsZeitFlag, bool SminusHFlag, const QString& ZeilenArt)
{
    const auto mieter = zeilenLesen(QStringLiteral("SELECT Von, Bis FROM Belegung WHERE WohnungNr = ") + QString::number(AktWohnungNr)
                                    + QStringLiteral(" AND Art = 'M' AND NOT Leerstand AND (")
                                    + BelegungZeitraumSQL(BelegungVon, BelegungBis) + QStringLiteral(") ORDER BY Von ASC"));
    // The clipping below must compare with the original span, and the members no longer hold it
    // after the first pass.
    const QDate von = BelegungVon, bis = BelegungBis;
    vb::Currency summe;
    for (const auto& m : mieter) {
        const QDate mv = datum(m[0]), mb = datum(m[1]);
        // Clips the tenancy to the span; a missing date leaves that side at the span's own limit.
        // With a span from 1 January to 31 December, a tenancy from 1 April without an end counts
        // from 1 April to 31 December.
        BelegungVon = mv.isValid() && mv > von ? mv : von;
        BelegungBis = mb.isValid() && mb < bis ? mb : bis;
        // Rounded per tenancy before adding, so the total agrees with the sum of the single
        // rounded amounts. The empty account number takes in all persons.
        summe += runden(PositionsbetragErmitteln(SuchPosNr, SchluesselArt, GesamtFlag, AbrechnungsZeitFlag, SminusHFlag,
                                                 ZeilenArt, QString(), false));
    }
    BelegungVon = von;
    BelegungBis = bis;
    return summe;
}

} // namespace abrechnung
