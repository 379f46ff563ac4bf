// Opening the account sheet of the busiest account (the VAT account 1776, a third of all rows)
// of the large client: the bookings query, the four balances and the rows with their running
// balance, as the window reads them; then the same with the sheet's grid over those rows, its
// columns at their shares and fitted to every row's figures and the sums, as the window shows
// them. Goal: under 50 ms and within 1.1 times the hand computation. Periods: 1 January, 12
// December with eleven months carried forward, 0 the year.
//
// The baseline computes the same sheet by hand on plain SQLite: the opening values, the
// carry-forward and the period's bookings with one bound statement each, the date range inside
// each account condition, the running balance in C++. It comes twice: with the rows' numbers and
// amounts only (what the balances need), and with every row as the window shows it (its day,
// document number, text and contra accounts besides). Before anything is timed all three are run
// for every period code and compared row by row (the whole rows against the second); a difference
// ends the run with exit code 4. Sheet and hand computation run in turns; medians of the pairs and
// of their ratios.
//   bench/bench_kontoblatt [--zeilen=<n>] [--laeufe=<n>] [--plaene] [--periode=<code>] [--ohne-liste]
//   --plaene prints each statement opening the sheet hands SQLite, with its plan; --periode runs
//   one period only, --ohne-liste leaves out the list shown (both for a profiler).
#include "grossmandant.h"
#include "messen.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "kontoblatt/kontoblatt.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/zeilenquelle.h"
#include "posting/kontensummen.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <vector>

namespace {

QString g_datei;
const QString kKonto = QStringLiteral("1776");

struct Blatt {
    vb::Currency ab, vortrag, umsatz;
    QList<kontoblatt::Zeile> zeilen;
};

std::pair<QDate, QDate> spanne(int code) { return kontoblatt::ZeitraumDaten(code, 2020, 1); }

Blatt engine(int code)
{
    kontoblatt::Auswahl a;
    a.KontoNr = kKonto;
    std::tie(a.Von, a.Bis) = spanne(code);
    const kontoblatt::Abfrage q = kontoblatt::BuchungenAbfrage(a);
    const kontoblatt::Salden s = kontoblatt::SaldenErmitteln(a, q);
    Blatt b{s.ABSaldo(), s.VortragSoll - s.VortragHaben, s.Umsatz(), {}};
    b.zeilen = kontoblatt::ZeilenLesen(q, false, false, s.Vorsaldo());
    return b;
}

// Debit and credit of the account in one row: the output account takes the gross amount, the
// contra account the net amount and the VAT account the tax, on the side the row's EA flag gives.
const char* const kSoll = "CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN EA THEN 0 ELSE Brutto END"
                          " WHEN Gegenkonto = ?1 THEN CASE WHEN EA THEN Netto ELSE 0 END"
                          " WHEN UStKonto = ?1 THEN CASE WHEN EA THEN UStBetrag ELSE 0 END END";
const char* const kHaben = "CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN EA THEN Brutto ELSE 0 END"
                           " WHEN Gegenkonto = ?1 THEN CASE WHEN EA THEN 0 ELSE Netto END"
                           " WHEN UStKonto = ?1 THEN CASE WHEN EA THEN 0 ELSE UStBetrag END END";
const char* const kWo = " FROM Journal WHERE (Ausgangskonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3)"
                        " OR (Gegenkonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3) OR (UStKonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3)";

// The contra accounts of the row as the sheet names them: the other two fields (the output
// account's contra account alone where the VAT account is blank); empty where one is Null.
const char* const kGegen = "CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN UStKonto IS NULL OR trim(UStKonto) = '' THEN Gegenkonto"
                           " ELSE Gegenkonto || ',' || UStKonto END"
                           " WHEN Gegenkonto = ?1 THEN CASE WHEN UStKonto IS NULL OR trim(UStKonto) = '' THEN Ausgangskonto"
                           " ELSE Ausgangskonto || ',' || UStKonto END"
                           " WHEN UStKonto = ?1 THEN Ausgangskonto || ',' || Gegenkonto ELSE '' END";

// `ganz`: every row as the window shows it, with its day, document number, text and contra
// accounts (the sheet's texts lie in one string, as the sheet keeps them); otherwise only the
// numbers and amounts the balances need.
class Hand {
public:
    explicit Hand(bool ganz = false) : m_ganz(ganz)
    {
        sqlite3_open_v2(QFile::encodeName(g_datei).constData(), &m_con, SQLITE_OPEN_READONLY, nullptr);
        db::sql::funktionenRegistrieren(m_con);
        sqlite3_exec(m_con, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);   // as the engine's connections
        sqlite3_prepare_v2(m_con, "SELECT ABSoll, ABHaben FROM Kontenwerte WHERE KontoNr = ?1 AND Buchungsjahr = 2020", -1, &m_ab,
                           nullptr);
        const QByteArray summe = QByteArray("SELECT SUM(") + kSoll + ") - SUM(" + kHaben + ")" + kWo;
        sqlite3_prepare_v2(m_con, summe.constData(), -1, &m_summe, nullptr);
        QByteArray zeilen = QByteArray("SELECT LfdNr, Belegdatum, ") + kSoll + ", " + kHaben;
        if (ganz) zeilen += QByteArray(", Belegnummer, Buchungstext, ") + kGegen;
        zeilen += QByteArray(kWo) + " ORDER BY Belegdatum, LfdNr";
        sqlite3_prepare_v2(m_con, zeilen.constData(), -1, &m_zeilen, nullptr);
    }
    ~Hand()
    {
        for (sqlite3_stmt* st : {m_ab, m_summe, m_zeilen}) sqlite3_finalize(st);
        sqlite3_close(m_con);
    }

    Blatt operator()(int code)
    {
        const auto [von, bis] = spanne(code);
        Blatt b;
        binden(m_ab, QDate(), QDate());
        if (sqlite3_step(m_ab) == SQLITE_ROW)
            b.ab = geld(m_ab, 0) - geld(m_ab, 1);
        sqlite3_reset(m_ab);
        if (von > QDate(2020, 1, 1)) {
            binden(m_summe, QDate(2020, 1, 1), von.addDays(-1));
            if (sqlite3_step(m_summe) == SQLITE_ROW) b.vortrag = geld(m_summe, 0);
            sqlite3_reset(m_summe);
        }
        binden(m_zeilen, von, bis);
        if (m_ganz) ganzeZeilen(b);
        else betraege(b);
        sqlite3_reset(m_zeilen);
        return b;
    }

private:
    void betraege(Blatt& b)
    {
        vb::Currency saldo = b.ab + b.vortrag;
        while (sqlite3_step(m_zeilen) == SQLITE_ROW) {
            kontoblatt::Zeile z;
            z.LfdNr = sqlite3_column_int(m_zeilen, 0);
            z.Soll = geld(m_zeilen, 2);
            z.Haben = geld(m_zeilen, 3);
            saldo = saldo + z.Soll - z.Haben;
            z.Saldo = saldo;
            b.umsatz = b.umsatz + z.Soll - z.Haben;
            b.zeilen.append(z);
        }
    }

    void ganzeZeilen(Blatt& b)
    {
        vb::Currency saldo = b.ab + b.vortrag;
        QByteArray texte;
        while (sqlite3_step(m_zeilen) == SQLITE_ROW) {
            kontoblatt::Zeile z;
            z.LfdNr = sqlite3_column_int(m_zeilen, 0);
            const char* tag = reinterpret_cast<const char*>(sqlite3_column_text(m_zeilen, 1));
            if (tag && sqlite3_column_bytes(m_zeilen, 1) >= 10)
                z.Belegdatum = QDate((tag[0] - '0') * 1000 + (tag[1] - '0') * 100 + (tag[2] - '0') * 10 + tag[3] - '0',
                                     (tag[5] - '0') * 10 + tag[6] - '0', (tag[8] - '0') * 10 + tag[9] - '0');
            z.Soll = geld(m_zeilen, 2);
            z.Haben = geld(m_zeilen, 3);
            saldo = saldo + z.Soll - z.Haben;
            z.Saldo = saldo;
            b.umsatz = b.umsatz + z.Soll - z.Haben;
            z.anfang = quint32(texte.size());
            for (int t = 0; t < 3; ++t) {
                if (const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_zeilen, 4 + t)))
                    texte.append(text, sqlite3_column_bytes(m_zeilen, 4 + t));
                z.ende[size_t(t)] = quint32(texte.size());
            }
            std::fill(z.ende.begin() + 3, z.ende.end(), quint32(texte.size()));
            b.zeilen.append(z);
        }
        const auto alle = std::make_shared<const QByteArray>(std::move(texte));
        for (kontoblatt::Zeile& z : b.zeilen) z.texte = alle;
    }

    void binden(sqlite3_stmt* st, const QDate& von, const QDate& bis)
    {
        const QByteArray k = kKonto.toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        if (!von.isValid()) return;
        const QByteArray a = von.toString(Qt::ISODate).toUtf8(), e = bis.toString(Qt::ISODate).toUtf8() + " 23:59:59";
        sqlite3_bind_text(st, 2, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, e.constData(), int(e.size()), SQLITE_TRANSIENT);
    }
    static vb::Currency geld(sqlite3_stmt* st, int spalte)
    {
        return sqlite3_column_type(st, spalte) == SQLITE_NULL ? vb::Currency() : vb::Currency::fromDouble(sqlite3_column_double(st, spalte));
    }

    bool m_ganz;
    sqlite3* m_con = nullptr;
    sqlite3_stmt* m_ab = nullptr;
    sqlite3_stmt* m_summe = nullptr;
    sqlite3_stmt* m_zeilen = nullptr;
};

QString geldText(vb::Currency c) { return QString::number(c.toDouble(), 'f', 4); }

// `ganz`: also each row's day and texts.
bool gleich(const Blatt& e, const Blatt& h, int code, bool ganz)
{
    auto fehler = [&](const QString& was) {
        std::fprintf(stderr, "Periode %d: %s\n", code, qPrintable(was));
        return false;
    };
    if (e.ab != h.ab) return fehler(QStringLiteral("AB Saldo %1 / %2").arg(geldText(e.ab), geldText(h.ab)));
    if (e.vortrag != h.vortrag) return fehler(QStringLiteral("Vortrag %1 / %2").arg(geldText(e.vortrag), geldText(h.vortrag)));
    if (e.umsatz != h.umsatz) return fehler(QStringLiteral("Umsatz %1 / %2").arg(geldText(e.umsatz), geldText(h.umsatz)));
    if (e.zeilen.size() != h.zeilen.size()) return fehler(QStringLiteral("Zeilen %1 / %2").arg(e.zeilen.size()).arg(h.zeilen.size()));
    for (qsizetype i = 0; i < e.zeilen.size(); ++i) {
        const auto &a = e.zeilen[i], &b = h.zeilen[i];
        if (a.LfdNr != b.LfdNr || a.Soll != b.Soll || a.Haben != b.Haben || a.Saldo != b.Saldo)
            return fehler(QStringLiteral("Zeile %1: LfdNr %2/%3 Soll %4/%5 Haben %6/%7 Saldo %8/%9")
                              .arg(i)
                              .arg(a.LfdNr)
                              .arg(b.LfdNr)
                              .arg(geldText(a.Soll), geldText(b.Soll), geldText(a.Haben), geldText(b.Haben), geldText(a.Saldo),
                                   geldText(b.Saldo)));
        if (!ganz) continue;
        if (a.Belegdatum != b.Belegdatum)
            return fehler(QStringLiteral("Zeile %1: Belegdatum %2 / %3").arg(i).arg(a.Belegdatum.toString(Qt::ISODate), b.Belegdatum.toString(Qt::ISODate)));
        for (int t = 0; t < kontoblatt::Zeile::TextAnzahl; ++t) {
            const auto text = kontoblatt::Zeile::Text(t);
            if (a.text(text) != b.text(text)) return fehler(QStringLiteral("Zeile %1, Text %2: '%3' / '%4'").arg(i).arg(t).arg(a.text(text), b.text(text)));
        }
    }
    return true;
}

// The sheet's rows as its grid reads them: date, contra accounts, text, number, debit, credit and
// the running balance.
class Blattquelle : public ui::Zeilenquelle {
public:
    explicit Blattquelle(const QList<kontoblatt::Zeile>& z) : m_z(z) {}
    int feldAnzahl() const override { return 7; }
    QString feldName(int f) const override
    {
        static const char* const namen[] = {"Belegdatum", "Gegenkonten", "Buchungstext", "Belegnummer", "Sollbetrag", "Habenbetrag", "Saldo"};
        return QString::fromLatin1(namen[f]);
    }
    int feldTyp(int f) const override { return f == 0 ? ui::dbDate : f >= 4 ? ui::dbCurrency : ui::dbText; }
    qint64 zeilenAnzahl() override { return m_z.size(); }
    QVariant wert(qint64 zeile, int f) override
    {
        const kontoblatt::Zeile& z = m_z[zeile];
        switch (f) {
        case 0: return z.Belegdatum;
        case 1: return z.text(kontoblatt::Zeile::Gegenkonten);
        case 2: return z.text(kontoblatt::Zeile::Buchungstext);
        case 3: return z.text(kontoblatt::Zeile::Belegnummer);
        case 4: return QVariant::fromValue(z.Soll);
        case 5: return QVariant::fromValue(z.Haben);
        default: return QVariant::fromValue(z.Saldo);
        }
    }
    QVariant bookmark(qint64 zeile) override { return zeile; }
    qint64 zeileVon(const QVariant& b) override { return b.toLongLong(); }

private:
    const QList<kontoblatt::Zeile>& m_z;
};

// The sheet's grid, made once as the window makes it, takes the rows of each opening: its
// columns at their shares of the width, fitted to every row's figures and the sums in the footer
// (`einpassen`), drawn.
void zeigen(const Blatt& b, bool einpassen)
{
    static ui::TDBGrid* gitter[2] = {};
    ui::TDBGrid*& g = gitter[einpassen ? 1 : 0];
    if (!g) {
        g = new ui::TDBGrid;
        g->resize(1000, 500);
        g->setColumnFooters(true);
        g->show();
    }
    g->setDatenquelle(std::make_shared<Blattquelle>(b.zeilen));
    const double anteile[] = {0.12, 0.12, 0.35, 0.1, 0.13, 0.01, 0.13};
    for (int i = 0; i < 7; ++i) {
        g->spalte(i)->NumberFormat = i >= 4 ? QStringLiteral("#,##0.00") : QString();
        g->spalte(i)->setWidth(anteile[i] * g->Width());
    }
    vb::Currency soll, haben;
    for (const kontoblatt::Zeile& z : b.zeilen) {
        soll += z.Soll;
        haben += z.Haben;
    }
    g->spalte(4)->setFooterText(ui::zellenText(QVariant::fromValue(soll), QStringLiteral("#,##0.00")));
    g->spalte(5)->setFooterText(ui::zellenText(QVariant::fromValue(haben), QStringLiteral("#,##0.00")));
    if (einpassen) {
        g->setRestSpalte(QStringLiteral("Saldo"));
        g->anteileEinpassen(300);
    }
    g->ansicht()->viewport()->repaint();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    posting::kontensummenAnmelden();   // as the program at its start
    bool plaene = false, liste = true;
    std::vector<int> perioden{1, 12, 0};
    const bench::Aufruf aufruf = bench::aufrufLesen(argc, argv, 1000000, [&](const QByteArray& a) {
        plaene = plaene || a == "--plaene";
        liste = liste && a != "--ohne-liste";
        if (a.startsWith("--periode=")) perioden = {a.mid(10).toInt()};
    });
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    // The account, its opening balance of 2020 and the client's journal indexes, as a real
    // client file has them.
    bench::Kopie kopie;
    kopie.endung = QStringLiteral(".kontoblatt.MDB");
    kopie.ustEroeffnungHaben = 12345.67;
    g_datei = bench::kopieVorbereiten(bench::grossmandant(aufruf.zeilen), kopie);
    if (plaene) {
        bench::mandantOeffnen(g_datei);
        bench::plaeneZeigen(mandant().Hauptdatenbank.sqliteHandle(), [&] {
            for (int code : perioden) engine(code);
        });
        bench::mandantSchliessen();
        return 0;
    }
    bench::mandantOeffnen(g_datei);
    Hand hand, handGanz(true);
    bool ok = true;
    for (int code : perioden) {
        const Blatt e = engine(code);
        ok = gleich(e, hand(code), code, false) && ok;
        ok = gleich(e, handGanz(code), code, true) && ok;
        std::printf("Periode %d: %lld Zeilen, Neusaldo %s, gleich beiden Hand-Rechnungen: %s\n", code, qlonglong(e.zeilen.size()),
                    qPrintable(geldText(e.ab + e.vortrag + e.umsatz)), ok ? "ja" : "nein");
    }
    if (!ok) return 4;
    { ui::TDBGrid aufwaermen; aufwaermen.show(); QApplication::processEvents(); }   // fonts and styles, loaded once by the program
    std::printf("\n");
    for (int code : perioden) {
        const char* name = code == 1 ? "Januar" : code == 12 ? "Dezember (elf Monate vorgetragen)" : "ganzes Jahr";
        const bench::Vergleich blatt = bench::imWechsel(
            aufruf.laeufe, [&] { benchmark::DoNotOptimize(engine(code)); }, [&] { benchmark::DoNotOptimize(hand(code)); });
        bench::zeile((std::string("Kontoblatt 1776, ") + name + " (Ziel unter 50 ms, höchstens 1,1 × von Hand)").c_str(), blatt,
                     "Kontoblatt", "von Hand");
        const bench::Vergleich ganz = bench::imWechsel(
            aufruf.laeufe, [&] { benchmark::DoNotOptimize(engine(code)); }, [&] { benchmark::DoNotOptimize(handGanz(code)); });
        bench::zeile((std::string("  gegen die ganzen Zeilen von Hand (mit Tag, Belegnummer, Text, Gegenkonten): ") + name).c_str(), ganz,
                     "Kontoblatt", "von Hand");
        if (!liste) continue;
        // What measuring every row adds to the list shown: the same rows shown with and without it.
        const Blatt b = engine(code);
        const bench::Vergleich gezeigt = bench::imWechsel(aufruf.laeufe, [&] { zeigen(b, true); }, [&] { zeigen(b, false); });
        bench::zeile((std::string("  die Liste gezeigt, jede Zeile gemessen, gegen ohne Messen: ") + name).c_str(), gezeigt, "gemessen",
                     "ohne");
        std::printf("\n");
    }
    bench::mandantSchliessen();
    return 0;
}
