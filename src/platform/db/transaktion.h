#pragma once
// A transaction that lives as long as its scope: begun on construction, committed by commit(),
// rolled back when the scope is left without a commit (an exception, an early return).
//
// Levels nest as the workspace's do: a guard inside another rolls back only what was written
// since it began, and its commit becomes part of the outer transaction.
#include "platform/db/workspace.h"

namespace db {

class Transaktion {
public:
    // Throws what BeginTrans throws; then nothing is open.
    explicit Transaktion(Workspace& ws = workspace());
    ~Transaktion();

    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    // Commits this level. A commit that fails is rolled back before the error leaves, so that
    // nothing written inside the guard remains. A level left open inside this one by a caller
    // that did not end it counts as a failure: everything is rolled back and 3034 is thrown.
    void commit();
    // Rolls this level (and any level left open inside it) back now; a failure of the engine is
    // passed over, since nothing else can be done with it. Does nothing once ended.
    void rollback() noexcept;

    bool offen() const { return m_offen; }

private:
    Workspace& m_ws;
    int m_ebene = 0;
    bool m_offen = false;
};

} // namespace db
