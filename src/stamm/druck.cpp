/*
 * Runs the print jobs of the master data window: card, list and letter. Drucken, Listen and Brief
 * each hand a lambda to schleife, which shows the print dialog and runs it once per pass. A pass
 * collects the report variables and then prints either the window's own recordset or a snapshot
 * opened from a query built here. The dialog's choices travel through the shared DruckParameter()
 * and are read just before the output, so the dialog has to come first.
 */
#include "stamm/druck.h"

#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "posting/kontenliste.h"
#include "posting/opabfragen.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportaufrufe.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"
#include "stamm/modus.h"

namespace stamm {

namespace {

// Starts with one empty element, so the named variables begin at the second position; the client's
// variables are appended last.
ReportVariablen variablen(int jahr)
{
    ReportVariablen v{ReportVariable{}};
    v << ReportVariable{QStringLiteral("Allgemeines.AusgabeJahr"), QString::number(jahr), druck::LL_NUMERIC};
    MandantVariablenAnfuegen(v);
    return v;
}

// The open-item split variables of the list window's reports, here empty.
void aufteilungAnfuegen(ReportVariablen& v)
{
    // Yields "OPAufteilung.Gesamt1" to "Gesamt7" and "Offen1" to "Offen7" as numbers; with the
    // seven "Art" texts and the Ausgabekonto below that makes 22 variables, present by name though
    // empty.
    for (const char* name : {"OPAufteilung.Gesamt", "OPAufteilung.Offen"})
        for (int i = 1; i <= 7; ++i) v << ReportVariable{QString::fromLatin1(name) + QString::number(i), QString(), druck::LL_NUMERIC};
    for (int i = 1; i <= 7; ++i) v << ReportVariable{QStringLiteral("OPAufteilung.Art") + QString::number(i), QString(), druck::LL_TEXT};
    v << ReportVariable{QStringLiteral("OPAufteilung.Ausgabekonto"), QString(), druck::LL_TEXT};
}

// One pass of the print loop; false when the dialog was cancelled. The report output reads the
// bookmarks from the second element on.
bool ausgeben(const db::Recordset& rs, bool nurMarkierte, const QList<QByteArray>& marken, const ReportVariablen& v,
              QObject* fenster)
{
    // The choices are copied into locals for the call. The loop's test of Design reads the shared
    // structure, not these copies.
    DruckParameterTyp& d = DruckParameter();
    bool design = d.Design;
    QString datei = d.Reportdatei;
    qint32 art = d.Projektart, ziel = d.Ausgabeziel;
    qint16 kopien = d.Kopien;
    berichte::ReportAusgeben(rs, art, nurMarkierte, marken, design, datei, ziel, v, kopien, fenster, nullptr, QString());
    return true;
}

// A true result of the dialog ends the loop before anything is printed. While Design stays set,
// the dialog comes up again after each pass and `lauf` runs anew, so a query is reopened and
// variables are rebuilt every time. `lauf` is called before this returns, which is why the
// callers' lambdas may capture by reference.
void schleife(berichte::Reportaufruf aufruf, const std::function<void()>& lauf)
{
    do {
        if (berichte::ReportAuswahlDialog(aufruf)) return;
        // The report files name the fields with their table ("Konten.KontoNr"), as in the list window.
        DruckParameter().FeldnamenMitTabelle = true;
        lauf();
    } while (DruckParameter().Design);
    ui::StatusText(QString());
}

using berichte::Reportaufruf;

std::optional<Reportaufruf> karte(int art)
{
    switch (art) {
    case ArtKonten: return Reportaufruf::KontoKarte;
    case ArtVorlagen: return Reportaufruf::VorlageKarte;
    case ArtPersonenkonten: return Reportaufruf::PersonKarte;
    case ArtOPVorgang: return Reportaufruf::VorgangKarte;
    case ArtMandant: return Reportaufruf::MandantKarte;
    default: return std::nullopt;
    }
}

// The client record has a card but no list, so Listen returns for it without showing the dialog.
std::optional<Reportaufruf> liste(int art)
{
    switch (art) {
    case ArtKonten: return Reportaufruf::StammKontenliste;
    case ArtVorlagen: return Reportaufruf::StammVorlagenliste;
    case ArtPersonenkonten: return Reportaufruf::StammAdressenliste;
    case ArtOPVorgang: return Reportaufruf::StammVorgangsliste;
    default: return std::nullopt;
    }
}

// Only the opening is guarded: a query that fails is reported with `fehlerText` and ends this
// pass, not the loop. An error raised during the output passes on to the caller.
void abfrageDrucken(const QString& sql, bool verbindung, const QString& fehlerText, const ReportVariablen& v, QObject* fenster)
{
    db::Database& d = verbindung ? mandant().VerbindungsDB : mandant().Hauptdatenbank;
    db::Recordset rs;
    try {
        rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
    } catch (const db::Fehler& f) {
        ui::MsgBox(fehlerText + QStringLiteral("\r\rNr: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ") + f.beschreibung);
        return;
    }
    ausgeben(rs, false, {}, v, fenster);
    rs.Close();
}

} // namespace

QString datensatzDruckSQL(const Druckauftrag& a)
{
    const QString k = db::sql::literal(a.schluessel);
    switch (a.art) {
    case ArtKonten:
        // With Verbindungsart 1 the values come from Kontenwerte, narrowed here by year and
        // account; otherwise KontenListeSQL receives both as arguments.
        if (a.extern_ && mandant().Verbindungsart == 1)
            return KontenSaldenSQL(false) + QStringLiteral(" WHERE Buchungsjahr = ") + QString::number(a.jahr)
                + QStringLiteral(" AND Kontenwerte.KontoNr = ") + k;
        return KontenListeSQL(a.jahr, a.schluessel, false, true);
    case ArtPersonenkonten: return KontenListeSQL(a.jahr, a.schluessel, true, true);
    case ArtOPVorgang: {
        QString bedingung;
        if (a.liste && !a.zeile.isEmpty()) {
            db::Recordset rs = *a.liste;
            rs.setBookmark(a.zeile);
            // An open item is identified by four columns together, read from the window's row at
            // `zeile`; the item number alone could also match an item of another account.
            bedingung = QStringLiteral(" WHERE OPVorgang.OPKontoNr = ") + db::sql::literal(rs.Fields(QStringLiteral("OPKontoNr")).Value())
                + QStringLiteral(" AND OPVorgang.VorgangsNr = ") + db::sql::literal(rs.Fields(QStringLiteral("VorgangsNr")).Value())
                + QStringLiteral(" AND OPVorgang.OPKontoArt = ") + db::sql::literal(rs.Fields(QStringLiteral("OPKontoArt")).Value())
                + QStringLiteral(" AND OPVorgang.Vorgangsart = ") + db::sql::literal(rs.Fields(QStringLiteral("Vorgangsart")).Value());
        }
        return OPVorgangSQL(1) + bedingung;
    }
    default: return QString();
    }
}

QString listenDruckSQL(const Druckauftrag& a)
{
    QString sql;
    switch (a.art) {
    case ArtKonten: sql = KontenListeSQL(a.jahr, QString(), false, false); break;
    case ArtPersonenkonten: sql = KontenListeSQL(a.jahr, QString(), true, true); break;
    case ArtOPVorgang: sql = OPVorgangSQL(1); break;
    default: return QString();
    }
    // The condition is appended as text, so the list queries must end where a WHERE can follow.
    if (!a.bedingung.isEmpty()) sql += QStringLiteral(" WHERE (") + a.bedingung + u')';
    // Not null here, because the switch lets only kinds 1, 6 and 7 through, and all three are in
    // the table. Accounts sorted by KontoNr and ASC end in " ORDER BY Konten.KontoNr ASC".
    const Modus* m = modus(a.art);
    return sql + QStringLiteral(" ORDER BY ") + m->Tabelle + u'.' + a.sortFeld + u' ' + a.sortRichtung;
}

void Drucken(const Druckauftrag& a)
{
    const auto aufruf = karte(a.art);
    if (!aufruf) return;
    schleife(*aufruf, [&] {
        const ReportVariablen v = variablen(a.jahr);
        // Templates and the client print straight from the window's recordset, limited to the
        // current row. Its bookmark stands second in the list, behind an empty filler, because the
        // output skips the first element.
        if (a.art == ArtVorlagen || a.art == ArtMandant) {
            if (a.liste) ausgeben(*a.liste, true, {QByteArray(), a.zeile}, v, a.fenster);
            return;
        }
        // Must fit the query text: only accounts shown with linked values are read from the link
        // database, and only while it is open.
        const bool verbindung = a.art == ArtKonten && a.extern_ && mandant().Verbindungsart > 0 && mandant().VerbindungsDB;
        abfrageDrucken(datensatzDruckSQL(a), verbindung, QStringLiteral("Fehler beim Ermitteln des Ausgabekontos!"), v, a.fenster);
    });
}

void Listen(const Druckauftrag& a)
{
    const auto aufruf = liste(a.art);
    if (!aufruf) return;
    schleife(*aufruf, [&] {
        ReportVariablen v = variablen(a.jahr);
        if (a.art == ArtVorlagen) {
            if (a.liste) ausgeben(*a.liste, false, {}, v, a.fenster);
            return;
        }
        // Added for this kind alone, after the common variables.
        if (a.art == ArtOPVorgang) aufteilungAnfuegen(v);
        abfrageDrucken(listenDruckSQL(a), false, QStringLiteral("Fehler beim Ermitteln des Ausgabedaten!"), v, a.fenster);
    });
}

void Brief(const Druckauftrag& a, const QString& brieftext)
{
    if (!a.liste) return;
    schleife(Reportaufruf::Brief, [&] {
        // After the dialog, which clears the one-shot members.
        DruckParameterTyp& d = DruckParameter();
        // `d` is a reference, so both assignments reach the shared structure that the output
        // reads. They are repeated on each pass because the dialog clears them.
        d.MitBriefvorlage = true;
        d.Briefvorlage = brieftext;
        ReportVariablen v{ReportVariable{}};
        MandantVariablenAnfuegen(v);
        ausgeben(*a.liste, true, {QByteArray(), a.zeile}, v, a.fenster);
    });
}

} // namespace stamm
