// The client chooser, the backup window and the archive window, driven by keys and mouse.
#include "clients/mandantloeschen.h"
#include "clients/window/archivierung.h"
#include "clients/window/datenimportfenster.h"
#include "clients/window/mandantwechselform.h"
#include "clients/window/sicherheitskonzept.h"
#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/dialogantwort.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QStyle>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// The INI calls below take this as their first argument, so the sort settings a test writes before
// opening the chooser and those it reads back afterwards sit under the same name.
const QString kApp = QStringLiteral("Torvala für Windows");

// Three client files are made with a gap in the numbers, and client 1 is the open one. The gap
// matters: 4 serves as a number without a client, and the next number offered is 6, not 3. Tests
// drive the real widgets with key and mouse events and then look at the window, the global
// mandant() and the files on disk.
class Waehler : public ::testing::Test {
protected:
    void SetUp() override
    {
        u.beispielAnlegen();
        u.mandantAnlegen(1, 2020, QStringLiteral("Müller"));
        u.mandantAnlegen(2, 2021, QStringLiteral("Bauer"));
        u.mandantAnlegen(5, 2022, QStringLiteral("Becker"));
        u.oeffnen(1);
        // The list is read last, once the files of 1, 2 and 5 exist. A client added later in a
        // test appears in the chooser only after another reading.
        MandantenlisteEinlesen();
    }

    // Brings the chooser up in one of its modes: 0 changes the client, 1 creates one, 2 deletes
    // one. The mode is set before the window is shown. The window is then made active so that
    // focus and key events reach its fields. A failed ASSERT leaves only this helper, and the
    // calling test runs on.
    void zeigen(MandantWechselForm& f, int art)
    {
        f.setActArt(art);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QApplication::setActiveWindow(&f);
    }
    // Empties the field by selecting all and pressing Backspace, then types the number key by key.
    // Typing without that step would add to the number already there. Key events are used instead
    // of setText so that the window reacts as it does to a user.
    void nummerTippen(MandantWechselForm& f, const QString& nr)
    {
        f.MandantNr->setFocus();
        f.MandantNr->selectAll();
        QTest::keyClick(f.MandantNr, Qt::Key_Backspace);
        QTest::keyClicks(f.MandantNr, nr);
    }
    // Reads one column from top to bottom in display order, so comparing the result also checks
    // the sorting. Column 0 holds the number, column 1 the search name and column 2 the year. The
    // cells read must have an item, because item() gives null for an empty one.
    QStringList spalte(const MandantWechselForm& f, int s) const
    {
        QStringList l;
        for (int r = 0; r < f.TDBGrid1->rowCount(); ++r) l << f.TDBGrid1->item(r, s)->text();
        return l;
    }
    // selectedRows() counts only rows selected across all columns. The result is -1 without such a
    // row, and item() gives null for that index, so check it first wherever a selection is not
    // certain.
    int gewaehlt(const MandantWechselForm& f) const
    {
        const auto z = f.TDBGrid1->selectionModel()->selectedRows();
        return z.isEmpty() ? -1 : z.first().row();
    }
    // Clicks a column heading five pixels inside its left edge and at half height. The position is
    // relative to the header's viewport, which is therefore the widget that gets the click.
    void kopfKlicken(MandantWechselForm& f, int s)
    {
        QHeaderView* h = f.TDBGrid1->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(s) + 5, h->height() / 2));
    }

    // GoogleTest builds a new fixture object for each test, so the environment is set up afresh
    // every time. State behind mandant(), programm() and setHeute() lives outside it.
    MandantUmgebung u;
};

// An office's data folder where someone copied a client file in the file manager: beside
// TORV001.MDB ("Echter Mandant 1") lies "TORV001 - Kopie.MDB" ("Alte Kopie"), listed before it
// under the same number. Client 0 is open.
class KopieImDatenordner : public Waehler {
protected:
    // In plain character order the space after TORV001 comes before the dot of TORV001.MDB, which
    // puts the copy ahead of the client's own file.
    const QString kopie = QStringLiteral("TORV001 - Kopie.MDB");
    const QString eigene = QStringLiteral("TORV001.MDB");

    // Replaces the base class's setup without calling it, so clients 2 and 5 do not exist here.
    // Number 1 is created twice: the first file is renamed to the copy's name, which frees
    // TORV001.MDB for the second.
    void SetUp() override
    {
        u.beispielAnlegen();
        u.mandantAnlegen(0, 2024, QStringLiteral("WEG Lindenweg"));
        u.mandantAnlegen(1, 2019, QStringLiteral("Alte Kopie"));
        // The rename has to come before the second client 1 is created, while its file name is
        // still taken. If it fails, GoogleTest skips the test body.
        ASSERT_TRUE(QFile::rename(u.datenPfad() + eigene, u.datenPfad() + kopie));
        u.mandantAnlegen(1, 2024, QStringLiteral("Echter Mandant 1"));
        u.oeffnen(0);
        MandantenlisteEinlesen();
        // Taken after client 0 is open and the list is read, so a later difference comes from what
        // the test itself did.
        vorher = {u.datenOrdner.read(kopie), u.datenOrdner.read(eigene)};
    }
    // Same order as in `vorher`, the copy first and the own file second, so the two lists can be
    // compared directly and vorher[0] is the copy's content.
    QByteArrayList inhalte() const { return {u.datenOrdner.read(kopie), u.datenOrdner.read(eigene)}; }
    // Finds a row by search name, since number 1 appears twice in this folder and cannot tell the
    // two rows apart. Gives -1 if no row has the name.
    int zeileVon(const MandantWechselForm& f, const QString& suchname) const
    {
        for (int r = 0; r < f.TDBGrid1->rowCount(); ++r)
            if (f.TDBGrid1->item(r, 1)->text() == suchname) return r;
        return -1;
    }
    // Clicks the middle of the name cell and makes sure that very row is now selected. Without the
    // last check, a click landing on the other row with number 1 would go unnoticed, as both put
    // the same number in the field.
    void zeileKlicken(MandantWechselForm& f, const QString& suchname)
    {
        const int r = zeileVon(f, suchname);
        ASSERT_GE(r, 0) << suchname.toStdString();
        QTest::mouseClick(f.TDBGrid1->viewport(), Qt::LeftButton, {}, f.TDBGrid1->visualRect(f.TDBGrid1->model()->index(r, 1)).center());
        ASSERT_EQ(gewaehlt(f), r);
    }
    // Builds the whole refusal text, so the tests compare it word for word. Only the first
    // sentence differs between changing and deleting. After it come the file the chosen row was
    // read from and then the file that belongs to number 1.
    QString abgelehnt(const QString& kopf) const
    {
        return kopf + QStringLiteral("\r\rDie gewählte Zeile stammt aus der Datei\r") + u.datenPfad() + kopie
               + QStringLiteral("\r\rDas ist nicht die Mandanten-Datenbank des Mandanten 1:\r") + u.datenPfad() + eigene
               + QStringLiteral("\r\rSoll die Datei ein eigener Mandant werden, benennen Sie sie bitte nach einer freien "
                                "Mandanten-Nummer um (z.B. TORV002.MDB).");
    }
    // For review: TORVALA_BILDSCHIRMFOTOS=<folder> keeps the window with the row chosen and the
    // program's own box that `ausloesen` raises.
    void foto(MandantWechselForm& f, const QString& name, const std::function<void()>& ausloesen)
    {
        const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS");
        if (ordner.isEmpty()) return;
        f.grab().save(ordner + u'/' + name + QStringLiteral(".png"));
        // The scripted responder answers without a box on screen, so one that raises a real
        // message box takes its place for the picture. The former one is kept in `bisher` and put
        // back afterwards.
        std::unique_ptr<ui::Responder> bisher = ui::setResponder(std::make_unique<ui::DialogResponder>());
        bool gesehen = false;
        QTimer t;
        t.setInterval(20);
        // The call to `ausloesen` blocks while the modal box is open, so the picture has to be
        // taken from a timer that fires inside the box's own event loop. It looks again every 20
        // ms until the box is visible, saves it and clicks its first button. Without that click
        // `ausloesen` would not return.
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            box->grab().save(ordner + u'/' + name + QStringLiteral("_meldung.png"));
            gesehen = true;
            t.stop();
            box->buttons().first()->click();
        });
        t.start();
        ausloesen();
        ui::setResponder(std::move(bisher));
        // If `ausloesen` raises no box it returns at once and the timer never gets to set the
        // flag, which fails here.
        EXPECT_TRUE(gesehen);
    }

    QByteArrayList vorher;
};

} // namespace

// Covers two ways to change the client: a typed number confirmed with Return, and a double click
// on a row. The scripted scope encloses both windows, so the last check shows that neither way
// raised a message.
TEST_F(Waehler, WechselnPerNummerUndDoppelklick)
{
    ui::ScriptedScope s;
    {
        MandantWechselForm f;
        zeigen(f, 0);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Mandant wechseln"));
        EXPECT_EQ(spalte(f, 0), (QStringList{"1", "2", "5"}));
        EXPECT_EQ(f.TDBGrid1->item(gewaehlt(f), 0)->text(), QStringLiteral("1"));
        // There are clients 1, 2 and 5 but no 4, so the action button goes off. Typing 5 turns it
        // on again.
        nummerTippen(f, QStringLiteral("4"));
        EXPECT_FALSE(f.Command1[1]->isEnabled());
        nummerTippen(f, QStringLiteral("5"));
        ASSERT_TRUE(f.Command1[1]->isEnabled());
        QTest::keyClick(f.MandantNr, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(mandant().AktuelleMandantNr, 5);
    }
    MandantWechselForm f;
    zeigen(f, 0);
    // With the rows in the order 1, 2, 5, row 1 is client 2. A single click only puts its number
    // in the field, and the double click makes the change.
    const QRect zelle = f.TDBGrid1->visualRect(f.TDBGrid1->model()->index(1, 1));
    QTest::mouseClick(f.TDBGrid1->viewport(), Qt::LeftButton, {}, zelle.center());
    EXPECT_EQ(f.MandantNr->text(), QStringLiteral("2"));
    QTest::mouseDClick(f.TDBGrid1->viewport(), Qt::LeftButton, {}, zelle.center());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(mandant().AktuelleMandantNr, 2);
    EXPECT_TRUE(s->meldungen.empty());
}

TEST_F(Waehler, SortierungUndSuchnamenErgaenzung)
{
    // The stored settings must be in place before the window is created. No column has the sort
    // field 7 as its place among those used here, yet the rows come out by number as 5, 2, 1. The
    // lower-case direction is honoured too.
    INISchreiben(kApp, QStringLiteral("MandantWechselForm"), QStringLiteral("SortFeld"), QStringLiteral("7"));
    INISchreiben(kApp, QStringLiteral("MandantWechselForm"), QStringLiteral("SortRichtung"), QStringLiteral("desc"));
    MandantWechselForm f;
    zeigen(f, 0);
    EXPECT_EQ(spalte(f, 0), (QStringList{"5", "2", "1"}));
    // Choosing another column keeps the direction, here descending. A further click on the same
    // column turns it round. The four clicks on column 1 thus give descending, ascending,
    // descending, ascending, and the completion below relies on Bauer standing before Becker.
    kopfKlicken(f, 1);
    EXPECT_EQ(spalte(f, 1), (QStringList{"Müller", "Becker", "Bauer"}));
    // The current client's row stays selected.
    EXPECT_EQ(f.TDBGrid1->item(gewaehlt(f), 0)->text(), QStringLiteral("1"));
    kopfKlicken(f, 1);
    EXPECT_EQ(spalte(f, 1), (QStringList{"Bauer", "Becker", "Müller"}));
    kopfKlicken(f, 1);
    kopfKlicken(f, 1);

    // Completion follows the order on screen: "Be" finds Becker, "Bau" Bauer.
    f.Suchname->setFocus();
    // The lower-case letter matches regardless of case and the field takes the spelling of the
    // list. The completed part stays selected, so the next key replaces it: "B" plus "e" gives
    // "Be", which leads on to Becker.
    QTest::keyClicks(f.Suchname, QStringLiteral("b"));
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Bauer"));
    EXPECT_EQ(f.Suchname->selectedText(), QStringLiteral("auer"));
    EXPECT_EQ(f.MandantNr->text(), QStringLiteral("2"));
    QTest::keyClicks(f.Suchname, QStringLiteral("e"));
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Becker"));
    EXPECT_EQ(f.MandantNr->text(), QStringLiteral("5"));
    // Delete (with the DEL an X11 keyboard gives it as its text) takes the completion away and
    // completes nothing; typing on completes again.
    QTest::sendKeyEvent(QTest::Click, f.Suchname, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Be"));
    QTest::keyClicks(f.Suchname, QStringLiteral("c"));
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Becker"));
    EXPECT_EQ(f.Suchname->selectedText(), QStringLiteral("ker"));
    QTest::sendKeyEvent(QTest::Click, f.Suchname, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    // Delete has cut "Becker" back to "Bec", and Backspace now takes the "c". Shortening the text
    // must not complete it again, or the user could never get rid of a suggestion.
    QTest::keyClick(f.Suchname, Qt::Key_Backspace);
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Be"));
    // No search name starts with "Bex", so the text stays as typed and the action button goes off.
    QTest::keyClicks(f.Suchname, QStringLiteral("x"));
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Bex"));
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    // The focus handed back by the program selects the name; a letter typed over it completes
    // anew, the caret behind what was typed.
    f.TDBGrid1->setFocus();
    f.Suchname->setFocus();
    EXPECT_EQ(f.Suchname->selectedText(), QStringLiteral("Bex"));
    QTest::keyClicks(f.Suchname, QStringLiteral("m"));
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Müller"));
    EXPECT_EQ(f.Suchname->selectedText(), QStringLiteral("üller"));
    EXPECT_EQ(f.Suchname->selectionStart(), 1);
    // Once the window has taken Escape, the INI holds column 1 and ASC, the state after the fourth
    // heading click, in place of the 7 and desc written at the start.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(INILesen(kApp, QStringLiteral("MandantWechselForm"), QStringLiteral("SortFeld"), QString()), QStringLiteral("1"));
    EXPECT_EQ(INILesen(kApp, QStringLiteral("MandantWechselForm"), QStringLiteral("SortRichtung"), QString()), QStringLiteral("ASC"));
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
}

// A long name is whole in view when the window opens, the year column no wider than its heading needs.
TEST_F(Waehler, LangerNameGanzSichtbar)
{
    const QString name = QStringLiteral("Wohnungseigentümergemeinschaft Lindenstraße 12-14");
    u.mandantAnlegen(7, 2023, name);
    // The setup read the list before client 7 existed. Without this second reading the row would
    // not be found and `zeile` would stay at -1.
    MandantenlisteEinlesen();
    MandantWechselForm f;
    zeigen(f, 0);
    int zeile = -1;
    for (int r = 0; r < f.TDBGrid1->rowCount(); ++r)
        if (f.TDBGrid1->item(r, 1)->text() == name) zeile = r;
    ASSERT_GE(zeile, 0);
    const QRect zelle = f.TDBGrid1->visualRect(f.TDBGrid1->model()->index(zeile, 1));
    // visualRect() gives the full cell even where the viewport cuts it off. Width and visibility
    // are therefore two checks: wide enough for the text with some room, and wholly inside the
    // viewport.
    EXPECT_GE(zelle.width(), f.TDBGrid1->fontMetrics().horizontalAdvance(name) + 6);
    EXPECT_TRUE(f.TDBGrid1->viewport()->rect().contains(zelle)) << zelle.x() << "+" << zelle.width();
    const QRect jahr = f.TDBGrid1->visualRect(f.TDBGrid1->model()->index(zeile, 2));
    EXPECT_TRUE(f.TDBGrid1->viewport()->rect().contains(jahr));
    // No wider than its heading with the room of the sort marks beside it.
    const QHeaderView* kopf = f.TDBGrid1->horizontalHeader();
    const int marken = 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, kopf)
                       + 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
    // The limit is built from the style's own measures, so it moves with the platform's look
    // instead of being a fixed number of pixels.
    EXPECT_LE(jahr.width(), kopf->sectionSizeHint(2) + marken + 2);
}

// Walks through creating a client: the suggested number, a number already taken, a name of one's
// own, and then the state after creation. The callback must be set before the action runs. It is
// called once, at a point where the new client is already the current one.
TEST_F(Waehler, NeuAnlegenSchlaegtDieNaechsteNummerVorUndOeffnetDieStammdaten)
{
    ui::ScriptedScope s;
    int nachher = 0;
    MandantWechselForm f;
    f.setNachNeuanlage([&] {
        ++nachher;
        EXPECT_EQ(mandant().AktuelleMandantNr, 6);
    });
    zeigen(f, 1);
    // One more than the highest number, 5 + 1 = 6, although 3 and 4 are free.
    EXPECT_EQ(f.MandantNr->text(), QStringLiteral("6"));
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Neuer Mandant"));
    ASSERT_TRUE(f.Command1[1]->isEnabled());
    nummerTippen(f, QStringLiteral("2"));
    // Here the rule is the reverse of changing: a number that already has a client turns the
    // button off.
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    nummerTippen(f, QStringLiteral("6"));
    f.Suchname->setFocus();
    f.Suchname->selectAll();
    QTest::keyClicks(f.Suchname, QStringLiteral("Schulz"));
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Der neue Mandant wurde erfolgreich angelegt!")));
    EXPECT_EQ(nachher, 1);
    EXPECT_EQ(mandant().AktuelleMandantNr, 6);
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Schulz"));
    // The number is filled up to three digits in the file name, so 6 becomes TORV006.MDB.
    EXPECT_TRUE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV006.MDB")));
}

// The open client cannot be deleted, so the button is off until another number is entered.
// Deleting client 2 must also take its dated backup out of the data folder.
TEST_F(Waehler, LoeschenNurFuerAndereMandanten)
{
    u.datenOrdner.write(QStringLiteral("TORV002_20240301.BAK"), "kopie");
    ui::ScriptedScope s;
    MandantWechselForm f;
    zeigen(f, 2);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mandant löschen"));
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    nummerTippen(f, QStringLiteral("2"));
    ASSERT_TRUE(f.Command1[1]->isEnabled());
    // One answer is enough for the two messages: the first asks, the second only reports. The
    // question has No as its default button, so Yes must be given explicitly.
    s->antworten = {ui::vbYes};
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Soll der Mandant 2 wirklich gelöscht werden?")));
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(s->meldungen[1].text, QStringLiteral("Der Mandant 2 wurde erfolgreich gelöscht!"));
    EXPECT_TRUE(f.isVisible());
    // The window stays open and shows the list without client 2. The number field goes back to the
    // current client 1, which turns the button off again.
    EXPECT_EQ(spalte(f, 0), (QStringList{"1", "5"}));
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV002.MDB")));
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV002_20240301.BAK")));
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_EQ(f.MandantNr->text(), QStringLiteral("1"));
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    // A later client 2 is not offered the deleted one's copy.
    EXPECT_EQ(QDir(GeloeschteMandantenOrdner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// A row chosen in the grid, then the number field emptied: the row stays chosen, but the action
// would read the field as client 0. Neither switching nor deleting runs, and nothing is said.
TEST_F(Waehler, GeleerteNummerLoestKeineAktionAus)
{
    // The content is compared at the end of both passes, since a mere check that the file exists
    // would miss a change to it.
    const QByteArray zwei = u.datenOrdner.read(QStringLiteral("TORV002.MDB"));
    for (const int art : {0, 2}) {
        SCOPED_TRACE(art);
        ui::ScriptedScope s;
        // Yes lies ready on purpose: should a question come up after all, it would be confirmed
        // and the deletion would show in the checks below.
        s->antworten = {ui::vbYes};
        MandantWechselForm f;
        zeigen(f, art);
        QTest::mouseClick(f.TDBGrid1->viewport(), Qt::LeftButton, {},
                          f.TDBGrid1->visualRect(f.TDBGrid1->model()->index(1, 1)).center());
        ASSERT_EQ(f.MandantNr->text(), QStringLiteral("2"));
        ASSERT_TRUE(f.Command1[1]->isEnabled());
        QTest::mouseClick(f.MandantNr, Qt::LeftButton);
        QTest::keyClick(f.MandantNr, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.MandantNr, Qt::Key_Backspace);
        ASSERT_TRUE(f.MandantNr->text().isEmpty());
        EXPECT_EQ(gewaehlt(f), 1);
        EXPECT_FALSE(f.Command1[1]->isEnabled());
        // Return in the field and a click on the button are separate ways to the action, so both
        // are tried. An empty field taken as number 0 would show up as a change of client or as a
        // file TORV000.MDB.
        QTest::keyClick(f.MandantNr, Qt::Key_Return);
        QTest::mouseClick(f.Command1[1], Qt::LeftButton);
        EXPECT_TRUE(s->meldungen.empty()) << s->texte().join(u'|').toStdString();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(mandant().AktuelleMandantNr, 1);
        EXPECT_EQ(u.datenOrdner.read(QStringLiteral("TORV002.MDB")), zwei);
        EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV000.MDB")));
    }
}

// Opens the client's database on two set days so that dated copies exist, then checks the window
// twice. The first time Escape must keep the changed number of days, and the second time an
// earlier copy is restored.
TEST_F(Waehler, SicherheitskonzeptSpeichertMitEscUndSetztZurueck)
{
    setHeute([] { return QDate(2024, 3, 1); });
    programm().ProgrammOptionen.ErweitertesSicherheitskonzept = true;
    programm().ProgrammOptionen.SicherheitskopieTage = 30;
    ASSERT_TRUE(HauptdatenbankOeffnen());
    setHeute([] { return QDate(2024, 3, 2); });
    ASSERT_TRUE(HauptdatenbankOeffnen());
    // The account is added after both openings, so it is in none of the copies made by them. Its
    // absence at the end proves that the restored state is in use.
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')"), db::dbFailOnError);
    ui::ScriptedScope s;
    {
        Sicherheitskonzept f;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_TRUE(f.Option1[1]->isChecked());
        EXPECT_EQ(f.List1->count(), 3);
        EXPECT_EQ(f.List1->item(1)->text(), QStringLiteral("Kopie vom: 02.03.2024, Datei: TORV001_20240302.BAK"));
        // The restore button stays off until an entry of the list is chosen.
        EXPECT_FALSE(f.commask[1]->isEnabled());
        f.Tage->setFocus();
        // Without selecting the old value, the typed 7 would be added to the 30 instead of
        // replacing it.
        f.Tage->selectAll();
        QTest::keyClicks(f.Tage, QStringLiteral("7"));
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(programm().ProgrammOptionen.SicherheitskopieTage, 7);
    }
    Sicherheitskonzept f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, f.List1->visualItemRect(f.List1->item(2)).center());
    ASSERT_TRUE(f.commask[1]->isEnabled());
    s->antworten = {ui::vbYes};
    QTest::mouseClick(f.commask[1], Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Konten WHERE KontoNr = '1200'"), db::dbOpenSnapshot)
                  .Fields(0).Value().toInt(),
              0);
    // The restore also leaves a .SIK file carrying the set day, 2 March 2024.
    EXPECT_TRUE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV001_20240302.SIK")));
    // The set day outlives the fixture, so it is taken back here or later tests would go on
    // running in March 2024.
    setHeute({});
}

// The year is filled in from the client, 2020 for client 1. Once emptied, the action is refused
// with a single message, and with the year back the archive lands in the Archiv folder under a
// name made of year and client file. The window stays open either way.
TEST_F(Waehler, ArchivierungVerlangtEinJahr)
{
    ui::ScriptedScope s;
    Archivierung f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.Geschaeftsjahr->text(), QStringLiteral("2020"));
    f.Geschaeftsjahr->setFocus();
    f.Geschaeftsjahr->selectAll();
    QTest::keyClick(f.Geschaeftsjahr, Qt::Key_Backspace);
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Bitte erst das Geschäftsjahr für die Archivierung einstellen!"));
    QTest::keyClicks(f.Geschaeftsjahr, QStringLiteral("2020"));
    s->clear();
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Die Archivierungsfunktion ist beendet!")));
    EXPECT_TRUE(QFileInfo::exists(u.datenPfad() + QStringLiteral("Archiv/Jahr2020TORV001.MDB")));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Waehler, ImportfensterFreigabenUndLauf)
{
    ui::ScriptedScope s;
    DatenImport f;
    f.Daten(true);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.SSDBOptSet1[2]->isChecked());
    EXPECT_EQ(f.ImportMDB->text(), u.programmPfad() + QStringLiteral("BeispielTorvala.MDB"));
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    // The click goes near the left edge because a check box reacts only on its mark and label. The
    // middle of a wide box with a short label could miss both.
    QTest::mouseClick(f.KopierAction[2], Qt::LeftButton, {}, QPoint(8, f.KopierAction[2]->height() / 2));
    EXPECT_TRUE(f.Command1[1]->isEnabled());
    // Settlement positions cannot come from the cash-book program: the box stays ticked but is off.
    QTest::mouseClick(f.SSDBOptSet1[4], Qt::LeftButton, {}, QPoint(8, f.SSDBOptSet1[4]->height() / 2));
    EXPECT_FALSE(f.KopierAction[2]->isEnabled());
    EXPECT_TRUE(f.KopierAction[2]->isChecked());
    EXPECT_FALSE(f.KopierAction[6]->isEnabled());
    EXPECT_TRUE(f.KopierAction[0]->isEnabled());

    // Choosing the client's own file is refused.
    f.setDateiwahl([&](const QString&, const QString&, const QString& muster, const QString&) {
        // The file pattern handed to the file choice follows the source selected just before.
        EXPECT_EQ(muster, QStringLiteral("QXKA*.MDB"));
        return u.datenPfad() + QStringLiteral("TORV001.MDB");
    });
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Ein Import aus der aktuellen Mandanten-Datenbank ist")));
    // The refusal also empties the path, so the import cannot be started with the refused file.
    EXPECT_TRUE(f.ImportMDB->text().isEmpty());
    EXPECT_FALSE(f.Command1[1]->isEnabled());

    // Back to the first source, where settlement positions are available again. The tick set at
    // the start has survived the switch, which is why they are listed as imported at the end.
    QTest::mouseClick(f.SSDBOptSet1[2], Qt::LeftButton, {}, QPoint(8, f.SSDBOptSet1[2]->height() / 2));
    f.setDateiwahl([&](const QString&, const QString&, const QString&, const QString&) { return u.programmPfad() + QStringLiteral("BeispielTorvala.MDB"); });
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    s->clear();
    s->antworten = {ui::vbYes};
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_TRUE(s->meldungen[1].text.startsWith(QStringLiteral("Folgende Daten wurden importiert:")));
    EXPECT_TRUE(s->meldungen[1].text.endsWith(QStringLiteral("\tAbrechnungspositionen\r")));
}

// The row chosen by its search name is the copy: changing to it would open TORV001.MDB, another
// client's books. Refused with the message, nothing opened; the number's own row still changes.
TEST_F(KopieImDatenordner, WechselnNurZurEigenenDateiDerNummer)
{
    ui::ScriptedScope s;
    MandantWechselForm f;
    zeigen(f, 0);
    EXPECT_EQ(spalte(f, 0), (QStringList{"0", "1", "1"}));
    f.Suchname->setFocus();
    QTest::keyClicks(f.Suchname, QStringLiteral("Al"));
    EXPECT_EQ(f.Suchname->text(), QStringLiteral("Alte Kopie"));
    EXPECT_EQ(f.MandantNr->text(), QStringLiteral("1"));
    // Both rows carry number 1, so the button cannot tell them apart and stays on. The refusal
    // comes only when the action runs.
    ASSERT_TRUE(f.Command1[1]->isEnabled());
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, abgelehnt(QStringLiteral("Zu diesem Mandanten kann leider nicht gewechselt werden!")));
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbExclamation);
    EXPECT_EQ(s->meldungen[0].titel, QStringLiteral("Mandant wechseln"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_EQ(inhalte(), vorher);
    // Raises the same refusal a second time, but only when pictures are wanted. The state checked
    // above stays as it is.
    foto(f, QStringLiteral("mandant_wechseln_kopie"), [&] { QTest::mouseClick(f.Command1[1], Qt::LeftButton); });

    // The number stands for its own file: typed, it chooses that row although the copy's is first.
    s->clear();
    nummerTippen(f, QStringLiteral("1"));
    ASSERT_GE(gewaehlt(f), 0);
    EXPECT_EQ(f.TDBGrid1->item(gewaehlt(f), 1)->text(), QStringLiteral("Echter Mandant 1"));
    QTest::keyClick(f.MandantNr, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(s->meldungen.empty());
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Echter Mandant 1"));
    // Only the copy is compared here, as its own file has meanwhile been opened as the current
    // client.
    EXPECT_EQ(u.datenOrdner.read(kopie), vorher[0]);
}

// Deleting the copy's row would delete TORV001.MDB and leave the copy: refused before anything is
// opened or asked. The own row of number 1 is deleted, and the copy keeps its file and its row.
TEST_F(KopieImDatenordner, LoeschenNurDerEigenenDateiDerNummer)
{
    ui::ScriptedScope s;
    // With Yes ready, a wrongly asked question would go through and the file checks would show it.
    // The single message expected below must be the refusal.
    s->antworten = {ui::vbYes};
    MandantWechselForm f;
    zeigen(f, 2);
    zeileKlicken(f, QStringLiteral("Alte Kopie"));
    EXPECT_EQ(f.MandantNr->text(), QStringLiteral("1"));
    ASSERT_TRUE(f.Command1[1]->isEnabled());
    QTest::keyClick(f.TDBGrid1, Qt::Key_Return);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, abgelehnt(QStringLiteral("Dieser Mandant kann leider nicht gelöscht werden!")));
    EXPECT_EQ(s->meldungen[0].titel, QStringLiteral("Mandant löschen"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_EQ(spalte(f, 1), (QStringList{"WEG Lindenweg", "Alte Kopie", "Echter Mandant 1"}));
    EXPECT_EQ(inhalte(), vorher);
    // The folder for deleted clients does not even exist yet, so the refusal came before any file
    // was put aside.
    EXPECT_FALSE(QDir(GeloeschteMandantenOrdner()).exists());
    foto(f, QStringLiteral("mandant_loeschen_kopie"), [&] { QTest::keyClick(f.TDBGrid1, Qt::Key_Return); });

    s->clear();
    s->antworten = {ui::vbYes};
    zeileKlicken(f, QStringLiteral("Echter Mandant 1"));
    QTest::keyClick(f.TDBGrid1, Qt::Key_Return);
    ASSERT_EQ(s->meldungen.size(), 2u);
    // The question names the full path at its end, which shows that the own file is the one about
    // to go and not the copy.
    EXPECT_TRUE(s->meldungen[0].text.endsWith(QStringLiteral("Datenbank: ") + u.datenPfad() + eigene)) << s->meldungen[0].text.toStdString();
    EXPECT_EQ(s->meldungen[1].text, QStringLiteral("Der Mandant 1 wurde erfolgreich gelöscht!"));
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + eigene));
    EXPECT_EQ(u.datenOrdner.read(kopie), vorher[0]);
    EXPECT_EQ(spalte(f, 1), (QStringList{"WEG Lindenweg", "Alte Kopie"}));
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
}
