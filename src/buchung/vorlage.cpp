/*
 * Stores and reads booking templates, merges a template into the entry being typed, and looks up
 * the VAT that an account brings along. A template read from its row becomes a `Vorlage`, and
 * merging that into an `Eingabe` ends by recalculating the amounts. The VAT lookup goes in two
 * steps through Konten, first the account, then the VAT account it names. Read errors show no
 * message: they come back as nullopt or a rate of 0, just like a row that is not there.
 */
#include "buchung/vorlage.h"

#include "core/belegkreislauf.h"
#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/transaktion.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/opverbuchen.h"

namespace buchung {

namespace {
// `feld` must be plain ASCII: fromLatin1 would turn an umlaut from a UTF-8 source into two
// characters, and the field would not be found.
QString text(const db::Recordset& rs, const char* feld)
{
    const QVariant v = rs.Fields(QString::fromLatin1(feld)).Value();
    return vb::IsNull(v) ? QString() : v.toString();
}
// Null and a stored 0 give the same result, so `vorlageEinsetzen` treats both as an amount the
// template does not set.
vb::Currency geld(const db::Recordset& rs, const char* feld)
{
    const QVariant v = rs.Fields(QString::fromLatin1(feld)).Value();
    return vb::IsNull(v) ? vb::Currency() : vb::CCur(v);
}
double zahl(const db::Recordset& rs, const char* feld)
{
    const QVariant v = rs.Fields(QString::fromLatin1(feld)).Value();
    return vb::IsNull(v) ? 0.0 : v.toDouble();
}
} // namespace

std::optional<int> vorlageAnlegen(const QVariantMap& felder)
{
    try {
        // Under the write lock no other workstation takes the number between our look and our
        // write.
        db::Transaktion t(posting::arbeitsbereich());
        const QVariant nr = NeueNummerErmitteln(ArtVorlagen, false);
        if (vb::IsNull(nr)) return std::nullopt;
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("Buchungsvorlagen"), db::dbOpenTable);
        rs.AddNew();
        rs.Fields(QStringLiteral("Nr")).setValue(qint16(vb::CLng(nr)));
        // `felder` must not contain Nr: it is written after the number drawn above and would
        // replace it, while the caller still got the drawn one.
        for (auto it = felder.cbegin(); it != felder.cend(); ++it) rs.Fields(it.key()).setValue(it.value());
        rs.Update();
        rs.Close();
        t.commit();
        return vb::CLng(nr);
    } catch (const vb::NummerFehler&) {
        return std::nullopt;
    }
}

std::optional<Vorlage> vorlageLesen(int nr)
{
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT * FROM Buchungsvorlagen WHERE Nr = %1").arg(nr), db::dbOpenSnapshot);
        if (rs.Eof()) return std::nullopt;
        Vorlage v;
        v.Nr = nr;
        v.Buchungstext = text(rs, "Buchungstext");
        v.Ausgangskonto = text(rs, "Ausgangskonto");
        v.Gegenkonto = text(rs, "Gegenkonto");
        v.UStKonto = text(rs, "UStKonto");
        v.UStProzent = zahl(rs, "UStProzent");
        v.Brutto = geld(rs, "Brutto");
        v.Netto = geld(rs, "Netto");
        v.UStBetrag = geld(rs, "UStBetrag");
        v.Rechenart = text(rs, "Rechenart");
        v.EA = vb::CBool(rs.Fields(QStringLiteral("EA")).Value());
        v.FreieBuchung = vb::CBool(rs.Fields(QStringLiteral("FreieBuchung")).Value());
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void vorlageEinsetzen(const Vorlage& v, Eingabe& e, bool mitLoeschung)
{
    // Locks left by an earlier template are dropped first, so an account this template leaves
    // alone stays in the entry but can be edited.
    e.KontoAusgangGesperrt = false;
    e.KontoGegenGesperrt = false;
    e.FreieBuchung = v.FreieBuchung;
    // An empty booking text keeps the entry's text, even with `mitLoeschung`.
    if (!v.Buchungstext.isEmpty()) e.Buchungstext = v.Buchungstext;
    if (!v.Ausgangskonto.isEmpty() || mitLoeschung) {
        e.KontoAusgang = v.Ausgangskonto;
        // With `mitLoeschung` an empty template account clears the field, and the cleared field
        // stays unlocked.
        e.KontoAusgangGesperrt = !e.KontoAusgang.isEmpty();
    }
    if (!v.Gegenkonto.isEmpty() || mitLoeschung) {
        e.KontoGegen = v.Gegenkonto;
        e.KontoGegenGesperrt = !e.KontoGegen.isEmpty();
    }
    e.KontoUSt = v.UStKonto;
    // Without a VAT account the rate is dropped: a template with 19 and no account gives 0.
    e.UStProzent = v.UStKonto.isEmpty() ? 0.0 : v.UStProzent;

    const vb::Currency null;
    // With 100 in the entry and 0 in the template, 100 stays, or becomes 0 under `mitLoeschung`.
    auto uebernehmen = [&](vb::Currency& feld, vb::Currency wert) {
        if (wert != null) feld = wert;
        else if (mitLoeschung) feld = null;
    };
    uebernehmen(e.betraege.Brutto, v.Brutto);
    uebernehmen(e.betraege.Netto, v.Netto);
    uebernehmen(e.betraege.UStBetrag, v.UStBetrag);
    if (!v.Rechenart.isEmpty()) {
        const int k = rechenartIndex(v.Rechenart);
        // A calculation kind that is not recognised leaves the entry's kind as it was.
        if (k >= 0) e.rechenart = k;
    }
    e.EA = v.EA;
    // Must come last, since it works with the amounts, kind and rate set above.
    betraegeBerechnen(e.betraege, FeldKeins, e.rechenart, e.UStProzent);
}

std::optional<UStVorgabe> ustVonKonto(const QString& kontoNr)
{
    using db::sql::literal;
    if (kontoNr.isEmpty()) return std::nullopt;
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Kontoart, AutomatikUSt FROM Konten WHERE KontoNr = %1").arg(literal(kontoNr)), db::dbOpenSnapshot);
        if (rs.Eof()) return std::nullopt;
        const QString art = text(rs, "Kontoart").toUpper();
        if (art != QLatin1String("A") && art != QLatin1String("E")) return std::nullopt;
        UStVorgabe u;
        u.UStKonto = text(rs, "AutomatikUSt");
        if (!u.UStKonto.isEmpty()) u.UStProzent = ustProzentVonKonto(u.UStKonto);
        // An empty `UStKonto` with rate 0 means "no VAT", unlike nullopt, which gives no VAT
        // default at all.
        return u;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double ustProzentVonKonto(const QString& ustKonto)
{
    using db::sql::literal;
    if (ustKonto.isEmpty()) return 0;
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT UStProzent FROM Konten WHERE KontoNr = %1").arg(literal(ustKonto)), db::dbOpenSnapshot);
        if (rs.Eof()) return 0;
        return zahl(rs, "UStProzent");
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace buchung
