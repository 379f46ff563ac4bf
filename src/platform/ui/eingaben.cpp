#include "platform/ui/eingaben.h"

#include "platform/ui/tasten.h"
#include "platform/vb/datum.h"
#include "platform/vb/format.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <cmath>

namespace ui {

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
    const QString t = e->text();
    if (t.size() == 1 && t[0].unicode() >= 32) {
        int ascii = t[0].unicode();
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
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        setDataChanged(true);
        emit Change();
    });
}

void TDBNumber::setDisplayFormat(const QString& f)
{
    m_anzeige = f;
    if (!hasFocus()) anzeigen(false);
}

void TDBNumber::anzeigen(bool bearbeiten)
{
    m_setzt = true;
    setButtonSymbols(m_spin.SpinButton ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    if (!m_wert.isValid()) lineEdit()->clear();
    else {
        const QString f = bearbeiten ? m_bearbeitung : m_anzeige;
        QString t = f.isEmpty() ? QString() : vb::Format(m_wert, f);
        if (f.isEmpty()) {
            const double d = m_wert.toDouble();
            t = QString::number(d, 'f', d == std::floor(d) ? 0 : 4);
            while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
            t.replace(QLatin1Char('.'), DecimalPoint);
        }
        lineEdit()->setText(t);
    }
    m_setzt = false;
}

std::optional<double> TDBNumber::lesen(const QString& text) const
{
    QString s = text.trimmed();
    s.remove(Separator);
    s.replace(DecimalPoint, QLatin1Char('.'));
    s.remove(QRegularExpression(QStringLiteral("[^0-9.+\\-eE]")));
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

bool TDBNumber::uebernehmen()
{
    const QString t = Text();
    if (t.trimmed().isEmpty()) {
        m_wert = QVariant();
        return true;
    }
    const auto d = lesen(t);
    if (!d) {
        emit InvalidRange();
        return false;
    }
    if ((m_min.isValid() && *d < m_min.toDouble()) || (m_max.isValid() && *d > m_max.toDouble())) {
        emit InvalidRange();
        return false;
    }
    m_wert = *d;
    return true;
}

void TDBNumber::setValue(const QVariant& wert)
{
    const bool anders = wert != m_wert;
    m_wert = wert.isValid() ? QVariant(wert.toDouble()) : QVariant();
    anzeigen(hasFocus());
    if (anders && !m_setzt) emit Change();
}

void TDBNumber::setText(const QString& t)
{
    lineEdit()->setText(t);
    uebernehmen();
}

void TDBNumber::gebundenenWertSetzen(const QVariant& wert)
{
    m_wert = wert.isValid() ? QVariant(wert.toDouble()) : QVariant();
    anzeigen(hasFocus());
    setDataChanged(false);
}

void TDBNumber::stepBy(int steps)
{
    if (!uebernehmen()) return;
    double d = m_wert.isValid() ? m_wert.toDouble() : 0.0;
    d += steps * Increment;
    if (m_min.isValid()) d = std::max(d, m_min.toDouble());
    if (m_max.isValid()) d = std::min(d, m_max.toDouble());
    m_wert = d;
    anzeigen(hasFocus());
    setDataChanged(true);
    emit Change();
}

QAbstractSpinBox::StepEnabled TDBNumber::stepEnabled() const
{
    return m_spin.SpinButton ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

void TDBNumber::keyPressEvent(QKeyEvent* e)
{
    if (tasteVorab(this, e, EnterAlsTab)) return;
    if (int n = m_key.passend(e)) {
        emit KeyFunction(n);
        return;
    }
    QAbstractSpinBox::keyPressEvent(e);
}

void TDBNumber::focusInEvent(QFocusEvent* e)
{
    anzeigen(true);
    QAbstractSpinBox::focusInEvent(e);
    emit GotFocus();
}

void TDBNumber::focusOutEvent(QFocusEvent* e)
{
    if (uebernehmen()) anzeigen(false);
    QAbstractSpinBox::focusOutEvent(e);
    emit LostFocus();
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
        setDataChanged(true);
        emit Change();
    });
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
    lineEdit()->setText(m_wert.isValid() ? datumText(m_wert.toDate(), bearbeiten ? m_bearbeitung : m_anzeige) : QString());
    m_setzt = false;
}

bool TDBDate::uebernehmen()
{
    const QString t = Text();
    if (t.trimmed().isEmpty()) {
        m_wert = QVariant();
        return true;
    }
    const auto d = datumLesen(t);
    if (!d || (m_min.isValid() && *d < m_min) || (m_max.isValid() && *d > m_max)) {
        emit InvalidRange();
        return false;
    }
    m_wert = *d;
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
    anzeigen(hasFocus());
    if (anders) emit Change();
}

void TDBDate::setText(const QString& t)
{
    lineEdit()->setText(t);
    uebernehmen();
}

void TDBDate::gebundenenWertSetzen(const QVariant& wert)
{
    m_wert = wert.typeId() == QMetaType::QDateTime ? QVariant(wert.toDateTime().date()) : wert;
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

void TDBDate::DropDown()
{
    if (!m_kalender) {
        m_kalender = new TDBCalendar(this);
        m_kalender->setWindowFlags(Qt::Popup);
        connect(m_kalender, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            m_kalender->hide();
            if ((m_min.isValid() && d < m_min) || (m_max.isValid() && d > m_max)) {
                lineEdit()->setText(datumText(d, m_bearbeitung));
                emit InvalidRange();
                return;
            }
            m_wert = d;
            anzeigen(hasFocus());
            setDataChanged(true);
            emit Change();
        });
    }
    if (m_min.isValid()) m_kalender->setMinimumDate(m_min);
    if (m_max.isValid()) m_kalender->setMaximumDate(m_max);
    m_kalender->setSelectedDate(m_wert.isValid() ? m_wert.toDate() : QDate::currentDate());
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
    anzeigen(true);
    QAbstractSpinBox::focusInEvent(e);
    emit GotFocus();
}

void TDBDate::focusOutEvent(QFocusEvent* e)
{
    if (!(m_kalender && m_kalender->isVisible()) && uebernehmen()) anzeigen(false);
    QAbstractSpinBox::focusOutEvent(e);
    emit LostFocus();
}

// ---------------------------------------------------------------- TDBText

TDBText::TDBText(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        setDataChanged(true);
        emit Change();
    });
}

void TDBText::setText(const QString& t)
{
    QLineEdit::setText(t);
    emit Change();
}

QVariant TDBText::gebundenerWert() const
{
    return text().isEmpty() ? QVariant() : QVariant(text());
}

void TDBText::gebundenenWertSetzen(const QVariant& wert)
{
    QLineEdit::setText(wert.isValid() ? wert.toString() : QString());
    setDataChanged(false);
}

void TDBText::keyPressEvent(QKeyEvent* e)
{
    int code = vbTastencode(e);
    if (code) {
        emit KeyDown(code, vbShift(e->modifiers()));
        if (code == 0) return;
    }
    const QString t = e->text();
    if (t.size() == 1 && t[0].unicode() >= 32) {
        int ascii = t[0].unicode();
        emit KeyPress(ascii);
        if (ascii == 0) return;
    }
    if (EnterAlsTab && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        naechstesFeld(this);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TDBText::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    emit GotFocus();
}

void TDBText::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    emit LostFocus();
}

} // namespace ui
