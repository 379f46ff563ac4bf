// Key strings as key strokes: the syntax of modifiers, names, counts and groups, and that the
// strokes reach the control that has the focus when they are processed.
#include "platform/ui/tastensenden.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using M = Qt::KeyboardModifier;

ui::Tastendruck taste(int key, Qt::KeyboardModifiers m = {})
{
    return {key, m, QString()};
}
// Qt numbers letter keys by their capitals, so 'a' gives key 65 with the text "a". Shift is not
// derived from a capital; a case expecting it has to pass it.
ui::Tastendruck zeichen(char c, Qt::KeyboardModifiers m = {})
{
    const QChar z = QLatin1Char(c);
    return {z.isLetter() ? z.toUpper().unicode() : z.unicode(), m, QString(z)};
}

} // namespace

TEST(TastenSenden, Tastenfolgen)
{
    struct Fall {
        const char* tasten;
        std::vector<ui::Tastendruck> erwartet;
    };
    // A modifier covers only the next key or group: in "^(ab)c" Control holds for a and b but not
    // for c. A count repeats the key and 0 yields none, yet "{PRTSC 1}" gives a different key from
    // "{PRTSC}". Both a's in the "{65}" case come from "{a 2}", so "{abc}" and "{ALT 2}" add
    // nothing. A brace left open, as in "{ESC", is typed character by character.
    const Fall faelle[] = {
        {"%{Down}", {taste(Qt::Key_Down, M::AltModifier)}},
        {"{ESC}", {taste(Qt::Key_Escape)}},
        {"+{TAB 3}x", {taste(Qt::Key_Tab, M::ShiftModifier), taste(Qt::Key_Tab, M::ShiftModifier), taste(Qt::Key_Tab, M::ShiftModifier), zeichen('x')}},
        {"{tab}{TAB}", {taste(Qt::Key_Tab), taste(Qt::Key_Tab)}},
        {"^(ab)c", {zeichen('a', M::ControlModifier), zeichen('b', M::ControlModifier), zeichen('c')}},
        {"Aa", {zeichen('A', M::ShiftModifier), zeichen('a')}},
        {"{PRTSC}{PRTSC 1}", {taste(Qt::Key_Print), taste(Qt::Key_Printer)}},
        {"{}}x", {zeichen('}'), zeichen('x')}},
        {"{}x", {zeichen('x')}},
        {"{TAB 0}", {}},
        {"~{~}{~ 2}", {taste(Qt::Key_Return), zeichen('~'), taste(Qt::Key_Return), taste(Qt::Key_Return)}},
        {"{+}{%}{F4}{f16 2}", {zeichen('+'), zeichen('%'), taste(Qt::Key_F4), taste(Qt::Key_F16), taste(Qt::Key_F16)}},
        {"{65}{abc}{ALT 2}{a 2}", {zeichen('A', M::ShiftModifier), zeichen('a'), zeichen('a')}},
        {"^{ALT}", {taste(Qt::Key_Alt, M::ControlModifier)}},
        {"{ESC", {zeichen('{'), zeichen('E', M::ShiftModifier), zeichen('S', M::ShiftModifier), zeichen('C', M::ShiftModifier)}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tasten);
        const auto ist = ui::Tastenfolge(QString::fromLatin1(f.tasten));
        // Ends the test on a different length, as the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(ist.size(), f.erwartet.size());
        for (size_t i = 0; i < ist.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ist[i].key, f.erwartet[i].key);
            EXPECT_EQ(ist[i].modifier, f.erwartet[i].modifier);
            EXPECT_EQ(ist[i].text, f.erwartet[i].text);
        }
    }
}

TEST(TastenSenden, ErreichtDasFeldMitDemFokusBeimVerarbeiten)
{
    QWidget fenster;
    // Declared after their parent window, so they are destroyed first and take themselves off its
    // child list before it would delete them.
    QLineEdit vorher(&fenster), feld(&fenster);
    feld.move(0, 40);
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    vorher.setFocus();
    // Only queues the strokes; sent at once, they would land in the input that has the focus now.
    ui::TastenSenden(QStringLiteral("Ab{BS}c{LEFT}x"));
    feld.setFocus();   // the focus moves before the keys are processed
    QTest::qWait(20);
    // "Ab" loses its b to the backspace, c makes it "Ac", and after one step left the x goes in
    // before the c.
    EXPECT_EQ(feld.text(), QStringLiteral("Axc"));
    EXPECT_EQ(vorher.text(), QString());
}
