/*
 * Compares and counts document numbers as text, so numbers with letters or leading zeros need no
 * conversion to an integer. Offering or counting a number works on a copy and stores nothing; only
 * the advance after a saved booking writes, and it uses the same comparison to keep a circle from
 * going back.
 */
#include "buchung/belegnummer.h"

#include "core/belegkreislauf.h"
#include "core/mandant.h"
#include "platform/db/tabledef.h"

#include <QVariant>

namespace buchung {

namespace {
bool nurZiffern(const QString& s)
{
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString ohneFuehrendeNullen(const QString& s)
{
    // Stops before the last digit, so "000" becomes "0" and not an empty string.
    int i = 0;
    while (i < s.size() - 1 && s.at(i) == QLatin1Char('0')) ++i;
    return s.mid(i);
}
} // namespace

bool belegnummerGroesser(const QString& neu, const QString& alt)
{
    if (nurZiffern(neu) && nurZiffern(alt)) {
        const QString a = ohneFuehrendeNullen(neu), b = ohneFuehrendeNullen(alt);
        // Without leading zeros the longer number is the larger, and at equal length text order is
        // numeric order: "0010" against "9" compares two digits with one.
        if (a.size() != b.size()) return a.size() > b.size();
        return a > b;
    }
    return QString::compare(neu, alt, Qt::CaseSensitive) > 0;
}

QStringList naechsteBelegnummern()
{
    QStringList liste;
    for (const QString& wert : belegkreislauf().Belegkreislaeufe) {
        QVariant v = wert;
        liste << Hochzaehlen(v).toString();
    }
    return liste;
}

QString belegnummerZaehlen(const QString& nummer, bool hoch)
{
    QVariant v = nummer;
    return (hoch ? Hochzaehlen(v) : Herunterzaehlen(v)).toString();
}

int belegnummerLaenge()
{
    try {
        return mandant().Hauptdatenbank.TableDefs().Item(QStringLiteral("Journal")).Fields().Item(QStringLiteral("Belegnummer")).Size();
    } catch (const std::exception&) {
        // When the field size cannot be read, eight characters serve as the limit.
        return 8;
    }
}

QString belegnummerKuerzen(const QString& nummer)
{
    const int n = belegnummerLaenge();
    return nummer.size() > n ? nummer.left(n) : nummer;
}

bool belegkreislaufFortschreiben(const QString& nummer)
{
    const MandantOptionenTyp& o = mandant().MandantOptionen;
    if (!o.Beleghoch) return false;
    const int k = o.AktuellerBelegkreislauf;
    if (k < 0 || k > 9) return false;
    // Greater than the circle as stored: another workstation may have numbered past this one's
    // copy since the booking began.
    bool weiter = false;
    // The comparison runs against the stored value and leaves its verdict in `weiter`, so "0099"
    // against a stored "0100" returns false even if the call itself succeeds.
    const bool gespeichert = BelegkreislaeufeAendern({{k, nummer}}, [&](const QString& neu, const QString& stand) {
        return weiter = belegnummerGroesser(neu, stand);
    });
    return gespeichert && weiter;
}

} // namespace buchung
