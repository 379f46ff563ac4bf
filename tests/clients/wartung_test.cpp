/*
 * Runs client maintenance against real database files and checks what is left in tables, on disk
 * and in the recorded message boxes: reorganising bookings, deleting a booking year, compacting,
 * copying and deleting clients. The Reorganisation tests work on the client database of their
 * fixture, the others build a data folder with MandantUmgebung. Answers and inputs are queued in a
 * ui::ScriptedScope before the run, and its messages are read afterwards. Failures are provoked
 * with triggers, a hook in the file replacement, a second process or a running restore. Hooks and
 * triggers outlive the call they are meant for, so each test that loops or runs again must remove
 * them first.
 */
#include "clients/mandantloeschen.h"
#include "clients/wartung.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "core/tagessicherung.h"
#include "mandant_umgebung.h"
#include "mandantfixture.h"
#include "platform/datei/gehalten.h"
#include "platform/db/intern.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/meldung/modalschleife.h"
#include "posting/korrektur.h"
#include "support/zweiterarbeitsplatz.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a journal row whose open item belongs to its own contra account 10001. The row is only
// filled here; buchen() stores it, so a test can still change fields in between.
JournalZeile op(int lfd, const char* vorgang, double betrag = 100)
{
    JournalZeile z;
    z.LfdNr = lfd;
    z.Belegdatum = QDate(2020, 5, 1);
    z.Ausgangskonto = QStringLiteral("1200");
    z.Gegenkonto = QStringLiteral("10001");
    // Gross equals net, so the open item is expected to carry the whole amount, 100 by default.
    z.Brutto = z.Netto = betrag;
    z.OPKontoNr = QStringLiteral("10001");
    z.OPVorgangsNr = QString::fromUtf8(vorgang);
    z.OPArt = QStringLiteral("KRN");
    return z;
}

class Reorganisation : public MandantTest {
protected:
    // The queries passed in are COUNT(*), which gives one row even when nothing matches, so "no
    // rows" arrives as 0.
    int anzahl(const QString& sql) { return wert(sql).toInt(); }
};

} // namespace

TEST_F(Reorganisation, BautOffenePostenNeuAufUndZaehltFehlerhafte)
{
    // The two passes differ only in the answer about removing faulty bookings. They share one
    // database, so each starts by emptying both tables.
    for (bool entfernen : {false, true}) {
        SCOPED_TRACE(entfernen);
        ausfuehren(QStringLiteral("DELETE FROM Journal"));
        ausfuehren(QStringLiteral("DELETE FROM OPVorgang"));
        buchen(op(1, "V1"));
        buchen(op(2, "V2"));
        // A booking without open item data: the run must neither create an item for it nor count
        // it as faulty.
        JournalZeile ohne = op(3, "");
        ohne.OPKontoNr.clear();
        ohne.OPArt.clear();
        buchen(ohne);
        // An unfinished booking and a stale open item go too.
        buchen(op(4, "V4"));
        ausfuehren(QStringLiteral("UPDATE Journal SET Neubuchung = True WHERE LfdNr = 4"));
        ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Betrag, Rest) VALUES ('9', 'ALT', 'K', 'R', 1, 1)"));
        // Created after the bookings are stored, so that only the run's own insert of V2 is
        // refused. That makes booking 2 the one faulty booking.
        verweigern(datenbank(), QStringLiteral("kein_v2"), QStringLiteral("BEFORE INSERT ON OPVorgang"), QStringLiteral("NEW.VorgangsNr = 'V2'"));

        ui::ScriptedScope s;
        // The first answer starts the run, the second decides whether faulty bookings are deleted.
        s->antworten = {ui::vbYes, entfernen ? ui::vbYes : ui::vbNo};
        BuchungsReorganisation(true);
        // Must stop the test on failure, as the third message is read next.
        ASSERT_EQ(s->meldungen.size(), 3u);
        EXPECT_EQ(s->meldungen[2].text, QStringLiteral("Es wurden 1 fehlerhafte Buchungen festgestellt") + (entfernen ? QStringLiteral(" und entfernt") : QString()));
        // Only V1 is left: ALT had no booking, V2 was refused, V4 went with its unfinished
        // booking, and row 3 has no open item.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")), 1);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM OPVorgang WHERE VorgangsNr = 'V1'")), 1);
        // Of four rows, the unfinished row 4 goes in both passes, which leaves 3. Removing the
        // faulty row 2 as well leaves 2, rows 1 and 3.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal")), entfernen ? 2 : 3);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE LfdNr = 2")), entfernen ? 0 : 1);
        // The next pass creates a trigger of the same name.
        roh(datenbank(), QStringLiteral("DROP TRIGGER kein_v2"));
    }
}

// A refused clean-up of the unfinished bookings says so only once its transaction has been rolled
// back, so that no other workstation's write waits behind the box; the rows stay.
TEST_F(Reorganisation, BereinigungMeldetIhrenFehlerNachDerTransaktion)
{
    buchen(op(1, "V1"));
    ausfuehren(QStringLiteral("UPDATE Journal SET Neubuchung = True WHERE LfdNr = 1"));
    // The condition 1 is always true, so every deletion from Journal is refused.
    verweigern(datenbank(), QStringLiteral("kein_loeschen"), QStringLiteral("BEFORE DELETE ON Journal"), QStringLiteral("1"));
    ui::ScriptedScope s;
    QList<int> transaktionen;   // open while each box waits
    // Called while a box is up. It notes the transaction depth at that moment, which could not be
    // told after the run.
    ui::modalSchleife() = [&](const ui::Meldung&) { transaktionen << db::workspace().transaktionsTiefe(); };
    NeubuchungenBereinigen();
    // The callback holds a reference to the local list, so it must not stay installed beyond this
    // test.
    ui::modalSchleife() = nullptr;
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Löschen von nicht abschlossenen Neubuchungen!\r\r")))
        << s->meldungen[0].text.toStdString();
    // One box, and no transaction open while it waited. Comparing the whole list also checks that
    // the callback really ran.
    EXPECT_EQ(transaktionen, QList<int>{0});
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal")), 1);
}

// The reorganisation and the booking-year deletion clean up inside their own transaction; a
// refused clean-up is still told only once that transaction has ended.
TEST_F(Reorganisation, BereinigungImLaufMeldetSichNachDessenTransaktion)
{
    // First pass the reorganisation, second the booking-year deletion, both with the same refused
    // clean-up.
    for (bool jahr : {false, true}) {
        SCOPED_TRACE(jahr);
        ausfuehren(QStringLiteral("DELETE FROM Journal"));
        buchen(op(1, "V1"));
        ausfuehren(QStringLiteral("UPDATE Journal SET Neubuchung = True WHERE LfdNr = 1"));
        verweigern(datenbank(), QStringLiteral("kein_loeschen"), QStringLiteral("BEFORE DELETE ON Journal"), QStringLiteral("1"));
        ui::ScriptedScope s;
        s->antworten = {ui::vbYes, ui::vbNo};
        QList<int> transaktionen;   // open while each box waits
        ui::modalSchleife() = [&](const ui::Meldung&) { transaktionen << db::workspace().transaktionsTiefe(); };
        if (jahr) BuchungsjahrLoeschen();
        else BuchungsReorganisation(true);
        ui::modalSchleife() = nullptr;
        // Has to go before the next pass, whose opening DELETE FROM Journal it would refuse.
        roh(datenbank(), QStringLiteral("DROP TRIGGER kein_loeschen"));
        QStringList texte;
        for (const auto& m : s->meldungen) texte << m.text;
        // The runs show other boxes too, so the clean-up error is searched for among the texts; it
        // must appear exactly once.
        EXPECT_EQ(texte.filter(QStringLiteral("Fehler beim Löschen von nicht abschlossenen Neubuchungen!\r\r")).size(), 1)
            << texte.join(u'|').toStdString();
        // Expects a list with one 0 for each box: three boxes would need {0, 0, 0}. One box shown
        // inside the transaction is enough to fail.
        EXPECT_EQ(transaktionen, QList<int>(s->meldungen.size(), 0));
        EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal")), 1);
    }
}

// A booking stored while its accounts and person were there, all gone since: the runs that take the
// file as it is stored ask for none of them. The reorganisation re-posts its open item and removes
// nothing, and the booking is reversed.
TEST_F(Reorganisation, ABookingNamingRowsGoneSinceIsRepostedAndReversed)
{
    buchen(op(1, "V1"));   // 1200 / 10001 with person 10001: no such account or person is stored
    ui::ScriptedScope s;
    // The second yes would permit removal, so a booking wrongly taken as faulty would be missing
    // from the count below.
    s->antworten = {ui::vbYes, ui::vbYes};
    BuchungsReorganisation(true);
    // The word comes from the message that reports faulty bookings; its absence means none was
    // counted.
    EXPECT_FALSE(s->texte().join(u'|').contains(QStringLiteral("festgestellt"))) << s->texte().join(u'|').toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal")), 1);
    // The full amount of op() is open again, so the item was posted from the stored row alone.
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Rest FROM OPVorgang WHERE OPKontoNr = '10001' AND VorgangsNr = 'V1'"))), geld(100));

    s->clear();
    db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = 1"), db::dbOpenDynaset);
    EXPECT_TRUE(KorrekturbuchungErstellen(rs));
    EXPECT_TRUE(s->meldungen.empty()) << s->texte().join(u'|').toStdString();
    // The journal held one row before, so two flagged rows mean that the original is marked along
    // with its counter-booking.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Korrekturbuchung")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")), 0);   // the item taken back to nothing
}

// With an empty journal the run still clears stale open items, and it reports no count of faulty
// bookings. Declining the first question leaves even the stale item in place.
TEST_F(Reorganisation, LeeresJournalOhneMeldung)
{
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Betrag, Rest) VALUES ('9', 'ALT', 'K', 'R', 1, 1)"));
    ui::ScriptedScope s;
    s->antworten = {ui::vbYes, ui::vbNo};
    BuchungsReorganisation(true);
    // One box fewer than in the run with a faulty booking.
    EXPECT_EQ(s->meldungen.size(), 2u);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")), 0);

    s->clear();
    s->antworten = {ui::vbNo};
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Betrag, Rest) VALUES ('9', 'ALT', 'K', 'R', 1, 1)"));
    BuchungsReorganisation(true);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")), 1);
}

TEST_F(Reorganisation, BuchungsjahrMitGeschaeftsjahrAbJuli)
{
    // With a year that starts in July, booking year 2020 runs from 1 July 2020 to 30 June 2021.
    fiskaljahrAb(7);
    int lfd = 0;
    // The dates sit on both sides of each boundary: rows 2 and 3 are the first and last day of the
    // year, rows 1 and 4 the day before and the day after.
    for (const QDate& d : {QDate(2020, 6, 30), QDate(2020, 7, 1), QDate(2021, 6, 30), QDate(2021, 7, 1)}) {
        JournalZeile z = op(++lfd, "V");
        // Gives each booking its own open item, numbered like the row, so that V1 and V4 can be
        // matched to rows 1 and 4.
        z.OPVorgangsNr = QStringLiteral("V%1").arg(lfd);
        z.Belegdatum = d;
        buchen(z);
    }
    ui::ScriptedScope s;
    s->antworten = {ui::vbYes};
    BuchungsjahrLoeschen();
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Möchten Sie\r\rdas aktuelle Buchungsjahr: 2020\rbeim aktuellen Mandanten: 1\r\rjetzt löschen?"));
    // The question is the only box: a deletion that succeeds ends without a message.
    EXPECT_EQ(s->meldungen.size(), 1u);
    // Together with the total below this proves that exactly rows 1 and 4 are left; either count
    // alone would not.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE LfdNr IN (1, 4)")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal")), 2);
    // The open items are those of the bookings that remain.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM OPVorgang WHERE VorgangsNr IN ('V1', 'V4')")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")), 2);
}

namespace {

// Every row of the tables a reorganisation touches, as text.
QString tabellenInhalt(db::Database& d)
{
    QString text;
    // Each query has a fixed order, so two dumps differ only when the data differs, not because
    // rows were written back in another sequence.
    for (const char* sql : {"SELECT * FROM Journal ORDER BY LfdNr", "SELECT * FROM OPVorgang ORDER BY OPKontoNr, VorgangsNr",
                            "SELECT * FROM Kontenwerte ORDER BY KontoNr, Buchungsjahr", "SELECT * FROM Konten ORDER BY KontoNr"}) {
        // The query heads its rows, so a row cannot be taken for one of the next table.
        text += QString::fromLatin1(sql) + u'\n';
        db::Recordset rs = d.OpenRecordset(QString::fromLatin1(sql), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.Fields().Count(); ++i) text += rs.Fields(i).Value().toString() + u'|';
            text += u'\n';
        }
    }
    return text;
}

} // namespace

// A failure in the middle of the run (a journal row that can no longer be read, open items that
// cannot be deleted) leaves every table as it was, also the unfinished bookings and the account
// values the run would have purged, and the booking-year deletion takes back its deletion too.
TEST_F(Reorganisation, FehlerMittendrinLaesstAllesWieEsWar)
{
    // One way to break a run: the trigger that causes the failure, the run to start, and how its
    // last message must begin.
    struct Fall {
        const char* name;
        const char* trigger;
        bool jahr;
        const char* meldung;
    } faelle[] = {
        {"row gone", "CREATE TRIGGER weg AFTER INSERT ON OPVorgang WHEN NEW.VorgangsNr = 'V2' BEGIN DELETE FROM Journal WHERE LfdNr = 3; END",
         false, "Die Buchungs-Reorganisation konnte nicht durchgeführt werden, es wurde nichts geändert!\rNr: 3167\r"},
        {"open items kept", "CREATE TRIGGER weg BEFORE DELETE ON OPVorgang BEGIN SELECT RAISE(ABORT, 'verweigert'); END", false,
         "Die Buchungs-Reorganisation konnte nicht durchgeführt werden, es wurde nichts geändert!\rNr: "},
        {"year", "CREATE TRIGGER weg AFTER INSERT ON OPVorgang WHEN NEW.VorgangsNr = 'V2' BEGIN DELETE FROM Journal WHERE LfdNr = 3; END",
         true, "Das Buchungsjahr konnte nicht gelöscht werden, es wurde nichts geändert!\rNr: 3167\r"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ausfuehren(QStringLiteral("DELETE FROM Journal"));
        ausfuehren(QStringLiteral("DELETE FROM OPVorgang"));
        ausfuehren(QStringLiteral("DELETE FROM Kontenwerte"));
        // Only row 4 is dated in 2020, the year to be deleted. Rows 1 to 3 stay for re-posting, so
        // in the "year" case inserting V2 still takes row 3 away from under the run.
        const QDate tage[] = {QDate(2019, 5, 1), QDate(2021, 5, 1), QDate(2021, 6, 1), QDate(2020, 5, 1)};
        for (int i = 0; i < 4; ++i) {
            JournalZeile z = op(i + 1, "V");
            z.OPVorgangsNr = QStringLiteral("V%1").arg(i + 1);
            z.Belegdatum = tage[i];
            buchen(z);
        }
        buchen(op(5, "V5"));
        ausfuehren(QStringLiteral("UPDATE Journal SET Neubuchung = True WHERE LfdNr = 5"));
        ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Betrag, Rest) VALUES ('9', 'ALT', 'K', 'R', 1, 1)"));
        ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('0815', 2020, 5, 0)"));
        // Taken once the test data is complete but before the trigger exists, so the trigger can
        // act only on what the run does.
        const QString vorher = tabellenInhalt(datenbank());
        roh(datenbank(), QString::fromUtf8(fall.trigger));

        ui::ScriptedScope s;
        s->antworten = {ui::vbYes, ui::vbYes};
        if (fall.jahr) BuchungsjahrLoeschen();
        else BuchungsReorganisation(true);
        ASSERT_FALSE(s->meldungen.empty());
        // The failure is reported last, after the questions.
        EXPECT_TRUE(s->meldungen.back().text.startsWith(QString::fromUtf8(fall.meldung))) << s->meldungen.back().text.toStdString();
        EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
        // The "open items kept" trigger would otherwise refuse the DELETE FROM OPVorgang that
        // opens the next pass.
        roh(datenbank(), QStringLiteral("DROP TRIGGER weg"));
        // Equal text means that the purged rows are back and nothing re-posted before the failure
        // has stayed.
        EXPECT_EQ(tabellenInhalt(datenbank()), vorher);
    }
}

namespace {

// Reads the client's file by its number, whichever client is open at the time.
int kontenIn(const MandantUmgebung& u, int nr)
{
    return u.abfragen(MandantDateiname(nr), QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt();
}

} // namespace

TEST(Komprimieren, FehlgeschlagenesUmbenennenBehaeltDasOriginal)
{
    MandantUmgebung u;
    u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    u.ausfuehren(QStringLiteral("TORV003.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Kasse')"));
    u.oeffnen(3);
    // The hook is called with the number of each step of the file replacement. Throwing at step 3
    // acts like a file in use, at a point where the work is already under way.
    db::detail::ersetzenHaken = [](int schritt) {
        if (schritt == 3) throw db::Fehler(db::errDateiInBenutzung, QStringLiteral("TORV003.MDB"));
    };
    ui::ScriptedScope s;
    s->antworten = {ui::vbYes};
    MandantKomprimieren();
    // The hook is global; left in place, it would make the second compaction below fail too.
    db::detail::ersetzenHaken = nullptr;
    // The question and the result.
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_TRUE(s->meldungen[1].text.startsWith(QStringLiteral("Fehler beim Komprimieren der Datenbank!")));
    // The client is open again on its untouched file, and no work file is left.
    ASSERT_TRUE(mandant().Hauptdatenbank);
    // Read through the reopened database: the one account inserted above is still there.
    EXPECT_EQ(mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Konten"), db::dbOpenSnapshot).Fields(0).Value().toInt(), 1);
    EXPECT_EQ(QDir(u.datenPfad()).entryList({QStringLiteral("Temp*")}, QDir::Files), QStringList{});

    // Same client, no hook: the failed attempt must leave nothing behind that blocks a retry.
    s->clear();
    s->antworten = {ui::vbYes};
    MandantKomprimieren();
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_TRUE(s->meldungen[1].text.startsWith(QStringLiteral("Die Komprimierung wurde erfolgreich beendet!")));
    EXPECT_TRUE(mandant().Hauptdatenbank);
}

// A link to the open client's own file, stored before the link dialog refused it, is opened with
// the client; it goes with the client, so that the compaction finds the file free and replaces it.
TEST(Komprimieren, EineGespeicherteVerbindungZumEigenenMandantenGehtMitIhm)
{
    MandantUmgebung u;
    const QString datei = u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    u.ausfuehren(QStringLiteral("TORV003.MDB"), QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES "
                                                               "('QXVerbindungsDatenbank', '%1')").arg(datei));
    u.oeffnen(3);
    // The premise of the test: without the second handle on the file, the compaction would have
    // nothing to trip over.
    ASSERT_TRUE(mandant().VerbindungsDB);
    // The inode tells which file lies under the name at the moment, or 0 if there is none.
    const auto kennung = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(datei).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t vorher = kennung();
    ui::ScriptedScope s;
    s->antworten = {ui::vbYes};
    MandantKomprimieren();
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_TRUE(s->meldungen[1].text.startsWith(QStringLiteral("Die Komprimierung wurde erfolgreich beendet!"))) << s->meldungen[1].text.toStdString();
    // Another inode under the same name shows that a new file was laid there, beyond what the
    // success message claims.
    EXPECT_NE(kennung(), vorher);
    EXPECT_TRUE(mandant().Hauptdatenbank);
}

// The files the engine holds are known by what they are, not by their names: the compaction
// lays a new file under the client's name, and a client change lets go of the old one. Neither
// leaves the old file known as held (a second name of it reads as any file), nor a descriptor.
TEST(Komprimieren, MandantenwechselUndKomprimierenLassenNichtsGehaltenZurueck)
{
    MandantUmgebung u;
    const QString drei = u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    u.mandantAnlegen(4, 2020, QStringLiteral("Vier"));
    // Counts the process's open descriptors through /proc, so it needs Linux. QDir::System is
    // needed to list entries such as sockets and pipes, whose links lead to no ordinary path.
    // Listing the folder takes a descriptor itself, but does so at each count, so only comparisons
    // mean anything.
    const auto deskriptoren = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(); };
    qsizetype anfangs = -1;
    // Repeating the cycle makes a small leak visible: one descriptor lost per round already shows
    // in the second.
    for (int runde = 0; runde < 10; ++runde) {
        SCOPED_TRACE(runde);
        u.oeffnen(3);
        mandantenliste().MandantenlisteVeraltet = true;
        MandantenlisteEinlesen();
        const QString alt = u.datenPfad() + QStringLiteral("alt.MDB");
        // A hard link, so a second name for the same file. Once the compaction has put a new file
        // under the client's name, this name still leads to the old one.
        ASSERT_EQ(::link(QFile::encodeName(drei).constData(), QFile::encodeName(alt).constData()), 0);
        EXPECT_TRUE(datei::gehalten(alt));
        ui::ScriptedScope s;
        s->antworten = {ui::vbYes};
        MandantKomprimieren();
        ASSERT_EQ(s->meldungen.size(), 2u);
        // The two names now mean different files: the old one is released, the new one is held.
        EXPECT_FALSE(datei::gehalten(alt));
        EXPECT_TRUE(datei::gehalten(drei));
        u.oeffnen(4);
        EXPECT_FALSE(datei::gehalten(drei));
        // Otherwise link() would fail in the next round because the name exists.
        ASSERT_TRUE(QFile::remove(alt));
        EXPECT_EQ(datei::zurueckgehalten(), 0);
        // The first round sets the measure, so anything opened once and then kept is already
        // counted.
        if (runde == 0) anfangs = deskriptoren();
        else EXPECT_EQ(deskriptoren(), anfangs);
    }
}

// Body of the second process. ZweiterProzess is given this test by name further down, so a rename
// has to be made in both places.
TEST(MandantZweiterArbeitsplatz, Helfer)
{
    zweiterarbeitsplatz::dateiOffenHalten();
}

TEST(Wartung, NichtWaehrendEinAndererArbeitsplatzDenMandantenOffenHat)
{
    MandantUmgebung u;
    const QString datei = u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    // The unfinished booking is bait: a run that got as far as its clean-up would delete it, and
    // the count in the loop would drop to 0.
    u.ausfuehren(QStringLiteral("TORV003.MDB"),
                 QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Neubuchung) VALUES (1, #2020-05-01#, True)"));
    u.oeffnen(3);
    ZweiterProzess anderer(QStringLiteral("MandantZweiterArbeitsplatz.Helfer"), datei);
    // The runs may start only when the other process has the file open; otherwise they would meet
    // no obstacle.
    ASSERT_TRUE(anderer.bereit());
    // The answers also fix the number of boxes expected: one question for each, plus the refusal.
    struct Fall {
        const char* name;
        std::function<void()> aufruf;
        std::vector<int> antworten;
        QString kopf;
    } faelle[] = {
        {"compaction", MandantKomprimieren, {ui::vbYes}, QStringLiteral("Fehler beim Komprimieren der Datenbank!")},
        {"reorganisation", [] { BuchungsReorganisation(true); }, {ui::vbYes, ui::vbYes}, QStringLiteral("Die Buchungs-Reorganisation ist nicht möglich!")},
        {"year", BuchungsjahrLoeschen, {ui::vbYes}, QStringLiteral("Das Buchungsjahr kann nicht gelöscht werden!")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ui::ScriptedScope s;
        s->antworten = f.antworten;
        f.aufruf();
        // For the reorganisation, two answers and the refusal make three boxes.
        ASSERT_EQ(s->meldungen.size(), f.antworten.size() + 1);
        const QString text = s->meldungen.back().text;
        EXPECT_TRUE(text.startsWith(f.kopf + QStringLiteral("\r\rDatenbank: ") + datei)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Die Datenbank ist noch an einem anderen Arbeitsplatz geöffnet:")));
        // A refused run must leave the client open, not just its file intact.
        ASSERT_TRUE(mandant().Hauptdatenbank);
        EXPECT_EQ(mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Journal"), db::dbOpenSnapshot).Fields(0).Value().toInt(), 1);
    }
    ui::ScriptedScope s;
    // Deleting the client's files is refused on the same ground, and the file stays.
    EXPECT_FALSE(MandantDateienLoeschen(3));
    EXPECT_TRUE(QFileInfo::exists(datei));
    // Only now, since the checks above depend on the other process holding the file.
    anderer.toeten();
}

TEST(Umkopieren, InNeueNummer)
{
    MandantUmgebung u;
    u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    u.mandantAnlegen(4, 2020, QStringLiteral("Vier"));
    u.ausfuehren(QStringLiteral("TORV003.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Kasse')"));
    u.oeffnen(3);
    // Inputs that must change nothing. No input at all (nullopt) and text that is not a number end
    // silently; a number in use or outside 0 to 9999 is told to the user.
    struct Fall {
        std::optional<QString> eingabe;
        QString meldung;   // empty: none
    } abgewiesen[] = {{std::nullopt, QString()}, {QStringLiteral("abc"), QString()},
                      {QStringLiteral("4"), QStringLiteral("Die Mandant-Nr ist bereits vorhanden!")},
                      {QStringLiteral("10000"), QStringLiteral("Die Mandant-Nr muss zwischen 0 und 9999 liegen!")}};
    for (const auto& f : abgewiesen) {
        ui::ScriptedScope s;
        s->eingaben = {f.eingabe};
        MandantUmkopieren();
        if (f.meldung.isEmpty()) EXPECT_TRUE(s->meldungen.empty());
        else ASSERT_TRUE(s->meldungen.size() == 1 && s->meldungen[0].text.startsWith(f.meldung));
        // After each refusal client 3 is still the current one and open.
        EXPECT_EQ(mandant().AktuelleMandantNr, 3);
        EXPECT_TRUE(mandant().Hauptdatenbank);
    }
    ui::ScriptedScope s;
    s->eingaben = {QStringLiteral("12")};
    MandantUmkopieren();
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Der neue Mandant wurde angelegt, aktiviert und umkopiert."));
    EXPECT_EQ(mandant().AktuelleMandantNr, 12);
    // Closed first, so that the files are then read from outside and not through the open client.
    HauptdatenbankSchliessen();
    EXPECT_EQ(kontenIn(u, 12), 1);
    // The number is stored inside the file as well: the copy must carry its new number 12, while
    // the source keeps 3.
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV012.MDB"), QStringLiteral("SELECT MandantNr FROM Mandant")).toInt(), 12);
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV003.MDB"), QStringLiteral("SELECT MandantNr FROM Mandant")).toInt(), 3);
}

// While another workstation restores all clients of the data folder, no copy is laid as a new
// client beside the files being restored: the user is told why, and the current client stays open.
TEST(Umkopieren, NichtWaehrendEinerRuecksicherung)
{
    MandantUmgebung u;
    u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    u.oeffnen(3);
    TestFolder andereInstallation;
    RuecksicherungsLauf lauf;
    // Begins a restore of this data folder on behalf of another installation, with client 3 as the
    // one file to replace. It stays in force until beenden() at the end.
    ASSERT_TRUE(lauf.beginnen(andereInstallation.path(), u.datenPfad(), QStringLiteral("/ablage/x.ZIP"),
                              {{u.datenPfad() + QStringLiteral("TORV003.MDB"), u.datenPfad() + QStringLiteral("TORV003.MDB.NEU"), QString()}}));
    ui::ScriptedScope s;
    s->eingaben = {QStringLiteral("12")};
    MandantUmkopieren();
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV012.MDB")));
    // The work file must not appear either: the refusal has to come before any copying starts.
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TempTORV012.MDB")));
    ASSERT_EQ(s->texte().size(), 1);
    EXPECT_TRUE(s->texte()[0].startsWith(QStringLiteral("Die Mandanten im Datenordner\r") + u.datenPfad())) << s->texte()[0].toStdString();
    EXPECT_EQ(mandant().AktuelleMandantNr, 3);
    EXPECT_TRUE(mandant().Hauptdatenbank);
    lauf.beenden();
}

TEST(MandantLoeschen, LegtDieSicherheitskopienBeiseite)
{
    MandantUmgebung u;
    u.mandantAnlegen(7);
    // Three copies belong to client 7, one with a counter after its date. TORV077 and TORV008
    // differ by one digit and show that the match takes the whole number.
    for (const char* name : {"TORV007_20240301.BAK", "TORV007_20240302.SIK", "TORV007_20240302_2.SIK", "TORV077_20240301.BAK", "TORV008_20240301.BAK"})
        u.datenOrdner.write(QString::fromUtf8(name), "kopie");
    ui::ScriptedScope s;
    // The time is passed in because it names the folder: 5 March 2024, 10:11:12 becomes
    // 20240305-101112.
    ASSERT_TRUE(MandantDateienLoeschen(7, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12))));
    EXPECT_TRUE(s->meldungen.empty());
    // The client's own file is gone as well; just the copies of the two other clients remain.
    EXPECT_EQ(QDir(u.datenPfad()).entryList(QDir::Files, QDir::Name), (QStringList{"TORV008_20240301.BAK", "TORV077_20240301.BAK"}));
    const QString beiseite = GeloeschteMandantenOrdner() + QStringLiteral("TORV007 20240305-101112");
    EXPECT_EQ(QDir(beiseite).entryList(QDir::Files, QDir::Name),
              (QStringList{"TORV007_20240301.BAK", "TORV007_20240302.SIK", "TORV007_20240302_2.SIK"}));
}

// "Gelöschte Mandanten" in the shared data folder replaced by a colleague's link to a folder of his:
// the copies of the deleted client stay in the data folder instead of going where the link points,
// and the message says why.
TEST(MandantLoeschen, LegtDieSicherheitskopienNichtDurchEinenVerweisBeiseite)
{
    MandantUmgebung u;
    TestFolder draussen;
    u.mandantAnlegen(7);
    u.datenOrdner.write(QStringLiteral("TORV007_20240301.BAK"), "kopie");
    // The folder name is used with a separator at its end, as in the test above. cleanPath takes
    // it off, since a link cannot be created under a name that ends in one.
    const QString geloeschte = QDir::cleanPath(GeloeschteMandantenOrdner());
    ASSERT_EQ(::symlink(QFile::encodeName(draussen.path()).constData(), QFile::encodeName(geloeschte).constData()), 0);
    ui::ScriptedScope s;
    // Still true: the client is deleted even though its copies could not be set aside.
    ASSERT_TRUE(MandantDateienLoeschen(7, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12))));
    ASSERT_EQ(s->texte().size(), 1);
    EXPECT_TRUE(s->texte()[0].contains(QStringLiteral(" ist ein Verweis auf einen anderen Ordner."))) << s->texte()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV007_20240301.BAK")));
    // Hidden and system entries are listed too, so that nothing at all can have been written
    // through the link unnoticed.
    EXPECT_EQ(QDir(draussen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
}
