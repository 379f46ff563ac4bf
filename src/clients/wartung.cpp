#include "clients/wartung.h"

#include "clients/arbeitsplaetze.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "core/tagessicherung.h"
#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "posting/buchungssatz.h"
#include "posting/opverbuchen.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace {

const QString kLocale = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");

QString nrBeschreibung(const db::Fehler& f)
{
    return QStringLiteral("Nr: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ") + f.beschreibung;
}

QString mandantPfad(int nr)
{
    return programm().DatenVerzeichnis + MandantDateiname(nr);
}

// The open client may be rewritten only while no other workstation has it open.
bool mandantFrei(const QString& kopf, const QString& was)
{
    return DateiFreiFuer(programm().DatenVerzeichnis + mandant().MandantDatei, kopf, was);
}

// A caller that holds a transaction of its own collects the message in meldungen and shows it once
// that transaction has ended; without one it is shown at once.
void loeschenInTransaktion(const QString& sql, const QString& fehlerKopf, QStringList* meldungen)
{
    const auto melden = [&](const db::Fehler& f) {
        const QString text = fehlerKopf + QStringLiteral("\r\r") + nrBeschreibung(f);
        if (meldungen) *meldungen << text;
        else ui::MsgBox(text);
    };
    db::Workspace& ws = db::workspace();
    try {
        ws.BeginTrans();
    } catch (const db::Fehler& f) {
        melden(f);
        return;
    }
    try {
        mandant().Hauptdatenbank.Execute(sql, db::dbFailOnError);
        ws.CommitTrans();
    } catch (const db::Fehler& f) {
        // Rolled back before the box: no other workstation's write waits for its answer.
        vb::weiterBeiFehler([&] { ws.Rollback(); });
        melden(f);
    }
}

void bereinigen(QStringList* meldungen)
{
    ui::StatusText(QStringLiteral("Bitte warten! Aus dem Journal werden nicht abgeschlossene Neubuchungen gelöscht..."));
    loeschenInTransaktion(QStringLiteral("DELETE FROM Journal WHERE Neubuchung = TRUE"),
                          QStringLiteral("Fehler beim Löschen von nicht abschlossenen Neubuchungen!"), meldungen);
    ui::StatusText(QStringLiteral("Bitte warten! Kontenwerte und Konten werden geprüft..."));
    loeschenInTransaktion(QStringLiteral("DELETE FROM Kontenwerte WHERE KontoNr NOT IN (SELECT KontoNr FROM Konten)"),
                          QStringLiteral("Fehler beim Löschen von Kontenwerten für nicht vorhandene Konten!"), meldungen);
}

void zeigen(const QStringList& meldungen)
{
    for (const QString& m : meldungen) ui::MsgBox(m);
}

struct Reorganisation {
    int fehlerhaft = 0;
    qsizetype fehlkonten = 0;
};

// The re-posting itself, without questions, in one transaction: when a step cannot be done (the
// old open items not deleted, a journal row not readable) the error leaves and every table is as
// it was. A row whose open item cannot be posted is counted and never stops the run. The clean-up's
// messages come back in meldungen, for the caller to show once its transaction has ended.
Reorganisation reorganisieren(bool entfernen, QStringList& meldungen)
{
    db::Database& d = mandant().Hauptdatenbank;
    Reorganisation r;
    db::Transaktion t;
    bereinigen(&meldungen);
    ui::StatusText(QStringLiteral("Bitte warten! OP-Vorgänge werden gelöscht..."));
    d.Execute(QStringLiteral("DELETE * FROM OPVorgang"), db::dbFailOnError);

    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM JOURNAL ORDER by LfdNr"), db::dbOpenDynaset);
    if (!rs.Eof()) {
        ui::StatusText(QStringLiteral("Bitte warten! Die OP-Buchungen werden neu verbucht..."));
        while (!rs.Eof()) {
            // Read here, where a failure counts: BuchungLesen passes over fields it cannot read.
            (void)rs.Fields(QStringLiteral("LfdNr")).Value();
            BuchungsPaar paar;
            BuchungLesen(2, paar, nullptr, &rs, nullptr);
            // Re-posted as stored, whatever the rows it names.
            if (!OPVerbuchen(paar, nullptr, 1, false, nullptr, false)) {
                ++r.fehlerhaft;
                if (entfernen) vb::weiterBeiFehler([&] { rs.Delete(); });
            }
            rs.MoveNext();
        }
    }
    rs.Close();

    db::Recordset fehl = d.OpenRecordset(
        QStringLiteral("SELECT DISTINCT KontoNr FROM Kontenwerte WHERE KontoNr NOT IN (SELECT KontoNr FROM Konten)"),
        db::dbOpenSnapshot);
    QVariantList nummern;
    while (!fehl.Eof()) {
        nummern << fehl.Fields(0).Value();
        fehl.MoveNext();
    }
    fehl.Close();
    if (!nummern.isEmpty()) {
        ui::StatusText(QStringLiteral("Bitte warten! Fehlkonten werden angelegt..."));
        db::Recordset& konten = mandant().KontenTabelle;
        for (const QVariant& nr : nummern) {
            vb::weiterBeiFehler([&] {
                konten.AddNew();
                konten.Fields(QStringLiteral("KontoNr")).setValue(nr);
                konten.Fields(QStringLiteral("Bezeichnung")).setValue(QStringLiteral("<Fehl-Konto Reorg-Lauf>"));
                konten.Fields(QStringLiteral("Kontoart")).setValue(QStringLiteral("B"));
                konten.Update();
            });
        }
        r.fehlkonten = nummern.size();
    }
    t.commit();
    return r;
}

void fehlkontenMelden(const Reorganisation& r)
{
    if (r.fehlkonten > 0)
        ui::MsgBox(QStringLiteral("Achtung! Es wurden ") + QString::number(r.fehlkonten) + QStringLiteral(" Fehlkonten neu angelegt!"));
}

} // namespace

void NeubuchungenBereinigen() { bereinigen(nullptr); }

void BuchungsReorganisation(bool MitRueckfrage, bool)
{
    const QString titel = QStringLiteral("Buchungs-Reorganisation");
    bool entfernen = false;
    if (MitRueckfrage) {
        if (ui::MsgBox(QStringLiteral("Möchten Sie eine Buchungs-Reorganisation durchführen?\r\rHiermit werden alle vorhandenen "
                                      "Jahre komplett neu verbucht!\rAußerdem wird der gesamte OP-Bereich ebenfalls komplett neu aufgebaut!"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, titel)
            != ui::vbYes)
            return;
        entfernen = ui::MsgBox(QStringLiteral("Sollen fehlerhafte Buchungen entfernt werden?\r\rDie Entfernung erfolgt nur dann, "
                                              "wenn eine Konten- oder OP-Verbuchung\rnicht möglich ist."),
                               ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, titel)
                    == ui::vbYes;
    }
    if (!mandantFrei(QStringLiteral("Die Buchungs-Reorganisation ist nicht möglich!"), QStringLiteral("reorganisiert"))) return;
    Reorganisation r;
    QStringList meldungen;
    try {
        ui::Sanduhr sanduhr;
        r = reorganisieren(entfernen, meldungen);
    } catch (const vb::NummerFehler& f) {
        ui::StatusText(QString());
        zeigen(meldungen);
        ui::MsgBox(QStringLiteral("Die Buchungs-Reorganisation konnte nicht durchgeführt werden, es wurde nichts geändert!\r")
                       + vb::fehlerZeilen(f),
                   ui::vbCritical, titel);
        return;
    }
    zeigen(meldungen);
    fehlkontenMelden(r);
    ui::StatusText(QString());
    if (r.fehlerhaft > 0)
        ui::MsgBox(QStringLiteral("Es wurden ") + QString::number(r.fehlerhaft) + QStringLiteral(" fehlerhafte Buchungen festgestellt")
                   + (entfernen ? QStringLiteral(" und entfernt") : QString()));
}

void BuchungsjahrLoeschen()
{
    const auto& m = mandant();
    if (ui::MsgBox(QStringLiteral("Möchten Sie\r\rdas aktuelle Buchungsjahr: ") + QString::number(m.AktuellesBuchungsjahr)
                       + QStringLiteral("\rbeim aktuellen Mandanten: ") + QString::number(m.AktuelleMandantNr)
                       + QStringLiteral("\r\rjetzt löschen?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Buchungsjahr löschen"))
        != ui::vbYes)
        return;
    if (!mandantFrei(QStringLiteral("Das Buchungsjahr kann nicht gelöscht werden!"), QStringLiteral("geändert"))) return;
    Reorganisation r;
    QStringList meldungen;
    std::optional<db::Fehler> loeschfehler;
    try {
        ui::Sanduhr sanduhr;
        ui::StatusText(QStringLiteral("Bitte warten! Das Jahr wird gelöscht..."));
        ZeitraumSetzen(0);
        const QString sql = QStringLiteral("DELETE * FROM Journal") + QStringLiteral(" WHERE (Belegdatum BETWEEN ")
                            + SQLDatum(zeitraum().ZeitraumVon) + QStringLiteral(" AND ") + SQLDatum(zeitraum().ZeitraumBis)
                            + QStringLiteral(")");
        // The bookings go only together with the open items built anew from the rest.
        db::Transaktion t;
        try {
            mandant().Hauptdatenbank.Execute(sql, db::dbFailOnError);
        } catch (const db::Fehler& f) {
            loeschfehler = f;
        }
        r = reorganisieren(false, meldungen);
        t.commit();
    } catch (const vb::NummerFehler& f) {
        ui::StatusText(QString());
        zeigen(meldungen);
        ui::MsgBox(QStringLiteral("Das Buchungsjahr konnte nicht gelöscht werden, es wurde nichts geändert!\r") + vb::fehlerZeilen(f),
                   ui::vbCritical, QStringLiteral("Buchungsjahr löschen"));
        return;
    }
    if (loeschfehler) ui::MsgBox(QStringLiteral("Fehler beim Löschen des Buchungsjahres!\r\r") + nrBeschreibung(*loeschfehler));
    zeigen(meldungen);
    fehlkontenMelden(r);
    ui::StatusText(QString());
}

void MandantKomprimieren()
{
    if (ui::MsgBox(QStringLiteral("Möchten Sie die aktuelle Mandanten-Datenbank komprimieren?\rEine Datensicherung sollte vorher erstellt worden sein!"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Datenbank komprimieren"))
        != ui::vbYes)
        return;
    const QString datei = MandantDateiname(mandant().AktuelleMandantNr);
    bool komprimiert = false;
    {
        ui::Sanduhr sanduhr;
        HauptdatenbankSchliessen();
        // Refuses while another workstation has the file open, and keeps the file as it was
        // when any step fails.
        komprimiert = DatenbankReparierenKomprimieren(datei, false, false, true);
        if (!HauptdatenbankOeffnen()) return;
    }
    // The unfinished bookings may be another workstation's that is still entering them: purged
    // only when the compaction has shown the file was ours alone.
    if (!komprimiert) {
        ui::StatusText(QString());
        return;
    }
    {
        ui::Sanduhr sanduhr;
        NeubuchungenBereinigen();
    }
    ui::StatusText(QString());
}

void MandantUmkopieren()
{
    // The copy would be a new client among the files of a restore of all clients, and neither it
    // nor the current client could be opened afterwards.
    if (!DatenordnerFrei(programm().DatenVerzeichnis)) return;
    const std::optional<QString> antwort = ui::InputBoxOptional(
        QStringLiteral("Bitte geben Sie die Mandant-Nr an, in den die\rvorhandenen Daten des aktuellen Mandanten\rhineinkopiert "
                       "werden sollen.\r\rDie Mandant-Nr darf noch nicht vorhanden sein."));
    if (!antwort) return;
    bool zahl = false;
    const double wert = antwort->trimmed().toDouble(&zahl);
    if (!zahl) return;
    const int n = int(std::lround(wert));
    if (n < 0 || n > 9999) {
        ui::MsgBox(QStringLiteral("Die Mandant-Nr muss zwischen 0 und 9999 liegen!\r\rBitte wiederholen Sie die Aktion."));
        return;
    }
    const int p = mandant().AktuelleMandantNr;
    const QString quelle = mandantPfad(p);
    const QString ziel = mandantPfad(n);
    // A link holds the number too, even one pointing nowhere: the new client would land where it points.
    if (QFileInfo::exists(ziel) || QFileInfo(ziel).isSymLink()) {
        ui::MsgBox(QStringLiteral("Die Mandant-Nr ist bereits vorhanden!\r\rBitte wiederholen Sie die Aktion und geben eine\rneue Mandant-Nr an."));
        return;
    }
    HauptdatenbankSchliessen();
    mandant().AktuelleMandantNr = -1;
    ui::StatusText(QStringLiteral("Neuer Mandant wird erzeugt! Bitte warten..."));
    {
        ui::Sanduhr sanduhr;
        // The engine builds the copy in a work folder of its own and gives it the client's name
        // only when complete, and only where nothing lies under that name by then.
        QFile::remove(programm().DatenVerzeichnis + QStringLiteral("Temp") + MandantDateiname(n));   // an earlier version's work name
        std::optional<db::Fehler> fehler;
        try {
            db::workspace().CompactDatabase(quelle, ziel, kLocale, db::dbVersion30);
        } catch (const db::Fehler& f) {
            fehler = f;
        }
        bool ok = false;
        if (fehler) {
            ui::MsgBox(QStringLiteral("Bei der Erzeugung des neuen Mandanten ist ein Fehler aufgetreten!\r") + nrBeschreibung(*fehler));
            MandantOeffnen(p, ok);
        } else {
            mandantenliste().MandantenlisteVeraltet = true;
            MandantOeffnen(n, ok);
            if (ok) {
                ui::StatusText(QString());
                ui::MsgBox(QStringLiteral("Der neue Mandant wurde angelegt, aktiviert und umkopiert."));
            } else {
                MandantOeffnen(p, ok);
            }
        }
    }
    ui::StatusText(QString());
}
