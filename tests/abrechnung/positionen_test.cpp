// The positions of a settlement kind as the editor keeps them: the rows every kind needs, new,
// delete and move with the accounts of a position, the checks before a row is written, the key
// list and the account lists.
#include "fixture.h"

#include "abrechnung/positionen.h"
#include "platform/db/fehler.h"

using abrechnung::Positionsablage;
using abrechnung::Positionssatz;

namespace {

// Runs the position store on a test database and checks both what it returns and what reaches the
// tables. The helpers below query Abrechnungspositionen and Konten with SQL of their own, so a
// write is not judged by the store's word alone. An edit hands the store the row as it was read
// together with the change, and the answer is geschrieben, veraltet or fehlt. The expected counts
// and row numbers assume that the positions table is empty when a test begins. The check of the
// entered fields is static and needs no database.
class Positionen : public AbrechnungTest {
protected:
    // The condition is pasted behind WHERE as it stands, so it must be complete SQL; "TRUE" counts
    // the whole table.
    int anzahl(const QString& bedingung)
    {
        return int(wert(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen WHERE ") + bedingung).toInt());
    }
    // Gives the first column of the first row. No row at all yields an empty QVariant, which
    // isNull() cannot tell from a stored Null.
    QVariant wert(const QString& sql)
    {
        db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
        // The value is copied out before Close, since the field belongs to the open recordset.
        const QVariant w = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return w;
    }
    // Null means "no position", but also "no such account", so a test has to create the account
    // first for isNull() to prove anything.
    QVariant zuordnung(const QString& konto)
    {
        return wert(QStringLiteral("SELECT Abrechnungsposition FROM Konten WHERE KontoNr = '%1'").arg(konto));
    }
    // Joins row number and text, as in "2:Wasser", so that one comparison covers order, numbering
    // and content.
    QStringList texte(const Positionsablage& p, int tab)
    {
        QStringList t;
        for (const Positionssatz& s : p.zeilen(tab)) t << QStringLiteral("%1:%2").arg(s.Zeile).arg(s[QStringLiteral("Text")].toString());
        return t;
    }
};

} // namespace

TEST_F(Positionen, FirstOpenCreatesTextAndReserveRowsOnce)
{
    Positionsablage jahr(datenbank(), 0);
    jahr.grundzeilenAnlegen();
    EXPECT_EQ(anzahl(QStringLiteral("Art LIKE 'RL*'")), 8);
    EXPECT_EQ(anzahl(QStringLiteral("Art IN ('KAM', 'TSE', 'TSM', 'AAM')")), 4);
    // The 16 include the four kinds counted just above; the other 8 are the reserve rows, 24 in
    // all.
    EXPECT_EQ(anzahl(QStringLiteral("TRUE")), 16 + 8);
    EXPECT_EQ(wert(QStringLiteral("SELECT [Eigentümeranteil] FROM Abrechnungspositionen WHERE Art = 'RL3'")).toInt(), 100);
    EXPECT_EQ(wert(QStringLiteral("SELECT Zeile FROM Abrechnungspositionen WHERE Art = 'RL3'")).toInt(), 3);
    // A second call must find its rows and add nothing, or each opening of the editor would double
    // them.
    jahr.grundzeilenAnlegen();
    EXPECT_EQ(anzahl(QStringLiteral("TRUE")), 16 + 8);
    // The plan adds its own ten text rows; the reserve rows are there already.
    Positionsablage(datenbank(), 1).grundzeilenAnlegen();
    EXPECT_EQ(anzahl(QStringLiteral("TRUE")), 16 + 8 + 10);
    const auto t = Positionsablage(datenbank(), 2).textsaetze();
    // ASSERT, not EXPECT: t[5] below would read past the end of a shorter list.
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[5].Art, QStringLiteral("TRE"));
    EXPECT_EQ(t[5][QStringLiteral("Beschreibung")].toString(), QStringLiteral("Ergebnis Instandhaltungsrücklage"));
}

TEST_F(Positionen, NewDeleteAndMoveKeepEachPositionsAccounts)
{
    Positionsablage p(datenbank(), 0);
    // The declarators are evaluated from left to right, so a, b and c are rows 1, 2 and 3 of tab
    // 0.
    const qint32 a = p.neu(0), b = p.neu(0), c = p.neu(0);
    EXPECT_EQ(texte(p, 0), (QStringList{"1:Neue Abrechnungsposition", "2:Neue Abrechnungsposition", "3:Neue Abrechnungsposition"}));
    EXPECT_TRUE(p.zeilen(0)[0][QStringLiteral("Eigentümeranteil")].isNull());
    EXPECT_EQ(p.zeilen(1).empty(), true);
    const qint32 einnahme = p.neu(1), mieter = p.neu(2);
    // The tab decides the preset share: none on tab 0, 100 for the owner on tab 1, 100 for the
    // tenant on tab 2.
    EXPECT_EQ(p.zeilen(1)[0][QStringLiteral("Eigentümeranteil")].toInt(), 100);
    EXPECT_TRUE(p.zeilen(1)[0][QStringLiteral("Mieteranteil")].isNull());
    EXPECT_EQ(p.zeilen(2)[0][QStringLiteral("Mieteranteil")].toInt(), 100);
    EXPECT_NE(einnahme, mieter);

    konto(QStringLiteral("4000"), QStringLiteral("A"), QVariant());
    konto(QStringLiteral("4010"), QStringLiteral("A"), QVariant());
    konto(QStringLiteral("4020"), QStringLiteral("A"), QVariant());
    for (auto [nr, text, konten] : {std::tuple{a, "Wasser", QStringList{"4000"}}, std::tuple{b, "Müll", QStringList{"4010", "4020"}},
                                    std::tuple{c, "Strom", QStringList{}}}) {
        // nr - a serves as the index into the list, which works only while the three numbers are
        // consecutive: b - a = 1 picks the second row.
        const Positionssatz gezeigt = p.zeilen(0)[std::size_t(nr - a)];
        Positionssatz s = gezeigt;
        s.felder[QStringLiteral("Text")] = QString::fromUtf8(text);
        // The untouched copy goes in beside the edited one; the field list names what is to be
        // written, and the last argument the accounts the position is to have.
        p.speichern(gezeigt, s, {QStringLiteral("Text")}, konten);
    }
    EXPECT_EQ(zuordnung(QStringLiteral("4010")).toInt(), b);

    // Moving "Müll" up: the contents change places, the accounts go with them, the order numbers stay.
    auto z = p.zeilen(0);
    // The arguments are the row to move, its neighbour and the direction, true for up. Position a
    // now holds "Müll" and b "Wasser", so 4010 and 4020 must point to a and 4000 to b.
    ASSERT_EQ(p.verschieben(0, z[1], z[0], true), Satzschreiben::geschrieben);
    EXPECT_EQ(texte(p, 0), (QStringList{"1:Müll", "2:Wasser", "3:Strom"}));
    EXPECT_EQ(zuordnung(QStringLiteral("4010")).toInt(), a);
    EXPECT_EQ(zuordnung(QStringLiteral("4020")).toInt(), a);
    EXPECT_EQ(zuordnung(QStringLiteral("4000")).toInt(), b);
    // The first row goes no higher; rows no longer as shown (the list read before the move) do not move.
    z = p.zeilen(0);
    EXPECT_EQ(p.verschieben(0, z[0], z[1], true), Satzschreiben::veraltet);
    const auto vorher = p.zeilen(0);
    // "Wasser" goes down past "Strom", which makes vorher out of date for rows 2 and 3 but not for
    // row 1.
    EXPECT_EQ(p.verschieben(0, vorher[1], vorher[2], false), Satzschreiben::geschrieben);
    // Row 1 is still as shown here, only its neighbour has changed. The refusal shows that both
    // rows are compared, not just the one being moved.
    EXPECT_EQ(p.verschieben(0, vorher[0], vorher[1], false), Satzschreiben::veraltet);
    EXPECT_EQ(p.verschieben(0, vorher[2], vorher[1], true), Satzschreiben::veraltet);
    EXPECT_EQ(texte(p, 0), (QStringList{"1:Müll", "2:Strom", "3:Wasser"}));
    // Nor is a row deleted that no longer holds what was shown.
    EXPECT_EQ(p.loeschen(0, vorher[1]), Satzschreiben::veraltet);
    EXPECT_EQ(texte(p, 0), (QStringList{"1:Müll", "2:Strom", "3:Wasser"}));
    // Puts "Wasser" back on position b, and its account 4000 with it; the last check of this test
    // relies on that.
    ASSERT_EQ(p.verschieben(0, p.zeilen(0)[2], p.zeilen(0)[1], true), Satzschreiben::geschrieben);

    // Deleting the first row releases its accounts and numbers the rest from 1.
    EXPECT_EQ(p.loeschen(0, p.zeilen(0)[0]), Satzschreiben::geschrieben);
    EXPECT_EQ(texte(p, 0), (QStringList{"1:Wasser", "2:Strom"}));
    EXPECT_TRUE(zuordnung(QStringLiteral("4010")).isNull());
    // Only the row number closes up after the deletion. "Wasser" is now row 1 but keeps its
    // position number b, so its account needs no change.
    EXPECT_EQ(zuordnung(QStringLiteral("4000")).toInt(), b);
}

TEST_F(Positionen, SavingIsOneTransactionAndTextsAreBound)
{
    Positionsablage p(datenbank(), 0);
    p.grundzeilenAnlegen();
    konto(QStringLiteral("4000"), QStringLiteral("A"), QVariant());
    Positionssatz s = p.zeilen(0).empty() ? Positionssatz{} : p.zeilen(0)[0];
    // Makes a row only if tab 0 has none; the comma operator creates it first and then reads it
    // back.
    s = p.zeilen(0).empty() ? (p.neu(0), p.zeilen(0)[0]) : s;
    const Positionssatz gezeigt = s;
    s.felder[QStringLiteral("Mieterschlüssel1")] = QStringLiteral("Wohnfläche");
    s.felder[QStringLiteral("Mieteranteil")] = 100;
    s.felder[QStringLiteral("Eigentümeranteil")] = QString();   // emptied: stored as Null
    s.felder[QStringLiteral("Gibtesnicht")] = 1;
    // The unknown field stands last, behind three valid ones, so the failure also shows that
    // nothing named before it stays written.
    QStringList felder{QStringLiteral("Mieterschlüssel1"), QStringLiteral("Mieteranteil"), QStringLiteral("Eigentümeranteil"), QStringLiteral("Gibtesnicht")};
    EXPECT_THROW(p.speichern(gezeigt, s, felder, {QStringLiteral("4000")}), vb::NummerFehler);
    // Neither the key nor the account was written.
    EXPECT_TRUE(p.zeilen(0)[0][QStringLiteral("Mieterschlüssel1")].isNull());
    EXPECT_TRUE(zuordnung(QStringLiteral("4000")).isNull());
    s.felder.remove(QStringLiteral("Gibtesnicht"));
    // Takes out "Gibtesnicht", which must therefore stay the last entry of the list.
    felder.removeLast();
    // The same gezeigt is accepted again because the failed attempt left the stored row as it was.
    EXPECT_EQ(p.speichern(gezeigt, s, felder, {QStringLiteral("4000")}), Satzschreiben::geschrieben);
    EXPECT_EQ(p.zeilen(0)[0][QStringLiteral("Mieterschlüssel1")].toString(), QStringLiteral("Wohnfläche"));
    EXPECT_TRUE(p.zeilen(0)[0][QStringLiteral("Eigentümeranteil")].isNull());
    EXPECT_EQ(zuordnung(QStringLiteral("4000")).toInt(), s.Nr);

    // A text row keeps the apostrophe a user typed.
    const auto t = p.textsaetze();
    // An apostrophe ends a text literal in SQL, so this text arrives whole only if it is not
    // pasted into the statement as typed.
    p.textSpeichern(t[9].Nr, t[9][QStringLiteral("Text")], QStringLiteral("Nachzahlung / (-)Guthaben des Eigentümers 'laut Beschluss'"));
    EXPECT_EQ(p.textsaetze()[9][QStringLiteral("Text")].toString(), QStringLiteral("Nachzahlung / (-)Guthaben des Eigentümers 'laut Beschluss'"));
    // A row that is gone is not written, nor made again.
    EXPECT_EQ(p.textSpeichern(99999, QVariant(), QStringLiteral("x")), Satzschreiben::fehlt);
    EXPECT_EQ(anzahl(QStringLiteral("Nr = 99999")), 0);
}

TEST(Positionspruefung, TheEightMessagesAndWhatPasses)
{
    // An empty meldung marks a case that must pass; feld is the input the message refers to.
    struct Fall {
        QVariantHash felder;
        const char* meldung;
        const char* feld;
    };
    const QString k = QStringLiteral("Wohnfläche");
    // A share needs its key and a key its share: 50 without a key lacks the key, while a key with
    // an explicit 0 lacks the percentage. The split fields are reached only with a complete share,
    // so those cases fill in 100 and the first key.
    const Fall faelle[] = {
        {{{"Mieteranteil", 50}}, "Der Umlageschlüssel für den Mieteranteil fehlt noch!", "Mieterschlüssel1"},
        {{{"Mieterschlüssel1", k}}, "Der Prozentsatz für den Mieteranteil fehlt noch!", "Mieteranteil"},
        {{{"Eigentümeranteil", 100}}, "Der Umlageschlüssel für den Eigentümeranteil fehlt noch!", "Eigentümerschlüssel1"},
        {{{"Eigentümerschlüssel1", k}, {"Eigentümeranteil", 0}}, "Der Prozentsatz für den Eigentümeranteil fehlt noch!", "Eigentümeranteil"},
        {{{"Mieteranteil", 100}, {"Mieterschlüssel1", k}, {"Mieteraufteilung2", 30}}, "Der Umlageschlüssel für die Mieteraufteilung fehlt noch!",
         "Mieterschlüssel2"},
        {{{"Mieteranteil", 100}, {"Mieterschlüssel1", k}, {"Mieteraufteilung1", 0}}, "Der Prozentsatz für die Mieteraufteilung fehlt noch!",
         "Mieteraufteilung1"},
        {{{"Eigentümeranteil", 100}, {"Eigentümerschlüssel1", k}, {"Eigentümeraufteilung2", 40}},
         "Der Umlageschlüssel für die Eigentümeraufteilung fehlt noch!", "Eigentümerschlüssel2"},
        {{{"Eigentümeranteil", 100}, {"Eigentümerschlüssel1", k}, {"Eigentümerschlüssel2", k}, {"Eigentümeraufteilung2", 0}},
         "Der Prozentsatz für die Eigentümeraufteilung fehlt noch!", "Eigentümeraufteilung2"},
        // An empty split beside its key counts as the whole; a position without shares is a text.
        {{{"Eigentümeranteil", 100}, {"Eigentümerschlüssel1", k}, {"Eigentümerschlüssel2", k}}, "", ""},
        {{}, "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        const auto p = Positionsablage::pruefen(f.felder);
        if (!*f.meldung) {
            EXPECT_TRUE(p.ok()) << p.meldung.toStdString();
            continue;
        }
        // The table holds just the first sentence; the closing request, set off by two carriage
        // returns, is common to the eight messages.
        EXPECT_EQ(p.meldung, QString::fromUtf8(f.meldung) + QStringLiteral("\r\rBitte ergänzen Sie die Eingabe."));
        EXPECT_EQ(p.feld, QString::fromUtf8(f.feld));
    }
    // The partner gets the rest up to 100: 30 gives 70. A rest of nothing, from 100, is Null
    // rather than 0, and so is the partner of an empty entry.
    EXPECT_EQ(Positionsablage::partnerwert(30), QVariant(70.0));
    EXPECT_TRUE(Positionsablage::partnerwert(100).isNull());
    EXPECT_TRUE(Positionsablage::partnerwert(QString()).isNull());
}

TEST_F(Positionen, KeyListAndAccountListsByTab)
{
    sql(QStringLiteral("INSERT INTO Zusatzwerte (Art, Bezeichnung) VALUES ('U', 'Fahrräder')"));
    sql(QStringLiteral("INSERT INTO Verbrauchsstellen (Bezeichnung, [Zeitschlüssel], Kategorie) VALUES ('Personen', True, 'B')"));
    auto texte = [](const std::vector<abrechnung::Schluesseleintrag>& l) {
        QStringList t;
        for (const auto& e : l) t << e.text + u'=' + QString::number(e.code);
        return t;
    };
    const QStringList kosten = texte(Positionsablage(datenbank(), 0).schluesselliste(0));
    EXPECT_EQ(kosten.mid(0, 7), (QStringList{"=-99", "Stromverbrauch=2", "Kaltwasserverbrauch=3", "Heizungsverbrauch=5", "Warmwasserverbrauch=6",
                                             "Aufwand=4", "Wohnfläche=0"}));
    // mid(16) runs to the end, so this also fixes the length at 19 entries, with the two rows
    // inserted above last and under negative codes.
    EXPECT_EQ(kosten.mid(16), (QStringList{"Wohnungen=1", "Fahrräder=-1", "Personen=-2"}));
    const QStringList einnahmen = texte(Positionsablage(datenbank(), 0).schluesselliste(2));
    EXPECT_EQ(einnahmen.mid(1, 7).join(u' '), QStringLiteral("Hausgeld=101 Rücklagen=102 Nebenkosten=103 Heizkosten=104 Eigentümerzahlungen=105 "
                                                             "Mieterzahlungen=106 Erlös=107"));
    const QStringList ruecklage = texte(Positionsablage(datenbank(), 2).schluesselliste(3));
    // Index 5 is "Aufwand" as in the cost list, but here the two reserve entries follow it instead
    // of "Wohnfläche".
    EXPECT_EQ(ruecklage.mid(5, 3), (QStringList{"Aufwand=4", "Rücklagen (IST)=108", "Rücklagen (SOLL)=109"}));

    Positionsablage p(datenbank(), 0);
    const qint32 nr = p.neu(0);
    konto(QStringLiteral("4000"), QStringLiteral("A"), nr);
    konto(QStringLiteral("4100"), QStringLiteral("A"), QVariant(), 1);   // heating account: never listed
    konto(QStringLiteral("4200"), QStringLiteral("A"), 777);             // its position no longer exists
    konto(QStringLiteral("4300"), QStringLiteral("A"), 0);
    konto(QStringLiteral("8000"), QStringLiteral("E"), QVariant());
    auto nummern = [](const std::vector<abrechnung::Kontoeintrag>& l) {
        QStringList t;
        for (const auto& e : l) t << e.kontoNr;
        return t;
    };
    EXPECT_EQ(nummern(p.konten(1, nr, QStringLiteral("A"))), QStringList{"4000"});
    // Of the "A" accounts 4000 drops out because its position exists, and 4100 as a heating
    // account. A dangling number (777) and 0 both count as free, so such accounts can be assigned
    // again.
    EXPECT_EQ(nummern(p.konten(2, 0, QStringLiteral("A"))), (QStringList{"4200", "4300"}));
    EXPECT_EQ(nummern(p.konten(2, 0, QStringLiteral("E"))), QStringList{"8000"});
    EXPECT_EQ(p.konten(1, nr, QStringLiteral("A"))[0].anzeige, QStringLiteral("4000 Konto 4000"));
    // The accounts free for kind 0 are not offered for kind 2.
    EXPECT_TRUE(Positionsablage(datenbank(), 2).konten(2, 0, QStringLiteral("A")).empty());
}
