#pragma once
// Whether a client file may be rewritten now: no other workstation may have it open.
#include <QList>
#include <QString>

#include "platform/db/arbeitsplatz.h"

// The other workstations that have the file open (this program's own opens left out).
QList<db::Arbeitsplatz> AndereArbeitsplaetze(const QString& pfad);

// The message when the file is open elsewhere: kopf, the file, who has it open, and that it can
// be `was` ("komprimiert", "zurückgesetzt" …) only once they have closed it.
QString AndererArbeitsplatzText(const QString& kopf, const QString& pfad, const QList<db::Arbeitsplatz>& andere,
                                const QString& was);

// True when no other workstation has the file open; otherwise shows the message and is false.
bool DateiFreiFuer(const QString& pfad, const QString& kopf, const QString& was);
