#pragma once
// The master data window on the small client of the master-data tests, shown at a work
// window's size, with the program folder and options the program wires.
#include "stammfixture.h"

#include "core/programm.h"
#include "core/zahlenformate.h"
#include "mainwindow/umgebung.h"
#include "platform/ui/eingaben.h"
#include "platform/vb/zahlenschreibweise.h"
#include "stamm/window/stammmaske.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include "support/pfade.h"

using stamm::StammMaske;

class StammMaskeTest : public StammTest {
protected:
    void SetUp() override
    {
        StammTest::SetUp();
        // The toolbar reads the program options and keeps its layout files in the program
        // folder, as the program has them wired.
        hauptfenster::umgebungZuruecksetzen();
        ASSERT_TRUE(programmordner.isValid());
        hauptfenster::umgebung().programmVerzeichnis = programmordner.path() + u'/';
        hauptfenster::umgebung().grafikVerzeichnis = testpfade::programm(u"/Grafik/");
        hauptfenster::umgebung().wert = [](const QString& n) { return ProgrammOptionWert(n); };
        hauptfenster::umgebung().wertSetzen = [](const QString& n, const QVariant& w) { ProgrammOptionSetzen(n, w); };
        ZahlenformateSetzen();   // as the opening of a client does
    }
    void TearDown() override
    {
        zahlenformatstand() = Zahlenformatstand{};
        vb::setZahlenschreibweise({});
        hauptfenster::umgebungZuruecksetzen();
        StammTest::TearDown();
    }
    void zeigen(StammMaske& m)
    {
        m.resize(1100, 760);
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    }
    // The year values' grid, its page brought to the front.
    QTableWidget* jahreswerteZeigen(StammMaske& m)
    {
        auto* tabs = m.findChild<QTabWidget*>(QStringLiteral("TabOne1"));
        auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_0"));
        for (int i = 0; grid && i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(grid)) tabs->setCurrentIndex(i);
        return grid;
    }
    // The text of an input: a number or date input's own edit line.
    QLineEdit* eingabe(StammMaske& m, const char* feld)
    {
        QWidget* w = m.feld(QString::fromUtf8(feld));
        if (auto* n = qobject_cast<ui::TDBNumber*>(w)) return n->editFeld();
        if (auto* d = qobject_cast<ui::TDBDate*>(w)) return d->editFeld();
        return qobject_cast<QLineEdit*>(w);
    }
    void tippen(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // A picture per kind for review: TORVALA_BILDSCHIRMFOTOS=<folder>.
    void foto(StammMaske& m, const QString& name)
    {
        const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS");
        if (ordner.isEmpty()) return;
        QTest::qWait(50);   // a band drawn anew lays out its buttons on the next pass
        m.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
    }
    int zeileVon(StammMaske& m, const QString& schluessel)
    {
        for (int z = 0; z < m.zeilenAnzahl(); ++z)
            if (m.zeilenSchluessel(z) == schluessel) return z;
        return -1;
    }
    QTemporaryDir programmordner;
};
