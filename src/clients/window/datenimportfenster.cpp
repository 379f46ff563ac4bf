/*
 * Dialog that collects a source format, the kinds of data and the path of an external database,
 * and passes them to DatenImportAusfuehren. The widgets themselves hold the choices;
 * AuswahlFreigeben reads them back and sets which boxes and buttons are usable. It runs on each
 * toggle, but a path set in ImportMDB raises no signal, so code that changes the path has to call
 * it afterwards. The row number in kFormate, the radio button index and the format number passed
 * on are the same value.
 */
#include "clients/window/datenimportfenster.h"

#include "clients/datenimport.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/knopfenter.h"

#include <QCheckBox>
#include <QDir>
#include "platform/ui/dateidialog.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct Format {
    const char* text;
    const char* muster;
    // Ends in an open bracket on purpose: the default chooser appends the pattern and the closing
    // bracket, giving "Torvala-Mandant(TORV*.MDB)", the form Qt expects of a file filter.
    const char* beschreibung;
};

// The order is fixed. Row 0 means no choice, and showEvent and auswaehlen address the sample
// database as number 2.
const Format kFormate[5] = {{"Kein Format gewählt", "", ""},
                            {"Mandant aus Torvala", "TORV*.MDB", "Torvala-Mandant("},
                            {"Beispieldaten aus Torvala", "BeispielTorvala*.MDB", "Beispieldaten Torvala("},
                            {"Mandant aus QX-Buch", "QXBU*.MDB", "QX-Buch-Mandant("},
                            {"Mandant aus QX-Kasse", "QXKA*.MDB", "QX-Kasse-Mandant("}};

QString beispielPfad()
{
    return programm().ProgrammVerzeichnis + QStringLiteral("BeispielTorvala.MDB");
}

} // namespace

DatenImport::DatenImport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatenImport"));
    setWindowTitle(QStringLiteral("Datenimport"));
    setModal(true);
    auto* raster = new QGridLayout(this);
    auto* formate = new QGroupBox(QStringLiteral("Format"), this);
    auto* f = new QVBoxLayout(formate);
    for (int i = 0; i < 5; ++i) {
        SSDBOptSet1[size_t(i)] = new QRadioButton(QString::fromUtf8(kFormate[i].text), formate);
        f->addWidget(SSDBOptSet1[size_t(i)]);
    }
    // Checked before the signals are connected, because AuswahlFreigeben would otherwise run while
    // the check boxes and push buttons do not exist yet.
    SSDBOptSet1[0]->setChecked(true);
    raster->addWidget(formate, 0, 0);
    auto* arten = new QGroupBox(QStringLiteral("Daten"), this);
    auto* a = new QVBoxLayout(arten);
    for (int i = 0; i < kImportArten; ++i) {
        KopierAction[size_t(i)] = new QCheckBox(ImportArtTexte()[i], arten);
        a->addWidget(KopierAction[size_t(i)]);
    }
    raster->addWidget(arten, 0, 1);
    ImportMDB = new QLabel(this);
    ImportMDB->setObjectName(QStringLiteral("ImportMDB"));
    ImportMDB->setToolTip(QStringLiteral("eingestellte externe Datenbank"));
    raster->addWidget(ImportMDB, 1, 0, 1, 2);
    const char* knoepfe[] = {"Schließen", "Import durchführen...", "Auswählen..."};
    auto* leiste = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = new QPushButton(QString::fromUtf8(knoepfe[i]), this);
        Command1[size_t(i)]->setAutoDefault(false);
        ui::enterDrueckt(Command1[size_t(i)]);
        leiste->addWidget(Command1[size_t(i)]);
    }
    Command1[2]->setToolTip(QStringLiteral("Auswahl der externen Datenbank"));
    raster->addLayout(leiste, 2, 0, 1, 2);
    for (QRadioButton* b : SSDBOptSet1) connect(b, &QRadioButton::toggled, this, [this] { AuswahlFreigeben(); });
    for (QCheckBox* b : KopierAction) connect(b, &QCheckBox::toggled, this, [this] { AuswahlFreigeben(); });
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, &DatenImport::importieren);
    connect(Command1[2], &QPushButton::clicked, this, &DatenImport::auswaehlen);
    // Default chooser, used until setDateiwahl replaces it. Note that ui::dateiWaehlen takes the
    // start folder before the filter.
    m_dateiwahl = [this](const QString& titel, const QString& beschreibung, const QString& muster, const QString& start) {
        return ui::dateiWaehlen(this, titel, start, beschreibung + muster + QStringLiteral(")"));
    };
    AuswahlFreigeben();
}

// The radio buttons share one parent and so exclude one another; the first checked one is the
// answer.
int DatenImport::format() const
{
    for (int i = 0; i < 5; ++i)
        if (SSDBOptSet1[size_t(i)]->isChecked()) return i;
    return 0;
}

void DatenImport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Handled on showing rather than in the constructor, since Daten can be called only once the
    // object exists. The sample path is entered only if the file is there.
    if (m_neu) {
        SSDBOptSet1[2]->setChecked(true);
        if (QFileInfo::exists(beispielPfad())) ImportMDB->setText(beispielPfad());
    }
    // The toggle above ran this before the path was set, so the import button has to be judged
    // again.
    AuswahlFreigeben();
}

void DatenImport::AuswahlFreigeben()
{
    const int fmt = format();
    bool angekreuzt = false;
    for (int i = 0; i < kImportArten; ++i) {
        KopierAction[size_t(i)]->setEnabled(ImportArtMoeglich(i, fmt));
        angekreuzt = angekreuzt || KopierAction[size_t(i)]->isChecked();
    }
    Command1[2]->setEnabled(fmt > 0);
    Command1[1]->setEnabled(angekreuzt && !ImportMDB->text().isEmpty());
}

void DatenImport::auswaehlen()
{
    const int fmt = format();
    if (fmt == 0) return;
    QString start = programm().DatenVerzeichnis;
    // A path already chosen decides the start folder; otherwise the sample format starts in the
    // program folder if the sample file exists, and the remaining cases start in the data folder.
    if (!ImportMDB->text().isEmpty()) start = QFileInfo(ImportMDB->text()).absolutePath();
    else if (fmt == 2 && QFileInfo::exists(beispielPfad())) start = programm().ProgrammVerzeichnis;
    const QString pfad = m_dateiwahl(QStringLiteral("Import-Datenbank auswählen"), QString::fromUtf8(kFormate[fmt].beschreibung),
                                     QString::fromUtf8(kFormate[fmt].muster), start);
    // An empty path means the chooser was cancelled, and the earlier choice stays.
    if (!pfad.isEmpty()) {
        ImportMDB->setText(pfad);
        if (AktuelleMandantenDatei(pfad)) {
            ui::MsgBox(QStringLiteral("Ein Import aus der aktuellen Mandanten-Datenbank ist\rleider nicht möglich! Bitte wählen Sie eine andere "
                                      "Datenbank aus."));
            // With the label empty again, the call below switches the import button off.
            ImportMDB->clear();
        }
    }
    AuswahlFreigeben();
}

void DatenImport::importieren()
{
    if (ui::MsgBox(QStringLiteral("Möchten Sie die gewählten Daten jetzt importieren?"), ui::vbYesNo + ui::vbQuestion) != ui::vbYes) return;
    std::array<bool, kImportArten> arten{};
    for (int i = 0; i < kImportArten; ++i) arten[size_t(i)] = KopierAction[size_t(i)]->isChecked();
    const int fmt = format();
    const auto z = DatenImportAusfuehren(ImportMDB->text(), fmt, arten);
    // Without a result no summary is shown here; the dialog stays open in either case.
    if (z) ui::MsgBox(ImportZusammenfassung(*z, fmt, arten));
    Command1[0]->setFocus();
}
