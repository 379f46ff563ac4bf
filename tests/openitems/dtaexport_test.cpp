/*
 * Checks the hand-over of open items to a separate bank-transfer database, from the purpose text
 * and the bank code test to opening, checking and exporting. The fixture fills two databases: the
 * client's with persons and items, and the bank's with senders and bank codes. A test opens the
 * second through dta::oeffnen, keeps the handle in bank and passes it with a fresh liste() to
 * pruefen or exportieren. What was written is then read back by SQL from the bank database. The
 * tests of purpose text, bank code form and field fit work on plain values and need neither
 * database.
 */
#include "mandantfixture.h"

#include "core/schema.h"
#include "openitems/dtaexport.h"
#include "platform/db/workspace.h"

#include <QDir>
#include <QFile>
#include "support/pfade.h"

using namespace openitems;

namespace {

// Rest <> 0 keeps settled items out, so the fixture's RL-2021/01 with Rest 0 is not exported. The
// order by VorgangsNr gives HG, MI, RL, and the expected rows of the export test rely on that
// sequence.
const char* const kZahlliste =
    "SELECT OPVorgang.*, Personenkonten.BankEmpfaenger, Personenkonten.BankBLZ, Personenkonten.BankKontoNr, "
    "Personenkonten.Zahlungsart FROM OPVorgang INNER JOIN Personenkonten ON OPVorgang.OPKontoNr = Personenkonten.OPKontoNr "
    "WHERE Rest <> 0 ORDER BY OPVorgang.VorgangsNr";

// A bank-transfer database with two senders and two bank codes, and three open items of three
// persons: a direct debit, a direct debit by "Abbuchung DTA" and a credit.
class DTAExportTest : public MandantTest {
protected:
    void SetUp() override
    {
        // The base part comes first because the folder and the client database used below belong
        // to it.
        MandantTest::SetUp();
        pfad = ordner.file(QStringLiteral("QXDTA.MDB"));
        {
            // The bank database is built and closed in a block of its own, so that the tests can
            // open the file afresh by its path.
            db::Database b = db::workspace().CreateDatabase(pfad);
            SkriptAusfuehren(b, testpfade::quelle(u"/data/qxdta/struktur.sql"));
            // Sender 2 goes in before sender 1, so number 1 standing first among the senders in
            // the opening test cannot come from the order of insertion.
            for (const char* s : {"INSERT INTO Absender (AbsenderNr, Name1, Bank, KontoNr) VALUES (2, 'WEG Linde', 'Sparkasse', '4711')",
                                  "INSERT INTO Absender (AbsenderNr, Name1, Bank, KontoNr) VALUES (1, 'Verwaltung', 'Volksbank', '815')",
                                  "INSERT INTO Bankverbindung (BLZ, Bank) VALUES ('52050353', 'Kasseler Sparkasse')",
                                  "INSERT INTO Bankverbindung (BLZ, Bank) VALUES ('52060410', 'Evangelische Bank')"})
                b.Execute(QString::fromUtf8(s), db::dbFailOnError);
            b.Close();
        }
        // Betrag and Rest differ on purpose: a test can tell which of the two a column was filled
        // from. The open rests are 12.5, 12.5 and -12.5, so their signed sum is 12.5, while the
        // sum of their sizes would be 37.5.
        for (const char* s : {
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname, BankEmpfaenger, BankBLZ, BankKontoNr, Zahlungsart) "
                 "VALUES (1, '10001', 'Müller', 'Müller-Lüdenscheidt, Hannelore Edeltraud', '52050353', '123', 1)",
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname, BankEmpfaenger, BankBLZ, BankKontoNr, Zahlungsart) "
                 "VALUES (2, '10002', 'Schulz', 'Schulz', '52060410', '456', 2)",
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname, BankEmpfaenger, BankBLZ, BankKontoNr, Zahlungsart) "
                 "VALUES (3, '10003', 'Vogel', 'Vogel', '52060410', '789', 2)",
                 "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, Betrag, Rest) "
                 "VALUES ('10001', 'HG-2021/03', 'K', 'R', 'HG', 250, 12.5)",
                 "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, Betrag, Rest) "
                 "VALUES ('10002', 'MI-2021/03', 'K', 'R', 'MI', 500, 12.5)",
                 "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, Betrag, Rest) "
                 "VALUES ('10003', 'RL_2021#03', 'K', 'G', 'RL', -80, -12.5)",
                 "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, Betrag, Rest) "
                 "VALUES ('10003', 'RL-2021/01', 'K', 'R', 'RL', 80, 0)"})
            ausfuehren(QString::fromUtf8(s));
    }
    void TearDown() override
    {
        // Tests that did not put a handle into bank leave it empty, hence the check. The file is
        // closed before the base class clears up.
        if (!bank.isNothing()) bank.Close();
        MandantTest::TearDown();
    }
    // A new recordset for each call starts at the first row and sees updates made since the last
    // one, so a test can change persons between two checks.
    db::Recordset liste() { return datenbank().OpenRecordset(QString::fromUtf8(kZahlliste), db::dbOpenDynaset); }
    QVariant bankWert(const QString& sql)
    {
        // Gives the first field of the first row. Without a row the result is an invalid QVariant,
        // which reads as 0 or as an empty text in the comparisons.
        db::Recordset rs = bank.OpenRecordset(sql, db::dbOpenSnapshot);
        return rs.Eof() ? QVariant() : rs.Fields(0).Value();
    }

    QString pfad;
    db::Database bank;
};

}  // namespace

TEST(DTAZweck, LabelAndNumberInCapitalsOfTheBankCharacterSetCutTo27)
{
    // The text is label, blank, number. The cut counts the whole of it: "NEBENKOSTEN" has 11
    // characters, the blank 1, so 15 of the number remain, "NK-2021/03-ABCD", which makes 27.
    const struct {
        const char* code;
        const char* nr;
        const char* zweck;
    } faelle[] = {
        {"HG", "HG-2021/03", "HAUSGELD HG-2021/03"},
        {"RL", "rl-2021/03", "RÜCKLAGE RL-2021/03"},
        {"XY", "2021/03", " 2021/03"},                                    // unknown code: blank and number
        {"MI", "MI_2021#03", "MIETE MI202103"},                           // "_" and "#" are not in the set
        {"NK", "NK-2021/03-abcdefghijklmnop", "NEBENKOSTEN NK-2021/03-ABCD"},   // cut, never wrapped
        {"GM", "Straße 5", "GARAGENMIETE STRAßE 5"},                      // no capital of ß in the set
    };
    for (const auto& f : faelle)
        EXPECT_EQ(dta::verwendungszweck(QString::fromUtf8(f.code), QString::fromUtf8(f.nr)), QString::fromUtf8(f.zweck)) << f.nr;
    // A null code is treated like an unknown one: the label is empty, but the blank before the
    // number stays.
    EXPECT_EQ(dta::verwendungszweck(QVariant(), QStringLiteral("7")), QStringLiteral(" 7"));
}

TEST(DTAZweck, BankCodeFormTest)
{
    // Surrounding blanks do not count towards the length, yet the first character is looked at
    // with them still there. That is why "01001001" is faulty and the same code behind a blank is
    // not. A first digit 0 or 9, a code that is too short, an empty and a null value are faulty.
    const struct {
        QVariant blz;
        bool fehlerhaft;
    } faelle[] = {
        {QStringLiteral("10010010"), false},  {QStringLiteral("1001A010"), false},   // no digit test
        {QStringLiteral(" 10010010 "), false}, {QStringLiteral(" 01001001"), false},  // a leading blank hides the 0
        {QStringLiteral("01001001"), true},   {QStringLiteral("90010010"), true},
        {QStringLiteral("1001001"), true},    {QString(), true}, {QVariant(), true},
    };
    for (const auto& f : faelle) EXPECT_EQ(dta::blzFehlerhaft(f.blz), f.fehlerhaft) << f.blz.toString().toStdString();
}

TEST_F(DTAExportTest, OpeningShowsPathSendersAndWhatIsWrong)
{
    dta::Bankdatenbank b = dta::oeffnen(pfad, 2);
    EXPECT_EQ(b.zustand, pfad);
    // Two senders make three entries, because the list begins with an entry numbered -1 that
    // stands for no sender of the table.
    ASSERT_EQ(b.absender.size(), 3u);
    EXPECT_EQ(b.absender[0].nr, -1);
    EXPECT_EQ(b.absender[1].text, QStringLiteral("Nr: 1 Verwaltung Bank: Volksbank Kto: 815"));
    EXPECT_EQ(b.auswahl, 2);
    // This handle was not put into bank, so TearDown would not close it.
    b.datenbank.Close();

    EXPECT_EQ(dta::oeffnen(QString(), 0).zustand, QStringLiteral("<noch nicht eingestellt>"));
    // Neither the folder nor the file exists. Opening must report that and must not create the
    // file as a side effect, which the exists() check below makes sure of.
    const QString fehlt = ordner.file(QStringLiteral("fehlt/QXDTA.MDB"));
    const dta::Bankdatenbank f = dta::oeffnen(fehlt, 0);
    EXPECT_EQ(f.zustand, QStringLiteral("<nicht vorhanden> ") + fehlt);
    EXPECT_TRUE(f.datenbank.isNothing());
    EXPECT_FALSE(QFile::exists(fehlt));
    // Even with nothing opened the list has one entry, so a caller finds something at index 0.
    EXPECT_EQ(f.absender.size(), 1u);

    // The old program's own file format is not ours: said so, nothing opened.
    const QString fremd = ordner.file(QStringLiteral("ALT.MDB"));
    QFile datei(fremd);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // The length 20 is given because the header contains zero bytes; taken as a C string it would
    // end at the first of them.
    datei.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\x7f'));
    // Closing writes the buffered bytes to disk before the file is opened as a database.
    datei.close();
    const dta::Bankdatenbank j = dta::oeffnen(fremd, 0);
    EXPECT_TRUE(j.zustand.startsWith(QStringLiteral("<Fehler beim Öffnen: 3049> "))) << j.zustand.toStdString();
    EXPECT_TRUE(j.datenbank.isNothing());

    // The hand-over file in the shared program folder replaced by a colleague's link to a database
    // of his: the payments would go into his file, so it is not opened, and the reason is named.
    const QString verweis = ordner.file(QStringLiteral("VERWEIS.MDB"));
    // The link leads to the fixture's valid bank database. Its content would open without trouble,
    // so the refusal can only be due to the link itself.
    ASSERT_EQ(::symlink(QFile::encodeName(pfad).constData(), QFile::encodeName(verweis).constData()), 0);
    const dta::Bankdatenbank v = dta::oeffnen(verweis, 0);
    EXPECT_TRUE(v.zustand.startsWith(QStringLiteral("<Fehler beim Öffnen: 3045> "))) << v.zustand.toStdString();
    EXPECT_TRUE(v.zustand.contains(QStringLiteral("' ist ein Verweis auf eine andere Datei."))) << v.zustand.toStdString();
    EXPECT_TRUE(v.datenbank.isNothing());
}

TEST_F(DTAExportTest, ChecksCountEachFaultAndForbidTheExport)
{
    dta::Bankdatenbank b = dta::oeffnen(pfad, 1);
    // Handing the database to bank lets liste(), bankWert() and TearDown work with one open
    // handle.
    bank = b.datenbank;
    dta::Pruefung p = dta::pruefen(liste(), bank, true, true);
    EXPECT_EQ(p.anzahl, 3);
    // The total is the signed sum of the rests, 12.5 + 12.5 - 12.5, so the credit reduces it.
    EXPECT_EQ(p.gesamt, geld(12.5));
    EXPECT_TRUE(p.erlaubt);
    EXPECT_TRUE(p.text().startsWith(QStringLiteral("Aktuell vorhandene Zahlungsvorgänge: 3\rGesamtwert der Zahlungsvorgänge: ")));

    // One item can count under several faults. This code is not in the bank directory and also
    // starts with 0, so it raises both counters, and a recipient of blanks counts as missing.
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET BankBLZ = '02050353', BankEmpfaenger = '  ' WHERE OPKontoNr = '10001'"));
    // A null bank code likewise counts as unknown and as malformed. Together with the first person
    // this gives 2 and 2, while the missing account number is counted once.
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET BankBLZ = Null, BankKontoNr = Null WHERE OPKontoNr = '10002'"));
    p = dta::pruefen(liste(), bank, true, true);
    EXPECT_FALSE(p.erlaubt);
    EXPECT_EQ(p.blzUnbekannt, 2);
    EXPECT_EQ(p.ohneEmpfaenger, 1);
    EXPECT_EQ(p.ohneKonto, 1);
    EXPECT_EQ(p.blzFalsch, 2);
    // Just the end of the text is compared: the fault lines in their fixed order, each after a
    // carriage return, below the count and the total.
    EXPECT_TRUE(p.text().endsWith(QStringLiteral("\rFehlende oder falsche BLZ: 2\rFehlende Empfängerangabe: 1\r"
                                                 "Fehlende Kontonummer: 1\rFehlerhafte BLZ: 2")))
        << p.text().toStdString();

    // Without the database the directory test counts nothing; switched off, nothing is tested.
    p = dta::pruefen(liste(), db::Database(), true, false);
    // The persons still have the faults set above. The result is allowed because the missing
    // database silences the directory test and the last argument switches off the tests for
    // recipient, account number and form.
    EXPECT_TRUE(p.erlaubt);
    EXPECT_TRUE(dta::pruefen(liste(), bank, false, false).erlaubt);
}

TEST_F(DTAExportTest, ExportWritesOnePaymentAndOnePurposeLinePerItem)
{
    bank = dta::oeffnen(pfad, 2).datenbank;
    // An empty optional means success; a failure comes back as a value with heading, number and
    // message.
    ASSERT_FALSE(dta::exportieren(bank, liste(), 2).has_value());
    db::Recordset z = bank.OpenRecordset(QStringLiteral("SELECT * FROM Zahlungen ORDER BY ZahlungNr"), db::dbOpenSnapshot);
    // The key follows the kind of payment, 1 giving 05000 and 2 giving 04000, unless the rest is
    // negative. Vogel has kind 2 and a rest of -12.5 and so gets "G" and 51000. The name is cut
    // after 27 characters.
    const struct {
        const char* art;
        const char* schluessel;
        const char* name;
        const char* zweck;
    } erwartet[] = {
        {"L", "05000", "Müller-Lüdenscheidt, Hannel", "HAUSGELD HG-2021/03"},   // name unchanged, cut to the field
        {"L", "04000", "Schulz", "MIETE MI-2021/03"},
        {"G", "51000", "Vogel", "RÜCKLAGE RL202103"},   // a credit whatever the kind of payment
    };
    for (const auto& e : erwartet) {
        ASSERT_FALSE(z.Eof());
        EXPECT_EQ(z.Fields(QStringLiteral("Art")).Value().toString(), QString::fromLatin1(e.art));
        EXPECT_EQ(z.Fields(QStringLiteral("Textschlüssel")).Value().toString(), QString::fromLatin1(e.schluessel));
        EXPECT_EQ(z.Fields(QStringLiteral("Name1")).Value().toString(), QString::fromUtf8(e.name));
        EXPECT_EQ(z.Fields(QStringLiteral("Verwendungszweck1")).Value().toString(), QString::fromUtf8(e.zweck));
        // The amount is written without sign: the credit's rest of -12.5 arrives as 12.5, and its
        // direction shows in Art alone.
        EXPECT_EQ(alsGeld(z.Fields(QStringLiteral("ZahlungGesamt")).Value()), geld(12.5));
        EXPECT_EQ(z.Fields(QStringLiteral("AbsenderNr")).Value().toInt(), 2);
        EXPECT_TRUE(z.Fields(QStringLiteral("Währung")).Value().toBool());
        const QString nr = z.Fields(QStringLiteral("ZahlungNr")).Value().toString();
        // The purpose line is found through the number of its payment, which proves that the two
        // tables are linked and not merely filled in parallel.
        db::Recordset v = bank.OpenRecordset(QStringLiteral("SELECT * FROM Verwendungszweck WHERE ZahlungNr = ") + nr, db::dbOpenSnapshot);
        ASSERT_FALSE(v.Eof());
        EXPECT_EQ(v.Fields(QStringLiteral("ZeilenNr")).Value().toInt(), 1);
        EXPECT_EQ(v.Fields(QStringLiteral("Verwendungszweck")).Value().toString(), QString::fromUtf8(e.zweck));
        EXPECT_EQ(alsGeld(v.Fields(QStringLiteral("Zahlungsbetrag")).Value()), geld(12.5));
        v.MoveNext();
        EXPECT_TRUE(v.Eof());
        z.MoveNext();
    }
    EXPECT_TRUE(z.Eof());
    // OPBetrag takes the original amount of the item, not its rest, and again without sign: 250 +
    // 500 + 80 = 830.
    EXPECT_EQ(alsGeld(bankWert(QStringLiteral("SELECT SUM(OPBetrag) FROM Verwendungszweck"))), geld(250 + 500 + 80));
    // The client database is left as it was.
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT SUM(Rest) FROM OPVorgang"))), geld(12.5));
}

TEST_F(DTAExportTest, FailureOnTheThirdPaymentLeavesNoneAndNamesTheStep)
{
    bank = dta::oeffnen(pfad, 1).datenbank;
    // Vogel's item is last in the list, so two payments are already written when the third is
    // refused. Empty tables afterwards show that the export is undone as a whole.
    verweigern(bank, QStringLiteral("kein_vogel"), QStringLiteral("BEFORE INSERT ON Zahlungen"), QStringLiteral("NEW.Name1 = 'Vogel'"));
    const auto f = dta::exportieren(bank, liste(), 1);
    ASSERT_TRUE(f.has_value());
    // The heading tells which step failed. Here it is the saving, and below, without a database,
    // the opening.
    EXPECT_EQ(f->kopf, QStringLiteral("Fehler beim Speichern der Zahlungsdaten in QX-DTA!"));
    EXPECT_TRUE(f->meldung().startsWith(QStringLiteral("Fehler beim Speichern der Zahlungsdaten in QX-DTA!\r\rFehler: ")));
    EXPECT_EQ(bankWert(QStringLiteral("SELECT COUNT(*) FROM Zahlungen")).toInt(), 0);
    EXPECT_EQ(bankWert(QStringLiteral("SELECT COUNT(*) FROM Verwendungszweck")).toInt(), 0);

    // Without an open database nothing is written and the first step says so.
    const auto g = dta::exportieren(db::Database(), liste(), 1);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->kopf, QStringLiteral("Fehler beim Öffnen der Zahlungsdaten in QX-DTA!"));
}

// The bank-transfer program's own database keeps 10 characters of an account number. An IBAN, or
// a bank code longer than its 8, is counted with a line of its own and forbids the export, whatever
// the boxes say; the export itself never cuts one: the field refuses it and nothing is written.
// A bank code that only trailing blanks make too long goes over without them.
TEST_F(DTAExportTest, AnAccountNumberLongerThanItsFieldIsCountedRefusedAndNeverCut)
{
    // The test builds a bank database from the ordinary script with narrower account fields, since
    // the fixture's own takes 34 characters and would accept the IBAN.
    QFile skript(testpfade::quelle(u"/data/qxdta/struktur.sql"));
    ASSERT_TRUE(skript.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(skript.readAll());
    // Guards the replacement below. If the wording of the script changed, replace() would find
    // nothing and the test would run on wide fields without saying why.
    ASSERT_EQ(text.count(QStringLiteral("KontoNr TEXT(34)")), 2);
    text.replace(QStringLiteral("KontoNr TEXT(34)"), QStringLiteral("KontoNr TEXT(10)"));
    const QString eigenesSkript = ordner.file(QStringLiteral("qxdta10.sql"));
    QFile aus(eigenesSkript);
    ASSERT_TRUE(aus.open(QIODevice::WriteOnly));
    aus.write(text.toUtf8());
    aus.close();
    // SetUp has already put a QXDTA.MDB into the folder, so this one goes into a subfolder.
    const QString eigene = ordner.file(QStringLiteral("QX/QXDTA.MDB"));
    QDir().mkpath(ordner.file(QStringLiteral("QX")));
    {
        db::Database b = db::workspace().CreateDatabase(eigene);
        SkriptAusfuehren(b, eigenesSkript);
        b.Execute(QStringLiteral("INSERT INTO Absender (AbsenderNr, Name1, Bank, KontoNr) VALUES (1, 'Verwaltung', 'Volksbank', '815')"),
                  db::dbFailOnError);
        b.Close();
    }
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET BankKontoNr = 'DE97 5205 0353 0001 0633 52' WHERE OPKontoNr = '10001'"));
    // Nine characters for a field of eight: too long by a digit. The next person's code has ten,
    // but two are trailing blanks, so it is not counted.
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET BankBLZ = '520604100' WHERE OPKontoNr = '10002'"));
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET BankBLZ = '52060410  ' WHERE OPKontoNr = '10003'"));
    bank = dta::oeffnen(eigene, 1).datenbank;
    ASSERT_FALSE(bank.isNothing());

    // The directory test stays off because this database has no bank codes. The other switch is
    // tried both ways, and the two length counts must not depend on it.
    for (const bool boxen : {false, true}) {
        const dta::Pruefung p = dta::pruefen(liste(), bank, false, boxen);
        EXPECT_EQ(p.kontoZuLang, 1);
        EXPECT_EQ(p.blzZuLang, 1);
        EXPECT_FALSE(p.erlaubt);
        EXPECT_TRUE(p.text().endsWith(QStringLiteral("\rKontonummer zu lang: 1\rBLZ zu lang: 1"))) << p.text().toStdString();
    }
    // Without a database the sizes are not known; the export then fails on opening.
    EXPECT_EQ(dta::pruefen(liste(), db::Database(), false, false).kontoZuLang, 0);

    // The item with the IBAN is first in the list. The error number of the field reaches the
    // caller, and no payment is left behind.
    const auto f = dta::exportieren(bank, liste(), 1);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->nummer, 3163);
    EXPECT_EQ(bankWert(QStringLiteral("SELECT COUNT(*) FROM Zahlungen")).toInt(), 0);
    EXPECT_EQ(bankWert(QStringLiteral("SELECT COUNT(*) FROM Verwendungszweck")).toInt(), 0);

    // Mended, the payments go over whole.
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET BankKontoNr = '0633520001' WHERE OPKontoNr = '10001'"));
    // The third person's code keeps its trailing blanks. The check still allows the export, and
    // the code arrives as 52060410 in the last line of the test.
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET BankBLZ = '52060410' WHERE OPKontoNr = '10002'"));
    EXPECT_TRUE(dta::pruefen(liste(), bank, false, false).erlaubt);
    ASSERT_FALSE(dta::exportieren(bank, liste(), 1).has_value());
    EXPECT_EQ(bankWert(QStringLiteral("SELECT KontoNr FROM Zahlungen WHERE Name1 = 'Müller-Lüdenscheidt, Hannel'")).toString(),
              QStringLiteral("0633520001"));
    EXPECT_EQ(bankWert(QStringLiteral("SELECT BLZ FROM Zahlungen WHERE Name1 = 'Vogel'")).toString(), QStringLiteral("52060410"));
}

TEST(DTAZweck, AValueFitsItsFieldWholeOrWithoutTrailingBlanksOrNotAtAll)
{
    EXPECT_EQ(dta::passend(QStringLiteral("12345678"), 8), QStringLiteral("12345678"));
    // A value that fits is returned untouched, trailing blank included; blanks are taken off only
    // when the value is too long with them.
    EXPECT_EQ(dta::passend(QStringLiteral("1234567 "), 8), QStringLiteral("1234567 "));
    EXPECT_EQ(dta::passend(QStringLiteral("12345678  "), 8), QStringLiteral("12345678"));
    // Leading blanks count: this value has nine characters and no trailing blank to give up, so
    // there is no result.
    EXPECT_EQ(dta::passend(QStringLiteral(" 12345678"), 8), std::nullopt);
    EXPECT_EQ(dta::passend(QStringLiteral("123456789"), 8), std::nullopt);
    // Size 0 means that no limit is known, and the value passes whole.
    EXPECT_EQ(dta::passend(QStringLiteral("123456789"), 0), QStringLiteral("123456789"));
}
