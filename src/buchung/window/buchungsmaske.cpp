#include "buchung/window/buchungsmaske.h"
#include "platform/ui/abbau.h"

#include "buchung/belegnummer.h"
#include "buchung/pruefung.h"
#include "buchung/salden.h"
#include "buchung/vorlage.h"
#include "buchung/window/buchungsoptionen.h"
#include "buchung/window/opangaben.h"
#include "buchung/window/saldentabelle.h"
#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/fensterhilfen.h"
#include "core/helfer.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/window/fensterhilfen.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "gridkit/clsgrid.h"
#include "gridkit/clstdbcombo.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/f6kopie.h"
#include "gridkit/formhilfen.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/nachschlagen.h"
#include "gridkit/rechner.h"
#include "gridkit/suchlistef5.h"
#include "mainwindow/clsmenubar.h"
#include "mainwindow/umgebung.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/werkzeugtaste.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/seitenflaeche.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/klartext.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tagtasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/wiederaktivierung.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "posting/korrektur.h"
#include "reports/belegdruck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QStyleOptionSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStyleOptionFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetItem>

#include <utility>

namespace buchung {

namespace {

const QString kINI = QStringLiteral("Torvala für Windows");
const QString kAbschnitt = QStringLiteral("Buchungsmaske");
const QString kKontenSQL = QStringLiteral(
    "SELECT Konten.*, (KontoNr + ' ' + IIF(ISNULL(Bezeichnung), '', Bezeichnung)) AS KontoNrBezeichnung FROM Konten ");
const QString kVorlagenSQL = QStringLiteral("SELECT * FROM Buchungsvorlagen ");
const QString kNichtQX = QStringLiteral(" AND (NOT QXVerbindung)");
const QString kJournalSQL = QStringLiteral("SELECT * FROM Journal");

// Band "mitb": name, caption, icon, tool tip, keys; an empty item is a separator.
QString werkzeugListe()
{
    const QStringList items = {
        QStringLiteral("Neu;Neu<F9>;;Neuen Datensatz eingeben;F9"),
        QStringLiteral("Ändern;Änd&ern;;Aktuellen Datensatz ändern;Alt+E"),
        QStringLiteral("Korrektur;&Korrektur;Löschen;Korrektur-Buchung vornehmen;Alt+K"),
        QString(),
        QStringLiteral("Suchen;Suche<F3>;;Datensuche aufrufen;F3"),
        QStringLiteral("Optionen;&Optionen;;Buchungsoptionen einstellen;Alt+O"),
        QStringLiteral("Belegdruck;&Belegdruck;Drucken;Den aktuellen Beleg als Einzel-Belegdruck ausgeben;Alt+B,F8"),
        QStringLiteral("OP;O&P's;OPVorgang;Automatische OP-Buchungen durchführen (Sollstellungen/Zahlungen);Alt+P"),
        QString(),
        QStringLiteral("Schließen;;;Arbeitsfenster schließen;"),
    };
    return items.join(u'|');
}

QString feldText(const db::Recordset& rs, const QString& feld)
{
    const QVariant v = rs.Fields(feld).Value();
    return vb::IsNull(v) ? QString() : v.toString();
}

QString text(const QVariant& v) { return vb::IsNull(v) || !v.isValid() ? QString() : v.toString(); }

QVariant leerZuNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

QString betragText(vb::Currency c) { return vb::Format(QVariant::fromValue(c), Zahlenformate(2)); }

QString kontoBezeichnung(const QString& nr)
{
    QString t;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = %1").arg(db::sql::literal(nr)), db::dbOpenSnapshot);
        if (!rs.Eof()) t = feldText(rs, QStringLiteral("Bezeichnung"));
    });
    return t;
}

// The F5 list as the grid framework offers it (replaceable by the wiring and the tests).
QVariant suchlisteZeigen(const gridkit::SuchlisteAufruf& a)
{
    const auto& f = gridkit::dienste().suchliste;
    return f ? f(a) : gridkit::SuchlisteZeigen(a);
}

// After a modal dialog the window is active again only later; the focus waits for it.
void fokusZurueck(QWidget* w)
{
    if (!w) return;
    w->activateWindow();
    w->setFocus();
}

bool istLesezeichen(const QVariant& bm) { return bm.isValid() && !bm.isNull() && !bm.toByteArray().isEmpty(); }

QColor vbFarbe(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The date typed in the date field, when it is one.
std::optional<QDate> datumVon(const ui::TDBDate* d)
{
    if (d->hasFocus() || !d->Value().isValid()) {
        if (const auto t = ui::datumLesen(d->Text())) return t;
        return std::nullopt;
    }
    return d->Value().toDate();
}

// The date field with arrows, limited to the client's fiscal year.
void datumsfeldEinrichten(ui::TDBDate* d)
{
    DatumsfeldEinrichten(d, true, true);
    d->setMinDate(zeitraum().GeschaeftsjahrBeginn);
    d->setMaxDate(zeitraum().GeschaeftsjahrEnde);
}

void zeileAusOptionen(ui::SSDBOptSet* o)
{
    if (auto* l = qobject_cast<QBoxLayout*>(o->layout())) {
        l->setDirection(QBoxLayout::LeftToRight);
        l->setContentsMargins(4, 0, 4, 0);
        l->addStretch();
    }
}

QLabel* beschriftung(const QString& text, QWidget* buddy, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    // A combo takes the focus in its edit line.
    if (auto* c = qobject_cast<ui::TDBCombo*>(buddy)) buddy = c->editFeld();
    l->setBuddy(buddy);
    return l;
}

// A combo on a field of the booking, with a hidden list source of its own.
ui::TDBCombo* suchfeldAnlegen(QWidget* fenster, QWidget* panel, ui::Data*& liste, const char* name, const char* feld,
                              const char* tag, const char* tipp)
{
    liste = new ui::Data(fenster);
    liste->hide();
    auto* c = new ui::TDBCombo(panel);
    c->setObjectName(QString::fromUtf8(name));
    c->setDataField(QString::fromUtf8(feld));
    c->Tag = QString::fromUtf8(tag);
    c->setToolTip(QString::fromUtf8(tipp));
    return c;
}

} // namespace

namespace {

// The least width a layout gives a widget.
int mindestbreite(QWidget* w) { return QWidgetItem(w).minimumSize().width(); }

// The lower half's row asks no more width than the narrowest arrangement of its parts needs: the
// window takes that arrangement where its room is short of the others.
class Unterteil : public QHBoxLayout {
public:
    explicit Unterteil(std::function<int()> schmalste) : m_schmalste(std::move(schmalste)) {}
    QSize minimumSize() const override
    {
        QSize m = QHBoxLayout::minimumSize();
        m.setWidth(std::min(m.width(), m_schmalste()));
        return m;
    }

private:
    std::function<int()> m_schmalste;
};

Buchungsmaske::OPAutomatikAufruf& opAutomatikAufruf()
{
    static Buchungsmaske::OPAutomatikAufruf f;
    return f;
}
} // namespace

void Buchungsmaske::setOPAutomatik(OPAutomatikAufruf f) { opAutomatikAufruf() = std::move(f); }
bool Buchungsmaske::opAutomatikVerbunden() { return bool(opAutomatikAufruf()); }

// ---------------------------------------------------------------- loading

Buchungsmaske::Buchungsmaske(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Buchungsmaske"));
    ui::hilfeKontext(this, 110);
    ui::Sanduhr sanduhr;
    setWindowTitle(QStringLiteral("Buchungen bearbeiten ") + QString::number(mandant().AktuellesBuchungsjahr));
    vb::weiterBeiFehler([] { MonatSperreLesen(); });
    aufbauen();
    eaBeschriftungSetzen(false);
    m_speicherfeld = INILesen(kINI, kAbschnitt, QStringLiteral("Speicherfeld"), QStringLiteral("Brutto"));
    BelegkreislaufLesenSchreiben(false);
    beleghochListeFuellen();
    buchungenLaden();
    symbolleisteEinrichten();
    eingabemodusSetzen(true, false);
    SchriftEinrichten(this);
    ui::beiWiederaktivierung(this, [this] {
        m_zurueckOhneTaste = true;
        if (m_bereit) spaeteraktivierung();
    });
}

Buchungsmaske::~Buchungsmaske()
{
    ui::kinderSignaleTrennen(this);
    INISchreiben(kINI, kAbschnitt, QStringLiteral("Speicherfeld"), m_speicherfeld);
    if (m_offen) m_offen->verwerfen();
}

void Buchungsmaske::Daten(qint32 suchLfdNr)
{
    if (suchLfdNr < 1 || m_bereit) return;
    m_positionLfdNr = suchLfdNr;
    // The booking may lie in any month: the whole fiscal year.
    m_fensterZeitraum = 0;
    {
        const QSignalBlocker sperre(m_zeitraum);
        m_laedt = true;
        m_zeitraum->setListIndex(0);
        m_laedt = false;
    }
    buchungenLaden(suchLfdNr);
}

void Buchungsmaske::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    // The tool band lives in a frame of its own, as the toolbar control fills a main window.
    m_rahmen = new QMainWindow(this);
    m_rahmen->setWindowFlags(Qt::Widget);
    m_rahmen->setObjectName(QStringLiteral("ActiveBar21"));
    haupt->addWidget(m_rahmen, 1);

    m_elastic = new QWidget(m_rahmen);
    m_elastic->setObjectName(QStringLiteral("ElasticOne1"));
    m_elastic->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_elastic, &QWidget::customContextMenuRequested, this, [this] { kontextmenueZeigen(); });
    m_rahmen->setCentralWidget(m_elastic);
    auto* el = new QVBoxLayout(m_elastic);

    m_data = new ui::Data(this);
    m_data->hide();
    m_grid = new ui::TDBGrid(m_elastic);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setDataSource(m_data);
    m_grid->setAllowUpdate(false);
    m_grid->setMarqueeStyle(3);
    m_grid->ExposeCellMode = 2;
    m_grid->EmptyRows = false;
    m_grid->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    m_grid->installEventFilter(this);
    // The grid's right click is its own pop-up (the grid wrapper's); the window's menu belongs
    // to the panels around it.
    m_grid->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_grid, &ui::TDBGrid::DblClick, this, [this] {
        if (!imFilter()) befehl(QStringLiteral("Ändern"));
    });
    connect(m_grid, &ui::TDBGrid::GotFocus, this,
            [] { ui::StatusText(QStringLiteral("Blättern in den Buchungen, Ändern per<ENTER>/Doppelklick")); });
    connect(m_grid, &ui::TDBGrid::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == 13 && !imFilter()) {
            KeyCode = 0;
            befehl(QStringLiteral("Ändern"));
        }
    });
    connect(m_grid, &ui::TDBGrid::KeyUp, this, [this](int& KeyCode, int Shift) {
        if (KeyCode == 46 && Shift == 0 && !imFilter()) befehl(QStringLiteral("Korrektur"));
    });
    connect(m_data, &ui::Data::Reposition, this, [this] { zeileAnzeigen(); });
    // The journal takes the upper half, the entry below the lower half.
    el->setContentsMargins(4, 2, 4, 2);
    el->setSpacing(2);
    el->addWidget(m_grid, 1);

    m_navigation = new ui::SSDBData(m_elastic);
    m_navigation->setObjectName(QStringLiteral("SSDBData1"));
    m_navigation->setDataSource(m_data);
    m_navigation->setDataField(QStringLiteral("Buchungstext"));
    {
        const auto& po = programm().ProgrammOptionen;
        m_navigation->setBookmarkButtons(!po.VideoleisteOhneMerker);
        QPalette p = m_navigation->palette();
        p.setColor(QPalette::Window, vbFarbe(FarbwertUmsetzen(po.VideoleisteFarbeHintergrund)));
        p.setColor(QPalette::WindowText, vbFarbe(FarbwertUmsetzen(po.VideoleisteFarbeText)));
        m_navigation->setPalette(p);
        m_navigation->setAutoFillBackground(true);
    }
    connect(m_navigation, &ui::SSDBData::MouseMove, this,
            [this](int, int, float x, float y) { NavigationsTipSetzen(m_navigation, x, y); });
    el->addWidget(m_navigation);

    // Below the record bar: choosers, fields and balances on a page of their own, which scrolls up
    // and down where a large font on a small screen would leave the journal fewer than three rows.
    m_unterhalb = new QWidget;
    m_unterhalb->setObjectName(QStringLiteral("Unterteil"));
    auto* ul = new QVBoxLayout(m_unterhalb);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->setSpacing(el->spacing());

    // Period, number circle, building and flat.
    auto* auswahl = new QHBoxLayout;
    const int jahr = mandant().AktuellesBuchungsjahr;
    m_panel[0] = new QGroupBox(QStringLiteral("Zeitraum ") + QString::number(jahr), m_elastic);
    m_panel[1] = new QGroupBox(QStringLiteral("Beleg &hochzählen"), m_elastic);
    m_panel[3] = new QGroupBox(QStringLiteral("Gebäude / &Wohnung"), m_elastic);
    for (int i : {0, 1, 3}) {
        m_panel[i]->setObjectName(QStringLiteral("ElasticOne2_%1").arg(i));
        m_panel[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_panel[i], &QWidget::customContextMenuRequested, this, [this] { kontextmenueZeigen(); });
        new QHBoxLayout(m_panel[i]);
    }
    m_zeitraum = new ui::TDBCombo(m_panel[0]);
    m_zeitraum->setObjectName(QStringLiteral("Zeitraum"));
    m_zeitraum->setToolTip(QStringLiteral("Selektion der Buchungen auf Jahr/Monat/Quartal"));
    m_zeitraum->Tag = QStringLiteral("Zeitraum");
    m_zeitraum->LimitToList = true;
    {
        qint16 z = 0;
        ZeitraumListeFuellen(z, m_zeitraum, false, false, 0);
        m_fensterZeitraum = z;
    }
    m_zeitraum->MaxDropDownItems = 17;
    connect(m_zeitraum, &ui::TDBCombo::ItemChange, this, [this] { zeitraumGewechselt(); });
    // A text that is no period is not kept: the box shows the period of the bookings again.
    connect(m_zeitraum, &ui::TDBCombo::NotInList, this, [this](const QString&, int&) { m_zeitraum->setListIndex(m_fensterZeitraum); });
    m_zeitraum->editFeld()->installEventFilter(this);
    connect(m_zeitraum, &ui::TDBCombo::GotFocus, this,
            [] { ui::StatusText(QStringLiteral("Anzeigezeitraum auswählen (Jahr/Monat/Quartal)")); });
    m_panel[0]->layout()->addWidget(m_zeitraum);

    m_beleghoch = new ui::TDBCombo(m_panel[1]);
    m_beleghoch->setObjectName(QStringLiteral("Beleghoch"));
    m_beleghoch->setToolTip(QStringLiteral("Einstellung ob und aus welchem Kreislauf die Beleg-Nr hochgezählt werden soll"));
    m_beleghoch->Tag = QStringLiteral("Beleg hochzählen");
    m_beleghoch->LimitToList = true;
    m_beleghoch->MaxDropDownItems = 11;
    m_beleghochListe = std::make_unique<ui::XArrayDB>();
    m_beleghochListe->ReDim(0, 10, 0, 2);
    m_beleghoch->setArray(m_beleghochListe.get());
    m_beleghoch->ListField = QStringLiteral("0");
    m_beleghoch->BoundColumn = QStringLiteral("2");
    {
        const char* koepfe[] = {"Einstellung", "Aktueller Wert", "Wert"};
        for (int i = 0; i < 3 && i < m_beleghoch->liste()->spaltenAnzahl(); ++i) {
            m_beleghoch->liste()->spalte(i)->setCaption(QString::fromUtf8(koepfe[i]));
            m_beleghoch->liste()->spalte(i)->HeaderClickSort = false;
        }
        if (ui::Column* c = m_beleghoch->liste()->spalte(2)) c->setVisible(false);
        // The circles' values are written anew at every change of mode: headings stay.
        m_beleghoch->HoldFields();
    }
    connect(m_beleghoch, &ui::TDBCombo::ItemChange, this, [this] { belegkreisGewechselt(); });
    // A text that is no choice changes nothing: the box shows the counting in force again.
    connect(m_beleghoch, &ui::TDBCombo::NotInList, this, [this](const QString&, int&) {
        const auto& mo = mandant().MandantOptionen;
        m_laedt = true;
        m_beleghoch->setListIndex(mo.Beleghoch ? std::clamp(mo.AktuellerBelegkreislauf, 0, 9) + 1 : 0);
        m_laedt = false;
    });
    connect(m_beleghoch, &ui::TDBCombo::GotFocus, this, [this] { ui::StatusText(m_beleghoch->toolTip()); });
    m_panel[1]->layout()->addWidget(m_beleghoch);
    m_beleghoch->editFeld()->installEventFilter(this);
    static_cast<QGroupBox*>(m_panel[1])->setFocusProxy(m_beleghoch);

    m_gebaeudeListe = new ui::Data(this);
    m_gebaeudeListe->hide();
    m_wohnungListe = new ui::Data(this);
    m_wohnungListe->hide();
    m_gebaeude = new ui::TDBCombo(m_panel[3]);
    m_gebaeude->setObjectName(QStringLiteral("Gebäude"));
    m_gebaeude->setToolTip(QStringLiteral("Auswahl des zu bebuchenden Gebäudes"));
    m_gebaeude->LimitToList = true;
    m_wohnung = new ui::TDBCombo(m_panel[3]);
    m_wohnung->setObjectName(QStringLiteral("Wohnung"));
    m_wohnung->setToolTip(QStringLiteral("Auswahl der zu bebuchenden Wohnung"));
    m_wohnung->Tag = QStringLiteral("&Wohnung");
    m_wohnung->LimitToList = true;
    for (ui::TDBCombo* c : {m_gebaeude, m_wohnung}) {
        c->setProperty("DataField", c == m_gebaeude ? QStringLiteral("ObjektNr") : QStringLiteral("WohnungNr"));
        c->setDataField(c == m_gebaeude ? QStringLiteral("ObjektNr") : QStringLiteral("WohnungNr"));
        c->editFeld()->installEventFilter(this);
        m_panel[3]->layout()->addWidget(c);
    }
    gebaeudeListeLaden();
    // The opened lists follow the size of their fields and of the window.
    for (QWidget* feld : {static_cast<QWidget*>(m_beleghoch), static_cast<QWidget*>(m_wohnung), m_elastic})
        feld->installEventFilter(this);
    connect(m_gebaeude, &ui::TDBCombo::ItemChange, this, [this] {
        // Another building leaves no flat of the former one on the booking.
        if (m_bereit && m_eingabemodus && !m_laedt && !m_wohnungWechsel) m_wohnung->setBoundText(QVariant());
    });
    connect(m_wohnung, &ui::TDBCombo::ItemChange, this, [this] {
        if (!m_eingabemodus || m_laedt) return;
        const QVariant bm = m_wohnung->Bookmark();
        if (!bm.isValid()) return;
        // The chosen flat brings its building and stays.
        m_wohnungWechsel = true;
        if (ui::Column* c = m_wohnung->liste()->Columns().Item(QStringLiteral("ObjektNr")))
            m_gebaeude->setBoundText(c->CellValue(bm));
        QApplication::processEvents();
        m_wohnungWechsel = false;
    });
    auswahl->addWidget(m_panel[0], 1);
    auswahl->addWidget(m_panel[1], 1);

    // The lower half: the entry fields on the left; the choosers above the two balance grids on
    // the right, so that everything fits into half of a small window. Where a large font leaves
    // no room for that (unterteilAnordnen), the balances take a row of their own below.
    auto* unten = new Unterteil([this] { return schmalsteUnterteilbreite(); });
    m_unten = unten;
    unten->setSpacing(4);
    auto* felder = new QWidget(m_elastic);
    m_felder = felder;
    felder->setObjectName(QStringLiteral("Eingabefelder"));
    felderAufbauen(felder);
    unten->addWidget(felder, 5);
    auto* rechts = new QVBoxLayout;
    m_rechts = rechts;
    m_auswahl = auswahl;
    rechts->setSpacing(2);
    rechts->addLayout(auswahl);
    rechts->addWidget(m_panel[3]);
    auto* salden = new QHBoxLayout;
    m_saldenReihe = salden;
    salden->setSpacing(4);
    rechts->addLayout(salden, 1);
    unten->addLayout(rechts, 4);
    for (int s = 0; s < 2; ++s) {
        m_kontoRahmen[s] = new QGroupBox(QStringLiteral("Konto"), m_elastic);
        m_kontoRahmen[s]->setObjectName(QStringLiteral("TKontoRahmen%1").arg(s));
        auto* kl = new QVBoxLayout(m_kontoRahmen[s]);
        kl->setContentsMargins(0, 2, 0, 2);   // beside the frame's own margin: the figures have the room
        m_saldo[s] = new Saldentabelle(QString::number(mandant().AktuellesBuchungsjahr), m_kontoRahmen[s]);
        m_saldo[s]->setObjectName(QStringLiteral("TKonto%1").arg(s));
        kl->addWidget(m_saldo[s]);
        kl->addStretch();
        salden->addWidget(m_kontoRahmen[s], 1);
        connect(m_saldo[s], &Saldentabelle::bedarfGeaendert, this, [this] { saldenraumGeben(unterteilbreite()); });
    }
    ul->addLayout(unten, 1);
    m_unterFlaeche = new ui::Seitenflaeche(m_unterhalb, m_elastic);
    m_unterFlaeche->setObjectName(QStringLiteral("UnterteilFlaeche"));
    el->addWidget(m_unterFlaeche, 1);
    // Its scroll bar takes room from the fields and balances beside each other.
    m_unterFlaeche->verticalScrollBar()->installEventFilter(this);
}

void Buchungsmaske::felderAufbauen(QWidget* panel)
{
    auto* g = new QGridLayout(panel);
    m_felderRaster = g;
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);
    int z = 0;
    m_datum = new ui::TDBDate(panel);
    m_datum->setObjectName(QStringLiteral("TDBDate1"));
    m_datum->setDataField(QStringLiteral("Belegdatum"));
    m_datum->Tag = QStringLiteral("&Datum");
    m_datum->setToolTip(QStringLiteral("Belegdatum"));
    datumsfeldEinrichten(m_datum);
    g->addWidget(beschriftung(QStringLiteral("&Datum"), m_datum, panel), z, 0);
    g->addWidget(m_datum, z, 1);
    m_belegNummer = new ui::TDBCombo(panel);
    m_belegNummer->setObjectName(QStringLiteral("BelegNummer"));
    m_belegNummer->setDataField(QStringLiteral("Belegnummer"));
    m_belegNummer->Tag = QStringLiteral("Beleg-&Nr");
    m_belegNummer->setToolTip(QStringLiteral("Beleg-Nr"));
    m_belegNummer->AutoCompletion = false;
    m_belegNummer->MaxDropDownItems = 10;
    m_belegNummerListe = std::make_unique<ui::XArrayDB>();
    m_belegNummerListe->ReDim(0, 9, 0, 1);
    for (int n = 0; n < 10; ++n) m_belegNummerListe->setValue(n, 1, n);
    m_belegNummer->setArray(m_belegNummerListe.get());
    m_belegNummer->ListField = QStringLiteral("0");
    m_belegNummer->BoundColumn = QStringLiteral("0");
    {
        const char* koepfe[] = {"Beleg-Nr", "aus Kreislauf"};
        for (int i = 0; i < 2 && i < m_belegNummer->liste()->spaltenAnzahl(); ++i) {
            m_belegNummer->liste()->spalte(i)->setCaption(QString::fromUtf8(koepfe[i]));
            m_belegNummer->liste()->spalte(i)->HeaderClickSort = false;
        }
        m_belegNummer->liste()->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
        m_belegNummer->HoldFields();
    }
    m_belegNummer->editFeld()->setMaxLength(belegnummerLaenge());
    connect(m_belegNummer, &ui::TDBCombo::Change, this, [this] {
        if (m_eingabemodus) kontensaldenAnzeigen(-1);
    });
    connect(m_belegNummer, &ui::TDBCombo::ItemChange, this, [this] {
        if (m_eingabemodus) kontensaldenAnzeigen(-1);
    });
    {
        // The label beside its list, not in the column of labels between the inputs: the amounts
        // below keep that room.
        auto* beleg = new QHBoxLayout;
        beleg->addWidget(beschriftung(QStringLiteral("Beleg-&Nr"), m_belegNummer, panel));
        beleg->addWidget(m_belegNummer, 1);
        g->addLayout(beleg, z, 2, 1, 2);
    }
    ++z;

    const char* vorlageNamen[] = {"VorlageNr", "VorlageText"};
    const char* vorlageFelder[] = {"Vorlagennummer", "Buchungstext"};
    const char* vorlageTags[] = {"&Vorlage", "&Text"};
    const char* vorlageTipps[] = {"Nr einer gespeicherten Buchungsvorlage", "Buchungstext"};
    for (int i = 0; i < 2; ++i) {
        m_vorlage[i] = suchfeldAnlegen(this, panel, m_vorlageListe[i], vorlageNamen[i], vorlageFelder[i], vorlageTags[i],
                                       vorlageTipps[i]);
        m_vorlage[i]->BoundColumn = i == 0 ? QStringLiteral("Nr") : QStringLiteral("Buchungstext");
        m_vorlage[i]->ListField = m_vorlage[i]->BoundColumn;
        m_vorlage[i]->LimitToList = false;
    }
    m_vorlage[0]->AutoCompletion = false;
    m_vorlage[1]->editFeld()->setMaxLength(100);
    g->addWidget(beschriftung(QStringLiteral("&Vorlage"), m_vorlage[0], panel), z, 0);
    g->addWidget(m_vorlage[0], z, 1);
    g->addWidget(beschriftung(QStringLiteral("&Text"), m_vorlage[1], panel), z, 2);
    g->addWidget(m_vorlage[1], z, 3, 1, 3);
    // The template number: inserted on a choice, or on leaving the field with a new number.
    connect(m_vorlage[0], &ui::TDBCombo::GotFocus, this, [this] {
        m_vorlageNrAlt = m_vorlage[0]->BoundText();
        m_vorlageEinsetzen = false;
    });
    connect(m_vorlage[0], &ui::TDBCombo::ItemChange, this, [this] { vorlageEinsetzen(); });
    connect(m_vorlage[0], &ui::TDBCombo::Close, this, [this] {
        if (m_vorlageEinsetzen) vorlageEinsetzen();
    });
    connect(m_vorlage[0], &ui::TDBCombo::KeyUp, this, [this](int&, int) {
        if (m_eingabemodus && m_vorlage[0]->Text().trimmed().isEmpty() && text(m_vorlage[0]->BoundText()).isEmpty())
            kontenfelderFreigeben();
    });
    connect(m_vorlage[0], &ui::TDBCombo::LostFocus, this, [this] {
        if (!m_eingabemodus) return;
        const QString t = m_vorlage[0]->Text().trimmed();
        // A number that names no template is no template; "0" stands for none.
        if (!t.isEmpty() && t != u"0" && !m_vorlage[0]->Bookmark().isValid()) {
            m_laedt = true;
            m_vorlage[0]->setBoundText(QVariant());
            m_laedt = false;
            m_vorlageNrAlt = QVariant();
            return;
        }
        if (!m_vorlage[0]->DataChanged() || !programm().ProgrammOptionen.VorlagenEinsetzungbeiFeldwechsel) return;
        if (t.isEmpty()) {
            kontenfelderFreigeben();
        } else if (text(m_vorlage[0]->BoundText()) != text(m_vorlageNrAlt)) {
            m_vorlageEinsetzen = true;
            vorlageEinsetzen();
        }
    });
    connect(m_vorlage[1], &ui::TDBCombo::GotFocus, this, [this] { m_vorlageEinsetzen = false; });
    connect(m_vorlage[1], &ui::TDBCombo::ItemChange, this, [this] { vorlageTextGewaehlt(); });
    connect(m_vorlage[1], &ui::TDBCombo::Close, this, [this] {
        if (m_vorlageEinsetzen) vorlageTextGewaehlt();
    });
    connect(m_vorlage[1], &ui::TDBCombo::KeyUp, this, [this](int& KeyCode, int) {
        if (!m_eingabemodus) return;
        // Text typed away from the template's text breaks the link to it: a text that names no
        // template (the field's row follows the typing) or differs from the one it names.
        const QString t = m_vorlage[1]->Text();
        if (!t.trimmed().isEmpty() && (!m_vorlage[1]->Bookmark().isValid() || t != text(m_vorlage[1]->BoundText())))
            kontenfelderFreigeben();
        Q_UNUSED(KeyCode);
    });
    connect(m_vorlage[1], &ui::TDBCombo::LostFocus, this, [this] {
        if (!m_eingabemodus) return;
        const QString t = m_vorlage[1]->Text();
        if (t.isEmpty()) return;
        if (!m_vorlage[1]->Bookmark().isValid()) {
            if (t.size() > 100) {
                // The cut text is no choice of a template.
                m_laedt = true;
                m_vorlage[1]->setText(t.left(100));
                m_laedt = false;
            }
            kontenfelderFreigeben();
        } else if (t != text(m_vorlage[1]->BoundText())) {
            kontenfelderFreigeben();
        }
    });
    ++z;

    m_ea = new ui::SSDBOptSet(panel);
    m_ea->setObjectName(QStringLiteral("SSDBOptSet1_0"));
    m_ea->setDataField(QStringLiteral("EA"));
    m_ea->setToolTip(QStringLiteral("Buchungsseite für das Ausgangskonto"));
    m_ea->AddOption(QStringLiteral("&Einnahme"), QStringLiteral("0"));
    m_ea->AddOption(QStringLiteral("&Ausgabe"), QStringLiteral("-1"));
    connect(m_ea, &ui::SSDBOptSet::Click, this, [this] {
        if (!m_eingabemodus) return;
        kontenblattAnzeigen();
        kontensaldenAnzeigen(-1);
    });
    // The options side by side: the lower half has no room for a column of them.
    zeileAusOptionen(m_ea);
    // Across the first label between the inputs: no input's column is widened for the options.
    g->addWidget(m_ea, z, 0, 1, 3);
    // The switches beside the side choice share their own row, leaving the columns to the inputs.
    auto* schalter = new QHBoxLayout;
    g->addLayout(schalter, z, 3, 1, 3);
    m_freieBuchung = new ui::Vx3dCheck(panel);
    m_freieBuchung->setText(QStringLiteral("&Freie Buchung"));
    m_freieBuchung->setObjectName(QStringLiteral("FreieBuchung"));
    m_freieBuchung->setToolTip(QStringLiteral("Freie Buchung mit beliebigen Konten"));
    connect(m_freieBuchung, &QCheckBox::clicked, this, [this] {
        if (!m_eingabemodus) return;
        // Only this click writes the kind: "FR", or an empty text (never Null).
        m_buchungsart = m_freieBuchung->isChecked() ? QStringLiteral("FR") : QString();
        freieBuchungUmschalten();
    });
    schalter->addWidget(m_freieBuchung);
    m_opKnopf = new QPushButton(QStringLiteral("OP?"), panel);
    m_opKnopf->setObjectName(QStringLiteral("Command1"));
    m_opKnopf->setToolTip(QStringLiteral("OP-Eingabehilfe aufrufen (auch per F7)"));
    m_opKnopf->setAutoDefault(false);
    connect(m_opKnopf, &QPushButton::clicked, this, &Buchungsmaske::opAngaben);
    schalter->addWidget(m_opKnopf);
    m_ruecklage = new ui::Vx3dCheck(panel);
    m_ruecklage->setText(QStringLiteral("Ausgabe aus Rücklage"));
    m_ruecklage->setObjectName(QStringLiteral("Rücklagenausgabe"));
    m_ruecklage->setDataField(QStringLiteral("Rücklagenausgabe"));
    m_ruecklage->setToolTip(QStringLiteral("Buchung ist eine Ausgabe aus der Instandhaltungsrücklage"));
    schalter->addStretch();
    ++z;

    const char* kontoNamen[] = {"KontoAusgang", "KontoGegen", "KontoUSt"};
    const char* kontoFelder[] = {"Ausgangskonto", "Gegenkonto", "UStKonto"};
    const char* kontoTitel[] = {"Ausg-&Kto", "&Geg-Kto", "&USt-Kto"};
    const char* kontoTipps[] = {"Ausgangskonto", "Gegenkonto", "Umsatzsteuerkonto"};
    for (int i = 0; i < 3; ++i) {
        m_konto[i] = suchfeldAnlegen(this, panel, m_kontoListe[i], kontoNamen[i], kontoFelder[i], kontoTitel[i],
                                     kontoTipps[i]);
        m_konto[i]->LimitToList = true;
        m_konto[i]->BoundColumn = QStringLiteral("KontoNr");
        m_konto[i]->ListField = QStringLiteral("KontoNrBezeichnung");
        g->addWidget(beschriftung(QString::fromUtf8(kontoTitel[i]), m_konto[i], panel), z, 0);
        g->addWidget(m_konto[i], z, 1, 1, 3);
        ++z;
    }
    connect(m_konto[0], &ui::TDBCombo::ItemChange, this, [this] { if (!m_laedt) kontoGewechselt(0); });
    connect(m_konto[1], &ui::TDBCombo::ItemChange, this, [this] { if (!m_laedt) kontoGewechselt(1); });
    connect(m_konto[2], &ui::TDBCombo::ItemChange, this, [this] { if (!m_laedt) ustKontoGewechselt(); });
    m_ustProzent = new QLabel(QStringLiteral("0"), panel);
    m_ustProzent->setObjectName(QStringLiteral("UStProzentSatz"));
    m_ustProzent->setToolTip(QStringLiteral("USt-Prozentsatz"));
    m_ustProzent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ustProzent->setFrameShape(QFrame::StyledPanel);
    g->addWidget(m_ustProzent, z - 1, 4);
    g->addWidget(new QLabel(QStringLiteral("%"), panel), z - 1, 5);

    m_rechenart = new ui::SSDBOptSet(panel);
    m_rechenart->setObjectName(QStringLiteral("SSDBOptSet1_1"));
    m_rechenart->setDataField(QStringLiteral("Rechenart"));
    m_rechenart->setToolTip(QStringLiteral("Rechenart für die Buchungsbeträge"));
    const char* raNamen[] = {"Brutto", "Br+USt", "Netto", "Ne+USt"};
    const char* raCodes[] = {"B", "U", "N", "S"};
    for (int i = 0; i < 4; ++i) m_rechenart->AddOption(QString::fromUtf8(raNamen[i]), QString::fromUtf8(raCodes[i]));
    connect(m_rechenart, &ui::SSDBOptSet::Click, this, [this] {
        if (m_eingabemodus) betragsfelderFreigeben();
    });
    zeileAusOptionen(m_rechenart);
    // The reserve switch beside the kinds of amount, where the row has room: beside the side
    // choice it would take the width that the balances need on a small screen.
    auto* rechenZeile = new QHBoxLayout;
    rechenZeile->addWidget(m_rechenart, 1);
    rechenZeile->addWidget(m_ruecklage);
    g->addLayout(rechenZeile, z++, 0, 1, 6);

    const char* betragTitel[] = {"&Brutto", "USt", "Netto"};
    const char* betragFelder[] = {"Brutto", "UStBetrag", "Netto"};
    const char* betragTipps[] = {"Bruttobetrag", "Umsatzsteuer-Betrag", "Nettobetrag"};
    for (int i = 0; i < 3; ++i) {
        m_betrag[i] = new ui::TDBNumber(panel);
        m_betrag[i]->setObjectName(QStringLiteral("TDBNumber1_%1").arg(i));
        m_betrag[i]->setDataField(QString::fromUtf8(betragFelder[i]));
        m_betrag[i]->Tag = QString::fromUtf8(betragTitel[i]);
        m_betrag[i]->setToolTip(QString::fromUtf8(betragTipps[i]));
        BetragsfeldEinrichten(m_betrag[i], 5, true, QString(), false);
        g->addWidget(beschriftung(QString::fromUtf8(betragTitel[i]), m_betrag[i], panel), z, i * 2);
        g->addWidget(m_betrag[i], z, i * 2 + 1);
        connect(m_betrag[i], &ui::TDBNumber::Change, this, [this, i] { betragGeaendert(i); });
        // Text it cannot read stays for correcting, with the number input's message.
        connect(m_betrag[i], &ui::TDBNumber::InvalidRange, this, [this, i] {
            if (m_eingabemodus) ui::ablehnen(m_betrag[i], BereichsfehlerText(m_betrag[i]));
        });
    }
    // The input columns share the row's room evenly beside the wide account and text lists, and
    // take at least what a date and a reversal's amount need.
    for (int spalte : {1, 3, 5}) g->setColumnStretch(spalte, 1);
    // Room to spare in the lower half stays below the fields.
    g->setRowStretch(z + 1, 1);
    eingabespaltenBemessen();
    connect(m_datum, &ui::TDBDate::Change, this, [this] { datumGewechselt(); });
    // The box comes after the focus has moved; the field gets the focus back.
    connect(m_datum, &ui::TDBDate::InvalidRange, this, [this] {
        if (m_eingabemodus) ui::ablehnen(m_datum, BereichsfehlerText(m_datum));
    });
    // The tab order of the entry.
    QList<QWidget*> folge = {m_datum, m_belegNummer, m_vorlage[0], m_vorlage[1]};
    for (QRadioButton* r : m_ea->findChildren<QRadioButton*>()) folge << r;
    for (ui::TDBCombo* k : m_konto) folge << k;
    for (QRadioButton* r : m_rechenart->findChildren<QRadioButton*>()) folge << r;
    folge << m_betrag[0] << m_betrag[1] << m_betrag[2] << m_ruecklage << m_freieBuchung << m_opKnopf;
    for (qsizetype i = 0; i + 1 < folge.size(); ++i) setTabOrder(folge[i], folge[i + 1]);
    m_tabFolge = folge;
    for (QWidget* w : panel->findChildren<QWidget*>()) w->installEventFilter(this);
    // Enter on "OP?" is no field's Enter: it presses the button.
    ui::enterDrueckt(m_opKnopf);

    // Field help and highlighting.
    connect(m_datum, &ui::TDBDate::GotFocus, this, [this] {
        ui::StatusText(QStringLiteral("Belegdatum eingeben"));
        hervorheben(m_datum, true);
    });
    connect(m_datum, &ui::TDBDate::LostFocus, this, [this] { hervorheben(m_datum, false); });
    for (ui::TDBNumber* n : m_betrag) {
        connect(n, &ui::TDBNumber::GotFocus, this, [this, n] {
            feldHilfe(n);
            hervorheben(n, true);
        });
        connect(n, &ui::TDBNumber::LostFocus, this, [this, n] { hervorheben(n, false); });
    }
    for (ui::SSDBOptSet* o : {m_ea, m_rechenart}) {
        connect(o, &ui::SSDBOptSet::GotFocus, this, [this, o] {
            feldHilfe(o);
            hervorheben(o, true);
        });
        connect(o, &ui::SSDBOptSet::LostFocus, this, [this, o] { hervorheben(o, false); });
    }
    for (ui::TDBCombo* c : {m_belegNummer, m_vorlage[0], m_vorlage[1]}) {
        connect(c, &ui::TDBCombo::GotFocus, this, [this, c] {
            feldHilfe(c);
            hervorheben(c, true);
        });
        connect(c, &ui::TDBCombo::LostFocus, this, [this, c] { hervorheben(c, false); });
    }
    // A document number longer than the journal field is cut when the field is left.
    connect(m_belegNummer, &ui::TDBCombo::LostFocus, this, [this] {
        const QString t = m_belegNummer->Text();
        if (t.size() > belegnummerLaenge()) m_belegNummer->setText(belegnummerKuerzen(t));
    });
}

namespace {
// The width a date or number input needs to show `wert` whole: its line as the line lays the text
// out, and the frame and arrows the style puts around the line.
int eingabebreite(QAbstractSpinBox* feld, const QString& wert)
{
    QStyleOptionSpinBox o;
    o.initFrom(feld);
    o.buttonSymbols = feld->buttonSymbols();
    o.frame = feld->hasFrame();
    o.subControls = QStyle::SC_All;
    o.rect = QRect(0, 0, 200, std::max(feld->height(), feld->sizeHint().height()));
    const int rundherum = o.rect.width() - feld->style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, feld).width();
    const QLineEdit* e = feld->findChild<QLineEdit*>();
    const QMargins m = e ? e->textMargins() : QMargins();
    // 2 on each side: the line's own margin beside its text; 1 for the cursor.
    const QFont schrift = e ? e->font() : feld->font();
    const int zeile = qRound(QFontMetricsF(schrift).horizontalAdvance(wert)) + 1 + 2 * 2 + m.left() + m.right();
    return zeile + rundherum;
}

// The widest amount the inputs make room for beside the balance grids on a small screen: seven
// digits; beyond them a figure has the room the window has, or shows the cut mark.
vb::Currency imRaum(vb::Currency c)
{
    static const vb::Currency grenze = vb::Currency::fromRaw(99999999900LL);
    return std::clamp(c, -grenze, grenze);
}
} // namespace

// The inputs' columns take what a date and the widest amount the journal holds need (a reversal's
// at least): the room is taken from the balance grids beside them, whose figures have what is left.
void Buchungsmaske::eingabespaltenBemessen()
{
    if (!m_felderRaster || !m_datum) return;
    const QString datum = ui::datumText(QDate(2000, 12, 28), m_datum->DisplayFormat().isEmpty() ? QStringLiteral("dd.mm.yyyy")
                                                                                                   : m_datum->DisplayFormat());
    auto betrag = [this](ui::TDBNumber* n) {
        const QString format = n->DisplayFormat().isEmpty() ? QStringLiteral("#,##0.00") : n->DisplayFormat();
        int breite = eingabebreite(n, vb::Format(QVariant(-99999.99), format));
        for (const vb::Currency& c : m_journalBetraege) breite = std::max(breite, eingabebreite(n, vb::Format(QVariant::fromValue(imRaum(c)), format)));
        return breite;
    };
    m_felderRaster->setColumnMinimumWidth(1, std::max(eingabebreite(m_datum, datum), betrag(m_betrag[0])));
    m_felderRaster->setColumnMinimumWidth(3, betrag(m_betrag[1]));
    m_felderRaster->setColumnMinimumWidth(5, betrag(m_betrag[2]));
    // The voucher number whole at its longest, also where the balances take the fields' room.
    QLineEdit* beleg = m_belegNummer->editFeld();
    QStyleOptionFrame o;
    o.initFrom(beleg);
    o.rect = QRect(0, 0, 200, beleg->height());
    o.lineWidth = beleg->hasFrame() ? beleg->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, beleg) : 0;
    const QMargins m = beleg->textMargins();
    // 2: the input's own margin beside its text
    const int rand = 200 - beleg->style()->subElementRect(QStyle::SE_LineEditContents, &o, beleg).width() + m.left() + m.right() + 2 * 2;
    int ziffer = 0;
    for (char16_t z = u'0'; z <= u'9'; ++z) ziffer = std::max(ziffer, beleg->fontMetrics().horizontalAdvance(QChar(z)));
    beleg->setMinimumWidth(ziffer * belegnummerLaenge() + rand);
    // Wider inputs may leave the balances no room beside them.
    if (m_elastic) saldenraumGeben(unterteilbreite());
}

// ---------------------------------------------------------------- tool band

toolbar::Band* Buchungsmaske::band() const { return m_leiste ? m_leiste->Bands(QStringLiteral("mitb")) : nullptr; }

toolbar::Tool* Buchungsmaske::tool(const QString& name) const
{
    toolbar::Band* b = band();
    return b ? b->Tools(name) : nullptr;
}

// Band "mitb" from the tool list, or the layout the user saved for the window.
void Buchungsmaske::symbolleisteEinrichten()
{
    m_leiste = hauptfenster::clsMenuBar::fensterLeisteAnlegen(this, m_rahmen, [this](const QString& name) { befehl(name); });
    m_menudatei = QStringLiteral("MenuBuchungsmaske.cb2");
    m_menuleiste = new hauptfenster::clsMenuBar(this);
    // With the deletion lock, bookings are undone only by reversal.
    const bool korrektur = !programm().ProgrammOptionen.LoeschsperreStammdaten || mandant().MandantOptionen.Belegorientiert;
    m_menuleiste->setKorrekturSperre(korrektur);
    m_menuleiste->theBar(m_menudatei, werkzeugListe(), m_leiste);
    if (toolbar::Tool* t = tool(QStringLiteral("Korrektur"))) t->Visible = korrektur;
    if (toolbar::Tool* t = tool(QStringLiteral("OP")); t && !opAutomatikAufruf()) t->Enabled = false;
    maskenzustandAktualisieren(false);
}

QString Buchungsmaske::werkzeugZurTaste(const QKeyEvent* k) const
{
    // A hidden tool has no key: while an entry is open the fields' access keys act.
    return toolbar::werkzeugZurTaste(band(), k, true);
}

// ---------------------------------------------------------------- activation, keys, closing

namespace {
// The control a focused part belongs to: the edit line of a combo or input, a button of an
// option group.
QWidget* steuerelementVon(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (dynamic_cast<ui::Gebunden*>(p)) return p;
        if (p->isWindow()) break;
    }
    return w;
}
} // namespace

bool Buchungsmaske::imFilter() const
{
    const QWidget* f = QApplication::focusWidget();
    for (int i = 0; i < m_grid->spaltenAnzahl(); ++i)
        if (f && f == m_grid->filterFeld(i)) return true;
    return false;
}

void Buchungsmaske::feldHilfe(QWidget* w, const QString& t)
{
    FeldHilfeAnzeigen(w, t);
}

void Buchungsmaske::hervorheben(QWidget* w, bool an)
{
    if (!programm().ProgrammOptionen.EingabefelderHervorheben || !w) return;
    if (auto* c = qobject_cast<ui::TDBCombo*>(w)) {
        c->setEditBackColor(an ? QColor(255, 255, 0) : palette().color(QPalette::Base));
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Base, an ? QColor(255, 255, 0) : palette().color(QPalette::Base));
    p.setColor(QPalette::Window, an ? QColor(255, 255, 0) : palette().color(QPalette::Window));
    w->setPalette(p);
    w->setAutoFillBackground(an);
}

bool Buchungsmaske::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        m_zurueckOhneTaste = false;
        // The tools' keys and the window's function keys belong to this window: taken before the
        // main window's menus see them.
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const int t = k->key();
        const bool eigene = (mod == Qt::NoModifier && (t == Qt::Key_Escape || t == Qt::Key_F2 || t == Qt::Key_F3
                                                       || t == Qt::Key_F5 || t == Qt::Key_F6 || t == Qt::Key_F7 || t == Qt::Key_F11))
                            || (mod == Qt::AltModifier && t == Qt::Key_F9) || (mod == Qt::ControlModifier && t == Qt::Key_R);
        if (eigene || !werkzeugZurTaste(k).isEmpty()) {
            e->accept();
            return true;
        }
    } else if (e->type() == QEvent::WindowActivate) {
        // The first activation of a window standing alone (in the work area the timer below runs
        // it); later ones come by ui::beiWiederaktivierung.
        if (!m_bereit) ersteAktivierung();
    } else if (e->type() == QEvent::Show && !m_bereit) {
        // An MDI child is activated by its frame; a window shown alone gets its activation later.
        QTimer::singleShot(0, this, [this] {
            if (!m_bereit && isVisible()) ersteAktivierung();
        });
    }
    return QWidget::event(e);
}

void Buchungsmaske::ersteAktivierung()
{
    m_bereit = true;
    m_saldenAnzeigen = programm().ProgrammOptionen.KontenSaldoAnzeige;
    const db::Recordset rs = m_data->Recordset();
    const bool zeilen = !rs.isNothing() && !(rs.Bof() && rs.Eof());
    if (!zeilen) maskenzustandAktualisieren(false);
    else if (m_positionLfdNr > 0) zeileSuchen(m_positionLfdNr);
    else zeileAnzeigen();
    m_grid->setFocus();
}

// After a resize the journal shows its current row: a grid grown or shrunk keeps its top row, and
// the row of the fields may then lie below its end.
void Buchungsmaske::aktuelleZeileZeigen()
{
    QTableView* v = m_grid->ansicht();
    const QModelIndex i = v->currentIndex();
    if (!i.isValid()) return;
    if (const QRect r = v->visualRect(i); r.top() >= 0 && r.bottom() < v->viewport()->height()) return;
    const int seitlich = v->horizontalScrollBar()->value();
    v->scrollTo(i, QAbstractItemView::EnsureVisible);
    v->horizontalScrollBar()->setValue(seitlich);
}

void Buchungsmaske::kontenlistenNeuLesen()
{
    if (!m_suchlistenEingerichtet) return;
    const bool laedt = std::exchange(m_laedt, true);
    for (clsTDBCombo* c : m_kontoCombos)
        if (c) vb::weiterBeiFehler([&] { c->theComboDataRefresh(true); });
    // The VAT account's list has no wrapper.
    vb::weiterBeiFehler([&] {
        const QVariant gebunden = m_konto[2]->BoundText();
        const QString t = m_konto[2]->Text();
        m_kontoListe[2]->setRecordset(mandant().Hauptdatenbank.OpenRecordset(
            kKontenSQL + QStringLiteral(" WHERE ") + programm().KontoartFilter[2] + kNichtQX + QStringLiteral(" ORDER BY KontoNr"),
            db::dbOpenDynaset, db::dbReadOnly));
        m_konto[2]->setRowSource(m_kontoListe[2]);
        if (ui::Column* c = m_konto[2]->Columns().Item(QStringLiteral("KontoNrBezeichnung"))) c->setVisible(false);
        m_konto[2]->setBoundText(gebunden);
        // An account still in the list shows as its row reads now, renamed meanwhile or not; one
        // the list no longer holds keeps the text it had.
        if (!t.isEmpty() && !m_konto[2]->Bookmark().isValid()) ui::vonAussenSetzen(m_konto[2]->editFeld(), t);
    });
    m_laedt = laedt;
}

void Buchungsmaske::spaeteraktivierung()
{
    // Accounts made or renamed meanwhile in other windows appear in the lists, also while an entry
    // is open: the usual way to an account still missing is to leave the entry for the master data
    // and come back. Each list keeps its text, value and change mark.
    kontenlistenNeuLesen();
}

// The least widths of the lower half's parts, the balance frames' with and without the room of
// six digits (their room beyond that aside).
struct Buchungsmaske::Teilbreiten {
    int felder, zeitraum, beleg, gebaeude, abstand;
    int sechs[2], knapp[2];
};

Buchungsmaske::Teilbreiten Buchungsmaske::teilbreiten() const
{
    Teilbreiten t{mindestbreite(m_felder), mindestbreite(m_panel[0]), mindestbreite(m_panel[1]), mindestbreite(m_panel[3]),
                  m_unten->spacing(), {}, {}};
    for (int s = 0; s < 2; ++s) {
        const int rahmen = mindestbreite(m_kontoRahmen[s]) - m_saldo[s]->minimumSizeHint().width();
        t.sechs[s] = rahmen + m_saldo[s]->mindestbreite(false);
        t.knapp[s] = rahmen + m_saldo[s]->mindestbreite(true);
    }
    return t;
}

int Buchungsmaske::schmalsteUnterteilbreite() const
{
    if (!m_saldenReihe || !m_felder) return 0;
    const Teilbreiten t = teilbreiten();
    const int schmal = std::max(t.felder + t.abstand + std::max({t.zeitraum, t.beleg, t.gebaeude}), t.sechs[0] + t.abstand + t.sechs[1]);
    const int oben = std::max(t.felder + t.abstand + std::max(t.knapp[0], t.knapp[1]), t.zeitraum + t.beleg + t.gebaeude + 2 * t.abstand);
    return std::min(schmal, oben);
}

// Chosen by the least widths, whatever the arrangement now, so that a width gives one arrangement.
// Where the balances have no room for six digits beside the fields, they give it up before the
// journal gives up its rows to an arrangement taller than a small screen.
void Buchungsmaske::unterteilAnordnen(int breite)
{
    const QMargins r = m_elastic->layout()->contentsMargins();
    const int raum = breite - r.left() - r.right();
    const Teilbreiten t = teilbreiten();
    const int felder = t.felder + t.abstand;
    const bool waehlerReihe = t.zeitraum + t.beleg + t.gebaeude + 2 * t.abstand <= raum;
    Anordnung a = Anordnung::Schmal;
    bool knapp = false;
    if (felder + std::max({t.zeitraum + t.abstand + t.beleg, t.gebaeude, t.sechs[0] + t.abstand + t.sechs[1]}) <= raum) {
        a = Anordnung::Breit;
    } else if (waehlerReihe && felder + std::max(t.sechs[0], t.sechs[1]) <= raum) {
        a = Anordnung::Oben;
    } else if (waehlerReihe && felder + std::max(t.knapp[0], t.knapp[1]) <= raum) {
        a = Anordnung::Oben;
        knapp = true;
    }
    for (Saldentabelle* s : m_saldo) s->setKnapp(knapp);
    anordnen(a);
}

void Buchungsmaske::anordnen(Anordnung a)
{
    if (a == m_anordnung) return;
    auto* el = static_cast<QBoxLayout*>(m_unterhalb->layout());
    auto* rechts = static_cast<QBoxLayout*>(m_rechts);
    auto* gebaeude = static_cast<QBoxLayout*>(m_panel[3]->layout());
    const auto herausnehmen = [](QBoxLayout* aus, QLayout* l) {
        aus->removeItem(l);
        l->setParent(nullptr);
    };
    // Back to the wide arrangement first: the choosers above the balances right of the fields.
    if (m_anordnung == Anordnung::Oben) {
        herausnehmen(el, m_auswahl);
        m_auswahl->removeWidget(m_panel[3]);
        herausnehmen(rechts, m_saldenReihe);
    } else if (m_anordnung == Anordnung::Schmal) {
        herausnehmen(el, m_saldenReihe);
        delete rechts->takeAt(rechts->count() - 1);   // the room below the choosers
        rechts->removeWidget(m_panel[3]);
        herausnehmen(rechts, m_auswahl);
    }
    if (m_anordnung != Anordnung::Breit) {
        m_auswahl->setDirection(QBoxLayout::LeftToRight);
        m_saldenReihe->setDirection(QBoxLayout::LeftToRight);
        gebaeude->setDirection(QBoxLayout::LeftToRight);
        rechts->insertLayout(0, m_auswahl);
        rechts->insertWidget(1, m_panel[3]);
        rechts->addLayout(m_saldenReihe, 1);
    }
    m_anordnung = a;
    if (a == Anordnung::Oben) {
        // All choosers in a row across the window, the balances one above the other beside the
        // fields: the journal keeps rows in view.
        herausnehmen(rechts, m_auswahl);
        rechts->removeWidget(m_panel[3]);
        m_auswahl->addWidget(m_panel[3], 2);
        el->insertLayout(el->indexOf(m_unten), m_auswahl);
        herausnehmen(rechts, m_saldenReihe);
        m_saldenReihe->setDirection(QBoxLayout::TopToBottom);
        rechts->addLayout(m_saldenReihe, 1);
    } else if (a == Anordnung::Schmal) {
        // The choosers one above the other beside the fields, the balances across the window below.
        herausnehmen(rechts, m_saldenReihe);
        m_auswahl->setDirection(QBoxLayout::TopToBottom);
        gebaeude->setDirection(QBoxLayout::TopToBottom);
        rechts->addStretch(1);
        el->addLayout(m_saldenReihe);
    }
}

// The journal keeps three whole rows in view, and the part below takes the room it needs of the
// rest: where a large font on a small screen leaves too little, the part below scrolls.
void Buchungsmaske::dreiZeilenHalten()
{
    // Measured once the window is shown and its parts have their sizes: before, the view's rows
    // may not have the room the grid was given yet.
    if (m_dreiZeilenAusstehend) return;
    m_dreiZeilenAusstehend = true;
    QTimer::singleShot(0, this, [this] {
        m_dreiZeilenAusstehend = false;
        if (m_grid->isVisible() && m_unterFlaeche) dreiZeilenMessen();
    });
}

void Buchungsmaske::dreiZeilenMessen()
{
    QTableView* v = m_grid->ansicht();
    const int rest = m_grid->height() - v->viewport()->height();
    const int journal = rest + 3 * v->verticalHeader()->defaultSectionSize();
    m_grid->setMinimumHeight(journal);
    const auto* el = m_elastic->layout();
    const int frei = m_elastic->height() - el->contentsMargins().top() - el->contentsMargins().bottom() - 2 * el->spacing()
                     - m_navigation->height() - journal;
    m_unterFlaeche->setMinimumHeight(std::max(0, std::min(m_unterFlaeche->sizeHint().height(), frei)));
}

// The width the fields and balances have: that of the window less the scroll bar beside them.
int Buchungsmaske::unterteilbreite() const
{
    int breite = m_elastic->width();
    if (m_unterFlaeche && m_unterFlaeche->verticalScrollBar()->isVisible()) breite -= m_unterFlaeche->verticalScrollBar()->width();
    return breite;
}

void Buchungsmaske::saldenraumGeben(int breite)
{
    if (!m_unten || !m_saldenReihe || !m_saldo[0] || !m_saldo[1]) return;
    // Both grids as wide as their balances of six digits, the room beside the fields' minimum
    // shared by them. (The layout shares its room by the items' wishes, so the grids' own wish
    // would go short while the fields are wider than their least.)
    for (Saldentabelle* t : m_saldo) t->setZusatzraum(0);
    // Their frames' and the right half's least width read anew, not from the layouts' stores.
    for (QGroupBox* g : m_kontoRahmen) g->updateGeometry();
    m_saldenReihe->invalidate();
    unterteilAnordnen(breite);
    QLayout* rechts = m_rechts;
    for (QLayout* l : rechts->findChildren<QLayout*>()) l->invalidate();
    rechts->invalidate();
    m_saldenReihe->invalidate();
    const QMargins r = m_elastic->layout()->contentsMargins();
    int raum = breite - r.left() - r.right();
    if (m_anordnung == Anordnung::Breit) {
        raum -= m_unten->spacing() + m_felder->minimumSizeHint().width() + rechts->minimumSize().width();
        // The choosers above may make the right half wider than the grids' row: that room is theirs too.
        raum += std::max(0, rechts->minimumSize().width() - m_saldenReihe->minimumSize().width());
    } else if (m_anordnung == Anordnung::Oben) {
        // One above the other, each grid may have all the room beside the fields.
        raum -= m_unten->spacing() + m_felder->minimumSizeHint().width() + m_saldenReihe->minimumSize().width();
        for (int s = 0; s < 2; ++s) m_saldo[s]->setZusatzraum(std::clamp(raum, 0, m_saldo[s]->fehlenderRaum()));
        return;
    } else {
        raum -= m_saldenReihe->minimumSize().width();
    }
    // Each grid the room its own figures need. Where the room is short of both needs, the grid that
    // needs less (the booking's own account on a tie) has what it needs and the other the rest:
    // room shared out evenly would leave both short, and both would show the cut mark where one
    // could show every figure whole.
    const int bedarf[2] = {m_saldo[0]->fehlenderRaum(), m_saldo[1]->fehlenderRaum()};
    int zusatz[2] = {bedarf[0], bedarf[1]};
    if (zusatz[0] + zusatz[1] > raum) {
        const int weniger = bedarf[0] <= bedarf[1] ? 0 : 1;
        zusatz[weniger] = std::min(bedarf[weniger], std::max(0, raum));
        zusatz[1 - weniger] = std::max(0, raum - zusatz[weniger]);
    }
    for (int s = 0; s < 2; ++s)
        if (zusatz[s] > 0) m_saldo[s]->setZusatzraum(zusatz[s]);
}

bool Buchungsmaske::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::KeyPress) tasteGedrueckt(static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::FontChange && (o == m_datum || o == m_betrag[0] || o == m_betrag[1] || o == m_betrag[2]))
        eingabespaltenBemessen();
    if (m_unterFlaeche && o == m_unterFlaeche->verticalScrollBar() && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
        saldenraumGeben(unterteilbreite());
    if (e->type() == QEvent::Resize) {
        if (o == m_elastic) {
            suchlistenbreitenSetzen();
            saldenraumGeben(unterteilbreite());
            dreiZeilenHalten();
        }
        else if (o == m_belegNummer || o == m_beleghoch || o == m_wohnung) listenbreiteSetzen(static_cast<ui::TDBCombo*>(o));
        else if (o == m_grid) {
            dreiZeilenHalten();
            if (m_bereit && !m_zeileZeigenAusstehend) {
                // Once the rows' view has its new size, in the next turn of the loop.
                m_zeileZeigenAusstehend = true;
                QTimer::singleShot(0, this, [this] {
                    m_zeileZeigenAusstehend = false;
                    aktuelleZeileZeigen();
                });
            }
        }
        return QWidget::eventFilter(o, e);
    }
    // The two switches name themselves in the status band while they have the focus.
    if ((o == m_ruecklage || o == m_freieBuchung) && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        if (e->type() == QEvent::FocusIn) ui::StatusText(w->toolTip() + QStringLiteral(" ein/aus"));
        hervorheben(w, e->type() == QEvent::FocusIn);
    }
    // "OP?" says its tooltip when it gets the focus, by Tab, Enter or the mouse; F7 presses it
    // without moving the focus and leaves the band as it was.
    if (o == m_opKnopf && e->type() == QEvent::FocusIn) ui::StatusText(m_opKnopf->toolTip());
    // "Beleg hochzählen" is a tab stop while browsing only; in an entry Tab passes it by, and a
    // click or its key still reach it.
    if (e->type() == QEvent::FocusIn && o == m_beleghoch->editFeld() && m_eingabemodus) {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason) {
            focusNextPrevChild(grund == Qt::TabFocusReason);
            return true;
        }
    }
    // The first key typed into the period box starts a period's name anew; back from another
    // window, the name the user was typing goes on.
    if (o == m_zeitraum->editFeld()) {
        if (e->type() == QEvent::FocusIn && !ui::fokusZurueckgekehrt(m_zeitraum->editFeld())) m_zeitraum->editFeld()->setProperty("getippt", false);
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            const auto mod = static_cast<QKeyEvent*>(e)->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
            if (t.size() == 1 && t[0].isPrint() && mod == Qt::NoModifier && !m_zeitraum->editFeld()->property("getippt").toBool()) {
                m_zeitraum->editFeld()->setProperty("getippt", true);
                m_zeitraum->editFeld()->selectAll();
            }
        }
    }
    if (e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->isAutoRepeat()) return QWidget::eventFilter(o, e);
        const bool imVorlagenFeld = (w == m_vorlage[0]->editFeld() || w == m_vorlage[1]->editFeld());
        if (imVorlagenFeld && k->key() == Qt::Key_F5 && k->modifiers() == Qt::NoModifier) return true;
        // The side keys of the booking side: found by the value they store.
        if (m_eingabemodus && w && m_ea->isAncestorOf(w)) {
            const bool keypad = k->modifiers() & Qt::KeypadModifier;
            const int t = k->key();
            if (t == Qt::Key_E || t == Qt::Key_S || (keypad && t == Qt::Key_Plus)) seitenTaste(0);
            else if (t == Qt::Key_A || t == Qt::Key_H || (keypad && t == Qt::Key_Minus)) seitenTaste(-1);
        }
        if (funktionstaste(k)) return true;
        return QWidget::eventFilter(o, e);
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    m_zurueckOhneTaste = false;
    auto* k = static_cast<QKeyEvent*>(e);
    const int taste = k->key();
    const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Tab and Enter leave an option group as one field, whichever of its buttons has the focus.
    for (ui::SSDBOptSet* gruppe : {m_ea, m_rechenart}) {
        if (!w || !gruppe->isAncestorOf(w) || mod != Qt::NoModifier) continue;
        if (taste != Qt::Key_Tab && taste != Qt::Key_Return && taste != Qt::Key_Enter) continue;
        bool drin = false;
        for (QWidget* n : m_tabFolge) {
            if (gruppe->isAncestorOf(n)) drin = true;
            else if (drin && n->isEnabled() && n->isVisibleTo(this) && (n->focusPolicy() & Qt::TabFocus)) {
                n->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
    // The tools' keys first.
    if (const QString name = werkzeugZurTaste(k); !name.isEmpty()) {
        befehl(name);
        return true;
    }
    if (taste == Qt::Key_F11 && mod == Qt::NoModifier) {
        if (!k->isAutoRepeat()) NaechstesFensterAktivieren(this);
        return true;
    }
    // F5 in the template fields opens the template list, which marks the choice for insertion.
    if ((w == m_vorlage[0]->editFeld() || w == m_vorlage[1]->editFeld()) && taste == Qt::Key_F5 && mod == Qt::NoModifier) {
        if (m_eingabemodus) vorlagenSuchlisteZeigen();
        return true;
    }
    // The keypad's plus and minus move the date by a day.
    if (w && (w == m_datum || m_datum->isAncestorOf(w)) && ui::tagWeiter(m_datum, k)) return true;
    if (w == m_belegNummer->editFeld()) {
        // "+" and "-" count the number up and down.
        if (m_eingabemodus && (k->text() == u"+" || k->text() == u"-")) {
            // The number's Change brings the balances of its place in the journal.
            m_belegNummer->setText(belegnummerZaehlen(m_belegNummer->Text(), k->text() == u"+"));
            m_belegNummer->setDataChanged(true);
            return true;
        }
    }
    if (w == m_gebaeude->editFeld() || w == m_wohnung->editFeld()) {
        if (taste == Qt::Key_Delete && m_eingabemodus) {
            // Without a building there is no flat either; the flat alone leaves the building.
            m_laedt = true;
            if (w == m_gebaeude->editFeld()) m_gebaeude->setBoundText(QVariant());
            if (w == m_wohnung->editFeld() || !m_wohnungWechsel) m_wohnung->setBoundText(QVariant());
            m_laedt = false;
            return true;
        }
        // Enter saves in the field that saves, as in every other field; elsewhere it moves on
        // as the combo's own Enter does.
        const auto* c = w == m_gebaeude->editFeld() ? m_gebaeude : m_wohnung;
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && mod == Qt::NoModifier && !c->IsOpen() && m_eingabemodus
            && !m_speicherfeld.isEmpty() && c->DataField().compare(m_speicherfeld, Qt::CaseInsensitive) == 0) {
            befehl(QStringLiteral("Neu"));
            return true;
        }
        return QWidget::eventFilter(o, e);
    }
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        // The combos with a wrapper save by Enter themselves (their wrapper knows the save field).
        for (ui::TDBCombo* c : {m_konto[0], m_konto[1], m_konto[2], m_vorlage[0], m_vorlage[1]})
            if (w == c->editFeld() && (c == m_konto[2] || m_suchlistenEingerichtet)) return QWidget::eventFilter(o, e);
        if (w == m_belegNummer->editFeld() && m_belegNummer->IsOpen()) return QWidget::eventFilter(o, e);
        QWidget* s = steuerelementVon(w);
        const QString feldname = datenfeldVon(s);
        if (m_eingabemodus && !feldname.isEmpty() && !m_speicherfeld.isEmpty()
            && feldname.compare(m_speicherfeld, Qt::CaseInsensitive) == 0) {
            befehl(QStringLiteral("Neu"));
            return true;
        }
        // Enter moves on, in every field.
        if (qobject_cast<ui::TDBNumber*>(s) || qobject_cast<ui::TDBDate*>(s)) return QWidget::eventFilter(o, e);
        if (w == m_belegNummer->editFeld() || (s && m_elastic->isAncestorOf(s) && s != m_grid && !m_grid->isAncestorOf(s))) {
            TabulatorSenden();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Buchungsmaske::tasteGedrueckt(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return;
    default:
        break;
    }
    m_gedrueckteTaste = e->key();
    m_gedrueckteMod = e->modifiers();
}

void Buchungsmaske::keyPressEvent(QKeyEvent* e)
{
    tasteGedrueckt(e);
    m_zurueckOhneTaste = false;
    const auto mod = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (const QString name = werkzeugZurTaste(e); !name.isEmpty()) {
        befehl(name);
    } else if (e->key() == Qt::Key_Escape && mod == Qt::NoModifier) {
        // Escape in the journal grid leaves an open entry alone.
        QWidget* f = QApplication::focusWidget();
        if (!(m_eingabemodus && f && (f == m_grid || m_grid->isAncestorOf(f)))) befehl(QStringLiteral("Schließen"));
    } else if (e->key() == Qt::Key_F11 && mod == Qt::NoModifier) {
        // Also from the fields that keep their key release to themselves (the period list).
        if (!e->isAutoRepeat()) NaechstesFensterAktivieren(this);
    } else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void Buchungsmaske::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat() && funktionstaste(e)) e->accept();
    else QWidget::keyReleaseEvent(e);
}

// The window's function keys act when the key is let go, after the focused field had it.
bool Buchungsmaske::funktionstaste(QKeyEvent* e)
{
    // The modifiers as the key went down: Ctrl let go a moment before R still made Ctrl+R. The
    // note holds for that one stroke: the same key going down later where a field takes it for
    // itself, unseen here (an R for the grid's search), borrows no Ctrl from it.
    const bool gemerkt = e->key() == m_gedrueckteTaste;
    const Qt::KeyboardModifiers gehalten = gemerkt ? m_gedrueckteMod : e->modifiers();
    if (gemerkt) m_gedrueckteTaste = 0;
    // Let go after the window came back and before any key went down in it, the key went down in
    // the window left: Ctrl+F6 with Ctrl let go first brings its F6 here.
    if (m_zurueckOhneTaste) return false;
    const auto mod = gehalten & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* fokus = QApplication::focusWidget();
    QWidget* steuerelement = steuerelementVon(fokus);
    const int taste = e->key();
    if (taste == Qt::Key_F2 && mod == Qt::NoModifier) {
        gridkit::RechnerAufrufen(this, m_eingabemodus);
        fokusZurueck(fokus);
        QApplication::processEvents();
    } else if (taste == Qt::Key_F5 && mod == Qt::NoModifier) {
        if (!m_eingabemodus) {
            journalSuchliste();
            return true;
        }
        // The other combos open their own list.
        if (qobject_cast<ui::TDBCombo*>(steuerelement) && steuerelement != m_belegNummer) return false;
        vorlagenSuchlisteZeigen();
    } else if (taste == Qt::Key_F6 && mod == Qt::NoModifier) {
        if (!m_eingabemodus || datenfeldVon(steuerelement).isEmpty()) return false;
        vb::weiterBeiFehler([&] { gridkit::FeldwerteKopieren(steuerelement, journalRecordset(), mandant().Hauptdatenbank); });
        fokusZurueck(fokus);
    } else if (taste == Qt::Key_F7 && mod == Qt::NoModifier) {
        // The date field uses F7 itself.
        if (steuerelement == m_datum) return false;
        if (m_opKnopf->isEnabled()) m_opKnopf->click();
    } else if (taste == Qt::Key_F9 && mod == Qt::AltModifier) {
        if (!m_eingabemodus) return true;
        m_druckNachSpeichern = true;
        befehl(QStringLiteral("Neu"));
    } else if (taste == Qt::Key_F11 && mod == Qt::NoModifier) {
        // Taken on the way down, as in every other work window: the release then lands in the next
        // window and must not move on once more.
    } else if (taste == Qt::Key_R && mod == Qt::ControlModifier) {
        if (!m_eingabemodus) {
            // A period typed into its box and not left counts, as leaving the box would; a text
            // that is no period gives the box the period of the bookings back.
            if (m_zeitraum->editFeld()->hasFocus()) {
                m_zeitraum->uebernehmen();
                if (m_zeitraum->ListIndex() < 0) m_zeitraum->setListIndex(m_fensterZeitraum);
            }
            buchungenLaden();
        }
    } else {
        return false;
    }
    return true;
}

void Buchungsmaske::closeEvent(QCloseEvent* e)
{
    // An open entry is abandoned, never saved.
    if (m_eingabemodus && !m_schliesst) schliessen();
    m_schliesst = true;
    maskenzustandAktualisieren(true);
    INISchreiben(kINI, kAbschnitt, QStringLiteral("Speicherfeld"), m_speicherfeld);
    if (m_eingabemodus) eingabemodusSetzen(true, false);
    if (m_leiste && !programm().ProgrammOptionen.IconFensterFixierenAktuell)
        m_leiste->Save(hauptfenster::umgebung().programmVerzeichnis + m_menudatei);
    ui::StatusText(QString());
    e->accept();
    QWidget::closeEvent(e);
}

// ---------------------------------------------------------------- journal

QString Buchungsmaske::journalBedingung() const
{
    const auto& zr = zeitraum();
    QString b = QStringLiteral("(Belegdatum BETWEEN %1 AND %2)").arg(SQLDatum(zr.ZeitraumVon), SQLDatum(zr.ZeitraumBis));
    if (!m_suche.suchsql.isEmpty()) b += QStringLiteral(" AND (") + m_suche.suchsql + u')';
    if (!m_filterText.isEmpty()) b += QStringLiteral(" AND (") + m_filterText + u')';
    return b;
}

db::Recordset Buchungsmaske::journalRecordset(qint32 lfdNr) const
{
    if (lfdNr > 0)
        return mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfdNr),
                                                      db::dbOpenDynaset);
    return mandant().Hauptdatenbank.OpenRecordset(m_journalSQL, db::dbOpenDynaset);
}

qint32 Buchungsmaske::aktuelleLfdNr() const
{
    const db::Recordset rs = m_data->Recordset();
    qint32 lfd = 0;
    vb::weiterBeiFehler([&] {
        if (!rs.isNothing() && !rs.Eof() && !rs.Bof()) lfd = vb::CLng(vb::Nz(rs.Fields(QStringLiteral("LfdNr")).Value(), 0));
    });
    return lfd;
}

void Buchungsmaske::zeileSuchen(qint32 lfdNr)
{
    db::Recordset rs = m_data->Recordset();
    if (rs.isNothing() || (rs.Bof() && rs.Eof())) return;
    vb::weiterBeiFehler([&] {
        db::Recordset leser = rs.Clone();
        leser.FindFirst(QStringLiteral("LfdNr = %1").arg(lfdNr));
        if (!leser.NoMatch()) m_data->setBookmark(leser.Bookmark());
    });
}

void Buchungsmaske::journalBetraegeLesen()
{
    std::vector<vb::Currency> betraege;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT MIN(Brutto), MAX(Brutto), MIN(UStBetrag), MAX(UStBetrag), MIN(Netto), MAX(Netto) FROM Journal"),
            db::dbOpenSnapshot);
        if (rs.Eof()) return;
        for (int i = 0; i < 6; ++i)
            if (const QVariant v = rs.Fields(i).Value(); v.isValid() && !vb::IsNull(v))
                betraege.push_back(v.metaType() == QMetaType::fromType<vb::Currency>() ? v.value<vb::Currency>() : vb::Currency::fromDouble(v.toDouble()));
    });
    if (betraege == m_journalBetraege) return;
    m_journalBetraege = std::move(betraege);
    eingabespaltenBemessen();
}

void Buchungsmaske::buchungenLaden(qint32 positionieren, qint32 sonst)
{
    const qint32 vorher = positionieren > 0 ? positionieren : aktuelleLfdNr();
    // Other rows may have come or gone: the balances are read afresh.
    m_salden.leeren();
    ZeitraumSetzen(m_fensterZeitraum);
    bool nichtGeladen = true;
    if (m_ersteAbfrage) {
        m_sortFeld = QStringLiteral("LfdNr");
        m_sortRichtung = QStringLiteral("ASC");
        LayoutLaden(m_grid, QStringLiteral("Buchungsliste"), m_sortFeld, m_sortRichtung, nichtGeladen);
    }
    const QString d = m_sortRichtung;
    const QString ordnung = m_sortFeld.compare(QStringLiteral("Belegdatum"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral(" ORDER BY Belegdatum %1, Belegnummer %1, LfdNr %1").arg(d)
                                : QStringLiteral(" ORDER BY ") + m_sortFeld + u' ' + d;
    const QString zeitraumBedingung =
        QStringLiteral("(Belegdatum BETWEEN %1 AND %2)").arg(SQLDatum(zeitraum().ZeitraumVon), SQLDatum(zeitraum().ZeitraumBis));
    db::Recordset rs;
    m_journalSQL = kJournalSQL + QStringLiteral(" WHERE ") + journalBedingung() + ordnung;
    try {
        rs = mandant().Hauptdatenbank.OpenRecordset(m_journalSQL, db::dbOpenDynaset, db::dbSeeChanges, programm().SatzsperreModus);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung),
                   ui::vbOKOnly);
        // The period alone; search, filter and sort stay for the next query.
        m_journalSQL = kJournalSQL + QStringLiteral(" WHERE ") + zeitraumBedingung + QStringLiteral(" ORDER BY LfdNr ASC");
        vb::weiterBeiFehler([&] {
            rs = mandant().Hauptdatenbank.OpenRecordset(m_journalSQL, db::dbOpenDynaset, db::dbSeeChanges, programm().SatzsperreModus);
        });
    }
    journalBetraegeLesen();
    m_laedt = true;
    if (!m_ersteAbfrage || !nichtGeladen) m_grid->HoldFields();
    m_data->setRecordset(rs);
    m_grid->ReBind();
    if (!rs.isNothing()) vb::weiterBeiFehler([&] { RecordsetVollstaendigLaden(rs); });
    if (m_ersteAbfrage) {
        if (nichtGeladen) {
            GridSpaltenEinrichten(2, rs, m_grid, m_sortFeld, m_sortRichtung, false, false, 0);
            m_grid->setFilterBar(true);
            // In this font the shares cut the document numbers and texts beside columns with room
            // to spare: that room goes to the columns that are cut.
            SpaltenImRaumNachInhalt(m_grid, std::max(300, screen() ? screen()->availableGeometry().width() / 4 : 300));
        }
        NegativRotSetzen(m_grid, rs);
        m_gridHuelle = new clsGrid(this);
        m_gridHuelle->theGrid(m_grid, rs, m_sortFeld, m_sortRichtung, QStringLiteral("Buchungsliste"), QString(), false);
        auto neu = [this] {
            m_filterText = m_gridHuelle->FilterSuchText();
            m_sortFeld = m_gridHuelle->GridSortFeld();
            m_sortRichtung = m_gridHuelle->GridSortRichtung();
            buchungenLaden();
        };
        connect(m_gridHuelle, &clsGrid::GridNeuSortieren, this, neu);
        connect(m_gridHuelle, &clsGrid::GridNeuSelektieren, this, neu);
    } else if (m_gridHuelle) {
        m_gridHuelle->theGridRs(rs, QStringLiteral("Buchungsliste"));
    }
    {
        QString feld = m_sortFeld, richtung = m_sortRichtung;
        SortStileSetzen(m_grid, feld, richtung);
    }
    m_ersteAbfrage = false;
    m_laedt = false;
    // The row that was current (else `sonst`), else the last one.
    bool gefunden = false;
    for (const qint32 lfd : {vorher, sonst}) {
        if (gefunden || lfd <= 0 || rs.isNothing() || (rs.Bof() && rs.Eof())) continue;
        vb::weiterBeiFehler([&] {
            db::Recordset leser = rs.Clone();
            leser.FindFirst(QStringLiteral("LfdNr = %1").arg(lfd));
            if (!leser.NoMatch()) {
                m_data->setBookmark(leser.Bookmark());
                gefunden = true;
            }
        });
    }
    if (!gefunden && positionieren < 0 && !rs.isNothing() && !(rs.Bof() && rs.Eof())) m_data->MoveLast();
    if (!gefunden) zeileAnzeigen();
    // While a booking is entered the tools stay as the entry set them.
    if (m_bereit && !m_eingabemodus) maskenzustandAktualisieren(false);
}

qint32 Buchungsmaske::nachbarLfdNr() const
{
    // The next row, else the one before.
    qint32 nachbar = -1;
    vb::weiterBeiFehler([&] {
        const db::Recordset rs = m_data->Recordset();
        if (rs.isNothing() || rs.Bof() || rs.Eof()) return;
        db::Recordset leser = rs.Clone();
        leser.setBookmark(rs.Bookmark());
        leser.MoveNext();
        if (leser.Eof()) {
            leser.setBookmark(rs.Bookmark());
            leser.MovePrevious();
        }
        if (!leser.Eof() && !leser.Bof()) nachbar = vb::CLng(leser.Fields(QStringLiteral("LfdNr")).Value());
    });
    return nachbar;
}

void Buchungsmaske::zeileAnzeigen()
{
    if (m_laedt || m_eingabemodus) return;
    const db::Recordset rs = m_data->Recordset();
    const bool zeilen = !rs.isNothing() && !rs.Eof() && !rs.Bof();
    if (!zeilen) {
        felderLeeren();
        return;
    }
    vb::weiterBeiFehler([&] { felderAusZeile(rs); });
    if (!m_bereit) return;
    kontenblattAnzeigen();
    if (m_saldenAnzeigen) kontensaldenAnzeigen(-1);
    freieBuchungUmschalten();
    korrektursperreSetzen();
}

void Buchungsmaske::maskenzustandAktualisieren(bool alle)
{
    toolbar::Band* b = band();
    const db::Recordset rs = m_data->Recordset();
    const bool vorhanden = alle || (!rs.isNothing() && !(rs.Bof() && rs.Eof()));
    if (b) {
        for (const auto& t : b->Tools) {
            if (t->ToolType == toolbar::ddTTSeparator) continue;
            const QString& n = t->Name;
            if (alle) {
                t->Enabled = true;
                t->Visible = true;
            } else if (n != u"Neu" && n != u"Suchen" && n != u"Schließen" && n != u"Optionen" && n != u"OP") {
                t->Enabled = vorhanden;
            }
        }
        if (!alle)
            if (toolbar::Tool* t = tool(QStringLiteral("OP")); t && !opAutomatikAufruf()) t->Enabled = false;
        b->Refresh();
    }
    if (alle) return;
    if (vorhanden) {
        kontenblattAnzeigen();
        freieBuchungUmschalten();
        korrektursperreSetzen();
        kontensaldenAnzeigen(-1);
        m_navigation->setDataField(QStringLiteral("Buchungstext"));
        vb::weiterBeiFehler([&] { m_navigation->setCaption(feldText(rs, QStringLiteral("Buchungstext"))); });
    } else {
        m_navigation->setDataField(QString());
        m_navigation->setCaption(QStringLiteral("Keine Daten vorhanden"));
    }
}

void Buchungsmaske::korrektursperreSetzen()
{
    const db::Recordset rs = m_data->Recordset();
    if (rs.isNothing() || rs.Bof() || rs.Eof()) return;
    toolbar::Tool* aendern = tool(QStringLiteral("Ändern"));
    toolbar::Tool* korr = tool(QStringLiteral("Korrektur"));
    if (aendern) aendern->Enabled = !m_korrekturbuchung;
    if (korr) korr->Enabled = !m_korrekturbuchung || !mandant().MandantOptionen.Belegorientiert;
    if (toolbar::Band* b = band()) b->Refresh();
}

void Buchungsmaske::zeitraumGewechselt()
{
    if (!m_bereit || m_laedt) return;
    const int code = m_zeitraum->ListIndex();
    if (code < 0 || code == m_fensterZeitraum) return;
    m_fensterZeitraum = code;
    mandant().MandantOptionen.AktuellerZeitraum = code;
    buchungenLaden();
}

void Buchungsmaske::gebaeudeListeLaden()
{
    vb::weiterBeiFehler([&] {
        m_gebaeudeListe->setRecordset(mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Suchname, Nr FROM Objekt ORDER BY Nr"), db::dbOpenDynaset, db::dbReadOnly));
        m_gebaeude->setRowSource(m_gebaeudeListe);
        m_gebaeude->ListField = QStringLiteral("Suchname");
        m_gebaeude->BoundColumn = QStringLiteral("Nr");
        if (ui::Column* c = m_gebaeude->Columns().Item(QStringLiteral("Nr"))) c->setVisible(false);
        // The buildings' names alone, without a heading.
        m_gebaeude->liste()->kopf()->hide();
    });
    vb::weiterBeiFehler([&] {
        m_wohnungListe->setRecordset(mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Wohnung.Suchname, Objekt.Suchname, Wohnung.Nr, Wohnung.ObjektNr FROM Objekt, Wohnung "
                           "WHERE Objekt.Nr = Wohnung.ObjektNr ORDER BY Objekt.Nr, Wohnung.Nr"),
            db::dbOpenDynaset, db::dbReadOnly));
        m_wohnung->setRowSource(m_wohnungListe);
        ui::Columns spalten = m_wohnung->Columns();
        if (spalten.Count() >= 4) {
            spalten[0].setCaption(QStringLiteral("Wohnung"));
            spalten[1].setCaption(QStringLiteral("Gebäude"));
            spalten[2].setVisible(false);
            spalten[3].setVisible(false);
            m_wohnung->ListField = spalten[0].DataField();
            m_wohnung->BoundColumn = spalten[2].DataField();
        }
    });
    const auto& po = programm().ProgrammOptionen;
    const int zeilen = po.MaximalZeilenSuchlisten > 0 ? po.MaximalZeilenSuchlisten : 15;
    for (ui::TDBCombo* c : {m_gebaeude, m_wohnung}) {
        c->liste()->setAlternatingRowStyle(!po.TabellenOhneZebramuster);
        c->MaxDropDownItems = std::max(1, std::min(zeilen, c->ListCount()));
    }
}

void Buchungsmaske::ortslistenNeuLesen()
{
    const bool laedt = std::exchange(m_laedt, true);
    const QVariant gebaeude = m_gebaeude->BoundText(), wohnung = m_wohnung->BoundText();
    const QString gebaeudeText = m_gebaeude->Text(), wohnungText = m_wohnung->Text();
    gebaeudeListeLaden();
    m_gebaeude->setBoundText(gebaeude);
    m_wohnung->setBoundText(wohnung);
    if (!gebaeudeText.isEmpty()) ui::vonAussenSetzen(m_gebaeude->editFeld(), gebaeudeText);
    if (!wohnungText.isEmpty()) ui::vonAussenSetzen(m_wohnung->editFeld(), wohnungText);
    m_laedt = laedt;
}

QVariant Buchungsmaske::gebaeudeWert() const
{
    const QVariant v = m_gebaeude->BoundText();
    return text(v).isEmpty() ? QVariant() : v;
}

QVariant Buchungsmaske::wohnungWert() const
{
    const QVariant v = m_wohnung->BoundText();
    return text(v).isEmpty() ? QVariant() : v;
}

// ---------------------------------------------------------------- number circles

void Buchungsmaske::beleghochListeFuellen()
{
    const auto& kreise = belegkreislauf().Belegkreislaeufe;
    m_beleghochListe->setValue(0, 0, QStringLiteral("ausgeschaltet"));
    m_beleghochListe->setValue(0, 1, QVariant());
    m_beleghochListe->setValue(0, 2, -1);
    for (int n = 1; n <= 10; ++n) {
        m_beleghochListe->setValue(n, 0, QStringLiteral("aus Kreislauf ") + QString::number(n - 1));
        m_beleghochListe->setValue(n, 1, kreise[size_t(n - 1)]);
        m_beleghochListe->setValue(n, 2, n - 1);
    }
    const auto& mo = mandant().MandantOptionen;
    m_laedt = true;
    m_beleghoch->ReBind();
    m_beleghoch->setListIndex(mo.Beleghoch ? std::clamp(mo.AktuellerBelegkreislauf, 0, 9) + 1 : 0);
    m_laedt = false;
}

// The circles' current numbers after they were read anew; the box shows the counting in force,
// also where a text typed into it was never left (a save by F9 from there counted by that one).
void Buchungsmaske::beleghochAuffrischen()
{
    const auto& kreise = belegkreislauf().Belegkreislaeufe;
    for (int n = 1; n <= 10; ++n) m_beleghochListe->setValue(n, 1, kreise[size_t(n - 1)]);
    const auto& mo = mandant().MandantOptionen;
    const int zeile = mo.Beleghoch ? std::clamp(mo.AktuellerBelegkreislauf, 0, 9) + 1 : 0;
    m_laedt = true;
    m_beleghoch->ReBind();
    m_beleghoch->setListIndex(zeile);
    m_laedt = false;
}

void Buchungsmaske::belegnummernFuellen()
{
    const QStringList naechste = naechsteBelegnummern();
    for (int n = 0; n < 10; ++n) m_belegNummerListe->setValue(n, 0, naechste.value(n));
    const QString t = m_belegNummer->Text();
    m_belegNummer->ReBind();
    m_belegNummer->setText(t);
}

void Buchungsmaske::belegkreisGewechselt()
{
    if (!m_bereit || m_laedt) return;
    auto& mo = mandant().MandantOptionen;
    const int r = std::max(0, m_beleghoch->ListIndex());
    if (r == 0) {
        mo.Beleghoch = false;
        return;
    }
    mo.Beleghoch = true;
    mo.AktuellerBelegkreislauf = r - 1;
    // During an entry the number field takes the chosen circle's next number.
    if (m_eingabemodus) {
        QVariant wert = m_beleghochListe->Value(r, 1);
        m_belegNummer->setText(text(Hochzaehlen(wert)));
        m_belegNummer->setDataChanged(true);
    }
}

// ---------------------------------------------------------------- modes

void Buchungsmaske::eaBeschriftungSetzen(bool mitAuswahl)
{
    const auto& po = programm().ProgrammOptionen;
    QString erste = QStringLiteral("&Einnahme"), zweite = QStringLiteral("&Ausgabe");
    if (po.EAFormat == 1) {
        erste = QStringLiteral("&Soll");
        zweite = QStringLiteral("&Haben");
    } else if (po.EAFormat == 2) {
        erste = QStringLiteral("+ &Zugang");
        zweite = QStringLiteral("- &Abgang");
    }
    const bool tausch = po.EASeitentausch;
    m_ea->setOptionCaption(0, tausch ? zweite : erste);
    m_ea->setOptionValue(0, tausch ? QStringLiteral("-1") : QStringLiteral("0"));
    m_ea->setOptionCaption(1, tausch ? erste : zweite);
    m_ea->setOptionValue(1, tausch ? QStringLiteral("0") : QStringLiteral("-1"));
    if (!mitAuswahl) return;
    const db::Recordset rs = m_data->Recordset();
    if (rs.isNothing() || rs.Bof() || rs.Eof()) return;
    vb::weiterBeiFehler([&] {
        const bool ea = vb::CBool(vb::Nz(rs.Fields(QStringLiteral("EA")).Value(), false));
        m_laedt = true;
        m_ea->setValue(ea ? QStringLiteral("-1") : QStringLiteral("0"));
        m_laedt = false;
    });
}

bool Buchungsmaske::ausgabe() const { return m_ea->Value().toString() == u"-1"; }

void Buchungsmaske::seitenTaste(int wert)
{
    const QString w = wert == 0 ? QStringLiteral("0") : QStringLiteral("-1");
    // A change of the option runs its click reaction; the same option shows the grids again.
    if (m_ea->Value().toString() != w) {
        m_ea->setValue(w);
        m_ea->setDataChanged(true);
        return;
    }
    kontenblattAnzeigen();
    kontensaldenAnzeigen(-1);
}

void Buchungsmaske::eingabemodusSetzen(bool anzeige, bool neu)
{
    // Balances are read afresh for every entry: others may have booked meanwhile.
    m_salden.leeren();
    if (toolbar::Band* b = band()) {
        for (const auto& t : b->Tools) {
            const QString& n = t->Name;
            if (n == u"Neu") {
                t->Caption = anzeige ? QStringLiteral("Neu<F9>") : QStringLiteral("Speichern<F9>");
                t->ToolTipText = anzeige ? QStringLiteral("Neuen Datensatz eingeben") : QStringLiteral("Aktuellen Datensatz speichern");
            } else if (n == u"Schließen") {
                t->Caption = anzeige ? QStringLiteral("Schließen") : QStringLiteral("Abbruch");
                t->ToolTipText = anzeige ? QStringLiteral("Arbeitsfenster schließen") : QStringLiteral("Eingabe abbrechen ohne speichern");
            } else if (!anzeige && !m_eingabemodus) {
                m_toolSichtbar[n + QString::number(t->ID)] = t->Visible;
                t->Visible = false;
            } else if (anzeige && m_toolSichtbar.contains(n + QString::number(t->ID))) {
                t->Visible = m_toolSichtbar.value(n + QString::number(t->ID));
            }
        }
        if (anzeige) m_toolSichtbar.clear();
        b->Refresh();
    }
    m_neueingabe = neu;
    m_eingabemodus = !anzeige;
    if (m_eingabemodus && !m_suchlistenEingerichtet) suchlistenInitialisieren();
    const bool ein = m_eingabemodus;
    for (QWidget* w : {static_cast<QWidget*>(m_datum), static_cast<QWidget*>(m_belegNummer), static_cast<QWidget*>(m_vorlage[0]),
                       static_cast<QWidget*>(m_vorlage[1]), static_cast<QWidget*>(m_ea), static_cast<QWidget*>(m_rechenart),
                       static_cast<QWidget*>(m_konto[0]), static_cast<QWidget*>(m_konto[1]), static_cast<QWidget*>(m_konto[2]),
                       static_cast<QWidget*>(m_betrag[0]), static_cast<QWidget*>(m_betrag[1]), static_cast<QWidget*>(m_betrag[2]),
                       static_cast<QWidget*>(m_ruecklage), static_cast<QWidget*>(m_gebaeude), static_cast<QWidget*>(m_wohnung)})
        w->setEnabled(ein);
    // The navigation bar: only while browsing, its bookmark buttons as the option says.
    m_navigation->setEnabled(!ein);
    m_navigation->setBookmarkButtons(!ein && !programm().ProgrammOptionen.VideoleisteOhneMerker);
    if (ein) {
        m_navigation->setDataField(QString());
        m_navigation->setCaption(neu ? QStringLiteral("Neue Buchung eingeben") : QStringLiteral("Vorhandene Buchung ändern"));
    } else {
        m_navigation->setDataField(QStringLiteral("Buchungstext"));
        vb::weiterBeiFehler([&] {
            const db::Recordset rs = m_data->Recordset();
            if (!rs.isNothing() && !rs.Bof() && !rs.Eof()) m_navigation->setCaption(feldText(rs, QStringLiteral("Buchungstext")));
        });
    }
    if (m_grid->FilterActive()) m_grid->setFilterActive(false);
    m_grid->setEnabled(!ein);
    m_zeitraum->setEnabled(!ein);
    m_freieBuchung->setEnabled(ein);
    if (ein) {
        // The VAT account is never picked by hand; the accounts bring it.
        m_konto[2]->setEnabled(false);
        m_betrag[1]->setEnabled(false);
        betragsfelderFreigeben();
        // A booking with a person account keeps the building and flat of its open item.
        const bool ohneOP = text(m_opFelder.value(QStringLiteral("OPKontoNr"))).isEmpty();
        m_gebaeude->setEnabled(ohneOP);
        m_wohnung->setEnabled(ohneOP);
    } else {
        saldenLeeren(false);
    }
    BelegkreislaufLesenSchreiben(false);
    if (ein) {
        belegnummernFuellen();
        m_vorlage[1]->AutoCompletion = !programm().ProgrammOptionen.BuchungstextohneAutoFuell;
    } else {
        beleghochAuffrischen();
    }
}

void Buchungsmaske::betragsfelderFreigeben()
{
    if (!m_eingabemodus) return;
    bool bekannt = false;
    const auto frei = betragsfelderFreigabe(rechenart(), bekannt);
    if (bekannt)
        for (int i = 0; i < 3; ++i) m_betrag[i]->setEnabled(frei[size_t(i)]);
    betragGeaendert(FeldKeins);
}

int Buchungsmaske::rechenart() const { return m_rechenart->Index(); }

// ---------------------------------------------------------------- lists

void Buchungsmaske::suchlistenInitialisieren()
{
    ui::Sanduhr sanduhr;
    ui::StatusText(QStringLiteral("Konten-Suchlisten werden initialisiert..."));
    const auto& po = programm().ProgrammOptionen;
    const QColor normal = palette().color(QPalette::Window);
    const float breite = float(ui::pixelZuTwipsX(m_elastic->width()));
    const char* hilfe[] = {"Ausgangs-Konto", "Gegen-Konto"};
    for (int i = 0; i < 2; ++i) {
        const QVariant gebunden = m_konto[i]->BoundText();
        const QString t = m_konto[i]->Text();
        m_kontoCombos[i] = new clsTDBCombo(this);
        m_kontoCombos[i]->theCombo(m_kontoListe[i], kKontenSQL, QStringLiteral("KontoNr"), QStringLiteral("ASC"),
                                   QStringLiteral("KontenSuchlisteBuchmaske%1").arg(i), 1, QStringLiteral("KontoNr"),
                                   QStringLiteral("KontoNrBezeichnung"), QString::fromUtf8(hilfe[i]), m_konto[i],
                                   QStringLiteral("KontoNrBezeichnung"), programm().KontoartFilter[size_t(i)] + kNichtQX,
                                   po.EingabefelderHervorheben, true, normal, QColor(Qt::yellow), m_speicherfeld);
        m_kontoCombos[i]->theComboResize(m_elastic->font(), breite);
        connect(m_kontoCombos[i], &clsTDBCombo::ComboSpeicherfeld, this, [this] { befehl(QStringLiteral("Neu")); });
        // The set-up leaves the row being edited as it was.
        m_laedt = true;
        m_konto[i]->setBoundText(gebunden);
        if (!t.isEmpty()) ui::vonAussenSetzen(m_konto[i]->editFeld(), t);
        m_konto[i]->setDataChanged(false);
        m_laedt = false;
    }
    // The VAT account has its list but no wrapper.
    vb::weiterBeiFehler([&] {
        m_kontoListe[2]->setRecordset(mandant().Hauptdatenbank.OpenRecordset(
            kKontenSQL + QStringLiteral(" WHERE ") + programm().KontoartFilter[2] + kNichtQX + QStringLiteral(" ORDER BY KontoNr"),
            db::dbOpenDynaset, db::dbReadOnly));
        const QVariant gebunden = m_konto[2]->BoundText();
        m_konto[2]->setRowSource(m_kontoListe[2]);
        if (ui::Column* c = m_konto[2]->Columns().Item(QStringLiteral("KontoNrBezeichnung"))) c->setVisible(false);
        m_laedt = true;
        m_konto[2]->setBoundText(gebunden);
        m_laedt = false;
    });
    ui::StatusText(QStringLiteral("Vorlagen-Suchlisten werden initialisiert..."));
    const char* vorlageFelder[] = {"Vorlagennummer", "Buchungstext"};
    for (int i = 0; i < 2; ++i) {
        const QVariant gebunden = m_vorlage[i]->BoundText();
        const QString t = m_vorlage[i]->Text();
        const QString spalte = i == 0 ? QStringLiteral("Nr") : QStringLiteral("Buchungstext");
        m_vorlageCombos[i] = new clsTDBCombo(this);
        m_vorlageCombos[i]->theCombo(m_vorlageListe[i], kVorlagenSQL, spalte, QStringLiteral("ASC"),
                                     QStringLiteral("VorlagenlisteBuchmaske%1").arg(i), 3, spalte, spalte,
                                     QString::fromUtf8(vorlageFelder[i]), m_vorlage[i], QString(), QString(),
                                     po.EingabefelderHervorheben, false, normal, QColor(Qt::yellow), m_speicherfeld);
        m_vorlageCombos[i]->theComboResize(m_elastic->font(), breite);
        connect(m_vorlageCombos[i], &clsTDBCombo::ComboSpeicherfeld, this, [this] { befehl(QStringLiteral("Neu")); });
        m_laedt = true;
        const bool eingabe = m_eingabemodus;
        m_eingabemodus = false;
        m_vorlage[i]->setBoundText(gebunden);
        if (!t.isEmpty()) ui::vonAussenSetzen(m_vorlage[i]->editFeld(), t);
        m_vorlage[i]->setDataChanged(false);
        m_eingabemodus = eingabe;
        m_laedt = false;
    }
    m_vorlage[0]->LimitToList = false;
    ui::StatusText(QString());
    m_suchlistenEingerichtet = true;
}

// The account and template lists reach at most 0.9 of the window's panel.
void Buchungsmaske::suchlistenbreitenSetzen()
{
    if (!m_suchlistenEingerichtet) return;
    const float breite = float(ui::pixelZuTwipsX(m_elastic->width()));
    for (clsTDBCombo* c : m_kontoCombos)
        if (c) c->theComboResize(m_elastic->font(), breite);
    for (clsTDBCombo* c : m_vorlageCombos)
        if (c) c->theComboResize(m_elastic->font(), breite);
}

// The lists of the document number, the number circle and the flat: their columns as wide as
// the field, side by side in a list about twice its width.
void Buchungsmaske::listenbreiteSetzen(ui::TDBCombo* c)
{
    const double feld = ui::pixelZuTwipsX(c->width());
    int spalten = 0;
    for (int i = 0; i < c->liste()->spaltenAnzahl() && spalten < 2; ++i) {
        ui::Column* s = c->liste()->spalte(i);
        if (!s->Visible()) continue;
        s->setWidth(feld);
        ++spalten;
    }
    c->DropdownWidth = c == m_belegNummer ? 2 * feld + 200 : 2.2 * feld;
}

void Buchungsmaske::freieBuchungUmschalten()
{
    if (m_suchlistenEingerichtet && m_eingabemodus) {
        const bool frei = m_freieBuchung->isChecked();
        const QString gebunden[] = {kontoNr(0), kontoNr(1)};
        const QString texte[] = {m_konto[0]->Text(), m_konto[1]->Text()};
        if (frei && m_freieBuchungStatus != 2) {
            for (clsTDBCombo* c : m_kontoCombos) c->theComboNeuSelektion(QStringLiteral("(NOT QXVerbindung)"));
            m_freieBuchungStatus = 2;
        } else if (!frei && m_freieBuchungStatus != 1) {
            for (int i = 0; i < 2; ++i) m_kontoCombos[i]->theComboNeuSelektion(programm().KontoartFilter[size_t(i)] + kNichtQX);
            m_freieBuchungStatus = 1;
        }
        // An account the new list no longer holds stays on the booking.
        for (int i = 0; i < 2; ++i)
            if (kontoNr(i).isEmpty() && !texte[i].isEmpty() && !gebunden[i].isEmpty()) kontoSetzen(i, gebunden[i]);
    }
    korrektursperreSetzen();
}

QString Buchungsmaske::kontoNr(int i) const { return text(m_konto[i]->BoundText()).trimmed(); }

void Buchungsmaske::kontoSetzen(int i, const QString& nr)
{
    m_laedt = true;
    m_konto[i]->setBoundText(nr.isEmpty() ? QVariant() : QVariant(nr));
    // Not in the list (yet): the number and the name as the list would show them, from their start
    // in a field that cannot be typed in.
    if (!nr.isEmpty() && !m_konto[i]->Bookmark().isValid()) ui::vonAussenSetzen(m_konto[i]->editFeld(), nr + u' ' + kontoBezeichnung(nr));
    m_konto[i]->setDataChanged(false);
    m_laedt = false;
}

void Buchungsmaske::kontextmenueZeigen()
{
    const auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    if (m_eingabemodus) {
        const QStringList eintraege = {QStringLiteral("Buchung speichern;Neu"), QStringLiteral("Eingabe abbrechen ohne speichern;Schließen"),
                                       QString(), QStringLiteral("Zurück;Ende")};
        const int wahl = popup(eintraege, true, this, QString(), 0, 0, -1);
        if (wahl == 1) befehl(QStringLiteral("Neu"));
        else if (wahl == 2) befehl(QStringLiteral("Schließen"));
        return;
    }
    const db::Recordset rs = m_data->Recordset();
    const bool zeilen = !rs.isNothing() && !(rs.Bof() && rs.Eof());
    toolbar::Tool* korr = tool(QStringLiteral("Korrektur"));
    toolbar::Tool* aendern = tool(QStringLiteral("Ändern"));
    toolbar::Band* b = band();
    const QStringList eintraege = {
        QStringLiteral("Belegdruck;Drucken"),
        QString(),
        QStringLiteral("Suchmenü aufrufen;Suchen"),
        QStringLiteral("Suche ausschalten"),
        QStringLiteral("Symbolleiste ausblenden;;;") + (b && !b->Visible ? QStringLiteral("1") : QStringLiteral("0")),
        QStringLiteral("Buchungsoptionen;Optionen"),
        QString(),
        QStringLiteral("Korrekturbuchung;Löschen;") + (zeilen && korr && korr->Visible ? QString() : QStringLiteral("1")),
        QStringLiteral("Neue Buchung erstellen;Neu"),
        QStringLiteral("Buchung ändern;Ändern;") + (aendern && aendern->Enabled ? QString() : QStringLiteral("1")),
        QString(),
        QStringLiteral("Speicherfeld: ") + (m_speicherfeld.isEmpty() ? QStringLiteral("Nicht eingestellt") : m_speicherfeld),
    };
    switch (popup(eintraege, true, this, QString(), 0, 0, -1)) {
    case 1: befehl(QStringLiteral("Belegdruck")); break;
    case 3: befehl(QStringLiteral("Suchen")); break;
    case 4:
        m_suche = gridkit::SucheZuruecksetzen(m_suche);
        buchungenLaden();
        break;
    case 5:
        if (b) {
            b->Visible = !b->Visible;
            m_leiste->RecalcLayout();
        }
        break;
    case 6: befehl(QStringLiteral("Optionen")); break;
    case 8: befehl(QStringLiteral("Korrektur")); break;
    case 9: befehl(QStringLiteral("Neu")); break;
    case 10: befehl(QStringLiteral("Ändern")); break;
    case 12: {
        QString feld = m_speicherfeld;
        SpeicherfeldWaehlen(m_data->Recordset(), feld);
        if (feld == m_speicherfeld) break;
        m_speicherfeld = feld;
        if (m_suchlistenEingerichtet)
            for (clsTDBCombo* c : m_kontoCombos) c->theComboNeuesSpeicherfeld(m_speicherfeld);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- fields of a row

void Buchungsmaske::felderLeeren()
{
    m_laedt = true;
    const bool eingabe = m_eingabemodus;
    m_eingabemodus = false;
    m_datum->gebundenenWertSetzen(QVariant());
    m_belegNummer->setText(QString());
    for (ui::TDBCombo* c : m_vorlage) c->gebundenenWertSetzen(QVariant());
    for (ui::TDBNumber* n : m_betrag) n->gebundenenWertSetzen(QVariant());
    for (int i = 0; i < 3; ++i) kontoSetzen(i, QString());
    m_ustProzent->setText(QStringLiteral("0"));
    m_ea->gebundenenWertSetzen(QStringLiteral("0"));
    m_rechenart->gebundenenWertSetzen(QStringLiteral("B"));
    m_freieBuchung->setChecked(false);
    m_ruecklage->setChecked(false);
    m_korrekturbuchung = false;
    m_gezeigt.clear();
    m_buchungsart = QVariant();
    m_gebaeude->gebundenenWertSetzen(QVariant());
    m_wohnung->gebundenenWertSetzen(QVariant());
    m_opFelder.clear();
    m_eingabemodus = eingabe;
    m_laedt = false;
    for (QGroupBox* rahmen : m_kontoRahmen) rahmen->setTitle(QStringLiteral("Konto"));
    saldenLeeren(true);
}

void Buchungsmaske::felderAusZeile(const db::Recordset& rs)
{
    m_laedt = true;
    const bool eingabe = m_eingabemodus;
    // The fields' own reactions are for the user's input, not for showing a row.
    m_eingabemodus = false;
    m_datum->gebundenenWertSetzen(rs.Fields(QStringLiteral("Belegdatum")).Value());
    m_belegNummer->setText(feldText(rs, QStringLiteral("Belegnummer")));
    m_belegNummer->setDataChanged(false);
    const QVariant nr = rs.Fields(QStringLiteral("Vorlagennummer")).Value();
    m_vorlage[0]->gebundenenWertSetzen(vb::IsNull(nr) ? QVariant() : nr);
    m_vorlage[1]->gebundenenWertSetzen(leerZuNull(feldText(rs, QStringLiteral("Buchungstext"))));
    kontoSetzen(0, feldText(rs, QStringLiteral("Ausgangskonto")));
    kontoSetzen(1, feldText(rs, QStringLiteral("Gegenkonto")));
    kontoSetzen(2, feldText(rs, QStringLiteral("UStKonto")));
    const QVariant p = rs.Fields(QStringLiteral("UStProzent")).Value();
    m_ustProzent->setText(vb::IsNull(p) ? QStringLiteral("0") : QString::number(p.toDouble()));
    const char* betraege[] = {"Brutto", "UStBetrag", "Netto"};
    for (int i = 0; i < 3; ++i) {
        const QVariant v = rs.Fields(QString::fromLatin1(betraege[i])).Value();
        m_betrag[i]->gebundenenWertSetzen(vb::IsNull(v) ? QVariant() : QVariant::fromValue(vb::CCur(v)));
    }
    m_ea->gebundenenWertSetzen(vb::CBool(vb::Nz(rs.Fields(QStringLiteral("EA")).Value(), false)) ? QStringLiteral("-1")
                                                                                                   : QStringLiteral("0"));
    m_rechenart->gebundenenWertSetzen(leerZuNull(feldText(rs, QStringLiteral("Rechenart"))));
    m_buchungsart = rs.Fields(QStringLiteral("Buchungsart")).Value();
    m_freieBuchung->setChecked(feldText(rs, QStringLiteral("Buchungsart")).toUpper() == u"FR");
    m_ruecklage->setChecked(vb::CBool(vb::Nz(rs.Fields(QStringLiteral("Rücklagenausgabe")).Value(), false)));
    m_korrekturbuchung = vb::CBool(vb::Nz(rs.Fields(QStringLiteral("Korrekturbuchung")).Value(), false));
    const QVariant objekt = rs.Fields(QStringLiteral("ObjektNr")).Value();
    const QVariant wohnung = rs.Fields(QStringLiteral("WohnungNr")).Value();
    m_gebaeude->gebundenenWertSetzen(vb::IsNull(objekt) ? QVariant() : objekt);
    m_wohnung->gebundenenWertSetzen(vb::IsNull(wohnung) ? QVariant() : wohnung);
    m_opFelder.clear();
    for (const char* f : {"OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt", "OPZahlungsArt", "OPVorgangsDatum",
                          "OPFaelligDatum", "OPHausVorgang", "OPVorgangsNrIntern"})
        m_opFelder.insert(QString::fromLatin1(f), rs.Fields(QString::fromLatin1(f)).Value());
    m_gezeigt = gezeigteBuchung(rs);
    m_eingabemodus = eingabe;
    m_laedt = false;
}

// The amounts as the fields hold them, exactly; the field being typed in counts with what it shows.
Betraege Buchungsmaske::betraegeAusFeldern() const
{
    vb::Currency w[3];
    for (int i = 0; i < 3; ++i) w[i] = (m_betrag[i]->hasFocus() ? m_betrag[i]->textBetrag() : m_betrag[i]->Betrag()).value_or(vb::Currency());
    return {w[0], w[1], w[2]};
}

void Buchungsmaske::betraegeAnzeigen(const Betraege& b)
{
    m_rechnet = true;
    const vb::Currency werte[] = {b.Brutto, b.UStBetrag, b.Netto};
    for (int i = 0; i < 3; ++i) {
        // The field being typed in keeps the user's text.
        if (m_betrag[i]->hasFocus()) continue;
        m_betrag[i]->setValue(QVariant::fromValue(werte[i]));
        m_betrag[i]->setDataChanged(true);
    }
    m_rechnet = false;
}

void Buchungsmaske::betragGeaendert(int feld)
{
    if (!m_eingabemodus || m_rechnet) return;
    Betraege b = betraegeAusFeldern();
    betraegeBerechnen(b, feld, rechenart(), m_ustProzent->text().toDouble());
    betraegeAnzeigen(b);
    kontenblattAnzeigen();
    kontensaldenAnzeigen(-1);
}

void Buchungsmaske::kontoGewechselt(int seite)
{
    if (!m_eingabemodus) return;
    const std::optional<UStVorgabe> u = ustVonKonto(kontoNr(seite));
    if (seite == 1) {
        // The VAT belonged to the former counter account: it goes with it, and only the new
        // account's own automatic VAT takes its place.
        kontoSetzen(2, u ? u->UStKonto : QString());
        m_ustProzent->setText(QString::number(u ? u->UStProzent : 0.0));
        betragGeaendert(FeldKeins);
    } else if (u) {
        // An income or expense account on the other side brings its VAT; any other leaves it.
        kontoSetzen(2, u->UStKonto);
        m_ustProzent->setText(QString::number(u->UStProzent));
        betragGeaendert(FeldKeins);
    }
    kontenblattAnzeigen();
    kontensaldenAnzeigen(seite);
}

void Buchungsmaske::ustKontoGewechselt()
{
    if (!m_eingabemodus) return;
    m_ustProzent->setText(QString::number(ustProzentVonKonto(kontoNr(2))));
    betragGeaendert(FeldKeins);
}

void Buchungsmaske::datumGewechselt()
{
    if (!m_eingabemodus || m_laedt) return;
    // The balances before the booking depend on its month and its place in it.
    const auto d = m_datum->textWert();
    if (!d) return;
    kontensaldenAnzeigen(-1);
}

// ---------------------------------------------------------------- templates

void Buchungsmaske::kontenfelderFreigeben()
{
    if (!m_eingabemodus) return;
    m_konto[0]->setEnabled(true);
    m_konto[1]->setEnabled(true);
}

void Buchungsmaske::vorlageEinsetzen()
{
    if (!m_eingabemodus || m_laedt) return;
    const auto& po = programm().ProgrammOptionen;
    // With "bei Feldwechsel" a number is taken only when the field is left changed, or when a
    // list chose it.
    if (po.VorlagenEinsetzungbeiFeldwechsel && !m_vorlageEinsetzen) return;
    if (m_vorlage[0]->IsOpen()) {
        m_vorlageEinsetzen = true;
        return;
    }
    const QString nr = text(m_vorlage[0]->BoundText()).trimmed();
    bool zahl = false;
    const int n = nr.toInt(&zahl);
    const std::optional<Vorlage> v = zahl && n != 0 ? vorlageLesen(n) : std::nullopt;
    if (!v) {
        m_vorlageEinsetzen = false;
        return;
    }
    kontenfelderFreigeben();
    Eingabe e;
    e.Buchungstext = m_vorlage[1]->Text();
    e.KontoAusgang = kontoNr(0);
    e.KontoGegen = kontoNr(1);
    e.KontoUSt = kontoNr(2);
    e.betraege = betraegeAusFeldern();
    e.rechenart = rechenart() < 0 ? 0 : rechenart();
    e.EA = ausgabe();
    buchung::vorlageEinsetzen(*v, e, po.VorlagenEinsetzungMitLoeschung);
    // The box's click writes the kind, as a click by the user does.
    if (m_freieBuchung->isChecked() != e.FreieBuchung) {
        m_freieBuchung->setChecked(e.FreieBuchung);
        m_buchungsart = e.FreieBuchung ? QStringLiteral("FR") : QString();
        freieBuchungUmschalten();
    }
    m_eingabemodus = false;
    if (!v->Buchungstext.isEmpty()) {
        m_laedt = true;
        vorlagentextZeigen(v->Nr, e.Buchungstext);
        m_vorlage[1]->setDataChanged(true);
        m_laedt = false;
    }
    kontoSetzen(0, e.KontoAusgang);
    kontoSetzen(1, e.KontoGegen);
    kontoSetzen(2, e.KontoUSt);
    m_konto[0]->setEnabled(!e.KontoAusgangGesperrt);
    m_konto[1]->setEnabled(!e.KontoGegenGesperrt);
    m_ustProzent->setText(QString::number(e.UStProzent));
    m_rechenart->setIndex(e.rechenart);
    m_ea->setValue(e.EA ? QStringLiteral("-1") : QStringLiteral("0"));
    betraegeAnzeigen(e.betraege);
    QApplication::processEvents();
    m_eingabemodus = true;
    betragsfelderFreigeben();
    m_vorlageEinsetzen = false;
    m_vorlageNrAlt = m_vorlage[0]->BoundText();
    kontenblattAnzeigen();
    kontensaldenAnzeigen(-1);
}

// The text field stands on the template's own row, never on the first of the templates that share
// its text: the row is what opening its list and choosing again brings back.
void Buchungsmaske::vorlagentextZeigen(int nr, const QString& text)
{
    if (auto q = m_vorlage[1]->liste()->datenquelle()) {
        int nrFeld = -1, textFeld = -1;
        for (int f = 0; f < q->feldAnzahl(); ++f) {
            if (q->feldName(f).compare(u"Nr", Qt::CaseInsensitive) == 0) nrFeld = f;
            if (q->feldName(f).compare(u"Buchungstext", Qt::CaseInsensitive) == 0) textFeld = f;
        }
        if (nrFeld >= 0 && textFeld >= 0) {
            q->mehrLaden(-1);
            for (qint64 z = 0; z < q->zeilenAnzahl(); ++z)
                if (q->wert(z, nrFeld).toInt() == nr && q->wert(z, textFeld).toString() == text) {
                    m_vorlage[1]->setBookmark(q->bookmark(z));
                    return;
                }
        }
    }
    // A template the list does not hold (stored since it was read) is shown by its text.
    m_vorlage[1]->setText(text);
}

void Buchungsmaske::vorlageTextGewaehlt()
{
    if (!m_eingabemodus || m_laedt) return;
    if (m_vorlage[1]->IsOpen()) {
        m_vorlageEinsetzen = true;
        return;
    }
    const auto& po = programm().ProgrammOptionen;
    // A text the field completed while typing brings its template only when the options say so.
    if (po.BuchungstextAutoFuellohneVorlageneinsetzung && !m_vorlageEinsetzen) return;
    if (!m_vorlage[1]->AutoCompletion && !m_vorlageEinsetzen) return;
    const QVariant bm = m_vorlage[1]->Bookmark();
    if (!bm.isValid()) return;
    ui::Column* c = m_vorlage[1]->Columns().Item(QStringLiteral("Nr"));
    if (!c) return;
    const QVariant nr = c->CellValue(bm);
    const int start = m_vorlage[1]->SelStart(), laenge = m_vorlage[1]->SelLength();
    m_vorlageEinsetzen = true;
    m_vorlage[0]->setBoundText(nr);
    if (m_vorlageEinsetzen) vorlageEinsetzen();
    QApplication::processEvents();
    m_vorlage[1]->setSelStart(start);
    if (laenge > 0) m_vorlage[1]->setSelLength(laenge);
}

void Buchungsmaske::vorlagenSuchlisteZeigen()
{
    QWidget* fokus = QApplication::focusWidget();
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(kVorlagenSQL + QStringLiteral("ORDER BY Nr"), db::dbOpenDynaset,
                                                                   db::dbReadOnly);
        gridkit::SuchlisteAufruf a;
        a.RecSet = &rs;
        a.SuchFeld = QStringLiteral("Nr");
        a.SQLText = kVorlagenSQL;
        const QFont schrift = m_elastic->font();
        a.Ft = &schrift;
        a.VorgabeSuchRec = text(m_vorlage[0]->BoundText());
        a.StammArt = 3;
        const QVariant bm = suchlisteZeigen(a);
        if (!istLesezeichen(bm)) return;
        rs.setBookmark(bm.toByteArray());
        m_vorlageEinsetzen = true;
        m_vorlage[0]->setBoundText(rs.Fields(QStringLiteral("Nr")).Value());
        // A number the combo's list lacks (no wrapper yet) is inserted all the same.
        if (m_vorlageEinsetzen) vorlageEinsetzen();
    });
    fokusZurueck(fokus);
}

// ---------------------------------------------------------------- balances

BuchungsSatz Buchungsmaske::satzAusFeldern() const
{
    BuchungsSatz b;
    b.LfdNr = m_offen ? m_offen->lfdNr() : aktuelleLfdNr();
    b.EA = ausgabe();
    const Betraege w = betraegeAusFeldern();
    b.Brutto = w.Brutto;
    b.Netto = w.Netto;
    b.UStBetrag = w.UStBetrag;
    b.Ausgangskonto = leerZuNull(kontoNr(0));
    b.Gegenkonto = leerZuNull(kontoNr(1));
    b.UStKonto = leerZuNull(kontoNr(2));
    if (const auto d = datumVon(m_datum)) b.Belegdatum = *d;
    auto feld = [this](const char* f) { return m_opFelder.value(QString::fromLatin1(f)); };
    b.OPKontoNr = text(feld("OPKontoNr")).isEmpty() ? QVariant() : feld("OPKontoNr");
    b.OPVorgangsNr = feld("OPVorgangsNr");
    if (b.OPKontoNr.isValid()) {
        QString art;
        for (const char* f : {"OPKontoArt", "OPVorgangsArt", "OPZahlungsArt"}) {
            const QString s = text(feld(f));
            art += s.isEmpty() ? QStringLiteral(" ") : s.left(1);
        }
        b.OPArt = art;
    }
    if (feld("OPVorgangsDatum").toDate().isValid()) b.OPVorgangsDatum = feld("OPVorgangsDatum").toDate();
    if (feld("OPFaelligDatum").toDate().isValid()) b.OPFaelligDatum = feld("OPFaelligDatum").toDate();
    b.OPHausVorgang = feld("OPHausVorgang");
    b.OPVorgangsNrIntern = feld("OPVorgangsNrIntern");
    b.ObjektNr = gebaeudeWert();
    b.WohnungNr = wohnungWert();
    return b;
}

void Buchungsmaske::kontenblattAnzeigen()
{
    const QString konten[] = {m_eingabemodus ? kontoNr(0) : text(m_konto[0]->BoundText()),
                              m_eingabemodus ? kontoNr(1) : text(m_konto[1]->BoundText())};
    const Betraege b = betraegeAusFeldern();
    const bool soll = !ausgabe();
    const char* titel[] = {"Ausg-Kto: ", "Geg-Kto: "};
    for (int s = 0; s < 2; ++s) {
        const vb::Currency betrag = s == 0 ? b.Brutto : b.Netto;
        // The booking on the Ausgangskonto stands on its side, on the Gegenkonto on the other.
        const bool links = s == 0 ? soll : !soll;
        auto* zelle = new QTableWidgetItem(betragText(betrag));
        zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (betrag < vb::Currency()) zelle->setForeground(Qt::red);
        m_saldo[s]->setItem(1, links ? 1 : 2, zelle);
        m_saldo[s]->setItem(1, links ? 2 : 1, new QTableWidgetItem);
        m_kontoRahmen[s]->setTitle(QString::fromUtf8(titel[s]) + ui::alsBeschriftung(konten[s]));
    }
}

// Rows 0 and 2 hold the balances before and after; row 1 the booking itself.
void Buchungsmaske::saldenLeeren(bool mitBuchung)
{
    for (QTableWidget* t : m_saldo)
        for (int z = 0; z < 3; ++z)
            if (z != 1 || mitBuchung)
                for (int sp : {1, 2}) t->setItem(z, sp, new QTableWidgetItem);
}

void Buchungsmaske::kontensaldenAnzeigen(int seite)
{
    if (!m_saldenAnzeigen || (seite != 0 && seite != 1 && seite != -1)) return;
    const BuchungsSatz b = satzAusFeldern();
    const QString beleg = m_belegNummer->Text();
    const char* titel[] = {"Ausg-Kto: ", "Geg-Kto: "};
    for (int s = 0; s < 2; ++s) {
        if (seite != -1 && seite != s) continue;
        const QString konto = m_eingabemodus ? kontoNr(s) : text(m_konto[s]->BoundText());
        Kontosalden k;
        if (!konto.isEmpty()) vb::weiterBeiFehler([&] { k = m_salden.fuer(konto, b, beleg); });
        for (int z : {0, 2}) {
            for (int sp : {1, 2}) {
                const vb::Currency w = sp == 1 ? k.soll[z] : k.haben[z];
                auto* zelle = new QTableWidgetItem(w != vb::Currency() ? betragText(w) : QString());
                zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_saldo[s]->setItem(z, sp, zelle);
            }
        }
        m_kontoRahmen[s]->setTitle(QString::fromUtf8(titel[s]) + ui::alsBeschriftung(konto));
    }
}

// ---------------------------------------------------------------- commands

void Buchungsmaske::befehl(const QString& name)
{
    toolbar::Tool* t = tool(name);
    if (!t || !t->Visible || !t->Enabled) return;
    if (name == u"Schließen") schliessen();
    else if (name == u"Neu") {
        t->Enabled = false;
        if (m_eingabemodus) speichern();
        else neueBuchung();
        if (toolbar::Tool* neu = tool(QStringLiteral("Neu"))) neu->Enabled = true;
        if (toolbar::Band* b = band()) b->Refresh();
    } else if (name == u"Ändern") aendern();
    else if (name == u"Korrektur") korrektur();
    else if (name == u"Belegdruck") belegdruck();
    else if (name == u"Suchen") suchen();
    else if (name == u"Optionen") optionen();
    else if (name == u"OP") opAutomatik();
}

bool Buchungsmaske::eingabeUebernehmen()
{
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto* n = qobject_cast<ui::TDBNumber*>(w)) {
            if (!n->uebernehmen()) return false;
            // What was typed counts before the booking is read.
            for (int i = 0; i < 3; ++i)
                if (n == m_betrag[i]) betragGeaendert(i);
            return true;
        }
        if (auto* d = qobject_cast<ui::TDBDate*>(w)) return d->uebernehmen();
        if (auto* c = qobject_cast<ui::TDBCombo*>(w)) {
            // What an account, building or flat shows is what the booking takes, as if the field
            // were left: its value already follows the text (none for a text naming nothing), and
            // the row typed there is announced, so that what follows a change of it (the VAT of
            // an account, the building of a flat) is in place. The templates keep their own way.
            for (ui::TDBCombo* k : {m_konto[0], m_konto[1], m_konto[2], m_gebaeude, m_wohnung})
                if (c == k) c->uebernehmen();
            return true;
        }
    }
    return true;
}

void Buchungsmaske::suchen()
{
    const QString alt = m_suche.suchsql;
    vb::weiterBeiFehler([&] { gridkit::SucheAufrufen(m_suche, journalRecordset(), m_elastic->font(), windowTitle()); });
    if (m_suche.suchsql != alt) buchungenLaden();
    fokusZurueck(m_grid);
}

void Buchungsmaske::journalSuchliste()
{
    vb::weiterBeiFehler([&] {
        if (m_data->Recordset().isNothing()) return;
        // A cursor of its own: the list moves through it, the window's row stays.
        db::Recordset rs = m_data->Recordset().Clone();
        gridkit::SuchlisteAufruf a;
        a.RecSet = &rs;
        a.SuchFeld = QStringLiteral("LfdNr");
        a.SQLText = kJournalSQL;
        const QFont schrift = m_elastic->font();
        a.Ft = &schrift;
        if (const qint32 lfd = aktuelleLfdNr(); lfd > 0) a.VorgabeSuchRec = QString::number(lfd);
        a.AufrufSuchVorgabe = journalBedingung();
        a.StammArt = 2;
        const QVariant bm = suchlisteZeigen(a);
        if (istLesezeichen(bm)) m_data->setBookmark(bm.toByteArray());
    });
    fokusZurueck(m_grid);
}

void Buchungsmaske::belegdruck()
{
    const qint32 lfd = aktuelleLfdNr();
    if (lfd > 0) {
        vb::weiterBeiFehler([&] {
            db::Recordset rs = journalRecordset(lfd);
            if (!rs.Eof()) berichte::BelegDrucken(rs, this, false);
        });
    }
    fokusZurueck(m_grid);
}

void Buchungsmaske::optionen()
{
    if (m_eingabemodus) return;
    QWidget* fokus = QApplication::focusWidget();
    INISchreiben(kINI, kAbschnitt, QStringLiteral("Speicherfeld"), m_speicherfeld);
    {
        BuchungsOptionen dialog(this);
        dialog.exec();
    }
    QApplication::processEvents();
    m_speicherfeld = INILesen(kINI, kAbschnitt, QStringLiteral("Speicherfeld"), QStringLiteral("Brutto"));
    if (m_suchlistenEingerichtet)
        for (clsTDBCombo* c : m_kontoCombos) c->theComboNeuesSpeicherfeld(m_speicherfeld);
    // The amount and date fields, the navigation bar, the balances and the side captions as the
    // options now say.
    for (ui::TDBNumber* n : m_betrag) BetragsfeldEinrichten(n, 5, true, QString(), false);
    datumsfeldEinrichten(m_datum);
    eingabespaltenBemessen();
    m_navigation->setBookmarkButtons(!programm().ProgrammOptionen.VideoleisteOhneMerker);
    m_saldenAnzeigen = programm().ProgrammOptionen.KontenSaldoAnzeige;
    eaBeschriftungSetzen(true);
    // The number circles may have been set anew.
    BelegkreislaufLesenSchreiben(false);
    beleghochAuffrischen();
    if (m_saldenAnzeigen) kontensaldenAnzeigen(-1);
    else saldenLeeren(false);
    fokusZurueck(fokus);
}

void Buchungsmaske::opAutomatik()
{
    if (m_eingabemodus || !opAutomatikAufruf()) return;
    const qint32 vorher = aktuelleLfdNr();
    opAutomatikAufruf()(this, m_elastic->font(), -1);
    QApplication::processEvents();
    // The postings add journal rows and may advance the number circles.
    buchungenLaden(vorher > 0 ? vorher : 0);
    BelegkreislaufLesenSchreiben(false);
    beleghochAuffrischen();
    fokusZurueck(m_grid);
}

void Buchungsmaske::opAngaben()
{
    OPAngabenWerte w;
    w.ObjektNr = gebaeudeWert();
    w.WohnungNr = wohnungWert();
    w.OPKontoNr = m_opFelder.value(QStringLiteral("OPKontoNr"));
    w.OPVorgangsNr = m_opFelder.value(QStringLiteral("OPVorgangsNr"));
    w.OPVorgangsDatum = m_opFelder.value(QStringLiteral("OPVorgangsDatum"));
    w.OPFaelligDatum = m_opFelder.value(QStringLiteral("OPFaelligDatum"));
    w.OPHausVorgang = m_opFelder.value(QStringLiteral("OPHausVorgang"));
    w.OPZahlungsArt = m_opFelder.value(QStringLiteral("OPZahlungsArt"));
    w.OPVorgangsNrIntern = m_opFelder.value(QStringLiteral("OPVorgangsNrIntern"));
    QWidget* fokus = QApplication::focusWidget();
    toolbar::Tool* schliessenTool = tool(QStringLiteral("Schließen"));
    if (schliessenTool) schliessenTool->Enabled = false;
    bool ok = false;
    {
        BuchungOPAngaben dialog(this);
        dialog.Daten(m_elastic->font(), w, m_neueingabe, m_eingabemodus, datumVon(m_datum).value_or(QDate()));
        dialog.exec();
        QApplication::processEvents();
        ok = dialog.Rueckwerte(w);
    }
    QApplication::processEvents();
    if (m_eingabemodus && ok) {
        m_laedt = true;
        m_gebaeude->setBoundText(vb::IsNull(w.ObjektNr) ? QVariant() : w.ObjektNr);
        m_wohnung->setBoundText(vb::IsNull(w.WohnungNr) ? QVariant() : w.WohnungNr);
        m_laedt = false;
        m_opFelder.insert(QStringLiteral("OPKontoNr"), w.OPKontoNr);
        m_opFelder.insert(QStringLiteral("OPVorgangsNr"), w.OPVorgangsNr);
        m_opFelder.insert(QStringLiteral("OPVorgangsDatum"), w.OPVorgangsDatum);
        m_opFelder.insert(QStringLiteral("OPFaelligDatum"), w.OPFaelligDatum);
        m_opFelder.insert(QStringLiteral("OPHausVorgang"), w.OPHausVorgang);
        m_opFelder.insert(QStringLiteral("OPZahlungsArt"), w.OPZahlungsArt);
        m_opFelder.insert(QStringLiteral("OPVorgangsNrIntern"), w.OPVorgangsNrIntern);
        const bool mitKonto = !text(w.OPKontoNr).isEmpty();
        // A booking of this window always books a customer's invoice: a new item on the debit
        // side of the person account, a payment on its credit side.
        m_opFelder.insert(QStringLiteral("OPKontoArt"), mitKonto ? QStringLiteral("K") : QString());
        m_opFelder.insert(QStringLiteral("OPVorgangsArt"), mitKonto ? QStringLiteral("R") : QString());
        m_gebaeude->setEnabled(!mitKonto);
        m_wohnung->setEnabled(!mitKonto);
    }
    if (schliessenTool) schliessenTool->Enabled = true;
    if (toolbar::Band* b = band()) b->Refresh();
    fokusZurueck(fokus);
}

void Buchungsmaske::neueBuchung()
{
    // The copy fields come from the row the grid stands on.
    QVariantMap vorbelegung{{QStringLiteral("EA"), false}, {QStringLiteral("Rechenart"), QStringLiteral("B")}};
    const auto& kopier = programm().ProgrammOptionen.BuchungsMaskeKopierfeld;
    const char* kopierfelder[] = {"Belegdatum", "Belegnummer", "EA", "Buchungstext", "Ausgangskonto", "Gegenkonto",
                                  "UStKonto", "Vorlagennummer", "Buchungsart", "ObjektNr", "WohnungNr"};
    if (const qint32 vorige = aktuelleLfdNr(); vorige > 0) {
        try {
            db::Recordset rs = journalRecordset(vorige);
            for (int i = 0; i < 11 && !rs.Eof(); ++i) {
                if (!kopier[size_t(i)]) continue;
                const QString f = QString::fromLatin1(kopierfelder[i]);
                QVariant v = rs.Fields(f).Value();
                // Only a free booking's kind goes on into the next booking; any other becomes empty.
                if (f == u"Buchungsart") v = v.toString().toUpper() == u"FR" ? QVariant(QStringLiteral("FR")) : QVariant(QString());
                if (!vb::IsNull(v)) vorbelegung.insert(f, v);
            }
        } catch (const db::Fehler&) {
        }
    }
    const auto& zr = zeitraum();
    QDate datum = vorbelegung.value(QStringLiteral("Belegdatum")).toDate();
    if (!datum.isValid() || datum < zr.GeschaeftsjahrBeginn || datum > zr.GeschaeftsjahrEnde) {
        const QDate heute = Heute();
        datum = QDate(mandant().AktuellesBuchungsjahr, heute.month(), 1).addDays(heute.day() - 1);
        vorbelegung.insert(QStringLiteral("Belegdatum"), datum);
    }
    if (mandant().MandantOptionen.Beleghoch)
        vorbelegung.insert(QStringLiteral("Belegnummer"),
                           naechsteBelegnummern().value(mandant().MandantOptionen.AktuellerBelegkreislauf));

    m_druckNachSpeichern = false;
    m_saldenAnzeigen = false;
    m_offen = OffeneBuchung::neu(vorbelegung, windowTitle());
    if (!m_offen) {
        buchungenLaden();
        return;
    }
    felderAusZeile(m_offen->zeile());
    for (ui::TDBNumber* n : m_betrag) n->gebundenenWertSetzen(0.0);
    m_vorlageNrAlt = m_vorlage[0]->BoundText();
    m_saldenAnzeigen = true;
    eingabemodusSetzen(false, true);
    freieBuchungUmschalten();
    if (!kontoNr(2).isEmpty()) ustKontoGewechselt();
    if (!text(m_vorlage[0]->BoundText()).isEmpty()) {
        m_vorlageEinsetzen = true;
        vorlageEinsetzen();
    }
    kontenblattAnzeigen();
    kontensaldenAnzeigen(-1);
    ui::fokusGeben(m_datum);
}

void Buchungsmaske::speichern()
{
    // Whatever happens, a print asked for with this save is not asked for with the next one.
    const bool drucken = std::exchange(m_druckNachSpeichern, false);
    // What the focused field holds counts; text it cannot read stays for correcting.
    if (!eingabeUebernehmen()) return;
    // However the save ends, the balances follow the option again.
    struct SaldenZurueck {
        bool& s;
        bool aus = false;
        ~SaldenZurueck()
        {
            if (!aus) s = programm().ProgrammOptionen.KontenSaldoAnzeige;
        }
    } saldenZurueck{m_saldenAnzeigen};
    if (QApplication::focusWidget() == m_vorlage[0]->editFeld() && programm().ProgrammOptionen.VorlagenEinsetzungbeiFeldwechsel
        && text(m_vorlage[0]->BoundText()) != text(m_vorlageNrAlt)) {
        m_vorlageEinsetzen = true;
        vorlageEinsetzen();
    }
    Pruefeingabe e;
    const auto d = datumVon(m_datum);
    if (d) e.Belegdatum = *d;
    const QString konten[] = {kontoNr(0), kontoNr(1), kontoNr(2)};
    auto gebunden = [](const QString& nr) {
        if (nr.isEmpty()) return QString();
        try {
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT KontoNr FROM Konten WHERE KontoNr = %1").arg(db::sql::literal(nr)), db::dbOpenSnapshot);
            return rs.Eof() ? QString() : nr;
        } catch (const db::Fehler&) {
            return QString();
        }
    };
    e.KontoAusgangText = m_konto[0]->Text();
    e.KontoAusgang = gebunden(konten[0]);
    e.KontoGegenText = m_konto[1]->Text();
    e.KontoGegen = gebunden(konten[1]);
    e.KontoUStText = m_konto[2]->Text();
    e.KontoUSt = gebunden(konten[2]);
    const Betraege b = betraegeAusFeldern();
    e.Brutto = b.Brutto;
    e.UStBetrag = b.UStBetrag;
    e.BruttoFreigegeben = m_betrag[0]->isEnabled();
    e.Ausgabe = ausgabe();
    for (const char* f : {"OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt", "OPZahlungsArt"}) {
        const QString s = text(m_opFelder.value(QString::fromLatin1(f)));
        if (qstrcmp(f, "OPKontoNr") == 0) e.OPKontoNr = s;
        else if (qstrcmp(f, "OPVorgangsNr") == 0) e.OPVorgangsNr = s;
        else if (qstrcmp(f, "OPKontoArt") == 0) e.OPKontoArt = s;
        else if (qstrcmp(f, "OPVorgangsArt") == 0) e.OPVorgangsArt = s;
        else e.OPZahlungsArt = s;
    }
    const BuchungsSatz satz = satzAusFeldern();
    const QString beleg = m_belegNummer->Text();
    for (int s = 0; s < 2; ++s)
        vb::weiterBeiFehler([&] { e.NeusaldoHaben[size_t(s)] = m_salden.fuer(konten[s], satz, beleg).haben[2]; });

    m_saldenAnzeigen = false;
    const Pruefergebnis r = buchungPruefen(e);
    if (!r.ok) {
        QWidget* ziel = nullptr;
        switch (r.fokus) {
        case Fokus::Datum: ziel = m_datum; break;
        case Fokus::KontoAusgang: ziel = m_konto[0]; break;
        case Fokus::KontoGegen: ziel = m_konto[1]; break;
        case Fokus::KontoUSt: ziel = m_konto[2]; break;
        case Fokus::Brutto: ziel = m_betrag[0]; break;
        case Fokus::Netto: ziel = m_betrag[2]; break;
        case Fokus::OPKnopf: ziel = m_opKnopf; break;
        default: break;
        }
        if (ziel && ziel->isEnabled()) ui::fokusGeben(ziel);
        return;
    }

    const QString vorlage = m_vorlage[0]->Text().trimmed();
    bool istZahl = false;
    const int vorlageNr = vorlage.toInt(&istZahl);
    QVariantMap felder{
        {QStringLiteral("Belegdatum"), d ? QVariant(*d) : QVariant()},
        {QStringLiteral("Belegnummer"), leerZuNull(belegnummerKuerzen(beleg))},
        {QStringLiteral("Buchungstext"), leerZuNull(m_vorlage[1]->Text().left(100))},
        {QStringLiteral("Ausgangskonto"), r.KontenLeeren ? QVariant() : leerZuNull(e.KontoAusgang)},
        {QStringLiteral("Gegenkonto"), r.KontenLeeren ? QVariant() : leerZuNull(e.KontoGegen)},
        {QStringLiteral("UStKonto"), r.KontenLeeren ? QVariant() : leerZuNull(e.KontoUSt)},
        {QStringLiteral("UStProzent"), m_ustProzent->text().toDouble() == 0 ? QVariant() : QVariant(m_ustProzent->text().toDouble())},
        {QStringLiteral("Brutto"), QVariant::fromValue(b.Brutto)},
        {QStringLiteral("UStBetrag"), QVariant::fromValue(b.UStBetrag)},
        {QStringLiteral("Netto"), QVariant::fromValue(b.Netto)},
        {QStringLiteral("EA"), e.Ausgabe},
        {QStringLiteral("Rechenart"), rechenartCode(rechenart() < 0 ? 0 : rechenart())},
        // "0" is no template; a number that names none is stored as none.
        {QStringLiteral("Vorlagennummer"), vorlage == u"0"                                   ? QVariant(0)
                                           : istZahl && m_vorlage[0]->Bookmark().isValid() ? QVariant(vorlageNr)
                                           : istZahl && vorlageLesen(vorlageNr)            ? QVariant(vorlageNr)
                                                                                           : QVariant()},
        {QStringLiteral("Buchungsart"), m_buchungsart},
        {QStringLiteral("Rücklagenausgabe"), m_ruecklage->isChecked()},
        {QStringLiteral("ObjektNr"), gebaeudeWert()},
        {QStringLiteral("WohnungNr"), wohnungWert()},
    };
    for (const char* f : {"OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt", "OPZahlungsArt", "OPVorgangsDatum",
                          "OPFaelligDatum", "OPHausVorgang", "OPVorgangsNrIntern"})
        felder.insert(QString::fromLatin1(f), m_opFelder.value(QString::fromLatin1(f)));
    BuchungsPaar paar;
    if (!m_offen->istNeu()) BuchungLesen(1, paar, nullptr, &m_offen->zeile(), nullptr);
    paar.neu = satz;
    if (r.KontenLeeren) paar.neu.Ausgangskonto = paar.neu.Gegenkonto = paar.neu.UStKonto = QVariant();
    const bool neu = m_offen->istNeu();
    if (!m_offen->schreiben(felder, paar)) {
        // Reversed by another workstation while it was being changed: the change can never be
        // saved; it ends, and the booking shows as stored, as after "Abbruch".
        if (m_offen->umgekehrt()) {
            schliessen();
            return;
        }
        // An account another workstation deleted after the user chose it: refused as the checks
        // refuse an account missing there, the entry stays as typed, the lists no longer offer it.
        if (const QString feld = m_offen->fehlendesKonto(); !feld.isEmpty()) {
            kontenlistenNeuLesen();
            ui::TDBCombo* ziel = m_konto[feld == u"Ausgangskonto" ? 0 : feld == u"Gegenkonto" ? 1 : 2];
            if (ziel->isEnabled()) ui::fokusGeben(ziel);
            return;
        }
        // A building or flat another workstation deleted after the user chose it: the entry stays
        // as typed, the lists no longer offer it, and the combo still names what the save would
        // store until the user chooses again.
        if (const QString feld = m_offen->fehlenderOrt(); !feld.isEmpty()) {
            ortslistenNeuLesen();
            ui::TDBCombo* ziel = feld == u"ObjektNr" ? m_gebaeude : m_wohnung;
            if (ziel->isEnabled()) ui::fokusGeben(ziel);
            return;
        }
        // Refused, most often since another workstation changed or deleted the booking
        // meanwhile: the journal is read again, so that what is stored now stands above what was
        // typed, and a booking deleted there leaves it. No other row is then marked as the one
        // the entry shows.
        buchungenLaden(m_offen->lfdNr(), nachbarLfdNr());
        if (aktuelleLfdNr() != m_offen->lfdNr()) m_grid->ansicht()->selectionModel()->clear();
        return;
    }
    if (neu) belegkreislaufFortschreiben(beleg);
    const qint32 lfd = m_offen->lfdNr();
    m_offen.reset();
    const bool fortsetzen = neu && programm().ProgrammOptionen.NeuEingabeFortsetzen;
    if (neu && programm().ProgrammOptionen.VorlagenSpeicherung > 0) vorlageSpeichern();
    eingabemodusSetzen(true, false);
    m_saldenAnzeigen = programm().ProgrammOptionen.KontenSaldoAnzeige;
    buchungenLaden(lfd);
    if (drucken) belegdruck();
    if (fortsetzen) {
        saldenZurueck.aus = true;
        neueBuchung();
        return;
    }
    m_grid->setFocus();
}

void Buchungsmaske::schliessen()
{
    if (m_eingabemodus) {
        toolbar::Tool* t = tool(QStringLiteral("Schließen"));
        if (t) t->Enabled = false;
        m_saldenAnzeigen = programm().ProgrammOptionen.KontenSaldoAnzeige;
        if (m_offen) m_offen->verwerfen();
        m_offen.reset();
        eingabemodusSetzen(true, false);
        buchungenLaden();
        if (t) t->Enabled = true;
        if (toolbar::Band* b = band()) b->Refresh();
        m_grid->setFocus();
        return;
    }
    if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
    else close();
}

void Buchungsmaske::aendern()
{
    const qint32 lfd = aktuelleLfdNr();
    if (lfd <= 0) return;
    m_saldenAnzeigen = false;
    // Whether the booking may be changed (its month open, not reversed) is decided on its row as
    // stored, not on the journal as read.
    m_offen = OffeneBuchung::aendern(lfd, windowTitle());
    if (!m_offen) {
        m_saldenAnzeigen = programm().ProgrammOptionen.KontenSaldoAnzeige;
        // Reversed, deleted or held elsewhere meanwhile: the journal shows the booking as stored
        // now, and its tools follow what it is.
        buchungenLaden(lfd, nachbarLfdNr());
        return;
    }
    felderAusZeile(m_offen->zeile());
    m_vorlageNrAlt = m_vorlage[0]->BoundText();
    eingabemodusSetzen(false, false);
    // A row without a known calculation kind is changed as "Brutto".
    if (m_rechenart->Index() < 0) {
        m_rechenart->setIndex(0);
        betragsfelderFreigeben();
    }
    m_saldenAnzeigen = true;
    kontenblattAnzeigen();
    kontensaldenAnzeigen(-1);
    freieBuchungUmschalten();
    ui::fokusGeben(m_datum);
}

// A booking typed without a template becomes one, asked or not as the options say.
void Buchungsmaske::vorlageSpeichern()
{
    const auto& po = programm().ProgrammOptionen;
    // Only a booking typed without a template; a new row has no template number (Null) or 0.
    if (const QString nr = m_vorlage[0]->Text().trimmed(); !nr.isEmpty() && nr != u"0") return;
    if (po.VorlagenSpeicherung == 2) {
        if (ui::MsgBox(QStringLiteral("Soll diese Buchung als Vorlage gespeichert werden?"), ui::vbYesNo + ui::vbQuestion,
                       QStringLiteral("Automatische Vorlagenspeicherung")) != ui::vbYes)
            return;
    } else if (po.VorlagenSpeicherung != 1) {
        return;
    }
    QVariantMap felder{{QStringLiteral("EA"), ausgabe()},
                       {QStringLiteral("Buchungstext"), m_vorlage[1]->Text()},
                       {QStringLiteral("Gegenkonto"), leerZuNull(kontoNr(1))},
                       {QStringLiteral("Rechenart"), rechenartCode(rechenart() < 0 ? 0 : rechenart())}};
    if (!kontoNr(2).isEmpty()) {
        felder.insert(QStringLiteral("UStKonto"), kontoNr(2));
        felder.insert(QStringLiteral("UStProzent"), m_ustProzent->text().toDouble());
    }
    if (po.VorlageMitAusgkto) felder.insert(QStringLiteral("Ausgangskonto"), leerZuNull(kontoNr(0)));
    // A template not written is not reported; the booking is saved all the same.
    vorlageAnlegen(felder);
    for (clsTDBCombo* c : m_vorlageCombos)
        if (c) vb::weiterBeiFehler([&] { c->theComboDataRefresh(true); });
}

void Buchungsmaske::korrektur()
{
    const qint32 lfd = aktuelleLfdNr();
    if (lfd <= 0) return;
    const qint32 nachbar = nachbarLfdNr();
    // The booking the user chose to correct is the one the entry shows now: changed by another
    // workstation by the time the correction is made, it is neither reversed nor deleted.
    const Feldwerte gezeigt = m_gezeigt;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd),
                                                               db::dbOpenDynaset, 0, programm().SatzsperreModus);
    if (rs.Eof()) {
        // Deleted by another workstation since the journal was read: nothing is left to reverse
        // or delete. A reversal says that it was not made; the journal shows what is stored.
        if (mandant().MandantOptionen.Belegorientiert) ui::MsgBox(KorrekturbuchungFehlerText());
        buchungenLaden(lfd, nachbar);
        m_grid->setFocus();
        return;
    }
    if (vb::CBool(vb::Nz(rs.Fields(QStringLiteral("Neubuchung")).Value(), false))) {
        if (ui::MsgBox(QStringLiteral("Achtung! Die aktuelle Buchung ist eine abgebrochene Neubuchung.\rDiese kann nicht per "
                                      "Korrekturbuchung bearbeitet werden.\r\rSollen jetzt solche Buchungen entfernt werden?"),
                       ui::vbYesNo + ui::vbQuestion, windowTitle()) == ui::vbYes) {
            ui::Sanduhr sanduhr;
            verwaisteNeubuchungenEntfernen();
            buchungenLaden();
        }
        return;
    }
    const QString titel = ui::kStandardTitel + QStringLiteral(" - ") + windowTitle();
    if (buchungAenderbar(rs.Fields(QStringLiteral("Belegdatum")).Value().toDate())) {
        if (mandant().MandantOptionen.Belegorientiert) {
            if (ui::MsgBox(QStringLiteral("Möchten Sie eine Korrekturbuchung als Generalumkehr durchführen?"),
                           ui::vbYesNo + ui::vbQuestion, titel) == ui::vbYes) {
                // The reversal decides on the booking as stored; either way the journal shows
                // what is stored now: the reversal this window made, else the booking.
                qint32 ziel = lfd;
                if (KorrekturbuchungErstellen(rs, gezeigt))
                    vb::weiterBeiFehler([&] {
                        rs.setBookmark(rs.LastModified());
                        ziel = vb::CLng(rs.Fields(QStringLiteral("LfdNr")).Value());
                    });
                buchungenLaden(ziel, nachbar);
            }
        } else if (ui::MsgBox(QStringLiteral("Möchten Sie eine Korrekturbuchung durchführen?"), ui::vbYesNo + ui::vbQuestion,
                              titel) == ui::vbYes) {
            rs.Close();
            // The neighbouring row afterwards; the booking itself while it stays.
            if (buchungLoeschen(lfd, gezeigt, windowTitle())) buchungenLaden(nachbar);
            else buchungenLaden(lfd, nachbar);
        }
    }
    m_grid->setFocus();
}

} // namespace buchung
