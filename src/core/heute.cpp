/*
 * Asks one process-wide clock function for the date, or the system clock while none is set.
 */
#include "core/heute.h"

namespace {
std::function<QDate()>& uhr()
{
    static std::function<QDate()> u;
    return u;
}
} // namespace

QDate Heute()
{
    return uhr() ? uhr()() : QDate::currentDate();
}

void setHeute(std::function<QDate()> u)
{
    uhr() = std::move(u);
}
