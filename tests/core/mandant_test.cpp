/*
 * Opens, switches and closes client databases on real files, then checks the global state, the
 * messages shown and what is left in the files. Tests create clients through MandantUmgebung and
 * open them with its oeffnen or directly with MandantOeffnen, whose result comes back in ok. A
 * ScriptedScope stands in for the user and records the messages; its answers are queued before the
 * call. Because the number already open makes MandantOeffnen return at once, reopening a client
 * needs AktuelleMandantNr back at -1. The last two tests work as a pair in two processes.
 */
#include "core/mitteilungen.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/passwort.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "mandant_umgebung.h"
#include "platform/db/ablage.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "support/zweiterprozess.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>

TEST(MandantDatei, Namen)
{
    // Numbers are padded to three digits but never cut, so 1234 keeps all four. The way back gives
    // 0 when the name holds no number.
    EXPECT_EQ(MandantDateiname(5), QStringLiteral("TORV005.MDB"));
    EXPECT_EQ(MandantDateiname(12), QStringLiteral("TORV012.MDB"));
    EXPECT_EQ(MandantDateiname(1234), QStringLiteral("TORV1234.MDB"));
    EXPECT_EQ(MandantNrAusDateiname(QStringLiteral("TORV007.MDB")), 7);
    EXPECT_EQ(MandantNrAusDateiname(QStringLiteral("TORV1234.MDB")), 1234);
    EXPECT_EQ(MandantNrAusDateiname(QStringLiteral("TORVABC.MDB")), 0);
}

TEST(MandantOeffnen, LiestDenMandantensatz)
{
    MandantUmgebung u;
    // The row stores number 5 in a file named for 7, a name with surrounding blanks and a fiscal
    // year starting in month 4. The expectations below depend on these values.
    u.mandantAnlegen(7, 2020, QStringLiteral("  Haus Sonne "), 5, true, 4);
    std::vector<MandantAnzeige> anzeigen;
    // The connection is tied to this object. It is declared after anzeigen and so destroyed first,
    // which ends the connection before the vector the lambda writes to is gone.
    QObject hoerer;
    QObject::connect(&mitteilungen(), &Mitteilungen::mandantGewechselt, &hoerer,
                     [&](const MandantAnzeige& a) { anzeigen.push_back(a); });

    u.oeffnen(7);
    const auto& m = mandant();
    EXPECT_EQ(m.MandantDatei, QStringLiteral("TORV007.MDB"));
    EXPECT_EQ(m.AktuellesBuchungsjahr, 2020);
    EXPECT_TRUE(m.GeschaeftsjahrAbweichend);
    EXPECT_EQ(m.GeschaeftsjahrStartmonat, 4);
    // Booking year 2020 with start month 4 runs from 1 April 2020 to 31 March 2021, so the end
    // falls in the following calendar year.
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2020, 4, 1));   // the period is the fiscal year
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2021, 3, 31));
    for (const db::Recordset* rs : {&m.KontenTabelle, &m.KontenwerteTabelle, &m.EinstellungenTabelle,
                                    &m.PersonenkontenTabelle, &m.OPVorgangTabelle})
        EXPECT_FALSE(rs->isNothing());
    EXPECT_EQ(m.KontenwerteTabelle.Index(), QStringLiteral("Buchen"));
    EXPECT_TRUE(m.Hauptdatenbank.TableDefs().Item(QStringLiteral("Personenkonten")).Fields().contains(QStringLiteral("UStAusweisung")));

    // The file name wins over the number in the row.
    EXPECT_EQ(mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT MandantNr FROM Mandant")).Fields(0).Value().toInt(), 7);

    ASSERT_EQ(anzeigen.size(), 1u);
    // The display texts carry their own padding: two blanks around number and year, one around the
    // name. The stored "  Haus Sonne " is therefore trimmed first and then padded again.
    EXPECT_EQ(anzeigen[0].aktiverMandant, QStringLiteral("  7  "));
    EXPECT_EQ(anzeigen[0].buchungsjahr, QStringLiteral("  2020  "));
    EXPECT_EQ(anzeigen[0].suchname, QStringLiteral(" Haus Sonne "));
    EXPECT_EQ(anzeigen[0].tippMandant,
              QStringLiteral("Aktiver Mandant (Wechsel per Mausklick) Datenbank: ") + u.datenPfad() + QStringLiteral("TORV007.MDB"));
    EXPECT_TRUE(anzeigen[0].belegorientiert);

    // The same number again returns at once and leaves Ok as the caller set it.
    bool ok = false;
    MandantOeffnen(7, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(anzeigen.size(), 1u);
}

TEST(MandantOeffnen, GrenzfaelleDesMandantensatzes)
{
    MandantUmgebung u;
    // Start month 13 lies outside 1 to 12, so the client falls back to month 1 and the flag for a
    // deviating year is dropped. Client 2 has the flag set as well, but start month 1 is no
    // deviation from the calendar year; its year 1899 gives way to the current one.
    u.mandantAnlegen(1, 2020, QStringLiteral("a"), QVariant(), true, 13);
    u.mandantAnlegen(2, 1899, QStringLiteral("b"), QVariant(), true, 1);
    u.mandantAnlegen(3, 0, QStringLiteral("c"));   // Buchungsjahr Null
    u.oeffnen(1);
    EXPECT_FALSE(mandant().GeschaeftsjahrAbweichend);
    EXPECT_EQ(mandant().GeschaeftsjahrStartmonat, 1);
    u.oeffnen(2);
    EXPECT_FALSE(mandant().GeschaeftsjahrAbweichend);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, QDate::currentDate().year());
    u.oeffnen(3);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, QDate::currentDate().year());
}

TEST(MandantOeffnen, MandantOptionenMitBereichen)
{
    MandantUmgebung u;
    u.mandantAnlegen(1);
    u.mandantAnlegen(2);
    // Client 1 gets values that must not be taken over. 12, 17 and 1000 are out of range and end
    // as 0, while "2x" still counts as true because its leading number is not 0.
    for (const auto& [k, w] : std::vector<std::pair<QString, QString>>{
             {"AktuellerBelegkreislauf", "12"}, {"AktuellerZeitraum", "17"}, {"OPStandardFaelligTage", "1000"},
             {"Beleghoch", "kaputt"}, {"Belegorientiert", "0"}, {"OPBuchungsart", "2x"}})
        u.ausfuehren(QStringLiteral("TORV001.MDB"),
                     QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('%1', '%2')").arg(k, w));
    // Client 2 gets acceptable values. " 16 Tage" is read as 16, past the leading blank and up to
    // the text, and 16 is still in range where 17 was not.
    for (const auto& [k, w] : std::vector<std::pair<QString, QString>>{
             {"AktuellerBelegkreislauf", "9"}, {"AktuellerZeitraum", " 16 Tage"}, {"OPStandardFaelligTage", "14"}})
        u.ausfuehren(QStringLiteral("TORV002.MDB"),
                     QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('%1', '%2')").arg(k, w));

    u.oeffnen(1);
    // This is a copy, so it has to be fetched again after the next client is opened.
    auto o = mandant().MandantOptionen;
    EXPECT_EQ(o.AktuellerBelegkreislauf, 0);
    EXPECT_EQ(o.AktuellerZeitraum, 0);
    EXPECT_EQ(o.OPStandardFaelligTage, 0);
    EXPECT_FALSE(o.Beleghoch);   // unreadable: the initial value, not the default
    EXPECT_FALSE(o.Belegorientiert);
    EXPECT_TRUE(o.OPBuchungsart);

    u.oeffnen(2);
    o = mandant().MandantOptionen;
    EXPECT_EQ(o.AktuellerBelegkreislauf, 9);
    EXPECT_EQ(o.AktuellerZeitraum, 16);
    EXPECT_EQ(o.OPStandardFaelligTage, 14);
    EXPECT_TRUE(o.Beleghoch);   // defaults
    EXPECT_TRUE(o.Belegorientiert);
    EXPECT_TRUE(o.OPBuchungsart);

    // Closing writes the run's settings back, and they read back the same.
    mandant().MandantOptionen.Beleghoch = false;
    mandant().MandantOptionen.AktuellerZeitraum = 5;
    HauptdatenbankSchliessen();
    EXPECT_TRUE(mandant().Hauptdatenbank.isNothing());
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV002.MDB"), QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = 'AktuellerZeitraum'")).toString(),
              QStringLiteral("5"));
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV002.MDB"), QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = 'VersionsInfo'")).toString(),
              QStringLiteral("2.0.0"));
    // With the number still at 2 the next opening would return at once and the values below would
    // prove nothing about the file. -1 stands for no open client.
    mandant().AktuelleMandantNr = -1;
    u.oeffnen(2);
    EXPECT_FALSE(mandant().MandantOptionen.Beleghoch);
    EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, 5);
}

TEST(Einstellungen, LesenUndSchreiben)
{
    MandantUmgebung u;
    u.mandantAnlegen(1);
    u.oeffnen(1);
    // A missing key gives the default passed in, or an empty text when there is none.
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Fehlt"), QStringLiteral("V")), QStringLiteral("V"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Fehlt")), QString());
    // A value made only of blanks counts as empty when read normally, so the default is returned.
    // The fourth argument switches the trimming off and shows that the blanks were stored after
    // all.
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("Blanks"), QStringLiteral("   ")));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Blanks"), QStringLiteral("V")), QStringLiteral("V"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Blanks"), QStringLiteral("V"), false, true), QStringLiteral("   "));
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("Schluessel"), QStringLiteral(" wert ")));
    // The key is found regardless of case, and the value comes back without its outer blanks.
    EXPECT_EQ(EinstellungLesen(QStringLiteral("schluessel")), QStringLiteral("wert"));
    // The third argument sends the text to a separate long field and leaves Wert alone. The reader
    // chooses between the two with its own third argument.
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("Schluessel"), QStringLiteral(" langer Text "), true));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Schluessel")), QStringLiteral("wert"));   // Wert kept
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Schluessel"), QVariant(), true), QStringLiteral("langer Text"));
    // Here the row exists but its Wert is Null. That is treated like a missing key, and the
    // default 3 arrives as the text "3".
    u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Einstellungen (Einstellung) VALUES ('Null')"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Null"), 3), QStringLiteral("3"));
    // A value too long for the field is refused and the row stays as it was.
    EXPECT_FALSE(EinstellungSchreiben(QStringLiteral("Schluessel"), QString(300, QLatin1Char('x'))));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Schluessel")), QStringLiteral("wert"));
}

TEST(MandantOeffnen, FehlenderUndDefekterMandant)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2021, QStringLiteral("Eins"));
    u.oeffnen(1);
    u.defektenMandantAnlegen(2);
    ui::ScriptedScope s;
    // Answers are used in the order of the messages: OK for the missing file of client 3, then No
    // to the repair offered for client 2.
    s->antworten = {ui::vbOK, ui::vbNo};
    // Starts as true so that the false after the first call can only come from MandantOeffnen.
    bool ok = true;
    MandantOeffnen(3, ok);
    EXPECT_FALSE(ok);
    MandantOeffnen(2, ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(s->meldungen.size(), 2u);
    // The number is filled in before the path is appended, so a percent sign in the folder name
    // cannot be taken for a placeholder.
    const QString kopf = QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: %1\rist nicht möglich, da die Mandanten-Datenbank \r\r");
    EXPECT_EQ(s->meldungen[0].text, kopf.arg(3) + u.datenPfad() + QStringLiteral("TORV003.MDB\r\rnicht vorhanden ist!\r\r"
                                                                                  "Bitte wählen Sie einen anderen vorhandenen Mandanten aus."));
    EXPECT_TRUE(s->meldungen[1].text.startsWith(kopf.arg(2) + u.datenPfad() + QStringLiteral("TORV002.MDB\r\rnicht gelesen werden konnte!\r\rNr: 3049\rBeschreibung: ")));
    EXPECT_TRUE(s->meldungen[1].text.endsWith(QStringLiteral("\r\rSoll jetzt ein Reparaturversuch gemacht werden?")));
    EXPECT_EQ(s->meldungen[1].buttons, ui::vbYesNo + ui::vbCritical);
    // The open client stays as it was.
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2021);
    EXPECT_FALSE(mandant().Hauptdatenbank.isNothing());
}

TEST(MandantOeffnen, AbgewiesenesPasswortSchliesstDenMandanten)
{
    MandantUmgebung u;
    u.mandantAnlegen(1);
    u.oeffnen(1);
    // The password is set while client 1 is open. Closing the client and resetting the number then
    // make the next call a real opening that has to ask for it.
    ASSERT_TRUE(FunktionPasswortSetzen(0, QStringLiteral("ab")));
    HauptdatenbankSchliessen();
    mandant().AktuelleMandantNr = -1;

    int anzeigen = 0;
    QObject hoerer;
    QObject::connect(&mitteilungen(), &Mitteilungen::mandantGewechselt, &hoerer, [&](const MandantAnzeige&) { ++anzeigen; });
    // Replaces the password prompt by a function that returns a fixed, here wrong, answer.
    setPasswortAbfrage([] { return QStringLiteral("xy"); });
    ui::ScriptedScope s;
    bool ok = true;
    MandantOeffnen(1, ok);
    EXPECT_FALSE(ok);
    // A refusal must not leave a half-open client behind: the number goes back to -1, database and
    // settings table are closed, and no change of client is announced.
    EXPECT_EQ(mandant().AktuelleMandantNr, -1);
    EXPECT_TRUE(mandant().Hauptdatenbank.isNothing());
    EXPECT_TRUE(mandant().EinstellungenTabelle.isNothing());
    EXPECT_EQ(anzeigen, 0);

    // This call opens the client again only because the refusal reset the number; otherwise it
    // would return at once.
    setPasswortAbfrage([] { return QStringLiteral("ab"); });
    MandantOeffnen(1, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(anzeigen, 1);
}

TEST(Verbindungsdatenbank, ArtNachDateiname)
{
    MandantUmgebung u;
    u.mandantAnlegen(1);
    // Client 2 serves only as a template: a valid database that is copied under three names, so
    // that the cases differ in nothing but the file name.
    const QString qxbu = u.mandantAnlegen(2);
    QFile::copy(qxbu, u.datenPfad() + QStringLiteral("QXBU001.MDB"));
    QFile::copy(qxbu, u.datenPfad() + QStringLiteral("qxka001.mdb"));
    QFile::copy(qxbu, u.datenPfad() + QStringLiteral("andere.mdb"));
    u.oeffnen(1);
    // The file name decides the kind, regardless of case: QXBU gives 1, QXKA gives 2, any other
    // name gives 0. Kind 0 is therefore no sign of failure, and the loop also checks that the
    // database is open.
    struct Fall {
        QString pfad;
        int art;
    } faelle[] = {{u.datenPfad() + "QXBU001.MDB", 1}, {u.datenPfad() + "qxka001.mdb", 2}, {u.datenPfad() + "andere.mdb", 0}};
    for (const auto& f : faelle) {
        ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("QXVerbindungsDatenbank"), f.pfad));
        VerbindungsdatenbankOeffnen();
        EXPECT_EQ(mandant().Verbindungsart, f.art) << f.pfad.toStdString();
        EXPECT_FALSE(mandant().VerbindungsDB.isNothing());
    }
    // The last pass of the loop left a database open. The failed attempt must not keep it, or the
    // program would go on working with a file that is no longer configured.
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("QXVerbindungsDatenbank"), u.datenPfad() + "fehlt.mdb"));
    ui::ScriptedScope s;
    VerbindungsdatenbankOeffnen();
    EXPECT_EQ(mandant().Verbindungsart, 0);
    EXPECT_TRUE(mandant().VerbindungsDB.isNothing());
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Öffnen der Verbindungsdatenbank!\rNr: 3024\r")));
}

TEST(MandantOeffnen, DatenbankOhneCursorIstNichtOffen)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020, QStringLiteral("Eins"));
    u.mandantAnlegen(2, 2020, QStringLiteral("Ohne OPVorgang"));
    // Opening needs a cursor on this table, so the failure comes late, when client 1 has already
    // been closed. That is why the number ends at -1 and not at 1, as it does for a missing file.
    u.ausfuehren(QStringLiteral("TORV002.MDB"), QStringLiteral("DROP TABLE OPVorgang"));
    u.oeffnen(1);
    int anzeigen = 0;
    std::vector<MandantAnzeige> letzte;
    QObject hoerer;
    QObject::connect(&mitteilungen(), &Mitteilungen::mandantGewechselt, &hoerer, [&](const MandantAnzeige& a) {
        letzte.push_back(a);
        ++anzeigen;
    });
    ui::ScriptedScope s;
    bool ok = true;
    MandantOeffnen(2, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(mandant().AktuelleMandantNr, -1);
    EXPECT_TRUE(mandant().Hauptdatenbank.isNothing());
    EXPECT_TRUE(mandant().KontenTabelle.isNothing());
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Öffnen der Hauptdatenbank: \r") + u.datenPfad()
                                                + QStringLiteral("TORV002.MDB\rNr: ")));
    EXPECT_TRUE(s->meldungen[0].text.endsWith(QStringLiteral("\rAbbruch des Programms wird empfohlen!")));
    // The signal is still sent once, with empty texts, so that a display does not go on showing
    // the client that was closed.
    ASSERT_EQ(letzte.size(), 1u);
    EXPECT_TRUE(letzte[0].aktiverMandant.isEmpty());
    // The client that was open before wrote its settings back when it was closed.
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001.MDB"), QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = 'VersionsInfo'")).toString(),
              QStringLiteral("2.0.0"));
}

namespace {

// Reads one number through a read-only SQLite connection of its own, past the program's database
// layer. The result is -1 when the statement fails or returns no row.
int sqliteZahl(const QString& datei, const char* sql)
{
    sqlite3* con = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(con, sql, -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    // The statement has to be finalized before the close; with one still pending sqlite3_close
    // refuses and the connection would stay open.
    sqlite3_finalize(st);
    sqlite3_close(con);
    return n;
}

const QString kWechselKopf = QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: %1\rist nicht möglich, da die Mandanten-Datenbank \r\r");

} // namespace

// Damage the test open does not read is met by the main open: the same offer to repair.
TEST(MandantOeffnen, SchadenErstBeimHauptoeffnenBekommtDasReparaturangebot)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2021, QStringLiteral("Eins"));
    u.oeffnen(1);
    const QString datei = u.mandantAnlegen(2, 2021, QStringLiteral("Zwei"));
    // The root page is where the Konten table begins. Together with the page size it gives the
    // place in the file to overwrite.
    const int seite = sqliteZahl(datei, "SELECT rootpage FROM sqlite_master WHERE name = 'Konten'");
    const int groesse = sqliteZahl(datei, "PRAGMA page_size");
    // Page 1 holds the schema, and damage there would already show in the test open. The check
    // also stops the test when the lookup returned -1.
    ASSERT_GT(seite, 1);
    {
        // The inner block closes the file, so the damage is written out before MandantOeffnen
        // reads it.
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1, so page 5 with 4096 bytes per page starts at 4 * 4096 =
        // 16384.
        f.seek(qint64(seite - 1) * groesse);
        f.write(QByteArray(groesse, '\xA5'));
    }
    ui::ScriptedScope s;
    // Yes starts the repair, the first OK closes its report, and the second closes the request to
    // try again.
    s->antworten = {ui::vbYes, ui::vbOK, ui::vbOK};
    bool ok = true;
    MandantOeffnen(2, ok);
    // The attempt counts as failed although the repair went through, since the repair does not
    // open the client. Client 1 is already closed by then, so no client is open.
    EXPECT_FALSE(ok);
    EXPECT_EQ(mandant().AktuelleMandantNr, -1);
    ASSERT_EQ(s->meldungen.size(), 3u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(kWechselKopf.arg(2) + datei + QStringLiteral("\r\rnicht gelesen werden konnte!\r\rNr: 3049\r")));
    EXPECT_TRUE(s->meldungen[0].text.endsWith(QStringLiteral("\r\rSoll jetzt ein Reparaturversuch gemacht werden?")));
    // the accounts went with the damaged page, and the repair says so
    EXPECT_TRUE(s->meldungen[1].text.contains(QStringLiteral("\rKonten: 0 Datensätze (nicht alle lesbar)\r"))) << s->meldungen[1].text.toStdString();
    EXPECT_EQ(s->meldungen[2].text, QStringLiteral("Bitte den Mandantenwechsel nochmal versuchen!"));
    // The number is at -1, so this call really opens the repaired file. The client's own row
    // survived, as its name shows.
    MandantOeffnen(2, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Zwei"));
}

// A file that only carries a client's name is refused as it was found, not taken over.
TEST(MandantOeffnen, LeereOderFremdeDateiBleibtWieSieWar)
{
    MandantUmgebung u;
    u.mandantAnlegen(1);
    u.oeffnen(1);
    // SQLite accepts a file of zero bytes as a new, empty database, so an opening that merely
    // succeeds proves nothing here.
    u.datenOrdner.write(QStringLiteral("TORV005.MDB"), QByteArray());
    {
        // This one is a valid SQLite database that has no client tables. It fails with 3078, while
        // the empty file fails with 3049.
        sqlite3* con = nullptr;
        sqlite3_open(QFile::encodeName(u.datenPfad() + QStringLiteral("TORV006.MDB")).constData(), &con);
        sqlite3_exec(con, "CREATE TABLE Fremd (x); INSERT INTO Fremd VALUES (1)", nullptr, nullptr, nullptr);
        sqlite3_close(con);
    }
    // Taken after the connection is closed, so these are the final bytes to compare with after the
    // refusal.
    const QByteArray fremd = u.datenOrdner.read(QStringLiteral("TORV006.MDB"));
    ui::ScriptedScope s;
    s->antworten = {ui::vbNo, ui::vbOK};
    bool ok = true;
    MandantOeffnen(5, ok);
    EXPECT_FALSE(ok);
    MandantOeffnen(6, ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_TRUE(s->meldungen[0].text.contains(QStringLiteral("nicht gelesen werden konnte!\r\rNr: 3049\r")));
    EXPECT_TRUE(s->meldungen[1].text.startsWith(kWechselKopf.arg(6) + u.datenPfad() + QStringLiteral("TORV006.MDB\r\rnicht gelesen werden konnte!\r\rNr: 3078\r")));
    EXPECT_EQ(u.datenOrdner.read(QStringLiteral("TORV005.MDB")), QByteArray());
    EXPECT_EQ(u.datenOrdner.read(QStringLiteral("TORV006.MDB")), fremd);
    // SQLite creates such a side file when it works on a database in write-ahead mode. None may
    // appear beside a file that was refused.
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV006.MDB-wal")));
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
}

// A data folder on a share mounted so that the locks stay on this computer: the client is not
// opened, and the message says what to change on the share; the file stays as it was.
TEST(MandantOeffnen, FreigabeOhneSperrenWirdMitAbhilfeAbgelehnt)
{
    MandantUmgebung u;
    u.mandantAnlegen(2, 2020, QStringLiteral("Im Netz"));
    const QByteArray vorher = u.datenOrdner.read(QStringLiteral("TORV002.MDB"));
    TestFolder tabelle;
    // Supplies an invented mount table in which the test's data folder is an NFS share mounted
    // with nolock. The path is made canonical because mount tables list resolved paths, while a
    // temporary folder may be reached through a symbolic link.
    db::detail::setEinhaengetabelle(tabelle.write(
        "mountinfo", QStringLiteral("22 1 254:0 / / rw - ext4 /dev/vda rw\n99 22 0:99 / %1 rw,relatime - nfs server:/daten rw,vers=3,nolock\n")
                         .arg(QFileInfo(u.datenOrdner.path()).canonicalFilePath())
                         .toUtf8()));
    ui::ScriptedScope s;
    bool ok = true;
    MandantOeffnen(2, ok);
    // Withdrawn right after the call, before an ASSERT can leave the test early and carry the
    // invented table into later tests.
    db::detail::setEinhaengetabelle(QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(mandant().AktuelleMandantNr, -1);
    ASSERT_EQ(s->meldungen.size(), 1u);
    const QString& text = s->meldungen[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler beim Öffnen der Hauptdatenbank: \r") + u.datenPfad()
                                + QStringLiteral("TORV002.MDB\rNr: 3050\rBeschreibung: Die Datenbank liegt auf der Freigabe '")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bitte die Freigabe ohne \"nolock\" einbinden, am besten als NFS Version 4 (vers=4.2).")))
        << text.toStdString();
    EXPECT_EQ(u.datenOrdner.read(QStringLiteral("TORV002.MDB")), vorher);
}

// The other workstation of the start below: on "los" it opens client 4 of the folder it is given.
TEST(GleichzeitigerStart, Helfer)
{
    // The task is the data folder handed over by the starting process. In an ordinary run it is
    // empty and the test skips itself.
    const QString ordner = ZweiterProzess::auftrag();
    if (ordner.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    kernZuruecksetzen();
    programm().DatenVerzeichnis = ordner + QLatin1Char('/');
    // Reports that it is ready and then blocks until a word arrives, so that the startup time of
    // the process does not count in the race. Any word but "los" ends it without opening anything.
    if (ZweiterProzess::bereitMeldenUndWarten() != u"los") return;
    ui::ScriptedScope s;
    bool ok = false;
    MandantOeffnen(4, ok);
    // The starting process reads this output and looks for "offen=1" and "meldung=".
    std::cout << "offen=" << (ok ? 1 : 0) << "\n";
    // Carriage returns inside a message become bars, which keeps each message on one line of the
    // output.
    for (const QString& t : s->texte()) std::cout << "meldung=" << QString(t).replace(QLatin1Char('\r'), QLatin1Char('|')).toStdString() << "\n";
    std::cout << std::flush;
    kernZuruecksetzen();
}

// Two workstations start at once on a file whose stored number differs from its name: both
// write the number the name gives, each waiting for the other's write; neither is refused.
TEST(GleichzeitigerStart, BeideOeffnenDenMandantenDessenNummerSieAngleichen)
{
    // In the second process this test must not run, or it would start yet another process.
    if (!ZweiterProzess::auftrag().isEmpty()) GTEST_SKIP();
    MandantUmgebung u;
    u.mandantAnlegen(4, 2024, QStringLiteral("Vier"), 9);
    // How the two openings overlap differs from run to run, so several rounds give a clash more
    // chances to occur.
    for (int runde = 0; runde < 4; ++runde) {
        SCOPED_TRACE(runde);
        // The previous round left the number at 4. Without setting it back to 9 neither side would
        // have anything to write, and the round would test nothing.
        u.ausfuehren(QStringLiteral("TORV004.MDB"), QStringLiteral("UPDATE Mandant SET MandantNr = 9"));
        ZweiterProzess b(QStringLiteral("GleichzeitigerStart.Helfer"), u.datenOrdner.path());
        // Waits until the other process has finished its startup; only then can the two openings
        // fall together.
        ASSERT_TRUE(b.bereit());
        ui::ScriptedScope s;
        // Sent before the opening on this side, so that both run at the same time.
        b.senden("los");
        bool ok = false;
        MandantOeffnen(4, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(s->texte(), QStringList());
        // Waits for the other process and collects its output, so its result is known before the
        // file is read again.
        const QString aus = QString::fromUtf8(b.abwarten());
        EXPECT_TRUE(aus.contains(QStringLiteral("offen=1"))) << aus.toStdString();
        EXPECT_FALSE(aus.contains(QStringLiteral("meldung="))) << aus.toStdString();
        // Resets the client on this side. Otherwise the next round's MandantOeffnen would find
        // number 4 already open and return without writing.
        mandantZuruecksetzen();
        EXPECT_EQ(u.abfragen(QStringLiteral("TORV004.MDB"), QStringLiteral("SELECT MandantNr FROM Mandant")).toInt(), 4);
    }
}
