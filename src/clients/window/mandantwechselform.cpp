/*
 * Shows the list of clients in a grid and, depending on m_art, switches to a client, creates one
 * or deletes one; the list can also be printed. The number field, the search name and the grid are
 * kept in step: typing a number or name selects a row, and moving in the grid fills in the number.
 * m_intern stops these updates from setting each other off, and m_eingabeFokus tells whether the
 * fields or the grid lead. The action reads the number field, while aktionFreigeben() enables its
 * button according to that field and the selected row. setActArt() belongs before the first
 * showing, because showEvent() prepares the entries for the mode only once.
 */
#include "clients/window/mandantwechselform.h"

#include "clients/mandantloeschen.h"
#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "gridkit/formhilfen.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace {

const QString kApp = QStringLiteral("Torvala für Windows");
// Serves both as the section of the saved sorting and as the object name of the dialog; changing
// it would lose the sorting users have stored.
const QString kAbschnitt = QStringLiteral("MandantWechselForm");
// The file a grid row was read from, on its number cell.
constexpr int kDatei = Qt::UserRole;

// A reference to the shared list, not a copy: sorting, adding and erasing in this dialog change it
// for its other users too.
std::vector<MandantenZeile>& liste()
{
    return mandantenliste().MandantenListe;
}

// A row without a number is a placeholder, such as loeschen() adds when the list would become
// empty. It is neither shown nor counted as a client.
bool hatNr(const MandantenZeile& z)
{
    return z.nr.isValid() && !z.nr.isNull();
}

// The index s is the same for the grid column, the saved SortFeld and this function: 0 number, 1
// search name, 2 year.
QVariant spalte(const MandantenZeile& z, int s)
{
    return s == 0 ? z.nr : s == 1 ? z.suchname : z.jahr;
}

// Number columns compare as numbers, the search name as text.
int vergleichen(const MandantenZeile& a, const MandantenZeile& b, int s)
{
    // As text "10" would come before "9"; as numbers 9 comes first. A missing year converts to 0
    // and so sorts below the real ones.
    if (s == 1) return QString::compare(a.suchname.toString(), b.suchname.toString(), Qt::CaseInsensitive);
    const double x = spalte(a, s).toDouble(), y = spalte(b, s).toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

// Gives the number without decimals, so 7.0 becomes "7". nummerSuchen() and aktionFreigeben()
// compare this cell text with QString::number(), so both must keep the same form.
QString nrText(const QVariant& v)
{
    return hatNr(MandantenZeile{v, {}, {}}) ? QString::number(qint64(v.toDouble())) : QString();
}

// The print engine's view of the list: its three columns by caption, rows from 1.
class Listenquelle : public berichte::Rasterquelle {
public:
    // Keeps only the pointer; the grid must outlive this object. Rows and texts are read at the
    // time of asking, so the print has the order and the cells of the grid.
    explicit Listenquelle(const QTableWidget* g) : m_g(g) {}
    int untereZeile() const override { return 1; }
    int obereZeile() const override { return m_g->rowCount(); }
    int spalten() const override { return m_g->columnCount(); }
    QString spaltenname(int s) const override { return m_g->horizontalHeaderItem(s)->text(); }
    int spaltentyp(int s) const override { return s == 1 ? 9 : 6; }
    QString spaltenformat(int) const override { return {}; }
    QVariant zelle(int z, int s) const override
    {
        // Print rows count from 1 and grid rows from 0: print row 1 is grid row 0. With an empty
        // grid the upper row is 0 and lies below the lower row 1.
        const QTableWidgetItem* i = m_g->item(z - 1, s);
        return i ? QVariant(i->text()) : QVariant();
    }

private:
    const QTableWidget* m_g;
};

} // namespace

MandantWechselForm::MandantWechselForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(kAbschnitt);
    // The topic follows the mode at the time the function is called: 480 for switching, 490 for
    // creating, 500 for deleting.
    ui::hilfeKontext(this, [this] { return 480 + 10 * std::clamp(m_art, 0, 2); });
    setModal(true);
    auto* raster = new QGridLayout(this);
    auto* kopf = new QLabel(this);
    kopf->setObjectName(QStringLiteral("Gitterkopf"));
    raster->addWidget(kopf, 0, 0, 1, 4);
    TDBGrid1 = new QTableWidget(0, 3, this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Suchname"), QStringLiteral("Buchungsjahr")});
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not take ownership of its delegate; the grid as parent deletes it.
    TDBGrid1->setItemDelegate(new ui::ZahlZelle(TDBGrid1));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->verticalHeader()->hide();
    // Number and year as wide as their texts, the name takes the rest.
    TDBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TDBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    TDBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    raster->addWidget(TDBGrid1, 1, 0, 1, 4);

    auto* nrLabel = new QLabel(QStringLiteral("Mandant-&Nr"), this);
    MandantNr = new QLineEdit(this);
    MandantNr->setObjectName(QStringLiteral("MandantNr"));
    // While typing, the validator lets the field be empty, so the code that uses the number has to
    // test for that itself.
    MandantNr->setValidator(new QIntValidator(0, 9999, MandantNr));
    MandantNr->setToolTip(QStringLiteral("Mandanten-Nr"));
    nrLabel->setBuddy(MandantNr);
    auto* nameLabel = new QLabel(QStringLiteral("&Suchtext für Suchname"), this);
    nameLabel->setObjectName(QStringLiteral("SuchnameLabel"));
    Suchname = new QLineEdit(this);
    Suchname->setObjectName(QStringLiteral("Suchname"));
    Suchname->setToolTip(QStringLiteral("Mandanten-Suchname"));
    Suchname->setMaxLength(50);
    nameLabel->setBuddy(Suchname);
    raster->addWidget(nrLabel, 2, 0);
    raster->addWidget(MandantNr, 2, 1);
    raster->addWidget(nameLabel, 2, 2);
    raster->addWidget(Suchname, 2, 3);

    const char* texte[] = {"Abbruch", "Wechseln", "&Drucken"};
    // The index fixes the role for the rest of the class: 0 cancels, 1 runs the action of the
    // mode, 2 prints.
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(texte[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        // A button with the focus answers Enter itself; Enter elsewhere runs the default one.
        ui::enterDrueckt(Command1[i]);
        raster->addWidget(Command1[i], 3, i + 1);
    }
    Command1[0]->setToolTip(QStringLiteral("Aktion abbrechen"));
    Command1[2]->setToolTip(QStringLiteral("Mandantenliste ausdrucken"));
    // The print needs an open client (see drucken()).
    Command1[2]->setEnabled(bool(mandant().Hauptdatenbank));
    Command1[1]->setDefault(true);
    DefektMdb = new QLabel(this);
    DefektMdb->setObjectName(QStringLiteral("DefektMdb"));
    raster->addWidget(DefektMdb, 4, 0, 1, 4);
    Statusbar = new QLabel(this);
    Statusbar->setObjectName(QStringLiteral("Statusbar"));
    raster->addWidget(Statusbar, 5, 0, 1, 4);

    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, &MandantWechselForm::aktion);
    connect(Command1[2], &QPushButton::clicked, this, &MandantWechselForm::drucken);
    // Only a change that comes from outside starts a search. When a handler has itself put the
    // number there for a chosen row, a search could move the selection to another row.
    connect(MandantNr, &QLineEdit::textChanged, this, [this] {
        if (!m_intern) nummerSuchen();
    });
    connect(Suchname, &QLineEdit::textChanged, this, [this] { aktionFreigeben(); });
    connect(TDBGrid1, &QTableWidget::currentCellChanged, this, [this](int zeile) {
        // The row fills the number field only while the grid leads. In the create mode the number
        // must be a new one, so a row is never taken over, and a negative row means there is no
        // current cell.
        if (m_intern || m_art == 1 || m_eingabeFokus || zeile < 0) return;
        m_intern = true;
        MandantNr->setText(TDBGrid1->item(zeile, 0)->text());
        m_intern = false;
        TDBGrid1->selectRow(zeile);
        aktionFreigeben();
    });
    connect(TDBGrid1, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_art != 1) Command1[1]->click();
    });
    connect(TDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &MandantWechselForm::kopfGeklickt);
    // Has to come after the six widgets exist; eventFilter() compares its object with these
    // pointers to set the status text and the leading side.
    for (QWidget* w : {static_cast<QWidget*>(MandantNr), static_cast<QWidget*>(Suchname), static_cast<QWidget*>(TDBGrid1),
                       static_cast<QWidget*>(Command1[0]), static_cast<QWidget*>(Command1[1]), static_cast<QWidget*>(Command1[2])})
        w->installEventFilter(this);
    setActArt(0);
    SchriftEinrichten(this);
}

// The clamp only keeps the index inside the three text tables; m_art holds the value as given. The
// name label is looked up by its object name because the class has no pointer to it.
void MandantWechselForm::setActArt(int art)
{
    m_art = art;
    static const char* titel[] = {"Mandant wechseln", "Neuen Mandanten anlegen", "Mandant löschen"};
    static const char* knopf[] = {"Wechseln", "Neu anlegen", "Löschen"};
    static const char* tipp[] = {"Zum gewählten Mandanten wechseln", "Mandant neu anlegen", "Mandant löschen"};
    const int i = std::clamp(art, 0, 2);
    setWindowTitle(QString::fromUtf8(titel[i]));
    Command1[1]->setText(QString::fromUtf8(knopf[i]));
    Command1[1]->setToolTip(QString::fromUtf8(tipp[i]));
    if (auto* l = findChild<QLabel*>(QStringLiteral("SuchnameLabel")))
        l->setText(art == 1 ? QStringLiteral("Suchname des neuen Mandanten") : QStringLiteral("&Suchtext für Suchname"));
}

void MandantWechselForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown again, for instance after being hidden; a second pass would overwrite
    // what the user has entered and the sorting chosen since.
    if (m_aktiviert) return;
    m_aktiviert = true;
    // An outdated list is read again first, because the defects, the sorting and the rows below
    // are taken from it.
    if (mandantenliste().MandantenlisteVeraltet) MandantenlisteEinlesen();
    const QString defekt = mandantenliste().DefekteMandanten;
    DefektMdb->setText(QStringLiteral("Defekte Mandanten: ") + defekt);
    DefektMdb->setVisible(!defekt.isEmpty());

    bool ok = false;
    m_sortFeld = INILesen(kApp, kAbschnitt, QStringLiteral("SortFeld"), QStringLiteral("0")).toInt(&ok);
    // The value indexes a column and comes from an editable file: text that is no number, or a
    // value like 7, falls back to the number column.
    if (!ok || m_sortFeld < 0 || m_sortFeld > 2) m_sortFeld = 0;
    m_sortRichtung = INILesen(kApp, kAbschnitt, QStringLiteral("SortRichtung"), QStringLiteral("ASC"));
    sortieren();
    tabelleFuellen();
    namenRaumGeben();

    // Set by hand because the fields may not have had a FocusIn yet. Without it nummerSuchen(),
    // started by the setText() below, would return before selecting the current client's row.
    m_eingabeFokus = true;
    MandantNr->setText(QString::number(mandant().AktuelleMandantNr));
    if (m_art == 1) {
        // Proposes one more than the highest number: 1, 2 and 7 give 8, and an empty list gives 1.
        // Gaps are not filled. As no row has this number, the search selects none, which is what
        // enables creating.
        int hoechste = 0;
        for (const auto& z : liste())
            if (hatNr(z)) hoechste = std::max(hoechste, int(z.nr.toDouble()));
        TDBGrid1->clearSelection();
        MandantNr->setText(QString::number(hoechste + 1));
        Suchname->setText(QStringLiteral("Neuer Mandant"));
    }
    MandantNr->setFocus();
    MandantNr->selectAll();
    aktionFreigeben();
}

// Accepting, rejecting, Esc and closing the window all end in done(), so the sorting is saved
// after a cancel too.
void MandantWechselForm::done(int r)
{
    INISchreiben(kApp, kAbschnitt, QStringLiteral("SortFeld"), QString::number(m_sortFeld));
    INISchreiben(kApp, kAbschnitt, QStringLiteral("SortRichtung"), m_sortRichtung);
    QDialog::done(r);
}

// Sets the status text and the leading side on a focus change, and completes the search name while
// typing. The property "ergaenzen" holds the state of the completion: 0 is ready, a positive value
// is the length typed so far, and -1 means nothing matched. After -1 completing rests until the
// field is emptied or gets the focus again.
bool MandantWechselForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == MandantNr) {
            m_eingabeFokus = true;
            Statusbar->setText(QStringLiteral("Eingabe der Mandanten-Nr"));
        } else if (o == Suchname) {
            m_eingabeFokus = true;
            Suchname->setProperty("ergaenzen", 0);
            Statusbar->setText(QStringLiteral("Eingabe Mandanten-Suchname"));
        } else if (o == TDBGrid1) {
            // From here on a row change fills the number field. The buttons leave the flag alone,
            // so the side that led before keeps leading.
            m_eingabeFokus = false;
            Statusbar->setText(QStringLiteral("Blättern in den vorhandenen Mandanten"));
        } else if (o == Command1[0]) {
            Statusbar->setText(QStringLiteral("Abbruch und Fenster schließen"));
        } else if (o == Command1[1]) {
            static const char* t[] = {"Zum gewählten Mandanten wechseln", "Den angegebenen Mandanten neu anlegen",
                                      "Den gewählten Mandanten löschen"};
            Statusbar->setText(QString::fromUtf8(t[std::clamp(m_art, 0, 2)]));
        } else if (o == Command1[2]) {
            Statusbar->setText(QStringLiteral("Mandantenliste ausdrucken"));
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == TDBGrid1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (m_art != 1) Command1[1]->click();
            // Consumed in each mode, so that the dialog's default button does not react to the
            // same key once more.
            return true;
        }
        if (o == Suchname && m_art != 1 && m_eingabeFokus && !k->text().isEmpty()) {
            const QChar c = k->text().at(0);
            // A character typed, not the DEL an X11 keyboard gives the Delete key as its text: a key
            // that takes away completes nothing and leaves the completion armed for typing on.
            if (c.isPrint() && c.unicode() >= 32 && c.unicode() <= 250 && Suchname->property("ergaenzen").toInt() >= 0) {
                // Only the part before the selection was typed, the rest was added by the
                // completion. With "Meyer GmbH" shown and "er GmbH" selected, pos is 3; typing "e"
                // gives the prefix "Meye".
                const int pos = Suchname->hasSelectedText() ? Suchname->selectionStart() : Suchname->cursorPosition();
                const QString praefix = Suchname->text().left(pos) + c;
                int gefunden = -1;
                // The first hit in grid order wins, so among several matching names the current
                // sorting decides.
                for (int r = 0; r < TDBGrid1->rowCount(); ++r) {
                    if (TDBGrid1->item(r, 1)->text().startsWith(praefix, Qt::CaseInsensitive)) {
                        gefunden = r;
                        break;
                    }
                }
                if (gefunden < 0) {
                    Suchname->setProperty("ergaenzen", -1);
                    TDBGrid1->clearSelection();
                    aktionFreigeben();
                    // The key goes on to the line edit, which inserts the character itself; the
                    // new name stays as typed and no row is selected.
                    return false;
                }
                const QString name = TDBGrid1->item(gefunden, 1)->text();
                Suchname->setText(name);
                // Selects the added part, so the next character replaces it. For the prefix "Meye"
                // and "Meyer GmbH" the selection starts at 4 and is 6 long. The field takes over
                // the spelling of the list, whatever case was typed.
                Suchname->setSelection(int(praefix.size()), int(name.size() - praefix.size()));
                Suchname->setProperty("ergaenzen", int(praefix.size()));
                // Without the flag the new number would start nummerSuchen(), and where a copy is
                // listed under the same number that could select a different row from the one
                // found by name.
                m_intern = true;
                TDBGrid1->setCurrentCell(gefunden, 0);
                TDBGrid1->selectRow(gefunden);
                MandantNr->setText(TDBGrid1->item(gefunden, 0)->text());
                m_intern = false;
                aktionFreigeben();
                // The character is already in the text set above; passed on, it would be inserted
                // a second time.
                return true;
            }
        }
    } else if (e->type() == QEvent::KeyRelease && o == Suchname && Suchname->text().isEmpty()) {
        Suchname->setProperty("ergaenzen", 0);
    }
    return QDialog::eventFilter(o, e);
}

// The stable sort leaves rows with equal keys in their former order: sorted by name and then by
// year, the clients of one year stay in name order. Swapping the test for the descending order
// keeps this, which reversing the list would not. Anything but "ASC" counts as descending.
void MandantWechselForm::sortieren()
{
    auto& l = liste();
    const bool auf = m_sortRichtung.compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0;
    std::stable_sort(l.begin(), l.end(), [&](const MandantenZeile& a, const MandantenZeile& b) {
        const int v = vergleichen(a, b, m_sortFeld);
        return auf ? v < 0 : v > 0;
    });
}

// Rebuilds the grid from the list in its present order, so sortieren() has to run first for a new
// sorting. Rows without a number are left out, so a grid row need not have the same index in the
// list.
void MandantWechselForm::tabelleFuellen()
{
    // Removing and inserting rows can move the current cell; the flag keeps that from changing the
    // number field.
    m_intern = true;
    TDBGrid1->setRowCount(0);
    int n = 0;
    for (const auto& z : liste()) {
        if (!hatNr(z)) continue;
        TDBGrid1->insertRow(n);
        auto* nr = new QTableWidgetItem(nrText(z.nr));
        // Ties the row to its file; two rows can show the same number, and zeilenDatei() tells
        // them apart by this.
        nr->setData(kDatei, z.datei);
        TDBGrid1->setItem(n, 0, nr);
        TDBGrid1->setItem(n, 1, new QTableWidgetItem(z.suchname.toString()));
        TDBGrid1->setItem(n, 2, new QTableWidgetItem(z.jahr.isValid() ? QString::number(z.jahr.toInt()) : QString()));
        ++n;
    }
    m_intern = false;
    const bool auf = m_sortRichtung.compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0;
    TDBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    TDBGrid1->horizontalHeader()->setSortIndicator(m_sortFeld, auf ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (auto* k = findChild<QLabel*>(QStringLiteral("Gitterkopf")))
        k->setText(QString::number(n) + QStringLiteral(" Vorhandene Mandanten  in: ") + programm().DatenVerzeichnis);
}

// The window opens wide enough for the longest name, within the screen.
void MandantWechselForm::namenRaumGeben()
{
    QHeaderView* kopf = TDBGrid1->horizontalHeader();
    // Number and year keep the room of their heading and of the sort marks beside it, wherever the
    // user sorts.
    const int rand = 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
    const int marken = 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, kopf) + rand;
    for (int s : {0, 2}) {
        // With a margin of 4 and a mark of 16, rand is 8 and marken is 40; a heading 20 wide then
        // asks for 20 + 16 + 40 = 76.
        const int kopfBreite = kopf->fontMetrics().horizontalAdvance(TDBGrid1->model()->headerData(s, Qt::Horizontal).toString()) + 2 * rand + marken;
        // A section in ResizeToContents mode does not keep a width set by the program, so the mode
        // has to change before the width is set.
        kopf->setSectionResizeMode(s, QHeaderView::Interactive);
        TDBGrid1->resizeColumnToContents(s);
        TDBGrid1->setColumnWidth(s, std::max(kopfBreite, TDBGrid1->columnWidth(s)));
    }
    // The name column stretches, so its present width says nothing about its need; heading and
    // cell hints are measured instead.
    int name = kopf->sectionSizeHint(1);
    for (int r = 0; r < TDBGrid1->rowCount(); ++r)
        name = std::max(name, TDBGrid1->sizeHintForIndex(TDBGrid1->model()->index(r, 1)).width());
    // Hides the function spalte() of the same name for the rest of this method; here it gives a
    // width.
    auto spalte = [kopf](int s) { return std::max(kopf->sectionSize(s), kopf->sectionSizeHint(s)); };
    const int noetig = spalte(0) + name + spalte(2) + 2 * TDBGrid1->frameWidth() + TDBGrid1->verticalScrollBar()->sizeHint().width();
    const int fehlt = noetig - TDBGrid1->width();
    if (fehlt <= 0) return;
    // The dialog grows by what the grid lacks: a need of 700 against a grid of 560 is 140, so a
    // dialog of 580 becomes 720 if the screen has that room. It returns earlier when nothing is
    // lacking, so this never narrows a window for a short list.
    int breite = width() + fehlt;
    if (const QScreen* s = screen()) breite = std::min(breite, s->availableGeometry().width());
    resize(breite, height());
}

// An empty field gives 0, the same as a typed 0; whoever must tell them apart tests the text.
int MandantWechselForm::eingabeNr() const
{
    return MandantNr->text().trimmed().toInt();
}

// Selects the row for the typed number and then updates the action button. With an empty field, or
// while the grid leads, the selection is left as it is and only the button is checked.
void MandantWechselForm::nummerSuchen()
{
    if (MandantNr->text().trimmed().isEmpty() || !m_eingabeFokus) {
        aktionFreigeben();
        return;
    }
    const int n = eingabeNr();
    // Goes through the number so that "007" finds the row "7".
    const QString nr = QString::number(n);
    m_intern = true;
    TDBGrid1->clearSelection();
    // The number stands for the client's own file: a copy of it listed under the same number is
    // taken only when the own file is not in the list.
    int gefunden = -1;
    for (int r = 0; r < TDBGrid1->rowCount(); ++r) {
        if (TDBGrid1->item(r, 0)->text() != nr) continue;
        if (gefunden < 0) gefunden = r;
        if (IstMandantDateiVon(programm().DatenVerzeichnis, zeilenDatei(r), n)) {
            gefunden = r;
            break;
        }
    }
    // With no hit the selection stays cleared. That disables switching and deleting and enables
    // creating.
    if (gefunden >= 0) {
        TDBGrid1->setCurrentCell(gefunden, 0);
        TDBGrid1->selectRow(gefunden);
    }
    m_intern = false;
    aktionFreigeben();
}

QString MandantWechselForm::zeilenDatei(int zeile) const
{
    // For -1, no chosen row, the file name is empty.
    const QTableWidgetItem* i = zeile < 0 ? nullptr : TDBGrid1->item(zeile, 0);
    return i ? i->data(kDatei).toString() : QString();
}

// Asks for the selection and not for the current cell, because clearSelection() leaves the current
// cell where it was.
int MandantWechselForm::gewaehlteZeile() const
{
    const auto zeilen = TDBGrid1->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

void MandantWechselForm::aktionFreigeben()
{
    const int r = gewaehlteZeile();
    // An emptied number field keeps the row chosen before, but the action reads the field: it
    // would concern client 0 while another row is shown chosen.
    const bool nr = !MandantNr->text().trimmed().isEmpty();
    bool an = false;
    // Switching needs a chosen row, creating needs a number that has none. Deleting needs a row
    // other than that of the open client: with client 3 open, row 3 leaves the button disabled.
    if (m_art == 0) an = r >= 0 && nr;
    else if (m_art == 1) an = r < 0 && nr;
    else an = r >= 0 && nr && TDBGrid1->item(r, 0)->text() != QString::number(mandant().AktuelleMandantNr);
    Command1[1]->setEnabled(an);
}

void MandantWechselForm::kopfGeklickt(int spalte)
{
    // A second click on the same heading turns the direction; another heading keeps the direction
    // in force and changes only the column.
    if (spalte == m_sortFeld)
        m_sortRichtung = m_sortRichtung.compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("DESC") : QStringLiteral("ASC");
    m_sortFeld = spalte;
    sortieren();
    tabelleFuellen();
    TDBGrid1->setFocus();
    const bool vorher = m_eingabeFokus;
    // Refilling has dropped the selection, and nummerSuchen() brings it back by the number in the
    // field. The focus just given to the grid makes the grid lead, which would end the search at
    // once, so the flag is set for this one call and then put back.
    m_eingabeFokus = true;
    nummerSuchen();
    m_eingabeFokus = vorher;
}

void MandantWechselForm::aktion()
{
    if (!Command1[1]->isEnabled()) return;
    if (m_art == 0) wechseln();
    else if (m_art == 1) anlegen();
    else loeschen();
}

void MandantWechselForm::wechseln()
{
    const int n = eingabeNr();
    const int p = mandant().AktuelleMandantNr;
    // Tested before opening, because MandantOeffnen() goes by the number alone while the chosen
    // row may stand for another file.
    if (!MandantZeileEigen(n, zeilenDatei(gewaehlteZeile()), QStringLiteral("Zu diesem Mandanten kann leider nicht gewechselt werden!"),
                           windowTitle()))
        return;
    // Choosing the client already open only closes the dialog. If the new one does not open, the
    // former one is opened again; the dialog closes with accept() in both cases, so its result
    // does not tell whether the switch worked.
    if (n != p) {
        bool ok = false;
        MandantOeffnen(n, ok);
        if (!ok) MandantOeffnen(p, ok);
    }
    accept();
}

void MandantWechselForm::anlegen()
{
    const int n = eingabeNr();
    const int p = mandant().AktuelleMandantNr;
    // Asks the shared list itself, independent of what is selected in the grid. On a duplicate the
    // dialog stays open for another number.
    for (const auto& z : liste()) {
        if (hatNr(z) && int(z.nr.toDouble()) == n) {
            ui::MsgBox(QStringLiteral("Die Mandanten-Nummer existiert bereits!\r\rBitte eine nicht vorhandene Nummer angeben"), ui::vbExclamation,
                       windowTitle());
            return;
        }
    }
    const int jahr = Heute().year();
    bool ok = false;
    MandantNeuAnlegen(n, jahr, ok, Suchname->text());
    if (ok) {
        auto& l = liste();
        // Placeholder rows go as soon as there is a real client.
        l.erase(std::remove_if(l.begin(), l.end(), [](const MandantenZeile& z) { return !hatNr(z); }), l.end());
        // Added at the end without sorting; the dialog closes after this, and showEvent() sorts
        // the list when the window is next opened. The file name is stored so that the row can be
        // matched later.
        l.push_back(MandantenZeile{double(n), Suchname->text(), jahr, MandantDateiname(n)});
        ui::MsgBox(QStringLiteral("Der neue Mandant wurde erfolgreich angelegt!\r\rAnschließend können Sie einen Datenimport durchführen\r"
                                  "und danach die allgemeinen Mandanten-Angaben festlegen."),
                   ui::vbInformation, windowTitle());
        mandant().AktuelleMandantNr = -1;
        bool offen = false;
        MandantOeffnen(n, offen);
        if (offen) {
            // Runs only when the new client is open, so the callback can work on it.
            if (m_nachNeuanlage) m_nachNeuanlage();
        } else {
            mandant().AktuelleMandantNr = p;
        }
    }
    accept();
}

void MandantWechselForm::loeschen()
{
    const int n = eingabeNr();
    const int p = mandant().AktuelleMandantNr;
    // Before anything is opened: deleting goes by the number's own file.
    const QString datei = zeilenDatei(gewaehlteZeile());
    if (!MandantZeileEigen(n, datei, QStringLiteral("Dieser Mandant kann leider nicht gelöscht werden!"), windowTitle())) return;
    // The button is already disabled for this number; the test here keeps the rule even if the
    // action is reached another way.
    if (n == p) {
        ui::MsgBox(QStringLiteral("Der momentan aktive Mandant kann leider nicht gelöscht werden!\r\rSie müssen dazu zuerst per "
                                  "Mandanten-Wechsel einen anderen\rMandanten aktivieren und können dann den gewünschten Mandanten löschen."));
        return;
    }
    bool ok = false;
    // A trial opening: a client that cannot be opened is not deleted. Afterwards the former client
    // is opened again, before the question and the deletion.
    MandantOeffnen(n, ok);
    if (!ok) {
        MandantOeffnen(p, ok);
        return;
    }
    MandantOeffnen(p, ok);
    const QString pfad = programm().DatenVerzeichnis + MandantDateiname(n);
    // "No" is the default button, so a hasty Enter deletes nothing.
    if (ui::MsgBox(QStringLiteral("Soll der Mandant ") + QString::number(n) + QStringLiteral(" wirklich gelöscht werden?\r\rDie Datenbank wird "
                                                                                            "dann komplett mit sämtlichen Daten dieses Mandanten gelöscht!\r\rDatenbank: ")
                       + pfad,
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, windowTitle())
        != ui::vbYes)
        return;
    // When deleting fails, the list and the grid stay unchanged.
    if (!MandantDateienLoeschen(n)) return;
    auto& l = liste();
    // Only the deleted file's row: a copy listed under the same number is still there.
    l.erase(std::remove_if(l.begin(), l.end(), [&](const MandantenZeile& z) { return hatNr(z) && int(z.nr.toDouble()) == n && z.datei == datei; }),
            l.end());
    // The list is not left empty; the placeholder has no number, so the grid still shows no row.
    if (l.empty()) l.push_back(MandantenZeile{});
    tabelleFuellen();
    ui::MsgBox(QStringLiteral("Der Mandant ") + QString::number(n) + QStringLiteral(" wurde erfolgreich gelöscht!"));
    Suchname->clear();
    MandantNr->setFocus();
    // nummerSuchen() needs the flag, and setFocus() brings a FocusIn event only when the window is
    // active. The dialog stays open with the current client selected, ready for another deletion.
    m_eingabeFokus = true;
    MandantNr->setText(QString::number(mandant().AktuelleMandantNr));
    MandantNr->selectAll();
    nummerSuchen();
}

void MandantWechselForm::drucken()
{
    // Remembered because the dialogs opened below take the focus; it is given back at the end.
    QWidget* fokus = QApplication::focusWidget();
    auto& dp = DruckParameter();
    // Again after every pass that opened the designer.
    for (;;) {
        // A true result leaves the loop before anything is put out.
        if (berichte::ReportAuswahlDialog(berichte::Reportaufruf::Mandantenliste)) break;
        // Built anew for each pass, starting with an empty entry, so the report date is the second
        // one.
        ReportVariablen v{ReportVariable{}};
        v << ReportVariable{QStringLiteral("Allgemeines.AusgabeReportDatum"), tagesnummer(QVariant(programm().ReportAusgabeDatum)),
                            druck::LL_DATE_OLE};
        const Listenquelle quelle(TDBGrid1);
        // The report output walks a recordset beside the grid's rows: the client's own row.
        db::Recordset rs;
        try {
            rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Mandant"), db::dbOpenDynaset, db::dbReadOnly);
        } catch (const vb::NummerFehler& f) {
            // Without the recordset there is nothing to pass on, so an error ends the loop instead
            // of asking again.
            ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung));
            break;
        }
        const auto ergebnis = berichte::ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei,
                                                       dp.Ausgabeziel, v, dp.Kopien, this, &quelle, QString());
        // Only a pass that ends in the designer goes back to the selection; any other result, a
        // failed one included, finishes printing.
        if (ergebnis != berichte::Ausgabeergebnis::Design) break;
    }
    Statusbar->clear();
    if (fokus) fokus->setFocus();
}
