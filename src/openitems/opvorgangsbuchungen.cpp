/*
 * Builds the journal query for the bookings of one open item, chosen by item number, person
 * account and kind code together, plus a title addition for display. Nothing is executed here; the
 * caller gets the texts.
 */
#include "openitems/opvorgangsbuchungen.h"

#include "platform/db/jetsql.h"
#include "posting/journalsql.h"

namespace openitems {

QString OPKontoVorgangsartText(const QString& code)
{
    static const std::pair<const char*, const char*> kTexte[] = {
        {"KR", "Kunden-Rechnung"},      {"KG", "Kunden-Gutschrift"},      {"KA", "Kunden-Anzahlung"},
        {"LR", "Lieferanten-Rechnung"}, {"LA", "Lieferanten-Anzahlung"}, {"LG", "Lieferanten-Gutschrift"}};
    for (const auto& [c, t] : kTexte)
        if (code == QLatin1String(c)) return QString::fromUtf8(t);
    // An unknown code gives an empty text, not an error, so the title addition then starts with
    // the colon.
    return {};
}

OPVorgangsAbfrage OPVorgangsAbfrageBilden(const QString& OPSuchNr, const QString& OPSuchKonto, const QString& OPSuchKtoVorgArt)
{
    OPVorgangsAbfrage a;
    // A booking without a person account counts as having no item number, so it never matches.
    a.Suchbedingung = QStringLiteral("(IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', OPVorgangsNr, '') = ") +
                      db::sql::literal(OPSuchNr) + QStringLiteral(") AND (OPKontoNr = ") + db::sql::literal(OPSuchKonto) +
                      QStringLiteral(") AND (OPKontoArt + OPVorgangsArt = ") + db::sql::literal(OPSuchKtoVorgArt) + u')';
    // For "KR", item 17 and account 1200 this gives "Kunden-Rechnung: 17  OP-Kto: 1200".
    a.Titelzusatz = OPKontoVorgangsartText(OPSuchKtoVorgArt) + QStringLiteral(": ") + OPSuchNr + QStringLiteral("  OP-Kto: ") + OPSuchKonto;
    // WHERE and ORDER BY are appended as plain text, so the JournalSQL statement must bring
    // neither itself and must expose Journal under that name.
    a.AbfrageSQL = JournalSQL(5, QString(), false, 0) + QStringLiteral(" WHERE ") + a.Suchbedingung +
                   QStringLiteral(" ORDER BY Journal.LfdNr ASC");
    return a;
}

}  // namespace openitems
