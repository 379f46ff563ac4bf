#pragma once
// The daily backup copies of a client file and putting the client database back to one of them.
#include <QDate>
#include <QString>
#include <vector>

struct Sicherheitskopie {
    QString datei;   // file name without folder
    QDate datum;     // made of the name's characters; invalid only for a year beyond 9999
};

// The copies "<client>_????????.BAK" of the client file in the folder, newest first.
std::vector<Sicherheitskopie> SicherheitskopienLesen(const QString& ordner, const QString& mandantDatei);
// "Kopie vom: dd.mm.yyyy, Datei: <name>"
QString SicherheitskopieText(const Sicherheitskopie& k);

// The name under which a restore keeps the replaced database: "<client>_yyyymmdd.SIK", or,
// when a restore of that day has kept one already, "_yyyymmdd_2.SIK" and so on.
QString SicherungsbehaltName(const QString& ordner, const QString& mandantDatei, const QDate& tag);

// Asks, then puts the open client's database back to the copy: the copy is unpacked beside the
// database and checked, the database is kept under its ".SIK" name and replaced in one step,
// then opened again with its settings read anew. Refused while another workstation has the
// client open. True when the restored database is open; on failure the former database is in
// place and open again.
bool SicherheitskopieZuruecksetzen(const Sicherheitskopie& k);
