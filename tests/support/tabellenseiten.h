#pragma once
// The pages of a grid's table print checked as a reader needs them: every row begins with the
// columns that name it on every page it is on, stands there as high and at the same place as on
// the other pages of its rows, each of its cells beginning on its first line; a figure (a text set
// to the right) never stands in a row that has no text set to the left on its page, the column
// footers' row (`fussZeile`) aside, nor a column of a repeated set of columns beside another set's
// first column without its own; every page repeats the headings; no text is wider than its box or
// beyond the page, no figure is cut to its mark ("###").
// tabellenSeitenFehler gives one line per finding, empty when all is well; geteilteWoerter the
// words broken where their box had room for them; tabellenSeitenText the pages as text for a golden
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

inline QStringList tabellenSeitenFehler(const std::vector<ui::DruckSeite>& seiten, const QRectF& flaeche, QPaintDevice* geraet,
                                        int fussZeile = -1)
{
    QStringList fehler;
    // Sets of columns the grid repeats (the statements of all flats side by side): each set begins
    // with a column whose heading the first of the repeated headings is; a column of a set never
    // stands on a page with another set's first column but without its own.
    std::map<int, QString> kopf;   // each column's heading, its lines joined
    for (const ui::DruckSeite& seite : seiten) {
        std::map<int, std::map<double, QString>> zeilen;
        for (const ui::DruckText& t : seite.texte)
            if (t.zeile == -1 && t.spalte >= 0) zeilen[t.spalte][t.rect.top()] = t.text;
        for (const auto& [spalte, z] : zeilen) {
            QStringList teile;
            for (const auto& [y, text] : z) teile << text;
            kopf[spalte] = teile.join(u' ');
        }
    }
    std::map<int, int> satzVon;   // column → its set's first column
    for (auto a = kopf.begin(); a != kopf.end() && satzVon.empty(); ++a) {
        if (std::count_if(kopf.begin(), kopf.end(), [&](const auto& k) { return k.second == a->second; }) < 2) continue;
        int satz = -1;
        for (auto k = a; k != kopf.end(); ++k) {
            if (k->second == a->second) satz = k->first;
            satzVon[k->first] = satz;
        }
    }
    for (size_t p = 0; p < seiten.size(); ++p) {
        std::set<int> hier;
        for (const ui::DruckText& t : seiten[p].texte)
            if (t.zeile == -1 && t.spalte >= 0) hier.insert(t.spalte);
        for (const int spalte : hier) {
            const auto s = satzVon.find(spalte);
            if (s == satzVon.end() || s->second == spalte || hier.count(s->second)) continue;
            for (const int andere : hier)
                if (satzVon.count(andere) && satzVon[andere] == andere) {
                    fehler << QStringLiteral("Seite %1: Spalte \"%2\" steht beim ersten Feld eines anderen Satzes").arg(p + 1).arg(kopf[spalte]);
                    break;
                }
        }
    }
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
            if (!benannt[zeile]) fehler << seite + QStringLiteral("\"%1\" in Zeile %2 steht ohne einen Namen ihrer Zeile").arg(text).arg(zeile);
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
// letter) stands whole on one of the cell's printed lines, unless it is wider than a column may be
// (half the page): a column is never narrower than its longest word where the page has room.
// `text` gives a cell's text by row and column; one line per piece broken inside.
inline QStringList geteilteWoerter(const std::vector<ui::DruckSeite>& seiten, const std::function<QString(int, int)>& text,
                                   const QRectF& flaeche, QPaintDevice* geraet)
{
    QStringList fehler;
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
                const QString stueck = ganz.mid(von, bis - von).trimmed();
                von = bis;
                if (stueck.isEmpty() || QFontMetricsF(zeilen[0]->schrift, geraet).horizontalAdvance(stueck) > flaeche.width() / 2) continue;
                if (std::none_of(zeilen.begin(), zeilen.end(), [&](const ui::DruckText* z) { return z->text.contains(stueck); }))
                    fehler << QStringLiteral("Zeile %1: \"%2\" geteilt").arg(zelle.first).arg(stueck);
            }
        }
    }
    return fehler;
}
