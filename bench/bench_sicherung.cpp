// The daily copy of a client of about 100 MB and the first balance after the client file was
// compacted, repaired or put back from a copy.
//
// Daily copy: `TagessicherungErstellen` against `sqlite3 <file> .backup` and `zip` as whole
// processes, in turns; the unpacked copy must hold the same pages as sqlite3's (goal: at most
// twice the baseline). The check of an existing day's copy at a later open is timed beside the
// reading through of the whole archive it replaces.
//
// First balance: the file compacted in place, repaired, put back from the day's copy, and an old
// copy without the month sums; each time the client opened as the program opens it and the VAT
// account's balance beside a booking of 15 December computed once, as the first keystroke does
// (goal: under 20 ms), and checked against the balance by hand.
//   bench/bench_sicherung [--zeilen=<n>] [--laeufe=<n>] [--nur-saldo]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "buchung/salden.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/tagessicherung.h"
#include "grossmandant.h"
#include "handsaldo.h"
#include "messen.h"
#include "platform/db/abgeleitet.h"
#include "platform/db/integritaet.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/zip/archiv.h"
#include "posting/kontensummen.h"

namespace {

const QString kDatei = QStringLiteral("TORV001.MDB");
const QDate kHeute(2021, 3, 1);

QString g_ordner;   // ends with "/"

QString pfad(const QString& name) { return g_ordner + name; }

bool ausfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void entfernen(const QString& datei)
{
    for (const QString& rest : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(datei + rest);
}

// The pages of a database file from the second on: the first holds the header, whose change
// counter and version fields the copying connection writes.
QByteArray seitenAbZwei(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("fehlt");
    const QByteArray alles = f.readAll();
    return alles.mid(4096);
}

bool kopieVonHand(const QString& ziel)
{
    const QString temp = pfad(QStringLiteral("HandKopie.MDB"));
    entfernen(temp);
    QFile::remove(ziel);
    const bool ok = ausfuehren(QStringLiteral("sqlite3"), {pfad(kDatei), QStringLiteral(".backup '%1'").arg(temp)})
        && ausfuehren(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-j"), ziel, temp});
    return ok;
}

// Opens the client as the program does and computes the balance of the VAT account beside a
// booking of 15 December 2020, as the first keystroke does; the time of the balance alone.
struct Erster {
    bench::Zeit oeffnen, saldo;
    vb::Currency vorsaldo;
    QStringList status;
};

Erster ersterSaldo()
{
    Erster e;
    ui::ScriptedScope antworten;
    e.oeffnen = bench::messen([] {
        if (!HauptdatenbankOeffnen()) std::printf("Der Mandant lässt sich nicht öffnen.\n");
    });
    if (!mandant().Hauptdatenbank) {
        std::printf("%s\n", qPrintable(antworten->texte().join(QLatin1Char(' '))));
        std::exit(4);
    }
    mandant().AktuellesBuchungsjahr = 2020;
    BuchungsSatz b;
    b.Belegdatum = QDate(2020, 12, 15);
    b.Ausgangskonto = QStringLiteral("1776");
    b.Gegenkonto = QStringLiteral("1000");
    b.Brutto = vb::Currency::fromInt(119);
    e.saldo = bench::messen([&] {
        const buchung::Kontosalden k = buchung::kontosaldenErmitteln(QStringLiteral("1776"), b);
        e.vorsaldo = k.soll[0] - k.haben[0];
    });
    e.status = antworten->statusTexte;
    HauptdatenbankSchliessen();
    return e;
}

vb::Currency vonHand()
{
    sqlite3* con = nullptr;
    sqlite3_open_v2(QFile::encodeName(pfad(kDatei)).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
    db::sql::funktionenRegistrieren(con);
    vb::Currency v;
    {
        bench::HandSaldo hand(con);
        v = hand(QStringLiteral("1776"), QDate(2020, 12, 15));
    }
    sqlite3_close(con);
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    posting::kontensummenAnmelden();   // as the program at its start
    bool nurSaldo = false;
    const bench::Aufruf aufruf = bench::aufrufLesen(argc, argv, 300000, [&](const QByteArray& a) {
        if (a == "--nur-saldo") nurSaldo = true;
    });
    const int zeilen = aufruf.zeilen, laeufe = aufruf.laeufe;
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    bench::Kopie art;
    art.endung = QStringLiteral(".sicherung");
    art.konten = 500;
    art.ustEroeffnungHaben = 500;
    const QString vorlage = bench::kopieVorbereiten(bench::grossmandant(zeilen), art);
    g_ordner = QDir::current().filePath(QStringLiteral("sicherung")) + QStringLiteral("/");
    QDir(g_ordner).removeRecursively();
    QDir().mkpath(g_ordner);
    QFile::copy(vorlage, pfad(kDatei));
    bench::schemaErgaenzen(pfad(kDatei));
    programm().DatenVerzeichnis = g_ordner;
    programm().ProgrammOptionen.SicherheitskopieTage = 0;
    mandant().MandantDatei = kDatei;
    mandant().AktuelleMandantNr = 1;
    setHeute([] { return kHeute; });
    std::printf("Mandant: %s, %.1f MB, %d Buchungen\n\n", qPrintable(pfad(kDatei)), QFileInfo(pfad(kDatei)).size() / 1048576.0,
                zeilen);

    // ---- the daily copy ----
    const QString kopie = pfad(TagessicherungName(kDatei, kHeute));
    const QString hand = pfad(QStringLiteral("Hand.zip"));
    int fehler = 0;
    {
        ui::ScriptedScope antworten;
        QFile::remove(kopie);
        TagessicherungErstellen();
        if (!antworten->meldungen.empty() || !QFileInfo::exists(kopie)) {
            std::printf("Die Tagessicherung ist misslungen: %s\n", qPrintable(antworten->texte().join(QLatin1Char(' '))));
            return 4;
        }
        if (!kopieVonHand(hand)) {
            std::printf("sqlite3 .backup oder zip ist misslungen.\n");
            return 4;
        }
        const QString a = pfad(QStringLiteral("ausBak.MDB")), b = pfad(QStringLiteral("ausZip.MDB"));
        packer::entpacken(kopie, kDatei, a);
        packer::entpacken(hand, QStringLiteral("HandKopie.MDB"), b);
        if (seitenAbZwei(a) != seitenAbZwei(b) || QFileInfo(a).size() != QFileInfo(pfad(kDatei)).size()) {
            std::printf("Die Tagessicherung hält nicht dieselben Seiten wie sqlite3 .backup.\n");
            ++fehler;
        }
        QFile::remove(a);
        QFile::remove(b);
    }
    if (fehler) return 4;
    if (!nurSaldo) {
    const bench::Vergleich tages = bench::imWechsel(
        laeufe,
        [&] {
            QFile::remove(kopie);
            TagessicherungErstellen();
        },
        [&] { kopieVonHand(hand); });
    bench::zeile("Tagessicherung (Ziel höchstens 2 × sqlite3 .backup + zip)", tages, "Programm", "sqlite3+zip");
    // The check of the whole copy, which both the daily copy and putting a copy back run once.
    const QString geprueft = pfad(QStringLiteral("Geprueft.MDB"));
    packer::entpacken(kopie, kDatei, geprueft);
    const bench::Reihe ganz = bench::wiederholt(laeufe, [&] { db::ganzPruefen(geprueft); });
    QFile::remove(geprueft);
    bench::zeile("  darin: Prüfung der ganzen Kopie", ganz);
    std::printf("  Anteil der Prüfung an der Tagessicherung: %.0f %%\n", 100.0 * ganz.median() / std::max(tages.a.median(), 1e-6));
    const bench::Reihe zurueck = bench::wiederholt(laeufe, [&] {
        entfernen(geprueft);
        packer::entpacken(kopie, kDatei, geprueft);
        db::ganzPruefen(geprueft);
    });
    entfernen(geprueft);
    bench::zeile("Kopie zum Zurücksetzen bereitstellen (entpacken + prüfen)", zurueck);
    std::printf("  Anteil der Prüfung daran: %.0f %%\n", 100.0 * ganz.median() / std::max(zurueck.median(), 1e-6));
    const bench::Vergleich pruefung = bench::imWechsel(
        laeufe, [&] { (void)TagessicherungGueltig(kopie, kDatei); }, [&] { (void)packer::pruefen(kopie, kDatei); });
    bench::zeile("Vorhandene Tagessicherung beim Öffnen prüfen", pruefung, "Verzeichnis", "ganz lesen");
    std::printf("\n");
    }

    // ---- the first balance after compaction, repair and a restored copy ----
    const vb::Currency soll = vonHand();
    struct Fall {
        const char* name;
        std::function<void()> vorher;
    };
    const QString temp = pfad(QStringLiteral("TempTORV001.MDB"));
    const Fall faelle[] = {
        {"ohne Schritt davor (Monatssummen vorhanden)", [] {}},
        {"nach der Komprimierung", [&] { db::workspace().KomprimierenAnOrt(pfad(kDatei), temp); }},
        {"nach der Reparatur", [&] { db::workspace().RepairDatabase(pfad(kDatei)); }},
        {"nach dem Zurückspielen der Tagessicherung",
         [&] {
             entfernen(pfad(kDatei));
             packer::entpacken(kopie, kDatei, pfad(kDatei));
         }},
        {"aus einer alten Kopie ohne Monatssummen (beim Öffnen gebaut)",
         [&] {
             db::Database d = db::workspace().OpenDatabase(pfad(kDatei));
             db::abgeleiteteEntfernen(d.sqliteHandle());
             d.Close();
         }},
    };
    for (const Fall& f : faelle) {
        bench::Reihe schritt, oeffnen, saldo;
        QStringList status;
        for (int i = 0; i < laeufe; ++i) {
            schritt.add(bench::messen(f.vorher));
            const Erster e = ersterSaldo();
            oeffnen.add(e.oeffnen);
            saldo.add(e.saldo);
            status = e.status;
            if (e.vorsaldo != soll) {
                std::printf("%s: Vorsaldo %s, von Hand %s\n", f.name, qPrintable(e.vorsaldo.toString()), qPrintable(soll.toString()));
                return 4;
            }
        }
        std::printf("%s\n", f.name);
        bench::zeile("  der Schritt selbst", schritt);
        bench::zeile("  das Öffnen des Mandanten", oeffnen);
        bench::zeile("  der erste Saldo (Ziel unter 20 ms)", saldo);
        if (!status.isEmpty()) std::printf("  Statuszeile beim Öffnen: %s\n", qPrintable(status.join(QStringLiteral(" | "))));
    }
    std::printf("\nVorsaldo 1776 am 15.12.2020 in jedem Lauf gleich dem von Hand: %s\n", qPrintable(soll.toString()));
    return 0;
}
