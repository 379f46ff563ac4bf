#pragma once
// The menu and toolbar host of a window: bands of tools shown as menu bar, tool bands, pop-ups
// and status band. Windows change the tools' public fields and then ask for a redraw, as they
// did with the bought control; every click arrives by tool in one signal.

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;

namespace toolbar {

// Tool kinds.
enum : int { ddTTButton = 0, ddTTSeparator = 5, ddTTWindowList = 10, ddTTDate = 11 };
// Band kinds.
enum : int { ddBTNormal = 0, ddBTPopup = 1, ddBTMenuBar = 2, ddBTStatusBar = 3 };
// Band flags.
enum : int { ddBFRemovable = 32, ddBFCloseWork = 64, ddBFClose = 4096 };
// Tool styles: picture only, picture and caption, pop-up entry with the check state on the icon.
enum : int { ddSStandard = 0, ddSIconText = 3, ddSCheckIcon = 4 };
// Caption positions.
enum : int { ddCPNone = 0, ddCPLeft = 1, ddCPRight = 2, ddCPAbove = 3, ddCPBelow = 4 };

// "Alt+B", "Control+F6", "shift+f1", "F9", "E" → key sequence; empty when not understood.
QKeySequence kuerzelLesen(const QString& text);

class Tool : public QObject {
    Q_OBJECT
public:
    explicit Tool(int id = 0, const QString& name = QString());
    // A copy for another band or collection (same ID, name and texts).
    std::unique_ptr<Tool> Clone() const;

    int ID = 0;
    QString Name;
    QString Caption;
    QString ToolTipText;
    QString Description;
    QString Category;
    QString Tag;           // the icon key
    QStringList ShortCuts; // key texts as given
    QIcon Picture;
    QString PictureFile;   // where the picture was loaded from; kept in the layout
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    bool Default = false;  // the pre-selected entry of a pop-up
    int Style = ddSStandard;
    int CaptionPosition = ddCPBelow;
    int ToolType = ddTTButton;
    int Funktion = 0;      // password function shown to the user; the dispatcher keeps its own table
    int Width = 0;         // fixed width in pixels of a status-band field; 0 = as the caption needs
    QString SubBand;       // name of the band this tool opens
    // Set on the control's own entries (system pop-ups): run instead of a click event; not saved.
    std::function<void()> Intern;
    // A window's own control the tool carries in a tool band in place of a button (a panel of
    // settings); it stays the window's through every redraw. Not saved: the window sets it again.
    QPointer<QWidget> Steuerelement;

    // Loads picture number 0 from a file; false (picture unchanged) when it cannot be read.
    bool LoadPicture(const QString& datei);
};

class ToolListe {
public:
    int Count() const { return int(m_tools.size()); }
    Tool* Item(int index) const;
    // First tool of that name; nullptr when there is none.
    Tool* operator()(const QString& name) const;
    Tool* Add(int id, const QString& name);
    // Inserts a copy at index (clamped to the list); returns the copy.
    Tool* Insert(int index, const Tool& vorlage);
    void Remove(int index);
    void RemoveAll();
    auto begin() const { return m_tools.begin(); }
    auto end() const { return m_tools.end(); }
private:
    std::vector<std::unique_ptr<Tool>> m_tools;
};

class ActiveBar;

class Band {
public:
    Band(ActiveBar* bar, const QString& name, int type);
    QString Name;
    QString Caption;
    int Type = ddBTNormal;
    int Flags = 0;
    bool Visible = true;
    ToolListe Tools;
    // The band's own redraw (status texts, captions) without a full layout pass.
    void Refresh();
    ActiveBar* bar() const { return m_bar; }
private:
    ActiveBar* m_bar;
};

class ActiveBar : public QObject {
    Q_OBJECT
public:
    explicit ActiveBar(QObject* parent = nullptr);
    ~ActiveBar() override;

    // The window whose menu bar, tool bands and status band this control fills.
    void Attach(QMainWindow* fenster, QMdiArea* mdi = nullptr);
    QMainWindow* fenster() const;

    int BandCount() const { return int(m_bands.size()); }
    Band* BandItem(int index) const;
    // Band by name; nullptr when missing.
    Band* Bands(const QString& name) const;
    Band* AddBand(const QString& name, int type);
    void RemoveBand(const QString& name);

    // The control's collection of tools offered by the customise dialog.
    ToolListe Tools;

    int PersonalizedMenus = 0;
    // Options of the customise dialog.
    bool ToolTips = true;
    bool ShortcutsInToolTips = false;
    bool LargeIcons = false;
    bool AutoSize = true;
    // Where the tools' keys work. A work window that hands its keys to its own handler gives
    // Qt::WidgetWithChildrenShortcut, so that another window's focus never runs them.
    Qt::ShortcutContext KuerzelKontext = Qt::WindowShortcut;
    QFont Font() const { return m_font; }
    void SetFont(const QFont& f);

    // Customise-dialog texts by number.
    void SetLocalizationText(int nummer, const QString& text);
    QString LocalizationText(int nummer) const;

    // Rebuilds every band's widgets from the model.
    void RecalcLayout();
    void RefreshBand(Band* band);

    // Runs a tool as a click would: nothing when it is disabled or hidden.
    void ClickTool(Tool* tool, Band* band = nullptr);
    // The first visible tool of that name in any band, clicked; false when none.
    bool ClickToolByName(const QString& name);

    // Shows a band as pop-up at a global position (or the mouse when pos is null); blocks.
    void PopupBand(Band* band, std::optional<QPoint> pos = std::nullopt);

    void SetWhatsThisMode(bool an) { m_whatsThis = an; }
    bool WhatsThisMode() const { return m_whatsThis; }

    // Opens the customise dialog (modal); emits CustomizeEnd.
    void Customize();

    // Layout files in our own text format. Load returns false (model unchanged) when the file
    // is missing or not a layout of ours.
    bool Save(const QString& datei) const;
    bool Load(const QString& datei);
    // The user's arrangement on top of a layout: band visibility and docking, menu mode.
    bool SaveLayoutChanges(const QString& datei) const;
    bool LoadLayoutChanges(const QString& datei);

    // Widgets of the current rendering (for tests and screenshots).
    QToolBar* toolBarOf(const QString& bandName) const;
    QMenu* lastPopup() const;
    QStatusBar* statusBar() const;

    // Builds the menu for a band into menu (clears it first). Used for pop-ups and submenus.
    void fillMenu(QMenu* menu, Band* band, int tiefe = 0);

signals:
    void ToolClick(toolbar::Tool* tool);
    void BandOpen(toolbar::Band* band, bool* cancel);
    void BandClose(toolbar::Band* band);
    void CustomizeEnd(bool changed);
    void WhatsThisHelp(toolbar::Band* band, toolbar::Tool* tool, int helpId);
    void Reset(const QString& bandName);
    void KeyDown(int* keyCode, int shift);

private:
    friend class Band;
    friend class AnpassenDialog;
    void renderMenuBar(Band* band);
    void renderToolBand(Band* band);
    void renderStatusBand(Band* band);
    QAction* makeAction(Tool* tool, Band* band, QObject* parent);
    void applyStyle(QToolBar* tb, QAction* a, Tool* tool);
    void showSysCustomize(const QPoint& globalPos);
    // A band's menu with every entry, also those personalised menus leave out; not blocking.
    void vollesMenueZeigen(const QString& bandName, const QPoint& pos);
    void clearRendering();
    // While a click's command runs, the menu, button or key it came from is still on the stack:
    // what would destroy them waits until the command has returned.
    bool klickLaeuft() const { return !m_klickBaender.isEmpty(); }
    bool spaeterZeichnen(const Band* band) const;
    void klickBeendet();
    void nachholen();
    // The status fields take the band's texts in place; false when the fields no longer match it.
    bool statusFelderSetzen(Band* band);

    std::vector<std::unique_ptr<Band>> m_bands;
    QPointer<QMainWindow> m_fenster;
    QPointer<QMdiArea> m_mdi;
    QFont m_font;
    bool m_whatsThis = false;
    QHash<int, QString> m_texte;
    QList<QPointer<QToolBar>> m_toolBars;
    QPointer<QMenu> m_lastPopup;
    QList<QPointer<QWidget>> m_statusWidgets;
    QByteArray m_pendingState;
    bool m_rendering = false;
    QSet<QString> m_benutzt;   // names of the tools used, for personalised menus
    QStringList m_klickBaender;   // the bands of the clicks whose command is running
    bool m_nachholen = false;     // a redraw waits for those commands to return
};

} // namespace toolbar
