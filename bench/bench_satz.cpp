// Laying out a very long word: a wrapping field splits it at its characters, every line as full as
// its width allows. The time per character is printed for each length; it stays flat while the
// layout is linear in the word's length. Then a report file whose one field holds a literal of
// 10 MB, read and laid out whole.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "messen.h"
#include "platform/print/reportdatei.h"
#include "platform/print/satz.h"
#include "platform/print/typen.h"

namespace {

QString wort(qsizetype laenge)
{
    const QString stueck = QStringLiteral("Heizkostenverteilerabrechnung");
    QString w;
    w.reserve(laenge + stueck.size());
    while (w.size() < laenge) w += stueck;
    w.truncate(laenge);
    return w;
}

qsizetype karteSetzen(const druck::ReportDefinition& def, const QString& wert)
{
    druck::Setzer s(def, [&wert](const QString& name) -> std::optional<druck::Wert> {
        if (name == u"Wort") return druck::Wert{wert, druck::LL_TEXT};
        return std::nullopt;
    });
    s.datensatz();
    return s.abschliessen().seiten.value(0).elemente.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int laeufe = 5;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--laeufe=", 9) == 0) laeufe = std::max(1, std::atoi(argv[i] + 9));

    druck::Lesefehler f;
    const auto def = druck::reportLesen(QStringLiteral("[Report]\nArt=Karte\n[Karte]\nText=0 0 40 5 | umbruch | {Wort}\n"), &f);
    if (!def) return 2;
    for (const qsizetype n : {10'000, 50'000, 100'000, 1'000'000}) {
        const QString w = wort(n);
        qsizetype zeilen = 0;
        const bench::Reihe r = bench::wiederholt(laeufe, [&] { zeilen = karteSetzen(*def, w); });
        char was[100];
        std::snprintf(was, sizeof was, "Ein Wort aus %lld Zeichen, %lld Zeilen", static_cast<long long>(n), static_cast<long long>(zeilen));
        bench::zeile(was, r);
        std::printf("  %.3f µs je Zeichen\n", r.median() * 1000 / double(n));
    }

    // The report file as it may come from anywhere: one literal of 10 MB in a wrapping field.
    QTemporaryDir ordner;
    const QString datei = QDir(ordner.path()).filePath(QStringLiteral("gross.lst"));
    {
        QFile d(datei);
        if (!d.open(QIODevice::WriteOnly)) return 1;
        d.write("[Report]\nArt=Karte\n[Karte]\nText=0 0 190 5 | umbruch | ");
        d.write(wort(10 * 1024 * 1024).toUtf8());
        d.write("\n");
    }
    qsizetype zeilen = 0;
    const bench::Reihe r = bench::wiederholt(std::max(1, laeufe / 2), [&] {
        const auto gross = druck::reportDateiLesen(datei);
        zeilen = gross ? karteSetzen(*gross, QString()) : -1;
    });
    char was[100];
    std::snprintf(was, sizeof was, "Reportdatei mit 10 MB Text, %lld Zeilen", static_cast<long long>(zeilen));
    bench::zeile(was, r);
    return zeilen > 0 ? 0 : 3;
}
