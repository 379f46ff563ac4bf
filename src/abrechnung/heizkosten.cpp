// Heating and warm-water costs of a plant: the joint costs split by the heating-cost ordinance's
// formula or a fixed percentage, plus the directly allocated accounts; and the worked rows of
// the tab "Heizkosten".
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/zahlenformate.h"
#include "platform/db/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/rundenwieformat.h"
#include "posting/journalsql.h"
#include "posting/kontenwerte.h"

#include <cmath>

namespace abrechnung {

namespace {

const QString kTab = QStringLiteral("\t");

QString f4(double x) { return vb::Format(QVariant(x), QStringLiteral("###,###,###,###,##0.0000")); }
// Rounds halves away from zero, so 0.00005 becomes 0.0001. The formula uses values rounded like
// this, so the calculation agrees with the four decimals shown in the rows.
double vierStellen(double x) { return vb::rundenWieFormat(x, 4, vb::Rundung::HalbWegVonNull); }
QString zahltext(double x) { return vb::CStr(QVariant(x)).trimmed(); }

QString grossAnfang(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

// Reads the leading number of a stored text with a point as decimal separator.
double fuehrendeZahl(const QString& s)
{
    // "1234.5 kWh" gives 1234.5. A comma ends the number, so "12,5" gives 12. Empty text, text
    // without a leading number, or one with two points gives 0.
    const QString t = s.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    while (i < t.size() && (t[i].isDigit() || t[i] == QLatin1Char('.'))) ++i;
    bool ok = false;
    const double d = t.left(i).toDouble(&ok);
    return ok ? d : 0;
}

} // namespace

// Name under which the total consumption of a building is stored, for example
// "GesamtverbrauchObjektNr:5Bis:31.12.2020". The number -1 stands for the whole plant. Values
// already stored are found only as long as this form stays the same.
QString Abrechnung::GesamtverbrauchSchluessel(int objektTeil, const QDate& bis) const
{
    return QStringLiteral("GesamtverbrauchObjektNr:") + QString::number(objektTeil) + QStringLiteral("Bis:")
           + bis.toString(QStringLiteral("dd.MM.yyyy"));
}

// Appends a row to Ergebnis(tab) and fills column 0 and the marker.
static int zeileAnfuegen(Feld& f, const QString& text0, const QString& marker = QString())
{
    const int z = f.anfuegen();
    // A null text leaves the cell Null and gives a blank spacer row.
    if (!text0.isNull()) f.setzen(z, 0, text0);
    if (!marker.isEmpty()) f.setzen(z, 3, marker);
    return z;
}

// Adds up the accounts of one kind of heating account into summe and, if asked, lists them in the
// tab. The kinds used here are 1 for joint costs, 2 for direct heating costs and 3 for direct
// warm-water costs. The closing row prints summe itself, so the caller has to pass it in as 0.
void Abrechnung::heizkostenKonten(int kontenart, vb::Currency& summe, const QString& kostentext, bool ueberschrift,
                                  bool auflisten, bool mehrhaus, int tab)
{
    Feld* f = tab >= 0 ? &Ergebnis[std::size_t(tab)] : nullptr;
    const QString sql = QStringLiteral("SELECT KontoNr, Bezeichnung, QXVerbindung FROM Konten WHERE Heizkostenkonto = ")
                        + QString::number(kontenart) + QStringLiteral(" ORDER BY KontoNr");
    bool geoeffnet = true;
    std::vector<std::vector<QVariant>> konten;
    // The account list is kept under its SQL text, because it does not depend on building or
    // period and is asked for again with each building.
    auto it = m_zeilen.constFind(sql);
    if (it != m_zeilen.constEnd()) {
        konten = *it;
    } else {
        try {
            ++m_abfragen;
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
            while (!rs.Eof()) {
                konten.push_back({rs.Fields(0).Value(), rs.Fields(1).Value(), rs.Fields(2).Value()});
                rs.MoveNext();
            }
            m_zeilen.insert(sql, konten);
        } catch (const db::Fehler&) {
            // A failed read is not stored, so the next call tries again. An empty list is a valid
            // result and is stored.
            geoeffnet = false;
        }
    }
    if (!geoeffnet) return;   // no row for the kind, nothing added
    if (konten.empty()) {
        if (auflisten && f) zeileAnfuegen(*f, QStringLiteral("Keine ") + kostentext + QStringLiteral(" vorhanden"));
        return;
    }
    if (ueberschrift && auflisten && f) zeileAnfuegen(*f, grossAnfang(kostentext));
    for (const auto& k : konten) {
        const QString konto = text(k[0]);
        const int quelle = wahr(k[2]) ? mandant().Verbindungsart : 0;
        // Only accounts of source 0 are narrowed to the building. For the whole plant, or for
        // accounts from the other connection, the condition stays empty.
        const QString bedingung = quelle == 0 && !mehrhaus ? QStringLiteral("ObjektNr = ") + QString::number(AktObjektNr) : QString();
        vb::Currency soll, haben;
        // The key has to name everything the sums depend on: account, period, condition, source,
        // planning year and building. If one were left out, a sum of another building or year
        // would be returned. The whole plant is entered as -1, and the year only counts in
        // Auswertungsart 1.
        const QString schluessel = QStringLiteral("Heiz|%1|%2|%3|%4|%5|%6|%7")
                                       .arg(konto, PeriodeVon.toString(Qt::ISODate), PeriodeBis.toString(Qt::ISODate), bedingung)
                                       .arg(quelle)
                                       .arg(Auswertungsart == 1 ? AbrechnungsJahr : 0)
                                       .arg(mehrhaus ? -1 : AktObjektNr);
        auto gemerkt = m_zeilen.constFind(schluessel);
        if (gemerkt != m_zeilen.constEnd()) {
            soll = betrag((*gemerkt)[0][0]);
            haben = betrag((*gemerkt)[0][1]);
        } else {
            try {
                ++m_abfragen;
                // Planned figures fill only soll; haben stays 0. Otherwise gebaeudeKontosumme is
                // asked first for source 0, and the query over the monthly sums runs if it returns
                // false.
                if (Auswertungsart == 1) soll = PlanzahlErmitteln(AbrechnungsJahr, konto, AktObjektNr, mehrhaus);
                else if (quelle != 0 || !gebaeudeKontosumme(konto, PeriodeVon, PeriodeBis, bedingung, soll, haben))
                    MonatssummenSQL(konto, 0, true, PeriodeVon, PeriodeBis, true, soll, haben, bedingung, quelle);
            } catch (const db::Fehler&) {
                // An account whose sums cannot be read counts 0; the others still count.
                soll = haben = vb::Currency();
            }
            // The 0 of an account that could not be read is stored too, so it is not asked for
            // again under the same key.
            m_zeilen.insert(schluessel, {{geld(soll), geld(haben)}});
        }
        // Costs stand on the debit side: 500 soll and 80 haben count as 420, and an account with
        // more haben lowers the sum.
        const vb::Currency b = soll - haben;
        if (auflisten && f) {
            const int z = zeileAnfuegen(*f, kTab + konto + QStringLiteral(" ") + text(k[1]));
            f->setzen(z, 1, geld(b));
        }
        summe += b;
    }
    if (auflisten && f) {
        const int z = zeileAnfuegen(*f, QStringLiteral("Summe ") + kostentext);
        f->setzen(z, 1, geld(summe));
    }
}

// Works out the four parts: AH and AW are the shares of the joint costs for heating and warm
// water, DH and DW the directly allocated accounts. o holds the building's settings and G its
// total consumption. With anzeigen the same steps also write the rows of tab 4, so the figures
// shown are the ones used.
void Abrechnung::heizkostenRechnen(bool anzeigen, bool mehrhaus, const QVariantHash& o, double G, vb::Currency& AH,
                                   vb::Currency& DH, vb::Currency& AW, vb::Currency& DW)
{
    AH = DH = AW = DW = vb::Currency();
    const int tab = anzeigen ? 4 : -1;
    Feld* f = anzeigen ? &Ergebnis[4] : nullptr;
    const QString abrechnung = text(o.value(QStringLiteral("Heizkostenabrechnung")));
    const QString verteilung = text(o.value(QStringLiteral("Heizkostenverteilung")));
    const bool fern = wahr(o.value(QStringLiteral("Fernwärme")));
    const double tw = zahl(o.value(QStringLiteral("Brauchwassergrad")));
    const double Hu = zahl(o.value(QStringLiteral("Heizwert")));
    const bool nachVerordnung = verteilung == QStringLiteral("H");

    // Any value other than "S" leaves all four amounts at 0. This includes the empty settings of a
    // building that could not be read.
    if (abrechnung != QStringLiteral("S")) {
        if (f) zeileAnfuegen(*f, QStringLiteral("Heizkostenabrechnung über Fremdabrechner"), QStringLiteral("T"));
        return;
    }
    // w is the warm-water percentage. With a fixed split it comes from the settings; under the
    // ordinance it starts at 0 and is calculated below from the consumption.
    double w = nachVerordnung ? 0 : zahl(o.value(QStringLiteral("Brauchwasserprozent")));
    if (f) {
        zeileAnfuegen(*f,
                      QStringLiteral("Heizkostenabrechnung nach ")
                          + (nachVerordnung ? QStringLiteral("Heizkostenverordnung §9") + (fern ? QStringLiteral(" für Fernwärme") : QString())
                                            : QStringLiteral("prozentualer Aufteilung")),
                      QStringLiteral("T"));
        if (!nachVerordnung) {
            zeileAnfuegen(*f, kTab + f4(100 - w) + QStringLiteral(" % Kostenanteil für die Heizung"));
            zeileAnfuegen(*f, kTab + f4(w) + QStringLiteral(" % Kostenanteil für Warmwasser"));
        }
        zeileAnfuegen(*f, QString());
        zeileAnfuegen(*f, QStringLiteral("1. Einheitlich entstandene Kosten der Heizanlage"), QStringLiteral("K"));
    }
    vb::Currency E;
    // Comes before the formula rows because it also writes section 1 of the tab.
    heizkostenKonten(1, E, QStringLiteral("einheitlich entstandene Kosten"), false, anzeigen, mehrhaus, tab);

    if (nachVerordnung) {
        const double V = vierStellen(zahl(UmlageWertErmitteln(QStringLiteral("Warmwasserverbrauch"), 6, true, false, mehrhaus)));
        // Energy needed to heat V from 10 degrees to tw. With V 100, tw 60 and Hu 10 this gives
        // 2.5 * 100 * 50 / 10 = 1250 units of fuel; for district heating 2.0 * 100 * 50 = 10000
        // kWh. A heating value of 0 gives 0 instead of a division by 0.
        double B = fern ? 2.0 * V * (tw - 10) : (Hu != 0 ? 2.5 * V * (tw - 10) / Hu : 0);
        B = vierStellen(B);
        // The warm water's part of the total consumption: B 1250 of G 5000 gives 25 %. If G is
        // missing or not greater than B, w becomes 0 and all joint costs count as heating.
        if (G != 0 && G > B) w = vierStellen(B / G * 100);
        else w = 0;
        // A warm-water share that cannot be computed goes onto the statements as a mark.
        if (B > 0 && !(G > B)) m_heizFehler = true;
        if (f) {
            const QString formel = fern ? QStringLiteral("Q = 2,0 * V * (tw - 10)") : QStringLiteral("B = (2,5 * V * (tw -10)) / Hu");
            zeileAnfuegen(*f, QString());
            zeileAnfuegen(*f, QStringLiteral("2. Berechnung ") + (fern ? QStringLiteral("Wärme") : QStringLiteral("Brennstoff"))
                                  + QStringLiteral("verbrauch"),
                          QStringLiteral("K"));
            zeileAnfuegen(*f, QStringLiteral("Formel zur Berechnung der benötigten ")
                                  + (fern ? QStringLiteral("Kilowattstunden Wärmeleistung") : QStringLiteral("Brennstoffeinheiten")));
            zeileAnfuegen(*f, QStringLiteral("zur Erhitzung des Brauchwassers:"));
            zeileAnfuegen(*f, kTab + kTab + formel);
            zeileAnfuegen(*f, (fern ? QStringLiteral("Q:") + kTab + QStringLiteral("Kilowattstunden-Bedarf")
                                    : QStringLiteral("B:") + kTab + QStringLiteral("Brennstoffeinheiten"))
                                  + QStringLiteral(" für Warmwasser"));
            zeileAnfuegen(*f, QStringLiteral("V:") + kTab + QStringLiteral("Warmwasserverbrauch =") + kTab + f4(V) + QStringLiteral(" m³"));
            zeileAnfuegen(*f, QStringLiteral("tw:") + kTab + QStringLiteral("Warmwassertemperatur = ") + kTab + zahltext(tw)
                                  + QStringLiteral(" °C"));
            if (!fern)
                zeileAnfuegen(*f, QStringLiteral("Hu:") + kTab + QStringLiteral("Heizwert Brennstoffeinheit = ") + kTab + zahltext(Hu)
                                      + QStringLiteral(" kWh"));
            // Shows the formula with its numbers filled in. The formula for district heating has
            // no Hu, so the last replacement finds nothing there.
            QVariant eingesetzt = formel;
            Ersetzen(eingesetzt, QStringLiteral("V"), zahltext(V));
            Ersetzen(eingesetzt, QStringLiteral("tw"), zahltext(tw));
            Ersetzen(eingesetzt, QStringLiteral("Hu"), zahltext(Hu));
            zeileAnfuegen(*f, QStringLiteral("Ergibt: ") + kTab + kTab + eingesetzt.toString() + kTab + QStringLiteral(" = ") + f4(B));
            zeileAnfuegen(*f, QString());
            zeileAnfuegen(*f, QStringLiteral("3. Berechnung des Warmwasseraufbereitungsanteils an den Heizkosten"), QStringLiteral("K"));
            zeileAnfuegen(*f, QStringLiteral("Gesamtverbrauch an ")
                                  + (fern ? QStringLiteral("Kilowattstunden") : QStringLiteral("Brennstoffeinheiten")) + QStringLiteral(":")
                                  + kTab + f4(G));
            zeileAnfuegen(*f, QStringLiteral("Errechneter Verbrauch Warmwasseranteil: ") + kTab + f4(B));
            // The message for a missing total appears even when B is 0, whereas m_heizFehler is
            // set only for a B above 0.
            if (G == 0)
                zeileAnfuegen(*f, QStringLiteral("Fehler! Der Gesamtverbrauch fehlt! Bitte geben Sie den Wert ein."));
            else if (!(G > B))
                zeileAnfuegen(*f, QStringLiteral("Fehler! Der Gesamtverbrauch ist kleiner als der errechnete Warmwasserverbrauch! "
                                                 "Bitte geben Sie einen größeren Wert ein."));
            zeileAnfuegen(*f, QStringLiteral("Ergibt einen Kostenanteil für Warmwasser: ") + kTab + f4(w) + QStringLiteral(" %"));
            zeileAnfuegen(*f, QStringLiteral("Ergibt einen Kostenanteil für die Heizung: ") + kTab + f4(100 - w) + QStringLiteral(" %"));
        }
    }
    // Joint costs of 1000 with w at 25 give 750 here and 250 for AW further down.
    AH = runden(E.toDouble() * (100 - w) / 100);
    if (f) {
        zeileAnfuegen(*f, QString());
        // Sections 2 and 3 exist only for the ordinance's formula; with a fixed split this is the
        // second section.
        zeileAnfuegen(*f, (nachVerordnung ? QStringLiteral("4") : QStringLiteral("2")) + QStringLiteral(". Aufteilung nach Heiz- und Warmwasserkosten"),
                      QStringLiteral("K"));
        zeileAnfuegen(*f, QStringLiteral("Heizkosten"));
        const int z = zeileAnfuegen(*f, f4(100 - w) + QStringLiteral(" % der einheitlich entstandenden Kosten von ")
                                            + vb::Format(geld(E), Zahlenformate(2)));
        f->setzen(z, 1, geld(AH));
    }
    // Called between the heading and the total of the heating part, because it lists its accounts
    // in the tab as it adds them up. The warm-water accounts below follow the same order.
    heizkostenKonten(2, DH, QStringLiteral("direkt umlegbare Heizkosten"), true, anzeigen, mehrhaus, tab);
    AW = runden(E.toDouble() * w / 100);
    if (f) {
        int z = zeileAnfuegen(*f, QStringLiteral("Heizkosten gesamt"));
        f->setzen(z, 1, geld(AH + DH));
        // Column 2 holds only the two totals, so they stand apart from the single amounts in
        // column 1.
        f->setzen(z, 2, geld(AH + DH));
        zeileAnfuegen(*f, QString());
        zeileAnfuegen(*f, QStringLiteral("Warmwasserkosten"));
        z = zeileAnfuegen(*f, f4(w) + QStringLiteral(" % der einheitlich entstandenden Kosten von ") + vb::Format(geld(E), Zahlenformate(2)));
        f->setzen(z, 1, geld(AW));
    }
    heizkostenKonten(3, DW, QStringLiteral("direkt umlegbare Warmwasserkosten"), true, anzeigen, mehrhaus, tab);
    if (f) {
        const int z = zeileAnfuegen(*f, QStringLiteral("Warmwasserkosten gesamt"));
        f->setzen(z, 1, geld(AW + DW));
        f->setzen(z, 2, geld(AW + DW));
    }
}

// Finds the settings and the consumption, then has heizkostenRechnen do the work. It has three
// ways: one building, the whole plant as one with its joint consumption, or with Mehrhaus and
// Einzeln each building on its own and the results added. With Anzeigen the result goes only into
// tab 4 and the two totals stay untouched.
void Abrechnung::HeizkostenErmitteln(bool Anzeigen, double& HeizkostenGesamt, double& WarmwasserkostenGesamt,
                                     bool& Mehrhaus, bool Einzeln)
{
    if (Anzeigen) {
        Ergebnis[4].neu(4);
        Ergebnis[4].setSpaltenart(0, Spaltenart::Text);
        Ergebnis[4].setSpaltenart(1, Spaltenart::Betrag);
        Ergebnis[4].setSpaltenart(2, Spaltenart::Betrag);
        Ergebnis[4].setSpaltenart(3, Spaltenart::Text);
    }
    // Cleared on each call, so a caller making several calls has to keep the outcome itself.
    // Within one call a failure of any building remains set.
    m_heizFehler = false;
    // For the whole plant the rows come sorted by number, and the first building's settings then
    // apply to all.
    const auto objekte = zeilenLesen(QStringLiteral("SELECT Nr, Heizkostenabrechnung, Heizkostenverteilung, [Fernwärme], "
                                                    "Brauchwassergrad, Heizwert, Brauchwasserprozent FROM Objekt WHERE Nr ")
                                     + (Mehrhaus ? QStringLiteral("> 0") : QStringLiteral("= ") + QString::number(AktObjektNr))
                                     + QStringLiteral(" ORDER BY Nr"));
    auto alsHash = [](const std::vector<QVariant>& z) {
        QVariantHash h;
        // The names must stand in the same order as the fields of the SELECT above, because values
        // are matched to them by position.
        const char* namen[] = {"Nr", "Heizkostenabrechnung", "Heizkostenverteilung", "Fernwärme", "Brauchwassergrad", "Heizwert",
                               "Brauchwasserprozent"};
        for (std::size_t i = 0; i < z.size() && i < 7; ++i) h.insert(QString::fromUtf8(namen[i]), z[i]);
        return h;
    };
    auto gLesen = [&](int teil) {
        // A planned settlement has no consumption of its own yet, so it uses the value stored for
        // one year earlier: for a period ending 31.12.2021 the one for 31.12.2020.
        const QDate bis = Auswertungsart == 1 ? PeriodeBis.addYears(-1) : PeriodeBis;
        // Read once per period and building: every statement of a run asks for it.
        const QString schluessel = GesamtverbrauchSchluessel(teil, bis);
        const QString merker = QStringLiteral("Gesamtverbrauch|") + schluessel;
        auto it = m_skalare.constFind(merker);
        if (it == m_skalare.constEnd()) it = m_skalare.insert(merker, EinstellungLesen(schluessel, QString()));
        return fuehrendeZahl(it->toString());
    };
    vb::Currency AH, DH, AW, DW;
    // Buildings are settled one by one, so each uses its own settings, accounts and consumption.
    // Display is left out, as the tab shows one calculation only.
    if (Mehrhaus && Einzeln && !Anzeigen) {
        const qint32 gemerkt = AktObjektNr;
        vb::Currency heiz, warm;
        for (const auto& z : objekte) {
            const QVariantHash o = alsHash(z);
            // Account sums and units are read for the building in AktObjektNr, so it has to change
            // before each calculation. The former number is put back after the loop, since the
            // caller goes on working with it.
            AktObjektNr = qint32(zahl(o.value(QStringLiteral("Nr"))));
            heizkostenRechnen(false, false, o, gLesen(AktObjektNr), AH, DH, AW, DW);
            // heizkostenRechnen sets its four results to 0 at each start, so they have to be added
            // up here before the next building.
            heiz += AH + DH;
            warm += AW + DW;
        }
        AktObjektNr = gemerkt;
        Mehrhaus = true;
        HeizkostenGesamt = heiz.toDouble();
        WarmwasserkostenGesamt = warm.toDouble();
        return;
    }
    // A building that cannot be read counts as settled by an outside firm.
    const QVariantHash o = objekte.empty() ? QVariantHash() : alsHash(objekte.front());
    // The joint consumption of the plant is stored under the number -1, not as a sum of the
    // buildings.
    heizkostenRechnen(Anzeigen, Mehrhaus, o, gLesen(Mehrhaus ? -1 : AktObjektNr), AH, DH, AW, DW);
    if (!Anzeigen) {
        HeizkostenGesamt = (AH + DH).toDouble();
        WarmwasserkostenGesamt = (AW + DW).toDouble();
    }
}

} // namespace abrechnung
