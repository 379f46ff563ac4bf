#pragma once
// Driving modal windows in the tests: a step runs once the modal window of a type is shown.

#include "fixture.h"
#include "support/modalfenster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>


// The settings table the client setting helpers write to.
inline void einstellungenAnlegen(db::Database& datenbank)
{
    datenbank.Execute(QStringLiteral("CREATE TABLE Einstellungen (Einstellung TEXT(50), Wert TEXT(255), memowert MEMO)"));
    datenbank.Execute(QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON Einstellungen (Einstellung) WITH PRIMARY"));
    mandant().EinstellungenTabelle = datenbank.OpenRecordset(QStringLiteral("Einstellungen"), db::dbOpenTable);
    mandant().EinstellungenTabelle.setIndex(QStringLiteral("PrimaryKey"));
}
