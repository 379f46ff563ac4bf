#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace db::detail {

struct SchluesselSql {
    QString sql;            // with "__k0", "__k1" … first
    QString zeilenSql;      // the same without WHERE, ORDER BY and LIMIT: a row read by its keys
    QStringList tabellen;   // the table behind each key, in FROM order
};

// nullopt when the query's rows cannot be told apart by the rowids of its tables.
std::optional<SchluesselSql> schluesselEinfuegen(const QString& sqliteSql);

} // namespace db::detail
