// The one road from the Jet dialect to SQLite: every SQL text of the object model passes here.
#include "platform/db/intern.h"
#include "platform/db/jetsql.h"

namespace db::detail {

db::sql::SqliteSchema& DatabaseImpl::sqlSchema()
{
    if (!schemaFuerSql) schemaFuerSql = std::make_unique<db::sql::SqliteSchema>(con);
    return *schemaFuerSql;
}

SqliteText uebersetzen(DatabaseImpl& d, const QString& jetText)
{
    d.offen();
    const db::sql::Uebersetzung u = db::sql::uebersetzen(jetText, &d.sqlSchema());
    SqliteText t;
    t.sql = u.sql;
    t.danach = u.danach;
    t.abfrage = u.istAbfrage();
    t.spaltentypen = u.spaltentypen;
    using A = db::sql::Anweisungsart;
    t.ddl = u.art == A::CreateTable || u.art == A::CreateIndex || u.art == A::AlterTable || u.art == A::DropTable
        || u.art == A::DropIndex || u.art == A::SelectInto;
    for (const auto& x : u.externeDateien) t.anhaenge << qMakePair(x.datei, x.alias);
    d.anhaengen(t.anhaenge);
    if (u.kreuztabelle) {
        // The pivot columns are the values found in the data.
        QList<QVariant> werte;
        Anweisung a(d.con, u.kreuztabelle->wertAbfrage);
        while (a.schritt()) werte << wertLesen(a.st(), 0, 0);
        t.sql = u.kreuztabelle->bauen(werte);
    }
    return t;
}

QString bedingungUebersetzen(DatabaseImpl& d, const QString& jetBedingung, const QStringList& tabellen)
{
    return db::sql::bedingungUebersetzen(jetBedingung, &d.sqlSchema(), tabellen);
}

void funktionenAnmelden(sqlite3* con) { db::sql::funktionenRegistrieren(con); }

std::optional<Fehler> eigenerFehler(const char* meldung) { return db::sql::jetFehler(meldung); }

} // namespace db::detail
