#pragma once
// The active client: its database with the five client cursors, its record, its settings
// (table "Einstellungen") and the link database of a sibling program.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "core/geschaeftsjahr.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

struct MandantOptionenTyp {
    int AktuellerBelegkreislauf = 0;
    bool Beleghoch = false;
    bool Belegorientiert = false;
    bool OPBuchungsart = false;
    int OPStandardFaelligTage = 0;
    int AktuellerZeitraum = 0;
};

struct MandantZustand {
    int AktuelleMandantNr = -1;
    QString MandantDatei;
    int AktuellesBuchungsjahr = 0;
    bool GeschaeftsjahrAbweichend = false;
    int GeschaeftsjahrStartmonat = 1;
    QString MandantSuchname;   // search name of the open client, as the status band shows it

    Geschaeftsjahr geschaeftsjahr() const
    {
        return Geschaeftsjahr::von(GeschaeftsjahrAbweichend, GeschaeftsjahrStartmonat);
    }

    db::Database Hauptdatenbank;
    db::Recordset KontenTabelle;
    db::Recordset KontenwerteTabelle;
    db::Recordset EinstellungenTabelle;
    db::Recordset PersonenkontenTabelle;
    db::Recordset OPVorgangTabelle;

    db::Database VerbindungsDB;
    int Verbindungsart = 0;
    QString VerbindungsDBPfad;
    QString DTADatenbankPfad;

    MandantOptionenTyp MandantOptionen;
};

MandantZustand& mandant();
// Closes what is open (without writing settings back) and forgets the client.
void mandantZuruecksetzen();

// The client file of number `nr`: "TORV" + at least three digits + ".MDB".
QString MandantDateiname(int nr);
// Whether `pfad` names the open client's own file: by its name (letter case aside), or as the
// very file under another name (a link to it, a second name of it).
bool AktuelleMandantenDatei(const QString& pfad);

void MandantOeffnen(int nr, bool& ok);
// Returns false when the database or one of its cursors could not be opened (after the message).
bool HauptdatenbankOeffnen();
void HauptdatenbankSchliessen();
// After the open client file was replaced (restore): reads its record and settings again and
// announces the client. False when the database is not open or its record cannot be read.
bool MandantNeuLesen();
void VerbindungsdatenbankOeffnen();
void MandantAnzeigen(bool ok, const QString& suchname);

QString EinstellungLesen(const QString& name, const QVariant& vorgabe = QVariant(), bool memo = false, bool roh = false);
// As EinstellungLesen, but tells a failed read (no client database, engine error) apart: nullopt.
std::optional<QString> EinstellungLesenGeprueft(const QString& name, bool memo = false, bool roh = false);
// Returns false when the row could not be written; the row then stays as it was.
bool EinstellungSchreiben(const QString& name, const QString& wert, bool memo = false);
// The same, for callers that report a failed write themselves: throws db::Fehler.
void EinstellungSpeichern(const QString& name, const QString& wert, bool memo = false);
// For a window that shows a setting and writes it back although its user left it alone: adds
// the row only while it is missing, or replaces the value only while it is still `bisher`
// (compared untrimmed), so that what another workstation stored since the reading stays.
// False when nothing was written.
bool EinstellungAnlegen(const QString& name, const QString& wert);
bool EinstellungErsetzen(const QString& name, const QString& bisher, const QString& wert);

// What the status band shows of the client; announced by MandantAnzeigen through the notifier
// (core/mitteilungen.h).
struct MandantAnzeige {
    bool offen = false;           // a client is open
    QString aktiverMandant;       // captions
    QString buchungsjahr;
    QString suchname;
    QString tippMandant;          // tool tips
    QString tippSuchname;
    bool belegorientiert = false;
};
