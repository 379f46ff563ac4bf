// The engine's windows, driven with real clicks.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fixture.h"
#include "platform/print/window/designer.h"
#include "platform/print/schriftmass.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "platform/print/window/maler.h"
#include "platform/print/window/vorschaufenster.h"
#include "platform/meldung/meldung.h"
#include "support/modalfenster.h"
#include "support/qtdruckdialog.h"
#include "support/testfolder.h"

using namespace druck;
using namespace drucktest;

TEST(Vorschaufenster, PagesOfAStoredPreviewAreBrowsedWithTheButtons)
{
    TestFolder ordner;
    Flaeche<Druckflaeche> flaeche;
    Job j;
    ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen), 0);
    j.Print();
    for (int i = 1; i <= 90; ++i) {
        j.DefineFieldExt("Nr", QString::number(i), LL_NUMERIC);
        zeileDrucken(j);
    }
    tabelleBeenden(j);
    ASSERT_EQ(j.PrintEnd(0), 0);

    Vorschaufenster f(ordner.file("Liste1.LL"));
    f.show();
    ASSERT_TRUE(f.geladen());
    EXPECT_EQ(f.Seitenanzeige->text(), u"Seite 1 von 3");
    EXPECT_FALSE(f.SeiteZurueck->isEnabled());
    QTest::mouseClick(f.SeiteVor, Qt::LeftButton);
    EXPECT_EQ(f.Seitenanzeige->text(), u"Seite 2 von 3");
    QTest::mouseClick(f.LetzteSeite, Qt::LeftButton);
    EXPECT_EQ(f.seite(), 2);
    EXPECT_FALSE(f.SeiteVor->isEnabled());
    const int breite = f.Bild->pixmap().width();
    QTest::mouseClick(f.Vergroessern, Qt::LeftButton);
    EXPECT_GT(f.Bild->pixmap().width(), breite);
    QTest::mouseClick(f.ErsteSeite, Qt::LeftButton);
    EXPECT_EQ(f.Seitenanzeige->text(), u"Seite 1 von 3");
    // A picture of the window for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) f.grab().save(foto);
}

TEST(Vorschaufenster, AnUnreadableFileSaysSo)
{
    TestFolder ordner;
    Vorschaufenster f(ordner.write("H20240315143005.LL", "kein PDF"));
    f.show();
    EXPECT_FALSE(f.geladen());
    EXPECT_EQ(f.Seitenanzeige->text(), u"Die Vorschaudatei kann nicht gelesen werden.");
    EXPECT_FALSE(f.Drucken->isEnabled());
}

// The preview lies in the program folder, and its copy may go to any folder the office shares. Its
// "Drucken" goes to a printer only: Qt's print dialog offers no print into a file, which it would
// open by its path through a link laid under the name. "Speichern" puts its copy only where
// nothing or a file lies under the name, keeping the older file's rights, and refuses a link or a
// pipe with a message naming it.
TEST(Vorschaufenster, DruckenBietetKeineDateiUndSpeichernFolgtKeinemVerweis)
{
    TestFolder ordner, draussen;
    Flaeche<Druckflaeche> flaeche;
    Job j;
    ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen), 0);
    j.Print();
    for (int i = 1; i <= 3; ++i) {
        j.DefineFieldExt("Nr", QString::number(i), LL_NUMERIC);
        zeileDrucken(j);
    }
    tabelleBeenden(j);
    ASSERT_EQ(j.PrintEnd(0), 0);
    Vorschaufenster f(ordner.file("Liste1.LL"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.geladen());

    {
        ui::ScriptedScope antworten;
        qtdruck::Angebot angebot;
        qtdruck::beantworten(angebot);
        QTest::mouseClick(f.Drucken, Qt::LeftButton);
        ASSERT_TRUE(angebot.gezeigt);
        EXPECT_FALSE(angebot.datei()) << angebot.drucker.join(QStringLiteral(" | ")).toStdString();
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            ASSERT_EQ(antworten->texte().size(), 1);
            EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Der Drucker konnte nicht angesprochen werden.")));
        }
    }

    const QByteArray vorschau = ordner.read("Liste1.LL");
    const QString privat = draussen.write("privat.txt", "nur meins");
    enum class Liegt { Datei, Verweis, Pipe };
    const struct {
        const char* name;
        Liegt liegt;
        const char* meldung;   // empty: the copy is put there
    } faelle[] = {
        {"eigene.pdf", Liegt::Datei, ""},
        {"verweis.pdf", Liegt::Verweis, "ist ein Verweis auf eine andere Datei"},
        {"pipe.pdf", Liegt::Pipe, "sondern eine benannte Pipe"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString ziel = draussen.file(QString::fromLatin1(fall.name));
        const QByteArray z = QFile::encodeName(ziel);
        switch (fall.liegt) {
        case Liegt::Datei:
            draussen.write(QString::fromLatin1(fall.name), "alt");
            ASSERT_EQ(::chmod(z.constData(), 0640), 0);
            break;
        case Liegt::Verweis: ASSERT_EQ(::symlink(QFile::encodeName(privat).constData(), z.constData()), 0); break;
        case Liegt::Pipe: ASSERT_EQ(::mkfifo(z.constData(), 0640), 0); break;
        }
        ui::ScriptedScope antworten;
        // The name typed into the file dialog, the question whether to replace it answered "Ja".
        imFenster<QMessageBox>([](QMessageBox* frage) { QTest::mouseClick(frage->button(QMessageBox::Yes), Qt::LeftButton); });
        imFenster<QFileDialog>([&ziel](QFileDialog* dlg) {
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return dlg->reject();
            name->setFocus();
            QTest::keyClicks(name, ziel);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(f.Speichern, Qt::LeftButton);
        if (*fall.meldung) {
            ASSERT_EQ(antworten->texte().size(), 1);
            EXPECT_TRUE(antworten->texte()[0].contains(QString::fromLatin1(fall.meldung))) << antworten->texte()[0].toStdString();
            EXPECT_TRUE(antworten->texte()[0].contains(ziel)) << antworten->texte()[0].toStdString();
        } else {
            EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
            EXPECT_EQ(draussen.read(QString::fromLatin1(fall.name)), vorschau);
            struct stat st {};
            ASSERT_EQ(::lstat(z.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0640u);
        }
    }
    EXPECT_EQ(draussen.read("privat.txt"), QByteArray("nur meins"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(draussen.file("pipe.pdf")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(draussen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"eigene.pdf", "pipe.pdf", "privat.txt", "verweis.pdf"}));
}

// A copy saved under a name typed without an extension is a PDF file of that name with ".pdf".
TEST(Vorschaufenster, SpeichernGibtEinemNamenOhneEndungPdf)
{
    TestFolder ordner, draussen;
    Flaeche<Druckflaeche> flaeche;
    Job j;
    ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen), 0);
    j.Print();
    j.DefineFieldExt("Nr", QStringLiteral("1"), LL_NUMERIC);
    zeileDrucken(j);
    tabelleBeenden(j);
    ASSERT_EQ(j.PrintEnd(0), 0);
    Vorschaufenster f(ordner.file("Liste1.LL"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ui::ScriptedScope antworten;
    const QString ziel = draussen.file("Kopie");
    imFenster<QFileDialog>([&ziel](QFileDialog* dlg) {
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return dlg->reject();
        name->setFocus();
        QTest::keyClicks(name, ziel);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(f.Speichern, Qt::LeftButton);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(QDir(draussen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{"Kopie.pdf"});
    EXPECT_EQ(draussen.read("Kopie.pdf"), ordner.read("Liste1.LL"));
}

// The export's file dialog: a name typed without an extension is written with the format's own
// (".XLSX" for the spreadsheet), one with an extension as typed, an old spreadsheet name ".xls" as
// ".xlsx"; where that name is another than the one typed, a file already under it is replaced only
// when the user says so.
TEST(Exportdatei, EinNameOhneEndungBekommtDieDesFormats)
{
    Flaeche<Fensteroberflaeche> flaeche;
    TestFolder ordner;
    ordner.write("Alt.xlsx", "alt");
    const struct {
        const char* format;
        const char* getippt;
        int antwort;            // to the question whether to replace; 0: none asked
        const char* datei;      // the file written; empty: none
    } faelle[] = {
        {"PDF", "Bericht", 0, "Bericht.PDF"},
        {"XLS", "Tabelle", 0, "Tabelle.XLSX"},
        {"RTF", "Brief", 0, "Brief.RTF"},
        {"XML", "Daten", 0, "Daten.XML"},
        {"PDF", "Kopie.pdf", 0, "Kopie.pdf"},
        {"XLS", "Neu.xls", 0, "Neu.xlsx"},
        {"XLS", "Alt.xls", ui::vbNo, ""},
        {"XLS", "Alt.xls", ui::vbYes, "Alt.xlsx"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string(fall.format) + " " + fall.getippt);
        ui::ScriptedScope antworten;
        if (fall.antwort) antworten->antworten = {fall.antwort};
        Job j;
        ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen, ZielExport), 0);
        j.PrintSetOptionString(LL_PRNOPTSTR_EXPORT, QString::fromLatin1(fall.format));
        j.XSetParameter(1, QString::fromLatin1(fall.format), "Export.Path", ordner.path() + "/");
        j.XSetParameter(1, QString::fromLatin1(fall.format), "Export.Quiet", "0");
        j.Print();
        j.DefineFieldExt("Nr", QStringLiteral("1"), LL_NUMERIC);
        zeileDrucken(j);
        tabelleBeenden(j);
        QString titel;
        const QString ziel = ordner.file(QString::fromLatin1(fall.getippt));
        imFenster<QFileDialog>([&](QFileDialog* dlg) {
            titel = dlg->windowTitle();
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return dlg->reject();
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, ziel);
            QTest::keyClick(name, Qt::Key_Return);
        });
        const int r = j.PrintEnd(0);
        EXPECT_EQ(titel, QStringLiteral("Dateiexport %1-Format").arg(QString::fromLatin1(fall.format)));
        ASSERT_EQ(antworten->texte().size(), fall.antwort ? 1 : 0) << antworten->texte().join(u'|').toStdString();
        if (fall.antwort) {
            EXPECT_EQ(antworten->texte()[0], QStringLiteral("Die Datei %1 ist bereits vorhanden.\r\rSoll sie ersetzt werden?").arg(ordner.file("Alt.xlsx")));
        }
        if (*fall.datei) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(j.letzteDatei(), ordner.file(QString::fromLatin1(fall.datei)));
            EXPECT_GT(QFileInfo(ordner.file(QString::fromLatin1(fall.datei))).size(), 100);
        } else {
            EXPECT_EQ(r, LL_ERR_USER_ABORTED);
            EXPECT_EQ(ordner.read("Alt.xlsx"), QByteArray("alt"));
        }
    }
    // No file under a name as typed without its extension.
    for (const char* ohne : {"Bericht", "Tabelle", "Brief", "Daten"}) EXPECT_FALSE(QFileInfo::exists(ordner.file(QString::fromLatin1(ohne)))) << ohne;
}

TEST(Designer, LivePreviewFollowsTheTextAndNamesAreInserted)
{
    TestFolder ordner;
    Definitionen d;
    d.felder << qMakePair(QStringLiteral("Konten.KontoNr"), Wert{QStringLiteral("Konten.KontoNr"), 0x10000000});
    Designer dlg(ordner.file("Neu1.LST"), LL_PROJECT_LIST, d, nullptr);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The preview takes half the window, the text the other half.
    auto* flaeche = dlg.findChild<QWidget*>("Vorschauflaeche");
    ASSERT_TRUE(flaeche);
    EXPECT_GE(flaeche->width(), dlg.width() * 45 / 100) << flaeche->width() << " of " << dlg.width();
    EXPECT_GE(dlg.Quelltext->width(), dlg.width() * 40 / 100);
    if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
        dlg.grab().save(fotos + QStringLiteral("/Designer.png"));
    EXPECT_TRUE(dlg.Quelltext->toPlainText().contains("[Report]"));
    EXPECT_EQ(dlg.Namen->count(), 1);
    ASSERT_TRUE(dlg.vorschauAktualisieren());
    EXPECT_FALSE(dlg.Vorschau->pixmap().isNull());

    dlg.Quelltext->moveCursor(QTextCursor::End);
    QTest::keyClicks(dlg.Quelltext, "Text=0 0 x 5 | | y");
    EXPECT_FALSE(dlg.vorschauAktualisieren());
    EXPECT_TRUE(dlg.Meldung->text().startsWith("Zeile ")) << dlg.Meldung->text().toStdString();
    QTest::keyClick(dlg.Quelltext, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(dlg.Quelltext, "Text=0 0 50 5 | | ");
    dlg.Namen->setFocus();
    QTest::keyClick(dlg.Namen, Qt::Key_Home);
    QTest::keyClick(dlg.Namen, Qt::Key_Return);
    EXPECT_TRUE(dlg.Quelltext->toPlainText().endsWith("Text=0 0 50 5 | | {Konten.KontoNr}")) << dlg.Quelltext->toPlainText().right(60).toStdString();
    EXPECT_TRUE(dlg.vorschauAktualisieren());
    QTest::mouseClick(dlg.Speichern, Qt::LeftButton);
    EXPECT_TRUE(reportDateiLesen(ordner.file("Neu1.LST")));
}

// The report files lie in the program folder, which the office may share: the designer's save
// replaces a link someone else laid under the report's name, never writes through it.
TEST(Designer, SavingFollowsNoLinkUnderTheReportsName)
{
    TestFolder ordner, draussen;
    const QString privat = draussen.write("privat.txt", "nur meins");
    const QString datei = ordner.file("Bericht1.LST");
    ASSERT_TRUE(reportDateiSchreiben(neuerReport(LL_PROJECT_LIST), datei));
    Designer dlg(datei, LL_PROJECT_LIST, Definitionen{}, nullptr);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_EQ(::symlink(QFile::encodeName(privat).constData(), QFile::encodeName(datei).constData()), 0);
    QTest::mouseClick(dlg.Speichern, Qt::LeftButton);
    EXPECT_EQ(draussen.read("privat.txt"), QByteArray("nur meins"));
    EXPECT_FALSE(QFileInfo(datei).isSymLink());
    EXPECT_TRUE(reportDateiLesen(datei));
}

TEST(Statusbox, CancelButtonStopsThePrint)
{
    Statusbox box("Reportausgabe", nullptr);
    box.show();
    box.setText("Datenquelle: Konten\r\rAnzahl Datensätze: 10", 50);
    EXPECT_EQ(box.Fortschritt->value(), 50);
    EXPECT_FALSE(box.abgebrochen());
    QTest::mouseClick(box.Abbrechen, Qt::LeftButton);
    EXPECT_TRUE(box.abgebrochen());
}

// A rich-text line of a letter: a merged field in bold, then the full stop in the plain font. The
// full stop stands where it stands when the whole line is one bold stretch, at the preview's scale
// as at the printer's: no gap like a blank opens between the two stretches.
TEST(Maler, AStretchFollowsTheBoldStretchBeforeItWithoutAGap)
{
    Schrift fett;
    fett.groesse = 10;
    fett.fett = true;
    Schrift normal = fett;
    normal.fett = false;
    const QString feld = QStringLiteral("Gemeindesaal St. Martin, Kassel");
    auto zeile = [](const QList<Abschnitt>& teile) {
        Element e;
        e.rechteck = QRectF(20, 20, 170, 6);
        e.schrift = teile.first().schrift;
        for (const Abschnitt& a : teile) e.text += a.text;
        e.abschnitte = teile;
        Dokument dok;
        dok.seiten << Seite{{e}};
        return dok;
    };
    const Dokument getrennt = zeile({Abschnitt{feld, fett, 0}, Abschnitt{QStringLiteral("."), normal, textBreite(feld, fett)}});
    const Dokument zusammen = zeile({Abschnitt{feld + u'.', fett, 0}});
    const Dokument ohnePunkt = zeile({Abschnitt{feld, fett, 0}});
    for (const double k : {60 / 25.4, 96 / 25.4, 6.0}) {
        // The first inked column right of the field's own ink: where the full stop begins.
        auto punkt = [k, &ohnePunkt](const Dokument& dok) {
            const QImage ohne = seitenBild(ohnePunkt, 0, k), mit = seitenBild(dok, 0, k);
            auto tinte = [k](const QImage& b, int x) {
                for (int y = int(20 * k); y < int(26 * k); ++y)
                    if (qGray(b.pixel(x, y)) < 160) return true;
                return false;
            };
            int ende = 0;
            for (int x = 0; x < ohne.width(); ++x)
                if (tinte(ohne, x)) ende = x;
            for (int x = ende + 1; x < mit.width(); ++x)
                if (tinte(mit, x) && !tinte(ohne, x)) return x / k;
            return -1.0;
        };
        const double a = punkt(getrennt), b = punkt(zusammen);
        ASSERT_GT(b, 0) << k;
        EXPECT_NEAR(a, b, 0.35) << "Punkte je mm " << k;
    }
}
