#pragma once
// Fiscal year, periods and month locks of the current client's booking year.
// The booking year and the first month of the fiscal year are client state (mandant.h);
// everything here is derived from them and recomputed on demand.

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

struct ZeitraumZustand {
    QDate GeschaeftsjahrBeginn;
    QDate GeschaeftsjahrEnde;
    QDate ZeitraumVon;
    QDate ZeitraumBis;
    std::array<bool, 13> MonatSperren{};   // indexed by fiscal month 1..12; [0] unused
};

ZeitraumZustand& zeitraum();
void zeitraumZuruecksetzen();

void MonatSperreLesen();
void ZeitraumSetzen(int code);
void GeschaeftsjahrSetzen(int jahr);
QString ZeitraumText(int code, bool lang);
int KalenderMonat(int fiskalMonat);
int FiskalMonat(int kalenderMonat);
// Modus 0 checks silently, -2 ignores the month locks, every other value shows the messages.
bool BuchungsdatumPruefen(const QVariant& datum, int modus);

// The setting key of a year's month locks and the twelve flags read from its value.
QString MonatSperreSchluessel(int jahr);
std::array<bool, 13> MonatSperrenAusText(const QString& wert);
