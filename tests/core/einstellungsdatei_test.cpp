/*
 * Checks reading and writing of the settings file and the small helpers for ranges and paths. The
 * fixture points the program at an INI file in a temporary folder; the tests write through
 * INISchreiben, read back through INILesen and compare the file byte by byte. INISammlung holds
 * writes back until the outermost one ends.
 */
#include "core/einstellungsdatei.h"

#include "platform/vb/currency.h"
#include "platform/vb/laufzeitfehler.h"
#include "support/testfolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const char* const kApp = "Torvala für Windows";

// The INI path is shared state outside the fixture, so TearDown resets it while the folder still
// exists. SetUp only sets the path and writes no file.
class Einstellungsdatei : public ::testing::Test {
protected:
    void SetUp() override { setTorvalaIniPfad(dir.file("TORVALA.INI")); }
    void TearDown() override { setTorvalaIniPfad(QString()); }
    TestFolder dir;
};

} // namespace

TEST_F(Einstellungsdatei, RundlaufBehaeltFremdeZeilen)
{
    const QByteArray vorher =
        "; von Hand\r\n[AlleMandanten]\r\nSchriftart=Arial\r\nStatuszeile=\r\n\r\n[Buchungen]\r\nSortierung=Datum\r\n";
    dir.write("TORVALA.INI", vorher);

    INISchreiben(kApp, "AlleMandanten", "VariableFontGröße", true);
    INISchreiben(kApp, "AlleMandanten", "LöschsperreStammdaten", false);
    INISchreiben(kApp, "AlleMandanten", "Schriftpoint", 10.5);
    INISchreiben(kApp, "AlleMandanten", "MaximalZeilenSuchlisten", 15);
    INISchreiben(kApp, "FensterStatus", "State", QVariant::fromValue(vb::Currency::fromInt(2)));

    // New keys go behind the last key of their section, before the blank line, and a new section
    // goes to the end. True is stored as -1, false as 0, and 10.5 with a decimal comma. The
    // comment line, the empty value and the other section stay as they were.
    EXPECT_EQ(dir.read("TORVALA.INI"),
              QByteArray("; von Hand\r\n[AlleMandanten]\r\nSchriftart=Arial\r\nStatuszeile=\r\n"
                         "VariableFontGröße=-1\r\nLöschsperreStammdaten=0\r\nSchriftpoint=10,5\r\n"
                         "MaximalZeilenSuchlisten=15\r\n\r\n[Buchungen]\r\nSortierung=Datum\r\n"
                         "[FensterStatus]\r\nState=2\r\n"));

    // Section and key are found whatever their case, umlauts included.
    EXPECT_EQ(INILesen(kApp, "allemandanten", "variablefontgröße", "0"), "-1");
    EXPECT_EQ(INILesen("", "AlleMandanten", "Statuszeile", "-1"), "");      // present but empty
    EXPECT_EQ(INILesen(kApp, "AlleMandanten", "Fehlt", "-1"), "-1");
    EXPECT_EQ(INILesen(kApp, "FensterStatus", "State", ""), "2");
}

TEST_F(Einstellungsdatei, NullSchreibenScheitertOhneSchaden)
{
    dir.write("TORVALA.INI", "[A]\nB=1\n");
    try {
        INISchreiben(kApp, "A", "B", QVariant());
        FAIL() << "Null was written";
    } catch (const vb::Laufzeitfehler& e) {
        // 94 is Visual Basic's error for an invalid use of Null. The old value must survive the
        // failed write.
        EXPECT_EQ(e.nummer, 94);
    }
    EXPECT_EQ(dir.read("TORVALA.INI"), QByteArray("[A]\nB=1\n"));
}

TEST_F(Einstellungsdatei, FehlendeDateiGibtVorgabenUndLangeWerteWerdenGekappt)
{
    EXPECT_EQ(INILesen(kApp, "FensterStatus", "State", ""), "");
    EXPECT_EQ(INILesen(kApp, "AlleMandanten", "Aktiver Mandant", "0"), "0");
    // Of the 1500 characters written, a read gives back 1023.
    INISchreiben(kApp, "Suche", "Text", QString(1500, QLatin1Char('x')));
    EXPECT_EQ(INILesen(kApp, "Suche", "Text", "").size(), 1023);
}

TEST(Einstellungshelfer, WertImBereich)
{
    // Both bounds belong to the range. A value outside gives the default, not the nearest bound:
    // 10000 with default 3 gives 3, not 9999. A valid 0 is kept although the default is 7.
    struct Fall { int wert, min, max, vorgabe, erwartet; };
    for (const Fall& f : {Fall{12000, 0, 9999, 0, 0}, Fall{-1, 0, 9999, 0, 0}, Fall{0, 0, 9999, 7, 0},
                          Fall{9999, 0, 9999, 0, 9999}, Fall{10000, 0, 9999, 3, 3}, Fall{42, 0, 9999, 0, 42}})
        EXPECT_EQ(WertImBereich(f.wert, f.min, f.max, f.vorgabe), f.erwartet) << f.wert;
}

TEST(Einstellungshelfer, PfadeUndDateinamen)
{
    struct Fall { const char* pfad; const char* mitTrenner; const char* dateiname; };
    // The separator added follows the style already in the path and is not doubled. A nullptr
    // marks a path without any separator, which gets the platform's own. The file name is what
    // follows the last separator, so a bare "b.mdb" gives an empty name.
    const Fall faelle[] = {
        {"C:\\a", "C:\\a\\", "a"},
        {"C:\\a\\", "C:\\a\\", ""},
        {"C:\\a\\b.mdb", "C:\\a\\b.mdb\\", "b.mdb"},
        {"/home/verwalter/torvala", "/home/verwalter/torvala/", "torvala"},
        {"/home/verwalter/torvala/", "/home/verwalter/torvala/", ""},
        {"b.mdb", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const Fall& f : faelle) {
        const QString pfad = QString::fromUtf8(f.pfad);
        const QString mit = f.mitTrenner ? QString::fromUtf8(f.mitTrenner) : pfad + QDir::separator();
        EXPECT_EQ(PfadMitBackslash(pfad), mit) << f.pfad;
        EXPECT_EQ(DateinameVon(pfad), QString::fromUtf8(f.dateiname)) << f.pfad;
    }
}

TEST_F(Einstellungsdatei, GesammeltInEinemSpeichern)
{
    dir.write("TORVALA.INI", "[AlleMandanten]\r\nSchriftart=Arial\r\n");
    {
        INISammlung aussen;
        INISchreiben(kApp, "FensterStatus", "State", 0);
        {
            // The end of this inner collection must not write; the file is compared below while
            // the outer one is still open.
            INISammlung innen;
            INISchreiben(kApp, "AlleMandanten", "Schriftart", "Tahoma");
        }
        INISchreiben(kApp, "FensterStatus", "Top", 120);
        // nothing written while collecting
        EXPECT_EQ(dir.read("TORVALA.INI"), QByteArray("[AlleMandanten]\r\nSchriftart=Arial\r\n"));
        INISchreiben(kApp, "FensterStatus", "Kaputt=1", 1);   // cannot be written: loses only itself
    }
    // Schriftart is replaced in its place, and State and Top share one new section in the order
    // they were written.
    EXPECT_EQ(dir.read("TORVALA.INI"),
              QByteArray("[AlleMandanten]\r\nSchriftart=Tahoma\r\n[FensterStatus]\r\nState=0\r\nTop=120\r\n"));
    {
        INISammlung s;
        INISchreiben(kApp, "FensterStatus", "State", 2);
        EXPECT_EQ(INILesen(kApp, "FensterStatus", "State", ""), "2");   // a read sees what was collected
    }
}
