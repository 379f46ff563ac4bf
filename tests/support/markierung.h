#pragma once
// Where a grid's highlight stands beside its cell cursor: a grid whose highlight is meant to go
// with the cursor shows it on the cursor's cell alone.
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QStringList>

namespace markierung {

// Empty where exactly the current cell is highlighted; otherwise what is highlighted and where
// the cursor stands, as "row,column".
inline QString nebenDemZeiger(const QAbstractItemView* v)
{
    const QModelIndex jetzt = v->currentIndex();
    const QModelIndexList markiert = v->selectionModel()->selectedIndexes();
    if (markiert.size() == 1 && markiert.front() == jetzt) return {};
    QStringList zellen;
    for (const QModelIndex& i : markiert) zellen << QStringLiteral("%1,%2").arg(i.row()).arg(i.column());
    zellen.sort();
    return QStringLiteral("highlight %1, cursor %2,%3").arg(zellen.join(u' ')).arg(jetzt.row()).arg(jetzt.column());
}

} // namespace markierung
