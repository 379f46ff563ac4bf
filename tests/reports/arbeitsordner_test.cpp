// An export's work folder in the folder of the export, renamed by a colleague who shares that
// folder and replaced by a link to a folder of his, or by a folder of his own with a link under the
// name the run writes, at any step of the run: nothing is written or removed where the links
// point, what the run wrote is removed from its own folder, and the user is told the truth.
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "core/programm.h"
#include "fixture.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/vb/fehler.h"
#include "reports/dateiexport.h"
#include "reports/reportausgabe.h"
#include "support/ordnertausch.h"

using namespace berichte;
using namespace druck;

namespace {

const QString kVertauscht = QStringLiteral(" wurde während des Laufs umbenannt oder ersetzt. Die Datei wurde deshalb nicht geschrieben; "
                                           "außerhalb des Arbeitsordners wurde nichts gelöscht.");
const QString kKaumAngelegt = QStringLiteral(" wurde umbenannt oder ersetzt, kaum dass er angelegt war. Es wurde nichts geschrieben.");

class VertauschterArbeitsordner : public BerichtTest {
protected:
    struct Ergebnis {
        bool geschrieben = false;
        QString meldung;
    };

    // Runs `lauf` once with the work folder swapped at each of its steps, for a link and for a
    // folder of the colleague's own. Swapped before the file is in place, the run fails naming the
    // work folder and the older file stays; swapped only while it clears up, the file is in place.
    void beiJedemSchritt(const std::function<Ergebnis()>& lauf, const QString& datei, const QString& erwartet)
    {
        int schritte = 0;
        {
            ordnertausch::Tausch zaehlen(-1, QString());
            const Ergebnis e = lauf();
            ASSERT_TRUE(e.geschrieben) << e.meldung.toStdString();
            schritte = zaehlen.schritte();
        }
        ASSERT_GE(schritte, 5);   // made, opened, the workbook, put in place, cleared
        TestFolder draussen;
        ordnertausch::draussenFuellen(draussen.path());
        const QMap<QString, QByteArray> vorher = ordnertausch::eintraege(draussen.path());
        QList<QStringList> arten{{}};
        if (ordnertausch::fremderBesitzMoeglich()) arten << QStringList{QStringLiteral("export.xlsx")};
        for (const QStringList& namen : std::as_const(arten)) {
            SCOPED_TRACE(namen.isEmpty() ? "Verweis" : "eigener Ordner des Kollegen");
            QFile::remove(datei);
            ablage.write(QFileInfo(datei).fileName(), "ältere Datei");
            for (int schritt = 0; schritt < schritte; ++schritt) {
                SCOPED_TRACE(schritt);
                ordnertausch::Tausch tausch(schritt, draussen.path(), namen);
                const Ergebnis e = lauf();
                ASSERT_FALSE(tausch.verweis().isEmpty());
                EXPECT_EQ(ordnertausch::eintraege(draussen.path()), vorher);
                EXPECT_EQ(ordnertausch::eintraege(tausch.versteckt()), (QMap<QString, QByteArray>{}));
                if (schritt + 1 < schritte) {
                    EXPECT_FALSE(e.geschrieben);
                    EXPECT_EQ(e.meldung, QString(erwartet).arg(tausch.verweis() + (schritt == 0 ? kKaumAngelegt : kVertauscht)));
                    EXPECT_EQ(ablage.read(QFileInfo(datei).fileName()), QByteArray("ältere Datei"));
                } else {
                    EXPECT_TRUE(e.geschrieben) << e.meldung.toStdString();
                    EXPECT_TRUE(ablage.read(QFileInfo(datei).fileName()).startsWith("PK"));
                }
            }
        }
    }

    TestFolder ablage;
};

} // namespace

// A report printed as a workbook.
TEST_F(VertauschterArbeitsordner, BeimExportEinesReportsAlsArbeitsmappe)
{
    ui::ScriptedScope s;
    setDruckJob(&job);
    const QString datei = ablage.file(QStringLiteral("Konten.XLSX"));
    auto lauf = [&] {
        auto& dp = DruckParameter();
        dp.Reportdatei = programm().ProgrammVerzeichnis + QStringLiteral("Konto1.LST");
        dp.Projektart = LL_PROJECT_LIST;
        dp.Ausgabeziel = ZielExport;
        dp.Exportformat = QStringLiteral("XLS");
        dp.Exportpfad = ablage.path() + u'/';
        dp.Exportdatei = QStringLiteral("Konten.XLSX");
        dp.FeldnamenMitTabelle = true;
        ReportVariablen v{ReportVariable{}};
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Konten ORDER BY KontoNr"), db::dbOpenSnapshot);
        s->meldungen.clear();
        const Ausgabeergebnis a = ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v,
                                                 dp.Kopien, nullptr, nullptr, QString());
        Ergebnis e;
        e.geschrieben = a == Ausgabeergebnis::Abgeschlossen;
        for (const auto& m : s->meldungen) e.meldung += m.text;
        return e;
    };
    beiJedemSchritt(lauf, datei,
                    QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!\r\rDer Arbeitsordner %1\r\rDatei: ") + datei);
}

// A query written as a workbook by the export window.
TEST_F(VertauschterArbeitsordner, BeimDatenbankexportAlsArbeitsmappe)
{
    ui::ScriptedScope s;
    const QString datei = ablage.file(QStringLiteral("EXPORT.xlsx"));
    auto lauf = [&] {
        Ergebnis e;
        try {
            jetExportAusfuehren(datenbank(), jetExportAnweisung(QStringLiteral("SELECT KontoNr, Bezeichnung FROM Konten"), Jetformat::Excel,
                                                                datei));
            e.geschrieben = true;
        } catch (const vb::NummerFehler& f) {
            e.meldung = QString::number(f.nummer) + u' ' + f.beschreibung;
        }
        return e;
    };
    beiJedemSchritt(lauf, datei, QStringLiteral("75 Fehler beim Zugriff auf Pfad/Datei: ") + datei + QStringLiteral(" (Der Arbeitsordner %1)"));
}
