/*
 * Checks which members of the shared print record three reset functions clear and which they leave
 * alone. Each reset runs on a filled record, and the result is compared with a second filled
 * record that the table entry has changed by hand, so a member cleared too often or forgotten
 * shows up. A further step runs dialog start and cancel in sequence, and a last test cuts strings
 * at their first null character.
 */
#include <gtest/gtest.h>

#include "reports/druckparameter.h"

namespace {

// Every member set to something that is not its start value.
DruckParameterTyp allesGesetzt()
{
    // A member added to the record needs a value here as well; left at its start value, it would
    // look the same whether a reset clears it or not.
    DruckParameterTyp d;
    d.Ausgabeziel = 8;
    d.Reportdatei = "R.LST";
    d.Kopien = 3;
    d.Kontoblattdruck = d.Verbindungskonten = d.NurBebuchteKonten = d.AlleReportarten = d.Design = true;
    d.OhneReportSortierung = d.Monatsgruppierung = d.Personenkonten = d.AlsEMailSenden = d.Briefhistorie = true;
    d.FeldnamenMitTabelle = d.MitBriefvorlage = d.VorschauArchivieren = d.Abrechnungsdruck = true;
    d.Kontenbereich = d.KontoblattFilter = d.KontoblattSortierung = "x";
    d.KontoblattVonDatum = d.KontoblattBisDatum = QDate(2024, 1, 1);
    d.Dialogaktion = 2;
    d.Projektart = d.ProjektartVorgabe = 3;
    d.EMailAdresse = d.EMailBetreff = d.EMailText = "m";
    d.Exportformat = "XLS";
    d.Exportdatei = "a.XLSX";
    d.Exportpfad = "/tmp/";
    d.HistorieArt = "W";
    d.HistorieAdressNr = d.HistorieWohnungNr = d.HistorieGebaeudeNr = 4;
    d.Briefvorlage = "{\\rtf1}";
    d.Vorschaudatei = "v.LL";
    d.HistorieBemerkung = d.HistorieKategorie = d.HistorieVerfasser = "h";
    return d;
}

}  // namespace

TEST(DruckParameter, ResetsAsATable)
{
    struct Fall {
        const char* name;
        void (*reset)();
        std::function<void(DruckParameterTyp&)> erwartet;   // applied to the fully set record
    };
    const Fall faelle[] = {
        {"dialog start", DruckParameterDialogStart,
         [](DruckParameterTyp& d) {
             d.Reportdatei.clear(), d.Exportformat.clear(), d.Exportdatei.clear(), d.Exportpfad.clear();
             // Copies go back to 1, not 0. The mail and letter members are expected to keep their
             // values at this point.
             d.Dialogaktion = 0, d.Ausgabeziel = 0, d.Kopien = 1, d.Design = false;
         }},
        {"dialog cancel", DruckParameterDialogAbbruch,
         [](DruckParameterTyp& d) {
             // Differs from the output end below in two members: a cancel clears Briefhistorie and
             // keeps VorschauArchivieren, the output end does the reverse.
             d.OhneReportSortierung = d.Personenkonten = d.Kontoblattdruck = d.Verbindungskonten = d.AlsEMailSenden = false;
             d.Briefhistorie = d.FeldnamenMitTabelle = d.MitBriefvorlage = d.Abrechnungsdruck = false;
             d.Exportformat.clear(), d.Exportdatei.clear(), d.Exportpfad.clear(), d.EMailAdresse.clear(), d.EMailBetreff.clear();
             d.EMailText.clear(), d.Briefvorlage.clear();
         }},
        {"output end", DruckParameterAusgabeEnde,
         [](DruckParameterTyp& d) {
             d.OhneReportSortierung = d.Kontoblattdruck = d.Verbindungskonten = d.Personenkonten = d.AlsEMailSenden = false;
             d.FeldnamenMitTabelle = d.MitBriefvorlage = d.VorschauArchivieren = d.Abrechnungsdruck = false;
             d.Exportdatei.clear(), d.Exportformat.clear(), d.Exportpfad.clear(), d.EMailAdresse.clear(), d.EMailBetreff.clear();
             d.EMailText.clear(), d.Briefvorlage.clear();
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        DruckParameter() = allesGesetzt();
        f.reset();
        DruckParameterTyp erwartet = allesGesetzt();
        f.erwartet(erwartet);
        // Only members that the record's == compares are covered; a failure names the reset
        // through the trace, not the member.
        EXPECT_TRUE(DruckParameter() == erwartet);
    }
    // A cancelled dialog leaves no one-shot member set, whatever the caller had set.
    DruckParameter() = allesGesetzt();
    // Start has to run before the cancel here: Design is cleared by the start and not by the
    // cancel.
    DruckParameterDialogStart();
    DruckParameterDialogAbbruch();
    const auto& d = DruckParameter();
    EXPECT_FALSE(d.AlsEMailSenden || d.Briefhistorie || d.Kontoblattdruck || d.MitBriefvorlage || d.FeldnamenMitTabelle || d.Design);
    EXPECT_TRUE(d.Exportdatei.isEmpty() && d.Briefvorlage.isEmpty() && d.EMailAdresse.isEmpty());
    DruckParameter() = DruckParameterTyp{};
}

TEST(DruckParameter, NullZeichenAbschneiden)
{
    // Three letters and 252 nulls make a 255-character buffer, which is cut at the first null.
    // With a null in front the result is empty, whatever follows it.
    EXPECT_EQ(NullZeichenAbschneiden("LST" + QString(252, QChar(0))), "LST");
    EXPECT_EQ(NullZeichenAbschneiden("ohne"), "ohne");
    EXPECT_EQ(NullZeichenAbschneiden(QString(QChar(0)) + "x"), "");
}
