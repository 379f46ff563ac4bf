/*
 * Fills the callback tables through which the main window, the grid framework and the subsystem
 * windows reach the core and one another. kernAnbinden assigns them in one pass and leaves groups
 * of them to static helper functions; a callback that needs the main window looks it up when it
 * runs, so the tables can be filled before that window exists. Program values travel by name
 * through wertLesen and wertSchreiben, while a change of client or booking year arrives as a
 * signal and ends in the status band. Startfenster owns the splash and the main window and copies
 * the program's folders into the shared environment before it builds the latter.
 */
#include "app/kernanbindung.h"

#include "clients/wartung.h"
#include "clients/window/archivierung.h"
#include "clients/window/datenimportfenster.h"
#include "clients/window/datensicherung.h"
#include "clients/window/externedatenbank.h"
#include "clients/window/optionenallgemeines.h"
#include "clients/window/mandantwechselform.h"
#include "clients/window/sicherheitskonzept.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/mitteilungen.h"
#include "core/passwort.h"
#include "core/programm.h"
#include "core/tagessicherung.h"
#include "core/webupdate.h"
#include "core/window/eingabefelder.h"
#include "core/window/passwortdialog.h"
#include "core/window/schrift.h"
#include "gridkit/dienste.h"
#include "gridkit/suchlistef5.h"
#include "gridkit/tabellendesigner.h"
#include "mainwindow/about.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "platform/mail/postausgang.h"
#include "platform/mail/window/mailfenster.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "abrechnung/window/abrechnungsfenster.h"
#include "abrechnung/window/abrgpositionen.h"
#include "kontoblatt/window/planzahlendialog.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/klartext.h"
#include "platform/ui/xarraydb.h"
#include "openitems/window/opautomatikfenster.h"
#include "openitems/window/dtadirektexport.h"
#include "openitems/window/opvorgangsbuchungen.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "platform/ui/twips.h"
#include "platform/update/webupdatekomponente.h"
#include "reports/druckparameter.h"
#include "reports/window/druckll.h"

#include "platform/db/fehler.h"
#include "platform/jet/jetkopie.h"
#include "platform/vb/fehler.h"
#include "stamm/bankleitzahlen.h"
#include "posting/kontensummen.h"
#include "posting/window/buchungsjahrwechsel.h"
#include "buchung/window/buchungsmaske.h"
#include "kontoblatt/window/grafikfenster.h"
#include "kontoblatt/window/kontoblattfenster.h"
#include "stamm/window/stammmaske.h"
#include "listen/window/stammtabellen.h"
#include "verbrauch/window/verbrauchsstellenfenster.h"
#include "verbrauch/window/verbrauchswertefenster.h"
#include "verbrauch/window/zeitumlagenfenster.h"

#include "platform/ui/dateidialog.h"
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// First argument of every INILesen and INISchreiben call here, for the main window's settings and
// the mail account alike; reading and writing have to pass the same text.
const QString kApp = QStringLiteral("Torvala für Windows");

// Answers the main window's reads by name. The fonts are converted to QFont on the way out, the
// client number comes from mandant() and the list flag from mandantenliste(); a name without a
// branch is taken for a program option. ProgrammVerzeichnis can be read here but has no branch in
// wertSchreiben, where the name goes on to ProgrammOptionSetzen.
QVariant wertLesen(const QString& name)
{
    auto& p = programm();
    if (name == u"ProgrammSchrift") return alsQFont(p.ProgrammSchrift);
    if (name == u"SymbolleistenSchrift") return alsQFont(p.SymbolleistenSchrift);
    if (name == u"AktuelleMandantNr") return mandant().AktuelleMandantNr;
    if (name == u"DatenVerzeichnis") return p.DatenVerzeichnis;
    if (name == u"ProgrammVerzeichnis") return p.ProgrammVerzeichnis;
    if (name == u"MandantenlisteVeraltet") return mandantenliste().MandantenlisteVeraltet;
    if (name == u"LetzterBefehlZeitpunkt") return p.LetzterBefehlZeitpunkt;
    return ProgrammOptionWert(name);
}

// Counterpart of wertLesen. QVariant converts without raising an error: a value that does not fit
// the type arrives as 0, false, an empty text or a default font, so the caller has to pass the
// right type. A name that neither the branches nor ProgrammOptionSetzen know is logged and changes
// nothing.
void wertSchreiben(const QString& name, const QVariant& wert)
{
    auto& p = programm();
    if (name == u"ProgrammSchrift") p.ProgrammSchrift = alsSchrift(wert.value<QFont>());
    else if (name == u"SymbolleistenSchrift") p.SymbolleistenSchrift = alsSchrift(wert.value<QFont>());
    else if (name == u"AktuelleMandantNr") mandant().AktuelleMandantNr = wert.toInt();
    else if (name == u"DatenVerzeichnis") p.DatenVerzeichnis = wert.toString();
    else if (name == u"MandantenlisteVeraltet") mandantenliste().MandantenlisteVeraltet = wert.toBool();
    else if (name == u"LetzterBefehlZeitpunkt") p.LetzterBefehlZeitpunkt = wert.toFloat();
    else if (!ProgrammOptionSetzen(name, wert)) qWarning("The main window wrote the unknown value %s", qPrintable(name));
}

// Runs on mandantGewechselt. The signal may come while there is no main window or toolbar yet; the
// call then does nothing.
void statusbandZeigen(const MandantAnzeige& a)
{
    hauptfenster::MDIForm1* f = hauptfenster::hauptfenster();
    if (!f || !f->ActiveBar21) return;
    // Each field is as wide as its caption in the toolbar font. The search name is the client's
    // own text: its "&" is shown, not read as the field's access key.
    const QFontMetrics masse(alsQFont(programm().SymbolleistenSchrift));
    // The width is measured on the text as it was passed in, not on what alsBeschriftung makes of
    // it, so that it fits the characters the user sees.
    auto setzen = [&](toolbar::Tool* t, const QString& caption, bool gespeichert = false) {
        t->Caption = gespeichert ? ui::alsBeschriftung(caption) : caption;
        t->Width = masse.horizontalAdvance(caption);
    };
    // Bands and tools are looked up by name and may be absent, so each pointer is tested and a
    // missing field is skipped without holding up the others.
    if (toolbar::Band* msb = f->ActiveBar21->Bands(QStringLiteral("msb"))) {
        if (toolbar::Tool* t = msb->Tools(QStringLiteral("AktiverMandant"))) {
            setzen(t, a.aktiverMandant);
            t->ToolTipText = a.tippMandant;
        }
        if (toolbar::Tool* t = msb->Tools(QStringLiteral("Buchungsjahr"))) setzen(t, a.buchungsjahr);
        if (toolbar::Tool* t = msb->Tools(QStringLiteral("MandantSuchname"))) {
            setzen(t, a.suchname, true);
            t->ToolTipText = a.tippSuchname;
        }
    }
    if (toolbar::Band* optionen = f->ActiveBar21->Bands(QStringLiteral("Optionen")))
        if (toolbar::Tool* t = optionen->Tools(QStringLiteral("OptionenBelegorientiert"))) t->Checked = a.belegorientiert;
    // One new layout after all captions and widths are set, instead of one for each field.
    f->ActiveBar21->RecalcLayout();
}

// The booking-year dialog writes the year as plain digits.
void buchungsjahrZeigen(int jahr)
{
    // Changes the caption alone; the field keeps the width that statusbandZeigen last gave it.
    hauptfenster::MDIForm1* f = hauptfenster::hauptfenster();
    if (!f || !f->ActiveBar21) return;
    if (toolbar::Band* msb = f->ActiveBar21->Bands(QStringLiteral("msb")))
        if (toolbar::Tool* t = msb->Tools(QStringLiteral("Buchungsjahr"))) t->Caption = QString::number(jahr);
    f->ActiveBar21->RecalcLayout();
}

} // namespace

// Maintenance, backup and the client windows.
static void mandantenAnbinden()
{
    // A reference into the shared environment: the assignments take effect there at once, and a
    // second call replaces the callbacks instead of adding to them.
    auto& u = hauptfenster::umgebung();
    u.buchung.BuchungsjahrLoeschen = [] { BuchungsjahrLoeschen(); };
    u.buchung.BuchungsReorganisation = [](bool mitRueckfrage, bool zweites) { BuchungsReorganisation(mitRueckfrage, zweites); };
    u.mandanten.MandantKomprimieren = [] { MandantKomprimieren(); };
    u.mandanten.MandantUmkopieren = [] { MandantUmkopieren(); };
    u.mandanten.MandantWechselForm = [](int art) {
        MandantWechselForm f(hauptfenster::hauptfenster());
        // The kind and the follow-up have to be set before exec, which returns only when the
        // dialog is closed; the dialog itself ends with the callback.
        f.setActArt(art);
        // A new client: first the import, then its master data (client record).
        f.setNachNeuanlage([] {
            {
                // The inner block ends the import dialog's life before the master data is loaded,
                // so that the two do not stand open together. Daten(true) has to come before exec,
                // which blocks.
                DatenImport import(hauptfenster::hauptfenster());
                import.Daten(true);
                import.exec();
            }
            // The main window is asked for again after the modal import instead of being
            // remembered from before it.
            if (hauptfenster::MDIForm1* h = hauptfenster::hauptfenster()) h->StammdatenLaden(107, QStringLiteral("Mandant"));
        });
        f.exec();
    };
    u.buchung.DatenImport = [] {
        DatenImport f(hauptfenster::hauptfenster());
        f.exec();
    };
    u.optionen.Sicherheitskonzept = [] {
        Sicherheitskonzept f(hauptfenster::hauptfenster());
        f.exec();
    };
    u.optionen.Archivierung = [] {
        Archivierung f(hauptfenster::hauptfenster());
        f.exec();
    };
    // The dialog changes the program state; what the main window shows of it is applied here.
    u.optionen.OptionenAllgemeines = [] {
        hauptfenster::MDIForm1* h = hauptfenster::hauptfenster();
        // Null when the main window, its toolbar or the band is missing; the dialog is then told
        // that the status line is visible, and the band's part is left out afterwards.
        toolbar::Band* msb = h && h->ActiveBar21 ? h->ActiveBar21->Bands(QStringLiteral("msb")) : nullptr;
        OptionenAllgemeines f(h);
        f.setStatuszeile(msb ? msb->Visible : true);
        // A cancelled dialog leaves the main window as it was; everything below applies accepted
        // settings only.
        if (f.exec() != QDialog::Accepted || !h || !h->ActiveBar21) return;
        if (msb) {
            msb->Visible = f.statuszeile();
            // Showing the band again also enables every tool in it, whatever state each had
            // before.
            if (msb->Visible)
                for (const auto& t : msb->Tools) t->Enabled = true;
        }
        h->ActiveBar21->SetFont(alsQFont(programm().SymbolleistenSchrift));
        // The status band is laid out again in the new toolbar font.
        if (mandant().Hauptdatenbank) {
            // Needs an open main database: without one there is no client whose captions would
            // have to be measured again.
            MandantAnzeigen(true, mandant().MandantSuchname);
        }
        h->ActiveBar21->RecalcLayout();
    };
    // The backup component: a dialog of the clients; the main window closes and re-opens.
    u.optionen.DatensicherungKomponente = [](hauptfenster::Datensicherungsauftrag& a) {
        // The order's fields are copied one by one into the dialog's own structure, so a field
        // added to Datensicherungsauftrag reaches the dialog only when it is also copied here.
        DatensicherungAngaben g;
        g.datenVerzeichnis = a.datenVerzeichnis;
        g.programmVerzeichnis = a.programmVerzeichnis;
        g.sichern = a.sichern;
        g.titel = a.titel;
        g.dateisatz = a.dateisatz;
        g.schrift = a.schrift;
        g.symbol = a.symbol;
        g.satzName = a.name;
        g.iniDatei = a.iniDatei;
        g.iniAbschnitt = a.iniAbschnitt;
        g.variableFontGroesse = a.variableFontGroesse;
        // File and context are captured by value, so the help callback does not depend on the
        // order staying alive. HtmlHelp is looked up at the time of the call, and nothing happens
        // while it is not set.
        g.hilfe = [datei = a.hilfeDatei, kontext = a.hilfeKontext] {
            if (const auto& h = hauptfenster::umgebung().plattform.HtmlHelp) h(datei, 15, kontext);
        };
        Datensicherung f(hauptfenster::hauptfenster(), g);
        f.exec();
        // The one field that goes back to the caller through the order. The return value repeats
        // the mode that was asked for; it does not say how the dialog was closed.
        a.ersetzt = f.ersetzt();
        return a.sichern;
    };
    // The main window reopens the link database itself after the link mode.
    u.optionen.ExterneDatenbank = [](int daten) {
        ExterneDatenbank f(hauptfenster::hauptfenster());
        // Any number other than 0 counts as true.
        f.Daten(daten != 0);
        f.exec();
    };
}

// The grid framework reaches the main window only through these services.
static void gridAnbinden()
{
    auto& d = gridkit::dienste();
    d.popupAuswahl = [](const QStringList& texte, bool mitIcon, QWidget* form, const QString& titel, int x, int y,
                        int vorgabe) {
        hauptfenster::MDIForm1* f = hauptfenster::hauptfenster();
        // Without a main window the answer is 0, and popupGewaehlt below answers false, so the
        // grid needs no check of its own.
        return f ? f->PopupAuswahl(texte, mitIcon, form, titel, x, y, vorgabe) : 0;
    };
    d.popupGewaehlt = [] {
        hauptfenster::MDIForm1* f = hauptfenster::hauptfenster();
        return f && f->PopupGewaehlt();
    };
    d.hauptfenster = []() -> QWidget* { return hauptfenster::hauptfenster(); };
    d.suchliste = gridkit::SuchlisteZeigen;
    d.tabellenDesigner = [](ui::TDBGrid* grid, ui::TDBCombo* combo, ui::TDBDropDown* drop, const QString& titel) {
        gridkit::TabellenDesigner designer(hauptfenster::hauptfenster());
        // The designer gets its grid, combo or drop-down before exec; it works on the caller's
        // controls through pointers, which have to live until exec returns.
        designer.setDaten(grid, combo, drop, titel);
        designer.exec();
    };
    d.aktivesFenster = []() -> QWidget* {
        hauptfenster::MDIForm1* f = hauptfenster::hauptfenster();
        if (!f || !f->mdiArea()) return nullptr;
        QMdiSubWindow* sub = f->mdiArea()->activeSubWindow();
        // Gives the window inside the MDI frame, not the QMdiSubWindow around it; null when no
        // child window is active.
        return sub ? sub->widget() : nullptr;
    };
}

// The account sheet and the income/expense charts; the sheet opened for one account from any list.
static void kontoblattAnbinden()
{
    auto& u = hauptfenster::umgebung();
    // The window is created without a parent and handed over as a bare pointer, so whoever calls
    // this has to show it and take care of its life.
    u.fenster.Kontoblatt = [](int modus) -> QWidget* {
        auto* k = new kontoblatt::Kontoblatt;
        // Mode 1 starts with an open-item search over the current booking year with no account
        // given; for other modes no search is set here.
        if (modus == 1) k->OPSuchAngaben(QString(), mandant().AktuellesBuchungsjahr);
        return k;
    };
    u.fenster.GrafikEA = [](int) -> QWidget* { return new kontoblatt::GrafikEA; };
    // Shows a window inside the main window when there is one, otherwise as a window of its own.
    // It captures nothing, so copies of it can be kept in the static hook and in the grid service
    // after this function has returned.
    auto zeigen = [](QWidget* w, const QString& name) {
        if (hauptfenster::MDIForm1* f = hauptfenster::hauptfenster()) f->FensterZeigen(w, name);
        else w->show();
    };
    kontoblatt::Kontoblatt::setFensterZeigen(zeigen);
    gridkit::dienste().kontoblatt = [zeigen](const QString& konto, bool qx, int jahr, bool op) {
        auto* k = new kontoblatt::Kontoblatt;
        // The flag chooses the search, and it is set before the window is shown. With op true, qx
        // is not used; with op false, account, qx and year all go to SuchAngaben.
        if (op) k->OPSuchAngaben(konto, jahr);
        else k->SuchAngaben(konto, qx, jahr);
        zeigen(k, QStringLiteral("Kontoblatt"));
    };
}

// The master data window's chart and its lists of one person account.
static void stammAnbinden()
{
    auto zeigen = [](QWidget* w, const QString& name) {
        if (hauptfenster::MDIForm1* f = hauptfenster::hauptfenster()) f->FensterZeigen(w, name);
        else w->show();
        // Unlike the helper of the same name in kontoblattAnbinden, this one also moves the
        // keyboard focus, so that typing goes to the new window and not to the master data window
        // it was opened from.
        w->setFocus();
    };
    // Collected in a local object and moved over in one step at the end; it must not be used after
    // the move.
    stamm::Stammanbindung a;
    a.grafik = [zeigen](const QList<QList<QVariant>>& werte, const QString& speicherTitel, bool mitWertAuswahl,
                        const QString& auswahlTexte, const QString& titel) {
        auto* g = new kontoblatt::Grafik1;
        g->setDaten(werte, speicherTitel, mitWertAuswahl, auswahlTexte, titel);
        zeigen(g, QStringLiteral("Grafik1"));
    };
    a.personenliste = [zeigen](int nr, const QString& kto, const QString& info) {
        auto* fenster = new listen::StammTabellen;
        // The list is chosen by its number first, then DatenOPAufteilung gives it the account;
        // both happen before the window is shown.
        fenster->Daten(nr);
        fenster->DatenOPAufteilung(kto, info);
        zeigen(fenster, QStringLiteral("StammTabellen"));
    };
    stamm::StammMaske::setAnbindung(std::move(a));
}

// What the building window opens of other subsystems: the consumption windows and the chart.
static void gebaeudeAnbinden()
{
    // A reference to the table the building window keeps, so the assignments below go straight
    // into it. The three consumption windows are modal and live on the stack: each is gone when
    // its callback returns, and the building window can go on from there.
    auto& v = gebaeude::Gebaeude::verbrauchsfenster();
    v.verbrauchsstellen = [](QWidget* eltern, const QFont& schrift, bool zeit, int wohnungNr) {
        verbrauch::Verbrauchsstellen fenster(eltern);
        fenster.Daten(schrift, zeit, wohnungNr);
        fenster.exec();
    };
    v.verbrauchswerte = [](QWidget* eltern, const QFont& schrift, int belegungNr, int wohnungNr) {
        verbrauch::Verbrauchswerte fenster(eltern);
        fenster.Daten(schrift, belegungNr, wohnungNr);
        fenster.exec();
    };
    v.zeitUmlagen = [](QWidget* eltern, const QFont& schrift, int belegungNr, int wohnungNr) {
        verbrauch::ZeitUmlagen fenster(eltern);
        fenster.Daten(schrift, belegungNr, wohnungNr);
        fenster.exec();
    };
    gebaeude::Gebaeude::grafikAnzeigen() = [](const gebaeude::Grafiktabelle& t, const QString& speicherTitel, const QString& titel) {
        // Row 0 labels the flats, column 0 the values; cell (k, f) is value k of flat f.
        kontoblatt::Wertetabelle werte;
        // Starts with one empty value for the corner cell. With flats W1 and W2 and values A and B
        // the table becomes (empty, W1, W2), (A, a1, a2), (B, b1, b2): one row more than there are
        // values and one column more than there are flats.
        QList<QVariant> kopf{QVariant()};
        for (const QString& w : t.wohnungen) kopf << w;
        werte << kopf;
        QString auswahl = QStringLiteral("Alle");
        for (int k = 0; k < t.werte.size(); ++k) {
            QList<QVariant> zeile{t.werte[k]};
            // value() gives a default for an index out of range instead of stopping the program,
            // so a missing row or a short one is filled up and each row keeps the width of the
            // heading.
            for (int f = 0; f < t.wohnungen.size(); ++f) zeile << t.zahlen.value(k).value(f);
            werte << zeile;
            // The choices follow the order of the rows: "Alle" stands at position 0 and value k at
            // position k + 1, which is also its row in the table. For values A and B the text is
            // "Alle;A;B". A value name containing a semicolon would shift the positions.
            auswahl += u';' + t.werte[k];
        }
        auto* grafik = new kontoblatt::Grafik1;
        grafik->setDaten(werte, speicherTitel, true, auswahl, titel);
        if (hauptfenster::MDIForm1* f = hauptfenster::hauptfenster()) f->FensterZeigen(grafik, QStringLiteral("Grafik1"));
        else grafik->show();
    };
}

// The update component of platform/update, and the main window it measures and closes.
static void webUpdateAnbinden()
{
    auto& w = webUpdateDienste();
    w.komponente = [](const WebUpdateAufruf& a) {
        // A temporary object: it is built from the call's values and destroyed before the callback
        // returns.
        update::WebUpdateKomponente({a.programmVerzeichnis, a.iniDatei, a.hauptversion, a.revision, a.produkt});
    };
    w.programmBeenden = [] {
        // Closing the window, rather than quitting the application, sends it a close event, so its
        // own handling of closing runs first.
        if (hauptfenster::MDIForm1* f = hauptfenster::hauptfenster()) f->close();
    };
    w.hauptfensterMasse = [](float& hoehe, float& breite, float& links, float& oben) {
        const hauptfenster::MDIForm1* f = hauptfenster::hauptfenster();
        // Without a main window the four references keep what the caller put in, so the caller has
        // to give them a starting value.
        if (!f) return;
        // The outer measure including title bar and border, in pixels. Height and top are
        // converted with the vertical factor, width and left with the horizontal one, as the two
        // can differ.
        const QRect r = f->frameGeometry();
        hoehe = float(ui::pixelZuTwipsY(r.height()));
        breite = float(ui::pixelZuTwipsX(r.width()));
        links = float(ui::pixelZuTwipsX(r.left()));
        oben = float(ui::pixelZuTwipsY(r.top()));
    };
    hauptfenster::umgebung().optionen.WebUpdateStarten = WebUpdateStarten;
}

// Joins the core to the windows. The lambdas assigned here capture no local of this function, so
// they stay valid after it returns; whatever they need they fetch from the program's shared
// objects when called.
void kernAnbinden()
{
    auto& u = hauptfenster::umgebung();
    u.iniLesen = [](const QString& a, const QString& k, const QString& v) { return INILesen(kApp, a, k, v); };
    u.iniSchreiben = [](const QString& a, const QString& k, const QVariant& w) { INISchreiben(kApp, a, k, w); };
    // The shared_ptr<void> hides the type from the main window but keeps the right deleter: the
    // INISammlung is destroyed when the last copy of the pointer is dropped.
    u.iniSammeln = [] { return std::shared_ptr<void>(std::make_shared<INISammlung>()); };
    u.wert = wertLesen;
    u.wertSetzen = wertSchreiben;
    u.funktionPasswortPruefen = [](int nr) { return FunktionPasswortPruefen(nr); };
    // The month sums beside the journal: built by a repair and by the open of a file without them.
    posting::kontensummenAnmelden();

    // The report engine: its job lives as long as the main window; its dialogs and the print
    // dialog are windows.
    druck::fensteroberflaecheInstallieren();
    berichte::druckdialogInstallieren();
    u.plattform.DruckJobOeffnen = [] { DruckJobOeffnen(); };
    u.plattform.DruckJobSchliessen = [] { DruckJobSchliessen(); };
    // The mail module keeps its account in the settings file; the password never goes there.
    mail::setEinstellungsablage({[](const QString& k, const QString& v) { return INILesen(kApp, QStringLiteral("EMailVersand"), k, v); },
                                 [](const QString& k, const QString& w) { INISchreiben(kApp, QStringLiteral("EMailVersand"), k, w); }});
    mail::mailfensterInstallieren();
    // F1 in every window opens the help file at the window's context, as the main window opens it.
    ui::setHilfeAufruf([](int kontext) {
        // Asked for at every key press, so a help file set later is picked up. With no help file
        // or no HtmlHelp the key does nothing.
        const auto& umgebung = hauptfenster::umgebung();
        if (!umgebung.hilfeDatei.isEmpty() && umgebung.plattform.HtmlHelp) umgebung.plattform.HtmlHelp(umgebung.hilfeDatei, 15, kontext);
    });

    auto& kern = u.kern;
    kern.MandantOeffnen = [](int nr) {
        // Starts as false, so an open that returns without setting it counts as failed.
        bool ok = false;
        MandantOeffnen(nr, ok);
        return ok;
    };
    kern.HauptdatenbankOeffnen = [] { return HauptdatenbankOeffnen(); };
    kern.HauptdatenbankSchliessen = [] { HauptdatenbankSchliessen(); };
    kern.VerbindungsdatenbankOeffnen = [] { VerbindungsdatenbankOeffnen(); };
    kern.DatenbankReparierenKomprimieren = [](const QString& datei, bool reparieren, bool programmOrdner, bool bericht) {
        return DatenbankReparierenKomprimieren(datei, reparieren, programmOrdner, bericht);
    };
    kern.HauptdatenbankExecute = [](const QString& sql, bool failOnError) {
        db::Database& datenbank = mandant().Hauptdatenbank;
        // A missing main database is raised as an engine error before anything is executed,
        // instead of letting the statement vanish unnoticed. With failOnError false the options
        // are 0.
        if (!datenbank) throw db::Fehler(db::errObjektFehlt, QStringLiteral("Hauptdatenbank"));
        datenbank.Execute(sql, failOnError ? db::dbFailOnError : 0);
    };
    kern.DatenlaufwerkEinstellen = [] { DatenlaufwerkEinstellen(); };

    u.fenster.Buchungsmaske = [](int) -> QWidget* { return new buchung::Buchungsmaske; };
    u.fenster.StammTabellen = [](int nr) -> QWidget* {
        auto* fenster = new listen::StammTabellen;
        // The list is chosen before the window is handed over, so the caller gets it ready to
        // show.
        fenster->Daten(nr);
        return fenster;
    };
    // A journal row of a list opens in a booking window of its own.
    listen::listendienste().buchungOeffnen = [](qint32 lfdNr) {
        auto* maske = new buchung::Buchungsmaske;
        // The entry is given to the mask before it is shown, in the main window or, without one,
        // on its own.
        maske->Daten(lfdNr);
        if (auto* h = hauptfenster::hauptfenster()) h->FensterZeigen(maske, QStringLiteral("Buchungsmaske"));
        else maske->show();
    };
    // The evaluation's chart opens in a chart window of its own.
    listen::listendienste().grafikZeigen = [](const QList<QList<QVariant>>& werte, const QString& speicherTitel, bool wertauswahl,
                                              const QString& texte, const QString& titel) {
        auto* grafik = new kontoblatt::Grafik1;
        grafik->setDaten(werte, speicherTitel, wertauswahl, texte, titel);
        if (auto* h = hauptfenster::hauptfenster()) h->FensterZeigen(grafik, QStringLiteral("Grafik1"));
        else grafik->show();
    };
    u.fenster.StammMaske = [](int modus) -> QWidget* { return new stamm::StammMaske(modus); };
    stammAnbinden();
    u.fenster.Gebaeude = [](int) -> QWidget* { return new gebaeude::Gebaeude; };
    u.fenster.Abrechnung = [](int modus) -> QWidget* { return new abrechnung::Abrechnungsfenster(modus); };
    abrechnung::Abrechnungsfenster::setOPAutomatik([](const abrechnung::Buchungsauftrag& auftrag, QWidget* eltern) {
        std::vector<openitems::AbrgZeile> zeilen;
        zeilen.reserve(auftrag.zeilen.size());
        // The braces fill AbrgZeile by position: account, property, flat, amount, occupancy.
        // Changing the order of its fields would put values into the wrong ones, and where the
        // types convert the compiler need not object.
        for (const auto& z : auftrag.zeilen) zeilen.push_back({z.opKontoNr, z.objektNr, z.wohnungNr, z.betrag, z.belegungNr});
        // The dialog takes over the font of its parent; without a parent it gets the default font.
        openitems::OPAutomatikAbrechnungZeigen(eltern, eltern ? eltern->font() : QFont(), auftrag.objektNr, zeilen,
                                               auftrag.wohnungNr, auftrag.buchungstag, auftrag.art);
    });
    abrechnung::Abrechnungsfenster::setPositionen(abrechnung::AbrgPositionenZeigen);
    // The plan figures offer the settlement's buildings: column 0 the name, column 1 the number.
    abrechnung::Abrechnungsfenster::setPlanzahlen([](qint32 objektNr, const ui::XArrayDB& gebaeude, int jahr, QWidget* eltern) {
        QList<kontoblatt::PlanGebaeude> liste;
        // Both bounds belong to the range, hence the <=: bounds 0 and 2 give three buildings. If
        // the upper bound lies below the lower one, the list stays empty.
        for (int z = gebaeude.LowerBound(1); z <= gebaeude.UpperBound(1); ++z)
            liste.push_back({gebaeude.Value(z, 0).toString(), gebaeude.Value(z, 1).toInt()});
        kontoblatt::PlanzahlenBearbeiten(eltern, eltern ? eltern->font() : QFont(), objektNr, liste, jahr);
    });
    // The automatic open-item postings from the booking window (no building) and the building window.
    buchung::Buchungsmaske::setOPAutomatik(openitems::OPAutomatikZeigen);
    gebaeude::Gebaeude::opAutomatik() = openitems::OPAutomatikZeigen;
    listen::listendienste().opVorgangsBuchungen = openitems::OPVorgangsBuchungenZeigen;
    listen::listendienste().dtaExport = openitems::DTADirektExportZeigen;
    u.buchung.BuchungsjahrWechsel = [] {
        BuchungsjahrWechsel dialog(hauptfenster::hauptfenster());
        dialog.exec();
    };

    // Old Jet files of the sibling programs open as read-only copies in the engine's format.
    jet::einbinden();
    stamm::setBankdateiUmwandler([](const QString& pfad) {
        // Stays empty when lesbarerPfad raises an error, because the assignment is then never
        // reached; the caller has to take an empty path as "no copy".
        QString kopie;
        // An unreadable file goes to the engine, which names what is wrong.
        vb::weiterBeiFehler([&] { kopie = jet::lesbarerPfad(pfad); });
        return kopie;
    });
    mandantenAnbinden();
    gridAnbinden();
    kontoblattAnbinden();
    gebaeudeAnbinden();
    webUpdateAnbinden();
    EingabefelderAnbinden();
    PasswortDialogVerwenden();
    // The status band follows the client and its booking year.
    static QMetaObject::Connection mandantVerbindung, jahrVerbindung;
    // The connections are static so that a further call of kernAnbinden can drop the earlier ones;
    // otherwise each signal would be handled twice. On the first call they are still empty, and
    // disconnecting them does nothing.
    QObject::disconnect(mandantVerbindung);
    QObject::disconnect(jahrVerbindung);
    // There is no receiver object that would end this connection by its own destruction: it lasts
    // until it is disconnected or the sender goes.
    mandantVerbindung = QObject::connect(&mitteilungen(), &Mitteilungen::mandantGewechselt, statusbandZeigen);
    jahrVerbindung = QObject::connect(&mitteilungen(), &Mitteilungen::buchungsjahrGewechselt, buchungsjahrZeigen);
    setOrdnerAuswahl([](const QString& start, const QString& prompt, const QString& titel) -> std::optional<QString> {
        // The prompt's line breaks become blanks because it is joined to the title in one line:
        // title "T" and prompt "A\r\nB" give "T - A B". replace changes the text in place, so it
        // works on a copy of the constant prompt.
        const QString gewaehlt = ui::ordnerWaehlen(hauptfenster::hauptfenster(),
                                                   titel + QStringLiteral(" - ") + QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral(" ")), start);
        // An empty path means that nothing was chosen; the caller gets no value at all instead of
        // an empty folder name.
        if (gewaehlt.isEmpty()) return std::nullopt;
        return gewaehlt;
    });
}

// Constructor and destructor are defined here, where the splash and the main window are complete
// types, which their unique_ptr members need in order to delete them.
Startfenster::Startfenster() = default;
Startfenster::~Startfenster() = default;

void Startfenster::splashZeigen()
{
    // The splash has no parent, as it is shown without needing a main window.
    m_splash = std::make_unique<hauptfenster::about>(nullptr, true);
    m_splash->show();
}

void Startfenster::splashSchliessen()
{
    // May be called without a splash or a second time; reset then has nothing to delete.
    if (m_splash) m_splash->close();
    m_splash.reset();
}

void Startfenster::hauptfensterZeigen(const FensterStatus&)
{
    // The folders and the help file go into the environment before the window is built, so that
    // its constructor already finds them there.
    auto& u = hauptfenster::umgebung();
    const auto& p = programm();
    u.programmVerzeichnis = p.ProgrammVerzeichnis;
    u.grafikVerzeichnis = p.GrafikVerzeichnis;
    u.hilfeDatei = p.HilfeDatei;
    m_haupt = std::make_unique<hauptfenster::MDIForm1>();
    // The window reads its stored geometry from "FensterStatus" itself.
    m_haupt->FensterStatusAnwenden();
    m_haupt->show();
}

void Startfenster::updatePruefen()
{
    AutomatischeUpdatePruefung();
}

void Startfenster::setTitel(const QString& titel)
{
    // Before the main window exists the title is dropped; the help file below is still taken over.
    if (m_haupt) m_haupt->setWindowTitle(titel);
    // The environment holds a copy of the help file's path, and F1 reads that copy. A path changed
    // since hauptfensterZeigen gets there through this line.
    hauptfenster::umgebung().hilfeDatei = programm().HilfeDatei;
}
