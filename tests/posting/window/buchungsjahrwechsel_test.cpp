// The booking-year dialog, driven by mouse and keys.
#include "../saldierungfixture.h"

#include "core/mandant.h"
#include "core/mitteilungen.h"
#include "core/zeitraum.h"
#include "platform/com/objektlader.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "posting/buchungsjahr.h"
#include "posting/window/buchungsjahrwechsel.h"
#include "support/markupfalle.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include "support/pfade.h"

namespace {

// The labels come from the built program folder's component registry.
const QString Registry = testpfade::programm(u"/KOMPONENTEN.REG");
const bool registriert = (com::setRegistrierDatei(Registry), true);

QString caption(QWidget* w)
{
    return w->property("Caption").toString();
}

// A check box takes a click on its box, at the left.
void klicken(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

} // namespace

TEST_F(SaldierungTest, SperrenDieNichtGespeichertWerdenKoennenWerdenGemeldet)
{
    verweigern(datenbank(), QStringLiteral("keine_sperre"), QStringLiteral("BEFORE INSERT ON Einstellungen"),
               QStringLiteral("NEW.Einstellung = 'MonatSperre2020'"));
    ui::ScriptedScope user;
    BuchungsjahrWechsel dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    klicken(dlg.monat[2]);
    ASSERT_TRUE(dlg.monat[2]->isChecked());
    QTest::mouseClick(dlg.Commask[0], Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_TRUE(user->meldungen[0].text.startsWith(QStringLiteral("Die Monatssperren konnten nicht gespeichert werden!\r\rNr: ")))
        << user->meldungen[0].text.toStdString();
    EXPECT_EQ(user->meldungen[0].buttons, ui::vbOKOnly);
    EXPECT_FALSE(zeitraum().MonatSperren[3]);   // what is stored
}

TEST_F(SaldierungTest, DialogErhoehtUndSetztZurueck)
{
    ui::ScriptedScope user;
    int anzeige = 0;
    QObject hoerer;
    QObject::connect(&mitteilungen(), &Mitteilungen::buchungsjahrGewechselt, &hoerer, [&](int j) { anzeige = j; });
    BuchungsjahrWechsel dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.Commask[1]->text(), QStringLiteral("Erhöhen auf: 2021"));
    EXPECT_FALSE(dlg.Commask[2]->isEnabled());
    EXPECT_EQ(dlg.monat[0]->text(), QStringLiteral("April"));
    EXPECT_EQ(dlg.monat[11]->text(), QStringLiteral("März"));
    EXPECT_EQ(caption(dlg.Vx3dLabel1[4]), QStringLiteral("04.2020 - 03.2021"));
    EXPECT_STREQ(dlg.Vx3dLabel1[4]->metaObject()->className(), "vx3dlbl::Vx3dLabel");
    EXPECT_EQ(caption(dlg.Vx3dLabel1[2]), QStringLiteral("2020"));
    EXPECT_EQ(caption(dlg.Vx3dLabel1[5]), QStringLiteral("2020"));
    // A picture of the dialog for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) dlg.grab().save(foto);

    klicken(dlg.monat[2]);
    QTest::mouseClick(dlg.Commask[1], Qt::LeftButton);   // without carry-forward
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QStringLiteral("0;0;1;0;0;0;0;0;0;0;0;0;"));
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2021);
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungsjahr FROM Mandant")).toInt(), 2021);
    EXPECT_EQ(anzeige, 2021);
    EXPECT_EQ(caption(dlg.Vx3dLabel1[5]), QStringLiteral("2021"));
    EXPECT_EQ(dlg.Commask[1]->text(), QStringLiteral("Erhöhen auf: 2022"));
    EXPECT_EQ(dlg.Commask[2]->text(), QStringLiteral("Zurücksetzen auf: 2020"));
    EXPECT_TRUE(dlg.Commask[2]->isEnabled());
    EXPECT_FALSE(dlg.monat[2]->isChecked());   // the locks of 2021
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2021, 4, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2022, 3, 31));
    EXPECT_TRUE(jahr(2022).isEmpty());

    QTest::mouseClick(dlg.Commask[2], Qt::LeftButton);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2020);
    EXPECT_TRUE(dlg.monat[2]->isChecked());

    // A failing carry-forward keeps the year.
    verweigern(datenbank(), QStringLiteral("nie"), QStringLiteral("BEFORE INSERT ON Kontenwerte"), QStringLiteral("1"));
    klicken(dlg.Vx3dCheck1);
    ASSERT_TRUE(dlg.Vx3dCheck1->isChecked());
    QTest::mouseClick(dlg.Commask[1], Qt::LeftButton);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2020);
    EXPECT_EQ(dlg.Commask[1]->text(), QStringLiteral("Erhöhen auf: 2021"));
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_TRUE(user->meldungen[0].text.startsWith(QStringLiteral("Beim Saldieren sind Fehler aufgetreten!")));

    // Esc answers "Schließen".
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(SaldierungTest, OhneRegistrierteLabelsZeigenSchlichteLabelsDieWerte)
{
    TestFolder ordner;
    com::setRegistrierDatei(ordner.write(QStringLiteral("KOMPONENTEN.REG"), QByteArray()));
    ui::ScriptedScope user;
    {
        BuchungsjahrWechsel dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_TRUE(qobject_cast<QLabel*>(dlg.Vx3dLabel1[4]));
        EXPECT_EQ(caption(dlg.Vx3dLabel1[4]), QStringLiteral("04.2020 - 03.2021"));
        EXPECT_EQ(qobject_cast<QLabel*>(dlg.Vx3dLabel1[2])->text(), QStringLiteral("2020"));
        // Told once, not once per label.
        ASSERT_EQ(user->meldungen.size(), 1u);
        EXPECT_EQ(user->meldungen[0].text,
                  QStringLiteral("Die Klasse {886939C0-7807-101C-BB03-00AA00575482} ist nicht registriert."));
        QTest::mouseClick(dlg.Commask[1], Qt::LeftButton);
        EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2021);
        EXPECT_EQ(caption(dlg.Vx3dLabel1[5]), QStringLiteral("2021"));
    }
    com::setRegistrierDatei(Registry);
}

// A client's name with "&" stands in the dialog as typed, on the 3D label and on the plain label
// that stands in for it, and gives the dialog no access key.
TEST_F(SaldierungTest, DerSuchnameZeigtSeinUndZeichenUndGibtKeineTaste)
{
    const QString name = QStringLiteral("Müller & Sohn &Co");
    datenbank().Execute(QStringLiteral("UPDATE Mandant SET Suchname = '%1'").arg(name), db::dbFailOnError);
    TestFolder ordner;
    for (const bool dreiD : {true, false}) {
        SCOPED_TRACE(dreiD ? "3D-Label" : "schlichtes Label");
        com::setRegistrierDatei(dreiD ? Registry : ordner.write(QStringLiteral("KOMPONENTEN.REG"), QByteArray()));
        ui::ScriptedScope user;
        BuchungsjahrWechsel dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QWidget* feld = dlg.Vx3dLabel1[1];
        EXPECT_TRUE(markupfalle::zeigtWoertlich(feld, name)) << markupfalle::gemalt(feld).join(u'|').toStdString();
        // (A label's key gives the focus to the control after it.)
        dlg.monat[11]->setFocus();
        QTest::keyClick(dlg.monat[11], Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), dlg.monat[11]);
    }
    com::setRegistrierDatei(Registry);
}

// Another workstation locks or opens months while this dialog is open: saving the dialog writes
// only the boxes its user changed, over the locks as stored then. A lock set there stays (no
// booking then reaches the month), a month opened there stays open, and the user's own ticks and
// unticks go through, also with the carry-forward.
TEST_F(SaldierungTest, TheDialogSavesOnlyTheLocksItsUserChanged)
{
    const auto gespeichert = [] { return EinstellungLesen(QStringLiteral("MonatSperre2020")); };
    const auto dortSchreiben = [](db::Database& dort, const char* text) {
        dort.Execute(QStringLiteral("UPDATE Einstellungen SET Wert = '%1' WHERE Einstellung = 'MonatSperre2020'").arg(QString::fromLatin1(text)),
                     db::dbFailOnError);
    };
    posting::MonatSperrenSpeichern({false, false, false, false, false, true});   // month 5 locked
    db::Database dort = db::workspace().OpenDatabase(datenbank().Name());
    for (const int weg : {0, 1}) {
        SCOPED_TRACE(weg == 0 ? "OK" : "carry-forward");
        ui::ScriptedScope user;
        posting::MonatSperrenSpeichern({false, false, false, false, false, true});
        BuchungsjahrWechsel dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        ASSERT_TRUE(dlg.monat[4]->isChecked());
        // There: month 12 locked, month 5 opened; here: month 3 ticked, month 5 left as shown.
        dortSchreiben(dort, "0;0;0;0;0;0;0;0;0;0;0;1;");
        klicken(dlg.monat[2]);
        if (weg == 0) {
            QTest::mouseClick(dlg.Commask[0], Qt::LeftButton);
        } else {
            klicken(dlg.Vx3dCheck1);
            QTest::mouseClick(dlg.Commask[1], Qt::LeftButton);
            EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2021);
            mandant().AktuellesBuchungsjahr = 2020;
        }
        EXPECT_EQ(gespeichert(), QStringLiteral("0;0;1;0;0;0;0;0;0;0;0;1;"));
        EXPECT_TRUE(user->meldungen.empty()) << user->texte().join(u'|').toStdString();
        // An untick of a month the dialog showed locked is written over a lock set there.
        MonatSperreLesen();
        BuchungsjahrWechsel zweiter;
        zweiter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&zweiter));
        dortSchreiben(dort, "1;0;1;0;0;0;0;0;0;0;0;1;");
        klicken(zweiter.monat[2]);
        QTest::mouseClick(zweiter.Commask[0], Qt::LeftButton);
        EXPECT_EQ(gespeichert(), QStringLiteral("1;0;0;0;0;0;0;0;0;0;0;1;"));
        EXPECT_TRUE(zeitraum().MonatSperren[12]);
        EXPECT_FALSE(zeitraum().MonatSperren[3]);
    }
    dort.Close();
}
