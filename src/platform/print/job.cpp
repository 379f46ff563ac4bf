/*
 * Runs a report from its definitions to its output. The caller defines fields and variables,
 * PrintWithBoxStart reads the report file and builds the Setzer, the Print calls lay out pages or
 * rows, and PrintEnd joins the pages and sends them to preview, export or printer. The Setzer
 * fetches values through a callback into the two lists, so it sees what they hold at that moment.
 * A start error, a layout error and the user's cancel are each remembered and answered by later
 * print calls. PrintWithBoxStart resets all of these along with the print options and export
 * parameters, so options must be set after it.
 */
#include "platform/print/job.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "platform/datei/ausgabedatei.h"
#include "platform/meldung/meldung.h"
#include "platform/print/exporte.h"
#include "platform/print/oberflaeche.h"
#include "platform/print/typen.h"
#include "platform/vb/fehler.h"

namespace druck {

namespace {

// Writing the export or preview file failed.
constexpr int kFehlerDatei = -21;
// A value of the layout could not be worked out.
constexpr int kFehlerBerechnung = -23;

}  // namespace

// Swaps the last three characters: "Liste.LST" gives "Liste.LL". A name with project type 0 comes
// back unchanged, and PreviewDeleteFiles relies on that.
QString vorschaudatei(const QString& reportdatei)
{
    if (projektartVonDatei(reportdatei) == 0) return reportdatei;
    return reportdatei.left(reportdatei.size() - 3) + QStringLiteral("LL");
}

// Both are emptied together, because index holds positions in eintraege.
void Job::Liste::leeren()
{
    eintraege.clear();
    index.clear();
}

// Names are matched without regard to case. Setting "Netto" and then "NETTO" leaves one entry,
// with the new value but the old place and the spelling "Netto".
void Job::Liste::setzen(const QString& name, const Wert& w)
{
    const QString k = name.toLower();
    const auto it = index.constFind(k);
    if (it != index.cend()) {
        eintraege[*it].second = w;
        return;
    }
    index.insert(k, int(eintraege.size()));
    eintraege.append({name, w});
}

// No value at all differs from an empty one: only a name never set gives nullopt, and only then
// does the Setzer's lookup go on to the variables.
std::optional<Wert> Job::Liste::wert(const QString& name) const
{
    const auto it = index.constFind(name.toLower());
    if (it == index.cend()) return std::nullopt;
    return eintraege[*it].second;
}

Job::Job() = default;
Job::~Job() = default;

int Job::SetOption(int option, qint64 wert)
{
    m_optionen[option] = wert;
    return 0;
}

qint64 Job::GetOption(int option) const
{
    // An option never set reads as 0.
    return m_optionen.value(option);
}

QString Job::GetOptionString(int option) const
{
    switch (option) {
    case LL_OPTIONSTR_LABEL_PRJEXT: return projektEndung(LL_PROJECT_LABEL);
    case LL_OPTIONSTR_CARD_PRJEXT: return projektEndung(LL_PROJECT_CARD);
    case LL_OPTIONSTR_LIST_PRJEXT: return projektEndung(LL_PROJECT_LIST);
    default: return QString();
    }
}

int Job::DefineFieldStart()
{
    m_felder.leeren();
    return 0;
}

int Job::DefineVariableStart()
{
    m_variablen.leeren();
    return 0;
}

int Job::DefineFieldExt(const QString& name, const QString& wert, int typ)
{
    // Only a blank name is refused. Other names are stored untrimmed, so outer blanks make a
    // different name.
    if (name.trimmed().isEmpty()) return LL_ERR_PARAMETER;
    m_felder.setzen(name, {wert, typ});
    return 0;
}

int Job::DefineVariableExt(const QString& name, const QString& wert, int typ)
{
    if (name.trimmed().isEmpty()) return LL_ERR_PARAMETER;
    m_variablen.setzen(name, {wert, typ});
    return 0;
}

int Job::DefineVariableExtHandle(const QString& name, qint32 handle, int typ)
{
    return DefineVariableExt(name, QString::number(handle), typ);
}

int Job::DefineSortOrderStart()
{
    m_sortierungen.clear();
    return 0;
}

int Job::DefineSortOrder(const QString& kennung, const QString&)
{
    // The order is kept, and PrintGetSortOrder later searches this list; the display text is not
    // stored.
    m_sortierungen << kennung;
    return 0;
}

int Job::PrintIsFieldUsed(const QString& name)
{
    // With no report read yet, every name counts as used, so a caller that asks before defining
    // leaves nothing out.
    return !m_def || m_benutzt.contains(name.toLower()) ? 1 : 0;
}

int Job::PrintIsVariableUsed(const QString& name)
{
    // Fields and variables share one set of used names.
    return PrintIsFieldUsed(name);
}

int Job::SelectFileDlgTitleEx(QObject* eltern, const QString& titel, int art, QString& datei)
{
    // One number carries two things: 0x8002 passes true for neu and 2 as the project type.
    const bool neu = art & 0x8000;
    return oberflaeche().dateiWaehlen(eltern, titel, art & 0xFF, neu, datei) ? 0 : LL_ERR_USER_ABORTED;
}

// Reads the report afresh and builds a new Setzer for it. Besides the normal start it serves
// DefineLayout, after the designer has made the file, and PrintResetProjectState, between the
// passes of a grouped run.
int Job::starten()
{
    Lesefehler fehler;
    m_def = reportDateiLesen(m_datei, &fehler);
    if (!m_def) return LL_ERR_BAD_PROJECTFILE;
    QSet<QString> benutzt;
    // Lower case here matches the lower-case lookup in PrintIsFieldUsed.
    for (const QString& n : m_def->benutzteNamen()) benutzt.insert(n.toLower());
    m_benutzt = benutzt;
    m_setzer = std::make_unique<Setzer>(*m_def, [this](const QString& name) -> std::optional<Wert> {
        // Fields come first, so a field hides a variable of the same name.
        if (auto w = m_felder.wert(name)) return w;
        return m_variablen.wert(name);
    });
    return 0;
}

int Job::PrintWithBoxStart(int projektart, const QString& datei, int, int, QObject* eltern, const QString& titel)
{
    m_art = projektart;
    m_datei = datei;
    m_eltern = eltern;
    m_abgebrochen = false;
    m_gestartet = false;
    m_def.reset();
    m_setzer.reset();
    m_durchgaenge.clear();
    // Every print starts from these defaults: one copy, preview, PDF. What was set for the print
    // before, or ahead of this call, is gone.
    m_druckoptionen = {{LL_PRNOPT_COPIES, 1}, {LL_PRNOPT_COPIES_SUPPORTED, 1},
                       {LL_PRNOPT_LASTPAGE, std::numeric_limits<int>::max()}, {LL_PRNOPT_PRINTDLG_DEST, ZielVorschau}};
    m_druckoptionTexte = {{LL_PRNOPTSTR_EXPORT, QStringLiteral("PDF")}};
    m_export.clear();
    m_startfehler = 0;
    m_satzfehler = 0;
    m_fehlergrund.clear();
    // The error is kept as well as returned, so Print and PrintFields answer with it until a later
    // start succeeds.
    if (!QFileInfo::exists(datei)) return m_startfehler = LL_ERR_NO_PROJECT;
    const int r = starten();
    if (r != 0) return m_startfehler = r;
    // A file that reads well but holds another project type is refused, since Print and
    // PrintFields choose their steps by m_art.
    if (m_def->art != projektart) return m_startfehler = LL_ERR_BAD_PROJECTFILE;
    // Set only after all checks, just before the box opens; PrintEnd closes the box only when this
    // is set.
    m_gestartet = true;
    oberflaeche().boxOeffnen(eltern, titel);
    return 0;
}

Definitionen Job::definitionen() const
{
    return {m_felder.eintraege, m_variablen.eintraege};
}

int Job::DefineLayout(QObject* eltern, const QString& titel, int projektart, const QString& datei)
{
    const int r = oberflaeche().designer(eltern, titel, projektart, datei, definitionen());
    // A print that met a missing file goes on with the file the designer made.
    if (datei == m_datei && !m_gestartet && QFileInfo::exists(datei) && starten() == 0 && m_def->art == projektart) {
        m_gestartet = true;
        m_startfehler = 0;
        oberflaeche().boxOeffnen(eltern, titel);
    }
    return r;
}

int Job::PrintOptionsDialogTitle(QObject* eltern, const QString& titel, const QString& text)
{
    // The dialog works on a copy, so a cancel leaves the print options as they were.
    Ausgabeeinstellungen e;
    e.ziel = int(m_druckoptionen.value(LL_PRNOPT_PRINTDLG_DEST, ZielVorschau));
    e.kopien = int(m_druckoptionen.value(LL_PRNOPT_COPIES, 1));
    e.druckerKopien = m_druckoptionen.value(LL_PRNOPT_COPIES_SUPPORTED, 1) != 0;
    e.exportformat = m_druckoptionTexte.value(LL_PRNOPTSTR_EXPORT, QStringLiteral("PDF"));
    if (!oberflaeche().optionen(eltern, titel, text, e)) return LL_ERR_USER_ABORTED;
    m_druckoptionen[LL_PRNOPT_PRINTDLG_DEST] = e.ziel;
    // A count of 0 or less from the dialog becomes 1.
    m_druckoptionen[LL_PRNOPT_COPIES] = qMax(1, e.kopien);
    m_druckoptionen[LL_PRNOPT_COPIES_SUPPORTED] = e.druckerKopien ? 1 : 0;
    m_druckoptionTexte[LL_PRNOPTSTR_EXPORT] = e.exportformat;
    return 0;
}

int Job::PrintSetOption(int option, qint64 wert)
{
    m_druckoptionen[option] = wert;
    return 0;
}

qint64 Job::PrintGetOption(int option) const
{
    return m_druckoptionen.value(option);
}

int Job::PrintSetOptionString(int option, const QString& wert)
{
    m_druckoptionTexte[option] = wert;
    return 0;
}

int Job::XSetParameter(int, const QString&, const QString& schluessel, const QString& wert)
{
    // Keys are kept in lower case, as exportieren looks them up. Type and module are not part of
    // the key, so a later call with the same key replaces the value.
    m_export[schluessel.toLower()] = wert;
    return 0;
}

QString Job::PrintGetSortOrder()
{
    if (!m_def || m_def->sortierung.isEmpty()) return QString();
    // Returns the caller's own spelling, not the report's, so the caller can compare it exactly. A
    // report without a sort order, or with one not defined here, gives an empty string.
    for (const QString& s : m_sortierungen)
        if (s.compare(m_def->sortierung, Qt::CaseInsensitive) == 0) return s;
    return QString();
}

int Job::PrintGetCurrentPage() const
{
    // 0 without a Setzer, otherwise at least 1, even before the first page is laid out.
    return m_setzer ? qMax(1, m_setzer->aktuelleSeite()) : 0;
}

// Layout steps of the print calls run through here. The first vb::NummerFehler is turned into
// kFehlerBerechnung and kept: later steps are not run and get the same code, so the layout never
// goes on from a half-done state. Other exceptions pass through.
int Job::setzen(const std::function<int()>& schritt)
{
    if (m_satzfehler) return m_satzfehler;
    try {
        return schritt();
    } catch (const vb::NummerFehler& f) {
        m_fehlergrund = vb::fehlerZeilen(f);
        return m_satzfehler = kFehlerBerechnung;
    }
}

int Job::Print()
{
    // A cancel is answered before a start error, and both before any layout.
    if (m_abgebrochen) return LL_ERR_USER_ABORTED;
    if (!m_gestartet) return m_startfehler ? m_startfehler : LL_ERR_PARAMETER;
    // In a list project this call begins a page and the rows come through PrintFields; in the
    // other types it sets one whole record.
    return setzen([this] { return m_art == LL_PROJECT_LIST ? m_setzer->seite() : m_setzer->datensatz(); });
}

int Job::PrintFields()
{
    if (m_abgebrochen) return LL_ERR_USER_ABORTED;
    if (!m_gestartet) return m_startfehler ? m_startfehler : LL_ERR_PARAMETER;
    if (m_art != LL_PROJECT_LIST) return LL_ERR_PARAMETER;
    return setzen([this] { return m_setzer->zeile(); });
}

int Job::PrintFieldsEnd()
{
    if (m_abgebrochen) return LL_ERR_USER_ABORTED;
    if (!m_gestartet || m_art != LL_PROJECT_LIST) return LL_ERR_PARAMETER;
    return setzen([this] {
        // The footer that no longer fits goes to a new page: the caller only repeats this call.
        const int r = m_setzer->tabellenende();
        if (r == LL_WRN_REPEAT_DATA) m_setzer->seite();
        return r;
    });
}

int Job::PrintSetBoxText(const QString& text, int prozent)
{
    if (!m_gestartet) return LL_ERR_PARAMETER;
    // This is where a cancel is noticed. The flag stays set until the next PrintWithBoxStart, so
    // the print calls that follow stop as well.
    if (!oberflaeche().boxText(text, prozent)) m_abgebrochen = true;
    return m_abgebrochen ? LL_ERR_USER_ABORTED : 0;
}

int Job::PrintResetProjectState()
{
    if (!m_gestartet) return LL_ERR_PARAMETER;
    return setzen([this] {
        // The finished pass must be stored before starten, which replaces the Setzer and with it
        // the pages and counters of this pass.
        m_durchgaenge << m_setzer->abschliessen();
        starten();
        return 0;
    });
}

int Job::PrintResetObjectStates()
{
    if (m_abgebrochen) return LL_ERR_USER_ABORTED;
    return PrintResetProjectState();
}

int Job::PrintEnd(int)
{
    // With no print running, as after a failed start or on a second call, there is no box to close
    // and nothing to write.
    if (!m_gestartet) return 0;
    m_gestartet = false;
    // Closed ahead of the checks below, so a cancelled or failed print does not leave its box
    // open.
    oberflaeche().boxSchliessen();
    if (m_abgebrochen) return LL_ERR_USER_ABORTED;
    Dokument dok;
    // Finishing can still meet a value that cannot be worked out, so it goes through setzen too.
    // The result is read from m_satzfehler below, which also covers errors from earlier steps.
    setzen([&] {
        dok = m_setzer->abschliessen();
        return 0;
    });
    // A print that could not be laid out whole writes nothing that would pass for its output.
    if (m_satzfehler) {
        m_setzer.reset();
        m_durchgaenge.clear();
        // Emptied so that the document of an earlier print is not taken for this one.
        m_letztes = Dokument{};
        return m_satzfehler;
    }
    // The passes of a grouped run follow each other; their cuts keep their page numbers.
    int vorher = 0;
    QList<Kuerzung> gekuerzt;
    for (const Dokument& d : std::as_const(m_durchgaenge)) {
        for (Kuerzung k : d.gekuerzt) gekuerzt << Kuerzung{k.seite + vorher, k.text, k.gezeigt};
        vorher += int(d.seiten.size());
    }
    for (const Kuerzung& k : std::as_const(dok.gekuerzt)) gekuerzt << Kuerzung{k.seite + vorher, k.text, k.gezeigt};
    dok.gekuerzt = gekuerzt;
    // Goes backwards because each pass is put in front: for A, B and the last pass C it makes B+C,
    // then A+B+C.
    for (int i = int(m_durchgaenge.size()) - 1; i >= 0; --i) dok.seiten = m_durchgaenge[i].seiten + dok.seiten;
    m_setzer.reset();
    m_letztes = dok;
    return ausgeben(dok);
}

int Job::ausgeben(const Dokument& dok)
{
    m_fehlergrund.clear();
    const int ziel = int(m_druckoptionen.value(LL_PRNOPT_PRINTDLG_DEST));
    if (ziel == ZielVorschau) {
        m_letzteDatei = vorschaudatei(m_datei);
        return pdfAblegen(dok, m_letzteDatei) ? 0 : kFehlerDatei;
    }
    if (ziel == ZielExport) return exportieren(dok);
    // The count reaches the printer only when the copies option is marked as supported; with 3
    // copies and the mark at 0, one is sent.
    const int kopien = m_druckoptionen.value(LL_PRNOPT_COPIES_SUPPORTED) ? int(m_druckoptionen.value(LL_PRNOPT_COPIES, 1)) : 1;
    return oberflaeche().drucken(dok, qMax(1, kopien), m_eltern);
}

int Job::exportieren(const Dokument& dok)
{
    const QString format = m_druckoptionTexte.value(LL_PRNOPTSTR_EXPORT, QStringLiteral("PDF")).toUpper();
    QString datei = m_export.value(QStringLiteral("export.file"));
    const QString pfad = m_export.value(QStringLiteral("export.path"));
    // "a.pdf" with the path "out" becomes "out/a.pdf"; without a path it lies in the current
    // folder. An absolute name ignores the path.
    if (!datei.isEmpty() && QDir::isRelativePath(datei)) datei = QDir(pfad.isEmpty() ? QStringLiteral(".") : pfad).filePath(datei);
    // The user is spared the file dialog only when a name is given and quiet is "1". Without a
    // name the dialog starts from a proposal such as "Export.PDF".
    if (datei.isEmpty() || m_export.value(QStringLiteral("export.quiet")) != u"1") {
        if (datei.isEmpty()) datei = QDir(pfad).filePath(QStringLiteral("Export.") + format);
        if (!oberflaeche().exportdateiWaehlen(m_eltern, format, datei)) return LL_ERR_USER_ABORTED;
    }
    // The spreadsheet is an xlsx workbook; an old ".XLS" name would make readers refuse it.
    if (format == u"XLS") datei = xlsxDateiname(datei);
    bool ok = false;
    // Cleared for every format, or an earlier workbook's shortened cells would bring up the
    // message again.
    m_letzteKuerzungen.clear();
    // A format other than these three is written as PDF.
    if (format == u"XML") ok = xmlSchreiben(dok, datei, &m_fehlergrund);
    else if (format == u"RTF") ok = rtfSchreiben(dok, datei, &m_fehlergrund);
    else if (format == u"XLS") ok = xlsxSchreiben(dok, datei, &m_letzteKuerzungen, &m_fehlergrund);
    else ok = pdfAblegen(dok, datei);
    if (!ok) {
        if (!m_fehlergrund.isEmpty()) m_fehlergrund += QStringLiteral("\r\rDatei: ") + QDir::toNativeSeparators(datei);
        return kFehlerDatei;
    }
    // From here on the file is in place under its final name, which is the one used for the
    // message and the mail.
    m_letzteDatei = datei;
    if (!m_letzteKuerzungen.isEmpty())
        ui::MsgBox(kuerzungsmeldung(datei, m_letzteKuerzungen), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Export"));
    // The mail comes last, as it needs the finished file. The export answers 0 whatever becomes of
    // it.
    if (m_export.value(QStringLiteral("export.sendasmail")) == u"1") {
        Mail m{datei, m_export.value(QStringLiteral("export.mail.to")), m_export.value(QStringLiteral("export.mail.subject")),
               m_export.value(QStringLiteral("export.mail.body")), m_export.value(QStringLiteral("export.mail.showdialog")) == u"1"};
        oberflaeche().mailSenden(m, m_eltern);
    }
    return 0;
}

bool Job::pdfAblegen(const Dokument& dok, const QString& datei)
{
    // The preview lies beside its report in the program folder, the export where the user said:
    // both folders others may write. The surface paints into a work file; the shared rule puts it
    // in place.
    datei::Ausgabedatei aus(datei);
    if (!aus.gueltig()) {
        m_fehlergrund = aus.fehler();
        return false;
    }
    // If painting fails, ablegen is not reached and an older file under this name stays.
    if (!oberflaeche().pdfSchreiben(dok, aus.pfad())) return false;
    if (!aus.ablegen()) {
        m_fehlergrund = aus.fehler();
        return false;
    }
    return true;
}

int Job::PreviewDisplay(const QString& datei, const QString&, QObject* eltern)
{
    // The caller passes the report's name; the preview file is worked out from it, just as it was
    // when written.
    const QString vorschau = vorschaudatei(datei);
    if (!QFileInfo::exists(vorschau)) return kFehlerDatei;
    return oberflaeche().vorschauZeigen(vorschau, eltern);
}

int Job::PreviewDeleteFiles(const QString& datei, const QString&)
{
    const QString vorschau = vorschaudatei(datei);
    // Where both names are equal there is no separate preview, and removing it would delete the
    // caller's own file. A preview that is already gone is no error.
    if (vorschau != datei) QFile::remove(vorschau);
    return 0;
}

}  // namespace druck
