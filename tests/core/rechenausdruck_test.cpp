/*
 * Runs RechenausdruckAuswerten over a table of calculator tapes and compares the error code and,
 * where a value is expected, the exact currency amount. The cases cover precedence, signs,
 * continued lines, rounding, syntax errors, division by zero and the range limit.
 */
#include "core/rechenausdruck.h"

#include <gtest/gtest.h>

TEST(Rechenausdruck, Ergebnisse)
{
    struct Fall {
        const char* tape;
        const char* wert;   // invariant text of the currency; nullptr: an error
        // Left out in the rows with a value, so those expect 0, no error.
        int fehler = 0;
    };
    // The fourth tape shows the nesting: 12+3 = 15, times 2 = 30, then 10/4 = 2.5 is taken off,
    // giving 27.5. Currency ends near 922337203685477.58, so ten times the largest whole amount
    // leaves the range on either side.
    const Fall faelle[] = {
        {"1.5*2", "3"},
        {"12+3", "15"},
        {"(12+3)\r\n*2", "30"},                // each line continues the total above it
        {"((12+3)\r\n*2)\r\n-10/4", "27.5"},
        {"2+3*4", "14"},                       // * before +
        {"(2+3)*4", "20"},
        {"-3--2", "-1"},
        {"10/3", "3.3333"},
        {"2/3", "0.6667"},
        {"10/3*3", "10"},                      // exact enough that thirds come back whole
        {".5+1.", "1.5"},
        {"12+3=", "15"},
        {"(12+3=)\r\n*2=", "30"},
        {" 7 \r\n", "7"},
        {"", nullptr, RechenfehlerSyntax},
        {"()\r\n", nullptr, RechenfehlerSyntax},
        {"12+", nullptr, RechenfehlerSyntax},
        {"(1+2", nullptr, RechenfehlerSyntax},
        {"1+2)", nullptr, RechenfehlerSyntax},
        {"1.2.3", nullptr, RechenfehlerSyntax},
        {"1=2", nullptr, RechenfehlerSyntax},
        {"=3", nullptr, RechenfehlerSyntax},
        {"5/0", nullptr, RechenfehlerDivisionDurchNull},
        {"5/(2-2)+1", nullptr, RechenfehlerDivisionDurchNull},
        {"922337203685477", "922337203685477"},
        {"922337203685477*10", nullptr, RechenfehlerBereich},
        {"-922337203685477*10", nullptr, RechenfehlerBereich},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tape);
        const Rechenergebnis r = RechenausdruckAuswerten(QString::fromLatin1(f.tape));
        EXPECT_EQ(r.fehler, f.fehler);
        if (f.wert) {
            // The expected text must parse as a currency, since the result is dereferenced
            // unchecked; for error rows the value is not compared.
            EXPECT_EQ(r.wert, *vb::Currency::parseInvariant(QString::fromLatin1(f.wert)));
        }
    }
}
