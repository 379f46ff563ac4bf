// The report-file parser with any text: a file it takes is written out again and that text is
// taken too, to the same definition; every template walks without fault.
#include "gemeinsam.h"
#include "platform/print/reportdatei.h"

namespace {

void vorlagen(const druck::ReportDefinition& d)
{
    auto laufen = [](const QString& v) {
        druck::vorlageDurchlaufen(v, [](const QString&) {}, [](const druck::Platzhalter&) {});
        druck::platzhalterNamen(v);
    };
    for (const druck::Band* b : {&d.seitenkopf, &d.seitenfuss, &d.tabellenfuss, &d.karte, &d.etikett})
        for (const druck::Objekt& o : b->objekte) laufen(o.inhalt);
    for (const druck::Spalte& s : d.tabelle.spalten) {
        laufen(s.inhalt);
        laufen(s.titel);
    }
    laufen(d.tabelle.gruppenkopf);
    laufen(d.tabelle.gruppenfuss);
    d.benutzteNamen();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    druck::Lesefehler fehler;
    const auto def = druck::reportLesen(text, &fehler);
    if (!def) return 0;
    vorlagen(*def);
    const QString geschrieben = druck::reportText(*def);
    druck::Lesefehler fehler2;
    const auto wieder = druck::reportLesen(geschrieben, &fehler2);
    if (!wieder) fuzz::verletzt("written report file is refused", QStringLiteral("line %1: %2\n").arg(fehler2.zeile).arg(fehler2.text) + geschrieben);
    if (druck::reportText(*wieder) != geschrieben) fuzz::verletzt("report file changes on the second write", geschrieben);
    return 0;
}
