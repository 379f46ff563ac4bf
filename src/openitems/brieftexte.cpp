/*
 * Builds the queries on the table Briefvorlagen and reads and writes its rows. The mode number
 * picks the settings key and the list condition, and the completion of the dunning texts runs that
 * same list query for mode 1. Editing takes two calls: vorlagentextLesen hands out name and text,
 * and the caller gives this pair back to vorlagentextSchreiben as the state the row must still
 * have.
 */
#include "openitems/brieftexte.h"

#include "platform/db/dao.h"
#include "platform/db/recordset.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/tabledef.h"
#include "platform/db/transaktion.h"

namespace brieftexte {

QString einstellungsschluessel(int art)
{
    return art == 0 ? QStringLiteral("OPAktuelleBriefvorlage") : QStringLiteral("OPAktuelleMahnvorlage");
}

QString listenSQL(int art, const QString& filter, const QString& sortFeld, const QString& richtung)
{
    // The filter goes in parentheses behind the category, since AND binds tighter than OR: a bare
    // "A OR B" would let rows of other categories through.
    QString bedingung = art == 1 ? QStringLiteral("Kategorie LIKE 'Mahnung'") : QString();
    if (!filter.isEmpty()) bedingung = bedingung.isEmpty() ? filter : bedingung + QStringLiteral(" AND (") + filter + u')';
    QString sql = QStringLiteral("SELECT * FROM Briefvorlagen");
    if (!bedingung.isEmpty()) sql += QStringLiteral(" WHERE ") + bedingung;
    return sql + QStringLiteral(" ORDER BY ") + sortFeld + u' ' + richtung;
}

QStringList mahntextnamen()
{
    QStringList namen;
    for (int stufe = 1; stufe <= 4; ++stufe)
        namen << QStringLiteral("EinleitungMahnstufe%1").arg(stufe) << QStringLiteral("NachspannMahnstufe%1").arg(stufe);
    return namen;
}

void (*mahntexteHaken)() = nullptr;

int mahntexteVervollstaendigen(db::Database& datenbank)
{
    int neu = 0;
    // Looked for and added under one write lock: two workstations opening the texts at once
    // would otherwise each add the same missing text, and the dunning run read the empty one.
    db::Transaktion t;
    db::Recordset rs = datenbank.OpenRecordset(listenSQL(1, QString(), QStringLiteral("Nr"), QStringLiteral("ASC")), db::dbOpenDynaset);
    if (mahntexteHaken) mahntexteHaken();
    for (const QString& name : mahntextnamen()) {
        // The search covers the rows of category Mahnung alone, so a letter template that happens
        // to have the same name does not count as the dunning text.
        rs.FindFirst(QStringLiteral("Suchname = ") + db::sql::literal(name));
        if (!rs.NoMatch()) continue;
        rs.AddNew();
        rs.Fields(QStringLiteral("Suchname")).setValue(name);
        rs.Fields(QStringLiteral("Kategorie")).setValue(QStringLiteral("Mahnung"));
        rs.Update();
        ++neu;
    }
    rs.Close();
    t.commit();
    return neu;
}

QString platzhalter(const QString& tabelle, const QString& feld)
{
    QString s = u'[' + tabelle + u'.' + feld + u']';
    // The replacement runs over the table name as well and ignores case, but writes small letters:
    // table "Wohnung" and field "Übergabe" give "[Wohnung.uebergabe]".
    for (const auto& [alt, neu] : {std::pair{u"ü", u"ue"}, std::pair{u"ä", u"ae"}, std::pair{u"ö", u"oe"}, std::pair{u"ß", u"ss"}})
        s.replace(QString::fromUtf16(alt), QString::fromUtf16(neu), Qt::CaseInsensitive);
    return s;
}

QStringList feldnamen(db::Database& datenbank, const QString& tabelle)
{
    QStringList namen;
    const db::FieldCollection felder = datenbank.TableDefs().Item(tabelle).Fields();
    for (int i = 0; i < felder.Count(); ++i) namen << felder.Item(i).Name();
    return namen;
}

std::optional<Vorlagentext> vorlagentextLesen(db::Database& datenbank, int nr)
{
    // Text is bracketed as a reserved word of Jet SQL. The column order here fixes what Fields(0)
    // and Fields(1) mean below.
    db::Recordset rs = datenbank.OpenRecordset(QStringLiteral("SELECT Suchname, [Text] FROM Briefvorlagen WHERE Nr = %1").arg(nr), db::dbOpenSnapshot);
    std::optional<Vorlagentext> v;
    if (!rs.Eof()) v = Vorlagentext{rs.Fields(0).Value(), rs.Fields(1).Value()};
    rs.Close();
    return v;
}

Satzschreiben vorlagentextSchreiben(db::Database& datenbank, int nr, const Vorlagentext& gezeigt, const QString& text)
{
    return FelderSchreiben(datenbank, QStringLiteral("Briefvorlagen"), QStringLiteral("Nr"), nr,
                           {qMakePair(QStringLiteral("Suchname"), gezeigt.Suchname), qMakePair(QStringLiteral("Text"), gezeigt.Text)},
                           {qMakePair(QStringLiteral("Text"), QVariant(text))});
}

}  // namespace brieftexte
