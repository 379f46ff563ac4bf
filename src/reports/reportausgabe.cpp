/*
 * Prints one report through the print engine, from a recordset or a grid, to printer, preview or
 * export, or opens it in the designer. ReportAusgeben() makes one Lauf, whose ausfuehren() defines
 * all names with sample values, starts the print, settles target and copies, sorts again if asked,
 * and then hands over the data record by record. Lists without a group pass columns as table
 * fields; otherwise they go over as variables, and account sheets and dunning letters add a second
 * recordset with the rows of each main record. The shared print record steers the run throughout,
 * and the returns of ausfuehren() go through ende(), which closes what is open.
 */
#include "reports/reportausgabe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <unistd.h>

#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "posting/journalsql.h"
#include "posting/kontosaldo.h"
#include "posting/opabfragen.h"
#include "reports/briefvorlage.h"
#include "platform/print/engine.h"
#include "platform/print/typen.h"
#include "platform/print/werte.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"

namespace berichte {

using namespace druck;

namespace {

// A column named by AS keeps that name: the engine reports a table for a subquery's column too,
// and such a column would take the name of that table's own field in the same row ("Belegung.Von"
// for the date a value applies from, beside the occupancy's own "Belegung.Von").
bool mitTabelle(const db::Field& f)
{
    // An expression has no source table, so it can only go by its own name.
    if (f.SourceTable().isEmpty()) return false;
    const QString name = f.Name();
    // The name may come bare or already with its table, and both count as not renamed. "Von" or
    // "Belegung.Von" from Belegung.Von gives true; the same field selected AS Beginn gives false
    // and stays "Beginn".
    return name.compare(f.SourceField(), Qt::CaseInsensitive) == 0
        || name.compare(f.SourceTable() + u'.' + f.SourceField(), Qt::CaseInsensitive) == 0;
}

}  // namespace

namespace {

const QString kUeberschrift = QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!\r\r");

// Works on a copy, because BriefvorlageFuellen changes the text it is given and the template is
// needed unfilled for the next record.
QString briefvorlageGefuellt(const QString& rtf, const db::Recordset& zeile)
{
    QString text = rtf;
    BriefvorlageFuellen(text, zeile);
    return text;
}

// The one place that holds the exchangeable filler. It starts with briefvorlageGefuellt;
// setBriefvorlagenfueller() replaces it for all later outputs.
Briefvorlagenfueller& fueller()
{
    static Briefvorlagenfueller f = briefvorlageGefuellt;
    return f;
}

// One column of the main source as handed to the engine.
struct Spalte {
    QString name;
    int typ = 0;        // engine type
    // Kept beside the engine type because feldwert() converts by the recordset type.
    int daoTyp = 0;     // recordset fields
    // Position in the grid or in the recordset's field collection. It can differ from the position
    // in m_spalten, where columns without an engine type are left out.
    int index = 0;
    QString format;     // grid columns
    // The grid's own type code. Codes 3 and 5 to 8 all become numeric for the engine, but
    // rasterwert() must still recognise 3 as money.
    int rasterTyp = 0;
};

// Maps the grid's type codes to engine types. 0 means the engine gets no such column:
// spaltenErmitteln() drops it.
int rasterTypcode(int typ)
{
    switch (typ) {
    case 9: return LL_TEXT;
    case 3: case 5: case 6: case 7: case 8: return LL_NUMERIC;
    case 4: return LL_DATE_OLE;
    case 1: return LL_BOOLEAN;
    default: return 0;
    }
}

// Taken at midnight, so the day number carries no fraction for the time of day.
QString heuteAlsTagesnummer()
{
    return oleTagesnummer(QDateTime(Heute(), QTime(0, 0)));
}

// Values for the time before real data is there. A text column shows its own name, so it can be
// recognised in the designer; the other types get a value that is valid for their type.
QString musterwert(const Spalte& s)
{
    switch (s.typ) {
    case LL_TEXT: return s.name;
    case LL_NUMERIC: return QStringLiteral("12345");
    case LL_DATE_OLE: return heuteAlsTagesnummer();
    default: return QStringLiteral("T");
    }
}

// Turns a grid cell into the text form the engine expects for the column's type. Empty cells need
// a value of their own for each type, since an empty text is no number or date.
QString rasterwert(const Rasterquelle& g, const Spalte& s, int zeile)
{
    const QVariant w = g.zelle(zeile, s.index);
    switch (s.typ) {
    case LL_NUMERIC: {
        // Read through the runtime's own conversion: a money cell has no plain text of its own.
        if (vb::IsNull(w) || vb::CStr(w).trimmed().isEmpty()) return QStringLiteral("0");
        // Money (a Currency cell, a column of type 3) goes over as the amount stored, to the cent at
        // any size: a double keeps fifteen digits.
        if (w.metaType() == QMetaType::fromType<vb::Currency>() || s.rasterTyp == 3) {
            try {
                vb::Currency c = vb::CCur(w);
                // A percent column stores the fraction and prints the percentage: 0.19 goes over
                // as 19. The number branch below does the same for other figures.
                if (s.format.contains(u'%')) c = c * qint64(100);
                return vb::CStr(QVariant::fromValue(c));
            } catch (const vb::NummerFehler&) {
                // Beyond the largest amount: as a number, as other figures go.
            }
        }
        double z = vb::CDbl(w);
        if (s.format.contains(u'%')) z *= 100;
        return vb::CStr(z);
    }
    case LL_DATE_OLE: {
        const QString t = vb::IsNull(w) ? QString() : vb::CStr(w).trimmed();
        // The same text feldwert() gives for a Null date, so grid and recordset reports mark a
        // missing date alike. A cell that holds no valid date is treated like an empty one.
        if (t.isEmpty() || !vb::IsDate(w)) return QStringLiteral(" 1E+100");
        // Only the day goes over; a time in the cell is dropped. feldwert() keeps the time for
        // recordset columns.
        return oleTagesnummer(QDateTime(vb::CDate(w).date(), QTime(0, 0)));
    }
    default: return vb::IsNull(w) ? QString() : vb::CStr(w);
    }
}

// Rounds halves to the even number, as the old runtime did.
int prozent(int zeile, int anzahl)
{
    // Without rows there is nothing to divide by.
    if (anzahl <= 0) return 0;
    // Row 1 of 8 is 12.5 and gives 12, row 3 of 8 is 37.5 and gives 38.
    return int(std::nearbyint(zeile * 100.0 / anzahl));
}

QString ersetzenOhneGrossKlein(QString text, const QString& alt, const QString& neu)
{
    return text.replace(alt, neu, Qt::CaseInsensitive);
}

// One run of the output; the members are the working values of the Parts' run.
class Lauf {
public:
    // Several parameters are kept as references to the caller's variables, so these must outlive
    // the run. The number of copies chosen in the options dialog reaches the caller this way
    // through m_kopien.
    Lauf(const db::Recordset& rs, qint32& projektart, bool nurMarkierte, const QList<QByteArray>& bookmarks, bool& design,
         QString& reportdatei, qint32& ausgabeziel, const ReportVariablen& variablen, qint16& kopien, QObject* aufruf,
         const Rasterquelle* grid, const QString& sortFolge)
        : m_rsQuelle(rs), m_projektart(projektart), m_nurMarkierte(nurMarkierte), m_bookmarks(bookmarks), m_design(design),
          m_reportdatei(reportdatei), m_ausgabeziel(ausgabeziel), m_variablen(variablen), m_kopien(kopien), m_aufruf(aufruf),
          m_grid(grid), m_sortFolge(sortFolge)
    {
    }

    // Meant for one call per object: the column list, the statement key and the error flag are
    // filled during the run and not reset at its start.
    Ausgabeergebnis ausfuehren();

private:
    Ausgabeergebnis ende(Ausgabeergebnis e);
    void spaltenErmitteln();
    void sortierungenDefinieren();
    void definieren(const QString& name, const QString& wert, int typ);
    void variablenDefinieren();
    void musterDurchgang();
    // Each column once per grid row, named column + row number ("Betrag01").
    void rasterFelder(int von, int bis, const std::function<void(const Spalte& s, const QString& name, int zeile)>& f) const;
    void datenDurchgang(int zeile);
    void kopienRegel();
    void exportEinstellungen();
    bool neuSortieren(const QString& sortierung);
    void fehlerMelden(int ergebnis);
    void vorschau();
    bool positionieren(int zeile);
    // Account sheets and dunning letters: one main record with the group of its rows.
    enum class Gruppe { Keine, Kontoblatt, Mahnung };
    // Called only while a group is set, so everything that is not dunning is an account sheet
    // here.
    QString gruppenPraefix() const { return m_gruppe == Gruppe::Mahnung ? QStringLiteral("Mahnung.") : QStringLiteral("Kontoblatt."); }
    db::Database& gruppenDatenbank();
    void gruppenFelderDefinieren();
    void gruppenDatenDurchgang();
    bool gruppeOeffnen();
    int gruppenZeilen();
    // Statements printed one after the other: each starts afresh with its person and flat.
    bool abrechnungBeginnen(int zeile);
    void abrechnungsseiteWeiter();

    // Dereferences the job when the object is made, so DruckJob() must not be null.
    // ReportAusgeben() checks this first.
    Engine& e = *DruckJob();
    db::Recordset m_rsQuelle;
    qint32& m_projektart;
    bool m_nurMarkierte;
    const QList<QByteArray>& m_bookmarks;
    bool& m_design;
    QString& m_reportdatei;
    qint32& m_ausgabeziel;
    const ReportVariablen& m_variablen;
    qint16& m_kopien;
    QObject* m_aufruf;
    const Rasterquelle* m_grid;
    QString m_sortFolge;

    db::Recordset m_rs;
    QString m_titel;
    // Working copy of the report file's name; the file dialog writes its choice here and not into
    // the caller's variable.
    QString m_datei;
    // True when columns are fields of a table and rows go out with PrintFields(); false when they
    // are variables and each record goes out with Print().
    bool m_feldmodus = false;
    int m_ziel = 0;
    // How many times the program itself runs through the data for copies. 0 and 1 both mean a
    // single pass.
    int m_wiederholen = 0;
    // Result of the last engine call. The print loops go on only while it is 0; negative values
    // are errors.
    int m_letztes = 0;
    // Number of the last row to print, also used for the progress display. For a grid it is the
    // upper row number, not a count.
    int m_anzahl = 0;
    // Set once an error was shown. It prevents a second message and further copies, and makes the
    // run end with Fehler.
    bool m_fehlerGezeigt = false;
    QList<Spalte> m_spalten;
    Gruppe m_gruppe = Gruppe::Keine;
    db::Recordset m_gruppenRs;
    int m_gruppenSeite = 0;
    bool m_abrechnung = false;
    // Stay -1 when the grid has no such column; abrechnungBeginnen() then takes the value as Null.
    int m_spalteAdresse = -1, m_spalteWohnung = -1;
    // Without a value until the first statement begins. That differs from the key "|" of a row
    // with neither account nor flat, which is a statement too.
    std::optional<QString> m_abrechnungsSchluessel;
    int m_abrechnungsSeite = 0;
};

// The person of a statement by its account number, the flat by its number; the values go in as
// literals, so an account number holding an apostrophe cannot change the statement.
bool Lauf::abrechnungBeginnen(int zeile)
{
    // Compares the row's account and flat with those of the statement being printed and, when they
    // change, ends the old statement and loads the data of the new one. Returns false only when
    // the user cancelled.
    const QVariant konto = m_spalteAdresse < 0 ? QVariant() : m_grid->zelle(zeile, m_spalteAdresse);
    const QVariant wohnung = m_spalteWohnung < 0 ? QVariant() : m_grid->zelle(zeile, m_spalteWohnung);
    const QString kontoText = vb::IsNull(konto) ? QString() : vb::CStr(konto);
    // The separator keeps pairs apart that would otherwise join to the same text: account 1 with
    // flat 12 gives "1|12", account 11 with flat 2 gives "11|2".
    const QString schluessel = kontoText + u'|' + (vb::IsNull(wohnung) ? QString() : vb::CStr(wohnung));
    if (m_abrechnungsSchluessel == schluessel) return true;
    // The old statement's table is ended before any new variable is set, so its last page still
    // prints with its own person and flat. Each repeat result means one more page. Resetting the
    // object states then lets the next statement start afresh.
    if (m_abrechnungsSchluessel) {
        int r = 0;
        while ((r = e.PrintFieldsEnd()) == LL_WRN_REPEAT_DATA) abrechnungsseiteWeiter();
        if (r == LL_ERR_USER_ABORTED || e.PrintResetObjectStates() == LL_ERR_USER_ABORTED) return false;
    }
    m_abrechnungsSchluessel = schluessel;
    // Reads one row and defines each of its columns as a variable under the prefix. When no row
    // matches, the columns still get the values for Null, so nothing of the previous person
    // remains in them.
    auto tabelle = [this](const QString& praefix, const QString& sql) {
        vb::weiterBeiFehler([&] {
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot, db::dbReadOnly);
            const bool da = !rs.Eof();
            const db::FieldCollection felder = rs.Fields();
            for (int i = 0; i < felder.Count(); ++i) {
                const db::Field f = felder.Item(i);
                const int typ = feldtyp(f.Type());
                if (typ) e.DefineVariableExt(praefix + f.Name(), feldwert(da ? f.Value() : QVariant(), f.Type()), typ);
            }
            rs.Close();
        });
    };
    tabelle(QStringLiteral("Personenkonten."), QStringLiteral("SELECT * FROM Personenkonten WHERE OPKontoNr = ") + db::sql::literal(kontoText));
    // Anything that is not a number becomes 0, so the statement below always receives a plain
    // whole number.
    const qint64 nr = vb::IsNull(wohnung) || !vb::IsNumeric(wohnung) ? 0 : qint64(vb::CDbl(wohnung));
    tabelle(QStringLiteral("Wohnung."), QStringLiteral("SELECT * FROM Wohnung WHERE Nr = ") + QString::number(nr));
    m_abrechnungsSeite = 1;
    e.DefineVariableExt(QStringLiteral("Abrechnung.Seite"), QStringLiteral("1"), LL_NUMERIC);
    return true;
}

// Does nothing outside settlement printing, so the page loops can call it without asking. It must
// run before the next page is printed, or that page would show the old number.
void Lauf::abrechnungsseiteWeiter()
{
    if (!m_abrechnung) return;
    ++m_abrechnungsSeite;
    e.DefineVariableExt(QStringLiteral("Abrechnung.Seite"), QString::number(m_abrechnungsSeite), LL_NUMERIC);
}

// Only account sheets can come from the connected database. Dunning letters read the main database
// even when Verbindungskonten is set.
db::Database& Lauf::gruppenDatenbank()
{
    const auto& dp = DruckParameter();
    return m_gruppe == Gruppe::Kontoblatt && dp.Verbindungskonten ? mandant().VerbindungsDB : mandant().Hauptdatenbank;
}

// The field set of the group rows, with sample values, before the print starts.
void Lauf::gruppenFelderDefinieren()
{
    const auto& dp = DruckParameter();
    const int quelle = dp.Verbindungskonten ? mandant().Verbindungsart : 0;
    QString sql;
    // The statements carry no condition for an account, because only the columns' names and types
    // are used here and no row is read.
    if (m_gruppe == Gruppe::Mahnung) {
        sql = OPVorgangSQL(1);
    } else if (!dp.Monatsgruppierung) {
        sql = JournalSQL(dp.Personenkonten ? 5 : 3, QString(), false, quelle);
    } else {
        // Brutto and Netto merely lend their type to the names Sollbetrag and Habenbetrag. The
        // amounts that get printed come from the grouped statement in gruppeOeffnen().
        sql = QStringLiteral("SELECT Format(Month(Belegdatum), '00') as Monat, Year(Belegdatum) as Jahr, (Brutto) as Sollbetrag, "
                             "(Netto) as Habenbetrag FROM Journal");
        if (dp.Verbindungskonten && mandant().Verbindungsart == 1)
            sql += QStringLiteral(" LEFT JOIN Splittbuchungen ON Journal.LfdNr = Splittbuchungen.LfdNr");
    }
    try {
        db::Recordset rs = gruppenDatenbank().OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
        const db::FieldCollection felder = rs.Fields();
        for (int i = 0; i < felder.Count(); ++i) {
            const db::Field f = felder.Item(i);
            Spalte sp{f.Name(), feldtyp(f.Type()), f.Type(), i, QString(), 0};
            if (sp.typ) e.DefineFieldExt(sp.name, musterwert(sp), sp.typ);
        }
        rs.Close();
    } catch (const std::exception&) {
        // Without the field set the report knows no row fields; the letters still print.
    }
}

void Lauf::gruppenDatenDurchgang()
{
    // At the end of the rows nothing is redefined, so the last row's values remain for whatever
    // the table's end prints.
    if (!m_gruppenRs || m_gruppenRs.Eof()) return;
    const db::FieldCollection felder = m_gruppenRs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        try {
            const db::Field f = felder.Item(i);
            const int typ = feldtyp(f.Type());
            // Asks first whether the layout uses the field, which saves reading and converting the
            // others for each row.
            if (typ && e.PrintIsFieldUsed(f.Name()) == 1) e.DefineFieldExt(f.Name(), feldwert(f.Value(), f.Type()), typ);
        } catch (const std::exception&) {
            // A field that cannot be read keeps its earlier value.
        }
    }
}

// Opens the rows of the current main record and sets the group's start values; false when the
// main record is to be left out.
bool Lauf::gruppeOeffnen()
{
    const auto& dp = DruckParameter();
    const QString praefix = gruppenPraefix();
    // The recordset still belongs to the previous main record. It is let go even if closing fails,
    // so that its rows cannot be printed under the new record.
    if (m_gruppenRs) {
        try {
            m_gruppenRs.Close();
        } catch (const std::exception&) {
        }
        m_gruppenRs = db::Recordset();
    }
    QString nummer;
    try {
        // Dunning letters and sheets of person accounts are keyed by OPKontoNr, other sheets by
        // KontoNr.
        const bool person = m_gruppe == Gruppe::Mahnung || dp.Personenkonten;
        const QVariant w = m_rs.Fields(person ? QStringLiteral("OPKontoNr") : QStringLiteral("KontoNr")).Value();
        nummer = vb::IsNull(w) ? QString() : vb::CStr(w);
    } catch (const std::exception&) {
    }
    // The number goes into the statements as a literal, so a number holding an apostrophe
    // cannot end the text early.
    const QString literal = db::sql::literal(nummer);
    QString bedingung;
    QString sql;
    const int quelle = dp.Verbindungskonten ? mandant().Verbindungsart : 0;
    if (m_gruppe == Gruppe::Mahnung) {
        sql = OPVorgangSQL(1) + QStringLiteral(" WHERE OPVorgang.OPKontoNr = ") + literal;
        // The brackets matter: with a filter such as A OR B, the second part would otherwise also
        // bring in items of other persons.
        if (!dp.KontoblattFilter.isEmpty()) sql += QStringLiteral(" AND(") + dp.KontoblattFilter + u')';
        sql += QStringLiteral(" ORDER BY OPVorgang.OPKontoNr, FaelligDatum");
    } else {
        // Kept apart from the statement because the balances below need the same condition. A
        // person account is matched by its own column. Otherwise the account may stand in any of
        // the three account columns, and for split postings of a connection of kind 1 in the split
        // row instead.
        if (dp.Personenkonten)
            bedingung = QStringLiteral("(Journal.OPKontoNr = ") + literal + u')';
        else if (dp.Verbindungskonten && mandant().Verbindungsart == 1)
            bedingung = QStringLiteral("((Journal.Splittbuchung AND %1 = Splittbuchungen.Kontonr) OR (NOT Journal.Splittbuchung AND %1 "
                                       "IN(Ausgangskonto, Gegenkonto, UStkonto)))").arg(literal);
        else
            bedingung = QStringLiteral("(%1 IN(Ausgangskonto, Gegenkonto, UStkonto))").arg(literal);
        sql = JournalSQL(dp.Personenkonten ? 5 : 3, nummer, dp.Monatsgruppierung, quelle) + QStringLiteral(" WHERE ") + bedingung;
        // An empty filter would make the statement fail; it means no further condition.
        if (!dp.KontoblattFilter.isEmpty()) sql += QStringLiteral(" AND (") + dp.KontoblattFilter + u')';
        // SQL fixes the order of the parts: all conditions first, then the grouping, then the
        // sorting.
        if (dp.Monatsgruppierung) sql += QStringLiteral(" GROUP BY Month(Belegdatum), Year(Belegdatum)");
        if (!dp.KontoblattSortierung.isEmpty()) sql += QStringLiteral(" ORDER BY ") + dp.KontoblattSortierung;
    }
    try {
        m_gruppenRs = gruppenDatenbank().OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
    } catch (const std::exception&) {
        // The main record prints without rows; its end flag says so.
        m_gruppenRs = db::Recordset();
    }
    // The test for a missing recordset comes first, since Bof() and Eof() need an open one.
    const bool leer = !m_gruppenRs || (m_gruppenRs.Bof() && m_gruppenRs.Eof());
    // A letter without items is never printed. An account sheet without rows is left out only when
    // just the booked accounts are wanted.
    if (leer && (m_gruppe == Gruppe::Mahnung || dp.NurBebuchteKonten)) return false;
    // From here on the record will be printed, so its page count, flags and both sums start again
    // and nothing carries over from the record before.
    m_gruppenSeite = 1;
    e.DefineVariableExt(praefix + QStringLiteral("AusgabeBeginn"), QStringLiteral("T"), LL_BOOLEAN);
    // True at once only when the rows could not be opened. For rows that are open, even if there
    // are none, gruppenZeilen() sets the flag later.
    e.DefineVariableExt(praefix + QStringLiteral("AusgabeEnde"), !m_gruppenRs ? QStringLiteral("T") : QStringLiteral("F"), LL_BOOLEAN);
    e.DefineVariableExt(QStringLiteral("@Summe01"), QStringLiteral("0"), LL_NUMERIC);
    e.DefineVariableExt(QStringLiteral("@Summe02"), QStringLiteral("0"), LL_NUMERIC);
    e.DefineVariableExt(praefix + QStringLiteral("Seite"), QStringLiteral("1"), LL_NUMERIC);
    if (m_gruppe == Gruppe::Mahnung) {
        // The letter carries the texts of the level this run gives the person: one above the
        // level reached (none counts as 0), the texts ending with level 4.
        int stufe = 0;
        try {
            const QVariant w = m_rs.Fields(QStringLiteral("OPMahnungMahnstufeOPKonto")).Value();
            stufe = vb::IsNull(w) ? 0 : vb::CInt(w);
        } catch (const std::exception&) {
        }
        // No level gives 1, level 2 gives 3, and level 4 would give 5 but stays at 4. A level that
        // cannot be read counts as 0 and so gives 1.
        e.DefineVariableExt(QStringLiteral("Mahnung.Mahnstufe"), QString::number(qBound(1, stufe + 1, 4)), LL_NUMERIC);
    }
    if (!leer) m_gruppenRs.MoveFirst();
    // The main record is printed before gruppenZeilen() runs, so the first row's values have to be
    // defined by now.
    gruppenDatenDurchgang();
    // Balances are left out when only marked records print.
    if (m_gruppe == Gruppe::Kontoblatt && !m_nurMarkierte) {
        try {
            vb::Currency ab[2], vortrag[2], periode[2];
            // A Null date is passed on as an invalid QDate.
            const QDate von = vb::IsNull(dp.KontoblattVonDatum) ? QDate() : vb::CDate(dp.KontoblattVonDatum).date();
            const QDate bis = vb::IsNull(dp.KontoblattBisDatum) ? QDate() : vb::CDate(dp.KontoblattBisDatum).date();
            // Gets the same account condition and filter that select the rows. All six amounts are
            // computed before the first is defined, so a failure here defines none of them.
            KontoSaldoErmitteln(nummer, von, bis, ab[0], ab[1], vortrag[0], vortrag[1], periode[0], periode[1], false, bedingung,
                                dp.KontoblattFilter, dp.Personenkonten, quelle);
            const QList<QPair<QString, vb::Currency>> werte{{QStringLiteral("ABSoll"), ab[0]},       {QStringLiteral("ABHaben"), ab[1]},
                                                            {QStringLiteral("JVZAltSoll"), vortrag[0]}, {QStringLiteral("JVZAltHaben"), vortrag[1]},
                                                            {QStringLiteral("JVZNeuSoll"), periode[0]}, {QStringLiteral("JVZNeuHaben"), periode[1]}};
            for (const auto& [name, betrag] : werte) e.DefineVariableExt(praefix + name, vb::CStr(QVariant::fromValue(betrag)), LL_NUMERIC);
        } catch (const std::exception&) {
            // Balances that cannot be computed stay undefined rather than printing a wrong 0.
        }
    }
    return true;
}

// The rows of the main record just printed, then the table's end and fresh object states.
int Lauf::gruppenZeilen()
{
    const QString praefix = gruppenPraefix();
    // The main record is already out at this point, so whatever follows is no longer the start of
    // the output.
    e.DefineVariableExt(praefix + QStringLiteral("AusgabeBeginn"), QStringLiteral("F"), LL_BOOLEAN);
    auto seiteWeiter = [&] {
        ++m_gruppenSeite;
        e.DefineVariableExt(praefix + QStringLiteral("Seite"), QString::number(m_gruppenSeite), LL_NUMERIC);
    };
    int r = 0;
    const bool offen = bool(m_gruppenRs);
    const bool mitZeilen = offen && !(m_gruppenRs.Bof() && m_gruppenRs.Eof());
    if (mitZeilen) {
        // A row that does not fit makes PrintFields() ask for a repeat: the page number is raised,
        // Print() starts the new page, and the same row is tried again. The recordset moves on
        // only after that.
        while (!m_gruppenRs.Eof() && r == 0) {
            r = e.PrintFields();
            while (r == LL_WRN_REPEAT_DATA) {
                seiteWeiter();
                e.Print();
                r = e.PrintFields();
            }
            if (r == LL_ERR_USER_ABORTED) return r;
            m_gruppenRs.MoveNext();
            // Set directly after the last row and before PrintFieldsEnd(), so that the end of the
            // table already sees it.
            if (m_gruppenRs.Eof()) e.DefineVariableExt(praefix + QStringLiteral("AusgabeEnde"), QStringLiteral("T"), LL_BOOLEAN);
            gruppenDatenDurchgang();
        }
        r = e.PrintFieldsEnd();
        while (r == LL_WRN_REPEAT_DATA) {
            seiteWeiter();
            r = e.PrintFieldsEnd();
        }
    } else if (offen && m_gruppe == Gruppe::Kontoblatt) {
        // Rows could be opened but there are none: the sheet still gets its table end, just
        // without a row before it.
        e.DefineVariableExt(praefix + QStringLiteral("AusgabeEnde"), QStringLiteral("T"), LL_BOOLEAN);
        do r = e.PrintFieldsEnd();
        while (r == LL_WRN_REPEAT_DATA);
    } else {
        e.DefineVariableExt(praefix + QStringLiteral("AusgabeEnde"), QStringLiteral("T"), LL_BOOLEAN);
    }
    if (r == LL_ERR_USER_ABORTED) return r;
    const int reset = e.PrintResetObjectStates();
    // Cancelling comes first, then an error of the rows. Positive results become 0, because the
    // caller moves to the next record only on 0.
    return reset == LL_ERR_USER_ABORTED ? reset : (r < 0 ? r : 0);
}

// The one place that chooses between field and variable, so samples and data of a column always go
// to the same kind.
void Lauf::definieren(const QString& name, const QString& wert, int typ)
{
    if (m_feldmodus) e.DefineFieldExt(name, wert, typ);
    else e.DefineVariableExt(name, wert, typ);
}

void Lauf::spaltenErmitteln()
{
    // With a grid its columns are the source and the recordset's fields are not looked at.
    if (m_grid) {
        for (int i = 0; i < m_grid->spalten(); ++i) {
            Spalte s{m_grid->spaltenname(i), rasterTypcode(m_grid->spaltentyp(i)), 0, i, m_grid->spaltenformat(i), m_grid->spaltentyp(i)};
            if (s.typ) m_spalten << s;
        }
        return;
    }
    const auto& dp = DruckParameter();
    const db::FieldCollection felder = m_rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const db::Field f = felder.Item(i);
        Spalte s;
        s.daoTyp = f.Type();
        s.typ = feldtyp(s.daoTyp);
        s.index = i;
        // With FeldnamenMitTabelle a column becomes, say, "Belegung.Von", which keeps equal field
        // names of joined tables apart. Renamed and computed columns keep their own name.
        s.name = dp.FeldnamenMitTabelle && mitTabelle(f) ? f.SourceTable() + u'.' + f.SourceField() : f.Name();
        if (s.typ) m_spalten << s;
    }
}

// Offers each column twice, as "Konto.KontoNr ASC" and "Konto.KontoNr DESC". The chosen text comes
// back in step 11 and is put behind ORDER BY unchanged, so it has to be valid SQL.
void Lauf::sortierungenDefinieren()
{
    e.DefineSortOrderStart();
    const db::FieldCollection felder = m_rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const db::Field f = felder.Item(i);
        // Columns without a source table are expressions and are not offered for sorting.
        if (f.SourceTable().trimmed().isEmpty()) continue;
        const QString name = f.Name().contains(u'.') ? f.Name() : f.SourceTable() + u'.' + f.Name();
        for (const char* richtung : {" ASC", " DESC"}) {
            const QString s = name + QLatin1String(richtung);
            e.DefineSortOrder(s, s);
        }
    }
    if (m_sortFolge.isEmpty()) return;
    // Further orders of the caller, separated by semicolons: "KontoNr ASC;Ort DESC" adds two.
    for (const QString& teil : m_sortFolge.split(u';')) e.DefineSortOrder(teil, teil);
}

void Lauf::variablenDefinieren()
{
    // The list counts from 1; entry 0 is not handed over.
    for (int i = 1; i < m_variablen.size(); ++i) {
        const ReportVariable& v = m_variablen[i];
        // A value that cannot be converted leaves that one name undefined.
        vb::weiterBeiFehler([&] {
            // A bitmap goes over as a handle, so its value has to be a number and not a text.
            if (v.Typ == LL_DRAWING_HBITMAP) e.DefineVariableExtHandle(v.Name, vb::CLng(v.Wert), v.Typ);
            else e.DefineVariableExt(v.Name, vb::IsNull(v.Wert) ? QString() : vb::CStr(v.Wert), v.Typ);
        });
    }
    const auto& dp = DruckParameter();
    // The unfilled template makes the name known before the layout is read. Each record replaces
    // it with its own filled text in ausfuehren().
    if (dp.MitBriefvorlage) e.DefineVariableExt(QStringLiteral("OPBriefVorlage.RTFText"), dp.Briefvorlage, LL_RTF);
    // What the grid's footer shows (column sums, the evaluation's result) prints as on the screen.
    if (m_grid)
        for (int i = 0; i < m_grid->spalten(); ++i)
            e.DefineVariableExt(QStringLiteral("Fusszeile.") + m_grid->spaltenname(i), m_grid->fusszeile(i), LL_TEXT);
}

// The row number has at least two digits: row 7 gives "Betrag07", row 123 gives "Betrag123".
// Samples and data both come through here and thus use the same names.
void Lauf::rasterFelder(int von, int bis, const std::function<void(const Spalte&, const QString&, int)>& f) const
{
    for (int z = von; z <= bis; ++z)
        for (const Spalte& s : m_spalten) f(s, s.name + vb::Format(z, QStringLiteral("00")), z);
}

void Lauf::musterDurchgang()
{
    // A grid printed as variables needs a name for each cell. This relies on m_anzahl already
    // holding the grid's last row.
    if (m_grid && !m_feldmodus) {
        rasterFelder(m_grid->untereZeile(), m_anzahl, [this](const Spalte& s, const QString& name, int) { definieren(name, musterwert(s), s.typ); });
        return;
    }
    for (const Spalte& s : m_spalten) definieren(s.name, musterwert(s), s.typ);
}

void Lauf::datenDurchgang(int zeile)
{
    auto benutzt = [this](const QString& name) {
        return (m_feldmodus ? e.PrintIsFieldUsed(name) : e.PrintIsVariableUsed(name)) == 1;
    };
    if (m_grid && !m_feldmodus) {
        rasterFelder(m_grid->untereZeile(), m_grid->obereZeile(), [&](const Spalte& s, const QString& name, int z) {
            if (benutzt(name)) definieren(name, rasterwert(*m_grid, s, z), s.typ);
        });
        // The main loop would otherwise print the whole grid once per row. Starting at row 1, its
        // counter becomes 2 after the first print, which is above 1 and ends the loop. A further
        // copy sets the number anew.
        m_anzahl = 1;   // all rows at once: one record
        return;
    }
    for (const Spalte& s : m_spalten) {
        if (!benutzt(s.name)) continue;
        // A field that cannot be read keeps its earlier value.
        vb::weiterBeiFehler([&] {
            // Recordset values are read by position, not by name, since the engine's name may
            // carry the table while the recordset's does not.
            definieren(s.name, m_grid ? rasterwert(*m_grid, s, zeile) : feldwert(m_rs.Fields(s.index).Value(), s.daoTyp), s.typ);
        });
    }
}

// Decides who makes the copies. For 3 copies with DruckKopienManuell, a printer that can copy does
// all three in one pass and m_wiederholen becomes 0; for one that cannot, the engine is set to 1
// copy and the program runs three times.
void Lauf::kopienRegel()
{
    const bool druckerKopien = e.PrintGetOption(LL_PRNOPT_COPIES_SUPPORTED) != 0;
    if (druckerKopien && programm().ProgrammOptionen.DruckKopienManuell) m_wiederholen = 0;
    if (!druckerKopien) e.PrintSetOption(LL_PRNOPT_COPIES, 1);
}

// Hands the export module its settings from the print record. Quiet is set only when a file name
// is given. A mail without subject or text gets "Reportausgabe" for the empty part.
void Lauf::exportEinstellungen()
{
    const auto& dp = DruckParameter();
    const QString modul = dp.Exportformat;
    e.PrintSetOptionString(LL_PRNOPTSTR_EXPORT, modul);
    auto eins = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString vorgabe = QStringLiteral("Reportausgabe");
    const QList<QPair<QString, QString>> werte{
        {QStringLiteral("Export.Path"), dp.Exportpfad},
        {QStringLiteral("Export.File"), dp.Exportdatei},
        {QStringLiteral("Export.Quiet"), eins(!dp.Exportdatei.isEmpty())},
        {QStringLiteral("Export.SendAsMail"), eins(dp.AlsEMailSenden)},
        {QStringLiteral("Export.Mail.ShowDialog"), eins(programm().ProgrammOptionen.EMailDruckMitDialog)},
        {QStringLiteral("Export.Mail.To"), dp.EMailAdresse},
        {QStringLiteral("Export.Mail.BCC"), QString()},
        {QStringLiteral("Export.Mail.Subject"), dp.AlsEMailSenden && dp.EMailBetreff.isEmpty() ? vorgabe : dp.EMailBetreff},
        {QStringLiteral("Export.Mail.Body"), dp.AlsEMailSenden && dp.EMailText.isEmpty() ? vorgabe : dp.EMailText},
    };
    for (const auto& [k, w] : werte) e.XSetParameter(1, modul, k, w);
}

bool Lauf::neuSortieren(const QString& sortierung)
{
    ui::Sanduhr sanduhr;
    try {
        // The source statement with the engine's order in place of its own.
        QString sql = m_rs.Name();
        // Removes an ORDER BY only when no FROM follows it. "SELECT * FROM Konto ORDER BY KontoNr"
        // loses its order, while one inside a subquery of the column list stays, as the outer FROM
        // comes after it.
        static const QRegularExpression orderBy(QStringLiteral("\\s+ORDER\\s+BY\\s+(?!.*\\bFROM\\b).*$"),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        sql.remove(orderBy);
        // A bare name such as Konto becomes "SELECT * FROM [Konto]", so that an order can be
        // added.
        if (!sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            sql = QStringLiteral("SELECT * FROM [") + sql + u']';
        db::Database& db = DruckParameter().Verbindungskonten ? mandant().VerbindungsDB : mandant().Hauptdatenbank;
        db::Recordset neu = db.OpenRecordset(sql + QStringLiteral(" ORDER BY ") + sortierung, db::dbOpenSnapshot, db::dbReadOnly);
        // The old recordset is closed only once the new one is open. If opening fails, m_rs is
        // still the old one and ende() closes it.
        m_rs.Close();
        m_rs = neu;
        return true;
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Neusortieren der Daten!\r\rNr: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung));
    } catch (const vb::Laufzeitfehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Neusortieren der Daten!\r\rNr: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung));
    }
    return false;
}

void Lauf::fehlerMelden(int ergebnis)
{
    m_fehlerGezeigt = true;
    // The engine's own reason is more exact than the general text, which only fills in when there
    // is none.
    const QString grund = e.Fehlergrund();
    // The status box of the run closes after it: the box belongs to the main window.
    ui::MsgBoxAmHauptfenster(kUeberschrift + (grund.isEmpty() ? fehlertext(ergebnis) : grund));
}

// Entry 0 of the bookmarks is not used, so row 1 is the first marked record. A bookmark the
// recordset refuses gives false instead of an exception.
bool Lauf::positionieren(int zeile)
{
    try {
        m_rs.setBookmark(m_bookmarks.value(zeile));
        return true;
    } catch (const vb::NummerFehler&) {
        return false;
    }
}

namespace {

// The history copy of a preview file, made in the history folder, which lies in the program folder
// others may write: read from the preview file itself (never through a link laid under its name,
// nor from a pipe waited on), made in a work folder of its own there and given the first free name
// "H<date><time>.LL" from now on, never over a file or link already there. Its name, or empty when
// it could not be made (a history folder that is a link is not written).
QString historieAblegen(const QString& ordner, const QString& vorschaudatei)
{
    const std::optional<QByteArray> inhalt = datei::eigeneLesen(vorschaudatei);
    if (!inhalt) return QString();
    datei::Arbeitsordner werk(ordner, QStringLiteral(".H-"), true);
    const QString arbeit = QStringLiteral("H.LL");
    // A work folder that could not be made and a file that could not be created share the same way
    // out through -1.
    const int fd = werk.gueltig() ? werk.anlegen(arbeit, 0666) : -1;
    if (fd < 0) return QString();
    QFile f;
    // Counts as written only if every byte is in and has reached the disk. The file gets its final
    // name after this, so no half-written copy appears under an "H" name.
    const bool geschrieben = f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) && f.write(*inhalt) == inhalt->size() && f.flush()
                             && ::fsync(fd) == 0;
    f.close();
    if (!geschrieben) return QString();
    QDateTime zeit = QDateTime::currentDateTime();
    // When the name for the current second is taken, the next second is tried, up to 1000 names:
    // if the one ending in 120000 exists, 120001 follows.
    for (int versuch = 0; versuch < 1000; ++versuch, zeit = zeit.addSecs(1)) {
        const QString name = QStringLiteral("H") + zeit.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".LL");
        if (werk.alsNeueHinausbewegen(arbeit, name)) return name;
        // Another name helps only when the name was taken; after a different failure the search
        // stops.
        if (!werk.vergeben()) break;
    }
    return QString();
}

} // namespace

void Lauf::vorschau()
{
    auto& dp = DruckParameter();
    QCoreApplication::processEvents();
    const QString endung = m_projektart == LL_PROJECT_LIST ? QStringLiteral(".LST") : m_projektart == LL_PROJECT_CARD ? QStringLiteral(".CRD") : QStringLiteral(".LBL");
    // The preview file lies beside the report file under the same name: "Konto.LST" gives
    // "Konto.LL".
    const QString vorschaudatei = ersetzenOhneGrossKlein(NullZeichenAbschneiden(m_datei), endung, QStringLiteral(".LL"));
    // Without archiving the preview is shown. With archiving nothing is shown and the file goes to
    // the history folder instead.
    if (!dp.VorschauArchivieren) {
        dp.Vorschaudatei = vorschaudatei;
        e.PreviewDisplay(m_datei, QString(), m_aufruf);
    } else {
        // The archive copy gets a name of its own: a history row must never name another letter's copy.
        const QDir historie(programm().ProgrammVerzeichnis + QStringLiteral("Historie"));
        QDir().mkpath(historie.path());
        const QString ziel = historieAblegen(historie.path(), vorschaudatei);
        // If no copy could be made the name stays empty, because ausfuehren() cleared it at the
        // start. The caller can tell from this that there is nothing to record.
        if (!ziel.isEmpty()) dp.Vorschaudatei = historie.filePath(ziel);
    }
    // Comes last in both cases, since the display and the copy both need the file.
    e.PreviewDeleteFiles(m_datei, QString());
}

// The common way out of the run. It ends the print, removes the preview of a cancelled one, closes
// both recordsets and finishes with the shared print record. Each recordset is closed under its
// own guard, so a failure at the first does not keep the second open.
Ausgabeergebnis Lauf::ende(Ausgabeergebnis ergebnis)
{
    const int r = e.PrintEnd(0);
    if (m_ziel == ZielVorschau && r == LL_ERR_USER_ABORTED) e.PreviewDeleteFiles(m_datei, QString());
    vb::weiterBeiFehler([&] {
        if (m_rs) m_rs.Close();
    });
    vb::weiterBeiFehler([&] {
        if (m_gruppenRs) m_gruppenRs.Close();
    });
    DruckParameterAusgabeEnde();
    QCoreApplication::processEvents();
    return ergebnis;
}

// The steps depend on each other: the kind decides between fields and variables, all names must be
// defined before the print starts, the target must be settled before copies and export, and
// sorting comes after the dialog in which the order can be chosen.
Ausgabeergebnis Lauf::ausfuehren()
{
    auto& dp = DruckParameter();
    const auto& optionen = programm().ProgrammOptionen;
    // 1
    m_titel = m_aufruf ? m_aufruf->property("windowTitle").toString() : QString();
    // Changed in the print record itself, because the group functions and neuSortieren() read it
    // there to choose their database.
    if (dp.Verbindungskonten && mandant().Verbindungsart == 0) dp.Verbindungskonten = false;
    // A name left from an earlier output must not pass for the copy of this one.
    if (dp.VorschauArchivieren) dp.Vorschaudatei.clear();
    // 2
    const int option = m_projektart == LL_PROJECT_LABEL ? LL_OPTIONSTR_LABEL_PRJEXT
                       : m_projektart == LL_PROJECT_LIST ? LL_OPTIONSTR_LIST_PRJEXT : LL_OPTIONSTR_CARD_PRJEXT;
    const QString endung = NullZeichenAbschneiden(e.GetOptionString(option));
    // Account sheets and dunning letters are list projects too, but here the main record goes over
    // as variables and only the group's rows as fields.
    m_feldmodus = m_projektart == LL_PROJECT_LIST && !dp.Kontoblattdruck && !Mahnmodus();
    if (!m_grid && m_projektart == LL_PROJECT_LIST)
        m_gruppe = dp.Kontoblattdruck ? Gruppe::Kontoblatt : Mahnmodus() ? Gruppe::Mahnung : Gruppe::Keine;
    // 3
    m_datei = m_reportdatei;
    // Without a report file the user picks one; the name starts as a pattern with the ending the
    // engine uses for this kind. Cancelling ends the run before anything is defined.
    if (m_datei.isEmpty()) {
        m_datei = programm().ProgrammVerzeichnis + QStringLiteral("*.") + endung;
        if (e.SelectFileDlgTitleEx(m_aufruf, QStringLiteral("Reportdatei wählen [") + m_titel + u']', m_projektart + 0x8000, m_datei)
            == LL_ERR_USER_ABORTED)
            return ende(Ausgabeergebnis::Abgebrochen);
    }
    // 4
    try {
        // Moving through a clone leaves the caller's record position alone. A recordset that
        // cannot be cloned is used directly.
        m_rs = m_rsQuelle.Clone();
    } catch (const vb::NummerFehler&) {
        m_rs = m_rsQuelle;
    }
    // Has to be known before musterDurchgang(), which goes up to this row.
    if (m_grid) m_anzahl = m_grid->obereZeile();
    spaltenErmitteln();
    // Statements need the grid's account and flat columns and table rows that can be ended between
    // two persons.
    m_abrechnung = dp.Abrechnungsdruck && m_grid && m_feldmodus;
    if (m_abrechnung) {
        for (int i = 0; i < m_grid->spalten(); ++i) {
            if (m_grid->spaltenname(i).compare(QStringLiteral("AdressNr"), Qt::CaseInsensitive) == 0) m_spalteAdresse = i;
            if (m_grid->spaltenname(i).compare(QStringLiteral("WohnungNr"), Qt::CaseInsensitive) == 0) m_spalteWohnung = i;
        }
        // The statement's variables exist before the report is laid out.
        e.DefineVariableExt(QStringLiteral("Abrechnung.Seite"), QStringLiteral("1"), LL_NUMERIC);
    }
    if (!dp.OhneReportSortierung && m_projektart == LL_PROJECT_LIST && !m_grid) sortierungenDefinieren();
    e.DefineFieldStart();
    e.DefineVariableStart();
    variablenDefinieren();
    // The samples go in before the print starts, because the layout editor below may open and
    // works with these names.
    musterDurchgang();
    if (m_gruppe != Gruppe::Keine) gruppenFelderDefinieren();
    // 5, 6
    m_letztes = e.PrintWithBoxStart(m_projektart, m_datei, 0x800, 0, m_aufruf, QStringLiteral("Reportausgabe"));
    // The editor opens on request and also when the report file does not exist yet. Only the
    // request ends the run here.
    if (m_design || m_letztes == LL_ERR_NO_PROJECT) {
        m_letztes = e.DefineLayout(m_aufruf, m_titel, m_projektart, m_datei);
        if (m_design) return ende(Ausgabeergebnis::Design);
    }
    // 7 to 10
    if (optionen.DruckKopienManuell) m_wiederholen = m_kopien;
    if (m_ausgabeziel == ZielAbfragen) {
        if (e.PrintOptionsDialogTitle(m_aufruf, QStringLiteral("Ausgabeeinstellungen"), QStringLiteral("Datenquelle: ") + m_titel)
            == LL_ERR_USER_ABORTED)
            return ende(Ausgabeergebnis::Abgebrochen);
        m_ziel = int(e.PrintGetOption(LL_PRNOPT_PRINTDLG_DEST));
        if (m_ziel == ZielDrucker) {
            m_kopien = qint16(e.PrintGetOption(LL_PRNOPT_COPIES));
            e.PrintSetOption(LL_PRNOPT_COPIES, m_kopien);
            kopienRegel();
        }
    } else {
        m_ziel = m_ausgabeziel;
        // The target is given, so no dialog appears and the engine is told directly.
        e.PrintSetOption(LL_PRNOPT_PRINTDLG_DEST, m_ziel);
        if (m_kopien > 1 && m_ziel == ZielDrucker) {
            e.PrintSetOption(LL_PRNOPT_COPIES, m_kopien);
            kopienRegel();
        }
        if (m_ziel == ZielExport) exportEinstellungen();
    }
    // Of the results so far only an unreadable report file stops the run. The others are set to 0,
    // since the print loop starts only with 0.
    if (m_letztes != LL_ERR_BAD_PROJECTFILE) m_letztes = 0;
    // Repeated passes make sense on paper only; a preview or export goes through the data once.
    if (m_ziel != ZielDrucker || !optionen.DruckKopienManuell) m_wiederholen = 0;
    // A file the engine cannot read prints nothing.
    if (m_letztes < 0) {
        fehlerMelden(m_letztes);
        return ende(Ausgabeergebnis::Fehler);
    }
    // 11
    if (!dp.OhneReportSortierung && m_projektart == LL_PROJECT_LIST && !m_grid) {
        // An empty order keeps the rows as the source statement delivers them.
        const QString s = NullZeichenAbschneiden(e.PrintGetSortOrder()).trimmed();
        if (!s.isEmpty() && !neuSortieren(s)) return ende(Ausgabeergebnis::Fehler);
    }
    // 12 to 18
    for (int kopie = 1;; ++kopie) {
        int zeile = 1;
        if (!m_grid) {
            if (!m_nurMarkierte) {
                if (!m_rs.Eof() || !m_rs.Bof()) {
                    // A DAO recordset counts only the rows visited so far, so it must go to the
                    // end once before RecordCount() is the full number.
                    m_rs.MoveLast();
                    m_anzahl = m_rs.RecordCount();
                    m_rs.MoveFirst();
                } else {
                    m_anzahl = 0;
                }
            } else {
                // Entry 0 is unused, so a list of four bookmarks means three records.
                m_anzahl = int(m_bookmarks.size()) - 1;
                if (m_anzahl >= 1) positionieren(1);
            }
        } else {
            m_anzahl = m_grid->obereZeile();
            zeile = m_grid->untereZeile();
        }
        const QString boxtext = QStringLiteral("Datenquelle: ") + m_titel + QStringLiteral("\r\rAnzahl Datensätze: ") + QString::number(m_anzahl);
        // Ends the print after the last page chosen in the options, even if records are left.
        auto seiteErlaubt = [this] { return e.PrintGetCurrentPage() <= e.PrintGetOption(LL_PRNOPT_LASTPAGE); };
        bool markiertLeer = m_nurMarkierte && !m_grid && m_anzahl < 1;
        while (!markiertLeer && !m_rs.Eof() && seiteErlaubt()) {
            // In field mode a page has to be started before table rows can be placed on it.
            if (m_feldmodus) {
                m_letztes = e.Print();
                if (m_letztes == LL_ERR_USER_ABORTED) return ende(Ausgabeergebnis::Abgebrochen);
            }
            while (!m_rs.Eof() && m_letztes == 0 && seiteErlaubt()) {
                if (m_gruppe != Gruppe::Keine && !gruppeOeffnen()) {
                    // Left out: no rows of its own (dunning), or none booked when only those print.
                    ++zeile;
                    if (!m_nurMarkierte) m_rs.MoveNext();
                    else if (zeile > m_anzahl) break;
                    else positionieren(zeile);
                    continue;
                }
                if (dp.MitBriefvorlage) {
                    // Always filled from the untouched template, so no values of the previous
                    // record remain. With an empty filler the template prints as it is.
                    const QString text = fueller() ? fueller()(dp.Briefvorlage, m_rs) : dp.Briefvorlage;
                    e.DefineVariableExt(QStringLiteral("OPBriefVorlage.RTFText"), text, LL_RTF);
                }
                // Must come before datenDurchgang(): ending the previous statement's table still
                // uses the values of its last row.
                if (m_abrechnung && !abrechnungBeginnen(zeile)) return ende(Ausgabeergebnis::Abgebrochen);
                datenDurchgang(zeile);
                if (e.PrintSetBoxText(boxtext, prozent(zeile, m_anzahl)) == LL_ERR_USER_ABORTED)
                    return ende(Ausgabeergebnis::Abgebrochen);
                // A repeat result means the page is full and the same record must continue. For
                // fields the inner loop raises the page number, starts a page and sends the row
                // again; for variables Print() itself is repeated.
                do {
                    if (m_feldmodus) {
                        m_letztes = e.PrintFields();
                        while (m_letztes == LL_WRN_REPEAT_DATA) {
                            abrechnungsseiteWeiter();
                            e.Print();
                            m_letztes = e.PrintFields();
                        }
                    } else {
                        m_letztes = e.Print();
                    }
                } while (m_letztes == LL_WRN_REPEAT_DATA);
                if (m_letztes == 0 && m_gruppe != Gruppe::Keine) m_letztes = gruppenZeilen();
                if (m_letztes == LL_ERR_USER_ABORTED) return ende(Ausgabeergebnis::Abgebrochen);
                if (m_letztes == 0) {
                    ++zeile;
                    // A recordset moves to its next row, marked records jump to the next bookmark,
                    // and a grid only counts on, since its cells are read by row number.
                    if (!m_grid && !m_nurMarkierte) {
                        m_rs.MoveNext();
                    } else if (!m_grid) {
                        if (zeile > m_anzahl) break;
                        positionieren(zeile);
                    } else if (zeile > m_anzahl) {
                        break;
                    }
                }
                if (m_letztes < 0) break;
            }
            // Marked records and grids end by their row number, as m_rs need not be at its end
            // then. A full recordset ends through Eof() in the loop condition.
            if ((m_nurMarkierte && !m_grid && zeile > m_anzahl) || (m_grid && (zeile > m_anzahl || m_anzahl == 0))) break;
            if (m_letztes < 0) {
                fehlerMelden(m_letztes);
                break;
            }
        }
        // 16, 17
        if (m_letztes == LL_ERR_USER_ABORTED) return ende(Ausgabeergebnis::Abgebrochen);
        // Ends the table; whatever no longer fits, such as closing lines, asks for further pages
        // until the result is no repeat.
        do {
            if (m_feldmodus) {
                m_letztes = e.PrintFieldsEnd();
                if (m_letztes == LL_WRN_REPEAT_DATA) {
                    abrechnungsseiteWeiter();
                    m_letztes = e.PrintFieldsEnd();
                }
            } else if (m_letztes == LL_WRN_REPEAT_DATA) {
                m_letztes = e.Print();
            }
        } while (m_letztes == LL_WRN_REPEAT_DATA);
        if (m_letztes == LL_ERR_USER_ABORTED) return ende(Ausgabeergebnis::Abgebrochen);
        // 18
        if (!m_fehlerGezeigt && m_ziel == ZielDrucker && m_wiederholen > 1 && kopie + 1 <= m_wiederholen) {
            e.PrintResetProjectState();
            // Only the full recordset is put back here. Marked records and grids get their start
            // again at the top of the loop.
            if (!m_grid && !m_nurMarkierte) {
                vb::weiterBeiFehler([&] {
                    m_rs.MoveFirst();
                });
            }
            continue;
        }
        break;
    }
    // 19
    vb::weiterBeiFehler([&] {
        m_rs.Close();
    });
    // With the handle empty, ende() does not try to close it a second time.
    m_rs = db::Recordset();
    m_letztes = e.PrintEnd(0);
    if (m_letztes == LL_ERR_USER_ABORTED) {
        if (m_ziel == ZielVorschau) e.PreviewDeleteFiles(m_datei, QString());
        return ende(Ausgabeergebnis::Abgebrochen);
    }
    // The engine writes the output at its end; a failure there is an error like any other.
    if (m_letztes < 0 && !m_fehlerGezeigt) fehlerMelden(m_letztes);
    // 20
    if (m_ziel == ZielVorschau && m_letztes >= 0) vorschau();
    return ende(m_fehlerGezeigt ? Ausgabeergebnis::Fehler : Ausgabeergebnis::Abgeschlossen);
}

}  // namespace

// Stays in force for all later outputs. An empty function is allowed and prints the template
// unfilled.
void setBriefvorlagenfueller(Briefvorlagenfueller f)
{
    fueller() = std::move(f);
}

// Types not listed give 0, and callers leave such columns out. Definition and value both go by
// this function, so a new type has to be added here and be convertible in feldwert().
int feldtyp(int daoTyp)
{
    switch (daoTyp) {
    case db::dbText: case db::dbMemo: return LL_TEXT;
    case db::dbInteger: case db::dbLong: case db::dbCurrency: case db::dbSingle: case db::dbDouble: return LL_NUMERIC;
    case db::dbDate: return LL_DATE_OLE;
    case db::dbBoolean: return LL_BOOLEAN;
    default: return 0;
    }
}

// Null becomes the neutral value of the type: "0" for numbers, "F" for yes/no, an empty text
// otherwise, and a fixed text for dates that rasterwert() uses too.
QString feldwert(const QVariant& wert, int daoTyp)
{
    switch (feldtyp(daoTyp)) {
    case LL_NUMERIC: return vb::IsNull(wert) ? QStringLiteral("0") : vb::CStr(wert);
    case LL_DATE_OLE: return vb::IsNull(wert) ? QStringLiteral(" 1E+100") : oleTagesnummer(vb::CDate(wert));
    case LL_BOOLEAN: return !vb::IsNull(wert) && vb::CBool(wert) ? QStringLiteral("T") : QStringLiteral("F");
    default: return vb::IsNull(wert) ? QString() : vb::CStr(wert);
    }
}

// The text for a result when the engine gives no reason of its own. Codes without an entry are
// shown by their number.
QString fehlertext(int ergebnis)
{
    switch (ergebnis) {
    case LL_ERR_BAD_PROJECTFILE: return QStringLiteral("Die Reportdatei ist defekt oder hat ein falsches Format.");
    case LL_ERR_PRINTING:
        return QStringLiteral("Eventuell ist der Druckspooler voll oder es ist ein\rPapierstau aufgetreten oder ein allgemeiner Druckerfehler.");
    case LL_ERR_NO_PRINTER: return QStringLiteral("Der Drucker konnte nicht angesprochen werden.\rSie sollten die Druckersteuerung überprüfen.");
    case LL_ERR_BAD_OBJECT:
        return QStringLiteral("Sie sollten den Report im Designer aufrufen und auf\reventuelle Fehler überprüfen. Eventuell enthält der\r"
                              "Report Felder aus einer anderen Datenquelle oder ähnliches.");
    default: return QStringLiteral("Der Fehler Nummer: %1 ist aufgetreten!").arg(ergebnis);
    }
}

Ausgabeergebnis ReportAusgeben(const db::Recordset& Rs, qint32& Projektart, bool NurMarkierte, const QList<QByteArray>& Bookmarks,
                               bool& Design, QString& Reportdatei, qint32& Ausgabeziel, const ReportVariablen& Variablen,
                               qint16& Kopien, QObject* AufrufForm, const Rasterquelle* Grid, const QString& SortFolge)
{
    // Without a job no Lauf may be made, since it binds the engine at once. ende() is not reached
    // in that case, so the print record is finished here, and the caller gets Fehler without a
    // message.
    if (!DruckJob()) {
        DruckParameterAusgabeEnde();
        return Ausgabeergebnis::Fehler;
    }
    Lauf lauf(Rs, Projektart, NurMarkierte, Bookmarks, Design, Reportdatei, Ausgabeziel, Variablen, Kopien, AufrufForm, Grid, SortFolge);
    return lauf.ausfuehren();
}

}  // namespace berichte
