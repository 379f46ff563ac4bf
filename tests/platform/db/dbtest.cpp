#include "dbtest.h"

#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>
#include <stdexcept>

namespace dbtest {

void roh(const QString& datei, const QString& sql)
{
    sqlite3* con = nullptr;
    sqlite3_open(QFile::encodeName(datei).constData(), &con);
    char* fehler = nullptr;
    const int rc = sqlite3_exec(con, sql.toUtf8().constData(), nullptr, nullptr, &fehler);
    const std::string text = fehler ? fehler : "";
    sqlite3_free(fehler);
    sqlite3_close(con);
    if (rc != SQLITE_OK) throw std::runtime_error(text);
}

bool deutsch(const QString& text)
{
    // SQL's own words (TABLE, INDEX …) are upper case and stay as they are.
    static const QRegularExpression englisch(
        QStringLiteral("\\b(the|a|is|not|cannot|could|error|invalid|missing|found|field|table|record|expression|statement|clause|"
                       "database|file|user|you|your|already|exists|of|to|The|Cannot|Could|Invalid|Undefined|Wrong|Specify|"
                       "Characters|Reserved|Item|Record|Field|Object|Table|Not|Too|Numeric|Data|You|Syntax)\\b"));
    // What stands in quotes is the user's own (a name, a path, an expression).
    QString ohneZitate = text;
    ohneZitate.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    return !text.isEmpty() && !englisch.match(ohneZitate).hasMatch();
}

static int jet(void*, int la, const void* a, int lb, const void* b)
{
    // Enough for building the fixture; the engine registers the real collation.
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lb);
    return sa.compare(sb, Qt::CaseInsensitive);
}

QString beispielDatei(const TestFolder& ordner, const QString& name)
{
    const QString datei = ordner.file(name);
    sqlite3* con = nullptr;
    sqlite3_open(QFile::encodeName(datei).constData(), &con);
    sqlite3_create_collation(con, "JET", SQLITE_UTF8, nullptr, jet);
    const char* sql = R"SQL(
CREATE TABLE Personenkonten (
  OPKontoNr TEXT(10) COLLATE JET CHECK(length(OPKontoNr) <= 10),
  AdressNr INTEGER PRIMARY KEY AUTOINCREMENT,
  Suchname TEXT(30) COLLATE JET CHECK(length(Suchname) <= 30),
  Aktiv BIT NOT NULL DEFAULT 0,
  Saldo CURRENCY,
  Geboren DATETIME,
  Bemerkung LONGTEXT COLLATE JET);
CREATE UNIQUE INDEX "Personenkonten.OPKontoNr" ON Personenkonten (OPKontoNr);
INSERT INTO Personenkonten (OPKontoNr, Suchname, Aktiv, Saldo, Geboren) VALUES
  ('00001', 'Bauer', -1, 12.5, '1960-03-01'),
  ('00002', 'Braun', 0, -3.25, NULL),
  ('00003', 'Abt', -1, 0, '1975-12-31'),
  ('00004', 'Brückner', 0, 100, NULL),
  ('00005', 'Zeller', 0, NULL, NULL);
CREATE TABLE OPVorgang (
  OPKontoNr TEXT(10) COLLATE JET CHECK(length(OPKontoNr) <= 10),
  VorgangsNr TEXT(20) COLLATE JET CHECK(length(VorgangsNr) <= 20),
  OPKontoArt TEXT(1) COLLATE JET CHECK(length(OPKontoArt) <= 1),
  Betrag CURRENCY);
CREATE UNIQUE INDEX "OPVorgang.PrimaryKey" ON OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt);
INSERT INTO OPVorgang VALUES
  ('00001', 'R1', 'K', 10), ('00001', 'R2', 'K', 20), ('00001', 'R2', 'L', 21),
  ('00002', 'R1', 'K', 30), ('00002', 'R3', 'K', 40), ('00003', 'A1', 'L', 50);
CREATE TABLE Konten (
  KontoNr TEXT(10) COLLATE JET CHECK(length(KontoNr) <= 10),
  Bezeichnung TEXT(50) COLLATE JET CHECK(length(Bezeichnung) <= 50),
  QXVerbindung BIT NOT NULL DEFAULT 0,
  UStProzent DOUBLE);
CREATE UNIQUE INDEX "Konten.PrimaryKey" ON Konten (KontoNr);
INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Bank'), ('1200', 'Mieter'), ('4000', 'Miete');
CREATE TABLE Journal (
  LfdNr LONG,
  Belegdatum DATETIME,
  KontoNr TEXT(10) COLLATE JET CHECK(length(KontoNr) <= 10),
  Buchungstext TEXT(50) COLLATE JET CHECK(length(Buchungstext) <= 50),
  Brutto CURRENCY,
  EA BIT NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX "Journal.PrimaryKey" ON Journal (LfdNr);
INSERT INTO Journal VALUES
  (1, '2024-01-05', '1000', 'Miete Januar', 500, 0),
  (2, '2024-02-05', '1000', 'Miete Februar', 500, 0),
  (3, '2024-02-07', '4000', 'Gegenbuchung', 500, -1);
)SQL";
    char* fehler = nullptr;
    const int rc = sqlite3_exec(con, sql, nullptr, nullptr, &fehler);
    const std::string text = fehler ? fehler : "";
    sqlite3_free(fehler);
    sqlite3_close(con);
    if (rc != SQLITE_OK) throw std::runtime_error(text);
    return datei;
}

} // namespace dbtest
