// Lexer and recursive-descent parser of the Jet SQL dialect.

#include "platform/db/jetsql_ast.h"
#include "platform/db/fehler.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace db::sql::ast {

namespace {

// Turns the text of one Jet SQL statement, or of a bare condition, into a syntax tree. zerlegen()
// first cuts the whole text into tokens; Parser then walks them by recursive descent with one
// shared position, m_i, and looks at most one token ahead. Problems leave as a thrown Fehler and
// no partial tree is returned. The error number depends on m_kontext, which the clause methods set
// before they read on, and the quoted text on m_ausdruckStart. Names are not checked against a
// database here.
struct Token {
    enum Typ { Ende, Wort, Klammername, Text, Zahl, Datum, Symbol };
    Typ typ = Ende;
    QString text;
    // Offsets into the source text: pos is the first character, ende the one after the last. Error
    // messages cut their quotation out of the text with them.
    int pos = 0;
    int ende = 0;
};

Fehler fehler(int nummer, const QString& text) { return Fehler(nummer, text, true); }

// 3075 names the expression in the engine's text.
Fehler ausdrucksfehler(const QString& ausdruck) { return Fehler(3075, ausdruck); }

// Jet reads two-digit years 00-29 as 20xx and 30-99 as 19xx.
int jahrAusText(const QString& t)
{
    // A year of up to two digits gets its century: "24" gives 2024 and "85" gives 1985. Longer
    // texts are taken as they stand.
    int j = t.toInt();
    if (t.size() <= 2) j += j < 30 ? 2000 : 1900;
    return j;
}

// The content of #...#: m-d-yyyy, m/d/yyyy, yyyy-mm-dd, each with an optional time.
std::optional<QString> datumLiteral(const QString& inhalt)
{
    // Groups 1-3 are month, day and year, groups 4-6 year, month and day, groups 7-10 hour,
    // minute, second and AM/PM. The month comes first in the short form, so #1/2/2024# is January
    // 2nd whatever the locale.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,2})[-/](\d{1,2})[-/](\d{2,4})|(\d{4})[-/](\d{1,2})[-/](\d{1,2}))?\s*(?:(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(AM|PM)?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(inhalt);
    // Both the date and the time part are optional in the pattern, so a blank text would match it;
    // the second test rejects ##.
    if (!m.hasMatch() || inhalt.trimmed().isEmpty()) return std::nullopt;
    // A literal with a time but no date keeps this day: #14:30# becomes 1899-12-30T14:30:00.
    QDate d(1899, 12, 30);
    if (!m.captured(1).isEmpty())
        d = QDate(jahrAusText(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt());
    else if (!m.captured(4).isEmpty())
        d = QDate(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only digit counts, so a date such as #2/30/2024# gets this far and is
    // refused here.
    if (!d.isValid()) return std::nullopt;
    if (m.captured(7).isEmpty()) return d.toString(QStringLiteral("yyyy-MM-dd"));
    int h = m.captured(7).toInt();
    const QString ampm = m.captured(10).toUpper();
    // Twelve is the special hour: 12 PM stays 12 while 3 PM becomes 15, and 12 AM becomes 0.
    if (ampm == QLatin1String("PM") && h < 12) h += 12;
    if (ampm == QLatin1String("AM") && h == 12) h = 0;
    // Without seconds group 9 is empty and toInt() yields 0.
    QTime t(h, m.captured(8).toInt(), m.captured(9).toInt());
    if (!t.isValid()) return std::nullopt;
    // Midnight is dropped, so that #1/31/2024 0:00# and #1/31/2024# give the same text,
    // 2024-01-31, and stay equal when compared as texts.
    if (t == QTime(0, 0) ) return d.toString(QStringLiteral("yyyy-MM-dd"));
    return QDateTime(d, t).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Cuts the text into tokens and appends an Ende token, so the result has at least one element;
// cur() relies on that even for an empty text. White space separates tokens and is dropped.
// Keywords are not told apart here: they come out as Wort and the parser decides by position.
std::vector<Token> zerlegen(const QString& s)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = s.size();
    // A lexical error quotes the text from the given offset to its end, since no expression start
    // is known yet.
    auto ausdruckFehler = [&](int ab) { return ausdrucksfehler(s.mid(ab).trimmed()); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        Token t;
        t.pos = i;
        if (c == '[') {
            // The name runs to the first "]", with no escape for that character. Its own token
            // type keeps it from being taken for a keyword, so [Order] can name a table.
            int e = s.indexOf(']', i + 1);
            if (e < 0) throw ausdruckFehler(i);
            t.typ = Token::Klammername;
            t.text = s.mid(i + 1, e - i - 1);
            i = e + 1;
        } else if (c == '\'' || c == '"') {
            QString wert;
            int j = i + 1;
            for (;;) {
                if (j >= n) throw ausdruckFehler(i);
                if (s[j] == c) {
                    // A doubled delimiter stands for one: 'O''Brien' yields O'Brien. The other
                    // kind of quote is an ordinary character inside the text, and the closing test
                    // comes after this one so that the first of a pair does not end the literal.
                    if (j + 1 < n && s[j + 1] == c) { wert += c; j += 2; continue; }
                    break;
                }
                wert += s[j++];
            }
            t.typ = Token::Text;
            t.text = wert;
            i = j + 1;
        } else if (c == '#') {
            int e = s.indexOf('#', i + 1);
            if (e < 0) throw ausdruckFehler(i);
            // The token carries the ISO form, so later stages need not know the ways of writing a
            // date.
            auto iso = datumLiteral(s.mid(i + 1, e - i - 1));
            if (!iso)
                throw fehler(3075, QStringLiteral("Syntaxfehler in Datum in Abfrageausdruck '%1'.").arg(s.mid(i, e - i + 1)));
            t.typ = Token::Datum;
            t.text = *iso;
            i = e + 1;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && s[i + 1].isDigit())) {
            // The digits are kept as text and not converted, so no decimal place is lost to a
            // floating-point value. A sign is not part of the number; unaer() handles it.
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            if (j < n && s[j] == '.') { ++j; while (j < n && s[j].isDigit()) ++j; }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                int k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                // The exponent is taken only when a digit follows it. 1.5E-3 is one token, while
                // 2e gives the number 2 and then the word e.
                if (k < n && s[k].isDigit()) { j = k; while (j < n && s[j].isDigit()) ++j; }
            }
            t.typ = Token::Zahl;
            t.text = s.mid(i, j - i);
            // .5 becomes 0.5, so the number text starts with a digit.
            if (t.text.startsWith('.')) t.text.prepend('0');
            i = j;
        } else if (c.isLetter() || c == '_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '_')) ++j;
            // The $ stays in the word, so Left$ is a different word from LEFT and is not found
            // among the reserved ones.
            if (j < n && s[j] == '$') ++j; // Left$, Format$ ...
            t.typ = Token::Wort;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            // Pairs are tried before single characters; otherwise <= would fall apart into < and
            // =. != is stored as <>, which leaves the parser one spelling of "not equal", and a
            // lone ! remains as the separator in Table!Field.
            static const QStringList zwei = {"<>", "<=", ">=", "!="};
            const QString paar = s.mid(i, 2);
            t.typ = Token::Symbol;
            if (zwei.contains(paar)) { t.text = paar == "!=" ? "<>" : paar; i += 2; }
            else if (QStringLiteral("=<>+-*/\\^&(),.;!").contains(c)) { t.text = c; ++i; }
            else throw ausdruckFehler(i);
        }
        t.ende = i;
        tokens.push_back(t);
    }
    // The sentinel sits at the end of the text with no width. weiter() does not step past it,
    // which lets the parser read cur() without a bounds check.
    Token ende;
    ende.pos = ende.ende = n;
    tokens.push_back(ende);
    return tokens;
}

// Words that end an expression or a name list; they are never read as names.
const QSet<QString>& reserviert()
{
    // Entries are upper case, so callers convert before looking up. The table alias depends on
    // this set: in FROM a WHERE ... the word WHERE would become the alias of a if it were missing
    // here. Bracketed names and the part after a dot are not checked against it.
    static const QSet<QString> w = {
        "SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "BY", "AND", "OR", "NOT", "XOR", "EQV", "IMP",
        "LIKE", "BETWEEN", "IN", "IS", "AS", "ON", "INNER", "LEFT", "RIGHT", "OUTER", "JOIN", "UNION",
        "INTO", "VALUES", "SET", "PIVOT", "TRANSFORM", "DISTINCT", "DISTINCTROW", "TOP", "MOD", "ASC", "DESC",
        "EXISTS", "NULL", "WITH", "UPDATE", "DELETE", "INSERT"};
    return w;
}

// Recursive-descent parser over the token list, used for one text and then discarded. The
// expression methods call one another from the loosest binding to the tightest: oder, und, nicht,
// vergleich, verkettung, addition, modulo, ganzzahlDivision, multiplikation, unaer, potenz,
// primaer. A new operator belongs in the method of its rank. Operators of one rank group from the
// left, because each method loops and wraps what it has read so far.
class Parser {
public:
    // The whole text is cut up before parsing starts, so an unclosed quote near the end is
    // reported ahead of a syntax error near the beginning.
    explicit Parser(const QString& text) : m_text(text), m_t(zerlegen(text)) {}

    // The first word picks the method for the statement. The methods read up to where their
    // grammar ends and leave the rest to schluss(), so a stray word behind a complete statement is
    // reported with 3142.
    Anweisung anweisung()
    {
        Anweisung a;
        if (istWort("SELECT")) {
            a.art = Anweisung::Select;
            a.select = select(true);
        } else if (istSymbol("(") && wortNach(1, "SELECT")) {
            a.art = Anweisung::Select;
            a.select = select(true);
        } else if (istWort("TRANSFORM")) {
            transform(a);
        } else if (istWort("INSERT")) {
            insert(a);
        } else if (istWort("UPDATE")) {
            update(a);
        } else if (istWort("DELETE")) {
            loeschen(a);
        } else if (istWort("CREATE")) {
            create(a);
        } else if (istWort("ALTER")) {
            alter(a);
        } else if (istWort("DROP")) {
            drop(a);
        } else {
            throw fehler(3129, QStringLiteral("Ungültige SQL-Anweisung; 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' oder 'UPDATE' erwartet."));
        }
        schluss();
        return a;
    }

    // For conditions without a statement around them. Anything left after the expression is an
    // error, including a semicolon. m_ausdruckStart is back at 0 by then, so the message quotes
    // the condition from its beginning.
    AusdruckP nurAusdruck()
    {
        m_kontext = 3075;
        auto e = ausdruck();
        if (!ist(Token::Ende)) throw ausdruckFehler();
        return e;
    }

private:
    const QString m_text;
    std::vector<Token> m_t;
    size_t m_i = 0;
    // Set on entering a clause. A method that reads a nested clause and then goes on saves the old
    // number and puts it back, or later errors would be reported under the nested clause's number.
    int m_kontext = 3075;          // number of a syntax error outside expressions
    QString m_kontextText;
    // Source offset where the innermost expression being read begins; ausdruckFehler() quotes from
    // there.
    int m_ausdruckStart = 0;

    const Token& cur() const { return m_t[m_i]; }
    // Clamped to the Ende token, so looking ahead near the end of the text stays inside the list.
    const Token& nach(int k) const { return m_t[std::min(m_i + k, m_t.size() - 1)]; }
    bool ist(Token::Typ t) const { return cur().typ == t; }
    // Compares the type as well as the text: [Select] in brackets is a name and does not match the
    // keyword.
    bool istWort(const char* w) const { return cur().typ == Token::Wort && cur().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
    bool wortNach(int k, const char* w) const { return nach(k).typ == Token::Wort && nach(k).text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
    bool istSymbol(const char* s) const { return cur().typ == Token::Symbol && cur().text == QLatin1String(s); }
    // Returns a copy of the current token and moves on, except at Ende, where the position stays.
    // Loops must therefore stop on a token test and not on the position changing.
    Token weiter() { Token t = m_t[m_i]; if (m_i + 1 < m_t.size()) ++m_i; return t; }
    // Consumes the word only if it is there. Calls that ignore the result accept a word without
    // meaning for the tree, such as ASC or OUTER.
    bool wennWort(const char* w) { if (istWort(w)) { weiter(); return true; } return false; }
    bool wennSymbol(const char* s) { if (istSymbol(s)) { weiter(); return true; } return false; }

    // Quotes from the start of the current expression through the token that could not be read.
    // For a = = b the second = is the culprit and the message shows "a = =".
    Fehler ausdruckFehler() const
    {
        int bis = cur().typ == Token::Ende ? m_text.size() : cur().ende;
        return ausdrucksfehler(m_text.mid(m_ausdruckStart, bis - m_ausdruckStart).trimmed());
    }
    // The error for the clause being read. Numbers without a case of their own, 3075 among them,
    // fall back to the expression error.
    Fehler kontextFehler() const
    {
        switch (m_kontext) {
        case 3131: return fehler(3131, QStringLiteral("Syntaxfehler in der FROM-Klausel."));
        case 3134: return fehler(3134, QStringLiteral("Syntaxfehler in der INSERT INTO-Anweisung."));
        case 3144: return fehler(3144, QStringLiteral("Syntaxfehler in der UPDATE-Anweisung."));
        case 3290: return fehler(3290, QStringLiteral("Syntaxfehler in der CREATE TABLE-Anweisung."));
        case 3289: return fehler(3289, QStringLiteral("Syntaxfehler in der CONSTRAINT-Klausel."));
        case 3141: return fehler(3141, QStringLiteral("Die SELECT-Anweisung enthält ein reserviertes Wort oder einen Argumentnamen, das bzw. der falsch geschrieben ist oder fehlt, oder die Zeichensetzung ist falsch."));
        case 3293: return fehler(3293, QStringLiteral("Syntaxfehler in der ALTER TABLE-Anweisung."));
        case 3295: return fehler(3295, QStringLiteral("Syntaxfehler in DROP TABLE oder DROP INDEX."));
        case 3284: return fehler(3284, QStringLiteral("Syntaxfehler in der CREATE INDEX-Anweisung."));
        case 3128: return fehler(3128, QStringLiteral("Geben Sie die Tabelle an, deren Datensätze gelöscht werden sollen."));
        default: return ausdruckFehler();
        }
    }
    void erwarteWort(const char* w) { if (!wennWort(w)) throw kontextFehler(); }
    void erwarteSymbol(const char* s) { if (!wennSymbol(s)) throw kontextFehler(); }

    // One semicolon is allowed at the end; after it the text must be over, so a second statement
    // is refused.
    void schluss()
    {
        wennSymbol(";");
        if (!ist(Token::Ende))
            throw fehler(3142, QStringLiteral("Zeichen nach dem Ende der SQL-Anweisung gefunden."));
    }

    bool istName() const
    {
        if (cur().typ == Token::Klammername) return true;
        return cur().typ == Token::Wort && !reserviert().contains(cur().text.toUpper());
    }
    QString name()
    {
        if (!istName()) throw kontextFehler();
        return weiter().text;
    }

    // ---- SELECT ----
    SelectP select(bool mitSortierung)
    {
        // Counts toward the nesting limit, since subqueries and parenthesised SELECTs come back
        // through here.
        Tiefe tiefe(*this);
        if (istSymbol("(")) { // (SELECT ...) [UNION ...]
            weiter();
            auto s = select(true);
            erwarteSymbol(")");
            vereinigungen(*s);
            if (mitSortierung) sortierung(*s);
            return s;
        }
        // Left set on return. Callers that read on after a nested SELECT restore their own number
        // themselves.
        m_kontext = 3141;
        auto s = selectKern();
        vereinigungen(*s);
        if (mitSortierung) sortierung(*s);
        return s;
    }

    // Collects the UNION branches in one flat list on the first SELECT, in the order written, with
    // ALL noted per branch. An empty list means there is no UNION.
    void vereinigungen(Select& s)
    {
        while (istWort("UNION")) {
            weiter();
            Select::Vereinigung v;
            v.alle = wennWort("ALL");
            if (istSymbol("(")) {
                weiter();
                v.select = select(true);
                erwarteSymbol(")");
            } else {
                erwarteWort("SELECT");
                // Steps back onto SELECT, because selectKern() expects to consume it itself. The
                // check before it serves to raise the error when the word is missing.
                --m_i;
                // selectKern() and not select(): the latter would take the following UNION and
                // ORDER BY into this branch, although they belong to the whole.
                v.select = selectKern();
            }
            s.vereinigungen.push_back(v);
        }
    }

    void sortierung(Select& s)
    {
        if (!istWort("ORDER")) return;
        weiter();
        erwarteWort("BY");
        do {
            Sortierung o;
            o.ausdruck = ausdruck();
            if (wennWort("DESC")) o.absteigend = true;
            else wennWort("ASC");
            s.sortierung.push_back(o);
        } while (wennSymbol(","));
    }

    // Reads one SELECT without UNION and ORDER BY. The clauses must come in this order; one that
    // is absent leaves its field at the default, so wo and mit stay null and top stays -1.
    SelectP selectKern()
    {
        auto s = std::make_shared<Select>();
        erwarteWort("SELECT");
        if (wennWort("DISTINCT")) s->distinct = true;
        else if (wennWort("DISTINCTROW")) s->distinctrow = true;
        else wennWort("ALL");
        if (wennWort("TOP")) {
            if (!ist(Token::Zahl)) throw kontextFehler();
            // TOP 10 PERCENT gives top = 10 with prozent set; without the word, 10 is a number of
            // rows.
            s->top = weiter().text.toLongLong();
            s->prozent = wennWort("PERCENT");
        }
        do {
            Spaltenwahl sp;
            // A bare * is caught here because ausdruck() cannot start with one. T.* does go
            // through ausdruck(), where nameAusdruck() builds the Stern node.
            if (istSymbol("*")) {
                weiter();
                sp.ausdruck = std::make_shared<Ausdruck>();
                sp.ausdruck->art = Ausdruck::Stern;
            } else {
                sp.ausdruck = ausdruck();
                // A column alias needs AS, unlike a table alias, where the word may be left out.
                if (wennWort("AS")) sp.alias = name();
            }
            s->spalten.push_back(sp);
        } while (wennSymbol(","));
        if (wennWort("INTO")) {
            s->into = name();
            if (wennWort("IN")) s->intoDatei = textLiteral();
        }
        if (wennWort("FROM")) {
            // Errors between the tables are reported for the FROM clause; afterwards the number of
            // the surrounding SELECT applies again.
            int alt = m_kontext;
            m_kontext = 3131;
            s->von = quellen();
            m_kontext = alt;
        }
        if (wennWort("WHERE")) s->wo = ausdruck();
        if (istWort("GROUP")) {
            weiter();
            erwarteWort("BY");
            do s->gruppierung.push_back(ausdruck());
            while (wennSymbol(","));
        }
        if (wennWort("HAVING")) s->mit = ausdruck();
        return s;
    }

    QString textLiteral()
    {
        if (!ist(Token::Text)) throw kontextFehler();
        return weiter().text;
    }

    // Sources separated by commas become separate entries; joined ones form a tree within one
    // entry.
    std::vector<QuelleP> quellen()
    {
        std::vector<QuelleP> v;
        do v.push_back(quelleJoin());
        while (wennSymbol(","));
        return v;
    }

    // Builds joins from the left: in a JOIN b ON x JOIN c ON y the join of a and b becomes the
    // left side of the second one. The right side is a single source, so a join there needs
    // parentheses.
    QuelleP quelleJoin()
    {
        auto links = quelleEinfach();
        for (;;) {
            QString art;
            if (istWort("INNER")) art = "INNER";
            else if (istWort("LEFT")) art = "LEFT";
            else if (istWort("RIGHT")) art = "RIGHT";
            else if (istWort("JOIN")) art = "INNER";
            else break;
            // A plain JOIN counts as INNER and is left in place for the check below; the other
            // forms skip their first word and an optional OUTER.
            if (!istWort("JOIN")) {
                weiter();
                wennWort("OUTER");
            }
            erwarteWort("JOIN");
            auto j = std::make_shared<Quelle>();
            j->art = Quelle::Join;
            j->joinArt = art;
            j->links = links;
            j->rechts = quelleEinfach();
            erwarteWort("ON");
            j->bedingung = ausdruck();
            links = j;
        }
        return links;
    }

    // A table, a derived table or a join in parentheses. Parentheses around a join leave no node
    // of their own: the inner source is returned and the tree shape alone keeps the grouping.
    QuelleP quelleEinfach()
    {
        Tiefe tiefe(*this);
        auto q = std::make_shared<Quelle>();
        if (istSymbol("(")) {
            weiter();
            if (istWort("SELECT")) {
                int alt = m_kontext;
                q->art = Quelle::Abfrage;
                q->abfrage = select(true);
                m_kontext = alt;
                erwarteSymbol(")");
                alias(*q);
                return q;
            }
            auto innen = quelleJoin();
            erwarteSymbol(")");
            return innen;
        }
        q->art = Quelle::Tabelle;
        q->name = name();
        if (wennWort("IN")) q->datei = textLiteral();
        alias(*q);
        return q;
    }

    // Without AS any word that is not reserved is taken as the alias, so a new clause that can
    // follow a table needs its first word in reserviert().
    void alias(Quelle& q)
    {
        if (wennWort("AS")) q.alias = name();
        else if (istName()) q.alias = name();
    }

    // ---- expressions ----
    AusdruckP neu(Ausdruck::Art art, const QString& text = {})
    {
        auto e = std::make_shared<Ausdruck>();
        e->art = art;
        e->text = text;
        return e;
    }
    AusdruckP binaer(const QString& op, AusdruckP a, AusdruckP b)
    {
        auto e = neu(Ausdruck::Binaer, op);
        e->args = {std::move(a), std::move(b)};
        return e;
    }

    // Entry point for a complete expression. It notes the start for error messages and restores
    // the outer start afterwards, so an error inside a function argument quotes that argument and
    // not the whole expression.
    AusdruckP ausdruck()
    {
        const int alt = m_ausdruckStart;
        m_ausdruckStart = cur().pos;
        auto e = oder();
        m_ausdruckStart = alt;
        return e;
    }

    // Nesting is bounded, so that a typed condition cannot exhaust the stack.
    struct Tiefe {
        Parser& p;
        explicit Tiefe(Parser& x) : p(x)
        {
            // One pair of parentheses costs three steps, through oder(), nicht() and unaer(). In a
            // bare condition 65 nested pairs reach 198 and pass; the 66th would reach 201 and is
            // refused.
            if (++p.m_tiefe > 200) throw p.ausdruckFehler();
        }
        ~Tiefe() { --p.m_tiefe; }
    };
    // Current depth, shared by the methods that open a Tiefe: select(), quelleEinfach(), oder(),
    // nicht() and unaer(). Other recursive paths run through one of these.
    int m_tiefe = 0;

    // OR, XOR, EQV and IMP share one rank and group from the left: a OR b IMP c is read as (a OR
    // b) IMP c.
    AusdruckP oder()
    {
        Tiefe tiefe(*this);
        auto e = und();
        for (;;) {
            if (wennWort("OR")) e = binaer("OR", e, und());
            else if (wennWort("XOR")) e = binaer("XOR", e, und());
            else if (wennWort("EQV")) e = binaer("EQV", e, und());
            else if (wennWort("IMP")) e = binaer("IMP", e, und());
            else return e;
        }
    }
    AusdruckP und()
    {
        auto e = nicht();
        while (wennWort("AND")) e = binaer("AND", e, nicht());
        return e;
    }
    // Stands above the comparisons, so NOT a = b negates the whole comparison. It calls itself to
    // allow NOT NOT a.
    AusdruckP nicht()
    {
        Tiefe tiefe(*this);
        if (wennWort("NOT")) {
            auto e = neu(Ausdruck::Unaer, "NOT");
            e->args = {nicht()};
            return e;
        }
        return vergleich();
    }
    // Comparisons and the tests LIKE, BETWEEN, IN and IS NULL have the same rank. The loop lets
    // them follow one another: a = b = c becomes (a = b) = c.
    AusdruckP vergleich()
    {
        auto e = verkettung();
        for (;;) {
            if (ist(Token::Symbol) && QStringList{"=", "<>", "<", ">", "<=", ">="}.contains(cur().text)) {
                const QString op = weiter().text;
                e = binaer(op, e, verkettung());
                continue;
            }
            bool negiert = false;
            // NOT is consumed only with one of these three words behind it. Any other NOT stays,
            // for instance the one in a column definition.
            if (istWort("NOT") && (wortNach(1, "LIKE") || wortNach(1, "BETWEEN") || wortNach(1, "IN"))) {
                weiter();
                negiert = true;
            }
            if (wennWort("LIKE")) {
                auto w = neu(Ausdruck::Wie);
                w->args = {e, verkettung()};
                w->negiert = negiert;
                e = w;
            } else if (wennWort("BETWEEN")) {
                auto w = neu(Ausdruck::Zwischen);
                // The bounds are read below the rank of AND. In x BETWEEN 1 AND 5 AND y the first
                // AND separates the bounds and the second is left for und().
                auto von = verkettung();
                erwarteWortAusdruck("AND");
                w->args = {e, von, verkettung()};
                w->negiert = negiert;
                e = w;
            } else if (wennWort("IN")) {
                if (!wennSymbol("(")) throw ausdruckFehler();
                if (istWort("SELECT")) {
                    auto w = neu(Ausdruck::InAbfrage);
                    w->args = {e};
                    const int alt = m_kontext;
                    w->abfrage = select(true);
                    m_kontext = alt;
                    w->negiert = negiert;
                    e = w;
                } else {
                    auto w = neu(Ausdruck::InListe);
                    // The tested value takes args[0]; the list begins at index 1.
                    w->args = {e};
                    do w->args.push_back(ausdruck());
                    while (wennSymbol(","));
                    w->negiert = negiert;
                    e = w;
                }
                if (!wennSymbol(")")) throw ausdruckFehler();
            } else if (negiert) {
                throw ausdruckFehler();
            } else if (wennWort("IS")) {
                auto w = neu(Ausdruck::IstNull);
                w->negiert = wennWort("NOT");
                erwarteWortAusdruck("NULL");
                w->args = {e};
                e = w;
            } else {
                return e;
            }
        }
    }
    // Like erwarteWort(), but raises 3075 whatever clause is being read.
    void erwarteWortAusdruck(const char* w) { if (!wennWort(w)) throw ausdruckFehler(); }

    // & binds more loosely than +, so a & b + c joins a with the result of b + c.
    AusdruckP verkettung()
    {
        auto e = addition();
        while (wennSymbol("&")) e = binaer("&", e, addition());
        return e;
    }
    AusdruckP addition()
    {
        auto e = modulo();
        for (;;) {
            if (wennSymbol("+")) e = binaer("+", e, modulo());
            else if (wennSymbol("-")) e = binaer("-", e, modulo());
            else return e;
        }
    }
    AusdruckP modulo()
    {
        auto e = ganzzahlDivision();
        while (wennWort("MOD")) e = binaer("MOD", e, ganzzahlDivision());
        return e;
    }
    AusdruckP ganzzahlDivision()
    {
        auto e = multiplikation();
        while (wennSymbol("\\")) e = binaer("\\", e, multiplikation());
        return e;
    }
    AusdruckP multiplikation()
    {
        auto e = unaer();
        for (;;) {
            if (wennSymbol("*")) e = binaer("*", e, unaer());
            else if (wennSymbol("/")) e = binaer("/", e, unaer());
            else return e;
        }
    }
    // The minus encloses the power: -2 ^ 2 is read as -(2 ^ 2). A leading plus is dropped and
    // leaves no node.
    AusdruckP unaer()
    {
        Tiefe tiefe(*this);
        if (wennSymbol("-")) {
            auto e = neu(Ausdruck::Unaer, "-");
            e->args = {unaer()};
            return e;
        }
        if (wennSymbol("+")) return unaer();
        return potenz();
    }
    // Powers group from the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, which is 64. A minus sign is accepted
    // before the exponent, as in 2 ^ -1, since primaer() alone would refuse it.
    AusdruckP potenz()
    {
        auto e = primaer();
        while (wennSymbol("^")) {
            AusdruckP r;
            if (wennSymbol("-")) {
                r = neu(Ausdruck::Unaer, "-");
                r->args = {primaer()};
            } else {
                r = primaer();
            }
            e = binaer("^", e, r);
        }
        return e;
    }

    AusdruckP primaer()
    {
        // The reference stays valid after weiter(): the token list is not changed once built, only
        // the position moves. t still names the token this method started on.
        const Token& t = cur();
        switch (t.typ) {
        case Token::Zahl: weiter(); return neu(Ausdruck::Zahl, t.text);
        case Token::Text: { auto e = neu(Ausdruck::Text, t.text); weiter(); return e; }
        case Token::Datum: { auto e = neu(Ausdruck::Datum, t.text); weiter(); return e; }
        case Token::Symbol:
            if (t.text == "(") {
                weiter();
                if (istWort("SELECT")) {
                    auto e = neu(Ausdruck::Unterabfrage);
                    const int alt = m_kontext;
                    e->abfrage = select(true);
                    m_kontext = alt;
                    if (!wennSymbol(")")) throw ausdruckFehler();
                    return e;
                }
                auto e = neu(Ausdruck::Klammer);
                // Calls oder() and not ausdruck(), so m_ausdruckStart stays and an error inside
                // the parentheses quotes the expression around them too.
                e->args = {oder()};
                if (!wennSymbol(")")) throw ausdruckFehler();
                return e;
            }
            throw ausdruckFehler();
        case Token::Wort: {
            const QString w = t.text.toUpper();
            if (w == "NULL") { weiter(); return neu(Ausdruck::Null); }
            if (w == "TRUE" || w == "YES") {
                // With a dot behind it the word is a table name, as in Yes.Field, and falls
                // through to nameAusdruck().
                if (!(nach(1).typ == Token::Symbol && nach(1).text == ".")) {
                    weiter(); auto e = neu(Ausdruck::Wahrheit); e->wert = true; return e;
                }
            }
            if (w == "FALSE" || w == "NO") {
                if (!(nach(1).typ == Token::Symbol && nach(1).text == ".")) {
                    weiter(); auto e = neu(Ausdruck::Wahrheit); e->wert = false; return e;
                }
            }
            if (w == "EXISTS") {
                weiter();
                if (!wennSymbol("(")) throw ausdruckFehler();
                auto e = neu(Ausdruck::Existiert);
                const int alt = m_kontext;
                e->abfrage = select(true);
                m_kontext = alt;
                if (!wennSymbol(")")) throw ausdruckFehler();
                return e;
            }
            // LEFT, RIGHT and ASC are reserved words as well as function names; the opening
            // parenthesis decides. Other reserved words go on to nameAusdruck(), which refuses
            // them.
            if (nach(1).typ == Token::Symbol && nach(1).text == "(" && (!reserviert().contains(w) || w == "LEFT" || w == "RIGHT" || w == "ASC"))
                return funktion();
            return nameAusdruck();
        }
        case Token::Klammername:
            return nameAusdruck();
        default:
            throw ausdruckFehler();
        }
    }

    // Accepts any name, * and DISTINCT for any function; whether the function exists is not
    // decided here. text holds the upper-case name for comparing, geschrieben the user's spelling.
    AusdruckP funktion()
    {
        const QString name = weiter().text;
        auto e = neu(Ausdruck::Funktion, name.toUpper());
        e->geschrieben = name;
        weiter(); // (
        if (wennSymbol(")")) return e;
        if (istSymbol("*")) {
            weiter();
            e->stern = true;
        } else {
            if (wennWort("DISTINCT")) e->distinct = true;
            do e->args.push_back(ausdruck());
            while (wennSymbol(","));
        }
        if (!wennSymbol(")")) throw ausdruckFehler();
        return e;
    }

    // A name with at most one qualifier; the dot and ! mean the same. The first part must not be a
    // reserved word, but after the separator any word will do, so T.Order needs no brackets.
    AusdruckP nameAusdruck()
    {
        if (!istName()) throw ausdruckFehler();
        QString n = weiter().text;
        if (istSymbol(".") || istSymbol("!")) {
            weiter();
            if (wennSymbol("*")) {
                auto e = neu(Ausdruck::Stern);
                e->qualifizierer = n;
                return e;
            }
            if (cur().typ != Token::Wort && cur().typ != Token::Klammername) throw ausdruckFehler();
            auto e = neu(Ausdruck::Name, weiter().text);
            e->qualifizierer = n;
            return e;
        }
        return neu(Ausdruck::Name, n);
    }

    // ---- other statements ----
    void transform(Anweisung& a)
    {
        weiter();
        a.art = Anweisung::Transform;
        a.transformAusdruck = ausdruck();
        if (!istWort("SELECT")) throw kontextFehler();
        // Takes the ORDER BY along, since PIVOT follows it. PIVOT is reserved, so it cannot be
        // mistaken for the alias of the last table.
        a.select = select(true);
        if (!wennWort("PIVOT")) throw kontextFehler();
        // below the comparisons, so that a following IN (...) lists the columns
        m_ausdruckStart = cur().pos;
        a.pivot = verkettung();
        // A fixed column list. Without it pivotWerte stays empty and the columns have to come from
        // the data.
        if (wennWort("IN")) {
            erwarteSymbol("(");
            do a.pivotWerte.push_back(ausdruck());
            while (wennSymbol(","));
            erwarteSymbol(")");
        }
    }

    void insert(Anweisung& a)
    {
        weiter();
        m_kontext = 3134;
        a.art = Anweisung::Insert;
        erwarteWort("INTO");
        a.tabelle = name();
        if (wennWort("IN")) a.datei = textLiteral();
        // A parenthesis opens the column list unless SELECT follows; then it belongs to the query.
        // With no list, spaltenListe stays empty.
        if (istSymbol("(") && !wortNach(1, "SELECT")) {
            weiter();
            do a.spaltenListe.push_back(spaltenName());
            while (wennSymbol(","));
            erwarteSymbol(")");
        }
        if (wennWort("VALUES")) {
            erwarteSymbol("(");
            std::vector<AusdruckP> zeile;
            do zeile.push_back(ausdruck());
            while (wennSymbol(","));
            erwarteSymbol(")");
            // One VALUES row per statement; the number of values is not compared with the column
            // list here.
            a.werte.push_back(zeile);
        } else if (istWort("SELECT") || istSymbol("(")) {
            a.select = select(true);
        } else {
            throw kontextFehler();
        }
    }

    // A column name, possibly qualified with its table (the qualifier is dropped).
    QString spaltenName()
    {
        QString n = name();
        if (wennSymbol(".")) {
            if (cur().typ != Token::Wort && cur().typ != Token::Klammername) throw kontextFehler();
            n = weiter().text;
        }
        return n;
    }

    // The tables before SET may be a join, so the target is not settled here: tabelle stays empty
    // and the assignments keep their qualifiers.
    void update(Anweisung& a)
    {
        weiter();
        m_kontext = 3144;
        a.art = Anweisung::Update;
        a.von = quellen();
        erwarteWort("SET");
        do {
            // nameAusdruck() and not ausdruck(), which would read name = value as a comparison and
            // swallow the equals sign. The check below refuses T.* as a target.
            auto ziel = nameAusdruck();
            if (ziel->art != Ausdruck::Name) throw kontextFehler();
            erwarteSymbol("=");
            a.setzen.emplace_back(ziel, ausdruck());
        } while (wennSymbol(","));
        if (wennWort("WHERE")) a.wo = ausdruck();
    }

    void loeschen(Anweisung& a)
    {
        weiter();
        m_kontext = 3128;
        a.art = Anweisung::Delete;
        // DELETE [*|T.*|T] FROM ...: what stands before FROM names the table to delete from
        if (!istWort("FROM")) {
            if (wennSymbol("*")) {
            } else {
                // Both T and T.* name the target. With * or nothing before FROM, tabelle stays
                // empty and the target must be taken from von.
                a.tabelle = name();
                if (wennSymbol(".")) erwarteSymbol("*");
            }
        }
        erwarteWort("FROM");
        m_kontext = 3131;
        a.von = quellen();
        if (wennWort("WHERE")) a.wo = ausdruck();
    }

    int zahl()
    {
        if (!ist(Token::Zahl)) throw kontextFehler();
        return weiter().text.toInt();
    }

    Spaltendefinition spaltendefinition()
    {
        Spaltendefinition s;
        s.name = name();
        if (cur().typ != Token::Wort) throw kontextFehler();
        s.typ = weiter().text.toUpper();
        if (wennSymbol("(")) {
            // TEXT(10) gives 10. For a type with two numbers the first is kept and the second is
            // read and dropped.
            s.groesse = zahl();
            if (wennSymbol(",")) zahl(); // precision, scale
            erwarteSymbol(")");
        }
        // The options may come in any order; the first word that is none of them ends the
        // definition and is left for the caller.
        for (;;) {
            if (istWort("NOT") && wortNach(1, "NULL")) { weiter(); weiter(); s.nichtNull = true; }
            else if (wennWort("NULL")) {}
            else if (wennWort("DEFAULT")) s.vorgabe = primaerMitVorzeichen();
            else if (wennWort("CONSTRAINT")) {
                // Errors inside the clause are reported as CONSTRAINT errors; then the number of
                // the CREATE or ALTER statement returns.
                const int alt = m_kontext;
                m_kontext = 3289;
                s.einschraenkungName = name();
                s.einschraenkung = spaltenEinschraenkung();
                m_kontext = alt;
            } else if (istWort("PRIMARY") || istWort("UNIQUE") || istWort("REFERENCES")) {
                s.einschraenkung = spaltenEinschraenkung();
            } else break;
        }
        return s;
    }

    // A default is a single operand with an optional minus: -1 becomes a minus node around 1. A
    // longer expression needs parentheses.
    AusdruckP primaerMitVorzeichen()
    {
        if (wennSymbol("-")) {
            auto e = neu(Ausdruck::Unaer, "-");
            e->args = {primaer()};
            return e;
        }
        return primaer();
    }

    QString spaltenEinschraenkung()
    {
        if (wennWort("PRIMARY")) { erwarteWort("KEY"); return "PRIMARY KEY"; }
        if (wennWort("UNIQUE")) return "UNIQUE";
        if (wennWort("NOT")) { erwarteWort("NULL"); return "NOT NULL"; }
        if (wennWort("REFERENCES")) {
            name();
            if (wennSymbol("(")) { do name(); while (wennSymbol(",")); erwarteSymbol(")"); }
            return {};
        }
        throw kontextFehler();
    }

    // Reads what follows the word CONSTRAINT in CREATE TABLE and ALTER TABLE; the name is
    // required. For a foreign key the local columns are kept, while the referenced table and its
    // columns are read for syntax and dropped.
    Einschraenkung tabellenEinschraenkung()
    {
        const int alt = m_kontext;
        m_kontext = 3289;
        Einschraenkung e;
        e.name = name();
        if (wennWort("PRIMARY")) { erwarteWort("KEY"); e.art = "PRIMARY KEY"; }
        else if (wennWort("UNIQUE")) e.art = "UNIQUE";
        else if (wennWort("FOREIGN")) { erwarteWort("KEY"); e.art = "FOREIGN KEY"; }
        else throw kontextFehler();
        erwarteSymbol("(");
        do e.spalten.push_back(name());
        while (wennSymbol(","));
        erwarteSymbol(")");
        if (wennWort("REFERENCES")) {
            name();
            if (wennSymbol("(")) { do name(); while (wennSymbol(",")); erwarteSymbol(")"); }
        }
        m_kontext = alt;
        return e;
    }

    void create(Anweisung& a)
    {
        weiter();
        if (wennWort("TABLE")) {
            m_kontext = 3290;
            a.art = Anweisung::CreateTable;
            a.tabelle = name();
            erwarteSymbol("(");
            do {
                // The word CONSTRAINT at the start of an entry makes it a table constraint, so a
                // column of that name must be written in brackets.
                if (wennWort("CONSTRAINT")) a.einschraenkungen.push_back(tabellenEinschraenkung());
                else a.spalten.push_back(spaltendefinition());
            } while (wennSymbol(","));
            erwarteSymbol(")");
            return;
        }
        m_kontext = 3284;
        a.art = Anweisung::CreateIndex;
        a.eindeutig = wennWort("UNIQUE");
        erwarteWort("INDEX");
        a.index = name();
        erwarteWort("ON");
        a.tabelle = name();
        erwarteSymbol("(");
        do {
            Indexspalte s;
            s.name = name();
            if (wennWort("DESC")) s.absteigend = true;
            else wennWort("ASC");
            a.indexspalten.push_back(s);
        } while (wennSymbol(","));
        erwarteSymbol(")");
        // One option at most is read; without WITH, indexOption stays empty.
        if (wennWort("WITH")) {
            if (wennWort("PRIMARY")) a.indexOption = "PRIMARY";
            else if (wennWort("DISALLOW")) { erwarteWort("NULL"); a.indexOption = "DISALLOW NULL"; }
            else if (wennWort("IGNORE")) { erwarteWort("NULL"); a.indexOption = "IGNORE NULL"; }
            else throw kontextFehler();
        }
    }

    // Handles one change per statement and reports which through alterArt. The affected column or
    // constraint travels in the same fields that CREATE TABLE fills.
    void alter(Anweisung& a)
    {
        weiter();
        m_kontext = 3293;
        erwarteWort("TABLE");
        a.art = Anweisung::AlterTable;
        a.tabelle = name();
        if (wennWort("ADD")) {
            if (wennWort("CONSTRAINT")) {
                a.alterArt = "ADD CONSTRAINT";
                a.einschraenkungen.push_back(tabellenEinschraenkung());
            } else {
                wennWort("COLUMN");
                a.alterArt = "ADD COLUMN";
                a.spalten.push_back(spaltendefinition());
            }
        } else if (wennWort("DROP")) {
            if (wennWort("CONSTRAINT")) {
                a.alterArt = "DROP CONSTRAINT";
                // The constraint's name goes into index, the field that otherwise holds index
                // names.
                a.index = name();
            } else {
                wennWort("COLUMN");
                a.alterArt = "DROP COLUMN";
                // Only the name is filled in; the other fields keep their defaults and mean
                // nothing for a dropped column.
                Spaltendefinition s;
                s.name = name();
                a.spalten.push_back(s);
            }
        } else {
            throw kontextFehler();
        }
    }

    void drop(Anweisung& a)
    {
        weiter();
        m_kontext = 3295;
        if (wennWort("TABLE")) {
            a.art = Anweisung::DropTable;
            a.tabelle = name();
            return;
        }
        erwarteWort("INDEX");
        a.art = Anweisung::DropIndex;
        a.index = name();
        // The table is required, because the index is identified by table and name together.
        erwarteWort("ON");
        a.tabelle = name();
    }
};

} // namespace

// The parser lives for this one call. The returned tree holds its own copies of the texts and does
// not refer to the tokens.
Anweisung parsen(const QString& text)
{
    Parser p(text);
    return p.anweisung();
}

AusdruckP ausdruckParsen(const QString& text)
{
    Parser p(text);
    return p.nurAusdruck();
}

} // namespace db::sql::ast
