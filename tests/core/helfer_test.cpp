/*
 * Runs the text, amount, date, path and rounding helpers over tables of inputs and compares the
 * exact results, and in places the QVariant type as well. Amounts are compared as whole
 * ten-thousandths through raw(), so 12.5 is 125000 and no floating-point comparison is involved.
 * The splitting cases go through zerlegt, which picks one of two splitters. The rounding test
 * depends on the global number formats, so it saves them first and writes them back at its end.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/helfer.h"
#include "core/zahlenformate.h"
#include "platform/vb/konvertierung.h"
#include "support/testfolder.h"

namespace {

// Starts from an empty list, which is why element 0 of the expected lists is an empty text.
// ohneFall selects the splitter that finds the separator regardless of case.
QStringList zerlegt(const QString& text, const QString& trenner, bool ohneFall = false)
{
    QStringList teile;
    if (ohneFall)
        TextZerlegenText(text, trenner, teile);
    else
        TextZerlegen(text, trenner, teile);
    return teile;
}

} // namespace

TEST(TextZerlegen, TeileAbEinsMitLeerenTeilen)
{
    // Parts count from index 1 and element 0 is only a placeholder: "a;" gives "a" at 1 and an
    // empty part at 2. Even an empty text yields one empty part.
    struct Fall { QString text, trenner; QStringList teile; };
    const Fall faelle[] = {
        {"a; b ;c", ";", {"", "a", "b", "c"}},
        {"a;", ";", {"", "a", ""}},
        {";a", ";", {"", "", "a"}},
        {"", ";", {"", ""}},
        {"a;;b", ";", {"", "a", "", "b"}},
        {"aXbxc", "x", {"", "aXb", "c"}},
        {"a<>b", "<>", {"", "a", "b"}},
        {" \tA ", ";", {"", "\tA"}},      // only blanks are trimmed
        {"a;b", "", {"", "a;b"}},         // no separator: the whole text, no endless loop
    };
    for (const Fall& f : faelle) EXPECT_EQ(zerlegt(f.text, f.trenner), f.teile) << f.text.toStdString();

    EXPECT_EQ(zerlegt("aXbxc", "x", true), (QStringList{"", "a", "b", "c"}));
    // Matching without case has to cover umlauts too: Ä at the start and ä after the semicolon
    // both separate, leaving "", "pfel;" and "pfel".
    EXPECT_EQ(zerlegt("Äpfel;äpfel", "Ä", true), (QStringList{"", "", "pfel;", "pfel"}));
}

TEST(TextZerlegen, ElementNullBleibtUndGrenzenSchrumpfen)
{
    // Five elements go in and two parts come out: indexes 1 and 2 are overwritten, "z" and "w" are
    // dropped, and "null" at index 0 stays.
    QStringList teile{"null", "x", "y", "z", "w"};
    TextZerlegen("a;b", ";", teile);
    EXPECT_EQ(teile, (QStringList{"null", "a", "b"}));
}

TEST(Ersetzen, OhneRuecksichtAufGrossKleinUndNurEinmal)
{
    // One table serves all four replace functions. In "aa" with "a" to "aa" the inserted text is
    // not searched again, so the result is "aaaa" and the replacing comes to an end.
    struct Fall { QVariant text; QString such, ersatz; QVariant ergebnis; };
    const Fall faelle[] = {
        {"Haus haus HAUS", "haus", "Wohnung", "Wohnung Wohnung Wohnung"},
        {"aa", "a", "aa", "aaaa"},
        {"O'Brien's", "'", "''", "O''Brien''s"},
        {"MÜLLER Müller müller", "müller", "X", "X X X"},
        {"ÄRGER ärger", "ärger", "Freude", "Freude Freude"},
        {"abc", "", "x", "abc"},          // empty search text changes nothing
        {QVariant(int(42)), "7", "x", QVariant(int(42))},   // not found: keeps its type
        {QVariant(int(42)), "4", "x", "x2"},                // replaced: text
    };
    for (const Fall& f : faelle) {
        QVariant t = f.text;
        Ersetzen(t, f.such, f.ersatz);
        EXPECT_EQ(t, f.ergebnis) << f.text.toString().toStdString();
        // QVariant compares numbers by value, so an int 0 equals a double 0.0; a changed type
        // shows only when typeId is compared as well.
        EXPECT_EQ(t.typeId(), f.ergebnis.typeId());
        // Needs a fresh copy because Ersetzen has already changed t in place. ErsetzenIn changes
        // its argument too, but takes the text last.
        QVariant u = f.text;
        ErsetzenIn(f.such, f.ersatz, u);
        EXPECT_EQ(u, f.ergebnis);
        EXPECT_EQ(ErsetzenVariant(f.text, f.such, f.ersatz), f.ergebnis);
        EXPECT_EQ(TextErsetzen(f.text, f.such, f.ersatz), f.ergebnis.toString());
    }
}

TEST(Ersetzen, NullBleibtNullOderWirdLeererText)
{
    // A default QVariant counts as Null and stays Null in both variant functions. TextErsetzen
    // returns a QString, which vb::IsNull cannot be asked about, so there an empty text is
    // expected.
    QVariant t;
    Ersetzen(t, "a", "b");
    EXPECT_TRUE(vb::IsNull(t));
    EXPECT_TRUE(vb::IsNull(ErsetzenVariant(QVariant(), "a", "b")));
    const QString leer = TextErsetzen(QVariant(), "a", "b");
    EXPECT_TRUE(leer.isEmpty());

    QVariant original("Haus");
    const QVariant kopie = ErsetzenVariant(original, "haus", "Hof");
    EXPECT_EQ(original, QVariant("Haus"));
    EXPECT_EQ(kopie, QVariant("Hof"));
}

TEST(NullUndLeer, WerdenNullOderBleiben)
{
    // The two functions part ways only at the empty text: NullZuNull keeps it, NullLeerZuNull
    // makes it an int 0. A single blank is not empty and passes through both.
    struct Fall { QVariant wert; QVariant nullZuNull, nullLeerZuNull; };
    const Fall faelle[] = {
        {QVariant(), QVariant(int(0)), QVariant(int(0))},
        {QVariant(QString("")), QVariant(QString("")), QVariant(int(0))},
        {QVariant(QString(" ")), QVariant(QString(" ")), QVariant(QString(" "))},
        {QVariant(int(0)), QVariant(int(0)), QVariant(int(0))},
        {QVariant(3.5), QVariant(3.5), QVariant(3.5)},
        {QVariant(QString("x")), QVariant(QString("x")), QVariant(QString("x"))},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(NullZuNull(f.wert), f.nullZuNull);
        EXPECT_EQ(NullZuNull(f.wert).typeId(), f.nullZuNull.typeId());
        EXPECT_EQ(NullLeerZuNull(f.wert), f.nullLeerZuNull);
        EXPECT_EQ(NullLeerZuNull(f.wert).typeId(), f.nullLeerZuNull.typeId());
    }
}

TEST(TextZuBetrag, DeutscheBetragstexte)
{
    // The point groups thousands and the comma starts the decimals: "1.234,56" is 1234.56, raw
    // 12345600. "0,0001" is the smallest step, raw 1. Text without a number gives 0.
    struct Fall { QString text; qint64 zehntausendstel; };
    const Fall faelle[] = {
        {"   ", 0}, {"", 0}, {"abc", 0},
        {"12,5", 125000}, {"1.234,56", 12345600}, {"1234,56", 12345600},
        {"-1.234,5", -12345000}, {" 7 ", 70000}, {"0,0001", 1},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(TextZuBetrag(f.text).raw(), f.zehntausendstel) << f.text.toStdString();
}

TEST(SQLDatum, MonatTagJahrOhneUhrzeit)
{
    // A 31st in the middle position proves that the month comes first, since no month has that
    // number.
    EXPECT_EQ(SQLDatum(QDate(2024, 1, 31)), "#01-31-2024#");
    EXPECT_EQ(SQLDatum(QDate(2020, 12, 31)), "#12-31-2020#");
    EXPECT_EQ(SQLDatum(QDateTime(QDate(2024, 3, 5), QTime(17, 45))), "#03-05-2024#");
    EXPECT_EQ(SQLDatum(QString("31.01.2024")), "#01-31-2024#");
    // nothing that is not a date reaches a statement
    EXPECT_EQ(SQLDatum(QString("1#) OR (1=1")), "Null");
    EXPECT_EQ(SQLDatum(QVariant()), "Null");
}

TEST(Pfade, VerzeichnisVon)
{
    // The result keeps its closing separator, in the style of the input, so a file name can be
    // appended directly.
    EXPECT_EQ(VerzeichnisVon("C:\\Daten\\TORV001.MDB"), "C:\\Daten\\");
    EXPECT_EQ(VerzeichnisVon("C:\\Daten\\"), "C:\\Daten\\");
    EXPECT_EQ(VerzeichnisVon("/daten/TORV001.MDB"), "/daten/");
    EXPECT_EQ(VerzeichnisVon("C:"), "C:/");
    EXPECT_TRUE(VerzeichnisVon("TORV001.MDB").endsWith('/'));
    EXPECT_EQ(VerzeichnisVon("TORV001.MDB"), VerzeichnisVon(""));
}

TEST(Pfade, DateiVorhandenMitPlatzhaltern)
{
    // Opening a QFile for writing creates the file, and the temporary closes it at the end of its
    // statement, so the files exist before the first lookup.
    TestFolder ordner;
    const QString pfad = ordner.path();
    QFile(pfad + "/TORV001.MDB").open(QIODevice::WriteOnly);
    QFile(pfad + "/.versteckt.MDB").open(QIODevice::WriteOnly);
    QFile(pfad + "/Abc[1].txt").open(QIODevice::WriteOnly);
    QDir(pfad).mkdir("Ordner");

    EXPECT_FALSE(DateiVorhanden(""));
    EXPECT_TRUE(DateiVorhanden(pfad + "/TORV001.MDB"));
    // Each question mark needs one character: the three take "001" and the star takes nothing.
    // With four, the pattern below finds no match.
    EXPECT_TRUE(DateiVorhanden(pfad + "/TORV???*.MDB"));
    EXPECT_FALSE(DateiVorhanden(pfad + "/TORV????*.MDB"));
    EXPECT_TRUE(DateiVorhanden(pfad + "\\TORV001.MDB"));
    // Folders and hidden files do not count as present, not even when a hidden file is named
    // exactly.
    EXPECT_FALSE(DateiVorhanden(pfad + "/Ordner"));
    EXPECT_FALSE(DateiVorhanden(pfad + "/*versteckt*"));
    EXPECT_FALSE(DateiVorhanden(pfad + "/.versteckt.MDB"));
    // Brackets are ordinary characters here. Read as a character set, [1] would look for "Abc1"
    // and miss this file.
    EXPECT_TRUE(DateiVorhanden(pfad + "/Abc[1].*"));
    EXPECT_FALSE(DateiVorhanden(pfad + "/Abc1.*"));
    EXPECT_FALSE(DateiVorhanden(pfad + "/fehlt/*.MDB"));
}

TEST(BetragRunden, AufDieStellenDesBetragsformatsHalbVonNullWeg)
{
    // A reference to the live global state, with a copy beside it for restoring. EXPECT does not
    // leave the test on failure, so the last line still runs.
    Zahlenformatstand& stand = zahlenformatstand();
    const Zahlenformatstand vorher = stand;
    stand = Zahlenformatstand{};
    // Before a client has set the formats nothing is rounded.
    EXPECT_EQ(BetragRunden(QVariant::fromValue(vb::Currency::fromRaw(26750))).raw(), 26750);

    // The decimals of this format set the precision: 2.675 becomes 2.68, raw 26800, and -2.675
    // becomes -2.68, away from zero.
    stand.Zahlenformate[0] = "###,###,##0.00";
    struct Fall { QVariant wert; qint64 zehntausendstel; };
    const Fall faelle[] = {
        {QVariant::fromValue(vb::Currency::fromRaw(26750)), 26800},
        {QVariant::fromValue(vb::Currency::fromRaw(-26750)), -26800},
        {QVariant(12.345), 123500},
        {QVariant(-12.345), -123500},
        {QVariant(1234567.891), 12345678900},
        {QVariant(int(7)), 70000},
        {QVariant(QString("1.234,565")), 12345700},
        {QVariant(), 0},
        {QVariant(QString("abc")), 0},
    };
    for (const Fall& f : faelle) EXPECT_EQ(BetragRunden(f.wert).raw(), f.zehntausendstel) << f.wert.toString().toStdString();

    stand.Zahlenformate[0] = "###,###,##0";
    // Without decimals 2.5 must become 3; rounding halves to the even digit would give 2.
    EXPECT_EQ(BetragRunden(QVariant(2.5)).raw(), 30000);
    stand = vorher;
}
