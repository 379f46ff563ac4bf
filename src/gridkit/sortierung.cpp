/*
 * Lets the user build an ORDER BY text from two lists: the fields a recordset offers and the lines
 * of the sort so far. SortierungWaehlen creates the dialog, has Einstellung fill both lists, runs
 * it modally and then asks for the outcome. Adding moves a field from the first list to the second
 * together with its direction, and OK_Click joins the second list into m_neu. m_abbruch starts
 * true and only OK_Click clears it, so leaving in another way gives back the text the caller
 * passed in.
 */
#include "gridkit/sortierung.h"

#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "gridkit/sortierfelder.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace gridkit {

Sortierung::Sortierung(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Sortierung"));
    ui::hilfeKontext(this, 921);
    setWindowTitle(QStringLiteral("Erweiterte Sortierung"));
    setModal(true);
    List1_0 = new QListWidget(this);
    List1_0->setObjectName(QStringLiteral("Vorhandene Datenfelder"));
    Command1_3 = new QPushButton(QStringLiteral("&Hinzufügen"), this);
    Option1_0 = new QRadioButton(QStringLiteral("Aufsteigend"), this);
    Option1_1 = new QRadioButton(QStringLiteral("Absteigend"), this);
    Option1_0->setChecked(true);
    List1_1 = new QListWidget(this);
    List1_1->setObjectName(QStringLiteral("Aktuelle Sortierung"));
    Command1_2 = new QPushButton(QStringLiteral("&Löschen"), this);
    Command1_1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1_0 = new QPushButton(QStringLiteral("Abbruch"), this);
    Hilfstext = new QLabel(this);
    Hilfstext->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (QPushButton* b : {Command1_0, Command1_1, Command1_2, Command1_3}) {
        // Without auto-default, Enter in one of the lists cannot click a button of the dialog,
        // such as OK.
        b->setAutoDefault(false);
        ui::enterDrueckt(b);
    }

    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Vorhandene Datenfelder"), this), 0, 0, 1, 3);
    l->addWidget(List1_0, 1, 0, 1, 3);
    l->addWidget(Command1_3, 2, 0);
    l->addWidget(Option1_0, 2, 1);
    l->addWidget(Option1_1, 2, 2);
    l->addWidget(new QLabel(QStringLiteral("Aktuelle Sortierung"), this), 3, 0, 1, 3);
    l->addWidget(List1_1, 4, 0, 1, 3);
    l->addWidget(Command1_2, 5, 0);
    l->addWidget(Command1_1, 5, 1);
    l->addWidget(Command1_0, 5, 2);
    l->addWidget(Hilfstext, 6, 0, 1, 3);

    connect(Command1_3, &QPushButton::clicked, this, &Sortierung::SortfeldHinzufuegen);
    connect(List1_0, &QListWidget::itemDoubleClicked, this, &Sortierung::SortfeldHinzufuegen);
    // This button empties the whole sort at once; the Delete key in List1_1 removes a single line
    // through zeileEntfernen.
    connect(Command1_2, &QPushButton::clicked, List1_1, &QListWidget::clear);
    connect(Command1_1, &QPushButton::clicked, this, &Sortierung::OK_Click);
    connect(Command1_0, &QPushButton::clicked, this, &Sortierung::reject);
    // Has to follow the creation of the last control: a widget added later would send its focus
    // and key events past eventFilter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    resize(327, 349);
    FensterPosition(this, false, false, 60);
}

Sortierung::~Sortierung()
{
    // A dialog destroyed without a close event still stores its window position; m_gesichert keeps
    // that from happening twice.
    if (!m_gesichert) FensterPosition(this, true, false, 60);
}

void Sortierung::closeEvent(QCloseEvent* e)
{
    if (!m_gesichert) FensterPosition(this, true, false, 60);
    m_gesichert = true;
    QDialog::closeEvent(e);
}

// Meant for one call per dialog, since addItems appends to what the lists already hold. With the
// fields Konten.[KontoNr] and Konten.[Bezeichnung] and the sort "Konten.[KontoNr] ASC", List1_1
// gets that line and List1_0 only Konten.[Bezeichnung].
void Sortierung::Einstellung(const db::Recordset& RecSet, const QFont& AktFnt, const QString& AktSortierung)
{
    setFont(AktFnt);
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(AktFnt);
    m_alt = m_neu = AktSortierung;
    QStringList felder = sortierfelderLesen(RecSet);
    // Takes the fields already sorted by out of felder, so it must run before List1_0 is filled.
    const QStringList zeilen = sortierungEinlesen(AktSortierung, felder);
    List1_0->addItems(felder);
    List1_1->addItems(zeilen);
    if (List1_1->count() > 0) List1_1->setCurrentRow(0);
    if (List1_0->count() > 0) List1_0->setCurrentRow(0);
}

QString Sortierung::ErweiterteSortierung() const { return (m_abbruch ? m_alt : m_neu).trimmed(); }

void Sortierung::SortfeldHinzufuegen()
{
    const int i = List1_0->currentRow();
    if (i < 0) return;
    // The line has the form sortierungEinlesen reads back: the name up to its closing bracket, a
    // blank, the direction.
    List1_1->addItem(List1_0->item(i)->text() + QLatin1Char(' ') +
                     (Option1_0->isChecked() ? QStringLiteral("ASC") : QStringLiteral("DESC")));
    // takeItem gives up the list's ownership of the item, so it is deleted here, after its text
    // has been read.
    delete List1_0->takeItem(i);
    // The selection stays in place so that Enter can be repeated: taking row 3 of four leaves
    // three rows, and min(3, 2) selects row 2.
    if (List1_0->count() > 0) List1_0->setCurrentRow(std::min(i, List1_0->count() - 1));
}

void Sortierung::zeileEntfernen()
{
    const int i = List1_1->currentRow();
    if (i < 0) return;
    delete List1_1->takeItem(i);
    if (List1_1->count() > 0) List1_1->setCurrentRow(std::min(i, List1_1->count() - 1));
}

// An empty list is an answer too: m_neu becomes empty while m_abbruch is false, and
// SortierungWaehlen then returns an empty text, not nullopt.
void Sortierung::OK_Click()
{
    QStringList zeilen;
    for (int i = 0; i < List1_1->count(); ++i) zeilen << List1_1->item(i)->text();
    m_neu = sortierungText(zeilen);
    m_abbruch = false;
    hide();
    QDialog::done(QDialog::Accepted);
}

// Escape, the Abbruch button and closing the visible window all end here, the last by way of
// QDialog::closeEvent.
void Sortierung::reject()
{
    m_abbruch = true;
    hide();
    QDialog::done(QDialog::Rejected);
}

bool Sortierung::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        QString t;
        if (o == List1_0) t = QStringLiteral("Datenfeld für die Sortierung auswählen <ENTER>");
        else if (o == List1_1) t = QStringLiteral("Momentane Sortierung, Zeile löschen<ENTF>");
        else if (o == Command1_0) t = QStringLiteral("Abbruch ohne Sortierung zu ändern");
        else if (o == Command1_1) t = QStringLiteral("Sortierung durchführen");
        else if (o == Command1_2) t = QStringLiteral("Aktuelle Sortierung löschen");
        else if (o == Command1_3) t = QStringLiteral("Gewähltes Datenfeld der Sortierung hinzufügen");
        else if (o == Option1_0) t = QStringLiteral("Aufsteigende Sortierung einstellen");
        else if (o == Option1_1) t = QStringLiteral("Absteigende Sortierung einstellen");
        // A control without a text of its own leaves the previous help standing.
        if (!t.isEmpty()) Hilfstext->setText(t);
    } else if (e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (o == List1_0 && (taste == Qt::Key_Return || taste == Qt::Key_Enter)) {
            SortfeldHinzufuegen();
            return true;
        }
        if (o == List1_1 && taste == Qt::Key_Delete) {
            zeileEntfernen();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

std::optional<QString> SortierungWaehlen(const db::Recordset& rs, const QFont& schrift, const QString& aktuell)
{
    QWidget* eltern = dienste().hauptfenster ? dienste().hauptfenster() : QApplication::activeWindow();
    Sortierung d(eltern);
    d.Einstellung(rs, schrift, aktuell);
    d.exec();
    const bool abbruch = d.SortAbbruch();
    const QString text = d.ErweiterteSortierung();
    // The outcome is read before this; closing the hidden dialog only runs closeEvent, which
    // stores the position.
    d.close();
    if (abbruch) return std::nullopt;
    return text;
}

} // namespace gridkit
