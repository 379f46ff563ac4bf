#include "core/nummerntausch.h"

#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/vb/fehler.h"

#include <QVariantList>
#include <optional>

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

// Every field but the ordering field and counters (the engine keeps those with the row), into
// the row's open edit.
void setzen(db::Recordset& rs, const Zeileninhalt& z, const QString& feld)
{
    const db::FieldCollection felder = rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        db::Field f = felder[i];
        if (f.Name().compare(feld, Qt::CaseInsensitive) == 0) continue;
        if (f.Attributes() & db::dbAutoIncrField) continue;
        f.setValue(z.werte.value(i));
    }
}

bool wieGezeigt(const db::Recordset& rs, const Feldwerte& gezeigt)
{
    for (const auto& [name, wert] : gezeigt)
        if (!WieGezeigt(rs.Fields(name).Value(), wert)) return false;
    return true;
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

void verwerfen(db::Recordset& rs)
{
    if (!rs) return;
    vb::weiterBeiFehler([&] {
        if (rs.EditMode() != db::dbEditNone) rs.CancelUpdate();
    });
    vb::weiterBeiFehler([&] { rs.Close(); });
}

} // namespace

Nummerntausch DatensatzNummerTauschen(db::Database& Db, db::Recordset& Rs, const QByteArray& Zeile, bool NachOben,
                                      const QString& Feld, const NummernBezug& Bezug, const Feldwerte& Gezeigt,
                                      const Feldwerte& NachbarGezeigt)
{
    if (Rs.isNothing() || Zeile.isEmpty()) return {};
    QString nummernfeld;
    if (Bezug.Vorlagen) nummernfeld = Feld;
    else if (!Bezug.Text.isEmpty() || Bezug.Verbrauchswerte) nummernfeld = QStringLiteral("Nr");

    std::optional<db::Transaktion> t;
    db::Recordset eigen, fremd;
    const auto ende = [&](Nummerntausch n) {
        verwerfen(fremd);
        verwerfen(eigen);
        if (t) t->rollback();
        return n;
    };
    try {
        // The write lock is taken before either row is read, and both rows are read through their
        // edit: what is compared and exchanged is what is stored, and stays so until written.
        t.emplace(db::workspace());
        eigen = Rs.Clone();
        if (eigen.Bof() && eigen.Eof()) return ende({});
        eigen.MoveLast();
        if (eigen.RecordCount() < 2) return ende({});
        eigen.setBookmark(Zeile);
        fremd = Rs.Clone();
        fremd.setBookmark(Zeile);
        NachOben ? fremd.MovePrevious() : fremd.MoveNext();
        if (fremd.Bof() || fremd.Eof()) return ende({});
        eigen.Edit();
        if (blank(eigen.Fields(Feld).Value())) return ende({});
        if (!wieGezeigt(eigen, Gezeigt)) return ende({Satzschreiben::veraltet});
        fremd.Edit();
        if (!wieGezeigt(fremd, NachbarGezeigt)) return ende({Satzschreiben::veraltet});
        const Zeileninhalt a = lesen(eigen, nummernfeld), b = lesen(fremd, nummernfeld);
        setzen(eigen, b, Feld);
        setzen(fremd, a, Feld);
        eigen.Update();
        fremd.Update();
        if (Bezug.Vorlagen)
            umhaengen(Db, QStringLiteral("Dauerbuchungen"), QStringLiteral("VorlagenNr"), a.nummer, b.nummer);
        else if (!Bezug.Text.isEmpty())
            umhaengen(Db, QStringLiteral("Konten"), Bezug.Text, a.nummer, b.nummer);
        else if (Bezug.Verbrauchswerte)
            umhaengen(Db, QStringLiteral("Verbrauchswerte"), QStringLiteral("VerbrauchsstellenNr"), a.nummer, b.nummer);
        t->commit();
        const QByteArray ziel = fremd.Bookmark();
        fremd.Close();
        eigen.Close();
        return {Satzschreiben::geschrieben, ziel, {}};
    } catch (const vb::NummerFehler& f) {
        // Half a move would leave two rows alike or references at the marker: all of it is undone.
        if (f.nummer == db::errDatensatzGeloescht || f.nummer == db::errKeinAktuellerDatensatz) return ende({Satzschreiben::fehlt});
        if (VonAnderemArbeitsplatz(f.nummer)) return ende({Satzschreiben::gesperrt, {}, f.beschreibung});
        ende({});
        throw;
    }
}
