// The help sweep: F1 pressed as the user presses it, from the control that has the focus, in every
// work window and dialog of the sweep's list and in the dialogs the windows open of their own,
// opens the help file once, at the help context of that window (in the mode it is in), through
// the program's own wiring; the key stays in the window, so the main window's help contents do not
// open as well. A window without a context of its own opens no help.
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "buchung/window/buchungsoptionen.h"
#include "buchung/window/opangaben.h"
#include "clients/window/externedatenbank.h"
#include "clients/window/mandantwechselform.h"
#include "fensterliste.h"
#include "gridkit/rechner.h"
#include "gridkit/sortierung.h"
#include "gridkit/tabellendesigner.h"
#include "kontoblatt/window/grafikfenster.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/textesymbolleiste.h"
#include "mainwindow/umgebung.h"
#include "openitems/window/dtadirektexport.h"
#include "openitems/window/opautomatikfenster.h"
#include "openitems/window/opvorgangsbuchungen.h"
#include "reports/window/druckll.h"
#include "reports/window/emailversand.h"
#include "verbrauch/window/verbrauchsstellenfenster.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

using Hilfeschau = Beispielmandant;

const QString kHilfeDatei = QStringLiteral("/opt/torvala/TORVALA.CHM");

// The help context of each window of the sweep's list; 0 for a window that has none.
const QMap<QString, int> kKontexte = {
    {QStringLiteral("BuchenBearbeiten"), 110},
    {QStringLiteral("StammdatenKonten"), 420},
    {QStringLiteral("StammdatenVorlagen"), 460},
    {QStringLiteral("OPPersonenkonten"), 430},
    {QStringLiteral("OPVorgang"), 450},
    {QStringLiteral("StammdatenMandantenAllgemein"), 470},
    {QStringLiteral("StammdatenGebäude"), 410},
    {QStringLiteral("AuswertenAbrechnung"), 210},
    {QStringLiteral("AuswertenWirtschaftsplan"), 220},
    {QStringLiteral("AuswertenRücklagen"), 230},
    {QStringLiteral("AuswertenWohnungsliste"), 350},
    {QStringLiteral("AuswertenKontenplan"), 360},
    {QStringLiteral("AuswertenVorlagenliste"), 370},
    {QStringLiteral("AuswertenJournal"), 260},
    {QStringLiteral("AuswertenBWA"), 270},
    {QStringLiteral("AuswertenSuSa"), 280},
    {QStringLiteral("BuchenHochzählautomatik"), 130},
    {QStringLiteral("BuchenDauerbuchungen"), 120},
    {QStringLiteral("OPAdressenliste"), 300},
    {QStringLiteral("OPSaldenlisten"), 290},
    {QStringLiteral("OPListe"), 320},
    {QStringLiteral("OPRechnungsbuch"), 330},
    {QStringLiteral("OPMahnwesen"), 310},
    {QStringLiteral("OPZahlungsverkehr"), 340},
    {QStringLiteral("AuswertenKontoblatt"), 240},
    {QStringLiteral("OPKontoblatt"), 250},
    {QStringLiteral("AuswertenEA"), 380},
    {QStringLiteral("StammdatenMandanten-Wechsel"), 480},
    {QStringLiteral("StammdatenMandantNeu"), 490},
    {QStringLiteral("ErweitertesSicherheitskonzept"), 445},
    {QStringLiteral("OptionenAllgemeines"), 610},
    {QStringLiteral("OptionenDTAVerbindung"), 640},
    {QStringLiteral("AuswertenWirtschaftsplan.Planzahlen"), 920},
    {QStringLiteral("AuswertenAbrechnung.Ändern"), 909},
    {QStringLiteral("StammdatenGebäude.Verbrauchswerte"), 925},
    {QStringLiteral("StammdatenGebäude.Zeitumlagen"), 926},
    {QStringLiteral("StammdatenGebäude.Verbrauchsstellen"), 923},
    {QStringLiteral("StammdatenGebäude.Belegungswechsel"), 910},
    {QStringLiteral("StammdatenGebäude.Erhöhen"), 914},
    {QStringLiteral("StammdatenGebäude.Grafik"), 904},
    {QStringLiteral("AuswertenBWA.Grafik"), 904},
    {QStringLiteral("StammdatenGebäude.OPBuchen"), 915},
    {QStringLiteral("StammdatenGebäude.Briefvorlagen"), 912},
    {QStringLiteral("AuswertenKontenplan.Suchen"), 906},
    {QStringLiteral("OPMahnwesen.OPBrief"), 912},
    {QStringLiteral("BuchenBearbeiten.F5"), 905},
    {QStringLiteral("BuchenBearbeiten.OPAngaben"), 911},
    {QStringLiteral("StammdatenKonten.Drucken"), 903},
    // No context of their own: the year change, the import and the archive, and Qt's and the
    // toolbar's dialogs.
    {QStringLiteral("BuchenBuchungsjahr"), 0},
    {QStringLiteral("BuchenImport"), 0},
    {QStringLiteral("Archiv"), 0},
    {QStringLiteral("OptionenDatenlaufwerk"), 0},
    {QStringLiteral("Schriftart"), 0},
    {QStringLiteral("OptionenMenuanpassen"), 0},
    {QStringLiteral("Infoüber"), 0},
};

// A dialog a window opens of its own, made as that window makes it, with its context.
struct Extra {
    QString name;
    int kontext;
    std::function<QDialog*(QWidget* eltern)> machen;
};

std::vector<Extra> extras()
{
    return {
        {QStringLiteral("Rechner"), 908, [](QWidget* e) { return new gridkit::Rechner(e); }},
        {QStringLiteral("Sortierung"), 921, [](QWidget* e) { return new gridkit::Sortierung(e); }},
        {QStringLiteral("Tabellendesigner"), 907, [](QWidget* e) { return new gridkit::TabellenDesigner(e); }},
        {QStringLiteral("Grafikoptionen"), 916, [](QWidget* e) { return new kontoblatt::OptionenGrafik(e); }},
        {QStringLiteral("TexteSymbolleiste"), 922, [](QWidget* e) { return new hauptfenster::TexteSymbolleiste(e); }},
        {QStringLiteral("Buchungsoptionen"), 902, [](QWidget* e) { return new buchung::BuchungsOptionen(e); }},
        {QStringLiteral("OPAngaben"), 911, [](QWidget* e) {
             auto* d = new buchung::BuchungOPAngaben(e);
             d->Daten(e->font(), buchung::OPAngabenWerte{}, true, true, QDate(2026, 1, 2));
             return d;
         }},
        {QStringLiteral("OPVorgangsBuchungen"), 917, [](QWidget* e) {
             auto* d = new openitems::OPVorgangsBuchungen(e);
             d->Daten(QStringLiteral("1"), QString(), QString(), e->font());
             return d;
         }},
        {QStringLiteral("OPAutomatik in der Abrechnung"), 901, [](QWidget* e) {
             auto* d = new openitems::OPAutomatikFenster(e);
             d->Daten(e->font(), 1);
             d->AbrgDaten({}, 0, QDate(2026, 12, 31), 0);
             return d;
         }},
        {QStringLiteral("DTADirektExport"), 913, [](QWidget* e) { return new openitems::DTADirektExport(e); }},
        {QStringLiteral("Druckausgabe"), 903, [](QWidget* e) { return new berichte::DruckLL(e); }},
        {QStringLiteral("EMail"), 950, [](QWidget* e) { return new berichte::EmailVersand(e); }},
        {QStringLiteral("Umlageschlüssel"), 924, [](QWidget* e) {
             auto* d = new verbrauch::Verbrauchsstellen(e);
             d->Daten(e->font(), true, 0);
             return d;
         }},
        {QStringLiteral("Mandant löschen"), 500, [](QWidget* e) {
             auto* d = new MandantWechselForm(e);
             d->setActArt(2);
             return d;
         }},
        {QStringLiteral("Externe Datenbank"), 630, [](QWidget* e) {
             auto* d = new ExterneDatenbank(e);
             d->Daten(false);
             return d;
         }},
    };
}

QString aufrufText(const QString& datei, int befehl, int kontext)
{
    return datei + QStringLiteral(" / ") + QString::number(befehl) + QStringLiteral(" / ") + QString::number(kontext);
}

} // namespace

TEST_F(Hilfeschau, F1OeffnetDieHilfeAmKontextDesFensters)
{
    QStringList aufrufe;
    umgebung().hilfeDatei = kHilfeDatei;
    umgebung().plattform.HtmlHelp = [&](const QString& datei, int befehl, int kontext) { aufrufe << aufrufText(datei, befehl, kontext); };
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    // F1 from the focus the window has as it shows; what opened is compared with the context.
    const auto pruefen = [&](QWidget* fenster, const QString& name, int kontext) {
        aufrufe.clear();
        QWidget* fokus = QApplication::focusWidget();
        QTest::keyClick(fokus && (fokus == fenster || fenster->isAncestorOf(fokus)) ? fokus : fenster, Qt::Key_F1);
        QTest::qWait(20);
        const QStringList soll = kontext ? QStringList{aufrufText(kHilfeDatei, 15, kontext)} : QStringList();
        if (aufrufe != soll)
            fehler << name + QStringLiteral(": F1 öffnet [") + aufrufe.join(QStringLiteral(", ")) + QStringLiteral("], erwartet [")
                          + soll.join(QStringLiteral(", ")) + u']';
        if (!fenster->isVisible()) fehler << name + QStringLiteral(": F1 schließt das Fenster");
    };
    QSet<QString> gesehen;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        // A window the table does not know is told as such, not taken as one without a context.
        const int kontext = kKontexte.value(e.name, -1);
        const auto pruefenBekannt = [&](QWidget* m) {
            gesehen << e.name;
            if (kontext < 0) fehler << e.name + QStringLiteral(": nicht in der Tabelle der Hilfekontexte");
            else pruefen(m, e.name, kontext);
        };
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, e, pruefenBekannt);
        // The status band's fields (the client, the year, the texts) open no window of their own.
        if (g.keinMenueeintrag) continue;
        if (g.fenster && g.fenster->widget()) pruefenBekannt(g.fenster->widget());
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
        antworten->clear();
    }
    for (const Extra& x : extras()) {
        SCOPED_TRACE(x.name.toStdString());
        std::unique_ptr<QDialog> d(x.machen(&f));
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        pruefen(d.get(), x.name, x.kontext);
        d->hide();
        antworten->clear();
    }
    // Every window of the table was opened.
    for (auto it = kKontexte.cbegin(); it != kKontexte.cend(); ++it)
        if (!gesehen.contains(it.key())) fehler << it.key() + QStringLiteral(": nicht geöffnet");
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}
