/*
 * Checks how report files are listed, numbered, preselected and deleted, how a stored
 * comma-separated setting is read, how an export name gets its ending, and how the dialog's
 * choices reach the print record. The first two tests work on small files in a folder of their
 * own, the next two on plain strings. The last one writes to the record behind DruckParameter(),
 * which is shared by its callers, so it is reset before each case and again at the end.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "support/testfolder.h"

using namespace berichte;

// The prefix is compared without regard to case, so jour7.lst is listed under "Jour". A new name
// takes the lowest free number for its own ending: 1, 3 and 7 are taken for LST, so 2 is next
// although Jour2.CRD exists. The cases tie kind 1 to LBL, 2 to LST and 3 to CRD.
TEST(Druckauswahl, ReportListNumberingAndPreselection)
{
    TestFolder o;
    o.write("Jour1.LST", "[Description]\nText=Journal quer\n");
    // A description of this form counts as none, so the list shows "ohne Beschreibung" instead.
    o.write("Jour3.LST", "[Description]\nText=? (default)\n");
    o.write("jour7.lst", "[Description]\nText=Klein geschrieben\n");
    o.write("Jour2.CRD", "");
    o.write("Journal.LSV", "");
    o.write("Konto1.LST", "");
    EXPECT_EQ(reportZeilen(o.path(), "Jour", false, 2),
              (QStringList{"Jour1.LST : Journal quer", "Jour3.LST : ohne Beschreibung", "jour7.lst : Klein geschrieben"}));
    EXPECT_EQ(reportZeilen(o.path(), "Jour", true, 2).size(), 4);
    EXPECT_EQ(neuerReportname(o.path(), "Jour", 2), "Jour2.LST");
    EXPECT_EQ(neuerReportname(o.path(), "Jour", 3), "Jour1.CRD");
    EXPECT_EQ(neuerReportname(o.path(), "Neu", 1), "Neu1.LBL");
    const QStringList zeilen = reportZeilen(o.path(), "Jour", false, 2);
    // The stored name is found whatever its case. A name that is not in the list falls back to the
    // first line, and an empty list gives -1.
    EXPECT_EQ(vorauswahl(zeilen, "jour3.lst"), 1);
    EXPECT_EQ(vorauswahl(zeilen, "JOUR7.LST"), 2);
    EXPECT_EQ(vorauswahl(zeilen, "Weg.LST"), 0);
    EXPECT_EQ(vorauswahl({}, "Jour1.LST"), -1);
    // Two files whose names differ in case only: the one stored.
    EXPECT_EQ(vorauswahl({"JOUR3.LST : a", "Jour3.LST : b"}, "Jour3.LST"), 1);
    EXPECT_EQ(vorauswahl({"JOUR3.LST : a", "Jour3.LST : b"}, "JOUR3.LST"), 0);
    EXPECT_EQ(dateiVonZeile("Jour3.LST : ohne Beschreibung"), "Jour3.LST");
}

TEST(Druckauswahl, DeletingTakesTheCompanions)
{
    TestFolder o;
    for (const char* d : {"Vorl1.LST", "Vorl1.LSV", "Vorl1.LSP", "Vorl1.~LST", "Vorl1.CRV", "Vorl2.LST"}) o.write(d, "");
    EXPECT_TRUE(reportdateiLoeschen(o.file("Vorl1.LST")));
    for (const char* d : {"Vorl1.LST", "Vorl1.LSV", "Vorl1.LSP", "Vorl1.~LST"}) EXPECT_FALSE(QFile::exists(o.file(d))) << d;
    EXPECT_TRUE(QFile::exists(o.file("Vorl1.CRV")));
    EXPECT_TRUE(QFile::exists(o.file("Vorl2.LST")));
    QString fehler;
    EXPECT_FALSE(reportdateiLoeschen(o.file("Vorl1.LST"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

TEST(Druckauswahl, StoredSettings)
{
    // The fields are option, copies, file, address, subject, text and format. Option 7 falls back
    // to 0 and 0 copies become 1. Without zielSpeichern the option is dropped but copies and
    // format stay. In the last case the comma in the subject makes "Text" the seventh field, which
    // is no known format, so the format is empty.
    struct Fall {
        const char* text;
        bool zielSpeichern;
        int option, kopien;
        const char* format;
    };
    const Fall faelle[] = {
        {"", true, 0, 1, ""},
        {"1,3,a.PDF,x@y.de,Betreff,Text,PDF", true, 1, 3, "PDF"},
        {"1,3,a.PDF,x@y.de,Betreff,Text,PDF", false, 0, 3, "PDF"},
        {"7,0", true, 0, 1, ""},
        {"3,1,a.XLSX,,Betreff, mit Komma,Text,XLS", true, 3, 1, ""},   // the comma shifts the format
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const Ausgabevorgabe v = vorgabeLesen(f.text, f.zielSpeichern);
        EXPECT_EQ(v.option, f.option);
        EXPECT_EQ(v.kopien, f.kopien);
        EXPECT_EQ(v.format, f.format);
    }
    EXPECT_EQ(vorgabeText(vorgabeLesen("1,3,a.PDF,x@y.de,B,T,PDF", true)), "1,3,a.PDF,x@y.de,B,T,PDF");
}

// The first function keeps a matching ending or appends one. The second swaps the ending and cuts
// at the first dot of the file name, so a.b.pdf becomes a.XLSX; a name without a dot stays as it
// is.
TEST(Druckauswahl, ExportFileNames)
{
    struct Fall {
        const char* datei;
        const char* format;
        const char* mitEndung;
        const char* neuesFormat;
    };
    const Fall faelle[] = {
        {"Liste", "PDF", "Liste.PDF", "Liste"},
        {"liste.pdf", "PDF", "liste.pdf", "liste.PDF"},
        {"a.pdf", "XLS", "a.pdf.XLSX", "a.XLSX"},
        {"a.b.pdf", "XLS", "a.b.pdf.XLSX", "a.XLSX"},
        {"Tabelle.xlsx", "XLS", "Tabelle.xlsx", "Tabelle.XLSX"},
        // An old spreadsheet name is proposed as the workbook is written.
        {"susa2026.xls", "XLS", "susa2026.xlsx", "susa2026.XLSX"},
        {"EXPORT.XLS", "XLS", "EXPORT.XLSX", "EXPORT.XLSX"},
        {"", "RTF", "", ""},
        // A dot in a folder's name is not the file's extension.
        {"/home/m.braun/export/konto.xlsx", "XLS", "/home/m.braun/export/konto.xlsx", "/home/m.braun/export/konto.XLSX"},
        {"/tmp/a.pdf.d/liste", "PDF", "/tmp/a.pdf.d/liste.PDF", "/tmp/a.pdf.d/liste"},
        {"C:\\Daten.alt\\liste.pdf", "RTF", "C:\\Daten.alt\\liste.pdf.RTF", "C:\\Daten.alt\\liste.RTF"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        EXPECT_EQ(exportdateiMitEndung(f.datei, f.format), f.mitEndung);
        EXPECT_EQ(exportdateiNeuesFormat(f.datei, f.format), f.neuesFormat);
    }
}

// Option 0, 1, 2, 3 and 4 become target 2, 1, 16, 8 and 0. The copies count for option 1 alone and
// are at least 1. Option 3 splits the file into folder and name, and a bare name gets the fallback
// folder "/prog/".
TEST(Druckauswahl, ChoicesFillThePrintRecord)
{
    struct Fall {
        int option, kopien;
        const char* datei;
        int ziel, kopienDanach;
        const char* exportdatei;
        const char* exportpfad;
    };
    const Fall faelle[] = {
        {0, 3, "", 2, 1, "", ""},
        {1, 0, "", 1, 1, "", ""},
        {1, 3, "", 1, 3, "", ""},
        {2, 1, "", 16, 1, "", ""},
        {3, 1, "C:\\Daten\\Liste", 8, 1, "Liste.PDF", "C:\\Daten\\"},
        {3, 1, "/home/v/Liste.pdf", 8, 1, "Liste.pdf", "/home/v/"},
        {3, 1, "Liste", 8, 1, "Liste.PDF", "/prog/"},
        {4, 1, "", 0, 1, "", ""},
    };
    for (const Fall& f : faelle) {
        // Reads as two digits: 13 is option 1 with 3 copies.
        SCOPED_TRACE(f.option * 10 + f.kopien);
        DruckParameter() = DruckParameterTyp{};
        DruckParameterDialogStart();
        Dialogwahl w;
        w.option = f.option;
        w.kopien = f.kopien;
        w.format = "PDF";
        w.exportdatei = f.datei;
        ausgabezielUebernehmen(w, "/prog/");
        EXPECT_EQ(DruckParameter().Ausgabeziel, f.ziel);
        EXPECT_EQ(DruckParameter().Kopien, f.kopienDanach);
        EXPECT_EQ(DruckParameter().Exportdatei, f.exportdatei);
        EXPECT_EQ(DruckParameter().Exportpfad, f.exportpfad);
    }
    // Leaves the shared record at its start values for whatever test runs next.
    DruckParameter() = DruckParameterTyp{};
}
