// Names a clerk stored that look like markup or carry an "&", met where the program shows them in a
// chart or a caption. Every chart the program builds (the income and expense window in each style,
// the business evaluation's, the year values' of an account and of a person, the building's) shows
// accounts, persons, a building and flats named "<img src=…>" as typed and opens no picture, not
// even to measure a name it hides; the year values' title shows "<b>FETT</b>" with its tags. A
// client named "Haus & Grund" keeps its "&" in the status band, where Alt+G opens nothing, and the
// chart window of an account named "Muell & Abfuhr" keeps it in the window list.
//
// Pictures on request:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/klartext build/tests/app/test_app --gtest_filter='GrafikKlartext.*:Beschriftung.*'
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "platform/chart/window/vtchart.h"
#include "platform/db/database.h"
#include "support/markupfalle.h"

using namespace hauptfenster;
using markupfalle::Falle;

// (Named: the program's tests are compiled in batches, where another file's helpers are in view.)
namespace klartextschau {

void foto(QWidget* w, const QString& name)
{
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        w->grab().save(ordner + u'/' + name + QStringLiteral(".png"));
}

QString ohneLeerraum(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }

// The texts a widget paints, without blanks (a name may be broken into lines).
QString gemalt(QWidget* w) { return ohneLeerraum(markupfalle::gemalt(w).join(QString())); }

// The texts the charts of a window paint, without blanks.
QString chartTexte(QWidget* fenster)
{
    QString alles;
    for (chart::VtChart* c : fenster->findChildren<chart::VtChart*>())
        if (c->isVisible())
            for (const textbild::Text& t : textbild::gezeichnet(c->diagramm()->scene(), c->diagramm()->sceneBoundingRect())) alles += t.text;
    return ohneLeerraum(alles);
}

// A button of a window clicked as the user does, its page chosen first.
void knopfKlicken(QWidget* fenster, const char* name)
{
    auto* k = fenster->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(k, nullptr) << name;
    for (QWidget* w = k->parentWidget(); w && w != fenster; w = w->parentWidget())
        if (auto* stapel = qobject_cast<QStackedWidget*>(w->parentWidget()); stapel && stapel->currentWidget() != w)
            if (auto* reiter = qobject_cast<QTabWidget*>(stapel->parentWidget())) reiter->setCurrentWidget(w);
    ASSERT_TRUE(QTest::qWaitFor([k] { return k->isVisible() && k->isEnabled(); })) << name;
    QTest::mouseClick(k, Qt::LeftButton);
}

// The work window that `ausloesen` opens.
QPointer<QMdiSubWindow> neuesFenster(MDIForm1& f, const std::function<void()>& ausloesen)
{
    QMdiArea* mdi = f.mdiArea();
    const qsizetype vorher = mdi->subWindowList().size();
    ausloesen();
    if (!QTest::qWaitFor([&] { return mdi->subWindowList().size() > vorher; }, 5000)) return {};
    QApplication::processEvents();
    return mdi->activeSubWindow();
}

QPointer<QMdiSubWindow> werkzeugfenster(MDIForm1& f, const QString& werkzeug)
{
    return fensterliste::oeffnen(f, {werkzeug, werkzeug, {}, {}}, {}).fenster;
}

// The chart of the year values of the first row of the master data window opened by `werkzeug`.
QPointer<QMdiSubWindow> jahreswertegrafik(MDIForm1& f, const QString& werkzeug)
{
    const QPointer<QMdiSubWindow> maske = werkzeugfenster(f, werkzeug);
    if (!maske || !maske->widget()) {
        ADD_FAILURE() << werkzeug.toStdString() << " öffnet kein Fenster";
        return {};
    }
    return neuesFenster(f, [&] { knopfKlicken(maske->widget(), "Command1_3"); });
}

void alleSchliessen(MDIForm1& f)
{
    for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
    QTest::qWait(20);
}

} // namespace klartextschau

namespace ks = klartextschau;

using GrafikKlartext = fensterliste::Beispielmandant;

TEST_F(GrafikKlartext, JedeGrafikZeigtGespeicherteNamenAlsTextUndOeffnetNichts)
{
    Falle falle;
    ASSERT_TRUE(falle.bereit());
    const QString bild = Falle::bild(falle.pfeife(), QString());
    // Each name a picture and the row's number, as any clerk may type it in "Ändern" (F9).
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = '%1' & KontoNr").arg(bild), db::dbFailOnError);
    d.Execute(QStringLiteral("UPDATE Personenkonten SET Suchname = '%1' & OPKontoNr").arg(bild), db::dbFailOnError);
    d.Execute(QStringLiteral("UPDATE Objekt SET Suchname = '%1' & Nr").arg(bild), db::dbFailOnError);
    d.Execute(QStringLiteral("UPDATE Wohnung SET Suchname = '%1' & Nr").arg(bild), db::dbFailOnError);
    // (A long name may be shortened with "…" where it is drawn: its start stands as typed.)
    const QString gezeigt = ks::ohneLeerraum(bild).left(9);

    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    int bisher = 0;   // the opens before the window looked at
    // The window's charts as they open and with their switches on (names, legend, values), with
    // `alleStile` built anew in each style of its list as the keys run down it: nothing opened at any
    // step, the stored names among the texts drawn.
    const auto ansehen = [&](const QPointer<QMdiSubWindow>& sw, const QString& wo, bool alleStile = false) {
        if (!sw || !sw->widget()) {
            fehler << wo + QStringLiteral(": kein Fenster");
            return;
        }
        QWidget* w = sw->widget();
        if (falle.geoeffnet() > bisher) fehler << wo + QStringLiteral(": beim Öffnen %1-mal das Bild gelesen").arg(falle.geoeffnet() - bisher);
        for (const char* name : {"SchalterLabel", "SchalterLegend", "SchalterWertanzeige"})
            if (auto* schalter = w->findChild<QCheckBox*>(QString::fromLatin1(name)); schalter && schalter->isVisible() && !schalter->isChecked()) {
                QTest::mouseClick(schalter, Qt::LeftButton, {}, QPoint(6, schalter->height() / 2));
                QApplication::processEvents();
            }
        if (!ks::chartTexte(w).contains(gezeigt)) fehler << wo + QStringLiteral(": kein Name wörtlich: ") + ks::chartTexte(w);
        ks::foto(w, QStringLiteral("grafikklartext_") + wo);
        auto* stile = w->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
        if (!alleStile) {
            if (falle.geoeffnet() > bisher) fehler << wo + QStringLiteral(": %1-mal das Bild gelesen").arg(falle.geoeffnet() - bisher);
            bisher = falle.geoeffnet();
            return;
        }
        if (!stile) {
            fehler << wo + QStringLiteral(": keine Liste der Stile");
            return;
        }
        stile->setFocus();
        for (int stil = 0; stil < stile->count(); ++stil) {
            const int vorher = falle.geoeffnet();
            QTest::keyClick(stile, stil == 0 ? Qt::Key_Home : Qt::Key_Down);
            QApplication::processEvents();
            if (stile->currentIndex() != stil) fehler << wo + QStringLiteral(": Stil %1 nicht gewählt").arg(stil);
            else if (falle.geoeffnet() > vorher) fehler << wo + u' ' + stile->currentText() + QStringLiteral(": %1-mal das Bild gelesen").arg(falle.geoeffnet() - vorher);
        }
        bisher = falle.geoeffnet();
    };

    ansehen(ks::werkzeugfenster(f, QStringLiteral("AuswertenEA")), QStringLiteral("EA"), true);
    ks::alleSchliessen(f);
    {
        const QPointer<QMdiSubWindow> bwa = ks::werkzeugfenster(f, QStringLiteral("AuswertenBWA"));
        ASSERT_TRUE(bwa && bwa->widget());
        QAction* grafik = bwa->widget()->findChild<QAction*>(QStringLiteral("Grafik"));
        ASSERT_NE(grafik, nullptr);
        ansehen(ks::neuesFenster(f, [&] { grafik->trigger(); }), QStringLiteral("BWA"));
    }
    ks::alleSchliessen(f);
    ansehen(ks::jahreswertegrafik(f, QStringLiteral("StammdatenKonten")), QStringLiteral("Konto"));
    ks::alleSchliessen(f);
    ansehen(ks::jahreswertegrafik(f, QStringLiteral("OPPersonenkonten")), QStringLiteral("Person"));
    ks::alleSchliessen(f);
    {
        fensterliste::Fenster haus;
        for (const fensterliste::Fenster& e : fensterliste::alle())
            if (e.name == u"StammdatenGebäude.Grafik") haus = e;
        ASSERT_FALSE(haus.name.isEmpty());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, haus, {}).fenster;
        ansehen(sw, QStringLiteral("Gebäude"));
        // The building's name in the title, its flats' along the axis.
        if (sw && sw->widget()) {
            const chart::Modell m = sw->widget()->findChild<chart::VtChart*>()->gezeichnet();
            EXPECT_TRUE(m.Titel.startsWith(bild)) << m.Titel.toStdString();
            EXPECT_TRUE(!m.Kategorien.isEmpty() && m.Kategorien.first().startsWith(bild)) << m.Kategorien.join(u'|').toStdString();
        }
    }
    ks::alleSchliessen(f);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    EXPECT_EQ(falle.geoeffnet(), 0);
}

// The title of the year values' chart, "0800 Konto &lt;x&gt; <b>FETT</b> <i>k</i>  Jahr:  2026",
// drawn as the characters typed, neither bold nor italic nor with "<" for "&lt;", its blanks each
// one.
TEST_F(GrafikKlartext, DerTitelDerJahreswerteZeigtDieZeichenDesNamens)
{
    const QString name = QStringLiteral("Konto &lt;x&gt; <b>FETT</b> <i>k</i>");
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = '%1'").arg(name), db::dbFailOnError);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> sw = ks::jahreswertegrafik(f, QStringLiteral("StammdatenKonten"));
    ASSERT_TRUE(sw && sw->widget());
    auto* c = sw->widget()->findChild<chart::VtChart*>();
    ASSERT_NE(c, nullptr);
    const QString titel = c->gezeichnet().Titel;
    EXPECT_TRUE(titel.contains(QStringLiteral(" ") + name + QStringLiteral("  Jahr:  2026"))) << titel.toStdString();
    // Drawn as one run of the title's font: a tag read as markup would draw "FETT" in a run of its own.
    bool gefunden = false;
    for (const textbild::Text& t : textbild::gezeichnet(c->diagramm()->scene(), c->diagramm()->sceneBoundingRect()))
        if (t.text.contains(QStringLiteral("<b>FETT</b>"))) {
            gefunden = true;
            EXPECT_TRUE(t.text.contains(name)) << t.text.toStdString();
            EXPECT_FALSE(t.schrift.bold());
        }
    EXPECT_TRUE(gefunden) << ks::chartTexte(sw->widget()).toStdString();
    // Drawn with its two blanks before "Jahr:" and two after it (the title's item runs blanks
    // together); the window's caption says the title with its blanks as they are.
    QString gemalt;
    for (const textbild::Text& t : textbild::gezeichnet(c->diagramm()->scene(), c->diagramm()->sceneBoundingRect()))
        if (t.text.contains(QStringLiteral("FETT")) || t.text.contains(QStringLiteral("Jahr:"))) gemalt += t.text;
    EXPECT_TRUE(QString(gemalt).replace(QChar(0xA0), u' ').contains(name + QStringLiteral("  Jahr:  2026"))) << gemalt.toStdString();
    EXPECT_TRUE(sw->widget()->windowTitle().endsWith(QStringLiteral(" ") + name + QStringLiteral("  Jahr:  2026"))) << sw->widget()->windowTitle().toStdString();
    ks::foto(sw->widget(), QStringLiteral("grafikklartext_fett"));
}

using Beschriftung = fensterliste::Beispielmandant;

// The client "Haus & Grund" opened: its field in the status band shows the "&", which gives it no
// key; the chart window of an account "Muell & Abfuhr" is listed under the "Fenster" menu with its
// "&", its entry's key its number.
TEST_F(Beschriftung, EinUndZeichenImNamenBleibtStehenUndGibtKeineTaste)
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute(QStringLiteral("UPDATE Mandant SET Suchname = 'Haus & Grund'"), db::dbFailOnError);
    d.Execute(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Muell & Abfuhr'"), db::dbFailOnError);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    // Opened as the start opens it.
    mandant().AktuelleMandantNr = -1;
    bool ok = false;
    MandantOeffnen(1, ok);
    ASSERT_TRUE(ok);
    QApplication::processEvents();
    // (The band's fields made anew: the old ones go a moment later.)
    QToolButton* feld = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QToolButton* k : f.findChildren<QToolButton*>(QStringLiteral("tool:MandantSuchname")))
            if (k->isVisible()) feld = k;
        return feld != nullptr;
    }));
    EXPECT_EQ(ks::gemalt(feld), QStringLiteral("Haus&Grund"));
    EXPECT_TRUE(QKeySequence::mnemonic(feld->text()).isEmpty()) << feld->text().toStdString();
    ks::foto(f.statusBar(), QStringLiteral("statusband_haus_und_grund"));

    // Alt+G, and Alt with the blank after the "&" (the key the field took of it), from the main
    // window's work area: a dialog that comes is noted and closed.
    QStringList dialoge;
    QTimer waechter;
    waechter.setInterval(30);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) {
            dialoge << m->windowTitle();
            m->close();
        }
    });
    waechter.start();
    f.mdiArea()->setFocus();
    for (const Qt::Key k : {Qt::Key_G, Qt::Key_Space}) {
        QTest::keyClick(f.mdiArea(), k, Qt::AltModifier);
        // (A button pressed by its key clicks a moment later.)
        (void)QTest::qWaitFor([&] { return !dialoge.isEmpty(); }, 1000);
    }
    waechter.stop();
    EXPECT_EQ(dialoge, QStringList());

    const QPointer<QMdiSubWindow> grafik = ks::jahreswertegrafik(f, QStringLiteral("StammdatenKonten"));
    ASSERT_TRUE(grafik && grafik->widget());
    const QString titel = grafik->widget()->windowTitle();
    ASSERT_TRUE(titel.startsWith(QStringLiteral("Grafik: ")) && titel.contains(QStringLiteral(" Muell & Abfuhr  Jahr: "))) << titel.toStdString();
    // The "Fenster" menu opened by a click on its title.
    QAction* fenster = nullptr;
    for (QAction* a : f.menuBar()->actions())
        if (a->text() == u"Fenster") fenster = a;
    ASSERT_NE(fenster, nullptr);
    QTest::mouseClick(f.menuBar(), Qt::LeftButton, {}, f.menuBar()->actionGeometry(fenster).center());
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    auto* liste = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* eintrag = nullptr;
    for (QAction* a : liste->actions())
        if (a->isCheckable() && a->text().contains(QStringLiteral("Grafik:"))) eintrag = a;
    ASSERT_NE(eintrag, nullptr);
    const QKeySequence taste = QKeySequence::mnemonic(eintrag->text());
    EXPECT_TRUE(taste.count() == 1 && QChar(taste[0].key()).isDigit()) << eintrag->text().toStdString();
    EXPECT_TRUE(ks::gemalt(liste).contains(ks::ohneLeerraum(titel))) << ks::gemalt(liste).toStdString();
    ks::foto(liste, QStringLiteral("fensterliste_muell_und_abfuhr"));
    QTest::keyClick(liste, Qt::Key_Escape);
    QTest::qWait(30);
    ks::alleSchliessen(f);
}
