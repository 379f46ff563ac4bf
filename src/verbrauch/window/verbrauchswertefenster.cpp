/*
 * Runs the dialog in which a tenant occupancy's meter readings are entered, corrected and deleted,
 * one reading period at a time. A change of occupancy, period or mode first offers to save what is
 * pending, then EingabetabelleAufbauen fills the dates, m_eingabe and the grid afresh. Edits go
 * from the grid into m_eingabe, and saving hands m_eingabe to ZeitraumSpeichern together with
 * m_gelesen, the stored rows it was built from. m_programm is true while the code itself fills
 * widgets, so that their signals are not taken for user input. The enabled state of "Speichern"
 * doubles as the mark that unsaved changes exist.
 */
#include "verbrauch/window/verbrauchswertefenster.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/bezuege.h"
#include "core/einstellungsdatei.h"
#include "core/window/eingabefelder.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/formhilfen.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/eingabetabelle.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/spaltenanteile.h"
#include "platform/ui/zahlenraum.h"
#include "platform/ui/zellpfeile.h"
#include "platform/vb/fehler.h"
#include "verbrauch/verbrauchsstellen.h"
#include "verbrauch/window/listenhilfe.h"

namespace verbrauch {

using namespace detail;

namespace {

db::Database& datenbank() { return mandant().Hauptdatenbank; }
const QString kAbschnitt = QStringLiteral("Verbrauchswerte bearbeiten");
// The widest range the date inputs are given, used where the occupancy sets no limit of its own.
const QDate kFruehestens(100, 1, 1), kSpaetestens(9999, 12, 31);

// The order must match the captions given to TDBGrid2 in aufbauen(), since the values serve
// directly as column numbers.
enum Spalte { Bezeichnung, Kategorie, Faktor, Alt, Neu, Verbrauch };

// A typed number in the German form (a point is taken as decimal point too); Null when empty or
// no number.
QVariant zahlLesen(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    // German first, so a point in a thousands position is a group separator: "1.234" gives 1234
    // and "1234,56" gives 1234.56. "1234.56" is no German number and falls through to the C
    // locale, which reads it as 1234.56.
    double d = QLocale(QLocale::German).toDouble(t, &ok);
    if (!ok) d = QLocale::c().toDouble(t, &ok);
    return ok ? QVariant(d) : QVariant();
}

// The readings' entry: the cell cursor stands on the cells that take input only, by every key
// and click, row after row and round; the meter's name, its kind and the consumption are shown,
// never focused.
using Ablesetabelle = ui::NurEingaben<QTableWidget>;

} // namespace

Verbrauchswerte::Verbrauchswerte(QWidget* parent)
    : BelegungsDialog(parent, QStringLiteral("Verbrauchswerte"), QStringLiteral("Verbrauchswerte bearbeiten"),
                      QStringLiteral("Verbrauch32.ico"), kAbschnitt)
{
    ui::hilfeKontext(this, 925);
    aufbauen();
}

// Creates and connects the widgets once. The periods and readings come later, through
// belegungGewechselt() and EingabetabelleAufbauen().
void Verbrauchswerte::aufbauen()
{
    auto* haupt = new QGridLayout(this);
    belegungslisteAnlegen(haupt);

    auto* schalter = new QHBoxLayout;
    ZaehlerAlt = new QCheckBox(QStringLiteral("&Zähler Alt vorbelegen"), this);
    ZaehlerAlt->setObjectName(QStringLiteral("ZählerAlt"));
    ZaehlerAlt->setToolTip(QStringLiteral("Bei Neueingaben die Spalte Zähler Alt aus vorherigem Verbrauch vorbelegen"));
    // Reads back the 1 or 0 that done() writes. Text that is no number becomes 0 and leaves the
    // box unchecked.
    ZaehlerAlt->setChecked(INILesen(QString(), kAbschnitt, QStringLiteral("ZählerAltVorbelegen"), QStringLiteral("1")).toInt() != 0);
    // Prefilling concerns new entries alone: with a stored period open for change, the box has no
    // effect on what is read, so nothing is rebuilt.
    connect(ZaehlerAlt, &QCheckBox::clicked, this, [this] {
        if (!aendernModus()) EingabetabelleAufbauen(false);
    });
    schalter->addWidget(BelegungenAusblenden);
    schalter->addWidget(ZaehlerAlt);
    haupt->addLayout(schalter, 2, 0);

    auto* daten = new QHBoxLayout;
    const QString tags[2] = {QStringLiteral("&Von:"), QStringLiteral("&Bis:")};
    const QString tipps[2] = {QStringLiteral("Verbrauch von"), QStringLiteral("Verbrauch bis")};
    // Index 0 is the start and index 1 the end of the period, here and in datum().
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(tags[i], this);
        // The program's date input: a typed date is taken whole, a date outside the period the
        // occupancy allows is refused with the range message.
        TDBDate1[i] = new ui::TDBDate(this);
        TDBDate1[i]->setObjectName(QStringLiteral("TDBDate1_%1").arg(i));
        TDBDate1[i]->Spin().SpinButton = 0;
        DatumsfeldEinrichten(TDBDate1[i], false, false);
        // Without arrows the input has no width of its own: a whole date fits.
        TDBDate1[i]->setMinimumWidth(TDBDate1[i]->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
        TDBDate1[i]->Tag = tags[i];
        TDBDate1[i]->setToolTip(tipps[i]);
        l->setBuddy(TDBDate1[i]);
        daten->addWidget(l);
        daten->addWidget(TDBDate1[i]);
        connect(TDBDate1[i], &ui::TDBDate::InvalidRange, this, [this, i] { ui::ablehnen(TDBDate1[i], BereichsfehlerText(TDBDate1[i])); });
    }
    // A start date typed becomes the earliest end date, so the shortest period is one day. While
    // the code fills the dates, EingabetabelleAufbauen sets that limit itself.
    connect(TDBDate1[0], &ui::TDBDate::Change, this, [this] {
        if (!m_programm)
            if (const auto d = TDBDate1[0]->textWert()) TDBDate1[1]->setMinDate(*d);
        SpeichernFreigeben();
    });
    connect(TDBDate1[1], &ui::TDBDate::Change, this, [this] { SpeichernFreigeben(); });
    daten->addWidget(new QLabel(QStringLiteral("Modus:"), this));
    // The group is exclusive, so checking one button releases the other. Its ids equal the indices
    // of EingabeModus.
    m_modus = new QButtonGroup(this);
    const QString modi[2] = {QStringLiteral("Neu"), QStringLiteral("Ändern >")};
    const QString modusTipps[2] = {QStringLiteral("Neue Verbrauchswerte eingeben"), QStringLiteral("Vorhandene Verbrauchswerte ändern")};
    for (int i = 0; i < 2; ++i) {
        EingabeModus[i] = new QPushButton(modi[i], this);
        EingabeModus[i]->setObjectName(QStringLiteral("EingabeModus_%1").arg(i));
        EingabeModus[i]->setCheckable(true);
        EingabeModus[i]->setAutoDefault(false);
        EingabeModus[i]->setToolTip(modusTipps[i]);
        m_modus->addButton(EingabeModus[i], i);
        daten->addWidget(EingabeModus[i]);
    }
    EingabeModus[0]->setChecked(true);
    // idClicked answers clicks, not setChecked(), so modusSetzen() does not come through here.
    connect(m_modus, &QButtonGroup::idClicked, this, [this](int) {
        if (m_programm) return;
        SpeichernNachfragen();
        EingabetabelleAufbauen(false);
    });
    daten->addStretch();
    haupt->addLayout(daten, 3, 0);

    auto* links = new QVBoxLayout;
    links->addWidget(new QLabel(QStringLiteral("Verbrauchswerte"), this));
    TDBGrid2 = neueListe<Ablesetabelle>(this, QStringLiteral("TDBGrid2"),
                                        {QStringLiteral("Verbrauchsstelle"), QStringLiteral("Kategorie"), QStringLiteral("Umlage-\r\nFaktor"),
                                         QStringLiteral("Zähler\r\nAlt"), QStringLiteral("Zähler\r\nNeu"), QStringLiteral("Verbrauch")});
    TDBGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    TDBGrid2->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    TDBGrid2->horizontalHeader()->setMinimumSectionSize(TDBGrid2->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    new ui::SpaltenAnteile(TDBGrid2, {0.3, 0.15, 0.13, 0.13, 0.13, 0.07}, false);
    // itemChanged is also emitted when the code sets items or texts. Filling the grid without
    // m_programm set would therefore run zelleGeaendert and count as user input.
    connect(TDBGrid2, &QTableWidget::itemChanged, this, &Verbrauchswerte::zelleGeaendert);
    // Rows are taken out of the entry by their row selectors and Del; a row taken out is not saved.
    TDBGrid2->verticalHeader()->show();
    TDBGrid2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    links->addWidget(TDBGrid2);
    haupt->addLayout(links, 4, 0);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(new QLabel(QStringLiteral("Vorhandene Werte"), this));
    TDBGrid3 = neueListe(this, QStringLiteral("TDBGrid3"), {QStringLiteral("Zeitraum")});
    connect(TDBGrid3, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
        // A move within the same row changes no period. Selections made by ZeitraeumeLaden and
        // speichern are kept out by m_programm.
        if (z == alt || m_programm) return;
        // The grid already stands on the new period here, while the date inputs still show the old
        // one until the rebuild. That is why the question takes the period to replace from
        // datum(0) and not from zeitraum().
        SpeichernNachfragen();
        EingabetabelleAufbauen(false);
    });
    rechts->addWidget(TDBGrid3);
    auto* knoepfe = new QHBoxLayout;
    Command1[1] = new QPushButton(QStringLiteral("Speichern"), this);
    Command1[1]->setToolTip(QStringLiteral("Eingegebene Verbrauchswerte speichern"));
    Command1[0] = new QPushButton(QStringLiteral("Schließen "), this);
    Command1[0]->setToolTip(QStringLiteral("Arbeitsfenster schließen"));
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        knoepfe->addWidget(Command1[i]);
    }
    // From here on SpeichernFreigeben() alone enables this button. speichern() and
    // SpeichernNachfragen() do nothing while it is disabled.
    Command1[1]->setEnabled(false);
    connect(Command1[1], &QPushButton::clicked, this, &Verbrauchswerte::speichern);
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    rechts->addLayout(knoepfe);
    haupt->addLayout(rechts, 2, 1, 3, 1);
    haupt->setRowStretch(1, 1);
    haupt->setRowStretch(4, 2);
    haupt->setColumnStretch(0, 3);
    haupt->setColumnStretch(1, 1);
    // The key handling in eventFilter() depends on this registration: a further input that Enter
    // should leave needs an entry here as well as in the condition there.
    for (QWidget* w : {static_cast<QWidget*>(TDBGrid1), static_cast<QWidget*>(TDBGrid2), static_cast<QWidget*>(TDBGrid3),
                       static_cast<QWidget*>(BelegungenAusblenden), static_cast<QWidget*>(ZaehlerAlt), static_cast<QWidget*>(TDBDate1[0]),
                       static_cast<QWidget*>(TDBDate1[1]), static_cast<QWidget*>(EingabeModus[0]), static_cast<QWidget*>(EingabeModus[1])})
        w->installEventFilter(this);
    // Enter moves on from the mode buttons, as from the dates; "Speichern" and "Schließen " it presses.
    for (QPushButton* k : Command1) ui::enterDrueckt(k);
}

// The checked button is itself the mode; no separate flag has to be kept in step with it.
bool Verbrauchswerte::aendernModus() const { return EingabeModus[1]->isChecked(); }

// Points into m_zeitraeume, null when no row is chosen. The pointer does not outlive the next
// ZeitraeumeLaden(), which replaces the list, so callers copy what they need beyond that.
const Zeitraum* Verbrauchswerte::zeitraum() const
{
    const int z = TDBGrid3->currentRow();
    return z >= 0 && z < m_zeitraeume.size() ? &m_zeitraeume[z] : nullptr;
}

void Verbrauchswerte::belegungGewechselt()
{
    // Must come before the two numbers change: a pending entry is still saved under the former
    // flat and occupancy.
    SpeichernNachfragen();
    const MieterBelegung* b = belegung();
    // 0 stands for no occupancy; ZeitraeumeLaden() then shows an empty list without asking the
    // database.
    m_wohnungNr = b ? b->WohnungNr : 0;
    m_belegungNr = b ? b->Nr : 0;
    EingabetabelleAufbauen(true);
}

void Verbrauchswerte::ZeitraeumeLaden()
{
    // The former state is restored rather than set to false, because this also runs inside
    // EingabetabelleAufbauen(), which needs the flag to stay set.
    const bool alt = m_programm;
    m_programm = true;
    try {
        m_zeitraeume = m_belegungNr > 0 ? Zeitraeume(datenbank(), m_belegungNr) : QList<Zeitraum>{};
    } catch (const vb::NummerFehler&) {
        m_zeitraeume.clear();
    }
    TDBGrid3->setRowCount(int(m_zeitraeume.size()));
    for (int z = 0; z < m_zeitraeume.size(); ++z) TDBGrid3->setItem(z, 0, zelle(m_zeitraeume[z].text()));
    // Reading the list anew always puts the cursor on the first period, or on none when the list
    // is empty. A caller that wants another period must choose it afterwards, as speichern() does.
    TDBGrid3->setCurrentCell(m_zeitraeume.isEmpty() ? -1 : 0, 0);
    m_programm = alt;
}

void Verbrauchswerte::modusSetzen(bool aendern)
{
    const bool alt = m_programm;
    m_programm = true;
    EingabeModus[aendern ? 1 : 0]->setChecked(true);
    m_programm = alt;
}

// Rebuilds in a fixed order: date limits, periods, mode, proposed dates, then the readings, each
// step relying on the one before. ZeitraeumeNeuLaden is false where the chosen period must stay
// chosen. The function ends with m_programm false whatever it was before, so a caller that still
// needs it set must set it again.
void Verbrauchswerte::EingabetabelleAufbauen(bool ZeitraeumeNeuLaden)
{
    m_programm = true;
    const MieterBelegung* b = belegung();
    // The limits are opened and the values emptied first, so that nothing of the previous
    // occupancy restricts the dates set below.
    for (ui::TDBDate* d : TDBDate1) {
        d->setMinDate(kFruehestens);
        d->setMaxDate(kSpaetestens);
        d->setValue(QVariant());
    }
    if (b && b->Von.isValid())
        for (ui::TDBDate* d : TDBDate1) d->setMinDate(b->Von);
    if (b && b->Bis.isValid())
        for (ui::TDBDate* d : TDBDate1) d->setMaxDate(b->Bis);
    if (ZeitraeumeNeuLaden) ZeitraeumeLaden();
    const bool vorhanden = !m_zeitraeume.isEmpty();
    // With no period stored there is nothing to change, for instance after the last one was
    // deleted: the mode falls back to "Neu" and the other button is disabled.
    if (!vorhanden && aendernModus()) modusSetzen(false);
    EingabeModus[1]->setEnabled(vorhanden);
    if (!aendernModus() && b) {
        const Vorschlag v = NeuerZeitraum(*b, m_zeitraeume);
        // Capped at the latest date allowed, so the minimum cannot pass the maximum: with an
        // occupancy ending on 31.12.2023 and an earliest start of 01.01.2024, the minimum becomes
        // 31.12.2023.
        if (v.fruehestesVon.isValid()) TDBDate1[0]->setMinDate(qMin(v.fruehestesVon, TDBDate1[0]->MaxDate()));
        TDBDate1[0]->setValue(v.Von.isValid() ? v.Von : TDBDate1[0]->MinDate());
        // The end is bound to the start just set, and without a proposed end it takes that same
        // day.
        TDBDate1[1]->setMinDate(datum(0));
        TDBDate1[1]->setValue(v.Bis.isValid() ? v.Bis : datum(0));
        // Recorded up to its end: there is nothing new to enter, the last period is shown.
        if (v.bisZumEnde) modusSetzen(true);
    }
    // The mode is asked again because the proposal above may have switched it. In "Neu" the list
    // is disabled but keeps its current row, which the prefilling below uses.
    TDBGrid3->setEnabled(aendernModus() && vorhanden);
    ZeitraumAnzeigen();

    // Three cases: a stored period is opened by its start date; a new entry is prefilled up to the
    // end of the current period in the list; without any period the prefilling looks to the flat,
    // up to the day before the new start, so 01.04.2024 gives 31.03.2024. With the box unchecked,
    // a new entry leaves art at its defaults.
    Eingabeart art;
    const Zeitraum* zr = zeitraum();
    if (aendernModus() && zr) {
        art.zeitraumVon = zr->Von;
    } else if (ZaehlerAlt->isChecked()) {
        art.vorbelegen = true;
        if (zr) {
            art.vorbelegenBis = zr->Bis;
        } else {
            art.vorbelegenAusWohnung = true;
            art.vorbelegenBis = datum(0).addDays(-1);
        }
    }
    // Emptied beforehand, so that without an occupancy no rows of the previous entry remain to be
    // handed to ZeitraumSpeichern.
    m_gelesen.clear();
    try {
        m_eingabe = b ? Eingabe(datenbank(), m_wohnungNr, m_belegungNr, art, &m_gelesen) : QList<Ablesung>{};
    } catch (const vb::NummerFehler&) {
        m_eingabe.clear();
    }
    // Grid row z and m_eingabe[z] belong together from here on. zelleGeaendert and
    // eingabeZeilenEntfernen find the reading by row number, so rows must be neither sorted nor
    // removed on one side alone.
    TDBGrid2->setRowCount(int(m_eingabe.size()));
    for (int z = 0; z < m_eingabe.size(); ++z) {
        const Ablesung& a = m_eingabe[z];
        TDBGrid2->setItem(z, Bezeichnung, zelle(a.Bezeichnung));
        TDBGrid2->setItem(z, Kategorie, zelle(KategorieText(a.Kategorie)));
        TDBGrid2->setItem(z, Faktor, zelle(zahlText(a.Faktor), true, true));
        TDBGrid2->setItem(z, Alt, zelle(zahlText(a.Alt), true, true));
        TDBGrid2->setItem(z, Neu, zelle(zahlText(a.Neu), true, true));
        TDBGrid2->setItem(z, Verbrauch, zelle(zahlText(a.Verbrauch), true));
    }
    TDBGrid2->setCurrentCell(m_eingabe.isEmpty() ? -1 : 0, Faktor);
    // A freshly built entry counts as unchanged, prefilled old readings included, so "Speichern"
    // stays disabled until a cell is edited or a row is taken out.
    m_geaendert = false;
    m_programm = false;
    SpeichernFreigeben();
}

void Verbrauchswerte::ZeitraumAnzeigen()
{
    const bool alt = m_programm;
    m_programm = true;
    if (aendernModus()) {
        if (const Zeitraum* zr = zeitraum()) {
            // The limits are opened again because a stored period is shown as it is, even where it
            // reaches beyond the dates of the occupancy.
            for (ui::TDBDate* d : TDBDate1) {
                d->setMinDate(kFruehestens);
                d->setMaxDate(kSpaetestens);
            }
            TDBDate1[0]->setValue(zr->Von);
            TDBDate1[1]->setValue(zr->Bis);
        }
    }
    // The dates of a stored period can be seen but not edited; they are open for a new entry with
    // an occupancy chosen.
    for (ui::TDBDate* d : TDBDate1) d->setEnabled(!aendernModus() && belegung());
    m_programm = alt;
}

// The date an input holds: the one typed when it is a date in range, else the one taken last.
QDate Verbrauchswerte::datum(int i) const
{
    if (const auto d = TDBDate1[i]->textWert()) return *d;
    // An emptied input yields an invalid date instead of falling back to the last value.
    return TDBDate1[i]->Text().trimmed().isEmpty() ? QDate() : TDBDate1[i]->Value().toDate();
}

// Checks just that both dates hold some text; whether they are valid dates is settled in
// speichern(). Has to be called after each change to m_geaendert or the dates.
void Verbrauchswerte::SpeichernFreigeben()
{
    const bool leer = TDBDate1[0]->Text().trimmed().isEmpty() || TDBDate1[1]->Text().trimmed().isEmpty();
    Command1[1]->setEnabled(m_geaendert && belegung() && !leer);
}

void Verbrauchswerte::SpeichernNachfragen()
{
    if (!Command1[1]->isEnabled()) return;
    if (ui::MsgBox(QStringLiteral("Möchten Sie die Eingaben speichern?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, windowTitle())
        == ui::vbYes) {
        // The entry still belongs to the occupancy and period it was built for.
        const std::optional<QDate> ersetzt = aendernModus() && !m_zeitraeume.isEmpty() ? std::optional<QDate>(datum(0)) : std::nullopt;
        if (datum(0).isValid() && datum(1).isValid())
            ZeitraumSpeichern(datenbank(), m_belegungNr, m_wohnungNr, datum(0), datum(1), ersetzt, m_eingabe, m_gelesen);
    }
    // Whatever the answer, the entry is no longer pending, so the rebuild that follows does not
    // ask a second time.
    Command1[1]->setEnabled(false);
    m_geaendert = false;
}

void Verbrauchswerte::zelleGeaendert(QTableWidgetItem* item)
{
    if (m_programm || !item) return;
    const int z = item->row(), s = item->column();
    if (z < 0 || z >= m_eingabe.size() || (s != Faktor && s != Alt && s != Neu)) return;
    Ablesung& a = m_eingabe[z];
    QVariant& ziel = s == Faktor ? a.Faktor : s == Alt ? a.Alt : a.Neu;
    const QVariant wert = zahlLesen(item->text());
    // The setText() calls below emit itemChanged again; the flag stops them from re-entering this
    // function.
    m_programm = true;
    // An emptied cell also ends here, because zahlLesen returns Null for it: the former value
    // reappears.
    if (!wert.isValid()) {
        // Only numbers are taken: the cell keeps what it held.
        item->setText(zahlText(ziel));
        m_programm = false;
        return;
    }
    ziel = wert;
    item->setText(zahlText(wert));
    const auto v = VerbrauchBerechnen(a.Alt, a.Neu, a.Faktor);
    // Without a result, a.Verbrauch keeps its former value and is shown again as it was.
    if (v) {
        a.Verbrauch = *v;
        TDBGrid2->item(z, Faktor)->setText(zahlText(a.Faktor));
    }
    TDBGrid2->item(z, Verbrauch)->setText(zahlText(a.Verbrauch));
    m_programm = false;
    m_geaendert = true;
    SpeichernFreigeben();
}

// Expects ascending row numbers. With rows 1 and 3, row 3 goes first and row 1 is still in place;
// the other way round, the former row 4 would go instead of 3. m_gelesen is left as read, so
// saving still knows the stored rows.
void Verbrauchswerte::eingabeZeilenEntfernen(const QList<int>& zeilen)
{
    m_programm = true;
    // From the last, so that the rows still to go keep their places.
    for (auto it = zeilen.crbegin(); it != zeilen.crend(); ++it) {
        if (*it < 0 || *it >= m_eingabe.size()) continue;
        m_eingabe.removeAt(*it);
        TDBGrid2->removeRow(*it);
    }
    TDBGrid2->clearSelection();
    m_programm = false;
    m_geaendert = true;
    SpeichernFreigeben();
}

void Verbrauchswerte::speichern()
{
    if (!Command1[1]->isEnabled()) return;
    // An edit still open in the entry is taken first.
    ui::zelleUebernehmen(TDBGrid2);
    // A date still being typed is taken first; one its input refuses stops the saving.
    for (ui::TDBDate* d : TDBDate1)
        if (d->isEnabled() && !d->uebernehmen()) return;
    const bool aendern = aendernModus() && zeitraum();
    const QDate von = datum(0), bis = datum(1);
    if (!von.isValid() || !bis.isValid()) return;
    // Asked for new periods alone. "Ja" goes back to the start date for correction, "Nein" saves
    // with the gap.
    if (!aendern && ChronologieLuecke(von, m_zeitraeume)) {
        if (ui::MsgBox(ChronologieFrage(von, m_zeitraeume.first().Bis), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, windowTitle())
            == ui::vbYes) {
            ui::fokusGeben(TDBDate1[0]);
            return;
        }
    }
    // The start date is copied, since periodenLesen() replaces the list that zeitraum() points
    // into.
    const std::optional<QDate> ersetzt = aendern ? std::optional<QDate>(zeitraum()->Von) : std::nullopt;
    // Reading again moves the cursor to the first period, so a changed one is looked up by its
    // start date and chosen again. m_programm keeps that choice from asking about saving and
    // rebuilding the entry.
    const auto periodenLesen = [&] {
        ZeitraeumeLaden();
        if (aendern) {
            m_programm = true;
            for (int z = 0; z < m_zeitraeume.size(); ++z)
                if (m_zeitraeume[z].Von == von) TDBGrid3->setCurrentCell(z, 0);
            m_programm = false;
        }
    };
    // Refused (another workstation changed the period meanwhile, among others): the entry stays
    // as typed; leaving the period shows what is stored. An occupancy or point deleted there
    // meanwhile: the periods are read again, and a point's row leaves the entry.
    QString fehlt;
    if (!ZeitraumSpeichern(datenbank(), m_belegungNr, m_wohnungNr, von, bis, ersetzt, m_eingabe, m_gelesen, &fehlt)) {
        if (fehlt.isEmpty()) return;
        periodenLesen();
        if (fehlt == u"Verbrauchsstellen") {
            // Each point is looked up on its own, and a row is noted for removal when its lookup
            // finds nothing. The other rows keep what was typed and can be saved again.
            QList<int> weg;
            for (int z = 0; z < m_eingabe.size(); ++z)
                vb::weiterBeiFehler([&] {
                    if (!BezugVorhanden(datenbank(), QStringLiteral("Verbrauchswerte"), QStringLiteral("VerbrauchsstellenNr"), m_eingabe[z].StelleNr))
                        weg << z;
                });
            if (!weg.isEmpty()) eingabeZeilenEntfernen(weg);
        }
        return;
    }
    periodenLesen();
    // Passes false because the periods have just been read; reading them again would lose the
    // period chosen above.
    EingabetabelleAufbauen(false);
}

void Verbrauchswerte::zeitraumLoeschen()
{
    const Zeitraum* zr = zeitraum();
    if (!aendernModus() || !zr) return;
    if (ui::MsgBox(QStringLiteral("Möchten Sie die Verbrauchswerte für:\r\r") + zr->text() + QStringLiteral("\r\rwirklich löschen?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, windowTitle())
        != ui::vbYes)
        return;
    // zr is used for the last time here; the rebuild below replaces the list it points into.
    ZeitraumLoeschen(datenbank(), m_belegungNr, zr->Von);
    // Whatever the engine did, the list shows what is stored.
    EingabetabelleAufbauen(true);
}

// Returning true keeps the key from the widget. The order of the checks counts: the grid's special
// cases for Enter come before the general one, which would otherwise swallow the step to the
// buttons.
bool Verbrauchswerte::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == TDBGrid3 && ui::entfMitUmschalt(k)) {
            zeitraumLoeschen();
            return true;
        }
        if (o == TDBGrid3 && enter) {
            TDBGrid2->setFocus();
            return true;
        }
        if (o == TDBGrid1 && enter) {
            // An end still to be given is asked for first; a proposed one is taken as it stands.
            if (TDBDate1[1]->isEnabled() && TDBDate1[1]->Text().trimmed().isEmpty()) TDBDate1[1]->setFocus();
            else TDBGrid2->setFocus();
            return true;
        }
        if (o == TDBGrid2 && ui::pfeilOeffnetZelle(TDBGrid2, k)) return true;
        // Del alone takes rows out of the entry, and the database is untouched until saving;
        // Shift+Del on the period list deletes stored values after a question. With no rows
        // selected the key goes on to the checks below.
        if (o == TDBGrid2 && ui::entfAllein(k)) {
            const QList<int> zeilen = ui::gewaehlteZeilen(TDBGrid2);
            if (!zeilen.isEmpty()) {
                eingabeZeilenEntfernen(zeilen);
                return true;
            }
        }
        // The new reading of the last row taken, "Speichern" when it may save, else "Schließen ".
        if (o == TDBGrid2 && ui::enterZumKnopf(TDBGrid2, k, Neu, {Command1[1], Command1[0]})) return true;
        if (o == TDBGrid2 && enter) {
            // Once the cell's editor has handed its text over: the grid queues that on this key.
            QTimer::singleShot(0, this, [this] {
                const QModelIndex i = TDBGrid2->currentIndex();
                // Enter moves on through the input columns, row by row, up to the last row's.
                if (!i.isValid()) return;
                const QModelIndex j = ui::naechsteEingabe(TDBGrid2, i.row(), i.column(), 1, true);
                // Accepts only a cell further on, so that Enter does not start again at the top:
                // from "Neu" in row 0 to the factor in row 1 is a step forward, from the last row
                // back to row 0 is not.
                if (j.isValid() && (j.row() > i.row() || (j.row() == i.row() && j.column() > i.column()))) TDBGrid2->setCurrentIndex(j);
            });
            return true;
        }
        if (enter && (o == BelegungenAusblenden || o == ZaehlerAlt || o == TDBDate1[0] || o == TDBDate1[1] || o == EingabeModus[0]
                      || o == EingabeModus[1])) {
            focusNextChild();
            return true;
        }
    }
    return BelegungsDialog::eventFilter(o, e);
}

// Enter that no input has used ends here, so QDialog does not press a default button with it.
void Verbrauchswerte::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    BelegungsDialog::keyPressEvent(e);
}

// The focus is placed on the first showing alone; m_gezeigt is set then even if the grid is still
// empty.
void Verbrauchswerte::showEvent(QShowEvent* e)
{
    BelegungsDialog::showEvent(e);
    // The entry shows its cursor on the first reading's cell: the keys go there too, once the
    // window opens on an occupancy with meters.
    if (!std::exchange(m_gezeigt, true) && TDBGrid2->rowCount() > 0) TDBGrid2->setFocus(Qt::OtherFocusReason);
}

// Accepting and rejecting a QDialog both end in done(), so the check box state is stored here for
// the next opening.
void Verbrauchswerte::done(int r)
{
    INISchreiben(QString(), kAbschnitt, QStringLiteral("ZählerAltVorbelegen"), ZaehlerAlt->isChecked() ? 1 : 0);
    BelegungsDialog::done(r);
}

} // namespace verbrauch
