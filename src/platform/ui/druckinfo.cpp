#include "platform/ui/druckinfo.h"
#include "platform/ui/druckerwahl.h"

#include "platform/datei/ausgabedatei.h"
#include "platform/meldung/meldung.h"

#include "platform/ui/tdbgrid.h"
#include "platform/ui/tdbgrid_intern.h"
#include "platform/ui/twips.h"
#include "platform/ui/speicherziel.h"
#include "platform/ui/zahlenraum.h"
#include "platform/vb/fehler.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include "platform/ui/dateidialog.h"
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QToolBar>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include <cerrno>
#include <poppler-qt6.h>
#include <sys/stat.h>

namespace ui {

PrintInfo& TDBGrid::PrintInfo()
{
    if (!m_print) m_print = std::make_unique<ui::PrintInfo>(this);
    return *m_print;
}

QStringList PrintInfo::teile(const QString& text, int seite, int seiten)
{
    QString t = text;
    t.replace(QLatin1String("\\p"), QString::number(seite));
    t.replace(QLatin1String("\\P"), QString::number(seiten));
    QStringList s = t.split(QStringLiteral("\\t"));
    while (s.size() < 3) s.append(QString());
    return s.mid(0, 3);
}

QStringList DruckSeite::zeilen() const
{
    std::vector<const DruckText*> sortiert;
    for (const DruckText& t : texte)
        if (!t.text.isEmpty()) sortiert.push_back(&t);
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const DruckText* a, const DruckText* b) {
        const double ya = std::round(a->rect.top()), yb = std::round(b->rect.top());
        return ya != yb ? ya < yb : a->rect.left() < b->rect.left();
    });
    QStringList ergebnis;
    double y = -1;
    for (const DruckText* t : sortiert) {
        if (ergebnis.isEmpty() || std::round(t->rect.top()) != y) {
            ergebnis << t->text;
            y = std::round(t->rect.top());
        } else {
            ergebnis.last() += QStringLiteral(" | ") + t->text;
        }
    }
    return ergebnis;
}

namespace {
struct DruckSpalte {
    int logisch = 0;
    bool zahlen = false;      // figures: never wrapped or cut
    bool schluessel = false;  // names the rows: printed again at the left of every further page
    int satz = -1;            // in a set of columns the grid repeats: the set's first column, its name
    double mindest = 0;       // what it can give way to: its figures whole, its texts' longest word
    double wort = 0;          // a text's longest word whole: what it takes back where its pages have room
    double gewoehnlich = 0;   // a text's longest word of no more than a quarter of the page
    double hart = 0;          // the narrowest a text goes, its longest words broken inside
    double kopf = 0;          // its heading's longest word: a text goes no narrower where its pages have room
    double breite = 0;
};

// The columns laid out side by side on pages: which columns each page holds (the indices of the
// columns in display order), at their widths.
struct Aufteilung {
    std::vector<DruckSpalte> spalten;
    std::vector<std::vector<size_t>> baender;
    bool ganz = true;   // every column at least its least width
};

// The widest line of a text, and its widest word: what stands between two places where a line may
// break (blanks, a hyphen before a letter), as the wrapping below finds them. The wrapping breaks at
// every blank, also between figures that the boundaries keep together ("12 34 56 78,").
double breitesteZeile(const QFontMetricsF& fm, const QString& text)
{
    double b = 0;
    for (const QString& z : text.split(QLatin1Char('\n'))) b = std::max(b, fm.horizontalAdvance(z));
    return b;
}
// The widest word, and the widest not wider than `hoechstens`, measured in one pass.
std::pair<double, double> breitesteWoerter(const QFontMetricsF& fm, const QString& text, double hoechstens)
{
    double b = 0, bis = 0;
    for (const QString& absatz : text.split(QLatin1Char('\n'))) {
        QTextBoundaryFinder grenzen(QTextBoundaryFinder::Line, absatz);
        qsizetype von = 0;
        for (qsizetype ende = grenzen.toNextBoundary(); ende > 0; ende = grenzen.toNextBoundary()) {
            for (QString wort : absatz.mid(von, ende - von).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                wort = wort.trimmed();
                if (wort.isEmpty()) continue;
                // A last letter that reaches past its advance ("f", "K") needs its room too, or the
                // wrapping breaks it off.
                const double w = fm.horizontalAdvance(wort) + std::max(0.0, -fm.rightBearing(wort.back()));
                b = std::max(b, w);
                if (w <= hoechstens) bis = std::max(bis, w);
            }
            von = ende;
        }
    }
    return {b, bis};
}
// With `hoechstens`: the widest word not wider than that.
double breitestesWort(const QFontMetricsF& fm, const QString& text, double hoechstens = HUGE_VAL)
{
    return breitesteWoerter(fm, text, hoechstens).second;
}

// A text in lines no wider than `breite`: broken between words or after a hyphen, a word too long
// for a line within it; a line break of its own stays one.
QStringList umbrechen(const QString& text, const QFont& f, QPaintDevice* geraet, double breite)
{
    QStringList zeilen;
    const QFontMetricsF fm(f, geraet);
    for (const QString& absatz : text.split(QLatin1Char('\n'))) {
        // A paragraph as wide as the room stands on one line: the layout may find it a hair wider
        // than its measure and break a heading over figures whose column was made to hold it.
        if (fm.horizontalAdvance(absatz) <= breite + 0.01) {
            zeilen << absatz.trimmed();
            continue;
        }
        QTextBoundaryFinder grenzen(QTextBoundaryFinder::Line, absatz);
        // The paragraph in lines no wider than `b`; `kuerzestesStueck` is the fewest letters a word
        // broken inside leaves to the line after. A word broken inside is measured by the layout in
        // its place in the word; printed alone, its piece may be a hair wider: the paragraph is laid
        // out narrower until every line fits.
        qsizetype kuerzestesStueck = 0;
        auto legen = [&](double b) {
            QStringList teil;
            double zeilenbreite = b;
            for (int versuch = 0; versuch < 4; ++versuch) {
                teil.clear();
                kuerzestesStueck = absatz.size();
                QTextLayout satz(absatz, f, geraet);
                QTextOption o;
                o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                satz.setTextOption(o);
                satz.beginLayout();
                qsizetype imWort = -1;   // where the last line ended inside a word
                for (QTextLine z = satz.createLine(); z.isValid(); z = satz.createLine()) {
                    z.setLineWidth(std::max(1.0, zeilenbreite));
                    // A word broken inside with a letter or two left over ("…Instandhaltun" / "g"):
                    // this line gives up to three letters to the next, keeping three itself.
                    if (const qsizetype e = z.textStart() + z.textLength();
                        e > 0 && e < absatz.size() && !absatz[e - 1].isSpace() && !absatz[e].isSpace()) {
                        grenzen.setPosition(e);
                        if (!grenzen.isAtBoundary()) {
                            const qsizetype naechste = grenzen.toNextBoundary();
                            qsizetype rest = 0, hier = 0;
                            for (qsizetype k = e; k < (naechste < 0 ? absatz.size() : naechste) && !absatz[k].isSpace(); ++k)
                                rest += absatz[k].isLetterOrNumber() ? 1 : 0;
                            for (qsizetype k = e - 1; k >= z.textStart() && !absatz[k].isSpace(); --k) ++hier;
                            const qsizetype abgeben = 3 - rest;
                            if (rest > 0 && abgeben > 0 && hier >= abgeben + 3)
                                z.setLineWidth(fm.horizontalAdvance(absatz.mid(z.textStart(), e - abgeben - z.textStart())) + 0.01);
                        }
                    }
                    teil << absatz.mid(z.textStart(), z.textLength()).trimmed();
                    const qsizetype ende = z.textStart() + z.textLength();
                    if (imWort >= 0) {
                        // The word's letters on this line.
                        grenzen.setPosition(imWort);
                        const qsizetype naechste = grenzen.toNextBoundary();
                        const qsizetype bis = std::min(naechste < 0 ? absatz.size() : naechste, ende);
                        qsizetype buchstaben = 0;
                        for (qsizetype k = imWort; k < bis && !absatz[k].isSpace(); ++k) buchstaben += absatz[k].isLetterOrNumber() ? 1 : 0;
                        kuerzestesStueck = std::min(kuerzestesStueck, buchstaben);
                    }
                    imWort = -1;
                    if (ende > 0 && ende < absatz.size() && !absatz[ende - 1].isSpace() && !absatz[ende].isSpace()) {
                        grenzen.setPosition(ende);
                        if (!grenzen.isAtBoundary()) imWort = ende;
                    }
                }
                satz.endLayout();
                double zuviel = 0;
                for (const QString& z : teil) zuviel = std::max(zuviel, fm.horizontalAdvance(z) - b);
                if (zuviel <= 0.5) break;
                zeilenbreite -= zuviel;
            }
            return teil;
        };
        QStringList teil = legen(breite);
        // A word broken inside leaves to its last line what the lines before do not hold, down to a
        // single letter ("…vorbereitun" / "g"): a little narrower, its last piece gets three letters,
        // where that keeps the paragraph's lines and every word the width holds whole.
        if (teil.size() > 1 && kuerzestesStueck < 3) {
            const QStringList vorher = teil;
            const double ganze = breitestesWort(fm, absatz, breite), schritt = fm.averageCharWidth();
            bool besser = false;
            for (int n = 1; n <= 6 && breite - n * schritt >= ganze; ++n) {
                teil = legen(breite - n * schritt);
                besser = teil.size() == vorher.size() && kuerzestesStueck >= 3;
                if (besser || teil.size() != vorher.size()) break;
            }
            if (!besser) teil = vorher;
        }
        if (teil.isEmpty()) teil << QString();
        zeilen << teil;
    }
    return zeilen;
}

// Columns narrowed to `raum` together: the figures give the room they do not need first, then the
// texts, each column in proportion to what it can spare.
void einpassen(const std::vector<DruckSpalte*>& spalten, double raum)
{
    double zuviel = -raum;
    for (const DruckSpalte* s : spalten) zuviel += s->breite;
    for (const bool zahlen : {true, false}) {
        double nachgiebig = 0;
        for (const DruckSpalte* s : spalten)
            if (s->zahlen == zahlen) nachgiebig += s->breite - s->mindest;
        if (zuviel <= 0 || nachgiebig <= 0) continue;
        const double anteil = std::min(1.0, zuviel / nachgiebig);
        for (DruckSpalte* s : spalten)
            if (s->zahlen == zahlen) {
                const double weg = (s->breite - s->mindest) * anteil;
                s->breite -= weg;
                zuviel -= weg;
            }
    }
}

// The widths of text columns in `raum` that break the fewest cells inside a word: each column between
// its floor and its ceiling, its cells known by their longest words (`worte`). A cell whose word is
// wider than the ceiling breaks whatever the width. Empty where the floors alone exceed the room.
std::vector<double> wenigsteBrueche(const std::vector<std::vector<double>>& worte, const std::vector<double>& boden,
                                    const std::vector<double>& decke, double raum)
{
    const size_t n = boden.size();
    double summe = 0;
    for (double b : boden) summe += b;
    if (n == 0 || summe > raum + 0.5) return {};
    // The room in steps fine enough to tell one letter from the next, each width rounded up.
    const int stufen = 2048;
    const double schritt = std::max(raum, 1.0) / stufen;
    auto einheiten = [&](double b) { return std::min(stufen + 1, int(std::ceil(b / schritt - 1e-9))); };
    struct Wahl {
        double breite;
        int einheiten;
        int brueche;
    };
    std::vector<std::vector<Wahl>> wahlen(n);
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> w = worte[i];
        std::sort(w.begin(), w.end());
        std::vector<double> stellen{boden[i]};
        for (double x : w)
            if (x > boden[i] && x <= decke[i]) stellen.push_back(x);
        stellen.erase(std::unique(stellen.begin(), stellen.end()), stellen.end());
        for (double b : stellen) {
            // Cells whose longest word the width does not hold (half a pixel as the wrapping allows).
            const auto ganz = std::upper_bound(w.begin(), w.end(), b + 0.5);
            wahlen[i].push_back({b, einheiten(b), int(w.end() - ganz)});
        }
    }
    // The fewest breaks of the columns so far in each room, and each column's choice there.
    constexpr int kUnmoeglich = std::numeric_limits<int>::max() / 2;
    std::vector<int> best(size_t(stufen) + 1, 0);
    std::vector<std::vector<int>> gewaehlt(n, std::vector<int>(size_t(stufen) + 1, -1));
    for (size_t i = 0; i < n; ++i) {
        std::vector<int> neu(size_t(stufen) + 1, kUnmoeglich);
        for (int b = 0; b <= stufen; ++b)
            for (int k = 0; k < int(wahlen[i].size()); ++k) {
                const Wahl& w = wahlen[i][size_t(k)];
                if (w.einheiten > b || best[size_t(b - w.einheiten)] >= kUnmoeglich) continue;
                const int kosten = best[size_t(b - w.einheiten)] + w.brueche;
                if (kosten < neu[size_t(b)]) {
                    neu[size_t(b)] = kosten;
                    gewaehlt[i][size_t(b)] = k;
                }
            }
        best = std::move(neu);
    }
    if (best[size_t(stufen)] >= kUnmoeglich) return {};
    std::vector<double> ergebnis(n);
    for (size_t i = n, b = size_t(stufen); i-- > 0;) {
        const Wahl& w = wahlen[i][size_t(gewaehlt[i][b])];
        ergebnis[i] = w.breite;
        b -= size_t(w.einheiten);
    }
    return ergebnis;
}

// Each column between its least width (t = 0) and its width in the grid (t = 1).
double breiteBei(const DruckSpalte& s, double t) { return s.mindest + t * (s.breite - s.mindest); }

// The columns on pages no wider than `raum`, each at its width for `t`: every further page begins
// with the columns that name the rows, at one width on all pages, so that no figure stands without
// its row's name; a page that begins inside a set of columns the grid repeats (a statement among
// all statements side by side) holds the set's first column, its name, beside them. The others
// follow in their order, each page taking as many as fit, and give way together where a page is too
// narrow for their widths in the grid.
Aufteilung aufteilen(std::vector<DruckSpalte> spalten, double raum, double t, bool namenFest = false)
{
    Aufteilung a;
    std::vector<size_t> schluessel;
    double vorn = 0;
    for (size_t i = 0; i < spalten.size(); ++i)
        if (spalten[i].schluessel) {
            schluessel.push_back(i);
            vorn += breiteBei(spalten[i], t);
        }
    double x = 0;
    for (size_t i = 0; i < spalten.size(); ++i) {
        if (spalten[i].schluessel) continue;
        const double b = breiteBei(spalten[i], t);
        bool neu = a.baender.empty() || (a.baender.back().size() > schluessel.size() && x + b > raum + 0.5);
        // A set's name at the end of a page, its figures on the next: the set begins the next page.
        if (!neu && spalten[i].satz == int(i) && i + 1 < spalten.size() && spalten[i + 1].satz == int(i) &&
            a.baender.back().size() > schluessel.size() && x + b + breiteBei(spalten[i + 1], t) > raum + 0.5)
            neu = true;
        if (neu) {
            a.baender.push_back(schluessel);
            x = vorn;
            if (const int satz = spalten[i].satz; satz >= 0 && satz != int(i)) {
                a.baender.back().push_back(size_t(satz));
                x += breiteBei(spalten[size_t(satz)], t);
            }
        }
        a.baender.back().push_back(i);
        x += b;
    }
    // On one page across the naming columns give way as the others do (unless `namenFest`): the
    // figures first, the texts keeping what they can.
    const bool einzig = a.baender.size() == 1 && !namenFest;
    const size_t vorne = einzig ? 0 : schluessel.size();
    if (!einzig)
        for (size_t i : schluessel) spalten[i].breite = breiteBei(spalten[i], t);
    const double daneben = einzig ? raum : raum - vorn;
    // A set's name repeated on several pages keeps one width: the narrowest its pages give it.
    std::map<size_t, double> namen;
    for (const auto& band : a.baender) {
        std::vector<DruckSpalte> eigene;
        for (size_t k = vorne; k < band.size(); ++k) eigene.push_back(spalten[band[k]]);
        std::vector<DruckSpalte*> zeiger;
        for (DruckSpalte& s : eigene) zeiger.push_back(&s);
        einpassen(zeiger, daneben);
        double belegt = 0;
        for (size_t k = vorne; k < band.size(); ++k) {
            DruckSpalte& s = eigene[k - vorne];
            // A column wider than the room beside the naming columns gets that room.
            s.breite = std::min(s.breite, daneben);
            a.ganz = a.ganz && s.breite >= s.mindest - 0.5;
            belegt += s.breite;
            const auto n = namen.find(band[k]);
            namen[band[k]] = n == namen.end() ? s.breite : std::min(n->second, s.breite);
        }
        // Columns that do not fit beside the naming columns even at their least widths would run past
        // the margin.
        a.ganz = a.ganz && belegt <= daneben + 0.5;
    }
    for (const auto& [i, breite] : namen) spalten[i].breite = breite;
    // A text whose longest word had to break for the naming columns and one column beside them to fit
    // takes back what its pages leave free: a naming column what every page leaves, a column of one
    // page what its page leaves.
    auto frei = [&](const std::vector<size_t>& band) {
        double belegt = 0;
        for (size_t i : band) belegt += spalten[i].breite;
        return raum - belegt;
    };
    auto zurueckgeben = [&](const std::vector<size_t>& welche, double platz) {
        for (size_t i : welche) {
            const double mehr = std::clamp(spalten[i].wort - spalten[i].breite, 0.0, std::max(0.0, platz));
            spalten[i].breite += mehr;
            platz -= mehr;
        }
    };
    if (!schluessel.empty() && !a.baender.empty()) {
        double ueberall = raum;
        for (const auto& band : a.baender) ueberall = std::min(ueberall, frei(band));
        zurueckgeben(schluessel, ueberall);
    }
    for (const auto& band : a.baender) {
        std::vector<size_t> eigene;   // the columns this page alone holds
        for (size_t k = schluessel.size(); k < band.size(); ++k)
            if (std::count_if(a.baender.begin(), a.baender.end(), [&](const auto& b) { return std::count(b.begin(), b.end(), band[k]) > 0; }) == 1)
                eigene.push_back(band[k]);
        zurueckgeben(eigene, frei(band));
    }
    // The first page keeps the grid's order: a naming column behind others stands at its place.
    if (!a.baender.empty()) std::sort(a.baender.front().begin(), a.baender.front().end());
    a.spalten = std::move(spalten);
    return a;
}
} // namespace

std::vector<DruckSeite> PrintInfo::Seiten(QPaintDevice* geraet, const QRectF& flaeche) const
{
    QFont schrift = m_g->font();
    if (schrift.pointSizeF() <= 0) schrift.setPointSizeF(9);
    QFont fett = schrift;
    fett.setBold(true);
    const QFont kopfSchrift = PageHeaderFont.family().isEmpty() ? schrift : PageHeaderFont;
    const QFontMetricsF fm(schrift, geraet), fmFett(fett, geraet);
    const double zeile = fm.height() * 1.3;
    const double folgezeile = fm.lineSpacing();   // each further line of a wrapped text
    const double rand = geraet->logicalDpiX() / 25.4;   // a millimetre inside each cell, left and right
    const double skala = geraet->logicalDpiX() / 96.0;

    GridModell* m = m_g->modell();
    m->laden(-1);
    const int zeilen = m->rowCount();
    QHeaderView* kopf = m_g->kopf();
    auto kopfText = [&](int l) { return m->headerData(l, Qt::Horizontal, Qt::DisplayRole).toString(); };
    // Each column's texts read once: the layout weighs several widths.
    std::vector<std::vector<QString>> gelesen(size_t(m->columnCount()));
    auto zellText = [&](int r, int l) -> const QString& {
        std::vector<QString>& texte = gelesen[size_t(l)];
        if (texte.empty())
            for (int z = 0; z < zeilen; ++z) {
                const QModelIndex i = m->index(z, l);
                const QVariant haken = m->data(i, Qt::CheckStateRole);
                if (haken.isValid()) texte.push_back(haken.toInt() == Qt::Checked ? QStringLiteral("X") : QString());
                else texte.push_back(m->data(i, Qt::DisplayRole).toString());
            }
        return texte[size_t(r)];
    };
    auto fussText = [&](int l) { return m_g->spalte(l) ? m_g->spalte(l)->FooterText() : QString(); };

    std::vector<int> gezeigt;
    for (int v = 0; v < kopf->count(); ++v)
        if (!kopf->isSectionHidden(kopf->logicalIndex(v))) gezeigt.push_back(kopf->logicalIndex(v));
    // The columns that name the rows on every page, so that a reader matches a further page's row
    // with the first page's: the first shown column, and of the columns of names (texts, no figure
    // set to the right) the leading ones up to the first that, with those before it, tells apart
    // the rows their names tell apart (the lines of a statement by their cost and key, the flats of
    // a building by their number), each only where it tells rows apart that those before it do not.
    // Where no row's names are its own, the columns of names up to the first that gives every row a
    // name in words.
    std::vector<bool> benennt(gezeigt.size());
    {
        std::vector<bool> namen(gezeigt.size());
        for (size_t k = 0; k < gezeigt.size(); ++k) {
            bool rechts = false;
            for (int r = 0; r < zeilen && !rechts; ++r)
                rechts = !zellText(r, gezeigt[k]).trimmed().isEmpty() &&
                         (Qt::Alignment(m->data(m->index(r, gezeigt[k]), Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
            namen[k] = !rechts;
        }
        // Each row's names in the columns so far, joined.
        std::vector<QString> vorn(static_cast<size_t>(zeilen)), ganz(static_cast<size_t>(zeilen));
        auto anfuegen = [&](std::vector<QString>& t, size_t k) {
            for (int r = 0; r < zeilen; ++r) t[size_t(r)] += zellText(r, gezeigt[k]).trimmed() + QChar(0x1f);
        };
        auto haeufigkeit = [](const std::vector<QString>& t) {
            QHash<QString, int> n;
            for (const QString& x : t) ++n[x];
            return n;
        };
        for (size_t k = 0; k < gezeigt.size(); ++k)
            if (namen[k]) anfuegen(ganz, k);
        const QHash<QString, int> wieOft = haeufigkeit(ganz);
        std::vector<int> eindeutig;
        for (int r = 0; r < zeilen; ++r)
            if (wieOft.value(ganz[size_t(r)]) == 1) eindeutig.push_back(r);
        auto inWorten = [&](int r, size_t k) {
            const QString t = zellText(r, gezeigt[k]).trimmed();
            return namen[k] && !t.isEmpty() && !alsZahlGelesen(t);
        };
        std::vector<bool> mitWort(static_cast<size_t>(zeilen));   // the rows the columns taken name in words
        std::vector<bool> genommen(gezeigt.size());
        size_t bisher = 0;   // the rows told apart, or named in words, by the columns taken
        for (size_t k = 0; k < gezeigt.size(); ++k) {
            if (!namen[k]) continue;
            std::vector<QString> probe = vorn;
            anfuegen(probe, k);
            std::vector<bool> probeWort = mitWort;
            for (int r = 0; r < zeilen; ++r) probeWort[size_t(r)] = probeWort[size_t(r)] || inWorten(r, k);
            const size_t jetzt = eindeutig.empty() ? size_t(std::count(probeWort.begin(), probeWort.end(), true)) : size_t(haeufigkeit(probe).size());
            // A column that tells no further rows apart (the same building on every row, a column left
            // empty) would only narrow the room beside the names.
            if (k > 0 && jetzt <= bisher) continue;
            genommen[k] = true;
            bisher = jetzt;
            vorn = std::move(probe);
            mitWort = std::move(probeWort);
            bool fertig = true;
            if (!eindeutig.empty()) {
                const QHash<QString, int> n = haeufigkeit(vorn);
                fertig = std::all_of(eindeutig.begin(), eindeutig.end(), [&](int r) { return n.value(vorn[size_t(r)]) == 1; });
            } else {
                for (int r = 0; r < zeilen && fertig; ++r) {
                    bool irgendwo = false;
                    for (size_t i = 0; i < gezeigt.size() && !irgendwo; ++i) irgendwo = inWorten(r, i);
                    fertig = mitWort[size_t(r)] || !irgendwo;
                }
            }
            if (fertig) break;
        }
        if (!gezeigt.empty()) genommen[0] = true;
        // A number alone (an account's, a booking's, a flat's) does not tell the reader which account,
        // booking or flat a figure is of: where the columns taken name a row in no words while a
        // column of names does, the column of names in words that tells most of those rows apart
        // names them too (the account's name beside its number, the booking's text beside its date).
        // A heading the grid repeats names a set of columns, not the rows.
        {
            QHash<QString, int> koepfe;
            for (const int l : gezeigt) ++koepfe[kopfText(l)];
            auto ohneWorte = [&] {
                std::vector<int> offen;
                for (int r = 0; r < zeilen; ++r) {
                    bool irgendwo = false, genannt = false;
                    for (size_t k = 0; k < gezeigt.size() && !genannt; ++k)
                        if (inWorten(r, k)) {
                            irgendwo = true;
                            genannt = genommen[k];
                        }
                    if (irgendwo && !genannt) offen.push_back(r);
                }
                return offen;
            };
            for (std::vector<int> offen = ohneWorte(); !offen.empty(); offen = ohneWorte()) {
                size_t beste = gezeigt.size();
                qsizetype meiste = 0;
                for (size_t k = 0; k < gezeigt.size(); ++k) {
                    if (genommen[k] || !namen[k] || koepfe.value(kopfText(gezeigt[k])) > 1) continue;
                    QSet<QString> texte;
                    for (const int r : offen)
                        if (inWorten(r, k)) texte.insert(zellText(r, gezeigt[k]).trimmed());
                    if (texte.size() > meiste) {
                        meiste = texte.size();
                        beste = k;
                    }
                }
                if (beste == gezeigt.size()) break;
                genommen[beste] = true;
            }
        }
        for (size_t k = 0; k < gezeigt.size(); ++k) benennt[k] = genommen[k];
    }

    // Columns in display order at their widths in the grid. A column of figures (amounts, dates,
    // numbers) is never narrower than its figures; a text is wrapped at its column's width, the row
    // growing, and its column is never narrower than its longest word where the page has room.
    std::vector<DruckSpalte> spalten;
    bool fussZeile = false;
    const double viertel = flaeche.width() / 4 - 2 * rand;   // a word wider is over-long
    // Each cell's width on one line, its last letter's overhang with it (as the wrapping counts it);
    // a text with a line break, a tab or a soft hyphen, which the wrapping sets its own way, none.
    // The layout weighs several widths of every row, and most cells fit at each: those stand whole
    // without being laid out again.
    std::vector<std::vector<double>> einzeilig(size_t(m->columnCount()));
    // Of each column in display order, every cell's longest word with the cell's margins.
    std::vector<std::vector<double>> zellWorte;
    for (int v = 0; v < kopf->count(); ++v) {
        const int l = kopf->logicalIndex(v);
        if (kopf->isSectionHidden(l)) continue;
        bool zahlen = true, etwas = false;
        // A heading shows its lines as the grid does; over figures each line whole, over a text
        // broken as the text.
        double ziffern = breitesteZeile(fmFett, kopfText(l));
        const double kopfWort = breitestesWort(fmFett, kopfText(l));
        double wort = 0, gewoehnlich = breitestesWort(fmFett, kopfText(l), viertel);
        std::vector<double>& ganz = einzeilig[size_t(l)];
        ganz.assign(size_t(zeilen), 0.0);
        std::vector<double> zellWort;
        for (int r = 0; r < zeilen; ++r) {
            const QString t = zellText(r, l);
            const QString getrimmt = t.trimmed();
            if (getrimmt.isEmpty()) continue;
            etwas = true;
            zahlen = zahlen && alsZahlGelesen(getrimmt);
            const double breiteste = breitesteZeile(fm, t);
            ziffern = std::max(ziffern, breiteste);
            ganz[size_t(r)] = t.contains(u'\n') || t.contains(u'\t') || t.contains(QChar(QChar::SoftHyphen))
                                  ? HUGE_VAL
                                  : breiteste + std::max(0.0, -fm.rightBearing(getrimmt.back()));
            const auto [ganzesWort, hoechstensViertel] = breitesteWoerter(fm, t, viertel);
            wort = std::max(wort, ganzesWort);
            gewoehnlich = std::max(gewoehnlich, hoechstensViertel);
            zellWort.push_back(std::ceil(ganzesWort) + 2 * rand);
        }
        if (m_g->ColumnFooters() && !fussText(l).isEmpty()) {
            fussZeile = true;
            ziffern = std::max(ziffern, fmFett.horizontalAdvance(fussText(l)));
            wort = std::max(wort, breitestesWort(fmFett, fussText(l)));
            gewoehnlich = std::max(gewoehnlich, breitestesWort(fmFett, fussText(l), viertel));
            zahlen = zahlen && alsZahlGelesen(fussText(l).trimmed());
            etwas = true;
        }
        DruckSpalte s;
        s.logisch = l;
        s.zahlen = zahlen && etwas;
        s.schluessel = benennt[spalten.size()];
        const double imGrid = std::min(kopf->sectionSize(l) * skala, flaeche.width());
        // A word wider than half the page may break inside rather than take a page of its own; it
        // still takes back what room its pages leave, up to its whole width.
        const double ganzesWort = std::ceil(std::max(wort, kopfWort)) + 2 * rand;
        s.mindest = s.zahlen ? std::min(std::ceil(ziffern) + 2 * rand, flaeche.width())
                             : std::min(ganzesWort, flaeche.width() / 2 + 2 * rand);
        s.wort = s.zahlen ? s.mindest : std::min(ganzesWort, flaeche.width());
        s.gewoehnlich = std::min(s.mindest, std::ceil(gewoehnlich) + 2 * rand);
        s.hart = s.zahlen ? s.mindest : std::min(s.mindest, std::ceil(fmFett.horizontalAdvance(QStringLiteral("MMMMMM"))) + 2 * rand);
        s.kopf = s.zahlen ? s.mindest : std::min(s.mindest, std::ceil(kopfWort) + 2 * rand);
        s.breite = std::max(imGrid, s.mindest);
        spalten.push_back(s);
        zellWorte.push_back(std::move(zellWort));
    }

    // Every row's cells in their lines; a row is as high as its most lines in any column, on every
    // page of it, so that its cells stand level on all of them. The headings likewise.
    struct Zelle {
        QStringList zeilen;
        Qt::Alignment ausrichtung;
    };
    auto zellZeilen = [&](const DruckSpalte& s, const QString& text, const QFont& f) {
        if (!s.zahlen) return umbrechen(text, f, geraet, s.breite - 2 * rand);
        // A figure wider than the whole page shows the cut mark, never some of its digits.
        const QFontMetricsF massstab(f, geraet);
        const double raum = s.breite - 2 * rand;
        // A column narrowed to its least width holds its widest figure: the sums of the narrowing
        // may leave it a hair below.
        if (massstab.horizontalAdvance(text) <= raum + 0.01) return QStringList{text};
        return QStringList{QString(std::max(1, int(raum / std::max(1.0, massstab.horizontalAdvance(QLatin1Char('#'))))), QLatin1Char('#'))};
    };
    auto hoeheAus = [&](qsizetype zeilenZahl) { return zeile + double(zeilenZahl - 1) * folgezeile; };
    const int posten = zeilen + (fussZeile ? 1 : 0);   // the rows, then the footers
    // A text column's cells in their lines at the column's width, laid out once per width.
    std::map<std::pair<int, qint64>, std::vector<QStringList>> umbrochen;
    auto spaltenZeilen = [&](const DruckSpalte& s) -> const std::vector<QStringList>& {
        std::vector<QStringList>& z = umbrochen[{s.logisch, std::llround(s.breite * 4)}];
        if (z.empty()) {
            const std::vector<double>& ganz = einzeilig[size_t(s.logisch)];
            for (int r = 0; r < posten; ++r) {
                // A pixel to spare: within it the wrapping decides.
                if (r < zeilen && !s.zahlen && ganz[size_t(r)] + 1 <= s.breite - 2 * rand) z.push_back(QStringList{zellText(r, s.logisch).trimmed()});
                else z.push_back(r < zeilen ? zellZeilen(s, zellText(r, s.logisch), schrift) : zellZeilen(s, fussText(s.logisch), fett));
            }
        }
        return z;
    };

    // The page header's left part (a title naming a long name) wraps in the room its centre and right
    // parts leave it, the page numbers as wide as they may grow.
    const QFontMetricsF fmKopf(kopfSchrift, geraet);
    auto linkerRaum = [&](const QStringList& t) {
        const double abstand = 2 * rand;
        if (!t[1].isEmpty()) return std::max(1.0, (flaeche.width() - fmKopf.horizontalAdvance(t[1])) / 2 - abstand);
        return std::max(1.0, flaeche.width() - (t[2].isEmpty() ? 0.0 : fmKopf.horizontalAdvance(t[2]) + abstand));
    };
    const QStringList kopfMuster = teile(PageHeader, 9999, 9999);
    const qsizetype kopfTitelZeilen = umbrechen(kopfMuster[0], kopfSchrift, geraet, linkerRaum(kopfMuster)).size();
    // The rows by pages: as many as the page's height holds below the page header and the headings.
    const double kopfBlock = 2 * zeile + double(kopfTitelZeilen - 1) * fmKopf.lineSpacing();   // the page header and a gap
    const double fussBlock = PageFooter.isEmpty() ? 0 : 1.5 * zeile;
    auto bloeckeBilden = [&](const std::vector<double>& hoehen, double kopfHoehe) {
        const double raum = flaeche.height() - kopfBlock - kopfHoehe - fussBlock;
        std::vector<std::pair<int, int>> bloecke;   // first row, row after the last
        for (int r = 0; r < int(hoehen.size());) {
            int bis = r;
            double belegt = 0;
            while (bis < int(hoehen.size()) && (bis == r || belegt + hoehen[size_t(bis)] <= raum + 0.5)) belegt += hoehen[size_t(bis++)];
            bloecke.emplace_back(r, bis);
            r = bis;
        }
        if (bloecke.empty()) bloecke.emplace_back(0, 0);
        return bloecke;
    };

    // The columns on as few pages as their least widths need, each as wide as that allows. Where
    // they need more than one page across, a page more across may save pages down, its texts
    // wrapping less: of the widths between the least and those in the grid, the one that prints on
    // the fewest pages, then on the fewest across, then the widest.
    Aufteilung plan;
    {
        std::vector<DruckSpalte*> alle;
        double summe = 0;
        for (DruckSpalte& s : spalten) {
            alle.push_back(&s);
            summe += s.mindest;
        }
        if (summe <= flaeche.width() + 0.5) {
            // The room the least widths leave goes first to the texts whose longest word is wider
            // than half the page, the nearest to whole first, so that as many as the room holds
            // print whole.
            std::vector<DruckSpalte*> gekappt;
            for (DruckSpalte* s : alle)
                if (s->wort > s->mindest) gekappt.push_back(s);
            std::stable_sort(gekappt.begin(), gekappt.end(),
                             [](const DruckSpalte* a, const DruckSpalte* b) { return a->wort - a->mindest < b->wort - b->mindest; });
            double frei = flaeche.width() - summe;
            for (DruckSpalte* s : gekappt) {
                const double mehr = std::clamp(s->wort - s->mindest, 0.0, std::max(0.0, frei));
                s->mindest += mehr;
                s->breite = std::max(s->breite, s->mindest);
                frei -= mehr;
            }
            einpassen(alle, flaeche.width());
            plan.spalten = spalten;
            plan.baender.emplace_back();
            for (size_t i = 0; i < spalten.size(); ++i) plan.baender.back().push_back(i);
        } else {
            // A heading names its column: its words stay whole where the pages have room for them,
            // and break only where that saves pages.
            const std::vector<DruckSpalte> vorlage = spalten;
            size_t beste = 0;
            std::pair<qsizetype, qsizetype> besteBrueche{0, 0};
            for (const bool koepfeGanz : {true, false}) {
                spalten = vorlage;
                if (koepfeGanz) {
                    for (DruckSpalte& s : spalten) s.hart = std::max(s.hart, s.kopf);
                } else if (std::none_of(spalten.begin(), spalten.end(), [](const DruckSpalte& s) { return s.kopf > s.hart; })) {
                    break;
                }
                // Sets of columns the grid repeats (the statements of all flats side by side, each set
                // beginning with the flat's occupancy): a figure on a page without its set's first
                // column would be read as another flat's.
                {
                    std::map<QString, int> wieOft;
                    for (const DruckSpalte& sp : spalten)
                        if (!sp.schluessel) ++wieOft[kopfText(sp.logisch)];
                    QString name;
                    for (const DruckSpalte& sp : spalten)
                        if (!sp.schluessel && !sp.zahlen && wieOft[kopfText(sp.logisch)] > 1) {
                            name = kopfText(sp.logisch);
                            break;
                        }
                    int satz = -1;
                    for (size_t i = 0; i < spalten.size() && !name.isEmpty(); ++i) {
                        if (spalten[i].schluessel) continue;
                        if (!spalten[i].zahlen && kopfText(spalten[i].logisch) == name) satz = int(i);
                        spalten[i].satz = satz;
                    }
                }
                // Every page holds the naming columns and at least one column beside them, with its set's
                // name. Where their longest words leave no room for that, the longest words of the
                // columns that name (the rows, a set) break inside: each is held to the widest least width
                // that lets them fit, a word wider breaking as the wrapping breaks one wider than half the
                // page; only where that is not enough, the longest words of the other texts as well.
                auto nennt = [&](size_t i) { return spalten[i].schluessel || spalten[i].satz == int(i); };
                auto bedarf = [&](double namen, double andere) {
                    auto enger = [&](size_t i) {
                        const DruckSpalte& s = spalten[i];
                        return s.zahlen ? s.mindest : std::min(s.mindest, std::max(s.hart, nennt(i) ? namen : andere));
                    };
                    double vorn = 0, daneben = 0;
                    for (size_t i = 0; i < spalten.size(); ++i) {
                        if (spalten[i].schluessel) {
                            vorn += enger(i);
                            continue;
                        }
                        double b = enger(i);
                        if (const int satz = spalten[i].satz; satz >= 0 && satz != int(i)) b += enger(size_t(satz));
                        daneben = std::max(daneben, b);
                    }
                    return vorn + daneben;
                };
                const double seite = flaeche.width() + 0.5, halb = flaeche.width() / 2 + 2 * rand;
                // Figures of naming columns so wide that no column fits beside them even so: as many of
                // them as leave room, else they name the rows on the first page only.
                for (size_t k = spalten.size(); k-- > 0 && bedarf(0, 0) > seite;)
                    if (spalten[k].schluessel) spalten[k].schluessel = false;
                auto weitesteDie = [&](const std::function<bool(double)>& passt) {
                    double c = 0;
                    for (double schritt = flaeche.width() / 4; schritt > 0.25; schritt /= 2)
                        if (passt(c + schritt)) c += schritt;
                    return c;
                };
                double namenKappe = halb, andereKappe = halb;
                if (bedarf(halb, halb) > seite) {
                    if (bedarf(0, halb) <= seite) {
                        namenKappe = weitesteDie([&](double c) { return bedarf(c, halb) <= seite; });
                    } else {
                        namenKappe = andereKappe = weitesteDie([&](double c) { return bedarf(c, c) <= seite; });
                    }
                }
                // Naming columns whose over-long words (wider than a quarter of the page) take much of
                // every page may leave room for more columns beside them with those words broken: a
                // third of the page, and each naming column's longest word short of over-long, are tried
                // as their least width too, and taken where they print on fewer pages.
                // A text beside them with an over-long word (an account named by one word of 50
                // characters) may fill a page with names and push the figures onto the next, beside the
                // naming columns alone: every text's over-long words broken is tried as well, so that the
                // names break rather than stand on a page of their own where that prints on fewer pages.
                struct Kappe {
                    double breite;
                    bool gewoehnlich;   // each naming column no narrower than its longest word short of over-long
                    bool alle = false;  // so each other text too
                    bool eineSeite = false;   // every text no wider than `breite`, or than its own width in `je`
                    std::vector<double> je = {};
                };
                std::vector<Kappe> kappen{{namenKappe, false}};
                // Each tried only where it breaks a word the first does not.
                bool drittel = false, gewoehnlich = false, andere = false;
                for (size_t i = 0; i < spalten.size(); ++i) {
                    const DruckSpalte& s = spalten[i];
                    if (s.zahlen) continue;
                    if (!nennt(i)) {
                        andere = andere || std::max(s.hart, s.gewoehnlich) < std::min(s.mindest, andereKappe) - 0.5;
                        continue;
                    }
                    const double bisher = std::min(s.mindest, namenKappe);
                    drittel = drittel || std::max(s.hart, flaeche.width() / 3) < bisher - 0.5;
                    gewoehnlich = gewoehnlich || std::max(s.hart, s.gewoehnlich) < bisher - 0.5;
                }
                if (drittel) kappen.push_back({flaeche.width() / 3, false});
                if (gewoehnlich) kappen.push_back({namenKappe, true});
                if (andere) kappen.push_back({namenKappe, true, true});
                // Where the figures whole and the texts at their narrowest fit one page across, the texts
                // share the room the figures leave, the widest words giving way first, each down to the
                // same width: a name breaks inside rather than stand on a page of its own, its figures on
                // the next beside a number, where that prints on fewer pages.
                auto nebeneinander = [&](double c) {
                    double b = 0;
                    for (const DruckSpalte& s : spalten) b += s.zahlen ? s.mindest : std::min(s.mindest, std::max(s.hart, c));
                    return b;
                };
                if (nebeneinander(0) <= seite) {
                    kappen.push_back({weitesteDie([&](double c) { return nebeneinander(c) <= seite; }), false, false, true});
                    // Or each text as wide as breaks the fewest cells inside a word: a column of short
                    // names keeps them whole where one of long words gives up more of them.
                    std::vector<size_t> texte;
                    std::vector<std::vector<double>> worte;
                    std::vector<double> boden, decke;
                    double raum = flaeche.width();
                    for (size_t i = 0; i < spalten.size(); ++i) {
                        if (spalten[i].zahlen) {
                            raum -= spalten[i].mindest;
                            continue;
                        }
                        texte.push_back(i);
                        worte.push_back(zellWorte[i]);
                        boden.push_back(spalten[i].hart);
                        decke.push_back(spalten[i].mindest);
                    }
                    if (const std::vector<double> breiten = wenigsteBrueche(worte, boden, decke, raum); !breiten.empty()) {
                        Kappe k{0, false, false, true, std::vector<double>(spalten.size(), 0.0)};
                        for (size_t j = 0; j < texte.size(); ++j) k.je[texte[j]] = breiten[j];
                        kappen.push_back(std::move(k));
                    }
                }
                auto seitenZahl = [&](const Aufteilung& a) {
                    std::vector<qsizetype> n(size_t(posten), 1);
                    qsizetype kopfZeilen = 1;
                    for (const DruckSpalte& s : a.spalten) {
                        kopfZeilen = std::max(kopfZeilen, umbrechen(kopfText(s.logisch), fett, geraet, s.breite - 2 * rand).size());
                        if (s.zahlen) continue;
                        const std::vector<QStringList>& z = spaltenZeilen(s);
                        for (size_t r = 0; r < n.size(); ++r) n[r] = std::max(n[r], z[r].size());
                    }
                    std::vector<double> hoehen;
                    qsizetype summe = 0;
                    for (qsizetype k : n) {
                        hoehen.push_back(hoeheAus(k));
                        summe += k;
                    }
                    return std::make_pair(bloeckeBilden(hoehen, hoeheAus(kopfZeilen)).size() * a.baender.size(), summe);
                };
                // The headings a plan breaks inside a word, then its cells.
                auto brueche = [&](const Aufteilung& a) {
                    std::pair<qsizetype, qsizetype> n{0, 0};
                    for (size_t i = 0; i < a.spalten.size(); ++i) {
                        const DruckSpalte& s = a.spalten[i];
                        if (s.zahlen) continue;
                        n.first += s.kopf > s.breite + 0.5 ? 1 : 0;
                        n.second += std::count_if(zellWorte[i].begin(), zellWorte[i].end(), [&](double w) { return w > s.breite + 0.5; });
                    }
                    return n;
                };
                for (const Kappe& kappe : kappen) {
                    std::vector<DruckSpalte> gekappt = spalten;
                    for (size_t i = 0; i < gekappt.size(); ++i) {
                        DruckSpalte& s = gekappt[i];
                        if (s.zahlen) continue;
                        const double k = kappe.eineSeite ? (kappe.je.empty() ? kappe.breite : kappe.je[i])
                                         : !nennt(i)     ? (kappe.alle ? std::min(andereKappe, s.gewoehnlich) : andereKappe)
                                         : kappe.gewoehnlich ? std::min(kappe.breite, s.gewoehnlich)
                                                             : kappe.breite;
                        s.mindest = std::min(s.mindest, std::max(s.hart, k));
                    }
                    const size_t wenigste = aufteilen(gekappt, flaeche.width(), 0).baender.size();
                    double weiteste = 0;   // the widest columns on the fewest pages across
                    for (double schritt = 0.5; schritt > 1.0 / 512; schritt /= 2)
                        if (aufteilen(gekappt, flaeche.width(), weiteste + schritt).baender.size() <= wenigste) weiteste += schritt;
                    for (const double t : {weiteste, 1.0, 0.875, 0.75, 0.625, 0.5, 0.375, 0.25, 0.125, 0.0}) {
                        Aufteilung a = aufteilen(gekappt, flaeche.width(), t);
                        auto [n, zeilenZahl] = seitenZahl(a);
                        // On one page across, the naming columns kept at their width while the others give
                        // way may wrap less than all giving way together: the fewer pages, then the fewer lines.
                        if (a.baender.size() == 1) {
                            Aufteilung fest = aufteilen(gekappt, flaeche.width(), t, true);
                            const auto [nFest, zeilenFest] = seitenZahl(fest);
                            if ((fest.ganz || t == 0) && (!(a.ganz || t == 0) || nFest < n || (nFest == n && zeilenFest < zeilenZahl))) {
                                a = std::move(fest);
                                n = nFest;
                            }
                        }
                        // Naming columns so wide that a column beside them gives way below its least width: not so.
                        if (!a.ganz && t > 0) continue;
                        // Of as many pages, the fewest across, then the fewest headings and cells broken inside a word.
                        const std::pair<qsizetype, qsizetype> geteilt = brueche(a);
                        if (beste == 0 || n < beste ||
                            (n == beste && (a.baender.size() < plan.baender.size() ||
                                            (a.baender.size() == plan.baender.size() && geteilt < besteBrueche)))) {
                            beste = n;
                            besteBrueche = geteilt;
                            plan = std::move(a);
                        }
                    }
                }
            }
        }
    }
    spalten = std::move(plan.spalten);

    std::vector<Zelle> koepfe;
    qsizetype kopfZeilen = 1;
    for (const DruckSpalte& s : spalten) {
        const auto a = Qt::Alignment(m->headerData(s.logisch, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        koepfe.push_back({umbrechen(kopfText(s.logisch), fett, geraet, s.breite - 2 * rand), a & Qt::AlignHorizontal_Mask});
        kopfZeilen = std::max(kopfZeilen, koepfe.back().zeilen.size());
    }
    const double kopfHoehe = hoeheAus(kopfZeilen);
    std::vector<std::vector<Zelle>> reihen;
    std::vector<double> hoehen;
    for (int r = 0; r < posten; ++r) {
        std::vector<Zelle> z;
        qsizetype n = 1;
        for (const DruckSpalte& s : spalten) {
            const auto a = r < zeilen ? Qt::Alignment(m->data(m->index(r, s.logisch), Qt::TextAlignmentRole).toInt()) : Qt::AlignRight;
            z.push_back({spaltenZeilen(s)[size_t(r)], a & Qt::AlignHorizontal_Mask});
            n = std::max(n, z.back().zeilen.size());
        }
        reihen.push_back(std::move(z));
        hoehen.push_back(hoeheAus(n));
    }
    const std::vector<std::pair<int, int>> bloecke = bloeckeBilden(hoehen, kopfHoehe);
    const int anzahl = int(bloecke.size() * plan.baender.size());

    std::vector<DruckSeite> seiten;
    auto dreiteilig = [&](DruckSeite& seite, const QString& text, double y, bool umbrechend) {
        const QStringList t = teile(text, int(seiten.size()) + 1, anzahl);
        const QRectF r(flaeche.left(), y, flaeche.width(), zeile);
        if (umbrechend) {
            const double breite = linkerRaum(kopfMuster);
            const QStringList links = umbrechen(t[0], kopfSchrift, geraet, breite);
            for (qsizetype k = 0; k < links.size(); ++k)
                seite.texte.push_back({QRectF(r.left(), y + double(k) * fmKopf.lineSpacing(), breite, zeile), links[k], Qt::AlignLeft, kopfSchrift});
        } else {
            seite.texte.push_back({r, t[0], Qt::AlignLeft, kopfSchrift});
        }
        seite.texte.push_back({r, t[1], Qt::AlignHCenter, kopfSchrift});
        seite.texte.push_back({r, t[2], Qt::AlignRight, kopfSchrift});
    };
    for (size_t b = 0; b < bloecke.size(); ++b)
        for (const auto& band : plan.baender) {
            DruckSeite seite;
            dreiteilig(seite, PageHeader, flaeche.top(), true);
            double y = flaeche.top() + kopfBlock;
            double rechts = flaeche.left();
            for (size_t i : band) rechts += spalten[i].breite;
            // One row of the band: each cell's lines from the row's top.
            auto reihe = [&](const std::vector<Zelle>& z, const QFont& f, int nr, double h) {
                double links = flaeche.left();
                for (size_t i : band) {
                    const DruckSpalte& s = spalten[i];
                    const Zelle& c = z[i];
                    for (qsizetype k = 0; k < c.zeilen.size(); ++k)
                        seite.texte.push_back({QRectF(links + rand, y + double(k) * folgezeile, s.breite - 2 * rand, zeile), c.zeilen[k],
                                               c.ausrichtung, f, nr, s.logisch});
                    links += s.breite;
                }
                y += h;
            };
            if (RepeatColumnHeaders || b == 0) {
                reihe(koepfe, fett, -1, kopfHoehe);
                seite.linien.emplace_back(flaeche.left(), y, rechts, y);
            } else {
                y += kopfHoehe;
            }
            for (int r = bloecke[b].first; r < bloecke[b].second; ++r) {
                const bool fuss = r >= zeilen;
                if (fuss) seite.linien.emplace_back(flaeche.left(), y, rechts, y);
                reihe(reihen[size_t(r)], fuss ? fett : schrift, r, hoehen[size_t(r)]);
            }
            if (!PageFooter.isEmpty()) dreiteilig(seite, PageFooter, flaeche.bottom() - zeile, false);
            seiten.push_back(std::move(seite));
        }
    return seiten;
}

int PrintInfo::seitenZeichnen(QPagedPaintDevice& geraet, int aufloesung)
{
    const QRectF flaeche(QPointF(0, 0), geraet.pageLayout().paintRectPixels(aufloesung).size());
    const std::vector<DruckSeite> seiten = Seiten(&geraet, flaeche);
    QPainter p;
    if (!p.begin(&geraet)) return 0;
    for (size_t i = 0; i < seiten.size(); ++i) {
        if (i > 0) geraet.newPage();
        for (const DruckText& t : seiten[i].texte) {
            if (t.text.isEmpty()) continue;
            p.setFont(t.schrift);
            p.drawText(t.rect, int(t.ausrichtung | Qt::AlignVCenter), t.text);
        }
        for (const QLineF& l : seiten[i].linien) p.drawLine(l);
    }
    p.end();
    return int(seiten.size());
}

namespace {
void seiteEinrichten(QPrinter& d, const PrintInfo& pi)
{
    d.setPageOrientation(pi.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    d.setPageMargins(QMarginsF(pi.PageSetting[0], pi.PageSetting[1], pi.PageSetting[2], pi.PageSetting[3]),
                     QPageLayout::Millimeter);
    if (!pi.PrinterName.isEmpty() && d.outputFormat() == QPrinter::NativeFormat) d.setPrinterName(pi.PrinterName);
}
void seiteZuruecklesen(const QPrinter& d, PrintInfo& pi)
{
    const QMarginsF r = d.pageLayout().margins(QPageLayout::Millimeter);
    pi.PageSetting[0] = qRound(r.left());
    pi.PageSetting[1] = qRound(r.top());
    pi.PageSetting[2] = qRound(r.right());
    pi.PageSetting[3] = qRound(r.bottom());
    pi.Orientation = d.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    if (d.outputFormat() == QPrinter::NativeFormat) pi.PrinterName = d.printerName();
}
// The preview's own actions carry English texts; they get the numbered German menu texts.
void menuTexteSetzen(QPrintPreviewDialog& dlg, const PrintInfo& pi)
{
    const struct { const char* englisch; int nummer; } zuordnung[] = {
        {"Print", 1}, {"Zoom in", 4}, {"Zoom out", 5}, {"Fit width", 55}, {"Fit page", 6},
        {"First page", 7}, {"Previous page", 8}, {"Next page", 9}, {"Last page", 10}, {"Page setup", 30},
    };
    for (QAction* a : dlg.findChildren<QAction*>()) {
        const QString t = a->text().remove(QLatin1Char('&'));
        for (const auto& z : zuordnung)
            if (t.compare(QLatin1String(z.englisch), Qt::CaseInsensitive) == 0 && !pi.MenuText(z.nummer).isEmpty()) {
                a->setText(pi.MenuText(z.nummer));
                a->setToolTip(pi.MenuText(z.nummer));
            }
    }
}
// The page counter ("Seite 2 von 5") in the preview's tool bar, kept up with paging and scrolling.
void seitenzaehlerAnbringen(QPrintPreviewDialog& dlg, const QString& muster)
{
    auto* vorschau = dlg.findChild<QPrintPreviewWidget*>();
    auto* leiste = dlg.findChild<QToolBar*>();
    if (!vorschau || !leiste || muster.isEmpty()) return;
    auto* zaehler = new QLabel(leiste);
    zaehler->setObjectName(QStringLiteral("Seitenzaehler"));
    zaehler->setContentsMargins(8, 0, 8, 0);
    leiste->addWidget(zaehler);
    auto neu = [vorschau, zaehler, muster] {
        zaehler->setText(PrintInfo::teile(muster, std::max(1, vorschau->currentPage()), vorschau->pageCount())[0]);
    };
    QObject::connect(vorschau, &QPrintPreviewWidget::previewChanged, zaehler, neu);
    for (QAction* a : dlg.findChildren<QAction*>()) QObject::connect(a, &QAction::triggered, zaehler, neu);
    if (auto* ansicht = vorschau->findChild<QGraphicsView*>())
        QObject::connect(ansicht->verticalScrollBar(), &QScrollBar::valueChanged, zaehler, neu);
}

// A preview saved before and read back into the preview: its pages take the place of the grid's.
class EingeleseneVorschau {
public:
    bool geladen() const { return m_dok != nullptr; }
    const QByteArray& inhalt() const { return m_inhalt; }
    QString name() const { return m_name; }

    // The file `pfad` the user chose, read without waiting on whatever lies under its name; false
    // with why in `grund` (naming the file), the pages shown before then stay.
    bool einlesen(const QString& pfad, QString& grund)
    {
        const QString gezeigt = QDir::toNativeSeparators(pfad);
        const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(pfad);
        if (!inhalt) {
            grund = warumNichtLesbar(pfad, errno);
            return false;
        }
        std::unique_ptr<Poppler::Document> dok = Poppler::Document::loadFromData(*inhalt);
        if (!dok || dok->isLocked() || dok->numPages() < 1) {
            grund = QStringLiteral("Die Datei %1 ist keine lesbare Vorschau (PDF-Datei).").arg(gezeigt);
            return false;
        }
        // Drawn into the preview and the printer as they are, not as a picture of a resolution.
        dok->setRenderBackend(Poppler::Document::QPainterBackend);
        dok->setRenderHint(Poppler::Document::Antialiasing);
        dok->setRenderHint(Poppler::Document::TextAntialiasing);
        m_dok = std::move(dok);
        m_inhalt = *inhalt;
        m_name = QFileInfo(pfad).fileName();
        return true;
    }

    // Each page of the file on a page of `drucker`, filling its paper as far as the page's shape
    // allows: the file's pages carry their margins.
    void zeichnen(QPrinter& drucker) const
    {
        QPainter p;
        if (!p.begin(&drucker)) return;
        const QRectF papier = drucker.paperRect(QPrinter::DevicePixel), flaeche = drucker.pageRect(QPrinter::DevicePixel);
        for (int i = 0; i < m_dok->numPages(); ++i) {
            if (i > 0) drucker.newPage();
            const std::unique_ptr<Poppler::Page> seite(m_dok->page(i));
            if (!seite) continue;
            const QSizeF punkte = seite->pageSizeF();
            if (punkte.isEmpty()) continue;
            const double f = std::min(papier.width() / punkte.width(), papier.height() / punkte.height());
            // Poppler sets the painter's whole transformation for what it draws: where the page
            // goes is the part of it drawn, counted from the painter's origin, the paper's margin.
            const int x = qRound(flaeche.left() - papier.left() - (papier.width() - punkte.width() * f) / 2);
            const int y = qRound(flaeche.top() - papier.top() - (papier.height() - punkte.height() * f) / 2);
            seite->renderToPainter(&p, 72 * f, 72 * f, x, y, qCeil(papier.width()), qCeil(papier.height()));
        }
        p.end();
    }

private:
    static QString warumNichtLesbar(const QString& pfad, int fehler)
    {
        const QString gezeigt = QDir::toNativeSeparators(pfad);
        if (fehler == EFBIG)
            return QStringLiteral("Die Datei %1 ist größer als %2 MB und wird nicht eingelesen.").arg(gezeigt).arg(datei::kDateiGrenze >> 20);
        // The engine's own file (the open client, its log): opened here it would lose the locks.
        if (fehler == EBUSY)
            return QStringLiteral("Die Datei %1 ist eine Datenbank, die das Programm geöffnet hat, und wird nicht eingelesen.").arg(gezeigt);
        const QByteArray n = QFile::encodeName(pfad);
        struct stat st {};
        struct stat ziel {};
        if (fehler == ENXIO && ::lstat(n.constData(), &st) == 0) {
            const bool verweis = S_ISLNK(st.st_mode);
            if (verweis && ::stat(n.constData(), &ziel) == 0) st = ziel;
            const QString art = S_ISDIR(st.st_mode)    ? (verweis ? QStringLiteral("einen Ordner") : QStringLiteral("ein Ordner"))
                                : S_ISFIFO(st.st_mode) ? QStringLiteral("eine benannte Pipe")
                                : S_ISSOCK(st.st_mode) ? (verweis ? QStringLiteral("einen Socket") : QStringLiteral("ein Socket"))
                                                       : QStringLiteral("ein Gerät");
            return QStringLiteral("Unter dem Namen %1 liegt keine gewöhnliche Datei, sondern %2%3. Es wird nichts daraus gelesen.")
                .arg(gezeigt, verweis ? QStringLiteral("ein Verweis auf ") : QString(), art);
        }
        return QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(gezeigt, qt_error_string(fehler));
    }

    std::unique_ptr<Poppler::Document> m_dok;
    QByteArray m_inhalt;
    QString m_name;
};

// "Einlesen" and "Speichern unter" in the preview's tool bar, with the grid's menu texts.
void dateiAktionenAnbringen(QPrintPreviewDialog& dlg, const PrintInfo& pi, const std::function<void()>& einlesen,
                            const std::function<void()>& speichern)
{
    auto* leiste = dlg.findChild<QToolBar*>();
    if (!leiste) return;
    // Beside the page set-up and the print, which close the tool bar.
    const QList<QAction*> bisher = leiste->actions();
    QAction* davor = bisher.size() >= 2 ? bisher[bisher.size() - 2] : nullptr;
    const struct {
        int nummer;
        const char* name;
        const char* vorgabe;   // the text where the grid has none
        QStyle::StandardPixmap bild;
        const std::function<void()>& tun;
    } aktionen[] = {
        {28, "Einlesen", "Einlesen", QStyle::SP_DialogOpenButton, einlesen},
        {29, "SpeichernUnter", "Speichern unter", QStyle::SP_DialogSaveButton, speichern},
    };
    for (const auto& a : aktionen) {
        const QString text = pi.MenuText(a.nummer).isEmpty() ? QString::fromUtf8(a.vorgabe) : pi.MenuText(a.nummer);
        auto* aktion = new QAction(dlg.style()->standardIcon(a.bild), text, leiste);
        leiste->insertAction(davor, aktion);
        aktion->setObjectName(QLatin1String(a.name));
        aktion->setToolTip(text);
        QObject::connect(aktion, &QAction::triggered, &dlg, a.tun);
    }
}
} // namespace

QByteArray PrintInfo::alsPdf(const QPrinter& drucker)
{
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    {
        // The preview's page set-up and resolution: the same lines on the same pages.
        QPdfWriter pdf(&puffer);
        pdf.setResolution(drucker.resolution());
        pdf.setPageLayout(drucker.pageLayout());
        pdf.setTitle(PreviewCaption);
        vb::weiterBeiFehler([&] {
            seitenZeichnen(pdf, drucker.resolution());
        });
    }
    return puffer.data();
}

int PrintInfo::PrintData(QPrinter& drucker)
{
    seiteEinrichten(drucker, *this);
    return seitenZeichnen(drucker, drucker.resolution());
}

void PrintInfo::PrintPreview()
{
    QPrinter drucker(QPrinter::HighResolution);
    seiteEinrichten(drucker, *this);
    QPrintPreviewDialog dlg(&drucker, m_g);
    dlg.setWindowTitle(PreviewCaption);
    menuTexteSetzen(dlg, *this);
    if (auto* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        const QSize g(r.width() * PreviewProzent / 100, r.height() * PreviewProzent / 100);
        dlg.resize(g);
        dlg.move(r.center() - QPoint(g.width() / 2, g.height() / 2));
    }
    EingeleseneVorschau eingelesen;
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this, &eingelesen](QPrinter* d) {
        // A row that cannot be read ends the pages here and not the program.
        vb::weiterBeiFehler([&] {
            if (eingelesen.geladen()) eingelesen.zeichnen(*d);
            else seitenZeichnen(*d, d->resolution());
        });
    });
    if (PreviewAllowFileOps) {
        auto einlesen = [&] {
            const QString pfad = dateiWaehlen(&dlg, QStringLiteral("Vorschau einlesen"), QString(), QStringLiteral("PDF-Dateien (*.pdf)"));
            if (pfad.isEmpty()) return;
            QString grund;
            if (!eingelesen.einlesen(pfad, grund)) {
                MsgBox(QStringLiteral("Die Vorschau wurde nicht eingelesen.\r\r") + grund, vbExclamation, dlg.windowTitle());
                return;
            }
            dlg.setWindowTitle(PreviewCaption + QStringLiteral(" - ") + eingelesen.name());
            if (auto* seiten = dlg.findChild<QPrintPreviewWidget*>()) seiten->updatePreview();
        };
        auto speichern = [&] {
            const QString ziel = vorschauZielWaehlen(&dlg);
            if (ziel.isEmpty()) return;
            // Where the user saves may be a folder others write: the file is made by the shared rule.
            QString grund;
            if (!datei::ausgabeSchreiben(ziel, eingelesen.geladen() ? eingelesen.inhalt() : alsPdf(drucker), &grund))
                MsgBox(QStringLiteral("Die Vorschau wurde nicht gespeichert.\r\r") + grund, vbExclamation, dlg.windowTitle());
        };
        dateiAktionenAnbringen(dlg, *this, einlesen, speichern);
    }
    seitenzaehlerAnbringen(dlg, PreviewPageOf);
    vorschauDruckenUeberDrucker(dlg, drucker);
    dlg.exec();
    seiteZuruecklesen(drucker, *this);
}

} // namespace ui
