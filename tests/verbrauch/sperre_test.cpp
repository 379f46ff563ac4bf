// Saving a period while another workstation keeps the write lock of the client file.
#include "verbrauch/verbrauchswerte.h"
#include "verbrauch/zeitumlagen.h"

#include "mandantfixture.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"

#include <QFile>
#include <sqlite3.h>

using namespace verbrauch;

namespace {

// Another workstation's write lock on the file, waited for only briefly while it lasts.
class FremdeSchreibsperre {
public:
    explicit FremdeSchreibsperre(const QString& datei)
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &m_con), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write of its own. The
        // connection is opened directly, outside the workspace, so the lock stands against the
        // code under test like a foreign one.
        EXPECT_EQ(sqlite3_exec(m_con, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The wait time belongs to the shared workspace, so the destructor has to put the default
        // back, or later tests would run with 200.
        db::workspace().setWartezeit(200);
    }
    ~FremdeSchreibsperre()
    {
        db::workspace().setWartezeit(db::Workspace::kWartezeitVorgabe);
        sqlite3_exec(m_con, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_con);
    }
private:
    sqlite3* m_con = nullptr;
};

} // namespace

// The transaction cannot begin: the first write's message names the engine's error, and the
// readings stored before are all still there.
TEST_F(MandantTest, ZeitraumSpeichernBeiFremderSchreibsperreMeldetUndAendertNichts)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, Verbrauch)"
                              " VALUES (1, 101, 10, False, #1-1-2026#, #6-30-2026#, 50)"));
    Ablesung a;
    a.StelleNr = 1;
    a.Faktor = 1.0;
    a.Alt = 0.0;
    a.Neu = 60.0;
    a.Verbrauch = 60.0;

    // Held in an optional so that reset() can end the lock before the test does; the closing
    // checks then read a free file.
    std::optional<FremdeSchreibsperre> sperre(std::in_place, datenbank().Name());

    // Round 0 replaces the period stored from 1 January 2026, so its first write is the delete.
    // Round 1 replaces nothing, so its first write is the insert, and the expected heading changes
    // with it.
    const std::optional<QDate> ersetzt[] = {QDate(2026, 1, 1), std::nullopt};
    const QString kopf[] = {QStringLiteral("Fehler beim Löschen von etvl. vorhandenen Verbrauchswerten!\rNr: 3260"),
                            QStringLiteral("Fehler beim Erzeugen der neuen Verbrauchswerte!\rNr: 3260")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ui::ScriptedScope antworten;
        EXPECT_FALSE(ZeitraumSpeichern(datenbank(), 101, 10, QDate(2026, 1, 1), QDate(2026, 6, 30), ersetzt[i], {a}, {}));
        // Exactly one message: after the first refused write the save stops and does not report
        // the insert as well. The scope is made anew in each round, so the count starts from none.
        ASSERT_EQ(antworten->meldungen.size(), 1u);
        EXPECT_TRUE(antworten->texte()[0].startsWith(kopf[i])) << antworten->texte()[0].toStdString();
    }
    sperre.reset();
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Verbrauchswerte")).toInt(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Verbrauch FROM Verbrauchswerte")).toDouble(), 50);
}

// The same for a time value, with and without a value before it to close.
TEST_F(MandantTest, WertSpeichernBeiFremderSchreibsperreMeldetUndAendertNichts)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Verbrauch)"
                              " VALUES (4, 101, 10, True, #1-1-2026#, 2)"));
    // Read before the lock is taken. The first list holds the open value, which saving must close
    // first by an update; the second is empty, so saving starts with the insert.
    const QList<Umlagewert> vorher[] = {Umlagewerte(datenbank(), 101, 4), {}};
    ASSERT_EQ(vorher[0].size(), 1);

    std::optional<FremdeSchreibsperre> sperre(std::in_place, datenbank().Name());

    const QString kopf[] = {QStringLiteral("Fehler beim Aktualisieren der vorhergehenden Belegung!\rNr: 3260"),
                            QStringLiteral("Fehler beim Erzeugen der neuen Belegung!\rNr: 3260")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ui::ScriptedScope antworten;
        EXPECT_EQ(WertSpeichern(datenbank(), 101, 10, 4, QDate(2026, 6, 1), 3, vorher[i]), NeuerWert::fehlgeschlagen);
        ASSERT_EQ(antworten->meldungen.size(), 1u);
        EXPECT_TRUE(antworten->texte()[0].startsWith(kopf[i])) << antworten->texte()[0].toStdString();
    }
    sperre.reset();
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    const auto danach = Umlagewerte(datenbank(), 101, 4);
    ASSERT_EQ(danach.size(), 1);
    // Had the update gone through, the old value would now end on 31 May 2026, the day before the
    // new start.
    EXPECT_FALSE(danach[0].Bis.isValid());
}
