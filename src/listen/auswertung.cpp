#include "listen/auswertung.h"

#include <algorithm>
#include <array>
#include <optional>
#include <QHash>
#include <QRegularExpression>
#include <span>

#include "core/belegkreislauf.h"
#include "core/mandant.h"
#include "core/zahlenformate.h"
#include "listen/bereich.h"
#include "platform/db/durchlauf.h"
#include "platform/db/jetsql.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"
#include "posting/kontensummen.h"
#include "posting/kontenwerte.h"
#include "posting/opabfragen.h"

namespace listen {

namespace {

using vb::Currency;

QVariant geld(const Currency& c) { return QVariant::fromValue(c); }

Currency alsGeld(const QVariant& v)
{
    // The lists' own amounts, summed in the footers, without the general conversion.
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    if (!v.isValid() || v.isNull()) return Currency();
    return vb::CCur(v);
}

QString text(const db::Field& f)
{
    const QVariant v = f.Value();
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString text(const db::Recordset& rs, const char* feld)
{
    return text(rs.Fields(QString::fromUtf8(feld)));
}

bool wahr(const QVariant& v) { return v.isValid() && !v.isNull() && vb::CBool(v); }

QString text(const db::Feldwerte& w, int i)
{
    const QVariant v = w.Wert(i);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Every row of a list's recordset in its order, with the values of the fields named, without
// moving it: a dynaset in the order of an index is read in one pass over its statement, not row by
// row with all its fields.
void zeilenLesen(const db::Recordset& konten, std::initializer_list<const char*> felder,
                 const std::function<void(const db::Feldwerte&)>& je)
{
    if (konten.Bof() && konten.Eof()) return;
    std::vector<int> plaetze;
    for (const char* f : felder) plaetze.push_back(konten.Fields(QString::fromLatin1(f)).OrdinalPosition());
    db::werteLesen(konten, 0, INT_MAX, plaetze, je);
}

// Change relative to a base: divided by the base's absolute value; a base of 0 gives +100 % or
// -100 % by the sign of the change, and nothing when there is no change.
QVariant veraenderung(const Currency& aenderung, const Currency& basis)
{
    if (basis != Currency()) return aenderung / (basis < Currency() ? -basis : basis);
    if (aenderung > Currency()) return 1.0;
    if (aenderung < Currency()) return -1.0;
    return QVariant();
}

QList<QVariant> leereZeile(int n) { return QList<QVariant>(n); }

Auswertungsspalte betragsspalte(const QString& ueberschrift, int format, double breite)
{
    Auswertungsspalte s;
    s.ueberschrift = ueberschrift;
    s.format = format;
    s.sortArt = 3;
    s.breite = breite;
    s.rechts = true;
    s.negativRot = true;
    return s;
}

Auswertungsspalte textspalte(const QString& ueberschrift, double breite, bool sortKnopf, const QString& sortSchluessel = {})
{
    Auswertungsspalte s;
    s.ueberschrift = ueberschrift;
    s.breite = breite;
    s.sortKnopf = sortKnopf;
    s.sortSchluessel = sortSchluessel.isEmpty() ? ueberschrift : sortSchluessel;
    return s;
}

// The seven columns shared by the totals-and-balances list and the open-item balance list.
QList<Auswertungsspalte> saldenSpalten(const QString& nr, const QString& nrReport, const QString& name,
                                       const QString& art, const QString& vorsaldo, const QString& endsaldo,
                                       const QString& sollReport, const QString& habenReport)
{
    QList<Auswertungsspalte> s;
    s << textspalte(nr, 0.10, true, nr == u"KontoNr" ? QStringLiteral("KontoNr") : QStringLiteral("OPKontoNr"));
    s[0].reportName = nrReport;
    s << textspalte(name, 0.20, true);
    s << textspalte(QStringLiteral("Art"), 0.08, true, art);
    s[2].negativRot = true;
    // The account kind (Kontoart) and the person kind (OPKontoArt) are shown by their value lists.
    s[2].werteliste = art == u"Kontoart" ? 1 : 2;
    s << betragsspalte(vorsaldo, 1, 0.14);
    s[3].reportName = QStringLiteral("Vorsaldo");
    s << betragsspalte(QStringLiteral("Soll"), 2, 0.14);
    s[4].reportName = sollReport;
    s << betragsspalte(QStringLiteral("Haben"), 2, 0.14);
    s[5].reportName = habenReport;
    s << betragsspalte(endsaldo, 1, 0.01);
    s[6].reportName = QStringLiteral("Endsaldo");
    return s;
}

// Every account's debit and credit of each fiscal month (rows 1..12) of one or two booking
// years and, where a list needs it, the year's opening balance (row 0): the same figures as the
// month table of each account, without a query per account. They come from the month sums kept
// beside the journal, in one pass over the years' months; where those cannot say them exactly,
// from one pass over the journal per role an account can have in a booking.
// A month whose figures go beyond what an amount holds (or an opening balance that does) fails only
// the ranges that take it in: its error is kept with the month and raised when a sum over it is
// asked for.
class Jahreswerte {
public:
    using Tabelle = std::array<std::array<Currency, 2>, 13>;
    // The error each row of a year's table gave, for the few accounts that have one.
    using Fehlerzeilen = std::array<std::optional<vb::Laufzeitfehler>, 13>;

    // One account's rows of a booking year.
    class Konto {
    public:
        Konto() = default;
        Konto(const Tabelle* t, const Fehlerzeilen* f) : m_t(t), m_f(f) {}
        // Debit (seite 0) or credit (1) of rows von..bis; raises the error of a row among them.
        Currency summe(int von, int bis, int seite) const
        {
            Currency s;
            if (!m_t) return s;
            const int a = std::max(von, 0), b = std::min(bis, 12);
            if (m_f)
                for (int m = a; m <= b; ++m)
                    if (const auto& f = (*m_f)[std::size_t(m)]) throw *f;
            for (int m = a; m <= b; ++m) s += (*m_t)[std::size_t(m)][std::size_t(seite)];
            return s;
        }

    private:
        const Tabelle* m_t = nullptr;
        const Fehlerzeilen* m_f = nullptr;
    };

    Jahreswerte() = default;
    // The booking years erstes..letztes (at most two).
    Jahreswerte(int erstes, int letztes, bool eroeffnung) : m_erstes(erstes), m_jahre(std::clamp(letztes - erstes + 1, 1, 2))
    {
        m_tabellen.swap(puffer());
        m_tabellen.clear();
        m_platz.reserve(qsizetype(m_tabellen.capacity()) / m_jahre);
        db::Database& d = mandant().Hauptdatenbank;
        const Geschaeftsjahr gj = mandant().geschaeftsjahr();
        if (eroeffnung) {
            db::Recordset ab = d.OpenRecordset(QStringLiteral("SELECT KontoNr, Buchungsjahr, ABSoll, ABHaben FROM Kontenwerte WHERE "
                                                              "Buchungsjahr BETWEEN %1 AND %2")
                                                   .arg(m_erstes)
                                                   .arg(m_erstes + m_jahre - 1),
                                               db::dbOpenForwardOnly, db::dbReadOnly);
            db::durchlaufen(ab, [&](const db::Zeilenwerte& w) {
                const QString k = w.Wert(0).toString();
                const int jahr = vb::CInt(w.Wert(1));
                if (jahr < m_erstes || jahr >= m_erstes + m_jahre) return;
                // the first row counts, as a seek finds it
                const std::size_t platz = std::size_t(tabellen(k) - m_tabellen.data()) + std::size_t(jahr - m_erstes);
                if (m_eroeffnet.size() < m_tabellen.size()) m_eroeffnet.resize(m_tabellen.size());
                if (m_eroeffnet[platz]) return;
                m_eroeffnet[platz] = true;
                kontoSchritt(k, jahr, 0, [&] { m_tabellen[platz][0] = {alsGeld(w.Wert(2)), alsGeld(w.Wert(3))}; });
            });
        }
        // The fiscal years' months in their order. Each month of an account comes once: only the
        // sums a list forms of them can go beyond an amount's range.
        const Zeitspanne j{gj.beginn(m_erstes), gj.ende(m_erstes + m_jahre - 1)};
        const bool ausSummen =
            posting::kontensummenJeMonat(d, j.von, j.bis, [&](const QString& konto, std::span<const posting::Monatssumme> monate) {
                Tabelle* t = tabellen(konto);
                for (std::size_t i = 0; i < monate.size() && i < std::size_t(12 * m_jahre); ++i) t[i / 12][i % 12 + 1] = monate[i];
            });
        if (ausSummen) return;
        const QString zeitraum = QStringLiteral(" FROM Journal WHERE (Belegdatum BETWEEN ") + db::sql::literal(j.von) +
                                 QStringLiteral(" AND ") + db::sql::literal(j.bis) + QStringLiteral(")");
        const QString gruppe = QStringLiteral(", Year(Belegdatum), Month(Belegdatum)");
        // An account named twice in a booking counts in its first role only.
        const QStringList sql{
            QStringLiteral("SELECT Ausgangskonto, Year(Belegdatum), Month(Belegdatum), SUM(IIF(EA, 0, Brutto)), SUM(IIF(EA, Brutto, 0))") +
                zeitraum + QStringLiteral(" GROUP BY Ausgangskonto") + gruppe,
            QStringLiteral("SELECT Gegenkonto, Year(Belegdatum), Month(Belegdatum), SUM(IIF(EA, Netto, 0)), SUM(IIF(EA, 0, Netto))") +
                zeitraum + QStringLiteral(" AND (ISNULL(Ausgangskonto) OR Gegenkonto <> Ausgangskonto) GROUP BY Gegenkonto") + gruppe,
            QStringLiteral("SELECT UStKonto, Year(Belegdatum), Month(Belegdatum), SUM(IIF(EA, UStBetrag, 0)), SUM(IIF(EA, 0, UStBetrag))") +
                zeitraum +
                QStringLiteral(" AND (ISNULL(Ausgangskonto) OR UStKonto <> Ausgangskonto) AND (ISNULL(Gegenkonto) OR UStKonto <> "
                               "Gegenkonto) GROUP BY UStKonto") + gruppe};
        for (const QString& q : sql) {
            // Each value taken only when asked for: a sum beyond an amount's range stays its month's.
            db::Recordset rs = d.OpenRecordset(q, db::dbOpenForwardOnly, db::dbReadOnly);
            db::durchlaufen(rs, [&](const db::Zeilenwerte& w) {
                const QVariant k = w.Wert(0);
                if (!k.isValid() || k.isNull()) return;
                const int monat = vb::CInt(w.Wert(2));
                const int jahr = gj.buchungsjahr(QDate(vb::CInt(w.Wert(1)), monat, 1)), f = gj.fiskalMonat(monat);
                if (jahr < m_erstes || jahr >= m_erstes + m_jahre || f < 1 || f > 12) return;
                const QString nr = k.toString();
                kontoSchritt(nr, jahr, f, [&] {
                    auto& zelle = tabelle(nr, jahr)[std::size_t(f)];
                    zelle[0] += alsGeld(w.Wert(3));
                    zelle[1] += alsGeld(w.Wert(4));
                });
            });
        }
    }

    // One account's rows of a booking year; empty for an account without any.
    Konto konto(const QString& nr, int jahr) const
    {
        const auto it = m_platz.constFind(nr);
        if (it == m_platz.constEnd() || jahr < m_erstes || jahr >= m_erstes + m_jahre) return {};
        const auto f = m_fehler.constFind(nr);
        return {&m_tabellen[std::size_t(*it + jahr - m_erstes)], f == m_fehler.constEnd() ? nullptr : &(*f)[std::size_t(jahr - m_erstes)]};
    }

    ~Jahreswerte()
    {
        m_tabellen.clear();
        if (m_tabellen.capacity() > puffer().capacity()) puffer().swap(m_tabellen);
    }
    Jahreswerte(const Jahreswerte&) = delete;
    Jahreswerte& operator=(const Jahreswerte&) = delete;

private:
    // The tables are kept between lists: fresh, their few hundred kilobytes cost more in first
    // touches of their pages than reading the month sums.
    static std::vector<Tabelle>& puffer()
    {
        static thread_local std::vector<Tabelle> p;
        return p;
    }

    // The account's tables, one per year, made where it has none yet.
    Tabelle* tabellen(const QString& nr)
    {
        auto it = m_platz.find(nr);
        if (it == m_platz.end()) {
            it = m_platz.insert(nr, qsizetype(m_tabellen.size()));
            m_tabellen.resize(m_tabellen.size() + std::size_t(m_jahre));
        }
        return &m_tabellen[std::size_t(*it)];
    }
    Tabelle& tabelle(const QString& nr, int jahr) { return tabellen(nr)[jahr - m_erstes]; }

    // Runs one step of row `zeile` of an account's year; a value beyond an amount's range is kept
    // as that row's error instead of ending the whole reading. A row that failed takes no more.
    template <class Schritt>
    void kontoSchritt(const QString& nr, int jahr, int zeile, Schritt&& schritt)
    {
        const auto j = std::size_t(jahr - m_erstes), z = std::size_t(zeile);
        if (const auto f = m_fehler.constFind(nr); f != m_fehler.constEnd() && (*f)[j][z]) return;
        try {
            schritt();
        } catch (const vb::Laufzeitfehler& e) {
            m_fehler[nr][j][z] = e;
        }
    }

    int m_erstes = 0, m_jahre = 1;
    QHash<QString, qsizetype> m_platz;   // an account's first table in m_tabellen
    std::vector<Tabelle> m_tabellen;
    std::vector<bool> m_eroeffnet;       // per table: its opening balance read
    QHash<QString, std::array<Fehlerzeilen, 2>> m_fehler;   // by account, per year
};

} // namespace

void spaltenSummen(Auswertung& a)
{
    for (int c = 0; c < a.spalten.size(); ++c) {
        if (a.spalten[c].sortArt != 3) continue;
        Currency s;
        for (const auto& z : a.zeilen) s += alsGeld(z.value(c));
        a.fuss[c] = s == Currency() ? QVariant() : geld(s);
    }
}

// --- 705 --------------------------------------------------------------------------------------

QString bwaBedingung(const BwaAuswahl& a, const QString& gespeicherteSuche, const QString& suchsql,
                     const QString& filterText)
{
    static const std::array<const char*, 3> arten{"'A', 'E'", "'E'", "'A'"};
    static const std::array<const char*, 3> ust{", 'V', 'M'", ", 'M'", ", 'V'"};
    const int k = a.kontenart >= 0 && a.kontenart <= 2 ? a.kontenart : 0;
    QString liste = QString::fromUtf8(arten[std::size_t(k)]);
    if (a.mitUSt) liste += QString::fromUtf8(ust[std::size_t(k)]);
    QString b = QStringLiteral("(Kontoart IN(") + liste + QStringLiteral("))");
    if (!gespeicherteSuche.isEmpty()) b += QStringLiteral(" AND (") + gespeicherteSuche + QStringLiteral(")");
    if (!suchsql.isEmpty()) b += QStringLiteral(" AND (") + suchsql + QStringLiteral(")");
    if (!filterText.isEmpty()) b += QStringLiteral(" AND ") + filterText;
    return b;
}

QString bwaStatement(const QString& bedingung)
{
    return listenStatement(QStringLiteral("SELECT * FROM Konten"), QStringLiteral("(") + bedingung + QStringLiteral(")"),
                           QString(), QStringLiteral("IIF(Kontoart IN('A', 'V'), 'A', 'E') DESC, Konten.KontoNr ASC"),
                           QString());
}

Auswertung bwaErmitteln(db::Recordset& konten, const BwaAuswahl& a, int jahr, int von, int bis)
{
    Auswertung e;
    const bool z = !a.prozent;
    e.reportName = z ? QStringLiteral("BWAZ") : QStringLiteral("BWAP");
    e.caption = QStringLiteral("BWA mit ") + (z ? QStringLiteral("Zeitraumvergleich") : QStringLiteral("Prozentaufteilung"))
        + QStringLiteral(" Jahr ") + QString::number(jahr);
    Auswertungsspalte art = textspalte(QStringLiteral("Kontoart"), 0, false);
    art.sichtbar = false;
    e.spalten << art;
    e.spalten << textspalte(QStringLiteral("KontoNr"), 0.10, true, QStringLiteral("Konten.KontoNr"));
    e.spalten[1].reportName = QStringLiteral("Konto-Nr");
    e.spalten << textspalte(QStringLiteral("Bezeichnung"), 0.28, true);
    e.spalten << betragsspalte(z ? QStringLiteral("Zeitraum") : QStringLiteral("Erlös"), 2, 0.14);
    e.spalten << betragsspalte(z ? QStringLiteral("Vorjahr") : QStringLiteral("Erlösanteil"), z ? 2 : -2, 0.14);
    e.spalten << betragsspalte(z ? QStringLiteral("Änderung") : QStringLiteral("Aufwand"), 2, 0.14);
    e.spalten << betragsspalte(z ? QStringLiteral("in Prozent") : QStringLiteral("Aufwandanteil"), -2, 0.01);

    Currency erloes, erloesVj, aufwand, aufwandVj;
    const bool alle = a.kontenart == 0;
    if (!(konten.Bof() && konten.Eof())) konten.MoveFirst();
    // Field handles follow the current row: looked up by name once.
    const db::Field fArt = konten.Fields(QStringLiteral("Kontoart")), fNr = konten.Fields(QStringLiteral("KontoNr")),
                    fVerbindung = konten.Fields(QStringLiteral("QXVerbindung")),
                    fBezeichnung = konten.Fields(QStringLiteral("Bezeichnung"));
    // Without accounts to show nothing is read; the comparison reads both years in one pass.
    const Jahreswerte werte = konten.Bof() && konten.Eof() ? Jahreswerte() : Jahreswerte(z ? jahr - 1 : jahr, jahr, false);
    // Walked row by row: its order (kind, then number) is a sort, which a pass over the statement
    // apart from the dynaset's would do again.
    for (; !konten.Eof(); konten.MoveNext()) {
        const QString kontoart = text(fArt);
        const QString nr = text(fNr);
        const bool aufwandsKonto = kontoart == u"A" || kontoart == u"V";
        const bool ausVerbindung = wahr(fVerbindung.Value()) && mandant().Verbindungsart > 0;
        Currency v, u;
        if (!ausVerbindung) {
            // debit − credit for expenses, credit − debit for revenue
            const int plus = aufwandsKonto ? 0 : 1, minus = 1 - plus;
            const Jahreswerte::Konto t = werte.konto(nr, jahr);
            v = t.summe(von, bis, plus) - t.summe(von, bis, minus);
            if (z) {
                const Jahreswerte::Konto t0 = werte.konto(nr, jahr - 1);
                u = t0.summe(von, bis, plus) - t0.summe(von, bis, minus);
            }
        } else if (KontenwerteLaden(nr, jahr, ausVerbindung)) {
            v = KontowertSumme(von, bis, aufwandsKonto);
            if (z && KontenwerteLaden(nr, jahr - 1, ausVerbindung)) u = KontowertSumme(von, bis, aufwandsKonto);
        }
        if (a.ohneNull && v == Currency() && u == Currency()) continue;
        QList<QVariant> zeile = leereZeile(7);
        zeile[0] = aufwandsKonto ? QStringLiteral("A") : QStringLiteral("E");
        zeile[1] = nr;
        zeile[2] = text(fBezeichnung);
        if (z) {
            if (alle) {
                (aufwandsKonto ? aufwand : erloes) += v;
                (aufwandsKonto ? aufwandVj : erloesVj) += u;
            }
            zeile[3] = geld(v);
            zeile[4] = geld(u);
            zeile[5] = geld(v - u);
            zeile[6] = veraenderung(v - u, u);
        } else {
            zeile[aufwandsKonto ? 5 : 3] = geld(v);
        }
        e.zeilen << zeile;
    }

    if (z && alle) {
        const Currency r = erloes - aufwand, r0 = erloesVj - aufwandVj;
        e.fussText[2] = QStringLiteral("Ergebnis (Erlös - Aufwand)");
        e.fuss[3] = r == Currency() ? QVariant() : geld(r);
        e.fuss[4] = r0 == Currency() ? QVariant() : geld(r0);
        e.fuss[5] = r - r0 == Currency() ? QVariant() : geld(r - r0);
        const QVariant p = veraenderung(r - r0, r0);
        if (p.isValid()) e.fuss[6] = p;
        e.fussFarbe[6] = p.toDouble() >= 0 ? kFussGruen : kFussRot;
    } else if (z) {
        spaltenSummen(e);
        const QVariant vj = e.fuss.value(4), aend = e.fuss.value(5);
        e.fuss.remove(6);
        if (vj.isValid()) e.fuss[6] = alsGeld(aend) / alsGeld(vj);
        else if (aend.isValid()) e.fuss[6] = 1.0;
        e.fussFarbe[6] = kFussGruen;
    } else {
        spaltenSummen(e);
        const Currency summeE = alsGeld(e.fuss.value(3)), summeA = alsGeld(e.fuss.value(5));
        e.fuss.remove(4);
        e.fuss.remove(6);
        e.fussFarbe[6] = kFussGelb;
        for (auto& zeile : e.zeilen) {
            const bool erl = zeile[0].toString() == u"E";
            const Currency w = alsGeld(zeile[erl ? 3 : 5]);
            zeile[4] = summeE != Currency() ? QVariant(w / summeE) : QVariant();
            zeile[6] = summeA != Currency() ? QVariant(w / summeA) : QVariant();
        }
    }
    return e;
}

BwaGrafik bwaGrafik(const QList<QList<QVariant>>& zeilen, bool prozent, bool spalte6, int jahr, const QString& vonMonat,
                    const QString& bisMonat, const QString& ueberschrift5)
{
    BwaGrafik g;
    const int k = prozent || spalte6 ? 1 : 3;
    g.wertauswahl = k == 3;
    g.wertauswahlTexte = QStringLiteral("Alle");
    // The chart draws each row of its table as a series and its choice entry i as row i: the series
    // named in the list's order ("Jahr …", "Vorjahr …", the change) are the rows, the accounts the
    // columns.
    g.werte.resize(k + 1);
    QList<QList<QVariant>>& reihen = g.werte;
    reihen[0] << QVariant();
    if (!prozent && !spalte6) {
        reihen[1] << QStringLiteral("Jahr ") + QString::number(jahr);
        reihen[2] << QStringLiteral("Vorjahr ") + QString::number(jahr - 1);
        reihen[3] << ueberschrift5;
        for (int i = 1; i <= 3; ++i) g.wertauswahlTexte += QLatin1Char(';') + reihen[i][0].toString();
    } else if (spalte6 && !prozent) {
        reihen[1] << QStringLiteral("Änderung in %");
    } else {
        reihen[1] << QVariant();
    }
    // The amounts as the books hold them, to the cent: a single-precision number rounds an amount
    // above 131.072,00 to another one, which the chart would then label.
    auto zahl = [](const QVariant& v) { return v.isValid() && !v.isNull() ? vb::CDbl(v) : 0.0; };
    for (const auto& z : zeilen) {
        reihen[0] << z.value(1).toString() + QLatin1Char(' ') + z.value(2).toString();
        if (spalte6) reihen[1] << zahl(z.value(6)) * 100;
        else if (prozent) reihen[1] << zahl(z.value(4)) * 100;
        else
            for (int i = 1; i <= 3; ++i) reihen[i] << geld(alsGeld(z.value(i + 2)));
    }
    const QString y = QString::number(jahr), y0 = QString::number(jahr - 1);
    const QString monate = vonMonat + QLatin1Char('-') + bisMonat;
    if (!prozent && !spalte6)
        g.titel = QStringLiteral("BWA als Wertvergleich zum Vorjahr (") + y + QLatin1Char('-') + y0 + QStringLiteral(" / ") + monate + QLatin1Char(')');
    else if (!prozent)
        g.titel = QStringLiteral("BWA als prozentuale Entwicklung ") + y0 + QStringLiteral(" zu ") + y + QStringLiteral(" (") + monate + QLatin1Char(')');
    else if (!spalte6)
        g.titel = QStringLiteral("BWA als %-Anteil am Gesamterlös für ") + y + QStringLiteral(" (") + monate + QLatin1Char(')');
    else
        g.titel = QStringLiteral("BWA als %-Anteil am Gesamtaufwand für ") + y + QStringLiteral(" (") + monate + QLatin1Char(')');
    return g;
}

// --- 706 --------------------------------------------------------------------------------------

Auswertung susaErmitteln(db::Recordset& konten, int jahr, int von, int bis, bool ohneNull)
{
    Auswertung e;
    e.spalten = saldenSpalten(QStringLiteral("KontoNr"), QStringLiteral("Konto-Nr"), QStringLiteral("Bezeichnung"),
                              QStringLiteral("Kontoart"), QStringLiteral("Vorsaldo"), QStringLiteral("Endsaldo"),
                              QStringLiteral("Soll"), QStringLiteral("Haben"));
    const Jahreswerte werte = konten.Bof() && konten.Eof() ? Jahreswerte() : Jahreswerte(jahr, jahr, true);
    zeilenLesen(konten, {"QXVerbindung", "KontoNr", "Bezeichnung", "Kontoart"}, [&](const db::Feldwerte& f) {
        const int quelle = wahr(f.Wert(0)) ? mandant().Verbindungsart : 0;
        std::array<Currency, 4> w{};
        const QString nr = text(f, 1);
        if (quelle == 0) {
            const Jahreswerte::Konto t = werte.konto(nr, jahr);
            w = {t.summe(0, von - 1, 0), t.summe(0, von - 1, 1), t.summe(von, bis, 0), t.summe(von, bis, 1)};
        } else {
            KontenwerteInFeld(nr, jahr, von, bis, quelle, w);
        }
        const Currency vorsaldo = w[0] - w[1], endsaldo = vorsaldo + w[2] - w[3];
        if (ohneNull && vorsaldo == Currency() && w[2] == Currency() && w[3] == Currency() && endsaldo == Currency()) return;
        e.zeilen << QList<QVariant>{nr, text(f, 2), text(f, 3), geld(vorsaldo), geld(w[2]), geld(w[3]), geld(endsaldo)};
    });
    spaltenSummen(e);
    e.fussFarbe[6] = kFussGruen;
    return e;
}

// --- 1104 -------------------------------------------------------------------------------------

Auswertung opSaldenErmitteln(db::Recordset& personen, const QDate& von, const QDate& bis, bool ohneNull,
                             const QString& vonText, const QString& bisText)
{
    Auswertung e;
    e.spalten = saldenSpalten(QStringLiteral("OPKontoNr"), QStringLiteral("Personenkonten.OPKontoNr"),
                              QStringLiteral("Suchname"), QStringLiteral("OPKontoArt"),
                              QStringLiteral("Vorsaldo\r\nvor ") + vonText, QStringLiteral("Endsaldo\r\nbis ") + bisText,
                              QStringLiteral("BewegungSoll"), QStringLiteral("BewegungHaben"));
    if (!(personen.Bof() && personen.Eof())) personen.MoveFirst();
    for (; !personen.Eof(); personen.MoveNext()) {
        Currency ab, soll, haben, saldo;
        // An empty date field sets no bound.
        const QDate a = von.isValid() ? von : QDate(100, 1, 2), b = bis.isValid() ? bis : QDate(9999, 12, 31);
        if (!OPKontoSaldenErmitteln(personen, a, b, ab, soll, haben, saldo, ohneNull)) continue;
        e.zeilen << QList<QVariant>{text(personen, "OPKontoNr"), text(personen, "Suchname"), text(personen, "OPKontoArt"),
                                    geld(ab), geld(soll), geld(haben), geld(saldo)};
    }
    spaltenSummen(e);
    e.fussFarbe[6] = kFussGruen;
    return e;
}

// --- 802 --------------------------------------------------------------------------------------

QString dauerbuchungenBedingung(const QString& nummernBedingung)
{
    QString b = QStringLiteral("(Dauerbuchung AND NOT Status AND Brutto <>0)");
    if (!nummernBedingung.isEmpty()) b += QStringLiteral(" AND (") + nummernBedingung + QStringLiteral(")");
    return b;
}

QDate dauerbuchungsDatum(int jahr, int monat, int tag, const Geschaeftsjahr& gj)
{
    if (monat < 1 || monat > 12) return QDate();
    const QDate erster = gj.monatsErster(jahr, monat);
    return erster.addDays(qBound(1, tag, erster.daysInMonth()) - 1);
}

Auswertung dauerbuchungenErmitteln(db::Recordset& vorlagen, int jahr, const Geschaeftsjahr& gj, const QDate& von,
                                   const QDate& bis, const QString& startNr)
{
    Auswertung e;
    e.caption = QStringLiteral("Dauerbuchungen ") + QString::number(jahr);
    auto spalte = [](const QString& t, const QString& report, double breite, int format, int sortArt, bool rechts) {
        Auswertungsspalte s;
        s.ueberschrift = t;
        s.reportName = report;
        s.breite = breite;
        s.format = format;
        s.sortArt = sortArt;
        s.rechts = rechts;
        return s;
    };
    e.spalten << spalte(QStringLiteral("Belegdatum"), QStringLiteral("Datum"), 0.12, -1, 4, false)
              << spalte(QStringLiteral("BelegNr"), {}, 0.08, -1, 9, false)
              << spalte(QStringLiteral("Text"), {}, 0.20, -1, 9, false)
              << spalte(QStringLiteral("Soll\r\nKto"), QStringLiteral("Konto S"), 0.06, -1, 9, true)
              << spalte(QStringLiteral("Soll"), {}, 0.12, 0, 3, true)
              << spalte(QStringLiteral("Haben\r\nKto"), QStringLiteral("Konto H"), 0.06, -1, 9, true)
              << spalte(QStringLiteral("Haben"), {}, 0.12, 0, 3, true)
              << spalte(QStringLiteral("USt\r\nKto"), QStringLiteral("UStKto"), 0.06, -1, 9, true)
              << spalte(QStringLiteral("USt"), {}, 0.01, 0, 3, true);
    const std::array<int, 7> verborgen{7, 9, 9, 7, 9, 1, 7};   // columns 9..15
    for (int c = 9; c < DbSpalten; ++c) {
        Auswertungsspalte s = spalte(QStringLiteral("Spalte%1").arg(c), {}, 0, -1, c <= 15 ? verborgen[std::size_t(c - 9)] : 9, false);
        s.sichtbar = false;
        e.spalten << s;
    }

    if (!(vorlagen.Bof() && vorlagen.Eof())) vorlagen.MoveFirst();
    for (; !vorlagen.Eof(); vorlagen.MoveNext()) {
        const int monat = vb::CLng(vorlagen.Fields(QStringLiteral("Monat")).Value());
        const int tag = vb::CLng(vorlagen.Fields(QStringLiteral("Tag")).Value());
        const QDate datum = dauerbuchungsDatum(jahr, monat, tag, gj);
        if (!datum.isValid()) continue;
        if (von.isValid() && datum < von) continue;
        if (bis.isValid() && datum > bis) continue;
        QList<QVariant> z = leereZeile(DbSpalten);
        z[DbDatum] = datum;
        const bool ea = wahr(vorlagen.Fields(QStringLiteral("EA")).Value());
        const QVariant brutto = vorlagen.Fields(QStringLiteral("Brutto")).Value();
        const QVariant netto = vorlagen.Fields(QStringLiteral("Netto")).Value();
        const QVariant ausgang = vorlagen.Fields(QStringLiteral("Ausgangskonto")).Value();
        const QVariant gegen = vorlagen.Fields(QStringLiteral("Gegenkonto")).Value();
        z[DbText] = vorlagen.Fields(QStringLiteral("Buchungstext")).Value();
        z[DbSollKonto] = ea ? gegen : ausgang;
        z[DbSoll] = geld(alsGeld(ea ? netto : brutto));
        z[DbHabenKonto] = ea ? ausgang : gegen;
        z[DbHaben] = geld(alsGeld(ea ? brutto : netto));
        z[DbUStKonto] = vorlagen.Fields(QStringLiteral("UStKonto")).Value();
        z[DbUSt] = geld(alsGeld(vorlagen.Fields(QStringLiteral("UStBetrag")).Value()));
        z[DbRechenart] = vorlagen.Fields(QStringLiteral("Rechenart")).Value();
        z[DbEA] = ea;
        z[DbUStProzent] = vorlagen.Fields(QStringLiteral("UStProzent")).Value();
        z[DbVorlage] = vb::CLng(vorlagen.Fields(QStringLiteral("Nr")).Value());
        z[DbMonat] = monat;
        z[DbTag] = tag;
        e.zeilen << z;
    }
    spaltenSummen(e);
    if (!startNr.isEmpty()) {
        QVariant n = startNr;
        for (auto& z : e.zeilen) {
            z[DbBelegNr] = n.toString();
            Hochzaehlen(n);
        }
    }
    return e;
}

// --- Statements -------------------------------------------------------------------------------

Abfrage auswertungsAbfrage(const ListenModus& m, const Selektion& s, const BwaAuswahl& bwa, bool ohneExterne)
{
    if (m.ListenNr == 705) {
        Abfrage a;
        a.bedingung = bwaBedingung(bwa, s.gespeicherteSuche, s.suchsql, s.filterText);
        a.sql = bwaStatement(a.bedingung);
        return a;
    }
    ListenModus k = m;
    Sortierzustand sort;
    sort.sortFeld = m.SortFeld;
    if (m.ListenNr == 706) {
        k.FestBedingung = ohneExterne ? QStringLiteral("(NOT QXVerbindung)") : QString();
    } else if (m.ListenNr == 802) {
        k.GrundSQL = QStringLiteral("SELECT * FROM Buchungsvorlagen INNER JOIN Dauerbuchungen ON Buchungsvorlagen.Nr = "
                                    "Dauerbuchungen.VorlagenNr");
        k.FestBedingung = dauerbuchungenBedingung(QString());
        // The whole dates are compared when the rows are read, not here.
        k.DatumsFeld.clear();
        sort.sortFeld = QStringLiteral("Monat ASC, Tag ASC, Nr");
    }
    Selektion t = s;
    t.von = t.bis = QDate();
    return abfrageBilden(k, t, sort);
}

// --- Text -------------------------------------------------------------------------------------

QString zellenText(const Auswertungsspalte& s, const QVariant& wert)
{
    if (!wert.isValid() || wert.isNull()) return QString();
    if (s.format == -2) return vb::Format(wert.toDouble(), Zahlenformate(3));
    if (s.format >= 0) return vb::Format(QVariant::fromValue(alsGeld(wert)), Zahlenformate(s.format));
    if (wert.typeId() == QMetaType::QDate) return wert.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return wert.toString();
}

QString alsText(const Auswertung& a)
{
    QList<int> sichtbar;
    for (int c = 0; c < a.spalten.size(); ++c)
        if (a.spalten[c].sichtbar) sichtbar << c;
    QList<QStringList> tabelle;
    QStringList kopf;
    for (int c : sichtbar) kopf << QString(a.spalten[c].ueberschrift).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    tabelle << kopf;
    for (const auto& z : a.zeilen) {
        QStringList zeile;
        for (int c : sichtbar) zeile << zellenText(a.spalten[c], z.value(c));
        tabelle << zeile;
    }
    QStringList fuss;
    for (int c : sichtbar) fuss << (a.fussText.contains(c) ? a.fussText.value(c) : zellenText(a.spalten[c], a.fuss.value(c)));
    tabelle << fuss;
    QList<int> breite(sichtbar.size(), 0);
    for (const auto& z : tabelle)
        for (int i = 0; i < z.size(); ++i) breite[i] = qMax(breite[i], int(z[i].size()));
    QString out;
    if (!a.caption.isEmpty()) out += a.caption + QLatin1Char('\n');
    for (int r = 0; r < tabelle.size(); ++r) {
        if (r == tabelle.size() - 1) {
            int gesamt = 0;
            for (int b : breite) gesamt += b + 2;
            out += QString(gesamt, QLatin1Char('-')) + QLatin1Char('\n');
        }
        QString zeile;
        for (int i = 0; i < tabelle[r].size(); ++i) {
            const bool rechts = a.spalten[sichtbar[i]].rechts;
            zeile += (rechts ? tabelle[r][i].rightJustified(breite[i]) : tabelle[r][i].leftJustified(breite[i])) + QStringLiteral("  ");
        }
        out += zeile.trimmed().isEmpty() ? QString() : QString(zeile).remove(QRegularExpression(QStringLiteral("\\s+$")));
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace listen
