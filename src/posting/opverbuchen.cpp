/*
 * Carries the two elements of a booking pair into the open items: element 1 is taken back with its
 * sign reversed, then element 2 is posted. Both go through the same seek, change and write steps
 * on one cursor, inside one transaction. Single steps do not throw; the first failure is kept in
 * Fehlerangabe and checked after each element's write. A failure found there goes through
 * scheitern, which closes the cursor and ends the transaction before it shows or hands over a
 * message.
 */
#include "posting/opverbuchen.h"

#include "core/bezuege.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/currency.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"
#include "posting/tabellen.h"

#include <optional>

namespace posting {

db::Workspace& arbeitsbereich()
{
    auto* w = programm().Arbeitsbereich;
    return w ? *w : db::workspace();
}

} // namespace posting

namespace {

using posting::Fehlerangabe;

// Runs one step; a failure is remembered and the next step follows.
template <typename F>
bool schritt(Fehlerangabe& fehler, F&& f)
{
    return vb::weiterBeiFehler(std::forward<F>(f), [&](const vb::NummerFehler& e) { fehler.merken(e.nummer, e.beschreibung); });
}

// A new item has no amounts yet, so Null counts as 0.
vb::Currency geld(const QVariant& v)
{
    return vb::IsNull(v) ? vb::Currency() : vb::CCur(v);
}

// A plain substring search that ignores case. An empty art would be found in any list, which is
// why the caller skips empty ones first.
bool inListe(const QString& art, const QString& liste)
{
    return liste.contains(art, Qt::CaseInsensitive);
}

} // namespace

bool OPVerbuchen(const BuchungsPaar& Buchung, db::Recordset*, const QVariant&, bool MitMeldung, QString* Meldung, bool PersonPruefen)
{
    // Held as an optional so that scheitern can end it early, before a message box waits for the
    // user.
    std::optional<db::Transaktion> transaktion;
    // Its own cursor on the items, opened at the first seek: the client's shared one stays where it is.
    db::Database datenbank = mandant().Hauptdatenbank;
    db::Recordset op;
    // Told once this level is rolled back (or handed to the caller): never while it holds the lock.
    const auto scheitern = [&](const QString& zeilen) {
        if (op) vb::weiterBeiFehler([&] { op.Close(); });
        transaktion.reset();
        if (!MitMeldung) return false;
        const QString text = QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!\rOP-Bereich(OP-Vorgang)\r\r") + zeilen;
        if (Meldung) *Meldung = text;
        else ui::MsgBox(text);
        return false;
    };
    try {
        transaktion.emplace(posting::arbeitsbereich());
    } catch (const db::Fehler& e) {
        return scheitern(vb::fehlerZeilen(e));
    }

    // The person, building and flat as stored now, under this transaction: the booking names them
    // from lists read before another workstation may have deleted one. Only what element 1 does
    // not name already is new.
    if (const BuchungsSatz& neu = Buchung[2]; PersonPruefen && neu.LfdNr >= 1) {
        // Null and blank text compare as equal and outer spaces do not count, so a mere difference
        // in form does not make a reference new.
        const auto text = [](const QVariant& v) { return vb::IsNull(v) ? QString() : vb::CStr(v).trimmed(); };
        Feldwerte person, ort;
        if (!text(neu.OPKontoNr).isEmpty() && text(neu.OPKontoNr) != text(Buchung[1].OPKontoNr))
            person << qMakePair(QStringLiteral("OPKontoNr"), neu.OPKontoNr);
        if (text(neu.ObjektNr) != text(Buchung[1].ObjektNr)) ort << qMakePair(QStringLiteral("ObjektNr"), neu.ObjektNr);
        if (text(neu.WohnungNr) != text(Buchung[1].WohnungNr)) ort << qMakePair(QStringLiteral("WohnungNr"), neu.WohnungNr);
        try {
            BezuegePruefen(datenbank, QStringLiteral("Journal"), person);
            BezuegePruefen(datenbank, QStringLiteral("OPVorgang"), ort);
        } catch (const vb::NummerFehler& e) {
            return scheitern(vb::fehlerZeilen(e));
        }
    }

    Fehlerangabe fehler;
    const auto& p = programm();

    for (int i = 1; i <= 2; ++i) {
        const BuchungsSatz& b = Buchung[i];
        // An element without a running number or person account has no open-item part. A new
        // booking can thus leave element 1 unfilled.
        if (b.LfdNr < 1 || vb::IsNull(b.OPKontoNr)) continue;
        const QString art = vb::IsNull(b.OPArt) ? QString() : b.OPArt.toString();
        if (art.trimmed().isEmpty()) continue;
        const QString drei = art.left(3);
        if (!inListe(drei, p.OPSollArten) && !inListe(drei, p.OPHabenArten)) continue;

        vb::Currency A;
        schritt(fehler, [&] {
            // An amount that is not set is recorded as VB error 94, invalid use of Null, rather
            // than posted as 0.
            if (!b.Brutto) throw vb::Laufzeitfehler(94);
            A = *b.Brutto;
        });
        // Reversing the sign lets the code below serve both directions: an old amount of 100 is
        // posted as -100, then the new one as it stands.
        if (i == 1) A = -A;

        if (vb::IsNull(b.OPVorgangsNr) || b.OPVorgangsNr.toString().trimmed().isEmpty()) continue;

        // The art is read letter by letter: "KRN" gives konto "K", vorgang "R" and zahlung "N".
        // The first two belong to the item's key, the third decides how the amounts move.
        const QString konto = art.mid(0, 1), vorgang = art.mid(1, 1), zahlung = art.mid(2, 1);
        bool gefunden = false;
        schritt(fehler, [&] {
            if (!op) op = posting::tabellenCursor(datenbank, QStringLiteral("OPVorgang"), QStringLiteral("PrimaryKey"));
            // Seek matches values to index fields by position, so their order must follow that of
            // the primary key.
            op.Seek(QStringLiteral("="), QVariantList{b.OPKontoNr, b.OPVorgangsNr, konto, vorgang});
            gefunden = !op.NoMatch();
        });
        if (gefunden) {
            schritt(fehler, [&] { op.Edit(); });
        } else {
            // There is nothing to take back when the item of an old payment no longer exists. A
            // new payment without an item does create one, with Betrag 0 and a negative Rest.
            if (zahlung == QLatin1String("Z") && i == 1) continue;
            schritt(fehler, [&] { op.AddNew(); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("OPKontoNr")).setValue(b.OPKontoNr); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("VorgangsNr")).setValue(b.OPVorgangsNr); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("OPKontoArt")).setValue(konto); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("Vorgangsart")).setValue(vorgang); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("OPHausVorgang")).setValue(b.OPHausVorgang); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("OPVorgangsNrIntern")).setValue(b.OPVorgangsNrIntern); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("ObjektNr")).setValue(b.ObjektNr); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("WohnungNr")).setValue(b.WohnungNr); });
        }

        vb::Currency betrag, rest;
        schritt(fehler, [&] { betrag = geld(op.Fields(QStringLiteral("Betrag")).Value()); });
        schritt(fehler, [&] { rest = geld(op.Fields(QStringLiteral("Rest")).Value()); });
        if (zahlung == QLatin1String("N")) {
            schritt(fehler, [&] { op.Fields(QStringLiteral("VorgangsDatum")).setValue(b.OPVorgangsDatum); });
            schritt(fehler, [&] { op.Fields(QStringLiteral("FaelligDatum")).setValue(b.OPFaelligDatum); });
            // A settled item that is posted to again starts afresh: Betrag 100 with Rest 0 and a
            // new 50 gives 50 and 50, not 150. For element 1 the old Betrag must stay, since it is
            // what gets reduced.
            if (i == 2 && rest == vb::Currency()) betrag = vb::Currency();
            schritt(fehler, [&] {
                // Changing 100 to 120 on an item with 40 still open runs from Betrag 100, Rest 40
                // to 0 and -60, then to 120 and 60, so the 60 already paid stays counted.
                betrag = betrag + A;
                rest = rest + A;
            });
        } else {
            // A payment lowers Rest and leaves Betrag alone: 30 paid on 100 leaves 70, and taking
            // it back with A = -30 gives 100 again.
            schritt(fehler, [&] { rest = rest - A; });
        }
        schritt(fehler, [&] { op.Fields(QStringLiteral("Betrag")).setValue(QVariant::fromValue(betrag)); });
        schritt(fehler, [&] { op.Fields(QStringLiteral("Rest")).setValue(QVariant::fromValue(rest)); });
        const bool beideNull = betrag == vb::Currency() && rest == vb::Currency();
        const bool geschrieben = schritt(fehler, [&] { op.Update(); });
        if (!geschrieben) {
            vb::weiterBeiFehler([&] {
                if (op.EditMode() != db::dbEditNone) op.CancelUpdate();
            });
        }

        // Checked before the second element, so a failed first one is not built upon.
        if (fehler.gesetzt) return scheitern(fehler.zeilen());
        if (beideNull) {
            schritt(fehler, [&] {
                // In DAO the cursor does not move to a row added by AddNew, so it is placed on the
                // row just written before the delete.
                op.setBookmark(op.LastModified());
                op.Delete();
            });
        }
    }

    if (fehler.gesetzt) return false;
    try {
        transaktion->commit();
        return true;
    } catch (const db::Fehler&) {
        return false;
    }
}
