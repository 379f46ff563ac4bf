// The account evidence: every position of the building with its side's part, its keys and the
// accounts, persons or reserve sums behind its amount.
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "posting/journalsql.h"
#include "posting/kontenwerte.h"
#include "posting/kontosaldo.h"

namespace abrechnung {

// Builds the grid that shows where the amount of each position comes from. The groups run in a
// fixed order; each adds a heading or its positions, and under a position follow its one or two
// allocation keys and then the accounts, persons or journal sums behind it. The grid must already
// have its final width and AktObjektNr must be set, because the control columns are counted from
// the right edge and the queries filter by building. The sign of the amounts depends on a switch
// that is changed between the groups, so their order matters.
int Abrechnung::steuerspaltenSetzen(const Feld& f)
{
    // L is the index of the last column, not the width: with 24 columns it is 23, and SpalteAnteil
    // becomes 18.
    const int L = f.obersteSpalte();
    SpalteZeilenart = L;
    SpalteAufteilung = L - 1;
    SpalteSchluesselArt = L - 2;
    SpaltePositionNr = L - 3;
    SpalteSchluessel = L - 4;
    SpalteAnteil = L - 5;
    return L;
}

// Expects the grid of this tab to be newly set up, since rows are only appended. The kind of
// evaluation decides which groups appear and whether planned or posted amounts stand behind them.
void Abrechnung::KontennachweisErstellen(int Tab)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    // The column of Konten that links an account to its position; the plan has a link of its own.
    const QString zuordnung = Auswertungsart == 1 ? QStringLiteral("AbrechnungspositionWiPlan") : QStringLiteral("Abrechnungsposition");
    const int L = steuerspaltenSetzen(f);
    SpalteMehrhausAnlage = L - 7;
    // A position row has its text in 0, the owner or tenant part in 1 or 2, the side's amount in
    // 6, the total in 7, the flag for all buildings in 8 and the percentage in 10. Key rows use 3,
    // 4 and 6, evidence rows 5 and 6. Columns 9, 11, 12, 13 and 15 carry the key's text and key,
    // the position's number, the key kind and Art.
    const int text0[] = {0, 3, 5, 9, 11, 15}, doppel[] = {1, 2, 4, 10, 14};
    for (int s : text0) f.setSpaltenart(s, Spaltenart::Text);
    for (int s : doppel) f.setSpaltenart(s, Spaltenart::Zahl);
    f.setSpaltenart(6, Spaltenart::Betrag);
    f.setSpaltenart(7, Spaltenart::Betrag);
    f.setSpaltenart(12, Spaltenart::Ganzzahl);
    f.setSpaltenart(13, Spaltenart::Ganzzahl);
    f.setSpaltenart(8, Spaltenart::Flag);

    double heiz = 0, warm = 0;
    // The heating amounts of the single building are fetched once here and reused by its heating
    // positions.
    if (Auswertungsart != 2) {
        bool mh = false;
        HeizkostenErmitteln(false, heiz, warm, mh, false);
    }
    // Chooses between S - H and H - S. The lambda holds it by reference, so a new value applies
    // from the next group on.
    bool sminusH = true;
    // Appends the positions of one Art. An empty anteilfeld makes it a heading group; otherwise
    // the field names the side whose percentage is applied. The text in vorgabe stands in only
    // where a position has none of its own.
    auto gruppe = [&](const QString& art, const QString& anteilfeld, const QString& vorgabe) {
        const Seitenfelder s = PositionsFelderBinden(anteilfeld);
        for (const auto& p : positionen(art, anteilfeld)) {
            int z = f.anfuegen();
            QString t = text(p[QStringLiteral("Text")]);
            if (t.isEmpty() && !vorgabe.isEmpty()) t = vorgabe;
            f.setzen(z, 0, t);
            f.setzen(z, 15, text(p[QStringLiteral("Art")]));
            // Headings end here: text and Art are enough, with no amount, key or evidence.
            if (anteilfeld.isEmpty()) continue;

            const int k1 = int(zahl(p[s.SchluesselArt1]));
            const qint32 nr = qint32(zahl(p[QStringLiteral("Nr")]));
            f.setzen(z, 13, k1);
            f.setzen(z, 12, nr);
            f.setzen(z, 11, p[s.Schluessel1]);
            f.setzen(z, 9, p[s.TextSchluessel1]);
            const bool m = wahr(p[QStringLiteral("MehrhausAnlage")]);
            if (m) f.setzen(z, 5, QStringLiteral("(Alle Gebäude)"));
            f.setzen(z, 8, m);
            const QString art2 = text(p[QStringLiteral("Art")]);
            const QChar letztes = art2.isEmpty() ? QChar() : art2.back();
            // The last digit of Art steers the evidence of the reserve positions: RL5 gives 5,
            // while A or EE gives 0.
            const int d = letztes.isDigit() ? letztes.digitValue() : 0;
            const bool heizung = wahr(p[QStringLiteral("Heizkosten")]), warmwasser = wahr(p[QStringLiteral("Warmwasserkosten")]);
            QVariant gesamt;
            if (heizung || warmwasser) {
                // Copies, because a position for all buildings overwrites them with its own
                // amounts and the next position needs those of the single building again.
                double h = heiz, w = warm;
                if (m) {
                    bool mh = true;
                    HeizkostenErmitteln(false, h, w, mh, false);
                }
                // With both flags set the heating amount is taken.
                gesamt = heizung ? h : w;
            } else {
                gesamt = geld(runden(PositionsbetragErmitteln(nr, k1, true, true, sminusH, art2, QString(), m)));
            }
            f.setzen(z, 7, gesamt);
            const double a = zahl(p[anteilfeld]);
            f.setzen(z, 10, a);
            // The total is rounded before the percentage is applied, and the result once more:
            // 1000.00 at 30 percent gives 300.00. Column 10 keeps the 30, while column 1 or 2 gets
            // 0.3.
            const vb::Currency T = runden(zahl(gesamt) * a / 100);
            f.setzen(z, 6, geld(T));
            f.setzen(z, anteilfeld == QStringLiteral("Mieteranteil") ? 2 : 1, a / 100);

            double p1 = zahl(p[s.Aufteilung1]);
            // An allocation of 0 counts as the whole amount, so a position with a single key needs
            // no percentage.
            if (p1 == 0) p1 = 100;
            // From here z is the key's own row. The control values of the first key stand on the
            // position row above.
            z = f.anfuegen();
            f.setzen(z, 3, text(p[s.Schluessel1]));
            f.setzen(z, 4, p1 / 100);
            // Each key's amount is rounded on its own, so two keys need not add up to T: with two
            // decimals, 0.05 split 50 to 50 gives 0.03 twice.
            f.setzen(z, 6, geld(runden(T.toDouble() * p1 / 100)));
            const QString n2 = text(p[s.Schluessel2]);
            const double p2 = zahl(p[s.Aufteilung2]);
            // A second key counts only with both a name and a percentage above 0. Its row carries
            // number, key, key kind and Art itself, as the position row holds those of the first
            // key.
            if (!n2.isEmpty() && p2 > 0) {
                z = f.anfuegen();
                f.setzen(z, 15, art2);
                f.setzen(z, 3, n2);
                f.setzen(z, 4, p2 / 100);
                f.setzen(z, 13, qint32(zahl(p[s.SchluesselArt2])));
                f.setzen(z, 12, nr);
                f.setzen(z, 11, p[s.Schluessel2]);
                f.setzen(z, 9, p[s.TextSchluessel2]);
                f.setzen(z, 8, m);
                f.setzen(z, 6, geld(runden(T.toDouble() * p2 / 100)));
            }

            // For a position of all buildings, entries without a building number count too; ISNULL
            // is needed because a comparison with Null would drop them.
            const QString B = m ? QStringLiteral("(ObjektNr > 0 OR ISNULL(ObjektNr))") : QStringLiteral("ObjektNr = ") + QString::number(AktObjektNr);
            // Appends one evidence row. An invalid value leaves the amount column unset instead of
            // showing 0.
            auto nachweis = [&](const QString& spalte5, const QVariant& wert) {
                const int r = f.anfuegen();
                f.setzen(r, 5, spalte5);
                if (wert.isValid()) f.setzen(r, 6, wert);
            };
            // Lists the balances per person for one code of two letters or for two codes in a text
            // of four. A positive eigenesVorzeichen forces S - H, a negative one H - S, and 0
            // follows the group's switch.
            auto personen = [&](const QString& codes, bool neu, int eigenesVorzeichen) {
                vb::Currency s0, h0;
                QString sql = OPSaldenSQL(QString(), codes.left(2), true, true, PeriodeVon, PeriodeBis, s0, h0, B, neu);
                // The query is built for the first code and then widened to both. This relies on
                // the exact wording of the condition in OPSaldenSQL: if it changes there, the
                // replacement finds nothing and the second code is missing from the evidence.
                if (codes.size() == 4)
                    sql.replace(QStringLiteral("OPHausvorgang = ") + sqlText(codes.left(2)),
                                QStringLiteral("OPHausvorgang IN (") + sqlText(codes.left(2)) + QStringLiteral(", ")
                                    + sqlText(codes.mid(2, 2)) + QStringLiteral(")"));
                for (const auto& r : zeilenLesen(sql)) {
                    const vb::Currency S = betrag(r[2]), H = betrag(r[3]);
                    vb::Currency wert = eigenesVorzeichen > 0 ? S - H : eigenesVorzeichen < 0 ? H - S : (sminusH ? S - H : H - S);
                    nachweis(text(r[0]) + QStringLiteral(" ") + text(r[1]), geld(runden(wert.toDouble() * a / 100)));
                }
            };
            static const QString hv = QStringLiteral("HGRLNKHK");
            if (k1 >= 101 && k1 <= 106) {
                // Cuts the codes out of the text by position: 101 gives HG, 104 gives HK, 105
                // gives HGRL and 106 gives NKHK.
                personen(k1 <= 104 ? hv.mid(2 * (k1 - 101), 2) : hv.mid(4 * (k1 - 105), 4), false, 0);
            } else if (k1 == 108 || k1 == 109) {
                // These two key kinds fix their sign themselves: 109 shows S - H, 108 shows H - S,
                // whatever the group has set.
                personen(QStringLiteral("RL"), k1 == 109, k1 == 109 ? 1 : -1);
            } else if (heizung || warmwasser) {
                // A heating position has a reference text as its evidence, without an amount or a
                // list of accounts.
                nachweis(QStringLiteral("Gem. Heizkostenabrechnung"), QVariant());
            } else if (!art2.startsWith(QStringLiteral("RL"))) {
                for (const auto& k : zeilenLesen(QStringLiteral("SELECT KontoNr, QXVerbindung, Bezeichnung, Kontoart FROM Konten WHERE ")
                                                 + zuordnung + QStringLiteral(" = ") + QString::number(nr)
                                                 + QStringLiteral(" ORDER BY KontoNr"))) {
                    const QString K = text(k[0]);
                    const int Q = wahr(k[1]) ? mandant().Verbindungsart : 0;
                    vb::Currency S, H;
                    try {
                        if (Auswertungsart == 1) {
                            const vb::Currency P = PlanzahlErmitteln(AbrechnungsJahr, K, AktObjektNr, m);
                            // The planned figure goes to the side that fits the kind of account.
                            // An account of kind A thus shows P under S - H, and another kind
                            // shows it negative there.
                            if (text(k[3]) == QStringLiteral("A")) S = P;
                            else H = P;
                        } else {
                            // The building filter is passed only when Q is 0; with a connection in
                            // use the condition stays empty.
                            MonatssummenSQL(K, 0, true, PeriodeVon, PeriodeBis, true, S, H, Q == 0 ? B : QString(), Q);
                        }
                    } catch (const db::Fehler&) {
                        // An account whose sums cannot be read stays in the list with 0, and the
                        // evidence goes on with the next one.
                        S = H = vb::Currency();
                    }
                    // The account's sum is reduced to the side's percentage, so it compares with
                    // column 6 of the position and not with the total in column 7.
                    nachweis(K + QStringLiteral(" ") + text(k[2]), geld(runden((sminusH ? S - H : H - S).toDouble() * a / 100)));
                }
            } else if (d == 7) {
                // Adds up the journal entries marked as reserve spending, both end days included:
                // Netto where EA is set, Brutto otherwise.
                const vb::Currency X = betrag(skalar(QStringLiteral("SELECT SUM(IIF(EA, Netto, Brutto)) AS Sollbetrag FROM Journal WHERE (Belegdatum BETWEEN ")
                                                     + SQLDatum(PeriodeVon) + QStringLiteral(" AND ") + SQLDatum(PeriodeBis)
                                                     + QStringLiteral(") AND [Rücklagenausgabe] = TRUE AND ObjektNr = ")
                                                     + QString::number(AktObjektNr)));
                nachweis(QStringLiteral("Gem. Journal"), geld(runden(X)));
            } else if (d >= 1 && d <= 6) {
                // Digits 1 to 4 pick the reserve accounts of that number. Digits 5 and 6 both use
                // number 5, limited to the accounts of this building, so opening and closing
                // balance come from the same accounts.
                const QString sql = d <= 4 ? QStringLiteral("SELECT KontoNr, QXVerbindung, Bezeichnung FROM Konten WHERE [Rücklagenkonto] = ")
                                                 + QString::number(d) + QStringLiteral(" ORDER BY KontoNr")
                                           : QStringLiteral("SELECT KontoNr, QXVerbindung, Bezeichnung FROM Konten WHERE [Rücklagenkonto] = 5"
                                                            " AND [RücklageObjektNr] = ")
                                                 + QString::number(AktObjektNr) + QStringLiteral(" ORDER BY KontoNr");
                for (const auto& k : zeilenLesen(sql)) {
                    const QString K = text(k[0]);
                    const int Q = wahr(k[1]) ? mandant().Verbindungsart : 0;
                    vb::Currency S, H;
                    if (d >= 5) {
                        const QString lit = sqlText(K);
                        // With Q at 1 a split entry is matched through its row in Splittbuchungen
                        // and other entries through the three account columns. Otherwise those
                        // three columns decide alone.
                        const QString C = Q == 1 ? QStringLiteral("((Journal.Splittbuchung AND ") + lit
                                                       + QStringLiteral(" = Splittbuchungen.Kontonr) OR (NOT Journal.Splittbuchung AND ") + lit
                                                       + QStringLiteral(" IN(Ausgangskonto, Gegenkonto, UStkonto)))")
                                                 : QStringLiteral("(") + lit + QStringLiteral(" IN(Ausgangskonto, Gegenkonto, UStkonto))");
                        const QString zeitraum = QStringLiteral("(Belegdatum >= ") + SQLDatum(PeriodeVon) + QStringLiteral(" AND Belegdatum <= ")
                                                 + SQLDatum(PeriodeBis) + QStringLiteral(")");
                        vb::Currency w0, w1, w2, w3, w4, w5;
                        try {
                            // Opening balance at the period's start, closing balance at its end.
                            KontoSaldoErmitteln(K, PeriodeVon, PeriodeBis, w0, w1, w2, w3, w4, w5, d == 5, C, zeitraum, false, Q);
                        } catch (const db::Fehler&) {
                            w0 = w1 = w2 = w3 = w4 = w5 = vb::Currency();
                        }
                        // The opening balance takes the first two pairs of values; the closing
                        // balance adds the third pair, w4 and w5.
                        S = w0 + w2 + (d == 6 ? w4 : vb::Currency());
                        H = w1 + w3 + (d == 6 ? w5 : vb::Currency());
                    } else {
                        try {
                            // These accounts are not tied to a building in the list above, so with
                            // Q at 0 the entries are limited to it here.
                            MonatssummenSQL(K, 0, true, PeriodeVon, PeriodeBis, true, S, H,
                                            Q == 0 ? QStringLiteral("ObjektNr = ") + QString::number(AktObjektNr) : QString(), Q);
                        } catch (const db::Fehler&) {
                            S = H = vb::Currency();
                        }
                    }
                    // The reserve accounts are shown with their full sum, without the percentage
                    // a.
                    nachweis(K + QStringLiteral(" ") + text(k[2]), geld(sminusH ? S - H : H - S));
                }
            }
        }
    };

    // The reserve statement: opening balance, additions, withdrawals, closing balance, then the
    // tax values. The switch must be set ahead of the group it is meant for; RL2 still uses the
    // value set for RL6. None of the cost groups follow.
    if (Auswertungsart == 2) {
        gruppe(QStringLiteral("KRL"), {}, QStringLiteral("Entwicklung der Instandhaltungsrücklage"));
        sminusH = false;
        gruppe(QStringLiteral("RL5"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Anfangsbestand Instandhaltungsrücklage"));
        sminusH = true;
        gruppe(QStringLiteral("RL1"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Zuführungen zur Instandhaltungsrücklage"));
        gruppe(QStringLiteral("RL7"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Entnahmen aus der Instandhaltungsrücklage"));
        sminusH = false;
        gruppe(QStringLiteral("RL6"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Endbestand Instandhaltungsrücklage"));
        gruppe(QStringLiteral("KRS"), {}, QStringLiteral("Steuerlich relevante Werte zur Instandhaltungsrücklage"));
        gruppe(QStringLiteral("RL2"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Zinserträge aus der Instandhaltungsrücklage"));
        sminusH = true;
        gruppe(QStringLiteral("RL3"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Zinsabschlagsteuer aus Zinsen zur Instandhaltungsrücklage"));
        gruppe(QStringLiteral("RL4"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Solidaritätszuschlag aus Zinsen zur Instandhaltungsrücklage"));
        return;
    }
    const bool m1 = Auswertungsart == 1;
    gruppe(m1 ? QStringLiteral("KUW") : QStringLiteral("KAM"), {}, QStringLiteral("Umlegbare Kosten"));
    sminusH = true;
    // The same cost positions run twice, here with the tenant's percentage and below with the
    // owner's. One split 70 to 30 appears in both groups, each time with its own part.
    gruppe(m1 ? QStringLiteral("AW") : QStringLiteral("A"), QStringLiteral("Mieteranteil"), {});
    gruppe(m1 ? QStringLiteral("KNW") : QStringLiteral("KAE"), {}, QStringLiteral("Nicht umlegbare Kosten"));
    gruppe(m1 ? QStringLiteral("AW") : QStringLiteral("A"), QStringLiteral("Eigentümeranteil"), {});
    gruppe(m1 ? QStringLiteral("KEW") : QStringLiteral("KEE"), {}, m1 ? QStringLiteral("Einnahmen") : QStringLiteral("Geleistete Zahlungen (Eigentümer)"));
    // Income and payments are shown as H - S, so that receipts come out positive.
    sminusH = false;
    gruppe(m1 ? QStringLiteral("EW") : QStringLiteral("EE"), QStringLiteral("Eigentümeranteil"), {});
    // The plan ends with the income; tenant payments and reserve spending appear only for posted
    // amounts.
    if (m1) return;
    gruppe(QStringLiteral("KEM"), {}, QStringLiteral("Geleistete Zahlungen (Mieter)"));
    gruppe(QStringLiteral("EM"), QStringLiteral("Mieteranteil"), {});
    gruppe(QStringLiteral("KAR"), {}, QStringLiteral("Ausgaben aus der Instandhaltungsrücklage"));
    // Back to S - H, as the withdrawals are spending and the payment groups before them had turned
    // the sign.
    sminusH = true;
    gruppe(QStringLiteral("RL7"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Entnahmen aus der Instandhaltungsrücklage"));
}

} // namespace abrechnung
