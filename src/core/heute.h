#pragma once
// Today's date as the program sees it (lists dated today, backup copy names, defaults of date
// fields). Tests set a clock.
#include <QDate>
#include <functional>

QDate Heute();
// An empty function returns to the system clock.
void setHeute(std::function<QDate()> uhr);
