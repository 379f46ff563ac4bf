/*
 * Turns a laid-out page into lines of characters on a coarse grid and keeps the look of each
 * character beside it. seitenZeilen gathers texts and horizontal lines into rows by their height
 * and writes each row from left to right through Reihe; seitenText and dokumentText join the rows
 * and drop the looks. Frames, pictures and lines that are not horizontal leave no trace in the
 * output.
 */
#include "platform/print/textausgabe.h"

#include <QMap>
#include <cmath>

namespace druck {

namespace {

constexpr double kMmProZeichen = 2.0;

int spalte(double mm)
{
    return qMax(0, int(std::lround(mm / kMmProZeichen)));
}

// A row's characters with the look of each (bold 1, italic 2, underlined 4).
struct Reihe {
    QString text;
    QList<quint8> art;
    // neueArt needs one entry per character of neu, which keeps text and art equally long. After
    // "Summe" (5 characters) a text meant for column 3 or 5 starts at column 6; one meant for
    // column 9 stays there.
    void schreiben(int ab, const QString& neu, const QList<quint8>& neueArt)
    {
        // Texts never run into each other: at least one blank stays between them.
        qsizetype belegt = text.size();
        while (belegt > 0 && text.at(belegt - 1) == u' ') --belegt;
        if (belegt > 0 && ab <= belegt) ab = int(belegt) + 1;
        text = text.left(belegt);
        art = art.mid(0, belegt);
        const qsizetype luecke = ab - text.size();
        text += QString(luecke, u' ') + neu;
        art += QList<quint8>(luecke, 0) + neueArt;
    }
};

quint8 artVon(const Schrift& s)
{
    return quint8((s.fett ? 1 : 0) | (s.kursiv ? 2 : 0) | (s.unterstrichen ? 4 : 0));
}

// The look of each character of a text element; a rich-text line by its stretches.
QList<quint8> zeichenArt(const Element& e)
{
    QList<quint8> art(e.text.size(), artVon(e.schrift));
    if (e.abschnitte.isEmpty()) return art;
    qsizetype i = 0;
    for (const Abschnitt& a : e.abschnitte) {
        const qsizetype ab = e.text.indexOf(a.text, i);
        if (ab < 0) break;
        for (qsizetype k = ab; k < ab + a.text.size(); ++k) art[k] = artVon(a.schrift);
        i = ab + a.text.size();
    }
    return art;
}

}  // namespace

QList<Textzeile> seitenZeilen(const Seite& seite)
{
    // Rows keyed by the element's top in tenths of a millimetre; texts of a row left to right.
    QMap<int, QList<const Element*>> zeilen;
    // Half millimetres decide the row: tops at 10.0 and 10.2 mm both give key 20, 10.3 mm gives
    // 21.
    for (const Element& e : seite.elemente) {
        if (e.art == Element::Text) zeilen[int(std::lround(e.rechteck.top() * 2))] << &e;
        if (e.art == Element::Linie && std::abs(e.linie.dy()) < 0.01) zeilen[int(std::lround(e.linie.y1() * 2))] << &e;
    }
    QList<Textzeile> aus;
    for (auto& reihe : zeilen) {
        // The sum is the start of either kind as long as the member an element does not use stays
        // at zero.
        std::stable_sort(reihe.begin(), reihe.end(), [](const Element* a, const Element* b) {
            return a->rechteck.left() + a->linie.x1() < b->rechteck.left() + b->linie.x1();
        });
        Reihe z;
        for (const Element* e : reihe) {
            if (e->art == Element::Linie) {
                const int von = spalte(qMin(e->linie.x1(), e->linie.x2()));
                const int n = qMax(1, spalte(qMax(e->linie.x1(), e->linie.x2())) - von);
                z.schreiben(von, QString(n, u'-'), QList<quint8>(n, 0));
                continue;
            }
            const int breite = spalte(e->rechteck.right()) - spalte(e->rechteck.left());
            int ab = spalte(e->rechteck.left());
            // A rectangle from 100 to 120 mm covers columns 50 to 60, so "12,50" set right starts
            // at 55. A text longer than its rectangle starts at the left edge instead.
            if (e->ausrichtung == Ausrichtung::Rechts) ab = qMax(ab, spalte(e->rechteck.right()) - int(e->text.size()));
            if (e->ausrichtung == Ausrichtung::Mitte) ab = qMax(ab, ab + (breite - int(e->text.size())) / 2);
            z.schreiben(ab, e->text, zeichenArt(*e));
        }
        while (z.text.endsWith(u' ')) {
            z.text.chop(1);
            z.art.removeLast();
        }
        aus << Textzeile{z.text, z.art};
    }
    return aus;
}

QString seitenText(const Seite& seite)
{
    QStringList aus;
    for (const Textzeile& z : seitenZeilen(seite)) aus << z.text;
    return aus.join(u'\n') + u'\n';
}

QString dokumentText(const Dokument& dok)
{
    QString aus;
    for (int i = 0; i < dok.seiten.size(); ++i)
        aus += QStringLiteral("--- Seite %1 ---\n").arg(i + 1) + seitenText(dok.seiten[i]);
    return aus;
}

}  // namespace druck
