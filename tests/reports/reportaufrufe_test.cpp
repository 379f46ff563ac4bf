// The program's table of reports: every base name and kind the program asks the print dialog for
// has a report file of that kind in the shipped reports, each shipped file reads as a report of
// the kind its extension names, and the dialog opens with the call's kinds.
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "reports/druckparameter.h"
#include "platform/print/reportdatei.h"
#include "reports/druckauswahl.h"
#include "reports/reportaufrufe.h"
#include "support/pfade.h"

using namespace berichte;

namespace {

const QString kReports = testpfade::quelle(u"/data/Reports");

}  // namespace

TEST(Reportaufrufe, EveryCallFindsAShippedFileOfItsKind)
{
    const QList<Reportaufruf> alle = alleReportaufrufe();
    ASSERT_GT(alle.size(), 60);
    QSet<QString> basisnamen;
    for (const Reportaufruf a : alle) {
        const Reportwunsch& w = reportwunsch(a);
        SCOPED_TRACE(w.aufrufer.toStdString());
        ASSERT_FALSE(w.basisname.isEmpty());
        basisnamen.insert(w.basisname);
        // As the print dialog lists them: the call's kinds, files of the base name.
        QStringList eigene;
        for (const QString& zeile : reportZeilen(kReports, w.basisname, false, w.projektart))
            if (projektartVonEndung(dateiVonZeile(zeile)) == w.projektart) eigene << dateiVonZeile(zeile);
        EXPECT_FALSE(eigene.isEmpty()) << w.basisname.toStdString() << ": keine Datei der Art " << w.projektart;
    }
    // The flat list and the flat print of the building window share their base name.
    EXPECT_TRUE(basisnamen.contains(QStringLiteral("Wohnung")));
    EXPECT_EQ(reportwunsch(Reportaufruf::WohnungListen).basisname, reportwunsch(Reportaufruf::Wohnungsliste).basisname);
}

TEST(Reportaufrufe, EveryShippedFileReadsAsTheKindItsNameSays)
{
    const QStringList dateien = QDir(kReports).entryList(QDir::Files);
    ASSERT_GT(dateien.size(), 50);
    for (const QString& d : dateien) {
        SCOPED_TRACE(d.toStdString());
        druck::Lesefehler fehler;
        const auto def = druck::reportDateiLesen(kReports + u'/' + d, &fehler);
        ASSERT_TRUE(def) << fehler.zeile << ": " << fehler.text.toStdString();
        EXPECT_EQ(def->art, projektartVonEndung(d));
        EXPECT_NE(druck::reportBeschreibung(kReports + u'/' + d), QStringLiteral("ohne Beschreibung"));
    }
}

TEST(Reportaufrufe, TheDialogOpensWithTheKindsOfTheCall)
{
    QList<DruckParameterTyp> gesehen;
    QStringList namen;
    setAuswahldialog([&](const QString& basis) {
        namen << basis;
        gesehen << DruckParameter();
        return true;
    });
    for (const Reportaufruf a : {Reportaufruf::KontoKarte, Reportaufruf::StammVorgangsliste, Reportaufruf::Serienbrief}) {
        DruckParameter() = DruckParameterTyp{};
        EXPECT_TRUE(ReportAuswahlDialog(a));
    }
    setAuswahldialog(nullptr);
    EXPECT_EQ(namen, (QStringList{"KontoKarte", "OPVorg", "OPBrf"}));
    ASSERT_EQ(gesehen.size(), 3);
    EXPECT_FALSE(gesehen[0].AlleReportarten);
    EXPECT_EQ(gesehen[0].ProjektartVorgabe, 3);
    EXPECT_TRUE(gesehen[1].AlleReportarten);
    EXPECT_EQ(gesehen[1].ProjektartVorgabe, 2);
    EXPECT_TRUE(gesehen[2].AlleReportarten);
    EXPECT_EQ(gesehen[2].ProjektartVorgabe, 3);
}
