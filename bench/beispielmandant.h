#pragma once
// The sample client copied into a scratch folder as the active client of the year 2026, for the
// benchmarks that run the program's own windows and lists on it.
#include <QFile>
#include <QString>

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "platform/db/workspace.h"
#include "support/pfade.h"

namespace bench {

// `datei`: the client's file name in `ordner` (what a run before left beside it is removed first).
inline bool beispielmandantBereiten(const QString& ordner, const QString& datei)
{
    programm().Arbeitsbereich = &db::workspace();
    programm().ProgrammVerzeichnis = ordner + QLatin1Char('/');
    programm().DatenVerzeichnis = programm().ProgrammVerzeichnis;
    const QString pfad = ordner + QLatin1Char('/') + datei;
    for (const char* rest : {"", "-wal", "-shm"}) QFile::remove(pfad + QLatin1String(rest));
    QFile::remove(pfad.left(pfad.size() - 4) + QStringLiteral(".LDB"));
    if (!QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), pfad)) return false;
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    mandant().MandantDatei = datei;
    if (!HauptdatenbankOeffnen()) return false;
    setTorvalaIniPfad(ordner + QStringLiteral("/TORVALA.INI"));
    FesteListenSetzen();
    mandant().AktuelleMandantNr = 0;
    mandant().AktuellesBuchungsjahr = 2026;
    GeschaeftsjahrSetzen(2026);
    ZahlenformateSetzen();
    return true;
}

} // namespace bench
