// Marking the rows of an array list and taking the marked rows in their order, as the posting of
// the standing bookings does before the first booking is written ("Markieren ein" and the
// record selectors, then the rows read once), against a hand loop that copies the same rows of
// the array. Both run in turns; medians of the runs.
//
// Then the whole posting through the list window of the standing bookings (802) on a copy of the
// sample client with 300, 1 000 and 3 000 due entries: "Markieren ein" and "Buchen", its boxes
// answered, against a hand loop handing the same rows to the same posting function without the
// window. After every pair the journal rows both wrote are compared (dates, numbers, texts,
// accounts, amounts, in their order); a difference ends the run with 4. Run it from a scratch
// folder: the client copy is written there.
//   bench/bench_marken [--laeufe=<n>] [--nur-buchen] [--zeilen=<n>]
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "listen/auswertung.h"
#include "listen/dauerbuchen.h"
#include "listen/window/stammtabellen.h"
#include "beispielmandant.h"
#include "messen.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"
#include "platform/vb/currency.h"

namespace {

constexpr int kSpalten = 16;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The rows as the posting takes them.
using Zeilen = QList<QList<QVariant>>;

Zeilen zeilenLesen(ui::TDBGrid& g, const ui::XArrayDB& a)
{
    ui::SelBookmarks marken = g.SelBookmarks();
    Zeilen r;
    const int n = marken.Count();
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int z = marken.Item(i).toInt();
        QList<QVariant> zeile;
        for (int k = 0; k <= a.UpperBound(2); ++k) zeile << a.Value(z, k);
        r << zeile;
    }
    return r;
}

Zeilen handLesen(const ui::XArrayDB& a, const std::vector<int>& reihe)
{
    Zeilen r;
    r.reserve(int(reihe.size()));
    for (int z : reihe) {
        QList<QVariant> zeile;
        for (int k = 0; k <= a.UpperBound(2); ++k) zeile << a.Value(z, k);
        r << zeile;
    }
    return r;
}

double ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// ---- posting the standing bookings ----

constexpr auto kStart = "D-00001";

// The sample client as the active client, its schedule replaced by `n` due entries: templates of
// twelve months each (bank account against fees, amounts of their own), posted in 2026.
bool mandantBereiten(const QString& ordner)
{
    if (!bench::beispielmandantBereiten(ordner, QStringLiteral("TORV001.MDB"))) return false;
    MonatSperreLesen();
    return true;
}

void eintraegeSetzen(int n)
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute(QStringLiteral("DELETE FROM Dauerbuchungen"), db::dbFailOnError);
    d.Execute(QStringLiteral("DELETE FROM Buchungsvorlagen WHERE Nr >= 100"), db::dbFailOnError);
    const int vorlagen = (n + 11) / 12;
    for (int v = 0; v < vorlagen; ++v) {
        const int nr = 100 + v;
        const QString betrag = QStringLiteral("%1.%2").arg(10 + v % 90).arg(v % 100, 2, 10, QLatin1Char('0'));
        d.Execute(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Ausgangskonto, Gegenkonto, UStProzent, Brutto, "
                                 "Netto, UStBetrag, Rechenart, EA, FreieBuchung, Dauerbuchung) VALUES (%1, 'Dauerlauf %1', "
                                 "'1200', '4400', 0, %2, %2, 0, 'B', True, False, True)")
                      .arg(nr)
                      .arg(betrag),
                  db::dbFailOnError);
        for (int m = 1; m <= 12 && v * 12 + m <= n; ++m)
            d.Execute(QStringLiteral("INSERT INTO Dauerbuchungen (VorlagenNr, Monat, Tag, Status) VALUES (%1, %2, %3, False)")
                          .arg(nr)
                          .arg(m)
                          .arg(1 + v % 28),
                      db::dbFailOnError);
    }
}

// What a run wrote, in the journal's order: every field but the running number.
QStringList geschrieben()
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
        QStringLiteral("SELECT Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, Brutto, Netto, UStKonto, UStBetrag, "
                       "UStProzent, Rechenart, EA FROM Journal WHERE Buchungsart = 'DA' AND Buchungstext LIKE 'Dauerlauf *' "
                       "ORDER BY LfdNr"),
        db::dbOpenSnapshot);
    QStringList r;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList z;
        for (int k = 0; k < rs.Fields().Count(); ++k) {
            const QVariant w = rs.Fields(k).Value();
            z << (w.metaType() == QMetaType::fromType<vb::Currency>() ? w.value<vb::Currency>().toInvariantString()
                                                                                                     : w.toString());
        }
        r << z.join(QLatin1Char('|'));
    }
    return r;
}

int erledigt()
{
    return mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen WHERE Status"), db::dbOpenSnapshot)
        .Fields(0)
        .Value()
        .toInt();
}

// Takes back what a run posted: its journal rows and the schedule's marks.
void zuruecksetzen()
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute(QStringLiteral("DELETE FROM Journal WHERE Buchungsart = 'DA' AND Buchungstext LIKE 'Dauerlauf *'"), db::dbFailOnError);
    listen::dauerbuchungenStatusZuruecksetzen();
}

int buchenMessen(int n, int laeufe)
{
    eintraegeSetzen(n);
    ui::ScriptedScope antworten;
    listen::StammTabellen f;
    f.Daten(802);
    f.resize(1000, 700);
    f.show();
    QCoreApplication::processEvents();
    auto vorbereiten = [&] {
        zuruecksetzen();
        f.StartbelegNr->setText(QString::fromLatin1(kStart));
        f.DatenErmitteln();
        QCoreApplication::processEvents();
    };
    vorbereiten();
    if (f.auswertung().zeilen.size() != n) {
        std::fprintf(stderr, "Die Vorschau zeigt %lld statt %d Einträge\n", qlonglong(f.auswertung().zeilen.size()), n);
        return 4;
    }
    bench::Vergleich v;
    for (int l = 0; l <= laeufe; ++l) {   // the first pair is not counted
        vorbereiten();
        const QList<QList<QVariant>> zeilen = f.auswertung().zeilen;
        antworten->clear();
        antworten->antworten = {ui::vbYes, ui::vbOK};
        const bench::Zeit fenster = bench::messen([&] {
            f.tool(QStringLiteral("Markieren ein"))->trigger();
            f.tool(QStringLiteral("Buchen"))->trigger();
        });
        const QString bericht = antworten->texte().isEmpty() ? QString() : antworten->texte().last();
        if (!bericht.contains(QStringLiteral("Erzeugte Buchungen: %1\r").arg(n))) {
            std::fprintf(stderr, "Das Fenster hat nicht alle %d Einträge gebucht: %s\n", n, qPrintable(antworten->texte().join(QStringLiteral(" | "))));
            return 4;
        }
        const QStringList ausFenster = geschrieben();
        const int fensterErledigt = erledigt();
        zuruecksetzen();
        listen::Dauerbuchungslauf e;
        const bench::Zeit hand = bench::messen([&] { e = listen::dauerbuchungenBuchen(zeilen, QString::fromLatin1(kStart)); });
        const QStringList vonHand = geschrieben();
        if (e.erzeugt != n || ausFenster != vonHand || fensterErledigt != n || erledigt() != n) {
            std::fprintf(stderr, "Fenster und Handschleife buchen anderes (%d Einträge: %lld und %lld Buchungen)\n", n,
                         qlonglong(ausFenster.size()), qlonglong(vonHand.size()));
            return 4;
        }
        if (l > 0) {
            v.a.add(fenster);
            v.b.add(hand);
        }
    }
    std::printf("%8d  %-22s %10.2f %10.2f %8.2f  (CPU %.2f; je Zeile %.3f / %.3f ms, CPU %.3f / %.3f ms)\n", n,
                "Markieren ein, Buchen", v.a.median(), v.b.median(), v.verhaeltnis(), v.verhaeltnisCpu(), v.a.median() / n,
                v.b.median() / n, v.a.medianCpu() / n, v.b.medianCpu() / n);
    f.close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int laeufe = 5;
    bool nurBuchen = false;
    std::vector<int> zeilen{300, 1000, 3000};
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--laeufe=")) laeufe = std::max(1, a.mid(9).toInt());
        else if (a.startsWith("--zeilen=")) zeilen = {std::max(1, a.mid(9).toInt())};
        else if (a == "--nur-buchen") nurBuchen = true;
    }

    std::printf("%8s  %-22s %10s %10s %8s\n", "Zeilen", "Art", "Marken ms", "Hand ms", "Faktor");
    for (int n : zeilen) {
        if (nurBuchen) break;
        ui::XArrayDB a;
        a.ReDim(1, n, 0, kSpalten - 1);
        for (int z = 1; z <= n; ++z)
            for (int k = 0; k < kSpalten; ++k) a.setValue(z, k, k == 0 ? QVariant(QDate(2026, 1, 1).addDays(z % 365)) : QVariant(z * 100 + k));
        ui::TDBGrid g;
        g.setMultiSelect(1);
        g.setRecordSelectors(true);
        g.setArray(&a);
        g.resize(1000, 600);
        g.show();
        // Every row in list order ("Markieren ein"), and every row one by one from the last up, as
        // record-selector clicks give them.
        std::vector<int> vorwaerts(static_cast<size_t>(n)), rueckwaerts(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            vorwaerts[size_t(i)] = i + 1;
            rueckwaerts[size_t(i)] = n - i;
        }
        struct Art {
            const char* name;
            std::function<void()> markieren;
            const std::vector<int>* reihe;
        };
        const Art arten[] = {
            {"alle (Markieren ein)", [&] { g.SelBookmarks().AddRows(0, n - 1); }, &vorwaerts},
            {"einzeln, letzte zuerst", [&] { for (int z : rueckwaerts) g.SelBookmarks().Add(z); }, &rueckwaerts},
        };
        for (const Art& art : arten) {
            std::vector<double> marken, hand, faktor;
            for (int l = 0; l < laeufe; ++l) {
                g.SelBookmarks().Clear();
                Zeilen m, h;
                const double tm = ms([&] {
                    art.markieren();
                    m = zeilenLesen(g, a);
                });
                const double th = ms([&] { h = handLesen(a, *art.reihe); });
                if (m != h) {
                    std::fprintf(stderr, "Marken und Handschleife geben andere Zeilen (%d)\n", n);
                    return 1;
                }
                marken.push_back(tm);
                hand.push_back(th);
                faktor.push_back(tm / std::max(th, 1e-6));
            }
            std::printf("%8d  %-22s %10.2f %10.2f %8.2f\n", n, art.name, median(marken), median(hand), median(faktor));
        }
    }

    setHeute([] { return QDate(2026, 12, 13); });
    if (!mandantBereiten(QDir::currentPath())) {
        std::fprintf(stderr, "Der Beispielmandant ließ sich nicht öffnen\n");
        return 4;
    }
    for (int n : zeilen)
        if (const int r = buchenMessen(n, laeufe)) return r;
    mandantZuruecksetzen();
    return 0;
}
