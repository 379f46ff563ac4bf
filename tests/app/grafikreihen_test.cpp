// What the program's charts draw of the tables their callers hand them. Names may repeat (only
// numbers are unique): two flats named "Garage" in the building's chart and two expense accounts
// named "Instandhaltung" in the income and expense window each keep their column, their name and
// their figures. The business evaluation's chart draws the series the list names ("Jahr 2026",
// "Vorjahr 2025" and the change) over its accounts, all three under "Alle" and the one chosen under
// each other entry; the year values of an account still draw debit and credit as their series.
//
// Pictures on request:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/grafikreihen build/tests/app/test_app --gtest_filter='Grafikreihen.*'
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "fensterliste.h"
#include "listen/window/stammtabellen.h"
#include "mainwindow/mdiform1.h"
#include "platform/chart/window/vtchart.h"
#include "platform/db/database.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/currency.h"
#include "stamm/window/stammmaske.h"
#include "support/warten.h"
#include "support/wertmarken.h"

using namespace hauptfenster;

// (Named: the program's tests are compiled in batches, where another file's helpers are in view.)
namespace grafikreihen {

void foto(QWidget* w, const QString& name)
{
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        w->grab().save(ordner + u'/' + name + QStringLiteral(".png"));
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

// The chart window that a list window's "Grafik" tool opens (none where it opens none).
QPointer<QMdiSubWindow> grafikDerListe(MDIForm1& f, QMdiSubWindow* liste)
{
    QAction* grafik = liste && liste->widget() ? liste->widget()->findChild<QAction*>(QStringLiteral("Grafik")) : nullptr;
    if (!grafik) return {};
    const QPointer<QMdiSubWindow> sw = neuesFenster(f, [&] { grafik->trigger(); });
    return sw && sw->widget() && sw != liste ? sw : QPointer<QMdiSubWindow>();
}

void alleSchliessen(MDIForm1& f)
{
    for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.mdiArea()->subWindowList().isEmpty(); }, 5000));
}

// A switch of a chart window ticked (or cleared) as the user does.
void einschalten(QWidget* fenster, const char* name, bool an = true)
{
    auto* s = fenster->findChild<QCheckBox*>(QString::fromLatin1(name));
    ASSERT_NE(s, nullptr) << name;
    if (s->isChecked() != an) QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(6, s->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(s->isChecked(), an) << name;
}

// An entry of a drop-down list chosen in its pop-up with the keys.
void waehlen(QComboBox* liste, int eintrag)
{
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* v = liste->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v->window()));
    QTest::keyClick(v, Qt::Key_Home);
    for (int i = 0; i < eintrag; ++i) QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(liste->currentIndex(), eintrag);
}

// What the chart draws against what it was given: every column and series with its name and its
// figures; and the names drawn as typed, `wo` naming the chart.
QStringList gezeichnetWieGegeben(chart::VtChart* c, const QString& wo)
{
    QStringList r;
    const chart::Modell g = c->gezeichnet(), m = c->modell();
    if (g.Kategorien != m.Kategorien) r << QStringLiteral("%1: Spalten %2 statt %3").arg(wo, g.Kategorien.join(u'|'), m.Kategorien.join(u'|'));
    if (g.Reihen != m.Reihen) r << QStringLiteral("%1: Reihen %2 statt %3").arg(wo, g.Reihen.join(u'|'), m.Reihen.join(u'|'));
    if (g.Werte != m.Werte) r << QStringLiteral("%1: andere Werte").arg(wo);
    return r;
}

} // namespace grafikreihen

namespace gr = grafikreihen;

using Grafikreihen = fensterliste::Beispielmandant;

// Flats 1 and 2 of the building named "Garage", expense accounts 4000 and 4200 "Instandhaltung":
// the building's chart draws nine columns, the second "Garage" with flat 2's figures and flat 9
// the last; the expense chart every account, the second "Instandhaltung" with 4200's figure.
TEST_F(Grafikreihen, SpaltenEinesNamensBehaltenIhreZahlen)
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute("UPDATE Wohnung SET Suchname = 'Garage' WHERE Nr IN (1, 2)", db::dbFailOnError);
    d.Execute("UPDATE Konten SET Bezeichnung = 'Instandhaltung' WHERE KontoNr IN ('4000', '4200')", db::dbFailOnError);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    QStringList fehler;

    fensterliste::Fenster haus;
    for (const fensterliste::Fenster& e : fensterliste::alle())
        if (e.name == u"StammdatenGebäude.Grafik") haus = e;
    ASSERT_FALSE(haus.name.isEmpty());
    {
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, haus, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        auto* c = sw->widget()->findChild<chart::VtChart*>();
        ASSERT_NE(c, nullptr);
        gr::einschalten(sw->widget(), "SchalterLabel");
        gr::einschalten(sw->widget(), "SchalterWertanzeige");
        const chart::Modell m = c->modell();
        ASSERT_EQ(m.spalten(), 9);
        EXPECT_EQ(m.Kategorien.mid(0, 3), (QStringList{"Garage", "Garage", "WE 03 1. OG links"}));
        auto* stile = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
        ASSERT_NE(stile, nullptr);
        for (const int stil : {1, 3, 11, 14, 17}) {
            gr::waehlen(stile, stil);
            const QString wo = QStringLiteral("Gebäude ") + stile->currentText();
            fehler << gr::gezeichnetWieGegeben(c, wo) << wertmarken::fehler(c, wo, false);
            gr::foto(sw->widget(), QStringLiteral("grafikreihen_gebaeude_%1").arg(stil));
        }
    }
    gr::alleSchliessen(f);

    const QPointer<QMdiSubWindow> ea = gr::werkzeugfenster(f, QStringLiteral("AuswertenEA"));
    ASSERT_TRUE(ea && ea->widget());
    gr::einschalten(ea->widget(), "SchalterWertanzeige");
    const QList<chart::VtChart*> charts = ea->widget()->findChildren<chart::VtChart*>();
    ASSERT_EQ(charts.size(), 4);
    chart::VtChart* aufwand = nullptr;
    for (chart::VtChart* c : charts)
        if (c->modell().Titel.startsWith(QStringLiteral("Aufwand "))) aufwand = c;
    ASSERT_NE(aufwand, nullptr);
    EXPECT_EQ(aufwand->modell().Kategorien.count(QStringLiteral("Instandhaltung")), 2) << aufwand->modell().Kategorien.join(u'|').toStdString();
    auto* stile = ea->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
    ASSERT_NE(stile, nullptr);
    for (const int stil : {0, 3, 17}) {
        gr::waehlen(stile, stil);
        for (int i = 0; i < charts.size(); ++i) fehler << gr::gezeichnetWieGegeben(charts[i], QStringLiteral("EA %1 %2").arg(stile->currentText()).arg(i));
        gr::foto(ea->widget(), QStringLiteral("grafikreihen_ea_%1").arg(stil));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// BWA › Grafik in the "Zeitraumvergleich": "Alle" draws the three series the list names over its
// accounts, each other entry that one series; the year values' chart of an account (the first,
// 0800, with a credit of 1.234,56 in March) draws "Soll" and "Haben", and "Haben" alone the credit
// row.
TEST_F(Grafikreihen, DieWertauswahlZeichnetDieGewaehlteReihe)
{
    mandant().Hauptdatenbank.Execute(
        "INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
        "VALUES (9101, 'R1', #03-15-2026#, 'Zuführung', '1210', '0800', Null, 1234.56, 1234.56, 0, False)",
        db::dbFailOnError);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    {
        const QPointer<QMdiSubWindow> liste = gr::werkzeugfenster(f, QStringLiteral("AuswertenBWA"));
        ASSERT_TRUE(liste && liste->widget());
        auto* bwa = qobject_cast<listen::StammTabellen*>(liste->widget());
        ASSERT_NE(bwa, nullptr);
        // The accounts and their year, previous year and change as the list holds them.
        QStringList konten;
        QList<QList<double>> reihen(3);
        for (const QList<QVariant>& z : bwa->auswertung().zeilen) {
            konten << z.value(1).toString() + u' ' + z.value(2).toString();
            for (int i = 0; i < 3; ++i) reihen[i] << (z.value(3 + i).isNull() ? 0.0 : z.value(3 + i).value<vb::Currency>().toDouble());
        }
        ASSERT_GT(konten.size(), 3);
        const QPointer<QMdiSubWindow> sw = gr::grafikDerListe(f, liste);
        ASSERT_TRUE(sw);
        auto* c = sw->widget()->findChild<chart::VtChart*>();
        ASSERT_NE(c, nullptr);
        gr::einschalten(sw->widget(), "SchalterLabel");
        gr::einschalten(sw->widget(), "SchalterWertanzeige");
        auto* auswahl = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_0"));
        ASSERT_TRUE(auswahl && auswahl->isVisible());
        const QStringList namen{"Jahr 2026", "Vorjahr 2025", "Änderung"};
        ASSERT_EQ(auswahl->count(), 4);
        EXPECT_EQ(auswahl->itemText(0), QStringLiteral("Alle"));
        auto* stile = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
        ASSERT_NE(stile, nullptr);
        gr::waehlen(stile, 1);
        for (int k = 0; k <= 3; ++k) {
            gr::waehlen(auswahl, k);
            const QString wo = QStringLiteral("BWA ") + auswahl->currentText();
            const chart::Modell g = c->gezeichnet();
            EXPECT_EQ(g.Reihen, k == 0 ? namen : QStringList{namen[k - 1]}) << wo.toStdString();
            EXPECT_EQ(g.Kategorien, konten) << wo.toStdString();
            EXPECT_EQ(g.Werte, k == 0 ? reihen : QList<QList<double>>{reihen[k - 1]}) << wo.toStdString();
            gr::foto(sw->widget(), QStringLiteral("grafikreihen_bwa_%1").arg(k));
        }
    }
    gr::alleSchliessen(f);
    {
        const QPointer<QMdiSubWindow> maske = gr::werkzeugfenster(f, QStringLiteral("StammdatenKonten"));
        ASSERT_TRUE(maske && maske->widget());
        auto* knopf = maske->widget()->findChild<QPushButton*>(QStringLiteral("Command1_3"));
        ASSERT_NE(knopf, nullptr);
        for (QWidget* w = knopf->parentWidget(); w && w != maske->widget(); w = w->parentWidget())
            if (auto* stapel = qobject_cast<QStackedWidget*>(w->parentWidget()); stapel && stapel->currentWidget() != w)
                if (auto* reiter = qobject_cast<QTabWidget*>(stapel->parentWidget())) reiter->setCurrentWidget(w);
        ASSERT_TRUE(QTest::qWaitFor([knopf] { return knopf->isVisible() && knopf->isEnabled(); }));
        const QPointer<QMdiSubWindow> sw = gr::neuesFenster(f, [&] { QTest::mouseClick(knopf, Qt::LeftButton); });
        ASSERT_TRUE(sw && sw->widget() && sw != maske);
        auto* c = sw->widget()->findChild<chart::VtChart*>();
        ASSERT_NE(c, nullptr);
        gr::einschalten(sw->widget(), "SchalterLabel");
        auto* auswahl = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_0"));
        ASSERT_NE(auswahl, nullptr);
        gr::waehlen(auswahl, 0);
        const chart::Modell alle = c->gezeichnet();
        ASSERT_EQ(alle.Reihen, (QStringList{"Soll", "Haben"}));
        ASSERT_EQ(alle.Kategorien.size(), 12);
        ASSERT_EQ(alle.Werte.value(1).value(2), 1234.56);
        gr::waehlen(auswahl, 2);
        EXPECT_EQ(c->gezeichnet().Reihen, QStringList{"Haben"});
        EXPECT_EQ(c->gezeichnet().Werte, QList<QList<double>>{alle.Werte[1]});
        gr::foto(sw->widget(), QStringLiteral("grafikreihen_konto_haben"));
    }
}

// BWA › Grafik over the sample's year in a main window of 1024 × 703, labels and values on, "Alle",
// as horizontal bars (2D and 3D): a label whose place at its bar's end its neighbours take stands in
// its row's free place beyond the row's longest bar; 4060 Allgemeinstrom's 856,80 and 8110's 660,00
// keep theirs, and no value goes without its label where its row has room. The amount axis is the
// one under which the chart shows the most figures: 8100's year and change, both 31.835,00, stand
// side by side in its row (the shorter axis left room for one of them); so do 4200's 2.351.390,91
// with two large bookings in December.
TEST_F(Grafikreihen, DieBwaAlsZeilenNutztDenFreienPlatzIhrerZeilen)
{
    for (const bool dezember : {false, true}) {
        if (dezember) {
            db::Database& d = mandant().Hauptdatenbank;
            d.Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
                      "VALUES (9101, 'R1', #12-15-2026#, 'Dachsanierung', '4200', '1200', Null, 2345678.91, 2345678.91, 0, False)",
                      db::dbFailOnError);
            d.Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
                      "VALUES (9102, 'R2', #12-15-2026#, 'Zinsen', '1200', '8900', Null, 1234567.89, 1234567.89, 0, False)",
                      db::dbFailOnError);
        }
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
        const QPointer<QMdiSubWindow> liste = gr::werkzeugfenster(f, QStringLiteral("AuswertenBWA"));
        ASSERT_TRUE(liste && liste->widget());
        const QPointer<QMdiSubWindow> sw = gr::grafikDerListe(f, liste);
        ASSERT_TRUE(sw);
        auto* c = sw->widget()->findChild<chart::VtChart*>();
        ASSERT_NE(c, nullptr);
        gr::einschalten(sw->widget(), "SchalterLabel");
        gr::einschalten(sw->widget(), "SchalterWertanzeige");
        gr::waehlen(sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_0")), 0);
        for (const int stil : {11, 10}) {
            gr::waehlen(sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1")), stil);
            const QString wo = QStringLiteral("BWA %1%2").arg(chart::Diagrammtypen()[stil], dezember ? " Dezember" : "");
            const QStringList gezeigt = wertmarken::gezeigt(c);
            EXPECT_TRUE(gezeigt.contains(QStringLiteral("856,80"))) << wo.toStdString() << " " << gezeigt.join(u'|').toStdString();
            EXPECT_TRUE(gezeigt.contains(QStringLiteral("660,00"))) << wo.toStdString() << " " << gezeigt.join(u'|').toStdString();
            EXPECT_EQ(gezeigt.count(dezember ? QStringLiteral("2.351.390,91") : QStringLiteral("31.835,00")), 2) << wo.toStdString() << " " << gezeigt.join(u'|').toStdString();
            const QStringList fehler = wertmarken::ohneMarkeTrotzPlatz(c, wo) + wertmarken::fehler(c, wo, false);
            EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
            gr::foto(sw->widget(), QStringLiteral("grafikreihen_bwa_zeilen_%1%2").arg(stil).arg(dezember ? "_dezember" : ""));
        }
        gr::alleSchliessen(f);
    }
}

// Auswerten › Grafische Gesamtübersicht over the sample's year with two large bookings in December
// (the year's result a loss of seven digits in December), values shown. "mit Vorjahreswerten", as 3D
// and 2D Bar, 3D Clustered Bar and 3D and 2D Horizontal Bar: in a main window of 1280 × 800 the
// month chart labels December's -1.105.201,50 (as upright bars laid across below its bar's end,
// flush with the plot's right edge, where December's column is too narrow for it; as horizontal bars
// beyond its bar's end, the amount axis reaching further on the side of the months' gains than on
// the loss's, where its figures still draw whole); there (as upright bars) and at 1600 × 1000 each month
// shows the previous year's "0,00" at its bar's foot, below zero, where nothing else stands. A zero
// takes its own place whatever figure found none; at 1280 September's to November's stand over
// December's figure laid across, as near it as any two labels, where once they kept a word's room
// from it as if it ran upright on from them. Without the previous year, at 1024 × 703, the result
// chart as horizontal bars labels all three: the expense's 2.381.478,57 inside its bar, the result's -1.067.266,28 under
// its bar, reaching into the expense's row left of zero, which holds nothing, and the income's
// 1.314.212,29 beyond its bar's end in its row, past the plot's edge (the plot, as wide as the axis'
// amounts let it be, leaves it 51 of the 91 pixels it needs there, and no axis whose amounts draw
// whole leaves it more than 79).
TEST_F(Grafikreihen, DieJahresaufteilungZeigtDezemberUndDieNullenDesVorjahrs)
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
              "VALUES (9101, 'R1', #12-15-2026#, 'Dachsanierung', '4200', '1200', Null, 2345678.91, 2345678.91, 0, False)",
              db::dbFailOnError);
    d.Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
              "VALUES (9102, 'R2', #12-15-2026#, 'Zinsen', '1200', '8900', Null, 1234567.89, 1234567.89, 0, False)",
              db::dbFailOnError);
    struct Fall {
        QSize groesse;
        bool vorjahr;
        QString grafik;       // the title's start
        QList<int> stile;
        QStringList marken;   // labels it shows
        int nullen;           // and so many "0,00" (-1: not counted)
    };
    const QList<Fall> faelle{
        {QSize(1024, 703), false, QStringLiteral("Ergebnis"), {11, 10}, {"1.314.212,29", "2.381.478,57", "-1.067.266,28"}, -1},
        {QSize(1280, 800), true, QStringLiteral("Jahresaufteilung"), {1, 0, 12}, {"-1.105.201,50"}, 12},
        {QSize(1280, 800), true, QStringLiteral("Jahresaufteilung"), {11, 10}, {"-1.105.201,50"}, -1},
        {QSize(1600, 1000), true, QStringLiteral("Jahresaufteilung"), {1, 0, 12, 11, 10}, {"-1.105.201,50"}, 12},
    };
    for (const Fall& fall : faelle) {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, fall.groesse));
        const QPointer<QMdiSubWindow> sw = gr::werkzeugfenster(f, QStringLiteral("AuswertenEA"));
        ASSERT_TRUE(sw && sw->widget());
        gr::einschalten(sw->widget(), "SchalterLabel");
        gr::einschalten(sw->widget(), "SchalterWertanzeige");
        gr::einschalten(sw->widget(), "SchalterVorjahr", fall.vorjahr);
        chart::VtChart* c = nullptr;
        for (chart::VtChart* k : sw->widget()->findChildren<chart::VtChart*>())
            if (k->modell().Titel.startsWith(fall.grafik)) c = k;
        ASSERT_NE(c, nullptr);
        QStringList fehler;
        for (const int stil : fall.stile) {
            gr::waehlen(sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1")), stil);
            ASSERT_EQ(c->gezeichnet().zeilen(), fall.vorjahr ? 2 : 1);
            const QString wo = QStringLiteral("%1 %2 %3×%4").arg(fall.grafik, chart::Diagrammtypen()[stil]).arg(fall.groesse.width()).arg(fall.groesse.height());
            const QStringList gezeigt = wertmarken::gezeigt(c);
            for (const QString& marke : fall.marken)
                if (!gezeigt.contains(marke)) fehler << QStringLiteral("%1: \"%2\" ohne Marke (%3)").arg(wo, marke, gezeigt.join(u'|'));
            if (fall.nullen >= 0 && gezeigt.count(QStringLiteral("0,00")) != fall.nullen)
                fehler << QStringLiteral("%1: %2 mal \"0,00\"").arg(wo).arg(gezeigt.count(QStringLiteral("0,00")));
            fehler << wertmarken::fehler(c, wo, false);
            gr::foto(sw->widget(), QStringLiteral("grafikreihen_ea_%1_%2_%3").arg(fall.grafik.toLower()).arg(stil).arg(fall.groesse.width()));
        }
        EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    }
}

// BWA › Grafik over the sample's year, "Alle", as horizontal bars in a main window of 1280 × 800 and
// of 1024 × 703: the accounts without a booking (4910, 4920) have a row of nothing but zeros, and their
// three "0,00" stand in it side by side from its foot, read along the row (at 1024 the row is lower
// than the outer bars' labels would need centred on their bars, and the zeros once stayed away).
TEST_F(Grafikreihen, DieBwaAlsZeilenZeigtDieNullenIhrerLeerenKonten)
{
    for (const QSize groesse : {QSize(1280, 800), QSize(1024, 703)}) {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, groesse));
        const QPointer<QMdiSubWindow> liste = gr::werkzeugfenster(f, QStringLiteral("AuswertenBWA"));
        ASSERT_TRUE(liste && liste->widget());
        const QPointer<QMdiSubWindow> sw = gr::grafikDerListe(f, liste);
        ASSERT_TRUE(sw);
        auto* c = sw->widget()->findChild<chart::VtChart*>();
        ASSERT_NE(c, nullptr);
        gr::einschalten(sw->widget(), "SchalterLabel");
        gr::einschalten(sw->widget(), "SchalterWertanzeige");
        gr::waehlen(sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_0")), 0);
        for (const int stil : {11, 10}) {
            gr::waehlen(sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1")), stil);
            const QString wo = QStringLiteral("BWA %1 %2×%3").arg(chart::Diagrammtypen()[stil]).arg(groesse.width()).arg(groesse.height());
            const chart::Modell m = c->gezeichnet();
            // (The rows of nothing but zeros, and the row each "0,00" shown stands in: rows of equal
            // height from the plot's foot up.)
            QList<int> leer;
            for (int j = 0; j < m.spalten(); ++j)
                if (std::all_of(m.Werte.begin(), m.Werte.end(), [&](const QList<double>& reihe) { return reihe.value(j) == 0; })) leer << j;
            ASSERT_EQ(leer.size(), 2) << m.Kategorien.join(u'|').toStdString();
            QChart* d = c->diagramm();
            const QRectF plot = d->mapRectToScene(d->plotArea());
            QHash<int, int> nullenJeZeile;
            for (QGraphicsItem* i : d->scene()->items())
                if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible() && t->text() == QStringLiteral("0,00"))
                    ++nullenJeZeile[int((plot.bottom() - t->sceneBoundingRect().center().y()) / (plot.height() / m.spalten()))];
            for (const int j : leer) EXPECT_EQ(nullenJeZeile.value(j), 3) << wo.toStdString() << " " << m.Kategorien.value(j).toStdString();
            const QStringList fehler = wertmarken::fehler(c, wo, false) + wertmarken::ohneMarkeTrotzPlatz(c, wo);
            EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
            gr::foto(sw->widget(), QStringLiteral("grafikreihen_bwa_leere_zeilen_%1_%2").arg(stil).arg(groesse.width()));
        }
    }
}

// BWA › Grafik over the sample's year, "Alle", as polar and radar charts in a main window of
// 1600 × 1000 and of 1024 × 703: the band under a spoke's name, as deep as its own labels stand there,
// is its own; no label of another account stands in it (Hausmeister's second 4.284,00 once stood
// right under Allgemeinstrom's 856,80, below that name).
TEST_F(Grafikreihen, DieBwaAlsPolarStelltKeinenWertUnterEinenFremdenNamen)
{
    for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 703)}) {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, groesse));
        const QPointer<QMdiSubWindow> liste = gr::werkzeugfenster(f, QStringLiteral("AuswertenBWA"));
        ASSERT_TRUE(liste && liste->widget());
        const QPointer<QMdiSubWindow> sw = gr::grafikDerListe(f, liste);
        ASSERT_TRUE(sw);
        auto* c = sw->widget()->findChild<chart::VtChart*>();
        ASSERT_NE(c, nullptr);
        gr::einschalten(sw->widget(), "SchalterLabel");
        gr::einschalten(sw->widget(), "SchalterWertanzeige");
        gr::waehlen(sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_0")), 0);
        QStringList fehler;
        for (const int stil : {17, 18}) {
            gr::waehlen(sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1")), stil);
            const QString wo = QStringLiteral("BWA %1 %2×%3").arg(chart::Diagrammtypen()[stil]).arg(groesse.width()).arg(groesse.height());
            fehler << wertmarken::unterFremdemNamen(c, wo) << wertmarken::fehler(c, wo, false);
            gr::foto(sw->widget(), QStringLiteral("grafikreihen_bwa_polar_%1_%2").arg(stil).arg(groesse.width()));
        }
        EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    }
}

// Konten › 8100 (an income account) › 2-Jahreswerte › Grafik as a pie under "Alle": each row its own
// pie, named above it, the debit's of nothing but zeros drawing nothing, the credit's every month
// with a figure and its label; "Haben" alone one pie.
TEST_F(Grafikreihen, DieJahreswerteEinesErloeskontosAlsTorteZeigenBeideReihen)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    const QPointer<QMdiSubWindow> maske = gr::werkzeugfenster(f, QStringLiteral("StammdatenKonten"));
    auto* s = maske ? qobject_cast<stamm::StammMaske*>(maske->widget()) : nullptr;
    ASSERT_NE(s, nullptr);
    int zeile = -1;
    for (int z = 0; z < s->zeilenAnzahl(); ++z)
        if (s->zeilenSchluessel(z) == u"8100") zeile = z;
    ASSERT_GE(zeile, 0);
    s->zeileSetzen(zeile);
    auto* reiter = s->findChild<QTabWidget*>(QStringLiteral("TabOne1"));
    ASSERT_NE(reiter, nullptr);
    QTest::mouseClick(reiter->tabBar(), Qt::LeftButton, {}, reiter->tabBar()->tabRect(1).center());
    auto* knopf = s->findChild<QPushButton*>(QStringLiteral("Command1_3"));
    ASSERT_NE(knopf, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([knopf] { return knopf->isVisible() && knopf->isEnabled(); }));
    const QPointer<QMdiSubWindow> sw = gr::neuesFenster(f, [&] { QTest::mouseClick(knopf, Qt::LeftButton); });
    ASSERT_TRUE(sw && sw->widget() && sw != maske);
    auto* c = sw->widget()->findChild<chart::VtChart*>();
    ASSERT_NE(c, nullptr);
    gr::einschalten(sw->widget(), "SchalterLabel");
    gr::einschalten(sw->widget(), "SchalterWertanzeige");
    auto* auswahl = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_0"));
    auto* stile = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
    ASSERT_TRUE(auswahl && stile);
    gr::waehlen(stile, 14);
    gr::waehlen(auswahl, 0);
    QStringList fehler;
    const chart::Modell g = c->gezeichnet();
    EXPECT_EQ(g.Reihen, (QStringList{"Soll", "Haben"}));
    ASSERT_EQ(g.zeilen(), 2);
    EXPECT_EQ(g.Werte[0], QList<double>(12, 0.0));
    double haben = 0;
    for (const double w : g.Werte[1]) haben += w;
    EXPECT_DOUBLE_EQ(haben, 31835);
    // Both pies named above their places in the plot.
    QChart* d = c->diagramm();
    const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-d->sceneBoundingRect().topLeft());
    const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
    for (const QString& name : g.Reihen)
        if (std::none_of(texte.begin(), texte.end(), [&](const textbild::Text& t) { return t.text == name && plot.contains(t.rechteck); }))
            fehler << QStringLiteral("keine Torte \"%1\"").arg(name);
    fehler << gr::gezeichnetWieGegeben(c, QStringLiteral("8100 Alle")) << wertmarken::fehler(c, QStringLiteral("8100 Alle"));
    gr::foto(sw->widget(), QStringLiteral("grafikreihen_8100_torten"));
    gr::waehlen(auswahl, 2);
    EXPECT_EQ(c->gezeichnet().Reihen, QStringList{"Haben"});
    fehler << wertmarken::fehler(c, QStringLiteral("8100 Haben"));
    gr::foto(sw->widget(), QStringLiteral("grafikreihen_8100_haben"));
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// BWA › Grafik of the change in per cent (its column chosen in the list), 2D Polar, at both sizes:
// every account's change is 100 %, its label by its point on the outer ring; the ring's own figure
// "100,00" stands nowhere within a line of such a label (beyond the room any two texts keep), where it
// would read as a second figure of that account.
TEST_F(Grafikreihen, DieRingzahlDerProzentePolarStehtAnKeinerWertmarke)
{
    for (const QSize groesse : {QSize(1024, 703), QSize(1600, 1000)}) {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, groesse));
        const QPointer<QMdiSubWindow> liste = gr::werkzeugfenster(f, QStringLiteral("AuswertenBWA"));
        ASSERT_TRUE(liste && liste->widget());
        auto* tabelle = qobject_cast<listen::StammTabellen*>(liste->widget());
        ASSERT_NE(tabelle, nullptr);
        tabelle->TDBGrid2->setCol(6);
        const QPointer<QMdiSubWindow> sw = gr::grafikDerListe(f, liste);
        ASSERT_TRUE(sw);
        auto* c = sw->widget()->findChild<chart::VtChart*>();
        ASSERT_NE(c, nullptr);
        gr::einschalten(sw->widget(), "SchalterLabel");
        gr::einschalten(sw->widget(), "SchalterWertanzeige");
        gr::waehlen(sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1")), 17);
        ASSERT_EQ(c->gezeichnet().Reihen, QStringList{"Änderung in %"});
        QList<QRectF> marken;
        QList<QGraphicsTextItem*> ringe;
        for (QGraphicsItem* i : c->diagramm()->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible() && t->text() != QStringLiteral("0,00"))
                marken << t->sceneBoundingRect();
            else if (auto* r = dynamic_cast<QGraphicsTextItem*>(i); r && r->isVisible() && r->toPlainText() == QStringLiteral("100,00"))
                ringe << r;
        ASSERT_FALSE(marken.isEmpty());
        QStringList fehler;
        for (QGraphicsTextItem* r : ringe) {
            const QRectF q = r->sceneBoundingRect();
            const double zeile = QFontMetricsF(r->font()).height() + wertmarken::kLuft;
            for (const QRectF& m : marken) {
                const double d = std::hypot(std::max({0.0, m.left() - q.right(), q.left() - m.right()}), std::max({0.0, m.top() - q.bottom(), q.top() - m.bottom()}));
                if (d <= zeile) fehler << QStringLiteral("%1×%2: die Ringzahl 100,00 %3 px von einer Marke").arg(groesse.width()).arg(groesse.height()).arg(d);
            }
        }
        EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
        gr::foto(sw->widget(), QStringLiteral("grafikreihen_bwa_prozent_polar_%1").arg(groesse.width()));
    }
}

// Auswerten › Grafische Gesamtübersicht in a main window of 1024 × 703, an income account named by a
// word of 50 characters: the window grown by 576 × 297 and shrunk back reads as before it grew, each
// name and legend entry in its place, shortened as it was. As 3D XYZ the names laid out for the
// plot's width of the larger size shortened "Wartu…" to "W…"; as a pie or a doughnut the legend beside
// it kept the room of the larger size, started further right and was cut at the chart's edge.
TEST_F(Grafikreihen, NachDemWachsenUndSchrumpfenLesenSichDieNamenWieZuvor)
{
    mandant().Hauptdatenbank.Execute("UPDATE Konten SET Bezeichnung = 'Zinsertragsrücklagenverwaltungsgebührenabrechnung1' WHERE KontoNr = '8900'",
                                     db::dbFailOnError);
    MDIForm1 f;
    const QSize klein(1024, 684), gross = klein + QSize(576, 297);
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, klein));
    const QPointer<QMdiSubWindow> sw = gr::werkzeugfenster(f, QStringLiteral("AuswertenEA"));
    ASSERT_TRUE(sw && sw->widget());
    gr::einschalten(sw->widget(), "SchalterWertanzeige");
    const QList<chart::VtChart*> charts = sw->widget()->findChildren<chart::VtChart*>();
    ASSERT_EQ(charts.size(), 4);
    // (Each name and legend entry as it reads, with its place.)
    const auto namen = [&] {
        QList<QStringList> r;
        for (chart::VtChart* c : charts) {
            QStringList n;
            for (QGraphicsItem* i : c->diagramm()->scene()->items())
                if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible() && !t->toPlainText().trimmed().isEmpty()) {
                    const QRect q = t->sceneBoundingRect().toRect();
                    n << QStringLiteral("%1 (%2, %3, %4 × %5)").arg(t->toPlainText().simplified()).arg(q.x()).arg(q.y()).arg(q.width()).arg(q.height());
                }
            n.sort();
            r << n;
        }
        return r;
    };
    auto* stile = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
    ASSERT_NE(stile, nullptr);
    for (const int stil : {26, 14, 15}) {
        gr::waehlen(stile, stil);
        const int breite = charts.first()->width();
        const QList<QStringList> vorher = namen();
        f.resize(gross);
        ASSERT_BALD(charts.first()->width() > breite);
        QApplication::processEvents();
        f.resize(klein);
        ASSERT_BALD_EQ(charts.first()->width(), breite);
        QApplication::processEvents();
        for (int k = 0; k < charts.size(); ++k)
            EXPECT_EQ(namen()[k], vorher[k]) << stile->currentText().toStdString() << " " << charts[k]->modell().Titel.toStdString() << ": "
                                             << namen()[k].join(u'|').toStdString() << "\nstatt " << vorher[k].join(u'|').toStdString();
        gr::foto(sw->widget(), QStringLiteral("grafikreihen_ea_%1_nach_dem_wachsen").arg(stil));
    }
}
