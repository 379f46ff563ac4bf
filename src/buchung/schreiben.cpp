#include "buchung/schreiben.h"

#include "buchung/pruefung.h"
#include "core/belegkreislauf.h"
#include "core/bezuege.h"
#include "core/mandant.h"
#include "core/monatssperren.h"
#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/konvertierung.h"
#include "posting/korrektur.h"
#include "posting/opverbuchen.h"

#include <QSet>
#include <optional>

namespace buchung {

namespace {

db::Database& datenbank() { return mandant().Hauptdatenbank; }

// The rows this workstation holds: its own lock does not keep its own clean-up away.
QSet<qint32>& gehalten()
{
    static QSet<qint32> zeilen;
    return zeilen;
}

// The row in the client's locking mode: pessimistic, or optimistic under "NOSATZSPERRE", where
// an edit holds nothing and a write over a row changed since the edit began is refused (3197).
db::Recordset zeileOeffnen(qint32 lfd, int sperrart = programm().SatzsperreModus)
{
    return datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenDynaset, 0, sperrart);
}

void abbrechen(db::Recordset& rs)
{
    try {
        if (rs.EditMode() != db::dbEditNone) rs.CancelUpdate();
    } catch (const db::Fehler&) {
    }
}

QString fehlerText(const QString& kopf, const vb::NummerFehler& f)
{
    return kopf + QStringLiteral("\rNr: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ") + f.beschreibung;
}

// What a booking's state says about a change, from its row as stored.
struct Gespeichert {
    bool vorhanden = false;
    bool umgekehrt = false;   // a correction booking: neither changed nor reversed again
    QDate belegdatum;
};

Gespeichert gespeichert(qint32 lfd)
{
    Gespeichert g;
    db::Recordset rs = datenbank().OpenRecordset(
        QStringLiteral("SELECT Belegdatum, Korrekturbuchung FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenSnapshot);
    if (rs.Eof()) return g;
    g.vorhanden = true;
    if (const QVariant d = rs.Fields(0).Value(); !vb::IsNull(d)) g.belegdatum = vb::CDate(d).date();
    g.umgekehrt = vb::CBool(vb::Nz(rs.Fields(1).Value(), false));
    return g;
}

} // namespace

OffeneBuchung::OffeneBuchung(OffeneBuchung&& b) noexcept
    : m_lfdNr(b.m_lfdNr), m_neu(b.m_neu), m_offen(b.m_offen), m_umgekehrt(b.m_umgekehrt), m_titel(std::move(b.m_titel)),
      m_rs(std::move(b.m_rs))
{
    b.m_offen = false;
    b.m_lfdNr = 0;
}

OffeneBuchung& OffeneBuchung::operator=(OffeneBuchung&& b) noexcept
{
    if (this == &b) return *this;
    if (m_offen) abbrechen(m_rs);
    if (m_lfdNr > 0) gehalten().remove(m_lfdNr);
    m_lfdNr = b.m_lfdNr;
    m_neu = b.m_neu;
    m_offen = b.m_offen;
    m_umgekehrt = b.m_umgekehrt;
    m_titel = std::move(b.m_titel);
    m_rs = std::move(b.m_rs);
    b.m_offen = false;
    b.m_lfdNr = 0;
    return *this;
}

OffeneBuchung::~OffeneBuchung()
{
    if (m_offen) abbrechen(m_rs);
    if (m_lfdNr > 0) gehalten().remove(m_lfdNr);
}

bool OffeneBuchung::halten()
{
    // A new booking is held in every mode: its lock is what tells other workstations that it is
    // still being typed and not abandoned.
    m_rs = zeileOeffnen(m_lfdNr, m_neu ? int(db::dbPessimistic) : programm().SatzsperreModus);
    if (m_rs.Eof()) throw db::Fehler(db::errKeinAktuellerDatensatz);
    m_rs.Edit();
    m_offen = true;
    gehalten().insert(m_lfdNr);
    return true;
}

std::optional<OffeneBuchung> OffeneBuchung::neu(const QVariantMap& vorbelegung, const QString& titel)
{
    for (int versuch = 0; versuch < 20; ++versuch) {
        OffeneBuchung b;
        b.m_neu = true;
        b.m_titel = titel;
        try {
            const QVariant nr = NeueNummerErmitteln(ArtJournal, false);
            if (vb::IsNull(nr)) throw db::Fehler(db::errKeinAktuellerDatensatz);
            b.m_lfdNr = vb::CLng(nr);
            {
                db::Transaktion t;
                db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("Journal"), db::dbOpenTable);
                rs.AddNew();
                // A copied account (or person) deleted since the booking it comes from was
                // read is not carried into the new row.
                for (auto it = vorbelegung.cbegin(); it != vorbelegung.cend(); ++it)
                    if (BezugVorhanden(datenbank(), QStringLiteral("Journal"), it.key(), it.value())) rs.Fields(it.key()).setValue(it.value());
                rs.Fields(QStringLiteral("LfdNr")).setValue(b.m_lfdNr);
                rs.Fields(QStringLiteral("Neubuchung")).setValue(true);
                rs.Update();
                t.commit();
            }
            b.halten();
            return b;
        } catch (const db::Fehler& f) {
            // Another workstation took this number between our look and our write.
            if (f.nummer == db::errDoppelterSchluessel) continue;
            ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f), ui::vbInformation, titel);
            return std::nullopt;
        }
    }
    ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), db::Fehler(db::errDoppelterSchluessel)),
               ui::vbInformation, titel);
    return std::nullopt;
}

std::optional<OffeneBuchung> OffeneBuchung::aendern(qint32 lfdNr, const QString& titel)
{
    OffeneBuchung b;
    b.m_lfdNr = lfdNr;
    b.m_titel = titel;
    bool abgeschlossen = false;
    try {
        // Whether the booking may still be changed is read from its row and the month locks as
        // stored, under the write lock, and the row is taken in the same breath: the journal the
        // user saw may be older than another workstation's reversal or month closing.
        db::Transaktion t(posting::arbeitsbereich());
        const Gespeichert g = gespeichert(lfdNr);
        if (g.vorhanden && g.umgekehrt) return std::nullopt;
        abgeschlossen = g.vorhanden && g.belegdatum.isValid() && MonatssperrenJeJahr().gesperrt(g.belegdatum);
        if (!abgeschlossen) {
            b.halten();
            t.commit();
            return b;
        }
    } catch (const db::Fehler& f) {
        abbrechen(b.m_rs);
        b.m_offen = false;
        ui::MsgBox(QStringLiteral("Fehler beim Versuch, die Daten zu ändern!\r\rNr: ") + QString::number(f.nummer) +
                   QStringLiteral("\rBeschreibung: ") + f.beschreibung);
        return std::nullopt;
    }
    // Told once the transaction has ended.
    if (abgeschlossen) ui::MsgBox(BuchungsmonatAbgeschlossenText());
    return std::nullopt;
}

bool OffeneBuchung::schreiben(const QVariantMap& felder, const BuchungsPaar& paar)
{
    std::optional<db::Transaktion> t;
    m_umgekehrt = false;
    m_fehlendesKonto.clear();
    m_fehlenderOrt.clear();
    try {
        t.emplace(posting::arbeitsbereich());
        // The booking and the month locks as stored now, whatever was read when the entry
        // began: a booking reversed meanwhile is not changed beside its reversal, and nothing is
        // written into a month closed meanwhile, nor taken out of one.
        MonatssperrenJeJahr sperren;
        bool abgeschlossen = false;
        if (!m_neu) {
            const Gespeichert g = gespeichert(m_lfdNr);
            m_umgekehrt = g.vorhanden && g.umgekehrt;
            abgeschlossen = g.vorhanden && g.belegdatum.isValid() && sperren.gesperrt(g.belegdatum);
        }
        if (const QVariant d = felder.value(QStringLiteral("Belegdatum")); !abgeschlossen && d.isValid() && !vb::IsNull(d))
            abgeschlossen = sperren.gesperrt(vb::CDate(d).date());
        if (m_umgekehrt || abgeschlossen) {
            t.reset();
            if (!m_umgekehrt)
                ui::MsgBox(QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist keine Buchung mehr möglich!"));
            return false;
        }
        // The accounts as stored now: the checks read them when the user saved, and a question of
        // theirs may have stood open since, while another workstation deleted one.
        m_fehlendesKonto = fehlenderBezugLesen(felder, {QStringLiteral("Ausgangskonto"), QStringLiteral("Gegenkonto"), QStringLiteral("UStKonto")});
        if (!m_fehlendesKonto.isEmpty()) {
            t.reset();
            ui::MsgBox(m_fehlendesKonto == u"UStKonto"
                           ? QStringLiteral("Für den USt-Betrag ist kein USt-Konto angegeben!") + kKorrigieren
                           : QStringLiteral("Das Konto für das ") + m_fehlendesKonto + QStringLiteral(" fehlt!") + kKorrigieren,
                       ui::vbOKOnly, ui::kStandardTitel);
            return false;
        }
        // So are its building and flat: one deleted there fails the write as the engine fails a
        // row naming a row that is not there, and the entry stays for choosing again.
        m_fehlenderOrt = fehlenderBezugLesen(felder, {QStringLiteral("ObjektNr"), QStringLiteral("WohnungNr")});
        if (!m_fehlenderOrt.isEmpty()) throw db::Fehler(db::errBezugFehlt, BezugTabelle(QStringLiteral("Journal"), m_fehlenderOrt));
        for (auto it = felder.cbegin(); it != felder.cend(); ++it) m_rs.Fields(it.key()).setValue(it.value());
        if (m_neu) m_rs.Fields(QStringLiteral("Neubuchung")).setValue(false);
        m_rs.Update();
        m_offen = false;
    } catch (const db::Fehler& f) {
        t.reset();
        ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f), ui::vbInformation, m_titel);
        // An optimistic edit stays on the row as it was read: once another workstation has
        // changed the booking (3197) or holds it, saving again is refused again rather than
        // writing over their change. Only letting the change go shows the booking as stored now.
        if (m_rs.LockEdits()) wiederHalten();
        return false;
    }
    // The open-item posting rolls back its part; ours follows, and then its message is shown.
    QString opMeldung;
    if (!OPVerbuchen(paar, nullptr, 1, true, &opMeldung)) {
        t.reset();
        if (!opMeldung.isEmpty()) ui::MsgBox(opMeldung);
        wiederHalten();
        return false;
    }
    try {
        t->commit();
    } catch (const db::Fehler& f) {
        ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f), ui::vbInformation, m_titel);
        wiederHalten();
        return false;
    }
    m_neu = false;
    return true;
}

QString OffeneBuchung::fehlenderBezugLesen(const QVariantMap& felder, std::initializer_list<QString> namen)
{
    for (const QString& feld : namen) {
        if (!felder.contains(feld)) continue;
        const QVariant wert = felder.value(feld);
        // A change that keeps a reference names nothing new: the row stays as it was stored.
        if (!m_neu && vb::CStr(vb::Nz(m_rs.Fields(feld).Value(), QString())).trimmed() == vb::CStr(vb::Nz(wert, QString())).trimmed())
            continue;
        if (!BezugVorhanden(datenbank(), QStringLiteral("Journal"), feld, wert)) return feld;
    }
    return {};
}

void OffeneBuchung::wiederHalten()
{
    abbrechen(m_rs);
    m_offen = false;
    try {
        halten();
    } catch (const db::Fehler&) {
    }
}

void OffeneBuchung::verwerfen()
{
    if (m_offen) abbrechen(m_rs);
    m_offen = false;
    if (!m_neu || m_lfdNr <= 0) return;
    try {
        datenbank().Execute(QStringLiteral("DELETE FROM Journal WHERE LfdNr = %1 AND Neubuchung = True").arg(m_lfdNr),
                            db::dbFailOnError);
    } catch (const db::Fehler&) {
    }
    m_neu = false;
}

void (*verwaisteNeubuchungenHaken)() = nullptr;

int verwaisteNeubuchungenEntfernen()
{
    int entfernt = 0;
    QList<qint32> nummern;
    try {
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT LfdNr FROM Journal WHERE Neubuchung = True"),
                                                     db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) nummern << vb::CLng(rs.Fields(0).Value());
    } catch (const db::Fehler&) {
        return 0;
    }
    if (verwaisteNeubuchungenHaken) verwaisteNeubuchungenHaken();
    for (const qint32 lfd : nummern) {
        if (gehalten().contains(lfd)) continue;
        // Only while the row is still unfinished: one saved since the look above is a booking
        // now. A row another workstation holds (it is still being typed) refuses the statement.
        try {
            datenbank().Execute(QStringLiteral("DELETE FROM Journal WHERE LfdNr = %1 AND Neubuchung = True").arg(lfd),
                                db::dbFailOnError);
            entfernt += datenbank().RecordsAffected();
        } catch (const db::Fehler&) {
        }
    }
    return entfernt;
}

Feldwerte gezeigteBuchung(const db::Recordset& rs)
{
    Feldwerte f;
    for (const char* name : {"LfdNr", "Belegdatum", "Belegnummer", "Vorlagennummer", "Buchungstext", "Ausgangskonto", "Gegenkonto",
                             "UStKonto", "UStProzent", "Brutto", "UStBetrag", "Netto", "EA", "Rechenart", "Buchungsart",
                             "Rücklagenausgabe", "ObjektNr", "WohnungNr", "OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt",
                             "OPZahlungsArt", "OPVorgangsDatum", "OPFaelligDatum", "OPHausVorgang", "OPVorgangsNrIntern"}) {
        const QString n = QString::fromUtf8(name);
        f << qMakePair(n, rs.Fields(n).Value());
    }
    return f;
}

bool buchungLoeschen(qint32 lfdNr, const Feldwerte& gezeigt, const QString& titel)
{
    QString opMeldung;
    bool abgeschlossen = false;
    try {
        db::Transaktion t(posting::arbeitsbereich());
        // The booking as stored, under the write lock: deleted meanwhile, there is nothing left
        // to take back; changed meanwhile, it is not the booking the user chose to delete; its
        // month closed meanwhile, nothing in it changes any more (said once the transaction has
        // ended).
        db::Recordset rs = zeileOeffnen(lfdNr);
        if (rs.Eof()) return false;
        for (const auto& [name, wert] : gezeigt)
            if (!WieGezeigt(rs.Fields(name).Value(), wert)) return false;
        const QVariant d = rs.Fields(QStringLiteral("Belegdatum")).Value();
        abgeschlossen = !vb::IsNull(d) && MonatssperrenJeJahr().gesperrt(vb::CDate(d).date());
        if (!abgeschlossen) {
            BuchungsPaar paar;
            BuchungLesen(1, paar, nullptr, &rs, nullptr);
            if (OPVerbuchen(paar, nullptr, 1, true, &opMeldung)) {
                rs.Delete();
                t.commit();
                return true;
            }
        }
    } catch (const db::Fehler& f) {
        ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f), ui::vbInformation, titel);
        return false;
    }
    // Told once the transaction has ended: the month is closed, or the open item could not be
    // taken back (its own message).
    if (abgeschlossen) ui::MsgBox(BuchungsmonatAbgeschlossenText());
    else if (!opMeldung.isEmpty()) ui::MsgBox(opMeldung);
    return false;
}

bool buchungAenderbar(const QDate& belegdatum)
{
    return BuchungAenderbarPruefen(belegdatum, QString());
}

} // namespace buchung
