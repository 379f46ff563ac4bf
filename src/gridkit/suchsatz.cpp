/*
 * Builds the WHERE conditions of a search from field names and typed values, and tests conditions
 * written by hand. The caller's recordset supplies the field list with its type codes, and those
 * codes later decide whether a value is written as a number, a date or a text literal. From/to
 * rows can be packed into one string and read back by position, so both directions need the same
 * field order. A finished condition can be run through the SQL translator, which refuses what it
 * cannot read by throwing.
 */
#include "gridkit/suchsatz.h"

#include "core/helfer.h"
#include "gridkit/dienste.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/vb/datum.h"
#include "platform/vb/konvertierung.h"

#include <QRegularExpression>

namespace gridkit {

// Works on its own copy, so the caller's record changes only when the result is assigned back to
// it.
SuchSatz SucheZuruecksetzen(SuchSatz satz)
{
    satz.Suchunterart = 0;
    satz.Suchwert = QString();
    satz.suchsql.clear();
    satz.SuchVolltextForm = false;
    return satz;
}

QList<SuchFeld> suchfelderLesen(const db::Recordset& rs)
{
    QList<SuchFeld> felder;
    if (rs.isNothing()) return felder;
    int anzahl = 0;
    // Unreadable field metadata as a whole gives an empty list; below, a single unreadable field
    // costs only its own entry.
    try {
        anzahl = rs.Fields().Count();
    } catch (const db::Fehler&) {
        return felder;
    }
    for (int i = 0; i < anzahl; ++i) {
        // A field whose metadata cannot be read is not listed.
        try {
            const db::Field f = rs.Fields(i);
            if (f.SourceTable().isEmpty() || f.SourceField().isEmpty()) continue;
            felder.append({f.SourceTable() + QLatin1Char('.') + f.SourceField(), QString(), QString(), f.Type()});
        } catch (const db::Fehler&) {
        }
    }
    return felder;
}

// Only the first point separates table and field: A.B.C becomes A.[B.C].
QString feldnameSchreiben(const QString& name)
{
    const int punkt = name.indexOf(QLatin1Char('.'));
    if (punkt < 0) return QLatin1Char('[') + name + QLatin1Char(']');
    return name.left(punkt + 1) + QLatin1Char('[') + name.mid(punkt + 1) + QLatin1Char(']');
}

QString feldsucheBedingung(const QString& feld, const QString& text)
{
    // The brackets are treated before the apostrophes, and only then do the surrounding quotes and
    // stars come on, so neither step touches them. The stars let the text match anywhere in the
    // field.
    return feldnameSchreiben(feld) + QStringLiteral(" LIKE '*") + apostropheVerdoppelt(db::sql::offeneKlammernLiteral(text)) +
           QStringLiteral("*' ");
}

QString volltextBedingung(const QStringList& felder, const QString& text)
{
    QStringList geschrieben;
    for (const QString& f : felder) geschrieben << feldnameSchreiben(f);
    return QLatin1Char('(') + geschrieben.join(QStringLiteral(" & ")) + QStringLiteral(") LIKE '*") +
           apostropheVerdoppelt(db::sql::offeneKlammernLiteral(text)) + QStringLiteral("*' ");
}

// Blank rows are written as well, because the position is the only link between an entry and its
// field.
QString vonBisSuchwert(const QList<SuchFeld>& felder)
{
    QString s;
    for (const SuchFeld& f : felder) s += f.von + QLatin1Char(';') + f.bis + QLatin1Char('@');
    return s;
}

void vonBisEinlesen(const QString& suchwert, QList<SuchFeld>& felder)
{
    if (suchwert.isEmpty()) return;
    QStringList teile;
    TextZerlegen(suchwert, QStringLiteral("@"), teile);
    // Entry k belongs to field k - 1, so the element at index 0 is not used. Surplus entries and
    // surplus fields are left alone.
    for (int k = 1; k < teile.size() && k <= felder.size(); ++k) {
        const QString& teil = teile[k];
        // An empty entry keeps the row as it is, whereas a lone semicolon clears both of its
        // values.
        if (teil.isEmpty()) continue;
        const int semi = teil.indexOf(QLatin1Char(';'));
        SuchFeld& f = felder[k - 1];
        f.von = semi < 0 ? teil : teil.left(semi);
        f.bis = semi < 0 ? QString() : teil.mid(semi + 1);
    }
}

namespace {

// The range test relies on the numeric type codes lying side by side from Byte to Double.
bool istZahlTyp(int typ) { return typ >= db::dbByte && typ <= db::dbDouble; }

// A plain number as the engine reads it: the decimal comma becomes a point. A number in the
// display form with thousands separators is read by the runtime. nullopt when it is no number.
std::optional<QString> zahlSchreiben(const QString& text)
{
    const QString t = text.trimmed();
    // Allows one separator at most: 3,5 matches and becomes 3.5, while 1.234,5 does not match and
    // is left to the runtime conversion.
    static const QRegularExpression schlicht(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    if (schlicht.match(t).hasMatch()) {
        QString z = t;
        z.replace(QLatin1Char(','), QLatin1Char('.'));
        return z;
    }
    if (!vb::IsNumeric(t)) return std::nullopt;
    try {
        return db::sql::literal(vb::CDbl(t));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QString> datumSchreiben(const QString& text)
{
    const auto d = vb::datumAusText(text.trimmed());
    if (!d) return std::nullopt;
    // Jet reads a date between # signs with the month first, so 5 March 2024 becomes #03-05-2024#.
    // A time of day is dropped.
    return QLatin1Char('#') + d->date().toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char('#');
}

QString textLiteral(const QString& text) { return db::sql::literal(QVariant(text)); }

} // namespace

QString vonBisWert(const QString& text, int typ)
{
    // What is not a number or a date of its kind goes in as a text literal, never as SQL.
    if (istZahlTyp(typ)) return zahlSchreiben(text).value_or(textLiteral(text));
    if (typ == db::dbDate) return datumSchreiben(text).value_or(textLiteral(text));
    return textLiteral(text);
}

// Either bound may be missing. A row Journal.Betrag from 10 to 20 gives Journal.[Betrag] >= 10 AND
// Journal.[Betrag] <= 20; with a blank upper bound only the first half is written. If all rows are
// blank, the result is empty.
QString vonBisBedingung(const QList<SuchFeld>& felder)
{
    QString bedingung;
    auto anfuegen = [&](const SuchFeld& f, const QString& wert, const char* vergleich) {
        if (wert.trimmed().isEmpty()) return;
        if (!bedingung.isEmpty()) bedingung += QStringLiteral(" AND ");
        bedingung += feldnameSchreiben(f.name) + QLatin1String(vergleich) + vonBisWert(wert, f.typ);
    };
    for (const SuchFeld& f : felder) {
        anfuegen(f, f.von, " >= ");
        anfuegen(f, f.bis, " <= ");
    }
    return bedingung;
}

QStringList relationen()
{
    return {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("<"),
            QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("Like")};
}

QStringList verknuepfungen() { return {QStringLiteral("Und"), QStringLiteral("Oder"), QStringLiteral("Nicht")}; }

QString begriffSchreiben(const QString& begriff, int typ)
{
    switch (typ) {
    case db::dbDate: return datumSchreiben(begriff).value_or(textLiteral(begriff));
    case db::dbText:
    case db::dbMemo: return textLiteral(begriff);
    case db::dbBoolean:
        try {
            return vb::CBool(begriff) ? QStringLiteral("True") : QStringLiteral("False");
        } catch (const std::exception&) {
            return textLiteral(begriff);
        }
    case db::dbInteger:
    case db::dbLong:
    case db::dbCurrency:
    case db::dbSingle:
    // Unlike a from/to value, a term that is no number becomes 0 here, not a text literal.
    case db::dbDouble: return zahlSchreiben(begriff).value_or(QStringLiteral("0"));
    default: {
        // A plain number stays as typed; anything else only as a text literal.
        static const QRegularExpression schlicht(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
        return schlicht.match(begriff.trimmed()).hasMatch() ? begriff.trimmed() : textLiteral(begriff);
    }
    }
}

QString bausteinAnfuegen(const QString& bedingung, const QString& feld, const QString& relation,
                         const QString& begriff, int typ, const QString& verknuepfung)
{
    // With "Like" the user types the pattern; a "[" that opens no class is his character.
    const bool wie = relation.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0;
    const QString stueck = feldnameSchreiben(feld) + QLatin1Char(' ') + relation + QLatin1Char(' ') +
                           begriffSchreiben(wie ? db::sql::offeneKlammernLiteral(begriff) : begriff, typ);
    // The first piece stands alone, whatever connective was chosen. After that, a word other than
    // Oder or Nicht joins with AND.
    if (bedingung.isEmpty()) return stueck;
    if (verknuepfung == u"Oder") return bedingung + QStringLiteral(" OR (") + stueck + QLatin1Char(')');
    if (verknuepfung == u"Nicht") return bedingung + QStringLiteral(" AND (NOT ") + stueck + QLatin1Char(')');
    return bedingung + QStringLiteral(" AND (") + stueck + QLatin1Char(')');
}

// Both translations must succeed, the condition alone and then inside a statement. On success the
// text behind fehler is left unchanged, so a caller should go by the return value.
bool bedingungPruefen(const QString& bedingung, QString* fehler)
{
    try {
        db::sql::bedingungUebersetzen(bedingung);
        // The whole statement as a caller builds it: nothing may close the WHERE early.
        db::sql::uebersetzen(QStringLiteral("SELECT * FROM Pruefung WHERE ") + bedingung);
        return true;
    } catch (const db::Fehler& e) {
        if (fehler) *fehler = e.beschreibung;
        return false;
    }
}

} // namespace gridkit

#include "platform/meldung/meldung.h"

namespace gridkit {

// Speaks up only on refusal, so a caller can simply stop when it gets false.
bool bedingungPruefenMelden(const QString& bedingung)
{
    QString fehler;
    if (bedingungPruefen(bedingung, &fehler)) return true;
    ui::MsgBox(QStringLiteral("Der SQL-Befehl ist keine gültige Suchbedingung!") + QLatin1Char('\r') +
                   QStringLiteral("Beschreibung: ") + fehler,
               ui::vbOKOnly);
    return false;
}

} // namespace gridkit
