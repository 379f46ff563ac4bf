// The Jet import with any file: what libmdb takes is copied into the engine's format; a file it
// refuses, or a damaged one, is refused with db::Fehler and leaves no copy behind.
#include "gemeinsam.h"
#include "platform/db/fehler.h"
#include "platform/jet/jetkopie.h"
#include "platform/jet/mdbquelle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QString pfad = fuzz::datei(QStringLiteral("QXBU001.MDB"), QByteArray(reinterpret_cast<const char*>(daten), qsizetype(groesse)));
    const QString ziel = fuzz::ordner() + QStringLiteral("/kopie.MDB");
    if (jet::formatVon(pfad) != jet::Format::Jet) return 0;
    try {
        jet::MdbQuelle quelle(pfad);
        jet::kopieSchreiben(quelle, ziel, pfad);
    } catch (const db::Fehler&) {
        if (QFile::exists(ziel) || QFile::exists(ziel + QStringLiteral(".neu"))) fuzz::verletzt("a refused copy left a file");
    }
    QFile::remove(ziel);
    return 0;
}
