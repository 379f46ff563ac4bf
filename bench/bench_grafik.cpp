// The chart of the business evaluation (705, "Grafik") with its values switched on: 21 accounts of
// the sample client, each with the year, the previous year and the change, two of them with the
// bookings of seven digits of December (an income of 1.234.567,89 on 8900, an expense of
// 2.345.678,91 on 4200) and names of 50 characters in one word. Each style drawn in the chart
// window's chart at the sizes it takes in a main window of 1600 × 1000 and of 1024 × 703, with the
// value labels against the same chart without them (what the labels' placing adds), in turns;
// medians of the runs. Run it from a scratch folder: the client copy is written there.
//   bench/bench_grafik [--laeufe=<n>] [--stil=<n>[,<n>…]] [--groesse=<b>x<h>] [--bericht=<datei>]
// `--bericht` writes every label shown, its text and place (and the names, the rings' figures and
// the lines leading to points), per style and size: two builds that place the labels alike write
// the same file. `--laeufe=0` draws each chart once and times that draw alone (for the file, and a
// profiler).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QChart>

#include <cstdio>

#include "core/mandant.h"
#include "kontoblatt/grafik.h"
#include "listen/abfrage.h"
#include "listen/auswertung.h"
#include "listen/listenmodus.h"
#include "beispielmandant.h"
#include "messen.h"
#include "platform/chart/window/vtchart.h"
#include "platform/db/database.h"

namespace {

// The sample client as the active client, with the two large bookings and the two long names.
bool mandantBereiten(const QString& ordner)
{
    if (!bench::beispielmandantBereiten(ordner, QStringLiteral("TORV002.MDB"))) return false;
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute("UPDATE Konten SET Bezeichnung = 'Zinsertragsrücklagenverwaltungsgebührenabrechnung1' WHERE KontoNr = '8900'", db::dbFailOnError);
    d.Execute("UPDATE Konten SET Bezeichnung = 'Instandhaltungsrücklagenentnahmegenehmigungsverfah' WHERE KontoNr = '4200'", db::dbFailOnError);
    d.Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
              "VALUES (9101, 'R1', #12-15-2026#, 'Dachsanierung', '4200', '1200', Null, 2345678.91, 2345678.91, 0, False)",
              db::dbFailOnError);
    d.Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
              "VALUES (9102, 'R2', #12-15-2026#, 'Zinsen', '1200', '8900', Null, 1234567.89, 1234567.89, 0, False)",
              db::dbFailOnError);
    return true;
}

// The evaluation's chart as the list window hands it over: the year against the previous one.
kontoblatt::Wertetabelle bwaTabelle(QString& titel)
{
    const listen::BwaAuswahl auswahl{};
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
        listen::auswertungsAbfrage(listen::listenModus(705), listen::Selektion{}, auswahl, false).sql, db::dbOpenDynaset, db::dbReadOnly);
    const listen::Auswertung a = listen::bwaErmitteln(rs, auswahl, 2026, 1, 12);
    const listen::BwaGrafik g = listen::bwaGrafik(a.zeilen, false, false, 2026, QStringLiteral("Januar"), QStringLiteral("Dezember"),
                                                  QStringLiteral("Änderung"));
    titel = g.titel;
    return g.werte;
}

// Every value label shown, its text and place, and what the labels move: the lines leading back to
// points, the names and the rings' figures. (`gezeigt`: the value labels alone.)
QStringList marken(chart::VtChart& c, qint64& gezeigt)
{
    QStringList r;
    gezeigt = 0;
    const auto zahl = [](double v) { return QString::number(v, 'f', 2); };
    for (QGraphicsItem* i : c.diagramm()->scene()->items(Qt::AscendingOrder)) {
        if (!i->isVisible()) continue;
        const QString ort = zahl(i->pos().x()) + u',' + zahl(i->pos().y()) + u' ' + QString::number(i->rotation()) + u'°';
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) r << t->text() + QStringLiteral(" @ ") + ort, ++gezeigt;
        else if (auto* n = dynamic_cast<QGraphicsTextItem*>(i)) r << QStringLiteral("Text ") + n->toPlainText() + QStringLiteral(" @ ") + ort;
        else if (auto* s = dynamic_cast<QGraphicsLineItem*>(i))
            r << QStringLiteral("Linie %1,%2 %3,%4").arg(zahl(s->line().x1()), zahl(s->line().y1()), zahl(s->line().x2()), zahl(s->line().y2()));
    }
    r.sort();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int laeufe = 3;
    QList<int> stile;
    QList<QSize> groessen{QSize(1596, 810), QSize(1020, 513)};
    QString bericht;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--laeufe="))) laeufe = std::max(0, a.mid(9).toInt());
        else if (a.startsWith(QLatin1String("--stil=")))
            for (const QString& s : a.mid(7).split(u',')) stile << s.toInt();
        else if (a.startsWith(QLatin1String("--groesse="))) groessen = {QSize(a.mid(10).section(u'x', 0, 0).toInt(), a.mid(10).section(u'x', 1, 1).toInt())};
        else if (a.startsWith(QLatin1String("--bericht="))) bericht = a.mid(10);
    }
    if (stile.isEmpty())
        for (int s = 0; s < chart::Diagrammtypen().size(); ++s) stile << s;
    if (!mandantBereiten(QDir::currentPath())) {
        std::fprintf(stderr, "Der Beispielmandant ließ sich nicht kopieren.\n");
        return 1;
    }
    QString titel;
    const kontoblatt::Wertetabelle werte = bwaTabelle(titel);
    std::printf("BWA-Grafik: %lld Konten, %lld Reihen\n", qint64(werte.value(0).size()) - 1, qint64(werte.size()) - 1);
    QStringList zeilen;
    for (const QSize& groesse : groessen) {
        std::printf("\n%d × %d\n", groesse.width(), groesse.height());
        for (const int stil : stile) {
            kontoblatt::Ansicht mit{stil, true, true, true, 10};
            kontoblatt::Ansicht ohne = mit;
            ohne.Wertanzeige = false;
            const chart::Modell mitWerten = kontoblatt::TabellenModell(werte, titel, 0, mit);
            const chart::Modell ohneWerte = kontoblatt::TabellenModell(werte, titel, 0, ohne);
            chart::VtChart c;
            c.resize(groesse);
            c.show();
            QApplication::processEvents();
            // (Drawn as the window draws it: the model, then what its layout queued.)
            const auto zeichnen = [&](const chart::Modell& m) {
                c.setModell(m);
                QApplication::processEvents();
            };
            const QByteArray was = QStringLiteral("%1 (%2)").arg(chart::Diagrammtypen().value(stil)).arg(stil).toUtf8();
            if (laeufe > 0) {
                const bench::Vergleich v = bench::imWechsel(laeufe, [&] { zeichnen(mitWerten); }, [&] { zeichnen(ohneWerte); });
                bench::zeile(was.constData(), v, "mit Werten", "ohne Werte");
                zeichnen(mitWerten);
            } else {
                const bench::Zeit z = bench::messen([&] { zeichnen(mitWerten); });
                std::printf("%s\n  mit Werten   %10.3f ms, CPU %.3f ms, ein Lauf\n", was.constData(), z.wand, z.cpu);
            }
            qint64 gezeigt = 0;
            const QStringList alle = marken(c, gezeigt);
            std::printf("  Marken      %lld von %lld\n", gezeigt, qint64(mitWerten.zeilen()) * mitWerten.spalten());
            zeilen << QStringLiteral("== %1x%2 %3").arg(groesse.width()).arg(groesse.height()).arg(chart::Diagrammtypen().value(stil)) << alle;
            std::fflush(stdout);
        }
    }
    if (!bericht.isEmpty()) {
        QFile f(bericht);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        f.write(zeilen.join(u'\n').toUtf8() + '\n');
    }
    mandantZuruecksetzen();
    return 0;
}
