#pragma once
// The fonts of the settings as Qt fonts, and back.

#include "core/programm.h"

#include <QFont>

// An empty name gives the application font.
QFont alsQFont(const Schrift& s);
Schrift alsSchrift(const QFont& f);
