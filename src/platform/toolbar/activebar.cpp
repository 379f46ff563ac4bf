/*
 * Keeps a model of bands and tools and draws it into the menu bar, tool bars and status bar of a
 * QMainWindow, and into pop-up menus. AddBand or Load fill the model; once Attach has set the
 * window, RecalcLayout and RefreshBand rebuild the widgets from it. Clicks run through ClickTool,
 * which ends in the tool's own function, a help signal or ToolClick. While a click runs, redraws
 * of the bands it came from are put off and made up afterwards. Handlers on drawn widgets look
 * bands up by name again, because Load replaces the band objects.
 */
#include "platform/toolbar/activebar.h"

#include "platform/datei/arbeitsordner.h"
#include "platform/ui/bilddatei.h"
#include "platform/ui/fensterfokus.h"
#include "platform/ui/klartext.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace toolbar {

// ---------------------------------------------------------------- shortcuts

QKeySequence kuerzelLesen(const QString& text)
{
    // The last part is the key, the parts before it are modifiers: " strg + f5" becomes "Ctrl+F5".
    // An empty text or a missing key gives an empty sequence.
    const QStringList teile = text.trimmed().split(QLatin1Char('+'));
    if (teile.isEmpty() || teile.last().trimmed().isEmpty()) return {};
    QString mods;
    for (int i = 0; i < teile.size() - 1; ++i) {
        const QString m = teile[i].trimmed().toLower();
        // German and English names are both taken. An unknown modifier rejects the whole text;
        // dropping it would turn the shortcut into a different, simpler one.
        if (m == u"alt") mods += QStringLiteral("Alt+");
        else if (m == u"shift" || m == u"umschalt") mods += QStringLiteral("Shift+");
        else if (m == u"control" || m == u"ctrl" || m == u"strg") mods += QStringLiteral("Ctrl+");
        else return {};
    }
    QString taste = teile.last().trimmed();
    // Longer key names are brought into the form "Del" or "F12", whatever case they were written
    // in.
    if (taste.size() == 1) taste = taste.toUpper();
    else taste = taste.left(1).toUpper() + taste.mid(1).toLower();
    const QKeySequence seq = QKeySequence::fromString(mods + taste, QKeySequence::PortableText);
    // Qt may answer an unknown key name with Key_unknown instead of an empty sequence. Both come
    // back empty here, so makeAction needs to test only isEmpty().
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) return {};
    return seq;
}

// ---------------------------------------------------------------- Tool

Tool::Tool(int id, const QString& name) : ID(id), Name(name) {}

// Copies field by field, so a new field of Tool has to be added here as well. Steuerelement is
// left out: the clone carries no control. ToolListe::Insert depends on this copy, and through it
// so does the command list that Load fills.
std::unique_ptr<Tool> Tool::Clone() const
{
    auto t = std::make_unique<Tool>(ID, Name);
    t->Caption = Caption;
    t->ToolTipText = ToolTipText;
    t->Description = Description;
    t->Category = Category;
    t->Tag = Tag;
    t->ShortCuts = ShortCuts;
    t->Picture = Picture;
    t->PictureFile = PictureFile;
    t->Enabled = Enabled;
    t->Visible = Visible;
    t->Checked = Checked;
    t->Default = Default;
    t->Style = Style;
    t->CaptionPosition = CaptionPosition;
    t->ToolType = ToolType;
    t->Funktion = Funktion;
    t->Width = Width;
    t->SubBand = SubBand;
    t->Intern = Intern;
    return t;
}

bool Tool::LoadPicture(const QString& datei)
{
    if (datei.isEmpty() || !QFileInfo(datei).isFile()) return false;
    const QIcon icon = ui::symbolLaden(datei);
    // A file Qt cannot read as a picture yields an icon without sizes. Picture and PictureFile are
    // set only after this test, so a failed call keeps the former picture.
    if (icon.availableSizes().isEmpty()) return false;
    Picture = icon;
    PictureFile = datei;
    return true;
}

// ---------------------------------------------------------------- ToolListe

Tool* ToolListe::Item(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return m_tools[size_t(index)].get();
}

Tool* ToolListe::operator()(const QString& name) const
{
    // Names are compared exactly, including case; with duplicates the first one wins.
    for (const auto& t : m_tools)
        if (t->Name == name) return t.get();
    return nullptr;
}

Tool* ToolListe::Add(int id, const QString& name)
{
    // The list owns the tools through unique_ptr, so the returned pointer stays valid when the
    // vector grows, until the tool is removed or the list cleared.
    m_tools.push_back(std::make_unique<Tool>(id, name));
    return m_tools.back().get();
}

Tool* ToolListe::Insert(int index, const Tool& vorlage)
{
    // An index outside the list is pulled to its nearest end: in a list of three, -1 inserts at
    // the front and 99 appends.
    index = std::clamp(index, 0, Count());
    auto it = m_tools.insert(m_tools.begin() + index, vorlage.Clone());
    return it->get();
}

void ToolListe::Remove(int index)
{
    if (index < 0 || index >= Count()) return;
    m_tools.erase(m_tools.begin() + index);
}

void ToolListe::RemoveAll() { m_tools.clear(); }

// ---------------------------------------------------------------- Band

Band::Band(ActiveBar* bar, const QString& name, int type) : Name(name), Type(type), m_bar(bar) {}

void Band::Refresh()
{
    // Only this band is redrawn, and during a click from it the redraw may come later; see
    // spaeterZeichnen.
    if (m_bar) m_bar->RefreshBand(this);
}

// ---------------------------------------------------------------- ActiveBar

ActiveBar::ActiveBar(QObject* parent) : QObject(parent)
{
    m_font = QApplication::font();
}

ActiveBar::~ActiveBar() = default;

void ActiveBar::Attach(QMainWindow* fenster, QMdiArea* mdi)
{
    // Only stores the targets; nothing is drawn before RecalcLayout or RefreshBand. Without an MDI
    // area the window lists stay empty.
    m_fenster = fenster;
    m_mdi = mdi;
}

Band* ActiveBar::BandItem(int index) const
{
    if (index < 0 || index >= BandCount()) return nullptr;
    return m_bands[size_t(index)].get();
}

Band* ActiveBar::Bands(const QString& name) const
{
    for (const auto& b : m_bands)
        if (b->Name == name) return b.get();
    return nullptr;
}

Band* ActiveBar::AddBand(const QString& name, int type)
{
    // The name is not checked for duplicates, and Bands() finds the first of that name. The band
    // appears on the window with the next redraw.
    m_bands.push_back(std::make_unique<Band>(this, name, type));
    return m_bands.back().get();
}

void ActiveBar::RemoveBand(const QString& name)
{
    for (auto it = m_bands.begin(); it != m_bands.end(); ++it)
        if ((*it)->Name == name) {
            // This destroys the band and its tools, so pointers to them end here. A tool bar drawn
            // for it stays on the window until RecalcLayout finds that its band is gone.
            m_bands.erase(it);
            return;
        }
}

void ActiveBar::SetFont(const QFont& f)
{
    // Applies from the next redraw on; widgets already drawn keep their font until then.
    m_font = f;
}

// Numbers read here are 33 for the customise entry, 36 for the tip of the entry that shows the
// full menu, and 43 and 44 for the modifier names in tool tips.
void ActiveBar::SetLocalizationText(int nummer, const QString& text) { m_texte.insert(nummer, text); }

QString ActiveBar::LocalizationText(int nummer) const { return m_texte.value(nummer); }

void ActiveBar::ClickTool(Tool* tool, Band* band)
{
    // Checked here too, because calls by name or from an older widget can reach a tool that has
    // since been disabled or hidden.
    if (!tool || !tool->Enabled || !tool->Visible) return;
    // A handler may delete the bar itself during the click; the guard then must not touch it any
    // more.
    QPointer<ActiveBar> selbst(this);
    // A stack, since a handler can lead to another click before the first has returned. A click
    // without a band pushes an empty name, so that every push has its matching removal in
    // klickBeendet.
    m_klickBaender << (band ? band->Name : QString());
    const auto ende = qScopeGuard([&] {
        if (selbst) klickBeendet();
    });
    if (tool->Intern) {
        // Called through a copy, so that the function survives if it removes the tool that holds
        // it. Tools with Intern neither emit ToolClick nor count as used.
        auto f = tool->Intern;
        f();
        return;
    }
    if (m_whatsThis) {
        // The help mode lasts for one click. It is ended before the signal, so that clicks made
        // while the help is showing work normally.
        m_whatsThis = false;
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        emit WhatsThisHelp(band, tool, tool->ID);
        return;
    }
    // Noted before the signal, as a handler may remove the tool. The set decides which entries a
    // personalised menu shows and is stored by SaveLayoutChanges.
    m_benutzt.insert(tool->Name);
    emit ToolClick(tool);
}

bool ActiveBar::spaeterZeichnen(const Band* band) const
{
    // True while a redraw would delete the menu or button whose click is still running. Callers
    // then set m_nachholen and leave the band as it is.
    if (!klickLaeuft() || !band) return false;
    if (m_klickBaender.contains(band->Name)) return true;
    if (band->Type != ddBTMenuBar) return false;
    // The menu bar holds the menus of every band its entries lead to.
    QSet<QString> gesehen;
    QStringList offen{band->Name};
    while (!offen.isEmpty()) {
        const QString name = offen.takeLast();
        // Bands can lead to each other in a circle; the names already seen bring the search to an
        // end.
        if (gesehen.contains(name)) continue;
        gesehen.insert(name);
        if (m_klickBaender.contains(name)) return true;
        if (const Band* b = Bands(name))
            for (const auto& t : b->Tools)
                if (!t->SubBand.isEmpty()) offen << t->SubBand;
    }
    return false;
}

void ActiveBar::klickBeendet()
{
    // Takes off the innermost click. Only when the outermost one has ended is a postponed redraw
    // started.
    if (!m_klickBaender.isEmpty()) m_klickBaender.removeLast();
    // Posted, so that the menu or button of the click has finished with itself first.
    if (!klickLaeuft() && m_nachholen) QTimer::singleShot(0, this, &ActiveBar::nachholen);
}

void ActiveBar::nachholen()
{
    // Another click may have begun since this was posted; its own end then posts again. If several
    // calls were posted, the first one that draws clears the flag and the others return here.
    if (klickLaeuft() || !m_nachholen) return;
    // Cleared before drawing, because RecalcLayout may set it again.
    m_nachholen = false;
    RecalcLayout();
}

bool ActiveBar::ClickToolByName(const QString& name)
{
    // Looks through the bands in order, one tool of that name per band. True means a visible tool
    // was found, not that it did anything: a disabled one is found too, but ClickTool ignores it.
    for (const auto& b : m_bands)
        if (Tool* t = b->Tools(name); t && t->Visible) {
            // The loop must end with the click, as a handler may load a new layout and replace
            // m_bands under the iterator.
            ClickTool(t, b.get());
            return true;
        }
    return false;
}

static QString ohneKaufmannsUnd(const QString& s)
{
    QString r = s;
    return r.remove(QLatin1Char('&'));
}

QAction* ActiveBar::makeAction(Tool* tool, Band* band, QObject* parent)
{
    auto* a = new QAction(tool->Picture, tool->Caption, parent);
    a->setObjectName(tool->Name);
    a->setEnabled(tool->Enabled);
    a->setVisible(tool->Visible);
    // An unchecked tool gets a check box only with the style ddSCheckIcon; with other styles the
    // action becomes checkable only while Checked is set.
    if (tool->Checked || tool->Style == ddSCheckIcon) {
        a->setCheckable(true);
        a->setChecked(tool->Checked);
    }
    QString tip = tool->ToolTipText.isEmpty() ? ohneKaufmannsUnd(tool->Caption) : tool->ToolTipText;
    QList<QKeySequence> keys;
    // Texts that kuerzelLesen cannot read are left out; the remaining shortcuts still work.
    for (const QString& k : tool->ShortCuts)
        if (QKeySequence s = kuerzelLesen(k); !s.isEmpty()) keys << s;
    if (!keys.isEmpty()) {
        a->setShortcuts(keys);
        a->setShortcutContext(KuerzelKontext);
        if (ShortcutsInToolTips) {
            // Modifier names as the customise texts give them ("Strg+", "Umschalt+").
            QString k = keys.first().toString(QKeySequence::PortableText);
            // The replaced part includes the plus sign, so the text must bring its own: with
            // "Strg+" as text 43, "Ctrl+S" shows as "Strg+S". Without a text the Qt name stays.
            const QString strg = m_texte.value(43), umschalt = m_texte.value(44);
            if (!strg.isEmpty()) k.replace(QStringLiteral("Ctrl+"), strg);
            if (!umschalt.isEmpty()) k.replace(QStringLiteral("Shift+"), umschalt);
            tip += QStringLiteral(" (") + k + u')';
        }
    }
    if (ToolTips) a->setToolTip(tip);
    a->setStatusTip(QString());
    a->setWhatsThis(ui::alsText(tool->Description));
    a->setFont(m_font);
    QPointer<Tool> t(tool);
    // Bands are looked up again at click time: a layout load may have replaced them.
    connect(a, &QAction::triggered, this, [this, t, name = band ? band->Name : QString()] {
        // The tool may have been deleted since drawing; the click then does nothing. A band that
        // is gone gives null, which ClickTool accepts.
        if (t) ClickTool(t, Bands(name));
    });
    return a;
}

void ActiveBar::fillMenu(QMenu* menu, Band* band, int tiefe)
{
    // clear() does not delete submenus, which are children of the menu, so they would pile up with
    // each refill. The property marks those made here. They are deleted later, since the refill
    // may come from one of them.
    for (QObject* c : menu->children())
        if (auto* m = qobject_cast<QMenu*>(c); m && m->property("tbUnter").toBool()) m->deleteLater();
    menu->clear();
    menu->setFont(m_font);
    // Submenus are filled at once by recursion, so bands leading to each other would never end;
    // the depth stops them. A menu beyond the limit stays empty.
    if (!band || tiefe > 8) return;
    // Personalised menus show the commands used so far; the rest comes with the last entry.
    bool reduziert = false;
    // The comparison with Bands() keeps out temporary bands such as that of showSysCustomize, and
    // tbVoll the menu that is meant to be complete. Without any used command nothing is hidden, as
    // the menu would otherwise offer hardly more than its last entry.
    if (PersonalizedMenus && band->Type == ddBTPopup && Bands(band->Name) == band && !menu->property("tbVoll").toBool())
        for (const auto& tp : band->Tools)
            if (tp->ToolType == ddTTButton && tp->SubBand.isEmpty() && m_benutzt.contains(tp->Name)) reduziert = true;
    bool versteckt = false;
    for (const auto& tp : band->Tools) {
        Tool* tool = tp.get();
        if (!tool->Visible) continue;
        if (reduziert && tool->ToolType == ddTTButton && tool->SubBand.isEmpty() && !m_benutzt.contains(tool->Name)) {
            versteckt = true;
            continue;
        }
        if (tool->ToolType == ddTTSeparator) {
            if (tool->Caption.isEmpty()) {
                // No separator at the top and no two in a row, which hidden tools would otherwise
                // leave behind. A title line counts as a separator here, so none follows it
                // directly.
                if (!menu->actions().isEmpty() && !menu->actions().last()->isSeparator()) menu->addSeparator();
            } else {
                // A separator with a caption is the pop-up's title line: a heading the arrow keys
                // pass over, so that the first Down reaches the first entry.
                QAction* a = menu->addSection(tool->Caption);
                QFont f = m_font;
                f.setBold(true);
                a->setFont(f);
            }
            continue;
        }
        if (tool->ToolType == ddTTWindowList) {
            if (!m_mdi) continue;
            const auto fenster = m_mdi->subWindowList();
            int n = 0;
            for (QMdiSubWindow* w : fenster) {
                ++n;
                // A window's caption has no access key: a name in it keeps its "&" in the list.
                QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(ui::alsBeschriftung(w->windowTitle())));
                a->setCheckable(true);
                a->setChecked(w == m_mdi->activeSubWindow());
                // The window may be closed while its entry still exists, so the handler holds
                // guarded pointers and does nothing once either is gone.
                QPointer<QMdiSubWindow> pw(w);
                QPointer<QMdiArea> mdi(m_mdi);
                connect(a, &QAction::triggered, this, [pw, mdi] {
                    if (pw && mdi) {
                        if (pw->isMinimized()) pw->showNormal();
                        ui::fensterAktivieren(pw);
                    }
                });
            }
            continue;
        }
        if (!tool->SubBand.isEmpty()) {
            Band* sub = Bands(tool->SubBand);
            // An entry whose band does not exist is left out instead of opening an empty menu.
            if (!sub) continue;
            QMenu* m = menu->addMenu(tool->Picture, tool->Caption);
            m->setProperty("tbUnter", true);
            m->menuAction()->setEnabled(tool->Enabled);
            QPointer<QMenu> pm(m);
            // Filled anew at each opening, after BandOpen, so that receivers can change the band's
            // tools just before they are shown. The menu is tested again after the signal because
            // a receiver may have caused a redraw that deleted it.
            connect(m, &QMenu::aboutToShow, this, [this, pm, name = sub->Name, tiefe] {
                Band* b = Bands(name);
                if (!b || !pm) return;
                bool cancel = false;
                emit BandOpen(b, &cancel);
                if (pm) fillMenu(pm, b, tiefe + 1);
            });
            connect(m, &QMenu::aboutToHide, this, [this, name = sub->Name] {
                if (Band* b = Bands(name)) emit BandClose(b);
            });
            // Filled once now so that the entries' shortcuts work before the menu was opened.
            fillMenu(m, sub, tiefe + 1);
            continue;
        }
        // The menu is the parent, so that clear() deletes the action at the next refill.
        QAction* a = makeAction(tool, band, menu);
        menu->addAction(a);
        if (tool->Default) menu->setDefaultAction(a);
    }
    // A separator left over at the end is taken off. The text test spares a title line, which Qt
    // also reports as a separator.
    if (!menu->actions().isEmpty() && menu->actions().last()->isSeparator() && menu->actions().last()->text().isEmpty())
        menu->removeAction(menu->actions().last());
    if (versteckt) {
        QAction* mehr = menu->addAction(QStringLiteral("\u00BB"));
        mehr->setToolTip(m_texte.value(36));
        QPointer<QMenu> pm(menu);
        connect(mehr, &QAction::triggered, this, [this, pm, name = band->Name] {
            // Read now, while the menu still stands at its place; the full menu opens there after
            // the chain has closed.
            const QPoint pos = pm ? pm->pos() : QCursor::pos();
            // Choosing the entry closes the whole chain of open menus, and a pop-up shown for the
            // moment goes with it; the full menu therefore opens anew once the chain is gone.
            QTimer::singleShot(0, this, [this, name, pos] { vollesMenueZeigen(name, pos); });
        });
    }
}

void ActiveBar::vollesMenueZeigen(const QString& bandName, const QPoint& pos)
{
    // Called from the event loop after the short menu has closed, so the band is looked up afresh
    // and may be gone.
    Band* band = Bands(bandName);
    if (!band) return;
    bool cancel = false;
    emit BandOpen(band, &cancel);
    if (cancel) return;
    auto* menu = new QMenu(m_fenster);
    // popup() returns at once, so the menu lives on the heap and deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Must be set before fillMenu, which reads it to decide whether to hide unused entries.
    menu->setProperty("tbVoll", true);
    fillMenu(menu, band);
    connect(menu, &QMenu::aboutToHide, this, [this, bandName] {
        if (Band* b = Bands(bandName)) emit BandClose(b);
    });
    m_lastPopup = menu;
    menu->popup(pos);
}

void ActiveBar::renderMenuBar(Band* band)
{
    QMenuBar* mb = m_fenster->menuBar();
    for (QObject* c : mb->children())
        if (auto* m = qobject_cast<QMenu*>(c); m && m->property("tbUnter").toBool()) m->deleteLater();
    mb->clear();
    mb->setFont(m_font);
    mb->setVisible(band->Visible);
    mb->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu bar outlives its redraws. Without this, each redraw would add one more connection
    // and a right click would open the customise menu several times in turn.
    disconnect(mb, &QWidget::customContextMenuRequested, this, nullptr);
    connect(mb, &QWidget::customContextMenuRequested, this,
            [this, mb](const QPoint& p) { showSysCustomize(mb->mapToGlobal(p)); });
    for (const auto& tp : band->Tools) {
        Tool* tool = tp.get();
        if (!tool->Visible) continue;
        if (tool->ToolType == ddTTSeparator) {
            mb->addSeparator();
            continue;
        }
        if (!tool->SubBand.isEmpty()) {
            Band* sub = Bands(tool->SubBand);
            if (!sub) continue;
            QMenu* m = mb->addMenu(tool->Caption);
            m->setObjectName(QStringLiteral("band:") + sub->Name);
            m->menuAction()->setEnabled(tool->Enabled);
            QPointer<QMenu> pm(m);
            m->setProperty("tbUnter", true);
            connect(m, &QMenu::aboutToShow, this, [this, pm, name = sub->Name] {
                Band* b = Bands(name);
                if (!b || !pm) return;
                bool cancel = false;
                emit BandOpen(b, &cancel);
                if (pm) fillMenu(pm, b, 1);
            });
            connect(m, &QMenu::aboutToHide, this, [this, name = sub->Name] {
                if (Band* b = Bands(name)) emit BandClose(b);
            });
            // Filled before the first opening for the same reason as submenus in fillMenu:
            // shortcuts of entries work only once their actions exist.
            fillMenu(m, sub, 1);
            continue;
        }
        mb->addAction(makeAction(tool, band, mb));
    }
}

namespace {
// Shows a tool's control in a band. A redraw takes the entries off the band and deletes them;
// the control then goes back to its window instead of going with them.
class Steuerelementaktion : public QWidgetAction {
public:
    Steuerelementaktion(QWidget* steuerelement, QObject* parent)
        : QWidgetAction(parent), m_steuerelement(steuerelement), m_heim(steuerelement->parentWidget())
    {
    }

protected:
    QWidget* createWidget(QWidget* parent) override
    {
        // A control can stand in one place only. If it is not with its home parent, another bar
        // already holds it and this action gets no widget.
        if (!m_steuerelement || m_steuerelement->parentWidget() != m_heim) return nullptr;
        m_steuerelement->setParent(parent);
        m_steuerelement->show();
        return m_steuerelement;
    }
    void deleteWidget(QWidget* w) override
    {
        // Widgets other than the control are left to Qt. The control itself is handed back to its
        // home parent, so that it outlives the bar and can be shown again by the next redraw.
        if (w != m_steuerelement) return QWidgetAction::deleteWidget(w);
        w->hide();
        w->setParent(m_heim);
    }

private:
    QPointer<QWidget> m_steuerelement;
    QPointer<QWidget> m_heim;
};
} // namespace

static Qt::ToolButtonStyle knopfStil(const Tool* tool)
{
    // The order of tests matters: a standard button shows no caption even if it has one, and a
    // tool without a picture falls back to text before the position is looked at. Left and right
    // both give text beside the icon, the remaining positions text under it.
    if (tool->Style == ddSStandard || tool->CaptionPosition == ddCPNone) return Qt::ToolButtonIconOnly;
    if (tool->Picture.isNull()) return Qt::ToolButtonTextOnly;
    if (tool->CaptionPosition == ddCPLeft || tool->CaptionPosition == ddCPRight) return Qt::ToolButtonTextBesideIcon;
    return Qt::ToolButtonTextUnderIcon;
}

void ActiveBar::renderToolBand(Band* band)
{
    // The name ties the bar to its band: toolBarOf and RecalcLayout search by it, and Qt's
    // saveState and restoreState recognise tool bars by it. An existing bar is reused, which keeps
    // the place the user docked it at.
    const QString objName = QStringLiteral("band:") + band->Name;
    QToolBar* tb = nullptr;
    for (const auto& p : m_toolBars)
        if (p && p->objectName() == objName) tb = p;
    if (!tb) {
        tb = new QToolBar(band->Caption, m_fenster);
        tb->setObjectName(objName);
        m_fenster->addToolBar(Qt::TopToolBarArea, tb);
        m_toolBars << tb;
        connect(tb, &QToolBar::visibilityChanged, this, [this, name = band->Name](bool sichtbar) {
            // Showing and hiding by the redraw itself also emits this signal; only changes from
            // outside a redraw may alter the band.
            if (m_rendering) return;
            if (Band* b = Bands(name)) b->Visible = sichtbar;
        });
        tb->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tb, &QWidget::customContextMenuRequested, this,
                [this, tb](const QPoint& p) { showSysCustomize(tb->mapToGlobal(p)); });
    }
    // clear() only takes the entries off the bar; they go with it. Out of the tree at once, so
    // that no lookup by name finds them; deleted later, as the redraw may come from their click.
    QList<QPointer<QAction>> alt;
    for (QAction* a : tb->actions()) alt << a;
    tb->clear();
    for (const QPointer<QAction>& a : alt)
        if (a && a->parent() == tb) {
            a->setParent(nullptr);
            a->deleteLater();
        }
    tb->setWindowTitle(band->Caption);
    tb->setFont(m_font);
    int groesse = 0;
    for (const auto& tp : band->Tools) {
        Tool* tool = tp.get();
        if (!tool->Visible) continue;
        if (tool->ToolType == ddTTSeparator) {
            tb->addSeparator();
            continue;
        }
        if (tool->ToolType == ddTTWindowList) {
            // The window list of a tool band opens as a drop-down.
            auto* knopf = new QToolButton(tb);
            knopf->setText(tool->Caption.isEmpty() ? band->Caption : tool->Caption);
            knopf->setPopupMode(QToolButton::InstantPopup);
            auto* m = new QMenu(knopf);
            QPointer<QMenu> pm(m);
            connect(m, &QMenu::aboutToShow, this, [this, pm] {
                if (!pm) return;
                // A temporary band with a single window list tool lets fillMenu do the work at
                // each opening. It may end with this handler, because the window entries hold no
                // reference to it.
                Band tmp(this, QStringLiteral("Fensterliste"), ddBTPopup);
                Tool* t = tmp.Tools.Add(0, QString());
                t->ToolType = ddTTWindowList;
                fillMenu(pm, &tmp);
            });
            knopf->setMenu(m);
            tb->addWidget(knopf);
            continue;
        }
        if (tool->Steuerelement) {
            // The constructor takes the control's present parent as its home, so the control must
            // be back there by now. tb->clear() above has seen to that through deleteWidget of the
            // old action.
            auto* a = new Steuerelementaktion(tool->Steuerelement, tb);
            a->setObjectName(tool->Name);
            tb->addAction(a);
            continue;
        }
        QAction* a = makeAction(tool, band, tb);
        tb->addAction(a);
        // The button exists only after addAction, so its style cannot be set earlier.
        if (auto* knopf = qobject_cast<QToolButton*>(tb->widgetForAction(a))) knopf->setToolButtonStyle(knopfStil(tool));
        const auto sizes = tool->Picture.availableSizes();
        if (!sizes.isEmpty()) groesse = std::max(groesse, sizes.first().width());
    }
    // The widest picture sets the size for the whole bar: widths 16 and 24 give 24, or 32 with
    // LargeIcons. A bar without pictures gets 16.
    if (LargeIcons) groesse = std::max(groesse, 32);
    tb->setIconSize(QSize(groesse > 0 ? groesse : 16, groesse > 0 ? groesse : 16));
    tb->setVisible(band->Visible);
}

void ActiveBar::renderStatusBand(Band* band)
{
    QStatusBar* sb = m_fenster->statusBar();
    for (const auto& w : m_statusWidgets)
        if (w) {
            // removeWidget only hides the field, so it is deleted separately, and later, as the
            // redraw may come from its own click.
            sb->removeWidget(w);
            w->deleteLater();
        }
    m_statusWidgets.clear();
    sb->setFont(m_font);
    sb->setSizeGripEnabled(true);
    bool erstes = true;
    for (const auto& tp : band->Tools) {
        Tool* tool = tp.get();
        if (!tool->Visible) continue;
        // Written into the tool, so that statusFelderSetzen goes on showing the same text when it
        // updates the fields in place.
        if (tool->ToolType == ddTTDate) tool->Caption = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        if (erstes) {
            // The first field is the message field: it takes the free width.
            auto* l = new QLabel(tool->Caption, sb);
            l->setObjectName(QStringLiteral("tool:") + tool->Name);
            l->setToolTip(tool->ToolTipText);
            l->setFont(m_font);
            l->setMinimumWidth(40);
            sb->addWidget(l, 1);
            // The list holds one widget per visible tool, in the order of the band;
            // statusFelderSetzen relies on this and on the object names.
            m_statusWidgets << l;
            erstes = false;
            continue;
        }
        auto* k = new QToolButton(sb);
        k->setObjectName(QStringLiteral("tool:") + tool->Name);
        k->setAutoRaise(true);
        k->setText(tool->Caption);
        k->setToolTip(tool->ToolTipText);
        k->setEnabled(tool->Enabled);
        k->setFont(m_font);
        // Width 0 leaves the button at its natural width.
        if (tool->Width > 0) k->setFixedWidth(tool->Width);
        QPointer<Tool> t(tool);
        connect(k, &QToolButton::clicked, this, [this, t, name = band->Name] {
            if (t) ClickTool(t, Bands(name));
        });
        sb->addPermanentWidget(k);
        m_statusWidgets << k;
    }
    sb->setVisible(band->Visible);
}

void ActiveBar::clearRendering()
{
    for (const auto& p : m_toolBars)
        if (p) {
            // removeToolBar only takes the bar out of the layout and hides it, so it still has to
            // be deleted.
            m_fenster->removeToolBar(p);
            p->deleteLater();
        }
    m_toolBars.clear();
}

void ActiveBar::RecalcLayout()
{
    if (!m_fenster) return;
    // Keeps the visibilityChanged handlers of the tool bars from writing the redraw's own changes
    // into the bands.
    m_rendering = true;
    // Tool bars of bands that are gone.
    for (auto it = m_toolBars.begin(); it != m_toolBars.end();) {
        QPointer<QToolBar> p = *it;
        // Cuts off the prefix "band:", which is five characters long: "band:Standard" gives
        // "Standard".
        const QString name = p ? p->objectName().mid(5) : QString();
        Band* b = p ? Bands(name) : nullptr;
        if (!p || !b || b->Type != ddBTNormal) {
            // The bar holds the button whose click is running; it is kept for now and removed when
            // nachholen calls this method again.
            if (p && klickLaeuft() && m_klickBaender.contains(name)) {
                m_nachholen = true;
                ++it;
                continue;
            }
            if (p) {
                m_fenster->removeToolBar(p);
                p->deleteLater();
            }
            it = m_toolBars.erase(it);
        } else {
            ++it;
        }
    }
    bool hatMenue = false, hatStatus = false;
    for (const auto& b : m_bands) {
        // Each band is judged by itself, so bands the click did not come from are redrawn at once.
        if (spaeterZeichnen(b.get())) {
            // The status band shows its new texts at once all the same.
            if (b->Type == ddBTStatusBar) statusFelderSetzen(b.get());
            m_nachholen = true;
            continue;
        }
        switch (b->Type) {
        case ddBTMenuBar: renderMenuBar(b.get()); hatMenue = true; break;
        case ddBTNormal: renderToolBand(b.get()); break;
        case ddBTStatusBar: renderStatusBand(b.get()); hatStatus = true; break;
        default: break;
        }
    }
    Q_UNUSED(hatMenue);
    Q_UNUSED(hatStatus);
    // restoreState can only place bars that exist, so it waits until all bands are drawn. The
    // state is used once; later redraws keep the arrangement as the user has changed it since.
    if (!m_pendingState.isEmpty()) {
        m_fenster->restoreState(m_pendingState);
        m_pendingState.clear();
        // The saved docking may not override the visibility the user chose.
        for (const auto& b : m_bands)
            if (b->Type == ddBTNormal)
                if (QToolBar* tb = toolBarOf(b->Name)) tb->setVisible(b->Visible);
    }
    m_rendering = false;
}

bool ActiveBar::statusFelderSetzen(Band* band)
{
    // The first pass only compares, the second writes, so a mismatch leaves the fields untouched.
    // Every visible tool must meet the widget of its name at its position.
    int i = 0;
    for (const auto& tp : band->Tools) {
        if (!tp->Visible) continue;
        if (i >= m_statusWidgets.size() || !m_statusWidgets[i]
            || m_statusWidgets[i]->objectName() != QStringLiteral("tool:") + tp->Name)
            return false;
        ++i;
    }
    // Catches surplus widgets: three fields but only two tools still visible need a full redraw.
    if (i != m_statusWidgets.size()) return false;
    i = 0;
    for (const auto& tp : band->Tools) {
        if (!tp->Visible) continue;
        QWidget* w = m_statusWidgets[i++];
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(tp->Caption);
        else if (auto* k = qobject_cast<QToolButton*>(w)) {
            k->setText(tp->Caption);
            if (tp->Width > 0) k->setFixedWidth(tp->Width);
            k->setToolTip(tp->ToolTipText);
            k->setEnabled(tp->Enabled);
        }
    }
    m_fenster->statusBar()->setVisible(band->Visible);
    // Draws at once instead of waiting for the event loop, so that a message also appears while a
    // long command is blocking it.
    m_fenster->statusBar()->repaint();
    return true;
}

void ActiveBar::RefreshBand(Band* band)
{
    if (!m_fenster || !band) return;
    if (band->Type == ddBTStatusBar) {
        // Text changes only: update the fields in place.
        if (statusFelderSetzen(band)) return;
        if (spaeterZeichnen(band)) {
            m_nachholen = true;
            return;
        }
        m_rendering = true;
        renderStatusBand(band);
        m_rendering = false;
        return;
    }
    if (spaeterZeichnen(band)) {
        m_nachholen = true;
        return;
    }
    m_rendering = true;
    // Pop-up bands have nothing to redraw here; their menus are filled when they open.
    if (band->Type == ddBTMenuBar) renderMenuBar(band);
    else if (band->Type == ddBTNormal) renderToolBand(band);
    m_rendering = false;
}

QToolBar* ActiveBar::toolBarOf(const QString& bandName) const
{
    for (const auto& p : m_toolBars)
        if (p && p->objectName() == QStringLiteral("band:") + bandName) return p;
    return nullptr;
}

QStatusBar* ActiveBar::statusBar() const { return m_fenster ? m_fenster->statusBar() : nullptr; }

void ActiveBar::PopupBand(Band* band, std::optional<QPoint> pos)
{
    if (!band) return;
    bool cancel = false;
    emit BandOpen(band, &cancel);
    // A receiver that sets cancel prevents the pop-up, and then no BandClose follows either.
    if (cancel) return;
    QMenu menu(m_fenster);
    fillMenu(&menu, band);
    m_lastPopup = &menu;
    // The preset entry is the one Return takes; a menu without one would take its first entry.
    if (QAction* vorgabe = menu.defaultAction())
        QTimer::singleShot(0, &menu, [&menu, vorgabe] { menu.setActiveAction(vorgabe); });
    menu.exec(pos ? *pos : QCursor::pos());
    emit BandClose(band);
}

void ActiveBar::showSysCustomize(const QPoint& globalPos)
{
    // The band lives only in this call and is not in m_bands. Its tools must last until exec()
    // returns, since the entries refer to them.
    Band sys(this, QStringLiteral("SysCustomize"), ddBTPopup);
    for (const auto& b : m_bands) {
        if (b->Type != ddBTNormal && b->Type != ddBTStatusBar) continue;
        Tool* t = sys.Tools.Add(0, QStringLiteral("Band:") + b->Name);
        t->Caption = b->Caption;
        t->Checked = b->Visible;
        t->Style = ddSCheckIcon;
        // Only closable bands may be switched off by the user.
        t->Enabled = !b->Visible || b->Type == ddBTStatusBar || (b->Flags & (ddBFClose | ddBFCloseWork));
        Band* bp = b.get();
        // The lookup by name finds no band "SysCustomize", so this click is recorded under an
        // empty name unless a layout has a band called that. RefreshBand therefore does not
        // postpone the change.
        t->Intern = [this, bp] {
            bp->Visible = !bp->Visible;
            RefreshBand(bp);
        };
    }
    Tool* sep = sys.Tools.Add(0, QString());
    sep->ToolType = ddTTSeparator;
    Tool* anp = sys.Tools.Add(0, QStringLiteral("Anpassen"));
    anp->Caption = m_texte.value(33, QStringLiteral("Anpassen..."));
    anp->Intern = [this] { Customize(); };
    bool cancel = false;
    emit BandOpen(&sys, &cancel);
    if (cancel) return;
    QMenu menu(m_fenster);
    fillMenu(&menu, &sys);
    m_lastPopup = &menu;
    menu.exec(globalPos);
    emit BandClose(&sys);
}

// ---------------------------------------------------------------- layout files

namespace {

QString maskieren(const QString& s)
{
    // Each value must stay on one line of the file. The backslash is doubled too: otherwise the
    // "\n" in "C:\neu" would come back as a line break.
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        if (c == u'\\') r += QStringLiteral("\\\\");
        else if (c == u'\n') r += QStringLiteral("\\n");
        else if (c == u'\r') r += QStringLiteral("\\r");
        else if (c == QChar(0)) r += QStringLiteral("\\0");
        else r += c;
    }
    return r;
}

QString demaskieren(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // A lone backslash at the end of the text is kept as it is.
        if (s[i] != u'\\' || i + 1 >= s.size()) {
            r += s[i];
            continue;
        }
        // The pair is consumed together, so a doubled backslash followed by "n" gives a backslash
        // and an "n", not a line break. An unknown pair loses only its backslash.
        const QChar n = s[++i];
        if (n == u'n') r += u'\n';
        else if (n == u'r') r += u'\r';
        else if (n == u'0') r += QChar(0);
        else r += n;
    }
    return r;
}

// zeilenLesen compares the first line with one of these headers. They differ, so Load does not
// take a file of layout changes for a layout, nor LoadLayoutChanges the reverse.
const char* const kKopf = "# Torvala Symbolleisten 1";
const char* const kKopfAenderungen = "# Torvala Symbolleisten-Aenderungen 1";

// Pictures inside the layout's folder are kept relative, so that the program folder can move.
QString bildRelativ(const QString& bild, const QDir& ordner)
{
    if (bild.isEmpty()) return bild;
    const QString rel = ordner.relativeFilePath(bild);
    // With the layout in /app/menu, /app/menu/bilder/neu.png is written as bilder/neu.png, while
    // /app/neu.png would start with ".." and keeps its full path.
    return rel.startsWith(QStringLiteral("..")) ? bild : rel;
}

void toolSchreiben(QTextStream& out, const Tool& t, const char* abschnitt, const QDir& ordner)
{
    // Empty texts are not written, so on loading they keep the value of a new Tool. Default,
    // Funktion, Intern and Steuerelement are not written at all. A field added here needs its
    // counterpart in toolFeld.
    out << '[' << abschnitt << "]\n";
    out << "ID=" << t.ID << '\n';
    out << "Name=" << maskieren(t.Name) << '\n';
    if (!t.Caption.isEmpty()) out << "Caption=" << maskieren(t.Caption) << '\n';
    if (!t.ToolTipText.isEmpty()) out << "ToolTip=" << maskieren(t.ToolTipText) << '\n';
    if (!t.Description.isEmpty()) out << "Beschreibung=" << maskieren(t.Description) << '\n';
    if (!t.Category.isEmpty()) out << "Kategorie=" << maskieren(t.Category) << '\n';
    if (!t.Tag.isEmpty()) out << "Tag=" << maskieren(t.Tag) << '\n';
    if (!t.ShortCuts.isEmpty()) out << "Tasten=" << maskieren(t.ShortCuts.join(QLatin1Char(','))) << '\n';
    if (!t.PictureFile.isEmpty()) out << "Bild=" << maskieren(bildRelativ(t.PictureFile, ordner)) << '\n';
    out << "Typ=" << t.ToolType << '\n';
    out << "Aktiv=" << (t.Enabled ? 1 : 0) << '\n';
    out << "Sichtbar=" << (t.Visible ? 1 : 0) << '\n';
    out << "Haken=" << (t.Checked ? 1 : 0) << '\n';
    out << "Stil=" << t.Style << '\n';
    out << "Textposition=" << t.CaptionPosition << '\n';
    if (t.Width > 0) out << "Breite=" << t.Width << '\n';
    if (!t.SubBand.isEmpty()) out << "Unterband=" << maskieren(t.SubBand) << '\n';
}

void toolFeld(Tool& t, const QString& k, const QString& v, const QDir& ordner)
{
    bool ok = false;
    // Converted once for all numeric keys. If it fails, the field keeps its value, except ID,
    // which becomes 0. Unknown keys are passed over, so a file with additional fields can still be
    // read.
    const int n = v.toInt(&ok);
    if (k == u"ID") t.ID = ok ? n : 0;
    else if (k == u"Name") t.Name = v;
    else if (k == u"Caption") t.Caption = v;
    else if (k == u"ToolTip") t.ToolTipText = v;
    else if (k == u"Beschreibung") t.Description = v;
    else if (k == u"Kategorie") t.Category = v;
    else if (k == u"Tag") t.Tag = v;
    else if (k == u"Tasten") t.ShortCuts = v.isEmpty() ? QStringList() : v.split(QLatin1Char(','));
    else if (k == u"Bild") t.LoadPicture(v.isEmpty() ? v : ordner.absoluteFilePath(v));
    else if (k == u"Typ" && ok) t.ToolType = n;
    else if (k == u"Aktiv" && ok) t.Enabled = n != 0;
    else if (k == u"Sichtbar" && ok) t.Visible = n != 0;
    else if (k == u"Haken" && ok) t.Checked = n != 0;
    else if (k == u"Stil" && ok) t.Style = n;
    else if (k == u"Textposition" && ok) t.CaptionPosition = std::clamp(n, 0, 4);
    else if (k == u"Unterband") t.SubBand = v;
    else if (k == u"Breite" && ok) t.Width = std::max(n, 0);
}

bool zeilenLesen(const QString& datei, const char* kopf, QStringList& zeilen)
{
    // The menu files lie in the program folder the office shares: never a pipe waited on, nor a
    // file beyond any menu read.
    const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(datei, datei::kTextdateiGrenze);
    if (!inhalt) return false;
    QTextStream in(*inhalt);
    in.setEncoding(QStringConverter::Utf8);
    const QString erste = in.readLine();
    // A wrong header fails before anything is added to the list, and the header itself is not
    // handed on.
    if (erste.trimmed() != QLatin1String(kopf)) return false;
    while (!in.atEnd()) zeilen << in.readLine();
    return true;
}

} // namespace

bool ActiveBar::Save(const QString& datei) const
{
    QByteArray inhalt;
    QTextStream out(&inhalt, QIODevice::WriteOnly);
    out.setEncoding(QStringConverter::Utf8);
    out << kKopf << '\n';
    const QDir ordner = QFileInfo(datei).absoluteDir();
    // The general commands come first, then each band followed by its tools. Load assigns a [Tool]
    // section to the band last opened, so this order must be kept.
    for (const auto& t : Tools) toolSchreiben(out, *t, "Befehl", ordner);
    for (const auto& b : m_bands) {
        out << "\n[Band]\n";
        out << "Name=" << maskieren(b->Name) << '\n';
        out << "Caption=" << maskieren(b->Caption) << '\n';
        out << "Typ=" << b->Type << '\n';
        out << "Flags=" << b->Flags << '\n';
        out << "Sichtbar=" << (b->Visible ? 1 : 0) << '\n';
        for (const auto& t : b->Tools) toolSchreiben(out, *t, "Tool", ordner);
    }
    // The stream buffers its text; without the flush the end could be missing from the bytes
    // written below.
    out.flush();
    // The program folder may be the office's: a link under the name is replaced, not followed.
    return datei::ganzErsetzen(datei, inhalt);
}

bool ActiveBar::Load(const QString& datei)
{
    QStringList zeilen;
    if (!zeilenLesen(datei, kKopf, zeilen)) return false;
    const QDir ordner = QFileInfo(datei).absoluteDir();
    // Everything is read into local lists and taken over only at the end, so an unreadable file or
    // a wrong header leaves the present bands and commands as they are.
    std::vector<std::unique_ptr<Band>> bands;
    ToolListe befehle;
    Band* band = nullptr;
    Tool* tool = nullptr;
    for (const QString& roh : zeilen) {
        const QString z = roh.trimmed();
        if (z.isEmpty() || z.startsWith(u'#')) continue;
        if (z == u"[Band]") {
            bands.push_back(std::make_unique<Band>(this, QString(), ddBTNormal));
            band = bands.back().get();
            tool = nullptr;
            continue;
        }
        if (z == u"[Tool]") {
            // A [Tool] before the first [Band] has no owner, and its lines are dropped.
            tool = band ? band->Tools.Add(0, QString()) : nullptr;
            continue;
        }
        if (z == u"[Befehl]") {
            tool = befehle.Add(0, QString());
            continue;
        }
        const int gleich = roh.indexOf(u'=');
        if (gleich < 0) continue;
        const QString k = roh.left(gleich).trimmed();
        // Taken from the untrimmed line, so that blanks at the start or end of a caption survive.
        // Only section names and keys are trimmed.
        const QString v = demaskieren(roh.mid(gleich + 1));
        // After a tool section has begun, lines belong to that tool until the next section. A
        // band's own fields must therefore stand before its tools, as Save writes them.
        if (tool) {
            toolFeld(*tool, k, v, ordner);
        } else if (band) {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (k == u"Name") band->Name = v;
            else if (k == u"Caption") band->Caption = v;
            else if (k == u"Typ" && ok) band->Type = n;
            else if (k == u"Flags" && ok) band->Flags = n;
            else if (k == u"Sichtbar" && ok) band->Visible = n != 0;
        }
    }
    // Destroys the former bands with their tools; pointers that callers got from Bands() or
    // AddBand are invalid from here on.
    m_bands = std::move(bands);
    Tools.RemoveAll();
    for (const auto& t : befehle) Tools.Insert(Tools.Count(), *t);
    // The widgets of the old bands go at once.
    if (m_fenster) RecalcLayout();
    return true;
}

bool ActiveBar::SaveLayoutChanges(const QString& datei) const
{
    QByteArray inhalt;
    QTextStream out(&inhalt, QIODevice::WriteOnly);
    out.setEncoding(QStringConverter::Utf8);
    out << kKopfAenderungen << '\n';
    out << "PersonalisierteMenues=" << PersonalizedMenus << '\n';
    // The visibility stands first and the reader cuts at the first semicolon, so a name such as
    // "A;B" comes through whole.
    for (const auto& b : m_bands) out << "Band=" << (b->Visible ? 1 : 0) << ';' << maskieren(b->Name) << '\n';
    QStringList benutzt(m_benutzt.begin(), m_benutzt.end());
    // A QSet has no fixed order; sorting gives the same lines for the same set.
    benutzt.sort();
    for (const QString& n : benutzt) out << "Benutzt=" << maskieren(n) << '\n';
    // The window state is binary; Base64 keeps it on a single line.
    if (m_fenster) out << "Anordnung=" << QString::fromLatin1(m_fenster->saveState().toBase64()) << '\n';
    out.flush();
    return datei::ganzErsetzen(datei, inhalt);
}

bool ActiveBar::LoadLayoutChanges(const QString& datei)
{
    QStringList zeilen;
    if (!zeilenLesen(datei, kKopfAenderungen, zeilen)) return false;
    for (const QString& z : zeilen) {
        const int gleich = z.indexOf(u'=');
        if (gleich < 0) continue;
        const QString k = z.left(gleich).trimmed();
        const QString v = z.mid(gleich + 1);
        if (k == u"PersonalisierteMenues") PersonalizedMenus = v.toInt();
        else if (k == u"Band") {
            const int semi = v.indexOf(u';');
            if (semi < 0) continue;
            // Bands are looked up in the present model, so the layout must be loaded first;
            // entries for bands that do not exist are passed over.
            if (Band* b = Bands(demaskieren(v.mid(semi + 1)))) b->Visible = v.left(semi).toInt() != 0;
        } else if (k == u"Benutzt") {
            // Adds to the commands already noted in this session instead of replacing them.
            m_benutzt.insert(demaskieren(v));
        } else if (k == u"Anordnung") {
            // Only kept here. The next RecalcLayout applies it, and until then the visibility read
            // above is not drawn either.
            m_pendingState = QByteArray::fromBase64(v.toLatin1());
        }
    }
    return true;
}

} // namespace toolbar

namespace toolbar {
// Null before Attach and after the window has been destroyed.
QMainWindow* ActiveBar::fenster() const { return m_fenster.data(); }
QMenu* ActiveBar::lastPopup() const { return m_lastPopup.data(); }
} // namespace toolbar
