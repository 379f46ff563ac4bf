/*
 * Turns a finished Dokument into XML, RTF or an xlsx workbook. XML and RTF are built whole in
 * memory and handed to datei::ausgabeSchreiben, while the workbook library writes its own file, so
 * xlsxSchreiben gives it the work path of an Ausgabedatei and puts the file in place after a clean
 * close. The XML and the workbook start from the typed table cells; the RTF and the page part of
 * the XML start from the text grid of the pages. The small helpers name cells, shorten texts and
 * choose number formats for the workbook.
 */
#include "platform/print/exporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>

#include "platform/datei/ausgabedatei.h"
#include "platform/print/textausgabe.h"

namespace druck {

namespace {

QString rtfMaskiert(const QString& text)
{
    QString aus;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') aus += u'\\' + QString(c);
        else if (c == u'\n') aus += QStringLiteral("\\par\n");
        else if (u < 0x80) aus += c;
        else if (u < 0x100) aus += QStringLiteral("\\'%1").arg(u, 2, 16, QLatin1Char('0'));
        else aus += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return aus;
}

}  // namespace

bool xmlSchreiben(const Dokument& dok, const QString& datei, QString* fehlergrund)
{
    QByteArray inhalt;
    QXmlStreamWriter x(&inhalt);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("Report"));
    x.writeAttribute(QStringLiteral("Titel"), dok.titel);
    x.writeStartElement(QStringLiteral("Daten"));
    for (const auto& zeile : dok.tabelle) {
        x.writeStartElement(QStringLiteral("Zeile"));
        for (int i = 0; i < zeile.size(); ++i) {
            x.writeStartElement(QStringLiteral("Wert"));
            // A cell beyond the last heading gets its column number counted from 1, so the third
            // cell without a heading is "3".
            x.writeAttribute(QStringLiteral("Spalte"), dok.tabellenKopf.value(i, QString::number(i + 1)));
            // Number and date go beside the printed text in a form free of the layout's pattern:
            // 12.5 gives "12.5000", a date the ISO form.
            if (zeile[i].zahl) x.writeAttribute(QStringLiteral("Zahl"), QString::number(*zeile[i].zahl, 'f', 4));
            if (zeile[i].datum) x.writeAttribute(QStringLiteral("Datum"), zeile[i].datum->toString(Qt::ISODate));
            x.writeCharacters(zeile[i].text);
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    for (int s = 0; s < dok.seiten.size(); ++s) {
        x.writeStartElement(QStringLiteral("Seite"));
        x.writeAttribute(QStringLiteral("Nr"), QString::number(s + 1));
        for (const QString& z : seitenText(dok.seiten[s]).split(u'\n')) {
            if (z.trimmed().isEmpty()) continue;
            x.writeTextElement(QStringLiteral("Zeile"), z);
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    // The writer fills only the buffer, so after a writer error the target file is not touched.
    return !x.hasError() && datei::ausgabeSchreiben(datei, inhalt, fehlergrund);
}

bool rtfSchreiben(const Dokument& dok, const QString& datei, QString* fehlergrund)
{
    // Font size is in half points in RTF: \fs16 is 8 point. The fixed-width font keeps the columns
    // of the text grid aligned.
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\n\\f0\\fs16\n");
    // The page's text grid as the plain text has it, with bold, italic and underline kept.
    for (int s = 0; s < dok.seiten.size(); ++s) {
        if (s > 0) rtf += QStringLiteral("\\page\n");
        for (const Textzeile& z : seitenZeilen(dok.seiten[s])) {
            quint8 art = 0;
            qsizetype von = 0;
            // Runs one step past the end, where the style counts as 0. That step writes the last
            // run and switches its styles off before the line ends. For "ab" with styles 0 and 1,
            // "a" is written at i = 1 and "b" at i = 2.
            for (qsizetype i = 0; i <= z.text.size(); ++i) {
                const quint8 hier = i < z.text.size() ? z.art.value(i) : 0;
                if (i < z.text.size() && hier == art) continue;
                rtf += rtfMaskiert(z.text.mid(von, i - von));
                if (hier != art) {
                    // Sets all three styles at each change, so nothing depends on the one before.
                    // The closing blank ends the control word and is not printed.
                    rtf += QStringLiteral("\\b%1\\i%2\\ul%3 ")
                               .arg((hier & 1) ? QString() : QStringLiteral("0"), (hier & 2) ? QString() : QStringLiteral("0"),
                                    (hier & 4) ? QString() : QStringLiteral("none"));
                    art = hier;
                }
                von = i;
            }
            rtf += QStringLiteral("\\par\n");
        }
    }
    rtf += u'}';
    // Nothing is lost in toLatin1, since rtfMaskiert has already escaped what lies outside ASCII.
    return datei::ausgabeSchreiben(datei, rtf.toLatin1(), fehlergrund);
}

QString xlsxDateiname(const QString& datei)
{
    // "Liste.xlsx" does not end in ".xls" and so never gets a second x.
    if (!datei.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return datei;
    return datei + (datei.back().isLower() ? u'x' : u'X');
}

QString tabellenformat(const QString& format, bool datum)
{
    // An empty number pattern stays empty, which leaves the cell without a number format. A date
    // needs one, or the spreadsheet would show its serial number.
    if (format.isEmpty()) return datum ? QStringLiteral("dd.mm.yyyy") : QString();
    return format;
}

QString zellentext(const QString& text, bool* gekuerzt)
{
    constexpr int kHoechstens = 32767;
    const bool zuLang = text.size() > kHoechstens;
    if (gekuerzt) *gekuerzt = zuLang;
    if (!zuLang) return text;
    // When the last unit that fits, index 32766, is the first half of a pair, the cut moves one
    // back to 32766 units.
    const int n = text.at(kHoechstens - 1).isHighSurrogate() ? kHoechstens - 1 : kHoechstens;
    return text.left(n);
}

QString zellenname(int zeile, int spalte)
{
    QString buchstaben;
    // Column letters have no zero, hence the minus 1 in each round. Column 27 starts as s = 28,
    // gives "B", goes on with s = 1, gives "A" and ends as "AB".
    for (int s = spalte + 1; s > 0; s = (s - 1) / 26) buchstaben.prepend(QChar(u'A' + (s - 1) % 26));
    return buchstaben + QString::number(zeile + 1);
}

QString kuerzungsmeldung(const QString& datei, const QStringList& zellen)
{
    // A long list would make the box taller than the screen; the first few show where to look.
    constexpr int kGenannt = 20;
    // With 23 cells the first 20 are listed, followed by "und 3 weitere".
    QString liste = zellen.mid(0, kGenannt).join(QStringLiteral(", "));
    if (zellen.size() > kGenannt) liste += QStringLiteral(" und %1 weitere").arg(zellen.size() - kGenannt);
    return QStringLiteral("Die Datei \"%1\" wurde geschrieben, aber nicht vollständig:\n"
                          "Eine Zelle nimmt höchstens 32.767 Zeichen auf; der Text dieser Zellen wurde gekürzt:\n%2")
        .arg(datei, liste);
}

bool xlsxSchreiben(const Dokument& dok, const QString& datei, QStringList* gekuerzt, QString* fehlergrund)
{
    datei::Ausgabedatei aus(datei);
    if (!aus.gueltig()) {
        if (fehlergrund) *fehlergrund = aus.fehler();
        return false;
    }
    const QString zwischen = aus.pfad();
    lxw_workbook* mappe = workbook_new(QFile::encodeName(zwischen).constData());
    if (!mappe) return false;
    // Taken from the final name, not the work path, as the user sees it on the tab. Spreadsheets
    // allow 31 characters and none of those replaced below; with nullptr the library picks its own
    // name.
    QString blattname = QFileInfo(datei).completeBaseName().left(31);
    for (const QChar c : QStringLiteral("[]:*?/\\")) blattname.replace(c, u'_');
    lxw_worksheet* blatt = workbook_add_worksheet(mappe, blattname.isEmpty() ? nullptr : blattname.toUtf8().constData());
    lxw_format* fett = workbook_add_format(mappe);
    format_set_bold(fett);
    QHash<QString, lxw_format*> formate;
    // One format object per pattern, shared by all cells that use it, instead of a new one for
    // each cell.
    auto formatFuer = [&](const QString& muster) -> lxw_format* {
        if (muster.isEmpty()) return nullptr;
        if (!formate.contains(muster)) {
            lxw_format* f = workbook_add_format(mappe);
            format_set_num_format(f, muster.toUtf8().constData());
            formate.insert(muster, f);
        }
        return formate.value(muster);
    };
    // Every write is checked: a cell the library refuses must not leave a workbook that looks whole.
    bool fehler = false;
    QStringList kurz;
    auto text = [&](lxw_row_t r, lxw_col_t s, const QString& t, lxw_format* f) {
        bool zuLang = false;
        const QString passend = zellentext(t, &zuLang);
        // The position is noted here, where heading, body and sum texts all pass, so the list
        // follows the order of writing.
        if (zuLang) kurz << zellenname(int(r), int(s));
        if (worksheet_write_string(blatt, r, s, passend.toUtf8().constData(), f) != LXW_NO_ERROR) fehler = true;
    };
    for (int s = 0; s < dok.tabellenKopf.size(); ++s) text(0, lxw_col_t(s), dok.tabellenKopf[s], fett);
    // The body moves down one row only when there is a heading row.
    const int erste = dok.tabellenKopf.isEmpty() ? 0 : 1;
    for (int z = 0; z < dok.tabelle.size(); ++z) {
        const auto& zeile = dok.tabelle[z];
        for (int s = 0; s < zeile.size(); ++s) {
            const Zelle& c = zeile[s];
            const lxw_row_t r = lxw_row_t(z + erste);
            // The number goes before the date and the date before the text. A cell with none of
            // them is not written at all.
            if (c.zahl) {
                if (worksheet_write_number(blatt, r, lxw_col_t(s), *c.zahl, formatFuer(tabellenformat(c.format, false))) != LXW_NO_ERROR)
                    fehler = true;
            } else if (c.datum) {
                lxw_datetime d{c.datum->year(), c.datum->month(), c.datum->day(), 0, 0, 0};
                if (worksheet_write_datetime(blatt, r, lxw_col_t(s), &d, formatFuer(tabellenformat(c.format, true))) != LXW_NO_ERROR)
                    fehler = true;
            } else if (!c.text.isEmpty()) {
                text(r, lxw_col_t(s), c.text, nullptr);
            }
        }
    }
    if (!dok.summenzeile.isEmpty()) {
        // The sums the printed table ends with, in bold under their columns.
        const lxw_row_t r = lxw_row_t(dok.tabelle.size() + erste);
        // Kept apart from formate, because bold is part of the format object. An empty pattern has
        // an entry too, so a sum without a pattern is still bold.
        QHash<QString, lxw_format*> fetteFormate;
        for (int s = 0; s < dok.summenzeile.size(); ++s) {
            const Zelle& c = dok.summenzeile[s];
            if (c.zahl) {
                const QString muster = tabellenformat(c.format, false);
                if (!fetteFormate.contains(muster)) {
                    lxw_format* f = workbook_add_format(mappe);
                    format_set_bold(f);
                    if (!muster.isEmpty()) format_set_num_format(f, muster.toUtf8().constData());
                    fetteFormate.insert(muster, f);
                }
                if (worksheet_write_number(blatt, r, lxw_col_t(s), *c.zahl, fetteFormate.value(muster)) != LXW_NO_ERROR) fehler = true;
            } else if (!c.text.isEmpty()) {
                text(r, lxw_col_t(s), c.text, fett);
            }
        }
    }
    // workbook_close stands first so that it runs even after a refused cell: it writes the file
    // and frees the workbook. Returning here skips ablegen, and the older file stays.
    if (workbook_close(mappe) != LXW_NO_ERROR || fehler) return false;
    // The older file is replaced in one step, and stays when the new one cannot take its place.
    if (!aus.ablegen()) {
        if (fehlergrund) *fehlergrund = aus.fehler();
        return false;
    }
    // Handed over only on success; after a failure the caller's list is as it was.
    if (gekuerzt) *gekuerzt = kurz;
    return true;
}

}  // namespace druck
