#pragma once
// The pocket calculator's arithmetic: the whole tape as one expression. Decimal numbers with
// ".", + - * /, signs, parentheses; line breaks and blanks separate nothing (each line continues
// the lines above it). "=" after a number or a closing parenthesis changes nothing ("12+3=").
#include <QString>

#include "platform/vb/currency.h"

struct Rechenergebnis {
    int fehler = 0;        // 0: evaluated; else the expression is incomplete or has no value
    vb::Currency wert;     // four decimal places, halves rounded away from zero
};

// Error codes.
enum : int { RechenfehlerSyntax = 1, RechenfehlerDivisionDurchNull = 2, RechenfehlerBereich = 3 };

Rechenergebnis RechenausdruckAuswerten(const QString& ausdruck);
