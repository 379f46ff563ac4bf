#include "buchung/schreiben.h"

#include "core/belegkreislauf.h"
#include "core/mandant.h"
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

} // namespace

OffeneBuchung::OffeneBuchung(OffeneBuchung&& b) noexcept
    : m_lfdNr(b.m_lfdNr), m_neu(b.m_neu), m_offen(b.m_offen), m_rs(std::move(b.m_rs))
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

std::optional<OffeneBuchung> OffeneBuchung::neu(const QVariantMap& vorbelegung)
{
    for (int versuch = 0; versuch < 20; ++versuch) {
        OffeneBuchung b;
        b.m_neu = true;
        try {
            const QVariant nr = NeueNummerErmitteln(ArtJournal, false);
            if (vb::IsNull(nr)) throw db::Fehler(db::errKeinAktuellerDatensatz);
            b.m_lfdNr = vb::CLng(nr);
            {
                db::Transaktion t;
                db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("Journal"), db::dbOpenTable);
                rs.AddNew();
                for (auto it = vorbelegung.cbegin(); it != vorbelegung.cend(); ++it) rs.Fields(it.key()).setValue(it.value());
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
            ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f), ui::vbInformation,
                       QStringLiteral("Buchungsmaske"));
            return std::nullopt;
        }
    }
    ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), db::Fehler(db::errDoppelterSchluessel)),
               ui::vbInformation, QStringLiteral("Buchungsmaske"));
    return std::nullopt;
}

std::optional<OffeneBuchung> OffeneBuchung::aendern(qint32 lfdNr)
{
    OffeneBuchung b;
    b.m_lfdNr = lfdNr;
    try {
        b.halten();
        return b;
    } catch (const db::Fehler& f) {
        abbrechen(b.m_rs);
        b.m_offen = false;
        ui::MsgBox(QStringLiteral("Fehler beim Versuch, die Daten zu ändern!\r\rNr: ") + QString::number(f.nummer) +
                   QStringLiteral("\rBeschreibung: ") + f.beschreibung);
        return std::nullopt;
    }
}

bool OffeneBuchung::schreiben(const QVariantMap& felder, const BuchungsPaar& paar)
{
    std::optional<db::Transaktion> t;
    try {
        t.emplace(posting::arbeitsbereich());
        for (auto it = felder.cbegin(); it != felder.cend(); ++it) m_rs.Fields(it.key()).setValue(it.value());
        if (m_neu) m_rs.Fields(QStringLiteral("Neubuchung")).setValue(false);
        m_rs.Update();
        m_offen = false;
    } catch (const db::Fehler& f) {
        t.reset();
        ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f), ui::vbInformation,
                   QStringLiteral("Buchungsmaske"));
        // An optimistic edit stays on the row as it was read: once another workstation has
        // changed the booking (3197) or holds it, saving again is refused again rather than
        // writing over their change. Only letting the change go shows the booking as stored now.
        if (m_rs.LockEdits()) wiederHalten();
        return false;
    }
    // The open-item posting shows its own message and rolls back its part; ours follows.
    if (!OPVerbuchen(paar, nullptr, 1, true)) {
        t.reset();
        wiederHalten();
        return false;
    }
    try {
        t->commit();
    } catch (const db::Fehler& f) {
        ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f), ui::vbInformation,
                   QStringLiteral("Buchungsmaske"));
        wiederHalten();
        return false;
    }
    m_neu = false;
    return true;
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
    for (const qint32 lfd : nummern) {
        if (gehalten().contains(lfd)) continue;
        try {
            db::Recordset rs = zeileOeffnen(lfd, db::dbPessimistic);
            if (rs.Eof()) continue;
            rs.Edit();   // refused while another workstation holds the row
            rs.CancelUpdate();
            rs.Delete();
            ++entfernt;
        } catch (const db::Fehler&) {
        }
    }
    return entfernt;
}

bool buchungLoeschen(qint32 lfdNr)
{
    try {
        db::Transaktion t(posting::arbeitsbereich());
        db::Recordset rs = zeileOeffnen(lfdNr);
        if (rs.Eof()) return false;
        BuchungsPaar paar;
        BuchungLesen(1, paar, nullptr, &rs, nullptr);
        if (!OPVerbuchen(paar, nullptr, 1, true)) return false;
        rs.Delete();
        t.commit();
        return true;
    } catch (const db::Fehler& f) {
        ui::MsgBox(fehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f), ui::vbInformation,
                   QStringLiteral("Buchungsmaske"));
        return false;
    }
}

bool buchungAenderbar(const QDate& belegdatum)
{
    return BuchungAenderbarPruefen(belegdatum, QString());
}

} // namespace buchung
