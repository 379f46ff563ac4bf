#include "openitems/opautomatik.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

#include "buchung/belegnummer.h"
#include "core/belegkreislauf.h"
#include "core/bezuege.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/monatssperren.h"
#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"
#include "posting/buchungssatz.h"
#include "posting/journalsql.h"
#include "posting/opverbuchen.h"

namespace openitems {

namespace {

using Zeilen = std::vector<std::vector<QVariant>>;

db::Database& datenbank() { return mandant().Hauptdatenbank; }

// Engine errors are thrown.
Zeilen abfragen(const QString& sql)
{
    Zeilen z;
    db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
    const int n = rs.Fields().Count();
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<QVariant> zeile(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) zeile[std::size_t(i)] = rs.Fields(i).Value();
        z.push_back(std::move(zeile));
    }
    return z;
}

// A query that cannot be opened contributes nothing.
Zeilen lesen(const QString& sql)
{
    try {
        return abfragen(sql);
    } catch (const vb::NummerFehler&) {
        return {};
    }
}

QString txt(const QVariant& v) { return vb::IsNull(v) ? QString() : v.toString(); }
QString lit(const QString& s) { return posting::sqlText(s); }
QString zahl(qint64 n) { return QString::number(n); }
qint64 ganz(const QVariant& v)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}
vb::Currency geld(const QVariant& v)
{
    if (vb::IsNull(v) || (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())) return {};
    try {
        return vb::CCur(v);
    } catch (const vb::Laufzeitfehler&) {
        return {};
    }
}
QDate tagDatum(const QVariant& v)
{
    if (vb::IsNull(v)) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    try {
        return vb::CDate(v).date();
    } catch (const vb::Laufzeitfehler&) {
        return {};
    }
}

// The value rows' letters by kind index; AB has none.
QChar wertArt(int art)
{
    static const QString arten = QStringLiteral("IGHNAR");
    return art >= 0 && art < arten.size() ? arten[art] : QChar();
}

QString ueberlappung(const QDate& von, const QDate& bis)
{
    const QString v = SQLDatum(von), b = SQLDatum(bis);
    return QStringLiteral("IIF(ISDATE(Belegung.Bis), IIF(Belegung.Von <= ") + v + QStringLiteral(", Belegung.Bis >= ") + v
           + QStringLiteral(", Belegung.Von BETWEEN ") + v + QStringLiteral(" AND ") + b + QStringLiteral("), Belegung.Von <= ")
           + b + QStringLiteral(")");
}

QString belegungsfilter(int art)
{
    if (art <= 3) return QStringLiteral("Belegung.Art = 'M' AND NOT Belegung.Leerstand");
    if (art <= 5) return QStringLiteral("Belegung.Art = 'E'");
    return QStringLiteral("(Belegung.Art = 'E' OR (Belegung.Art = 'M' AND NOT Belegung.Leerstand))");
}

QString fehltOder(const QString& konto) { return konto.trimmed().isEmpty() ? QStringLiteral("<fehlt>") : konto; }

// Charged already: an item of this kind, month and person for the flat (an item without a flat
// counts for every flat of the person).
QString belastetAbfrage(const QVariant& intern, const QVariant& konto, const QVariant& wohnung)
{
    return QStringLiteral("SELECT TOP 1 VorgangsNr FROM OPVorgang WHERE OPVorgangsNrIntern = ") + lit(txt(intern))
           + QStringLiteral(" AND OPKontoNr = ") + lit(txt(konto)) + QStringLiteral(" AND (WohnungNr = ") + zahl(ganz(wohnung))
           + QStringLiteral(" OR WohnungNr IS NULL)");
}

// Whether the row may still be posted as it was proposed, read as stored now; errors go to the
// run. A debit posting: its item is not charged yet. A payment: the item it pays still holds the
// rest it was proposed for.
bool nochWieVorgeschlagen(const Vorschlag& v, bool soll)
{
    if (soll) {
        db::Recordset rs = datenbank().OpenRecordset(belastetAbfrage(v[SpOPVorgangsNrIntern], v[SpOPKontoNr], v[SpWohnungNr]),
                                                     db::dbOpenSnapshot);
        return rs.Eof();
    }
    db::Recordset rs = datenbank().OpenRecordset(
        QStringLiteral("SELECT Rest FROM OPVorgang WHERE OPKontoNr = ") + lit(txt(v[SpOPKontoNr])) + QStringLiteral(" AND VorgangsNr = ")
            + lit(txt(v[SpOPVorgangsNr])) + QStringLiteral(" AND OPKontoArt = ") + lit(txt(v[SpPostenKontoArt]))
            + QStringLiteral(" AND Vorgangsart = ") + lit(txt(v[SpPostenVorgangsart])),
        db::dbOpenSnapshot);
    return !rs.Eof() && !vb::IsNull(rs.Fields(0).Value()) && geld(rs.Fields(0).Value()) == geld(v[SpPostenRest]);
}

// The items a result line's write-offs are computed from: the person's debit bookings of the
// statement's kinds for the building and flat up to the booking day (by item, in booking order)
// and the payments of each item up to then. A settlement item of an earlier run is among them.
// Their debit bookings after the booking day are kept besides: another workstation's posting of
// the statement on a later day writes off the same items and charges the result again there.
struct Abschreibungsbasis {
    Zeilen soll;   // OPVorgangsNr, Brutto, Ausgangskonto, Gegenkonto, OPVorgangsDatum, OPFaelligdatum
    QHash<QString, vb::Currency> gezahlt;
    QHash<QString, vb::Currency> spaeter;

    OPAutomatik::Postensummen summen() const
    {
        OPAutomatik::Postensummen s;
        for (const auto& z : soll) s[txt(z[0])].soll += geld(z[1]);
        for (auto it = gezahlt.cbegin(); it != gezahlt.cend(); ++it) s[it.key()].gezahlt += it.value();
        for (auto it = spaeter.cbegin(); it != spaeter.cend(); ++it) s[it.key()].spaeter += it.value();
        return s;
    }
};

// `lies` reads one statement: at the proposal a query that cannot be opened contributes nothing,
// at the posting its error goes to the run.
Abschreibungsbasis basisLesen(const QString& konto, qint64 objektNr, qint64 wohnungNr, const QDate& tag, const QString& arten,
                              Zeilen (*lies)(const QString&))
{
    const QString wo = QStringLiteral(" FROM Journal WHERE OPKontoNr = ") + lit(konto) + QStringLiteral(" AND OPZahlungsArt = ");
    const QString ort = QStringLiteral(" AND ObjektNr = ") + zahl(objektNr) + QStringLiteral(" AND WohnungNr = ") + zahl(wohnungNr) + arten;
    const QString rest = QStringLiteral(" AND Belegdatum <= ") + SQLDatum(tag) + ort;
    Abschreibungsbasis b;
    b.soll = lies(QStringLiteral("SELECT OPVorgangsNr, Brutto, Ausgangskonto, Gegenkonto, OPVorgangsDatum, OPFaelligdatum") + wo
                  + QStringLiteral("'N'") + rest + QStringLiteral(" ORDER BY OPVorgangsNr, LfdNr"));
    for (const auto& p : lies(QStringLiteral("SELECT OPVorgangsNr, SUM(Brutto)") + wo + QStringLiteral("'Z'") + rest
                              + QStringLiteral(" GROUP BY OPVorgangsNr")))
        b.gezahlt.insert(txt(p[0]), geld(p[1]));
    for (const auto& p : lies(QStringLiteral("SELECT OPVorgangsNr, Brutto") + wo + QStringLiteral("'N' AND Belegdatum > ") + SQLDatum(tag) + ort))
        b.spaeter[txt(p[0])] += geld(p[1]);
    return b;
}

// A result line's rows by its person, building and flat: the rows the write-off query reads alike.
QString linienSchluessel(const QVariant& konto, const QVariant& objektNr, const QVariant& wohnungNr)
{
    return txt(konto) + QLatin1Char('|') + zahl(ganz(objektNr)) + QLatin1Char('|') + zahl(ganz(wohnungNr));
}

}  // namespace

QDate buchungsdatum(int jahr, int monat, int tag) { return QDate(jahr, monat, 1).addDays(tag - 1); }

QString OPAutomatik::Vorgangscode(int art)
{
    static const QString codes = QStringLiteral("MIGMHKNKHGRLAB");
    return art >= 0 && art <= 6 ? codes.mid(2 * art, 2) : QString();
}

QString OPAutomatik::Vorgangstext(int art)
{
    static const QStringList texte{QStringLiteral("Miete"),    QStringLiteral("Garage"),   QStringLiteral("Heizkosten"),
                                   QStringLiteral("Nebenkosten"), QStringLiteral("Hausgeld"), QStringLiteral("Rücklage"),
                                   QStringLiteral("Abrechnung")};
    return art >= 0 && art <= 6 ? texte[art] : QString();
}

QString OPAutomatik::Modustext(int modus)
{
    return modus == 0 ? QStringLiteral("Sollstellungen (neue OP's)") : QStringLiteral("Zahlungsbuchungen");
}

void OPAutomatik::AbrgDaten(const std::vector<AbrgZeile>& pAbrg, qint32 pAktWohnung, const QDate& pBuchungstag,
                            int ArtderAbrechnung)
{
    mAbrg = pAbrg;
    AbrechnungsModus = true;
    mBuchungstag = pBuchungstag;
    mAktWohnung = pAktWohnung;
    EigentuemerAbrechnung = ArtderAbrechnung == 0;
}

bool OPAutomatik::KontenAus() const { return Modus == 0 && Zeitraumzeile > 0 && mandant().MandantOptionen.OPBuchungsart; }

QString OPAutomatik::BuchungstextBilden(int Jahr, int Monat, const QString& Suchname) const
{
    QString t = Textvorlage;
    if (t.isEmpty()) return t;
    t.replace(QStringLiteral("{Vorgangsart}"), Vorgangstext(Vorgangsart), Qt::CaseInsensitive);
    t.replace(QStringLiteral("{Jahr}"), QString::number(Jahr), Qt::CaseInsensitive);
    t.replace(QStringLiteral("{Monat}"), QStringLiteral("%1").arg(Monat, 2, 10, QLatin1Char('0')), Qt::CaseInsensitive);
    t.replace(QStringLiteral("{Suchname}"), Suchname, Qt::CaseInsensitive);
    return t.left(BuchungstextLaenge);
}

QString OPAutomatik::Vorgabeschluessel() const
{
    return QStringLiteral("VorgabewerteBuchungen") + (Modus == 0 ? QStringLiteral("Sollstellung") : QStringLiteral("Zahlung"))
           + QString::number(Vorgangsart);
}

void OPAutomatik::VorgabewerteLaden()
{
    if (Modus == 0 && Vorgangsart == 6 && !AbrechnungsModus) Vorgangsart = 0;
    const QString vorgabe = Modus == 0 ? QStringLiteral("{Vorgangsart} {Jahr}/{Monat} {Suchname}")
                                       : QStringLiteral("Zahlung {Vorgangsart} {Jahr}/{Monat} {Suchname}");
    QString wert = EinstellungLesen(Vorgabeschluessel(), vorgabe);
    if (wert.isEmpty()) wert = vorgabe;
    const QStringList teile = wert.split(QLatin1Char('@'));
    auto teil = [&](int i) { return i < teile.size() ? teile[i].trimmed() : QString(); };
    const bool aktiv = FormAktiv;
    FormAktiv = false;
    Textvorlage = teil(0);
    Konto1 = teil(1);
    Konto2 = teil(2);
    KontoUSt = teil(3);
    bool ok = false;
    const int tag = teil(4).toInt(&ok);
    Tag = ok ? QVariant(tag) : QVariant(1);
    FormAktiv = aktiv;
}

void OPAutomatik::VorgabewerteSpeichern() const
{
    const QString tag = vb::IsNull(Tag) || txt(Tag).trimmed().isEmpty() ? QString() : QString::number(ganz(Tag));
    EinstellungSchreiben(Vorgabeschluessel(),
                         Textvorlage + QLatin1Char('@') + Konto1 + QLatin1Char('@') + Konto2 + QLatin1Char('@') + KontoUSt
                             + QLatin1Char('@') + tag);
}

void OPAutomatik::nummernLesen()
{
    m_mitNummern = mandant().MandantOptionen.Beleghoch;
    m_laufendeNr = QVariant();
    if (!m_mitNummern) return;
    BelegkreislaufLesenSchreiben(false);
    const int i = mandant().MandantOptionen.AktuellerBelegkreislauf;
    if (i >= 0 && i <= 9) m_laufendeNr = belegkreislauf().Belegkreislaeufe[std::size_t(i)];
}

QVariant OPAutomatik::naechsteNummer()
{
    if (!m_mitNummern || !m_laufendeNr.isValid()) return QString();
    return Hochzaehlen(m_laufendeNr);
}

void OPAutomatik::BuchungenErmitteln(bool SpeichernVorher)
{
    const bool ohneKonten = KontenAus();
    if (SpeichernVorher) VorgabewerteSpeichern();
    AutomatikBuchungen.clear();
    if (AbrechnungsModus && FormAktiv) {
        AbrechnungsBuchungenErmitteln(ohneKonten);
    } else if (Zeitraumzeile > 0) {
        std::vector<int> monate;
        if (Zeitraumzeile == 1)
            for (int m = 1; m <= 12; ++m) monate.push_back(m);
        else if (Zeitraumzeile <= 13)
            monate.push_back(Zeitraumzeile - 1);
        else if (Zeitraumzeile <= 17)
            for (int m = 3 * Zeitraumzeile - 41; m <= 3 * Zeitraumzeile - 39; ++m) monate.push_back(m);
        nummernLesen();
        for (int m : monate) debitZeilen(m);
    }
    LetzteVorgangsart = Vorgangsart;
}

// The candidates of fiscal month m. The month's bounds stay local: the program's current period
// is left as it was.
void OPAutomatik::debitZeilen(int m)
{
    const auto& mo = mandant();
    const Geschaeftsjahr gj = mo.geschaeftsjahr();
    const int tag = vb::IsNull(Tag) || txt(Tag).trimmed().isEmpty() ? 1 : int(ganz(Tag));
    int M = m, Y = mo.AktuellesBuchungsjahr;
    if (mo.GeschaeftsjahrAbweichend) {
        M = m + mo.GeschaeftsjahrStartmonat - 1;
        if (M > 12) {
            M -= 12;
            ++Y;
        }
    }
    const QDate D = buchungsdatum(Y, M, tag);
    const QDate V = gj.monatsErster(mo.AktuellesBuchungsjahr, m), B = gj.monatsLetzter(mo.AktuellesBuchungsjahr, m);
    const QString P = ueberlappung(V, B);
    const QString filter = belegungsfilter(Vorgangsart);
    const QString code = Vorgangscode(Vorgangsart);
    const QString N = code + QStringLiteral("-%1/%2").arg(Y).arg(M, 2, 10, QLatin1Char('0'));
    const bool ohneKonten = KontenAus();

    QString sql = QStringLiteral("SELECT Personenkonten.OPKontoNr, Personenkonten.Suchname, Belegung.WohnungNr, Wohnung.ObjektNr,"
                                 " Wohnung.WohnungNr AS Nummer FROM Personenkonten, Belegung, Wohnung"
                                 " WHERE Belegung.AdressNr = Personenkonten.AdressNr AND Belegung.WohnungNr = Wohnung.Nr");
    if (Wohnung > 0) sql += QStringLiteral(" AND Belegung.WohnungNr = ") + zahl(Wohnung);
    if (Gebaeude > 0) sql += QStringLiteral(" AND Wohnung.ObjektNr = ") + zahl(Gebaeude);
    sql += QStringLiteral(" AND ") + filter + QStringLiteral(" AND ") + P
           + QStringLiteral(" ORDER BY Personenkonten.OPKontoNr, Belegung.WohnungNr, Belegung.Nr");
    const Zeilen belegungen = lesen(sql);

    // A person charged for several flats in the month gets one item per flat: the flat's number
    // goes into the item number, which the open items are kept by.
    QHash<QString, QSet<qint64>> wohnungenJePerson;
    if (Modus == 0) {
        for (const auto& z : lesen(QStringLiteral("SELECT Personenkonten.OPKontoNr, Belegung.WohnungNr FROM Personenkonten, Belegung"
                                                  " WHERE Belegung.AdressNr = Personenkonten.AdressNr AND ")
                                   + filter + QStringLiteral(" AND ") + P))
            wohnungenJePerson[txt(z[0])].insert(ganz(z[1]));
    }

    // Two occupancy rows of one person and flat in the month make one candidate.
    QSet<QString> gesehen;
    for (const auto& b : belegungen) {
        const QString konto = txt(b[0]), suchname = txt(b[1]);
        const qint64 wohnung = ganz(b[2]), objekt = ganz(b[3]);
        if (Modus == 0) {
            const QString schluessel = konto + QLatin1Char('|') + zahl(wohnung);
            if (gesehen.contains(schluessel)) continue;
            gesehen.insert(schluessel);
            const QChar w = wertArt(Vorgangsart);
            if (w.isNull()) continue;
            const Zeilen werte = lesen(QStringLiteral("SELECT Wert, Von, Nr FROM Belegung WHERE Belegung.WohnungNr = ") + zahl(wohnung)
                                       + QStringLiteral(" AND Belegung.Art = '") + w + QStringLiteral("' AND ") + P);
            if (werte.empty()) continue;
            // The value in force on the booking day: the latest start on or before it, the later
            // row on a tie; when every row starts after it, the first of them.
            auto vorher = [&](const std::vector<QVariant>& z) { return tagDatum(z[1]).isValid() && tagDatum(z[1]) <= D; };
            const auto gilt = std::min_element(werte.begin(), werte.end(), [&](const auto& a, const auto& c) {
                const bool va = vorher(a), vc = vorher(c);
                if (va != vc) return va;
                const QDate da = tagDatum(a[1]), dc = tagDatum(c[1]);
                if (da != dc) return va ? da > dc : da < dc;
                return ganz(a[2]) > ganz(c[2]);
            });
            QString nr = N;
            if (wohnungenJePerson.value(konto).size() > 1) {
                const QString nummer = txt(b[4]).trimmed();
                nr = N + QLatin1Char('-') + (!nummer.isEmpty() && N.size() + 1 + nummer.size() <= 20 ? nummer : zahl(wohnung));
            }
            if (!lesen(belastetAbfrage(N, konto, wohnung)).empty()) continue;
            Vorschlag v;
            v[SpBelegdatum] = D;
            v[SpBuchungstext] = BuchungstextBilden(Y, M, suchname);
            if (!ohneKonten) {
                v[SpAusgangskonto] = fehltOder(Konto1);
                v[SpGegenkonto] = fehltOder(Konto2);
            }
            v[SpOPVorgangsNr] = nr;
            v[SpBetrag] = (*gilt)[0];
            v[SpOPKontoNr] = konto;
            v[SpWohnungNr] = wohnung;
            v[SpObjektNr] = objekt;
            v[SpOPVorgangsNrIntern] = N;
            v[SpOPVorgangsDatum] = D;
            v[SpOPFaelligDatum] = D.addDays(mandant().MandantOptionen.OPStandardFaelligTage);
            v[SpBelegnummer] = naechsteNummer();
            AutomatikBuchungen.push_back(v);
        } else {
            const Zeilen posten = lesen(
                QStringLiteral("SELECT VorgangsNr, Rest, OPKontoArt, Vorgangsart FROM OPVorgang WHERE Month(VorgangsDatum) = ") + zahl(M)
                + QStringLiteral(" AND Year(VorgangsDatum) = ") + zahl(Y) + QStringLiteral(" AND OPHausVorgang = ") + lit(code)
                + QStringLiteral(" AND Rest <> 0 AND OPKontoNr = ") + lit(konto) + QStringLiteral(" AND ObjektNr = ") + zahl(objekt)
                + QStringLiteral(" AND WohnungNr = ") + zahl(wohnung) + QStringLiteral(" ORDER BY OPKontoNr ASC, Vorgangsdatum DESC"));
            for (const auto& p : posten) {
                // An item is paid once, however many occupancy rows lead to it.
                const QString schluessel = konto + QLatin1Char('|') + txt(p[0]) + QLatin1Char('|') + txt(p[2]) + txt(p[3]);
                if (gesehen.contains(schluessel)) continue;
                gesehen.insert(schluessel);
                Vorschlag v;
                v[SpBelegdatum] = D;
                v[SpBuchungstext] = BuchungstextBilden(Y, M, suchname);
                v[SpAusgangskonto] = Konto1;
                v[SpGegenkonto] = Konto2;
                v[SpOPVorgangsNr] = p[0];
                v[SpBetrag] = p[1];
                v[SpOPKontoNr] = konto;
                v[SpWohnungNr] = wohnung;
                v[SpObjektNr] = objekt;
                v[SpBelegnummer] = naechsteNummer();
                v[SpPostenKontoArt] = p[2];
                v[SpPostenVorgangsart] = p[3];
                v[SpPostenRest] = p[1];
                AutomatikBuchungen.push_back(v);
            }
        }
    }
}

void OPAutomatik::AbrechnungsBuchungenErmitteln(bool OhneKonten)
{
    nummernLesen();
    const int Y = mBuchungstag.year(), M = mBuchungstag.month();
    const int tag = vb::IsNull(Tag) || txt(Tag).trimmed().isEmpty() ? 1 : int(ganz(Tag));
    const QDate D = buchungsdatum(Y, M, tag);
    const QString K = QStringLiteral(" AND OPHausVorgang IN(")
                      + (EigentuemerAbrechnung ? QStringLiteral("'HG', 'RL'") : QStringLiteral("'HK', 'NK'"))
                      + QStringLiteral(", 'AB')");
    const QString N = Vorgangscode(Vorgangsart) + QStringLiteral("-%1/%2").arg(Y).arg(M, 2, 10, QLatin1Char('0'));
    const QString ausbuchung = QStringLiteral("Ausbuchung durch Abrechnung ") + D.toString(QStringLiteral("dd.MM.yyyy"));

    m_grundlagen.clear();
    for (const AbrgZeile& z : mAbrg) {
        QString name = z.OPKontoNr;
        const Zeilen person = lesen(QStringLiteral("SELECT Suchname FROM Personenkonten WHERE OPKontoNr = ") + lit(z.OPKontoNr));
        if (!person.empty()) name = txt(person[0][0]);
        if (z.Betrag != vb::Currency()) {
            Vorschlag v;
            v[SpBelegdatum] = D;
            v[SpBuchungstext] = BuchungstextBilden(Y, M, name);
            if (!OhneKonten) {
                v[SpAusgangskonto] = Konto1;
                v[SpGegenkonto] = Konto2;
            }
            v[SpBetrag] = QVariant::fromValue(z.Betrag);
            v[SpOPVorgangsNr] = N;
            v[SpBelegnummer] = naechsteNummer();
            v[SpOPKontoNr] = z.OPKontoNr;
            v[SpWohnungNr] = z.WohnungNr;
            v[SpObjektNr] = z.ObjektNr;
            v[SpOPVorgangsNrIntern] = N;
            v[SpOPVorgangsDatum] = D;
            v[SpOPFaelligDatum] = D.addDays(mandant().MandantOptionen.OPStandardFaelligTage);
            v[SpBelegungNr] = z.BelegungNr;
            AutomatikBuchungen.push_back(v);
        }

        // Write-offs: each debit item of the statement's kinds still open on the booking day.
        // An item is written off once, with the accounts and dates of its first debit booking.
        // What they are computed from is kept: the posting compares it with what is stored then.
        const Abschreibungsbasis basis = basisLesen(z.OPKontoNr, z.ObjektNr, z.WohnungNr, D, K, &lesen);
        m_grundlagen[linienSchluessel(z.OPKontoNr, z.ObjektNr, z.WohnungNr)] = Grundlage{D, K, basis.summen()};
        const Zeilen& soll = basis.soll;
        const QHash<QString, vb::Currency>& gezahlt = basis.gezahlt;
        for (std::size_t i = 0; i < soll.size();) {
            const QString V = txt(soll[i][0]);
            const auto& erste = soll[i];
            vb::Currency S;
            for (; i < soll.size() && txt(soll[i][0]) == V; ++i) S += geld(soll[i][1]);
            if (S == vb::Currency()) continue;
            const vb::Currency O = S - gezahlt.value(V);
            if (O == vb::Currency()) continue;
            Vorschlag v;
            v[SpBelegdatum] = D;
            v[SpBuchungstext] = ausbuchung.left(BuchungstextLaenge);
            if (!OhneKonten) {
                v[SpAusgangskonto] = erste[2];
                v[SpGegenkonto] = erste[3];
            }
            v[SpOPVorgangsNr] = V;
            v[SpBetrag] = QVariant::fromValue(-O);
            v[SpBelegnummer] = naechsteNummer();
            v[SpOPKontoNr] = z.OPKontoNr;
            v[SpWohnungNr] = z.WohnungNr;
            v[SpObjektNr] = z.ObjektNr;
            v[SpOPVorgangsNrIntern] = V;
            v[SpOPVorgangsDatum] = erste[4];
            v[SpOPFaelligDatum] = erste[5];
            v[SpBelegungNr] = z.BelegungNr;
            AutomatikBuchungen.push_back(v);
        }
    }
}

void OPAutomatik::BelegnummernNeuVergeben()
{
    if (!mandant().MandantOptionen.Beleghoch) return;
    const int i = mandant().MandantOptionen.AktuellerBelegkreislauf;
    m_mitNummern = true;
    m_laufendeNr = i >= 0 && i <= 9 ? QVariant(belegkreislauf().Belegkreislaeufe[std::size_t(i)]) : QVariant();
    for (Vorschlag& v : AutomatikBuchungen) v[SpBelegnummer] = naechsteNummer();
}

bool OPAutomatik::BuchenFreigeben(QString* Grund)
{
    const bool aus = KontenAus();
    auto gesperrt = [&](std::size_t zeile, const QString& was) {
        if (Grund)
            *Grund = QStringLiteral("Buchen nicht möglich: in Zeile ") + QString::number(zeile + 1) + QStringLiteral(" fehlt ") + was
                     + QLatin1Char('.');
        return false;
    };
    if (Grund) Grund->clear();
    for (std::size_t z = 0; z < AutomatikBuchungen.size(); ++z) {
        Vorschlag& v = AutomatikBuchungen[z];
        if (aus) {
            v[SpAusgangskonto] = QString();
            v[SpGegenkonto] = QString();
            v[SpUStKonto] = QString();
        } else {
            for (int s : {int(SpAusgangskonto), int(SpGegenkonto)}) {
                const QString k = txt(v[std::size_t(s)]).trimmed();
                if (k.isEmpty() || k == QStringLiteral("<fehlt>"))
                    return gesperrt(z, s == SpGegenkonto ? QStringLiteral("das Gegenkonto")
                                       : Modus == 1     ? QStringLiteral("das Bankkonto")
                                                        : QStringLiteral("das Forderungskonto"));
            }
        }
        if (txt(v[SpOPVorgangsNr]).trimmed().isEmpty()) return gesperrt(z, QStringLiteral("die OP-Vorgangs-Nr"));
    }
    if (AutomatikBuchungen.empty() && Grund)
        *Grund = Zeitraumzeile > 0 || AbrechnungsModus ? QStringLiteral("Für diese Auswahl sind keine Buchungen zu erzeugen.")
                                                       : QStringLiteral("Bitte den Zeitraum auswählen.");
    return !AutomatikBuchungen.empty();
}

Laufergebnis OPAutomatik::Buchen()
{
    Laufergebnis e;
    const bool soll = Modus == 0;
    const QString code = AbrechnungsModus ? QStringLiteral("AB") : Vorgangscode(Vorgangsart);
    QVariant letzteNummer;
    MonatssperrenJeJahr sperren;
    // The refused rows' messages wait for the run's end: a box under its write lock would hold up
    // every other workstation's writes.
    QStringList meldungen;
    // Per result line: whether the items of its write-offs are stored as they were proposed.
    std::map<QString, bool> unveraendert;
    try {
        db::Transaktion lauf(posting::arbeitsbereich());
        db::Recordset journal = datenbank().OpenRecordset(QStringLiteral("Journal"), db::dbOpenTable);
        for (const Vorschlag& v : AutomatikBuchungen) {
            // The grid takes the amount as typed: one that is no number stops the run here, as the
            // row's fields are set before its month is looked up.
            const vb::Currency betrag = vb::CCur(NullLeerZuNull(v[SpBetrag]));
            const QDate datum = tagDatum(v[SpBelegdatum]);
            if (datum.isValid() && sperren.gesperrt(datum)) {
                ++e.gesperrt;
                continue;
            }
            if (!AbrechnungsModus && !nochWieVorgeschlagen(v, soll)) {
                ++e.fehlerhaft;
                continue;
            }
            // A settlement row, and its write-offs, only while the items its write-offs were
            // computed from are stored as they were then: another workstation posting the same
            // statement meanwhile added a settlement item and wrote off the prepayments, so a
            // second posting would charge the person twice. Judged once per result line, before
            // its first row goes in.
            if (AbrechnungsModus) {
                const QString linie = linienSchluessel(v[SpOPKontoNr], v[SpObjektNr], v[SpWohnungNr]);
                if (const auto g = m_grundlagen.find(linie); g != m_grundlagen.end()) {
                    auto [it, neu] = unveraendert.try_emplace(linie, true);
                    if (neu) {
                        const Grundlage& grundlage = g->second;
                        it->second = basisLesen(txt(v[SpOPKontoNr]), ganz(v[SpObjektNr]), ganz(v[SpWohnungNr]), grundlage.tag,
                                                grundlage.arten, &abfragen)
                                         .summen()
                                     == grundlage.summen;
                    }
                    if (!it->second) {
                        ++e.fehlerhaft;
                        continue;
                    }
                }
            }
            // The accounts as stored now: one another workstation deleted since the proposal
            // was read fails the row before it is saved; its person, the open-item posting below.
            if (!FehlenderBezug(datenbank(), QStringLiteral("Journal"),
                                {qMakePair(QStringLiteral("Ausgangskonto"), v[SpAusgangskonto]),
                                 qMakePair(QStringLiteral("Gegenkonto"), v[SpGegenkonto])})
                     .isEmpty()) {
                ++e.fehlerhaft;
                continue;
            }
            // A settlement row, and its write-offs, only while the occupancy its statement was
            // computed for is stored: another workstation may have deleted it, or its flat with
            // it, since. The statement of an occupancy that is gone is no figure to post.
            if (AbrechnungsModus && v[SpBelegungNr].toInt() != 0
                && !SatzVorhanden(datenbank(), QStringLiteral("Belegung"), QStringLiteral("Nr"), v[SpBelegungNr])) {
                ++e.fehlerhaft;
                continue;
            }
            // Each row in a level of its own: a failing open-item posting takes back this row alone.
            db::Transaktion zeile(posting::arbeitsbereich());
            journal.AddNew();
            journal.Fields(QStringLiteral("Belegdatum")).setValue(v[SpBelegdatum]);
            journal.Fields(QStringLiteral("Belegnummer")).setValue(v[SpBelegnummer]);
            journal.Fields(QStringLiteral("Buchungstext")).setValue(v[SpBuchungstext]);
            journal.Fields(QStringLiteral("Rechenart")).setValue(QStringLiteral("B"));
            journal.Fields(QStringLiteral("EA")).setValue(false);
            journal.Fields(QStringLiteral("Ausgangskonto")).setValue(v[SpAusgangskonto]);
            journal.Fields(QStringLiteral("Gegenkonto")).setValue(v[SpGegenkonto]);
            journal.Fields(QStringLiteral("Brutto")).setValue(QVariant::fromValue(betrag));
            journal.Fields(QStringLiteral("Netto")).setValue(QVariant::fromValue(betrag));
            journal.Fields(QStringLiteral("UStBetrag")).setValue(QVariant::fromValue(vb::Currency()));
            journal.Fields(QStringLiteral("UStProzent")).setValue(0);
            journal.Fields(QStringLiteral("OPKontoNr")).setValue(v[SpOPKontoNr]);
            journal.Fields(QStringLiteral("OPKontoArt")).setValue(QStringLiteral("K"));
            journal.Fields(QStringLiteral("OPVorgangsArt")).setValue(QStringLiteral("R"));
            journal.Fields(QStringLiteral("OPZahlungsArt")).setValue(soll ? QStringLiteral("N") : QStringLiteral("Z"));
            journal.Fields(QStringLiteral("ObjektNr")).setValue(v[SpObjektNr]);
            journal.Fields(QStringLiteral("WohnungNr")).setValue(v[SpWohnungNr]);
            journal.Fields(QStringLiteral("OPVorgangsNr")).setValue(v[SpOPVorgangsNr]);
            journal.Fields(QStringLiteral("OPHausVorgang")).setValue(code);
            if (soll) {
                journal.Fields(QStringLiteral("OPVorgangsNrIntern")).setValue(v[SpOPVorgangsNrIntern]);
                journal.Fields(QStringLiteral("OPVorgangsDatum")).setValue(v[SpOPVorgangsDatum]);
                journal.Fields(QStringLiteral("OPFaelligDatum")).setValue(v[SpOPFaelligDatum]);
            }
            journal.Fields(QStringLiteral("Buchungsart")).setValue(soll ? QStringLiteral("SO") : QStringLiteral("ZA"));
            journal.Fields(QStringLiteral("LfdNr")).setValue(NeueNummerErmitteln(ArtJournal, false));
            BuchungsPaar paar;
            BuchungLesen(2, paar, nullptr, &journal, nullptr);
            QString meldung;
            if (!OPVerbuchen(paar, nullptr, QVariant(), true, &meldung)) {
                journal.CancelUpdate();
                ++e.fehlerhaft;
                if (!meldung.isEmpty()) meldungen << meldung;
                continue;   // the row's level rolls back with its scope
            }
            journal.Update();
            zeile.commit();
            ++e.erzeugt;
            if (m_mitNummern || mandant().MandantOptionen.Beleghoch) letzteNummer = v[SpBelegnummer];
        }
        journal.Close();
        lauf.commit();
    } catch (const vb::NummerFehler& f) {
        for (const QString& m : std::as_const(meldungen)) ui::MsgBox(m);
        ui::MsgBox(QStringLiteral("Bei der automatischen Verbuchung sind Fehler aufgetreten!\r\r") + vb::fehlerZeilen(f));
        e = Laufergebnis{};
        e.abgebrochen = true;
        return e;
    }
    for (const QString& m : std::as_const(meldungen)) ui::MsgBox(m);
    const auto& o = mandant().MandantOptionen;
    if (e.erzeugt > 0 && o.Beleghoch && letzteNummer.isValid() && !txt(letzteNummer).isEmpty()) {
        const int i = o.AktuellerBelegkreislauf < 0 ? 0 : o.AktuellerBelegkreislauf;
        // Forward only, as a saved booking moves it: another workstation may have numbered past
        // this proposal since it was read, and the circle going back would give its numbers again.
        if (i <= 9)
            BelegkreislaeufeAendern({{i, txt(letzteNummer)}},
                                    [](const QString& neu, const QString& gespeichert) { return buchung::belegnummerGroesser(neu, gespeichert); });
    }
    ui::MsgBox(Modustext(soll ? 0 : 1) + QStringLiteral("\r\rErzeugte Buchungen: ") + QString::number(e.erzeugt)
               + QStringLiteral("\rFehlerhafte Buchungen: ") + QString::number(e.fehlerhaft)
               + QStringLiteral("\rNicht gebucht wegen aktiviertem Monatsabschluss: ") + QString::number(e.gesperrt));
    return e;
}

}  // namespace openitems
