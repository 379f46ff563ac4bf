// The dialog of the links to the sibling programs' databases, driven by mouse clicks.
#include "clients/window/externedatenbank.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Wahl {
    QString titel, beschreibung, muster, ordner;
    int aufrufe = 0;
};

class Verbindung : public ::testing::Test {
protected:
    void SetUp() override
    {
        u.mandantAnlegen(1);
        u.oeffnen(1);
        ExterneDatenbank::setDateiwahl([this](QWidget*, const QString& t, const QString& b, const QString& m, const QString& o) {
            wahl = {t, b, m, o, wahl.aufrufe + 1};
            return antwort;
        });
    }
    void TearDown() override { ExterneDatenbank::setDateiwahl({}); }

    void zeigen(ExterneDatenbank& d)
    {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    // On the indicator: a radio button takes clicks on its circle and caption only.
    static void klick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

    MandantUmgebung u;
    Wahl wahl;
    QString antwort;
};

TEST_F(Verbindung, LinkChosenAndStoredThenReopenedByKind)
{
    // A book-keeping file: after OK and the re-opening it counts as kind 1.
    const QString qxbu = u.mandantAnlegen(7);
    const QString ziel = u.datenPfad() + QStringLiteral("QXBU007.MDB");
    ASSERT_TRUE(QFile::rename(qxbu, ziel));
    {
        ExterneDatenbank d;
        zeigen(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Externe Datenbank einstellen"));
        EXPECT_TRUE(d.SSDBOptSet1[0]->isChecked());
        EXPECT_FALSE(d.Command1[2]->isEnabled());
        EXPECT_TRUE(d.SSDBOptSet1[2]->isVisible());
        // "Kasse" chosen, but the file's name decides the kind when it is opened.
        klick(d.SSDBOptSet1[2]);
        ASSERT_TRUE(d.Command1[2]->isEnabled());
        antwort = ziel;
        klick(d.Command1[2]);
        EXPECT_EQ(wahl.titel, QStringLiteral("Externe Datenbank einstellen"));
        EXPECT_EQ(wahl.beschreibung, QStringLiteral("QX-Kasse-Mandant(QXKA*.MDB)"));
        EXPECT_EQ(wahl.muster, QStringLiteral("QXKA*.MDB"));
        // No path yet and no default folder with a matching file: the data folder.
        EXPECT_EQ(wahl.ordner, programm().DatenVerzeichnis);
        EXPECT_EQ(d.Verbindungsinfo->text(), ziel);
        klick(d.Command1[1]);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(EinstellungLesen(QStringLiteral("QXVerbindungsDatenbank")), ziel);
    VerbindungsdatenbankOeffnen();
    EXPECT_EQ(mandant().Verbindungsart, 1);
    ExterneDatenbank d;
    zeigen(d);
    EXPECT_TRUE(d.SSDBOptSet1[1]->isChecked());
    EXPECT_EQ(d.Verbindungsinfo->text(), ziel);
    // The chooser starts in the folder of the shown path; a cancelled choice changes nothing.
    antwort.clear();
    klick(d.Command1[2]);
    EXPECT_EQ(wahl.beschreibung, QStringLiteral("QX-Buch-Mandant(QXBU*.MDB)"));
    EXPECT_EQ(wahl.ordner, u.datenPfad());
    EXPECT_EQ(d.Verbindungsinfo->text(), ziel);
    // "Keine Verbindung" and OK remove the link.
    klick(d.SSDBOptSet1[0]);
    EXPECT_FALSE(d.Command1[2]->isEnabled());
    klick(d.Command1[1]);
    EXPECT_EQ(EinstellungLesenGeprueft(QStringLiteral("QXVerbindungsDatenbank")), std::optional<QString>(QString()));
}

TEST_F(Verbindung, AbbruchStoresNothing)
{
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("QXVerbindungsDatenbank"), QStringLiteral("/alt/QXKA001.MDB")));
    VerbindungsdatenbankOeffnen();   // fails: kind 0, the path stays
    ExterneDatenbank d;
    zeigen(d);
    EXPECT_TRUE(d.SSDBOptSet1[0]->isChecked());
    EXPECT_EQ(d.Verbindungsinfo->text(), QStringLiteral("/alt/QXKA001.MDB"));
    klick(d.SSDBOptSet1[1]);
    antwort = QStringLiteral("/neu/QXBU002.MDB");
    klick(d.Command1[2]);
    klick(d.Command1[0]);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("QXVerbindungsDatenbank")), QStringLiteral("/alt/QXKA001.MDB"));
}

TEST_F(Verbindung, BankTransferModeSetsSettingAndPath)
{
    {
        ExterneDatenbank d;
        d.Daten(true);
        zeigen(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Verbindung zu QX-DTA einstellen"));
        EXPECT_FALSE(d.SSDBOptSet1[2]->isVisible());
        EXPECT_EQ(d.SSDBOptSet1[1]->text(), QStringLiteral("Verbindung nach QX-DTA für Windows"));
        EXPECT_TRUE(d.SSDBOptSet1[0]->isChecked());
        klick(d.SSDBOptSet1[1]);
        // A kind without a file and OK stores what is shown: nothing.
        klick(d.Command1[1]);
        EXPECT_EQ(EinstellungLesenGeprueft(QStringLiteral("QX-DTA-Datenbank")), std::optional<QString>(QString()));
    }
    ExterneDatenbank d;
    d.Daten(true);
    zeigen(d);
    klick(d.SSDBOptSet1[1]);
    antwort = u.datenPfad() + QStringLiteral("QXDTA.MDB");
    klick(d.Command1[2]);
    EXPECT_EQ(wahl.titel, QStringLiteral("Verbindung nach QX-DTA einstellen"));
    EXPECT_EQ(wahl.beschreibung, QStringLiteral("QX-DTA-Datenbank(QXDTA.MDB)"));
    klick(d.Command1[1]);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("QX-DTA-Datenbank")), antwort);
    EXPECT_EQ(mandant().DTADatenbankPfad, antwort);
    // A set path shows the bank-transfer option at load.
    ExterneDatenbank wieder;
    wieder.Daten(true);
    zeigen(wieder);
    EXPECT_TRUE(wieder.SSDBOptSet1[1]->isChecked());
    EXPECT_EQ(wieder.Verbindungsinfo->text(), antwort);
}

// The open client's own file is no other program's database, by whatever name it is chosen: the
// choice is refused with a message, and what was shown and stored before stays.
TEST_F(Verbindung, DerEigeneMandantWirdNichtVerbunden)
{
    const QString vorher = u.datenPfad() + QStringLiteral("QXBU002.MDB");
    const QString eigene = programm().DatenVerzeichnis + mandant().MandantDatei;
    const QString verweis = u.datenPfad() + QStringLiteral("QXBU009.MDB");
    ASSERT_TRUE(QFile::link(eigene, verweis));
    const QString meldung = QStringLiteral("Eine Verbindung zur aktuellen Mandanten-Datenbank ist\rleider nicht möglich! Bitte wählen Sie "
                                           "eine andere Datenbank aus.");
    struct Fall {
        bool dta;
        QString gewaehlt;
    } faelle[] = {{false, eigene}, {false, eigene.toLower()}, {false, verweis}, {true, eigene}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gewaehlt.toStdString() + (f.dta ? " (QX-DTA)" : ""));
        const QString schluessel = f.dta ? QStringLiteral("QX-DTA-Datenbank") : QStringLiteral("QXVerbindungsDatenbank");
        ASSERT_TRUE(EinstellungSchreiben(schluessel, vorher));
        mandant().DTADatenbankPfad = vorher;
        mandant().VerbindungsDBPfad = vorher;
        ui::ScriptedScope s;
        ExterneDatenbank d;
        d.Daten(f.dta);
        zeigen(d);
        klick(d.SSDBOptSet1[1]);
        antwort = f.gewaehlt;
        klick(d.Command1[2]);
        EXPECT_EQ(s->texte(), QStringList{meldung});
        EXPECT_EQ(d.Verbindungsinfo->text(), vorher);
        klick(d.Command1[1]);
        EXPECT_EQ(EinstellungLesen(schluessel), vorher);
    }
}

} // namespace

// The hint shows its lines as they are written, one under the other, in both modes: measured
// wide enough that nothing wraps, it is exactly as high as its lines.
TEST_F(Verbindung, HinweisZeigtSeineZeilen)
{
    for (const bool dta : {false, true}) {
        SCOPED_TRACE(dta ? "QX-DTA" : "Verbindung");
        ExterneDatenbank d;
        d.Daten(dta);
        zeigen(d);
        const QLabel* hinweis = d.C1Elastic2;
        const int zeilen = dta ? 5 : 3;   // the bank-transfer hint has "Hinweis: " alone and an empty line
        const int hoehe = hinweis->heightForWidth(20000) - 2 * hinweis->margin();
        EXPECT_NEAR(double(hoehe) / hinweis->fontMetrics().lineSpacing(), zeilen, 0.5) << hinweis->text().toStdString();
    }
}
