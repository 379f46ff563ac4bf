/*
 * Turns the rows of a recordset or the cells of an array grid into delimited text, an HTML table
 * or an Excel workbook. The two textExport writers are called directly, while the database export
 * goes through a statement: jetExportAnweisung weaves the target into the query, and
 * jetExportAusfuehren takes it apart again, runs the query and hands the rows to jetText, jetHtml
 * or jetExcel. Output gathers in a datei::Ausgabedatei, and its ablegen has to come last, because
 * an exception before it keeps the new content from taking the target's name. The recordset is
 * read from its current row to the end and is not moved back.
 */
#include "reports/dateiexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <xlsxwriter.h>

#include "platform/datei/ausgabedatei.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/field.h"
#include "platform/meldung/meldung.h"
#include "platform/print/exporte.h"
#include "platform/vb/currency.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"

namespace berichte {

namespace {

// "Fehler beim Zugriff auf Pfad/Datei": what the runtime reported for a file that could not be written.
constexpr int kDateizugriff = 75;

// Does not return, so callers use it as the last step of a failed check and go on without an else.
// The file name and the reason both go into the message.
[[noreturn]] void dateifehler(const QString& datei, const QString& grund)
{
    throw vb::NummerFehler(kDateizugriff, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: %1 (%2)").arg(datei, grund));
}

// Writes the whole text or nothing: the file takes its name only after the last line, and only
// where nothing or a file of its own lies under the name (datei::Ausgabedatei).
class Textdatei {
public:
    // An output file that is not valid ends the constructor with an exception, so zeile and
    // schliessen can rely on an open one. The place rule is handed on to Ausgabedatei; only the
    // "Schema.ini" asks for something other than the default.
    explicit Textdatei(const QString& datei, datei::Ausgabedatei::Platz platz = datei::Ausgabedatei::Platz::NurDatei)
        : m_datei(datei), m_aus(datei, platz)
    {
        if (!m_aus.gueltig()) dateifehler(datei, m_aus.fehler());
    }
    void zeile(const QString& text)
    {
        // The line is converted before it enters the buffer, so the size checked next counts bytes
        // of the file and not characters.
        m_puffer += ansi(text) + "\r\n";
        // The buffer is handed on once it holds 65536 bytes or more, which keeps memory small for
        // long recordsets. The check follows the append, so it can exceed that mark by up to one
        // line.
        if (m_puffer.size() >= 1 << 16) leeren();
    }
    // Must be called after the last line. Without it the rest of the buffer is not written and the
    // file does not get its name.
    void schliessen()
    {
        // The remaining bytes go first. If that write fails, leeren throws and ablegen is not
        // reached, so a shortened text cannot take the name.
        leeren();
        if (!m_aus.ablegen()) dateifehler(m_datei, m_aus.fehler());
    }

private:
    void leeren()
    {
        if (!m_aus.schreiben(m_puffer)) dateifehler(m_datei, m_aus.fehler());
        m_puffer.clear();
    }
    QString m_datei;
    datei::Ausgabedatei m_aus;
    QByteArray m_puffer;
};

QString ohneZeilenbrueche(QString t)
{
    // The pair goes first, so "a\r\nb" becomes "a b" with one blank; replacing the single
    // characters first would leave two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

// The outer query's FROM: outside quotes, brackets and parentheses; -1 when there is none.
int aeussereFrom(const QString& sql)
{
    // Parentheses are counted so that a subquery's FROM is passed over: in "SELECT (SELECT x FROM
    // a) FROM b" the FROM at 17 lies at depth 1 and the result is 25, the one at depth 0.
    int tiefe = 0;
    QChar in;   // inside '…', "…" or […]
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!in.isNull()) {
            // A bracket ends only at "]", a quoted text at the same quote that opened it. A
            // doubled quote closes the text and opens it again at the next character, so the state
            // still fits after it.
            if ((in == u'[' && c == u']') || (in != u'[' && c == in)) in = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[') in = c;
        else if (c == u'(') ++tiefe;
        else if (c == u')') tiefe = qMax(0, tiefe - 1);
        else if (tiefe == 0 && sql.mid(i, 4).compare(QStringLiteral("FROM"), Qt::CaseInsensitive) == 0) {
            // Both neighbours are checked, so a name such as DATE_FROM or FROMAGE is not taken for
            // the keyword.
            const bool vorn = i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_');
            const bool hinten = i + 4 >= sql.size() || !(sql[i + 4].isLetterOrNumber() || sql[i + 4] == u'_');
            if (vorn && hinten) return i;
        }
    }
    return -1;
}

bool istText(int typ)
{
    return typ == db::dbText || typ == db::dbMemo;
}

// Long binary fields are left out, as they have no text form here. The list is fetched once before
// the row loop, and the writers call Value() on the same entries again after each MoveNext. Header
// and rows use this one list, which keeps their columns aligned.
QList<db::Field> ausgabefelder(db::Recordset& rs)
{
    QList<db::Field> felder;
    const db::FieldCollection alle = rs.Fields();
    for (int i = 0; i < alle.Count(); ++i)
        if (alle[i].Type() != db::dbLongBinary) felder << alle[i];
    return felder;
}

QString html(const QString& t)
{
    return t.toHtmlEscaped();
}

// The column type written to "Schema.ini". Text fields and types not named here share the default.
QString schemaTyp(int typ)
{
    switch (typ) {
    case db::dbBoolean: return QStringLiteral("Bit");
    case db::dbByte:
    case db::dbInteger:
    case db::dbLong: return QStringLiteral("Integer");
    case db::dbCurrency: return QStringLiteral("Currency");
    case db::dbSingle:
    case db::dbDouble: return QStringLiteral("Double");
    case db::dbDate: return QStringLiteral("DateTime");
    case db::dbMemo: return QStringLiteral("LongChar");
    default: return QStringLiteral("Char Width 255");
    }
}

// "Schema.ini" beside a text export, as the engine's text driver lays it: made anew for this file,
// in place of whatever lay under the name before (a link there goes as itself); nothing of an
// older one is read.
void schemaSchreiben(Textdatei& f, const QString& dateiname, const QList<db::Field>& felder, const QString& trenner)
{
    QStringList zeilen;
    // The section carries the export's bare file name, which ties the description to that file.
    // Character set, separator and header line must agree with what ansi and jetText write.
    zeilen << u'[' + dateiname + u']' << QStringLiteral("ColNameHeader=True") << QStringLiteral("CharacterSet=1252")
           << QStringLiteral("Format=Delimited(%1)").arg(trenner) << QStringLiteral("DecimalSymbol=,")
           << QStringLiteral("DateTimeFormat=dd.mm.yyyy");
    // Name and type are filled in by one arg call with two values. In two calls, a field name
    // containing "%3" would itself be replaced by the type.
    for (int i = 0; i < felder.size(); ++i)
        zeilen << QStringLiteral("Col%1=\"%2\" %3").arg(i + 1).arg(felder[i].Name(), schemaTyp(felder[i].Type()));
    for (const QString& z : zeilen) f.zeile(z);
}

// Names and texts are quoted here whatever the caller prefers, since no Textoptionen reach this
// writer.
void jetText(db::Recordset& rs, const QString& datei)
{
    const QString trenner = QStringLiteral(";");
    const QList<db::Field> felder = ausgabefelder(rs);
    // Both names are looked at before anything is written, so that neither file takes its place
    // when the other cannot.
    Textdatei f(datei);
    Textdatei schema(QDir(QFileInfo(datei).absolutePath()).filePath(QStringLiteral("Schema.ini")), datei::Ausgabedatei::Platz::AuchVerweis);
    QStringList kopf;
    for (const db::Field& feld : felder) kopf << textfeld(feld.Name(), true);
    f.zeile(kopf.join(trenner));
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList werte;
        for (const db::Field& feld : felder) {
            const QVariant v = feld.Value();
            // A Null stays an unquoted empty place (;;) while an empty text is written as two
            // quotes (;"";), so the two can be told apart. Numbers and dates are written without
            // quotes.
            werte << (istText(feld.Type()) && !vb::IsNull(v) ? textfeld(formelGeschuetzt(werttext(v, true)), true) : werttext(v, true));
        }
        f.zeile(werte.join(trenner));
    }
    // The description only fills its buffer or work file here; both files take their names in the
    // two calls that follow, the export first.
    schemaSchreiben(schema, QFileInfo(datei).fileName(), felder, trenner);
    f.schliessen();
    schema.schliessen();
}

// The whole page is built in one string and written at the end, so its size in memory grows with
// the number of rows.
void jetHtml(db::Recordset& rs, const QString& datei, const QString& titel)
{
    datei::Ausgabedatei aus(datei);
    if (!aus.gueltig()) dateifehler(datei, aus.fehler());
    // The engine clears a text export's "Schema.ini" in the folder before its HTML export too, so
    // that no older description of the folder's text files stays beside it.
    if (!aus.nebenEntfernen(QStringLiteral("Schema.ini"))) dateifehler(datei, aus.fehler());
    const QList<db::Field> felder = ausgabefelder(rs);
    QString t = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n</head>\n<body>\n"
                               "<table border=\"1\">\n<caption>%1</caption>\n<thead>\n<tr>")
                    .arg(html(titel));
    for (const db::Field& feld : felder) t += QStringLiteral("<th>%1</th>").arg(html(feld.Name()));
    t += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    for (; !rs.Eof(); rs.MoveNext()) {
        t += QStringLiteral("<tr>");
        for (const db::Field& feld : felder) {
            const QVariant v = feld.Value();
            QString text;
            // Only a stored amount gets grouping and two places; a Null amount goes through
            // werttext and gives an empty cell.
            if (feld.Type() == db::dbCurrency && !vb::IsNull(v)) text = vb::Format(v, QStringLiteral("#,##0.00"));
            else text = werttext(v, false);
            // Escaping comes first, otherwise the inserted <br> tags would be escaped too.
            // "a<b\r\nc" becomes "a&lt;b<br>c"; the pair is replaced before the single line feed
            // so that no carriage return is left over.
            text = html(text).replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(u'\n', QStringLiteral("<br>"));
            // What is neither text, yes/no nor date is a number here, because ausgabefelder has
            // already dropped the binary fields.
            const bool rechts = !istText(feld.Type()) && feld.Type() != db::dbBoolean && feld.Type() != db::dbDate;
            t += rechts ? QStringLiteral("<td align=\"right\">%1</td>").arg(text) : QStringLiteral("<td>%1</td>").arg(text);
        }
        t += QStringLiteral("</tr>\n");
    }
    t += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    if (!aus.schreiben(t.toUtf8()) || !aus.ablegen()) dateifehler(datei, aus.fehler());
}

void jetExcel(db::Recordset& rs, const QString& datei)
{
    const QFileInfo info(datei);
    datei::Ausgabedatei aus(datei);
    if (!aus.gueltig()) dateifehler(datei, aus.fehler());
    // The library writes the workbook itself, so it gets the path of the work file instead of
    // going through aus.schreiben.
    const QString zwischen = aus.pfad();
    lxw_workbook* mappe = workbook_new(QFile::encodeName(zwischen).constData());
    if (!mappe) dateifehler(datei, QStringLiteral("Arbeitsmappe"));
    // Excel allows a sheet name of at most 31 characters without []:*?/\. The forbidden ones are
    // replaced one for one, so the length set here still holds afterwards.
    QString blattname = info.completeBaseName().left(31);
    for (const QChar c : QStringLiteral("[]:*?/\\")) blattname.replace(c, u'_');
    // With a null name the library chooses its own default for the sheet.
    lxw_worksheet* blatt = workbook_add_worksheet(mappe, blattname.isEmpty() ? nullptr : blattname.toUtf8().constData());
    lxw_format* fett = workbook_add_format(mappe);
    format_set_bold(fett);
    lxw_format* betrag = workbook_add_format(mappe);
    format_set_num_format(betrag, "#,##0.00");
    lxw_format* datum = workbook_add_format(mappe);
    format_set_num_format(datum, "dd.mm.yyyy");
    lxw_format* zeitpunkt = workbook_add_format(mappe);
    format_set_num_format(zeitpunkt, "dd.mm.yyyy hh:mm:ss");

    const QList<db::Field> felder = ausgabefelder(rs);
    for (int s = 0; s < felder.size(); ++s) worksheet_write_string(blatt, 0, lxw_col_t(s), felder[s].Name().toUtf8().constData(), fett);
    // A write the library refuses fails the export; a text too long for a cell is shortened and named.
    bool fehler = false;
    QStringList kurz;
    // Row 0 holds the field names, so data starts at 1. Rows past the sheet's limit are refused by
    // the library, which sets fehler and fails the export.
    lxw_row_t r = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++r) {
        for (int s = 0; s < felder.size(); ++s) {
            const QVariant v = felder[s].Value();
            // Skipping the write leaves the cell truly empty, not zero or an empty text.
            if (vb::IsNull(v)) continue;
            const lxw_col_t c = lxw_col_t(s);
            switch (felder[s].Type()) {
            // The results are gathered with |=, so a later successful write does not hide an
            // earlier failure.
            case db::dbBoolean: fehler |= worksheet_write_boolean(blatt, r, c, vb::CBool(v), nullptr) != LXW_NO_ERROR; break;
            case db::dbByte:
            case db::dbInteger:
            case db::dbLong:
            case db::dbSingle:
            case db::dbDouble: fehler |= worksheet_write_number(blatt, r, c, vb::CDbl(v), nullptr) != LXW_NO_ERROR; break;
            case db::dbCurrency: fehler |= worksheet_write_number(blatt, r, c, vb::CCur(v).toDouble(), betrag) != LXW_NO_ERROR; break;
            case db::dbDate: {
                const QDateTime d = vb::CDate(v);
                lxw_datetime x{d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                               double(d.time().second())};
                // A time of exactly 00:00:00 is shown as a plain date; 14:30 would show the time
                // as well.
                fehler |= worksheet_write_datetime(blatt, r, c, &x, d.time() == QTime(0, 0) ? datum : zeitpunkt) != LXW_NO_ERROR;
                break;
            }
            default: {
                // A line break within a cell is a line feed in the workbook.
                bool zuLang = false;
                // Cut to what a cell can hold, with zuLang reporting the cut. No apostrophe is
                // added as in the text files, because worksheet_write_string stores even "=A1" as
                // a string and not as a formula.
                const QString t = druck::zellentext(werttext(v, false).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), &zuLang);
                if (zuLang) kurz << druck::zellenname(int(r), int(c));
                if (worksheet_write_string(blatt, r, c, t.toUtf8().constData(), nullptr) != LXW_NO_ERROR) fehler = true;
            }
            }
        }
    }
    // The close stands before the test of fehler on purpose: it writes the file and frees the
    // workbook, which has to happen even when a cell was refused.
    if (workbook_close(mappe) != LXW_NO_ERROR || fehler) dateifehler(datei, QStringLiteral("Arbeitsmappe"));
    // The older file is replaced in one step, and stays when the new one cannot take its place.
    if (!aus.ablegen()) dateifehler(datei, aus.fehler());
    // Shown only once the file is in place; shortened cells are a notice and not a failure.
    if (!kurz.isEmpty()) ui::MsgBox(druck::kuerzungsmeldung(datei, kurz), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Export"));
}

}  // namespace

QByteArray ansi(const QString& text)
{
    static const QHash<char16_t, char> zusatz = {
        {0x20AC, char(0x80)}, {0x201A, char(0x82)}, {0x0192, char(0x83)}, {0x201E, char(0x84)}, {0x2026, char(0x85)},
        {0x2020, char(0x86)}, {0x2021, char(0x87)}, {0x02C6, char(0x88)}, {0x2030, char(0x89)}, {0x0160, char(0x8A)},
        {0x2039, char(0x8B)}, {0x0152, char(0x8C)}, {0x017D, char(0x8E)}, {0x2018, char(0x91)}, {0x2019, char(0x92)},
        {0x201C, char(0x93)}, {0x201D, char(0x94)}, {0x2022, char(0x95)}, {0x2013, char(0x96)}, {0x2014, char(0x97)},
        {0x02DC, char(0x98)}, {0x2122, char(0x99)}, {0x0161, char(0x9A)}, {0x203A, char(0x9B)}, {0x0153, char(0x9C)},
        {0x017E, char(0x9E)}, {0x0178, char(0x9F)}};
    QByteArray aus;
    aus.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Below 0x80 and from 0xA0 to 0xFF the character code is the byte itself. The codes from
        // 0x80 to 0x9F are not passed through, as the code page has other characters there; those
        // come from the table, such as 0x20AC to 0x80.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) aus += char(u);
        else if (zusatz.contains(u)) aus += zusatz.value(u);
        else {
            // A character stored as a surrogate pair counts once, so it gives one "?" and not two.
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
            aus += '?';
        }
    }
    return aus;
}

QString exportZiel(const QString& dateiname, const QString& datenVerzeichnis)
{
    // Any separator counts as a folder, so "sub\a.txt" becomes "sub/a.txt" and is not joined to
    // the data folder.
    if (dateiname.contains(u'\\') || dateiname.contains(u'/')) return QString(dateiname).replace(u'\\', u'/');
    return QDir(datenVerzeichnis).filePath(dateiname);
}

QString formelGeschuetzt(const QString& text)
{
    if (text.isEmpty()) return text;
    const QChar c = text.front();
    if (c != u'=' && c != u'+' && c != u'-' && c != u'@' && c != u'\t' && c != u'\r') return text;
    // Only a sign can begin a number, so "-12,50" passes here, while "-A1" goes on and becomes
    // "'-A1".
    if ((c == u'+' || c == u'-') && vb::IsNumeric(text)) return text;
    return u'\'' + text;
}

QString textfeld(const QString& wert, bool anfuehrung)
{
    if (!anfuehrung) return wert;
    QString w = wert;
    // The value a"b becomes "a""b".
    return u'"' + w.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString werttext(const QVariant& wert, bool zeilenbruecheErsetzen)
{
    if (vb::IsNull(wert)) return QString();
    const QString t = vb::CStr(wert);
    return zeilenbruecheErsetzen ? ohneZeilenbrueche(t) : t;
}

void textExport(db::Recordset& rs, const QString& datei, const Textoptionen& o)
{
    const QList<db::Field> felder = ausgabefelder(rs);
    Textdatei f(datei);
    if (o.feldnamen) {
        QStringList kopf;
        for (const db::Field& feld : felder) kopf << feld.Name();
        f.zeile(kopf.join(o.trenner));
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList werte;
        for (const db::Field& feld : felder) {
            const QString t = werttext(feld.Value(), true);
            // The apostrophe is set before the quotes. The other way round the text would begin
            // with a quote and formelGeschuetzt would no longer see the "=".
            werte << textfeld(istText(feld.Type()) ? formelGeschuetzt(t) : t, o.anfuehrung);
        }
        f.zeile(werte.join(o.trenner));
    }
    f.schliessen();
}

void textExport(const Rasterdaten& raster, const QString& datei, const Textoptionen& o)
{
    Textdatei f(datei);
    if (o.feldnamen) {
        QStringList kopf;
        for (const QString& k : raster.kopf) kopf << ohneZeilenbrueche(k);
        f.zeile(kopf.join(o.trenner));
    }
    // Both ends are included; the default range 0 to -1 therefore writes no data line.
    for (int z = raster.ersteZeile; z <= raster.letzteZeile; ++z) {
        QStringList werte;
        for (int s = 0; s < raster.spalten; ++s) {
            QVariant v = raster.wert(z, s);
            // Percent cells are held as fractions and written as shown, 0.25 as 25. A column
            // beyond the end of the prozent list counts as not percent, and a value that is not
            // numeric stays as it is.
            if (raster.prozent.value(s) && !vb::IsNull(v) && vb::IsNumeric(v)) v = vb::CDbl(v) * 100;
            const QString t = werttext(v, true);
            // Grid cells keep their values typed: only texts can hold a formula.
            werte << textfeld(v.typeId() == QMetaType::QString ? formelGeschuetzt(t) : t, o.anfuehrung);
        }
        f.zeile(werte.join(o.trenner));
    }
    f.schliessen();
}

QString jetExportAnweisung(const QString& sql, Jetformat format, const QString& ziel)
{
    const int von = aeussereFrom(sql);
    if (von < 0) return QString();
    const QFileInfo info(ziel);
    // Each format takes a different target: text the folder with a closing separator, HTML the
    // folder without one, Excel the full path of the file. jetExportAusfuehren relies on this.
    const QString ordner = QDir::toNativeSeparators(info.absolutePath() + u'/');
    QString target, verbindung;
    switch (format) {
    case Jetformat::Text:
        target = ordner;
        verbindung = QStringLiteral("TEXT;");
        break;
    case Jetformat::Html:
        target = QDir::toNativeSeparators(info.absolutePath());
        verbindung = QStringLiteral("HTML EXPORT;");
        break;
    case Jetformat::Excel:
        target = QDir::toNativeSeparators(info.absoluteFilePath());
        verbindung = QStringLiteral("EXCEL 5.0;");
        break;
    }
    // A "]" in the name and a "'" in the folder are doubled, as the statement's brackets and quotes
    // take them; the file system takes both.
    return sql.left(von) + QStringLiteral(" INTO [") + QString(info.fileName()).replace(u']', QStringLiteral("]]"))
           + QStringLiteral("] IN '") + QString(target).replace(u'\'', QStringLiteral("''")) + QStringLiteral("' '") + verbindung
           + QStringLiteral("' ") + sql.mid(von);
}

void jetExportAusfuehren(db::Database& datenbank, const QString& anweisung)
{
    // Captures the field list, the name, the target, the format and the rest from FROM on. Name
    // and target accept the doubled "]]" and "''", so a doubled character does not end them early.
    static const QRegularExpression form(
        QStringLiteral("^(.*?)\\s+INTO\\s+\\[((?:[^\\]]|\\]\\])*)\\]\\s+IN\\s+'((?:[^']|'')*)'\\s+'(TEXT;|HTML EXPORT;|EXCEL 5\\.0;)'\\s+(FROM\\b.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(anweisung);
    if (!m.hasMatch()) throw db::Fehler(db::errSyntaxFrom);
    // Undoes the doubling done by jetExportAnweisung.
    const QString tabelle = m.captured(2).replace(QStringLiteral("]]"), QStringLiteral("]"));
    const QString target = QDir::fromNativeSeparators(m.captured(3).replace(QStringLiteral("''"), QStringLiteral("'")));
    const QString verbindung = m.captured(4).toUpper();
    // With the INTO and IN part cut out, the original query is left, and it is opened as a
    // snapshot.
    db::Recordset rs = datenbank.OpenRecordset(m.captured(1) + u' ' + m.captured(5), db::dbOpenSnapshot);
    if (verbindung == u"TEXT;") jetText(rs, QDir(target).filePath(tabelle));
    else if (verbindung == u"HTML EXPORT;") jetHtml(rs, QDir(target).filePath(tabelle), QFileInfo(tabelle).completeBaseName());
    else jetExcel(rs, druck::xlsxDateiname(target));
    rs.Close();
}

}  // namespace berichte
