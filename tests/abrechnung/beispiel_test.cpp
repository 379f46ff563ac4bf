// The sample client's settlement of 2026 as text: every owner's and tenant's statement, the
// building total and every owner's reserve overview, compared with the stored files.
#include <QFile>

#include "abrechnung/abrechnung.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "mandant_umgebung.h"
#include "platform/db/workspace.h"
#include "platform/vb/format.h"
#include "support/golden.h"
#include "support/testfolder.h"
#include "support/pfade.h"

namespace {

using abrechnung::Abrechnung;
using abrechnung::Feld;

// Gives a cell a fixed text by its stored type, so a changed type can show in the comparison as
// well as a changed value. A Currency of 240 becomes an amount with two decimals, while a double
// of 240 becomes plain 240. Invalid and Null cells become empty text.
QString zelleText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType() == QMetaType::fromType<vb::Currency>()) return vb::Format(v, QStringLiteral("#,##0.00"));
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole numbers are written without decimals and grouping; 0.5 fails this test and goes to
        // the format with two to four decimals.
        if (d == std::floor(d)) return QString::number(qint64(d));
        return vb::Format(v, QStringLiteral("#,##0.00##"));
    }
    if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    // A tab inside a text would be hard to see in a stored file, so it becomes two spaces.
    return v.toString().replace(QLatin1Char('\t'), QStringLiteral("  "));
}

// The shown columns of every row and its line code.
QString alsText(const Feld& f, int datenSpalten, int spalteCode)
{
    QString t;
    for (int z = 0; z <= f.obersteZeile(); ++z) {
        // The line code goes first, padded to three characters. As the first entry it also
        // survives the removal of trailing empty cells, so an empty row still leaves a line.
        QStringList zellen{f.wert(z, spalteCode).toString().leftJustified(3)};
        for (int s = 0; s < datenSpalten; ++s) zellen << zelleText(f.wert(z, s));
        while (zellen.size() > 1 && zellen.back().isEmpty()) zellen.removeLast();
        t += zellen.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    }
    return t;
}

// Opens the sample client afresh for each test and turns whole tabs into text. A test calls
// oeffnen first, which fills the selection lists that alleAbrechnungen walks through.
class Beispielabrechnung : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernZuruecksetzen();
        FesteListenSetzen();
        // A fatal failure in SetUp keeps the test body from running, so no statement is computed
        // without an open client.
        ASSERT_TRUE(beispielmandantOeffnen(ordner));
        buchungsjahrOeffnen(2026, 1);
    }
    void TearDown() override { mandantZuruecksetzen(); }

    void oeffnen(int modus)
    {
        a.Daten(modus);
        a.AbrechnungsJahr = 2026;
        a.PeriodeVon = QDate(2026, 1, 1);
        a.PeriodeBis = QDate(2026, 12, 31);
        // Marks the tabs as not computed for the new mode and period before the lists are filled.
        a.TabAktuell.fill(false);
        a.AuswahlListenFuellen(false);
    }
    // Every statement of the tab, one after the other.
    QString alleAbrechnungen(int tab, int datenSpalten)
    {
        QString t;
        for (int r = 0; r <= a.Auswahl[std::size_t(tab)].obersteZeile(); ++r) {
            a.AuswahlZeile[std::size_t(tab)] = r;
            // Without this reset the tab could count as current from the row before, and the text
            // would repeat that row's statement.
            a.TabAktuell[std::size_t(tab)] = false;
            a.AbrechnungAktualisieren(tab);
            t += QStringLiteral("=== ") + a.Auswahl[std::size_t(tab)].wert(r, 5).toString() + QStringLiteral(" (Ergebniszeile ")
                 + QString::number(a.ErgebnisZeile[std::size_t(tab)]) + QStringLiteral(")\n");
            const Feld& f = a.Ergebnis[std::size_t(tab)];
            t += alsText(f, datenSpalten, f.obersteSpalte());
        }
        return t;
    }

    // Declared before the settlement object, so it is destroyed after it.
    TestFolder ordner;
    Abrechnung a;
};

const QString kOrdner = testpfade::quelle(u"/tests/abrechnung/erwartet/");

TEST_F(Beispielabrechnung, OwnersAndTenantsStatements)
{
    oeffnen(0);
    // The counts are checked first, so a missing occupancy stops the test here and not as a long
    // text difference.
    ASSERT_EQ(a.Auswahl[0].zeilen(), 10);
    ASSERT_EQ(a.Auswahl[1].zeilen(), 5);
    EXPECT_TRUE(gleichGoldenerDatei(alleAbrechnungen(0, 7), kOrdner + QStringLiteral("eigentuemer.txt")));
    EXPECT_TRUE(gleichGoldenerDatei(alleAbrechnungen(1, 6), kOrdner + QStringLiteral("mieter.txt")));
}

TEST_F(Beispielabrechnung, BuildingTotal)
{
    oeffnen(0);
    a.AuswahlZeile[2] = 0;
    a.AbrechnungAktualisieren(2);
    // The building tab has 16 columns, so the line code is at index 15; the first eight are
    // compared.
    EXPECT_TRUE(gleichGoldenerDatei(alsText(a.Ergebnis[2], 8, 15), kOrdner + QStringLiteral("gesamt.txt")));
}

TEST_F(Beispielabrechnung, ReserveOverview)
{
    oeffnen(2);
    EXPECT_TRUE(gleichGoldenerDatei(alleAbrechnungen(0, 7), kOrdner + QStringLiteral("ruecklagen.txt")));
}

} // namespace
