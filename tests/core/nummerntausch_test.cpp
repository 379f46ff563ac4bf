/*
 * Checks that DatensatzNummerTauschen swaps the contents of two neighbouring rows while their
 * numbers stay in place, and that references in other tables follow the contents. Each test makes
 * a Liste, a fresh client file with an open database, fills it by SQL, and hands the swap a
 * dynaset, the bookmark of the row to move and the values a window showed of both rows. The
 * outcome is read back as rows of joined text. Besides the plain moves, the tests cover rows with
 * nothing to swap with, an error halfway and a second workstation at the same rows.
 */
#include "core/nummerntausch.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/field.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The members' order matters: `u` owns the folder in which the file of `d` lies, so it is built
// first and destroyed last.
struct Liste {
    MandantUmgebung u;
    db::Database d;

    Liste()
    {
        // A second reset after the one in MandantUmgebung. The file is still made in the right
        // place, because mandantAnlegen takes its path from `u` and not from programm().
        kernZuruecksetzen();
        d = db::workspace().OpenDatabase(u.mandantAnlegen(1));
    }
    // The database is closed here in the body, before `u` removes the folder under it.
    ~Liste()
    {
        d.Close();
        kernZuruecksetzen();
    }
    void sql(const QString& s) { d.Execute(s, db::dbFailOnError); }
    QStringList spalte(const QString& abfrage) { return spalte(d, abfrage); }
    // Turns each row into one string with its fields joined by colons, so template 4 reads "4:Text
    // 4:4". A Null becomes an empty part. The database is a parameter so that a second connection
    // can be read the same way.
    static QStringList spalte(db::Database& d, const QString& abfrage)
    {
        QStringList w;
        db::Recordset rs = d.OpenRecordset(abfrage, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList teile;
            for (int i = 0; i < rs.Fields().Count(); ++i) teile << rs.Fields(i).Value().toString();
            w << teile.join(u':');
        }
        return w;
    }
    // The bookmark of the row whose field has the value.
    static QByteArray zeile(db::Recordset& rs, const QString& feld, int wert)
    {
        // Moves the current row of `rs` as a side effect. Without a match the result is an empty
        // bookmark, which tests should rule out before they rely on it.
        rs.FindFirst(feld + QStringLiteral(" = ") + QString::number(wert));
        return rs.NoMatch() ? QByteArray() : rs.Bookmark();
    }
    // What a window showed of the row whose field has the value: every field but the ordering
    // field and the counter, as stored now.
    Feldwerte gezeigt(const QString& tabelle, const QString& feld, int wert)
    {
        Feldwerte g;
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(tabelle, feld).arg(wert), db::dbOpenSnapshot);
        // A row that does not exist gives an empty list, not an error.
        for (int i = 0; !rs.Eof() && i < rs.Fields().Count(); ++i) {
            const db::Field f = rs.Fields(i);
            // Both left-out fields belong to the place and not to the contents. The name is
            // compared without regard to case, as callers may spell it differently; the counter is
            // known by its attribute, whatever it is called. For template 6 this leaves 'Text 6',
            // the 6 in UStProzent and the remaining fields.
            if (f.Name().compare(feld, Qt::CaseInsensitive) != 0 && !(f.Attributes() & db::dbAutoIncrField)) g << qMakePair(f.Name(), f.Value());
        }
        return g;
    }
    Feldwerte vorlage(int nr) { return gezeigt(QStringLiteral("Buchungsvorlagen"), QStringLiteral("Nr"), nr); }
    void vorlagen()
    {
        // One arg call replaces every %1, so template 4 gets 'Text 4' and UStProzent 4. Two fields
        // then tell which contents a row holds. The numbers start at 4 so that they cannot be
        // mistaken for row positions.
        for (int n : {4, 5, 6})
            sql(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Buchungstext, UStProzent) VALUES (%1, 'Text %1', %1)").arg(n));
        // Template 6 is used twice, to show that all its bookings follow, and template 4 once, as
        // the one that must stay untouched.
        for (int n : {5, 6, 6, 4}) sql(QStringLiteral("INSERT INTO Dauerbuchungen (VorlagenNr, Monat) VALUES (%1, 1)").arg(n));
    }
};

} // namespace

// Template 6 moved up: the contents change numbers and every standing booking follows its text.
TEST(DatensatzNummerTauschen, VorlageNachObenNimmtDieDauerbuchungenMit)
{
    Liste l;
    l.vorlagen();
    db::Recordset rs = l.d.OpenRecordset(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr"), db::dbOpenDynaset);
    // `true` moves up, so the neighbour is template 5, and the shown values go in as moved row
    // first, neighbour second. The field name is spelt "nR" to check that its case does not
    // matter.
    const Nummerntausch neu = DatensatzNummerTauschen(l.d, rs, Liste::zeile(rs, QStringLiteral("Nr"), 6), true, QStringLiteral("nR"),
                                                      {.Vorlagen = true}, l.vorlage(6), l.vorlage(5));
    ASSERT_EQ(neu.ergebnis, Satzschreiben::geschrieben);
    ASSERT_FALSE(neu.ziel.isEmpty());
    // The returned bookmark belongs to `rs` and leads to the place the contents moved to: number
    // 5, now holding 'Text 6'.
    rs.setBookmark(neu.ziel);
    EXPECT_EQ(rs.Fields(QStringLiteral("Nr")).Value().toInt(), 5);
    EXPECT_EQ(rs.Fields(QStringLiteral("Buchungstext")).Value().toString(), QStringLiteral("Text 6"));
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT Nr, Buchungstext, UStProzent FROM Buchungsvorlagen ORDER BY Nr")),
              (QStringList{"4:Text 4:4", "5:Text 6:6", "6:Text 5:5"}));
    // The standing bookings were 5, 6, 6, 4 in this order of rows.
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT VorlagenNr FROM Dauerbuchungen")), (QStringList{"6", "5", "5", "4"}));
}

// A budget-plan position moved down: its accounts follow the text; the settlement's own
// assignments and the counter stay with the place.
TEST(DatensatzNummerTauschen, AbrechnungspositionNachUntenImWirtschaftsplan)
{
    Liste l;
    // Count(*) + 1 numbers the lines as they arrive: the first insert finds 0 rows and writes 1,
    // the third finds 2 and writes 3.
    for (const char* t : {"Heizung", "Wasser", "Strom"})
        l.sql(QStringLiteral("INSERT INTO Abrechnungspositionen (Zeile, Art, [Text]) SELECT Count(*) + 1, 'AW', '%1' FROM Abrechnungspositionen")
                  .arg(QString::fromLatin1(t)));
    // Both assignments of an account start out equal, so any difference afterwards comes from the
    // move.
    l.sql(QStringLiteral("INSERT INTO Konten (KontoNr, Abrechnungsposition, AbrechnungspositionWiPlan) VALUES ('4000', 2, 2)"));
    l.sql(QStringLiteral("INSERT INTO Konten (KontoNr, Abrechnungsposition, AbrechnungspositionWiPlan) VALUES ('4100', 3, 3)"));
    db::Recordset rs = l.d.OpenRecordset(QStringLiteral("SELECT * FROM Abrechnungspositionen ORDER BY Zeile"), db::dbOpenDynaset);
    const auto position = [&](int zeile) { return l.gezeigt(QStringLiteral("Abrechnungspositionen"), QStringLiteral("Zeile"), zeile); };
    ASSERT_FALSE(DatensatzNummerTauschen(l.d, rs, Liste::zeile(rs, QStringLiteral("Zeile"), 2), false, QStringLiteral("Zeile"),
                                         {.Text = QStringLiteral("AbrechnungspositionWiPlan")}, position(2), position(3))
                     .ziel.isEmpty());
    // Nr and Zeile still run side by side; only the texts have changed places.
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT Nr, Zeile, [Text] FROM Abrechnungspositionen ORDER BY Zeile")),
              (QStringList{"1:1:Heizung", "2:2:Strom", "3:3:Wasser"}));
    // The join goes through the counter. Account 4000 pointed at 2, Wasser; Wasser now sits at
    // counter 3, so the budget-plan field must have become 3 for the join to find it, while
    // Abrechnungsposition still says 2.
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT K.KontoNr, P.Text, K.Abrechnungsposition FROM Konten AS K, Abrechnungspositionen AS P "
                                      "WHERE P.Nr = K.AbrechnungspositionWiPlan ORDER BY K.KontoNr")),
              (QStringList{"4000:Wasser:2", "4100:Strom:3"}));
}

// A meter moved keeps its readings: they follow the point's counter through the marker.
TEST(DatensatzNummerTauschen, VerbrauchsstelleBehaeltIhreWerte)
{
    Liste l;
    for (const char* t : {"Heizung", "Kaltwasser"})
        l.sql(QStringLiteral("INSERT INTO Verbrauchsstellen (Bezeichnung, Kategorie, WohnungNr) VALUES ('%1', 'H', -1)").arg(QString::fromLatin1(t)));
    // The points got their numbers from the counter, 1 for Heizung and 2 for Kaltwasser. One
    // reading against two makes a mix-up visible.
    l.sql(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, [ZählerNeu]) VALUES (1, 100)"));
    l.sql(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, [ZählerNeu]) VALUES (2, 200)"));
    l.sql(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, [ZählerNeu]) VALUES (2, 250)"));
    db::Recordset rs = l.d.OpenRecordset(QStringLiteral("SELECT * FROM Verbrauchsstellen ORDER BY Nr"), db::dbOpenDynaset);
    const auto stelle = [&](int nr) { return l.gezeigt(QStringLiteral("Verbrauchsstellen"), QStringLiteral("Nr"), nr); };
    ASSERT_FALSE(DatensatzNummerTauschen(l.d, rs, Liste::zeile(rs, QStringLiteral("Nr"), 2), true, QStringLiteral("Nr"), {.Verbrauchswerte = true},
                                         stelle(2), stelle(1))
                     .ziel.isEmpty());
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT Nr, Bezeichnung FROM Verbrauchsstellen ORDER BY Nr")),
              (QStringList{"1:Kaltwasser", "2:Heizung"}));
    // The reading 100 must now point at 2, and 200 and 250 at 1. Re-pointing 2 to 1 directly, with
    // 1 still in use, would merge all three under one number, and they could no longer be told
    // apart.
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT S.Bezeichnung, W.[ZählerNeu] FROM Verbrauchsstellen AS S, Verbrauchswerte AS W "
                                      "WHERE W.VerbrauchsstellenNr = S.Nr ORDER BY W.[ZählerNeu]")),
              (QStringList{"Heizung:100", "Kaltwasser:200", "Kaltwasser:250"}));
}

// A move with no partner is not an error: it reports `geschrieben`, changes nothing and returns an
// empty target, by which the caller can tell it from a real move.
TEST(DatensatzNummerTauschen, OhneNachbarnOderNummerBleibtAllesStehen)
{
    Liste l;
    l.vorlagen();
    l.sql(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Buchungstext) VALUES (Null, 'neu')"));
    const QStringList vorher = l.spalte(QStringLiteral("SELECT Nr, Buchungstext FROM Buchungsvorlagen ORDER BY Nr"));
    struct Fall { const char* name; const char* quelle; int nr; bool hoch; };
    // The neighbour is looked for in the list handed over, not in the table: with only template 5
    // listed there is none, although 4 and 6 exist. An `nr` of -1 stands for the row without a
    // number.
    const Fall faelle[] = {
        {"erste nach oben", "SELECT * FROM Buchungsvorlagen WHERE Nr IS NOT NULL ORDER BY Nr", 4, true},
        {"letzte nach unten", "SELECT * FROM Buchungsvorlagen WHERE Nr IS NOT NULL ORDER BY Nr", 6, false},
        {"eine Zeile", "SELECT * FROM Buchungsvorlagen WHERE Nr = 5", 5, true},
        {"leere Nummer", "SELECT * FROM Buchungsvorlagen ORDER BY Nr DESC", -1, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        db::Recordset rs = l.d.OpenRecordset(QString::fromLatin1(f.quelle), db::dbOpenDynaset);
        QByteArray z;
        // A comparison with = never matches Null, so this row needs a search of its own.
        if (f.nr < 0) { rs.FindFirst(QStringLiteral("Nr IS NULL")); z = rs.Bookmark(); }
        else z = Liste::zeile(rs, QStringLiteral("Nr"), f.nr);
        // Makes sure the row was found; otherwise an empty target further down would prove nothing
        // about the neighbour.
        ASSERT_FALSE(z.isEmpty());
        const Nummerntausch n = DatensatzNummerTauschen(l.d, rs, z, f.hoch, QStringLiteral("Nr"), {.Vorlagen = true}, {}, {});
        EXPECT_EQ(n.ergebnis, Satzschreiben::geschrieben);
        EXPECT_TRUE(n.ziel.isEmpty());
        EXPECT_EQ(l.spalte(QStringLiteral("SELECT Nr, Buchungstext FROM Buchungsvorlagen ORDER BY Nr")), vorher);
    }
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT VorlagenNr FROM Dauerbuchungen")), (QStringList{"5", "6", "6", "4"}));
}

// The second re-pointing step is refused: both rows and every reference are as before, and the
// error goes to the caller.
TEST(DatensatzNummerTauschen, FehlerMachtAllesRueckgaengig)
{
    // Catches messages, so the end of the test can show that the error was thrown and not also
    // displayed.
    ui::ScriptedScope s;
    Liste l;
    l.vorlagen();
    char* fehler = nullptr;
    // Moving template 6 up sends its two bookings from 6 to 5, and the trigger refuses exactly
    // that. It fires on updates only.
    ASSERT_EQ(sqlite3_exec(l.d.sqliteHandle(),
                           "CREATE TRIGGER nein BEFORE UPDATE ON Dauerbuchungen WHEN NEW.VorlagenNr = 5 "
                           "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END",
                           nullptr, nullptr, &fehler),
              SQLITE_OK);
    const QStringList vorher = l.spalte(QStringLiteral("SELECT Nr, Buchungstext, UStProzent FROM Buchungsvorlagen ORDER BY Nr"));
    db::Recordset rs = l.d.OpenRecordset(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr"), db::dbOpenDynaset);
    EXPECT_THROW(DatensatzNummerTauschen(l.d, rs, Liste::zeile(rs, QStringLiteral("Nr"), 6), true, QStringLiteral("Nr"), {.Vorlagen = true},
                                         l.vorlage(6), l.vorlage(5)),
                 vb::NummerFehler);
    // The swap has to undo its own transaction before the error leaves it; a depth above 0 would
    // pull later writes into a transaction nobody ends.
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT Nr, Buchungstext, UStProzent FROM Buchungsvorlagen ORDER BY Nr")), vorher);
    EXPECT_EQ(l.spalte(QStringLiteral("SELECT VorlagenNr FROM Dauerbuchungen")), (QStringList{"5", "6", "6", "4"}));
    // Read afresh, so that the check sees the stored row and not one the dynaset still held.
    rs.Requery();
    rs.FindFirst(QStringLiteral("Nr = 5"));
    EXPECT_EQ(rs.Fields(QStringLiteral("Buchungstext")).Value().toString(), QStringLiteral("Text 5"));
    EXPECT_TRUE(s->meldungen.empty());
}

// A second workstation acts on the two rows between this window's reading and its move: the move
// is made only while both rows hold what the window showed of them, in either locking mode;
// otherwise neither row nor any reference changes, and nothing stays held.
TEST(DatensatzNummerTauschen, BeideZeilenWieGezeigtOderNichts)
{
    // The cases differ in what the other workstation did before the move. In "the two moved there"
    // the texts change places and 11 - UStProzent turns 5 into 6 and 6 into 5, so both rows still
    // exist under their numbers but neither holds what was shown. The change to Gegenkonto shows
    // that a field the move's own checks never look at counts too.
    struct Fall {
        const char* name;
        const char* dort;   // what the other workstation does; empty: nothing
        bool halten;        // it holds template 5 in an open change
        Satzschreiben ergebnis;
    } const faelle[] = {
        {"both as shown", "", false, Satzschreiben::geschrieben},
        {"the row moved changed there", "UPDATE Buchungsvorlagen SET UStProzent = 16 WHERE Nr = 6", false, Satzschreiben::veraltet},
        {"the neighbour changed there", "UPDATE Buchungsvorlagen SET Gegenkonto = '1200' WHERE Nr = 5", false, Satzschreiben::veraltet},
        {"the two moved there", "UPDATE Buchungsvorlagen SET Buchungstext = IIF(Nr = 5, 'Text 6', 'Text 5'), UStProzent = 11 - UStProzent WHERE Nr IN (5, 6)",
         false, Satzschreiben::veraltet},
        {"the neighbour deleted there", "DELETE * FROM Buchungsvorlagen WHERE Nr = 5", false, Satzschreiben::fehlt},
        {"the neighbour held there", "", true, Satzschreiben::gesperrt},
    };
    // Six cases in two locking modes make twelve runs, each with a client file of its own, so no
    // run sees the changes of another.
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Liste l;
            l.vorlagen();
            // Read before the other workstation acts: this is what the window showed, and what the
            // swap compares with the stored rows.
            const Feldwerte sechs = l.vorlage(6), fuenf = l.vorlage(5);
            db::Recordset rs = l.d.OpenRecordset(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr"), db::dbOpenDynaset, 0, modus);
            const QByteArray zeile = Liste::zeile(rs, QStringLiteral("Nr"), 6);
            // A second connection to the same file plays the other workstation.
            db::Database dort = db::workspace().OpenDatabase(l.d.Name());
            db::Recordset gehalten;
            if (*f.dort) dort.Execute(QString::fromUtf8(f.dort), db::dbFailOnError);
            if (f.halten) {
                gehalten = dort.OpenRecordset(QStringLiteral("SELECT * FROM Buchungsvorlagen WHERE Nr = 5"), db::dbOpenDynaset, 0, db::dbPessimistic);
                // With pessimistic locking the row is held from Edit on, until CancelUpdate gives
                // it back.
                gehalten.Edit();
            }
            // As the other workstation left the file (this one's open list still reads it as it was).
            const QStringList vorher = Liste::spalte(dort, QStringLiteral("SELECT Nr, Buchungstext, UStProzent, Gegenkonto FROM Buchungsvorlagen ORDER BY Nr"));
            const Nummerntausch n = DatensatzNummerTauschen(l.d, rs, zeile, true, QStringLiteral("Nr"), {.Vorlagen = true}, sechs, fuenf);
            EXPECT_EQ(n.ergebnis, f.ergebnis);
            // A target comes back exactly when the swap was written.
            EXPECT_EQ(n.ziel.isEmpty(), f.ergebnis != Satzschreiben::geschrieben);
            EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
            if (f.ergebnis == Satzschreiben::geschrieben) {
                EXPECT_EQ(l.spalte(QStringLiteral("SELECT Nr, Buchungstext FROM Buchungsvorlagen ORDER BY Nr")),
                          (QStringList{"4:Text 4", "5:Text 6", "6:Text 5"}));
                EXPECT_EQ(l.spalte(QStringLiteral("SELECT VorlagenNr FROM Dauerbuchungen")), (QStringList{"6", "5", "5", "4"}));
            } else {
                EXPECT_EQ(l.spalte(QStringLiteral("SELECT Nr, Buchungstext, UStProzent, Gegenkonto FROM Buchungsvorlagen ORDER BY Nr")), vorher);
                EXPECT_EQ(l.spalte(QStringLiteral("SELECT VorlagenNr FROM Dauerbuchungen")), (QStringList{"5", "6", "6", "4"}));
            }
            if (f.halten) {
                // The refusal carries a text for the user. The other workstation's own hold is
                // released next, so that it cannot get in the way of the final update.
                EXPECT_TRUE(n.sperre.contains(QStringLiteral("gesperrt"))) << n.sperre.toStdString();
                gehalten.CancelUpdate();
                gehalten.Close();
            }
            // Nothing of this workstation stays held: the other one can change both rows.
            EXPECT_NO_THROW(dort.Execute(QStringLiteral("UPDATE Buchungsvorlagen SET Buchungstext = 'dort' WHERE Nr IN (5, 6)"), db::dbFailOnError));
            // The list stays open until here, so the update before it ran beside an open dynaset
            // and would have met any lock left by the swap.
            rs.Close();
            dort.Close();
        }
}
