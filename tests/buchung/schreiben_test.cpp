/*
 * Tests the life of a journal row from reservation to deletion. OffeneBuchung::neu puts a row
 * marked Neubuchung into the journal and holds it, schreiben stores the fields together with the
 * open item, and verwerfen removes a row that was never saved. Failures are forced by database
 * triggers or by deletions over a second connection, and the tests then read Journal and OPVorgang
 * to see that neither half was kept. A second process plays another workstation, to show that
 * cleaning up abandoned rows spares those still held.
 */
#include "mandantfixture.h"

#include "buchung/schreiben.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "posting/opverbuchen.h"
#include "support/zweiterarbeitsplatz.h"

#include <iostream>

using namespace buchung;

namespace {

// Suite and test name of the helper test further down, passed to ZweiterProzess; the two must be
// renamed together.
const QString kHelfer = QStringLiteral("NeubuchungHelfer.Helfer");

QVariantMap vorbelegung()
{
    // No amounts here, so Brutto stays Null in the reserved row until a save succeeds. The tests
    // use that Null to recognise a save that left nothing behind.
    return {{QStringLiteral("Belegdatum"), QDate(2020, 4, 1)}, {QStringLiteral("EA"), false}};
}

// What the window writes for a booking 1200 / 8400 of 119 with an open item.
QVariantMap felder(const QString& vorgang)
{
    // The keys are column names of Journal, as paarVon uses them to address the fields. Net equals
    // gross and VAT is 0, so no VAT account is needed; type 'N' creates the item, whose Rest then
    // starts at 119.
    return {{QStringLiteral("Belegdatum"), QDate(2020, 4, 2)},
            {QStringLiteral("Ausgangskonto"), QStringLiteral("1200")},
            {QStringLiteral("Gegenkonto"), QStringLiteral("8400")},
            {QStringLiteral("Brutto"), QVariant::fromValue(geld(119))},
            {QStringLiteral("Netto"), QVariant::fromValue(geld(119))},
            {QStringLiteral("UStBetrag"), QVariant::fromValue(geld(0))},
            {QStringLiteral("OPKontoNr"), QStringLiteral("10001")},
            {QStringLiteral("OPVorgangsNr"), vorgang},
            {QStringLiteral("OPKontoArt"), QStringLiteral("K")},
            {QStringLiteral("OPVorgangsArt"), QStringLiteral("R")},
            {QStringLiteral("OPZahlungsArt"), QStringLiteral("N")},
            {QStringLiteral("OPVorgangsDatum"), QDate(2020, 4, 2)},
            {QStringLiteral("OPFaelligDatum"), QDate(2020, 4, 16)}};
}

// Builds the before and after states that schreiben takes along with the fields. The first read
// takes the row as it stands, the second the same row with f filled in.
BuchungsPaar paarVon(OffeneBuchung& b, const QVariantMap& f)
{
    BuchungsPaar p;
    BuchungLesen(1, p, nullptr, &b.zeile(), nullptr);
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
        QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(b.lfdNr()), db::dbOpenDynaset);
    // The values go only into the edit buffer of a separate recordset. CancelUpdate drops them
    // after the second read, so the stored row is unchanged and the actual writing is left to
    // schreiben.
    rs.Edit();
    for (auto it = f.cbegin(); it != f.cend(); ++it) rs.Fields(it.key()).setValue(it.value());
    BuchungLesen(2, p, nullptr, &rs, nullptr);
    rs.CancelUpdate();
    // A new booking has no earlier state, so the one read from the reserved row is replaced by an
    // empty record.
    if (b.istNeu()) p.alt = BuchungsSatz();
    return p;
}

class SchreibenTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        stammAnlegen();
    }
    // The accounts and the person the bookings name.
    void stammAnlegen()
    {
        // A method of its own because the test with deleted accounts calls it again for each case.
        // felder() names 1200, 8400 and person 10001; 4910 is there for that test, as a VAT or
        // contra account.
        for (const char* sql : {"INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')",
                                "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('8400', 'Erlöse')",
                                "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('4910', 'Zinsabschlagsteuer')",
                                "INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('10001', 1, 'Kunde')"})
            ausfuehren(QString::fromUtf8(sql));
    }
    ui::ScriptedScope antworten;
};

} // namespace

TEST_F(SchreibenTest, NeueBuchungSchreibenMitOffenemPosten)
{
    // A finished booking 7 makes 8 the next number.
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Neubuchung) VALUES (7, False)"));
    std::optional<OffeneBuchung> b = OffeneBuchung::neu(vorbelegung());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->lfdNr(), 8);
    // The row is in the database before anything is saved, and the mark is what tells it from a
    // finished booking.
    EXPECT_TRUE(wert(QStringLiteral("SELECT Neubuchung FROM Journal WHERE LfdNr = 8")).toBool());

    const QVariantMap f = felder(QStringLiteral("R1"));
    ASSERT_TRUE(b->schreiben(f, paarVon(*b, f)));
    EXPECT_FALSE(wert(QStringLiteral("SELECT Neubuchung FROM Journal WHERE LfdNr = 8")).toBool());
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto FROM Journal WHERE LfdNr = 8"))), geld(119));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Rest FROM OPVorgang WHERE VorgangsNr = 'R1'"))), geld(119));
    EXPECT_TRUE(antworten->meldungen.empty());
}

TEST_F(SchreibenTest, ScheiterndePostenbuchungNimmtZeileZurueck)
{
    // Makes each insert into OPVorgang fail, so the save breaks in its open item half.
    verweigern(datenbank(), QStringLiteral("kein_op"), QStringLiteral("BEFORE INSERT ON OPVorgang"), QStringLiteral("1"));
    std::optional<OffeneBuchung> b = OffeneBuchung::neu(vorbelegung());
    ASSERT_TRUE(b);
    const QVariantMap f = felder(QStringLiteral("R1"));
    EXPECT_FALSE(b->schreiben(f, paarVon(*b, f)));
    EXPECT_FALSE(antworten->meldungen.empty());
    // Neither half remains: the row is still the unfinished new booking, and still ours.
    EXPECT_TRUE(wert(QStringLiteral("SELECT Neubuchung FROM Journal WHERE LfdNr = %1").arg(b->lfdNr())).toBool());
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Brutto FROM Journal WHERE LfdNr = %1").arg(b->lfdNr()))));
    // The row carries the mark, but b still holds it, so it does not count as abandoned.
    EXPECT_EQ(verwaisteNeubuchungenEntfernen(), 0);
    b->verwerfen();
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 0);
}

TEST_F(SchreibenTest, VerwerfenEntferntNurDieEigeneZeile)
{
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Neubuchung) VALUES (1, True)"));   // left behind by a crash
    std::optional<OffeneBuchung> meine = OffeneBuchung::neu(vorbelegung());
    std::optional<OffeneBuchung> andere = OffeneBuchung::neu(vorbelegung());
    ASSERT_TRUE(meine && andere);
    meine->verwerfen();
    // The rows left are 1, the abandoned one, and 3, the one held by andere. Row 2 was meine.
    // Discarding does not clean up other marked rows on the way.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
    EXPECT_FALSE(vb::IsNull(wert(QStringLiteral("SELECT LfdNr FROM Journal WHERE LfdNr = %1").arg(andere->lfdNr()))));

    // Dropping a change leaves the stored booking alone.
    ausfuehren(QStringLiteral("UPDATE Journal SET Neubuchung = False WHERE LfdNr = %1").arg(andere->lfdNr()));
    // Row 3 has just been turned into a stored booking by clearing its mark; the hold from its
    // creation is released before it is opened again as a change.
    andere.reset();
    std::optional<OffeneBuchung> aenderung = OffeneBuchung::aendern(3);
    ASSERT_TRUE(aenderung);
    aenderung->verwerfen();
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
}

TEST_F(SchreibenTest, LoeschenNimmtPostenUndZeileGemeinsam)
{
    std::optional<OffeneBuchung> b = OffeneBuchung::neu(vorbelegung());
    ASSERT_TRUE(b);
    const QVariantMap f = felder(QStringLiteral("R2"));
    ASSERT_TRUE(b->schreiben(f, paarVon(*b, f)));
    const qint32 lfd = b->lfdNr();
    b.reset();

    // This time the journal half fails. Rest must still be 119 afterwards: had the item been
    // reversed while its booking stayed, the two would no longer agree.
    verweigern(datenbank(), QStringLiteral("journal_bleibt"), QStringLiteral("BEFORE DELETE ON Journal"), QStringLiteral("1"));
    EXPECT_FALSE(buchungLoeschen(lfd));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Rest FROM OPVorgang WHERE VorgangsNr = 'R2'"))), geld(119));
    // Without the trigger the same deletion goes through, and the item's Rest then reads 0.
    roh(datenbank(), QStringLiteral("DROP TRIGGER journal_bleibt"));

    EXPECT_TRUE(buchungLoeschen(lfd));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 0);
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Rest FROM OPVorgang WHERE VorgangsNr = 'R2'"))), geld(0));
}

TEST_F(SchreibenTest, GesperrterMonatVerbietetAenderung)
{
    // One flag per month from January on, with the year in the name of the setting: January and
    // February 2020 are closed. The dates below lie on both sides of the limit, 29 February as the
    // last closed day and 1 March as the first open one.
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("MonatSperre2020"), QStringLiteral("1;1;0;0;0;0;0;0;0;0;0;0;")));
    // Has to follow the write, as it reads the setting in.
    MonatSperreLesen();
    EXPECT_FALSE(buchungAenderbar(QDate(2020, 2, 29)));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(antworten->meldungen[0].text,
              QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!"));
    EXPECT_TRUE(buchungAenderbar(QDate(2020, 3, 1)));
    // Still the one message from February: an open month is accepted silently.
    EXPECT_EQ(antworten->meldungen.size(), 1u);
}

// Task "ordner": holds one new booking of the client in ordner until told, then says its number.
TEST(NeubuchungHelfer, Helfer)
{
    // In an ordinary run there is no task and the test skips itself. As the second process it gets
    // the client's folder.
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag));
    std::optional<OffeneBuchung> b = OffeneBuchung::neu(vorbelegung());
    ASSERT_TRUE(b);
    // The first process looks for this text in the output, so the wording must match its parsing.
    // It is printed once the row exists and before readiness is reported.
    std::cout << "nummer " << b->lfdNr() << std::endl;
    ZweiterProzess::bereitMeldenUndWarten();
    // Letting go of the object does not delete the row; only the hold ends. The first process
    // relies on this when it finds one abandoned row at the end.
    b.reset();
    mandantZuruecksetzen();
}

TEST_F(SchreibenTest, ZeileEinesAnderenArbeitsplatzesBleibt)
{
    std::optional<OffeneBuchung> meine = OffeneBuchung::neu(vorbelegung());
    ASSERT_TRUE(meine);
    // Marked like a new booking but inserted by plain SQL, so there is no OffeneBuchung behind it.
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Neubuchung) VALUES (50, True)"));   // nobody holds it
    {
        ZweiterProzess anderer(kHelfer, ordner.path());
        ASSERT_TRUE(anderer.bereit());
        // While the other workstation types, only the abandoned row goes; ours and theirs stay.
        EXPECT_EQ(verwaisteNeubuchungenEntfernen(), 1);
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Neubuchung = True")).toInt(), 2);
        // A third reservation while the other two are held, to see that numbers stay distinct
        // across processes.
        std::optional<OffeneBuchung> noch = OffeneBuchung::neu(vorbelegung());
        ASSERT_TRUE(noch);
        anderer.senden("fertig");
        const QByteArray aus = anderer.abwarten();
        // Skips the 7 characters of "nummer " and reads up to the line end, since the test
        // framework prints around it. Text that is no number gives 0, which the next check reports
        // together with the whole output.
        const int ihre = aus.mid(aus.indexOf("nummer ") + 7).split('\n').value(0).toInt();
        EXPECT_GT(ihre, 0) << aus.toStdString();
        EXPECT_NE(ihre, meine->lfdNr());
        EXPECT_NE(ihre, noch->lfdNr());
        EXPECT_NE(meine->lfdNr(), noch->lfdNr());
        // Removed here so that the last count covers the other process's row alone; meine is still
        // held and is not counted.
        noch->verwerfen();
    }
    // Its process ended: its row is abandoned now.
    EXPECT_EQ(verwaisteNeubuchungenEntfernen(), 1);
}

// Another workstation (a second connection) deletes an account or the person after this one chose
// them; the save reads them as stored inside its transaction. A new booking names all of them, a
// change only what it changes: a booking stored before on an account gone since keeps it.
TEST_F(SchreibenTest, AnAccountOrPersonDeletedThereRefusesTheSave)
{
    const QString korrigieren = QStringLiteral("\r\rBitte korrigieren Sie die Eingabe.");
    const struct Fall {
        const char* name;
        bool aendern;                  // a change of booking 1 (1200 / 4910, stored before 4910 went) instead of a new one
        QVariantMap geaendert;         // over felder("R1")
        // Null when nothing is deleted between choice and save.
        const char* dort;              // deleted there after the choice
        bool ok;
        // Expected name of the journal field whose account is gone. It is empty for the deleted
        // person too, since that save fails later, at the open item, with error 3201.
        const char* fehlendesKonto;
        QStringList meldungen;
    } faelle[] = {
        {"new booking, counter account deleted", false, {}, "DELETE * FROM Konten WHERE KontoNr = '8400'", false, "Gegenkonto",
         {QStringLiteral("Das Konto für das Gegenkonto fehlt!") + korrigieren}},
        {"new booking, own account deleted", false, {}, "DELETE * FROM Konten WHERE KontoNr = '1200'", false, "Ausgangskonto",
         {QStringLiteral("Das Konto für das Ausgangskonto fehlt!") + korrigieren}},
        {"new booking, VAT account deleted", false,
         {{QStringLiteral("UStKonto"), QStringLiteral("4910")}, {QStringLiteral("UStBetrag"), QVariant::fromValue(geld(19))}},
         "DELETE * FROM Konten WHERE KontoNr = '4910'", false, "UStKonto",
         {QStringLiteral("Für den USt-Betrag ist kein USt-Konto angegeben!") + korrigieren}},
        {"new booking, empty VAT account", false, {{QStringLiteral("UStKonto"), QString()}}, "DELETE * FROM Konten WHERE KontoNr = '4910'",
         true, "", {}},
        {"new booking, person deleted", false, {}, "DELETE * FROM Personenkonten WHERE OPKontoNr = '10001'", false, "",
         {QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!\rOP-Bereich(OP-Vorgang)\r\rNr: 3201\rBeschreibung: Sie können "
                         "keinen Datensatz hinzufügen oder ändern, da ein Datensatz in der Tabelle 'Personenkonten' mit diesem Datensatz "
                         "in Beziehung stehen muss.")}},
        {"change of an amount, keeping an account gone before", true, {{QStringLiteral("Gegenkonto"), QStringLiteral("4910")}}, nullptr,
         true, "", {}},
        {"change onto an account deleted there", true, {{QStringLiteral("Gegenkonto"), QStringLiteral("8400")}},
         "DELETE * FROM Konten WHERE KontoNr = '8400'", false, "Gegenkonto",
         {QStringLiteral("Das Konto für das Gegenkonto fehlt!") + korrigieren}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case starts from the same tables. Journal and OPVorgang are emptied before the
        // accounts and persons their rows refer to.
        ausfuehren(QStringLiteral("DELETE FROM Journal"));
        ausfuehren(QStringLiteral("DELETE FROM OPVorgang"));
        ausfuehren(QStringLiteral("DELETE FROM Konten"));
        ausfuehren(QStringLiteral("DELETE FROM Personenkonten"));
        stammAnlegen();
        std::optional<OffeneBuchung> b;
        if (f.aendern) {
            // Booked on 4910 when it was there; it was deleted since, past the program.
            buchen({1, QDate(2020, 4, 2), "1200", "4910", "", 100, 100, 0, false, "", "", "", "B1"});
            // Deleted before the booking is opened, so the stored row already names a missing
            // account. Keeping 4910 is then accepted, while moving to a deleted 8400 is refused.
            ausfuehren(QStringLiteral("DELETE FROM Konten WHERE KontoNr = '4910'"));
            b = OffeneBuchung::aendern(1);
        } else {
            b = OffeneBuchung::neu(vorbelegung());
        }
        ASSERT_TRUE(b);
        QVariantMap werte = felder(QStringLiteral("R1"));
        // Booking 1 was stored without an open item, so a change of it must not bring one in from
        // felder().
        if (f.aendern)
            for (const char* op : {"OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt", "OPZahlungsArt", "OPVorgangsDatum", "OPFaelligDatum"})
                werte.remove(QString::fromLatin1(op));
        // insert replaces a value already there, so the entries of the case win over felder().
        for (auto it = f.geaendert.cbegin(); it != f.geaendert.cend(); ++it) werte.insert(it.key(), it.value());
        // Built before the deletion: the accounts were still there when the user chose them.
        const BuchungsPaar paar = paarVon(*b, werte);
        if (f.dort) {
            // Opens the same database file a second time and closes it before the save. With
            // dbFailOnError a failing delete raises an error instead of passing unnoticed.
            db::Database dort = db::workspace().OpenDatabase(datenbank().Name());
            dort.Execute(QString::fromUtf8(f.dort), db::dbFailOnError);
            dort.Close();
        }
        antworten->clear();
        EXPECT_EQ(b->schreiben(werte, paar), f.ok);
        EXPECT_EQ(b->fehlendesKonto(), QString::fromUtf8(f.fehlendesKonto));
        EXPECT_EQ(antworten->texte(), f.meldungen);
        // Success and refusal alike must leave no transaction open, or the next case would run
        // inside it.
        EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
        const QVariant brutto = wert(QStringLiteral("SELECT Brutto FROM Journal WHERE LfdNr = %1").arg(b->lfdNr()));
        if (f.ok) {
            // 119 for a change as well: felder() replaces the stored 100.
            EXPECT_EQ(alsGeld(brutto), geld(119));
        } else {
            // Nothing of the save remains: a new booking is still unfinished, a change as stored.
            if (f.aendern) EXPECT_EQ(alsGeld(brutto), geld(100));
            else EXPECT_TRUE(vb::IsNull(brutto));
            EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), 0);
        }
        b->verwerfen();
    }
}
