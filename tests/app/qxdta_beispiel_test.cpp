// The payment hand-over of the sample client to the sample's bank-transfer database, as a user
// runs it: Zahlungsverkehr › "Übergabe QX-DTA" › "Auswählen..." › sender 1 › "Export durchführen".
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/kernanbindung.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "listen/window/stammtabellen.h"
#include "mainwindow/umgebung.h"
#include "mandant_umgebung.h"
#include "openitems/window/dtadirektexport.h"
#include "platform/db/dao.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/datacontrol.h"
#include "support/modalfenster.h"
#include "support/testfolder.h"
#include "support/pfade.h"

namespace {

// Each test gets its own folder with settings file, sample client and a writable copy of the
// bank-transfer database. The messages are caught by antworten from before SetUp until the test's
// last line, so they can be checked at the end.
class QXDTABeispiel : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernZuruecksetzen();
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        ASSERT_TRUE(beispielmandantOeffnen(ordner));
        buchungsjahrOeffnen(2026);
        hauptfenster::umgebungZuruecksetzen();
        kernAnbinden();
        bank = ordner.file(QStringLiteral("QXDTA.MDB"));
        // The export writes into this database, so it works on a copy and the program's own file
        // stays as it was.
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/QXDTA.MDB"), bank));
        // QFile::copy carries the source's permissions over; a copy of a read-only file could not
        // take the payments.
        QFile::setPermissions(bank, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Stands in for the file dialog behind "Auswählen...". The lambda holds this, so TearDown
        // has to replace it before the fixture is gone.
        openitems::DTADirektExport::setDateiAuswahl([this](QWidget*, const QString&, const QString&, const QString&) { return bank; });
    }
    void TearDown() override
    {
        openitems::DTADirektExport::setDateiAuswahl({});
        hauptfenster::umgebungZuruecksetzen();
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        // Comes after the rollback loop, so that a transaction left open by a failed test is ended
        // before the client is reset.
        mandantZuruecksetzen();
        setTorvalaIniPfad(QString());
    }

    TestFolder ordner;
    QString bank;
    ui::ScriptedScope antworten;
};

void klick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

} // namespace

// Every account number of the payment list arrives whole in the bank-transfer database.
TEST_F(QXDTABeispiel, TheSamplesHandOverWritesEveryAccountNumberWhole)
{
    listen::StammTabellen f;
    f.Daten(1203);
    f.resize(1100, 760);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(f.Command1->text(), QStringLiteral("Übergabe QX-DTA"));

    // The accounts of the list, in its order.
    QStringList konten, namen;
    // A clone has its own position, so reading the accounts does not move the window's current
    // row.
    db::Recordset rs = f.Data1->Recordset().Clone();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        konten << rs.Fields(QStringLiteral("BankKontoNr")).Value().toString();
        namen << rs.Fields(QStringLiteral("BankEmpfaenger")).Value().toString();
    }
    ASSERT_GT(konten.size(), 5);
    ASSERT_GT(konten.first().size(), 10);   // IBANs, longer than the bank-transfer program's own field

    bool gesehen = false;
    // Set up before the click on Command1, because the dialog runs while that click is still being
    // handled. An ASSERT in here leaves the lambda and not the test.
    imFenster<openitems::DTADirektExport>([&](openitems::DTADirektExport* d) {
        gesehen = true;
        klick(d->Command1[2]);
        EXPECT_EQ(d->DTADatenbank->text(), bank);
        d->AbsenderNr->setFocus();
        QTest::keyClick(d->AbsenderNr, Qt::Key_Home);
        // Home goes to the first entry, one Down to the second, which has to be sender 1.
        QTest::keyClick(d->AbsenderNr, Qt::Key_Down);
        EXPECT_TRUE(d->AbsenderNr->currentText().startsWith(QStringLiteral("Nr: 1 "))) << d->AbsenderNr->currentText().toStdString();
        ASSERT_TRUE(d->Command1[1]->isEnabled()) << d->Statusanzeige->text().toStdString();
        klick(d->Command1[1]);
    });
    klick(f.Command1);
    // Without this check a dialog that did not open would skip the expectations inside the lambda
    // unnoticed.
    ASSERT_TRUE(gesehen);
    f.close();

    db::Database b = db::workspace().OpenDatabase(bank);
    // Sorted by ZahlungNr, so that the rows line up with konten and namen, which are in list
    // order.
    db::Recordset z = b.OpenRecordset(QStringLiteral("SELECT KontoNr, Name1, AbsenderNr FROM Zahlungen ORDER BY ZahlungNr"), db::dbOpenSnapshot);
    QStringList geschrieben;
    for (; !z.Eof(); z.MoveNext()) {
        // Appended before the name is compared: after the first row the size is 1, so the name at
        // index 0 is the one expected.
        geschrieben << z.Fields(0).Value().toString();
        EXPECT_EQ(z.Fields(2).Value().toInt(), 1);
        // The name alone may be cut to its 27 characters.
        EXPECT_EQ(z.Fields(1).Value().toString(), namen.value(int(geschrieben.size()) - 1).left(27));
    }
    z.Close();
    b.Close();
    EXPECT_EQ(geschrieben, konten);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
}
