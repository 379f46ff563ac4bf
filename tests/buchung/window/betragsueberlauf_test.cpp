// An amount beyond what an amount can hold, typed into the booking window: refused once with the
// number input's message, corrected, and booked as shown.
#include "mandantfixture.h"

#include "buchung/window/buchungsmaske.h"
#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/zahlenformate.h"
#include "mainwindow/umgebung.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "support/modalschleife.h"
#include "support/warten.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using buchung::Buchungsmaske;

namespace {

// Gives null when no child carries that object name; fokusIn() answers false for null, and the
// casts in zeile() pass null on.
QWidget* el(Buchungsmaske& m, const char* name) { return m.findChild<QWidget*>(QString::fromUtf8(name)); }

// The combo, number and date inputs wrap an inner line edit that holds the text and takes the
// keys. Comparisons with the application's focus widget therefore need this inner edit, not the
// named control. A name that is neither such an input nor a plain line edit yields null.
QLineEdit* zeile(Buchungsmaske& m, const char* name)
{
    QWidget* w = el(m, name);
    if (auto* c = qobject_cast<ui::TDBCombo*>(w)) return c->editFeld();
    if (auto* n = qobject_cast<ui::TDBNumber*>(w)) return n->editFeld();
    if (auto* d = qobject_cast<ui::TDBDate*>(w)) return d->editFeld();
    return qobject_cast<QLineEdit*>(w);
}

// Also true when the focus lies in a child of `w`, so a wrapped input can be asked for by its own
// name although its inner edit has the focus.
bool fokusIn(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return f && w && (f == w || w->isAncestorOf(f));
}

// Whether `w` has the focus, or gets it back once a box has closed.
bool fokusAuf(QWidget* w)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fokusIn(w) && uhr.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so running out of the two seconds gives false and not a
    // hang.
    return fokusIn(w);
}

// For failure messages: an inner edit without a name of its own is reported under its parent's
// name.
std::string fokusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? (f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName() : f->objectName()).toStdString()
             : std::string("kein Fokus");
}

// A key to the focused field, and time for what it posts.
void taste(Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    // The key goes to whichever widget has the focus at this moment, so the focus must already be
    // in place.
    QTest::keyClick(QApplication::focusWidget(), k, mod);
    QTest::qWait(20);
}

void tippen(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

// Selects the focused field's content so that the next typed text replaces it and is not added to
// it. A widget that is neither a line edit nor a spin box stays as it is.
void allesWaehlen()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* l = qobject_cast<QLineEdit*>(w)) l->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->selectAll();
}

class Betragsueberlauf : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // Program folder and INI path point into the test's own folder, so what is written there
        // stays out of a real installation. The folder is kept in two places, and both must agree.
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        hauptfenster::umgebung().programmVerzeichnis = programm().ProgrammVerzeichnis;
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        for (const char* sql : {"INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1200', 'Bank', 'B')",
                                "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('4100', 'Reparatur', 'A')"})
            ausfuehren(QString::fromUtf8(sql));
        belegkreislaufZuruecksetzen();
        // With this off, a successful save ends the entry, which the tests rely on when they
        // expect eingabemodus() to be false after F9.
        programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
        ZahlenformateSetzen();
        EingabefelderAnbinden();
    }
    void TearDown() override
    {
        // The inputs' state and the path are reset before the base class takes the client down.
        eingabefelderZustandZuruecksetzen();
        hauptfenster::umgebung().programmVerzeichnis.clear();
        MandantTest::TearDown();
    }
    // Collects the text of each message box; the tests count these to prove that a refusal is
    // reported once.
    ui::ScriptedScope antworten;
};

} // namespace

// "99999999999999999" in "Brutto" and Tab: the range message once, the focus back in the field
// with the text to correct; corrected, the user goes back and forth through the fields without
// any further message, each field keeps what was typed into it, and the booking holds the amount
// shown.
TEST_F(Betragsueberlauf, EinBetragJenseitsDesWaehrungsbereichsWirdEinmalAbgelehnt)
{
    Buchungsmaske m;
    m.resize(1000, 700);
    m.show();
    // Keys are sent to the focus widget, which exists only while a window of the application is
    // active.
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    // Boxes run a real modal loop here, so they take the focus from the field and it has to come
    // back, as for a user.
    const auto schleife = echteModalschleife(*antworten);

    QTest::keyClick(m.journal()->ansicht(), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    ASSERT_TRUE(fokusIn(el(m, "TDBDate1"))) << fokusName();
    allesWaehlen();
    tippen(QStringLiteral("03.04.2020"));
    // To "Ausg-Kto" past the document number, the template, the text and the side.
    while (QApplication::focusWidget() != zeile(m, "KontoAusgang")) {
        // A Tab that does not move the focus ends the test here; otherwise the loop would never
        // finish.
        const QWidget* vorher = QApplication::focusWidget();
        taste(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), vorher) << fokusName();
    }
    tippen(QStringLiteral("1200"));
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), zeile(m, "KontoGegen")) << fokusName();
    tippen(QStringLiteral("4100"));
    while (!fokusIn(el(m, "TDBNumber1_0"))) {
        const QWidget* vorher = QApplication::focusWidget();
        taste(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), vorher) << fokusName();
    }
    // The field shows more than the typed number once it is left, hence the prefix check. The
    // whole text is kept to compare after the walk back and forth.
    const QString gegen = zeile(m, "KontoGegen")->text();
    ASSERT_TRUE(gegen.startsWith(QStringLiteral("4100"))) << gegen.toStdString();
    // No box so far, so the single message counted below can only come from the amount.
    ASSERT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();

    allesWaehlen();
    // Seventeen nines are about 1E17, while the largest amount is about 9.2E14.
    tippen(QStringLiteral("99999999999999999"));
    taste(Qt::Key_Tab);
    ASSERT_BALD_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte()[0], QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Brutto\r"
                                                    "Ihre Eingabe: 99999999999999999\r\rMinimalwert: -922337203685477,5808\r"
                                                    "Maximalwert: 922337203685477,5807\r\rBitte korrigieren Sie die Eingabe."));
    EXPECT_TRUE(fokusAuf(el(m, "TDBNumber1_0"))) << fokusName();
    // The refused text stays exactly as typed, without thousands marks or decimals.
    EXPECT_EQ(zeile(m, "TDBNumber1_0")->text(), QStringLiteral("99999999999999999"));

    allesWaehlen();
    tippen(QStringLiteral("1400"));
    // On, back to "Geg-Kto" and forward again to "Brutto".
    taste(Qt::Key_Tab);
    // The second Tab goes beyond the field after "Brutto", so the way back leaves several fields
    // again, each a chance for a repeated message.
    taste(Qt::Key_Tab);
    while (QApplication::focusWidget() != zeile(m, "KontoGegen")) {
        const QWidget* vorher = QApplication::focusWidget();
        taste(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_NE(QApplication::focusWidget(), vorher) << fokusName();
    }
    while (!fokusIn(el(m, "TDBNumber1_0"))) {
        const QWidget* vorher = QApplication::focusWidget();
        taste(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), vorher) << fokusName();
    }
    // Leaves time for a late second box, which the count below would then show.
    QTest::qWait(50);
    EXPECT_EQ(antworten->texte().size(), 1) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(zeile(m, "KontoGegen")->text(), gegen);
    EXPECT_EQ(zeile(m, "TDBNumber1_0")->text(), QStringLiteral("1.400,00"));

    taste(Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(antworten->texte().size(), 1) << antworten->texte().join(u'|').toStdString();
    // No WHERE is needed: this booking is the only row in the journal.
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto FROM Journal"))), geld(1400));
    EXPECT_EQ(wert(QStringLiteral("SELECT Gegenkonto FROM Journal")).toString(), QStringLiteral("4100"));
}

// The bounds the range message names are taken as they are typed, one ten-thousandth beyond them
// is refused once with that message; the booking holds the bound exactly and the journal reads it
// back.
TEST_F(Betragsueberlauf, DieGrenzenDesWaehrungsbereichsSelbstWerdenGebucht)
{
    struct Fall {
        const char* jenseits;
        const char* grenze;
        vb::Currency betrag;
    };
    // An amount is a 64-bit integer counting ten-thousandths, so the range is lopsided:
    // 9223372036854775807 upwards, 9223372036854775808 downwards. The digits refused as a positive
    // amount in the first case are therefore valid with a minus in the second.
    const Fall faelle[] = {{"922337203685477,5808", "922337203685477,5807", vb::Currency::Max},
                           {"-922337203685477,5809", "-922337203685477,5808", vb::Currency::Min}};
    // Counts the saved bookings and is also the LfdNr expected for the newest, as numbering starts
    // at 1 in an empty journal.
    int gebucht = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.grenze);
        // The recorder outlives the loop pass; without clearing, the second case would start with
        // the first one's message.
        antworten->clear();
        Buchungsmaske m;
        m.resize(1000, 700);
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        const auto schleife = echteModalschleife(*antworten);
        QTest::keyClick(m.journal()->ansicht(), Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        allesWaehlen();
        tippen(QStringLiteral("03.04.2020"));
        while (QApplication::focusWidget() != zeile(m, "KontoAusgang")) {
            const QWidget* vorher = QApplication::focusWidget();
            taste(Qt::Key_Tab);
            ASSERT_NE(QApplication::focusWidget(), vorher) << fokusName();
        }
        tippen(QStringLiteral("1200"));
        taste(Qt::Key_Tab);
        tippen(QStringLiteral("4100"));
        while (!fokusIn(el(m, "TDBNumber1_0"))) {
            const QWidget* vorher = QApplication::focusWidget();
            taste(Qt::Key_Tab);
            ASSERT_NE(QApplication::focusWidget(), vorher) << fokusName();
        }
        allesWaehlen();
        tippen(QString::fromUtf8(fall.jenseits));
        taste(Qt::Key_Tab);
        ASSERT_BALD_EQ(antworten->texte().size(), 1);
        EXPECT_EQ(antworten->texte()[0], QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Brutto\r"
                                                        "Ihre Eingabe: %1\r\rMinimalwert: -922337203685477,5808\r"
                                                        "Maximalwert: 922337203685477,5807\r\rBitte korrigieren Sie die Eingabe.")
                                              .arg(QString::fromUtf8(fall.jenseits)));
        ASSERT_TRUE(fokusAuf(el(m, "TDBNumber1_0"))) << fokusName();
        allesWaehlen();
        tippen(QString::fromUtf8(fall.grenze));
        taste(Qt::Key_Tab);
        QTest::qWait(50);
        EXPECT_EQ(antworten->texte().size(), 1) << antworten->texte().join(u'|').toStdString();
        // The net field: account 4100 has no VAT, so net must equal gross to the last
        // ten-thousandth. Nineteen digits are more than a double holds, so a detour through one
        // would show here.
        EXPECT_EQ(qobject_cast<ui::TDBNumber*>(el(m, "TDBNumber1_2"))->Betrag(), fall.betrag);
        taste(Qt::Key_F9);
        EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(antworten->texte().size(), 1) << antworten->texte().join(u'|').toStdString();
        ++gebucht;
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), gebucht);
        // Picked by number, since on the second pass the journal also holds the first case's
        // booking.
        EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto FROM Journal WHERE LfdNr = %1").arg(gebucht))), fall.betrag);
        EXPECT_EQ(m.aktuelleLfdNr(), gebucht);
    }
}
