/*
 * Evaluates an arithmetic expression in one left-to-right pass, without building a tree. Sums call
 * products, products call factors, and a factor calls back into sums for parentheses, so
 * precedence follows from the call depth. The methods share one read position and one error code;
 * the first error stays, and a syntax error also moves the position to the end so that the loops
 * run out. The error code and leftover text are checked before the value becomes currency.
 */
#include "core/rechenausdruck.h"

#include <cmath>

namespace {

// Recursive descent over the tape; long double keeps 18 digits, more than the result can show.
class Leser {
public:
    explicit Leser(const QString& t) : m_t(t) {}

    int fehler = 0;

    long double ausdruck()
    {
        long double w = term();
        for (;;) {
            const QChar c = naechstes();
            if (c == u'+') { ++m_p; w += term(); }
            else if (c == u'-') { ++m_p; w -= term(); }
            else return w;
        }
    }
    bool amEnde() { return naechstes().isNull(); }

private:
    long double term()
    {
        long double w = faktor();
        for (;;) {
            const QChar c = naechstes();
            if (c == u'*') { ++m_p; w *= faktor(); }
            else if (c == u'/') {
                ++m_p;
                const long double n = faktor();
                // A failed divisor also returns 0; its error is already set by then, so "5/" stays
                // a syntax error.
                if (n == 0 && !fehler) fehler = RechenfehlerDivisionDurchNull;
                w = n == 0 ? 0 : w / n;
            } else return w;
        }
    }

    long double faktor()
    {
        const QChar c = naechstes();
        // The sign applies to the next factor only and may repeat: "2*-3" gives -6, "--5" gives 5.
        if (c == u'-') { ++m_p; return -faktor(); }
        if (c == u'+') { ++m_p; return faktor(); }
        long double w = 0;
        if (c == u'(') {
            ++m_p;
            w = ausdruck();
            if (naechstes() != u')') return syntax();
            ++m_p;
        } else if (c.isDigit() || c == u'.') {
            w = zahl();
        } else {
            return syntax();
        }
        while (naechstes() == u'=') ++m_p;
        return w;
    }

    long double zahl()
    {
        const int anfang = m_p;
        bool punkt = false, ziffer = false;
        // A second point ends the number: "1.2.3" yields 1.2, and the leftover ".3" fails the end
        // check in RechenausdruckAuswerten.
        while (m_p < m_t.size() && (m_t[m_p].isDigit() || (m_t[m_p] == u'.' && !punkt))) {
            punkt = punkt || m_t[m_p] == u'.';
            ziffer = ziffer || m_t[m_p].isDigit();
            ++m_p;
        }
        if (!ziffer) return syntax();
        bool ok = false;
        const long double w = m_t.mid(anfang, m_p - anfang).toDouble(&ok);
        // Digits beyond double precision: read them as long double by hand is not worth it; the
        // result is rounded to four places anyway.
        return ok ? w : syntax();
    }

    QChar naechstes()
    {
        while (m_p < m_t.size() && m_t[m_p].isSpace()) ++m_p;
        return m_p < m_t.size() ? m_t[m_p] : QChar();
    }

    long double syntax()
    {
        if (!fehler) fehler = RechenfehlerSyntax;
        m_p = int(m_t.size());
        return 0;
    }

    const QString& m_t;
    int m_p = 0;
};

} // namespace

Rechenergebnis RechenausdruckAuswerten(const QString& ausdruck)
{
    Rechenergebnis r;
    Leser l(ausdruck);
    const long double w = l.ausdruck();
    if (!l.fehler && !l.amEnde()) l.fehler = RechenfehlerSyntax;
    if (l.fehler) {
        r.fehler = l.fehler;
        return r;
    }
    // Beyond the currency range the value is no result (the label keeps the last good one).
    const long double grenze = static_cast<long double>(vb::Currency::Max.raw()) / vb::Currency::Skala;
    // Must come before the rounding below, since llroundl gives no specified result for a value
    // that long long cannot hold.
    if (!std::isfinite(w) || std::fabs(w) > grenze) {
        r.fehler = RechenfehlerBereich;
        return r;
    }
    r.wert = vb::Currency::fromRaw(std::llroundl(w * vb::Currency::Skala));
    return r;
}
