// The font chooser takes a size only inside the range the program reads back at its next start;
// outside it, OK says so and the chooser stays open for another size.
#include "platform/meldung/meldung.h"
#include "platform/ui/schriftwahl.h"

#include <QApplication>
#include <QFontDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QLineEdit* groessenfeld(QFontDialog* d)
{
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        if (qobject_cast<const QIntValidator*>(e->validator())) return e;
    return nullptr;
}

} // namespace

TEST(Schriftwahl, NimmtNurGroessenImBereich)
{
    struct Fall {
        int groesste;
        QStringList getippt;   // each typed into the size and confirmed by Enter, in order
        std::optional<int> ergebnis;
        int meldungen;
    };
    const Fall faelle[] = {
        {30, {"31", "3", "14"}, 14, 2},
        {30, {"4"}, 4, 0},
        {30, {"30"}, 30, 0},
        {20, {"21", "20"}, 20, 1},
        {30, {"99"}, std::nullopt, 1},   // then cancelled
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.getippt.join(u' ').toStdString());
        ui::ScriptedScope antworten;
        qsizetype schritt = 0;
        QTimer takt;
        takt.setInterval(20);
        QObject::connect(&takt, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || !QApplication::focusWidget()) return;
            if (schritt > 0 && int(antworten->meldungen.size()) < schritt) return;
            if (schritt == fall.getippt.size()) {
                // Every size so far refused and said so: the chooser is still there to cancel.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                return;
            }
            QLineEdit* feld = groessenfeld(d);
            ASSERT_TRUE(feld);
            feld->setFocus(Qt::MouseFocusReason);
            feld->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), fall.getippt[schritt]);
            ++schritt;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        takt.start();
        const auto r = ui::schriftWaehlen(nullptr, QStringLiteral("Sans Serif"), 10, 4, fall.groesste);
        takt.stop();
        ASSERT_EQ(r.has_value(), fall.ergebnis.has_value());
        if (r) {
            EXPECT_EQ(r->second, *fall.ergebnis);
        }
        ASSERT_EQ(int(antworten->meldungen.size()), fall.meldungen);
        for (const auto& m : antworten->meldungen)
            EXPECT_EQ(m.text, QStringLiteral("Die Schriftgröße muss zwischen 4 und %1 liegen!\r\rBitte wählen Sie eine andere Größe.").arg(fall.groesste));
    }
}
