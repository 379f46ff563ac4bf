#include "clients/datenimport.h"

#include "core/bezuege.h"
#include "core/mandant.h"
#include "platform/db/jetsql.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

struct Art {
    const char* tabelle;
    const char* schluessel;
};

const Art kArten[kImportArten] = {{"Konten", "KontoNr"},           {"Buchungsvorlagen", "Nr"}, {"Abrechnungspositionen", "Nr"},
                                  {"Verbrauchsstellen", "Nr"},      {"Zusatzwerte", "Nr"},      {"Briefvorlagen", "Nr"},
                                  {"Personenkonten", "OPKontoNr"}};

QString nrBeschreibung(const db::Fehler& f)
{
    return QStringLiteral("Nr: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ") + f.beschreibung;
}

bool leer(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

QString schluesselText(const QVariant& v)
{
    return v.typeId() == QMetaType::Double ? QString::number(v.toLongLong()) : v.toString();
}

QSet<QString> vorhandeneSchluessel(db::Database& d, const QString& tabelle, const QString& feld)
{
    QSet<QString> s;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT ") + feld + QStringLiteral(" FROM ") + tabelle, db::dbOpenSnapshot);
    while (!rs.Eof()) {
        const QVariant v = rs.Fields(0).Value();
        if (!leer(v)) s.insert(schluesselText(v));
        rs.MoveNext();
    }
    rs.Close();
    return s;
}

// Copies the fields of the same name, counters left to the target; fields the target refuses
// keep what the new row has.
void felderKopieren(const db::Recordset& quelle, db::Recordset& ziel)
{
    db::FieldCollection zf = ziel.Fields();
    db::FieldCollection qf = quelle.Fields();
    QSet<QString> quellNamen;
    for (int i = 0; i < qf.Count(); ++i) quellNamen.insert(qf.Item(i).Name().toLower());
    for (int i = 0; i < zf.Count(); ++i) {
        db::Field f = zf.Item(i);
        if (f.Attributes() & db::dbAutoIncrField) continue;
        if (!quellNamen.contains(f.Name().toLower())) continue;
        vb::weiterBeiFehler([&] { f.setValue(quelle.Fields(f.Name()).Value()); });
    }
}

// The fields both tables have, counters left out: what makes two rows of a counter table the same.
QStringList gemeinsameFelder(const db::Recordset& quelle, const db::Recordset& ziel)
{
    QSet<QString> quellNamen;
    db::FieldCollection qf = quelle.Fields();
    for (int i = 0; i < qf.Count(); ++i) quellNamen.insert(qf.Item(i).Name().toLower());
    QStringList l;
    db::FieldCollection zf = ziel.Fields();
    for (int i = 0; i < zf.Count(); ++i) {
        const db::Field f = zf.Item(i);
        if (!(f.Attributes() & db::dbAutoIncrField) && quellNamen.contains(f.Name().toLower())) l << f.Name();
    }
    return l;
}

// `ohne`: fields taken as empty.
QString inhalt(const db::Recordset& rs, const QStringList& felder, const QStringList& ohne = {})
{
    QString s;
    for (const QString& f : felder) {
        const QVariant v = ohne.contains(f, Qt::CaseInsensitive) ? QVariant() : rs.Fields(f).Value();
        s += (leer(v) ? QStringLiteral("\x01") : v.toString()) + QLatin1Char('\x02');
    }
    return s;
}

bool hatBezuege(const QString& tabelle)
{
    return std::any_of(Bezuege().cbegin(), Bezuege().cend(), [&](const Bezug& b) { return b.tabelle.compare(tabelle, Qt::CaseInsensitive) == 0; });
}

// The fields of a row of `tabelle` (`werte`) that name a row this client does not have.
QStringList fehlendeBezuege(db::Database& ziel, const QString& tabelle, Feldwerte werte)
{
    QStringList fehlend;
    for (QString f = FehlenderBezug(ziel, tabelle, werte); !f.isEmpty(); f = FehlenderBezug(ziel, tabelle, werte)) {
        for (auto& w : werte)
            if (w.first == f) w.second = QVariant();
        fehlend << f;
    }
    return fehlend;
}

Feldwerte zeilenwerte(const db::Recordset& rs)
{
    Feldwerte werte;
    for (int i = 0; i < rs.Fields().Count(); ++i) werte << qMakePair(rs.Fields(i).Name(), rs.Fields(i).Value());
    return werte;
}

// A copied row names only rows this client has: a field whose row neither came along nor was
// here before (another client's building, flat, account or key, by its number or name there) is
// emptied. Left as copied, it would point at nothing, or at a row of the same number made here
// later. Failures leave the row as copied.
void fremdeBezuegeLeeren(db::Database& ziel, const QString& tabelle, const QString& feld, const QVariantList& schluessel)
{
    if (!hatBezuege(tabelle)) return;
    for (const QVariant& nr : schluessel) {
        vb::weiterBeiFehler([&] {
            db::Recordset rs = ziel.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [%2] = %3").arg(tabelle, feld, db::sql::literal(nr)),
                                                  db::dbOpenDynaset);
            if (rs.Eof()) return;
            const QStringList fehlend = fehlendeBezuege(ziel, tabelle, zeilenwerte(rs));
            if (fehlend.isEmpty()) return;
            rs.Edit();
            for (const QString& f : fehlend) rs.Fields(f).setValue(QVariant());
            rs.Update();
        });
    }
}

const QString kLeer = QStringLiteral("\x01");

// The rows of a counter table here by their content, for the duplicate check. A field that names
// another row counts apart: a row here whose field is empty (the import empties one naming a row
// this client lacked then) is the same as the row there naming any, once nothing else tells them
// apart; a row naming the same one is taken first.
class Zeilenvergleich {
public:
    Zeilenvergleich(const QString& tabelle, QStringList felder) : m_felder(std::move(felder))
    {
        for (const QString& f : std::as_const(m_felder))
            if (!BezugTabelle(tabelle, f).isEmpty()) m_bezuege << f;
    }
    // `ohne`: fields of the row taken as empty, as the import stores it.
    void hinzu(const db::Recordset& rs, const QStringList& ohne, const QVariant& nr)
    {
        m_zeilen[inhalt(rs, m_felder, m_bezuege)] << qMakePair(bezuege(rs, ohne), nr);
    }
    std::optional<QVariant> finden(const db::Recordset& rs, const QStringList& ohne) const
    {
        const auto it = m_zeilen.constFind(inhalt(rs, m_felder, m_bezuege));
        if (it == m_zeilen.constEnd()) return std::nullopt;
        const QStringList dort = bezuege(rs, ohne);
        for (const bool genau : {true, false})
            for (const auto& [hier, nr] : *it) {
                bool gleich = true;
                for (int i = 0; i < hier.size() && gleich; ++i) gleich = hier[i] == dort[i] || (!genau && hier[i] == kLeer);
                if (gleich) return nr;
            }
        return std::nullopt;
    }

private:
    QStringList bezuege(const db::Recordset& rs, const QStringList& ohne) const
    {
        QStringList t;
        for (const QString& f : m_bezuege) {
            const QVariant v = ohne.contains(f, Qt::CaseInsensitive) ? QVariant() : rs.Fields(f).Value();
            t << (leer(v) ? kLeer : v.toString());
        }
        return t;
    }

    QStringList m_felder, m_bezuege;
    QHash<QString, QList<QPair<QStringList, QVariant>>> m_zeilen;
};

// The source's settlement positions by number -> the number of the position of the same content
// here.
QHash<QString, QVariant> gleichePositionen(db::Database& quelle, db::Database& ziel)
{
    const QString tabelle = QStringLiteral("Abrechnungspositionen");
    db::Recordset qr = quelle.OpenRecordset(tabelle, db::dbOpenTable);
    db::Recordset zr = ziel.OpenRecordset(tabelle, db::dbOpenTable);
    Zeilenvergleich hier(tabelle, gemeinsameFelder(qr, zr));
    for (; !zr.Eof(); zr.MoveNext()) hier.hinzu(zr, {}, zr.Fields(QStringLiteral("Nr")).Value());
    QHash<QString, QVariant> r;
    for (; !qr.Eof(); qr.MoveNext())
        if (const auto gleich = hier.finden(qr, fehlendeBezuege(ziel, tabelle, zeilenwerte(qr))))
            r.insert(schluesselText(qr.Fields(QStringLiteral("Nr")).Value()), *gleich);
    return r;
}

} // namespace

const QStringList& ImportArtTexte()
{
    static const QStringList t{QStringLiteral("Konten"),
                               QStringLiteral("Buchungsvorlagen"),
                               QStringLiteral("Abrechnungspositionen"),
                               QStringLiteral("Verbrauchsstellen + Zeitschlüssel"),
                               QStringLiteral("Freie Umlageschlüssel + Infos"),
                               QStringLiteral("Briefvorlagen"),
                               QStringLiteral("Adressen (Personenkonten)")};
    return t;
}

bool ImportArtMoeglich(int art, int format)
{
    if (art <= 1) return format > 0;
    if (art <= 5) return format == 1 || format == 2;
    return format >= 1 && format <= 3;
}

const QStringList& ImportOhneArten()
{
    static const QStringList a = QStringLiteral(
                                     "RL1 RL2 RL3 RL4 RL5 RL6 RL7 RL8 KAM FAM KAE FAE KEE FEE KEM FEM TSM TSE KAR FAR EAE AAE EAM AAM")
                                     .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return a;
}

std::optional<std::array<ImportZaehler, kImportArten>> DatenImportAusfuehren(const QString& pfad, int format,
                                                                            const std::array<bool, kImportArten>& arten)
{
    std::array<ImportZaehler, kImportArten> z{};
    db::Database quelle;
    try {
        quelle = db::workspace().OpenDatabase(pfad, false, true);
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Öffnen der Import-Datenbank!\r") + nrBeschreibung(f));
        return std::nullopt;
    }
    db::Database& ziel = mandant().Hauptdatenbank;
    // Old number -> the client's number, per counter table, for the references that follow.
    QHash<QString, QVariant> positionen;
    QStringList neueKonten;
    bool positionenGelesen = false;   // the settlement positions are imported in this run
    // The rows copied, by kind: their keys in this client.
    std::array<QVariantList, kImportArten> kopiert;
    bool abgebrochen = false;
    for (int k = 0; k < kImportArten && !abgebrochen; ++k) {
        if (!arten[size_t(k)] || !ImportArtMoeglich(k, format)) continue;
        const QString tabelle = QString::fromUtf8(kArten[k].tabelle);
        const QString feld = QString::fromUtf8(kArten[k].schluessel);
        db::Recordset qr;
        try {
            qr = quelle.OpenRecordset(tabelle, db::dbOpenTable);
            if (k == 2) positionenGelesen = true;
        } catch (const db::Fehler& f) {
            ui::MsgBox(QStringLiteral("Fehler beim Öffnen der Import-Tabelle ") + tabelle + QStringLiteral("!\r") + nrBeschreibung(f));
            abgebrochen = true;
            break;
        }
        try {
            QSet<QString> da = vorhandeneSchluessel(ziel, tabelle, feld);
            db::Recordset zr = ziel.OpenRecordset(tabelle, db::dbOpenTable);
            // A counter is the client's own numbering: the same number in another file says
            // nothing about the row. Such rows are present when a row of the same content is.
            const bool zaehler = zr.Fields(feld).Attributes() & db::dbAutoIncrField;
            const bool mitBezuegen = hatBezuege(tabelle);
            std::optional<Zeilenvergleich> gleicheZeilen;
            if (zaehler) {
                gleicheZeilen.emplace(tabelle, gemeinsameFelder(qr, zr));
                while (!zr.Eof()) {
                    gleicheZeilen->hinzu(zr, {}, zr.Fields(feld).Value());
                    zr.MoveNext();
                }
            }
            while (!qr.Eof()) {
                const QVariant schluessel = qr.Fields(feld).Value();
                const QString text = schluesselText(schluessel);
                if (k == 2 && ImportOhneArten().contains(qr.Fields(QStringLiteral("Art")).Value().toString())) {
                    ++z[size_t(k)].vorhanden;
                    qr.MoveNext();
                    continue;
                }
                // A counter row's content as it is stored here: a field naming a row this
                // client lacks is emptied (below), and a later run finds the copy present, also
                // once the row it named has come.
                QStringList ohne;
                if (zaehler && mitBezuegen) vb::weiterBeiFehler([&] { ohne = fehlendeBezuege(ziel, tabelle, zeilenwerte(qr)); });
                if (zaehler) {
                    if (const auto gleich = gleicheZeilen->finden(qr, ohne)) {
                        ++z[size_t(k)].vorhanden;
                        if (k == 2 && !leer(schluessel)) positionen.insert(text, *gleich);
                        qr.MoveNext();
                        continue;
                    }
                } else if (!leer(schluessel) && da.contains(text)) {
                    ++z[size_t(k)].vorhanden;
                    qr.MoveNext();
                    continue;
                }
                bool gespeichert = false;
                QVariant neueNr;
                try {
                    zr.AddNew();
                    felderKopieren(qr, zr);
                    zr.Update();
                    gespeichert = true;
                    zr.setBookmark(zr.LastModified());
                    neueNr = zr.Fields(feld).Value();
                } catch (const db::Fehler&) {
                    vb::weiterBeiFehler([&] {
                        if (zr.EditMode() != db::dbEditNone) zr.CancelUpdate();
                    });
                }
                if (!gespeichert) {
                    ++z[size_t(k)].fehler;
                    qr.MoveNext();
                    continue;
                }
                ++z[size_t(k)].neu;
                if (!leer(neueNr)) {
                    da.insert(schluesselText(neueNr));
                    kopiert[size_t(k)] << neueNr;
                }
                if (k == 0) neueKonten << text;
                if (k == 2 && !leer(schluessel)) positionen.insert(text, zaehler ? neueNr : schluessel);
                if (zaehler) gleicheZeilen->hinzu(qr, ohne, neueNr);
                if (k == 1 && !leer(schluessel)) {
                    // The template's standing bookings follow it to its new number.
                    vb::weiterBeiFehler([&] {
                        db::Recordset dq = quelle.OpenRecordset(QStringLiteral("SELECT * FROM Dauerbuchungen WHERE VorlagenNr = ") + text,
                                                                db::dbOpenSnapshot);
                        db::Recordset dz = ziel.OpenRecordset(QStringLiteral("Dauerbuchungen"), db::dbOpenTable);
                        while (!dq.Eof()) {
                            vb::weiterBeiFehler([&] {
                                dz.AddNew();
                                felderKopieren(dq, dz);
                                dz.Fields(QStringLiteral("VorlagenNr")).setValue(neueNr);
                                dz.Fields(QStringLiteral("Status")).setValue(false);
                                dz.Update();
                            });
                            vb::weiterBeiFehler([&] {
                                if (dz.EditMode() != db::dbEditNone) dz.CancelUpdate();
                            });
                            dq.MoveNext();
                        }
                    });
                }
                qr.MoveNext();
            }
            zr.Close();
        } catch (const db::Fehler&) {
            // The kind stops where its table could not be read further; what was stored stays.
        }
        vb::weiterBeiFehler([&] { qr.Close(); });
    }

    // The accounts imported in this run point at their settlement positions by number: at the
    // positions' numbers in this client, or at none when theirs is not here. The number is the
    // client's own counter: positions taken in an earlier run, or made here, have other numbers
    // than in the source, so without the positions in this run an account's position is found
    // here by its content, as the duplicate check finds it. When the positions cannot be read,
    // the accounts stay as copied.
    bool positionenBekannt = positionenGelesen;
    if (!neueKonten.isEmpty() && !positionenGelesen)
        vb::weiterBeiFehler([&] {
            positionen = gleichePositionen(quelle, ziel);
            positionenBekannt = true;
        });
    if (!neueKonten.isEmpty() && positionenBekannt) {
        for (const QString& konto : neueKonten) {
            vb::weiterBeiFehler([&] {
                db::Recordset rs = ziel.OpenRecordset(QStringLiteral("SELECT Abrechnungsposition, AbrechnungspositionWiPlan FROM Konten WHERE KontoNr = '")
                                                          + QString(konto).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'"),
                                                      db::dbOpenDynaset);
                if (rs.Eof()) return;
                QList<QPair<QString, QVariant>> neu;
                for (const QString& f : {QStringLiteral("Abrechnungsposition"), QStringLiteral("AbrechnungspositionWiPlan")}) {
                    const QVariant alt = rs.Fields(f).Value();
                    if (leer(alt)) continue;
                    const auto it = positionen.constFind(schluesselText(alt));
                    const QVariant w = it == positionen.constEnd() ? QVariant() : *it;
                    if (schluesselText(w) != schluesselText(alt)) neu << qMakePair(f, w);
                }
                if (neu.isEmpty()) return;
                rs.Edit();
                for (const auto& [f, w] : std::as_const(neu)) rs.Fields(f).setValue(w);
                rs.Update();
            });
        }
    }
    // Once every kind is in: a row may name one of a kind copied after its own.
    for (int k = 0; k < kImportArten; ++k)
        fremdeBezuegeLeeren(ziel, QString::fromUtf8(kArten[k].tabelle), QString::fromUtf8(kArten[k].schluessel), kopiert[size_t(k)]);
    vb::weiterBeiFehler([&] { quelle.Close(); });
    if (abgebrochen) return std::nullopt;
    return z;
}

QString ImportZusammenfassung(const std::array<ImportZaehler, kImportArten>& z, int format, const std::array<bool, kImportArten>& arten)
{
    const QChar tab = QLatin1Char('\t');
    QString s = QStringLiteral("Folgende Daten wurden importiert:\r\rNeue Datensätze\tKopierfehler\tBereits vorhanden\tDaten\r");
    for (int k = 0; k < kImportArten; ++k) {
        if (!arten[size_t(k)] || !ImportArtMoeglich(k, format)) continue;
        const auto& c = z[size_t(k)];
        s += QString::number(c.neu) + tab + tab + QString::number(c.fehler) + tab + tab + QString::number(c.vorhanden) + tab + tab
             + ImportArtTexte()[k] + QLatin1Char('\r');
    }
    return s;
}
