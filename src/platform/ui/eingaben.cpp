#include "platform/ui/eingaben.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/feldverlassen.h"

#include "platform/ui/fokusauswahl.h"
#include "platform/ui/tasten.h"
#include "platform/ui/zahlenraum.h"
#include "platform/vb/currency.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace ui {

namespace {
bool gesperrt(const QLineEdit* feld) { return !feld->hasFocus() && (feld->isReadOnly() || !feld->isEnabled()); }

// Where the cursor of a field stood, with the field's text, before the field was left and its
// start shown: the focus coming back puts it there again, so that typing goes on as it did.
constexpr const char* kCursorVorher = "cursorVorDemAnfang";

// A field without the focus shows its start (an account's number, not the end of its name).
void anfangOhneFokus(QLineEdit* feld)
{
    if (feld->cursorPosition() == 0) return;
    if (!gesperrt(feld)) feld->setProperty(kCursorVorher, QVariantList{feld->cursorPosition(), feld->text()});
    feld->setCursorPosition(0);
}

class AnfangZeigen : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* feld = qobject_cast<QLineEdit*>(o);
        if (!feld) return false;
        switch (e->type()) {
        case QEvent::EnabledChange:
        case QEvent::ReadOnlyChange:
            if (gesperrt(feld)) feld->setCursorPosition(0);
            break;
        case QEvent::FocusOut:
            // A list or message over the field leaves it as it is.
            if (!Bereichspruefung::nurVoruebergehend(static_cast<QFocusEvent*>(e)) && !feld->hasFocus()) anfangOhneFokus(feld);
            break;
        case QEvent::FocusIn: {
            const QVariantList vorher = feld->property(kCursorVorher).toList();
            feld->setProperty(kCursorVorher, QVariant());
            // A click places the cursor where it points, in the text as it is shown; Tab selects all,
            // and so does the program handing the focus over (the selection stands already).
            if (vorher.size() == 2 && vorher[1].toString() == feld->text() && static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason
                && !feld->hasSelectedText())
                feld->setCursorPosition(vorher[0].toInt());
            break;
        }
        default: break;
        }
        return false;
    }
};

// Typing needs the focus: a text set, or set again, while the field has none came from outside,
// and it has moved the cursor to the text's end. (The field its window gives the focus back to
// keeps the cursor where typing goes on.)
void vonAussenGesetzt(QLineEdit* feld)
{
    if (!feld->hasFocus() && !(feld->window() && feld->window()->focusWidget() == feld)) anfangOhneFokus(feld);
}
} // namespace

void anfangZeigen(QLineEdit* feld)
{
    static AnfangZeigen* filter = new AnfangZeigen;
    feld->installEventFilter(filter);
    if (feld->property("anfangZeigen").toBool()) return;
    feld->setProperty("anfangZeigen", true);
    QObject::connect(feld, &QLineEdit::cursorPositionChanged, feld, [feld] { vonAussenGesetzt(feld); });
}

void vonAussenSetzen(QLineEdit* feld, const QString& text)
{
    feld->setText(text);
    vonAussenGesetzt(feld);
}

namespace {
constexpr const char* kComboLaenge = "comboLaenge";

void comboZeileBegrenzen(QComboBox* combo, QLineEdit* zeile)
{
    if (!zeile) return;
    const int n = combo->property(kComboLaenge).toInt();
    zeile->setMaxLength(n > 0 ? n : 32767);
}

// A combo's new edit line is polished before it is shown, which tells the combo.
class ComboZeile : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ChildPolished)
            if (auto* combo = qobject_cast<QComboBox*>(o))
                comboZeileBegrenzen(combo, qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(e)->child()));
        return false;
    }
};
} // namespace

void comboLaengeSetzen(QComboBox* combo, int hoechstens)
{
    if (!combo) return;
    static ComboZeile* filter = new ComboZeile;
    combo->setProperty(kComboLaenge, hoechstens);
    combo->installEventFilter(filter);
    comboZeileBegrenzen(combo, combo->lineEdit());
}

Gebunden::~Gebunden()
{
    if (m_data) m_data->loesen(this);
}

void Gebunden::setDataSource(Bindungsquelle* data)
{
    if (m_data == data) return;
    if (m_data) m_data->loesen(this);
    m_data = data;
    if (m_data) m_data->binden(this);
}

int KeyZuordnung::passend(const QKeyEvent* e) const
{
    static const QRegularExpression f(QStringLiteral("^\\{F(\\d{1,2})\\}$"), QRegularExpression::CaseInsensitiveOption);
    for (int n = 0; n < 6; ++n) {
        const auto m = f.match(m_k[n].trimmed());
        if (m.hasMatch() && e->key() == Qt::Key_F1 + m.captured(1).toInt() - 1 && e->modifiers() == Qt::NoModifier)
            return n + 1;
    }
    return 0;
}

bool Bereichspruefung::nurVoruebergehend(const QFocusEvent* e)
{
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

QWidget* eingabeImFokus(const QWidget* fenster)
{
    for (QWidget* w = QApplication::focusWidget(); w && w != fenster; w = w->parentWidget()) {
        if (qobject_cast<TDBNumber*>(w) || qobject_cast<TDBDate*>(w) || qobject_cast<TDBText*>(w))
            return fenster && !fenster->isAncestorOf(w) ? nullptr : w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

void naechstesFeld(QWidget* w)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tab);
}

namespace {
// Enter as Tab, the key events of the old controls; true when the key is dealt with.
template <typename W>
bool tasteVorab(W* w, QKeyEvent* e, bool enterAlsTab)
{
    int code = vbTastencode(e);
    if (code) {
        emit w->KeyDown(code, vbShift(e->modifiers()));
        if (code == 0) return true;
    }
    if (int ascii = vbZeichen(e)) {
        emit w->KeyPress(ascii);
        if (ascii == 0) return true;
    }
    if (enterAlsTab && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (w->uebernehmen()) naechstesFeld(w);
        return true;
    }
    return false;
}
} // namespace

namespace {

// Raises InvalidRange once for a refused entry.
template <typename W>
void bereichMelden(W* w, Bereichspruefung& b, bool melden)
{
    b.abgelehnt = true;
    if (!melden || b.meldet) return;
    b.meldet = true;
    emit w->InvalidRange();
    b.meldet = false;
}

// A pop-up below an input; `geschlossen` runs when it goes, however it was closed.
class Aufklapp : public QFrame {
public:
    explicit Aufklapp(QWidget* eingabe) : QFrame(eingabe, Qt::Popup)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(1, 1, 1, 1);
    }
    void zeigen(QWidget* eingabe, QWidget* fokus, int hoehe)
    {
        resize(std::max(eingabe->width(), 160), hoehe);
        move(eingabe->mapToGlobal(QPoint(0, eingabe->height())));
        show();
        fokus->setFocus();
    }
    std::function<void()> geschlossen;
protected:
    void hideEvent(QHideEvent* e) override
    {
        QFrame::hideEvent(e);
        if (geschlossen) geschlossen();
    }
};

// The edit window of a text input: Enter takes the text, Escape or a click elsewhere drops it.
// It holds no more than its input may (`hoechstens`, 0 for no limit), typed, pasted or dropped,
// as the input itself does: what it shows is what Enter hands over, never cut on the way.
class AufklappText : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<void()> uebernehmen;
    int hoechstens = 0;
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && uebernehmen) {
            uebernehmen();
            return;
        }
        const QString t = e->text();
        if (!t.isEmpty() && (t[0].isPrint() || t[0] == u'\t') && platz() < t.size()) {
            einfuegen(t);
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData* quelle) override
    {
        if (hoechstens > 0 && quelle && quelle->hasText()) einfuegen(quelle->text());
        else QPlainTextEdit::insertFromMimeData(quelle);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (hoechstens > 0 && !e->commitString().isEmpty() && platz() < e->commitString().size()) {
            einfuegen(e->commitString());
            e->accept();
            return;
        }
        QPlainTextEdit::inputMethodEvent(e);
    }
private:
    // Characters that still fit in place of the selection.
    qsizetype platz() const
    {
        if (hoechstens <= 0) return std::numeric_limits<qsizetype>::max();
        const QTextCursor c = textCursor();
        return hoechstens - (document()->characterCount() - 1) + (c.selectionEnd() - c.selectionStart());
    }
    // The start of `t` that fits, in place of the selection; nothing when none of it does.
    void einfuegen(QString t)
    {
        // One line, as the input shows it.
        t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        const qsizetype n = std::max<qsizetype>(0, platz());
        if (t.size() > n) {
            // A surrogate pair is never split.
            t.truncate(n);
            if (!t.isEmpty() && t.back().isHighSurrogate()) t.chop(1);
        }
        if (t.isEmpty()) return;
        textCursor().insertText(t);
        ensureCursorVisible();
    }
};

// The drop-down calculator's line. It opens with the input's value selected: a figure typed first
// starts a new sum in its place, as a calculator's first key does ("119" over 0,00 is 119, not
// 0,00119); an operator typed first goes on from the value ("*2" doubles it).
class Rechnungsfeld : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    void oeffnen(const QString& wert)
    {
        setText(wert);
        selectAll();
        m_frisch = true;
    }
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Shift or AltGr alone is no first key: "*" and "/" need Shift on a German keyboard.
        if (umschalter(e->key())) return QLineEdit::keyPressEvent(e);
        const QString t = e->text();
        if (std::exchange(m_frisch, false) && t.size() == 1 && QStringLiteral("+-*/").contains(t[0]) && selectedText() == text())
            setCursorPosition(int(text().size()));
        QLineEdit::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_frisch = false;
        QLineEdit::mousePressEvent(e);
    }
private:
    static bool umschalter(int taste)
    {
        switch (taste) {
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
        case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_Super_L: case Qt::Key_Super_R:
        case Qt::Key_Mode_switch: return true;
        default: return false;
        }
    }
    bool m_frisch = false;
};

// The drop-down calculator's sums: + - * / and brackets over numbers written with the input's
// separators. Nothing for a text that is no sum or divides by zero.
std::optional<double> rechnen(QString text, QChar dezimal, QChar tausender)
{
    text.remove(QLatin1Char(' '));
    if (tausender != dezimal) text.remove(tausender);
    text.replace(dezimal, QLatin1Char('.'));
    struct Leser {
        const QString& t;
        qsizetype i = 0;
        bool fehler = false;
        QChar c() const { return i < t.size() ? t[i] : QChar(); }
        double summe()
        {
            double w = produkt();
            while (c() == u'+' || c() == u'-') {
                const bool plus = c() == u'+';
                ++i;
                const double r = produkt();
                w = plus ? w + r : w - r;
            }
            return w;
        }
        double produkt()
        {
            double w = faktor();
            while (c() == u'*' || c() == u'/') {
                const bool mal = c() == u'*';
                ++i;
                const double r = faktor();
                if (!mal && r == 0) fehler = true;
                w = mal ? w * r : (r == 0 ? 0 : w / r);
            }
            return w;
        }
        double faktor()
        {
            if (c() == u'-') { ++i; return -faktor(); }
            if (c() == u'(') {
                ++i;
                const double w = summe();
                if (c() == u')') ++i;
                else fehler = true;
                return w;
            }
            const qsizetype anfang = i;
            while (c().isDigit() || c() == u'.') ++i;
            bool ok = false;
            const double w = t.mid(anfang, i - anfang).toDouble(&ok);
            if (!ok) fehler = true;
            return w;
        }
    } leser{text};
    const double w = leser.summe();
    if (leser.fehler || leser.i != text.size() || !std::isfinite(w)) return std::nullopt;
    return w;
}

// A number as typed: no thousands separator, at most four decimals.
QString zahlText(double d, QChar dezimal)
{
    QString t = QString::number(d, 'f', d == std::floor(d) ? 0 : 4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    t.replace(QLatin1Char('.'), dezimal);
    return t;
}

bool istGeld(const QVariant& v) { return v.metaType() == QMetaType::fromType<vb::Currency>(); }

// A value as an amount where it is one exactly.
std::optional<vb::Currency> alsGeld(const QVariant& v)
{
    if (istGeld(v)) return v.value<vb::Currency>();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    try {
        const vb::Currency c = vb::Currency::fromDouble(d);
        if (c.toDouble() == d) return c;
    } catch (const vb::NummerFehler&) {
    }
    return std::nullopt;
}

// Two values compared exactly where both are amounts (the currency's bounds among them).
int vergleichen(const QVariant& a, const QVariant& b)
{
    if (const auto ga = alsGeld(a), gb = alsGeld(b); ga && gb) return *ga < *gb ? -1 : *gb < *ga ? 1 : 0;
    const double da = a.toDouble(), db = b.toDouble();
    return da < db ? -1 : db < da ? 1 : 0;
}

bool gleich(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    return vergleichen(a, b) == 0;
}

// The value an input keeps: an amount as it is, any other number as a double.
QVariant zahlWert(const QVariant& v)
{
    if (!v.isValid()) return {};
    return istGeld(v) ? v : QVariant(v.toDouble());
}

// The room a line edit gives its text, as it lays the text out (its own margin of two pixels on
// each side).
int textRaum(const QLineEdit* e)
{
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = e->rect();
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins());
    return r.width() - 2 * 2;
}

// A text a line edit shows whole, without scrolling it.
bool passtInZeile(const QLineEdit* e, const QString& t)
{
    return qRound(textBreite(e->font(), t)) + 1 <= textRaum(e);
}

} // namespace

// ---------------------------------------------------------------- dates

QString datumText(const QDate& d, const QString& format)
{
    if (!d.isValid()) return {};
    return vb::Format(QVariant(d), format.isEmpty() ? QStringLiteral("dd.mm.yyyy") : format);
}

std::optional<QDate> datumLesen(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    static const QRegularExpression ziffern(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    if (auto m = ziffern.match(s); m.hasMatch()) {
        int j = m.captured(3).toInt();
        if (m.captured(3).size() == 2) j += j < 30 ? 2000 : 1900;
        QDate d(j, m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) return d;
        return std::nullopt;
    }
    static const QRegularExpression tagMonat(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.?$"));
    if (auto m = tagMonat.match(s); m.hasMatch()) {
        QDate d(QDate::currentDate().year(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) return d;
        return std::nullopt;
    }
    if (auto dt = vb::datumAusText(s)) return dt->date();
    return std::nullopt;
}

// ---------------------------------------------------------------- TDBNumber

TDBNumber::TDBNumber(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What is typed after a refusal is a new entry: it is checked when it is taken, not refused
    // in advance.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& neu) {
        // What is put in at the caret of the zero shown for editing other than by a key (the
        // menu's paste, the mouse's middle button) takes the zero's place too.
        if (const QString null = std::exchange(m_nullPlatzhalter, QString()); !null.isEmpty() && neu.size() > null.size()) {
            const qsizetype dazu = neu.size() - null.size();
            const qsizetype anfang = lineEdit()->cursorPosition() - dazu;
            if (anfang >= 0 && neu.left(anfang) == null.left(anfang) && neu.mid(anfang + dazu) == null.mid(anfang))
                lineEdit()->setText(neu.mid(anfang, dazu));
        }
        m_angezeigt = false;
        m_ganz.clear();
        m_bereich.abgelehnt = false;
        setDataChanged(true);
        emit Change();
    });
    lineEdit()->installEventFilter(this);
    fokusauswahlSelbst(this);
}

void TDBNumber::setDisplayFormat(const QString& f)
{
    m_anzeige = f;
    if (!hasFocus()) anzeigen(false);
    updateGeometry();
}

namespace {
// The input's own format language takes every character but the digit places "#" and "0", the
// separators "," and "." and the section mark ";" as written ("EUR", "m²", "%" of a percentage
// typed as a number); in the runtime's Format those characters would work as codes.
QString alsFormat(const QString& eingabeformat)
{
    QString f;
    for (qsizetype i = 0; i < eingabeformat.size(); ++i) {
        const QChar c = eingabeformat.at(i);
        if (c == QLatin1Char('\\') && i + 1 < eingabeformat.size()) {
            f += c;
            f += eingabeformat.at(++i);
        } else if (c == QLatin1Char('"')) {
            const qsizetype ende = eingabeformat.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype bis = ende < 0 ? eingabeformat.size() : ende + 1;
            f += eingabeformat.mid(i, bis - i);
            i = bis - 1;
        } else if (QStringLiteral("#0,.;").contains(c)) {
            f += c;
        } else {
            f += QLatin1Char('\\');
            f += c;
        }
    }
    return f;
}

// The fourth section of a format, which shows an empty value ("Erdgeschoß"); empty without one.
QString leerAbschnitt(const QString& f)
{
    int abschnitt = 0;
    qsizetype anfang = -1;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f.at(i) == QLatin1Char('\\')) {
            ++i;
        } else if (f.at(i) == QLatin1Char(';') && ++abschnitt == 3) {
            anfang = i + 1;
            break;
        }
    }
    return anfang < 0 ? QString() : f.mid(anfang);
}
} // namespace

void TDBNumber::anzeigen(bool bearbeiten)
{
    m_setzt = true;
    setButtonSymbols(m_spin.SpinButton ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    const QString f = alsFormat(bearbeiten ? m_bearbeitung : m_anzeige);
    m_angezeigt = !bearbeiten;
    const bool null = bearbeiten && m_wert.isValid() && vergleichen(m_wert, QVariant(0)) == 0;
    QString t;
    if (!m_wert.isValid()) {
        const QString leer = bearbeiten ? QString() : leerAbschnitt(f);
        if (!leer.isEmpty()) t = vb::Format(QVariant(0), leer);
    } else if (!f.isEmpty()) {
        t = vb::Format(m_wert, f);
    } else if (istGeld(m_wert)) {
        t = m_wert.value<vb::Currency>().toInvariantString().replace(u'.', DecimalPoint);
    } else {
        t = zahlText(m_wert.toDouble(), DecimalPoint);
    }
    // Optional decimal places that are all left out take their decimal sign along ("30 %").
    for (qsizetype i = t.size() - 1; i >= 0; --i)
        if (t.at(i) == DecimalPoint && (i + 1 == t.size() || !t.at(i + 1).isDigit())) t.remove(i, 1);
    if (bearbeiten) {
        m_ganz.clear();
        // The same text again would lose the selection the user made (a calculator result
        // typed over it after a dialog).
        if (lineEdit()->text() != t) lineEdit()->setText(t);
        m_nullPlatzhalter = null ? lineEdit()->text() : QString();
    } else {
        m_nullPlatzhalter.clear();
        zeigen(t);
    }
    m_setzt = false;
}

QString TDBNumber::breitesterText() const
{
    if (m_anzeige.isEmpty()) return {};
    const QString f = alsFormat(m_anzeige);
    const QString positiv = f.section(u';', 0, 0);
    const qsizetype komma = positiv.indexOf(u'.') >= 0 ? positiv.indexOf(u'.') : positiv.size();
    int stellen = 0, nachkomma = 0;
    for (qsizetype i = 0; i < positiv.size(); ++i)
        if (positiv.at(i) == u'#' || positiv.at(i) == u'0') ++(i < komma ? stellen : nachkomma);
    // Thousands are shown: a figure with a separator is what the field is for.
    if (positiv.left(komma).contains(u',')) stellen = std::max(stellen, 4);
    const double prozent = m_anzeige.contains(u'%') ? 100 : 1;
    const double groesst = (std::pow(10.0, std::min(stellen, 4)) - 1 + (nachkomma > 0 ? 0.56 : 0)) / prozent;
    const auto begrenzt = [&](const QVariant& grenze) {
        return grenze.isValid() && !grenze.isNull() ? std::min(groesst, std::abs(grenze.toDouble())) : groesst;
    };
    const auto text = [&](double wert) {
        QString t = vb::Format(QVariant(wert), f);
        for (qsizetype i = t.size() - 1; i >= 0; --i)
            if (t.at(i) == DecimalPoint && (i + 1 == t.size() || !t.at(i + 1).isDigit())) t.remove(i, 1);
        return t;
    };
    QString breitest = text(begrenzt(m_max));
    if (!(m_min.isValid() && !m_min.isNull() && m_min.toDouble() >= 0)) {
        const QString negativ = text(-std::max(begrenzt(m_min), begrenzt(m_max)));
        if (textBreite(lineEdit()->font(), negativ) > textBreite(lineEdit()->font(), breitest)) breitest = negativ;
    }
    return breitest;
}

QSize TDBNumber::minimumSizeHint() const
{
    QSize s = QAbstractSpinBox::minimumSizeHint();
    const QString t = breitesterText();
    if (t.isEmpty()) return s;
    // The room the edit part keeps from the text (its margins) and the box from the edit part
    // (frame, arrows) do not change with the width.
    const QLineEdit* e = lineEdit();
    const int innen = e->width() - textRaum(e);
    QStyleOptionSpinBox o;
    initStyleOption(&o);
    o.rect = QRect(0, 0, 1000, std::max(s.height(), 1));
    const int aussen = 1000 - style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, this).width();
    const int text = std::max(qRound(textBreite(e->font(), t)), e->fontMetrics().horizontalAdvance(t)) + 1;
    s.setWidth(std::max(s.width(), text + innen + aussen));
    return s;
}

QSize TDBNumber::sizeHint() const
{
    return QAbstractSpinBox::sizeHint().expandedTo(minimumSizeHint());
}

void TDBNumber::zeigen(const QString& t)
{
    QLineEdit* e = lineEdit();
    QString gezeigt = t;
    m_ganz.clear();
    // Right-aligned, a text wider than the field would show its end: digits that read as another
    // number, or the number without its minus. (A field not shown has no room yet: it is looked at
    // again when it is shown.)
    if (e->isVisible() && !passtInZeile(e, t) && std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) {
        gezeigt = schnittmarke(e->font(), textRaum(e) - 1);
        m_ganz = t;
    }
    if (e->text() != gezeigt) e->setText(gezeigt);
}

namespace {
// One section of a number format: the literal text before and after its digits.
struct Abschnitt {
    QString vorn, hinten;
    bool ziffern = false, dezimal = false, tausender = false;
};

std::vector<Abschnitt> abschnitteVon(const QString& f)
{
    std::vector<Abschnitt> r(1);
    QString literal;
    auto literalAblegen = [&] {
        (r.back().ziffern ? r.back().hinten : r.back().vorn) += literal;
        literal.clear();
    };
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == u'\\' && i + 1 < f.size()) {
            literal += f.at(++i);
        } else if (c == u'"') {
            const qsizetype ende = f.indexOf(u'"', i + 1);
            const qsizetype bis = ende < 0 ? f.size() : ende;
            literal += f.mid(i + 1, bis - i - 1);
            i = bis;
        } else if (c == u';') {
            literalAblegen();
            r.emplace_back();
        } else if (c == u'#' || c == u'0' || c == u',' || c == u'.') {
            // literal text between the digits belongs to no end
            if (r.back().ziffern) r.back().hinten.clear();
            else literalAblegen();
            literal.clear();
            r.back().ziffern = true;
            if (c == u'.') r.back().dezimal = true;
            if (c == u',') r.back().tausender = true;
        } else {
            literal += c;
        }
    }
    literalAblegen();
    return r;
}
} // namespace

std::vector<TDBNumber::Schreibweise> TDBNumber::schreibweisen() const
{
    std::vector<Abschnitt> abschnitte;
    std::vector<int> nummern;
    bool dezimal = m_anzeige.isEmpty() || m_bearbeitung.isEmpty();
    bool tausender = dezimal;
    for (const QString& f : {m_bearbeitung, m_anzeige}) {
        if (f.isEmpty()) continue;
        const auto a = abschnitteVon(f);
        for (size_t k = 0; k < a.size() && k < 4; ++k) {
            dezimal = dezimal || a[k].dezimal;
            tausender = tausender || a[k].tausender;
            abschnitte.push_back(a[k]);
            nummern.push_back(int(k));
        }
    }
    const QString t = QRegularExpression::escape(QString(Separator));
    const QString d = QRegularExpression::escape(QString(DecimalPoint));
    // The thousands mark counts between any digits: "12.50" is shown as 1.250,00 when it is left.
    QString zahl = tausender ? QStringLiteral("\\d+(?:%1\\d+)*").arg(t) : QStringLiteral("\\d+");
    if (dezimal) zahl = QStringLiteral("(?:%1(?:%2\\d*)?|%2\\d+)").arg(zahl, d);
    auto muster = [&](const QString& vorn, bool vorzeichen, const QString& hinten) {
        QString m = QStringLiteral("^\\s*") + QRegularExpression::escape(vorn.trimmed()) + QStringLiteral("\\s*");
        if (vorzeichen) m += QStringLiteral("(?<v>[+-])?");
        m += QStringLiteral("(?<z>") + zahl + QStringLiteral(")\\s*") + QRegularExpression::escape(hinten.trimmed()) + QStringLiteral("\\s*$");
        return QRegularExpression(m, QRegularExpression::CaseInsensitiveOption);
    };
    // The number as typed, with its sign, is always one.
    std::vector<Schreibweise> r{{muster(QString(), true, QString()), 0}};
    for (size_t i = 0; i < abschnitte.size(); ++i) {
        const Abschnitt& a = abschnitte[i];
        const int art = nummern[i];
        if (!a.ziffern) {
            // a section of text alone: the zero or empty value ("Erdgeschoß")
            if (art >= 2 && !a.vorn.trimmed().isEmpty())
                r.push_back({QRegularExpression(QStringLiteral("^\\s*") + QRegularExpression::escape(a.vorn.trimmed()) + QStringLiteral("\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption), art});
            continue;
        }
        const bool zeichen = (a.vorn + a.hinten).contains(u'-') || (a.vorn + a.hinten).contains(u'+');
        r.push_back({muster(a.vorn, art == 0 && !zeichen, a.hinten), art});
    }
    return r;
}

std::optional<QVariant> TDBNumber::lesen(const QString& text) const
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    for (const Schreibweise& s : schreibweisen()) {
        const auto m = s.muster.match(text);
        if (!m.hasMatch()) continue;
        QString z = m.captured(u"z");
        if (z.isEmpty()) {
            if (s.art >= 2) return QVariant::fromValue(vb::Currency());
            continue;
        }
        if (Separator != DecimalPoint) z.remove(Separator);
        z.replace(DecimalPoint, u'.');
        if (z.endsWith(u'.')) z.chop(1);
        if (z.startsWith(u'.')) z.prepend(u'0');
        bool ok = false;
        double w = z.toDouble(&ok);
        if (!ok || !std::isfinite(w)) continue;
        // the negative section shows its value without sign, the zero section only zero
        const bool negativ = s.art == 1 || m.captured(u"v") == u"-";
        if (negativ) w = -w;
        if (s.art >= 2 && w != 0) continue;
        // With up to four decimals the text is an amount, read exactly: the currency's own bounds
        // are its bounds, not the doubles nearest to them. With more it is read as a decimal too,
        // rounded to four places: the double keeps the further decimals a number field may want,
        // but from 10^11 on it no longer holds the ten-thousandths typed, and then the rounded
        // amount is the value.
        std::optional<vb::Currency> betrag;
        try {
            betrag = vb::Currency::parseInvariant(negativ ? u'-' + z : z);
        } catch (const vb::NummerFehler&) {
            // beyond the currency: the double is refused by the range
        }
        if (!betrag) return QVariant(w);
        if (const qsizetype punkt = z.indexOf(u'.'); punkt < 0 || z.size() - punkt - 1 <= 4) return QVariant::fromValue(*betrag);
        try {
            if (vb::Currency::fromDouble(w) == *betrag) return QVariant(w);
        } catch (const vb::NummerFehler&) {
        }
        return QVariant::fromValue(*betrag);
    }
    return std::nullopt;
}

bool TDBNumber::moeglich(const QString& text) const
{
    if (text.trimmed().isEmpty()) return true;
    for (const Schreibweise& s : schreibweisen()) {
        const auto m = s.muster.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
        if (m.hasMatch() || m.hasPartialMatch()) return true;
    }
    return false;
}

bool TDBNumber::zeichenMoeglich(QChar c) const
{
    if (c.isDigit() || c.isSpace() || c == DecimalPoint || c == Separator || c == u'-' || c == u'+') return true;
    for (const QString& f : {m_bearbeitung, m_anzeige})
        for (const Abschnitt& a : abschnitteVon(f))
            if ((a.vorn + a.hinten).contains(c, Qt::CaseInsensitive)) return true;
    return false;
}

bool TDBNumber::uebernehmen() { return pruefen(true); }

namespace {
// A value the runtime's currency type cannot hold: every amount goes on as one, and a value
// beyond it would overflow at every later use of the field.
bool jenseitsDerWaehrung(double d)
{
    try {
        (void)vb::Currency::fromDouble(d);
        return false;
    } catch (const vb::NummerFehler&) {
        return true;
    }
}
} // namespace

QVariant TDBNumber::Untergrenze() const { return m_min.isValid() ? m_min : QVariant::fromValue(vb::Currency::Min); }
QVariant TDBNumber::Obergrenze() const { return m_max.isValid() ? m_max : QVariant::fromValue(vb::Currency::Max); }

bool TDBNumber::imBereich(const QVariant& wert) const
{
    if (!istGeld(wert) && jenseitsDerWaehrung(wert.toDouble())) return false;
    return !(m_min.isValid() && vergleichen(wert, m_min) < 0) && !(m_max.isValid() && vergleichen(wert, m_max) > 0);
}

std::optional<double> TDBNumber::textWert() const
{
    // The value shown in the display format is the value (its units need not read back).
    if (m_angezeigt) return m_wert.isValid() ? std::optional<double>(m_wert.toDouble()) : std::nullopt;
    const auto w = lesen(Text());
    if (!w || !imBereich(*w)) return std::nullopt;
    return w->toDouble();
}

std::optional<vb::Currency> TDBNumber::textBetrag() const
{
    if (m_angezeigt) return Betrag();
    const auto w = lesen(Text());
    if (!w || !imBereich(*w)) return std::nullopt;
    if (istGeld(*w)) return w->value<vb::Currency>();
    return vb::Currency::fromDouble(w->toDouble());
}

std::optional<vb::Currency> TDBNumber::Betrag() const
{
    if (!m_wert.isValid()) return std::nullopt;
    if (istGeld(m_wert)) return m_wert.value<vb::Currency>();
    try {
        return vb::Currency::fromDouble(m_wert.toDouble());
    } catch (const vb::NummerFehler&) {
        return std::nullopt;
    }
}

bool TDBNumber::pruefen(bool melden)
{
    const QString t = Text();
    if (m_angezeigt) {   // nothing typed since the value was shown
        m_bereich.abgelehnt = false;
        return true;
    }
    if (t.trimmed().isEmpty()) {
        m_wert = QVariant();
        m_bereich.abgelehnt = false;
        return true;
    }
    const auto w = lesen(t);
    if (!w || !imBereich(*w)) {
        bereichMelden(this, m_bereich, melden);
        return false;
    }
    m_wert = *w;
    m_bereich.abgelehnt = false;
    return true;
}

void TDBNumber::DropDown()
{
    auto* rahmen = static_cast<Aufklapp*>(m_rechner);
    if (!rahmen) {
        rahmen = new Aufklapp(this);
        auto* rechnung = new Rechnungsfeld(rahmen);
        rechnung->setObjectName(QStringLiteral("Rechnung"));
        rechnung->setMaxLength(200);
        rechnung->setAlignment(Qt::AlignRight);
        rahmen->layout()->addWidget(rechnung);
        connect(rechnung, &QLineEdit::returnPressed, this, [this, rahmen, rechnung] {
            const auto w = rechnen(rechnung->text(), DecimalPoint, Separator);
            if (!w) {
                rechnung->selectAll();
                return;
            }
            rahmen->hide();
            m_angezeigt = false;
            m_nullPlatzhalter.clear();
            m_ganz.clear();
            lineEdit()->setText(zahlText(*w, DecimalPoint));
            setDataChanged(true);
            if (uebernehmen()) anzeigen(hasFocus());
            emit Change();
        });
        m_rechner = rahmen;
    }
    auto* rechnung = static_cast<Rechnungsfeld*>(rahmen->findChild<QLineEdit*>(QStringLiteral("Rechnung")));
    // The figure as it is edited, read before the calculator takes the focus and the input shows
    // its display format again: a unit or a debit sign there ("72,50 m²") is no sum.
    const QString wert = Text();
    rahmen->zeigen(this, rechnung, rechnung->sizeHint().height() + 4);
    rechnung->oeffnen(wert);
}

void TDBNumber::setValue(const QVariant& wert)
{
    const bool anders = !gleich(zahlWert(wert), m_wert);
    m_wert = zahlWert(wert);
    m_bereich.abgelehnt = false;
    anzeigen(hasFocus());
    if (anders && !m_setzt) emit Change();
}

void TDBNumber::setText(const QString& t)
{
    const bool anders = t != Text();
    m_angezeigt = false;
    m_nullPlatzhalter.clear();
    m_ganz.clear();
    lineEdit()->setText(t);
    uebernehmen();
    if (anders) emit Change();
}

void TDBNumber::gebundenenWertSetzen(const QVariant& wert)
{
    m_wert = zahlWert(wert);
    m_bereich.abgelehnt = false;
    anzeigen(hasFocus());
    setDataChanged(false);
}

void TDBNumber::stepBy(int steps)
{
    if (!uebernehmen()) return;
    QVariant neu;
    if (istGeld(m_wert)) {
        try {
            neu = QVariant::fromValue(m_wert.value<vb::Currency>() + vb::Currency::fromDouble(steps * Increment));
        } catch (const vb::NummerFehler&) {
            return;   // the arrow stops at the currency's bound
        }
    } else {
        neu = (m_wert.isValid() ? m_wert.toDouble() : 0.0) + steps * Increment;
    }
    if (m_min.isValid() && vergleichen(neu, m_min) < 0) neu = zahlWert(m_min);
    if (m_max.isValid() && vergleichen(neu, m_max) > 0) neu = zahlWert(m_max);
    m_wert = neu;
    anzeigen(hasFocus());
    setDataChanged(true);
    emit Change();
}

QAbstractSpinBox::StepEnabled TDBNumber::stepEnabled() const
{
    return m_spin.SpinButton ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

namespace {
// The same key with the decimal sign as its text.
QKeyEvent alsDezimalzeichen(const QKeyEvent* e, QChar zeichen)
{
    return QKeyEvent(e->type(), zeichen == u',' ? Qt::Key_Comma : Qt::Key_Period, e->modifiers(), QString(zeichen), e->isAutoRepeat(),
                     quint16(e->count()));
}
} // namespace

void TDBNumber::keyPressEvent(QKeyEvent* e)
{
    if (dezimaltasteDesBlocks(e)) {
        QKeyEvent komma = alsDezimalzeichen(e, DecimalPoint);
        keyPressEvent(&komma);
        e->setAccepted(komma.isAccepted());
        return;
    }
    if (tasteVorab(this, e, EnterAlsTab)) return;
    if (int n = m_key.passend(e)) {
        if (n == 1) DropDown();
        else emit KeyFunction(n);
        return;
    }
    if (tasteVorbereiten(e) || !tasteMoeglich(e)) {
        e->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(e);
}

bool TDBNumber::dezimaltasteDesBlocks(const QKeyEvent* e) const
{
    return (e->modifiers() & Qt::KeypadModifier) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
           && (e->key() == Qt::Key_Comma || e->key() == Qt::Key_Period) && e->text() != QString(DecimalPoint);
}

bool TDBNumber::tasteVorbereiten(const QKeyEvent* e)
{
    QLineEdit* feld = lineEdit();
    if (feld->isReadOnly() || feld->hasSelectedText()) return false;
    const QString t = e->text();
    const bool getippt = !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    // The zero an empty amount shows stands for no entry yet: what is typed or pasted takes its
    // place wherever the click put the caret ("116" typed before "0,00" would make 1160).
    if (!m_nullPlatzhalter.isEmpty() && (getippt || e->matches(QKeySequence::Paste))) {
        feld->selectAll();
        return false;
    }
    // The decimal sign typed just before the one the text has goes past it, and the decimals behind
    // it are typed over: "12,00" clicked behind the 12 and ",5" typed is 12,5.
    if (getippt && t == QString(DecimalPoint)) {
        const QString text = feld->text();
        const int pos = feld->cursorPosition();
        if (pos < text.size() && text.at(pos) == DecimalPoint) {
            int ende = pos + 1;
            while (ende < text.size() && text.at(ende).isDigit()) ++ende;
            if (ende > pos + 1) feld->setSelection(pos + 1, ende - pos - 1);
            else feld->setCursorPosition(pos + 1);
            return true;
        }
    }
    return false;
}

// A key that cannot belong to a number in the input's format is not taken. A text pasted whole is
// checked when it is taken, and one that is being corrected can be typed into.
bool TDBNumber::tasteMoeglich(const QKeyEvent* e) const
{
    const QString t = e->text();
    QLineEdit* feld = lineEdit();
    if (t.isEmpty() || !t.at(0).isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) || feld->isReadOnly())
        return true;
    // A decimal sign is never left out, as a letter is: the digits typed after it would make
    // another number. Where it cannot stand, the text shows it and is refused when it is taken.
    if (t == QString(DecimalPoint)) return true;
    QString neu = feld->text();
    qsizetype pos = feld->cursorPosition();
    if (feld->hasSelectedText()) {
        pos = feld->selectionStart();
        neu.remove(pos, feld->selectedText().size());
    }
    neu.insert(pos, t);
    if (moeglich(neu)) return true;
    return !moeglich(feld->text()) && std::all_of(t.begin(), t.end(), [this](QChar c) { return zeichenMoeglich(c); });
}

// Keys sent to the edit itself pass the same check. A field that is shown or gets another width or
// font shows its figure again: whole, or the cut mark.
bool TDBNumber::eventFilter(QObject* o, QEvent* e)
{
    if (o == lineEdit() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (dezimaltasteDesBlocks(k)) {
            QKeyEvent komma = alsDezimalzeichen(k, DecimalPoint);
            QCoreApplication::sendEvent(lineEdit(), &komma);
            e->setAccepted(komma.isAccepted());
            return true;
        }
        if (tasteVorbereiten(k) || !tasteMoeglich(k)) {
            e->accept();
            return true;
        }
    }
    if (o == lineEdit() && (e->type() == QEvent::Resize || e->type() == QEvent::FontChange || e->type() == QEvent::Show) && m_angezeigt
        && !m_setzt && !hasFocus()) {
        m_setzt = true;
        zeigen(Text());
        m_setzt = false;
    }
    return QAbstractSpinBox::eventFilter(o, e);
}

void TDBNumber::focusInEvent(QFocusEvent* e)
{
    if (!m_bereich.abgelehnt) anzeigen(true);
    // Back from a detour: the number as it was typed ("12", not "12,00"), while it still reads as
    // the value the input holds, so that the next digit goes on behind it.
    if (const auto t = verlassenerText(this, e); t && *t != lineEdit()->text()) {
        const auto w = lesen(*t);
        if (w && m_wert.isValid() && vergleichen(*w, m_wert) == 0) {
            m_setzt = true;
            lineEdit()->setText(*t);
            m_nullPlatzhalter.clear();
            m_setzt = false;
        }
    }
    QAbstractSpinBox::focusInEvent(e);
    fokusauswahlAnwenden(this, e);
    if (fokusArt(this, e) == Fokus::Erhalten) emit GotFocus();
}

void TDBNumber::focusOutEvent(QFocusEvent* e)
{
    if (pruefen(!Bereichspruefung::nurVoruebergehend(e))) anzeigen(false);
    QAbstractSpinBox::focusOutEvent(e);
    if (fokusArt(this, e) == Fokus::Verlassen) emit LostFocus();
}

// ---------------------------------------------------------------- TDBCalendar, TDBDate

TDBCalendar::TDBCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setGridVisible(true);
    setLocale(QLocale(QLocale::German, QLocale::Germany));
    setFirstDayOfWeek(Qt::Monday);
}

TDBDate::TDBDate(QWidget* parent) : QAbstractSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_bereich.abgelehnt = false;
        setDataChanged(true);
        emit Change();
    });
    fokusauswahlSelbst(this);
}

void TDBDate::setDisplayFormat(const QString& f)
{
    m_anzeige = f;
    if (!hasFocus()) anzeigen(false);
}

void TDBDate::anzeigen(bool bearbeiten)
{
    m_setzt = true;
    setButtonSymbols(m_spin.SpinButton ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    // The same text again would move the caret the user left in it (a message box come and gone).
    const QString t = m_wert.isValid() ? datumText(m_wert.toDate(), bearbeiten ? m_bearbeitung : m_anzeige) : QString();
    if (lineEdit()->text() != t) lineEdit()->setText(t);
    m_setzt = false;
}

bool TDBDate::uebernehmen() { return pruefen(true); }

std::optional<QDate> TDBDate::textWert() const
{
    const auto d = datumLesen(Text());
    if (!d || (m_min.isValid() && *d < m_min) || (m_max.isValid() && *d > m_max)) return std::nullopt;
    return d;
}

bool TDBDate::pruefen(bool melden)
{
    const QString t = Text();
    if (t.trimmed().isEmpty()) {
        m_wert = QVariant();
        m_bereich.abgelehnt = false;
        return true;
    }
    const auto d = datumLesen(t);
    if (!d || (m_min.isValid() && *d < m_min) || (m_max.isValid() && *d > m_max)) {
        bereichMelden(this, m_bereich, melden);
        return false;
    }
    m_wert = *d;
    m_bereich.abgelehnt = false;
    return true;
}

void TDBDate::setValue(const QVariant& wert)
{
    QVariant neu;
    if (wert.typeId() == QMetaType::QDateTime) neu = wert.toDateTime().date();
    else if (wert.typeId() == QMetaType::QDate) neu = wert;
    else if (wert.isValid()) if (auto d = datumLesen(wert.toString())) neu = *d;
    const bool anders = neu != m_wert;
    m_wert = neu;
    m_bereich.abgelehnt = false;
    anzeigen(hasFocus());
    if (anders) emit Change();
}

void TDBDate::setText(const QString& t)
{
    const bool anders = t != Text();
    lineEdit()->setText(t);
    uebernehmen();
    if (anders) emit Change();
}

void TDBDate::gebundenenWertSetzen(const QVariant& wert)
{
    m_wert = wert.typeId() == QMetaType::QDateTime ? QVariant(wert.toDateTime().date()) : wert;
    m_bereich.abgelehnt = false;
    anzeigen(hasFocus());
    setDataChanged(false);
}

void TDBDate::stepBy(int steps)
{
    if (!uebernehmen()) return;
    QDate d = m_wert.isValid() ? m_wert.toDate() : QDate::currentDate();
    d = d.addDays(steps);
    if (m_min.isValid() && d < m_min) d = m_min;
    if (m_max.isValid() && d > m_max) d = m_max;
    m_wert = d;
    anzeigen(hasFocus());
    setDataChanged(true);
    emit Change();
}

QAbstractSpinBox::StepEnabled TDBDate::stepEnabled() const
{
    return m_spin.SpinButton ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

TDBCalendar* TDBDate::Kalender()
{
    if (!m_kalender) {
        m_kalender = new TDBCalendar(this);
        m_kalender->setWindowFlags(Qt::Popup);
        connect(m_kalender, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            m_kalender->hide();
            if ((m_min.isValid() && d < m_min) || (m_max.isValid() && d > m_max)) {
                // Shown for correcting, as if typed: the day chosen is the text.
                lineEdit()->setText(datumText(d, m_bearbeitung));
                setDataChanged(true);
                emit Change();
                bereichMelden(this, m_bereich, true);
                return;
            }
            m_wert = d;
            m_bereich.abgelehnt = false;
            anzeigen(hasFocus());
            setDataChanged(true);
            emit Change();
        });
    }
    return m_kalender;
}

void TDBDate::kalenderBemessen(double breite, double hoehe, const QFont& schrift)
{
    TDBCalendar* kalender = Kalender();
    kalender->resize(int(std::lround(width() * breite)), int(std::lround(height() * hoehe)));
    QFont f = kalender->font();
    f.setFamily(schrift.family());
    if (schrift.pointSizeF() > 0) f.setPointSizeF(schrift.pointSizeF());
    else if (schrift.pixelSize() > 0) f.setPixelSize(schrift.pixelSize());
    kalender->setFont(f);
}

QDate TDBDate::Untergrenze() const { return m_min.isValid() ? m_min : QDate(100, 1, 1); }
QDate TDBDate::Obergrenze() const { return m_max.isValid() ? m_max : QDate(9999, 12, 31); }

void TDBDate::DropDown()
{
    Kalender();
    if (m_min.isValid()) m_kalender->setMinimumDate(m_min);
    if (m_max.isValid()) m_kalender->setMaximumDate(m_max);
    // The day being typed, where it reads as one, else the value, else today.
    const std::optional<QDate> getippt = textWert();
    m_kalender->setSelectedDate(getippt ? *getippt : m_wert.isValid() ? m_wert.toDate() : QDate::currentDate());
    m_kalender->move(mapToGlobal(QPoint(0, height())));
    m_kalender->show();
}

void TDBDate::keyPressEvent(QKeyEvent* e)
{
    if (tasteVorab(this, e, EnterAlsTab)) return;
    if (int n = m_key.passend(e)) {
        if (n == 1) DropDown();
        else if (n == 6) {
            lineEdit()->setText(datumText(QDate::currentDate(), m_bearbeitung));
            setDataChanged(true);
            uebernehmen();
            emit Change();
        }
        return;
    }
    QAbstractSpinBox::keyPressEvent(e);
}

void TDBDate::focusInEvent(QFocusEvent* e)
{
    if (!m_bereich.abgelehnt) anzeigen(true);
    // Back from a detour: the date as it was typed ("3.11.26"), while it still reads as the date
    // the input holds.
    if (const auto t = verlassenerText(this, e); t && *t != lineEdit()->text()) {
        if (const auto d = datumLesen(*t); d && m_wert.isValid() && *d == m_wert.toDate()) {
            m_setzt = true;
            lineEdit()->setText(*t);
            m_setzt = false;
        }
    }
    QAbstractSpinBox::focusInEvent(e);
    fokusauswahlAnwenden(this, e);
    if (fokusArt(this, e) == Fokus::Erhalten) emit GotFocus();
}

void TDBDate::focusOutEvent(QFocusEvent* e)
{
    if (!(m_kalender && m_kalender->isVisible()) && pruefen(!Bereichspruefung::nurVoruebergehend(e)))
        anzeigen(false);
    QAbstractSpinBox::focusOutEvent(e);
    if (fokusArt(this, e) == Fokus::Verlassen) emit LostFocus();
}

// ---------------------------------------------------------------- TDBText

TDBText::TDBText(QWidget* parent) : QLineEdit(parent)
{
    anfangZeigen(this);
    connect(this, &QLineEdit::textEdited, this, [this] {
        setDataChanged(true);
        emit Change();
    });
}

void TDBText::setText(const QString& t)
{
    vonAussenSetzen(this, t);
    emit Change();
}

QVariant TDBText::gebundenerWert() const
{
    return text().isEmpty() ? QVariant() : QVariant(text());
}

void TDBText::gebundenenWertSetzen(const QVariant& wert)
{
    vonAussenSetzen(this, wert.isValid() ? wert.toString() : QString());
    setDataChanged(false);
}

void TDBText::DropDown()
{
    bool keinStandard = false;
    emit DropOpen(keinStandard);
    if (keinStandard) return;
    auto* rahmen = static_cast<Aufklapp*>(m_aufklapp);
    if (!rahmen) {
        rahmen = new Aufklapp(this);
        auto* feld = new AufklappText(rahmen);
        feld->setObjectName(QStringLiteral("Aufklapptext"));
        rahmen->layout()->addWidget(feld);
        feld->uebernehmen = [this, rahmen, feld] {
            QString t = feld->toPlainText();
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            rahmen->hide();
            if (t != text()) {
                QLineEdit::setText(t.left(maxLength()));
                setDataChanged(true);
                emit Change();
            }
        };
        rahmen->geschlossen = [this] { emit CloseUp(); };
        m_aufklapp = rahmen;
    }
    auto* feld = rahmen->findChild<AufklappText*>();
    feld->hoechstens = maxLength();
    feld->setPlainText(text());
    feld->moveCursor(QTextCursor::End);
    rahmen->zeigen(this, feld, fontMetrics().height() * 5);
}

void TDBText::keyPressEvent(QKeyEvent* e)
{
    int code = vbTastencode(e);
    if (code) {
        emit KeyDown(code, vbShift(e->modifiers()));
        if (code == 0) return;
    }
    if (int ascii = vbZeichen(e)) {
        emit KeyPress(ascii);
        if (ascii == 0) return;
    }
    if (EnterAlsTab && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        naechstesFeld(this);
        return;
    }
    if (m_key.passend(e) == 1) {
        DropDown();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TDBText::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (fokusArt(this, e) == Fokus::Erhalten) emit GotFocus();
}

void TDBText::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (fokusArt(this, e) == Fokus::Verlassen) emit LostFocus();
}

} // namespace ui
