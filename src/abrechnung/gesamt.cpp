// The building total: every position of the building in its blocks with key, units and amount,
// the shares of the flats and their occupancies below it, block sums and the result.
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"

#include "platform/vb/konvertierung.h"

namespace abrechnung {

namespace {
// Key kinds whose amount is asked from PositionsbetragErmitteln for the building or the flat
// itself; the other kinds spread a total by units.
bool direkt(int k) { return k == 4 || (k >= 101 && k <= 107); }
QString prozenttext(double p) { return vb::CStr(QVariant(p)); }
} // namespace

// State that gesamtGruppe and its helpers hand to each other during one run. zeilenbetragSetzen
// leaves name2, split2 and teil2 here and overwrites them on the next row, so a caller that needs
// them later has to copy them first.
struct Abrechnung::Gesamtlauf {
    std::vector<double> summen{0.0};
    bool sminusH = true;
    bool mieterKosten = false, mieterZahlung = false;
    bool mehrhaus = false, gebaeudeAufteilung = false, schluessel2Modus = false;
    double heiz = 0, warm = 0;
    qint32 nr = 0;
    double anteil = 0;
    int vorlage = -1;
    QString name2;
    double split2 = 0, teil2 = 0;
    Seitenfelder felder;
    QString anteilfeld;
    // Points into the local row list of gesamtGruppe and is valid only while that group's loop
    // runs.
    const Positionszeile* p = nullptr;
    bool geschrieben = false;
    bool heizzeile = false;
};

// Builds the table group by group in display order. Each gesamtGruppe call appends its rows and
// leaves m_zeile on the last one, and the running result is taken from there after each sum group.
// The order of the calls is therefore part of the calculation, not only of the layout.
void Abrechnung::GesamtabrechnungErstellen(int Tab)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    const int L = steuerspaltenSetzen(f);
    // The rows below write and read this flag as column 8, so the last column L has to be 15.
    SpalteMehrhausAnlage = L - 7;
    Gesamtlauf g;
    WarmwasserFehler[std::size_t(Tab)] = false;
    const bool MA = MehrhausAnlage[std::size_t(Tab)];
    bool heizFehler = false;
    // For a single building the heating costs are the same for each position, so they are worked
    // out once here. With several buildings zeilenbetragSetzen asks for them row by row.
    if (!MA) {
        bool mh = false;
        HeizkostenErmitteln(false, g.heiz, g.warm, mh, false);
        // HeizkostenErmitteln clears m_heizFehler at each start, so the outcome is kept in a local
        // until the end of the run.
        heizFehler = m_heizFehler;
    }
    m_zeile = -1;

    const bool BA = BelegungsdatenAusblenden;
    // With occupancies hidden, the flat and E/M columns get 0. The occupancy column keeps its 1
    // for several buildings, because gebaeudeZeilen puts the building's name into column 3.
    GesamtSpalten = {{QStringLiteral("Abrechnungs-\nposten"), -1, BA ? (MA ? 0.27 : 0.4) : 0.23},
                     {QStringLiteral("Wohnung"), BA ? 0 : 1, 0.1},
                     {QStringLiteral("E\nM"), BA ? 0 : 1, 0.025},
                     {QStringLiteral("Belegung"), (MA || !BA) ? 1 : 0, 0.15},
                     {QStringLiteral("Umlage-\nschlüssel"), -1, BA ? (MA ? 0.22 : 0.34) : 0.14},
                     {QStringLiteral("Gesamtwert\nBelegung"), (MA || !BA) ? 1 : 0, 0.11},
                     {QStringLiteral("Gesamtwert\nAbrechnung"), -1, 0.04}};
    // The order follows the column numbers that gesamtGruppe writes: 5 units, 6 share, 7 amount, 8
    // the flag for the whole plant, 11 to 14 key, position number, key kind and percentage, 15 the
    // row code.
    const Spaltenart arten[] = {Spaltenart::Text,    Spaltenart::Text,     Spaltenart::Text,     Spaltenart::Text,
                                Spaltenart::Text,    Spaltenart::Zahl,     Spaltenart::Betrag,   Spaltenart::Betrag,
                                Spaltenart::Flag,    Spaltenart::Text,     Spaltenart::Zahl,     Spaltenart::Text,
                                Spaltenart::Ganzzahl, Spaltenart::Ganzzahl, Spaltenart::Zahl,    Spaltenart::Text};
    for (int s = 0; s < 16; ++s) f.setSpaltenart(s, arten[s]);

    const bool m1 = Auswertungsart == 1;
    // Reads column 7 of the row m_zeile stands on, so it has to follow directly after the sum
    // group it is meant for. Costs are added and payments taken off: 1200 and 300 of costs less
    // 1400 paid leave 100, a payment still due; a negative result is a credit.
    auto sammeln = [&](bool addieren) {
        const double w = zahl(f.wert(m_zeile, 7));
        g.summen[0] = addieren ? g.summen[0] + w : g.summen[0] - w;
    };
    g.sminusH = true;
    gesamtGruppe(g, m1 ? QStringLiteral("KUW") : QStringLiteral("KAM"), QStringLiteral("Umlegbare Kosten"), {});
    // gesamtGruppe clears this flag when it ends, so it has to be set directly before the group it
    // is for. The same group code called again further down then runs without it and lists the
    // owners instead of the tenants.
    g.mieterKosten = true;
    gesamtGruppe(g, m1 ? QStringLiteral("AW") : QStringLiteral("A"), {}, QStringLiteral("Mieteranteil"));
    gesamtGruppe(g, m1 ? QStringLiteral("FUW") : QStringLiteral("FAM"), QStringLiteral("Summe Umlegbare Kosten"), {});
    sammeln(true);
    gesamtGruppe(g, m1 ? QStringLiteral("KNW") : QStringLiteral("KAE"), QStringLiteral("Nicht umlegbare Kosten"), {});
    gesamtGruppe(g, m1 ? QStringLiteral("AW") : QStringLiteral("A"), {}, QStringLiteral("Eigentümeranteil"));
    gesamtGruppe(g, m1 ? QStringLiteral("FNW") : QStringLiteral("FAE"), QStringLiteral("Summe nicht umlegbare Kosten"), {});
    sammeln(true);
    gesamtGruppe(g, m1 ? QStringLiteral("KEW") : QStringLiteral("KEE"),
                 m1 ? QStringLiteral("Einnahmen") : QStringLiteral("Geleistete Zahlungen (Eigentümer)"), {});
    g.sminusH = false;
    gesamtGruppe(g, m1 ? QStringLiteral("EW") : QStringLiteral("EE"), {}, QStringLiteral("Eigentümeranteil"));
    gesamtGruppe(g, m1 ? QStringLiteral("FEW") : QStringLiteral("FEE"),
                 m1 ? QStringLiteral("Summe Einnahmen") : QStringLiteral("Summe der geleisteten Zahlungen (Eigentümer)"), {});
    sammeln(false);
    // Payments of tenants enter the result only outside Auswertungsart 1.
    if (!m1) {
        gesamtGruppe(g, QStringLiteral("KEM"), QStringLiteral("Geleistete Zahlungen (Mieter)"), {});
        g.mieterZahlung = true;
        gesamtGruppe(g, QStringLiteral("EM"), {}, QStringLiteral("Mieteranteil"));
        gesamtGruppe(g, QStringLiteral("FEM"), QStringLiteral("Summe der geleisteten Zahlungen (Mieter)"), {});
        sammeln(false);
    }
    gesamtGruppe(g, m1 ? QStringLiteral("TSW") : QStringLiteral("TSE"),
                 m1 ? QStringLiteral("Ergebnis") : QStringLiteral("Nachzahlung / (-)Guthaben"), {});
    // Without a result text row the result goes into the last row present, as the sums of
    // groups without a row take theirs from it.
    if (m_zeile >= 0) f.setzen(m_zeile, 7, g.summen[0]);

    // Runs after the result is written, because the added row moves m_zeile. The message appears
    // only if a heating or warm-water position was in the table; otherwise the mark is cleared
    // again, even if the calculation up front had failed.
    if (g.heizzeile && (heizFehler || WarmwasserFehler[std::size_t(Tab)])) {
        WarmwasserFehler[std::size_t(Tab)] = true;
        m_zeile = f.anfuegen();
        f.setzen(m_zeile, 0, QStringLiteral("Fehler! Der Warmwasseranteil der Heizkosten ist nicht berechnet: der Gesamtverbrauch "
                                            "fehlt oder ist nicht größer als der errechnete Warmwasserverbrauch."));
        f.setzen(m_zeile, SpalteZeilenart, QStringLiteral("THF"));
    } else {
        WarmwasserFehler[std::size_t(Tab)] = false;
    }
}

// Appends one row per position of the group. Without anteilfeld the row is a heading or a sum and
// gets only text and code. With it the row also gets key, units and amount, then either one row
// per building or the flats below it, and a second row of the same kind if the position is split
// over two keys.
void Abrechnung::gesamtGruppe(Gesamtlauf& g, const QString& art, const QString& vorgabe, const QString& anteilfeld)
{
    Feld& f = Ergebnis[2];
    g.geschrieben = false;
    g.anteilfeld = anteilfeld;
    g.felder = PositionsFelderBinden(anteilfeld);
    const auto zeilen = positionen(art, anteilfeld);
    for (const auto& p : zeilen) {
        g.p = &p;
        // z stays on the position's own row, while m_zeile moves on with each row added below it.
        const int z = m_zeile = f.anfuegen();
        g.geschrieben = true;
        QString t = text(p[QStringLiteral("Text")]);
        if (t.isEmpty() && !vorgabe.isEmpty()) t = vorgabe;
        f.setzen(z, 0, t);
        f.setzen(z, 15, text(p[QStringLiteral("Art")]));
        if (!anteilfeld.isEmpty()) {
            const Seitenfelder& s = g.felder;
            const QString name = text(p[s.Schluessel1]);
            double split = zahl(p[s.Aufteilung1]);
            // A percentage of 0 means that the position is not split, so the label shows the first
            // key with 100 %.
            if (split == 0) split = 100;
            g.nr = qint32(zahl(p[QStringLiteral("Nr")]));
            f.setzen(z, 4, name.isEmpty() ? QStringLiteral("<fehlt>") : name + QStringLiteral(" (") + prozenttext(split) + QStringLiteral("%)"));
            f.setzen(z, 14, split);
            f.setzen(z, 13, qint32(zahl(p[s.SchluesselArt1])));
            f.setzen(z, 12, g.nr);
            f.setzen(z, 11, p[s.Schluessel1]);
            f.setzen(z, 8, wahr(p[QStringLiteral("MehrhausAnlage")]));
            f.setzen(z, 9, p[s.TextSchluessel1]);
            g.anteil = zahl(p[anteilfeld]);
            f.setzen(z, 10, g.anteil);
            // Has to run before zeilenbetragSetzen, which reads the two flags set here, and after
            // column 8 is filled.
            mehrhausBestimmen(g, z);
            g.schluessel2Modus = false;
            zeilenbetragSetzen(g, z);
            // gebaeudeZeilen runs zeilenbetragSetzen again for each building and overwrites these
            // three values in g; the second key's row below needs those of the whole position.
            const QString name2 = g.name2;
            const double split2 = g.split2, teil2 = g.teil2;
            if (g.gebaeudeAufteilung) gebaeudeZeilen(g, z);
            else if (!BelegungsdatenAusblenden) {
                int zeile = z;
                WohnungsAnteileErmitteln(zeile, g.mieterKosten, g.nr, g.sminusH, g.mieterZahlung, wahr(f.wert(z, 8)));
                m_zeile = zeile;
            }
            // The part under the second key becomes a row of its own, with its own units and
            // flats. A percentage without a key name adds no row.
            if (split2 > 0 && !name2.isEmpty()) {
                const int z2 = m_zeile = f.anfuegen();
                f.setzen(z2, 0, p[QStringLiteral("Text")]);
                f.setzen(z2, 15, text(p[QStringLiteral("Art")]));
                f.setzen(z2, 4, name2 + QStringLiteral(" (") + prozenttext(split2) + QStringLiteral("%)"));
                f.setzen(z2, 14, split2);
                f.setzen(z2, 13, qint32(zahl(p[s.SchluesselArt2])));
                f.setzen(z2, 12, g.nr);
                f.setzen(z2, 11, p[s.Schluessel2]);
                f.setzen(z2, 8, wahr(p[QStringLiteral("MehrhausAnlage")]));
                f.setzen(z2, 9, p[s.TextSchluessel2]);
                f.setzen(z2, 5, UmlageWertErmitteln(p[s.Schluessel2], p[s.SchluesselArt2], true, false, g.mehrhaus));
                // The part that zeilenbetragSetzen took off the first row, so both rows together
                // give the position's amount. With a division by building it is worked out anew
                // below.
                f.setzen(z2, 7, geld(vb::Currency::fromDouble(teil2)));
                if (wahr(f.wert(z2, 8))) f.setzen(z2, 3, QStringLiteral("(Alle Gebäude)"));
                mehrhausBestimmen(g, z2);
                if (g.gebaeudeAufteilung) {
                    // In this mode zeilenbetragSetzen takes off the first key's percentage instead
                    // of the second's. For 1000 split 70 to 30, the first pass takes off 300 and
                    // keeps 700; this pass takes off 700 and keeps 300. It has to stay on during
                    // gebaeudeZeilen, since each building's amount is split the same way.
                    g.schluessel2Modus = true;
                    zeilenbetragSetzen(g, z2);
                    gebaeudeZeilen(g, z2);
                    g.schluessel2Modus = false;
                } else if (!BelegungsdatenAusblenden) {
                    int zeile = z2;
                    WohnungsAnteileErmitteln(zeile, g.mieterKosten, g.nr, g.sminusH, g.mieterZahlung, wahr(f.wert(z2, 8)));
                    m_zeile = zeile;
                }
            }
        }
        // Group codes beginning with F are the sum rows. Their column 7 must be filled before the
        // caller reads it for the running result.
        if (art.startsWith(QLatin1Char('F'))) SummenzeileBerechnen(m_zeile, 2, 7, 7);
    }
    // Both flags hold for one group only; left on, they would make the next group list tenants
    // where it should list owners.
    g.mieterKosten = false;
    g.mieterZahlung = false;
}

// Sorts the row into one of three cases. A position marked for the whole plant is calculated over
// all buildings and not divided. Otherwise, in a settlement of several buildings, the row gets the
// total of all of them and is then divided by building. In a settlement of one building both flags
// stay false.
void Abrechnung::mehrhausBestimmen(Gesamtlauf& g, int zeile)
{
    g.gebaeudeAufteilung = false;
    g.mehrhaus = false;
    if (wahr(Ergebnis[2].wert(zeile, 8))) {
        g.mehrhaus = true;
    } else if (MehrhausAnlage[2]) {
        g.mehrhaus = true;
        g.gebaeudeAufteilung = true;
        g.vorlage = zeile;
        // Column 1 of the selection holds the building number. gebaeudeZeilen leaves AktObjektNr
        // on the last building, so it goes back to the first one here.
        if (Auswahl[2].hatZeilen()) AktObjektNr = qint32(zahl(Auswahl[2].wert(0, 1)));
    }
}

// Fills units (column 5) and amount (column 7) of row r from its own cells, so key, key kind and
// code in columns 11, 13 and 15 must be written before. It then takes the second key's part off
// the amount and leaves that part in g.teil2. It serves position rows and building rows alike;
// g.mehrhaus and AktObjektNr decide what the amount covers.
void Abrechnung::zeilenbetragSetzen(Gesamtlauf& g, int r)
{
    Feld& f = Ergebnis[2];
    const Positionszeile& p = *g.p;
    const int K = int(zahl(f.wert(r, 13)));
    const QString code = text(f.wert(r, 15));
    if (direkt(K)) {
        const vb::Currency a = runden(PositionsbetragErmitteln(g.nr, K, true, true, g.sminusH, code, QString(), g.mehrhaus));
        f.setzen(r, 7, geld(a));
        // There are no units here, so the amount stands in their place; an amount of 0 shows as
        // empty text.
        f.setzen(r, 5, a != vb::Currency() ? geld(a) : QVariant(QString()));
        if (g.mehrhaus) f.setzen(r, 3, QStringLiteral("(Alle Gebäude)"));
    } else {
        f.setzen(r, 5, UmlageWertErmitteln(f.wert(r, 11), K, true, false, g.mehrhaus));
        if (g.mehrhaus) f.setzen(r, 3, QStringLiteral("(Alle Gebäude)"));
        const bool heizung = wahr(p[QStringLiteral("Heizkosten")]), warmwasser = wahr(p[QStringLiteral("Warmwasserkosten")]);
        if (heizung || warmwasser) {
            g.heizzeile = true;
            // The costs calculated up front hold for a single building. With both flags on,
            // HeizkostenErmitteln settles each building alone and adds them up. With mehrhaus
            // alone it treats the plant as one, and with gebaeudeAufteilung alone, as called from
            // gebaeudeZeilen, it takes the building in AktObjektNr.
            double h = g.heiz, w = g.warm;
            if (g.mehrhaus || g.gebaeudeAufteilung) {
                bool mh = g.mehrhaus;
                HeizkostenErmitteln(false, h, w, mh, g.gebaeudeAufteilung);
                // The next call clears m_heizFehler, so a failure of any one building is kept here
                // until the end of the run.
                if (m_heizFehler) WarmwasserFehler[2] = true;
            }
            // A position marked both as heating and as warm water counts as heating.
            f.setzen(r, 7, heizung ? h : w);
        } else {
            const vb::Currency a = PositionsbetragErmitteln(g.nr, K, true, true, g.sminusH, code, QString(), g.mehrhaus);
            // anteil is the percentage of the position that belongs to this group: 60 of an amount
            // of 1000 gives 600.
            f.setzen(r, 7, geld(runden(a.toDouble() * g.anteil / 100)));
        }
    }
    const Seitenfelder& s = g.felder;
    g.name2 = text(p[s.Schluessel2]);
    g.split2 = zahl(p[g.schluessel2Modus ? s.Aufteilung1 : s.Aufteilung2]);
    g.teil2 = 0;
    if (g.split2 > 0 && !g.name2.isEmpty()) {
        // Only the second key's part is calculated and rounded; the first key keeps the rest. For
        // 1000 with 30 % teil2 is 300 and the row keeps 700, and no cent is lost between the two.
        g.teil2 = runden(zahl(f.wert(r, 7)) * g.split2 / 100).toDouble();
        f.setzen(r, 7, geld(betrag(f.wert(r, 7)) - vb::Currency::fromDouble(g.teil2)));
    }
}

// Adds one row per building of the selection below the row vorlage, each with the building's own
// units and amount and, if shown, its flats. The row vorlage keeps the total.
void Abrechnung::gebaeudeZeilen(Gesamtlauf& g, int vorlage)
{
    Feld& f = Ergebnis[2];
    // From here amounts cover only the building in AktObjektNr. gebaeudeAufteilung stays true, so
    // heating costs are also calculated anew for each building.
    g.mehrhaus = false;
    const Feld& a = Auswahl[2];
    for (int k = 0; k <= a.obersteZeile(); ++k) {
        AktObjektNr = qint32(zahl(a.wert(k, 1)));
        const int b = m_zeile = f.anfuegen();
        // Copies key, key kind and code along with the rest, as zeilenbetragSetzen works from
        // those cells. The cells that differ for a building are overwritten afterwards.
        for (int s = 0; s < f.spalten(); ++s) f.setzen(b, s, f.wert(vorlage, s));
        zeilenbetragSetzen(g, b);
        f.setzen(b, 0, QVariant());
        f.setzen(b, 6, f.wert(b, 7));
        f.setzen(b, 3, a.wert(k, 0));
        f.setzen(b, 2, QStringLiteral("G"));
        f.setzen(b, 1, QVariant());
        if (!BelegungsdatenAusblenden) {
            int zeile = b;
            // The flats take their shares from column 7 of row b, so the building's amount has to
            // stand there until this call returns.
            WohnungsAnteileErmitteln(zeile, g.mieterKosten, g.nr, g.sminusH, g.mieterZahlung, false);
            m_zeile = zeile;
        }
        f.setzen(b, 6, f.wert(b, 7));
        // The total is already in column 7 of the row vorlage; with 0 here a sum over that column
        // counts it once. The building's amount remains visible in column 6.
        f.setzen(b, 7, qint32(0));
    }
}

// Appends the flats and their occupancies below row Zeile and calculates each one's units and
// share from that row's key and amount. On return Zeile is the last row added, or unchanged if
// there was none. The two tenant flags choose the occupancies: with either one the let ones, with
// neither the owners. With MieterKostenFlag the vacancies follow as well.
void Abrechnung::WohnungsAnteileErmitteln(int& Zeile, bool MieterKostenFlag, qint32 SuchPosNr, bool SminusHFlag,
                                          bool MieterZahlungFlag, bool MehrhausFlag)
{
    Feld& f = Ergebnis[2];
    // Zeile moves with each new row; b stays on the row that holds the total units and the amount
    // to spread.
    const int b = Zeile;
    QString sql = QStringLiteral("SELECT Nr, Suchname FROM Wohnung");
    if (!MehrhausFlag) sql += QStringLiteral(" WHERE ObjektNr = ") + QString::number(AktObjektNr);
    sql += QStringLiteral(" ORDER BY ObjektNr, WohnungNr");
    const auto wohnungen = zeilenLesen(sql);
    const QString zeitraum = BelegungZeitraumSQL(PeriodeVon, PeriodeBis);
    const int K = int(zahl(f.wert(b, SpalteSchluesselArt)));

    // Each new row takes over the row code and the key label of row b.
    auto zeileAnfuegen = [&](const QVariant& suchname) {
        Zeile = f.anfuegen();
        f.setzen(Zeile, SpalteZeilenart, f.wert(b, SpalteZeilenart));
        f.setzen(Zeile, 1, text(suchname));
        f.setzen(Zeile, 4, f.wert(b, 4));
    };
    // Fills units and share of row r for the occupancy that AktWohnungNr, AktBelegungNr,
    // AktOPKontoNr and Belegungstage describe, so these have to be set before the call.
    auto anteil = [&](int r, bool leerstand) {
        double alt = 0;
        ZeitfaktorSetzen(K, alt);
        if (direkt(K)) {
            // A vacancy has no person: no payments of a person are its own.
            const bool personenbetrag = K >= 101 && K <= 106;
            const vb::Currency a = leerstand && personenbetrag
                                       ? vb::Currency()
                                       : runden(PositionsbetragErmitteln(SuchPosNr, K, false, false, SminusHFlag,
                                                                         text(f.wert(b, SpalteZeilenart)),
                                                                         leerstand ? QString() : AktOPKontoNr, false));
            f.setzen(r, 6, geld(a));
            // Without an amount, column 5 stays Null.
            if (a != vb::Currency()) f.setzen(r, 5, geld(a));
        } else {
            const QVariant eigen = UmlageWertErmitteln(f.wert(b, SpalteSchluessel), K, false, false, false);
            f.setzen(r, 5, eigen);
            const double gesamt = zahl(f.wert(b, 5));
            // Without total units no flat gets a share of the amount.
            if (zahl(eigen) != 0 && gesamt != 0) {
                // The amount is first reduced to the time of the occupancy and rounded, then
                // spread by units. For an amount of 1200, a factor of 0.5 and 80 of 400 units, 600
                // is left to spread and the share is 120.
                const vb::Currency teil = runden(zahl(f.wert(b, 7)) * Zeitfaktor);
                f.setzen(r, 6, geld(runden(zahl(eigen) / gesamt * teil.toDouble())));
            } else {
                f.setzen(r, 6, qint32(0));
            }
        }
        // The factor holds for one occupancy only; the next one starts from the former value.
        Zeitfaktor = alt;
    };

    for (const auto& w : wohnungen) {
        // The flat's row is added before its occupancies are known. The first occupancy fills it,
        // and n tells later ones to add a row of their own. A flat without occupancy thus still
        // shows its name.
        zeileAnfuegen(w[1]);
        AktWohnungNr = qint32(zahl(w[0]));
        int n = 0;
        // The loop below reads the fields by position: 1 and 2 are the dates, 3 the display text,
        // 7 the account, 8 the kind and 9 the occupancy number. A change to the field list has to
        // keep these places. The latest occupancy comes first.
        const auto belegungen = zeilenLesen(
            QStringLiteral("SELECT Personenkonten.Suchname, Belegung.Von, Belegung.Bis,"
                           " ('' + Personenkonten.Suchname + ' von: ' + Format(Belegung.Von, 'dd.mm.yy') + ' - ' + "
                           "IIF(ISNULL(Belegung.Bis), 'offen', Format(Belegung.Bis, 'dd.mm.yy'))) AS Anzeigespalte,"
                           " Wohnung.Nr, Personenkonten.AdressNr, Objekt.Nr, Personenkonten.OPKontoNr, Belegung.Art, Belegung.Nr"
                           " FROM Objekt, Wohnung, Belegung, Personenkonten WHERE Objekt.Nr = Wohnung.ObjektNr"
                           " AND Belegung.AdressNr = Personenkonten.AdressNr AND Belegung.WohnungNr = ")
            + QString::number(AktWohnungNr) + QStringLiteral(" AND Wohnung.Nr = Belegung.WohnungNr")
            + (MieterKostenFlag || MieterZahlungFlag ? QStringLiteral(" AND (Belegung.Art = 'M' AND NOT Belegung.Leerstand)")
                                                     : QStringLiteral(" AND (Belegung.Art = 'E')"))
            + QStringLiteral(" AND (") + zeitraum + QStringLiteral(") ORDER BY Objekt.Nr, Wohnung.Nr, Belegung.Von DESC"));
        for (const auto& o : belegungen) {
            AktOPKontoNr = text(o[7]);
            AktBelegungNr = qint32(zahl(o[9]));
            Belegungstage = BelegungstageErmitteln(o[1], o[2], MieterKostenFlag);
            if (n > 0) zeileAnfuegen(w[1]);
            ++n;
            f.setzen(Zeile, 2, o[8]);
            f.setzen(Zeile, 3, text(o[3]));
            anteil(Zeile, false);
        }
        // In the list of payments a flat without a tenant is left out: its prepared row is the
        // last one, so removing it and stepping back restores the former end.
        if (MieterZahlungFlag && belegungen.empty()) {
            f.zeileEntfernen(Zeile);
            --Zeile;
        }
        // The query above leaves vacancies out in the tenant groups. They are read here on their
        // own, since they have no person to join, and n runs on so that they can fill a row still
        // unused.
        if (MieterKostenFlag) {
            const auto leer = zeilenLesen(
                QStringLiteral("SELECT Belegung.Von, Belegung.Bis, ('Leerstand von: ' + Format(Belegung.Von, 'dd.mm.yy') + ' - ' + "
                               "IIF(ISNULL(Belegung.Bis), 'offen', Format(Belegung.Bis, 'dd.mm.yy'))) AS Anzeigespalte,"
                               " Wohnung.Nr, Objekt.Nr, Belegung.Nr FROM Objekt, Wohnung, Belegung WHERE Objekt.Nr = Wohnung.ObjektNr"
                               " AND Belegung.WohnungNr = ")
                + QString::number(AktWohnungNr)
                + QStringLiteral(" AND Wohnung.Nr = Belegung.WohnungNr AND (Belegung.Art = 'M' AND Belegung.Leerstand) AND (") + zeitraum
                + QStringLiteral(") ORDER BY Objekt.Nr, Wohnung.Nr, Belegung.Von DESC"));
            for (const auto& v : leer) {
                AktBelegungNr = qint32(zahl(v[5]));
                // Clears the account of the tenant handled before, which would otherwise still be
                // set for the vacancy.
                AktOPKontoNr.clear();
                Belegungstage = BelegungstageErmitteln(v[0], v[1], true);
                // 73 days of a period of 365 give 0.2. Without days the factor stays as it was,
                // which also avoids a division by 0.
                if (MieterBelegungstage > 0 && ZeitraumTage > 0) Zeitfaktor = double(MieterBelegungstage) / double(ZeitraumTage);
                if (n > 0) zeileAnfuegen(w[1]);
                ++n;
                // A vacancy is stored with the kind 'M' but shown with the owner's mark.
                f.setzen(Zeile, 2, QStringLiteral("E"));
                f.setzen(Zeile, 3, text(v[2]));
                anteil(Zeile, true);
            }
        }
    }
}

} // namespace abrechnung
