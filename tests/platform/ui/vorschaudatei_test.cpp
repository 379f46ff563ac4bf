// The table print's preview saves its pages as a PDF file and reads such a file back to show it.
// Both go by a name the user types, in any folder the office shares: the save puts its file only
// where nothing or a file lies under the name, the read takes a regular file only, and what else
// lies there (a colleague's link, a pipe, a folder, a device) is refused with a message naming it,
// without waiting on it.
#include "platform/datei/gehalten.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/speicherziel.h"
#include "platform/ui/xarraydb.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"
#include "support/qtdruckdialog.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <poppler-qt6.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Tabelle {
    ui::XArrayDB a;
    ui::TDBGrid g;
    explicit Tabelle(int zeilen)
    {
        a.ReDim(1, zeilen, 0, 1);
        for (int i = 1; i <= zeilen; ++i) {
            a.setValue(i, 0, i);
            a.setValue(i, 1, QStringLiteral("Zeile %1").arg(i));
        }
        g.setArray(&a);
        g.resize(400, 200);
        g.show();
        (void)QTest::qWaitForWindowExposed(&g);
        ui::PrintInfo& pi = g.PrintInfo();
        pi.PreviewCaption = QStringLiteral("Kontenliste");
        pi.PageHeader = QStringLiteral("Kontenliste\\t\\tSeite:\\p");
        pi.setMenuText(28, QStringLiteral("Einlesen"));
        pi.setMenuText(29, QStringLiteral("Speichern unter"));
        pi.setMenuText(1, QStringLiteral("Drucken"));
    }
};

QToolButton* knopf(QPrintPreviewDialog* vorschau, const QString& text)
{
    for (QToolBar* leiste : vorschau->findChildren<QToolBar*>())
        for (QAction* aktion : leiste->actions())
            if (aktion->text() == text) return qobject_cast<QToolButton*>(leiste->widgetForAction(aktion));
    return nullptr;
}

// The name typed into the next file dialog and taken; then `danach` runs, before the preview goes
// on with the name (as a colleague who lays something under it in that moment).
void dateiWaehlen(const QString& name, std::function<void()> danach = {})
{
    imFenster<QFileDialog>([name, danach](QFileDialog* dlg) {
        auto* feld = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!feld) return dlg->reject();
        feld->setFocus();
        QTest::keyClicks(feld, name);
        QTest::keyClick(feld, Qt::Key_Return);
        if (danach) danach();
    });
}

QByteArray pfadBytes(const QString& p) { return QFile::encodeName(p); }

std::unique_ptr<Poppler::Document> pdf(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    return Poppler::Document::loadFromData(f.readAll());
}

QStringList alleEintraege(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Share of dark pixels in a picture of the widget.
double dunkel(QWidget* w)
{
    const QImage b = w->grab().toImage();
    qint64 n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += qGray(b.pixel(x, y)) < 64 ? 1 : 0;
    return double(n) / double(b.width() * b.height());
}

// Share of the printing on the page shown in `a` (dark pixels with white paper a little to either
// side; not the page's shadow) that `b` shows at its place or next to it.
double deckung(const QImage& a, const QImage& b)
{
    auto weiss = [](const QImage& i, int x, int y) { return x >= 0 && x < i.width() && qGray(i.pixel(x, y)) > 230; };
    qint64 schrift = 0, getroffen = 0;
    for (int y = 1; y + 1 < a.height() && y + 1 < b.height(); ++y)
        for (int x = 1; x + 1 < a.width() && x + 1 < b.width(); ++x) {
            if (qGray(a.pixel(x, y)) >= 128 || !weiss(a, x - 8, y) || !weiss(a, x + 8, y)) continue;
            ++schrift;
            bool da = false;
            for (int dy = -1; dy <= 1 && !da; ++dy)
                for (int dx = -1; dx <= 1 && !da; ++dx) da = qGray(b.pixel(x + dx, y + dy)) < 160;
            getroffen += da ? 1 : 0;
        }
    return schrift > 50 ? double(getroffen) / double(schrift) : 0;
}

// A picture of the window for review: TORVALA_BILDSCHIRMFOTOS=<folder>.
void foto(QWidget* w, const QString& name)
{
    if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
        w->grab().save(fotos + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(GridVorschauDatei, SpeichernUnterSchreibtDieGezeigtenSeitenNurUeberEineDatei)
{
    Tabelle t(150);
    TestFolder draussen;
    const QString privat = draussen.write("privat.txt", "nur meins");
    enum class Liegt { Datei, Verweis, Pipe, Ordner };
    const struct {
        const char* name;
        Liegt liegt;
        const char* meldung;   // empty: the file is put there
    } faelle[] = {
        {"eigene.pdf", Liegt::Datei, ""},
        {"verweis.pdf", Liegt::Verweis, "ist ein Verweis auf eine andere Datei"},
        {"pipe.pdf", Liegt::Pipe, "sondern eine benannte Pipe"},
        {"ordner.pdf", Liegt::Ordner, "sondern ein Ordner"},
    };

    ui::ScriptedScope antworten;
    const auto boxen = echteModalschleife(*antworten);
    int gezeigteSeiten = 0;
    bool nochOffen = true;
    imFenster<QPrintPreviewDialog>([&](QPrintPreviewDialog* vorschau) {
        QToolButton* speichern = knopf(vorschau, QStringLiteral("Speichern unter"));
        auto* seiten = vorschau->findChild<QPrintPreviewWidget*>();
        if (!speichern || !seiten) {
            ADD_FAILURE() << "no tool reads Speichern unter";
            return vorschau->reject();
        }
        EXPECT_EQ(speichern->toolTip(), u"Speichern unter");
        gezeigteSeiten = seiten->pageCount();
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.name);
            const QString ziel = draussen.file(QString::fromLatin1(fall.name));
            const QByteArray z = pfadBytes(ziel);
            std::function<void()> danach;
            switch (fall.liegt) {
            case Liegt::Datei:
                draussen.write(QString::fromLatin1(fall.name), "alt");
                ASSERT_EQ(::chmod(z.constData(), 0640), 0);
                break;
            case Liegt::Verweis: ASSERT_EQ(::symlink(pfadBytes(privat).constData(), z.constData()), 0); break;
            case Liegt::Pipe: ASSERT_EQ(::mkfifo(z.constData(), 0640), 0); break;
            // A folder typed into the dialog opens it; one laid under the name once it was taken.
            case Liegt::Ordner: danach = [z] { ::mkdir(z.constData(), 0750); }; break;
            }
            // The file dialog's question whether to replace what lies there, answered "Ja".
            if (fall.liegt != Liegt::Ordner)
                imFenster<QMessageBox>([](QMessageBox* frage) { QTest::mouseClick(frage->button(QMessageBox::Yes), Qt::LeftButton); });
            antworten->clear();
            dateiWaehlen(ziel, danach);
            QTest::mouseClick(speichern, Qt::LeftButton);
            if (*fall.meldung) {
                ASSERT_EQ(antworten->texte().size(), 1);
                const QString text = antworten->texte()[0];
                EXPECT_TRUE(text.startsWith(u"Die Vorschau wurde nicht gespeichert.")) << text.toStdString();
                EXPECT_TRUE(text.contains(QString::fromLatin1(fall.meldung))) << text.toStdString();
                EXPECT_TRUE(text.contains(QDir::toNativeSeparators(ziel))) << text.toStdString();
            } else {
                EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
                struct stat st {};
                ASSERT_EQ(::lstat(z.constData(), &st), 0);
                EXPECT_TRUE(S_ISREG(st.st_mode));
                EXPECT_EQ(st.st_mode & 0777, 0640u);
            }
        }
        EXPECT_EQ(boxen->gezeigt, 3);
        nochOffen = vorschau->isVisible();
        vorschau->reject();
    });
    t.g.PrintInfo().PrintPreview();
    EXPECT_TRUE(nochOffen);

    // The pages the preview showed, with the grid's rows and the page header.
    ASSERT_GT(gezeigteSeiten, 1);
    const auto dok = pdf(draussen.file("eigene.pdf"));
    ASSERT_TRUE(dok);
    ASSERT_EQ(dok->numPages(), gezeigteSeiten);
    const std::unique_ptr<Poppler::Page> erste(dok->page(0)), letzte(dok->page(gezeigteSeiten - 1));
    const QString anfang = erste->text(QRectF()), ende = letzte->text(QRectF());
    EXPECT_TRUE(anfang.contains(u"Kontenliste")) << anfang.toStdString();
    EXPECT_TRUE(anfang.contains(u"Seite:1")) << anfang.toStdString();
    EXPECT_TRUE(anfang.contains(u"Zeile 1\n") || anfang.contains(u"Zeile 1 ")) << anfang.toStdString();
    EXPECT_TRUE(ende.contains(u"Zeile 150")) << ende.toStdString();
    EXPECT_TRUE(ende.contains(QStringLiteral("Seite:%1").arg(gezeigteSeiten))) << ende.toStdString();

    // Nothing written through the link, the pipe and the folder left as they were, no work file left.
    EXPECT_EQ(draussen.read("privat.txt"), QByteArray("nur meins"));
    struct stat st {};
    ASSERT_EQ(::lstat(pfadBytes(draussen.file("pipe.pdf")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(pfadBytes(draussen.file("ordner.pdf")).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(alleEintraege(draussen.file("ordner.pdf")).isEmpty());
    EXPECT_EQ(alleEintraege(draussen.path()), (QStringList{"eigene.pdf", "ordner.pdf", "pipe.pdf", "privat.txt", "verweis.pdf"}));
}

TEST(GridVorschauDatei, EinlesenZeigtDieGespeichertenSeitenUndWartetAufNichts)
{
    Tabelle t(3);
    TestFolder ordner;
    // A saved preview of four pages, each mostly a black box.
    const QString gespeichert = ordner.file("Gespeichert.pdf");
    {
        QPdfWriter w(gespeichert);
        w.setResolution(72);
        QPainter p(&w);
        for (int i = 0; i < 4; ++i) {
            if (i > 0) w.newPage();
            const QRect r = p.viewport();
            p.fillRect(r.adjusted(r.width() / 8, r.height() / 8, -r.width() / 8, -r.height() / 8), Qt::black);
        }
    }
    const QByteArray gespeichertInhalt = ordner.read("Gespeichert.pdf");
    // Pages of three sizes, none the printer's: an A4 page, an A3 page across, a label.
    const QString formate = ordner.file("Formate.pdf");
    {
        QPdfWriter w(formate);
        w.setResolution(72);
        QPainter p(&w);
        const QPageSize groessen[] = {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3), QPageSize(QSizeF(100, 50), QPageSize::Point)};
        for (int i = 0; i < 3; ++i) {
            w.setPageSize(groessen[i]);
            w.setPageOrientation(i == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
            w.setPageMargins(QMarginsF());
            if (i > 0) w.newPage();
            const QRect r = w.pageLayout().paintRectPixels(w.resolution());
            p.fillRect(r.adjusted(r.width() / 8, r.height() / 8, -r.width() / 8, -r.height() / 8), Qt::black);
        }
    }
    ordner.write("kein.pdf", "kein PDF");
    ordner.write("leer.pdf", "");
    ordner.write("ohneSeiten.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                   "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                                   "trailer << /Root 1 0 R >>\n%%EOF\n");
    const QString pipe = ordner.file("pipe.pdf"), geraet = ordner.file("geraet.pdf"), zuGross = ordner.file("gross.pdf");
    ASSERT_EQ(::mkfifo(pfadBytes(pipe).constData(), 0640), 0);
    ASSERT_EQ(::symlink("/dev/zero", pfadBytes(geraet).constData()), 0);
    {
        QFile f(zuGross);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize((qint64(256) << 20) + 1));   // sparse: takes no room
    }
    const QString weg = ordner.write("weg.pdf", gespeichertInhalt);
    // A saved preview the engine holds as its own (a client saved under a .pdf name by an older
    // version): read here, its close would drop the engine's locks.
    const QString gehalten = ordner.write("gehalten.pdf", gespeichertInhalt);
    const int gehaltenFd = ::open(pfadBytes(gehalten).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(gehaltenFd, 0);
    {
        struct stat st {};
        ASSERT_EQ(::fstat(gehaltenFd, &st), 0);
        datei::gehaltenAnmelden(gehaltenFd, st);
    }
    struct Freigabe {
        int fd;
        ~Freigabe() { datei::gehaltenSchliessen(fd); }
    } freigabe{gehaltenFd};
    const struct {
        QString pfad;
        const char* meldung;
        std::function<void()> danach;
    } abgelehnt[] = {
        {pipe, "sondern eine benannte Pipe", {}},
        {geraet, "sondern ein Verweis auf ein Gerät", {}},
        {zuGross, "ist größer als 256 MB", {}},
        {gehalten, "eine Datenbank, die das Programm geöffnet hat", {}},
        {ordner.file("kein.pdf"), "keine lesbare Vorschau", {}},
        {ordner.file("leer.pdf"), "keine lesbare Vorschau", {}},
        {ordner.file("ohneSeiten.pdf"), "keine lesbare Vorschau", {}},
        // A file when it was chosen, a folder when it is read.
        {weg, "sondern ein Ordner", [&weg] {
             QFile::remove(weg);
             QDir().mkdir(weg);
         }},
    };

    ui::ScriptedScope antworten;
    const auto boxen = echteModalschleife(*antworten);
    imFenster<QPrintPreviewDialog>([&](QPrintPreviewDialog* vorschau) {
        QToolButton* einlesen = knopf(vorschau, QStringLiteral("Einlesen"));
        QToolButton* speichern = knopf(vorschau, QStringLiteral("Speichern unter"));
        auto* seiten = vorschau->findChild<QPrintPreviewWidget*>();
        if (!einlesen || !speichern || !seiten) {
            ADD_FAILURE() << "no tool reads Einlesen";
            return vorschau->reject();
        }
        EXPECT_EQ(seiten->pageCount(), 1);
        const double tabelle = dunkel(seiten);
        foto(vorschau, QStringLiteral("Tabellenvorschau"));

        // The table saved and read back: the same page at the same place.
        const QImage vorher = seiten->grab().toImage();
        dateiWaehlen(ordner.file("Tabelle.pdf"));
        QTest::mouseClick(speichern, Qt::LeftButton);
        dateiWaehlen(ordner.file("Tabelle.pdf"));
        QTest::mouseClick(einlesen, Qt::LeftButton);
        EXPECT_EQ(vorschau->windowTitle(), u"Kontenliste - Tabelle.pdf");
        EXPECT_EQ(seiten->pageCount(), 1);
        QApplication::processEvents();
        EXPECT_GT(deckung(vorher, seiten->grab().toImage()), 0.9);

        dateiWaehlen(gespeichert);
        QTest::mouseClick(einlesen, Qt::LeftButton);
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(seiten->pageCount(), 4);
        EXPECT_EQ(vorschau->windowTitle(), u"Kontenliste - Gespeichert.pdf");
        // Its pages drawn, not empty sheets: the black boxes darken the view.
        seiten->setCurrentPage(1);
        seiten->fitInView();
        QApplication::processEvents();
        EXPECT_GT(dunkel(seiten), tabelle + 0.05);
        foto(vorschau, QStringLiteral("Tabellenvorschau_eingelesen"));

        for (const auto& fall : abgelehnt) {
            SCOPED_TRACE(fall.meldung);
            antworten->clear();
            dateiWaehlen(fall.pfad, fall.danach);
            QTest::mouseClick(einlesen, Qt::LeftButton);
            ASSERT_EQ(antworten->texte().size(), 1);
            const QString text = antworten->texte()[0];
            EXPECT_TRUE(text.startsWith(u"Die Vorschau wurde nicht eingelesen.")) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(fall.meldung))) << text.toStdString();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(fall.pfad))) << text.toStdString();
            // The pages read before stay.
            EXPECT_EQ(seiten->pageCount(), 4);
        }
        EXPECT_EQ(boxen->gezeigt, int(std::size(abgelehnt)));

        // Saved again: the file read, as it was.
        antworten->clear();
        dateiWaehlen(ordner.file("Kopie.pdf"));
        QTest::mouseClick(speichern, Qt::LeftButton);
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(ordner.read("Kopie.pdf"), gespeichertInhalt);

        // Pages of any size each drawn on the printer's paper.
        dateiWaehlen(formate);
        QTest::mouseClick(einlesen, Qt::LeftButton);
        ASSERT_EQ(seiten->pageCount(), 3);
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            seiten->setCurrentPage(i);
            seiten->fitInView();
            QApplication::processEvents();
            EXPECT_GT(dunkel(seiten), tabelle + 0.05);
        }

        // What was read is printed as the table is: to a printer, never into a file.
        QToolButton* drucken = knopf(vorschau, QStringLiteral("Drucken"));
        ASSERT_TRUE(drucken);
        qtdruck::Angebot angebot;
        qtdruck::beantworten(angebot);
        QTest::mouseClick(drucken, Qt::LeftButton);
        EXPECT_TRUE(angebot.gezeigt);
        EXPECT_FALSE(angebot.datei()) << angebot.drucker.join(QStringLiteral(" | ")).toStdString();
        vorschau->reject();
    });
    // The page set-up kept for the next preview is the printer's, whatever shape the pages read had.
    ui::PrintInfo& pi = t.g.PrintInfo();
    const std::vector<int> vorher{pi.PageSetting[0], pi.PageSetting[1], pi.PageSetting[2], pi.PageSetting[3], pi.Orientation};
    pi.PrintPreview();
    EXPECT_EQ((std::vector<int>{pi.PageSetting[0], pi.PageSetting[1], pi.PageSetting[2], pi.PageSetting[3], pi.Orientation}), vorher);
}

// A name typed without an extension is saved as a PDF file under that name with ".pdf", which
// "Einlesen" lists among the PDF files of its folder and reads back; a name with an extension is
// saved as typed. The file dialog asks before it replaces the file with ".pdf", not the bare name.
TEST(GridVorschauDatei, EinNameOhneEndungWirdAlsPdfGespeichertUndEingelesen)
{
    Tabelle t(3);
    TestFolder ordner;
    const struct {
        const char* getippt;
        const char* datei;
    } faelle[] = {
        {"Bericht", "Bericht.pdf"},
        {"Jahresabrechnung 2026", "Jahresabrechnung 2026.pdf"},
        {"Kopie.pdf", "Kopie.pdf"},
        {"Entwurf.alt", "Entwurf.alt"},
    };

    ui::ScriptedScope antworten;
    bool gefragt = false;
    QStringList gelistet;
    imFenster<QPrintPreviewDialog>([&](QPrintPreviewDialog* vorschau) {
        QToolButton* einlesen = knopf(vorschau, QStringLiteral("Einlesen"));
        QToolButton* speichern = knopf(vorschau, QStringLiteral("Speichern unter"));
        auto* seiten = vorschau->findChild<QPrintPreviewWidget*>();
        if (!einlesen || !speichern || !seiten) {
            ADD_FAILURE() << "no tools Einlesen and Speichern unter";
            return vorschau->reject();
        }
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.getippt);
            dateiWaehlen(ordner.file(QString::fromUtf8(fall.getippt)));
            QTest::mouseClick(speichern, Qt::LeftButton);
            const auto dok = pdf(ordner.file(QString::fromUtf8(fall.datei)));
            EXPECT_TRUE(dok && dok->numPages() == 1);
        }
        // Saved again under the bare name: the dialog asks about the file with ".pdf".
        imFenster<QMessageBox>([&](QMessageBox* frage) {
            gefragt = frage->text().contains(u"Bericht.pdf");
            QTest::mouseClick(frage->button(QMessageBox::Yes), Qt::LeftButton);
        });
        dateiWaehlen(ordner.file(QStringLiteral("Bericht")));
        QTest::mouseClick(speichern, Qt::LeftButton);

        // "Einlesen" opened on the folder lists the PDF files; a double click on one reads it.
        imFenster<QFileDialog>([&](QFileDialog* dlg) {
            auto* feld = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* liste = dlg->findChild<QListView*>(QStringLiteral("listView"));
            if (!feld || !liste) return dlg->reject();
            feld->setFocus();
            QTest::keyClicks(feld, ordner.path());
            QTest::keyClick(feld, Qt::Key_Return);
            auto eintraege = [liste] {
                QStringList n;
                for (int z = 0; z < liste->model()->rowCount(liste->rootIndex()); ++z)
                    n << liste->model()->index(z, 0, liste->rootIndex()).data().toString();
                n.sort();
                return n;
            };
            (void)QTest::qWaitFor([&] { return eintraege().size() >= 3; });
            gelistet = eintraege();
            foto(dlg, QStringLiteral("Vorschau_einlesen"));
            for (int z = 0; z < liste->model()->rowCount(liste->rootIndex()); ++z) {
                const QModelIndex i = liste->model()->index(z, 0, liste->rootIndex());
                if (i.data().toString() != u"Bericht.pdf") continue;
                liste->scrollTo(i);
                const QPoint p = liste->visualRect(i).center();
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, p);
                return;
            }
            dlg->reject();
        });
        QTest::mouseClick(einlesen, Qt::LeftButton);
        EXPECT_EQ(vorschau->windowTitle(), u"Kontenliste - Bericht.pdf");
        EXPECT_EQ(seiten->pageCount(), 1);
        vorschau->reject();
    });
    t.g.PrintInfo().PrintPreview();
    EXPECT_TRUE(gefragt);
    EXPECT_EQ(gelistet, (QStringList{"Bericht.pdf", "Jahresabrechnung 2026.pdf", "Kopie.pdf"}));
    EXPECT_EQ(alleEintraege(ordner.path()), (QStringList{"Bericht.pdf", "Entwurf.alt", "Jahresabrechnung 2026.pdf", "Kopie.pdf"}));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
}

// A dialog of the desktop's own may hand back the name as typed: ".pdf" is added where it has no
// extension, and a file already under that name is replaced only when the user says so.
TEST(GridVorschauDatei, DerNameDesDialogsBekommtDieEndungPdf)
{
    TestFolder ordner;
    ordner.write("Alt.pdf", "alt");
    const struct {
        QString gewaehlt;
        std::vector<int> antworten;
        QString ziel;
        bool gefragt;
    } faelle[] = {
        {QString(), {}, QString(), false},
        {ordner.file("Neu"), {}, ordner.file("Neu.pdf"), false},
        {ordner.file("Neu.pdf"), {}, ordner.file("Neu.pdf"), false},
        {ordner.file("Neu.v2"), {}, ordner.file("Neu.v2"), false},
        {ordner.file("Alt"), {ui::vbYes}, ordner.file("Alt.pdf"), true},
        {ordner.file("Alt"), {ui::vbNo}, QString(), true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.gewaehlt.toStdString());
        ui::ScriptedScope antworten;
        antworten->antworten = fall.antworten;
        EXPECT_EQ(ui::vorschauZiel(fall.gewaehlt), fall.ziel);
        ASSERT_EQ(antworten->texte().size(), fall.gefragt ? 1 : 0);
        if (fall.gefragt) {
            EXPECT_EQ(antworten->texte()[0], QStringLiteral("Die Datei %1 ist bereits vorhanden.\r\rSoll sie ersetzt werden?").arg(ordner.file("Alt.pdf")));
        }
    }
    EXPECT_EQ(ordner.read("Alt.pdf"), QByteArray("alt"));
}
