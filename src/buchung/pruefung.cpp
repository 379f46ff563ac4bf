/*
 * Runs the checks on an entered booking one after the other and stops at the first that refuses,
 * returning the input that should get the focus. Hard errors show a message and refuse; the two
 * warnings ask, and the booking goes on unless the user chooses to correct it. Two checks read the
 * database, and nothing here writes to it.
 */
#include "buchung/pruefung.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"

namespace buchung {

// The `extern` declarations in the header give these constants external linkage; a namespace-level
// const would otherwise be visible in this file only.
const QString kKorrigieren = QStringLiteral("\r\rBitte korrigieren Sie die Eingabe.");
const QString kErgaenzen = QStringLiteral("\r\rBitte ergänzen Sie die Eingabe.");

namespace {

Pruefergebnis abgelehnt(const QString& text, Fokus f)
{
    ui::MsgBox(text, ui::vbOKOnly, ui::kStandardTitel);
    return {false, f, false};
}

bool warnungKorrigieren(const QString& text, const QString& titel)
{
    // "No" is the default button, so pressing Enter keeps the entry and the checks continue; true
    // means the user wants to correct it.
    return ui::MsgBox(text, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, titel) == ui::vbYes;
}

QVariant ersterWert(const QString& sql)
{
    // An invalid result means no row or a database error. A row whose value is invalid yields an
    // empty string instead, so callers can use `isValid()` to ask whether a row was found.
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        if (rs.Eof()) return {};
        const QVariant v = rs.Fields(0).Value();
        return v.isValid() ? v : QVariant(QString());
    } catch (const db::Fehler&) {
        return {};
    }
}

} // namespace

Pruefergebnis buchungPruefen(const Pruefeingabe& e)
{
    using db::sql::literal;
    if (!e.Belegdatum.isValid() || !BuchungsdatumPruefen(e.Belegdatum, -1)) return {false, Fokus::Datum, false};

    Pruefergebnis ergebnis{true, Fokus::Keiner, false};
    // A new open item ("N") under this option is written without accounts, so the account checks
    // are skipped; the amount and open-item checks below still apply.
    if (mandant().MandantOptionen.OPBuchungsart && e.OPZahlungsArt == QLatin1String("N")) {
        ergebnis.KontenLeeren = true;
    } else {
        if (e.KontoAusgang.isEmpty())
            return abgelehnt(QStringLiteral("Das Konto für das Ausgangskonto fehlt!") + kKorrigieren, Fokus::KontoAusgang);
        if (e.KontoGegen.isEmpty())
            return abgelehnt(QStringLiteral("Das Konto für das Gegenkonto fehlt!") + kKorrigieren, Fokus::KontoGegen);
        if (e.KontoAusgang == e.KontoGegen)
            return abgelehnt(QStringLiteral("Die Angaben Ausgangs- und Gegenkonto müssen unterschiedlich sein!") + kKorrigieren,
                             Fokus::KontoAusgang);
    }

    const vb::Currency null;
    if (e.Brutto == null) return abgelehnt(QStringLiteral("Der Bruttobetrag fehlt noch!") + kErgaenzen, Fokus::Brutto);
    if (e.UStBetrag != null && e.KontoUSt.isEmpty())
        return abgelehnt(QStringLiteral("Für den USt-Betrag ist kein USt-Konto angegeben!") + kKorrigieren, Fokus::KontoUSt);
    // Tests the shown text, not the bound value, so a text that names no account is caught as
    // well.
    if (e.UStBetrag == null && !e.KontoUStText.isEmpty())
        return abgelehnt(QStringLiteral("Für das USt-Konto ist kein USt-Betrag angegeben!") + kKorrigieren, Fokus::Brutto);
    // Only a negative VAT beside a positive gross is refused; a reversal with -119,00 and -19,00
    // passes.
    if (e.Brutto > null && e.UStBetrag < null)
        return abgelehnt(QStringLiteral("Der USt-Betrag ist als Minuswert angegeben!") + kKorrigieren, Fokus::Brutto);

    const ProgrammOptionenTyp& po = programm().ProgrammOptionen;
    if (po.BuchungUStSeitePruefen && !e.KontoUSt.isEmpty() && e.UStBetrag != null) {
        const QVariant art = ersterWert(QStringLiteral("SELECT Kontoart FROM Konten WHERE KontoNr = %1").arg(literal(e.KontoUSt)));
        // An expense expects an account of kind "V", income one of kind "M". An account that is
        // not found also leads to the warning.
        const QString erwartet = e.Ausgabe ? QStringLiteral("V") : QStringLiteral("M");
        if (!art.isValid() || art.toString() != erwartet) {
            if (warnungKorrigieren(QStringLiteral("Warnung! Es wird eine Einnahme mit einem Vorsteuerkonto\rbzw. Ausgabe mit "
                                                  "einem Mehrwertsteuerkonto bebucht!\r\rMöchten Sie die Eingabe korrigieren?"),
                                   QStringLiteral("USt-Seite prüfen")))
                return {false, Fokus::KontoUSt, false};
        }
    }

    if (po.BuchungMinusBestandPruefen) {
        // Picks the side to examine, 0 for the Ausgangskonto and 1 for the Gegenkonto, by the
        // account's shown text. The Ausgangskonto is tested first, so if both texts match, only
        // its balance is looked at; -1 skips the check.
        int seite = -1;
        if (e.KontoAusgangText.contains(QLatin1String("barkasse"), Qt::CaseInsensitive)) seite = 0;
        else if (e.KontoGegenText.contains(QLatin1String("barkasse"), Qt::CaseInsensitive)) seite = 1;
        // A credit above zero in the new balance means more has left the cash account than it
        // held.
        if (seite >= 0 && e.NeusaldoHaben[size_t(seite)] > null) {
            if (warnungKorrigieren(QStringLiteral("Warnung! Der Bestand für ein Kassenkonto (Barkasse) wird ins Minus gehen!"
                                                  "\r\rMöchten Sie die Eingabe korrigieren?"),
                                   QStringLiteral("Minus-Prüfung Kasse-Konto")))
                return {false, e.BruttoFreigegeben ? Fokus::Brutto : Fokus::Netto, false};
        }
    }

    if (!e.OPKontoNr.isEmpty()) {
        if (e.OPVorgangsNr.isEmpty())
            return abgelehnt(QStringLiteral("Die OP-VorgangsNr(Rechnungs-Nr) fehlt noch!") + kErgaenzen, Fokus::OPKnopf);
        // Only a payment ("Z") needs an existing item, and account, number, account kind and item
        // kind must all match the same row; for other payment kinds a filled number is enough.
        if (e.OPZahlungsArt == QLatin1String("Z")) {
            const QVariant da = ersterWert(QStringLiteral("SELECT OPKontoNr FROM OPVorgang WHERE OPKontoNr = %1 AND VorgangsNr = %2 "
                                                          "AND OPKontoArt = %3 AND Vorgangsart = %4")
                                               .arg(literal(e.OPKontoNr), literal(e.OPVorgangsNr), literal(e.OPKontoArt),
                                                    literal(e.OPVorgangsArt)));
            if (!da.isValid())
                return abgelehnt(QStringLiteral("Die angegebene OP-VorgangsNr(Rechnungs-Nr) ist nicht vorhanden!"
                                                "Eine Zahlungsbuchung setzt einen vorher eingebuchten OP-Vorgang voraus.") +
                                     kKorrigieren,
                                 Fokus::OPKnopf);
        }
    }
    return ergebnis;
}

} // namespace buchung
