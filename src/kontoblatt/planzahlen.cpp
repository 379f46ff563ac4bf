/*
 * Stores planned figures per account, year and building, and lists them beside the actual amounts.
 * One Planzahl text in a Kontenwerte row holds the figures of several buildings as "key;amount"
 * pairs, the building being the key. The text functions work on that string alone;
 * PlanzahlSpeichern reads, changes and writes it within one transaction, while PlanKontenLaden
 * gathers plan and actual amounts over several years.
 */
#include "kontoblatt/planzahlen.h"

#include "core/bezuege.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "posting/kontenwerte.h"
#include "posting/opverbuchen.h"
#include "posting/tabellen.h"

#include <array>

namespace kontoblatt {

namespace {

// The parts of a stored text, trimmed; a trailing ";" leaves no empty part behind.
QStringList teile(const QString& text)
{
    QStringList t;
    // Empty parts between others are kept, because keys and amounts are told apart by position
    // alone: dropping one would turn amounts into keys.
    for (const QString& s : text.split(QLatin1Char(';'))) t << s.trimmed();
    while (!t.isEmpty() && t.last().isEmpty()) t.removeLast();
    return t;
}

// An empty part counts as 0, so an empty key matches the key 0.
double zahl(const QString& teil) { return teil.isEmpty() ? 0.0 : vb::Val(teil); }

} // namespace

// Writes the amount with a blank or minus in front and no zero before the point: "0.5" becomes "
// .5" and "-0.5" becomes "-.5".
QString PlanzahlBetragText(const vb::Currency& wert)
{
    QString t = wert.toInvariantString();
    const bool negativ = t.startsWith(QLatin1Char('-'));
    if (negativ) t.remove(0, 1);
    if (t.startsWith(QStringLiteral("0."))) t.remove(0, 1);
    return (negativ ? QStringLiteral("-") : QStringLiteral(" ")) + t;
}

// Keys stand at even positions, each with its amount behind it: in "3; 10;7; 20" key 7 is found at
// i = 2 and gives 20. The first match wins. A key that is missing, or that ends the text without
// an amount, gives 0.
vb::Currency PlanzahlLesen(const QString& text, qint32 schluessel)
{
    const QStringList t = teile(text);
    for (int i = 0; i + 1 <= t.size(); i += 2)
        if (zahl(t[i]) == double(schluessel))
            return i + 1 < t.size() ? vb::Currency::fromDouble(zahl(t[i + 1])) : vb::Currency();
    return {};
}

// Replaces the amount of the first matching key or appends a new pair. A replacement joins the
// trimmed parts again, so "3; 10;7; 20" with key 7 set to 0.5 becomes "3;10;7; .5"; the lost blank
// does not matter, as reading trims too.
QString PlanzahlSetzen(const QString& text, qint32 schluessel, const vb::Currency& wert)
{
    QStringList t = teile(text);
    for (int i = 0; i < t.size(); i += 2) {
        if (zahl(t[i]) != double(schluessel)) continue;
        if (i + 1 < t.size()) t[i + 1] = PlanzahlBetragText(wert);
        else t << PlanzahlBetragText(wert);
        return t.join(QLatin1Char(';'));
    }
    // The stored text stays as it is; the pair goes behind it, whether or not it ended with a ";".
    QString neu = text;
    while (!neu.isEmpty() && (neu.endsWith(QLatin1Char(';')) || neu.endsWith(QLatin1Char(' ')))) neu.chop(1);
    // An empty text gets no separator: a leading ";" would make an empty first part and push the
    // key to an amount's place.
    if (!neu.isEmpty()) neu += QLatin1Char(';');
    return neu + QString::number(schluessel) + QLatin1Char(';') + PlanzahlBetragText(wert);
}

Planzahlschreiben PlanzahlSpeichern(const QString& kontoNr, int jahr, qint32 gebaeude, const vb::Currency& wert)
{
    try {
        db::Transaktion t(posting::arbeitsbereich());
        {
            // The account is looked up inside the transaction and before any write, so returning
            // here leaves nothing changed.
            db::Recordset konto = mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT KontoNr FROM Konten WHERE KontoNr = ") + posting::sqlText(kontoNr), db::dbOpenSnapshot);
            if (konto.Eof()) return Planzahlschreiben::kontoFehlt;
        }
        // So is the building: one deleted there since the dialog's list was read gets no figure.
        BezuegePruefen(mandant().Hauptdatenbank, QStringLiteral("Kontenwerte"), {qMakePair(QStringLiteral("Planzahl"), QVariant(gebaeude))});
        db::Recordset kw = posting::tabellenCursor(mandant().Hauptdatenbank, QStringLiteral("Kontenwerte"), QStringLiteral("Buchen"));
        // The values must come in the order of the index's fields, account before year.
        kw.Seek(QStringLiteral("="), QVariantList{kontoNr, jahr});
        if (kw.NoMatch()) {
            kw.AddNew();
            kw.Fields(QStringLiteral("KontoNr")).setValue(kontoNr);
            kw.Fields(QStringLiteral("Buchungsjahr")).setValue(jahr);
        } else {
            kw.Edit();
        }
        // Read only now, while the row is held for this change.
        const QVariant alt = kw.Fields(QStringLiteral("Planzahl")).Value();
        // The field is shared by all buildings, so the figure is merged into the stored text;
        // writing it alone would wipe out the others. A Null field starts as an empty text.
        kw.Fields(QStringLiteral("Planzahl")).setValue(PlanzahlSetzen(vb::IsNull(alt) ? QString() : vb::CStr(alt), gebaeude, wert));
        // Update has to come before Close and commit, since it is what writes the fields set since
        // AddNew or Edit.
        kw.Update();
        kw.Close();
        t.commit();
        return Planzahlschreiben::gespeichert;
    } catch (const vb::NummerFehler& f) {
        // The user is told here, so the caller need not report `fehler` again; `kontoFehlt` is
        // returned without a message.
        ui::MsgBox(QStringLiteral("Die Planzahl konnte nicht gespeichert werden!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        return Planzahlschreiben::fehler;
    }
}

// Plan and Ist run in parallel, entry n standing for jahr - n: with 2024 and vergleichsjahre = 2
// they hold 2024, 2023 and 2022.
QList<PlanKonto> PlanKontenLaden(int jahr, int vergleichsjahre, qint32 gebaeude)
{
    QList<PlanKonto> konten;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
        QStringLiteral("SELECT KontoNr, Bezeichnung, QXVerbindung FROM Konten WHERE Kontoart IN('A', 'E') ORDER BY KontoNr"),
        db::dbOpenDynaset, db::dbReadOnly);
    // The accounts are read completely and the recordset closed before the figures of each are
    // fetched.
    for (; !rs.Eof(); rs.MoveNext()) {
        PlanKonto k;
        k.KontoNr = vb::CStr(NullLeerZuNull(rs.Fields(0).Value()));
        const QVariant b = rs.Fields(1).Value();
        k.Bezeichnung = vb::IsNull(b) ? QString() : vb::CStr(b);
        k.QXVerbindung = vb::CBool(NullLeerZuNull(rs.Fields(2).Value()));
        konten.append(k);
    }
    rs.Close();
    const int verbindung = mandant().Verbindungsart;
    for (PlanKonto& k : konten) {
        for (int n = 0; n <= vergleichsjahre; ++n) {
            const int y = jahr - n;
            k.Plan << PlanzahlErmitteln(y, k.KontoNr, gebaeude, false);
            // Fresh zeros for each year keep a failed call from showing the amounts of the year
            // before; the list then carries on with the next one.
            std::array<vb::Currency, 4> werte{};
            vb::weiterBeiFehler([&] { KontenwerteInFeld(k.KontoNr, y, 1, 12, k.QXVerbindung ? verbindung : 0, werte); });
            k.Ist << werte[2] - werte[3];
        }
    }
    return konten;
}

} // namespace kontoblatt
