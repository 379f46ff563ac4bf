#pragma once
// The month locks of every booking year a run posts into, each year read once from the client's
// settings: what a batch of bookings checks before it writes a row.
#include <QDate>
#include <QHash>
#include <array>

class MonatssperrenJeJahr {
public:
    // Whether the fiscal month of the date is locked in the booking year it falls in.
    bool gesperrt(const QDate& datum);

private:
    QHash<int, std::array<bool, 13>> m_jahre;
};
