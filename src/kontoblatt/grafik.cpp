/*
 * Builds chart models from a value table or from the income and expense figures. Both builders
 * start from one base model carrying the view's settings, then append categories, series names and
 * one row of values per series. Names and values must be added in step, since Reihen[i] names the
 * row Werte[i]. With labels off, empty strings stand in for the names, so the counts stay the
 * same.
 */
#include "kontoblatt/grafik.h"

#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "platform/vb/konvertierung.h"

namespace kontoblatt {

namespace {

// Null and invalid cells count as 0; d starts at 0 so that a cell CDbl cannot convert is drawn as
// 0 too.
double zahl(const QVariant& v)
{
    if (vb::IsNull(v) || !v.isValid()) return 0;
    double d = 0;
    vb::weiterBeiFehler([&] { d = vb::CDbl(v); });
    return d;
}

QString textVon(const QVariant& v) { return vb::IsNull(v) || !v.isValid() ? QString() : vb::CStr(v); }

chart::Modell grundmodell(const QString& titel, const Ansicht& a)
{
    chart::Modell m;
    m.Typ = a.Typ;
    m.Titel = titel;
    m.Legende = a.Legende;
    m.Wertanzeige = a.Wertanzeige;
    if (a.Wertanzeige) m.Wertformat = Zahlenformate(0);
    m.Schriftgroesse = a.Schriftgroesse;
    return m;
}

} // namespace

chart::Modell TabellenModell(const Wertetabelle& werte, const QString& titel, int reihe, const Ansicht& a)
{
    chart::Modell m = grundmodell(titel, a);
    // R and C are the highest indexes, not counts: row 0 and column 0 hold labels, so a table of 3
    // rows gives R = 2 series.
    const int R = int(werte.size()) - 1;
    const int C = werte.isEmpty() ? -1 : int(werte.first().size()) - 1;
    // An empty table or one with labels alone still returns a titled model, only without series.
    if (R < 1 || C < 1) return m;
    for (int j = 1; j <= C; ++j) m.Kategorien << (a.Label ? textVon(werte[0].value(j)) : QString());
    for (int d = 1; d <= R; ++d) {
        // A `reihe` of 0 or less keeps all series; one above R leaves the categories with no
        // series.
        if (reihe >= 1 && d != reihe) continue;
        m.Reihen << (a.Label ? textVon(werte[d].value(0)) : QString());
        QList<double> zeile;
        // In a row shorter than the first, value(j) yields an invalid QVariant, which becomes 0
        // and keeps the row at full length.
        for (int j = 1; j <= C; ++j) zeile << zahl(werte[d].value(j));
        m.Werte << zeile;
    }
    return m;
}

std::array<chart::Modell, 4> EAModelle(const EAWerte& w, int jahr, bool mitVorjahr, const Ansicht& a)
{
    // The second name depends on the same flag as the second row of values below; changing one
    // alone would leave names and values out of step.
    auto reihen = [&](chart::Modell& m, const QString& r1, const QString& r2) {
        m.Reihen << (a.Label ? r1 : QString());
        if (mitVorjahr) m.Reihen << (a.Label ? r2 : QString());
    };
    auto konten = [&](const QString& wort, const QList<GrafikKonto>& liste) {
        chart::Modell m = grundmodell(wort + QLatin1Char(' ') + w.PeriodeText, a);
        reihen(m, w.PeriodeText, w.VorjahrPeriodeText);
        QList<double> z1, z2;
        for (const auto& k : liste) {
            m.Kategorien << (a.Label ? k.Bezeichnung : QString());
            z1 << k.Wert.toDouble();
            z2 << k.Vorjahr.toDouble();
        }
        m.Werte << z1;
        if (mitVorjahr) m.Werte << z2;
        return m;
    };
    std::array<chart::Modell, 4> m;
    m[0] = konten(QStringLiteral("Erlös"), w.ErloesKonten);
    m[1] = konten(QStringLiteral("Aufwand"), w.AufwandKonten);

    m[2] = grundmodell(QStringLiteral("Ergebnis ") + w.PeriodeText, a);
    reihen(m[2], w.PeriodeText, w.VorjahrPeriodeText);
    for (const char* s : {"Erlös", "Aufwand", "Ergebnis"}) m[2].Kategorien << (a.Label ? QString::fromUtf8(s) : QString());
    m[2].Werte << QList<double>{w.SummeErloes.toDouble(), w.SummeAufwand.toDouble(), (w.SummeErloes - w.SummeAufwand).toDouble()};
    if (mitVorjahr)
        m[2].Werte << QList<double>{w.VorjahrErloes.toDouble(), w.VorjahrAufwand.toDouble(), (w.VorjahrErloes - w.VorjahrAufwand).toDouble()};

    m[3] = grundmodell(QStringLiteral("Jahresaufteilung ") + QString::number(jahr), a);
    reihen(m[3], QString::number(jahr), QString::number(jahr - 1));
    QList<double> z1, z2;
    for (int n = 1; n <= 12; ++n) {
        m[3].Kategorien << (a.Label ? ZeitraumText(n, false) : QString());
        // Columns 1 and 2 belong to `jahr`, 3 and 4 to the year before; months count from 1, so
        // row 0 is not read.
        z1 << (w.Monatswerte[n][2] - w.Monatswerte[n][1]).toDouble();
        z2 << (w.Monatswerte[n][4] - w.Monatswerte[n][3]).toDouble();
    }
    m[3].Werte << z1;
    if (mitVorjahr) m[3].Werte << z2;
    return m;
}

} // namespace kontoblatt
