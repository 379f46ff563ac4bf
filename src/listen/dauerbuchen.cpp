#include "listen/dauerbuchen.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <array>
#include <optional>

#include "core/belegkreislauf.h"
#include "core/bezuege.h"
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

qint64 eintrag(const QVariant& vorlage, const QVariant& monat, const QVariant& tag)
{
    return (qint64(vb::CLng(vorlage)) << 32) | (qint64(vb::CLng(monat) & 0xffff) << 16) | qint64(vb::CLng(tag) & 0xffff);
}

// The entry of the schedule's current row while it is due (not posted); none otherwise.
std::optional<qint64> planEintrag(db::Recordset& plan)
{
    const QVariant status = plan.Fields(QStringLiteral("Status")).Value();
    const QVariant vorlage = plan.Fields(QStringLiteral("VorlagenNr")).Value(), monat = plan.Fields(QStringLiteral("Monat")).Value(),
                   tag = plan.Fields(QStringLiteral("Tag")).Value();
    if (status.isNull() || vb::CBool(status) || vorlage.isNull() || monat.isNull() || tag.isNull()) return std::nullopt;
    return eintrag(vorlage, monat, tag);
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
    // The entries still due as the file holds them now, read under the run's write lock: the
    // preview may be older than another workstation's run, whose entries are not posted again.
    // Counted per entry: a template scheduled twice on one day is due twice.
    QHash<qint64, int> offen;
    {
        db::Recordset plan = datenbank.OpenRecordset(QStringLiteral("Dauerbuchungen"), db::dbOpenTable);
        for (; !plan.Eof(); plan.MoveNext())
            if (const auto e = planEintrag(plan)) ++offen[*e];
        plan.Close();
    }
    db::Recordset journal = datenbank.OpenRecordset(QStringLiteral("Journal"), db::dbOpenTable);
    QSet<qint64> gebucht;   // template, month and day of every entry posted
    for (const QList<QVariant>& z : zeilen) {
        // The entry is found by its own month and day: the booking date may be clamped to the
        // month's last day.
        const qint64 schluessel = eintrag(z.value(DbVorlage), z.value(DbMonat), z.value(DbTag));
        if (offen.value(schluessel) <= 0) continue;
        const QDate datum = z.value(DbDatum).toDate();
        if (datum.isValid() && sperren.gesperrt(datum)) {
            ++e.gesperrt;
            continue;
        }
        const bool ea = z.value(DbEA).isValid() && !z.value(DbEA).isNull() && vb::CBool(z.value(DbEA));
        // The accounts as stored now: one another workstation deleted since the preview was read
        // fails the row, and its entry stays due.
        if (!FehlenderBezug(datenbank, QStringLiteral("Journal"),
                            {qMakePair(QStringLiteral("Ausgangskonto"), z.value(ea ? DbHabenKonto : DbSollKonto)),
                             qMakePair(QStringLiteral("Gegenkonto"), z.value(ea ? DbSollKonto : DbHabenKonto)),
                             qMakePair(QStringLiteral("UStKonto"), z.value(DbUStKonto))})
                 .isEmpty()) {
            ++e.fehlerhaft;
            continue;
        }
        // A level of its own per row: a refused open-item posting takes back this row alone.
        db::Transaktion zeile(posting::arbeitsbereich());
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
        --offen[schluessel];
        gebucht.insert(schluessel);
        zeile.commit();
        ++e.erzeugt;
        const QString nr = z.value(DbBelegNr).toString();
        if (belegNrGroesser(nr, e.hoechsteNr)) e.hoechsteNr = nr;
    }
    journal.Close();
    // The schedule has no index: its entries are marked in one walk, not searched once per row.
    if (!gebucht.isEmpty()) {
        db::Recordset plan = datenbank.OpenRecordset(QStringLiteral("Dauerbuchungen"), db::dbOpenTable);
        for (; !plan.Eof(); plan.MoveNext()) {
            const auto e = planEintrag(plan);
            if (!e || !gebucht.contains(*e)) continue;
            plan.Edit();
            plan.Fields(QStringLiteral("Status")).setValue(true);
            plan.Update();
        }
        plan.Close();
    }
    lauf.commit();
    return e;
}

void dauerbuchungenStatusZuruecksetzen()
{
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Dauerbuchungen SET Status = False"), db::dbFailOnError);
}

} // namespace listen
