/*
 * Creates the single shared notifier on first use and returns that object.
 */
#include "core/mitteilungen.h"

Mitteilungen& Mitteilungen::instanz()
{
    static Mitteilungen m;
    return m;
}
