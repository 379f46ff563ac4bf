/*
 * Turns a string in a compact key notation into key strokes and plays them to the widget with the
 * focus. The parser runs from left to right: prefix signs gather modifiers, and the next key,
 * bracketed group or braced expression uses them up. Braced names, counts and character codes are
 * resolved through the name table, while Folge collects the strokes under the modifiers in force.
 * Parsing touches no widget; only sending does, as pairs of press and release.
 */
#include "platform/ui/tastensenden.h"
#include "platform/ui/textsenden.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {

struct Name {
    int ohneAnzahl;   // Qt key; 0: not a name without count
    int mitAnzahl;    // 0: not a name with count
};

const QHash<QString, Name>& namen()
{
    // Names stand here in upper case, so a lookup must convert its text first. An entry with a 0
    // lets the search go on to the later rules.
    static const QHash<QString, Name> n = {
        {"SHIFT", {Qt::Key_Shift, 0}}, {"UMSCHALT", {Qt::Key_Shift, 0}}, {"UMSCH", {Qt::Key_Shift, 0}},
        {"CTRL", {Qt::Key_Control, 0}}, {"STRG", {Qt::Key_Control, 0}}, {"CONTROL", {Qt::Key_Control, 0}},
        {"ALT", {Qt::Key_Alt, 0}},
        {"BACKSPACE", {Qt::Key_Backspace, Qt::Key_Backspace}}, {"BS", {Qt::Key_Backspace, Qt::Key_Backspace}},
        {"BKSP", {Qt::Key_Backspace, Qt::Key_Backspace}}, {"BACK", {Qt::Key_Backspace, 0}},
        {"BREAK", {Qt::Key_Pause, Qt::Key_Pause}}, {"CAPSLOCK", {Qt::Key_CapsLock, Qt::Key_CapsLock}},
        {"DELETE", {Qt::Key_Delete, Qt::Key_Delete}}, {"DEL", {Qt::Key_Delete, Qt::Key_Delete}},
        {"DOWN", {Qt::Key_Down, Qt::Key_Down}}, {"END", {Qt::Key_End, Qt::Key_End}},
        {"ENTER", {Qt::Key_Return, Qt::Key_Return}}, {"~", {0, Qt::Key_Return}},
        {"ESC", {Qt::Key_Escape, Qt::Key_Escape}}, {"ESCAPE", {Qt::Key_Escape, Qt::Key_Escape}},
        {"HOME", {Qt::Key_Home, Qt::Key_Home}}, {"INSERT", {Qt::Key_Insert, Qt::Key_Insert}},
        {"INS", {Qt::Key_Insert, Qt::Key_Insert}}, {"LEFT", {Qt::Key_Left, Qt::Key_Left}},
        {"NUMLOCK", {Qt::Key_NumLock, Qt::Key_NumLock}}, {"PGDN", {Qt::Key_PageDown, Qt::Key_PageDown}},
        {"PGUP", {Qt::Key_PageUp, Qt::Key_PageUp}},
        // Virtual key 44 is the print key itself, 42 the old "print" key (Qt: Key_Printer).
        {"PRTSC", {Qt::Key_Print, Qt::Key_Printer}}, {"RIGHT", {Qt::Key_Right, Qt::Key_Right}},
        {"SCROLLLOCK", {Qt::Key_ScrollLock, Qt::Key_ScrollLock}}, {"TAB", {Qt::Key_Tab, Qt::Key_Tab}},
        {"UP", {Qt::Key_Up, Qt::Key_Up}},
    };
    return n;
}

int funktionstaste(const QString& name)
{
    if (name.size() < 2 || name[0] != u'F') return 0;
    bool ok = false;
    const int n = name.mid(1).toInt(&ok);
    // F12 gives Key_F1 + 11; F0, F17 or a name like "FX" give 0, which callers read as no function
    // key.
    return ok && n >= 1 && n <= 16 ? Qt::Key_F1 + n - 1 : 0;
}

struct Folge {
    std::vector<Tastendruck> tasten;
    Qt::KeyboardModifiers mods;

    void taste(int key, int anzahl = 1)
    {
        // A count of zero or less adds nothing.
        for (int i = 0; i < anzahl; ++i) tasten.push_back({key, mods, QString()});
    }
    void zeichen(QChar c, int anzahl = 1)
    {
        Qt::KeyboardModifiers m = mods;
        if (c.isUpper()) m |= Qt::ShiftModifier;   // the character's own shift
        // Qt numbers its letter keys by the capital, so "a" and "A" share key 65 and differ in
        // Shift and text.
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        for (int i = 0; i < anzahl; ++i) tasten.push_back({key, m, QString(c)});
    }
};

// The braced text (trimmed, not empty) as key strokes.
void klammer(Folge& f, const QString& innen)
{
    const QString gross = innen.toUpper();
    const auto n = namen().constFind(gross);
    // The tilde has no key without a count, so "{~}" falls through to the single character rule
    // and types a tilde, whereas "{~ 3}" gives three Returns.
    if (n != namen().cend() && n->ohneAnzahl) return f.taste(n->ohneAnzahl);
    if (const int fk = funktionstaste(gross)) return f.taste(fk);
    // This comes before the reading as a code: "{5}" types the digit 5.
    if (innen.size() == 1) return f.zeichen(innen[0]);
    // The first blank parts name and count, as in "{LEFT 3}". Once a blank is found, an unreadable
    // count or a name that takes none, as in "{SHIFT 2}", yields no stroke.
    const int blank = innen.indexOf(u' ');
    if (blank > 0) {
        bool ok = false;
        const int anzahl = innen.mid(blank + 1).trimmed().toInt(&ok);
        if (!ok) return;
        const QString name = innen.left(blank);
        const auto m = namen().constFind(name.toUpper());
        if (m != namen().cend() && m->mitAnzahl) return f.taste(m->mitAnzahl, anzahl);
        if (const int fk = funktionstaste(name.toUpper())) return f.taste(fk, anzahl);
        if (name.size() == 1) return f.zeichen(name[0], anzahl);
        return;
    }
    bool ok = false;
    const int code = innen.toInt(&ok);
    // A number of several digits is a character code: "{65}" types a capital A, with Shift.
    if (ok && code > 0 && code < 256) f.zeichen(QChar(code));
}

} // namespace

std::vector<Tastendruck> Tastenfolge(const QString& s)
{
    Folge f;
    qsizetype p = 0;
    while (p < s.size()) {
        const QChar c = s[p];
        if (c == u'+' || c == u'^' || c == u'%') {
            // Prefixes add up, so "^+a" carries both Control and Shift. The continue skips the
            // reset at the end of the loop, which would drop them before their key.
            f.mods |= c == u'+' ? Qt::ShiftModifier : c == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            ++p;
            continue;
        }
        if (c == u'~') {
            f.taste(Qt::Key_Return);
            ++p;
        } else if (c == u'{' || c == u'(') {
            const qsizetype zu = s.indexOf(c == u'{' ? u'}' : u')', p + 1);
            if (zu < 0) {
                // No closing sign: the rest is typed as it stands.
                f.zeichen(c);
                ++p;
            } else if (c == u'(') {
                // The modifiers last for the whole group: "+(ab)" puts Shift on both letters.
                // Signs inside are typed as they are, so a tilde here is no Return.
                for (const QChar z : s.mid(p + 1, zu - p - 1).trimmed()) f.zeichen(z);
                p = zu + 1;
            } else {
                const QString innen = s.mid(p + 1, zu - p - 1).trimmed();
                p = zu + 1;
                // For "{}}" the first closing brace ends the search at once and leaves nothing
                // inside; a second one right behind it is then the character meant. Plain "{}"
                // types nothing.
                if (!innen.isEmpty()) klammer(f, innen);
                else if (p < s.size() && s[p] == u'}') {
                    f.zeichen(u'}');
                    ++p;
                }
            }
        } else {
            f.zeichen(c);
            ++p;
        }
        // Modifiers apply to one key, group or braced expression and must not reach the next.
        f.mods = {};
    }
    return f.tasten;
}

void TastenSenden(const QString& tasten)
{
    const std::vector<Tastendruck> folge = Tastenfolge(tasten);
    if (folge.empty()) return;
    // Each stroke goes to the focus of its moment: a Tab moves it on for the next one.
    amFokusAusfuehren([folge](QWidget*) {
        for (const Tastendruck& t : folge) {
            QWidget* ziel = QApplication::focusWidget();
            // Without a focus widget the remaining strokes are dropped.
            if (!ziel) return;
            QKeyEvent druck(QEvent::KeyPress, t.key, t.modifier, t.text);
            QApplication::sendEvent(ziel, &druck);
            QKeyEvent los(QEvent::KeyRelease, t.key, t.modifier, t.text);
            QApplication::sendEvent(ziel, &los);
        }
    });
}

} // namespace ui
