// The RTF reader against what word processors write, the writer against the reader and against
// an independent converter, and the escaping of merged data.
#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/richtext/rtf.h"
#include "support/golden.h"
#include "support/testfolder.h"
#include "support/pfade.h"

using namespace rtf;

namespace {

// The result is a complete document only if the braces in rumpf balance, because the last brace
// added here closes the outermost group. \f0 (Arial) is the default font through \deff0, and \f1
// is Times New Roman; bodies that switch fonts rely on these two numbers, and \'xx bytes are read
// in code page 1252.
QString kopf(const QString& rumpf)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}") + rumpf +
           u'}';
}

// The letter templates of the sample client.
QList<QPair<QString, QString>> beispielVorlagen()
{
    QList<QPair<QString, QString>> aus;
    db::Database d = db::workspace().OpenDatabase(testpfade::programm(u"/BeispielTorvala.MDB"), false, true);
    // The order by Nr matters: the round-trip test takes the first entry to be the invitation
    // letter. Text is bracketed because it is a reserved word in Access SQL.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Suchname, [Text] FROM Briefvorlagen ORDER BY Nr"), db::dbOpenSnapshot);
    while (!rs.Eof()) {
        aus << qMakePair(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString());
        rs.MoveNext();
    }
    rs.Close();
    d.Close();
    return aus;
}

}  // namespace

TEST(RtfLesen, TextAsWordProcessorsWriteIt)
{
    struct Fall {
        const char* rtf;
        const char16_t* text;
    };
    const Fall faelle[] = {
        {"\\pard M\\'fcller \\'c4rger Gr\\'fc\\'dfe\\par", u"Müller Ärger Grüße"},
        {"\\uc1\\u8364?\\u-3913?x\\par", u"€\uF0B7x"},
        {"\\uc2\\u252\\'75\\'65!\\uc0\\u246 k\\par", u"ü!ök"},
        {"\\u252\\'fc\\par", u"ü"},
        {"a\\tab b\\line c\\par", u"a\tb\u2028c"},
        {"{\\*\\generator Writer;}{\\info{\\title Geheim}}sichtbar\\par", u"sichtbar"},
        {"{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}\\par", u"7"},
        {"x\\\\y\\{z\\}\\~\\-q\\par", u"x\\y{z}\u00A0q"},
        {"eins\\par zwei\\par\\par", u"eins\nzwei\n"},
        {"ohne Absatzende", u"ohne Absatzende"},
        {"\\ldblquote Zitat\\rdblquote\\emdash\\bullet\\par", u"\u201CZitat\u201D\u2014\u2022"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(lesen(kopf(QString::fromLatin1(f.rtf))).text(), QString::fromUtf16(f.text)) << f.rtf;
    // Another code page, from the document and from a font's character set.
    EXPECT_EQ(lesen(QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8\\par}")).text(), QStringLiteral("šč"));
    // No \ansicpg here: character set 204 is Cyrillic, which puts the font's bytes in code page
    // 1251, where C4 is Д and E0 is а.
    EXPECT_EQ(lesen(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}}\\f0 \\'c4\\'e0\\par}")).text(), QStringLiteral("Да"));
    // Plain text is taken line by line.
    EXPECT_EQ(lesen(QStringLiteral("Zeile 1\r\nZeile 2")).absaetze.size(), 2);
}

TEST(RtfLesen, FormatsFontsAndParagraphs)
{
    // The first space after a control word only ends that word. Of the two spaces after \b0 the
    // second is therefore text, and so is the one after the closing brace of the italic group;
    // that makes five runs: Titel, space, kursiv, space, unter.
    const Dokument d = lesen(kopf(QStringLiteral(
        "\\pard\\qc\\tx1134\\tx2268\\f1\\fs28\\b Titel\\b0  {\\i kursiv} \\ul unter\\ulnone\\par"
        "\\pard\\qr rechts\\par\\pard\\qj\\plain block\\par")));
    ASSERT_EQ(d.absaetze.size(), 3);
    const Absatz& a = d.absaetze[0];
    EXPECT_EQ(a.ausrichtung, Ausrichtung::Mitte);
    EXPECT_EQ(a.tabstopps, (QList<int>{1134, 2268}));
    ASSERT_EQ(a.laeufe.size(), 5);
    // \fs counts half points, so \fs28 is 14 points. The three flags are bold, italic and
    // underlined.
    EXPECT_EQ(a.laeufe[0], (Lauf{QStringLiteral("Titel"), {QStringLiteral("Times New Roman"), 14, true, false, false}}));
    EXPECT_EQ(a.laeufe[1].text, QStringLiteral(" "));
    EXPECT_EQ(a.laeufe[2], (Lauf{QStringLiteral("kursiv"), {QStringLiteral("Times New Roman"), 14, false, true, false}}));
    EXPECT_EQ(a.laeufe[4], (Lauf{QStringLiteral("unter"), {QStringLiteral("Times New Roman"), 14, false, false, true}}));
    EXPECT_EQ(d.absaetze[1].ausrichtung, Ausrichtung::Rechts);
    // \pard resets the paragraph's properties, so the tab stops of the first paragraph must not
    // carry over.
    EXPECT_TRUE(d.absaetze[1].tabstopps.isEmpty());
    EXPECT_EQ(d.absaetze[2].ausrichtung, Ausrichtung::Block);
    // \pard leaves the character format alone; it is \plain that drops \f1 and \fs28. The font
    // falls back to the one named by \deff0, and the size is 0 as long as no \fs follows.
    EXPECT_EQ(d.absaetze[2].laeufe[0].format, (Zeichenformat{QStringLiteral("Arial"), 0, false, false, false}));
    EXPECT_EQ(d.standardSchrift, QStringLiteral("Arial"));
}

TEST(RtfSchreiben, SampleTemplatesSurviveTheRoundTrip)
{
    const auto vorlagen = beispielVorlagen();
    // Must stop the test when it fails, since first() further down needs a filled list.
    ASSERT_GE(vorlagen.size(), 11);
    for (const auto& [name, text] : vorlagen) {
        const Dokument erst = lesen(text);
        ASSERT_FALSE(erst.absaetze.isEmpty()) << name.toStdString();
        const QString geschrieben = schreiben(erst);
        const Dokument zweit = lesen(geschrieben);
        // The two readings are compared, not the RTF source, as the same content can be written in
        // many ways. Writing the second reading must then give exactly the same RTF, so repeated
        // loading and saving changes nothing.
        EXPECT_EQ(zweit.absaetze, erst.absaetze) << name.toStdString();
        EXPECT_EQ(schreiben(zweit), geschrieben) << name.toStdString();
        // 7-bit, so any code page reads it alike.
        for (QChar c : geschrieben) ASSERT_LT(c.unicode(), 128) << name.toStdString();
    }
    // What the samples carry.
    const QString einladung = klartext(vorlagen.first().second);
    EXPECT_TRUE(einladung.contains(QStringLiteral("Eigentümerversammlung")));
    EXPECT_TRUE(einladung.contains(QStringLiteral("Mit freundlichen Grüßen")));
    EXPECT_TRUE(einladung.contains(QStringLiteral("1.\tBericht des Verwalters über das Wirtschaftsjahr")));
    EXPECT_TRUE(einladung.contains(QStringLiteral("[Objekt.Versammlungsort]")));
}

TEST(RtfSchreiben, PlaceholderStaysInOneRun)
{
    // The user made half of the placeholder bold and typed over the rest in italics.
    Absatz a;
    // The first placeholder is spread over three runs and the second over two. The third run holds
    // the end of one and the start of the other, so it has to be divided between them.
    a.laeufe = {Lauf{QStringLiteral("Sehr geehrte [Person"), {QString(), 0, false, false, false}},
                Lauf{QStringLiteral("enkonten.Brief"), {QString(), 0, true, false, false}},
                Lauf{QStringLiteral("anrede], Ihre [Wohnung."), {QString(), 0, false, true, false}},
                Lauf{QStringLiteral("Wohnflaeche] m²"), {QStringLiteral("Courier New"), 11, false, false, false}}};
    Dokument d;
    d.absaetze << a;
    const QString r = schreiben(d);
    EXPECT_TRUE(r.contains(QStringLiteral("[Personenkonten.Briefanrede]"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("[Wohnung.Wohnflaeche]"))) << r.toStdString();
    // Each placeholder takes the format of its first character; the text around it keeps its own.
    const Absatz b = lesen(r).absaetze.value(0);
    EXPECT_EQ(b.text(), a.text());
    // Gives the first run that holds teil whole, or an empty Lauf if the text is split over
    // several runs.
    const auto lauf = [&b](const QString& teil) {
        for (const Lauf& l : b.laeufe)
            if (l.text.contains(teil)) return l;
        return Lauf{};
    };
    EXPECT_FALSE(lauf(QStringLiteral("[Personenkonten.Briefanrede]")).format.fett);
    // The opening bracket stood in the italic run, so the whole placeholder is italic, although
    // "Wohnflaeche]" came from the Courier New run.
    EXPECT_TRUE(lauf(QStringLiteral("[Wohnung.Wohnflaeche]")).format.kursiv);
    EXPECT_EQ(lauf(QStringLiteral(" m²")).format.schrift, QStringLiteral("Courier New"));
    // Square brackets that are no placeholder are left to their formats.
    Absatz c;
    // Together the runs read "[ab]", without the dot that the placeholders above have. The call
    // works on the paragraph in place, and both runs must remain.
    c.laeufe = {Lauf{QStringLiteral("[a"), {}}, Lauf{QStringLiteral("b]"), {QString(), 0, true, false, false}}};
    platzhalterZusammenhalten(c);
    EXPECT_EQ(c.laeufe.size(), 2);
}

TEST(RtfMaskieren, DataCannotBreakTheDocument)
{
    const QList<QPair<QString, QString>> faelle{
        {QStringLiteral("Müller & Söhne {GmbH}"), QStringLiteral("M\\'fcller & S\\'f6hne \\{GmbH\\}")},
        {QStringLiteral("a\\par b"), QStringLiteral("a\\\\par b")},
        {QStringLiteral("}}{\\rtf1 x"), QStringLiteral("\\}\\}\\{\\\\rtf1 x")},
        {QStringLiteral("Zeile 1\r\nZeile 2"), QStringLiteral("Zeile 1\\par\r\nZeile 2")},
        {QStringLiteral("Straße €5"), QStringLiteral("Stra\\'dfe \\'805")},
        {QStringLiteral("Łódź"), QStringLiteral("\\u321?\\'f3d\\u378?")},
        {QStringLiteral("Tab\tEnde"), QStringLiteral("Tab\\tab Ende")},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(maskieren(ein), aus) << ein.toStdString();
    // Inside a document the value reads back as it was.
    for (const auto& [ein, aus] : faelle) {
        QString erwartet = ein;
        // A line break in the data becomes a paragraph end, which klartext returns as a plain \n.
        // The \par added below closes the last paragraph without adding an empty one.
        erwartet.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(klartext(kopf(maskieren(ein) + QStringLiteral("\\par"))), erwartet);
    }
}

TEST(RtfSchreiben, IndependentConverterReadsIt)
{
    Dokument d;
    Absatz titel;
    titel.ausrichtung = Ausrichtung::Mitte;
    titel.laeufe << Lauf{QStringLiteral("Mahnung für Müller & Söhne {GmbH}"), {QString(), 14, true, false, false}};
    Absatz zeile;
    zeile.tabstopps = {2268};
    zeile.laeufe << Lauf{QStringLiteral("Betrag:\t1.234,50 €, fällig [Objekt.Suchname]"), {QStringLiteral("Times New Roman"), 0, false, true, true}};
    d.absaetze << titel << zeile;
    TestFolder ordner;
    // Latin-1 loses nothing here, because the writer puts out 7-bit characters only.
    const QString datei = ordner.write(QStringLiteral("brief.rtf"), schreiben(d).toLatin1());
    // unrtf writes the document's code page.
    const QString text = QStringDecoder("windows-1252").decode(programmAusgabeRoh(QStringLiteral("unrtf"), {QStringLiteral("--text"), datei}));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Mahnung für Müller & Söhne {GmbH}"))) << text.toStdString();
    // The line is checked in two pieces, leaving out the tab and the amount with its euro sign
    // between them.
    EXPECT_TRUE(text.contains(QStringLiteral("Betrag:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(", fällig [Objekt.Suchname]"))) << text.toStdString();
    const QString html = programmAusgabe(QStringLiteral("unrtf"), {QStringLiteral("--html"), datei});
    EXPECT_TRUE(html.contains(QStringLiteral("<b>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<i>"))) << html.toStdString();
    // Its text output has no euro sign of its own; the HTML names it.
    EXPECT_TRUE(html.contains(QStringLiteral("1.234,50 &euro;"))) << html.toStdString();
}

// What the reader gives back from any RTF, the writer writes so that the reader gives it back
// again: control characters (the reader takes them from \'xx, \uN and raw bytes) stay where
// they were, none ends a paragraph or vanishes.
TEST(RtfSchreiben, ControlCharactersSurviveTheRoundTrip)
{
    QString alle;
    for (char16_t c = 0; c < 0x20; ++c) alle += QChar(c);
    const Zeichenformat arial{QStringLiteral("Arial"), 0, false, false, false};
    // The font name carries control characters as well, so the font table has to preserve them
    // just like the text; the comparison of the runs includes the name.
    const Zeichenformat fett{QStringLiteral("Fremd\x01") + QChar(0) + QStringLiteral("schrift"), 11, true, false, false};
    const QStringList texte = {
        alle,
        QStringLiteral("Zeile\r\nnoch\rund\nmehr"),
        QString(QChar(0x7F)) + QChar(0x81) + QChar(0x9D) + QChar(0xA0) + QChar(0xFFFF) + QString::fromUtf8("\xF0\x9F\x98\x80"),
        QStringLiteral("\\'41 \\u65? {\\b x} \\par"),
        QStringLiteral("  vorn und hinten  "),
        QString(QChar(0x0142)) + QStringLiteral("5?") + QChar(0xFC) + QStringLiteral("ab"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
    };
    Dokument d;
    for (const QString& t : texte) {
        Absatz a;
        // The same text twice in different formats keeps the runs apart and also tests the seam
        // where the end of one meets the start of the next.
        a.laeufe = {Lauf{t, arial}, Lauf{t, fett}};
        d.absaetze << a;
    }
    // An empty paragraph at the end has no text to reveal it, so only the paragraph count and the
    // comparison show whether it survived.
    d.absaetze << Absatz();
    const QString geschrieben = schreiben(d);
    for (QChar c : geschrieben) ASSERT_LT(c.unicode(), 128);
    const Dokument zurueck = lesen(geschrieben);
    // Has to hold before the loop below may index both lists alike.
    ASSERT_EQ(zurueck.absaetze.size(), d.absaetze.size()) << geschrieben.toStdString();
    for (qsizetype i = 0; i < d.absaetze.size(); ++i) EXPECT_EQ(zurueck.absaetze[i], d.absaetze[i]) << i;

    // and so a document read from a word processor's control characters
    const Dokument fremd = lesen(kopf(QStringLiteral("\\pard\\plain\\f0 a\\'0bb\\u7?c\\'0d\\'0ad\x01\\par")));
    // \'0d\'0a are characters of the text, unlike \par, so the paragraph must not be split there.
    ASSERT_EQ(fremd.absaetze.size(), 1);
    // The literal is cut after \x0b and \x07 because a C++ hex escape takes in every hex digit
    // that follows, and b and c are such digits.
    EXPECT_EQ(fremd.text(), QStringLiteral("a\x0b" "b\x07" "c\r\nd\x01"));
    EXPECT_EQ(lesen(schreiben(fremd)).absaetze, fremd.absaetze);
}
