#include "posting/korrektur.h"

#include "core/belegkreislauf.h"
#include "core/monatssperren.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/currency.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"
#include "posting/opverbuchen.h"

#include <optional>

namespace {

QVariant negiert(const QVariant& v)
{
    if (vb::IsNull(v)) return v;
    return QVariant::fromValue(-vb::CCur(v));
}

void abbrechen(db::Recordset& rs)
{
    vb::weiterBeiFehler([&] {
        if (rs.EditMode() != db::dbEditNone) rs.CancelUpdate();
    });
}

const QString kBuchungsfehler = QStringLiteral("Die Korrekturbuchung wird wegen Buchungsfehler nicht durchgeführt!");
const QString kAbgeschlossen = QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!");

} // namespace

QString KorrekturbuchungFehlerText() { return kBuchungsfehler; }
QString BuchungsmonatAbgeschlossenText() { return kAbgeschlossen; }

bool KorrekturbuchungErstellen(db::Recordset& Rs, const Feldwerte& gezeigt)
{
    // Every way this ends without the reversal tells the user so, once the transaction has taken
    // back whatever was written up to there: a box waiting for its answer holds up no other
    // workstation's writes.
    std::optional<db::Transaktion> transaktion;
    QString opMeldung;   // the open-item posting's own, told first
    const auto scheitern = [&](const QString& meldung) {
        abbrechen(Rs);
        transaktion.reset();
        if (!opMeldung.isEmpty()) ui::MsgBox(opMeldung);
        ui::MsgBox(meldung);
        return false;
    };
    try {
        transaktion.emplace(posting::arbeitsbereich());
    } catch (const db::Fehler&) {
        return scheitern(kBuchungsfehler);
    }

    // Mark the booking and add its copy; any failure here ends the reversal at once.
    try {
        // The booking as stored now, read under the transaction's write lock (and held, where
        // records are locked): the window's copy may be older than another workstation's
        // reversal, change, delete or month closing. A reversed booking is not reversed a second
        // time, nor one that no longer holds what its user chose to reverse.
        Rs.Edit();
        if (vb::CBool(vb::Nz(Rs.Fields(QStringLiteral("Korrekturbuchung")).Value(), false))) return scheitern(kBuchungsfehler);
        for (const auto& [name, wert] : gezeigt)
            if (!WieGezeigt(Rs.Fields(name).Value(), wert)) return scheitern(kBuchungsfehler);
        if (const QVariant datum = Rs.Fields(QStringLiteral("Belegdatum")).Value();
            !vb::IsNull(datum) && MonatssperrenJeJahr().gesperrt(vb::CDate(datum).date()))
            return scheitern(kAbgeschlossen);
        const db::FieldCollection felder = Rs.Fields();
        QVariantList werte;
        QStringList namen;
        for (int i = 0; i < felder.Count(); ++i) {
            namen << felder.Item(i).Name();
            werte << felder.Item(i).Value();
        }
        Rs.Fields(QStringLiteral("Korrekturbuchung")).setValue(true);
        Rs.Update();

        Rs.AddNew();
        for (int i = 0; i < namen.size(); ++i) Rs.Fields(namen.at(i)).setValue(werte.at(i));
        const QVariant nr = NeueNummerErmitteln(ArtJournal, false);
        if (vb::IsNull(nr)) throw db::Fehler(db::errKeinAktuellerDatensatz);
        Rs.Fields(QStringLiteral("LfdNr")).setValue(nr);
        Rs.Fields(QStringLiteral("Korrekturbuchung")).setValue(true);
    } catch (const vb::NummerFehler&) {
        // Most often the booking is held by another workstation, or it was deleted there.
        return scheitern(kBuchungsfehler);
    }

    // The copy must be negated completely before it may be written: a half-made copy would
    // double the booking instead of cancelling it.
    bool vollstaendig = true;
    BuchungsPaar paar;
    try {
        const QVariant beleg = Rs.Fields(QStringLiteral("Belegnummer")).Value();
        Rs.Fields(QStringLiteral("Buchungstext"))
            .setValue(QStringLiteral("Generalumkehr zu Beleg-Nr: ") + (vb::IsNull(beleg) ? QString() : vb::CStr(beleg)));
        for (const QString& n : {QStringLiteral("Brutto"), QStringLiteral("Netto"), QStringLiteral("UStBetrag")})
            Rs.Fields(n).setValue(negiert(Rs.Fields(n).Value()));
        BuchungLesen(2, paar, nullptr, &Rs, nullptr);
    } catch (const vb::NummerFehler&) {
        vollstaendig = false;
    }

    // The reversal names what the booking named, as it is stored: a person deleted since does not
    // keep the booking from being reversed.
    if (!vollstaendig || !OPVerbuchen(paar, nullptr, 1, true, &opMeldung, false)) return scheitern(kBuchungsfehler);

    try {
        Rs.Update();
        transaktion->commit();
    } catch (const db::Fehler&) {
        return scheitern(kBuchungsfehler);
    }
    return true;
}

bool BuchungAenderbarPruefen(const QDate& Belegdatum, const QString& OPText)
{
    // The locks of the year the booking belongs to, not of the year being worked in, and as
    // stored now: another workstation may have closed the month since this one read its locks.
    if (Belegdatum.isValid() && MonatssperrenJeJahr().gesperrt(Belegdatum)) {
        ui::MsgBox(kAbgeschlossen);
        return false;
    }
    if (!OPText.isEmpty()) {
        ui::MsgBox(QStringLiteral("Die Buchung enthält OP-Angaben!\rEine Änderung ist nur in der normalen Buchungsmaske möglich!"));
        return false;
    }
    return true;
}
