// The data grid driven by keys and mouse over an array of rows.
#include "platform/ui/druckinfo.h"
#include "platform/ui/festespalten.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/tdbgrid_intern.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/vb/laufzeitfehler.h"
#include "support/kollege.h"
#include "support/tabellenseiten.h"
#include "support/testfolder.h"
#include "support/zeilenrand.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolTip>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPrinter>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include "support/pfade.h"

using namespace ui;

namespace {
// Three columns (number, kind code, amount), rows 1..n.
struct ArrayGrid {
    XArrayDB a;
    TDBGrid g;
    explicit ArrayGrid(int n = 5)
    {
        a.ReDim(1, n, 0, 2);
        a.setDefaultColumnType(0, xtypZahl);
        a.setDefaultColumnType(2, xtypBetrag);
        const char* arten[] = {"B", "A", "E", "X", ""};
        for (int i = 1; i <= n; ++i) {
            a.setValue(i, 0, 100 + i);
            a.setValue(i, 1, QString::fromLatin1(arten[(i - 1) % 5]));
            a.setValue(i, 2, (i % 2 ? -1.0 : 1.0) * i * 10.5);
        }
        g.setArray(&a);
        g.Columns()[0].setCaption("Nr");
        g.Columns()[1].setCaption("Art");
        g.Columns()[2].setCaption("Betrag");
        g.resize(500, 300);
        g.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&g));
    }
    QString text(int zeile, int spalte) const
    {
        auto* m = g.ansicht()->model();
        return m->data(m->index(zeile, spalte)).toString();
    }
};
} // namespace

TEST(Grid, HeaderClickRaisesHeadClickWithTheColumn)
{
    ArrayGrid t;
    QSignalSpy spy(&t.g, &TDBGrid::HeadClick);
    QHeaderView* kopf = t.g.kopf();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                      QPoint(kopf->sectionViewportPosition(1) + 5, kopf->height() / 2));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
}

TEST(Grid, TypingInTheFilterBarRaisesFilterChangeWithTheText)
{
    ArrayGrid t;
    t.g.setFilterBar(true);
    QSignalSpy spy(&t.g, &TDBGrid::FilterChange);
    QLineEdit* feld = t.g.filterFeld(1);
    ASSERT_NE(feld, nullptr);
    EXPECT_TRUE(feld->isVisible());
    feld->setFocus();
    QTest::keyClicks(feld, "Bx");
    EXPECT_EQ(spy.size(), 2);
    EXPECT_EQ(t.g.Columns()[1].FilterText(), "Bx");
    EXPECT_TRUE(t.g.FilterActive());
    // A clicked filter cell does not count as a header click.
    QSignalSpy kopf(&t.g, &TDBGrid::HeadClick);
    QTest::mouseClick(feld, Qt::LeftButton);
    EXPECT_EQ(kopf.size(), 0);
    // The wrapper moves the cursor out of the filter bar and back into the current column's cell.
    t.g.setFilterActive(false);
    EXPECT_FALSE(t.g.FilterActive());
    t.g.setCol(1);
    t.g.setFilterActive(true);
    EXPECT_TRUE(feld->hasFocus());
    t.g.setSelStart(1);
    EXPECT_EQ(t.g.SelStart(), 1);
    // Set by the program, the filter text raises nothing.
    t.g.Columns()[1].setFilterText(QString());
    EXPECT_EQ(spy.size(), 2);
    EXPECT_EQ(feld->text(), "");
}

TEST(Grid, ValueItemsShowTheirTextAndCheckBoxes)
{
    ArrayGrid t;
    ValueItems& vi = t.g.Columns()[1].ValueItems;
    vi.Add("B", "Bestand");
    vi.Add("A", "Aufwand");
    vi.Add("", "Sonstige");
    EXPECT_EQ(t.text(0, 1), "B");   // without Translate the code stands
    vi.Translate = true;
    EXPECT_EQ(t.text(0, 1), "Bestand");
    EXPECT_EQ(t.text(1, 1), "Aufwand");
    EXPECT_EQ(t.text(3, 1), "X");   // no default item: shown as stored
    vi.DefaultItem = vi.Count() - 1;
    EXPECT_EQ(t.text(3, 1), "Sonstige");
    EXPECT_EQ(t.g.Columns()[1].CellText(4), "Sonstige");

    t.a.setValue(1, 0, true);
    t.g.Columns()[0].ValueItems.Presentation = dbgCheckBox;
    auto* m = t.g.ansicht()->model();
    EXPECT_EQ(m->data(m->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->data(m->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);   // 102 counts as true
    EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), "");
}

TEST(Grid, NegativeAmountsTakeTheRegexCellStyle)
{
    ArrayGrid t;
    Style rot;
    rot.ForeColor = QColor(255, 0, 0);
    t.g.Columns()[2].NumberFormat = "#,##0.00";
    t.g.Columns()[2].AddRegexCellStyle(0, rot, "-");
    auto* m = t.g.ansicht()->model();
    EXPECT_EQ(t.text(0, 2), "-10,50");
    t.g.setMarqueeStyle(6);   // no highlighted row over the colours
    EXPECT_EQ(m->data(m->index(0, 2), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_NE(m->data(m->index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
}

TEST(Grid, LayoutSavedUnderANameRestoresColumnsInAFreshGrid)
{
    TestFolder ordner;
    const QString datei = ordner.file("TorvalaTabellenLayout.GRD");
    {
        ArrayGrid t;
        t.g.setLayoutFileName(datei);
        t.g.setLayoutName("Kontenliste");
        t.g.Columns()[0].setWidth(2400);
        t.g.Columns()[1].setVisible(false);
        t.g.Columns()[2].NumberFormat = "#,##0.00";
        t.g.Columns()[2].setCaption("Betrag\r\nEUR");
        t.g.Columns()[2].setOrder(0);
        t.g.Columns()[2].HeadingStyle = "Absteigend";
        t.g.Styles().Add("Absteigend", "Heading")->ForegroundPicture = "SortAbsteigend.bmp";
        t.g.setHeadLines(2);
        t.g.Columns()[1].ValueItems.Add("B", "Bestand");
        t.g.Columns()[1].ValueItems.Translate = true;
        ASSERT_TRUE(t.g.Layouts().Add());
        // A second layout in the same file stays apart.
        t.g.Columns()[0].setWidth(999);
        ASSERT_TRUE(t.g.Layouts().Add("Andere"));
    }
    ArrayGrid frisch;
    frisch.g.setLayoutFileName(datei);
    EXPECT_TRUE(frisch.g.Layouts().contains("kontenliste"));
    frisch.g.setLayoutName("Kontenliste");
    ASSERT_TRUE(frisch.g.LoadLayout());
    Columns c = frisch.g.Columns();
    ASSERT_EQ(c.Count(), 3);
    EXPECT_NEAR(c[0].Width(), 2400, 15);
    EXPECT_FALSE(c[1].Visible());
    EXPECT_TRUE(frisch.g.ansicht()->isColumnHidden(1));
    EXPECT_EQ(c[2].Order(), 0);
    EXPECT_EQ(c[0].Order(), 1);
    EXPECT_EQ(c[2].Caption(), "Betrag\r\nEUR");
    EXPECT_EQ(c[2].NumberFormat, "#,##0.00");
    EXPECT_EQ(c[2].HeadingStyle, "Absteigend");
    ASSERT_NE(frisch.g.Styles().Item("Absteigend"), nullptr);
    EXPECT_EQ(frisch.g.Styles().Item("Absteigend")->ForegroundPicture, "SortAbsteigend.bmp");
    EXPECT_EQ(frisch.g.HeadLines(), 2);
    EXPECT_EQ(frisch.text(0, 2), "-10,50");   // the restored column still reads its array column
    EXPECT_EQ(frisch.g.kopf()->sortIndicatorSection(), 2);
    EXPECT_EQ(frisch.g.kopf()->sortIndicatorOrder(), Qt::DescendingOrder);

    EXPECT_TRUE(frisch.g.Layouts().Remove("Kontenliste"));
    EXPECT_FALSE(frisch.g.Layouts().contains("Kontenliste"));
    EXPECT_TRUE(frisch.g.Layouts().contains("Andere"));
    frisch.g.setLayoutName("Kontenliste");
    EXPECT_FALSE(frisch.g.LoadLayout());
}

// The grid layouts lie in the program folder, which the office may share. A link someone else
// laid under the file's name is neither read into the layouts nor written through: saving or
// removing a layout is refused, and the file it points at stays as it was.
TEST(Grid, LayoutsFollowNoLinkUnderTheirFileName)
{
    TestFolder ordner, draussen;
    const QByteArray geheim = "{\"Geheim\": {\"PIN\": 1234}}";
    const QString privat = draussen.write("privat.json", geheim);
    const QString datei = ordner.file("TorvalaTabellenLayout.GRD");
    ASSERT_EQ(::symlink(QFile::encodeName(privat).constData(), QFile::encodeName(datei).constData()), 0);
    ArrayGrid t;
    t.g.setLayoutFileName(datei);
    t.g.setLayoutName("Kontenliste");
    EXPECT_FALSE(t.g.Layouts().Add());
    EXPECT_FALSE(t.g.Layouts().Remove("Geheim"));
    EXPECT_EQ(draussen.read("privat.json"), geheim);
    EXPECT_TRUE(QFileInfo(datei).isSymLink());
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"TorvalaTabellenLayout.GRD"});
}

// A colleague in the shared program folder lays under the layouts' file name a pipe (whose writer
// never comes), a link to a device that never ends, a folder or a file of a gigabyte. Every list
// opens at once with its own columns, as without a stored layout, and reads nothing into memory;
// saving a layout is refused and leaves what lies there. A regular layouts file is read whoever
// saved it last, also through a link.
TEST(Grid, LayoutsAreReadOnlyFromARegularFileWithoutWaitingOrFillingTheMemory)
{
    TestFolder ordner, draussen;
    const QString datei = ordner.file("TorvalaTabellenLayout.GRD");
    const QByteArray d = QFile::encodeName(datei);
    QByteArray gespeichert;
    {
        ArrayGrid t;
        t.g.setLayoutFileName(draussen.file("Vorlage.GRD"));
        t.g.setLayoutName("Kontenliste");
        t.g.Columns()[0].setWidth(2400);
        ASSERT_TRUE(t.g.Layouts().Add());
        gespeichert = draussen.read("Vorlage.GRD");
    }
    auto spitze = [] {
        struct rusage r {};
        ::getrusage(RUSAGE_SELF, &r);
        return qint64(r.ru_maxrss) * 1024;
    };
    enum class Liegt { Pipe, Geraet, Ordner, Riesig, FremdeDatei, VerweisAufDatei };
    const struct {
        const char* name;
        Liegt liegt;
    } faelle[] = {
        {"Pipe", Liegt::Pipe},
        {"Verweis auf /dev/zero", Liegt::Geraet},
        {"Ordner", Liegt::Ordner},
        {"1 GB", Liegt::Riesig},
        {"Datei eines Kollegen", Liegt::FremdeDatei},
        {"Verweis auf eine Layoutdatei", Liegt::VerweisAufDatei},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        switch (fall.liegt) {
        case Liegt::Pipe: ASSERT_EQ(::mkfifo(d.constData(), 0664), 0); break;
        case Liegt::Geraet: ASSERT_EQ(::symlink("/dev/zero", d.constData()), 0); break;
        case Liegt::Ordner: ASSERT_TRUE(QDir(ordner.path()).mkdir("TorvalaTabellenLayout.GRD")); break;
        case Liegt::Riesig: {
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(qint64(1) << 30));
            break;
        }
        case Liegt::FremdeDatei:
            ordner.write("TorvalaTabellenLayout.GRD", gespeichert);
            if (::geteuid() == 0) { ASSERT_EQ(::chown(d.constData(), 4711, 4711), 0); }
            break;
        case Liegt::VerweisAufDatei:
            ASSERT_EQ(::symlink(QFile::encodeName(draussen.file("Vorlage.GRD")).constData(), d.constData()), 0);
            break;
        }
        const bool lesbar = fall.liegt == Liegt::FremdeDatei || fall.liegt == Liegt::VerweisAufDatei;
        std::optional<kollege::Pipenwache> wache;
        if (fall.liegt == Liegt::Pipe) wache.emplace(datei);
        const qint64 vorher = spitze();
        ArrayGrid t;
        t.g.setLayoutFileName(datei);
        t.g.setLayoutName("Kontenliste");
        const int breite = t.g.Columns()[0].Width();
        EXPECT_EQ(t.g.Layouts().contains("Kontenliste"), lesbar);
        EXPECT_EQ(t.g.LoadLayout(), lesbar);
        EXPECT_EQ(t.g.Layouts().namen(), lesbar ? QStringList{"Kontenliste"} : QStringList());
        if (lesbar) EXPECT_NEAR(t.g.Columns()[0].Width(), 2400, 15);
        else EXPECT_EQ(t.g.Columns()[0].Width(), breite);
        EXPECT_LT(spitze() - vorher, qint64(64) << 20);
        if (!lesbar) {
            // Saved afterwards: refused, and what lies there stays.
            EXPECT_FALSE(t.g.Layouts().Add());
            struct stat st {};
            ASSERT_EQ(::lstat(d.constData(), &st), 0);
            EXPECT_EQ(S_ISFIFO(st.st_mode), fall.liegt == Liegt::Pipe);
            EXPECT_EQ(S_ISLNK(st.st_mode), fall.liegt == Liegt::Geraet);
            EXPECT_EQ(S_ISDIR(st.st_mode), fall.liegt == Liegt::Ordner);
            if (fall.liegt == Liegt::Riesig) { EXPECT_EQ(st.st_size, qint64(1) << 30); }
        }
        if (wache) {
            wache->beenden();
            EXPECT_FALSE(wache->hing());
        }
        if (fall.liegt == Liegt::Ordner) ASSERT_TRUE(QDir(ordner.path()).rmdir("TorvalaTabellenLayout.GRD"));
        else ASSERT_EQ(::unlink(d.constData()), 0);
        EXPECT_EQ(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    }
    EXPECT_EQ(draussen.read("Vorlage.GRD"), gespeichert);
}

TEST(Grid, KeyDownCanChangeOrSwallowTheKey)
{
    ArrayGrid t;
    t.g.setAllowUpdate(false);
    t.g.ansicht()->setFocus();
    QObject::connect(&t.g, &TDBGrid::KeyDown, [](int& code, int) {
        if (code == 40) code = 0;        // Down swallowed
        else if (code == 35) code = 33;  // End turned into PageUp
    });
    QList<QVariant> zeilen;
    QObject::connect(&t.g, &TDBGrid::RowColChange, [&](const QVariant&, int) { zeilen << t.g.Bookmark(); });
    QTest::keyClick(t.g.ansicht(), Qt::Key_Down);
    EXPECT_EQ(t.g.Bookmark().toInt(), 1);
    QTest::keyClick(t.g.ansicht(), Qt::Key_PageDown);
    EXPECT_GT(t.g.Bookmark().toInt(), 1);
    QTest::keyClick(t.g.ansicht(), Qt::Key_End);
    EXPECT_EQ(t.g.Bookmark().toInt(), 1);
    EXPECT_FALSE(zeilen.isEmpty());
    int ascii = 0;
    QObject::connect(&t.g, &TDBGrid::KeyPress, [&](int& a) { ascii = a; });
    QTest::keyClicks(t.g.ansicht(), "k");
    EXPECT_EQ(ascii, 'k');
}

TEST(Grid, BookmarksSelectionAndHitTest)
{
    ArrayGrid t(50);
    t.g.setBookmark(20);
    EXPECT_EQ(t.g.Bookmark().toInt(), 20);
    EXPECT_EQ(t.g.Columns()[0].Value().toInt(), 120);
    t.g.SelBookmarks().Add(3);
    t.g.SelBookmarks().Add(7);
    ASSERT_EQ(t.g.SelBookmarks().Count(), 2);
    EXPECT_EQ(t.g.SelBookmarks().Item(1).toInt(), 7);
    t.g.SelBookmarks().Clear();
    EXPECT_EQ(t.g.SelBookmarks().Count(), 0);

    t.g.MoveFirst();
    QHeaderView* kopf = t.g.kopf();
    const QPoint imKopf = kopf->mapTo(&t.g, QPoint(kopf->sectionViewportPosition(1) + 3, 3));
    EXPECT_EQ(t.g.PointAt(imKopf.x(), imKopf.y()), dbgSpaltenkopf);
    QWidget* vp = t.g.ansicht()->viewport();
    const QRect zelle = t.g.ansicht()->visualRect(t.g.ansicht()->model()->index(2, 1));
    const QPoint inZelle = vp->mapTo(&t.g, zelle.center());
    EXPECT_EQ(t.g.PointAt(inZelle.x(), inZelle.y()), dbgDaten);
    EXPECT_EQ(t.g.RowContaining(inZelle.y()), 2);
    EXPECT_EQ(t.g.ColContaining(inZelle.x()), 1);
    EXPECT_EQ(t.g.RowContaining(imKopf.y()), -1);

    QSignalSpy post(&t.g, &TDBGrid::PostEvent);
    t.g.PostMsg(20);
    EXPECT_EQ(post.size(), 0);   // only after the present event
    ASSERT_TRUE(post.wait(1000));
    EXPECT_EQ(post[0][0].toInt(), 20);
}

// A button let go over any part of the grid raises MouseUp with that button and a point that lies
// in the part: the cells, the room below the rows, a heading, a record selector, the corner.
TEST(Grid, MouseUpComesFromEveryPartOfTheGrid)
{
    ArrayGrid t(3);
    QTableView* v = t.g.ansicht();
    QHeaderView* kopf = t.g.kopf();
    QHeaderView* selektoren = v->verticalHeader();
    ASSERT_TRUE(selektoren->isVisible());
    QWidget* ecke = v->findChild<QAbstractButton*>();
    ASSERT_NE(ecke, nullptr);
    struct Fall {
        const char* teil;
        QWidget* w;
        QPoint p;
        int bereich;
    };
    const Fall faelle[] = {
        {"Zelle", v->viewport(), v->visualRect(v->model()->index(1, 1)).center(), dbgDaten},
        {"unter den Zeilen", v->viewport(), QPoint(10, v->viewport()->height() - 3), dbgDaten},
        {"Spaltenkopf", kopf->viewport(), QPoint(kopf->sectionViewportPosition(2) + 5, 4), dbgSpaltenkopf},
        {"Zeilenwahl", selektoren->viewport(), QPoint(selektoren->width() / 2, selektoren->sectionViewportPosition(1) + 3), dbgZeilenwahl},
        {"Ecke", ecke, ecke->rect().center(), dbgEcke},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.teil);
        for (Qt::MouseButton knopf : {Qt::RightButton, Qt::LeftButton}) {
            QList<QList<int>> los;
            const auto verbindung = QObject::connect(&t.g, &TDBGrid::MouseUp, [&](int b, int, float x, float y) {
                los.append({b, t.g.PointAt(twipsZuPixelX(x), twipsZuPixelY(y))});
            });
            QTest::mouseClick(f.w, knopf, {}, f.p);
            QObject::disconnect(verbindung);
            EXPECT_EQ(los, (QList<QList<int>>{{knopf == Qt::RightButton ? vbRightButton : vbLeftButton, f.bereich}}));
        }
    }
}

// "Zeilenhöhe änderbar": the rows are sized by a drag on a row selector's border only where the
// grid allows it, and so by the row selectors of a fixed part lying over the grid's own. The grid
// has one row height: the row dragged sizes every row, so that the records keep one height as they
// are read anew, and the grid raises RowResize, whose Cancel keeps the height it had. The grid and
// its fixed part show the same rows either way.
TEST(Grid, TheMouseSizesTheRowsOnlyWhereTheGridAllowsIt)
{
    const auto hoehen = [](const QTableView* v) {
        QList<int> h;
        for (int z = 0; z < v->model()->rowCount(); ++z) h << v->rowHeight(z);
        return h;
    };
    for (const bool erlaubt : {false, true})
        for (const bool festerTeil : {false, true})
            for (const bool abgebrochen : {false, true}) {
                if (abgebrochen && !erlaubt) continue;
                SCOPED_TRACE(::testing::Message() << (erlaubt ? "allowed" : "not allowed") << (festerTeil ? ", fixed part" : "")
                                                  << (abgebrochen ? ", cancelled" : ""));
                ArrayGrid t(8);
                QTableView* v = t.g.ansicht();
                QTableView* fest = festerTeil ? (new FesteSpalten(v, 1))->ansicht() : nullptr;
                t.g.setAllowRowSizing(erlaubt);
                int gemeldet = 0;
                QObject::connect(&t.g, &TDBGrid::RowResize, [&](int& cancel) {
                    ++gemeldet;
                    if (abgebrochen) cancel = 1;
                });
                const int hoehe = v->rowHeight(2);
                zeilenrand::ziehen((fest ? fest : v)->verticalHeader(), 2, 30);
                const int soll = erlaubt && !abgebrochen ? hoehe + 30 : hoehe;
                EXPECT_EQ(hoehen(v), QList<int>(8, soll));
                EXPECT_EQ(gemeldet > 0, erlaubt);
                t.a.ReDim(1, 9, 0, 2);
                t.g.ReBind();
                EXPECT_EQ(hoehen(v), QList<int>(9, soll));
                if (fest) {
                    EXPECT_EQ(zeilenrand::ungleich(v, fest), QString());
                }
            }
}

TEST(Grid, AClickShowsTheCellWithoutHidingTheColumnsBeforeIt)
{
    ArrayGrid t(5);
    QTableView* v = t.g.ansicht();
    t.g.Columns()[0].setWidth(pixelZuTwipsX(70));
    t.g.Columns()[1].setWidth(pixelZuTwipsX(v->viewport()->width() + 200));   // wider than the list's room
    t.g.Columns()[2].setWidth(pixelZuTwipsX(100));
    QApplication::processEvents();
    QScrollBar* quer = v->horizontalScrollBar();
    ASSERT_EQ(quer->value(), 0);

    // The wide cell whose start is in view: a click, and the row set by the program after it.
    const QRect breit = v->visualRect(v->model()->index(1, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(breit.left() + 20, breit.center().y()));
    QTest::qWait(QApplication::doubleClickInterval() + 300);   // the view scrolls to a clicked cell late
    EXPECT_EQ(t.g.Col(), 1);
    EXPECT_EQ(quer->value(), 0);
    t.g.setBookmark(4);
    EXPECT_EQ(t.g.Bookmark().toInt(), 4);
    EXPECT_EQ(quer->value(), 0);

    // A cell out of view is still brought into it.
    QTest::keyClick(v, Qt::Key_Right);
    EXPECT_EQ(t.g.Col(), 2);
    const QRect rechts = v->visualRect(v->model()->index(v->currentIndex().row(), 2));
    EXPECT_TRUE(v->viewport()->rect().contains(rechts)) << rechts.left() << ".." << rechts.right();
}

// A list opens on its first column, which its layout then hides: the arrows still move the row, from
// the first column shown, and the row marked stays marked.
TEST(Grid, TheCurrentCellLeavesAColumnThatIsHidden)
{
    for (const int spalte : {0, 2}) {
        SCOPED_TRACE(spalte);
        ArrayGrid t(5);
        QTableView* v = t.g.ansicht();
        t.g.setCol(spalte);
        t.g.Columns()[spalte].setVisible(false);
        ASSERT_TRUE(v->currentIndex().isValid());
        EXPECT_FALSE(v->isColumnHidden(v->currentIndex().column()));
        EXPECT_EQ(v->currentIndex().row(), 0);
        QTest::keyClick(v, Qt::Key_Down);
        EXPECT_EQ(v->currentIndex().row(), 1);
    }
}

TEST(Grid, FootersShowTheirTextsAndAColumnsOwnFooterColour)
{
    ArrayGrid t;
    auto* fuss = t.g.findChild<FussLeiste*>();
    ASSERT_NE(fuss, nullptr);
    EXPECT_FALSE(fuss->isVisible());
    t.g.setColumnFooters(true);
    EXPECT_TRUE(fuss->isVisible());
    t.g.FooterStyle.BackColor = QColor(255, 255, 255);
    t.g.Columns()[2].setFooterText("-10,50");
    t.g.Columns()[2].FooterBackColor = QColor(0, 255, 0);

    const QPoint imFuss = fuss->mapTo(&t.g, QPoint(fuss->width() / 2, fuss->height() / 2));
    EXPECT_EQ(t.g.PointAt(imFuss.x(), imFuss.y()), dbgSpaltenfuss);

    const QImage bild = fuss->grab().toImage();
    const int links = fuss->mapFrom(&t.g, t.g.ansicht()->viewport()->mapTo(&t.g, QPoint(0, 0))).x();
    auto farbeIn = [&](int spalte) {
        return bild.pixelColor(int((links + t.g.kopf()->sectionViewportPosition(spalte) + 2) * bild.devicePixelRatio()),
                               int(2 * bild.devicePixelRatio()));
    };
    EXPECT_EQ(farbeIn(2), QColor(0, 255, 0));
    EXPECT_EQ(farbeIn(1), QColor(255, 255, 255));
}

TEST(ArrayObject, ReDimKeepsValuesAndQuickSortOrdersByType)
{
    XArrayDB a;
    a.ReDim(1, 4, 0, 1);
    const QVariant werte[] = {"10", "9", QVariant(), "100"};
    for (int i = 0; i < 4; ++i) { a.setValue(i + 1, 0, werte[i]); a.setValue(i + 1, 1, i + 1); }
    a.ReDim(1, 5, 0, 2);
    EXPECT_EQ(a.Value(4, 0).toString(), "100");
    EXPECT_FALSE(a.Value(5, 2).isValid());
    EXPECT_EQ(a.UpperBound(1), 5);
    EXPECT_THROW(a.Value(6, 0), vb::Laufzeitfehler);
    EXPECT_THROW(a.setValue(1, 3, 1), vb::Laufzeitfehler);

    struct Fall { int typ; int reihenfolge; QList<int> zeilen; } faelle[] = {
        {xtypText, 0, {3, 1, 4, 2}},    // Null first, then "10" < "100" < "9" as text
        {xtypZahl, 0, {3, 2, 1, 4}},
        {xtypZahl, 1, {4, 1, 2, 3}},
    };
    for (const auto& f : faelle) {
        XArrayDB b;
        b.ReDim(1, 4, 0, 1);
        for (int i = 0; i < 4; ++i) { b.setValue(i + 1, 0, werte[i]); b.setValue(i + 1, 1, i + 1); }
        b.QuickSort(1, 4, 0, f.reihenfolge, f.typ);
        QList<int> ist;
        for (int i = 1; i <= 4; ++i) ist << b.Value(i, 1).toInt();
        EXPECT_EQ(ist, f.zeilen) << "Typ " << f.typ << " Reihenfolge " << f.reihenfolge;
    }
    XArrayDB d;
    d.ReDim(1, 3, 0, 0);
    d.setDefaultColumnType(0, xtypDatum);
    d.setValue(1, 0, "01.02.2024");
    d.setValue(2, 0, QDate(2023, 12, 31));
    d.setValue(3, 0, "15.01.2024");
    d.QuickSort(1, 3, 0);
    EXPECT_EQ(d.Value(1, 0).toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(d.Value(3, 0).toString(), "01.02.2024");
    // A partial range leaves the rows outside it alone.
    d.QuickSort(2, 3, 0, 1);
    EXPECT_EQ(d.Value(1, 0).toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(d.Value(2, 0).toString(), "01.02.2024");
}

TEST(Grid, CellAndHeaderTipsComeFromFetchCellTips)
{
    ArrayGrid t;
    std::vector<std::pair<int, int>> gefragt;
    QObject::connect(&t.g, &TDBGrid::FetchCellTips, [&](int col, int row, QString& tip) {
        gefragt.emplace_back(col, row);
        tip = QStringLiteral("Tip %1/%2").arg(col).arg(row);
    });
    QWidget* vp = t.g.ansicht()->viewport();
    const QPoint zelle = t.g.ansicht()->visualRect(t.g.ansicht()->model()->index(1, 2)).center();
    QHelpEvent aus(QEvent::ToolTip, zelle, vp->mapToGlobal(zelle));
    QApplication::sendEvent(vp, &aus);
    EXPECT_TRUE(gefragt.empty());   // CellTips 0: no tips
    t.g.CellTips = 1;
    QHelpEvent an(QEvent::ToolTip, zelle, vp->mapToGlobal(zelle));
    QApplication::sendEvent(vp, &an);
    QHeaderView* kopf = t.g.kopf();
    const QPoint k(kopf->sectionViewportPosition(0) + 3, 3);
    QHelpEvent kopfTip(QEvent::ToolTip, k, kopf->viewport()->mapToGlobal(k));
    QApplication::sendEvent(kopf->viewport(), &kopfTip);
    ASSERT_EQ(gefragt.size(), 2u);
    EXPECT_EQ(gefragt[0], std::make_pair(2, 1));
    EXPECT_EQ(gefragt[1], std::make_pair(0, -1));
}

namespace {
// Drags the right edge of a column's heading by dx pixels, as the user widens a column.
void kanteZiehen(QHeaderView* kopf, int spalte, int dx)
{
    QWidget* vp = kopf->viewport();
    const QPoint von(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) - 1, 5);
    QTest::mousePress(vp, Qt::LeftButton, {}, von);
    for (int i = 1; i <= 6; ++i) QTest::mouseMove(vp, von + QPoint(dx * i / 6, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, von + QPoint(dx, 0));
}
} // namespace

TEST(Grid, ColumnResizeAndMoveReachTheColumnsAndCanBeCancelled)
{
    ArrayGrid t;
    QHeaderView* kopf = t.g.kopf();
    int abbrechen = 0, gemeldet = 0;
    QObject::connect(&t.g, &TDBGrid::ColResize, [&](int, int& cancel) {
        ++gemeldet;
        cancel = abbrechen;
    });
    const int vorher = kopf->sectionSize(1);
    kanteZiehen(kopf, 1, 60);
    EXPECT_GT(gemeldet, 0);
    EXPECT_EQ(kopf->sectionSize(1), vorher + 60);
    EXPECT_NEAR(t.g.Columns()[1].Width(), pixelZuTwipsX(vorher + 60), 1);
    abbrechen = 1;
    kanteZiehen(kopf, 1, -40);
    EXPECT_EQ(kopf->sectionSize(1), vorher + 60);
    // The grid's own resizes are no user's: no event, the column takes the width.
    abbrechen = 0;
    gemeldet = 0;
    kopf->resizeSection(1, 50);
    t.g.Columns()[0].setWidth(pixelZuTwipsX(70));
    EXPECT_EQ(gemeldet, 0);
    EXPECT_NEAR(t.g.Columns()[1].Width(), pixelZuTwipsX(50), 1);
    QList<int> positionen;
    QObject::connect(&t.g, &TDBGrid::ColMove, [&](int pos, int&) { positionen << pos; });
    kopf->moveSection(2, 0);
    EXPECT_EQ(positionen, QList<int>{0});
    EXPECT_EQ(t.g.Columns()[2].Order(), 0);
}

TEST(Grid, HeldFieldsSurviveAReBind)
{
    ArrayGrid t;
    t.g.Columns()[2].NumberFormat = "0.00";
    t.g.Columns()[0].setVisible(false);
    t.g.HoldFields();
    t.a.ReDim(1, 8, 0, 2);
    t.a.setValue(8, 2, 7.5);
    t.g.ReBind();
    EXPECT_EQ(t.g.Columns().Count(), 3);
    EXPECT_FALSE(t.g.Columns()[0].Visible());
    EXPECT_EQ(t.g.ApproxCount(), 8);
    EXPECT_EQ(t.g.Columns()[2].CellText(8), "7,50");
    // Refresh after the owner refilled the array shows its rows too.
    t.a.ReDim(1, 2, 0, 2);
    t.g.Refresh();
    EXPECT_EQ(t.g.ApproxCount(), 2);
}

TEST(GridDruck, PagesWithHeaderPartsAndRepeatedHeadings)
{
    const QStringList k = PrintInfo::teile("Kontenliste\\t\\t31.12.2024 Seite:\\p", 2, 5);
    EXPECT_EQ(k, (QStringList{"Kontenliste", "", "31.12.2024 Seite:2"}));
    EXPECT_EQ(PrintInfo::teile("Seite \\p von \\P", 3, 7)[0], "Seite 3 von 7");

    ArrayGrid t(300);
    PrintInfo& pi = t.g.PrintInfo();
    pi.PageHeader = "Kontenliste\\t\\t31.12.2024 Seite:\\p";
    pi.PageSetting[0] = 20;
    pi.Orientation = 1;
    TestFolder ordner;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(ordner.file("liste.pdf"));
    const int seiten = pi.PrintData(drucker);
    EXPECT_GT(seiten, 1);
    EXPECT_EQ(drucker.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(QFile::exists(ordner.file("liste.pdf")));
}

TEST(Grid, MergedColumnShowsEqualNeighboursAsOneCell)
{
    ArrayGrid t(6);
    const char* haeuser[] = {"Haus 1", "Haus 1", "Haus 1", "Haus 2", "Haus 1", "Haus 1"};
    for (int i = 0; i < 6; ++i) t.a.setValue(i + 1, 1, QString::fromLatin1(haeuser[i]));
    t.g.Columns()[1].Merge = 1;
    t.g.Refresh();
    QTableView* v = t.g.ansicht();
    EXPECT_EQ(v->rowSpan(0, 1), 3);
    EXPECT_EQ(v->rowSpan(3, 1), 1);
    EXPECT_EQ(v->rowSpan(4, 1), 2);
    EXPECT_EQ(v->rowSpan(0, 0), 1);
}

// A column's merge set once its rows are bound (as a list sets its columns after its query) shows
// equal neighbours as one cell at once; taken back, the cells part at once.
TEST(Grid, AMergeSetAfterTheRowsAreBoundMergesAtOnce)
{
    ArrayGrid t(6);
    const char* haeuser[] = {"Haus 1", "Haus 1", "Haus 1", "Haus 2", "Haus 1", "Haus 1"};
    for (int i = 0; i < 6; ++i) t.a.setValue(i + 1, 1, QString::fromLatin1(haeuser[i]));
    t.g.ReBind();
    QTableView* v = t.g.ansicht();
    ASSERT_EQ(v->rowSpan(0, 1), 1);
    t.g.Columns()[1].Merge = 1;
    EXPECT_EQ(v->rowSpan(0, 1), 3);
    EXPECT_EQ(v->rowSpan(3, 1), 1);
    EXPECT_EQ(v->rowSpan(4, 1), 2);
    t.g.Columns()[1].Merge = 0;
    EXPECT_EQ(v->rowSpan(0, 1), 1);
    EXPECT_EQ(v->rowSpan(4, 1), 1);
}

namespace {
// Where the view has each text drawn: the room it hands the style.
class TextRaum : public QProxyStyle {
public:
    mutable std::map<QString, QRect> raum;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(o); e == CE_ItemViewItem && v && !v->text.isEmpty())
            raum[v->text] = v->rect;
        QProxyStyle::drawControl(e, o, p, w);
    }
};
} // namespace

// A merged block taller than the view shows its text in the part that is in view, at the top of
// the list, scrolled into the block and at its end.
TEST(Grid, AMergedBlockTallerThanTheViewShowsItsTextWhereItIsInView)
{
    ArrayGrid t(60);
    for (int i = 1; i <= 60; ++i) t.a.setValue(i, 1, i <= 40 ? QStringLiteral("Meier, Karl") : QStringLiteral("Schulz, Eva"));
    t.g.ReBind();
    t.g.Columns()[1].Merge = 1;
    QTableView* v = t.g.ansicht();
    ASSERT_EQ(v->rowSpan(0, 1), 40);
    ASSERT_GT(40 * v->rowHeight(0), v->viewport()->height());
    for (int oben : {0, 12, 30}) {
        SCOPED_TRACE(oben);
        v->scrollTo(v->model()->index(oben, 0), QAbstractItemView::PositionAtTop);
        TextRaum r;
        v->setStyle(&r);
        (void)v->viewport()->grab();
        v->setStyle(nullptr);
        ASSERT_TRUE(r.raum.count(QStringLiteral("Meier, Karl")));
        const QRect lage = r.raum[QStringLiteral("Meier, Karl")];
        EXPECT_TRUE(v->viewport()->rect().contains(lage.center())) << lage.top() << " " << lage.bottom();
    }
}

namespace {
// A source that learns its rows as they are read, a page at a time, as a recordset does: one
// person's items per twenty rows.
class SeitenQuelle : public Zeilenquelle {
public:
    explicit SeitenQuelle(qint64 gesamt) : m_gesamt(gesamt) {}
    int feldAnzahl() const override { return 2; }
    QString feldName(int feld) const override { return feld ? QStringLiteral("Nr") : QStringLiteral("Suchname"); }
    qint64 zeilenAnzahl() override { return m_bekannt; }
    bool alleBekannt() override { return m_bekannt == m_gesamt; }
    qint64 mehrLaden(qint64 bis) override
    {
        m_bekannt = bis < 0 ? m_gesamt : std::min(m_gesamt, std::max(m_bekannt, bis));
        return m_bekannt;
    }
    QVariant wert(qint64 zeile, int feld) override
    {
        return feld ? QVariant(zeile + 1) : QVariant(QStringLiteral("Person %1").arg(zeile / 20 + 1));
    }
    QVariant bookmark(qint64 zeile) override { return zeile; }
    qint64 zeileVon(const QVariant& bm) override { return bm.toLongLong(); }

private:
    qint64 m_gesamt, m_bekannt = 30;
};
} // namespace

// Rows read on as the list is scrolled merge as the first ones did, also a block begun before them.
TEST(Grid, RowsReadOnMergeLikeTheFirst)
{
    TDBGrid g;
    g.setDatenquelle(std::make_shared<SeitenQuelle>(600));
    g.Columns()[0].Merge = 1;
    QTableView* v = g.ansicht();
    ASSERT_EQ(v->model()->rowCount(), 30);
    EXPECT_EQ(v->rowSpan(20, 0), 10);
    while (v->model()->canFetchMore({})) v->model()->fetchMore({});
    ASSERT_EQ(v->model()->rowCount(), 600);
    for (int z : {20, 40, 300, 580}) {
        SCOPED_TRACE(z);
        EXPECT_EQ(v->rowSpan(z, 0), 20);
        EXPECT_EQ(v->rowSpan(z, 1), 1);
    }
}

TEST(GridDruck, PreviewCarriesTheCaptionAndTheGermanMenuTexts)
{
    ArrayGrid t(30);
    PrintInfo& pi = t.g.PrintInfo();
    pi.PreviewCaption = "Kontenliste";
    pi.setMenuText(1, "Drucken");
    pi.setMenuText(4, "Vergrößern");
    pi.setMenuText(9, "Nächste Seite");
    pi.PageSetting[0] = 25;
    QString titel;
    QStringList texte;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                titel = d->windowTitle();
                for (QAction* a : d->findChildren<QAction*>()) texte << a->text();
                d->reject();
            }
    });
    pi.PrintPreview();
    EXPECT_EQ(titel, "Kontenliste");
    EXPECT_TRUE(texte.contains("Drucken"));
    EXPECT_TRUE(texte.contains("Vergrößern"));
    EXPECT_TRUE(texte.contains("Nächste Seite"));
    EXPECT_EQ(pi.PageSetting[0], 25);   // read back after the preview
}

TEST(Grid, SortMarkerOfATransparentPictureKeepsTheHeadingBehindIt)
{
    // A bitmap has no alpha channel: its background is a colour (black here) that the style
    // declares transparent.
    TestFolder ordner;
    QImage bild(9, 9, QImage::Format_RGB32);
    bild.fill(Qt::black);
    for (int y = 1; y < 8; ++y)
        for (int x = 4 - y / 2; x <= 4 + y / 2; ++x) bild.setPixel(x, y, qRgb(0x40, 0x40, 0x40));
    ASSERT_TRUE(bild.save(ordner.file("SortAufsteigend.bmp"), "BMP"));

    ArrayGrid t;
    Style* stil = t.g.Styles().Add("Aufsteigend", "Heading");
    stil->ForegroundPicture = ordner.file("SortAufsteigend.bmp");
    stil->ForegroundPicturePosition = 3;
    stil->TransparentForegroundPicture = true;
    t.g.Columns()[1].setCaption(QString());
    t.g.Columns()[1].HeadingStyle = "Aufsteigend";
    t.g.Refresh();
    QHeaderView* kopf = t.g.kopf();
    const QImage gezeigt = kopf->viewport()->grab().toImage();
    const qreal dpr = gezeigt.devicePixelRatio();
    int schwarz = 0, marke = 0;
    for (int y = 0; y < int(kopf->height() * dpr); ++y)
        for (int x = int(kopf->sectionViewportPosition(1) * dpr); x < int((kopf->sectionViewportPosition(1) + kopf->sectionSize(1)) * dpr); ++x) {
            const QColor c = gezeigt.pixelColor(x, y);
            if (c == QColor(Qt::black)) ++schwarz;
            if (c == QColor(0x40, 0x40, 0x40)) ++marke;
        }
    EXPECT_GT(marke, 0);      // the marker is drawn
    EXPECT_EQ(schwarz, 0);    // without the square it was painted on
    // The picture is the only mark: no arrow of the grid's own beside it, in the rest of the heading.
    int dunkel = 0;
    const int links = kopf->sectionViewportPosition(1) + 20, rechts = kopf->sectionViewportPosition(1) + kopf->sectionSize(1) - 3;
    ASSERT_GT(rechts, links + 20);
    for (int y = 3; y < int((kopf->height() - 3) * dpr); ++y)
        for (int x = int(links * dpr); x < int(rechts * dpr); ++x)
            if (gezeigt.pixelColor(x, y).lightness() < 140) ++dunkel;
    EXPECT_EQ(dunkel, 0);
    EXPECT_TRUE(kopf->isSortIndicatorShown());   // the order the marks tell is still the header's
    EXPECT_EQ(kopf->sortIndicatorSection(), 1);
}

// A heading its owner sets back from a sort style (an extended sort in force, the rows in no
// column's order) shows no sort mark, though the header showed one there last: it looks as it did
// before any sort.
TEST(Grid, AHeadingSetBackFromItsSortStyleShowsNoSortMark)
{
    ArrayGrid t;
    t.g.Columns()[1].setCaption(QString());
    QHeaderView* kopf = t.g.kopf();
    const auto gezeigt = [&] {
        kopf->viewport()->repaint();
        return kopf->viewport()->grab(QRect(kopf->sectionViewportPosition(1), 0, kopf->sectionSize(1), kopf->height())).toImage();
    };
    const QImage vorher = gezeigt();
    t.g.Columns()[1].HeadingStyle = "Aufsteigend";
    t.g.Refresh();
    ASSERT_NE(gezeigt(), vorher);   // the mark
    for (int i = 0; i < 3; ++i) t.g.Columns()[i].HeadingStyle = "Heading";
    EXPECT_EQ(gezeigt(), vorher);
}

namespace {
// Where the text of a printed box stands, by its alignment.
std::pair<double, double> textLage(const DruckText& t, QPaintDevice* geraet)
{
    const double b = QFontMetricsF(t.schrift, geraet).horizontalAdvance(t.text);
    if (t.ausrichtung & Qt::AlignRight) return {t.rect.right() - b, t.rect.right()};
    if (t.ausrichtung & Qt::AlignHCenter) return {t.rect.center().x() - b / 2, t.rect.center().x() + b / 2};
    return {t.rect.left(), t.rect.left() + b};
}
} // namespace

TEST(GridDruck, ColumnsKeepTheirTextsApartAndWhatDoesNotFitGoesOnFurtherPages)
{
    // Amounts right-aligned beside account numbers left-aligned, more columns than a page holds.
    XArrayDB a;
    const int spalten = 16;
    a.ReDim(1, 3, 0, spalten - 1);
    for (int s = 0; s < spalten; ++s) a.setDefaultColumnType(s, s % 2 ? xtypText : xtypBetrag);
    for (int z = 1; z <= 3; ++z)
        for (int s = 0; s < spalten; ++s)
            a.setValue(z, s, s % 2 ? QVariant(QString::number(4000 + s)) : QVariant(-1350.254 * z));
    TDBGrid g;
    g.setArray(&a);
    for (int s = 0; s < spalten; ++s) {
        g.Columns()[s].setCaption(s % 2 ? QStringLiteral("Konto %1").arg(s) : QStringLiteral("Betrag %1").arg(s));
        g.Columns()[s].NumberFormat = "#,##0.00";
        g.Columns()[s].Alignment = s % 2 ? 0 : 1;
        g.Columns()[s].setWidth(pixelZuTwipsX(90));
    }
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    const QRectF flaeche(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    const auto seiten = g.PrintInfo().Seiten(&drucker, flaeche);
    ASSERT_GT(seiten.size(), 1u);
    const double mm = drucker.logicalDpiX() / 25.4;
    QSet<QString> koepfe;
    for (const DruckSeite& seite : seiten) {
        std::map<long, std::vector<const DruckText*>> zeilen;
        for (const DruckText& t : seite.texte)
            if (!t.text.isEmpty() && t.rect.top() > flaeche.top()) zeilen[std::lround(t.rect.top())].push_back(&t);
        for (auto& [y, texte] : zeilen) {
            std::sort(texte.begin(), texte.end(), [](auto* x, auto* y2) { return x->rect.left() < y2->rect.left(); });
            for (size_t i = 0; i < texte.size(); ++i) {
                const auto [von, bis] = textLage(*texte[i], &drucker);
                EXPECT_GE(von, texte[i]->rect.left() - 0.5) << texte[i]->text.toStdString();
                EXPECT_LE(bis, texte[i]->rect.right() + 0.5) << texte[i]->text.toStdString();
                EXPECT_LE(bis, flaeche.right() + 0.5);
                if (i > 0) {
                    EXPECT_GE(von - textLage(*texte[i - 1], &drucker).second, 1.5 * mm)
                        << texte[i - 1]->text.toStdString() << " / " << texte[i]->text.toStdString();
                }
                if (texte[i]->text.startsWith(QLatin1String("Betrag ")) || texte[i]->text.startsWith(QLatin1String("Konto ")))
                    koepfe << texte[i]->text;
            }
        }
    }
    EXPECT_EQ(koepfe.size(), spalten);   // every column is printed somewhere
}

// A text longer than its column is wrapped at the column's width in the grid, the row growing;
// the figures beside it stay whole on the row's first line and on its page. Only what does not
// fit at those widths goes on a further page.
TEST(GridDruck, ALongTextWrapsAtItsGridWidthAndTheFiguresStayBesideIt)
{
    XArrayDB a;
    a.ReDim(1, 3, 0, 3);
    a.setDefaultColumnType(0, xtypDatum);
    a.setDefaultColumnType(2, xtypText);
    a.setDefaultColumnType(3, xtypBetrag);
    const QString lang = QStringLiteral("Reparatur der Heizungsanlage im Keller des Hauses Lindenstraße 12 einschließlich Ersatzteile Anfahrt");
    for (int z = 1; z <= 3; ++z) {
        a.setValue(z, 0, QDate(2026, 1, z));
        a.setValue(z, 1, z == 2 ? lang : QStringLiteral("Miete"));
        a.setValue(z, 2, QStringLiteral("4200"));
        a.setValue(z, 3, 1234567.89 * z);
    }
    TDBGrid g;
    g.setArray(&a);
    const char* titel[] = {"Datum", "Text", "Konto", "Betrag"};
    const int breite[] = {80, 160, 50, 40};   // the amount's column narrower than its figures
    for (int s = 0; s < 4; ++s) {
        g.Columns()[s].setCaption(QString::fromLatin1(titel[s]));
        g.Columns()[s].setWidth(pixelZuTwipsX(breite[s]));
    }
    g.Columns()[3].NumberFormat = "#,##0.00";
    g.Columns()[3].Alignment = 1;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    const QRectF flaeche(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    const auto seiten = g.PrintInfo().Seiten(&drucker, flaeche);
    ASSERT_EQ(seiten.size(), 1u);
    const double skala = drucker.logicalDpiX() / 96.0;
    const DruckText* betrag = nullptr;
    double textOben = -1, textUnten = -1;
    QStringList teile;
    for (const DruckText& t : seiten[0].texte) {
        if (t.text == QStringLiteral("2.469.135,78")) betrag = &t;
        if (!t.text.isEmpty() && lang.contains(t.text) && t.text != QStringLiteral("Miete") && t.rect.top() > flaeche.top()) {
            teile << t.text;
            EXPECT_LE(QFontMetricsF(t.schrift, &drucker).horizontalAdvance(t.text), t.rect.width() + 0.5) << t.text.toStdString();
            EXPECT_LE(t.rect.width(), 160 * skala);
            if (textOben < 0) textOben = t.rect.top();
            textUnten = t.rect.bottom();
        }
    }
    EXPECT_GT(teile.size(), 1);
    EXPECT_EQ(teile.join(u' ').simplified(), lang);
    ASSERT_NE(betrag, nullptr);   // whole, not cut
    EXPECT_NEAR(betrag->rect.top(), textOben, 0.5);
    // The next row starts below the wrapped text.
    for (const DruckText& t : seiten[0].texte)
        if (t.text == QStringLiteral("03.01.2026")) {
            EXPECT_GE(t.rect.top(), textUnten - 0.5);
        }
}

namespace {
// The pages of a grid on an A4 page of a PDF printer.
struct A4Druck {
    QPrinter drucker{QPrinter::HighResolution};
    QRectF flaeche;
    explicit A4Druck(QPageLayout::Orientation lage = QPageLayout::Portrait)
    {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setPageOrientation(lage);
        flaeche = QRectF(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    }
    std::vector<DruckSeite> seiten(TDBGrid& g) { return g.PrintInfo().Seiten(&drucker, flaeche); }
};

// The printed lines of one cell, top to bottom.
QStringList zellZeilen(const std::vector<DruckSeite>& seiten, int zeile, int spalte)
{
    std::vector<const DruckText*> t;
    for (const DruckText& x : seiten.at(0).texte)
        if (x.zeile == zeile && x.spalte == spalte) t.push_back(&x);
    std::sort(t.begin(), t.end(), [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
    QStringList r;
    for (const DruckText* x : t) r << x->text;
    return r;
}
} // namespace

// Columns wider than a page go on further pages, each beginning with the columns that name the
// rows: the first column and the leading columns of texts up to the first whose values, with those
// before it, tell the rows apart, leaving out those that tell no further rows apart (the same
// building on every row, a column left empty); where nothing tells them apart, up to the first
// column of texts. The first page keeps the grid's order. A row wrapped in a column of the first
// page is as high on the further pages, so every figure there stands beside its own row's name.
TEST(GridDruck, FurtherPagesBeginWithTheLeadingColumnsThatTellTheRowsApart)
{
    struct Fall {
        const char* name;
        // The texts of the leading columns by row; figures follow in ten columns, the same in every
        // row where `gleicheZahlen`.
        std::function<QStringList(int zeile)> vorn;
        bool gleicheZahlen;
        QSet<int> schluessel;   // the columns every further page begins with
        bool auseinander = true;   // the further pages tell the rows apart
    };
    const QString lang = QStringLiteral("Heizkosten und Warmwasser nach Verbrauch, Abrechnung 2025, zweite Rate");
    const Fall faelle[] = {
        {"der erste nennt jede Zeile", [&](int z) { return QStringList{QStringLiteral("Mieter %1").arg(z), z % 3 ? QStringLiteral("Miete") : lang}; },
         false, {0}},
        {"der erste überall gleich",
         [&](int z) { return QStringList{QStringLiteral("Haus 1"), QStringLiteral("WE %1").arg(z), lang}; }, false, {0, 1}},
        // The lines of a statement under their heading: the heading names the first, the key the others;
        // a figure between them is no name.
        {"Überschrift und Schlüssel",
         [&](int z) {
             return z % 3 == 1 ? QStringList{QStringLiteral("Posten %1").arg(z), QString()} : QStringList{QString(), QStringLiteral("Schlüssel %1").arg(z)};
         },
         false, {0, 1}},
        // The building the same on every row and a column left empty name no row: left out.
        {"ohne Unterschied",
         [&](int z) { return QStringList{QStringLiteral("00001"), QStringLiteral("Lindenstraße 12"), QString(), QStringLiteral("WE %1").arg(z)}; },
         false, {0, 3}},
        // Rows alike in all they print: the columns up to the first text.
        {"gleiche Zeilen", [&](int) { return QStringList{QStringLiteral("4711"), QStringLiteral("Wasser"), QStringLiteral("Abwasser")}; }, true,
         {0, 1}},
        // Figures between the names (shares of a cost) are not needed to tell the rows apart.
        {"Anteile dazwischen",
         [&](int z) {
             return QStringList{z % 3 == 1 ? QStringLiteral("Posten %1").arg(z) : QString(), QStringLiteral("100,00%"),
                                z % 3 == 2 ? QStringLiteral("Schlüssel %1").arg(z) : QString(), z % 3 == 0 ? QStringLiteral("Konto %1").arg(z) : QString()};
         },
         false, {0, 2, 3}},
        // A wide name the same on every row leaves room for the number beside the first.
        {"breit und gleich",
         [&](int z) {
             return QStringList{QStringLiteral("Grundstücksverwaltungsgesellschaftsvertragsergänzung"),
                                QStringLiteral("Grundstücksverwaltungsgesellschaftsvertragsergänzungen"), QStringLiteral("Nr. %1").arg(z)};
         },
         false, {0, 2}},
        // Numbers tell the rows apart, but a reader knows an account by its name: the name repeats too.
        {"Nummer und Name",
         [&](int z) { return QStringList{QStringLiteral("%1").arg(4000 + 10 * z), QStringLiteral("Konto %1").arg(z), QStringLiteral("Aufwand")}; },
         false, {0, 1}},
        // Names so wide that they would leave no room beside them: their words break inside, and
        // every page still names the rows and tells them apart.
        {"zu breit",
         [&](int z) {
             return QStringList{QStringLiteral("Grundstücksverwaltungsgesellschaftsvertragsergänzungsvereinbarung"),
                                QStringLiteral("Grundstücksverwaltungsgesellschaftsvertragsergänzungsvereinbarung %1").arg(z)};
         },
         false, {0, 1}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const int vorn = int(f.vorn(1).size()), spalten = vorn + 10, zeilen = 8;
        XArrayDB a;
        a.ReDim(1, zeilen, 0, spalten - 1);
        for (int s = vorn; s < spalten; ++s) a.setDefaultColumnType(s, xtypBetrag);
        for (int z = 1; z <= zeilen; ++z) {
            const QStringList t = f.vorn(z);
            for (int s = 0; s < vorn; ++s) a.setValue(z, s, t[s]);
            for (int s = vorn; s < spalten; ++s) a.setValue(z, s, -1234567.89 * (f.gleicheZahlen ? 1 : z));
        }
        TDBGrid g;
        g.setArray(&a);
        for (int s = 0; s < spalten; ++s) {
            g.Columns()[s].setCaption(s < vorn ? QStringLiteral("Text %1").arg(s) : QStringLiteral("Monat %1").arg(s - vorn + 1));
            g.Columns()[s].NumberFormat = "#,##0.00";
            g.Columns()[s].setWidth(pixelZuTwipsX(s < vorn ? 120 : 90));
            // Shares stand to the right, as figures do.
            if (s < vorn && f.vorn(1)[s].endsWith(u'%')) g.Columns()[s].Alignment = 1;
        }
        A4Druck d;
        const auto seiten = d.seiten(g);
        ASSERT_GT(seiten.size(), 1u);
        QStringList fehler = tabellenSeitenFehler(seiten, d.flaeche, &d.drucker);
        const qsizetype vorher = fehler.size();
        fehler.removeIf([](const QString& z) { return z.contains(u"nicht zu unterscheiden"); });
        EXPECT_EQ(fehler.size() == vorher, f.auseinander);
        EXPECT_EQ(fehler, QStringList());
        QSet<int> gedruckt;
        for (size_t p = 0; p < seiten.size(); ++p) {
            QSet<int> hier;
            for (const DruckText& t : seiten[p].texte)
                if (t.zeile >= 0) hier << t.spalte;
            if (p > 0) {
                EXPECT_EQ(hier & gedruckt, f.schluessel) << "Seite " << p + 1;
            }
            gedruckt += hier;
        }
        EXPECT_EQ(gedruckt.size(), spalten);
        std::map<double, int> ersteSeite;   // the first page's columns from left to right
        for (const DruckText& t : seiten[0].texte)
            if (t.zeile == -1 && t.spalte >= 0) ersteSeite.emplace(t.rect.left(), t.spalte);
        int vorige = -1;
        for (const auto& [x, spalte] : ersteSeite) {
            EXPECT_GT(spalte, vorige) << "Spalte " << spalte << " bei " << x;
            vorige = spalte;
        }
    }
}

// The statements of several flats side by side repeat a set of columns per flat, each set beginning
// with the flat's occupancy: every page that shows a column of a flat's set names the flat by its
// occupancy beside the rows' names, upright or across.
TEST(GridDruck, EveryPageWithAColumnOfASetNamesItsSet)
{
    const QString koepfe[] = {QStringLiteral("Belegung"), QStringLiteral("Einheiten"), QStringLiteral("Anteil"), QStringLiteral("Saldo"),
                              QStringLiteral("Vorauszahlung"), QStringLiteral("Umlegbar"), QStringLiteral("Ergebnis"),
                              QStringLiteral("Vorjahr"), QStringLiteral("Abweichung")};
    // Sets narrower than a page, and sets wider than one, whose rest begins a page of its own.
    for (const int jeSatz : {4, 9}) {
        const int saetze = 5, spalten = 1 + saetze * jeSatz, zeilen = 4;
        XArrayDB a;
        a.ReDim(1, zeilen, 0, spalten - 1);
        for (int s = 1; s < spalten; ++s)
            if ((s - 1) % jeSatz) a.setDefaultColumnType(s, xtypBetrag);
        for (int z = 1; z <= zeilen; ++z) {
            a.setValue(z, 0, QStringLiteral("Kostenart %1").arg(z));
            for (int s = 1; s < spalten; ++s) {
                if ((s - 1) % jeSatz == 0) a.setValue(z, s, QStringLiteral("WE 0%1").arg((s - 1) / jeSatz + 1));
                else a.setValue(z, s, -1234.56 * z * s);
            }
        }
        for (const auto lage : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            SCOPED_TRACE(QStringLiteral("%1 je Satz, Lage %2").arg(jeSatz).arg(int(lage)).toStdString());
            TDBGrid g;
            g.setArray(&a);
            for (int s = 0; s < spalten; ++s) {
                g.Columns()[s].setCaption(s == 0 ? QStringLiteral("Posten") : koepfe[(s - 1) % jeSatz]);
                g.Columns()[s].NumberFormat = "#,##0.00";
                g.Columns()[s].setWidth(pixelZuTwipsX(110));
            }
            A4Druck d(lage);
            const auto seiten = d.seiten(g);
            ASSERT_GT(seiten.size(), 1u);
            EXPECT_EQ(tabellenSeitenFehler(seiten, d.flaeche, &d.drucker), QStringList());
            for (size_t p = 0; p < seiten.size(); ++p) {
                QSet<int> hier;
                for (const DruckText& t : seiten[p].texte)
                    if (t.zeile >= 0) hier << t.spalte;
                for (const int s : hier) {
                    if (s > 0) {
                        EXPECT_TRUE(hier.contains(s - (s - 1) % jeSatz)) << "Seite " << p + 1 << ", Spalte " << s;
                    }
                }
            }
            QSet<int> gedruckt;
            for (const DruckSeite& seite : seiten)
                for (const DruckText& t : seite.texte)
                    if (t.zeile >= 0) gedruckt << t.spalte;
            EXPECT_EQ(gedruckt.size(), spalten);
        }
    }
}

// Long one-word names in the columns that name the rows (a cost named by one word of 46 characters,
// its key by one of 51) never push a column past the margin nor the naming columns off a page: every
// page holds them, beside a statement's name and figures, upright or across; their longest words
// break inside only where the pages have no room for them whole.
TEST(GridDruck, LongWordsInTheNamingColumnsBreakSoThatEveryPageNamesItsFigures)
{
    const QString posten = QStringLiteral("Heizkostenverteilungsabrechnungsdienstleistung");
    const QString schluessel = QStringLiteral("Wohnflächenverteilungsschlüsselberechnungsgrundlage");
    const QString belegung = QStringLiteral("Schwarzenberger-Hohenzollern, Hans-Christopher");
    const QString koepfe[] = {QStringLiteral("Belegung"), QStringLiteral("Anteil"), QStringLiteral("Vorauszahlung"), QStringLiteral("Ergebnis")};
    struct Fall {
        const char* name;
        int saetze;      // statements side by side, each a name and three figures; none: twelve figures
    };
    for (const Fall& f : {Fall{"Abrechnungen nebeneinander", 5}, Fall{"Zahlen", 0}}) {
        const int vorn = 2, jeSatz = 4, spalten = vorn + (f.saetze ? f.saetze * jeSatz : 12), zeilen = 6;
        XArrayDB a;
        a.ReDim(1, zeilen, 0, spalten - 1);
        for (int s = vorn; s < spalten; ++s)
            if (!f.saetze || (s - vorn) % jeSatz) a.setDefaultColumnType(s, xtypBetrag);
        for (int z = 1; z <= zeilen; ++z) {
            // The cost names two rows of each key: only both columns tell them apart.
            a.setValue(z, 0, z % 2 ? posten : QStringLiteral("Wasser"));
            a.setValue(z, 1, z <= 2 ? schluessel : QStringLiteral("Wohnfläche %1").arg(z));
            for (int s = vorn; s < spalten; ++s) {
                if (f.saetze && (s - vorn) % jeSatz == 0) a.setValue(z, s, belegung + QStringLiteral(" %1").arg((s - vorn) / jeSatz + 1));
                else a.setValue(z, s, -1234567.89 * z);
            }
        }
        for (const auto lage : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            SCOPED_TRACE(QStringLiteral("%1, Lage %2").arg(QString::fromUtf8(f.name)).arg(int(lage)).toStdString());
            TDBGrid g;
            g.setArray(&a);
            for (int s = 0; s < spalten; ++s) {
                g.Columns()[s].setCaption(s == 0 ? QStringLiteral("Posten") : s == 1 ? QStringLiteral("Umlageschlüssel")
                                          : f.saetze                   ? koepfe[(s - vorn) % jeSatz]
                                                                        : QStringLiteral("Monat %1").arg(s - vorn + 1));
                g.Columns()[s].NumberFormat = "#,##0.00";
                g.Columns()[s].setWidth(pixelZuTwipsX(s < vorn ? 160 : 100));
            }
            A4Druck d(lage);
            const auto seiten = d.seiten(g);
            ASSERT_GT(seiten.size(), 1u);
            const auto zellText = [&](int zeile, int spalte) { return g.ansicht()->model()->index(zeile, spalte).data().toString(); };
            EXPECT_EQ(tabellenSeitenFehler(seiten, d.flaeche, &d.drucker) + geteilteWoerter(seiten, zellText, d.flaeche, &d.drucker),
                      QStringList());
            QSet<int> gedruckt;
            for (size_t p = 0; p < seiten.size(); ++p) {
                QSet<int> hier;
                for (const DruckText& t : seiten[p].texte)
                    if (t.zeile >= 0) hier << t.spalte;
                EXPECT_TRUE(hier.contains(0) && hier.contains(1)) << "Seite " << p + 1;
                gedruckt += hier;
            }
            EXPECT_EQ(gedruckt.size(), spalten);
        }
    }
}

// A list of accounts with their balances (number, name, kind and four amounts of seven digits, at
// the shares of the grid's width the totals-and-balances list gives them) prints on one page across
// where the figures whole and the texts at their narrowest fit: the names take the room the figures
// leave, the widest words breaking first, rather than stand on a page of their own and leave the
// figures to the next beside the accounts' numbers. Upright and across, with an account named by one
// word of 50 characters; where one page across cannot hold them (a large font), every page holds
// the accounts' names beside their figures.
TEST(GridDruck, NamesGiveWayToTheFiguresOnOnePageAcrossAndNameThemWhereTheyMustSplit)
{
    const QStringList namen = {QStringLiteral("Erhaltungsrücklage"), QStringLiteral("Gemeinschaftsvermögen"),
                               QStringLiteral("Verbindlichkeiten aus Lieferungen und Leistungen"), QStringLiteral("Kontoführungsgebühren"),
                               QStringLiteral("Instandhaltung Dach Fassade Keller Außenanlagen ÄÖ"), QStringLiteral("Nebenkostenvorauszahlungen")};
    const QString langesWort = QStringLiteral("Zinsertragsrücklagenverwaltungsgebührenabrechnung1");
    struct Fall {
        const char* name;
        QPageLayout::Orientation lage;
        bool einWort;       // the last account named by one word of 50 characters
        int punkte;         // the font's size: 0 the grid's
        bool eineSeite;     // one page across
    };
    const Fall faelle[] = {
        {"hoch", QPageLayout::Portrait, false, 0, true},
        {"hoch, ein langes Wort", QPageLayout::Portrait, true, 0, true},
        {"quer, ein langes Wort", QPageLayout::Landscape, true, 0, true},
        {"hoch, große Schrift", QPageLayout::Portrait, true, 16, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const int zeilen = int(namen.size()) + 1;
        XArrayDB a;
        a.ReDim(1, zeilen, 0, 6);
        for (int z = 1; z <= zeilen; ++z) {
            a.setValue(z, 0, QStringLiteral("%1").arg(4000 + 10 * z));
            a.setValue(z, 1, z <= namen.size() ? namen[z - 1] : f.einWort ? langesWort : QStringLiteral("Zinserträge Rücklage"));
            a.setValue(z, 2, z % 2 ? QStringLiteral("Aufwand") : QStringLiteral("Mehrwertsteuer"));
            // Balances with the side they stand on, movements without.
            a.setValue(z, 3, QStringLiteral("%1.450,00 ").arg(18 * z) + (z % 2 ? QStringLiteral("S") : QStringLiteral("H")));
            a.setValue(z, 4, QStringLiteral("1.312.361,%1").arg(10 + z));
            a.setValue(z, 5, QStringLiteral("2.380.409,%1").arg(40 + z));
            a.setValue(z, 6, QStringLiteral("1.049.598,%1 H").arg(10 + z));
        }
        TDBGrid g;
        g.setArray(&a);
        if (f.punkte) {
            QFont gross = g.font();
            gross.setPointSize(f.punkte);
            g.setFont(gross);
        }
        const char* koepfe[] = {"KontoNr", "Bezeichnung", "Art", "Vorsaldo", "Soll", "Haben", "Endsaldo"};
        const double anteil[] = {0.10, 0.20, 0.08, 0.14, 0.14, 0.14, 0.20};
        for (int s = 0; s < 7; ++s) {
            g.Columns()[s].setCaption(QString::fromLatin1(koepfe[s]));
            g.Columns()[s].Alignment = s < 3 ? 0 : 1;
            g.Columns()[s].setWidth(pixelZuTwipsX(int(1000 * anteil[s])));
        }
        // The margins of the page set-up the grids start from.
        A4Druck d(f.lage);
        d.drucker.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        d.flaeche = QRectF(QPointF(0, 0), d.drucker.pageLayout().paintRectPixels(d.drucker.resolution()).size());
        const auto seiten = d.seiten(g);
        const auto zellText = [&](int zeile, int spalte) { return g.ansicht()->model()->index(zeile, spalte).data().toString(); };
        EXPECT_EQ(tabellenSeitenFehler(seiten, d.flaeche, &d.drucker) + geteilteWoerter(seiten, zellText, d.flaeche, &d.drucker), QStringList());
        ASSERT_EQ(seiten.size() == 1, f.eineSeite) << tabellenSeitenText(seiten).toStdString();
        // Every page holds the names, and every column stands on a page.
        QSet<int> gedruckt;
        for (size_t p = 0; p < seiten.size(); ++p) {
            QSet<int> hier;
            for (const DruckText& t : seiten[p].texte)
                if (t.zeile >= 0) hier << t.spalte;
            EXPECT_TRUE(hier.contains(0) && hier.contains(1)) << "Seite " << p + 1;
            gedruckt += hier;
        }
        EXPECT_EQ(gedruckt.size(), 7);
    }
}

// A text breaks between words, at every blank (also between figures kept together as one group) and
// after a hyphen; inside a word only where the page has no room for the word: a column narrower in
// the grid than its longest word prints it whole where the page has room, also a word wider than half
// the page.
TEST(GridDruck, ATextBreaksAfterAHyphenAndInsideAWordOnlyWhereThePageHasNoRoomForIt)
{
    struct Fall {
        QString text;
        int grid;            // the column's width in the grid, pixels
        bool wort;           // wider than the page beside the amount: broken inside
        bool ueberHalb = false;   // its longest word wider than half the page
    };
    const QString wort = QStringLiteral("Grundstücksverwaltungsgesellschaftsvertragsergänzung");
    const QString riesig = wort.repeated(3);
    const Fall faelle[] = {
        {QStringLiteral("Garagenmiete"), 40, false},
        // Its last letter reaches past its advance: the column holds that too.
        {QStringLiteral("Grundstücksverkauf"), 40, false},
        {QStringLiteral("Schwarzenberger-Hohenzollern, Hans-Christopher"), 60, false},
        {QStringLiteral("Tel. 12 34 56 78, Fax"), 40, false},
        {wort + QStringLiteral("sverhandlungen"), 60, false, true},
        {riesig, 200, true, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        XArrayDB a;
        a.ReDim(1, 1, 0, 1);
        a.setDefaultColumnType(1, xtypBetrag);
        a.setValue(1, 0, f.text);
        a.setValue(1, 1, 1234567.5);
        TDBGrid g;
        g.setArray(&a);
        g.Columns()[0].setCaption(QStringLiteral("Name"));
        g.Columns()[0].setWidth(pixelZuTwipsX(f.grid));
        g.Columns()[1].setCaption(QStringLiteral("Betrag"));
        g.Columns()[1].NumberFormat = "#,##0.00";
        A4Druck d;
        const auto seiten = d.seiten(g);
        ASSERT_EQ(seiten.size(), 1u);
        const auto zellText = [&](int zeile, int spalte) { return g.ansicht()->model()->index(zeile, spalte).data().toString(); };
        EXPECT_EQ(tabellenSeitenFehler(seiten, d.flaeche, &d.drucker) + geteilteWoerter(seiten, zellText, d.flaeche, &d.drucker), QStringList());
        const QStringList z = zellZeilen(seiten, 0, 0);
        for (const DruckText& t : seiten[0].texte)
            if (t.zeile == 0 && t.spalte == 0) {
                EXPECT_EQ(QFontMetricsF(t.schrift, &d.drucker).horizontalAdvance(f.text.split(u' ').first()) > d.flaeche.width() / 2, f.ueberHalb);
            }
        if (f.wort) {
            EXPECT_GT(z.size(), 1);
            EXPECT_EQ(z.join(QString()), f.text);
            continue;
        }
        // Each line ends where the text may break: a blank (dropped) or a hyphen (kept).
        QString zusammen;
        for (const QString& teil : z) zusammen += (zusammen.isEmpty() || zusammen.endsWith(u'-') ? QString() : QStringLiteral(" ")) + teil;
        EXPECT_EQ(zusammen, f.text) << z.join(u'/').toStdString();
        for (const QString& wort : f.text.split(u' '))
            for (const QString& stueck : wort.split(u'-'))
                EXPECT_TRUE(std::any_of(z.begin(), z.end(), [&](const QString& l) { return l.contains(stueck); })) << stueck.toStdString();
    }
}

// A word wider than its column breaks inside on as few lines as hold it, and leaves no stray letter
// or two to its last line ("…vorbereitun" / "g"): the lines before give up three letters to it. The
// lengths run over a whole line's worth of letters, so that the word ends at every place of a line.
TEST(GridDruck, AWordBrokenInsideLeavesAtLeastThreeLettersToItsLastLine)
{
    const QString riesig = QStringLiteral("Grundstücksverwaltungsgesellschaftsvertragsergänzung").repeated(4);
    int gebrochen = 0;
    for (qsizetype laenge = 60; laenge <= riesig.size(); ++laenge) {
        const QString text = riesig.left(laenge);
        SCOPED_TRACE(laenge);
        XArrayDB a;
        a.ReDim(1, 1, 0, 1);
        a.setDefaultColumnType(1, xtypBetrag);
        a.setValue(1, 0, text);
        a.setValue(1, 1, 1234567.5);
        TDBGrid g;
        g.setArray(&a);
        g.Columns()[0].setCaption(QStringLiteral("Name"));
        g.Columns()[1].setCaption(QStringLiteral("Betrag"));
        g.Columns()[1].NumberFormat = "#,##0.00";
        A4Druck d;
        const auto seiten = d.seiten(g);
        ASSERT_EQ(seiten.size(), 1u);
        const QStringList z = zellZeilen(seiten, 0, 0);
        EXPECT_EQ(z.join(QString()), text);
        // The fewest lines of the cell's width that hold the word, a letter at a time.
        const DruckText* zelle = nullptr;
        for (const DruckText& t : seiten[0].texte)
            if (t.zeile == 0 && t.spalte == 0) zelle = &t;
        ASSERT_TRUE(zelle);
        const QFontMetricsF fm(zelle->schrift, &d.drucker);
        qsizetype zeilen = 1;
        QString zeile;
        for (const QChar c : text) {
            if (!zeile.isEmpty() && fm.horizontalAdvance(zeile + c) > zelle->rect.width()) {
                ++zeilen;
                zeile.clear();
            }
            zeile += c;
        }
        EXPECT_EQ(z.size(), zeilen) << z.join(u'/').toStdString();
        if (z.size() < 2) continue;
        ++gebrochen;
        EXPECT_GE(z.last().size(), 3) << z.join(u'/').toStdString();
    }
    EXPECT_GT(gebrochen, 60);
}

// A cost named by one long word and a key of a long word on every row beside figures of seven
// digits on one page across, the page too narrow for every word: the heading's words stay whole
// where the texts can give the room; where they cannot, the heading breaks rather than push the
// figures onto a page of their own; the texts share the room so that the fewest cells break inside
// a word (the one long name rather than every key).
TEST(GridDruck, HeadingsStayWholeAndTheFewestCellsBreakWhereThePageIsTooNarrowForEveryWord)
{
    struct Fall {
        const char* name;
        int sieben;        // columns of seven-digit figures
        int klein;         // and of five digits
        bool kopfGanz;     // the first column's heading whole
        int gebrochen;     // the cells broken inside a word; -1: not counted
    };
    const Fall faelle[] = {
        {"Platz für die Überschrift", 4, 2, true, -1},
        {"kein Platz für die Überschrift", 6, 0, false, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const int zeilen = 8, spalten = 2 + f.sieben + f.klein;
        XArrayDB a;
        a.ReDim(1, zeilen, 0, spalten - 1);
        for (int s = 2; s < spalten; ++s) a.setDefaultColumnType(s, xtypBetrag);
        for (int z = 1; z <= zeilen; ++z) {
            a.setValue(z, 0, z == 1 ? QStringLiteral("Grundstücksverwaltungsgesellschaft") : QStringLiteral("Wasser"));
            a.setValue(z, 1, QStringLiteral("Kaltwasserverbrauch"));
            for (int s = 2; s < spalten; ++s) a.setValue(z, s, s < 2 + f.sieben ? -1234567.89 * z : 12345.5);
        }
        TDBGrid g;
        g.setArray(&a);
        g.Columns()[0].setCaption(QStringLiteral("Abrechnungsposten"));
        g.Columns()[1].setCaption(QStringLiteral("Schlüssel"));
        for (int s = 2; s < spalten; ++s) {
            g.Columns()[s].setCaption(QStringLiteral("Betrag"));
            g.Columns()[s].NumberFormat = "#,##0.00";
        }
        A4Druck d;
        const auto seiten = d.seiten(g);
        EXPECT_EQ(tabellenSeitenFehler(seiten, d.flaeche, &d.drucker), QStringList());
        ASSERT_EQ(seiten.size(), 1u) << tabellenSeitenText(seiten).toStdString();
        const QStringList kopf = zellZeilen(seiten, -1, 0);
        EXPECT_EQ(kopf.contains(QStringLiteral("Abrechnungsposten")), f.kopfGanz) << kopf.join(u'/').toStdString();
        if (f.gebrochen < 0) continue;
        int gebrochen = 0;
        for (int z = 0; z < zeilen; ++z)
            for (int s = 0; s < 2; ++s) {
                const QStringList woerter = zellZeilen(seiten, z, s).join(u' ').split(u' ');
                for (const QString& w : g.ansicht()->model()->index(z, s).data().toString().split(u' '))
                    if (!woerter.contains(w)) {
                        ++gebrochen;
                        break;
                    }
            }
        EXPECT_EQ(gebrochen, f.gebrochen) << tabellenSeitenText(seiten).toStdString();
    }
}

// A heading prints in the lines the grid shows it in: its own line breaks where the grid's heading
// has room for more lines, else on one line.
TEST(GridDruck, AHeadingPrintsInTheLinesTheGridShowsItIn)
{
    for (const int kopfZeilen : {1, 2}) {
        SCOPED_TRACE(kopfZeilen);
        ArrayGrid t(3);
        t.g.Columns()[2].setCaption(QStringLiteral("Ist-Wert \n2026"));
        t.g.Columns()[2].NumberFormat = "#,##0.00";
        t.g.setHeadLines(kopfZeilen);
        A4Druck d;
        const QStringList kopf = zellZeilen(d.seiten(t.g), -1, 2);
        EXPECT_EQ(kopf, kopfZeilen == 2 ? QStringList({"Ist-Wert", "2026"}) : QStringList({"Ist-Wert  2026"}));
    }
}

TEST(GridDruck, PageTextWithHeaderHeadingsRowsAndColumnFooters)
{
    ArrayGrid t(3);
    t.g.Columns()[2].NumberFormat = "#,##0.00";
    t.g.setColumnFooters(true);
    t.g.Columns()[2].setFooterText("-21,00");
    PrintInfo& pi = t.g.PrintInfo();
    pi.PageHeader = "Kontenliste\\t\\t05.03.2024 Seite:\\p";
    pi.PageFooter = "\\tSeite \\p von \\P";
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    const QRectF flaeche(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    const auto seiten = pi.Seiten(&drucker, flaeche);
    ASSERT_EQ(seiten.size(), 1u);
    QFile golden(testpfade::quelle(u"/tests/platform/ui/tabellendruck.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(seiten[0].zeilen().join('\n') + '\n', QString::fromUtf8(golden.readAll()));
}

// A title longer than the header's room (a statement naming a long name) wraps beside the date and
// page number, which keep their place; the headings and rows begin below its last line.
TEST(GridDruck, ALongTitleWrapsInTheHeaderBesideTheDateAndPage)
{
    ArrayGrid t(3);
    const QString titel = QStringLiteral("Jahresabrechnung: WE 01 Erdgeschoss links im Hinterhaus, Seitenflügel "
                                         "[Schwarzenberger-Hohenzollern, Hans-Christopher von: 01.07.95 - offen] und weitere Angaben zur Wohnung");
    t.g.PrintInfo().PageHeader = titel + QStringLiteral("\\t\\t05.03.2024 Seite:\\p");
    A4Druck d;
    const auto seiten = d.seiten(t.g);
    ASSERT_EQ(seiten.size(), 1u);
    EXPECT_EQ(tabellenSeitenFehler(seiten, d.flaeche, &d.drucker), QStringList());
    QStringList zeilen;
    double unten = 0, rechts = 0, zeilenOben = 1e300;
    for (const DruckText& x : seiten[0].texte) {
        if (x.spalte >= 0) {
            zeilenOben = std::min(zeilenOben, x.rect.top());
            continue;
        }
        if (x.text.isEmpty()) continue;
        if (x.ausrichtung & Qt::AlignRight) {
            EXPECT_EQ(x.text, QStringLiteral("05.03.2024 Seite:1"));
            rechts = x.rect.right() - QFontMetricsF(x.schrift, &d.drucker).horizontalAdvance(x.text);
        } else {
            zeilen << x.text;
            unten = std::max(unten, x.rect.bottom());
        }
    }
    ASSERT_GT(zeilen.size(), 1);
    EXPECT_EQ(zeilen.join(QString()).remove(u' '), QString(titel).remove(u' '));
    for (const DruckText& x : seiten[0].texte)
        if (x.spalte < 0 && !x.text.isEmpty() && !(x.ausrichtung & Qt::AlignRight)) {
            EXPECT_LE(x.rect.left() + QFontMetricsF(x.schrift, &d.drucker).horizontalAdvance(x.text), rechts);
        }
    EXPECT_GE(zeilenOben, unten);
}

TEST(GridDruck, PreviewShowsThePageCounterAndKeepsAFailingRowInside)
{
    ArrayGrid t(200);
    PrintInfo& pi = t.g.PrintInfo();
    pi.PreviewCaption = "Journal";
    QString zaehler;
    QTimer::singleShot(200, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (auto* l = d->findChild<QLabel*>("Seitenzaehler")) zaehler = l->text();
            d->reject();
        }
    });
    pi.PrintPreview();
    EXPECT_TRUE(zaehler.startsWith("Seite 1 von ")) << zaehler.toStdString();
    EXPECT_NE(zaehler, "Seite 1 von 1");

    // An owner's row style that fails while the pages are drawn ends the pages, not the program.
    t.g.hide();
    t.g.FetchRowStyle = true;
    QObject::connect(&t.g, &TDBGrid::FetchRowStyleEvent, [](const QVariant&, RowStyle&) {
        throw vb::Laufzeitfehler(3021, "Kein aktueller Datensatz.");
    });
    bool offen = false;
    QTimer::singleShot(200, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            offen = true;
            d->close();
        }
    });
    pi.PrintPreview();
    EXPECT_TRUE(offen);
}

// The rightmost column reaches the edge of a wider grid, but keeps its own width (what a layout
// stores) and never pushes its amounts out of view.
TEST(Grid, ExtendRightColumnFillsTheRoomButKeepsTheColumnsWidth)
{
    ArrayGrid t;
    QTableView* v = t.g.ansicht();
    for (int i = 0; i < 3; ++i) t.g.Columns()[i].setWidth(pixelZuTwipsX(80));
    t.g.setExtendRightColumn(true);
    QTest::qWait(10);
    EXPECT_EQ(v->columnViewportPosition(2) + v->columnWidth(2), v->viewport()->width());
    EXPECT_NEAR(t.g.Columns()[2].Width(), pixelZuTwipsX(80), 1);
    QSignalSpy groesse(&t.g, &TDBGrid::ColResize);
    t.g.resize(700, 300);
    QTest::qWait(10);
    EXPECT_EQ(v->columnViewportPosition(2) + v->columnWidth(2), v->viewport()->width());
    EXPECT_NEAR(t.g.Columns()[2].Width(), pixelZuTwipsX(80), 1);
    EXPECT_EQ(groesse.size(), 0);
}

// Widths stored for a grid 1000 pixels wide follow the grid from the width they were last laid
// out for, also across a resize while hidden (a work window shown, then maximised), after which
// the grid tells no former width.
TEST(Grid, StoredWidthsFollowTheGridAlsoAfterAResizeWhileHidden)
{
    ArrayGrid t;
    QTableView* v = t.g.ansicht();
    for (int i = 0; i < 3; ++i) t.g.Columns()[i].setWidth(pixelZuTwipsX(100));
    t.g.breitenSkalierenAb(1000);
    EXPECT_NEAR(v->columnWidth(0), 50, 1);
    t.g.hide();
    t.g.resize(1000, 300);
    t.g.show();
    QTest::qWait(10);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v->columnWidth(i), 100, 1) << i;
    t.g.resize(750, 300);
    QTest::qWait(10);
    EXPECT_NEAR(v->columnWidth(1), 75, 1);
}

// Widening to the content: as far as the room of the rows goes, never narrower than the column's
// share, and, for a grid not shown yet, once it is shown.
TEST(Grid, ColumnsFitTheirContentOnlyWithinTheRoom)
{
    struct Fall { const char* was; int gridBreite; bool vorDemZeigen; bool allesPasst; };
    const Fall faelle[] = {
        {"room for every text", 900, false, true},
        {"room for part of it", 420, false, false},
        {"fitted when shown", 420, true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        XArrayDB a;
        a.ReDim(1, 3, 0, 2);
        a.setDefaultColumnType(2, xtypBetrag);
        for (int i = 1; i <= 3; ++i) {
            a.setValue(i, 0, QStringLiteral("Eigentümergemeinschaft Lindenstraße %1").arg(i));
            a.setValue(i, 1, QStringLiteral("Instandhaltungsrücklage Dach und Fassade"));
            a.setValue(i, 2, -1234567.89 * i);
        }
        TDBGrid g;
        g.setArray(&a);
        g.resize(f.gridBreite, 200);
        const int anteil = f.gridBreite / 5;
        for (int i = 0; i < 3; ++i) g.Columns()[i].setWidth(pixelZuTwipsX(anteil));
        g.setExtendRightColumn(true);
        if (f.vorDemZeigen) g.nachInhaltEinpassen(400);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        if (!f.vorDemZeigen) g.nachInhaltEinpassen(400);
        QTest::qWait(10);
        QTableView* v = g.ansicht();
        int summe = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(v->columnWidth(i), anteil - 1) << i;
            summe += v->columnWidth(i);
        }
        EXPECT_LE(summe, v->viewport()->width());
        // The last amount ends inside the rows' room.
        EXPECT_LE(v->columnViewportPosition(2) + v->columnWidth(2), v->viewport()->width());
        const int text = v->fontMetrics().horizontalAdvance(a.Value(1, 0).toString());
        if (f.allesPasst) { EXPECT_GE(v->columnWidth(0), text); }
        else { EXPECT_LT(v->columnWidth(0), text); }
    }
}

// A number column wider than its heading and cells need gives the rest to the name beside it while
// the name is cut, and keeps its width while the room has enough for both; fitted again, the
// columns stay as they are.
// Where the room is short, the dates and document numbers show whole and in view before the
// names, whatever widths the list brought.
TEST(Grid, WhereRoomIsShortFiguresShowWholeBeforeNames)
{
    XArrayDB a;
    a.ReDim(1, 3, 0, 2);
    for (int i = 1; i <= 3; ++i) {
        a.setValue(i, 0, QStringLiteral("ABF-2026-%1-1187").arg(i));
        a.setValue(i, 1, QStringLiteral("Garagenmiete Stellplatz %1 Hof").arg(i));
        a.setValue(i, 2, QStringLiteral("15.09.2026"));
    }
    TDBGrid g;
    g.setArray(&a);
    g.Columns()[0].setCaption("Nr");
    g.Columns()[1].setCaption("Art");
    g.Columns()[2].setCaption("Vom");
    g.resize(300, 200);
    for (int i = 0; i < 3; ++i) g.Columns()[i].setWidth(pixelZuTwipsX(100));
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.nachInhaltEinpassen(90);
    QTest::qWait(10);
    QTableView* v = g.ansicht();
    for (int s : {0, 2})
        EXPECT_GE(v->columnWidth(s), v->fontMetrics().horizontalAdvance(a.Value(1, s).toString())) << s;
    EXPECT_LE(v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2), v->viewport()->width());
    EXPECT_LT(v->columnWidth(1), v->fontMetrics().horizontalAdvance(a.Value(1, 1).toString()));   // the name gives

    // Fitted wide, then the window made narrower: the date stays in view.
    g.resize(700, 200);
    QTest::qWait(20);
    g.resize(300, 200);
    QTest::qWait(20);
    EXPECT_LE(v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2), v->viewport()->width());
    EXPECT_GE(v->columnWidth(2), v->fontMetrics().horizontalAdvance(a.Value(1, 2).toString()));
}

TEST(Grid, AColumnWiderThanItNeedsGivesTheRestToTheCutOnes)
{
    struct Fall { const char* was; int gridBreite; bool nummerGibt; };
    const Fall faelle[] = {
        {"the name cut beside a wide number", 420, true},
        {"room for both", 900, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        XArrayDB a;
        a.ReDim(1, 3, 0, 1);
        a.setDefaultColumnType(0, xtypZahl);
        for (int i = 1; i <= 3; ++i) {
            a.setValue(i, 0, i);
            a.setValue(i, 1, QStringLiteral("Eigentümergemeinschaft Lindenstraße %1").arg(i));
        }
        TDBGrid g;
        g.setArray(&a);
        g.Columns()[0].setCaption("Nr");
        g.Columns()[1].setCaption("Name");
        g.Columns()[0].HeadingStyle = "Aufsteigend";
        g.resize(f.gridBreite, 200);
        g.Columns()[0].setWidth(pixelZuTwipsX(250));
        g.Columns()[1].setWidth(pixelZuTwipsX(120));
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        g.nachInhaltEinpassen(400);
        QTest::qWait(10);
        QTableView* v = g.ansicht();
        const int text = v->fontMetrics().horizontalAdvance(a.Value(1, 1).toString());
        const int kopf = v->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Nr"));
        EXPECT_GE(v->columnWidth(1), text);   // the name whole
        EXPECT_LE(v->columnWidth(0) + v->columnWidth(1), v->viewport()->width());
        if (f.nummerGibt) {
            EXPECT_LT(v->columnWidth(0), 250);
            EXPECT_GE(v->columnWidth(0), kopf + 20);   // the heading beside its sort mark
        } else {
            EXPECT_NEAR(v->columnWidth(0), 250, 1);
        }
        const int nummer = v->columnWidth(0), name = v->columnWidth(1);
        g.nachInhaltEinpassen(400);
        QTest::qWait(10);
        EXPECT_EQ(v->columnWidth(0), nummer);
        EXPECT_EQ(v->columnWidth(1), name);
    }
}

namespace {
// The texts a view or a footer hands its style to draw, each with its room.
class Mitschnitt : public QProxyStyle {
public:
    mutable std::vector<std::pair<QString, int>> texte;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(o); e == CE_ItemViewItem && v && (v->features & QStyleOptionViewItem::HasDisplay))
            texte.emplace_back(v->text, v->rect.width() - 2 * (pixelMetric(PM_FocusFrameHMargin, o, w) + 1));
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawItemText(QPainter* p, const QRect& r, int flags, const QPalette& pal, bool an, const QString& text,
                      QPalette::ColorRole rolle) const override
    {
        texte.emplace_back(text, r.width());
        QProxyStyle::drawItemText(p, r, flags, pal, an, text, rolle);
    }
};
} // namespace

// A right-aligned figure wider than its column, in a cell or in the footer, is drawn as the cut
// mark and never as the digits that fit, which would read as another number ("33.555,02" for
// 233.555,02); one that fits is drawn whole. A name in the footer is cut with an ellipsis.
TEST(Grid, AFigureTooWideForItsColumnShowsTheCutMarkNotTheDigitsThatFit)
{
    struct Fall { const char* was; const char* text; int breite; bool ganz; };
    const Fall faelle[] = {
        {"a sum with room", "233.555,02", 140, true},
        {"a sum one digit short", "233.555,02", 66, false},
        {"a sum in a sliver", "233.555,02", 12, false},
        {"a negative amount", "-100,00", 40, false},
        {"a balance with its side", "61.512,84 S", 60, false},
        {"a date", "15.09.2026", 50, false},
        {"a per cent", "19,00 %", 30, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        XArrayDB a;
        a.ReDim(1, 1, 0, 1);
        a.setValue(1, 0, QString::fromLatin1(f.text));
        a.setValue(1, 1, QStringLiteral("x"));
        TDBGrid g;
        g.setArray(&a);
        g.Columns()[0].Alignment = 1;
        g.Columns()[0].setWidth(pixelZuTwipsX(f.breite));
        g.Columns()[0].setFooterText(QString::fromLatin1(f.text));
        g.setColumnFooters(true);
        g.resize(400, 150);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        Mitschnitt zelle, fuss;
        g.ansicht()->setStyle(&zelle);
        auto* leiste = g.findChild<FussLeiste*>();
        ASSERT_NE(leiste, nullptr);
        leiste->setStyle(&fuss);
        (void)g.grab();
        for (const auto* m : {&zelle, &fuss}) {
            const auto t = std::find_if(m->texte.begin(), m->texte.end(), [](const auto& x) { return x.first != u"x" && !x.first.isEmpty(); });
            ASSERT_NE(t, m->texte.end()) << (m == &zelle ? "Zelle" : "Fuß");
            const QFontMetrics fm(g.font());
            if (f.ganz) {
                EXPECT_EQ(t->first, QString::fromLatin1(f.text));
            } else {
                // The mark only, and within the room: nothing of the figure for the style to cut.
                EXPECT_FALSE(std::any_of(t->first.begin(), t->first.end(), [](QChar c) { return c.isDigit(); })) << t->first.toStdString();
                EXPECT_FALSE(t->first.isEmpty());
                EXPECT_LE(fm.horizontalAdvance(t->first), std::max(t->second, fm.horizontalAdvance(u'#'))) << t->first.toStdString();
            }
        }
        g.ansicht()->setStyle(nullptr);
        leiste->setStyle(nullptr);
    }
    // A name too long for its footer keeps its start and shows where it is cut.
    ArrayGrid t;
    t.g.Columns()[1].setWidth(pixelZuTwipsX(50));
    t.g.Columns()[1].setFooterText(QStringLiteral("Summe aller Buchungen"));
    t.g.setColumnFooters(true);
    Mitschnitt fuss;
    t.g.findChild<FussLeiste*>()->setStyle(&fuss);
    (void)t.g.grab();
    const auto name = std::find_if(fuss.texte.begin(), fuss.texte.end(), [](const auto& x) { return x.first.startsWith(u"Sum"); });
    ASSERT_NE(name, fuss.texte.end());
    EXPECT_TRUE(name->first.endsWith(QChar(0x2026)));
    t.g.findChild<FussLeiste*>()->setStyle(nullptr);
}

namespace {
// The rightmost column of the cell's inside where something other than its background is drawn.
int rechtsGezeichnet(QTableView* v, const QModelIndex& i)
{
    const QImage bild = v->viewport()->grab().toImage();
    const qreal dpr = bild.devicePixelRatio();
    const QRect r = v->visualRect(i);
    const QRgb grund = bild.pixel(int((r.left() + 1) * dpr), int(r.center().y() * dpr));
    int rechts = -1;
    for (int x = r.left() + 1; x < r.right() - 1; ++x)
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            if (std::abs(qGray(bild.pixel(int(x * dpr), int(y * dpr))) - qGray(grund)) > 60) rechts = std::max(rechts, x);
    return rechts;
}
} // namespace

// A text wider than a cell of one line is cut at the cell's edge, as far as it fits, not at its
// last blank that fits with the rest wrapped out of sight ("WE 03 Ä …"); its tip shows it whole.
// A one-word text alike, current or not.
TEST(Grid, ATextWiderThanItsCellOfOneLineIsCutAtTheCellsEdge)
{
    const QString lang = QStringLiteral("WE 03 Ä ") + QStringLiteral("Langname").repeated(6);
    const QString wort = QStringLiteral("Langname").repeated(6);
    XArrayDB a;
    a.ReDim(1, 2, 0, 1);
    a.setValue(1, 0, lang);
    a.setValue(2, 0, wort);
    a.setValue(1, 1, QStringLiteral("x"));
    a.setValue(2, 1, QStringLiteral("y"));
    TDBGrid g;
    g.setArray(&a);
    g.Columns()[0].setWidth(pixelZuTwipsX(220));
    g.resize(400, 150);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QTableView* v = g.ansicht();
    for (int zeile : {0, 1}) {
        SCOPED_TRACE(zeile);
        const QModelIndex i = v->model()->index(zeile, 0);
        const QRect r = v->visualRect(i);
        ASSERT_LT(r.height(), 2 * v->fontMetrics().lineSpacing());
        ASSERT_GT(v->fontMetrics().horizontalAdvance(i.data().toString()), r.width());
        EXPECT_GT(rechtsGezeichnet(v, i), r.left() + r.width() * 3 / 4);
        QToolTip::hideText();
        const QPoint mitte = r.center();
        QHelpEvent tip(QEvent::ToolTip, mitte, v->viewport()->mapToGlobal(mitte));
        QApplication::sendEvent(v->viewport(), &tip);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), i.data().toString());
    }
    // A text that fits has no tip of its own.
    QToolTip::hideText();
    const QPoint kurz = v->visualRect(v->model()->index(0, 1)).center();
    QHelpEvent keinTip(QEvent::ToolTip, kurz, v->viewport()->mapToGlobal(kurz));
    QApplication::sendEvent(v->viewport(), &keinTip);
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == u"x");
}

// The fitting measures the footer and the figures of every row the source has, not only those the
// view has read so far: a sum wider than every cell and an amount far down the list show whole.
TEST(Grid, FittingMeasuresTheFootersAndEveryRowNotOnlyThoseShown)
{
    XArrayDB a;
    a.ReDim(1, 3000, 0, 1);
    a.setDefaultColumnType(1, xtypBetrag);
    for (int i = 1; i <= 3000; ++i) {
        a.setValue(i, 0, QStringLiteral("Miete %1").arg(i));
        a.setValue(i, 1, i == 2900 ? 1234567.89 : 12.5);
    }
    TDBGrid g;
    g.setArray(&a);
    g.Columns()[0].setCaption("Text");
    g.Columns()[1].setCaption("Betrag");
    g.Columns()[1].NumberFormat = "#,##0.00";
    g.Columns()[1].setFooterText(QStringLiteral("123.456.789,00"));
    g.setColumnFooters(true);
    g.resize(600, 200);
    for (int i = 0; i < 2; ++i) g.Columns()[i].setWidth(pixelZuTwipsX(60));
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.nachInhaltEinpassen(300);
    QTest::qWait(10);
    const QFontMetrics fm(g.font());
    const int betrag = g.ansicht()->columnWidth(1);
    EXPECT_GE(betrag, fm.horizontalAdvance(QStringLiteral("123.456.789,00")) + 6);
    EXPECT_GE(betrag, fm.horizontalAdvance(QStringLiteral("1.234.567,89")) + 6);
    // The rows read as the view scrolls change nothing: the columns stay as they are.
    g.MoveLast();
    QTest::qWait(10);
    EXPECT_EQ(g.ansicht()->columnWidth(1), betrag);
}

// Widths of the list's own are kept as shares of the grid's width as it grows and shrinks; a
// figure whose share cannot show it takes what it needs from a name with room to spare, never
// from another figure; a name cut gets only the room that others do not need.
TEST(Grid, OwnWidthsStayTheirSharesAndAFigureWinsOverAShareTooNarrow)
{
    XArrayDB a;
    a.ReDim(1, 3, 0, 2);
    a.setDefaultColumnType(1, xtypBetrag);
    a.setDefaultColumnType(2, xtypBetrag);
    for (int i = 1; i <= 3; ++i) {
        a.setValue(i, 0, QStringLiteral("Konto %1").arg(i));
        a.setValue(i, 1, 1000.0 * i);
        a.setValue(i, 2, 233555.02);
    }
    TDBGrid g;
    g.setArray(&a);
    g.resize(1000, 200);
    const double anteil[] = {0.65, 0.3, 0.05};
    const char* koepfe[] = {"Name", "Soll", "Haben"};
    for (int i = 0; i < 3; ++i) {
        g.Columns()[i].setCaption(QString::fromLatin1(koepfe[i]));
        g.Columns()[i].NumberFormat = "#,##0.00";
        g.Columns()[i].setWidth(anteil[i] * g.Width());
    }
    g.anteileEinpassen(300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QTableView* v = g.ansicht();
    const QFontMetrics fm(g.font());
    for (int breite : {1000, 700, 1400}) {
        SCOPED_TRACE(breite);
        g.resize(breite, 200);
        QTest::qWait(20);
        EXPECT_NEAR(v->columnWidth(1), 0.3 * g.width(), 1);   // a figure keeps its share
        EXPECT_GE(v->columnWidth(2), fm.horizontalAdvance(QStringLiteral("233.555,02")) + 6);
        EXPECT_LT(v->columnWidth(0), 0.65 * g.width());       // the name gave what the sum needs
        EXPECT_LE(v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2), v->viewport()->width());
    }
}
