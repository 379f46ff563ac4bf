#pragma once
// The other workstation's side of the tests that start a second process (support/zweiterprozess.h):
// what it opens before it says "bereit".
#include <QString>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/workspace.h"
#include "support/zweiterprozess.h"

namespace zweiterarbeitsplatz {

// The whole helper test of a workstation that has a file open: opens the file named by the task
// and holds it until told to go on. Skipped in the test run itself.
inline void dateiOffenHalten()
{
    const QString datei = ZweiterProzess::auftrag();
    if (datei.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    db::Database d = db::workspace().OpenDatabase(datei);
    ZweiterProzess::bereitMeldenUndWarten();
}

// TORV001.MDB of the folder as this process's active client, client 1 in booking year 2020 with
// its month locks and the whole year as period, as the client fixture of the test run has it.
[[nodiscard]] inline bool mandantOeffnen(const QString& ordner)
{
    mandantZuruecksetzen();
    programmZuruecksetzen();
    zeitraumZuruecksetzen();
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    programm().DatenVerzeichnis = ordner + QStringLiteral("/");
    mandant().MandantDatei = QStringLiteral("TORV001.MDB");
    if (!HauptdatenbankOeffnen()) return false;
    mandant().AktuelleMandantNr = 1;
    mandant().AktuellesBuchungsjahr = 2020;
    MonatSperreLesen();
    ZeitraumSetzen(0);
    return true;
}

} // namespace zweiterarbeitsplatz
