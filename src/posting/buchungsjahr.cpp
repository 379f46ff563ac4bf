/*
 * Stores the month locks of a booking year and carries the closing balances of accounts into the
 * opening balances of the year after. SaldierungDurchfuehren keeps one transaction around the
 * whole run: it saves the locks, zeroes next year's opening values of accounts that carry no
 * balance, then has abschluss work out a Vortrag for each remaining account and writes it to
 * Kontenwerte. One Kontenwerte cursor serves both the reading of year Y and the writing of Y + 1,
 * so the row has to be sought again before each use. After a failed write the locks are reread
 * from the store.
 */
#include "posting/buchungsjahr.h"

#include "core/mandant.h"
#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"
#include "posting/journalsql.h"
#include "posting/opabfragen.h"
#include "posting/opverbuchen.h"
#include "posting/tabellen.h"

#include <optional>

namespace posting {

namespace {

// Null counts as not set; it is tested first so that CBool never gets a Null.
bool wahr(const QVariant& v)
{
    return !vb::IsNull(v) && vb::CBool(v);
}

struct Vortrag {
    // Debit minus credit: above zero a debit balance, below zero a credit balance.
    vb::Currency S;
    // True when the account is to get a row in the new year even though S is zero, either because
    // the caller asks for it or because some amount was not zero. Debits of 100 against credits of
    // 100 give S = 0 and A = true.
    bool A = false;
};

// The year's closing balance of a balance-carrying account: opening balance plus the twelve
// fiscal months. kw is the carry-forward's cursor on Kontenwerte. Throws when a value cannot be
// read or the sums cannot be summed: a balance carried from half its months would be wrong.
Vortrag abschluss(db::Database& datenbank, db::Recordset& kw, const Geschaeftsjahr& gj, const QString& K, int Y,
                  bool mitNullSaldo)
{
    Vortrag v;
    v.A = mitNullSaldo;
    kw.Seek(QStringLiteral("="), QVariantList{K, Y});
    if (!kw.NoMatch()) {
        const vb::Currency s = betrag(kw.Fields(QStringLiteral("ABSoll")).Value());
        const vb::Currency h = betrag(kw.Fields(QStringLiteral("ABHaben")).Value());
        v.A = v.A || s != vb::Currency() || h != vb::Currency();
        v.S = s - h;
    }

    // Indexed by fiscal month, then 0 for debit and 1 for credit; row 0 stays unused. Months the
    // query does not return stay at zero.
    std::array<std::array<vb::Currency, 2>, 13> T{};
    const Zeitspanne jahr = gj.ganzesJahr(Y);
    vb::Currency soll, haben;
    const QString sql = MonatssummenSQL(K, 0, false, jahr.von, jahr.bis, false, soll, haben, QString(), 0);
    db::Recordset rs = datenbank.OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
    while (!rs.Eof()) {
        // The query gives a month that fiskalMonat turns into its place in the fiscal year; a
        // result outside 1 to 12 is skipped, which also keeps the index within T.
        const int m = gj.fiskalMonat(vb::CInt(rs.Fields(QStringLiteral("Monat")).Value()));
        if (m >= 1 && m <= 12) {
            T[m][0] = betrag(rs.Fields(QStringLiteral("Sollbetrag")).Value());
            T[m][1] = betrag(rs.Fields(QStringLiteral("Habenbetrag")).Value());
        }
        rs.MoveNext();
    }
    rs.Close();
    for (int m = 1; m <= 12; ++m) {
        // An opening debit of 100, then 50 debit and 400 credit over the months, gives 100 + 50 -
        // 400 = -250.
        v.S = v.S + T[m][0] - T[m][1];
        v.A = v.A || T[m][0] != vb::Currency() || T[m][1] != vb::Currency();
    }
    return v;
}

} // namespace

void MonatSperrenSpeichern(const std::array<bool, 13>& gesperrt, const std::optional<std::array<bool, 13>>& gezeigt)
{
    // The key follows the current booking year of the client, not the Y that
    // SaldierungDurchfuehren is given.
    const QString schluessel = MonatSperreSchluessel(mandant().AktuellesBuchungsjahr);
    const auto schreiben = [&](const std::array<bool, 13>& flaggen) {
        // One digit and a semicolon for each fiscal month: with only month 3 locked the text is
        // "0;0;1;0;0;0;0;0;0;0;0;0;".
        QString text;
        for (int m = 1; m <= 12; ++m) text += (flaggen[m] ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(";");
        EinstellungSpeichern(schluessel, text);
    };
    if (gezeigt) {
        // Reading, merging and writing share one transaction. If the dialog showed months 3 and 5
        // open, the user locked 3 and another workstation has since locked 5, only 3 differs from
        // what was shown, so the stored lock on 5 survives and both end up locked.
        db::Transaktion t(arbeitsbereich());
        std::array<bool, 13> neu = MonatSperrenAusText(EinstellungLesen(schluessel, QString()));
        for (int m = 1; m <= 12; ++m)
            if (gesperrt[m] != (*gezeigt)[m]) neu[m] = gesperrt[m];
        schreiben(neu);
        t.commit();
    } else {
        schreiben(gesperrt);
    }
    // The merged flags can differ from `gesperrt`, so the locks in use are taken from the store
    // and not from the parameter.
    MonatSperreLesen();
    mandant().MandantOptionen.AktuellerZeitraum = 0;
}

bool MonatSperrenSichern(const std::array<bool, 13>& gesperrt, const std::optional<std::array<bool, 13>>& gezeigt)
{
    try {
        MonatSperrenSpeichern(gesperrt, gezeigt);
        return true;
    } catch (const db::Fehler& f) {
        // The boxes then show the locks as they are stored.
        MonatSperreLesen();
        mandant().MandantOptionen.AktuellerZeitraum = 0;
        ui::MsgBox(QStringLiteral("Die Monatssperren konnten nicht gespeichert werden!\r\r") + vb::fehlerZeilen(f));
        return false;
    }
}

bool SaldierungDurchfuehren(int Y, const std::array<bool, 13>& gesperrt, const std::optional<std::array<bool, 13>>& gezeigt)
{
    hilfeText(QStringLiteral("Bitte warten! Saldierung läuft..."));
    // Optional so that the catch block can end the hourglass before its message box opens.
    std::optional<ui::Sanduhr> sanduhr;
    sanduhr.emplace();

    db::Database datenbank = mandant().Hauptdatenbank;
    const Geschaeftsjahr gj = mandant().geschaeftsjahr();
    // Transaction and cursor are declared outside the try so that the catch block can still reach
    // them; the transaction starts inside it, so a failure to start is handled there too and
    // leaves nothing to roll back.
    std::optional<db::Transaktion> transaktion;
    db::Recordset kw;
    try {
        transaktion.emplace(arbeitsbereich());
        MonatSperrenSpeichern(gesperrt, gezeigt);

        datenbank.Execute(QStringLiteral("UPDATE Kontenwerte, Konten, Konten INNER JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr "
                                         "SET ABSoll = 0, ABHaben = 0 WHERE Konten.Saldierung = FALSE AND Buchungsjahr = ")
                              + QString::number(Y + 1),
                          db::dbFailOnError);

        kw = tabellenCursor(datenbank, QStringLiteral("Kontenwerte"), QStringLiteral("Buchen"));
        // Every balance-carrying account, also one that has no values stored for year Y yet.
        db::Recordset konten = datenbank.OpenRecordset(
            QStringLiteral("SELECT KontoNr, Saldierung, QXVerbindung, MitNullSaldo FROM Konten WHERE (Konten.Saldierung) ORDER BY KontoNr"),
            db::dbOpenSnapshot, db::dbReadOnly);
        while (!konten.Eof()) {
            const QString K = konten.Fields(QStringLiteral("KontoNr")).Value().toString();
            // An account with QXVerbindung set keeps this empty Vortrag (S zero, A false), so
            // nothing is written for it below.
            Vortrag v;
            if (wahr(konten.Fields(QStringLiteral("Saldierung")).Value())
                && !wahr(konten.Fields(QStringLiteral("QXVerbindung")).Value()))
                v = abschluss(datenbank, kw, gj, K, Y, wahr(konten.Fields(QStringLiteral("MitNullSaldo")).Value()));
            if (v.S != vb::Currency() || v.A) {
                // abschluss left the cursor at year Y, so the row for Y + 1 is sought afresh;
                // without a match one is added with its key fields.
                kw.Seek(QStringLiteral("="), QVariantList{K, Y + 1});
                const bool neu = kw.NoMatch();
                bool manuell = false;
                if (neu) {
                    kw.AddNew();
                    kw.Fields(QStringLiteral("KontoNr")).setValue(K);
                    kw.Fields(QStringLiteral("Buchungsjahr")).setValue(Y + 1);
                } else {
                    const QVariant m = kw.Fields(QStringLiteral("ManuellerABWert")).Value();
                    // Null counts as set: such a row keeps its values.
                    manuell = vb::IsNull(m) || vb::CBool(m);
                    kw.Edit();
                }
                // A row marked as manual goes through Edit and Update with its opening values
                // unchanged.
                if (!manuell) {
                    const vb::Currency null;
                    // The balance goes to one side and the other is set to zero, so an earlier
                    // carry-forward is replaced, not added to: S = -250 gives ABSoll 0 and ABHaben
                    // 250.
                    kw.Fields(QStringLiteral("ABSoll")).setValue(QVariant::fromValue(v.S > null ? v.S : null));
                    kw.Fields(QStringLiteral("ABHaben")).setValue(QVariant::fromValue(v.S < null ? -v.S : null));
                }
                kw.Update();
            }
            konten.MoveNext();
        }
        konten.Close();
        transaktion->commit();
    } catch (const vb::NummerFehler& f) {
        const int nummer = f.nummer;
        const QString text = f.beschreibung;
        // A row still being added or edited is dropped before the rollback; an error while
        // dropping it must not keep the rollback from running.
        vb::weiterBeiFehler([&] {
            if (kw && kw.EditMode() != db::dbEditNone) kw.CancelUpdate();
        });
        // Rolled back before the box: no other workstation's write waits for its answer.
        if (transaktion) transaktion->rollback();
        sanduhr.reset();
        ui::MsgBox(QStringLiteral("Beim Saldieren sind Fehler aufgetreten!\r\r") + vb::fehlerZeilen(nummer, text)
                   + QStringLiteral("\r\rDas Buchungsjahr wird nicht erhöht!"));
        // The locks were saved inside the rolled-back transaction: read them as they are stored.
        MonatSperreLesen();
        hilfeText(QString());
        return false;
    }
    hilfeText(QString());
    return true;
}

} // namespace posting
