/*
 * Pins the fixed settings of the lists (titles, reports, fields, toolbars, special choices) and
 * the storing of a user's selections. The first three tests call lookup functions and need no
 * client database; the mode table sets and resets the global program state around its checks. The
 * last test writes each list's selection, reads it back, and then looks at the raw stored entries,
 * since a write and a read that share a wrong key would still agree with each other.
 */
#include "listen/gespeichert.h"
#include "listen/listenmodus.h"
#include "listen/selektion.h"

#include "core/einstellungsdatei.h"
#include "core/programm.h"
#include "mandantfixture.h"

using namespace listen;

namespace {

TEST(Listenmodus, ModeTableOfEveryList)
{
    // One expected row per list. The texts are plain char pointers and go through
    // QString::fromUtf8 before comparing, because some hold umlauts.
    struct Zeile {
        int nr;
        const char* titel;
        const char* report;
        const char* nummernFeld;
        const char* anfuehrung;
        const char* datumsFeld;
        Gridart art;
        int hilfe;
    };
    const Zeile zeilen[] = {
        {401, "Konten-Liste", "Konto", "Konten.KontoNr", "'", "", Gridart::Gebunden, 360},
        {402, "Vorlagen-Liste", "Vorl", "Nr", "", "", Gridart::Gebunden, 370},
        {404, "Journal-Liste", "Jour", "Belegnummer", "'", "Belegdatum", Gridart::Gebunden, 260},
        {705, "BWA", "", "", "'", "", Gridart::Array, 270},
        {706, "Summen- u. Saldenliste", "SuSa", "Konten.KontoNr", "'", "", Gridart::Array, 280},
        {801, "Hochzählautomatik", "Jour", "Belegnummer", "'", "Belegdatum", Gridart::Gebunden, 130},
        {802, "Dauerbuchungen", "BuchungsKontrolle", "Nr", "", "", Gridart::Array, 120},
        {1103, "Adressen-Liste", "OPAdr", "Personenkonten.OPKontoNr", "'", "", Gridart::Gebunden, 300},
        {1104, "OP-Saldenliste", "OPSaldo", "OPKontoNr", "'", "", Gridart::Array, 290},
        {1105, "Vorgangs-Liste", "OPVorg", "OPVorgang.OPKontoNr", "'", "", Gridart::Gebunden, 320},
        {1106, "OP-Rechnungsbuch", "OPRgBuch", "OPKontoNr", "'", "Belegdatum", Gridart::Gebunden, 330},
        {1202, "Mahnwesen", "OPMahn", "OPVorgang.OPKontoNr", "'", "FaelligDatum", Gridart::Gebunden, 310},
        {1203, "Zahlungsverkehr", "OPZa", "OPVorgang.OPKontoNr", "'", "FaelligDatum", Gridart::Gebunden, 340},
        {1301, "Wohnungs-Liste", "Wohnung", "Wohnung.WohnungNr", "'", "", Gridart::Gebunden, 350},
    };
    programmZuruecksetzen();
    // Set before listenModus is called, and to a value other than the 4 expected of the remaining
    // lists, so that the check below shows which lists take the mode over.
    programm().SatzsperreModus = 3;
    // A list added to listenNummern without a row here fails at this point, before the rows are
    // compared.
    ASSERT_EQ(listenNummern().size(), int(std::size(zeilen)));
    for (const Zeile& z : zeilen) {
        const ListenModus m = listenModus(z.nr);
        EXPECT_EQ(m.Titel, QString::fromUtf8(z.titel));
        EXPECT_EQ(m.ReportName, QString::fromUtf8(z.report)) << z.nr;
        // The print dialog opens with the same base name from the program's table of reports.
        if (const auto r = listenReport(z.nr, 0, false, m.ReportName); r && !m.ReportName.isEmpty()) {
            EXPECT_EQ(berichte::reportwunsch(*r).basisname, m.ReportName) << z.nr;
        }
        EXPECT_EQ(m.NummernFeld, QString::fromUtf8(z.nummernFeld)) << z.nr;
        EXPECT_EQ(m.Anfuehrung, QString::fromUtf8(z.anfuehrung)) << z.nr;
        EXPECT_EQ(m.DatumsFeld, QString::fromUtf8(z.datumsFeld)) << z.nr;
        EXPECT_EQ(m.Art, z.art) << z.nr;
        EXPECT_EQ(m.HilfeKontext, z.hilfe) << z.nr;
        // Only the lists whose commands write through their rows take the locking mode.
        EXPECT_EQ(m.Satzsperre, z.nr == 801 || z.nr == 1202 || z.nr == 1203 ? 3 : 4) << z.nr;
        EXPECT_EQ(m.JahrImTitel, z.nr == 705 || z.nr == 706) << z.nr;
    }
    EXPECT_EQ(listenModus(1103).MenuDatei, QStringLiteral("MenuAdressen-ListeV2.cb2"));
    EXPECT_EQ(listenModus(404).MenuDatei, QStringLiteral("MenuJournal-Liste.cb2"));
    // A number that belongs to no list falls back to the general menu file.
    EXPECT_EQ(listenModus(4711).MenuDatei, QStringLiteral("Menu.cb2"));
    // The program state is global, so the locking mode set above must not reach later tests.
    programmZuruecksetzen();
}

TEST(Listenmodus, ToolbarTexts)
{
    // The text is compared whole, so order, wording and separators all count. Bars part the tools
    // and semicolons the fields of one tool; two bars in a row leave an empty entry between
    // groups, and trailing fields may be missing, as with "Schließen".
    EXPECT_EQ(symbolleistenText(705),
              QStringLiteral("Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|DruckenTabelle;Drucken&Tab;Drucken;Daten per "
                             "Tabellendruck ausdrucken;Alt+T||Jahr - 1;Jahr - 1;Pfeillinks;Das Auswertungsjahr um 1 Jahr reduzieren;|"
                             "Jahr + 1;Jahr + 1;Pfeilrechts;Das Auswertungsjahr um 1 Jahr erhöhen;||Suchen;Suche<F3>;;Datensuche "
                             "aufrufen;F3|Grafik;&Grafik;Grafik;Die Auswertungsdaten als Geschäftsgrafik anzeigen;ALT+G|Export;&Export;"
                             "Export;Allgemeinen Datenexport durchführen;Alt+E||Kontoblatt;&Kontoblatt;;Kontoblatt für das aktuelle "
                             "Konto anzeigen;Alt+K||Schließen;;;Arbeitsfenster schließen"));
    EXPECT_TRUE(symbolleistenText(802).endsWith(QStringLiteral("Alt+T|||Schließen;;;Arbeitsfenster schließen")));
    EXPECT_FALSE(symbolleistenText(801).contains(QStringLiteral("Drucken")));
    EXPECT_FALSE(symbolleistenText(801).contains(QStringLiteral("Export")));
    // An empty list keeps only search, close and the year tools.
    for (const char* t : {"Suchen", "Schließen", "Jahr + 1", "Jahr - 1"}) EXPECT_TRUE(werkzeugFreigegeben(QString::fromUtf8(t), false, false));
    for (const char* t : {"Drucken", "DruckenTabelle", "Export", "Belegdruck", "Kontoblatt", "OPBrief", "EMail"})
        EXPECT_FALSE(werkzeugFreigegeben(QString::fromUtf8(t), false, false)) << t;
    // The second argument is still false here; the third alone frees the print tool that was
    // refused above.
    EXPECT_TRUE(werkzeugFreigegeben(QStringLiteral("Drucken"), false, true));
}

TEST(Selektion, SpecialListsChooseLayoutAndReport)
{
    // A special choice can have a column layout under its own number: 1301 with choice 9 gives
    // 1310, and below 1106 with choice 3 gives 1109. List 404 keeps its own number whatever choice
    // is passed here.
    EXPECT_EQ(spaltenListe(1301, 9), 1310);
    // Turns a missing report into an empty string, so that "does not print" can be compared like a
    // name.
    const auto basis = [](int nr, int sonder, bool gebaeude = false) {
        const auto r = listenReport(nr, sonder, gebaeude, QString());
        return r ? berichte::reportwunsch(*r).basisname : QString();
    };
    EXPECT_EQ(basis(1301, 9), QStringLiteral("S7Wohnung"));
    EXPECT_EQ(basis(1301, 2), QStringLiteral("S2Wohnung"));
    // Choice 6 shares the report of S5Wohnung, so the digit in a report name is not always the
    // choice.
    EXPECT_EQ(basis(1301, 6), QStringLiteral("S5Wohnung"));
    EXPECT_EQ(basis(1301, 0), QStringLiteral("Wohnung"));
    EXPECT_EQ(basis(1301, 4), QString());   // the crosstab does not print
    EXPECT_EQ(basis(1106, 2), QStringLiteral("G2OPRG"));
    EXPECT_EQ(basis(801, 0), QString());
    // The journal of one building offers only lists; of all buildings every kind.
    EXPECT_FALSE(berichte::reportwunsch(*listenReport(404, 0, true, QString())).alleArten);
    EXPECT_TRUE(berichte::reportwunsch(*listenReport(404, 0, false, QString())).alleArten);
    EXPECT_EQ(spaltenListe(1106, 3), 1109);
    EXPECT_EQ(spaltenListe(404, 3), 404);
    EXPECT_EQ(opArtZeile(QStringLiteral("RL")), 6);
    // An unknown code gives 0 and no error.
    EXPECT_EQ(opArtZeile(QStringLiteral("XX")), 0);
    EXPECT_EQ(opArtZeile(QStringLiteral("IG")), 0);   // straddles two codes
    EXPECT_EQ(auswahlbox(1103, 0).eintraege.size(), 9);
    EXPECT_EQ(auswahlbox(1104, 0).eintraege.size(), 5);
    EXPECT_EQ(auswahlBedingung(auswahlbox(1104, 0), 4, {}), QStringLiteral("Ausblenden = False"));
    // The key lacks the first letter of the name. The stored entry checked in the next test has
    // the same shortened form, so changing the rule would lose settings already saved.
    EXPECT_EQ(kaestchenSchluessel(QStringLiteral("MitOPZahlungen1106")), QStringLiteral("itOPZahlungen1106"));
    // The key is what follows the bar; the caption before it is dropped, and a text without a bar
    // has no key.
    EXPECT_EQ(optionsSchluessel(QStringLiteral("\\2Date&n auswerten als:|KontenlistenBWAArt")), QStringLiteral("KontenlistenBWAArt"));
    EXPECT_TRUE(optionsSchluessel(QStringLiteral("\\2Kontoart")).isEmpty());
}

class GespeicherteAuswahl : public MandantTest {};

TEST_F(GespeicherteAuswahl, EveryListReadsBackWhatItWrote)
{
    // Must come before the first write, so that the INI entries go to the test's own folder.
    setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
    struct Fall {
        int nr;
        ListenAuswahl geschrieben;
    };
    // Each selection fills only what its list keeps. The loop below still compares every field, so
    // those left out must come back at their defaults as well. In the box and option maps the key
    // is the index and the value the state.
    ListenAuswahl a705;
    a705.kaestchen = {{0, 1}, {1, 0}};
    a705.optionen = {{0, 2}, {1, 1}};
    a705.monate = qMakePair(4, 6);
    ListenAuswahl a706;
    a706.kaestchen = {{0, 0}, {1, 1}};
    a706.monate = qMakePair(3, 6);
    ListenAuswahl a801, a802, a1104, a1106, a1202, a1105;
    a801.kaestchen = {{0, 1}};
    // A box stored as off must come back as an entry with 0, which differs from the empty map of a
    // list with nothing stored.
    a802.kaestchen = {{0, 0}};
    a1104.kaestchen = {{0, 1}};
    a1106.kaestchen = {{0, 1}};
    a1202.kaestchen = {{1, 1}};
    a1202.zahlungsfrist = 14;
    a1105.opStatus = 3;
    const QList<Fall> faelle{{705, a705}, {706, a706}, {801, a801}, {802, a802}, {1104, a1104}, {1106, a1106}, {1202, a1202}, {1105, a1105}};
    for (const Fall& f : faelle) {
        // The title is part of where a selection is stored: the term of 1202 is found below in the
        // section "Mahnwesen".
        const QString caption = listenModus(f.nr).Titel;
        auswahlSchreiben(f.nr, caption, false, f.geschrieben);
        const ListenAuswahl g = auswahlLesen(f.nr, caption, false);
        EXPECT_EQ(g.kaestchen, f.geschrieben.kaestchen) << f.nr;
        EXPECT_EQ(g.optionen, f.geschrieben.optionen) << f.nr;
        EXPECT_EQ(g.monate, f.geschrieben.monate) << f.nr;
        EXPECT_EQ(g.opStatus, f.geschrieben.opStatus) << f.nr;
        EXPECT_EQ(g.zahlungsfrist, f.geschrieben.zahlungsfrist) << f.nr;
    }
    EXPECT_EQ(EinstellungLesen(QStringLiteral("KontenauswertungNullkonten705")), QStringLiteral("1"));
    // Both months share one entry, first and last parted by a comma: the pair (3, 6) becomes
    // "3,6".
    EXPECT_EQ(EinstellungLesen(QStringLiteral("KontenAuswertung706")), QStringLiteral("3,6"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("itOPZahlungen1106")), QStringLiteral("1"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("OPMahnungMahnstufeerhöhen")), QStringLiteral("1"));
    EXPECT_EQ(INILesen(QString(), QStringLiteral("Mahnwesen"), QStringLiteral("Zahlungsfrist"), QString()), QStringLiteral("14"));

    // Limited to one person account, the open-item list neither reads nor writes its status.
    ListenAuswahl einzel;
    einzel.opStatus = 1;
    auswahlSchreiben(1105, QStringLiteral("OP-Einzelaufschlüsselung"), true, einzel);
    // The "-" is the default handed in, so getting it back shows that no entry was written, not
    // even an empty one.
    EXPECT_EQ(INILesen(QString(), QStringLiteral("OP-Einzelaufschlüsselung"), QStringLiteral("OP-Status"), QStringLiteral("-")),
              QStringLiteral("-"));
    // The loop stored status 3 under this very title, so an empty result shows that the limited
    // list ignores a stored status.
    EXPECT_FALSE(auswahlLesen(1105, QStringLiteral("Vorgangs-Liste"), true).opStatus);

    // Nothing stored: the boxes keep their set-up state, the deadline is 20 days, the months 1 to 12.
    EXPECT_TRUE(auswahlLesen(404, QStringLiteral("Journal-Liste"), false).kaestchen.isEmpty());
    // A title not used before is needed here, because the 14 written by the loop stands under
    // "Mahnwesen".
    EXPECT_EQ(auswahlLesen(1202, QStringLiteral("Mahnwesen neu"), false).zahlungsfrist, 20);
    // A stored text that is no number reads as 0. The fallback of -1 below would show up if the
    // box were missing instead.
    EXPECT_EQ(EinstellungSchreiben(QStringLiteral("KontenauswertungNullkonten1104"), QStringLiteral("x")), true);
    EXPECT_EQ(auswahlLesen(1104, QString(), false).kaestchen.value(0, -1), 0);

    erwSortierungSchreiben(QStringLiteral("Journal-Liste"), {true, QStringLiteral("Journal.Belegnummer DESC")});
    const auto s = erwSortierungLesen(QStringLiteral("Journal-Liste"));
    // Stops the test before the optional is dereferenced empty.
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->an);
    EXPECT_EQ(s->text, QStringLiteral("Journal.Belegnummer DESC"));
    // The extended sort is kept per list title, so the one saved for the journal does not appear
    // here.
    EXPECT_FALSE(erwSortierungLesen(QStringLiteral("Konten-Liste")));
}

} // namespace
