#include "kontoblatt/kontoblatt.h"

#include "core/geschaeftsjahr.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "platform/db/durchlauf.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "posting/kontensummen.h"
#include "posting/kontosaldo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace kontoblatt {

namespace {

QString und(const QString& a, const QString& b)
{
    if (b.isEmpty()) return a;
    if (a.isEmpty()) return b;
    return a + QStringLiteral(" AND ") + b;
}

// The select of JournalSQL with the shown journal fields in place of all of them: the busiest
// accounts have tens of thousands of rows, each read field costs on every one.
QString gezeigteSpalten(QString select)
{
    const QString gezeigt = QStringLiteral("Journal.LfdNr, Journal.Belegdatum, Journal.Belegnummer, Journal.Buchungstext FROM ");
    for (const QString& alle : {QStringLiteral("Journal.*, Splittbuchungen.* FROM "), QStringLiteral("Journal.* FROM ")}) {
        const qsizetype i = select.lastIndexOf(alle);
        if (i >= 0) return select.replace(i, alle.size(), gezeigt);
    }
    return select;
}

// The rows' condition. In the client journal the account is one of three fields: one branch per
// field, each with the rest of the condition, lets SQLite read each field's index over the span
// instead of every booking of the span.
QString zeilenBedingung(const Auswahl& a, const Abfrage& q)
{
    QString b = q.kontoBedingung;
    if (!a.KontoNr.isEmpty() && !a.OPModus && q.quelle != 1) {
        QStringList zweige;
        for (const char* feld : {"Ausgangskonto", "Gegenkonto", "UStKonto"}) {
            QString z = QLatin1Char('(') + QLatin1String(feld) + QStringLiteral(" = ") + db::sql::literal(a.KontoNr);
            if (!q.bedingung.isEmpty()) z += QStringLiteral(" AND (") + q.bedingung + QLatin1Char(')');
            zweige << z + QLatin1Char(')');
        }
        return QLatin1Char('(') + zweige.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!q.bedingung.isEmpty()) b += QStringLiteral(" AND (") + q.bedingung + QLatin1Char(')');
    return b;
}

} // namespace

int Quelle(bool op, bool externeKonten, int verbindungsart)
{
    if (op || !externeKonten) return 0;
    return verbindungsart == 1 || verbindungsart == 2 ? verbindungsart : 0;
}

QString LayoutName(bool op, bool monatssummen, bool externeKonten, int quelle)
{
    QString n = op ? QStringLiteral("OPKontoblatt") : QStringLiteral("Kontoblatt");
    n += monatssummen ? QStringLiteral("Summen") : QStringLiteral("Buchungen");
    if (!externeKonten || op) n += QStringLiteral("Intern");
    else n += QStringLiteral("Extern") + QString::number(quelle);
    return n;
}

QString StandardSortierung(int quelle)
{
    QString s = QStringLiteral("Journal.Belegdatum ASC, Journal.LfdNr ASC");
    if (quelle == 1) s += QStringLiteral(", Splittbuchungen.LfdZeile ASC");
    return s;
}

QString KontoBedingung(const QString& kontoNr, bool op, int quelle)
{
    if (kontoNr.isEmpty()) return QStringLiteral("(False)");
    const QString k = db::sql::literal(kontoNr);
    if (op) return QStringLiteral("(OPKontoNr = %1)").arg(k);
    if (quelle == 1)
        return QStringLiteral("((Journal.Splittbuchung AND %1 = Splittbuchungen.Kontonr) OR (NOT Journal.Splittbuchung AND %1 "
                              "IN(Ausgangskonto, Gegenkonto, UStkonto)))")
            .arg(k);
    return QStringLiteral("(%1 IN(Ausgangskonto, Gegenkonto, UStkonto))").arg(k);
}

QString Datumsbedingung(const QDate& von, const QDate& bis)
{
    QString b;
    if (von.isValid()) b = und(b, QStringLiteral("(Belegdatum >= ") + SQLDatum(von) + QLatin1Char(')'));
    if (bis.isValid()) b = und(b, QStringLiteral("(Belegdatum <= ") + SQLDatum(bis) + QLatin1Char(')'));
    return b;
}

std::pair<QDate, QDate> ZeitraumDaten(int code, int jahr, int startmonat)
{
    if (code < 0 || code > 16) return {};
    const Zeitspanne z = Geschaeftsjahr(startmonat).periode(jahr, code);
    return {z.von, z.bis};
}

Abfrage BuchungenAbfrage(const Auswahl& a)
{
    Abfrage q;
    q.quelle = Quelle(a.OPModus, a.ExterneKonten, a.Verbindungsart);
    q.layoutName = LayoutName(a.OPModus, a.Monatssummen, a.ExterneKonten, q.quelle);
    q.kontoBedingung = KontoBedingung(a.KontoNr, a.OPModus, q.quelle);
    q.bedingung = Datumsbedingung(a.Von, a.Bis);
    q.bedingung = und(q.bedingung, a.Filter);
    if (!a.Suche.isEmpty()) q.bedingung = und(q.bedingung, QLatin1Char('(') + a.Suche + QLatin1Char(')'));
    QString gruppe;
    if (a.Monatssummen) {
        gruppe = QStringLiteral(" GROUP BY Month(Belegdatum), Year(Belegdatum)");
        q.sortierung = kMonatsSortierung;
    } else {
        q.sortierung = a.Sortierung.isEmpty() ? StandardSortierung(q.quelle) : a.Sortierung;
    }
    q.sql = JournalSQL(a.OPModus ? 5 : 3, a.KontoNr, a.Monatssummen, q.quelle) + QStringLiteral(" WHERE ") + q.kontoBedingung;
    // An empty condition in brackets would not run: it means no further condition.
    if (!q.bedingung.isEmpty()) q.sql += QStringLiteral(" AND (") + q.bedingung + QLatin1Char(')');
    q.sql += gruppe + QStringLiteral(" ORDER BY ") + q.sortierung;

    const QString select = JournalSQL(a.OPModus ? 5 : 3, a.KontoNr, a.Monatssummen, q.quelle);
    QString zeilen = select;
    if (!a.Monatssummen) zeilen = !a.OPModus && q.quelle != 1 ? KontoblattZeilenSQL(a.KontoNr) : gezeigteSpalten(select);
    q.zeilenSql = zeilen + QStringLiteral(" WHERE ") + zeilenBedingung(a, q) + gruppe;
    q.zeilenOrdnen = !a.Monatssummen && q.quelle != 1 && q.sortierung == StandardSortierung(q.quelle);
    if (q.zeilenOrdnen) return q;
    q.zeilenSql += QStringLiteral(" ORDER BY ") + q.sortierung;
    // The running balance follows the order of the rows: rows a chosen sort leaves equal keep the
    // standard order, whichever way SQLite reads them.
    if (!a.Monatssummen && q.sortierung != StandardSortierung(q.quelle))
        q.zeilenSql += QStringLiteral(", ") + StandardSortierung(q.quelle);
    return q;
}

Salden SaldenErmitteln(const Auswahl& a, const Abfrage& q)
{
    Salden s;
    if (a.KontoNr.isEmpty()) return s;
    // A span of whole months with no further condition: the month sums kept beside the journal
    // answer the period as they answer the carry-forward, where they can say it exactly.
    const bool ganzeMonate = q.quelle == 0 && !a.OPModus && q.bedingung == Datumsbedingung(a.Von, a.Bis) && a.Von.isValid()
        && a.Bis.isValid() && a.Von.day() == 1 && a.Bis.addDays(1).day() == 1;
    KontoSaldoErmitteln(a.KontoNr, a.Von, a.Bis, s.ABSoll, s.ABHaben, s.VortragSoll, s.VortragHaben, s.UmsatzSoll, s.UmsatzHaben,
                        ganzeMonate, q.kontoBedingung, q.bedingung, a.OPModus, q.quelle);
    if (ganzeMonate) {
        const db::Database d = posting::datenbankDerQuelle(0);
        if (!posting::kontensummenLesen(d, a.KontoNr, a.Von, a.Bis, s.UmsatzSoll, s.UmsatzHaben))
            posting::summenLesen(d,
                                 JournalSQL(4, a.KontoNr, false, 0) + QStringLiteral(" WHERE ") + q.kontoBedingung + QStringLiteral(" AND (")
                                     + q.bedingung + QLatin1Char(')'),
                                 s.UmsatzSoll, s.UmsatzHaben);
    }
    return s;
}

namespace {

// Where a row goes in the standard order: its day, then its number. Only a day stored as plain
// "yyyy-mm-dd" text sorts in SQLite as the day does; anything else leaves the order to SQLite.
struct Platz {
    qint64 tag;
    qint32 lfdNr;
    qint32 zeile;
    bool operator<(const Platz& p) const { return tag != p.tag ? tag < p.tag : lfdNr < p.lfdNr; }
};

// Puts the rows into the order of `plaetze` (each row moved once) and sorts `plaetze`. Each account
// field's branch arrives in its index's order, so merging the ascending runs is usually all it
// takes.
void ordnen(QList<Zeile>& zeilen, std::vector<Platz>& plaetze)
{
    std::vector<size_t> laeufe{0};
    for (size_t i = 1; i < plaetze.size(); ++i)
        if (plaetze[i] < plaetze[i - 1]) laeufe.push_back(i);
    if (laeufe.size() == 1) return;
    if (laeufe.size() <= 8) {
        laeufe.push_back(plaetze.size());
        for (size_t l = 1; l + 1 < laeufe.size(); ++l)
            std::inplace_merge(plaetze.begin(), plaetze.begin() + qsizetype(laeufe[l]), plaetze.begin() + qsizetype(laeufe[l + 1]));
    } else {
        std::stable_sort(plaetze.begin(), plaetze.end());
    }
    // follow each cycle of the permutation: row i takes the row that belongs at i
    std::vector<bool> fertig(plaetze.size());
    for (size_t i = 0; i < plaetze.size(); ++i) {
        if (fertig[i] || size_t(plaetze[i].zeile) == i) continue;
        Zeile frei = std::move(zeilen[qsizetype(i)]);
        size_t j = i;
        while (size_t(plaetze[j].zeile) != i) {
            const size_t von = size_t(plaetze[j].zeile);
            zeilen[qsizetype(j)] = std::move(zeilen[qsizetype(von)]);
            fertig[j] = true;
            j = von;
        }
        zeilen[qsizetype(j)] = std::move(frei);
        fertig[j] = true;
    }
}

// One text of a row as the sheet shows it: a stored text as its bytes, anything else (a number,
// a date) as CStr writes it.
struct Teil {
    QByteArrayView utf8;
    QByteArray anders;
    bool null = true;

    void anhaengen(QByteArray& t) const { t.append(anders.isEmpty() ? utf8 : QByteArrayView(anders)); }
};

Teil teil(const db::Zeilenwerte& w, int position)
{
    Teil t;
    if (position < 0) return t;
    if (w.Text(position, t.utf8)) {
        t.null = false;
        return t;
    }
    const QVariant v = w.Wert(position);
    if (vb::IsNull(v) || !v.isValid()) return t;
    t.anders = vb::CStr(v).toUtf8();
    t.null = false;
    return t;
}

// Puts each row's texts, in the order of Zeile::Text, behind those of the rows before it.
class Texte {
public:
    Texte(QByteArray& alle, Zeile& z) : m_alle(alle), m_z(z) { m_z.anfang = quint32(m_alle.size()); }
    // `a`, and "," + `b` behind it when there is one; the empty text when one of them is Null
    void setzen(Zeile::Text t, const Teil& a, const Teil* b = nullptr)
    {
        bis(t);
        if (!a.null && !(b && b->null)) {
            a.anhaengen(m_alle);
            if (b) {
                m_alle += ',';
                b->anhaengen(m_alle);
            }
        }
        m_z.ende[t] = quint32(m_alle.size());
        m_naechstes = t + 1;
    }
    void fertig() { bis(Zeile::TextAnzahl); }

private:
    void bis(int t)
    {
        for (; m_naechstes < t; ++m_naechstes) m_z.ende[m_naechstes] = quint32(m_alle.size());
    }
    QByteArray& m_alle;
    Zeile& m_z;
    int m_naechstes = 0;
};

} // namespace

QList<Zeile> ZeilenLesen(const Abfrage& q, bool monatssummen, bool op, const vb::Currency& vorsaldo)
{
    QList<Zeile> zeilen;
    std::vector<Platz> plaetze;
    QByteArray alleTexte;   // every row's texts: one string instead of one a row
    bool selbstOrdnen = q.zeilenOrdnen && !q.zeilenSql.isEmpty() && !monatssummen;
    // Read once, front to back: the busiest accounts have tens of thousands of rows, so the
    // columns are found by name once and each row reads only the values the sheet shows.
    db::Recordset rs = posting::datenbankDerQuelle(q.quelle).OpenRecordset(q.zeilenSql.isEmpty() ? q.sql : q.zeilenSql,
                                                                         db::dbOpenForwardOnly, db::dbReadOnly);
    const db::FieldCollection felder = rs.Fields();
    auto position = [&](const QString& name) {
        for (const QString& n : {name, QStringLiteral("Journal.") + name})
            for (int i = 0; i < felder.Count(); ++i)
                if (felder.Item(i).Name().compare(n, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const int soll = position(QStringLiteral("Sollbetrag")), haben = position(QStringLiteral("Habenbetrag"));
    const int monat = position(QStringLiteral("Monat")), jahr = position(QStringLiteral("Jahr"));
    const int lfdNr = position(QStringLiteral("LfdNr")), datum = position(QStringLiteral("Belegdatum"));
    const int belegnummer = position(QStringLiteral("Belegnummer"));
    const int buchungText = position(QStringLiteral("BuchungText"));
    const int buchungstext = !monatssummen && buchungText >= 0 ? buchungText : position(QStringLiteral("Buchungstext"));
    const int gegen = position(op ? QStringLiteral("Sachkonten") : QStringLiteral("Gegenkonten"));
    const int kontoFeld = position(QStringLiteral("KontoFeld"));
    const int ausgang = position(QStringLiteral("Ausgangskonto")), gegenkonto = position(QStringLiteral("Gegenkonto"));
    const int ust = position(QStringLiteral("UStKonto"));
    const int opNr = position(QStringLiteral("OPVorgNr")), opArt = position(QStringLiteral("OPArt"));
    const int ea = position(QStringLiteral("EA")), brutto = position(QStringLiteral("Brutto"));
    const int netto = position(QStringLiteral("Netto")), ustBetrag = position(QStringLiteral("UStBetrag"));
    if ((soll < 0 || haben < 0) && kontoFeld < 0) throw db::Fehler(3265, QStringLiteral("Sollbetrag"));
    if (lfdNr < 0 || datum < 0) selbstOrdnen = false;
    vb::Currency saldo = vorsaldo;
    db::durchlaufen(rs, [&](const db::Zeilenwerte& w) {
        auto wert = [&](int i) { return i < 0 ? QVariant() : w.Wert(i); };
        auto betrag = [&](int i) {
            double d;
            return w.Zahl(i, d) ? vb::Currency::fromDouble(d) : posting::betrag(wert(i));
        };
        // Both grow by doubling ahead of need: appended to row by row, Qt grew them in small
        // steps, copying the whole text again and again on the busiest accounts.
        if (zeilen.size() == zeilen.capacity()) zeilen.reserve(std::max<qsizetype>(1024, zeilen.size() * 2));
        if (alleTexte.capacity() - alleTexte.size() < 1024) alleTexte.reserve(std::max<qsizetype>(1 << 16, alleTexte.size() * 2));
        Zeile z;
        Texte texte(alleTexte, z);
        // where the account stands (KontoblattZeilenSQL): its amount and the contra-account text's parts
        int betragFeld = -1, gegen1 = -1, gegen2 = -1;
        bool alsAusgangskonto = false;
        if (kontoFeld >= 0) {
            double f;
            switch (w.Zahl(kontoFeld, f) ? int(f) : 0) {
            case 1: betragFeld = brutto, alsAusgangskonto = true, gegen1 = gegenkonto; break;
            case 4: betragFeld = brutto, alsAusgangskonto = true, gegen1 = gegenkonto, gegen2 = ust; break;
            case 2: betragFeld = netto, gegen1 = ausgang; break;
            case 5: betragFeld = netto, gegen1 = ausgang, gegen2 = ust; break;
            case 3: betragFeld = ustBetrag, gegen1 = ausgang, gegen2 = gegenkonto; break;
            default: break;
            }
            // the output account takes its amount on the side EA does not name, the others on that side
            if (betragFeld >= 0) (alsAusgangskonto != w.Wahr(ea) ? z.Soll : z.Haben) = betrag(betragFeld);
        } else {
            z.Soll = betrag(soll);
            z.Haben = betrag(haben);
        }
        if (monatssummen) {
            const Teil m = teil(w, monat), j = teil(w, jahr);
            texte.setzen(Zeile::Monat, m);
            texte.setzen(Zeile::Jahr, j);
        } else {
            double n;
            const bool ganz = lfdNr >= 0 && w.Zahl(lfdNr, n) && n == std::floor(n) && n >= INT_MIN && n <= INT_MAX;
            z.LfdNr = ganz ? qint32(n) : vb::CLng(NullLeerZuNull(wert(lfdNr)));
            // a stored day is taken as it is: no detour through the local time zone
            const bool tag = datum >= 0 && w.Tag(datum, z.Belegdatum);
            if (!tag) {
                const QVariant d = wert(datum);
                if (!vb::IsNull(d) && d.isValid()) z.Belegdatum = vb::CDate(d).date();
            }
            if (selbstOrdnen) {
                if (ganz && tag) plaetze.push_back({z.Belegdatum.toJulianDay(), z.LfdNr, qint32(zeilen.size())});
                else selbstOrdnen = false;
            }
            const Teil nummer = teil(w, belegnummer), text = teil(w, buchungstext);
            Teil g1 = teil(w, kontoFeld < 0 ? gegen : gegen1), g2 = teil(w, gegen2);
            if (kontoFeld >= 0 && gegen1 < 0) g1.null = false;   // the account in no field: the empty text
            Teil opNummer, opText;
            if (op) opNummer = teil(w, opNr), opText = teil(w, opArt);
            texte.setzen(Zeile::Belegnummer, nummer);
            texte.setzen(Zeile::Buchungstext, text);
            texte.setzen(Zeile::Gegenkonten, g1, gegen2 >= 0 ? &g2 : nullptr);
            if (op) {
                texte.setzen(Zeile::OPVorgangsNr, opNummer);
                texte.setzen(Zeile::OPArt, opText);
            }
        }
        texte.fertig();
        zeilen.append(std::move(z));
    });
    rs.Close();
    if (q.zeilenOrdnen && !selbstOrdnen && !monatssummen) {
        // a value SQLite might order otherwise than by its day: SQLite sorts
        Abfrage sortiert = q;
        sortiert.zeilenSql += QStringLiteral(" ORDER BY ") + q.sortierung;
        sortiert.zeilenOrdnen = false;
        return ZeilenLesen(sortiert, monatssummen, op, vorsaldo);
    }
    if (selbstOrdnen) ordnen(zeilen, plaetze);
    const auto texte = std::make_shared<const QByteArray>(std::move(alleTexte));
    for (Zeile& z : zeilen) {
        z.texte = texte;
        saldo = saldo + z.Soll - z.Haben;
        z.Saldo = saldo;
    }
    return zeilen;
}

QString KontenSQL(bool op)
{
    return op ? QStringLiteral("SELECT * FROM Personenkonten") : QStringLiteral("SELECT * FROM Konten ");
}

QString KontenBedingung(bool op, const QString& filter, bool aktiveKonten, bool externeKonten)
{
    QString b;
    if (op) b = QStringLiteral("(Eigentümer = TRUE OR Mieter = True)");
    b = und(b, filter);
    if (aktiveKonten) b = und(b, QStringLiteral("(NOT Ausblenden)"));
    if (!op) b = und(b, externeKonten ? QStringLiteral("(QXVerbindung)") : QStringLiteral("(NOT QXVerbindung)"));
    return b;
}

QString KontenAbfrage(bool op, const QString& bedingung, const QString& sortFeld, const QString& sortRichtung)
{
    QString sql = KontenSQL(op);
    if (!bedingung.isEmpty()) sql += QStringLiteral(" WHERE ") + bedingung;
    return sql + QStringLiteral(" ORDER BY ") + sortFeld + QLatin1Char(' ') + sortRichtung;
}

berichte::Reportaufruf KontoblattReport(bool monatssummen, bool op, bool externeKonten, int verbindungsart)
{
    using enum berichte::Reportaufruf;
    if (op) return monatssummen ? OPKontenblattMonate : OPKontenblatt;
    if (monatssummen) return KontenblattMonate;
    if (externeKonten && verbindungsart > 0) return verbindungsart == 1 ? KontenblattQXBuch : KontenblattQXKasse;
    return Kontenblatt;
}

bool KontenbereichSQL(const QString& bereich, bool op, QString& sql)
{
    const QString K = op ? QStringLiteral("Personenkonten.OPKontoNr") : QStringLiteral("Konten.KontoNr");
    QStringList einzeln, spannen;
    for (QString teil : bereich.split(QLatin1Char(','))) {
        teil = teil.trimmed();
        if (teil.isEmpty()) continue;
        const QStringList grenzen = teil.split(QLatin1Char('-'));
        if (grenzen.size() == 1) {
            einzeln << db::sql::literal(teil);
        } else if (grenzen.size() == 2) {
            spannen << QStringLiteral(" (%1 BETWEEN %2 AND %3)")
                           .arg(K, db::sql::literal(grenzen[0].trimmed()), db::sql::literal(grenzen[1].trimmed()));
        } else {
            return false;
        }
    }
    QString b;
    if (!einzeln.isEmpty()) b = QStringLiteral(" (") + K + QStringLiteral(" IN(") + einzeln.join(QStringLiteral(", ")) + QStringLiteral("))");
    for (const QString& s : spannen) b += (b.isEmpty() ? QString() : QStringLiteral(" OR ")) + s;
    sql = KontenSQL(op);
    if (!b.isEmpty()) sql += QStringLiteral(" WHERE (") + b + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY ") + K;
    return true;
}

} // namespace kontoblatt
