/*
 * Drives the main window through its life: pop-up menus, stored placement and layout, the options
 * written at exit, and the work windows inside its MDI area. The tests use the fixture's neu() as
 * a program start and MDIForm_Unload() as the exit, with the settings and the layout files in the
 * test folder carrying state between the two. Because neu() destroys the window it made before, a
 * reference from an earlier call must not be used after the next one. Modal menus and dialogs are
 * answered by timers set up before the call that blocks.
 */
#include "fixture.h"
#include <QPointer>
#include <QCloseEvent>

#include "mainwindow/about.h"
#include "mainwindow/befehle.h"
#include "mainwindow/textesymbolleiste.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/konvertierung.h"
#include "support/warten.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace hauptfenster;
using namespace toolbar;

namespace {

// Answers the next pop-up: act gets the menu; Escape afterwards closes it if still open.
void naechstesPopup(MDIForm1& w, std::function<void(QMenu*)> act)
{
    // Has to be called before PopupAuswahl, which does not return until the menu is gone; the
    // timer then fires inside the menu's own event loop. The open menu is asked for a second time
    // after act, because a click in act may already have ended it.
    QTimer::singleShot(30, [&w, act] {
        QMenu* m = w.ActiveBar22->lastPopup();
        if (!m) return;
        act(m);
        if (w.ActiveBar22->lastPopup()) QTest::keyClick(m, Qt::Key_Escape);
    });
}

// The index counts the menu's actions from zero, with separators and a title line included, so it
// is not the number PopupAuswahl returns.
void klicke(QMenu* m, int aktion)
{
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions()[aktion]).center());
}


} // namespace

TEST_F(Hauptfenster, HilfeZeigtTexteOhneKaufmannsUnd)
{
    MDIForm1& f = neu();
    // Every "&" is dropped, doubled ones too, and a text left empty becomes "Bereit": "&&&" ends
    // up the same as "".
    const std::pair<const char*, const char*> faelle[] = {
        {"&Neu", "Neu"}, {"", "Bereit"}, {"&&&", "Bereit"}, {"Ä&nd&ern", "Ändern"}, {"Bitte warten!", "Bitte warten!"}};
    for (const auto& [ein, aus] : faelle) {
        f.setHilfe(QString::fromUtf8(ein));
        EXPECT_EQ(f.Hilfe(), QString::fromUtf8(aus)) << ein;
    }
}

TEST_F(Hauptfenster, PopupAuswahlZaehltEintraegeAbEins)
{
    MDIForm1& f = neu();
    // The empty string makes a separator but keeps its place in the count, so "Drei" is entry 3,
    // not 2.
    const QStringList drei = {QStringLiteral("Eins"), QString(), QStringLiteral("Drei")};

    naechstesPopup(f, [](QMenu* m) {
        // An ASSERT inside the lambda leaves the lambda alone. The Escape sent by naechstesPopup
        // then still closes the menu and the test goes on.
        ASSERT_EQ(m->actions().size(), 3);
        EXPECT_TRUE(m->actions()[1]->isSeparator());
        klicke(m, 2);
    });
    EXPECT_EQ(f.PopupAuswahl(drei, false, nullptr, QString(), 0, 500, -1), 3);
    EXPECT_TRUE(f.PopupGewaehlt());

    // A title line keeps the numbers of the entries; a click on it chooses nothing.
    naechstesPopup(f, [](QMenu* m) { klicke(m, 1); });   // title, "Eins"
    // With a title line, "Eins" is action 1 of the menu, yet the result is 1, the same as without
    // a title.
    EXPECT_EQ(f.PopupAuswahl(drei, false, nullptr, QStringLiteral("Titel"), 0, 0, -1), 1);
    naechstesPopup(f, [](QMenu* m) { klicke(m, 0); });
    // The click on the title selects nothing, so the result is the preset 2 plus 1, the same as
    // after a dismissal.
    EXPECT_EQ(f.PopupAuswahl(drei, false, nullptr, QStringLiteral("Titel"), 0, 0, 2), 3);

    // Dismissed: the preset + 1, and the caller can tell it from the preset chosen.
    naechstesPopup(f, [](QMenu*) {});
    EXPECT_EQ(f.PopupAuswahl(drei, false, nullptr, QString(), 0, 0, 1), 2);
    EXPECT_FALSE(f.PopupGewaehlt());
    // Return takes the preselected entry: preset 0 gives 1 and counts as chosen. The click outside
    // the menu further down gives 1 as well, and PopupGewaehlt() is what tells the two apart.
    naechstesPopup(f, [](QMenu* m) { QTest::keyClick(m, Qt::Key_Return); });
    EXPECT_EQ(f.PopupAuswahl(drei, false, nullptr, QString(), 0, 0, 0), 1);
    EXPECT_TRUE(f.PopupGewaehlt());
    // Twenty pixels left of the menu's edge lies outside it, so this click dismisses the menu.
    naechstesPopup(f, [](QMenu* m) { QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(-20, m->height() / 2)); });
    EXPECT_EQ(f.PopupAuswahl(drei, false, nullptr, QString(), 0, 0, 0), 1);
    EXPECT_FALSE(f.PopupGewaehlt());
    naechstesPopup(f, [](QMenu*) {});
    // Preset -1 means no preselected entry, and a dismissal then returns -1 + 1 = 0.
    EXPECT_EQ(f.PopupAuswahl(drei, false, nullptr, QString(), 0, 0, -1), 0);

    // A locked entry cannot be chosen; its check mark and picture fields do not matter.
    const QStringList gesperrt = {QStringLiteral("Frei;Haus"), QStringLiteral(" Gesperrt ; Haus ; 1 ; 1 ")};
    // The fields are divided by semicolons and trimmed, which is why " Gesperrt " is expected
    // without its blanks.
    naechstesPopup(f, [](QMenu* m) {
        ASSERT_EQ(m->actions().size(), 2);
        EXPECT_FALSE(m->actions()[1]->isEnabled());
        EXPECT_TRUE(m->actions()[1]->isChecked());
        EXPECT_EQ(m->actions()[1]->text(), QStringLiteral("Gesperrt"));
        EXPECT_FALSE(m->actions()[0]->icon().isNull());
        klicke(m, 1);
    });
    // The click on the locked entry has no effect, and the Escape that follows ends the menu. The
    // result is therefore the preset 0 plus 1, not 2.
    EXPECT_EQ(f.PopupAuswahl(gesperrt, true, nullptr, QString(), 1500, 1500, 0), 1);
    // The pop-up band is empty again between calls.
    EXPECT_EQ(f.ActiveBar22->Bands(QStringLiteral("miPopup"))->Tools.Count(), 0);
}

TEST_F(Hauptfenster, FensterStatusBeimBeendenUndStarten)
{
    auto& u = umgebung();
    MDIForm1& f = neu();
    f.setGeometry(100, 50, 640, 480);
    f.MDIForm_Unload();
    // The default "fehlt" makes a key that was not written stand out in the comparison.
    auto lesen = [&](const char* k) { return u.iniLesen(QStringLiteral("FensterStatus"), QString::fromLatin1(k), QStringLiteral("fehlt")); };
    EXPECT_EQ(lesen("State"), QStringLiteral("0"));
    const QString top = lesen("Top"), width = lesen("Width");
    // Sizes are stored in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so 640 pixels
    // are stored as 9600; the tolerance allows for rounding by one twip.
    EXPECT_NEAR(width.toDouble(), 640 * 1440.0 / f.logicalDpiX(), 1.0);

    // The next start takes the stored geometry back.
    MDIForm1& g = neu();
    // Constructing the window does not count on the stored placement being applied; the test asks
    // for it by this separate call, as the program start does after neu().
    g.FensterStatusAnwenden();
    EXPECT_EQ(g.geometry(), QRect(100, 50, 640, 480));

    // A maximised exit writes State 2 and leaves the last normal geometry alone.
    g.setWindowState(Qt::WindowMaximized);
    // The geometry keys still hold the values of the first exit, so Top and Width have to read the
    // same as before, while State changes from 0 to 2.
    g.MDIForm_Unload();
    EXPECT_EQ(lesen("State"), QStringLiteral("2"));
    EXPECT_EQ(lesen("Top"), top);
    EXPECT_EQ(lesen("Width"), width);
    EXPECT_EQ(lesen("Child State"), QStringLiteral("-1"));
    MDIForm1& h = neu();
    h.FensterStatusAnwenden();
    EXPECT_TRUE(h.windowState() & Qt::WindowMaximized);
}

TEST_F(Hauptfenster, FensterStatusMitDezimalkomma)
{
    // The settings file holds numbers in the program's text form, with a decimal comma.
    auto& u = umgebung();
    // Keeps a copy of the present writer before it is replaced. The new one forwards to that copy;
    // calling u.iniSchreiben from inside would call itself without end.
    const auto ablegen = u.iniSchreiben;
    u.iniSchreiben = [ablegen](const QString& a, const QString& k, const QVariant& v) {
        // Numbers pass through CStr to get their text form, while a Bool goes on unchanged.
        ablegen(a, k, v.typeId() == QMetaType::Bool ? v : QVariant(vb::CStr(v)));
    };
    MDIForm1& f = neu();
    const double tpp = 1440.0 / f.screen()->logicalDotsPerInch();
    const QRect soll(120, 60, 600, 450);
    u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("State"), 0);
    const std::pair<const char*, int> werte[] = {
        {"Left", soll.x()}, {"Top", soll.y()}, {"Width", soll.width()}, {"Height", soll.height()}};
    // The quarter twip forces a fraction into the text: at 96 dpi, 600 pixels become 600 * 15 +
    // 0.25 = 9000.25, stored with a comma. It is far less than one pixel, so the geometry read
    // back still has to be 600 wide.
    for (const auto& [k, px] : werte)
        u.iniSchreiben(QStringLiteral("FensterStatus"), QString::fromLatin1(k), float(px * tpp + 0.25));
    // Without a comma in the stored text the rest of the test would prove nothing, so it stops
    // here in that case.
    ASSERT_TRUE(u.iniLesen(QStringLiteral("FensterStatus"), QStringLiteral("Width"), QString()).contains(u','));
    f.FensterStatusAnwenden();
    EXPECT_EQ(f.geometry(), soll);

    // What the program writes at exit comes back at the next start.
    f.setGeometry(90, 40, 640, 480);
    f.MDIForm_Unload();
    MDIForm1& g = neu();
    g.FensterStatusAnwenden();
    EXPECT_EQ(g.geometry(), QRect(90, 40, 640, 480));
}

// Stored on a larger screen, the window comes back whole on the screen it now has.
TEST_F(Hauptfenster, FensterStatusVonEinemGroesserenBildschirmPasstAufDiesen)
{
    auto& u = umgebung();
    MDIForm1& f = neu();
    // The expectations are derived from the free area of the present screen, so the test does not
    // depend on a certain resolution.
    const QRect frei = f.screen()->availableGeometry();
    const double tpp = 1440.0 / f.logicalDpiX();
    u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0"));
    const std::pair<const char*, int> werte[] = {
        {"Left", frei.width() / 2}, {"Top", frei.height() / 3}, {"Width", frei.width() * 2}, {"Height", frei.height() + 400}};
    for (const auto& [k, px] : werte)
        u.iniSchreiben(QStringLiteral("FensterStatus"), QString::fromLatin1(k), QString::number(std::lround(px * tpp)));
    // Width and height both exceed the free area. They are cut to it and the window moves to its
    // corner, although Left and Top were stored further in.
    f.FensterStatusAnwenden();
    EXPECT_EQ(f.geometry(), frei);

    // A window partly beyond the right edge moves in, keeping its size.
    u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("Width"), QString::number(std::lround(frei.width() / 2 * tpp)));
    u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("Height"), QString::number(std::lround(frei.height() / 2 * tpp)));
    u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("Left"), QString::number(std::lround((frei.right() - 50) * tpp)));
    MDIForm1& g = neu();
    g.FensterStatusAnwenden();
    // QRect::right() is the last column inside, so the edge is right() + 1. With a free area from
    // 0 to 1919, the stored left is 1869 and the width 960; the window moves to 1920 - 960 = 960.
    // Top is still the value stored in the first half.
    EXPECT_EQ(g.geometry(), QRect(frei.right() + 1 - frei.width() / 2, frei.top() + frei.height() / 3, frei.width() / 2, frei.height() / 2));
}

// Shown, the window stands whole on the screen with its frame, title bar included.
TEST_F(Hauptfenster, FensterStatusVonEinemGroesserenBildschirmZeigtDenRahmen)
{
    auto& u = umgebung();
    MDIForm1& f = neu();
    const QRect frei = f.screen()->availableGeometry();
    const double tpp = 1440.0 / f.logicalDpiX();
    u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0"));
    const std::pair<const char*, int> werte[] = {{"Left", 10}, {"Top", 10}, {"Width", frei.width() + 300}, {"Height", frei.height() + 200}};
    for (const auto& [k, px] : werte)
        u.iniSchreiben(QStringLiteral("FensterStatus"), QString::fromLatin1(k), QString::number(std::lround(px * tpp)));
    f.FensterStatusAnwenden();
    // The frame exists only once the window system has shown the window, so its size can be
    // measured after show() and a round of events, not before.
    f.show();
    QApplication::processEvents();
    // Without a frame both rectangles are equal, and the check below would pass without testing
    // the title bar.
    ASSERT_NE(f.frameGeometry(), f.geometry()) << "the window system draws no frame";
    EXPECT_TRUE(frei.contains(f.frameGeometry())) << f.frameGeometry().x() << "," << f.frameGeometry().y() << " "
                                                  << f.frameGeometry().width() << "x" << f.frameGeometry().height();
    // The margins of 20 and 40 pixels leave room for the borders and the title bar, and still
    // catch a window that shrinks further than its frame requires.
    EXPECT_GE(f.width(), frei.width() - 20);
    EXPECT_GE(f.height(), frei.height() - 40);
}

// Without a stored placement the window opens at four fifths of the screen, but on a small screen
// no smaller than the 1024 x 703 the work windows are laid out for, as far as the screen goes, and
// whole on it with its frame: at four fifths of 1024 x 703 the account and booking windows are
// wider and taller than their room.
TEST_F(Hauptfenster, OhneGespeicherteLageBleibtDasFensterAufKleinemBildschirmGrossGenug)
{
    // The test folder is new, so no placement is stored and the default applies.
    MDIForm1& f = neu();
    f.FensterStatusAnwenden();
    const QRect frei = f.screen()->availableGeometry();
    // On a screen 1920 wide the limit is 1024 - 20 = 1004, on one 800 wide it is 800 - 20 = 780.
    // The smaller of the two is taken, so a small screen does not ask for more than it has.
    EXPECT_GE(f.width(), std::min(1024, frei.width()) - 20) << f.width() << " von " << frei.width();
    EXPECT_GE(f.height(), std::min(703, frei.height()) - 40) << f.height() << " von " << frei.height();
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(frei.contains(f.frameGeometry())) << f.frameGeometry().x() << "," << f.frameGeometry().y() << " "
                                                  << f.frameGeometry().width() << "x" << f.frameGeometry().height();
}

// A damaged size in the settings file keeps the window's design size, which the exit writes back;
// a damaged position keeps the design position. A tiny positive size still gets 100 pixels.
TEST_F(Hauptfenster, BeschaedigteFenstergroesseBehaeltDieEntwurfsgroesse)
{
    auto& u = umgebung();
    // Taken from a window to which no placement was applied. The rectangle is a copy and outlives
    // that window, which the next neu() destroys.
    const QRect entwurf = neu().geometry();
    // The cases cover zero, negative numbers, a negative fraction with a comma, a number beyond
    // the range of a double, plain text and an empty value. The last case pairs a tiny height with
    // a usable width, so the two are seen to be judged separately.
    struct Fall {
        const char* height;
        const char* width;
        int hoehe, breite;   // -1: the design's
    } faelle[] = {
        {"0", "0", -1, -1},
        {"-300", "-1", -1, -1},
        {"-0,5", "-1e400", -1, -1},
        {"abc", "", -1, -1},
        {"1", "7500", 100, -2},   // -2: 7500 twips
    };
    for (const Fall& fall : faelle) {
        // Names the stored pair in a failure message, since the checks below are the same for
        // every case.
        SCOPED_TRACE(std::string(fall.height) + " / " + fall.width);
        u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0"));
        u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("Top"), QStringLiteral("abc"));
        u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("Left"), QString());
        u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("Height"), QString::fromLatin1(fall.height));
        u.iniSchreiben(QStringLiteral("FensterStatus"), QStringLiteral("Width"), QString::fromLatin1(fall.width));
        MDIForm1& f = neu();
        f.FensterStatusAnwenden();
        // At 96 dpi, 7500 twips are 7500 / 15 = 500 pixels.
        const int twipsBreite = int(std::lround(7500 / (1440.0 / f.logicalDpiX())));
        EXPECT_EQ(f.geometry().topLeft(), entwurf.topLeft());
        EXPECT_EQ(f.height(), fall.hoehe < 0 ? entwurf.height() : fall.hoehe);
        EXPECT_EQ(f.width(), fall.breite == -1 ? entwurf.width() : twipsBreite);
        // The exit replaces the damaged height with the real one. The comma is turned into a point
        // before the comparison, so either number form can be read.
        f.MDIForm_Unload();
        const double tpp = 1440.0 / f.logicalDpiX();
        const double height = u.iniLesen(QStringLiteral("FensterStatus"), QStringLiteral("Height"), QString()).replace(u',', u'.').toDouble();
        EXPECT_NEAR(height, f.height() * tpp, 1.0);
    }
}

TEST_F(Hauptfenster, SchreibtDieProgrammoptionenBeimBeenden)
{
    auto& u = umgebung();
    std::vector<QString> keys;
    // Records the keys in the order they are written and stores nothing. The filter keeps the
    // window placement, which goes to the section "FensterStatus", out of the list.
    u.iniSchreiben = [&](const QString& a, const QString& k, const QVariant&) {
        if (a == u"AlleMandanten") keys.push_back(k);
    };
    for (const char* k : {"ErweiterteBuchstabensuche", "ReportdateiNichtÄnderbar", "VariableFontGröße", "DruckKopienManuell",
                          "EingabefelderHervorheben", "KontenSaldoForm", "TabellenOhneZebramuster", "AlleMandantenEinlesen",
                          "EMailDruckMitDialog", "ModaleFensterPositionen", "ReportZielSpeichern", "ErweitertesSicherheitskonzept",
                          "SicherheitskopieTage", "VideoleisteFarbeHintergrund", "VideoleisteFarbeText"})
        wertSetzen(QString::fromUtf8(k), 0);
    wertSetzen(QStringLiteral("DatenVerzeichnis"), QStringLiteral("/daten/"));
    neu().MDIForm_Unload();
    const std::vector<QString> erwartet = {
        "ErweiterteBuchstabensuche", "ReportdateiNichtÄnderbar", "LöschsperreStammdaten", "Schriftart", "Schriftpoint",
        "Statuszeile", "VariableFontGröße", "Datenlaufwerk", "Aktiver Mandant", "DruckKopienManuell",
        "EingabefelderHervorheben", "KontenSaldoForm", "TabellenOhneZebramuster", "AlleMandantenEinlesen",
        "SymbolleistenSchriftart", "SymbolleistenSchriftpoint", "IconHauptToolbarKlein", "IconHauptToolbarTextanzeige",
        "IconFensterToolbarKlein", "IconFensterToolbarTextanzeige", "EMailDruckMitDialog", "ModaleFensterPositionen",
        "ReportZielSpeichern", "IconFensterBefehleEntfernbar", "IconFensterLeisteSchliessbar", "IconFensterFixierenAktuell",
        "IconFensterFixierenKomplett", "AbrechnungenMehrfachAufrufbar", "ErweitertesSicherheitskonzept",
        "SicherheitskopieTage", "VideoleisteFarbeHintergrund", "VideoleisteFarbeText"};
    // Comparing whole vectors checks the order as well, and shows a key that is missing, added or
    // written twice.
    EXPECT_EQ(keys, erwartet);
}

TEST_F(Hauptfenster, VerdeckteStatuszeileBleibtVerdeckt)
{
    MDIForm1& f = neu();
    f.ActiveBar21->Bands(QStringLiteral("msb"))->Visible = false;
    f.MDIForm_Unload();
    EXPECT_EQ(umgebung().iniLesen(QStringLiteral("AlleMandanten"), QStringLiteral("Statuszeile"), QString()),
              QStringLiteral("0"));
    // With the layout file gone, the hidden status band can come back only through the setting
    // "Statuszeile".
    QFile::remove(dir.file(QStringLiteral("TorvalaMenu.cb2")));
    EXPECT_FALSE(neu().ActiveBar21->Bands(QStringLiteral("msb"))->Visible);
}

TEST_F(Hauptfenster, AngepasstesLayoutUeberstehtDenNeustart)
{
    MDIForm1& f = neu();
    Band* leiste = f.ActiveBar21->Bands(QStringLiteral("mtbHauptleiste"));
    leiste->Tools(QStringLiteral("Schriftart"))->Caption = QStringLiteral("Schrift wählen");
    // Index 0 is "StammdatenGebäude" in the designed layout, so after the removal
    // "AuswertenAbrechnung" moves up to the front. The next start has to show that order.
    leiste->Tools.Remove(0);
    f.ActiveBar21->Bands(QStringLiteral("MDIListe"))->Visible = false;
    f.MDIForm_Unload();

    MDIForm1& g = neu();
    Band* l2 = g.ActiveBar21->Bands(QStringLiteral("mtbHauptleiste"));
    EXPECT_EQ(l2->Tools(QStringLiteral("Schriftart"))->Caption, QStringLiteral("Schrift wählen"));
    EXPECT_EQ(l2->Tools.Item(0)->Name, QStringLiteral("AuswertenAbrechnung"));
    EXPECT_FALSE(g.ActiveBar21->Bands(QStringLiteral("MDIListe"))->Visible);
    g.MDIForm_Unload();

    // Without the ".cb2" the ".chg" alone loads nothing: the designed layout stands.
    QFile::remove(dir.file(QStringLiteral("TorvalaMenu.cb2")));
    // Makes sure that the ".chg" is really there, otherwise the designed layout below would prove
    // nothing about it.
    ASSERT_TRUE(QFile::exists(dir.file(QStringLiteral("TorvalaMenu.chg"))));
    MDIForm1& h = neu();
    Band* l3 = h.ActiveBar21->Bands(QStringLiteral("mtbHauptleiste"));
    EXPECT_EQ(l3->Tools(QStringLiteral("Schriftart"))->Caption, QStringLiteral("Schrift"));
    EXPECT_EQ(l3->Tools.Item(0)->Name, QStringLiteral("StammdatenGebäude"));
    EXPECT_TRUE(h.ActiveBar21->Bands(QStringLiteral("MDIListe"))->Visible);
}

TEST_F(Hauptfenster, GeladenesLayoutWirdErgaenzt)
{
    MDIForm1& f = neu();
    // The completions stand where the designed layout puts them.
    const std::tuple<const char16_t*, const char16_t*, int, int, QString> erwartet[] = {
        {u"Optionen", u"ErweitertesSicherheitskonzept", 6, 445, QStringLiteral("OptionenDatensicherung")},
        {u"Reparatur", u"ReparaturUmkopieren", 5, 380, QString()},
        {u"Stammdaten", u"Archiv", 11, 377, QStringLiteral("miSeparator")},
    };
    // For each completion the index, the number and the name of the tool after it are compared, so
    // an entry added in the wrong place is noticed too. Where no tool follows, the last comparison
    // is skipped.
    for (const auto& [band, tool, index, id, danach] : erwartet) {
        Band* b = f.ActiveBar21->Bands(QString::fromUtf16(band));
        ASSERT_NE(b, nullptr);
        Tool* t = b->Tools.Item(index);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Name, QString::fromUtf16(tool));
        EXPECT_EQ(t->ID, id);
        if (Tool* n = b->Tools.Item(index + 1)) {
            EXPECT_EQ(n->Name, danach);
        }
    }
    EXPECT_EQ(f.ActiveBar21->Bands(QStringLiteral("MDIListe"))->Tools(QStringLiteral("OffeneMDIListe"))->ID, 4875);

    // A saved layout without "Archiv" gains it at the next start and keeps it.
    Band* st = f.ActiveBar21->Bands(QStringLiteral("Stammdaten"));
    // Index 11 is "Archiv", as the table above has just confirmed.
    st->Tools.Remove(11);
    f.ActiveBar21->Save(dir.file(QStringLiteral("TorvalaMenu.cb2")));
    MDIForm1& g = neu();
    Tool* archiv = g.ActiveBar21->Bands(QStringLiteral("Stammdaten"))->Tools(QStringLiteral("Archiv"));
    ASSERT_NE(archiv, nullptr);
    EXPECT_EQ(archiv->Funktion, 42);
    // The count is 14 with "Archiv" back in the band, so the completion has added it once and
    // nothing else.
    EXPECT_EQ(g.ActiveBar21->Bands(QStringLiteral("Stammdaten"))->Tools.Count(), 14);
}

TEST_F(Hauptfenster, BilderNachBandartUndGroesse)
{
    // Small pictures and text position 0 are set before the window is built, because it reads them
    // while starting.
    wertSetzen(QStringLiteral("IconHauptToolbarKlein"), true);
    wertSetzen(QStringLiteral("IconHauptToolbarTextanzeige"), 0);
    MDIForm1& f = neu();
    // The same tool name stands on a tool band and in a menu. The size setting reaches the tool
    // band alone: BuchenMaske16.ICO there, BuchenMaske32.ICO in the menu.
    Tool* leiste = f.ActiveBar21->Bands(QStringLiteral("mtbHauptleiste"))->Tools(QStringLiteral("BuchenBearbeiten"));
    Tool* menue = f.ActiveBar21->Bands(QStringLiteral("Buchen"))->Tools(QStringLiteral("BuchenBearbeiten"));
    EXPECT_TRUE(leiste->PictureFile.endsWith(QStringLiteral("BuchenMaske16.ICO"), Qt::CaseInsensitive)) << leiste->PictureFile.toStdString();
    EXPECT_TRUE(menue->PictureFile.endsWith(QStringLiteral("BuchenMaske32.ICO"), Qt::CaseInsensitive));
    EXPECT_EQ(leiste->Style, ddSStandard);
    EXPECT_EQ(menue->Style, ddSStandard);
    EXPECT_TRUE(f.ActiveBar21->Bands(QStringLiteral("mpAnpassenText"))->Tools.Item(0)->Checked);
    EXPECT_TRUE(f.ActiveBar21->Bands(QStringLiteral("mpAnpassenGröße"))->Tools.Item(0)->Checked);
    EXPECT_EQ(f.ActiveBar21->LocalizationText(9), QStringLiteral("Sind Sie sicher, dass Sie die Symbolleiste löschen wollen?"));

    // "Unten" from the look pop-up: caption below, on the tool bands only.
    f.ActiveBar21->ClickToolByName(QStringLiteral("mpTextunten"));
    EXPECT_EQ(leiste->CaptionPosition, ddCPBelow);
    EXPECT_EQ(leiste->Style, ddSIconText);
    EXPECT_EQ(menue->Style, ddSStandard);
    // A click in the look pop-up also changes the setting, with "Unten" stored as 4, so the choice
    // can be written at exit.
    EXPECT_EQ(wert(QStringLiteral("IconHauptToolbarTextanzeige")).toInt(), 4);
    f.ActiveBar21->ClickToolByName(QStringLiteral("mpgross"));
    EXPECT_TRUE(leiste->PictureFile.endsWith(QStringLiteral("BuchenMaske32.ICO"), Qt::CaseInsensitive));
    EXPECT_FALSE(wahr(QStringLiteral("IconHauptToolbarKlein")));
}

// The client fields of the status band belong to the open client: a saved layout brings back
// the last session's texts, which the window clears until a client opens.
TEST_F(Hauptfenster, StatusbandZeigtVorDemOeffnenKeinenMandanten)
{
    MDIForm1& f = neu();
    Band* msb = f.ActiveBar21->Bands(QStringLiteral("msb"));
    ASSERT_NE(msb, nullptr);
    // Fills the three fields with texts that the exit saves in the layout file. If the window did
    // not clear them, the next start would show them.
    for (const char* n : {"AktiverMandant", "Buchungsjahr", "MandantSuchname"}) {
        Tool* t = msb->Tools(QString::fromLatin1(n));
        ASSERT_NE(t, nullptr) << n;
        t->Caption = QStringLiteral("Mandant 7 / 2025");
        t->ToolTipText = QStringLiteral("Beispiel GmbH");
    }
    f.MDIForm_Unload();
    // With the file in place, the empty fields below cannot be explained by a layout that was
    // never saved.
    ASSERT_TRUE(QFile::exists(dir.file(QStringLiteral("TorvalaMenu.cb2"))));
    MDIForm1& g = neu();
    for (const char* n : {"AktiverMandant", "Buchungsjahr", "MandantSuchname"}) {
        Tool* t = g.ActiveBar21->Bands(QStringLiteral("msb"))->Tools(QString::fromLatin1(n));
        ASSERT_NE(t, nullptr) << n;
        EXPECT_TRUE(t->Caption.isEmpty()) << n;
        EXPECT_TRUE(t->ToolTipText.isEmpty()) << n;
    }
}

// A work window that closes itself ("Schließen", Esc) takes its frame along; one that refuses to
// close keeps it.
TEST_F(Hauptfenster, EinFensterDasSichSchliesstNimmtSeinenRahmenMit)
{
    MDIForm1& f = neu();
    f.show();
    // The QPointer turns null when the frame is deleted, which is how the test sees it go without
    // touching freed memory.
    QPointer<QMdiSubWindow> liste = f.FensterZeigen(fenster(QStringLiteral("StammTabellen"), QStringLiteral("Konten-Liste")),
                                                    QStringLiteral("StammTabellen"));
    liste->widget()->close();
    EXPECT_BALD(liste.isNull());
    EXPECT_TRUE(f.mdiArea()->subWindowList().isEmpty());

    // Ignoring the close event is how a Qt widget refuses to close.
    struct Verweigert : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    auto* stur = new Verweigert;
    QPointer<QMdiSubWindow> rahmen = f.FensterZeigen(stur, QStringLiteral("Stur"));
    stur->close();
    // Gives the event loop time to carry out a delayed deletion, so that a frame removed by
    // mistake would be noticed.
    QTest::qWait(30);
    EXPECT_FALSE(rahmen.isNull());
    EXPECT_EQ(f.mdiArea()->subWindowList().size(), 1);
    // Deleted right away (a window of its own with WA_DeleteOnClose), the frame goes too.
    auto* weg = new QWidget;
    // The frame is watched while its widget is deleted directly, a way out that sends no close
    // event to the widget.
    QPointer<QMdiSubWindow> zweiter = f.FensterZeigen(weg, QStringLiteral("Weg"));
    delete weg;
    EXPECT_BALD(zweiter.isNull());
}

TEST_F(Hauptfenster, FensterWerdenWiederverwendetUndGeschlossen)
{
    // With this setting on, a work window brought back to the front is expected maximised, even
    // after it was minimised.
    wertSetzen(QStringLiteral("Child State"), true);
    MDIForm1& f = neu();
    f.FensterZeigen(fenster(QStringLiteral("StammTabellen"), QStringLiteral("Liste der KONTEN")), QStringLiteral("StammTabellen"));
    QMdiSubWindow* konten = f.FensterZeigen(fenster(QStringLiteral("StammMaske"), QStringLiteral("Stammdaten Konten")),
                                            QStringLiteral("StammMaske"));
    konten->showMinimized();
    // Both titles contain "konten" when case is ignored, so it is the name "StammMaske" that picks
    // the right window.
    EXPECT_TRUE(f.FormAktivieren(QStringLiteral("StammMaske"), QStringLiteral("konten")));
    EXPECT_TRUE(konten->isMaximized());
    EXPECT_EQ(f.mdiArea()->activeSubWindow(), konten);
    EXPECT_FALSE(f.FormAktivieren(QStringLiteral("stammmaske"), QString()));
    EXPECT_EQ(f.Hilfe(), QStringLiteral("Bereit"));

    ui::ScriptedScope s;
    // Answers are queued before the call; the scope hands them to the message box and records what
    // was asked, so no real box waits for a user.
    s->antworten = {ui::vbNo};
    // Answering No leaves both windows open and makes the call return false, which tells a command
    // not to go on.
    EXPECT_FALSE(f.AlleFensterSchliessen());
    EXPECT_EQ(f.mdiArea()->subWindowList().size(), 2);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].titel, QStringLiteral("Fenster schließen"));
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Für diese Aktion müssen alle offenen Fenster zuerst geschlossen werden!\r"
                                                   "Möchten Sie fortfahren?"));
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbYesNo);
    s->antworten = {ui::vbYes};
    EXPECT_TRUE(f.AlleFensterSchliessen());
    EXPECT_TRUE(f.mdiArea()->subWindowList().isEmpty());
    s->clear();
    // With no window open there is nothing to ask, so the call returns true without a message.
    EXPECT_TRUE(f.AlleFensterSchliessen());
    EXPECT_TRUE(s->meldungen.empty());
}

// "Close all windows", as a command runs it before its dialog: each window's close handler runs
// once, its frame is gone at once, and while the dialog's own event loop turns nothing closes a
// window again.
TEST_F(Hauptfenster, JedesFensterWirdNurEinmalGeschlossen)
{
    MDIForm1& f = neu();
    f.show();
    // Counts the close events of the widget in an integer of the test, which stays readable after
    // the widget is deleted.
    struct Zaehlend : QWidget {
        int* zu;
        explicit Zaehlend(int* z) : zu(z) {}
        void closeEvent(QCloseEvent* e) override
        {
            ++*zu;
            e->accept();
        }
    };
    int eins = 0, zwei = 0;
    const QPointer<QMdiSubWindow> a = f.FensterZeigen(new Zaehlend(&eins), QStringLiteral("A"));
    const QPointer<QMdiSubWindow> b = f.FensterZeigen(new Zaehlend(&zwei), QStringLiteral("B"));
    ui::ScriptedScope s;
    s->antworten = {ui::vbYes};
    ASSERT_TRUE(f.AlleFensterSchliessen());
    // No event loop runs between the call and this line, so the frames have to be deleted within
    // AlleFensterSchliessen() and not later.
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    QDialog dialog(&f);
    int runden = 0;
    QTimer uhr;
    uhr.setInterval(0);
    // A timer with interval 0 fires once per round of the event loop. After 50 rounds the dialog
    // ends; a close or deletion still queued would have run by then and raised the counters above
    // 1.
    QObject::connect(&uhr, &QTimer::timeout, &dialog, [&] {
        if (++runden == 50) dialog.reject();
    });
    uhr.start();
    dialog.exec();
    EXPECT_EQ(eins, 1);
    EXPECT_EQ(zwei, 1);

    // A window that closes itself ("Schließen", Esc) takes its frame along, and closes once too.
    int selbst = 0;
    auto* fenster = new Zaehlend(&selbst);
    const QPointer<QMdiSubWindow> c = f.FensterZeigen(fenster, QStringLiteral("C"));
    fenster->close();
    EXPECT_BALD(c.isNull());
    EXPECT_EQ(selbst, 1);
}

TEST_F(Hauptfenster, SystemmenueDesArbeitsfensters)
{
    MDIForm1& f = neu();
    QMdiSubWindow* eins = f.FensterZeigen(fenster(QStringLiteral("A"), QStringLiteral("A")), QStringLiteral("A"));
    // Finds the entry by its text and returns null when the menu has none.
    auto naechstes = [](QMenu* m) {
        for (QAction* a : m->actions())
            if (a->text() == u"Nächstes Fenster") return a;
        return static_cast<QAction*>(nullptr);
    };
    // Called directly, as if the menu were about to open. With a single work window there is no
    // next one, so the entry has to be missing.
    f.SysMDI_Oeffnen(eins->systemMenu());
    EXPECT_EQ(eins->systemMenu()->actions().first()->text(), QStringLiteral("Wiederherstellen"));
    EXPECT_EQ(naechstes(eins->systemMenu()), nullptr);
    QMdiSubWindow* zwei = f.FensterZeigen(fenster(QStringLiteral("B"), QStringLiteral("B")), QStringLiteral("B"));
    f.SysMDI_Oeffnen(zwei->systemMenu());
    // The second call stands for opening the same menu again; the entry must not be added twice,
    // which the count below checks.
    f.SysMDI_Oeffnen(zwei->systemMenu());
    QAction* a = naechstes(zwei->systemMenu());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F6));
    int anzahl = 0;
    for (QAction* x : zwei->systemMenu()->actions()) anzahl += x->text() == u"Nächstes Fenster";
    EXPECT_EQ(anzahl, 1);
    EXPECT_EQ(f.mdiArea()->activeSubWindow(), zwei);
    // From the last window the entry goes round to the first.
    a->trigger();
    EXPECT_EQ(f.mdiArea()->activeSubWindow(), eins);
}

// With three work windows open, Ctrl+F6 from a field of the active one moves to the next and
// Ctrl+F4 closes the active one, with the system menu closed. Opened, the menu shows the entries
// it is given and no other.
TEST_F(Hauptfenster, StrgF4SchliesstUndStrgF6WechseltDasArbeitsfenster)
{
    MDIForm1& f = neu();
    f.show();
    f.activateWindow();
    // Key events go to the focus widget, and there is none until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QList<QPointer<QMdiSubWindow>> fenster;
    for (const char* name : {"A", "B", "C"}) {
        // The local list named fenster hides the fixture's function of the same name, hence the
        // qualified call.
        QWidget* w = Hauptfenster::fenster(QString::fromLatin1(name), QString::fromLatin1(name));
        auto* feld = new QLineEdit(w);
        feld->setObjectName(QStringLiteral("Feld"));
        fenster << f.FensterZeigen(w, QString::fromLatin1(name));
        feld->setFocus();
    }
    QMdiArea* mdi = f.mdiArea();
    // Sends the key to the field that has the focus, as a user would, and then waits for the
    // switch or the deletion to take place. A focus widget is required.
    const auto taste = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k, Qt::ControlModifier);
        QTest::qWait(20);
    };
    mdi->setActiveSubWindow(fenster[0]);
    QTest::qWait(20);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Feld"));
    taste(Qt::Key_F6);
    EXPECT_EQ(mdi->activeSubWindow(), fenster[1].data());
    taste(Qt::Key_F6);
    EXPECT_EQ(mdi->activeSubWindow(), fenster[2].data());

    // The system menu, opened as by a click on the frame's icon.
    QStringList eintraege;
    // Set up before the menu is opened, since opening may not return until it is closed. Hidden
    // entries and separators are skipped. Each line joins text and shortcut, such as
    // "Schließen|Ctrl+F4", in the portable form that does not depend on the language.
    QTimer::singleShot(50, [&] {
        QMenu* m = fenster[2]->systemMenu();
        for (QAction* a : m->actions())
            if (a->isVisible() && !a->isSeparator())
                eintraege << a->text() + u'|' + a->shortcut().toString(QKeySequence::PortableText);
        m->close();
    });
    fenster[2]->showSystemMenu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !eintraege.isEmpty(); }, 2000));
    EXPECT_EQ(eintraege, (QStringList{"Wiederherstellen|", "Verschieben|", "Größe ändern|", "Minimieren|", "Maximieren|",
                                      "Schließen|Ctrl+F4", "Nächstes Fenster|Ctrl+F6"}));
    f.activateWindow();
    QTest::qWait(20);
    // The menu took the focus, so the window is activated again and the field focused before the
    // next key is sent.
    if (QWidget* feld = fenster[2]->widget()->findChild<QWidget*>(QStringLiteral("Feld"))) feld->setFocus();

    taste(Qt::Key_F4);
    QTest::qWait(20);
    EXPECT_TRUE(fenster[2].isNull());
    EXPECT_EQ(mdi->subWindowList().size(), 2);
    // The second Ctrl+F4 needs another window to have become active after the first one closed.
    ASSERT_NE(mdi->activeSubWindow(), nullptr);
    taste(Qt::Key_F4);
    EXPECT_EQ(mdi->subWindowList().size(), 1);
}

// The system menu shows Ctrl+F6 and Ctrl+F4 beside its entries: while it is open they move to the
// next window and close the menu's own, and the menu goes.
TEST_F(Hauptfenster, StrgF6UndStrgF4BeiOffenemSystemmenue)
{
    MDIForm1& f = neu();
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QList<QPointer<QMdiSubWindow>> fenster;
    for (const char* name : {"A", "B", "C"})
        fenster << f.FensterZeigen(Hauptfenster::fenster(QString::fromLatin1(name), QString::fromLatin1(name)), QString::fromLatin1(name));
    QMdiArea* mdi = f.mdiArea();
    // Opens the system menu, sends the key to it and returns whether the menu is gone afterwards.
    const auto imMenue = [](QMdiSubWindow* sw, Qt::Key k) {
        // Ctrl+F4 deletes the window and may take its menu along, so a plain pointer could not be
        // tested afterwards.
        QPointer<QMenu> m = sw->systemMenu();
        bool offen = false;
        QTimer::singleShot(50, [&offen, m, k] {
            // Noted before the key is sent: a menu that never opened would otherwise count as one
            // the key has closed.
            offen = m && m->isVisible();
            if (QWidget* p = QApplication::activePopupWidget()) QTest::keyClick(p, k, Qt::ControlModifier);
        });
        sw->showSystemMenu();
        QTest::qWait(150);
        EXPECT_TRUE(offen);
        const bool zu = !m || !m->isVisible();
        // A menu left open would disturb the next step, so it is closed here and the failure is
        // reported through the result.
        if (!zu) m->close();
        return zu;
    };
    mdi->setActiveSubWindow(fenster[1]);
    QTest::qWait(20);
    EXPECT_TRUE(imMenue(fenster[1], Qt::Key_F6));
    EXPECT_NE(mdi->activeSubWindow(), fenster[1].data());
    mdi->setActiveSubWindow(fenster[1]);
    QTest::qWait(20);
    EXPECT_TRUE(imMenue(fenster[1], Qt::Key_F4));
    QTest::qWait(20);
    EXPECT_TRUE(fenster[1].isNull());
    EXPECT_EQ(mdi->subWindowList().size(), 2);
}

TEST_F(Hauptfenster, TexteditorAendertBeimTippen)
{
    MDIForm1& f = neu();
    Band b(f.ActiveBar21, QStringLiteral("x"), ddBTNormal);
    Tool* sep = b.Tools.Add(1, QStringLiteral("Trennlinie"));
    sep->ToolType = ddTTSeparator;
    Tool* erster = b.Tools.Add(2, QStringLiteral("Neu"));
    erster->Caption = QStringLiteral("&Neu");
    erster->ToolTipText = QStringLiteral("Neuer Satz");
    Tool* zweiter = b.Tools.Add(3, QStringLiteral("Neu"));
    zweiter->Caption = QStringLiteral("Zweiter");
    TexteSymbolleiste dlg;
    dlg.setDatenband(&b);
    // The separator is left out of the list, so three tools give two rows. The first row is
    // selected at once, and its texts stand in the two fields.
    ASSERT_EQ(dlg.List1->count(), 2);
    EXPECT_EQ(dlg.List1->item(0)->text(), QStringLiteral("Neu"));
    EXPECT_EQ(dlg.MskInp[0]->text(), QStringLiteral("&Neu"));
    EXPECT_EQ(dlg.MskInp[1]->text(), QStringLiteral("Neuer Satz"));
    // Filling the fields counts as a text change in Qt too; it must not alter the tool.
    EXPECT_EQ(erster->Caption, QStringLiteral("&Neu"));
    QTest::keyClicks(dlg.MskInp[0], QStringLiteral("!"));
    EXPECT_EQ(erster->Caption, QStringLiteral("&Neu!"));
    // Both entries of the name address the first tool.
    dlg.List1->setCurrentRow(1);
    EXPECT_EQ(dlg.MskInp[0]->text(), QStringLiteral("&Neu!"));
    // Setting the text by code reaches the tool in the same way as typing. Since the tool is
    // looked up by name, the first "Neu" changes and the second keeps its caption.
    dlg.MskInp[1]->setText(QStringLiteral("Tipp"));
    EXPECT_EQ(erster->ToolTipText, QStringLiteral("Tipp"));
    EXPECT_EQ(zweiter->Caption, QStringLiteral("Zweiter"));
}

TEST(About, ErsteZeileTraegtDieRevision)
{
    // The version loses its padding zeros: "2.00" is shown as 2.0 and "0004" as release 4.
    EXPECT_TRUE(about::beschriftung(QStringLiteral("2.00.0004")).startsWith(QStringLiteral("Torvala 2.0  Release: 4\r")));
    // The fourth line names the report engine.
    EXPECT_EQ(about::beschriftung(QStringLiteral("2.00.0004")).section(u'\r', 3, 3),
              QStringLiteral("Report-/Druckmodul Torvala-Report Version 1.0"));
    about splash(nullptr, true);
    // The dialog is never shown, so isVisible() would be false either way; isVisibleTo() tells
    // whether the button would appear along with it.
    EXPECT_FALSE(splash.Command1->isVisibleTo(&splash));
    splash.setWeiterSichtbar(true);
    EXPECT_TRUE(splash.Command1->isVisibleTo(&splash));
    EXPECT_TRUE(splash.Command1->isDefault());
}
