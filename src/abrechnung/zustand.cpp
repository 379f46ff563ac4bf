// Mode, period, the current occupancy and its days, the overlap predicates and the reading of
// the database that every step shares.
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/mitteilungen.h"
#include "core/zahlenformate.h"
#include "platform/db/fehler.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"
#include "platform/vb/rundenwieformat.h"

#include <cmath>

namespace abrechnung {

// Turns loosely typed cell and database values into dates, numbers, texts and amounts, and keeps
// the state of the occupancy being computed. BelegungSetzen takes a row of Auswahl, brings its
// dates up to what is stored, and derives the day counts and Zeitfaktor by clipping to the period.
// Reads go through caches keyed by the SQL text, so a repeated statement does not reach the
// database again. The constructor ties ZwischenspeicherLeeren to the message about changed
// postings, which empties those caches.
QDate datum(const QVariant& wert)
{
    if (vb::IsNull(wert)) return {};
    if (wert.metaType().id() == QMetaType::QDate) return wert.toDate();
    if (wert.metaType().id() == QMetaType::QDateTime) return wert.toDateTime().date();
    try {
        return vb::CDate(wert).date();
    } catch (const vb::Laufzeitfehler&) {
        return {};
    }
}

// Null, blank text and values the conversion rejects all give 0, so a caller cannot tell a missing
// number from a stored zero.
double zahl(const QVariant& wert)
{
    if (vb::IsNull(wert)) return 0;
    if (wert.metaType().id() == QMetaType::QString && wert.toString().trimmed().isEmpty()) return 0;
    try {
        return vb::CDbl(wert);
    } catch (const vb::Laufzeitfehler&) {
        return 0;
    }
}

QString text(const QVariant& wert)
{
    if (vb::IsNull(wert)) return {};
    try {
        return vb::CStr(wert);
    } catch (const vb::Laufzeitfehler&) {
        return {};
    }
}

// Only Null and zero-length text count as empty. Text made of blanks does not, although zahl reads
// it as 0.
bool leer(const QVariant& wert)
{
    return vb::IsNull(wert) || (wert.metaType().id() == QMetaType::QString && wert.toString().isEmpty());
}

QVariant geld(vb::Currency c) { return QVariant::fromValue(c); }

namespace {

// Decimal places of the amount format when it is the plain "###,###,##0[.00]" the client
// formats set; -1 for any other pattern, which then goes the long way through the text.
int betragsstellen()
{
    static QString muster;
    static int stellen = -1;
    const QString m = Zahlenformate(0);
    // The pattern is parsed again only when it differs from the last one. An empty pattern is not
    // taken from the cache, because muster also starts out empty.
    if (m == muster && !muster.isEmpty()) return stellen;
    muster = m;
    stellen = -1;
    static const QString ganz = QStringLiteral("###,###,##0");
    if (!m.startsWith(ganz)) return stellen;
    const QString rest = m.mid(ganz.size());
    // The rest must be a point followed by zeros only, at most four: ".00" has size 3 and two
    // zeros, giving 2, while ".0#" has one zero where two are needed and stays at -1.
    if (rest.isEmpty()) stellen = 0;
    else if (rest.size() <= 5 && rest.startsWith(QLatin1Char('.')) && rest.count(QLatin1Char('0')) == rest.size() - 1)
        stellen = int(rest.size()) - 1;
    return stellen;
}

} // namespace

// The same value as BetragRunden (the format's text read back), without the text: halves away
// from zero at the format's places.
vb::Currency runden(double wert)
{
    const int n = betragsstellen();
    // Infinite and NaN values also take the route through the text, as the direct rounding is
    // meant for finite numbers.
    if (n < 0 || !std::isfinite(wert)) return BetragRunden(QVariant(wert));
    try {
        return vb::Currency::fromDouble(vb::rundenWieFormat(wert, n, vb::Rundung::HalbWegVonNull));
    } catch (const vb::Laufzeitfehler&) {
        // An amount whose conversion raises a runtime error becomes 0 and does not stop the
        // statement.
        return vb::Currency();
    }
}

// Amounts that are already Currency are rounded without a detour through double, which would bring
// in binary fractions.
vb::Currency runden(vb::Currency wert)
{
    const int n = betragsstellen();
    if (n < 0) return BetragRunden(QVariant::fromValue(wert));
    return vb::runden(wert, n, vb::Rundung::HalbWegVonNull);
}

vb::Currency betrag(const QVariant& wert)
{
    if (leer(wert)) return {};
    try {
        return vb::CCur(wert);
    } catch (const vb::Laufzeitfehler&) {
        return {};
    }
}

// The lambda captures this and the connection has no receiver object, so Qt would not end it by
// itself; without the disconnect, a later message would call into a destroyed object.
Abrechnung::~Abrechnung() { QObject::disconnect(m_buchungen); }

Abrechnung::Abrechnung()
{
    m_buchungen = QObject::connect(&mitteilungen(), &Mitteilungen::buchungenGeaendert, [this] { ZwischenspeicherLeeren(); });
    for (auto& f : Ergebnis) f.neu(0);
    for (auto& f : Auswahl) f.neu(0);
    GridSpalten = {25, 24, 16, 16, 4, 10, 7};
}

QStringList Abrechnung::Tabtitel()
{
    return {QStringLiteral("Eigentümer"), QStringLiteral("Mieter"), QStringLiteral("Gesamt"),
            QStringLiteral("Kontennachweis"), QStringLiteral("Heizkosten"), QStringLiteral("Verbrauchswerte"),
            QStringLiteral("Zeitwerte")};
}

// In mode 2 the second tab shows the account listing, so its title departs from the fixed list. An
// index outside the list gives an empty title.
QString Abrechnung::Tabtitel(int tab) const
{
    if (Auswertungsart == 2 && tab == 1) return QStringLiteral("Kontennachweis");
    const QStringList t = Tabtitel();
    return tab >= 0 && tab < t.size() ? t[tab] : QString();
}

void Abrechnung::Daten(int mAuswertungsart)
{
    Auswertungsart = mAuswertungsart;
    switch (mAuswertungsart) {
    case 0:
        TabAnzahl = 7;
        AbrechnungsTitel = QStringLiteral("Jahresabrechnung");
        break;
    case 1:
        TabAnzahl = 4;
        AbrechnungsTitel = QStringLiteral("Wirtschaftsplan");
        break;
    case 2:
        TabAnzahl = 2;
        AbrechnungsTitel = QStringLiteral("Rücklagenübersicht");
        break;
    default:
        break;
    }
}

// A period of a single day, with both dates equal, is valid.
bool Abrechnung::ZeitraumGueltig() const
{
    return PeriodeVon.isValid() && PeriodeBis.isValid() && PeriodeVon <= PeriodeBis;
}

void Abrechnung::BelegungSetzen(int Tab, int AuswahlZeile)
{
    if (Tab < 0 || Tab > 6) return;
    Feld& a = Auswahl[std::size_t(Tab)];
    if (AuswahlZeile < 0 || AuswahlZeile > a.obersteZeile()) return;
    // The columns of a selection row read here and below are fixed positions: 8 building, 6 flat,
    // 9 account, 10 occupancy number, 3 and 4 start and end.
    AktObjektNr = qint32(zahl(a.wert(AuswahlZeile, 8)));
    AktWohnungNr = qint32(zahl(a.wert(AuswahlZeile, 6)));
    AktOPKontoNr = text(a.wert(AuswahlZeile, 9));
    AktBelegungNr = qint32(zahl(a.wert(AuswahlZeile, 10)));
    // This must come before columns 3 and 4 are read, as it may replace them with the stored
    // dates. AktWohnungNr must be set before the next call, whose tenant query uses it.
    belegungAuffrischen(Tab, AuswahlZeile);
    Belegungstage = BelegungstageErmitteln(a.wert(AuswahlZeile, 3), a.wert(AuswahlZeile, 4), Tab == 0);
    // The day counts are kept in the row too, so they can be read there after another occupancy
    // has become current.
    a.setzen(AuswahlZeile, 11, Belegungstage);
    a.setzen(AuswahlZeile, 12, MieterBelegungstage);
    AktBelegungVon = a.wert(AuswahlZeile, 3);
    AktBelegungBis = a.wert(AuswahlZeile, 4);
}

// The list is filled with the period; an occupancy's dates changed since (a tenant who moved out,
// here or at another workstation) are taken as stored now, by the statement, its posting and the
// list's text alike. An occupancy no longer stored keeps what the list holds.
const QHash<qint32, QVariant>& Abrechnung::gespeicherteBelegungen()
{
    // The statement text doubles as the cache key. The returned reference points into
    // m_wohnungswerte, so it must not be used after that cache is changed or cleared.
    const QString alle = QStringLiteral("SELECT Nr, Von, Bis FROM Belegung");
    auto it = m_wohnungswerte.find(alle);
    if (it == m_wohnungswerte.end()) {
        QHash<qint32, QVariant> werte;
        for (const auto& z : zeilenLesen(alle)) werte.insert(qint32(zahl(z[0])), QVariantList{z[1], z[2]});
        // zeilenLesen has cached the raw rows as well; they are dropped because the hash now
        // replaces them.
        m_zeilen.remove(alle);
        it = m_wohnungswerte.insert(alle, werte);
    }
    return *it;
}

bool Abrechnung::belegungenGespeichert(int Tab)
{
    const Feld& a = Auswahl[std::size_t(Tab)];
    const int r = AuswahlZeile[std::size_t(Tab)];
    // With no valid selection there is nothing that could be missing, so the answer is true.
    if (!a.hatZeilen() || r < 0 || r > a.obersteZeile()) return true;
    const QHash<qint32, QVariant>& gespeichert = gespeicherteBelegungen();
    const qint32 objekt = qint32(zahl(a.wert(r, 8)));
    for (int z = 0; z <= a.obersteZeile(); ++z) {
        // Side by side, every occupancy of the building is computed.
        if (z != r && !(AlleAbrechnungen[std::size_t(Tab)] && qint32(zahl(a.wert(z, 8))) == objekt)) continue;
        if (!gespeichert.contains(qint32(zahl(a.wert(z, 10))))) return false;
    }
    return true;
}

void Abrechnung::belegungslistenNeuLesen()
{
    std::array<qint32, 2> gewaehlt{};
    for (int t = 0; t < 2; ++t) {
        const Feld& a = Auswahl[std::size_t(t)];
        const int r = AuswahlZeile[std::size_t(t)];
        // The occupancy number is remembered rather than the row, because refilling the list can
        // shift rows. 0 stands for no selection.
        if (a.hatZeilen() && r >= 0 && r <= a.obersteZeile()) gewaehlt[std::size_t(t)] = qint32(zahl(a.wert(r, 10)));
    }
    AuswahlListenFuellen(true);
    for (int t = 0; t < 2; ++t) {
        const Feld& a = Auswahl[std::size_t(t)];
        // The second list is searched only outside mode 2, where that tab is the account listing.
        // If the number is gone, this loop leaves AuswahlZeile as it stands.
        if (t == 0 || Auswertungsart != 2)
            for (int z = 0; z <= a.obersteZeile(); ++z)
                if (gewaehlt[std::size_t(t)] != 0 && qint32(zahl(a.wert(z, 10))) == gewaehlt[std::size_t(t)]) AuswahlZeile[std::size_t(t)] = z;
        AuswahlErneuert[std::size_t(t)] = true;
        // Both tabs are marked as out of date, even when the selected occupancy was found again.
        TabAktuell[std::size_t(t)] = false;
    }
}

void Abrechnung::belegungAuffrischen(int Tab, int zeile)
{
    Feld& a = Auswahl[std::size_t(Tab)];
    const QHash<qint32, QVariant>& alle = gespeicherteBelegungen();
    const auto gespeichert = alle.constFind(qint32(zahl(a.wert(zeile, 10))));
    if (gespeichert == alle.constEnd()) return;
    const QVariantList daten = gespeichert->toList();
    const QDate von = datum(daten[0]), bis = datum(daten[1]);
    // The comparison is made on dates, so Null and an unreadable end both count as open. Returning
    // here avoids marking an unchanged list as renewed.
    if (von == datum(a.wert(zeile, 3)) && bis == datum(a.wert(zeile, 4))) return;
    a.setzen(zeile, 3, daten[0]);
    a.setzen(zeile, 4, daten[1]);
    // As the list's query writes it; a missing name or start leaves no text, as there.
    QVariant anzeige;
    // For name "A", column 2 "B" and an open occupancy from 1 March 2024 the text is "A [B von:
    // 01.03.24 - offen]".
    if (!vb::IsNull(a.wert(zeile, 0)) && !vb::IsNull(a.wert(zeile, 2)) && von.isValid())
        anzeige = text(a.wert(zeile, 0)) + QStringLiteral(" [") + text(a.wert(zeile, 2)) + QStringLiteral(" von: ")
                  + von.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(" - ")
                  + (bis.isValid() ? bis.toString(QStringLiteral("dd.MM.yy")) : QStringLiteral("offen")) + QStringLiteral("]");
    a.setzen(zeile, 5, anzeige);
    AuswahlErneuert[std::size_t(Tab)] = true;
}

// Clips the occupancy to the period and counts both end days. For the period 2023 and an open
// occupancy from 1 July this gives 184 days and, with ZeitraumTage at 365, a Zeitfaktor of 184 /
// 365, about 0.504. Besides the result it sets Zeitfaktor, BelegungVon, BelegungBis and
// MieterBelegungstage.
qint32 Abrechnung::BelegungstageErmitteln(const QVariant& Von, const QVariant& Bis, bool MitMieterTagen)
{
    QDate a = PeriodeVon, b = PeriodeBis;
    Zeitfaktor = 1;
    const QDate von = datum(Von), bis = datum(Bis);
    if (von.isValid() && von > a) a = von;
    if (bis.isValid() && bis < b) b = bis;
    // An occupancy outside the period has no days in it, never negative ones.
    qint32 tage = a.isValid() && b.isValid() ? qint32(std::max<qint64>(0, a.daysTo(b) + 1)) : 0;
    if (tage != ZeitraumTage && ZeitraumTage > 0) Zeitfaktor = double(tage) / double(ZeitraumTage);
    // These hold the clipped range. For an occupancy outside the period the start lies after the
    // end, which matches the 0 days.
    BelegungVon = a;
    BelegungBis = b;
    // The reset stands before the early return, so a call without tenant days does not keep the
    // count of the previous occupancy.
    MieterBelegungstage = 0;
    if (!MitMieterTagen) return tage;

    // The flat comes from AktWohnungNr and not from a parameter, so it must belong to the dates
    // passed in. Vacancies are left out, and the range is the clipped one.
    const auto zeilen = zeilenLesen(QStringLiteral("SELECT Von, Bis FROM Belegung WHERE WohnungNr = ")
                                    + QString::number(AktWohnungNr)
                                    + QStringLiteral(" AND Art = 'M' AND NOT Leerstand AND (")
                                    + BelegungZeitraumSQL(a, b) + QStringLiteral(") ORDER BY Von ASC"));
    // Tenants are numbered from 1 in the order of their start; entry 0 stays 0.
    MieterTage.assign(zeilen.size() + 1, 0);
    std::size_t k = 0;
    for (const auto& z : zeilen) {
        QDate s = datum(z[0]);
        if (!s.isValid() || s < a) s = a;
        const QDate zb = datum(z[1]);
        // An open or later end is cut to the end of the range. Within 2023, one tenant until 31
        // March and the next from 1 May give 90 + 245 = 335 days, so the vacant April is not
        // counted.
        const QDate e = !zb.isValid() || zb > b ? b : zb;
        ++k;
        MieterTage[k] = qint32(std::max<qint64>(0, s.daysTo(e) + 1));
        MieterBelegungstage += MieterTage[k];
    }
    return tage;
}

// Builds the test for an occupancy touching the range. With an end date, one begun by the first
// day must end on or after it, and a later one must begin within the range. Without an end date,
// beginning by the last day is enough. The surrounding query must contain the table Belegung.
QString Abrechnung::BelegungZeitraumSQL(const QVariant& VonDatum, const QVariant& BisDatum)
{
    const QString v = SQLDatum(VonDatum), b = SQLDatum(BisDatum);
    return QStringLiteral("IIF(ISDATE(Belegung.Bis), IIF(Belegung.Von <= ") + v + QStringLiteral(", Belegung.Bis >= ") + v
           + QStringLiteral(", Belegung.Von BETWEEN ") + v + QStringLiteral(" AND ") + b
           + QStringLiteral("), Belegung.Von <= ") + b + QStringLiteral(")");
}

// The same overlap test as BelegungZeitraumSQL, on the table Verbrauchswerte; a change to the
// boundary days in one has to be made in the other for both to select alike.
QString Abrechnung::VerbrauchZeitraumSQL(const QVariant& VonDatum, const QVariant& BisDatum)
{
    const QString v = SQLDatum(VonDatum), b = SQLDatum(BisDatum);
    return QStringLiteral("IIF(ISDATE(Verbrauchswerte.Bis), IIF(Verbrauchswerte.Von <= ") + v
           + QStringLiteral(", Verbrauchswerte.Bis >= ") + v + QStringLiteral(", Verbrauchswerte.Von BETWEEN ") + v
           + QStringLiteral(" AND ") + b + QStringLiteral("), Verbrauchswerte.Von <= ") + b + QStringLiteral(")");
}

// ---- reading ----

std::vector<std::vector<QVariant>> Abrechnung::zeilenLesen(const QString& sql)
{
    // The exact statement text is the key, so two spellings of one query are read twice. The rows
    // are returned as a copy, which stays usable after the cache is emptied.
    auto it = m_zeilen.constFind(sql);
    if (it != m_zeilen.constEnd()) return *it;
    std::vector<std::vector<QVariant>> zeilen;
    try {
        ++m_abfragen;
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        const int n = rs.Fields().Count();
        while (!rs.Eof()) {
            // Values are stored in the order of the SELECT list, and callers address them by that
            // position.
            std::vector<QVariant> z(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) z[std::size_t(i)] = rs.Fields(i).Value();
            zeilen.push_back(std::move(z));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const db::Fehler&) {
        // A query that cannot be opened contributes nothing.
        zeilen.clear();
    } catch (const vb::Laufzeitfehler&) {
        zeilen.clear();
    }
    // A failed query is cached as an empty result, so it is not tried again while the entry
    // exists.
    m_zeilen.insert(sql, zeilen);
    return zeilen;
}

// Returns the rows without copying them. They sit behind a shared pointer, so the reference
// survives further insertions but not ZwischenspeicherLeeren.
const std::vector<std::vector<QVariant>>& Abrechnung::gebaeudezeilen(const QString& sql)
{
    auto it = m_gebaeudezeilen.constFind(sql);
    if (it == m_gebaeudezeilen.constEnd()) {
        auto zeilen = std::make_shared<const std::vector<std::vector<QVariant>>>(zeilenLesen(sql));
        // Without this the same rows would be held twice, here and in m_zeilen.
        m_zeilen.remove(sql);
        it = m_gebaeudezeilen.insert(sql, std::move(zeilen));
    }
    return **it;
}

// A result without rows, including that of a failed query, gives an invalid QVariant.
QVariant Abrechnung::skalar(const QString& sql)
{
    const auto z = zeilenLesen(sql);
    if (z.empty() || z.front().empty()) return {};
    return z.front().front();
}

std::vector<Positionszeile> Abrechnung::positionen(const QString& art, const QString& anteilfeld)
{
    QString sql = QStringLiteral("SELECT * FROM Abrechnungspositionen WHERE Art = ") + sqlText(art);
    // Positions whose share is Null, zero or negative drop out here. The name goes into the
    // brackets unchanged, so it must be a column of the table.
    if (!anteilfeld.isEmpty()) sql += QStringLiteral(" AND [") + anteilfeld + QStringLiteral("] > 0");
    sql += QStringLiteral(" ORDER BY Zeile");
    auto it = m_positionen.constFind(sql);
    if (it != m_positionen.constEnd()) return *it;
    std::vector<Positionszeile> liste;
    try {
        ++m_abfragen;
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        const int n = rs.Fields().Count();
        QStringList namen;
        for (int i = 0; i < n; ++i) namen << rs.Fields(i).Name();
        while (!rs.Eof()) {
            Positionszeile p;
            // With SELECT * the column order is not fixed by the statement, so values are stored
            // under their field names.
            for (int i = 0; i < n; ++i) p.felder.insert(namen[i], rs.Fields(i).Value());
            liste.push_back(std::move(p));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const db::Fehler&) {
        liste.clear();
    }
    m_positionen.insert(sql, liste);
    return liste;
}

// A new cache of database values must be cleared here as well, or it would keep old figures after
// a posting changes.
void Abrechnung::ZwischenspeicherLeeren()
{
    m_skalare.clear();
    m_zeilen.clear();
    m_gebaeudezeilen.clear();
    m_positionen.clear();
    m_wohnungswerte.clear();
}

} // namespace abrechnung
