/*
 * Builds the customise dialog of the toolbar host and runs it for ActiveBar::Customize. Edits go
 * straight into the ActiveBar model while the dialog is open, so there is no working copy and
 * nothing to roll back on closing. Widgets hold only keys into that model: a band's Name or an
 * index into a tool list. Handlers look the object up again on each use, then redraw the host and
 * refill the affected lists. Edits to bands and their tools set m_geaendert, which Customize
 * reports through CustomizeEnd once the dialog has closed.
 */
#include "platform/toolbar/anpassen.h"

#include "platform/toolbar/activebar.h"
#include "platform/meldung/meldung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace toolbar {

// m_bar is set in the initialiser list because text() reads it from the first line of the body on.
// The pages are built and connected first and the lists filled last: bandsFuellen touches widgets
// of two pages, and kategorienFuellen relies on a connected signal to fill the command list.
AnpassenDialog::AnpassenDialog(ActiveBar* bar, QWidget* parent) : QDialog(parent), m_bar(bar)
{
    setWindowTitle(text(0, QStringLiteral("Anpassen")));
    setFont(bar->Font());
    auto* haupt = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    haupt->addWidget(m_tabs);

    // Bands.
    auto* seite1 = new QWidget;
    auto* l1 = new QHBoxLayout(seite1);
    m_bands = new QListWidget;
    l1->addWidget(m_bands, 1);
    auto* knoepfe1 = new QVBoxLayout;
    auto* neuK = new QPushButton(text(2, QStringLiteral("Neu")));
    auto* umbK = new QPushButton(text(5, QStringLiteral("Umbenennen")));
    auto* loeK = new QPushButton(text(7, QStringLiteral("Löschen")));
    auto* zurK = new QPushButton(text(10, QStringLiteral("Zurücksetzen")));
    for (auto* k : {neuK, umbK, loeK, zurK}) knoepfe1->addWidget(k);
    knoepfe1->addStretch();
    l1->addLayout(knoepfe1);
    m_tabs->addTab(seite1, text(1, QStringLiteral("Symbolleiste")));
    connect(neuK, &QPushButton::clicked, this, &AnpassenDialog::neu);
    connect(umbK, &QPushButton::clicked, this, &AnpassenDialog::umbenennen);
    connect(loeK, &QPushButton::clicked, this, &AnpassenDialog::loeschen);
    connect(zurK, &QPushButton::clicked, this, &AnpassenDialog::zuruecksetzen);
    // itemChanged reports every change of an item, not just its tick; bandSichtbarSetzen ignores
    // calls that leave the visibility as it is.
    connect(m_bands, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        bandSichtbarSetzen(it->data(Qt::UserRole).toString(), it->checkState() == Qt::Checked);
    });

    // Commands.
    auto* seite2 = new QWidget;
    auto* g = new QGridLayout(seite2);
    g->addWidget(new QLabel(text(25, QStringLiteral("Kategorien"))), 0, 0);
    g->addWidget(new QLabel(text(26, QStringLiteral("Befehle"))), 0, 1);
    g->addWidget(new QLabel(text(1, QStringLiteral("Symbolleiste"))), 0, 3);
    m_kategorien = new QListWidget;
    m_befehle = new QListWidget;
    m_befehle->setObjectName(QStringLiteral("Befehle"));
    m_zielBand = new QComboBox;
    m_zielBand->setObjectName(QStringLiteral("Zielleiste"));
    m_bandTools = new QListWidget;
    auto* hinzu = new QPushButton(QStringLiteral("→"));
    auto* entf = new QPushButton(text(30, QStringLiteral("Entfernen")));
    g->addWidget(m_kategorien, 1, 0, 2, 1);
    g->addWidget(m_befehle, 1, 1, 2, 1);
    g->addWidget(hinzu, 1, 2);
    g->addWidget(m_zielBand, 1, 3);
    g->addWidget(m_bandTools, 2, 3);
    g->addWidget(entf, 3, 3);
    m_beschreibung = new QLabel;
    m_beschreibung->setWordWrap(true);
    g->addWidget(new QLabel(text(32, QStringLiteral("Beschreibung"))), 3, 0);
    g->addWidget(m_beschreibung, 4, 0, 1, 4);
    m_tabs->addTab(seite2, text(11, QStringLiteral("Befehle")));
    connect(m_kategorien, &QListWidget::currentRowChanged, this, [this] { befehleFuellen(); });
    // Clearing the command list can report row -1; item() then gives nullptr and the description
    // is emptied. A tool without a Description shows its ToolTipText instead.
    connect(m_befehle, &QListWidget::currentRowChanged, this, [this](int row) {
        QString b;
        if (QListWidgetItem* it = m_befehle->item(row))
            if (Tool* t = m_bar->Tools.Item(it->data(Qt::UserRole).toInt()))
                b = t->Description.isEmpty() ? t->ToolTipText : t->Description;
        m_beschreibung->setText(b);
    });
    // Shared by the arrow button and a double click. The row's stored index finds the tool in the
    // collection, and its name is what befehlHinzufuegen takes.
    auto hinzufuegen = [this] {
        QListWidgetItem* it = m_befehle->currentItem();
        if (!it) return;
        if (Tool* t = m_bar->Tools.Item(it->data(Qt::UserRole).toInt())) befehlHinzufuegen(m_zielBand->currentData().toString(), t->Name);
    };
    connect(hinzu, &QPushButton::clicked, this, hinzufuegen);
    connect(m_befehle, &QListWidget::itemDoubleClicked, this, hinzufuegen);
    connect(m_zielBand, &QComboBox::currentIndexChanged, this, [this] { bandToolsFuellen(); });
    connect(entf, &QPushButton::clicked, this, [this] {
        const int row = m_bandTools->currentRow();
        if (row >= 0) toolEntfernen(m_zielBand->currentData().toString(), m_bandTools->item(row)->data(Qt::UserRole).toInt());
    });

    // Options.
    auto* seite3 = new QWidget;
    auto* l3 = new QVBoxLayout(seite3);
    m_personalisiert = new QCheckBox(text(39, QStringLiteral("Personalisierte Menüs")));
    m_quickinfo = new QCheckBox(text(14, QStringLiteral("Quickinfo anzeigen")));
    m_tastenQuickinfo = new QCheckBox(text(15, QStringLiteral("Tastenkombinationen in Quickinfo anzeigen")));
    m_gross = new QCheckBox(text(13, QStringLiteral("Symbole vergrößern")));
    // The boxes get their initial state before toggled is connected; the other way round, opening
    // the dialog could already write options back and rebuild the layout.
    m_personalisiert->setChecked(bar->PersonalizedMenus != 0);
    m_quickinfo->setChecked(bar->ToolTips);
    m_tastenQuickinfo->setChecked(bar->ShortcutsInToolTips);
    m_gross->setChecked(bar->LargeIcons);
    for (auto* c : {m_personalisiert, m_quickinfo, m_tastenQuickinfo, m_gross}) l3->addWidget(c);
    l3->addStretch();
    m_tabs->addTab(seite3, text(12, QStringLiteral("Optionen")));
    // The option is an int shown as a tick: a value of 2 appears ticked, unticking stores 0 and
    // ticking again stores 1. Nothing is redrawn here; Customize rebuilds the layout after the
    // dialog closes.
    connect(m_personalisiert, &QCheckBox::toggled, this, [this](bool an) {
        m_bar->PersonalizedMenus = an ? 1 : 0;
        m_geaendert = true;
    });
    connect(m_quickinfo, &QCheckBox::toggled, this, [this](bool an) {
        m_bar->ToolTips = an;
        m_bar->RecalcLayout();
    });
    connect(m_tastenQuickinfo, &QCheckBox::toggled, this, [this](bool an) {
        m_bar->ShortcutsInToolTips = an;
        m_bar->RecalcLayout();
    });
    connect(m_gross, &QCheckBox::toggled, this, [this](bool an) {
        m_bar->LargeIcons = an;
        m_bar->RecalcLayout();
    });

    auto* unten = new QHBoxLayout;
    unten->addStretch();
    auto* schliessen = new QPushButton(text(22, QStringLiteral("Schließen")));
    schliessen->setDefault(true);
    unten->addWidget(schliessen);
    haupt->addLayout(unten);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);

    bandsFuellen();
    kategorienFuellen();
    resize(560, 380);
}

// An empty localised text counts as not set, so a caption cannot be blanked this way; the German
// default appears instead.
QString AnpassenDialog::text(int nr, const QString& vorgabe) const
{
    const QString t = m_bar->LocalizationText(nr);
    return t.isEmpty() ? vorgabe : t;
}

namespace {

// The user sees a band by its caption; the name is the program's.
QString anzeige(const Band* b)
{
    // The copy is needed because remove() changes the string in place and the band must keep its
    // mnemonic: "&Datei" is listed as "Datei" while Caption stays unchanged.
    return b->Caption.isEmpty() ? b->Name : QString(b->Caption).remove(u'&');
}

} // namespace

// Refills the band list and the target box together, as both mirror the bands. The chosen target
// is remembered by Name and restored, or the first entry is taken if that band is gone. The
// selection in the band list is not restored.
void AnpassenDialog::bandsFuellen()
{
    // Without this, refilling could look like the user ticking bands and run bandSichtbarSetzen.
    const QSignalBlocker sperre(m_bands);
    m_bands->clear();
    const QString ziel = m_zielBand->currentData().toString();
    // Clearing and adding entries moves the box's current index; blocked signals spare a refill of
    // the tool list at each step.
    m_zielBand->blockSignals(true);
    m_zielBand->clear();
    for (int i = 0; i < m_bar->BandCount(); ++i) {
        Band* b = m_bar->BandItem(i);
        // Pop-up bands appear in neither list. The status band gets a tick box but, by the check
        // further down, is no target for commands.
        if (b->Type == ddBTPopup) continue;
        if (b->Type == ddBTMenuBar) {
            // The menu bar cannot be switched off: without it nothing would bring it back.
            m_zielBand->addItem(anzeige(b), b->Name);
            continue;
        }
        auto* it = new QListWidgetItem(anzeige(b));
        it->setData(Qt::UserRole, b->Name);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(b->Visible ? Qt::Checked : Qt::Unchecked);
        m_bands->addItem(it);
        if (b->Type == ddBTNormal) m_zielBand->addItem(anzeige(b), b->Name);
    }
    m_zielBand->blockSignals(false);
    const int idx = m_zielBand->findData(ziel);
    m_zielBand->setCurrentIndex(idx >= 0 ? idx : 0);
    // Called explicitly because setCurrentIndex stays silent when the index does not change, for
    // example when the first entry became current while signals were blocked.
    bandToolsFuellen();
}

// Lists each category once, in the order the tools first mention it; tools without one add
// nothing. Selecting row 0 fires currentRowChanged, and that fills the command list through
// befehleFuellen.
void AnpassenDialog::kategorienFuellen()
{
    QStringList kat;
    for (const auto& t : m_bar->Tools)
        if (!t->Category.isEmpty() && !kat.contains(t->Category)) kat << t->Category;
    m_kategorien->clear();
    m_kategorien->addItems(kat);
    if (!kat.isEmpty()) m_kategorien->setCurrentRow(0);
}

void AnpassenDialog::befehleFuellen()
{
    m_befehle->clear();
    const QString kat = m_kategorien->currentItem() ? m_kategorien->currentItem()->text() : QString();
    for (int i = 0; i < m_bar->Tools.Count(); ++i) {
        Tool* t = m_bar->Tools.Item(i);
        if (t->Category != kat) continue;
        auto* it = new QListWidgetItem(t->Picture, t->ToolType == ddTTSeparator || t->Caption.isEmpty()
                                                       ? QStringLiteral("――――")
                                                       : QString(t->Caption).remove(u'&'));
        // The index into the whole collection is stored, since the list is filtered. With
        // categories A, B, A, B, B and B chosen, row 1 stands for tool 3.
        it->setData(Qt::UserRole, i);
        m_befehle->addItem(it);
    }
}

// Lists the target band's tools in band order with their index. Every insertion or removal must be
// followed by a refill: after tool 1 of three is removed, the former tool 2 is tool 1 and old
// indexes would point at the wrong entry.
void AnpassenDialog::bandToolsFuellen()
{
    m_bandTools->clear();
    Band* b = m_bar->Bands(m_zielBand->currentData().toString());
    if (!b) return;
    for (int i = 0; i < b->Tools.Count(); ++i) {
        Tool* t = b->Tools.Item(i);
        auto* it = new QListWidgetItem(t->Picture, t->ToolType == ddTTSeparator ? QStringLiteral("――――")
                                                                                : QString(t->Caption).remove(u'&'));
        it->setData(Qt::UserRole, i);
        m_bandTools->addItem(it);
    }
}

// Gives the band's Name, not the caption on screen; empty when no row is current, which the
// callers treat as nothing to do.
QString AnpassenDialog::gewaehltesBand() const
{
    QListWidgetItem* it = m_bands->currentItem();
    return it ? it->data(Qt::UserRole).toString() : QString();
}

// Leaves the model and m_geaendert alone when the band is unknown or already in the wanted state.
// The tick box is not updated here, so a direct caller changes only the band.
void AnpassenDialog::bandSichtbarSetzen(const QString& bandName, bool sichtbar)
{
    Band* b = m_bar->Bands(bandName);
    if (!b || b->Visible == sichtbar) return;
    b->Visible = sichtbar;
    m_bar->RefreshBand(b);
    m_geaendert = true;
}

void AnpassenDialog::befehlHinzufuegen(const QString& bandName, const QString& toolName)
{
    Band* b = m_bar->Bands(bandName);
    Tool* vorlage = m_bar->Tools(toolName);
    if (!b || !vorlage) return;
    // The band gets its own copy at the end, so later changes to it leave the collection's tool as
    // it was. A band with three tools receives it at index 3.
    Tool* neu = b->Tools.Insert(b->Tools.Count(), *vorlage);
    // These two names mark separators whatever type the copied tool carries. The type must be set
    // before RefreshBand draws the copy.
    if (toolName == u"mcSeparator" || toolName == u"miSeparator") neu->ToolType = ddTTSeparator;
    m_bar->RefreshBand(b);
    m_geaendert = true;
    bandToolsFuellen();
}

// An index outside 0 to Count() - 1 is ignored, so a call with nothing valid to remove neither
// redraws nor marks a change.
void AnpassenDialog::toolEntfernen(const QString& bandName, int index)
{
    Band* b = m_bar->Bands(bandName);
    if (!b || index < 0 || index >= b->Tools.Count()) return;
    b->Tools.Remove(index);
    m_bar->RefreshBand(b);
    m_geaendert = true;
    bandToolsFuellen();
}

void AnpassenDialog::neu()
{
    const auto name = ui::InputBoxOptional(text(4, QStringLiteral("Name der Symbolleiste")),
                                           text(3, QStringLiteral("Neue Symbolleiste anlegen")));
    // The order matters: the optional is tested before it is read. A blank name or one already in
    // use ends the action silently, as bands are looked up by Name.
    if (!name || name->trimmed().isEmpty() || m_bar->Bands(name->trimmed())) return;
    Band* b = m_bar->AddBand(name->trimmed(), ddBTNormal);
    b->Caption = name->trimmed();
    b->Flags = ddBFClose;
    m_bar->RecalcLayout();
    m_geaendert = true;
    bandsFuellen();
}

// Changes only the Caption. Name stays the key for lookups and for the data stored in the lists,
// so a renamed band is still found under its old Name.
void AnpassenDialog::umbenennen()
{
    Band* b = m_bar->Bands(gewaehltesBand());
    if (!b) return;
    const auto name = ui::InputBoxOptional(text(4, QStringLiteral("Name der Symbolleiste")),
                                           text(6, QStringLiteral("Symbolleiste umbenennen")), b->Caption);
    if (!name || name->trimmed().isEmpty()) return;
    b->Caption = name->trimmed();
    m_bar->RefreshBand(b);
    m_geaendert = true;
    bandsFuellen();
}

void AnpassenDialog::loeschen()
{
    Band* b = m_bar->Bands(gewaehltesBand());
    // The menu bar and the status band are part of the window and stay.
    if (!b || b->Type != ddBTNormal) return;
    if (ui::MsgBox(text(9, QStringLiteral("Sind Sie sicher, dass Sie die Symbolleiste löschen wollen?")),
                   ui::vbYesNo + ui::vbQuestion, text(8, QStringLiteral("Symbolleiste löschen")))
        != ui::vbYes)
        return;
    m_bar->RemoveBand(b->Name);
    m_bar->RecalcLayout();
    m_geaendert = true;
    bandsFuellen();
}

// The dialog restores nothing itself: it emits the host's Reset signal with the band's Name and
// leaves the work to whoever is connected. Directly connected receivers finish before RecalcLayout
// runs, so the rebuild and the refilled lists show their result.
void AnpassenDialog::zuruecksetzen()
{
    const QString name = gewaehltesBand();
    if (name.isEmpty()) return;
    emit m_bar->Reset(name);
    m_bar->RecalcLayout();
    m_geaendert = true;
    bandsFuellen();
}

// exec() blocks until the dialog closes, and its result is ignored because edits are already in
// the model. The layout is rebuilt before CustomizeEnd, so receivers find the bands redrawn. If
// the window is gone, the dialog opens without a parent.
void ActiveBar::Customize()
{
    AnpassenDialog dlg(this, m_fenster.data());
    dlg.exec();
    RecalcLayout();
    emit CustomizeEnd(dlg.geaendert());
}

} // namespace toolbar
