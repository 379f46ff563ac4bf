/*
 * Moves letter text between RTF and a QTextDocument by way of the Dokument model. inDokument
 * parses the RTF and lets modellIn fill the target; ausDokument lets modellAus read the document
 * and writes the result as RTF. Both directions share the same default size and twip scale, so
 * whatever one fills in as a default the other takes out again.
 */
#include "platform/richtext/window/textdokument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

namespace {

constexpr double kTwipsProPunkt = 20.0;
constexpr double kStandardGroesse = 12.0;

Qt::Alignment qtAusrichtung(Ausrichtung a)
{
    // Links shares the way out with the final return, so a value outside the enumeration also ends
    // up left-aligned.
    switch (a) {
    case Ausrichtung::Rechts: return Qt::AlignRight;
    case Ausrichtung::Mitte: return Qt::AlignHCenter;
    case Ausrichtung::Block: return Qt::AlignJustify;
    case Ausrichtung::Links: break;
    }
    return Qt::AlignLeft;
}

Ausrichtung ausrichtungVon(Qt::Alignment a)
{
    // Alignment is a set of flags, so each bit is tested by itself; a block with none of the three
    // bits counts as Links.
    if (a & Qt::AlignRight) return Ausrichtung::Rechts;
    if (a & Qt::AlignHCenter) return Ausrichtung::Mitte;
    if (a & Qt::AlignJustify) return Ausrichtung::Block;
    return Ausrichtung::Links;
}

}  // namespace

void modellIn(const Dokument& dok, QTextDocument& ziel)
{
    ziel.clear();
    QFont standard(dok.standardSchrift);
    standard.setPointSizeF(kStandardGroesse);
    ziel.setDefaultFont(standard);
    QTextCursor c(&ziel);
    for (qsizetype n = 0; n < dok.absaetze.size(); ++n) {
        const Absatz& a = dok.absaetze[n];
        QTextBlockFormat bf;
        bf.setAlignment(qtAusrichtung(a.ausrichtung));
        QList<QTextOption::Tab> tabs;
        // Tab stops are held in twips: 1440 / 20 gives position 72, and modellAus multiplies and
        // rounds back to 1440.
        for (int t : a.tabstopps) tabs << QTextOption::Tab(t / kTwipsProPunkt, QTextOption::LeftTab);
        bf.setTabPositions(tabs);
        // A cleared document still holds one empty block. The first paragraph takes it over;
        // inserting a block there too would put an empty paragraph before the text.
        if (n == 0) c.setBlockFormat(bf);
        else c.insertBlock(bf);
        for (const Lauf& l : a.laeufe) {
            QTextCharFormat cf;
            // A run without its own font or size gets the default written out, as the char format
            // would otherwise carry none.
            cf.setFontFamilies({l.format.schrift.isEmpty() ? dok.standardSchrift : l.format.schrift});
            cf.setFontPointSize(l.format.groesse > 0 ? l.format.groesse : kStandardGroesse);
            cf.setFontWeight(l.format.fett ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(l.format.kursiv);
            cf.setFontUnderline(l.format.unterstrichen);
            c.insertText(l.text, cf);
        }
    }
}

Dokument modellAus(const QTextDocument& quelle)
{
    Dokument dok;
    const QStringList standard = quelle.defaultFont().families();
    if (!standard.isEmpty() && !standard.first().isEmpty()) dok.standardSchrift = standard.first();
    for (QTextBlock b = quelle.begin(); b.isValid(); b = b.next()) {
        Absatz a;
        a.ausrichtung = ausrichtungVon(b.blockFormat().alignment());
        for (const QTextOption::Tab& t : b.blockFormat().tabPositions()) a.tabstopps << qRound(t.position * kTwipsProPunkt);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid()) continue;
            const QTextCharFormat cf = f.charFormat();
            Zeichenformat z;
            const QStringList familien = cf.fontFamilies().toStringList();
            z.schrift = familien.isEmpty() ? QString() : familien.first();
            if (z.schrift == dok.standardSchrift) z.schrift.clear();
            const double groesse = cf.fontPointSize();
            // Undoes the default from modellIn: 12 points become 0 again, while 14 stays 14.
            z.groesse = groesse > 0 && groesse != kStandardGroesse ? groesse : 0;
            // The model knows only bold or not, so weights from DemiBold upwards count as bold.
            z.fett = cf.fontWeight() >= QFont::DemiBold;
            z.kursiv = cf.fontItalic();
            z.unterstrichen = cf.fontUnderline();
            QString text = f.text();
            text.replace(QChar(QChar::LineSeparator), QChar(0x2028));
            // Neighbouring fragments may differ only in properties the model does not hold; they
            // are joined into one run.
            if (!a.laeufe.isEmpty() && a.laeufe.last().format == z) a.laeufe.last().text += text;
            else a.laeufe << Lauf{text, z};
        }
        dok.absaetze << a;
    }
    return dok;
}

void inDokument(const QString& rtf, QTextDocument& ziel)
{
    modellIn(lesen(rtf), ziel);
}

QString ausDokument(const QTextDocument& quelle)
{
    return schreiben(modellAus(quelle));
}

}  // namespace rtf
