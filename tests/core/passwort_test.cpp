/*
 * Checks the password guard put before numbered functions, from the stored key and hash up to the
 * question and the refusal message. The first two tests call the key and hash functions alone; the
 * fixture tests work on the settings of client 1, freshly made and opened. There Eingaben supplies
 * the typed texts and a ui::ScriptedScope collects the messages, so a test can tell a silent pass,
 * a question and a refusal apart. What links the steps is the settings entry under
 * PasswortSchluessel: it is written either through FunktionPasswortSetzen or directly, then read
 * by FunktionPasswortPruefen.
 */
#include "core/mandant.h"
#include "core/passwort.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"

#include <gtest/gtest.h>

namespace {

const QString kFalsch = QStringLiteral("Leider wurde das falsche Passwort eingegeben!\r\rDie gewünschte Aktion kann nicht durchgeführt werden!");

// Answers the password entry with the given texts in turn and counts the questions.
struct Eingaben {
    QStringList texte;
    int gefragt = 0;
    // The installed callback captures this, so the object must stay alive and in place as long as
    // passwords are being asked for.
    Eingaben(QStringList t) : texte(std::move(t))
    {
        setPasswortAbfrage([this] {
            ++gefragt;
            // Once the texts run out the answer is a null string, but the question is still
            // counted, so an unexpected one shows in gefragt.
            return texte.isEmpty() ? QString() : texte.takeFirst();
        });
    }
};

class Passwort : public ::testing::Test {
protected:
    void SetUp() override
    {
        u.mandantAnlegen(1, 2020);
        u.oeffnen(1);
    }
    MandantUmgebung u;
};

} // namespace

TEST(PasswortSchluessel, Format)
{
    // The number is padded to two digits but never cut: 7 becomes 07, while 100 keeps its three
    // digits.
    EXPECT_EQ(PasswortSchluessel(0), QStringLiteral("FormStatus00:"));
    EXPECT_EQ(PasswortSchluessel(7), QStringLiteral("FormStatus07:"));
    EXPECT_EQ(PasswortSchluessel(100), QStringLiteral("FormStatus100:"));
}

TEST(PasswortHash, GesalzenUndLangsam)
{
    // '#' and '!' never occur in the stored form, so finding the password in it means clear text.
    const QString a = PasswortHash(QStringLiteral("ab#!"));
    const QString b = PasswortHash(QStringLiteral("ab#!"));
    EXPECT_NE(a, b);   // salted
    EXPECT_TRUE(istPasswortHash(a));
    EXPECT_FALSE(a.contains(QStringLiteral("ab#!")));
    // The stored form is split by '$', and field 1 holds the count of rounds.
    EXPECT_GE(a.section(QLatin1Char('$'), 1, 1).toInt(), 100000);
    EXPECT_TRUE(PasswortHashPruefen(a, QStringLiteral("ab#!")));
    EXPECT_FALSE(PasswortHashPruefen(a, QStringLiteral("AB#!")));
    EXPECT_FALSE(PasswortHashPruefen(a, QStringLiteral("ab#! ")));
    // A count that is no number and empty fields after it must not match even an empty password.
    EXPECT_FALSE(PasswortHashPruefen(QStringLiteral("pbkdf2-sha256$x$$"), QString()));
    // The old scrambling is its own inverse.
    EXPECT_EQ(PasswortVerwuerfeln(PasswortVerwuerfeln(QStringLiteral("geheim"))), QStringLiteral("geheim"));
    // "v" is 118 and so is the first key character: 118 ^ 118 = 0. The result is one null
    // character, not an empty string.
    EXPECT_EQ(PasswortVerwuerfeln(QStringLiteral("v")), QString(QChar(0)));
    // Codes of the ANSI code page: "ä" (228) ^ "v" (118) = 146, stored as the right quotation mark.
    EXPECT_EQ(PasswortVerwuerfeln(QStringLiteral("ä")), QString(QChar(0x2019)));
    // The way back goes through the code page too: the quotation mark is 146 there, and 146 ^ 118
    // = 228, "ä".
    EXPECT_EQ(PasswortVerwuerfeln(QString(QChar(0x2019))), QStringLiteral("ä"));
}

TEST_F(Passwort, OhnePasswortFrei)
{
    Eingaben e({});
    ui::ScriptedScope s;
    // Checked first with nothing stored by the test, then with an empty entry: both mean no
    // password, so nothing is asked.
    EXPECT_TRUE(FunktionPasswortPruefen(41));
    ASSERT_TRUE(EinstellungSchreiben(PasswortSchluessel(41), QString()));
    EXPECT_TRUE(FunktionPasswortPruefen(41));
    EXPECT_EQ(e.gefragt, 0);
    EXPECT_TRUE(s->texte().isEmpty());
}

TEST_F(Passwort, GehashtGespeichertUndGeprueft)
{
    ASSERT_TRUE(FunktionPasswortSetzen(7, QStringLiteral("abc ")));
    const QString gespeichert = EinstellungLesen(PasswortSchluessel(7), QVariant(), false, true);
    EXPECT_TRUE(istPasswortHash(gespeichert));

    // One text is used up by each check, in this order; only the first matches.
    Eingaben e({QStringLiteral("abc "), QStringLiteral("ABC "), QStringLiteral("abc")});
    ui::ScriptedScope s;
    EXPECT_TRUE(FunktionPasswortPruefen(7));
    EXPECT_TRUE(s->texte().isEmpty());
    EXPECT_FALSE(FunktionPasswortPruefen(7));   // case matters
    EXPECT_FALSE(FunktionPasswortPruefen(7));   // the trailing blank belongs to it
    EXPECT_EQ(s->texte(), (QStringList{kFalsch, kFalsch}));
    EXPECT_EQ(e.gefragt, 3);

    // An empty entry in the options removes the password.
    ASSERT_TRUE(FunktionPasswortSetzen(7, QString()));
    EXPECT_TRUE(FunktionPasswortPruefen(7));
    EXPECT_EQ(e.gefragt, 3);
}

// The stored count of rounds is read back from the file: a damaged one is refused at once
// instead of keeping the client open busy for hours.
TEST_F(Passwort, BeschaedigteRundenzahlAbgewiesen)
{
    ASSERT_TRUE(FunktionPasswortSetzen(0, QStringLiteral("abc")));
    const QStringList teile = EinstellungLesen(PasswortSchluessel(0), QVariant(), false, true).split(QLatin1Char('$'));
    // Part 1 is replaced below, so the split must have given all four.
    ASSERT_EQ(teile.size(), 4);
    for (const char* runden : {"2147483647", "1200001", "999", "0", "-120000"}) {
        QStringList beschaedigt = teile;
        beschaedigt[1] = QString::fromLatin1(runden);
        ASSERT_TRUE(EinstellungSchreiben(PasswortSchluessel(0), beschaedigt.join(QLatin1Char('$'))));
        Eingaben e({QStringLiteral("abc")});
        ui::ScriptedScope s;
        EXPECT_FALSE(FunktionPasswortPruefen(0)) << runden;
        EXPECT_EQ(s->texte(), QStringList{kFalsch});
    }
}

TEST_F(Passwort, AltesVerwuerfeltesPasswortEinmalAngenommenUndUmgeschrieben)
{
    // Written directly, because FunktionPasswortSetzen would store a hash instead of the old form.
    ASSERT_TRUE(EinstellungSchreiben(PasswortSchluessel(41), PasswortVerwuerfeln(QStringLiteral("mai"))));
    Eingaben e({QStringLiteral("MAI"), QStringLiteral("mai"), QStringLiteral("mai")});
    ui::ScriptedScope s;
    EXPECT_FALSE(FunktionPasswortPruefen(41));
    // A wrong entry must leave the old form as it is; only the right one turns it into a hash.
    EXPECT_FALSE(istPasswortHash(EinstellungLesen(PasswortSchluessel(41), QVariant(), false, true)));
    EXPECT_TRUE(FunktionPasswortPruefen(41));
    const QString neu = EinstellungLesen(PasswortSchluessel(41), QVariant(), false, true);
    EXPECT_TRUE(istPasswortHash(neu));
    EXPECT_TRUE(PasswortHashPruefen(neu, QStringLiteral("mai")));
    // This third check runs against the new hash, not the scrambled text.
    EXPECT_TRUE(FunktionPasswortPruefen(41));
    EXPECT_EQ(s->texte(), QStringList{kFalsch});
}

TEST_F(Passwort, UnlesbareEinstellungVerweigert)
{
    ASSERT_TRUE(FunktionPasswortSetzen(3, QStringLiteral("x")));
    // With the settings table closed and replaced by an empty Recordset, reading the password
    // fails.
    mandant().EinstellungenTabelle.Close();
    mandant().EinstellungenTabelle = db::Recordset();
    Eingaben e({QStringLiteral("x")});
    ui::ScriptedScope s;
    EXPECT_FALSE(FunktionPasswortPruefen(3));
    // This test set no password for 0, yet it is refused as well: a failed read must not pass for
    // "no password".
    EXPECT_FALSE(FunktionPasswortPruefen(0));
    EXPECT_EQ(e.gefragt, 0);
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_EQ(s->meldungen[0].text,
              QStringLiteral("Das Passwort konnte nicht gelesen werden!\r\rDie gewünschte Aktion kann nicht durchgeführt werden!"));
}
