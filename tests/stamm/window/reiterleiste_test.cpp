// The master data window's tab strip says what its pages switch between: as its tool tip, and in
// the status band when Tab or Shift+Tab reaches it, in place of the text of the control before it.
#include "maskenfixture.h"

#include <QTabBar>

#include "core/mandant.h"

namespace {

struct Reiterfall {
    stamm::MaskenArt art;
    const char* tipp;   // empty: the open item's one page has none
};

const Reiterfall kReiter[] = {
    {stamm::ArtKonten, "Umschalten zwischen allgemeinen Angaben und Jahreswerten"},
    {stamm::ArtVorlagen, "Umschalten zwischen allgemeinen Buchungsangaben und Dauerbuchungen"},
    {stamm::ArtPersonenkonten, "Umschalten zwischen allgemeinen Angaben, Jahreswerten und sonstigen Angaben"},
    {stamm::ArtOPVorgang, ""},
    {stamm::ArtMandant, "Allgemeine Verwalter-/Mandantenangaben"},
};

QString letzterText(const ui::ScriptedResponder& a) { return a.statusTexte.value(a.statusTexte.size() - 1, QStringLiteral("<keiner>")); }

// Tab from wherever the focus is until it stands on the strip.
bool perTabZumReiter(QTabBar* reiter)
{
    for (int i = 0; i < 60 && QApplication::focusWidget() != reiter; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f) return false;
        QTest::keyClick(f, Qt::Key_Tab);
    }
    return QApplication::focusWidget() == reiter;
}

} // namespace

TEST_F(StammMaskeTest, DerReiterNenntSichImTippUndImStatusband)
{
    ausfuehren(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr) VALUES (1, 'Haus Nord', 2020)"));
    // Open items may be changed in this window where the client allows it.
    EinstellungSchreiben(QStringLiteral("OPVorgangEdit"), QStringLiteral("1"));
    for (const Reiterfall& fall : kReiter) {
        SCOPED_TRACE(int(fall.art));
        StammMaske m(fall.art);
        zeigen(m);
        auto* reiter = m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->tabBar();
        const QString tipp = QString::fromUtf8(fall.tipp);
        EXPECT_EQ(reiter->toolTip(), tipp);
        // The record open for a change, from its first field round by Tab, as the user goes.
        if (m.liste()->isVisible()) m.liste()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(m.eingabemodus());
        ASSERT_NE(QApplication::focusWidget(), reiter);
        antworten->statusTexte.clear();
        ASSERT_TRUE(perTabZumReiter(reiter));
        EXPECT_EQ(letzterText(*antworten), tipp);
        foto(m, QStringLiteral("Reiter_%1").arg(int(fall.art)));
        // On to the next control and back by Shift+Tab.
        QTest::keyClick(reiter, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), reiter);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), reiter);
        EXPECT_EQ(letzterText(*antworten), tipp);
        QTest::keyClick(reiter, Qt::Key_Escape);
        EXPECT_FALSE(m.eingabemodus());
    }
}
