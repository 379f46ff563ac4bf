/*
 * Runs the year-end balancing against a fixture database and checks which opening balances reach
 * the following year. Balances are compared as "account: debit/credit" strings read back per year,
 * next to the stored month locks, the transaction depth and the messages captured by a scripted
 * user. The failing runs differ in how the write or the sum is made to break, but share one
 * pattern: read the new year first, run, then expect it unchanged.
 */
#include "saldierungfixture.h"

#include "core/zeitraum.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/meldung/modalschleife.h"
#include "posting/buchungsjahr.h"

TEST_F(SaldierungTest, ZweiJahreVortragen)
{
    ui::ScriptedScope user;
    ASSERT_TRUE(posting::SaldierungDurchfuehren(2020, nurMonat(3)));
    EXPECT_TRUE(user->meldungen.empty());
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    // The third of twelve fields is set because the run was asked to lock month 3.
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QStringLiteral("0;0;1;0;0;0;0;0;0;0;0;0;"));
    // Each account is netted to one side: 0800 comes to −200, so 200 stands on the credit side and
    // 0 on the debit side.
    EXPECT_EQ(jahr(2021), (QStringList{
                              "0800: 0/200",     // 1000 + 300 − 1500
                              "1000: 1500/0",    // no values stored for 2020, still carried
                              "1200: 0/0",       // MitNullSaldo
                              "1400: 5/0",       // ManuellerABWert keeps the typed values
                              "4400: 0/0",       // a result account starts at 0 even when typed by hand
                          }));

    // The second run starts from the balances the first one wrote, so an error in 2021 would show
    // again in 2022.
    mandant().AktuellesBuchungsjahr = 2021;
    ASSERT_TRUE(posting::SaldierungDurchfuehren(2021, {}));
    EXPECT_EQ(jahr(2022), (QStringList{"0800: 0/160", "1000: 1460/0", "1200: 0/0", "1400: 5/0"}));
    EXPECT_EQ(user->statusTexte.value(0), QStringLiteral("Bitte warten! Saldierung läuft..."));
}

TEST_F(SaldierungTest, FehlerLaesstDasJahrUnveraendert)
{
    const QStringList vorher = jahr(2021);
    // Month 1 is locked beforehand while the run asks for month 3, so an untouched setting can be
    // told from a rewritten one.
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("MonatSperre2020"), QStringLiteral("1;0;0;0;0;0;0;0;0;0;0;0;")));
    // Only account 1200 is refused; whatever was carried for other accounts has to be undone with
    // it.
    verweigern(datenbank(), QStringLiteral("kein_1200"), QStringLiteral("BEFORE INSERT ON Kontenwerte"),
               QStringLiteral("NEW.KontoNr = '1200'"));
    ui::ScriptedScope user;
    EXPECT_FALSE(posting::SaldierungDurchfuehren(2020, nurMonat(3)));
    ASSERT_EQ(user->meldungen.size(), 1u);
    const QString text = user->meldungen[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Beim Saldieren sind Fehler aufgetreten!\r\rNr: "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\rDas Buchungsjahr wird nicht erhöht!")));
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    EXPECT_EQ(jahr(2021), vorher);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QStringLiteral("1;0;0;0;0;0;0;0;0;0;0;0;"));
    // The locks in memory count from 1, so index 1 matches the first field of the stored string.
    EXPECT_TRUE(zeitraum().MonatSperren[1]);
}

// Another workstation holds an opening balance of the new year: the balancing cannot write it, and
// its message is shown only once its transaction has been rolled back, so that no other
// workstation's write waits behind the box.
TEST_F(SaldierungTest, GehaltenerVortragMeldetSichErstNachDerTransaktion)
{
    const QStringList vorher = jahr(2021);
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    db::Recordset gehalten = anderer.OpenRecordset(QStringLiteral("SELECT * FROM Kontenwerte WHERE KontoNr = '1400' AND Buchungsjahr = 2021"),
                                                   db::dbOpenDynaset, 0, db::dbPessimistic);
    // With pessimistic locking the record is held from Edit until CancelUpdate, so it stays locked
    // during the whole run.
    gehalten.Edit();
    ui::ScriptedScope user;
    QList<int> transaktionen;   // open while each box waits
    // The depth is sampled while the box is open; read after the return, it would be 0 even if the
    // box had waited inside the transaction. The hook refers to a local list and must be cleared
    // before the test ends.
    ui::modalSchleife() = [&](const ui::Meldung&) { transaktionen << db::workspace().transaktionsTiefe(); };
    EXPECT_FALSE(posting::SaldierungDurchfuehren(2020, nurMonat(3)));
    ui::modalSchleife() = nullptr;
    gehalten.CancelUpdate();
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_TRUE(user->meldungen[0].text.startsWith(QStringLiteral("Beim Saldieren sind Fehler aufgetreten!\r\rNr: 3260")))
        << user->meldungen[0].text.toStdString();
    EXPECT_EQ(transaktionen, QList<int>{0});
    EXPECT_EQ(jahr(2021), vorher);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QString());
}

TEST_F(SaldierungTest, FehlerhafteSummenabfrageRolltAllesZurueck)
{
    // A booking of account 1300 whose amount the sums cannot add; 0800 and 1000 are carried before it.
    buchen({6, QDate(2020, 6, 1), "1300", "4400", "", 10, 10, 0, false});
    // The text is put in by raw SQL because the booking helper is given the amount as a number.
    roh(datenbank(), QStringLiteral("UPDATE Journal SET Brutto = 'kein Betrag' WHERE LfdNr = 6"));
    const QStringList vorher = jahr(2021);
    ui::ScriptedScope user;
    EXPECT_FALSE(posting::SaldierungDurchfuehren(2020, nurMonat(3)));
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_TRUE(user->meldungen[0].text.startsWith(QStringLiteral("Beim Saldieren sind Fehler aufgetreten!\r\rNr: ")));
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    EXPECT_EQ(jahr(2021), vorher);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QString());
    EXPECT_FALSE(zeitraum().MonatSperren[3]);
    EXPECT_EQ(user->hourglassDepth, 0);
}
