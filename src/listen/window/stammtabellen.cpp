/*
 * Shows one list of the program in a window made of a toolbar, a grid and a panel of selections,
 * all set up from the list number given to Daten. For a bound list DatenErmitteln collects the
 * panel's state, has a statement formed and hands the opened recordset to Data1 and TDBGrid1; for
 * a computed list auswertungErmitteln reads the rows, calculates m_auswertung from them and shows
 * it in TDBGrid2 through an array. Daten, and DatenOPAufteilung for a single account, must run
 * before the window is shown, since the first showEvent loads everything. Until then m_aktiviert
 * is false, which keeps the change handlers from querying during set-up. Toolbar commands pass
 * through befehl, which takes over a half-typed entry before it acts.
 */
#include "listen/window/stammtabellen.h"
#include "platform/ui/abbau.h"

#include "core/belegkreislauf.h"
#include "core/fensterhilfen.h"
#include "core/window/fensterhilfen.h"
#include "core/heute.h"
#include "core/window/grafik.h"
#include "core/window/eingabefelder.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "gridkit/clsgrid.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/filtervorlagen.h"
#include "gridkit/fokushilfe.h"
#include "gridkit/formhilfen.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/rechner.h"
#include "gridkit/tabellendruck.h"
#include "gridkit/wertelisten.h"
#include "listen/bereich.h"
#include "listen/gespeichert.h"
#include "listen/hochzaehlen.h"
#include "listen/dauerbuchen.h"
#include "core/mitteilungen.h"
#include "core/zahlenformate.h"
#include "gridkit/clsgridarray.h"
#include "listen/mahnlauf.h"
#include "platform/ui/hilfetaste.h"
#include "reports/mahnbriefe.h"
#include "posting/opabfragen.h"
#include "listen/selektion.h"
#include "openitems/window/opbrieftext.h"
#include "platform/toolbar/activebar.h"
#include "platform/db/dao.h"
#include "platform/db/jetsql.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/db/workspace.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "gridkit/sortierung.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/nachschrift.h"
#include "platform/ui/tasten.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"
#include "reports/belegdruck.h"
#include "reports/window/dateiexportfenster.h"
#include "reports/window/emailversand.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace listen {

// One object shared by the whole program, made at the first call. Its entries are callbacks that
// may be unset, so the code here tests one before calling it.
Listendienste& listendienste()
{
    static Listendienste d;
    return d;
}

namespace {

const QString kKeineAnfrage = QStringLiteral("Keine Suchanfrage ausgewählt");

// Cuts a leading backslash and 2 and everything from the first "|" on. "\2V&on-Datum" becomes
// "V&on-Datum"; the "&" stays, because the label uses it as its shortcut mark.
QString ohneMarke(const QString& tag)
{
    QString t = tag.startsWith(QStringLiteral("\\2")) ? tag.mid(2) : tag;
    const int bar = t.indexOf(QLatin1Char('|'));
    return bar >= 0 ? t.left(bar) : t;
}

bool istListe(int nr, std::initializer_list<int> listen) { return std::find(listen.begin(), listen.end(), nr) != listen.end(); }

ReportVariable textVariable(const QString& name, const QString& wert) { return {name, wert, druck::LL_TEXT}; }
// A number that is not negative gets a leading blank where the minus would stand: 2024 goes over
// as " 2024", -5 as "-5".
ReportVariable zahlVariable(const QString& name, int wert)
{
    return {name, (wert >= 0 ? QStringLiteral(" ") : QString()) + QString::number(wert), druck::LL_NUMERIC};
}
// An amount goes over as itself, to the cent at any size: through a double written with six digits
// 15.172,67 became 15.172,7 and 1.234.567,89 the number 1,23457e+06.
ReportVariable betragVariable(const QString& name, const QVariant& wert)
{
    const vb::Currency c = vb::CCur(wert);
    return {name, (c >= vb::Currency() ? QStringLiteral(" ") : QString()) + vb::CStr(QVariant::fromValue(c)), druck::LL_NUMERIC};
}

} // namespace

StammTabellen::StammTabellen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StammTabellen"));
    // The help context is read when help is asked for, not now: at this point Daten has not yet
    // filled m_modus.
    ui::hilfeKontext(this, [this] { return m_modus.HilfeKontext; });
    // The window deletes itself once closed, so nothing may use its members after close() has
    // taken effect; befehl returns straight after calling it.
    setAttribute(Qt::WA_DeleteOnClose);
    aufbauen();
}

StammTabellen::~StammTabellen()
{
    // The child widgets are destroyed by the base class after this class's own members are gone. A
    // signal sent by a child at that stage would run a lambda on members that no longer exist.
    ui::kinderSignaleTrennen(this);
}

// Builds the controls for all lists alike, because the list number is not known yet. What a list
// does not use is hidden through zeigen and shown again by auswahlEinrichten. The panel's boxes
// are made before the signals are connected, and the lookup tables m_kasten, m_label and m_plaetze
// are filled on the way.
void StammTabellen::aufbauen()
{
    ActiveBar21 = new QToolBar(this);
    ActiveBar21->setObjectName(QStringLiteral("mitb"));
    C1Elastic1 = new QFrame(this);
    // The data control stays invisible; it only carries the recordset that the bound grid and the
    // record bar share.
    Data1 = new ui::Data(this);
    Data1->hide();
    TDBGrid1 = new ui::TDBGrid(C1Elastic1);
    TDBGrid2 = new ui::TDBGrid(C1Elastic1);
    TDBGrid2->hide();
    SSDBData1 = new ui::SSDBData(C1Elastic1);
    SortErweiterung = new QLabel(C1Elastic1);
    SortErweiterung->setFrameShape(QFrame::Panel);
    SortErweiterung->setFrameShadow(QFrame::Sunken);
    SortErweiterung->setToolTip(QStringLiteral("Erweiterte Sortierung Ein/Aus durch Links-Click, festlegen durch Rechts-Click"));
    // A label has no click signal, so eventFilter watches it for mouse releases.
    SortErweiterung->installEventFilter(this);
    C1Elastic1->installEventFilter(this);
    C1Elastic2 = new QGroupBox(QStringLiteral("Allgemeine Optionen"), C1Elastic1);
    C1Elastic2->installEventFilter(this);

    for (int i = 0; i < 2; ++i) {
        Combo1[i] = new QComboBox(C1Elastic2);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        VonBisDatum[i] = new ui::TDBDate(C1Elastic2);
        VonBisDatum[i]->setObjectName(QStringLiteral("VonBisDatum_%1").arg(i));
        Vx3dCheck1[i] = new ui::Vx3dCheck(C1Elastic2);
        Vx3dCheck1[i]->setObjectName(QStringLiteral("Vx3dCheck1_%1").arg(i));
    }
    Combo1[0]->setToolTip(QStringLiteral("Allgemeine Selektion auswählen"));
    Combo1[1]->setToolTip(QStringLiteral("Spezielle Selektion auswählen"));
    NrSuchvorlage = new QComboBox(C1Elastic2);
    NrSuchvorlage->setToolTip(QStringLiteral("Aufruf einer gespeicherten Suchanfrage"));
    ui::mindestbreiteFolgtSchrift(NrSuchvorlage, [](const QFontMetrics& m) { return m.horizontalAdvance(kKeineAnfrage) + 40; });
    NrVonBis = new QLineEdit(C1Elastic2);
    NrVonBis->setObjectName(QStringLiteral("NrVonBis"));
    NrVonBis->setToolTip(QStringLiteral("Von-Bis-Selektion"));
    StartbelegNr = new QLineEdit(C1Elastic2);
    StartbelegNr->setToolTip(QStringLiteral("Start-Belegnummer eingeben, die für das Hochzählen benutzt werden soll"));
    SelektivDruck = new QCheckBox(QStringLiteral("&Selektiv-Druck"), C1Elastic2);
    SelektivDruck->setToolTip(QStringLiteral("Umschalten zwischen Einzel- u. Seriendruck"));
    SerienEmail = new QCheckBox(QStringLiteral("Serien-Email"), C1Elastic2);
    SerienEmail->setToolTip(QStringLiteral("Serien-Email per BCC durchführen"));
    Command1 = new QPushButton(C1Elastic2);
    // Without a focus of its own the button leaves the focus in the field the user is working in;
    // the export handler below gives it back to that field.
    Command1->setFocusPolicy(Qt::NoFocus);
    Zahlungsfrist = new ui::TDBNumber(C1Elastic2);
    Zahlungsfrist->setObjectName(QStringLiteral("Zahlungsfrist"));
    Zahlungsfrist->Spin().SpinButton = 0;
    // Days after the letter's date: never before it, and no more than the format's three digits.
    Zahlungsfrist->setMinValue(0);
    Zahlungsfrist->setMaxValue(999);
    Zahlungsfrist->setValue(20);
    BetragsfeldEinrichten(Zahlungsfrist, -1, false, QStringLiteral("##0 Tage"), false);
    Zahlungsfrist->setToolTip(QStringLiteral("Zahlungsfrist in Tagen (für Einfügung in RTF-Mahnvorlagen)"));
    Zahlungsfrist->Tag = QStringLiteral("\\2Zahlungsfrist");
    connect(Zahlungsfrist, &ui::TDBNumber::InvalidRange, this, [this] { bereichsfehler(Zahlungsfrist); });
    // An emptied term gives the letters no days: the input shows them as such.
    connect(Zahlungsfrist, &ui::TDBNumber::LostFocus, this, [this] {
        // A refused entry is left as it stands, so that it can still be corrected; only a field
        // that was really emptied turns to 0.
        if (!Zahlungsfrist->Value().isValid() && !Zahlungsfrist->Abgelehnt()) Zahlungsfrist->setValue(0);
    });
    for (int i = 0; i < 2; ++i) {
        m_optionen[i] = new QWidget(C1Elastic2);
        m_optionen[i]->setObjectName(QStringLiteral("SSDBOptSet1_%1").arg(i));
        auto* reihe = new QHBoxLayout(m_optionen[i]);
        reihe->setContentsMargins(0, 0, 0, 0);
        SSDBOptSet1[i] = new QButtonGroup(m_optionen[i]);
        // idClicked comes only from the user's click, not from setChecked, so restoring a stored
        // option does not start a query.
        connect(SSDBOptSet1[i], &QButtonGroup::idClicked, this, [this] {
            if (m_aktiviert) DatenErmitteln();
        });
    }
    OPAufteilung = new QTableWidget(7, 3, C1Elastic2);
    OPAufteilung->setHorizontalHeaderLabels({QString(), QStringLiteral("Betrag"), QStringLiteral("Offen")});
    OPAufteilung->setObjectName(QStringLiteral("OPAufteilung"));
    OPAufteilung->verticalHeader()->hide();
    // Rows as high as the lists' rows: the seven kinds show in the panel's height, none scrolled away.
    ui::zeilenhoeheFolgtSchrift(OPAufteilung);
    // The table is for reading only: its cells are written by opAufteilungErmitteln from the rows
    // of the list.
    OPAufteilung->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A figure too wide for its column shows the grid's cut mark; the last column takes the room
    // the others leave, so nothing lies beyond the panel's edge.
    OPAufteilung->setItemDelegate(new ui::ZahlZelle(OPAufteilung));
    OPAufteilung->horizontalHeader()->setMinimumSectionSize(OPAufteilung->fontMetrics().horizontalAdvance(QStringLiteral("###")) + 8);
    OPAufteilung->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    OPAufteilung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OPAufteilung->viewport()->installEventFilter(this);
    // Only the first two columns are watched. The third is resized by opAufteilungRest itself, and
    // widths set by opAufteilungBemessen are masked by m_aufteilungBemessen; without both tests
    // the handler would answer its own changes.
    connect(OPAufteilung->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte) {
        if (spalte < 2 && !m_aufteilungBemessen) opAufteilungRest(spalte);
    });

    // Each selection control sits in a small box with its label above it.
    auto* panel = new QGridLayout(C1Elastic2);
    panel->setContentsMargins(6, 16, 6, 6);
    // Puts a control and its label into a box of their own and files the box under the control, so
    // that zeigen, gezeigt and labelSetzen can be called with the control alone.
    auto kasten = [&](QWidget* w, int zeile, int spalte) {
        auto* k = new QWidget(C1Elastic2);
        auto* l = new QVBoxLayout(k);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
        auto* label = new QLabel(k);
        label->setBuddy(w);
        l->addWidget(label);
        w->setParent(k);
        l->addWidget(w);
        panel->addWidget(k, zeile, spalte);
        // The breakdown in column 5 is kept out of m_plaetze: it stays at the right edge while the
        // others are arranged anew.
        if (spalte < 5) m_plaetze.append({k, QPoint(spalte, zeile)});
        m_kasten.insert(w, k);
        m_label.insert(w, label);
    };
    kasten(Combo1[0], 0, 0);
    kasten(Combo1[1], 0, 1);
    kasten(Vx3dCheck1[0], 0, 2);
    kasten(SelektivDruck, 0, 3);
    kasten(SerienEmail, 0, 4);
    kasten(NrSuchvorlage, 1, 0);
    kasten(StartbelegNr, 1, 1);
    kasten(NrVonBis, 1, 2);
    kasten(VonBisDatum[0], 1, 3);
    kasten(VonBisDatum[1], 1, 4);
    kasten(Vx3dCheck1[1], 2, 2);
    kasten(Command1, 2, 3);
    kasten(Zahlungsfrist, 2, 4);
    kasten(m_optionen[0], 2, 0);
    kasten(m_optionen[1], 2, 1);
    kasten(OPAufteilung, 0, 5);
    // Placed once more, now over three rows, so that the breakdown stands beside all the
    // selections.
    panel->addWidget(m_kasten.value(OPAufteilung), 0, 5, 3, 1);
    for (int spalte = 0; spalte < 5; ++spalte) panel->setColumnStretch(spalte, 1);
    // Sorted by row, then by column, since the boxes were added in another order: the third row
    // begins with column 2 above. optionenAnordnen fills its narrower layouts in this reading
    // order.
    std::stable_sort(m_plaetze.begin(), m_plaetze.end(), [](const auto& a, const auto& b) {
        return std::pair(a.second.y(), a.second.x()) < std::pair(b.second.y(), b.second.x());
    });
    for (ui::TDBDate* d : VonBisDatum)
        ui::mindestbreiteFolgtSchrift(d, [](const QFontMetrics& m) { return m.horizontalAdvance(QStringLiteral("00.00.00000")) + 40; });
    // The tab order of the panel: selections, start number, saved query, ranges.
    QWidget* reihe[] = {Combo1[0], Combo1[1], Vx3dCheck1[0], StartbelegNr, NrSuchvorlage, NrVonBis,
                        VonBisDatum[0], VonBisDatum[1], Vx3dCheck1[1], Zahlungsfrist, SelektivDruck, SerienEmail};
    // Each call links one pair, so the order of the array is the order of the Tab key. A new
    // selection belongs in this array as well, or it falls out of the chain.
    for (size_t i = 0; i + 1 < std::size(reihe); ++i) setTabOrder(reihe[i], reihe[i + 1]);
    // The text goes to the label without its "\2" mark, while the full tag stays with the control.
    // The buddy set in `kasten` lets Alt and the letter after "&" jump to the input.
    labelSetzen(Combo1[0], QStringLiteral("\\2&Allg. Selektion"));
    labelSetzen(Combo1[1], QStringLiteral("\\2Spe&zielle Selektion"));
    labelSetzen(NrSuchvorlage, QStringLiteral("\\2&Gespeicherte Suchanfrage"));
    labelSetzen(VonBisDatum[0], QStringLiteral("\\2V&on-Datum"));
    labelSetzen(VonBisDatum[1], QStringLiteral("\\2Bis-Datu&m"));
    labelSetzen(StartbelegNr, QStringLiteral("\\2Start-Belegnummer"));
    labelSetzen(Zahlungsfrist, QStringLiteral("\\2Zahlungsfrist"));
    // Each selection says in the status band what it is for as it gets the focus: the ranges what
    // is to be typed, the switches what they switch, the rest its tooltip.
    FokusHilfeEinrichten(C1Elastic2, [this](const QWidget* c) {
        if (c == NrVonBis || c == VonBisDatum[0] || c == VonBisDatum[1]) {
            // The label's text is used rather than the tooltip, so a list that renames the field
            // changes the help with it: "V&on-Datum" gives "Von-Datum eingeben".
            const QLabel* l = m_label.value(c);
            return l ? l->text().remove(QLatin1Char('&')) + QStringLiteral(" eingeben") : QString();
        }
        if (c == NrSuchvorlage) return QStringLiteral("Auswahl einer gespeicherten Suchanfrage, Löschen(ENTF)");
        for (const QCheckBox* b : {static_cast<const QCheckBox*>(Vx3dCheck1[0]), static_cast<const QCheckBox*>(Vx3dCheck1[1]),
                                   static_cast<const QCheckBox*>(SelektivDruck)})
            if (c == b) return b->text() + QStringLiteral(" ein/aus");
        for (const QWidget* g : m_optionen)
            if (g->isAncestorOf(c)) return g->toolTip() + QStringLiteral(" auswählen");
        return QString();
    });
    // These start hidden and appear only where the list asks for them. The boxes, the number range
    // and the saved queries are treated the other way round, and laden hides the dates.
    for (QWidget* w : {static_cast<QWidget*>(Vx3dCheck1[0]), static_cast<QWidget*>(Vx3dCheck1[1]),
                       static_cast<QWidget*>(SelektivDruck), static_cast<QWidget*>(SerienEmail), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(OPAufteilung), static_cast<QWidget*>(StartbelegNr), static_cast<QWidget*>(Zahlungsfrist),
                       m_optionen[0], m_optionen[1]})
        zeigen(w, false);

    // The extended sort in as many lines as its room beside the record bar needs, as in the
    // account sheet: a long sort leaves the bar its caption.
    SortErweiterung->setWordWrap(true);
    auto* unten = new QHBoxLayout;
    unten->addWidget(SSDBData1, 3);
    unten->addWidget(SortErweiterung, 2);
    auto* innen = new QVBoxLayout(C1Elastic1);
    innen->setContentsMargins(4, 4, 4, 4);
    innen->addWidget(TDBGrid1, 1);
    innen->addWidget(TDBGrid2, 1);
    innen->addLayout(unten);
    innen->addWidget(C1Elastic2);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    haupt->addWidget(ActiveBar21);
    haupt->addWidget(C1Elastic1, 1);

    // The grid and the record bar take the same source, so a move in one shows in the other.
    TDBGrid1->setDataSource(Data1);
    SSDBData1->setDataSource(Data1);
    TDBGrid1->setAllowUpdate(false);

    for (int i = 0; i < 2; ++i) {
        // This signal also comes when code changes the index. That is why the places that set a
        // box without wanting a query hold a QSignalBlocker, and why combo1Click tests
        // m_aktiviert.
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { combo1Click(i); });
        // Only lists whose query or calculation depends on a box react to it. In 1202 the second
        // box does not read the list again; mahnlauf asks for it after the letters. In 801 and 802
        // the first is read only when numbers have been given.
        connect(Vx3dCheck1[i], &QCheckBox::clicked, this, [this, i] {
            if (!m_aktiviert) return;
            const int nr = m_modus.ListenNr;
            if (istListe(nr, {404, 1202, 1203}) && i == 0) DatenErmitteln();
            else if (istListe(nr, {705, 706, 1104, 1106})) DatenErmitteln();
            else if (nr == 1105) opAufteilungErmitteln();
        });
        VonBisDatum[i]->installEventFilter(this);
        connect(VonBisDatum[i], &ui::TDBDate::LostFocus, this, [this, i] { datumVerlassen(i); });
        connect(VonBisDatum[i], &ui::TDBDate::InvalidRange, this, [this, i] { bereichsfehler(VonBisDatum[i]); });
    }
    NrVonBis->installEventFilter(this);
    StartbelegNr->installEventFilter(this);
    NrSuchvorlage->installEventFilter(this);
    connect(NrSuchvorlage, &QComboBox::activated, this, [this] {
        if (m_aktiviert) DatenErmitteln();
    });
    // Either way the marks are cleared and the current row is marked again, so selective printing
    // starts with that one row. drucken and email look at this box before they use the marks.
    connect(SelektivDruck, &QCheckBox::clicked, this, [this] {
        TDBGrid1->setMultiSelect(SelektivDruck->isChecked() ? 1 : 0);
        TDBGrid1->SelBookmarks().Clear();
        if (TDBGrid1->Bookmark().isValid()) TDBGrid1->SelBookmarks().Add(TDBGrid1->Bookmark());
    });
    // Replaces the fixed condition instead of adding to it: switched on, only accounts with a mail
    // address remain; switched off, no fixed condition is left. The box is shown for 1103 alone.
    connect(SerienEmail, &QCheckBox::clicked, this, [this] {
        m_modus.FestBedingung = SerienEmail->isChecked() ? QStringLiteral("Trim('' + Personenkonten.Email) <> ''") : QString();
        DatenErmitteln();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (m_modus.ListenNr == 1203 && listendienste().dtaExport) {
            QWidget* fokus = QApplication::focusWidget();
            listendienste().dtaExport(this, C1Elastic1->font(), Data1->Recordset());
            QCoreApplication::processEvents();
            if (fokus) fokus->setFocus();
            return;
        }
        if (m_modus.ListenNr != 802) return;
        // The second button is the default, so a plain Enter means no.
        const int antwort = ui::MsgBox(QStringLiteral("Sollen die Dauerbuchungen für eine erneute Benutzung\rzurückgesetzt werden?\r\r"
                                                      "Nach einem Jahreswechsel ist z.B. diese Aktion notwendig."),
                                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dauerbuchungen zurücksetzen"));
        if (antwort != ui::vbYes) return;
        ui::Sanduhr sanduhr;
        try {
            // dbFailOnError makes the update throw, and then commit is not reached. The list is
            // read again below in either case.
            db::Transaktion t(db::workspace());
            mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Dauerbuchungen SET Status = FALSE WHERE Status"), db::dbFailOnError);
            t.commit();
        } catch (const db::Fehler& e) {
            ui::MsgBox(QStringLiteral("Bei der Rücksetzung der Dauerbuchungen sind Fehler aufgetreten!\r\rNr: ") +
                       QString::number(e.nummer) + QStringLiteral("\rBeschreibung: ") + e.beschreibung);
        }
        DatenErmitteln();
    });
    connect(TDBGrid1, &ui::TDBGrid::DblClick, this, [this] { grid1Doppelklick(); });
    // Rows of 802 are left out here; only in the three lists named does a row lead to an account
    // sheet.
    connect(TDBGrid2, &ui::TDBGrid::DblClick, this, [this] {
        if (istListe(m_modus.ListenNr, {705, 706, 1104})) befehl(QStringLiteral("Kontoblatt"));
    });
    connect(TDBGrid1, &ui::TDBGrid::GotFocus, this, [this] { ui::StatusText(m_modus.HilfeText); });
    // After a failed run the rows shown are not what the selections ask for: the band says nothing.
    connect(TDBGrid2, &ui::TDBGrid::GotFocus, this, [this] {
        ui::StatusText(m_auswertungErmittelt ? QStringLiteral("Diese Daten sind ermittelt worden") : QString());
    });
    // From the rows Enter goes to the first selection, and from the computed rows Tab too, either
    // way round; in the table rows Tab stays the grid's own.
    connect(TDBGrid1, &ui::TDBGrid::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn) zurErstenAuswahl(KeyCode);
    });
    connect(TDBGrid2, &ui::TDBGrid::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn || KeyCode == ui::vbKeyTab) zurErstenAuswahl(KeyCode);
    });
}

// Takes the key by reference: a zero tells the grid that the key is used up. If the first
// selection is hidden or disabled, the key keeps its value and the grid treats it as usual.
void StammTabellen::zurErstenAuswahl(int& KeyCode)
{
    // A list without that selection keeps the key in its rows.
    if (!gezeigt(Combo1[0]) || !Combo1[0]->isEnabled()) return;
    KeyCode = 0;
    Combo1[0]->setFocus(Qt::TabFocusReason);
}

// Writes the tag to three places: the visible label, the property "Tag" that drucken reads for its
// selection text, and the member Tag of an input class. A control without a box has no label and
// just gets the tag. The dynamic_cast gives null for controls that lack the input base class, such
// as a combo box.
void StammTabellen::labelSetzen(QWidget* steuerelement, const QString& tag)
{
    if (QLabel* l = m_label.value(steuerelement)) l->setText(ohneMarke(tag));
    steuerelement->setProperty("Tag", tag);
    // The range message and the field help name an input by its Tag.
    if (auto* e = dynamic_cast<ui::EingabeGemeinsam*>(steuerelement)) e->Tag = tag;
}

void StammTabellen::bereichsfehler(QWidget* feld)
{
    // Leaving a field because the window closes raises nothing: the last value taken is kept. A
    // press on the window's own close tool takes the focus from the field before the close
    // arrives, so whether the window is closing is asked once that press has been handled.
    if (m_geschlossen) return;
    // The queued call runs later, when the field may be gone: QPointer then reads as null, and Qt
    // drops the call altogether if the window itself was destroyed. m_geschlossen is tested once
    // more inside for the same delay.
    QPointer<QWidget> f(feld);
    QMetaObject::invokeMethod(
        this,
        [this, f] {
            if (f && !m_geschlossen) ui::ablehnen(f, BereichsfehlerText(f));
        },
        Qt::QueuedConnection);
}

// Hides or shows the whole box, so the label goes with its control; a widget without a box is
// switched directly. The panel is arranged again afterwards, since the set of shown selections
// decides the number of columns.
void StammTabellen::zeigen(QWidget* steuerelement, bool an)
{
    if (QWidget* k = m_kasten.value(steuerelement)) k->setVisible(an);
    else steuerelement->setVisible(an);
    optionenAnordnen();
}

// In their five columns the selections stand as the list has them; where a large font leaves the
// panel too narrow for that, the shown ones go on row by row in fewer columns, in the same order.
// The panel asks only for the room of its widest selection: the window fits the work area.
void StammTabellen::optionenAnordnen()
{
    // Until aufbauen has set the layout and filled m_plaetze there is nothing to arrange.
    auto* panel = qobject_cast<QGridLayout*>(C1Elastic2->layout());
    if (!panel || m_plaetze.isEmpty()) return;
    // The grid layout may answer with a negative spacing when it has no single value of its own;
    // the style's value is taken then.
    const int abstand = panel->horizontalSpacing() >= 0 ? panel->horizontalSpacing()
                                                        : style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, C1Elastic2);
    // A minimum width set on purpose counts before the one the layout suggests.
    const auto mindestbreite = [](const QWidget* w) { return w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width(); };
    // isHidden tells whether a box was switched off, even while the window is not on screen yet;
    // isVisible would be false for all of them then.
    QList<QWidget*> gezeigt;
    for (const auto& [kasten, platz] : std::as_const(m_plaetze))
        if (!kasten->isHidden()) gezeigt << kasten;
    // The room the columns need, each as wide as its widest selection.
    const auto bedarf = [&](int spalten) {
        QList<int> breite(5, 0);
        for (int i = 0; i < m_plaetze.size(); ++i) {
            QWidget* kasten = m_plaetze[i].first;
            // Position among the shown boxes only. With five columns a box counts in its own
            // column; with fewer, the shown ones run on: the seventh (j = 6) in three columns
            // falls into column 0 of the third row.
            const int j = int(gezeigt.indexOf(kasten));
            if (j < 0) continue;
            const int spalte = spalten == 5 ? m_plaetze[i].second.x() : j % spalten;
            breite[spalte] = std::max(breite[spalte], mindestbreite(kasten));
        }
        // A column without a shown box costs neither width nor a gap. Columns of 120, 0 and 80
        // with a spacing of 6 need 206.
        int summe = 0, n = 0;
        for (int b : breite)
            if (b > 0) summe += b, ++n;
        return summe + std::max(0, n - 1) * abstand;
    };
    // Room taken by the breakdown and the gap before it, if it is shown; the selections get what
    // is left.
    int daneben = 0;
    if (QWidget* op = m_kasten.value(OPAufteilung); op && !op->isHidden()) daneben = mindestbreite(op) + abstand;
    const QMargins rand = panel->contentsMargins() + C1Elastic2->contentsMargins();
    const int raum = C1Elastic2->width() - rand.left() - rand.right() - daneben;
    // Before the panel has its room the five columns stand: the window's least height is not that
    // of a panel one selection wide.
    int spalten = 5;
    while (C1Elastic2->isVisible() && spalten > 1 && bedarf(spalten) > raum) --spalten;
    // Set on every run, also when the number of columns stays the same, because the widest shown
    // selection may have changed.
    C1Elastic2->setMinimumWidth(bedarf(1) + daneben + rand.left() + rand.right());
    // Moving boxes makes the layout post a request, which eventFilter answers by coming here
    // again. The equal number of columns ends that circle.
    if (spalten == m_spalten) return;
    m_spalten = spalten;
    // The rows the breakdown will span: three as in the fixed layout, more if the flow needs them.
    // Eight shown boxes in two columns take four.
    int zeilen = 3;
    for (int i = 0; i < m_plaetze.size(); ++i) {
        QWidget* kasten = m_plaetze[i].first;
        QPoint platz = m_plaetze[i].second;
        if (spalten < 5) {
            // A hidden one shares the place of the shown one before it: it takes no room.
            int j = -1;
            // Looks back from the box to the nearest shown one. Of A, B, C, D with C hidden and
            // two columns, C gets j = 1 and shares B's place, while D with j = 2 starts the next
            // row. With none shown before it, the place is 0.
            for (int k = i; k >= 0 && j < 0; --k) j = int(gezeigt.indexOf(m_plaetze[k].first));
            platz = QPoint(std::max(0, j) % spalten, std::max(0, j) / spalten);
            zeilen = std::max(zeilen, platz.y() + 1);
        }
        panel->removeWidget(kasten);
        panel->addWidget(kasten, platz.y(), platz.x());
    }
    // Columns no longer used lose their stretch, or they would keep taking a share of the width
    // while empty.
    for (int spalte = 0; spalte < 5; ++spalte) panel->setColumnStretch(spalte, spalte < spalten ? 1 : 0);
    if (QWidget* op = m_kasten.value(OPAufteilung)) {
        panel->removeWidget(op);
        panel->addWidget(op, 0, 5, zeilen, 1);
    }
}

// Asks the box, not the control: zeigen hides the box, and the control inside would still report
// itself as not hidden.
bool StammTabellen::gezeigt(const QWidget* steuerelement) const
{
    const QWidget* k = m_kasten.value(steuerelement);
    return k ? !k->isHidden() : !steuerelement->isHidden();
}

// To be called before the window is shown. The list's default sort goes in as the extended sort
// but switched off; DatenErmitteln replaces both with the stored setting if there is one.
void StammTabellen::Daten(int nr)
{
    m_modus = listenModus(nr);
    m_sort = Sortierzustand{m_modus.SortFeld, m_modus.SortRichtung, m_modus.VorgabeSortierung, false};
}

// Narrows list 1105 to one account. It must come before the window is shown: laden puts the
// account into the number range ahead of the first query, and the selections are stored and read
// separately for this use.
void StammTabellen::DatenOPAufteilung(const QString& SuchKto, const QString& SuchOPKtoInfo)
{
    m_suchKto = SuchKto;
    m_suchOPKtoInfo = SuchOPKtoInfo;
}

db::Recordset StammTabellen::liste() const { return Data1->Recordset(); }

// A computed list counts the rows of its last successful run. For a bound list RecordCount is the
// full number only because DatenErmitteln has read the recordset to its end.
int StammTabellen::zeilenAnzahl() const
{
    if (m_modus.Art == Gridart::Array) return int(m_auswertung.zeilen.size());
    db::Recordset rs = Data1->Recordset();
    if (rs.isNothing()) return 0;
    return rs.RecordCount();
}

// --- Set-up -----------------------------------------------------------------------------------

void StammTabellen::laden()
{
    // Runs once, from the first showEvent. The order matters: controls first, then the stored
    // choices, then the query that depends on both, and the toolbar last.
    if (m_geladen) return;
    m_geladen = true;
    ui::Sanduhr sanduhr;
    const int nr = m_modus.ListenNr;
    setWindowTitle(m_modus.Titel);
    if (const QIcon icon = GrafikSymbol(m_modus.Symbol + QStringLiteral("32.ico")); !icon.isNull()) setWindowIcon(icon);
    for (ui::TDBDate* d : VonBisDatum) {
        zeigen(d, false);
        d->setValue(QVariant());
    }
    // The caption of the number range comes from the list, as does the field it is compared with.
    labelSetzen(NrVonBis, m_modus.NummernLabel);
    auswahlEinrichten();
    if (nr == 1105 && !m_suchKto.isEmpty()) {
        // The title is changed before gespeicherteLesen, which passes it on to find the stored
        // selections; auswahlSpeichern uses the window's title too.
        setWindowTitle(QStringLiteral("OP-Einzelaufschlüsselung"));
        NrVonBis->setText(m_suchKto);
    }
    gespeicherteLesen();

    // A list without a table has no saved queries to offer.
    if (m_modus.Tabelle.isEmpty()) zeigen(NrSuchvorlage, false);
    else suchvorlagenLaden();

    // Computed lists use the second grid. The record bar, the extended sort and selective printing
    // belong to the bound one and go with it.
    const bool array = m_modus.Art == Gridart::Array;
    TDBGrid1->setVisible(!array);
    SSDBData1->setVisible(!array);
    SortErweiterung->setVisible(!array);
    TDBGrid2->setVisible(array);
    if (array) zeigen(SelektivDruck, false);
    else zeigen(SelektivDruck, !istListe(nr, {801, 1202, 1203}));

    // The program font before the first rows: the columns are measured in it.
    SchriftEinrichten(this);
    // The toolbar does not exist yet, so the update of its tools inside this call finds none. That
    // is why it is repeated after symbolleisteAufbauen.
    DatenErmitteln();
    QPalette p = SSDBData1->palette();
    p.setColor(QPalette::Window, vbFarbe(programm().ProgrammOptionen.VideoleisteFarbeHintergrund));
    p.setColor(QPalette::WindowText, vbFarbe(programm().ProgrammOptionen.VideoleisteFarbeText));
    SSDBData1->setAutoFillBackground(true);
    SSDBData1->setPalette(p);
    symbolleisteAufbauen();
    symbolleisteAktualisieren(false);
}

// Prepares the panel for the list number: entries, start values, captions and which controls are
// shown. It runs before m_aktiviert is set, so none of the values put in here starts a query.
void StammTabellen::auswahlEinrichten()
{
    const int nr = m_modus.ListenNr;
    const Geschaeftsjahr gj = mandant().geschaeftsjahr();
    const int jahr = mandant().AktuellesBuchungsjahr;
    for (int i = 0; i < 2; ++i) {
        const Auswahlbox b = auswahlbox(nr, i);
        QComboBox* c = Combo1[i];
        const QSignalBlocker sperre(c);
        c->clear();
        switch (b.art) {
        case Auswahlart::Keine:
            // A box that is not used still gets its one entry, which becomes the current one, so
            // code that reads the index finds 0 and not -1.
            c->addItem(QStringLiteral("Alle"));
            zeigen(c, false);
            continue;
        case Auswahlart::Fest:
            c->addItem(QStringLiteral("Alle"));
            c->addItems(b.eintraege);
            break;
        case Auswahlart::Gebaeude:
            c->addItem(QStringLiteral("Alle"));
            // The building's Nr travels as item data beside the visible name, and the query and
            // print use that. "Alle" has no item data.
            try {
                db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Objekt ORDER BY GebäudeNr"),
                                                                          db::dbOpenDynaset, db::dbReadOnly);
                for (; !rs.Eof(); rs.MoveNext())
                    c->addItem(rs.Fields(QStringLiteral("Suchname")).Value().toString(), rs.Fields(QStringLiteral("Nr")).Value());
            } catch (const db::Fehler&) {
                // without buildings the box offers "Alle" alone
            }
            break;
        case Auswahlart::Zeitraum:
            c->addItems(periodenEintraege(jahr, gj));
            break;
        case Auswahlart::Sonder:
            c->addItems(b.eintraege);
            break;
        case Auswahlart::Monate:
            c->addItems(monatsEintraege(i == 0, gj));
            break;
        }
        c->setCurrentIndex(0);
        labelSetzen(c, b.tag);
        c->setToolTip(b.tooltip);
        zeigen(c, true);
    }
    // The lists with a period box start on the fiscal year of the booking year.
    if (auswahlbox(nr, 0).art == Auswahlart::Zeitraum || nr == 1104) {
        // Sets the shared period that zeitraum() returns, so it has to come before the dates are
        // taken from there.
        GeschaeftsjahrSetzen(jahr);
        for (int i = 0; i < 2; ++i) {
            VonBisDatum[i]->setValue(i == 0 ? zeitraum().ZeitraumVon : zeitraum().ZeitraumBis);
            zeigen(VonBisDatum[i], true);
        }
        // The standing bookings stay within the fiscal year: the inputs refuse dates outside it.
        if (nr == 802)
            for (ui::TDBDate* d : VonBisDatum) {
                d->setMinDate(zeitraum().ZeitraumVon);
                d->setMaxDate(zeitraum().ZeitraumBis);
            }
    }
    if (nr == 1202 || nr == 1203) {
        for (int i = 0; i < 2; ++i) {
            zeigen(VonBisDatum[i], true);
            labelSetzen(VonBisDatum[i], QStringLiteral("\\2Fällig ") + (i == 0 ? QStringLiteral("von") : QStringLiteral("bis")));
            VonBisDatum[i]->setToolTip(QStringLiteral("Fälligkeitsdatum ") + (i == 0 ? QStringLiteral("von") : QStringLiteral("bis")));
        }
        // The dunning list opens on what is due up to today, with no lower limit; 1203 opens with
        // both dates empty.
        if (nr == 1202) VonBisDatum[1]->setValue(Heute());
    }
    for (const Kontrollkaestchen& k : kontrollkaestchen(nr)) {
        ui::Vx3dCheck* box = Vx3dCheck1[k.index];
        box->setCaption(k.caption);
        box->setToolTip(k.tooltip);
        box->Tag = k.tag;
        zeigen(box, true);
    }
    if (istListe(nr, {801, 802})) {
        // Has to run before belegkreislauf() is used below. The start number is offered only if
        // the option is on and the active index lies inside the vector; otherwise the field stays
        // empty for typing.
        BelegkreislaufLesenSchreiben(false);
        const int aktiv = mandant().MandantOptionen.AktuellerBelegkreislauf;
        if (mandant().MandantOptionen.Beleghoch && aktiv >= 0 && aktiv < int(belegkreislauf().Belegkreislaeufe.size())) {
            QVariant letzte = belegkreislauf().Belegkreislaeufe[size_t(aktiv)];
            StartbelegNr->setText(Hochzaehlen(letzte).toString());
        }
        zeigen(StartbelegNr, true);
    }
    for (const Optionsgruppe& g : optionsgruppen(nr)) {
        QWidget* w = m_optionen[g.index];
        // The button's id is the position of its option, and that number is what the calculation
        // reads and the settings store. The order of the options therefore must not change without
        // regard to stored values.
        for (int k = 0; k < g.optionen.size(); ++k) {
            auto* knopf = new QRadioButton(g.optionen[k], w);
            w->layout()->addWidget(knopf);
            SSDBOptSet1[g.index]->addButton(knopf, k);
        }
        // Sets a defined start, which a stored option may replace in gespeicherteLesen.
        SSDBOptSet1[g.index]->button(0)->setChecked(true);
        labelSetzen(w, g.tag.section(QLatin1Char('|'), 0, 0));
        w->setToolTip(g.tooltip);
        zeigen(w, true);
    }
    if (nr == 705) {
        // The evaluation takes no number range; its kinds follow the saved searches, its switches
        // come after them.
        zeigen(NrVonBis, false);
        // Links the radio buttons one after another behind the saved queries. They exist only
        // since the loop above, so the order set in aufbauen could not include them.
        QWidget* vorher = NrSuchvorlage;
        for (QButtonGroup* g : SSDBOptSet1)
            for (QAbstractButton* b : g->buttons()) {
                setTabOrder(vorher, b);
                vorher = b;
            }
        setTabOrder(vorher, Vx3dCheck1[0]);
        setTabOrder(Vx3dCheck1[0], Vx3dCheck1[1]);
    }
    if (nr == 1103) zeigen(SerienEmail, true);
    if (nr == 1105) {
        if (!m_suchKto.isEmpty()) Combo1[1]->setCurrentIndex(0);
        const QStringList arten = opArten();
        // Seven rows of kind, amount and open rest. The kinds are written once here;
        // opAufteilungErmitteln fills the other two columns and drucken reads all three.
        m_opAufteilung.assign(7, {});
        for (int r = 0; r < 7; ++r) {
            m_opAufteilung[r][0] = arten[r];
            OPAufteilung->setItem(r, 0, new QTableWidgetItem(arten[r]));
        }
        zeigen(OPAufteilung, true);
        // The breakdown takes the room up to its own width before the selections grow.
        if (auto* panel = qobject_cast<QGridLayout*>(C1Elastic2->layout())) panel->setColumnStretch(5, 100);
    }
    if (nr == 1202) zeigen(Zahlungsfrist, true);
    if (nr == 1203) {
        Command1->setText(QStringLiteral("Übergabe QX-DTA"));
        Command1->setToolTip(QStringLiteral("Zahlungen an QX-DTA übergeben"));
        // The button appears only if an export callback has been registered.
        zeigen(Command1, bool(listendienste().dtaExport));
    }
    if (nr == 802) {
        Command1->setText(QStringLiteral("Gebucht-Status zurücksetzen"));
        Command1->setToolTip(QStringLiteral("Für alle Dauerbuchungen den Gebucht-Status zurücksetzen"));
        zeigen(Command1, true);
    }
}

// Counterpart of auswahlSpeichern. Check boxes and radio buttons are connected by their click
// signals, so setting them is silent; the combo boxes need blockers.
void StammTabellen::gespeicherteLesen()
{
    const int nr = m_modus.ListenNr;
    const ListenAuswahl a = auswahlLesen(nr, windowTitle(), !m_suchKto.isEmpty());
    for (auto it = a.kaestchen.begin(); it != a.kaestchen.end(); ++it) Vx3dCheck1[it.key()]->setValue(it.value());
    for (auto it = a.optionen.begin(); it != a.optionen.end(); ++it)
        if (QAbstractButton* b = SSDBOptSet1[it.key()]->button(it.value())) b->setChecked(true);
    if (a.monate) {
        const QSignalBlocker s0(Combo1[0]), s1(Combo1[1]);
        // Months are stored counting from one, the boxes count from zero: a stored 3 selects index
        // 2. A number outside the box leaves it without a selection.
        Combo1[0]->setCurrentIndex(a.monate->first >= 1 && a.monate->first <= Combo1[0]->count() ? a.monate->first - 1 : -1);
        Combo1[1]->setCurrentIndex(a.monate->second >= 1 && a.monate->second <= Combo1[1]->count() ? a.monate->second - 1 : -1);
    }
    if (a.opStatus) {
        const QSignalBlocker s(Combo1[1]);
        // Here a number out of range falls back to the first entry.
        Combo1[1]->setCurrentIndex(*a.opStatus >= 0 && *a.opStatus < Combo1[1]->count() ? *a.opStatus : 0);
    }
    if (a.zahlungsfrist) Zahlungsfrist->setValue(*a.zahlungsfrist);
}

// Stores what the panel shows when the window closes. Only check boxes that are shown and have a
// tag are kept, a group without a checked button counts as 0, and months go out counted from one.
void StammTabellen::auswahlSpeichern()
{
    const int nr = m_modus.ListenNr;
    ListenAuswahl a;
    for (const Kontrollkaestchen& k : kontrollkaestchen(nr))
        if (gezeigt(Vx3dCheck1[k.index]) && !k.tag.isEmpty()) a.kaestchen.insert(k.index, Vx3dCheck1[k.index]->Value());
    for (const Optionsgruppe& g : optionsgruppen(nr)) a.optionen.insert(g.index, std::max(0, SSDBOptSet1[g.index]->checkedId()));
    if (nr == 705 || nr == 706) a.monate = qMakePair(Combo1[0]->currentIndex() + 1, Combo1[1]->currentIndex() + 1);
    if (nr == 1105) a.opStatus = Combo1[1]->currentIndex();
    if (nr == 1202) a.zahlungsfrist = zahlungsfristTage();
    // A failure to write the settings is passed over, so it cannot keep the window from closing.
    vb::weiterBeiFehler([&] { auswahlSchreiben(nr, windowTitle(), !m_suchKto.isEmpty(), a); });
}

// The statement of a saved query is the item data of its entry, which selektion reads. The first
// entry carries an empty one and thus means no saved query. The list drops down with at least one
// line, whatever the program option says.
void StammTabellen::suchvorlagenLaden()
{
    const QSignalBlocker sperre(NrSuchvorlage);
    NrSuchvorlage->clear();
    NrSuchvorlage->addItem(kKeineAnfrage, QString());
    gridkit::Filtervorlagen vorlagen;
    if (vorlagen.laden(mandant().Hauptdatenbank, m_modus.Tabelle))
        for (const gridkit::Suchanfrage& s : vorlagen.eintraege()) NrSuchvorlage->addItem(s.Suchname, s.SQLBefehl);
    vorlagen.schliessen();
    NrSuchvorlage->setMaxVisibleItems(std::max(1, std::min(programm().ProgrammOptionen.MaximalZeilenSuchlisten, NrSuchvorlage->count())));
    NrSuchvorlage->setCurrentIndex(0);
}

void StammTabellen::symbolleisteAufbauen()
{
    // The text of the toolbar has entries parted by "|" and fields parted by ";": name, caption,
    // icon, tooltip, keys. An empty entry is a separator, an empty caption or icon falls back to
    // the name. "Suchen;;;;F3" thus gives a tool Suchen with the icon Suchen16.ico.
    ActiveBar21->clear();
    const QStringList eintraege = symbolleistenText(m_modus.ListenNr).split(QLatin1Char('|'));
    for (const QString& e : eintraege) {
        if (e.isEmpty()) {
            ActiveBar21->addSeparator();
            continue;
        }
        const QStringList f = e.split(QLatin1Char(';'));
        const QString name = f.value(0);
        QString caption = f.value(1);
        if (caption.isEmpty()) caption = name;
        auto* a = ActiveBar21->addAction(caption);
        // The object name is the key by which tool() and befehl find the action, whatever caption
        // it shows.
        a->setObjectName(name);
        a->setToolTip(f.value(3));
        // The fifth field: the tool's keys, several separated by ",".
        QList<QKeySequence> tasten;
        for (const QString& k : f.value(4).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const QKeySequence s = toolbar::kuerzelLesen(k); !s.isEmpty()) tasten << s;
        a->setShortcuts(tasten);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (const QIcon icon = GrafikSymbol((f.value(2).isEmpty() ? name : f.value(2)) + QStringLiteral("16.ico")); !icon.isNull())
            a->setIcon(icon);
        connect(a, &QAction::triggered, this, [this, name] { befehl(name); });
    }
}

// Gives null if the list has no such tool, and callers test for it; the separators have no name of
// their own to be found by.
QAction* StammTabellen::tool(const QString& name) const
{
    for (QAction* a : ActiveBar21->actions())
        if (a->objectName() == name) return a;
    return nullptr;
}

QList<QAction*> StammTabellen::tools() const
{
    QList<QAction*> r;
    for (QAction* a : ActiveBar21->actions())
        if (!a->isSeparator()) r << a;
    return r;
}

// Sets the tools by whether there are rows. `alle` is passed to the general rule and also makes
// the tools visible; closeEvent uses it for an empty list. The exceptions for single lists come
// after the loop, because it would overwrite them.
void StammTabellen::symbolleisteAktualisieren(bool alle)
{
    bool zeilen = true;
    db::Recordset rs = Data1->Recordset();
    if (m_modus.Art == Gridart::Array) {
        ui::XArrayDB* a = TDBGrid2->Array();
        // The array counts its rows from one, so an upper bound of 0 means empty.
        zeilen = a && a->UpperBound(1) > 0;
    } else if (!rs.isNothing()) {
        zeilen = !(rs.Bof() && rs.Eof());
    }
    for (QAction* a : tools()) {
        a->setEnabled(werkzeugFreigegeben(a->objectName(), zeilen, alle));
        if (alle) a->setVisible(true);
    }
    // Stricter than `zeilen` above, which stays true while there is no recordset at all; here one
    // must be open and hold a row.
    const bool hatZeilen = m_modus.Art == Gridart::Gebunden && !rs.isNothing() && !(rs.Bof() && rs.Eof());
    // Vouchers can be printed only from the ungrouped invoice book; a grouped row stands for
    // several bookings.
    if (m_modus.ListenNr == 1106)
        if (QAction* t = tool(QStringLiteral("Belegdruck"))) t->setEnabled(hatZeilen && Combo1[1]->currentIndex() < 1);
    // Choice 4 is the crosstab, whose columns depend on the data; its print tool stays off.
    if (m_modus.ListenNr == 1301)
        if (QAction* t = tool(QStringLiteral("Drucken"))) t->setEnabled(hatZeilen && Combo1[1]->currentIndex() != 4);
    if (m_modus.ListenNr == 1203) Command1->setEnabled(hatZeilen);
    if (!m_sonder.suchen)
        if (QAction* t = tool(QStringLiteral("Suchen"))) t->setEnabled(false);
}

// --- The query --------------------------------------------------------------------------------

Selektion StammTabellen::selektion() const
{
    // A snapshot of the panel for the functions that form the statement, so these need not know
    // any control. An empty date becomes an invalid QDate, and whether a box is shown is passed
    // along with its index.
    Selektion s;
    for (int i = 0; i < 2; ++i) {
        s.box[i] = Combo1[i]->currentIndex();
        s.itemData[i] = Combo1[i]->currentData();
        s.boxAktiv[i] = gezeigt(Combo1[i]);
    }
    s.suchsql = m_suche.suchsql;
    s.filterText = m_filterText;
    s.gespeicherteSuche = NrSuchvorlage->currentData().toString();
    s.kaestchen0 = Vx3dCheck1[0]->Value() == 1;
    s.nummern = NrVonBis->text();
    s.nummernAktiv = NrVonBis->isEnabled();
    for (int i = 0; i < 2; ++i) {
        const QVariant w = VonBisDatum[i]->Value();
        (i == 0 ? s.von : s.bis) = w.isValid() && !w.isNull() ? w.toDate() : QDate();
    }
    return s;
}

// The run behind nearly every change of a selection. It forms the statement from mode, panel and
// sort, opens it, and only then exchanges the rows, so a statement that fails leaves the old list
// on screen. The first run for a layout also sets up the columns; later ones keep them.
void StammTabellen::DatenErmitteln()
{
    ui::Sanduhr sanduhr;
    // The focus is remembered and given back at the end if the new rows have moved it. While the
    // grid itself asks for the run, it stays with the grid.
    QWidget* aktiv = m_aktiviert ? QApplication::focusWidget() : nullptr;
    const int nr = m_modus.ListenNr;
    if (m_modus.Art == Gridart::Array) {
        auswertungErmitteln();
        if (m_aktiviert && !m_gridEreignis && aktiv && aktiv != QApplication::focusWidget()) aktiv->setFocus();
        return;
    }
    // 404: the fixed condition follows its check box; a changed serial-mail box likewise.
    Selektion s = selektion();
    // A saved query that does not pass is dropped and its box set back without a signal; the run
    // goes on without it.
    if (!s.gespeicherteSuche.isEmpty() && !gridkit::bedingungPruefenMelden(s.gespeicherteSuche)) {
        const QSignalBlocker sperre(NrSuchvorlage);
        NrSuchvorlage->setCurrentIndex(0);
        s.gespeicherteSuche.clear();
    }

    // Stays true unless LayoutLaden finds a stored layout. Loading comes before the statement is
    // formed, because it is handed the sort field and direction that the statement uses.
    bool nichtGeladen = true;
    if (m_ersteAbfrage) {
        LayoutLaden(TDBGrid1, m_modus.Titel, m_sort.sortFeld, m_sort.sortRichtung, nichtGeladen);
        m_layoutGeladen = !nichtGeladen;
        if (m_sonderNeu) {
            // The special list brings its own sort.
        } else if (const auto gespeichert = erwSortierungLesen(m_modus.Titel)) {
            m_sort.erwAn = gespeichert->an;
            m_sort.erwSortierung = gespeichert->text;
        }
    }
    vorgabeSortierungAnwenden(m_modus, m_sort);
    // Later runs take the field from the grid object, which knows the last heading clicked. On a
    // first run it still holds the field of the previous layout, so m_sort counts then.
    if (!m_ersteAbfrage && m_grid) m_sort.sortFeld = m_grid->GridSortFeld();

    const Abfrage a = abfrageBilden(m_modus, s, m_sort);
    // The message waits until the window is active; the statement is run in either case.
    if (!a.fehlerwert.isEmpty() && m_aktiviert) {
        ui::MsgBox(QStringLiteral("Die Von-Bis-Selektion \"") + a.fehlerwert + QStringLiteral("\" ist keine Nummer.\r\r"
                                                                                              "Bitte korrigieren Sie die Eingabe."));
    }
    db::Recordset rs;
    try {
        // The mode's lock value 4 stands for a read-only recordset; other values are passed on as
        // they are.
        const int sperre = m_modus.Satzsperre == 4 ? db::dbReadOnly : m_modus.Satzsperre;
        rs = mandant().Hauptdatenbank.OpenRecordset(a.sql, db::dbOpenDynaset, db::dbSeeChanges, sperre);
    } catch (const db::Fehler& e) {
        ui::MsgBox(QStringLiteral("Fehler beim Ermitteln der Daten!\rNr: ") + QString::number(e.nummer) +
                   QStringLiteral("\rBeschreibung: ") + e.beschreibung + QStringLiteral("\r\r") + a.sql);
        symbolleisteAktualisieren(false);
        return;
    }
    // Taken over only after the statement has opened, so export, F5 search and dunning run work
    // with the one whose rows are shown.
    m_sql = a.sql;
    m_bedingung = a.bedingung;
    // Holding the fields lets the columns, with the user's widths and order, outlive the
    // rebinding. On a first run without a stored layout they are to be built anew.
    if (!m_ersteAbfrage || m_layoutGeladen) TDBGrid1->HoldFields();
    Data1->setRecordset(rs);
    TDBGrid1->ReBind();
    bool einpassen = false;
    // The special choices of 1106 and 1301 have columns of their own, so the choice goes into the
    // number of the column set.
    const int liste = spaltenListe(nr, istListe(nr, {1106, 1301}) ? Combo1[1]->currentIndex() : 0);
    if (m_ersteAbfrage) {
        // The record bar names the row the list opens on, not only the rows moved to later.
        if (!m_modus.AnzeigeFeld.isEmpty()) SSDBData1->setDataField(m_modus.AnzeigeFeld);
        if (nichtGeladen) {
            GridSpaltenEinrichten(liste, rs, TDBGrid1, m_sort.sortFeld, m_sort.sortRichtung, true, false, 0);
            einpassen = true;
        }
        TDBGrid1->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
        TDBGrid1->setFilterBar(true);
        TDBGrid1->setMarqueeStyle(3);
        NegativRotSetzen(TDBGrid1, rs);
        if (nr == 801) TDBGrid1->setMultiSelect(1);
        // A special choice sets m_ersteAbfrage again while m_grid lives on. The signals are
        // connected only for a new object; connected twice, one click on a heading would run the
        // query twice.
        const bool neu = !m_grid;
        if (neu) m_grid = new clsGrid(this);
        m_grid->theGrid(TDBGrid1, rs, m_sort.sortFeld, m_sort.sortRichtung, m_modus.Titel, m_modus.HilfeText, true);
        if (neu) connect(m_grid, &clsGrid::GridNeuSortieren, this, [this] {
            m_filterText = m_grid->FilterSuchText();
            m_sort.sortFeld = m_grid->GridSortFeld();
            m_sort.sortRichtung = m_grid->GridSortRichtung();
            // A click on a heading replaces the extended sort, which stays defined but switched
            // off.
            m_sort.erwAn = false;
            DatenErmitteln();
        });
        if (neu) connect(m_grid, &clsGrid::GridNeuSelektieren, this, [this] {
            m_filterText = m_grid->FilterSuchText();
            m_sort.sortFeld = m_grid->GridSortFeld();
            // Marks the run as asked for by the filter, so DatenErmitteln leaves the focus where
            // the user is typing.
            m_gridEreignis = true;
            DatenErmitteln();
            m_gridEreignis = false;
        });
    } else if (m_grid) {
        m_grid->theGridRs(rs, m_modus.Titel);
    }
    // Reads to the last row, since the recordset's count covers only the rows visited so far.
    RecordsetVollstaendigLaden(rs);
    // The rows are new: no mark of the old ones stays.
    if (nr == 801) TDBGrid1->SelBookmarks().Clear();

    // Sort marking and the stored extended sort.
    if (m_sort.erwSortierung.isEmpty()) m_sort.erwAn = false;
    // The sorted heading is marked only when the plain sort is in force; otherwise all headings
    // get the normal style back, or an old mark would remain.
    if (!m_sort.erwAn && !m_modus.OhneSortAnzeige) {
        // Copies are passed, so m_sort keeps its values whatever the call does with its arguments.
        QString feld = m_sort.sortFeld, richtung = m_sort.sortRichtung;
        SortStileSetzen(TDBGrid1, feld, richtung);
    } else {
        for (int i = 0; i < TDBGrid1->spaltenAnzahl(); ++i) TDBGrid1->spalte(i)->HeadingStyle = QStringLiteral("Heading");
    }
    // Without a saved layout a list opens with the widths its settings give, as shares of its width,
    // its figures whole; a list without widths of its own shows numbers and names whole (a quarter
    // of the screen at most), every column in view, the sorted heading beside its marks; the address
    // list shows its addresses whole and scrolls.
    if (einpassen) {
        // A quarter of the screen, but at least 300 pixels: 1920 gives 480, 1000 gives 300.
        // Without a screen it is 300 as well.
        const int grenze = std::max(300, screen() ? screen()->availableGeometry().width() / 4 : 300);
        if (nr == 1103) SpaltenNachInhaltVerbreitern(TDBGrid1, grenze);
        else if (GridEigeneBreiten(liste, 0)) SpaltenAnteileImRaum(TDBGrid1, grenze);
        else SpaltenImRaumNachInhalt(TDBGrid1, grenze);
    }
    SortErweiterung->setText(QStringLiteral("Erweiterte Sortierung: ") + (m_sort.erwAn ? QStringLiteral("Ein") : QStringLiteral("Aus")) +
                             QStringLiteral("\r\n") +
                             (m_sort.erwSortierung.isEmpty() ? QStringLiteral("<nicht festgelegt>") : m_sort.erwSortierung));
    // Written after each successful run, with failures passed over. The key is the title, which
    // the special choices change, so each keeps its own setting.
    vb::weiterBeiFehler([&] { erwSortierungSchreiben(m_modus.Titel, {m_sort.erwAn, m_sort.erwSortierung}); });

    // List 1105 forms its footers together with the breakdown in one pass; the other lists sum
    // their columns only if footers are shown.
    if (nr == 1105) opAufteilungErmitteln();
    else if (TDBGrid1->ColumnFooters()) SpaltenSummenRecordset(rs, TDBGrid1);

    symbolleisteAktualisieren(false);
    // Cleared only here, at the end of a successful run. If the statement could not be opened, the
    // next run still counts as the first and sets up the columns.
    m_ersteAbfrage = false;
    m_sonderNeu = false;
    if (m_aktiviert && !m_gridEreignis && aktiv && aktiv != QApplication::focusWidget()) aktiv->setFocus();
}

// The kinds and the amounts each take a third of the breakdown's width, the open rests the room
// left.
void StammTabellen::opAufteilungBemessen()
{
    if (m_modus.ListenNr != 1105) return;
    // While the flag is set, the resize handler ignores these widths. At 600 pixels the first two
    // columns get 198 each, and the call below, with -1 for no column moved by hand, gives the
    // third what the visible area leaves.
    m_aufteilungBemessen = true;
    for (int c = 0; c < 2; ++c) OPAufteilung->setColumnWidth(c, int(0.33 * OPAufteilung->width()));
    m_aufteilungBemessen = false;
    opAufteilungRest(-1);
}

// The open rests take the room the kinds and the amounts leave, at least that of the cut mark;
// a column widened by hand (`geaendert`) gives way for it.
void StammTabellen::opAufteilungRest(int geaendert)
{
    // With 400 pixels of room, a least width of 30 and a second column of 200, a first column
    // dragged to 300 is cut back to 170, and the third keeps its 30. 1 - geaendert is the other of
    // the first two columns.
    QHeaderView* kopf = OPAufteilung->horizontalHeader();
    const int mindest = kopf->minimumSectionSize();
    const int raum = OPAufteilung->viewport()->width();
    if (geaendert >= 0 && kopf->sectionSize(0) + kopf->sectionSize(1) + mindest > raum)
        kopf->resizeSection(geaendert, std::max(mindest, raum - mindest - kopf->sectionSize(1 - geaendert)));
    kopf->resizeSection(2, std::max(mindest, raum - kopf->sectionSize(0) - kopf->sectionSize(1)));
}

void StammTabellen::opAufteilungErmitteln()
{
    // One pass over the rows forms two results: the sums of the currency columns for the footers
    // and the amounts and open rests by kind for the breakdown. Called for another list it does
    // nothing.
    if (m_modus.ListenNr != 1105) return;
    for (auto& z : m_opAufteilung) z[1] = z[2] = QVariant::fromValue(vb::Currency());
    std::vector<vb::Currency> betrag(7), offen(7);
    db::Recordset rs = Data1->Recordset();
    QMap<QString, vb::Currency> summen;
    if (!rs.isNothing() && !(rs.Bof() && rs.Eof())) {
        // The loop runs on a clone, so the current row of the grid and the record bar does not
        // move.
        db::Recordset kopie = rs.Clone();
        kopie.MoveFirst();
        for (; !kopie.Eof(); kopie.MoveNext()) {
            for (int f = 0; f < kopie.Fields().Count(); ++f) {
                const db::Field feld = kopie.Fields(f);
                if (feld.Type() != db::dbCurrency) continue;
                const QVariant w = feld.Value();
                // An empty amount counts as zero.
                summen[feld.Name()] += w.isValid() && !w.isNull() ? vb::CCur(w) : vb::Currency();
            }
            // Rows of the breakdown are numbered from one. A kind that belongs to none of them is
            // left out of the breakdown, yet its amounts are already in the column sums above.
            const int r = opArtZeile(kopie.Fields(QStringLiteral("OPHausVorgang")).Value().toString());
            if (r < 1) continue;
            const QVariant b = kopie.Fields(QStringLiteral("Betrag")).Value();
            const QVariant o = kopie.Fields(QStringLiteral("Rest")).Value();
            betrag[r - 1] += b.isValid() && !b.isNull() ? vb::CCur(b) : vb::Currency();
            offen[r - 1] += o.isValid() && !o.isNull() ? vb::CCur(o) : vb::Currency();
        }
        kopie.Close();
    }
    for (int r = 0; r < 7; ++r) {
        m_opAufteilung[r][1] = QVariant::fromValue(betrag[r]);
        m_opAufteilung[r][2] = QVariant::fromValue(offen[r]);
        for (int c = 1; c <= 2; ++c) {
            const vb::Currency w = c == 1 ? betrag[r] : offen[r];
            // A zero is shown as an empty cell and a negative amount in red, while m_opAufteilung
            // keeps the exact value for the print. The table owns the new item and deletes the one
            // it replaces.
            auto* item = new QTableWidgetItem(w == vb::Currency() ? QString() : vb::Format(QVariant::fromValue(w), QStringLiteral("#,##0.00")));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (w < vb::Currency()) item->setForeground(QColor(255, 0, 0));
            OPAufteilung->setItem(r, c, item);
        }
    }
    for (int i = 0; i < TDBGrid1->spaltenAnzahl(); ++i) {
        ui::Column* c = TDBGrid1->spalte(i);
        // Only columns with a currency field have a sum; other footers stay as they are. The
        // column's own number format is used before the general one.
        if (!summen.contains(c->DataField())) continue;
        const vb::Currency s = summen.value(c->DataField());
        c->setFooterText(s == vb::Currency() ? QString() : vb::Format(QVariant::fromValue(s), c->NumberFormat.isEmpty() ? QStringLiteral("#,##0.00") : c->NumberFormat));
    }
}

// --- Events -----------------------------------------------------------------------------------

void StammTabellen::showEvent(QShowEvent* e)
{
    // Loading comes before the base class shows the window, so it appears with its rows. laden has
    // its own guard, because a show event can come more than once. m_aktiviert is set last: from
    // then on a change in the panel runs the query.
    laden();
    QWidget::showEvent(e);
    if (!m_aktiviert) {
        if (TDBGrid1->isVisible()) TDBGrid1->setFocus();
        else TDBGrid2->setFocus();
        if (!m_auswertung.caption.isEmpty()) setWindowTitle(m_auswertung.caption);
        else if (m_modus.JahrImTitel) setWindowTitle(m_modus.Titel + QLatin1Char(' ') + QString::number(m_modus.Jahr));
        m_aktiviert = true;
    }
}

void StammTabellen::closeEvent(QCloseEvent* e)
{
    if (!m_geschlossen) {
        // Set first, so that a range message already on its way stays silent while the window
        // closes. It also keeps this block from running twice.
        m_geschlossen = true;
        // A term typed and not yet left counts when it is one; a refused one leaves the last taken.
        if (gezeigt(Zahlungsfrist))
            if (const std::optional<double> tage = Zahlungsfrist->textWert()) Zahlungsfrist->setValue(*tage);
        if (zeilenAnzahl() == 0) symbolleisteAktualisieren(true);
        for (const char* t : {"Suchen", "Belegdruck"})
            if (QAction* a = tool(QString::fromUtf8(t))) a->setEnabled(true);
        // Comes after the payment term was taken over, so a value just typed is stored too.
        auswahlSpeichern();
        ui::StatusText(QString());
    }
    QWidget::closeEvent(e);
}

void StammTabellen::keyPressEvent(QKeyEvent* e)
{
    // Gets the keys the focused control has not used up. Escape and F3 go through befehl and so
    // obey the state of their tools; F2, F5 and F11 act directly.
    switch (e->key()) {
    case Qt::Key_Escape:
        befehl(QStringLiteral("Schließen"));
        return;
    case Qt::Key_F2:
        gridkit::RechnerAufrufen(this, false);
        return;
    case Qt::Key_F3:
        befehl(QStringLiteral("Suchen"));
        return;
    case Qt::Key_F5:
        f5Suche();
        return;
    case Qt::Key_F11:
        NaechstesFensterAktivieren(this);
        return;
    case Qt::Key_R:
        if (e->modifiers() & Qt::ControlModifier) {
            // Read for the selection as shown: what was typed is taken over first, a refused
            // entry keeps the list.
            if (eingabeUebernehmen()) DatenErmitteln();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

// Watches the panel, the sort label, the breakdown and the inputs. It handles the widths that
// depend on a resize, the context menu, clicks on the label, and the remembering and checking of
// an entry as the focus comes and goes.
bool StammTabellen::eventFilter(QObject* o, QEvent* e)
{
    // The breakdown is half as wide as the options and 300 twips more, where the selections beside
    // it leave that room.
    if (o == C1Elastic2 && e->type() == QEvent::Resize && m_modus.ListenNr == 1105)
        OPAufteilung->setMaximumWidth(C1Elastic2->width() / 2 + ui::twipsZuPixelX(300));
    // Another width or another font: the selections arranged anew.
    if (o == C1Elastic2 && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)) optionenAnordnen();
    // The columns follow the breakdown once its rows have their new room.
    if (OPAufteilung && o == OPAufteilung->viewport() && e->type() == QEvent::Resize) opAufteilungBemessen();
    if ((o == C1Elastic1 || o == C1Elastic2) && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        panelKontextmenue();
        return true;
    }
    if (o == SortErweiterung && e->type() == QEvent::MouseButtonRelease) {
        sortErweiterungKlick(static_cast<QMouseEvent*>(e)->button());
        return true;
    }
    auto* w = qobject_cast<QWidget*>(o);
    const bool eingabe = o == NrVonBis || o == StartbelegNr || o == VonBisDatum[0] || o == VonBisDatum[1];
    const ui::Fokus fokus = eingabe ? ui::fokusArt(w, e) : ui::Fokus::Keiner;
    if (fokus == ui::Fokus::Erhalten) {
        // The text is remembered as the field gets the focus, so that leaving it runs the query
        // only if something was changed.
        if (o == NrVonBis || o == StartbelegNr) m_alterWert.merken(w, static_cast<QLineEdit*>(o)->text());
        for (int i = 0; i < 2; ++i)
            if (o == VonBisDatum[i]) m_alterWert.merken(w, VonBisDatum[i]->Text());
    }
    if ((o == NrVonBis || o == StartbelegNr) && fokus == ui::Fokus::Verlassen) nummerVerlassen(static_cast<QLineEdit*>(o));
    if ((eingabe || o == NrSuchvorlage) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves on like Tab, except while the list of saved queries is dropped down: there
        // it picks the entry.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(o == NrSuchvorlage && NrSuchvorlage->view()->isVisible())) {
            focusNextChild();
            return true;
        }
        // Setting the index from code does not send the box's `activated` signal, so the query has
        // to be started here.
        if (o == NrSuchvorlage && k->key() == Qt::Key_Delete) {
            NrSuchvorlage->setCurrentIndex(0);
            DatenErmitteln();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void StammTabellen::combo1Click(int index)
{
    // Ignores changes made before the window is active and boxes with no real choice.
    if (!m_aktiviert || Combo1[index]->count() < 2) return;
    const int nr = m_modus.ListenNr;
    // A period with fixed limits fills both dates; if the function returns nothing, the dates stay
    // as typed.
    if (index == 0 && auswahlbox(nr, 0).art == Auswahlart::Zeitraum) {
        if (const auto z = vonBisZeitraum(Combo1[0]->currentIndex(), mandant().AktuellesBuchungsjahr, mandant().geschaeftsjahr())) {
            VonBisDatum[0]->setValue(z->first);
            VonBisDatum[1]->setValue(z->second);
        }
    }
    if ((nr == 705 || nr == 706) && index == 0) {
        // Counted from one, entries 13 to 16 are the quarters and 17 the whole year. Entry 14 sets
        // the first box to index 3 and the second to index 5; entry 17 sets 0 and 11. The blockers
        // keep this from coming back here.
        const int k = Combo1[0]->currentIndex() + 1;
        const QSignalBlocker s0(Combo1[0]), s1(Combo1[1]);
        if (k >= 13 && k <= 16) {
            Combo1[0]->setCurrentIndex(3 * (k - 13));
            Combo1[1]->setCurrentIndex(3 * (k - 13) + 2);
        } else if (k == 17) {
            Combo1[0]->setCurrentIndex(0);
            Combo1[1]->setCurrentIndex(11);
        }
    }
    if (index == 1 && (nr == 1106 || nr == 1301)) {
        const int k = Combo1[1]->currentIndex();
        // The mode is changed first, because the sort below is read from it. Filter text and
        // search are dropped, since they refer to the columns of the list left behind.
        m_sonder = sonderlisteAnwenden(m_modus, k);
        m_filterText.clear();
        m_suche = gridkit::SucheZuruecksetzen(m_suche);
        if (k <= 0) {
            m_sort = Sortierzustand{m_modus.SortFeld, m_modus.SortRichtung, QString(), false};
            if (nr == 1106) {
                NrVonBis->clear();
                labelSetzen(NrVonBis, QStringLiteral("\\2&Von - Bis OPKontoNr"));
            }
        } else {
            // The sort of the special list enters as the extended sort, switched on if there is
            // one. m_sonderNeu then keeps a stored sort from replacing it in the first run.
            m_sort = Sortierzustand{QString(), QStringLiteral("ASC"), m_sonder.sortierung, !m_sonder.sortierung.isEmpty()};
            m_sonderNeu = true;
        }
        TDBGrid1->setExtendRightColumn(k <= 0 || nr != 1301);
        // Makes the next run a first one again, so that columns, layout and grid title are set up
        // for the new choice.
        m_ersteAbfrage = true;
        DatenErmitteln();
        return;
    }
    // If the end lies before the start, the start is moved to the end, whichever box was changed:
    // from index 5 to index 2 becomes 2 to 2.
    if ((nr == 705 || nr == 706) && Combo1[1]->currentIndex() < Combo1[0]->currentIndex()) {
        const QSignalBlocker s0(Combo1[0]);
        Combo1[0]->setCurrentIndex(Combo1[1]->currentIndex());
    }
    DatenErmitteln();
}

bool StammTabellen::eingabeUebernehmen()
{
    // Takes over what is typed in the field that still has the focus; a shortcut or a toolbar
    // press need not take the focus away, so leaving the field cannot be relied on. False means
    // the entry was refused and the caller must stop. With the focus elsewhere there is nothing to
    // take.
    QWidget* fokus = QApplication::focusWidget();
    if (!fokus || !isAncestorOf(fokus)) return true;
    for (QLineEdit* nr : {NrVonBis, StartbelegNr})
        if (fokus == nr) {
            nummerVerlassen(nr);
            return !ui::ablehnungOffen(nr);
        }
    QWidget* feld = ui::eingabeImFokus(this);
    for (int i = 0; i < 2; ++i)
        if (feld == VonBisDatum[i]) {
            // The date is accepted by the input first, and only then does datumVerlassen compare
            // it and read the list.
            if (!VonBisDatum[i]->uebernehmen()) return false;
            datumVerlassen(i);
            return true;
        }
    if (feld == Zahlungsfrist) {
        if (!Zahlungsfrist->uebernehmen()) return false;
        if (!Zahlungsfrist->Value().isValid()) Zahlungsfrist->setValue(0);
    }
    return true;
}

// A number range the key cannot hold is refused before anything is read, so the list shown stays.
void StammTabellen::nummerVerlassen(QLineEdit* feld)
{
    // Nothing happens if the text is the one remembered when the field got the focus.
    if (!m_alterWert.geaendert(feld, feld->text())) return;
    if (m_aktiviert && feld == NrVonBis) {
        const Bereichsbedingung b = nummernbereichBedingung(m_modus.NummernFeld, m_modus.Anfuehrung, feld->text(), feld->isEnabled());
        if (!b.fehlerwert.isEmpty()) {
            ui::ablehnen(feld, QStringLiteral("Die Von-Bis-Selektion \"") + b.fehlerwert +
                                   QStringLiteral("\" ist keine Nummer.\r\rBitte korrigieren Sie die Eingabe."));
            return;
        }
    }
    // Remembered only after the check, so a refused entry still counts as changed and is tested
    // again next time.
    m_alterWert.merken(feld, feld->text());
    // The start number calls for a new run only in 802, where the preview is calculated with it;
    // in 801 hochzaehlen reads it when needed.
    if (m_aktiviert && (feld == NrVonBis || m_modus.ListenNr == 802)) DatenErmitteln();
}

void StammTabellen::datumVerlassen(int i)
{
    ui::TDBDate* d = VonBisDatum[i];
    // A date the input refused stays for correcting; its range message is on its way.
    const bool abgelehnt = !d->Text().trimmed().isEmpty() && !d->textWert();
    if (!m_aktiviert || abgelehnt || !m_alterWert.geaendert(d, d->Text())) return;
    m_alterWert.merken(d, d->Text());
    const int nr = m_modus.ListenNr;
    // Without a period box the typed dates are simply queried.
    if (nr == 1202 || nr == 1203 || !gezeigt(Combo1[0]) || auswahlbox(nr, 0).art != Auswahlart::Zeitraum) {
        DatenErmitteln();
        return;
    }
    // Typed dates switch the period box to its free range, which reads the list again.
    const int letzter = Combo1[0]->count() - 1;
    // The change of index reaches combo1Click through its signal. If the box already stands on the
    // free range no signal comes, so the call is made directly.
    if (Combo1[0]->currentIndex() != letzter) Combo1[0]->setCurrentIndex(letzter);
    else combo1Click(0);
}

void StammTabellen::panelKontextmenue()
{
    // The answer is the position of the entry counted from one, so the cases below must follow the
    // order of `eintraege`. Without a registered popup the menu does not open.
    if (!gridkit::dienste().popupAuswahl) return;
    const QStringList eintraege{QStringLiteral("Drucken;Drucken"), QStringLiteral("Suchmenü aufrufen;Suchen"),
                                QStringLiteral("Suche ausschalten"),
                                QStringLiteral("Symbolleiste ausblenden;;;") + (ActiveBar21->isHidden() ? QStringLiteral("1") : QStringLiteral("0")),
                                QString(), QStringLiteral("Abbruch;Ende")};
    switch (gridkit::dienste().popupAuswahl(eintraege, true, this, QString(), 0, 0, -1)) {
    case 1:
        befehl(QStringLiteral("Drucken"));
        break;
    case 2:
        befehl(QStringLiteral("Suchen"));
        break;
    case 3:
        m_suche = gridkit::SucheZuruecksetzen(m_suche);
        DatenErmitteln();
        break;
    case 4:
        ActiveBar21->setVisible(ActiveBar21->isHidden());
        break;
    default:
        break;
    }
}

void StammTabellen::sortErweiterungKlick(Qt::MouseButton knopf)
{
    // A right click opens the dialog, as does a left click while no sort is defined; otherwise a
    // left click switches the sort on or off. A cancelled dialog returns nothing and changes
    // nothing, and lists that hide their sort do not open it.
    if (knopf == Qt::RightButton || (knopf == Qt::LeftButton && m_sort.erwSortierung.isEmpty())) {
        if (m_modus.OhneSortAnzeige) return;
        const auto neu = gridkit::SortierungWaehlen(Data1->Recordset(), C1Elastic1->font(), m_sort.erwSortierung);
        if (!neu) return;
        m_sort.erwSortierung = *neu;
        m_sort.erwAn = true;
        DatenErmitteln();
    } else if (knopf == Qt::LeftButton) {
        m_sort.erwAn = !m_sort.erwAn;
        DatenErmitteln();
    }
}

void StammTabellen::grid1Doppelklick()
{
    // What a double click opens depends on the list; numbers not named here do nothing.
    const int nr = m_modus.ListenNr;
    if (nr == 401) {
        befehl(QStringLiteral("Kontoblatt"));
    } else if (nr == 1103) {
        kontoblatt();
    } else if (nr == 1105) {
        befehl(QStringLiteral("OPAufteilung"));
    } else if (nr == 404 || nr == 1106) {
        // Only the invoice book has a grouping that hides single bookings.
        if (nr == 1106 && Combo1[1]->currentIndex() > 0) return;
        db::Recordset rs = Data1->Recordset();
        if (rs.isNothing() || rs.Bof() || rs.Eof()) return;
        const QDate datum = rs.Fields(QStringLiteral("Belegdatum")).Value().toDate();
        const int jahr = mandant().AktuellesBuchungsjahr;
        // The booking form works on the current booking year, so a row of another year only gives
        // the message. The year is taken from the fiscal year, which need not be that of the
        // calendar.
        if (mandant().geschaeftsjahr().buchungsjahr(datum) != jahr) {
            ui::MsgBox(QStringLiteral("Die direkte Buchungsanzeige kann nur für das \reingestellte Buchungsjahr ") + QString::number(jahr) +
                       QStringLiteral(" erfolgen!"));
            return;
        }
        if (!listendienste().buchungOeffnen) return;
        ui::StatusText(QStringLiteral("Buchung wird in der Buchungsmaske geladen..."));
        listendienste().buchungOeffnen(rs.Fields(QStringLiteral("LfdNr")).Value().toInt());
    }
}

// --- Commands ---------------------------------------------------------------------------------

void StammTabellen::befehl(const QString& name)
{
    // The gate for commands by name. A tool that the list lacks, or that is disabled or hidden,
    // does nothing, so keys, double clicks and the context menu follow the state of the toolbar.
    QAction* t = tool(name);
    if (!t || !t->isEnabled() || !t->isVisible()) return;
    // Closing is handled before the entry is taken over, so a refused entry cannot hold the window
    // open.
    if (name == u"Schließen") {
        close();
        return;
    }
    // What the list, its print and its letters show is what the selection shows.
    if (!eingabeUebernehmen()) return;
    if (name == u"Suchen") suchen();
    else if (name == u"Export") exportieren();
    else if (name == u"Belegdruck") {
        berichte::BelegDrucken(Data1->Recordset(), this, false);
        TDBGrid1->setFocus();
    } else if (name == u"Drucken") drucken();
    else if (name == u"DruckenTabelle") TabelleDrucken(TDBGrid1->isVisible() ? TDBGrid1 : TDBGrid2, m_modus.Titel);
    else if (name == u"Kontoblatt") kontoblatt();
    else if (name == u"Jahr + 1" || name == u"Jahr - 1") {
        // The title is set after the run, since a computed list brings a new caption with its
        // result.
        m_modus.Jahr += name == u"Jahr + 1" ? 1 : -1;
        DatenErmitteln();
        if (!m_auswertung.caption.isEmpty()) setWindowTitle(m_auswertung.caption);
        else if (m_modus.JahrImTitel) setWindowTitle(m_modus.Titel + QLatin1Char(' ') + QString::number(m_modus.Jahr));
    } else if (name == u"OPBrief") opBrief();
    else if (name == u"OPAufteilung" && listendienste().opVorgangsBuchungen) {
        db::Recordset rs = Data1->Recordset();
        if (rs.isNothing() || rs.Bof() || rs.Eof()) return;
        // Reads a field of the current row as text, with Null as an empty string. The names carry
        // their table where the joined query has the column more than once.
        const auto text = [&](const char* feld) {
            const QVariant v = rs.Fields(QString::fromLatin1(feld)).Value();
            return vb::IsNull(v) ? QString() : v.toString();
        };
        listendienste().opVorgangsBuchungen(this, text("VorgangsNr"), text("OPVorgang.OPKontoNr"),
                                            text("OPVorgang.OPKontoArt") + text("VorgangsArt"), C1Elastic1->font());
        TDBGrid1->setFocus();
    }
    else if (name == u"EMail") email();
    else if (name == u"Markieren ein" || name == u"Markieren aus") markieren(name == u"Markieren ein");
    else if (name == u"Hochzählen") hochzaehlen();
    else if (name == u"Buchen") buchen();
    else if (name == u"Grafik") {
        if (!listendienste().grafikZeigen || m_modus.ListenNr != 705) return;
        // The values come from the last calculated result, not from the grid, whose current column
        // only decides which of the amounts is drawn.
        const BwaGrafik g = bwaGrafik(m_auswertung.zeilen, SSDBOptSet1[1]->checkedId() == 1, TDBGrid2->Col() == 6, m_modus.Jahr,
                                      Combo1[0]->currentText(), Combo1[1]->currentText(),
                                      TDBGrid2->spalte(5) ? TDBGrid2->spalte(5)->Caption() : QString());
        listendienste().grafikZeigen(g.werte, m_modus.Titel, g.wertauswahl, g.wertauswahlTexte, g.titel);
    }
    else if (name == u"OPMahnabgleich") {
        // Starts as cancelled, so the list is read again only if the call reports that it was
        // carried through.
        bool abbruch = true;
        MahnstufenAbgleichen(abbruch);
        if (!abbruch) DatenErmitteln();
        TDBGrid1->setFocus();
    }
}

void StammTabellen::markieren(bool ein)
{
    // With marks present either command clears them; only a list without marks gets all its rows
    // marked. 802 does this in the computed grid, 801 in the bound one, and other lists leave
    // here.
    if (m_modus.ListenNr == 802) {
        ui::SelBookmarks marken = TDBGrid2->SelBookmarks();
        if (marken.Count() > 0) marken.Clear();
        else if (ein && m_auswertungArray)
            marken.AddRows(0, TDBGrid2->ansicht()->model()->rowCount() - 1);
        TDBGrid2->ansicht()->viewport()->update();
        return;
    }
    if (m_modus.ListenNr != 801) return;
    ui::Sanduhr sanduhr;
    ui::SelBookmarks marken = TDBGrid1->SelBookmarks();
    db::Recordset rs = Data1->Recordset();
    if (marken.Count() > 0) {
        marken.Clear();
    } else if (ein && !rs.isNothing() && !(rs.Bof() && rs.Eof())) {
        // The grid reads its rows as they are shown: every row must be read to be marked.
        QAbstractItemModel* modell = TDBGrid1->ansicht()->model();
        while (modell->canFetchMore(QModelIndex())) modell->fetchMore(QModelIndex());
        const int zeilen = modell->rowCount();
        // Marks are set in blocks: 25000 rows go as 0 to 9999, 10000 to 19999 and 20000 to 24999,
        // with a question before the second and the third. A no keeps what is marked so far.
        constexpr int kBlock = 10000;
        for (int von = 0; von < zeilen; von += kBlock) {
            if (von > 0) {
                const int antwort = ui::MsgBox(QStringLiteral("Es sind bereits ") + QString::number(von) +
                                                   QStringLiteral(" Datensätze markiert. Soll weiter markiert werden?"),
                                               ui::vbYesNo | ui::vbQuestion);
                if (antwort != ui::vbYes) break;
            }
            marken.AddRows(von, std::min(zeilen, von + kBlock) - 1);
            QCoreApplication::processEvents();
        }
    }
    TDBGrid1->ansicht()->viewport()->update();
}

void StammTabellen::hochzaehlen()
{
    // Gives the marked bookings of 801 new voucher numbers in the order they were marked. Marks,
    // start number and consent are checked first; after that the numbers are assigned in a single
    // call.
    const QString titel = QStringLiteral("Torvala / ") + windowTitle();
    ui::SelBookmarks marken = TDBGrid1->SelBookmarks();
    if (marken.Count() == 0) {
        ui::MsgBox(QStringLiteral("Es sind noch keine Buchungen zum Hochzählen markiert!\r\rBitte erst einzelne Buchungen durch Mausklick auf den\r"
                                  "linken Rand markieren oder per 'Markieren ein' alle\rangezeigten Buchungen markieren."),
                   ui::vbExclamation, titel);
        return;
    }
    const QString start = StartbelegNr->text().trimmed();
    if (start.isEmpty()) {
        ui::MsgBox(QStringLiteral("Es ist noch keine Startbelegnummer eingegeben!\r\rBitte ergänzen Sie die Eingabe."), ui::vbExclamation);
        StartbelegNr->setFocus();
        return;
    }
    if (ui::MsgBox(QStringLiteral("Es sind momentan ") + QString::number(marken.Count()) +
                       QStringLiteral(" Buchungen markiert.\r\rSollen diese Buchungen jetzt hochgezählt werden?"),
                   ui::vbYesNo | ui::vbQuestion, titel) != ui::vbYes)
        return;
    // The marked bookings in the order they were marked, read once.
    QList<qint32> zeilen;
    {
        // The marks are copied before anything is read, and the rows are looked up on a clone so
        // that the grid's current row stays. A mark that no longer leads to a row is passed over.
        const int n = marken.Count();
        QVariantList markiert;
        markiert.reserve(n);
        for (int i = 0; i < n; ++i) markiert << marken.Item(i);
        db::Recordset kopie = Data1->Recordset().Clone();
        for (const QVariant& bm : markiert)
            vb::weiterBeiFehler([&] {
                kopie.setBookmark(bm.toByteArray());
                zeilen << kopie.Fields(QStringLiteral("LfdNr")).Value().toInt();
            });
        kopie.Close();
    }
    Hochzaehlergebnis e;
    try {
        ui::Sanduhr sanduhr;
        e = belegnummernVergeben(mandant().Hauptdatenbank, zeilen, start);
    } catch (const db::Fehler& f) {
        // Every row keeps its number: the renumbering is one transaction.
        ui::MsgBox(QStringLiteral("Die Belegnummern konnten nicht hochgezählt werden, es wurde nichts geändert!\rNr: ") +
                   QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ") + f.beschreibung);
        return;
    }
    // The grid reads its rows again and shows the new numbers; the marks stay, in their order.
    TDBGrid1->Refresh();
    if (!e.fehlend.isEmpty()) {
        QStringList nummern;
        for (qint32 n : e.fehlend) nummern << QString::number(n);
        ui::MsgBox(QStringLiteral("Diese markierten Buchungen sind nicht mehr vorhanden und wurden übergangen:\rLfdNr ") +
                   nummern.join(QStringLiteral(", ")));
    }
    // The last number given goes into the active voucher circle only if the first box is checked.
    // The index is held between 0 and 9.
    if (e.vergeben > 0 && Vx3dCheck1[0]->Value() == 1) {
        const int kreis = std::clamp(mandant().MandantOptionen.AktuellerBelegkreislauf, 0, 9);
        BelegkreislaeufeAendern({{kreis, e.letzte}});
    }
    // The field is left with the next free number, ready for another run.
    StartbelegNr->setText(e.naechste);
}

void StammTabellen::kontoblatt()
{
    // Finds the account of the current row and opens its sheet through a registered callback.
    // Computed lists take it from the array, bound ones from the recordset; the last argument
    // marks a person account, as in 1104 and 1103.
    if (!gridkit::dienste().kontoblatt) return;
    if (m_modus.Art == Gridart::Array) {
        const int nr = m_modus.ListenNr;
        const QVariant bm = TDBGrid2->Bookmark();
        // The bookmark of a computed row is its row number in the array, counted from one, and is
        // checked against the bounds before use.
        if (!m_auswertungArray || !bm.isValid() || !istListe(nr, {705, 706, 1104})) return;
        const int z = bm.toInt();
        if (z < 1 || z > m_auswertungArray->UpperBound(1)) return;
        // The account number stands in column 1 for 705 and in column 0 for 706 and 1104.
        const QString konto = m_auswertungArray->Value(z, nr == 705 ? 1 : 0).toString();
        bool extern_ = false;
        if (nr != 1104)
            vb::weiterBeiFehler([&] {
                db::Recordset k = mandant().Hauptdatenbank.OpenRecordset(
                    QStringLiteral("SELECT QXVerbindung FROM Konten WHERE KontoNr = ") + db::sql::literal(konto), db::dbOpenSnapshot,
                    db::dbReadOnly);
                if (!k.Eof()) extern_ = vb::CBool(k.Fields(0).Value());
            });
        gridkit::dienste().kontoblatt(konto, extern_, m_modus.Jahr, nr == 1104);
        return;
    }
    db::Recordset rs = Data1->Recordset();
    if (rs.isNothing() || rs.Bof() || rs.Eof()) return;
    const int nr = m_modus.ListenNr;
    if (nr == 401) {
        const QString konto = rs.Fields(QStringLiteral("KontoNr")).Value().toString();
        gridkit::dienste().kontoblatt(konto, rs.Fields(QStringLiteral("QXVerbindung")).Value().toBool(), m_modus.Jahr, false);
    } else if (nr == 1103) {
        gridkit::dienste().kontoblatt(rs.Fields(QStringLiteral("OPKontoNr")).Value().toString(), false, m_modus.Jahr, true);
    }
}

void StammTabellen::suchen()
{
    // Kept for comparison: the query runs again only if the dialog has changed the search.
    const QString vorher = m_suche.suchsql;
    if (TDBGrid1->isVisible()) {
        gridkit::SucheAufrufen(m_suche, Data1->Recordset(), C1Elastic1->font());
    } else {
        try {
            // A computed list has no recordset with the fields to search in, so the underlying
            // table is opened just for the dialog and closed afterwards.
            const QString sql = m_modus.Tabelle == u"Journal" ? JournalSQL(1, QString(), false, 0)
                                                               : QStringLiteral("SELECT * FROM ") + m_modus.Tabelle;
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot, db::dbReadOnly);
            gridkit::SucheAufrufen(m_suche, rs, C1Elastic1->font());
            rs.Close();
        } catch (const db::Fehler&) {
            return;
        }
    }
    if (m_suche.suchsql != vorher) {
        ui::StatusText(QStringLiteral("Es wird gesucht..."));
        DatenErmitteln();
    }
    (TDBGrid1->isVisible() ? TDBGrid1 : TDBGrid2)->setFocus();
}

void StammTabellen::exportieren()
{
    // Offers the computed grid where there is one, and the recordset with its statement. The
    // export gets a clone, so the row the list stands on does not move.
    berichte::DateiExport fenster(this);
    if (m_modus.Art == Gridart::Array) fenster.setGridDaten(TDBGrid2);
    db::Recordset rs = Data1->Recordset();
    if (!rs.isNothing()) fenster.setRsDaten(m_sql, false, rs.Clone());
    fenster.exec();
    (TDBGrid1->isVisible() ? TDBGrid1 : TDBGrid2)->setFocus();
}

void StammTabellen::f5Suche()
{
    db::Recordset rs = Data1->Recordset();
    if (m_modus.SchluesselFeld.isEmpty() || rs.isNothing() || (rs.Bof() && rs.Eof()) || !gridkit::dienste().suchliste) return;
    gridkit::SuchlisteAufruf a;
    // `rs` and `f` are passed by address and live only in this method; this holds because the call
    // returns the chosen bookmark before they go.
    a.RecSet = &rs;
    a.SuchFeld = m_modus.SchluesselFeld;
    a.SQLText = m_modus.GrundSQL;
    const QFont f = C1Elastic1->font();
    a.Ft = &f;
    if (!rs.Eof()) a.VorgabeSuchRec = rs.Fields(m_modus.SchluesselFeld).Value().toString();
    // The search list gets the condition of the rows shown, so that it offers the same selection.
    a.AufrufSuchVorgabe = m_bedingung;
    a.Videofeld = m_modus.AnzeigeFeld;
    a.StammArt = m_modus.SuchlistenArt;
    const QVariant bm = gridkit::dienste().suchliste(a);
    if (bm.isValid() && !bm.isNull()) {
        // The marks are cleared before the jump, so that a mark of the former row does not remain
        // beside the found one.
        TDBGrid1->SelBookmarks().Clear();
        Data1->setBookmark(bm.toByteArray());
        TDBGrid1->setBookmark(bm);
    }
    TDBGrid1->setFocus();
}

void StammTabellen::drucken()
{
    // Builds the report variables and prints. The loop runs once more while the print parameters
    // ask for design, so after editing a report the choice of report comes up again. A `continue`
    // inside it goes to that test at the end.
    const int nr = m_modus.ListenNr;
    do {
        QCoreApplication::processEvents();
        DruckParameterTyp& p = DruckParameter();
        // The program's report files name the fields of a list with their table
        // ("Konten.KontoNr"); only the dunning letters use the plain names.
        p.FeldnamenMitTabelle = nr != 1202;
        if (nr == 1202 && Combo1[0]->currentIndex() >= 1) {
            // Letters of one building may go into the letter history, filed under the dunning kind.
            p.Briefhistorie = true;
            p.HistorieGebaeudeNr = Combo1[0]->currentData().toInt();
            p.HistorieBemerkung.clear();
            p.HistorieKategorie = QStringLiteral("Mahnung");
            p.HistorieVerfasser.clear();
            p.HistorieArt = QStringLiteral("M");
        }
        // The kinds the dialog offers come with the list's report (all kinds for 402, 1103, 1203 and
        // the journal of all buildings).
        const auto report = listenReport(nr, nr == 1106 || nr == 1301 ? Combo1[1]->currentIndex() : 0, nr == 404 && Combo1[1]->currentIndex() >= 1,
                                         m_modus.ReportName);
        if (!report || berichte::ReportAuswahlDialog(*report)) break;   // true: cancelled

        ReportVariablen v;
        // An empty first entry, so the variables count from one. The next three are the general
        // selection, the special one and the sort text.
        v << ReportVariable{};
        v << textVariable(QStringLiteral("Allgemeines.SelektionAllgemein"), gezeigt(Combo1[0]) ? Combo1[0]->currentText() : QString());
        QString speziell = gezeigt(Combo1[1]) ? Combo1[1]->currentText() : QString();
        if (!NrVonBis->text().trimmed().isEmpty())
            speziell += QLatin1Char(' ') + ohneMarke(NrVonBis->property("Tag").toString()).remove(QLatin1Char('&')) + QStringLiteral(": ") +
                        NrVonBis->text();
        for (ui::TDBDate* d : VonBisDatum) {
            const QVariant w = d->Value();
            if (!gezeigt(d) || !w.isValid() || w.isNull()) continue;
            // The caption is cut to three letters after the "&" is removed: "V&on-Datum" gives
            // "Von: " before the date.
            speziell += QLatin1Char(' ') + ohneMarke(d->property("Tag").toString()).remove(QLatin1Char('&')).left(3) + QStringLiteral(": ") +
                        d->Text();
        }
        v << textVariable(QStringLiteral("Allgemeines.SelektionSpeziell"), speziell);
        QString sortText = sortierungsText(m_sort);
        sortText.replace(QStringLiteral("ASC"), QStringLiteral("Aufsteigend"), Qt::CaseInsensitive);
        sortText.replace(QStringLiteral("DESC"), QStringLiteral("Absteigend"), Qt::CaseInsensitive);
        v << textVariable(QStringLiteral("Allgemeines.SortierungReihenfolge"), sortText);

        bool nurMarkierte = false;
        // The report output and the e-mail series count the marked rows from one.
        QList<QByteArray> marken{QByteArray()};
        // Marks count only if selective printing is on and at least one row is marked; otherwise
        // the whole list is printed.
        if (SelektivDruck->isChecked() && TDBGrid1->SelBookmarks().Count() > 0) {
            nurMarkierte = true;
            for (int i = 0; i < TDBGrid1->SelBookmarks().Count(); ++i) marken << TDBGrid1->SelBookmarks().Item(i).toByteArray();
            p.OhneReportSortierung = true;
            // Index 3 is the sort text set just above, which no longer applies to hand-picked
            // rows. Inserting a variable before it would shift this index.
            v[3].Wert = QStringLiteral("Selektivdruck nach Einzelauswahl");
        }
        MandantVariablenAnfuegen(v);
        if (m_modus.Art == Gridart::Array) {
            arrayDrucken(v);
            continue;
        }
        if (nr == 1202) {
            mahnlauf(v);
            continue;
        }
        // Adds number and name of the building chosen in the given box. The first entry stands for
        // all of them, and if the lookup fails both texts remain empty.
        auto gebaeude = [&](QComboBox* c) {
            QString nummer = QStringLiteral("Alle Gebäude"), name;
            if (c->currentIndex() >= 1) {
                nummer.clear();
                vb::weiterBeiFehler([&] {
                    db::Recordset o = mandant().Hauptdatenbank.OpenRecordset(
                        QStringLiteral("SELECT GebäudeNr, Suchname FROM Objekt WHERE Nr = ") + QString::number(c->currentData().toLongLong()),
                        db::dbOpenSnapshot, db::dbReadOnly);
                    if (!o.Eof()) {
                        nummer = o.Fields(0).Value().toString();
                        name = o.Fields(1).Value().toString();
                    }
                });
            }
            v << textVariable(QStringLiteral("Gebäude.Nr"), nummer) << textVariable(QStringLiteral("Gebäude.Suchname"), name);
        };
        switch (nr) {
        case 401:
        case 1103:
            v << zahlVariable(QStringLiteral("Allgemeines.AusgabeJahr"), m_modus.Jahr);
            break;
        case 404:
        case 1106:
            AusgabeZeitraumVariablenAnfuegen(v, VonBisDatum[0]->Value(), VonBisDatum[1]->Value(), QString());
            if (nr == 404) gebaeude(Combo1[1]);
            break;
        case 1105: {
            // Three runs over the seven rows, so that all sums come first, then the open rests,
            // then the kinds. The names count from 1 while the array counts from 0.
            for (int k = 0; k < 7; ++k)
                v << betragVariable(QStringLiteral("OPAufteilung.Gesamt") + QString::number(k + 1), m_opAufteilung[k][1]);
            for (int k = 0; k < 7; ++k)
                v << betragVariable(QStringLiteral("OPAufteilung.Offen") + QString::number(k + 1), m_opAufteilung[k][2]);
            for (int k = 0; k < 7; ++k)
                v << textVariable(QStringLiteral("OPAufteilung.Art") + QString::number(k + 1), m_opAufteilung[k][0].toString());
            // The account's name may head the report only as long as the number range still holds
            // the account the window was opened with.
            const bool einzeln = !m_suchKto.isEmpty() && NrVonBis->text() == m_suchKto;
            v << textVariable(QStringLiteral("OPAufteilung.Ausgabekonto"),
                              einzeln ? m_suchKto + QLatin1Char(' ') + m_suchOPKtoInfo : QStringLiteral("Alle Personenkonten"));
            break;
        }
        case 1203:
            v << ReportVariable{QStringLiteral("OPZahlung.Zahlungsdatum"), tagesnummer(Heute()), druck::LL_DATE_OLE};
            break;
        case 1301:
            gebaeude(Combo1[0]);
            if (Combo1[1]->currentIndex() >= 5) {
                const QString titel = Combo1[1]->currentText();
                // The column heading is the title from its first blank on, blank included: "Alpha
                // Beta" gives " Beta". A title without a blank gives an empty heading.
                const int blank = titel.indexOf(QLatin1Char(' '));
                v << textVariable(QStringLiteral("Historie.Titel"), titel)
                  << textVariable(QStringLiteral("Historie.BelegungSpaltenTitel"), blank >= 0 ? titel.mid(blank) : QString());
            }
            break;
        default:
            break;
        }
        // The list's default sort comes first and the extended one after a semicolon.
        QString sortFolge = m_modus.VorgabeSortierung;
        if (!m_sort.erwSortierung.isEmpty()) sortFolge += QLatin1Char(';') + m_sort.erwSortierung;
        berichte::ReportAusgeben(Data1->Recordset(), p.Projektart, nurMarkierte, marken, p.Design, p.Reportdatei, p.Ausgabeziel, v,
                                 p.Kopien, this, nullptr, sortFolge);
    } while (DruckParameter().Design);
    (TDBGrid1->isVisible() ? TDBGrid1 : TDBGrid2)->setFocus();
}

// The days as the input shows them ("##0 Tage" rounds a fraction).
int StammTabellen::zahlungsfristTage() const
{
    // Rounds to the nearest day, 14.6 to 15, and gives 0 for an empty field.
    const QVariant w = Zahlungsfrist->Value();
    return w.isValid() ? int(std::lround(w.toDouble())) : 0;
}

void StammTabellen::mahnlauf(ReportVariablen& v)
{
    // Prints the dunning letters and, if the second box is checked and the user agrees, raises the
    // levels afterwards. The items are read before the letters go out, because the raise works
    // from that state.
    MahnVariablenAnfuegen(v, zahlungsfristTage());
    // The levels as the list shows them when its letters go out: the raise after them starts from
    // these, and leaves a level another workstation raised meanwhile as it is stored.
    QList<Mahnposten> posten;
    // An error in reading does not stop the letters. It is kept and thrown again in the step that
    // raises the levels, so it ends in the same message and changes nothing.
    std::optional<db::Fehler> lesefehler;
    try {
        posten = mahnposten(Data1->Recordset());
    } catch (const db::Fehler& f) {
        lesefehler = f;
    }
    const Mahnergebnis r = MahnbriefeAusgeben(Data1->Recordset(), m_bedingung, v, this);
    if (r.personen.isNothing()) {
        ui::MsgBox(QStringLiteral("Die Personenkonten der Mahnliste konnten nicht gelesen werden, es wurden keine Mahnbriefe ausgegeben!"));
        return;
    }
    // Levels go up only after letters that really went out.
    if (Vx3dCheck1[1]->Value() != 1 || DruckParameter().Design || r.ausgabe != berichte::Ausgabeergebnis::Abgeschlossen) return;
    if (ui::MsgBox(QStringLiteral("Sollen jetzt die Mahnstufen erhöht werden?\r\rEs werden die einzelnen angemahnten Rechnungen und die "
                                  "Personenkonten bearbeitet.\r\rBitte bestätigen Sie mit Ja, ansonsten können Sie mit Nein abbrechen."),
                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    try {
        ui::Sanduhr sanduhr;
        if (lesefehler) throw *lesefehler;
        mahnstufenErhoehen(mandant().Hauptdatenbank, posten);
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Die Mahnstufen konnten nicht erhöht werden, es wurde nichts geändert!\rNr: ") + QString::number(f.nummer) +
                   QStringLiteral("\rBeschreibung: ") + f.beschreibung);
    }
    // Read again after a failure as well, so the list shows what is stored.
    DatenErmitteln();
}

void StammTabellen::opBrief()
{
    const int nr = m_modus.ListenNr;
    bool drucken = false;
    {
        // The block ends the text window before printing begins; only its answer is carried out.
        openitems::OPBrieftext fenster(this);
        fenster.Daten(C1Elastic1->font(), nr == 1103 ? 0 : 1);
        fenster.exec();
        drucken = fenster.DruckenFlag();
    }
    if (!drucken) {
        TDBGrid1->setFocus();
        return;
    }
    // Other lists print their letter by the ordinary print command. For 1103 a serial letter
    // follows here, with its own loop around the report design.
    if (nr != 1103) {
        befehl(QStringLiteral("Drucken"));
        return;
    }
    bool nurMarkierte = false;
    QList<QByteArray> marken;
    do {
        DruckParameterTyp& p = DruckParameter();
        p.FeldnamenMitTabelle = true;
        if (berichte::ReportAuswahlDialog(berichte::Reportaufruf::Serienbrief)) break;
        ReportVariablen v;
        v << ReportVariable{}
          << ReportVariable{QStringLiteral("OPBriefVorlage.RTFText"), EinstellungLesen(QStringLiteral("OPAktuelleBriefvorlage"), QString(), true),
                            druck::LL_RTF};
        if (SelektivDruck->isChecked() && TDBGrid1->SelBookmarks().Count() > 0) {
            nurMarkierte = true;
            // Assigned, not appended: the loop may run again after the design, and the marks would
            // otherwise be doubled. The empty first entry makes them count from one.
            marken = {QByteArray()};
            for (int i = 0; i < TDBGrid1->SelBookmarks().Count(); ++i) marken << TDBGrid1->SelBookmarks().Item(i).toByteArray();
            p.OhneReportSortierung = true;
        }
        MandantVariablenAnfuegen(v);
        berichte::ReportAusgeben(Data1->Recordset(), p.Projektart, nurMarkierte, marken, p.Design, p.Reportdatei, p.Ausgabeziel, v,
                                 p.Kopien, this, nullptr, QString());
    } while (DruckParameter().Design);
    ui::StatusText(QString());
    TDBGrid1->setFocus();
}

void StammTabellen::email()
{
    // The address of the current row is the suggestion for a single mail; if it cannot be read,
    // the field starts empty. The marked rows are handed over only when both the serial and the
    // selective box are checked.
    db::Recordset rs = Data1->Recordset();
    QString adresse;
    vb::weiterBeiFehler([&] {
        if (!rs.isNothing() && !rs.Bof() && !rs.Eof()) adresse = rs.Fields(QStringLiteral("Email")).Value().toString();
    });
    berichte::EmailVersand fenster(this);
    fenster.EmailAufruf(C1Elastic1->font(), rs, adresse, -1);
    QList<QByteArray> marken{QByteArray()};
    if (SerienEmail->isChecked() && SelektivDruck->isChecked())
        for (int i = 0; i < TDBGrid1->SelBookmarks().Count(); ++i) marken << TDBGrid1->SelBookmarks().Item(i).toByteArray();
    fenster.EmailSerienAufruf(marken, SelektivDruck->isChecked(), SerienEmail->isChecked());
    fenster.exec();
    TDBGrid1->setFocus();
}

// The stored colour has red in its lowest byte and blue in the third, the reverse of the usual
// notation: 0x0000FF is (255, 0, 0).
QColor StammTabellen::vbFarbe(qint32 bgr) const { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

} // namespace listen

// --- The computed lists -----------------------------------------------------------------------

namespace listen {

namespace {

// An unknown index gives an invalid QColor, which means no colour of its own, not black.
QColor paletteFarbe(int index)
{
    switch (index) {
    case kFussGruen: return QColor(0, 255, 0);
    case kFussRot: return QColor(255, 0, 0);
    case kFussGelb: return QColor(255, 255, 0);
    default: return QColor();
    }
}

// -2 selects number format 3 and a value from 0 up is the format's own index. With any other
// negative value a date column gets the short date and the rest no format.
QString spaltenFormat(const Auswertungsspalte& s)
{
    if (s.format == -2) return Zahlenformate(3);
    if (s.format >= 0) return Zahlenformate(s.format);
    return s.sortArt == ui::xtypDatum ? QStringLiteral("Short Date") : QString();
}

// The rows of a computed list as the report output reads them: columns by report name or heading.
class Auswertungsquelle : public berichte::Rasterquelle {
public:
    // Keeps references and pointers only, so the result, the array and the grid must outlive it.
    // arrayDrucken builds it on the stack for a single call.
    Auswertungsquelle(const Auswertung& a, const ui::XArrayDB* array, ui::TDBGrid* grid) : m_a(a), m_array(array), m_grid(grid) {}
    // Rows count from one, columns from zero. Without an array the upper row is 0 and thus below
    // the first, which makes the source empty.
    int untereZeile() const override { return 1; }
    int obereZeile() const override { return m_array ? m_array->UpperBound(1) : 0; }
    int spalten() const override { return int(m_a.spalten.size()); }
    QString spaltenname(int s) const override
    {
        const Auswertungsspalte& c = m_a.spalten[s];
        // A heading of two lines is joined with a blank, so that the report sees one name.
        return c.reportName.isEmpty() ? QString(c.ueberschrift).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) : c.reportName;
    }
    int spaltentyp(int s) const override
    {
        const int t = m_a.spalten[s].sortArt;
        // Amounts are announced as plain numbers; the report is told of no separate type for them.
        return t == ui::xtypBetrag ? ui::xtypZahl : t;
    }
    // Numbers go out as numbers: the report file formats them itself.
    QString spaltenformat(int s) const override
    {
        return m_a.spalten[s].sortArt == ui::xtypDatum ? QStringLiteral("Short Date") : QString();
    }
    // The grid may have sorted the array: the cells are read from it, amounts as stored.
    QVariant zelle(int z, int s) const override { return m_array->Value(z, s); }
    QString fusszeile(int s) const override
    {
        // The footer is taken as the grid shows it, already formatted.
        const ui::Column* c = m_grid ? m_grid->spalte(s) : nullptr;
        return c ? c->FooterText() : QString();
    }

private:
    const Auswertung& m_a;
    const ui::XArrayDB* m_array;
    ui::TDBGrid* m_grid;
};

} // namespace

bool StammTabellen::auswertungsSpaltenEinrichten()
{
    // Returns whether the columns were built anew, which is judged by their number alone. Caption,
    // field, format and sort key are set on every run; width, alignment, visibility and colours
    // only on new columns, so the user's widths stay between runs.
    ui::TDBGrid* g = TDBGrid2;
    const bool neu = g->spaltenAnzahl() != m_auswertung.spalten.size();
    // The shares are of the grid's width as the list opens: before it is laid out they are taken of
    // an assumed width and follow the grid once it has its own.
    const bool ausgelegt = g->isVisible() && g->Width() >= 3000;
    // Widths are shares: 0.2 of an assumed 15000 gives 3000 twips, and a column without a share
    // gets 600. The basis is kept in pixels for the fitting done after the first run.
    const double breite = ausgelegt ? g->Width() : 15000;
    m_anteilBasis = ui::twipsZuPixelX(breite);
    if (neu) {
        g->ClearFields();
        for (int k = 0; k < m_auswertung.spalten.size(); ++k) g->Columns().Add(k);
    }
    for (int k = 0; k < m_auswertung.spalten.size(); ++k) {
        const Auswertungsspalte& d = m_auswertung.spalten[k];
        ui::Column& c = g->Columns().Item(k);
        c.setCaption(d.ueberschrift);
        c.setDataField(d.reportName);
        c.DefaultValue = d.sortSchluessel;
        c.NumberFormat = spaltenFormat(d);
        c.HeaderClickSort = d.sortKnopf;
        if (neu) {
            c.setWidth(d.breite > 0 ? d.breite * breite : 600);
            c.Alignment = d.rechts ? 1 : 0;
            c.setVisible(d.sichtbar);
            if (d.werteliste) WerteListenEinrichten(&c.ValueItems, nullptr, true, d.werteliste);
            if (d.negativRot) {
                ui::Style rot;
                // Any cell whose text contains a minus sign is shown in red.
                rot.ForeColor = QColor(255, 0, 0);
                c.AddRegexCellStyle(0, rot, QStringLiteral("-"));
            }
        }
    }
    // Only 802 keeps its shares; the other evaluations fit their columns to the texts afterwards.
    if (neu && m_modus.ListenNr == 802) g->breitenSkalierenAb(ui::twipsZuPixelX(breite));
    // A heading the list gives two lines ("Vorsaldo" and its date) is shown on two, not run into one.
    bool zweiZeilen = false;
    for (const Auswertungsspalte& d : m_auswertung.spalten) zweiZeilen = zweiZeilen || d.ueberschrift.contains(u'\n');
    // Set only when the number of lines really changes.
    if (g->HeadLines() != (zweiZeilen ? 2 : 1)) g->setHeadLines(zweiZeilen ? 2 : 1);
    return neu;
}

void StammTabellen::auswertungsFussSetzen()
{
    for (int k = 0; k < m_auswertung.spalten.size(); ++k) {
        ui::Column* c = TDBGrid2->spalte(k);
        if (!c) continue;
        const QVariant w = m_auswertung.fuss.value(k);
        // A text given by the calculation goes before the formatted sum.
        c->setFooterText(m_auswertung.fussText.contains(k) ? m_auswertung.fussText.value(k)
                                                             : zellenText(m_auswertung.spalten[k], w).trimmed());
        c->FooterBackColor = paletteFarbe(m_auswertung.fussFarbe.value(k));
    }
}

// The counterpart of DatenErmitteln for 705, 706, 802 and 1104: query, calculation, array, grid.
// The calculated result is assigned only when it is complete, so an error on the way leaves the
// former rows, statement and condition in force.
void StammTabellen::auswertungErmitteln()
{
    const int nr = m_modus.ListenNr;
    if (!m_auswertungArray) {
        m_auswertungArray = new ui::XArrayDB(this);
        TDBGrid2->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
        // 802 is a list to be marked: it has record selectors and several marks but no filter bar.
        // The other three are the reverse.
        TDBGrid2->setRecordSelectors(nr == 802);
        TDBGrid2->setColumnFooters(true);
        TDBGrid2->FooterStyle.BackColor = QColor(255, 255, 225);
        TDBGrid2->setFilterBar(nr != 802);
        TDBGrid2->setMarqueeStyle(3);
        TDBGrid2->setExtendRightColumn(true);
        TDBGrid2->setAllowUpdate(false);
        if (nr == 802) TDBGrid2->setMultiSelect(1);
        // The bound grid is not used; its data control holds the client's row for the print.
        vb::weiterBeiFehler([&] {
            Data1->setRecordset(mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT * FROM Mandant WHERE MandantNr = ") + QString::number(mandant().AktuelleMandantNr),
                db::dbOpenDynaset, db::dbReadOnly));
        });
        m_gridArray = new clsGridArray(this);
        connect(m_gridArray, &clsGridArray::GridNeuSelektieren, this, [this] {
            m_filterText = m_gridArray->FilterSuchText();
            m_gridEreignis = true;
            DatenErmitteln();
            m_gridEreignis = false;
        });
    }
    const Selektion s = selektion();
    BwaAuswahl bwa;
    if (nr == 705) {
        bwa.kontenart = std::max(0, SSDBOptSet1[0]->checkedId());
        bwa.prozent = SSDBOptSet1[1]->checkedId() == 1;
        bwa.mitUSt = Vx3dCheck1[1]->Value() == 1;
        bwa.ohneNull = Vx3dCheck1[0]->Value() == 1;
    }
    const Abfrage a = auswertungsAbfrage(m_modus, s, bwa, nr == 706 && Vx3dCheck1[1]->Value() == 1);
    if (!a.fehlerwert.isEmpty() && m_aktiviert)
        ui::MsgBox(QStringLiteral("Die Von-Bis-Selektion \"") + a.fehlerwert + QStringLiteral("\" ist keine Nummer.\r\r"
                                                                                              "Bitte korrigieren Sie die Eingabe."));
    // A statement the engine refuses and a sum that cannot be formed while the rows are read fail
    // the run alike: the message, the rows of the last run kept.
    const auto fehlgeschlagen = [&](const vb::NummerFehler& e) {
        m_auswertungErmittelt = false;
        ui::StatusText(QString());
        ui::MsgBox(QStringLiteral("Fehler beim Ermitteln der Daten!\r") + vb::fehlerZeilen(e) + QStringLiteral("\r\r") + a.sql);
        symbolleisteAktualisieren(false);
    };
    db::Recordset rs;
    try {
        rs = mandant().Hauptdatenbank.OpenRecordset(a.sql, db::dbOpenDynaset, db::dbReadOnly);
    } catch (const db::Fehler& e) {
        fehlgeschlagen(e);
        return;
    }
    // Months are passed counting from one, the boxes count from zero.
    const int von = Combo1[0]->currentIndex() + 1, bis = Combo1[1]->currentIndex() + 1;
    QDate d[2];
    for (int i = 0; i < 2; ++i) {
        const QVariant w = VonBisDatum[i]->Value();
        d[i] = w.isValid() && !w.isNull() ? w.toDate() : QDate();
    }
    const bool gerechnet = vb::weiterBeiFehler([&] {
        switch (nr) {
        case 705: m_auswertung = bwaErmitteln(rs, bwa, m_modus.Jahr, von, bis); break;
        case 706: m_auswertung = susaErmitteln(rs, m_modus.Jahr, von, bis, Vx3dCheck1[0]->Value() == 1); break;
        case 802:
            m_auswertung = dauerbuchungenErmitteln(rs, m_modus.Jahr, mandant().geschaeftsjahr(), d[0], d[1], StartbelegNr->text());
            break;
        case 1104:
            m_auswertung = opSaldenErmitteln(rs, d[0], d[1], Vx3dCheck1[0]->Value() == 1, VonBisDatum[0]->Text(), VonBisDatum[1]->Text());
            break;
        default: break;
        }
    }, fehlgeschlagen);
    // The recordset is closed whether or not the calculation succeeded; only then is a failure
    // acted on.
    vb::weiterBeiFehler([&] { rs.Close(); });
    if (!gerechnet) return;
    m_sql = a.sql;
    m_bedingung = a.bedingung;
    m_auswertungErmittelt = true;
    // The calculation may choose the report itself, depending on the options it was run with.
    if (!m_auswertung.reportName.isEmpty()) m_modus.ReportName = m_auswertung.reportName;

    // The array takes the rows; the grid keeps its columns between runs of the same layout.
    ui::XArrayDB* arr = m_auswertungArray;
    arr->Clear();
    const int spalten = int(m_auswertung.spalten.size());
    // Rows from one, columns from zero: 12 rows of 8 columns give (1, 12, 0, 7). With no rows the
    // upper bound is 0, which symbolleisteAktualisieren reads as empty.
    arr->ReDim(1, int(m_auswertung.zeilen.size()), 0, spalten - 1);
    // The type of a column is set before its values go in.
    for (int k = 0; k < spalten; ++k) arr->setDefaultColumnType(k, m_auswertung.spalten[k].sortArt);
    for (int z = 0; z < m_auswertung.zeilen.size(); ++z)
        for (int k = 0; k < spalten; ++k) arr->setValue(z + 1, k, m_auswertung.zeilen[z].value(k));
    // The columns must exist before the array is bound. HoldFields then keeps them through ReBind,
    // and marks of the old rows are dropped because they are only row numbers.
    const bool neueSpalten = auswertungsSpaltenEinrichten();
    TDBGrid2->HoldFields();
    TDBGrid2->SelBookmarks().Clear();
    TDBGrid2->setArray(arr);
    TDBGrid2->ReBind();
    auswertungsFussSetzen();

    QString titel = m_modus.Titel + QLatin1Char(' ') + QString::number(m_modus.Jahr);
    if (!m_auswertung.caption.isEmpty()) titel = m_auswertung.caption;
    TDBGrid2->setCaption(nr == 705 || nr == 802 ? titel : QString());
    // The evaluation and the preview name their year and kind; the others keep the set-up's caption.
    if (nr == 705 || nr == 802 || (m_aktiviert && m_modus.JahrImTitel)) setWindowTitle(titel);
    // The title and grouping passed here differ by the percent option, so the two forms of the
    // evaluation are kept apart as Gruppierung0 and Gruppierung1.
    if (nr == 705)
        m_gridArray->theGrid(TDBGrid2, QStringLiteral("BWA"), QStringLiteral("Gruppierung") + QString::number(bwa.prozent ? 1 : 0),
                             windowTitle(), QStringLiteral("Ermittelte Werte"), true, true);
    else if (nr == 802)
        m_gridArray->theGrid(TDBGrid2, m_modus.Titel, QString(), m_modus.Titel, QStringLiteral("Ermittelte Buchungen"), false, false);
    else
        m_gridArray->theGrid(TDBGrid2, windowTitle(), QString(), windowTitle(), QStringLiteral("Ermittelte Konten"), false, false);
    // The evaluations open with their columns' shares of the width, their figures and sums whole;
    // the preview keeps its shares.
    if (neueSpalten && nr != 802)
        SpaltenAnteileImRaum(TDBGrid2, std::max(300, screen() ? screen()->availableGeometry().width() / 4 : 300), m_anteilBasis);
    symbolleisteAktualisieren(false);
}

void StammTabellen::buchen()
{
    // Books the marked rows of 802. As in hochzaehlen, marks and consent come first; then the rows
    // are copied, booked in one run, the numbers carried forward and the result reported.
    const QString titel = QStringLiteral("Torvala / ") + windowTitle();
    ui::SelBookmarks marken = TDBGrid2->SelBookmarks();
    if (marken.Count() == 0) {
        ui::MsgBox(QStringLiteral("Es sind noch keine Datensätze zum Buchen markiert!\r\rBitte erst einzelne Datensätze durch Mausklick auf den\r"
                                  "linken Rand markieren oder per 'Markieren ein' alle\rangezeigten Datensätze markieren."),
                   ui::vbExclamation, titel);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Es sind momentan ") + QString::number(marken.Count()) +
                       QStringLiteral(" Datensätze markiert.\r\rSollen diese jetzt verbucht werden?"),
                   ui::vbYesNo | ui::vbQuestion, titel) != ui::vbYes)
        return;
    // The rows in the order they were marked, read from the array as the grid shows it.
    QList<QList<QVariant>> zeilen;
    const int anzahl = marken.Count();
    zeilen.reserve(anzahl);
    // The values are copied out row by row in the order of marking, so the run does not depend on
    // the grid any more. A mark outside the array is skipped.
    for (int i = 0; i < anzahl; ++i) {
        const int r = marken.Item(i).toInt();
        if (r < 1 || r > m_auswertungArray->UpperBound(1)) continue;
        QList<QVariant> z;
        for (int k = 0; k <= m_auswertungArray->UpperBound(2); ++k) z << m_auswertungArray->Value(r, k);
        zeilen << z;
    }
    Dauerbuchungslauf e;
    try {
        ui::Sanduhr sanduhr;
        e = dauerbuchungenBuchen(zeilen, StartbelegNr->text());
    } catch (const vb::NummerFehler& f) {
        // Nothing of the run is left: it was one transaction.
        ui::MsgBox(QStringLiteral("Bei der automatischen Verbuchung sind Fehler aufgetreten!\r\r") + vb::fehlerZeilen(f));
        DatenErmitteln();
        return;
    }
    if (e.erzeugt > 0) {
        // The highest number used goes into the active circle only if the first box is checked and
        // numbers were given at all. The start field moves on regardless of that box.
        if (Vx3dCheck1[0]->Value() == 1 && !e.hoechsteNr.isEmpty()) {
            const int kreis = std::clamp(mandant().MandantOptionen.AktuellerBelegkreislauf, 0, 9);
            BelegkreislaeufeAendern({{kreis, e.hoechsteNr}});
        }
        QVariant naechste = e.hoechsteNr;
        if (!e.hoechsteNr.isEmpty()) StartbelegNr->setText(Hochzaehlen(naechste).toString());
        // Tells other parts of the program that bookings have changed; sent only if at least one
        // was created.
        emit mitteilungen().buchungenGeaendert();
    }
    ui::MsgBox(QStringLiteral("Automatische Buchungen: ") + windowTitle() + QStringLiteral("\r\rErzeugte Buchungen: ") +
               QString::number(e.erzeugt) + QStringLiteral("\rFehlerhafte Buchungen: ") + QString::number(e.fehlerhaft) +
               QStringLiteral("\rNicht gebucht wegen aktiviertem Monatsabschluss: ") + QString::number(e.gesperrt));
    // The preview is calculated again, so it shows the state after the run and already uses the
    // new start number.
    DatenErmitteln();
}

void StammTabellen::arrayDrucken(ReportVariablen& v)
{
    // Adds the variables that belong to the list and prints from the array. The recordset passed
    // beside it is the client's single row, which was put into Data1 at the first run.
    const int nr = m_modus.ListenNr;
    auto zahl = [&](const QString& name, int w) { v << zahlVariable(name, w); };
    if (nr == 706) zahl(QStringLiteral("Allgemeines.AusgabeJahr"), m_modus.Jahr);
    if (nr == 705 || nr == 706)
        AusgabeMonateVariablenAnfuegen(v, m_modus.Jahr, Combo1[0]->currentIndex() + 1, Combo1[1]->currentIndex() + 1,
                                       Combo1[0]->currentText(), Combo1[1]->currentText());
    if (nr == 802) v << textVariable(QStringLiteral("Allgemeines.ReportTitel"), windowTitle());
    if (nr == 1104) {
        for (int i = 0; i < 2; ++i) {
            const QVariant w = VonBisDatum[i]->Value();
            const QDate d = w.isValid() && !w.isNull() ? w.toDate() : QDate();
            const QString ende = i == 0 ? QStringLiteral("Von") : QStringLiteral("Bis");
            // A date left empty goes over as year 0 and month 0.
            zahl(QStringLiteral("Allgemeines.AusgabeJahr") + ende, d.isValid() ? d.year() : 0);
            zahl(QStringLiteral("Allgemeines.AusgabeMonat") + ende, d.isValid() ? d.month() : 0);
        }
    }
    // Reading through the source prints the rows in the order the grid shows them, so no marks and
    // no sort are passed.
    const Auswertungsquelle quelle(m_auswertung, m_auswertungArray, TDBGrid2);
    DruckParameterTyp& p = DruckParameter();
    berichte::ReportAusgeben(Data1->Recordset(), p.Projektart, false, {}, p.Design, p.Reportdatei, p.Ausgabeziel, v, p.Kopien, this,
                             &quelle, QString());
}

} // namespace listen
