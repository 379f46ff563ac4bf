#include "core/bezuege.h"

#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/vb/konvertierung.h"

namespace {

const Bezug* bezugFinden(const QString& tabelle, const QString& feld)
{
    for (const Bezug& b : Bezuege())
        if (b.tabelle.compare(tabelle, Qt::CaseInsensitive) == 0 && b.feld.compare(feld, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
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
    };
    return liste;
}

QString BezugTabelle(const QString& tabelle, const QString& feld)
{
    const Bezug* b = bezugFinden(tabelle, feld);
    return b ? b->eltern : QString();
}

bool BezugVorhanden(db::Database& d, const QString& tabelle, const QString& feld, const QVariant& wert)
{
    const Bezug* b = bezugFinden(tabelle, feld);
    if (!b || vb::IsNull(wert)) return true;
    QVariant schluessel;
    if (b->text) {
        const QString t = vb::CStr(wert);
        if (t.trimmed().isEmpty()) return true;
        schluessel = t;
    } else {
        if (wert.typeId() == QMetaType::QString && wert.toString().trimmed().isEmpty()) return true;
        bool zahl = false;
        const qlonglong n = wert.toString().trimmed().toLongLong(&zahl);
        // A number no row can have: nothing under it is stored.
        if (!zahl) return false;
        if (b->keine.contains(int(n))) return true;
        schluessel = n;
    }
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT TOP 1 [%1] FROM [%2] WHERE [%1] = %3")
                                           .arg(b->schluessel, b->eltern, db::sql::literal(schluessel)),
                                       db::dbOpenSnapshot);
    const bool da = !rs.Eof();
    rs.Close();
    return da;
}

QString FehlenderBezug(db::Database& d, const QString& tabelle, const Feldwerte& werte)
{
    for (const auto& [feld, wert] : werte)
        if (!BezugVorhanden(d, tabelle, feld, wert)) return feld;
    return {};
}

void BezuegePruefen(db::Database& d, const QString& tabelle, const Feldwerte& werte)
{
    const QString feld = FehlenderBezug(d, tabelle, werte);
    if (!feld.isEmpty()) throw db::Fehler(db::errBezugFehlt, BezugTabelle(tabelle, feld));
}
