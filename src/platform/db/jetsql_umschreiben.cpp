#include "platform/db/jetsql_umschreiben.h"

#include <QSet>

namespace db::sql::umschreiben {

using namespace ast;

namespace {

const Ausdruck& ohneKlammer(const Ausdruck& a) { return a.art == Ausdruck::Klammer ? ohneKlammer(*a.args[0]) : a; }

bool gleicherName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

AusdruckP verknuepft(const QString& op, AusdruckP a, AusdruckP b)
{
    auto e = std::make_shared<Ausdruck>();
    e->art = Ausdruck::Binaer;
    e->text = op;
    e->args = {std::move(a), std::move(b)};
    return e;
}

AusdruckP geklammert(AusdruckP a)
{
    if (a->art == Ausdruck::Klammer) return a;
    auto e = std::make_shared<Ausdruck>();
    e->art = Ausdruck::Klammer;
    e->args = {std::move(a)};
    return e;
}

// Conditions that cannot raise an error and give the same truth every time they are evaluated:
// only such may be repeated in the WHERE, or decide which rows are still read.
bool sicher(const Ausdruck& a)
{
    auto alle = [&](size_t von) {
        for (size_t i = von; i < a.args.size(); ++i)
            if (!sicher(*a.args[i])) return false;
        return true;
    };
    switch (a.art) {
    case Ausdruck::Zahl:
    case Ausdruck::Text:
    case Ausdruck::Datum:
    case Ausdruck::Null:
    case Ausdruck::Wahrheit:
    case Ausdruck::Name:
        return true;
    case Ausdruck::Klammer:
    case Ausdruck::Zwischen:
    case Ausdruck::InListe:
    case Ausdruck::IstNull:
        return alle(0);
    case Ausdruck::Unaer:
        return a.text == QLatin1String("NOT") && alle(0);
    case Ausdruck::Binaer: {
        static const QSet<QString> ops = {"=", "<>", "<", ">", "<=", ">=", "AND", "OR"};
        return ops.contains(a.text) && alle(0);
    }
    case Ausdruck::Funktion: {
        static const QSet<QString> fn = {"ISNULL", "TRIM", "LTRIM", "RTRIM", "LEN", "UCASE", "LCASE"};
        return fn.contains(a.text) && !a.stern && alle(0);
    }
    default:
        return false;
    }
}

// When an expression's value can be non-Null: always, never, or only where `wenn` is true.
struct NichtNull {
    enum Art { Immer, Nie, Wenn } art = Immer;
    AusdruckP wenn;
};

NichtNull nichtNull(const Ausdruck& roh)
{
    const Ausdruck& a = ohneKlammer(roh);
    if (a.art == Ausdruck::Null) return {NichtNull::Nie, nullptr};
    if (a.art != Ausdruck::Funktion || a.text != QLatin1String("IIF") || a.args.size() < 2 || a.args.size() > 3) return {};
    const AusdruckP& test = a.args[0];
    if (!sicher(*test)) return {};
    const NichtNull dann = nichtNull(*a.args[1]);
    const NichtNull sonst = a.args.size() == 3 ? nichtNull(*a.args[2]) : NichtNull{NichtNull::Nie, nullptr};
    if (sonst.art == NichtNull::Immer) return {};
    // Non-Null: the test is true and the then-branch non-Null, or the test is not true (false or
    // Null) and the else-branch non-Null; the test alone stands for the first, the else-branch's
    // condition for the second.
    AusdruckP links;
    if (dann.art == NichtNull::Immer) links = geklammert(test);
    else if (dann.art == NichtNull::Wenn) links = verknuepft(QStringLiteral("AND"), geklammert(test), geklammert(dann.wenn));
    if (sonst.art == NichtNull::Nie) return links ? NichtNull{NichtNull::Wenn, links} : NichtNull{NichtNull::Nie, nullptr};
    if (!links) return sonst;
    return {NichtNull::Wenn, verknuepft(QStringLiteral("OR"), links, geklammert(sonst.wenn))};
}

// One row of aggregates whose value does not depend on the order the rows are read in; only
// there may a rewrite change the plan, and so that order.
bool nurAggregate(const Select& s)
{
    if (!s.gruppierung.empty() || s.mit || s.spalten.empty() || !s.vereinigungen.empty()) return false;
    static const QSet<QString> aggregate = {"SUM", "AVG", "MIN", "MAX", "COUNT"};
    for (const auto& sp : s.spalten) {
        const Ausdruck& x = ohneKlammer(*sp.ausdruck);
        if (x.art != Ausdruck::Funktion || !aggregate.contains(x.text)) return false;
        if (!x.stern && x.args.size() != 1) return false;
    }
    return true;
}

// The condition under which one of the SELECT's aggregates can see a non-Null value.
AusdruckP aggregatBedingung(const Select& s)
{
    AusdruckP oder;
    for (const auto& sp : s.spalten) {
        const Ausdruck& x = ohneKlammer(*sp.ausdruck);
        if (x.stern) return nullptr;   // COUNT(*) counts the Null rows too
        const NichtNull n = nichtNull(*x.args[0]);
        if (n.art == NichtNull::Immer) return nullptr;
        if (n.art == NichtNull::Nie) continue;
        oder = oder ? verknuepft(QStringLiteral("OR"), oder, geklammert(n.wenn)) : geklammert(n.wenn);
    }
    return oder;
}

void undTeile(const AusdruckP& a, std::vector<AusdruckP>& teile)
{
    const Ausdruck& x = ohneKlammer(*a);
    if (x.art == Ausdruck::Binaer && x.text == QLatin1String("AND")) {
        undTeile(x.args[0], teile);
        undTeile(x.args[1], teile);
    } else {
        teile.push_back(a);
    }
}

void oderTeile(const AusdruckP& a, std::vector<AusdruckP>& teile)
{
    const Ausdruck& x = ohneKlammer(*a);
    if (x.art == Ausdruck::Binaer && x.text == QLatin1String("OR")) {
        oderTeile(x.args[0], teile);
        oderTeile(x.args[1], teile);
    } else {
        teile.push_back(a);
    }
}

// One branch of an OR that an index can answer: field = value.
struct Gleichheit {
    AusdruckP ausdruck;
    QString feld;   // case-folded
    QString wert;   // identity of the value
};

class Verteiler {
public:
    explicit Verteiler(const Umfeld& u) : m_u(u)
    {
        if (!u.schema || u.tabelle.isEmpty()) return;
        for (const auto& f : u.schema->felder(u.tabelle))
            if (u.schema->indexAnfang(u.tabelle, f.name)) m_indiziert.insert(f.name.toCaseFolded());
    }

    bool moeglich() const { return !m_indiziert.isEmpty(); }

    // The branches of an OR of equalities on indexed fields, or nothing.
    std::optional<std::vector<Gleichheit>> gleichheiten(const AusdruckP& teil) const
    {
        constexpr size_t kHoechstens = 4;   // more index ranges cost more than one scan saves
        std::vector<Gleichheit> r;
        const Ausdruck& x = ohneKlammer(*teil);
        if (x.art == Ausdruck::InListe && !x.negiert) {
            // 'K' IN (A, B, C)
            const auto wert = wertKennung(*x.args[0]);
            if (!wert || x.args.size() - 1 > kHoechstens) return std::nullopt;
            for (size_t i = 1; i < x.args.size(); ++i) {
                const auto feld = feldKennung(*x.args[i]);
                if (!feld) return std::nullopt;
                r.push_back({geklammert(verknuepft(QStringLiteral("="), x.args[0], x.args[i])), *feld, *wert});
            }
            return r;
        }
        std::vector<AusdruckP> zweige;
        oderTeile(teil, zweige);
        if (zweige.size() < 2 || zweige.size() > kHoechstens) return std::nullopt;
        for (const auto& z : zweige) {
            const Ausdruck& g = ohneKlammer(*z);
            if (g.art != Ausdruck::Binaer || g.text != QLatin1String("=")) return std::nullopt;
            auto feld = feldKennung(*g.args[0]);
            auto wert = wertKennung(*g.args[1]);
            if (!feld || !wert) {
                feld = feldKennung(*g.args[1]);
                wert = wertKennung(*g.args[0]);
            }
            if (!feld || !wert) return std::nullopt;
            r.push_back({geklammert(z), *feld, *wert});
        }
        return r;
    }

private:
    const Umfeld& m_u;
    QSet<QString> m_indiziert;

    // A field of the SELECT's table that leads an index.
    std::optional<QString> feldKennung(const Ausdruck& roh) const
    {
        const Ausdruck& a = ohneKlammer(roh);
        if (a.art != Ausdruck::Name) return std::nullopt;
        if (!a.qualifizierer.isEmpty() && !gleicherName(a.qualifizierer, m_u.bezug)) return std::nullopt;
        const QString f = a.text.toCaseFolded();
        if (!m_indiziert.contains(f)) return std::nullopt;
        return f;
    }

    // A value from outside the table: a literal or a field of an enclosing SELECT.
    std::optional<QString> wertKennung(const Ausdruck& roh) const
    {
        const Ausdruck& a = ohneKlammer(roh);
        switch (a.art) {
        case Ausdruck::Zahl: return QStringLiteral("z:") + a.text;
        case Ausdruck::Text: return QStringLiteral("t:") + a.text;
        case Ausdruck::Datum: return QStringLiteral("d:") + a.text;
        case Ausdruck::Name:
            if (a.qualifizierer.isEmpty() || gleicherName(a.qualifizierer, m_u.bezug) || !m_u.aeusserer
                || !m_u.aeusserer(a.qualifizierer))
                return std::nullopt;
            return QStringLiteral("n:") + a.qualifizierer.toCaseFolded() + '.' + a.text.toCaseFolded();
        default:
            return std::nullopt;
        }
    }
};

QString kennung(const std::vector<Gleichheit>& g)
{
    QStringList teile;
    for (const auto& x : g) teile << x.feld + '=' + x.wert;
    teile.sort();
    teile.removeDuplicates();
    return teile.join(QLatin1Char('\x1f'));
}

AusdruckP verteilt(const AusdruckP& wo, const Umfeld& u)
{
    const Verteiler v(u);
    if (!v.moeglich()) return wo;
    std::vector<AusdruckP> teile;
    undTeile(wo, teile);
    if (teile.size() < 2) return wo;
    std::optional<std::vector<Gleichheit>> oder;
    QString oderKennung;
    std::vector<AusdruckP> rest;
    for (const auto& t : teile) {
        auto g = v.gleichheiten(t);
        if (g && !oder) {
            oder = g;
            oderKennung = kennung(*g);
            continue;
        }
        // the same OR a second time (the account test written out and added) is dropped
        if (g && kennung(*g) == oderKennung) continue;
        rest.push_back(t);
    }
    if (!oder || rest.empty()) return wo;
    AusdruckP r;
    for (auto b = rest.begin(); b != rest.end(); ++b) r = r ? verknuepft(QStringLiteral("AND"), r, geklammert(*b)) : geklammert(*b);
    AusdruckP ergebnis;
    for (const auto& g : *oder) {
        AusdruckP zweig = geklammert(verknuepft(QStringLiteral("AND"), g.ausdruck, r));
        ergebnis = ergebnis ? verknuepft(QStringLiteral("OR"), ergebnis, zweig) : zweig;
    }
    return ergebnis;
}

} // namespace

AusdruckP bedingung(const Select& s, const Umfeld& u)
{
    AusdruckP wo = s.wo;
    if (!nurAggregate(s)) return wo;
    // Rows left out must not be ones whose condition would have raised an error.
    if (wo && !sicher(*wo)) return wo;
    if (AusdruckP zusatz = aggregatBedingung(s)) wo = wo ? verknuepft(QStringLiteral("AND"), geklammert(wo), geklammert(zusatz)) : zusatz;
    if (!wo) return wo;
    return verteilt(wo, u);
}

} // namespace db::sql::umschreiben
