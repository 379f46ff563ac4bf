// The program's own wiring: every tool of the dispatch table, whether it is enabled and why. A
// tool is enabled exactly when every window and procedure it needs is wired (and, with a
// password, the password gate); the list below is what the program has today.
#include "app/kernanbindung.h"
#include "abrechnung/window/abrechnungsfenster.h"
#include "buchung/window/buchungsmaske.h"
#include "clients/window/optionenallgemeines.h"
#include "core/programm.h"
#include "listen/window/stammtabellen.h"
#include "core/mitteilungen.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "gridkit/dienste.h"
#include "mainwindow/befehle.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "platform/mail/postausgang.h"
#include "platform/ui/hilfetaste.h"
#include "stamm/window/stammmaske.h"
#include "support/modalfenster.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>
#include "support/pfade.h"

using namespace hauptfenster;

namespace {

// Builds the report that the first test compares with the stored text file. It only reads the
// current wiring, so the environment must be reset and wired before the call. The comparison
// covers the whole text, so the order of the blocks, the order of the entries and each character
// of the wording count.
QString liste()
{
    QStringList zeilen;
    for (const Befehl& b : befehlstabelle()) {
        // An empty result of fehlend means that nothing the tool needs is absent. Otherwise the
        // names are joined, so two missing names A and B give "fehlt A, B".
        const QStringList fehlt = fehlend(b, umgebung());
        QString grund = fehlt.isEmpty() ? QStringLiteral("da") : QStringLiteral("fehlt ") + fehlt.join(QStringLiteral(", "));
        // This assignment replaces the reason, so it must stay ahead of the password suffix. A
        // tool without needs and with funktion 5 ends as "eingebaut; Passwort 5"; in the reverse
        // order the suffix would be lost.
        if (b.braucht.empty()) grund = QStringLiteral("eingebaut");
        if (b.funktion > 0) grund += QStringLiteral("; Passwort ") + QString::number(b.funktion);
        const bool an = MDIForm1::verfuegbar(b.tool);
        // Derives the enabled state a second time from the needs and the password gate and holds
        // it against verfuegbar. EXPECT does not stop the function, so one wrong tool is reported
        // by name and the list is still completed.
        EXPECT_EQ(an, fehlt.isEmpty() && (b.funktion == 0 || umgebung().funktionPasswortPruefen)) << b.tool.toStdString();
        zeilen << b.tool + (an ? QStringLiteral(": an (") : QStringLiteral(": aus (")) + grund + u')';
    }
    // The bool conversions read only whether a hook is set; no hook is called here.
    const auto& d = gridkit::dienste();
    const std::pair<const char*, bool> tabellen[] = {
        {"Tabellen.PopupAuswahl", bool(d.popupAuswahl)},   {"Tabellen.PopupGewaehlt", bool(d.popupGewaehlt)},
        {"Tabellen.Kontoblatt", bool(d.kontoblatt)},
        {"Tabellen.TabellenDesigner", bool(d.tabellenDesigner)}, {"Tabellen.Suchliste", bool(d.suchliste)},
        {"Tabellen.AktivesFenster", bool(d.aktivesFenster)}, {"Tabellen.Hauptfenster", bool(d.hauptfenster)}};
    for (const auto& [name, da] : tabellen) zeilen << QString::fromUtf8(name) + (da ? QStringLiteral(": an") : QStringLiteral(": aus"));
    const std::pair<const char*, bool> mail[] = {{"Mail.Einstellungsdatei", mail::einstellungsablageVerbunden()},
                                                 {"Mail.Kennwortabfrage", mail::kennwortAbfrageVerbunden()}};
    for (const auto& [name, da] : mail) zeilen << QString::fromUtf8(name) + (da ? QStringLiteral(": an") : QStringLiteral(": aus"));
    // F1 in the windows.
    zeilen << (ui::hilfeAufrufVerbunden() ? QStringLiteral("Fenster.Hilfe: an") : QStringLiteral("Fenster.Hilfe: aus"));
    // What the settlement window opens of other subsystems.
    const auto abrg = abrechnung::Abrechnungsfenster::anbindung();
    const std::tuple<const char*, bool, const char*> abrechnung[] = {{"Abrechnung.Buchen", abrg.opAutomatik, "OPAutomatik"},
                                                                     {"Abrechnung.Planzahlen", abrg.planzahlen, "Planzahlen"},
                                                                     {"Abrechnung.Ändern", abrg.positionen, "AbrgPositionen"}};
    // The conditional takes the whole rest of the expression as its second branch, so the closing
    // bracket appears only when the window is missing: "Abrechnung.Planzahlen: an", or
    // "Abrechnung.Planzahlen: aus (fehlt Planzahlen)". The names go through fromUtf8 because some
    // contain umlauts.
    for (const auto& [name, da, fenster] : abrechnung)
        zeilen << QString::fromUtf8(name) + (da ? QStringLiteral(": an") : QStringLiteral(": aus (fehlt ") + QString::fromUtf8(fenster) + u')');
    // What the building window opens of other subsystems.
    const auto& vf = gebaeude::Gebaeude::verbrauchsfenster();
    // The array has the same name as the namespace. This compiles because the lookup of a name
    // before :: ignores variables, so gebaeude::Gebaeude still means the class, both in this
    // initializer and further down.
    const std::tuple<const char*, bool, const char*> gebaeude[] = {
        {"Gebäude.Verbrauch", bool(vf.verbrauchswerte), "Verbrauchswerte"},
        {"Gebäude.Schlüssel", bool(vf.zeitUmlagen), "ZeitUmlagen"},
        {"Gebäude.Verbrauchsstellen", bool(vf.verbrauchsstellen), "Verbrauchsstellen"},
        {"Gebäude.Grafik", bool(gebaeude::Gebaeude::grafikAnzeigen()), "Grafik1"}};
    for (const auto& [name, da, fenster] : gebaeude)
        zeilen << QString::fromUtf8(name) + (da ? QStringLiteral(": an") : QStringLiteral(": aus (fehlt ") + QString::fromUtf8(fenster) + u')');
    // What the master data window opens of other subsystems.
    const auto& stammAn = stamm::StammMaske::anbindung();
    const std::pair<const char*, bool> stammTeile[] = {{"Stamm.Grafik", bool(stammAn.grafik)},
                                                       {"Stamm.Personenliste", bool(stammAn.personenliste)}};
    for (const auto& [name, da] : stammTeile) zeilen << QString::fromUtf8(name) + (da ? QStringLiteral(": an") : QStringLiteral(": aus"));
    // The open-item windows the booking, building and list windows open.
    const std::tuple<const char*, bool, const char*> op[] = {
        {"Buchungsmaske.OP", buchung::Buchungsmaske::opAutomatikVerbunden(), "OPAutomatik"},
        {"Gebaeude.OPBuchen", bool(gebaeude::Gebaeude::opAutomatik()), "OPAutomatik"},
        {"Listen.OPAufteilung", bool(listen::listendienste().opVorgangsBuchungen), "OPVorgangsBuchungen"},
        {"Listen.Übergabe QX-DTA", bool(listen::listendienste().dtaExport), "DTADirektExport"}};
    for (const auto& [name, da, fenster] : op)
        zeilen << QString::fromUtf8(name) + (da ? QStringLiteral(": an") : QStringLiteral(": aus (fehlt ") + QString::fromUtf8(fenster) + u')');
    // join puts line breaks only between entries; the extra one ends the last line. The stored
    // file therefore has to end with exactly one line break.
    return zeilen.join(u'\n') + u'\n';
}

} // namespace

TEST(Verdrahtung, JedesWerkzeugIstAnGenauWennSeinFensterOderBefehlDaIst)
{
    // The environment is shared by the whole process, so each test here starts from a reset and
    // wires it anew instead of relying on what ran before.
    umgebungZuruecksetzen();
    kernAnbinden();
    // Taken before the file is opened, so the checks inside liste run even when the file can't be
    // read.
    const QString ist = liste();
    QFile datei(testpfade::quelle(u"/tests/app/verdrahtung.txt"));
    // Text mode turns Windows line ends into plain line feeds, which is what liste writes.
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly | QIODevice::Text));
    // On a difference the message prints the complete current list. An intended change to the
    // wiring needs the matching change in verdrahtung.txt.
    EXPECT_EQ(ist, QString::fromUtf8(datei.readAll())) << "The program's wiring now reads:\n" << ist.toStdString();
    umgebungZuruecksetzen();
}

// The status band listens to the notifier: the booking-year dialog's change shows at once.
TEST(Verdrahtung, StatusbandFolgtDemBuchungsjahr)
{
    umgebungZuruecksetzen();
    kernAnbinden();
    // Set after the reset and before the form is constructed, so that the constructor already
    // finds the path.
    umgebung().grafikVerzeichnis = testpfade::programm(u"/Grafik/");
    MDIForm1 f;
    // Both captions below are read through this one pointer, so the form has to update the
    // existing tool and not replace it.
    toolbar::Tool* jahr = f.ActiveBar21->Bands(QStringLiteral("msb"))->Tools(QStringLiteral("Buchungsjahr"));
    ASSERT_NE(jahr, nullptr);
    // The caption is checked straight after the signal with no event processing in between, so the
    // form must react during the emit itself.
    emit mitteilungen().buchungsjahrGewechselt(2031);
    EXPECT_EQ(jahr->Caption, QStringLiteral("2031"));
    MandantAnzeige a;
    a.offen = true;
    // The second route to the same caption carries the year as text. The surrounding spaces must
    // survive, and a year other than 2031 shows that this signal, not the earlier one, set the
    // caption.
    a.buchungsjahr = QStringLiteral("  2032  ");
    emit mitteilungen().mandantGewechselt(a);
    EXPECT_EQ(jahr->Caption, QStringLiteral("  2032  "));
    umgebungZuruecksetzen();
}

// What the general options change of the main window is applied to it after OK.
TEST(Verdrahtung, AllgemeineEinstellungenErreichenDasHauptfenster)
{
    umgebungZuruecksetzen();
    kernAnbinden();
    programmZuruecksetzen();
    // A starting font that differs from the Arial 12 chosen below, so that the final check can
    // only pass through a change.
    programm().SymbolleistenSchrift = {QStringLiteral("Tahoma"), 10, false};
    umgebung().grafikVerzeichnis = testpfade::programm(u"/Grafik/");
    MDIForm1 f;
    toolbar::Band* msb = f.ActiveBar21->Bands(QStringLiteral("msb"));
    ASSERT_NE(msb, nullptr);
    // The band must be visible before the dialog opens: the first check box is expected to start
    // ticked, and the later hidden state must come from the dialog.
    msb->Visible = true;
    // Stands in for the font picker and answers at once with a fixed choice, whatever font it is
    // offered.
    OptionenAllgemeines::setSchriftwahl([](QWidget*, const QString&, int, int) -> std::optional<std::pair<QString, int>> {
        return std::make_pair(QStringLiteral("Arial"), 12);
    });
    // Without this flag the test could pass its inner checks simply because the dialog never
    // appeared and the handler never ran.
    bool gesehen = false;
    // Registered before the options call below, since the handler has to act while that call is
    // still running.
    imFenster<OptionenAllgemeines>([&](OptionenAllgemeines* d) {
        gesehen = true;
        EXPECT_TRUE(d->Vx3dCheck1[0]->isChecked());
        // Clicks near the left edge at half height, where the box itself is drawn; the middle of a
        // wide check box may lie beyond its label.
        QTest::mouseClick(d->Vx3dCheck1[0], Qt::LeftButton, {}, QPoint(4, d->Vx3dCheck1[0]->height() / 2));
        // The font button comes first, because the next click confirms the dialog and ends the
        // chance to change anything.
        QTest::mouseClick(d->Commask1[3], Qt::LeftButton);
        QTest::mouseClick(d->Commask1[1], Qt::LeftButton);
    });
    umgebung().optionen.OptionenAllgemeines();
    EXPECT_TRUE(gesehen);
    EXPECT_FALSE(msb->Visible);
    EXPECT_EQ(programm().SymbolleistenSchrift.Name, QStringLiteral("Arial"));
    // The picker is set through a static function and would outlive this test, so it is removed
    // separately from the environment.
    OptionenAllgemeines::setSchriftwahl({});
    umgebungZuruecksetzen();
}
