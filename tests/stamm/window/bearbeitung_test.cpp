// A record being changed in the master data window: held for its workstation while the change is
// open, written as the user changed it, and closed without a question when nothing was changed.
// The other workstation is a second connection on the same client file.
#include "maskenfixture.h"

#include "platform/db/ablage.h"
#include "platform/db/workspace.h"
#include "platform/ui/tdbgrid.h"
#include "platform/toolbar/activebar.h"
#include "stamm/window/werkzeug.h"
#include "gridkit/f6kopie.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"

#include <QClipboard>
#include <QPointer>
#include <functional>

namespace {

// The record of a kind this window changes, and what the other workstation changes of it.
struct Satzart {
    const char* name;
    int art;
    const char* schluessel;   // its row in the list
    const char* tabelle;
    const char* wo;           // the row in SQL
    const char* eingabe;      // the text input this window changes
    const char* fremdFeld;    // the field the other workstation changes, and to what
    const char* fremdWert;
};

const Satzart kArten[] = {
    {"Konten", stamm::ArtKonten, "4000", "Konten", "KontoNr = '4000'", "Bezeichnung", "Kontoart", "'S'"},
    {"Adressen", stamm::ArtPersonenkonten, "10001", "Personenkonten", "OPKontoNr = '10001'", "Telefon1", "Telefon2", "'0800 B'"},
    {"Vorlagen", stamm::ArtVorlagen, "1", "Buchungsvorlagen", "Nr = 1", "Buchungstext", "Dauerbuchung", "True"},
    {"Mandant", stamm::ArtMandant, "1", "Mandant", "MandantNr = 1", "Bemerkung", "SteuerNr", "'12/345'"},
};

// The engine error number of a step, 0 when it ran through.
int fehlerNr(const std::function<void()>& schritt)
{
    int nr = 0;
    vb::weiterBeiFehler(schritt, [&](const vb::NummerFehler& f) { nr = f.nummer; });
    return nr;
}

// The program started with or without "NOSATZSPERRE" for one test.
class Sperrmodus {
public:
    explicit Sperrmodus(int modus) : m_alt(programm().SatzsperreModus) { programm().SatzsperreModus = modus; }
    ~Sperrmodus() { programm().SatzsperreModus = m_alt; }

private:
    int m_alt;
};

class StammBearbeitungTest : public StammMaskeTest {
protected:
    void SetUp() override
    {
        StammMaskeTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr) VALUES (1, 'Haus Nord', 2020)"));
    }
    // Another workstation on the client file.
    db::Database zweiterPlatz() { return db::workspace().OpenDatabase(datenbank().Name()); }
    // The record shown and "Ändern" clicked, as the user does.
    void aendern(StammMaske& m, const QString& schluessel)
    {
        if (m.liste()->isVisible()) m.zeileSetzen(zeileVon(m, schluessel));
        werkzeugKlicken(m, QStringLiteral("Ändern"));
    }
    void speichern(StammMaske& m) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m, Qt::Key_F9); }
    QString gespeichert(const Satzart& k, const char* feld)
    {
        return wert(QStringLiteral("SELECT ") + QString::fromUtf8(feld) + QStringLiteral(" FROM ") + QString::fromUtf8(k.tabelle)
                    + QStringLiteral(" WHERE ") + QString::fromUtf8(k.wo))
            .toString();
    }
    QString fremdeAenderung(const Satzart& k)
    {
        return QStringLiteral("UPDATE ") + QString::fromUtf8(k.tabelle) + QStringLiteral(" SET ") + QString::fromUtf8(k.fremdFeld)
            + QStringLiteral(" = ") + QString::fromUtf8(k.fremdWert) + QStringLiteral(" WHERE ") + QString::fromUtf8(k.wo);
    }
};

} // namespace

// While one workstation changes a record, the other can neither open it for a change nor write
// it; once saved, the record is free again. And the other way round: the window's "Ändern" on a
// record another workstation holds shows the engine's lock message and stays in browse mode.
TEST_F(StammBearbeitungTest, AChangedRecordIsHeldForItsWorkstationUntilItIsSaved)
{
    for (const Satzart& k : kArten) {
        SCOPED_TRACE(k.name);
        antworten->clear();
        StammMaske m(k.art);
        zeigen(m);
        db::Database b = zweiterPlatz();
        const QString sql = QStringLiteral("SELECT * FROM ") + QString::fromUtf8(k.tabelle) + QStringLiteral(" WHERE ") + QString::fromUtf8(k.wo);

        aendern(m, QString::fromUtf8(k.schluessel));
        ASSERT_TRUE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        db::Recordset rb = b.OpenRecordset(sql, db::dbOpenDynaset);
        EXPECT_EQ(fehlerNr([&] { rb.Edit(); }), 3260);
        EXPECT_EQ(fehlerNr([&] { b.Execute(fremdeAenderung(k), db::dbFailOnError); }), 3260);
        // Only the record is held: the other workstation writes every other row meanwhile.
        EXPECT_EQ(fehlerNr([&] { b.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Bank' WHERE KontoNr = '1200'"), db::dbFailOnError); }), 0);
        tippen(eingabe(m, k.eingabe), QStringLiteral("von A"));
        speichern(m);
        EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(gespeichert(k, k.eingabe), QStringLiteral("von A"));
        EXPECT_EQ(fehlerNr([&] { b.Execute(fremdeAenderung(k), db::dbFailOnError); }), 0);

        // The other workstation holds the record now.
        rb = b.OpenRecordset(sql, db::dbOpenDynaset);
        rb.Edit();
        aendern(m, QString::fromUtf8(k.schluessel));
        EXPECT_FALSE(m.eingabemodus());
        ASSERT_EQ(antworten->meldungen.size(), 1u);
        EXPECT_TRUE(antworten->texte().front().startsWith(
            QStringLiteral("Fehler beim Versuch, die Daten zu ändern!\r\rNr: 3260\rBeschreibung: Aktualisieren nicht möglich; zurzeit gesperrt von Benutzer")))
            << antworten->texte().front().toStdString();
        EXPECT_TRUE(m.tool(QStringLiteral("Ändern"))->Visible);
        rb.CancelUpdate();
        aendern(m, QString::fromUtf8(k.schluessel));
        EXPECT_TRUE(m.eingabemodus());
        QTest::keyClick(&m, Qt::Key_Escape);
        EXPECT_FALSE(m.eingabemodus());
        EXPECT_EQ(fehlerNr([&] { rb.Edit(); }), 0);
        rb.CancelUpdate();
        b.Close();
    }
}

// On a share the file is written with a rollback journal, where a transaction held by one
// workstation would stop every other one's writes: a change holds its record and nothing else.
class StammBearbeitungNetzTest : public StammBearbeitungTest {
protected:
    void SetUp() override
    {
        db::setAblageart(db::Ablageart::Netz);
        StammBearbeitungTest::SetUp();
    }
    void TearDown() override
    {
        StammBearbeitungTest::TearDown();
        db::setAblageart(db::Ablageart::Erkennen);
    }
};

TEST_F(StammBearbeitungNetzTest, OnAShareAChangeHoldsItsRecordAndNothingElse)
{
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    aendern(m, QStringLiteral("4000"));
    ASSERT_TRUE(m.eingabemodus());
    db::Database b = zweiterPlatz();
    db::workspace().setWartezeit(200);
    EXPECT_EQ(fehlerNr([&] { b.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Bank' WHERE KontoNr = '1200'"), db::dbFailOnError); }), 0);
    EXPECT_EQ(fehlerNr([&] { b.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = 'B' WHERE KontoNr = '4000'"), db::dbFailOnError); }), 3260);
    db::workspace().setWartezeit(db::Workspace::kWartezeitVorgabe);
    tippen(eingabe(m, "Bezeichnung"), QStringLiteral("Instandhaltung"));
    speichern(m);
    EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1200'")).toString(), QStringLiteral("Bank"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '4000'")).toString(), QStringLiteral("Instandhaltung"));
    b.Close();
}

// With "NOSATZSPERRE" the record is not held: what another workstation stored since "Ändern"
// makes the save fail with the engine's message; the other's fields stay, nothing of this
// window's change is written, and the change stays open with what was typed.
TEST_F(StammBearbeitungTest, WithoutRecordLocksAStaleSaveIsRefusedAndTheOtherChangeStays)
{
    Sperrmodus optimistisch(3);
    for (const Satzart& k : kArten) {
        SCOPED_TRACE(k.name);
        antworten->clear();
        StammMaske m(k.art);
        zeigen(m);
        const QString vorher = gespeichert(k, k.eingabe);
        aendern(m, QString::fromUtf8(k.schluessel));
        ASSERT_TRUE(m.eingabemodus());
        db::Database b = zweiterPlatz();
        b.Execute(fremdeAenderung(k), db::dbFailOnError);
        b.Close();
        const QString fremd = gespeichert(k, k.fremdFeld);

        tippen(eingabe(m, k.eingabe), QStringLiteral("von A"));
        speichern(m);
        ASSERT_EQ(antworten->meldungen.size(), 1u);
        EXPECT_EQ(antworten->texte().front(),
                  QStringLiteral("Fehler beim Speichern der Daten!\rNr: 3197\rBeschreibung: Der Vorgang wurde abgebrochen, weil Sie und "
                                 "ein anderer Benutzer gleichzeitig dieselben Daten ändern."));
        EXPECT_EQ(antworten->meldungen.front().titel, m.windowTitle());
        EXPECT_TRUE(m.eingabemodus());
        EXPECT_EQ(eingabe(m, k.eingabe)->text(), QStringLiteral("von A"));
        EXPECT_EQ(gespeichert(k, k.fremdFeld), fremd);
        EXPECT_EQ(gespeichert(k, k.eingabe), vorher);

        // Cancelled, the window shows the record as the other workstation left it.
        QTest::keyClick(&m, Qt::Key_Escape);
        EXPECT_FALSE(m.eingabemodus());
        EXPECT_EQ(antworten->meldungen.size(), 1u);
        EXPECT_EQ(m.feld(QString::fromUtf8(k.eingabe)) ? eingabe(m, k.eingabe)->text() : QString(), vorher);
    }
}

// List 802 marks the schedule rows it posts. A template saved afterwards keeps those marks, in
// rows it did not touch and in a row whose day it changed; the rows it added and removed are
// written.
TEST_F(StammBearbeitungTest, ATemplateSavedAfterItsScheduleWasPostedKeepsThePostedMarks)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_1"));
    aendern(m, QStringLiteral("1"));
    ASSERT_TRUE(m.eingabemodus());
    // Another workstation posts January's standing booking of template 1.
    db::Database b = zweiterPlatz();
    b.Execute(QStringLiteral("UPDATE Dauerbuchungen SET Status = True WHERE VorlagenNr = 1 AND Status = False AND Monat = 1 AND Tag = 1"),
              db::dbFailOnError);
    b.Close();

    tippen(eingabe(m, "Buchungstext"), QStringLiteral("Reparatur B"));
    speichern(m);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1 AND Status")), 2);

    // The schedule changed too: July's day, a new row on the line for a new row.
    ausfuehren(QStringLiteral("UPDATE Dauerbuchungen SET Status = False WHERE VorlagenNr = 1 AND Monat = 1"));
    aendern(m, QStringLiteral("1"));
    ASSERT_TRUE(m.eingabemodus());
    ausfuehren(QStringLiteral("UPDATE Dauerbuchungen SET Status = True WHERE VorlagenNr = 1 AND Monat = 1"));
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    // A click opens the cell; Enter writes it.
    auto zelleTippen = [&](int zeile, int spalte, const QString& text) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(zeile, spalte)).center());
        QTest::qWait(10);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && grid->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(10);
    };
    zelleTippen(1, 1, QStringLiteral("20"));
    zelleTippen(2, 0, QStringLiteral("3"));
    speichern(m);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    QStringList zeilen;
    db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT Monat, Tag, Status FROM Dauerbuchungen WHERE VorlagenNr = 1 "
                                                                "ORDER BY Monat, Tag"),
                                                 db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        zeilen << QStringLiteral("%1.%2 %3").arg(rs(0).Value().toInt()).arg(rs(1).Value().toInt()).arg(rs(2).Value().toBool());
    EXPECT_EQ(zeilen, (QStringList{QStringLiteral("1.1 1"), QStringLiteral("3.1 0"), QStringLiteral("7.20 1")}));
}

// Closing the window in a change: nothing changed closes without a question; a changed opening
// balance alone asks after the year values.
TEST_F(StammBearbeitungTest, ClosingAsksOnlyForWhatWasChanged)
{
    {
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        aendern(m, QStringLiteral("4000"));
        ASSERT_TRUE(m.eingabemodus());
        EXPECT_TRUE(m.close());
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    }
    {
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        aendern(m, QStringLiteral("4000"));
        jahreswerteZeigen(m);
        tippen(m.findChild<ui::TDBNumber*>(QStringLiteral("ABWert_0"))->editFeld(), QStringLiteral("55"));
        antworten->antworten = {ui::vbYes};
        EXPECT_TRUE(m.close());
        ASSERT_EQ(antworten->meldungen.size(), 1u);
        EXPECT_EQ(antworten->texte().front(),
                  QStringLiteral("Die Jahresdaten wurden bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?"));
        EXPECT_EQ(antworten->meldungen.front().titel, QStringLiteral("Konten"));
        EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT ABSoll FROM Kontenwerte WHERE KontoNr = '4000' AND Buchungsjahr = %1")
                                   .arg(mandant().AktuellesBuchungsjahr))),
                  geld(55));
    }
}

// An opening balance set without typing, by F8's calculator or by the arrow key, is a change as
// a typed one is: the grid follows it, closing asks after the year values, and "Ja" stores it.
TEST_F(StammBearbeitungTest, AnOpeningBalanceSetByTheCalculatorOrTheArrowIsAskedForAndStored)
{
    programm().ProgrammOptionen.AufAbPfeileVerwenden = true;
    const auto boxen = echteModalschleife(*antworten);
    struct Fall {
        const char* name;
        const char* feld;     // the input
        const char* spalte;   // its field in Kontenwerte
        std::function<void(ui::TDBNumber*)> setzen;
        double erwartet;
    };
    const Fall faelle[] = {
        {"F8", "ABWert_0", "ABSoll",
         [](ui::TDBNumber* n) {
             QTest::keyClick(n->editFeld(), Qt::Key_F8);
             auto* rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
             ASSERT_TRUE(rechnung && n->rechner() && n->rechner()->isAncestorOf(rechnung));
             rechnung->selectAll();
             QTest::keyClicks(rechnung, QStringLiteral("500"));
             QTest::keyClick(rechnung, Qt::Key_Return);
         },
         500},
        {"Pfeil", "ABWert_1", "ABHaben", [](ui::TDBNumber* n) { QTest::keyClick(n->editFeld(), Qt::Key_Up); }, 1},
    };
    const QString wo = QStringLiteral(" FROM Kontenwerte WHERE KontoNr = '4000' AND Buchungsjahr = %1").arg(mandant().AktuellesBuchungsjahr);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        antworten->clear();
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        aendern(m, QStringLiteral("4000"));
        ASSERT_TRUE(m.eingabemodus());
        QTableWidget* grid = jahreswerteZeigen(m);
        auto* n = m.findChild<ui::TDBNumber*>(QString::fromUtf8(fall.feld));
        QTest::mouseClick(n->editFeld(), Qt::LeftButton);
        ASSERT_TRUE(n->editFeld()->hasFocus());
        const int spalte = fall.feld == QStringLiteral("ABWert_0") ? 1 : 2;
        const QString summe = grid->item(12, spalte)->text();
        fall.setzen(n);
        ASSERT_DOUBLE_EQ(n->Value().toDouble(), fall.erwartet);
        // The year's sum follows at once.
        EXPECT_NE(grid->item(12, spalte)->text(), summe);
        antworten->antworten = {ui::vbYes};
        EXPECT_TRUE(m.close());
        ASSERT_EQ(antworten->texte(), QStringList{QStringLiteral("Die Jahresdaten wurden bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?")});
        EXPECT_EQ(boxen->gezeigt, 1);
        EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT ") + QString::fromUtf8(fall.spalte) + wo)), vb::Currency::fromDouble(fall.erwartet));
        boxen->zaehlerLeeren();
    }
}

// A template's gross amount set by F8's calculator, the arrow key or F6's value list takes the
// net amount along while the template is edited, as a typed one does.
TEST_F(StammBearbeitungTest, ATemplatesNetFollowsTheGrossOnEveryPath)
{
    programm().ProgrammOptionen.AufAbPfeileVerwenden = true;
    ausfuehren(QStringLiteral("UPDATE Buchungsvorlagen SET Brutto = 238 WHERE Nr = 2"));
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    aendern(m, QStringLiteral("1"));
    ASSERT_TRUE(m.eingabemodus());
    ASSERT_TRUE(m.feld(QStringLiteral("Brutto"))->isEnabled());
    auto* brutto = qobject_cast<ui::TDBNumber*>(m.feld(QStringLiteral("Brutto")));
    auto* netto = qobject_cast<ui::TDBNumber*>(m.feld(QStringLiteral("Netto")));
    QTest::mouseClick(brutto->editFeld(), Qt::LeftButton);
    ASSERT_TRUE(brutto->editFeld()->hasFocus());

    QTest::keyClick(brutto->editFeld(), Qt::Key_F8);
    auto* rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(rechnung && brutto->rechner()->isAncestorOf(rechnung));
    rechnung->selectAll();
    QTest::keyClicks(rechnung, QStringLiteral("100+19"));
    QTest::keyClick(rechnung, Qt::Key_Return);
    ASSERT_DOUBLE_EQ(brutto->Value().toDouble(), 119);
    const double satz = qobject_cast<ui::TDBNumber*>(m.feld(QStringLiteral("UStProzent")))->Value().toDouble();
    auto nettoZu = [satz](double b) { return satz > 0 ? b - vb::Currency::fromDouble(satz * (b / (100 + satz))).toDouble() : b; };
    EXPECT_DOUBLE_EQ(netto->Value().toDouble(), nettoZu(119));

    QTest::keyClick(brutto->editFeld(), Qt::Key_Up);
    ASSERT_DOUBLE_EQ(brutto->Value().toDouble(), 120);
    EXPECT_DOUBLE_EQ(netto->Value().toDouble(), nettoZu(120));

    // F6 offers the gross amounts the templates hold: the other template's.
    imFenster<gridkit::F6Kopie>([](gridkit::F6Kopie*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    QTest::keyClick(brutto->editFeld(), Qt::Key_F6);
    ASSERT_DOUBLE_EQ(brutto->Value().toDouble(), 238);
    EXPECT_DOUBLE_EQ(netto->Value().toDouble(), nettoZu(238));
    QTest::keyClick(&m, Qt::Key_Escape);
}

// Closing with "Ja" while the engine refuses the write keeps the window open in its change, with
// what was typed.
TEST_F(StammBearbeitungTest, ClosingKeepsTheWindowAndTheInputWhenTheWriteIsRefused)
{
    {
        verweigern(datenbank(), QStringLiteral("konten_fest"), QStringLiteral("BEFORE UPDATE ON Konten"), QStringLiteral("1"));
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        aendern(m, QStringLiteral("4000"));
        tippen(eingabe(m, "Bezeichnung"), QStringLiteral("Instandhaltung"));
        antworten->antworten = {ui::vbYes};
        EXPECT_FALSE(m.close());
        ASSERT_EQ(antworten->meldungen.size(), 2u);
        EXPECT_EQ(antworten->texte()[0], QStringLiteral("Die Daten werden gerade bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?"));
        EXPECT_TRUE(antworten->texte()[1].startsWith(QStringLiteral("Fehler beim Speichern der Daten!\rNr: "))) << antworten->texte()[1].toStdString();
        EXPECT_TRUE(m.isVisible());
        EXPECT_TRUE(m.eingabemodus());
        EXPECT_EQ(eingabe(m, "Bezeichnung")->text(), QStringLiteral("Instandhaltung"));
        // Declined the second time, the window closes and the record stays as stored.
        antworten->antworten = {ui::vbNo};
        EXPECT_TRUE(m.close());
        EXPECT_EQ(wert(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '4000'")).toString(), QStringLiteral("Reparaturen"));
    }
}

// Every text input of every kind takes no more than its field holds, typed or pasted, and the
// record is then saved without a message.
TEST_F(StammBearbeitungTest, EveryTextInputHoldsItsFieldsSizeTypedOrPastedAndSaves)
{
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("OPVorgangEdit"), QStringLiteral("1")));
    struct Fall {
        int art;
        const char* schluessel;
        const char* tabelle;
        const char* wo;
    };
    const Fall faelle[] = {
        {stamm::ArtKonten, "4000", "Konten", "KontoNr = '4000'"},
        {stamm::ArtVorlagen, "1", "Buchungsvorlagen", "Nr = 1"},
        {stamm::ArtPersonenkonten, "10002", "Personenkonten", "OPKontoNr = '10002'"},
        {stamm::ArtOPVorgang, "MI-2020/03", "OPVorgang", "OPKontoNr = '10001'"},
        {stamm::ArtMandant, "1", "Mandant", "MandantNr = 1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tabelle);
        antworten->clear();
        const QString tabelle = QString::fromUtf8(f.tabelle);
        db::Recordset felder = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM ") + tabelle, db::dbOpenSnapshot);
        StammMaske m(f.art);
        zeigen(m);
        aendern(m, QString::fromUtf8(f.schluessel));
        ASSERT_TRUE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        auto* tabs = m.findChild<QTabWidget*>(QStringLiteral("TabOne1"));
        const QString schluesselFeld = stamm::modus(f.art)->SchluesselFeld;
        QMap<QString, QString> erwartet;
        int eingaben = 0;
        for (ui::TDBText* e : m.findChildren<ui::TDBText*>()) {
            const QString feld = e->DataField();
            if (feld.isEmpty() || !e->isEnabled()) continue;
            SCOPED_TRACE(feld.toStdString());
            ++eingaben;
            const int groesse = felder.Fields(feld).Size();
            ASSERT_GT(groesse, 0);
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(e)) tabs->setCurrentIndex(i);
            const QString alt = e->text();
            tippen(e, QString(groesse + 7, u'7'));
            EXPECT_EQ(e->text(), QString(groesse, u'7'));
            QApplication::clipboard()->setText(QString(groesse + 12, u'4'));
            e->selectAll();
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(e->text(), QString(groesse, u'4'));
            if (feld == schluesselFeld) tippen(e, alt);   // a new key would be carried into the bookings
            else erwartet.insert(feld, e->text());
        }
        EXPECT_GT(eingaben, 0);
        foto(m, QStringLiteral("feldgroesse_") + tabelle);
        speichern(m);
        EXPECT_FALSE(m.eingabemodus());
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        for (auto it = erwartet.cbegin(); it != erwartet.cend(); ++it)
            EXPECT_EQ(wert(QStringLiteral("SELECT ") + it.key() + QStringLiteral(" FROM ") + tabelle + QStringLiteral(" WHERE ")
                           + QString::fromUtf8(f.wo))
                          .toString(),
                      it.value())
                << it.key().toStdString();
    }
}

// With "NOSATZSPERRE", another workstation deletes the record being changed: the save names the
// deleted record, "Abbruch" goes back to browsing without a message and lists what the file
// holds; "Ändern" on a record deleted meanwhile names it too and stays in browse mode.
TEST_F(StammBearbeitungTest, WithoutRecordLocksARecordDeletedMeanwhileIsCancelledWithoutAnError)
{
    Sperrmodus optimistisch(3);
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    aendern(m, QStringLiteral("8400"));
    ASSERT_TRUE(m.eingabemodus());
    db::Database b = zweiterPlatz();
    b.Execute(QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '8400'"), db::dbFailOnError);
    tippen(eingabe(m, "Bezeichnung"), QStringLiteral("Mieten"));
    speichern(m);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(antworten->texte().front(), QStringLiteral("Fehler beim Speichern der Daten!\rNr: 3167\rBeschreibung: Der Datensatz ist gelöscht."));
    EXPECT_TRUE(m.eingabemodus());

    werkzeugKlicken(m, QStringLiteral("Schließen"));
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(m.zeilenAnzahl(), 3);
    EXPECT_EQ(zeileVon(m, QStringLiteral("8400")), -1);

    b.Execute(QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '1576'"), db::dbFailOnError);
    b.Close();
    aendern(m, QStringLiteral("1576"));
    EXPECT_FALSE(m.eingabemodus());
    ASSERT_EQ(antworten->meldungen.size(), 2u);
    EXPECT_EQ(antworten->texte()[1], QStringLiteral("Fehler beim Versuch, die Daten zu ändern!\r\rNr: 3167\rBeschreibung: Der Datensatz ist gelöscht."));
}

// Another workstation changes the template shown here, or the one beside it in the list, after
// this window showed them: "Nr + 1" exchanges nothing and the window shows the templates as
// stored, without a word; asked again, it exchanges them.
TEST_F(StammBearbeitungTest, TemplateNumbersAreExchangedOnlyWhileBothTemplatesAreAsShown)
{
    const struct {
        const char* name;
        const char* dort;
        const char* text;   // the record page's after the refusal
    } faelle[] = {
        {"the template shown", "UPDATE Buchungsvorlagen SET Buchungstext = 'Reparatur B' WHERE Nr = 1", "Reparatur B"},
        {"the one below it", "UPDATE Buchungsvorlagen SET Buchungstext = 'Miete B' WHERE Nr = 2", "Reparatur"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        antworten->clear();
        ausfuehren(QStringLiteral("UPDATE Buchungsvorlagen SET Buchungstext = IIF(Nr = 1, 'Reparatur', 'Miete'), Gegenkonto = IIF(Nr = 1, '4000', '8400')"));
        ausfuehren(QStringLiteral("UPDATE Dauerbuchungen SET VorlagenNr = 1"));
        const QString stand = QStringLiteral("SELECT Buchungstext & ':' & Gegenkonto FROM Buchungsvorlagen ORDER BY Nr");
        StammMaske m(stamm::ArtVorlagen);
        zeigen(m);
        m.zeileSetzen(zeileVon(m, QStringLiteral("1")));
        db::Database b = zweiterPlatz();
        b.Execute(QString::fromUtf8(f.dort), db::dbFailOnError);
        b.Close();
        QStringList vorher;
        for (db::Recordset rs = liste(stand); !rs.Eof(); rs.MoveNext()) vorher << rs.Fields(0).Value().toString();

        werkzeugKlicken(m, QStringLiteral("Nr + 1"));
        QStringList danach;
        for (db::Recordset rs = liste(stand); !rs.Eof(); rs.MoveNext()) danach << rs.Fields(0).Value().toString();
        EXPECT_EQ(danach, vorher);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1")), 2);
        EXPECT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), QStringLiteral("1"));
        EXPECT_EQ(eingabe(m, "Buchungstext")->text(), QString::fromUtf8(f.text));
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();

        werkzeugKlicken(m, QStringLiteral("Nr + 1"));
        EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Buchungsvorlagen WHERE Nr = 2")).toString(), QString::fromUtf8(f.text));
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 2")), 2);
        EXPECT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), QStringLiteral("2"));
    }
}

// Statements of this window that reach a record another workstation holds give their own
// messages and change nothing: deleting it, renumbering an account it refers to. Exchanging
// template numbers with it has no message of its own: nothing is exchanged, without a word.
TEST_F(StammBearbeitungTest, CommandsReachingARecordHeldElsewhereShowTheirOwnMessage)
{
    db::Database b = zweiterPlatz();
    db::Recordset gehalten = b.OpenRecordset(QStringLiteral("SELECT * FROM Buchungsvorlagen WHERE Nr = 1"), db::dbOpenDynaset);
    gehalten.Edit();
    {
        StammMaske m(stamm::ArtVorlagen);
        zeigen(m);
        m.zeileSetzen(zeileVon(m, QStringLiteral("2")));
        const QString stand = QStringLiteral("SELECT Nr & ':' & Buchungstext FROM Buchungsvorlagen ORDER BY Nr");
        QStringList vorher;
        for (db::Recordset rs = liste(stand); !rs.Eof(); rs.MoveNext()) vorher << rs.Fields(0).Value().toString();
        werkzeugKlicken(m, QStringLiteral("Nr - 1"));
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        QStringList danach;
        for (db::Recordset rs = liste(stand); !rs.Eof(); rs.MoveNext()) danach << rs.Fields(0).Value().toString();
        EXPECT_EQ(danach, vorher);
        EXPECT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), QStringLiteral("2"));
        antworten->clear();
        m.zeileSetzen(zeileVon(m, QStringLiteral("1")));
        antworten->antworten = {ui::vbYes};
        werkzeugKlicken(m, QStringLiteral("Löschen"));
        ASSERT_EQ(antworten->meldungen.size(), 2u);
        EXPECT_TRUE(antworten->texte()[1].startsWith(QStringLiteral("Fehler beim Löschen: 3260\rBeschreibung: "))) << antworten->texte()[1].toStdString();
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Buchungsvorlagen WHERE Nr = 1 AND Buchungstext = 'Reparatur'")), 1);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1")), 2);
    }
    antworten->clear();
    {
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        aendern(m, QStringLiteral("1200"));
        tippen(eingabe(m, "KontoNr"), QStringLiteral("1201"));
        antworten->antworten = {ui::vbYes};
        speichern(m);
        EXPECT_TRUE(m.eingabemodus());
        ASSERT_EQ(antworten->meldungen.size(), 2u);
        EXPECT_TRUE(antworten->texte()[1].startsWith(QStringLiteral("Beim Ändern der mit der Konto-Nr verbundenen Daten"))) << antworten->texte()[1].toStdString();
        EXPECT_TRUE(antworten->texte()[1].contains(QStringLiteral("3260")));
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Konten WHERE KontoNr = '1200'")), 1);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Buchungsvorlagen WHERE Ausgangskonto = '1200'")), 2);
        QTest::keyClick(&m, Qt::Key_Escape);
    }
    gehalten.CancelUpdate();
    b.Close();
}
