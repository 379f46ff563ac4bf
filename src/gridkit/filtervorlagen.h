#pragma once
// Saved search queries of one table (client table "Filtervorlagen"): listed in the table's
// order, added with a number of their own, and deleted only as the list shows them.

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QList>
#include <QString>

namespace gridkit {

struct Suchanfrage {
    qint32 Nummer = 0;
    QString Suchname;
    QString SQLBefehl;
};

class Filtervorlagen {
public:
    // Opens the cursor over the queries of `tabelle`; false (and no entries) when that fails.
    bool laden(const db::Database& datenbank, const QString& tabelle);
    const QList<Suchanfrage>& eintraege() const { return m_eintraege; }
    QString tabelle() const { return m_tabelle; }
    // Adds a query; a failure is reported ("Fehler beim Speichern der Suchanfrage!") and false.
    bool speichern(const QString& name, const QString& bedingung);
    // How many characters a query's name may have (its field's size); 0 when not known.
    int namensGroesse() const;
    // Deletes entry `index`: the row of its number that still holds its name and statement;
    // false, silently, when there is none (changed, replaced or deleted meanwhile) or it is held.
    bool loeschen(int index);
    void schliessen();

private:
    db::Database m_db;
    db::Recordset m_rs;
    QString m_tabelle;
    QList<Suchanfrage> m_eintraege;
};

// The SELECT over the saved queries of a table.
QString filtervorlagenSQL(const QString& tabelle);

} // namespace gridkit
