#pragma once
// Inside of recordsets and fields.
#include <QByteArray>
#include <QVector>

#include "platform/db/intern.h"
#include "platform/db/field.h"

namespace db::detail {

struct FieldImpl {
    QString name;
    int typ = dbText;
    int groesse = 0;
    int attribute = 0;
    QString quellTabelle, quellFeld;
    int position = 0;
    bool pflicht = false;
    QVariant vorgabe;
    std::weak_ptr<RecordsetImpl> rs;   // fields of a recordset
    bool gebunden = false;             // belongs to a recordset (else a TableDef's or a new one)
};

struct FieldsImpl {
    QList<Field> felder;
    // TableDef fields: where Append adds a column.
    std::weak_ptr<DatabaseImpl> db;
    QString tabelle;
    int finden(const QString& name) const;   // -1 when missing
};

// One result column of a recordset.
struct Spalte {
    QString name;
    QString quellTabelle, quellFeld;
    int typ = 0;          // 0: taken from the value
    int groesse = 0;
    int attribute = 0;
    int quelle = -1;      // index into Datenmenge::quellen when it can be written
    bool zaehler = false;
};

struct Quelle {
    QString tabelle;      // as SQLite names it
    std::shared_ptr<TabellenInfo> info;
};

// The rows of a recordset, shared by its clones.
struct Datenmenge : std::enable_shared_from_this<Datenmenge> {
    enum Art { Tabelle, Schluessel, Zeilen };
    std::shared_ptr<DatabaseImpl> db;
    Art art = Zeilen;
    bool vorwaerts = false;
    quint64 id = 0;
    QVector<Spalte> spalten;
    QVector<Quelle> quellen;
    int k = 0;                         // leading key columns of the statement (Schluessel)

    // Schluessel and Zeilen: the statement still reading, and what it has read.
    std::unique_ptr<Anweisung> lauf;
    bool fertig = false;
    QVector<qint64> schluessel;        // k per row
    QVector<QVector<QVariant>> zeilen; // Zeilen: the rows; vorwaerts: only the last
    int gelesen = 0;                   // rows read by lauf
    bool nurSchluessel = false;        // lauf steps the key columns alone
    int letzteNr = -1;                 // row number of letzteZeile
    QVector<QVariant> letzteZeile;
    QString basisSql;                  // with the key columns in front
    QString zeilenSql;                 // basisSql without its condition: rows by key
    std::unique_ptr<Anweisung> lesen;  // one row by its keys
    int lesenMaske = -1;
    QHash<QString, std::shared_ptr<Anweisung>> cache;
    Anweisung& anweisung(const QString& sql);   // prepared once, reset

    // Tabelle
    std::shared_ptr<TabellenInfo> tab;
    IndexInfo index;                   // empty spalten: rowid order

    int anzahl() const { return art == Schluessel ? int(schluessel.size() / qMax(1, k)) : int(zeilen.size()); }
    // Reads on until row nr exists; false when the rows end first.
    bool holen(int nr);
    // Schluessel: lets lauf step only the keys from here on, where they come in the same order.
    void nurSchluesselLesen();
    void allesHolen();
    QVector<QVariant> zeileLesen(int nr, bool* fehlt);   // Schluessel and Zeilen
    QVector<QVariant> zeileNachSchluessel(const qint64* s, bool* fehlt);
    int suchen(const qint64* s);       // row number of a key, -1 when missing
};

ErsteZeile ersteZeileLesen(const std::shared_ptr<DatabaseImpl>& db, const QString& select);
std::shared_ptr<RecordsetImpl> recordsetOeffnen(const std::shared_ptr<DatabaseImpl>& db, const QString& quelle,
                                                int typ, int optionen, int lockEdit);

} // namespace db::detail
