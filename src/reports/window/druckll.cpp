/*
 * Lets the user pick a report file and an output target in a modal dialog and carries the choice
 * into the shared DruckParameter object and the stored settings. The function auswaehlen drives
 * it: it builds the dialog, calls laden, fills the list and the stored presets, calls aktivieren
 * and then runs exec. While the dialog is open, every button ends in knopfGeklickt, which checks
 * the input, writes the part that belongs to the dialog into DruckParameter and hides the window.
 * After that auswaehlen reads the controls once more, sets the report path and project kind, and
 * saves the presets for the next time. A cancelled dialog skips that last part, so the saved
 * presets stay as they were.
 */
#include "reports/window/druckll.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/window/schrift.h"
#include "gridkit/fokushilfe.h"
#include "gridkit/formhilfen.h"
#include "gridkit/nachschlagen.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/tabledef.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/klartext.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/speicherziel.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"

namespace berichte {

namespace {

// Separates the mail subject from the mail text in one stored setting. Reading takes the part
// before the first separator as subject and everything after it as text, so the text may itself
// contain this character without being cut.
const QChar kTrenner(255);

// Callers append a bare file name to this path with a plain +, so the directory has to end with
// its separator.
QString verzeichnis()
{
    return programm().ProgrammVerzeichnis;
}

}  // namespace

// Builds and wires the controls, but leaves the dependent ones unsettled: which fields are enabled
// is decided later by aktivieren, once the list and the presets are in place. The window flags
// give a caption without a close button, so leaving goes through "Abbruch" or Escape.
DruckLL::DruckLL(QWidget* eltern)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DruckLL"));
    ui::hilfeKontext(this, 903);
    setWindowTitle(QStringLiteral("Druckausgabe"));
    auto* haupt = new QHBoxLayout(this);
    auto* links = new QVBoxLayout;
    auto* rechts = new QVBoxLayout;
    haupt->addLayout(links, 3);
    haupt->addLayout(rechts, 2);

    VideoSoftElastic2 = new QGroupBox(this);
    auto* listenLayout = new QVBoxLayout(VideoSoftElastic2);
    List1 = new QListWidget(VideoSoftElastic2);
    List1->setObjectName(QStringLiteral("List1"));
    // The list sorts its own lines, so a row number here says nothing about the order in which
    // lines were added. Whoever selects a row has to look the line up in the list itself.
    List1->setSortingEnabled(true);
    List1->setTextElideMode(Qt::ElideNone);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List1->setToolTip(QStringLiteral(" Reportdatei wählen (Löschen per <ENTF> "));
    // The Delete key is caught in eventFilter before the list sees it.
    List1->installEventFilter(this);
    listenLayout->addWidget(List1);
    links->addWidget(VideoSoftElastic2, 1);

    C1Elastic3 = new QGroupBox(QStringLiteral("Optionen Kontoblatt"), this);
    auto* kb = new QGridLayout(C1Elastic3);
    const QStringList optionen{QStringLiteral("Akt&uelles Konto"), QStringLiteral("All&e Konten"), QStringLiteral("&Von-Bis Konto:")};
    const QStringList optionTipps{QStringLiteral("Nur das aktuelle Konto ausgeben"), QStringLiteral("Alle Konten ausgeben"),
                                  QStringLiteral("Nur den angegebenen Kontenbereich ausgeben")};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(optionen[i], C1Elastic3);
        Option1[i]->setToolTip(optionTipps[i]);
        kb->addWidget(Option1[i], i, 0);
    }
    // The default choice leaves the account range in DruckParameter as the caller set it; see
    // knopfGeklickt.
    Option1[0]->setChecked(true);
    Kontenbereich = new QLineEdit(C1Elastic3);
    Kontenbereich->setToolTip(QStringLiteral("Kontenbereich, Von - Bis KontoNr"));
    kb->addWidget(Kontenbereich, 2, 1);
    NurbebuchteKonten = new QCheckBox(QStringLiteral("&Nur bebuchte Konten"), C1Elastic3);
    NurbebuchteKonten->setToolTip(QStringLiteral("Konten nur ausgeben, wenn dafür Buchungen vorhanden sind"));
    kb->addWidget(NurbebuchteKonten, 3, 0, 1, 2);
    // Both option groups start hidden. laden shows at most one of them, account sheet before
    // letter history.
    C1Elastic3->hide();
    links->addWidget(C1Elastic3);

    C1Elastic4 = new QGroupBox(QStringLiteral("Optionen Briefhistorie"), this);
    auto* bh = new QGridLayout(C1Elastic4);
    HistorieSpeichern = new QCheckBox(QStringLiteral("In &Historie speichern"), C1Elastic4);
    HistorieBemerkung = new QLineEdit(C1Elastic4);
    HistorieBemerkung->setToolTip(QStringLiteral("Bemerkungstext für die Briefhistorie"));
    HistorieKategorie = new QComboBox(C1Elastic4);
    HistorieKategorie->setEditable(true);
    HistorieVerfasser = new QComboBox(C1Elastic4);
    HistorieVerfasser->setEditable(true);
    bh->addWidget(HistorieSpeichern, 0, 0, 1, 2);
    bh->addWidget(new QLabel(QStringLiteral("Bemerkung:"), C1Elastic4), 1, 0);
    bh->addWidget(HistorieBemerkung, 1, 1);
    bh->addWidget(new QLabel(QStringLiteral("Kategorie:"), C1Elastic4), 2, 0);
    bh->addWidget(HistorieKategorie, 2, 1);
    bh->addWidget(new QLabel(QStringLiteral("Verfasser:"), C1Elastic4), 3, 0);
    bh->addWidget(HistorieVerfasser, 3, 1);
    C1Elastic4->hide();
    links->addWidget(C1Elastic4);

    auto* ausgabe = new QGroupBox(QStringLiteral("Ausgabeoptionen"), this);
    auto* al = new QGridLayout(ausgabe);
    const QStringList arten{QStringLiteral("&Bildschirm"), QStringLiteral("&Drucker"), QStringLiteral("&Fax"), QStringLiteral("D&atei"),
                            QStringLiteral("Abfragen")};
    const QStringList artTipps{QStringLiteral("Ausgabe auf Bildschirm durchführen"), QStringLiteral("Ausgabe auf Drucker durchführen"),
                               QStringLiteral("Ausgabe als Fax durchführen (2000/XP mit einem 'Faxreport')"),
                               QStringLiteral("Ausgabe in eine Exportdatei vornehmen"), QStringLiteral("Ausgabeeinstellungen abfragen")};
    for (int i = 0; i < 5; ++i) {
        Art[i] = new QRadioButton(arten[i], ausgabe);
        Art[i]->setToolTip(artTipps[i]);
        al->addWidget(Art[i], i, 0);
        // clicked fires on a user's click and not on setChecked. Code that selects a target
        // therefore has to call artGeklickt afterwards, which aktivieren does. The index i is also
        // the number of the target: 1 is the printer and 3 the file.
        connect(Art[i], &QRadioButton::clicked, this, [this, i] { artGeklickt(i); });
    }
    // No fax path on this platform: the option stays visible for the stored settings, but cannot be chosen.
    Art[2]->setEnabled(false);
    Art[0]->setChecked(true);
    Kopien = new ui::TDBNumber(ausgabe);
    Kopien->setObjectName(QStringLiteral("Kopien"));
    Kopien->setMinValue(0);
    Kopien->setMaxValue(999);
    BetragsfeldEinrichten(Kopien, -1, false, QStringLiteral("0"), true);
    Kopien->setValue(1);
    Kopien->setToolTip(QStringLiteral("Kopienanzahl für eine Druckausgabe"));
    Kopien->Tag = QStringLiteral("Kopien");
    Kopien->EnterAlsTab = false;   // Enter presses "OK"
    Kopien->setMaximumWidth(70);
    connect(Kopien, &ui::TDBNumber::InvalidRange, this, [this] {
        // Remembers the text that was complained about, so that knopfGeklickt does not report the
        // same text a second time when "OK" follows.
        m_kopienGemeldet = Kopien->Text();
        BereichsfehlerMelden(Kopien);
    });
    al->addWidget(Kopien, 1, 1);
    rechts->addWidget(ausgabe);

    C1Elastic2 = new QGroupBox(QStringLiteral("Optionen für Dateiausgabe"), this);
    auto* dl = new QGridLayout(C1Elastic2);
    const QStringList formate{QStringLiteral("PDF"), QStringLiteral("XML"), QStringLiteral("RTF"), QStringLiteral("Excel")};
    auto* formatZeile = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        DateiArt[i] = new QRadioButton(formate[i], C1Elastic2);
        formatZeile->addWidget(DateiArt[i]);
        // Being tied to clicked as well, a format restored from the settings by setChecked leaves
        // the stored export file name untouched; a click by the user changes its ending.
        connect(DateiArt[i], &QRadioButton::clicked, this, [this, i] { formatGeklickt(i); });
    }
    DateiArt[0]->setChecked(true);
    dl->addLayout(formatZeile, 0, 0, 1, 3);
    Exportdatei = new QLineEdit(C1Elastic2);
    Exportdatei->setObjectName(QStringLiteral("Exportdatei"));
    Exportdatei->setToolTip(QStringLiteral("Dateinamen für einen Dateiexport"));
    dl->addWidget(Exportdatei, 1, 0, 1, 2);
    EmailAusgabe = new QCheckBox(QStringLiteral("Datei als &EMail versenden"), C1Elastic2);
    EmailAusgabe->setToolTip(QStringLiteral("Dateiausgabe direkt als Email weitersenden"));
    dl->addWidget(EmailAusgabe, 2, 0, 1, 3);
    EMailAdresse = new QLineEdit(C1Elastic2);
    EMailAdresse->setToolTip(QStringLiteral("EMail-Adresse"));
    dl->addWidget(EMailAdresse, 3, 0, 1, 2);
    EMailBetreff = new QLineEdit(C1Elastic2);
    EMailBetreff->setToolTip(QStringLiteral("EMail-Betreff"));
    dl->addWidget(EMailBetreff, 4, 0, 1, 2);
    // A path, address or remark longer than its field is read from its start while the field has
    // no focus, as every input of the program.
    for (QLineEdit* feld : {Kontenbereich, HistorieBemerkung, Exportdatei, EMailAdresse, EMailBetreff})
        ui::anfangZeigen(feld);
    EMailText = new QPlainTextEdit(C1Elastic2);
    EMailText->setToolTip(QStringLiteral("EMail-Text eingeben"));
    EMailText->hide();
    dl->addWidget(EMailText, 5, 0, 1, 3);
    rechts->addWidget(C1Elastic2);

    auto* datum = new QHBoxLayout;
    auto* datumLabel = new QLabel(QStringLiteral("Reportdatum"), this);
    datum->addWidget(datumLabel);
    Reportdatum = new ui::TDBDate(this);
    Reportdatum->setObjectName(QStringLiteral("Reportdatum"));
    Reportdatum->setToolTip(QStringLiteral("Reportdatum"));
    Reportdatum->Tag = QStringLiteral("Reportdatum");
    Reportdatum->EnterAlsTab = false;   // Enter presses "OK", as everywhere in this window
    datumLabel->setBuddy(Reportdatum);
    datum->addWidget(Reportdatum);
    // A date that is none is said at once, in the program's words, and is not taken.
    connect(Reportdatum, &ui::TDBDate::InvalidRange, this, [this] {
        m_datumGemeldet = Reportdatum->Text();
        BereichsfehlerMelden(Reportdatum);
    });
    rechts->addLayout(datum);

    const QStringList knoepfe{QStringLiteral("Abbruch"), QStringLiteral("OK"), QStringLiteral("Report ändern"), QStringLiteral("Neuer Report als"),
                              QStringLiteral("..."), QStringLiteral("..."), QStringLiteral("...")};
    // The position in this list is the button's number in knopfGeklickt, and numbers 1 to 3 go on
    // to the caller as Dialogaktion. Reordering the captions would change what the buttons do: 0
    // cancels, 1 is "OK", 2 changes a report, 3 creates one, and 4 to 6 are helpers that leave the
    // dialog open.
    for (int i = 0; i < 7; ++i) {
        commask[i] = new QPushButton(knoepfe[i], this);
        commask[i]->setObjectName(QStringLiteral("commask%1").arg(i));
        // With autoDefault on, QDialog would make whichever button has the focus the default one,
        // and "OK" would lose that role.
        commask[i]->setAutoDefault(false);
        // A button with the focus answers Enter itself; Enter elsewhere presses "OK".
        ui::enterDrueckt(commask[i]);
        connect(commask[i], &QPushButton::clicked, this, [this, i] { knopfGeklickt(i); });
    }
    commask[1]->setDefault(true);
    commask[4]->setToolTip(QStringLiteral("Dateiauswahldialog aufrufen"));
    commask[6]->setToolTip(QStringLiteral("EMail-Text einblenden zur Bearbeitung"));
    // The buttons were created as children of the dialog; adding them to this layout moves them
    // into the group box, next to the fields they serve.
    dl->addWidget(commask[4], 1, 2);
    dl->addWidget(commask[5], 3, 2);
    dl->addWidget(commask[6], 4, 2);
    auto* reihe = new QHBoxLayout;
    for (int i : {1, 2, 3, 0}) reihe->addWidget(commask[i]);
    rechts->addStretch();
    rechts->addLayout(reihe);

    connect(EmailAusgabe, &QCheckBox::clicked, this, &DruckLL::mailRegel);
    // Follows clicks on the box alone. The matching start state, box not ticked and fields
    // disabled, is set up in laden.
    connect(HistorieSpeichern, &QCheckBox::clicked, this, [this](bool an) {
        HistorieBemerkung->setEnabled(an);
        HistorieKategorie->setEnabled(an);
        HistorieVerfasser->setEnabled(an);
    });
    // A double click needs an item to hit, so the list cannot be empty here and the check whether
    // "OK" is enabled can be left out.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { knopfGeklickt(1); });
    // Each control says in the status band what it is for: its tooltip, some a text of their own.
    FokusHilfeEinrichten(this, [this](const QWidget* c) {
        if (c == HistorieBemerkung) return QStringLiteral("Eingabe Bemerkung für die Briefhistorie");
        if (c == HistorieKategorie) return QStringLiteral("Eingabe/Auswahl Kategorie für die Briefhistorie");
        if (c == HistorieVerfasser) return QStringLiteral("Eingabe/Auswahl Verfasser für die Briefhistorie");
        if (c == HistorieSpeichern) return QStringLiteral("Einstellung, ob die Briefausgabe in der Briefhistorie gespeichert werden soll");
        if (c == Kopien) return QStringLiteral("Eingabe der Kopienanzahl für die Druckausgabe");
        if (c == List1) return QStringLiteral("Mit welcher Reportdatei soll die Ausgabe erfolgen?");
        if (c == Reportdatum) return QStringLiteral("Welches Reportdatum soll an den Report übermittelt werden?");
        return QString();
    });
    // Three quarters of the main window and centred on it, or where the user left it, kept under
    // the caption.
    DialogPlatzieren(this, true, 75);
}

void DruckLL::setAnzeigeFont(const QFont& f)
{
    setFont(f);
}

// Fills the dialog from DruckParameter and the settings. The prefix keeps the account options of
// different callers apart and is stored because knopfGeklickt writes under the same keys. Call it
// once per dialog: it appends to the caption of the first option and adds entries to the combo
// boxes, so a second call would double both.
void DruckLL::laden(const QString& praefix)
{
    auto& dp = DruckParameter();
    m_praefix = praefix;
    m_ziel = 0;
    DatumsfeldEinrichten(Reportdatum, false, false);
    const QDate d = programm().ReportAusgabeDatum;
    // An invalid date is handed over as an empty value, not as a QVariant holding an invalid
    // QDate.
    Reportdatum->setValue(d.isValid() ? QVariant(d) : QVariant());
    if (dp.Kontoblattdruck) {
        C1Elastic3->show();
        NurbebuchteKonten->setChecked(EinstellungLesen(praefix + QStringLiteral("KontenbereichOptionNurBebuchteKonten"), QStringLiteral("1")) == u"1");
        Option1[0]->setText(Option1[0]->text() + QStringLiteral(" -> ") + ui::alsBeschriftung(dp.Kontenbereich));
        Kontenbereich->setText(EinstellungLesen(praefix + QStringLiteral("KontenbereichVonBisKonto"), QString()));
    } else if (dp.Briefhistorie) {
        C1Elastic4->show();
        HistorieBemerkung->setMaxLength(255);
        HistorieBemerkung->setText(dp.HistorieBemerkung);
        QStringList werte;
        BriefvorlagenWerte(werte, QStringLiteral("Kategorie"));
        HistorieKategorie->addItems(werte);
        werte.clear();
        BriefvorlagenWerte(werte, QStringLiteral("Verfasser"));
        HistorieVerfasser->addItems(werte);
        // What is typed is what the letter history stores.
        const auto begrenzen = [](QComboBox* combo, const QString& feld) {
            vb::weiterBeiFehler([&] {
                ui::comboLaengeSetzen(combo, mandant().Hauptdatenbank.TableDefs().Item(QStringLiteral("Briefhistorie")).Fields().Item(feld).Size());
            });
        };
        begrenzen(HistorieKategorie, QStringLiteral("Kategorie"));
        begrenzen(HistorieVerfasser, QStringLiteral("Verfasser"));
        // The caller's presets ("Mahnung" for the dunning letters), for the user to keep or change.
        HistorieKategorie->setCurrentText(dp.HistorieKategorie);
        HistorieVerfasser->setCurrentText(dp.HistorieVerfasser);
        // The fields stay locked until the user ticks the box to save in the history, even when
        // the caller supplied presets.
        for (QWidget* w : {static_cast<QWidget*>(HistorieBemerkung), static_cast<QWidget*>(HistorieKategorie),
                           static_cast<QWidget*>(HistorieVerfasser)})
            w->setEnabled(false);
    }
    // The presets are used up here, whichever branch ran. What these three hold after the dialog
    // was therefore put there by knopfGeklickt, and without saving in the history they remain
    // empty.
    dp.HistorieBemerkung.clear();
    dp.HistorieKategorie.clear();
    dp.HistorieVerfasser.clear();
}

// Brings the enabled states in line with the list and the chosen target. It has to run after the
// list is filled and a target is checked, and again after each deletion. An empty list locks "OK"
// and "Report ändern" but not the button for a new report, which needs no existing line.
void DruckLL::aktivieren()
{
    const bool leer = List1->count() == 0;
    commask[1]->setEnabled(!leer);
    commask[2]->setEnabled(!leer);
    // Comes after the check for an empty list on purpose, since that check may just have enabled
    // the button again.
    if (programm().ProgrammOptionen.ReportdateiNichtAenderbar) {
        commask[2]->setEnabled(false);
        commask[3]->setEnabled(false);
    }
    if (!DruckParameter().AlleReportarten) commask[3]->setText(QStringLiteral("Neuer Report"));
    // Repeats by hand what a click would have done, because the target was checked from code.
    for (int i = 0; i < 5; ++i)
        if (Art[i]->isChecked()) artGeklickt(i);
}

// Gives the position shared by the format buttons and the format name lists, so their order must
// agree. With no button checked it answers 0, which is PDF.
int DruckLL::formatIndex() const
{
    for (int i = 0; i < 4; ++i)
        if (DateiArt[i]->isChecked()) return i;
    return 0;
}

// Makes target i the current one and enables what belongs to it: copies for the printer (1), file
// name, format and mail box for the file (3). m_ziel has to be set before mailRegel runs, since
// that method reads it.
void DruckLL::artGeklickt(int i)
{
    m_ziel = i;
    const bool datei = i == 3;
    for (QWidget* w : {static_cast<QWidget*>(Exportdatei), static_cast<QWidget*>(EmailAusgabe), static_cast<QWidget*>(commask[4])})
        w->setEnabled(datei);
    for (QRadioButton* r : DateiArt) r->setEnabled(datei);
    Kopien->setEnabled(i == 1);
    mailRegel();
}

// The mail fields need both the file target and the ticked box. If the box is ticked and the user
// switches from file to printer, m_ziel goes from 3 to 1 and the fields are locked, but the tick
// and the texts stay and are usable again on switching back.
void DruckLL::mailRegel()
{
    const bool an = m_ziel == 3 && EmailAusgabe->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(EMailAdresse), static_cast<QWidget*>(EMailBetreff), static_cast<QWidget*>(commask[5]),
                       static_cast<QWidget*>(commask[6])})
        w->setEnabled(an);
}

void DruckLL::formatGeklickt(int i)
{
    // The fourth name is "XLS" although its button reads "Excel"; the caption cannot serve as the
    // format name.
    static const QString formate[] = {QStringLiteral("PDF"), QStringLiteral("XML"), QStringLiteral("RTF"), QStringLiteral("XLS")};
    Exportdatei->setText(exportdateiNeuesFormat(Exportdatei->text(), formate[i]));
}

// Takes every button press. Numbers 0 and 4 to 6 are done before any input is checked, so
// cancelling works with a wrong date in the field. The others pass the checks first and write the
// account and history options only when all have passed. m_knopf is overwritten on each press, so
// the last one before the window closes is what counts.
void DruckLL::knopfGeklickt(int i)
{
    m_zeile.clear();
    m_abbruch = false;
    m_knopf = i;
    auto& dp = DruckParameter();
    switch (i) {
    case 0:
        m_abbruch = true;
        // Hiding a dialog ends its exec loop. The caller then tells the outcome from Druckabbruch
        // and the button number, not from the return value of exec.
        hide();
        return;
    case 4: exportdateiWaehlen(); return;
    case 5: adresseWaehlen(); return;
    case 6: mailTextZeigen(!EMailText->isVisible()); return;
    default: break;
    }
    // A report date that is no date keeps the dialog open, said once for what was typed (leaving
    // the input may have said it already).
    if (!Reportdatum->Text().trimmed().isEmpty() && !Reportdatum->textWert()) {
        if (Reportdatum->Text() != m_datumGemeldet) Reportdatum->uebernehmen();
        ui::fokusGeben(Reportdatum);
        return;
    }
    // Without AlleReportarten there is no menu, and the new report takes the kind already preset
    // by the caller.
    if (i == 3 && dp.AlleReportarten) {
        QMenu menue(this);
        const QList<QPair<QString, int>> eintraege{{QStringLiteral("&Listen-Report anlegen"), 2},
                                                   {QStringLiteral("&Karteikarten-Report anlegen"), 3},
                                                   {QStringLiteral("&Etiketten-Report anlegen"), 1}};
        for (const auto& [text, art] : eintraege) {
            QAction* a = menue.addAction(text);
            a->setCheckable(true);
            a->setChecked(art == dp.ProjektartVorgabe);
            a->setData(art);
        }
        menue.addSeparator();
        menue.addAction(QStringLiteral("Abbruch"));
        QAction* gewaehlt = menue.exec(commask[3]->mapToGlobal(QPoint(0, commask[3]->height())));
        // Two ways out lead here: closing the menu gives a null action, and the "Abbruch" entry is
        // an action that carries no data. Either way the dialog stays open and the preset kind is
        // unchanged.
        if (!gewaehlt || !gewaehlt->data().isValid()) return;
        dp.ProjektartVorgabe = gewaehlt->data().toInt();
    }
    // Copies that are no number of them keep the dialog open too.
    if (Kopien->isEnabled() && !Kopien->Text().trimmed().isEmpty() && !Kopien->textWert()) {
        if (Kopien->Text() != m_kopienGemeldet) Kopien->uebernehmen();
        ui::fokusGeben(Kopien);
        return;
    }
    // An empty field counts as one copy. Otherwise the typed text is taken over explicitly,
    // because Enter reaches this point while the field may still have the focus and its text has
    // not been accepted by leaving it.
    if (Kopien->Text().trimmed().isEmpty()) Kopien->setValue(1);
    else Kopien->uebernehmen();
    // With no current line m_zeile stays empty. For a new report that does no harm, as the caller
    // replaces the line by a new name.
    if (List1->currentItem()) m_zeile = List1->currentItem()->text();
    // The date is kept for the whole program, so the next dialog starts with it.
    if (const auto d = Reportdatum->textWert()) programm().ReportAusgabeDatum = *d;
    if (dp.Kontoblattdruck) {
        dp.NurBebuchteKonten = NurbebuchteKonten->isChecked();
        // Three outcomes: the third option takes the typed range, the second empties it to mean
        // all accounts, and the first touches nothing. If the caller set "1200" and the field
        // holds "1000-1999", the first option leaves "1200", the third gives "1000-1999" and the
        // second an empty range. The typed range is saved below in all three cases.
        if (Option1[2]->isChecked()) dp.Kontenbereich = Kontenbereich->text().trimmed();
        else if (Option1[1]->isChecked()) dp.Kontenbereich.clear();
        EinstellungSchreiben(m_praefix + QStringLiteral("KontenbereichOptionNurBebuchteKonten"),
                             NurbebuchteKonten->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        EinstellungSchreiben(m_praefix + QStringLiteral("KontenbereichVonBisKonto"), Kontenbereich->text());
    } else if (dp.Briefhistorie) {
        // Switched off first and back on only for "OK" with the box ticked. Changing or creating a
        // report therefore records no letter, even if the box is ticked.
        dp.Briefhistorie = false;
        if (i == 1 && HistorieSpeichern->isChecked()) {
            dp.Briefhistorie = true;
            dp.HistorieBemerkung = HistorieBemerkung->text();
            dp.HistorieKategorie = HistorieKategorie->currentText();
            dp.HistorieVerfasser = HistorieVerfasser->currentText();
        }
    }
    hide();
}

// Deletes the report file of the current line after a question whose preselected answer is no. The
// line leaves the list only once the file is gone; on an error both the line and the selection
// stay.
void DruckLL::zeileLoeschen()
{
    QListWidgetItem* e = List1->currentItem();
    if (!e) return;
    const QString pfad = verzeichnis() + dateiVonZeile(e->text());
    if (ui::MsgBox(QStringLiteral("Möchten Sie diese Reportdatei löschen?\r\r") + pfad, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion,
                   QStringLiteral("Reportdatei löschen"))
        != ui::vbYes)
        return;
    QString fehler;
    if (!reportdateiLoeschen(pfad, &fehler)) {
        ui::MsgBox(QStringLiteral("Fehler beim Löschen der Reportdatei!\rNr: 53\rBeschreibung: ") + fehler);
        return;
    }
    const int zeile = List1->row(e);
    // takeItem gives up the list's ownership, so the item has to be deleted here. The pointer e
    // must not be used after this.
    delete List1->takeItem(zeile);
    // Keeps the selection at the same place. Of five lines, deleting row 1 selects the line that
    // moved up to row 1; deleting row 4 leaves four lines, and min(4, 3) selects row 3. aktivieren
    // follows because the list may now be empty.
    if (List1->count() > 0) List1->setCurrentRow(qMin(zeile, List1->count() - 1));
    aktivieren();
}

void DruckLL::exportdateiWaehlen()
{
    const int f = formatIndex();
    const QString c = DateiArt[f]->text();
    // c is the caption shown to the user, x the format name used for the file ending. They differ
    // for Excel alone.
    const QString x = f == 3 ? QStringLiteral("XLS") : c;
    QString start = programm().DatenVerzeichnis;
    QString vorschlag;
    // A file name already in the field decides both the start directory and the suggestion; an
    // empty field starts in the data directory with no suggested name.
    if (!Exportdatei->text().isEmpty()) {
        start = QFileInfo(Exportdatei->text()).absolutePath();
        vorschlag = exportdateiMitEndung(Exportdatei->text(), x);
    }
    const QString titel = QStringLiteral("Dateiexport ") + c + QStringLiteral("-Format");
    // The field shows the file the export writes, and the question whether to replace a file is
    // asked about that name, not the name typed.
    QString gewaehlt = ui::speicherzielWaehlen(this, titel, vorschlag.isEmpty() ? start : QDir(start).filePath(QFileInfo(vorschlag).fileName()),
                                               c + QStringLiteral("-Dateien (*.") + formatEndung(x).toLower() + u')', formatEndung(x));
    // An empty name stands for a refusal, from the file dialog as well as from the question about
    // replacing. The field is overwritten only if a name is left after both.
    if (!gewaehlt.isEmpty()) gewaehlt = ui::ersetzenErlaubt(gewaehlt, exportdateiMitEndung(gewaehlt, x), titel);
    if (!gewaehlt.isEmpty()) Exportdatei->setText(gewaehlt);
}

void DruckLL::adresseWaehlen()
{
    QStringList adressen;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT * FROM Personenkonten WHERE Trim('' + Email) <> ''"), db::dbOpenSnapshot, db::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            adressen << rs.Fields(QStringLiteral("Suchname")).Value().toString() + QStringLiteral(" <") +
                            rs.Fields(QStringLiteral("Email")).Value().toString().trimmed() + u'>';
    });
    // Also reached when the query failed inside the block above, in which case the list has simply
    // stayed empty or short.
    if (adressen.isEmpty()) {
        ui::MsgBox(QStringLiteral("Es wurden keine einzufügenden EMail-Adressen aus den Kundendaten ermittelt!"));
        return;
    }
    bool ok = false;
    // The list is not editable, so the answer is one of the lines composed above and has its
    // address between the angle brackets, as the cutting below expects.
    const QString wahl = QInputDialog::getItem(this, QStringLiteral("EMail-Adresse"), QStringLiteral("Person:"), adressen, 0, false, &ok);
    if (!ok) return;
    // From "Suchname <Adresse>" the section after the first bracket is "Adresse>", and chopping
    // one character leaves "Adresse".
    EMailAdresse->setText(wahl.section(u'<', 1).chopped(1));
    // Setting the tick from code emits no clicked signal, so mailRegel has to be called directly
    // to unlock the fields.
    EmailAusgabe->setChecked(true);
    mailRegel();
}

// Shows or hides the mail text and moves the default role with it: "OK" is not the default button
// while the text is open, since Enter there is meant to start a new line.
void DruckLL::mailTextZeigen(bool an)
{
    EMailText->setVisible(an);
    commask[1]->setDefault(!an);
    C1Elastic2->setTitle(an ? QStringLiteral("EMail-Text eingeben") : QStringLiteral("Optionen für Dateiausgabe"));
    if (an) EMailText->setFocus();
}

bool DruckLL::eventFilter(QObject* o, QEvent* e)
{
    if (o == List1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        zeileLoeschen();
        // Reports the key as handled, so the list does not process it a second time.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Receives Enter when the focused control has not used it up. It presses "OK" directly instead of
// leaving that to QDialog, and with "OK" locked the key is swallowed, so an empty list cannot be
// confirmed.
void DruckLL::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !EMailText->hasFocus()) {
        if (commask[1]->isEnabled()) knopfGeklickt(1);
        return;
    }
    QDialog::keyPressEvent(e);
}

// QDialog calls this for Escape. It has to take the path of "Abbruch", because closing without
// setting m_abbruch would look like a confirmed choice to auswaehlen.
void DruckLL::reject()
{
    knopfGeklickt(0);
}

namespace {

// The dialog's road around the window (ReportAuswahlDialog).
bool auswaehlen(const QString& name)
{
    // Returns true if the user cancelled and false if the choice stands. The name serves as the
    // file mask and as the ending of the settings keys, so each report name has presets of its
    // own.
    auto& dp = DruckParameter();
    DruckParameterDialogStart();
    DruckLL dlg(QApplication::activeWindow());
    dlg.setAnzeigeFont(alsQFont(programm().ProgrammSchrift));
    const QString praefix = dp.Personenkonten ? QStringLiteral("OP") : QString();
    dlg.laden(praefix);
    const QString vorgabe = EinstellungLesen(QStringLiteral("VorgabeRPT") + name, QString());
    dlg.VideoSoftElastic2->setTitle(QStringLiteral("Reportdateien  (Dateimaske: ") + name + QStringLiteral("*.)"));
    const QStringList zeilen = reportZeilen(verzeichnis(), name, dp.AlleReportarten, dp.ProjektartVorgabe);
    dlg.List1->addItems(zeilen);
    // A long description is scrolled to, not cut, and its whole text shows on the item as well.
    for (int i = 0; i < dlg.List1->count(); ++i) dlg.List1->item(i)->setToolTip(dlg.List1->item(i)->text());
    // The list keeps its lines in its own order: the line is chosen among them as they stand there.
    QStringList gezeigt;
    for (int i = 0; i < dlg.List1->count(); ++i) gezeigt << dlg.List1->item(i)->text();
    const int wahl = vorauswahl(gezeigt, vorgabe);
    if (wahl >= 0) dlg.List1->setCurrentRow(wahl);
    const Ausgabevorgabe v = vorgabeLesen(EinstellungLesen(QStringLiteral("VorgabeRPTEinstellungen") + name, QStringLiteral("0,1")),
                                          programm().ProgrammOptionen.ReportZielSpeichern);
    // A stored fax setting (2) falls back to the screen (0), because that button is disabled and
    // could not be chosen by hand.
    dlg.Art[v.option == 2 ? 0 : v.option]->setChecked(true);
    // One copy is already the field's start value, so only larger numbers need setting.
    if (v.kopien > 1) dlg.Kopien->setValue(v.kopien);
    dlg.Exportdatei->setText(v.exportdatei);
    dlg.EMailAdresse->setText(v.adresse);
    const QStringList formate{QStringLiteral("PDF"), QStringLiteral("XML"), QStringLiteral("RTF"), QStringLiteral("XLS")};
    // A stored name is mapped to its button by position, "RTF" to button 2 for example. An unknown
    // or empty name leaves PDF checked.
    if (formate.contains(v.format)) dlg.DateiArt[formate.indexOf(v.format)]->setChecked(true);
    const QString mail = EinstellungLesen(QStringLiteral("VorgabeRPTEmailEinstellungen") + name, QString(), true);
    dlg.EMailBetreff->setText(mail.section(kTrenner, 0, 0));
    dlg.EMailText->setPlainText(mail.section(kTrenner, 1));
    dlg.aktivieren();
    dlg.exec();
    if (dlg.Druckabbruch()) {
        DruckParameterDialogAbbruch();
        QApplication::processEvents();
        return true;
    }
    QString zeile = dlg.gewaehlteZeile().trimmed();
    dp.Dialogaktion = qint16(dlg.knopf());
    // Buttons 2 and 3, changing and creating, both lead into the design mode; "OK" is 1 and leaves
    // the flag as it was.
    if (dp.Dialogaktion > 1) dp.Design = true;
    if (dp.Dialogaktion == 3) {
        dp.Projektart = dp.ProjektartVorgabe;
        // The " :" gives the new name the form of a list line, so dateiVonZeile below can treat it
        // like a chosen one.
        zeile = neuerReportname(verzeichnis(), name, dp.Projektart) + QStringLiteral(" :");
    }
    const QString datei = dateiVonZeile(zeile);
    // Read back as vorgabe at the next call, where it preselects the line. A newly created report
    // is remembered in the same way.
    EinstellungSchreiben(QStringLiteral("VorgabeRPT") + name, datei);
    dp.Reportdatei = verzeichnis() + datei;
    // A result of 0 means the ending tells no kind, and the value already in DruckParameter is
    // kept.
    if (const int art = projektartVonEndung(datei)) dp.Projektart = art;
    Dialogwahl w;
    w.option = dlg.AusgabeZielRpt();
    // The field holds a general number, so it is rounded to a whole one; no value counts as one
    // copy.
    w.kopien = dlg.Kopien->Value().isValid() ? int(std::lround(dlg.Kopien->Value().toDouble())) : 1;
    w.format = formate[dlg.formatIndex()];
    w.exportdatei = dlg.Exportdatei->text();
    w.alsMail = dlg.EmailAusgabe->isChecked();
    w.adresse = dlg.EMailAdresse->text();
    w.betreff = dlg.EMailBetreff->text();
    w.text = dlg.EMailText->toPlainText();
    ausgabezielUebernehmen(w, verzeichnis());
    // "Abfragen" (4) is not saved, so the target stored earlier survives it. The saved copies are
    // at least 1 even if 0 was entered, and the saved format is dp.Exportformat as it stands after
    // ausgabezielUebernehmen, not the button's name in w.format.
    if (w.option != 4) {
        Ausgabevorgabe gespeichert{w.option, qMax(1, w.kopien), w.exportdatei, w.adresse, w.betreff, w.text, dp.Exportformat};
        EinstellungSchreiben(QStringLiteral("VorgabeRPTEinstellungen") + name, vorgabeText(gespeichert));
        EinstellungSchreiben(QStringLiteral("VorgabeRPTEmailEinstellungen") + name, w.betreff + kTrenner + w.text, true);
    }
    QApplication::processEvents();
    return false;
}

}  // namespace

// Hands auswaehlen to the report selection as its dialog. The function sits in an unnamed
// namespace, so this registration is how code elsewhere gets to it.
void druckdialogInstallieren()
{
    setAuswahldialog(auswaehlen);
}

}  // namespace berichte
