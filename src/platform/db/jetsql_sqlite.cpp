// The SQLite emitter: turns the Jet syntax tree into SQLite SQL that runs on a connection
// prepared by funktionenRegistrieren(). Everything specific to SQLite's dialect lives here.

#include "platform/db/jetsql.h"
#include "platform/db/jetsql_ast.h"
#include "platform/db/jetsql_umschreiben.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <deque>

namespace db::sql {

using namespace ast;

namespace {

// Doubling an embedded quote keeps it from ending the quoted name early: a"b becomes "a""b". The
// quoting is also what lets names with blanks, dots or colons through, and the index and trigger
// names built further down contain both dots and colons.
QString bezeichner(const QString& name)
{
    QString n = name;
    n.replace('"', QLatin1String("\"\""));
    return '"' + n + '"';
}

// The counterpart of bezeichner() for values: single quotes around, embedded ones doubled, so it's
// becomes 'it''s'. Dates take the same route, which means SQLite sees a date literal as ordinary
// text and only the kind kept in E::art still tells the two apart.
QString textLiteralSql(const QString& s)
{
    QString t = s;
    t.replace('\'', QLatin1String("''"));
    return '\'' + t + '\'';
}

bool gleicherName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

Fehler syntaxfehler(const QString& text) { return Fehler(3075, text); }

// One emitted expression with what is known of it.
struct E {
    QString sql;
    Feldart art = Feldart::Unbekannt;
    bool spalte = false;   // a plain column reference (carries the column's collation)
    bool wahrheit = false; // an SQLite truth value 1/0 (Jet's truth is -1/0)
    QString typ;           // declared type of the source field, where the value is one field's
    QString feld;          // for a column reference: the field's name (stored spelling where known)
};

// A table visible in one SELECT: the name it is referred to by and its stored name.
struct Sichtbar {
    QString bezug;          // alias, or the table name as written
    QString tabelle;        // stored name ("" for a derived table)
    bool extern_ = false;
    // Only the name, kind and type of these entries are read again, by feldIn(). The SQL inside
    // each E belongs to the inner SELECT and must not be emitted in the outer one.
    std::vector<std::pair<QString, E>> abgeleitet; // derived table: its column names and kinds
};

// Holds the state of one translation; the two entry points at the end each build their own.
// Expression methods return an E, statement methods write their result into m_u. Whoever resolves
// names expects the scope of its statement to be on m_bereiche already, so scopes are pushed
// before expressions are translated and popped afterwards. A thrown Fehler skips the pop, which is
// acceptable only because the Emitter is given up with it.
class Emitter {
public:
    // Both the schema and the result are borrowed and must outlive the Emitter. The schema may be
    // null: names are then emitted as written and kinds stay unknown, which leads to the more
    // general SQL in many places below.
    Emitter(const Schema* schema, Uebersetzung& u, bool umschreiben = false)
        : m_schema(schema), m_u(u), m_umschreiben(umschreiben)
    {
    }

    void anweisung(const Anweisung& a)
    {
        switch (a.art) {
        case Anweisung::Select:
            // SELECT ... INTO arrives as a Select node with a target set, but it creates a table,
            // so it is split off here before the statement is treated as a query.
            if (!a.select->into.isEmpty()) {
                selectInto(*a.select);
            } else {
                m_u.art = Anweisungsart::Select;
                m_u.sql = select(*a.select);
            }
            break;
        case Anweisung::Transform: transform(a); break;
        case Anweisung::Insert: insert(a); break;
        case Anweisung::Update: update(a); break;
        case Anweisung::Delete: loeschen(a); break;
        case Anweisung::CreateTable: createTable(a); break;
        case Anweisung::CreateIndex: createIndex(a); break;
        case Anweisung::AlterTable: alterTable(a); break;
        case Anweisung::DropTable:
            m_u.art = Anweisungsart::DropTable;
            m_u.tabelle = tabellenname(a.tabelle);
            m_u.sql = QStringLiteral("DROP TABLE ") + bezeichner(m_u.tabelle);
            break;
        case Anweisung::DropIndex:
            m_u.art = Anweisungsart::DropIndex;
            m_u.tabelle = tabellenname(a.tabelle);
            m_u.index = a.index;
            m_u.sql = QStringLiteral("DROP INDEX ") + bezeichner(indexname(m_u.tabelle, a.index));
            // The triggers that refuse Null in a key hang on the table, not on the index, so
            // SQLite would keep them after the index is gone. They are dropped in a follow-up
            // statement.
            schluesselTriggerLoeschen(m_u.tabelle, a.index);
            break;
        }
    }

    // Translates a condition that has no statement around it. All given tables form one scope
    // under their stored names, so a field may be written with or without its table. No SELECT is
    // on m_selects, hence no alias can be resolved. The result is the bare condition without
    // WHERE, translated in condition mode, so a leading NOT is logical.
    QString bedingungAllein(const Ausdruck& e, const QStringList& tabellen)
    {
        std::vector<Sichtbar> b;
        for (const auto& t : tabellen) {
            Sichtbar x;
            x.tabelle = tabellenname(t);
            x.bezug = x.tabelle;
            b.push_back(x);
        }
        m_bereiche.push_back(b);
        const QString sql = ausdruck(e, true).sql;
        m_bereiche.pop_back();
        return sql;
    }

private:
    const Schema* m_schema;
    Uebersetzung& m_u;
    bool m_umschreiben = false;
    // The scopes of the statements being translated, innermost last. A statement keeps a reference
    // to its own scope while its subqueries add theirs: a deque leaves it where it is.
    std::deque<std::vector<Sichtbar>> m_bereiche;
    // Runs alongside m_bereiche for SELECTs. name() takes aliases from the last entry, and
    // selectKern() recognises the outermost SELECT by there being exactly one entry.
    std::vector<const Select*> m_selects;
    // Empty means that no TRANSFORM value is being translated; while it is set, aggregates emit
    // the placeholder \x01 and WHERE conditions are left as written.
    QString m_pivotSql; // set while emitting the TRANSFORM expression
    // Filled by selectKern() as a by-product and read for scalar subqueries, whose kind is not
    // known until their SELECT has been translated.
    QHash<const Select*, E> m_ersteSpalten;                                   // of one-column SELECTs
    QHash<const Quelle*, std::vector<std::pair<QString, E>>> m_abgeleitet;    // derived tables' columns
    bool m_spaltenErfasst = false;                                            // Uebersetzung::spaltentypen
    // Holds case-folded names. schluesselOhneNull() consults it, so it has to be filled before key
    // triggers are built.
    QSet<QString> m_zaehler;                                                  // counter fields of the table defined

    // ---- names ----
    QString tabellenname(const QString& name) const
    {
        if (m_schema) {
            QString s = m_schema->tabellenname(name);
            if (!s.isEmpty()) return s;
        }
        return name;
    }

    // One file gets one alias however often it is named: the first becomes jetextern1, a second
    // file jetextern2. The list in m_u tells the caller which file stands behind which alias.
    // Files are compared exactly, so two spellings of one path count as two files.
    QString externAlias(const QString& datei)
    {
        for (const auto& x : m_u.externeDateien)
            if (x.datei == datei) return x.alias;
        ExterneDatei x{datei, QStringLiteral("jetextern%1").arg(m_u.externeDateien.size() + 1)};
        m_u.externeDateien.push_back(x);
        return x.alias;
    }

    QString tabelleSql(const QString& tabelle, const QString& datei)
    {
        if (datei.isEmpty()) return bezeichner(tabelle);
        return bezeichner(externAlias(datei)) + '.' + bezeichner(tabelle);
    }

    // Looks a field up in one visible table and returns it in its stored spelling, with kind and
    // type. The schema is asked only for local tables; a derived table answers from its collected
    // columns. Nothing comes back for an external table or without a schema, and callers then go
    // on with the name as written instead of reporting an error.
    std::optional<Schemafeld> feldIn(const Sichtbar& s, const QString& feld) const
    {
        if (!s.tabelle.isEmpty() && !s.extern_ && m_schema) {
            for (const auto& f : m_schema->felder(s.tabelle))
                if (gleicherName(f.name, feld)) return f;
        }
        for (const auto& [n, e] : s.abgeleitet)
            if (gleicherName(n, feld)) return Schemafeld{n, e.art, e.typ};
        return std::nullopt;
    }

    // Resolves a name from the innermost scope outwards, so a subquery sees its own tables first
    // and then those of the statements around it. A qualified name is tied to the first table with
    // that alias, even if the field is not known there. A name found nowhere is emitted as written
    // and still marked as a column of unknown kind, leaving it to SQLite to accept or refuse it.
    E name(const Ausdruck& a)
    {
        E r;
        r.spalte = true;
        if (!a.qualifizierer.isEmpty()) {
            for (auto b = m_bereiche.rbegin(); b != m_bereiche.rend(); ++b) {
                for (const auto& s : *b) {
                    if (!gleicherName(s.bezug, a.qualifizierer)) continue;
                    QString feld = a.text;
                    // An unknown field keeps its written spelling and the kind Unbekannt; only the
                    // qualifier has been confirmed at this point.
                    if (auto f = feldIn(s, a.text)) { feld = f->name; r.art = f->art; r.typ = f->typ; }
                    r.feld = feld;
                    r.sql = bezeichner(s.bezug) + '.' + bezeichner(feld);
                    return r;
                }
            }
            r.sql = bezeichner(a.qualifizierer) + '.' + bezeichner(a.text);
            r.feld = a.text;
            return r;
        }
        for (auto b = m_bereiche.rbegin(); b != m_bereiche.rend(); ++b) {
            for (const auto& s : *b) {
                if (auto f = feldIn(s, a.text)) {
                    r.art = f->art;
                    r.typ = f->typ;
                    r.feld = f->name;
                    // The field was written without a table, and it stays that way. The scope
                    // serves to find its spelling and kind, not to add a qualifier.
                    r.sql = bezeichner(f->name);
                    return r;
                }
            }
        }
        // An alias of the select list (ORDER BY, HAVING) or a name the schema does not know.
        if (!m_selects.empty()) {
            for (const auto& sp : m_selects.back()->spalten) {
                if (gleicherName(sp.alias, a.text)) {
                    // An alias stands for an expression, so it does not count as a column. That
                    // makes ORDER BY add the collation JET explicitly, as for any other expression
                    // that might be text.
                    r.spalte = false;
                    r.sql = bezeichner(sp.alias);
                    return r;
                }
            }
        }
        r.sql = bezeichner(a.text);
        r.feld = a.text;
        return r;
    }

    // ---- expressions ----
    static E wert(E e)
    {
        if (e.wahrheit) {
            e.sql = QStringLiteral("(-") + e.sql + ')';
            e.wahrheit = false;
            e.art = Feldart::Zahl;
        }
        return e;
    }

    // Unknown kinds count as possible text. An unneeded COLLATE on a number changes nothing,
    // whereas a missing one on a text would make the comparison case-sensitive.
    static bool vielleichtText(const E& e) { return e.art != Feldart::Zahl; }

    // Text compares without case everywhere: where neither side is a column (whose declared
    // collation SQLite takes), the comparison gets the collation JET explicitly.
    static QString vergleichLinks(const E& l, const E& r)
    {
        if (l.spalte || r.spalte || !vielleichtText(l) || !vielleichtText(r)) return l.sql;
        return l.sql + QStringLiteral(" COLLATE JET");
    }

    static const Ausdruck& ohneKlammer(const Ausdruck& a)
    {
        return a.art == Ausdruck::Klammer ? ohneKlammer(*a.args[0]) : a;
    }

    // A number field compared with a text is a type mismatch in Jet, not a comparison of texts.
    static void typenPruefen(const E& feld, const Ausdruck& anderes)
    {
        if (feld.spalte && feld.art == Feldart::Zahl && ohneKlammer(anderes).art == Ausdruck::Text) throw Fehler(3464);
    }

    // Translates any expression node. The flag bedingung says that only true or false matters to
    // the caller; it passes through parentheses, minus excepted through NOT, and decides whether
    // NOT is logical or bitwise. In condition mode the result may be SQLite's 1/0, so a caller
    // that needs a value translates with false and applies wert().
    E ausdruck(const Ausdruck& a, bool bedingung)
    {
        E r;
        switch (a.art) {
        case Ausdruck::Zahl:
            r.sql = a.text;
            r.art = Feldart::Zahl;
            return r;
        case Ausdruck::Text:
            r.sql = textLiteralSql(a.text);
            r.art = Feldart::Text;
            return r;
        case Ausdruck::Datum:
            r.sql = textLiteralSql(a.text);
            r.art = Feldart::Datum;
            return r;
        case Ausdruck::Null:
            r.sql = QStringLiteral("NULL");
            return r;
        case Ausdruck::Wahrheit:
            // The literals are written as the old engine's numbers and marked as numbers, not as
            // truth values. Otherwise wert() would negate -1 to 1.
            r.sql = a.wert.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
            r.art = Feldart::Zahl;
            return r;
        case Ausdruck::Name:
            return name(a);
        case Ausdruck::Stern:
            r.sql = a.qualifizierer.isEmpty() ? QStringLiteral("*") : bezeichner(sternBezug(a.qualifizierer)) + QStringLiteral(".*");
            return r;
        case Ausdruck::Klammer: {
            // The whole E is kept and only its SQL is wrapped, so a column in parentheses still
            // counts as a column and a truth value is still converted later.
            E innen = ausdruck(*a.args[0], bedingung);
            innen.sql = '(' + innen.sql + ')';
            return innen;
        }
        case Ausdruck::Unaer: return unaer(a, bedingung);
        case Ausdruck::Binaer: return binaer(a, bedingung);
        case Ausdruck::Funktion: return funktion(a);
        case Ausdruck::Zwischen: {
            E x = wert(ausdruck(*a.args[0], false));
            E von = wert(ausdruck(*a.args[1], false));
            E bis = wert(ausdruck(*a.args[2], false));
            typenPruefen(x, *a.args[1]);
            typenPruefen(x, *a.args[2]);
            QString links = x.sql;
            // The tested value stands on the left of both comparisons, so a COLLATE there covers
            // both limits. It is omitted when both limits are columns, which then bring their own
            // collation.
            if (!x.spalte && vielleichtText(x) && !(von.spalte && bis.spalte)) links += QStringLiteral(" COLLATE JET");
            r.sql = '(' + links + (a.negiert ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + von.sql
                    + QStringLiteral(" AND ") + bis.sql + ')';
            r.wahrheit = true;
            return r;
        }
        case Ausdruck::InListe: {
            E x = wert(ausdruck(*a.args[0], false));
            QStringList teile;
            bool alleSpalten = true;
            for (size_t i = 1; i < a.args.size(); ++i) {
                E t = wert(ausdruck(*a.args[i], false));
                typenPruefen(x, *a.args[i]);
                typenPruefen(t, *a.args[0]);
                // Stays true only if each entry of the list is a plain column; one literal or
                // expression among them is enough to keep the ordinary IN form.
                alleSpalten = alleSpalten && t.spalte;
                teile << t.sql;
            }
            QString links = x.sql;
            if (!x.spalte && vielleichtText(x)) links += QStringLiteral(" COLLATE JET");
            // SQLite's IN with a list takes the collation of the left side only and ignores that
            // of the entries. With a literal on the left and columns on the right the test is
            // therefore spelled out: 'x' IN (a, b) becomes (('x' = "a") OR ('x' = "b")), and NOT
            // IN puts a NOT before the inner group.
            if (!x.spalte && alleSpalten) {
                // 'x' IN (col1, col2): each column compares with its own collation
                QStringList oder;
                for (const auto& t : teile) oder << '(' + x.sql + QStringLiteral(" = ") + t + ')';
                r.sql = (a.negiert ? QStringLiteral("(NOT (") : QStringLiteral("((")) + oder.join(QStringLiteral(" OR ")) + QStringLiteral("))");
            } else {
                r.sql = '(' + links + (a.negiert ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + teile.join(QStringLiteral(", ")) + QStringLiteral("))");
            }
            r.wahrheit = true;
            return r;
        }
        case Ausdruck::InAbfrage: {
            E x = wert(ausdruck(*a.args[0], false));
            QString links = x.sql;
            if (!x.spalte && vielleichtText(x)) links += QStringLiteral(" COLLATE JET");
            r.sql = '(' + links + (a.negiert ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + select(*a.abfrage) + QStringLiteral("))");
            r.wahrheit = true;
            return r;
        }
        case Ausdruck::IstNull: {
            E x = wert(ausdruck(*a.args[0], false));
            r.sql = '(' + x.sql + (a.negiert ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
            r.wahrheit = true;
            return r;
        }
        case Ausdruck::Wie: {
            E x = wert(ausdruck(*a.args[0], false));
            E m = wert(ausdruck(*a.args[1], false));
            r.sql = '(' + x.sql + (a.negiert ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + m.sql + ')';
            r.wahrheit = true;
            return r;
        }
        case Ausdruck::Existiert:
            r.sql = QStringLiteral("EXISTS (") + select(*a.abfrage) + ')';
            r.wahrheit = true;
            return r;
        case Ausdruck::Unterabfrage: {
            // The subquery has to be translated before the lookup below, because selectKern()
            // records the kind of its column while translating. A UNION is left at unknown, as its
            // parts may deliver different kinds.
            r.sql = '(' + select(*a.abfrage) + ')';
            // the kind of a scalar subquery is the kind of its one column
            if (a.abfrage->vereinigungen.empty()) {
                auto it = m_ersteSpalten.constFind(a.abfrage.get());
                if (it != m_ersteSpalten.constEnd()) {
                    r.art = it->art;
                    r.typ = it->typ;
                }
            }
            return r;
        }
        }
        return r;
    }

    QString sternBezug(const QString& q) const
    {
        for (auto b = m_bereiche.rbegin(); b != m_bereiche.rend(); ++b)
            for (const auto& s : *b)
                if (gleicherName(s.bezug, q)) return s.bezug;
        return q;
    }

    E unaer(const Ausdruck& a, bool bedingung)
    {
        E r;
        // Minus on a number, or on something of unknown kind, uses SQLite's own operator. A text
        // or a date goes through jet_minus(0, x), since SQLite's minus would read only the leading
        // digits of such a text: '2024-05-01' would turn into -2024.
        if (a.text == "-") {
            E x = wert(ausdruck(*a.args[0], false));
            if (x.art == Feldart::Zahl || x.art == Feldart::Unbekannt) {
                r.sql = QStringLiteral("(-") + x.sql + ')';
                r.art = Feldart::Zahl;
            } else {
                r.sql = QStringLiteral("jet_minus(0, ") + x.sql + ')';
            }
            return r;
        }
        // NOT: logical on a truth value or where a condition is wanted, bitwise on numbers as Jet does
        E x = ausdruck(*a.args[0], bedingung);
        // In a condition NOT 5 is false, because 5 counts as true. As a value NOT 5 is ~5, that is
        // -6, while NOT (a = b) remains logical because the operand is already a truth value.
        if (bedingung || x.wahrheit) {
            r.sql = QStringLiteral("(NOT ") + x.sql + ')';
            r.wahrheit = true;
        } else {
            r.sql = QStringLiteral("(~") + x.sql + ')';
            r.art = Feldart::Zahl;
        }
        return r;
    }

    E binaer(const Ausdruck& a, bool bedingung)
    {
        E r;
        const QString& op = a.text;
        // Both operands are translated as conditions even when the result is used as a value. Any
        // number other than 0 counts as true to SQLite, so -1 works here without conversion, and a
        // caller that wants a value gets -1/0 through wert().
        if (op == "AND" || op == "OR") {
            E l = ausdruck(*a.args[0], true);
            E rr = ausdruck(*a.args[1], true);
            r.sql = '(' + l.sql + ' ' + op + ' ' + rr.sql + ')';
            r.wahrheit = true;
            return r;
        }
        if (op == "XOR" || op == "EQV" || op == "IMP") {
            E l = ausdruck(*a.args[0], true);
            E rr = ausdruck(*a.args[1], true);
            // Both sides are brought to 1/0 by comparing with 0 before they are compared with each
            // other. Without that a field holding -1 and a comparison yielding 1 would count as
            // different although both are true. A Null on either side stays Null through the
            // comparison.
            const QString lw = QStringLiteral("((") + l.sql + QStringLiteral(") <> 0)");
            const QString rw = QStringLiteral("((") + rr.sql + QStringLiteral(") <> 0)");
            if (op == "XOR") r.sql = '(' + lw + QStringLiteral(" <> ") + rw + ')';
            else if (op == "EQV") r.sql = '(' + lw + QStringLiteral(" = ") + rw + ')';
            else r.sql = QStringLiteral("(NOT ") + lw + QStringLiteral(" OR ") + rw + ')';
            r.wahrheit = true;
            return r;
        }
        // This has to come before the operands are translated below: verkettung() translates them
        // itself, and doing it twice per level would double the work with each link of a long
        // chain.
        if (op == "&") return verkettung(a);
        E l = wert(ausdruck(*a.args[0], false));
        E rr = wert(ausdruck(*a.args[1], false));
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            // Checked in both directions, so that 'abc' = Nr is refused in the same way as Nr =
            // 'abc'.
            typenPruefen(l, *a.args[1]);
            typenPruefen(rr, *a.args[0]);
            r.sql = '(' + vergleichLinks(l, rr) + ' ' + op + ' ' + rr.sql + ')';
            r.wahrheit = true;
            return r;
        }
        if (op == "+") {
            // Plus depends on the kinds. Two texts are joined by ||, which gives Null if either
            // side is Null and so differs from &. Two numbers use SQLite's own addition. Any other
            // pairing, including unknown fields, is left to jet_plus, which can decide by the
            // values at run time; its kind stays unknown unless a date is involved.
            if (l.art == Feldart::Text && rr.art == Feldart::Text) {
                r.sql = '(' + l.sql + QStringLiteral(" || ") + rr.sql + ')';
                r.art = Feldart::Text;
            } else if (l.art == Feldart::Zahl && rr.art == Feldart::Zahl) {
                r.sql = endlich(l.sql + QStringLiteral(" + ") + rr.sql);
                r.art = Feldart::Zahl;
            } else {
                r.sql = QStringLiteral("jet_plus(") + l.sql + QStringLiteral(", ") + rr.sql + ')';
                if (l.art == Feldart::Datum || rr.art == Feldart::Datum) r.art = Feldart::Datum;
            }
            return r;
        }
        if (op == "-") {
            if (l.art == Feldart::Zahl && rr.art == Feldart::Zahl) r.sql = endlich(l.sql + QStringLiteral(" - ") + rr.sql);
            else r.sql = QStringLiteral("jet_minus(") + l.sql + QStringLiteral(", ") + rr.sql + ')';
            // numbers give a number, a date less days a date, two dates their distance in days
            if (l.art == Feldart::Datum && rr.art == Feldart::Zahl) r.art = Feldart::Datum;
            else if ((l.art == Feldart::Zahl && rr.art == Feldart::Zahl) || (l.art == Feldart::Datum && rr.art == Feldart::Datum)) r.art = Feldart::Zahl;
            return r;
        }
        // All operators from here on give a number. Only multiplication is left to SQLite; the
        // other four go through helper functions, and an operator that is not listed is reported
        // as a syntax error.
        r.art = Feldart::Zahl;
        if (op == "*") r.sql = endlich(l.sql + QStringLiteral(" * ") + rr.sql);
        else if (op == "/") r.sql = QStringLiteral("jet_div(") + l.sql + QStringLiteral(", ") + rr.sql + ')';
        else if (op == "MOD") r.sql = QStringLiteral("jet_mod(") + l.sql + QStringLiteral(", ") + rr.sql + ')';
        else if (op == "\\") r.sql = QStringLiteral("jet_intdiv(") + l.sql + QStringLiteral(", ") + rr.sql + ')';
        else if (op == "^") r.sql = QStringLiteral("jet_pow(") + l.sql + QStringLiteral(", ") + rr.sql + ')';
        else throw syntaxfehler(op);
        return r;
    }

    // A chain of & becomes one flat call: SQLite's parser overflows on some thirty nested calls or
    // parentheses, and a full-text condition joins every field of a query. Null counts as the empty
    // text; only when every operand is Null is the result Null. Next to a text literal the result
    // is never Null, and SQLite's || does it.
    E verkettung(const Ausdruck& a)
    {
        std::vector<const Ausdruck*> glieder;
        std::vector<const Ausdruck*> offen{&a};
        while (!offen.empty()) {
            const Ausdruck* x = offen.back();
            offen.pop_back();
            const Ausdruck& k = ohneKlammer(*x);
            if (k.art == Ausdruck::Binaer && k.text == QLatin1String("&")) {
                // The right operand is pushed first so that the left one is taken off first. For a
                // & (b & c) the operands come out as a, b, c; the reverse order would turn the
                // joined text around.
                offen.push_back(k.args[1].get());
                offen.push_back(k.args[0].get());
            } else {
                // The operand is stored with its parentheses, which were removed only to see
                // whether another & is inside.
                glieder.push_back(x);
            }
        }
        bool literal = false;
        QStringList teile;
        std::vector<E> werte;
        for (const Ausdruck* g : glieder) {
            // A literal is never Null, so one of them settles that the whole chain cannot be Null.
            // A text field does not qualify, since it may be empty of any value.
            if (ohneKlammer(*g).art == Ausdruck::Text) literal = true;
            werte.push_back(wert(ausdruck(*g, false)));
        }
        // Dates are converted to display text before they are joined. jet_text and jet_amp receive
        // only a text and could not tell a date from any other one.
        auto alsText = [](const E& e) {
            return e.art == Feldart::Datum ? QStringLiteral("jet_datumtext(") + e.sql + ')' : e.sql;
        };
        E r;
        r.art = Feldart::Text;
        if (literal) {
            // Here each operand needs its own protection, because || gives Null as soon as one
            // side is Null. Known texts take SQLite's coalesce, other kinds go through jet_text.
            for (const E& e : werte)
                teile << (e.art == Feldart::Text ? QStringLiteral("coalesce(") + e.sql + QStringLiteral(", '')")
                                                 : QStringLiteral("jet_text(") + alsText(e) + ')');
            r.sql = '(' + teile.join(QStringLiteral(" || ")) + ')';
            return r;
        }
        for (const E& e : werte) teile << alsText(e);
        // SQLite takes at most 127 arguments per call: groups of them, joined by one more call
        constexpr qsizetype hoechstens = 127;
        // With 300 operands the first pass makes three groups of 127, 127 and 46, and the final
        // call joins those three. A group whose operands are all Null is itself Null, so the rule
        // that only an entirely Null chain gives Null survives the grouping.
        while (teile.size() > hoechstens) {
            QStringList gruppen;
            for (qsizetype i = 0; i < teile.size(); i += hoechstens)
                gruppen << QStringLiteral("jet_amp(") + teile.mid(i, hoechstens).join(QStringLiteral(", ")) + ')';
            teile = gruppen;
        }
        r.sql = QStringLiteral("jet_amp(") + teile.join(QStringLiteral(", ")) + ')';
        return r;
    }

    // SQLite's own arithmetic gives an infinite Double where the runtime overflows.
    static QString endlich(const QString& rechnung) { return QStringLiteral("jet_endlich(") + rechnung + ')'; }

    // The field type two branches share; a constant branch takes the other's type.
    static QString gemeinsamerTyp(const Ausdruck& xa, const E& a, const Ausdruck& xb, const E& b)
    {
        auto konstant = [](const Ausdruck& x) {
            const Ausdruck& k = ohneKlammer(x);
            return k.art == Ausdruck::Zahl || k.art == Ausdruck::Text || k.art == Ausdruck::Null;
        };
        if (a.typ == b.typ) return a.typ;
        if (a.typ.isEmpty() && konstant(xa)) return b.typ;
        if (b.typ.isEmpty() && konstant(xb)) return a.typ;
        return {};
    }

    // Null says nothing about the kind, so IIf(x, Null, Datum) is a date. Two different kinds make
    // the result unknown, which leads to explicit collation and to the general helper functions
    // further out.
    static Feldart gemeinsam(const E& a, const E& b)
    {
        if (a.sql == QLatin1String("NULL")) return b.art;
        if (b.sql == QLatin1String("NULL")) return a.art;
        return a.art == b.art ? a.art : Feldart::Unbekannt;
    }

    // Function names are compared exactly, so the parser's text has to arrive in upper case; the
    // spelling of the user is in geschrieben and serves only the error message. Functions needing
    // special SQL are handled first, then the aggregates, then those that map one to one onto a
    // helper. A name that reaches the end raises 3085.
    E funktion(const Ausdruck& a)
    {
        const QString& f = a.text;
        E r;
        // Translates the argument anew on each call and always as a value. It does not check the
        // index, so anzahl() must have run before.
        auto arg = [&](size_t i) { return wert(ausdruck(*a.args[i], false)); };
        auto anzahl = [&](size_t von, size_t bis) {
            if (a.args.size() < von || a.args.size() > bis)
                throw Fehler(3075, QStringLiteral("Falsche Anzahl an Argumenten für die Funktion in Abfrageausdruck '%1'.").arg(f), true);
        };
        auto aufruf = [&](const QString& sqlName, Feldart art) {
            QStringList teile;
            for (size_t i = 0; i < a.args.size(); ++i) teile << arg(i).sql;
            E e;
            e.sql = sqlName + '(' + teile.join(QStringLiteral(", ")) + ')';
            e.art = art;
            return e;
        };

        // CASE replaces the function call and takes its condition in condition mode. Without a
        // third argument there is no ELSE, and SQLite then yields Null when the condition does not
        // hold.
        if (f == "IIF") {
            anzahl(2, 3);
            E c = ausdruck(*a.args[0], true);
            E dann = arg(1);
            r.sql = QStringLiteral("CASE WHEN ") + c.sql + QStringLiteral(" THEN ") + dann.sql;
            if (a.args.size() == 3) {
                E sonst = arg(2);
                r.sql += QStringLiteral(" ELSE ") + sonst.sql;
                r.art = gemeinsam(dann, sonst);
                r.typ = gemeinsamerTyp(*a.args[1], dann, *a.args[2], sonst);
            } else {
                r.art = dann.art;
                r.typ = dann.typ;
            }
            r.sql += QStringLiteral(" END");
            return r;
        }
        if (f == "ISNULL") {
            anzahl(1, 1);
            r.sql = '(' + arg(0).sql + QStringLiteral(" IS NULL)");
            r.wahrheit = true;
            return r;
        }
        if (f == "NZ") {
            anzahl(1, 2);
            E x = arg(0);
            if (a.args.size() == 2) {
                E y = arg(1);
                r.sql = QStringLiteral("coalesce(") + x.sql + QStringLiteral(", ") + y.sql + ')';
                r.art = gemeinsam(x, y);
            } else {
                // With a single argument the substitute depends on the kind: 0 for a known number,
                // the empty text for everything else, unknown kinds included.
                r.sql = QStringLiteral("coalesce(") + x.sql + (x.art == Feldart::Zahl ? QStringLiteral(", 0)") : QStringLiteral(", '')"));
                r.art = x.art;
            }
            return r;
        }
        if (f == "TRIM" || f == "LTRIM" || f == "RTRIM" || f == "TRIM$" || f == "LTRIM$" || f == "RTRIM$") {
            anzahl(1, 1);
            // The SQLite name comes from the old one in lower case without the dollar sign, so
            // LTRIM$ becomes ltrim. The second argument limits the trimming to blanks.
            r.sql = f.toLower().remove(QLatin1Char('$')) + '(' + arg(0).sql + QStringLiteral(", ' ')");
            r.art = Feldart::Text;
            return r;
        }
        // With constant positions SQLite's substr does the same and costs less per row.
        auto konstant = [&](size_t i, long long mindestens) {
            const Ausdruck& x = ohneKlammer(*a.args[i]);
            return x.art == Ausdruck::Zahl && !x.text.contains('.') && !x.text.contains('e', Qt::CaseInsensitive)
                   && x.text.toLongLong() >= mindestens;
        };
        if (f == "LEFT" || f == "LEFT$") {
            anzahl(2, 2);
            // Zero is allowed as the length, since substr(x, 1, 0) gives the empty text.
            if (!konstant(1, 0)) return aufruf(QStringLiteral("jet_left"), Feldart::Text);
            r.sql = QStringLiteral("substr(") + arg(0).sql + QStringLiteral(", 1, ") + arg(1).sql + ')';
            r.art = Feldart::Text;
            return r;
        }
        if (f == "MID" || f == "MID$") {
            anzahl(2, 3);
            // The start must be at least 1, because substr counts from the end of the text for a
            // negative start. A literal length of 0 is fine, and without a third argument substr
            // runs to the end as well.
            if (!konstant(1, 1) || (a.args.size() == 3 && !konstant(2, 0))) return aufruf(QStringLiteral("jet_mid"), Feldart::Text);
            r.sql = QStringLiteral("substr(") + arg(0).sql + QStringLiteral(", ") + arg(1).sql
                    + (a.args.size() == 3 ? QStringLiteral(", ") + arg(2).sql : QString()) + ')';
            r.art = Feldart::Text;
            return r;
        }
        if (f == "RIGHT" || f == "RIGHT$") {
            anzahl(2, 2);
            // Here 0 has to be excluded: substr(x, -0) starts at position 0 and returns the whole
            // text where nothing is wanted. For Right(x, 3) the result is substr(x, -3), which
            // gives a shorter text as a whole.
            if (!konstant(1, 1)) return aufruf(QStringLiteral("jet_right"), Feldart::Text);
            r.sql = QStringLiteral("substr(") + arg(0).sql + QStringLiteral(", -") + arg(1).sql + ')';
            r.art = Feldart::Text;
            return r;
        }
        if (f == "LEN") {
            anzahl(1, 1);
            r.sql = QStringLiteral("length(") + arg(0).sql + ')';
            r.art = Feldart::Zahl;
            return r;
        }
        if (f == "ABS") { anzahl(1, 1); return aufruf(QStringLiteral("abs"), Feldart::Zahl); }
        if (f == "COUNT") {
            r.art = Feldart::Zahl;
            if (a.stern) {
                // count(*) has no argument that could be limited to one pivot column, so within
                // TRANSFORM it counts the 1 of a CASE instead. Rows of other columns yield Null
                // there, and count skips Null.
                r.sql = m_pivotSql.isEmpty() ? QStringLiteral("count(*)") : QStringLiteral("count(CASE WHEN \x01 THEN 1 END)");
                return r;
            }
            anzahl(1, 1);
            r.sql = QStringLiteral("count(") + (a.distinct ? QStringLiteral("DISTINCT ") : QString()) + aggregatArg(a, 0).sql + ')';
            return r;
        }
        static const QHash<QString, QString> aggregate = {
            {"SUM", "jet_sum"}, {"AVG", "avg"}, {"MIN", "min"}, {"MAX", "max"}, {"FIRST", "jet_first"}, {"LAST", "jet_last"},
            {"STDEV", "jet_stdev"}, {"VAR", "jet_var"}};
        if (aggregate.contains(f)) {
            anzahl(1, 1);
            E x = aggregatArg(a, 0);
            r.sql = aggregate.value(f) + '(' + (a.distinct ? QStringLiteral("DISTINCT ") : QString()) + x.sql + ')';
            // SQLite's avg adds in Doubles and gives an infinite mean where the runtime overflows
            if (f == "AVG") r.sql = endlich(r.sql);
            // Sum and mean are numbers whatever they are taken of. The others return one of their
            // inputs or are treated as such, so they keep the kind of the argument. AVG drops the
            // declared type, as the mean of whole numbers need not be one.
            r.art = (f == "SUM" || f == "AVG") ? Feldart::Zahl : x.art;
            if (f != "AVG") r.typ = x.typ;
            return r;
        }
        // One entry per function: the helper's name, the kind of its result and the least and
        // greatest number of arguments. The kind matters as much as the name, since it decides
        // about collation, dates in & and arithmetic in the expressions around the call.
        struct Abb { const char* sql; Feldart art; size_t min, max; };
        static const QHash<QString, Abb> abbildung = {
            {"RIGHT", {"jet_right", Feldart::Text, 2, 2}},     {"RIGHT$", {"jet_right", Feldart::Text, 2, 2}},
            {"INSTR", {"jet_instr", Feldart::Zahl, 2, 4}},     {"UCASE", {"jet_ucase", Feldart::Text, 1, 1}},
            {"LCASE", {"jet_lcase", Feldart::Text, 1, 1}},     {"UCASE$", {"jet_ucase", Feldart::Text, 1, 1}},
            {"LCASE$", {"jet_lcase", Feldart::Text, 1, 1}},    {"STR", {"jet_str", Feldart::Text, 1, 1}},
            {"STR$", {"jet_str", Feldart::Text, 1, 1}},        {"VAL", {"jet_val", Feldart::Zahl, 1, 1}},
            {"CSTR", {"jet_cstr", Feldart::Text, 1, 1}},       {"CDBL", {"jet_cdbl", Feldart::Zahl, 1, 1}},
            {"CCUR", {"jet_ccur", Feldart::Zahl, 1, 1}},       {"CLNG", {"jet_clng", Feldart::Zahl, 1, 1}},
            {"CINT", {"jet_cint", Feldart::Zahl, 1, 1}},       {"CBOOL", {"jet_cbool", Feldart::Zahl, 1, 1}},
            {"CDATE", {"jet_cdate", Feldart::Datum, 1, 1}},    {"INT", {"jet_int", Feldart::Zahl, 1, 1}},
            {"FIX", {"jet_fix", Feldart::Zahl, 1, 1}},         {"ROUND", {"jet_round", Feldart::Zahl, 1, 2}},
            {"FORMAT", {"jet_format", Feldart::Text, 1, 2}},   {"FORMAT$", {"jet_format", Feldart::Text, 1, 2}},
            {"YEAR", {"jet_year", Feldart::Zahl, 1, 1}},       {"MONTH", {"jet_month", Feldart::Zahl, 1, 1}},
            {"DAY", {"jet_day", Feldart::Zahl, 1, 1}},         {"DATESERIAL", {"jet_dateserial", Feldart::Datum, 3, 3}},
            {"DATEADD", {"jet_dateadd", Feldart::Datum, 3, 3}},{"DATEDIFF", {"jet_datediff", Feldart::Zahl, 3, 5}},
            {"NOW", {"jet_now", Feldart::Datum, 0, 0}},        {"DATE", {"jet_date", Feldart::Datum, 0, 0}},
            {"CHR", {"jet_chr", Feldart::Text, 1, 1}},         {"CHR$", {"jet_chr", Feldart::Text, 1, 1}},
            {"ISDATE", {"jet_isdate", Feldart::Zahl, 1, 1}},   {"ISNUMERIC", {"jet_isnumeric", Feldart::Zahl, 1, 1}},
            {"SGN", {"jet_sgn", Feldart::Zahl, 1, 1}},         {"ASC", {"jet_asc", Feldart::Zahl, 1, 1}},
            {"SPACE", {"jet_space", Feldart::Text, 1, 1}},     {"WEEKDAY", {"jet_weekday", Feldart::Zahl, 1, 2}},
            {"HOUR", {"jet_hour", Feldart::Zahl, 1, 1}},       {"MINUTE", {"jet_minute", Feldart::Zahl, 1, 1}},
            {"SECOND", {"jet_second", Feldart::Zahl, 1, 1}},   {"TIME", {"jet_time", Feldart::Datum, 0, 0}},
            {"REPLACE", {"jet_replace", Feldart::Text, 3, 3}}, {"LOG", {"jet_log", Feldart::Zahl, 1, 1}},
            {"EXP", {"jet_exp", Feldart::Zahl, 1, 1}},         {"SQR", {"jet_sqr", Feldart::Zahl, 1, 1}},
            {"ATN", {"jet_atn", Feldart::Zahl, 1, 1}},         {"SIN", {"jet_sin", Feldart::Zahl, 1, 1}},
            {"COS", {"jet_cos", Feldart::Zahl, 1, 1}},         {"TAN", {"jet_tan", Feldart::Zahl, 1, 1}}};
        // A known date needs its own conversion, because to jet_cstr it would be a text like any
        // other. All other arguments fall through to the table, where the argument is translated
        // again.
        if (f == "CSTR" && a.args.size() == 1) {
            E x = arg(0);
            if (x.art == Feldart::Datum) {
                r.sql = QStringLiteral("jet_datumtext(") + x.sql + ')';
                r.art = Feldart::Text;
                return r;
            }
        }
        auto it = abbildung.constFind(f);
        if (it != abbildung.constEnd()) {
            anzahl(it->min, it->max);
            E e = aufruf(QString::fromLatin1(it->sql), it->art);
            // The declared type is set besides the kind, so that a result column or a table made
            // by SELECT ... INTO keeps CURRENCY instead of falling back to DOUBLE.
            if (f == "CCUR") e.typ = QStringLiteral("CURRENCY");
            return e;
        }
        // Only the old engine's functions: SQLite's own (fts3_tokenizer, sqlite_version, load
        // paths, the program's jet_ helpers) are no function of the query language.
        throw Fehler(3085, QStringLiteral("Undefinierte Funktion '%1' in Ausdruck.").arg(a.geschrieben.isEmpty() ? f : a.geschrieben), true);
    }

    // The argument of an aggregate; inside TRANSFORM's value it counts only the rows of one
    // pivot column (the placeholder \x01 becomes that column's test).
    E aggregatArg(const Ausdruck& a, size_t i)
    {
        // For the value Sum(Betrag) in TRANSFORM this yields CASE WHEN \x01 THEN "Betrag" END.
        // Rows of other pivot columns become Null, which the aggregates pass over. The result no
        // longer counts as a column, as the CASE hides the column's collation from SQLite.
        E x = wert(ausdruck(*a.args[i], false));
        if (!m_pivotSql.isEmpty()) {
            x.sql = QStringLiteral("CASE WHEN \x01 THEN ") + x.sql + QStringLiteral(" END");
            x.spalte = false;
        }
        return x;
    }

    // ---- SELECT ----
    std::vector<Sichtbar> bereich(const std::vector<QuelleP>& von)
    {
        std::vector<Sichtbar> b;
        std::function<void(const Quelle&)> sammeln = [&](const Quelle& q) {
            if (q.art == Quelle::Join) {
                sammeln(*q.links);
                sammeln(*q.rechts);
                return;
            }
            Sichtbar s;
            if (q.art == Quelle::Tabelle) {
                // The name of an external table is kept as written: the schema describes the local
                // database and could return a table of the same name from there.
                s.tabelle = q.datei.isEmpty() ? tabellenname(q.name) : q.name;
                s.extern_ = !q.datei.isEmpty();
                s.bezug = q.alias.isEmpty() ? s.tabelle : q.alias;
            } else {
                s.bezug = q.alias;
                // read once per derived table: nested ones would otherwise be read again and again
                auto it = m_abgeleitet.constFind(&q);
                if (it != m_abgeleitet.constEnd()) {
                    s.abgeleitet = *it;
                } else {
                    // The columns of a derived table are translated in its own scope, with its
                    // SELECT on m_selects. The new scope is computed before it is pushed, so the
                    // enclosing scopes stay visible and the order of the stack is kept.
                    m_bereiche.push_back(bereich(q.abfrage->von));
                    m_selects.push_back(q.abfrage.get());
                    for (const auto& sp : q.abfrage->spalten) {
                        // Columns behind a star are not listed. A reference to one of them is then
                        // not found by feldIn() and passes through as written, with unknown kind.
                        if (sp.ausdruck->art == Ausdruck::Stern) continue;
                        E e = wert(ausdruck(*sp.ausdruck, false));
                        QString n = sp.alias.isEmpty() && sp.ausdruck->art == Ausdruck::Name ? sp.ausdruck->text : sp.alias;
                        if (!n.isEmpty()) s.abgeleitet.emplace_back(n, e);
                    }
                    m_selects.pop_back();
                    m_bereiche.pop_back();
                    m_abgeleitet.insert(&q, s.abgeleitet);
                }
            }
            b.push_back(s);
        };
        for (const auto& q : von) sammeln(*q);
        return b;
    }

    static void tabellenIn(const Quelle& q, QSet<QString>& namen)
    {
        if (q.art == Quelle::Join) {
            tabellenIn(*q.links, namen);
            tabellenIn(*q.rechts, namen);
        } else if (q.art == Quelle::Tabelle) {
            // A table with an alias is entered under the alias only. In FROM A, A AS X INNER JOIN
            // B the joins hold x and b, so the plain A is a table in its own right and remains.
            namen.insert((q.alias.isEmpty() ? q.name : q.alias).toCaseFolded());
        }
    }

    // The old form "FROM A, B, A INNER JOIN B ON ..." means the join alone: a plain table of the
    // list that a join of the same list names again is dropped.
    static std::vector<QuelleP> ohneDoppelte(const std::vector<QuelleP>& von)
    {
        QSet<QString> inJoins;
        for (const auto& q : von)
            if (q->art == Quelle::Join) tabellenIn(*q, inJoins);
        if (inJoins.isEmpty()) return von;
        std::vector<QuelleP> r;
        for (const auto& q : von) {
            if (q->art == Quelle::Tabelle && q->alias.isEmpty() && inJoins.contains(q->name.toCaseFolded())) continue;
            r.push_back(q);
        }
        return r;
    }

    // Emits one entry of a FROM list. The ON conditions are resolved through m_bereiche, so the
    // scope of the whole list has to be pushed first.
    QString quelle(const Quelle& q, bool rechtsImJoin = false)
    {
        switch (q.art) {
        case Quelle::Tabelle: {
            const QString t = q.datei.isEmpty() ? tabellenname(q.name) : q.name;
            QString s = tabelleSql(t, q.datei);
            if (!q.alias.isEmpty()) s += QStringLiteral(" AS ") + bezeichner(q.alias);
            return s;
        }
        case Quelle::Abfrage:
            return '(' + select(*q.abfrage) + ')' + (q.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + bezeichner(q.alias));
        case Quelle::Join: {
            QString s = quelle(*q.links) + ' ' + (q.joinArt == "INNER" ? QStringLiteral("INNER") : q.joinArt + QStringLiteral(" OUTER"))
                        + QStringLiteral(" JOIN ") + quelle(*q.rechts, true) + QStringLiteral(" ON ")
                        + ausdruck(*q.bedingung, true).sql;
            // SQL groups joins from the left, so a join on the left needs no parentheses. One on
            // the right does: A LEFT JOIN (B INNER JOIN C ...) would otherwise be read as two
            // successive joins and could lose rows of A.
            return rechtsImJoin ? '(' + s + ')' : s;
        }
        }
        return {};
    }

    // Puts together the whole query: the cores of all UNION parts, then sorting and limit, which
    // apply to the combined result.
    QString select(const Select& s)
    {
        QString sql = selectKern(s);
        for (const auto& v : s.vereinigungen)
            sql += (v.alle ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ")) + selectKern(*v.select);
        if (!s.sortierung.empty()) {
            // selectKern() has already removed its scope, so the scope of the first SELECT is set
            // up again to resolve the sort fields and aliases.
            m_bereiche.push_back(bereich(ohneDoppelte(s.von)));
            m_selects.push_back(&s);
            QStringList teile;
            for (const auto& o : s.sortierung) {
                // a UNION sorts by its result columns, which carry no table name
                const Ausdruck& oa = *o.ausdruck;
                E e;
                if (!s.vereinigungen.empty() && oa.art == Ausdruck::Name && !oa.qualifizierer.isEmpty()) {
                    // The qualifier is removed on a copy; the syntax tree is shared and stays
                    // unchanged.
                    Ausdruck kurz = oa;
                    kurz.qualifizierer.clear();
                    e = name(kurz);
                } else {
                    e = wert(ausdruck(oa, false));
                }
                QString t = e.sql;
                if (!e.spalte && vielleichtText(e) && s.vereinigungen.empty()) t += QStringLiteral(" COLLATE JET");
                teile << t + (o.absteigend ? QStringLiteral(" DESC") : QString());
            }
            m_selects.pop_back();
            m_bereiche.pop_back();
            sql += QStringLiteral(" ORDER BY ") + teile.join(QStringLiteral(", "));
        }
        // A negative value means that no TOP was given, so TOP 0 is a real limit and returns no
        // rows.
        if (s.top >= 0) {
            if (s.prozent) {
                const QString basis = s.vereinigungen.empty() ? selectKern(s) : sql;
                // SQLite has no percentage limit, so the rows are counted by a subquery. Adding 99
                // before the whole-number division rounds up: 10 percent of 25 rows is (250 + 99)
                // / 100 = 3, of 20 rows (200 + 99) / 100 = 2. For a single SELECT the count uses
                // the core without ORDER BY, since sorting does not change the number.
                sql += QStringLiteral(" LIMIT (SELECT (count(*) * %1 + 99) / 100 FROM (%2))").arg(s.top).arg(basis);
            } else {
                sql += QStringLiteral(" LIMIT %1").arg(s.top);
            }
        }
        return sql;
    }

    // Translates one SELECT without sorting and limit. The scope is pushed before anything else,
    // because columns, joins, WHERE, GROUP BY and HAVING all resolve names in it. It may run more
    // than once for the same node, for instance for a TOP with PERCENT.
    QString selectKern(const Select& s)
    {
        const auto von = ohneDoppelte(s.von);
        m_bereiche.push_back(bereich(von));
        m_selects.push_back(&s);
        QString sql = QStringLiteral("SELECT ");
        if (s.distinct) sql += QStringLiteral("DISTINCT ");
        QStringList spalten;
        int nummer = 1000;
        // the result columns of the statement itself (the first SELECT of a UNION names them)
        const bool ergebnis = m_selects.size() == 1 && !m_spaltenErfasst;
        m_spaltenErfasst = m_spaltenErfasst || ergebnis;
        for (const auto& sp : s.spalten) {
            E e = wert(ausdruck(*sp.ausdruck, false));
            if (s.spalten.size() == 1 && sp.ausdruck->art != Ausdruck::Stern) m_ersteSpalten.insert(&s, e);
            QString t = e.sql;
            // DISTINCT compares by the collation of the result column. A computed text would be
            // compared byte by byte without this, and Abc and ABC would both be returned.
            if (s.distinct && !e.spalte && vielleichtText(e) && sp.ausdruck->art != Ausdruck::Stern) t += QStringLiteral(" COLLATE JET");
            QString name = e.feld;
            // A computed column without an alias is named Ausdr1000, the next one Ausdr1001; named
            // columns do not use up a number. The assignment inside the call keeps the chosen name
            // for the list of column types below.
            if (!sp.alias.isEmpty()) t += QStringLiteral(" AS ") + bezeichner(name = sp.alias);
            else if (!e.spalte && sp.ausdruck->art != Ausdruck::Stern) t += QStringLiteral(" AS ") + bezeichner(name = QStringLiteral("Ausdr%1").arg(nummer++));
            // A computed date has no source field and thus no declared type, but readers of the
            // result must still learn that the text is a date.
            const QString typ = !e.typ.isEmpty() ? e.typ : (e.art == Feldart::Datum ? QStringLiteral("DATETIME") : QString());
            if (ergebnis && sp.ausdruck->art != Ausdruck::Stern && !name.isEmpty()) m_u.spaltentypen.append({name, typ});
            spalten << t;
        }
        sql += spalten.join(QStringLiteral(", "));
        if (!von.empty()) {
            QStringList teile;
            for (const auto& q : von) teile << quelle(*q);
            sql += QStringLiteral(" FROM ") + teile.join(QStringLiteral(", "));
        }
        // The rewriting reads the scope pushed above, so it can only happen here. While a
        // TRANSFORM value is being translated the condition stays as written.
        const AusdruckP wo = m_umschreiben && m_pivotSql.isEmpty() ? umgeschrieben(s, von) : s.wo;
        if (wo) sql += QStringLiteral(" WHERE ") + ausdruck(*wo, true).sql;
        if (!s.gruppierung.empty()) {
            QStringList teile;
            for (const auto& g : s.gruppierung) {
                // Grouping by an expression needs the collation JET spelled out as well, or texts
                // that differ only in case would form separate groups.
                E e = wert(ausdruck(*g, false));
                teile << (e.spalte || !vielleichtText(e) ? e.sql : e.sql + QStringLiteral(" COLLATE JET"));
            }
            sql += QStringLiteral(" GROUP BY ") + teile.join(QStringLiteral(", "));
        }
        if (s.mit) sql += QStringLiteral(" HAVING ") + ausdruck(*s.mit, true).sql;
        m_selects.pop_back();
        m_bereiche.pop_back();
        return sql;
    }

    // Describes the surroundings of the WHERE to the rewriting module and returns the condition it
    // produces. Table and alias are given only if the SELECT reads exactly one local table; with
    // joins, derived or external tables they stay empty.
    AusdruckP umgeschrieben(const Select& s, const std::vector<QuelleP>& von)
    {
        umschreiben::Umfeld u;
        u.schema = m_schema;
        if (von.size() == 1 && von[0]->art == Quelle::Tabelle && von[0]->datei.isEmpty() && m_bereiche.back().size() == 1) {
            u.tabelle = m_bereiche.back()[0].tabelle;
            u.bezug = m_bereiche.back()[0].bezug;
        }
        // The last scope belongs to this SELECT, those before it to the statements around it. The
        // callback searches only the latter and so tells whether a qualifier refers to an
        // enclosing query.
        const size_t eigene = m_bereiche.size() - 1;
        u.aeusserer = [this, eigene](const QString& q) {
            for (size_t i = 0; i < eigene; ++i)
                for (const auto& b : m_bereiche[i])
                    if (gleicherName(b.bezug, q)) return true;
            return false;
        };
        return umschreiben::bedingung(s, u);
    }

    // ---- SELECT ... INTO ----
    // The new table gets the storage types of its source fields (a counter becomes a Long),
    // expressions the type of their kind; where the columns cannot all be named beforehand
    // SQLite's CREATE TABLE ... AS takes over.
    void selectInto(const Select& s)
    {
        m_u.art = Anweisungsart::SelectInto;
        m_u.tabelle = s.into;
        const QString ziel = tabelleSql(m_u.tabelle, s.intoDatei);
        const QString abfrage = select(s);
        // This is the fallback, replaced below only if each column could be named and typed. UNION
        // queries and all early returns leave it in place.
        m_u.sql = QStringLiteral("CREATE TABLE ") + ziel + QStringLiteral(" AS ") + abfrage;
        if (!s.vereinigungen.empty()) return;

        struct Spalte { QString name; QString typ; };
        std::vector<Spalte> spalten;
        // select() has cleared its scope, so it is pushed once more to determine name and type of
        // each column. The list must follow the order of the query, because the INSERT at the end
        // assigns by position.
        m_bereiche.push_back(bereich(ohneDoppelte(s.von)));
        m_selects.push_back(&s);
        int nummer = 1000;
        bool vollstaendig = true;
        for (const auto& sp : s.spalten) {
            const Ausdruck& x = *sp.ausdruck;
            if (x.art == Ausdruck::Stern) {
                for (const auto& t : m_bereiche.back()) {
                    if (!x.qualifizierer.isEmpty() && !gleicherName(t.bezug, x.qualifizierer)) continue;
                    // A star over a derived or external table, or without a schema, cannot be
                    // expanded here, and one such table is enough to give up the explicit
                    // definition.
                    if (t.tabelle.isEmpty() || t.extern_ || !m_schema) { vollstaendig = false; break; }
                    const auto felder = m_schema->felder(t.tabelle);
                    if (felder.isEmpty()) { vollstaendig = false; break; }
                    for (const auto& f : felder) spalten.push_back({f.name, f.typ});
                }
                continue;
            }
            const E e = wert(ausdruck(x, false));
            QString n = sp.alias;
            if (n.isEmpty()) n = e.spalte && !e.feld.isEmpty() ? e.feld : QStringLiteral("Ausdr%1").arg(nummer++);
            spalten.push_back({n, e.typ.isEmpty() ? typNachArt(e) : e.typ});
        }
        m_selects.pop_back();
        m_bereiche.pop_back();
        QSet<QString> namen;
        for (const auto& sp : spalten) {
            // Two columns of the same name, as from SELECT * over a join with a shared key, cannot
            // be defined in one CREATE TABLE, so the fallback applies. Names are compared without
            // case, as SQLite does.
            if (namen.contains(sp.name.toCaseFolded())) vollstaendig = false;
            namen.insert(sp.name.toCaseFolded());
        }
        if (!vollstaendig || spalten.empty()) return;

        QStringList definitionen, liste;
        for (const auto& sp : spalten) {
            definitionen << bezeichner(sp.name) + ' ' + speichertyp(sp.typ, sp.name);
            liste << bezeichner(sp.name);
        }
        m_u.sql = QStringLiteral("CREATE TABLE ") + ziel + QStringLiteral(" (") + definitionen.join(QStringLiteral(", ")) + ')';
        // Creating and filling become two statements. The INSERT goes to danach because the table
        // has to exist before it can run.
        m_u.danach << QStringLiteral("INSERT INTO ") + ziel + QStringLiteral(" (") + liste.join(QStringLiteral(", ")) + QStringLiteral(") ") + abfrage;
    }

    // An unknown kind gives an empty type, and the column is then created without a declared type.
    static QString typNachArt(const E& e)
    {
        switch (e.art) {
        case Feldart::Text: return QStringLiteral("TEXT(255)");
        case Feldart::Datum: return QStringLiteral("DATETIME");
        case Feldart::Zahl: return QStringLiteral("DOUBLE");
        default: return {};
        }
    }

    // The declared type of a column of a table made by SELECT ... INTO.
    static QString speichertyp(const QString& typ, const QString& name)
    {
        const QString t = typ.toUpper();
        if (t.startsWith(QLatin1String("TEXT"))) {
            const int auf = t.indexOf('('), zu = t.indexOf(')');
            // Takes the length out of the type: TEXT(50) gives 50, a plain TEXT 255. SQLite does
            // not enforce the length in a type name, so a named CHECK does it, and the name lets
            // the failing field be recognised.
            const int n = auf > 0 && zu > auf ? t.mid(auf + 1, zu - auf - 1).toInt() : 255;
            return QStringLiteral("TEXT(%1) COLLATE JET CONSTRAINT ").arg(n) + bezeichner(laengenpruefung(name))
                   + QStringLiteral(" CHECK(length(") + bezeichner(name) + QStringLiteral(") <= %1)").arg(n);
        }
        if (t.startsWith(QLatin1String("LONGTEXT"))) return QStringLiteral("LONGTEXT COLLATE JET");
        // INTEGER is reserved for counters throughout: createIndex() and alterTable() take any
        // field of that type for one. The copied column is an ordinary number and must therefore
        // be called LONG.
        if (t == QLatin1String("INTEGER")) return QStringLiteral("LONG"); // a counter's values
        // a Yes/No field holds no Null: a Null of the source (an outer join) is stored as No
        if (t == QLatin1String("BIT")) return QStringLiteral("BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0");
        return typ;
    }

    // ---- TRANSFORM ----
    void transform(const Anweisung& a)
    {
        m_u.art = Anweisungsart::Kreuztabelle;
        const Select& s = *a.select;
        const auto von = ohneDoppelte(s.von);
        m_bereiche.push_back(bereich(von));
        m_selects.push_back(&s);
        E pivot = wert(ausdruck(*a.pivot, false));
        QString quellen;
        {
            QStringList teile;
            for (const auto& q : von) teile << quelle(*q);
            if (!teile.isEmpty()) quellen = QStringLiteral(" FROM ") + teile.join(QStringLiteral(", "));
        }
        const QString wo = s.wo ? QStringLiteral(" WHERE ") + ausdruck(*s.wo, true).sql : QString();
        // the value: each aggregate counts only its column's rows
        m_pivotSql = pivot.sql;
        const E wertE = wert(ausdruck(*a.transformAusdruck, false));
        const QString wertSql = wertE.sql;
        m_pivotSql.clear();
        m_selects.pop_back();
        m_bereiche.pop_back();

        // the SELECT as written; the pivot columns go after its row headings
        const QString kopfUndRest = select(s);
        // the pivot columns, named by the data, are every column the SELECT does not name
        if (!wertE.typ.isEmpty()) m_u.spaltentypen.append({QStringLiteral("*"), wertE.typ});
        Kreuztabelle k;
        if (a.pivotWerte.empty()) {
            // Without a fixed list the values come from the data, under the same FROM and WHERE as
            // the crosstab itself, so no column is built for a value that the condition excludes.
            k.wertAbfrage = QStringLiteral("SELECT DISTINCT ") + pivot.sql + QStringLiteral(" AS ") + bezeichner(QStringLiteral("Pivot"))
                            + quellen + wo + QStringLiteral(" ORDER BY 1");
        } else {
            QStringList teile;
            for (const auto& w : a.pivotWerte) teile << QStringLiteral("SELECT ") + wert(ausdruck(*w, false)).sql;
            // UNION ALL takes the written values as they are, whereas UNION would remove
            // duplicates.
            k.wertAbfrage = teile.join(QStringLiteral(" UNION ALL "));
        }
        // Insert the pivot columns after the row headings of the SELECT list.
        const int fromPos = spaltenEnde(kopfUndRest, s);
        const QString kopf = kopfUndRest.left(fromPos);
        const QString rest = kopfUndRest.mid(fromPos);
        const QString pivotSql = pivot.sql;
        // Runs after the Emitter and the syntax tree are gone, which is why the texts are captured
        // by value and nothing refers to this.
        k.bauen = [kopf, rest, wertSql, pivotSql](const QList<QVariant>& werte) {
            QString spalten;
            for (const auto& w : werte) {
                const bool istNull = !w.isValid() || w.isNull();
                QString test = istNull ? '(' + pivotSql + QStringLiteral(" IS NULL)")
                                       : '(' + pivotSql + QStringLiteral(" = ") + sqliteLiteral(w) + ')';
                QString spalte = wertSql;
                // Each value works on a fresh copy of the template, and each placeholder in it is
                // replaced. For the value Q1 the text CASE WHEN \x01 THEN "Betrag" END becomes
                // CASE WHEN ("Quartal" = 'Q1') THEN "Betrag" END. Null needs IS NULL, because a
                // comparison with = never holds for it.
                spalte.replace(QChar(1), test);
                QString name = istNull ? QStringLiteral("<>") : spaltenname(w);
                spalten += QStringLiteral(", ") + spalte + QStringLiteral(" AS ") + bezeichner(name);
            }
            return kopf + spalten + rest;
        };
        m_u.kreuztabelle = k;
    }

    // Where the SELECT list of an emitted statement ends (before FROM, or at the end).
    static int spaltenEnde(const QString& sql, const Select& s)
    {
        if (s.von.empty()) {
            int w = sql.indexOf(QStringLiteral(" WHERE "));
            return w < 0 ? sql.size() : w;
        }
        // the FROM of this statement is the first " FROM " outside parentheses and quotes
        int tiefe = 0;
        bool imText = false, imName = false;
        for (int i = 0; i < sql.size(); ++i) {
            const QChar c = sql[i];
            // A doubled quote inside a text ends it and starts it again at the next character, so
            // the two need no special case. Parentheses in texts and names are skipped too and
            // cannot upset the depth.
            if (imText) { if (c == '\'') imText = false; continue; }
            if (imName) { if (c == '"') imName = false; continue; }
            if (c == '\'') imText = true;
            else if (c == '"') imName = true;
            else if (c == '(') ++tiefe;
            else if (c == ')') --tiefe;
            else if (tiefe == 0 && sql.mid(i, 6) == QLatin1String(" FROM ")) return i;
        }
        return sql.size();
    }

public:
    // Writes a pivot value read from the database back as a literal. It is compared with = against
    // the original expression, so its form has to match what is stored: truth values become -1/0,
    // Doubles get 17 digits so that they read back as the same number, and a date at midnight is
    // written without a time.
    static QString sqliteLiteral(const QVariant& w)
    {
        switch (w.typeId()) {
        case QMetaType::Bool: return w.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Short:
        case QMetaType::UShort: case QMetaType::UChar: case QMetaType::SChar:
            return QString::number(w.toLongLong());
        case QMetaType::Double: case QMetaType::Float: return QString::number(w.toDouble(), 'g', 17);
        case QMetaType::QDate: return textLiteralSql(w.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        case QMetaType::QDateTime: {
            const QDateTime d = w.toDateTime();
            return textLiteralSql(d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                          : d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        }
        default: return textLiteralSql(w.toString());
        }
    }
    // The heading of a pivot column, meant for reading and not for comparing: 2.5 becomes 2,5 and
    // a date 01.05.2024. Doubles are cut to 15 digits here, which hides binary rounding such as
    // 0.10000000000000001.
    static QString spaltenname(const QVariant& w)
    {
        switch (w.typeId()) {
        case QMetaType::Double: case QMetaType::Float: return QString::number(w.toDouble(), 'g', 15).replace('.', ',');
        case QMetaType::Bool: return w.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
        case QMetaType::QDate: return w.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        default: return w.toString();
        }
    }

private:
    // ---- INSERT / UPDATE / DELETE ----
    void insert(const Anweisung& a)
    {
        m_u.art = Anweisungsart::Insert;
        m_u.tabelle = a.datei.isEmpty() ? tabellenname(a.tabelle) : a.tabelle;
        QString sql = QStringLiteral("INSERT INTO ") + tabelleSql(m_u.tabelle, a.datei);
        if (!a.spaltenListe.empty()) {
            Sichtbar ziel{m_u.tabelle, m_u.tabelle, !a.datei.isEmpty(), {}};
            // Only a local table whose fields the schema knows allows a field to be called
            // unknown. In all other cases the name is passed on as written and SQLite decides.
            const bool bekannt = !ziel.extern_ && m_schema && !m_schema->felder(m_u.tabelle).isEmpty();
            QStringList teile;
            for (const auto& s : a.spaltenListe) {
                auto f = feldIn(ziel, s);
                if (!f && bekannt) throw Fehler(3127, s);
                teile << bezeichner(f ? f->name : s);
            }
            sql += QStringLiteral(" (") + teile.join(QStringLiteral(", ")) + ')';
        }
        if (!a.werte.empty()) {
            QStringList teile;
            for (const auto& w : a.werte.front()) teile << wert(ausdruck(*w, false)).sql;
            sql += QStringLiteral(" VALUES (") + teile.join(QStringLiteral(", ")) + ')';
        } else {
            sql += ' ' + select(*a.select);
        }
        m_u.sql = sql;
    }

    // Builds the list after SET. The target field is written without its table, as SQLite accepts
    // no qualifier there, while the values keep theirs. The scope of the statement must be on
    // m_bereiche.
    QString setzen(const Anweisung& a, const Sichtbar& ziel)
    {
        QStringList teile;
        for (const auto& [n, w] : a.setzen) {
            auto f = feldIn(ziel, n->text);
            teile << bezeichner(f ? f->name : n->text) + QStringLiteral(" = ") + wert(ausdruck(*w, false)).sql;
        }
        return teile.join(QStringLiteral(", "));
    }

    // Breaks a tree of joins into its tables and its ON conditions. The tables come in the same
    // order as in bereich(). One outer join anywhere clears nurInner, because its condition may
    // not simply be moved to WHERE.
    static void flach(const QuelleP& q, std::vector<QuelleP>& tabellen, std::vector<AusdruckP>& bedingungen, bool& nurInner)
    {
        if (q->art == Quelle::Join) {
            if (q->joinArt != "INNER") nurInner = false;
            flach(q->links, tabellen, bedingungen, nurInner);
            flach(q->rechts, tabellen, bedingungen, nurInner);
            bedingungen.push_back(q->bedingung);
        } else {
            tabellen.push_back(q);
        }
    }

    void update(const Anweisung& a)
    {
        m_u.art = Anweisungsart::Update;
        const auto von = ohneDoppelte(a.von);
        if (von.size() == 1 && von[0]->art == Quelle::Tabelle) {
            const Quelle& q = *von[0];
            m_u.tabelle = q.datei.isEmpty() ? tabellenname(q.name) : q.name;
            // The scope is needed before SET is built, since its values may contain fields of the
            // table.
            m_bereiche.push_back(bereich(von));
            QString sql = QStringLiteral("UPDATE ") + quelle(q) + QStringLiteral(" SET ") + setzen(a, m_bereiche.back().front());
            if (a.wo) sql += QStringLiteral(" WHERE ") + ausdruck(*a.wo, true).sql;
            m_bereiche.pop_back();
            m_u.sql = sql;
            return;
        }
        // Several tables: the one written is the table that holds the fields set (qualified, or
        // by the schema), else the first named.
        std::vector<QuelleP> tabellen;
        std::vector<AusdruckP> bedingungen;
        bool nurInner = true;
        for (const auto& q : von) flach(q, tabellen, bedingungen, nurInner);
        m_bereiche.push_back(bereich(von));
        const auto& sicht = m_bereiche.back();
        int ziel = -1;
        // The index found here is valid for sicht as well as for tabellen, as both were filled in
        // the same order.
        for (const auto& [n, w] : a.setzen) {
            if (n->qualifizierer.isEmpty()) continue;
            for (size_t i = 0; i < sicht.size(); ++i)
                if (gleicherName(sicht[i].bezug, n->qualifizierer)) ziel = int(i);
        }
        if (ziel < 0 && m_schema) {
            for (size_t i = 0; i < sicht.size() && ziel < 0; ++i) {
                bool alle = true;
                // Without a qualifier a table qualifies only if it holds all of the fields set;
                // the first such table in the order of the FROM list is taken.
                for (const auto& [n, w] : a.setzen) alle = alle && feldIn(sicht[i], n->text).has_value();
                if (alle) ziel = int(i);
            }
        }
        if (ziel < 0) {
            // the first table named in the statement
            const QString erster = a.von.front()->art == Quelle::Tabelle ? a.von.front()->name : QString();
            for (size_t i = 0; i < sicht.size() && ziel < 0; ++i)
                if (gleicherName(sicht[i].bezug, erster) || gleicherName(sicht[i].tabelle, erster)) ziel = int(i);
            if (ziel < 0) ziel = 0;
        }
        // A derived table can be the best match by name or columns, but it has no rows of its own
        // to write, so it is refused.
        if (tabellen.size() != sicht.size() || tabellen[ziel]->art != Quelle::Tabelle)
            throw Fehler(3073, QStringLiteral("Die Operation muss eine aktualisierbare Abfrage verwenden."), true);
        const Quelle& zq = *tabellen[ziel];
        m_u.tabelle = zq.datei.isEmpty() ? tabellenname(zq.name) : zq.name;
        QString sql = QStringLiteral("UPDATE ") + quelle(zq) + QStringLiteral(" SET ") + setzen(a, sicht[ziel]);
        // With inner joins only, the ON conditions can move to WHERE. UPDATE A INNER JOIN B ON A.x
        // = B.x SET A.y = B.y becomes UPDATE "A" SET "y" = "B"."y" FROM "B" WHERE (("A"."x" =
        // "B"."x")). The target must not appear in FROM again, or it would be a second,
        // unconnected copy of the table.
        if (nurInner) {
            QStringList andere, wo;
            for (size_t i = 0; i < tabellen.size(); ++i)
                if (int(i) != ziel) andere << quelle(*tabellen[i]);
            for (const auto& b : bedingungen) wo << '(' + ausdruck(*b, true).sql + ')';
            if (a.wo) wo << '(' + ausdruck(*a.wo, true).sql + ')';
            if (!andere.isEmpty()) sql += QStringLiteral(" FROM ") + andere.join(QStringLiteral(", "));
            if (!wo.isEmpty()) sql += QStringLiteral(" WHERE ") + wo.join(QStringLiteral(" AND "));
        } else {
            // an outer join: the rows to write are chosen by the whole join
            const QString bezug = bezeichner(sicht[ziel].bezug);
            QStringList teile;
            for (const auto& q : von) teile << quelle(*q);
            QString innen = QStringLiteral("SELECT ") + bezug + QStringLiteral(".rowid FROM ") + teile.join(QStringLiteral(", "));
            if (a.wo) innen += QStringLiteral(" WHERE ") + ausdruck(*a.wo, true).sql;
            sql += QStringLiteral(" WHERE rowid IN (") + innen + ')';
        }
        m_bereiche.pop_back();
        m_u.sql = sql;
    }

    // One table is deleted from directly. With several, the rows are chosen by rowid through a
    // subquery over the complete join, as SQLite's DELETE knows no join. The target is the table
    // named after DELETE, else the first in the list.
    void loeschen(const Anweisung& a)
    {
        m_u.art = Anweisungsart::Delete;
        const auto von = ohneDoppelte(a.von);
        if (von.size() == 1 && von[0]->art == Quelle::Tabelle) {
            const Quelle& q = *von[0];
            m_u.tabelle = q.datei.isEmpty() ? tabellenname(q.name) : q.name;
            m_bereiche.push_back(bereich(von));
            QString sql = QStringLiteral("DELETE FROM ") + quelle(q);
            if (a.wo) sql += QStringLiteral(" WHERE ") + ausdruck(*a.wo, true).sql;
            m_bereiche.pop_back();
            m_u.sql = sql;
            return;
        }
        m_bereiche.push_back(bereich(von));
        const auto& sicht = m_bereiche.back();
        std::vector<QuelleP> tabellen;
        std::vector<AusdruckP> bedingungen;
        bool nurInner = true;
        for (const auto& q : von) flach(q, tabellen, bedingungen, nurInner);
        size_t ziel = 0;
        if (!a.tabelle.isEmpty()) {
            for (size_t i = 0; i < sicht.size(); ++i)
                if (gleicherName(sicht[i].bezug, a.tabelle) || gleicherName(sicht[i].tabelle, a.tabelle)) { ziel = i; break; }
        }
        if (tabellen.size() != sicht.size() || tabellen[ziel]->art != Quelle::Tabelle)
            throw Fehler(3086, QStringLiteral("Aus den angegebenen Tabellen konnte nicht gelöscht werden."), true);
        const Quelle& zq = *tabellen[ziel];
        m_u.tabelle = zq.datei.isEmpty() ? tabellenname(zq.name) : zq.name;
        QStringList teile;
        for (const auto& q : von) teile << quelle(*q);
        QString innen = QStringLiteral("SELECT ") + bezeichner(sicht[ziel].bezug) + QStringLiteral(".rowid FROM ") + teile.join(QStringLiteral(", "));
        if (a.wo) innen += QStringLiteral(" WHERE ") + ausdruck(*a.wo, true).sql;
        // The outer statement uses the stored table name without an alias; the alias exists only
        // inside the subquery.
        m_u.sql = QStringLiteral("DELETE FROM ") + tabelleSql(m_u.tabelle, zq.datei) + QStringLiteral(" WHERE rowid IN (") + innen + ')';
        m_bereiche.pop_back();
    }

    // ---- DDL ----
    struct Typ { QString sql; bool text = false; bool zaehler = false; bool boolesch = false; };

    // Maps a type name of the old language to the declared type in SQLite. INTEGER is given to
    // counters alone; INTEGER or INT in the statement becomes LONG. Code that later looks for
    // counters in the schema depends on this distinction. An unknown type name raises 3259.
    static Typ typ(const Spaltendefinition& s)
    {
        static const QSet<QString> texte = {"TEXT", "VARCHAR", "CHAR", "CHARACTER", "STRING", "ALPHANUMERIC", "NCHAR", "NVARCHAR", "NATIONAL"};
        static const QHash<QString, QString> andere = {
            {"MEMO", "LONGTEXT COLLATE JET"}, {"LONGTEXT", "LONGTEXT COLLATE JET"}, {"LONGCHAR", "LONGTEXT COLLATE JET"},
            {"NOTE", "LONGTEXT COLLATE JET"}, {"NTEXT", "LONGTEXT COLLATE JET"},
            {"BYTE", "BYTE"}, {"INTEGER1", "BYTE"}, {"TINYINT", "BYTE"},
            {"SHORT", "SHORT"}, {"SMALLINT", "SHORT"}, {"INTEGER2", "SHORT"},
            {"LONG", "LONG"}, {"INT", "LONG"}, {"INTEGER", "LONG"}, {"INTEGER4", "LONG"},
            {"CURRENCY", "CURRENCY"}, {"MONEY", "CURRENCY"},
            {"SINGLE", "SINGLE"}, {"REAL", "SINGLE"}, {"FLOAT4", "SINGLE"}, {"IEEESINGLE", "SINGLE"},
            {"DOUBLE", "DOUBLE"}, {"FLOAT", "DOUBLE"}, {"FLOAT8", "DOUBLE"}, {"NUMBER", "DOUBLE"}, {"NUMERIC", "DOUBLE"},
            {"IEEEDOUBLE", "DOUBLE"}, {"DECIMAL", "DOUBLE"},
            {"DATETIME", "DATETIME"}, {"DATE", "DATETIME"}, {"TIME", "DATETIME"}, {"TIMESTAMP", "DATETIME"},
            {"LONGBINARY", "LONGBINARY"}, {"GENERAL", "LONGBINARY"}, {"OLEOBJECT", "LONGBINARY"}, {"BINARY", "LONGBINARY"},
            {"VARBINARY", "LONGBINARY"}, {"IMAGE", "LONGBINARY"}};
        Typ t;
        if (texte.contains(s.typ)) {
            // A missing length and one above 255 both become 255, so VARCHAR(300) is stored as
            // TEXT(255).
            const int n = s.groesse > 0 ? std::min(s.groesse, 255) : 255;
            t.text = true;
            t.sql = QStringLiteral("TEXT(%1) COLLATE JET").arg(n);
            t.sql += QStringLiteral(" CONSTRAINT ") + bezeichner(laengenpruefung(s.name)) + QStringLiteral(" CHECK(length(")
                     + bezeichner(s.name) + QStringLiteral(") <= %1)").arg(n);
        } else if (s.typ == "COUNTER" || s.typ == "AUTOINCREMENT" || s.typ == "IDENTITY") {
            t.zaehler = true;
            t.sql = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        } else if (s.typ == "YESNO" || s.typ == "BIT" || s.typ == "LOGICAL" || s.typ == "LOGICAL1" || s.typ == "BOOLEAN") {
            t.boolesch = true;
            t.sql = QStringLiteral("BIT NOT NULL");
        } else if (andere.contains(s.typ)) {
            t.sql = andere.value(s.typ);
        } else {
            throw Fehler(3259, QStringLiteral("Ungültiger Felddatentyp."), true);
        }
        return t;
    }

    // A primary key (and an index WITH DISALLOW NULL) refuses a row without its value. SQLite lets
    // Null into a unique index, so two triggers raise the old engine's error.
    void schluesselOhneNull(const QString& tabelle, const QString& index, const QStringList& spalten)
    {
        QStringList leer, namen;
        for (const QString& n : spalten) {
            if (m_zaehler.contains(n.toCaseFolded())) continue; // the engine assigns a counter
            leer << QStringLiteral("NEW.") + bezeichner(n) + QStringLiteral(" IS NULL");
            namen << bezeichner(n);
        }
        if (leer.isEmpty()) return;
        const QString t = bezeichner(tabelle);
        // The message starts with jet: and the error number, so that the old number can be
        // recovered from SQLite's error text.
        const QString wann = QStringLiteral(" WHEN ") + leer.join(QStringLiteral(" OR "))
                             + QStringLiteral(" BEGIN SELECT RAISE(ABORT, ") + textLiteralSql(QStringLiteral("jet:3058:") + Fehler::text(3058))
                             + QStringLiteral("); END");
        const QString name = schluesselTrigger(tabelle, index);
        m_u.danach << QStringLiteral("CREATE TRIGGER ") + bezeichner(name) + QStringLiteral(" BEFORE INSERT ON ") + t + wann;
        m_u.danach << QStringLiteral("CREATE TRIGGER ") + bezeichner(name + QStringLiteral(":aendern")) + QStringLiteral(" BEFORE UPDATE OF ")
                          + namen.join(QStringLiteral(", ")) + QStringLiteral(" ON ") + t + wann;
    }

    // The name is derived from table and index alone, so that dropping finds what creating has
    // made. The update trigger has the same name with :aendern at its end; both places must change
    // together.
    static QString schluesselTrigger(const QString& tabelle, const QString& index)
    {
        return QStringLiteral("jetschluessel:") + indexname(tabelle, index);
    }

    void schluesselTriggerLoeschen(const QString& tabelle, const QString& index)
    {
        const QString name = schluesselTrigger(tabelle, index);
        m_u.danach << QStringLiteral("DROP TRIGGER IF EXISTS ") + bezeichner(name);
        m_u.danach << QStringLiteral("DROP TRIGGER IF EXISTS ") + bezeichner(name + QStringLiteral(":aendern"));
    }

    // Builds the definition of one column. A primary or unique key on it becomes a separate index
    // in danach and not part of the definition, so that it has a name and can be dropped like any
    // other index.
    QString spalte(const Spaltendefinition& s, const QString& tabelle, bool& zaehlerGesehen)
    {
        Typ t = typ(s);
        QString sql = bezeichner(s.name) + ' ' + t.sql;
        if (t.zaehler) {
            // SQLite allows a single primary key per table, and the counter's type already
            // contains one, so a second counter is refused here.
            if (zaehlerGesehen) throw Fehler(3290, QStringLiteral("Syntaxfehler in der CREATE TABLE-Anweisung."), true);
            zaehlerGesehen = true;
        }
        // Counters and Yes/No fields are left out because their types settle the matter already:
        // the first are assigned by the engine, the second are declared NOT NULL in typ().
        if (s.nichtNull && !t.zaehler && !t.boolesch) sql += QStringLiteral(" NOT NULL");
        if (s.vorgabe) sql += QStringLiteral(" DEFAULT (") + wert(ausdruck(*s.vorgabe, false)).sql + ')';
        else if (t.boolesch) sql += QStringLiteral(" DEFAULT 0");
        if (s.einschraenkung == "PRIMARY KEY" || s.einschraenkung == "UNIQUE") {
            // A key without a name of its own is called PrimaryKey, a unique field after the field
            // itself.
            const QString name = !s.einschraenkungName.isEmpty() ? s.einschraenkungName
                                 : s.einschraenkung == "PRIMARY KEY" ? QStringLiteral("PrimaryKey") : s.name;
            m_u.danach << QStringLiteral("CREATE UNIQUE INDEX ") + bezeichner(indexname(tabelle, name)) + QStringLiteral(" ON ")
                              + bezeichner(tabelle) + QStringLiteral(" (") + bezeichner(s.name) + ')';
            if (t.zaehler) m_zaehler.insert(s.name.toCaseFolded());
            if (s.einschraenkung == "PRIMARY KEY") schluesselOhneNull(tabelle, name, {s.name});
        }
        return sql;
    }

    QString einschraenkungsIndex(const Einschraenkung& e, const QString& tabelle)
    {
        // A foreign key has no counterpart here and gives an empty text. The callers have to
        // expect that: createTable() skips it, alterTable() puts a statement without effect in its
        // place.
        if (e.art == "FOREIGN KEY") return {};
        QStringList spalten, namen;
        for (const auto& s : e.spalten) {
            namen << feldname(tabelle, s);
            spalten << bezeichner(namen.back());
        }
        if (e.art == "PRIMARY KEY") schluesselOhneNull(tabelle, e.name, namen);
        return QStringLiteral("CREATE UNIQUE INDEX ") + bezeichner(indexname(tabelle, e.name)) + QStringLiteral(" ON ")
               + bezeichner(tabelle) + QStringLiteral(" (") + spalten.join(QStringLiteral(", ")) + ')';
    }

    QString feldname(const QString& tabelle, const QString& feld) const
    {
        Sichtbar s{tabelle, tabelle, false, {}};
        auto f = feldIn(s, feld);
        return f ? f->name : feld;
    }

    void createTable(const Anweisung& a)
    {
        m_u.art = Anweisungsart::CreateTable;
        m_u.tabelle = a.tabelle;
        QStringList teile;
        bool zaehler = false;
        // The counters are collected before anything is built, since a PRIMARY KEY at the end of
        // the statement may name one and must then make no Null triggers for it. An invalid type
        // also fails in this pass.
        for (const auto& s : a.spalten)
            if (typ(s).zaehler) m_zaehler.insert(s.name.toCaseFolded());
        for (const auto& s : a.spalten) teile << spalte(s, a.tabelle, zaehler);
        m_u.sql = QStringLiteral("CREATE TABLE ") + bezeichner(a.tabelle) + QStringLiteral(" (") + teile.join(QStringLiteral(", ")) + ')';
        for (const auto& e : a.einschraenkungen) {
            QString idx = einschraenkungsIndex(e, a.tabelle);
            if (!idx.isEmpty()) m_u.danach << idx;
        }
    }

    void createIndex(const Anweisung& a)
    {
        m_u.art = Anweisungsart::CreateIndex;
        m_u.tabelle = tabellenname(a.tabelle);
        m_u.index = a.index;
        QStringList spalten, nichtNull, namen;
        for (const auto& s : a.indexspalten) {
            namen << feldname(m_u.tabelle, s.name);
            const QString n = bezeichner(namen.back());
            spalten << n + (s.absteigend ? QStringLiteral(" DESC") : QString());
            nichtNull << n + QStringLiteral(" IS NOT NULL");
        }
        // An existing table has no column definitions in this statement, so its counters are
        // recognised in the schema by the type INTEGER.
        if (m_schema)
            for (const auto& f : m_schema->felder(m_u.tabelle))
                if (f.typ.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) m_zaehler.insert(f.name.toCaseFolded());
        // An index called PrimaryKey is treated as a key for Null even without the option PRIMARY,
        // but only the option or an explicit UNIQUE makes it unique.
        if (a.indexOption == "PRIMARY" || a.indexOption == "DISALLOW NULL" || gleicherName(a.index, QStringLiteral("PrimaryKey")))
            schluesselOhneNull(m_u.tabelle, a.index, namen);
        const bool eindeutig = a.eindeutig || a.indexOption == "PRIMARY";
        m_u.sql = QStringLiteral("CREATE ") + (eindeutig ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
                  + bezeichner(indexname(m_u.tabelle, a.index)) + QStringLiteral(" ON ") + bezeichner(m_u.tabelle) + QStringLiteral(" (")
                  + spalten.join(QStringLiteral(", ")) + ')';
        // IGNORE NULL becomes a partial index. With several columns a row is left out as soon as
        // one of them is Null.
        if (a.indexOption == "IGNORE NULL") m_u.sql += QStringLiteral(" WHERE ") + nichtNull.join(QStringLiteral(" AND "));
    }

    void alterTable(const Anweisung& a)
    {
        m_u.art = Anweisungsart::AlterTable;
        m_u.tabelle = tabellenname(a.tabelle);
        const QString t = bezeichner(m_u.tabelle);
        if (a.alterArt == "ADD COLUMN") {
            bool zaehler = false;
            QString s = spalte(a.spalten.front(), m_u.tabelle, zaehler);
            // SQLite cannot add a primary key column to an existing table, and a counter always is
            // one, so the statement is refused before it reaches the database.
            if (zaehler) throw Fehler(3293, QStringLiteral("Syntaxfehler in der ALTER TABLE-Anweisung."), true);
            m_u.sql = QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD COLUMN ") + s;
        } else if (a.alterArt == "DROP COLUMN") {
            m_u.sql = QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" DROP COLUMN ") + bezeichner(feldname(m_u.tabelle, a.spalten.front().name));
        } else if (a.alterArt == "ADD CONSTRAINT") {
            if (m_schema)
                for (const auto& f : m_schema->felder(m_u.tabelle))
                    if (f.typ.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) m_zaehler.insert(f.name.toCaseFolded());
            m_u.index = a.einschraenkungen.front().name;
            m_u.sql = einschraenkungsIndex(a.einschraenkungen.front(), m_u.tabelle);
            // The caller expects a statement to run. This one is valid, returns no row and changes
            // nothing.
            if (m_u.sql.isEmpty()) m_u.sql = QStringLiteral("SELECT 1 WHERE 0");
        } else {
            m_u.index = a.index;
            m_u.sql = QStringLiteral("DROP INDEX ") + bezeichner(indexname(m_u.tabelle, a.index));
            schluesselTriggerLoeschen(m_u.tabelle, a.index);
        }
    }
};

} // namespace

// Parses and translates one statement. The main SQL is in the result's sql, and what has to run
// after it is in danach, in that order. The syntax tree stays alive until the translation is
// complete, because the Emitter keeps pointers into it.
Uebersetzung uebersetzen(const QString& jetText, const Schema* schema, bool umschreiben)
{
    const Anweisung a = parsen(jetText);
    Uebersetzung u;
    Emitter e(schema, u, umschreiben);
    e.anweisung(a);
    return u;
}

// For a condition standing alone, such as a filter. It is never rewritten, since the Emitter is
// created without that option.
QString bedingungUebersetzen(const QString& jetBedingung, const Schema* schema, const QStringList& tabellen)
{
    auto a = ausdruckParsen(jetBedingung);
    Uebersetzung u;
    Emitter e(schema, u);
    return e.bedingungAllein(*a, tabellen);
}

// SQLite keeps index names per database, while the old language has them per table. The table in
// front lets both Kunden and Orte have a PrimaryKey, as Kunden.PrimaryKey and Orte.PrimaryKey.
// Creating and dropping must both use this form.
QString indexname(const QString& tabelle, const QString& index) { return tabelle + '.' + index; }

// The name given to the length check of a text column, used for CREATE TABLE, ADD COLUMN and
// SELECT ... INTO alike.
QString laengenpruefung(const QString& feld) { return QStringLiteral("jetlaenge:") + feld; }

} // namespace db::sql
