#include <gtest/gtest.h>

#include "platform/print/typen.h"
#include "platform/print/werte.h"

using namespace druck;

TEST(Werte, PrintedFormByTypeAndFormat)
{
    struct Fall {
        const char* text;
        int typ;
        const char* format;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"1234,5", LL_NUMERIC, "", "1234,5"},
        {"1234,5", LL_NUMERIC, "#,##0.00", "1.234,50"},
        {"-0,5", LL_NUMERIC, "#,##0.00", "-0,50"},
        {"1234.5", LL_NUMERIC, "0.00", "1234,50"},
        // Amounts beyond a double's fifteen digits print to the cent.
        {"922337203685477,58", LL_NUMERIC, "#,##0.00", "922.337.203.685.477,58"},
        {"-922337203685477,58", LL_NUMERIC, "#,##0.00\" S\";#,##0.00\" H\"; ", "922.337.203.685.477,58 H"},
        {" 45366.5", LL_DATE_OLE, "", "15.03.2024"},
        {" 45366.5", LL_DATE_OLE, "dd.mm.yyyy hh:nn", "15.03.2024 12:00"},
        {" 1E+100", LL_DATE_OLE, "dd.mm.yyyy", ""},
        {"T", LL_BOOLEAN, "", "Ja"},
        {"Wahr", LL_BOOLEAN, "", "Ja"},
        {"F", LL_BOOLEAN, "", "Nein"},
        {"Falsch", LL_BOOLEAN, "x/-", "-"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Sehr geehrte Frau M\\'fcller,\\par Gr\\u252?\\'dfe}", LL_RTF, "",
         "Sehr geehrte Frau Müller,\nGrüße"},
        {"Text", LL_TEXT, "", "Text"},
        // An address joins the parts that are there: "@" is the text, the second section the empty one.
        {"Lindenstraße 12", LL_TEXT, "\", \"@;", ", Lindenstraße 12"},
        {"", LL_TEXT, "\", \"@;", ""},
        {"34117", LL_TEXT, "\" \"@", " 34117"},
        {"", LL_TEXT, "\" - \"@;(ohne)", "(ohne)"},
        // Quoted words alone: printed where there is a text, the second section where there is none.
        {"Miete", LL_TEXT, "\"Aufteilung nach Arten\";", "Aufteilung nach Arten"},
        {"", LL_TEXT, "\"Aufteilung nach Arten\";", ""},
        {"", LL_TEXT, "\"ja\";\"nein\"", "nein"},
        // A number pattern given a text stays a number pattern.
        {"1234,5", LL_TEXT, "#,##0.00;-#,##0.00; ", "1.234,50"},
        // A code list gives the code's text; the empty code has one too, an unknown one stays.
        {"M", LL_TEXT, "B=Bestand|M=Mehrwertsteuer", "Mehrwertsteuer"},
        {"", LL_TEXT, "K=Kunde|=Sonstige", "Sonstige"},
        {"X", LL_TEXT, "K=Kunde|=Sonstige", "X"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(darstellen({QString::fromUtf8(f.text), f.typ}, QString::fromUtf8(f.format)), QString::fromUtf8(f.erwartet));
    }
}

TEST(Werte, OleDayNumbers)
{
    EXPECT_EQ(oleTagesnummer(QDateTime(QDate(2024, 3, 15), QTime(12, 0))), u" 45366.5");
    EXPECT_EQ(oleTagesnummer(QDateTime(QDate(2024, 1, 1), QTime(0, 0))), u" 45292");
    EXPECT_EQ(alsDatum(QStringLiteral(" 45292"))->date(), QDate(2024, 1, 1));
    EXPECT_FALSE(alsDatum(QStringLiteral(" 1E+100")));
}
