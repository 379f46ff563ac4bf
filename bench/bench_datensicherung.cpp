// The backup of all clients and its restore, four clients of about 25 MB each and a few files of
// the program folder.
//
// Backup: `DatensicherungErstellen` against `sqlite3 <client> .backup` for each client and one
// `zip` of the copies and the program files, as whole processes, in turns. Restore:
// `RuecksicherungAusfuehren` (unpack, check, replace) against `unzip` of that zip into the
// folders. The check of every page of each client (`db::ganzPruefen`), which both run once per
// client, is timed on its own and reported as its share of each.
//   bench/bench_datensicherung [--zeilen=<n>] [--laeufe=<n>]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

#include "clients/datensicherung.h"
#include "core/heute.h"
#include "core/programm.h"
#include "grossmandant.h"
#include "messen.h"
#include "platform/db/integritaet.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"

namespace {

// Sets up a scratch tree with four clients and some program files, then times backup and restore
// against the command line tools. The steps build on each other: the backup by hand leaves the
// client copies that the separate check reads and the zip that the restore by hand unpacks, and
// the program's backup leaves the archive it restores. A failed step ends the process with code 4;
// the times themselves do not affect the exit code.
constexpr int kMandanten = 4;

// Starts the program directly, without a shell, so arguments need no shell quoting. Waits without
// a time limit and is true only if the program started, ended normally and returned 0. An empty
// `ordner` keeps the current folder.
bool ausfuehren(const QString& programm, const QStringList& argumente, const QString& ordner = QString())
{
    QProcess p;
    if (!ordner.isEmpty()) p.setWorkingDirectory(ordner);
    p.start(programm, argumente);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Aufruf aufruf = bench::aufrufLesen(argc, argv, 75000);
    const int laeufe = aufruf.laeufe;
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    // Pins the program's date to the one used in the archive name below.
    setHeute([] { return QDate(2021, 3, 1); });
    bench::Kopie art;
    art.endung = QStringLiteral(".datensicherung");
    art.konten = 500;
    const QString vorlage = bench::kopieVorbereiten(bench::grossmandant(aufruf.zeilen), art);

    const QString wurzel = QDir::current().filePath(QStringLiteral("datensicherung")) + QStringLiteral("/");
    // Deletes the whole folder from an earlier run under the current directory, so nothing worth
    // keeping may lie there.
    QDir(wurzel).removeRecursively();
    const QString daten = wurzel + QStringLiteral("Daten/"), prog = wurzel + QStringLiteral("Programm/"),
                  ablage = wurzel + QStringLiteral("Ablage/"), hand = wurzel + QStringLiteral("Hand/");
    for (const QString& o : {daten, prog, ablage, hand}) QDir().mkpath(o);
    QStringList mandanten;
    qint64 groesse = 0;
    for (int i = 1; i <= kMandanten; ++i) {
        // Yields TORV001.MDB to TORV004.MDB, which the pattern TORV*.MDB in the file set has to
        // match.
        const QString m = daten + QStringLiteral("TORV%1.MDB").arg(i, 3, 10, QLatin1Char('0'));
        QFile::copy(vorlage, m);
        bench::schemaErgaenzen(m);
        mandanten << m;
        groesse += QFileInfo(m).size();
    }
    for (const char* n : {"Bericht1.LST", "Bericht2.LST", "TorvalaMenu.cb2"}) {
        QFile f(prog + QString::fromLatin1(n));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(20000, 'x'));
    }
    QFile ini(prog + QStringLiteral("TORVALA.INI"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[AlleMandanten]\nDatenlaufwerk=" + daten.toUtf8() + "\n");
    // Closed explicitly so the text is on disk before the file is backed up; `ini` itself lives
    // until the end of main.
    ini.close();
    std::printf("%d Mandanten, zusammen %.1f MB\n\n", kMandanten, groesse / 1048576.0);

    const QString satz = daten + QStringLiteral("TORV*.MDB;") + prog + QStringLiteral("*.LST;") + prog + QStringLiteral("*.INI;") + prog
                         + QStringLiteral("*.cb2");
    const QList<SicherungsDatei> dateien = DateisatzAufloesen(satz, daten, prog);
    const QString archiv = ablage + SicherungsarchivName(QStringLiteral("TorvalaSicherung"), QDate(2021, 3, 1));
    const QString handZip = ablage + QStringLiteral("Hand.zip");
    // Collects the texts of the program's messages; a failed restore prints them.
    ui::ScriptedScope antworten;

    auto sichern = [&] {
        QString beschreibung;
        if (const int f = DatensicherungErstellen(dateien, archiv, &beschreibung)) {
            std::printf("Die Datensicherung ist misslungen: %d %s\n", f, qPrintable(beschreibung));
            std::exit(4);
        }
    };
    // Starts from an empty folder and without the old zip, because zip would otherwise update the
    // existing archive instead of writing a new one. Option -j stores bare file names, so
    // everything unpacks into one folder.
    auto vonHandSichern = [&] {
        QDir(hand).removeRecursively();
        QDir().mkpath(hand);
        QFile::remove(handZip);
        QStringList argumente{QStringLiteral("-q"), QStringLiteral("-j"), handZip};
        for (const QString& m : mandanten) {
            const QString kopie = hand + QFileInfo(m).fileName();
            if (!ausfuehren(QStringLiteral("sqlite3"), {m, QStringLiteral(".backup '%1'").arg(kopie)})) std::exit(4);
            argumente << kopie;
        }
        // The databases are already in the list as copies made by sqlite3, so only the other files
        // are added from their own place.
        for (const SicherungsDatei& d : dateien)
            if (!d.datenbank) argumente << d.pfad;
        if (!ausfuehren(QStringLiteral("zip"), argumente)) std::exit(4);
    };
    const bench::Vergleich sicherung = bench::imWechsel(laeufe, sichern, vonHandSichern);
    bench::zeile("Datensicherung aller Mandanten", sicherung, "Programm", "sqlite3+zip");

    // The check alone, on the copies sqlite3 made: once per client, as in either run.
    const bench::Reihe pruefung = bench::wiederholt(laeufe, [&] {
        for (const QString& m : mandanten) db::ganzPruefen(hand + QFileInfo(m).fileName());
    });
    bench::zeile("  darin: Prüfung aller Mandanten", pruefung);
    // For example, 200 ms of checking in a backup of 1000 ms gives 20 %. The lower bound keeps a
    // median of zero from dividing by zero.
    std::printf("  Anteil der Prüfung an der Datensicherung: %.0f %%\n\n", 100.0 * pruefung.median() / std::max(sicherung.a.median(), 1e-6));

    // The plan is made anew in each run, and the clients are replaced only if there is one. Since
    // each run restores the same archive over the same folders, it can be repeated.
    auto zuruecksichern = [&] {
        QString fehler;
        const auto plan = RuecksicherungPlanen(archiv, daten, prog, &fehler);
        if (!plan || !RuecksicherungAusfuehren(archiv, *plan, daten, prog + QStringLiteral("TORVALA.INI"))) {
            std::printf("Die Rücksicherung ist misslungen: %s %s\n", qPrintable(fehler),
                        qPrintable(antworten->texte().join(QLatin1Char(' '))));
            std::exit(4);
        }
    };
    auto vonHandZurueck = [&] {
        // Option -o overwrites the files already there; without it unzip would ask about each one.
        if (!ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), handZip, QStringLiteral("-d"), hand}))
            std::exit(4);
    };
    const bench::Vergleich ruecksicherung = bench::imWechsel(laeufe, zuruecksichern, vonHandZurueck);
    bench::zeile("Rücksicherung aller Mandanten", ruecksicherung, "Programm", "unzip");
    std::printf("  Anteil der Prüfung an der Rücksicherung: %.0f %%\n", 100.0 * pruefung.median() / std::max(ruecksicherung.a.median(), 1e-6));
    return 0;
}
