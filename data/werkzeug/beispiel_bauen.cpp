// Builds the sample client database from the Jet scripts: the structure first, then the data
// scripts in the order given. Run by the build; writes beside the target and renames at the end,
// so an interrupted run never leaves a half-built sample in the program folder.
//
//   beispiel_bauen <ziel.MDB> <schema.sql> [<daten.sql> ...]
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "core/schema.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    QTextStream fehler(stderr);
    if (argumente.size() < 3) {
        fehler << "Aufruf: beispiel_bauen <ziel.MDB> <schema.sql> [<daten.sql> ...]\n";
        return 2;
    }
    const QString ziel = argumente.at(1);
    // Beside the target, with the engine's lock file removed afterwards.
    const QFileInfo zielInfo(ziel);
    const QString zwischen = zielInfo.absolutePath() + QStringLiteral("/") + zielInfo.completeBaseName()
                             + QStringLiteral(".neu");
    const QString sperre = zielInfo.absolutePath() + QStringLiteral("/") + zielInfo.completeBaseName()
                           + QStringLiteral(".ldb");
    QFile::remove(zwischen);
    try {
        db::Database datenbank = db::workspace().CreateDatabase(zwischen);
        SkriptAusfuehren(datenbank, argumente.at(2));
        db::workspace().BeginTrans();
        for (qsizetype i = 3; i < argumente.size(); ++i) SkriptAusfuehren(datenbank, argumente.at(i));
        db::workspace().CommitTrans();
        datenbank.Close();
        QFile::remove(sperre);
    } catch (const db::Fehler& e) {
        fehler << "Fehler " << e.nummer << ": " << e.beschreibung << "\n";
        QFile::remove(zwischen);
        QFile::remove(sperre);
        return 1;
    }
    QFile::remove(ziel);
    if (!QFile::rename(zwischen, ziel)) {
        fehler << "Die Datei " << ziel << " kann nicht geschrieben werden.\n";
        return 1;
    }
    return 0;
}
