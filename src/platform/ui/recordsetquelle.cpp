/*
 * Serves the rows of a recordset by number, reading through a clone (m_leser) so that scrolling
 * leaves the owner's position in m_rs alone. neuLesen opens the clone and counts the first rows,
 * and mehrLaden raises the known count m_bekannt as more are needed. wert and bookmark take their
 * data from pages that seite loads and keeps, the least recently used giving way first. Edits and
 * row changes go the other way: a row's bookmark places m_rs on the same record. Methods that read
 * through m_leser position it first, as its place between calls is not kept.
 */
#include "platform/ui/recordsetquelle.h"

#include "platform/db/database.h"
#include "platform/db/durchlauf.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/vb/fehler.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace ui {

RecordsetQuelle::RecordsetQuelle(db::Recordset rs) : m_rs(std::move(rs)) { neuLesen(); }

void RecordsetQuelle::felderLesen()
{
    m_namen.clear();
    m_typen.clear();
    m_groessen.clear();
    vb::weiterBeiFehler([&] {
        const db::FieldCollection f = m_rs.Fields();
        for (int i = 0; i < f.Count(); ++i) {
            m_namen << f[i].Name();
            m_typen << f[i].Type();
            m_groessen << f[i].Size();
        }
    });
}

void RecordsetQuelle::neuLesen()
{
    m_seiten.clear();
    m_reihenfolge.clear();
    m_bekannt = 0;
    m_alle = false;
    if (m_rs.isNothing()) {
        m_alle = true;
        return;
    }
    felderLesen();
    try {
        m_leser = m_rs.Clone();
        if (m_leser.Bof() && m_leser.Eof()) {
            m_alle = true;
            return;
        }
        m_leser.MoveFirst();
        // The recordset is not empty here, so at least one row is known even if the count still
        // says 0. mehrLaden needs that row as its starting point.
        m_bekannt = std::max(1, m_leser.RecordCount());
    } catch (const vb::NummerFehler&) {
        // m_alle also makes the mehrLaden call below return at once.
        m_alle = true;
    }
    mehrLaden(kSeite);
}

// Makes rows up to `bis` known, or all of them when `bis` is negative, and returns the known
// count. That is less than `bis` when the rows end sooner.
qint64 RecordsetQuelle::mehrLaden(qint64 bis)
{
    if (m_alle || m_leser.isNothing()) return m_bekannt;
    try {
        if (bis < 0) {
            m_leser.MoveLast();
            m_bekannt = m_leser.RecordCount();
            m_alle = true;
            return m_bekannt;
        }
        if (bis <= m_bekannt) return m_bekannt;
        // Positions count from 0, so this is the last known row and the first MoveNext reaches row
        // m_bekannt. With 10 rows, 1 known and `bis` 64, the walk starts at 0, counts up to 10 and
        // meets Eof at z = 10, which sets m_alle.
        m_leser.setAbsolutePosition(int(m_bekannt - 1));
        for (qint64 z = m_bekannt; z < bis; ++z) {
            m_leser.MoveNext();
            if (m_leser.Eof()) {
                m_alle = true;
                break;
            }
            m_bekannt = z + 1;
        }
        // The cursor may count more rows than this walk passed; the known count never shrinks
        // here.
        m_bekannt = std::max<qint64>(m_bekannt, m_leser.RecordCount());
    } catch (const vb::NummerFehler&) {
        // An error counts as the end, so later calls do not try again; rows counted before it stay
        // known.
        m_alle = true;
    }
    return m_bekannt;
}

const RecordsetQuelle::Seite* RecordsetQuelle::seite(qint64 zeile)
{
    // Negative rows must be stopped before the division: -1 / 64 is 0 and would fetch the first
    // page. Row 130 lies on page 2, which starts at row 128, at index 2. The returned pointer
    // holds until its page is dropped.
    if (zeile < 0 || zeile >= m_bekannt) return nullptr;
    const qint64 nr = zeile / kSeite;
    if (auto it = m_seiten.find(nr); it != m_seiten.end()) {
        m_reihenfolge.remove(nr);
        m_reihenfolge.push_front(nr);
        return &it->second;
    }
    Seite s;
    vb::weiterBeiFehler([&] {
        m_leser.setAbsolutePosition(int(nr * kSeite));
        for (int i = 0; i < kSeite && !m_leser.Eof(); ++i) {
            QVariantList werte;
            werte.reserve(m_namen.size());
            try {
                const db::FieldCollection f = m_leser.Fields();
                for (int k = 0; k < m_namen.size(); ++k) werte << f[k].Value();
            } catch (const vb::NummerFehler& fehler) {
                // A row another user deleted since the list was opened shows empty in its place;
                // the rows after it are read on.
                if (fehler.nummer != db::errDatensatzGeloescht) throw;
                werte = QVariantList(m_namen.size());
            }
            s.werte.push_back(std::move(werte));
            s.bookmarks.push_back(m_leser.Bookmark());
            m_leser.MoveNext();
        }
    });
    // Makes room before inserting, so at most 64 pages of 64 rows, 4096 rows, are held. m_seiten
    // and m_reihenfolge must name the same pages, or this would drop the wrong one.
    if (m_seiten.size() >= kSeitenMax) {
        m_seiten.erase(m_reihenfolge.back());
        m_reihenfolge.pop_back();
    }
    m_reihenfolge.push_front(nr);
    return &(m_seiten[nr] = std::move(s));
}

QVariant RecordsetQuelle::wert(qint64 zeile, int feld)
{
    const Seite* s = seite(zeile);
    const size_t i = size_t(zeile % kSeite);
    // The last page may hold fewer than 64 rows, so the index is checked against what was read.
    if (!s || i >= s->werte.size() || feld < 0 || feld >= s->werte[i].size()) return {};
    return s->werte[i][feld];
}

QVariant RecordsetQuelle::bookmark(qint64 zeile)
{
    const Seite* s = seite(zeile);
    const size_t i = size_t(zeile % kSeite);
    if (!s || i >= s->bookmarks.size()) return {};
    return s->bookmarks[i];
}

qint64 RecordsetQuelle::zeileVon(const QVariant& bm)
{
    if (!bm.isValid() || m_leser.isNothing()) return -1;
    try {
        m_leser.setBookmark(bm.toByteArray());
        const qint64 z = m_leser.AbsolutePosition();
        // A bookmark can lead past the rows counted so far: position 200 makes 201 rows known, and
        // mehrLaden walks on from there.
        if (z >= m_bekannt) m_bekannt = z + 1;
        return z;
    } catch (const vb::NummerFehler&) {
        return -1;
    }
}

qint64 RecordsetQuelle::gelesen()
{
    // The recordset and the reading cursor share their rows: what the owner read to is known here.
    qint64 n = m_bekannt;
    vb::weiterBeiFehler([&] {
        if (!m_rs.isNothing()) n = std::max<qint64>(n, m_rs.RecordCount());
    });
    return n;
}

namespace {

// Passes the database's view of a row on under the interface the row source promises. `w` is
// borrowed from the walk.
struct Recordsetwerte : Feldwerte {
    const db::Feldwerte* w = nullptr;
    QVariant wert(int i) const override { return w->Wert(i); }
    qsizetype textHoechstens(int i) const override { return w->TextHoechstens(i); }
};

} // namespace

void RecordsetQuelle::werteLesen(qint64 von, qint64 bis, const std::vector<int>& felder,
                                 const std::function<void(const Feldwerte& werte)>& je)
{
    if (m_leser.isNothing() || von >= bis) return;
    // One read of each file for the whole walk.
    std::vector<std::unique_ptr<db::Lesestand>> stand;
    vb::weiterBeiFehler([&] {
        for (const db::Database& d : db::workspace().Databases()) stand.push_back(std::make_unique<db::Lesestand>(d));
    });
    Recordsetwerte werte;
    vb::weiterBeiFehler([&] {
        // `bis` is capped before it is narrowed to int, where a larger value would wrap. One
        // `werte` object serves each row in turn, so `je` must take what it needs during the call.
        db::werteLesen(m_leser, int(std::max<qint64>(0, von)), int(std::min<qint64>(bis, INT_MAX)), felder, [&](const db::Feldwerte& w) {
            werte.w = &w;
            je(werte);
        });
    });
}

bool RecordsetQuelle::setzeWert(qint64 zeile, int feld, const QVariant& wert)
{
    const QVariant bm = bookmark(zeile);
    if (!bm.isValid()) return false;
    try {
        m_rs.setBookmark(bm.toByteArray());
        m_rs.Edit();
        m_rs.Fields(feld).setValue(wert);
        m_rs.Update();
    } catch (const vb::NummerFehler&) {
        // The failure may have come before Edit, with nothing to cancel, so this call has its own
        // guard.
        vb::weiterBeiFehler([&] { m_rs.CancelUpdate(); });
        return false;
    }
    // The whole page goes, from map and list alike, and the next access reads the stored value
    // back.
    m_seiten.erase(zeile / kSeite);
    m_reihenfolge.remove(zeile / kSeite);
    return true;
}

// A row that becomes current is read again, as the record it shows is read when the recordset
// moves there: another user may have changed it since its page was read. A table cursor finds a
// row only by walking its index; its pages stay as read.
void RecordsetQuelle::zeileNeuLesen(qint64 zeile)
{
    const auto it = m_seiten.find(zeile / kSeite);
    // A page not held needs nothing: it is read fresh when next asked for.
    if (it == m_seiten.end()) return;
    Seite& s = it->second;
    const size_t i = size_t(zeile % kSeite);
    if (i >= s.werte.size()) return;
    vb::weiterBeiFehler([&] {
        if (m_leser.Type() == db::dbOpenTable) return;
        m_leser.setAbsolutePosition(int(zeile));
        // Another record may stand at this position by now; its values must not land beside the
        // old bookmark.
        if (m_leser.Bookmark() != s.bookmarks[i]) return;
        QVariantList werte;
        werte.reserve(m_namen.size());
        const db::FieldCollection f = m_leser.Fields();
        for (int k = 0; k < m_namen.size(); ++k) werte << f[k].Value();
        // Replaced once every field was read, so an error midway leaves the old values whole.
        s.werte[i] = std::move(werte);
    });
}

void RecordsetQuelle::aktuelleZeile(qint64 zeile)
{
    // Fetching the bookmark also loads the row's page, which zeileNeuLesen needs to find.
    const QVariant bm = bookmark(zeile);
    if (!bm.isValid()) return;
    zeileNeuLesen(zeile);
    // With a handler set, moving the recordset is the handler's task and m_rs is not touched here.
    if (zeileGewaehlt) {
        zeileGewaehlt(zeile, bm.toByteArray());
        return;
    }
    vb::weiterBeiFehler([&] {
        m_rs.setBookmark(bm.toByteArray());
    });
}

} // namespace ui
