#include "buchung/salden.h"

#include "core/mandant.h"
#include "core/zeitraum.h"
#include "platform/db/database.h"
#include "platform/vb/konvertierung.h"
#include "platform/db/jetsql.h"
#include "posting/kontosaldo.h"

#include <limits>
#include <optional>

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
// The booking as the journal holds it now, when it was stored within [von, bis).
std::optional<BuchungsSatz> gespeichert(qint32 lfdNr, const QDate& von, const QDate& bis)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
        QStringLiteral("SELECT Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA FROM Journal "
                       "WHERE LfdNr = %1 AND Belegdatum >= %2 AND Belegdatum < %3")
            .arg(lfdNr)
            .arg(db::sql::literal(von), db::sql::literal(bis)),
        db::dbOpenSnapshot);
    if (rs.Eof()) return std::nullopt;
    auto betrag = [&](const char* f) { return std::optional<vb::Currency>(vb::CCur(vb::Nz(rs.Fields(QString::fromLatin1(f)).Value(), 0))); };
    BuchungsSatz g;
    g.Ausgangskonto = rs.Fields(QStringLiteral("Ausgangskonto")).Value();
    g.Gegenkonto = rs.Fields(QStringLiteral("Gegenkonto")).Value();
    g.UStKonto = rs.Fields(QStringLiteral("UStKonto")).Value();
    g.Brutto = betrag("Brutto");
    g.Netto = betrag("Netto");
    g.UStBetrag = betrag("UStBetrag");
    g.EA = vb::CBool(vb::Nz(rs.Fields(QStringLiteral("EA")).Value(), false));
    return g;
}

vb::Currency vorsaldoLesen(const QString& konto, const BuchungsSatz& b, const QString& belegnummer)
{
    QDate datum = b.Belegdatum;
    if (!datum.isValid() || datum == BuchungsSatz::nullDatum()) datum = zeitraum().GeschaeftsjahrEnde;
    // The whole months before come from the engine's month sums, which it keeps for an account
    // alone; the month of the booking is read from the journal up to the booking's place in the
    // journal's order (date, document number as text, LfdNr), without the booking itself. A row
    // without a number stands before every number, as in the journal's index.
    const QDate monatsanfang(datum.year(), datum.month(), 1);
    const QString lit = db::sql::literal(konto);
    const QString tag = db::sql::literal(datum);
    const QString nr = db::sql::literal(belegnummer);
    QString tage = QStringLiteral("Belegdatum >= %1 AND (Belegdatum < %2 OR (Belegdatum = %2 AND (Belegnummer IS NULL OR "
                                  "Belegnummer < %3 OR (Belegnummer = %3 AND LfdNr < %4))))")
                       .arg(db::sql::literal(monatsanfang), tag, nr)
                       .arg(b.LfdNr > 0 ? b.LfdNr : std::numeric_limits<qint32>::max());
    if (b.LfdNr > 0) tage += QStringLiteral(" AND LfdNr <> %1").arg(b.LfdNr);
    vb::Currency as, ah, vs, vh, s, h;
    KontoSaldoErmitteln(konto, monatsanfang, datum, as, ah, vs, vh, s, h, false,
                        QStringLiteral("(%1 IN (Ausgangskonto, Gegenkonto, UStKonto))").arg(lit), tage, false, 0);
    vb::Currency vor = as - ah + vs - vh + s - h;
    // A booking being changed that is stored in an earlier month of the year is in those sums.
    if (b.LfdNr > 0) {
        const QDate jahresanfang = mandant().geschaeftsjahr().beginn(mandant().geschaeftsjahr().buchungsjahr(datum));
        if (const auto g = gespeichert(b.LfdNr, jahresanfang, monatsanfang)) {
            vb::Currency soll, haben;
            buchungAufKonto(*g, konto, soll, haben);
            vor = vor - soll + haben;
        }
    }
    return vor;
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

Kontosalden kontosaldenErmitteln(const QString& konto, const BuchungsSatz& b, const QString& belegnummer)
{
    if (konto.isEmpty()) return {};
    return salden(konto, b, vorsaldoLesen(konto, b, belegnummer));
}

Kontosalden Saldenspeicher::fuer(const QString& konto, const BuchungsSatz& b, const QString& belegnummer)
{
    if (konto.isEmpty()) return {};
    for (const Eintrag& e : m_eintraege)
        if (e.konto == konto && e.datum == b.Belegdatum && e.belegnummer == belegnummer && e.lfdNr == b.LfdNr)
            return salden(konto, b, e.vorsaldo);
    const vb::Currency vor = vorsaldoLesen(konto, b, belegnummer);
    if (m_eintraege.size() >= 8) m_eintraege.removeFirst();
    m_eintraege.append({konto, b.Belegdatum, belegnummer, b.LfdNr, vor});
    return salden(konto, b, vor);
}

} // namespace buchung
