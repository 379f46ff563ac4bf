#include "clients/mandantloeschen.h"

#include "clients/arbeitsplaetze.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/sperre.h"
#include "platform/meldung/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString GeloeschteMandantenOrdner()
{
    return programm().DatenVerzeichnis + QStringLiteral("Gelöschte Mandanten/");
}

bool MandantDateienLoeschen(int nr, const QDateTime& zeitpunkt)
{
    const QString ordner = programm().DatenVerzeichnis;
    const QString datei = MandantDateiname(nr);
    const QString pfad = ordner + datei;
    const QString kopf = QStringLiteral("Fehler beim Löschen des Mandanten!");
    if (!DateiFreiFuer(pfad, kopf, QStringLiteral("gelöscht"))) return false;
    {
        // Held alone while the file goes, so that no workstation opens it in between.
        db::detail::Sperrdatei sperre(QFileInfo(pfad).absoluteFilePath());
        if (!sperre.benutzbar(true)) {
            // Without the lock nobody can tell whether another workstation has it open.
            const db::Fehler f = sperre.fehler();
            ui::MsgBox(kopf + QStringLiteral("\r\rNr: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ") + f.beschreibung);
            return false;
        }
        if (!sperre.oeffnungSperren(true)) {
            ui::MsgBox(AndererArbeitsplatzText(kopf, pfad, AndereArbeitsplaetze(pfad), QStringLiteral("gelöscht")));
            return false;
        }
        QFile f(pfad);
        if (!f.remove()) {
            ui::MsgBox(kopf + QStringLiteral("\r\rNr: ") + QString::number(int(f.error())) + QStringLiteral("\rBeschreibung: ")
                       + f.errorString());
            return false;
        }
        for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(pfad + rest);
    }
    const QString stamm = QFileInfo(datei).completeBaseName();
    QFile::remove(ordner + stamm + QStringLiteral(".LDB"));

    const QStringList kopien = QDir(ordner).entryList({stamm + QStringLiteral("_????????.BAK"), stamm + QStringLiteral("_*.SIK")},
                                                      QDir::Files);
    if (kopien.isEmpty()) return true;
    const QString ziel = GeloeschteMandantenOrdner() + stamm + QStringLiteral(" ") + zeitpunkt.toString(QStringLiteral("yyyyMMdd-HHmmss"))
                         + QLatin1Char('/');
    if (!QDir().mkpath(ziel)) {
        ui::MsgBox(QStringLiteral("Die Sicherheitskopien des Mandanten konnten nicht beiseitegelegt werden:\r\r") + ziel);
        return true;
    }
    QStringList geblieben;
    for (const QString& name : kopien)
        if (!QFile::rename(ordner + name, ziel + name)) geblieben << name;
    if (!geblieben.isEmpty())
        ui::MsgBox(QStringLiteral("Die folgenden Sicherheitskopien des Mandanten konnten nicht nach\r") + ziel
                   + QStringLiteral("\rverschoben werden:\r\r") + geblieben.join(QLatin1Char('\r')));
    return true;
}
