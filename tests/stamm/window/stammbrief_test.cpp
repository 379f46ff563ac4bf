// The letter of a person account from the master data window, printed on the sample client.
#include "core/einstellungsdatei.h"
#include "core/fensterhilfen.h"
#include "core/zeitraum.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "mainwindow/umgebung.h"
#include "openitems/window/opbrieftext.h"
#include "reports/fixture.h"
#include "stamm/modus.h"
#include "stamm/window/stammmaske.h"
#include "platform/meldung/meldung.h"
#include "support/druckdialog.h"
#include "support/golden.h"
#include "stamm/window/werkzeug.h"
#include "support/modalfenster.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include "support/pfade.h"

namespace {

const QString kStammErwartet = testpfade::quelle(u"/tests/stamm/window/erwartet/");

class StammBrief : public BerichtTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, because the settings file and the letter window's tool
        // band are then pointed into the test's own folder.
        BerichtTest::SetUp();
        FesteListenSetzen();
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        // The letter window keeps its tool band in the program's folder: the test's, not the one it runs in.
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + u'/';
        // The client's booking year and the fiscal year are both fixed at 2026, so neither is
        // taken from the day of the run.
        mandant().AktuellesBuchungsjahr = 2026;
        GeschaeftsjahrSetzen(2026);
    }
};


} // namespace

TEST_F(StammBrief, LetterOfTheCurrentPersonPrintsWithTheTemplateChosen)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    dialog.report = QStringLiteral("OPBrf1.CRD");
    stamm::StammMaske m(stamm::ArtPersonenkonten);
    m.resize(1100, 760);
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    // Rows count from zero: row 1 is the second one, so the list must hold at least two persons.
    ASSERT_GT(m.zeilenAnzahl(), 1);
    m.zeileSetzen(1);
    const QString person = m.zeilenSchluessel(1);

    // Prepared before the click, because the letter window opens and is answered while that click
    // is still being handled.
    imFenster<openitems::OPBrieftext>([](openitems::OPBrieftext* d) { werkzeugKlicken(*d, QStringLiteral("Drucken")); });
    werkzeugKlicken(m, QStringLiteral("OPBrief"));
    EXPECT_EQ(dialog.basis(), QStringLiteral("OPBrf"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    // The person's number is put before the printed text, so the comparison also fails when
    // another person stands in row 1.
    EXPECT_TRUE(gleichGoldenerDatei(QStringLiteral("Personenkonto ") + person + u'\n' + ausgabe.text(), kStammErwartet + QStringLiteral("brief.txt")));
}
