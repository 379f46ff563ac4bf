/*
 * Fills one half of a BuchungsPaar from a journal recordset, a grid or the booking window, taking
 * the first of these that is present. Each member is read in its own call of lesen, and the
 * converters throw on values they do not accept, so one bad value costs only its own member and
 * the rest are still read. What a member held before the call therefore matters: in a fresh record
 * it is the default, in a reused one the previous booking's value. The open-item part goes through
 * opTeilLesen for the recordset and the window; the grid supplies none.
 */
#include "posting/buchungssatz.h"

#include "platform/db/fehler.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"

#include <functional>

namespace {

// Reads one member; any failure to read or convert keeps what the member held.
template <typename F>
void lesen(F&& f)
{
    // The value is worked out before the assignment inside f, so a throw on the way leaves the
    // member untouched.
    vb::weiterBeiFehler(std::forward<F>(f));
}

QVariant feld(const db::Recordset& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).Value();
}

// Null throws instead of becoming 0, so the member keeps its value; in a fresh record LfdNr then
// stays 0, which marks an element without a booking.
qint32 alsLong(const QVariant& v)
{
    if (vb::IsNull(v)) throw vb::Laufzeitfehler(94);
    return vb::CLng(v);
}

bool alsBoolean(const QVariant& v)
{
    if (vb::IsNull(v)) throw vb::Laufzeitfehler(94);
    return vb::CBool(v);
}

QDate alsDatum(const QVariant& v)
{
    // The date must be there: an empty field keeps what the member held.
    if (vb::IsNull(v)) throw vb::Laufzeitfehler(94);
    // Text or numbers that give no valid date throw as well, so an invalid QDate never reaches a
    // member.
    const QDate d = vb::DatumOderLeer(v);
    if (!d.isValid()) throw vb::Laufzeitfehler(13);
    return d;
}

// An amount as it is stored: Null stays Null.
std::optional<vb::Currency> betragOderNull(const QVariant& v)
{
    if (vb::IsNull(v)) return std::nullopt;
    return vb::CCur(v);
}

// Null and empty text come out alike, so both count as "no account" in opTeilLesen.
QString textVon(const QVariant& v)
{
    return vb::IsNull(v) ? QString() : vb::CStr(v);
}

// The open-item part of a journal row.
void opTeilLesen(BuchungsSatz& b, const std::function<QVariant(const char*)>& f)
{
    // The account number decides about the whole part. Unreadable: nothing is changed. Empty or
    // Null: only OPKontoNr is set to Null, which marks the booking as having no open item, and the
    // other members stay as they are. Otherwise each member is read by itself.
    QString konto;
    bool lesbar = true;
    try {
        konto = textVon(f("OPKontoNr"));
    } catch (const db::Fehler&) {
        lesbar = false;
    }
    if (!lesbar) return;
    if (konto.isEmpty()) {
        b.OPKontoNr = QVariant();
        return;
    }
    lesen([&] { b.OPKontoNr = f("OPKontoNr"); });
    lesen([&] { b.OPVorgangsNr = f("OPVorgangsNr"); });
    lesen([&] { b.OPVorgangsDatum = alsDatum(f("OPVorgangsDatum")); });
    lesen([&] { b.OPFaelligDatum = alsDatum(f("OPFaelligDatum")); });
    lesen([&] {
        // The codes are laid over three blanks, so OPArt has exactly three characters: "D", "R"
        // and Null give "DR" and one blank. The text is assigned only once all three fields were
        // read; if one fails, the old OPArt stays whole.
        QString art(3, QLatin1Char(' '));
        QString codes;
        for (const char* n : {"OPKontoArt", "OPVorgangsArt", "OPZahlungsArt"}) codes += textVon(f(n));
        codes.truncate(3);
        art.replace(0, codes.size(), codes);
        b.OPArt = art;
    });
    lesen([&] { b.OPHausVorgang = f("OPHausVorgang"); });
    lesen([&] { b.OPVorgangsNrIntern = f("OPVorgangsNrIntern"); });
}

} // namespace

void BuchungLesen(int Nr, BuchungsPaar& Buchung, const BuchungsMaskeQuelle* Maske, const db::Recordset* Rs,
                  const BuchungsGridQuelle* Grid)
{
    // Checked before the index is used, since operator[] asserts on other numbers and, with
    // asserts off, would hand out `neu` for them.
    if (Nr < 1 || Nr > 2) return;
    BuchungsSatz& b = Buchung[Nr];

    // A pointer to a recordset that is not set counts as not given, and the next source is tried.
    if (Rs && *Rs) {
        const db::Recordset& rs = *Rs;
        lesen([&] { b.LfdNr = alsLong(feld(rs, "LfdNr")); });
        lesen([&] { b.EA = alsBoolean(feld(rs, "EA")); });
        lesen([&] { b.Brutto = betragOderNull(feld(rs, "Brutto")); });
        lesen([&] { b.Netto = betragOderNull(feld(rs, "Netto")); });
        lesen([&] { b.UStBetrag = betragOderNull(feld(rs, "UStBetrag")); });
        lesen([&] { b.Ausgangskonto = feld(rs, "Ausgangskonto"); });
        lesen([&] { b.Gegenkonto = feld(rs, "Gegenkonto"); });
        lesen([&] { b.UStKonto = feld(rs, "UStKonto"); });
        lesen([&] { b.Belegdatum = alsDatum(feld(rs, "Belegdatum")); });
        lesen([&] { b.ObjektNr = feld(rs, "ObjektNr"); });
        lesen([&] { b.WohnungNr = feld(rs, "WohnungNr"); });
        opTeilLesen(b, [&](const char* n) { return feld(rs, n); });
        return;
    }

    if (Grid) {
        auto spalte = [&](const char* name) {
            QVariant w;
            // A missing column becomes an exception, so lesen skips the member instead of storing
            // an invalid QVariant in it.
            if (!Grid->spalte(QString::fromLatin1(name), w)) throw db::Fehler(db::errNichtInAuflistung, QString::fromLatin1(name));
            return w;
        };
        auto geld = [&](const char* name) {
            const QVariant w = spalte(name);
            // Unlike the other two sources, a Null amount from the grid does not clear the member
            // but leaves it as it was.
            if (vb::IsNull(w)) throw vb::Laufzeitfehler(94);
            return vb::CCur(w);
        };
        lesen([&] { b.LfdNr = alsLong(spalte("Journal.LfdNr")); });
        lesen([&] { b.EA = alsBoolean(spalte("EA")); });
        lesen([&] { b.Brutto = geld("Brutto"); });
        lesen([&] { b.Netto = geld("Netto"); });
        lesen([&] { b.UStBetrag = geld("UStBetrag"); });
        lesen([&] { b.Ausgangskonto = spalte("Ausgangskonto"); });
        lesen([&] { b.Gegenkonto = spalte("Gegenkonto"); });
        lesen([&] { b.UStKonto = spalte("UStKonto"); });
        lesen([&] { b.Belegdatum = alsDatum(spalte("Belegdatum")); });
        return;
    }

    if (Maske) {
        const BuchungsMaskeQuelle& m = *Maske;
        lesen([&] { b.LfdNr = alsLong(m.LfdNr()); });
        lesen([&] { b.EA = alsBoolean(m.EA()); });
        lesen([&] { b.Brutto = betragOderNull(m.Brutto()); });
        lesen([&] { b.Netto = betragOderNull(m.Netto()); });
        lesen([&] { b.UStBetrag = betragOderNull(m.UStBetrag()); });
        lesen([&] { b.Ausgangskonto = m.KontoAusgang(); });
        lesen([&] { b.Gegenkonto = m.KontoGegen(); });
        lesen([&] { b.UStKonto = m.KontoUSt(); });
        lesen([&] { b.Belegdatum = alsDatum(m.Belegdatum()); });
        lesen([&] { b.ObjektNr = m.ObjektNr(); });
        lesen([&] { b.WohnungNr = m.WohnungNr(); });
        // The window has no open-item fields of its own; they come from the row being entered, and
        // without one the open-item members stay unchanged.
        const db::Recordset data = m.Data1();
        if (data) opTeilLesen(b, [&](const char* n) { return feld(data, n); });
    }
}
