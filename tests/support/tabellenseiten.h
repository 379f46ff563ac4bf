#pragma once
// The pages of a grid's table print checked as a reader needs them: every row begins with the
// columns that name it on every page it is on, stands there as high and at the same place as on
// the other pages of its rows, each of its cells beginning on its first line, and is told apart
// from the other rows there by the cells the page repeats from the first page of its rows (where
// that page's texts tell it apart at all); a figure (a text set to the right) never stands in a row that
// has no text set to the left on its page where it has one elsewhere, the column footers' row
// (`fussZeile`) aside, nor without a name in words of its row (a text that reads as no figure) where
// the row has one on another page; a page
// that holds a column of a repeated set of columns (statements side by side) holds the set's
// first column, its name; every page repeats the headings; no text is wider than its box or
// beyond the page, no figure is cut to its mark ("###").
// tabellenSeitenFehler gives one line per finding, empty when all is well; geteilteWoerter the
// words broken where their pages had room for them; tabellenSeitenText the pages as text for a golden
// file.

#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <functional>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/ui/druckinfo.h"
#include "platform/ui/zahlenraum.h"

inline QStringList tabellenSeitenFehler(const std::vector<ui::DruckSeite>& seiten, const QRectF& flaeche, QPaintDevice* geraet,
                                        int fussZeile = -1)
{
    QStringList fehler;
    // Each column's heading (its lines joined) and whether it holds figures (a cell set to the right).
    std::map<int, QString> kopf;
    std::set<int> ziffern;
    for (const ui::DruckSeite& seite : seiten) {
        std::map<int, std::map<double, QString>> zeilen;
        for (const ui::DruckText& t : seite.texte) {
            if (t.zeile == -1 && t.spalte >= 0) zeilen[t.spalte][t.rect.top()] = t.text;
            if (t.zeile >= 0 && t.zeile != fussZeile && t.spalte >= 0 && !t.text.trimmed().isEmpty() && (t.ausrichtung & Qt::AlignRight))
                ziffern.insert(t.spalte);
        }
        for (const auto& [spalte, z] : zeilen) {
            QStringList teile;
            for (const auto& [y, text] : z) teile << text;
            kopf[spalte] = teile.join(u' ');
        }
    }
    // Sets of columns the grid repeats (the statements of all flats side by side): each set begins
    // with a column of texts whose heading is the first repeated heading of such a column, the
    // set's name; every page that holds a column of a set holds its name too.
    std::map<int, int> satzVon;   // column → its set's first column
    for (auto a = kopf.begin(); a != kopf.end() && satzVon.empty(); ++a) {
        if (ziffern.count(a->first) ||
            std::count_if(kopf.begin(), kopf.end(), [&](const auto& k) { return k.second == a->second && !ziffern.count(k.first); }) < 2)
            continue;
        int satz = -1;
        for (auto k = a; k != kopf.end(); ++k) {
            if (k->second == a->second && !ziffern.count(k->first)) satz = k->first;
            satzVon[k->first] = satz;
        }
    }
    // Each page's columns, and each page's rows (the column footers' row aside) with their cells'
    // texts, each cell's lines joined.
    std::vector<std::set<int>> spaltenAuf(seiten.size());
    std::vector<std::map<int, std::map<int, QString>>> zellenAuf(seiten.size());   // row → column → text
    for (size_t p = 0; p < seiten.size(); ++p) {
        std::map<int, std::map<int, std::map<double, QString>>> teile;
        for (const ui::DruckText& t : seiten[p].texte) {
            if (t.spalte < 0) continue;
            if (t.zeile == -1) spaltenAuf[p].insert(t.spalte);
            else if (t.zeile != fussZeile) teile[t.zeile][t.spalte][t.rect.top()] = t.text;
        }
        for (const auto& [zeile, zellen] : teile)
            for (const auto& [spalte, zeilen] : zellen) {
                QStringList z;
                for (const auto& [y, text] : zeilen) z << text;
                zellenAuf[p][zeile][spalte] = z.join(u' ').trimmed();
            }
    }
    for (size_t p = 0; p < seiten.size(); ++p)
        for (const int spalte : spaltenAuf[p]) {
            const auto s = satzVon.find(spalte);
            if (s != satzVon.end() && s->second >= 0 && s->second != spalte && !spaltenAuf[p].count(s->second))
                fehler << QStringLiteral("Seite %1: Spalte %2 \"%3\" steht ohne den Namen ihres Satzes (Spalte %4 \"%5\")")
                              .arg(p + 1).arg(spalte).arg(kopf[spalte]).arg(s->second).arg(kopf[s->second]);
        }
    // Every row that its page of the first columns tells apart from the other rows by its names
    // (the texts it prints there, figures aside) is told apart on each further page of the same
    // rows by the cells repeated there.
    auto schluesselVon = [&](size_t p, int zeile, const std::set<int>& spalten) {
        QString k;
        for (const int s : spalten) k += zellenAuf[p][zeile][s] + QChar(0x1f);
        return k;
    };
    size_t erstesBlatt = 0;   // the first page of the rows on page p
    for (size_t p = 0; p < seiten.size(); ++p) {
        std::set<int> hier, dort;
        for (const auto& z : zellenAuf[p]) hier.insert(z.first);
        if (p > 0)
            for (const auto& z : zellenAuf[p - 1]) dort.insert(z.first);
        if (p == 0 || hier != dort) {
            erstesBlatt = p;
            continue;
        }
        std::set<int> namen;
        for (const int s : spaltenAuf[erstesBlatt])
            if (!ziffern.count(s)) namen.insert(s);
        std::map<QString, int> ganz, wieder;
        for (const int z : hier) ++ganz[schluesselVon(erstesBlatt, z, namen)];
        std::set<int> gemeinsam;
        for (const int s : spaltenAuf[p])
            if (spaltenAuf[erstesBlatt].count(s)) gemeinsam.insert(s);
        for (const int z : hier) ++wieder[schluesselVon(p, z, gemeinsam)];
        QStringList gleich;
        for (const int z : hier)
            if (ganz[schluesselVon(erstesBlatt, z, namen)] == 1 && wieder[schluesselVon(p, z, gemeinsam)] > 1)
                gleich << QString::number(z);
        if (!gleich.isEmpty())
            fehler << QStringLiteral("Seite %1: die Zeilen %2 sind an ihren wiederholten Zellen (\"%3\") nicht zu unterscheiden")
                          .arg(p + 1)
                          .arg(gleich.mid(0, 6).join(u',') + (gleich.size() > 6 ? QStringLiteral(" …") : QString()))
                          .arg(schluesselVon(p, gleich[0].toInt(), gemeinsam).replace(QChar(0x1f), u'|'));
    }
    // The rows that have a name at all: a text set to the left on some page.
    std::set<int> mitNamen;
    for (const ui::DruckSeite& seite : seiten)
        for (const ui::DruckText& t : seite.texte)
            if (t.zeile >= 0 && t.spalte >= 0 && !t.text.trimmed().isEmpty() && !(t.ausrichtung & Qt::AlignRight)) mitNamen.insert(t.zeile);
    // The rows named in words somewhere (a text set to the left that does not read as a figure, not
    // a set's name): a number of an account or a date alone does not tell the reader which account
    // or booking a figure is of.
    const auto inWorten = [&](const ui::DruckText& t) {
        const auto satz = satzVon.find(t.spalte);
        return t.spalte >= 0 && t.zeile != fussZeile && !(t.ausrichtung & Qt::AlignRight) && (satz == satzVon.end() || satz->second < 0) &&
               !t.text.trimmed().isEmpty() && !ui::alsZahlGelesen(t.text.trimmed());
    };
    std::set<int> mitWorten;
    for (const ui::DruckSeite& seite : seiten)
        for (const ui::DruckText& t : seite.texte)
            if (t.zeile >= 0 && inWorten(t)) mitWorten.insert(t.zeile);
    std::map<int, double> obenUeberall;   // each row's top, the same on every page of it
    int erste = -1;                       // the column every page begins with
    for (size_t p = 0; p < seiten.size(); ++p) {
        const QString seite = QStringLiteral("Seite %1: ").arg(p + 1);
        double links = 1e300;
        int linke = -1;
        for (const ui::DruckText& t : seiten[p].texte)
            if (t.spalte >= 0 && t.rect.left() < links) {
                links = t.rect.left();
                linke = t.spalte;
            }
        if (p == 0) erste = linke;
        else if (linke != erste) fehler << seite + QStringLiteral("beginnt nicht mit der Spalte, die die Zeilen nennt");
        bool koepfe = false;
        std::map<int, double> oben, name;
        const auto kleiner = [](std::map<int, double>& m, int z, double y) { m[z] = m.count(z) ? std::min(m[z], y) : y; };
        for (const ui::DruckText& t : seiten[p].texte) {
            if (!t.text.isEmpty() && (QFontMetricsF(t.schrift, geraet).horizontalAdvance(t.text) > t.rect.width() + 0.5 ||
                                      t.rect.right() > flaeche.right() + 0.5))
                fehler << seite + QStringLiteral("\"%1\" ragt aus seinem Feld").arg(t.text);
            if (t.spalte < 0) continue;
            if (t.zeile < 0) {
                koepfe = true;
                continue;
            }
            if (!t.text.isEmpty() && t.text.count(u'#') == t.text.size())
                fehler << seite + QStringLiteral("Schnittmarke in Zeile %1").arg(t.zeile);
            kleiner(oben, t.zeile, t.rect.top());
            if (t.spalte == erste) kleiner(name, t.zeile, t.rect.top());
        }
        if (!koepfe) fehler << seite + QStringLiteral("ohne Spaltenköpfe");
        for (const auto& [zeile, y] : oben) {
            if (!name.count(zeile) || std::abs(name[zeile] - y) > 0.5)
                fehler << seite + QStringLiteral("Zeile %1 steht ohne ihren Namen").arg(zeile);
            if (!obenUeberall.count(zeile)) obenUeberall[zeile] = y;
            else if (std::abs(obenUeberall[zeile] - y) > 0.5)
                fehler << seite + QStringLiteral("Zeile %1 steht bei %2 statt bei %3").arg(zeile).arg(y).arg(obenUeberall[zeile]);
        }
        std::map<int, QString> zahl;   // a figure of each row on this page
        std::map<int, bool> benannt;
        for (const ui::DruckText& t : seiten[p].texte) {
            if (t.zeile < 0 || t.spalte < 0 || t.zeile == fussZeile || t.text.trimmed().isEmpty()) continue;
            if (t.ausrichtung & Qt::AlignRight) zahl.emplace(t.zeile, t.text);
            else benannt[t.zeile] = true;
        }
        for (const auto& [zeile, text] : zahl)
            if (!benannt[zeile] && mitNamen.count(zeile)) fehler << seite + QStringLiteral("\"%1\" in Zeile %2 steht ohne einen Namen ihrer Zeile").arg(text).arg(zeile);
        std::set<int> hierInWorten;
        for (const ui::DruckText& t : seiten[p].texte)
            if (t.zeile >= 0 && inWorten(t)) hierInWorten.insert(t.zeile);
        QStringList ohneWorte;
        for (const auto& [zeile, text] : zahl)
            if (benannt[zeile] && mitWorten.count(zeile) && !hierInWorten.count(zeile))
                ohneWorte << QStringLiteral("\"%1\" in Zeile %2").arg(text).arg(zeile);
        if (!ohneWorte.isEmpty())
            fehler << seite + QStringLiteral("%1 Zeilen stehen ohne ihren Namen in Worten, erste %2").arg(ohneWorte.size()).arg(ohneWorte[0]);
        std::map<std::pair<int, int>, double> zelle;
        for (const ui::DruckText& t : seiten[p].texte)
            if (t.zeile >= 0 && t.spalte >= 0) {
                const auto k = std::make_pair(t.zeile, t.spalte);
                zelle[k] = zelle.count(k) ? std::min(zelle[k], t.rect.top()) : t.rect.top();
            }
        for (const auto& [k, y] : zelle)
            if (std::abs(y - oben[k.first]) > 0.5)
                fehler << seite + QStringLiteral("Spalte %1 beginnt unter Zeile %2").arg(k.second).arg(k.first);
    }
    return fehler;
}

// The pages as text: per page its header, then one line per row, the headings first, each cell's
// lines joined by " / " and the cells from left to right by " | ", an empty cell left empty, so that
// each figure reads beside its row's name and under its heading.
inline QString tabellenSeitenText(const std::vector<ui::DruckSeite>& seiten)
{
    QString r;
    for (const ui::DruckSeite& seite : seiten) {
        QStringList kopf;
        std::map<int, std::map<double, QStringList>> zeilen;   // row (-1 the headings) → cells by position
        for (const ui::DruckText& t : seite.texte) {
            if (t.spalte < 0) {
                if (!t.text.isEmpty()) kopf << t.text;
                continue;
            }
            zeilen[t.zeile][std::round(t.rect.left())] << t.text;   // the lines in the order printed
        }
        r += kopf.join(QStringLiteral(" | ")) + u'\n';
        for (const auto& [zeile, zellen] : zeilen) {
            QStringList z;
            for (const auto& [x, zeilenDerZelle] : zellen) z << zeilenDerZelle.join(QStringLiteral(" / "));
            r += z.join(QStringLiteral(" | ")) + u'\n';
        }
    }
    return r;
}

// Each piece of a cell's text between two places where a line may break (a blank, a hyphen before a
// letter) stands whole on one of the cell's printed lines, unless the pages could not give its column
// the room: a word breaks inside only where a page its column stands on is too full for it, so that
// the columns naming the rows and the figures beside them fit the page. `text` gives a cell's text by
// row and column; one line per piece broken inside.
inline QStringList geteilteWoerter(const std::vector<ui::DruckSeite>& seiten, const std::function<QString(int, int)>& text,
                                   const QRectF& flaeche, QPaintDevice* geraet)
{
    QStringList fehler;
    const double rand = geraet->logicalDpiX() / 25.4;   // a cell's text stands a millimetre inside its column
    // Each page's room right of its last column, and the pages each column stands on.
    std::vector<double> frei;
    std::map<int, std::vector<size_t>> seitenDer;
    for (size_t p = 0; p < seiten.size(); ++p) {
        double rechts = flaeche.left();
        for (const ui::DruckText& t : seiten[p].texte)
            if (t.spalte >= 0) {
                rechts = std::max(rechts, t.rect.right() + rand);
                if (seitenDer[t.spalte].empty() || seitenDer[t.spalte].back() != p) seitenDer[t.spalte].push_back(p);
            }
        frei.push_back(flaeche.right() - rechts);
    }
    for (const ui::DruckSeite& seite : seiten) {
        std::map<std::pair<int, int>, std::vector<const ui::DruckText*>> zellen;
        for (const ui::DruckText& t : seite.texte)
            if (t.zeile >= 0 && t.spalte >= 0) zellen[{t.zeile, t.spalte}].push_back(&t);
        for (const auto& [zelle, zeilen] : zellen) {
            if (zeilen.size() < 2) continue;
            const QString ganz = text(zelle.first, zelle.second);
            QTextBoundaryFinder grenzen(QTextBoundaryFinder::Line, ganz);
            qsizetype von = 0;
            for (qsizetype bis = grenzen.toNextBoundary(); bis > 0; bis = grenzen.toNextBoundary()) {
                // A line breaks at every blank, also between figures the boundaries keep together.
                const QStringList stuecke = ganz.mid(von, bis - von).split(u' ', Qt::SkipEmptyParts);
                von = bis;
                for (QString stueck : stuecke) {
                    stueck = stueck.trimmed();
                    const double breite = QFontMetricsF(zeilen[0]->schrift, geraet).horizontalAdvance(stueck);
                    if (stueck.isEmpty()) continue;
                    if (std::any_of(zeilen.begin(), zeilen.end(), [&](const ui::DruckText* z) { return z->text.contains(stueck); })) continue;
                    const double fehlt = breite - zeilen[0]->rect.width();
                    const std::vector<size_t>& auf = seitenDer[zelle.second];
                    if (std::all_of(auf.begin(), auf.end(), [&](size_t p) { return frei[p] >= fehlt - 0.5; }))
                        fehler << QStringLiteral("Zeile %1: \"%2\" geteilt").arg(zelle.first).arg(stueck);
                }
            }
        }
    }
    return fehler;
}
