// Booking texts that look like markup: the booking window opens on them and shows them as typed,
// in its record bar, in the journal and in a cell's tip, and opens no picture named in them.
#include "mandantfixture.h"

#include "buchung/window/buchungsmaske.h"
#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/zahlenformate.h"
#include "mainwindow/umgebung.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbgrid.h"
#include "support/markupfalle.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>

using buchung::Buchungsmaske;

namespace markupbuchung {

// Gives the test two accounts, a program folder and a record bar in known colours, then stores
// booking texts straight in the journal table. The test writes both texts before it builds the
// window, so opening it already has to cope with them; it then clicks through the rows and
// compares what is painted with the stored text. Program-wide settings changed in SetUp are put
// back in TearDown.
class MarkupImJournal : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        hauptfenster::umgebung().programmVerzeichnis = programm().ProgrammVerzeichnis;
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        for (const char* sql : {"INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1200', 'Bank', 'B')",
                                "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('4100', 'Reparatur', 'A')"})
            ausfuehren(QString::fromUtf8(sql));
        belegkreislaufZuruecksetzen();
        // The record bar in the colours a user would choose: dark text on a light band.
        auto& po = programm().ProgrammOptionen;
        // Read before the two assignments below overwrite them; the options belong to the program
        // object, which outlives this fixture.
        farben = {po.VideoleisteFarbeHintergrund, po.VideoleisteFarbeText};
        po.VideoleisteFarbeHintergrund = 0xE0FFFF;
        po.VideoleisteFarbeText = 0;
        ZahlenformateSetzen();
        EingabefelderAnbinden();
    }
    void TearDown() override
    {
        eingabefelderZustandZuruecksetzen();
        programm().ProgrammOptionen.VideoleisteFarbeHintergrund = farben.first;
        programm().ProgrammOptionen.VideoleisteFarbeText = farben.second;
        hauptfenster::umgebung().programmVerzeichnis.clear();
        MandantTest::TearDown();
    }
    // The booking `lfdNr` with the text as stored.
    void buchenMitText(int lfdNr, const QString& text)
    {
        // The number doubles as the day of April 2020, so only 1 to 30 give a valid date: booking
        // 2 is dated 2 April.
        buchen({lfdNr, QDate(2020, 4, lfdNr), QStringLiteral("1200"), QStringLiteral("4100"), QString(), 10, 10, 0, false});
        // Needs the row written just above: an UPDATE that matches no LfdNr changes nothing.
        ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = '%1' WHERE LfdNr = %2").arg(text).arg(lfdNr));
    }
    ui::ScriptedScope antworten;
    // Background first, text second; TearDown relies on this order.
    std::pair<qint32, qint32> farben;
};

} // namespace markupbuchung

using markupbuchung::MarkupImJournal;

TEST_F(MarkupImJournal, BuchungstexteZeigenSichAlsTextUndOeffnenNichts)
{
    markupfalle::Falle falle;
    // Without a working trap, a count of zero opened pictures would prove nothing.
    ASSERT_TRUE(falle.bereit());
    const QString bild = markupfalle::Falle::bild(falle.pfeife(), QStringLiteral("Miete April"));
    const QString fett = QStringLiteral("<b>FETT</b>");
    buchenMitText(1, bild);
    buchenMitText(2, fett);

    Buchungsmaske m;
    m.resize(1000, 700);
    m.show();
    QApplication::setActiveWindow(&m);
    // Waiting until the window is active lets the count below cover its opening too.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    ASSERT_EQ(falle.geoeffnet(), 0) << "das Bild im Text wurde geöffnet";

    auto* leiste = m.findChild<ui::SSDBData*>(QStringLiteral("SSDBData1"));
    ASSERT_NE(leiste, nullptr);
    QTableView* v = m.journal()->ansicht();
    ui::Column* spalte = m.journal()->Columns().Item(QStringLiteral("Buchungstext"));
    ASSERT_NE(spalte, nullptr);
    // Room for the whole picture text plus 30 pixels, so that the cell need not shorten it when
    // its painting is compared.
    const int breit = v->fontMetrics().horizontalAdvance(bild) + 30;
    v->setColumnWidth(spalte->ColIndex(), breit);
    for (int z = 0; z < 2; ++z) {
        const QModelIndex zelle = v->model()->index(z, spalte->ColIndex());
        const QString text = zelle.data().toString();
        SCOPED_TRACE(text.toStdString());
        // No row order is assumed: the cell's own text decides which booking the click must
        // select, 1 for the picture and 2 for the bold text.
        ASSERT_TRUE(text == bild || text == fett);
        v->scrollTo(zelle);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(zelle).center());
        // Must hold before the bar is looked at, which would otherwise be compared with another
        // booking's text.
        ASSERT_EQ(m.aktuelleLfdNr(), text == bild ? 1 : 2);
        EXPECT_TRUE(markupfalle::zeigtWoertlich(leiste, text)) << markupfalle::gemalt(leiste).join(u'|').toStdString();
        EXPECT_TRUE(markupfalle::zeigtWoertlich(v->viewport(), text)) << markupfalle::gemalt(v->viewport()).join(u'|').toStdString();

        // narrowed by the user, the cell shows its text whole as its tip
        v->setColumnWidth(spalte->ColIndex(), 40);
        // Taken again after narrowing, since the centre of the wide cell can lie outside one of 40
        // pixels.
        const QPoint mitte = v->visualRect(zelle).center();
        // Clears an earlier tip, so the label found below comes from this event.
        QToolTip::hideText();
        QHelpEvent tip(QEvent::ToolTip, mitte, v->viewport()->mapToGlobal(mitte));
        // Sent directly, the event needs no resting mouse and no tip delay.
        QApplication::sendEvent(v->viewport(), &tip);
        QLabel* tipp = markupfalle::tippLabel();
        ASSERT_NE(tipp, nullptr);
        EXPECT_TRUE(markupfalle::zeigtWoertlich(tipp, text));
        QToolTip::hideText();
        // The next row's painting is compared at full width again.
        v->setColumnWidth(spalte->ColIndex(), breit);
        // Checked per row, so a failure carries the trace of the text that caused it.
        ASSERT_EQ(falle.geoeffnet(), 0) << "das Bild im Text wurde geöffnet";
    }
    // Runs only when the variable names a folder; this local name hides the fixture's folder
    // inside the if.
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        m.grab().save(QDir(ordner).filePath(QStringLiteral("markup_buchungen.png")));
}
