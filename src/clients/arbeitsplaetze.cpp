/*
 * Finds out who else has a client file open and words the message that stops work on it.
 * DateiFreiFuer takes the list from AndereArbeitsplaetze, from which this program's own opens are
 * already removed, and shows the text only when an entry is left.
 */
#include "clients/arbeitsplaetze.h"

#include "platform/db/sperre.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"

#include <QFileInfo>

QList<db::Arbeitsplatz> AndereArbeitsplaetze(const QString& pfad)
{
    const QString kanonisch = QFileInfo(pfad).absoluteFilePath();
    QList<db::Arbeitsplatz> alle = db::workspace().Arbeitsplaetze(kanonisch);
    // Every open of this program takes a place too: one per open database of that file.
    int eigene = 0;
    // Names are compared as absolute paths, as the engine may hold the file under a relative one.
    for (const db::Database& d : db::workspace().Databases())
        if (QFileInfo(d.Name()).absoluteFilePath() == kanonisch) ++eigene;
    const db::Arbeitsplatz hier = db::detail::Sperrdatei::dieserArbeitsplatz();
    // Goes backwards, so that removeAt does not shift entries still to be checked. It removes at
    // most `eigene` entries: with one own open and two entries of this user and computer, one
    // stays and counts as another workstation.
    for (qsizetype i = alle.size() - 1; i >= 0 && eigene > 0; --i) {
        if (alle[i].benutzer == hier.benutzer && alle[i].rechner == hier.rechner) {
            alle.removeAt(i);
            --eigene;
        }
    }
    return alle;
}

QString AndererArbeitsplatzText(const QString& kopf, const QString& pfad, const QList<db::Arbeitsplatz>& andere,
                                const QString& was)
{
    QString wer;
    for (const db::Arbeitsplatz& a : andere)
        wer += QStringLiteral("\rBenutzer '") + a.benutzer + QStringLiteral("' an Rechner '") + a.rechner + QStringLiteral("'");
    return kopf + QStringLiteral("\r\rDatenbank: ") + pfad + QStringLiteral("\r\rDie Datenbank ist noch an einem anderen Arbeitsplatz geöffnet")
           + (wer.isEmpty() ? QStringLiteral("!") : QStringLiteral(":") + wer) + QStringLiteral("\r\rSie kann erst ") + was
           + QStringLiteral(" werden, wenn sie an allen anderen Arbeitsplätzen geschlossen ist.");
}

bool DateiFreiFuer(const QString& pfad, const QString& kopf, const QString& was)
{
    const QList<db::Arbeitsplatz> andere = AndereArbeitsplaetze(pfad);
    if (andere.isEmpty()) return true;
    ui::MsgBox(AndererArbeitsplatzText(kopf, pfad, andere, was), ui::vbExclamation);
    return false;
}
