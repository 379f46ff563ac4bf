// The layout measures texts as the painter draws them: what may wrap takes the lines it needs and
// pushes what lies below, what may not is cut and recorded; rich text keeps its formatting.
#include <QFontMetricsF>
#include <QHash>
#include <gtest/gtest.h>

#include "platform/print/reportdatei.h"
#include "platform/print/satz.h"
#include "platform/print/schriftmass.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "support/testfolder.h"

using namespace druck;

namespace {

struct Satz {
    explicit Satz(const char* bericht)
    {
        Lesefehler f;
        const auto d = reportLesen(QString::fromUtf8(bericht), &f);
        EXPECT_TRUE(d) << f.zeile << ": " << f.text.toStdString();
        if (d) def = *d;
    }
    Dokument karte()
    {
        Setzer s(def, nachschlagen());
        s.datensatz();
        return s.abschliessen();
    }
    Dokument liste(const QList<QHash<QString, Wert>>& zeilen)
    {
        Setzer s(def, nachschlagen());
        s.seite();
        for (const auto& z : zeilen) {
            for (auto it = z.begin(); it != z.end(); ++it) werte[it.key()] = it.value();
            while (s.zeile() == LL_WRN_REPEAT_DATA) s.seite();
        }
        while (s.tabellenende() == LL_WRN_REPEAT_DATA) s.seite();
        return s.abschliessen();
    }
    Setzer::Nachschlagen nachschlagen()
    {
        return [this](const QString& n) -> std::optional<Wert> {
            if (!werte.contains(n)) return std::nullopt;
            return werte.value(n);
        };
    }
    // The text elements of a page whose text contains the part, top to bottom.
    static QList<Element> texte(const Dokument& d, const QString& teil, int seite = 0)
    {
        QList<Element> aus;
        for (const Element& e : d.seiten.value(seite).elemente)
            if (e.art == Element::Text && e.text.contains(teil)) aus << e;
        return aus;
    }
    ReportDefinition def;
    QHash<QString, Wert> werte;
};

const QString kLang = QStringLiteral("Heizungsverbrauch (70%) nach Verbrauchseinheiten der Heizkostenverteiler");

}  // namespace

TEST(Satz, TheWidthIsThePaintersFont)
{
    // The layout's measure and the font the pages are painted in agree, bold and plain, so what the
    // layout fitted is drawn whole.
    for (const bool fett : {false, true}) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(1000);
        f.setBold(fett);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        const QFontMetricsF m(f);
        for (const QString& t : {kLang, QStringLiteral("Müller-Lüdenscheidt, Ärger über 1.234,56 €"), QStringLiteral("+100,00%"),
                                 QStringLiteral("„Gesamt“ – davon Mieter · Seite 1 von 2")}) {
            Schrift s;
            s.fett = fett;
            s.groesse = 1000 / 0.3528;   // 1000 px a millimetre
            EXPECT_NEAR(textBreite(t, s), m.horizontalAdvance(t), m.horizontalAdvance(t) * 0.002) << t.toStdString() << " fett " << fett;
        }
    }
}

TEST(Satz, ATextThatMayWrapGrowsAndPushesWhatLiesBelowAnyOtherIsCutAndRecorded)
{
    Satz s(R"([Report]
Art=Karte
[Karte]
Rahmen=0 0 100 20 | 0.3
Text=2 2 60 5 | umbruch | {Lang}
Text=2 8 60 5 | | darunter
Text=70 2 25 5 | | {Lang}
Text=2 30 60 5 | | weit unten
)");
    s.werte["Lang"] = {kLang, LL_TEXT};
    const Dokument d = s.karte();
    // The wrapped text takes its lines in full, the next ones follow it.
    const QList<Element> zeilen = Satz::texte(d, QString());
    QString ganz;
    double unten = 0;
    for (const Element& e : zeilen)
        if (e.rechteck.left() < 30 && e.rechteck.top() < 20 + 15 && e.text != u"darunter" && e.text != u"weit unten") {
            ganz += (ganz.isEmpty() ? QString() : QStringLiteral(" ")) + e.text;
            unten = qMax(unten, e.rechteck.top());
            EXPECT_LE(textBreite(e.text, e.schrift), 59.0 + 1e-6) << e.text.toStdString();
        }
    EXPECT_EQ(ganz, kLang);
    const Element darunter = Satz::texte(d, QStringLiteral("darunter")).value(0);
    EXPECT_GT(darunter.rechteck.top(), unten);
    EXPECT_NEAR(Satz::texte(d, QStringLiteral("weit unten")).value(0).rechteck.top() - 30, darunter.rechteck.top() - 8, 1e-6);
    // The frame round them grew with them.
    for (const Element& e : d.seiten[0].elemente) {
        if (e.art == Element::Rahmen) { EXPECT_GT(e.rechteck.bottom(), darunter.rechteck.bottom()); }
    }
    // The narrow one without "umbruch" is cut where it must, and the cut is recorded.
    ASSERT_EQ(d.gekuerzt.size(), 1);
    EXPECT_EQ(d.gekuerzt[0].seite, 1);
    EXPECT_EQ(d.gekuerzt[0].text, kLang);
    EXPECT_TRUE(d.gekuerzt[0].gezeigt.endsWith(QStringLiteral("…")));
    EXPECT_LE(textBreite(d.gekuerzt[0].gezeigt, Schrift{}), 24.0);
    EXPECT_TRUE(dokumentText(d).contains(d.gekuerzt[0].gezeigt));
}

TEST(Satz, AColumnThatMayWrapGrowsItsRowAndAWideTitleTakesTwoLines)
{
    Satz s(R"([Report]
Art=Liste
Seite=100 200
Raender=10 10 10 10
[Tabelle]
Zeilenhoehe=5
Kopfhoehe=6
Spalte=30 | umbruch | Abrechnungsposten | {Text}
Spalte=20 | rechts | Umlegbar auf Mieter | {Betrag:#,##0.00}
Spalte=20 | rechts | Kurz | {Betrag:#,##0.00}
Spalte=10 | | Nr | {Text}
[Tabellenfuss]
Hoehe=6
Text=0 1 80 5 | rechts | Summe {Summe(Betrag)}
)");
    const Dokument d = s.liste({{{"Text", {kLang, LL_TEXT}}, {"Betrag", {QStringLiteral("590"), LL_NUMERIC}}},
                                {{"Text", {QStringLiteral("Wasser"), LL_TEXT}}, {"Betrag", {QStringLiteral("12,5"), LL_NUMERIC}}}});
    // The title wider than its column is whole on two lines; the head grew by one line.
    const QList<Element> titel = Satz::texte(d, QStringLiteral("Umlegbar"));
    ASSERT_EQ(titel.size(), 1);
    EXPECT_FALSE(Satz::texte(d, QStringLiteral("Mieter")).isEmpty());
    // The long cell takes its lines; the next row starts below the last of them.
    double letzte = 0;
    for (const Element& e : d.seiten[0].elemente)
        if (e.art == Element::Text && e.rechteck.left() < 15 && kLang.contains(e.text) && e.text != u"Abrechnungsposten") letzte = qMax(letzte, e.rechteck.top());
    const Element wasser = Satz::texte(d, QStringLiteral("Wasser")).value(0);
    EXPECT_GT(wasser.rechteck.top(), letzte);
    EXPECT_EQ(Satz::texte(d, QStringLiteral("590,00")).size(), 2);
    // The narrow column without "umbruch" cut its text once per row; the column that wraps had to
    // split words longer than itself ("Abrechnungspo/sten"), which counts as cut too.
    QStringList gekuerzt;
    for (const Kuerzung& k : d.gekuerzt) gekuerzt << k.text + QStringLiteral(" → ") + QString(k.gezeigt).replace(u'\n', u'/');
    EXPECT_EQ(gekuerzt, (QStringList{QStringLiteral("Abrechnungsposten → Abrechnungspo/sten"),
                                     kLang + QStringLiteral(" → Heizungsverbrauc/h (70%) nach/Verbrauchseinhei/ten der/Heizkostenverteil/er"),
                                     kLang + QStringLiteral(" → Hei…"), QStringLiteral("Wasser → Wa…")}))
        << dokumentText(d).toStdString();
    // The footer's sum goes with the table to the exports.
    ASSERT_EQ(d.summenzeile.size(), 4);
    EXPECT_EQ(d.summenzeile[0].text, QStringLiteral("Summe"));
    EXPECT_EQ(d.summenzeile[1].zahl, 602.5);
}

// A letter head takes the first page's place of the page head; the pages after it have the page
// head alone, and the table starts below whichever head the page has.
TEST(Satz, TheLetterHeadPrintsOnTheFirstPageOnly)
{
    Satz s(R"([Report]
Art=Liste
Seite=100 100
Raender=10 10 10 10
[Briefkopf]
Hoehe=30
Text=0 0 80 5 | | Sehr geehrte Frau Berger,
[Seitenkopf]
Hoehe=8
Text=0 0 80 5 | | Seite {Seite}
[Tabelle]
Zeilenhoehe=5
Kopfhoehe=6
Spalte=40 | | Posten | {Text}
)");
    QList<QHash<QString, Wert>> zeilen;
    for (int i = 1; i <= 20; ++i) zeilen.append({{"Text", {QStringLiteral("Zeile %1").arg(i), LL_TEXT}}});
    const Dokument d = s.liste(zeilen);
    ASSERT_GE(d.seiten.size(), 2);
    EXPECT_EQ(Satz::texte(d, QStringLiteral("Sehr geehrte"), 0).size(), 1);
    EXPECT_TRUE(Satz::texte(d, QStringLiteral("Seite 1"), 0).isEmpty());
    EXPECT_TRUE(Satz::texte(d, QStringLiteral("Sehr geehrte"), 1).isEmpty());
    EXPECT_EQ(Satz::texte(d, QStringLiteral("Seite 2"), 1).size(), 1);
    EXPECT_NEAR(Satz::texte(d, QStringLiteral("Posten"), 0).value(0).rechteck.top(), 10 + 30, 1e-6);
    EXPECT_NEAR(Satz::texte(d, QStringLiteral("Posten"), 1).value(0).rechteck.top(), 10 + 8, 1e-6);
    // Read and written back, the letter head stays.
    ASSERT_TRUE(reportLesen(reportText(s.def)));
    EXPECT_EQ(reportLesen(reportText(s.def))->briefkopf.objekte.size(), 1);
}

// A text that reaches past the printable width is recorded with what the paper shows of it; a
// short text in a place that reaches past it, drawn inside, is not.
TEST(Satz, TextPastThePrintableWidthIsRecorded)
{
    Satz s(R"([Report]
Art=Karte
Seite=100 200
Raender=10 10 10 10
[Karte]
Text=50 10 35 5 | rechts | {Betrag}
Text=60 20 40 5 | | kurz
Text=-5 30 20 5 | | links
Text=0 40 80 5 | rechts | innen
)");
    s.werte["Betrag"] = {QStringLiteral("1.234,56"), LL_TEXT};
    const Dokument d = s.karte();
    QStringList gekuerzt;
    for (const Kuerzung& k : d.gekuerzt) gekuerzt << k.text + QStringLiteral(" → ") + k.gezeigt;
    ASSERT_EQ(gekuerzt.size(), 2) << gekuerzt.join(u'|').toStdString();
    EXPECT_TRUE(gekuerzt[0].startsWith(QStringLiteral("1.234,56 → 1."))) << gekuerzt[0].toStdString();
    EXPECT_FALSE(gekuerzt[0].endsWith(QStringLiteral("56")));
    EXPECT_TRUE(gekuerzt[1].startsWith(QStringLiteral("links → "))) << gekuerzt[1].toStdString();
}

// The settlement's heating lines align their values by tabs; the painter draws no tab of its own,
// so a tab becomes blanks up to the next stop of 12.7 mm, in wrapped and unwrapped texts alike.
TEST(Satz, ATabMovesToTheNextStop)
{
    Satz s(R"([Report]
Art=Karte
[Karte]
Text=0 10 150 5 | | {Eine}
Text=0 20 60 5 | umbruch | {Zwei}
)");
    s.werte["Eine"] = {QStringLiteral("V:\tWarmwasserverbrauch =\t223,1000 m³"), LL_TEXT};
    s.werte["Zwei"] = {QStringLiteral("Ergibt:\t\tB = 2.788,7500"), LL_TEXT};
    const Dokument d = s.karte();
    EXPECT_TRUE(d.gekuerzt.isEmpty());
    const Schrift schrift;
    for (const auto& [teil, stopp] : {std::pair{QStringLiteral("Warmwasserverbrauch"), 12.7}, std::pair{QStringLiteral("223,1000"), 63.5},
                                      std::pair{QStringLiteral("B = "), 25.4}}) {
        SCOPED_TRACE(teil.toStdString());
        const QList<Element> e = Satz::texte(d, teil);
        ASSERT_EQ(e.size(), 1);
        EXPECT_FALSE(e[0].text.contains(u'\t'));
        const double x = textBreite(e[0].text.left(e[0].text.indexOf(teil)), schrift);
        EXPECT_GE(x, stopp - 1e-6);
        EXPECT_LT(x, stopp + textBreite(QStringLiteral(" "), schrift));
    }
}

TEST(Satz, RichTextKeepsBoldItalicAndUnderlineAndWraps)
{
    Satz s(R"([Report]
Art=Karte
[Karte]
Rtf=0 10 80 5 | 10 | {Brief}
Text=0 20 80 5 | | Mit freundlichen Grüßen
)");
    s.werte["Brief"] = {QStringLiteral(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Sehr geehrte {\b Frau M\'fcller}, die {\i Nebenkosten} steigen {\ul ab Juli}.\par
\qr rechts\par
\ql Ein langer Absatz, der in der schmalen Spalte auf mehrere Zeilen umbrechen muss, damit nichts abgeschnitten wird.\par})"),
                       LL_RTF};
    const Dokument d = s.karte();
    EXPECT_TRUE(d.gekuerzt.isEmpty());
    QList<Abschnitt> alle;
    QStringList zeilen;
    for (const Element& e : d.seiten[0].elemente)
        if (!e.abschnitte.isEmpty()) {
            alle += e.abschnitte;
            zeilen << e.text;
        }
    auto finde = [&](const QString& t) {
        for (const Abschnitt& a : alle)
            if (a.text.contains(t)) return a;
        return Abschnitt{};
    };
    EXPECT_TRUE(finde(QStringLiteral("Frau Müller")).schrift.fett);
    EXPECT_FALSE(finde(QStringLiteral("Frau Müller")).schrift.kursiv);
    EXPECT_TRUE(finde(QStringLiteral("Nebenkosten")).schrift.kursiv);
    EXPECT_TRUE(finde(QStringLiteral("ab Juli")).schrift.unterstrichen);
    EXPECT_FALSE(finde(QStringLiteral("Sehr geehrte")).schrift.fett);
    EXPECT_EQ(finde(QStringLiteral("Sehr geehrte")).schrift.groesse, 10);
    // Words stay whole across the stretches; the long paragraph wraps into the width.
    const QString text = zeilen.join(u' ');
    EXPECT_TRUE(text.contains(QStringLiteral("Sehr geehrte Frau Müller, die Nebenkosten steigen ab Juli."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("damit nichts abgeschnitten wird.")));
    EXPECT_GE(zeilen.size(), 5);
    for (const Element& e : d.seiten[0].elemente)
        for (const Abschnitt& a : e.abschnitte) EXPECT_LE(a.x + textBreite(a.text, a.schrift), 79.0 + 1e-6) << a.text.toStdString();
    // The right-aligned paragraph ends at the right edge.
    const Abschnitt rechts = finde(QStringLiteral("rechts"));
    EXPECT_NEAR(rechts.x + textBreite(rechts.text, rechts.schrift), 79.0, 0.01);
    // The text below moved under the letter.
    EXPECT_GT(Satz::texte(d, QStringLiteral("Mit freundlichen")).value(0).rechteck.top(), 30);
}

// The table's end on a page of its own carries no column heads over nothing; a list without rows
// keeps its heads.
TEST(Satz, APageWithOnlyTheTablesEndHasNoColumnHeads)
{
    Satz s(R"([Report]
Art=Liste
Seite=100 100
Raender=10 10 10 10
[Seitenkopf]
Hoehe=8
Text=0 0 80 5 | | Seite {Seite}
[Tabelle]
Zeilenhoehe=5
Kopfhoehe=6
Spalte=40 | | Posten | {Text}
[Tabellenfuss]
Hoehe=20
Text=0 2 80 5 | | Mit freundlichen Grüßen
)");
    QList<QHash<QString, Wert>> zeilen;
    for (int i = 1; i <= 13; ++i) zeilen.append({{"Text", {QStringLiteral("Zeile %1").arg(i), LL_TEXT}}});
    const Dokument d = s.liste(zeilen);
    ASSERT_EQ(d.seiten.size(), 2);
    EXPECT_EQ(Satz::texte(d, QStringLiteral("Zeile 13"), 0).size(), 1);
    EXPECT_EQ(Satz::texte(d, QStringLiteral("Posten"), 0).size(), 1);
    EXPECT_TRUE(Satz::texte(d, QStringLiteral("Posten"), 1).isEmpty());
    int linien = 0;
    for (const Element& e : d.seiten[1].elemente) linien += e.art == Element::Linie;
    EXPECT_EQ(linien, 0);
    // The end stands where the heads would have begun.
    EXPECT_NEAR(Satz::texte(d, QStringLiteral("Mit freundlichen"), 1).value(0).rechteck.top(), 10 + 8 + 2, 1e-6);

    const Dokument leer = s.liste({});
    ASSERT_EQ(leer.seiten.size(), 1);
    EXPECT_EQ(Satz::texte(leer, QStringLiteral("Posten"), 0).size(), 1);
}

// A figure that does not fit its room prints whole in the size that fits it, inside its own
// column, on the baseline of its row: an amount, a sum with its words, a figure handed over as
// text, a date in a column that wraps. A text is still cut, also one that carries a number.
TEST(Satz, AFigureIsSetWholeInTheSizeThatFitsItsRoomNeverCut)
{
    Satz s(R"([Report]
Art=Liste
Seite=120 200
Raender=10 10 10 10
[Tabelle]
Zeilenhoehe=5
Kopfhoehe=6
Spalte=20 | | Posten | {Text}
Spalte=14 | rechts | Betrag | {Betrag:#,##0.00;-#,##0.00; }
Spalte=14 | rechts | Fuss | {Fuss}
Spalte=14 | rechts umbruch | Datum | {Datum:dd.mm.yyyy}
Spalte=14 | | Konto | {Name} {Konto}
[Tabellenfuss]
Hoehe=6
Text=0 1 30 5 | rechts | Summe {Summe(Betrag)} €
)");
    const Wert datum{oleTagesnummer(QDateTime(QDate(2026, 12, 31), QTime(0, 0))), LL_DATE_OLE};
    const Dokument d = s.liste({{{"Text", {QStringLiteral("Heizung"), LL_TEXT}},
                                 {"Betrag", {QStringLiteral("-1234567,89"), LL_NUMERIC}},
                                 {"Fuss", {QStringLiteral("-9.999.999,99"), LL_TEXT}},
                                 {"Datum", datum},
                                 {"Name", {QStringLiteral("Berger"), LL_TEXT}},
                                 {"Konto", {QStringLiteral("00008"), LL_TEXT}}},
                                {{"Text", {QStringLiteral("Wasser"), LL_TEXT}},
                                 {"Betrag", {QStringLiteral("12,5"), LL_NUMERIC}},
                                 {"Fuss", {QString(), LL_TEXT}},
                                 {"Datum", {QStringLiteral(" 1E+100"), LL_DATE_OLE}},
                                 {"Name", {QString(), LL_TEXT}},
                                 {"Konto", {QString(), LL_TEXT}}}});
    const Element heizung = Satz::texte(d, QStringLiteral("Heizung")).value(0);
    const auto grundlinie = [](const Element& e) { return e.rechteck.top() + e.absenkung + oberlaenge(e.schrift); };
    const struct {
        QString text;
        double links, breite;
    } ganz[] = {
        {QStringLiteral("-1.234.567,89"), 30, 14},
        {QStringLiteral("-9.999.999,99"), 44, 14},
        {QStringLiteral("31.12.2026"), 58, 14},
        {QStringLiteral("Summe -1.234.555,39 €"), 10, 30},
    };
    for (const auto& f : ganz) {
        SCOPED_TRACE(f.text.toStdString());
        const QList<Element> e = Satz::texte(d, f.text);
        ASSERT_EQ(e.size(), 1) << dokumentText(d).toStdString();
        EXPECT_EQ(e[0].text, f.text);
        EXPECT_LT(e[0].schrift.groesse, 9);
        EXPECT_GT(e[0].schrift.groesse, 5);
        EXPECT_LE(textBreite(e[0].text, e[0].schrift), f.breite - 1 + 1e-6);
        EXPECT_NEAR(e[0].rechteck.left(), f.links, 1e-6);
        EXPECT_NEAR(e[0].rechteck.width(), f.breite, 1e-6);
        if (f.links > 10) { EXPECT_NEAR(grundlinie(e[0]), grundlinie(heizung), 1e-6); }
    }
    // A figure with room keeps the size of its row.
    EXPECT_EQ(Satz::texte(d, QStringLiteral("12,50")).value(0).schrift.groesse, 9);
    // Only the text is cut.
    ASSERT_EQ(d.gekuerzt.size(), 1);
    EXPECT_EQ(d.gekuerzt[0].text, QStringLiteral("Berger 00008"));
    EXPECT_TRUE(d.gekuerzt[0].gezeigt.endsWith(QStringLiteral("…")));
}

// A field of figures that may wrap keeps each figure whole with what belongs to it: a label holds
// the lines its room has, so a sum with its words, a balance with its side and a share with its
// unit are set on one line in the size that fits rather than broken or cut; words still wrap.
TEST(Satz, AFigureThatMayWrapStaysOnOneLineWithItsSideAndUnit)
{
    Satz s(R"([Report]
Art=Etikett
[Etiketten]
Spalten=1
Zeilen=1
Breite=100
Hoehe=40
[Etikett]
Text=0 0 30 5 | umbruch | Summe {Betrag:#,##0.00}
Text=0 5 14 5 | rechts umbruch | {Betrag:#,##0.00" S";#,##0.00" H"}
Text=0 10 14 10 | rechts umbruch | {Anteil:0.00" %"}
Text=0 20 30 10 | umbruch | {Name}
)");
    s.werte = {{"Betrag", {QStringLiteral("-1234567,89"), LL_NUMERIC}},
               {"Anteil", {QStringLiteral("12345,5"), LL_NUMERIC}},
               {"Name", {QStringLiteral("Hausverwaltung Sommer GmbH Kassel"), LL_TEXT}}};
    const Dokument d = s.karte();
    for (const QString& ganz : {QStringLiteral("Summe -1.234.567,89"), QStringLiteral("1.234.567,89 H"), QStringLiteral("12345,50 %")}) {
        SCOPED_TRACE(ganz.toStdString());
        const QList<Element> e = Satz::texte(d, ganz);
        ASSERT_EQ(e.size(), 1) << dokumentText(d).toStdString();
        EXPECT_EQ(e[0].text, ganz);
        EXPECT_LT(e[0].schrift.groesse, 9);
        EXPECT_LE(textBreite(e[0].text, e[0].schrift), e[0].rechteck.width() - 1 + 1e-6);
    }
    // The text wraps into the two lines its room holds and is cut after them, as before.
    EXPECT_EQ(Satz::texte(d, QStringLiteral("Hausverwaltung")).value(0).schrift.groesse, 9);
    ASSERT_EQ(d.gekuerzt.size(), 1) << d.gekuerzt.value(1).text.toStdString();
    EXPECT_EQ(d.gekuerzt[0].text, QStringLiteral("Hausverwaltung Sommer GmbH Kassel"));
}

// A word longer than many lines of its field is split at its characters, each line as full as its
// width allows; a character of two halves and the page count's mark are never parted. One pass
// over the word: fifty thousand characters take no longer than their length.
TEST(Satz, AVeryLongWordFillsEachLineAndKeepsItsCharactersWhole)
{
    // No digits in the word: the one the page count leaves is the mark's place.
    const QString stueck = QStringLiteral("Heizkostenverteilerabrechnung") + QString::fromUtf8("\xF0\x9D\x84\x9E") + QStringLiteral("WMil");
    QString wort;
    while (wort.size() < 25000) wort += stueck;
    Satz s(R"([Report]
Art=Karte
[Karte]
Text=0 0 40 5 | umbruch | {Wort}{Seiten}{Wort}
)");
    s.werte["Wort"] = {wort, LL_TEXT};
    const Dokument d = s.karte();
    QStringList zeilen;
    for (const Element& e : d.seiten.value(0).elemente)
        if (e.art == Element::Text) zeilen << e.text;
    ASSERT_GT(zeilen.size(), 1000);
    EXPECT_EQ(zeilen.join(QString()), wort + u'1' + wort);
    // Measured as the layout measures the mark: two digits.
    auto gemessen = [](QString t) { return t.replace(u'1', QStringLiteral("99")); };
    const Schrift schrift;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        SCOPED_TRACE(i);
        const QString z = gemessen(zeilen[i]);
        ASSERT_FALSE(zeilen[i].front().isLowSurrogate());
        ASSERT_LE(textBreite(z, schrift), 39 + 1e-6);
        if (i + 1 == zeilen.size()) break;
        const QString weiter = gemessen(zeilen[i + 1]);
        const QString naechstes = weiter.startsWith(u'9') ? QStringLiteral("99") : weiter.left(weiter.front().isHighSurrogate() ? 2 : 1);
        ASSERT_GT(textBreite(z + naechstes, schrift), 39 + 1e-6) << "room left on the line";
    }
    // The split is recorded as a cut with the lines as printed (the lines below the page after it).
    ASSERT_FALSE(d.gekuerzt.isEmpty());
    EXPECT_EQ(QString(d.gekuerzt[0].gezeigt).remove(u'\n').replace(kSeitenMarke, QStringLiteral("1")), wort + u'1' + wort);
}

// A report file may come from anywhere: a text of 200 000 characters written into it is laid out,
// wrapped in full where its field may wrap and cut with the mark where it may not.
TEST(Satz, AReportFileWithAHugeLiteralIsLaidOut)
{
    QString literal;
    for (int i = 0; literal.size() < 200'000; ++i) literal += QStringLiteral("Abrechnungszeitraum%1").arg(i % 10);
    TestFolder ordner;
    const QString datei = ordner.write(QStringLiteral("gross.lst"), (QStringLiteral("[Report]\nArt=Karte\n[Karte]\nText=0 0 40 5 | | ")
                                                                      + literal + QStringLiteral("\nText=50 0 140 5 | umbruch | ")
                                                                      + literal + u'\n')
                                                                         .toUtf8());
    Lesefehler f;
    const auto def = reportDateiLesen(datei, &f);
    ASSERT_TRUE(def) << f.zeile << ": " << f.text.toStdString();
    Setzer setzer(*def, [](const QString&) { return std::nullopt; });
    setzer.datensatz();
    const Dokument d = setzer.abschliessen();
    QString umbrochen, gekuerzt;
    for (const Element& e : d.seiten.value(0).elemente) {
        if (e.art != Element::Text) continue;
        if (e.rechteck.left() < 40) gekuerzt += e.text;
        else umbrochen += e.text;
    }
    EXPECT_EQ(umbrochen, literal);
    EXPECT_TRUE(gekuerzt.endsWith(QStringLiteral("…")));
    EXPECT_TRUE(literal.startsWith(gekuerzt.chopped(1)));
    EXPECT_LE(textBreite(gekuerzt, Schrift{}), 39 + 1e-6);
}

// A word is split between its graphemes only: a letter keeps its accents, an emoji its two halves.
// A word of a letter, an emoji and an e with two marks, repeated across many lines of a narrow
// field, plain or rich text, gives no line that begins with a mark or the second half of a pair.
TEST(Satz, AWordIsSplitBetweenGraphemesOnly)
{
    const QString stueck = QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("e\u0301\u0308b");
    QString wort;
    for (int i = 0; i < 300; ++i) wort += stueck;
    for (const char* feld : {"Text=0 0 40 5 | umbruch | {Wort}", "Rtf=0 0 40 5 | | {Wort}"}) {
        SCOPED_TRACE(feld);
        Satz s(QStringLiteral("[Report]\nArt=Karte\n[Karte]\n%1\n").arg(QString::fromUtf8(feld)).toUtf8().constData());
        s.werte["Wort"] = {wort, QByteArray(feld).startsWith("Rtf") ? LL_RTF : LL_TEXT};
        const Dokument d = s.karte();
        QStringList zeilen;
        for (const Element& e : d.seiten.value(0).elemente)
            if (e.art == Element::Text) zeilen << e.text;
        ASSERT_GT(zeilen.size(), 20);
        EXPECT_EQ(zeilen.join(QString()), wort);
        for (const QString& z : zeilen) {
            SCOPED_TRACE(z.toStdString());
            EXPECT_FALSE(z.front().isMark());
            EXPECT_FALSE(z.front().isLowSurrogate());
            EXPECT_LE(textBreite(z, Schrift{}), 39 + 1e-6);
        }
    }
}

// A compound breaks after its hyphen when it does not fit its line, rather than inside a word;
// a figure's minus and the dash of a number stay where they are.
TEST(Satz, ACompoundBreaksAfterItsHyphen)
{
    const struct {
        QString text;
        double breite;
        QStringList zeilen;
        bool zerteilt;
    } faelle[] = {
        {QStringLiteral("Schwarzenberger-Hohenzollern, Maximilian"), 43.5,
         {QStringLiteral("Schwarzenberger-"), QStringLiteral("Hohenzollern, Maximilian")}, false},
        {QStringLiteral("Vorauszahlung Neben-Heizkosten"), 43.5, {QStringLiteral("Vorauszahlung Neben-"), QStringLiteral("Heizkosten")}, false},
        // Fits whole: no break.
        {QStringLiteral("Müller-Lüdenscheidt"), 60, {QStringLiteral("Müller-Lüdenscheidt")}, false},
        // A part wider than the line is still split at its characters, the hyphen kept with its part.
        {QStringLiteral("Grundstücksverwaltungsgesellschaft-Nord"), 40,
         {QStringLiteral("Grundstücksverwaltung"), QStringLiteral("sgesellschaft-Nord")}, true},
        // No letters on both sides: no break at the hyphen.
        {QStringLiteral("Rechnung Nr. 2026-08154711"), 30, {QStringLiteral("Rechnung Nr."), QStringLiteral("2026-08154711")}, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        Satz s(QStringLiteral("[Report]\nArt=Karte\n[Karte]\nText=0 0 %1 5 | umbruch | {Text}\n").arg(f.breite).toUtf8().constData());
        s.werte["Text"] = {f.text, LL_TEXT};
        const Dokument d = s.karte();
        QStringList zeilen;
        for (const Element& e : d.seiten.value(0).elemente)
            if (e.art == Element::Text) zeilen << e.text;
        EXPECT_EQ(zeilen, f.zeilen);
        EXPECT_EQ(!d.gekuerzt.isEmpty(), f.zerteilt);
    }
}

// A label's line that keeps to one line and is too wide for its room is set whole in the size that
// fits it, inside its label: a c/o line or a place name cut short may not reach the addressee. A
// label text that wraps still keeps to the lines its room holds.
TEST(Satz, ALabelLineTooWideIsSetWholeInASmallerSize)
{
    Satz s(R"([Report]
Art=Etikett
[Etiketten]
Spalten=1
Zeilen=1
Breite=63.5
Hoehe=33.9
[Etikett]
Text=2 9 60 4.5 | 8 | {Zeile}
Text=2 14 60 4.5 | 8 | kurz
Text=2 20 60 8 | umbruch | {Lang}
)");
    const QString zeile = QStringLiteral("35390 Gießen-Kleinlinden-Allendorf an der Lahn");
    s.werte = {{"Zeile", {zeile, LL_TEXT}}, {"Lang", {kLang, LL_TEXT}}};
    const Dokument d = s.karte();
    const QList<Element> e = Satz::texte(d, QStringLiteral("Gießen"));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].text, zeile);
    EXPECT_LT(e[0].schrift.groesse, 8);
    EXPECT_GT(e[0].schrift.groesse, 5);
    EXPECT_LE(textBreite(e[0].text, e[0].schrift), 59 + 1e-6);
    EXPECT_NEAR(e[0].rechteck.left(), s.def.randLinks + 2, 1e-6);
    EXPECT_EQ(Satz::texte(d, QStringLiteral("kurz")).value(0).schrift.groesse, 8);
    // Only the wrapping text is cut, after its two lines.
    ASSERT_EQ(d.gekuerzt.size(), 1);
    EXPECT_EQ(d.gekuerzt[0].text, kLang);
}

// The table's last row (a settlement's result) never stands alone under the heads of the last
// page: the row before joins it there, the page before keeps its other rows. Where the two and
// the table's end do not fit one page, the rows stay as they fell.
TEST(Satz, TheTablesLastRowNeverStandsAloneUnderItsHeads)
{
    const char* bericht = R"([Report]
Art=Liste
Seite=100 100
Raender=10 10 10 10
[Seitenkopf]
Hoehe=8
Text=0 0 80 5 | | Seite {Seite}
[Tabelle]
Zeilenhoehe=5
Kopfhoehe=6
Spalte=50 | umbruch | Posten | {Text}
Spalte=30 | rechts | Betrag | {Betrag:#,##0.00}
[Tabellenfuss]
Hoehe=%1
Text=0 1 80 5 | | Ende
)";
    const auto zeilen = [](int n) {
        QList<QHash<QString, Wert>> z;
        for (int i = 1; i < n; ++i) z.append({{"Text", {QStringLiteral("Posten %1").arg(i), LL_TEXT}}, {"Betrag", {QString::number(i), LL_NUMERIC}}});
        z.append({{"Text", {QStringLiteral("Nachzahlung / (-)Guthaben"), LL_TEXT}}, {"Betrag", {QStringLiteral("-5131,34"), LL_NUMERIC}}});
        return z;
    };
    // 80 mm of room less 14 of heads: 13 rows; the fourteenth is the last.
    {
        Satz s(QString::fromUtf8(bericht).arg(6).toUtf8().constData());
        const Dokument d = s.liste(zeilen(14));
        ASSERT_EQ(d.seiten.size(), 2) << dokumentText(d).toStdString();
        EXPECT_EQ(Satz::texte(d, QStringLiteral("Posten 12"), 0).size(), 1);
        EXPECT_TRUE(Satz::texte(d, QStringLiteral("Posten 13"), 0).isEmpty());
        const Element vor = Satz::texte(d, QStringLiteral("Posten 13"), 1).value(0);
        const Element letzte = Satz::texte(d, QStringLiteral("Nachzahlung"), 1).value(0);
        const Element betrag = Satz::texte(d, QStringLiteral("-5.131,34"), 1).value(0);
        const Element betragVor = Satz::texte(d, QStringLiteral("13,00"), 1).value(0);
        // Right under the heads, in their order, each figure level with its name.
        EXPECT_NEAR(vor.rechteck.top(), 10 + 8 + 6, 1e-6);
        EXPECT_NEAR(letzte.rechteck.top(), vor.rechteck.top() + 5, 1e-6);
        EXPECT_NEAR(betragVor.rechteck.top(), vor.rechteck.top(), 1e-6);
        EXPECT_NEAR(betrag.rechteck.top(), letzte.rechteck.top(), 1e-6);
        EXPECT_NEAR(Satz::texte(d, QStringLiteral("Ende"), 1).value(0).rechteck.top(), letzte.rechteck.top() + 5 + 1, 1e-6);
        // The export keeps every row once, in order.
        ASSERT_EQ(d.tabelle.size(), 14);
        EXPECT_EQ(d.tabelle.last().first().text, QStringLiteral("Nachzahlung / (-)Guthaben"));
    }
    // A table's end that leaves no room for the row before: nothing moves.
    {
        Satz s(QString::fromUtf8(bericht).arg(58).toUtf8().constData());
        const Dokument d = s.liste(zeilen(14));
        ASSERT_EQ(d.seiten.size(), 2);
        EXPECT_EQ(Satz::texte(d, QStringLiteral("Posten 13"), 0).size(), 1);
        EXPECT_EQ(Satz::texte(d, QStringLiteral("Nachzahlung"), 1).size(), 1);
    }
}

// A page foot that carries the table's running total forward names the sum of the rows up to its
// page: a row that follows its neighbour onto the next page would leave the total of a page that
// no longer holds it, so the rows stay as they fell there.
TEST(Satz, APageFootsRunningTotalMatchesTheRowsAboveIt)
{
    Satz s(R"([Report]
Art=Liste
Seite=100 100
Raender=10 10 10 10
[Seitenkopf]
Hoehe=8
Text=0 0 80 5 | | Seite {Seite}
[Tabelle]
Zeilenhoehe=5
Kopfhoehe=6
Spalte=50 | | Posten | {Text}
Spalte=30 | rechts | Betrag | {Betrag:#,##0.00}
[Tabellenfuss]
Hoehe=6
Text=0 1 80 5 | | Ende
[Seitenfuss]
Hoehe=6
Text=0 1 80 5 | rechts | Übertrag {Summe(Betrag)}
)");
    QList<QHash<QString, Wert>> zeilen;
    for (int i = 1; i <= 13; ++i) zeilen.append({{"Text", {QStringLiteral("Posten %1").arg(i), LL_TEXT}}, {"Betrag", {QString::number(i), LL_NUMERIC}}});
    const Dokument d = s.liste(zeilen);
    ASSERT_EQ(d.seiten.size(), 2) << dokumentText(d).toStdString();
    int bisHier = 0;
    for (int seite = 0; seite < d.seiten.size(); ++seite) {
        SCOPED_TRACE(seite + 1);
        for (const Element& e : d.seiten[seite].elemente)
            for (int i = 1; i <= 13; ++i)
                if (e.text == QStringLiteral("Posten %1").arg(i)) bisHier += i;
        const QList<Element> fuss = Satz::texte(d, QStringLiteral("Übertrag"), seite);
        ASSERT_EQ(fuss.size(), 1);
        EXPECT_EQ(fuss[0].text, QStringLiteral("Übertrag %1,00").arg(bisHier));
    }
    EXPECT_EQ(bisHier, 91);
}

// A page foot whose text wraps rises by its further lines on every page: the rows end above it and
// its last line stays inside the bottom margin; what lies below the text in the foot moves down.
TEST(Satz, AWrappingPageFootRisesAndTheRowsEndAboveIt)
{
    Satz s(R"([Report]
Art=Liste
Seite=100 100
Raender=10 10 10 10
[Tabelle]
Zeilenhoehe=5
Kopfhoehe=6
Spalte=50 | | Posten | {Text}
Spalte=30 | rechts | Betrag | {Betrag:#,##0.00}
[Seitenfuss]
Hoehe=12
Linie=0 1 80 1 | 0.2
Text=0 2 80 4 | 7 umbruch | {Fuss}
Text=0 7 80 4 | rechts 8 | Seite {Seite} von {Seiten}
)");
    s.werte["Fuss"] = {kLang, LL_TEXT};
    QList<QHash<QString, Wert>> zeilen;
    for (int i = 1; i <= 30; ++i) zeilen.append({{"Text", {QStringLiteral("Posten %1").arg(i), LL_TEXT}}, {"Betrag", {QString::number(i), LL_NUMERIC}}});
    const Dokument d = s.liste(zeilen);
    EXPECT_TRUE(d.gekuerzt.isEmpty()) << d.gekuerzt.value(0).text.toStdString();
    ASSERT_GE(d.seiten.size(), 3);
    int posten = 0;
    for (int seite = 0; seite < d.seiten.size(); ++seite) {
        SCOPED_TRACE(seite + 1);
        QList<Element> fuss;
        double fussOben = 1e9, zeilenUnten = 0, fussUnten = 0;
        for (const Element& e : d.seiten[seite].elemente) {
            if (e.art != Element::Text) continue;
            if (kLang.contains(e.text) && e.text.size() > 1) {
                fuss << e;
                fussOben = qMin(fussOben, e.rechteck.top());
            } else if (e.text.startsWith(u"Posten ")) {
                ++posten;
                zeilenUnten = qMax(zeilenUnten, e.rechteck.bottom());
            }
            if (e.text.startsWith(u"Seite ")) {
                EXPECT_GE(e.rechteck.top(), fuss.isEmpty() ? 1e9 : fuss.last().rechteck.bottom() - 1e-6);
                fussUnten = e.rechteck.bottom();
            }
        }
        ASSERT_GT(fuss.size(), 1);
        QStringList texte;
        for (const Element& e : fuss) texte << e.text;
        EXPECT_EQ(texte.join(u' '), kLang);
        EXPECT_LE(zeilenUnten, fussOben - 1 + 1e-6);
        EXPECT_LE(fussUnten, 90 + 1e-6);
    }
    EXPECT_EQ(posten, 30);
}
