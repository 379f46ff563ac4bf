// The booking window driven by keys and clicks: a booking typed field by field, saved, changed,
// corrected; the journal grid, the balances, the options; two workstations typing at once.
#include "support/modalfenster.h"
#include "support/hilfeaufzeichnung.h"
#include "support/warten.h"
#include "support/zeichentippen.h"
#include "mandantfixture.h"

#include "abrechnung/abrechnung.h"
#include "buchung/window/buchungsmaske.h"
#include "buchung/window/buchungsoptionen.h"
#include "buchung/window/opangaben.h"
#include "buchung/window/saldentabelle.h"
#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/f6kopie.h"
#include "gridkit/rechner.h"
#include "mainwindow/umgebung.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/toolbar/activebar.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbcombo.h"
#include "support/fensterpruefung.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/vb/zahlenschreibweise.h"
#include "posting/opverbuchen.h"
#include "reports/druckparameter.h"
#include "support/druckdialog.h"
#include "support/golden.h"
#include "support/modalschleife.h"
#include "support/zweiterarbeitsplatz.h"

#include <QApplication>
#include <QClipboard>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolTip>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <iostream>
#include "support/pfade.h"

using buchung::Buchungsmaske;

namespace {

const QString kHelfer = QStringLiteral("ZweiterPlatz.Helfer");

void kontenAnlegen(db::Database& d)
{
    for (const char* sql : {"INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1200', 'Bank', 'B')",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, UStProzent) VALUES ('1776', 'USt 19%', 'M', 19)",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, AutomatikUSt) VALUES ('8400', 'Erlöse', 'E', '1776')",
                            "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1200', 2020, 500, 0)"})
        d.Execute(QString::fromUtf8(sql), db::dbFailOnError);
}

QWidget* el(Buchungsmaske& m, const char* name) { return m.findChild<QWidget*>(QString::fromUtf8(name)); }
// The line a field is typed into.
QLineEdit* zeile(Buchungsmaske& m, const char* name)
{
    QWidget* w = el(m, name);
    if (auto* c = qobject_cast<ui::TDBCombo*>(w)) return c->editFeld();
    if (auto* n = qobject_cast<ui::TDBNumber*>(w)) return n->editFeld();
    if (auto* d = qobject_cast<ui::TDBDate*>(w)) return d->editFeld();
    return qobject_cast<QLineEdit*>(w);
}
QString feldText(Buchungsmaske& m, const char* name) { return zeile(m, name)->text(); }
// The edit part of an account combo.
QLineEdit* konto(Buchungsmaske& m, const char* name) { return zeile(m, name); }
bool fokusIn(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return f && w && (f == w || w->isAncestorOf(f));
}
std::string fokusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? (f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName() : f->objectName()).toStdString()
             : std::string("kein Fokus");
}

// The journal grid and its rows.
ui::TDBGrid* journal(Buchungsmaske& m) { return m.journal(); }
QTableView* ansicht(Buchungsmaske& m) { return m.journal()->ansicht(); }
int zeilen(Buchungsmaske& m) { return int(m.journal()->ApproxCount()); }
// Clicks the row (from 0) in the grid's text column.
void zeileKlicken(Buchungsmaske& m, int z)
{
    QTableView* v = ansicht(m);
    ui::Column* c = m.journal()->Columns().Item(QStringLiteral("Buchungstext"));
    const QModelIndex i = v->model()->index(z, c ? c->ColIndex() : 0);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}
// The text of a cell of a row, by the column's data field.
QString zelle(Buchungsmaske& m, int z, const char* feld)
{
    ui::Column* c = m.journal()->Columns().Item(QString::fromUtf8(feld));
    if (!c) return QStringLiteral("<keine Spalte>");
    QTableView* v = ansicht(m);
    return v->model()->index(z, c->ColIndex()).data().toString();
}
// A cell of a balance grid: row 0 "Vorsaldo", 1 "Buchung", 2 "Neusaldo"; column 1 "Soll", 2 "Haben".
QString saldo(Buchungsmaske& m, int seite, int z, int sp)
{
    auto* t = m.findChild<QTableWidget*>(QStringLiteral("TKonto%1").arg(seite));
    return t && t->item(z, sp) ? t->item(z, sp)->text() : QString();
}
QString kontoTitel(Buchungsmaske& m, int seite)
{
    return m.findChild<QGroupBox*>(QStringLiteral("TKontoRahmen%1").arg(seite))->title();
}

// Enter in the focused field; the combos move on by a posted Tab.
void enter()
{
    QWidget* vorher = QApplication::focusWidget();
    QTest::keyClick(vorher, Qt::Key_Return);
    QElapsedTimer uhr;
    uhr.start();
    while (QApplication::focusWidget() == vorher && uhr.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
void tippen(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
void alles(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) l->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->selectAll();
}

// Types a booking into the open entry as a user does: text, then Enter to the next field; Enter
// in the gross amount (the save field) saves.
// belegMitTab: leaves the document number with Tab, for when Enter there would save.
// textTippen: types the booking text in place of "Miete April".
void buchungTippen(Buchungsmaske& m, const QString& beleg, const QString& brutto, const QString& datum = QStringLiteral("03.04.2020"),
                   const char* ausgang = "1200", const char* gegen = "8400", bool belegMitTab = false,
                   const std::function<void()>& textTippen = {})
{
    ASSERT_TRUE(fokusIn(el(m, "TDBDate1"))) << fokusName();
    alles(QApplication::focusWidget());
    tippen(datum);
    enter();
    ASSERT_TRUE(fokusIn(el(m, "BelegNummer"))) << fokusName();
    zeile(m, "BelegNummer")->selectAll();
    tippen(beleg);
    if (belegMitTab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else enter();
    ASSERT_TRUE(fokusIn(el(m, "VorlageNr"))) << fokusName();
    enter();   // template number: none
    if (textTippen) textTippen();
    else tippen(QStringLiteral("Miete April"));
    enter();
    enter();   // side as it is
    ASSERT_EQ(QApplication::focusWidget(), konto(m, "KontoAusgang")) << fokusName();
    tippen(QString::fromLatin1(ausgang));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), konto(m, "KontoGegen")) << fokusName();
    tippen(QString::fromLatin1(gegen));   // brings its VAT account and rate
    enter();   // the VAT account is not picked by hand: on to the kind
    enter();   // kind: Brutto
    ASSERT_TRUE(fokusIn(el(m, "TDBNumber1_0"))) << fokusName();
    alles(QApplication::focusWidget());
    tippen(brutto);
}

void klick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Clicks a tool of the window's band as a user does.
void werkzeugKlicken(Buchungsmaske& m, const QString& name)
{
    for (QToolBar* leiste : m.findChildren<QToolBar*>())
        for (QAction* a : leiste->actions())
            if (a->objectName() == name || a->objectName() == QStringLiteral("tool:") + name) {
                QTest::mouseClick(leiste->widgetForAction(a), Qt::LeftButton);
                return;
            }
    ADD_FAILURE() << "no tool " << name.toStdString();
}

// Whether `w` gets the focus back (after a modal dialog the window is activated again later).
bool fokusAuf(QWidget* w)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fokusIn(w) && uhr.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return fokusIn(w);
}

class BuchungsmaskeTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // Layouts and settings the window writes stay in the test's folder.
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        hauptfenster::umgebung().programmVerzeichnis = programm().ProgrammVerzeichnis;
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        kontenAnlegen(datenbank());
        belegkreislaufZuruecksetzen();
        auto& po = programm().ProgrammOptionen;
        po.BuchungsMaskeKopierfeld = {true, false, true, false, true, false, false, false, false, true, false};
        po.BuchungUStSeitePruefen = true;
        po.KontenSaldoAnzeige = true;
        po.VideoleisteOhneMerker = true;
        po.VorlagenEinsetzungbeiFeldwechsel = true;
        po.BuchungstextAutoFuellohneVorlageneinsetzung = true;
        po.MaximalZeilenSuchlisten = 15;
        po.MaximalBreiteSuchlisten = 0.8f;
        mandant().MandantOptionen.Beleghoch = true;
        mandant().MandantOptionen.AktuellerBelegkreislauf = 0;
        ZahlenformateSetzen();
        // The inputs and the period list read the open client, as in the program.
        EingabefelderAnbinden();
    }
    void TearDown() override
    {
        eingabefelderZustandZuruecksetzen();
        hauptfenster::umgebung().programmVerzeichnis.clear();
        MandantTest::TearDown();
    }
    void zeigen(Buchungsmaske& m)
    {
        m.resize(1000, 700);
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        QApplication::processEvents();
    }
    ui::ScriptedScope antworten;
};

} // namespace

TEST_F(BuchungsmaskeTest, BuchungMitEnterGetipptUndMitF9GespeichertLandetImJournal)
{
    Buchungsmaske m;
    zeigen(m);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Buchungen bearbeiten 2020"));
    EXPECT_EQ(m.findChild<QGroupBox*>(QStringLiteral("ElasticOne2_0"))->title(), QStringLiteral("Zeitraum 2020"));
    // No rows yet: the navigation bar says so and only the tools that need no row act.
    EXPECT_EQ(m.findChild<ui::SSDBData*>(QStringLiteral("SSDBData1"))->Caption(), QStringLiteral("Keine Daten vorhanden"));
    for (const char* t : {"Ändern", "Korrektur", "Belegdruck"}) EXPECT_FALSE(m.tool(QString::fromUtf8(t))->Enabled) << t;
    for (const char* t : {"Neu", "Suchen", "Optionen", "Schließen"}) EXPECT_TRUE(m.tool(QString::fromUtf8(t))->Enabled) << t;
    werkzeugKlicken(m, QStringLiteral("Neu"));
    ASSERT_TRUE(m.eingabemodus());
    EXPECT_EQ(feldText(m, "BelegNummer"), QStringLiteral("00000001"));   // next number of circle 0
    EXPECT_EQ(m.tool(QStringLiteral("Neu"))->Caption, QStringLiteral("Speichern<F9>"));
    EXPECT_EQ(m.tool(QStringLiteral("Schließen"))->Caption, QStringLiteral("Abbruch"));
    EXPECT_FALSE(m.tool(QStringLiteral("Korrektur"))->Visible);
    EXPECT_EQ(m.findChild<ui::SSDBData*>(QStringLiteral("SSDBData1"))->Caption(), QStringLiteral("Neue Buchung eingeben"));

    buchungTippen(m, QStringLiteral("0010"), QStringLiteral("119"));
    EXPECT_EQ(feldText(m, "TDBNumber1_1"), QStringLiteral("19,00"));
    EXPECT_EQ(feldText(m, "TDBNumber1_2"), QStringLiteral("100,00"));
    // Balance of the bank beside the booking: opening 500, this booking 119 on the debit side.
    EXPECT_EQ(kontoTitel(m, 0), QStringLiteral("Ausg-Kto: 1200"));
    EXPECT_EQ(saldo(m, 0, 0, 1), QStringLiteral("500,00"));
    EXPECT_EQ(saldo(m, 0, 1, 1), QStringLiteral("119,00"));
    EXPECT_EQ(saldo(m, 0, 2, 1), QStringLiteral("619,00"));
    EXPECT_EQ(saldo(m, 1, 1, 2), QStringLiteral("100,00"));   // the revenue on its credit side

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Neubuchung = False")).toInt(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal")).toString(), QStringLiteral("Miete April"));
    EXPECT_EQ(wert(QStringLiteral("SELECT UStKonto FROM Journal")).toString(), QStringLiteral("1776"));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT UStBetrag FROM Journal"))), geld(19));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Netto FROM Journal"))), geld(100));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[0], QStringLiteral("0010"));   // 10 after 1, as numbers
    EXPECT_EQ(zeilen(m), 1);
    EXPECT_EQ(zelle(m, 0, "Buchungstext"), QStringLiteral("Miete April"));
    EXPECT_EQ(m.findChild<ui::SSDBData*>(QStringLiteral("SSDBData1"))->Caption(), QStringLiteral("Miete April"));

    // The next booking sees the first one in the bank's previous balance.
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    EXPECT_EQ(feldText(m, "BelegNummer"), QStringLiteral("0011"));
    buchungTippen(m, QStringLiteral("0011"), QStringLiteral("10"));
    // A picture of the window with a booking in entry: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) m.grab().save(foto);
    EXPECT_EQ(saldo(m, 0, 0, 1), QStringLiteral("619,00"));
    EXPECT_EQ(saldo(m, 0, 2, 1), QStringLiteral("629,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // Enter in the save field saves
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
}

// Tab goes round the entry once and comes back to the date: each field is one stop, the key
// lists too, in the entry's order; Shift+Tab goes the same round backwards.
TEST_F(BuchungsmaskeTest, TabGehtEinmalDurchDieEingabeUndZurueckZumDatum)
{
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    QWidget* datum = el(m, "TDBDate1");
    // The field a stop belongs to: a key list's or a number's edit part stands for it.
    const auto feld = [&m]() -> QString {
        for (QWidget* w = QApplication::focusWidget(); w && w != &m; w = w->parentWidget())
            if (!w->objectName().isEmpty()) return w->objectName();
        return QStringLiteral("?");
    };
    QStringList runden[2];
    for (int r = 0; r < 2; ++r) {
        zeile(m, "TDBDate1")->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(fokusIn(datum));
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, r == 0 ? Qt::NoModifier : Qt::ShiftModifier);
            if (fokusIn(datum)) break;
            runden[r] << feld();
        }
        EXPECT_TRUE(fokusIn(datum)) << runden[r].join(u',').toStdString();
    }
    const QStringList vorwaerts = runden[0];
    EXPECT_EQ(QSet<QString>(vorwaerts.begin(), vorwaerts.end()).size(), vorwaerts.size()) << vorwaerts.join(u',').toStdString();
    // The entry's order, as far as it is shown here.
    const QStringList folge{"BelegNummer", "VorlageNr", "VorlageText", "SSDBOptSet1_0", "KontoAusgang", "KontoGegen", "SSDBOptSet1_1", "TDBNumber1_0"};
    EXPECT_EQ(vorwaerts.mid(0, folge.size()), folge) << vorwaerts.join(u',').toStdString();
    // Backwards an option group is walked button by button: counted as one stop here.
    QStringList rueckwaerts;
    for (const QString& n : runden[1])
        if (rueckwaerts.isEmpty() || rueckwaerts.front() != n) rueckwaerts.prepend(n);
    EXPECT_EQ(rueckwaerts, vorwaerts);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
}

TEST_F(BuchungsmaskeTest, AbgelehnteBuchungBleibtInEingabeUndAbbruchEntferntNurDieEigeneZeile)
{
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);   // nothing typed: accounts missing
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte()[0], QStringLiteral("Das Konto für das Ausgangskonto fehlt!\r\rBitte korrigieren Sie die Eingabe."));
    EXPECT_TRUE(m.eingabemodus());
    EXPECT_EQ(QApplication::focusWidget(), konto(m, "KontoAusgang"));

    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Neubuchung) VALUES (900, True)"));   // someone else's
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // "Abbruch"
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT LfdNr FROM Journal")).toInt(), 900);
}

TEST_F(BuchungsmaskeTest, KorrekturBelegorientiertFuegtGeneralumkehrHinzu)
{
    mandant().MandantOptionen.Belegorientiert = true;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false, "", "", "", "B-7"});
    Buchungsmaske m;
    zeigen(m);
    ASSERT_EQ(zeilen(m), 1);
    antworten->antworten = {ui::vbYes};
    QTest::keyClick(ansicht(m), Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(antworten->meldungen[0].text, QStringLiteral("Möchten Sie eine Korrekturbuchung als Generalumkehr durchführen?"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Korrekturbuchung = True")).toInt(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal WHERE LfdNr = 2")).toString(),
              QStringLiteral("Generalumkehr zu Beleg-Nr: B-7"));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto FROM Journal WHERE LfdNr = 2"))), geld(-50));
    ASSERT_EQ(zeilen(m), 2);
    EXPECT_EQ(m.aktuelleLfdNr(), 2);   // the grid stands on the reversal
    EXPECT_EQ(zelle(m, 1, "Brutto"), QStringLiteral("-50,00"));
}

// A reversal shows its date and its negative amounts whole in the fields (with their arrows, as a
// new installation has them), at the size the window opens with.
TEST_F(BuchungsmaskeTest, KorrekturZeigtDatumUndNegativeBetraegeGanz)
{
    mandant().MandantOptionen.Belegorientiert = true;
    programm().ProgrammOptionen.AufAbPfeileVerwenden = true;
    struct Fall {
        JournalZeile zeile;
        const char* brutto;
        const char* ust;
        const char* netto;
    };
    // Four digits; seven with the VAT of an automatic VAT account.
    const Fall faelle[] = {
        {{1, QDate(2020, 12, 28), "1200", "8400", "", 9999.56, 9999.56, 0, false, "", "", "", "B-7"}, "-9.999,56", "0,00", "-9.999,56"},
        {{1, QDate(2020, 12, 28), "1200", "8400", "1776", 1190000, 1000000, 190000, false, "", "", "", "B-8"}, "-1.190.000,00", "-190.000,00",
         "-1.000.000,00"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.brutto);
        ausfuehren(QStringLiteral("DELETE FROM Journal"));
        buchen(fall.zeile);
        // Maximised in the work area the main window gives it at its first start.
        QMdiArea flaeche;
        auto* m = new Buchungsmaske;
        flaeche.addSubWindow(m)->showMaximized();
        flaeche.resize(1024, 703);
        flaeche.show();
        QApplication::setActiveWindow(&flaeche);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&flaeche));
        antworten->antworten = {ui::vbYes};
        QTest::keyClick(ansicht(*m), Qt::Key_K, Qt::AltModifier);
        ASSERT_EQ(m->aktuelleLfdNr(), 2);
        EXPECT_EQ(feldText(*m, "TDBDate1"), QStringLiteral("28.12.2020"));
        EXPECT_EQ(feldText(*m, "TDBNumber1_0"), QString::fromUtf8(fall.brutto));
        EXPECT_EQ(feldText(*m, "TDBNumber1_1"), QString::fromUtf8(fall.ust));
        EXPECT_EQ(feldText(*m, "TDBNumber1_2"), QString::fromUtf8(fall.netto));
        EXPECT_EQ(fensterpruefung::abgeschnitteneEingaben(m), QStringList());
        EXPECT_EQ(fensterpruefung::zuSchmaleEingaben(m), QStringList());
        EXPECT_LE(m->parentWidget()->frameGeometry().right(), flaeche.viewport()->width());
    }
}

namespace {
// The pop-up menu as a user leaves it: records the entries and chooses `wahl` (0 none).
struct Popup {
    QList<QStringList> eintraege;
    QStringList titel;
    int wahl = 0;
    Popup()
    {
        gridkit::dienste().popupAuswahl = [this](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
            eintraege << e;
            titel << t;
            return wahl;
        };
    }
    ~Popup() { gridkit::dienste().popupAuswahl = nullptr; }
};
} // namespace

// Both the corrected booking and its reversal are correction bookings: neither can be changed,
// and with "Belegorientiert" neither reversed again, by tool key, grid key, double click or
// context menu.
TEST_F(BuchungsmaskeTest, KorrekturbuchungIstGegenAendernUndZweiteUmkehrGesperrt)
{
    mandant().MandantOptionen.Belegorientiert = true;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false, "", "", "", "B-7"});
    buchen({2, QDate(2020, 4, 4), "1200", "8400", "", 60, 60, 0, false});
    Buchungsmaske m;
    zeigen(m);
    zeileKlicken(m, 0);
    EXPECT_TRUE(m.tool(QStringLiteral("Ändern"))->Enabled);
    antworten->antworten = {ui::vbYes};
    QTest::keyClick(ansicht(m), Qt::Key_Delete);   // the reversal 3 of booking 1
    ASSERT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 3);
    ASSERT_EQ(m.aktuelleLfdNr(), 3);
    antworten->meldungen.clear();
    Popup popup;
    for (int z : {0, 2}) {   // the corrected booking and its reversal
        zeileKlicken(m, z);
        EXPECT_FALSE(m.tool(QStringLiteral("Ändern"))->Enabled) << z;
        EXPECT_FALSE(m.tool(QStringLiteral("Korrektur"))->Enabled) << z;
        QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(ansicht(m), Qt::Key_Return);
        QTest::mouseDClick(ansicht(m)->viewport(), Qt::LeftButton, {},
                           ansicht(m)->visualRect(ansicht(m)->currentIndex()).center());
        EXPECT_FALSE(m.eingabemodus()) << z;
        QTest::keyClick(ansicht(m), Qt::Key_Delete);
        QTest::keyClick(ansicht(m), Qt::Key_K, Qt::AltModifier);
        // In the context menu "Buchung ändern" is locked; "Korrekturbuchung" is offered and does
        // nothing, as its tool is disabled.
        for (int wahl : {8, 10}) {
            popup.wahl = wahl;
            QWidget* panel = m.findChild<QWidget*>(QStringLiteral("ElasticOne2_0"));
            QContextMenuEvent rechts(QContextMenuEvent::Mouse, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(panel, &rechts);
        }
        ASSERT_FALSE(popup.eintraege.isEmpty());
        EXPECT_EQ(popup.eintraege.last().value(9), QStringLiteral("Buchung ändern;Ändern;1"));
        EXPECT_EQ(popup.eintraege.last().value(7), QStringLiteral("Korrekturbuchung;Löschen;"));
    }
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 3);
    // The booking beside them is free.
    zeileKlicken(m, 1);
    EXPECT_TRUE(m.tool(QStringLiteral("Ändern"))->Enabled);
    EXPECT_TRUE(m.tool(QStringLiteral("Korrektur"))->Enabled);
    // Without "Belegorientiert" a correction booking can still be corrected (deleted), not changed.
    mandant().MandantOptionen.Belegorientiert = false;
    zeileKlicken(m, 2);
    EXPECT_FALSE(m.tool(QStringLiteral("Ändern"))->Enabled);
    EXPECT_TRUE(m.tool(QStringLiteral("Korrektur"))->Enabled);
}

// With the deletion lock and without "Belegorientiert" the tool "Korrektur" is not offered: its
// key and Delete in the grid do nothing, and it stays hidden in the saved band.
TEST_F(BuchungsmaskeTest, KorrekturVerstecktBeiLoeschsperreOhneBelegorientierung)
{
    programm().ProgrammOptionen.LoeschsperreStammdaten = true;
    mandant().MandantOptionen.Belegorientiert = false;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false});
    {
        Buchungsmaske m;
        zeigen(m);
        EXPECT_FALSE(m.tool(QStringLiteral("Korrektur"))->Visible);
        QTest::keyClick(ansicht(m), Qt::Key_Delete);
        QTest::keyClick(ansicht(m), Qt::Key_K, Qt::AltModifier);
        Popup popup;
        m.kontextmenueZeigen();
        ASSERT_EQ(popup.eintraege.size(), 1);
        EXPECT_EQ(popup.eintraege[0].value(7), QStringLiteral("Korrekturbuchung;Löschen;1"));
        m.close();
    }
    EXPECT_TRUE(antworten->meldungen.empty());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 1);
    // The band was saved with every tool; the lock hides "Korrektur" again.
    ASSERT_TRUE(QFile::exists(ordner.file(QStringLiteral("MenuBuchungsmaske.cb2"))));
    Buchungsmaske m;
    zeigen(m);
    EXPECT_FALSE(m.tool(QStringLiteral("Korrektur"))->Visible);
}

// A change keeps the booking's kind; only a click on "Freie Buchung" writes it, as "FR" or an
// empty text. A new booking takes over "FR" only.
TEST_F(BuchungsmaskeTest, BuchungsartBleibtBeimAendernUndNurFreieBuchungSchreibtSie)
{
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    programm().ProgrammOptionen.BuchungsMaskeKopierfeld[8] = true;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false});
    buchen({2, QDate(2020, 4, 4), "1200", "8400", "", 60, 60, 0, false});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungsart = 'SO' WHERE LfdNr = 1"));
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungsart = 'FR' WHERE LfdNr = 2"));
    Buchungsmaske m;
    zeigen(m);
    auto* frei = m.findChild<QCheckBox*>(QStringLiteral("FreieBuchung"));
    zeileKlicken(m, 0);
    QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus());
    EXPECT_EQ(m.findChild<ui::SSDBData*>(QStringLiteral("SSDBData1"))->Caption(), QStringLiteral("Vorhandene Buchung ändern"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungsart FROM Journal WHERE LfdNr = 1")).toString(), QStringLiteral("SO"));

    // Ticked and unticked again: the kind is the empty text, not Null.
    zeileKlicken(m, 0);
    QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
    klick(frei);
    klick(frei);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    const QVariant art = wert(QStringLiteral("SELECT Buchungsart FROM Journal WHERE LfdNr = 1"));
    EXPECT_TRUE(art.isValid() && !art.isNull());
    EXPECT_EQ(art.toString(), QString());

    // New bookings copy "FR", and nothing else.
    for (int z : {1, 0}) {
        zeileKlicken(m, z);
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        EXPECT_EQ(frei->isChecked(), z == 1);
        buchungTippen(m, QStringLiteral("N%1").arg(z), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(wert(QStringLiteral("SELECT Buchungsart FROM Journal WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)")).toString(),
                  z == 1 ? QStringLiteral("FR") : QString());
    }
}

TEST_F(BuchungsmaskeTest, GesperrterMonatVerbietetAendernUndKorrektur)
{
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("MonatSperre2020"), QStringLiteral("0;0;0;1;0;0;0;0;0;0;0;0;")));
    MonatSperreLesen();
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false});
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_Return);   // "Ändern"
    EXPECT_FALSE(m.eingabemodus());
    QTest::keyClick(ansicht(m), Qt::Key_Delete);   // "Korrektur": no question is asked
    ASSERT_EQ(antworten->texte().size(), 2);
    EXPECT_EQ(antworten->texte()[1], QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 1);
}

// Started with "NOSATZSPERRE", the window holds nothing while a booking is changed: another
// workstation changes the same booking meanwhile, with or without the switch. Saving here then
// is refused with the save error naming 3197, again and again, and the window keeps what was
// typed while the journal shows the booking as stored; the other one's change stays. "Abbruch"
// shows the booking as stored in the fields too.
TEST_F(BuchungsmaskeTest, OhneSatzsperreAendertEinZweiterPlatzUndDieSpaetereSpeicherungWirdAbgelehnt)
{
    programm().SatzsperreModus = 3;
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    const QString abgelehnt = QStringLiteral("Fehler beim Speichern der Daten!\rNr: 3197\rBeschreibung: ") + db::Fehler::text(3197);
    for (const int ihreSperre : {int(db::dbPessimistic), int(db::dbOptimistic)}) {
        SCOPED_TRACE(ihreSperre == db::dbPessimistic ? "theirs pessimistic" : "theirs optimistic");
        ausfuehren(QStringLiteral("DELETE FROM Journal"));
        buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false, "", "", "", "B-7"});
        antworten->clear();
        Buchungsmaske m;
        zeigen(m);
        QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(m.eingabemodus());

        db::Recordset ihre = anderer.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = 1"), db::dbOpenDynaset, 0, ihreSperre);
        ASSERT_NO_THROW(ihre.Edit());
        ihre.Fields(QStringLiteral("Buchungstext")).setValue(QStringLiteral("Ihr Text"));
        ASSERT_NO_THROW(ihre.Update());

        QLineEdit* beleg = zeile(m, "BelegNummer");
        QTest::mouseClick(beleg, Qt::LeftButton);
        beleg->selectAll();
        tippen(QStringLiteral("X8"));
        for (int mal = 1; mal <= 2; ++mal) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
            ASSERT_EQ(antworten->texte().size(), mal);
            EXPECT_EQ(antworten->texte().last(), abgelehnt);
            EXPECT_EQ(antworten->meldungen.back().titel, QStringLiteral("Buchungen bearbeiten 2020"));
            EXPECT_TRUE(m.eingabemodus());
            EXPECT_EQ(feldText(m, "BelegNummer"), QStringLiteral("X8"));
            EXPECT_EQ(wert(QStringLiteral("SELECT Belegnummer FROM Journal WHERE LfdNr = 1")).toString(), QStringLiteral("B-7"));
            EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal WHERE LfdNr = 1")).toString(), QStringLiteral("Ihr Text"));
            // The journal above shows the booking as stored, beside what was typed below.
            EXPECT_EQ(zelle(m, 0, "Buchungstext"), QStringLiteral("Ihr Text"));
            EXPECT_EQ(zelle(m, 0, "Belegnummer"), QStringLiteral("B-7"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // "Abbruch"
        EXPECT_FALSE(m.eingabemodus());
        EXPECT_EQ(zelle(m, 0, "Buchungstext"), QStringLiteral("Ihr Text"));
        EXPECT_EQ(zelle(m, 0, "Belegnummer"), QStringLiteral("B-7"));
        // Changed again from what is stored now, the booking is saved.
        QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(m.eingabemodus());
        QTest::mouseClick(beleg, Qt::LeftButton);
        beleg->selectAll();
        tippen(QStringLiteral("X9"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(wert(QStringLiteral("SELECT Belegnummer FROM Journal WHERE LfdNr = 1")).toString(), QStringLiteral("X9"));
        EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal WHERE LfdNr = 1")).toString(), QStringLiteral("Ihr Text"));
        EXPECT_EQ(antworten->texte().size(), 2);
    }
}

// Started with "NOSATZSPERRE", another workstation deletes the booking being changed here. Saving
// is refused with the save error naming 3167, and the journal then shows the bookings as stored:
// the deleted one leaves it (no blank row stands in its place, and no neighbour is marked in its
// stead) while the fields keep what was typed; "Abbruch" ends the change.
TEST_F(BuchungsmaskeTest, OhneSatzsperreVerlaesstEineAnderswoGeloeschteBuchungDasJournal)
{
    programm().SatzsperreModus = 3;
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false, "", "", "", "B-7"});
    buchen({2, QDate(2020, 4, 4), "1200", "8400", "", 60, 60, 0, false, "", "", "", "B-8"});
    buchen({3, QDate(2020, 4, 5), "1200", "8400", "", 70, 70, 0, false, "", "", "", "B-9"});
    Buchungsmaske m;
    zeigen(m);
    zeileKlicken(m, 1);
    ASSERT_EQ(m.aktuelleLfdNr(), 2);
    QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus());
    anderer.Execute(QStringLiteral("DELETE FROM Journal WHERE LfdNr = 2"), db::dbFailOnError);

    QLineEdit* beleg = zeile(m, "BelegNummer");
    QTest::mouseClick(beleg, Qt::LeftButton);
    beleg->selectAll();
    tippen(QStringLiteral("X8"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte()[0], QStringLiteral("Fehler beim Speichern der Daten!\rNr: 3167\rBeschreibung: ") + db::Fehler::text(3167));
    EXPECT_EQ(antworten->meldungen[0].titel, m.windowTitle());
    EXPECT_TRUE(m.eingabemodus());
    EXPECT_EQ(feldText(m, "BelegNummer"), QStringLiteral("X8"));
    ASSERT_EQ(zeilen(m), 2);
    EXPECT_EQ(zelle(m, 0, "Belegnummer"), QStringLiteral("B-7"));
    EXPECT_EQ(zelle(m, 1, "Belegnummer"), QStringLiteral("B-9"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
    // The entry shows a booking the journal no longer holds: no other row is marked as its.
    EXPECT_FALSE(ansicht(m)->currentIndex().isValid()) << ansicht(m)->currentIndex().row();
    EXPECT_FALSE(ansicht(m)->selectionModel()->hasSelection());
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        m.grab().save(QDir(ordner).filePath(QStringLiteral("buchung_geloescht.png")));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // "Abbruch"
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(zeilen(m), 2);
    EXPECT_EQ(zelle(m, 1, "Belegnummer"), QStringLiteral("B-9"));
    EXPECT_EQ(antworten->texte().size(), 1);
}

// A booking another workstation holds cannot be reversed: the user is told so with an OK box,
// once the reversal's transaction has ended, the journal stays as it was and the grid where it
// stood.
TEST_F(BuchungsmaskeTest, KorrekturEinerGehaltenenBuchungMeldetUndLaesstDasJournal)
{
    mandant().MandantOptionen.Belegorientiert = true;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false, "", "", "", "B-7"});
    buchen({2, QDate(2020, 4, 4), "1200", "8400", "", 60, 60, 0, false, "", "", "", "B-8"});
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    for (const int modus : {2, 3}) {
        SCOPED_TRACE(modus == 2 ? "pessimistic" : "optimistic");
        programm().SatzsperreModus = modus;
        antworten->clear();
        Buchungsmaske m;
        zeigen(m);
        zeileKlicken(m, 0);
        ASSERT_EQ(m.aktuelleLfdNr(), 1);
        db::Recordset ihre = anderer.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = 1"), db::dbOpenDynaset, 0, db::dbPessimistic);
        ihre.Edit();
        antworten->antworten = {ui::vbYes};
        QList<int> transaktionen;   // open while each box waits
        ui::modalSchleife() = [&](const ui::Meldung&) { transaktionen << db::workspace().transaktionsTiefe(); };
        QTest::keyClick(ansicht(m), Qt::Key_K, Qt::AltModifier);
        ui::modalSchleife() = nullptr;
        EXPECT_EQ(transaktionen, (QList<int>{0, 0}));
        ASSERT_EQ(antworten->texte().size(), 2) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(antworten->meldungen[1].text, QStringLiteral("Die Korrekturbuchung wird wegen Buchungsfehler nicht durchgeführt!"));
        EXPECT_EQ(antworten->meldungen[1].buttonSet(), ui::vbOKOnly);
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Korrekturbuchung = True")).toInt(), 0);
        EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
        EXPECT_EQ(zeilen(m), 2);
        EXPECT_EQ(m.aktuelleLfdNr(), 1);
        ihre.CancelUpdate();
    }
}

// A booking whose open item another workstation holds: the item cannot be posted, so neither the
// reversal, the delete nor the change's save is made. The item's message, like the reversal's, is
// shown only after this window's transaction has ended, so that no other workstation's write
// waits behind a box; nothing of it is stored.
TEST_F(BuchungsmaskeTest, EinGehaltenerPostenMeldetSichErstNachDerTransaktion)
{
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('10001', 1, 'Kunde')"));
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 119, 119, 0, false, "10001", "R1", "KRN", "B-7"});
    {
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = 1"), db::dbOpenDynaset);
        BuchungsPaar p;
        BuchungLesen(2, p, nullptr, &rs, nullptr);
        ASSERT_TRUE(OPVerbuchen(p, nullptr, 1, true));
    }
    const QString postenFehler = QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!\rOP-Bereich(OP-Vorgang)");
    const QString journal = QStringLiteral("SELECT LfdNr & '|' & Belegnummer & '|' & Brutto & '|' & Korrekturbuchung FROM Journal");
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    struct Fall {
        const char* name;
        bool belegorientiert;
        Qt::Key taste;   // Alt+K (answered Yes), or Alt+E with a new document number and F9
        QStringList danach;   // the messages after the item's
    };
    const Fall faelle[] = {
        {"Umkehr", true, Qt::Key_K, {QStringLiteral("Die Korrekturbuchung wird wegen Buchungsfehler nicht durchgeführt!")}},
        {"Löschen", false, Qt::Key_K, {}},
        {"Änderung", true, Qt::Key_E, {}},
    };
    for (const int modus : {2, 3}) {
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.name) + (modus == 2 ? ", pessimistic" : ", optimistic"));
            programm().SatzsperreModus = modus;
            mandant().MandantOptionen.Belegorientiert = fall.belegorientiert;
            antworten->clear();
            antworten->antworten = {ui::vbYes};
            Buchungsmaske m;
            zeigen(m);
            zeileKlicken(m, 0);
            ASSERT_EQ(m.aktuelleLfdNr(), 1);
            db::Recordset posten = anderer.OpenRecordset(QStringLiteral("SELECT * FROM OPVorgang WHERE VorgangsNr = 'R1'"),
                                                         db::dbOpenDynaset, 0, db::dbPessimistic);
            posten.Edit();
            QList<int> transaktionen;   // open while each box waits
            ui::modalSchleife() = [&](const ui::Meldung&) { transaktionen << db::workspace().transaktionsTiefe(); };
            QTest::keyClick(ansicht(m), fall.taste, Qt::AltModifier);
            if (fall.taste == Qt::Key_E) {
                ASSERT_TRUE(m.eingabemodus());
                zeile(m, "BelegNummer")->selectAll();
                QTest::keyClicks(zeile(m, "BelegNummer"), QStringLiteral("B-8"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
                EXPECT_TRUE(m.eingabemodus());   // the entry stays for another try
            }
            ui::modalSchleife() = nullptr;
            posten.CancelUpdate();
            const QStringList texte = antworten->texte();
            ASSERT_GE(texte.size(), 1);
            EXPECT_TRUE(texte.last(int(fall.danach.size()) + 1).first().startsWith(postenFehler)) << texte.join(u'|').toStdString();
            EXPECT_EQ(texte.last(int(fall.danach.size())), fall.danach);
            for (const int t : transaktionen) EXPECT_EQ(t, 0);
            EXPECT_EQ(wert(journal).toString(), QStringLiteral("1|B-7|119|0"));
            EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Rest FROM OPVorgang WHERE VorgangsNr = 'R1'"))), geld(119));
            EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
            if (m.eingabemodus()) werkzeugKlicken(m, QStringLiteral("Schließen"));
        }
    }
}

// Task "ordner": opens the window on the client in ordner, starts a new booking, says "bereit",
// and types and saves it when told.
TEST(ZweiterPlatz, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag));
    programm().ProgrammVerzeichnis = auftrag + QStringLiteral("/");
    ui::ScriptedScope antworten;
    {
        Buchungsmaske m;
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        ZweiterProzess::bereitMeldenUndWarten();
        buchungTippen(m, QStringLiteral("Z-2"), QStringLiteral("20"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        std::cout << "gespeichert " << !m.eingabemodus() << " " << antworten->texte().join(u'|').toStdString() << std::endl;
    }
    mandantZuruecksetzen();
}

TEST_F(BuchungsmaskeTest, ZweiArbeitsplaetzeBuchenZugleich)
{
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_F9);   // our new row exists now
    ASSERT_TRUE(m.eingabemodus());
    ZweiterProzess anderer(kHelfer, ordner.path());   // theirs too
    ASSERT_TRUE(anderer.bereit());

    buchungTippen(m, QStringLiteral("Z-1"), QStringLiteral("10"));
    anderer.senden("los");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    const QByteArray aus = anderer.abwarten();
    EXPECT_TRUE(aus.contains("gespeichert 1 \n")) << aus.right(2000).toStdString();
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();

    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Neubuchung = False")).toInt(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(DISTINCT LfdNr) FROM Journal")).toInt(), 2);
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT SUM(Brutto) FROM Journal"))), geld(30));
}

namespace {

// The F5 list as a user leaves it: on the row whose field holds `wert`, or cancelled (empty).
struct Suchliste {
    QList<gridkit::SuchlisteAufruf> aufrufe;
    QString feld, wert;
    Suchliste()
    {
        gridkit::dienste().suchliste = [this](const gridkit::SuchlisteAufruf& a) {
            aufrufe << a;
            if (wert.isEmpty()) return QVariant();
            for (a.RecSet->MoveFirst(); !a.RecSet->Eof(); a.RecSet->MoveNext())
                if (a.RecSet->Fields(feld).Value().toString() == wert) return QVariant(a.RecSet->Bookmark());
            return QVariant();
        };
    }
    ~Suchliste() { gridkit::dienste().suchliste = nullptr; }
};

// Chooses row `n` (from 0) of a combo's open list by keys.
void listenZeileWaehlen(ui::TDBCombo* c, int n)
{
    c->editFeld()->setFocus();
    QTest::keyClick(c->editFeld(), Qt::Key_F4);
    QTableView* v = c->liste()->ansicht();
    v->setCurrentIndex(v->model()->index(n, 0));
    QTest::keyClick(v, Qt::Key_Return);
    // The offscreen platform activates the list late, after it has gone; a desktop gives the
    // window its activation back.
    QApplication::processEvents();
    c->window()->activateWindow();
    fokusAuf(c);
}

} // namespace

// The journal searched through the search dialog (F3), a row picked from the F5 list and a
// period chosen; a cancelled search changes nothing.
TEST_F(BuchungsmaskeTest, SucheSuchlisteUndZeitraumImJournal)
{
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 10, 10, 0, false});
    buchen({2, QDate(2020, 4, 9), "1200", "8400", "", 20, 20, 0, false});
    buchen({3, QDate(2020, 5, 2), "1200", "8400", "", 30, 30, 0, false});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'Miete ' & LfdNr WHERE LfdNr <> 2"));
    Buchungsmaske m;
    zeigen(m);
    ASSERT_EQ(zeilen(m), 3);
    ansicht(m)->setFocus();

    imFenster<gridkit::datsuche>([](gridkit::datsuche* d) {
        const auto treffer = d->List1->findItems(QStringLiteral("Journal.Buchungstext"), Qt::MatchExactly);
        ASSERT_EQ(treffer.size(), 1);
        QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, d->List1->visualItemRect(treffer[0]).center());
        klick(d->Text1);
        tippen(QStringLiteral("miete"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    });
    QTest::keyClick(ansicht(m), Qt::Key_F3);
    EXPECT_EQ(m.suche().suchsql, QStringLiteral("Journal.[Buchungstext] LIKE '*miete*' "));
    ASSERT_EQ(zeilen(m), 2);
    EXPECT_TRUE(fokusAuf(journal(m)));

    imFenster<gridkit::datsuche>([](gridkit::datsuche* d) { QTest::keyClick(d->Text1, Qt::Key_Escape); });
    QTest::keyClick(ansicht(m), Qt::Key_F3);
    EXPECT_EQ(m.suche().suchsql, QStringLiteral("Journal.[Buchungstext] LIKE '*miete*' "));
    EXPECT_EQ(zeilen(m), 2);

    // F5: the list gets the journal with period and search, stands on the current row; the
    // row chosen there becomes current.
    Suchliste liste;
    liste.feld = QStringLiteral("LfdNr");
    liste.wert = QStringLiteral("1");
    zeileKlicken(m, 1);
    QTest::keyClick(ansicht(m), Qt::Key_F5);
    ASSERT_EQ(liste.aufrufe.size(), 1);
    EXPECT_EQ(liste.aufrufe[0].SuchFeld, QStringLiteral("LfdNr"));
    EXPECT_EQ(liste.aufrufe[0].StammArt, 2);
    EXPECT_EQ(liste.aufrufe[0].VorgabeSuchRec, QStringLiteral("3"));
    EXPECT_TRUE(liste.aufrufe[0].AufrufSuchVorgabe.endsWith(QStringLiteral(" AND (Journal.[Buchungstext] LIKE '*miete*' )")))
        << liste.aufrufe[0].AufrufSuchVorgabe.toStdString();
    EXPECT_EQ(m.aktuelleLfdNr(), 1);
    liste.wert.clear();   // cancelled: the row stays
    QTest::keyClick(ansicht(m), Qt::Key_F5);
    EXPECT_EQ(m.aktuelleLfdNr(), 1);

    // "Suche ausschalten" in the context menu shows every row of the period again.
    {
        Popup popup;
        popup.wahl = 4;
        m.kontextmenueZeigen();
        EXPECT_EQ(zeilen(m), 3);
        EXPECT_TRUE(m.suche().suchsql.isEmpty());
    }

    // The period: April of the fiscal year (code 4) leaves the May booking out.
    auto* zeitraumWahl = m.findChild<ui::TDBCombo*>(QStringLiteral("Zeitraum"));
    listenZeileWaehlen(zeitraumWahl, 4);
    EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, 4);
    ASSERT_EQ(zeilen(m), 2);
    EXPECT_EQ(zelle(m, 0, "Belegdatum"), QStringLiteral("03.04.2020"));
}

// A search whose rows have no open item leaves the "OP" column no more than its heading needs;
// switched off, the column shows the kinds whole again, as wide as at the opening.
TEST_F(BuchungsmaskeTest, SucheAusschaltenGibtDerOpSpalteIhrenRaumWieder)
{
    for (int i = 1; i <= 6; ++i) buchen({i, QDate(2020, 4, i), "1200", "8400", "", 10.0 * i, 10.0 * i, 0, false});
    ausfuehren(QStringLiteral("UPDATE Journal SET OPHausVorgang = IIF(LfdNr MOD 2 = 0, 'HG', 'MI'), "
                              "Buchungstext = 'Zahlung der Eigentümer für die Wohnung im Erdgeschoss links mit Garage und Stellplatz Nr. ' & LfdNr "
                              "WHERE LfdNr < 6"));
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'Kontoführungsgebühren der Hausbank für das zweite Quartal mit Porto und Auszügen und Zinsen' WHERE LfdNr = 6"));
    Buchungsmaske m;
    zeigen(m);
    ASSERT_EQ(zeilen(m), 6);
    QTableView* v = ansicht(m);
    const int op = journal(m)->Columns().Item(QStringLiteral("OPHausVorgang"))->ColIndex();
    const auto breite = [&] {
        QTest::qWait(20);   // the grid fits its columns once the rows are read
        return v->columnWidth(op);
    };
    const int vorher = breite();
    ASSERT_GE(vorher, v->fontMetrics().horizontalAdvance(QStringLiteral("Hausgeld")));

    imFenster<gridkit::datsuche>([](gridkit::datsuche* d) {
        const auto treffer = d->List1->findItems(QStringLiteral("Journal.Buchungstext"), Qt::MatchExactly);
        ASSERT_EQ(treffer.size(), 1);
        QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, d->List1->visualItemRect(treffer[0]).center());
        klick(d->Text1);
        tippen(QStringLiteral("hausbank"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    });
    QTest::keyClick(ansicht(m), Qt::Key_F3);
    ASSERT_EQ(zeilen(m), 1);
    EXPECT_LT(breite(), vorher);

    Popup popup;
    popup.wahl = 4;   // "Suche ausschalten"
    m.kontextmenueZeigen();
    ASSERT_EQ(zeilen(m), 6);
    EXPECT_EQ(breite(), vorher);
}

// The journal grid on the grid framework: the columns of the journal list with their captions, a
// header click sorts through a new query (the date with number and LfdNr), the filter bar
// narrows the rows, and the layout is kept.
TEST_F(BuchungsmaskeTest, JournalGridSortiertFiltertUndBehaeltSeinLayout)
{
    buchen({1, QDate(2020, 4, 9), "1200", "8400", "", 10, 10, 0, false, "", "", "", "0002"});
    buchen({2, QDate(2020, 4, 3), "1200", "8400", "", -20, -20, 0, false, "", "", "", "0009"});
    buchen({3, QDate(2020, 4, 9), "1200", "8400", "", 30, 30, 0, false, "", "", "", "0001"});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'Text ' & LfdNr"));
    Buchungsmaske m;
    zeigen(m);
    EXPECT_TRUE(m.journalSQL().endsWith(QStringLiteral(" ORDER BY LfdNr ASC"))) << m.journalSQL().toStdString();
    ui::Column* lfd = journal(m)->Columns().Item(QStringLiteral("LfdNr"));
    ui::Column* datum = journal(m)->Columns().Item(QStringLiteral("Belegdatum"));
    ASSERT_TRUE(lfd && datum);
    EXPECT_FALSE(lfd->Visible());
    EXPECT_EQ(datum->Caption(), QStringLiteral("Datum"));
    EXPECT_EQ(journal(m)->Columns().Item(QStringLiteral("Belegnummer"))->Caption(), QStringLiteral("BelegNr"));
    EXPECT_EQ(journal(m)->Columns().Item(QStringLiteral("Ausgangskonto"))->Caption(), QStringLiteral("AusgKto"));
    // A negative amount is red.
    const QModelIndex minus = ansicht(m)->model()->index(1, journal(m)->Columns().Item(QStringLiteral("Brutto"))->ColIndex());
    EXPECT_EQ(minus.data().toString(), QStringLiteral("-20,00"));
    EXPECT_EQ(minus.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Rows are one line high.
    EXPECT_LE(ansicht(m)->rowHeight(0), ansicht(m)->fontMetrics().height() + 12);

    // Sorting on the date sorts by date, number and LfdNr.
    QHeaderView* kopf = ansicht(m)->horizontalHeader();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                      QPoint(kopf->sectionViewportPosition(datum->ColIndex()) + 5, kopf->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(m.journalSQL().endsWith(QStringLiteral(" ORDER BY Belegdatum ASC, Belegnummer ASC, LfdNr ASC")))
        << m.journalSQL().toStdString();
    EXPECT_EQ(zelle(m, 0, "Buchungstext"), QStringLiteral("Text 2"));
    EXPECT_EQ(zelle(m, 1, "Buchungstext"), QStringLiteral("Text 3"));
    EXPECT_EQ(zelle(m, 2, "Buchungstext"), QStringLiteral("Text 1"));

    // The filter bar: a number typed under "BelegNr".
    ui::Column* nr = journal(m)->Columns().Item(QStringLiteral("Belegnummer"));
    QLineEdit* filter = journal(m)->filterFeld(nr->ColIndex());
    ASSERT_TRUE(filter);
    klick(filter);
    tippen(QStringLiteral("0009"));
    QTest::keyClick(filter, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(zeilen(m), 1) << m.journalSQL().toStdString();
    EXPECT_TRUE(m.journalSQL().contains(QStringLiteral("Belegnummer"))) << m.journalSQL().toStdString();
    // Enter in the filter bar does not open the booking.
    EXPECT_FALSE(m.eingabemodus());
}

namespace {
// A right click as the desktop delivers it: press, the context menu event, release.
void rechtsKlick(QWidget* w, const QPoint& p)
{
    QTest::mousePress(w, Qt::RightButton, {}, p);
    QContextMenuEvent menue(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &menue);
    QTest::mouseRelease(w, Qt::RightButton, {}, p);
}
// The LfdNr of the grid's current row, when that row lies in view; 0 otherwise.
qint32 gridZeileInSicht(Buchungsmaske& m)
{
    QTableView* v = ansicht(m);
    const QModelIndex i = v->currentIndex();
    if (!i.isValid() || !v->viewport()->rect().intersects(v->visualRect(i))) return 0;
    return zelle(m, i.row(), "LfdNr").toInt();
}
} // namespace

// A right click on the journal grid opens the grid's own pop-up, one on a panel the window's
// menu. After a save, a cancel and a header sort the grid stands on the booking the fields show,
// and that row is in view, also far below the rows shown first.
TEST_F(BuchungsmaskeTest, JournalGridStehtAufDerBuchungDerFelder)
{
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    for (int i = 1; i <= 150; ++i) buchen({i, QDate(2020, 4, 1 + i % 28), "1200", "8400", "", double(i), double(i), 0, false});
    Buchungsmaske m;
    zeigen(m);

    Popup popup;
    QTableView* v = ansicht(m);
    rechtsKlick(v->viewport(), v->visualRect(v->model()->index(0, 0)).center());
    EXPECT_EQ(popup.titel, QStringList{QStringLiteral("Tabellen-Funktionen")});
    ASSERT_EQ(popup.eintraege.size(), 1);
    // The grid has no cell tips: its designer entries are locked.
    EXPECT_EQ(popup.eintraege[0].join(u'|'), QStringLiteral("Tabellen-Designer aufrufen;Generator;1|Design-Modus;Gestalten;1;0|"
                                                             "Tabelle ausdrucken;Drucken|Erweiterte Buchstabensuche;Suchen;;||Abbruch;Ende"));
    QWidget* panel = m.findChild<QWidget*>(QStringLiteral("ElasticOne2_0"));
    rechtsKlick(panel, QPoint(3, panel->height() / 2));
    ASSERT_EQ(popup.eintraege.size(), 2);
    EXPECT_EQ(popup.titel.last(), QString());
    EXPECT_EQ(popup.eintraege.last().value(0), QStringLiteral("Belegdruck;Drucken"));

    // Saved: the new booking, last of 151, is the grid's row in view.
    QTest::keyClick(v, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("0151"), QStringLiteral("999"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(m.aktuelleLfdNr(), 151);
    EXPECT_EQ(gridZeileInSicht(m), 151);
    EXPECT_EQ(feldText(m, "TDBNumber1_0"), QStringLiteral("999,00"));

    // Cancelled: back on that booking.
    QTest::keyClick(v, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(m.eingabemodus());
    EXPECT_EQ(m.aktuelleLfdNr(), 151);
    EXPECT_EQ(gridZeileInSicht(m), 151);

    // Sorted by the gross amount, both ways: the booking stays current and in view.
    QHeaderView* kopf = v->horizontalHeader();
    const int brutto = journal(m)->Columns().Item(QStringLiteral("Brutto"))->ColIndex();
    for (int klicks = 0; klicks < 2; ++klicks) {
        v->scrollTo(v->model()->index(70, brutto));
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(brutto) + 5, kopf->height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(m.aktuelleLfdNr(), 151) << klicks;
        EXPECT_EQ(gridZeileInSicht(m), 151) << klicks;
        EXPECT_EQ(feldText(m, "TDBNumber1_0"), QStringLiteral("999,00")) << klicks;
    }
    EXPECT_TRUE(m.journalSQL().endsWith(QStringLiteral(" ORDER BY Brutto DESC"))) << m.journalSQL().toStdString();
}

// In an entry: F5 in a field without a list of its own picks a template, F5 in an account
// combo its own list of the allowed kinds, F6 the values the field already has, F2 the
// calculator whose result goes into the gross amount.
TEST_F(BuchungsmaskeTest, SuchlistenWertelisteUndRechnerInDerEingabe)
{
    ausfuehren(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, UStKonto, UStProzent, Rechenart, EA) "
                              "VALUES (5, 'Hausgeld', '8400', '1776', 19, 'B', False)"));
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 10, 10, 0, false});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'Garage April'"));
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    Suchliste liste;
    liste.feld = QStringLiteral("Nr");
    liste.wert = QStringLiteral("5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);   // in the date field
    ASSERT_EQ(liste.aufrufe.size(), 1);
    EXPECT_EQ(liste.aufrufe[0].StammArt, 3);
    EXPECT_EQ(liste.aufrufe[0].SuchFeld, QStringLiteral("Nr"));
    EXPECT_EQ(feldText(m, "VorlageNr"), QStringLiteral("5"));
    EXPECT_EQ(feldText(m, "VorlageText"), QStringLiteral("Hausgeld"));
    EXPECT_EQ(konto(m, "KontoGegen")->text(), QStringLiteral("8400 Erlöse"));
    EXPECT_EQ(konto(m, "KontoUSt")->text(), QStringLiteral("1776 USt 19%"));
    EXPECT_FALSE(el(m, "KontoGegen")->isEnabled());   // locked while the template holds

    konto(m, "KontoAusgang")->setFocus();
    liste.feld = QStringLiteral("KontoNr");
    liste.wert = QStringLiteral("1200");
    QTest::keyClick(konto(m, "KontoAusgang"), Qt::Key_F5);
    ASSERT_EQ(liste.aufrufe.size(), 2);   // the combo's own list, not the templates
    EXPECT_EQ(liste.aufrufe[1].StammArt, 1);
    EXPECT_EQ(liste.aufrufe[1].AufrufSuchVorgabe, QStringLiteral("Kontoart IN('B') AND (NOT QXVerbindung)"));
    EXPECT_EQ(konto(m, "KontoAusgang")->text(), QStringLiteral("1200 Bank"));

    QLineEdit* text = zeile(m, "VorlageText");
    text->setFocus();
    imFenster<gridkit::F6Kopie>([](gridkit::F6Kopie*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    QTest::keyClick(text, Qt::Key_F6);
    EXPECT_EQ(text->text(), QStringLiteral("Garage April"));
    EXPECT_TRUE(fokusAuf(text));

    auto* brutto = m.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0"));
    brutto->setFocus();
    EXPECT_TRUE(el(m, "KontoGegen")->isEnabled());   // the text left the template
    brutto->selectAll();
    imFenster<gridkit::Rechner>([](gridkit::Rechner* r) {
        QTest::keyClicks(r->Text1, QStringLiteral("100+19"));
        klick(r->CommandUebernehmen);
    });
    QTest::keyClick(brutto, Qt::Key_F2);
    EXPECT_EQ(brutto->textWert(), 119.0);   // typed over the selected amount
    EXPECT_EQ(feldText(m, "TDBNumber1_1"), QStringLiteral("19,00"));
    EXPECT_EQ(feldText(m, "TDBNumber1_2"), QStringLiteral("100,00"));
}

// An account made meanwhile in another window is in the account lists once the window is
// active again.
TEST_F(BuchungsmaskeTest, NeuesKontoStehtNachDemWiederaktivierenInDerListe)
{
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_F9);   // the lists are read
    ASSERT_TRUE(m.eingabemodus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(m.eingabemodus());
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1300', 'Zweite Bank', 'B')"));

    QWidget anderes;
    anderes.resize(200, 100);
    anderes.show();
    QApplication::setActiveWindow(&anderes);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));

    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_NO_FATAL_FAILURE(buchungTippen(m, QStringLiteral("7"), QStringLiteral("100"), QStringLiteral("03.04.2020"), "1300"));
    EXPECT_EQ(konto(m, "KontoAusgang")->text(), QStringLiteral("1300 Zweite Bank"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(QLatin1Char('|')).toStdString();
}

// Inside a work area the window gets no activation of its own when the user goes to another window
// there and back: the area's activation reads the lists again all the same, also with an entry
// open, and each account field keeps its text, value and change mark; an account renamed meanwhile
// keeps its value under its new name.
TEST_F(BuchungsmaskeTest, ImArbeitsbereichLiestDieRueckkehrDieKontenAuchBeiOffenerEingabe)
{
    QMainWindow haupt;
    auto* flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.resize(1500, 800);
    haupt.show();
    QApplication::setActiveWindow(&haupt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    auto* m = new Buchungsmaske;
    QMdiSubWindow* buchen = flaeche->addSubWindow(m);
    buchen->setGeometry(0, 0, 1100, 760);
    buchen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fokusIn(ansicht(*m)); }));
    // The other window, beside it: where the accounts are made meanwhile.
    QMdiSubWindow* anderes = flaeche->addSubWindow(new QLineEdit);
    anderes->setGeometry(1120, 0, 360, 200);
    anderes->show();
    const auto titelKlicken = [](QMdiSubWindow* rahmen) {
        const int hoehe = rahmen->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, rahmen);
        QTest::mouseClick(rahmen, Qt::LeftButton, {}, QPoint(rahmen->width() / 3, hoehe / 2));
        return QTest::qWaitFor([&] { return rahmen->mdiArea()->activeSubWindow() == rahmen; });
    };

    ASSERT_TRUE(titelKlicken(buchen));
    QTest::keyClick(ansicht(*m), Qt::Key_F9);
    ASSERT_TRUE(m->eingabemodus());
    auto* ausgang = qobject_cast<ui::TDBCombo*>(el(*m, "KontoAusgang"));
    auto* gegen = qobject_cast<ui::TDBCombo*>(el(*m, "KontoGegen"));
    ausgang->editFeld()->setFocus();
    tippen(QStringLiteral("1200"));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), gegen->editFeld()) << fokusName();
    tippen(QStringLiteral("8400"));
    enter();
    ASSERT_EQ(gegen->BoundText().toString(), QStringLiteral("8400"));
    ASSERT_TRUE(ausgang->DataChanged() && gegen->DataChanged());
    // The revenue account brings its VAT account.
    auto* ust = qobject_cast<ui::TDBCombo*>(el(*m, "KontoUSt"));
    ASSERT_EQ(ust->Text(), QStringLiteral("1776 USt 19%"));

    ASSERT_TRUE(titelKlicken(anderes));
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1300', 'Zweite Bank', 'B')"));
    ausfuehren(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Bank Giro' WHERE KontoNr = '1200'"));
    ausfuehren(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Umsatzsteuer 19 %' WHERE KontoNr = '1776'"));
    ASSERT_TRUE(titelKlicken(buchen));

    EXPECT_TRUE(m->eingabemodus());
    EXPECT_EQ(ausgang->BoundText().toString(), QStringLiteral("1200"));
    EXPECT_EQ(ausgang->Text(), QStringLiteral("1200 Bank Giro"));
    EXPECT_TRUE(ausgang->DataChanged());
    EXPECT_EQ(gegen->BoundText().toString(), QStringLiteral("8400"));
    EXPECT_EQ(gegen->Text(), QStringLiteral("8400 Erlöse"));
    EXPECT_TRUE(gegen->DataChanged());
    EXPECT_EQ(ust->BoundText().toString(), QStringLiteral("1776"));
    EXPECT_EQ(ust->Text(), QStringLiteral("1776 Umsatzsteuer 19 %"));
    ausgang->editFeld()->setFocus();
    ausgang->editFeld()->selectAll();
    tippen(QStringLiteral("1300"));
    EXPECT_EQ(ausgang->Text(), QStringLiteral("1300 Zweite Bank"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(QLatin1Char('|')).toStdString();
}

// Ctrl+F6 switches the work area's window as the key goes down; let go after Ctrl, its F6 comes up
// in the window switched to. Back in the booking window with an entry open, that F6 went down in the
// other window: it opens no value list of the field; an F6 pressed there does.
TEST_F(BuchungsmaskeTest, StrgF6InsFensterZurueckOeffnetBeimLoslassenKeineWerteliste)
{
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 10, 10, 0, false});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'Garage April'"));
    QMainWindow haupt;
    auto* flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.resize(1500, 800);
    QShortcut naechstes(QKeySequence(Qt::CTRL | Qt::Key_F6), &haupt);
    QObject::connect(&naechstes, &QShortcut::activated, flaeche, &QMdiArea::activateNextSubWindow);
    haupt.show();
    QApplication::setActiveWindow(&haupt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    auto* m = new Buchungsmaske;
    QMdiSubWindow* buchen = flaeche->addSubWindow(m);
    buchen->setGeometry(0, 0, 1100, 760);
    buchen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fokusIn(ansicht(*m)); }));
    QMdiSubWindow* anderes = flaeche->addSubWindow(new QLineEdit);
    anderes->setGeometry(1120, 0, 360, 200);
    anderes->show();
    flaeche->setActiveSubWindow(buchen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fokusIn(ansicht(*m)); }));
    QTest::keyClick(ansicht(*m), Qt::Key_F9);
    ASSERT_TRUE(m->eingabemodus());
    QLineEdit* text = zeile(*m, "VorlageText");
    text->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == text; }));

    int listen = 0;
    QTimer zu;
    zu.setInterval(20);
    QObject::connect(&zu, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<gridkit::F6Kopie*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            ++listen;
            w->close();
        }
    });
    zu.start();
    for (QMdiSubWindow* ziel : {anderes, buchen}) {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return flaeche->activeSubWindow() == ziel && fokusIn(ziel); }));
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F6);
    }
    EXPECT_EQ(listen, 0);
    EXPECT_EQ(QApplication::focusWidget(), text) << fokusName();
    QTest::keyClick(text, Qt::Key_F6);
    EXPECT_EQ(listen, 1);
}

// The options dialog shows the options in memory; "OK" writes them with the number circles,
// "Abbruch" writes nothing; the save field chosen there saves on Enter in the document number.
TEST_F(BuchungsmaskeTest, OptionenSchreibenBeiOKUndNichtsBeiAbbruch)
{
    auto& po = programm().ProgrammOptionen;
    po.VorlagenSpeicherung = 5;   // not one of the three: "Nein"
    Buchungsmaske m;
    zeigen(m);
    ansicht(m)->setFocus();
    imFenster<buchung::BuchungsOptionen>([](buchung::BuchungsOptionen* d) {
        // Keys go to the active window, as a user's would.
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_TRUE(d->Vorlage[0]->isChecked());
        EXPECT_EQ(d->TDBNumber1[1]->Text(), QStringLiteral("80"));
        EXPECT_EQ(d->Combo3->currentText(), QStringLiteral("Brutto"));
        EXPECT_EQ(d->Kopierfelder->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(d->Kopierfelder->item(1)->checkState(), Qt::Unchecked);
        // A choice is clicked on its mark, not somewhere right of its caption.
        QTest::mouseClick(d->Vorlage[2], Qt::LeftButton, {}, QPoint(6, d->Vorlage[2]->height() / 2));
        EXPECT_TRUE(d->Vorlage[2]->isChecked());
        klick(d->bKreis[3]);
        d->bKreis[3]->selectAll();
        tippen(QStringLiteral("A-100"));
        QTest::keyClick(d->bKreis[3], Qt::Key_Return);   // Enter moves on
        EXPECT_EQ(QApplication::focusWidget(), d->bKreis[4]);
        klick(d->bKreis[5]);
        d->bKreis[5]->selectAll();
        tippen(QStringLiteral("123456789"));   // one more than the number field holds
        EXPECT_EQ(d->bKreis[5]->text(), QStringLiteral("12345678"));
        d->TDBNumber1[1]->setFocus();
        d->TDBNumber1[1]->selectAll();
        tippen(QStringLiteral("25"));
        d->Combo3->setFocus();
        tippen(QStringLiteral("Belegn"));
        EXPECT_EQ(d->Combo3->currentText(), QStringLiteral("Belegnummer"));
        klick(d->Command1[1]);
    });
    QTest::keyClick(ansicht(m), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(po.VorlagenSpeicherung, 2);
    EXPECT_FLOAT_EQ(po.MaximalBreiteSuchlisten, 0.25f);
    const QString app = QStringLiteral("Torvala für Windows");
    EXPECT_EQ(INILesen(app, QStringLiteral("AlleMandanten"), QStringLiteral("MaximalBreiteSuchlisten"), QString()), QStringLiteral("25"));
    EXPECT_EQ(INILesen(app, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"), QString()), QStringLiteral("Belegnummer"));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[3], QStringLiteral("A-100"));
    const QString kreise = EinstellungLesen(QStringLiteral("BelegKreislauf2020"));
    EXPECT_TRUE(kreise.startsWith(QStringLiteral("00000000;00000000;00000000;A-100;00000000;12345678;"))) << kreise.toStdString();
    // The circle list shows the new values.
    auto* beleghoch = m.findChild<ui::TDBCombo*>(QStringLiteral("Beleghoch"));
    EXPECT_EQ(beleghoch->liste()->ansicht()->model()->index(4, 1).data().toString(), QStringLiteral("A-100"));

    imFenster<buchung::BuchungsOptionen>([](buchung::BuchungsOptionen* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        klick(d->bKreis[4]);
        tippen(QStringLiteral("X-9"));
        QTest::keyClick(d->bKreis[4], Qt::Key_Escape);
    });
    QTest::keyClick(ansicht(m), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("BelegKreislauf2020")), kreise);
    QApplication::setActiveWindow(&m);

    // The document number is the save field now: Enter there saves, Enter in the gross amount
    // moves on.
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    ASSERT_TRUE(fokusAuf(el(m, "TDBDate1")));
    buchungTippen(m, QStringLiteral("0010"), QStringLiteral("119"), QStringLiteral("03.04.2020"), "1200", "8400", true);
    enter();
    EXPECT_TRUE(m.eingabemodus());
    zeile(m, "BelegNummer")->setFocus();
    QTest::keyClick(zeile(m, "BelegNummer"), Qt::Key_Return);
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Neubuchung = False")).toInt(), 1);
}

// Another workstation advances number circles while the options dialog is open here: "OK"
// stores the circle typed here and leaves the others as the other workstation stored them; "OK"
// without a change of a circle writes none.
TEST_F(BuchungsmaskeTest, OptionenSchreibenNurDenHierGeaendertenBelegkreislauf)
{
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("BelegKreislauf2020"), QStringLiteral("00000005;00000010;00000020;;;;;;;;")));
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    auto ihreKreise = [&](const char* wert) {
        anderer.Execute(QStringLiteral("UPDATE Einstellungen SET Wert = '%1' WHERE Einstellung = 'BelegKreislauf2020'").arg(QLatin1String(wert)),
                        db::dbFailOnError);
    };
    Buchungsmaske m;
    zeigen(m);
    ansicht(m)->setFocus();
    imFenster<buchung::BuchungsOptionen>([&](buchung::BuchungsOptionen* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(d->bKreis[0]->text(), QStringLiteral("00000005"));
        ihreKreise("00000008;00000011;00000020;;;;;;;;");
        klick(d->bKreis[2]);
        d->bKreis[2]->selectAll();
        tippen(QStringLiteral("00000030"));
        klick(d->Command1[1]);
    });
    QTest::keyClick(ansicht(m), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(EinstellungLesen(QStringLiteral("BelegKreislauf2020")).startsWith(QStringLiteral("00000008;00000011;00000030;")))
        << EinstellungLesen(QStringLiteral("BelegKreislauf2020")).toStdString();

    imFenster<buchung::BuchungsOptionen>([&](buchung::BuchungsOptionen* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ihreKreise("00000009;00000011;00000031;;;;;;;;");
        klick(d->Command1[1]);
    });
    QTest::keyClick(ansicht(m), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("BelegKreislauf2020")), QStringLiteral("00000009;00000011;00000031;;;;;;;;"));
    // The booking window proposes from the circles as stored.
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[0], QStringLiteral("00000009"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
}

// On a screen of 1024 x 703 the options dialog opens over the booking window within it, every
// panel, control and caption in view and whole; made as small as it goes, it still shows them all.
TEST_F(BuchungsmaskeTest, OptionenPassenAufEinenKleinenBildschirm)
{
    QMdiArea flaeche;
    auto* m = new Buchungsmaske;
    flaeche.addSubWindow(m)->showMaximized();
    flaeche.setGeometry(0, 0, 1024, 703);
    flaeche.show();
    QApplication::setActiveWindow(&flaeche);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&flaeche));
    ansicht(*m)->setFocus();
    QStringList fehler;
    bool gesehen = false;
    imFenster<buchung::BuchungsOptionen>([&](buchung::BuchungsOptionen* d) {
        gesehen = true;
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            d->grab().save(fotos + QStringLiteral("/buchungsoptionen_1024.png"));
        // Room for a title bar above it.
        EXPECT_LE(d->width(), 1024);
        EXPECT_LE(d->height(), 703 - 30);
        EXPECT_TRUE(flaeche.frameGeometry().contains(d->frameGeometry())) << d->frameGeometry().x() << "," << d->frameGeometry().y();
        QList<QWidget*> elemente = {d->Kopierfelder, d->Combo2, d->SonstigeOptionen, d->Combo3, d->WeitereOptionen[1], d->WeitereOptionen[2],
                                    d->WeitereOptionen[8], d->Vorlageausgkto, d->TDBNumber1[0], d->TDBNumber1[1], d->Command1[0], d->Command1[1]};
        for (QWidget* w : d->Vorlage) elemente << w;
        for (QWidget* w : d->bKreis) elemente << w;
        for (QWidget* w : d->findChildren<QGroupBox*>()) elemente << w;
        for (QWidget* w : d->findChildren<QLabel*>()) elemente << w;
        auto pruefen = [&](const QString& wann) {
            QApplication::processEvents();
            for (QWidget* w : elemente) {
                const QRect r(w->mapTo(d, QPoint(0, 0)), w->size());
                QString name = w->objectName();
                if (auto* b = qobject_cast<QAbstractButton*>(w)) name = b->text();
                else if (auto* g = qobject_cast<QGroupBox*>(w)) name = g->title();
                else if (auto* l = qobject_cast<QLabel*>(w)) name = l->text();
                if (!w->isVisible() || !d->rect().contains(r)) fehler << wann + QStringLiteral(": nicht zu sehen: ") + name;
                // A caption's text whole: as wide as it asks to be.
                if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w))
                    if (w->width() < w->minimumSizeHint().width() || (!qobject_cast<QGroupBox*>(w) && w->width() < w->sizeHint().width()))
                        fehler << QStringLiteral("%1: %2 ist %3 von %4 Pixeln breit").arg(wann, name).arg(w->width()).arg(w->sizeHint().width());
            }
        };
        pruefen(QStringLiteral("geöffnet"));
        d->resize(d->minimumSizeHint());
        pruefen(QStringLiteral("verkleinert"));
        QTest::keyClick(d->bKreis[0], Qt::Key_Escape);
    });
    QTest::keyClick(ansicht(*m), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// Each control of the options dialog says in the status band what it sets when it gets the focus,
// walked by Tab from the copy fields to the width of the search lists; a number circle's box has
// its whole text selected. F1 opens the dialog's help topic and leaves the dialog open.
TEST_F(BuchungsmaskeTest, OptionenNennenIhrFeldImStatusbandUndF1SeineHilfe)
{
    Buchungsmaske m;
    zeigen(m);
    ansicht(m)->setFocus();
    HilfeAufzeichnung hilfe;
    QStringList gesehen;
    imFenster<buchung::BuchungsOptionen>([&](buchung::BuchungsOptionen* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->Kopierfelder->setFocus(Qt::TabFocusReason);
        gesehen << antworten->statusTexte.value(antworten->statusTexte.size() - 1);
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            gesehen << antworten->statusTexte.value(antworten->statusTexte.size() - 1);
            if (QApplication::focusWidget() == d->bKreis[4]) {
                EXPECT_EQ(d->bKreis[4]->selectedText(), d->bKreis[4]->text());
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(ansicht(m), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(hilfe.kontexte, QList<int>{902});
    QStringList erwartet = {QStringLiteral("Datum bei neuen Buchungen kopieren ein/aus"),
                            QStringLiteral("Anzeigeformat für das EA-Kürzel auswählen"),
                            QStringLiteral("Weitere Optionen einstellen"),
                            QStringLiteral("Speicherfeld für die automatische Speicherung auswählen"),
                            QStringLiteral("Neueingabe fortsetzen ein/aus"),
                            QStringLiteral("Permanente Saldenanzeige ein/aus"),
                            QStringLiteral("Auf/Ab-Pfeile verwenden ein/aus"),
                            QStringLiteral("automatische Vorlagenspeicherung einstellen"),
                            QStringLiteral("Wenn ja, Speicherung mit Ausgangskonto ein/aus")};
    for (int i = 0; i < 10; ++i) erwartet << QStringLiteral("Startbeleg-Nr für den Kreislauf %1 angeben").arg(i);
    erwartet << QStringLiteral("Maximale Anzahl von Zeilen in Suchlisten")
             << QStringLiteral("Maximale Breite von Suchliste in % der Fenstergröße");
    EXPECT_EQ(gesehen, erwartet) << gesehen.join(u'\n').toStdString();
}

// The search lists' rows and width take whole numbers within their bounds only: outside them the
// range message, the focus back and the dialog open; an empty input keeps its option, and the
// width's key keeps its old value too.
TEST_F(BuchungsmaskeTest, OptionenSuchlistenNurInnerhalbDerGrenzen)
{
    auto& po = programm().ProgrammOptionen;
    po.MaximalZeilenSuchlisten = 15;
    po.MaximalBreiteSuchlisten = 0.8f;
    const QString app = QStringLiteral("Torvala für Windows"), alle = QStringLiteral("AlleMandanten");
    INISchreiben(app, alle, QStringLiteral("MaximalBreiteSuchlisten"), 80);
    Buchungsmaske m;
    zeigen(m);
    ansicht(m)->setFocus();
    const auto schleife = echteModalschleife(*antworten);
    auto eingeben = [](buchung::BuchungsOptionen* d, int i, const QString& text) {
        klick(d->TDBNumber1[i]->editFeld());
        // After a refusal the dialog gets its focus back from the message's loop, later on a slow
        // machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return fokusIn(d->TDBNumber1[i]); }, 3000)) << fokusName();
        alles(QApplication::focusWidget());
        if (text.isEmpty()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        else tippen(text);
    };
    imFenster<buchung::BuchungsOptionen>([&](buchung::BuchungsOptionen* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(d->TDBNumber1[0]->Text(), QStringLiteral("15"));
        EXPECT_EQ(d->TDBNumber1[1]->Text(), QStringLiteral("80"));
        // No control box: the title bar offers neither close nor minimise nor maximise.
        EXPECT_TRUE(d->windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_FALSE(d->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
        // For review: TORVALA_BILDSCHIRMFOTOS=<folder>.
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            d->grab().save(ordner + QStringLiteral("/buchungsoptionen.png"));
        const struct {
            int feld;
            const char* text;
            const char* grenzen;
        } falsch[] = {{0, "1", "Minimalwert: 2\rMaximalwert: 99"}, {0, "100", "Minimalwert: 2\rMaximalwert: 99"},
                      {1, "19", "Minimalwert: 20\rMaximalwert: 100"}, {1, "150", "Minimalwert: 20\rMaximalwert: 100"}};
        bool korrigiert = false;
        for (const auto& f : falsch) {
            SCOPED_TRACE(f.text);
            // The rows corrected before the width is typed into (a refused entry holds the focus).
            // A whole number shows the decimal comma typed into it and refuses the entry, instead
            // of taking 25 for "2,5".
            if (f.feld == 1 && !korrigiert) {
                antworten->clear();
                schleife->zaehlerLeeren();
                eingeben(d, 0, QStringLiteral("2,5"));
                EXPECT_EQ(d->TDBNumber1[0]->Text(), QStringLiteral("2,5"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_TRUE(QTest::qWaitFor([&] { return schleife->gezeigt > 0 && schleife->offen == 0; }, 3000));
                EXPECT_TRUE(antworten->texte().value(0).contains(QStringLiteral("Ihre Eingabe: 2,5"))) << antworten->texte().join(u'|').toStdString();
                eingeben(d, 0, QStringLiteral("25"));
                korrigiert = true;
            }
            antworten->clear();
            schleife->zaehlerLeeren();
            eingeben(d, f.feld, QString::fromLatin1(f.text));
            EXPECT_EQ(d->TDBNumber1[f.feld]->Text(), QString::fromLatin1(f.text));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return schleife->gezeigt > 0 && schleife->offen == 0; }, 3000))
                << antworten->texte().join(u'|').toStdString();
            EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")));
            EXPECT_TRUE(antworten->texte()[0].contains(QString::fromLatin1(f.grenzen))) << antworten->texte()[0].toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return fokusIn(d->TDBNumber1[f.feld]); }, 2000)) << fokusName();
            EXPECT_EQ(antworten->texte().size(), 1);
        }
        // Still refused, "OK" keeps the dialog open and says it once.
        antworten->clear();
        klick(d->Command1[1]);
        QTest::qWait(100);
        EXPECT_TRUE(d->isVisible());
        EXPECT_LE(antworten->texte().size(), 1);
        // The width emptied.
        eingeben(d, 1, QString());
        antworten->clear();
        klick(d->Command1[1]);
    });
    QTest::keyClick(ansicht(m), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(po.MaximalZeilenSuchlisten, 25);
    EXPECT_FLOAT_EQ(po.MaximalBreiteSuchlisten, 0.8f);
    EXPECT_EQ(INILesen(app, alle, QStringLiteral("MaximalZeilenSuchlisten"), QString()), QStringLiteral("25"));
    EXPECT_EQ(INILesen(app, alle, QStringLiteral("MaximalBreiteSuchlisten"), QString()), QStringLiteral("80"));

    // The rows emptied keep their option, which is written; the width at its bounds is taken.
    imFenster<buchung::BuchungsOptionen>([&](buchung::BuchungsOptionen* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        eingeben(d, 0, QString());
        eingeben(d, 1, QStringLiteral("20"));
        klick(d->Command1[1]);
    });
    QTest::keyClick(ansicht(m), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(po.MaximalZeilenSuchlisten, 25);
    EXPECT_FLOAT_EQ(po.MaximalBreiteSuchlisten, 0.2f);
    EXPECT_EQ(INILesen(app, alle, QStringLiteral("MaximalZeilenSuchlisten"), QString()), QStringLiteral("25"));
    EXPECT_EQ(INILesen(app, alle, QStringLiteral("MaximalBreiteSuchlisten"), QString()), QStringLiteral("20"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
}

// The amount fields are the program's number inputs: left, they show the value they took in the
// amount format; text they cannot read is refused with the number input's message and nothing
// is saved.
TEST_F(BuchungsmaskeTest, BetragsfelderZeigenWasGebuchtWirdUndLehnenUnlesbaresAb)
{
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    buchen({1, QDate(2020, 4, 3), "1200", "4100", "", 1, 1, 0, true});
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('4100', 'Reparatur', 'A')"));
    struct Fall {
        const char* getippt;
        const char* gezeigt;   // after leaving the field
        double gebucht;        // -1: refused
    };
    const Fall faelle[] = {
        {"12.50", "1.250,00", 1250},   // "." is the thousands mark: what will be booked is shown
        {"12,50", "12,50", 12.5},
        {"1.250,50", "1.250,50", 1250.5},
        {"1O0", "10,00", 10},   // a letter is not taken: what is shown is booked
        {"-", "-", -1},          // a sign alone is no number
    };
    Buchungsmaske m;
    zeigen(m);
    // Real boxes: the refusal's box takes the focus as the user's box does.
    const auto schleife = echteModalschleife(*antworten);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        antworten->clear();
        const int vorher = wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt();
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        buchungTippen(m, QStringLiteral("B1"), QString::fromLatin1(f.getippt), QStringLiteral("03.04.2020"), "1200", "4100");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        if (f.gebucht >= 0) {
            EXPECT_EQ(feldText(m, "TDBNumber1_0"), QString::fromLatin1(f.gezeigt));
        }
        if (f.gebucht < 0) {
            ASSERT_BALD_EQ(antworten->texte().size(), 1);
            EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\r"
                                                                        "Eingabefeld: Brutto\rIhre Eingabe: -")))
                << antworten->texte()[0].toStdString();
            EXPECT_TRUE(fokusAuf(el(m, "TDBNumber1_0"))) << fokusName();
            EXPECT_EQ(feldText(m, "TDBNumber1_0"), QStringLiteral("-"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
            EXPECT_TRUE(m.eingabemodus());
            EXPECT_BALD_EQ(antworten->texte().size(), 2);
            EXPECT_TRUE(fokusAuf(el(m, "TDBNumber1_0"))) << fokusName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), vorher);
            continue;
        }
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto FROM Journal WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)"))),
                  geld(f.gebucht));
    }
}

// The previous balance counts only what stands before the booking in the journal's order; the
// balance grids follow the row shown and the date typed.
TEST_F(BuchungsmaskeTest, SaldenFolgenDerZeileUndDemDatum)
{
    buchen({1, QDate(2020, 12, 10), "1200", "8400", "", 50, 50, 0, false, "", "", "", "0001"});
    buchen({2, QDate(2020, 12, 20), "1200", "8400", "", 357, 357, 0, true, "", "", "", "0002"});
    buchen({3, QDate(2020, 12, 31), "1200", "8400", "", 10, 10, 0, false, "", "", "", "0003"});
    buchen({4, QDate(2020, 12, 31), "1200", "8400", "", 100, 100, 0, true, "", "", "", "0004"});   // later that day
    ausfuehren(QStringLiteral("DELETE FROM Kontenwerte"));
    Buchungsmaske m;
    zeigen(m);
    zeileKlicken(m, 2);   // booking 3: 50 - 357, not the later 100 of the same day
    EXPECT_EQ(saldo(m, 0, 0, 2), QStringLiteral("307,00"));
    EXPECT_EQ(saldo(m, 0, 0, 1), QString());
    EXPECT_EQ(saldo(m, 0, 2, 2), QStringLiteral("297,00"));
    zeileKlicken(m, 0);   // another row: its own figures
    EXPECT_EQ(saldo(m, 0, 0, 1), QString());
    EXPECT_EQ(saldo(m, 0, 0, 2), QString());
    EXPECT_EQ(saldo(m, 0, 2, 1), QStringLiteral("50,00"));
    EXPECT_EQ(kontoTitel(m, 1), QStringLiteral("Geg-Kto: 8400"));

    // Changing booking 3 to a date between the first two.
    zeileKlicken(m, 2);
    QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus());
    ASSERT_TRUE(fokusIn(el(m, "TDBDate1")));
    alles(QApplication::focusWidget());
    tippen(QStringLiteral("15.12.2020"));
    EXPECT_EQ(saldo(m, 0, 0, 1), QStringLiteral("50,00"));
    EXPECT_EQ(saldo(m, 0, 2, 1), QStringLiteral("60,00"));
    // The keypad's minus and plus move the date by a day.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(feldText(m, "TDBDate1"), QStringLiteral("14.12.2020"));
    for (int i = 0; i < 7; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(feldText(m, "TDBDate1"), QStringLiteral("21.12.2020"));
    EXPECT_EQ(saldo(m, 0, 0, 2), QStringLiteral("307,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(wert(QStringLiteral("SELECT Belegdatum FROM Journal WHERE LfdNr = 3")).toDate(), QDate(2020, 12, 31));
}

// The balance grids in a window maximised at a user's screen sizes: balances of six digits and a
// booking of seven show whole on both sides, "Haben" keeps at least its fifth of the grid, and
// the columns stay within the grid.
TEST_F(BuchungsmaskeTest, SaldenZeigenJedenBetragGanz)
{
    ausfuehren(QStringLiteral("UPDATE Kontenwerte SET ABSoll = 233555.02 WHERE KontoNr = '1200'"));
    ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('8400', 2020, 0, 198765.43)"));
    buchen({1, QDate(2020, 12, 10), "1200", "8400", "", 9999.56, 9999.56, 0, false, "", "", "", "0001"});
    buchen({2, QDate(2020, 12, 20), "1200", "8400", "", 1234567.89, 1234567.89, 0, false, "", "", "", "0002"});
    programm().ProgrammSchrift = Schrift{QStringLiteral("Tahoma"), 10, false};   // the program's own
    for (const QSize groesse : {QSize(1024, 703), QSize(1280, 800), QSize(1600, 1000)}) {
        SCOPED_TRACE(groesse.width());
        QMdiArea flaeche;
        auto* m = new Buchungsmaske;
        flaeche.addSubWindow(m)->showMaximized();
        flaeche.resize(groesse);
        flaeche.show();
        QApplication::setActiveWindow(&flaeche);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&flaeche));
        // The room comes from the window's own: it stays within the work area.
        EXPECT_LE(m->parentWidget()->frameGeometry().right(), flaeche.viewport()->width()) << m->minimumSizeHint().width();
        for (int z = 0; z < 2; ++z) {
            SCOPED_TRACE(z);
            zeileKlicken(*m, z);
            QApplication::processEvents();
            EXPECT_EQ(saldo(*m, 0, 0, 1), z == 0 ? QStringLiteral("233.555,02") : QStringLiteral("243.554,58"));
            EXPECT_EQ(saldo(*m, 1, 0, 2), z == 0 ? QStringLiteral("198.765,43") : QStringLiteral("208.764,99"));
            for (int s = 0; s < 2; ++s) {
                auto* t = m->findChild<QTableWidget*>(QStringLiteral("TKonto%1").arg(s));
                ASSERT_TRUE(t && t->isVisible());
                if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
                    t->parentWidget()->grab().save(QStringLiteral("%1/salden_%2_%3_%4.png").arg(fotos).arg(groesse.width()).arg(z).arg(s));
                const int breite = t->viewport()->width();
                // A cell's text stands between margins left of the grid line (the grid shows no focus
                // frame and keeps no room for one); a fraction of a pixel too wide cuts it.
                const int rand = 2 * t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
                int summe = 0;
                for (int sp = 0; sp < 3; ++sp) {
                    summe += t->columnWidth(sp);
                    EXPECT_LE(t->horizontalHeader()->sectionSizeHint(sp), t->columnWidth(sp)) << s << "/" << sp;
                    for (int r = 0; r < 3; ++r) {
                        const QString text = t->item(r, sp) ? t->item(r, sp)->text() : QString();
                        if (text.isEmpty()) continue;
                        EXPECT_LE(std::ceil(QFontMetricsF(t->font()).horizontalAdvance(text)) + rand, t->columnWidth(sp))
                            << s << ": \"" << text.toStdString() << "\" in " << t->columnWidth(sp) << " of " << breite << " pixels";
                    }
                }
                EXPECT_LE(summe, breite) << s;
                EXPECT_GE(t->columnWidth(2), int(0.2 * breite)) << s;
            }
        }
    }
}

namespace {
// The texts a view draws into its cells, with their rooms.
class Zellbilder : public QProxyStyle {
public:
    mutable QList<QPair<QRect, QString>> texte;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(o); e == CE_ItemViewItem && v) texte.append({v->rect, v->text});
        QProxyStyle::drawControl(e, o, p, w);
    }
};

// The texts the grid draws into its cells now, with their rooms.
QList<QPair<QRect, QString>> zellbilder(QTableWidget* t)
{
    Zellbilder bilder;
    t->setStyle(&bilder);
    (void)t->viewport()->grab();
    t->setStyle(nullptr);
    return bilder.texte;
}

// Of those, the figures and cut marks, in the order drawn.
QStringList gezeichneteZahlen(QTableWidget* t)
{
    QStringList zahlen;
    for (const auto& [raum, text] : zellbilder(t))
        if (text.contains(QRegularExpression(QStringLiteral("[0-9#]")))) zahlen << text;
    return zahlen;
}
} // namespace

// Balances of seven and eight digits in a window maximised at 1024 x 703: the row names of both
// balance grids show whole, and each figure is drawn whole or as the cut mark, never in part.
TEST_F(BuchungsmaskeTest, SaldenBehaltenIhreNamenBeiGrossenBetraegen)
{
    programm().ProgrammSchrift = Schrift{QStringLiteral("Tahoma"), 10, false};
    struct Fall {
        double abSoll, abHaben, betrag;
    };
    // Seven digits on one side; eight on both sides of the bank account's grid.
    for (const Fall fall : {Fall{2335550.02, 0, 1234567.89}, Fall{0, 23355500.02, 12345678.90}}) {
        SCOPED_TRACE(fall.betrag);
        ausfuehren(QStringLiteral("DELETE FROM Journal"));
        ausfuehren(QStringLiteral("UPDATE Kontenwerte SET ABSoll = %1, ABHaben = %2 WHERE KontoNr = '1200'").arg(fall.abSoll, 0, 'f', 2).arg(fall.abHaben, 0, 'f', 2));
        buchen({1, QDate(2020, 12, 20), "1200", "8400", "", fall.betrag, fall.betrag, 0, false, "", "", "", "0001"});
        QMdiArea flaeche;
        auto* m = new Buchungsmaske;
        flaeche.addSubWindow(m)->showMaximized();
        flaeche.resize(1024, 703);
        flaeche.show();
        QApplication::setActiveWindow(&flaeche);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&flaeche));
        zeileKlicken(*m, 0);
        QApplication::processEvents();
        EXPECT_LE(m->parentWidget()->frameGeometry().right(), flaeche.viewport()->width());
        for (int s = 0; s < 2; ++s) {
            auto* t = m->findChild<QTableWidget*>(QStringLiteral("TKonto%1").arg(s));
            ASSERT_TRUE(t && t->isVisible());
            if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
                t->parentWidget()->grab().save(QStringLiteral("%1/salden_gross_%2_%3.png").arg(fotos).arg(qint64(fall.betrag)).arg(s));
            // The margins of a cell without a focus frame and the grid line; the style's own margins
            // within the room it is given to draw in.
            const int rand = 2 * t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
            const int stilrand = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
            const QFontMetricsF masse(t->font());
            for (int z = 0; z < 3; ++z)
                EXPECT_LE(std::ceil(masse.horizontalAdvance(t->item(z, 0)->text())) + rand, t->columnWidth(0)) << t->item(z, 0)->text().toStdString();
            int zahlen = 0;
            for (const auto& [raum, text] : zellbilder(t)) {
                if (text.isEmpty() || !text.contains(QRegularExpression(QStringLiteral("[0-9#]")))) continue;
                ++zahlen;
                const bool marke = text.count(u'#') == text.size();
                EXPECT_TRUE(marke || masse.horizontalAdvance(text) + stilrand <= raum.width()) << s << ": \"" << text.toStdString() << "\" in " << raum.width();
                if (!marke) {
                    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d$")).match(text).hasMatch()) << text.toStdString();
                }
            }
            EXPECT_GE(zahlen, 2) << s;
        }
        antworten->antworten = {};
    }
}

// A booking of seven digits in the window maximised at 1024 x 703, shown as the user browses to it:
// where the grid's width holds the row names and the figures, the heading's room gives way and
// every figure is drawn whole, none as the cut mark.
TEST_F(BuchungsmaskeTest, SaldenMitPlatzZeigenJedeZahlGanz)
{
    programm().ProgrammSchrift = Schrift{QStringLiteral("Tahoma"), 10, false};
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('4200', 'Instandhaltung', 'A')"));
    ausfuehren(QStringLiteral("UPDATE Kontenwerte SET ABSoll = 40537.52 WHERE KontoNr = '1200'"));
    buchen({1, QDate(2020, 12, 20), "1200", "4200", "", 1190000, 1190000, 0, true, "", "", "", "0001"});
    QMdiArea flaeche;
    auto* m = new Buchungsmaske;
    flaeche.addSubWindow(m)->showMaximized();
    flaeche.resize(1024, 703);
    flaeche.show();
    QApplication::setActiveWindow(&flaeche);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&flaeche));
    zeileKlicken(*m, 0);
    QApplication::processEvents();
    if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
        m->grab().save(fotos + QStringLiteral("/salden_mit_platz_1024.png"));
    // (Side, row, column) and the figure: the bank's balance before, the booking on its credit
    // side and the balance after; the expense account's booking and balance after.
    struct Fall {
        int seite, zeile, spalte;
        const char* zahl;
    };
    const Fall faelle[] = {{0, 0, 1, "40.537,52"}, {0, 1, 2, "1.190.000,00"}, {0, 2, 2, "1.149.462,48"},
                           {1, 1, 1, "1.190.000,00"}, {1, 2, 1, "1.190.000,00"}};
    QStringList gezeichnet[2];
    for (int s = 0; s < 2; ++s) {
        auto* t = m->findChild<QTableWidget*>(QStringLiteral("TKonto%1").arg(s));
        ASSERT_TRUE(t && t->isVisible());
        for (const auto& [raum, text] : zellbilder(t)) {
            if (!text.contains(QRegularExpression(QStringLiteral("[0-9#]")))) continue;
            gezeichnet[s] << text;
            // Within the style's margins of the room it draws in.
            EXPECT_LE(QFontMetricsF(t->font()).horizontalAdvance(text) + 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1),
                      raum.width())
                << s << ": \"" << text.toStdString() << "\"";
        }
        // The row names keep their room: their margins (no focus frame) and the grid line.
        const int rand = 2 * t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        for (int z = 0; z < 3; ++z)
            EXPECT_LE(std::ceil(QFontMetricsF(t->font()).horizontalAdvance(t->item(z, 0)->text())) + rand, t->columnWidth(0)) << s;
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zahl);
        EXPECT_EQ(saldo(*m, f.seite, f.zeile, f.spalte), QString::fromUtf8(f.zahl));
        EXPECT_TRUE(gezeichnet[f.seite].contains(QString::fromUtf8(f.zahl))) << gezeichnet[f.seite].join(u'|').toStdString();
    }
}

// A heading wider than the names below it: where the figures have the room beside the names,
// the heading's room gives way and both figures show whole, the heading shortened.
TEST_F(BuchungsmaskeTest, SaldenKopfraumWeichtVorEinerZahl)
{
    QWidget rahmen;
    auto* t = new buchung::Saldentabelle(QStringLiteral("Buchungsjahr 2020 bis 2021"), &rahmen);
    const char* texte[] = {"40.537,52", "1.149.462,48"};
    for (int s = 1; s <= 2; ++s) {
        auto* zelle = new QTableWidgetItem(QString::fromUtf8(texte[s - 1]));
        zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(s == 1 ? 0 : 2, s, zelle);
    }
    t->setGeometry(0, 0, 236, t->sizeHint().height());
    rahmen.resize(240, t->height());
    rahmen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rahmen));
    ASSERT_GT(t->horizontalHeader()->sectionSizeHint(0), t->columnWidth(0));   // the heading gave way
    const QStringList gezeichnet = gezeichneteZahlen(t);
    EXPECT_EQ(gezeichnet, (QStringList{QStringLiteral("40.537,52"), QStringLiteral("1.149.462,48")}));
    const int rand = 2 * t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
    EXPECT_LE(std::ceil(QFontMetricsF(t->font()).horizontalAdvance(QStringLiteral("Neusaldo"))) + rand, t->columnWidth(0));
}

// A balance of the currency's own size beside a small one in a grid as narrow as the window gives it
// at 1024 x 703: the wide figure does not take the other column away. Both amount columns keep
// their headings, and each figure is drawn whole or as the cut mark, never left out.
TEST_F(BuchungsmaskeTest, SaldenLassenJederBetragsspalteIhrenPlatz)
{
    struct Fall {
        const char* soll;
        const char* haben;
    };
    const Fall faelle[] = {{"3.272,50", "-922.337.203.685.477,58"}, {"922.337.203.685.477,58", "3.272,50"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.soll) + " | " + fall.haben);
        QWidget rahmen;
        auto* t = new buchung::Saldentabelle(QStringLiteral("2026"), &rahmen);
        const char* texte[] = {fall.soll, fall.haben};
        for (int s = 1; s <= 2; ++s) {
            auto* zelle = new QTableWidgetItem(QString::fromUtf8(texte[s - 1]));
            zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(0, s, zelle);
        }
        t->setGeometry(0, 0, 236, t->sizeHint().height());
        rahmen.resize(240, t->height());
        rahmen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rahmen));
        for (int s = 1; s <= 2; ++s)
            EXPECT_GE(t->columnWidth(s), t->horizontalHeader()->sectionSizeHint(s)) << t->horizontalHeaderItem(s)->text().toStdString();
        QStringList gezeichnet;
        const QFontMetricsF masse(t->font());
        for (const auto& [raum, text] : zellbilder(t)) {
            if (!text.contains(QRegularExpression(QStringLiteral("[0-9#]")))) continue;
            gezeichnet << text;
            EXPECT_TRUE(text.count(u'#') == text.size() || masse.horizontalAdvance(text) <= raum.width()) << text.toStdString() << " in " << raum.width();
        }
        EXPECT_EQ(gezeichnet.size(), 2) << gezeichnet.join(u'|').toStdString();
        // The mouse resting on a figure drawn as the cut mark shows it whole.
        for (int s = 1; s <= 2; ++s) {
            const QRect zelle = t->visualRect(t->model()->index(0, s));
            if (masse.horizontalAdvance(t->item(0, s)->text()) <= zelle.width()) continue;
            QToolTip::hideText();
            const QPoint p = zelle.center();
            QHelpEvent e(QEvent::ToolTip, p, t->viewport()->mapToGlobal(p));
            QApplication::sendEvent(t->viewport(), &e);
            EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), t->item(0, s)->text());
            QToolTip::hideText();
        }
    }
}

// A grid with room for the names and one figure of seven digits, not two: the balances before
// and after show whole, the booking's own amount on the other side as the cut mark, whichever side
// the balances stand on.
TEST_F(BuchungsmaskeTest, SaldenBehaltenIhrenPlatzVorDemBuchungsbetrag)
{
    struct Fall {
        int saldoSpalte;   // the column of "Vorsaldo" and "Neusaldo"; the booking in the other
    };
    for (const Fall fall : {Fall{1}, Fall{2}}) {
        SCOPED_TRACE(fall.saldoSpalte == 1 ? "balances in Soll" : "balances in Haben");
        QWidget rahmen;
        auto* t = new buchung::Saldentabelle(QStringLiteral("2026"), &rahmen);
        const auto setzen = [t](int z, int s, const char* text) {
            auto* zelle = new QTableWidgetItem(QString::fromUtf8(text));
            zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(z, s, zelle);
        };
        setzen(0, fall.saldoSpalte, "2.720.749,16");
        setzen(1, 3 - fall.saldoSpalte, "1.234.567,89");
        setzen(2, fall.saldoSpalte, "1.486.181,27");
        // Short of both figures' room by a few pixels.
        const int breite = t->spaltenBedarf(0, false) + t->spaltenBedarf(1, false) + t->spaltenBedarf(2, false) - 6;
        t->setGeometry(0, 0, breite + 2 * t->frameWidth(), t->sizeHint().height());
        rahmen.resize(t->width() + 4, t->height());
        rahmen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rahmen));
        const QStringList gezeichnet = gezeichneteZahlen(t);
        EXPECT_TRUE(gezeichnet.contains(QStringLiteral("2.720.749,16"))) << gezeichnet.join(u'|').toStdString();
        EXPECT_TRUE(gezeichnet.contains(QStringLiteral("1.486.181,27"))) << gezeichnet.join(u'|').toStdString();
        EXPECT_FALSE(gezeichnet.contains(QStringLiteral("1.234.567,89"))) << gezeichnet.join(u'|').toStdString();
    }
}

// The reserve and free-booking switches, reached by Tab after the amounts: each names itself in
// the status band with " ein/aus", is yellow while it has the focus when inputs are highlighted,
// and Enter moves on from it.
TEST_F(BuchungsmaskeTest, SchalterNennenSichImStatusbandUndLeuchten)
{
    auto& option = programm().ProgrammOptionen.EingabefelderHervorheben;
    const bool vorher = option;
    option = true;
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("1"), QStringLiteral("100"));
    auto* ruecklage = m.findChild<QCheckBox*>(QStringLiteral("Rücklagenausgabe"));
    auto* frei = m.findChild<QCheckBox*>(QStringLiteral("FreieBuchung"));
    const QColor gelb(255, 255, 0);
    const auto gelbIst = [&](QWidget* w) { return w->autoFillBackground() && w->palette().color(QPalette::Window) == gelb; };
    const auto status = [&] { return antworten->statusTexte.value(antworten->statusTexte.size() - 1); };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ruecklage) << fokusName();
    EXPECT_EQ(status(), QStringLiteral("Buchung ist eine Ausgabe aus der Instandhaltungsrücklage ein/aus"));
    EXPECT_TRUE(gelbIst(ruecklage));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), frei) << fokusName();
    EXPECT_EQ(status(), QStringLiteral("Freie Buchung mit beliebigen Konten ein/aus"));
    EXPECT_TRUE(gelbIst(frei));
    EXPECT_FALSE(gelbIst(ruecklage));
    enter();
    EXPECT_EQ(QApplication::focusWidget(), m.findChild<QPushButton*>(QStringLiteral("Command1"))) << fokusName();
    EXPECT_FALSE(gelbIst(frei));
    option = vorher;
}

// The side of the booking by its keys: E, S and keypad plus choose the option storing "0", A, H
// and keypad minus the one storing "-1", wherever "EASeitentausch" put them.
TEST_F(BuchungsmaskeTest, SeitentastenWaehlenNachGespeichertemWert)
{
    programm().ProgrammOptionen.EASeitentausch = true;
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    auto* ea = m.findChild<ui::SSDBOptSet*>(QStringLiteral("SSDBOptSet1_0"));
    EXPECT_EQ(ea->OptionCaption(0), QStringLiteral("&Ausgabe"));
    EXPECT_EQ(ea->OptionValue(0), QStringLiteral("-1"));
    ea->findChildren<QRadioButton*>().value(0)->setFocus();
    ASSERT_TRUE(ea->isAncestorOf(QApplication::focusWidget()));
    struct Fall {
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        const char* wert;
    };
    for (const Fall& fall : {Fall{Qt::Key_A, {}, "-1"}, Fall{Qt::Key_E, {}, "0"}, Fall{Qt::Key_H, {}, "-1"}, Fall{Qt::Key_S, {}, "0"},
                             Fall{Qt::Key_Minus, Qt::KeypadModifier, "-1"}, Fall{Qt::Key_Plus, Qt::KeypadModifier, "0"}}) {
        QTest::keyClick(QApplication::focusWidget(), fall.taste, fall.mod);
        EXPECT_EQ(ea->Value().toString(), QString::fromLatin1(fall.wert)) << fall.taste;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_EQ(ea->Index(), 0);   // "A" is the first option with the sides swapped
}

namespace {
// Types another account into an account field of the open entry and leaves it as a user does.
void kontoTippen(Buchungsmaske& m, const char* feld, const char* nr)
{
    QLineEdit* e = konto(m, feld);
    QTest::mouseClick(e, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), e) << fokusName();
    e->selectAll();
    tippen(QString::fromLatin1(nr));
    enter();
}
// Types an amount into an amount field and leaves it with Tab.
void betragTippen(Buchungsmaske& m, const char* feld, const char* betrag)
{
    QLineEdit* e = zeile(m, feld);
    QTest::mouseClick(e, Qt::LeftButton);
    ASSERT_TRUE(fokusIn(el(m, feld))) << fokusName();
    e->selectAll();
    tippen(QString::fromLatin1(betrag));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}
void optionKlicken(Buchungsmaske& m, const char* gruppe, const QString& text)
{
    // On its round mark: the button takes clicks on its mark and caption only.
    for (QRadioButton* r : el(m, gruppe)->findChildren<QRadioButton*>())
        if (r->text() == text) return QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->height() / 2, r->height() / 2));
    ADD_FAILURE() << "no option " << text.toStdString();
}
// The VAT part of the entry: account, rate, VAT amount, net, gross as shown.
QString ustFelder(Buchungsmaske& m)
{
    return QStringList{feldText(m, "KontoUSt").section(u' ', 0, 0), m.findChild<QLabel*>(QStringLiteral("UStProzentSatz"))->text(),
                       feldText(m, "TDBNumber1_1"), feldText(m, "TDBNumber1_2"), feldText(m, "TDBNumber1_0")}
        .join(u'|');
}
} // namespace

// The VAT goes with the counter account: another counter account brings its own automatic VAT or
// none, while another account on the other side leaves the VAT alone; a template brings its own
// VAT account. What the entry shows is what the journal row holds.
TEST_F(BuchungsmaskeTest, UmsatzsteuerFolgtDemGegenkonto)
{
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    for (const char* sql : {"INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1210', 'Bank 2', 'B')",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, UStProzent) VALUES ('1571', 'Vorsteuer 7%', 'V', 7)",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, UStProzent) VALUES ('1576', 'Vorsteuer 19%', 'V', 19)",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1600', 'Verbindlichkeiten', 'S')",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, AutomatikUSt) VALUES ('4200', 'Raumkosten', 'A', '1576')",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, AutomatikUSt) VALUES ('4300', 'Bürobedarf', 'A', '1571')",
                            "INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, UStKonto, UStProzent, Brutto, Rechenart, EA) "
                            "VALUES (9, 'Büromaterial', '4200', '1571', 7, 107, 'B', True)"})
        ausfuehren(QString::fromUtf8(sql));
    auto gebucht = [this](const QString& felder) {
        return wert(QStringLiteral("SELECT %1 FROM Journal WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)").arg(felder)).toString();
    };
    const QString felder = QStringLiteral("Ausgangskonto & '|' & Gegenkonto & '|' & IIF(ISNULL(UStKonto), '-', UStKonto) & '|' & "
                                          "IIF(ISNULL(UStProzent), '-', UStProzent) & '|' & UStBetrag & '|' & Netto & '|' & Brutto");
    Buchungsmaske m;
    zeigen(m);

    // The payment of an invoice first typed against the expense, then against the supplier.
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("0010"), QStringLiteral("119"), QStringLiteral("03.04.2020"), "1200", "4200");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ustFelder(m), QStringLiteral("1576|19|19,00|100,00|119,00"));
    kontoTippen(m, "KontoGegen", "4300");   // another automatic VAT
    EXPECT_EQ(ustFelder(m), QStringLiteral("1571|7|7,79|111,21|119,00"));
    kontoTippen(m, "KontoAusgang", "1210");   // the other side: the VAT stays
    EXPECT_EQ(ustFelder(m), QStringLiteral("1571|7|7,79|111,21|119,00"));
    kontoTippen(m, "KontoGegen", "1600");   // no automatic VAT: none at all
    EXPECT_EQ(ustFelder(m), QStringLiteral("|0|0,00|119,00|119,00"));
    optionKlicken(m, "SSDBOptSet1_0", QStringLiteral("&Ausgabe"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(gebucht(felder), QStringLiteral("1210|1600|-|-|0|119|119"));

    // Kind "Netto" at 19 %: the net amount stays, the VAT goes, gross becomes net.
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    kontoTippen(m, "KontoGegen", "4200");
    optionKlicken(m, "SSDBOptSet1_1", QStringLiteral("Netto"));
    betragTippen(m, "TDBNumber1_2", "100");
    EXPECT_EQ(ustFelder(m), QStringLiteral("1576|19|19,00|100,00|119,00"));
    kontoTippen(m, "KontoGegen", "1600");
    EXPECT_EQ(ustFelder(m), QStringLiteral("|0|0,00|100,00|100,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(gebucht(felder), QStringLiteral("1210|1600|-|-|0|100|100"));
    EXPECT_EQ(gebucht(QStringLiteral("Rechenart")), QStringLiteral("N"));

    // A template brings its own VAT account, not the automatic one of its counter account.
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(fokusIn(el(m, "VorlageNr"))) << fokusName();
    tippen(QStringLiteral("9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(feldText(m, "KontoGegen"), QStringLiteral("4200 Raumkosten"));
    EXPECT_EQ(ustFelder(m), QStringLiteral("1571|7|7,00|100,00|107,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(gebucht(felder), QStringLiteral("1210|4200|1571|7|7|100|107"));
}

namespace {
// Leaves the options dialog with `schritt` done and OK.
void optionenSetzen(Buchungsmaske& m, std::function<void(buchung::BuchungsOptionen*)> schritt)
{
    imFenster<buchung::BuchungsOptionen>([schritt](buchung::BuchungsOptionen* d) {
        QApplication::setActiveWindow(d);
        schritt(d);
        klick(d->Command1[1]);
    });
    QTest::keyClick(ansicht(m), Qt::Key_O, Qt::AltModifier);
    QApplication::setActiveWindow(&m);
    QApplication::processEvents();
}
void ankreuzen(QListWidget* l, int zeile, bool an) { l->item(zeile)->setCheckState(an ? Qt::Checked : Qt::Unchecked); }
} // namespace

// The display options act at once after "Optionen": the side captions and their order, the
// navigation bar's bookmark buttons and the balances beside the booking.
TEST_F(BuchungsmaskeTest, AnzeigeoptionenWirkenNachOptionen)
{
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, true});
    buchen({2, QDate(2020, 4, 4), "1200", "8400", "", 60, 60, 0, false});
    Buchungsmaske m;
    zeigen(m);
    auto* ea = m.findChild<ui::SSDBOptSet*>(QStringLiteral("SSDBOptSet1_0"));
    auto* leiste = m.findChild<ui::SSDBData*>(QStringLiteral("SSDBData1"));
    zeileKlicken(m, 0);
    EXPECT_EQ(ea->OptionCaption(0), QStringLiteral("&Einnahme"));
    EXPECT_FALSE(leiste->BookmarkButtons());
    EXPECT_EQ(saldo(m, 0, 2, 1), QStringLiteral("450,00"));

    optionenSetzen(m, [](buchung::BuchungsOptionen* d) {
        d->Combo2->setCurrentIndex(1);               // "Soll/Haben"
        ankreuzen(d->SonstigeOptionen, 0, true);     // the sides swapped
        ankreuzen(d->SonstigeOptionen, 5, false);    // the bar with its bookmark buttons
        d->WeitereOptionen[8]->setChecked(false);    // no balances
    });
    EXPECT_EQ(ea->OptionCaption(0), QStringLiteral("&Haben"));
    EXPECT_EQ(ea->OptionValue(0), QStringLiteral("-1"));
    EXPECT_EQ(ea->OptionCaption(1), QStringLiteral("&Soll"));
    EXPECT_EQ(ea->Index(), 0);   // the row's expense is on the first option now
    EXPECT_TRUE(leiste->BookmarkButtons());
    zeileKlicken(m, 1);
    EXPECT_EQ(saldo(m, 0, 2, 1), QString());
    EXPECT_EQ(saldo(m, 0, 1, 1), QStringLiteral("60,00"));   // the booking itself is still shown
    EXPECT_EQ(ea->Index(), 1);

    optionenSetzen(m, [](buchung::BuchungsOptionen* d) {
        d->Combo2->setCurrentIndex(2);               // "+/-"
        ankreuzen(d->SonstigeOptionen, 0, false);
        d->WeitereOptionen[8]->setChecked(true);
    });
    EXPECT_EQ(ea->OptionCaption(0), QStringLiteral("+ &Zugang"));
    EXPECT_EQ(ea->OptionCaption(1), QStringLiteral("- &Abgang"));
    EXPECT_EQ(saldo(m, 0, 2, 1), QStringLiteral("510,00"));
    // In an entry the bar has no bookmark buttons.
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    EXPECT_FALSE(leiste->BookmarkButtons());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

namespace {
void vorlagenAnlegen(MandantTest&, db::Database& d)
{
    for (const char* sql : {"INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, Rechenart, EA) VALUES (5, 'Hausgeld', '8400', 'B', False)",
                            "INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, Rechenart, EA) VALUES (7, 'Kaution', '1200', 'N', True)",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1000', 'Kasse', 'B')"})
        d.Execute(QString::fromUtf8(sql), db::dbFailOnError);
}
} // namespace

// The template options: "bei Feldwechsel" inserts a typed number only when the field is left,
// else a choice in the open list inserts when the list closes; the booking text completes from
// the templates unless "ohne Auto-Füll", and a completed text brings its template only without
// "Buchungstext ohne Vorlage einsetzen".
TEST_F(BuchungsmaskeTest, VorlagenoptionenBestimmenWannEingesetztWird)
{
    vorlagenAnlegen(*this, datenbank());
    auto& po = programm().ProgrammOptionen;
    Buchungsmaske m;
    zeigen(m);
    auto* gegen = m.findChild<ui::TDBCombo*>(QStringLiteral("KontoGegen"));
    auto* nr = m.findChild<ui::TDBCombo*>(QStringLiteral("VorlageNr"));
    auto* text = m.findChild<ui::TDBCombo*>(QStringLiteral("VorlageText"));
    auto neu = [&] {
        if (m.eingabemodus()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
    };

    // "bei Feldwechsel" on: typing inserts nothing until the field is left.
    neu();
    nr->editFeld()->setFocus();
    tippen(QStringLiteral("5"));
    EXPECT_TRUE(gegen->Text().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(gegen->Text(), QStringLiteral("8400 Erlöse"));
    EXPECT_EQ(text->Text(), QStringLiteral("Hausgeld"));

    // Off: a choice in the open list inserts once the list closes.
    po.VorlagenEinsetzungbeiFeldwechsel = false;
    neu();
    listenZeileWaehlen(nr, 1);   // template 7
    EXPECT_EQ(gegen->Text(), QStringLiteral("1200 Bank"));
    EXPECT_EQ(text->Text(), QStringLiteral("Kaution"));
    EXPECT_EQ(m.findChild<ui::SSDBOptSet*>(QStringLiteral("SSDBOptSet1_1"))->Index(), 2);   // Netto
    // The template's account stays locked until its text is typed away, and is free at once.
    EXPECT_FALSE(gegen->isEnabled());
    QTest::mouseClick(text->editFeld(), Qt::LeftButton);
    QTest::keyClick(text->editFeld(), Qt::Key_End);
    tippen(QStringLiteral("x"));
    EXPECT_TRUE(gegen->isEnabled());

    // The booking text completes from the templates; the completed text alone brings nothing.
    neu();
    text->editFeld()->setFocus();
    tippen(QStringLiteral("Hau"));
    EXPECT_EQ(text->Text(), QStringLiteral("Hausgeld"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(gegen->Text().isEmpty());
    // Without "Buchungstext ohne Vorlage einsetzen" it does.
    po.BuchungstextAutoFuellohneVorlageneinsetzung = false;
    neu();
    text->editFeld()->setFocus();
    tippen(QStringLiteral("Hau"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(gegen->Text(), QStringLiteral("8400 Erlöse"));
    EXPECT_EQ(nr->Text(), QStringLiteral("5"));
    // "ohne Auto-Füll": typed text stays as typed.
    po.BuchungstextohneAutoFuell = true;
    neu();
    text->editFeld()->setFocus();
    tippen(QStringLiteral("Hau"));
    EXPECT_EQ(text->Text(), QStringLiteral("Hau"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(gegen->Text().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// A completion of the booking text is taken back by a key that takes away (Backspace, Delete,
// Ctrl+X, undo): the text the user left is the one booked, and no template comes with it.
TEST_F(BuchungsmaskeTest, EinErgaenzterBuchungstextWirdMitDerLoeschtasteZurueckgenommen)
{
    for (const char* sql : {"INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, Rechenart, EA) VALUES (5, 'Miete Sollstellung', '8400', 'B', False)",
                            "INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, Rechenart, EA) VALUES (6, 'Zahlungseingang Miete', '8400', 'B', False)"})
        ausfuehren(QString::fromUtf8(sql));
    programm().ProgrammOptionen.BuchungstextAutoFuellohneVorlageneinsetzung = false;
    struct Fall {
        const char* name;
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        const char* text;
    };
    const Fall faelle[] = {
        {"Rücktaste", Qt::Key_Backspace, Qt::NoModifier, "Miete"},
        {"Entf", Qt::Key_Delete, Qt::NoModifier, "Zahlung"},
        {"Strg+X", Qt::Key_X, Qt::ControlModifier, "Miete"},
        {"Strg+Z", Qt::Key_Z, Qt::ControlModifier, "Zahlung"},
    };
    Buchungsmaske m;
    zeigen(m);
    auto* text = m.findChild<ui::TDBCombo*>(QStringLiteral("VorlageText"));
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        buchungTippen(m, QStringLiteral("T1"), QStringLiteral("50"), QStringLiteral("03.04.2020"), "1200", "8400", false, [&] {
            ASSERT_TRUE(fokusIn(text)) << fokusName();
            tippen(QString::fromUtf8(fall.text));
            ASSERT_NE(text->Text(), QString::fromUtf8(fall.text));   // completed
            QTest::keyClick(QApplication::focusWidget(), fall.taste, fall.mit);
            EXPECT_EQ(text->Text(), QString::fromUtf8(fall.text));
        });
        EXPECT_EQ(text->Text(), QString::fromUtf8(fall.text));
        EXPECT_TRUE(feldText(m, "VorlageNr").isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)")).toString(),
                  QString::fromUtf8(fall.text));
        EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Vorlagennummer FROM Journal WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)"))));
    }
}

// The number field's drop-down offers the next number of every circle; "+" and "-" count;
// choosing a circle during an entry takes its next number.
TEST_F(BuchungsmaskeTest, BelegnummerListeUndKreislaufWahl)
{
    belegkreislauf().Belegkreislaeufe[3] = QStringLiteral("R-0099");
    BelegkreislaufLesenSchreiben(true);
    Buchungsmaske m;
    zeigen(m);
    auto* beleghoch = m.findChild<ui::TDBCombo*>(QStringLiteral("Beleghoch"));
    EXPECT_EQ(beleghoch->Text(), QStringLiteral("aus Kreislauf 0"));
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    auto* nummer = m.findChild<ui::TDBCombo*>(QStringLiteral("BelegNummer"));
    QTableView* liste = nummer->liste()->ansicht();
    EXPECT_EQ(liste->model()->index(3, 0).data().toString(), QStringLiteral("R-0100"));
    EXPECT_EQ(liste->model()->index(3, 1).data().toString(), QStringLiteral("3"));
    listenZeileWaehlen(nummer, 3);
    EXPECT_EQ(nummer->Text(), QStringLiteral("R-0100"));
    nummer->editFeld()->setFocus();
    tippen(QStringLiteral("+"));
    EXPECT_EQ(nummer->Text(), QStringLiteral("R-0101"));
    tippen(QStringLiteral("--"));
    EXPECT_EQ(nummer->Text(), QStringLiteral("R-0099"));
    // The active circle stays 0 by picking a number; choosing circle 3 makes it active.
    EXPECT_EQ(mandant().MandantOptionen.AktuellerBelegkreislauf, 0);
    listenZeileWaehlen(beleghoch, 4);
    EXPECT_EQ(mandant().MandantOptionen.AktuellerBelegkreislauf, 3);
    EXPECT_EQ(nummer->Text(), QStringLiteral("R-0100"));
    listenZeileWaehlen(beleghoch, 0);   // "ausgeschaltet"
    EXPECT_FALSE(mandant().MandantOptionen.Beleghoch);
    EXPECT_EQ(mandant().MandantOptionen.AktuellerBelegkreislauf, 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// The balances follow the document number however it changes during an entry: a circle chosen,
// "+" and "-": a booking of that day with a number between the two counts before the new one.
TEST_F(BuchungsmaskeTest, SaldenFolgenDerBelegnummerAusDemKreislauf)
{
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 100, 100, 0, false, "", "", "", "5000"});
    belegkreislauf().Belegkreislaeufe[3] = QStringLiteral("R-0099");
    BelegkreislaufLesenSchreiben(true);
    Buchungsmaske m;
    zeigen(m);
    auto* beleghoch = m.findChild<ui::TDBCombo*>(QStringLiteral("Beleghoch"));
    auto* nummer = m.findChild<ui::TDBCombo*>(QStringLiteral("BelegNummer"));
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("0001"), QStringLiteral("10"));
    ASSERT_EQ(saldo(m, 0, 0, 1), QStringLiteral("500,00"));   // "5000" comes after "0001"
    listenZeileWaehlen(beleghoch, 4);
    ASSERT_EQ(nummer->Text(), QStringLiteral("R-0100"));
    EXPECT_EQ(saldo(m, 0, 0, 1), QStringLiteral("600,00"));
    EXPECT_EQ(saldo(m, 0, 2, 1), QStringLiteral("610,00"));
    // Counted down to a number before "5000" by the keys, and back.
    QTest::mouseClick(nummer->editFeld(), Qt::LeftButton);
    nummer->editFeld()->selectAll();
    tippen(QStringLiteral("4999"));
    tippen(QStringLiteral("-"));
    EXPECT_EQ(nummer->Text(), QStringLiteral("4998"));
    EXPECT_EQ(saldo(m, 0, 0, 1), QStringLiteral("500,00"));
    tippen(QStringLiteral("++++"));
    EXPECT_EQ(nummer->Text(), QStringLiteral("5002"));
    EXPECT_EQ(saldo(m, 0, 0, 1), QStringLiteral("600,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// Two templates of one text: the one inserted by its number is the row the text field stands on,
// so opening the text's list and taking its row again keeps that template.
TEST_F(BuchungsmaskeTest, EineEingesetzteVorlageBleibtNebenEinerGleichlautenden)
{
    for (const char* sql : {"INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, Rechenart, EA) VALUES (5, 'Miete', '8400', 'B', False)",
                            "INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, Rechenart, EA) VALUES (7, 'Miete', '1200', 'B', False)"})
        ausfuehren(QString::fromUtf8(sql));
    Buchungsmaske m;
    zeigen(m);
    auto* gegen = m.findChild<ui::TDBCombo*>(QStringLiteral("KontoGegen"));
    auto* nr = m.findChild<ui::TDBCombo*>(QStringLiteral("VorlageNr"));
    auto* text = m.findChild<ui::TDBCombo*>(QStringLiteral("VorlageText"));
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    QTest::mouseClick(nr->editFeld(), Qt::LeftButton);
    tippen(QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(gegen->Text(), QStringLiteral("1200 Bank"));
    ASSERT_EQ(text->Text(), QStringLiteral("Miete"));
    // The text's list opens on template 7's row; Enter takes it again.
    QTest::mouseClick(text->editFeld(), Qt::LeftButton);
    QTest::keyClick(text->editFeld(), Qt::Key_F4);
    ASSERT_TRUE(text->IsOpen());
    QTest::keyClick(text->liste()->ansicht(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(nr->Text(), QStringLiteral("7"));
    EXPECT_EQ(gegen->Text(), QStringLiteral("1200 Bank"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// A stored text and document number are shown as stored, beside a template or a circle's number
// that differs only in case, and a change tabbed through them keeps them so; F6 copies them so.
TEST_F(BuchungsmaskeTest, GespeicherteTexteInIhrerSchreibweise)
{
    ausfuehren(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, Rechenart, EA) VALUES (5, 'Miete', '8400', 'B', False)"));
    belegkreislauf().Belegkreislaeufe[3] = QStringLiteral("R-0099");
    BelegkreislaufLesenSchreiben(true);
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false, "", "", "", "r-0100"});
    buchen({2, QDate(2020, 4, 4), "1200", "8400", "", 60, 60, 0, false, "", "", "", "7"});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'miete' WHERE LfdNr = 1"));
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'Strom' WHERE LfdNr = 2"));
    Buchungsmaske m;
    zeigen(m);
    auto* nummer = m.findChild<ui::TDBCombo*>(QStringLiteral("BelegNummer"));
    auto* text = m.findChild<ui::TDBCombo*>(QStringLiteral("VorlageText"));
    // An entry opened and ended once: the lists of templates and numbers are read.
    zeileKlicken(m, 1);
    QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(m.eingabemodus());
    zeileKlicken(m, 0);
    EXPECT_EQ(nummer->Text(), QStringLiteral("r-0100"));
    EXPECT_EQ(text->Text(), QStringLiteral("miete"));
    QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus());
    EXPECT_EQ(text->Text(), QStringLiteral("miete"));
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal WHERE LfdNr = 1")).toString(), QStringLiteral("miete"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Belegnummer FROM Journal WHERE LfdNr = 1")).toString(), QStringLiteral("r-0100"));
}

// Every label with an access key has its field: Alt and the letter move there, and no "&" shows.
TEST_F(BuchungsmaskeTest, ZugriffstastenDerBeschriftungenFuehrenZumFeld)
{
    Buchungsmaske m;
    zeigen(m);
    for (QLabel* l : m.findChildren<QLabel*>()) {
        if (l->text().contains(u'&')) {
            EXPECT_TRUE(l->buddy()) << l->text().toStdString();
        }
    }
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    struct Fall {
        Qt::Key taste;
        const char* feld;
    };
    for (const Fall& f : {Fall{Qt::Key_N, "BelegNummer"}, Fall{Qt::Key_T, "VorlageText"}, Fall{Qt::Key_V, "VorlageNr"},
                          Fall{Qt::Key_K, "KontoAusgang"}, Fall{Qt::Key_G, "KontoGegen"}, Fall{Qt::Key_B, "TDBNumber1_0"},
                          Fall{Qt::Key_D, "TDBDate1"}}) {
        QTest::keyClick(QApplication::focusWidget(), f.taste, Qt::AltModifier);
        EXPECT_TRUE(fokusIn(el(m, f.feld))) << f.feld << " " << fokusName();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // The open-item dialog's labels too.
    buchung::BuchungOPAngaben d;
    for (QLabel* l : d.findChildren<QLabel*>()) {
        if (l->text().contains(u'&')) {
            EXPECT_TRUE(l->buddy()) << l->text().toStdString();
        }
    }
}

// A booking asked for by another window is shown at the first activation, whatever its month.
TEST_F(BuchungsmaskeTest, DatenZeigtDieGewuenschteBuchungImGanzenJahr)
{
    mandant().MandantOptionen.AktuellerZeitraum = 1;   // January
    buchen({1, QDate(2020, 1, 3), "1200", "8400", "", 10, 10, 0, false});
    buchen({7, QDate(2020, 9, 9), "1200", "8400", "", 70, 70, 0, false});
    buchen({8, QDate(2020, 10, 9), "1200", "8400", "", 80, 80, 0, false});
    Buchungsmaske m;
    m.Daten(7);
    zeigen(m);
    EXPECT_EQ(zeilen(m), 3);
    EXPECT_EQ(m.aktuelleLfdNr(), 7);
    EXPECT_EQ(feldText(m, "TDBNumber1_0"), QStringLiteral("70,00"));
    EXPECT_EQ(m.findChild<ui::TDBCombo*>(QStringLiteral("Zeitraum"))->Text(), QStringLiteral("Jahr 2020"));
}
namespace {

// A building with one flat let to one tenant.
void mieterAnlegen(MandantTest& t, db::Database& d)
{
    for (const char* sql : {"INSERT INTO Objekt ([GebäudeNr], Suchname) VALUES ('1', 'Haus Linde')",
                            "INSERT INTO Objekt ([GebäudeNr], Suchname) VALUES ('2', 'Haus Eiche')",
                            "INSERT INTO Wohnung (ObjektNr, WohnungNr, Suchname) VALUES (2, '1', 'EG links')",
                            "INSERT INTO Personenkonten (OPKontoNr, Suchname) VALUES ('10001', 'Meier')",
                            "INSERT INTO Belegung (WohnungNr, Art, AdressNr, Leerstand) VALUES (1, 'M', 1, False)"})
        d.Execute(QString::fromUtf8(sql), db::dbFailOnError);
    Q_UNUSED(t);
}

} // namespace

namespace {
// Opens a combo's list with F4 as a user does; closed again by the caller.
ui::TDBCombo* aufklappen(Buchungsmaske& m, const char* name)
{
    auto* c = m.findChild<ui::TDBCombo*>(QString::fromUtf8(name));
    QTest::mouseClick(c->editFeld(), Qt::LeftButton);
    QTest::keyClick(c->editFeld(), Qt::Key_F4);
    EXPECT_TRUE(c->IsOpen()) << name;
    return c;
}
void zuklappen(ui::TDBCombo* c)
{
    QTest::keyClick(c->liste()->ansicht(), Qt::Key_Escape);
    QApplication::processEvents();
}
int twips(double t) { return ui::twipsZuPixelX(t); }
double twipsVon(int px) { return ui::pixelZuTwipsX(px); }
} // namespace

// Opened, every list of the window is as wide as its field and the window give it: the account
// and template lists their visible columns and 350 twips, at most 0.9 of the window's panel,
// with every entry whole; the number, circle and flat lists about twice their field, their
// columns headed and as wide as the field.
TEST_F(BuchungsmaskeTest, AufgeklappteListenHabenIhreBreite)
{
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1210', 'Bank Sparkasse Musterstadt "
                              "Girokonto Verwaltung', 'B')"));
    mieterAnlegen(*this, datenbank());
    Buchungsmaske m;
    zeigen(m);
    QWidget* panel = el(m, "ElasticOne1");

    // Outside an entry the circle's list can be opened.
    ui::TDBCombo* hoch = aufklappen(m, "Beleghoch");
    EXPECT_EQ(hoch->liste()->ansicht()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Einstellung"));
    EXPECT_EQ(hoch->liste()->ansicht()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Aktueller Wert"));
    EXPECT_TRUE(hoch->liste()->ansicht()->isColumnHidden(2));
    EXPECT_NEAR(hoch->liste()->width(), twips(2.2 * twipsVon(hoch->width())), 1);
    EXPECT_NEAR(hoch->liste()->ansicht()->columnWidth(1), hoch->width(), 1);
    zuklappen(hoch);

    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    // The document number's list, filled anew for the entry, keeps its headings.
    ui::TDBCombo* nummer = aufklappen(m, "BelegNummer");
    EXPECT_EQ(nummer->liste()->ansicht()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Beleg-Nr"));
    EXPECT_EQ(nummer->liste()->ansicht()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("aus Kreislauf"));
    EXPECT_NEAR(nummer->liste()->width(), twips(2 * twipsVon(nummer->width()) + 200), 1);
    EXPECT_NEAR(nummer->liste()->ansicht()->columnWidth(0), nummer->width(), 1);
    zuklappen(nummer);
    ui::TDBCombo* wohnung = aufklappen(m, "Wohnung");
    EXPECT_NEAR(wohnung->liste()->width(), twips(2.2 * twipsVon(wohnung->width())), 1);
    zuklappen(wohnung);

    // Wide and narrow windows: the list as its columns need, or cut at 0.9 of the panel.
    for (int breite : {1000, 520}) {
        SCOPED_TRACE(breite);
        m.resize(breite, 700);
        QApplication::processEvents();
        for (const char* name : {"KontoAusgang", "KontoGegen", "VorlageNr", "VorlageText"}) {
            SCOPED_TRACE(name);
            ui::TDBCombo* c = aufklappen(m, name);
            double summe = 0;
            for (int i = 0; i < c->liste()->spaltenAnzahl(); ++i)
                if (c->liste()->spalte(i)->Visible()) summe += c->liste()->spalte(i)->Width();
            EXPECT_NEAR(c->liste()->width(), twips(std::min(summe + 350, 0.9 * twipsVon(panel->width()))), 1);
            QTableView* v = c->liste()->ansicht();
            for (int s = 0; s < v->model()->columnCount(); ++s) {
                if (v->isColumnHidden(s)) continue;
                for (int z = 0; z < v->model()->rowCount(); ++z) {
                    const QString t = v->model()->index(z, s).data().toString();
                    EXPECT_LE(v->fontMetrics().horizontalAdvance(t), v->columnWidth(s)) << t.toStdString();
                }
            }
            zuklappen(c);
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// A booking given its open item through "OP?" (F7): the flat brings its building, the tenant is
// offered, the item number and dates are proposed; saved, the item is posted and the booking,
// typed without a template, becomes one after the question.
TEST_F(BuchungsmaskeTest, BuchungMitOPAngabenWirdGebuchtUndAlsVorlageGespeichert)
{
    mieterAnlegen(*this, datenbank());
    programm().ProgrammOptionen.VorlagenSpeicherung = 2;
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("0010"), QStringLiteral("119"));
    imFenster<buchung::BuchungOPAngaben>([](buchung::BuchungOPAngaben* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("OP-Angaben bearbeiten"));
        EXPECT_TRUE(d->Option1[1]->isChecked());   // no open item yet
        klick(d->Option1[0]);
        EXPECT_EQ(d->SSDBOptSet1[0]->checkedId(), 0);   // Miete
        EXPECT_EQ(d->SSDBOptSet1[1]->checkedId(), 0);   // a new item
        EXPECT_FALSE(d->Command1[1]->isEnabled());
        d->TDBCombo1[1]->setFocus();
        QTest::keyClick(d->TDBCombo1[1], Qt::Key_Down);
        EXPECT_EQ(d->TDBCombo1[0]->currentText(), QStringLiteral("Haus Eiche"));   // the flat's building
        d->TDBCombo1[2]->setFocus();
        QTest::keyClick(d->TDBCombo1[2], Qt::Key_Down);
        EXPECT_EQ(d->TDBCombo1[2]->currentText(), QStringLiteral("10001 Meier"));
        EXPECT_EQ(d->TDBCombo1[3]->currentText(), QStringLiteral("MI-2020/04"));
        EXPECT_EQ(d->TDBDate1[0]->text(), QStringLiteral("03.04.2020"));
        ASSERT_TRUE(d->Command1[1]->isEnabled());
        klick(d->Command1[1]);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    ASSERT_TRUE(fokusAuf(el(m, "TDBNumber1_0"))) << fokusName();   // back where F7 was pressed
    EXPECT_FALSE(el(m, "Wohnung")->isEnabled());   // the item's flat
    EXPECT_EQ(feldText(m, "Wohnung"), QStringLiteral("EG links"));
    EXPECT_EQ(feldText(m, "Gebäude"), QStringLiteral("Haus Eiche"));

    antworten->antworten = {ui::vbYes};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(antworten->texte(), QStringList{QStringLiteral("Soll diese Buchung als Vorlage gespeichert werden?")});
    EXPECT_EQ(wert(QStringLiteral("SELECT OPKontoNr & '|' & OPVorgangsNr & '|' & OPKontoArt & OPVorgangsArt & OPZahlungsArt & '|' & "
                                  "OPHausVorgang & '|' & OPVorgangsNrIntern & '|' & ObjektNr & '|' & WohnungNr FROM Journal"))
                  .toString(),
              QStringLiteral("10001|MI-2020/04|KRN|MI|MI-2020/04|2|1"));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Betrag FROM OPVorgang WHERE OPKontoNr = '10001' AND VorgangsNr = 'MI-2020/04'"))),
              geld(119));
    EXPECT_EQ(wert(QStringLiteral("SELECT Nr & '|' & Buchungstext & '|' & Gegenkonto & '|' & UStKonto & '|' & UStProzent & '|' & "
                                  "Rechenart & '|' & IIF(ISNULL(Ausgangskonto), '-', Ausgangskonto) FROM Buchungsvorlagen"))
                  .toString(),
              QStringLiteral("1|Miete April|8400|1776|19|B|-"));

    // Outside an entry the dialog only shows the item.
    imFenster<buchung::BuchungOPAngaben>([](buchung::BuchungOPAngaben* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("OP-Angaben anzeigen"));
        EXPECT_FALSE(d->Command1[1]->isVisible());
        EXPECT_EQ(d->Command1[0]->text(), QStringLiteral("Schließen"));
        EXPECT_FALSE(d->TDBCombo1[2]->isEnabled());
        EXPECT_EQ(d->TDBCombo1[2]->currentText(), QStringLiteral("10001 Meier"));
        klick(d->Command1[0]);
    });
    QTest::keyClick(ansicht(m), Qt::Key_F7);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), 1);
}

// A combo limited to its list shows what the booking stores: a building typed by its number (the
// list shows search names; left by Enter, which goes on to the flat) and a flat typed by its
// number are left empty and stored as none, an account number that is no account leaves the
// account empty; the building typed by its search name is stored. The document number, not
// limited, is stored as typed. The period and the number circle, which always hold a choice, show
// the one in force again.
TEST_F(BuchungsmaskeTest, EineBegrenzteListeZeigtNurWasGespeichertWird)
{
    mieterAnlegen(*this, datenbank());
    Buchungsmaske m;
    zeigen(m);
    auto* gebaeude = m.findChild<ui::TDBCombo*>(QStringLiteral("Gebäude"));
    auto* wohnung = m.findChild<ui::TDBCombo*>(QStringLiteral("Wohnung"));
    const auto eintippen = [&](ui::TDBCombo* c, const QString& text, Qt::Key taste = Qt::Key_Tab) {
        QTest::mouseClick(c->editFeld(), Qt::LeftButton);
        QTest::keyClick(c->editFeld(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c->editFeld(), text);
        QTest::keyClick(c->editFeld(), taste);
    };

    // The selectors outside an entry.
    const QString zeitraum = feldText(m, "Zeitraum"), kreis = feldText(m, "Beleghoch");
    for (const char* name : {"Zeitraum", "Beleghoch"}) {
        SCOPED_TRACE(name);
        eintippen(m.findChild<ui::TDBCombo*>(QString::fromUtf8(name)), QStringLiteral("9x"));
        EXPECT_FALSE(fokusIn(el(m, name)));
    }
    EXPECT_EQ(feldText(m, "Zeitraum"), zeitraum);
    EXPECT_EQ(feldText(m, "Beleghoch"), kreis);
    EXPECT_EQ(kreis, QStringLiteral("aus Kreislauf 0"));

    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("4711"), QStringLiteral("35"));
    // An account number no account has.
    eintippen(m.findChild<ui::TDBCombo*>(QStringLiteral("KontoGegen")), QStringLiteral("4060"));
    EXPECT_EQ(feldText(m, "KontoGegen"), QString());
    eintippen(m.findChild<ui::TDBCombo*>(QStringLiteral("KontoGegen")), QStringLiteral("8400"));
    EXPECT_EQ(feldText(m, "KontoGegen"), QStringLiteral("8400 Erlöse"));
    // Left by Enter, which goes on as Tab does.
    eintippen(gebaeude, QStringLiteral("00001"), Qt::Key_Return);
    EXPECT_EQ(gebaeude->Text(), QString());
    EXPECT_FALSE(gebaeude->BoundText().isValid());
    EXPECT_TRUE(fokusIn(wohnung)) << fokusName();
    eintippen(wohnung, QStringLiteral("1"));
    EXPECT_EQ(wohnung->Text(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT IIF(ISNULL(ObjektNr), '-', ObjektNr) & '|' & IIF(ISNULL(WohnungNr), '-', WohnungNr) & '|' & "
                                  "Belegnummer & '|' & Gegenkonto FROM Journal"))
                  .toString(),
              QStringLiteral("-|-|4711|8400"));
    EXPECT_EQ(gebaeude->Text(), QString());

    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("4712"), QStringLiteral("35"));
    eintippen(gebaeude, QStringLiteral("haus e"));
    EXPECT_EQ(gebaeude->Text(), QStringLiteral("Haus Eiche"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT ObjektNr FROM Journal WHERE Belegnummer = '4712'")).toInt(), 2);
    EXPECT_EQ(gebaeude->Text(), QStringLiteral("Haus Eiche"));
}

// A save by F9, or by Enter in the field that saves, reads an account, building or flat as it is
// shown, also when the text typed over a valid choice was never left: an account that names none
// is refused by its check with the focus on it, a building or flat that names none is stored as
// none, never as the choice before.
TEST_F(BuchungsmaskeTest, SpeichernOhneVerlassenNimmtWasDasFeldZeigt)
{
    mieterAnlegen(*this, datenbank());
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    programm().ProgrammOptionen.VorlagenSpeicherung = 0;
    struct Fall {
        const char* feld;        // the combo
        const char* datenfeld;   // its field in the journal, the save field for Enter
        const char* getippt;
        const char* meldung;     // the refusal, or none: saved with the field Null
    };
    const Fall faelle[] = {
        {"KontoAusgang", "Ausgangskonto", "99999", "Das Konto für das Ausgangskonto fehlt!\r\rBitte korrigieren Sie die Eingabe."},
        {"KontoGegen", "Gegenkonto", "99999", "Das Konto für das Gegenkonto fehlt!\r\rBitte korrigieren Sie die Eingabe."},
        {"Gebäude", "ObjektNr", "xyz", nullptr},
        {"Wohnung", "WohnungNr", "xyz", nullptr},
    };
    const QString app = QStringLiteral("Torvala für Windows");
    int nr = 0;
    for (const Fall& fall : faelle) {
        for (const bool mitEnter : {false, true}) {
            SCOPED_TRACE(std::string(fall.feld) + (mitEnter ? " Enter" : " F9"));
            const QString beleg = QStringLiteral("S%1").arg(++nr);
            INISchreiben(app, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"),
                         mitEnter ? QString::fromUtf8(fall.datenfeld) : QStringLiteral("Brutto"));
            Buchungsmaske m;
            zeigen(m);
            QTest::keyClick(ansicht(m), Qt::Key_F9);
            ASSERT_TRUE(m.eingabemodus());
            // Typed by clicks, as Enter might save in a field on the way.
            const auto eingeben = [&](const char* name, const QString& text) {
                QLineEdit* e = zeile(m, name);
                QTest::mouseClick(e, Qt::LeftButton);
                e->selectAll();
                zeichenTippen(e, text);
            };
            eingeben("TDBDate1", QStringLiteral("03.04.2020"));
            eingeben("BelegNummer", beleg);
            eingeben("VorlageText", QStringLiteral("Miete"));
            eingeben("KontoAusgang", QStringLiteral("1200"));
            eingeben("KontoGegen", QStringLiteral("8400"));
            eingeben("TDBNumber1_0", QStringLiteral("35"));
            // A valid choice first: the flat brings its building.
            auto* wohnung = m.findChild<ui::TDBCombo*>(QStringLiteral("Wohnung"));
            QTest::mouseClick(wohnung->editFeld(), Qt::LeftButton);
            QTest::keyClick(wohnung->editFeld(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(wohnung->editFeld(), QStringLiteral("EG"));
            QTest::keyClick(wohnung->editFeld(), Qt::Key_Tab);
            ASSERT_EQ(wohnung->Text(), QStringLiteral("EG links"));
            ASSERT_EQ(m.findChild<ui::TDBCombo*>(QStringLiteral("Gebäude"))->Text(), QStringLiteral("Haus Eiche"));

            auto* c = m.findChild<ui::TDBCombo*>(QString::fromUtf8(fall.feld));
            QTest::mouseClick(c->editFeld(), Qt::LeftButton);
            QTest::keyClick(c->editFeld(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(c->editFeld(), QString::fromUtf8(fall.getippt));
            ASSERT_TRUE(c->editFeld()->hasFocus());
            antworten->clear();
            QTest::keyClick(c->editFeld(), mitEnter ? Qt::Key_Return : Qt::Key_F9);
            const QString wo = QStringLiteral(" FROM Journal WHERE Belegnummer = '%1'").arg(beleg);
            if (fall.meldung) {
                EXPECT_TRUE(m.eingabemodus());
                EXPECT_EQ(antworten->texte(), QStringList{QString::fromUtf8(fall.meldung)});
                EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*)") + wo).toInt(), 0);
                EXPECT_TRUE(fokusAuf(c)) << fokusName();
                EXPECT_TRUE(c->Text().startsWith(QString::fromUtf8(fall.getippt))) << c->Text().toStdString();
            } else {
                EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
                EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*)") + wo).toInt(), 1);
                EXPECT_TRUE(wert(QStringLiteral("SELECT IIF(ISNULL(%1), 'Null', %1)").arg(QString::fromUtf8(fall.datenfeld)) + wo)
                                .toString() == QStringLiteral("Null"));
            }
        }
    }
}

// Two flats of one name in two buildings: the one chosen, or the one of the booking changed, is
// the one stored, with its own building, when the field is only passed through.
TEST_F(BuchungsmaskeTest, EineGewaehlteWohnungBleibtNebenEinerGleichnamigen)
{
    mieterAnlegen(*this, datenbank());
    ausfuehren(QStringLiteral("INSERT INTO Wohnung (ObjektNr, WohnungNr, Suchname) VALUES (1, '3', 'WE 03 1. OG links')"));
    ausfuehren(QStringLiteral("INSERT INTO Wohnung (ObjektNr, WohnungNr, Suchname) VALUES (2, '10', 'WE 03 1. OG links')"));
    const int erste = wert(QStringLiteral("SELECT Nr FROM Wohnung WHERE ObjektNr = 1")).toInt();
    const int zweite = wert(QStringLiteral("SELECT Nr FROM Wohnung WHERE ObjektNr = 2 AND WohnungNr = '10'")).toInt();
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    programm().ProgrammOptionen.VorlagenSpeicherung = 0;
    Buchungsmaske m;
    zeigen(m);
    auto* wohnung = m.findChild<ui::TDBCombo*>(QStringLiteral("Wohnung"));
    const QString ort = QStringLiteral("SELECT ObjektNr & '|' & WohnungNr FROM Journal WHERE Belegnummer = '%1'");
    const QString erwartet = QStringLiteral("2|%1").arg(zweite);

    // Chosen in the opened list, left by Tab, saved.
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("W1"), QStringLiteral("35"));
    QTest::mouseClick(wohnung->editFeld(), Qt::LeftButton);
    QTest::keyClick(wohnung->editFeld(), Qt::Key_F4);
    ASSERT_TRUE(wohnung->IsOpen());
    QTableView* v = wohnung->liste()->ansicht();
    v->setCurrentIndex(v->model()->index(0, 0));
    for (int i = 0; i < 2; ++i) QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Return);
    ASSERT_EQ(wohnung->BoundText().toInt(), zweite);
    QTest::keyClick(wohnung->editFeld(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(ort.arg(QStringLiteral("W1"))).toString(), erwartet);
    ASSERT_NE(erste, zweite);

    // The booking changed, the flat only passed through by Tab.
    zeileKlicken(m, 0);
    QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus());
    EXPECT_EQ(wohnung->Text(), QStringLiteral("WE 03 1. OG links"));
    QTest::mouseClick(m.findChild<ui::TDBCombo*>(QStringLiteral("Gebäude"))->editFeld(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(fokusIn(wohnung)) << fokusName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(ort.arg(QStringLiteral("W1"))).toString(), erwartet);
}

// A text typed into "Beleg hochzählen" and saved by F9 without leaving the box counts nothing
// that was not chosen: the booking takes the circle in force, and once the entry ends the box
// shows that circle again, never empty while counting goes on.
TEST_F(BuchungsmaskeTest, BelegHochzaehlenUngelassenGetipptZeigtDenGeltendenKreis)
{
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    programm().ProgrammOptionen.VorlagenSpeicherung = 0;
    Buchungsmaske m;
    zeigen(m);
    auto* beleghoch = m.findChild<ui::TDBCombo*>(QStringLiteral("Beleghoch"));
    ASSERT_EQ(beleghoch->Text(), QStringLiteral("aus Kreislauf 0"));
    for (const char* getippt : {"xyz", "aus Kreislauf 3"}) {
        SCOPED_TRACE(getippt);
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        buchungTippen(m, QString::fromLatin1(getippt).left(3), QStringLiteral("35"));
        QTest::mouseClick(beleghoch->editFeld(), Qt::LeftButton);
        QTest::keyClick(beleghoch->editFeld(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(beleghoch->editFeld(), QString::fromLatin1(getippt));
        ASSERT_TRUE(beleghoch->editFeld()->hasFocus());
        QTest::keyClick(beleghoch->editFeld(), Qt::Key_F9);
        ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_TRUE(mandant().MandantOptionen.Beleghoch);
        EXPECT_EQ(mandant().MandantOptionen.AktuellerBelegkreislauf, 0);
        EXPECT_EQ(beleghoch->Text(), QStringLiteral("aus Kreislauf 0"));
        EXPECT_EQ(beleghoch->ListIndex(), 1);
    }
}

// The number of a new open item takes no more than the booking's field, typed or pasted: what the
// dialog shows is what F9 stores, without an engine error.
TEST_F(BuchungsmaskeTest, DieOPVorgangsNrNimmtNichtMehrAlsIhrFeld)
{
    mieterAnlegen(*this, datenbank());
    programm().ProgrammOptionen.VorlagenSpeicherung = 0;
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    // "ß€" at the field's limit.
    const QString lang = QStringLiteral("Rg 2026/04 Müller ß€") + QStringLiteral("ÄÖÜ-ENDE-TEXT-XYZ");
    const int groesse = datenbank().TableDefs().Item(QStringLiteral("Journal")).Fields().Item(QStringLiteral("OPVorgangsNr")).Size();
    ASSERT_EQ(groesse, 20);
    for (const bool eingefuegt : {false, true}) {
        SCOPED_TRACE(eingefuegt ? "eingefügt" : "getippt");
        datenbank().Execute(QStringLiteral("DELETE FROM Journal"), db::dbFailOnError);
        datenbank().Execute(QStringLiteral("DELETE FROM OPVorgang"), db::dbFailOnError);
        antworten->clear();
        Buchungsmaske m;
        zeigen(m);
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        buchungTippen(m, QStringLiteral("0011"), QStringLiteral("100"));
        QString gezeigt;
        imFenster<buchung::BuchungOPAngaben>([&](buchung::BuchungOPAngaben* d) {
            klick(d->Option1[0]);
            d->TDBCombo1[1]->setFocus();
            QTest::keyClick(d->TDBCombo1[1], Qt::Key_Down);
            d->TDBCombo1[2]->setFocus();
            QTest::keyClick(d->TDBCombo1[2], Qt::Key_Down);
            QTest::keyClick(d, Qt::Key_O, Qt::AltModifier);
            QLineEdit* nr = d->TDBCombo1[3]->lineEdit();
            ASSERT_NE(nr, nullptr);
            ASSERT_TRUE(nr->hasFocus() || d->TDBCombo1[3]->hasFocus());
            nr->selectAll();
            if (eingefuegt) {
                QApplication::clipboard()->setText(lang);
                QTest::keyClick(nr, Qt::Key_V, Qt::ControlModifier);
            } else {
                zeichenTippen(nr, lang);
            }
            gezeigt = d->TDBCombo1[3]->currentText();
            ASSERT_TRUE(d->Command1[1]->isEnabled());
            klick(d->Command1[1]);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        ASSERT_TRUE(fokusAuf(el(m, "TDBNumber1_0"))) << fokusName();
        EXPECT_EQ(gezeigt, lang.left(groesse));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(wert(QStringLiteral("SELECT OPVorgangsNr FROM Journal")).toString(), gezeigt);
        EXPECT_EQ(wert(QStringLiteral("SELECT VorgangsNr FROM OPVorgang")).toString(), gezeigt);
    }
}

namespace {

// The sample client as the active client in a program folder with the shipped report files,
// and the print road answered as a user who picks the voucher and the preview.
class BelegdruckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernZuruecksetzen();
        FesteListenSetzen();
        vb::setZahlenschreibweise({});
        programm().ReportAusgabeDatum = QDate(2026, 3, 15);
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        ASSERT_TRUE(beispielmandantOeffnen(ordner, true));
        buchungsjahrOeffnen(2026);
        hauptfenster::umgebung().programmVerzeichnis = programm().ProgrammVerzeichnis;
        auto& po = programm().ProgrammOptionen;
        po.KontenSaldoAnzeige = true;
        po.VideoleisteOhneMerker = true;
        po.VorlagenEinsetzungbeiFeldwechsel = true;
        BelegkreislaufLesenSchreiben(false);
        DruckParameter() = DruckParameterTyp{};
    }
    void TearDown() override
    {
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        hauptfenster::umgebung().programmVerzeichnis.clear();
        mandantZuruecksetzen();
    }
    QVariant wert(const QString& sql)
    {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        return rs.Eof() ? QVariant() : rs.Fields(0).Value();
    }
    TestFolder ordner;
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog druckdialog;
    ui::ScriptedScope antworten;
};

} // namespace

// Alt+F9 saves the booking and prints its voucher; F8 prints the voucher of the current row.
TEST_F(BelegdruckTest, AltF9SpeichertUndDrucktDenBelegF8DrucktErneut)
{
    Buchungsmaske m;
    m.resize(1000, 700);
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("T17"), QStringLiteral("238"), QStringLiteral("05.03.2026"), "1200", "4040");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9, Qt::AltModifier);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    ASSERT_EQ(druckdialog.basisnamen, QStringList{QStringLiteral("BelegdruckJournal")});
    const QString text = ausgabe.text();
    EXPECT_TRUE(gleichGoldenerDatei(text, testpfade::quelle(u"/tests/buchung/window/erwartet/belegdruck.txt")));

    QTest::keyClick(ansicht(m), Qt::Key_F8);
    EXPECT_EQ(druckdialog.basisnamen.size(), 2);
    EXPECT_EQ(ausgabe.text(), text);
}

namespace {

// The booking window as a child of a frame whose menu bar has the main window's "&Buchen" and
// "&Optionen": their access keys are the window's own tools while it has the focus.
struct Hauptrahmen {
    QMainWindow rahmen;
    QMenu* buchen = nullptr;
    QMenu* optionen = nullptr;
    int geoeffnet = 0;
    Hauptrahmen()
    {
        buchen = rahmen.menuBar()->addMenu(QStringLiteral("&Buchen"));
        buchen->addAction(QStringLiteral("Buchen / Bearbeiten"));
        optionen = rahmen.menuBar()->addMenu(QStringLiteral("&Optionen"));
        optionen->addAction(QStringLiteral("Allgemeines"));
        for (QMenu* m : {buchen, optionen}) QObject::connect(m, &QMenu::aboutToShow, [this] { ++geoeffnet; });
    }
};

} // namespace

TEST_F(BelegdruckTest, AltOUndAltBSindWerkzeugeDesFensters)
{
    Hauptrahmen h;
    auto* m = new Buchungsmaske;
    h.rahmen.setCentralWidget(m);
    h.rahmen.resize(1100, 800);
    h.rahmen.show();
    QApplication::setActiveWindow(&h.rahmen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.rahmen));
    QTest::keyClick(ansicht(*m), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(druckdialog.basisnamen, QStringList{QStringLiteral("BelegdruckJournal")});
    bool optionenOffen = false;
    imFenster<buchung::BuchungsOptionen>([&](buchung::BuchungsOptionen* d) {
        optionenOffen = true;
        // At its own size every number circle and option shows whole.
        EXPECT_EQ(fensterpruefung::abgeschnitteneEingaben(d), QStringList());
        EXPECT_EQ(fensterpruefung::abgeschnitteneListen(d), QStringList());
        // Pictures on the sample client: TORVALA_BILDSCHIRMFOTOS=<folder>.
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            d->grab().save(ordner + QStringLiteral("/buchungsoptionen.png"));
        klick(d->Command1[0]);
    });
    QApplication::setActiveWindow(&h.rahmen);
    QTest::keyClick(ansicht(*m), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(optionenOffen);
    EXPECT_EQ(h.geoeffnet, 0);
    // While an entry is open the tools are hidden: Alt+B is the access key of "&Brutto".
    QApplication::setActiveWindow(&h.rahmen);
    QTest::keyClick(ansicht(*m), Qt::Key_F9);
    ASSERT_TRUE(m->eingabemodus());
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(fokusIn(el(*m, "TDBNumber1_0"))) << fokusName();
    EXPECT_EQ(druckdialog.basisnamen.size(), 1);
    EXPECT_EQ(h.geoeffnet, 0);
}

// A booking marked "Ausgabe aus Rücklage" on the sample client is an expense of the reserve in
// the owners' reserve statement.
TEST_F(BelegdruckTest, RuecklagenausgabeErscheintInDerRuecklagenuebersicht)
{
    auto entnahmen = [] {
        abrechnung::Abrechnung a;
        a.Daten(2);
        a.AbrechnungsJahr = 2026;
        a.PeriodeVon = QDate(2026, 1, 1);
        a.PeriodeBis = QDate(2026, 12, 31);
        a.TabAktuell.fill(false);
        a.AuswahlListenFuellen(false);
        a.AuswahlZeile[0] = 0;
        a.AbrechnungAktualisieren(0);
        const abrechnung::Feld& f = a.Ergebnis[0];
        for (int z = 0; z <= f.obersteZeile(); ++z)
            if (f.wert(z, f.obersteSpalte()).toString() == u"RL7") return f.wert(z, 4);
        return QVariant();
    };
    EXPECT_EQ(alsGeld(entnahmen()), geld(5712));   // the sample's roof repair
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    Buchungsmaske m;
    m.resize(1000, 700);
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QTest::keyClick(ansicht(m), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("R-1"), QStringLiteral("1000"), QStringLiteral("15.09.2026"), "1210", "4200");
    listenZeileWaehlen(m.findChild<ui::TDBCombo*>(QStringLiteral("Gebäude")), 0);   // the first building
    auto* ruecklage = m.findChild<QCheckBox*>(QStringLiteral("Rücklagenausgabe"));
    ASSERT_TRUE(ruecklage && ruecklage->isEnabled());
    QTest::mouseClick(ruecklage, Qt::LeftButton);
    QTest::mouseClick(m.findChild<ui::SSDBOptSet*>(QStringLiteral("SSDBOptSet1_0"))->findChildren<QRadioButton*>().value(1),
                      Qt::LeftButton);   // Ausgabe
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        m.grab().save(ordner + QStringLiteral("/buchungsmaske_eingabe.png"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE [Rücklagenausgabe] = True AND ObjektNr = 1")).toInt(), 2);
    EXPECT_EQ(alsGeld(entnahmen()), geld(6712));
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        m.grab().save(ordner + QStringLiteral("/buchungsmaske.png"));
}

// The smaller points of the entry and the journal, one window each: "Beleg hochzählen" is no tab
// stop in an entry but reached by a click and by Alt+H; a period typed into the period box is
// chosen, a text that is no period is not kept; Ctrl+End shows the last booking it makes current.
TEST_F(BuchungsmaskeTest, BelegHochzaehlenZeitraumUndStrgEnde)
{
    for (int i = 1; i <= 60; ++i) buchen({i, QDate(2020, 1 + (i - 1) / 5, 1 + (i - 1) % 5), "1200", "8400", "", double(i), double(i), 0, false});
    mandant().MandantOptionen.AktuellerZeitraum = 0;
    const auto tabFolge = [](int anzahl) {
        QList<QWidget*> r;
        for (int i = 0; i < anzahl; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            r << QApplication::focusWidget();
        }
        return r;
    };
    {
        SCOPED_TRACE("Beleg hochzählen");
        belegkreislauf().Belegkreislaeufe[3] = QStringLiteral("R-0099");
        BelegkreislaufLesenSchreiben(true);
        Buchungsmaske m;
        zeigen(m);
        auto* beleghoch = m.findChild<ui::TDBCombo*>(QStringLiteral("Beleghoch"));
        ASSERT_NE(beleghoch, nullptr);
        const auto drin = [beleghoch](QWidget* w) { return w && (w == beleghoch || beleghoch->isAncestorOf(w)); };
        // Browsing: a tab stop after the period.
        m.findChild<ui::TDBCombo*>(QStringLiteral("Zeitraum"))->editFeld()->setFocus();
        const QList<QWidget*> blaettern = tabFolge(3);
        EXPECT_TRUE(std::any_of(blaettern.begin(), blaettern.end(), drin));
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        // In an entry: Tab passes it by, forth and back ...
        el(m, "TDBDate1")->setFocus();
        const QList<QWidget*> eingabe = tabFolge(40);
        EXPECT_FALSE(std::any_of(eingabe.begin(), eingabe.end(), drin)) << fokusName();
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_FALSE(drin(QApplication::focusWidget())) << i;
        }
        EXPECT_TRUE(m.eingabemodus());
        // ... a click and Alt+H reach it, and the circle chosen there gives the number.
        klick(beleghoch->editFeld());
        EXPECT_TRUE(drin(QApplication::focusWidget())) << fokusName();
        el(m, "TDBDate1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
        EXPECT_TRUE(drin(QApplication::focusWidget())) << fokusName();
        listenZeileWaehlen(beleghoch, 4);
        EXPECT_EQ(m.findChild<ui::TDBCombo*>(QStringLiteral("BelegNummer"))->Text(), QStringLiteral("R-0100"));
        EXPECT_EQ(mandant().MandantOptionen.AktuellerBelegkreislauf, 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(m.eingabemodus());
    }
    {
        SCOPED_TRACE("Zeitraum");
        Buchungsmaske m;
        zeigen(m);
        auto* zeitraum = m.findChild<ui::TDBCombo*>(QStringLiteral("Zeitraum"));
        ASSERT_EQ(zeitraum->Text(), QStringLiteral("Jahr 2020"));
        ASSERT_EQ(zeilen(m), 60);
        // Typed after a click into the box and confirmed by Enter, or by leaving the box.
        for (const bool mitEnter : {true, false}) {
            klick(zeitraum->editFeld());
            tippen(mitEnter ? QStringLiteral("Dezember") : QStringLiteral("Februar"));
            if (mitEnter) enter();
            else klick(ansicht(m)->viewport());
            EXPECT_EQ(zeitraum->Text(), mitEnter ? QStringLiteral("Dezember") : QStringLiteral("Februar"));
            EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, mitEnter ? 12 : 2);
            EXPECT_EQ(zeilen(m), 5);
            EXPECT_EQ(zelle(m, 0, "Belegdatum"), mitEnter ? QStringLiteral("01.12.2020") : QStringLiteral("01.02.2020"));
        }
        // No period: the box shows the period it shows the bookings of again.
        for (const bool mitEnter : {true, false}) {
            klick(zeitraum->editFeld());
            tippen(QStringLiteral("Quatsch"));
            if (mitEnter) enter();
            else klick(ansicht(m)->viewport());
            EXPECT_EQ(zeitraum->Text(), QStringLiteral("Februar"));
            EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, 2);
            EXPECT_EQ(zeilen(m), 5);
        }
    }
    // Right after opening, at the size it opens with and resized.
    for (const QSize groesse : {QSize(1000, 700), QSize(900, 560), QSize(1100, 760)}) {
        SCOPED_TRACE(("Strg+Ende " + QString::number(groesse.width())).toStdString());
        mandant().MandantOptionen.AktuellerZeitraum = 0;
        Buchungsmaske m;
        zeigen(m);
        ASSERT_EQ(zeilen(m), 60);
        m.resize(groesse);
        QApplication::processEvents();
        QTableView* v = ansicht(m);
        const auto imBlick = [v] {
            const QModelIndex i = v->currentIndex();
            return i.isValid() && v->viewport()->rect().contains(v->visualRect(i)) && !v->visualRect(i).isEmpty();
        };
        v->setFocus();
        QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(v->currentIndex().row(), 59);
        EXPECT_EQ(m.aktuelleLfdNr(), 60);
        EXPECT_TRUE(imBlick());
        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(v->currentIndex().row(), 0);
        EXPECT_TRUE(imBlick());
    }
}

// Ctrl+R from the period box reads the period the box shows, typed and not left too, also where
// Ctrl is let go before R; a text that is no period gives the box the period of the bookings back.
// The keys go where the application sends them: to the focused control.
TEST_F(BuchungsmaskeTest, StrgRNimmtDenGetipptenZeitraum)
{
    for (int i = 1; i <= 12; ++i) buchen({i, QDate(2020, i, 1), "1200", "8400", "", double(i), double(i), 0, false});
    mandant().MandantOptionen.AktuellerZeitraum = 0;
    Buchungsmaske m;
    zeigen(m);
    auto* zeitraum = m.findChild<ui::TDBCombo*>(QStringLiteral("Zeitraum"));
    ASSERT_EQ(zeilen(m), 12);
    const auto fokus = [&m]() -> QWidget* { return QApplication::focusWidget() ? QApplication::focusWidget() : &m; };
    struct Fall {
        const char* getippt;
        const char* danach;
        int monat;
    };
    for (const bool strgZuerstLos : {false, true})
        for (const Fall& f : {Fall{"Aug", "August", 8}, Fall{"Dezember", "Dezember", 12}, Fall{"xyz", "Dezember", 12}}) {
            SCOPED_TRACE(std::string(f.getippt) + (strgZuerstLos ? ", Ctrl let go first" : ", R let go first"));
            klick(zeitraum->editFeld());
            QTest::keyClick(fokus(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(fokus(), QString::fromUtf8(f.getippt));
            ASSERT_TRUE(zeitraum->editFeld()->hasFocus());
            // Ctrl goes down, then R.
            QTest::keyPress(fokus(), Qt::Key_R, Qt::ControlModifier);
            if (strgZuerstLos) {
                QTest::keyRelease(fokus(), Qt::Key_Control);
                QTest::keyRelease(fokus(), Qt::Key_R);
            } else {
                QTest::keyRelease(fokus(), Qt::Key_R, Qt::ControlModifier);
            }
            EXPECT_EQ(zeitraum->Text(), QString::fromUtf8(f.danach));
            EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, f.monat);
            ASSERT_EQ(zeilen(m), 1);
            EXPECT_EQ(zelle(m, 0, "Belegdatum"), QDate(2020, f.monat, 1).toString(QStringLiteral("dd.MM.yyyy")));
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty() && strgZuerstLos)
                m.grab().save(QDir(ordner).filePath(QStringLiteral("buchung_strg_r_%1.png").arg(QString::fromUtf8(f.getippt))));
        }
}

// Ctrl held as R went down counts for that one R only: an R typed later in the grid, which takes it
// for its own search, reads nothing again, also after Ctrl+R was pressed there or in the period box.
TEST_F(BuchungsmaskeTest, EinRNachStrgRLiestNichtNeu)
{
    for (int i = 1; i <= 3; ++i) buchen({i, QDate(2020, i, 1), "1200", "8400", "", double(i), double(i), 0, false});
    mandant().MandantOptionen.AktuellerZeitraum = 0;
    Buchungsmaske m;
    zeigen(m);
    ASSERT_EQ(zeilen(m), 3);
    auto* zeitraum = m.findChild<ui::TDBCombo*>(QStringLiteral("Zeitraum"));
    const auto fokus = [&m]() -> QWidget* { return QApplication::focusWidget() ? QApplication::focusWidget() : &m; };
    const auto strgR = [&] {
        QTest::keyPress(fokus(), Qt::Key_R, Qt::ControlModifier);
        QTest::keyRelease(fokus(), Qt::Key_Control);
        QTest::keyRelease(fokus(), Qt::Key_R);
    };
    int n = 3;
    for (const bool imZeitraum : {false, true}) {
        SCOPED_TRACE(imZeitraum ? "Ctrl+R in the period box" : "Ctrl+R in the grid");
        if (imZeitraum) klick(zeitraum->editFeld());
        else klick(ansicht(m)->viewport());
        strgR();
        klick(ansicht(m)->viewport());
        ASSERT_EQ(QApplication::focusWidget(), ansicht(m));
        buchen({++n, QDate(2020, 5, n), "1200", "8400", "", double(n), double(n), 0, false});
        QTest::keyClick(fokus(), Qt::Key_R);
        EXPECT_EQ(zeilen(m), n - 1);
        strgR();
        EXPECT_EQ(zeilen(m), n);
    }
}

// The open-item dialog of a booking on template 2 of the sample client, worked by keys as a new
// user tries them: keys on the person account list and on controls that are off, Enter on
// "Abbruch" and the dialog left, then opened again and confirmed; Enter in "Brutto" saves the
// booking with its item, and the entry goes on or ends as the options say. Message boxes are
// shown for real.
TEST_F(BelegdruckTest, OPAngabenMitTastenVersuchtVerworfenUndBestaetigtMitEnterGebucht)
{
    const auto schleife = echteModalschleife(*antworten);
    // An access key presses its button at once; the wait lets what that opens come up.
    const auto taste = [](Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!w) {
            ADD_FAILURE() << "no window for the key";
            return;
        }
        QTest::keyClick(w, k, mod);
        QTest::qWait(mod == Qt::AltModifier ? 250 : 20);
    };
    // A step that fails leaves no dialog open behind it.
    struct Schliessen {
        QPointer<QDialog> d;
        ~Schliessen()
        {
            if (d && d->isVisible()) d->reject();
        }
    };
    for (const bool fortsetzen : {true, false}) {
        SCOPED_TRACE(fortsetzen ? "Eingabe geht weiter" : "Eingabe endet");
        programm().ProgrammOptionen.NeuEingabeFortsetzen = fortsetzen;
        const QString beleg = fortsetzen ? QStringLiteral("77") : QStringLiteral("78");
        const int buchungen = wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt();
        Buchungsmaske m;
        m.resize(1000, 700);
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        QTest::keyClick(ansicht(m), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        ASSERT_TRUE(fokusIn(el(m, "TDBDate1"))) << fokusName();
        alles(QApplication::focusWidget());
        tippen(QStringLiteral("05.03.2026"));
        enter();
        zeile(m, "BelegNummer")->selectAll();
        tippen(beleg);
        enter();
        ASSERT_TRUE(fokusIn(el(m, "VorlageNr"))) << fokusName();
        tippen(QStringLiteral("2"));
        enter();
        EXPECT_TRUE(konto(m, "KontoAusgang")->text().startsWith(QStringLiteral("1200 "))) << konto(m, "KontoAusgang")->text().toStdString();
        EXPECT_TRUE(konto(m, "KontoGegen")->text().startsWith(QStringLiteral("1400 "))) << konto(m, "KontoGegen")->text().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        ASSERT_TRUE(fokusIn(el(m, "TDBNumber1_0"))) << fokusName();
        alles(QApplication::focusWidget());
        tippen(QStringLiteral("250"));

        int geoeffnet = 0;
        imFenster<buchung::BuchungOPAngaben>([&](buchung::BuchungOPAngaben* d) {
            const Schliessen schliessen{d};
            ++geoeffnet;
            taste(Qt::Key_I, Qt::AltModifier);   // "Buchung m&it OP-Angaben"
            taste(Qt::Key_W, Qt::AltModifier);
            taste(Qt::Key_Down);                  // the first flat, and its building
            klick(d->SSDBOptSet1[0]->button(4));  // "Hausgeld": the flat's owners
            taste(Qt::Key_P, Qt::AltModifier);
            ASSERT_TRUE(d->TDBCombo1[2]->hasFocus()) << fokusName();
            ASSERT_GT(d->TDBCombo1[2]->count(), 0);
            taste(Qt::Key_T, Qt::AltModifier);
            taste(Qt::Key_Down, Qt::AltModifier);
            taste(Qt::Key_F4);
            // A payment: its dates are off, as is the item number without a person account.
            taste(Qt::Key_Z, Qt::AltModifier);
            taste(Qt::Key_O, Qt::AltModifier);
            taste(Qt::Key_F4);
            taste(Qt::Key_V, Qt::AltModifier);
            taste(Qt::Key_F4);
            for (QWidget* w : {static_cast<QWidget*>(d->TDBDate1[0]), static_cast<QWidget*>(d->TDBCombo1[3])})
                if (!w->isEnabled()) {
                    QTest::keyClick(w, Qt::Key_F4);
                    QTest::keyClick(w, Qt::Key_Down, Qt::AltModifier);
                }
            d->Command1[0]->setFocus();
            taste(Qt::Key_Return);
            EXPECT_TRUE(d->isVisible());
            d->Command1[0]->setFocus();
            taste(Qt::Key_Space);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        ASSERT_EQ(geoeffnet, 1);
        ASSERT_TRUE(fokusAuf(el(m, "TDBNumber1_0"))) << fokusName();
        EXPECT_TRUE(el(m, "Wohnung")->isEnabled());   // nothing taken

        QString vorgang;
        imFenster<buchung::BuchungOPAngaben>([&](buchung::BuchungOPAngaben* d) {
            const Schliessen schliessen{d};
            ++geoeffnet;
            taste(Qt::Key_I, Qt::AltModifier);
            taste(Qt::Key_W, Qt::AltModifier);
            taste(Qt::Key_Down);
            klick(d->SSDBOptSet1[0]->button(4));
            taste(Qt::Key_P, Qt::AltModifier);
            taste(Qt::Key_Down);
            taste(Qt::Key_N, Qt::AltModifier);   // a new item, numbered and dated by the booking
            vorgang = d->TDBCombo1[3]->currentText();
            ASSERT_TRUE(d->Command1[1]->isEnabled()) << d->TDBCombo1[2]->currentText().toStdString();
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty() && fortsetzen)
                d->grab().save(ordner + QStringLiteral("/opangaben_hausgeld.png"));
            d->Command1[1]->setFocus();
            taste(Qt::Key_Space);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        ASSERT_EQ(geoeffnet, 2);
        ASSERT_TRUE(fokusAuf(el(m, "TDBNumber1_0"))) << fokusName();
        EXPECT_FALSE(el(m, "Wohnung")->isEnabled());

        antworten->antworten = {ui::vbNo};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QString wo = QStringLiteral(" FROM Journal WHERE Belegnummer = '") + beleg + u'\'';
        QElapsedTimer uhr;
        uhr.start();
        while (wert(QStringLiteral("SELECT COUNT(*)") + wo).toInt() == 0 && uhr.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        // The next entry starts at its date, or the window browses again.
        if (fortsetzen) EXPECT_TRUE(m.eingabemodus() && fokusAuf(el(m, "TDBDate1"))) << fokusName();
        else EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        QTest::qWait(100);
        EXPECT_EQ(wert(QStringLiteral("SELECT OPVorgangsNr & '|' & OPKontoNr & '|' & Ausgangskonto & '|' & Gegenkonto & '|' & Belegdatum")
                       + wo)
                      .toString(),
                  vorgang + QStringLiteral("|00001|1200|1400|05.03.2026"));
        EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto") + wo)), geld(250));
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang WHERE OPKontoNr = '00001' AND VorgangsNr = '") + vorgang + u'\'')
                      .toInt(),
                  1);
        if (m.eingabemodus()) taste(Qt::Key_Escape);
        EXPECT_FALSE(m.eingabemodus());
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), buchungen + 1);
    }
}

// A balance of seven digits before the booking in the window maximised in a work area 1024 wide,
// and in the little less a main window of that width leaves it inside its frame, in browse mode
// and with an entry open whose amount of seven digits stands beside it on the other side:
// "Vorsaldo" is drawn whole, never as the cut mark, while the inputs have more room than they
// need. The other account's grid needs less room than this one and leaves it the rest; where its
// balance too has seven digits, on the side opposite its booking, the room is short of both
// grids' figures: the balances of both still show whole.
TEST_F(BuchungsmaskeTest, SaldenZeigenEinenSiebenstelligenVorsaldoAuchBeiOffenerEingabeGanz)
{
    programm().ProgrammSchrift = Schrift{QStringLiteral("Tahoma"), 10, false};
    ausfuehren(QStringLiteral("UPDATE Kontenwerte SET ABSoll = 2720749.16 WHERE KontoNr = '1200'"));
    buchen({1, QDate(2020, 12, 20), "1200", "8400", "", 1000, 1000, 0, false, "", "", "", "0001"});
    struct Fall {
        int breite;
        bool eingabe;
        bool gegensaldo;   // the other account's balance of seven digits
    };
    for (const Fall& fall : {Fall{1024, false, false}, Fall{1024, true, false}, Fall{1010, false, false}, Fall{1010, true, false},
                             Fall{1024, true, true}, Fall{1010, true, true}}) {
        const auto [breite, eingabe, gegensaldo] = fall;
        SCOPED_TRACE(::testing::Message() << breite << (eingabe ? " entry" : " browse") << (gegensaldo ? ", both balances wide" : ""));
        ausfuehren(QStringLiteral("DELETE FROM Kontenwerte WHERE KontoNr = '8400'"));
        if (gegensaldo)
            ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('8400', 2020, 0, 2688612.32)"));
        QMdiArea flaeche;
        auto* m = new Buchungsmaske;
        flaeche.addSubWindow(m)->showMaximized();
        flaeche.resize(breite, 703);
        flaeche.show();
        QApplication::setActiveWindow(&flaeche);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&flaeche));
        zeileKlicken(*m, 0);
        if (eingabe) {
            QTest::keyClick(ansicht(*m), Qt::Key_F9);
            ASSERT_TRUE(m->eingabemodus());
            buchungTippen(*m, QStringLiteral("0002"), QStringLiteral("1234567,89"));
            optionKlicken(*m, "SSDBOptSet1_0", QStringLiteral("&Ausgabe"));
            ASSERT_EQ(saldo(*m, 0, 1, 2), QStringLiteral("1.234.567,89"));
        }
        QApplication::processEvents();
        ASSERT_EQ(saldo(*m, 0, 0, 1), QStringLiteral("2.720.749,16"));
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            m->grab().save(fotos + QStringLiteral("/salden_vorsaldo_%1_%2.png").arg(breite).arg(eingabe ? QStringLiteral("eingabe") : QStringLiteral("blaettern")));
        auto* t = m->findChild<QTableWidget*>(QStringLiteral("TKonto0"));
        ASSERT_TRUE(t && t->isVisible());
        const QStringList gezeichnet = gezeichneteZahlen(t);
        EXPECT_TRUE(gezeichnet.contains(QStringLiteral("2.720.749,16"))) << gezeichnet.join(u'|').toStdString();
        if (!gegensaldo) {
            EXPECT_EQ(gezeichnet.filter(QStringLiteral("#")), QStringList());
            continue;
        }
        // Every balance of both grids, before and after the booking.
        for (int s = 0; s < 2; ++s) {
            auto* g = m->findChild<QTableWidget*>(QStringLiteral("TKonto%1").arg(s));
            QStringList texte;
            for (const auto& [raum, text] : zellbilder(g)) texte << text;
            for (const int z : {0, 2})
                for (const int sp : {1, 2})
                    if (const QString zahl = saldo(*m, s, z, sp); !zahl.isEmpty()) {
                        EXPECT_TRUE(texte.contains(zahl)) << s << ": " << texte.join(u'|').toStdString();
                    }
        }
    }
}
