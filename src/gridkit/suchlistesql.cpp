/*
 * Turns the state of a search list into SQL text and carries the chosen row back to the caller.
 * The call condition is built first and handed to the statement builder, which adds the filter,
 * the saved query and the sort order. Once a row is chosen, its key value becomes a criterion that
 * positions the caller's recordset. The functions keep no state between calls.
 */
#include "gridkit/suchlistesql.h"

#include "core/fensterhilfen.h"
#include "core/helfer.h"
#include "gridkit/dienste.h"
#include "gridkit/suchsatz.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/vb/konvertierung.h"

namespace gridkit {

SuchlistenArt suchlistenArt(int StammArt)
{
    switch (StammArt) {
    case 1: return {QStringLiteral("KontoNr"), QStringLiteral("Konten"), QStringLiteral("Konten")};
    case 2: return {QStringLiteral("LfdNr"), QStringLiteral("Buchungen"), QStringLiteral("Journal")};
    case 3: return {QStringLiteral("Nr"), QStringLiteral("Vorlagen"), QStringLiteral("Buchungsvorlagen")};
    case 6: return {QStringLiteral("OPKontoNr"), QStringLiteral("Personenkonten"), QStringLiteral("Personenkonten")};
    case 7: return {QStringLiteral("VorgangsNr"), QStringLiteral("OP-Vorgänge"), QStringLiteral("OPVorgang")};
    case 10: return {QStringLiteral("WohnungNr"), QStringLiteral("Wohnungen"), QStringLiteral("Wohnung")};
    case 20: return {QStringLiteral("BLZ"), QStringLiteral("Bankverbindungen"), QStringLiteral("Bankverbindung")};
    case 401: return {QStringLiteral("Konten.KontoNr"), QStringLiteral("Kontenliste"), QStringLiteral("Konten")};
    default: return {};
    }
}

// The field names are joined with &, so a single LIKE covers them together and a Null field counts
// as empty text. With the preset Art=1, the text Mie and the fields Name and Ort, the result has
// the shape (Art=1) AND ((Name & Ort) LIKE '*Mie*'). Without a usable recordset or a text field,
// only the preset comes back.
QString suchlistenAufrufbedingung(const QString& AufrufSuchVorgabe, const QString& F3SuchText, const db::Recordset* rs)
{
    QString bedingung;
    if (!AufrufSuchVorgabe.isEmpty()) bedingung = QLatin1Char('(') + AufrufSuchVorgabe + QLatin1Char(')');
    if (F3SuchText.isEmpty() || !rs || rs->isNothing()) return bedingung;
    QStringList namen;
    try {
        const int anzahl = rs->Fields().Count();
        for (int i = 0; i < anzahl; ++i) {
            const db::Field f = rs->Fields(i);
            if (f.SourceField().isEmpty()) continue;
            if (f.Type() != db::dbText && f.Type() != db::dbMemo) continue;
            namen << FeldnameKlammern(f.Name());
        }
    } catch (const db::Fehler&) {
        // the fields read so far are searched
    }
    if (namen.isEmpty()) return bedingung;
    bedingung += bedingung.isEmpty() ? QStringLiteral(" (") : QStringLiteral(" AND (");
    bedingung += QLatin1Char('(') + namen.join(QStringLiteral(" & ")) + QStringLiteral(") LIKE '*") +
                 apostropheVerdoppelt(db::sql::offeneKlammernLiteral(F3SuchText)) + QStringLiteral("*')");
    return bedingung;
}

// SQLText must carry neither WHERE nor ORDER BY, because both are appended here.
QString suchlistenStatement(const QString& SQLText, const QString& aufruf, const QString& filter,
                            const QString& gespeichert, const QString& sortFeld, const QString& sortRichtung)
{
    QString where;
    if (!aufruf.isEmpty()) where = QStringLiteral(" WHERE ") + aufruf;
    auto anfuegen = [&](const QString& teil) {
        where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        where += teil;
    };
    if (!filter.isEmpty()) anfuegen(filter);
    if (!gespeichert.isEmpty()) {
        QString fehler;
        // The saved text is tested before it is bracketed; the brackets then keep an OR inside it
        // from loosening the conditions joined in front.
        if (!bedingungPruefen(gespeichert, &fehler)) throw db::Fehler(db::errSyntaxAusdruck, gespeichert);
        anfuegen(QLatin1Char('(') + gespeichert + QLatin1Char(')'));
    }
    return SQLText + where + QStringLiteral(" ORDER BY ") + sortFeld + QLatin1Char(' ') + sortRichtung;
}

// The prefix takes 11 of the 30 characters, so titles that agree in their first 19 share one
// layout name.
QString suchlistenLayoutname(const QString& titel) { return (QStringLiteral("F5Suchliste") + titel).left(30); }

// The field type decides how a string value is read: the string 12 in a number field becomes a
// number literal, while abc yields an empty criterion. A date for which SQLDatum returns the word
// Null yields an empty one too.
QString suchlistenKriterium(const QString& feld, const QVariant& wert, int typ)
{
    if (vb::IsNull(wert)) return feld + QStringLiteral(" Is Null");
    if (typ == db::dbText || typ == db::dbMemo) return feld + QStringLiteral(" = ") + db::sql::literal(wert.toString());
    if (wert.typeId() == QMetaType::QString) {
        const QString t = wert.toString().trimmed();
        if (typ == db::dbDate) {
            const QString d = SQLDatum(t);
            return d == u"Null" ? QString() : feld + QStringLiteral(" = ") + d;
        }
        if (!vb::IsNumeric(t)) return QString();
        try {
            return feld + QStringLiteral(" = ") + db::sql::literal(vb::CDbl(t));
        } catch (const std::exception&) {
            return QString();
        }
    }
    return feld + QStringLiteral(" = ") + db::sql::literal(wert);
}

QVariant suchlistenWahl(const db::Recordset& liste, db::Recordset* aufrufer, const QString& suchFeld)
{
    try {
        if (!aufrufer || aufrufer->isNothing() || (aufrufer->Bof() && aufrufer->Eof())) return QVariant();
        if (liste.isNothing() || liste.Bof() || liste.Eof()) return QVariant();
        const db::Field f = liste.Fields(suchFeld);
        const QString kriterium = suchlistenKriterium(suchFeld, f.Value(), f.Type());
        if (kriterium.isEmpty()) return QVariant();
        // FindFirst can leave the starting row even when it finds nothing, so the position is kept
        // beforehand. At Bof or Eof there is no row to bookmark, and the empty value then skips
        // the restore.
        const QByteArray vorher = aufrufer->Eof() || aufrufer->Bof() ? QByteArray() : aufrufer->Bookmark();
        aufrufer->FindFirst(kriterium);
        if (aufrufer->NoMatch()) {
            if (!vorher.isEmpty()) aufrufer->setBookmark(vorher);
            return QVariant();
        }
        return aufrufer->Bookmark();
    } catch (const db::Fehler&) {
        return QVariant();
    } catch (const vb::Laufzeitfehler&) {
        return QVariant();
    }
}

} // namespace gridkit
