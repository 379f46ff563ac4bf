// Every way the program saves a file under a name the user gives refuses a client database as its
// target, with the message of the window it was asked in: the client this workstation has open
// (its file and its log), another client of the data folder and a sibling program's database stay
// as they were, and the open client keeps its locks, so that what is saved afterwards is in the
// file the other workstations read.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/mandant.h"
#include "core/programm.h"
#include "platform/print/reportdatei.h"
#include "platform/print/typen.h"
#include "platform/print/window/designer.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "platform/print/window/vorschaufenster.h"
#include "platform/ui/dialogantwort.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"
#include "reports/fixture.h"
#include "reports/reportausgabe.h"
#include "reports/window/dateiexportfenster.h"
#include "support/modalfenster.h"
#include "support/ohneleserecht.h"
#include "support/sperren.h"
#include "support/vonaussen.h"
#include "support/pfade.h"

using namespace berichte;

namespace {

// The boxes shown while the object lives, as the user sees them: the file dialog's question
// whether to replace a file is answered "Ja"; every other box is noted with its title, taken as a
// picture when one is asked for, and closed with its button.
class Boxen {
public:
    QStringList texte;
    QString foto;   // the next noted box is saved there

    Boxen()
    {
        QObject::connect(&m_uhr, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("gesehen").toBool()) return;
            box->setProperty("gesehen", true);
            (void)QTest::qWaitForWindowExposed(box);
            if (QAbstractButton* ja = box->button(QMessageBox::Yes)) {
                QTest::mouseClick(ja, Qt::LeftButton);
                return;
            }
            texte << box->windowTitle() + QStringLiteral(" | ") + box->text();
            if (!foto.isEmpty()) {
                box->grab().save(foto);
                foto.clear();
            }
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        });
        m_uhr.start(10);
        m_vorher = ui::setResponder(std::make_unique<ui::DialogResponder>());
    }
    ~Boxen() { ui::setResponder(std::move(m_vorher)); }

private:
    QTimer m_uhr;
    std::unique_ptr<ui::Responder> m_vorher;
};

// The name typed into the next file dialog and taken.
void zielWaehlen(const QString& pfad)
{
    imFenster<QFileDialog>([pfad](QFileDialog* dlg) {
        auto* feld = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!feld) return dlg->reject();
        feld->setFocus();
        feld->selectAll();
        QTest::keyClicks(feld, pfad);
        QTest::keyClick(feld, Qt::Key_Return);
    });
}

void zielKlick(QAbstractButton* b)
{
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled());
    const bool schalter = qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, schalter ? QPoint(6, b->height() / 2) : b->rect().center());
}

class Ausgabeziel : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        // Another workstation's client of the data folder, and a sibling program's database.
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ordner.file("TORV002.MDB")));
        ordner.write("QXBU001.MDB", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\x11'));
        // A client restricted to another user on the office share: nothing here may read it.
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ordner.file("TORV003.MDB")));
        ASSERT_EQ(::chmod(QFile::encodeName(ordner.file("TORV003.MDB")).constData(), 0), 0);
        // A preview of the engine, as the report output leaves one beside its report.
        QPdfWriter pdf(ordner.file("Konto1.LL"));
        QPainter maler(&pdf);
        maler.drawText(QPointF(100, 100), QStringLiteral("Kontenliste"));
    }

    // The export window on the rows of the accounts, OK after `bedienen` has set its page and file.
    void exportieren(const std::function<void(DateiExport&)>& bedienen)
    {
        const QString sql = QStringLiteral("SELECT KontoNr, Bezeichnung FROM Konten ORDER BY KontoNr");
        DateiExport d;
        d.setRsDaten(sql, false, datenbank().OpenRecordset(sql, db::dbOpenSnapshot));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        bedienen(d);
        zielKlick(d.OK);
    }
    static void jetFormat(DateiExport& d, int format, const QString& name)
    {
        QTabBar* reiter = d.Seiten->tabBar();
        QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(1).center());
        zielKlick(d.Format[format]);
        d.Dateiname->setFocus();
        d.Dateiname->selectAll();
        QTest::keyClicks(d.Dateiname, name);
    }
};

} // namespace

TEST_F(Ausgabeziel, KeinSchreiberErsetztEineDatenbank)
{
    const QString mandant = ordner.file("TORV001.MDB");
    ASSERT_TRUE(QFileInfo::exists(mandant + QStringLiteral("-wal")));
    const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS");
    const QString ziele[] = {QStringLiteral("TORV001.MDB"), QStringLiteral("TORV001.MDB-wal"), QStringLiteral("TORV002.MDB"),
                             QStringLiteral("QXBU001.MDB"), QStringLiteral("TORV003.MDB")};

    setDruckJob(&job);
    drucktest::Flaeche<druck::Fensteroberflaeche> flaeche;
    ui::XArrayDB zeilen;
    zeilen.ReDim(1, 3, 0, 1);
    for (int i = 1; i <= 3; ++i) {
        zeilen.setValue(i, 0, i);
        zeilen.setValue(i, 1, QStringLiteral("Zeile %1").arg(i));
    }
    ui::TDBGrid tabelle;
    tabelle.setArray(&zeilen);
    tabelle.resize(400, 200);
    tabelle.PrintInfo().PreviewCaption = QStringLiteral("Kontenliste");
    tabelle.PrintInfo().setMenuText(29, QStringLiteral("Speichern unter"));

    const struct {
        const char* name;
        const char* kopf;   // how the window's message begins; empty: the writer has no window
        std::function<void(const QString& ziel)> speichern;
    } schreiber[] = {
        {"vorschau", "Vorschau - Konto1.LL | Die Vorschau wurde nicht gespeichert.\n\n",
         [&](const QString& ziel) {
             druck::Vorschaufenster f(ordner.file("Konto1.LL"));
             f.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
             zielWaehlen(ziel);
             QTest::mouseClick(f.Speichern, Qt::LeftButton);
         }},
        {"tabellendruck", "Kontenliste | Die Vorschau wurde nicht gespeichert.\n\n",
         [&](const QString& ziel) {
             imFenster<QPrintPreviewDialog>([&](QPrintPreviewDialog* vorschau) {
                 QToolButton* speichern = nullptr;
                 for (QToolBar* leiste : vorschau->findChildren<QToolBar*>())
                     for (QAction* a : leiste->actions())
                         if (a->text() == u"Speichern unter") speichern = qobject_cast<QToolButton*>(leiste->widgetForAction(a));
                 if (speichern) {
                     zielWaehlen(ziel);
                     QTest::mouseClick(speichern, Qt::LeftButton);
                 } else {
                     ADD_FAILURE() << "no tool Speichern unter";
                 }
                 vorschau->reject();
             });
             tabelle.PrintInfo().PrintPreview();
         }},
        {"datenexport_text", " | Beim Export ist ein Fehler aufgetreten!\n\nFehler: 75\nBeschreibung: ",
         [&](const QString& ziel) {
             exportieren([&](DateiExport& d) {
                 d.Dateiname->setFocus();
                 d.Dateiname->selectAll();
                 QTest::keyClicks(d.Dateiname, QFileInfo(ziel).fileName());
             });
         }},
        {"datenexport_jet_text", " | Beim Export ist ein Fehler aufgetreten!\n\nFehler: 75\nBeschreibung: ",
         [&](const QString& ziel) { exportieren([&](DateiExport& d) { jetFormat(d, 0, QFileInfo(ziel).fileName()); }); }},
        {"datenexport_jet_excel", " | Beim Export ist ein Fehler aufgetreten!\n\nFehler: 75\nBeschreibung: ",
         [&](const QString& ziel) { exportieren([&](DateiExport& d) { jetFormat(d, 1, QFileInfo(ziel).fileName()); }); }},
        {"datenexport_jet_html", " | Beim Export ist ein Fehler aufgetreten!\n\nFehler: 75\nBeschreibung: ",
         [&](const QString& ziel) { exportieren([&](DateiExport& d) { jetFormat(d, 2, QFileInfo(ziel).fileName()); }); }},
        {"reportexport", " | Bei der Reportausgabe ist ein Problem entstanden!\n\n",
         [&](const QString& ziel) {
             auto& dp = DruckParameter();
             dp.Reportdatei = programm().ProgrammVerzeichnis + "Konto1.LST";
             dp.Projektart = druck::LL_PROJECT_LIST;
             dp.Ausgabeziel = druck::ZielExport;
             dp.Exportformat = "PDF";
             dp.Exportdatei = QFileInfo(ziel).fileName();
             dp.Exportpfad = programm().ProgrammVerzeichnis;
             db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", db::dbOpenSnapshot);
             ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, {ReportVariable{}},
                            dp.Kopien, nullptr, nullptr, QString());
         }},
        {"designer", "Report-Designer - ",
         [&](const QString& ziel) {
             druck::Designer dlg(ziel, druck::LL_PROJECT_LIST, druck::Definitionen{}, nullptr);
             dlg.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
             // A new report written over whatever was read.
             dlg.Quelltext->setPlainText(druck::reportText(druck::neuerReport(druck::LL_PROJECT_LIST)));
             QTest::mouseClick(dlg.Speichern, Qt::LeftButton);
         }},
        {"neuer_report", "",
         [&](const QString& ziel) { EXPECT_FALSE(druck::reportDateiSchreiben(druck::neuerReport(druck::LL_PROJECT_LIST), ziel)); }},
    };

    Boxen boxen;
    // The writers run as a user without the rights that read any file.
    OhneLeserecht ohneLeserecht;
    ASSERT_FALSE(QFile(ordner.file("TORV003.MDB")).open(QIODevice::ReadOnly));
    for (const auto& s : schreiber) {
        for (const QString& name : ziele) {
            SCOPED_TRACE(std::string(s.name) + " " + name.toStdString());
            const QString ziel = ordner.file(name);
            const std::optional<QByteArray> vorher = vonaussen::inhalt(ziel);
            EXPECT_TRUE(vorher.has_value());
            boxen.texte.clear();
            if (!fotos.isEmpty() && (name == ziele[0] || name == u"TORV003.MDB"))
                boxen.foto = fotos + QStringLiteral("/ausgabeziel_") + QString::fromLatin1(s.name)
                             + (name == ziele[0] ? QStringLiteral(".png") : QStringLiteral("_unlesbar.png"));
            s.speichern(ziel);
            EXPECT_EQ(vonaussen::inhalt(ziel), vorher);
            if (!*s.kopf) {
                EXPECT_TRUE(boxen.texte.isEmpty()) << boxen.texte.join(u'|').toStdString();
                continue;
            }
            if (boxen.texte.size() != 1) {
                ADD_FAILURE() << "boxes: " << boxen.texte.join(u'|').toStdString();
                continue;
            }
            const QString& text = boxen.texte[0];
            EXPECT_TRUE(text.contains(QString::fromLatin1(s.kopf))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Die Datei %1 ").arg(QDir::toNativeSeparators(ziel)))) << text.toStdString();
            EXPECT_TRUE(text.contains(name == u"TORV003.MDB" ? QStringLiteral("kann nicht gelesen werden.")
                                                              : QStringLiteral("Mandanten-Datenbank")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Sie wird nicht ersetzt; die Datei wurde nicht geschrieben."))) << text.toStdString();
        }
    }
    // Nothing was put beside them either.
    EXPECT_FALSE(QFileInfo::exists(ordner.file("TORV001.MDB-journal")));
    EXPECT_FALSE(QFileInfo::exists(ordner.file("Schema.ini")));

    // The open client still is this workstation's: its locks hold, and what it saves now another
    // workstation reads in the file under the client's name.
    EXPECT_GT(posixSperren(::getpid(), mandant), 0);
    datenbank().Execute(QStringLiteral("UPDATE Mandant SET Suchname = 'Nach den Ausgaben'"));
    EXPECT_EQ(vonaussen::abgefragt(mandant, QStringLiteral("SELECT Suchname FROM Mandant")), QStringLiteral("Nach den Ausgaben"));
}
