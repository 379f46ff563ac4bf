/*
 * Checks the designed menus and tool bars of the main window against fixed expectations. Each test
 * builds the window with neu() and walks through the bands of ActiveBar21 or its customise list,
 * comparing captions, numbers and pictures; the last one sends key events instead. The loops over
 * bands collect or compare through a small lambda, so a failure names the tool concerned and the
 * run goes on to the next.
 */
#include "fixture.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace hauptfenster;
using namespace toolbar;

namespace {

// Writes a separator as "-", so one list comparison checks the captions, their order and the
// position of the dividers.
QStringList texte(const QList<QAction*>& aktionen)
{
    QStringList t;
    for (const QAction* a : aktionen) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

} // namespace

TEST_F(Hauptfenster, MenueleisteWieEntworfen)
{
    MDIForm1& f = neu();
    QMenuBar* mb = f.menuBar();
    EXPECT_EQ(texte(mb->actions()), (QStringList{QStringLiteral("&Buchen"), QStringLiteral("&Auswerten"),
                                                 QStringLiteral("&Stammdaten"), QStringLiteral("&Optionen"),
                                                 QStringLiteral("Fenster"), QStringLiteral("?")}));
    // "&Buchen" opens the band captioned "&Datei".
    QMenu* datei = mb->actions().value(0)->menu();
    ASSERT_NE(datei, nullptr);
    // The object name carries the name of the band, which ties the menu on screen to the band
    // checked in the next line.
    EXPECT_EQ(datei->objectName(), QStringLiteral("band:Buchen"));
    EXPECT_EQ(f.ActiveBar21->Bands(QStringLiteral("Buchen"))->Caption, QStringLiteral("&Datei"));
    EXPECT_EQ(texte(datei->actions()),
              (QStringList{QStringLiteral("Bearbeiten"), QStringLiteral("-"), QStringLiteral("Dauerbuchungen"),
                           QStringLiteral("Hochzählautomatik"), QStringLiteral("Daten&import"), QStringLiteral("-"),
                           QStringLiteral("Buchungs&jahr einstellen"), QStringLiteral("-"), QStringLiteral("&Ende")}));

    // The status band shows today's date, not the date of the design.
    Tool* datum = f.ActiveBar21->Bands(QStringLiteral("msb"))->Tools(QStringLiteral("Datum"));
    ASSERT_NE(datum, nullptr);
    EXPECT_EQ(datum->Caption, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

TEST_F(Hauptfenster, GleicherToolnameGleicheNummern)
{
    MDIForm1& f = neu();
    ActiveBar* bar = f.ActiveBar21;
    // The numbers of a tool name where it was first met; the band is kept for the failure message.
    struct Nummern {
        int id, fn;
        QString band;
    };
    QHash<QString, Nummern> erst;
    // The first tool of a name sets the numbers, and later ones with that name have to match them,
    // whichever band they are in. Separators are left out of the comparison.
    auto pruefen = [&](const Tool& t, const QString& wo) {
        if (t.ToolType == ddTTSeparator) return;
        auto it = erst.constFind(t.Name);
        if (it == erst.constEnd()) {
            erst.insert(t.Name, {t.ID, t.Funktion, wo});
            return;
        }
        EXPECT_EQ(t.ID, it->id) << t.Name.toStdString() << " in " << wo.toStdString() << " / " << it->band.toStdString();
        EXPECT_EQ(t.Funktion, it->fn) << t.Name.toStdString() << " in " << wo.toStdString() << " / "
                                      << it->band.toStdString();
    };
    for (int i = 0; i < bar->BandCount(); ++i)
        for (const auto& t : bar->BandItem(i)->Tools) pruefen(*t, bar->BandItem(i)->Name);
    for (const auto& t : bar->Tools) pruefen(*t, QStringLiteral("Anpassen"));
    EXPECT_EQ(bar->Tools.Count(), 40 + 3);   // the customise list and the three tools added at load

    // Cases the design calls out.
    const struct {
        // An ID alone does not identify a command: 520 occurs with function 34 and with function
        // 0, and 380 with 23 and with 0. Both numbers are therefore compared.
        const char* band;
        const char* tool;
        int id, fn;
    } faelle[] = {
        {"Reparatur", "ReparaturKomprimieren", 520, 34},
        {"Reparatur", "ReparaturReorganisation", 520, 34},
        {"Reparatur", "ReparaturGrundwerte", 520, 34},
        {"Reparatur", "ReparaturReparieren", 520, 34},
        {"Reparatur", "ReparaturUmkopieren", 380, 0},
        {"Stammdaten", "StammdatenReparatur", 520, 0},
        {"Auswerten", "AuswertenEA", 380, 23},
        {"msb", "Buchungsjahr", 71, 5},
        {"msb", "AktiverMandant", 73, 30},
        {"msb", "MandantSuchname", 74, 30},
        {"mtbHauptleiste", "BuchenBearbeiten", 110, 1},
        {"Optionen", "ErweitertesSicherheitskonzept", 445, 41},
        {"Stammdaten", "Archiv", 377, 42},
        {"MDIListe", "OffeneMDIListe", 4875, 0},
    };
    for (const auto& c : faelle) {
        Band* b = bar->Bands(QString::fromUtf8(c.band));
        ASSERT_NE(b, nullptr) << c.band;
        Tool* t = b->Tools(QString::fromUtf8(c.tool));
        ASSERT_NE(t, nullptr) << c.tool;
        EXPECT_EQ(t->ID, c.id) << c.tool;
        EXPECT_EQ(t->Funktion, c.fn) << c.tool;
    }
    // The same Tag is expected in the menu, on the main tool bar and in the customise list.
    for (const char* band : {"Buchen", "mtbHauptleiste"})
        EXPECT_EQ(bar->Bands(QString::fromUtf8(band))->Tools(QStringLiteral("BuchenBearbeiten"))->Tag,
                  QStringLiteral("BuchenMaske"));
    EXPECT_EQ(bar->Tools(QStringLiteral("BuchenBearbeiten"))->Tag, QStringLiteral("BuchenMaske"));
}

TEST_F(Hauptfenster, JedesSymbolIstGeliefert)
{
    MDIForm1& f = neu();
    ActiveBar* bar = f.ActiveBar21;
    QStringList fehlt;
    // The Tag is the stem of the picture files: "BuchenMaske" needs BuchenMaske16.ICO and
    // BuchenMaske32.ICO. A tool without a Tag needs no picture.
    auto pruefen = [&](const Tool& t) {
        if (t.Tag.isEmpty()) return;
        for (const char* endung : {"16.ICO", "32.ICO"})
            if (!QFileInfo::exists(umgebung().grafikVerzeichnis + t.Tag + QString::fromLatin1(endung)))
                fehlt << t.Tag + QString::fromLatin1(endung);
    };
    for (int i = 0; i < bar->BandCount(); ++i)
        for (const auto& t : bar->BandItem(i)->Tools) pruefen(*t);
    for (const auto& t : bar->Tools) pruefen(*t);
    // A tool can stand in several bands, so a missing file may be noted more than once; the
    // message then names it a single time.
    fehlt.removeDuplicates();
    EXPECT_TRUE(fehlt.isEmpty()) << fehlt.join(u' ').toStdString();
}

TEST_F(Hauptfenster, F1OeffnetDasInhaltsverzeichnis)
{
    QStringList aufrufe;
    umgebung().hilfeDatei = QStringLiteral("TORVALA.CHM");
    // Records the call instead of opening help. File, command and data are joined, so F1 gives
    // "TORVALA.CHM,1,0", and the F2 sent afterwards has to add nothing. The recorder is in place
    // before the key events are sent.
    umgebung().plattform.HtmlHelp = [&](const QString& datei, int befehl, int daten) {
        aufrufe << datei + u',' + QString::number(befehl) + u',' + QString::number(daten);
    };
    MDIForm1& f = neu();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&f, &f1);
    QKeyEvent andere(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&f, &andere);
    EXPECT_EQ(aufrufe, QStringList{QStringLiteral("TORVALA.CHM,1,0")});
}
