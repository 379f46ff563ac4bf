#include "buchung/salden.h"

#include "core/zeitraum.h"
#include "platform/db/jetsql.h"
#include "posting/kontosaldo.h"

namespace buchung {

namespace {
void aufSeite(vb::Currency saldo, vb::Currency& soll, vb::Currency& haben)
{
    soll = saldo > vb::Currency() ? saldo : vb::Currency();
    haben = saldo < vb::Currency() ? -saldo : vb::Currency();
}
} // namespace

void buchungAufKonto(const BuchungsSatz& b, const QString& konto, vb::Currency& soll, vb::Currency& haben)
{
    soll = haben = vb::Currency();
    if (konto.isEmpty()) return;
    const vb::Currency brutto = b.Brutto.value_or(vb::Currency());
    const vb::Currency netto = b.Netto.value_or(vb::Currency());
    const vb::Currency ust = b.UStBetrag.value_or(vb::Currency());
    // Income: the Ausgangskonto receives the gross amount, the Gegenkonto the net amount and the
    // VAT account the VAT as credit; an expense the other way round.
    vb::Currency& zuAusgang = b.EA ? haben : soll;
    vb::Currency& zuGegen = b.EA ? soll : haben;
    if (b.Ausgangskonto.toString() == konto) zuAusgang += brutto;
    if (b.Gegenkonto.toString() == konto) zuGegen += netto;
    if (b.UStKonto.toString() == konto) zuGegen += ust;
}

Kontosalden kontosaldenErmitteln(const QString& konto, const BuchungsSatz& b)
{
    Kontosalden k;
    if (konto.isEmpty()) return k;
    QDate datum = b.Belegdatum;
    if (!datum.isValid() || datum == BuchungsSatz::nullDatum()) datum = zeitraum().GeschaeftsjahrEnde;
    const QString lit = db::sql::literal(konto);
    QString bedingung = QStringLiteral("(%1 IN (Ausgangskonto, Gegenkonto, UStKonto))").arg(lit);
    if (b.LfdNr > 0) bedingung += QStringLiteral(" AND LfdNr <> %1").arg(b.LfdNr);
    vb::Currency as, ah, vs, vh, s, h;
    // The year up to the day before from the engine, the day itself as the period.
    KontoSaldoErmitteln(konto, datum, datum, as, ah, vs, vh, s, h, false, bedingung,
                        QStringLiteral("Belegdatum = ") + db::sql::literal(datum), false, 0);
    const vb::Currency vor = as - ah + vs - vh + s - h;
    aufSeite(vor, k.soll[0], k.haben[0]);
    buchungAufKonto(b, konto, k.soll[1], k.haben[1]);
    aufSeite(vor + k.soll[1] - k.haben[1], k.soll[2], k.haben[2]);
    return k;
}

} // namespace buchung
