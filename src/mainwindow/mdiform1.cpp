/*
 * Runs the main window: it restores size and toolbar layout, shows work windows in the MDI area
 * and carries out the commands of menus and toolbars. ActiveBar21 holds the menus, bars and status
 * line, ActiveBar22 just the pop-up of PopupAuswahl. A click goes to ActiveBar21_ToolClick, which
 * finds the command by the tool's name, checks that it can run and may ask for a password, then
 * hands it to a window, dialog, maintenance or internal handler. Databases, dialogs and window
 * factories are reached through umgebung(), options through wert and wertSetzen. On closing, the
 * work windows go first, then settings and layout are written once.
 */
#include "mainwindow/mdiform1.h"
#include "platform/ui/bilddatei.h"

#include "mainwindow/about.h"
#include "mainwindow/befehle.h"
#include "mainwindow/hauptlayout.h"
#include "mainwindow/textesymbolleiste.h"
#include "mainwindow/umgebung.h"
#include "platform/toolbar/anpassen.h"
#include "platform/toolbar/dateien.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/fensterfokus.h"
#include "platform/ui/fenstertasten.h"
#include "platform/ui/schriftwahl.h"
#include "platform/ui/fokusband.h"
#include "platform/vb/fehler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTime>
#include <QToolBar>
#include <cmath>

namespace hauptfenster {

using namespace toolbar;

namespace {

// Set by the constructor and cleared by the destructor, so hauptfenster() gives null before and
// after the window's life.
MDIForm1* g_haupt = nullptr;

// An inch has 1440 twips, so 96 dpi gives 15 twips per pixel and 144 dpi gives 10. Without a
// screen, or with a resolution of 0 or less, 96 dpi is assumed, so the result can be divided by.
double twipsProPixel()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

const QString kAlle = QStringLiteral("AlleMandanten");
const QString kFenster = QStringLiteral("FensterStatus");
const QString kBitteWarten = QStringLiteral("Bitte warten! Programmteil wird geladen...");

// The texts of the customise dialog by number.
const std::pair<int, const char16_t*> kAnpassenTexte[] = {
    {0, u"Anpassen"}, {1, u"Symbolleiste"}, {2, u"Neu"}, {3, u"Neue Symbolleiste anlegen"},
    {4, u"Name der Symbolleiste"}, {5, u"Umbenennen"}, {6, u"Symbolleiste umbenennen"}, {7, u"Löschen"},
    {8, u"Symbolleiste löschen"}, {9, u"Sind Sie sicher, dass Sie die Symbolleiste löschen wollen?"},
    {10, u"Zurücksetzen"}, {11, u"Befehle"}, {12, u"Optionen"}, {13, u"Symbole vergrößern"},
    {14, u"Quickinfo anzeigen"}, {15, u"Tastenkombinationen in Quickinfo anzeigen"}, {16, u"Menüanimation"},
    {17, u"(Keine)"}, {18, u"Abwechselnd"}, {19, u"Entfalten"}, {20, u"Abrollen"}, {21, u"Tastatur..."},
    {22, u"Schließen"}, {24, u"Abbruch"}, {25, u"Kategorien"}, {26, u"Befehle"},
    {27, u"Neue Tastenkombination drücken"}, {28, u"Momentane Tastenkombination"}, {29, u"Zuweisen"},
    {30, u"Entfernen"}, {31, u"Alle zurücksetzen"}, {32, u"Beschreibung"}, {33, u"Anpassen.."},
    {34, u"Tastenkombinationen anpassen"}, {35, u"Menüs zeigen zuletzt verwendete Befehle zuerst an"},
    {36, u"Nach kurzer Verzögerung vollständige Menüs anzeigen"}, {37, u"Zurücksetzen"},
    {38, u"Weitere Optionen"}, {39, u"Personalisierte Menüs"}, {40, u"Befehlsbeschreibung"},
    {41, u"Weitere Schaltflächen"}, {43, u"Strg+"}, {44, u"Umschalt+"}, {45, u"Auswahl ändern"},
    {46, u"Minimieren"}, {47, u"Wiederherstellen"}, {48, u"Schließen"},
};

// Cuts at the first NUL character; a key that holds nothing before it counts as empty, and the
// callers then load no picture.
QString ohneNull(const QString& s)
{
    const int i = s.indexOf(QChar(0));
    return i < 0 ? s : s.left(i);
}

// Reads a switch from the settings file in its various spellings: "True", "wahr" and any number
// other than 0 are on, so "-1" is on. Empty text, "0" and words it does not know are off.
bool alsWahr(const QString& s)
{
    const QString t = s.trimmed().toLower();
    if (t == u"true" || t == u"wahr") return true;
    if (t == u"false" || t == u"falsch" || t.isEmpty()) return false;
    return t.toDouble() != 0;
}

} // namespace

MDIForm1* hauptfenster() { return g_haupt; }

// The order counts: the MDI area exists before the toolbars attach to it, and both toolbars and
// the status functions exist before MDIForm_Load, which uses them.
MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent)
{
    // Set first, so that code called from the rest of the constructor already finds the window.
    g_haupt = this;
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Torvala 2.0"));
    setWindowIcon(ui::symbolLaden(dateiSuchen(umgebung().grafikVerzeichnis + QStringLiteral("Torvala32.ICO"))));
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);

    ActiveBar21 = new ActiveBar(this);
    ActiveBar21->Attach(this, m_mdi);
    ActiveBar22 = new ActiveBar(this);
    ActiveBar22->Attach(this, m_mdi);
    // Created once and kept empty between uses; PopupAuswahl fills it and clears it again.
    ActiveBar22->AddBand(QStringLiteral("miPopup"), ddBTPopup)->Caption = QStringLiteral("Band1");

    connect(ActiveBar21, &ActiveBar::ToolClick, this, &MDIForm1::ActiveBar21_ToolClick);
    connect(ActiveBar21, &ActiveBar::BandOpen, this, &MDIForm1::ActiveBar21_BandOpen);
    connect(ActiveBar21, &ActiveBar::BandClose, this, &MDIForm1::ActiveBar21_BandClose);
    connect(ActiveBar21, &ActiveBar::CustomizeEnd, this, &MDIForm1::ActiveBar21_CustomizeEnd);
    connect(ActiveBar21, &ActiveBar::WhatsThisHelp, this, &MDIForm1::ActiveBar21_WhatsThisHelp);
    connect(ActiveBar22, &ActiveBar::ToolClick, this, &MDIForm1::ActiveBar22_ToolClick);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { HtmlHilfe(1, 0); });
    // The keys the work windows' system menu shows hold whether it is open or not.
    auto* schliessen = new QShortcut(kuerzelLesen(QStringLiteral("Control+F4")), this);
    schliessen->setContext(Qt::WindowShortcut);
    connect(schliessen, &QShortcut::activated, this, [this] {
        // close() lets the window refuse, and without an active work window the key does nothing.
        if (QMdiSubWindow* sw = m_mdi->activeSubWindow()) sw->close();
    });
    auto* naechstes = new QShortcut(kuerzelLesen(QStringLiteral("Control+F6")), this);
    naechstes->setContext(Qt::WindowShortcut);
    connect(naechstes, &QShortcut::activated, this, [this] {
        // A passing tool with just ID and name is enough, because the dispatcher looks the command
        // up by name. The key thus goes through the same checks as a click.
        Tool t(8003, QStringLiteral("Nächstes Fenster"));
        ActiveBar21_ToolClick(&t);
    });

    // Asked anew at each use, so the answer is the content of the window active at that moment, or
    // null when there is none.
    new ui::Fenstertasten(this, [this]() -> QWidget* {
        const QMdiSubWindow* sw = m_mdi->activeSubWindow();
        return sw ? sw->widget() : nullptr;
    });

    // Both functions capture this window, which is why the destructor has to take them back.
    ui::setStatusSink([this](const QString& t) { setHilfe(t); });
    ui::setStatusQuelle([this] { return Hilfe(); });
    ui::FokusBandEinrichten(this);
    ui::fensterFokusEinrichten(m_mdi);
    // Last, since it fills the toolbars and writes the first status text.
    MDIForm_Load();
}

// Takes back the status functions before the window goes, as a later status text would otherwise
// call into a destroyed object. g_haupt is cleared only while it still names this window.
MDIForm1::~MDIForm1()
{
    ui::setStatusSink({});
    ui::setStatusQuelle({});
    if (g_haupt == this) g_haupt = nullptr;
}

// Directory and name are joined as they are, so programmVerzeichnis must end with a separator.
// ".cb2" gives "TorvalaMenu.cb2".
QString MDIForm1::layoutDatei(const QString& endung) const
{
    return umgebung().programmVerzeichnis + QStringLiteral("TorvalaMenu") + endung;
}

// Answers with vorgabe when no reading function is set.
QString MDIForm1::iniLesen(const QString& abschnitt, const QString& schluessel, const QString& vorgabe) const
{
    const auto& f = umgebung().iniLesen;
    return f ? f(abschnitt, schluessel, vorgabe) : vorgabe;
}

void MDIForm1::iniSchreiben(const QString& abschnitt, const QString& schluessel, const QVariant& wert) const
{
    const auto& f = umgebung().iniSchreiben;
    // A value without a text form loses only its own key.
    if (!f || !wert.isValid()) return;
    // An error in one write is caught here, so the keys after it are still written.
    vb::weiterBeiFehler([&] {
        f(abschnitt, schluessel, wert);
    });
}

// ---------------------------------------------------------------- load and unload

void MDIForm1::MDIForm_Load()
{
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect sg = s->availableGeometry();
        // Four fifths of the screen, but no smaller than the 1024 x 703 the work windows are laid
        // out for as far as the screen goes: four fifths of a small screen leave the master data
        // and booking windows wider and taller than their room. Shown, it fits its frame in.
        const int w = std::min(sg.width(), std::max(int(sg.width() * 0.8), 1024));
        // An available area of 1920 x 1040 gives 1536 x 832. On 1280 x 720 four fifths would be
        // 576 high, so 703 applies and the window becomes 1024 x 703. On 800 x 600 the screen is
        // the limit.
        const int h = std::min(sg.height(), std::max(int(sg.height() * 0.8), 703));
        setGeometry(sg.x() + (sg.width() - w) / 2, sg.y() + (sg.height() - h) / 2, w, h);
        // Remembered so that rahmenEinpassen can tell whether the window has been resized since.
        m_entwurfsgroesse = QSize(w, h);
        m_rahmenEinpassen = true;
    }
    // Optional; MDIForm_Unload calls the counterpart at its end.
    if (const auto& f = umgebung().plattform.DruckJobOeffnen) f();
    ActiveBar21->AutoSize = true;

    // The designed layout comes first, so there are menus even when no saved layout exists.
    hauptLayoutAufbauen(ActiveBar21);
    if (QFileInfo(dateiSuchen(layoutDatei(QStringLiteral(".cb2")))).isFile()) {
        // The change file is applied only after the base layout has loaded. MDIForm_Unload writes
        // the two together, and changes without their base would have nothing to refer to.
        if (ActiveBar21->Load(dateiSuchen(layoutDatei(QStringLiteral(".cb2"))))
            && QFileInfo(dateiSuchen(layoutDatei(QStringLiteral(".chg")))).isFile())
            ActiveBar21->LoadLayoutChanges(dateiSuchen(layoutDatei(QStringLiteral(".chg"))));
    }
    if (Band* msb = ActiveBar21->Bands(QStringLiteral("msb"))) {
        // The preset "-1" reads as on, so a missing key shows the status line.
        msb->Visible = alsWahr(iniLesen(kAlle, QStringLiteral("Statuszeile"), QStringLiteral("-1")));
        // The client fields show the open client; the saved layout keeps the last session's.
        for (const char* name : {"AktiverMandant", "Buchungsjahr", "MandantSuchname"})
            if (Tool* t = msb->Tools(QString::fromLatin1(name))) {
                t->Caption.clear();
                t->ToolTipText.clear();
            }
    }

    // A loaded layout may already have this band; the test keeps it from being created twice.
    if (!ActiveBar21->Bands(QStringLiteral("MDIListe"))) {
        Band* b = ActiveBar21->AddBand(QStringLiteral("MDIListe"), ddBTNormal);
        b->Caption = QStringLiteral("Fensterliste");
        Tool* t = b->Tools.Add(4875, QStringLiteral("OffeneMDIListe"));
        t->ToolType = ddTTWindowList;
    }
    // Adds a command that the layout does not have yet. It does nothing when the band is missing
    // or already has the tool, so repeated starts with a saved layout do not pile up entries. The
    // same tool also goes to the customise list if that lacks it.
    auto ergaenzen = [this](const QString& bandName, int index, int id, const QString& name, const QString& caption,
                            const QString& tipp, int fn, const QString& kategorie, const QString& tag) {
        Band* b = ActiveBar21->Bands(bandName);
        if (!b || b->Tools(name)) return;
        Tool neu(id, name);
        neu.Caption = caption;
        neu.Description = tipp;
        neu.ToolTipText = tipp;
        neu.Funktion = fn;
        neu.Category = kategorie;
        neu.Tag = tag;
        // A first picture in the small size; ToolbarGrundeinstellung below loads the one that fits
        // the band and the option.
        if (!tag.isEmpty()) neu.LoadPicture(dateiSuchen(umgebung().grafikVerzeichnis + tag + QStringLiteral("16.ico")));
        if (!ActiveBar21->Tools(name)) ActiveBar21->Tools.Insert(ActiveBar21->Tools.Count(), neu);
        // The insert index counts from 0.
        b->Tools.Insert(index, neu);
    };
    // In the designed band index 6 is "OptionenDatensicherung", so the new entry goes directly
    // before it, behind the separator.
    ergaenzen(QStringLiteral("Optionen"), 6, 445, QStringLiteral("ErweitertesSicherheitskonzept"),
              QStringLiteral("Erweitertes Sicherheitskonzept"),
              QStringLiteral("Einstellungen für das erweiterte Sicherheitskonzept vornehmen"), 41,
              QStringLiteral("Optionen"), QStringLiteral("Sicherheit"));
    // The designed band has five rows, so index 5 appends.
    ergaenzen(QStringLiteral("Reparatur"), 5, 380, QStringLiteral("ReparaturUmkopieren"),
              QStringLiteral("Umkopieren in neuen Mandanten"),
              QStringLiteral("Den aktiven Mandanten in einen neuen Mandanten komplett umkopieren"), 0, QString(),
              QString());
    // Index 11 is the separator before "StammdatenReparatur" in the design, so "Archiv" follows
    // "StammdatenBuchungsjahrlöschen".
    ergaenzen(QStringLiteral("Stammdaten"), 11, 377, QStringLiteral("Archiv"),
              QStringLiteral("Archivierung / Betriebsprüfung"),
              QStringLiteral("Daten für ein Jahres-Archiv oder eine Betriebsprüfung aufbereiten"), 42, QString(),
              QString());

    // Has to follow the last insertion, because it goes through the tools present at that moment
    // to load pictures, set text positions and enable commands.
    ToolbarGrundeinstellung(false);
    setHilfe(QString());
}

// Puts back the state that MDIForm_Unload stored: "2" maximises over the design size, "0" restores
// position and size. With "1", written when the window was closed minimised, or with no value, the
// window keeps its design size.
void MDIForm1::FensterStatusAnwenden()
{
    const QString state = iniLesen(kFenster, QStringLiteral("State"), QString()).trimmed();
    if (state == u"2") {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (state != u"0") return;
    const double tpp = twipsProPixel();
    QRect g = geometry();
    // Hands a stored number to setzen both as twips and as pixels: "1530,5" becomes 1530.5 and, at
    // 15 twips per pixel, 102. A missing or unreadable value does not call setzen, so that side
    // keeps its present value.
    auto lesen = [&](const char* key, auto setzen) {
        // The unload wrote the twips as the program writes numbers, with a decimal comma.
        QString text = iniLesen(kFenster, QString::fromLatin1(key), QString()).trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = text.toDouble(&ok);
        // Limited to a million pixels either way before the conversion, as a wild number in the
        // file would not fit an int.
        if (ok && std::isfinite(v)) setzen(v, int(std::lround(std::clamp(v / tpp, -1e6, 1e6))));
    };
    // moveTop and moveLeft shift the rectangle and keep its size; setTop would change the height
    // as well.
    lesen("Top", [&](double, int v) { g.moveTop(v); });
    lesen("Left", [&](double, int v) { g.moveLeft(v); });
    // A size of 0 or less is no size the window ever had: it keeps its design size.
    lesen("Height", [&](double twips, int v) {
        // The test uses the stored twips, since v may have been rounded. A positive height below
        // 100 pixels is raised to 100.
        if (twips > 0) g.setHeight(std::max(v, 100));
    });
    lesen("Width", [&](double twips, int v) {
        if (twips > 0) g.setWidth(std::max(v, 100));
    });
    // Stored on a larger screen, the window comes back whole on this one: no smaller than it
    // must be, moved and narrowed to fit.
    const QScreen* bildschirm = QGuiApplication::screenAt(g.center());
    // No screen contains the centre when, for instance, the window was stored on a monitor that is
    // no longer connected; the window's present screen is used then.
    if (!bildschirm) bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (bildschirm) {
        const QRect frei = bildschirm->availableGeometry();
        // The size is limited before the position: only then is the upper bound in the two clamps
        // below not smaller than the lower one, which std::clamp requires.
        g.setWidth(std::min(g.width(), frei.width()));
        g.setHeight(std::min(g.height(), frei.height()));
        // right() of a QRect is left plus width minus 1, hence the + 1. On a screen from 0 to 1919
        // a window 1500 wide may start at 420 at most.
        g.moveLeft(std::clamp(g.left(), frei.left(), frei.right() + 1 - g.width()));
        g.moveTop(std::clamp(g.top(), frei.top(), frei.bottom() + 1 - g.height()));
    }
    setGeometry(g);
    // Without a design size, rahmenEinpassen fits the restored window in without asking whether
    // its size has changed.
    m_entwurfsgroesse = QSize();
    m_rahmenEinpassen = true;
    // A window not shown yet is fitted by event() after its Show event.
    if (isVisible()) rahmenEinpassen();
}

// Shrinks and moves the window so that its frame, too, lies on the screen. It does so once:
// event() calls it several times, and the first call that knows the frame's size settles the
// matter and clears the flag.
void MDIForm1::rahmenEinpassen()
{
    // The frame's widths are the difference between outer and inner rectangle. They are all 0 as
    // long as the window system has not reported a frame.
    const QRect aussen = frameGeometry(), innen = geometry();
    const QMargins rand(innen.left() - aussen.left(), innen.top() - aussen.top(), aussen.right() - innen.right(),
                        aussen.bottom() - innen.bottom());
    // Returns with the flag still set, so a later call can try again once the frame is known or
    // the window is back to normal size.
    if (!m_rahmenEinpassen || rand.isNull() || windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    // The design size is fitted in only as long as nobody has sized the window otherwise.
    if (m_entwurfsgroesse.isValid() && innen.size() != m_entwurfsgroesse) {
        m_rahmenEinpassen = false;
        return;
    }
    // Cleared before setGeometry, whose own move and resize events would otherwise ask for another
    // fitting.
    m_rahmenEinpassen = false;
    const QScreen* bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!bildschirm) return;
    // geometry() is the inner rectangle, so the room is reduced by the frame: with 8 pixels at the
    // sides and bottom and 31 at the top, 1920 x 1040 leaves 1904 x 1001 for it.
    const QRect frei = bildschirm->availableGeometry().marginsRemoved(rand);
    QRect g = innen;
    g.setWidth(std::min(g.width(), frei.width()));
    g.setHeight(std::min(g.height(), frei.height()));
    g.moveLeft(std::clamp(g.left(), frei.left(), frei.right() + 1 - g.width()));
    g.moveTop(std::clamp(g.top(), frei.top(), frei.bottom() + 1 - g.height()));
    if (g != innen) setGeometry(g);
}

// Ends in one of two ways: a work window refuses and the event is ignored, though windows closed
// before it stay closed, or the unload runs and the event is accepted.
void MDIForm1::closeEvent(QCloseEvent* e)
{
    // The work windows close first, each with its own closing code; one that stays keeps the
    // program running.
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (!w->close()) {
            e->ignore();
            return;
        }
    MDIForm_Unload();
    e->accept();
}

void MDIForm1::MDIForm_Unload()
{
    // A window can receive a close event more than once, and the unload must not close the
    // database or write the settings a second time.
    if (m_entladen) return;
    m_entladen = true;
    // An error while closing the database does not keep the settings and the layout from being
    // saved.
    vb::weiterBeiFehler([&] {
        if (const auto& f = umgebung().kern.HauptdatenbankSchliessen) f();
    });

    // The window state and the options go to the settings file in one save.
    const std::shared_ptr<void> sammlung = umgebung().iniSammeln ? umgebung().iniSammeln() : nullptr;
    // The three values are those FensterStatusAnwenden reads back; full screen is stored as
    // maximised.
    int state = 0;
    if (isMinimized()) state = 1;
    else if (isMaximized() || isFullScreen()) state = 2;
    iniSchreiben(kFenster, QStringLiteral("State"), state);
    // Minimised or maximised geometry is not worth keeping, so the position and size of the last
    // normal state remain in the file.
    if (state == 0) {
        const double tpp = twipsProPixel();
        // The inner rectangle, the same one that FensterStatusAnwenden sets. Storing the outer one
        // would shift the window by its frame at each start.
        const QRect g = geometry();
        iniSchreiben(kFenster, QStringLiteral("Top"), float(g.y() * tpp));
        iniSchreiben(kFenster, QStringLiteral("Left"), float(g.x() * tpp));
        iniSchreiben(kFenster, QStringLiteral("Height"), float(g.height() * tpp));
        iniSchreiben(kFenster, QStringLiteral("Width"), float(g.width() * tpp));
    }
    iniSchreiben(kFenster, QStringLiteral("Child State"), wahr(QStringLiteral("Child State")));

    const QFont prog = wert(QStringLiteral("ProgrammSchrift")).value<QFont>();
    const QFont leiste = wert(QStringLiteral("SymbolleistenSchrift")).value<QFont>();
    const Band* msb = ActiveBar21->Bands(QStringLiteral("msb"));
    // For options whose key in the settings file equals their name in the program. The ones named
    // differently are written singly, such as "Datenlaufwerk" from "DatenVerzeichnis".
    auto option = [&](const QString& k) { iniSchreiben(kAlle, k, wert(k)); };
    option(QStringLiteral("ErweiterteBuchstabensuche"));
    option(QStringLiteral("ReportdateiNichtÄnderbar"));
    option(QStringLiteral("LöschsperreStammdaten"));
    iniSchreiben(kAlle, QStringLiteral("Schriftart"), prog.family());
    iniSchreiben(kAlle, QStringLiteral("Schriftpoint"), prog.pointSizeF());
    // Without the band the status line counts as shown, matching the preset used at loading.
    iniSchreiben(kAlle, QStringLiteral("Statuszeile"), msb ? msb->Visible : true);
    option(QStringLiteral("VariableFontGröße"));
    iniSchreiben(kAlle, QStringLiteral("Datenlaufwerk"), wert(QStringLiteral("DatenVerzeichnis")));
    iniSchreiben(kAlle, QStringLiteral("Aktiver Mandant"), wert(QStringLiteral("AktuelleMandantNr")));
    for (const char* k : {"DruckKopienManuell", "EingabefelderHervorheben", "KontenSaldoForm", "TabellenOhneZebramuster",
                          "AlleMandantenEinlesen"})
        option(QString::fromUtf8(k));
    iniSchreiben(kAlle, QStringLiteral("SymbolleistenSchriftart"), leiste.family());
    iniSchreiben(kAlle, QStringLiteral("SymbolleistenSchriftpoint"), leiste.pointSizeF());
    for (const char* k : {"IconHauptToolbarKlein", "IconHauptToolbarTextanzeige", "IconFensterToolbarKlein",
                          "IconFensterToolbarTextanzeige", "EMailDruckMitDialog", "ModaleFensterPositionen",
                          "ReportZielSpeichern", "IconFensterBefehleEntfernbar", "IconFensterLeisteSchliessbar",
                          "IconFensterFixierenAktuell", "IconFensterFixierenKomplett", "AbrechnungenMehrfachAufrufbar",
                          "ErweitertesSicherheitskonzept", "SicherheitskopieTage", "VideoleisteFarbeHintergrund",
                          "VideoleisteFarbeText"})
        option(QString::fromUtf8(k));

    // When a restore has replaced the layout files, Sicherung sets this flag, and saving here
    // would overwrite the restored files with this session's layout.
    if (!m_layoutZurueckgesichert) {
        ActiveBar21->SaveLayoutChanges(layoutDatei(QStringLiteral(".chg")));
        ActiveBar21->Save(layoutDatei(QStringLiteral(".cb2")));
    }
    if (const auto& f = umgebung().plattform.DruckJobSchliessen) f();
}

void MDIForm1::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // An empty text resets the status line to "Bereit", so a hint from another window does not
    // linger.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) setHilfe(QString());
}

bool MDIForm1::event(QEvent* e)
{
    // The last modal window has closed: the main window is the user's again, which counts as its
    // activation even where the window system does not hand it the focus anew (it may have kept
    // it while the modal window was open).
    if (e->type() == QEvent::WindowUnblocked && !QApplication::activeModalWidget()) setHilfe(QString());
    // The window system may tell the frame only a moment after showing the window, and not always
    // with a move: it is looked for a few times in the first seconds. Where no frame is drawn the
    // window stays as placed.
    if (m_rahmenEinpassen) {
        // Five attempts within the first second, since nothing tells when the frame becomes known.
        // After two seconds the flag drops, and from then on the user's own moves are left alone.
        if (e->type() == QEvent::Show) {
            for (const int ms : {0, 50, 200, 500, 1000})
                QTimer::singleShot(ms, this, [this] { rahmenEinpassen(); });
            QTimer::singleShot(2000, this, [this] { m_rahmenEinpassen = false; });
        } else if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
            // Deferred to the next pass of the event loop, because the move or resize is still
            // being handled here.
            QTimer::singleShot(0, this, [this] { rahmenEinpassen(); });
        }
    }
    return QMainWindow::event(e);
}

// Offers the key to listeners of KeyDown first. F1 is passed as 112, its Windows key code, and by
// address, so a listener can replace it; the help opens only if the value is still 112 afterwards.
// Other keys go on to the base class.
void MDIForm1::keyPressEvent(QKeyEvent* e)
{
    int taste = e->key() == Qt::Key_F1 ? 112 : e->key();
    emit ActiveBar21->KeyDown(&taste, int(e->modifiers()));
    if (taste == 112) {
        HtmlHilfe(1, 0);
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// ---------------------------------------------------------------- set-up

void MDIForm1::ToolbarGrundeinstellung(bool NurIconAnzeige)
{
    // The size option applies to the toolbars and the customise list; menus and the other bands
    // get the "32.ico" picture in either case.
    const QString endung = wahr(QStringLiteral("IconHauptToolbarKlein")) ? QStringLiteral("16.ICO")
                                                                          : QStringLiteral("32.ICO");
    const QVariant schrift = wert(QStringLiteral("SymbolleistenSchrift"));
    if (schrift.canConvert<QFont>()) ActiveBar21->SetFont(schrift.value<QFont>());
    // A missing option gives 0 and larger numbers become 4, so the value can serve as index into
    // "mpAnpassenText" below.
    const int textpos = std::clamp(wert(QStringLiteral("IconHauptToolbarTextanzeige")).toInt(), 0, 4);
    const bool schliessbar = wahr(QStringLiteral("IconFensterLeisteSchliessbar"));
    const QString grafik = umgebung().grafikVerzeichnis;
    for (int i = 0; i < ActiveBar21->BandCount(); ++i) {
        Band* b = ActiveBar21->BandItem(i);
        const bool werkzeug = b->Type == ddBTNormal;
        for (const auto& t : b->Tools) {
            const QString key = ohneNull(t->Tag);
            // A tool without a key keeps the picture it has, for example one from the layout file.
            if (!key.isEmpty()) t->LoadPicture(dateiSuchen(grafik + key + (werkzeug ? endung : QStringLiteral("32.ico"))));
            if (werkzeug) {
                t->CaptionPosition = textpos;
                t->Style = textpos == 0 ? ddSStandard : ddSIconText;
            }
        }
        // Set or cleared explicitly, so the option wins over what a saved layout brought. A
        // toolbar without tools keeps its flags.
        if (werkzeug && b->Tools.Count() > 0) b->Flags = schliessbar ? (b->Flags | ddBFClose) : (b->Flags & ~ddBFClose);
    }
    // The customise list uses the toolbars' size, as its commands are meant to be placed there.
    for (const auto& t : ActiveBar21->Tools)
        if (const QString key = ohneNull(t->Tag); !key.isEmpty())
            t->LoadPicture(dateiSuchen(grafik + key + endung));
    if (Band* b = ActiveBar21->Bands(QStringLiteral("mpAnpassenText"))) {
        // The marks are cleared before one is set, so exactly the current choice is ticked.
        for (const auto& t : b->Tools) t->Checked = false;
        if (Tool* t = b->Tools.Item(textpos)) t->Checked = true;
    }
    if (Band* b = ActiveBar21->Bands(QStringLiteral("mpAnpassenGröße"))) {
        for (const auto& t : b->Tools) t->Checked = false;
        // Relies on the band's row order: "mpklein" is index 0, "mpgross" index 1.
        if (Tool* t = b->Tools.Item(wahr(QStringLiteral("IconHauptToolbarKlein")) ? 0 : 1)) t->Checked = true;
    }
    // The dialog texts do not change while the program runs, so only the call from MDIForm_Load
    // passes false and sets them.
    if (!NurIconAnzeige)
        for (const auto& [nr, text] : kAnpassenTexte) ActiveBar21->SetLocalizationText(nr, QString::fromUtf16(text));
    if (ActiveBar21->PersonalizedMenus)
        if (Band* b = ActiveBar21->Bands(QStringLiteral("Optionen")))
            if (Tool* t = b->Tools(QStringLiteral("OptionenMenupersonalisiert"))) t->Checked = true;
    // Passes false because the layout is calculated once, in the next line.
    BefehleFreischalten(false);
    ActiveBar21->RecalcLayout();
}

// Three conditions: the name stands in the command table, a password check exists if the command
// has a function number from 1 up, and fehlend reports nothing missing. Both the greying of tools
// and the dispatcher ask here, so the two cannot disagree.
bool MDIForm1::verfuegbar(const QString& toolName)
{
    const Befehl* b = befehlZu(toolName);
    if (!b) return false;
    const Umgebung& u = umgebung();
    if (b->funktion >= 1 && !u.funktionPasswortPruefen) return false;
    return fehlend(*b, u).isEmpty();
}

// Enables or greys the tools in the bands and in the customise list. Tools whose name is not in
// the command table, such as separators, keep their state.
void MDIForm1::BefehleFreischalten(bool neuZeichnen)
{
    auto pruefen = [](Tool* t) {
        const Befehl* b = befehlZu(t->Name);
        if (!b) return;
        // The number shown with the tool is the code's, whatever a layout file said.
        t->Funktion = b->funktion;
        t->Enabled = verfuegbar(t->Name);
    };
    for (int i = 0; i < ActiveBar21->BandCount(); ++i)
        for (const auto& t : ActiveBar21->BandItem(i)->Tools) pruefen(t.get());
    for (const auto& t : ActiveBar21->Tools) pruefen(t.get());
    if (neuZeichnen) ActiveBar21->RecalcLayout();
}

// ---------------------------------------------------------------- status help and pop-up

void MDIForm1::setHilfe(const QString& text)
{
    // Menu captions can be passed as they are, since the ampersands are removed: "&Konten" shows
    // as "Konten". An empty text, or one of ampersands alone, becomes "Bereit".
    QString t = text;
    t.remove(QLatin1Char('&'));
    if (t.isEmpty()) t = QStringLiteral("Bereit");
    Band* msb = ActiveBar21 ? ActiveBar21->Bands(QStringLiteral("msb")) : nullptr;
    Tool* tool = msb ? msb->Tools(QStringLiteral("Hilfstext")) : nullptr;
    if (!tool) return;
    tool->Caption = t;
    msb->Refresh();
}

// Returns the text as shown, so after an empty setHilfe it answers "Bereit", not an empty text.
QString MDIForm1::Hilfe() const
{
    Band* msb = ActiveBar21->Bands(QStringLiteral("msb"));
    Tool* tool = msb ? msb->Tools(QStringLiteral("Hilfstext")) : nullptr;
    return tool ? tool->Caption : QString();
}

// Notes the choice for PopupAuswahl, which gives each tool its list index as ID.
void MDIForm1::ActiveBar22_ToolClick(Tool* tool)
{
    if (!tool) return;
    mPopupWahl = tool->ID;
    mPopupGewaehlt = true;
}

// Shows the texts as a pop-up and returns the chosen entry counted from 1; the third text has ID 2
// and gives 3. Closing the menu without a choice returns VorgabeAuswahl + 1, so -1 gives 0. A text
// reads "Caption;Icon;Disabled;Checked" with "1" for yes in the last two fields, and an entry with
// an empty caption is a separator that still counts in the numbering.
int MDIForm1::PopupAuswahl(const QStringList& MenuTexte, bool mitIconCheck, QWidget* AufrufForm,
                           const QString& PopupTitel, int XWert, int YWert, int VorgabeAuswahl)
{
    mPopupGewaehlt = false;
    Band* band = ActiveBar22->Bands(QStringLiteral("miPopup"));
    if (!band) return VorgabeAuswahl + 1;
    band->Tools.RemoveAll();
    if (!PopupTitel.isEmpty()) {
        // The title is a captioned separator, and its ID of -1 keeps it apart from the list
        // indices.
        Tool* t = band->Tools.Add(-1, QString());
        t->ToolType = ddTTSeparator;
        t->Caption = PopupTitel;
    }
    // 1 with a title and 0 without. The preset entry is found by its place in the band, so preset
    // 2 is item 3 under a title.
    const int versatz = band->Tools.Count();
    for (int i = 0; i < MenuTexte.size(); ++i) {
        QStringList f = MenuTexte[i].split(QLatin1Char(';'));
        for (QString& s : f) s = s.trimmed();
        while (f.size() < 4) f << QString();
        Tool* t = band->Tools.Add(i, f[0]);
        if (f[0].isEmpty()) {
            t->ToolType = ddTTSeparator;
        } else {
            t->Caption = f[0];
            if (!f[1].isEmpty()) t->LoadPicture(dateiSuchen(umgebung().grafikVerzeichnis + f[1] + QStringLiteral("32.ico")));
            if (f[2] == u"1") t->Enabled = false;
            if (f[3] == u"1") t->Checked = true;
        }
        if (mitIconCheck) t->Style = ddSCheckIcon;
    }
    if (VorgabeAuswahl >= 0)
        if (Tool* t = band->Tools.Item(versatz + VorgabeAuswahl)) t->Default = true;
    // Set before the menu opens, so this value stands if no tool is clicked.
    mPopupWahl = VorgabeAuswahl;
    std::optional<QPoint> pos;
    // A position is passed on only from XWert 1 upwards; it is in twips, so 1500 is pixel 100 at
    // 96 dpi.
    if (XWert >= 1) {
        const double tpp = twipsProPixel();
        pos = QPoint(int(std::lround(XWert / tpp)), int(std::lround(YWert / tpp)));
    }
    ActiveBar22->PopupBand(band, pos);
    // Lets a click that is still queued arrive before mPopupWahl is read.
    QCoreApplication::processEvents();
    const int ergebnis = mPopupWahl + 1;
    band->Tools.RemoveAll();
    if (AufrufForm) AufrufForm->setFocus();
    return ergebnis;
}

// ---------------------------------------------------------------- windows

namespace {
// Closes a work window's frame once the window itself has closed or gone.
class Rahmenwaechter : public QObject {
public:
    // Belongs to the frame and goes with it. Both pointers turn null by themselves when their
    // window is destroyed, which spaeterPruefen relies on.
    Rahmenwaechter(QMdiSubWindow* rahmen, QWidget* inhalt) : QObject(rahmen), m_rahmen(rahmen), m_inhalt(inhalt)
    {
        // Covers a window that is deleted without a close event.
        connect(inhalt, &QObject::destroyed, this, [this] { spaeterPruefen(); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Watches the window alone; the kept pointer is not asked here, as the window may be going
        // down while its events still come.
        if (e->type() == QEvent::Close) spaeterPruefen();
        return QObject::eventFilter(o, e);
    }

private:
    // The close event may still be refused; what counts is whether the window is gone or hidden after it.
    // The window's close handler runs once: a frame closed already (closing it closed the window)
    // is left alone, and the frame of a window that closed itself goes without closing the window
    // again, as closing the frame would.
    void spaeterPruefen()
    {
        // Waits for the next pass of the event loop, when the closing has been decided. If the
        // frame is destroyed first, this object goes with it and the check is dropped.
        QTimer::singleShot(0, this, [this] {
            if (!m_rahmen || m_rahmen->isHidden()) return;
            // The content is gone already, so closing the empty frame cannot run its close handler
            // again.
            if (!m_inhalt) m_rahmen->close();
            else if (m_inhalt->isHidden() && !m_rahmen->isMinimized()) {
                // Reached with a hidden window in a frame that is neither hidden nor minimised;
                // minimising hides the content as well and must not count as closing.
                const QPointer<QWidget> inhalt = m_inhalt;
                m_rahmen->setWidget(nullptr);
                m_rahmen->close();
                // Taken out of the frame, the window is no longer deleted together with it, so it
                // has to be deleted here.
                if (inhalt) inhalt->deleteLater();
            }
        });
    }
    QPointer<QMdiSubWindow> m_rahmen;
    QPointer<QWidget> m_inhalt;
};

// The open system menu has the keys its entries show: the menu goes, then the entry runs. A menu's
// own shortcuts do not reach it while it is open, nor do the main window's. The menu is known by
// the event, not by a pointer kept from before: while Ctrl+F4 destroys the frame that owns it, the
// menu still gets events and is no menu any more.
class Menuetasten : public QObject {
public:
    // Owned by the menu it filters, so it needs no clean-up of its own.
    explicit Menuetasten(QMenu* menue) : QObject(menue) { menue->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* menue = qobject_cast<QMenu*>(o);
        if (!menue) return QObject::eventFilter(o, e);
        const QKeySequence taste(static_cast<QKeyEvent*>(e)->keyCombination());
        for (QAction* a : menue->actions()) {
            // Entries without a key, with another key or greyed out are passed over; if none is
            // left, the menu handles the key itself.
            if (a->shortcut().isEmpty() || a->shortcut() != taste || !a->isEnabled()) continue;
            // Closing the menu may destroy its entries, so the entry is asked for again before it
            // is triggered.
            const QPointer<QAction> eintrag(a);
            menue->close();
            if (eintrag) eintrag->trigger();
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};
} // namespace

// Puts a new work window into a frame in the MDI area and shows it. A null window gives null, so a
// factory's result can be passed on unchecked. The returned frame deletes itself when closed; a
// caller that keeps it needs a guarded pointer.
QMdiSubWindow* MDIForm1::FensterZeigen(QWidget* fenster, const QString& fensterName)
{
    if (!fenster) return nullptr;
    // FormAktivieren finds open windows by this name. A window that brings a name of its own keeps
    // it, so that name must equal the one it is searched by.
    if (fenster->objectName().isEmpty()) fenster->setObjectName(fensterName);
    QMdiSubWindow* sw = m_mdi->addSubWindow(fenster);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself ("Schließen", Esc) takes its frame with it, so no empty frame
    // stays behind in the work area and in the "Fenster" menu.
    fenster->installEventFilter(new Rahmenwaechter(sw, fenster));
    if (QMenu* m = sw->systemMenu()) {
        // The frame's own keys (Ctrl+F4) would make the main window's ambiguous.
        for (QAction* a : m->actions()) a->setShortcutContext(Qt::WidgetShortcut);
        // Belongs to the menu; creating it is enough to install the key handling.
        new Menuetasten(m);
        QPointer<QMenu> pm(m);
        connect(m, &QMenu::aboutToShow, this, [this, pm] {
            if (pm) SysMDI_Oeffnen(pm);
        });
    }
    if (wahr(QStringLiteral("Child State"))) sw->showMaximized();
    else sw->show();
    // The window has placed its focus as it showed; the keys go there, not to the window itself.
    ui::fensterAktivieren(sw);
    return sw;
}

// Runs each time a frame's system menu is about to open and brings it to the same state each time:
// German texts, no "stay on top", and one entry for the next window if there is another.
void MDIForm1::SysMDI_Oeffnen(QMenu* menue)
{
    if (!menue) return;
    QList<QAction*> eintraege;
    for (QAction* a : menue->actions()) {
        // The entry added at the last opening, recognised by its property. It is dropped and added
        // again below only if enough windows are still open.
        if (a->property("tbNaechstes").toBool()) {
            menue->removeAction(a);
            a->deleteLater();
        } else if (a->isCheckable()) {
            // The frame's own "stay on top" is no entry of this menu.
            menue->removeAction(a);
        } else if (!a->isSeparator()) {
            // Separators are left out, so the index counts commands alone.
            eintraege << a;
        }
    }
    const char16_t* texte[] = {u"Wiederherstellen", u"Verschieben", u"Größe ändern", u"Minimieren", u"Maximieren"};
    // Texts go by place, relying on Qt's order of restore, move, size, minimise and maximise. The
    // second bound guards against a shorter menu.
    for (int i = 0; i < 5 && i < eintraege.size(); ++i) eintraege[i]->setText(QString::fromUtf16(texte[i]));
    // The menu shows the keys; the main window's shortcuts take them, also while it is closed.
    if (eintraege.size() > 5) {
        QAction* schliessen = eintraege.last();
        schliessen->setText(QStringLiteral("Schließen"));
        schliessen->setShortcut(kuerzelLesen(QStringLiteral("Control+F4")));
        schliessen->setShortcutContext(Qt::WidgetShortcut);
    }
    // The main window counts as one of the loaded windows.
    if (1 + m_mdi->subWindowList().size() > 2) {
        // Offered from two work windows up: the main window and two more make three, which is more
        // than 2.
        QAction* a = menue->addAction(QStringLiteral("Nächstes Fenster"));
        a->setProperty("tbNaechstes", true);
        a->setShortcut(kuerzelLesen(QStringLiteral("Control+F6")));
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this] {
            Tool t(8003, QStringLiteral("Nächstes Fenster"));
            ActiveBar21_ToolClick(&t);
        });
    }
}

// Brings an open window with this object name to the front and returns true, or returns false so
// that the caller creates one. suchteil narrows the choice to titles that contain it, in upper or
// lower case; when empty, the first window of that name in order of creation is taken.
bool MDIForm1::FormAktivieren(const QString& fensterName, const QString& suchteil)
{
    setHilfe(kBitteWarten);
    const auto liste = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* sw : liste) {
        QWidget* w = sw->widget();
        if (!w || w->objectName() != fensterName) continue;
        if (!suchteil.isEmpty() && !sw->windowTitle().contains(suchteil, Qt::CaseInsensitive)) continue;
        if (sw->isMinimized()) {
            // A minimised window comes back the way FensterZeigen would show a new one, maximised
            // if the option says so.
            if (wahr(QStringLiteral("Child State"))) sw->showMaximized();
            else sw->showNormal();
        }
        if (!sw->isVisible()) sw->show();
        // Back to the control the window was left on.
        ui::fensterAktivieren(sw);
        setHilfe(QString());
        return true;
    }
    setHilfe(QString());
    return false;
}

// Uses an open "StammMaske" whose title contains mSuche and otherwise has a new one made. With an
// empty mSuche any open one will do.
void MDIForm1::StammdatenLaden(int Index, const QString& mSuche)
{
    if (FormAktivieren(QStringLiteral("StammMaske"), mSuche)) return;
    const auto& fabrik = umgebung().fenster.StammMaske;
    if (!fabrik) return;
    setHilfe(kBitteWarten);
    ui::Sanduhr sanduhr;
    FensterZeigen(fabrik(Index), QStringLiteral("StammMaske"));
}

void MDIForm1::StammTabellenLaden(int nummer, const QString& teil)
{
    // An empty teil skips the search, so the call opens another window each time.
    if (!teil.isEmpty() && FormAktivieren(QStringLiteral("StammTabellen"), teil)) return;
    const auto& fabrik = umgebung().fenster.StammTabellen;
    if (!fabrik) return;
    setHilfe(kBitteWarten);
    ui::Sanduhr sanduhr;
    FensterZeigen(fabrik(nummer), QStringLiteral("StammTabellen"));
}

void MDIForm1::AbrechnungLaden(int modus, const QString& teil)
{
    // With this option on, an open window is not looked for and each call adds one.
    if (!wahr(QStringLiteral("AbrechnungenMehrfachAufrufbar")) && FormAktivieren(QStringLiteral("Abrechnung"), teil))
        return;
    const auto& fabrik = umgebung().fenster.Abrechnung;
    if (!fabrik) return;
    setHilfe(kBitteWarten);
    ui::Sanduhr sanduhr;
    FensterZeigen(fabrik(modus), QStringLiteral("Abrechnung"));
}

// Returns true when no work window is left, without asking if there was none to begin with. It
// returns false when the user declines or a window refuses to close; windows closed up to then are
// not opened again.
bool MDIForm1::AlleFensterSchliessen()
{
    if (m_mdi->subWindowList().isEmpty()) return true;
    if (ui::MsgBox(QStringLiteral("Für diese Aktion müssen alle offenen Fenster zuerst geschlossen werden!\r"
                                  "Möchten Sie fortfahren?"),
                   ui::vbYesNo + ui::vbDefaultButton1, QStringLiteral("Fenster schließen"))
        != ui::vbYes)
        return false;
    // The list is fetched anew in each round, since closing one window may close others. The loop
    // ends because rahmenSchliessen takes a closed frame out of the list.
    while (!m_mdi->subWindowList().isEmpty()) {
        // A window that refuses to close ends the loop.
        if (!rahmenSchliessen(m_mdi->subWindowList(QMdiArea::CreationOrder).first())) return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// Closes one frame and removes it at once. Returns false, with the window still there, if it
// refuses. rahmen must not be null.
bool MDIForm1::rahmenSchliessen(QMdiSubWindow* rahmen)
{
    const QPointer<QMdiSubWindow> sw(rahmen);
    if (!sw->close()) return false;
    // The frame may have been destroyed during close(); the guarded pointer is null then and
    // nothing is left to do.
    if (!sw) return true;
    // A closed frame would stay listed until its deferred deletion, and AlleFensterSchliessen
    // would meet it again.
    if (m_mdi->subWindowList().contains(sw)) m_mdi->removeSubWindow(sw);
    // Gone at once, with its window: the dialog that such a command opens next runs an event
    // loop of its own, in which a deferred delete would wait until it closes, and the closed
    // window would go on hearing of the client meanwhile.
    delete sw.data();
    return true;
}

void MDIForm1::SchriftartWaehlen()
{
    const QFont alt = wert(QStringLiteral("ProgrammSchrift")).value<QFont>();
    // The dialogs work with whole points, so 9.75 is offered as 10.
    const int punkte = int(std::lround(alt.pointSizeF()));
    if (const auto& dialog = umgebung().plattform.SchriftAuswahlDialog) {
        if (const auto r = dialog(alt.family(), punkte)) {
            QFont f(r->first);
            f.setPointSize(r->second);
            wertSetzen(QStringLiteral("ProgrammSchrift"), f);
        }
        // A platform dialog replaces the built-in one completely: cancelling it does not bring up
        // the other.
        return;
    }
    // The sizes the program reads back at its next start.
    const auto r = ui::schriftWaehlen(this, alt.family(), punkte, 4, 30);
    if (!r) return;
    // Built from family and size alone, so bold or italic of the former font is not carried over.
    QFont f(r->first);
    f.setPointSize(r->second);
    wertSetzen(QStringLiteral("ProgrammSchrift"), f);
}

// ---------------------------------------------------------------- dispatch

void MDIForm1::ActiveBar21_ToolClick(Tool* tool)
{
    // The common entry for clicks, keys and the system menu. Disabled or hidden tools do nothing,
    // and this holds for the passing tools made for keys as well.
    if (!tool || !tool->Enabled || !tool->Visible) return;
    const QString name = tool->Name;
    const Befehl* b = befehlZu(name);
    if (!b) return;
    // A command whose window or procedure is not there yet does nothing, however it is called.
    if (!verfuegbar(name)) return;
    // Asked after the availability check, so nobody enters a password for a command that cannot
    // run. Number 0 needs none.
    if (b->funktion >= 1 && !umgebung().funktionPasswortPruefen(b->funktion)) return;
    // Seconds since midnight with fractions: 10:30 and half a second is 37800.5. Written only for
    // commands that passed the checks above.
    wertSetzen(QStringLiteral("LetzterBefehlZeitpunkt"), float(QTime::currentTime().msecsSinceStartOfDay() / 1000.0));

    try {
        switch (b->art) {
        case Befehlsart::Fenster: fensterBefehl(*b); return;
        case Befehlsart::Dialog:
            // If the user keeps the windows open, the dialog is not called.
            if (b->alleSchliessen && !AlleFensterSchliessen()) return;
            b->aufruf(umgebung(), b->modus);
            return;
        case Befehlsart::Wartung: wartungBefehl(name); return;
        case Befehlsart::Intern: break;
        }
    } catch (const vb::NummerFehler&) {
        // A failing step of another subsystem ends this command only.
        return;
    }

    if (name == u"Schriftart") SchriftartWaehlen();
    else if (name == u"Nächstes Fenster") {
        // The platform's own way of switching has precedence; without it the MDI area goes to the
        // next window.
        if (const auto& f = umgebung().plattform.NaechstesFensterAktivieren) f();
        else m_mdi->activateNextSubWindow();
    } else if (name == u"mpklein" || name == u"mpgross") Symbolgroesse(tool);
    else if (name.startsWith(QStringLiteral("mpText"))) Textposition(tool);
    else if (name == u"mTextanpassen") TexteAendern();
    else if (name == u"OptionenMenupersonalisiert") {
        // The option is a number, toggled between 0 and 1, and the tick follows the new value.
        ActiveBar21->PersonalizedMenus = ActiveBar21->PersonalizedMenus ? 0 : 1;
        tool->Checked = ActiveBar21->PersonalizedMenus != 0;
        ActiveBar21->RecalcLayout();
    } else if (name == u"OptionenMenuanpassen") ActiveBar21->Customize();
    else if (name == u"miÜberlappend") m_mdi->cascadeSubWindows();
    else if (name == u"miUntereinander" || name == u"miNebeneinander") {
        // Hidden and minimised windows take no part, so they do not leave gaps in the tiling.
        QList<QMdiSubWindow*> offen;
        for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::StackingOrder))
            if (w->isVisible() && !w->isMinimized()) offen << w;
        if (offen.isEmpty()) return;
        const QRect r = m_mdi->viewport()->rect();
        const bool untereinander = name == u"miUntereinander";
        const int n = int(offen.size());
        for (int i = 0; i < n; ++i) {
            // A maximised window has to return to normal first, or it would not take the place
            // given to it.
            offen[i]->showNormal();
            // Each edge is computed from the full height, so rounding does not add up: three
            // windows in 1000 pixels start at 0, 333 and 666 and are 333 high.
            if (untereinander) offen[i]->setGeometry(0, r.height() * i / n, r.width(), r.height() / n);
            else offen[i]->setGeometry(r.width() * i / n, 0, r.width() / n, r.height());
        }
    } else if (name == u"miSymboleanordnen") {
        // The work area lines up minimised windows along its bottom edge by itself.
        for (QMdiSubWindow* w : m_mdi->subWindowList())
            if (w->isMinimized()) w->showMinimized();
    } else if (name == u"miAlleschließen") {
        // Guarded pointers, because closing one window may destroy others on the list. Unlike
        // AlleFensterSchliessen this asks nothing beforehand, and it stops at the first window
        // that refuses.
        QList<QPointer<QMdiSubWindow>> rahmen;
        for (QMdiSubWindow* sw : m_mdi->subWindowList(QMdiArea::CreationOrder)) rahmen << sw;
        for (const QPointer<QMdiSubWindow>& sw : std::as_const(rahmen))
            if (sw && !rahmenSchliessen(sw)) break;
        QCoreApplication::processEvents();
    } else if (name == u"Hilfethemen") HtmlHilfe(1, 0);
    else if (name == u"SucheninderHilfe") HtmlHilfe(2, 0);
    else if (name == u"Direkthilfe") {
        ActiveBar21->SetWhatsThisMode(true);
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    } else if (name == u"Infoüber") AboutZeigen();
    else if (name == u"Ende") close();
}

// The text in ziel picks the loader. The three named loaders do their own search for an open
// window; "Einzelfenster" does it here, and "NeuesFenster" leaves it out, so each call opens one
// more.
void MDIForm1::fensterBefehl(const Befehl& b)
{
    const QString& fensterName = b.fensterName;
    if (b.ziel == u"StammdatenLaden") StammdatenLaden(b.modus, b.teil);
    else if (b.ziel == u"StammTabellenLaden") StammTabellenLaden(b.modus, b.teil);
    else if (b.ziel == u"AbrechnungLaden") AbrechnungLaden(b.modus, b.teil);
    else if (b.ziel == u"Einzelfenster") {
        if (FormAktivieren(fensterName, b.teil)) return;
        if (fensterName == u"Gebäude") setHilfe(kBitteWarten);
        ui::Sanduhr sanduhr;
        // b.fabrik is a pointer to a member and selects one factory in the fenster table; modus is
        // passed to it. The factory is called without a check, so it must be set by the time a
        // command gets here.
        FensterZeigen((umgebung().fenster.*b.fabrik)(b.modus), fensterName);
    } else if (b.ziel == u"NeuesFenster") {
        ui::Sanduhr sanduhr;
        FensterZeigen((umgebung().fenster.*b.fabrik)(b.modus), fensterName);
    }
}

// These commands work on the databases as a whole, so the work windows have to be closed first. If
// one stays open, nothing is done.
void MDIForm1::wartungBefehl(const QString& name)
{
    if (!AlleFensterSchliessen()) return;
    if (name == u"OptionenExterneDatenbank") {
        umgebung().optionen.ExterneDatenbank(0);
        // The connection is opened after the settings dialog, so it uses the database chosen
        // there.
        umgebung().kern.VerbindungsdatenbankOeffnen();
    } else if (name == u"ReparaturGrundwerte") Grundwerte();
    else if (name == u"ReparaturReparieren") AlleReparieren();
    else if (name == u"ReparaturUmkopieren") Umkopieren();
    else if (name == u"OptionenDatensicherung") Sicherung(true);
    else if (name == u"OptionenDatenrücksicherung") Sicherung(false);
}

void MDIForm1::Grundwerte()
{
    // The second button, No, is the default, so pressing Enter does not delete the settings.
    if (ui::MsgBox(QStringLiteral("Möchten Sie diverse mandantenbezogene Grundwerte\r"
                                  "in der Mandanten-Datenbank einstellen?\r\r"
                                  "Nach der Einstellung sollte Optionen / Allgemeines aufgerufen\r"
                                  "werden und die grundlegenden Einstellungen kontrolliert werden."),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Grundwerte einstellen"))
        != ui::vbYes)
        return;
    // The settings stay as they were; the client is opened again all the same.
    vb::weiterBeiFehler([&] {
        // Deletes the rows of Einstellungen except those whose name begins with one of the four
        // prefixes; "USt*" keeps each name that starts with "USt". The asterisk is the wildcard of
        // the Access database engine.
        umgebung().kern.HauptdatenbankExecute(QStringLiteral("DELETE * FROM Einstellungen WHERE NOT(Einstellung Like 'Belegkreislauf*' OR "
                                          "Einstellung Like 'FormStatus*' OR Einstellung Like 'MonatSperre*' OR "
                                          "Einstellung Like 'USt*')"), true);
    });
    // The number is read before it is set to -1. With -1 no client counts as current while the
    // same one is opened afresh and reads its settings anew.
    const int nr = wert(QStringLiteral("AktuelleMandantNr")).toInt();
    wertSetzen(QStringLiteral("AktuelleMandantNr"), -1);
    umgebung().kern.MandantOeffnen(nr);
}

void MDIForm1::AlleReparieren()
{
    if (ui::MsgBox(QStringLiteral("Möchten Sie alle Mandanten-Datenbanken reparieren?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Datenbanken reparieren"))
        != ui::vbYes)
        return;
    // The open database is among the files to be repaired, so it is closed before the loop and
    // opened again after it.
    umgebung().kern.HauptdatenbankSchliessen();
    QDir dir(wert(QStringLiteral("DatenVerzeichnis")).toString());
    // The three question marks ask for at least three characters after "TORV"; "TORV001.MDB", 11
    // characters long, fits.
    dir.setNameFilters({QStringLiteral("TORV???*.MDB")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::NoSort);
    // The names are collected before the first repair, so files that appear in the directory
    // meanwhile do not enter the loop.
    QStringList dateien;
    for (const QString& n : dir.entryList())
        if (n.size() > 10) dateien << n;
    for (const QString& n : dateien) {
        // Each database reports for itself; the next one is tried.
        vb::weiterBeiFehler([&] {
            umgebung().kern.DatenbankReparierenKomprimieren(n, true, false, false);
        });
    }
    umgebung().kern.HauptdatenbankOeffnen();
    setHilfe(QString());
    // Marks the list of clients as outdated, since the repair may have changed the files behind
    // it.
    wertSetzen(QStringLiteral("MandantenlisteVeraltet"), true);
}

void MDIForm1::Umkopieren()
{
    if (ui::MsgBox(QStringLiteral("Mit dieser Funktion können Sie die Daten des aktuellen\r"
                                  "Mandanten in einen neuen Mandanten umkopieren lassen.\r"
                                  "Der neue Mandant wird im 32-Bit-Format angelegt und darf\r"
                                  "noch nicht vorhanden sein.\r\r"
                                  "Hiermit können evtl. Zugriffsprobleme, Geschwindigkeit etc.,\r"
                                  "behoben werden, die aufgrund eines bestehenden älteren\r"
                                  "Datenformats (16-Bit) bestehen.\r\r"
                                  "Möchten Sie mit der Aktion fortfahren?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, ui::kStandardTitel)
        != ui::vbYes)
        return;
    umgebung().mandanten.MandantUmkopieren();
}

// Prepares one job for both directions; sichern decides title picture and help topic. The database
// is closed first, since its file is to be read or replaced. What follows depends on the
// component's answer: after a backup the database is just reopened, after a restore the client is
// opened anew.
void MDIForm1::Sicherung(bool sichern)
{
    umgebung().kern.HauptdatenbankSchliessen();
    iniSchreiben(kAlle, QStringLiteral("SicherungmitAnfügeOption"), true);
    // Only the part before the first point is stored, so version "2.5.1" gives 2.
    iniSchreiben(kAlle, QStringLiteral("Version"), QCoreApplication::applicationVersion().section(u'.', 0, 0).toInt());
    const QString daten = wert(QStringLiteral("DatenVerzeichnis")).toString();
    const QString prog = umgebung().programmVerzeichnis;
    const QString grafik = umgebung().grafikVerzeichnis;
    const int nr = wert(QStringLiteral("AktuelleMandantNr")).toInt();
    // A list of file patterns, each ending in a semicolon: the client databases from the data
    // directory, the remaining patterns from the program directory.
    QString satz = daten + QStringLiteral("TORV*.MDB;");
    for (const char* m : {"*.LST;", "*.CRD;", "*.LBL;", "*.LSP;", "*.CRP;", "*.LBP;", "*.INI;", "*.cb2;", "*.chg;",
                          "*.IZW;", "Historie\\*.LL;", "*.GRD"})
        satz += prog + QString::fromLatin1(m);
    const double tpp = twipsProPixel();
    const QRect g = geometry();
    Datensicherungsauftrag a;
    a.datenVerzeichnis = daten;
    a.programmVerzeichnis = prog;
    a.sichern = sichern;
    a.titel = QStringLiteral("Datensicherung Torvala");
    // The client number is padded to three digits, so client 7 gives "TORV007.MDB".
    a.mandantDatei = daten + QStringLiteral("TORV") + QStringLiteral("%1").arg(nr, 3, 10, QLatin1Char('0')) + QStringLiteral(".MDB");
    a.dateisatz = satz;
    a.schrift = wert(QStringLiteral("ProgrammSchrift")).value<QFont>();
    a.symbol = sichern ? grafik + QStringLiteral("Sichern32.ico") : grafik + QStringLiteral("Rück") + QStringLiteral("Sichern32.ico");
    a.mandantNr = nr;
    a.name = QStringLiteral("TorvalaSicherung");
    a.iniDatei = prog + QStringLiteral("TORVALA.INI");
    a.iniAnwendung = QStringLiteral("Torvala für Windows");
    a.iniAbschnitt = kAlle;
    // Sizes and positions go to the component in twips, as they do in the settings file.
    a.hoehe = float(g.height() * tpp);
    a.breite = float(g.width() * tpp);
    a.links = float(g.x() * tpp);
    a.oben = float(g.y() * tpp);
    a.modaleFensterPositionen = wahr(QStringLiteral("ModaleFensterPositionen"));
    a.hilfeDatei = umgebung().hilfeDatei;
    // The same numbers as the IDs of the two menu commands, which ActiveBar21_WhatsThisHelp passes
    // to the help as well.
    a.hilfeKontext = sichern ? 650 : 660;
    a.variableFontGroesse = wahr(QStringLiteral("VariableFontGröße"));
    // The component may turn a backup into a restore; its flag decides what follows.
    if (umgebung().optionen.DatensicherungKomponente(a)) {
        umgebung().kern.HauptdatenbankOeffnen();
        return;
    }
    // Full paths are compared without regard to case, as the component may spell a file
    // differently. If a layout file was restored, the flag makes MDIForm_Unload leave both layout
    // files untouched.
    for (const QString& datei : a.ersetzt)
        for (const QString& endung : {QStringLiteral(".cb2"), QStringLiteral(".chg")})
            if (QFileInfo(datei).absoluteFilePath().compare(QFileInfo(layoutDatei(endung)).absoluteFilePath(), Qt::CaseInsensitive) == 0)
                m_layoutZurueckgesichert = true;
    wertSetzen(QStringLiteral("MandantenlisteVeraltet"), true);
    const int alt = wert(QStringLiteral("AktuelleMandantNr")).toInt();
    wertSetzen(QStringLiteral("AktuelleMandantNr"), -1);
    // The client used before may be missing from the restored data; client 0 is opened when it
    // cannot be.
    if (!umgebung().kern.MandantOeffnen(alt)) umgebung().kern.MandantOeffnen(0);
}

// Stores the choice before ToolbarGrundeinstellung runs, because that reads the option to pick the
// pictures.
void MDIForm1::Symbolgroesse(Tool* tool)
{
    if (Band* b = ActiveBar21->Bands(QStringLiteral("mpAnpassenGröße")))
        for (const auto& t : b->Tools) t->Checked = false;
    tool->Checked = true;
    wertSetzen(QStringLiteral("IconHauptToolbarKlein"), tool->Name == u"mpklein");
    ToolbarGrundeinstellung(true);
}

// Sets the new position directly on the toolbars' tools. Going through ToolbarGrundeinstellung
// would have the same effect but reload each picture, which a text position does not need.
void MDIForm1::Textposition(Tool* tool)
{
    if (Band* b = ActiveBar21->Bands(QStringLiteral("mpAnpassenText")))
        for (const auto& t : b->Tools) t->Checked = false;
    tool->Checked = true;
    // The IDs of the pop-up run from 1100 to 1104, so "mpTextrechts" with 1102 gives 2. The clamp
    // keeps a tool with another ID within range.
    const int pos = std::clamp(tool->ID - 1100, 0, 4);
    wertSetzen(QStringLiteral("IconHauptToolbarTextanzeige"), pos);
    for (int i = 0; i < ActiveBar21->BandCount(); ++i) {
        Band* b = ActiveBar21->BandItem(i);
        if (b->Type != ddBTNormal) continue;
        for (const auto& t : b->Tools) {
            t->CaptionPosition = pos;
            t->Style = pos == 0 ? ddSStandard : ddSIconText;
        }
    }
    ActiveBar21->RecalcLayout();
}

void MDIForm1::TexteAendern()
{
    // bands and texte grow together, so the number PopupAuswahl returns leads back to the band.
    QList<Band*> bands;
    QStringList texte;
    for (int i = 0; i < ActiveBar21->BandCount(); ++i) {
        Band* b = ActiveBar21->BandItem(i);
        if (b->Type != ddBTNormal) continue;
        bands << b;
        texte << QStringLiteral("Name der Funktionsleiste: ") + b->Caption;
    }
    if (bands.isEmpty()) return;
    Band* band = bands.first();
    // With a single toolbar there is nothing to choose and the question is left out.
    if (bands.size() >= 2) {
        const int r = PopupAuswahl(texte, false, nullptr, QStringLiteral("Welche Symbolleiste ändern"), 0, 0, -1);
        // Closing the pop-up without a choice gives 0, since the preset is -1, and ends the
        // command.
        if (r < 1 || r > bands.size()) return;
        band = bands[r - 1];
    }
    TexteSymbolleiste dlg(this);
    dlg.setDatenband(band);
    dlg.exec();
    // New texts can change the width of the tools, so the layout is calculated again.
    ActiveBar21->RecalcLayout();
}

void MDIForm1::AboutZeigen()
{
    about dlg(this);
    dlg.setWeiterSichtbar(true);
    dlg.exec();
}

void MDIForm1::HtmlHilfe(int befehl, int daten)
{
    // Does nothing without a help file or without a platform function to show it.
    if (umgebung().hilfeDatei.isEmpty()) return;
    if (const auto& f = umgebung().plattform.HtmlHelp) f(umgebung().hilfeDatei, befehl, daten);
}

// ---------------------------------------------------------------- toolbar events

void MDIForm1::ActiveBar21_BandOpen(Band* band, bool* cancel)
{
    Q_UNUSED(cancel);
    if (!band) return;
    // Adds the same three entries that the work windows' bars get. They lead to the pop-ups for
    // text position and size and to the text dialog, whose clicks come back through
    // ActiveBar21_ToolClick.
    if (band->Name == u"SysCustomize") {
        Tool* t1 = band->Tools.Add(8001, QStringLiteral("Textanzeige"));
        t1->Caption = t1->Name;
        t1->SubBand = QStringLiteral("mpAnpassenText");
        Tool* t2 = band->Tools.Add(8002, QStringLiteral("Symbolgröße"));
        t2->Caption = t2->Name;
        t2->SubBand = QStringLiteral("mpAnpassenGröße");
        Tool* t3 = band->Tools.Add(8003, QStringLiteral("mTextanpassen"));
        t3->Caption = QStringLiteral("Texte ändern...");
    }
}

void MDIForm1::ActiveBar21_BandClose(Band* band)
{
    Q_UNUSED(band);
}

void MDIForm1::ActiveBar21_CustomizeEnd(bool changed)
{
    // The customise dialog can switch the personalised menus as well, so the menu's tick is
    // matched to the control's present value.
    if (Band* b = ActiveBar21->Bands(QStringLiteral("Optionen")))
        if (Tool* t = b->Tools(QStringLiteral("OptionenMenupersonalisiert"))) t->Checked = ActiveBar21->PersonalizedMenus != 0;
    // After a change the tools may be new or in another band, so pictures, text positions and
    // locks are set again; otherwise recalculating the layout is enough.
    if (changed) ToolbarGrundeinstellung(true);
    else ActiveBar21->RecalcLayout();
}

void MDIForm1::ActiveBar21_WhatsThisHelp(Band* band, Tool* tool, int helpId)
{
    Q_UNUSED(band);
    Q_UNUSED(helpId);
    // The tool's ID serves as the number of the help topic, so changing an ID in the layout tables
    // also changes which topic opens.
    if (tool) HtmlHilfe(15, tool->ID);
}

} // namespace hauptfenster
