/*
 * Asks for a target file and export options, then writes either a delimited text file or a file
 * produced by the database itself. The caller supplies a recordset with its query, or a grid,
 * before the dialog is shown, because showEvent decides from them which tabs are usable. OK leads
 * to okGeklickt, which picks the export by the current tab, shows a numbered error if one is
 * raised, and closes the dialog. The text export reads the grid or the recordset; the database
 * export uses only the query text and the connection flag.
 */
#include "reports/window/dateiexportfenster.h"
#include "core/window/grafik.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/mandant.h"
#include "core/programm.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"
#include "reports/dateiexport.h"

namespace berichte {

namespace {

// Indexed by the number of the format button, so the order must match the labels in the
// constructor and the choice in datenbankExportieren. The first name is also the initial target.
const QString kDateien[3] = {QStringLiteral("EXPORT.TXT"), QStringLiteral("EXPORT.XLSX"), QStringLiteral("EXPORT.HTML")};

void fehlerZeigen(const vb::NummerFehler& f)
{
    // The description is inserted last, so a percent marker inside it stays as it is.
    ui::MsgBox(QStringLiteral("Beim Export ist ein Fehler aufgetreten!\r\rFehler: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung),
               ui::vbOKOnly);
}

}  // namespace

DateiExport::DateiExport(QWidget* eltern) : QDialog(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DateiExport"));
    setWindowTitle(QStringLiteral("Datenexport"));
    setWindowIcon(GrafikSymbol(QStringLiteral("Export32.ico")));

    auto* l = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Export erfolgt in diese &Datei:"), this);
    Dateiname = new QLineEdit(kDateien[0], this);
    Dateiname->setObjectName(QStringLiteral("Dateiname"));
    label->setBuddy(Dateiname);
    l->addWidget(label);
    l->addWidget(Dateiname);

    Seiten = new QTabWidget(this);
    Seiten->setObjectName(QStringLiteral("Seiten"));
    auto* text = new QWidget;
    auto* tl = new QVBoxLayout(text);
    Feldnamen = new QCheckBox(QStringLiteral("Feld&namen als erste Zeile einfügen"), text);
    Feldnamen->setObjectName(QStringLiteral("Feldnamen"));
    Feldnamen->setChecked(true);
    Anfuehrung = new QCheckBox(QStringLiteral("Feldinhalte in &Anführungszeichen einschließen"), text);
    Anfuehrung->setObjectName(QStringLiteral("Anfuehrung"));
    Feldtrennzeichen = new QComboBox(text);
    Feldtrennzeichen->setObjectName(QStringLiteral("Feldtrennzeichen"));
    Feldtrennzeichen->setEditable(true);
    Feldtrennzeichen->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("|")});
    auto* trennerLabel = new QLabel(QStringLiteral("&Feldtrennzeichen"), text);
    trennerLabel->setBuddy(Feldtrennzeichen);
    tl->addWidget(Feldnamen);
    tl->addWidget(Anfuehrung);
    auto* tz = new QHBoxLayout;
    tz->addWidget(trennerLabel);
    tz->addWidget(Feldtrennzeichen, 1);
    tl->addLayout(tz);
    tl->addStretch();
    Seiten->addTab(text, QStringLiteral("Text"));

    auto* jet = new QWidget;
    auto* jl = new QVBoxLayout(jet);
    auto* gruppe = new QButtonGroup(this);
    const QString namen[3] = {QStringLiteral("Text (.TXT)"), QStringLiteral("Excel (.XLS)"), QStringLiteral("HTML (.HTML)")};
    for (int i = 0; i < 3; ++i) {
        Format[i] = new QRadioButton(namen[i], jet);
        Format[i]->setObjectName(QStringLiteral("Format%1").arg(i));
        gruppe->addButton(Format[i], i);
        jl->addWidget(Format[i]);
        // Choosing a format replaces the whole file name, including one the user typed. The
        // clicked signal comes only from a click, so the setChecked below does not trigger it.
        connect(Format[i], &QRadioButton::clicked, this, [this, i] { Dateiname->setText(kDateien[i]); });
    }
    Format[0]->setChecked(true);
    jl->addStretch();
    Seiten->addTab(jet, QStringLiteral("Jet-Formate"));
    l->addWidget(Seiten);

    auto* knoepfe = new QDialogButtonBox(this);
    OK = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Abbruch = knoepfe->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    Abbruch->setObjectName(QStringLiteral("Abbruch"));
    l->addWidget(knoepfe);
    // OK is not wired to accept directly; okGeklickt runs the export first and closes the dialog
    // itself.
    connect(OK, &QPushButton::clicked, this, &DateiExport::okGeklickt);
    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(Dateiname, &QLineEdit::textChanged, this, [this](const QString& t) { OK->setEnabled(!t.isEmpty()); });
}

DateiExport::~DateiExport()
{
    if (!m_rs.isNothing()) {
        // An error leaving a destructor would end the program, so a failing Close is swallowed
        // here.
        try {
            m_rs.Close();
        } catch (const vb::NummerFehler&) {
        }
    }
}

// Call before showing the dialog. The text export writes RecSet while the database export runs
// RecSource, so both must describe the same rows; the flag selects the database for the latter.
void DateiExport::setRsDaten(const QString& RecSource, bool QXVerbindungsFlag, db::Recordset RecSet)
{
    m_sql = RecSource;
    m_verbindung = QXVerbindungsFlag;
    m_rs = RecSet;
}

// The grid is only borrowed and must outlive the export. Once set, it takes precedence over a
// recordset in textExportieren.
void DateiExport::setGridDaten(ui::TDBGrid* Grid)
{
    m_grid = Grid;
}

void DateiExport::showEvent(QShowEvent* e)
{
    // The separator goes back to the semicolon on each show, while the other options keep their
    // state.
    Feldtrennzeichen->setCurrentText(QStringLiteral(";"));
    // A crosstab or a grid has no query the database could export as it is shown.
    const bool nurText = m_grid || m_sql.contains(QStringLiteral("TRANSFORM"), Qt::CaseInsensitive);
    Seiten->setTabEnabled(1, !nurText);
    // Matters when the dialog is shown again after the second tab was used: okGeklickt goes by the
    // current index.
    if (nurText) Seiten->setCurrentIndex(0);
    QDialog::showEvent(e);
}

void DateiExport::okGeklickt()
{
    const QString ziel = exportZiel(Dateiname->text(), programm().DatenVerzeichnis);
    {
        // The block limits the lifetime of the hourglass object, which is gone before the status
        // text is cleared and the dialog closes.
        ui::Sanduhr sanduhr;
        ui::StatusText(QStringLiteral("Bitte warten! Export wird erzeugt..."));
        try {
            if (Seiten->currentIndex() == 0) textExportieren(ziel);
            else datenbankExportieren(ziel);
        } catch (const vb::NummerFehler& f) {
            fehlerZeigen(f);
        }
    }
    ui::StatusText(QString());
    hide();
    // Reached after a reported error too, so an accepted dialog means the export was attempted,
    // not that it succeeded.
    accept();
}

void DateiExport::textExportieren(const QString& ziel)
{
    Textoptionen o;
    o.feldnamen = Feldnamen->isChecked();
    o.anfuehrung = Anfuehrung->isChecked();
    o.trenner = Feldtrennzeichen->currentText();
    if (m_grid) {
        ui::XArrayDB* array = m_grid->Array();
        Rasterdaten r;
        ui::Columns spalten = m_grid->Columns();
        for (int s = 0; s < spalten.Count(); ++s) r.kopf << spalten[s].Caption();
        // Without an array or without rows, only the captions are passed on and the row range and
        // cell reader keep their defaults.
        if (array && array->Count(1) > 0) {
            r.ersteZeile = array->LowerBound(1);
            r.letzteZeile = array->UpperBound(1);
            // Columns count from 0, so an upper bound of 7 means 8 columns.
            r.spalten = array->UpperBound(2) + 1;
            for (int s = 0; s < r.spalten; ++s) {
                // The array may have more columns than the grid: with 8 against 6, columns 6 and 7
                // have no number format to look at and count as not percent.
                r.prozent << (s < spalten.Count() && spalten[s].NumberFormat.contains(u'%'));
            }
            // Cells are fetched through the array pointer on demand, so the array must stay in
            // place until textExport returns.
            r.wert = [array](int z, int s) { return array->Value(z, s); };
        }
        textExport(r, ziel, o);
        return;
    }
    // Neither grid nor recordset was set; okGeklickt catches this and shows it like other numbered
    // errors.
    if (m_rs.isNothing()) throw vb::NummerFehler(91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    textExport(m_rs, ziel, o);
}

void DateiExport::datenbankExportieren(const QString& ziel)
{
    const Jetformat format = Format[1]->isChecked() ? Jetformat::Excel : Format[2]->isChecked() ? Jetformat::Html : Jetformat::Text;
    const QString anweisung = jetExportAnweisung(m_sql, format, ziel);
    // An empty statement ends the export without a message, and the dialog still closes.
    if (anweisung.isEmpty()) return;
    db::Database& datenbank = m_verbindung ? mandant().VerbindungsDB : mandant().Hauptdatenbank;
    jetExportAusfuehren(datenbank, anweisung);
}

}  // namespace berichte
