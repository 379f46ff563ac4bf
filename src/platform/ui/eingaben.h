#pragma once
// Inputs: number, date and masked text with a calendar, each bound by DataField. Enter acts as Tab.

#include "platform/ui/gebunden.h"
#include "platform/vb/currency.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QDate>
#include <QRegularExpression>
#include <QLineEdit>
#include <QVariant>

namespace ui {

// Key assignments of an input: numbered 1 to 6, each a key string such as "{F8}" or empty (none).
// Assignment 1 opens the input's drop-down (calendar of a date input), assignment 6 of a date
// input sets today.
class KeyZuordnung {
public:
    QString Assignment(int n) const { return n >= 1 && n <= 6 ? m_k[n - 1] : QString(); }
    void setAssignment(int n, const QString& taste) { if (n >= 1 && n <= 6) m_k[n - 1] = taste; }
    // The assignment a key press matches, 0 for none.
    int passend(const QKeyEvent* e) const;
private:
    QString m_k[6] = {QStringLiteral("{F4}"), QString(), QString(), QString(), QString(), QString()};
};

// One message per refused entry: the range is checked on Enter and when the focus moves on
// inside the window, not when a message box or pop-up takes the focus for a moment, and never
// again while InvalidRange is being answered. A refused entry stays for correcting.
struct Bereichspruefung {
    bool meldet = false;               // InvalidRange is being answered
    bool abgelehnt = false;            // the entry shown was refused
    static bool nurVoruebergehend(const QFocusEvent* e);
};

struct SpinEinstellung {
    int SpinButton = 1;   // 0 no arrows, 1 arrows shown
};

// What the number, date and text inputs share.
//
// Each input's Change comes on every path by which its text or value changes: keys, paste, undo,
// the drop-down (F4 edit window, F8 calculator, calendar), the arrows, F6's value list, the pocket
// calculator's keys, and a value or text the program sets (setValue, setText). Windows listen to
// Change, never to their edit part's typing signal. The user's paths set DataChanged before Change
// comes; a value the program sets leaves DataChanged as it was, so a window that must not count
// its own setting as the user's change holds a flag of its own while it sets. Only a value bound
// from the row (gebundenenWertSetzen) gives no Change and clears DataChanged.
class EingabeGemeinsam : public Gebunden {
public:
    QString Tag;
    int Appearance = 1;   // presentation; the same value gives all inputs the same look
    KeyZuordnung& Key() { return m_key; }
    SpinEinstellung& Spin() { return m_spin; }
    // Enter moves on to the next field, as Tab.
    bool EnterAlsTab = true;
protected:
    KeyZuordnung m_key;
    SpinEinstellung m_spin;
};

class TDBNumber : public QAbstractSpinBox, public EingabeGemeinsam {
    Q_OBJECT
public:
    explicit TDBNumber(QWidget* parent = nullptr);
    QString TypeName() const { return QStringLiteral("TDBNumber"); }
    QLineEdit* editFeld() const { return lineEdit(); }

    // The value as a double; Betrag() has an amount exactly.
    QVariant Value() const { return m_wert.isValid() ? QVariant(m_wert.toDouble()) : QVariant(); }
    void setValue(const QVariant& wert);
    // The text, whole also where the field shows the cut mark for want of room.
    QString Text() const { return m_ganz.isEmpty() ? lineEdit()->text() : m_ganz; }
    void setText(const QString& t);

    QString DisplayFormat() const { return m_anzeige; }
    void setDisplayFormat(const QString& f);
    QString EditFormat() const { return m_bearbeitung; }
    void setEditFormat(const QString& f) { m_bearbeitung = f; }
    QChar DecimalPoint = QLatin1Char(',');
    QChar Separator = QLatin1Char('.');
    QVariant MinValue() const { return m_min; }
    void setMinValue(const QVariant& v) { m_min = v; updateGeometry(); }
    QVariant MaxValue() const { return m_max; }
    void setMaxValue(const QVariant& v) { m_max = v; updateGeometry(); }
    // The bounds an entry is held to: MinValue and MaxValue where set, else the currency type's.
    QVariant Untergrenze() const;
    QVariant Obergrenze() const;
    double Increment = 1;

    // Takes the typed text as value; false (and InvalidRange) when it lies outside the range.
    bool uebernehmen();
    // The typed text as a number when it is one inside the range; nothing otherwise. Quiet.
    std::optional<double> textWert() const;
    // The same as an amount, exactly as typed (no trip through a double).
    std::optional<vb::Currency> textBetrag() const;
    // The value as an amount: exact where it was typed or bound as one; nothing when empty.
    std::optional<vb::Currency> Betrag() const;
    // The entry shown was refused when it was checked last (its message has been given).
    bool Abgelehnt() const { return m_bereich.abgelehnt; }
    // The drop-down calculator (key assignment 1): the typed sum becomes the value.
    void DropDown();
    QWidget* rechner() const { return m_rechner; }

    QVariant gebundenerWert() const override { return Value(); }
    void gebundenenWertSetzen(const QVariant& wert) override;
    void stepBy(int steps) override;
    // At least as wide as the widest value of the display format in the current font, so an
    // amount never shows the cut mark for want of room the layout could have given it.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The widest text the display format shows for a value a user keeps here: four places
    // before the decimal sign at most (as far as the format has them and the range allows),
    // negative where the range lets it be. Empty without a display format.
    QString breitesterText() const;

signals:
    void Change();
    void InvalidRange();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();
    void KeyFunction(int nummer);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool pruefen(bool melden);
    bool imBereich(const QVariant& wert) const;
    void anzeigen(bool bearbeiten);
    // The display text, or the cut mark where the field has no room for the figure.
    void zeigen(const QString& t);
    bool tasteMoeglich(const QKeyEvent* e) const;
    // Prepares the edit for a key about to be typed; true when that has dealt with the key.
    bool tasteVorbereiten(const QKeyEvent* e);
    // The keypad's decimal key types the input's decimal sign, whatever the keyboard gives it.
    bool dezimaltasteDesBlocks(const QKeyEvent* e) const;
    // A number in the input's format: digits with its separators and a leading sign, or the
    // literal text of a section of its display or edit format around them, with that section's
    // meaning (" H" of a debit/credit amount is negative). No exponent. A vb::Currency where it
    // has at most four decimals or the double would not hold its ten-thousandths (then rounded to
    // four places), else a double.
    std::optional<QVariant> lesen(const QString& text) const;
    // The text can still become such a number.
    bool moeglich(const QString& text) const;
    bool zeichenMoeglich(QChar c) const;
    struct Schreibweise {
        QRegularExpression muster;
        int art;   // the format's section: 0 positive, 1 negative, 2 and 3 zero and empty
    };
    std::vector<Schreibweise> schreibweisen() const;
    QVariant m_wert;   // an amount typed or bound as one kept as a vb::Currency, exactly
    QVariant m_min, m_max;
    QString m_anzeige, m_bearbeitung;
    QString m_ganz;   // the display text while the cut mark stands for it
    QWidget* m_rechner = nullptr;
    bool m_setzt = false;
    bool m_angezeigt = false;   // the text is the value in the display format, not typed
    QString m_nullPlatzhalter;   // a zero shown for editing, untouched: what is typed or pasted replaces it
    Bereichspruefung m_bereich;
};

class TDBCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TDBCalendar(QWidget* parent = nullptr);
    QDate Value() const { return selectedDate(); }
    void setValue(const QDate& d) { setSelectedDate(d); }
};

class TDBDate : public QAbstractSpinBox, public EingabeGemeinsam {
    Q_OBJECT
public:
    explicit TDBDate(QWidget* parent = nullptr);
    QString TypeName() const { return QStringLiteral("TDBDate"); }
    QLineEdit* editFeld() const { return lineEdit(); }

    QVariant Value() const { return m_wert; }
    void setValue(const QVariant& wert);
    QString Text() const { return lineEdit()->text(); }
    void setText(const QString& t);
    // Formats in the Format language ("dd.mm.yyyy").
    QString DisplayFormat() const { return m_anzeige; }
    void setDisplayFormat(const QString& f);
    QString EditFormat() const { return m_bearbeitung; }
    void setEditFormat(const QString& f) { m_bearbeitung = f; }
    QDate MinDate() const { return m_min; }
    void setMinDate(const QDate& d) { m_min = d; }
    QDate MaxDate() const { return m_max; }
    void setMaxDate(const QDate& d) { m_max = d; }
    // The bounds an entry is held to: MinDate and MaxDate where set, else the first and last day a
    // date of the runtime can be.
    QDate Untergrenze() const;
    QDate Obergrenze() const;

    bool uebernehmen();
    // The typed text as a date when it is one inside the range; nothing otherwise. Quiet.
    std::optional<QDate> textWert() const;
    bool Abgelehnt() const { return m_bereich.abgelehnt; }
    void DropDown();                   // opens the calendar
    TDBCalendar* kalender() const { return m_kalender; }
    // The drop-down calendar, made on first use, so a window can size it before it opens.
    TDBCalendar* Kalender();
    // The calendar breite and hoehe times the input's width and height, its texts in the family
    // and size of schrift: called as the window lays its inputs out.
    void kalenderBemessen(double breite, double hoehe, const QFont& schrift);

    QVariant gebundenerWert() const override { return m_wert; }
    void gebundenenWertSetzen(const QVariant& wert) override;
    void stepBy(int steps) override;

signals:
    void Change();
    void InvalidRange();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool pruefen(bool melden);
    bool imBereich(double d) const;
    void anzeigen(bool bearbeiten);
    QVariant m_wert;
    QDate m_min, m_max;
    QString m_anzeige = QStringLiteral("dd.mm.yyyy"), m_bearbeitung = QStringLiteral("dd.mm.yyyy");
    TDBCalendar* m_kalender = nullptr;
    bool m_setzt = false;
    Bereichspruefung m_bereich;
};

class TDBText : public QLineEdit, public EingabeGemeinsam {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    QString TypeName() const { return QStringLiteral("TDBText"); }
    QString Text() const { return text(); }
    void setText(const QString& t);
    int MaxLength() const { return maxLength(); }
    void setMaxLength(int n) { QLineEdit::setMaxLength(n > 0 ? n : 32767); }
    // An input mask in Qt's notation; empty for none.
    void setFormat(const QString& maske) { setInputMask(maske); }

    QVariant gebundenerWert() const override;
    void gebundenenWertSetzen(const QVariant& wert) override;
    void feldGroesseSetzen(int groesse) override { if (groesse > 0) setMaxLength(groesse); }

    // The drop-down edit window (key assignment 1); DropOpen may take its place.
    void DropDown();
    QWidget* aufklappFeld() const { return m_aufklapp; }

signals:
    void Change();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();
    // Before the drop-down opens; NoDefault := true keeps it closed (the window shows its own list).
    void DropOpen(bool& NoDefault);
    void CloseUp();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
private:
    QWidget* m_aufklapp = nullptr;
    bool m_setzt = false;
};

// The number, date or text input inside fenster whose edit holds the focus; null for none. A
// command that reads the inputs takes this one over first (its range check, or the window's own
// leave step), as leaving it would.
QWidget* eingabeImFokus(const QWidget* fenster);

// Text of a date in a format of the Format language, and a typed date read back
// ("31.12.2024", "31.12.24", "311224", "31.12" in the current year, ISO).
// Moves the focus on as Tab does (Enter in inputs).
void naechstesFeld(QWidget* w);

QString datumText(const QDate& d, const QString& format);
std::optional<QDate> datumLesen(const QString& text);

} // namespace ui
