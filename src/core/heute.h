#pragma once
// Today's date as the client files see it (the dates in backup copy names). Tests set a clock.
#include <QDate>
#include <functional>

QDate Heute();
// An empty function returns to the system clock.
void setHeute(std::function<QDate()> uhr);
