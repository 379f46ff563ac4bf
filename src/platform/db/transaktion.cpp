/*
 * Ties one workspace transaction level to a scope by remembering the depth its begin reached and
 * never ending a level outside it.
 */
#include "platform/db/transaktion.h"

#include "platform/db/fehler.h"
#include "platform/vb/fehler.h"

namespace db {

Transaktion::Transaktion(Workspace& ws) : m_ws(ws)
{
    m_ws.BeginTrans();
    m_ebene = m_ws.transaktionsTiefe();
    m_offen = true;
}

Transaktion::~Transaktion()
{
    rollback();
}

void Transaktion::commit()
{
    if (!m_offen) throw Fehler(errKeineTransaktion);
    if (m_ws.transaktionsTiefe() != m_ebene) {
        rollback();
        throw Fehler(errKeineTransaktion);
    }
    try {
        m_ws.CommitTrans();
    } catch (...) {
        rollback();
        throw;
    }
    m_offen = false;
}

void Transaktion::rollback() noexcept
{
    if (!m_offen) return;
    m_offen = false;
    // Begun at depth 2 with a level left open at 3, this rolls back 3, then 2, and stops at 1.
    while (m_ws.transaktionsTiefe() >= m_ebene) {
        // A failed rollback has left the level all the same.
        vb::weiterBeiFehler([&] { m_ws.Rollback(); });
    }
}

} // namespace db
