#include "listen/dauerbuchen.h"

#include <QDate>
#include <QHash>
#include <array>

#include "core/belegkreislauf.h"
#include "core/mandant.h"
#include "core/monatssperren.h"
#include "core/zeitraum.h"
#include "listen/auswertung.h"
#include "platform/db/transaktion.h"
#include "platform/vb/konvertierung.h"
#include "posting/buchungssatz.h"
#include "posting/opverbuchen.h"

namespace listen {

namespace {

bool nurZiffern(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

} // namespace

bool belegNrGroesser(const QString& b, const QString& a)
{
    if (nurZiffern(a) && nurZiffern(b)) {
        QString x = a, y = b;
        while (x.size() > 1 && x.startsWith(QLatin1Char('0'))) x.remove(0, 1);
        while (y.size() > 1 && y.startsWith(QLatin1Char('0'))) y.remove(0, 1);
        if (x.size() != y.size()) return y.size() > x.size();
        return y > x;
    }
    return b > a;
}

Dauerbuchungslauf dauerbuchungenBuchen(const QList<QList<QVariant>>& zeilen, const QString& startNr)
{
    Dauerbuchungslauf e;
    e.hoechsteNr = startNr.trimmed();
    db::Database& datenbank = mandant().Hauptdatenbank;
    MonatssperrenJeJahr sperren;
    db::Transaktion lauf(posting::arbeitsbereich());
    db::Recordset journal = datenbank.OpenRecordset(QStringLiteral("Journal"), db::dbOpenTable);
    for (const QList<QVariant>& z : zeilen) {
        const QDate datum = z.value(DbDatum).toDate();
        if (datum.isValid() && sperren.gesperrt(datum)) {
            ++e.gesperrt;
            continue;
        }
        // A level of its own per row: a refused open-item posting takes back this row alone.
        db::Transaktion zeile(posting::arbeitsbereich());
        const bool ea = z.value(DbEA).isValid() && !z.value(DbEA).isNull() && vb::CBool(z.value(DbEA));
        journal.AddNew();
        journal.Fields(QStringLiteral("Belegdatum")).setValue(z.value(DbDatum));
        journal.Fields(QStringLiteral("Belegnummer")).setValue(z.value(DbBelegNr));
        journal.Fields(QStringLiteral("Buchungstext")).setValue(z.value(DbText));
        journal.Fields(QStringLiteral("Rechenart")).setValue(z.value(DbRechenart));
        journal.Fields(QStringLiteral("EA")).setValue(ea);
        journal.Fields(QStringLiteral("Ausgangskonto")).setValue(z.value(ea ? DbHabenKonto : DbSollKonto));
        journal.Fields(QStringLiteral("Gegenkonto")).setValue(z.value(ea ? DbSollKonto : DbHabenKonto));
        journal.Fields(QStringLiteral("Brutto")).setValue(z.value(ea ? DbHaben : DbSoll));
        journal.Fields(QStringLiteral("Netto")).setValue(z.value(ea ? DbSoll : DbHaben));
        journal.Fields(QStringLiteral("UStKonto")).setValue(z.value(DbUStKonto));
        journal.Fields(QStringLiteral("UStBetrag")).setValue(z.value(DbUSt));
        journal.Fields(QStringLiteral("UStProzent")).setValue(z.value(DbUStProzent));
        journal.Fields(QStringLiteral("Buchungsart")).setValue(QStringLiteral("DA"));
        journal.Fields(QStringLiteral("LfdNr")).setValue(NeueNummerErmitteln(ArtJournal, false));
        BuchungsPaar paar;
        BuchungLesen(2, paar, nullptr, &journal, nullptr);
        if (!OPVerbuchen(paar, nullptr, QVariant(), true)) {
            journal.CancelUpdate();
            ++e.fehlerhaft;
            continue;
        }
        journal.Update();
        // The entry is found by its own month and day: the booking date may be clamped to the
        // month's last day.
        datenbank.Execute(QStringLiteral("UPDATE Dauerbuchungen SET Status = True WHERE VorlagenNr = %1 AND Status = False "
                                         "AND Monat = %2 AND Tag = %3")
                              .arg(vb::CLng(z.value(DbVorlage)))
                              .arg(vb::CLng(z.value(DbMonat)))
                              .arg(vb::CLng(z.value(DbTag))),
                          db::dbFailOnError);
        zeile.commit();
        ++e.erzeugt;
        const QString nr = z.value(DbBelegNr).toString();
        if (belegNrGroesser(nr, e.hoechsteNr)) e.hoechsteNr = nr;
    }
    journal.Close();
    lauf.commit();
    return e;
}

void dauerbuchungenStatusZuruecksetzen()
{
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Dauerbuchungen SET Status = False"), db::dbFailOnError);
}

} // namespace listen
