#include "verbrauch/window/zeitumlagenfenster.h"

#include <utility>

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/window/eingabefelder.h"
#include "core/programm.h"
#include "gridkit/formhilfen.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/spaltenanteile.h"
#include "platform/ui/zahlenraum.h"
#include "platform/ui/zellpfeile.h"
#include "platform/vb/fehler.h"
#include "verbrauch/window/listenhilfe.h"
#include "verbrauch/window/verbrauchsstellenfenster.h"

namespace verbrauch {

using namespace detail;

namespace {

db::Database& datenbank() { return mandant().Hauptdatenbank; }
const QString kAbschnitt = QStringLiteral("Zeitabhängige Umlagewerte bearbeiten");
const QDate kFruehestens(100, 1, 1), kSpaetestens(9999, 12, 31);


} // namespace

ZeitUmlagen::ZeitUmlagen(QWidget* parent)
    : BelegungsDialog(parent, QStringLiteral("ZeitUmlagen"), QStringLiteral("Zeitabhängige Umlagewerte bearbeiten"),
                      QStringLiteral("Schlüssel32.ico"), kAbschnitt)
{
    ui::hilfeKontext(this, 926);
    aufbauen();
}

void ZeitUmlagen::aufbauen()
{
    auto* haupt = new QGridLayout(this);
    belegungslisteAnlegen(haupt);
    haupt->addWidget(BelegungenAusblenden, 2, 0, 1, 2);

    auto* links = new QVBoxLayout;
    links->addWidget(new QLabel(QStringLiteral("Vorhandene Schlüssel"), this));
    TDBGrid3 = neueListe(this, QStringLiteral("TDBGrid3"), {QStringLiteral("Schlüssel"), QStringLiteral("Art")});
    new ui::SpaltenAnteile(TDBGrid3, {0.6, 0.06}, true);
    connect(TDBGrid3, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
        if (z != alt && !m_programm) UmlagewerteLaden();
    });
    links->addWidget(TDBGrid3);
    haupt->addLayout(links, 3, 0);

    auto* rechts = new QVBoxLayout;
    m_werteTitel = new QLabel(QStringLiteral("Vorhandene Umlagewerte"), this);
    m_werteTitel->setObjectName(QStringLiteral("WerteTitel"));
    rechts->addWidget(m_werteTitel);
    TDBGrid2 = neueListe(this, QStringLiteral("TDBGrid2"), {QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Wert")});
    new ui::SpaltenAnteile(TDBGrid2, {0.3, 0.3, 0.07}, false);
    TDBGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    TDBGrid2->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(TDBGrid2, &QTableWidget::itemChanged, this, &ZeitUmlagen::zelleGeaendert);
    // The editor handed over and closed by Enter, Tab or leaving it: the view has let it go, so the
    // list is read at once, before anything queued can come between.
    connect(TDBGrid2->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { werteNachDemEditor(); });
    rechts->addWidget(TDBGrid2);
    auto* neu = new QHBoxLayout;
    auto* ab = new QLabel(QStringLiteral("&Ab:"), this);
    TDBDate1 = new ui::TDBDate(this);
    TDBDate1->setObjectName(QStringLiteral("TDBDate1"));
    TDBDate1->Spin().SpinButton = 0;
    DatumsfeldEinrichten(TDBDate1, false, false);
    TDBDate1->Tag = QStringLiteral("&Ab:");
    TDBDate1->setToolTip(QStringLiteral("Neuer Umlagewert ab diesem Datum"));
    connect(TDBDate1, &ui::TDBDate::InvalidRange, this, [this] { ui::ablehnen(TDBDate1, BereichsfehlerText(TDBDate1)); });
    ab->setBuddy(TDBDate1);
    auto* wert = new QLabel(QStringLiteral("Neuer &Wert:"), this);
    TDBNumber1 = new ui::TDBNumber(this);
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1"));
    TDBNumber1->Spin().SpinButton = 0;
    BetragsfeldEinrichten(TDBNumber1, -1, false, QStringLiteral("##,###,##0.00##"), false);
    TDBNumber1->Tag = QStringLiteral("Neuer &Wert:");
    TDBNumber1->setToolTip(QStringLiteral("Neuer Umlagewert"));
    wert->setBuddy(TDBNumber1);
    connect(TDBNumber1, &ui::TDBNumber::InvalidRange, this, [this] { ui::ablehnen(TDBNumber1, BereichsfehlerText(TDBNumber1)); });
    connect(TDBNumber1, &ui::TDBNumber::Change, this, [this] {
        if (m_eingabe) Command1[1]->setEnabled(TDBNumber1->textWert().has_value());
    });
    neu->addWidget(ab);
    neu->addWidget(TDBDate1);
    neu->addWidget(wert);
    neu->addWidget(TDBNumber1);
    rechts->addLayout(neu);
    haupt->addLayout(rechts, 3, 1);

    auto* knoepfe = new QHBoxLayout;
    const struct {
        int index;
        QString text, tipp;
    } k[] = {
        {3, QStringLiteral("Neuer Wert<F9>"), QStringLiteral("Neuen Umlagewert für die gewählte Belegung / Schlüssel erzeugen")},
        {1, QStringLiteral("Speichern"), QStringLiteral("Eingegebenen Umlagewert für die gewählte Belegung/Schlüssel speichern")},
        {2, QStringLiteral("Schlüssel bearbeiten"), QStringLiteral("Zeitabhängige Umlageschlüssel bearbeiten(Neu/Ändern/Löschen)")},
        {0, QStringLiteral("Schließen "), QStringLiteral("Arbeitsfenster schließen")},
    };
    for (const auto& b : k) {
        Command1[b.index] = new QPushButton(b.text, this);
        Command1[b.index]->setObjectName(QStringLiteral("Command1_%1").arg(b.index));
        Command1[b.index]->setToolTip(b.tipp);
        Command1[b.index]->setAutoDefault(false);
        knoepfe->addWidget(Command1[b.index]);
    }
    connect(Command1[3], &QPushButton::clicked, this, &ZeitUmlagen::neuerWert);
    connect(Command1[1], &QPushButton::clicked, this, &ZeitUmlagen::speichern);
    connect(Command1[2], &QPushButton::clicked, this, &ZeitUmlagen::schluesselBearbeiten);
    connect(Command1[0], &QPushButton::clicked, this, &ZeitUmlagen::abbrechenOderSchliessen);
    // A click on "Abbruch" leaves the focus in the input it drops, so that what the input holds is
    // not refused after the cancel has emptied it; Tab onto the button still checks it.
    Command1[0]->setFocusPolicy(Qt::TabFocus);
    haupt->addLayout(knoepfe, 4, 0, 1, 2);
    haupt->setRowStretch(1, 1);
    haupt->setRowStretch(3, 1);
    for (QWidget* w : {static_cast<QWidget*>(TDBGrid1), static_cast<QWidget*>(TDBGrid2), static_cast<QWidget*>(TDBGrid3),
                       static_cast<QWidget*>(BelegungenAusblenden), static_cast<QWidget*>(TDBDate1), static_cast<QWidget*>(TDBNumber1)})
        w->installEventFilter(this);
    // Enter moves on from the check box, the date and the value; on a button it presses it.
    ui::enterDruecktKnoepfe(this);
    EingabeUmschalten(false);
}

int ZeitUmlagen::schluesselNr() const
{
    const int z = TDBGrid3->currentRow();
    return z >= 0 && z < m_schluessel.size() ? m_schluessel[z].Nr : 0;
}

void ZeitUmlagen::SchluesselLaden(int behalten)
{
    m_programm = true;
    try {
        m_schluessel = Stellen(datenbank(), true);
    } catch (const vb::NummerFehler&) {
        m_schluessel.clear();
    }
    TDBGrid3->setRowCount(int(m_schluessel.size()));
    int zeile = m_schluessel.isEmpty() ? -1 : 0;
    for (int z = 0; z < m_schluessel.size(); ++z) {
        TDBGrid3->setItem(z, 0, zelle(m_schluessel[z].Bezeichnung));
        TDBGrid3->setItem(z, 1, zelle(KategorieText(m_schluessel[z].Kategorie)));
        if (behalten > 0 && m_schluessel[z].Nr == behalten) zeile = z;
    }
    TDBGrid3->setCurrentCell(zeile, 0);
    m_programm = false;
    Command1[3]->setEnabled(!m_schluessel.isEmpty());
}

void ZeitUmlagen::UmlagewerteLaden()
{
    m_programm = true;
    const MieterBelegung* b = belegung();
    const int k = schluesselNr();
    try {
        m_werte = b && k > 0 ? Umlagewerte(datenbank(), b->Nr, k) : QList<Umlagewert>{};
    } catch (const vb::NummerFehler&) {
        m_werte.clear();
    }
    TDBGrid2->setRowCount(int(m_werte.size()));
    for (int z = 0; z < m_werte.size(); ++z) {
        TDBGrid2->setItem(z, 0, zelle(datumText(m_werte[z].Von), false, true));
        TDBGrid2->setItem(z, 1, zelle(datumText(m_werte[z].Bis), false, true));
        TDBGrid2->setItem(z, 2, zelle(zahlText(m_werte[z].Wert), true, true));
    }
    TDBGrid2->setCurrentCell(m_werte.isEmpty() ? -1 : 0, 0);
    // Without a key (the last one deleted at another workstation) the caption names none.
    const int sz = TDBGrid3->currentRow();
    m_werteTitel->setText(QStringLiteral("Umlagewerte für: ") + (sz >= 0 && sz < m_schluessel.size() ? m_schluessel[sz].Bezeichnung : QString()));
    m_programm = false;
}

void ZeitUmlagen::neuerWert()
{
    // Every button, by its key too, first writes a correction still being typed into the list.
    ui::zelleUebernehmen(TDBGrid2);
    if (!Command1[3]->isEnabled() || m_eingabe) return;
    const MieterBelegung* b = belegung();
    if (!b || schluesselNr() <= 0) return;
    const Wertgrenzen g = NeuerWertGrenzen(b->Von, b->Bis, m_werte);
    if (g.gesperrt) {
        ui::MsgBox(g.meldung, ui::vbOKOnly, QStringLiteral("Torvala"));
        TDBGrid1->setFocus();
        return;
    }
    TDBDate1->setMinDate(g.fruehestens.isValid() ? g.fruehestens : kFruehestens);
    TDBDate1->setMaxDate(g.spaetestens.isValid() ? g.spaetestens : kSpaetestens);
    EingabeUmschalten(true);
    TDBDate1->setValue(TDBDate1->MinDate());
    // The proposal is selected: a date typed replaces it instead of being appended to it.
    ui::fokusGeben(TDBDate1);
}

void ZeitUmlagen::EingabeUmschalten(bool Eingabe)
{
    m_eingabe = Eingabe;
    for (QWidget* w : {static_cast<QWidget*>(Command1[3]), static_cast<QWidget*>(Command1[2]), static_cast<QWidget*>(TDBGrid1),
                       static_cast<QWidget*>(TDBGrid2), static_cast<QWidget*>(TDBGrid3), static_cast<QWidget*>(BelegungenAusblenden)})
        w->setEnabled(!Eingabe);
    if (!Eingabe) Command1[3]->setEnabled(!m_schluessel.isEmpty());
    Command1[0]->setText(Eingabe ? QStringLiteral("Abbruch") : QStringLiteral("Schließen"));
    TDBNumber1->setValue(QVariant());
    if (!Eingabe) {
        // Outside the input the date shows nothing; emptied before it is disabled, it has nothing
        // to refuse as the focus leaves it.
        TDBDate1->setMinDate(kFruehestens);
        TDBDate1->setMaxDate(kSpaetestens);
        TDBDate1->setValue(QVariant());
    }
    TDBNumber1->setEnabled(Eingabe);
    TDBDate1->setEnabled(Eingabe);
    if (!Eingabe) TDBGrid1->setFocus();
    Command1[1]->setEnabled(false);
}

void ZeitUmlagen::speichern()
{
    ui::zelleUebernehmen(TDBGrid2);
    const MieterBelegung* b = belegung();
    // What is typed is taken first; an entry its input refuses stops the saving.
    if (!m_eingabe || !b || !TDBDate1->uebernehmen() || !TDBNumber1->uebernehmen()) return;
    const QVariant wert = TDBNumber1->Value();
    const QVariant ab = TDBDate1->Value();
    if (!wert.isValid() || !ab.isValid()) return;
    const NeuerWert ergebnis = WertSpeichern(datenbank(), b->Nr, b->WohnungNr, schluesselNr(), ab.toDate(), wert.toDouble(), m_werte);
    if (ergebnis == NeuerWert::fehlgeschlagen) {
        // The input stays with what was typed. The occupancy or the key may be the reason, deleted
        // at another workstation: once the input ends, the lists show those stored then.
        m_listenLesen = true;
        return;
    }
    UmlagewerteLaden();
    if (ergebnis == NeuerWert::geschrieben) {
        EingabeUmschalten(false);
        return;
    }
    // Another workstation added or corrected values meanwhile: the list shows them as stored,
    // and the start date moves on to the first day they leave free, the value typed kept.
    const Wertgrenzen g = NeuerWertGrenzen(b->Von, b->Bis, m_werte);
    if (g.gesperrt || (g.fruehestens.isValid() && g.spaetestens.isValid() && g.fruehestens > g.spaetestens)) {
        EingabeUmschalten(false);
        return;
    }
    const QDate frueh = g.fruehestens.isValid() ? g.fruehestens : kFruehestens;
    TDBDate1->setMinDate(frueh);
    if (ab.toDate() < frueh) TDBDate1->setValue(frueh);
    TDBDate1->setFocus(Qt::TabFocusReason);
}

void ZeitUmlagen::schluesselBearbeiten()
{
    ui::zelleUebernehmen(TDBGrid2);
    Verbrauchsstellen fenster(this);
    const MieterBelegung* b = belegung();
    fenster.Daten(font(), true, b ? b->WohnungNr : 0);
    fenster.exec();
    SchluesselLaden();
    UmlagewerteLaden();
}

void ZeitUmlagen::zelleGeaendert(QTableWidgetItem* item)
{
    if (m_programm || !item) return;
    const int z = item->row();
    if (z < 0 || z >= m_werte.size()) return;
    const auto korrektur = KorrekturLesen(m_werte[z].Nr, TDBGrid2->item(z, 0)->text(), TDBGrid2->item(z, 1)->text(), TDBGrid2->item(z, 2)->text());
    // A refused correction leaves the cell as it was. A correction is written only over what the
    // list showed; otherwise nothing is written or said, and the list read again below shows the
    // row as stored (or without it, deleted meanwhile).
    if (korrektur) {
        Satzschreiben s = Satzschreiben::gesperrt;
        vb::weiterBeiFehler([&] { s = WertKorrigieren(datenbank(), m_werte[z], *korrektur); });
        if (s == Satzschreiben::geschrieben) m_werte[z] = *korrektur;
    }
    // The row shows that at once, not the refused text until the next editor has closed: only its
    // texts change, the editor that handed the cell over may still be open on it.
    m_programm = true;
    TDBGrid2->item(z, 0)->setText(datumText(m_werte[z].Von));
    TDBGrid2->item(z, 1)->setText(datumText(m_werte[z].Bis));
    TDBGrid2->item(z, 2)->setText(zahlText(m_werte[z].Wert));
    m_programm = false;
    // The list is read again once the grid has closed the cell's editor: rows refilled under an
    // open editor leave the grid closing an editor it no longer has. The grid closes it itself
    // when another cell is chosen; the reading is queued for that.
    m_werteLesen = std::pair<int, long>(item->column(), korrektur ? long(korrektur->Nr) : 0L);
    QTimer::singleShot(0, this, [this] { werteNachDemEditor(); });
}

namespace {
// A cell of the grid has its editor open.
bool editorOffen(const QTableWidget* t)
{
    for (int z = 0; z < t->rowCount(); ++z)
        for (int s = 0; s < t->columnCount(); ++s)
            if (t->indexWidget(t->model()->index(z, s))) return true;
    return false;
}
} // namespace

// Neither the queued reading nor a queued move may come between a cell's editor and the grid it
// hands its text to: an editor opened before they run (a slow machine, keys typed ahead) has
// them wait until it has closed.
void ZeitUmlagen::werteNachDemEditor()
{
    if (!m_werteLesen || editorOffen(TDBGrid2)) return;
    const auto [s, nr] = *m_werteLesen;
    m_werteLesen.reset();
    UmlagewerteLaden();
    m_programm = true;
    for (int i = 0; i < m_werte.size(); ++i)
        if (m_werte[i].Nr == nr) TDBGrid2->setCurrentCell(i, s);
    m_programm = false;
}

void ZeitUmlagen::wertLoeschen()
{
    const int z = TDBGrid2->currentRow();
    if (z < 0 || z >= m_werte.size()) return;
    // Only the value shown goes; a delete that does not happen (the value changed, held or deleted
    // by another workstation meanwhile, or refused) is not reported: the list shows what is stored.
    vb::weiterBeiFehler([&] { WertLoeschen(datenbank(), m_werte[z]); });
    UmlagewerteLaden();
}

void ZeitUmlagen::abbrechenOderSchliessen()
{
    ui::zelleUebernehmen(TDBGrid2);
    if (!m_eingabe) {
        reject();
        return;
    }
    EingabeUmschalten(false);
    if (std::exchange(m_listenLesen, false)) {
        // The key chosen stays chosen while it is stored; the values follow the occupancy list.
        const MieterBelegung* b = belegung();
        SchluesselLaden(schluesselNr());
        BelegungenLaden(b ? b->Nr : 0);
    }
}

bool ZeitUmlagen::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == TDBGrid2 && ui::entfMitUmschalt(k)) {
            wertLoeschen();
            return true;
        }
        if (o == TDBGrid1 && enter) {
            TDBGrid3->setFocus();
            return true;
        }
        if (o == TDBGrid3 && enter) {
            if (TDBGrid2->rowCount() > 0) TDBGrid2->setFocus();
            else Command1[3]->setFocus();
            return true;
        }
        if (o == TDBGrid2 && ui::pfeilOeffnetZelle(TDBGrid2, k)) return true;
        // The last row's value taken, then "Neuer Wert<F9>".
        if (o == TDBGrid2 && ui::enterZumKnopf(TDBGrid2, k, 2, {Command1[3]})) return true;
        if (o == TDBGrid2 && enter) {
            // Once the cell's editor has handed its text over: the grid queues that on this key.
            QTimer::singleShot(0, this, [this] {
                // A cell being edited again by now keeps its editor.
                if (editorOffen(TDBGrid2)) return;
                const int z = TDBGrid2->currentRow(), s = TDBGrid2->currentColumn();
                if (z < 0) return;
                if (s < 2) TDBGrid2->setCurrentCell(z, s + 1);
                else if (z + 1 < TDBGrid2->rowCount()) TDBGrid2->setCurrentCell(z + 1, 0);
            });
            return true;
        }
        if (enter && (o == BelegungenAusblenden || o == TDBDate1 || o == TDBNumber1)) {
            focusNextChild();
            return true;
        }
    }
    return BelegungsDialog::eventFilter(o, e);
}

void ZeitUmlagen::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: neuerWert(); return;
    case Qt::Key_Escape: abbrechenOderSchliessen(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: e->accept(); return;
    default: BelegungsDialog::keyPressEvent(e);
    }
}

} // namespace verbrauch
