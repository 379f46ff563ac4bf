/*
 * One dialog for two tasks, chosen by m_a.sichern: packing a set of files into a dated archive, or
 * putting the files of such an archive back. The constructor builds the widgets for the task,
 * loads the remembered folder and calls auffrischen, which fills the lists. When restoring, a row
 * of Sicherungen stands for the entry of m_archive with the same index, and vorschau shows what
 * that archive would replace or create. sichern and zuruecksichern do the work and close the
 * dialog with accept only on success; after a failure or a refusal it stays open.
 */
#include "clients/window/datensicherung.h"
#include "platform/ui/bilddatei.h"

#include "core/heute.h"
#include "platform/datei/datenbankdatei.h"
#include "platform/ini/profil.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/knopfenter.h"
#include "platform/zip/archiv.h"

#include <QDir>
#include "platform/ui/dateidialog.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Read by the constructor and written by both tasks, so with the same settings file and section a
// folder used for saving is offered again for restoring.
const QString kSchluessel = QStringLiteral("DatensicherungOrdner");
// Serves as the visible note and also as the mark by which vorschau recognises a row it has
// already labelled.
const QString kNichtZurueck = QStringLiteral(" (nicht zurücksicherbar)");


// Appends a separator unless one of either kind is there: "D:/Sicherung" becomes "D:/Sicherung/",
// while "D:\Sicherung\" stays. An empty path stays empty; turned into "/" it would mean the root
// folder and pass the empty check in sichern.
QString mitTrenner(const QString& pfad)
{
    return pfad.isEmpty() || pfad.endsWith(QLatin1Char('/')) || pfad.endsWith(QLatin1Char('\\')) ? pfad : pfad + QLatin1Char('/');
}

// "1 Datei", "2 Dateien"
QString anzahl(qsizetype n, const QString& einzahl, const QString& mehrzahl)
{
    return QString::number(n) + u' ' + (n == 1 ? einzahl : mehrzahl);
}

// The icon by its name without regard to case, as the icon set spells it its own way.
QString symbolSuchen(const QString& datei)
{
    const QFileInfo fi(datei);
    // Without QDir::CaseSensitive the name filter ignores case. No match gives an empty string,
    // and the constructor then leaves the window icon alone.
    const QStringList l = fi.dir().entryList({fi.fileName()}, QDir::Files);
    return l.isEmpty() ? QString() : fi.dir().filePath(l.first());
}

} // namespace

Datensicherung::Datensicherung(QWidget* parent, const DatensicherungAngaben& angaben) : QDialog(parent), m_a(angaben)
{
    setObjectName(QStringLiteral("Datensicherung"));
    setModal(true);
    setWindowTitle(m_a.titel);
    if (const QString s = symbolSuchen(m_a.symbol); !s.isEmpty()) setWindowIcon(ui::symbolLaden(s));
    // The given font is applied only when font sizes are not variable and a family is named;
    // otherwise the dialog keeps the font it inherits.
    if (!m_a.variableFontGroesse && !m_a.schrift.family().isEmpty()) setFont(m_a.schrift);

    auto* raster = new QGridLayout(this);
    auto* erklaerung = new QLabel(this);
    erklaerung->setWordWrap(true);
    erklaerung->setText(m_a.sichern ? QStringLiteral("Alle Mandanten-Datenbanken und die Dateien des Programms (Reports, Einstellungen, "
                                                     "Symbolleisten, Tabellen-Layouts, Briefhistorie) werden in eine Datei mit dem "
                                                     "heutigen Datum gesichert.")
                                    : QStringLiteral("Wählen Sie die Datensicherung, aus der zurückgesichert werden soll. Die Liste "
                                                     "zeigt, welche Dateien dabei ersetzt oder neu angelegt werden; andere Dateien "
                                                     "bleiben unverändert."));
    raster->addWidget(erklaerung, 0, 0, 1, 3);

    auto* ordnerLabel = new QLabel(m_a.sichern ? QStringLiteral("Sichern in &Ordner:") : QStringLiteral("Sicherungen in &Ordner:"), this);
    Ordner = new QLineEdit(this);
    Ordner->setObjectName(QStringLiteral("Ordner"));
    Ordner->setToolTip(QStringLiteral("Ordner der Datensicherungen"));
    ordnerLabel->setBuddy(Ordner);
    Auswaehlen = new QPushButton(QStringLiteral("&Auswählen..."), this);
    Auswaehlen->setObjectName(QStringLiteral("Auswaehlen"));
    Auswaehlen->setAutoDefault(false);
    raster->addWidget(ordnerLabel, 1, 0);
    raster->addWidget(Ordner, 1, 1);
    raster->addWidget(Auswaehlen, 1, 2);

    // The next free grid row. Saving puts the file label in row 2 and the table in row 3;
    // restoring first uses 2 and 3 for the archive list, which moves them to 4 and 5.
    int zeile = 2;
    // The archive list is created for restoring only. Code that touches Sicherungen must therefore
    // not run when saving, which is why vorschau returns at once in that case.
    if (!m_a.sichern) {
        auto* listeLabel = new QLabel(QStringLiteral("&Vorhandene Datensicherungen:"), this);
        Sicherungen = new QListWidget(this);
        Sicherungen->setObjectName(QStringLiteral("Sicherungen"));
        listeLabel->setBuddy(Sicherungen);
        raster->addWidget(listeLabel, zeile++, 0, 1, 3);
        raster->addWidget(Sicherungen, zeile++, 0, 1, 3);
        connect(Sicherungen, &QListWidget::currentRowChanged, this, [this] { vorschau(); });
    }
    auto* dateienLabel = new QLabel(m_a.sichern ? QStringLiteral("Zu sichernde &Dateien:") : QStringLiteral("Zurückzusichernde &Dateien:"), this);
    Dateien = new QTreeWidget(this);
    Dateien->setObjectName(QStringLiteral("Dateien"));
    Dateien->setRootIsDecorated(false);
    Dateien->setHeaderLabels(m_a.sichern ? QStringList{QStringLiteral("Datei"), QStringLiteral("Größe"), QStringLiteral("Ordner")}
                                         : QStringList{QStringLiteral("Datei"), QStringLiteral("Aktion"), QStringLiteral("Ordner")});
    Dateien->header()->setStretchLastSection(true);
    dateienLabel->setBuddy(Dateien);
    raster->addWidget(dateienLabel, zeile++, 0, 1, 3);
    raster->addWidget(Dateien, zeile++, 0, 1, 3);
    // zeile has already moved past the table, so zeile - 1 is the table's row; it takes the spare
    // height.
    raster->setRowStretch(zeile - 1, 2);
    Hinweis = new QLabel(this);
    Hinweis->setObjectName(QStringLiteral("Hinweis"));
    Hinweis->setWordWrap(true);
    raster->addWidget(Hinweis, zeile++, 0, 1, 3);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    Ausfuehren = new QPushButton(m_a.sichern ? QStringLiteral("&Sichern") : QStringLiteral("&Zurücksichern"), this);
    Ausfuehren->setObjectName(QStringLiteral("Ausfuehren"));
    Ausfuehren->setToolTip(m_a.sichern ? QStringLiteral("Datensicherung erstellen") : QStringLiteral("Gewählte Datensicherung zurücksichern"));
    Ausfuehren->setDefault(true);
    Abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    Abbruch->setObjectName(QStringLiteral("Abbruch"));
    Abbruch->setAutoDefault(false);
    // A button with the focus answers Enter itself: only Enter elsewhere runs the default one.
    ui::enterDruecktKnoepfe(this);
    knoepfe->addWidget(Ausfuehren);
    knoepfe->addWidget(Abbruch);
    raster->addLayout(knoepfe, zeile, 0, 1, 3);

    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(Ausfuehren, &QPushButton::clicked, this, [this] { m_a.sichern ? sichern() : zuruecksichern(); });
    connect(Auswaehlen, &QPushButton::clicked, this, [this] { ordnerWaehlen(); });
    // Fires on Enter or when the field loses the focus, not on each keystroke, so a half-typed
    // folder is not searched for archives.
    connect(Ordner, &QLineEdit::editingFinished, this, [this] { auffrischen(); });

    QString gespeichert = ini::lesen(m_a.iniDatei, m_a.iniAbschnitt, kSchluessel, QString()).trimmed();
    // As in the rest of this class, the data folder is expected to end in a separator: "D:/Daten/"
    // gives "D:/Daten/Datensicherung". Setting the text does not raise editingFinished, hence the
    // explicit auffrischen below.
    Ordner->setText(gespeichert.isEmpty() ? m_a.datenVerzeichnis + QStringLiteral("Datensicherung") : gespeichert);
    // Resolved once, before the first auffrischen, which lists and counts m_dateien. sichern later
    // packs this same list, so what the user saw is what is handed over.
    if (m_a.sichern) m_dateien = DateisatzAufloesen(m_a.dateisatz, m_a.datenVerzeichnis, m_a.programmVerzeichnis);
    auffrischen();

    QSize groesse = sizeHint().expandedTo(QSize(640, 480));
    // Applied last, so the parent's size wins over the minimum: a hint of 500 x 300 grows to 640 x
    // 480 and, under a parent of 600 x 800, ends at 600 x 480.
    if (parentWidget()) groesse = groesse.boundedTo(parentWidget()->size());
    resize(groesse);
}

// The folder as typed, without outer blanks and ready to have a file name appended. It is empty
// only if the field is.
QString Datensicherung::ordner() const
{
    return mitTrenner(Ordner->text().trimmed());
}

void Datensicherung::ordnerWaehlen()
{
    const QString gewaehlt = ui::ordnerWaehlen(this, QStringLiteral("Ordner der Datensicherungen"), Ordner->text());
    // An empty result means the choice was cancelled; the folder and the lists stay as they are.
    if (gewaehlt.isEmpty()) return;
    Ordner->setText(QDir::toNativeSeparators(gewaehlt));
    auffrischen();
}

// Rebuilds the lists from the current state. When saving it shows the fixed file set with its
// total size; when restoring it searches the folder again, selects the first archive and leaves
// the file table to vorschau.
void Datensicherung::auffrischen()
{
    Dateien->clear();
    if (m_a.sichern) {
        qint64 summe = 0;
        for (const SicherungsDatei& d : m_dateien) {
            const QFileInfo fi(d.pfad);
            // Adds up the sizes on disk before packing, so the total is not the size of the
            // archive to come. A file that has vanished counts as 0.
            summe += fi.size();
            auto* i = new QTreeWidgetItem(Dateien, {fi.fileName(), ui::dateigroesse(fi.size()), QDir::toNativeSeparators(fi.absolutePath())});
            i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        Hinweis->setText(QStringLiteral("%1, %2. Die Sicherung wird gespeichert als: %3")
                             .arg(anzahl(m_dateien.size(), QStringLiteral("Datei"), QStringLiteral("Dateien")), ui::dateigroesse(summe),
                                  SicherungsarchivName(m_a.satzName, Heute())));
        // With nothing to pack, saving cannot be started.
        Ausfuehren->setEnabled(!m_dateien.isEmpty());
    } else {
        m_archive = SicherungsarchiveLesen(ordner(), m_a.satzName);
        // Clearing the list can change the current row and would call vorschau while m_archive
        // already holds the new entries and the list still the old ones. The signals stay off
        // until both match again.
        Sicherungen->blockSignals(true);
        Sicherungen->clear();
        for (const Sicherungsarchiv& s : m_archive)
            Sicherungen->addItem(QStringLiteral("Sicherung vom: ") + s.datum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", Datei: ")
                                 + s.datei);
        Sicherungen->blockSignals(false);
        if (!m_archive.isEmpty()) Sicherungen->setCurrentRow(0);
        // Needed for an empty list: no row gets selected there and no signal comes, yet the hint
        // must be shown and the button switched off.
        vorschau();
    }
    // The last column is left out because it stretches over the remaining width.
    for (int s = 0; s < Dateien->columnCount() - 1; ++s) Dateien->resizeColumnToContents(s);
}

// What the chosen archive would put where. It is read through here, so that a damaged or foreign
// archive is marked as such before the user asks to restore it.
void Datensicherung::vorschau()
{
    if (m_a.sichern) return;
    Dateien->clear();
    const int k = Sicherungen->currentRow();
    // The current row is -1 when nothing is selected. The hint names an empty folder only if no
    // archive was found; with archives present but none selected it is blank.
    if (k < 0 || k >= m_archive.size()) {
        Hinweis->setText(m_archive.isEmpty() ? QStringLiteral("In diesem Ordner ist keine Datensicherung vorhanden.") : QString());
        Ausfuehren->setEnabled(false);
        return;
    }
    QString fehler;
    std::optional<Ruecksicherungsplan> plan;
    {
        // The block limits the hourglass to the planning, which reads the archive and may take a
        // while.
        ui::Sanduhr sanduhr;
        // Either a plan comes back or fehler holds the reason. The plan is local to this preview;
        // zuruecksichern makes its own.
        plan = RuecksicherungPlanen(ordner() + m_archive[k].datei, m_a.datenVerzeichnis, m_a.programmVerzeichnis, &fehler);
    }
    if (!plan) {
        // Selecting the same row again finds the suffix and does not append it twice. Only the
        // text of the row changes; the path is built from m_archive, so the mark never gets into a
        // file name.
        if (QListWidgetItem* i = Sicherungen->item(k); i && !i->text().endsWith(kNichtZurueck)) {
            i->setText(i->text() + kNichtZurueck);
            i->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        }
        // The reason in a line: the file is the one chosen in the list.
        Hinweis->setText(fehler.section(QStringLiteral("\r\r"), 0, 0) + QStringLiteral(" Diese Datei kann nicht zurückgesichert werden."));
        Ausfuehren->setEnabled(false);
        return;
    }
    // Replaced databases and replaced program files are counted together here; the question in
    // zuruecksichern tells them apart.
    int ersetzt = 0, neu = 0;
    for (const auto& d : plan->dateien) {
        (d.vorhanden ? ersetzt : neu)++;
        const QFileInfo fi(d.ziel);
        new QTreeWidgetItem(Dateien, {fi.fileName(), d.vorhanden ? QStringLiteral("wird ersetzt") : QStringLiteral("wird neu angelegt"),
                                      QDir::toNativeSeparators(fi.absolutePath())});
    }
    for (int s = 0; s < Dateien->columnCount() - 1; ++s) Dateien->resizeColumnToContents(s);
    const qsizetype ausgelassen = plan->ausgelassen.size();
    // Singular and plural are worded separately. With 1 replaced and 2 new files the text begins
    // "1 Datei wird ersetzt, 2 neu angelegt."; the sentence about files left out follows only if
    // there are some.
    Hinweis->setText((ersetzt == 1 ? QStringLiteral("1 Datei wird ersetzt") : QStringLiteral("%1 Dateien werden ersetzt").arg(ersetzt))
                     + QStringLiteral(", %1 neu angelegt.").arg(neu)
                     + (ausgelassen == 0   ? QString()
                        : ausgelassen == 1 ? QStringLiteral(" 1 Datei gehört zu keiner Datensicherung und wird nicht zurückgesichert: ")
                                           : QStringLiteral(" %1 Dateien gehören zu keiner Datensicherung und werden nicht zurückgesichert: ")
                                                 .arg(ausgelassen))
                     + RuecksicherungAusgelasseneNamen(*plan, QStringLiteral(", ")));
    // Reached only with a valid plan, so the restore button is off for an unreadable archive and
    // for an empty selection.
    Ausfuehren->setEnabled(true);
}

// Checks the folder, asks before replacing an archive, then packs m_dateien and reports the
// outcome. Each early return leaves the dialog open so that the user can choose another folder or
// try again.
void Datensicherung::sichern()
{
    const QString ziel = ordner();
    if (ziel.isEmpty()) {
        ui::MsgBox(QStringLiteral("Bitte geben Sie den Ordner für die Datensicherung an!"), ui::vbExclamation);
        ui::fokusGeben(Ordner);
        return;
    }
    // Creates missing parent folders too and also succeeds if the folder already exists.
    if (!QDir().mkpath(ziel)) {
        ui::MsgBox(QStringLiteral("Der Ordner für die Datensicherung kann nicht angelegt werden!\r\r") + QDir::toNativeSeparators(ziel),
                   ui::vbExclamation);
        ui::fokusGeben(Ordner);
        return;
    }
    // The name depends on the set name and today's date alone, so a second backup into the same
    // folder on one day meets the first one.
    const QString archiv = ziel + SicherungsarchivName(m_a.satzName, Heute());
    // Not asked about a database under the name, which is never replaced: the run says so.
    if (QFileInfo::exists(archiv) && datei::datenbankZiel(archiv).isEmpty()
        && ui::MsgBox(QStringLiteral("Die Datensicherung\r\r") + QDir::toNativeSeparators(archiv)
                          + QStringLiteral("\r\rist bereits vorhanden. Soll sie ersetzt werden?"),
                      ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2)
               != ui::vbYes)
        return;
    // Remembered once the questions are settled and before the packing, so the folder is kept even
    // if the run fails. The text is stored as typed, without the separator that ordner adds.
    ini::schreiben(m_a.iniDatei, m_a.iniAbschnitt, kSchluessel, Ordner->text().trimmed());
    QString beschreibung;
    QList<SicherungAusgelassen> ausgelassen;
    int fehler = 0;
    {
        ui::Sanduhr sanduhr;
        // Returns 0 on success. Files left out do not make the run fail; they arrive in
        // ausgelassen and are reported separately.
        fehler = DatensicherungErstellen(m_dateien, archiv, &beschreibung, &ausgelassen);
    }
    // Built before the result is checked, because both the error message and the message about an
    // incomplete backup end with it.
    const QString nichtGesichert = ausgelassen.isEmpty() ? QString()
                                                         : QStringLiteral("\r\rNicht gesichert (Datenordner ")
                                                               + QDir::toNativeSeparators(m_a.datenVerzeichnis) + QStringLiteral("):\r")
                                                               + SicherungAusgelassenText(ausgelassen);
    if (fehler != 0) {
        ui::MsgBox(QStringLiteral("Fehler beim Erstellen der Datensicherung!\r\r") + QDir::toNativeSeparators(archiv)
                   + QStringLiteral("\r\rFehler-Nr: ") + QString::number(fehler)
                   + (beschreibung.isEmpty() ? QString() : QStringLiteral("\rBeschreibung: ") + beschreibung) + nichtGesichert);
        return;
    }
    // The count leaves out the skipped files: 12 in the set and 2 skipped gives 10.
    const QString gesichert = QStringLiteral("\r\rDatei: ") + QDir::toNativeSeparators(archiv) + QStringLiteral("\rGesicherte Dateien: ")
                              + QString::number(m_dateien.size() - ausgelassen.size());
    // Not a plain success: the user must learn that a file he may take for a client is not in it.
    if (!ausgelassen.isEmpty())
        ui::MsgBox(QStringLiteral("Die Datensicherung wurde ohne einige Dateien des Datenordners erstellt!") + gesichert + nichtGesichert,
                   ui::vbExclamation);
    else
        ui::MsgBox(QStringLiteral("Die Datensicherung wurde erfolgreich erstellt!") + gesichert);
    accept();
}

// Plans the restore, checks that it may run, asks the user and only then carries it out. Nothing
// is written by this method before the user has agreed.
void Datensicherung::zuruecksichern()
{
    const int k = Sicherungen->currentRow();
    if (k < 0 || k >= m_archive.size()) return;
    const QString archiv = ordner() + m_archive[k].datei;
    QString fehler;
    std::optional<Ruecksicherungsplan> plan;
    {
        ui::Sanduhr sanduhr;
        // Planned again instead of reusing the preview, so that the question and the restore rest
        // on the archive and the target folders as they are at the click.
        plan = RuecksicherungPlanen(archiv, m_a.datenVerzeichnis, m_a.programmVerzeichnis, &fehler);
    }
    if (!plan) {
        ui::MsgBox(fehler + QStringLiteral("\r\rEs wurde nichts zurückgesichert."), ui::vbExclamation);
        return;
    }
    // Checked before the question, so the user is not asked to confirm a restore that cannot
    // start.
    if (!RuecksicherungFrei(m_a.datenVerzeichnis, *plan)) return;
    // Each file falls into exactly one group, and being new comes first: a new database counts
    // under neu, an existing one under datenbanken, any other existing file under ersetzt.
    int ersetzt = 0, datenbanken = 0, neu = 0;
    for (const auto& d : plan->dateien) {
        if (!d.vorhanden) ++neu;
        else if (d.datenbank) ++datenbanken;
        else ++ersetzt;
    }
    if (ui::MsgBox(QStringLiteral("Möchten Sie die Datensicherung vom ") + plan->erstellt + QStringLiteral("\rDatei: ")
                       + QDir::toNativeSeparators(archiv) + QStringLiteral("\r\rzurücksichern?\r\rDabei werden ersetzt: ")
                       + anzahl(datenbanken, QStringLiteral("Mandanten-Datenbank"), QStringLiteral("Mandanten-Datenbanken"))
                       + QStringLiteral(" und ") + anzahl(ersetzt, QStringLiteral("Programmdatei"), QStringLiteral("Programmdateien"))
                       + (neu == 1 ? QStringLiteral("; neu angelegt wird ") : QStringLiteral("; neu angelegt werden "))
                       + anzahl(neu, QStringLiteral("Datei"), QStringLiteral("Dateien"))
                       + QStringLiteral(" (einzeln in der Liste des Fensters).\r\rDie ersetzten Dateien werden aufbewahrt, "
                                        "bis die Rücksicherung vollständig gelungen ist.")
                       + RuecksicherungAusgelassenText(*plan),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2)
        != ui::vbYes)
        return;
    // Kept as soon as the user has agreed, whether or not the restore then succeeds.
    ini::schreiben(m_a.iniDatei, m_a.iniAbschnitt, kSchluessel, Ordner->text().trimmed());
    const std::optional<QStringList> ergebnis = RuecksicherungAusfuehren(archiv, *plan, m_a.datenVerzeichnis, m_a.iniDatei);
    // No result means the restore did not complete. The dialog stays open, and m_ersetzt keeps its
    // former value.
    if (!ergebnis) return;
    // Set only after a completed restore. The count in the message comes from this list, not from
    // the plan.
    m_ersetzt = *ergebnis;
    ui::MsgBox(QStringLiteral("Die Rücksicherung wurde erfolgreich beendet!\r\rZurückgesicherte Dateien: ") + QString::number(m_ersetzt.size())
               + RuecksicherungAusgelassenText(*plan));
    accept();
}

void Datensicherung::keyPressEvent(QKeyEvent* e)
{
    // F1 is consumed even if no help function is set. The other keys must reach QDialog, which
    // handles Escape and the default button.
    if (e->key() == Qt::Key_F1) {
        if (m_a.hilfe) m_a.hilfe();
        return;
    }
    QDialog::keyPressEvent(e);
}
