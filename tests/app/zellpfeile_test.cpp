// Left and Right in the grids whose keys give the rule, on the sample client: on a cell with text
// whose editor is not open, the editor opens with nothing selected and the caret before the text
// (Left) or after it (Right), and what is typed then lands in that cell and is stored there. A
// character typed on such a cell instead starts the editor with itself in place of the text. The
// letter histories, which cannot be edited, keep the key: the cell stays where it was.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "fensterliste.h"
#include "gebaeude/window/mietassistent.h"
#include "mainwindow/mdiform1.h"
#include "openitems/opautomatik.h"
#include "openitems/window/opautomatikfenster.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "support/qtwarnungen.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

using Zellpfeile = Beispielmandant;

QVariant wert(const QString& sql)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

int anzahl(const QString& tabelle, const QString& bedingung)
{
    return wert(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle + QStringLiteral(" WHERE ") + bedingung).toInt();
}

QString zahl(const QString& text) { return QString::number(QLocale(QLocale::German).toDouble(text), 'g', 15); }

enum class Art {
    Text,       // "9" typed at the caret
    Datum,      // two digits replaced at the start (Left), the year at the end (Right)
    Gesperrt,   // nothing opens, the key is kept
};

struct Fall {
    QString was;
    QString fenster;   // the sweep's name of the window
    QString grid;
    int zeile, spalte;
    Art art;
    // What the window needs first (a choice that fills the grid); run when it is open.
    std::function<void(QWidget* fenster)> vorher;
    // After the cell was taken: the window's own step to storing it (a button), if any.
    std::function<void(QWidget* fenster)> speichern;
    // Whether the text now in the cell is what is stored for it; the cell's old text beside it.
    std::function<bool(QWidget* fenster, const QString& neu, const QString& alt)> gespeichert;
};

// What typing after the arrow makes of the cell's text, and the keys that type it.
QString eintippen(QWidget* editor, Art art, bool links)
{
    if (art == Art::Datum) {
        if (links) {
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClicks(editor, QStringLiteral("15"));
        } else {
            for (int i = 0; i < 4; ++i) QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClicks(editor, QStringLiteral("2019"));
        }
    } else {
        QTest::keyClicks(editor, QStringLiteral("9"));
    }
    return static_cast<QLineEdit*>(editor)->text();
}

std::vector<Fall> faelle()
{
    const QString haus = QStringLiteral("StammdatenGebäude");
    return {
        {QStringLiteral("Ablesungen, Zähler Alt"), haus + QStringLiteral(".Verbrauchswerte"), QStringLiteral("TDBGrid2"), 0, 3, Art::Text, {},
         [](QWidget* d) {
             // Enter went on to the new reading; with it the row has a consumption to store.
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9999"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QTest::qWait(20);
             QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1_1")), Qt::LeftButton);
         },
         [](QWidget*, const QString& neu, const QString&) { return anzahl(QStringLiteral("Verbrauchswerte"), QStringLiteral("ZählerAlt = ") + zahl(neu)) == 1; }},
        {QStringLiteral("Zeitwerte, Wert"), haus + QStringLiteral(".Zeitumlagen"), QStringLiteral("TDBGrid2"), 0, 2, Art::Text, {}, {},
         [](QWidget*, const QString& neu, const QString&) {
             return anzahl(QStringLiteral("Verbrauchswerte"), QStringLiteral("Zeitschlüssel AND Verbrauch = ") + zahl(neu)) == 1;
         }},
        {QStringLiteral("Wechsel, Von"), haus + QStringLiteral(".Belegungswechsel"), QStringLiteral("TDBGrid2"), 0, 0, Art::Datum, {}, {},
         [](QWidget*, const QString& neu, const QString&) {
             return anzahl(QStringLiteral("Belegung"), QStringLiteral("Art = 'M' AND Von = ")
                                                           + db::sql::literal(QDate::fromString(neu, QStringLiteral("dd.MM.yyyy")))) == 1;
         }},
        {QStringLiteral("Freie Umlageschlüssel"), haus, QStringLiteral("TDBGrid3_12"), 0, 0, Art::Text, {}, {},
         [](QWidget*, const QString& neu, const QString&) { return anzahl(QStringLiteral("Zusatzwerte"), QStringLiteral("Art = 'U' AND Bezeichnung = ") + db::sql::literal(neu)) == 1; }},
        {QStringLiteral("Freie Zusatzinfos"), haus, QStringLiteral("TDBGrid3_13"), 0, 0, Art::Text, {}, {},
         [](QWidget*, const QString& neu, const QString&) { return anzahl(QStringLiteral("Zusatzwerte"), QStringLiteral("Art = 'I' AND Bezeichnung = ") + db::sql::literal(neu)) == 1; }},
        {QStringLiteral("Umlageschlüssel der Wohnung"), haus, QStringLiteral("TDBGrid3_14"), 0, 1, Art::Text, {}, {},
         [](QWidget*, const QString& neu, const QString&) { return anzahl(QStringLiteral("ZusatzwerteWohnung"), QStringLiteral("Wert = ") + zahl(neu)) == 1; }},
        {QStringLiteral("Zusatzinfos der Wohnung"), haus, QStringLiteral("TDBGrid3_15"), 0, 1, Art::Text, {}, {},
         [](QWidget*, const QString& neu, const QString&) { return anzahl(QStringLiteral("ZusatzwerteWohnung"), QStringLiteral("Info = ") + db::sql::literal(neu)) == 1; }},
        {QStringLiteral("Briefhistorie des Gebäudes"), haus, QStringLiteral("TDBGrid3_19"), 0, 1, Art::Gesperrt, {}, {}, {}},
        {QStringLiteral("Briefhistorie der Wohnung"), haus, QStringLiteral("TDBGrid3_18"), 0, 1, Art::Gesperrt, {}, {}, {}},
        {QStringLiteral("Automatische OP-Buchungen, Buchungstext"), haus + QStringLiteral(".OPBuchen"), QStringLiteral("TDBGrid1"), 0, 2, Art::Text,
         [](QWidget* d) {
             // The Hausgeld payments of the year: the sample has items open.
             for (const QString& wahl : {QStringLiteral("&Zahlungsbuchungen"), QStringLiteral("Hausgeld")})
                 for (QRadioButton* r : d->findChildren<QRadioButton*>())
                     if (r->text() == wahl) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
             auto* zeitraum = d->findChild<QComboBox*>(QStringLiteral("TDBCombo1_2"));
             zeitraum->setFocus();
             while (zeitraum->currentIndex() < 1) QTest::keyClick(zeitraum, Qt::Key_Down);
             QTest::qWait(20);
         },
         {},
         [](QWidget* d, const QString& neu, const QString&) {
             const auto& tabelle = static_cast<openitems::OPAutomatikFenster*>(d)->logik().AutomatikBuchungen;
             return !tabelle.empty() && tabelle[0][openitems::SpBuchungstext].toString() == neu;
         }},
        {QStringLiteral("Erhöhungs-Assistent, Neuer Betrag"), haus + QStringLiteral(".Erhöhen"), QStringLiteral("TDBGrid1"), 0, 7, Art::Text,
         [](QWidget* d) {
             // Five per cent give the flat a new amount to correct.
             QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("TDBNumber1_0")), Qt::LeftButton);
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QTest::qWait(20);
         },
         {},
         [](QWidget* d, const QString& neu, const QString&) {
             const auto& vorschlag = static_cast<gebaeude::MietAssistent*>(d)->vorschlag();
             return !vorschlag.isEmpty() && qAbs(vorschlag[0].NeuWert.toDouble() - QLocale(QLocale::German).toDouble(neu)) < 1e-6;
         }},
        {QStringLiteral("Abrechnungspositionen, Allgemeine Texte"), QStringLiteral("AuswertenAbrechnung.Ändern"), QStringLiteral("TDBGrid2_0"), -1, 1, Art::Text, {}, {},
         [](QWidget*, const QString& neu, const QString&) { return anzahl(QStringLiteral("Abrechnungspositionen"), QStringLiteral("[Text] = ") + db::sql::literal(neu)) == 1; }},
    };
}

// The page that holds w brought to the front: a tab widget's page, or the positions editor's tab
// strip on its texts.
void seiteZeigen(QWidget* fenster, QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
        if (auto* stapel = qobject_cast<QStackedWidget*>(p->parentWidget()); stapel && stapel->currentWidget() != p)
            if (auto* reiter = qobject_cast<QTabWidget*>(stapel->parentWidget())) reiter->setCurrentWidget(p);
    if (auto* leiste = fenster->findChild<QTabBar*>(QStringLiteral("C1Tab1")); leiste && !w->isVisible())
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(leiste->count() - 1).center());
    QTest::qWait(20);
}

// Left or Right on the case's cell, then what is typed taken by Enter; the problems found.
QStringList pruefen(QWidget* fenster, const Fall& fall, bool links)
{
    QStringList fehler;
    const QString wo = fall.was + (links ? QStringLiteral(", links: ") : QStringLiteral(", rechts: "));
    if (fall.vorher) fall.vorher(fenster);
    auto* grid = fenster->findChild<QTableWidget*>(fall.grid);
    if (!grid) return {wo + QStringLiteral("keine Tabelle ") + fall.grid};
    seiteZeigen(fenster, grid);
    // Row -1: the first row whose cell has text.
    int zeile = fall.zeile;
    for (int z = 0; zeile < 0 && z < grid->rowCount(); ++z)
        if (grid->item(z, fall.spalte) && !grid->item(z, fall.spalte)->text().isEmpty()) zeile = z;
    if (!grid->isVisible() || zeile < 0 || zeile >= grid->rowCount() || !grid->item(zeile, fall.spalte))
        return {wo + QStringLiteral("keine Zelle")};
    const QString alt = grid->item(zeile, fall.spalte)->text();
    if (alt.isEmpty()) return {wo + QStringLiteral("die Zelle ist leer")};
    grid->scrollToItem(grid->item(zeile, fall.spalte));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(zeile, fall.spalte)).center());
    QTest::qWait(10);
    if (grid->currentRow() != zeile || grid->currentColumn() != fall.spalte) return {wo + QStringLiteral("die Zelle nimmt den Klick nicht")};
    // A character typed on the cell starts its editor with that character in place of the text,
    // a text cell's as a figure's; Esc leaves the cell as it was.
    if (links && fall.art != Art::Gesperrt) {
        QTest::keyClick(grid, Qt::Key_1);
        auto* getippt = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!getippt || !grid->viewport()->isAncestorOf(getippt)) {
            fehler << fall.was + QStringLiteral(": ein getipptes Zeichen öffnet keinen Editor");
        } else {
            if (getippt->text() != u"1") fehler << fall.was + QStringLiteral(": ein getipptes Zeichen ergibt \"") + getippt->text() + u'"';
            QTest::keyClick(getippt, Qt::Key_Escape);
            QTest::qWait(10);
        }
        if (grid->item(zeile, fall.spalte)->text() != alt) fehler << fall.was + QStringLiteral(": Esc lässt \"") + grid->item(zeile, fall.spalte)->text() + u'"';
        grid->setFocus();
    }
    QTest::keyClick(grid, links ? Qt::Key_Left : Qt::Key_Right);
    QTest::qWait(10);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const bool offen = editor && grid->viewport()->isAncestorOf(editor);
    if (grid->currentRow() != zeile || grid->currentColumn() != fall.spalte)
        fehler << wo + QStringLiteral("die Zelle wechselt nach ") + QString::number(grid->currentRow()) + u'/' + QString::number(grid->currentColumn());
    if (fall.art == Art::Gesperrt) {
        if (offen) fehler << wo + QStringLiteral("ein Editor geht auf");
        return fehler;
    }
    if (!offen) {
        QWidget* fokus = QApplication::focusWidget();
        return fehler << wo + QStringLiteral("kein Editor, der Fokus ist auf ")
                             + (fokus ? QString::fromLatin1(fokus->metaObject()->className()) + u' ' + fokus->objectName() : QStringLiteral("nichts"));
    }
    if (editor->hasSelectedText()) fehler << wo + QStringLiteral("der Text ist markiert");
    if (editor->cursorPosition() != (links ? 0 : alt.size()))
        fehler << wo + QStringLiteral("die Schreibmarke steht an ") + QString::number(editor->cursorPosition());
    const QString neu = eintippen(editor, fall.art, links);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(30);
    if (fall.speichern) fall.speichern(fenster);
    QTest::qWait(20);
    if (!fall.gespeichert(fenster, neu, alt)) fehler << wo + QStringLiteral("\"") + neu + QStringLiteral("\" ist nicht gespeichert");
    return fehler;
}

} // namespace

TEST_F(Zellpfeile, LinksUndRechtsOeffnenDieZelleUndDasGetippteLandetDort)
{
    // Every flat has a letter in its history.
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Briefhistorie (Kategorie, Verfasser, Datum, Bemerkung, HistorieArt, WohnungNr)"
                                                    " SELECT 'Information', 'Sommer', #1/15/2026#, 'Ablesetermin', 'W', Nr FROM Wohnung"),
                                     db::dbFailOnError);
    EditorWarnungen editorWarnungen;
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const std::vector<fensterliste::Fenster> alle = fensterliste::alle();
    QStringList fehler;
    int geprueft = 0;
    for (const Fall& fall : faelle()) {
        SCOPED_TRACE(fall.was.toStdString());
        const auto eintrag = std::find_if(alle.begin(), alle.end(), [&](const fensterliste::Fenster& e) { return e.name == fall.fenster; });
        ASSERT_NE(eintrag, alle.end()) << fall.fenster.toStdString();
        for (const bool links : {true, false}) {
            antworten->antworten = {ui::vbNo};   // a question on leaving (save the readings?) is left unanswered
            // Back in the main window, as the user is after a dialog closed.
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            bool dialog = false;
            const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, *eintrag, [&](QWidget* m) {
                dialog = true;
                fehler << pruefen(m, fall, links);
            });
            if (!dialog && g.fenster && g.fenster->widget()) fehler << pruefen(g.fenster->widget(), fall, links);
            else if (!dialog) fehler << fall.was + QStringLiteral(": kein Fenster");
            ++geprueft;
            for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
            QTest::qWait(20);
            antworten->clear();
        }
    }
    EXPECT_EQ(geprueft, 2 * int(faelle().size()));
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    // Every typed text went to the grid that owned its editor.
    EXPECT_EQ(editorWarnungen.texte(), QStringList());
}
