#include "posting/korrektur.h"

#include "core/belegkreislauf.h"
#include "core/mandant.h"
#include "core/zeitraum.h"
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

} // namespace

bool KorrekturbuchungErstellen(db::Recordset& Rs)
{
    // Every way this ends without the reversal tells the user so; the transaction takes back
    // whatever was written up to there.
    std::optional<db::Transaktion> transaktion;
    try {
        transaktion.emplace(posting::arbeitsbereich());
    } catch (const db::Fehler&) {
        ui::MsgBox(kBuchungsfehler);
        return false;
    }

    // Mark the booking and add its copy; any failure here ends the reversal at once.
    try {
        const db::FieldCollection felder = Rs.Fields();
        QVariantList werte;
        QStringList namen;
        for (int i = 0; i < felder.Count(); ++i) {
            namen << felder.Item(i).Name();
            werte << felder.Item(i).Value();
        }
        Rs.Edit();
        Rs.Fields(QStringLiteral("Korrekturbuchung")).setValue(true);
        Rs.Update();

        Rs.AddNew();
        for (int i = 0; i < namen.size(); ++i) Rs.Fields(namen.at(i)).setValue(werte.at(i));
        const QVariant nr = NeueNummerErmitteln(ArtJournal, false);
        if (vb::IsNull(nr)) throw db::Fehler(db::errKeinAktuellerDatensatz);
        Rs.Fields(QStringLiteral("LfdNr")).setValue(nr);
        Rs.Fields(QStringLiteral("Korrekturbuchung")).setValue(true);
    } catch (const vb::NummerFehler&) {
        // Most often the booking is held by another workstation.
        abbrechen(Rs);
        ui::MsgBox(kBuchungsfehler);
        return false;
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

    if (!vollstaendig || !OPVerbuchen(paar, nullptr, 1, true)) {
        ui::MsgBox(kBuchungsfehler);
        abbrechen(Rs);
        return false;
    }

    try {
        Rs.Update();
        transaktion->commit();
    } catch (const db::Fehler&) {
        abbrechen(Rs);
        ui::MsgBox(kBuchungsfehler);
        return false;
    }
    return true;
}

bool BuchungAenderbarPruefen(const QDate& Belegdatum, const QString& OPText)
{
    const Geschaeftsjahr gj = mandant().geschaeftsjahr();
    const int f = gj.fiskalMonat(Belegdatum.month());
    // The locks of the year the booking belongs to, not of the year being worked in.
    const int jahr = gj.buchungsjahr(Belegdatum);
    std::array<bool, 13> sperren = zeitraum().MonatSperren;
    if (jahr != mandant().AktuellesBuchungsjahr) {
        const auto wert = EinstellungLesenGeprueft(MonatSperreSchluessel(jahr));
        sperren = wert ? MonatSperrenAusText(*wert) : std::array<bool, 13>{};
    }
    if (f >= 1 && f <= 12 && sperren[f]) {
        ui::MsgBox(QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!"));
        return false;
    }
    if (!OPText.isEmpty()) {
        ui::MsgBox(QStringLiteral("Die Buchung enthält OP-Angaben!\rEine Änderung ist nur in der normalen Buchungsmaske möglich!"));
        return false;
    }
    return true;
}
