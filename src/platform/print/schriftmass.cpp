#include "platform/print/schriftmass.h"

#include <algorithm>
#include <cmath>

namespace druck {

namespace {

struct Breite {
    char16_t zeichen;
    unsigned short einheiten;
};

#include "platform/print/schriftmass_tabelle.inc"

constexpr double kEinheitenProEm = 2048;
constexpr double kMmProPunkt = 0.3528;
// The ascent of DejaVu Sans in units of the em.
constexpr double kOberlaenge = 1901;

template <std::size_t N>
unsigned short nachschlagen(const Breite (&tafel)[N], char16_t c)
{
    const auto* it = std::lower_bound(std::begin(tafel), std::end(tafel), c,
                                      [](const Breite& b, char16_t z) { return b.zeichen < z; });
    if (it != std::end(tafel) && it->zeichen == c) return it->einheiten;
    // A character the table lacks is taken as wide as an "M", so it never overflows unseen.
    return nachschlagen(tafel, u'M');
}

// The first 256 characters (nearly every one a report prints) looked up at their place: a text of
// millions of characters is measured several times while it is laid out.
struct Latin {
    unsigned short breite[256];
};

template <std::size_t N>
Latin latinVon(const Breite (&tafel)[N])
{
    Latin l{};
    for (char16_t z = 0; z < 256; ++z) l.breite[z] = nachschlagen(tafel, z);
    return l;
}

unsigned short breiteVon(bool fett, char16_t c)
{
    static const Latin normal = latinVon(kNormal), fettLatin = latinVon(kFett);
    if (c < 256) return (fett ? fettLatin : normal).breite[c];
    return fett ? nachschlagen(kFett, c) : nachschlagen(kNormal, c);
}

}  // namespace

double zeilenhoehe(const Schrift& s)
{
    return s.groesse * kMmProPunkt * 1.25;
}

double einheiten(QChar c, const Schrift& s)
{
    if (c.isLowSurrogate()) return 0;
    return breiteVon(s.fett, c.unicode());
}

double breiteAusEinheiten(double einheiten, const Schrift& s)
{
    return einheiten / kEinheitenProEm * s.groesse * kMmProPunkt;
}

double textBreite(const QString& text, const Schrift& s)
{
    double summe = 0;
    for (const QChar c : text) summe += einheiten(c, s);
    return breiteAusEinheiten(summe, s);
}

QString gekuerzt(const QString& text, double breite, const Schrift& s)
{
    const QString punkte = QStringLiteral("…");
    // Widths add up character by character: one pass finds the longest start that fits, however
    // long the text (a memo field may hold tens of thousands of characters).
    const double platz = breite - textBreite(punkte, s);
    double w = 0;
    qsizetype n = 0;
    for (; n < text.size(); ++n) {
        const double c = textBreite(text.mid(n, 1), s);
        if (w + c > platz) break;
        w += c;
    }
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n).trimmed() + punkte;
}

Schrift passendeSchrift(const QString& text, double breite, const Schrift& s)
{
    Schrift aus = s;
    const double w = textBreite(text, s);
    if (w <= breite || w <= 0) return aus;
    // Widths grow with the size: one division finds it; tenths of a point keep it a size the
    // printer knows, and the step down keeps it inside.
    aus.groesse = std::floor(s.groesse * qMax(0.0, breite) / w * 10) / 10;
    while (aus.groesse > 0.1 && textBreite(text, aus) > breite) aus.groesse -= 0.1;
    aus.groesse = qMax(0.1, aus.groesse);
    return aus;
}

double oberlaenge(const Schrift& s)
{
    return kOberlaenge / kEinheitenProEm * s.groesse * kMmProPunkt;
}

}  // namespace druck
