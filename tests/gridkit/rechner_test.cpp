// The pocket calculator driven by keys: what reaches the tape, what the label shows, and the
// result typed into the calling field.
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "gridkit/rechner.h"
#include "platform/com/objektlader.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include "support/pfade.h"

namespace {

// The result label comes from the built program folder's component registry.
const bool registriert = (com::setRegistrierDatei(testpfade::programm(u"/KOMPONENTEN.REG")), true);

QString beschriftung(const gridkit::Rechner& r)
{
    EXPECT_TRUE(r.Vx3dLabel1->inherits("vx3dlbl::Vx3dLabel")) << r.Vx3dLabel1->metaObject()->className();
    return r.Vx3dLabel1->property("Caption").toString();
}

class RechnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programmZuruecksetzen();
        ZahlenformateSetzen();
    }
    void TearDown() override { zahlenformatstand() = Zahlenformatstand{}; }

    // "\n" is Enter, "\b" Backspace; everything else is typed.
    static void tippen(QWidget* w, const QString& tasten)
    {
        for (const QChar c : tasten) {
            if (c == u'\n') QTest::keyClick(w, Qt::Key_Return);
            else if (c == u'\b') QTest::keyClick(w, Qt::Key_Backspace);
            else QTest::keyClicks(w, QString(c));
        }
    }
};

} // namespace

TEST_F(RechnerTest, StreifenUndErgebnis)
{
    struct Fall {
        const char* tasten;
        const char* streifen;
        const char* ergebnis;
    };
    const Fall faelle[] = {
        {"1,5*2", "1.5*2", "3,00"},
        {"12+3\n*2", "(12+3)\n*2", "30,00"},            // each line continues the total above it
        {"1a b;2", "12", "12,00"},                       // letters, blanks and ";" never reach the tape
        {"\n", "()\n", ""},                              // Enter on an empty tape
        {"(1+2)\n", "(1+2)\n", "3,00"},                  // a closed line is not wrapped again
        {"1234567*1000", "1234567*1000", "1.234.567.000,00"},
        {"12+", "12+", "12,00"},                         // an incomplete line keeps the last result
        {"8/0", "8/0", "8,00"},
        {"12\b", "1", "1,00"},
        {"10/3", "10/3", "3,33"},
        {"922337203685477*10", "922337203685477*10", "922.337.203.685.477,00"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tasten);
        gridkit::Rechner r;
        r.setUebernahme(true);
        r.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
        r.Text1->setFocus();
        tippen(r.Text1, QString::fromUtf8(f.tasten));
        EXPECT_EQ(r.Text1->toPlainText(), QString::fromUtf8(f.streifen));
        EXPECT_EQ(beschriftung(r), QString::fromUtf8(f.ergebnis));
    }
}

TEST_F(RechnerTest, ZweitesEnterBeendetDieRechnung)
{
    for (const bool uebernahme : {true, false}) {
        SCOPED_TRACE(uebernahme);
        gridkit::Rechner r;
        r.setUebernahme(uebernahme);
        r.show();
        r.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
        r.Text1->setFocus();
        tippen(r.Text1, QStringLiteral("4*5\n\n"));
        EXPECT_EQ(r.Text1->toPlainText(), QStringLiteral("(4*5)\n"));
        EXPECT_EQ(QApplication::focusWidget(), uebernahme ? r.CommandUebernehmen : r.CommandAbbruch);
        EXPECT_EQ(r.CommandUebernehmen->isEnabled(), uebernahme);
        QTest::mouseClick(r.CommandNeu, Qt::LeftButton);
        EXPECT_EQ(r.Text1->toPlainText(), QString());
        EXPECT_EQ(beschriftung(r), QString());
        EXPECT_EQ(QApplication::focusWidget(), r.Text1);
    }
}

// F2 from a field: the result arrives there as typed keys; "Abbruch" types nothing.
TEST_F(RechnerTest, UebernehmenTipptInsAufrufendeFeld)
{
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    auto* anderes = new QLineEdit(&fenster);
    auto* l = new QVBoxLayout(&fenster);
    l->addWidget(feld);
    l->addWidget(anderes);
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));

    struct Fall {
        const char* name;
        const char* tasten;
        bool uebernehmen;
        const char* danach;
    };
    const Fall faelle[] = {{"Übernehmen", "1,5*2", true, "Betrag 3,00"}, {"Abbruch", "7", false, "Betrag "}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        feld->setText(QStringLiteral("Betrag "));
        feld->setFocus();
        QTimer::singleShot(0, [&] {
            auto* r = qobject_cast<gridkit::Rechner*>(QApplication::activeModalWidget());
            ASSERT_NE(r, nullptr);
            r->Text1->setFocus();
            tippen(r->Text1, QString::fromUtf8(f.tasten));
            // A picture of the calculator for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
            if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) r->grab().save(foto);
            // Clicking moves the focus away from the tape first, as a user's click does.
            QTest::mouseClick(f.uebernehmen ? r->CommandUebernehmen : r->CommandAbbruch, Qt::LeftButton);
        });
        gridkit::RechnerAufrufen(&fenster, true);
        // What was typed is there when the call returns; nothing more comes after it.
        EXPECT_EQ(feld->text(), QString::fromUtf8(f.danach));
        QTest::qWait(50);
        EXPECT_EQ(feld->text(), QString::fromUtf8(f.danach));
        EXPECT_EQ(anderes->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), feld);
    }
}
