// A grid's table print laid out (`PrintInfo::Seiten`), upright and across on A4, for a journal of
// 1 000, 5 000 and 20 000 bookings (date, document, person, item, text, accounts, amounts: more
// than one page across upright) and for an account list of as many accounts with long names (one
// page across where the names break). The layout weighs several widths of the columns, each laying
// out every row's texts: the time per row is printed for each size and stays flat while the layout
// is linear in the rows.
//   bench/bench_tabellendruck [--laeufe=<n>] [--zeilen=<n>]
//   --zeilen lays out that many rows only (for a profiler).
#include "messen.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrinter>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* const kNamen[] = {"Bergmann, Klaus", "Schäfer, Monika", "Wolf, Daniel", "Krüger, Hans-Peter", "Yılmaz, Ayşe",
                              "Zimmermann-Hohenstein, Friederike", "Ng, Li", "Becker, Jürgen"};
const char* const kArten[] = {"Hausgeld", "Rücklage", "Nebenkosten", "Heizkosten", "Miete"};

struct Spalte {
    const char* kopf;
    int pixel;   // the width in the grid
    bool rechts;
};

// The journal as the booking list shows it: one row per booking.
void journal(ui::XArrayDB& a, ui::TDBGrid& g, int zeilen)
{
    const Spalte spalten[] = {{"Datum", 80, false},  {"BelegNr", 70, false},  {"OPKontoNr", 70, false},
                              {"OP", 90, false},     {"Text", 260, false},    {"AusgKto", 60, false},
                              {"Brutto", 100, true}, {"GegKto", 60, false},   {"Netto", 100, true},
                              {"UStKto", 60, false}, {"USt", 90, true}};
    a.ReDim(1, zeilen, 0, 10);
    for (int z = 1; z <= zeilen; ++z) {
        const QString name = QString::fromUtf8(kNamen[z % 8]), art = QString::fromUtf8(kArten[z % 5]);
        const int monat = 1 + (z * 12) / (zeilen + 1);
        a.setValue(z, 0, QStringLiteral("%1.%2.2026").arg(1 + z % 28, 2, 10, QLatin1Char('0')).arg(monat, 2, 10, QLatin1Char('0')));
        a.setValue(z, 1, QStringLiteral("%1").arg(z, 8, 10, QLatin1Char('0')));
        a.setValue(z, 2, QStringLiteral("%1").arg(1 + z % 40, 5, 10, QLatin1Char('0')));
        a.setValue(z, 3, art);
        a.setValue(z, 4, (z % 3 ? QStringLiteral("Zahlung ") : QString()) + art + QStringLiteral(" 2026/%1 ").arg(monat) + name +
                             (z % 97 == 0 ? QStringLiteral(" Treppenhausreinigungsabrechnungsnachtrag") : QString()));
        a.setValue(z, 5, z % 3 ? QStringLiteral("1200") : QStringLiteral("1400"));
        a.setValue(z, 6, QStringLiteral("%1,%2").arg(100 + z % 9000).arg(z % 100, 2, 10, QLatin1Char('0')));
        a.setValue(z, 7, QStringLiteral("%1").arg(8000 + 10 * (z % 12)));
        a.setValue(z, 8, QStringLiteral("%1,%2").arg(100 + z % 9000).arg(z % 100, 2, 10, QLatin1Char('0')));
        a.setValue(z, 9, z % 4 ? QString() : QStringLiteral("1776"));
        a.setValue(z, 10, z % 4 ? QString() : QStringLiteral("%1,%2").arg(z % 900).arg(z % 100, 2, 10, QLatin1Char('0')));
    }
    g.setArray(&a);
    for (int s = 0; s < 11; ++s) {
        g.Columns()[s].setCaption(QString::fromLatin1(spalten[s].kopf));
        g.Columns()[s].Alignment = spalten[s].rechts ? 1 : 0;
        g.Columns()[s].setWidth(ui::pixelZuTwipsX(spalten[s].pixel));
    }
}

// A totals-and-balances list of as many accounts: number, a long name, kind and four amounts, the
// names breaking so that the figures stand beside them on one page across.
void konten(ui::XArrayDB& a, ui::TDBGrid& g, int zeilen)
{
    const Spalte spalten[] = {{"KontoNr", 100, false}, {"Bezeichnung", 200, false}, {"Art", 80, false}, {"Vorsaldo", 140, true},
                              {"Soll", 140, true},     {"Haben", 140, true},         {"Endsaldo", 200, true}};
    a.ReDim(1, zeilen, 0, 6);
    for (int z = 1; z <= zeilen; ++z) {
        a.setValue(z, 0, QStringLiteral("%1").arg(z, 6, 10, QLatin1Char('0')));
        a.setValue(z, 1, z % 50 == 0 ? QStringLiteral("Zinsertragsrücklagenverwaltungsgebührenabrechnung%1").arg(z % 10)
                                     : QStringLiteral("Gemeinschaftsvermögen Haus %1 ").arg(z % 70) + QString::fromUtf8(kNamen[z % 8]));
        a.setValue(z, 2, z % 2 ? QStringLiteral("Aufwand") : QStringLiteral("Mehrwertsteuer"));
        a.setValue(z, 3, QStringLiteral("%1.450,00 ").arg(18 * (z % 50)) + (z % 2 ? QStringLiteral("S") : QStringLiteral("H")));
        a.setValue(z, 4, QStringLiteral("1.312.%1,29").arg(z % 1000, 3, 10, QLatin1Char('0')));
        a.setValue(z, 5, QStringLiteral("2.380.%1,47").arg(z % 1000, 3, 10, QLatin1Char('0')));
        a.setValue(z, 6, QStringLiteral("1.049.598,%1 H").arg(z % 100, 2, 10, QLatin1Char('0')));
    }
    g.setArray(&a);
    for (int s = 0; s < 7; ++s) {
        g.Columns()[s].setCaption(QString::fromLatin1(spalten[s].kopf));
        g.Columns()[s].Alignment = spalten[s].rechts ? 1 : 0;
        g.Columns()[s].setWidth(ui::pixelZuTwipsX(spalten[s].pixel));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int laeufe = 5, nur = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--laeufe=", 9) == 0) laeufe = std::max(1, std::atoi(argv[i] + 9));
        if (std::strncmp(argv[i], "--zeilen=", 9) == 0) nur = std::max(1, std::atoi(argv[i] + 9));
    }
    const std::vector<int> groessen = nur ? std::vector<int>{nur} : std::vector<int>{1000, 5000, 20000};
    int fehler = 0;
    for (const auto& [liste, fuellen] : {std::pair{"Journal", &journal}, std::pair{"Kontenliste", &konten}})
        for (const QPageLayout::Orientation lage : {QPageLayout::Portrait, QPageLayout::Landscape})
            for (const int n : groessen) {
                ui::XArrayDB a;
                ui::TDBGrid g;
                fuellen(a, g, n);
                QPrinter drucker(QPrinter::HighResolution);
                drucker.setOutputFormat(QPrinter::PdfFormat);
                drucker.setPageOrientation(lage);
                drucker.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
                const QRectF flaeche(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
                size_t seiten = 0;
                const bench::Reihe r = bench::wiederholt(laeufe, [&] { seiten = g.PrintInfo().Seiten(&drucker, flaeche).size(); });
                if (seiten == 0) ++fehler;
                char was[120];
                std::snprintf(was, sizeof was, "%s %s, %d Zeilen, %zu Seiten", liste, lage == QPageLayout::Portrait ? "hoch" : "quer", n,
                              seiten);
                bench::zeile(was, r);
                std::printf("  %.1f µs je Zeile\n", r.median() * 1000 / double(n));
            }
    return fehler ? 3 : 0;
}
