#pragma once
// The main window: frame of the work windows, menus, function bar and status band, and the
// one place every command arrives.

#include "platform/toolbar/activebar.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QMdiArea;
class QMenu;
class QMdiSubWindow;

namespace hauptfenster {

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Construction runs the window's load: layout files, status band, completions, set-up.
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    toolbar::ActiveBar* ActiveBar21 = nullptr;
    toolbar::ActiveBar* ActiveBar22 = nullptr;
    QMdiArea* mdiArea() const { return m_mdi; }

    // Status help text: "&" removed, empty shown as "Bereit".
    void setHilfe(const QString& text);
    QString Hilfe() const;

    // Pop-up menu service; returns the chosen entry counted from 1, or VorgabeAuswahl + 1.
    int PopupAuswahl(const QStringList& MenuTexte, bool mitIconCheck, QWidget* AufrufForm, const QString& PopupTitel,
                     int XWert, int YWert, int VorgabeAuswahl);
    // Whether the last pop-up closed on an entry the user chose (not by Escape or a click beside it).
    bool PopupGewaehlt() const { return mPopupGewaehlt; }

    bool FormAktivieren(const QString& fensterName, const QString& suchteil);
    void StammdatenLaden(int Index, const QString& mSuche);
    bool AlleFensterSchliessen();
    void ToolbarGrundeinstellung(bool NurIconAnzeige = false);

    // Applies "FensterStatus": "2" maximises, "0" sets the stored geometry where present.
    void FensterStatusAnwenden();
    // The window's unload: settings, options, layout files. Runs once, from closeEvent or here.
    void MDIForm_Unload();

    // Shows a work window as a child window under its window name (objectName).
    QMdiSubWindow* FensterZeigen(QWidget* fenster, const QString& fensterName);

    // The system menu of a child window as it opens: German captions and "Nächstes Fenster".
    void SysMDI_Oeffnen(QMenu* menue);

    // Enables the tools whose window or command is registered, disables the others; start-up
    // calls it again after it has registered windows and commands.
    void BefehleFreischalten(bool neuZeichnen = true);

    // Whether the command of a tool can run: its windows, procedures and the password gate are there.
    static bool verfuegbar(const QString& toolName);

public slots:
    void ActiveBar21_ToolClick(toolbar::Tool* tool);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MDIForm_Load();
    void ActiveBar21_BandOpen(toolbar::Band* band, bool* cancel);
    void ActiveBar21_BandClose(toolbar::Band* band);
    void ActiveBar21_CustomizeEnd(bool changed);
    void ActiveBar21_WhatsThisHelp(toolbar::Band* band, toolbar::Tool* tool, int helpId);
    void ActiveBar22_ToolClick(toolbar::Tool* tool);

    // Closes a work window's frame and with it the window; false when the window refuses.
    bool rahmenSchliessen(QMdiSubWindow* rahmen);
    void StammTabellenLaden(int nummer, const QString& teil);
    void AbrechnungLaden(int modus, const QString& teil);
    void SchriftartWaehlen();
    void fensterBefehl(const struct Befehl& b);
    void wartungBefehl(const QString& name);
    void Grundwerte();
    void AlleReparieren();
    void Umkopieren();
    void Sicherung(bool sichern);
    void Textposition(toolbar::Tool* tool);
    void Symbolgroesse(toolbar::Tool* tool);
    void TexteAendern();
    void AboutZeigen();
    void HtmlHilfe(int befehl, int daten);

    QString layoutDatei(const QString& endung) const;
    QString iniLesen(const QString& abschnitt, const QString& schluessel, const QString& vorgabe) const;
    void iniSchreiben(const QString& abschnitt, const QString& schluessel, const QVariant& wert) const;

    QMdiArea* m_mdi = nullptr;
    int mPopupWahl = 0;
    bool mPopupGewaehlt = false;
    bool m_entladen = false;
    // A restore put the saved menu layout in place: the next start shows it.
    bool m_layoutZurueckgesichert = false;
    // A stored geometry was applied before the window system drew the frame: once the frame is
    // known, the window is fitted again so that the frame stays on the screen too.
    bool m_rahmenEinpassen = false;
    // The size the window was given without a stored placement, while it has it.
    QSize m_entwurfsgroesse;
    void rahmenEinpassen();
    QRect m_normalGeometrie;
};

// The one main window while it exists; nullptr before and after.
MDIForm1* hauptfenster();

} // namespace hauptfenster
