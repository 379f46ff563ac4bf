// The RTF reader with any text, and the writer with what it read: what the writer writes reads
// back to the same paragraphs and text, and soon writes the same RTF again. Data
// escaped for a merge reads back as itself.
#include "gemeinsam.h"
#include "platform/richtext/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    const rtf::Dokument erst = rtf::lesen(text);
    rtf::klartext(text);
    const QString geschrieben = rtf::schreiben(erst);
    const rtf::Dokument zweit = rtf::lesen(geschrieben);
    if (zweit.absaetze.size() != erst.absaetze.size())
        fuzz::verletzt("paragraph count changed", geschrieben);
    if (zweit.text() != erst.text()) fuzz::verletzt("text changed", geschrieben);
    for (qsizetype i = 0; i < erst.absaetze.size(); ++i) {
        if (zweit.absaetze[i].ausrichtung != erst.absaetze[i].ausrichtung || zweit.absaetze[i].tabstopps != erst.absaetze[i].tabstopps)
            fuzz::verletzt("paragraph format changed", geschrieben);
    }
    // Formats the writer cannot tell apart (a font missing from the table and the first one) may
    // merge on the first round trip; after it the RTF stays as it is.
    const QString nochmal = rtf::schreiben(zweit);
    const QString drittes = rtf::schreiben(rtf::lesen(nochmal));
    if (drittes != nochmal) fuzz::verletzt("RTF changes on every round trip", nochmal + QStringLiteral("\n-----\n") + drittes);

    QString erwartet;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') erwartet += i + 1 < text.size() && text[i + 1] == u'\n' ? QString() : QStringLiteral("\n");
        else if (c.unicode() == 0x2028) erwartet += u'\n';
        else if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n') erwartet += c;
    }
    const QString gemischt = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ") +
                             rtf::maskieren(text) + QStringLiteral("\\par}");
    if (rtf::klartext(gemischt) != erwartet) fuzz::verletzt("merged data reads back changed", gemischt);
    return 0;
}
