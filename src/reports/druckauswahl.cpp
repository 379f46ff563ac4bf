/*
 * Supplies the logic behind choosing a report file and its output: listing, naming and deleting
 * report files, reading and writing the remembered output settings, and fitting export file names
 * to a format. The settings travel as one comma-separated text that vorgabeLesen takes apart and
 * vorgabeText puts together. A finished choice reaches the shared print record through
 * ausgabezielUebernehmen. The dialog itself is a callable set by setAuswahldialog, and
 * ReportAuswahlDialog falls back to a fixed sequence while none is set.
 */
#include "reports/druckauswahl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/print/exporte.h"
#include "platform/print/reportdatei.h"
#include "reports/druckparameter.h"

namespace berichte {

namespace {

// The order matters: reportZeilen picks entry 0 for kind 1, entry 2 for kind 3 and entry 1
// otherwise, matching endungVon.
const QString kMasken[] = {QStringLiteral("LBL"), QStringLiteral("LST"), QStringLiteral("CRD")};

QString endungVon(int art)
{
    return art == 1 ? QStringLiteral(".LBL") : art == 3 ? QStringLiteral(".CRD") : QStringLiteral(".LST");
}

Auswahldialog& dialog()
{
    // Created on first use, so it can be set from another file's static initialisation as well; it
    // stays empty until then.
    static Auswahldialog d;
    return d;
}

}  // namespace

QStringList reportZeilen(const QString& verzeichnis, const QString& basisname, bool alleArten, int vorgabe)
{
    QStringList endungen;
    if (alleArten) endungen = {QStringLiteral("LST"), QStringLiteral("CRD"), QStringLiteral("LBL")};
    else endungen << (vorgabe == 1 ? kMasken[0] : vorgabe == 3 ? kMasken[2] : kMasken[1]);
    QStringList zeilen;
    const QDir ordner(verzeichnis);
    for (const QString& endung : endungen) {
        const QStringList dateien = ordner.entryList(QDir::Files);
        for (const QString& d : dateien) {
            // Only the beginning has to match, so "Brief" lists "Brief1.lst" and "Briefkopf.lst"
            // alike.
            if (!d.startsWith(basisname, Qt::CaseInsensitive)) continue;
            if (QFileInfo(d).suffix().compare(endung, Qt::CaseInsensitive) != 0) continue;
            zeilen << d + QStringLiteral(" : ") + druck::reportBeschreibung(ordner.filePath(d));
        }
    }
    // Sorted over all extensions together, not per kind.
    zeilen.sort(Qt::CaseInsensitive);
    return zeilen;
}

QString dateiVonZeile(const QString& zeile)
{
    // Cuts at the first colon, so further colons in the description do not matter: "Brief1.lst :
    // Typ: A" gives "Brief1.lst".
    return zeile.section(u':', 0, 0).trimmed();
}

int vorauswahl(const QStringList& zeilen, const QString& gespeichert)
{
    if (zeilen.isEmpty()) return -1;
    // The very file stored, where two names differ in case only; else as the stored name was
    // always compared, without regard to case.
    if (!gespeichert.isEmpty())
        for (int i = 0; i < zeilen.size(); ++i)
            if (dateiVonZeile(zeilen[i]) == gespeichert) return i;
    // The stored text is compared with the start of the whole line, so "BRIEF1.LST" finds
    // "Brief1.lst : …". When nothing fits, the first line is chosen; -1 is returned only for an
    // empty list.
    const QString v = gespeichert.toUpper();
    if (!v.isEmpty())
        for (int i = 0; i < zeilen.size(); ++i)
            if (zeilen[i].left(v.size()).toUpper() == v) return i;
    return 0;
}

QString neuerReportname(const QString& verzeichnis, const QString& basisname, int projektart)
{
    const QDir ordner(verzeichnis);
    // Takes the lowest free number: with 1 and 3 present the result is 2, so the number of a
    // deleted report is used again.
    for (int n = 1; n <= 1000; ++n) {
        const QString name = basisname + QString::number(n) + endungVon(projektart);
        if (!QFileInfo::exists(ordner.filePath(name))) return name;
    }
    return basisname + QStringLiteral("1001") + endungVon(projektart);
}

// The reverse of endungVon, with 0 for an extension that belongs to no report kind.
int projektartVonEndung(const QString& datei)
{
    const QString e = datei.right(4).toUpper();
    return e == u".LST" ? 2 : e == u".CRD" ? 3 : e == u".LBL" ? 1 : 0;
}

bool reportdateiLoeschen(const QString& pfad, QString* fehler)
{
    QFile f(pfad);
    // The report goes first. If it cannot be removed, its companions stay too, so a report that is
    // still there keeps them.
    if (!f.remove()) {
        if (fehler) *fehler = f.errorString();
        return false;
    }
    const QString e = pfad.right(4).toUpper();
    QStringList begleiter;
    if (e == u".LST") begleiter = {QStringLiteral(".LSV"), QStringLiteral(".LSP"), QStringLiteral(".~LST")};
    if (e == u".LBL") begleiter = {QStringLiteral(".LBV"), QStringLiteral(".LBP"), QStringLiteral(".~LBL")};
    if (e == u".CRD") begleiter = {QStringLiteral(".CRV"), QStringLiteral(".CRP"), QStringLiteral(".~CRD")};
    // Results are ignored, since a companion may not exist. For an unknown extension the list is
    // empty and only the file itself is removed.
    for (const QString& b : begleiter) {
        // Companions as the engine names them, in either case of the extension.
        for (const QString& endung : {b, b.toLower()}) QFile::remove(pfad.left(pfad.size() - 4) + endung);
    }
    return true;
}

Ausgabevorgabe vorgabeLesen(const QString& gespeichert, bool zielSpeichern)
{
    // An empty setting reads as option 0 with one copy. The list is then filled up to seven parts,
    // so the indexes below hold for older or shorter texts.
    QStringList teile = (gespeichert.isEmpty() ? QStringLiteral("0,1") : gespeichert).split(u',');
    for (QString& t : teile) t = t.trimmed();
    while (teile.size() < 7) teile << QString();
    Ausgabevorgabe v;
    if (zielSpeichern) {
        const int o = teile[0].toInt();
        // Text that is no number reads as 0, and values outside 0 to 4 also fall back to 0.
        v.option = o >= 0 && o <= 4 ? o : 0;
    }
    if (teile[1].toInt() > 1) v.kopien = teile[1].toInt();
    v.exportdatei = teile[2];
    v.adresse = teile[3];
    v.betreff = teile[4];
    v.text = teile[5];
    const QString f = teile[6];
    // An unknown format leaves the default of Ausgabevorgabe in place.
    if (f == u"PDF" || f == u"XML" || f == u"RTF" || f == u"XLS") v.format = f;
    return v;
}

QString vorgabeText(const Ausgabevorgabe& v)
{
    // The order must match the indexes in vorgabeLesen; change both together.
    return QStringList{QString::number(v.option), QString::number(v.kopien), v.exportdatei, v.adresse, v.betreff, v.text, v.format}.join(u',');
}

QString formatEndung(const QString& format)
{
    return format == u"XLS" ? QStringLiteral("XLSX") : format;
}

// Where the file's own name begins: a dot in a folder's name is no extension.
static qsizetype namensAnfang(const QString& datei)
{
    // Without a separator lastIndexOf gives -1, so the name begins at 0.
    return qMax(datei.lastIndexOf(u'\\'), datei.lastIndexOf(u'/')) + 1;
}

QString exportdateiMitEndung(const QString& datei, const QString& format)
{
    if (datei.isEmpty()) return datei;
    // The extension counts anywhere in the name. For XLS both "liste.xls" and "liste.xlsx" match
    // and go through xlsxDateiname, while a bare "liste" becomes "liste.XLSX" below.
    if (datei.mid(namensAnfang(datei)).contains(u'.' + format, Qt::CaseInsensitive))
        return format == u"XLS" ? druck::xlsxDateiname(datei) : datei;
    return datei + u'.' + formatEndung(format);
}

QString exportdateiNeuesFormat(const QString& datei, const QString& format)
{
    // Cuts at the first dot of the name, so "a.b.pdf" changed to XLS becomes "a.XLSX". A name
    // without a dot stays as it is.
    const qsizetype punkt = datei.indexOf(u'.', namensAnfang(datei));
    if (datei.isEmpty() || punkt < 0) return datei;
    return datei.left(punkt) + u'.' + formatEndung(format);
}

void ausgabezielUebernehmen(const Dialogwahl& w, const QString& programmVerzeichnis)
{
    auto& dp = DruckParameter();
    switch (w.option) {
    case 0: dp.Ausgabeziel = 2; break;
    case 1:
        dp.Ausgabeziel = 1;
        // A count of one or less leaves the value already in the print record. The count must fit
        // into 16 bits.
        if (w.kopien > 1) dp.Kopien = qint16(w.kopien);
        break;
    case 2: dp.Ausgabeziel = 16; break;
    case 3: {
        dp.Exportformat = w.format.isEmpty() ? QStringLiteral("PDF") : w.format;
        dp.Ausgabeziel = 8;
        QString datei = exportdateiMitEndung(w.exportdatei, dp.Exportformat);
        const qsizetype trenner = qMax(datei.lastIndexOf(u'\\'), datei.lastIndexOf(u'/'));
        // The path keeps its closing separator and must be taken before the name is cut:
        // "C:\aus\liste" as PDF gives "C:\aus\" and "liste.PDF". Without a folder the program
        // folder is used.
        dp.Exportpfad = trenner >= 0 ? datei.left(trenner + 1) : programmVerzeichnis;
        if (trenner >= 0) datei = datei.mid(trenner + 1);
        dp.Exportdatei = datei;
        // Without mail the mail fields of the print record are not touched here.
        if (w.alsMail) {
            dp.AlsEMailSenden = true;
            dp.EMailAdresse = w.adresse;
            dp.EMailBetreff = w.betreff;
            dp.EMailText = w.text;
        }
        break;
    }
    default: dp.Ausgabeziel = 0; break;
    }
}

void setAuswahldialog(Auswahldialog d)
{
    dialog() = std::move(d);
}

bool ReportAuswahlDialog(const QString& Name)
{
    // With no dialog set, the start and abort steps run directly after each other and the result
    // is true; otherwise the dialog's own result is passed on.
    if (!dialog()) {
        DruckParameterDialogStart();
        DruckParameterDialogAbbruch();
        return true;
    }
    return dialog()(Name);
}

}  // namespace berichte
