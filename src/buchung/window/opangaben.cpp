/*
 * Shows, edits and hands back the open-item details of a booking, or drops them when the user
 * books without any. The caller passes the values to Daten, which fills the lists, then shows the
 * dialog and fetches the result with Rueckwerte. The lists form a chain: the apartment decides
 * which accounts are offered, and the account and the kind of item decide which items are, so a
 * choice clears what lies below it and reloads from there. m_bereit stays false until the first
 * showing is done and keeps the handlers quiet while the fields are being filled. After that, the
 * input handlers end in eingabenPruefen, which enables the fields and the OK button to match the
 * current state.
 */
#include "buchung/window/opangaben.h"
#include "platform/ui/hilfetaste.h"
#include "platform/vb/format.h"
#include "buchung/window/dialogknoepfe.h"

#include "core/mandant.h"
#include "core/window/eingabefelder.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/tabledef.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

namespace buchung {

// The position in this table is also the id of the radio button and the index into kHausTexte, so
// the three must keep the same order. Positions 4 to 6 concern owners and 0 to 3 tenants;
// personenkontenLaden and optionGeklickt test for this with ">= 4".
const char* const kHausVorgaenge[7] = {"MI", "GM", "HK", "NK", "HG", "RL", "AB"};

namespace {

const char* const kHausTexte[7] = {"&Miete", "&Garagenmiete", "&Heizkosten", "Nebenkosten", "Hausgeld", "&Rücklage", "Abrechnung"};
const QString kDatum = QStringLiteral("dd.MM.yyyy");

// Turns a database Null into an empty string, so that callers can compare and test for emptiness
// without a separate Null check.
QString text(const QVariant& v) { return vb::IsNull(v) ? QString() : v.toString(); }

// The internal number of a new item: the code, the year and month of the item date.
QString internNummer(const QString& code, const QDate& d)
{
    // "MI" with 01.06.2026 gives "MI-2026/06"; an invalid date leaves both parts empty and gives
    // "MI-/".
    return code + u'-' + (d.isValid() ? d.toString(QStringLiteral("yyyy")) : QString()) + u'/' +
           (d.isValid() ? d.toString(QStringLiteral("MM")) : QString());
}

// A list of several columns under their headings; the closed box shows the first column, the
// columns from `verborgenAb` on are kept but not shown.
void spaltenListe(QComboBox* c, const QStringList& koepfe, int verborgenAb)
{
    auto* m = new QStandardItemModel(0, int(koepfe.size()), c);
    m->setHorizontalHeaderLabels(koepfe);
    auto* v = new QTableView(c);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setShowGrid(false);
    v->setWordWrap(false);
    v->setItemDelegate(new ui::ZahlZelle(v));
    v->verticalHeader()->hide();
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c->setModel(m);
    c->setView(v);
    // Columns can be hidden only now, because the header has no sections before the view has its
    // model. A `verborgenAb` equal to the number of headings hides nothing.
    for (int k = verborgenAb; k < koepfe.size(); ++k) v->setColumnHidden(k, true);
}

// One row of such a list: `wert` is the row's value, `wert2` a second key kept with it.
void zeileAnfuegen(QComboBox* c, const QStringList& texte, const QVariant& wert, const QVariant& wert2 = {},
                   const QList<int>& rechts = {})
{
    // The cast relies on spaltenListe having given this box its model; a plain combo box must not
    // be passed here.
    auto* m = static_cast<QStandardItemModel*>(c->model());
    QList<QStandardItem*> z;
    for (int k = 0; k < texte.size(); ++k) {
        auto* i = new QStandardItem(texte[k]);
        if (rechts.contains(k)) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        z << i;
    }
    // The keys sit on the first column because the combo box reads itemData and currentData from
    // there. `texte` therefore needs at least one entry.
    z[0]->setData(wert, Qt::UserRole);
    if (wert2.isValid()) z[0]->setData(wert2, Qt::UserRole + 1);
    m->appendRow(z);
}

// The opened list as wide as its shown columns need, never narrower than the box.
void listeEinpassen(QComboBox* c)
{
    // Works only for boxes set up by spaltenListe. The last column must not stretch while it is
    // measured, or its width would be that of the view and not of its content; stretching is
    // switched on again at the end.
    auto* v = static_cast<QTableView*>(c->view());
    v->horizontalHeader()->setStretchLastSection(false);
    v->resizeColumnsToContents();
    int breite = 2 * v->frameWidth();
    for (int k = 0; k < c->model()->columnCount(); ++k)
        if (!v->isColumnHidden(k)) breite += v->columnWidth(k);
    // The vertical scroll bar takes its room from the columns, and the horizontal one is switched
    // off, so its width is added as soon as there are more rows than the list shows at once.
    if (c->count() > c->maxVisibleItems()) breite += v->verticalScrollBar()->sizeHint().width();
    v->horizontalHeader()->setStretchLastSection(true);
    v->setMinimumWidth(breite);
}

} // namespace

// Builds the controls and connects them, but loads no booking data; that is left to Daten. The
// button ids given here are the numbers the other methods work with: 0 to 6 for the kind of item,
// 0 for a new item and 1 for a payment.
BuchungOPAngaben::BuchungOPAngaben(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BuchungOPAngaben"));
    ui::hilfeKontext(this, 911);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* l = new QGridLayout(this);
    Option1[0] = new QRadioButton(QStringLiteral("Buchung m&it OP-Angaben"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Buchung ohn&e OP-Angaben"), this);
    auto* mitOhne = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        mitOhne->addButton(Option1[i], i);
        l->addWidget(Option1[i], 0, i * 2, 1, 2);
    }
    // idClicked reports clicks and not setChecked, so laden and showEvent can preset the buttons
    // without setting off the clearing in mitOhneGeklickt.
    connect(mitOhne, &QButtonGroup::idClicked, this, [this] { mitOhneGeklickt(); });
    const char* titel[] = {"Ge&bäude", "&Wohnung", "&Personenkonto", "&OP-Vorgangs-Nr"};
    const char* tipps[] = {"Auswahl des zu bebuchenden Gebäudes", "Auswahl der zu buchenden Wohnung",
                           "Auswahl des zu buchenden Personenkontos", "Auswahl/Eingabe des zu buchenden OP-Vorgangs"};
    const int zeilen[] = {1, 1, 3, 5};
    const int spalten[] = {0, 2, 0, 0};
    for (int i = 0; i < 4; ++i) {
        TDBCombo1[i] = new QComboBox(this);
        TDBCombo1[i]->setObjectName(QStringLiteral("TDBCombo1_%1").arg(i));
        TDBCombo1[i]->setToolTip(QString::fromUtf8(tipps[i]));
        auto* label = new QLabel(QString::fromUtf8(titel[i]), this);
        label->setBuddy(TDBCombo1[i]);
        l->addWidget(label, zeilen[i], spalten[i], 1, 2);
        l->addWidget(TDBCombo1[i], zeilen[i] + 1, spalten[i], 1, i >= 2 ? 2 : 2);
    }
    // The texts from column 2 on, the two numbers, stay hidden; the handlers read the numbers from
    // the keys that zeileAnfuegen stores with the row.
    spaltenListe(TDBCombo1[1], {QStringLiteral("Wohnung"), QStringLiteral("Gebäude"), QStringLiteral("Nr"), QStringLiteral("ObjektNr")}, 2);
    spaltenListe(TDBCombo1[3], {QStringLiteral("VorgangsNr"), QStringLiteral("OPKontoNr"), QStringLiteral("Art"), QStringLiteral("Vom"),
                                QStringLiteral("Offen")}, 5);
    // A new item's number is stored in the booking's field.
    vb::weiterBeiFehler([&] {
        ui::comboLaengeSetzen(TDBCombo1[3],
                              mandant().Hauptdatenbank.TableDefs().Item(QStringLiteral("Journal")).Fields().Item(QStringLiteral("OPVorgangsNr")).Size());
    });
    const char* datumTitel[] = {"&Vom", "&Fällig am"};
    const char* datumTipps[] = {"Vorgangsdatum", "Fälligkeitsdatum"};
    for (int i = 0; i < 2; ++i) {
        auto* d = TDBDate1[i] = new ui::TDBDate(this);
        d->setObjectName(QStringLiteral("TDBDate1_%1").arg(i));
        d->setToolTip(QString::fromUtf8(datumTipps[i]));
        d->Spin().SpinButton = 0;
        DatumsfeldEinrichten(d, false, false);
        auto* label = new QLabel(QString::fromUtf8(datumTitel[i]), this);
        label->setBuddy(d);
        l->addWidget(label, 5, 2 + i);
        l->addWidget(d, 6, 2 + i);
        // A date being typed counts as soon as it reads as one ("1.6.26").
        connect(d, &ui::TDBDate::Change, this, [this] {
            if (m_bereit) eingabenPruefen();
        });
    }
    auto* haus = new QGroupBox(QStringLiteral("OP-Vorgangs-Art:"), this);
    haus->setToolTip(QStringLiteral("Auswahl der OP-Vorgangsart"));
    auto* hl = new QGridLayout(haus);
    SSDBOptSet1[0] = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kHausTexte[i]), haus);
        r->setObjectName(QStringLiteral("SSDBOptSet1_0_%1").arg(i));
        SSDBOptSet1[0]->addButton(r, i);
        hl->addWidget(r, i % 4, i / 4);
    }
    l->addWidget(haus, 7, 0, 1, 2);
    auto* art = new QGroupBox(QStringLiteral("Es handelt sich um einen:"), this);
    art->setToolTip(QStringLiteral(
        "Auswahl, ob ein neuer OP-Vorgang erzeugt oder eine Zahlung für einen vorhandenen OP-Vorgang vorliegt"));
    auto* al = new QVBoxLayout(art);
    SSDBOptSet1[1] = new QButtonGroup(this);
    const char* artTexte[] = {"&Neuen OP-Vorgang", "&Zahlungsvorgang"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(artTexte[i]), art);
        r->setObjectName(QStringLiteral("SSDBOptSet1_1_%1").arg(i));
        SSDBOptSet1[1]->addButton(r, i);
        al->addWidget(r);
    }
    l->addWidget(art, 7, 2, 1, 2);
    // Exclusion is left to the button groups alone, so that mitOhneGeklickt can switch it off for
    // a moment and uncheck the buttons.
    for (int g = 0; g < 2; ++g)
        for (QAbstractButton* b : SSDBOptSet1[g]->buttons()) b->setAutoExclusive(false);
    for (int g = 0; g < 2; ++g) {
        SSDBOptSet1[g]->setExclusive(true);
        connect(SSDBOptSet1[g], &QButtonGroup::idClicked, this, [this, g] { optionGeklickt(g); });
    }
    OPVorBelegung = new QCheckBox(QStringLiteral("Automatische Vorbelegung neuer OP's (Kürzel plus JJJJ/MM)"), this);
    OPVorBelegung->setObjectName(QStringLiteral("OPVorBelegung"));
    OPVorBelegung->setToolTip(QStringLiteral("OP-Vorgangs-Nr automatisch vorbelegen"));
    l->addWidget(OPVorBelegung, 8, 2, 1, 2);
    l->addLayout(okAbbruchZeile(this, Command1), 9, 0, 1, 4);
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        // Has to be set before the dialog closes: Rueckwerte hands out values only when this flag
        // is set.
        m_bestaetigt = true;
        accept();
    });
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(TDBCombo1[0], &QComboBox::activated, this, [this] {
        if (!m_bereit || !m_bearbeiten) return;
        if (!m_wohnungWechsel) {
            // Another building makes the chosen apartment, account and item number invalid, so
            // they are emptied and the user goes down the chain again.
            listenWertSetzen(1, QVariant());
            personenkontenLaden();
        }
        listenWertSetzen(2, QVariant());
        listenWertSetzen(3, QVariant());
        eingabenPruefen();
    });
    connect(TDBCombo1[1], &QComboBox::activated, this, [this](int i) {
        if (!m_bereit || !m_bearbeiten) return;
        m_wohnungWechsel = true;
        // The apartment list covers the apartments of all buildings, so a choice there brings its
        // building along: the second key of the row is the building's number, which is looked up
        // among the keys of the building list.
        const int g = TDBCombo1[0]->findData(TDBCombo1[1]->itemData(i, Qt::UserRole + 1));
        TDBCombo1[0]->setCurrentIndex(g);
        listenWertSetzen(2, QVariant());
        listenWertSetzen(3, QVariant());
        m_wohnungWechsel = false;
        personenkontenLaden();
        eingabenPruefen();
    });
    connect(TDBCombo1[2], &QComboBox::activated, this, [this] {
        if (!m_bereit || !m_bearbeiten) return;
        // The number is emptied before the reload, because opVorgaengeLaden keeps what the box
        // shows and would carry the old account's item over to the new one.
        listenWertSetzen(3, QVariant());
        opVorgaengeLaden();
        eingabenPruefen();
    });
    connect(TDBCombo1[3], &QComboBox::activated, this, [this] {
        if (m_bereit) eingabenPruefen();
    });
    // While the box is editable, a number may be typed without choosing a row, so the OK button
    // has to follow the text as well.
    connect(TDBCombo1[3], &QComboBox::editTextChanged, this, [this] {
        if (m_bereit) eingabenPruefen();
    });
    // Must stay behind the creation of the controls, since findChildren returns only widgets that
    // already exist. Without the filter a control loses the Enter handling, and a date field the
    // sizing of its calendar.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

BuchungOPAngaben::~BuchungOPAngaben()
{
    // The choice of the automatic number is the client's, whatever the dialog ended with.
    vb::weiterBeiFehler([&] {
        // The check box can still be read here: QWidget deletes its children after this body has
        // run.
        EinstellungSchreiben(QStringLiteral("OPNrAutomatischVorbelegen"),
                             OPVorBelegung->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

// To be called once and before the dialog is shown. laden appends to the building and apartment
// lists without emptying them, so a second call would double their rows, and showEvent sets focus
// and defaults from what is loaded here.
void BuchungOPAngaben::Daten(const QFont& Ft, const OPAngabenWerte& werte, bool NeuFlag, bool EditFlag, const QDate& belegdatum)
{
    m_ft = Ft;
    m_werte = werte;
    m_neu = NeuFlag;
    m_bearbeiten = EditFlag;
    m_belegdatum = belegdatum;
    laden();
}

// Gives the key of the chosen row, or a null value if none is chosen. The item box is the
// exception while it is editable: there the text counts, so a new number that is in no row is
// returned too.
QVariant BuchungOPAngaben::listenWert(int i) const
{
    QComboBox* c = TDBCombo1[i];
    if (i == 3 && c->isEditable()) {
        const QString t = c->currentText();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    return c->currentIndex() >= 0 ? c->currentData() : QVariant();
}

// Selects the row whose key matches `wert`; with several matches the last one wins, and a null or
// unknown value clears the selection. Keys are compared as text without regard to case, those of
// buildings and apartments also as numbers, so that "007" finds 7.
void BuchungOPAngaben::listenWertSetzen(int i, const QVariant& wert)
{
    QComboBox* c = TDBCombo1[i];
    int z = -1;
    if (!vb::IsNull(wert))
        for (int k = 0; k < c->count(); ++k)
            if (text(c->itemData(k)).compare(text(wert), Qt::CaseInsensitive) == 0 ||
                (i < 2 && c->itemData(k).toLongLong() == wert.toLongLong() && !text(wert).isEmpty()))
                z = k;
    c->setCurrentIndex(z);
    // A number that is not in the list stays in the editable box as plain text, as with a new item
    // such as "MI-2026/06" that has no row yet.
    if (i == 3 && c->isEditable()) c->setEditText(z >= 0 ? c->itemText(z) : text(wert));
}

// Reads the text as it stands in the field, so a date still being typed counts. Text that is no
// date gives an invalid QDate, which callers test with isValid.
QDate BuchungOPAngaben::datum(int i) const
{
    const auto d = TDBDate1[i]->textWert();
    return d ? *d : QDate();
}

// Both return -1 as long as no button of the group is checked, so the result must be tested before
// it is used as an index.
int BuchungOPAngaben::hausVorgang() const { return SSDBOptSet1[0]->checkedId(); }
int BuchungOPAngaben::zahlungsArt() const { return SSDBOptSet1[1]->checkedId(); }

// The order matters: the buttons are set first because the account and item queries read them, and
// each list gets its value before the list that depends on it is loaded.
void BuchungOPAngaben::laden()
{
    setWindowTitle(QStringLiteral("OP-Angaben") + (m_bearbeiten ? QStringLiteral(" bearbeiten") : QStringLiteral(" anzeigen")));
    setFont(m_ft);
    OPVorBelegung->setChecked(EinstellungLesen(QStringLiteral("OPNrAutomatischVorbelegen"), QStringLiteral("1")) != u"0");
    (text(m_werte.OPKontoNr).isEmpty() ? Option1[1] : Option1[0])->setChecked(true);
    const QVariant daten[] = {m_werte.OPVorgangsDatum, m_werte.OPFaelligDatum};
    for (int i = 0; i < 2; ++i) {
        const QDate d = daten[i].toDate();
        TDBDate1[i]->setValue(d.isValid() ? QVariant(d) : QVariant());
    }
    for (int i = 0; i < 7; ++i)
        if (text(m_werte.OPHausVorgang) == QLatin1String(kHausVorgaenge[i])) SSDBOptSet1[0]->button(i)->setChecked(true);
    if (text(m_werte.OPZahlungsArt) == u"N") SSDBOptSet1[1]->button(0)->setChecked(true);
    if (text(m_werte.OPZahlungsArt) == u"Z") SSDBOptSet1[1]->button(1)->setChecked(true);
    m_optionAlt[0] = m_optionAlt[1] = 0;

    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT Suchname, Nr FROM Objekt ORDER BY Nr"),
                                                                   db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) TDBCombo1[0]->addItem(text(rs.Fields(0).Value()), rs.Fields(1).Value());
    });
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Wohnung.Suchname, Objekt.Suchname, Wohnung.Nr, Wohnung.ObjektNr FROM Objekt, Wohnung "
                           "WHERE Objekt.Nr = Wohnung.ObjektNr ORDER BY Objekt.Nr, Wohnung.Nr"),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            zeileAnfuegen(TDBCombo1[1],
                          {text(rs.Fields(0).Value()), text(rs.Fields(1).Value()), text(rs.Fields(2).Value()), text(rs.Fields(3).Value())},
                          rs.Fields(2).Value(), rs.Fields(3).Value());
    });
    listeEinpassen(TDBCombo1[1]);
    listenWertSetzen(0, m_werte.ObjektNr);
    listenWertSetzen(1, m_werte.WohnungNr);
    const bool bearbeiten = m_bearbeiten;
    // Both loaders return at once when m_bearbeiten is false, so it is raised for the two calls
    // and then put back; otherwise a dialog for viewing would show empty accounts and items.
    m_bearbeiten = true;   // the lists are filled in both modes
    personenkontenLaden();
    listenWertSetzen(2, m_werte.OPKontoNr);
    // `true` keeps the loader from replacing the stored number and dates with suggestions for a
    // new item.
    opVorgaengeLaden(true);
    m_bearbeiten = bearbeiten;
    listenWertSetzen(3, m_werte.OPVorgangsNr);
    Command1[0]->setText(m_bearbeiten ? QStringLiteral("Abbruch") : QStringLiteral("Schließen"));
    // With OK hidden, a dialog for viewing can only be closed, and Rueckwerte then returns false.
    Command1[1]->setVisible(m_bearbeiten);
}

void BuchungOPAngaben::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends this event at each showing; defaults, focus and starting state are set at the first
    // one only.
    if (m_bereit) return;
    // Comes before the focus is set, because a disabled control cannot take it.
    felderFreigeben();
    if (m_bearbeiten) {
        if (Option1[1]->isChecked()) {
            Option1[1]->setFocus();
        } else {
            // A booking with details needs a choice in both groups; where none was stored, the
            // first button is taken, which means rent and a new item.
            for (QButtonGroup* g : SSDBOptSet1)
                if (g->checkedId() < 0) g->button(0)->setChecked(true);
            ui::fokusGeben(TDBCombo1[0]);
        }
    } else {
        Command1[0]->setFocus();
    }
    m_optionAlt[0] = std::max(0, hausVorgang());
    m_optionAlt[1] = std::max(0, zahlungsArt());
    m_bereit = true;
    eingabenPruefen();
}

// Opens the fields along the chain: the account needs a building and an apartment, the item number
// needs an account. The dates can be changed for a new item only, not for a payment. It changes no
// values, so it can be called at any time.
void BuchungOPAngaben::felderFreigeben()
{
    const bool aktiv = m_bearbeiten && Option1[0]->isChecked();
    if (!m_bearbeiten) {
        Option1[0]->setEnabled(false);
        Option1[1]->setEnabled(false);
        OPVorBelegung->setEnabled(false);
    }
    TDBCombo1[0]->setEnabled(aktiv);
    TDBCombo1[1]->setEnabled(aktiv);
    TDBCombo1[2]->setEnabled(aktiv && !vb::IsNull(listenWert(0)) && !vb::IsNull(listenWert(1)));
    TDBCombo1[3]->setEnabled(aktiv && !vb::IsNull(listenWert(2)));
    for (ui::TDBDate* d : TDBDate1) d->setEnabled(aktiv && zahlungsArt() == 0);
    for (QButtonGroup* g : SSDBOptSet1)
        for (QAbstractButton* b : g->buttons()) b->setEnabled(aktiv);
}

// Without details there is nothing to check and OK is free. Otherwise building, apartment and
// account are required, and then it depends on the kind: a payment needs a row of the list, a new
// item needs a number and two valid dates.
void BuchungOPAngaben::eingabenPruefen()
{
    felderFreigeben();
    bool ok = true;
    if (!Option1[1]->isChecked()) {
        ok = !vb::IsNull(listenWert(0)) && !vb::IsNull(listenWert(1)) && !vb::IsNull(listenWert(2));
        if (ok && zahlungsArt() == 1) ok = TDBCombo1[3]->currentIndex() >= 0;
        if (ok && zahlungsArt() == 0) ok = !TDBCombo1[3]->currentText().isEmpty();
        if (ok && zahlungsArt() == 0) ok = datum(0).isValid() && datum(1).isValid();
        // Catches a group without a checked button: its -1 matches neither of the cases above and
        // would otherwise pass.
        if (ok) ok = hausVorgang() >= 0 && zahlungsArt() >= 0;
    }
    Command1[1]->setEnabled(ok);
}

// Refills the account list for the chosen apartment and keeps the previous account if it is still
// offered. Moving from rent (0) to "Hausgeld" (4) changes the query from tenants to owners, and an
// account missing from the new list ends up deselected.
void BuchungOPAngaben::personenkontenLaden()
{
    if (!m_bearbeiten) return;
    m_optionAlt[0] = std::max(0, hausVorgang());
    const QVariant wohnung = listenWert(1);
    const QVariant vorher = listenWert(2);
    // The owners for the owners' codes, the tenants (without vacancy rows) for the others.
    const QString art = m_optionAlt[0] >= 4 ? QStringLiteral("'E'") : QStringLiteral("'M' AND NOT Belegung.Leerstand");
    vb::weiterBeiFehler([&] {
        // Without an apartment the old rows stay in the list, but felderFreigeben keeps the box
        // disabled until an apartment is chosen.
        if (vb::IsNull(wohnung)) return;
        // The IIF is needed because adding Null to a text gives Null in Jet; an account without a
        // search name would otherwise appear as an empty row.
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT (Personenkonten.OPKontoNr + ' ' + IIF(ISNULL(Personenkonten.Suchname), '', "
                           "Personenkonten.Suchname)) AS OPKontoNrBezeichnung, Personenkonten.OPKontoNr FROM Personenkonten, "
                           "Belegung WHERE Belegung.AdressNr = Personenkonten.AdressNr AND Belegung.WohnungNr = %1 AND "
                           "Belegung.Art = %2 ORDER BY Personenkonten.OPKontoNr")
                .arg(vb::CLng(wohnung))
                .arg(art),
            db::dbOpenSnapshot);
        TDBCombo1[2]->clear();
        for (; !rs.Eof(); rs.MoveNext()) TDBCombo1[2]->addItem(text(rs.Fields(0).Value()), rs.Fields(1).Value());
        listenWertSetzen(2, vorher);
    });
}

// Refills the item list for the current account and kind of item and sets the box to picking or
// typing. For a new item, outside the first loading, it also suggests dates and number.
void BuchungOPAngaben::opVorgaengeLaden(bool beimLaden)
{
    if (!m_bearbeiten) return;
    const int haus = hausVorgang();
    const QString code = haus >= 0 ? QString::fromLatin1(kHausVorgaenge[haus]) : QString();
    const bool zahlung = zahlungsArt() == 1;
    // At the start a payment sees the open items only; later a new booking does, a changed one
    // sees the settled ones too.
    const bool nurOffene = beimLaden ? zahlung : m_neu;
    QComboBox* c = TDBCombo1[3];
    // Has to be read before clear(), which empties the box. It is put back after the refill.
    const QVariant behalten = zahlung ? listenWert(3) : QVariant(c->currentText());
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT VorgangsNr, OPKontoNr, OPHausVorgang, VorgangsDatum, Rest FROM OPVorgang WHERE OPHausVorgang = %1 "
                           "AND OPKontoNr = %2%3 ORDER BY VorgangsNr ASC, VorgangsDatum DESC")
                .arg(db::sql::literal(code), db::sql::literal(text(listenWert(2))),
                     nurOffene ? QStringLiteral(" AND Rest <> 0") : QString()),
            db::dbOpenSnapshot);
        c->clear();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QDate vom = rs.Fields(3).Value().toDate();
            QString art = text(rs.Fields(2).Value());
            // Shows the caption without its shortcut mark in place of the code, "Miete" for "MI";
            // an unknown code is shown as it is.
            for (int i = 0; i < 7; ++i)
                if (art == QLatin1String(kHausVorgaenge[i])) art = QString::fromUtf8(kHausTexte[i]).remove(u'&');
            const QString offen = vb::Format(QVariant::fromValue(vb::CCur(vb::Nz(rs.Fields(4).Value(), 0))), Zahlenformate(2));
            zeileAnfuegen(c, {text(rs.Fields(0).Value()), text(rs.Fields(1).Value()), art, vom.isValid() ? vom.toString(kDatum) : QString(), offen},
                          rs.Fields(0).Value(), {}, {4});
        }
    });
    listeEinpassen(c);
    // A payment may only pick a listed item, a new item may be typed freely. This must come before
    // listenWertSetzen, which keeps an unlisted number only in an editable box.
    c->setEditable(!zahlung);
    listenWertSetzen(3, behalten);
    if (zahlung || beimLaden) return;
    // Dates are suggested only while the first field is empty, so entries made by the user survive
    // a reload. A document date of 01.06.2026 and a term of 14 days give 15.06.2026 as the due
    // date.
    if (TDBDate1[0]->Text().trimmed().isEmpty() && m_belegdatum.isValid()) {
        TDBDate1[0]->setValue(m_belegdatum);
        TDBDate1[1]->setValue(m_belegdatum.addDays(mandant().MandantOptionen.OPStandardFaelligTage));
    }
    // Replaces the number kept above and needs the date set just before: "MI" and 01.06.2026 give
    // "MI-2026/06". A later change of the date does not renew it; that takes another reload.
    if (OPVorBelegung->isChecked()) c->setEditText(internNummer(code, datum(0)));
}

void BuchungOPAngaben::optionGeklickt(int gruppe)
{
    if (!m_bereit) return;
    const int neu = SSDBOptSet1[gruppe]->checkedId();
    // The accounts depend only on tenant or owner, so 0 to 2 needs no reload while 2 to 4 does.
    // The items are loaded afterwards because their query uses the account that is left.
    if (gruppe == 0 && neu != m_optionAlt[0] && ((neu >= 4) != (m_optionAlt[0] >= 4))) personenkontenLaden();
    opVorgaengeLaden();
    m_optionAlt[gruppe] = std::max(0, neu);
    eingabenPruefen();
}

void BuchungOPAngaben::mitOhneGeklickt()
{
    if (!m_bereit) return;
    if (Option1[1]->isChecked()) {
        for (int i = 0; i < 4; ++i) listenWertSetzen(i, QVariant());
        for (ui::TDBDate* d : TDBDate1) d->setValue(QVariant());
        for (QButtonGroup* g : SSDBOptSet1) {
            // An exclusive group does not let its checked button be unchecked, so exclusion is
            // lifted while the buttons are cleared.
            g->setExclusive(false);
            for (QAbstractButton* b : g->buttons()) b->setChecked(false);
            g->setExclusive(true);
        }
    } else {
        for (QButtonGroup* g : SSDBOptSet1)
            if (g->checkedId() < 0) g->button(0)->setChecked(true);
    }
    eingabenPruefen();
}

// Leaves `werte` untouched and returns false unless the dialog was shown for editing and closed
// with OK. Without details the caller gets a default-constructed set, which wipes the earlier
// ones.
bool BuchungOPAngaben::Rueckwerte(OPAngabenWerte& werte) const
{
    if (!m_bereit || !m_bestaetigt || !m_bearbeiten) return false;
    if (Option1[1]->isChecked()) {
        werte = OPAngabenWerte();
        return true;
    }
    // Starts from the values passed in, so whatever is not set below keeps its old content.
    OPAngabenWerte w = m_werte;
    w.ObjektNr = listenWert(0);
    w.WohnungNr = listenWert(1);
    w.OPKontoNr = listenWert(2);
    w.OPVorgangsNr = listenWert(3);
    const QDate daten[] = {datum(0), datum(1)};
    w.OPVorgangsDatum = daten[0].isValid() ? QVariant(daten[0]) : QVariant();
    w.OPFaelligDatum = daten[1].isValid() ? QVariant(daten[1]) : QVariant();
    const int haus = hausVorgang();
    const QString code = haus >= 0 ? QString::fromLatin1(kHausVorgaenge[haus]) : QString();
    w.OPHausVorgang = code;
    w.OPZahlungsArt = zahlungsArt() == 1 ? QStringLiteral("Z") : QStringLiteral("N");
    // Only a new item gets an internal number, formed from the final date, so it can differ from a
    // visible number that was suggested earlier or typed. A payment keeps the internal number it
    // came with.
    if (zahlungsArt() == 0) {
        w.OPVorgangsNrIntern = internNummer(code, daten[0]);
        w.OPVorgangsNr = TDBCombo1[3]->currentText();
    }
    werte = w;
    return true;
}

bool BuchungOPAngaben::eventFilter(QObject* o, QEvent* e)
{
    // A date's drop-down calendar follows its field, in the dialog's font.
    if (e->type() == QEvent::Resize)
        for (ui::TDBDate* d : TDBDate1)
            if (o == d) d->kalenderBemessen(1.9, 7.5, font());
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves on from every control, "OK" and "Abbruch" too.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            // The key ends here and reaches neither the control nor the dialog, so Enter cannot
            // close the window by accident; a focused button is pressed with the space bar.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace buchung
