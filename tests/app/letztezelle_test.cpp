// Enter in the last cell of a grid whose window gives it leaves the grid for a button, on the
// sample client with real keys on the shown windows: what was typed into the cell is in the row
// first (it may enable the button), then the focus is on the button, or on the next one named when
// that one is disabled. The open-item postings ("Buchen", else "Schließen "), the meter readings
// ("Speichern", else "Schließen "), the time values ("Neuer Wert<F9>") and the positions editor's
// texts ("Schließen"). Anywhere else in the grids of the windows that make every Enter a Tab,
// Enter takes what was typed and goes where Tab goes.
//
//   TORVALA_BILDSCHIRMFOTOS=/tmp/x build/tests/app/test_app --gtest_filter='LetzteZelle.*:EnterWieTab.*'
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "core/mandant.h"
#include "fensterliste.h"
#include "gebaeude/window/mietassistent.h"
#include "gridkit/datsuche.h"
#include "mainwindow/mdiform1.h"
#include "openitems/opautomatik.h"
#include "openitems/window/opautomatikfenster.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "support/qtwarnungen.h"
#include "support/warten.h"

using namespace hauptfenster;

namespace {

using LetzteZelle = fensterliste::Beispielmandant;

QVariant wert(const QString& sql)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

QPushButton* knopf(QWidget* d, const QString& name) { return d->findChild<QPushButton*>(name); }

// The Hausgeld payments of the year, proposed for the building: the sample has items open.
void zahlungen(QWidget* d)
{
    for (const QString& wahl : {QStringLiteral("&Zahlungsbuchungen"), QStringLiteral("Hausgeld")})
        for (QRadioButton* r : d->findChildren<QRadioButton*>())
            if (r->text() == wahl) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    auto* zeitraum = d->findChild<QComboBox*>(QStringLiteral("TDBCombo1_2"));
    zeitraum->setFocus();
    while (zeitraum->currentIndex() < 1) QTest::keyClick(zeitraum, Qt::Key_Down);
    QTest::qWait(20);
}

struct Fall {
    QString was;
    QString fenster;   // the sweep's name of the window
    QString grid;
    int spalte;
    QString text;      // typed into the cell of the last row
    // What the window needs first (rows in the grid, its buttons as the case wants them).
    std::function<void(QWidget*)> vorher;
    QString knopf;     // the button that has the focus afterwards
    QString gesperrt;  // the button before it, disabled, where the focus passes it by
    // Whether the typed text is in the row (in the window's rows or in the client file).
    std::function<bool(QWidget*, const QString& text)> inDerZeile;
};

bool betragInDerLetztenZeile(QWidget* d, const QString& text)
{
    const auto& zeilen = static_cast<openitems::OPAutomatikFenster*>(d)->logik().AutomatikBuchungen;
    const QVariant b = zeilen.empty() ? QVariant() : zeilen.back()[openitems::SpBetrag];
    return b.canConvert<vb::Currency>() && b.value<vb::Currency>() == *vb::Currency::parse(text);
}

std::vector<Fall> faelle()
{
    const QString haus = QStringLiteral("StammdatenGebäude");
    return {
        {QStringLiteral("Zahlungsbuchungen, Betrag"), haus + QStringLiteral(".OPBuchen"), QStringLiteral("TDBGrid1"), 7, QStringLiteral("280"),
         zahlungen, QStringLiteral("Command1_1"), {}, betragInDerLetztenZeile},
        {QStringLiteral("Zahlungsbuchungen ohne Bankkonto, Betrag"), haus + QStringLiteral(".OPBuchen"), QStringLiteral("TDBGrid1"), 7,
         QStringLiteral("280"),
         [](QWidget* d) {
             zahlungen(d);
             // Without a bank account the proposals cannot be posted: "Buchen" stays disabled.
             auto* bank = d->findChild<QLineEdit*>(QStringLiteral("TDBText1_0"));
             QTest::mouseClick(bank, Qt::LeftButton);
             QTest::keyClick(bank, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(bank, Qt::Key_Delete);
             QTest::keyClick(bank, Qt::Key_Tab);
             QTest::qWait(20);
         },
         QStringLiteral("Command1_0"), QStringLiteral("Command1_1"), betragInDerLetztenZeile},
        {QStringLiteral("Verbrauchswerte ändern, Zähler Neu"), haus + QStringLiteral(".Verbrauchswerte"), QStringLiteral("TDBGrid2"), 4,
         QStringLiteral("99999"),
         [](QWidget* d) {
             // A period read: its dates are there, so a changed reading may be saved.
             QTest::mouseClick(knopf(d, QStringLiteral("EingabeModus_1")), Qt::LeftButton);
             QTest::qWait(30);
         },
         QStringLiteral("Command1_1"), {},
         [](QWidget* d, const QString& text) {
             auto* g = d->findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
             return QLocale(QLocale::German).toDouble(g->item(g->rowCount() - 1, 4)->text()) == text.toDouble();
         }},
        {QStringLiteral("Verbrauchswerte neu ohne Bis, Zähler Neu"), haus + QStringLiteral(".Verbrauchswerte"), QStringLiteral("TDBGrid2"), 4,
         QStringLiteral("99999"),
         [](QWidget* d) {
             // A new period without its end: nothing can be saved yet.
             auto* bis = d->findChild<QWidget*>(QStringLiteral("TDBDate1_1"));
             if (auto* e = bis ? bis->findChild<QLineEdit*>() : nullptr; e && !e->text().isEmpty()) {
                 QTest::mouseClick(e, Qt::LeftButton);
                 QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClick(e, Qt::Key_Delete);
             }
             QTest::qWait(20);
         },
         QStringLiteral("Command1_0"), QStringLiteral("Command1_1"),
         [](QWidget* d, const QString& text) {
             auto* g = d->findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
             return QLocale(QLocale::German).toDouble(g->item(g->rowCount() - 1, 4)->text()) == text.toDouble();
         }},
        {QStringLiteral("Zeitabhängige Umlagewerte, Wert"), haus + QStringLiteral(".Zeitumlagen"), QStringLiteral("TDBGrid2"), 2, QStringLiteral("77"),
         {}, QStringLiteral("Command1_3"), {},
         [](QWidget*, const QString& text) {
             return wert(QStringLiteral("SELECT Count(*) FROM Verbrauchswerte WHERE Zeitschlüssel AND Verbrauch = ") + text).toInt() == 1;
         }},
        {QStringLiteral("Abrechnungspositionen, Allgemeine Texte"), QStringLiteral("AuswertenAbrechnung.Ändern"), QStringLiteral("TDBGrid2_0"), 1,
         QStringLiteral("Zum Schluss"),
         [](QWidget* d) {
             auto* leiste = d->findChild<QTabBar*>(QStringLiteral("C1Tab1"));
             QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(leiste->count() - 1).center());
             QTest::qWait(20);
         },
         QStringLiteral("Command1_0"), {},
         [](QWidget*, const QString& text) {
             return wert(QStringLiteral("SELECT Count(*) FROM Abrechnungspositionen WHERE [Text] = ") + db::sql::literal(text)).toInt() == 1;
         }},
    };
}

// The cell of the last row opened as the user opens it, the text typed and Enter pressed; the
// problems found.
QStringList pruefen(QWidget* fenster, const Fall& fall)
{
    const QString wo = fall.was + QStringLiteral(": ");
    if (fall.vorher) fall.vorher(fenster);
    auto* grid = fenster->findChild<QTableWidget*>(fall.grid);
    QPushButton* ziel = knopf(fenster, fall.knopf);
    if (!grid || !grid->isVisible() || grid->rowCount() == 0) return {wo + QStringLiteral("keine Zeilen")};
    if (!ziel) return {wo + QStringLiteral("kein Knopf ") + fall.knopf};
    const int z = grid->rowCount() - 1;
    QTableWidgetItem* zelle = grid->item(z, fall.spalte);
    grid->scrollToItem(zelle);
    const QPoint mitte = grid->visualItemRect(zelle).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, mitte);
    QTest::qWait(10);
    if (grid->currentRow() != z || grid->currentColumn() != fall.spalte) return {wo + QStringLiteral("die Zelle nimmt den Klick nicht")};
    // A grid that opens a cell on typing takes the first character; the others open by a double click.
    if (grid->editTriggers() & QAbstractItemView::AnyKeyPressed) {
        QTest::keyClick(grid, fall.text.at(0).toLatin1());
    } else {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, mitte);
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            e->selectAll();
            QTest::keyClick(e, fall.text.at(0).toLatin1());
        }
    }
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor || !grid->viewport()->isAncestorOf(editor)) return {wo + QStringLiteral("kein Editor")};
    QTest::keyClicks(editor, fall.text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QStringList fehler;
    if (!QTest::qWaitFor([&] { return ziel->hasFocus(); }, 2000)) {
        QWidget* fokus = QApplication::focusWidget();
        fehler << wo + QStringLiteral("der Fokus ist auf ")
                      + (fokus ? QString::fromLatin1(fokus->metaObject()->className()) + u' ' + fokus->objectName() : QStringLiteral("nichts"))
                      + QStringLiteral(", nicht auf ") + fall.knopf;
    }
    // The window as the user sees it then: TORVALA_BILDSCHIRMFOTOS=<folder>.
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        fenster->grab().save(QDir(ordner).filePath(QStringLiteral("LetzteZelle ") + fall.was + QStringLiteral(".png")));
    if (QPushButton* vorbei = fall.gesperrt.isEmpty() ? nullptr : knopf(fenster, fall.gesperrt); vorbei && vorbei->isEnabled())
        fehler << wo + fall.gesperrt + QStringLiteral(" ist nicht gesperrt");
    if (!fall.inDerZeile(fenster, fall.text)) fehler << wo + u'"' + fall.text + QStringLiteral("\" ist nicht in der Zeile");
    return fehler;
}

} // namespace

TEST_F(LetzteZelle, EnterInDerLetztenZelleNimmtDasGetippteUndGehtZumKnopf)
{
    EditorWarnungen editorWarnungen;
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const std::vector<fensterliste::Fenster> alle = fensterliste::alle();
    QStringList fehler;
    for (const Fall& fall : faelle()) {
        SCOPED_TRACE(fall.was.toStdString());
        const auto eintrag = std::find_if(alle.begin(), alle.end(), [&](const fensterliste::Fenster& e) { return e.name == fall.fenster; });
        ASSERT_NE(eintrag, alle.end()) << fall.fenster.toStdString();
        antworten->antworten = {ui::vbNo};   // the readings are not saved on closing
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        bool gezeigt = false;
        fensterliste::oeffnen(f, *eintrag, [&](QWidget* d) {
            gezeigt = true;
            fehler << pruefen(d, fall);
        });
        if (!gezeigt) fehler << fall.was + QStringLiteral(": kein Fenster");
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
        antworten->clear();
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    // Every typed text went to the grid that owned its editor, once.
    EXPECT_EQ(editorWarnungen.texte(), QStringList());
}

namespace {

using EnterWieTab = fensterliste::Beispielmandant;

// Where a key left the grid: the cell cursor, whether a cell is open for editing and where the
// focus is when it is no longer in the grid.
struct Stand {
    int zeile = -1, spalte = -1;
    bool offen = false;
    QString fokus;
    bool operator==(const Stand&) const = default;
    QString text() const
    {
        return QStringLiteral("%1/%2%3").arg(zeile).arg(spalte).arg(offen ? QStringLiteral(" offen") : QString())
               + (fokus.isEmpty() ? QString() : QStringLiteral(", Fokus auf ") + fokus);
    }
};

Stand stand(QTableWidget* grid)
{
    QWidget* fokus = QApplication::focusWidget();
    const bool drin = fokus && (fokus == grid || grid->isAncestorOf(fokus));
    return {grid->currentRow(), grid->currentColumn(), drin && fokus != grid,
            drin ? QString() : (fokus ? QString::fromLatin1(fokus->metaObject()->className()) + u' ' + fokus->objectName() : QStringLiteral("nichts"))};
}

struct Tabfall {
    QString was;
    QString fenster;   // the sweep's name of the window
    QString grid;      // empty: the window's one grid
    int zeile, spalte;
    QString text;      // typed into the cell first; empty: the key on the cell as it stands
    Qt::KeyboardModifiers enter;   // the Enter from the keypad or the main block
    std::function<void(QWidget*)> vorher;
    // What the window holds for the cell, as typed.
    std::function<QString(QWidget*, QTableWidget*, int zeile, int spalte)> gehalten;
};

std::vector<Tabfall> tabfaelle()
{
    const QString haus = QStringLiteral("StammdatenGebäude");
    const auto erhoehung = [](QWidget* d) {
        // Every flat of the building, three per cent each: a proposal of several rows.
        for (QRadioButton* r : d->findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("Alle Wohnungen des aktuellen Gebäudes")) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("TDBNumber1_0")), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(20);
    };
    const auto neuerBetrag = [](QWidget* d, QTableWidget*, int zeile, int) {
        const auto& vorschlag = static_cast<gebaeude::MietAssistent*>(d)->vorschlag();
        return zeile < vorschlag.size() ? QLocale(QLocale::German).toString(vorschlag[zeile].NeuWert.toDouble(), 'f', 2) : QString();
    };
    const auto buchungstext = [](QWidget* d, QTableWidget*, int zeile, int) {
        const auto& zeilen = static_cast<openitems::OPAutomatikFenster*>(d)->logik().AutomatikBuchungen;
        return zeile < int(zeilen.size()) ? zeilen[size_t(zeile)][openitems::SpBuchungstext].toString() : QString();
    };
    const auto vonBis = [](QWidget* d) {
        QTabBar* leiste = static_cast<gridkit::datsuche*>(d)->VSIndexTab1->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(1).center());
        QTest::qWait(20);
    };
    const auto zelle = [](QWidget*, QTableWidget* g, int zeile, int spalte) { return g->item(zeile, spalte)->text(); };
    return {
        {QStringLiteral("Erhöhungs-Assistent, Neuer Betrag"), haus + QStringLiteral(".Erhöhen"), QStringLiteral("TDBGrid1"), 0, 7, {}, {},
         erhoehung, neuerBetrag},
        {QStringLiteral("Erhöhungs-Assistent, Neuer Betrag getippt"), haus + QStringLiteral(".Erhöhen"), QStringLiteral("TDBGrid1"), 0, 7,
         QStringLiteral("720,00"), {}, erhoehung, neuerBetrag},
        {QStringLiteral("Automatische OP-Buchungen, Text"), haus + QStringLiteral(".OPBuchen"), QStringLiteral("TDBGrid1"), 0, 2, {}, {},
         zahlungen, buchungstext},
        {QStringLiteral("Automatische OP-Buchungen, Text getippt"), haus + QStringLiteral(".OPBuchen"), QStringLiteral("TDBGrid1"), 0, 2,
         QStringLiteral("Hausgeld Z"), Qt::KeypadModifier, zahlungen, buchungstext},
        {QStringLiteral("Datensuche, Von"), QStringLiteral("AuswertenKontenplan.Suchen"), {}, 0, 1, {}, {}, vonBis,
         zelle},
        {QStringLiteral("Datensuche, Von getippt"), QStringLiteral("AuswertenKontenplan.Suchen"), {}, 0, 1,
         QStringLiteral("4000"), {}, vonBis, zelle},
        {QStringLiteral("Datensuche, Bis getippt"), QStringLiteral("AuswertenKontenplan.Suchen"), {}, 0, 2,
         QStringLiteral("4999"), Qt::KeypadModifier, vonBis, zelle},
    };
}

// The case's cell chosen by a click, what it wants typed into its editor as the user opens it, and
// the key pressed where the focus is. Empty when the cell could not be reached.
std::optional<Stand> tasteInDerZelle(const Tabfall& fall, QTableWidget* grid, int taste, Qt::KeyboardModifiers mod)
{
    QTableWidgetItem* zelle = grid->item(fall.zeile, fall.spalte);
    if (!zelle) return std::nullopt;
    grid->scrollToItem(zelle);
    const QPoint mitte = grid->visualItemRect(zelle).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, mitte);
    QTest::qWait(10);
    if (grid->currentRow() != fall.zeile || grid->currentColumn() != fall.spalte) return std::nullopt;
    if (!fall.text.isEmpty()) {
        // A grid that opens a cell on typing takes the first character; the others by a double click.
        if (grid->editTriggers() & QAbstractItemView::AnyKeyPressed) {
            QTest::keyClick(grid, fall.text.at(0).toLatin1());
        } else {
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, mitte);
            if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                e->selectAll();
                QTest::keyClick(e, fall.text.at(0).toLatin1());
            }
        }
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor || !grid->viewport()->isAncestorOf(editor)) return std::nullopt;
        QTest::keyClicks(editor, fall.text.mid(1));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste), mod);
    return stand(grid);
}

} // namespace

// In the grids of the windows that make every Enter a Tab, Enter in a cell, open or not, takes what
// was typed and then goes where Tab goes from there: the window is opened once for Tab and once for
// Enter, and both end alike.
TEST_F(EnterWieTab, EnterNimmtDasGetippteUndGehtWohinTabGeht)
{
    EditorWarnungen editorWarnungen;
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const std::vector<fensterliste::Fenster> alle = fensterliste::alle();
    QStringList fehler;
    for (const Tabfall& fall : tabfaelle()) {
        SCOPED_TRACE(fall.was.toStdString());
        const auto eintrag = std::find_if(alle.begin(), alle.end(), [&](const fensterliste::Fenster& e) { return e.name == fall.fenster; });
        ASSERT_NE(eintrag, alle.end()) << fall.fenster.toStdString();
        std::optional<Stand> mitTab;
        for (const bool enter : {false, true}) {
            const QString wo = fall.was + (enter ? QStringLiteral(", Enter: ") : QStringLiteral(", Tab: "));
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            bool gezeigt = false;
            fensterliste::oeffnen(f, *eintrag, [&](QWidget* d) {
                gezeigt = true;
                if (fall.vorher) fall.vorher(d);
                auto* grid = fall.grid.isEmpty() ? d->findChild<QTableWidget*>() : d->findChild<QTableWidget*>(fall.grid);
                if (!grid || !grid->isVisible() || grid->rowCount() <= fall.zeile + 1) {
                    fehler << wo + QStringLiteral("zu wenig Zeilen");
                    return;
                }
                const std::optional<Stand> danach =
                    tasteInDerZelle(fall, grid, enter ? (fall.enter ? Qt::Key_Enter : Qt::Key_Return) : Qt::Key_Tab, enter ? fall.enter : Qt::NoModifier);
                if (!danach) {
                    fehler << wo + QStringLiteral("die Zelle nimmt den Klick oder das Getippte nicht");
                    return;
                }
                if (!enter) {
                    mitTab = danach;
                    if (*mitTab == Stand{fall.zeile, fall.spalte, false, {}}) fehler << wo + QStringLiteral("Tab bleibt in der Zelle");
                } else if (mitTab) {
                    if (!QTest::qWaitFor([&] { return stand(grid) == *mitTab; }, warten::kFrist))
                        fehler << wo + stand(grid).text() + QStringLiteral(", mit Tab ") + mitTab->text();
                }
                if (!fall.text.isEmpty() && fall.gehalten(d, grid, fall.zeile, fall.spalte) != fall.text)
                    fehler << wo + u'"' + fall.text + QStringLiteral("\" ist nicht genommen: ") + fall.gehalten(d, grid, fall.zeile, fall.spalte);
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty() && enter)
                    d->grab().save(QDir(ordner).filePath(QStringLiteral("EnterWieTab ") + fall.was + QStringLiteral(".png")));
            });
            if (!gezeigt) fehler << wo + QStringLiteral("kein Fenster");
            for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
            QTest::qWait(20);
            antworten->clear();
        }
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    // Every typed text went to the grid that owned its editor, once.
    EXPECT_EQ(editorWarnungen.texte(), QStringList());
}
