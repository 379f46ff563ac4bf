#include "core/nummerntausch.h"

#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"

#include <QVariantList>

namespace {

struct Zeileninhalt {
    QVariantList werte;
    QVariant nummer;
};

Zeileninhalt lesen(const db::Recordset& rs, const QString& nummernfeld)
{
    Zeileninhalt z;
    const db::FieldCollection felder = rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) z.werte << felder[i].Value();
    if (!nummernfeld.isEmpty()) z.nummer = rs.Fields(nummernfeld).Value();
    return z;
}

// Every field but the ordering field and counters (the engine keeps those with the row).
void schreiben(db::Recordset& rs, const Zeileninhalt& z, const QString& feld)
{
    rs.Edit();
    const db::FieldCollection felder = rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        db::Field f = felder[i];
        if (f.Name().compare(feld, Qt::CaseInsensitive) == 0) continue;
        if (f.Attributes() & db::dbAutoIncrField) continue;
        f.setValue(z.werte.value(i));
    }
    rs.Update();
}

QString zahl(const QVariant& v)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // A row without its number cannot be told apart from the marker: refuse rather than guess.
    if (!v.isValid() || !ok) throw db::Fehler(db::errTypKonflikt);
    return QString::number(n);
}

// a → -1, b → a, -1 → b over one reference field.
void umhaengen(db::Database& Db, const QString& tabelle, const QString& f, const QVariant& k1, const QVariant& k2)
{
    const QString a = zahl(k1), b = zahl(k2);
    const QString kopf = QStringLiteral("UPDATE ") + tabelle + QStringLiteral(" SET ") + f + QStringLiteral(" = ");
    const QString wo = QStringLiteral(" WHERE ") + f + QStringLiteral(" = ");
    Db.Execute(kopf + QStringLiteral("-1") + wo + a, db::dbFailOnError);
    Db.Execute(kopf + a + wo + b, db::dbFailOnError);
    Db.Execute(kopf + b + wo + QStringLiteral("-1"), db::dbFailOnError);
}

bool blank(const QVariant& v)
{
    return !v.isValid() || v.toString().trimmed().isEmpty();
}

} // namespace

QByteArray DatensatzNummerTauschen(db::Database& Db, db::Recordset& Rs, const QByteArray& Zeile, bool NachOben,
                                   const QString& Feld, const NummernBezug& Bezug)
{
    if (Rs.isNothing() || Zeile.isEmpty()) return {};
    db::Recordset k = Rs.Clone();
    if (k.Bof() && k.Eof()) return {};
    k.MoveLast();
    if (k.RecordCount() < 2) return {};
    k.setBookmark(Zeile);
    if (blank(k.Fields(Feld).Value())) return {};
    NachOben ? k.MovePrevious() : k.MoveNext();
    if (k.Bof() || k.Eof()) return {};
    const QByteArray nachbar = k.Bookmark();

    QString nummernfeld;
    if (Bezug.Vorlagen) nummernfeld = Feld;
    else if (!Bezug.Text.isEmpty() || Bezug.Verbrauchswerte) nummernfeld = QStringLiteral("Nr");

    k.setBookmark(Zeile);
    const Zeileninhalt eigen = lesen(k, nummernfeld);
    k.setBookmark(nachbar);
    const Zeileninhalt fremd = lesen(k, nummernfeld);

    db::Transaktion t(db::workspace());
    try {
        schreiben(k, eigen, Feld);
        k.setBookmark(Zeile);
        schreiben(k, fremd, Feld);
        if (Bezug.Vorlagen)
            umhaengen(Db, QStringLiteral("Dauerbuchungen"), QStringLiteral("VorlagenNr"), eigen.nummer, fremd.nummer);
        else if (!Bezug.Text.isEmpty())
            umhaengen(Db, QStringLiteral("Konten"), Bezug.Text, eigen.nummer, fremd.nummer);
        else if (Bezug.Verbrauchswerte)
            umhaengen(Db, QStringLiteral("Verbrauchswerte"), QStringLiteral("VerbrauchsstellenNr"), eigen.nummer,
                      fremd.nummer);
        t.commit();
    } catch (const vb::NummerFehler& e) {
        // Half a move would leave two rows alike or references at the marker: undo all of it.
        if (k.EditMode() != db::dbEditNone) k.CancelUpdate();
        t.rollback();
        k.Close();
        ui::MsgBox(QStringLiteral("Die Zeile konnte nicht verschoben werden:\r") + e.beschreibung,
                   ui::vbExclamation);
        return {};
    }
    k.Close();
    return nachbar;
}
