/*
 * Provides the default bulk read of a row source, the row source over an XArrayDB, and the text of
 * cell values. ArrayQuelle translates rows and fields counted from 0 into the array's own bounds,
 * and without an array it acts as an empty source. zellenText calls one function shared by the
 * whole program, which setZellenFormat can replace; the default tries vb::Format and falls back to
 * standardFormat.
 */
#include "platform/ui/zeilenquelle.h"

#include "platform/ui/xarraydb.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"

#include <QDate>
#include <QLocale>

namespace ui {

namespace {

struct Werte : Feldwerte {
    std::vector<QVariant> werte;
    QVariant wert(int i) const override { return werte[size_t(i)]; }
    qsizetype textHoechstens(int i) const override
    {
        const QVariant& v = werte[size_t(i)];
        // Reads the length from the string inside the variant, without copying it.
        return v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData())->size() : -1;
    }
};

} // namespace

void Zeilenquelle::werteLesen(qint64 von, qint64 bis, const std::vector<int>& felder,
                              const std::function<void(const Feldwerte& werte)>& je)
{
    // One object serves all rows, so je must take what it needs during the call: the next row
    // overwrites the values.
    Werte w;
    w.werte.resize(felder.size());
    for (qint64 z = std::max<qint64>(0, von); z < bis; ++z) {
        for (size_t k = 0; k < felder.size(); ++k) w.werte[k] = wert(z, felder[k]);
        je(w);
    }
}

int ArrayQuelle::feldAnzahl() const { return m_a ? m_a->Count(2) : 0; }
// With a lower column bound of 1, field 0 is named "1".
QString ArrayQuelle::feldName(int feld) const { return QString::number(feld + (m_a ? m_a->LowerBound(2) : 0)); }
int ArrayQuelle::feldTyp(int feld) const
{
    switch (m_a ? m_a->DefaultColumnType(m_a->LowerBound(2) + feld) : xtypText) {
    case xtypFlag: return dbBoolean;
    case xtypBetrag: return dbCurrency;
    case xtypDatum: return dbDate;
    case xtypGanzzahl: return dbLong;
    case xtypZahl: return dbDouble;
    default: return dbText;
    }
}
// Count goes below zero when the upper bound lies more than one under the lower, hence the floor.
qint64 ArrayQuelle::zeilenAnzahl() { return m_a ? std::max(0, m_a->Count(1)) : 0; }
QVariant ArrayQuelle::wert(qint64 zeile, int feld)
{
    // Tested here so that a cell outside the array gives an invalid value instead of the exception
    // Value would throw.
    if (!m_a || zeile < 0 || zeile >= m_a->Count(1) || feld < 0 || feld >= m_a->Count(2)) return {};
    return m_a->Value(m_a->LowerBound(1) + int(zeile), m_a->LowerBound(2) + feld);
}
bool ArrayQuelle::setzeWert(qint64 zeile, int feld, const QVariant& wert)
{
    if (!m_a || zeile < 0 || zeile >= m_a->Count(1) || feld < 0 || feld >= m_a->Count(2)) return false;
    // The array sends no geaendert for this, so writing a cell does not make the bound views read
    // everything again.
    m_a->setValue(m_a->LowerBound(1) + int(zeile), m_a->LowerBound(2) + feld, wert);
    return true;
}
// The bookmark is a position: with rows 5..9, row 0 has bookmark 5, and zeileVon turns 5 back into
// 0 and 10 into -1. After rows are inserted before it, deleted or sorted, the same bookmark may
// name another row.
QVariant ArrayQuelle::bookmark(qint64 zeile) { return m_a ? QVariant(m_a->LowerBound(1) + int(zeile)) : QVariant(); }
qint64 ArrayQuelle::zeileVon(const QVariant& bookmark)
{
    if (!m_a || !bookmark.isValid()) return -1;
    bool ok = false;
    int z = bookmark.toInt(&ok);
    if (!ok || z < m_a->LowerBound(1) || z > m_a->UpperBound(1)) return -1;
    return z - m_a->LowerBound(1);
}

namespace {
QString standardFormat(const QVariant& wert, const QString& format)
{
    if (!wert.isValid()) return {};
    const QLocale de(QLocale::German, QLocale::Germany);
    const QString f = format.trimmed();
    const auto t = wert.typeId();
    const bool zahl = t == QMetaType::Int || t == QMetaType::Double || t == QMetaType::Float ||
                      t == QMetaType::LongLong || t == QMetaType::Short;
    if (t == QMetaType::Bool) return wert.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    if (t == QMetaType::QDate || t == QMetaType::QDateTime) {
        // The time of day is dropped here, whatever the format.
        const QDate d = t == QMetaType::QDate ? wert.toDate() : wert.toDateTime().date();
        if (f.isEmpty() || f.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
            return d.toString(QStringLiteral("dd.MM.yyyy"));
        return d.toString(f);
    }
    if (zahl && !f.isEmpty()) {
        const double d = wert.toDouble();
        if (f.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) return de.toString(d, 'f', 2);
        if (f.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
            return de.toString(d, 'g', 15).remove(de.groupSeparator());
        // A pattern: decimals from the part after '.', thousands when it carries ','.
        const int punkt = f.indexOf(QLatin1Char('.'));
        // Each "0" behind the point is one decimal; a "#" is passed over without adding one.
        // 1234.5 becomes "1.234,50" under "#,##0.00" and "1234,50" under "0.00".
        int stellen = 0;
        if (punkt >= 0)
            for (int i = punkt + 1; i < f.size() && (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#')); ++i)
                if (f[i] == QLatin1Char('0')) ++stellen;
        QString s = de.toString(d, 'f', stellen);
        // The German locale puts in thousands separators by itself, so they are taken out unless
        // the part before the point has a comma.
        if (!f.left(punkt < 0 ? f.size() : punkt).contains(QLatin1Char(','))) s.remove(de.groupSeparator());
        return s;
    }
    if (zahl) return de.toString(wert.toDouble(), 'g', 15).remove(de.groupSeparator());
    return wert.toString();
}
QString laufzeitFormat(const QVariant& wert, const QString& format)
{
    if (!wert.isValid()) return {};
    // Only vb::NummerFehler leads to the fallback; any other exception reaches the caller of
    // zellenText.
    try {
        return vb::Format(wert, format);
    } catch (const vb::NummerFehler&) {
        return standardFormat(wert, format);
    }
}
ZellenFormat& formatFunktion()
{
    // Built at the first call, so it is ready even when another file's static initialisation sets
    // or uses the format.
    static ZellenFormat f = laufzeitFormat;
    return f;
}
} // namespace

// An empty function restores the default, which keeps the stored one callable and spares
// zellenText a check.
void setZellenFormat(ZellenFormat f) { formatFunktion() = f ? std::move(f) : ZellenFormat(laufzeitFormat); }
QString zellenText(const QVariant& wert, const QString& format) { return formatFunktion()(wert, format); }

} // namespace ui
