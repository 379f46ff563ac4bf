#include "reports/briefhistorie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

#include "core/bezuege.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"
#include "platform/vb/fehler.h"
#include "reports/druckparameter.h"

namespace {

void setzen(db::Recordset& rs, const QString& feld, const QVariant& wert)
{
    // A field that cannot take its value stays empty; the row is still stored.
    vb::weiterBeiFehler([&] {
        rs.Fields(feld).setValue(wert);
    });
}

// The archived copy of a letter no row of the history names: its name in the history folder
// removed, the name itself (a link laid there goes as a link), and only while that folder is no
// link. A preview file elsewhere is not the archive's and stays.
void archivkopieEntfernen(const QString& datei)
{
    const QFileInfo f(datei);
    const QString historie = programm().ProgrammVerzeichnis + QStringLiteral("Historie");
    if (QDir::cleanPath(f.absolutePath()) != QDir::cleanPath(QFileInfo(historie).absoluteFilePath())) return;
    const int ordner = ::open(QFile::encodeName(historie).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (ordner < 0) return;
    ::unlinkat(ordner, QFile::encodeName(f.fileName()).constData(), 0);
    ::close(ordner);
}

}  // namespace

bool BriefhistorieSpeichern()
{
    auto& dp = DruckParameter();
    if (dp.Vorschaudatei.isEmpty() || !QFileInfo::exists(dp.Vorschaudatei)) return false;
    // Kept only with its row: a letter the history does not list is found by no window.
    bool geschrieben = false;
    const auto ohneZeile = qScopeGuard([&] {
        if (geschrieben) return;
        archivkopieEntfernen(dp.Vorschaudatei);
        dp.Vorschaudatei.clear();
    });
    try {
        db::Database& d = mandant().Hauptdatenbank;
        // The flat, person or building as stored now, while the row is written: another
        // workstation may have deleted it since the letter's window read it. A letter to a row
        // that is gone is not kept in a history no window reaches.
        db::Transaktion t;
        const Feldwerte ziel = dp.HistorieArt != u"W"
                                   ? Feldwerte{qMakePair(QStringLiteral("GebäudeNr"), QVariant(dp.HistorieGebaeudeNr))}
                                   : Feldwerte{qMakePair(QStringLiteral("WohnungNr"), QVariant(dp.HistorieWohnungNr)),
                                               qMakePair(QStringLiteral("AdressNr"), QVariant(dp.HistorieAdressNr))};
        if (!FehlenderBezug(d, QStringLiteral("Briefhistorie"), ziel).isEmpty()) return false;
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Briefhistorie"), db::dbOpenTable);
        rs.AddNew();
        auto gekuerzt = [&rs](const QString& feld, const QString& text) {
            int groesse = 0;
            vb::weiterBeiFehler([&] {
                groesse = rs.Fields(feld).Size();
            });
            return groesse > 0 ? text.left(groesse) : text;
        };
        setzen(rs, QStringLiteral("Kategorie"), gekuerzt(QStringLiteral("Kategorie"), dp.HistorieKategorie));
        setzen(rs, QStringLiteral("Verfasser"), gekuerzt(QStringLiteral("Verfasser"), dp.HistorieVerfasser));
        if (programm().ReportAusgabeDatum.isValid()) setzen(rs, QStringLiteral("Datum"), programm().ReportAusgabeDatum);
        setzen(rs, QStringLiteral("Bemerkung"), dp.HistorieBemerkung);
        setzen(rs, QStringLiteral("HistorieArt"), dp.HistorieArt);
        setzen(rs, QStringLiteral("Reportdatei"), QFileInfo(dp.Vorschaudatei).fileName());
        if (dp.HistorieArt != u"W") {
            setzen(rs, QStringLiteral("GebäudeNr"), dp.HistorieGebaeudeNr);
        } else {
            setzen(rs, QStringLiteral("AdressNr"), dp.HistorieAdressNr);
            setzen(rs, QStringLiteral("WohnungNr"), dp.HistorieWohnungNr);
        }
        rs.Update();
        rs.Close();
        t.commit();
        geschrieben = true;
        return true;
    } catch (const vb::NummerFehler&) {
        return false;
    }
}
