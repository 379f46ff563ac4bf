#pragma once
// The placement of the chart control's value labels (see VtChart::wertmarkenSetzen): the geometry
// every kind of chart measures its labels by, and the layout of one chart's labels, whose rules
// for each kind of chart stand in a unit of their own (markenleger_balken.cpp, _quer, _linien,
// _polar; a pie's labels in markenleger_torten.cpp).
#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/chart/window/vtchart.h"

class QChart;
class QPieSeries;
class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;

namespace chart {

enum class Art { Balken, Quer, Linie, Flaeche, Stufe, Kombination, Torte, Ring, Punkte, Polar };

inline Art artVon(int typ)
{
    switch (typ) {
    case 2: case 3: return Art::Linie;
    case 4: case 5: return Art::Flaeche;
    case 6: case 7: return Art::Stufe;
    case 8: case 9: return Art::Kombination;
    case 10: case 11: return Art::Quer;
    case 13: case 14: return Art::Torte;
    case 15: return Art::Ring;
    case 16: case 19: case 25: case 26: return Art::Punkte;
    case 17: case 18: return Art::Polar;
    default: return Art::Balken;
    }
}

inline constexpr double kLuft = 4;   // kept between a value's label and any other text

// How far apart two rectangles lie (a point: an empty one), and a rectangle and a line drawn from one
// point to another (nothing where the line runs into it).
inline double abstandZwischen(const QRectF& q, const QRectF& b)
{
    return std::hypot(std::max({0.0, b.left() - q.right(), q.left() - b.right()}), std::max({0.0, b.top() - q.bottom(), q.top() - b.bottom()}));
}
double abstandZumStrich(const QRectF& q, const QLineF& s);

// Whether a rectangle lies further than `grenze` beyond a line's extent, across or up and down: then
// it lies at least as far from the line (a quick test before `abstandZumStrich`).
inline bool abseitsDesStrichs(const QRectF& q, const QLineF& s, double grenze)
{
    return std::min(s.x1(), s.x2()) - q.right() > grenze || q.left() - std::max(s.x1(), s.x2()) > grenze
           || std::min(s.y1(), s.y2()) - q.bottom() > grenze || q.top() - std::max(s.y1(), s.y2()) > grenze;
}

// Along its line a label keeps a word's room more from any other text, so that two figures in a
// row never read as one. (An upright one from a label laid across, which never reads on from it,
// the room it keeps all round: see `Markenleger::raum`.)
inline QSizeF luftUm(bool aufrecht, const QFontMetricsF& fm)
{
    const double wort = 2 * fm.averageCharWidth();
    return aufrecht ? QSizeF(kLuft, wort) : QSizeF(wort, kLuft);
}

// The place nearest to `r` along `weg`, either way but forward first and back no further than
// `zurueck`, where it keeps `luft` from every rectangle of `belegt` (a plain gap from each of
// `marken`, which are no texts) and lies within `innen`. None: an empty rectangle.
QRectF freierPlatz(const QRectF& r, const QPointF& weg, const QList<QRectF>& belegt, const QRectF& innen, const QSizeF& luft,
                   double zurueck = std::numeric_limits<double>::infinity(), const QList<QRectF>& marken = {});

// (Defined with the control.)
void tortengroesseSetzen(QPieSeries* s, double groesse, bool ring);
QString titelAusHtml(const QString& html);

// The value labels of one chart but a pie, laid out once: its members are what the rules of placing
// share, each rule a member function (the shared ones in markenleger.cpp, each kind of chart's in
// its own unit). `VtChart::wertmarkenSetzen` says the order of the steps.
class Markenleger {
public:
    Markenleger(const VtChart& chart, bool nurNullen);

    // Where each label would stand, and whether they stand upright.
    void lagenAnlegen();
    void aufrechtWaehlen();
    // The order they are placed in.
    void ordnen();
    // What no label may stand on, and the room they may take.
    void raumAnlegen();
    // The labels that are no zeros, each at a place that reads as its own value's.
    void figurenSetzen();
    // Then the zeros, and the labels shown at their places.
    void nullenSetzen();
    void zeigen();

    using Wertmarke = VtChart::Wertmarke;
    using Markenplatz = VtChart::Markenplatz;

    struct Lage {
        QGraphicsSimpleTextItem* text;
        QRectF r;        // where it would stand
        QPointF weg;     // the way it moves on when that place is taken
        double quer;     // its place across that way, for the order of placing
        int satz;
        QPointF punkt;   // its value's point
        int punktNr;     // and category
        bool null;       // a zero, which gives way to every other value
        double abseits;  // its room from the point: an XY chart's marker lies around it
        QGraphicsLineItem* linie;
        std::optional<QPointF> fuss;   // where its bar starts
        QRectF balken;   // and the bar itself
        std::pair<double, double> spalte;   // across, its bar's column: to half the way to the next bar either side
        std::pair<double, double> gruppe;   // and its category's, among the others'
        double betrag;   // its value's size
        bool negativ;    // and its sign
    };
    // Where a bar's label stands along its bar: beyond its end, inside it, past its foot, or across
    // its end or its foot, where it reads as neither inside nor outside (a bar's end is where its
    // figure is read).
    // A horizontal bar's label above or below its bar in its row, on no part of it, stands beside
    // it wherever it stands along it, across its end too.
    enum class Stand { Jenseits, Innen, HinterDemFuss, UeberDemEnde, UeberDemFuss, Daneben };
    // A polar chart's spokes as a reader follows them: the line from the middle to the circle, the
    // name beyond it and the points of its values (with their series).
    struct Speiche {
        QLineF linie;
        std::optional<QRectF> name;
        QList<std::pair<int, QPointF>> punkte;
    };
    // What keeps a place from being free: nothing, what stays so while the labels are placed (the
    // plot's edge, the chart's own texts, the rings' amounts once they count), a label's place (`nr`
    // in `weit`) or its line back to its point (in `leitungen`). (`bleibendVor`: what stays before
    // a label, where both are in the way; else the first found.)
    struct Hemmnis {
        enum Art { Nichts, Bleibend, Marke, Linie } art;
        qsizetype nr = -1;
    };
    struct Platz {
        QRectF r;
        bool gefuehrt = false;   // led back to its point by a line
    };
    // A polar chart's labels are placed again and again round others, each time trying the same
    // places against labels most of which stand where they stood: what kept a place from being free
    // the last time it was tried (`merk`) keeps it so while that stands, and only a place whose
    // hindrance has gone is measured again. A label's place stands while the label stands there:
    // the places taken are always among the texts in the way, and their lines among the lines.
    // (`merk`: nothing known, what stays, or the label's place or line by its number in `hemmnisse`;
    // the last two found, for a label moved aside for a while and back again, whose places a while
    // away keep another.)
    static constexpr int kUnbekannt = -1, kBleibend = -2;
    struct Merk {
        int a = kUnbekannt, b = kUnbekannt;
    };
    struct Gemerkt {
        qsizetype von;
        QRectF r;
        bool linie;
    };
    // The places along a polar chart's spoke (see `langsDerSpeiche`).
    struct SpurOrt {
        QRectF q;
        bool gefuehrt;
        Merk merk;                    // what kept it from being free (see `freiGemerkt`)
        signed char ohneFeste = -1;   // whether it is clear of the chart's own texts; -1: not asked yet
    };
    struct Spur {
        std::vector<SpurOrt> orte;
        double d = 0;       // how far out the next place to try lies
        int seite = 0, dreh = 0;
        bool fertig = false;
    };
    // A polar chart's places round a label's point or its spoke's name (see `platzPolar`).
    struct Umher {
        QRectF q;
        bool gefuehrt;              // led back to its point by a line (as the way asks it)
        signed char liest = -1;    // whether it reads as its spoke's; -1: not asked yet
        Merk merk;                 // what kept it from being free (see `freiGemerkt`)
    };
    struct Umherliste {
        std::optional<std::vector<Umher>> orte;
        size_t nie = 0;   // how many of them never will be (as the last look through it found)
    };

private:
    static double abstand(const QRectF& r, const QPointF& p)
    {
        return std::hypot(p.x() - std::clamp(p.x(), r.left(), r.right()), p.y() - std::clamp(p.y(), r.top(), r.bottom()));
    }
    // The line back to a point from a label.
    static QLineF leitung(const QPointF& p, const QRectF& r) { return QLineF(p, QPointF(std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom()))); }
    static void dazu(Merk& m, int n)
    {
        if (m.a != n) m.b = m.a, m.a = n;
    }
    static bool gleich(const QRectF& a, const QRectF& b) { return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height(); }
    static bool gewendet(const Lage& l) { return !l.fuss && (l.weg.y() > 0) != l.negativ; }

    // The shared rules (markenleger.cpp).
    void texte(QGraphicsItem* i);
    QRectF hinein(QRectF q) const;
    int wertText(int i, int j) const
    {
        return i >= 0 && i < wertTexte.size() && j >= 0 && j < wertTexte.at(i).size() ? wertTexte.at(i).at(j) : -1;
    }
    bool seinerSeite(const QRectF& q, const Lage& l) const;
    bool beiSeinem(const QRectF& q, const Lage& l) const;
    QRectF umgeben(const QRectF& b) const { return b.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height()); }
    QRectF raum(qsizetype k) const;
    QList<QRectF> raeume() const;
    inline std::array<int, 4> bereich(const QRectF& b) const;
    void einordnen();
    void zuruecknehmen(qsizetype n);
    Hemmnis hemmnis(const QRectF& q, bool bleibendVor);
    bool frei(const QRectF& q) { return hemmnis(q, false).art == Hemmnis::Nichts; }
    int merken(qsizetype von, const QRectF& r, bool linie);
    bool stehtEins(int merk) const;
    bool steht(const Merk& m) const { return stehtEins(m.a) || stehtEins(m.b); }
    bool freiGemerkt(Merk& merk, const QRectF& q);
    Platz platz(const Lage& l, bool gruendlich);
    Platz platzAufDemWeg(const Lage& l, bool gruendlich);
    void belegen();
    bool setzen(qsizetype i, const Platz& p);
    void querLegen(qsizetype nur = -1);
    QList<std::pair<QRectF, double>> orteJetzt() const;
    void zurueckNach(const QList<std::pair<QRectF, double>>& r);
    void groessteZuerst();

    // Upright bars (markenleger_balken.cpp).
    static Stand stand(const QRectF& q, const Lage& l);
    bool unsichtbar(const Lage& o) const;
    bool amBalken(const QRectF& q, const Lage& l, const QList<const Lage*>& balken) const;
    bool anFremderSeite(const QRectF& q, const Lage& l, double eigen) const;
    bool inSpalte(const QRectF& q, const Lage& l) const;
    bool amRandDerSpalte(const QRectF& q, const Lage& l) const;
    QRectF platzAmBalken(const Lage& l, const QPointF& seite, double schritt);
    bool beiseite(qsizetype i);
    void balkenRunden();
    Platz nullAmFuss(const Lage& l);
    bool zeileVonNullen(const Lage& l) const;
    void nullenDerBalken();
    QColor schriftfarbe(const Lage& l, const QRectF& r) const;

    // Horizontal bars (markenleger_quer.cpp).
    std::optional<bool> inSeinerZeile(const QRectF& q, const Lage& l) const;
    bool nachbarzeileFrei(const QRectF& q, const Lage& l) const;
    Platz platzAmRand(const Lage& l) const;
    Platz letzterPlatz(const Lage& l);
    void ueberDieZeileSetzen();

    // Lines and points (markenleger_linien.cpp).
    void wegeWenden();
    void stricheAnlegen();
    bool amRand(double links, double rechts, const Lage& l) const;
    bool beimPunkt(const QRectF& q, const Lage& l) const;
    bool amPunkt(const QRectF& q, const Lage& l) const;
    bool ohneMarkierung(const QRectF& q) const;
    bool ohneStrich(const QRectF& q) const;
    Platz platzInDerSpalte(const Lage& l);
    Platz nullAmPunkt(const Lage& l);

    // Polar and radar charts (markenleger_polar.cpp).
    void speichenAnlegen();
    void polarRaumAnlegen();
    static inline bool aufEinerZeile(const QRectF& q, const QRectF& n);
    static inline double zumNamen(const QRectF& q, const QRectF& n);
    inline double zurSpeiche(const QRectF& q, const Speiche& s) const;
    inline bool naeherAls(const QRectF& q, const Speiche& s, double grenze) const;
    inline bool unterDemNamen(const QRectF& q, const Speiche& s) const;
    double bandRand(qsizetype k, const QRectF* dazu, qsizetype ohne) const;
    bool imBand(const QRectF& q, int satz, int von, qsizetype k, double rand) const;
    bool inFremdemBand(const QRectF& q, const Lage& l) const;
    bool nimmtFremde(const QRectF& q, const Lage& l) const;
    bool bandFrei(const QRectF& q, const Lage& l) const;
    void baenderRaeumen();
    bool anSpeiche(const QRectF& q, const Lage& l, bool amNamen = false) const;
    bool amNamenBisZumRand(const QRectF& q) const;
    const QList<QPointF>& rundum(const QRectF& kern, const QSizeF& g, double von, double bis) const;
    std::pair<qsizetype, bool> leitungQuer(const QLineF& s, const Lage& l) const;
    bool leitungFrei(const QLineF& s, const Lage& l) const { return leitungQuer(s, l).first == -1; }
    bool leitungFreiGemerkt(Merk& merk, const QLineF& s, const Lage& l);
    bool weiterAufDerSpur(Spur& spur, const Lage& l) const;
    void langsDerSpeiche(const Lage& l, const std::function<bool(SpurOrt&)>& vorab, const std::function<bool(const QRectF&, bool)>& nehmen);
    template <typename Auflisten, typename Auch>
    const Umher* umherFrei(const Lage& l, int art, const Auflisten& auflisten, const Auch& auch);
    Platz platzPolar(const Lage& l, bool gruendlich);
    void speichenRunde();

    // The control's own (a friend's).
    const Modell& m_modell;
    const QList<Wertmarke>& m_marken;
    const QList<QGraphicsTextItem*>& m_speichen;
    const QList<QGraphicsTextItem*>& m_radien;
    const QList<bool>& m_zeilenBenannt;
    const double m_legendenRaum;
    QHash<const QGraphicsSimpleTextItem*, Markenplatz>& m_markenplaetze;
    const bool nurNullen;

    QChart* c;
    QRectF flaeche;
    Art art;
    bool quer, polar, linien;
    // The bars of a category share its width as Qt Charts lays them out.
    double balkenbreite = 0.5;
    int saetze = 1;
    QFontMetricsF fm;
    double zeilenhoehe;

    QList<Lage> lagen;
    QList<double> spalten;    // where the labels of an upright chart stand side by side
    QList<QRectF> markierungen;   // an XY chart's markers
    int kategorien;
    // Upright where the widest label does not fit between two neighbours.
    bool aufrecht = false;
    // Upright labels side by side, each in its own column, are kept apart by their columns: where
    // the columns hold them with a little room to spare, that room is all they keep across, so that
    // a label whose column is free shows however its neighbours' crowd theirs.
    std::optional<double> spaltenLuft;

    // The texts the chart draws itself (the axes' names and figures, a polar chart's names) and the
    // markers of an XY chart: no label stands on them. A polar chart's labels take the room around
    // its circle as well, as far as the names around it go, and beside them.
    QRectF innen;
    QList<QRectF> belegt;
    // (A polar chart's amounts of its rings give way to every value but a zero: see auslegen.)
    QList<QRectF> ringe;
    bool mitRingen = false;
    // The title as it is drawn: the name it was given as markup, its blanks run together.
    QString titel;
    // (`bisZumRand`: see `polarRaumAnlegen`.)
    QRectF bisZumRand;
    QSizeF luft;
    QList<double> anker, saeulen;   // the values' places across their way, the bars' among them
    // Each value as its label writes it (to tell two values that read alike).
    // (Numbered: one number for each text.)
    QList<QList<int>> wertTexte;
    QList<Speiche> speichen;
    QList<QList<qsizetype>> lagenDerSpeiche;   // the labels of each spoke, by their number
    QHash<int, int> wieOft;   // how many values say each text
    QList<const Lage*> alleBalken;   // the values' bars (where a label may lie across one)
    double nullinie = 0;
    // The lines that lead a polar chart's labels back to their points (set below): no label lies on one.
    QList<QLineF> leitungen;
    // The texts and labels so far with the room a label keeps from them (kept with `belegt` below).
    QList<QRectF> weit;
    QList<qsizetype> weitVon;   // whose each is: a label's number, the chart's own texts none (-1)
    QList<std::pair<qsizetype, QRectF>> leitungVon;   // and each line's label and the place it leads from
    QRectF drinnen;
    // (A label is tried in many places, each against every text and label so far: they are sorted
    // into squares of the room labels may take, and a place is measured against those of the squares
    // it lies in only. A rectangle lying in the room lies in every square of it that it comes into;
    // one outside it takes no place a label may.)
    static constexpr double kFach = 64;
    int faecherX = 1, faecherY = 1;
    std::vector<std::vector<qsizetype>> faecher;
    qsizetype eingeordnet = 0;   // those of `weit` sorted in
    // (Under or over a name, out to the backdrop's edge: the texts near that band reach into the
    // room as well, and are measured there as anywhere.)
    QRectF randRaum;
    QPointF mitte;
    QList<Platz> plaetze;   // each label's place (set below)
    std::vector<Gemerkt> hemmnisse;
    std::vector<std::vector<int>> hemmnisseVon;
    // Horizontal bars whose rows are too low for every name: a value whose row shows none has no
    // label, which would stand there unnamed.
    QList<bool> benannt;
    // The lines the chart draws (a line's, an area's edge, a step's, a combination's line): a label a
    // line runs through is hard to read. Each label takes a place no line runs through first; only
    // where none is left, the nearest one at its value a line crosses (`strichfrei` false).
    QList<QLineF> striche;
    bool strichfrei = false;
    std::vector<Spur> spuren;
    std::vector<std::array<Umherliste, 3>> umher;
    qsizetype fest = 0;    // the chart's own texts
    qsizetype echte = 0;   // the labels before the zeros
    QList<bool> quergelegt;
    bool querGefragt = false;   // the place asked for is one of a label laid across (see `raum`)
    bool wieZuvor = false;
    bool ueberDieZeile = false;   // (see `ueberDieZeileSetzen`)
    bool bandSchonen = false;   // (see `bandFrei`)
    QList<std::pair<QRectF, double>> wieGelegt;
};

} // namespace chart
