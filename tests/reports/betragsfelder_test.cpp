// Every field of a shipped report layout that is bound to an amount prints the widest amount the
// statements reach, "-9.999.999,99", whole: in its own room and size, never cut with "…" and
// never into the room of the field beside it.
#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "platform/print/reportdatei.h"
#include "platform/print/satz.h"
#include "platform/print/schriftmass.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "support/pfade.h"

namespace {

// Kept without its sign, which the footer values put in front themselves. The test looks for the
// whole string and, to find candidates, for its last six characters, "999,99".
const QString kBreitester = QStringLiteral("9.999.999,99");

// The files that print amounts, and how many fields of each are bound to one.
const QMap<QString, int> kBetragsfelder = {
    {QStringLiteral("AbrgEigentümer1.LST"), 3},
    {QStringLiteral("AbrgGesamt1.LST"), 2},
    {QStringLiteral("AbrgHeizkosten1.LST"), 2},
    {QStringLiteral("AbrgKontennachweis1.LST"), 2},
    {QStringLiteral("AbrgMehrhausEigentümer1.LST"), 3},
    {QStringLiteral("AbrgMehrhausGesamt1.LST"), 2},
    {QStringLiteral("AbrgMehrhausOhneBelegungGesamt1.LST"), 2},
    {QStringLiteral("AbrgMieter1.LST"), 2},
    {QStringLiteral("AbrgOhneBelegungGesamt1.LST"), 2},
    {QStringLiteral("AbrgRücklagen1.LST"), 2},
    {QStringLiteral("BWAP1.LST"), 4},
    {QStringLiteral("BWAZ1.LST"), 6},
    {QStringLiteral("BelegdruckJournal1.LST"), 5},
    {QStringLiteral("BuchungsKontrolle1.LST"), 6},
    {QStringLiteral("G1Kontenblatt1.LST"), 8},
    {QStringLiteral("G1OPRG1.LST"), 4},
    {QStringLiteral("G2OPRG1.LST"), 4},
    {QStringLiteral("G3OPRG1.LST"), 4},
    {QStringLiteral("Gebäude1.CRD"), 4},
    {QStringLiteral("Jour1.LST"), 4},
    {QStringLiteral("Kontenblatt1.LST"), 8},
    {QStringLiteral("KontoKarte1.CRD"), 26},
    {QStringLiteral("OPAdr1.CRD"), 26},
    {QStringLiteral("OPG1Kontenblatt1.LST"), 8},
    {QStringLiteral("OPKontenblatt1.LST"), 8},
    {QStringLiteral("OPMahn1.LST"), 3},
    {QStringLiteral("OPRgBuch1.LST"), 4},
    {QStringLiteral("OPSaldo1.LST"), 8},
    {QStringLiteral("OPVorg1.CRD"), 2},
    {QStringLiteral("OPVorg1.LST"), 18},
    {QStringLiteral("OPZa1.LST"), 4},
    {QStringLiteral("QXBuchBelegdruckJournal1.LST"), 4},
    {QStringLiteral("QXBuchKontenblatt1.LST"), 8},
    {QStringLiteral("QXKasseBelegdruckJournal1.LST"), 4},
    {QStringLiteral("QXKasseKontenblatt1.LST"), 8},
    {QStringLiteral("S1Wohnung1.LST"), 3},
    {QStringLiteral("S2Wohnung1.LST"), 3},
    {QStringLiteral("S3Wohnung1.LST"), 10},
    {QStringLiteral("S7Wohnung1.LST"), 1},
    {QStringLiteral("SuSa1.LST"), 8},
    {QStringLiteral("Vorl1.CRD"), 3},
    {QStringLiteral("Vorl1.LBL"), 1},
    {QStringLiteral("Vorl1.LST"), 3},
    {QStringLiteral("Vorlage1.CRD"), 3},
    {QStringLiteral("Wohnung1.CRD"), 6},
    {QStringLiteral("Wohnung1.LST"), 3},
};

// Tells an amount by its number format alone: "#,##0.00" is one, while "0.00%" is a percentage and
// "0" has no places.
bool betragsformat(const QString& format)
{
    return format.contains(QStringLiteral("0.00")) && !format.contains(u'%');
}

// Captures what a sum adds up: "Summe(Soll)" and "Gruppensumme(Soll)" both give "Soll". Blanks
// inside the brackets are captured too, so the callers trim the result.
const QRegularExpression& summe()
{
    static const QRegularExpression re(QStringLiteral("^(?:Summe|Gruppensumme)\\((.+)\\)$"));
    return re;
}

// The names a template binds to amounts: with a format of two places, or summed.
QSet<QString> betragsnamen(const QString& vorlage)
{
    QSet<QString> aus;
    druck::vorlageDurchlaufen(vorlage, {}, [&aus](const druck::Platzhalter& p) {
        // A sum counts whatever its format is, and goes in under the name it adds up, since that
        // is the value which has to be supplied for printing.
        if (const auto m = summe().match(p.name); m.hasMatch()) aus.insert(m.captured(1).trimmed());
        else if (betragsformat(p.format)) aus.insert(p.name);
    });
    return aus;
}

// One field of a layout: its place across the page, its font, its template.
struct Feld {
    QString ort;
    // In millimetres, with links measured from the edge of the page: the left margin is already
    // added, so that both can be compared with the rectangles of the printed elements.
    double links = 0, breite = 0;
    druck::Schrift schrift;
    QString vorlage;
};

// Works out from a layout which fields print amounts and which names feed them, then prints the
// layout with the widest amount under those names. The constructor fills the field list and the
// three name sets; drucken() only reads them, and the test matches the printed elements against
// felder().
class Pruefung {
public:
    explicit Pruefung(const druck::ReportDefinition& def)
        : m_def(def)
    {
        // The columns come first because the footer names are derived from this set right below.
        // Names added to it later, from sums and group lines, get no "Fusszeile." twin.
        for (const druck::Spalte& s : def.tabelle.spalten) m_zeilenwerte += betragsnamen(s.inhalt);
        // The grid's footer hands its figures over as text, under the name of their column.
        for (const QString& n : std::as_const(m_zeilenwerte)) m_fuss.insert(QStringLiteral("Fusszeile.") + n);
        // Collects the amount fields of one band. A text object qualifies if its template binds an
        // amount or shows a footer figure such as "Fusszeile.Soll", which may have no amount
        // format of its own. Positions in a band are relative to links, so it is added to x.
        const auto bandFelder = [&](const QString& name, const druck::Band& b, double links) {
            for (const druck::Objekt& o : b.objekte) {
                if (o.art != druck::Objekt::Text) continue;
                const QSet<QString> namen = betragsnamen(o.inhalt);
                bool fuss = false;
                for (const QString& n : druck::platzhalterNamen(o.inhalt)) fuss = fuss || m_fuss.contains(n);
                if (namen.isEmpty() && !fuss) continue;
                // The name inside a sum lands here as well as in m_zeilenwerte. The lookup in
                // drucken() asks m_zeilenwerte first, so such a name is treated as a value of the
                // rows.
                m_betraege += namen;
                // What a sum adds up is a value of the rows.
                druck::vorlageDurchlaufen(o.inhalt, {}, [this](const druck::Platzhalter& p) {
                    if (const auto m = summe().match(p.name); m.hasMatch()) m_zeilenwerte.insert(m.captured(1).trimmed());
                });
                m_felder << Feld{name + u' ' + o.inhalt, links + o.rechteck.x(), o.rechteck.width(), o.schrift, o.inhalt};
            }
        };
        for (const auto& [name, band] : {std::pair{QStringLiteral("Briefkopf"), &def.briefkopf}, std::pair{QStringLiteral("Seitenkopf"), &def.seitenkopf},
                                         std::pair{QStringLiteral("Tabellenfuss"), &def.tabellenfuss},
                                         std::pair{QStringLiteral("Seitenfuss"), &def.seitenfuss}, std::pair{QStringLiteral("Karte"), &def.karte},
                                         std::pair{QStringLiteral("Etikett"), &def.etikett}})
            bandFelder(name, *band, def.randLinks);
        double x = def.randLinks;
        for (const druck::Spalte& s : def.tabelle.spalten) {
            if (!betragsnamen(s.inhalt).isEmpty())
                m_felder << Feld{QStringLiteral("Spalte ") + s.titel, x, s.breite, def.tabelle.schrift, s.inhalt};
            // Moves on for columns without an amount too: after columns of 20 and 30 mm, the third
            // starts 50 mm right of the margin.
            x += s.breite;
        }
        for (const QString& v : {def.tabelle.gruppenkopf, def.tabelle.gruppenfuss}) {
            if (betragsnamen(v).isEmpty()) continue;
            // Group lines are looked for in the table's font but bold, across the full inner
            // width. The test compares the bold flag, so a Feld with the plain font would find no
            // printed text.
            druck::Schrift fett = def.tabelle.schrift;
            fett.fett = true;
            m_felder << Feld{QStringLiteral("Gruppe ") + v, def.randLinks, def.innenBreite(), fett, v};
            m_zeilenwerte += betragsnamen(v);
        }
    }

    const QList<Feld>& felder() const { return m_felder; }

    // Two pages, so that the letter head and the page head both print: every amount the widest, the
    // rows' on the first page only, so that their sums are the widest as well.
    druck::Dokument drucken() const
    {
        bool erste = true;
        // Supplies the value for a name while the pages are set. The order of the questions
        // matters: a name that is both a row value and an amount must follow the row rule, or its
        // sum would grow beyond the widest amount.
        druck::Setzer s(m_def, [&](const QString& name) -> std::optional<druck::Wert> {
            // With the amount on both pages a sum would reach -19.999.999,98; with 0 on the second
            // it stays at -9.999.999,99. The value is a plain number without thousands points,
            // which come from the format of the field.
            if (m_zeilenwerte.contains(name)) return druck::Wert{erste ? QStringLiteral("-9999999,99") : QStringLiteral("0"), druck::LL_NUMERIC};
            if (m_betraege.contains(name)) return druck::Wert{QStringLiteral("-9999999,99"), druck::LL_NUMERIC};
            // Footer figures arrive as finished text, so the thousands points and the sign are
            // already in it.
            if (m_fuss.contains(name)) return druck::Wert{u'-' + kBreitester, druck::LL_TEXT};
            return std::nullopt;
        });
        if (m_def.art == druck::LL_PROJECT_LIST) {
            s.seite();
            s.zeile();
            // The lambda holds erste by reference, so this changes what it answers from here on.
            // It comes before the second seite(), so the head of that page already sees 0 for the
            // row values.
            erste = false;
            s.seite();
            s.zeile();
            s.tabellenende();
        } else {
            // Cards and labels have no rows to add up over pages: erste stays true, and both
            // records carry the widest amount.
            s.datensatz();
            s.datensatz();
        }
        return s.abschliessen();
    }

private:
    // A copy, so that drucken() doesn't depend on the caller's definition still being there.
    druck::ReportDefinition m_def;
    // Names by the way drucken() answers them: row values are the widest amount once and then 0,
    // amounts are always the widest number, and footer names get the finished text.
    QSet<QString> m_zeilenwerte, m_betraege, m_fuss;
    QList<Feld> m_felder;
};

} // namespace

TEST(Betragsfelder, EveryAmountFieldOfEveryShippedLayoutPrintsTheWidestAmountWholeInItsRoom)
{
    const QDir ordner(testpfade::quelle(u"/data/Reports"));
    QMap<QString, int> gefunden;
    int dateien = 0;
    for (const QString& datei : ordner.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(datei.toStdString());
        const auto def = druck::reportDateiLesen(ordner.filePath(datei));
        ASSERT_TRUE(def);
        ++dateien;
        const Pruefung p(*def);
        // A layout without amount fields is left out of gefunden, and therefore must not stand in
        // the table either.
        if (p.felder().isEmpty()) continue;
        gefunden[datei] = int(p.felder().size());
        const druck::Dokument dok = p.drucken();
        // Candidates are found by the end of the amount, "999,99", so a text that lost its front
        // is still collected and fails below. One that lost its end is not collected; its field
        // then counts no print, or the shortening shows up in dok.gekuerzt.
        QList<druck::Element> texte;
        for (const druck::Seite& s : dok.seiten)
            for (const druck::Element& e : s.elemente)
                if (e.art == druck::Element::Text && e.text.contains(kBreitester.right(6))) texte << e;
        for (const Feld& f : p.felder()) {
            SCOPED_TRACE(f.ort.toStdString());
            int gedruckt = 0;
            for (const druck::Element& e : texte) {
                // A printed text belongs to a field if left edge, width and bold flag agree. The
                // height on the page plays no part, as a column prints the same field in several
                // rows.
                if (std::abs(e.rechteck.left() - f.links) > 1e-6 || std::abs(e.rechteck.width() - f.breite) > 1e-6
                    || e.schrift.fett != f.schrift.fett)
                    continue;
                ++gedruckt;
                // Whole, in its own size, inside its own room.
                EXPECT_TRUE(e.text.contains(kBreitester)) << e.text.toStdString();
                EXPECT_FALSE(e.text.contains(QStringLiteral("…"))) << e.text.toStdString();
                // Catches an amount that was made to fit by a smaller font instead of being cut.
                EXPECT_EQ(e.schrift.groesse, f.schrift.groesse) << e.text.toStdString() << " in " << f.breite << " mm";
                // One millimetre of the width has to stay free: in a field of 25 mm the text may
                // measure 24 mm at most. The 1e-6 only absorbs rounding.
                EXPECT_LE(druck::textBreite(e.text, e.schrift), f.breite - 1 + 1e-6) << e.text.toStdString();
            }
            // Without this, a field that never printed would pass, since the checks in the loop
            // above would not have run for it.
            EXPECT_GT(gedruckt, 0) << druck::dokumentText(dok).toStdString();
        }
        for (const druck::Kuerzung& k : dok.gekuerzt)
            EXPECT_FALSE(k.text.contains(kBreitester.right(6))) << k.text.toStdString() << " als " << k.gezeigt.toStdString();
    }
    EXPECT_GT(dateien, 50);
    EXPECT_EQ(gefunden, kBetragsfelder);
}

// A total in the table's footer of a shipped list stands under the column of what it adds up: set
// to the right, it ends where that column ends, so that its last digit stands under the rows' last
// digits.
TEST(Betragsfelder, EveryTotalOfAShippedListEndsWhereItsColumnEnds)
{
    const QDir ordner(testpfade::quelle(u"/data/Reports"));
    int summen = 0;
    for (const QString& datei : ordner.entryList({QStringLiteral("*.LST")}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(datei.toStdString());
        const auto def = druck::reportDateiLesen(ordner.filePath(datei));
        ASSERT_TRUE(def);
        for (const druck::Objekt& o : def->tabellenfuss.objekte) {
            if (o.art != druck::Objekt::Text) continue;
            // The names added up by this footer text; a text without a sum leaves the list empty
            // and is skipped by the loop below.
            QStringList summiert;
            druck::vorlageDurchlaufen(o.inhalt, {}, [&summiert](const druck::Platzhalter& p) {
                if (const auto m = summe().match(p.name); m.hasMatch()) summiert << m.captured(1).trimmed();
            });
            for (const QString& name : summiert) {
                // The left edge of the current column, counted from the margin. The footer's
                // rectangles are relative to the margin too, so randLinks is left out on both
                // sides. With columns of 20, 30 and 25 mm, a total of the third must end at 75.
                double links = 0;
                for (const druck::Spalte& s : def->tabelle.spalten) {
                    if (druck::platzhalterNamen(s.inhalt).contains(name)) {
                        ++summen;
                        // The right edge of the box says where the digits end only if the text is
                        // set to the right, so both are checked.
                        EXPECT_EQ(o.ausrichtung, druck::Ausrichtung::Rechts) << o.inhalt.toStdString();
                        EXPECT_NEAR(o.rechteck.right(), links + s.breite, 1e-6) << o.inhalt.toStdString() << " unter " << s.titel.toStdString();
                    }
                    links += s.breite;
                }
            }
        }
    }
    // A sum whose name stands in no column is passed over without a check, so the count makes sure
    // that enough totals were really compared.
    EXPECT_GT(summen, 20);
}
