// Form helpers and lookup helpers.
#include "fixture.h"
#include "gridkit/formhilfen.h"
#include "gridkit/nachschlagen.h"
#include "platform/ui/eingaben.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class FormhilfenTest : public GridkitTest {};

TEST_F(FormhilfenTest, FieldHelpNamesTheFieldByTagDataFieldOrText)
{
    ui::ScriptedScope benutzer;
    QWidget form;
    auto* nummer = new ui::TDBText(&form);
    // The prefix and the ampersand are not part of the name: "\5&Nummer" is announced as "Nummer".
    nummer->Tag = QStringLiteral("\\5&Nummer");
    auto* brutto = new ui::TDBText(&form);
    brutto->setDataField(QStringLiteral("Brutto"));
    auto* frei = new QLineEdit(QStringLiteral("alter Wert"), &form);
    FeldHilfeAnzeigen(nummer);
    FeldHilfeAnzeigen(brutto);
    // A plain line edit has neither Tag nor data field, so its name comes from the second
    // argument. Its contents are selected as well.
    FeldHilfeAnzeigen(frei, QStringLiteral("Suchbegriff"));
    FeldHilfeAnzeigen(new QLineEdit(&form));   // nothing to name: the band stays
    EXPECT_EQ(benutzer->statusTexte,
              (QStringList{"Eingabefeld Nummer", "Eingabefeld Brutto", "Eingabefeld Suchbegriff"}));
    EXPECT_EQ(frei->selectedText(), QStringLiteral("alter Wert"));
}

TEST_F(FormhilfenTest, LockingTouchesOnlyBoundControls)
{
    QWidget form;
    auto* gebunden = new ui::TDBText(&form);
    gebunden->setDataField(QStringLiteral("Buchungstext"));
    // Without a data field the control counts as unbound and stays enabled when the form is
    // locked.
    auto* frei = new ui::TDBText(&form);
    EingabefelderSperren(&form, true);
    EXPECT_FALSE(gebunden->isEnabled());
    EXPECT_TRUE(frei->isEnabled());
    EingabefelderSperren(&form, false);
    EXPECT_TRUE(gebunden->isEnabled());

    programm().ProgrammSchrift = Schrift{QStringLiteral("DejaVu Sans"), 13};
    // Unlike the lock, the font reaches bound and unbound controls alike.
    SchriftAnwenden(&form);
    EXPECT_EQ(frei->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(gebunden->font().pointSizeF(), 13.0);
}

TEST_F(FormhilfenTest, WindowPlacementIsSavedAndRestored)
{
    QWidget haupt;
    haupt.setGeometry(100, 100, 1000, 800);
    // The helper takes the main window from this service and centres on it. The lambda refers to a
    // local, so it is valid only within this test.
    gridkit::dienste().hauptfenster = [&] { return &haupt; };
    QWidget fenster;
    fenster.setObjectName(QStringLiteral("Kontoblatt"));
    fenster.setGeometry(40, 60, 400, 300);
    // The second argument chooses between saving (true) and restoring (false), the third takes the
    // caption instead of the object name as the section, and the last is a percentage of the main
    // window.
    FensterPosition(&fenster, true, false, 0);
    EXPECT_EQ(INILesen(QString(), "Kontoblatt", "State", "?"), QStringLiteral("0"));
    const QString position = INILesen(QString(), "Kontoblatt", "Position", QString());
    EXPECT_EQ(position.split(';').size(), 4);

    QWidget wieder;
    // The object name is the only link between the two widgets; a different name would not find
    // the stored placement.
    wieder.setObjectName(QStringLiteral("Kontoblatt"));
    FensterPosition(&wieder, false, false, 0);
    EXPECT_EQ(wieder.geometry(), QRect(40, 60, 400, 300));

    // A window opened by percentage ignores the stored placement while the option is off.
    QWidget modal;
    modal.setObjectName(QStringLiteral("Kontoblatt"));
    FensterPosition(&modal, false, false, 80);
    // 80 percent of 1000 x 800 is 800 x 640. Centred on a main window at 100,100 this gives x =
    // 100 + (1000 - 800) / 2 = 200 and y = 100 + (800 - 640) / 2 = 180.
    EXPECT_EQ(modal.size(), QSize(800, 640));
    EXPECT_EQ(modal.pos(), QPoint(200, 180));
    // With the option on, the stored placement wins over the percentage.
    programm().ProgrammOptionen.ModaleFensterPositionen = true;
    FensterPosition(&modal, false, false, 80);
    EXPECT_EQ(modal.geometry(), QRect(40, 60, 400, 300));

    // Closed while minimised: both keys empty, next time centred at the design size.
    fenster.setWindowState(Qt::WindowMinimized);
    FensterPosition(&fenster, true, false, 0);
    // The default "?" tells an empty key from an absent one: an empty result means the key was
    // written without a value.
    EXPECT_EQ(INILesen(QString(), "Kontoblatt", "Position", "?"), QString());
    QWidget mitte;
    mitte.setObjectName(QStringLiteral("Kontoblatt"));
    mitte.resize(200, 100);
    FensterPosition(&mitte, false, false, 0);
    // With no usable position the widget keeps its 200 x 100 and is centred: 100 + (1000 - 200) /
    // 2 = 500 and 100 + (800 - 100) / 2 = 450.
    EXPECT_EQ(mitte.pos(), QPoint(500, 450));

    // By caption, as the search list keeps one placement per list.
    QWidget liste;
    liste.setWindowTitle(QStringLiteral("Suchliste Konten"));
    liste.setGeometry(10, 20, 300, 200);
    liste.setWindowState(Qt::WindowMaximized);
    FensterPosition(&liste, true, true, 0);
    EXPECT_EQ(INILesen(QString(), "Suchliste Konten", "State", "?"), QStringLiteral("2"));
    // A maximised window stores its state but no position, so the default comes back.
    EXPECT_EQ(INILesen(QString(), "Suchliste Konten", "Position", "?"), QStringLiteral("?"));
}

// A modal window is placed when it is first shown and its place saved when it closes; one whose
// contents need more than its share is centred at the size it takes.
TEST_F(FormhilfenTest, DialogOpensAtItsShareCentredAndSavesItsPlace)
{
    QWidget haupt;
    haupt.setGeometry(100, 100, 1000, 800);
    gridkit::dienste().hauptfenster = [&] { return &haupt; };
    // The first size leaves the 80 percent share in force; the second exceeds 800 x 640 in both
    // directions. The second round also finds the place saved by the first and must not use it, as
    // the option for modal windows is off.
    for (const QSize mindestens : {QSize(0, 0), QSize(900, 700)}) {
        SCOPED_TRACE(mindestens.width());
        QDialog d;
        d.setObjectName(QStringLiteral("Assistent"));
        d.setMinimumSize(mindestens);
        DialogPlatzieren(&d, false, 80);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        const QSize groesse = mindestens.isNull() ? QSize(800, 640) : mindestens;
        EXPECT_EQ(d.size(), groesse);
        // For 900 x 700 both offsets are 50, which puts the dialog at 150,150.
        EXPECT_EQ(d.pos(), QPoint(100 + (1000 - groesse.width()) / 2, 100 + (800 - groesse.height()) / 2));
        d.reject();
        EXPECT_EQ(INILesen(QString(), "Assistent", "State", "?"), QStringLiteral("0"));
        EXPECT_EQ(INILesen(QString(), "Assistent", "Position", QString()).split(';').size(), 4);
    }
}

TEST_F(FormhilfenTest, EnterAsTabMovesToTheNextField)
{
    QWidget form;
    auto* l = new QVBoxLayout(&form);
    auto* erstes = new QLineEdit(&form);
    auto* zweites = new QLineEdit(&form);
    l->addWidget(erstes);
    l->addWidget(zweites);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    erstes->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(TabulatorSenden(), 0);
    // Focus is read only after the event loop has had time to handle the tab.
    QTest::qWait(20);
    EXPECT_TRUE(zweites->hasFocus());
}

TEST_F(FormhilfenTest, LookupHelpers)
{
    QComboBox typen;
    DiagrammtypenFuellen(&typen);
    ASSERT_EQ(typen.count(), 27);
    EXPECT_EQ(typen.itemText(14), QStringLiteral("2D Pie"));
    // Checking positions as well as the count makes an inserted or reordered entry show up here.
    EXPECT_EQ(typen.itemText(26), QStringLiteral("3D XYZ"));

    sql("CREATE TABLE Briefvorlagen (Suchname TEXT(20), Kategorie TEXT(20))");
    sql("INSERT INTO Briefvorlagen VALUES ('a', 'Mahnung')");
    sql("INSERT INTO Briefvorlagen VALUES ('b', 'Mahnung')");
    sql("INSERT INTO Briefvorlagen VALUES ('c', ' ')");
    QStringList werte;
    BriefvorlagenWerte(werte, QStringLiteral("Kategorie"));
    // Mahnung is stored twice and returned once. The list starts with a single empty entry, and
    // the blank category does not appear as a blank.
    EXPECT_EQ(werte, (QStringList{"", "Mahnung"}));

    db::Recordset rs = oeffnen(QStringLiteral("SELECT Suchname, Kategorie FROM Briefvorlagen"));
    QStringList gezeigt;
    int wahl = 0;
    // Stands in for the popup: it records the entries and returns wahl, which is captured by
    // reference, so each call below can choose differently.
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& titel, int, int, int) {
        EXPECT_EQ(titel, QStringLiteral("Speicherfeld"));
        gezeigt = e;
        return wahl;
    };
    QString speicherfeld = QStringLiteral("Kategorie");
    // Zero means nothing was chosen, and the field name stays as it is.
    wahl = 0;
    SpeicherfeldWaehlen(rs, speicherfeld);
    EXPECT_EQ(gezeigt, (QStringList{"Kein Speicherfeld benutzen", "", "Suchname", "Kategorie;;;1"}));
    EXPECT_EQ(speicherfeld, QStringLiteral("Kategorie"));
    // Choices count from 1 and the first two entries are not fields, so 3 is the first field,
    // Suchname. Choice 1 clears the name.
    wahl = 3;
    SpeicherfeldWaehlen(rs, speicherfeld);
    EXPECT_EQ(speicherfeld, QStringLiteral("Suchname"));
    wahl = 1;
    SpeicherfeldWaehlen(rs, speicherfeld);
    EXPECT_EQ(speicherfeld, QString());

    QStringList geoeffnet;
    gridkit::dienste().kontoblatt = [&](const QString& konto, bool, int jahr, bool op) {
        geoeffnet << QStringLiteral("%1/%2/%3").arg(konto).arg(jahr).arg(op);
    };
    // An empty account number must not reach the service, so only two calls are recorded.
    KontoblattOeffnen(QString(), false, 2024, false);
    KontoblattOeffnen(QStringLiteral("1200"), false, 2024, false);
    KontoblattOeffnen(QStringLiteral("1200"), false, 2024, true);
    EXPECT_EQ(geoeffnet, (QStringList{"1200/2024/0", "1200/2024/1"}));
}
