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

void schreiben(QString& zeile, int ab, const QString& text)
{
    // Texts never run into each other: at least one blank stays between them.
    qsizetype belegt = zeile.size();
    while (belegt > 0 && zeile.at(belegt - 1) == u' ') --belegt;
    if (belegt > 0 && ab <= belegt) ab = int(belegt) + 1;
    zeile = zeile.left(belegt);
    zeile += QString(ab - zeile.size(), u' ') + text;
}

}  // namespace

QString seitenText(const Seite& seite)
{
    // Rows keyed by the element's top in tenths of a millimetre; texts of a row left to right.
    QMap<int, QList<const Element*>> zeilen;
    for (const Element& e : seite.elemente) {
        if (e.art == Element::Text) zeilen[int(std::lround(e.rechteck.top() * 2))] << &e;
        if (e.art == Element::Linie && std::abs(e.linie.dy()) < 0.01) zeilen[int(std::lround(e.linie.y1() * 2))] << &e;
    }
    QStringList aus;
    for (auto& reihe : zeilen) {
        std::stable_sort(reihe.begin(), reihe.end(), [](const Element* a, const Element* b) {
            return a->rechteck.left() + a->linie.x1() < b->rechteck.left() + b->linie.x1();
        });
        QString z;
        for (const Element* e : reihe) {
            if (e->art == Element::Linie) {
                const int von = spalte(qMin(e->linie.x1(), e->linie.x2()));
                schreiben(z, von, QString(qMax(1, spalte(qMax(e->linie.x1(), e->linie.x2())) - von), u'-'));
                continue;
            }
            const int breite = spalte(e->rechteck.right()) - spalte(e->rechteck.left());
            int ab = spalte(e->rechteck.left());
            if (e->ausrichtung == Ausrichtung::Rechts) ab = qMax(ab, spalte(e->rechteck.right()) - int(e->text.size()));
            if (e->ausrichtung == Ausrichtung::Mitte) ab = qMax(ab, ab + (breite - int(e->text.size())) / 2);
            schreiben(z, ab, e->text);
        }
        while (z.endsWith(u' ')) z.chop(1);
        aus << z;
    }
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
