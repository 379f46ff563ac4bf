#include "platform/db/fehler.h"

#include <QHash>

namespace db {

namespace {

const QHash<int, QString>& texte()
{
    static const QHash<int, QString> t{
        {3000, QStringLiteral("Reserved error (|); there is no message for this error.")},
        {3001, QStringLiteral("Invalid argument.")},
        {3008, QStringLiteral("The table '|' is already opened exclusively by another user, or it is already open through the user interface and cannot be manipulated programmatically.")},
        {3010, QStringLiteral("Table '|' already exists.")},
        {3011, QStringLiteral("The Microsoft Jet database engine could not find the object '|'. Make sure the object exists and that you spell its name and the path name correctly.")},
        {3012, QStringLiteral("Object '|' already exists.")},
        {3015, QStringLiteral("'|' isn't an index in this table. Look in the Indexes collection of the TableDef object to determine the valid index names.")},
        {3019, QStringLiteral("Operation invalid without a current index.")},
        {3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {3021, QStringLiteral("No current record.")},
        {3022, QStringLiteral("The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship. Change the data in the field or fields that contain duplicate data, remove the index, or redefine the index to permit duplicate entries and try again.")},
        {3024, QStringLiteral("Could not find file '|'.")},
        {3026, QStringLiteral("Not enough space on disk.")},
        {3065, QStringLiteral("Cannot execute a select query.")},
        {3142, QStringLiteral("Characters found after end of SQL statement.")},
        {3204, QStringLiteral("Database already exists.")},
        {3349, QStringLiteral("Numeric field overflow.")},
        {3420, QStringLiteral("Object invalid or no longer set.")},
        {3421, QStringLiteral("Data type conversion error.")},
        {3027, QStringLiteral("Cannot update. Database or object is read-only.")},
        {3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.")},
        {3044, QStringLiteral("'|' is not a valid path. Make sure that the path name is spelled correctly and that you are connected to the server on which the file resides.")},
        {3045, QStringLiteral("Could not use '|'; file already in use.")},
        {3049, QStringLiteral("Cannot open database '|'. It may not be a database that your application recognizes, or the file may be corrupt.")},
        {3050, QStringLiteral("Could not lock file.")},
        {3051, QStringLiteral("The Microsoft Jet database engine cannot open the file '|'. It is already opened exclusively by another user, or you need permission to view its data.")},
        {3058, QStringLiteral("Index or primary key cannot contain a Null value.")},
        {3061, QStringLiteral("Too few parameters. Expected |.")},
        {3070, QStringLiteral("The Microsoft Jet database engine does not recognize '|' as a valid field name or expression.")},
        {3075, QStringLiteral("Syntax error (missing operator) in query expression '|'.")},
        {3078, QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '|'. Make sure it exists and that its name is spelled correctly.")},
        {3127, QStringLiteral("The INSERT INTO statement contains the following unknown field name: '|'. Make sure you have typed the name correctly, and try the operation again.")},
        {3131, QStringLiteral("Syntax error in FROM clause.")},
        {3134, QStringLiteral("Syntax error in INSERT INTO statement.")},
        {3144, QStringLiteral("Syntax error in UPDATE statement.")},
        {3159, QStringLiteral("Not a valid bookmark.")},
        {3163, QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data.")},
        {3164, QStringLiteral("Field cannot be updated.")},
        {3167, QStringLiteral("Record is deleted.")},
        {3186, QStringLiteral("Could not save; currently locked by user '|' on machine '|'.")},
        {3191, QStringLiteral("Cannot define field more than once.")},
        {3196, QStringLiteral("The database '|' is already in use by another person or process. When the database becomes available, try the operation again.")},
        {3197, QStringLiteral("The Microsoft Jet database engine stopped the process because you and another user are attempting to change the same data at the same time.")},
        {3219, QStringLiteral("Invalid operation.")},
        {3251, QStringLiteral("Operation is not supported for this type of object.")},
        {3259, QStringLiteral("Invalid field data type.")},
        {3260, QStringLiteral("Could not update; currently locked by user '|' on machine '|'.")},
        {3265, QStringLiteral("Item not found in this collection.")},
        {3314, QStringLiteral("The field '|' cannot contain a Null value because the Required property for this field is set to True. Enter a value in this field.")},
        {3464, QStringLiteral("Data type mismatch in criteria expression.")},
    };
    return t;
}

} // namespace

QString Fehler::text(int nummer)
{
    return texte().value(nummer, texte().value(3000));
}

Fehler::Fehler(int nr, const QString& argument) : nummer(nr)
{
    QString t = text(nr);
    if (nr == 3000 && !texte().contains(nr)) t = text(3000);
    if (t.contains(QLatin1Char('|'))) {
        const QString arg = nr == 3000 && argument.isEmpty() ? QString::number(nr) : argument;
        const int erstes = int(t.indexOf(QLatin1Char('|')));
        t.replace(erstes, 1, arg);
        t.replace(QLatin1Char('|'), QString());
    }
    beschreibung = t;
}

Fehler::Fehler(int nr, const QStringList& argumente) : nummer(nr)
{
    QString t = text(nr);
    QString aus;
    qsizetype n = 0;
    for (const QChar c : t) {
        if (c == QLatin1Char('|')) aus += argumente.value(n++);
        else aus += c;
    }
    beschreibung = aus;
}

const char* Fehler::what() const noexcept
{
    if (m_what.empty()) m_what = QString::number(nummer).toStdString() + ": " + beschreibung.toStdString();
    return m_what.c_str();
}

} // namespace db
