// The list window on the sample client, driven by keys and mouse: selections narrow the list,
// the toolbar follows the rows, closing keeps the selections, printing runs the report road.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QSet>
#include <QSpinBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QMessageBox>
#include <QMainWindow>
#include <QScrollBar>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QToolTip>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <iostream>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "listen/auswertung.h"
#include "listen/dauerbuchen.h"
#include "listen/listenmodus.h"
#include "listen/mahnlauf.h"
#include "listen/selektion.h"
#include "listen/window/stammtabellen.h"
#include "gridkit/sortierung.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/dialogantwort.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/vb/currency.h"
#include "platform/vb/konvertierung.h"
#include "reports/fixture.h"
#include "support/druckdialog.h"
#include "support/fensterpruefung.h"
#include "support/golden.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"
#include "support/rechtsklick.h"
#include "support/warten.h"
#include "support/zellbild.h"
#include "support/zweiterarbeitsplatz.h"
#include "support/hauptrahmen.h"
#include "support/pfade.h"

using namespace listen;

namespace {

const QString kListenErwartet = testpfade::quelle(u"/tests/listen/window/erwartet/");

class Listenfenster : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        FesteListenSetzen();
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        mandant().AktuellesBuchungsjahr = 2026;
        GeschaeftsjahrSetzen(2026);
    }
    void TearDown() override
    {
        for (StammTabellen* f : offen)
            if (f) f->close();
        qDeleteAll(uebrig);
        listendienste() = {};
        BerichtTest::TearDown();
    }

    StammTabellen* oeffnen(int nr, const QString& konto = {}, QSize groesse = QSize(1000, 700))
    {
        auto* f = new StammTabellen;
        f->Daten(nr);
        if (!konto.isEmpty()) f->DatenOPAufteilung(konto, QStringLiteral("Info"));
        f->resize(groesse);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        offen << f;
        return f;
    }
    // A tool clicked as the user does, on its button.
    void klicken(StammTabellen* f, const QString& name)
    {
        QAction* a = f->tool(name);
        ASSERT_TRUE(a) << name.toStdString();
        QWidget* knopf = f->ActiveBar21->widgetForAction(a);
        ASSERT_TRUE(knopf);
        QTest::mouseClick(knopf, Qt::LeftButton);
    }
    void tippen(QWidget* w, const QString& text)
    {
        w->setFocus();
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Tab);
    }
    QStringList freigegeben(StammTabellen* f)
    {
        QStringList r;
        for (QAction* a : f->tools())
            if (a->isEnabled()) r << a->objectName();
        return r;
    }
    QList<QPointer<StammTabellen>> offen;
    QList<QWidget*> uebrig;
};

TEST_F(Listenfenster, TheFiveListsPrintThroughTheReportRoad)
{
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    struct Fall {
        int nr;
        const char* basis;
        const char* datei;
    };
    for (const Fall& fall : {Fall{401, "Konto", "konten.txt"}, Fall{402, "Vorl", "vorlagen.txt"}, Fall{404, "Jour", "journal.txt"},
                             Fall{1103, "OPAdr", "adressen.txt"}, Fall{1301, "Wohnung", "wohnungen.txt"}}) {
        SCOPED_TRACE(fall.nr);
        StammTabellen* f = oeffnen(fall.nr);
        ASSERT_GT(f->zeilenAnzahl(), 0);
        if (fall.nr == 404) {
            // January only, so that the journal's pages stay few.
            f->Combo1[0]->setFocus();
            QTest::keyClick(f->Combo1[0], Qt::Key_Down);
        }
        klicken(f, QStringLiteral("Drucken"));
        EXPECT_EQ(dialog.basis(), QString::fromUtf8(fall.basis));
        EXPECT_TRUE(gleichGoldenerDatei(ausgabe.text(), kListenErwartet + QString::fromUtf8(fall.datei)));
        f->close();
    }
}

// The address and account lists open with their numbers and names whole, and the filter bar in
// its own colour, not as an empty first row.
TEST_F(Listenfenster, AddressAndAccountListsShowTheirNumbersAndNamesWhole)
{
    for (int nr : {1103, 401}) {
        SCOPED_TRACE(nr);
        StammTabellen* f = oeffnen(nr);
        QTableView* v = f->TDBGrid1->ansicht();
        const QAbstractItemModel* m = v->model();
        ASSERT_GT(m->rowCount(), 3);
        for (int s = 0; s < m->columnCount(); ++s) {
            if (v->isColumnHidden(s)) continue;
            for (int z = 0; z < 4; ++z) {
                const QString t = m->index(z, s).data().toString();
                if (t.size() > 40) continue;
                EXPECT_LE(v->fontMetrics().horizontalAdvance(t) + 6, v->columnWidth(s)) << t.toStdString();
            }
        }
        QLineEdit* filter = f->TDBGrid1->filterFeld(0);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->palette().color(QPalette::Base), f->TDBGrid1->FilterBarStyle.BackColor);
        EXPECT_NE(filter->palette().color(QPalette::Base), v->palette().color(QPalette::Base));
        f->close();
    }
}

// Without a stored layout a list opens with the widths its settings give, as shares of its width
// (the totals list's amounts 0.14 W each, the journal list's 0.12 W), and every sum of its footer
// shows whole.
TEST_F(Listenfenster, ListsOpenWithTheirOwnWidthsAndWholeSums)
{
    struct Fall {
        int nr;
        std::vector<std::pair<const char*, double>> breiten;
    };
    const Fall faelle[] = {
        {706, {{"KontoNr", 0.10}, {"Vorsaldo", 0.14}, {"Soll", 0.14}, {"Haben", 0.14}}},
        {404, {{"Datum", 0.10}, {"Soll", 0.12}, {"Haben", 0.12}}},
        {1106, {{"Datum", 0.11}, {"Soll", 0.13}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.nr);
        StammTabellen* f = oeffnen(fall.nr);
        QTest::qWait(20);
        ui::TDBGrid* g = f->TDBGrid2->isVisible() ? f->TDBGrid2 : f->TDBGrid1;
        QTableView* v = g->ansicht();
        for (const auto& [kopf, anteil] : fall.breiten) {
            ui::Column* c = nullptr;
            for (int i = 0; i < g->spaltenAnzahl(); ++i)
                if (g->spalte(i)->Caption().simplified() == QString::fromUtf8(kopf)) c = g->spalte(i);
            ASSERT_NE(c, nullptr) << kopf;
            // The column's own width: the last one reaches the right edge beyond it.
            EXPECT_NEAR(ui::twipsZuPixelX(c->Width()), anteil * g->width(), 2) << kopf;
        }
        for (int i = 0; i < g->spaltenAnzahl(); ++i) {
            const QString summe = g->spalte(i)->FooterText();
            if (!v->isColumnHidden(i) && !summe.isEmpty()) { EXPECT_LE(v->fontMetrics().horizontalAdvance(summe) + 6, v->columnWidth(i)) << summe.toStdString(); }
        }
        f->close();
    }
}

// Every list with a record bar names the row it opens on there, before any row is moved to.
TEST_F(Listenfenster, TheRecordBarNamesTheRowTheListOpensOn)
{
    int benannt = 0;
    for (int nr : {401, 402, 404, 801, 1103, 1105, 1106, 1202, 1203, 1301}) {
        SCOPED_TRACE(nr);
        StammTabellen* f = oeffnen(nr);
        ASSERT_FALSE(f->modus().AnzeigeFeld.isEmpty());
        EXPECT_TRUE(f->SSDBData1->isVisible());
        const db::Recordset rs = f->liste();
        QString erwartet;
        if (!rs.isNothing() && !rs.Eof() && !rs.Bof()) erwartet = rs.Fields(f->modus().AnzeigeFeld).Value().toString();
        EXPECT_EQ(f->SSDBData1->Caption(), erwartet);
        if (!erwartet.isEmpty()) ++benannt;
        f->close();
    }
    // The journal and the open-item lists of the sample client have rows that name themselves.
    EXPECT_GE(benannt, 5);
}

// A print chosen in the dialog goes out; a cancelled one does not. With "Selektiv-Druck" exactly the
// rows marked by Ctrl+click print, the first of them too.
TEST_F(Listenfenster, SelectivePrintGivesTheMarkedAddressesOnly)
{
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    dialog.abbrechen = true;
    StammTabellen* f = oeffnen(1103);
    ASSERT_GT(f->zeilenAnzahl(), 2);
    klicken(f, QStringLiteral("Drucken"));
    EXPECT_TRUE(ausgabe.leer());

    QTest::mouseClick(f->SelektivDruck, Qt::LeftButton, {}, QPoint(5, f->SelektivDruck->height() / 2));
    ASSERT_TRUE(f->SelektivDruck->isChecked());
    QTableView* v = f->TDBGrid1->ansicht();
    // Switching it on marks the current row; Ctrl+click adds another.
    ASSERT_EQ(f->TDBGrid1->SelBookmarks().Count(), 1);
    const int erste = v->selectionModel()->selectedRows().value(0).row();
    const int zweite = erste == 2 ? 4 : 2;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, v->visualRect(v->model()->index(zweite, 1)).center());
    ASSERT_EQ(f->TDBGrid1->SelBookmarks().Count(), 2);
    // Delete as an X11 keyboard sends it, the DEL character as its text, is no letter to look for:
    // the marks stay.
    QTest::sendKeyEvent(QTest::Click, v, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    ASSERT_EQ(f->TDBGrid1->SelBookmarks().Count(), 2);
    QStringList namen;   // Suchname
    for (const QModelIndex& i : v->selectionModel()->selectedRows()) namen << v->model()->index(i.row(), 2).data().toString();
    const QString uebrig = v->model()->index(3, 2).data().toString();
    dialog.abbrechen = false;
    klicken(f, QStringLiteral("Drucken"));
    ASSERT_FALSE(ausgabe.leer());
    const QString text = ausgabe.text();
    for (const QString& n : namen) EXPECT_TRUE(text.contains(n)) << n.toStdString();
    EXPECT_FALSE(text.contains(uebrig)) << uebrig.toStdString();
    f->close();
}

TEST_F(Listenfenster, JournalNarrowsByBuildingPeriodAndDocumentRange)
{
    StammTabellen* f = oeffnen(404);
    const int alle = f->zeilenAnzahl();
    ASSERT_GT(alle, 10);
    EXPECT_EQ(f->Combo1[0]->currentText(), QStringLiteral("Jahr 2026"));
    EXPECT_EQ(f->VonBisDatum[0]->Value().toDate(), QDate(2026, 1, 1));

    // The building box: the first building.
    f->Combo1[1]->setFocus();
    QTest::keyClick(f->Combo1[1], Qt::Key_Down);
    EXPECT_TRUE(f->bedingung().startsWith(QStringLiteral("(ObjektNr = "))) << f->bedingung().toStdString();
    const int gebaeude = f->zeilenAnzahl();
    EXPECT_LT(gebaeude, alle);

    // The period box: the first month sets the dates, which narrow the list.
    QTest::keyClick(f->Combo1[1], Qt::Key_Up);
    f->Combo1[0]->setFocus();
    QTest::keyClick(f->Combo1[0], Qt::Key_Down);
    EXPECT_EQ(f->VonBisDatum[1]->Value().toDate(), QDate(2026, 1, 31));
    EXPECT_TRUE(f->bedingung().endsWith(QStringLiteral("(Belegdatum >= #01-01-2026#) AND (Belegdatum <= #01-31-2026#)")))
        << f->bedingung().toStdString();
    const int januar = f->zeilenAnzahl();
    EXPECT_LT(januar, alle);
    if (const QByteArray bild = qgetenv("TORVALA_BILDSCHIRMFOTO"); !bild.isEmpty()) f->grab().save(QString::fromLocal8Bit(bild));

    // A document range typed into the number field; leaving it unchanged reads nothing again.
    db::Recordset rs = f->liste();
    rs.MoveFirst();
    const QString beleg = rs.Fields(QStringLiteral("Belegnummer")).Value().toString();
    ASSERT_FALSE(beleg.isEmpty());
    tippen(f->NrVonBis, beleg + QStringLiteral(" - ") + beleg);
    EXPECT_TRUE(f->bedingung().contains(QStringLiteral("(Belegnummer BETWEEN '%1' AND '%1')").arg(beleg))) << f->bedingung().toStdString();
    EXPECT_GE(f->zeilenAnzahl(), 1);
    const QString sql = f->statement();
    f->NrVonBis->setFocus();
    QTest::keyClick(f->NrVonBis, Qt::Key_Tab);
    EXPECT_EQ(f->statement(), sql);

    // A quote typed into the range stays inside the literal and finds nothing.
    f->NrVonBis->clear();
    tippen(f->NrVonBis, QStringLiteral("1' OR 'x'='x"));
    EXPECT_EQ(f->zeilenAnzahl(), 0);
}

// The journal's extended sort starts as its default, the date and the running number: the sort
// dialog opened on its panel lists them as the sort and offers every other field, not those two.
TEST_F(Listenfenster, TheJournalsSortDialogOffersOnlyTheFieldsNotInTheSort)
{
    StammTabellen* f = oeffnen(404);
    QStringList angeboten, bisher;
    imFenster<gridkit::Sortierung>([&](gridkit::Sortierung* d) {
        for (int i = 0; i < d->List1_0->count(); ++i) angeboten << d->List1_0->item(i)->text();
        for (int i = 0; i < d->List1_1->count(); ++i) bisher << d->List1_1->item(i)->text();
        QTest::mouseClick(d->Command1_0, Qt::LeftButton);
    });
    rechtsklick(f->SortErweiterung);
    EXPECT_EQ(bisher, QStringList({"Journal.Belegdatum ASC", "Journal.LfdNr ASC"}));
    EXPECT_TRUE(angeboten.contains("Journal.[Buchungstext]")) << angeboten.join(u'|').toStdString();
    EXPECT_FALSE(angeboten.contains("Journal.[Belegdatum]")) << angeboten.join(u'|').toStdString();
    EXPECT_FALSE(angeboten.contains("Journal.[LfdNr]")) << angeboten.join(u'|').toStdString();
}

// A date or a document range typed and not left is the selection a print from it takes, as
// leaving it first would: the journal printed by Alt+D from the input is the one printed after Tab.
TEST_F(Listenfenster, APrintFromATypedSelectionNotLeftPrintsThatSelection)
{
    drucktest::Druckdialog dialog;
    struct Fall {
        const char* name;
        const char* datei;
        std::function<QLineEdit*(StammTabellen*)> feld;
        std::function<QString(StammTabellen*)> text;
    };
    const Fall faelle[] = {
        {"Bis", "journal_bis.txt", [](StammTabellen* f) { return f->VonBisDatum[1]->editFeld(); },
         [](StammTabellen*) { return QStringLiteral("15.01.2026"); }},
        // The document of the first row, alone.
        {"Belegnummern", "journal_beleg.txt", [](StammTabellen* f) { return f->NrVonBis; },
         [](StammTabellen* f) {
             db::Recordset rs = f->liste();
             rs.MoveFirst();
             const QString beleg = rs.Fields(QStringLiteral("Belegnummer")).Value().toString();
             return beleg + QStringLiteral(" - ") + beleg;
         }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QString gedruckt[2];
        for (const bool verlassen : {true, false}) {
            SCOPED_TRACE(verlassen ? "verlassen" : "getippt");
            drucktest::Druckausgabe ausgabe;
            Hauptrahmen rahmen;
            auto* f = new StammTabellen;
            f->setAttribute(Qt::WA_DeleteOnClose);
            f->Daten(404);
            rahmen.aufnehmen(f, QSize(1000, 700));
            QLineEdit* e = fall.feld(f);
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, fall.text(f));
            if (verlassen) QTest::keyClick(e, Qt::Key_Tab);
            else ASSERT_TRUE(e->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            ASSERT_FALSE(ausgabe.leer());
            gedruckt[verlassen] = ausgabe.text();
        }
        EXPECT_TRUE(gleichGoldenerDatei(gedruckt[1], kListenErwartet + QString::fromUtf8(fall.datei)));
        EXPECT_EQ(gedruckt[0], gedruckt[1]);
    }
}

// A range typed without blanks is a range; an open end or a lone hyphen as the user means it.
TEST_F(Listenfenster, TemplateRangeWithoutBlanks)
{
    ui::ScriptedScope antworten;
    StammTabellen* f = oeffnen(402);
    auto nummern = [&] {
        QList<int> r;
        db::Recordset rs = f->liste();
        if (!(rs.Bof() && rs.Eof()))
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) r << rs.Fields(QStringLiteral("Nr")).Value().toInt();
        return r;
    };
    const QList<int> alle = nummern();
    ASSERT_GT(alle.size(), 4);
    tippen(f->NrVonBis, QStringLiteral("1-3"));
    EXPECT_EQ(nummern(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(f->TDBGrid1->ansicht()->model()->rowCount(), 3);
    f->NrVonBis->clear();
    tippen(f->NrVonBis, QStringLiteral(" - "));
    EXPECT_EQ(nummern(), alle);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Listenfenster, AnEmptyListLeavesOnlySearchAndClose)
{
    StammTabellen* f = oeffnen(401);
    EXPECT_EQ(freigegeben(f).size(), f->tools().size());
    tippen(f->NrVonBis, QStringLiteral("keine"));
    EXPECT_EQ(f->zeilenAnzahl(), 0);
    EXPECT_EQ(freigegeben(f), (QStringList{QStringLiteral("Suchen"), QStringLiteral("Schließen")}));
    // A disabled tool ignores its key too: F5 and the print tool do nothing.
    f->befehl(QStringLiteral("Drucken"));

    // An evaluation with rows has every tool; an empty one keeps its year tools.
    StammTabellen* bwa = oeffnen(706);
    EXPECT_EQ(bwa->windowTitle(), QStringLiteral("Summen- u. Saldenliste 2026"));
    EXPECT_EQ(freigegeben(bwa).size(), bwa->tools().size());
    bwa->Vx3dCheck1[0]->setValue(1);   // "Ohne Nullkonten"
    klicken(bwa, QStringLiteral("Jahr - 1"));
    EXPECT_EQ(bwa->windowTitle(), QStringLiteral("Summen- u. Saldenliste 2025"));
    EXPECT_EQ(freigegeben(bwa), (QStringList{QStringLiteral("Jahr - 1"), QStringLiteral("Jahr + 1"), QStringLiteral("Suchen"),
                                             QStringLiteral("Schließen")}));

    // Esc closes the window.
    QPointer<StammTabellen> zu = f;
    f->TDBGrid1->setFocus();
    QTest::keyClick(f->TDBGrid1->ansicht(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(zu.isNull() || !zu->isVisible());
}

TEST_F(Listenfenster, ClosingKeepsTheSelectionsForTheNextWindow)
{
    StammTabellen* buch = oeffnen(1106);
    EXPECT_TRUE(buch->bedingung().contains(QStringLiteral("(OPZahlungsart = 'N')")));
    const int ohneZahlungen = buch->zeilenAnzahl();
    QTest::mouseClick(buch->Vx3dCheck1[0], Qt::LeftButton, {}, QPoint(8, buch->Vx3dCheck1[0]->height() / 2));
    EXPECT_FALSE(buch->bedingung().contains(QStringLiteral("OPZahlungsart")));
    EXPECT_GT(buch->zeilenAnzahl(), ohneZahlungen);
    QTest::keyClick(buch, Qt::Key_Escape);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("itOPZahlungen1106")), QStringLiteral("1"));
    StammTabellen* wieder = oeffnen(1106);
    EXPECT_EQ(wieder->Vx3dCheck1[0]->Value(), 1);
    EXPECT_FALSE(wieder->bedingung().contains(QStringLiteral("OPZahlungsart")));

    StammTabellen* op = oeffnen(1105);
    op->Combo1[1]->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(op->Combo1[1], Qt::Key_Down);
    EXPECT_TRUE(op->bedingung().contains(QStringLiteral("(OPVorgang.Mahnstufe > 0)")));
    op->close();
    EXPECT_EQ(INILesen(QString(), QStringLiteral("Vorgangs-Liste"), QStringLiteral("OP-Status"), QString()), QStringLiteral("3"));
    EXPECT_EQ(oeffnen(1105)->Combo1[1]->currentText(), QStringLiteral("Angemahnt"));

    // Limited to one person account: all its items, and no status stored.
    db::Recordset p = datenbank().OpenRecordset(QStringLiteral("SELECT TOP 1 OPKontoNr FROM OPVorgang"), db::dbOpenSnapshot);
    const QString konto = p.Fields(0).Value().toString();
    StammTabellen* einzel = oeffnen(1105, konto);
    EXPECT_EQ(einzel->windowTitle(), QStringLiteral("OP-Einzelaufschlüsselung"));
    EXPECT_EQ(einzel->Combo1[1]->currentIndex(), 0);
    EXPECT_EQ(einzel->bedingung(), QStringLiteral("(OPVorgang.OPKontoNr = '%1')").arg(konto));
    einzel->close();
    EXPECT_EQ(INILesen(QString(), QStringLiteral("OP-Einzelaufschlüsselung"), QStringLiteral("OP-Status"), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST_F(Listenfenster, DoubleClickOnAJournalRowOpensItsBookingWhateverTheBuilding)
{
    QList<qint32> geoeffnet;
    listendienste().buchungOeffnen = [&](qint32 lfdNr) { geoeffnet << lfdNr; };
    StammTabellen* f = oeffnen(404);
    f->Combo1[1]->setFocus();
    QTest::keyClick(f->Combo1[1], Qt::Key_Down);
    ASSERT_GT(f->zeilenAnzahl(), 0);
    QTableView* v = f->TDBGrid1->ansicht();
    const QRect zelle = v->visualRect(v->model()->index(0, 1));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, zelle.center());
    db::Recordset rs = f->liste();
    ASSERT_EQ(geoeffnet.size(), 1);
    EXPECT_EQ(geoeffnet[0], rs.Fields(QStringLiteral("LfdNr")).Value().toInt());

    // A row of another booking year is refused with the year in force.
    ui::ScriptedScope antworten;
    mandant().AktuellesBuchungsjahr = 2025;
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, zelle.center());
    EXPECT_EQ(geoeffnet.size(), 1);
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].contains(QStringLiteral("eingestellte Buchungsjahr 2025 erfolgen!")));
}

TEST_F(Listenfenster, RenumberingGivesTheMarkedBookingsTheNumbersFromTheStart)
{
    ui::ScriptedScope antworten;
    StammTabellen* f = oeffnen(801);
    EXPECT_FALSE(f->tool(QStringLiteral("Drucken")));
    tippen(f->NrVonBis, QStringLiteral("00000001 - 00000003"));
    ASSERT_EQ(f->zeilenAnzahl(), 3);

    klicken(f, QStringLiteral("Hochzählen"));
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Es sind noch keine Buchungen zum Hochzählen markiert!"))) << antworten->texte()[0].toStdString();

    klicken(f, QStringLiteral("Markieren ein"));
    EXPECT_EQ(f->TDBGrid1->SelBookmarks().Count(), 3);
    f->StartbelegNr->clear();
    tippen(f->StartbelegNr, QStringLiteral("R-0098"));
    antworten->antworten = {ui::vbYes};
    klicken(f, QStringLiteral("Hochzählen"));
    QStringList nummern;
    db::Recordset rs = datenbank().OpenRecordset(
        QStringLiteral("SELECT Belegnummer FROM Journal WHERE Belegnummer LIKE 'R-0*' ORDER BY LfdNr"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) nummern << rs.Fields(0).Value().toString();
    EXPECT_EQ(nummern, (QStringList{QStringLiteral("R-0098"), QStringLiteral("R-0099"), QStringLiteral("R-0100")}));
    EXPECT_EQ(f->StartbelegNr->text(), QStringLiteral("R-0101"));
    EXPECT_EQ(f->TDBGrid1->SelBookmarks().Count(), 3);
    // The renumbered rows no longer fall in the typed range, yet stay in view with their new numbers.
    const ui::Column* nummer = f->TDBGrid1->Columns().Item(QStringLiteral("Belegnummer"));
    ASSERT_TRUE(nummer);
    QStringList gezeigt;
    const QAbstractItemModel* m = f->TDBGrid1->ansicht()->model();
    for (int z = 0; z < m->rowCount(); ++z) gezeigt << m->index(z, nummer->ColIndex()).data().toString();
    EXPECT_EQ(gezeigt, nummern);

    // Either marking tool clears the marks while there are any.
    klicken(f, QStringLiteral("Markieren ein"));
    EXPECT_EQ(f->TDBGrid1->SelBookmarks().Count(), 0);
}

// A click on a row's record selector marks it; the marks are taken in the order they were made.
void randKlicken(ui::TDBGrid* g, int zeile)
{
    QHeaderView* rand = g->ansicht()->verticalHeader();
    ASSERT_TRUE(rand->isVisible());
    QTest::qWait(QApplication::doubleClickInterval() + 20);   // two clicks, not a double click
    QTest::mouseClick(rand->viewport(), Qt::LeftButton, {},
                      QPoint(rand->width() / 2, rand->sectionViewportPosition(zeile) + rand->sectionSize(zeile) / 2));
}

int zeileMit(ui::TDBGrid* g, const QString& feld, const QString& text)
{
    const ui::Column* c = g->Columns().Item(feld);
    const QAbstractItemModel* m = g->ansicht()->model();
    for (int z = 0; c && z < m->rowCount(); ++z)
        if (m->index(z, c->ColIndex()).data().toString() == text) return z;
    return -1;
}

TEST_F(Listenfenster, RenumberingTakesTheMarksInTheOrderTheyWereMadeAndShowsTheNewNumbers)
{
    ui::ScriptedScope antworten;
    StammTabellen* f = oeffnen(801);
    ui::TDBGrid* g = f->TDBGrid1;
    const int fuenf = zeileMit(g, QStringLiteral("LfdNr"), QStringLiteral("5")), zwei = zeileMit(g, QStringLiteral("LfdNr"), QStringLiteral("2"));
    ASSERT_GE(fuenf, 0);
    ASSERT_GE(zwei, 0);
    randKlicken(g, fuenf);
    randKlicken(g, zwei);
    ASSERT_EQ(g->SelBookmarks().Count(), 2);

    f->StartbelegNr->clear();
    tippen(f->StartbelegNr, QStringLiteral("20-00098"));
    antworten->antworten = {ui::vbYes};
    klicken(f, QStringLiteral("Hochzählen"));
    auto beleg = [this](int lfd) {
        return datenbank().OpenRecordset(QStringLiteral("SELECT Belegnummer FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenSnapshot)
            .Fields(0).Value().toString();
    };
    EXPECT_EQ(beleg(5), QStringLiteral("20-00098"));
    EXPECT_EQ(beleg(2), QStringLiteral("20-00099"));

    // The grid shows the new numbers, and the two rows stay marked, in their order.
    const ui::Column* nummer = g->Columns().Item(QStringLiteral("Belegnummer"));
    ASSERT_TRUE(nummer);
    EXPECT_EQ(nummer->CellText(g->SelBookmarks().Item(0)), QStringLiteral("20-00098"));
    EXPECT_EQ(nummer->CellText(g->SelBookmarks().Item(1)), QStringLiteral("20-00099"));
    ASSERT_EQ(g->SelBookmarks().Count(), 2);
    const ui::Column* lfd = g->Columns().Item(QStringLiteral("LfdNr"));
    EXPECT_EQ(lfd->CellValue(g->SelBookmarks().Item(0)).toInt(), 5);
    EXPECT_EQ(lfd->CellValue(g->SelBookmarks().Item(1)).toInt(), 2);
    const QAbstractItemModel* m = g->ansicht()->model();
    QStringList gezeigt;
    for (int z = 0; z < m->rowCount(); ++z) gezeigt << m->index(z, nummer->ColIndex()).data().toString();
    EXPECT_TRUE(gezeigt.contains(QStringLiteral("20-00098")) && gezeigt.contains(QStringLiteral("20-00099"))) << gezeigt.join(' ').toStdString();
    QItemSelectionModel* auswahl = g->ansicht()->selectionModel();
    EXPECT_TRUE(auswahl->isRowSelected(zeileMit(g, QStringLiteral("LfdNr"), QStringLiteral("5")), QModelIndex()));
    EXPECT_TRUE(auswahl->isRowSelected(zeileMit(g, QStringLiteral("LfdNr"), QStringLiteral("2")), QModelIndex()));
    EXPECT_EQ(f->StartbelegNr->text(), QStringLiteral("20-00100"));
}

TEST_F(Listenfenster, DunningRaisesLevelsOnlyAfterLettersWentOut)
{
    ui::ScriptedScope antworten;
    StammTabellen* f = oeffnen(1202);
    ASSERT_GT(f->zeilenAnzahl(), 0);
    EXPECT_EQ(f->Zahlungsfrist->findChild<QLineEdit*>()->text(), QStringLiteral("20 Tage"));
    const QString summe = QStringLiteral("SELECT SUM(IIF(ISNULL(Mahnstufe), 0, Mahnstufe)) FROM OPVorgang");
    const QString personen = QStringLiteral("SELECT SUM(IIF(ISNULL(Mahnstufe), 0, Mahnstufe)) FROM Personenkonten");
    auto zahl = [&](const QString& sql) {
        db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
        return rs.Fields(0).Value().toInt();
    };
    const int vorher = zahl(summe), personenVorher = zahl(personen);
    QTest::mouseClick(f->Vx3dCheck1[1], Qt::LeftButton, {}, QPoint(8, f->Vx3dCheck1[1]->height() / 2));
    ASSERT_EQ(f->Vx3dCheck1[1]->Value(), 1);

    // A cancelled print dialog prints nothing and raises nothing.
    drucktest::Druckdialog dialog;
    dialog.abbrechen = true;
    klicken(f, QStringLiteral("Drucken"));
    EXPECT_EQ(zahl(summe), vorher);
    EXPECT_TRUE(antworten->texte().isEmpty());

    // An output that fails (the engine cannot read the report file) raises nothing either,
    // whatever the user would answer.
    dialog.abbrechen = false;
    fake.startErgebnis = druck::LL_ERR_BAD_PROJECTFILE;
    antworten->antworten = {ui::vbYes, ui::vbYes, ui::vbYes};
    klicken(f, QStringLiteral("Drucken"));
    EXPECT_EQ(zahl(summe), vorher);
    EXPECT_EQ(zahl(personen), personenVorher);
    EXPECT_FALSE(antworten->texte().isEmpty());
    for (const QString& t : antworten->texte()) EXPECT_FALSE(t.startsWith(QStringLiteral("Sollen jetzt die Mahnstufen erhöht werden?")));
    fake.startErgebnis = 0;
    antworten->clear();

    antworten->antworten = {ui::vbYes};
    klicken(f, QStringLiteral("Drucken"));
    EXPECT_EQ(dialog.basis(), QStringLiteral("OPMahn"));
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Sollen jetzt die Mahnstufen erhöht werden?")));
    const QList<Mahnposten> posten = mahnposten(f->liste());
    QSet<QString> gemahnt;
    for (const Mahnposten& p : posten) gemahnt.insert(p.opKontoNr);
    EXPECT_EQ(zahl(summe), vorher + posten.size());
    EXPECT_EQ(zahl(personen), personenVorher + gemahnt.size());
    EXPECT_TRUE(fake.definiert.contains(QStringLiteral("OPMahnVorlage.EinleitungMahnstufe1")));
}

// Two workstations dun from one list: the other workstation's run raises the levels of the list's
// items and persons (all of them, or those of its first person) while this one's question is
// open. Each level and item goes up once: what was raised there stays as stored, the rest is
// raised here. The levels of rows the list does not hold stay.
TEST_F(Listenfenster, TwoWorkstationsDunningOneListRaiseEachLevelOnce)
{
    auto stufen = [](db::Database& d) {
        QMap<QString, int> m;
        for (const char* sql : {"SELECT 'P ' & OPKontoNr, Mahnstufe FROM Personenkonten", "SELECT OPKontoNr & ' ' & VorgangsNr, Mahnstufe FROM OPVorgang"}) {
            db::Recordset rs = d.OpenRecordset(QString::fromUtf8(sql), db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) m.insert(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toInt());
        }
        return m;
    };
    for (const bool alle : {true, false}) {
        SCOPED_TRACE(alle ? "all raised there" : "the first person raised there");
        ui::ScriptedScope antworten;
        drucktest::Druckdialog dialog;
        db::Database dort = db::workspace().OpenDatabase(datenbank().Name());
        const QMap<QString, int> vorher = stufen(datenbank());
        StammTabellen* f = oeffnen(1202);
        const QList<Mahnposten> posten = mahnposten(f->liste());
        ASSERT_GT(posten.size(), 1);
        if (f->Vx3dCheck1[1]->Value() != 1)
            QTest::mouseClick(f->Vx3dCheck1[1], Qt::LeftButton, {}, QPoint(8, f->Vx3dCheck1[1]->height() / 2));
        ASSERT_EQ(f->Vx3dCheck1[1]->Value(), 1);
        // The other workstation's run, as it leaves the file: each of its items and persons one up.
        QMap<QString, int> erwartet = vorher;
        QStringList dortErhoeht;
        for (const Mahnposten& p : posten) {
            erwartet[p.opKontoNr + u' ' + p.vorgangsNr] = vorher.value(p.opKontoNr + u' ' + p.vorgangsNr) + 1;
            erwartet[QStringLiteral("P ") + p.opKontoNr] = vorher.value(QStringLiteral("P ") + p.opKontoNr) + 1;
            if (!alle && p.opKontoNr != posten.first().opKontoNr) continue;
            dortErhoeht << QStringLiteral("UPDATE OPVorgang SET Mahnstufe = IIF(ISNULL(Mahnstufe), 0, Mahnstufe) + 1 WHERE OPKontoNr = '%1' AND "
                                          "VorgangsNr = '%2'")
                               .arg(p.opKontoNr, p.vorgangsNr);
            const QString person = QStringLiteral("UPDATE Personenkonten SET Mahnstufe = IIF(ISNULL(Mahnstufe), 0, Mahnstufe) + 1 WHERE "
                                                  "OPKontoNr = '%1'")
                                       .arg(p.opKontoNr);
            if (!dortErhoeht.contains(person)) dortErhoeht << person;
        }
        const std::function<void(const ui::Meldung&)> vorige = ui::modalSchleife();
        ui::modalSchleife() = [&](const ui::Meldung& m) {
            if (m.text.startsWith(QStringLiteral("Sollen jetzt die Mahnstufen erhöht werden?")))
                for (const QString& sql : std::as_const(dortErhoeht)) dort.Execute(sql, db::dbFailOnError);
        };
        antworten->antworten = {ui::vbYes};
        klicken(f, QStringLiteral("Drucken"));
        ui::modalSchleife() = vorige;
        ASSERT_EQ(antworten->texte().size(), 1);
        EXPECT_EQ(stufen(datenbank()), erwartet);
        // The list read again shows the levels as stored.
        db::Recordset liste = f->liste().Clone();
        for (liste.MoveFirst(); !liste.Eof(); liste.MoveNext()) {
            const QString posten = liste.Fields(QStringLiteral("OPVorgang.OPKontoNr")).Value().toString() + u' '
                                   + liste.Fields(QStringLiteral("VorgangsNr")).Value().toString();
            EXPECT_EQ(liste.Fields(QStringLiteral("OPVorgang.Mahnstufe")).Value().toInt(), erwartet.value(posten)) << posten.toStdString();
        }
        f->close();
        dort.Close();
        // Back to the levels before, for the next case.
        for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
            datenbank().Execute(it.key().startsWith(QStringLiteral("P "))
                                    ? QStringLiteral("UPDATE Personenkonten SET Mahnstufe = %1 WHERE OPKontoNr = '%2'").arg(it.value()).arg(it.key().mid(2))
                                    : QStringLiteral("UPDATE OPVorgang SET Mahnstufe = %1 WHERE OPKontoNr & ' ' & VorgangsNr = '%2'")
                                          .arg(it.value())
                                          .arg(it.key()));
    }
}

// The payment term of the dunning letters is the shared number input: a letter typed is not
// taken, a slip pasted or a term out of range is refused with one box and the field kept for the
// correction; the term shown is the one the next window starts with.
TEST_F(Listenfenster, DunningTermRefusesASlipOnceAndKeepsTheTermShown)
{
    ui::ScriptedScope antworten;
    const auto boxen = echteModalschleife(*antworten);
    StammTabellen* f = oeffnen(1202);
    f->activateWindow();
    QWidget* frist = f->Zahlungsfrist;
    QLineEdit* zeile = frist->findChild<QLineEdit*>();
    ASSERT_TRUE(zeile);
    EXPECT_EQ(zeile->text(), QStringLiteral("20 Tage"));
    // A picture for review: TORVALA_BILDSCHIRMFOTO=<file>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) f->grab().save(foto);
    // No arrows: Up does not count the term on.
    zeile->setFocus();
    QTest::keyClick(zeile, Qt::Key_Up);
    QTest::keyClick(zeile, Qt::Key_Tab);
    EXPECT_EQ(zeile->text(), QStringLiteral("20 Tage"));
    struct Fall {
        const char* text;
        bool eingefuegt;     // pasted whole rather than typed key by key
        const char* gezeigt; // after leaving by Tab (a refusal keeps the slip for correcting)
        bool abgelehnt;
    };
    const Fall faelle[] = {
        {"1O0", false, "10 Tage", false},
        {"1O0", true, "1O0", true},
        {"14", false, "14 Tage", false},
        {"1000", false, "1000", true},
        {"-5", false, "-5", true},
        {"", false, "0 Tage", false},   // emptied: the letters give no days, and the input says so
        {"7", false, "7 Tage", false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        antworten->clear();
        boxen->zaehlerLeeren();
        zeile->setFocus();
        QTest::keyClick(zeile, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(zeile, Qt::Key_Backspace);
        if (fall.eingefuegt) {
            QApplication::clipboard()->setText(QString::fromUtf8(fall.text));
            QTest::keyClick(zeile, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(zeile, QString::fromUtf8(fall.text));
        }
        QTest::keyClick(zeile, Qt::Key_Tab);
        if (fall.abgelehnt) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return boxen->gezeigt > 0 && boxen->offen == 0; }, 3000));
        }
        QTest::qWait(30);
        EXPECT_EQ(boxen->gezeigt, fall.abgelehnt ? 1 : 0);
        if (fall.abgelehnt) {
            EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\r"
                                                                              "Eingabefeld: Zahlungsfrist")))
                << antworten->texte().join(u'|').toStdString();
            EXPECT_TRUE(frist->hasFocus());
        }
        EXPECT_EQ(zeile->text(), QString::fromUtf8(fall.gezeigt));
    }
    f->close();
    EXPECT_EQ(INILesen(QString(), QStringLiteral("Mahnwesen"), QStringLiteral("Zahlungsfrist"), QString()), QStringLiteral("7"));
}

// The letters' deadline is the report date plus the days the term shows, however it was typed.
TEST_F(Listenfenster, DunningLettersTakeTheTermAsShown)
{
    datenbank().Execute(QStringLiteral("UPDATE Briefvorlagen SET [Text] = 'bis <Zahlungsfrist>.' WHERE Kategorie = 'Mahnung'"));
    ui::ScriptedScope antworten;
    StammTabellen* f = oeffnen(1202);
    f->activateWindow();
    QLineEdit* zeile = f->Zahlungsfrist->findChild<QLineEdit*>();
    drucktest::Druckdialog dialog;
    struct Fall {
        const char* text;
        const char* gezeigt;
        int tage;
    };
    for (const Fall& fall : {Fall{"1O0", "10 Tage", 10}, Fall{"12,5", "13 Tage", 13}, Fall{"", "0 Tage", 0}}) {
        SCOPED_TRACE(fall.text);
        zeile->setFocus();
        QTest::keyClick(zeile, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(zeile, Qt::Key_Backspace);
        QTest::keyClicks(zeile, QString::fromUtf8(fall.text));
        QTest::keyClick(zeile, Qt::Key_Tab);
        EXPECT_EQ(zeile->text(), QString::fromUtf8(fall.gezeigt));
        fake.definiert.clear();
        antworten->clear();
        antworten->antworten = {ui::vbNo};
        klicken(f, QStringLiteral("Drucken"));
        const QString frist = programm().ReportAusgabeDatum.addDays(fall.tage).toString(QStringLiteral("dd.MM.yyyy"));
        EXPECT_EQ(fake.definiert.value(QStringLiteral("OPMahnVorlage.EinleitungMahnstufe1")), QStringLiteral("bis ") + frist + u'.');
    }
}

} // namespace

namespace {

// Debit and credit of every account per fiscal month, summed straight from the journal rows:
// income rows debit the Ausgangskonto with the gross amount and credit the Gegenkonto and the
// VAT account; expense rows the other way round.
struct Journalsummen {
    QHash<QString, std::array<vb::Currency, 13>> soll, haben;   // [0]: opening balance
};

Journalsummen journalSummen(db::Database& d, int jahr, const Geschaeftsjahr& gj)
{
    Journalsummen s;
    const QDate von = gj.beginn(jahr), bis = gj.ende(jahr);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Journal"), db::dbOpenSnapshot);
    auto geld = [](const QVariant& v) { return v.isValid() && !v.isNull() ? vb::CCur(v) : vb::Currency(); };
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDate datum = rs.Fields(QStringLiteral("Belegdatum")).Value().toDate();
        if (datum < von || datum > bis) continue;
        const int m = gj.fiskalMonat(datum.month());
        const bool ea = vb::CBool(rs.Fields(QStringLiteral("EA")).Value());
        const QString aus = rs.Fields(QStringLiteral("Ausgangskonto")).Value().toString();
        const QString gegen = rs.Fields(QStringLiteral("Gegenkonto")).Value().toString();
        const QString ust = rs.Fields(QStringLiteral("UStKonto")).Value().toString();
        const vb::Currency brutto = geld(rs.Fields(QStringLiteral("Brutto")).Value());
        const vb::Currency netto = geld(rs.Fields(QStringLiteral("Netto")).Value());
        const vb::Currency steuer = geld(rs.Fields(QStringLiteral("UStBetrag")).Value());
        auto buche = [&](const QString& k, const vb::Currency& betrag, bool sollSeite) {
            if (k.isEmpty()) return;
            (sollSeite ? s.soll : s.haben)[k][m] += betrag;
            (sollSeite ? s.haben : s.soll)[k];   // both sides known
        };
        buche(aus, brutto, !ea);
        if (gegen != aus) buche(gegen, netto, ea);
        if (ust != aus && ust != gegen) buche(ust, steuer, ea);
    }
    db::Recordset ab = d.OpenRecordset(QStringLiteral("SELECT * FROM Kontenwerte WHERE Buchungsjahr = %1").arg(jahr), db::dbOpenSnapshot);
    for (; !ab.Eof(); ab.MoveNext()) {
        const QString k = ab.Fields(QStringLiteral("KontoNr")).Value().toString();
        s.soll[k][0] += geld(ab.Fields(QStringLiteral("ABSoll")).Value());
        s.haben[k][0] += geld(ab.Fields(QStringLiteral("ABHaben")).Value());
    }
    return s;
}

vb::Currency summe(const std::array<vb::Currency, 13>& a, int von, int bis)
{
    vb::Currency r;
    for (int m = von; m <= bis; ++m) r += a[std::size_t(m)];
    return r;
}

vb::Currency betrag(const QVariant& v) { return v.isValid() && !v.isNull() ? vb::CCur(v) : vb::Currency(); }

} // namespace

class Auswertungsfenster : public Listenfenster {
protected:
    void SetUp() override
    {
        Listenfenster::SetUp();
        ZahlenformateSetzen();   // as the opening of a client does
    }
    void TearDown() override
    {
        Listenfenster::TearDown();
        zahlenformatstand() = Zahlenformatstand{};
    }
    void druckenAls(StammTabellen* f, const drucktest::Druckausgabe& ausgabe, const QString& erwartetBasis, const QString& datei)
    {
        drucktest::Druckdialog dialog;
        klicken(f, QStringLiteral("Drucken"));
        EXPECT_EQ(dialog.basis(), erwartetBasis);
        EXPECT_TRUE(gleichGoldenerDatei(ausgabe.text(), kListenErwartet + datei));
    }
    // Every row of the totals-and-balances list and of the evaluation against the journal.
    void gegenJournalPruefen(StammTabellen* susa, StammTabellen* bwa)
    {
        const Geschaeftsjahr gj = mandant().geschaeftsjahr();
        const Journalsummen j = journalSummen(datenbank(), 2026, gj);
        const Auswertung& a = susa->auswertung();
        ASSERT_FALSE(a.zeilen.isEmpty());
        for (const auto& z : a.zeilen) {
            const QString k = z[0].toString();
            SCOPED_TRACE(k.toStdString());
            const auto s = j.soll.value(k), h = j.haben.value(k);
            EXPECT_EQ(betrag(z[3]), summe(s, 0, 0) - summe(h, 0, 0));
            EXPECT_EQ(betrag(z[4]), summe(s, 1, 12));
            EXPECT_EQ(betrag(z[5]), summe(h, 1, 12));
            EXPECT_EQ(betrag(z[6]), summe(s, 0, 12) - summe(h, 0, 12));
        }
        for (const auto& z : bwa->auswertung().zeilen) {
            const QString k = z[1].toString();
            SCOPED_TRACE(k.toStdString());
            const vb::Currency wert = summe(j.soll.value(k), 1, 12) - summe(j.haben.value(k), 1, 12);
            EXPECT_EQ(betrag(z[3]), z[0].toString() == u"A" ? wert : -wert);
        }
    }
};

TEST_F(Auswertungsfenster, TotalsAndBalancesAndTheEvaluationOfTheSampleClientAgreeWithTheJournal)
{
    drucktest::Druckausgabe ausgabe;
    for (int start : {1, 7}) {
        SCOPED_TRACE(start);
        mandant().GeschaeftsjahrAbweichend = start != 1;
        mandant().GeschaeftsjahrStartmonat = start;
        GeschaeftsjahrSetzen(2026);
        const QString endung = start == 1 ? QStringLiteral(".txt") : QStringLiteral("_juli.txt");
        StammTabellen* susa = oeffnen(706);
        EXPECT_EQ(susa->Combo1[0]->currentIndex(), 0);
        EXPECT_EQ(susa->Combo1[1]->currentIndex(), 11);
        EXPECT_EQ(susa->windowTitle(), QStringLiteral("Summen- u. Saldenliste 2026"));
        StammTabellen* bwa = oeffnen(705);
        EXPECT_EQ(bwa->windowTitle(), QStringLiteral("BWA mit Zeitraumvergleich Jahr 2026"));
        gegenJournalPruefen(susa, bwa);
        if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty() && start == 1) bwa->grab().save(foto);
        druckenAls(susa, ausgabe, QStringLiteral("SuSa"), QStringLiteral("susa") + endung);
        druckenAls(bwa, ausgabe, QStringLiteral("BWAZ"), QStringLiteral("bwa") + endung);
        susa->close();
        bwa->close();
    }
}

// The bank account of the reserve (1210) and the reserve's interest (8900) take the currency's
// bound in June 2026 and 100.00 more: their June cannot be summed. The totals of the first
// quarter and the evaluation of the second half-year list them as the journal gives them; a
// range that takes June in, the totals' balance brought forward among them, says it cannot.
TEST_F(Auswertungsfenster, AMonthBeyondTheCurrencysBoundFailsOnlyTheRangesThatTakeItIn)
{
    ui::ScriptedScope antworten;
    {
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("Journal"), db::dbOpenDynaset);
        for (const auto& [lfd, betrag] : {std::pair{9001, vb::Currency::Max}, std::pair{9002, vb::Currency::fromDouble(100)}}) {
            rs.AddNew();
            rs.Fields(QStringLiteral("LfdNr")).setValue(lfd);
            rs.Fields(QStringLiteral("Belegnummer")).setValue(QString::number(lfd));
            rs.Fields(QStringLiteral("Belegdatum")).setValue(QDate(2026, 6, 15));
            rs.Fields(QStringLiteral("Buchungstext")).setValue(QStringLiteral("Grenze"));
            rs.Fields(QStringLiteral("Ausgangskonto")).setValue(QStringLiteral("1210"));
            rs.Fields(QStringLiteral("Gegenkonto")).setValue(QStringLiteral("8900"));
            rs.Fields(QStringLiteral("Brutto")).setValue(QVariant::fromValue(betrag));
            rs.Fields(QStringLiteral("Netto")).setValue(QVariant::fromValue(betrag));
            rs.Fields(QStringLiteral("UStBetrag")).setValue(QVariant::fromValue(vb::Currency()));
            rs.Fields(QStringLiteral("EA")).setValue(false);
            rs.Update();
        }
    }
    const auto gezeigt = [](StammTabellen* f) {
        QStringList r;
        QAbstractItemModel* m = f->TDBGrid2->ansicht()->model();
        for (int z = 0; z < m->rowCount(); ++z) {
            QStringList zellen;
            for (int s = 0; s < m->columnCount(); ++s)
                if (!f->TDBGrid2->ansicht()->isColumnHidden(s)) zellen << m->index(z, s).data().toString();
            r << zellen.join(QLatin1Char('|'));
        }
        return r;
    };
    const auto ueberlauf = [&] {
        const QStringList t = antworten->texte();
        antworten->clear();
        ASSERT_EQ(t.size(), 1) << t.join(u'|').toStdString();
        EXPECT_TRUE(t[0].startsWith(QStringLiteral("Fehler beim Ermitteln der Daten!\rNr: 6\rBeschreibung: Überlauf\r\r"))) << t[0].toStdString();
    };
    // A period chosen in the drop-down with the arrow keys and Enter; a quarter sets both months.
    const auto monat = [&](StammTabellen* f, const QString& text, const QString& von, const QString& bis) {
        QComboBox* c = f->Combo1[0];
        const int ziel = c->findText(text);
        ASSERT_GE(ziel, 0) << text.toStdString();
        c->setFocus();
        QTest::keyClick(c, Qt::Key_F4);
        QAbstractItemView* v = c->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->isVisible(); }));
        for (int i = 0; i < 20 && v->currentIndex().row() != ziel; ++i)
            QTest::keyClick(v, v->currentIndex().row() < ziel ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(v, Qt::Key_Return);
        EXPECT_EQ(c->currentText(), von);
        EXPECT_EQ(f->Combo1[1]->currentText(), bis);
    };

    // Totals and balances of the whole year, then of 1210 alone: each takes June in.
    StammTabellen* susa = oeffnen(706);
    ueberlauf();
    EXPECT_EQ(susa->TDBGrid2->ansicht()->model()->rowCount(), 0);
    tippen(susa->NrVonBis, QStringLiteral("1210-1210"));
    ueberlauf();
    // The first quarter: opening 42,300.00 debit, the quarter's transfer of 1,350.00 on 31.03.
    monat(susa, QStringLiteral("1. Quartal"), QStringLiteral("Januar"), QStringLiteral("März"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(gezeigt(susa), QStringList{"1210|Bank Rücklagenkonto|Bestand|42.300,00 S|1.350,00| |43.650,00 S"});
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) susa->grab().save(foto);
    // The second quarter takes June in, the third carries it forward.
    monat(susa, QStringLiteral("2. Quartal"), QStringLiteral("April"), QStringLiteral("Juni"));
    ueberlauf();
    monat(susa, QStringLiteral("3. Quartal"), QStringLiteral("Juli"), QStringLiteral("September"));
    ueberlauf();

    // The evaluation sums the months asked for only: July to December of 8900 hold the interest
    // of 63.40 booked on 31.12., the year before nothing.
    StammTabellen* bwa = oeffnen(705);
    ueberlauf();
    monat(bwa, QStringLiteral("Juli"), QStringLiteral("Juli"), QStringLiteral("Dezember"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    const QStringList zinsen = gezeigt(bwa).filter(QRegularExpression(QStringLiteral("^8900\\|")));
    EXPECT_EQ(zinsen, QStringList{"8900|Zinserträge Rücklage|63,40| |63,40|+100,00%"});
    monat(bwa, QStringLiteral("Juni"), QStringLiteral("Juni"), QStringLiteral("Dezember"));
    ueberlauf();
}

// An amount at the currency's bound, booked from 4910 to 4920 and printed with the totals and
// balances of 4900–4999, prints to the cent as the list shows it, in its rows and in the sums.
TEST_F(Auswertungsfenster, AnAmountAtTheCurrencysBoundPrintsToTheCent)
{
    {
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = 0"), db::dbOpenDynaset);
        rs.AddNew();
        rs.Fields(QStringLiteral("LfdNr")).setValue(9001);
        rs.Fields(QStringLiteral("Belegdatum")).setValue(QDate(2026, 5, 4));
        rs.Fields(QStringLiteral("Ausgangskonto")).setValue(QStringLiteral("4910"));
        rs.Fields(QStringLiteral("Gegenkonto")).setValue(QStringLiteral("4920"));
        const vb::Currency grenze = vb::Currency::fromRaw(9223372036854775800);   // 922.337.203.685.477,58
        rs.Fields(QStringLiteral("Brutto")).setValue(QVariant::fromValue(grenze));
        rs.Fields(QStringLiteral("Netto")).setValue(QVariant::fromValue(grenze));
        rs.Fields(QStringLiteral("UStBetrag")).setValue(QVariant::fromValue(vb::Currency()));
        rs.Fields(QStringLiteral("EA")).setValue(false);
        rs.Update();
    }
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    StammTabellen* susa = oeffnen(706);
    tippen(susa->NrVonBis, QStringLiteral("4900-4999"));
    // All accounts together are beyond the largest amount; these are not.
    antworten->clear();
    const auto gezeigt = [&](const QString& konto, int spalte) {
        QAbstractItemModel* m = susa->TDBGrid2->ansicht()->model();
        for (int z = 0; z < m->rowCount(); ++z)
            if (m->index(z, 0).data().toString().trimmed() == konto) return m->index(z, spalte).data().toString();
        return QStringLiteral("keine Zeile");
    };
    EXPECT_EQ(gezeigt(QStringLiteral("4910"), 4), QStringLiteral("922.337.203.685.477,58"));
    EXPECT_EQ(gezeigt(QStringLiteral("4920"), 5), QStringLiteral("922.337.203.685.477,58"));
    druckenAls(susa, ausgabe, QStringLiteral("SuSa"), QStringLiteral("susa_grenze.txt"));
    EXPECT_EQ(antworten->texte(), QStringList());
}

// The open-item breakdown of one person account prints each kind's total and open amount as the
// window's breakdown shows them, to the cent from five digits before the comma upwards.
TEST_F(Auswertungsfenster, TheOpenItemBreakdownPrintsItsAmountsToTheCent)
{
    db::Recordset p = datenbank().OpenRecordset(QStringLiteral("SELECT TOP 1 OPKontoNr, VorgangsNr FROM OPVorgang ORDER BY OPKontoNr"),
                                                db::dbOpenSnapshot);
    ASSERT_FALSE(p.Eof());
    const QString konto = p.Fields(0).Value().toString();
    datenbank().Execute(QStringLiteral("UPDATE OPVorgang SET Betrag = 12345.67, Rest = 1234567.89 WHERE OPKontoNr = '%1' AND VorgangsNr = '%2'")
                            .arg(konto, p.Fields(1).Value().toString()),
                        db::dbFailOnError);
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    StammTabellen* f = oeffnen(1105, konto);
    QStringList gezeigt;
    for (int r = 0; r < f->OPAufteilung->rowCount(); ++r)
        for (int c = 1; c <= 2; ++c)
            if (const QTableWidgetItem* i = f->OPAufteilung->item(r, c); i && !i->text().isEmpty()) gezeigt << i->text();
    ASSERT_TRUE(std::any_of(gezeigt.begin(), gezeigt.end(), [](const QString& t) { return t.endsWith(u",67"); })) << gezeigt.join(u' ').toStdString();
    drucktest::Druckdialog dialog;
    klicken(f, QStringLiteral("Drucken"));
    EXPECT_EQ(dialog.basis(), QStringLiteral("OPVorg"));
    const QString text = ausgabe.text();
    for (const QString& t : gezeigt) EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(antworten->texte(), QStringList());
}

TEST_F(Auswertungsfenster, TheEvaluationSwitchesToSharesByItsOptionButton)
{
    StammTabellen* f = oeffnen(705);
    ASSERT_GT(f->auswertung().zeilen.size(), 0);
    QAbstractButton* prozent = f->SSDBOptSet1[1]->button(1);
    ASSERT_TRUE(prozent && prozent->isVisible());
    QTest::mouseClick(prozent, Qt::LeftButton, {}, QPoint(6, prozent->height() / 2));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("BWA mit Prozentaufteilung Jahr 2026"));
    EXPECT_EQ(f->TDBGrid2->spalte(4)->Caption(), QStringLiteral("Erlösanteil"));
    // Revenue shares add up to one.
    double anteile = 0;
    for (const auto& z : f->auswertung().zeilen)
        if (z[0].toString() == u"E") anteile += z[4].toDouble();
    EXPECT_NEAR(anteile, 1.0, 1e-9);
    // "nur Aufwand" keeps the expense accounts alone.
    QAbstractButton* aufwand = f->SSDBOptSet1[0]->button(2);
    QTest::mouseClick(aufwand, Qt::LeftButton, {}, QPoint(6, aufwand->height() / 2));
    for (const auto& z : f->auswertung().zeilen) EXPECT_EQ(z[0].toString(), QStringLiteral("A"));
}

// From the rows Enter goes to the first selection, the period or the first month, each time; from
// the computed rows Tab and Shift+Tab do too, while in the table rows Tab stays the grid's own.
TEST_F(Auswertungsfenster, EnterLeavesTheRowsForTheFirstSelection)
{
    const struct {
        int nr;
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        bool zurAuswahl;
    } faelle[] = {
        {404, Qt::Key_Return, {}, true},  {404, Qt::Key_Enter, Qt::KeypadModifier, true},
        {404, Qt::Key_Tab, {}, false},    {705, Qt::Key_Return, {}, true},
        {705, Qt::Key_Tab, {}, true},     {706, Qt::Key_Backtab, Qt::ShiftModifier, true},
        {802, Qt::Key_Return, {}, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.nr << " " << QKeySequence(fall.taste).toString().toStdString());
        StammTabellen* f = oeffnen(fall.nr);
        ui::TDBGrid* g = f->TDBGrid1->isVisible() ? f->TDBGrid1 : f->TDBGrid2;
        QTableView* v = g->ansicht();
        ASSERT_GT(v->model()->rowCount(), 1);
        for (int mal = 0; mal < 2; ++mal) {
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 1)).center());
            ASSERT_EQ(QApplication::focusWidget(), v);
            QTest::keyClick(v, fall.taste, fall.mit);
            EXPECT_EQ(QApplication::focusWidget() == f->Combo1[0], fall.zurAuswahl)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "kein Fokus");
        }
        f->close();
    }
}

// The evaluation takes no number range: after the saved searches come its two kinds, then its
// two switches, by Tab as by Shift+Tab back.
TEST_F(Auswertungsfenster, TheEvaluationTabsFromItsSavedSearchesToItsKindsAndSwitches)
{
    StammTabellen* f = oeffnen(705);
    EXPECT_FALSE(f->NrVonBis->isVisible());
    EXPECT_TRUE(f->NrSuchvorlage->isVisible());
    const auto gewaehlt = [](QButtonGroup* g) -> QWidget* { return g->checkedButton(); };
    const QList<QWidget*> folge{f->NrSuchvorlage, gewaehlt(f->SSDBOptSet1[0]), gewaehlt(f->SSDBOptSet1[1]), f->Vx3dCheck1[0],
                                f->Vx3dCheck1[1]};
    for (QWidget* w : folge) ASSERT_TRUE(w && w->isVisible());
    f->NrSuchvorlage->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == f->NrSuchvorlage; }));
    const auto name = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "kein Fokus"; };
    for (qsizetype i = 1; i < folge.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), folge[i]) << i << " " << name();
    }
    for (qsizetype i = folge.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), folge[i]) << i << " " << name();
    }
}

TEST_F(Auswertungsfenster, DueStandingBookingsArePostedFromThePreview)
{
    ui::ScriptedScope antworten;
    StammTabellen* f = oeffnen(802);
    // The sample's bank fees of October to December are not posted yet.
    ASSERT_EQ(f->auswertung().zeilen.size(), 3);
    f->StartbelegNr->clear();
    tippen(f->StartbelegNr, QStringLiteral("D-0098"));
    EXPECT_EQ(f->auswertung().zeilen[2][DbBelegNr].toString(), QStringLiteral("D-0100"));
    {
        drucktest::Druckausgabe ausgabe;
        druckenAls(f, ausgabe, QStringLiteral("BuchungsKontrolle"), QStringLiteral("dauerbuchungen.txt"));
    }

    klicken(f, QStringLiteral("Buchen"));
    ASSERT_EQ(antworten->texte().size(), 1) << antworten->texte().join(" | ").toStdString();
    EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Es sind noch keine Datensätze zum Buchen markiert!")));

    klicken(f, QStringLiteral("Markieren ein"));
    EXPECT_EQ(f->TDBGrid2->SelBookmarks().Count(), 3);
    const int vorher = datenbank().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Journal"), db::dbOpenSnapshot).Fields(0).Value().toInt();
    antworten->antworten = {ui::vbYes, ui::vbOK};
    klicken(f, QStringLiteral("Buchen"));
    ASSERT_EQ(antworten->texte().size(), 3);
    EXPECT_TRUE(antworten->texte()[2].contains(QStringLiteral("Erzeugte Buchungen: 3\rFehlerhafte Buchungen: 0\r"
                                                              "Nicht gebucht wegen aktiviertem Monatsabschluss: 0")))
        << antworten->texte()[2].toStdString();
    db::Recordset rs = datenbank().OpenRecordset(
        QStringLiteral("SELECT Belegnummer, Belegdatum FROM Journal WHERE Buchungsart = 'DA' AND Belegnummer LIKE 'D-*' ORDER BY Belegdatum"), db::dbOpenSnapshot);
    QStringList gebucht;
    for (; !rs.Eof(); rs.MoveNext())
        gebucht << rs.Fields(0).Value().toString() + QLatin1Char(' ') + rs.Fields(1).Value().toDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(gebucht, (QStringList{"D-0098 28.10.2026", "D-0099 28.11.2026", "D-0100 28.12.2026"}));
    EXPECT_EQ(datenbank().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Journal"), db::dbOpenSnapshot).Fields(0).Value().toInt(), vorher + 3);
    EXPECT_EQ(f->StartbelegNr->text(), QStringLiteral("D-0101"));
    // Posted entries leave the preview.
    EXPECT_EQ(f->auswertung().zeilen.size(), 0);
}

// Refusals of a selection input open their box after the focus has moved on: one box, nothing
// read with the refused value, the list as it was and the focus back in the input.
TEST_F(Auswertungsfenster, RefusedSelectionInputsGiveOneBoxAndKeepTheList)
{
    ui::ScriptedScope antworten;
    const auto boxen = echteModalschleife(*antworten);
    auto verlassen = [&](StammTabellen* f, QWidget* feld, const QString& text) {
        antworten->clear();
        boxen->zaehlerLeeren();
        f->activateWindow();
        QTest::mouseClick(feld, Qt::LeftButton);
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, text);
        QTest::keyClick(feld, Qt::Key_Tab);
        ASSERT_BALD(boxen->gezeigt > 0 && boxen->offen == 0);
        QTest::qWait(50);
        EXPECT_EQ(antworten->texte().size(), 1) << antworten->texte().join(" | ").toStdString();
        EXPECT_EQ(boxen->hoechstens, 1);
        EXPECT_EQ(QApplication::focusWidget(), feld->focusProxy() ? feld->focusProxy() : feld);
        EXPECT_TRUE(feld->hasFocus());
    };

    StammTabellen* dauer = oeffnen(802);
    ASSERT_EQ(dauer->auswertung().zeilen.size(), 3);
    const int zeitraum = dauer->Combo1[0]->currentIndex();
    verlassen(dauer, dauer->NrVonBis, QStringLiteral("x1"));
    EXPECT_EQ(antworten->texte().value(0), QStringLiteral("Die Von-Bis-Selektion \"x1\" ist keine Nummer.\r\rBitte korrigieren Sie die Eingabe."));
    EXPECT_EQ(dauer->Combo1[0]->currentIndex(), zeitraum);
    EXPECT_EQ(dauer->auswertung().zeilen.size(), 3);
    EXPECT_EQ(dauer->NrVonBis->text(), QStringLiteral("x1"));   // kept to be corrected
    dauer->close();

    StammTabellen* journal = oeffnen(404);
    const int zeilen = journal->zeilenAnzahl();
    const QString statement = journal->statement();
    const int periode = journal->Combo1[0]->currentIndex();
    const QString von = journal->VonBisDatum[0]->Text();
    verlassen(journal, journal->VonBisDatum[0], QStringLiteral("31.02.2026"));
    EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")));
    EXPECT_TRUE(antworten->texte().value(0).contains(QStringLiteral("Ihre Eingabe: 31.02.2026")));
    EXPECT_EQ(journal->Combo1[0]->currentIndex(), periode);
    EXPECT_EQ(journal->statement(), statement);
    EXPECT_EQ(journal->zeilenAnzahl(), zeilen);
    // Corrected, the date is taken and the list read for it.
    antworten->clear();
    QTest::keyClick(journal->VonBisDatum[0], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(journal->VonBisDatum[0], QStringLiteral("01.02.2026"));
    QTest::keyClick(journal->VonBisDatum[0], Qt::Key_Tab);
    QTest::qWait(50);
    EXPECT_TRUE(antworten->texte().isEmpty());
    EXPECT_TRUE(journal->statement().contains(QStringLiteral("#02-01-2026#"))) << journal->statement().toStdString();
    EXPECT_NE(journal->VonBisDatum[0]->Text(), von);
}

// Ctrl+R reads the list for the selection as shown: a date typed and not left counts, a number
// range that is no number is refused with its message, and the list shown stays.
TEST_F(Auswertungsfenster, CtrlRTakesTheTypedSelectionOverFirst)
{
    ui::ScriptedScope antworten;
    const auto boxen = echteModalschleife(*antworten);
    auto eintippen = [](StammTabellen* f, QWidget* feld, const QString& text) {
        f->activateWindow();
        QTest::mouseClick(feld, Qt::LeftButton);
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, text);
        ASSERT_TRUE(feld->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    };

    StammTabellen* journal = oeffnen(404);
    eintippen(journal, journal->VonBisDatum[1]->editFeld(), QStringLiteral("15.01.2026"));
    EXPECT_TRUE(journal->statement().contains(QStringLiteral("(Belegdatum <= #01-15-2026#)"))) << journal->statement().toStdString();
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
    journal->close();

    StammTabellen* dauer = oeffnen(802);
    ASSERT_EQ(dauer->auswertung().zeilen.size(), 3);
    eintippen(dauer, dauer->NrVonBis, QStringLiteral("x1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxen->gezeigt > 0 && boxen->offen == 0; }));
    EXPECT_EQ(antworten->texte(),
              QStringList{QStringLiteral("Die Von-Bis-Selektion \"x1\" ist keine Nummer.\r\rBitte korrigieren Sie die Eingabe.")});
    EXPECT_EQ(dauer->auswertung().zeilen.size(), 3);
    EXPECT_EQ(dauer->NrVonBis->text(), QStringLiteral("x1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dauer->NrVonBis->hasFocus(); }));   // kept to be corrected
}

// The computed lists open with headings, names and amounts whole (room for the sort marks beside
// a heading), and the saved-query choice shows its text whole.
TEST_F(Auswertungsfenster, ComputedListsShowHeadingsNamesAndAmountsWhole)
{
    for (int nr : {706, 802, 1104}) {
        SCOPED_TRACE(nr);
        StammTabellen* f = oeffnen(nr);
        QTableView* v = f->TDBGrid2->ansicht();
        ASSERT_GT(v->model()->rowCount(), 2);
        EXPECT_EQ(fensterpruefung::abgeschnitteneKoepfe(f), QStringList());
        EXPECT_EQ(fensterpruefung::abgeschnitteneBetraege(f), QStringList());
        EXPECT_EQ(fensterpruefung::abgeschnitteneAuswahl(f), QStringList());
        // Names ("Yilmaz, Ayşe und Mehmet", "Kontoführungsgebühren") whole.
        for (int s = 0; s < v->model()->columnCount(); ++s)
            for (int z = 0; z < v->model()->rowCount() && !v->isColumnHidden(s); ++z) {
                const QString t = v->model()->index(z, s).data().toString();
                if (t.size() <= 30) {
                    EXPECT_LE(v->fontMetrics().horizontalAdvance(t) + 6, v->columnWidth(s)) << t.toStdString();
                }
            }
        f->close();
    }
}

// At the size the main window gives them, the lists open with every column's figures in view:
// the end balance, the open amount being dunned, the credit of the grouped invoice book.
TEST_F(Auswertungsfenster, ListsOpenWithEveryColumnsFiguresInView)
{
    for (int nr : {706, 1105, 1106, 1202, 1203, 404, 801}) {
        SCOPED_TRACE(nr);
        StammTabellen* f = oeffnen(nr);
        QTest::qWait(20);
        EXPECT_GT(f->TDBGrid1->isVisible() ? f->zeilenAnzahl() : f->TDBGrid2->ansicht()->model()->rowCount(), 0);
        EXPECT_EQ(fensterpruefung::ziffernAusserSicht(f), QStringList());
        if (nr == 1106) {
            for (int gruppe = 1; gruppe <= 3; ++gruppe) {
                SCOPED_TRACE(gruppe);
                f->Combo1[1]->setFocus();
                QTest::keyClick(f->Combo1[1], Qt::Key_Down);   // by month, by kind, by person account
                QTest::qWait(20);
                EXPECT_EQ(fensterpruefung::ziffernAusserSicht(f), QStringList());
            }
        }
        f->close();
    }
}

TEST_F(Auswertungsfenster, OpenItemBalancesOfTheSampleClient)
{
    drucktest::Druckausgabe ausgabe;
    StammTabellen* f = oeffnen(1104);
    ASSERT_GT(f->auswertung().zeilen.size(), 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("OP-Saldenliste"));
    // The balances' headings carry their dates on a second line, each line whole in its column.
    ASSERT_TRUE(f->TDBGrid2->spalte(3));
    EXPECT_EQ(f->TDBGrid2->HeadLines(), 2);
    const QStringList kopf = f->TDBGrid2->ansicht()->model()->headerData(3, Qt::Horizontal).toString().split(u'\n');
    ASSERT_EQ(kopf.size(), 2);
    EXPECT_EQ(kopf[0], QStringLiteral("Vorsaldo"));
    EXPECT_TRUE(kopf[1].startsWith(QStringLiteral("vor "))) << kopf[1].toStdString();
    f->Vx3dCheck1[0]->setFocus();
    QTest::keyClick(f->Vx3dCheck1[0], Qt::Key_Space);   // "Ohne Nullkonten"
    EXPECT_EQ(f->windowTitle(), QStringLiteral("OP-Saldenliste"));
    for (const auto& z : f->auswertung().zeilen) EXPECT_EQ(betrag(z[6]), betrag(z[3]) + betrag(z[4]) - betrag(z[5]));
    druckenAls(f, ausgabe, QStringLiteral("OPSaldo"), QStringLiteral("opsalden.txt"));
}

TEST_F(Auswertungsfenster, TheSecondBoxTurnsTheFlatListAndTheInvoiceBookIntoTheirSpecialLists)
{
    StammTabellen* f = oeffnen(1301);
    const int wohnungen = f->zeilenAnzahl();
    f->Combo1[1]->setFocus();
    QTest::keyClick(f->Combo1[1], Qt::Key_Down);   // "Eigentümerliste"
    EXPECT_EQ(f->modus().Titel, QStringLiteral("WohnungSonderliste1"));
    EXPECT_GT(f->zeilenAnzahl(), 0);
    EXPECT_TRUE(f->statement().contains(QStringLiteral("AS HausgeldSeit")));
    EXPECT_TRUE(f->statement().contains(QStringLiteral("ORDER BY Objekt.GebäudeNr ASC, Wohnung.WohnungNr ASC")));
    for (int i = 0; i < 3; ++i) QTest::keyClick(f->Combo1[1], Qt::Key_Down);   // the crosstab of the extra values
    EXPECT_EQ(f->modus().Titel, QStringLiteral("WohnungSonderliste4"));
    // The values of the free keys in the client's number format, as every other list shows them.
    const ui::Column* kabel = f->TDBGrid1->Columns().Item(QStringLiteral("Kabelanschlüsse"));
    ASSERT_TRUE(kabel);
    EXPECT_EQ(kabel->Text(), QStringLiteral("1,00"));
    EXPECT_FALSE(f->tool(QStringLiteral("Suchen"))->isEnabled());
    EXPECT_FALSE(f->tool(QStringLiteral("Drucken"))->isEnabled());
    QTest::keyClick(f->Combo1[1], Qt::Key_Home);   // back to the plain list
    EXPECT_EQ(f->modus().Titel, QStringLiteral("Wohnungs-Liste"));
    EXPECT_EQ(f->zeilenAnzahl(), wohnungen);
    EXPECT_TRUE(f->tool(QStringLiteral("Suchen"))->isEnabled());

    StammTabellen* buch = oeffnen(1106);
    buch->Combo1[1]->setFocus();
    QTest::keyClick(buch->Combo1[1], Qt::Key_Down);   // by month
    EXPECT_EQ(buch->modus().Titel, QStringLiteral("OP-RechnungsbuchGruppiert1"));
    EXPECT_GT(buch->zeilenAnzahl(), 0);
    EXPECT_FALSE(buch->tool(QStringLiteral("Belegdruck"))->isEnabled());
}

// The printout runs through the array as the grid shows it: the order the heading's mark shows is
// the printed order, when the list opens with a sort the user chose last time and after a click
// on another heading.
TEST_F(Auswertungsfenster, OpenItemBalancesPrintInTheOrderTheHeadingShows)
{
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    auto kopfKlicken = [](StammTabellen* f, int spalte) {
        QHeaderView* k = f->TDBGrid2->kopf();
        QTest::qWait(QApplication::doubleClickInterval() + 20);   // two clicks, not a double click
        QTest::mouseClick(k->viewport(), Qt::LeftButton, {},
                          QPoint(k->sectionViewportPosition(spalte) + k->sectionSize(spalte) / 2, 4));
    };
    auto gezeigt = [](StammTabellen* f) {
        QStringList r;
        const QAbstractItemModel* m = f->TDBGrid2->ansicht()->model();
        for (int z = 0; z < m->rowCount(); ++z) r << m->index(z, 0).data().toString();
        return r;
    };
    auto gedruckt = [&](StammTabellen* f) {
        klicken(f, QStringLiteral("Drucken"));
        QStringList r;
        static const QRegularExpression zeile(QStringLiteral("^\\s+(\\d{5})\\s"));
        for (const QString& z : ausgabe.text().split(QLatin1Char('\n')))
            if (const auto m = zeile.match(z); m.hasMatch()) r << m.captured(1);
        return r;
    };
    // The mark and the rows: the rows ordered by the marked column in the marked direction.
    auto markePruefen = [&](StammTabellen* f, int spalte, Qt::SortOrder richtung) {
        QHeaderView* k = f->TDBGrid2->kopf();
        ASSERT_TRUE(k->isSortIndicatorShown());
        EXPECT_EQ(k->sortIndicatorSection(), spalte);
        EXPECT_EQ(k->sortIndicatorOrder(), richtung);
        const QAbstractItemModel* m = f->TDBGrid2->ansicht()->model();
        QStringList werte;
        for (int z = 0; z < m->rowCount(); ++z) werte << m->index(z, spalte).data().toString();
        QStringList sortiert = werte;
        std::sort(sortiert.begin(), sortiert.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        if (richtung == Qt::DescendingOrder) std::reverse(sortiert.begin(), sortiert.end());
        EXPECT_EQ(werte, sortiert);
        EXPECT_EQ(gedruckt(f), gezeigt(f));
    };

    StammTabellen* f = oeffnen(1104);
    ASSERT_GT(f->auswertung().zeilen.size(), 2);
    markePruefen(f, 0, Qt::AscendingOrder);
    kopfKlicken(f, 1);   // "Suchname"
    markePruefen(f, 1, Qt::AscendingOrder);
    kopfKlicken(f, 3);   // "Vorsaldo" does not sort: neither the rows nor the mark move
    markePruefen(f, 1, Qt::AscendingOrder);
    f->close();

    // Opened again, the list takes the sort chosen last.
    f = oeffnen(1104);
    markePruefen(f, 1, Qt::AscendingOrder);
    kopfKlicken(f, 1);
    markePruefen(f, 1, Qt::DescendingOrder);
    kopfKlicken(f, 0);   // "OPKontoNr", in the direction in force
    markePruefen(f, 0, Qt::DescendingOrder);
    kopfKlicken(f, 0);
    markePruefen(f, 0, Qt::AscendingOrder);
    klicken(f, QStringLiteral("Drucken"));
    EXPECT_TRUE(gleichGoldenerDatei(ausgabe.text(), kListenErwartet + QStringLiteral("opsalden.txt")));
}

// The preview of the standing bookings: no heading sorts or shows a sort mark, and the marked rows
// are posted in the order they were marked.
TEST_F(Auswertungsfenster, StandingBookingsArePostedInTheOrderTheyWereMarked)
{
    ui::ScriptedScope antworten;
    StammTabellen* f = oeffnen(802);
    ui::TDBGrid* g = f->TDBGrid2;
    ASSERT_EQ(f->auswertung().zeilen.size(), 3);
    f->StartbelegNr->clear();
    tippen(f->StartbelegNr, QStringLiteral("D-0098"));
    QHeaderView* k = g->kopf();
    EXPECT_FALSE(k->isSortIndicatorShown());
    const QString erste = g->ansicht()->model()->index(0, 0).data().toString();
    QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(0) + k->sectionSize(0) / 2, 4));
    EXPECT_FALSE(k->isSortIndicatorShown());
    EXPECT_EQ(g->ansicht()->model()->index(0, 0).data().toString(), erste);

    const int dezember = zeileMit(g, QStringLiteral("Datum"), QStringLiteral("28.12.2026"));
    const int oktober = zeileMit(g, QStringLiteral("Datum"), QStringLiteral("28.10.2026"));
    ASSERT_GE(dezember, 0);
    ASSERT_GE(oktober, 0);
    randKlicken(g, dezember);
    randKlicken(g, oktober);
    ASSERT_EQ(g->SelBookmarks().Count(), 2);
    antworten->antworten = {ui::vbYes, ui::vbOK};
    klicken(f, QStringLiteral("Buchen"));
    db::Recordset rs = datenbank().OpenRecordset(
        QStringLiteral("SELECT Belegdatum FROM Journal WHERE Buchungsart = 'DA' AND Belegnummer LIKE 'D-*' ORDER BY LfdNr"), db::dbOpenSnapshot);
    QList<QDate> gebucht;
    for (; !rs.Eof(); rs.MoveNext()) gebucht << rs.Fields(0).Value().toDate();
    EXPECT_EQ(gebucht, (QList<QDate>{QDate(2026, 12, 28), QDate(2026, 10, 28)}));
}

// Task "folder": another workstation reads its own preview of the standing bookings of 2026 and,
// told to go on ("los"), posts the entry of 28.11.2026 from it, told "alle" every row of it, and
// says how many bookings it created.
TEST(DauerbuchungenHelfer, Helfer)
{
    const QString ordner = ZweiterProzess::auftrag();
    if (ordner.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(ordner));
    mandant().AktuellesBuchungsjahr = 2026;
    GeschaeftsjahrSetzen(2026);
    QList<QList<QVariant>> alle, november;
    {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(auswertungsAbfrage(listenModus(802), Selektion{}, {}, false).sql,
                                                                  db::dbOpenDynaset, db::dbReadOnly);
        alle = dauerbuchungenErmitteln(rs, 2026, mandant().geschaeftsjahr(), {}, {}, {}).zeilen;
        for (const auto& z : alle)
            if (z[DbDatum].toDate() == QDate(2026, 11, 28)) november << z;
    }
    const bool jedeZeile = ZweiterProzess::bereitMeldenUndWarten() == u"alle";
    std::cout << "erzeugt " << dauerbuchungenBuchen(jedeZeile ? alle : november, {}).erzeugt << std::endl;
    mandantZuruecksetzen();
}

// The list still shows an entry the other workstation has posted since: "Buchen" over all marked
// rows posts the others, counts only those, and the entry stays once in the journal.
TEST_F(Auswertungsfenster, AStandingBookingAnotherWorkstationPostedIsNotPostedAgain)
{
    ui::ScriptedScope antworten;
    StammTabellen* f = oeffnen(802);
    ASSERT_EQ(f->auswertung().zeilen.size(), 3);
    const auto anzahl = [&](const QString& sql) {
        return datenbank().OpenRecordset(sql, db::dbOpenSnapshot).Fields(0).Value().toInt();
    };
    // The sample's journal holds hand-made bookings of those days already.
    const QString november = QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Buchungsart = 'DA' AND Belegdatum = #11-28-2026#");
    const QString andere = QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Buchungsart = 'DA' AND Belegdatum IN (#10-28-2026#, #12-28-2026#)");
    const int imNovember = anzahl(november), inDenAnderen = anzahl(andere);
    {
        ZweiterProzess dort(QStringLiteral("DauerbuchungenHelfer.Helfer"), ordner.path());
        ASSERT_TRUE(dort.bereit()) << dort.bisher().toStdString();
        dort.senden("los");
        const QByteArray aus = dort.abwarten();
        ASSERT_TRUE(aus.contains("erzeugt 1")) << aus.toStdString();
    }
    ASSERT_EQ(anzahl(november), imNovember + 1);
    const int vorher = anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal"));
    ASSERT_EQ(f->auswertung().zeilen.size(), 3);   // read before the other run

    klicken(f, QStringLiteral("Markieren ein"));
    ASSERT_EQ(f->TDBGrid2->SelBookmarks().Count(), 3);
    antworten->antworten = {ui::vbYes, ui::vbOK};
    klicken(f, QStringLiteral("Buchen"));
    ASSERT_EQ(antworten->texte().size(), 2);
    EXPECT_EQ(antworten->texte()[1], QStringLiteral("Automatische Buchungen: ") + f->windowTitle() +
                                         QStringLiteral("\r\rErzeugte Buchungen: 2\rFehlerhafte Buchungen: 0\r"
                                                        "Nicht gebucht wegen aktiviertem Monatsabschluss: 0"));
    EXPECT_EQ(anzahl(november), imNovember + 1);
    EXPECT_EQ(anzahl(andere), inDenAnderen + 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal")), vorher + 2);
    // The refresh after the run shows what is still due: nothing.
    EXPECT_EQ(f->auswertung().zeilen.size(), 0);
}

// Two workstations post the same preview at the same moment, round after round: between them
// every entry reaches the journal once and is counted once.
TEST_F(Auswertungsfenster, TwoWorkstationsPostingOnePreviewAtOncePostEachEntryOnce)
{
    const auto anzahl = [&](const QString& sql) {
        return datenbank().OpenRecordset(sql, db::dbOpenSnapshot).Fields(0).Value().toInt();
    };
    const QString da = QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Buchungsart = 'DA'");
    const QString offen = QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen WHERE NOT Status");
    const int faellig = anzahl(offen);
    ASSERT_EQ(faellig, 3);
    // The due entries, to be due again in the next round.
    QStringList wieder;
    {
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT VorlagenNr, Monat, Tag FROM Dauerbuchungen WHERE NOT Status"),
                                                     db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            wieder << QStringLiteral("UPDATE Dauerbuchungen SET Status = False WHERE VorlagenNr = %1 AND Monat = %2 AND Tag = %3")
                          .arg(rs.Fields(0).Value().toInt())
                          .arg(rs.Fields(1).Value().toInt())
                          .arg(rs.Fields(2).Value().toInt());
    }
    for (int runde = 0; runde < 4; ++runde) {
        SCOPED_TRACE(runde);
        for (const QString& sql : wieder) datenbank().Execute(sql, db::dbFailOnError);
        ASSERT_EQ(anzahl(offen), faellig);
        const int vorher = anzahl(da);
        ZweiterProzess a(QStringLiteral("DauerbuchungenHelfer.Helfer"), ordner.path());
        ZweiterProzess b(QStringLiteral("DauerbuchungenHelfer.Helfer"), ordner.path());
        ASSERT_TRUE(a.bereit()) << a.bisher().toStdString();
        ASSERT_TRUE(b.bereit()) << b.bisher().toStdString();
        a.senden("alle");
        b.senden("alle");
        int erzeugt = 0;
        for (ZweiterProzess* p : {&a, &b}) {
            const QByteArray aus = p->abwarten();
            const qsizetype i = aus.lastIndexOf("erzeugt ");
            ASSERT_GE(i, 0) << aus.toStdString();
            erzeugt += aus.mid(i + 8).trimmed().left(1).toInt();
        }
        EXPECT_EQ(erzeugt, faellig);
        EXPECT_EQ(anzahl(da), vorher + faellig);
        EXPECT_EQ(anzahl(offen), 0);
    }
}

// The open-item breakdown of list 1105 in the room a list has in a main window of 1024 × 703 and
// of 1280 × 800: half the options' width and 300 twips more where the selections beside it leave
// that room, the kinds and the amounts a third of it each, the open rests the room left up to the
// panel's edge, nothing beyond it; all seven kinds in view; every figure whole, a seven-digit one
// too. A column a hand makes too narrow shows the cut mark, the figure whole as its tip.
TEST_F(Auswertungsfenster, TheOpenItemBreakdownShowsEveryFigureWholeInThePanelsWidths)
{
    db::Recordset r = datenbank().OpenRecordset(
        QStringLiteral("SELECT TOP 1 VorgangsNr, OPKontoNr FROM OPVorgang WHERE OPHausVorgang = 'MI' ORDER BY VorgangsNr"), db::dbOpenSnapshot);
    ASSERT_FALSE(r.Eof());
    datenbank().Execute(QStringLiteral("UPDATE OPVorgang SET Betrag = -1233787.8, Rest = -1233787.8 WHERE VorgangsNr = '%1' AND OPKontoNr = '%2'")
                            .arg(r.Fields(0).Value().toString(), r.Fields(1).Value().toString()));
    // The rooms the main window gives a list (measured there).
    for (const QSize raum : {QSize(1024, 587), QSize(1280, 684)}) {
        SCOPED_TRACE(raum.width());
        StammTabellen* f = oeffnen(1105, {}, raum);
        QTest::qWait(30);
        ASSERT_EQ(f->width(), raum.width());
        QTableWidget* p = f->OPAufteilung;
        ASSERT_TRUE(p->isVisible());
        const int breite = f->C1Elastic2->width() / 2 + ui::twipsZuPixelX(300);
        if (raum.width() >= 1280) {
            EXPECT_EQ(p->width(), breite);
        }
        EXPECT_LE(p->width(), breite);
        EXPECT_LE(p->mapTo(f->C1Elastic2, QPoint(p->width(), 0)).x(), f->C1Elastic2->contentsRect().right());
        for (int s = 0; s < 2; ++s) EXPECT_EQ(p->columnWidth(s), int(0.33 * p->width())) << s;
        EXPECT_EQ(p->columnViewportPosition(2) + p->columnWidth(2), p->viewport()->width());
        EXPECT_EQ(p->horizontalScrollBar()->maximum(), 0);
        // All seven kinds in view, "Abrechnung" too, without scrolling.
        EXPECT_EQ(p->verticalScrollBar()->maximum(), 0);
        EXPECT_LE(p->visualRect(p->model()->index(6, 2)).bottom(), p->viewport()->height());
        const auto gezeigt = zellbild::gezeigt(p);
        for (int z = 0; z < 7; ++z)
            for (int s = 1; s < 3; ++s)
                if (const QString t = p->item(z, s)->text(); !t.isEmpty()) {
                    EXPECT_EQ(gezeigt.value({z, s}), t) << z << "/" << s;
                }
        // The rent's open rest has seven digits.
        EXPECT_TRUE(p->item(0, 2)->text().startsWith(QStringLiteral("-1.23"))) << p->item(0, 2)->text().toStdString();
        if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty())
            f->grab().save(bild + QStringLiteral("/vorgangsliste_aufteilung_%1.png").arg(raum.width()));

        // "Betrag" widened by hand, leaving "Offen" the room of a few digits.
        QHeaderView* kopf = p->horizontalHeader();
        const int kante = kopf->sectionViewportPosition(1) + kopf->sectionSize(1) - 1;
        const int y = kopf->height() / 2;
        const QPoint bis(kante + p->columnWidth(2) - 40, y);
        QTest::mousePress(kopf->viewport(), Qt::LeftButton, {}, QPoint(kante, y));
        QTest::mouseMove(kopf->viewport(), bis);
        QTest::mouseRelease(kopf->viewport(), Qt::LeftButton, {}, bis);
        ASSERT_LT(p->columnWidth(2), 60) << p->columnWidth(0) << " " << p->columnWidth(1) << " " << kante << " " << bis.x() << " " << p->viewport()->width();
        const QString bild = zellbild::gezeigt(p).value({0, 2});
        EXPECT_TRUE(zellbild::schnittmarke(bild)) << bild.toStdString();
        const QPoint mitte = p->visualRect(p->model()->index(0, 2)).center();
        QHelpEvent tip(QEvent::ToolTip, mitte, p->viewport()->mapToGlobal(mitte));
        QApplication::sendEvent(p->viewport(), &tip);
        EXPECT_EQ(QToolTip::text(), p->item(0, 2)->text());
        QToolTip::hideText();
        f->close();
    }
}

namespace {

// A column's cells as the list shows them, and whether each run of equal neighbours is one cell.
QString verbundFehler(QTableView* v, int spalte)
{
    const QAbstractItemModel* m = v->model();
    const int zeilen = std::min(m->rowCount(), 80);
    int laeufe = 0;
    for (int anfang = 0; anfang < zeilen;) {
        const QString text = m->index(anfang, spalte).data().toString();
        int ende = anfang + 1;
        while (ende < m->rowCount() && m->index(ende, spalte).data().toString() == text) ++ende;
        if (ende - anfang > 1) ++laeufe;
        if (v->rowSpan(anfang, spalte) != ende - anfang)
            return QStringLiteral("Zeile %1 \"%2\": %3 gleiche, verbunden %4").arg(anfang).arg(text).arg(ende - anfang).arg(v->rowSpan(anfang, spalte));
        anfang = ende;
    }
    return laeufe > 0 ? QString() : QStringLiteral("keine gleichen Nachbarn");
}

int spalteMitTitel(const ui::TDBGrid* g, const QString& titel)
{
    for (int i = 0; i < g->spaltenAnzahl(); ++i)
        if (g->spalte(i)->Caption() == titel && g->spalte(i)->Visible()) return i;
    return -1;
}

// Where the view has a cell's text drawn: the room it hands the style for it.
class TextLage : public QProxyStyle {
public:
    mutable QMap<QString, QRect> lage;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(o); e == CE_ItemViewItem && v && !v->text.isEmpty())
            lage.insert(v->text, v->rect);
        QProxyStyle::drawControl(e, o, p, w);
    }
};

} // namespace

// The lists whose person or building columns show equal neighbours as one cell do so from their
// first query on, as after a refresh: the open items, the dunning list, the internal allocation
// values and an occupancy history. The first person's two dozen open items make a block taller
// than the view: its name stands in the part of it that is in view.
TEST_F(Listenfenster, MergedColumnsAreMergedFromTheFirstQuery)
{
    setHeute([] { return QDate(2026, 12, 31); });
    struct Fall {
        int nr;
        int sonderliste;   // the special selection chosen by keys, 0 none
        std::vector<const char*> titel;
    };
    const Fall faelle[] = {
        {1105, 0, {"KontoNr", "Suchname"}},
        {1202, 0, {"KontoNr", "Suchname"}},
        {1301, 3, {"GebäudeNr", "Gebäude"}},
        {1301, 5, {"GebäudeNr", "WohnungNr", "Suchname"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.nr * 100 + fall.sonderliste);
        StammTabellen* f = oeffnen(fall.nr);
        if (fall.sonderliste > 0) {
            f->Combo1[1]->setFocus();
            for (int i = 0; i < fall.sonderliste; ++i) QTest::keyClick(f->Combo1[1], Qt::Key_Down);
            ASSERT_EQ(f->modus().Titel, QStringLiteral("WohnungSonderliste%1").arg(fall.sonderliste));
        }
        QTableView* v = f->TDBGrid1->ansicht();
        ASSERT_GT(v->model()->rowCount(), 1);
        for (const char* titel : fall.titel) {
            const int s = spalteMitTitel(f->TDBGrid1, QString::fromUtf8(titel));
            ASSERT_GE(s, 0) << titel;
            EXPECT_EQ(verbundFehler(v, s), QString()) << titel;
        }
        if (fall.nr == 1105) {
            const int s = spalteMitTitel(f->TDBGrid1, QStringLiteral("Suchname"));
            ASSERT_GT(v->rowSpan(0, s) * v->rowHeight(0), v->viewport()->height());
            const QString name = v->model()->index(0, s).data().toString();
            TextLage lage;
            v->setStyle(&lage);
            (void)v->viewport()->grab();
            v->setStyle(nullptr);
            ASSERT_TRUE(lage.lage.contains(name));
            EXPECT_TRUE(v->viewport()->rect().contains(lage.lage.value(name).center())) << name.toStdString();
            if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty())
                f->grab().save(bild + QStringLiteral("/vorgangsliste_verbunden.png"));
        }
        f->close();
    }
    setHeute({});
}

// A refused input of the dunning list names its field in the range message; the list closed by
// its close tool while the refusal stands shows no box again and keeps the last term taken.
TEST_F(Listenfenster, RefusedDunningInputsNameTheirFieldAndTheListClosesQuietly)
{
    ui::ScriptedScope antworten;
    const auto boxen = echteModalschleife(*antworten);
    struct Fall {
        const char* feld;
        const char* text;
        const char* label;
    };
    const Fall faelle[] = {
        {"VonBisDatum_1", "15.12.2026++-", "Fällig bis"},
        {"VonBisDatum_0", "31.02.2026", "Fällig von"},
        {"Zahlungsfrist", "1000", "Zahlungsfrist"},
    };
    // A press on the window's own close tool moves the focus to the frame first and closes the
    // list in the same breath, before a box queued by leaving the field could show.
    for (const bool rahmenKlick : {false, true})
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feld);
        SCOPED_TRACE(rahmenKlick ? "Schließen-Werkzeug" : "Schließen");
        antworten->clear();
        boxen->zaehlerLeeren();
        // In a main window, where the focus goes on to another control as the list closes.
        QWidget haupt;
        auto* reihe = new QVBoxLayout(&haupt);
        reihe->addWidget(new QLineEdit(&haupt));
        QPointer<StammTabellen> f = new StammTabellen(&haupt);
        f->Daten(1202);
        reihe->addWidget(f);
        haupt.resize(1000, 750);
        haupt.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
        haupt.activateWindow();
        QWidget* feld = f->findChild<QWidget*>(QString::fromUtf8(fall.feld));
        ASSERT_TRUE(feld);
        QWidget* eingabe = feld->focusProxy() ? feld->focusProxy() : feld;
        QTest::mouseClick(eingabe, Qt::LeftButton);
        QTest::keyClick(eingabe, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(eingabe, QString::fromUtf8(fall.text));
        QTest::keyClick(eingabe, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxen->gezeigt > 0 && boxen->offen == 0; }, 3000));
        QTest::qWait(50);
        ASSERT_EQ(antworten->texte().size(), 1) << antworten->texte().join(u'|').toStdString();
        EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: ") +
                                                     QString::fromUtf8(fall.label) + QStringLiteral("\rIhre Eingabe: ")))
            << antworten->texte()[0].toStdString();
        EXPECT_TRUE(feld->hasFocus());
        if (rahmenKlick) {
            haupt.setFocus(Qt::MouseFocusReason);
            f->close();
        } else {
            klicken(f, QStringLiteral("Schließen"));
        }
        QTest::qWait(300);
        EXPECT_TRUE(f.isNull() || !f->isVisible());
        EXPECT_EQ(boxen->gezeigt, 1) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(INILesen(QString(), QStringLiteral("Mahnwesen"), QStringLiteral("Zahlungsfrist"), QString()), QStringLiteral("20"));
    }
}

// A sum that cannot be formed while a computed list reads its rows is a failed query: its message
// with the statement, the rows of the last run kept, and never the word that the data have been
// determined. A list opened so shows the message and no rows.
TEST_F(Auswertungsfenster, ASumThatCannotBeFormedIsAFailedQueryThatKeepsTheRows)
{
    ui::ScriptedScope antworten;
    struct Fall {
        int nr;
        const char* sql;   // the rows given the largest amount
    };
    const Fall faelle[] = {
        {706, "SELECT * FROM Journal WHERE LfdNr IN (1, 3)"},
        {705, "SELECT * FROM Journal WHERE LfdNr IN (1, 3)"},
        {802, "SELECT * FROM Buchungsvorlagen WHERE Dauerbuchung"},
    };
    const QString ermittelt = QStringLiteral("Diese Daten sind ermittelt worden");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.nr);
        antworten->clear();
        StammTabellen* f = oeffnen(fall.nr);
        const int zeilen = int(f->auswertung().zeilen.size());
        ASSERT_GT(zeilen, 0);
        QTableView* v = f->TDBGrid2->ansicht();
        const QString erste = v->model()->index(0, 1).data().toString();
        EXPECT_EQ(ui::StatusTextLesen(), ermittelt);
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();

        // The amounts are given back at the end, for the next list.
        QList<std::pair<QVariant, QVariant>> vorher;
        auto betraegeSetzen = [&](bool hoechste) {
            db::Recordset rs = datenbank().OpenRecordset(QString::fromUtf8(fall.sql), db::dbOpenDynaset);
            for (int i = 0; !rs.Eof(); rs.MoveNext(), ++i) {
                if (hoechste) vorher << std::pair(rs.Fields(QStringLiteral("Brutto")).Value(), rs.Fields(QStringLiteral("Netto")).Value());
                rs.Edit();
                rs.Fields(QStringLiteral("Brutto")).setValue(hoechste ? QVariant::fromValue(vb::Currency::Max) : vorher.value(i).first);
                rs.Fields(QStringLiteral("Netto")).setValue(hoechste ? QVariant::fromValue(vb::Currency::Max) : vorher.value(i).second);
                rs.Update();
            }
            rs.Close();
        };
        betraegeSetzen(true);
        const QString statement = f->statement();
        QTest::keyClick(v, Qt::Key_R, Qt::ControlModifier);
        ASSERT_EQ(antworten->texte().size(), 1) << antworten->texte().join(u'|').toStdString();
        const QString meldung = antworten->texte()[0];
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Fehler beim Ermitteln der Daten!\rNr: "))) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("\rBeschreibung: "))) << meldung.toStdString();
        EXPECT_TRUE(meldung.endsWith(QStringLiteral("\r\r") + statement)) << meldung.toStdString();
        EXPECT_EQ(int(f->auswertung().zeilen.size()), zeilen);
        EXPECT_EQ(v->model()->rowCount(), zeilen);
        EXPECT_EQ(v->model()->index(0, 1).data().toString(), erste);
        EXPECT_NE(ui::StatusTextLesen(), ermittelt);
        f->Combo1[0]->setFocus();
        v->setFocus();
        EXPECT_NE(ui::StatusTextLesen(), ermittelt);

        // Opened so: the message, and no rows.
        antworten->clear();
        StammTabellen* neu = oeffnen(fall.nr);
        ASSERT_EQ(antworten->texte().size(), 1) << antworten->texte().join(u'|').toStdString();
        EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Fehler beim Ermitteln der Daten!\rNr: ")));
        EXPECT_EQ(neu->TDBGrid2->ansicht()->model()->rowCount(), 0);
        EXPECT_NE(ui::StatusTextLesen(), ermittelt);
        neu->close();
        f->close();
        betraegeSetzen(false);
    }
}

namespace {

// The pages "Tabelle drucken" lays out for a list, as text: the preview's printer with the page
// set-up the tool gave it.
QString tabellenSeiten(StammTabellen* f, const QString& foto)
{
    QString seiten;
    int anzahl = 0;
    imFenster<QDialog>([&](QDialog* fenster) {
        // The preview for review: TORVALA_BILDSCHIRMFOTOS=<folder>.
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            fenster->grab().save(ordner + u'/' + foto);
        auto* vorschau = qobject_cast<QPrintPreviewDialog*>(fenster);
        auto* grid = vorschau ? qobject_cast<ui::TDBGrid*>(vorschau->parentWidget()) : nullptr;
        if (grid) {
            QPrinter* drucker = vorschau->printer();
            const QRectF flaeche(QPointF(0, 0), drucker->pageLayout().paintRectPixels(drucker->resolution()).size());
            for (const ui::DruckSeite& s : grid->PrintInfo().Seiten(drucker, flaeche)) {
                seiten += s.zeilen().join(u'\n') + u'\n';
                ++anzahl;
            }
        }
        fenster->reject();
    });
    QAction* a = f->tool(QStringLiteral("DruckenTabelle"));
    EXPECT_TRUE(a && a->isEnabled());
    if (a) QTest::mouseClick(f->ActiveBar21->widgetForAction(a), Qt::LeftButton);
    return seiten + QStringLiteral("%1 Seiten\n").arg(anzahl);
}

} // namespace

// "Tabelle drucken" wraps a long text in its column, the row growing, and keeps every row's
// amounts on the page of its date, account and name: the journal with a booking text of 100
// characters, the dunning list with a name of 45.
TEST_F(Listenfenster, TheTablePrintWrapsLongTextsAndKeepsEachRowsAmountsOnItsPage)
{
    setHeute([] { return QDate(2026, 12, 31); });
    const QDate ausgabe = programm().ReportAusgabeDatum;
    programm().ReportAusgabeDatum = QDate(2026, 3, 5);
    const QString text100 = QStringLiteral("Reparatur der Heizungsanlage im Keller des Hauses Lindenstraße 12 einschließlich Ersatzteile Anfahrt");
    ASSERT_EQ(text100.size(), 100);
    datenbank().Execute(QStringLiteral("UPDATE Journal SET Buchungstext = '%1' WHERE LfdNr = 2").arg(text100));
    StammTabellen* journal = oeffnen(404);
    tippen(journal->NrVonBis, QStringLiteral("00000001 - 00000004"));
    ASSERT_EQ(journal->zeilenAnzahl(), 4);
    EXPECT_TRUE(gleichGoldenerDatei(tabellenSeiten(journal, QStringLiteral("tabellendruck_journal.png")), kListenErwartet + QStringLiteral("tabellendruck_journal.txt")));
    journal->close();

    StammTabellen* mahn = oeffnen(1202);
    db::Recordset rs = mahn->liste();
    ASSERT_FALSE(rs.Bof() && rs.Eof());
    rs.MoveFirst();
    const QString konto = rs.Fields(QStringLiteral("OPVorgang.OPKontoNr")).Value().toString();
    mahn->close();
    const QString name45 = QStringLiteral("Hausverwaltung Schmidt-Langenberg und Partner");
    ASSERT_EQ(name45.size(), 45);
    datenbank().Execute(QStringLiteral("UPDATE Personenkonten SET Suchname = '%1' WHERE OPKontoNr = '%2'").arg(name45, konto));
    mahn = oeffnen(1202);
    tippen(mahn->NrVonBis, konto);
    ASSERT_GT(mahn->zeilenAnzahl(), 0);
    EXPECT_TRUE(gleichGoldenerDatei(tabellenSeiten(mahn, QStringLiteral("tabellendruck_mahnwesen.png")), kListenErwartet + QStringLiteral("tabellendruck_mahnwesen.txt")));
    mahn->close();
    programm().ReportAusgabeDatum = ausgabe;
    setHeute({});
}

// The error of a print to the screen is shown in the program's own message box over the main
// window, not over the run's status box, which closes after it; a modal window in front keeps it.
TEST_F(Listenfenster, TheErrorBoxOfAPrintToTheScreenBelongsToTheMainWindow)
{
    struct Echt {
        std::unique_ptr<ui::Responder> vorher = ui::setResponder(std::make_unique<ui::DialogResponder>());
        ~Echt() { ui::setResponder(std::move(vorher)); }
    } echteBoxen;
    QMainWindow haupt;
    haupt.resize(900, 600);
    haupt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    drucktest::Druckausgabe ausgabe;
    drucktest::Flaeche<druck::Fensteroberflaeche> oberflaeche;   // the real status box
    drucktest::Druckdialog dialog(druck::ZielVorschau);
    {
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = 2"), db::dbOpenDynaset);
        rs.Edit();
        rs.Fields(QStringLiteral("Brutto")).setValue(QVariant::fromValue(vb::Currency::Max));
        rs.Update();
    }
    StammTabellen* f = oeffnen(404);
    tippen(f->NrVonBis, QStringLiteral("00000001 - 00000004"));
    ASSERT_EQ(f->zeilenAnzahl(), 4);
    struct Gesehen {
        QString text;
        QPointer<QWidget> eltern;
        bool statusboxOffen = false;
    } gesehen;
    QTimer waechter;
    waechter.setInterval(20);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        waechter.stop();
        gesehen.text = box->text();
        gesehen.eltern = box->parentWidget();
        for (QWidget* w : QApplication::topLevelWidgets()) gesehen.statusboxOffen = gesehen.statusboxOffen || (w->objectName() == u"Statusbox" && w->isVisible());
        box->buttons().first()->click();
    });
    waechter.start();
    klicken(f, QStringLiteral("Drucken"));
    ASSERT_BALD(!gesehen.text.isEmpty());
    EXPECT_TRUE(gesehen.text.startsWith(QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!"))) << gesehen.text.toStdString();
    EXPECT_TRUE(gesehen.statusboxOffen);   // the run's status box stood in front while the box was shown
    EXPECT_EQ(gesehen.eltern.data(), &haupt);
}

// A booking at the largest amount makes the journal report's running sum overflow: the run shows
// the error in its message and ends, so the status box closes, and it leaves no export file that
// would pass for the list.
TEST_F(Listenfenster, ASumBeyondTheLargestAmountEndsThePrintWithItsMessage)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    drucktest::Flaeche<druck::Fensteroberflaeche> oberflaeche;   // the real status box, over the one of the print road
    drucktest::Druckdialog dialog(druck::ZielExport);
    const QString pdf = ordner.file(QStringLiteral("Journal.pdf"));
    dialog.weitereWahl = [&](DruckParameterTyp& dp) {
        dp.Exportformat = QStringLiteral("PDF");
        dp.Exportdatei = pdf;
    };
    QVariant betrag;
    const auto buchen = [&](QVariant neu) {
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = 2"), db::dbOpenDynaset);
        betrag = rs.Fields(QStringLiteral("Brutto")).Value();
        rs.Edit();
        rs.Fields(QStringLiteral("Brutto")).setValue(neu);
        rs.Update();
    };
    buchen(QVariant::fromValue(vb::Currency::Max));
    StammTabellen* f = oeffnen(404);
    tippen(f->NrVonBis, QStringLiteral("00000001 - 00000004"));
    ASSERT_EQ(f->zeilenAnzahl(), 4);
    klicken(f, QStringLiteral("Drucken"));
    EXPECT_EQ(dialog.basis(), QStringLiteral("Jour"));
    EXPECT_EQ(antworten->texte(), QStringList{QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!\r\rNr: 6\rBeschreibung: Überlauf")});
    for (QWidget* w : QApplication::allWidgets()) EXPECT_FALSE(w->objectName() == u"Statusbox" && w->isVisible());
    EXPECT_FALSE(QFile::exists(pdf));
    // With the booking mended the next print runs as ever.
    antworten->clear();
    buchen(betrag);
    f->NrVonBis->clear();
    tippen(f->NrVonBis, QStringLiteral("00000001 - 00000003"));
    klicken(f, QStringLiteral("Drucken"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}
