/*
 * Turns a work window's text list into the tools of its band "mitb" and keeps that band's look in
 * step with the program options and the choices made in its pop-ups. fensterLeisteAnlegen creates
 * the control with its bands; theBar must follow to connect the signals, fill the band and lay a
 * saved layout file over it. From then on the signal handlers work on the control held in
 * pToolbar: they extend the customise pop-up, hide locked tools and change picture size and
 * caption position. theBar also sets m_endung, the picture suffix that a later reset uses again.
 */
#include "mainwindow/clsmenubar.h"

#include "mainwindow/textesymbolleiste.h"
#include "mainwindow/umgebung.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/dateien.h"

#include <QFileInfo>
#include <QMainWindow>

namespace hauptfenster {

using namespace toolbar;

namespace {

// Every separator counts, each part is trimmed, empty parts stay.
QStringList zerlegen(const QString& text, QChar trenner)
{
    // Keeping empty parts holds the field positions: "Neu;;Plus" leaves "Plus" at index 2. An
    // empty text gives one empty part, not an empty list.
    QStringList teile = text.split(trenner);
    for (QString& t : teile) t = t.trimmed();
    return teile;
}

// Cuts at the first NUL character, so a key made of a NUL alone counts as empty and no picture is
// looked for.
QString ohneNull(const QString& s)
{
    const int i = s.indexOf(QChar(0));
    return i < 0 ? s : s.left(i);
}

} // namespace

// For "Neu;;Plus;Anlegen;F2|;|Ende" the result is tool 1 with caption "Neu" and icon "Plus",
// separator 2, and tool 3 with "Ende" as name, caption and icon. An empty text gives a single
// separator.
std::vector<MenuEintrag> menutextZerlegen(const QString& mMenutext)
{
    std::vector<MenuEintrag> r;
    const QStringList eintraege = zerlegen(mMenutext, u'|');
    for (int n = 0; n < eintraege.size(); ++n) {
        // Short entries are filled up to five fields, so f[0] to f[4] can be read below without a
        // bounds check; further fields are ignored.
        QStringList f = zerlegen(eintraege[n], u';');
        while (f.size() < 5) f << QString();
        MenuEintrag e;
        e.id = n + 1;
        // The name alone decides: an entry with an empty first field is a separator even if later
        // fields are filled.
        if (f[0].isEmpty()) {
            e.trennlinie = true;
            e.name = QStringLiteral("Trennlinie");
        } else {
            e.name = f[0];
            e.caption = f[1].isEmpty() ? f[0] : f[1];
            e.icon = f[2].isEmpty() ? f[0] : f[2];
            e.tooltip = f[3];
            if (!f[4].isEmpty()) e.kuerzel = zerlegen(f[4], u',');
        }
        r.push_back(std::move(e));
    }
    return r;
}

clsMenuBar::clsMenuBar(QObject* parent) : QObject(parent) {}

// Adds just the bands that are absent, so calling it again leaves existing bands and their tools
// as they are.
void clsMenuBar::fensterBandsAnlegen(ActiveBar* bar)
{
    if (!bar->Bands(QStringLiteral("mitb"))) bar->AddBand(QStringLiteral("mitb"), ddBTNormal)->Caption = QStringLiteral("Funktionsleiste");
    if (!bar->Bands(QStringLiteral("mpAnpassenText"))) {
        Band* b = bar->AddBand(QStringLiteral("mpAnpassenText"), ddBTPopup);
        b->Caption = QStringLiteral("Textanzeige Symbolleiste");
        const char16_t* namen[] = {u"mpTextaus", u"mpTextlinks", u"mpTextrechts", u"mpTextoben", u"mpTextunten"};
        const char16_t* texte[] = {u"Aus", u"Links", u"Rechts", u"Oben", u"Unten"};
        // ID and place carry meaning: pToolbar_ToolClick takes the caption position from ID minus
        // 1100, and pToolbar_BandOpen uses the position as index into this band. "mpTextoben" is
        // 1103 and index 3, so both give 3.
        for (int i = 0; i < 5; ++i) b->Tools.Add(1100 + i, QString::fromUtf16(namen[i]))->Caption = QString::fromUtf16(texte[i]);
    }
    if (!bar->Bands(QStringLiteral("mpAnpassenGröße"))) {
        Band* b = bar->AddBand(QStringLiteral("mpAnpassenGröße"), ddBTPopup);
        b->Caption = QStringLiteral("Symbolgröße");
        b->Tools.Add(1200, QStringLiteral("mpklein"))->Caption = QStringLiteral("Klein");
        b->Tools.Add(1201, QStringLiteral("mpgross"))->Caption = QStringLiteral("Groß");
    }
}

ActiveBar* clsMenuBar::fensterLeisteAnlegen(QWidget* fenster, QMainWindow* rahmen, std::function<void(const QString&)> befehl)
{
    auto* leiste = new ActiveBar(fenster);
    leiste->Attach(rahmen);
    // The window's key map runs the tools; their keys must not reach into another window.
    leiste->KuerzelKontext = Qt::WidgetWithChildrenShortcut;
    fensterBandsAnlegen(leiste);
    // The window is the context object, so the connection ends with it. befehl is called without a
    // check and must hold a function.
    QObject::connect(leiste, &ActiveBar::ToolClick, fenster, [befehl = std::move(befehl)](Tool* t) {
        if (t) befehl(t->Name);
    });
    return leiste;
}

// Joins directory, key and suffix: key "Sichern" with "16.ICO" looks for "Sichern16.ICO". A tool
// without a key keeps the picture it has.
void clsMenuBar::bildLaden(Tool* t, const QString& endung) const
{
    const QString key = ohneNull(t->Tag);
    if (key.isEmpty()) return;
    t->LoadPicture(dateiSuchen(umgebung().grafikVerzeichnis + key + endung));
}

// The order matters: tools from the list, then the layout file over them, then the font, the lock
// on "Löschen" and the band flags, which have to hold in both cases. With a null mToolbar it just
// lets go of the earlier control.
void clsMenuBar::theBar(const QString& mMenudatei, const QString& mMenutext, ActiveBar* mToolbar)
{
    // Without this, passing the same control twice would run each handler twice per signal.
    // Connections to other receivers, such as the one that calls befehl, stay.
    if (pToolbar) disconnect(pToolbar, nullptr, this, nullptr);
    pToolbar = mToolbar;
    if (!pToolbar) return;
    connect(pToolbar, &ActiveBar::BandOpen, this, &clsMenuBar::pToolbar_BandOpen);
    connect(pToolbar, &ActiveBar::BandClose, this, &clsMenuBar::pToolbar_BandClose);
    connect(pToolbar, &ActiveBar::Reset, this, &clsMenuBar::pToolbar_Reset);
    connect(pToolbar, &ActiveBar::ToolClick, this, &clsMenuBar::pToolbar_ToolClick);

    m_endung = wahr(QStringLiteral("IconFensterToolbarKlein")) ? QStringLiteral("16.ICO") : QStringLiteral("32.ICO");
    if (Band* mitb = pToolbar->Bands(QStringLiteral("mitb"))) {
        for (const MenuEintrag& e : menutextZerlegen(mMenutext)) {
            Tool* t = mitb->Tools.Add(e.id, e.name);
            if (e.trennlinie) {
                t->ToolType = ddTTSeparator;
                continue;
            }
            t->Caption = e.caption;
            t->Tag = e.icon;
            t->ToolTipText = e.tooltip;
            if (!e.kuerzel.isEmpty()) t->ShortCuts = e.kuerzel;
        }
    }
    pToolbar->SetLocalizationText(0, QStringLiteral("Anpassen"));
    pToolbar->SetLocalizationText(10, QStringLiteral("Zurücksetzen"));
    pToolbar->SetLocalizationText(41, QStringLiteral("Weitere Schaltflächen"));
    pToolbar->SetLocalizationText(43, QStringLiteral("Strg+"));
    pToolbar->SetLocalizationText(44, QStringLiteral("Umschalt+"));

    const QString datei = dateiSuchen(umgebung().programmVerzeichnis + mMenudatei);
    bool geladen = false;
    if (!mMenudatei.isEmpty() && QFileInfo(datei).isFile()) {
        // With this option on, an existing layout file is passed over and geladen stays false, so
        // the list's tools get their pictures and text position below.
        if (!wahr(QStringLiteral("IconFensterFixierenKomplett"))) {
            // A file that cannot be read leaves the built tools, without pictures and text position.
            pToolbar->Load(datei);
            geladen = true;
        }
    }
    // Looked up after the load, so that the pointer belongs to the bands as they are now.
    Band* mitb = pToolbar->Bands(QStringLiteral("mitb"));
    if (!geladen && mitb) {
        // A missing option reads as 0 and a stored 7 becomes 4. Position 0 goes with ddSStandard,
        // 1 to 4 with ddSIconText.
        const int pos = std::clamp(wert(QStringLiteral("IconFensterToolbarTextanzeige")).toInt(), 0, 4);
        for (const auto& t : mitb->Tools) {
            t->CaptionPosition = pos;
            t->Style = pos == 0 ? ddSStandard : ddSIconText;
            bildLaden(t.get(), m_endung);
        }
    }
    const QVariant schrift = wert(QStringLiteral("SymbolleistenSchrift"));
    if (schrift.canConvert<QFont>()) pToolbar->SetFont(schrift.value<QFont>());
    if (mitb) {
        // Set in both directions, so a layout saved while the lock was on does not keep the button
        // hidden after the lock is lifted. The two flags below follow the same rule and leave the
        // other bits alone.
        if (Tool* t = mitb->Tools(QStringLiteral("Löschen"))) t->Visible = !wahr(QStringLiteral("LöschsperreStammdaten"));
        int flags = mitb->Flags;
        flags = wahr(QStringLiteral("IconFensterBefehleEntfernbar")) ? (flags | ddBFRemovable) : (flags & ~ddBFRemovable);
        flags = wahr(QStringLiteral("IconFensterLeisteSchliessbar")) ? (flags | ddBFCloseWork) : (flags & ~ddBFCloseWork);
        mitb->Flags = flags;
    }
    pToolbar->RecalcLayout();
}

// Hides and never shows, so a button the user has removed does not come back. m_korrekturSperre is
// the inverse of what setKorrekturSperre receives.
void clsMenuBar::sperrenAnwenden(Band* mitb) const
{
    if (!mitb) return;
    if (wahr(QStringLiteral("LöschsperreStammdaten")))
        if (Tool* t = mitb->Tools(QStringLiteral("Löschen"))) t->Visible = false;
    if (m_korrekturSperre)
        if (Tool* t = mitb->Tools(QStringLiteral("Korrektur"))) t->Visible = false;
}

void clsMenuBar::pToolbar_BandOpen(Band* band, bool* cancel)
{
    if (m_aendernSperre) {
        if (cancel) *cancel = true;
        return;
    }
    if (!band || !pToolbar) return;
    if (band->Name == u"popupMoreTools") {
        if (Tool* t = band->Tools.Item(band->Tools.Count() - 1)) t->Caption = QStringLiteral("Schaltflächen hinzufügen/entfernen");
    } else if (band->Name == u"SysCustomize") {
        if (Tool* t = band->Tools.Item(band->Tools.Count() - 1)) t->Visible = false;
        Tool* t1 = band->Tools.Add(8001, QStringLiteral("Textanzeige"));
        t1->Caption = t1->Name;
        t1->SubBand = QStringLiteral("mpAnpassenText");
        if (Band* text = pToolbar->Bands(QStringLiteral("mpAnpassenText"))) {
            for (const auto& t : text->Tools) t->Checked = false;
            Band* mitb = pToolbar->Bands(QStringLiteral("mitb"));
            // The first tool stands for the whole band, as the handlers here give its tools one
            // common position.
            if (Tool* erstes = mitb ? mitb->Tools.Item(0) : nullptr)
                if (Tool* t = text->Tools.Item(erstes->CaptionPosition)) t->Checked = true;
        }
        Tool* t2 = band->Tools.Add(8002, QStringLiteral("Symbolgröße"));
        t2->Caption = t2->Name;
        t2->SubBand = QStringLiteral("mpAnpassenGröße");
        if (Band* gr = pToolbar->Bands(QStringLiteral("mpAnpassenGröße")))
            for (const auto& t : gr->Tools) t->Checked = false;
        Tool* t3 = band->Tools.Add(8003, QStringLiteral("mTextanpassen"));
        t3->Caption = QStringLiteral("Texte ändern...");
    } else if (band->Name == u"DDpopupAllToolsDD") {
        if (Tool* t = band->Tools.Item(band->Tools.Count() - 1)) t->Visible = false;
    }
}

void clsMenuBar::pToolbar_BandClose(Band* band)
{
    // The user may have switched a locked button on in this pop-up, so the locks are applied again
    // when it closes.
    if (!band || !pToolbar || band->Name != u"DDpopupAllToolsDD") return;
    Band* mitb = pToolbar->Bands(QStringLiteral("mitb"));
    sperrenAnwenden(mitb);
    if (mitb) mitb->Refresh();
}

// Shows each tool first and then hides the locked ones; the other way round the locks would be
// lost. Pictures come in the size theBar chose, not in one picked later from the pop-up.
void clsMenuBar::pToolbar_Reset(const QString& bandName)
{
    if (!pToolbar) return;
    Band* b = pToolbar->Bands(bandName);
    if (!b) return;
    const int pos = std::clamp(wert(QStringLiteral("IconFensterToolbarTextanzeige")).toInt(), 0, 4);
    for (const auto& t : b->Tools) {
        t->Visible = true;
        if (t->Name == u"Löschen" && wahr(QStringLiteral("LöschsperreStammdaten"))) t->Visible = false;
        if (t->Name == u"Korrektur" && m_korrekturSperre) t->Visible = false;
        t->CaptionPosition = pos;
        t->Style = pos == 0 ? ddSStandard : ddSIconText;
        bildLaden(t.get(), m_endung);
    }
    b->Refresh();
}

// Handles the look commands alone and changes this band without storing an option. A click on
// another tool falls through here and reaches the window through befehl.
void clsMenuBar::pToolbar_ToolClick(Tool* tool)
{
    if (!tool || !pToolbar) return;
    Band* mitb = pToolbar->Bands(QStringLiteral("mitb"));
    const QString& n = tool->Name;
    if (n == u"mpklein" || n == u"mpgross") {
        if (!mitb) return;
        const QString endung = n == u"mpklein" ? QStringLiteral("16.ICO") : QStringLiteral("32.ICO");
        for (const auto& t : mitb->Tools) bildLaden(t.get(), endung);
        mitb->Refresh();
    } else if (n == u"mpTextaus" || n == u"mpTextoben" || n == u"mpTextunten" || n == u"mpTextlinks"
               || n == u"mpTextrechts") {
        if (!mitb) return;
        const int pos = std::clamp(tool->ID - 1100, 0, 4);
        for (const auto& t : mitb->Tools) {
            t->CaptionPosition = pos;
            t->Style = pos == 0 ? ddSStandard : ddSIconText;
        }
        mitb->Refresh();
    } else if (n == u"mTextanpassen") {
        TexteSymbolleiste dlg(pToolbar->fenster());
        dlg.setDatenband(mitb);
        dlg.exec();
        if (mitb) mitb->Refresh();
    }
}

} // namespace hauptfenster
