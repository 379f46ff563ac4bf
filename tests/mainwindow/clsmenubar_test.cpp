/*
 * Tests how a text list of tools, split by bars and semicolons, becomes the tool bar of a work
 * window. The first test calls the parser alone; the other two build an Arbeitsfenster, which
 * sends kListe through clsMenuBar into an ActiveBar, and read the band "mitb" back. Settings have
 * to be written before the Arbeitsfenster is constructed, because its constructor already builds
 * the band. In the last test a layout file in the fixture's folder links the separate windows.
 */
#include "fixture.h"

#include "mainwindow/clsmenubar.h"

#include <QMainWindow>
#include <QToolBar>

using namespace hauptfenster;
using namespace toolbar;

TEST(Menutext, ZerlegtEintraegeUndFelder)
{
    // Three entries: the empty middle part turns into a separator and still uses up number 2, so
    // "B" gets id 3. Empty caption and icon fields fall back to the name.
    const auto e = menutextZerlegen(QStringLiteral("A;&A;;Tip;F5||B;;;;"));
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].id, 1);
    EXPECT_EQ(e[0].name, QStringLiteral("A"));
    EXPECT_EQ(e[0].caption, QStringLiteral("&A"));
    EXPECT_EQ(e[0].icon, QStringLiteral("A"));
    EXPECT_EQ(e[0].tooltip, QStringLiteral("Tip"));
    EXPECT_EQ(e[0].kuerzel, QStringList{QStringLiteral("F5")});
    EXPECT_TRUE(e[1].trennlinie);
    EXPECT_EQ(e[1].name, QStringLiteral("Trennlinie"));
    EXPECT_EQ(e[2].id, 3);
    EXPECT_EQ(e[2].caption, QStringLiteral("B"));
    EXPECT_EQ(e[2].icon, QStringLiteral("B"));
    EXPECT_TRUE(e[2].tooltip.isEmpty());
    EXPECT_TRUE(e[2].kuerzel.isEmpty());

    // Separators from leading, trailing and lone bars.
    struct Fall {
        const char* liste;
        std::vector<bool> trenn;
    };
    // A bar always divides, so "A||B|" gives four parts: A, empty, B, empty. Even the empty list
    // yields one part and with it one separator.
    const Fall faelle[] = {
        {"|A", {true, false}},
        {"A|", {false, true}},
        {"", {true}},
        {"A||B|", {false, true, false, true}},
    };
    for (const Fall& f : faelle) {
        const auto r = menutextZerlegen(QString::fromLatin1(f.liste));
        std::vector<bool> t;
        for (const auto& x : r) t.push_back(x.trennlinie);
        EXPECT_EQ(t, f.trenn) << f.liste;
    }

    // Blanks trimmed, a sixth field ignored, several shortcuts.
    const auto g = menutextZerlegen(QStringLiteral(" Neu ; Neu<F9> ;Speichern;Tipp;Alt+B, F8 ;sechstes"));
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].name, QStringLiteral("Neu"));
    EXPECT_EQ(g[0].caption, QStringLiteral("Neu<F9>"));
    EXPECT_EQ(g[0].icon, QStringLiteral("Speichern"));
    EXPECT_EQ(g[0].kuerzel, (QStringList{QStringLiteral("Alt+B"), QStringLiteral("F8")}));
    // The plus sign in a name does not make a shortcut; only the fifth field does, and it is empty
    // after the last semicolon.
    const auto h = menutextZerlegen(QStringLiteral("Jahr + 1;;PfeilRechts;Auswertungsjahr um 1 Jahr erhöhen;"));
    EXPECT_EQ(h[0].caption, QStringLiteral("Jahr + 1"));
    EXPECT_TRUE(h[0].kuerzel.isEmpty());
}

namespace {

// The third entry is a lone semicolon, not an empty part, and still counts as a separator. It
// takes number 3, so "Drucken" has ID 4.
const QString kListe = QStringLiteral("Neu;&Neu;;Neuer Satz;Alt+N|Löschen;&Löschen;;;|;|Drucken;;;Drucken;Alt+B,F8");

// Members are destroyed in reverse order, so the bar goes before the window it is attached to.
struct Arbeitsfenster {
    QMainWindow fenster;
    ActiveBar bar;
    clsMenuBar mb;
    explicit Arbeitsfenster(const QString& datei = QStringLiteral("MenuTest.cb2"))
    {
        bar.Attach(&fenster);
        clsMenuBar::fensterBandsAnlegen(&bar);
        mb.theBar(datei, kListe, &bar);
    }
    Band* mitb() const { return bar.Bands(QStringLiteral("mitb")); }
};

} // namespace

TEST_F(Hauptfenster, WerkzeugleisteAusDerTextliste)
{
    wertSetzen(QStringLiteral("IconFensterToolbarKlein"), false);
    wertSetzen(QStringLiteral("IconFensterToolbarTextanzeige"), 0);
    wertSetzen(QStringLiteral("LöschsperreStammdaten"), true);
    wertSetzen(QStringLiteral("IconFensterLeisteSchliessbar"), true);
    Arbeitsfenster a;
    Band* m = a.mitb();
    ASSERT_EQ(m->Tools.Count(), 4);
    Tool* drucken = m->Tools.Item(3);
    EXPECT_EQ(drucken->ID, 4);
    EXPECT_EQ(drucken->ShortCuts.size(), 2);
    EXPECT_TRUE(drucken->PictureFile.endsWith(QStringLiteral("Drucken32.ICO"))) << drucken->PictureFile.toStdString();
    EXPECT_EQ(drucken->Style, ddSStandard);
    EXPECT_EQ(m->Tools.Item(2)->ToolType, ddTTSeparator);
    EXPECT_FALSE(m->Tools(QStringLiteral("Löschen"))->Visible);
    // The mask covers both flags, so equality proves that closing is on and removing is off.
    EXPECT_EQ(m->Flags & (ddBFRemovable | ddBFCloseWork), ddBFCloseWork);
    EXPECT_EQ(a.bar.toolBarOf(QStringLiteral("mitb"))->actions().size(), 3);   // Löschen hidden
    EXPECT_EQ(a.bar.LocalizationText(43), QStringLiteral("Strg+"));

    // Customise pop-up: "Unten" carries no mark at text position 0; "Groß" shows small pictures no more.
    a.bar.ClickToolByName(QStringLiteral("mpTextunten"));
    EXPECT_EQ(drucken->CaptionPosition, ddCPBelow);
    EXPECT_EQ(drucken->Style, ddSIconText);
    a.bar.ClickToolByName(QStringLiteral("mpklein"));
    EXPECT_TRUE(drucken->PictureFile.endsWith(QStringLiteral("Drucken16.ICO")));
    // A reset restores the configured size and text position and keeps the lock.
    emit a.bar.Reset(QStringLiteral("mitb"));
    EXPECT_TRUE(drucken->PictureFile.endsWith(QStringLiteral("Drucken32.ICO")));
    EXPECT_EQ(drucken->Style, ddSStandard);
    EXPECT_FALSE(m->Tools(QStringLiteral("Löschen"))->Visible);

    // This band plays the pop-up about to open. The handler hides the entry it finds and appends
    // three of its own, 1 + 3 = 4.
    Band sys(&a.bar, QStringLiteral("SysCustomize"), ddBTPopup);
    sys.Tools.Add(0, QStringLiteral("Anpassen"));
    bool cancel = false;
    emit a.bar.BandOpen(&sys, &cancel);
    ASSERT_EQ(sys.Tools.Count(), 4);
    EXPECT_FALSE(sys.Tools.Item(0)->Visible);
    EXPECT_EQ(sys.Tools.Item(3)->Caption, QStringLiteral("Texte ändern..."));
    EXPECT_TRUE(a.bar.Bands(QStringLiteral("mpAnpassenText"))->Tools.Item(0)->Checked);
}

TEST_F(Hauptfenster, GespeicherteLeisteGehtDerTextlisteVor)
{
    {
        // The block destroys the first window before the second is built, so the changed caption
        // can reach it through the file alone.
        Arbeitsfenster a;
        a.mitb()->Tools.Item(0)->Caption = QStringLiteral("Anlegen");
        ASSERT_TRUE(a.bar.Save(dir.file(QStringLiteral("MenuTest.cb2"))));
    }
    {
        Arbeitsfenster b;
        EXPECT_EQ(b.mitb()->Tools.Item(0)->Caption, QStringLiteral("Anlegen"));
        EXPECT_EQ(b.mitb()->Tools.Count(), 4);
    }
    // The saved file still exists, but with this setting the text list wins and the caption is
    // "&Neu" again.
    wertSetzen(QStringLiteral("IconFensterFixierenKomplett"), true);
    Arbeitsfenster c;
    EXPECT_EQ(c.mitb()->Tools.Item(0)->Caption, QStringLiteral("&Neu"));
}
