#pragma once
// A row's lower border in a table's row selectors as the mouse takes it: dragged by some pixels,
// or double-clicked (which fits the row to its cells); and where two views over the same rows
// show them otherwise.
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTest>

namespace zeilenrand {

// The last pixel of the row, on the border's grip.
inline QPoint stelle(const QHeaderView* k, int zeile)
{
    return {k->viewport()->width() / 2, k->sectionViewportPosition(zeile) + k->sectionSize(zeile) - 1};
}

inline void ziehen(QHeaderView* k, int zeile, int um)
{
    const QPoint p = stelle(k, zeile);
    QTest::mouseMove(k->viewport(), p);
    QTest::mousePress(k->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseMove(k->viewport(), p + QPoint(0, um / 2));
    QTest::mouseMove(k->viewport(), p + QPoint(0, um));
    QTest::mouseRelease(k->viewport(), Qt::LeftButton, {}, p + QPoint(0, um));
}

inline void doppelklicken(QHeaderView* k, int zeile) { QTest::mouseDClick(k->viewport(), Qt::LeftButton, {}, stelle(k, zeile)); }

// The rows the two views show at another height or place; empty where they show the same rows.
inline QString ungleich(const QTableView* a, const QTableView* b)
{
    QStringList rows;
    for (int z = 0; z < a->model()->rowCount(); ++z)
        if (a->rowHeight(z) != b->rowHeight(z) || a->rowViewportPosition(z) != b->rowViewportPosition(z))
            rows << QStringLiteral("row %1: %2 px at %3 / %4 px at %5")
                        .arg(z)
                        .arg(a->rowHeight(z))
                        .arg(a->rowViewportPosition(z))
                        .arg(b->rowHeight(z))
                        .arg(b->rowViewportPosition(z));
    return rows.join(QStringLiteral("; "));
}

} // namespace zeilenrand
