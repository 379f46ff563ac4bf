/*
 * Checks the fixed description of each kind of master record (tools, menu file, list query) and
 * the calculation of gross, VAT and net in a booking template. None of it needs a database: modus,
 * werkzeugNamen and listenSQL return values to compare, and vorlagenBetraegeBerechnen changes the
 * amounts passed to it. The tables of cases fix the limits and the special cases at rate 0.
 */
#include "stamm/modus.h"
#include "stamm/vorlagenbetraege.h"

#include <gtest/gtest.h>

using namespace stamm;

TEST(StammModus, ToolsFollowTheKind)
{
    // The client record has no delete, search or list tools.
    EXPECT_EQ(werkzeugNamen(ArtMandant),
              (QStringList{QStringLiteral("Neu"), QStringLiteral("Ändern"), QStringLiteral("Drucken"), QString(),
                           QStringLiteral("Schließen")}));
    const QStringList vorlagen = werkzeugNamen(ArtVorlagen);
    EXPECT_TRUE(vorlagen.contains(QStringLiteral("Nr + 1")));
    EXPECT_FALSE(vorlagen.contains(QStringLiteral("Kontoblatt")));
    EXPECT_TRUE(werkzeugNamen(ArtPersonenkonten).contains(QStringLiteral("OPMahn")));
    // The last item has no closing bar; a separator is an empty item.
    const QString liste = werkzeugListe(ArtMandant);
    // Within an item the semicolon parts the fields, and the bar parts the items. A tool text
    // holding either sign would shift what follows it.
    EXPECT_TRUE(liste.startsWith(QStringLiteral("Neu;Neu<F9>;;Neuen Datensatz eingeben;F9|")));
    // The two bars in a row are the empty separator item between Drucken and Schließen.
    EXPECT_TRUE(liste.endsWith(QStringLiteral("||Schließen;;;Arbeitsfenster schließen;")));
    EXPECT_EQ(modus(ArtPersonenkonten)->Menudatei(), QStringLiteral("MenuPersonenkontoV2Maske.cb2"));
    EXPECT_EQ(modus(ArtOPVorgang)->Menudatei(), QStringLiteral("MenuOP-VorgangMaske.cb2"));
    // A number without a description gives a null pointer, so a caller must know its kind is valid
    // before it dereferences the result.
    EXPECT_EQ(modus(2), nullptr);
}

TEST(StammModus, SearchListWidthOutsideItsRangeIsThirtyPercent)
{
    // Both limits belong to the range: 5 and 70 are kept, while 4 and 71 fall back to 30.
    const std::pair<double, double> faelle[] = {{0, 30}, {4, 30}, {5, 5}, {25, 25}, {70, 70}, {71, 30}};
    for (auto [gelesen, erwartet] : faelle) EXPECT_EQ(suchlisteBreite(gelesen), erwartet) << gelesen;
}

TEST(StammModus, ListQueryBracketsSearchAndFilter)
{
    const Modus& konten = *modus(ArtKonten);
    QString bedingung;
    // AND binds tighter than OR. Without the brackets the number filter would apply to kind E
    // alone, and accounts of kind A would be listed whatever their number.
    EXPECT_EQ(listenSQL(konten, QStringLiteral("Kontoart = 'A' OR Kontoart = 'E'"), QStringLiteral("KontoNr LIKE '4*'"),
                        QStringLiteral("KontoNr"), QStringLiteral("ASC"), &bedingung),
              QStringLiteral("SELECT * FROM Konten  WHERE (Kontoart = 'A' OR Kontoart = 'E') AND (KontoNr LIKE '4*') "
                             "ORDER BY KontoNr ASC"));
    // The condition is also handed out on its own, without WHERE and without the sort order.
    EXPECT_EQ(bedingung, QStringLiteral("(Kontoart = 'A' OR Kontoart = 'E') AND (KontoNr LIKE '4*')"));
    // With one part empty, both its brackets and the AND disappear.
    EXPECT_EQ(listenSQL(*modus(ArtVorlagen), QString(), QStringLiteral("Nr > 3"), QStringLiteral("Buchungstext"),
                        QStringLiteral("DESC")),
              QStringLiteral("SELECT * FROM Buchungsvorlagen WHERE (Nr > 3) ORDER BY Buchungstext DESC"));
    EXPECT_EQ(listenSQLOhneBedingung(*modus(ArtPersonenkonten)),
              QStringLiteral("SELECT * FROM Personenkonten ORDER BY OPKontoNr ASC"));
}

TEST(StammVorlagenbetraege, KindsComputeWhatIsNotTyped)
{
    auto g = [](double d) { return vb::Currency::fromDouble(d); };
    struct Fall {
        const char* name;
        // position is the kind of calculation: 0 for B, 1 for U, 2 for N, 3 for S. geaendert is
        // the amount just typed: 0 gross, 1 VAT, 2 net, and -1 when only the kind was changed.
        int position, geaendert;
        double rate, brutto, ust, netto;
        double eBrutto, eUst, eNetto;
    };
    const Fall faelle[] = {
        {"B 19 gross 119", 0, 0, 19, 119, 0, 0, 119, 19, 100},
        {"N 19 net 100", 2, 2, 19, 0, 0, 100, 119, 19, 100},
        {"B 7 keeps four places", 0, 0, 7, 100, 0, 0, 100, 6.5421, 93.4579},
        {"B 0: net follows gross", 0, 0, 0, 50, 3, 0, 50, 0, 50},
        {"N 0: gross follows net", 2, 2, 0, 10, 0, 40, 40, 0, 40},
        {"U 0 keeps the typed VAT", 1, 1, 0, 100, 10, 0, 100, 10, 90},
        {"U with gross 0 changes nothing", 1, 1, 0, 0, 10, 5, 0, 10, 5},
        {"S with net 0 changes nothing", 3, 1, 19, 77, 10, 0, 77, 10, 0},
        {"none counts as B", -1, 0, 19, 119, 0, 0, 119, 19, 100},
        {"kind change B to N at rate 0", 2, -1, 0, 10, 0, 30, 30, 0, 30},
        {"kind change N to B at rate 0", 0, -1, 0, 10, 0, 30, 10, 0, 10},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        VorlagenBetraege b{g(f.brutto), g(f.ust), g(f.netto)};
        // B works down from gross: 100 at 7 percent gives 100 / 1.07 = 93.4579 net, and the
        // remaining 6.5421 is VAT, so the parts add up to the gross again. N works up from net:
        // 100 at 19 percent gives 119.
        vorlagenBetraegeBerechnen(b, f.geaendert, f.position, f.rate);
        EXPECT_EQ(b.Brutto, g(f.eBrutto));
        EXPECT_EQ(b.UStBetrag, g(f.eUst));
        EXPECT_EQ(b.Netto, g(f.eNetto));
    }
}
