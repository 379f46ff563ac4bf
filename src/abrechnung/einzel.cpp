// Owners' and tenants' statements, the budget-plan statement and the reserve overview: the
// frame of line codes, the position lines with their keys and shares, and all statements of a
// building side by side.
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"

#include "platform/vb/konvertierung.h"

namespace abrechnung {

namespace {

// Keys for which positionszeileBerechnen takes the amounts directly from PositionsbetragErmitteln
// and returns before anteilBerechnen, so there is no division by units.
bool betragsschluessel(int k) { return k == 4 || (k >= 101 && k <= 109); }
// For these keys positionszeile sets Zeitfaktor to 1 while it works out the first occupancy, which
// leaves the amount whole to be divided by units alone.
bool zeitOderVerbrauch(int k) { return k <= -2 || k == 2 || k == 3 || k == 5 || k == 6; }
// Keys whose tenants' part is split by days in anteilBerechnen. The set is narrower than
// zeitOderVerbrauch: a key of -4 or below passes there but not here, and takes the
// vacancy-weighted path instead.
bool tageSchluessel(int k) { return k == -2 || k == -3 || k == 2 || k == 3 || k == 5 || k == 6; }

QString prozenttext(double p) { return vb::CStr(QVariant(p)); }

} // namespace

// Working state of one EinzelabrechnungErstellen call, handed by reference to the row writers.
// Some fields hold for the whole run. Others, such as mieterteil, anteilfeld, felder and
// geschrieben, are overwritten by each zeilenartSchreiben call and describe the last code alone.
struct Abrechnung::Einzellauf {
    // Running balance, one entry per occupancy block, indexed like bloecke; the single view uses
    // entry 0.
    std::vector<double> laufsummen;
    double heiz = 0, warm = 0;
    // Copy of m_heizFehler taken right after the building-wide heating calculation, because later
    // calls for Mehrhaus rows can change the member.
    bool heizFehler = false;
    double M = 0;
    bool mehrhaus = false, nebeneinander = false;
    // Passed on to PositionsbetragErmitteln. The frame sets it before each group of codes, and it
    // keeps its value until the next change, so moving a call within the frame can change which
    // value it sees.
    bool sminusH = true;
    // When set, each share is divided into a tenants' part in column teil and the remainder in
    // column ergebnis.
    bool mieterteil = false;
    std::vector<int> bloecke;   // selection rows of the occupancy blocks
    Seitenfelder felder;
    // Name of the position field that holds the share percentage; empty for headings, sums and
    // totals, which then get no position calculation.
    QString anteilfeld;
    bool geschrieben = false;   // the last code wrote at least one row
    bool heizzeile = false;     // a heating or warm-water line was written
};

// Columns of one occupancy block: units of the flat, amount, tenants' part, result.
struct Blockspalten {
    int text, einheiten, betrag, teil, ergebnis;
};

// Column map of one block. The single view has fixed columns and no text column, hence -1. Side by
// side, columns 0 to 3 are shared and blocks follow from column 4, five wide for Tab 0 and four
// for Tab 1: block 1 of Tab 0 has V = 5 and columns 9 to 13, block 1 of Tab 1 has V = 4 and
// columns 8 to 11. In Tab 1 teil and ergebnis are the same column.
static Blockspalten spaltenDesBlocks(int Tab, bool nebeneinander, int block)
{
    if (!nebeneinander) return {-1, 3, 4, 5, Tab == 0 ? 6 : 5};
    const int V = (Tab == 1 ? 4 : 5) * block;
    return {V + 4, V + 5, V + 6, V + 7, Tab == 0 ? V + 8 : V + 7};
}

// Result column of block 0. It must agree with ergebnis from spaltenDesBlocks for block 0, since
// sums are collected and entered through this number while the position lines write through that
// map.
int Abrechnung::ergebnisSpalte(int Tab) const
{
    if (AlleAbrechnungen[std::size_t(Tab)]) return Tab == 0 ? 8 : 7;
    return Tab == 0 ? 6 : 5;
}

// Builds the grid of one Tab: 0 for the owners' side, 1 for the tenants'. Auswertungsart selects
// the frame: 1 the budget plan, 2 the reserve overview (Tab 0 only), other values the statement.
// The frame is a fixed sequence of line codes; costs are added to laufsummen, payments subtracted,
// and the total row is filled from what has been collected up to then, so the order of the calls
// matters.
void Abrechnung::EinzelabrechnungErstellen(int Tab)
{
    if (Tab != 0 && Tab != 1) return;
    if (Tab == 1 && Auswertungsart == 2) return;
    Feld& f = Ergebnis[std::size_t(Tab)];
    Einzellauf l;
    // At least one entry, because the single view uses index 0 even when the selection has no
    // rows.
    l.laufsummen.assign(std::size_t(std::max(1, Auswahl[std::size_t(Tab)].zeilen())), 0.0);
    l.mehrhaus = MehrhausAnlage[std::size_t(Tab)];
    l.nebeneinander = AlleAbrechnungen[std::size_t(Tab)];
    WarmwasserFehler[std::size_t(Tab)] = false;
    if (l.nebeneinander) {
        l.bloecke = blockZeilen(Tab);
        if (l.bloecke.empty()) return;
        // The amounts of the first block depend on the occupancy that is set, so it is selected
        // before any row is written.
        BelegungSetzen(Tab, l.bloecke.front());
    } else {
        f.setSpaltenart(0, Spaltenart::Text);
        f.setSpaltenart(1, Spaltenart::Text);
        f.setSpaltenart(2, Spaltenart::Zahl);
        f.setSpaltenart(3, Spaltenart::Zahl);
        for (int s = 4; s <= ergebnisSpalte(Tab); ++s) f.setSpaltenart(s, Spaltenart::Betrag);
    }
    // The control columns are counted downwards from L. These column members are not kept per Tab:
    // each run sets them anew, and the row writers below rely on them, so this has to precede the
    // first row.
    const int L = steuerspaltenSetzen(f);
    SpalteSchluesselText = L - 8;
    SpalteOPKontoNr = L - 9;
    SpalteWohnungNr = L - 10;
    SpalteBelegungstage = L - 11;
    SpalteMieterBelegungstage = L - 12;
    SpalteVon = L - 13;
    SpalteBis = L - 14;
    SpalteFrei = L - 15;
    SpalteMehrhausAnlage = L - 16;
    SpalteMehrhausBetrag = L - 17;
    f.setSpaltenart(L, Spaltenart::Text);
    f.setSpaltenart(L - 1, Spaltenart::Zahl);
    f.setSpaltenart(L - 2, Spaltenart::Ganzzahl);
    f.setSpaltenart(L - 3, Spaltenart::Ganzzahl);
    f.setSpaltenart(L - 4, Spaltenart::Text);
    f.setSpaltenart(L - 5, Spaltenart::Zahl);
    f.setSpaltenart(L - 6, Spaltenart::Betrag);
    f.setSpaltenart(L - 7, Spaltenart::Betrag);
    f.setSpaltenart(L - 8, Spaltenart::Text);
    f.setSpaltenart(L - 9, Spaltenart::Text);
    f.setSpaltenart(L - 10, Spaltenart::Ganzzahl);
    f.setSpaltenart(L - 11, Spaltenart::Ganzzahl);
    f.setSpaltenart(L - 12, Spaltenart::Ganzzahl);
    f.setSpaltenart(L - 13, Spaltenart::Datum);
    f.setSpaltenart(L - 14, Spaltenart::Datum);
    f.setSpaltenart(L - 16, Spaltenart::Flag);
    f.setSpaltenart(L - 17, Spaltenart::Betrag);

    bool mh = false;
    HeizkostenErmitteln(false, l.heiz, l.warm, mh, false);
    // Saved at once: positionszeileBerechnen calls HeizkostenErmitteln again for Mehrhaus rows and
    // then reads the member for that row alone.
    l.heizFehler = m_heizFehler;
    // Row -1 stands for an empty grid, so that a block starting at abZeile + 1 begins with row 0.
    m_zeile = -1;
    ErgebnisZeile[std::size_t(Tab)] = -1;
    const int R = ergebnisSpalte(Tab);
    const bool m1 = Auswertungsart == 1;

    // Collects the block's sum into the balance: from the sum row, or, when the sum row is
    // missing, from the block's own lines, so that the balance never takes an unrelated value.
    auto sammeln = [&](int abZeile, bool addieren) {
        // When the sum code has just been written, m_zeile is its row. This holds only if sammeln
        // is called directly after the zeilenartSchreiben call for the F code.
        if (l.geschrieben) {
            ZeilenwerteSammeln(Tab, m_zeile, R, l.nebeneinander, l.laufsummen, addieren);
            return;
        }
        const int bloecke = l.nebeneinander ? int(l.bloecke.size()) : 1;
        for (int k = 0; k < bloecke; ++k) {
            double s = 0;
            for (int z = abZeile + 1; z <= m_zeile; ++z) {
                const QString code = text(f.wert(z, SpalteZeilenart));
                // Headings, sum rows and totals are left out, so an amount is not counted a second
                // time through a row that already adds it up.
                if (code.startsWith(QLatin1Char('K')) || code.startsWith(QLatin1Char('F')) || code.startsWith(QLatin1Char('T')))
                    continue;
                s += zahl(f.wert(z, spaltenDesBlocks(Tab, l.nebeneinander, k).ergebnis));
            }
            // Costs go in with plus and payments with minus: 1200 of costs and 1000 of payments
            // leave 200, a Nachzahlung; the reverse leaves -200, which the total's label marks as
            // Guthaben.
            l.laufsummen[std::size_t(k)] += addieren ? s : -s;
        }
    };
    // Reads the current last row, so it is meaningful only while geschrieben says that the sum row
    // was written; the callers check this and use 0 otherwise.
    auto mehrhausWert = [&]() { return zahl(f.wert(m_zeile, SpalteMehrhausBetrag)); };

    if (Tab == 0 && Auswertungsart == 2) {
        zeilenartSchreiben(l, Tab, QStringLiteral("KRL"), QStringLiteral("Entwicklung der Instandhaltungsrücklage"), {}, false, false);
        l.sminusH = false;
        zeilenartSchreiben(l, Tab, QStringLiteral("RL5"), QStringLiteral("Anfangsbestand Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, false);
        l.sminusH = true;
        zeilenartSchreiben(l, Tab, QStringLiteral("RL1"), QStringLiteral("Zuführungen zur Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, false);
        l.sminusH = false;
        zeilenartSchreiben(l, Tab, QStringLiteral("RL7"), QStringLiteral("Entnahmen aus der Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, false);
        zeilenartSchreiben(l, Tab, QStringLiteral("RL6"), QStringLiteral("Endbestand Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, true);
        zeilenartSchreiben(l, Tab, QStringLiteral("KRS"), QStringLiteral("Steuerlich relevante Werte zur Instandhaltungsrücklage"), {}, false, false);
        zeilenartSchreiben(l, Tab, QStringLiteral("RL2"), QStringLiteral("Zinserträge aus der Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, false);
        l.sminusH = true;
        zeilenartSchreiben(l, Tab, QStringLiteral("RL3"), QStringLiteral("Zinsabschlagsteuer aus Zinsen zur Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, false);
        zeilenartSchreiben(l, Tab, QStringLiteral("RL4"), QStringLiteral("Solidaritätszuschlag aus Zinsen zur Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, true);
        zeilenartSchreiben(l, Tab, QStringLiteral("KBR"), QStringLiteral("Ergebnis Rücklagenübersicht"), {}, false, false);
        zeilenartSchreiben(l, Tab, QStringLiteral("RL8"), QStringLiteral("Geplante Zuführungen zur Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, false);
        // The closing total compares plan and actual: planned contributions are added here and the
        // contributions made are subtracted after the repeated RL1 line. With 600 planned and 500
        // made, 100 remains as Rückstand; with 700 made, -100 is an Überzahlung.
        if (l.geschrieben) ZeilenwerteSammeln(Tab, m_zeile, R, l.nebeneinander, l.laufsummen, true);
        zeilenartSchreiben(l, Tab, QStringLiteral("RL1"), QStringLiteral("Zuführungen zur Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, false);
        if (l.geschrieben) ZeilenwerteSammeln(Tab, m_zeile, R, l.nebeneinander, l.laufsummen, false);
        zeilenartSchreiben(l, Tab, QStringLiteral("TRE"), QStringLiteral("(-)Überzahlung / Rückstand"), {}, false, false);
        if (l.geschrieben) SummenEintragen(Tab, m_zeile, R, l.nebeneinander, l.laufsummen);
    } else if (Tab == 0) {
        // Stays set while the cost, payment and result rows of Tab 0 are calculated and is cleared
        // at the end of this branch. An early return added in between would leave it set.
        VerbrauchAlleBelegungen = true;
        int start = m_zeile;
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("KUW") : QStringLiteral("KAM"), QStringLiteral("Umlegbare Kosten"), {}, false, false);
        l.sminusH = true;
        // The one call that asks for the tenants' part: the result column then keeps what remains
        // with the owner, and that remainder is what enters the balance.
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("AW") : QStringLiteral("A"), {}, QStringLiteral("Mieteranteil"), true, false);
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("FUW") : QStringLiteral("FAM"), QStringLiteral("Summe Umlegbare Kosten"), {}, false, false);
        sammeln(start, true);
        double M = l.geschrieben ? mehrhausWert() : 0;
        start = m_zeile;
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("KNW") : QStringLiteral("KAE"), QStringLiteral("Nicht umlegbare Kosten"), {}, false, false);
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("AW") : QStringLiteral("A"), {}, QStringLiteral("Eigentümeranteil"), false, false);
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("FNW") : QStringLiteral("FAE"), QStringLiteral("Summe nicht umlegbare Kosten"), {}, false, false);
        sammeln(start, true);
        // M follows the Mehrhaus column with the opposite sign to laufsummen: costs of 300 and 100
        // give -400 here, and 450 of payments then bring it to 50, whereas the running sum would
        // stand at -50.
        M = -((l.geschrieben ? mehrhausWert() : 0) + M);
        start = m_zeile;
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("KEW") : QStringLiteral("KEE"), m1 ? QStringLiteral("Einnahmen") : QStringLiteral("Geleistete Zahlungen"), {}, false, false);
        l.sminusH = false;
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("EW") : QStringLiteral("EE"), {}, QStringLiteral("Eigentümeranteil"), false, false);
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("FEW") : QStringLiteral("FEE"), m1 ? QStringLiteral("Summe Einnahmen") : QStringLiteral("Summe der geleisteten Zahlungen"), {}, false, false);
        sammeln(start, false);
        M = (l.geschrieben ? mehrhausWert() : 0) + M;
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("TSW") : QStringLiteral("TSE"), m1 ? QStringLiteral("Ergebnis") : QStringLiteral("Nachzahlung / (-)Guthaben"), {}, false, !m1);
        if (l.geschrieben) {
            // Outside the budget plan the total is followed by a spacer row, so m_zeile points at
            // the spacer and the total is one row above. This has to match the leerzeile argument
            // of the call before.
            const int r = m1 ? m_zeile : m_zeile - 1;
            SummenEintragen(Tab, r, R, l.nebeneinander, l.laufsummen);
            ErgebnisZeile[0] = r;
            if (l.mehrhaus) f.setzen(r, SpalteMehrhausBetrag, M);
        }
        if (m1) {
            zeilenartSchreiben(l, Tab, QStringLiteral("TNW"), QStringLiteral("Neue monatliche Vorauszahlung"), {}, false, false);
            // Uses the same running sums as the result row, so it can run only after all blocks
            // have been collected.
            if (l.geschrieben) VorauszahlungEintragen(Tab, m_zeile, R, l.nebeneinander, l.laufsummen);
        } else {
            // Withdrawals from the reserve are listed below the result with a sum of their own.
            // They are not passed to sammeln and leave the balance unchanged.
            zeilenartSchreiben(l, Tab, QStringLiteral("KAR"), QStringLiteral("Ausgaben aus der Instandhaltungsrücklage"), {}, false, false);
            l.sminusH = true;
            zeilenartSchreiben(l, Tab, QStringLiteral("RL7"), QStringLiteral("Entnahmen aus der Instandhaltungsrücklage"), QStringLiteral("Eigentümeranteil"), false, false);
            zeilenartSchreiben(l, Tab, QStringLiteral("FAR"), QStringLiteral("Summe Ausgaben aus der Instandhaltungsrücklage"), {}, false, false);
        }
        VerbrauchAlleBelegungen = false;
    } else {
        int start = m_zeile;
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("KUW") : QStringLiteral("KAM"), QStringLiteral("Umlegbare Kosten"), {}, false, false);
        l.sminusH = true;
        // No tenants' part is requested here: in Tab 1 teil and ergebnis share a column, so a
        // split would have the second write replace the first. The whole share is the result.
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("AW") : QStringLiteral("A"), {}, QStringLiteral("Mieteranteil"), false, false);
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("FUW") : QStringLiteral("FAM"), QStringLiteral("Summe Umlegbare Kosten"), {}, false, false);
        sammeln(start, true);
        // The budget plan has no payments block for Tab 1, so its result is the sum of the
        // allocatable costs.
        if (!m1) {
            start = m_zeile;
            zeilenartSchreiben(l, Tab, QStringLiteral("KEM"), QStringLiteral("Geleistete Zahlungen"), {}, false, false);
            l.sminusH = false;
            zeilenartSchreiben(l, Tab, QStringLiteral("EM"), {}, QStringLiteral("Mieteranteil"), false, false);
            zeilenartSchreiben(l, Tab, QStringLiteral("FEM"), QStringLiteral("Summe der geleisteten Zahlungen"), {}, false, false);
            sammeln(start, false);
        }
        zeilenartSchreiben(l, Tab, m1 ? QStringLiteral("TSW") : QStringLiteral("TSM"), m1 ? QStringLiteral("Ergebnis") : QStringLiteral("Nachzahlung / (-)Guthaben"), {}, false, false);
        if (l.geschrieben) {
            SummenEintragen(Tab, m_zeile, R, l.nebeneinander, l.laufsummen);
            ErgebnisZeile[1] = m_zeile;
        }
        if (m1) {
            zeilenartSchreiben(l, Tab, QStringLiteral("TNW"), QStringLiteral("Neue monatliche Vorauszahlung"), {}, false, false);
            if (l.geschrieben) VorauszahlungEintragen(Tab, m_zeile, R, l.nebeneinander, l.laufsummen);
        }
    }

    // The warm-water share of a heating line could not be computed: the statement says so, and
    // the window does not post it.
    if (l.heizzeile && WarmwasserFehler[std::size_t(Tab)]) {
        // Appended after the totals, so no sum or balance takes this row in.
        const int z = f.anfuegen();
        m_zeile = z;
        BelegungsdatenEintragen(Tab, z);
        f.setzen(z, 0, QStringLiteral("Fehler! Der Warmwasseranteil der Heizkosten ist nicht berechnet: der Gesamtverbrauch "
                                      "fehlt oder ist nicht größer als der errechnete Warmwasserverbrauch."));
        f.setzen(z, SpalteZeilenart, QStringLiteral("THF"));
    } else {
        WarmwasserFehler[std::size_t(Tab)] = false;
    }
    // The block loops move the current occupancy, so the run ends on the first block again, as it
    // began.
    if (l.nebeneinander) BelegungSetzen(Tab, l.bloecke.front());
}

// Writes one row for each entry that positionen returns for the code, and none if there is none. A
// non-empty anteilfeld makes them position lines, which may add a second row or remove the new one
// again; in either case m_zeile is left at the last row of the grid. An F code gets its sums
// calculated from the rows already above it.
void Abrechnung::zeilenartSchreiben(Einzellauf& l, int Tab, const QString& code, const QString& vorgabe,
                                    const QString& anteilfeld, bool tenantPart, bool leerzeile)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    l.geschrieben = false;
    l.mieterteil = tenantPart;
    l.anteilfeld = anteilfeld;
    l.felder = PositionsFelderBinden(anteilfeld);
    const auto zeilen = positionen(code, anteilfeld);
    for (const auto& p : zeilen) {
        m_zeile = f.anfuegen();
        BelegungsdatenEintragen(Tab, m_zeile);
        QString t = text(p[QStringLiteral("Text")]);
        // The default label fills in only when the position has no text of its own.
        if (!vorgabe.isEmpty() && t.isEmpty()) t = vorgabe;
        f.setzen(m_zeile, 0, t);
        f.setzen(m_zeile, SpalteZeilenart, text(p[QStringLiteral("Art")]));
        l.geschrieben = true;
        if (!anteilfeld.isEmpty()) positionszeile(l, Tab, p);
        if (code.startsWith(QLatin1Char('F'))) summenZeile(l, Tab, m_zeile);
    }
    // No spacer without rows, so an absent code leaves no gap. After a spacer m_zeile is one past
    // the last written row, which callers that address that row must allow for.
    if (!zeilen.empty() && leerzeile) {
        m_zeile = f.anfuegen();
        BelegungsdatenEintragen(Tab, m_zeile);
        f.setzen(m_zeile, SpalteZeilenart, QStringLiteral("L"));
    }
}

// Fills the amount columns of a sum row. Side by side, the shared building amount in column 3 is
// summed separately, because the text and units of block 0 in columns 4 and 5 lie between it and
// the first amount in 6 and must not be added up.
void Abrechnung::summenZeile(Einzellauf& l, int Tab, int zeile)
{
    const int R = ergebnisSpalte(Tab);
    if (!l.nebeneinander) {
        SummenzeileBerechnen(zeile, Tab, 4, R);
    } else {
        SummenzeileBerechnen(zeile, Tab, 6, R);
        SummenzeileBerechnen(zeile, Tab, 3, 3);
        for (std::size_t k = 1; k < l.bloecke.size(); ++k) {
            const Blockspalten b = spaltenDesBlocks(Tab, true, int(k));
            SummenzeileBerechnen(zeile, Tab, b.betrag, b.ergebnis);
        }
    }
    if (l.mehrhaus) SummenzeileBerechnen(zeile, Tab, SpalteMehrhausBetrag, SpalteMehrhausBetrag);
}

// Writes a position under its first key and, if a second key with a share above 0 is set, moves
// that share to a second row. Of 1000 with split2 = 40, 600 stays under key 1 and 400 goes to key
// 2. The cut follows split2 alone; split1 is stored and displayed. Zeitfaktor is changed on the
// way and restored at the end.
void Abrechnung::positionszeile(Einzellauf& l, int Tab, const Positionszeile& p)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    const Seitenfelder& s = l.felder;
    const QString name1 = text(p[s.Schluessel1]);
    double split1 = zahl(p[s.Aufteilung1]);
    // A missing first percentage means that the key carries the whole position.
    if (split1 == 0) split1 = 100;
    const int zeile1 = m_zeile;
    const qint32 nr = qint32(zahl(p[QStringLiteral("Nr")]));
    const bool mhZeile = wahr(p[QStringLiteral("MehrhausAnlage")]);
    f.setzen(zeile1, 1, name1.isEmpty() ? QStringLiteral("<fehlt>") : name1 + QStringLiteral(" (") + prozenttext(split1) + QStringLiteral("%)"));
    // The control columns must be filled before the calculation, since positionszeileBerechnen and
    // anteilBerechnen read key kind, key name and share percentage back from the row.
    f.setzen(zeile1, SpalteAufteilung, split1);
    const int k1 = int(zahl(p[s.SchluesselArt1]));
    f.setzen(zeile1, SpalteSchluesselArt, k1);
    f.setzen(zeile1, SpaltePositionNr, nr);
    f.setzen(zeile1, SpalteSchluessel, p[s.Schluessel1]);
    f.setzen(zeile1, SpalteAnteil - 1, wahr(p[QStringLiteral("Heizkosten")]));
    f.setzen(zeile1, SpalteAnteil - 2, wahr(p[QStringLiteral("Warmwasserkosten")]));
    f.setzen(zeile1, SpalteMehrhausAnlage, mhZeile);
    f.setzen(zeile1, SpalteSchluesselText, p[s.TextSchluessel1]);
    f.setzen(zeile1, SpalteAnteil, zahl(p[l.anteilfeld]));

    const double zfGemerkt = Zeitfaktor;
    if (zeitOderVerbrauch(k1)) Zeitfaktor = 1.0;
    positionszeileBerechnen(l, Tab, zeile1, p, 0);
    if (l.nebeneinander) {
        for (std::size_t k = 1; k < l.bloecke.size(); ++k) {
            // Occupancy first, then the time factor, then the amounts, since ZeitfaktorSetzen and
            // the unit lookups are meant for the occupancy now set. The old factor comes back in
            // alt and is restored after each block.
            BelegungSetzen(Tab, l.bloecke[k]);
            // The same offset as V in spaltenDesBlocks; it is set back to 0 after the loop.
            SpaltenVersatz = (Tab == 1 ? 4 : 5) * int(k);
            double alt = 0;
            ZeitfaktorSetzen(k1, alt);
            positionszeileBerechnen(l, Tab, zeile1, p, int(k));
            Zeitfaktor = alt;
        }
        SpaltenVersatz = 0;
        BelegungSetzen(Tab, l.bloecke.front());
        if (zeitOderVerbrauch(k1)) Zeitfaktor = 1.0;
    }
    // If the row was dropped as empty, zeile1 no longer exists, and the second key must not read
    // from it or write to it.
    const bool entfernt = leereZeileEntfernen(l, Tab);

    const QString name2 = text(p[s.Schluessel2]);
    const double split2 = zahl(p[s.Aufteilung2]);
    if (!name2.isEmpty() && split2 > 0 && !entfernt) {
        double M1 = 0;
        if (l.mehrhaus) {
            // The uncut amount is kept, because the second row takes its percentage from it after
            // this row has been reduced.
            M1 = zahl(f.wert(zeile1, SpalteMehrhausBetrag));
            f.setzen(zeile1, SpalteMehrhausBetrag, geld(runden(M1 - M1 * split2 / 100)));
        }
        const bool betragsKey1 = betragsschluessel(k1);
        const Blockspalten b0 = spaltenDesBlocks(Tab, l.nebeneinander, 0);
        vb::Currency P3;
        if (l.nebeneinander) {
            // Key 2's part of the building amount, before any time factor; each block later
            // applies its own factor to it. The first row keeps the difference rather than a
            // rounded percentage of its own, so the two parts add up to the original amount.
            P3 = runden(zahl(f.wert(zeile1, 3)) * split2 / 100);
            f.setzen(zeile1, 3, geld(betrag(f.wert(zeile1, 3)) - P3));
        }
        const vb::Currency P = runden(zahl(f.wert(zeile1, b0.betrag)) * split2 / 100);
        f.setzen(zeile1, b0.betrag, geld(betrag(f.wert(zeile1, b0.betrag)) - P));
        if (!betragsKey1) anteilBerechnen(l, Tab, zeile1, 0);
        if (l.nebeneinander) {
            for (std::size_t k = 1; k < l.bloecke.size(); ++k) {
                BelegungSetzen(Tab, l.bloecke[k]);
                double alt = 0;
                ZeitfaktorSetzen(k1, alt);
                const Blockspalten bk = spaltenDesBlocks(Tab, true, int(k));
                const vb::Currency Pk = runden(zahl(f.wert(zeile1, bk.betrag)) * split2 / 100);
                f.setzen(zeile1, bk.betrag, geld(betrag(f.wert(zeile1, bk.betrag)) - Pk));
                if (!betragsKey1) anteilBerechnen(l, Tab, zeile1, int(k));
                Zeitfaktor = alt;
            }
            BelegungSetzen(Tab, l.bloecke.front());
        }

        const int zeile2 = m_zeile = f.anfuegen();
        BelegungsdatenEintragen(Tab, zeile2);
        f.setzen(zeile2, 0, f.wert(zeile1, 0));
        // The second row carries the same line code, so the collection of a block without a sum
        // row counts it like the first.
        f.setzen(zeile2, SpalteZeilenart, f.wert(zeile1, SpalteZeilenart));
        const int k2 = int(zahl(p[s.SchluesselArt2]));
        f.setzen(zeile2, 1, name2 + QStringLiteral(" (") + prozenttext(split2) + QStringLiteral("%)"));
        f.setzen(zeile2, SpalteAufteilung, split2);
        f.setzen(zeile2, SpalteSchluesselArt, k2);
        f.setzen(zeile2, SpaltePositionNr, nr);
        f.setzen(zeile2, SpalteSchluessel, p[s.Schluessel2]);
        f.setzen(zeile2, SpalteAnteil - 1, f.wert(zeile1, SpalteAnteil - 1));
        f.setzen(zeile2, SpalteAnteil - 2, f.wert(zeile1, SpalteAnteil - 2));
        f.setzen(zeile2, SpalteMehrhausAnlage, mhZeile);
        f.setzen(zeile2, SpalteSchluesselText, p[s.TextSchluessel2]);

        // Starts again from the factor found on entry, so that the 1 forced for key 1 does not
        // carry over to key 2.
        Zeitfaktor = zfGemerkt;
        double alt = 0;
        ZeitfaktorSetzen(k2, alt);
        // The position's share for the whole period, before any time factor.
        const bool heizung = wahr(p[QStringLiteral("Heizkosten")]), warmwasser = wahr(p[QStringLiteral("Warmwasserkosten")]);
        vb::Currency schluessel2;
        if (l.nebeneinander) {
            schluessel2 = runden(P3.toDouble() * Zeitfaktor);
        } else if (betragsKey1) {
            // The key-1 amount is already the occupancy's; its key-2 part is taken as it is.
            schluessel2 = P;
        } else {
            double F;
            // The first row's amount may already contain key 1's time factor, so the full amount
            // is determined afresh and then given key 2's percentage and factor: F = 1200, split2
            // = 40 and a factor of 0.5 give 480 and then 240.
            if (heizung || warmwasser) {
                double h = l.heiz, w = l.warm;
                if (mhZeile) {
                    bool mh = true;
                    HeizkostenErmitteln(false, h, w, mh, false);
                }
                F = heizung ? h : w;
            } else {
                F = runden(PositionsbetragErmitteln(nr, k1, true, true, l.sminusH, text(p[QStringLiteral("Art")]), QString(), mhZeile).toDouble()
                           * zahl(p[l.anteilfeld]) / 100)
                        .toDouble();
            }
            schluessel2 = runden(runden(F * split2 / 100).toDouble() * Zeitfaktor);
        }
        // Building units, own units and amount have to be in the row before anteilBerechnen, which
        // reads all three from the grid.
        f.setzen(zeile2, 2, UmlageWertErmitteln(p[s.Schluessel2], k2, true, false, mhZeile));
        f.setzen(zeile2, b0.einheiten, UmlageWertErmitteln(p[s.Schluessel2], k2, false, false, false));
        f.setzen(zeile2, b0.betrag, geld(schluessel2));
        if (l.nebeneinander) {
            f.setzen(zeile2, 3, geld(P3));
            f.setzen(zeile2, b0.text, Auswahl[std::size_t(Tab)].wert(l.bloecke.front(), 5));
        }
        if (l.mehrhaus) f.setzen(zeile2, SpalteMehrhausBetrag, geld(runden(M1 * split2 / 100)));
        anteilBerechnen(l, Tab, zeile2, 0);
        if (l.nebeneinander) {
            for (std::size_t k = 1; k < l.bloecke.size(); ++k) {
                BelegungSetzen(Tab, l.bloecke[k]);
                double a = 0;
                ZeitfaktorSetzen(k2, a);
                const Blockspalten bk = spaltenDesBlocks(Tab, true, int(k));
                f.setzen(zeile2, bk.betrag, geld(runden(P3.toDouble() * Zeitfaktor)));
                f.setzen(zeile2, bk.einheiten, UmlageWertErmitteln(p[s.Schluessel2], k2, false, false, false));
                f.setzen(zeile2, bk.text, Auswahl[std::size_t(Tab)].wert(l.bloecke[k], 5));
                anteilBerechnen(l, Tab, zeile2, int(k));
                Zeitfaktor = a;
            }
            BelegungSetzen(Tab, l.bloecke.front());
        }
        leereZeileEntfernen(l, Tab);
    }
    // Undoes the changes made for both keys; without it the next position would start with this
    // one's factor.
    Zeitfaktor = zfGemerkt;
}

// Calculates one block of a first-key row. Amount keys are filled in directly; other keys get
// units and an amount, which anteilBerechnen then turns into the share. Values shared by all
// blocks are written with block 0, so that block must come first.
void Abrechnung::positionszeileBerechnen(Einzellauf& l, int Tab, int zeile, const Positionszeile& p, int block)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    const Blockspalten b = spaltenDesBlocks(Tab, l.nebeneinander, block);
    const int k = int(zahl(f.wert(zeile, SpalteSchluesselArt)));
    const qint32 nr = qint32(zahl(p[QStringLiteral("Nr")]));
    const QString code = text(p[QStringLiteral("Art")]);
    const bool mhZeile = wahr(p[QStringLiteral("MehrhausAnlage")]);
    const bool heizung = wahr(p[QStringLiteral("Heizkosten")]), warmwasser = wahr(p[QStringLiteral("Warmwasserkosten")]);
    if (l.nebeneinander) f.setzen(zeile, b.text, Auswahl[std::size_t(Tab)].wert(l.bloecke[std::size_t(block)], 5));

    if (betragsschluessel(k)) {
        if (!l.nebeneinander) {
            f.setzen(zeile, 4, geld(runden(PositionsbetragErmitteln(nr, k, false, false, l.sminusH, code, QString(), mhZeile))));
            const vb::Currency gebaeude = runden(PositionsbetragErmitteln(nr, k, true, true, l.sminusH, code, QString(), mhZeile));
            // A building amount of zero is shown as an empty cell.
            f.setzen(zeile, 2, gebaeude == vb::Currency() ? QVariant(QString()) : geld(gebaeude));
        } else if (block == 0) {
            const vb::Currency gebaeude = runden(PositionsbetragErmitteln(nr, k, true, true, l.sminusH, code, QString(), false));
            f.setzen(zeile, 3, geld(gebaeude));
            if (gebaeude != vb::Currency()) f.setzen(zeile, 2, geld(gebaeude));
        }
        // Limited to the account in AktOPKontoNr, so the block's occupancy must already be set.
        // The columns for units show amounts under these keys.
        vb::Currency ergebnis = runden(PositionsbetragErmitteln(nr, k, false, false, l.sminusH, code, AktOPKontoNr, false));
        if (l.nebeneinander) f.setzen(zeile, b.betrag, geld(ergebnis));
        if (ergebnis != vb::Currency()) f.setzen(zeile, b.einheiten, geld(ergebnis));
        if (l.mieterteil) {
            const vb::Currency teil = runden(MieterAnteilErmitteln(nr, k, false, false, l.sminusH, code));
            f.setzen(zeile, b.teil, geld(teil));
            // The result keeps the remainder: 500 with a tenants' part of 300 leaves 200.
            ergebnis -= teil;
        }
        f.setzen(zeile, b.ergebnis, geld(ergebnis));
        if (l.mehrhaus && block == 0)
            f.setzen(zeile, SpalteMehrhausBetrag, geld(runden(PositionsbetragErmitteln(nr, k, true, true, l.sminusH, code, QString(), true))));
        return;
    }

    const QVariant name = f.wert(zeile, SpalteSchluessel);
    if (block == 0) f.setzen(zeile, 2, UmlageWertErmitteln(name, k, true, false, mhZeile));
    f.setzen(zeile, b.einheiten, UmlageWertErmitteln(name, k, false, false, false));
    const double anteil = zahl(f.wert(zeile, SpalteAnteil));
    if (heizung || warmwasser) {
        l.heizzeile = true;
        // Local copies, so that the figures fetched for a Mehrhaus row do not replace the
        // building-wide ones that later rows use.
        double h = l.heiz, w = l.warm;
        if (mhZeile) {
            bool mh = true;
            HeizkostenErmitteln(false, h, w, mh, false);
            if (m_heizFehler) WarmwasserFehler[std::size_t(Tab)] = true;
        } else if (l.heizFehler) {
            WarmwasserFehler[std::size_t(Tab)] = true;
        }
        const double gesamt = heizung ? h : w;
        if (!l.nebeneinander) {
            f.setzen(zeile, 4, gesamt);
            if (l.mehrhaus) f.setzen(zeile, SpalteMehrhausBetrag, gesamt);
        } else {
            if (block == 0) f.setzen(zeile, 3, gesamt);
            f.setzen(zeile, b.betrag, geld(runden(zahl(f.wert(zeile, 3)) * Zeitfaktor)));
        }
    } else if (!l.nebeneinander) {
        const vb::Currency a = PositionsbetragErmitteln(nr, k, true, true, l.sminusH, code, QString(), mhZeile);
        // Time factor and share are applied before a single rounding: 1200 with a factor of 0.5
        // and a share of 80 percent gives 480.
        f.setzen(zeile, 4, geld(runden(a.toDouble() * Zeitfaktor * anteil / 100)));
        if (l.mehrhaus)
            f.setzen(zeile, SpalteMehrhausBetrag, geld(runden(PositionsbetragErmitteln(nr, k, true, true, l.sminusH, code, QString(), true))));
    } else {
        if (block == 0) {
            const vb::Currency a = PositionsbetragErmitteln(nr, k, true, true, l.sminusH, code, QString(), mhZeile);
            f.setzen(zeile, 3, geld(runden(a.toDouble() * anteil / 100)));
            if (l.mehrhaus)
                f.setzen(zeile, SpalteMehrhausBetrag, geld(runden(PositionsbetragErmitteln(nr, k, true, true, l.sminusH, code, QString(), true))));
        }
        // Takes the building amount that block 0 left in column 3 and applies this block's time
        // factor: 960 with a factor of 0.5 gives 480.
        f.setzen(zeile, b.betrag, geld(runden(zahl(f.wert(zeile, 3)) * Zeitfaktor)));
    }
    anteilBerechnen(l, Tab, zeile, block);
}

// Turns the amount into the share by own units over building units: 1200 × 80 / 400 = 240. It
// works solely from values already in the row, so it can be repeated after the amount was cut for
// a second key. Building units of 0 give a share of 0 instead of a division by zero.
void Abrechnung::anteilBerechnen(Einzellauf& l, int Tab, int zeile, int block)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    const Blockspalten s = spaltenDesBlocks(Tab, l.nebeneinander, block);
    const double gesamt = zahl(f.wert(zeile, 2));
    const double eigen = zahl(f.wert(zeile, s.einheiten));
    const double betragWert = zahl(f.wert(zeile, s.betrag));
    vb::Currency b;
    if (gesamt != 0) b = runden(betragWert * (eigen / gesamt));
    if (!l.mieterteil) {
        f.setzen(zeile, s.ergebnis, geld(b));
        return;
    }
    const int k = int(zahl(f.wert(zeile, SpalteSchluesselArt)));
    if (tageSchluessel(k)) {
        if (MieterBelegungstage > 0 && Belegungstage > 0) {
            vb::Currency r = b;
            // Each tenant's part is rounded by itself and taken off, so the owner's remainder
            // absorbs the rounding differences. With b = 365 over 365 days and tenants of 200 and
            // 100 days, 65 stays with the owner and 300 goes to the tenants. Entry 0 of MieterTage
            // is not counted.
            for (std::size_t j = 1; j < MieterTage.size(); ++j)
                r -= runden(b.toDouble() * MieterTage[j] / Belegungstage);
            f.setzen(zeile, s.teil, geld(b - r));
            f.setzen(zeile, s.ergebnis, geld(r));
        } else {
            // Without tenant days or occupancy days there is nothing to divide by days, and the
            // owner carries the whole share.
            f.setzen(zeile, s.ergebnis, geld(b));
        }
        return;
    }
    // The owner's units u under a unit key: the flat's units weighted by the days of the occupancy
    // without a tenant, u = units × (occupancy days − tenant days) / occupancy days. A vacancy
    // flag means nothing to a unit key, so reading "the units of its vacant periods" through it
    // would leave a fully let flat's tenants nothing; weighted by days, the tenants carry the let
    // units and the owner the rest: a let flat's share is all the tenants', a flat never let is all
    // the owner's. In the budget plan u = 0: the whole allocatable share goes to the tenants' column.
    double u = 0;
    // With 80 units and 292 tenant days out of 365, u = 80 × 73 / 365 = 16. For 1200 over 400
    // units the owner then bears 48 of the 240 and the tenants 192. The check on Belegungstage
    // also prevents a division by zero.
    if (Auswertungsart != 1 && Belegungstage > 0)
        u = eigen * double(Belegungstage - MieterBelegungstage) / double(Belegungstage);
    if (u != 0 && gesamt != 0) {
        const vb::Currency o = runden(betragWert * (u / gesamt));
        f.setzen(zeile, s.teil, geld(b - o));
        f.setzen(zeile, s.ergebnis, geld(o));
    } else {
        f.setzen(zeile, s.teil, geld(b));
    }
}

// Drops the last row if amount, tenants' part and result are zero in each block; one non-zero
// value in any block keeps it for all. Units and the shared building amount do not count.
// Returning true tells the caller that the row index it holds is gone and that m_zeile now points
// at the row before.
bool Abrechnung::leereZeileEntfernen(Einzellauf& l, int Tab)
{
    if (!LeerzeilenAusblenden[std::size_t(Tab)]) return false;
    Feld& f = Ergebnis[std::size_t(Tab)];
    const int bloecke = l.nebeneinander ? int(l.bloecke.size()) : 1;
    for (int k = 0; k < bloecke; ++k) {
        const Blockspalten s = spaltenDesBlocks(Tab, l.nebeneinander, k);
        for (int c = s.betrag; c <= s.ergebnis; ++c)
            if (zahl(f.wert(m_zeile, c)) != 0) return false;
    }
    f.zeileEntfernen(m_zeile);
    --m_zeile;
    return true;
}

} // namespace abrechnung
