/*
 * Proposes and carries out an increase of one kind of periodic amount over many flats.
 * VorschlagLesen reads a row per flat, VorschlagBerechnen puts the new values into the rows, and
 * Zaehlen counts what would change for the question to the user. From there the rows go either to
 * ErhoehungSchreiben, which writes the time lines, or to BriefVorbereiten, whose returned keys
 * feed BriefAbfrage and later BriefMarkenEntfernen. Both writers judge each flat again inside
 * their transaction, because the rows may be out of date by then. The kind travels through all of
 * this as an index into kArten.
 */
#include "gebaeude/erhoehung.h"

#include <cmath>

#include "core/bezuege.h"
#include "core/helfer.h"
#include "gebaeude/belegung.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/konvertierung.h"

namespace gebaeude {

namespace {

struct Art {
    QChar code;
    const char16_t* name;
};
// The position is the kind's index: kRuecklage, the test for 0 in AngeboteneMethoden and the limit
// of 4 in ErhoehungsPersonArt all rely on this order.
constexpr Art kArten[kErhoehungsArten] = {
    {u'I', u"Miete"}, {u'G', u"Garagenmiete"}, {u'H', u"Heizkosten"},
    {u'N', u"Nebenkosten"}, {u'A', u"Hausgeld"}, {u'R', u"Rücklage"},
};
constexpr int kRuecklage = 5;

// Null becomes 0, so the calculation treats an empty field and a stored zero alike.
double zahl(const QVariant& v) { return vb::IsNull(v) ? 0.0 : vb::CDbl(v); }

// Number text for SQL and for the stored settings: QString::number writes a decimal point whatever
// the locale. A value that is not negative gets a leading space, so 3.5 gives " 3.5" and -2 gives
// "-2"; LetzteEinstellungLesen trims it off again.
QString zahlText(double d)
{
    const QString t = QString::number(d, 'g', 15);
    return d < 0 ? t : QLatin1Char(' ') + t;
}

const QString kCr = QStringLiteral("\r");

// The flat's newest closed row and its open row of the kind, as stored.
void zeitlinieLesen(db::Database& d, ErhoehungsZeile& z, QChar code)
{
    // Cleared first, so that a missing closed or open row leaves empty values; the key 0 later
    // tells ErhoehungSchreiben that there is nothing to close.
    z.AltZeit = {};
    z.AltWert = {};
    z.AktZeit = {};
    z.AktWert = {};
    z.AktBelegungNr = 0;
    const QList<BelegungsZeile> linie = Zeitlinie(d, z.Nr, code);
    // The newest closed row: the greatest Bis; of two ending on one day the newer row.
    const BelegungsZeile* alt = nullptr;
    // The strict comparison keeps the first row met when two end on the same day, so the rule
    // above depends on Zeitlinie giving the newer row first.
    for (const BelegungsZeile& b : linie)
        if (!b.offen() && (!alt || b.Bis > alt->Bis)) alt = &b;
    if (alt) {
        z.AltZeit = alt->Bis;
        z.AltWert = alt->Wert;
    }
    if (const auto akt = OffeneZeile(d, z.Nr, code)) {
        z.AktZeit = akt->Von;
        z.AktWert = akt->Wert;
        z.AktBelegungNr = akt->Nr;
    }
}

// Whether the flat is still to be written as the proposal shows it, judged on its time line as
// stored now (the caller holds the write lock): not when the change date no longer follows its
// rows, as the proposal leaves out a row it draws yellow, nor when the open row the proposal
// showed is no longer the open row (another workstation raised or changed it meanwhile), nor
// for a flat another workstation has deleted since the proposal was read.
bool nochWieVorgeschlagen(db::Database& d, const ErhoehungsZeile& z, int art, const QDate& ab)
{
    // Needed on its own: a flat without any rows would pass the comparison below if the proposal
    // had shown no open row either, since key 0, empty date and zero amount all match.
    if (!BezugVorhanden(d, QStringLiteral("Belegung"), QStringLiteral("WohnungNr"), z.Nr)) return false;
    ErhoehungsZeile gespeichert;
    gespeichert.Nr = z.Nr;
    zeitlinieLesen(d, gespeichert, ErhoehungsArtCode(art));
    // Start and amount are compared besides the key, because a row edited in place keeps its key.
    return !Ausgelassen(gespeichert, ab) && gespeichert.AktBelegungNr == z.AktBelegungNr && gespeichert.AktZeit == z.AktZeit
           && gespeichert.AktWert == z.AktWert;
}

} // namespace

QChar ErhoehungsArtCode(int art) { return art >= 0 && art < kErhoehungsArten ? kArten[art].code : QChar(); }
QString ErhoehungsArtName(int art)
{
    return art >= 0 && art < kErhoehungsArten ? QString::fromUtf16(kArten[art].name) : QString();
}

// The list follows the values of Methode. Kind 0 gives true, true, true, false; kind 5 gives
// false, false, false, true.
QList<bool> AngeboteneMethoden(int art)
{
    const bool ruecklage = art == kRuecklage;
    return {!ruecklage, !ruecklage, art == 0, ruecklage};
}

// The reserve is switched to the split before the last test, so it also gets the building as its
// flat choice: kind 5 with Betrag and Aktuelle ends as Miteigentum and Gebaeude. Kind 2 with
// Mietspiegel falls back to Prozentual and keeps its flat choice.
void OptionenRegeln(ErhoehungsOptionen& o)
{
    const QList<bool> angeboten = AngeboteneMethoden(o.art);
    if (o.methode == Methode::Mietspiegel && !angeboten[2]) o.methode = Methode::Prozentual;
    if (o.art == kRuecklage) o.methode = Methode::Miteigentum;
    if (o.methode == Methode::Miteigentum) {
        if (!angeboten[3]) o.methode = Methode::Prozentual;
        o.wohnungen = WohnungsWahl::Gebaeude;
    }
}

QList<ErhoehungsZeile> VorschlagLesen(db::Database& d, const ErhoehungsOptionen& o, int objektNr, int wohnungNr)
{
    // The LEFT JOIN keeps flats without a building; their MietspiegelObjekt is Null and is read as
    // 0.
    QString sql = QStringLiteral("SELECT Wohnung.Nr, Wohnung.Suchname, Wohnung.Wohnfläche, Wohnung.Mietspiegel, "
                                 "Objekt.Mietspiegel AS MietspiegelObjekt, Wohnung.Miteigentumsanteil "
                                 "FROM Wohnung LEFT JOIN Objekt ON Wohnung.ObjektNr = Objekt.Nr");
    // WohnungsWahl::Alle adds no condition and so reads the flats of every building.
    if (o.wohnungen == WohnungsWahl::Aktuelle) sql += QStringLiteral(" WHERE Wohnung.Nr = %1").arg(wohnungNr);
    else if (o.wohnungen == WohnungsWahl::Gebaeude) sql += QStringLiteral(" WHERE Wohnung.ObjektNr = %1").arg(objektNr);
    sql += QStringLiteral(" ORDER BY Wohnung.ObjektNr, Wohnung.WohnungNr, Wohnung.Nr");
    const QChar code = ErhoehungsArtCode(o.art);
    QList<ErhoehungsZeile> zeilen;
    db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        ErhoehungsZeile z;
        z.Nr = rs.Fields(0).Value().toInt();
        z.Suchname = rs.Fields(1).Value().toString();
        z.Wohnflaeche = zahl(rs.Fields(2).Value());
        z.Mietspiegel = zahl(rs.Fields(3).Value());
        z.MietspiegelObjekt = zahl(rs.Fields(4).Value());
        z.Miteigentumsanteil = zahl(rs.Fields(5).Value());
        zeilen.append(z);
    }
    rs.Close();
    // The time lines are read in a second pass, after the flat recordset is closed, because each
    // flat runs queries of its own.
    for (ErhoehungsZeile& z : zeilen) {
        zeitlinieLesen(d, z, code);
        if (const auto person = OffeneZeile(d, z.Nr, ErhoehungsPersonArt(o.art))) z.AktAdressNr = person->AdressNr;
    }
    return zeilen;
}

// The enum value is handed on as a plain number, so the numbering of ErhoehungsRundung has to stay
// in step with what GanzeEinheitenRunden expects.
vb::Currency ErhoehungRunden(vb::Currency wert, ErhoehungsRundung rundung)
{
    return GanzeEinheitenRunden(wert, int(rundung));
}

// A fraction of the current value: from 500 to 520 gives 0.04. With no current or no new value the
// result is 0, which also keeps the division away from zero.
double AktErhoehung(const ErhoehungsZeile& z)
{
    if (z.NeuWert == vb::Currency() || z.AktWert == vb::Currency()) return 0;
    return (z.NeuWert - z.AktWert) / z.AktWert;
}

// Starts each row afresh, so a new value the user typed into a row is lost when this runs again.
void VorschlagBerechnen(QList<ErhoehungsZeile>& zeilen, const ErhoehungsOptionen& o, double prozent, vb::Currency betrag)
{
    const vb::Currency null;
    // The shares are summed over the rows in the list, not taken from a fixed total. An amount of
    // 1000 over shares of 200 and 300 gives 400 and 600, which is why OptionenRegeln ties this
    // method to one whole building.
    double anteile = 0;
    if (o.methode == Methode::Miteigentum && betrag > null)
        for (const ErhoehungsZeile& z : zeilen) anteile += z.Miteigentumsanteil;
    for (ErhoehungsZeile& z : zeilen) {
        z.AltErhoehung = 0;
        z.AktErhoehung = 0;
        z.NeuWert = null;
        if (z.AltWert != null && z.AktWert != null) z.AltErhoehung = (z.AktWert - z.AltWert) / z.AltWert;
        switch (o.methode) {
        case Methode::Prozentual:
            // 3.5 per cent on 400 gives 400 + 400 * 0.035 = 414. A flat without a current value
            // has no base and gets no proposal.
            if (prozent != 0 && z.AktWert != null) z.NeuWert = z.AktWert + z.AktWert * (prozent / 100.0);
            break;
        case Methode::Betrag:
            // The amount is the new value itself, not an addition to the old one, so a flat
            // without an open row gets it too.
            z.NeuWert = betrag;
            break;
        case Methode::Mietspiegel: {
            // The flat's own rate goes before the building's, and 0 counts as not entered. 60
            // square metres at a rate of 8.5 give 510.
            const double satz = z.Mietspiegel != 0 ? z.Mietspiegel : z.MietspiegelObjekt;
            if (z.Wohnflaeche != 0 && satz > 0) z.NeuWert = vb::Currency::fromDouble(z.Wohnflaeche * satz);
            break;
        }
        case Methode::Miteigentum:
            if (anteile > 0 && betrag > null && z.Miteigentumsanteil != 0) z.NeuWert = betrag * (z.Miteigentumsanteil / anteile);
            break;
        }
        // A row without a proposal skips the rounding and keeps an increase of 0; NimmtTeil then
        // leaves it out.
        if (z.NeuWert == null) continue;
        z.NeuWert = ErhoehungRunden(z.NeuWert, o.rundung);
        z.AktErhoehung = AktErhoehung(z);
    }
}

bool NimmtTeil(const ErhoehungsZeile& z) { return z.NeuWert > vb::Currency(); }

// The open row is closed on the day before ab, so it must have started earlier: a row from 1 July
// blocks a change from 1 July, which would end it on 30 June, but not one from 2 July. A missing
// row has an invalid date and blocks nothing.
bool Ausgelassen(const ErhoehungsZeile& z, const QDate& ab)
{
    return (z.AktZeit.isValid() && z.AktZeit >= ab) || (z.AltZeit.isValid() && z.AltZeit >= ab);
}

// Counts by the values in the proposal. The writers check the stored rows again, so they may
// change fewer flats than the question named.
Zaehlung Zaehlen(const QList<ErhoehungsZeile>& zeilen, const QDate& ab)
{
    Zaehlung n;
    for (const ErhoehungsZeile& z : zeilen) {
        if (!NimmtTeil(z)) continue;
        if (Ausgelassen(z, ab)) ++n.ausgelassen;
        else ++n.zuAendern;
    }
    return n;
}

namespace {
QString ausgelassenText(int j)
{
    return QStringLiteral("Bei %1 Wert(en) liegt das Änderungsdatum vor dem letzten Belegungsdatum.").arg(j) + kCr
        + QStringLiteral("Die Zeilen dazu sind mit gelbem Hintergrund gekennzeichnet.") + kCr;
}
} // namespace

QString KeineWerteMeldung(const Zaehlung& z)
{
    QString t = QStringLiteral("Es wurden keine zu ändernden Werte festgestellt!");
    if (z.ausgelassen > 0) t += kCr + kCr + ausgelassenText(z.ausgelassen);
    return t;
}

QString ErhoehungsFrage(const Zaehlung& z, bool brief)
{
    QString t = QStringLiteral("Es wurden %1 zu ändernde Werte festgestellt.").arg(z.zuAendern) + kCr;
    if (z.ausgelassen > 0) t += kCr + ausgelassenText(z.ausgelassen);
    return t + kCr + QStringLiteral("Sollen die Angaben jetzt ")
        + (brief ? QStringLiteral("an die Briefausgabe übergeben") : QStringLiteral("in eine Erhöhung umgesetzt"))
        + QStringLiteral(" werden?");
}

// Returns true once the transaction is committed, even if every row was left out on the second
// check.
bool ErhoehungSchreiben(db::Database& d, const QList<ErhoehungsZeile>& zeilen, int art, const QDate& ab)
{
    const QString code = db::sql::literal(QString(ErhoehungsArtCode(art)));
    try {
        // Begun before the first check, so that the stored rows are judged and changed within the
        // same transaction.
        db::Transaktion t;
        for (const ErhoehungsZeile& z : zeilen) {
            if (!NimmtTeil(z) || Ausgelassen(z, ab) || !nochWieVorgeschlagen(d, z, art, ab)) continue;
            // Without an open row there is nothing to close and only the new row is added.
            // Otherwise a change from 1 July ends the old row on 30 June, so the two periods meet
            // without gap or overlap.
            if (z.AktBelegungNr > 0)
                d.Execute(QStringLiteral("UPDATE Belegung SET Bis = %1 WHERE Nr = %2 AND Bis IS NULL")
                              .arg(SQLDatum(ab.addDays(-1)))
                              .arg(z.AktBelegungNr),
                          db::dbFailOnError);
            d.Execute(QStringLiteral("INSERT INTO Belegung (Art, Wert, Von, WohnungNr) VALUES(%1,%2,%3,%4)")
                          .arg(code, zahlText(z.NeuWert.toDouble()), SQLDatum(ab))
                          .arg(z.Nr),
                      db::dbFailOnError);
        }
        t.commit();
        return true;
    } catch (const vb::NummerFehler& f) {
        // The transaction object lives inside the try block and is gone by now, so it is not held
        // open while the message waits for the user.
        ui::MsgBox(QStringLiteral("Die Erhöhung wurde nicht gespeichert.") + kCr + vb::fehlerZeilen(f), ui::vbOKOnly);
        return false;
    }
}

// Leaves the amounts in the time lines as they are. It adds only the "Ö" rows, which share the
// table Belegung with them, and fills the planning fields of Wohnung.
QList<int> BriefVorbereiten(db::Database& d, const QList<ErhoehungsZeile>& zeilen, int art, const QDate& ab, const QDate& frist)
{
    QList<int> marken;
    try {
        db::Transaktion t;
        for (const ErhoehungsZeile& z : zeilen) {
            if (!NimmtTeil(z) || Ausgelassen(z, ab) || !nochWieVorgeschlagen(d, z, art, ab)) continue;
            // The letter goes to the flat's person as stored now, who may have changed since the
            // proposal was read (the proposal does not show the addressee). A flat without one (a
            // vacancy) gets no letter, but its planned increase.
            const auto person = OffeneZeile(d, z.Nr, ErhoehungsPersonArt(art));
            QVariant adresse = person ? person->AdressNr : QVariant();
            // An address that is no longer found is treated like a vacancy, so no mark is left
            // pointing to it.
            if (!BezugVorhanden(d, QStringLiteral("Belegung"), QStringLiteral("AdressNr"), adresse)) adresse = QVariant();
            if (!vb::IsNull(adresse)) {
                // Added through a recordset rather than by INSERT because the key of the new row
                // is needed: after Update the recordset is not on the added row, and only the
                // bookmark from LastModified leads there.
                db::Recordset rs = d.OpenRecordset(QStringLiteral("Belegung"), db::dbOpenTable);
                rs.AddNew();
                rs.Fields(QStringLiteral("Art")).setValue(QStringLiteral("Ö"));
                rs.Fields(QStringLiteral("Wert")).setValue(QVariant::fromValue(z.NeuWert));
                rs.Fields(QStringLiteral("AdressNr")).setValue(adresse);
                rs.Fields(QStringLiteral("WohnungNr")).setValue(z.Nr);
                rs.Update();
                rs.setBookmark(rs.LastModified());
                marken.append(rs.Fields(QStringLiteral("Nr")).Value().toInt());
                rs.Close();
            }
            // Runs with or without a mark. The kind is stored by its name, not its code letter,
            // and a missing deadline is written as Null.
            d.Execute(QStringLiteral("UPDATE Wohnung SET ErhöhungGeplant = %1, ErhöhungArt = %2, ErhöhungZustimmfrist = %3, "
                                     "ErhöhungAb = %4 WHERE Nr = %5")
                          .arg(zahlText(z.NeuWert.toDouble()), db::sql::literal(ErhoehungsArtName(art)),
                               frist.isValid() ? SQLDatum(frist) : QStringLiteral("Null"), SQLDatum(ab))
                          .arg(z.Nr),
                      db::dbFailOnError);
        }
        t.commit();
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Die Angaben für das Erhöhungsschreiben wurden nicht gespeichert.") + kCr + vb::fehlerZeilen(f),
                   ui::vbOKOnly);
        // The keys gathered so far belong to rows that were not kept, so none of them may reach
        // the caller.
        return {};
    }
    return marken;
}

// The tables are joined by WHERE conditions, so a mark whose flat has no building or whose address
// has no account yields no row.
QString BriefAbfrage(const QList<int>& marken)
{
    QStringList nummern;
    for (int n : marken) nummern << QString::number(n);
    // An empty list would give IN (), which is not valid SQL.
    if (nummern.isEmpty()) nummern << QStringLiteral("0");
    return QStringLiteral("SELECT Wohnung.*, Personenkonten.*, Objekt.* FROM Belegung, Wohnung, Personenkonten, Objekt "
                          "WHERE Belegung.Art = 'Ö' AND Belegung.WohnungNr = Wohnung.Nr "
                          "AND Belegung.AdressNr = Personenkonten.AdressNr AND Wohnung.ObjektNr = Objekt.Nr "
                          "AND Belegung.Nr IN (%1) ORDER BY Belegung.Nr")
        .arg(nummern.join(QLatin1Char(',')));
}

// The condition on Art keeps the amount and person rows of the same table out of reach, whatever
// keys are passed. An empty list ends early, as IN () would be a syntax error.
void BriefMarkenEntfernen(db::Database& d, const QList<int>& marken)
{
    if (marken.isEmpty()) return;
    QStringList nummern;
    for (int n : marken) nummern << QString::number(n);
    d.Execute(QStringLiteral("DELETE * FROM Belegung WHERE Art = 'Ö' AND Nr IN (%1)").arg(nummern.join(QLatin1Char(','))),
              db::dbFailOnError);
}

// Method 0, rounding 1, 3.5 per cent, amount 0 and no dates give "0;1; 3.5; 0;;", as an invalid
// date turns into empty text.
QString LetzteEinstellungText(const LetzteEinstellung& e)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(e.methode)
        .arg(e.rundung)
        .arg(zahlText(e.prozent), zahlText(e.betrag), e.ab.toString(format), e.frist.toString(format));
}

void LetzteEinstellungLesen(const QString& text, LetzteEinstellung& e)
{
    if (text.trimmed().isEmpty()) return;
    const QStringList teile = text.split(QLatin1Char(';'));
    // A part beyond the end counts as empty and fails its conversion, so a shorter text leaves the
    // later settings as they were.
    auto teil = [&](int i) { return i < teile.size() ? teile[i].trimmed() : QString(); };
    bool ok = false;
    if (int v = teil(0).toInt(&ok); ok) e.methode = v;
    if (int v = teil(1).toInt(&ok); ok) e.rundung = v;
    if (double v = teil(2).toDouble(&ok); ok) e.prozent = v;
    if (double v = teil(3).toDouble(&ok); ok) e.betrag = v;
    if (QDate v = QDate::fromString(teil(4), QStringLiteral("dd.MM.yyyy")); v.isValid()) e.ab = v;
    if (QDate v = QDate::fromString(teil(5), QStringLiteral("dd.MM.yyyy")); v.isValid()) e.frist = v;
}

} // namespace gebaeude
