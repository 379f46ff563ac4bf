#include "core/bezuege.h"

#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/vb/konvertierung.h"

#include <algorithm>

namespace {

const Bezug* bezugFinden(const QString& tabelle, const QString& feld)
{
    for (const Bezug& b : Bezuege())
        if (b.tabelle.compare(tabelle, Qt::CaseInsensitive) == 0 && b.feld.compare(feld, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

bool zeileDa(db::Database& d, const QString& tabelle, const QString& schluessel, const QVariant& wert, const QString& bedingung)
{
    QString sql = QStringLiteral("SELECT TOP 1 [%1] FROM [%2] WHERE [%1] = %3").arg(schluessel, tabelle, db::sql::literal(wert));
    if (!bedingung.isEmpty()) sql += QStringLiteral(" AND ") + bedingung;
    db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
    const bool da = !rs.Eof();
    rs.Close();
    return da;
}

} // namespace

const QList<Bezug>& Bezuege()
{
    static const QList<Bezug> liste{
        {QStringLiteral("Journal"), QStringLiteral("Ausgangskonto"), QStringLiteral("Konten"), QStringLiteral("KontoNr"), true, {}},
        {QStringLiteral("Journal"), QStringLiteral("Gegenkonto"), QStringLiteral("Konten"), QStringLiteral("KontoNr"), true, {}},
        {QStringLiteral("Journal"), QStringLiteral("UStKonto"), QStringLiteral("Konten"), QStringLiteral("KontoNr"), true, {}},
        {QStringLiteral("Journal"), QStringLiteral("OPKontoNr"), QStringLiteral("Personenkonten"), QStringLiteral("OPKontoNr"), true, {}},
        {QStringLiteral("Wohnung"), QStringLiteral("ObjektNr"), QStringLiteral("Objekt"), QStringLiteral("Nr"), false, {}},
        {QStringLiteral("Belegung"), QStringLiteral("WohnungNr"), QStringLiteral("Wohnung"), QStringLiteral("Nr"), false, {}},
        // A vacancy, and a value row, names no person.
        {QStringLiteral("Belegung"), QStringLiteral("AdressNr"), QStringLiteral("Personenkonten"), QStringLiteral("AdressNr"), false, {0}},
        {QStringLiteral("ZusatzwerteWohnung"), QStringLiteral("WohnungNr"), QStringLiteral("Wohnung"), QStringLiteral("Nr"), false, {}},
        {QStringLiteral("Verbrauchswerte"), QStringLiteral("BelegungNr"), QStringLiteral("Belegung"), QStringLiteral("Nr"), false, {}},
        {QStringLiteral("Verbrauchswerte"), QStringLiteral("VerbrauchsstellenNr"), QStringLiteral("Verbrauchsstellen"), QStringLiteral("Nr"), false, {}},
        // -1 is "valid for all flats" and every key; 0 a point not given a flat yet.
        {QStringLiteral("Verbrauchsstellen"), QStringLiteral("WohnungNr"), QStringLiteral("Wohnung"), QStringLiteral("Nr"), false, {0, -1}},
        // A booking and its open item for no building or flat hold Null; no building or flat is 0.
        {QStringLiteral("Journal"), QStringLiteral("ObjektNr"), QStringLiteral("Objekt"), QStringLiteral("Nr"), false, {0}},
        {QStringLiteral("Journal"), QStringLiteral("WohnungNr"), QStringLiteral("Wohnung"), QStringLiteral("Nr"), false, {0}},
        {QStringLiteral("OPVorgang"), QStringLiteral("ObjektNr"), QStringLiteral("Objekt"), QStringLiteral("Nr"), false, {0}},
        {QStringLiteral("OPVorgang"), QStringLiteral("WohnungNr"), QStringLiteral("Wohnung"), QStringLiteral("Nr"), false, {0}},
        {QStringLiteral("Konten"), QStringLiteral("RücklageObjektNr"), QStringLiteral("Objekt"), QStringLiteral("Nr"), false, {0}},
        {QStringLiteral("Konten"), QStringLiteral("AutomatikUSt"), QStringLiteral("Konten"), QStringLiteral("KontoNr"), true, {}},
        // A position's key is found by its name. Its kind tells where: a user-defined key (-1) is
        // a row of kind 'U' of the extra values, a time-dependent key by days of occupancy (-2) or
        // a fixed value (-3) a time key among the consumption points; the other kinds come from
        // the program's own list and name no row.
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Zusatzwerte"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("Art = 'U'"), QStringLiteral("ArtEigentümerschlüssel1"), -1},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Verbrauchsstellen"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("[Zeitschlüssel] AND Kategorie = 'B'"), QStringLiteral("ArtEigentümerschlüssel1"), -2},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Verbrauchsstellen"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("[Zeitschlüssel] AND Kategorie = 'F'"), QStringLiteral("ArtEigentümerschlüssel1"), -3},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Eigentümerschlüssel2"), QStringLiteral("Zusatzwerte"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("Art = 'U'"), QStringLiteral("ArtEigentümerschlüssel2"), -1},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Eigentümerschlüssel2"), QStringLiteral("Verbrauchsstellen"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("[Zeitschlüssel] AND Kategorie = 'B'"), QStringLiteral("ArtEigentümerschlüssel2"), -2},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Eigentümerschlüssel2"), QStringLiteral("Verbrauchsstellen"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("[Zeitschlüssel] AND Kategorie = 'F'"), QStringLiteral("ArtEigentümerschlüssel2"), -3},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Mieterschlüssel1"), QStringLiteral("Zusatzwerte"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("Art = 'U'"), QStringLiteral("ArtMieterschlüssel1"), -1},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Mieterschlüssel1"), QStringLiteral("Verbrauchsstellen"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("[Zeitschlüssel] AND Kategorie = 'B'"), QStringLiteral("ArtMieterschlüssel1"), -2},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Mieterschlüssel1"), QStringLiteral("Verbrauchsstellen"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("[Zeitschlüssel] AND Kategorie = 'F'"), QStringLiteral("ArtMieterschlüssel1"), -3},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Mieterschlüssel2"), QStringLiteral("Zusatzwerte"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("Art = 'U'"), QStringLiteral("ArtMieterschlüssel2"), -1},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Mieterschlüssel2"), QStringLiteral("Verbrauchsstellen"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("[Zeitschlüssel] AND Kategorie = 'B'"), QStringLiteral("ArtMieterschlüssel2"), -2},
        {QStringLiteral("Abrechnungspositionen"), QStringLiteral("Mieterschlüssel2"), QStringLiteral("Verbrauchsstellen"),
         QStringLiteral("Bezeichnung"), true, {}, QStringLiteral("[Zeitschlüssel] AND Kategorie = 'F'"), QStringLiteral("ArtMieterschlüssel2"), -3},
        // The plan figures keep "building;amount" pairs in one text: the value asked is a pair's
        // building, -1 the figure of all buildings together.
        {QStringLiteral("Kontenwerte"), QStringLiteral("Planzahl"), QStringLiteral("Objekt"), QStringLiteral("Nr"), false, {-1}},
        // A letter to a flat names the flat and its addressee, one to a building the building.
        {QStringLiteral("Briefhistorie"), QStringLiteral("WohnungNr"), QStringLiteral("Wohnung"), QStringLiteral("Nr"), false, {0}},
        {QStringLiteral("Briefhistorie"), QStringLiteral("AdressNr"), QStringLiteral("Personenkonten"), QStringLiteral("AdressNr"), false, {0}},
        {QStringLiteral("Briefhistorie"), QStringLiteral("GebäudeNr"), QStringLiteral("Objekt"), QStringLiteral("Nr"), false, {0}},
    };
    return liste;
}

QString BezugTabelle(const QString& tabelle, const QString& feld)
{
    const Bezug* b = bezugFinden(tabelle, feld);
    return b ? b->eltern : QString();
}

namespace {

bool vorhanden(db::Database& d, const Bezug& b, const QVariant& wert)
{
    if (vb::IsNull(wert)) return true;
    QVariant schluessel;
    if (b.text) {
        const QString t = vb::CStr(wert);
        if (t.trimmed().isEmpty()) return true;
        schluessel = t;
    } else {
        if (wert.typeId() == QMetaType::QString && wert.toString().trimmed().isEmpty()) return true;
        bool zahl = false;
        const qlonglong n = wert.toString().trimmed().toLongLong(&zahl);
        // A number no row can have: nothing under it is stored.
        if (!zahl) return false;
        if (b.keine.contains(int(n))) return true;
        schluessel = n;
    }
    return zeileDa(d, b.eltern, b.schluessel, schluessel, b.elternBedingung);
}

// The first reference of `werte` whose row is gone; null when every one is stored. A field whose
// reference depends on its kind is looked up by the kind `werte` gives it, and names nothing
// without one or with a kind no row stands for.
const Bezug* fehlend(db::Database& d, const QString& tabelle, const Feldwerte& werte, QString* feldname)
{
    for (const auto& [feld, wert] : werte) {
        const Bezug* gefunden = nullptr;
        for (const Bezug& b : Bezuege()) {
            if (b.tabelle.compare(tabelle, Qt::CaseInsensitive) != 0 || b.feld.compare(feld, Qt::CaseInsensitive) != 0) continue;
            if (b.artFeld.isEmpty()) {
                gefunden = &b;
                break;
            }
            const auto art = std::find_if(werte.cbegin(), werte.cend(), [&](const auto& w) {
                return w.first.compare(b.artFeld, Qt::CaseInsensitive) == 0;
            });
            if (art == werte.cend() || vb::IsNull(art->second)) break;
            bool zahl = false;
            if (art->second.toString().trimmed().toInt(&zahl) == b.art && zahl) {
                gefunden = &b;
                break;
            }
        }
        if (gefunden && !vorhanden(d, *gefunden, wert)) {
            if (feldname) *feldname = feld;
            return gefunden;
        }
    }
    return nullptr;
}

} // namespace

bool BezugVorhanden(db::Database& d, const QString& tabelle, const QString& feld, const QVariant& wert)
{
    const Bezug* b = bezugFinden(tabelle, feld);
    return !b || vorhanden(d, *b, wert);
}

bool SatzVorhanden(db::Database& d, const QString& tabelle, const QString& schluessel, const QVariant& wert)
{
    return zeileDa(d, tabelle, schluessel, wert, QString());
}

QString FehlenderBezug(db::Database& d, const QString& tabelle, const Feldwerte& werte)
{
    QString feld;
    fehlend(d, tabelle, werte, &feld);
    return feld;
}

void BezuegePruefen(db::Database& d, const QString& tabelle, const Feldwerte& werte)
{
    if (const Bezug* b = fehlend(d, tabelle, werte, nullptr)) throw db::Fehler(db::errBezugFehlt, b->eltern);
}
