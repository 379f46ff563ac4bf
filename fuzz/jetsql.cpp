// The Jet SQL translator with any text, and what it emits run on a small database with the
// engine's functions: the statement as a whole and the text as a condition. The translator's
// and the engine's refusals (db::Fehler, SQLite errors) are answers; anything else is a fault.
// Each run is rolled back, a statement stops after a few million steps and a text at a megabyte.
#include "gemeinsam.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"

#include <sqlite3.h>

namespace {

int schritte = 0;

int abbrechen(void*) { return ++schritte > 3000 ? 1 : 0; }

void ausfuehren(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray b = sql.toUtf8();
    if (sqlite3_prepare_v2(db, b.constData(), int(b.size()), &st, nullptr) != SQLITE_OK) {
        db::sql::jetFehler(sqlite3_errmsg(db));
        return;
    }
    schritte = 0;
    int rc;
    for (int zeilen = 0; (rc = sqlite3_step(st)) == SQLITE_ROW && zeilen < 1000; ++zeilen) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) sqlite3_column_text(st, i);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) db::sql::jetFehler(sqlite3_errmsg(db));
    sqlite3_finalize(st);
}

QList<QVariant> werte(sqlite3* db, const QString& sql)
{
    QList<QVariant> r;
    sqlite3_stmt* st = nullptr;
    const QByteArray b = sql.toUtf8();
    if (sqlite3_prepare_v2(db, b.constData(), int(b.size()), &st, nullptr) != SQLITE_OK) return r;
    schritte = 0;
    while (sqlite3_step(st) == SQLITE_ROW && r.size() < 50)
        r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return r;
}

struct Umgebung {
    sqlite3* db = nullptr;
    db::sql::SqliteSchema* schema = nullptr;

    Umgebung()
    {
        sqlite3_open(":memory:", &db);
        db::sql::funktionenRegistrieren(db);
        sqlite3_progress_handler(db, 1000, abbrechen, nullptr);
        // Texts stop at a megabyte, as statements stop after their steps: the functions check the
        // limit before they make a text, and one of the default limit's size ("Space(529589505)")
        // takes the sanitizers longer to copy than a run may take.
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
        for (const char* jet : {
                 "CREATE TABLE Konten (KontoNr TEXT(10) CONSTRAINT PrimaryKey PRIMARY KEY, Bezeichnung TEXT(40), "
                 "Kontoart TEXT(1), Saldierung BIT, Saldo CURRENCY)",
                 "CREATE TABLE Journal (LfdNr COUNTER, Belegdatum DATETIME, Buchungstext TEXT(60), Brutto CURRENCY, "
                 "Netto CURRENCY, EA BIT, Gegenkonto TEXT(10), KontoNr TEXT(10), Notiz MEMO, Anteil DOUBLE, Menge LONG)",
                 "CREATE TABLE Namen (Nr LONG, Name TEXT(20), x DOUBLE)",
                 "INSERT INTO Konten VALUES ('1000', 'Kasse', 'B', True, 12.5)",
                 "INSERT INTO Konten VALUES ('4000', 'Miete [Haus]', 'E', False, -3)",
                 "INSERT INTO Journal (Belegdatum, Buchungstext, Brutto, Netto, EA, Gegenkonto, KontoNr, Notiz, Anteil, Menge) "
                 "VALUES (#01-15-2024#, 'Miete O''Brien', 1190, 1000, True, '4000', '1000', 'lang', 0.25, 3)",
                 "INSERT INTO Journal (Belegdatum, Buchungstext, Brutto, EA, KontoNr) VALUES (#12-31-1899 12:30#, Null, -0.01, False, '4000')",
                 "INSERT INTO Namen VALUES (1, 'Bauer', 0)",
                 "INSERT INTO Namen VALUES (2, 'bäcker', 1.5)",
             }) {
            const db::sql::Uebersetzung u = db::sql::uebersetzen(QString::fromUtf8(jet));
            ausfuehren(db, u.sql);
            for (const QString& s : u.danach) ausfuehren(db, s);
        }
        schema = new db::sql::SqliteSchema(db);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    static Umgebung u;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    sqlite3_exec(u.db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    try {
        const db::sql::Uebersetzung ue = db::sql::uebersetzen(text, u.schema);
        db::sql::uebersetzen(text, u.schema, false);
        if (ue.externeDateien.isEmpty()) {
            if (ue.kreuztabelle) {
                const QString sql = ue.kreuztabelle->bauen(werte(u.db, ue.kreuztabelle->wertAbfrage));
                ausfuehren(u.db, sql);
            } else {
                ausfuehren(u.db, ue.sql);
                for (const QString& s : ue.danach) ausfuehren(u.db, s);
            }
        }
    } catch (const db::Fehler&) {
    }
    try {
        const QString bedingung = db::sql::bedingungUebersetzen(text, u.schema, {QStringLiteral("Journal")});
        ausfuehren(u.db, QStringLiteral("SELECT LfdNr FROM Journal WHERE ") + bedingung);
    } catch (const db::Fehler&) {
    }
    sqlite3_exec(u.db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
    u.schema->vergessen();
    return 0;
}
