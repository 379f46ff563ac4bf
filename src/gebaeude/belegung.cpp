/*
 * Reads and changes the dated rows that tell who or what a flat holds for each kind. The lookups
 * share one ordered query, so "newest" means the same row in each of them, and the SQL conditions
 * repeat that order for queries over many flats. WechselSchreiben closes the newest row and adds
 * the next one in a single transaction. Corrections and deletions instead pass the values the
 * window showed to the shared record functions, which compare them with the stored row.
 */
#include "gebaeude/belegung.h"

#include "core/bezuege.h"
#include "core/helfer.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/konvertierung.h"

namespace gebaeude {

namespace {

// A letter's position plus one is its kind number: E at index 1 is kind 2, N at index 8 is kind 9.
// The leading blank only fills index 0, so reordering the letters would change the meaning of
// stored rows.
const QString kArten = QStringLiteral(" EMIGHARN");

BelegungsZeile zeileLesen(const db::Recordset& rs)
{
    BelegungsZeile z;
    z.Nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
    z.Von = vb::DatumOderLeer(rs.Fields(QStringLiteral("Von")).Value());
    z.Bis = vb::DatumOderLeer(rs.Fields(QStringLiteral("Bis")).Value());
    z.AdressNr = rs.Fields(QStringLiteral("AdressNr")).Value();
    // A Null flag counts as not vacant and a Null amount below as zero, while AdressNr stays a
    // variant so that Null remains distinct from a number.
    z.Leerstand = vb::CBool(vb::IsNull(rs.Fields(QStringLiteral("Leerstand")).Value()) ? QVariant(false)
                                                                                       : rs.Fields(QStringLiteral("Leerstand")).Value());
    const QVariant w = rs.Fields(QStringLiteral("Wert")).Value();
    z.Wert = vb::IsNull(w) ? vb::Currency() : vb::CCur(w);
    return z;
}

// `zusatz` is appended directly after the kind, so it must be empty or begin with " AND". Callers
// that take the first element rely on the descending order here.
QList<BelegungsZeile> lesen(db::Database& d, int wohnungNr, QChar art, const QString& zusatz)
{
    const QString sql = QStringLiteral("SELECT * FROM Belegung WHERE WohnungNr = %1 AND Art = %2%3 ORDER BY Von DESC, Nr DESC")
                            .arg(wohnungNr)
                            .arg(db::sql::literal(QString(art)), zusatz);
    QList<BelegungsZeile> zeilen;
    db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) zeilen.append(zeileLesen(rs));
    return zeilen;
}

QString zeilenumbruch() { return QStringLiteral("\r"); }

} // namespace

QChar BelegungsArt(int datenart)
{
    return datenart >= 2 && datenart <= 9 ? kArten.at(datenart - 1) : QChar();
}

int Datenart(QChar art)
{
    // The blank is excluded by hand because it would be found at index 0. Lower-case letters are
    // accepted: 'm' is found at index 2 and gives 3.
    const int i = art == QLatin1Char(' ') ? -1 : kArten.indexOf(art.toUpper());
    return i >= 1 ? i + 1 : 0;
}

QList<BelegungsZeile> Zeitlinie(db::Database& d, int wohnungNr, QChar art)
{
    return lesen(d, wohnungNr, art, QString());
}

std::optional<BelegungsZeile> NeuesteZeile(db::Database& d, int wohnungNr, QChar art)
{
    const auto zeilen = lesen(d, wohnungNr, art, QString());
    if (zeilen.isEmpty()) return std::nullopt;
    return zeilen.first();
}

// Closed rows are filtered out before the newest is taken, so an older open row is found even when
// a later one has already ended.
std::optional<BelegungsZeile> OffeneZeile(db::Database& d, int wohnungNr, QChar art)
{
    const auto zeilen = OffeneZeilen(d, wohnungNr, art);
    if (zeilen.isEmpty()) return std::nullopt;
    return zeilen.first();
}

QList<BelegungsZeile> OffeneZeilen(db::Database& d, int wohnungNr, QChar art)
{
    return lesen(d, wohnungNr, art, QStringLiteral(" AND Bis IS NULL"));
}

// `alias` must be the name the outer query uses for Belegung, since the subquery refers back to
// its flat and kind. Ordering by Nr as well matters because TOP 1 in Jet also returns ties, and
// the comparison needs a single value.
QString NeuesteZeileBedingung(const QString& alias)
{
    return QStringLiteral("(%1.Nr = (SELECT TOP 1 X.Nr FROM Belegung AS X WHERE X.WohnungNr = %1.WohnungNr "
                          "AND X.Art = %1.Art ORDER BY X.Von DESC, X.Nr DESC))")
        .arg(alias);
}

// The test for an empty Bis sits inside the subquery: outside it, a flat whose newest row is
// closed would yield no row, even with an older one open.
QString OffeneZeileBedingung(const QString& alias)
{
    return QStringLiteral("(%1.Nr = (SELECT TOP 1 X.Nr FROM Belegung AS X WHERE X.WohnungNr = %1.WohnungNr "
                          "AND X.Art = %1.Art AND X.Bis IS NULL ORDER BY X.Von DESC, X.Nr DESC))")
        .arg(alias);
}

QDate FruehesterWechsel(db::Database& d, int wohnungNr, QChar art)
{
    const auto neueste = NeuesteZeile(d, wohnungNr, art);
    return neueste && neueste->Von.isValid() ? neueste->Von.addDays(1) : QDate();
}

QString NeueBelegungFehler(const vb::NummerFehler& f)
{
    return QStringLiteral("Fehler beim Erzeugen der neuen Belegung!") + zeilenumbruch() + vb::fehlerZeilen(f);
}

// With a newest row from 01.01.2024 and `ab` 01.04.2024, the old row gets Bis 31.03.2024 and the
// new one Von 01.04.2024. On an empty line only the new row is written. An unknown kind or an
// invalid date returns false without a message.
bool WechselSchreiben(db::Database& d, int wohnungNr, int datenart, const QDate& ab, const NeueBelegung& neu)
{
    const QChar art = BelegungsArt(datenart);
    if (art.isNull() || !ab.isValid()) return false;
    const QString fehlerAlt = QStringLiteral("Fehler beim Aktualisieren der vorhergehenden Belegung!");
    const QString fehlerNeu = QStringLiteral("Fehler beim Erzeugen der neuen Belegung!");
    // Points to the text of the step in progress; the catch block compares the address to choose
    // the message, so it must be moved before each step that can throw.
    const QString* schritt = &fehlerAlt;
    try {
        db::Transaktion t;
        // The flat and the person as stored now: the window's lists were read before another
        // workstation may have deleted either. Nothing is written then, and the new row's
        // failure says why.
        schritt = &fehlerNeu;
        Feldwerte bezuege{qMakePair(QStringLiteral("WohnungNr"), QVariant(wohnungNr))};
        // A person is checked only when the new row will name one: value kinds and a vacancy of
        // kind 3 have none.
        if (istPersonenart(datenart) && !(datenart == 3 && neu.Leerstand)) bezuege << qMakePair(QStringLiteral("AdressNr"), neu.AdressNr);
        BezuegePruefen(d, QStringLiteral("Belegung"), bezuege);
        schritt = &fehlerAlt;
        if (const auto neueste = NeuesteZeile(d, wohnungNr, art)) {
            // The start date itself is refused too, as the old row would then end a day before it
            // began. The rollback comes before the message so that the transaction is not held
            // open while the box waits.
            if (neueste->Von.isValid() && ab <= neueste->Von) {
                t.rollback();
                ui::MsgBox(QStringLiteral("Das Wechseldatum muss nach dem Beginn der bisherigen Belegung (%1) liegen.")
                               .arg(neueste->Von.toString(QStringLiteral("dd.MM.yyyy"))),
                           ui::vbOKOnly);
                return false;
            }
            d.Execute(QStringLiteral("UPDATE Belegung SET Bis = %1 WHERE Nr = %2").arg(SQLDatum(ab.addDays(-1))).arg(neueste->Nr),
                      db::dbFailOnError);
        }
        schritt = &fehlerNeu;
        // The first argument is the name of the one column that differs between value, vacancy and
        // person rows. Bis is not listed, which leaves the new row open.
        const QString kopf = QStringLiteral("INSERT INTO Belegung (WohnungNr, %1, Von, Art) VALUES(%2,%3,%4,%5)");
        const QString von = SQLDatum(ab), artText = db::sql::literal(QString(art));
        if (!istPersonenart(datenart))
            d.Execute(kopf.arg(QStringLiteral("Wert")).arg(wohnungNr).arg(db::sql::literal(QVariant::fromValue(neu.Wert)), von, artText),
                      db::dbFailOnError);
        else if (datenart == 3 && neu.Leerstand)
            d.Execute(kopf.arg(QStringLiteral("Leerstand")).arg(wohnungNr).arg(QStringLiteral("TRUE"), von, artText), db::dbFailOnError);
        else
            d.Execute(kopf.arg(QStringLiteral("AdressNr")).arg(wohnungNr).arg(QString::number(vb::CLng(neu.AdressNr)), von, artText),
                      db::dbFailOnError);
        t.commit();
        return true;
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(schritt == &fehlerNeu ? NeueBelegungFehler(f) : *schritt + zeilenumbruch() + vb::fehlerZeilen(f), ui::vbOKOnly);
        return false;
    }
}

namespace {
// Turns an invalid date into Null, the form an open end has in the table, for both comparing and
// writing.
QVariant datumOderNull(const QDate& t) { return t.isValid() ? QVariant(t) : QVariant(); }
// The row is known by its start and by whom or what it holds.
Feldwerte kennzeichen(const BelegungsZeile& z)
{
    return {qMakePair(QStringLiteral("Von"), datumOderNull(z.Von)), qMakePair(QStringLiteral("AdressNr"), z.AdressNr),
            qMakePair(QStringLiteral("Leerstand"), z.Leerstand), qMakePair(QStringLiteral("Wert"), QVariant::fromValue(z.Wert))};
}
} // namespace

// Unchanged dates are left out of the write, so a correction of Von does not overwrite a Bis
// stored by someone else in the meantime.
Satzschreiben ZeileKorrigieren(db::Database& d, const BelegungsZeile& gezeigt, const QDate& von, const QDate& bis)
{
    const auto datum = datumOderNull;
    Feldwerte wasGezeigt = kennzeichen(gezeigt), werte;
    if (von != gezeigt.Von) werte << qMakePair(QStringLiteral("Von"), datum(von));
    if (bis != gezeigt.Bis) {
        // The shown Bis joins the comparison only when Bis itself is to change; Von, person,
        // vacancy and amount are compared in any case.
        wasGezeigt << qMakePair(QStringLiteral("Bis"), datum(gezeigt.Bis));
        werte << qMakePair(QStringLiteral("Bis"), datum(bis));
    }
    // With nothing to change the call reports success without touching the database, so it does
    // not tell whether the row still exists.
    if (werte.isEmpty()) return Satzschreiben::geschrieben;
    return FelderSchreiben(d, QStringLiteral("Belegung"), QStringLiteral("Nr"), gezeigt.Nr, wasGezeigt, werte);
}

// Unlike a correction, a deletion compares Bis in every case, so a row closed since it was shown
// no longer matches.
Satzschreiben ZeileLoeschen(db::Database& d, const BelegungsZeile& gezeigt)
{
    // The occupancy's readings and time values go with it: no window reaches them once it is gone,
    // and no settlement counts them.
    return SatzLoeschen(d, QStringLiteral("Belegung"), QStringLiteral("Nr"), gezeigt.Nr,
                        kennzeichen(gezeigt) << qMakePair(QStringLiteral("Bis"), datumOderNull(gezeigt.Bis)), [&] {
                            d.Execute(QStringLiteral("DELETE * FROM Verbrauchswerte WHERE BelegungNr = %1").arg(gezeigt.Nr), db::dbFailOnError);
                        });
}

} // namespace gebaeude
