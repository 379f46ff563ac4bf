// The one road from the Jet dialect to SQLite: every SQL text of the object model passes here.
#include "platform/db/intern.h"
#include "platform/db/jetsql.h"

namespace db::detail {

db::sql::SqliteSchema& DatabaseImpl::sqlSchema()
{
    if (!schemaFuerSql) schemaFuerSql = std::make_unique<db::sql::SqliteSchema>(con);
    return *schemaFuerSql;
}

namespace {

// A Jet text with its single-quoted literals taken out: the key of a kept translation.
struct Zerlegt {
    QString schluessel;
    QStringList werte;
};

const QChar kMarke(0x1);

// The literals' kinds go into the key, so that a translation that looks at a literal's form can
// never be taken for another one.
QChar form(const QString& w)
{
    if (w.isEmpty()) return QLatin1Char('l');
    // plain digits are the common case (account numbers, years); anything else as toDouble reads it
    bool ziffern = true;
    for (const QChar c : w)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            ziffern = false;
            break;
        }
    if (ziffern) return QLatin1Char('z');
    bool zahl = false;
    w.toDouble(&zahl);
    if (zahl) return QLatin1Char('z');
    return QLatin1Char('t');
}

// The mark of the n-th value (counted from 0), written onto `ziel` without a text of its own.
void markeAnhaengen(QString& ziel, qsizetype n)
{
    char ziffern[24];
    int l = 0;
    for (qsizetype z = n + 1; z > 0; z /= 10) ziffern[l++] = char('0' + z % 10);
    ziel += kMarke;
    while (l > 0) ziel += QLatin1Char(ziffern[--l]);
    ziel += kMarke;
}

QString marke(qsizetype n)
{
    QString m;
    markeAnhaengen(m, n);
    return m;
}

// Runs in one piece: a balance per keystroke splits a long text here every time.
std::optional<Zerlegt> zerlegen(const QString& text)
{
    Zerlegt z;
    z.schluessel.reserve(text.size());
    const QChar* t = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && t[j] != QLatin1Char('[') && t[j] != QLatin1Char('"') && t[j] != QLatin1Char('\'') && t[j] != kMarke) ++j;
        z.schluessel.append(t + i, j - i);
        if (j >= n) break;
        const QChar c = t[j];
        if (c == kMarke) return std::nullopt;
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar ende = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype e = text.indexOf(ende, j + 1);
            if (e < 0) return std::nullopt;
            z.schluessel.append(t + j, e - j + 1);
            i = e + 1;
            continue;
        }
        QString wert;
        qsizetype k = j + 1;
        for (;;) {
            const qsizetype q = text.indexOf(QLatin1Char('\''), k);
            if (q < 0) return std::nullopt;
            wert.append(t + k, q - k);
            if (q + 1 < n && t[q + 1] == QLatin1Char('\'')) {
                wert += QLatin1Char('\'');
                k = q + 2;
                continue;
            }
            k = q;
            break;
        }
        // one value written twice is one parameter: a rewrite may join what compares with it
        qsizetype nr = z.werte.indexOf(wert);
        if (nr < 0) {
            nr = z.werte.size();
            z.werte << wert;
        }
        z.schluessel += QLatin1Char('\'');
        markeAnhaengen(z.schluessel, nr);
        z.schluessel += form(wert);
        z.schluessel += QLatin1Char('\'');
        i = k + 1;
    }
    return z;
}

} // namespace

// A kept translation: the SQL in pieces around the literals' places.
struct Vorlage {
    bool brauchbar = false;
    SqliteText art;          // sql empty; the flags
    QStringList teile;       // teile[0], literal stelle[0], teile[1], ...
    QList<int> stelle;
    QString parameterSql;

    QString mitWerten(const QStringList& werte) const
    {
        QString r = teile[0];
        for (qsizetype i = 0; i < stelle.size(); ++i) {
            QString w = werte[stelle[i]];
            w.replace(QLatin1Char('\''), QLatin1String("''"));
            r += QLatin1Char('\'') + w + QLatin1Char('\'') + teile[i + 1];
        }
        return r;
    }
};

namespace {

SqliteText uebersetzenOhneVorlage(DatabaseImpl& d, const QString& jetText, bool* kreuztabelle = nullptr)
{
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
        if (kreuztabelle) *kreuztabelle = true;
    }
    return t;
}

// Builds the kept form of a plain query from its translation with marks for the literals, and
// keeps it only where it gives, with this text's own values, exactly the plain translation.
std::shared_ptr<const Vorlage> vorlageBauen(DatabaseImpl& d, const Zerlegt& z, const SqliteText& eigen)
{
    auto v = std::make_shared<Vorlage>();
    if (!eigen.abfrage || !eigen.danach.isEmpty() || !eigen.anhaenge.isEmpty() || eigen.ddl) return v;
    bool kreuztabelle = false;
    QString mitMarken = z.schluessel;
    for (qsizetype i = 0; i < z.werte.size(); ++i) {
        const QString m = marke(i);
        mitMarken.replace(QLatin1Char('\'') + m + form(z.werte[i]) + QLatin1Char('\''), QLatin1Char('\'') + m + QLatin1Char('\''));
    }
    SqliteText t;
    try {
        t = uebersetzenOhneVorlage(d, mitMarken, &kreuztabelle);
    } catch (const Fehler&) {
        return v;
    }
    if (kreuztabelle || !t.abfrage || !t.danach.isEmpty() || !t.anhaenge.isEmpty() || t.spaltentypen != eigen.spaltentypen)
        return v;
    qsizetype pos = 0;
    QString stueck;
    const QString& sql = t.sql;
    while (pos < sql.size()) {
        const qsizetype a = sql.indexOf(QLatin1Char('\'') + kMarke, pos);
        if (a < 0) break;
        const qsizetype e = sql.indexOf(kMarke + QLatin1Char('\''), a + 2);
        if (e < 0) return v;
        bool ok = false;
        const int n = QStringView(sql).mid(a + 2, e - a - 2).toInt(&ok) - 1;
        if (!ok || n < 0 || n >= z.werte.size()) return v;
        stueck += QStringView(sql).mid(pos, a - pos);
        v->teile << stueck;
        stueck.clear();
        v->stelle << n;
        pos = e + 2;
    }
    stueck += QStringView(sql).mid(pos);
    v->teile << stueck;
    for (const QString& teil : v->teile)
        if (teil.contains(kMarke)) return v;   // a literal used as something else than a value
    if (v->mitWerten(z.werte) != eigen.sql) return v;
    v->parameterSql = v->teile[0];
    for (qsizetype i = 0; i < v->stelle.size(); ++i)
        v->parameterSql += QLatin1Char('?') + QString::number(v->stelle[i] + 1) + v->teile[i + 1];
    v->art = t;
    v->art.sql.clear();
    v->brauchbar = true;
    return v;
}

} // namespace

SqliteText uebersetzen(DatabaseImpl& d, const QString& jetText, bool mitText)
{
    d.offen();
    d.schemaPruefen();
    const std::optional<Zerlegt> z = zerlegen(jetText);
    if (z) {
        auto it = d.vorlagen.constFind(z->schluessel);
        if (it != d.vorlagen.constEnd()) {
            if ((*it)->brauchbar) {
                SqliteText t = (*it)->art;
                if (mitText || z->werte.isEmpty()) t.sql = (*it)->mitWerten(z->werte);
                if (!z->werte.isEmpty()) {
                    t.parameterSql = (*it)->parameterSql;
                    for (const QString& w : z->werte) t.parameter << w;
                }
                return t;
            }
            return uebersetzenOhneVorlage(d, jetText);
        }
    }
    bool kreuztabelle = false;
    SqliteText t = uebersetzenOhneVorlage(d, jetText, &kreuztabelle);
    if (z) {
        constexpr int kHoechstens = 256;
        if (d.vorlagen.size() >= kHoechstens) d.vorlagen.clear();
        d.vorlagen.insert(z->schluessel, kreuztabelle ? std::make_shared<const Vorlage>() : vorlageBauen(d, *z, t));
    }
    return t;
}

QString bedingungUebersetzen(DatabaseImpl& d, const QString& jetBedingung, const QStringList& tabellen)
{
    return db::sql::bedingungUebersetzen(jetBedingung, &d.sqlSchema(), tabellen);
}

void funktionenAnmelden(sqlite3* con)
{
    db::sql::funktionenRegistrieren(con);
    // A client's journal and its indexes stay in memory between queries: a page cache of 64 MB
    // per connection. Mapping the file for reading measured no faster (slower on a busy machine),
    // so pages are read into that cache.
    sqlite3_exec(con, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
}

std::optional<Fehler> eigenerFehler(const char* meldung) { return db::sql::jetFehler(meldung); }

} // namespace db::detail
