// The Enter sweep: in every window and dialog of the sweep's list, and in the dialogs that open
// from within windows, each push button in turn gets the focus (on whatever page it stands) and
// Enter is pressed. A window that makes Enter a Tab only in named inputs leaves its buttons the
// desktop's rule: Enter presses the button, as Space does. A window that makes every Enter a Tab
// moves on from the button and presses nothing. What the buttons do is cut off first, so that
// nothing runs; the three dialogs a keyboard user saves through are then driven to their save
// by keys and checked in the client file.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "buchung/window/buchungsoptionen.h"
#include "buchung/window/opangaben.h"
#include "core/mandant.h"
#include "fensterliste.h"
#include "gridkit/rechner.h"
#include "gridkit/sortierung.h"
#include "gridkit/tabellendesigner.h"
#include "kontoblatt/window/grafikfenster.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/textesymbolleiste.h"
#include "openitems/window/dtadirektexport.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "reports/window/druckll.h"
#include "reports/window/emailversand.h"
#include "support/qtwarnungen.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

using Knopfenter = Beispielmandant;

enum class Enter { Drueckt, Weiter };

// What Enter does on a focused button, by window class (or, for a class of Qt's own, by the
// sweep's name), as the window's keys give it.
const QMap<QString, Enter> kFenster = {
    // Work windows: Enter moves on from their fields, boxes, options and tab strips only.
    {QStringLiteral("buchung::Buchungsmaske"), Enter::Drueckt},
    {QStringLiteral("stamm::StammMaske"), Enter::Drueckt},
    {QStringLiteral("gebaeude::Gebaeude"), Enter::Drueckt},
    {QStringLiteral("abrechnung::Abrechnungsfenster"), Enter::Drueckt},
    // Dialogs that make Enter a Tab in named inputs, or nowhere.
    {QStringLiteral("gebaeude::BelegungsWechsel"), Enter::Drueckt},
    {QStringLiteral("verbrauch::Verbrauchswerte"), Enter::Drueckt},
    {QStringLiteral("verbrauch::ZeitUmlagen"), Enter::Drueckt},
    {QStringLiteral("abrechnung::AbrgPositionen"), Enter::Drueckt},
    {QStringLiteral("kontoblatt::Planzahlen"), Enter::Drueckt},
    {QStringLiteral("MandantWechselForm"), Enter::Drueckt},
    {QStringLiteral("BuchungsjahrWechsel"), Enter::Drueckt},
    {QStringLiteral("DatenImport"), Enter::Drueckt},
    {QStringLiteral("Archivierung"), Enter::Drueckt},
    {QStringLiteral("Sicherheitskonzept"), Enter::Drueckt},
    {QStringLiteral("ExterneDatenbank"), Enter::Drueckt},
    {QStringLiteral("Datensicherung"), Enter::Drueckt},
    {QStringLiteral("gridkit::Rechner"), Enter::Drueckt},
    {QStringLiteral("gridkit::Sortierung"), Enter::Drueckt},
    {QStringLiteral("hauptfenster::TexteSymbolleiste"), Enter::Drueckt},
    {QStringLiteral("openitems::DTADirektExport"), Enter::Drueckt},
    {QStringLiteral("berichte::DruckLL"), Enter::Drueckt},
    {QStringLiteral("berichte::EmailVersand"), Enter::Drueckt},
    {QStringLiteral("toolbar::AnpassenDialog"), Enter::Drueckt},
    {QStringLiteral("hauptfenster::about"), Enter::Drueckt},
    {QStringLiteral("QFileDialog"), Enter::Drueckt},
    {QStringLiteral("QFontDialog"), Enter::Drueckt},
    // Dialogs whose every Enter moves on, from a button too.
    {QStringLiteral("verbrauch::Verbrauchsstellen"), Enter::Weiter},
    {QStringLiteral("gebaeude::MietAssistent"), Enter::Weiter},
    {QStringLiteral("openitems::OPAutomatikFenster"), Enter::Weiter},
    {QStringLiteral("OptionenAllgemeines"), Enter::Weiter},
    {QStringLiteral("gridkit::datsuche"), Enter::Weiter},
    {QStringLiteral("gridkit::TabellenDesigner"), Enter::Weiter},
    {QStringLiteral("kontoblatt::OptionenGrafik"), Enter::Weiter},
    {QStringLiteral("buchung::BuchungsOptionen"), Enter::Weiter},
    {QStringLiteral("buchung::BuchungOPAngaben"), Enter::Weiter},
};

// Buttons that are themselves among the inputs Enter leaves as Tab: the reading window's modes.
const QStringList kWeiterKnoepfe = {QStringLiteral("verbrauch::Verbrauchswerte/EingabeModus_0"),
                                    QStringLiteral("verbrauch::Verbrauchswerte/EingabeModus_1")};

QString klasse(const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); }

QString wer(const QWidget* w)
{
    if (!w) return QStringLiteral("nichts");
    QString t = klasse(w) + u' ' + w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) t += QStringLiteral(" \"") + b->text() + u'"';
    return t;
}

// The page of a tab widget that holds w chosen, up through every tab widget around it.
void seiteZeigen(QWidget* fenster, QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
        if (auto* stapel = qobject_cast<QStackedWidget*>(p->parentWidget()); stapel && stapel->currentWidget() != p)
            if (auto* reiter = qobject_cast<QTabWidget*>(stapel->parentWidget())) reiter->setCurrentWidget(p);
}

// Every push button of the window, on each page, given the focus and Enter pressed.
// Returns how many buttons were pressed at.
int pruefen(QWidget* fenster, const QString& wo, QStringList& fehler)
{
    const QString art = kFenster.contains(klasse(fenster)) ? klasse(fenster) : wo;
    QList<QPointer<QPushButton>> knoepfe;
    for (QPushButton* b : fenster->findChildren<QPushButton*>())
        if (b->focusPolicy() & Qt::TabFocus) knoepfe << b;
    if (knoepfe.isEmpty()) return 0;
    if (!kFenster.contains(art)) {
        fehler << wo + QStringLiteral(" (") + klasse(fenster) + QStringLiteral("): nicht eingeordnet");
        return 0;
    }
    // What the buttons run is cut off, the buttons of an option group leave it: a press is only
    // counted.
    QMap<QAbstractButton*, int> gedrueckt;
    QList<QMetaObject::Connection> zaehler;
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>()) {
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::disconnect(b, &QAbstractButton::toggled, nullptr, nullptr);
        QObject::disconnect(b, &QAbstractButton::pressed, nullptr, nullptr);
        QObject::disconnect(b, &QAbstractButton::released, nullptr, nullptr);
        if (b->group()) b->group()->removeButton(b);
        zaehler << QObject::connect(b, &QAbstractButton::clicked, fenster, [&gedrueckt, b] { ++gedrueckt[b]; });
    }
    int geprueft = 0;
    for (const QPointer<QPushButton>& b : std::as_const(knoepfe)) {
        if (!b || !fenster->isVisible()) break;
        seiteZeigen(fenster, b);
        QTest::qWait(10);
        if (!b->isVisible() || !b->isEnabled()) continue;
        const QString name = wo + QStringLiteral(" / ") + wer(b);
        b->setFocus(Qt::TabFocusReason);
        QTest::qWait(10);
        if (QApplication::focusWidget() != b) {
            fehler << name + QStringLiteral(": nimmt den Fokus nicht, er ist auf ") + wer(QApplication::focusWidget());
            continue;
        }
        gedrueckt.clear();
        QTest::keyClick(b, Qt::Key_Return);
        QTest::qWait(20);
        ++geprueft;
        const Enter soll = kWeiterKnoepfe.contains(klasse(fenster) + u'/' + b->objectName()) ? Enter::Weiter : kFenster.value(art);
        QStringList andere;
        for (auto it = gedrueckt.cbegin(); it != gedrueckt.cend(); ++it)
            if (it.key() != b.data()) andere << wer(it.key());
        if (!andere.isEmpty()) fehler << name + QStringLiteral(": Enter drückt ") + andere.join(QStringLiteral(", "));
        QWidget* fokus = QApplication::focusWidget();
        if (soll == Enter::Drueckt && gedrueckt.value(b.data()) != 1)
            fehler << name + QStringLiteral(": Enter drückt den Knopf nicht, der Fokus ist auf ") + wer(fokus);
        if (soll == Enter::Weiter) {
            if (gedrueckt.value(b.data()) != 0) fehler << name + QStringLiteral(": Enter drückt den Knopf, statt weiterzugehen");
            else if (fokus == b || !fokus || !fenster->isAncestorOf(fokus))
                fehler << name + QStringLiteral(": Enter geht nicht weiter, der Fokus ist auf ") + wer(fokus);
        }
    }
    for (const QMetaObject::Connection& c : std::as_const(zaehler)) QObject::disconnect(c);
    return geprueft;
}

// A dialog opened from within a window, made as its window makes it and shown beside the main window.
struct Extra {
    QString name;
    std::function<QDialog*(QWidget* eltern)> machen;
};

std::vector<Extra> extras()
{
    return {
        {QStringLiteral("Rechner"), [](QWidget* e) { return new gridkit::Rechner(e); }},
        {QStringLiteral("Sortierung"), [](QWidget* e) { return new gridkit::Sortierung(e); }},
        {QStringLiteral("Tabellendesigner"), [](QWidget* e) { return new gridkit::TabellenDesigner(e); }},
        {QStringLiteral("Grafikoptionen"), [](QWidget* e) { return new kontoblatt::OptionenGrafik(e); }},
        {QStringLiteral("TexteSymbolleiste"), [](QWidget* e) { return new hauptfenster::TexteSymbolleiste(e); }},
        {QStringLiteral("Buchungsoptionen"), [](QWidget* e) { return new buchung::BuchungsOptionen(e); }},
        {QStringLiteral("OPAngaben"), [](QWidget* e) {
             // As "OP?" opens it for a new booking.
             auto* d = new buchung::BuchungOPAngaben(e);
             d->Daten(e->font(), buchung::OPAngabenWerte{}, true, true, QDate(2026, 1, 2));
             return d;
         }},
        {QStringLiteral("DTADirektExport"), [](QWidget* e) { return new openitems::DTADirektExport(e); }},
        {QStringLiteral("Druckausgabe"), [](QWidget* e) { return new berichte::DruckLL(e); }},
        {QStringLiteral("EMail"), [](QWidget* e) { return new berichte::EmailVersand(e); }},
    };
}

void allesSchliessen(MDIForm1& f)
{
    for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
    QTest::qWait(20);
}

} // namespace

TEST_F(Knopfenter, EnterDruecktDenKnopfOderGehtWeiterWieDasFensterEsGibt)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    QSet<QString> gesehen;
    int knoepfe = 0;
    const auto ansehen = [&](QWidget* w, const QString& wo) {
        gesehen << klasse(w);
        knoepfe += pruefen(w, wo, fehler);
    };
    std::vector<fensterliste::Fenster> liste = fensterliste::alle();
    // The backup and restore dialogs are left out of the list as their buttons write; here no
    // button runs.
    for (const QString& n : {QStringLiteral("OptionenDatensicherung"), QStringLiteral("OptionenDatenrücksicherung")})
        liste.push_back({n, n, {}, {}});
    for (const fensterliste::Fenster& e : liste) {
        SCOPED_TRACE(e.name.toStdString());
        const fensterliste::Geoeffnet g =
            fensterliste::oeffnen(f, e, [&](QWidget* m) { ansehen(m, e.name + QStringLiteral(" / ") + fensterliste::dialogName(m)); });
        if (g.fenster && g.fenster->widget()) ansehen(g.fenster->widget(), e.name);
        allesSchliessen(f);
        antworten->clear();
    }
    for (const Extra& x : extras()) {
        SCOPED_TRACE(x.name.toStdString());
        std::unique_ptr<QDialog> d(x.machen(&f));
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        ansehen(d.get(), x.name);
        d->hide();
        antworten->clear();
    }
    // Every window the table names was looked at.
    for (auto it = kFenster.cbegin(); it != kFenster.cend(); ++it)
        if (!gesehen.contains(it.key())) fehler << it.key() + QStringLiteral(": nicht angesehen");
    EXPECT_GT(knoepfe, 60);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

namespace {

QVariant wert(const QString& sql)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

// Opens the sweep's window by name and hands its dialog to imDialog; false when none came.
bool imDialog(MDIForm1& f, const QString& name, const std::function<void(QWidget*)>& tun)
{
    for (const fensterliste::Fenster& e : fensterliste::alle())
        if (e.name == name) {
            bool gezeigt = false;
            fensterliste::oeffnen(f, e, [&](QWidget* m) {
                gezeigt = true;
                tun(m);
            });
            allesSchliessen(f);
            return gezeigt;
        }
    ADD_FAILURE() << "kein Fenster " << name.toStdString();
    return false;
}

QString fokusName() { return wer(QApplication::focusWidget()); }

} // namespace

// Change of occupancy: a double click on a day leads to "Speichern", Enter there saves.
TEST_F(Knopfenter, WechselDoppelklickAufDenTagDannEnterSpeichert)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QDate ab;
    bool zu = false;
    ASSERT_TRUE(imDialog(f, QStringLiteral("StammdatenGebäude.Belegungswechsel"), [&](QWidget* m) {
        ASSERT_EQ(m->windowTitle(), QStringLiteral("Wechsel Mieter-Belegung"));
        auto* kalender = m->findChild<QCalendarWidget*>(QStringLiteral("TDBCalendar1"));
        auto* tage = kalender->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_TRUE(tage);
        ab = kalender->selectedDate();
        QTest::mouseDClick(tage->viewport(), Qt::LeftButton, {}, tage->visualRect(tage->currentIndex()).center());
        (void)QTest::qWaitFor([] { return fokusName() == QStringLiteral("QPushButton Speichern \"Speichern\""); });
        ASSERT_EQ(fokusName(), QStringLiteral("QPushButton Speichern \"Speichern\""));
        antworten->antworten = {ui::vbYes};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(20);
        zu = !m->isVisible();
    }));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Wechsel für folgende Daten durchführen:")));
    EXPECT_TRUE(zu);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE Art = 'M' AND Von = ") + db::sql::literal(ab)).toInt(), 1);
}

// Meter readings: Enter in an open reading cell takes it and moves on at once, from the last
// row's new reading to "Speichern"; Enter there saves.
TEST_F(Knopfenter, AblesungenEnterBisSpeichernUndEnterSpeichert)
{
    EditorWarnungen editorWarnungen;
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    ASSERT_TRUE(imDialog(f, QStringLiteral("StammdatenGebäude.Verbrauchswerte"), [&](QWidget* m) {
        auto* eingabe = m->findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
        const int letzte = eingabe->rowCount() - 1;
        ASSERT_GE(letzte, 0);
        const QRect zelle = eingabe->visualRect(eingabe->model()->index(letzte, 3));
        QTest::mouseClick(eingabe->viewport(), Qt::LeftButton, {}, zelle.center());
        for (const char* zahl : {"12345", "12399"}) {
            QTest::keyClick(eingabe, zahl[0]);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, eingabe) << "kein Editor";
            QTest::keyClicks(editor, QString::fromLatin1(zahl + 1));
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(20);
            if (zahl[4] == '5') {
                EXPECT_EQ(eingabe->currentColumn(), 4);   // from Zähler Alt on to Zähler Neu
            }
        }
        ASSERT_EQ(fokusName(), QStringLiteral("QPushButton Command1_1 \"Speichern\""));
        antworten->antworten = {ui::vbNo};   // a gap to the last period is kept
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(20);
    }));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Verbrauchswerte WHERE ZählerAlt = 12345 AND ZählerNeu = 12399 AND Verbrauch = 54")).toInt(), 1);
    EXPECT_EQ(editorWarnungen.texte(), QStringList());
}

// Time-dependent values: F9, Enter from the date to the value, Enter from the value to
// "Speichern", Enter there saves.
TEST_F(Knopfenter, ZeitwerteEnterVomDatumZumWertZuSpeichernSpeichert)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    ASSERT_TRUE(imDialog(f, QStringLiteral("StammdatenGebäude.Zeitumlagen"), [&](QWidget* m) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        ASSERT_EQ(fokusName(), QStringLiteral("ui::TDBDate TDBDate1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(fokusName(), QStringLiteral("ui::TDBNumber TDBNumber1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3,25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(fokusName(), QStringLiteral("QPushButton Command1_1 \"Speichern\""));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        (void)QTest::qWaitFor([m] { return m->findChild<QPushButton*>(QStringLiteral("Command1_0"))->text() == QStringLiteral("Schließen"); });
        EXPECT_EQ(m->findChild<QPushButton*>(QStringLiteral("Command1_0"))->text(), QStringLiteral("Schließen"));
    }));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Verbrauchswerte WHERE Zeitschlüssel AND Verbrauch = 3.25")).toInt(), 1);
}

namespace {

QString feldText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    return {};
}

} // namespace

// The keypad's Enter is an Enter: in the option dialogs, which make every Enter a Tab, it moves on
// from a field to where the main block's Enter goes, and the next digit typed lands there, not
// behind the first.
TEST_F(Knopfenter, DasEnterDesZiffernblocksGehtWeiterWieEnter)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const struct {
        QString was, feld;
        std::function<void(const std::function<void(QWidget*)>&)> zeigen;
    } faelle[] = {
        {QStringLiteral("Buchungsoptionen, Belegkreislauf 1:"), QStringLiteral("bKreis_1"),
         [&f](const std::function<void(QWidget*)>& tun) {
             buchung::BuchungsOptionen d(&f);
             d.show();
             d.activateWindow();
             EXPECT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
             tun(&d);
         }},
        {QStringLiteral("Allgemeine Optionen, OP-Fälligkeit"), QStringLiteral("TDBNumber1"),
         [&f](const std::function<void(QWidget*)>& tun) { EXPECT_TRUE(imDialog(f, QStringLiteral("OptionenAllgemeines"), tun)); }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was.toStdString());
        QString mitEnter;
        for (const Qt::KeyboardModifiers mod : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
            SCOPED_TRACE(mod == Qt::KeypadModifier ? "Ziffernblock" : "Haupttastatur");
            fall.zeigen([&](QWidget* d) {
                auto* feld = d->findChild<QWidget*>(fall.feld);
                ASSERT_TRUE(feld);
                seiteZeigen(d, feld);
                feld->setFocus(Qt::MouseFocusReason);
                ASSERT_TRUE(feld->hasFocus() || feld->isAncestorOf(QApplication::focusWidget())) << wer(QApplication::focusWidget()).toStdString();
                if (auto* e = qobject_cast<QLineEdit*>(feld)) e->selectAll();
                if (auto* s = qobject_cast<QAbstractSpinBox*>(feld)) s->selectAll();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
                QTest::keyClick(QApplication::focusWidget(), mod == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, mod);
                QWidget* danach = QApplication::focusWidget();
                EXPECT_FALSE(danach == feld || feld->isAncestorOf(danach)) << "Enter bleibt im Feld";
                if (mod == Qt::NoModifier) mitEnter = wer(danach);
                else EXPECT_EQ(wer(danach), mitEnter);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
                EXPECT_EQ(feldText(feld), QStringLiteral("1"));
                antworten->clear();
            });
        }
    }
}
