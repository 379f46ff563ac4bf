// The settlement on the large client: one building of 100 flats (owners, tenants with changes
// and vacancies, meter readings and time-key values), 40 cost positions over 80 accounts of the
// large journal, payments by open item. Times the owners' and the tenants' statements of every
// occupancy of the building, as the window computes them one selection after the other, and
// the building total with its breakdown. Goal: all statements under one second.
//   bench/bench_abrechnung [--zeilen=<n>] [--plaene]
//   --plaene prints the slowest statements of the timed run with SQLite's plans.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <vector>

#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/schema.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "grossmandant.h"
#include "messen.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "posting/kontensummen.h"
#include "support/pfade.h"

namespace {

// Builds the settlement client once beside the large client, then computes all its statements
// repeatedly in one process. mandantAnlegen writes the building, its occupancies and the
// positions; laufen drives one Abrechnung object through both selection lists and the building
// total and keeps the cells as text. main calls laufen with grouped reading, once with a query per
// flat as the reference, then grouped again for the medians. The client must be open before
// laufen, which hands the settlement no connection. The exit code tells differing results from a
// missed goal.
constexpr int kWohnungen = 100;
// Cost positions take the numbers 20 to 59 and the payment rows 60 and 61, so a larger count would
// collide with them. Two of the 500 accounts belong to each position.
constexpr int kPositionen = 40;

void ausfuehren(db::Database& d, const QString& sql) { d.Execute(sql, db::dbFailOnError); }

// The client schema without its Journal (the large client brings its own).
QString schemaOhneJournal(const QString& ordner)
{
    QFile f(testpfade::quelle(u"/data/schema.sql"));
    f.open(QIODevice::ReadOnly);
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QStringList behalten;
    // Set from the line that opens the Journal table up to and including the line that starts with
    // the closing bracket. The schema is filtered line by line, so it relies on both standing at
    // the start of a line.
    bool imJournal = false;
    for (const QString& z : zeilen) {
        if (z.startsWith(QStringLiteral("CREATE TABLE Journal"))) imJournal = true;
        if (imJournal) {
            if (z.startsWith(QStringLiteral(");"))) imJournal = false;
            continue;
        }
        // An index on the dropped table would fail when the script runs, so these two go with it.
        if (z.contains(QStringLiteral(" ON Journal (LfdNr)")) || z.contains(QStringLiteral(" ON Journal (Belegdatum)"))) continue;
        behalten << z;
    }
    const QString datei = ordner + QStringLiteral("/schema_ohne_journal.sql");
    QFile aus(datei);
    aus.open(QIODevice::WriteOnly);
    aus.write(behalten.join(QLatin1Char('\n')).toUtf8());
    return datei;
}

// Runs the schema first, then writes all rows in one transaction, which spares a commit per
// insert. `ordner` only receives the filtered script. The inserts use Jet notation: bracketed
// names, True and False, and dates as #month-day-year#.
void mandantAnlegen(const QString& datei, const QString& ordner)
{
    db::Database d = db::workspace().OpenDatabase(datei);
    SkriptAusfuehren(d, schemaOhneJournal(ordner));
    db::workspace().BeginTrans();
    ausfuehren(d, QStringLiteral("INSERT INTO Objekt (Nr, [GebäudeNr], Suchname, Heizkostenabrechnung, Heizkostenverteilung, "
                                 "Brauchwasserprozent) VALUES (1, '1', 'Großanlage', 'S', 'P', 20)"));
    // Accounts 1000 to 5990 in steps of ten. The first 80 are shared out in pairs: 1000 and 1010
    // go to position 20, 1780 and 1790 to position 59. Account 1800 (i = 80) is the heating cost
    // account and, like all after it, has no position.
    for (int i = 0; i < 500; ++i)
        ausfuehren(d, QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung, Heizkostenkonto, "
                                     "[Rücklagenkonto], Abrechnungsposition) VALUES ('%1', 'Konto %1', 'A', False, %2, 0, %3)")
                          .arg(1000 + i * 10)
                          .arg(i == 80 ? 1 : 0)
                          .arg(i < 2 * kPositionen ? QString::number(20 + i / 2) : QStringLiteral("Null")));
    ausfuehren(d, QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, [GültigfürAlleWohnungen], [Zeitschlüssel], "
                                 "Kategorie) VALUES (1, 'Kaltwasser', -1, True, False, 'K')"));
    ausfuehren(d, QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, [GültigfürAlleWohnungen], [Zeitschlüssel], "
                                 "Kategorie) VALUES (2, 'Personen', -1, False, True, 'B')"));
    // Running keys for occupancies, persons and readings. The lambdas capture them by reference,
    // so numbers stay unique across all flats.
    int belegung = 0, adresse = 0, wert = 0;
    auto person = [&](const QString& such) {
        ++adresse;
        ausfuehren(d, QStringLiteral("INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (%1, 'P%1', '%2 %1')").arg(adresse).arg(such));
        return adresse;
    };
    // Writes one occupancy with its two readings: a consumption at point 1 and a time-key value at
    // point 2. The consumption is fitted to 2020 by moving a start in 2019 to 1 January 2020 and
    // an open end to 31 December 2020; the owners' start in 2010 stands. Address 0 is stored as
    // Null, which the vacancies use.
    auto belegen = [&](int w, const QString& art, const QString& von, const QString& bis, int adr, bool leer) {
        ++belegung;
        ausfuehren(d, QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (%1, %2, '%3', %4, %5, %6, %7)")
                          .arg(belegung)
                          .arg(w)
                          .arg(art, von, bis, adr ? QString::number(adr) : QStringLiteral("Null"), leer ? QStringLiteral("True") : QStringLiteral("False")));
        ++wert;
        ausfuehren(d, QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, [Zeitschlüssel], Von, Bis, "
                                     "Umlagefaktor, Verbrauch) VALUES (%1, 1, %2, %3, False, %4, %5, 1, %6)")
                          .arg(wert)
                          .arg(belegung)
                          .arg(w)
                          .arg(von.contains(QStringLiteral("2019")) ? QStringLiteral("#01-01-2020#") : von,
                               bis == QStringLiteral("Null") ? QStringLiteral("#12-31-2020#") : bis)
                          .arg(10 + (w * 7 + belegung) % 40));
        // The time-key value keeps the start of the occupancy and has no end. It depends on the
        // flat alone and runs from 1 to 4, so a vacancy gets one too.
        ++wert;
        ausfuehren(d, QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, [Zeitschlüssel], Von, Bis, "
                                     "Verbrauch) VALUES (%1, 2, %2, %3, True, %4, Null, %5)")
                          .arg(wert)
                          .arg(belegung)
                          .arg(w)
                          .arg(von)
                          .arg(1 + w % 4));
        return belegung;
    };
    // Every flat has an owner. By the remainder of w by 3, 33 flats have no tenant, 34 have one
    // throughout and 33 change tenants with a vacancy between. That makes 100 owner and 133 tenant
    // occupancies, the vacancies counted among the latter.
    for (int w = 1; w <= kWohnungen; ++w) {
        // The area runs from 40 to 99: flat 1 has 41, flat 60 has 40. With 10 shares for each flat
        // the building has 1000.
        ausfuehren(d, QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, [Wohnfläche], [Heizfläche], Miteigentumsanteil, Aufzug) "
                                     "VALUES (%1, 1, '%2', 'Whg %1', %3, %3, %4, False)")
                          .arg(w)
                          .arg(w, 5, 10, QLatin1Char('0'))
                          .arg(40 + w % 60)
                          .arg(10));
        belegen(w, QStringLiteral("E"), QStringLiteral("#01-01-2010#"), QStringLiteral("Null"), person(QStringLiteral("Eigentümer")), false);
        if (w % 3 == 0) continue;   // owner-occupied
        if (w % 3 == 1) {
            belegen(w, QStringLiteral("M"), QStringLiteral("#01-01-2019#"), QStringLiteral("Null"), person(QStringLiteral("Mieter")), false);
        } else {
            // The three periods join without gap or overlap: to 30 April, May and June vacant,
            // from 1 July on.
            belegen(w, QStringLiteral("M"), QStringLiteral("#01-01-2019#"), QStringLiteral("#04-30-2020#"), person(QStringLiteral("Mieter")), false);
            belegen(w, QStringLiteral("M"), QStringLiteral("#05-01-2020#"), QStringLiteral("#06-30-2020#"), 0, true);
            belegen(w, QStringLiteral("M"), QStringLiteral("#07-01-2020#"), QStringLiteral("Null"), person(QStringLiteral("Mieter")), false);
        }
    }
    // Positions: the text rows, 30 allocatable and 10 non-allocatable costs, payments.
    int zeile = 0;
    auto pos = [&](int nr, const QString& art, const QString& felder, const QString& werte) {
        ausfuehren(d, QStringLiteral("INSERT INTO Abrechnungspositionen (Nr, Zeile, Art, [Text]%1) VALUES (%2, %3, '%4', '%4 %2'%5)")
                          .arg(felder)
                          .arg(nr)
                          .arg(++zeile)
                          .arg(art, werte));
    };
    int nr = 1;
    for (const char* t : {"KAM", "FAM", "KAE", "FAE", "KEE", "FEE", "TSE", "KEM", "FEM", "TSM"}) pos(nr++, QString::fromLatin1(t), {}, {});
    const char* schluessel[][2] = {{"Wohnfläche", "0"}, {"Wohnungen", "1"}, {"Kaltwasserverbrauch", "3"}, {"Personen", "-2"}, {"Miteigentumsanteil", "0"}};
    for (int p = 0; p < kPositionen; ++p) {
        // The five keys take turns, so each serves eight of the 40 positions.
        const auto& s = schluessel[p % 5];
        const bool mieter = p < 30;
        const QString seite = mieter ? QStringLiteral("Mieter") : QStringLiteral("Eigentümer");
        QString felder = QStringLiteral(", [%1anteil], [%1schlüssel1], [Art%1schlüssel1]").arg(seite);
        QString werte = QStringLiteral(", 100, '%1', %2").arg(QString::fromUtf8(s[0]), QString::fromLatin1(s[1]));
        // Positions 20, 27, 34, 41, 48 and 55 are split over two keys, 70 by their own and 30 by
        // the number of flats, so that the second key is computed as well.
        if (p % 7 == 0) {
            felder += QStringLiteral(", [%1aufteilung1], [%1schlüssel2], [Art%1schlüssel2], [%1aufteilung2]").arg(seite);
            werte += QStringLiteral(", 70, 'Wohnungen', 1, 30");
        }
        if (seite == QStringLiteral("Mieter")) felder.replace(QStringLiteral("[Mieteranteil]"), QStringLiteral("Mieteranteil"));
        ausfuehren(d, QStringLiteral("INSERT INTO Abrechnungspositionen (Nr, Zeile, Art, [Text]%1) VALUES (%2, %3, 'A', 'Kosten %2'%4)")
                          .arg(felder)
                          .arg(20 + p)
                          .arg(++zeile)
                          .arg(werte));
    }
    pos(60, QStringLiteral("EE"), QStringLiteral(", [Eigentümeranteil], [Eigentümerschlüssel1], [ArtEigentümerschlüssel1]"),
        QStringLiteral(", 100, 'Hausgeld', 101"));
    pos(61, QStringLiteral("EM"), QStringLiteral(", Mieteranteil, [Mieterschlüssel1], [ArtMieterschlüssel1]"),
        QStringLiteral(", 100, 'Mieterzahlungen', 106"));
    db::workspace().CommitTrans();
    // The planner's statistics describe the rows present at this moment, so they are gathered
    // after the commit. They stay in the file for later runs.
    sqlite3_exec(d.sqliteHandle(), "ANALYZE", nullptr, nullptr, nullptr);
    d.Close();
}

// The statements the engine hands SQLite, with their time (--plaene).
struct Anweisungszeit {
    QString sql;
    qint64 ns = 0;
    int anzahl = 0;
};
// Filled by profil and read by plaeneZeigen. The key is the text with its bound values, so the
// same statement with other parameters is a separate entry.
QHash<QString, Anweisungszeit> g_zeiten;

// Callback for SQLITE_TRACE_PROFILE: `p` is the finished statement and `x` points to its run time
// in nanoseconds. The expanded text belongs to the caller and has to be released with
// sqlite3_free; it is null when SQLite cannot build it, and the statement is then left out.
int profil(unsigned, void*, void* p, void* x)
{
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    if (!sql) return 0;
    const QString text = QString::fromUtf8(sql);
    sqlite3_free(sql);
    auto& z = g_zeiten[text];
    z.sql = text;
    z.ns += *static_cast<qint64*>(x);
    ++z.anzahl;
    return 0;
}

// Statements SQLite runs in one settlement run: the schema checks and the readings of the
// settings table (the month lock among them).
struct Zaehler {
    int schema = 0, monatssperre = 0;
};

// Callback for SQLITE_TRACE_STMT, called as a statement starts; `z` is the Zaehler given at
// registration. The text from sqlite3_sql belongs to the statement and must not be freed. The
// search distinguishes upper and lower case.
int zaehlen(unsigned, void* z, void* p, void*)
{
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    if (!sql) return 0;
    auto* zaehler = static_cast<Zaehler*>(z);
    if (std::strstr(sql, "schema_version")) ++zaehler->schema;
    if (std::strstr(sql, "Einstellungen") && std::strstr(sql, "SELECT")) ++zaehler->monatssperre;
    return 0;
}

// Prints the twelve statements with the largest total time, not the slowest single execution: 100
// runs of 2 ms rank before one of 150 ms. Needs the main database open.
void plaeneZeigen()
{
    QList<Anweisungszeit> l = g_zeiten.values();
    std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.ns > b.ns; });
    sqlite3* con = mandant().Hauptdatenbank.sqliteHandle();
    for (int i = 0; i < l.size() && i < 12; ++i) {
        std::printf("%8.1f ms %4dx  %s\n", l[i].ns / 1e6, l[i].anzahl, qPrintable(l[i].sql.left(400)));
        sqlite3_stmt* st = nullptr;
        // The recorded text already holds its values, so it can be prepared again without binding.
        // If that fails, only the plan is missing, and finalizing the null statement does nothing.
        if (sqlite3_prepare_v2(con, ("EXPLAIN QUERY PLAN " + l[i].sql).toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) std::printf("      %s\n", sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
    }
}

// CPU time of the process in ms: on a shared machine the wall time swings with the load.
qint64 cpuMs()
{
    return qint64(std::clock() * 1000.0 / CLOCKS_PER_SEC);
}

struct Lauf {
    // Times in milliseconds, except `abfragen`, which is a number of queries. `einzel` and
    // `einzelCpu` are sums over the statements of both lists.
    qint64 listen = 0, einzel = 0, einzelCpu = 0, gesamt = 0, abfragen = 0;
    int statements = 0;
    QStringList ergebnisse;   // every cell of every statement and of the building total
};

// Turns a result table into one line per row and closes it with an empty line, so that rows moving
// from one table to the next also show up in the comparison.
void festhalten(const abrechnung::Feld& f, QStringList& aus)
{
    for (int z = 0; z < f.zeilen(); ++z) {
        QStringList zellen;
        for (int s = 0; s < f.spalten(); ++s) {
            const QVariant w = f.wert(z, s);
            // canConvert alone would also accept other types that can be turned into Currency; the
            // type check limits this branch to cells that really hold one.
            zellen << (w.canConvert<vb::Currency>() && w.metaType() == QMetaType::fromType<vb::Currency>()
                           ? w.value<vb::Currency>().toInvariantString()
                           : w.toString());
        }
        aus << zellen.join(QLatin1Char('|'));
    }
    aus << QString();
}

// Computes everything once with a fresh Abrechnung, so no state of that object carries over
// between runs. The reading mode is a global switch and stays set until the next call. The lists
// must be filled before the loops, which take their row count from them.
Lauf laufen(bool gruppiert)
{
    abrechnung::gruppiertLesen() = gruppiert;
    Lauf l;
    abrechnung::Abrechnung a;
    a.Daten(0);
    a.AbrechnungsJahr = 2020;
    a.PeriodeVon = QDate(2020, 1, 1);
    a.PeriodeBis = QDate(2020, 12, 31);
    QElapsedTimer uhr;
    uhr.start();
    a.AuswahlListenFuellen(false);
    l.listen = uhr.elapsed();

    uhr.restart();
    qint64 cpu = cpuMs();
    for (int tab : {0, 1}) {
        // obersteZeile is the index of the last row, hence the inclusive bound.
        for (int r = 0; r <= a.Auswahl[std::size_t(tab)].obersteZeile(); ++r) {
            a.AuswahlZeile[std::size_t(tab)] = r;
            // The flag is cleared after the row is chosen, marking the tab as out of date before
            // it is brought up to date.
            a.TabAktuell[std::size_t(tab)] = false;
            a.AbrechnungAktualisieren(tab);
            ++l.statements;
            l.einzel += uhr.elapsed();
            l.einzelCpu += cpuMs() - cpu;
            // Copying the result out is not the calculation's time.
            festhalten(a.Ergebnis[std::size_t(tab)], l.ergebnisse);
            uhr.restart();
            cpu = cpuMs();
        }
    }
    // Read before the building total, whose queries are therefore not in this number.
    l.abfragen = a.abfragen();

    uhr.restart();
    a.AuswahlZeile[2] = 0;
    a.TabAktuell[2] = false;
    a.AbrechnungAktualisieren(2);
    l.gesamt = uhr.elapsed();
    festhalten(a.Ergebnis[2], l.ergebnisse);
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    posting::kontensummenAnmelden();   // as the program at its start
    int zeilen = 1000000;
    for (const QString& arg : app.arguments())
        if (arg.startsWith(QStringLiteral("--zeilen="))) zeilen = arg.mid(9).toInt();
    const QString gross = bench::grossmandant(zeilen);
    // Kept beside the large client and reused by later runs. A change to mandantAnlegen takes
    // effect only once this file has been deleted.
    const QString datei = gross + QStringLiteral(".abrechnung.MDB");
    QTemporaryDir tmp;
    if (!QFile::exists(datei)) {
        // Built beside and renamed at the end: an interrupted run leaves no half-built client.
        const QString neu = gross + QStringLiteral(".neu.MDB");
        // QFile::copy does not overwrite, and a write-ahead log left from an interrupted run must
        // not meet the fresh copy.
        for (const QString& f : {neu, neu + QStringLiteral("-wal"), neu + QStringLiteral("-shm")}) QFile::remove(f);
        QFile::copy(gross, neu);
        mandantAnlegen(neu, tmp.path());
        QFile::rename(neu, datei);
    }

    programm().Arbeitsbereich = &db::workspace();
    FesteListenSetzen();
    const QFileInfo info(datei);
    // HauptdatenbankOeffnen takes no arguments, so folder and file name have to be set before it
    // is called. The folder ends with a slash.
    programm().DatenVerzeichnis = info.absolutePath() + QStringLiteral("/");
    mandant().MandantDatei = info.fileName();
    if (!HauptdatenbankOeffnen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(datei));
        return 1;
    }
    mandant().AktuelleMandantNr = 1;
    mandant().AktuellesBuchungsjahr = 2020;
    ZahlenformateSetzen();
    MonatSperreLesen();
    ZeitraumSetzen(0);

    // The first run on a cold cache, then at least five more; every cell of each must agree with
    // the same statements computed with a query per flat.
    const bool plaene = app.arguments().contains(QStringLiteral("--plaene"));
    // Five is the lower limit as well as the default: --laeufe=2 or a value that is no number
    // still gives five runs.
    int laeufe = 5;
    for (const QString& arg : app.arguments())
        if (arg.startsWith(QStringLiteral("--laeufe="))) laeufe = std::max(5, arg.mid(9).toInt());
    if (plaene) sqlite3_trace_v2(mandant().Hauptdatenbank.sqliteHandle(), SQLITE_TRACE_PROFILE, profil, nullptr);
    const Lauf kalt = laufen(true);
    if (plaene) {
        // An empty mask ends the tracing, so the statements plaeneZeigen prepares are not
        // recorded.
        sqlite3_trace_v2(mandant().Hauptdatenbank.sqliteHandle(), 0, nullptr, nullptr);
        plaeneZeigen();
    }
    // The reference for all comparisons, computed with a query per flat.
    const Lauf einzeln = laufen(false);
    bool gleich = kalt.ergebnisse == einzeln.ergebnisse;
    std::vector<double> wand, cpu, gesamt;
    Zaehler zaehler;
    for (int i = 0; i < laeufe; ++i) {
        // Only the first repeated run is counted. Unlike `abfragen`, these counts include the
        // building total. The callback writes to `zaehler`, so it is removed again right after the
        // run.
        if (i == 0) sqlite3_trace_v2(mandant().Hauptdatenbank.sqliteHandle(), SQLITE_TRACE_STMT, zaehlen, &zaehler);
        const Lauf l = laufen(true);
        if (i == 0) sqlite3_trace_v2(mandant().Hauptdatenbank.sqliteHandle(), 0, nullptr, nullptr);
        gleich = gleich && l.ergebnisse == einzeln.ergebnisse;
        wand.push_back(double(l.einzel));
        cpu.push_back(double(l.einzelCpu));
        gesamt.push_back(double(l.gesamt));
    }
    const double median = bench::median(wand);
    std::printf("Auswahllisten:                          %6lld ms\n", static_cast<long long>(kalt.listen));
    // Flats and positions are fixed words in this text and have to follow kWohnungen and
    // kPositionen.
    std::printf("%d Abrechnungen, 100 Wohnungen, 40 Positionen: Median %.0f ms (%.0f–%.0f), CPU %.0f ms, aus %d Läufen;"
                " erster Lauf %lld ms; Ziel unter 1000 ms\n",
                kalt.statements, median, *std::min_element(wand.begin(), wand.end()), *std::max_element(wand.begin(), wand.end()),
                bench::median(cpu), laeufe, static_cast<long long>(kalt.einzel));
    std::printf("  Anfragen je Lauf %lld; darin PRAGMA schema_version %d, Lesungen der Tabelle Einstellungen %d\n",
                static_cast<long long>(kalt.abfragen), zaehler.schema, zaehler.monatssperre);
    std::printf("  mit einer Anfrage je Wohnung:         %6lld ms, CPU %lld ms (%lld Anfragen)\n", static_cast<long long>(einzeln.einzel),
                static_cast<long long>(einzeln.einzelCpu), static_cast<long long>(einzeln.abfragen));
    std::printf("Gesamtabrechnung mit Aufteilung:        Median %.0f ms (%lld mit einer Anfrage je Wohnung)\n", bench::median(gesamt),
                static_cast<long long>(einzeln.gesamt));
    std::printf("Ergebnisse %s\n", gleich ? "in jedem Lauf gleich" : "VERSCHIEDEN");
    HauptdatenbankSchliessen();
    // Differing results outrank the time: exit code 4 comes before 3, which a median of exactly
    // 1000 ms already yields.
    if (!gleich) return 4;
    return median < 1000 ? 0 : 3;
}
