/*
 * Exercises the numbering against a newly created client database: the document number circles
 * kept for each booking year, the next free key for each table, and the check whether a key is
 * still free. The circles live in memory and are read from or written to one setting per year. Two
 * tests take the settings cursor away to see that a failed store is reported and the numbers in
 * memory survive.
 */
#include "core/belegkreislauf.h"
#include "core/mandant.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"

#include <gtest/gtest.h>

TEST(Belegkreislauf, SpeichernUndLesenJeBuchungsjahr)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020);
    u.oeffnen(1);
    // A reference to the circles the program holds, so each read below shows up in k without
    // fetching it again.
    auto& k = belegkreislauf().Belegkreislaeufe;

    // Nothing stored: ten circles of as many zeros as Journal.Belegnummer is wide.
    const int w = mandant().Hauptdatenbank.TableDefs().Item(QStringLiteral("Journal")).Fields().Item(QStringLiteral("Belegnummer")).Size();
    ASSERT_GE(w, 5);
    const QString nullen(w, QLatin1Char('0'));
    ASSERT_TRUE(BelegkreislaufLesenSchreiben(false));
    for (const QString& kreis : k) EXPECT_EQ(kreis, nullen);

    // Assigning two values leaves the other circles empty, and they are stored as empty text
    // between the semicolons.
    k = {QStringLiteral("0005"), QStringLiteral("A-01")};
    ASSERT_TRUE(BelegkreislaufLesenSchreiben(true));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("BelegKreislauf2020")), QStringLiteral("0005;A-01;;;;;;;;;"));

    // Holds an entry that may be too long for the field and more entries than there are circles;
    // the surplus ones, "x" included, are ignored.
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("BelegKreislauf2020"), QStringLiteral("0005;A-01;R2020/123456789;;;;;;;;;;x")));
    ASSERT_TRUE(BelegkreislaufLesenSchreiben(false));
    EXPECT_EQ(k[0], QStringLiteral("0005"));
    EXPECT_EQ(k[1], QStringLiteral("A-01"));
    EXPECT_EQ(k[2], QStringLiteral("R2020/123456789").left(w));   // cut to the field's size
    // An empty entry is filled with zeros when read, just as if nothing had been stored.
    EXPECT_EQ(k[9], nullen);

    // Each booking year has its own circles.
    mandant().AktuellesBuchungsjahr = 2021;
    // For 2021 nothing is stored, so the zeros replace the values of 2020 still in memory.
    ASSERT_TRUE(BelegkreislaufLesenSchreiben(false));
    EXPECT_EQ(k[0], nullen);
}

TEST(Belegkreislauf, FehlgeschlagenesSpeichernWirdGemeldet)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020);
    u.oeffnen(1);
    // The settings cursor is gone, as after a lost connection.
    mandant().EinstellungenTabelle.Close();
    mandant().EinstellungenTabelle = db::Recordset();
    // Catches the message box, which would otherwise wait for a click.
    ui::ScriptedScope s;
    EXPECT_FALSE(BelegkreislaufLesenSchreiben(true));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Die Belegkreisläufe konnten nicht gespeichert werden!")));
}

TEST(NeueNummerErmitteln, JeTabelle)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020);
    u.oeffnen(1);

    // Empty tables give the first key of each kind.
    EXPECT_EQ(NeueNummerErmitteln(ArtKonten, false), QVariant(QStringLiteral("0001")));
    EXPECT_EQ(NeueNummerErmitteln(ArtJournal, false).toInt(), 1);
    EXPECT_EQ(NeueNummerErmitteln(ArtVorlagen, false).toInt(), 1);
    EXPECT_EQ(NeueNummerErmitteln(ArtPersonenkonten, false), QVariant(QStringLiteral("00001")));
    EXPECT_EQ(NeueNummerErmitteln(ArtObjekt, false), QVariant(QStringLiteral("00001")));
    EXPECT_EQ(NeueNummerErmitteln(ArtWohnung, false), QVariant(QStringLiteral("00001")));
    // An unknown kind gives an invalid QVariant, not a number that could be taken for a key.
    EXPECT_FALSE(NeueNummerErmitteln(4, false).isValid());

    auto& h = mandant().Hauptdatenbank;
    h.Execute(QStringLiteral("INSERT INTO Konten (KontoNr) VALUES ('8400')"), db::dbFailOnError);
    h.Execute(QStringLiteral("INSERT INTO Konten (KontoNr) VALUES ('Bank')"), db::dbFailOnError);   // sorts after the bound
    EXPECT_EQ(NeueNummerErmitteln(ArtKonten, false), QVariant(QStringLiteral("8401")));
    h.Execute(QStringLiteral("INSERT INTO Konten (KontoNr) VALUES ('9999')"), db::dbFailOnError);
    // 9999 + 1 no longer fits into four digits and wraps to "0000". With true as second argument a
    // 1 is appended to the highest key instead, which gives "99991".
    EXPECT_EQ(NeueNummerErmitteln(ArtKonten, false), QVariant(QStringLiteral("0000")));
    EXPECT_EQ(NeueNummerErmitteln(ArtKonten, true), QVariant(QStringLiteral("99991")));

    h.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum) VALUES (1234, #01-05-2020#)"), db::dbFailOnError);
    EXPECT_EQ(NeueNummerErmitteln(ArtJournal, false).toInt(), 1235);
    h.Execute(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr) VALUES (17)"), db::dbFailOnError);
    EXPECT_EQ(NeueNummerErmitteln(ArtVorlagen, false).toInt(), 18);
    h.Execute(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr) VALUES ('10009')"), db::dbFailOnError);
    EXPECT_EQ(NeueNummerErmitteln(ArtPersonenkonten, false), QVariant(QStringLiteral("10010")));
    h.Execute(QStringLiteral("INSERT INTO Wohnung (WohnungNr) VALUES ('A-09')"), db::dbFailOnError);
    // Only the digits at the end count up; the prefix and the width stay, so "A-09" becomes
    // "A-10".
    EXPECT_EQ(NeueNummerErmitteln(ArtWohnung, false), QVariant(QStringLiteral("A-10")));
}

TEST(SchluesselFrei, LeerVorhandenFrei)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020);
    u.oeffnen(1);
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr) VALUES ('1000')"), db::dbFailOnError);
    // Empty and null keys are never free, so a caller cannot store a record without a key.
    EXPECT_FALSE(SchluesselFrei(ArtKonten, QString()));
    EXPECT_FALSE(SchluesselFrei(ArtKonten, QVariant()));
    EXPECT_FALSE(SchluesselFrei(ArtKonten, QStringLiteral("1000")));
    EXPECT_TRUE(SchluesselFrei(ArtKonten, QStringLiteral("1001")));
    EXPECT_TRUE(SchluesselFrei(ArtJournal, 5));
    // No flat exists in this client, yet the answer is false: a kind that cannot be checked counts
    // as taken.
    EXPECT_FALSE(SchluesselFrei(ArtWohnung, QStringLiteral("1")));   // a kind it does not know
}

// A change of a circle that cannot be stored is reported; the circles held keep their numbers
// rather than falling back to zeros, from which the next booking would be numbered.
TEST(Belegkreislauf, AendernOhneLesbareEinstellungenMeldetUndBehaeltDieKreise)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020);
    u.oeffnen(1);
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("BelegKreislauf2020"), QStringLiteral("0005;A-01;;;;;;;;;")));
    // The circles have to be in memory before the cursor goes, otherwise there would be nothing to
    // keep.
    ASSERT_TRUE(BelegkreislaufLesenSchreiben(false));
    mandant().EinstellungenTabelle.Close();
    mandant().EinstellungenTabelle = db::Recordset();
    ui::ScriptedScope s;
    EXPECT_FALSE(BelegkreislaeufeAendern({{0, QStringLiteral("0006")}}));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Die Belegkreisläufe konnten nicht gespeichert werden!")));
    // Neither the requested "0006" nor zeros: a number that was not stored must not be used in
    // memory either.
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[0], QStringLiteral("0005"));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[1], QStringLiteral("A-01"));
}
