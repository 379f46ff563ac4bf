/*
 * Checks the toolbar model against the real Qt widgets drawn from it: shortcuts, menus, tool bars,
 * status fields, pop-ups, customising and layout files. Most tests start from one fixture, which
 * attaches a bar with four bands to a main window. They change bands and tools in the model, call
 * Refresh on a band or RecalcLayout on the bar to have the widgets drawn again, and then look at
 * the resulting actions and buttons. Clicks are followed through signal spies on the bar. Tests
 * that open a pop-up band arm a timer first, because that call does not return until the menu is
 * closed.
 */
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/anpassen.h"
#include "platform/toolbar/dateien.h"
#include "support/markupfalle.h"
#include "support/testfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace toolbar;

TEST(Kuerzel, LiestDieFormenDerFenster)
{
    struct Fall {
        const char* text;
        QKeySequence erwartet;
    };
    const Fall faelle[] = {
        {"F9", QKeySequence(Qt::Key_F9)},
        {"Alt+B", QKeySequence(Qt::ALT | Qt::Key_B)},
        {"ALT+G", QKeySequence(Qt::ALT | Qt::Key_G)},
        {"Control+F6", QKeySequence(Qt::CTRL | Qt::Key_F6)},
        {"shift+f1", QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        {"Control+Shift+e", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"F12", QKeySequence(Qt::Key_F12)},
    };
    // Upper and lower case make no difference, neither in the modifiers nor in the key: "shift+f1"
    // and "Control+Shift+e" read like their capitalised forms.
    for (const Fall& f : faelle) EXPECT_EQ(kuerzelLesen(QString::fromLatin1(f.text)), f.erwartet) << f.text;
    // Text that cannot be read as a whole gives an empty sequence, not a partial one: an unknown
    // modifier, a modifier without a key, or a key with something trailing.
    for (const char* falsch : {"", "Hyper+F1", "Alt+", "F99x"}) EXPECT_TRUE(kuerzelLesen(QString::fromLatin1(falsch)).isEmpty()) << falsch;
}

namespace {

// A control with a menu bar, a tool band, a status band and a pop-up, attached to a window.
struct Aufbau {
    // The window is declared before the bar, so it is destroyed after it and the bar stays
    // attached to a live window for its whole life.
    QMainWindow fenster;
    ActiveBar bar;
    Aufbau()
    {
        bar.Attach(&fenster);
        Band* menue = bar.AddBand(QStringLiteral("Menu Bar"), ddBTMenuBar);
        Tool* datei = menue->Tools.Add(100, QStringLiteral("Datei"));
        datei->Caption = QStringLiteral("&Datei");
        // The menu entry names its pop-up band by text. That band is added only afterwards, so the
        // name has to be resolved when the layout is drawn, not here.
        datei->SubBand = QStringLiteral("DateiBand");
        Band* pop = bar.AddBand(QStringLiteral("DateiBand"), ddBTPopup);
        pop->Caption = QStringLiteral("&Datei");
        pop->Tools.Add(1, QStringLiteral("Neu"))->Caption = QStringLiteral("&Neu");
        pop->Tools.Add(2, QStringLiteral("Trennlinie"))->ToolType = ddTTSeparator;
        Tool* ende = pop->Tools.Add(3, QStringLiteral("Ende"));
        ende->Caption = QStringLiteral("&Ende");
        // Two shortcuts for one tool; both must reach the menu action and survive in the layout
        // file.
        ende->ShortCuts = {QStringLiteral("Alt+E"), QStringLiteral("F10")};
        Band* leiste = bar.AddBand(QStringLiteral("leiste"), ddBTNormal);
        leiste->Caption = QStringLiteral("Funktionsleiste");
        leiste->Flags = ddBFClose;
        Tool* a = leiste->Tools.Add(10, QStringLiteral("A"));
        // The umlaut, semicolon, equals sign and closing backslash are there for the layout file:
        // such characters could collide with its syntax, and the save and load test expects them
        // back unchanged.
        a->Caption = QStringLiteral("Ä&nderung; mit = Zeichen\\");
        // The line break serves the same test: a value spanning two lines must not be cut at the
        // first.
        a->ToolTipText = QStringLiteral("zwei\nZeilen");
        a->Tag = QStringLiteral("Icon");
        a->CaptionPosition = ddCPRight;
        a->Style = ddSIconText;
        // Tool B is locked from the start; the tests use it to see that it is drawn disabled,
        // reports no click and loads again as disabled.
        leiste->Tools.Add(11, QStringLiteral("B"))->Enabled = false;
        Band* status = bar.AddBand(QStringLiteral("msb"), ddBTStatusBar);
        status->Tools.Add(70, QStringLiteral("Hilfstext"))->Caption = QStringLiteral("Bereit");
        status->Tools.Add(71, QStringLiteral("Jahr"))->Caption = QStringLiteral("2024");
        // This tool goes into the bar's own collection and into no band, so it is not drawn until
        // the customise dialog puts it somewhere.
        bar.Tools.Add(500, QStringLiteral("Extra"))->Category = QStringLiteral("Buchen");
        // The widgets are built from the model here; tools changed later need another RecalcLayout
        // or a Refresh of their band.
        bar.RecalcLayout();
    }
};

} // namespace

TEST(ActiveBar, ZeigtBandsAlsMenueLeisteUndStatuszeile)
{
    Aufbau a;
    ASSERT_EQ(a.fenster.menuBar()->actions().size(), 1);
    EXPECT_EQ(a.fenster.menuBar()->actions()[0]->text(), QStringLiteral("&Datei"));
    QMenu* m = a.fenster.menuBar()->actions()[0]->menu();
    ASSERT_NE(m, nullptr);
    // The pop-up band's Neu, the separator and Ende, reached through the SubBand name of the menu
    // entry.
    ASSERT_EQ(m->actions().size(), 3);
    EXPECT_TRUE(m->actions()[1]->isSeparator());
    EXPECT_EQ(m->actions()[2]->shortcuts().size(), 2);
    QToolBar* tb = a.bar.toolBarOf(QStringLiteral("leiste"));
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(tb->actions().size(), 2);
    EXPECT_FALSE(tb->actions()[1]->isEnabled());
    auto* k = qobject_cast<QToolButton*>(tb->widgetForAction(tb->actions()[0]));
    ASSERT_NE(k, nullptr);
    // Without a picture a tool with a caption shows its text.
    EXPECT_EQ(k->toolButtonStyle(), Qt::ToolButtonTextOnly);
    auto* jahr = a.fenster.statusBar()->findChild<QToolButton*>(QStringLiteral("tool:Jahr"));
    ASSERT_NE(jahr, nullptr);
    Tool* jt = a.bar.Bands(QStringLiteral("msb"))->Tools(QStringLiteral("Jahr"));
    // The blanks at both ends are part of the caption and must not be trimmed on the way to the
    // button.
    jt->Caption = QStringLiteral("  2025  ");
    jt->Width = 60;
    a.bar.Bands(QStringLiteral("msb"))->Refresh();
    // The button was looked up before the Refresh, so the new text and width are expected on that
    // same widget, not on a replacement.
    EXPECT_EQ(jahr->text(), QStringLiteral("  2025  "));
    EXPECT_EQ(jahr->width(), 60);

    // Shortcuts in the tool tips, with the modifier names of the customise texts.
    a.bar.ShortcutsInToolTips = true;
    // Text 43 replaces the name of the Control modifier in tips. Shift has no replacement here, so
    // "Control+Shift+E" is shown as "Strg+Shift+E", in brackets behind the tip text.
    a.bar.SetLocalizationText(43, QStringLiteral("Strg+"));
    Tool* ende = a.bar.Bands(QStringLiteral("DateiBand"))->Tools(QStringLiteral("Ende"));
    ende->ShortCuts = {QStringLiteral("Control+Shift+E")};
    ende->ToolTipText = QStringLiteral("Beenden");
    a.bar.RecalcLayout();
    // The menu is fetched again because RecalcLayout may have drawn a new one; the earlier pointer
    // must not be relied on.
    m = a.fenster.menuBar()->actions()[0]->menu();
    EXPECT_EQ(m->actions()[2]->toolTip(), QStringLiteral("Beenden (Strg+Shift+E)"));
}

// The status band's message field shows what it is given as text, as it is made and as it is
// drawn anew, and so do the tips of its fields.
TEST(ActiveBar, StatusbandZeigtMarkupAlsText)
{
    markupfalle::Falle falle;
    ASSERT_TRUE(falle.bereit());
    // The caption holds markup for a picture next to ordinary text. A widget that reads it as rich
    // text would try to open the picture, which the trap counts.
    const QString bild = markupfalle::Falle::bild(falle.pfeife(), QStringLiteral("Sicherung von: /daten"));
    Aufbau a;
    Band* msb = a.bar.Bands(QStringLiteral("msb"));
    msb->Tools(QStringLiteral("Hilfstext"))->Caption = bild;
    msb->Tools(QStringLiteral("Jahr"))->ToolTipText = QStringLiteral("<b>FETT</b>");
    // The texts were set after the fixture had drawn its widgets, so they reach the status bar
    // only with this call.
    a.bar.RecalcLayout();
    a.fenster.resize(700, 300);
    a.fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a.fenster));
    auto* feld = a.fenster.statusBar()->findChild<QWidget*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(feld, nullptr);
    EXPECT_TRUE(markupfalle::zeigtWoertlich(feld, bild)) << markupfalle::gemalt(feld).join(u'|').toStdString();
    // The count is checked after the window was painted, since a picture would be loaded for
    // layout or drawing at the latest.
    ASSERT_EQ(falle.geoeffnet(), 0);

    msb->Tools(QStringLiteral("Hilfstext"))->Caption = QStringLiteral("<b>FETT</b>");
    // Second path: the field exists already and only its text is changed. The pointer from before
    // is used again, so the widget has to stay.
    msb->Refresh();
    EXPECT_TRUE(markupfalle::zeigtWoertlich(feld, QStringLiteral("<b>FETT</b>")));
    auto* jahr = a.fenster.statusBar()->findChild<QWidget*>(QStringLiteral("tool:Jahr"));
    ASSERT_NE(jahr, nullptr);
    // The tool tip event is sent straight to the field, which shows the tip without a real mouse
    // and without the hover delay.
    QHelpEvent tip(QEvent::ToolTip, jahr->rect().center(), jahr->mapToGlobal(jahr->rect().center()));
    QApplication::sendEvent(jahr, &tip);
    QLabel* tipp = markupfalle::tippLabel();
    ASSERT_NE(tipp, nullptr);
    EXPECT_TRUE(markupfalle::zeigtWoertlich(tipp, QStringLiteral("<b>FETT</b>")));
    // Tips are shared by the whole application; this one is taken down so that it does not stay
    // visible in the next test.
    QToolTip::hideText();
}

// A tool's description, read from a layout file, is what Shift+F1 on its menu entry shows: Qt
// shows it in a box of its own, no label, that reads markup whenever the text looks like some.
TEST(ActiveBar, BeschreibungZeigtSichBeiUmschaltF1AlsText)
{
    markupfalle::Falle falle;
    ASSERT_TRUE(falle.bereit());
    // One text would open a picture, the other would merely turn bold. Each gets its own window,
    // so nothing from the first round is still showing in the second.
    for (const QString& text : {markupfalle::Falle::bild(falle.pfeife(), QStringLiteral("Neu anlegen")), QStringLiteral("<b>FETT</b> & mehr")}) {
        SCOPED_TRACE(text.toStdString());
        Aufbau a;
        a.bar.Bands(QStringLiteral("DateiBand"))->Tools(QStringLiteral("Neu"))->Description = text;
        a.bar.RecalcLayout();
        a.fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a.fenster));
        QMenu* m = a.fenster.menuBar()->actions()[0]->menu();
        // popup returns at once, unlike exec, so the test can go on sending keys to the open menu.
        m->popup(a.fenster.mapToGlobal(QPoint(10, 30)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        // Shift+F1 asks about the active entry, so Neu has to be made active before the key is
        // sent.
        m->setActiveAction(m->actions()[0]);
        QTest::keyClick(m, Qt::Key_F1, Qt::ShiftModifier);
        QWidget* box = nullptr;
        // The help box is of a class private to Qt that cannot be cast to, so it is found by its
        // class name among the visible top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QWhatsThat")) box = w;
        ASSERT_NE(box, nullptr) << "keine Beschreibung gezeigt";
        EXPECT_TRUE(markupfalle::zeigtWoertlich(box, text)) << markupfalle::gemalt(box).join(u'|').toStdString();
        // Box and mode belong to the application, not to this window; both are ended so that the
        // next round starts without them.
        QWhatsThis::hideText();
        QWhatsThis::leaveWhatsThisMode();
        m->close();
        ASSERT_EQ(falle.geoeffnet(), 0) << "das Bild im Text wurde geöffnet";
    }
}

TEST(ActiveBar, NeuGezeichnetesBandGibtSeineAltenEintraegeFrei)
{
    Aufbau a;
    Band* leiste = a.bar.Bands(QStringLiteral("leiste"));
    leiste->Tools.Add(12, QStringLiteral("Trenner"))->ToolType = ddTTSeparator;
    // A window list tool brings a button with a menu of its own, two more objects that a redraw
    // has to release besides the action.
    leiste->Tools.Add(13, QStringLiteral("Fenster"))->ToolType = ddTTWindowList;
    leiste->Refresh();
    QToolBar* tb = a.bar.toolBarOf(QStringLiteral("leiste"));
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(tb->actions().size(), 4);
    // A QPointer turns null when its object is destroyed and does not keep it alive, so the list
    // shows later what is really gone.
    QList<QPointer<QObject>> alt;
    for (QAction* x : tb->actions()) alt << x;
    auto* knopf = qobject_cast<QToolButton*>(tb->widgetForAction(tb->actions()[3]));
    ASSERT_NE(knopf, nullptr);
    alt << knopf << knopf->menu();

    // Several redraws in a row without the event loop running between them, so replaced entries
    // waiting for deletion would pile up.
    for (int i = 0; i < 3; ++i) leiste->Refresh();
    a.bar.RecalcLayout();
    // Looked up by name at once, a tool finds only the entry the bar shows.
    const QList<QAction*> namens = tb->findChildren<QAction*>(QStringLiteral("A"));
    // Checked before any deferred deletion has run: the replaced entries may still exist, but must
    // no longer be found under the tool's name below the tool bar.
    ASSERT_EQ(namens.size(), 1);
    EXPECT_EQ(namens[0], tb->actions()[0]);
    // Objects given to deleteLater are destroyed when this event is delivered. No event loop runs
    // here, so the events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The class name is printed for a survivor; for a null pointer the message stays empty instead
    // of reaching through it.
    for (const auto& p : alt) EXPECT_TRUE(p.isNull()) << (p ? p->metaObject()->className() : "");
    ASSERT_EQ(tb->actions().size(), 4);
    EXPECT_EQ(tb->actions()[0]->objectName(), QStringLiteral("A"));
    EXPECT_NE(tb->widgetForAction(tb->actions()[3]), nullptr);
}

TEST(ActiveBar, PersonalisierteMenuesZeigenDieBenutztenBefehle)
{
    Aufbau a;
    Band* pop = a.bar.Bands(QStringLiteral("DateiBand"));
    QMenu m;
    a.bar.PersonalizedMenus = 1;
    // The same menu is filled over and over in this test. The counts go 3, 2, 3, so each filling
    // must first remove what the last one left.
    a.bar.fillMenu(&m, pop);
    EXPECT_EQ(m.actions().size(), 3);   // nothing used yet: the full menu
    // Clicking a tool is what marks it as used; no separate call is needed before the menu is
    // filled again.
    a.bar.ClickToolByName(QStringLiteral("Ende"));
    a.bar.fillMenu(&m, pop);
    ASSERT_EQ(m.actions().size(), 2);    // "Ende" and the entry for the rest; no stray rule
    EXPECT_EQ(m.actions()[0]->text(), QStringLiteral("&Ende"));
    // This property on the menu asks for the full list while the personalised mode stays on, so
    // all three entries come back.
    m.setProperty("tbVoll", true);
    a.bar.fillMenu(&m, pop);
    EXPECT_EQ(m.actions().size(), 3);
    m.setProperty("tbVoll", false);
    // With the mode off the record of used tools has no effect, although Ende is still marked.
    a.bar.PersonalizedMenus = 0;
    a.bar.fillMenu(&m, pop);
    EXPECT_EQ(m.actions().size(), 3);

    // What was used survives in the changes file.
    TestFolder dir;
    ASSERT_TRUE(a.bar.SaveLayoutChanges(dir.file(QStringLiteral("x.chg"))));
    // A second fixture in which nothing was clicked, so the shortened menu below can only come
    // from the file.
    Aufbau b;
    ASSERT_TRUE(b.bar.LoadLayoutChanges(dir.file(QStringLiteral("x.chg"))));
    // Set after loading, because the file also carries the menu mode and was saved while that was
    // 0.
    b.bar.PersonalizedMenus = 1;
    b.bar.fillMenu(&m, b.bar.Bands(QStringLiteral("DateiBand")));
    EXPECT_EQ(m.actions().size(), 2);
}

TEST(ActiveBar, KlickMeldetDasToolNurWennEsAktivUndSichtbarIst)
{
    Aufbau a;
    QSignalSpy spy(&a.bar, &ActiveBar::ToolClick);
    Band* leiste = a.bar.Bands(QStringLiteral("leiste"));
    // The tool is handed over directly, past its button, so the bar itself has to refuse a
    // disabled one.
    a.bar.ClickTool(leiste->Tools(QStringLiteral("B")), leiste);
    EXPECT_EQ(spy.count(), 0);
    leiste->Tools(QStringLiteral("A"))->Visible = false;
    // A hidden tool is refused in the same way, and the return value tells the caller that nothing
    // was clicked.
    EXPECT_FALSE(a.bar.ClickToolByName(QStringLiteral("A")));
    EXPECT_EQ(spy.count(), 0);
    a.bar.toolBarOf(QStringLiteral("leiste"));   // still rendered
    auto* jahr = a.fenster.statusBar()->findChild<QToolButton*>(QStringLiteral("tool:Jahr"));
    jahr->click();
    ASSERT_EQ(spy.count(), 1);
    // The signal's first argument is the tool itself, so its name shows which button was meant.
    EXPECT_EQ(spy[0][0].value<Tool*>()->Name, QStringLiteral("Jahr"));

    // In what's-this mode the next click asks for help instead, once.
    QSignalSpy hilfe(&a.bar, &ActiveBar::WhatsThisHelp);
    a.bar.SetWhatsThisMode(true);
    jahr->click();
    ASSERT_EQ(hilfe.count(), 1);
    // The third argument carries the tool's ID, 71 for Jahr.
    EXPECT_EQ(hilfe[0][2].toInt(), 71);
    // The click that asked for help must not count as an ordinary one as well; the next click,
    // with the mode used up, does again.
    EXPECT_EQ(spy.count(), 1);
    jahr->click();
    EXPECT_EQ(spy.count(), 2);
}

TEST(ActiveBar, LayoutUeberstehtSpeichernUndLaden)
{
    TestFolder dir;
    Aufbau a;
    Band* leiste = a.bar.Bands(QStringLiteral("leiste"));
    // Set before saving and different from the fixture's state, so that finding them again proves
    // they were stored.
    leiste->Visible = false;
    a.bar.PersonalizedMenus = 1;
    ASSERT_TRUE(a.bar.Save(dir.file(QStringLiteral("x.cb2"))));
    ASSERT_TRUE(a.bar.SaveLayoutChanges(dir.file(QStringLiteral("x.chg"))));

    // A bare window and bar, without the fixture: whatever is found after loading came out of the
    // file.
    QMainWindow f2;
    ActiveBar b2;
    b2.Attach(&f2);
    ASSERT_TRUE(b2.Load(dir.file(QStringLiteral("x.cb2"))));
    // Menu Bar, DateiBand, leiste and msb; the pop-up band counts too, though it has no bar of its
    // own on the window.
    ASSERT_EQ(b2.BandCount(), 4);
    Band* l2 = b2.Bands(QStringLiteral("leiste"));
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l2->Flags, ddBFClose);
    Tool* t = l2->Tools(QStringLiteral("A"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Caption, QStringLiteral("Ä&nderung; mit = Zeichen\\"));
    EXPECT_EQ(t->ToolTipText, QStringLiteral("zwei\nZeilen"));
    EXPECT_EQ(t->Tag, QStringLiteral("Icon"));
    EXPECT_EQ(t->CaptionPosition, ddCPRight);
    EXPECT_EQ(t->Style, ddSIconText);
    EXPECT_FALSE(l2->Tools(QStringLiteral("B"))->Enabled);
    EXPECT_EQ(b2.Bands(QStringLiteral("DateiBand"))->Tools(QStringLiteral("Ende"))->ShortCuts,
              QStringList({QStringLiteral("Alt+E"), QStringLiteral("F10")}));
    // Item counts from 0, so this is the separator between Neu and Ende; the order in the band is
    // kept as well.
    EXPECT_EQ(b2.Bands(QStringLiteral("DateiBand"))->Tools.Item(1)->ToolType, ddTTSeparator);
    EXPECT_EQ(b2.Tools(QStringLiteral("Extra"))->Category, QStringLiteral("Buchen"));
    EXPECT_FALSE(l2->Visible);
    // The menu mode and the docking come with the changes file.
    EXPECT_EQ(b2.PersonalizedMenus, 0);
    // Made visible again on purpose. Without this the band would still be hidden from Load, and
    // the check after the changes file would prove nothing.
    l2->Visible = true;
    ASSERT_TRUE(b2.LoadLayoutChanges(dir.file(QStringLiteral("x.chg"))));
    EXPECT_FALSE(l2->Visible);
    EXPECT_EQ(b2.PersonalizedMenus, 1);
}

// The layout files lie in the program folder, which the office may share, and are written at
// every end of the program: a link someone else laid under their names is replaced by the layout,
// never written through to the file it points at.
TEST(ActiveBar, SpeichernFolgtKeinemVerweis)
{
    // Links are laid in one folder and point into the other, so a write through a link would show
    // as changed content in the second.
    TestFolder dir, draussen;
    Aufbau a;
    const QString privat = draussen.write(QStringLiteral("privat.txt"), "nur meins");
    for (const QString& name : {QStringLiteral("x.cb2"), QStringLiteral("x.chg")}) {
        SCOPED_TRACE(name.toStdString());
        const QString datei = dir.file(name);
        // Target first, then the name of the link; 0 means it was created. The saving below thus
        // meets a link already lying under its file name.
        ASSERT_EQ(::symlink(QFile::encodeName(privat).constData(), QFile::encodeName(datei).constData()), 0);
        // The ending picks the matching call, so both ways of saving go through the same checks.
        ASSERT_TRUE(name.endsWith(QLatin1String("cb2")) ? a.bar.Save(datei) : a.bar.SaveLayoutChanges(datei));
        EXPECT_EQ(draussen.read(QStringLiteral("privat.txt")), QByteArray("nur meins"));
        EXPECT_FALSE(QFileInfo(datei).isSymLink());
        // Loading the file again shows that the link was replaced by a complete layout, not merely
        // removed.
        EXPECT_TRUE(name.endsWith(QLatin1String("cb2")) ? a.bar.Load(datei) : a.bar.LoadLayoutChanges(datei));
    }
    // Hidden entries are listed too: besides the two layouts nothing may remain, such as a
    // temporary file used while writing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("x.cb2"), QStringLiteral("x.chg")}));
}

TEST(ActiveBar, FremdeOderFehlendeDateiLaesstDasLayoutStehen)
{
    TestFolder dir;
    Aufbau a;
    // The length is given explicitly, as the content starts with a zero byte, at which a plain C
    // string would already end.
    const QString fremd = dir.write(QStringLiteral("fremd.cb2"), QByteArray("\x00\x01binary", 8));
    const QString chgAlsCb2 = dir.file(QStringLiteral("c.chg"));
    ASSERT_TRUE(a.bar.SaveLayoutChanges(chgAlsCb2));
    // Three ways to fail: content that is no layout, a valid file of the other kind, and a file
    // that does not exist. After each the four bands must still be there, so the old layout may
    // not be dropped before the new one is read.
    for (const QString& datei : {fremd, chgAlsCb2, dir.file(QStringLiteral("fehlt.cb2"))}) {
        EXPECT_FALSE(a.bar.Load(datei)) << datei.toStdString();
        EXPECT_EQ(a.bar.BandCount(), 4);
    }
    EXPECT_FALSE(a.bar.LoadLayoutChanges(fremd));
}

TEST(ActiveBar, PopupMitTitelUndGesperrtemEintrag)
{
    Aufbau a;
    Band* pop = a.bar.AddBand(QStringLiteral("pop"), ddBTPopup);
    Tool* titel = pop->Tools.Add(-1, QString());
    // A separator with a caption is the pop-up's title line. It is drawn as a separator action
    // with text and so cannot be chosen.
    titel->ToolType = ddTTSeparator;
    titel->Caption = QStringLiteral("Titel");
    pop->Tools.Add(0, QStringLiteral("eins"))->Caption = QStringLiteral("Eins");
    Tool* zwei = pop->Tools.Add(1, QStringLiteral("zwei"));
    zwei->Caption = QStringLiteral("Zwei");
    zwei->Enabled = false;
    QSignalSpy spy(&a.bar, &ActiveBar::ToolClick);
    QSignalSpy zu(&a.bar, &ActiveBar::BandClose);
    // PopupBand blocks until the menu closes, so the checks are queued beforehand and run inside
    // the menu's own event loop.
    QTimer::singleShot(50, [&] {
        QMenu* m = a.bar.lastPopup();
        ASSERT_NE(m, nullptr);
        // A failed check closes the menu all the same.
        const auto zu = qScopeGuard([m] { m->close(); });
        // The title line, two entries.
        ASSERT_EQ(m->actions().size(), 3);
        EXPECT_EQ(m->actions()[0]->text(), QStringLiteral("Titel"));
        EXPECT_TRUE(m->actions()[0]->isSeparator());
        // A click on the locked entry must report nothing. Escape then closes the menu, which lets
        // PopupBand return.
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions()[2]).center());
        QTest::keyClick(m, Qt::Key_Escape);
    });
    a.bar.PopupBand(pop, QPoint(10, 10));
    EXPECT_EQ(spy.count(), 0);
    // This is the spy on BandClose, not the guard of the same name inside the lambda: closing is
    // reported once.
    EXPECT_EQ(zu.count(), 1);
}

// Return in a pop-up takes the entry shown as the default, not the first one.
TEST(ActiveBar, ReturnImPopupNimmtDenVorgabeEintrag)
{
    Aufbau a;
    Band* pop = a.bar.AddBand(QStringLiteral("pop"), ddBTPopup);
    Tool* titel = pop->Tools.Add(-1, QString());
    titel->ToolType = ddTTSeparator;
    titel->Caption = QStringLiteral("Neuer Datensatz");
    pop->Tools.Add(0, QStringLiteral("eins"))->Caption = QStringLiteral("Eins");
    Tool* zwei = pop->Tools.Add(1, QStringLiteral("zwei"));
    zwei->Caption = QStringLiteral("Zwei");
    zwei->Default = true;
    QSignalSpy spy(&a.bar, &ActiveBar::ToolClick);
    QTimer::singleShot(50, [&] {
        QMenu* m = a.bar.lastPopup();
        ASSERT_NE(m, nullptr);
        // The default entry is already active when the menu opens, which is why Return alone takes
        // it.
        EXPECT_EQ(m->activeAction(), m->defaultAction());
        QTest::keyClick(m, Qt::Key_Return);
        // Should Return not have closed the menu, Escape does; otherwise PopupBand would not come
        // back and the test would hang.
        if (m->isVisible()) QTest::keyClick(m, Qt::Key_Escape);
    });
    a.bar.PopupBand(pop, QPoint(10, 10));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<Tool*>()->Name, QStringLiteral("zwei"));
}

// A pop-up's title is a heading, not an entry: the first Down goes to the first entry that can be
// chosen (past a locked one), and Return takes it.
TEST(ActiveBar, PfeilUntenImPopupMitTitelGehtZumErstenEintrag)
{
    Aufbau a;
    Band* pop = a.bar.AddBand(QStringLiteral("pop"), ddBTPopup);
    Tool* titel = pop->Tools.Add(-1, QString());
    titel->ToolType = ddTTSeparator;
    titel->Caption = QStringLiteral("Tabellen-Funktionen");
    Tool* gesperrt = pop->Tools.Add(0, QStringLiteral("designer"));
    gesperrt->Caption = QStringLiteral("Tabellen-Designer aufrufen");
    // Locked, and placed directly below the title, so that Down has two lines to pass before it
    // reaches "drucken".
    gesperrt->Enabled = false;
    pop->Tools.Add(1, QStringLiteral("drucken"))->Caption = QStringLiteral("Tabelle ausdrucken");
    pop->Tools.Add(2, QStringLiteral("abbruch"))->Caption = QStringLiteral("Abbruch");
    QSignalSpy spy(&a.bar, &ActiveBar::ToolClick);
    QTimer::singleShot(50, [&] {
        QMenu* m = a.bar.lastPopup();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->activeAction(), nullptr);   // nothing preselected
        // One Down must pass both the title and the locked entry; Return then reports "drucken",
        // the third line of the menu.
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
        if (m->isVisible()) QTest::keyClick(m, Qt::Key_Escape);
    });
    a.bar.PopupBand(pop, QPoint(10, 10));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<Tool*>()->Name, QStringLiteral("drucken"));
}

TEST(ActiveBar, AnpassenFuegtBefehleHinzuUndMeldetDieAenderung)
{
    Aufbau a;
    a.bar.SetLocalizationText(9, QStringLiteral("Wirklich?"));
    AnpassenDialog dlg(&a.bar, &a.fenster);
    EXPECT_FALSE(dlg.geaendert());
    // The tool is named as it stands in the bar's own collection, where the fixture put Extra with
    // ID 500; it is added behind A and B as the third.
    dlg.befehlHinzufuegen(QStringLiteral("leiste"), QStringLiteral("Extra"));
    Band* leiste = a.bar.Bands(QStringLiteral("leiste"));
    ASSERT_EQ(leiste->Tools.Count(), 3);
    EXPECT_EQ(leiste->Tools.Item(2)->ID, 500);
    // No RecalcLayout is called here: the dialog has to bring the change to the window by itself.
    EXPECT_EQ(a.bar.toolBarOf(QStringLiteral("leiste"))->actions().size(), 3);
    EXPECT_TRUE(dlg.geaendert());
    // Removes by position, counted from 0: A goes and B moves up to its place.
    dlg.toolEntfernen(QStringLiteral("leiste"), 0);
    EXPECT_EQ(leiste->Tools.Item(0)->Name, QStringLiteral("B"));
    dlg.bandSichtbarSetzen(QStringLiteral("msb"), false);
    EXPECT_FALSE(a.bar.Bands(QStringLiteral("msb"))->Visible);
    EXPECT_EQ(dlg.tabs()->tabText(0), QStringLiteral("Symbolleiste"));
}

TEST(Dateien, FindetDateinamenOhneRuecksichtAufGrossKlein)
{
    TestFolder dir;
    const QString echt = dir.write(QStringLiteral("Sichern32.ICO"), "x");
    EXPECT_EQ(dateiSuchen(dir.file(QStringLiteral("sichern32.ico"))), echt);
    // When nothing matches in any spelling, the path comes back as it was asked for, not as an
    // empty string.
    EXPECT_EQ(dateiSuchen(dir.file(QStringLiteral("Fehlt32.ico"))), dir.file(QStringLiteral("Fehlt32.ico")));
}
