/*
 * Compares a stored row with what the caller says was shown, and writes or deletes it only when
 * all of that still matches. FelderSchreiben reads the row anew, checks each shown field through
 * WieGezeigt and then sets the new values within one edit. SatzLoeschen opens a transaction, calls
 * FelderSchreiben without fields to write, as the comparison alone, and deletes afterwards. Engine
 * errors caused by another workstation become a result value; other errors go on to the caller.
 */
#include "core/satzschreiben.h"

#include <stdexcept>

#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"
#include "platform/vb/currency.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

namespace {

bool istText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
bool istSchalter(const QVariant& v) { return v.typeId() == QMetaType::Bool; }

// QVariant has no built-in way from the custom type Currency to a double, so the value is unpacked
// first.
double alsZahl(const QVariant& v) { return v.typeId() == qMetaTypeId<vb::Currency>() ? v.value<vb::Currency>().toDouble() : v.toDouble(); }
bool alsSchalter(const QVariant& v) { return istSchalter(v) ? v.toBool() : vb::IstZahlwert(v) ? alsZahl(v) != 0 : !v.toString().isEmpty(); }

bool enthaelt(const Feldwerte& werte, const QString& name)
{
    for (const auto& [n, w] : werte)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

bool VonAnderemArbeitsplatz(int nummer)
{
    return nummer == db::errGesperrt || nummer == db::errGesperrtSpeichern || nummer == db::errGleichzeitigGeaendert;
}

bool WieGezeigt(const QVariant& gespeichert, const QVariant& gezeigt)
{
    if (vb::IsNull(gespeichert)) {
        if (vb::IsNull(gezeigt)) return true;
        if (istText(gezeigt)) return gezeigt.toString().isEmpty();
        if (istSchalter(gezeigt)) return !gezeigt.toBool();
        if (vb::IstZahlwert(gezeigt)) return alsZahl(gezeigt) == 0;
        return false;
    }
    // Not the mirror of the case above: a stored Null matches a shown 0, but a stored 0 does not
    // match a Null the window kept.
    if (vb::IsNull(gezeigt)) return istText(gespeichert) && gespeichert.toString().isEmpty();
    // Must come before the numbers: a stored -1 and a shown True agree here, as both are not 0,
    // while by number True would be 1.
    if (istSchalter(gespeichert) || istSchalter(gezeigt)) return alsSchalter(gespeichert) == alsSchalter(gezeigt);
    if (vb::IstZahlwert(gespeichert) && vb::IstZahlwert(gezeigt)) return alsZahl(gespeichert) == alsZahl(gezeigt);
    if (istText(gespeichert) || istText(gezeigt)) return gespeichert.toString() == gezeigt.toString();
    return gespeichert == gezeigt;
}

Satzschreiben FelderSchreiben(db::Database& d, const QString& tabelle, const QString& schluessel, qint64 nr, const Feldwerte& gezeigt,
                              const Feldwerte& werte)
{
    // Checked before the row is read, so a caller's mistake leaves the database untouched.
    for (const auto& [name, wert] : werte)
        if (!enthaelt(gezeigt, name)) throw std::logic_error("FelderSchreiben: no shown value of " + name.toStdString());
    if (werte.isEmpty() && gezeigt.isEmpty()) return Satzschreiben::geschrieben;
    QStringList namen;
    // A field in both lists is selected once, also when its case differs: "Ort" and "ORT" give the
    // one column [Ort].
    for (const Feldwerte* liste : {&gezeigt, &werte})
        for (const auto& [name, wert] : *liste)
            if (!namen.contains(QStringLiteral("[") + name + QStringLiteral("]"), Qt::CaseInsensitive))
                namen << QStringLiteral("[") + name + QStringLiteral("]");
    const bool schreiben = !werte.isEmpty();
    db::Recordset rs;
    try {
        rs = d.OpenRecordset(QStringLiteral("SELECT ") + namen.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + tabelle + QStringLiteral("] WHERE [")
                                 + schluessel + QStringLiteral("] = ") + QString::number(nr),
                             db::dbOpenDynaset, db::dbSeeChanges, programm().SatzsperreModus);
        if (rs.Eof()) {
            rs.Close();
            return Satzschreiben::fehlt;
        }
        // Edit reads the row as it is stored now (and, locking pessimistically, holds it): what
        // is compared is what the write would change.
        if (schreiben) rs.Edit();
        // All comparisons come before the first setValue, so a difference in the last field leaves
        // only the edit to cancel.
        for (const auto& [name, wert] : gezeigt)
            if (!WieGezeigt(rs.Fields(name).Value(), wert)) {
                if (schreiben) rs.CancelUpdate();
                rs.Close();
                return Satzschreiben::veraltet;
            }
        if (schreiben) {
            for (const auto& [name, wert] : werte) rs.Fields(name).setValue(wert);
            // Until here the new values stand only in the edit; a value refused above skips this
            // line and the row stays as it was.
            rs.Update();
        }
        rs.Close();
        return Satzschreiben::geschrieben;
    } catch (const vb::NummerFehler& f) {
        // A recordset left in its edit would keep the row's lock until the client is closed.
        if (rs) vb::weiterBeiFehler([&] { rs.Close(); });
        // The row can vanish after the Eof test, when Edit or a field access meets it; that counts
        // as missing too.
        if (f.nummer == db::errDatensatzGeloescht || f.nummer == db::errKeinAktuellerDatensatz) return Satzschreiben::fehlt;
        if (VonAnderemArbeitsplatz(f.nummer)) return Satzschreiben::gesperrt;
        throw;
    }
}

Satzschreiben SatzLoeschen(db::Database& d, const QString& tabelle, const QString& schluessel, qint64 nr, const Feldwerte& gezeigt,
                           const std::function<void()>& abhaengige)
{
    try {
        // The write lock from the comparison on: no other workstation changes the row in between.
        db::Transaktion t;
        // An empty `gezeigt` compares nothing and still gives `geschrieben`, so the row would be
        // deleted unchecked. Any other result leaves before the commit.
        const Satzschreiben s = FelderSchreiben(d, tabelle, schluessel, nr, gezeigt, {});
        if (s != Satzschreiben::geschrieben) return s;
        if (abhaengige) abhaengige();
        // A row another workstation holds is refused here (3260).
        d.Execute(QStringLiteral("DELETE * FROM [") + tabelle + QStringLiteral("] WHERE [") + schluessel + QStringLiteral("] = ")
                      + QString::number(nr),
                  db::dbFailOnError);
        t.commit();
        return Satzschreiben::geschrieben;
    } catch (const vb::NummerFehler& f) {
        // Also reached when `abhaengige` meets a held row: its error skips the commit like one
        // from the DELETE itself.
        if (VonAnderemArbeitsplatz(f.nummer)) return Satzschreiben::gesperrt;
        throw;
    }
}
