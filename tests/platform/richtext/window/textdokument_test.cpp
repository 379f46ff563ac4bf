// RTF through QTextDocument and the editor, driven with keys.
#include <QDoubleSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/richtext/rtf.h"
#include "platform/richtext/window/editor.h"
#include "platform/richtext/window/textdokument.h"
#include "support/pfade.h"

using namespace rtf;

namespace {

// Sizes as displayed: RTF's default where none is set.
Dokument wirksam(Dokument d)
{
    // A run that states no size and one that states 12 look the same on screen, so both must
    // compare equal: 0 becomes 12, while 9 stays 9.
    for (Absatz& a : d.absaetze)
        for (Lauf& l : a.laeufe) {
            if (l.format.groesse == 0) l.format.groesse = 12;
            // A run without a font of its own takes the document's standard font, so naming that
            // font on the run makes no difference either.
            if (l.format.schrift.isEmpty()) l.format.schrift = d.standardSchrift;
        }
    return d;
}

}  // namespace

TEST(RtfTextdokument, SampleTemplatesKeepTextFormatsAndPlaceholders)
{
    db::Database d = db::workspace().OpenDatabase(testpfade::programm(u"/BeispielTorvala.MDB"), false, true);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Suchname, [Text] FROM Briefvorlagen ORDER BY Nr"), db::dbOpenSnapshot);
    int anzahl = 0;
    while (!rs.Eof()) {
        const QString name = rs.Fields(0).Value().toString();
        const QString text = rs.Fields(1).Value().toString();
        // Each template gets a fresh document, so no format left by the one before can slip into
        // the comparison.
        QTextDocument doc;
        inDokument(text, doc);
        const QString zurueck = ausDokument(doc);
        // Just the paragraphs are compared, not the RTF source, which may be worded differently
        // after the round trip. The template's name in the message tells which row failed.
        EXPECT_EQ(wirksam(lesen(zurueck)).absaetze, wirksam(lesen(text)).absaetze) << name.toStdString();
        ++anzahl;
        rs.MoveNext();
    }
    // With no rows the loop would check nothing and the test would pass, so a minimum count is
    // required.
    EXPECT_GE(anzahl, 11);
    rs.Close();
    d.Close();
}

TEST(RtfTextdokument, FormatsReachTheDocument)
{
    QTextDocument doc;
    // The first blank after \b0 ends the control word and the second is text, which gives "Fett
    // Müller" with one space. \'fc is the byte for ü in the ANSI code page.
    inDokument(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b Fett\\b0  M\\'fcller\\par\\pard\\tx1134 a\\tab b\\par}"), doc);
    // Two \par make two blocks; an empty third block after the last \par would fail here.
    ASSERT_EQ(doc.blockCount(), 2);
    const QTextBlock erster = doc.begin();
    EXPECT_EQ(erster.text(), QStringLiteral("Fett Müller"));
    EXPECT_TRUE(erster.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(erster.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // RTF counts in twips, 20 to the point, so \tx1134 must arrive as 56.7. value(0) yields a
    // default tab if the list is empty, so a lost tab fails the check instead of reading past the
    // end.
    EXPECT_EQ(erster.next().blockFormat().tabPositions().value(0).position, 1134 / 20.0);
}

TEST(RtfEditor, TypingAndBoldComeBackAsRtf)
{
    Editor e;
    e.setRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Sehr geehrte [Personenkonten.Briefanrede]\\par}"));
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    QTextEdit* t = e.textfeld();
    t->setFocus();
    // The cursor has to stand behind the last character, or Return would split the loaded
    // paragraph instead of opening a second one.
    QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(t, Qt::Key_Return);
    QTest::keyClick(t, Qt::Key_B, Qt::ControlModifier);
    // A shortcut clicks its button with the short delay of an animated click.
    auto* fett = e.findChild<QToolButton*>(QStringLiteral("Fett"));
    // Polls for at most 50 times 20 ms, about a second, and stops as soon as the button is down.
    for (int i = 0; i < 50 && !fett->isChecked(); ++i) QTest::qWait(20);
    ASSERT_TRUE(fett->isChecked());
    QTest::keyClicks(t, QStringLiteral("Gr"));
    // Sent as a key code together with its text, because the letter inserted comes from the
    // event's text.
    QTest::sendKeyEvent(QTest::Click, t, Qt::Key_Udiaeresis, QStringLiteral("ü"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, t, Qt::Key_ssharp, QStringLiteral("ß"), Qt::NoModifier);
    QTest::keyClicks(t, QStringLiteral("e"));
    QTest::mouseClick(e.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(e.result(), QDialog::Accepted);
    const Dokument d = lesen(e.rtf());
    ASSERT_EQ(d.absaetze.size(), 2);
    EXPECT_EQ(d.absaetze[0].text(), QStringLiteral("Sehr geehrte [Personenkonten.Briefanrede]"));
    // All five letters were typed with one format and must come back as a single run, though they
    // arrived as separate key events.
    ASSERT_EQ(d.absaetze[1].laeufe.size(), 1);
    EXPECT_EQ(d.absaetze[1].laeufe[0].text, QStringLiteral("Grüße"));
    EXPECT_TRUE(d.absaetze[1].laeufe[0].format.fett);
}

// Text without a size of its own shows the standard size, not the lowest the box allows.
TEST(RtfEditor, SizeBoxShowsTheStandardSizeOfPlainText)
{
    Editor e;
    e.setRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Sehr geehrte Damen und Herren\\par}"));
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    auto* groesse = e.findChild<QDoubleSpinBox*>(QStringLiteral("Schriftgroesse"));
    ASSERT_TRUE(groesse);
    EXPECT_EQ(groesse->value(), 12.0);
}
