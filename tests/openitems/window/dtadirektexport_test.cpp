// The payment hand-over window, driven with clicks and keys.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/schema.h"
#include "mandantfixture.h"
#include "openitems/window/dtadirektexport.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "support/modalfenster.h"
#include "support/pfade.h"

using namespace openitems;

namespace {

// Two items to pay: Meier's bank code is in the directory, Schulz's is not.
class DTAFensterTest : public MandantTest {
protected:
    // The base SetUp comes first because `ordner`, the client's database and `mandant()` are used
    // right after it. The payment database and the client's open items are separate databases,
    // each filled here. The window itself is opened by each test, so a test can still change
    // settings, paths or rows beforehand.
    void SetUp() override
    {
        MandantTest::SetUp();
        pfad = ordner.file(QStringLiteral("QXDTA.MDB"));
        db::Database b = db::workspace().CreateDatabase(pfad);
        SkriptAusfuehren(b, testpfade::quelle(u"/data/qxdta/struktur.sql"));
        // Two senders let a test tell the stored choice from the first in the list. The single
        // bank code matches Meier's 52050353 and leaves Schulz's 52060410 unknown, which gives the
        // count of 1 that the status text is checked for.
        for (const char* s : {"INSERT INTO Absender (AbsenderNr, Name1, Bank, KontoNr) VALUES (1, 'Verwaltung', 'Volksbank', '815')",
                              "INSERT INTO Absender (AbsenderNr, Name1, Bank, KontoNr) VALUES (2, 'WEG Linde', 'Sparkasse', '4711')",
                              "INSERT INTO Bankverbindung (BLZ, Bank) VALUES ('52050353', 'Kasseler Sparkasse')"})
            b.Execute(QString::fromUtf8(s), db::dbFailOnError);
        // Closed before a test opens the window, which works on the same file through its path.
        b.Close();
        for (const char* s : {
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname, BankEmpfaenger, BankBLZ, BankKontoNr, Zahlungsart) "
                 "VALUES (1, '10001', 'Meier', 'Meier', '52050353', '123', 1)",
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname, BankEmpfaenger, BankBLZ, BankKontoNr, Zahlungsart) "
                 "VALUES (2, '10002', 'Schulz', 'Schulz', '52060410', '456', 1)",
                 "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, Betrag, Rest) "
                 "VALUES ('10001', 'MI-2021/03', 'K', 'R', 'MI', 500, 500)",
                 "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, Betrag, Rest) "
                 "VALUES ('10002', 'MI-2021/03', 'K', 'R', 'MI', 500, 250)"})
            ausfuehren(QString::fromUtf8(s));
        mandant().DTADatenbankPfad = pfad;
    }
    // The rows handed to the window: open items joined with the bank details of their account,
    // largest remainder first. With the rows from SetUp, Meier (500) comes before Schulz (250, of
    // an amount of 500); an item with nothing left to pay would drop out.
    db::Recordset liste()
    {
        return datenbank().OpenRecordset(
            QStringLiteral("SELECT * FROM OPVorgang INNER JOIN Personenkonten ON OPVorgang.OPKontoNr = Personenkonten.OPKontoNr "
                           "WHERE Rest <> 0 ORDER BY Rest DESC"),
            db::dbOpenDynaset);
    }
    // Opens the file at `pfad` anew for each call, so it counts what has really been written
    // there. `pfad` must name an existing database with a Zahlungen table.
    int zahlungen()
    {
        db::Database b = db::workspace().OpenDatabase(pfad);
        db::Recordset rs = b.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Zahlungen"), db::dbOpenSnapshot);
        const int n = rs.Fields(0).Value().toInt();
        rs.Close();
        b.Close();
        return n;
    }

    // The payment database that zahlungen() counts in. A test that works with another file has to
    // set this as well as the client's DTADatenbankPfad.
    QString pfad;
    ui::ScriptedScope antworten;
};

// Clicks 8 pixels from the left edge at half height. On a check box that hits the mark, whereas
// the middle of a wide box may lie beyond its text, where a click does not toggle it.
void klick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

}  // namespace

// The unknown bank code forbids the export until its test is switched off; then the chosen
// sender's payments are handed over and the window closes, keeping the choices for next time.
TEST_F(DTAFensterTest, ChecksThenExportForTheChosenSender)
{
    // Written before the window opens, so that it comes up with sender 2 rather than the first
    // one.
    EinstellungSchreiben(QStringLiteral("DTADirektAbsender"), QStringLiteral("2"));
    // The checks in the lambda count only if it runs; this flag makes the test fail when the
    // window never appeared.
    bool gesehen = false;
    imFenster<DTADirektExport>([&](DTADirektExport* d) {
        gesehen = true;
        EXPECT_EQ(d->DTADatenbank->text(), pfad);
        EXPECT_EQ(d->AbsenderNr->currentText(), QStringLiteral("Nr: 2 WEG Linde Bank: Sparkasse Kto: 4711"));
        EXPECT_TRUE(d->Statusanzeige->text().startsWith(QStringLiteral("Aktuell vorhandene Zahlungsvorgänge: 2\n")));
        EXPECT_TRUE(d->Statusanzeige->text().endsWith(QStringLiteral("\nFehlende oder falsche BLZ: 1")));
        EXPECT_FALSE(d->Command1[1]->isEnabled());

        klick(d->BLZPruefen);
        EXPECT_FALSE(d->BLZPruefen->isChecked());
        EXPECT_TRUE(d->Command1[1]->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d->Command1[1]);

        // The prompt row is no sender.
        d->AbsenderNr->setFocus();
        // Home goes to the prompt row and Down from there to the first sender, so the choice is
        // now number 1 and no longer the stored 2. That is why the setting is expected to read "1"
        // at the end.
        QTest::keyClick(d->AbsenderNr, Qt::Key_Home);
        EXPECT_FALSE(d->Command1[1]->isEnabled());
        QTest::keyClick(d->AbsenderNr, Qt::Key_Down);
        EXPECT_TRUE(d->Command1[1]->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d->Command1[1]);   // a passing check hands the focus to the export
        d->BLZPruefen->setFocus();
        QTest::keyClick(d->BLZPruefen, Qt::Key_Return);   // Enter moves on, and leaves the box as it is
        EXPECT_EQ(QApplication::focusWidget(), d->ZahlungPruefen);
        EXPECT_FALSE(d->BLZPruefen->isChecked());
        klick(d->Command1[1]);
    });
    DTADirektExportZeigen(nullptr, QFont(), liste());
    ASSERT_TRUE(gesehen);
    // Both items are handed over, Schulz's with the unknown bank code too, since its check was
    // switched off.
    EXPECT_EQ(zahlungen(), 2);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("DTADirektAbsender")), QStringLiteral("1"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("DTADirektBLZPrüfen")), QStringLiteral("0"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("DTADirektZahlungPrüfen")), QStringLiteral("0"));
}

// A missing file is shown and not made; "Auswählen..." takes another, which the client keeps
// even when the user then leaves with Esc, writing nothing.
TEST_F(DTAFensterTest, MissingDatabaseThenChosenOneAndEscWritesNothing)
{
    const QString fehlt = ordner.file(QStringLiteral("weg/QXDTA.MDB"));
    // Replaces the path from SetUp, while `pfad` still names the good database that the file
    // choice returns later.
    mandant().DTADatenbankPfad = fehlt;
    QString startDatei;
    // Stands in for the file dialog and answers with `pfad` at once. The function is set on the
    // class, not on one window, and captures locals by reference, so it has to be taken out again
    // before the test ends.
    DTADirektExport::setDateiAuswahl([&](QWidget*, const QString&, const QString&, const QString& start) {
        startDatei = start;
        return pfad;
    });
    imFenster<DTADirektExport>([&](DTADirektExport* d) {
        EXPECT_EQ(d->DTADatenbank->text(), QStringLiteral("<nicht vorhanden> ") + fehlt);
        EXPECT_FALSE(d->AbsenderNr->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d->Command1[2]);
        klick(d->Command1[2]);
        EXPECT_EQ(d->DTADatenbank->text(), pfad);
        EXPECT_TRUE(d->AbsenderNr->isEnabled());
        // The prompt row plus the two senders of the chosen database.
        EXPECT_EQ(d->AbsenderNr->count(), 3);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    DTADirektExportZeigen(nullptr, QFont(), liste());
    DTADirektExport::setDateiAuswahl({});
    EXPECT_FALSE(QFile::exists(fehlt));
    EXPECT_EQ(mandant().DTADatenbankPfad, pfad);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("QX-DTA-Datenbank")), pfad);
    // Counts in the chosen database, which was connected when Esc closed the window.
    EXPECT_EQ(zahlungen(), 0);
}

// The bank-transfer program's own database keeps 10 characters of an account number: an IBAN
// would be cut. The window says so in a line of its own and keeps the export closed, also with
// both boxes off.
TEST_F(DTAFensterTest, AnAccountNumberTooLongForTheChosenDatabaseForbidsTheExport)
{
    QFile skript(testpfade::quelle(u"/data/qxdta/struktur.sql"));
    ASSERT_TRUE(skript.open(QIODevice::ReadOnly));
    // Narrows the column in the text of the real script, so the rest of the structure stays the
    // same. The replacement depends on the exact wording "KontoNr TEXT(34)"; if the script spells
    // it differently, nothing is replaced and the account number is no longer too long.
    const QString text = QString::fromUtf8(skript.readAll()).replace(QStringLiteral("KontoNr TEXT(34)"), QStringLiteral("KontoNr TEXT(10)"));
    QFile aus(ordner.file(QStringLiteral("qxdta10.sql")));
    ASSERT_TRUE(aus.open(QIODevice::WriteOnly));
    aus.write(text.toUtf8());
    // Closing writes out the buffered text before SkriptAusfuehren reads the file by its name.
    aus.close();
    // Redirected so that zahlungen() looks into the narrow database and not the one from SetUp.
    pfad = ordner.file(QStringLiteral("QXDTA10.MDB"));
    {
        db::Database b = db::workspace().CreateDatabase(pfad);
        SkriptAusfuehren(b, aus.fileName());
        b.Execute(QStringLiteral("INSERT INTO Absender (AbsenderNr, Name1, Bank, KontoNr) VALUES (1, 'Verwaltung', 'Volksbank', '815')"),
                  db::dbFailOnError);
        b.Close();
    }
    mandant().DTADatenbankPfad = pfad;
    // 27 characters with the spaces and 22 without, so too long for 10 either way. Schulz's '456'
    // still fits, hence the count of 1 in the status text.
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET BankKontoNr = 'DE97 5205 0353 0001 0633 52' WHERE OPKontoNr = '10001'"));
    EinstellungSchreiben(QStringLiteral("DTADirektAbsender"), QStringLiteral("1"));
    // With the bank code check off from the start, the account number's length is what keeps the
    // export closed.
    EinstellungSchreiben(QStringLiteral("DTADirektBLZPrüfen"), QStringLiteral("0"));
    bool gesehen = false;
    imFenster<DTADirektExport>([&](DTADirektExport* d) {
        gesehen = true;
        EXPECT_FALSE(d->BLZPruefen->isChecked());
        EXPECT_FALSE(d->ZahlungPruefen->isChecked());
        EXPECT_TRUE(d->Statusanzeige->text().endsWith(QStringLiteral("\nKontonummer zu lang: 1"))) << d->Statusanzeige->text().toStdString();
        EXPECT_FALSE(d->Command1[1]->isEnabled());
        // Switches the payment check on, which must not open the export either.
        klick(d->ZahlungPruefen);
        EXPECT_FALSE(d->Command1[1]->isEnabled());
        // Tries the keyboard as well as the button's state; the count of 0 payments after closing
        // shows that nothing was exported. Esc then ends the window so that the call that shows it
        // can return.
        QTest::keyClick(d, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    DTADirektExportZeigen(nullptr, QFont(), liste());
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(zahlungen(), 0);
}
