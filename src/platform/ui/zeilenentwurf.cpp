/*
 * Lays the typed values of one row over another row source. setzeWert ties the draft to its row by
 * bookmark and collects the changed fields in m_felder; wert looks there first and otherwise asks
 * the source. Nothing here writes to the source: the owner takes the changes from felder() and
 * ends the draft with verwerfen.
 */
#include "platform/ui/zeilenentwurf.h"

namespace ui {

namespace {

// A cell typed back to what it showed is no change: Null and the empty text look alike there.
bool wieVorher(const QVariant& a, const QVariant& b)
{
    auto leer = [](const QVariant& v) { return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); };
    if (leer(a) || leer(b)) return leer(a) && leer(b);
    // A stored -1 and a typed true are the same here, although their texts differ.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool) return a.toBool() == b.toBool();
    return a.toString() == b.toString();
}

} // namespace

Zeilenentwurf::Zeilenentwurf(std::shared_ptr<Zeilenquelle> quelle) : m_quelle(std::move(quelle)) {}

QVariant Zeilenentwurf::wert(qint64 zeile, int feld)
{
    // The field is compared before the bookmark, so the source is asked for a bookmark only when
    // that field holds a typed value.
    if (!m_felder.isEmpty())
        for (const Eintrag& e : m_felder)
            if (e.feld == feld && m_quelle->bookmark(zeile).toByteArray() == m_bookmark) return e.neu;
    return m_quelle->wert(zeile, feld);
}

bool Zeilenentwurf::setzeWert(qint64 zeile, int feld, const QVariant& wert)
{
    const QByteArray bm = m_quelle->bookmark(zeile).toByteArray();
    // An empty m_bookmark means that there is no draft, so a row without a bookmark cannot hold
    // one.
    if (bm.isEmpty() || feld < 0 || feld >= m_quelle->feldAnzahl()) return false;
    if (!m_felder.isEmpty() && bm != m_bookmark) return false;
    if (m_felder.isEmpty()) {
        m_bookmark = bm;
        m_zeile.clear();
        for (int f = 0; f < m_quelle->feldAnzahl(); ++f) m_zeile << m_quelle->wert(zeile, f);
    }
    for (qsizetype i = 0; i < m_felder.size(); ++i)
        if (m_felder[i].feld == feld) {
            // Compared with what the cell first showed, not with the last typing: 5 changed to 7
            // and back to 5 removes the entry. When the last entry goes, another row may take the
            // draft.
            if (wieVorher(wert, m_felder[i].gezeigt)) m_felder.removeAt(i);
            else m_felder[i].neu = wert;
            if (m_felder.isEmpty()) m_bookmark.clear();
            return true;
        }
    const QVariant vorher = m_quelle->wert(zeile, feld);
    if (!wieVorher(wert, vorher)) m_felder.append({feld, vorher, wert});
    // The first value typed may equal the one shown; the bookmark set above must then go again.
    if (m_felder.isEmpty()) m_bookmark.clear();
    return true;
}

void Zeilenentwurf::neuLesen()
{
    verwerfen();
    m_quelle->neuLesen();
}

QList<Zeilenentwurf::Feld> Zeilenentwurf::felder() const
{
    QList<Feld> l;
    for (const Eintrag& e : m_felder) l.append({m_quelle->feldName(e.feld), e.gezeigt, e.neu});
    return l;
}

QVariant Zeilenentwurf::gezeigt(const QString& feld) const
{
    const int i = m_quelle->feldIndex(feld);
    // m_zeile can outlast the last entry, so m_felder decides whether there is a draft.
    return m_felder.isEmpty() || i < 0 ? QVariant() : m_zeile.value(i);
}

void Zeilenentwurf::verwerfen()
{
    m_felder.clear();
    m_zeile.clear();
    m_bookmark.clear();
}

} // namespace ui
