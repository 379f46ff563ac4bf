// Windows destroyed while a field of theirs has the focus and a change: the field's
// editingFinished or LostFocus comes while the window's base class takes its children down and
// must not run the window's handlers on what is left of it (the sanitizer build sees such a call).
#include "buchung/window/buchungsmaske.h"
#include "core/mandant.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "listen/window/stammtabellen.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"
#include "platform/richtext/window/editor.h"
#include "platform/ui/eingaben.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

struct Fall {
    const char* name;
    std::function<QWidget*()> fenster;
    // The field with the handler, once the window is shown.
    std::function<QWidget*(QWidget*)> feld;
    QString text;
};

template <typename T>
QWidget* ersteSichtbare(QWidget* w, const std::function<bool(T*)>& passt = [](T*) { return true; })
{
    for (T* k : w->findChildren<T*>())
        if (k->isVisible() && k->isEnabled() && passt(k)) return k;
    return nullptr;
}

} // namespace

TEST(Abbau, FensterMitGeaendertemFeldImFokusWirdOhneSeineHandlerAbgebaut)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2024);
    u.ausfuehren(QStringLiteral("TORV001.MDB"),
                 QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname, Ort) VALUES (1, '00001', 'Lindenstraße', 'Kassel')"));
    u.oeffnen(1);
    const Fall faelle[] = {
        {"building", [] { return new gebaeude::Gebaeude; },
         [](QWidget* w) {
             // The building's own fields, on page "2-Gebäude".
             if (auto* seiten = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"))) seiten->setCurrentIndex(1);
             return ersteSichtbare<ui::TDBNumber>(w);
         },
         QStringLiteral("999999999999")},
        {"booking", [] { return new buchung::Buchungsmaske; },
         [](QWidget* w) { return static_cast<QWidget*>(w->findChild<QLineEdit*>(QStringLiteral("VorlageNr"))); }, QStringLiteral("77")},
        {"list", [] {
             auto* l = new listen::StammTabellen;
             l->Daten(404);
             return l;
         },
         [](QWidget* w) { return ersteSichtbare<ui::TDBDate>(w); }, QStringLiteral("31.02.")},
        {"letter editor", [] { return new rtf::Editor; }, [](QWidget* w) { return ersteSichtbare<QDoubleSpinBox>(w); },
         QStringLiteral("99")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ui::ScriptedScope s;
        QWidget* w = fall.fenster();
        w->resize(1000, 700);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QWidget* feld = fall.feld(w);
        ASSERT_NE(feld, nullptr);
        feld->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([feld] { return feld->hasFocus(); }));
        QTest::keyClicks(feld, fall.text);
        const size_t vorher = s->meldungen.size();
        delete w;
        QTest::qWait(10);
        EXPECT_EQ(s->meldungen.size(), vorher) << (s->meldungen.empty() ? std::string() : s->meldungen.back().text.toStdString());
    }
    // Nothing of the typed changes was written.
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001.MDB"), QStringLiteral("SELECT COUNT(*) FROM Objekt")).toInt(), 1);
}
