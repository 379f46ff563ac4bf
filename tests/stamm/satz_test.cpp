/*
 * Checks, saves and deletes master records against a real database. A test typically puts a
 * recordset on a row, fills a Speicherauftrag with the fields and the key as it was before, queues
 * the answers to the message boxes, calls datensatzPruefen, datensatzSpeichern or
 * datensatzLoeschen, and reads tables and messages back. Order matters: a changed record needs its
 * edit opened first, and answers and refusing triggers must be in place before the call. The save
 * also writes into the order, whose old key follows a successful renumbering.
 */
#include "stamm/satz.h"

#include "core/mandant.h"
#include "core/zeitraum.h"
#include "platform/db/workspace.h"
#include "platform/meldung/modalschleife.h"
#include "platform/vb/fehler.h"
#include "stamm/modus.h"
#include "stammfixture.h"

using namespace stamm;

namespace {
vb::Currency c(double d) { return vb::Currency::fromDouble(d); }

// Fills the parts that the tests share. The key before the change is left out, because accounts
// carry it as text in schluesselAlt and templates as a number in alteVorlagenNr; a test that
// changes a record has to set the right one.
Speicherauftrag auftrag(int art, bool neu, QVariantMap felder)
{
    Speicherauftrag a;
    a.art = art;
    a.neu = neu;
    a.titel = modus(art)->MaskenTitel;
    a.felder = std::move(felder);
    return a;
}
} // namespace

class Stammsatz : public StammTest {
protected:
    // Account 4000 opened for a change, as "Ändern" leaves it.
    db::Recordset konten() { return bearbeiten(QStringLiteral("SELECT * FROM Konten  ORDER BY KontoNr ASC"), QStringLiteral("KontoNr = '4000'")); }
    // Returns the recordset standing on the row with its edit open, which is the state a save of a
    // changed record starts from. EXPECT is used because the ASSERT macros return without a value
    // and so can't stand in a function that returns one.
    db::Recordset bearbeiten(const QString& sql, const QString& kriterium)
    {
        db::Recordset rs = zeile(sql, kriterium);
        EXPECT_TRUE(datensatzBearbeiten(rs));
        return rs;
    }
    QString kontoSQL(const QString& tabelle, const QString& feld, const QString& nr)
    {
        // The number goes between the quotes as it is, so it must not contain a quote itself.
        return QStringLiteral("SELECT Count(*) FROM ") + tabelle + QStringLiteral(" WHERE ") + feld + QStringLiteral(" = '") + nr
            + u'\'';
    }
    // Where account 4000 is referenced, as counts per table and field.
    QList<int> verweiseAuf(const QString& nr)
    {
        // The tests compare this list by position: the account's own row, accounts naming it in
        // AutomatikUSt, bookings, templates, yearly values. For 4000 the fixture gives {1, 1, 1,
        // 1, 2}, the 2 being its two years in Kontenwerte.
        return {anzahl(kontoSQL(QStringLiteral("Konten"), QStringLiteral("KontoNr"), nr)),
                anzahl(kontoSQL(QStringLiteral("Konten"), QStringLiteral("AutomatikUSt"), nr)),
                anzahl(kontoSQL(QStringLiteral("Journal"), QStringLiteral("Gegenkonto"), nr)),
                anzahl(kontoSQL(QStringLiteral("Buchungsvorlagen"), QStringLiteral("Gegenkonto"), nr)),
                anzahl(kontoSQL(QStringLiteral("Kontenwerte"), QStringLiteral("KontoNr"), nr))};
    }
};

TEST_F(Stammsatz, RenumberingAnAccountMovesEverythingPointingAtIt)
{
    db::Recordset rs = konten();
    Speicherauftrag a = auftrag(ArtKonten, false, {{QStringLiteral("KontoNr"), QStringLiteral("4010")},
                                                   {QStringLiteral("Bezeichnung"), QStringLiteral("Instandhaltung")}});
    a.schluesselAlt = QStringLiteral("4000");
    // Queued before the save, since changing a key raises a question and the answer decides
    // whether the save goes on.
    antworten->antworten = {ui::vbYes};
    ASSERT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Gespeichert);
    EXPECT_TRUE(antworten->meldungen.front().text.startsWith(QStringLiteral("Die Konto-Nr wurde geändert!")));
    EXPECT_EQ(antworten->meldungen.front().defaultButton(), ui::vbDefaultButton1);
    // The five counts have moved as a whole. Together with the zeros for 4000 this shows that
    // nothing was copied and nothing left behind.
    EXPECT_EQ(verweiseAuf(QStringLiteral("4010")), (QList<int>{1, 1, 1, 1, 2}));
    EXPECT_EQ(verweiseAuf(QStringLiteral("4000")), (QList<int>{0, 0, 0, 0, 0}));
    // The order now carries the stored key. A second save with the same order would otherwise look
    // like another renumbering, starting from a number that is gone.
    EXPECT_EQ(a.schluesselAlt, QStringLiteral("4010"));
}

TEST_F(Stammsatz, FailedRenumberingLeavesRowAndReferencesAsBefore)
{
    // Refuses every update of Journal, so the failure comes from a table that has to follow the
    // new number and not from the account's own row.
    verweigern(datenbank(), QStringLiteral("journal_fest"), QStringLiteral("BEFORE UPDATE ON Journal"), QStringLiteral("1"));
    db::Recordset rs = konten();
    Speicherauftrag a = auftrag(ArtKonten, false, {{QStringLiteral("KontoNr"), QStringLiteral("4010")}});
    a.schluesselAlt = QStringLiteral("4000");
    // The order also carries an opening balance of 999 for 2020. It belongs to the same save, so
    // it must vanish with the rest: further down the stored value is still 20.
    a.mitAB = true;
    a.wertejahr = 2020;
    a.abSoll = c(999);
    antworten->antworten = {ui::vbYes};
    EXPECT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Fehlgeschlagen);
    EXPECT_TRUE(antworten->texte().last().startsWith(QStringLiteral("Beim Ändern der mit der Konto-Nr verbundenen Daten")));
    EXPECT_EQ(verweiseAuf(QStringLiteral("4000")), (QList<int>{1, 1, 1, 1, 2}));
    EXPECT_EQ(verweiseAuf(QStringLiteral("4010")), (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT ABSoll FROM Kontenwerte WHERE KontoNr = '4000' AND Buchungsjahr = 2020"))), c(20));
    // The old key must not advance on failure. The next attempt has to recognize 4010 as a change
    // from 4000 again.
    EXPECT_EQ(a.schluesselAlt, QStringLiteral("4000"));
    // A transaction left open here would swallow the writes that follow and keep other
    // workstations waiting.
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    // The change stays open for the user to go on or cancel.
    EXPECT_EQ(rs.EditMode(), db::dbEditInProgress);
}

TEST_F(Stammsatz, KeyChecksOfAccountsAndPersonAccounts)
{
    struct Fall {
        const char* name;
        int art;
        bool neu;
        const char* alt;
        const char* neuerSchluessel;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"new account on a taken number", ArtKonten, true, "", "1200",
         "Die angegebene Konto-Nr ist bereits vorhanden!\rBitte geben Sie eine noch nicht vorhandene Konto-Nr ein und speichern dann erneut."},
        {"changed account number taken", ArtKonten, false, "4000", "1200",
         "Die geänderte Konto-Nr ist bereits vorhanden!\rBitte geben Sie eine noch nicht vorhandene bzw. die alte Konto-Nr ein und speichern dann erneut."},
        {"changed person number taken", ArtPersonenkonten, false, "10001", "10002",
         "Die geänderte Personenkonto-Nr ist bereits vorhanden!\rBitte geben Sie eine noch nicht vorhandene bzw. die alte Konto-Nr ein und speichern dann erneut."},
        {"new account without a number", ArtKonten, true, "", "",
         "Bitte geben Sie eine Konto-Nr ein und speichern dann erneut."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        antworten->clear();
        // The key field comes from the kind's description, so one table of cases covers KontoNr
        // and OPKontoNr alike.
        Speicherauftrag a = auftrag(f.art, f.neu, {{modus(f.art)->SchluesselFeld, QString::fromUtf8(f.neuerSchluessel)}});
        a.schluesselAlt = QString::fromUtf8(f.alt);
        QString fokus;
        EXPECT_EQ(datensatzPruefen(a, &fokus), Ergebnis::Abgelehnt);
        // The whole list is compared, so a second box after the first refusal would fail the test
        // as well.
        EXPECT_EQ(antworten->texte(), QStringList{QString::fromUtf8(f.meldung)});
        // A refusal also names the field the form should put the cursor in.
        EXPECT_EQ(fokus, modus(f.art)->SchluesselFeld);
    }
    // An untouched key is not sought again, so the row never meets itself.
    Speicherauftrag a = auftrag(ArtKonten, false, {{QStringLiteral("KontoNr"), QStringLiteral("4000")}});
    a.schluesselAlt = QStringLiteral("4000");
    // From the check alone, Gespeichert means passed: no recordset is involved and nothing is
    // written. The focus pointer may be null when the caller doesn't need the field.
    EXPECT_EQ(datensatzPruefen(a, nullptr), Ergebnis::Gespeichert);
}

TEST_F(Stammsatz, ChangedKeyIsDroppedWhenClosingOrDeclined)
{
    Speicherauftrag a = auftrag(ArtKonten, false, {{QStringLiteral("KontoNr"), QStringLiteral("4010")}});
    a.schluesselAlt = QStringLiteral("4000");
    // While the window is closing, a changed key isn't offered as a question. The user is told,
    // and the result is Verworfen.
    a.schliessen = true;
    db::Recordset rs = konten();
    EXPECT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Verworfen);
    EXPECT_TRUE(antworten->texte().front().startsWith(QStringLiteral("Beim Schließen des Fensters und gleichzeitiger Änderung der\r")));
    a.schliessen = false;
    // With the window staying open the same change is asked about. A No gives Abgelehnt, which a
    // caller can tell apart from Verworfen.
    antworten->antworten = {ui::vbNo};
    EXPECT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Abgelehnt);
    // Neither way may have written the new number, which covers both calls above.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Konten WHERE KontoNr = '4010'")), 0);
}

TEST_F(Stammsatz, NewAccountWithOpeningBalanceAndEmptyNumbersAsNull)
{
    // Unlike for a change, no edit is opened beforehand; the order's neu flag tells the save to
    // add a row.
    db::Recordset rs = liste(QStringLiteral("SELECT * FROM Konten  ORDER BY KontoNr ASC"));
    Speicherauftrag a = auftrag(ArtKonten, true, {{QStringLiteral("KontoNr"), QStringLiteral("4100")},
                                                  {QStringLiteral("Bezeichnung"), QStringLiteral("Strom")},
                                                  {QStringLiteral("Kontoart"), QStringLiteral("A")},
                                                  {QStringLiteral("UStProzent"), QVariant()}});
    // The old key equals the new one, so there is no renumbering to ask about. The empty message
    // list further down depends on this.
    a.schluesselAlt = QStringLiteral("4100");
    a.mitAB = true;
    a.wertejahr = 2020;
    a.abHaben = c(12.5);
    ASSERT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Gespeichert);
    EXPECT_TRUE(antworten->texte().isEmpty());
    EXPECT_EQ(wert(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '4100'")).toString(), QStringLiteral("Strom"));
    // The invalid variant given for UStProzent has to be stored as Null and not as 0, which would
    // be a real rate.
    EXPECT_FALSE(wert(QStringLiteral("SELECT UStProzent FROM Konten WHERE KontoNr = '4100'")).isValid());
    // The opening balance is written in the same save, under the new number and the year given in
    // wertejahr.
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT ABHaben FROM Kontenwerte WHERE KontoNr = '4100' AND Buchungsjahr = 2020"))), c(12.5));
}

TEST_F(Stammsatz, RenumberingAPersonAccountMovesItsOpenItemsAndBookings)
{
    db::Recordset rs = bearbeiten(QStringLiteral("SELECT * FROM Personenkonten ORDER BY OPKontoNr ASC"), QStringLiteral("OPKontoNr = '10001'"));
    Speicherauftrag a = auftrag(ArtPersonenkonten, false, {{QStringLiteral("OPKontoNr"), QStringLiteral("10009")},
                                                           {QStringLiteral("Zahlungsart"), QString()}});
    a.schluesselAlt = QStringLiteral("10001");
    antworten->antworten = {ui::vbYes};
    ASSERT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Gespeichert);
    // The open item and the booking both name the person account by its number, so they have to
    // change together with it.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM OPVorgang WHERE OPKontoNr = '10009'")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Journal WHERE OPKontoNr = '10009'")), 1);
    EXPECT_FALSE(wert(QStringLiteral("SELECT Zahlungsart FROM Personenkonten WHERE OPKontoNr = '10009'")).isValid());
}

TEST_F(Stammsatz, TemplateChecks)
{
    // Only the contra account and the VAT account are equal here, 4000 each. It takes all three to
    // be different, not just a pair.
    Speicherauftrag gleich = auftrag(ArtVorlagen, true, {{QStringLiteral("Nr"), 5}, {QStringLiteral("Ausgangskonto"), QStringLiteral("1200")},
                                                         {QStringLiteral("Gegenkonto"), QStringLiteral("4000")},
                                                         {QStringLiteral("UStKonto"), QStringLiteral("4000")}});
    QString fokus;
    EXPECT_EQ(datensatzPruefen(gleich, &fokus), Ergebnis::Abgelehnt);
    EXPECT_EQ(antworten->texte().last(), QStringLiteral("Die Konten für Ausgangs-, Gegen- u. Umsatzsteuer-Konto\rmüssen "
                                                        "unterschiedlich zugewiesen sein!\r\rBitte korrigieren Sie die Eingabe."));
    // The focus goes to the first of the three account fields, although 1200 itself is not one of
    // the doubled ones.
    EXPECT_EQ(fokus, QStringLiteral("Ausgangskonto"));

    // Template 1 is to become 2, which exists. Because the window is closing, the message says
    // that saving is broken off and doesn't ask for another number.
    Speicherauftrag vergeben = auftrag(ArtVorlagen, false, {{QStringLiteral("Nr"), 2}});
    vergeben.alteVorlagenNr = 1;
    vergeben.schliessen = true;
    EXPECT_EQ(datensatzPruefen(vergeben, &fokus), Ergebnis::Abgelehnt);
    EXPECT_EQ(antworten->texte().last(),
              QStringLiteral("Die geänderte Vorlagen-Nr ist bereits vorhanden!\rDas Speichern muß daher abgebrochen werden."));
    Speicherauftrag ohneNr = auftrag(ArtVorlagen, true, {{QStringLiteral("Nr"), QVariant()}});
    EXPECT_EQ(datensatzPruefen(ohneNr, &fokus), Ergebnis::Abgelehnt);
    EXPECT_EQ(fokus, QStringLiteral("Nr"));

    // Without a VAT account the rate goes to 0 and the amounts follow.
    Speicherauftrag ohneUSt = auftrag(ArtVorlagen, true, {{QStringLiteral("Nr"), 7}, {QStringLiteral("UStProzent"), 19.0},
                                                          {QStringLiteral("Rechenart"), QStringLiteral("B")},
                                                          {QStringLiteral("Brutto"), QVariant::fromValue(c(119))},
                                                          {QStringLiteral("UStBetrag"), QVariant::fromValue(c(19))},
                                                          {QStringLiteral("Netto"), QVariant::fromValue(c(100))}});
    // The check isn't read-only: it corrects the order's fields before they are saved. With the
    // rate at 0 and kind B the net follows the gross, so 100 becomes 119.
    EXPECT_EQ(datensatzPruefen(ohneUSt, nullptr), Ergebnis::Gespeichert);
    EXPECT_EQ(ohneUSt.felder.value(QStringLiteral("UStProzent")).toDouble(), 0.0);
    EXPECT_EQ(ohneUSt.felder.value(QStringLiteral("Netto")).value<vb::Currency>(), c(119));
}

TEST_F(Stammsatz, ScheduleTwelveMonthsAddsOnlyMissingOnes)
{
    QList<Dauerzeile> zeilen = dauerbuchungenLesen(1);
    ASSERT_EQ(zeilen.size(), 2);
    // The return value is the number of rows added: the template has two months, so ten are
    // missing.
    EXPECT_EQ(jahresDauerbuchungenErgaenzen(zeilen), 10);
    // Months already present are skipped, which makes a second call harmless.
    EXPECT_EQ(jahresDauerbuchungenErgaenzen(zeilen), 0);
    EXPECT_EQ(zeilen.size(), 12);
    // The rows come out in month order, so index 6 is July. Its day 15, its posted mark and its
    // position 1 in the rows read are kept, not replaced by a generated row.
    EXPECT_EQ(zeilen[6], (Dauerzeile{7, 15, true, 1}));
    EXPECT_TRUE(dauerbuchungenLesen(-1).isEmpty());
    // Months end at 12; days run from 1 to 31 without regard to the month.
    EXPECT_FALSE(dauerMonatGueltig(13));
    EXPECT_FALSE(dauerTagGueltig(0));
    EXPECT_TRUE(dauerTagGueltig(31));
}

// Twelve rows made in an edit that is cancelled leave nothing; made again and saved: twelve.
TEST_F(Stammsatz, ScheduleRowsBelongToTheEditAndFollowANewNumber)
{
    QList<Dauerzeile> zeilen = dauerbuchungenLesen(2);
    jahresDauerbuchungenErgaenzen(zeilen);   // cancelled: never written
    // The rows exist only in the list in memory until a save takes them along, so dropping the
    // list is all that cancelling needs.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 2")), 0);

    zeilen = dauerbuchungenLesen(2);
    jahresDauerbuchungenErgaenzen(zeilen);
    // Called twice on purpose: pressing the button again must not lead to 24 rows.
    jahresDauerbuchungenErgaenzen(zeilen);
    db::Recordset rs = bearbeiten(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr ASC"), QStringLiteral("Nr = 2"));
    Speicherauftrag a = auftrag(ArtVorlagen, false, {{QStringLiteral("Nr"), 9}, {QStringLiteral("UStKonto"), QString()}});
    a.alteVorlagenNr = 2;
    // The schedule is handed over together with the new number, and its rows must be stored under
    // 9, not under the 2 they were read for.
    a.dauer = zeilen;
    ASSERT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Gespeichert);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 9")), 12);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 2")), 0);
    // As with accounts, the order takes over the stored number after success.
    EXPECT_EQ(a.alteVorlagenNr, 9);

    // Renumbering without touching the schedule carries it along.
    db::Recordset rs1 = bearbeiten(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr ASC"), QStringLiteral("Nr = 1"));
    Speicherauftrag b = auftrag(ArtVorlagen, false, {{QStringLiteral("Nr"), 4}, {QStringLiteral("UStKonto"), QString()}});
    // No schedule is set on this order. That must mean untouched and not empty, or the two entries
    // would be deleted instead of moving to number 4.
    b.alteVorlagenNr = 1;
    ASSERT_EQ(datensatzSpeichern(rs1, b, nullptr), Ergebnis::Gespeichert);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 4")), 2);
}

// A row another workstation holds that a changed number has to follow (a template naming the
// account, a schedule entry of the template): nothing of the change is stored, and the message is
// shown only once the save's transaction has ended, so that no other workstation's write waits
// behind the box.
TEST_F(Stammsatz, AHeldReferenceIsToldAfterTheTransaction)
{
    struct Fall {
        const char* name;
        const char* gehalten;   // the row held elsewhere
        const char* meldung;
    };
    const Fall faelle[] = {
        {"account", "SELECT * FROM Buchungsvorlagen WHERE Gegenkonto = '4000'", "Beim Ändern der mit der Konto-Nr verbundenen Daten"},
        {"template", "SELECT * FROM Dauerbuchungen WHERE VorlagenNr = 1", "Beim Ändern der mit der Vorlagen-Nr verbundenen Daten"},
    };
    // A second connection to the same file plays the other workstation; locks held through it work
    // against the connection under test.
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Compared as std::string, because comparing the pointer with the literal would compare
        // addresses.
        const bool konto = std::string(f.name) == "account";
        // Taken before the save and compared after it, so the case needs no fixed numbers of its
        // own.
        const QList<int> verweise = verweiseAuf(QStringLiteral("4000"));
        const int plan = anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1"));
        // Pessimistic locking takes the lock at Edit already, not first at Update. The row is
        // therefore held from the next Edit until CancelUpdate.
        db::Recordset gehalten = anderer.OpenRecordset(QString::fromUtf8(f.gehalten), db::dbOpenDynaset, 0, db::dbPessimistic);
        ASSERT_FALSE(gehalten.Eof());
        gehalten.Edit();
        db::Recordset rs = konto ? konten() : bearbeiten(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr ASC"), QStringLiteral("Nr = 1"));
        Speicherauftrag a = konto ? auftrag(ArtKonten, false, {{QStringLiteral("KontoNr"), QStringLiteral("4010")}})
                                  : auftrag(ArtVorlagen, false, {{QStringLiteral("Nr"), 4}, {QStringLiteral("UStKonto"), QString()}});
        if (konto) a.schluesselAlt = QStringLiteral("4000");
        else a.alteVorlagenNr = 1;
        antworten->clear();
        antworten->antworten = {ui::vbYes};
        QList<int> transaktionen;   // open while each box waits
        // The hook runs for each box while it waits and notes how deep the transactions are nested
        // at that moment. It holds a reference to the list above, so it must be removed before the
        // loop body ends.
        ui::modalSchleife() = [&](const ui::Meldung&) { transaktionen << db::workspace().transaktionsTiefe(); };
        EXPECT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Fehlgeschlagen);
        ui::modalSchleife() = nullptr;
        // Released before the ASSERT, which would leave the test at once if it failed.
        gehalten.CancelUpdate();
        ASSERT_FALSE(antworten->texte().isEmpty());
        EXPECT_TRUE(antworten->texte().last().startsWith(QString::fromUtf8(f.meldung))) << antworten->texte().last().toStdString();
        EXPECT_TRUE(antworten->texte().last().contains(QStringLiteral("3260")));
        // This takes in the question before the save as well as the error message after it: no box
        // may appear while a transaction is open.
        for (const int t : transaktionen) EXPECT_EQ(t, 0);
        EXPECT_EQ(verweiseAuf(QStringLiteral("4000")), verweise);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1")), plan);
        // Number 4 would be the renumbered template. In the account case it holds trivially.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Buchungsvorlagen WHERE Nr = 4")), 0);
        // A failed save leaves the change open, so it is dropped here before the next case works
        // on the same file. An error raised by the cancel itself doesn't stop the test.
        vb::weiterBeiFehler([&] { rs.CancelUpdate(); });
    }
}

TEST_F(Stammsatz, DeletingChecksBookingsAndUse)
{
    struct Fall {
        const char* name;
        int art;
        const char* sql;
        const char* kriterium;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"account with bookings", ArtKonten, "SELECT * FROM Konten ", "KontoNr = '4000'",
         "Auf dem Konto sind bereits Beträge verbucht!\rDas Konto wurde zuletzt bebucht am: 05.03.2020\r\rEs ist daher keine Löschung möglich."},
        {"VAT account counts too", ArtKonten, "SELECT * FROM Konten ", "KontoNr = '1576'",
         "Auf dem Konto sind bereits Beträge verbucht!\rDas Konto wurde zuletzt bebucht am: 05.03.2020\r\rEs ist daher keine Löschung möglich."},
        {"person in an occupancy", ArtPersonenkonten, "SELECT * FROM Personenkonten", "OPKontoNr = '10001'", nullptr},
    };
    // Takes the person account out of the bookings. Otherwise the booking would be a reason for
    // refusal too, and the third case wouldn't reach the occupancy.
    ausfuehren(QStringLiteral("UPDATE Journal SET OPKontoNr = Null"));
    // Uses 1576 only as the VAT account, neither as account nor as contra account, so the second
    // case proves that this column is searched as well.
    buchen({2, QDate(2020, 3, 5), QStringLiteral("1200"), QStringLiteral("8400"), QStringLiteral("1576"), 10, 10, 0, false, {}, {}, {}, {}});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        antworten->clear();
        db::Recordset rs = zeile(QString::fromUtf8(f.sql), QString::fromUtf8(f.kriterium));
        const QVariantMap werte = kopierwerte(rs, ArtKonten);
        EXPECT_FALSE(datensatzLoeschen(rs, f.art, werte, QStringLiteral("Konten")));
        // Exactly one box: the refusal comes without first asking whether to delete.
        ASSERT_EQ(antworten->meldungen.size(), 1u);
        // A null meldung means that only the end of the text is compared.
        if (f.meldung) EXPECT_EQ(antworten->texte().front(), QString::fromUtf8(f.meldung));
        else EXPECT_TRUE(antworten->texte().front().endsWith(QStringLiteral("Es ist daher keine Löschung möglich.")));
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personenkonten")), 2);
    // A person account whose only use is an open item is refused too.
    ausfuehren(QStringLiteral("DELETE * FROM Belegung"));
    antworten->clear();
    // With bookings and occupancy gone, the open item is the one use left and gets its own
    // message.
    db::Recordset rs = zeile(QStringLiteral("SELECT * FROM Personenkonten"), QStringLiteral("OPKontoNr = '10001'"));
    EXPECT_FALSE(datensatzLoeschen(rs, ArtPersonenkonten, kopierwerte(rs, ArtPersonenkonten), QStringLiteral("Personenkonto")));
    EXPECT_TRUE(antworten->texte().front().startsWith(QStringLiteral("Zu dem Personenkonto sind noch OP-Vorgänge vorhanden!")));
}

TEST_F(Stammsatz, DeletingTakesDependentRowsInOneTransaction)
{
    // Without bookings the account may be deleted; otherwise the check from the test above would
    // refuse it.
    ausfuehren(QStringLiteral("DELETE * FROM Journal"));
    db::Recordset rs = konten();
    antworten->antworten = {ui::vbYes};
    ASSERT_TRUE(datensatzLoeschen(rs, ArtKonten, kopierwerte(rs, ArtKonten), QStringLiteral("Konten")));
    EXPECT_EQ(antworten->texte().front(),
              QStringLiteral("Möchten Sie das folgende Konto wirklich löschen?\r\rKonto: 4000   Bezeichnung: Reparaturen"));
    // Enter on the box presses the first button, so a changed default would alter what a quick key
    // press does.
    EXPECT_EQ(antworten->meldungen.front().defaultButton(), ui::vbDefaultButton1);
    // The yearly values go with the account. Left behind, they would be picked up by a new account
    // given the same number.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Kontenwerte WHERE KontoNr = '4000'")), 0);

    // The template's row cannot go: its schedule stays with it.
    verweigern(datenbank(), QStringLiteral("vorlage_fest"), QStringLiteral("BEFORE DELETE ON Buchungsvorlagen"), QStringLiteral("1"));
    db::Recordset v = zeile(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr ASC"), QStringLiteral("Nr = 1"));
    antworten->clear();
    antworten->antworten = {ui::vbYes};
    EXPECT_FALSE(datensatzLoeschen(v, ArtVorlagen, kopierwerte(v, ArtVorlagen), QStringLiteral("Vorlagen")));
    EXPECT_TRUE(antworten->texte().last().startsWith(QStringLiteral("Fehler beim Löschen: ")));
    // Both entries are still there although the template's deletion was confirmed. The schedule
    // and the template's row go together or not at all.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1")), 2);
}

TEST_F(Stammsatz, ClientRecordRefusesAFiscalStartMonthOutsideTwoToTwelve)
{
    ausfuehren(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr) VALUES (1, 'Haus', 2020)"));
    // The values next to the limits: 1 would be an ordinary calendar year, and 13 is no month.
    for (int monat : {1, 13}) {
        // -1 is how True is stored in a Yes/No field.
        Speicherauftrag a = auftrag(ArtMandant, false, {{QStringLiteral("AbweichendesGeschäftsjahr"), -1},
                                                        {QStringLiteral("AbweichenderMonat"), monat}});
        QString fokus;
        EXPECT_EQ(datensatzPruefen(a, &fokus), Ergebnis::Abgelehnt) << monat;
        EXPECT_EQ(fokus, QStringLiteral("AbweichenderMonat"));
    }
    db::Recordset rs = bearbeiten(QStringLiteral("SELECT * FROM Mandant"), QStringLiteral("MandantNr = 1"));
    Speicherauftrag a = auftrag(ArtMandant, false, {{QStringLiteral("Buchungsjahr"), 2021},
                                                    {QStringLiteral("AbweichendesGeschäftsjahr"), -1},
                                                    {QStringLiteral("AbweichenderMonat"), 7},
                                                    {QStringLiteral("Suchname"), QStringLiteral("Haus Nord")}});
    ASSERT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Gespeichert);
    // Saving alone isn't relied on to change the running program. The client's state is taken over
    // from the saved fields in a step of its own, and the period follows: 2021 with start month 7
    // begins on 1 July 2021.
    mandantZustandUebernehmen(a.felder);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2021);
    EXPECT_TRUE(mandant().GeschaeftsjahrAbweichend);
    EXPECT_EQ(mandant().GeschaeftsjahrStartmonat, 7);
    EXPECT_EQ(zeitraum().GeschaeftsjahrBeginn, QDate(2021, 7, 1));
}

TEST_F(Stammsatz, NewTemplateAndDeletedOpenItem)
{
    db::Recordset rs = liste(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr ASC"));
    Speicherauftrag a = auftrag(ArtVorlagen, true, {{QStringLiteral("Nr"), 3}, {QStringLiteral("Buchungstext"), QStringLiteral("Strom")},
                                                    {QStringLiteral("Ausgangskonto"), QStringLiteral("1200")},
                                                    {QStringLiteral("Gegenkonto"), QStringLiteral("4000")},
                                                    {QStringLiteral("UStKonto"), QStringLiteral("1576")},
                                                    {QStringLiteral("UStProzent"), 19.0}, {QStringLiteral("EA"), true}});
    // Set to the new number itself, so that the save doesn't see a renumbering.
    a.alteVorlagenNr = 3;
    // Month 3, day 10, not posted. The position is left at its default, as the row doesn't come
    // from the table.
    a.dauer = QList<Dauerzeile>{{3, 10, false}};
    ASSERT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Gespeichert);
    EXPECT_EQ(wert(QStringLiteral("SELECT UStKonto FROM Buchungsvorlagen WHERE Nr = 3")).toString(), QStringLiteral("1576"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 3 AND Tag = 10")), 1);

    db::Recordset op = zeile(QStringLiteral("SELECT * FROM OPVorgang ORDER BY VorgangsNr ASC"), QStringLiteral("VorgangsNr = 'MI-2020/03'"));
    antworten->antworten = {ui::vbNo};
    // After a No the recordset must still stand on the row, because the second call uses it again
    // without searching.
    EXPECT_FALSE(datensatzLoeschen(op, ArtOPVorgang, kopierwerte(op, ArtOPVorgang), QStringLiteral("OP-Vorgang")));
    antworten->antworten = {ui::vbYes};
    EXPECT_TRUE(datensatzLoeschen(op, ArtOPVorgang, kopierwerte(op, ArtOPVorgang), QStringLiteral("OP-Vorgang")));
    EXPECT_EQ(antworten->texte().last(), QStringLiteral("Möchten Sie den Datensatz löschen?"));
    // The open item was the only one in the table.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM OPVorgang")), 0);
}

// A changed record writes the fields whose value differs from what was shown, no others. A save
// that fails keeps the change open; a field then set back to what it showed stays as stored.
TEST_F(Stammsatz, AChangeWritesOnlyWhatDiffersFromWhatWasShown)
{
    // Builds an order for account 4000 in which the name shown is fixed as Reparaturen, while the
    // new name, the new kind and the kind shown vary. What differs between felder and gezeigt is
    // what the save may write.
    auto auftragMit = [](const char* bezeichnung, const char* kontoart, const char* gezeigteArt) {
        Speicherauftrag a = auftrag(ArtKonten, false, {{QStringLiteral("KontoNr"), QStringLiteral("4000")},
                                                       {QStringLiteral("Bezeichnung"), QString::fromUtf8(bezeichnung)},
                                                       {QStringLiteral("Kontoart"), QString::fromUtf8(kontoart)}});
        a.schluesselAlt = QStringLiteral("4000");
        a.gezeigt = {{QStringLiteral("KontoNr"), QStringLiteral("4000")}, {QStringLiteral("Bezeichnung"), QStringLiteral("Reparaturen")},
                     {QStringLiteral("Kontoart"), QString::fromUtf8(gezeigteArt)}};
        return a;
    };
    // The engine refuses any write of the name, also of its own value.
    verweigern(datenbank(), QStringLiteral("name_fest"), QStringLiteral("BEFORE UPDATE OF Bezeichnung ON Konten"), QStringLiteral("1"));
    db::Recordset rs = konten();
    // Only the kind differs, A to S. The name is passed but unchanged; if it were written all the
    // same, the trigger would make the save fail.
    Speicherauftrag a = auftragMit("Reparaturen", "S", "A");
    ASSERT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Gespeichert) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Kontoart FROM Konten WHERE KontoNr = '4000'")).toString(), QStringLiteral("S"));
    EXPECT_EQ(rs.EditMode(), db::dbEditNone);

    // The successful save closed the edit, so another change has to open it again.
    ASSERT_TRUE(datensatzBearbeiten(rs));
    // Now the name differs and the trigger refuses it. The kind shown is S, as stored by the first
    // save.
    Speicherauftrag b = auftragMit("Instandhaltung", "S", "S");
    EXPECT_EQ(datensatzSpeichern(rs, b, nullptr), Ergebnis::Fehlgeschlagen);
    EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Fehler beim Speichern der Daten!\rNr: ")));
    EXPECT_EQ(antworten->meldungen.front().titel, QStringLiteral("Konten"));
    EXPECT_EQ(rs.EditMode(), db::dbEditInProgress);

    roh(datenbank(), QStringLiteral("DROP TRIGGER name_fest"));
    // Continues in the edit that the failed save left open, with the name back at what was shown.
    // The name from the failed attempt must not linger in the open row: the test expects
    // Reparaturen to be stored, along with the kind changed from S to E.
    Speicherauftrag c = auftragMit("Reparaturen", "E", "S");
    ASSERT_EQ(datensatzSpeichern(rs, c, nullptr), Ergebnis::Gespeichert) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '4000'")).toString(), QStringLiteral("Reparaturen"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Kontoart FROM Konten WHERE KontoNr = '4000'")).toString(), QStringLiteral("E"));
}

// The schedule of a changed template: the rows removed, changed and added are written, and of a
// changed row only what changed, so the posted mark that list 802 set meanwhile stays. Changed
// meanwhile in its months and days by another workstation, the schedule is not written over.
TEST_F(Stammsatz, ScheduleWritesTheRowsTheUserChangedOnTheRowsAsStored)
{
    // A third entry, there to be removed later, so that one save covers removing, changing and
    // adding.
    ausfuehren(QStringLiteral("INSERT INTO Dauerbuchungen (VorlagenNr, Monat, Tag, Status) VALUES (1, 12, 31, False)"));
    const QList<Dauerzeile> gelesen = dauerbuchungenLesen(1);
    // The last value of a row is its position among the rows read. It ties an edited row to its
    // original even after month or day has changed.
    ASSERT_EQ(gelesen, (QList<Dauerzeile>{{1, 1, false, 0}, {7, 15, true, 1}, {12, 31, false, 2}}));
    // Posted meanwhile, as list 802 marks a posted entry.
    ausfuehren(QStringLiteral("UPDATE Dauerbuchungen SET Status = True WHERE VorlagenNr = 1 AND Status = False AND Monat = 1 AND Tag = 1"));

    // Three edits on the copy: December goes, July moves from day 15 to 20, and 5 March is added.
    // The January row is left alone and still says not posted, although the table has marked it
    // meanwhile.
    QList<Dauerzeile> bearbeitet = gelesen;
    bearbeitet.removeLast();
    bearbeitet[1].Tag = 20;
    bearbeitet.append({3, 5, false});
    db::Recordset rs = bearbeiten(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr ASC"), QStringLiteral("Nr = 1"));
    Speicherauftrag a = auftrag(ArtVorlagen, false, {{QStringLiteral("Nr"), 1}, {QStringLiteral("UStKonto"), QString()}});
    a.alteVorlagenNr = 1;
    // The save needs both lists: what was read shows what the user changed and whether the table
    // has moved on, and dauer holds the wanted result.
    a.dauerGelesen = gelesen;
    a.dauer = bearbeitet;
    ASSERT_EQ(datensatzSpeichern(rs, a, nullptr), Ergebnis::Gespeichert) << antworten->texte().join(u'|').toStdString();
    // January keeps the mark set in the table, since the user didn't touch it. July has the new
    // day and its old mark. The positions are counted afresh in month order: 0, 1, 2.
    EXPECT_EQ(dauerbuchungenLesen(1), (QList<Dauerzeile>{{1, 1, true, 0}, {3, 5, false, 1}, {7, 20, true, 2}}));

    // Another workstation adds a row while this one changes the schedule: refused, nothing written.
    const QList<Dauerzeile> vorher = dauerbuchungenLesen(1);
    // Comes after vorher was read, so the rows in the table no longer match what the order claims
    // to have seen.
    ausfuehren(QStringLiteral("INSERT INTO Dauerbuchungen (VorlagenNr, Monat, Tag, Status) VALUES (1, 2, 1, False)"));
    antworten->clear();
    db::Recordset rs2 = bearbeiten(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr ASC"), QStringLiteral("Nr = 1"));
    Speicherauftrag b = auftrag(ArtVorlagen, false, {{QStringLiteral("Nr"), 1}, {QStringLiteral("Buchungstext"), QStringLiteral("Neu")},
                                                     {QStringLiteral("UStKonto"), QString()}});
    b.alteVorlagenNr = 1;
    b.dauerGelesen = vorher;
    // Keeps only the first row, so a save that went through would delete the entries for March and
    // July.
    b.dauer = QList<Dauerzeile>{vorher[0]};
    EXPECT_EQ(datensatzSpeichern(rs2, b, nullptr), Ergebnis::Fehlgeschlagen);
    EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Fehler beim Speichern der Daten!\rNr: 3197\r"))) << antworten->texte().join(u'|').toStdString();
    // The three rows from before and the one added by the other workstation.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1")), 4);
    // The new posting text was part of the same order and must not be stored either: template and
    // schedule are saved together or not at all.
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Buchungsvorlagen WHERE Nr = 1")).toString(), QStringLiteral("Reparatur"));
}
