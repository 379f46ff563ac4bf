#pragma once
// A program folder and a data folder of their own for each test, with client files made from
// the schema script, and the core's state reset before and after.
#include "support/testfolder.h"

#include <QString>
#include <QVariant>

class MandantUmgebung {
public:
    MandantUmgebung();
    ~MandantUmgebung();

    TestFolder programmOrdner;
    TestFolder datenOrdner;

    QString programmPfad() const;   // with trailing separator
    QString datenPfad() const;

    // BeispielTorvala.MDB in the program folder: the schema with a few rows in several tables.
    QString beispielAnlegen() const;
    // A client file TORVnnn.MDB in the data folder with its Mandant row (MandantNr as given).
    QString mandantAnlegen(int nr, int jahr = 2024, const QString& suchname = QStringLiteral("Test"),
                           QVariant gespeicherteNr = QVariant(), bool abweichend = false, int startmonat = 0) const;
    // A file with the client name that no engine can read.
    QString defektenMandantAnlegen(int nr) const;
    // Client nr posted to as a workstation on a share posts (rollback journal): `gebucht` bookings
    // ("gebucht", LfdNr 1, 2 …) committed one by one, then one transaction of many more
    // ("abgebrochen", LfdNr from 1001) whose writer is killed after part of it reached the file.
    // Its journal is left beside the file, as a killed writer leaves it.
    void abgebrochenenSchreiberHinterlassen(int nr, int gebucht) const;
    // A statement in a client file of the data folder (closed again).
    void ausfuehren(const QString& datei, const QString& sql) const;
    QVariant abfragen(const QString& datei, const QString& sql) const;

    // Opens client nr through MandantOeffnen (no password set); fails the test when it does not open.
    void oeffnen(int nr) const;
};

// Resets every state struct of the core and closes the client database.
void kernZuruecksetzen();

// The shipped sample client as the active client file: a writable copy TORV001.MDB in `ordner`,
// which becomes the program and the data folder; with `berichte` the shipped report files beside it.
bool beispielmandantOeffnen(const TestFolder& ordner, bool berichte = false);
// The open client's calendar year `jahr` with its number formats, month locks and the whole year as
// the period.
void buchungsjahrOeffnen(int jahr, int mandantNr = 0);
