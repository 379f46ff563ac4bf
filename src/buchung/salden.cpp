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

namespace {
vb::Currency vorsaldoLesen(const QString& konto, const BuchungsSatz& b)
{
    QDate datum = b.Belegdatum;
    if (!datum.isValid() || datum == BuchungsSatz::nullDatum()) datum = zeitraum().GeschaeftsjahrEnde;
    const QString lit = db::sql::literal(konto);
    QString bedingung = QStringLiteral("(%1 IN (Ausgangskonto, Gegenkonto, UStKonto))").arg(lit);
    if (b.LfdNr > 0) bedingung += QStringLiteral(" AND LfdNr <> %1").arg(b.LfdNr);
    vb::Currency as, ah, vs, vh, s, h;
    // The year up to the day before from the engine, the day itself as the period.
    KontoSaldoErmitteln(konto, datum, datum, as, ah, vs, vh, s, h, false, bedingung,
                        QStringLiteral("Belegdatum = ") + db::sql::literal(datum), false, 0);
    return as - ah + vs - vh + s - h;
}

Kontosalden salden(const QString& konto, const BuchungsSatz& b, vb::Currency vor)
{
    Kontosalden k;
    aufSeite(vor, k.soll[0], k.haben[0]);
    buchungAufKonto(b, konto, k.soll[1], k.haben[1]);
    aufSeite(vor + k.soll[1] - k.haben[1], k.soll[2], k.haben[2]);
    return k;
}
} // namespace

Kontosalden kontosaldenErmitteln(const QString& konto, const BuchungsSatz& b)
{
    if (konto.isEmpty()) return {};
    return salden(konto, b, vorsaldoLesen(konto, b));
}

Kontosalden Saldenspeicher::fuer(const QString& konto, const BuchungsSatz& b)
{
    if (konto.isEmpty()) return {};
    for (const Eintrag& e : m_eintraege)
        if (e.konto == konto && e.datum == b.Belegdatum && e.lfdNr == b.LfdNr) return salden(konto, b, e.vorsaldo);
    const vb::Currency vor = vorsaldoLesen(konto, b);
    if (m_eintraege.size() >= 8) m_eintraege.removeFirst();
    m_eintraege.append({konto, b.Belegdatum, b.LfdNr, vor});
    return salden(konto, b, vor);
}

} // namespace buchung
