/*
 * Holds a table of variants as a vector of rows, reached by subtracting the lower bounds from the
 * caller's row and column numbers. An empty dimension has its upper bound one below its lower.
 * Changes to rows or bounds end with geaendert, sent after the data and bounds agree again;
 * setValue and setDefaultColumnType send nothing. Sorting compares by column type, while Find
 * compares values as text.
 */
#include "platform/ui/xarraydb.h"

#include <QDateTime>
#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {
bool istNull(const QVariant& v) { return !v.isValid(); }

// Plain conversion is tried first. Where it fails the text is read the German way, dots dropped
// and the comma made a point: "1.234,50" gives 1234.5. Text that is no number counts as 0. True is
// -1 and so sorts before False.
double alsZahl(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    bool ok = false;
    double d = v.toDouble(&ok);
    if (ok) return d;
    QString s = v.toString().trimmed();
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    d = s.toDouble(&ok);
    return ok ? d : 0.0;
}

QDateTime alsDatum(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    const QString s = v.toString().trimmed();
    // The first pattern that yields a valid date wins; text that fits none is tried as ISO below
    // and may stay invalid.
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(s, QLatin1String(f));
        if (d.isValid()) return d.startOfDay();
    }
    return QDateTime::fromString(s, Qt::ISODate);
}

int vergleich(const QVariant& a, const QVariant& b, int typ)
{
    // Settled before any conversion, as alsZahl would turn a null into 0 and mix it with real
    // zeros.
    if (istNull(a) || istNull(b)) return istNull(a) == istNull(b) ? 0 : (istNull(a) ? -1 : 1);
    switch (typ) {
    case xtypFlag: case xtypBetrag: case xtypGanzzahl: case xtypZahl: {
        double x = alsZahl(a), y = alsZahl(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case xtypDatum: {
        QDateTime x = alsDatum(a), y = alsDatum(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        return QString::localeAwareCompare(a.toString().toLower(), b.toString().toLower());
    }
}
} // namespace

XArrayDB::XArrayDB(QObject* parent) : QObject(parent) {}

int XArrayDB::LowerBound(int dim) const { return dim == 2 ? m_s0 : m_z0; }
int XArrayDB::UpperBound(int dim) const { return dim == 2 ? m_s1 : m_z1; }
int XArrayDB::Count(int dim) const { return dim == 2 ? m_s1 - m_s0 + 1 : m_z1 - m_z0 + 1; }

void XArrayDB::ReDim(int z0, int z1, int s0, int s1)
{
    std::vector<std::vector<QVariant>> neu(std::max(0, z1 - z0 + 1),
                                           std::vector<QVariant>(std::max(0, s1 - s0 + 1)));
    // Copies the overlap of old and new bounds. When rows 1..3 become 2..5, row 2 moves from index
    // 1 to index 0, and rows 4 and 5 stay invalid variants.
    for (int z = std::max(z0, m_z0); z <= std::min(z1, m_z1); ++z)
        for (int s = std::max(s0, m_s0); s <= std::min(s1, m_s1); ++s)
            neu[z - z0][s - s0] = m_zeilen[z - m_z0][s - m_s0];
    std::vector<int> typen(std::max(0, s1 - s0 + 1), xtypText);
    for (int s = std::max(s0, m_s0); s <= std::min(s1, m_s1); ++s) typen[s - s0] = m_typen[s - m_s0];
    m_zeilen = std::move(neu);
    m_typen = std::move(typen);
    // The bounds change last, since both copies above still need the old ones to find their
    // source.
    m_z0 = z0; m_z1 = z1; m_s0 = s0; m_s1 = s1;
    emit geaendert();
}

void XArrayDB::Clear()
{
    m_zeilen.clear();
    m_typen.clear();
    m_z0 = 0; m_z1 = -1; m_s0 = 0; m_s1 = -1;
    emit geaendert();
}

void XArrayDB::InsertRows(int vor, int anzahl)
{
    if (anzahl <= 0) return;
    // One past the last row is allowed and appends; a row number further out is pulled to the
    // nearest end.
    vor = std::clamp(vor, m_z0, m_z1 + 1);
    m_zeilen.insert(m_zeilen.begin() + (vor - m_z0), anzahl, std::vector<QVariant>(Count(2)));
    m_z1 += anzahl;
    emit geaendert();
}

void XArrayDB::DeleteRows(int ab, int anzahl)
{
    pruefen(ab, m_s0 <= m_s1 ? m_s0 : 0);
    // A count beyond the end is cut to the rows left: from row 4 of 1..5, ten becomes two.
    anzahl = std::min(anzahl, m_z1 - ab + 1);
    m_zeilen.erase(m_zeilen.begin() + (ab - m_z0), m_zeilen.begin() + (ab - m_z0 + anzahl));
    m_z1 -= anzahl;
    emit geaendert();
}

// The vectors are indexed without a check of their own, so Value, setValue and DeleteRows call
// this first and leave by the exception.
void XArrayDB::pruefen(int zeile, int spalte) const
{
    if (zeile < m_z0 || zeile > m_z1 || spalte < m_s0 || spalte > m_s1)
        throw std::out_of_range("Index außerhalb des gültigen Bereichs");
}

QVariant XArrayDB::Value(int zeile, int spalte) const
{
    pruefen(zeile, spalte);
    return m_zeilen[zeile - m_z0][spalte - m_s0];
}

void XArrayDB::setValue(int zeile, int spalte, const QVariant& wert)
{
    pruefen(zeile, spalte);
    m_zeilen[zeile - m_z0][spalte - m_s0] = wert;
}

int XArrayDB::DefaultColumnType(int spalte) const
{
    if (spalte < m_s0 || spalte > m_s1) return xtypText;
    return m_typen[spalte - m_s0];
}

void XArrayDB::setDefaultColumnType(int spalte, int typ)
{
    if (spalte >= m_s0 && spalte <= m_s1) m_typen[spalte - m_s0] = typ;
}

void XArrayDB::QuickSort(int erste, int letzte, int spalte, int reihenfolge, int typ)
{
    erste = std::max(erste, m_z0);
    letzte = std::min(letzte, m_z1);
    // Fewer than two rows in the range, or an unknown column, leave the array as it is and send no
    // signal.
    if (erste >= letzte || spalte < m_s0 || spalte > m_s1) return;
    if (typ == 0) typ = DefaultColumnType(spalte);
    const int s = spalte - m_s0;
    const bool ab = reihenfolge == 1;
    // Stable, so rows with equal keys keep their order: sorting by one column and then by another
    // leaves the first order within equal values of the second. Descending swaps the comparison
    // instead of reversing the result, which keeps this true there as well.
    std::stable_sort(m_zeilen.begin() + (erste - m_z0), m_zeilen.begin() + (letzte - m_z0 + 1),
                     [&](const auto& x, const auto& y) {
                         int c = vergleich(x[s], y[s], typ);
                         return ab ? c > 0 : c < 0;
                     });
    emit geaendert();
}

int XArrayDB::Find(int ab, int spalte, const QVariant& wert) const
{
    if (spalte < m_s0 || spalte > m_s1) return -1;
    for (int z = std::max(ab, m_z0); z <= m_z1; ++z) {
        const QVariant& v = m_zeilen[z - m_z0][spalte - m_s0];
        // Without this test a null would match an empty text, as both become an empty string.
        if (istNull(v) != istNull(wert)) continue;
        if (istNull(v) || v.toString().compare(wert.toString(), Qt::CaseInsensitive) == 0) return z;
    }
    return -1;
}

} // namespace ui
