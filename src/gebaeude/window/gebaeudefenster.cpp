#include "gebaeude/window/gebaeudefenster.h"
#include "platform/ui/bilddatei.h"
#include "platform/ui/hilfetaste.h"
#include "platform/vb/format.h"
#include "platform/ui/abbau.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QTabBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/window/fensterhilfen.h"
#include "mainwindow/clsmenubar.h"
#include "mainwindow/umgebung.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/werkzeugtaste.h"
#include "gebaeude/belegung.h"
#include "gebaeude/briefe.h"
#include "gebaeude/briefhistorie.h"
#include "gebaeude/stammdaten.h"
#include "gebaeude/uebersicht.h"
#include "gebaeude/zusatzwerte.h"
#include "gebaeude/window/belegungswechsel.h"
#include "gebaeude/window/detailtabelle.h"
#include "gebaeude/window/mietassistent.h"
#include "gridkit/clsgrid.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/tabellendruck.h"
#include "gridkit/wertelisten.h"
#include "openitems/window/opbrieftext.h"
#include "platform/print/engine.h"
#include "platform/toolbar/dateien.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/eingabetabelle.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/festespalten.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/seitenflaeche.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/spalten.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/nachschrift.h"
#include "platform/ui/zahlenraum.h"
#include "platform/ui/zellpfeile.h"
#include "platform/vb/currency.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "platform/print/typen.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"
#include "verbrauch/verbrauchsstellen.h"
#include "verbrauch/verbrauchswerte.h"
#include "verbrauch/zeitumlagen.h"

#include <cmath>

namespace gebaeude {

namespace {

const QString kDatum = QStringLiteral("dd.MM.yyyy");
const QString kAbschnitt = QStringLiteral("GebäudeMaske");
const QString kMenuDatei = QStringLiteral("MenuGebäudeMaske.cb2");
// The extra values' cells keep what they showed as read, beside their Nr in Qt::UserRole.
constexpr int kGezeigt = Qt::UserRole + 1;
const QStringList kHistorieSpalten = {QStringLiteral("Datum"), QStringLiteral("Bemerkung"), QStringLiteral("Adressat"),
                                      QStringLiteral("Kategorie"), QStringLiteral("Verfasser")};
db::Database& datenbank() { return mandant().Hauptdatenbank; }
std::function<int(QDialog*)>& dialogAusfuehren()
{
    static std::function<int(QDialog*)> f = [](QDialog* d) { return d->exec(); };
    return f;
}

QString geld(const std::optional<vb::Currency>& c)
{
    return c ? vb::Format(QVariant::fromValue(*c), QStringLiteral("#,##0.00")) : QString();
}

// A number in the format "General Number": German decimal comma, no thousands separator.
QString allgemeineZahl(double d)
{
    QLocale de(QLocale::German);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    return de.toString(d, 'g', 15);
}

template <class Tabelle = DetailTabelle>
Tabelle* neuesGrid(QWidget* eltern, const QString& name, const QStringList& spalten)
{
    auto* g = new Tabelle(eltern);
    g->setObjectName(name);
    g->setColumnCount(int(spalten.size()));
    g->setHorizontalHeaderLabels(spalten);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->horizontalHeader()->setStretchLastSection(true);
    ui::zeilenhoeheFolgtSchrift(g, 4);
    // A figure too wide for its column shows the cut mark and, under the mouse, itself whole.
    g->setItemDelegate(new ui::ZahlZelle(g));
    return g;
}

// The columns of a detail list as their shares of its width; a column of figures (amounts, dates)
// at least as wide as its figures, which a large font makes wider than their share: the room
// comes from the columns of names, the widest first, which then show their start.
void anteileAnwenden(QTableWidget* g)
{
    const QVariantList teile = g->property("anteile").toList();
    const int breite = g->viewport()->width();
    const int n = int(std::min<qsizetype>(teile.size(), g->columnCount() - 1));
    if (n <= 0) return;
    const int rand = 2 * ui::zellRand(g) + 1;
    const QStringList fuss = g->property("fusszeile").toStringList();
    // Per column its share and, for figures, their need (the last column takes the rest).
    QList<int> w(g->columnCount(), 0), zahlen(g->columnCount(), 0);
    QList<bool> namen(g->columnCount(), false);
    for (int s = 0; s < g->columnCount(); ++s) {
        if (s < n) w[s] = int(breite * teile[s].toDouble());
        if (g->isColumnHidden(s)) continue;
        for (int z = 0, zeilen = std::min(g->rowCount(), 200); z < zeilen; ++z) {
            const QTableWidgetItem* i = g->item(z, s);
            const QString t = i ? i->text().trimmed() : QString();
            if (t.isEmpty()) continue;
            if (!ui::alsZahlGelesen(t)) {
                namen[s] = true;
                zahlen[s] = 0;
                break;
            }
            zahlen[s] = std::max(zahlen[s], int(std::ceil(ui::textBreite(g->font(), t))) + rand);
        }
        // A column of figures holds its sum in the footer and its heading too.
        if (namen[s]) continue;
        if (const QString f = fuss.value(s).trimmed(); !f.isEmpty()) zahlen[s] = std::max(zahlen[s], int(std::ceil(ui::textBreite(g->font(), f))) + rand);
        if (zahlen[s] > 0) zahlen[s] = std::max(zahlen[s], g->horizontalHeader()->sectionSizeHint(s));
    }
    int fehlt = 0;
    for (int s = 0; s < n; ++s)
        if (!g->isColumnHidden(s) && zahlen[s] > w[s]) {
            fehlt += zahlen[s] - w[s];
            w[s] = zahlen[s];
        }
    int summe = 0;
    for (int s = 0; s < n; ++s)
        if (!g->isColumnHidden(s)) summe += w[s];
    const int letzte = g->columnCount() - 1;
    if (!g->isColumnHidden(letzte) && zahlen[letzte] > 0) fehlt = std::max(0, summe + zahlen[letzte] - breite);
    while (fehlt > 0) {
        int weiteste = -1;
        for (int s = 0; s < n; ++s)
            if (namen[s] && !g->isColumnHidden(s) && (weiteste < 0 || w[s] > w[weiteste])) weiteste = s;
        const int boden = weiteste < 0 ? 0 : g->horizontalHeader()->sectionSizeHint(weiteste);
        if (weiteste < 0 || w[weiteste] <= boden) break;
        const int ab = std::min(fehlt, std::max(1, (w[weiteste] - boden) / 2));
        w[weiteste] -= ab;
        fehlt -= ab;
    }
    for (int s = 0; s < n; ++s) g->setColumnWidth(s, w[s]);
}

void zeileSetzen(QTableWidget* g, int z, const QStringList& texte, const QList<int>& rechts = {})
{
    for (int s = 0; s < texte.size(); ++s) {
        auto* i = new QTableWidgetItem(texte[s]);
        if (rechts.contains(s)) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(z, s, i);
    }
}

// The first column of a wide list stays in view while the others scroll sideways: a second
// view over the same rows and selection beside the list shows that column (and the row numbers);
// the list itself hides it.
FesteSpalte* festeSpalteEinrichten(QTableWidget* g)
{
    auto* fest = new FesteSpalte;
    fest->setObjectName(g->objectName() + QStringLiteral("_fest"));
    fest->setProperty("liste", QVariant::fromValue<QObject*>(g));
    fest->setModel(g->model());
    fest->setItemDelegate(g->itemDelegate());
    fest->setSelectionModel(g->selectionModel());
    fest->setSelectionBehavior(g->selectionBehavior());
    fest->setSelectionMode(g->selectionMode());
    fest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fest->setFocusPolicy(Qt::NoFocus);
    fest->setAlternatingRowColors(g->alternatingRowColors());
    fest->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fest->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    g->verticalHeader()->hide();
    // Both keep a scroll bar's height below their rows, so the rows stay side by side.
    fest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row numbers beside the list size its rows, by the list's rule.
    ui::zeilenKoppeln(g, fest);
    return fest;
}

// After the list was filled: the fixed view shows only the first column, as wide as its texts.
void festeSpalteAusrichten(QTableWidget* g, QTableView* fest)
{
    g->setColumnHidden(0, true);
    fest->setColumnHidden(0, false);
    for (int s = 1; s < g->columnCount(); ++s) fest->setColumnHidden(s, true);
    fest->resizeColumnToContents(0);
    fest->setFixedWidth(2 * fest->frameWidth() + fest->verticalHeader()->sizeHint().width() + fest->columnWidth(0));
}

// The list a viewport belongs to (of its cells or of a heading), also through a fixed first column.
QTableWidget* listeZu(QObject* viewport)
{
    auto* ansicht = qobject_cast<QAbstractItemView*>(viewport->parent());
    if (!ansicht || viewport != ansicht->viewport()) return nullptr;
    if (qobject_cast<QHeaderView*>(ansicht)) ansicht = qobject_cast<QAbstractItemView*>(ansicht->parent());
    if (!ansicht) return nullptr;
    if (auto* g = qobject_cast<QTableWidget*>(ansicht)) return g;
    return qobject_cast<QTableWidget*>(ansicht->property("liste").value<QObject*>());
}

// The house operation of an open item as the value list shows it ("HG" → "Hausgeld").
QString hausvorgangText(const QString& code)
{
    static const ui::ValueItems liste = [] {
        ui::ValueItems v;
        WerteListenEinrichten(&v, nullptr, true, 4);
        return v;
    }();
    return liste.uebersetzen(code).value_or(code);
}

} // namespace

// An input of the building or flat record: its field, label, kind, range, display format and
// tool tip. Count fields take whole numbers and have no display format.
struct Gebaeude::Feld {
    const char16_t* name;
    const char16_t* beschriftung;
    enum Art { Text, Zahl, Ganzzahl, Haken } art = Text;
    double min = 0, max = 0;
    const char16_t* format = nullptr;
    const char16_t* tipp = nullptr;
};
namespace {

using Feld = Gebaeude::Feld;

const Feld kGebaeudeAllgemein[] = {
    {u"GebäudeNr", u"Gebäude-&Nr"},
    {u"Suchname", u"S&uchname"},
    {u"Strasse", u"St&raße"},
    {u"PLZ", u"&PLZ"},
    {u"Ort", u"Ort"},
    {u"Baujahr", u"&Baujahr", Feld::Ganzzahl, 0, 2200, nullptr, u"Baujahr"},
    {u"Grundstücksgröße", u"Grundstücksgröße", Feld::Zahl, 0, 9999999, u"#,##0.00## m²", u"Grundstücksgröße"},
    {u"Hausmeister", u"Haus&meister"},
    {u"Versammlungsort", u"Vers&ammlungsort"},
    {u"Mietspiegel", u"Mietspi&egel", Feld::Zahl, 0, 9999, u"###,##0.00 EUR/m²", u"Mietspiegel EUR/m² Wohnfläche"},
};
const Feld kGebaeudeHeizung[] = {
    {u"Fernwärme", u"Fern&wärme", Feld::Haken, 0, 0, nullptr, u"Heizung erfolgt über Fernwärme"},
    {u"Brauchwasserprozent", u"&Brauchwasser-Anteil", Feld::Zahl, 0, 100, u"##0.## %", u"Brauchwasserprozent"},
    {u"Heizungprozent", u"Heizungs-&Anteil", Feld::Zahl, 0, 100, u"##0.## %", u"Heizungprozent"},
    {u"Brauchwassergrad", u"Brauchwasser-Temperat&ur", Feld::Zahl, 0, 9999, u"#,##0.00## °C", u"Brauchwassertemparatur"},
    {u"Heizwert", u"Hei&zwert", Feld::Zahl, 0, 9999, u"#,##0.00## KWh", u"Heizwert in KWh pro Brennstoffeinheit"},
};
const Feld kGebaeudeSonstiges[] = {
    {u"Bemerkung", u"Be&merkung"},   {u"Beschlüsse", u"&Beschlüsse"}, {u"Belegenheitsort", u"Belegenhe&itsort"},
    {u"Gemarkung", u"Gemar&kung"},   {u"Flur", u"&Flur"},             {u"Grundbuchblätter", u"G&rundbuchblätter"},
};
// The flat's general page in two columns.
const Feld kWohnungLinks[] = {
    {u"WohnungNr", u"Wohnung-&Nr"},
    {u"Suchname", u"S&uchname"},
    {u"Lage im Objekt", u"Lage im Ob&jekt"},
    {u"Wohnfläche", u"&Wohnfläche", Feld::Zahl, 0, 9999, u"#,##0.00## m²", u"Wohnfläche in qm"},
    {u"Heizfläche", u"Heiz&fläche", Feld::Zahl, 0, 9999, u"#,##0.00## m²", u"Heizfläche in qm"},
    {u"Rauminhalt", u"&Rauminhalt", Feld::Zahl, 0, 9999, u"#,##0.00## m³", u"Umbauter Raum in m³"},
    {u"Zimmer", u"&Zimmer", Feld::Ganzzahl, 0, 99, nullptr, u"Anzahl der Zimmer"},
    {u"Stockwerk", u"Stoc&kwerk", Feld::Ganzzahl, -9, 99, u"###\\.Stock;###\\.Kellergeschoß;Erdgeschoß;Erdgeschoß", u"Stockwerk im Gebäude"},
};
const Feld kWohnungRechts[] = {
    {u"Miteigentumsanteil", u"&Miteigentumsanteil", Feld::Zahl, 0, 9999999, u"#,###,##0.00## MEA", u"Miteigentumsanteil"},
    {u"Rücklagenanteil", u"Rü&cklagenanteil", Feld::Zahl, 0, 9999999, u"#,###,##0.00## RLA", u"Rücklagenanteil"},
    {u"Garagen", u"G&aragen", Feld::Ganzzahl, 0, 99, nullptr, u"Garagen"},
    {u"Stellplätze", u"Stell&plätze", Feld::Ganzzahl, 0, 99, nullptr, u"Stellplätze"},
    {u"Wasserzähler", u"Wass&erzähler", Feld::Ganzzahl, 0, 99, nullptr, u"Anzahl der Wasserzähler"},
    {u"Mietspiegel", u"Mietsp&iegel", Feld::Zahl, 0, 999999, u"###,##0.00 EUR/m²", u"Mietspiegel EUR/m² Wohnfläche"},
    {u"Aufzug", u"Aufzug", Feld::Haken, 0, 0, nullptr, u"Aufzugsbenutzung möglich"},
};
const Feld kWohnungSonstiges[] = {
    {u"Bemerkung", u"Be&merkung"},
    {u"Grundbuchangaben", u"Grundbuch&angaben"},
};

// Grid captions of the time lines by kind.
const char16_t* const kLinienTitel[10] = {nullptr, nullptr, u"Eigentümer-Belegung", u"Mieter-Belegung", u"Miete",
                                          u"Garagenmiete", u"Heizkosten", u"Hausgeld", u"Rücklage", u"Nebenkosten"};

} // namespace

void Gebaeude::setDialogAusfuehren(std::function<int(QDialog*)> f) { dialogAusfuehren() = std::move(f); }

std::function<void(const Grafiktabelle&, const QString&, const QString&)>& Gebaeude::grafikAnzeigen()
{
    static std::function<void(const Grafiktabelle&, const QString&, const QString&)> f;
    return f;
}

std::function<void(QWidget*, const QFont&, qint32)>& Gebaeude::opAutomatik()
{
    static std::function<void(QWidget*, const QFont&, qint32)> f;
    return f;
}

Gebaeude::Verbrauchsfenster& Gebaeude::verbrauchsfenster()
{
    static Verbrauchsfenster f;
    return f;
}

Gebaeude::Gebaeude(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Gebäude"));
    ui::hilfeKontext(this, 410);
    setWindowTitle(QStringLiteral("Gebäudeverwaltung"));
    setWindowIcon(ui::symbolLaden(toolbar::dateiSuchen(programm().GrafikVerzeichnis + QStringLiteral("Haus32.ico"))));
    // A text that is no truth value leaves the small pictures.
    m_karteiSymboleGross = false;
    vb::weiterBeiFehler([&] {
        m_karteiSymboleGross = vb::CBool(QVariant(INILesen(QString(), kAbschnitt, QStringLiteral("KarteiSymboleGroß"), QStringLiteral("1"))));
    });
    aufbauen();
    // The program font before the lists are read: their columns are measured in it.
    SchriftEinrichten(this);
    KarteiSymboleSetzen();
    GebaeudelisteLaden();
    EingabefelderFreigeben();
}

Gebaeude::~Gebaeude()
{
    ui::kinderSignaleTrennen(this);
}

void Gebaeude::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    // The tool band lives in a frame of its own, the work area is its centre.
    m_rahmen = new QMainWindow(this);
    m_rahmen->setWindowFlags(Qt::Widget);   // the constructor makes it a window of its own
    m_rahmen->setObjectName(QStringLiteral("ActiveBar21"));
    haupt->addWidget(m_rahmen, 1);

    auto* teiler = new QSplitter(Qt::Horizontal, m_rahmen);
    m_rahmen->setCentralWidget(teiler);
    auto* links = new QSplitter(Qt::Vertical, teiler);
    teiler->setObjectName(QStringLiteral("C1Elastic1_0"));
    links->setObjectName(QStringLiteral("C1Elastic1_0_Listen"));
    // A right click that the lists and the controls leave to the panels and tab strips opens the
    // window's menu as it is let go.
    teiler->installEventFilter(this);
    m_teiler[0] = teiler;
    m_teiler[1] = links;
    // A splitter the user moves is kept in percent of the panel (from the first activation on).
    const char16_t* schluessel[2] = {u"SuchlisteBreite", u"SuchlisteHöhe"};
    for (int i = 0; i < 2; ++i)
        connect(m_teiler[i], &QSplitter::splitterMoved, this, [this, i, name = QString::fromUtf16(schluessel[i])] {
            QSplitter* t = m_teiler[i];
            const int gesamt = i == 0 ? t->width() : t->height();
            if (!m_aktiviert || gesamt <= 0) return;
            const double prozent = 100.0 * t->sizes().value(0) / gesamt;
            INISchreiben(QString(), kAbschnitt, name, QLatin1Char(' ') + QString::number(prozent, 'g', 7));
        });
    // The two lists on the grid framework: header sort, filter bar and a stored layout each.
    for (int i = 0; i < 2; ++i) {
        m_daten[i] = new ui::Data(this);
        m_liste[i] = new ui::TDBGrid(links);
        m_liste[i]->setObjectName(i == 0 ? QStringLiteral("TDBGrid1") : QStringLiteral("TDBGrid2"));
        m_liste[i]->setDataSource(m_daten[i]);
        m_liste[i]->setAllowUpdate(false);
        m_liste[i]->setMarqueeStyle(3);
        m_liste[i]->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
        m_liste[i]->installEventFilter(this);
        // Enter moves on (in the filter bar it applies the filter), Esc closes the window.
        connect(m_liste[i], &ui::TDBGrid::KeyDown, this, [this, i](int& taste, int) {
            if (taste == 13 && !m_liste[i]->FilterActive()) {
                taste = 0;
                focusNextChild();
            } else if (taste == 27 && !m_liste[i]->FilterActive()) {
                taste = 0;
                befehl(QStringLiteral("Schließen"));
            }
        });
        connect(m_daten[i], &ui::Data::Reposition, this, [this, i] {
            if (m_laden) return;
            if (i == 0) gebaeudeGewechselt();
            else wohnungGewechselt();
        });
        // Before another row is shown, what was typed is written; a refused entry stays for
        // correcting and the list keeps its row.
        connect(m_daten[i], &ui::Data::Validate, this, [this, i](int& aktion, int&) {
            if (m_laden || (eingabeUebernehmen() && !eingabeAbgelehnt())) return;
            aktion = ui::vbDataActionCancel;
            QTimer::singleShot(0, this, [this, i] { zeileZeigen(i); });
        });
    }
    TDBGrid1 = m_liste[0];
    TDBGrid2 = m_liste[1];
    connect(TDBGrid1, &ui::TDBGrid::GotFocus, this, [] { ui::StatusText(QStringLiteral("Vorhandene Gebäude")); });
    connect(TDBGrid2, &ui::TDBGrid::GotFocus, this, [] { ui::StatusText(QStringLiteral("Vorhandene Wohnungen")); });

    C1Tab1 = new QTabWidget(teiler);
    C1Tab1->setObjectName(QStringLiteral("C1Tab1"));
    for (int i = 0; i < 3; ++i) {
        C1Tab2[i] = new QTabWidget(C1Tab1);
        C1Tab2[i]->setObjectName(QStringLiteral("C1Tab2_%1").arg(i));
    }
    C1Tab1->addTab(C1Tab2[0], QStringLiteral("&1-Übersicht"));
    C1Tab1->addTab(C1Tab2[1], QStringLiteral("&2-Gebäude"));
    C1Tab1->addTab(C1Tab2[2], QStringLiteral("&3-Wohnung"));
    connect(C1Tab1, &QTabWidget::currentChanged, this, [this] {
        if (C1Tab1->currentIndex() == 0) UebersichtLaden();
        EingabefelderFreigeben();
    });

    // Overview: owners and tenants, open items, allocation keys.
    auto* belegung = new QWidget;
    auto* bl = new QVBoxLayout(belegung);
    const char16_t* rollen[2][2] = {{u"Eigentümer", u"Hausgeld"}, {u"Mieter", u"Miete"}};
    for (int k = 0; k < 2; ++k) {
        m_uebersicht[k] = neuesGrid(belegung, QStringLiteral("TDBGrid3_%1").arg(k),
                                    {QStringLiteral("Wohnung"), QStringLiteral("Seit"), QString::fromUtf16(rollen[k][0]),
                                     QStringLiteral("Seit"), QString::fromUtf16(rollen[k][1])});
        bl->addWidget(new QLabel(QString::fromUtf16(rollen[k][0]) + QStringLiteral("-Übersicht"), belegung));
        bl->addWidget(m_uebersicht[k]);
    }
    C1Tab2[0]->addTab(belegung, QStringLiteral("Belegung"));
    auto* op = new QWidget;
    auto* ol = new QVBoxLayout(op);
    m_offenePosten = neuesGrid(op, QStringLiteral("TDBGrid3_20"),
                               {QStringLiteral("OP-KontoNr"), QStringLiteral("Suchname"), QStringLiteral("OP-Nr"), QStringLiteral("Art"),
                                QStringLiteral("Mahnstufe"), QStringLiteral("Offen")});
    ol->addWidget(new QLabel(QStringLiteral("Aktuell vorhandene offene Posten"), op));
    ol->addWidget(m_offenePosten);
    m_opKnopf = new QPushButton(QStringLiteral("Offene Posten bearbeiten (Einbuchen/Ausbuchen)"), op);
    m_opKnopf->setObjectName(QStringLiteral("Command1_20"));
    m_opKnopf->setToolTip(m_opKnopf->text());
    connect(m_opKnopf, &QPushButton::clicked, this, &Gebaeude::offenePostenBearbeiten);
    ol->addWidget(m_opKnopf);
    C1Tab2[0]->addTab(op, QStringLiteral("Offene Posten"));
    auto* schluesselSeite = new QWidget;
    auto* sv = new QVBoxLayout(schluesselSeite);
    sv->addWidget(new QLabel(QStringLiteral("Aktuell vorhandene Umlagewerte"), schluesselSeite));
    auto* sl = new QHBoxLayout;
    sl->setSpacing(0);
    sv->addLayout(sl, 1);
    m_schluessel = neuesGrid(schluesselSeite, QStringLiteral("TDBGrid3_21"), {QStringLiteral("Wohnung")});
    m_schluessel->horizontalHeader()->setStretchLastSection(false);
    auto* namen = festeSpalteEinrichten(m_schluessel);
    m_schluesselNamen = namen;
    // The sums stand in the footer row, "Summe" in the fixed column's footer.
    static_cast<DetailTabelle*>(m_schluessel)->setFusszeile(true);
    namen->setFussTexte({QStringLiteral("Summe")});
    sl->addWidget(m_schluesselNamen);
    sl->addWidget(m_schluessel, 1);
    C1Tab2[0]->addTab(schluesselSeite, QStringLiteral("Umlageschlüssel"));

    // Building and flat records. Their pages scroll up and down where a large font makes them
    // taller than the window's room: the tallest page sets the window's least height.
    const auto seiteAnfuegen = [](QTabWidget* tabs, QWidget* seite, const QString& titel) {
        tabs->addTab(new ui::Seitenflaeche(seite, tabs), titel);
    };
    // Extra values: grids 12 and 13 hold the definitions, 14 and 15 the current flat's values.
    const char16_t* zusatzTitel[4] = {u"Freie Umlageschlüssel", u"Freie Zusatzinfos", u"Umlageschlüssel", u"Zusatzinfos"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("TDBGrid3_%1").arg(12 + i);
        const QStringList spalten{QString::fromUtf16(zusatzTitel[i]), i < 2 ? QStringLiteral("Nr") : i == 2 ? QStringLiteral("Wert") : QStringLiteral("Info")};
        // The flat's values are entered beside names the building gives: the names never take
        // the cell cursor.
        if (i < 2) m_zusatz[i] = neuesGrid(nullptr, name, spalten);
        else m_zusatz[i] = neuesGrid<ui::NurEingaben<DetailTabelle>>(nullptr, name, spalten);
        m_zusatz[i]->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        m_zusatz[i]->setSelectionBehavior(QAbstractItemView::SelectItems);
        // The definitions' rows are selected by their row selectors, for a plain Del; their hidden
        // number keeps a clicked name from being a whole row.
        if (i < 2) {
            m_zusatz[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
            m_zusatz[i]->setColumnHidden(1, true);
        }
        m_zusatz[i]->installEventFilter(this);
        connect(m_zusatz[i], &QTableWidget::cellChanged, this, [this, i](int z, int) {
            if (m_laden) return;
            if (i < 2) definitionGeaendert(i, z);
            else wertGeaendert(i, z);
        });
    }
    const QString objekt = QStringLiteral("Objekt"), wohnungTabelle = QStringLiteral("Wohnung");
    const auto zweiListen = [](QWidget* seite, QTableWidget* a, QTableWidget* b) {
        auto* reihe = new QHBoxLayout;
        reihe->addWidget(a);
        reihe->addWidget(b);
        static_cast<QVBoxLayout*>(seite->layout())->addLayout(reihe, 1);
    };
    auto* gebaeudeAllgemein = new QWidget;
    {
        auto* l = new QVBoxLayout(gebaeudeAllgemein);
        auto* spalten = new QHBoxLayout;
        auto* links = new QFormLayout;
        auto* rechts = new QFormLayout;
        for (int i = 0; i < int(std::size(kGebaeudeAllgemein)); ++i)
            eingabeAnlegen(gebaeudeAllgemein, i < 5 ? links : rechts, kGebaeudeAllgemein[i], objekt, m_gebaeudeFelder);
        spalten->addLayout(links, 1);
        spalten->addLayout(rechts, 1);
        l->addLayout(spalten);
        zweiListen(gebaeudeAllgemein, m_zusatz[0], m_zusatz[1]);
    }
    seiteAnfuegen(C1Tab2[1], gebaeudeAllgemein, QStringLiteral("Allgemeines"));
    auto* heizung = new QWidget;
    {
        auto* l = new QVBoxLayout(heizung);
        auto* form = new QFormLayout;
        eingabeAnlegen(heizung, form, kGebaeudeHeizung[0], objekt, m_gebaeudeFelder);
        optionenAnlegen(heizung, form, QStringLiteral("Heizkostenabrechnung"), QStringLiteral("Heizkostenabrechnung"),
                        QStringLiteral("Wie soll die Heizkostenabrechnung erfolgen"),
                        {{QStringLiteral("S"), QStringLiteral("Selber durchführen")}, {QStringLiteral("F"), QStringLiteral("Über &Fremdabrechner")}});
        optionenAnlegen(heizung, form, QStringLiteral("Heizkostenverteilung"), QStringLiteral("Heizkostenverteilung"),
                        QStringLiteral("Wie soll die Heizkostenaufteilung erfolgen"),
                        {{QStringLiteral("H"), QStringLiteral("Nach Heizkosten&verordnung")},
                         {QStringLiteral("P"), QStringLiteral("&Prozentuale Aufteilung")}});
        for (int i = 1; i < int(std::size(kGebaeudeHeizung)); ++i) eingabeAnlegen(heizung, form, kGebaeudeHeizung[i], objekt, m_gebaeudeFelder);
        l->addLayout(form);
        l->addStretch();
    }
    seiteAnfuegen(C1Tab2[1], heizung, QStringLiteral("Heizung"));
    auto* gebaeudeSonstiges = new QWidget;
    {
        auto* l = new QVBoxLayout(gebaeudeSonstiges);
        auto* form = new QFormLayout;
        for (const Feld& f : kGebaeudeSonstiges) eingabeAnlegen(gebaeudeSonstiges, form, f, objekt, m_gebaeudeFelder);
        l->addLayout(form);
        l->addStretch();
    }
    seiteAnfuegen(C1Tab2[1], gebaeudeSonstiges, QStringLiteral("Sonstiges"));
    auto* briefe = new QWidget;
    auto* brl = new QVBoxLayout(briefe);
    auto* optionen = new QHBoxLayout;
    auto* briefGruppe = new QGroupBox(QStringLiteral("Neuer Brief mit Einbindung dieser Adressen:"), briefe);
    briefGruppe->setObjectName(QStringLiteral("SSDBOptSet1_2"));
    briefGruppe->setToolTip(QStringLiteral("Welche Adressen sollen für einen neuen Brief eingebunden werden"));
    auto* gruppenZeile = new QHBoxLayout(briefGruppe);
    m_briefAn = new QButtonGroup(briefe);
    const QStringList an{QStringLiteral("Aktuelle &Eigentümer"), QStringLiteral("Aktuelle &Mieter")};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(an[i], briefGruppe);
        r->setObjectName(QStringLiteral("BriefAn_%1").arg(i));
        r->installEventFilter(this);
        m_briefAn->addButton(r, i);
        gruppenZeile->addWidget(r);
    }
    m_briefAn->button(0)->setChecked(true);
    optionen->addWidget(briefGruppe);
    m_briefKnopf = new QPushButton(QStringLiteral("Neuen Brief erstellen..."), briefe);
    m_briefKnopf->setObjectName(QStringLiteral("Command1_0"));
    m_briefKnopf->setToolTip(m_briefKnopf->text());
    connect(m_briefKnopf, &QPushButton::clicked, this, &Gebaeude::gebaeudeBrief);
    optionen->addWidget(m_briefKnopf, 0, Qt::AlignBottom);
    optionen->addStretch();
    brl->addLayout(optionen);
    brl->addWidget(new QLabel(QStringLiteral("Briefhistorie-Gebäude"), briefe));
    m_historieGebaeude = neuesGrid(briefe, QStringLiteral("TDBGrid3_19"),
                                   kHistorieSpalten);
    m_historieGebaeude->installEventFilter(this);
    brl->addWidget(m_historieGebaeude);
    m_zeigen[1] = new QPushButton(QStringLiteral("Briefhistorie-Gebäude erneut ausgeben..."), briefe);
    m_zeigen[1]->setObjectName(QStringLiteral("Command1_19"));
    m_zeigen[1]->setToolTip(m_zeigen[1]->text());
    connect(m_zeigen[1], &QPushButton::clicked, this, [this] { briefZeigen(m_historieGebaeude); });
    brl->addWidget(m_zeigen[1]);
    seiteAnfuegen(C1Tab2[1], briefe, QStringLiteral("Briefe"));

    auto* wohnung = new QWidget;
    {
        auto* l = new QVBoxLayout(wohnung);
        auto* spalten = new QHBoxLayout;
        auto* links = new QFormLayout;
        auto* rechts = new QFormLayout;
        for (const Feld& f : kWohnungLinks) eingabeAnlegen(wohnung, links, f, wohnungTabelle, m_wohnungsFelder);
        for (const Feld& f : kWohnungRechts) eingabeAnlegen(wohnung, rechts, f, wohnungTabelle, m_wohnungsFelder);
        // TDBNumber2(9): the current rent per square metre of living area, shown only.
        m_mieteProQm = new ui::TDBNumber(wohnung);
        m_mieteProQm->setObjectName(QStringLiteral("MieteProQm"));
        m_mieteProQm->Spin().SpinButton = 0;
        BetragsfeldEinrichten(m_mieteProQm, -1, false, QStringLiteral("###,##0.00 EUR/m²"), false);
        m_mieteProQm->setReadOnly(true);
        m_mieteProQm->setToolTip(QStringLiteral("Aktuelle Miete EUR/m² Wohnfläche"));
        connect(m_mieteProQm, &ui::TDBNumber::GotFocus, this, [this] { ui::StatusText(QStringLiteral("Infoanzeige ") + m_mieteProQm->toolTip()); });
        rechts->addRow(QStringLiteral("Miete / m²"), m_mieteProQm);
        m_erhoehenKnopf = new QPushButton(QStringLiteral("Miete(n) / Hausgeld erhöhen..."), wohnung);
        m_erhoehenKnopf->setObjectName(QStringLiteral("Command1_1"));
        m_erhoehenKnopf->setToolTip(m_erhoehenKnopf->text());
        connect(m_erhoehenKnopf, &QPushButton::clicked, this, &Gebaeude::erhoehen);
        rechts->addRow(m_erhoehenKnopf);
        spalten->addLayout(links, 1);
        spalten->addLayout(rechts, 1);
        l->addLayout(spalten);
        zweiListen(wohnung, m_zusatz[2], m_zusatz[3]);
    }
    seiteAnfuegen(C1Tab2[2], wohnung, QStringLiteral("Allgemeines"));
    seiteAnfuegen(C1Tab2[2], zeitlinienSeite({2, 7, 8}), QStringLiteral("Eigentümer"));
    seiteAnfuegen(C1Tab2[2], zeitlinienSeite({3, 4, 5}), QStringLiteral("Mieter"));
    auto* kosten = zeitlinienSeite({6, 9});
    {
        // Grid 10: the time-dependent key values of the flat's tenants.
        const QString titel = QStringLiteral("Zeitabhänge Umlageschlüssel");
        kosten->layout()->addWidget(new QLabel(titel, kosten));
        m_zeitwerte = neuesGrid(kosten, QStringLiteral("TDBGrid3_10"),
                                {QStringLiteral("Schlüssel"), QStringLiteral("Art"), QStringLiteral("Mieter"), QStringLiteral("Von"),
                                 QStringLiteral("Bis"), QStringLiteral("Wert")});
        kosten->layout()->addWidget(m_zeitwerte);
        m_verbrauchKnopf[0] = new QPushButton(titel + QStringLiteral(" eingeben..."), kosten);
        m_verbrauchKnopf[0]->setObjectName(QStringLiteral("Command1_10"));
        m_verbrauchKnopf[0]->setToolTip(titel + QStringLiteral(" eingeben"));
        static_cast<QVBoxLayout*>(kosten->layout())->addWidget(m_verbrauchKnopf[0], 0, Qt::AlignRight);
    }
    seiteAnfuegen(C1Tab2[2], kosten, QStringLiteral("Kosten"));
    // Consumption: the tenants of the flat (grid 23), the flat's meters (16) and the readings of
    // the tenant chosen in grid 23 (17).
    auto* verbrauch = new QWidget;
    {
        auto* vl = new QGridLayout(verbrauch);
        vl->addWidget(new QLabel(QStringLiteral("Mieter-Belegung"), verbrauch), 0, 0);
        m_mieterVerbrauch = neuesGrid(verbrauch, QStringLiteral("TDBGrid3_23"), {QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Mieter")});
        vl->addWidget(m_mieterVerbrauch, 1, 0);
        auto* hinweis = new QLabel(QStringLiteral("Zur Anzeige der Verbrauchswerte wählen Sie oben den jeweiligen Mieter/Zeitraum aus."), verbrauch);
        hinweis->setObjectName(QStringLiteral("Label1_1"));
        hinweis->setWordWrap(true);
        vl->addWidget(hinweis, 2, 0);
        vl->addWidget(new QLabel(QStringLiteral("Verbrauchsstellen"), verbrauch), 0, 1);
        m_verbrauchsstellen = neuesGrid(verbrauch, QStringLiteral("TDBGrid3_16"), {QStringLiteral("Bezeichnung"), QStringLiteral("Kategorie")});
        vl->addWidget(m_verbrauchsstellen, 1, 1);
        m_verbrauchKnopf[1] = new QPushButton(QStringLiteral("Verbrauchsstellen bearbeiten..."), verbrauch);
        m_verbrauchKnopf[1]->setObjectName(QStringLiteral("Command1_16"));
        m_verbrauchKnopf[1]->setToolTip(QStringLiteral("Verbrauchsstellen bearbeiten (Neu/Ändern/Löschen)"));
        vl->addWidget(m_verbrauchKnopf[1], 2, 1, Qt::AlignRight);
        m_verbrauchswerteTitel = new QLabel(QStringLiteral("Verbrauchswerte"), verbrauch);
        m_verbrauchswerteTitel->setObjectName(QStringLiteral("Verbrauchswerte_Titel"));
        vl->addWidget(m_verbrauchswerteTitel, 3, 0, 1, 2);
        m_verbrauchswerte = neuesGrid(verbrauch, QStringLiteral("TDBGrid3_17"),
                                      {QStringLiteral("Verbrauchs-\nstelle"), QStringLiteral("Kate-\ngorie"), QStringLiteral("Von"),
                                       QStringLiteral("Bis"), QStringLiteral("Faktor"), QStringLiteral("Zähler\nAlt"), QStringLiteral("Zähler\nNeu"),
                                       QStringLiteral("Verbrauch")});
        vl->addWidget(m_verbrauchswerte, 4, 0, 1, 2);
        m_verbrauchKnopf[2] = new QPushButton(QStringLiteral("Verbrauchswerte eingeben..."), verbrauch);
        m_verbrauchKnopf[2]->setObjectName(QStringLiteral("Command1_17"));
        m_verbrauchKnopf[2]->setToolTip(QStringLiteral("Verbrauchswerte eingeben"));
        vl->addWidget(m_verbrauchKnopf[2], 5, 1, Qt::AlignRight);
        vl->setRowStretch(1, 1);
        vl->setRowStretch(4, 2);
        connect(m_mieterVerbrauch, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
            if (z != alt) VerbrauchswerteLaden();
        });
    }
    const int indizes[3] = {10, 16, 17};
    for (int i = 0; i < 3; ++i) {
        const int index = indizes[i];
        connect(m_verbrauchKnopf[i], &QPushButton::clicked, this, [this, index] { verbrauchsfensterOeffnen(index); });
    }
    // A double click on a list presses the button under it.
    const std::pair<QTableWidget*, QPushButton*> doppelklick[] = {
        {m_zeitwerte, m_verbrauchKnopf[0]}, {m_verbrauchsstellen, m_verbrauchKnopf[1]}, {m_verbrauchswerte, m_verbrauchKnopf[2]}};
    for (const auto& [grid, knopf] : doppelklick)
        connect(grid, &QTableWidget::cellDoubleClicked, knopf, [knopf = knopf] {
            if (knopf->isEnabled()) knopf->click();
        });
    seiteAnfuegen(C1Tab2[2], verbrauch, QStringLiteral("Verbrauch"));
    auto* wohnungSonstiges = new QWidget;
    {
        auto* l = new QVBoxLayout(wohnungSonstiges);
        auto* form = new QFormLayout;
        for (const Feld& f : kWohnungSonstiges) eingabeAnlegen(wohnungSonstiges, form, f, QStringLiteral("Wohnung"), m_wohnungsFelder);
        l->addLayout(form);
        l->addStretch();
    }
    seiteAnfuegen(C1Tab2[2], wohnungSonstiges, QStringLiteral("Sonstiges"));
    auto* wohnungsBriefe = new QWidget;
    auto* wbl = new QVBoxLayout(wohnungsBriefe);
    wbl->addWidget(new QLabel(QStringLiteral("Neuer Brief mit Einbindung dieser Adresse"), wohnungsBriefe));
    m_adressen = neuesGrid(wohnungsBriefe, QStringLiteral("TDBGrid3_22"), {QStringLiteral("Nr"), QStringLiteral("Suchname"), QStringLiteral("Art")});
    wbl->addWidget(m_adressen);
    m_adressBrief = new QPushButton(QStringLiteral("Neuen Brief erstellen..."), wohnungsBriefe);
    m_adressBrief->setToolTip(m_adressBrief->text());
    m_adressBrief->setObjectName(QStringLiteral("Command1_22"));
    connect(m_adressBrief, &QPushButton::clicked, this, &Gebaeude::wohnungsBrief);
    wbl->addWidget(m_adressBrief);
    wbl->addWidget(new QLabel(QStringLiteral("Briefhistorie-Wohnung"), wohnungsBriefe));
    m_historieWohnung = neuesGrid(wohnungsBriefe, QStringLiteral("TDBGrid3_18"),
                                  kHistorieSpalten);
    m_historieWohnung->installEventFilter(this);
    wbl->addWidget(m_historieWohnung);
    m_zeigen[0] = new QPushButton(QStringLiteral("Briefhistorie-Wohnung erneut ausgeben..."), wohnungsBriefe);
    m_zeigen[0]->setToolTip(m_zeigen[0]->text());
    m_zeigen[0]->setObjectName(QStringLiteral("Command1_18"));
    connect(m_zeigen[0], &QPushButton::clicked, this, [this] { briefZeigen(m_historieWohnung); });
    wbl->addWidget(m_zeigen[0]);
    seiteAnfuegen(C1Tab2[2], wohnungsBriefe, QStringLiteral("Briefe"));

    // Each tab names what its page holds; the strips say in the status band what they switch.
    const std::pair<QTabWidget*, QStringList> tipps[] = {
        {C1Tab1, {QStringLiteral("Allgemeine Übersichten für das gewählte Gebäude"), QStringLiteral("Daten für das gewählte Gebäude"),
                  QStringLiteral("Daten für die gewählte Wohnung")}},
        {C1Tab2[0], {QStringLiteral("Allgemeine Belegungs-Übersicht"), QStringLiteral("Offene Posten für Eigentümer/Mieter"),
                     QStringLiteral("Umlageschlüssel für alle Wohnungen")}},
        {C1Tab2[1], {QStringLiteral("Allgemeine Gebäudedaten"), QStringLiteral("Heizungsangaben für das aktuelle Gebäude"),
                     QStringLiteral("Weitere Gebäudeangaben"), QStringLiteral("Briefhistorie für das aktuelle Gebäude")}},
        {C1Tab2[2], {QStringLiteral("Allgemeine Wohnungsdaten"), QStringLiteral("Eigentümer-Wohnungsbelegung u. Hausgeld/Rücklagen"),
                     QStringLiteral("Mieter-Wohnungsbelegung u. Personenzahl/Kaution"), QStringLiteral("Miete/Garagenmiete/Heiz- u. Nebenkosten"),
                     QStringLiteral("Verbrauchsstellen u. Verbrauchswerte"), QStringLiteral("Sonstige Angaben zur aktuellen Wohnung"),
                     QStringLiteral("Briefhistorie für die aktuelle Wohnung")}},
    };
    for (const auto& [tabs, texte] : tipps) {
        for (int i = 0; i < texte.size() && i < tabs->count(); ++i) tabs->setTabToolTip(i, texte[i]);
        tabs->tabBar()->setProperty("hilfe", tabs == C1Tab1 ? QStringLiteral("Umschalten zwischen den Objektarten")
                                                            : QStringLiteral("Umschalten zwischen den verschiedenen weiteren Objektdaten"));
        tabs->tabBar()->installEventFilter(this);
    }

    teiler->setStretchFactor(0, 1);
    teiler->setStretchFactor(1, 3);
    // The lists take a quarter of the width until the user moves the splitter.
    teiler->setSizes({250, 750});
    symbolleisteEinrichten();
    // The tools' keys work from every input, also from those that would take the key as text.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
    // Enter moves on only from the tab strips, check boxes and options: on a button it presses it.
    ui::enterDruecktKnoepfe(this);

    // The detail lists' columns take their share of the list's width; the last one the rest.
    const std::pair<QTableWidget*, QVariantList> anteile[] = {
        {m_uebersicht[0], {0.2, 0.15, 0.3, 0.15}},
        {m_uebersicht[1], {0.2, 0.15, 0.3, 0.15}},
        {m_offenePosten, {0.15, 0.24, 0.18, 0.13, 0.13}},
        {m_zusatz[0], {}},
        {m_zusatz[1], {}},
        {m_zusatz[2], {0.6}},
        {m_zusatz[3], {0.4}},
        {m_historieGebaeude, {0.13, 0.4, 0.18, 0.14}},
        {m_historieWohnung, {0.13, 0.4, 0.18, 0.14}},
        {m_adressen, {0.15, 0.4}},
        {m_zeitwerte, {0.2, 0.15, 0.2, 0.15, 0.15}},
        {m_mieterVerbrauch, {0.3, 0.3}},
        {m_verbrauchsstellen, {0.55}},
        // The meter's name and kind are read whole; the last column keeps more than its 0.08.
        {m_verbrauchswerte, {0.22, 0.12, 0.11, 0.11, 0.07, 0.1, 0.1}},
    };
    for (const auto& [grid, teile] : anteile) {
        grid->setProperty("anteile", teile);
        // New rows may hold wider figures: measured again once they are all in.
        QTableWidget* g = grid;
        const auto nachholen = [g] {
            if (g->property("anteileAusstehend").toBool()) return;
            g->setProperty("anteileAusstehend", true);
            QMetaObject::invokeMethod(g, [g] {
                g->setProperty("anteileAusstehend", false);
                anteileAnwenden(g);
            }, Qt::QueuedConnection);
        };
        connect(g->model(), &QAbstractItemModel::dataChanged, g, nachholen);
        connect(g->model(), &QAbstractItemModel::rowsInserted, g, nachholen);
        connect(g->model(), &QAbstractItemModel::modelReset, g, nachholen);
    }
    for (int k = 2; k <= 9; ++k)
        if (m_linie[k]) m_linie[k]->setProperty("anteile", istPersonenart(k) ? QVariantList{0.2, 0.2} : QVariantList{0.3, 0.3});

    // The overview lists and the open items sum their amounts in a footer row.
    for (QTableWidget* g : {m_uebersicht[0], m_uebersicht[1], m_offenePosten}) static_cast<DetailTabelle*>(g)->setFusszeile(true);

    // Every detail list has the table pop-up on its right mouse button; the letter lists search
    // as the user types, by the remark or the search name.
    for (QTableView* g : findChildren<QTableView*>())
        if (g->objectName().startsWith(u"TDBGrid3_"))
            for (QAbstractScrollArea* teil : std::initializer_list<QAbstractScrollArea*>{g, g->horizontalHeader(), g->verticalHeader()})
                teil->viewport()->installEventFilter(this);
    m_adressen->installEventFilter(this);
    m_historieWohnung->setProperty("suchspalte", 1);
    m_historieGebaeude->setProperty("suchspalte", 1);
    m_adressen->setProperty("suchspalte", 1);
}

QWidget* Gebaeude::zeitlinienSeite(std::initializer_list<int> arten)
{
    auto* seite = new QWidget;
    auto* l = new QVBoxLayout(seite);
    for (int k : arten) {
        l->addWidget(new QLabel(QString::fromUtf16(kLinienTitel[k]), seite));
        const QString wert = istPersonenart(k) ? QString::fromUtf16(kLinienTitel[k]).remove(QStringLiteral("-Belegung"))
                                               : QString::fromUtf16(kLinienTitel[k]);
        m_linie[k] = neuesGrid(seite, QStringLiteral("TDBGrid3_%1").arg(k), {QStringLiteral("Von"), QStringLiteral("Bis"), wert});
        l->addWidget(m_linie[k]);
        const QString titel = QString::fromUtf16(kLinienTitel[k]);
        m_wechsel[k] = new QPushButton(titel + QStringLiteral(" eingeben..."), seite);
        m_wechsel[k]->setToolTip(QStringLiteral("Wechsel ") + titel + QStringLiteral(" eingeben..."));
        m_wechsel[k]->setObjectName(QStringLiteral("Command1_%1").arg(k));
        connect(m_wechsel[k], &QPushButton::clicked, this, [this, k] { wechsel(k); });
        l->addWidget(m_wechsel[k]);
    }
    return seite;
}

// Band "mitb" from the tool list, or the layout the user saved in "MenuGebäudeMaske.cb2".
void Gebaeude::symbolleisteEinrichten()
{
    m_leiste = hauptfenster::clsMenuBar::fensterLeisteAnlegen(this, m_rahmen, [this](const QString& name) { befehl(name); });
    m_menuleiste = new hauptfenster::clsMenuBar(this);
    m_menuleiste->theBar(kMenuDatei,
                         QStringLiteral("Neu;Neu<F9>;;Neuen Datensatz eingeben;F9|"
                                        "Löschen;&Löschen;;Aktuellen Datensatz löschen;Alt+L||"
                                        "Suchen;Suche<F3>;;Datensuche aufrufen;F3|"
                                        "Drucken;&Drucken;;Aktuellen Datensatz einzeln ausdrucken;Alt+D|"
                                        "Listen;Lis&ten;Drucken;Aktuelle Daten als Liste ausdrucken;Alt+T||"
                                        "OPBuchen;&OP's;BuchenMaske;OP-Buchungen für das aktuelle Gebäude vornehmen;Alt+O|"
                                        "Verbrauch;&Verbrauch;Verbrauch;Verbrauchsdaten eingeben;Alt+V|"
                                        "Schlüssel;&Schlüssel;Schlüssel;Zeitabhängige Umlageschlüssel eingeben;Alt+S|"
                                        "Erhöhen;Er&höhen;Belegung;Erhöhungs-Assistent für Miete/Hausgeld etc. aufrufen;Alt+H|"
                                        "Grafik;&Grafik;Grafik;Grafik für das aktuelle Gebäude ausgeben;Alt+G||"
                                        "Schließen;;;Arbeitsfenster schließen"),
                         m_leiste);
    if (toolbar::Tool* t = werkzeug(QStringLiteral("Neu"))) t->ToolTipText = QStringLiteral("Neues Gebäude erzeugen");
    if (toolbar::Tool* t = werkzeug(QStringLiteral("Löschen"))) t->ToolTipText = QStringLiteral("Das aktuelle Gebäude löschen");
    if (toolbar::Band* b = m_leiste->Bands(QStringLiteral("mitb"))) b->Refresh();
}

toolbar::Tool* Gebaeude::werkzeug(const QString& name) const
{
    toolbar::Band* b = m_leiste ? m_leiste->Bands(QStringLiteral("mitb")) : nullptr;
    return b ? b->Tools(name) : nullptr;
}

QAction* Gebaeude::tool(const QString& name) const
{
    if (QToolBar* tb = m_leiste ? m_leiste->toolBarOf(QStringLiteral("mitb")) : nullptr)
        for (QAction* a : tb->actions())
            if (a->objectName() == name) return a;
    return nullptr;
}

QString Gebaeude::werkzeugZurTaste(const QKeyEvent* k) const
{
    // A disabled or hidden tool leaves its key to the page's fields ("Nach Heizkosten&verordnung").
    return toolbar::werkzeugZurTaste(m_leiste ? m_leiste->Bands(QStringLiteral("mitb")) : nullptr, k, true);
}

bool Gebaeude::event(QEvent* e)
{
    // The tools' keys belong to the window before its inputs and labels.
    if (e->type() == QEvent::ShortcutOverride && !werkzeugZurTaste(static_cast<QKeyEvent*>(e)).isEmpty()) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

// Opens one of the two lists (0 buildings, 1 flats) with its sort and filter and stands on the
// row whose Nr is `positionieren` (the first row when there is none).
void Gebaeude::listeLaden(int liste, int positionieren)
{
    const bool gebaeude = liste == 0;
    ListenZustand& z = m_zustand[liste];
    const bool erstes = !z.huelle;
    bool nichtGeladen = true;
    if (erstes)
        LayoutLaden(m_liste[liste], gebaeude ? QStringLiteral("GebäudelisteObjekte") : QStringLiteral("GebäudelisteWohnungen"), z.sortFeld,
                    z.sortRichtung, nichtGeladen);
    QString bedingung;
    // The rows made or renamed since the user last set the filter or search stay in the list.
    QString auswahl;
    if (!gebaeude && !m_wohnungSuche.suchsql.trimmed().isEmpty()) auswahl = u'(' + m_wohnungSuche.suchsql + u')';
    if (!z.filter.isEmpty()) auswahl += (auswahl.isEmpty() ? QString() : QStringLiteral(" AND ")) + u'(' + z.filter + u')';
    if (!auswahl.isEmpty() && !z.bleiben.isEmpty()) {
        QStringList nummern;
        for (int nr : std::as_const(z.bleiben)) nummern << QString::number(nr);
        auswahl = QStringLiteral("(%1 OR Nr IN (%2))").arg(auswahl, nummern.join(u','));
    }
    if (!gebaeude) {
        bedingung = QStringLiteral("(ObjektNr = %1)").arg(m_objektNr);
        if (!auswahl.isEmpty()) bedingung += QStringLiteral(" AND ") + auswahl;
        m_wohnungBedingung = bedingung;
    } else {
        bedingung = auswahl;
    }
    const QString tabelle = gebaeude ? QStringLiteral("Objekt") : QStringLiteral("Wohnung");
    const auto abfrage = [&](const QString& wo) {
        return QStringLiteral("SELECT * FROM ") + tabelle + (wo.isEmpty() ? QString() : QStringLiteral(" WHERE ") + wo)
               + QStringLiteral(" ORDER BY ") + z.sortFeld + u' ' + z.sortRichtung;
    };
    db::Recordset rs;
    try {
        rs = datenbank().OpenRecordset(abfrage(bedingung), db::dbOpenDynaset);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ")
                       + f.beschreibung,
                   ui::vbOKOnly);
        // Once more in the number's order, the flats of the building without search and filter;
        // a second failure is not reported.
        z.sortFeld = gebaeude ? QStringLiteral("GebäudeNr") : QStringLiteral("WohnungNr");
        z.sortRichtung = QStringLiteral("ASC");
        const QString ohne = gebaeude ? QString() : QStringLiteral("(ObjektNr = %1)").arg(m_objektNr);
        if (!gebaeude) m_wohnungBedingung = ohne;
        vb::weiterBeiFehler([&] { rs = datenbank().OpenRecordset(abfrage(ohne), db::dbOpenDynaset); });
    }
    ui::TDBGrid* grid = m_liste[liste];
    const int linkeSpalte = grid->LeftCol();
    if (!erstes || !nichtGeladen) grid->HoldFields();
    const bool alt = m_laden;
    m_laden = true;
    m_daten[liste]->setRecordset(rs);
    grid->ReBind();
    if (erstes) {
        if (nichtGeladen) {
            GridSpaltenEinrichten(gebaeude ? 8 : 10, rs, grid, z.sortFeld, z.sortRichtung, false, false, 0);
            grid->setFilterBar(true);
            // The name takes the list's whole width, which the list has only once it is laid out.
            z.nameFolgt = 1;
        }
        NegativRotSetzen(grid, rs);
        z.huelle = new clsGrid(this);
        z.huelle->theGrid(grid, rs, z.sortFeld, z.sortRichtung, gebaeude ? QStringLiteral("Gebäude-Liste") : QStringLiteral("Wohnungs-Liste"),
                          gebaeude ? QStringLiteral("Vorhandene Gebäude-Objekte") : QStringLiteral("Vorhandene Wohnungen"), false);
        connect(z.huelle, &clsGrid::GridNeuSortieren, this, [this, liste] {
            ListenZustand& zz = m_zustand[liste];
            if (zz.huelle->FilterSuchText() != zz.filter) zz.bleiben.clear();
            zz.filter = zz.huelle->FilterSuchText();
            zz.sortFeld = zz.huelle->GridSortFeld();
            zz.sortRichtung = zz.huelle->GridSortRichtung();
            if (liste == 0) {
                GebaeudelisteLaden(m_objektNr);
            } else {
                WohnungslisteLaden(m_wohnungNr);
                UebersichtLaden();
            }
        });
    } else {
        z.huelle->theGridRs(rs, QString());
        grid->setLeftCol(linkeSpalte);
    }
    SortStileSetzen(grid, z.sortFeld, z.sortRichtung);
    // The rows' bookmarks and numbers in the list's order, read through a second cursor.
    z.lesezeichen.clear();
    z.nummern.clear();
    int ziel = 0;
    if (!rs.isNothing()) {
        vb::weiterBeiFehler([&] {
            db::Recordset leser = rs.Clone();
            if (leser.Bof() && leser.Eof()) return;
            for (leser.MoveFirst(); !leser.Eof(); leser.MoveNext()) {
                const int nr = leser.Fields(QStringLiteral("Nr")).Value().toInt();
                if (nr == positionieren) ziel = int(z.nummern.size());
                z.nummern.append(nr);
                z.lesezeichen.append(leser.Bookmark());
            }
        });
    }
    if (!z.lesezeichen.isEmpty()) {
        grid->setBookmark(z.lesezeichen[ziel]);
        vb::weiterBeiFehler([&] { m_daten[liste]->Recordset().setBookmark(z.lesezeichen[ziel]); });
    }
    m_laden = alt;
}

void Gebaeude::GebaeudelisteLaden(int positionieren)
{
    listeLaden(0, positionieren);
    gebaeudeGewechselt();
}

// The Nr of the current row of a list; 0 without a row.
int Gebaeude::aktuelleNr(int liste) const
{
    int nr = 0;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = m_daten[liste]->Recordset();
        if (!rs.isNothing() && !rs.Bof() && !rs.Eof()) nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
    });
    return nr;
}

// A field of the current row of a list as text.
QString Gebaeude::listenFeld(int liste, const QString& feld) const
{
    QString text;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = m_daten[liste]->Recordset();
        if (!rs.isNothing() && !rs.Bof() && !rs.Eof()) text = rs.Fields(feld).Value().toString();
    });
    return text;
}

int Gebaeude::zeilen(int liste) const { return int(m_zustand[liste].nummern.size()); }

// The list shows its data control's row again (after a move was refused).
void Gebaeude::zeileZeigen(int liste)
{
    const int i = int(m_zustand[liste].nummern.indexOf(aktuelleNr(liste)));
    if (i < 0) return;
    const bool alt = m_laden;
    m_laden = true;
    m_liste[liste]->setBookmark(m_zustand[liste].lesezeichen[i]);
    m_laden = alt;
}

// Whether a number input of the records holds an entry it refused (its message has been given).
bool Gebaeude::eingabeAbgelehnt() const
{
    for (const QList<QWidget*>* felder : {&m_gebaeudeFelder, &m_wohnungsFelder})
        for (QWidget* w : *felder)
            if (auto* n = qobject_cast<ui::TDBNumber*>(w); n && n->Abgelehnt()) return true;
    return false;
}

// The row `nr` stays in the list until the user changes its filter or search.
void Gebaeude::behalten(int liste, int nr)
{
    if (nr > 0 && !m_zustand[liste].bleiben.contains(nr)) m_zustand[liste].bleiben << nr;
}

void Gebaeude::gebaeudeGewechselt()
{
    // The flats kept belong to the building that was shown.
    if (aktuelleNr(0) != m_objektNr) m_zustand[1].bleiben.clear();
    m_objektNr = aktuelleNr(0);
    WohnungslisteLaden();
    UebersichtLaden();
}

void Gebaeude::WohnungslisteLaden(int positionieren)
{
    listeLaden(1, positionieren);
    wohnungGewechselt();
}

void Gebaeude::wohnungGewechselt()
{
    m_wohnungNr = aktuelleNr(1);
    felderLaden();
    ZeitlinienLaden();
    historieLaden();
    adressenLaden();
    ZusatzwerteLaden();
    VerbrauchsstellenLaden();
    ZeitschluesselLaden();
    EingabefelderFreigeben();
}

void Gebaeude::ZusatzwerteLaden()
{
    const bool alt = m_laden;
    m_laden = true;
    // A name or an info text takes no more than its field holds, so its save cannot fail on it.
    if (!m_zellLaengen) {
        m_zellLaengen = true;
        const int bezeichnung = ZusatztextLaenge(datenbank(), QStringLiteral("Zusatzwerte"), QStringLiteral("Bezeichnung"));
        ui::zellLaengeSetzen(m_zusatz[0], 0, bezeichnung);
        ui::zellLaengeSetzen(m_zusatz[1], 0, bezeichnung);
        ui::zellLaengeSetzen(m_zusatz[3], 1, ZusatztextLaenge(datenbank(), QStringLiteral("ZusatzwerteWohnung"), QStringLiteral("Info")));
    }
    for (int i = 0; i < 4; ++i) {
        QTableWidget* g = m_zusatz[i];
        const QChar art = i % 2 == 0 ? QLatin1Char('U') : QLatin1Char('I');
        QList<Zusatzwert> werte;
        try {
            werte = Zusatzwerte(datenbank(), art, i < 2 ? 0 : m_wohnungNr);
        } catch (const vb::NummerFehler&) {
            werte.clear();
        }
        // The definition lists end with an empty row for a new one.
        g->setRowCount(int(werte.size()) + (i < 2 ? 1 : 0));
        for (int z = 0; z < werte.size(); ++z) {
            auto* name = new QTableWidgetItem(werte[z].Bezeichnung);
            name->setData(Qt::UserRole, werte[z].Nr);
            // The name and the value as read: a write compares the stored row with them.
            name->setData(kGezeigt, werte[z].Bezeichnung);
            if (i >= 2) name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            g->setItem(z, 0, name);
            if (i >= 2) {
                const QVariant w = werte[z].Wert;
                auto* wert = new QTableWidgetItem(vb::IsNull(w) ? QString()
                                                                : art == QLatin1Char('U') ? allgemeineZahl(vb::CDbl(w))
                                                                                          : w.toString());
                if (art == QLatin1Char('U')) wert->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (m_wohnungNr <= 0) wert->setFlags(wert->flags() & ~Qt::ItemIsEditable);
                wert->setData(kGezeigt, w);
                g->setItem(z, 1, wert);
            }
        }
        if (i < 2) {
            for (int z = 0; z < werte.size(); ++z) {
                auto* nr = new QTableWidgetItem(QString::number(werte[z].Nr));
                nr->setFlags(nr->flags() & ~Qt::ItemIsEditable);
                g->setItem(z, 1, nr);
            }
            auto* neu = new QTableWidgetItem;
            neu->setData(Qt::UserRole, 0);
            g->setItem(int(werte.size()), 0, neu);
        }
    }
    m_laden = alt;
}

void Gebaeude::definitionGeaendert(int grid, int zeile)
{
    QTableWidgetItem* item = m_zusatz[grid]->item(zeile, 0);
    if (!item) return;
    const QString name = item->text().trimmed();
    const int nr = item->data(Qt::UserRole).toInt();
    // The new row left empty is no definition; a definition's name is stored as typed, empty too.
    if (name.isEmpty() && nr == 0) return;
    // A write that does not happen (the definition renamed or deleted by another workstation
    // meanwhile, or refused) is not reported: the lists read again show what is stored.
    vb::weiterBeiFehler([&] { ZusatzwertDefinieren(datenbank(), nr, grid == 0 ? QLatin1Char('U') : QLatin1Char('I'), name, item->data(kGezeigt).toString()); });
    ZusatzwerteLaden();
    UebersichtLaden();
}

void Gebaeude::wertGeaendert(int grid, int zeile)
{
    QTableWidgetItem* name = m_zusatz[grid]->item(zeile, 0);
    QTableWidgetItem* wert = m_zusatz[grid]->item(zeile, 1);
    if (!name || !wert || m_wohnungNr <= 0) return;
    const QChar art = grid == 2 ? QLatin1Char('U') : QLatin1Char('I');
    const auto gelesen = ZusatzwertLesen(art, wert->text());
    // A key value that is no number is refused without a word, and a write that does not happen
    // (the definition or the value changed or deleted by another workstation meanwhile, or
    // refused) is not reported: the lists read again show what is stored.
    if (gelesen) {
        vb::weiterBeiFehler([&] {
            ZusatzwertSpeichern(datenbank(), name->data(Qt::UserRole).toInt(), m_wohnungNr, art, name->data(kGezeigt).toString(),
                                wert->data(kGezeigt), *gelesen);
        });
    }
    ZusatzwerteLaden();
    if (art == QLatin1Char('U')) UebersichtLaden();
}

void Gebaeude::definitionenLoeschen(int grid, const QList<int>& zeilen)
{
    // Read first: the questions leave the rows as they are, the reload afterwards does not.
    struct Definition {
        int nr;
        QString name, gezeigt;
    };
    QList<Definition> definitionen;
    for (int z : zeilen)
        if (QTableWidgetItem* item = z >= 0 ? m_zusatz[grid]->item(z, 0) : nullptr; item && item->data(Qt::UserRole).toInt() > 0)
            definitionen.append({item->data(Qt::UserRole).toInt(), item->text(), item->data(kGezeigt).toString()});
    bool geloescht = false;
    for (const Definition& d : definitionen) {
        if (ui::MsgBox(QStringLiteral("Möchten Sie die Zusatzwerte: ") + d.name + QStringLiteral(" für alle Wohnungen löschen?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, windowTitle())
            != ui::vbYes)
            continue;
        geloescht = true;
        // Only the definition shown goes; a delete that does not happen (the definition renamed,
        // held or deleted by another workstation meanwhile, or refused) is not reported: the
        // lists read again show what is stored.
        vb::weiterBeiFehler(
            [&] { ZusatzwertDefinitionLoeschen(datenbank(), d.nr, grid == 0 ? QLatin1Char('U') : QLatin1Char('I'), d.gezeigt); });
    }
    m_zusatz[grid]->setFocus();
    if (!geloescht) return;
    // The reload moves the rows below a deleted one up into selected places they were never given.
    m_zusatz[grid]->clearSelection();
    ZusatzwerteLaden();
    UebersichtLaden();
}

void Gebaeude::adressenLaden()
{
    m_adressen->setRowCount(0);
    if (m_wohnungNr <= 0) return;
    try {
        const auto adressen = Briefadressen(datenbank(), m_wohnungNr);
        m_adressen->setRowCount(int(adressen.size()));
        for (int z = 0; z < adressen.size(); ++z) {
            zeileSetzen(m_adressen, z, {adressen[z].OPKontoNr, adressen[z].Suchname, adressen[z].Adressart});
            m_adressen->item(z, 0)->setData(Qt::UserRole, adressen[z].AdressNr);
        }
        if (!adressen.isEmpty()) m_adressen->setCurrentCell(0, 0);
    } catch (const vb::NummerFehler&) {
        m_adressen->setRowCount(0);
    }
}

void Gebaeude::UebersichtLaden()
{
    for (int k = 0; k < 2; ++k) {
        QTableWidget* g = m_uebersicht[k];
        g->setRowCount(0);
        static_cast<DetailTabelle*>(g)->setFussTexte({});
        g->setProperty("fusszeile", QVariant());
        if (m_objektNr <= 0) continue;
        try {
            const auto zeilen = BelegungsUebersicht(datenbank(), m_objektNr, k == 1, m_zustand[1].sortFeld, m_zustand[1].sortRichtung);
            g->setRowCount(int(zeilen.size()));
            for (int z = 0; z < zeilen.size(); ++z) {
                const UebersichtZeile& u = zeilen[z];
                zeileSetzen(g, z, {u.Suchname, u.Seit.toString(kDatum), u.Person, u.Seit2.toString(kDatum), geld(u.Wert)}, {4});
                if (k == 1 && u.Leerstand)
                    for (int s = 0; s < 5; ++s) g->item(z, s)->setForeground(QColor(255, 0, 0));
            }
            const vb::Currency summe = Summe(zeilen);
            const QString text = summe == vb::Currency() ? QString() : geld(summe);
            const QStringList fuss{QString(), QString(), QString(), QStringLiteral("Summe"), text};
            static_cast<DetailTabelle*>(g)->setFussTexte(fuss, {4});
            g->setProperty("fusszeile", fuss);
        } catch (const vb::NummerFehler&) {
            g->setRowCount(0);   // a list that cannot be read stays empty
        }
    }
    m_offenePosten->setRowCount(0);
    static_cast<DetailTabelle*>(m_offenePosten)->setFussTexte({});
    m_offenePosten->setProperty("fusszeile", QVariant());
    try {
        const auto posten = m_objektNr > 0 ? OffenePosten(datenbank(), m_objektNr) : QList<OffenerPosten>();
        m_offenePosten->setRowCount(int(posten.size()));
        vb::Currency summe;
        for (int z = 0; z < posten.size(); ++z) {
            const OffenerPosten& p = posten[z];
            zeileSetzen(m_offenePosten, z,
                        {p.OPKontoNr, p.Suchname, p.VorgangsNr, hausvorgangText(p.OPHausvorgang), QString::number(p.Mahnstufe), geld(p.Rest)}, {4, 5});
            summe += p.Rest;
        }
        const QStringList fuss{QString(), QString(), QString(), QStringLiteral("Summe"), QString(),
                               summe == vb::Currency() ? QString() : geld(summe)};
        static_cast<DetailTabelle*>(m_offenePosten)->setFussTexte(fuss, {5});
        m_offenePosten->setProperty("fusszeile", fuss);
    } catch (const vb::NummerFehler&) {
        m_offenePosten->setRowCount(0);
    }
    m_schluessel->setRowCount(0);
    try {
        const Schluesseltabelle t =
            m_objektNr > 0 ? Umlageschluessel(datenbank(), m_objektNr, m_zustand[1].sortFeld, m_zustand[1].sortRichtung) : Schluesseltabelle{};
        m_schluessel->setColumnCount(int(t.spalten.size()) + 1);
        m_schluessel->setHorizontalHeaderLabels(QStringList{QStringLiteral("Wohnung")} + t.spalten);
        m_schluessel->setRowCount(int(t.wohnungen.size()));
        QList<double> summen(t.spalten.size(), 0.0);
        QList<int> rechts;
        for (int s = 1; s <= t.spalten.size(); ++s) rechts << s;
        for (int z = 0; z < t.wohnungen.size(); ++z) {
            QStringList texte{t.wohnungen[z]};
            for (int s = 0; s < t.werte[z].size(); ++s) {
                const QVariant w = t.werte[z][s];
                texte << (vb::IsNull(w) ? QString() : allgemeineZahl(vb::CDbl(w)));
                if (!vb::IsNull(w)) summen[s] += vb::CDbl(w);
            }
            zeileSetzen(m_schluessel, z, texte, rechts);
        }
        // The sums stand in the footer row, under their columns.
        QStringList fuss{QStringLiteral("Summe")};
        for (double s : summen) fuss << (s == 0 || t.wohnungen.isEmpty() ? QString() : allgemeineZahl(s));
        static_cast<DetailTabelle*>(m_schluessel)->setFussTexte(fuss, rechts);
        m_schluessel->setProperty("fusszeile", t.wohnungen.isEmpty() ? QStringList() : fuss);
        // Names, figures, sums and captions whole; the flat's name stays in view.
        m_schluessel->resizeColumnsToContents();
        const QFontMetrics fm(m_schluessel->font());
        for (int s = 1; s < fuss.size(); ++s)
            m_schluessel->setColumnWidth(s, qMax(m_schluessel->columnWidth(s), fm.horizontalAdvance(fuss[s]) + 12));
        festeSpalteAusrichten(m_schluessel, m_schluesselNamen);
    } catch (const vb::NummerFehler&) {
        m_schluessel->setRowCount(0);
    }
}

void Gebaeude::ZeitlinienLaden()
{
    for (int k = 2; k <= 9; ++k) {
        QTableWidget* g = m_linie[k];
        if (!g) continue;
        g->setRowCount(0);
        if (m_wohnungNr <= 0) continue;
        try {
            const auto zeilen = Zeitlinie(datenbank(), m_wohnungNr, BelegungsArt(k));
            g->setRowCount(int(zeilen.size()));
            for (int z = 0; z < zeilen.size(); ++z) {
                const BelegungsZeile& b = zeilen[z];
                QString drei;
                if (!istPersonenart(k)) drei = geld(b.Wert);
                else if (b.Leerstand && k == 3) drei = QStringLiteral("Leerstand");
                else if (!vb::IsNull(b.AdressNr)) {
                    db::Recordset rs = datenbank().OpenRecordset(
                        QStringLiteral("SELECT Suchname FROM Personenkonten WHERE AdressNr = %1").arg(vb::CLng(b.AdressNr)), db::dbOpenSnapshot);
                    if (!rs.Eof()) drei = rs.Fields(0).Value().toString();
                }
                zeileSetzen(g, z, {b.Von.toString(kDatum), b.Bis.toString(kDatum), drei}, istPersonenart(k) ? QList<int>{} : QList<int>{2});
                if (k == 3 && b.Leerstand)
                    for (int s = 0; s < 3; ++s) g->item(z, s)->setForeground(QColor(255, 0, 0));
            }
        } catch (const vb::NummerFehler&) {
            g->setRowCount(0);
        }
    }
    if (m_wohnungNr > 0) {
        const auto proQm = MieteProQuadratmeter(datenbank(), m_wohnungNr);
        m_mieteProQm->gebundenenWertSetzen(proQm ? QVariant(*proQm) : QVariant());
    } else {
        m_mieteProQm->gebundenenWertSetzen(QVariant());
    }
    mieterVerbrauchLaden();
}

void Gebaeude::historieLaden()
{
    const auto fuellen = [](QTableWidget* g, const QList<HistorieZeile>& zeilen, bool) {
        g->setRowCount(int(zeilen.size()));
        for (int z = 0; z < zeilen.size(); ++z) {
            const HistorieZeile& h = zeilen[z];
            zeileSetzen(g, z, {h.Datum.toString(kDatum), h.Bemerkung, h.Adressat, h.Kategorie, h.Verfasser});
            g->item(z, 0)->setData(Qt::UserRole, h.Nr);
            g->item(z, 0)->setData(kGezeigt, QVariant::fromValue(h));
        }
        // Letters to one addressee, of one category or by one writer read as one block.
        zellenVerbinden(g, {2, 3, 4});
        if (!zeilen.isEmpty()) g->setCurrentCell(0, 0);
    };
    try {
        fuellen(m_historieGebaeude, m_objektNr > 0 ? Briefhistorie(datenbank(), false, m_objektNr) : QList<HistorieZeile>{}, false);
        fuellen(m_historieWohnung, m_wohnungNr > 0 ? Briefhistorie(datenbank(), true, m_wohnungNr) : QList<HistorieZeile>{}, true);
    } catch (const vb::NummerFehler&) {
        m_historieGebaeude->setRowCount(0);
        m_historieWohnung->setRowCount(0);
    }
}

void Gebaeude::eingabeAnlegen(QWidget* seite, QFormLayout* form, const Feld& f, const QString& tabelle, QList<QWidget*>& liste)
{
    const QString name = QString::fromUtf16(f.name);
    const QString beschriftung = QString::fromUtf16(f.beschriftung);
    const QString tipp = f.tipp ? QString::fromUtf16(f.tipp) : QString();
    QWidget* w = nullptr;
    if (f.art == Feld::Haken) {
        auto* c = new QCheckBox(beschriftung, seite);
        connect(c, &QCheckBox::clicked, this, [this, c] { feldSpeichern(c); });
        c->installEventFilter(this);
        form->addRow(c);
        w = c;
    } else if (f.art == Feld::Text) {
        auto* t = new ui::TDBText(seite);
        t->setDataField(name);
        t->Tag = beschriftung;
        connect(t, &ui::TDBText::GotFocus, this, [t] { FeldHilfeAnzeigen(t); });
        connect(t, &ui::TDBText::LostFocus, this, [this, t] { feldSpeichern(t); });
        form->addRow(beschriftung, t);
        w = t;
    } else {
        auto* n = new ui::TDBNumber(seite);
        n->setDataField(name);
        n->Tag = beschriftung;
        n->setMinValue(f.min);
        n->setMaxValue(f.max);
        n->Spin().SpinButton = 0;
        if (f.art == Feld::Zahl) BetragsfeldEinrichten(n, -1, false, f.format ? QString::fromUtf16(f.format) : QString(), false);
        else if (f.format) n->setDisplayFormat(QString::fromUtf16(f.format));
        n->Key().setAssignment(2, QString());
        // The box of a refused number comes after the focus has moved.
        connect(n, &ui::TDBNumber::InvalidRange, this, [n] { ui::ablehnen(n, BereichsfehlerText(n)); });
        connect(n, &ui::TDBNumber::GotFocus, this, [n] { ui::StatusText(QStringLiteral("Eingabe ") + n->toolTip()); });
        connect(n, &ui::TDBNumber::LostFocus, this, [this, n] { feldSpeichern(n); });
        connect(n, &ui::TDBNumber::Change, this, [this, n] { prozentPartner(n); });
        form->addRow(beschriftung, n);
        w = n;
    }
    w->setObjectName(tabelle + u'.' + name);
    w->setProperty("feld", name);
    w->setProperty("ganzzahl", f.art == Feld::Ganzzahl);
    if (!tipp.isEmpty()) w->setToolTip(tipp);
    liste << w;
}

void Gebaeude::optionenAnlegen(QWidget* seite, QFormLayout* form, const QString& name, const QString& titel, const QString& tipp,
                               const QList<std::pair<QString, QString>>& optionen)
{
    auto* box = new QGroupBox(titel, seite);
    box->setObjectName(QStringLiteral("Objekt.") + name);
    box->setProperty("feld", name);
    box->setToolTip(tipp);
    auto* l = new QHBoxLayout(box);
    auto* gruppe = new QButtonGroup(box);
    for (const auto& [code, text] : optionen) {
        auto* r = new QRadioButton(text, box);
        r->setObjectName(box->objectName() + u'.' + code);
        r->setProperty("code", code);
        r->installEventFilter(this);
        gruppe->addButton(r);
        l->addWidget(r);
    }
    l->addStretch();
    connect(gruppe, &QButtonGroup::buttonClicked, this, [this, box] { feldSpeichern(box); });
    form->addRow(box);
    m_gebaeudeFelder << box;
}

// What an input holds as the value of its field: Null for an empty text or number.
QVariant Gebaeude::feldWert(QWidget* w) const
{
    if (auto* t = qobject_cast<ui::TDBText*>(w)) return t->text().trimmed().isEmpty() ? QVariant() : QVariant(t->text().trimmed());
    if (auto* n = qobject_cast<ui::TDBNumber*>(w)) {
        const QVariant v = n->Value();
        if (!v.isValid()) return {};
        return w->property("ganzzahl").toBool() ? QVariant(qint64(std::llround(v.toDouble()))) : QVariant(v.toDouble());
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked();
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        for (QRadioButton* r : box->findChildren<QRadioButton*>())
            if (r->isChecked()) return r->property("code");
    }
    return {};
}

void Gebaeude::felderLaden()
{
    const auto laden = [this](const QList<QWidget*>& felder, const QString& tabelle, int nr) {
        db::Recordset rs;
        if (nr > 0) rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Nr = %2").arg(tabelle).arg(nr), db::dbOpenSnapshot);
        const bool daten = rs && !rs.Eof();
        for (QWidget* w : felder) {
            QVariant v;
            if (daten) v = rs.Fields(w->property("feld").toString()).Value();
            if (vb::IsNull(v)) v = QVariant();
            // What the user sees here is what a write of this field compares the stored row with.
            w->setProperty("gezeigt", v);
            if (auto* t = qobject_cast<ui::TDBText*>(w)) {
                if (daten) TextfeldEinrichten(rs, t);
                t->gebundenenWertSetzen(v);
                t->setModified(false);
            } else if (auto* n = qobject_cast<ui::TDBNumber*>(w)) {
                n->gebundenenWertSetzen(v);
            } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
                c->setChecked(v.isValid() && vb::CBool(v));
            } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
                // No stored code: no option chosen.
                auto* gruppe = box->findChild<QButtonGroup*>();
                gruppe->setExclusive(false);
                for (QRadioButton* r : box->findChildren<QRadioButton*>())
                    r->setChecked(v.isValid() && r->property("code").toString().compare(v.toString().trimmed(), Qt::CaseInsensitive) == 0);
                gruppe->setExclusive(true);
            }
        }
    };
    const bool alt = m_laden;
    m_laden = true;
    try {
        laden(m_gebaeudeFelder, QStringLiteral("Objekt"), m_objektNr);
        laden(m_wohnungsFelder, QStringLiteral("Wohnung"), m_wohnungNr);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Lesen des Datensatzes!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
    m_laden = alt;
}

// Hot water and heating share the heating costs: the other gets 100 minus the value typed.
void Gebaeude::prozentPartner(ui::TDBNumber* n)
{
    if (m_laden || m_partner) return;
    const QString name = n->DataField();
    if (name != u"Brauchwasserprozent" && name != u"Heizungprozent") return;
    const auto wert = n->textWert();
    if (!wert) return;
    const QString partnerName = name == u"Brauchwasserprozent" ? QStringLiteral("Heizungprozent") : QStringLiteral("Brauchwasserprozent");
    auto* partner = findChild<ui::TDBNumber*>(QStringLiteral("Objekt.") + partnerName);
    if (!partner) return;
    m_partner = true;
    partner->setValue(100 - *wert);
    partner->setDataChanged(true);
    m_partner = false;
}

void Gebaeude::feldSpeichern(QWidget* feld)
{
    if (m_laden) return;
    if (auto* t = qobject_cast<ui::TDBText*>(feld); t && !t->DataChanged() && !t->isModified()) return;
    if (auto* n = qobject_cast<ui::TDBNumber*>(feld)) {
        if (!n->DataChanged()) return;
        // A refused entry stays in the input for correcting; nothing is written.
        if (n->Abgelehnt()) return;
    }
    const bool gebaeude = m_gebaeudeFelder.contains(feld);
    const int nr = gebaeude ? m_objektNr : m_wohnungNr;
    if (nr <= 0) return;
    const QString name = feld->property("feld").toString();
    const QVariant wert = feldWert(feld);
    const QString nummernName = gebaeude ? QStringLiteral("Objekt.GebäudeNr") : QStringLiteral("Wohnung.WohnungNr");
    const QWidget* nummer = findChild<QWidget*>(nummernName);
    // Written only over what this window showed (the row changed, renumbered or deleted by another
    // workstation meanwhile is left as it is), an emptied number as Null, not as 0. A write
    // that does not happen, for that or any other reason, is not reported: the record then shows
    // what is stored, and a row deleted there leaves its list.
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    vb::weiterBeiFehler([&] {
        ergebnis = StammfeldSchreiben(datenbank(), gebaeude, nr, name, feld->property("gezeigt"),
                                      nummer ? nummer->property("gezeigt") : QVariant(), wert);
    });
    if (ergebnis == Satzschreiben::fehlt) {
        if (gebaeude) GebaeudelisteLaden();
        else WohnungslisteLaden();
        return;
    }
    if (ergebnis != Satzschreiben::geschrieben) {
        felderLaden();
        return;
    }
    feld->setProperty("gezeigt", wert);
    if (auto* t = qobject_cast<ui::TDBText*>(feld)) {
        t->setDataChanged(false);
        t->setModified(false);
    } else if (auto* n = qobject_cast<ui::TDBNumber*>(feld)) {
        n->setDataChanged(false);
        // A count shows the whole number it was stored as.
        if (feld->property("ganzzahl").toBool() && wert.isValid() && !n->hasFocus()) n->gebundenenWertSetzen(wert);
    }
    // The list shows the new text; the record stays in it and current, also when it no longer
    // matches the list's filter or search, and what is typed next goes into it.
    if (name == u"Suchname" || name == u"GebäudeNr" || name == u"WohnungNr" || name == u"Ort") {
        const int w = m_wohnungNr;
        behalten(gebaeude ? 0 : 1, nr);
        if (gebaeude) GebaeudelisteLaden(m_objektNr);
        WohnungslisteLaden(w);
    }
    if (name == u"Wohnfläche") ZeitlinienLaden();
    if (name == u"Brauchwasserprozent" || name == u"Heizungprozent") {
        const QString partnerName = name == u"Brauchwasserprozent" ? QStringLiteral("Heizungprozent") : QStringLiteral("Brauchwasserprozent");
        if (auto* partner = findChild<ui::TDBNumber*>(QStringLiteral("Objekt.") + partnerName); partner && partner->DataChanged())
            feldSpeichern(partner);
    }
}

// The input with the focus writes what was typed before a command runs; false when it refuses
// the entry (its range message has been shown). An extra value's cell still being edited is
// written for the row it was typed in, before a command or another row can change the grid.
bool Gebaeude::eingabeUebernehmen()
{
    for (QTableWidget* g : m_zusatz)
        if (g) ui::zelleUebernehmen(g);
    QWidget* w = ui::eingabeImFokus(this);
    if (auto* n = qobject_cast<ui::TDBNumber*>(w)) {
        if (!n->uebernehmen()) return false;
        feldSpeichern(n);
    } else if (auto* t = qobject_cast<ui::TDBText*>(w)) {
        feldSpeichern(t);
    }
    return true;
}

void Gebaeude::offenePostenBearbeiten()
{
    if (!opAutomatik() || m_objektNr <= 0) return;
    if (!eingabeUebernehmen()) return;
    opAutomatik()(this, font(), m_objektNr);
    QCoreApplication::processEvents();
    UebersichtLaden();
    activateWindow();
}

bool Gebaeude::wohnungsSeite() const { return C1Tab1->currentIndex() == 2; }

void Gebaeude::EingabefelderFreigeben()
{
    const bool haus = zeilen(0) > 0 && m_objektNr > 0, wohnung = m_wohnungNr > 0;
    for (QWidget* f : m_gebaeudeFelder) f->setEnabled(haus);
    for (QWidget* f : m_wohnungsFelder) f->setEnabled(wohnung);
    m_mieteProQm->setEnabled(wohnung);
    m_zusatz[0]->setEnabled(haus);
    m_zusatz[2]->setEnabled(wohnung);
    for (int k = 2; k <= 9; ++k)
        if (m_wechsel[k]) m_wechsel[k]->setEnabled(wohnung);
    m_erhoehenKnopf->setEnabled(wohnung);
    m_opKnopf->setEnabled(wohnung && bool(opAutomatik()));
    // The building letter follows the flats of the building, not the addresses of one flat.
    m_briefKnopf->setEnabled(haus && zeilen(1) > 0);
    m_adressBrief->setEnabled(m_adressen->rowCount() > 0);
    m_zeigen[0]->setEnabled(m_historieWohnung->rowCount() > 0);
    m_zeigen[1]->setEnabled(m_historieGebaeude->rowCount() > 0);
    C1Tab1->setTabEnabled(2, haus);
    if (!haus && C1Tab1->currentIndex() == 2) C1Tab1->setCurrentIndex(0);
    // The band is drawn again only when a tool changed.
    bool geaendert = false;
    const auto setzen = [this, &geaendert](const char16_t* name, bool an) {
        if (toolbar::Tool* t = werkzeug(QString::fromUtf16(name)); t && t->Enabled != an) {
            t->Enabled = an;
            geaendert = true;
        }
    };
    const auto tipp = [this, &geaendert](const char16_t* name, const QString& text) {
        if (toolbar::Tool* t = werkzeug(QString::fromUtf16(name)); t && t->ToolTipText != text) {
            t->ToolTipText = text;
            geaendert = true;
        }
    };
    setzen(u"Löschen", haus || wohnung);
    tipp(u"Neu", wohnungsSeite() ? QStringLiteral("Neue Wohnung erzeugen") : QStringLiteral("Neues Gebäude erzeugen"));
    tipp(u"Löschen", wohnungsSeite() ? QStringLiteral("Die aktuelle Wohnung löschen") : QStringLiteral("Das aktuelle Gebäude löschen"));
    setzen(u"Erhöhen", wohnung);
    setzen(u"Drucken", haus || wohnung);
    setzen(u"Listen", haus || wohnung);
    setzen(u"Grafik", wohnung && grafikAnzeigen());
    // The consumption windows need a tenant of the flat; the readings also a meter of the flat.
    const bool mieter = wohnung && m_linie[3] && m_linie[3]->rowCount() > 0;
    const auto& vf = verbrauchsfenster();
    m_verbrauchKnopf[0]->setEnabled(mieter && bool(vf.zeitUmlagen));
    m_verbrauchKnopf[1]->setEnabled(wohnung && bool(vf.verbrauchsstellen));
    m_verbrauchKnopf[2]->setEnabled(mieter && m_verbrauchsstellen->rowCount() > 0 && bool(vf.verbrauchswerte));
    setzen(u"Verbrauch", m_verbrauchKnopf[2]->isEnabled());
    setzen(u"Schlüssel", m_verbrauchKnopf[0]->isEnabled());
    setzen(u"Suchen", haus);
    // The automatic open-item postings need the building's flats and their window.
    setzen(u"OPBuchen", m_opKnopf->isEnabled());
    if (geaendert)
        if (toolbar::Band* b = m_leiste->Bands(QStringLiteral("mitb"))) b->Refresh();
}

void Gebaeude::mieterVerbrauchLaden()
{
    const bool alt = m_laden;
    m_laden = true;
    m_mieterVerbrauch->setRowCount(0);
    if (m_wohnungNr > 0) {
        try {
            const auto zeilen = Zeitlinie(datenbank(), m_wohnungNr, QLatin1Char('M'));
            m_mieterVerbrauch->setRowCount(int(zeilen.size()));
            for (int z = 0; z < zeilen.size(); ++z) {
                const BelegungsZeile& b = zeilen[z];
                QString name;
                if (b.Leerstand) name = QStringLiteral("Leerstand");
                else if (!vb::IsNull(b.AdressNr)) {
                    db::Recordset rs = datenbank().OpenRecordset(
                        QStringLiteral("SELECT Suchname FROM Personenkonten WHERE AdressNr = %1").arg(vb::CLng(b.AdressNr)), db::dbOpenSnapshot);
                    if (!rs.Eof()) name = rs.Fields(0).Value().toString();
                }
                zeileSetzen(m_mieterVerbrauch, z, {b.Von.toString(kDatum), b.Bis.toString(kDatum), name});
                m_mieterVerbrauch->item(z, 0)->setData(Qt::UserRole, b.Nr);
                m_mieterVerbrauch->item(z, 2)->setData(Qt::UserRole, b.Leerstand);
                if (b.Leerstand)
                    for (int s = 0; s < 3; ++s) m_mieterVerbrauch->item(z, s)->setForeground(QColor(255, 0, 0));
            }
        } catch (const vb::NummerFehler&) {
            m_mieterVerbrauch->setRowCount(0);
        }
    }
    m_mieterVerbrauch->setCurrentCell(m_mieterVerbrauch->rowCount() > 0 ? 0 : -1, 0);
    m_laden = alt;
    VerbrauchswerteLaden();
}

int Gebaeude::gewaehlteMieterBelegung() const
{
    const int z = m_mieterVerbrauch->currentRow();
    return z >= 0 && m_mieterVerbrauch->item(z, 0) ? m_mieterVerbrauch->item(z, 0)->data(Qt::UserRole).toInt() : 0;
}

void Gebaeude::VerbrauchsstellenLaden()
{
    m_verbrauchsstellen->setRowCount(0);
    if (m_wohnungNr <= 0) return;
    try {
        const auto stellen = verbrauch::StellenDerWohnung(datenbank(), m_wohnungNr);
        m_verbrauchsstellen->setRowCount(int(stellen.size()));
        for (int z = 0; z < stellen.size(); ++z)
            zeileSetzen(m_verbrauchsstellen, z, {stellen[z].Bezeichnung, verbrauch::KategorieText(stellen[z].Kategorie)});
        if (!stellen.isEmpty()) m_verbrauchsstellen->setCurrentCell(0, 0);
    } catch (const vb::NummerFehler&) {
        m_verbrauchsstellen->setRowCount(0);
    }
}

void Gebaeude::VerbrauchswerteLaden()
{
    m_verbrauchswerte->setRowCount(0);
    const int z = m_mieterVerbrauch->currentRow();
    QString mieter;
    if (z >= 0 && m_mieterVerbrauch->item(z, 2) && !m_mieterVerbrauch->item(z, 2)->data(Qt::UserRole).toBool())
        mieter = m_mieterVerbrauch->item(z, 2)->text();
    m_verbrauchswerteTitel->setText(QStringLiteral("Verbrauchswerte für: ") + mieter);
    const int belegung = gewaehlteMieterBelegung();
    if (belegung <= 0) return;
    const auto zahl = [](const QVariant& v) { return v.isValid() ? allgemeineZahl(v.toDouble()) : QString(); };
    try {
        const auto werte = verbrauch::AblesungenDerBelegung(datenbank(), belegung);
        m_verbrauchswerte->setRowCount(int(werte.size()));
        for (int i = 0; i < werte.size(); ++i) {
            const auto& a = werte[i];
            zeileSetzen(m_verbrauchswerte, i,
                        {a.Bezeichnung, verbrauch::KategorieText(a.Kategorie), a.Von.toString(kDatum), a.Bis.toString(kDatum), zahl(a.Faktor),
                         zahl(a.Alt), zahl(a.Neu), zahl(a.Verbrauch)},
                        {4, 5, 6, 7});
        }
        zellenVerbinden(m_verbrauchswerte, {0, 1, 2, 3});
    } catch (const vb::NummerFehler&) {
        m_verbrauchswerte->setRowCount(0);
    }
}

void Gebaeude::ZeitschluesselLaden()
{
    m_zeitwerte->setRowCount(0);
    if (m_wohnungNr <= 0) return;
    try {
        const auto werte = verbrauch::ZeitwerteDerWohnung(datenbank(), m_wohnungNr);
        m_zeitwerte->setRowCount(int(werte.size()));
        for (int i = 0; i < werte.size(); ++i) {
            const auto& w = werte[i];
            zeileSetzen(m_zeitwerte, i,
                        {w.Bezeichnung, verbrauch::KategorieText(w.Kategorie), w.Mieter, w.Von.toString(kDatum), w.Bis.toString(kDatum),
                         w.Wert.isValid() ? allgemeineZahl(w.Wert.toDouble()) : QString()},
                        {5});
            if (w.Mieter == u"Leerstand")
                for (int s = 0; s < 6; ++s) m_zeitwerte->item(i, s)->setForeground(QColor(255, 0, 0));
        }
        zellenVerbinden(m_zeitwerte, {0, 1, 2});
    } catch (const vb::NummerFehler&) {
        m_zeitwerte->setRowCount(0);
    }
}

void Gebaeude::verbrauchsfensterOeffnen(int index)
{
    if (m_wohnungNr <= 0) return;
    const auto& vf = verbrauchsfenster();
    if (index == 16 && vf.verbrauchsstellen) {
        vf.verbrauchsstellen(this, font(), false, m_wohnungNr);
        VerbrauchsstellenLaden();
        VerbrauchswerteLaden();
    } else if (index == 17 && vf.verbrauchswerte) {
        vf.verbrauchswerte(this, font(), gewaehlteMieterBelegung(), m_wohnungNr);
        VerbrauchswerteLaden();
    } else if (index == 10 && vf.zeitUmlagen) {
        vf.zeitUmlagen(this, font(), gewaehlteMieterBelegung(), m_wohnungNr);
        ZeitschluesselLaden();
    }
    EingabefelderFreigeben();
    activateWindow();
}

void Gebaeude::befehl(const QString& name)
{
    toolbar::Tool* t = werkzeug(name);
    if (!t || !t->Enabled || !t->Visible) return;
    // What was typed into the record is written first; a refused entry stops the command.
    if (name != u"Schließen" && !eingabeUebernehmen()) return;
    if (name == u"Neu") neu();
    else if (name == u"Löschen") loeschen();
    else if (name == u"Erhöhen") erhoehen();
    else if (name == u"Suchen") suchen();
    else if (name == u"Verbrauch") verbrauchsfensterOeffnen(17);
    else if (name == u"Schlüssel") verbrauchsfensterOeffnen(10);
    else if (name == u"Schließen") close();
    else if (name == u"OPBuchen" && m_opKnopf->isEnabled()) offenePostenBearbeiten();
    else if (name == u"Grafik" && grafikAnzeigen() && m_objektNr > 0) {
        try {
            grafikAnzeigen()(GrafikWerte(datenbank(), m_objektNr, m_zustand[1].sortFeld, m_zustand[1].sortRichtung), windowTitle(),
                             findChild<ui::TDBText*>(QStringLiteral("Objekt.Suchname"))->text());
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        }
    }
    else if (name == u"Drucken" || name == u"Listen") drucken(name == u"Drucken");
}

// "Drucken" prints the current building or flat alone as a card, "Listen" every row as a list;
// both print a copy of the list's rows, so the output has the list's filter, search and sort.
void Gebaeude::drucken(bool einzeln)
{
    const bool wohnung = wohnungsSeite();
    using enum berichte::Reportaufruf;
    const berichte::Reportaufruf aufruf = wohnung ? (einzeln ? WohnungDrucken : WohnungListen) : (einzeln ? GebaeudeDrucken : GebaeudeListen);
    const auto fertig = [this] {
        ui::StatusText(QString());
        TDBGrid1->setFocus();
    };
    try {
        do {
            db::Recordset liste = m_daten[wohnung ? 1 : 0]->Recordset();
            if (liste.isNothing() || (liste.Bof() && liste.Eof())) {
                ui::MsgBox(QStringLiteral("Es sind leider keine Daten zum Ausdruck vorhanden."), ui::vbOKOnly,
                           QStringLiteral("Torvala ") + windowTitle());
                TDBGrid1->setFocus();
                return;
            }
            db::Recordset kopie = liste.Clone();
            // The report output reads the bookmarks from the second element on.
            QList<QByteArray> marken{QByteArray()};
            if (einzeln) {
                if (liste.Bof() || liste.Eof()) return fertig();
                marken << liste.Bookmark();
            }
            if (berichte::ReportAuswahlDialog(aufruf)) return fertig();   // cancelled
            auto& dp = DruckParameter();
            // The flat's report files name their fields with the table ("Wohnung.WohnungNr").
            dp.FeldnamenMitTabelle = wohnung;
            ReportVariablen v{ReportVariable{}};
            // The names of the defined extra values (and the flat's values, line by line).
            const auto zeilen = [](QTableWidget* g, int spalte) {
                QString t;
                for (int z = 0; z < g->rowCount(); ++z)
                    if (g->item(z, 0) && g->item(z, 0)->data(Qt::UserRole).toInt() > 0)
                        t += (g->item(z, spalte) ? g->item(z, spalte)->text() : QString()) + QStringLiteral("\r\n");
                return t;
            };
            const auto text = [&v](const QString& n, const QString& w) { v << ReportVariable{n, w, druck::LL_TEXT}; };
            if (!wohnung || einzeln) {
                text(QStringLiteral("Gebäude.FreieUmlageschlüssel"), zeilen(m_zusatz[0], 0));
                text(QStringLiteral("Gebäude.FreieZusatzinfos"), zeilen(m_zusatz[1], 0));
            }
            if (wohnung) {
                text(QStringLiteral("Gebäude.Nr"), listenFeld(0, QStringLiteral("GebäudeNr")));
                text(QStringLiteral("Gebäude.Suchname"), listenFeld(0, QStringLiteral("Suchname")));
            }
            if (wohnung && einzeln) {
                text(QStringLiteral("Wohnung.FreieUmlageschlüssel"), zeilen(m_zusatz[2], 1));
                text(QStringLiteral("Wohnung.FreieZusatzinfos"), zeilen(m_zusatz[3], 1));
            }
            MandantVariablenAnfuegen(v);
            berichte::ReportAusgeben(kopie, dp.Projektart, einzeln, marken, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien,
                                     this, nullptr, QString());
        } while (DruckParameter().Design);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
    fertig();
}

void Gebaeude::neu()
{
    const bool haeuser = zeilen(0) > 0;
    // Without the main window's pop-up the page shown decides.
    int wahl = haeuser && wohnungsSeite() ? 2 : 1;
    if (auto& popup = gridkit::dienste().popupAuswahl) {
        QPoint ort = QCursor::pos();
        if (QToolBar* tb = m_leiste->toolBarOf(QStringLiteral("mitb")))
            if (QWidget* knopf = tb->widgetForAction(tool(QStringLiteral("Neu"))); knopf && knopf->isVisible())
                ort = knopf->mapToGlobal(QPoint(0, knopf->height()));
        const QStringList eintraege{QStringLiteral("Neues &Gebäude anlegen;Haus;;"),
                                    QStringLiteral("Neue &Wohnung anlegen;Wohnung;") + (haeuser ? QStringLiteral("0") : QStringLiteral("1"))
                                        + QLatin1Char(';'),
                                    QString(), QStringLiteral("Abbruch;Ende")};
        wahl = popup(eintraege, false, this, QStringLiteral("Neuer Datensatz"), qMax(1, qRound(ui::pixelZuTwipsX(ort.x()))),
                     qRound(ui::pixelZuTwipsY(ort.y())), haeuser ? 1 : 0);
        // Closed without a choice (Escape, a click beside it) is "Abbruch": the preset it answers
        // with would make a record the user never asked for.
        if (const auto& gewaehlt = gridkit::dienste().popupGewaehlt; gewaehlt && !gewaehlt()) return;
    }
    if (wahl != 1 && !(wahl == 2 && haeuser && m_objektNr > 0)) return;
    // The new row stays in the list and current whatever the list's filter, so that what is
    // typed next goes into it.
    if (wahl == 2) {
        const int nr = WohnungNeu(datenbank(), m_objektNr);
        if (nr <= 0) {
            // The building another workstation deleted meanwhile, among others: the lists show
            // what is stored.
            GebaeudelisteLaden(m_objektNr);
            EingabefelderFreigeben();
            return;
        }
        C1Tab1->setCurrentIndex(2);
        behalten(1, nr);
        WohnungslisteLaden(nr);
    } else {
        const int nr = GebaeudeNeu(datenbank());
        if (nr <= 0) return;
        C1Tab1->setCurrentIndex(1);
        behalten(0, nr);
        GebaeudelisteLaden(nr);
    }
    // The new record's page and tools follow at once, so its first flat can be made.
    EingabefelderFreigeben();
    UebersichtLaden();
    C1Tab1->setCurrentIndex(wahl);
    C1Tab2[wahl]->setCurrentIndex(0);
    QList<QWidget*>& felder = wahl == 2 ? m_wohnungsFelder : m_gebaeudeFelder;
    // The proposed number selected: what is typed replaces it.
    if (!felder.isEmpty()) ui::fokusGeben(felder.first());
}

void Gebaeude::loeschen()
{
    const bool wohnung = wohnungsSeite();
    if (zeilen(wohnung ? 1 : 0) == 0) return;
    const int nr = wohnung ? m_wohnungNr : m_objektNr;
    const int anhaenge = wohnung ? AnhaengeDerWohnung(datenbank(), nr) : 0;
    if (ui::MsgBox(LoeschFrage(!wohnung, listenFeld(wohnung ? 1 : 0, wohnung ? QStringLiteral("WohnungNr") : QStringLiteral("GebäudeNr")),
                               listenFeld(wohnung ? 1 : 0, QStringLiteral("Suchname")), anhaenge),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Torvala ") + windowTitle())
        != ui::vbYes)
        return;
    // Only the row shown goes, with the rows the question counted: one another workstation
    // changed, renumbered, moved, holds, deleted or added rows to meanwhile stays, and that is not
    // reported (nor is any other failure): the lists read again show the rows as stored, on the
    // same row when it is still there.
    Feldwerte gezeigt;
    for (const QWidget* w : wohnung ? m_wohnungsFelder : m_gebaeudeFelder)
        gezeigt << qMakePair(w->property("feld").toString(), w->property("gezeigt"));
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    vb::weiterBeiFehler([&] {
        ergebnis = wohnung ? WohnungLoeschen(datenbank(), m_objektNr, nr, gezeigt, anhaenge) : GebaeudeLoeschen(datenbank(), nr, gezeigt);
    });
    const int bleibt = ergebnis == Satzschreiben::geschrieben ? 0 : nr;
    if (wohnung) {
        WohnungslisteLaden(bleibt);
        UebersichtLaden();
    } else {
        GebaeudelisteLaden(bleibt);
    }
}

void Gebaeude::wechsel(int datenart)
{
    if (m_wohnungNr <= 0) return;
    BelegungsWechsel dialog(this);
    dialog.Daten(m_wohnungNr, font(), QString::fromUtf16(kLinienTitel[datenart]), datenart);
    dialogAusfuehren()(&dialog);
    // Whatever the dialog did, the flat's lines are read again.
    ZeitlinienLaden();
    UebersichtLaden();
    ZeitschluesselLaden();
    EingabefelderFreigeben();
}

void Gebaeude::erhoehen()
{
    MietAssistent dialog(this);
    dialog.Daten(font(), m_objektNr, m_wohnungNr, C1Tab1->currentIndex() != 2);
    dialogAusfuehren()(&dialog);
    QCoreApplication::processEvents();
    // The flat's lists are read again (its letter history among them: the increase letter wrote
    // a row), then the building's letter history and the overview.
    wohnungGewechselt();
    UebersichtLaden();
}

void Gebaeude::gebaeudeBrief()
{
    if (m_objektNr <= 0) return;
    openitems::OPBrieftext vorlagen(this);
    vorlagen.Daten(font(), 0);
    vorlagen.VariablenErlaubt(true, true);
    dialogAusfuehren()(&vorlagen);
    if (!vorlagen.DruckenFlag()) return;
    const bool mieter = m_briefAn->checkedId() == 1;
    BriefAuftrag a;
    a.aufruf = berichte::Reportaufruf::GebaeudeBrief;
    a.abfrage = GebaeudebriefAbfrage(m_objektNr, mieter);
    a.historieArt = mieter ? QStringLiteral("M") : QStringLiteral("E");
    a.gebaeudeNr = m_objektNr;
    BriefDrucken(a, this);
    historieLaden();
}

void Gebaeude::wohnungsBrief()
{
    const int z = m_adressen->currentRow();
    if (z < 0 || m_wohnungNr <= 0) return;
    const int adresse = m_adressen->item(z, 0)->data(Qt::UserRole).toInt();
    openitems::OPBrieftext vorlagen(this);
    vorlagen.Daten(font(), 0);
    vorlagen.VariablenErlaubt(false, true);
    dialogAusfuehren()(&vorlagen);
    if (!vorlagen.DruckenFlag()) return;
    BriefAuftrag a;
    a.aufruf = berichte::Reportaufruf::WohnungBrief;
    a.abfrage = WohnungsbriefAbfrage(adresse, m_wohnungNr, m_objektNr);
    a.historieArt = QStringLiteral("W");
    a.adressNr = adresse;
    a.wohnungNr = m_wohnungNr;
    BriefDrucken(a, this);
    historieLaden();
    EingabefelderFreigeben();
}

void Gebaeude::briefZeigen(QTableWidget* grid)
{
    const int z = grid->currentRow();
    if (z < 0 || !grid->item(z, 0)) return;
    QString name;
    try {
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT Reportdatei FROM Briefhistorie WHERE Nr = %1").arg(grid->item(z, 0)->data(Qt::UserRole).toInt()),
            db::dbOpenSnapshot);
        if (!rs.Eof()) name = rs.Fields(0).Value().toString().trimmed();
    } catch (const vb::NummerFehler&) {
        return;
    }
    name = name.mid(name.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
    const QString datei = QDir(programm().ProgrammVerzeichnis + QStringLiteral("Historie")).filePath(name);
    // Only a preview the letter output kept in the history folder is shown.
    if (!HistoriedateiGueltig(name) || !QFile::exists(datei)) {
        ui::MsgBox(QStringLiteral("Die gespeicherte Vorschaudatei\r\r") + datei
                       + QStringLiteral("\r\rfür diese Historie ist leider nicht mehr vorhanden!"),
                   ui::vbOKOnly);
        return;
    }
    if (druck::Engine* job = DruckJob()) job->PreviewDisplay(datei, QString(), this);
}

void Gebaeude::suchen()
{
    if (m_objektNr <= 0) return;
    const QString vorher = m_wohnungSuche.suchsql;
    try {
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Wohnung WHERE ") + m_wohnungBedingung, db::dbOpenDynaset);
        gridkit::SucheAufrufen(m_wohnungSuche, rs, font());
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Suchen!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        return;
    }
    if (m_wohnungSuche.suchsql == vorher) return;
    m_zustand[1].bleiben.clear();
    ui::Sanduhr sanduhr;
    ui::StatusText(QStringLiteral("Es wird gesucht..."));
    WohnungslisteLaden(m_wohnungNr);
    UebersichtLaden();
    ui::StatusText(QString());
}

void Gebaeude::sucheAus()
{
    m_wohnungSuche = gridkit::SucheZuruecksetzen(m_wohnungSuche);
    m_zustand[1].bleiben.clear();
    GebaeudelisteLaden(m_objektNr);
}

void Gebaeude::suchlisteF5()
{
    auto& suchliste = gridkit::dienste().suchliste;
    if (!suchliste || m_objektNr <= 0) return;
    try {
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT * FROM Wohnung WHERE %1 ORDER BY WohnungNr ASC, Nr").arg(m_wohnungBedingung), db::dbOpenDynaset);
        gridkit::SuchlisteAufruf a;
        a.RecSet = &rs;
        a.SuchFeld = QStringLiteral("Nr");
        a.SQLText = QStringLiteral("SELECT * FROM Wohnung");
        const QFont schrift = font();
        a.Ft = &schrift;
        a.VorgabeSuchRec = m_wohnungNr > 0 ? QString::number(m_wohnungNr) : QString();
        a.AufrufSuchVorgabe = m_wohnungBedingung;
        a.Videofeld = QStringLiteral("Suchname");
        a.StammArt = 10;
        const QVariant lesezeichen = suchliste(a);
        if (!vb::IsNull(lesezeichen) && lesezeichen.isValid()) {
            rs.setBookmark(lesezeichen.toByteArray());
            const int nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
            if (const int i = int(m_zustand[1].nummern.indexOf(nr)); i >= 0) {
                TDBGrid2->setFilterActive(false);
                TDBGrid2->setBookmark(m_zustand[1].lesezeichen[i]);
                TDBGrid2->SelBookmarks().Clear();
                TDBGrid2->SelBookmarks().Add(m_zustand[1].lesezeichen[i]);
            }
        }
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Suchen!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
    TDBGrid2->setFocus();
}

void Gebaeude::Kontextmenue()
{
    auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    const bool keinHaus = zeilen(0) == 0;
    const bool sperre = programm().ProgrammOptionen.LoeschsperreStammdaten;
    const QString gesperrt = QStringLiteral("1");
    toolbar::Band* band = m_leiste->Bands(QStringLiteral("mitb"));
    const QStringList eintraege{QStringLiteral("Drucken;Drucken;") + (keinHaus ? gesperrt : QString()),
                                QString(),
                                QString(),
                                QStringLiteral("Suchmenü aufrufen;Suchen"),
                                QStringLiteral("Suche ausschalten"),
                                QString(),
                                QString(),
                                QStringLiteral("Neuen Datensatz erstellen;Neu"),
                                QString(),
                                QStringLiteral("Aktuellen Datensatz löschen;Löschen;") + (keinHaus || sperre ? gesperrt : QString()),
                                QString(),
                                QStringLiteral("Karteisymbole in groß anzeigen;;;") + (m_karteiSymboleGross ? gesperrt : QString()),
                                QStringLiteral("Symbolleiste ausblenden;;;") + (band && !band->Visible ? QStringLiteral("1") : QStringLiteral("0")),
                                QString(),
                                QString(),
                                QStringLiteral("Zurück;Ende")};
    const int wahl = popup(eintraege, true, this, QString(), 0, 0, -1);
    switch (wahl) {
    case 1: befehl(QStringLiteral("Drucken")); break;
    case 4: befehl(QStringLiteral("Suchen")); break;
    case 5: sucheAus(); break;
    case 8: befehl(QStringLiteral("Neu")); break;
    case 10:
        if (!sperre) befehl(QStringLiteral("Löschen"));
        break;
    case 12:
        m_karteiSymboleGross = !m_karteiSymboleGross;
        KarteiSymboleSetzen();
        break;
    case 13:
        if (band) {
            band->Visible = !band->Visible;
            m_leiste->RecalcLayout();
        }
        break;
    default: break;
    }
}

// The pictures of the four tab strips, large or small; a missing file leaves a page without one.
void Gebaeude::KarteiSymboleSetzen()
{
    const QString groesse = m_karteiSymboleGross ? QStringLiteral("32") : QStringLiteral("16");
    const struct {
        QTabWidget* tabs;
        std::vector<std::pair<int, const char16_t*>> seiten;
    } leisten[] = {
        {C1Tab1, {{0, u"Prüfen"}, {1, u"Haus"}, {2, u"Wohnung"}}},
        {C1Tab2[0], {{0, u"Belegung"}, {1, u"OPVorgang"}, {2, u"Schlüssel"}}},
        {C1Tab2[1], {{0, u"Optionen"}, {1, u"Feuer"}, {3, u"Brief"}}},
        {C1Tab2[2], {{0, u"Optionen"}, {1, u"Eigentümer"}, {2, u"Mieter"}, {3, u"Kosten"}, {4, u"Verbrauch"}, {6, u"Brief"}}},
    };
    const QString hand = toolbar::dateiSuchen(programm().GrafikVerzeichnis + QStringLiteral("Hand.ico"));
    for (const auto& l : leisten) {
        for (const auto& [seite, name] : l.seiten) {
            const QString datei = toolbar::dateiSuchen(programm().GrafikVerzeichnis + QString::fromUtf16(name) + groesse + QStringLiteral(".ICO"));
            l.tabs->setTabIcon(seite, QFileInfo::exists(datei) ? ui::symbolLaden(datei) : QIcon());
        }
        l.tabs->setIconSize(m_karteiSymboleGross ? QSize(32, 32) : QSize(16, 16));
        if (const QImage bild = ui::bildLaden(hand); !bild.isNull()) l.tabs->tabBar()->setCursor(QCursor(QPixmap::fromImage(bild)));
    }
}

void Gebaeude::tabellenMenue(QTableWidget* grid)
{
    auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    const int wahl = popup({QStringLiteral("Tabelle ausdrucken;Drucken"), QStringLiteral("Abbruch;Ende")}, true, nullptr,
                           QStringLiteral("Tabellen-Funktionen"), 0, 0, -1);
    if (wahl == 1) {
        const auto name = [this](int liste) { return listenFeld(liste, QStringLiteral("Suchname")); };
        const int nr = grid->objectName().mid(9).toInt();
        QString titel;
        if (nr == 12 || nr == 13) titel = QStringLiteral("Alle Gebäude, alle Wohnungen");
        else if (nr == 0 || nr == 1 || nr == 19 || nr == 20 || nr == 21) titel = QStringLiteral("Gebäude: ") + name(0);
        else titel = QStringLiteral("Gebäude: ") + name(0) + QStringLiteral("   Wohnung: ") + name(1);
        // The print shows the flats' names, which the key list leaves to its fixed column.
        const bool verborgen = grid->isColumnHidden(0);
        grid->setColumnHidden(0, false);
        TabelleDrucken(grid, titel, grid->property("fusszeile").toStringList());
        grid->setColumnHidden(0, verborgen);
    }
    grid->setFocus();
}

// From the row after the current one (with the extended letter search: from the current one and
// with the letters typed before) the first row whose search column starts with the text; the
// search wraps round to the top.
void Gebaeude::buchstabensuche(QTableWidget* grid, QChar zeichen)
{
    const int zeilen = grid->rowCount();
    if (zeilen == 0) return;
    const bool erweitert = programm().ProgrammOptionen.ErweiterteBuchstabensuche;
    const QString such = (erweitert ? m_suchpuffer : QString()) + QString(zeichen).toUpper();
    const int start = qMax(0, grid->currentRow()) + (erweitert ? 0 : 1);
    const int spalte = grid->property("suchspalte").toInt();
    const auto passt = [&](int z) {
        const QTableWidgetItem* i = grid->item(z, spalte);
        return (i ? i->text() : QString()).toUpper().left(int(such.size())) == such;
    };
    int gefunden = -1;
    for (int z = start; z < zeilen && gefunden < 0; ++z)
        if (passt(z)) gefunden = z;
    for (int z = 0; z < qMin(start, zeilen) && gefunden < 0; ++z)
        if (passt(z)) gefunden = z;
    if (gefunden < 0) {
        m_suchpuffer.clear();
        return;
    }
    grid->setCurrentCell(gefunden, qMax(0, grid->currentColumn()));
    m_suchpuffer = such;
}

void Gebaeude::historieLoeschen(QTableWidget* grid)
{
    const int z = grid->currentRow();
    if (z < 0 || !grid->item(z, 0)) return;
    // Only the letter shown goes; a delete that does not happen (the row changed, held or deleted
    // by another workstation meanwhile, or refused) is not reported: the list read again shows
    // what is stored.
    vb::weiterBeiFehler([&] {
        BriefhistorieLoeschen(datenbank(), grid->item(z, 0)->data(kGezeigt).value<HistorieZeile>(),
                              programm().ProgrammVerzeichnis + QStringLiteral("Historie"));
    });
    historieLaden();
    // Output again only while the list has a letter to output.
    m_zeigen[0]->setEnabled(m_historieWohnung->rowCount() > 0);
    m_zeigen[1]->setEnabled(m_historieGebaeude->rowCount() > 0);
}

// The search name of a list set up afresh reaches the list's right edge; it follows the list's
// width until the user sizes it himself.
void Gebaeude::namensbreiteSetzen(int liste)
{
    ListenZustand& z = m_zustand[liste];
    ui::TDBGrid* grid = m_liste[liste];
    ui::Column* name = grid->Columns().Item(QStringLiteral("Suchname"));
    if (!z.nameFolgt || !name || !grid->isVisible() || grid->width() <= 0) return;
    const int breite = grid->ansicht()->columnWidth(name->ColIndex());
    if (z.nameFolgt > 1 && qAbs(breite - z.nameFolgt) > 1) {
        z.nameFolgt = 0;   // sized by the user
        return;
    }
    // The list's width is that of its number and name together: the name takes what the number
    // leaves, so that no name needs a scroll to be read.
    QTableView* v = grid->ansicht();
    int andere = 0;
    for (int i = 0; i < grid->spaltenAnzahl(); ++i) {
        if (i == name->ColIndex() || v->isColumnHidden(i)) continue;
        // Set up afresh, the number is as wide as its heading and cells need, in the list's font.
        const int bedarf = qMax(grid->kopfBreite(i, true), grid->zellenBreite(i));
        if (z.nameFolgt == 1 && v->columnWidth(i) != bedarf) grid->spalte(i)->setWidth(ui::pixelZuTwipsX(bedarf));
        andere += v->columnWidth(i);
    }
    const int nameKopf = grid->kopfBreite(name->ColIndex(), true);
    if (z.nameFolgt == 1) {
        // The list no narrower than its headings whole beside the row marks and the scroll bar: a
        // large font widens them past the quarter of the window the lists start with.
        const int ringsum = grid->width() - v->viewport()->width() + (v->verticalScrollBar()->isVisible() ? 0 : v->verticalScrollBar()->sizeHint().width());
        grid->setMinimumWidth(andere + nameKopf + ringsum);
    }
    name->setWidth(ui::pixelZuTwipsX(qMax(nameKopf, v->viewport()->width() - andere)));
    z.nameFolgt = qMax(2, v->columnWidth(name->ColIndex()));
}

bool Gebaeude::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
        for (int i = 0; i < 2; ++i)
            if (o == m_liste[i]) namensbreiteSetzen(i);
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)
        if (const QString name = werkzeugZurTaste(static_cast<QKeyEvent*>(e)); !name.isEmpty()) {
            e->accept();
            if (e->type() == QEvent::KeyPress) befehl(name);
            return true;
        }
    // The status band names a check box, an option group, a tab strip or an extra-values list that
    // takes the focus.
    if (e->type() == QEvent::FocusIn) {
        if (auto* leiste = qobject_cast<QTabBar*>(o); leiste && leiste->property("hilfe").isValid())
            ui::StatusText(leiste->property("hilfe").toString());
        if (auto* c = qobject_cast<QCheckBox*>(o); c && !c->toolTip().isEmpty()) ui::StatusText(c->toolTip() + QStringLiteral(" ein/aus"));
        if (auto* r = qobject_cast<QRadioButton*>(o))
            if (auto* box = qobject_cast<QGroupBox*>(r->parentWidget()); box && !box->toolTip().isEmpty())
                ui::StatusText(box->toolTip() + QStringLiteral(" auswählen"));
        for (QTableWidget* g : m_zusatz)
            if (o == g && ui::fokusArt(g, e) == ui::Fokus::Erhalten)
                if (const QTableWidgetItem* kopf = g->horizontalHeaderItem(0)) ui::StatusText(QStringLiteral("Bearbeitung ") + kopf->text());
    }
    if (e->type() == QEvent::Resize)
        if (auto* grid = qobject_cast<QTableWidget*>(o->parent()); grid && o == grid->viewport() && grid->property("anteile").isValid())
            anteileAnwenden(grid);
    if (o == m_teiler[0] && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        Kontextmenue();
        return true;
    }
    if (e->type() == QEvent::ContextMenu || e->type() == QEvent::MouseButtonRelease) {
        QTableWidget* grid = listeZu(o);
        if (grid && grid->objectName().startsWith(u"TDBGrid3_")) {
            // On a list the table pop-up opens when the right button is released, not the window's.
            if (e->type() == QEvent::ContextMenu) return true;
            if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
                tabellenMenue(grid);
                return true;
            }
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only Del with Shift, Ctrl or Alt deletes a row: a letter history goes without a
        // question, so a Del pressed alone must not take it.
        const bool loeschen = ui::entfMitUmschalt(k);
        if ((o == m_zusatz[0] || o == m_zusatz[1]) && loeschen) {
            auto* g = static_cast<QTableWidget*>(o);
            g->clearSelection();
            definitionenLoeschen(o == m_zusatz[0] ? 0 : 1, {g->currentRow()});
            return true;
        }
        // Del by itself takes the definitions whose rows the user selected by their row selectors.
        if ((o == m_zusatz[0] || o == m_zusatz[1]) && ui::entfAllein(k)) {
            definitionenLoeschen(o == m_zusatz[0] ? 0 : 1, ui::gewaehlteZeilen(static_cast<QTableWidget*>(o)));
            return true;
        }
        if ((o == m_historieGebaeude || o == m_historieWohnung) && loeschen) {
            historieLoeschen(static_cast<QTableWidget*>(o));
            return true;
        }
        // Left and Right open a value for correcting; on a cell that cannot be edited (a name of
        // the flat's lists, the letter histories) they do nothing.
        if ((o == m_zusatz[0] || o == m_zusatz[1] || o == m_zusatz[2] || o == m_zusatz[3] || o == m_historieGebaeude
             || o == m_historieWohnung)
            && ui::pfeilOeffnetZelle(static_cast<QTableWidget*>(o), k, true))
            return true;
        // Enter on the definitions' new row, or on the last row of the flat's values, moves on as
        // Tab does: what is typed next starts the next definition instead of going on the saved one.
        if ((o == m_zusatz[0] || o == m_zusatz[1] || o == m_zusatz[2] || o == m_zusatz[3])
            && ui::enterAlsTab(static_cast<QTableWidget*>(o), k))
            return true;
        const int zeichen = ui::vbZeichen(k);
        if ((o == m_historieGebaeude || o == m_historieWohnung || o == m_adressen) && zeichen && zeichen <= 255
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The grid's own search would move by any column; the letter lists search by theirs.
            buchstabensuche(static_cast<QTableWidget*>(o), QChar(char16_t(zeichen)));
            return true;
        }
        if ((qobject_cast<QCheckBox*>(o) || qobject_cast<QRadioButton*>(o)) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Gebaeude::keyPressEvent(QKeyEvent* e)
{
    if (const QString name = werkzeugZurTaste(e); !name.isEmpty()) {
        befehl(name);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F5) {
        suchlisteF5();
        return;
    }
    if (e->key() == Qt::Key_F11) {
        NaechstesFensterAktivieren(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// The list column's width and the building list's height as stored, in percent of the panel;
// a stored value outside 5 to 70 counts as 25 (width) or 30 (height), the height only with a width.
void Gebaeude::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_aktiviert) return;
    m_aktiviert = true;
    const auto prozent = [](const QString& name) {
        bool ok = false;
        const double wert = INILesen(QString(), kAbschnitt, name, QStringLiteral("0")).trimmed().replace(u',', u'.').toDouble(&ok);
        return ok ? wert : 0.0;
    };
    double breite = prozent(QStringLiteral("SuchlisteBreite"));
    if (breite <= 0) return;
    if (breite < 5 || breite > 70) breite = 25;
    const int w = m_teiler[0]->width();
    m_teiler[0]->setSizes({int(w * breite / 100), w - int(w * breite / 100)});
    double hoehe = prozent(QStringLiteral("SuchlisteHöhe"));
    if (hoehe <= 0) return;
    if (hoehe < 5 || hoehe > 70) hoehe = 30;
    const int h = m_teiler[1]->height();
    m_teiler[1]->setSizes({int(h * hoehe / 100), h - int(h * hoehe / 100)});
}

void Gebaeude::closeEvent(QCloseEvent* e)
{
    // A field still being edited is written before the window goes.
    eingabeUebernehmen();
    INISchreiben(QString(), kAbschnitt, QStringLiteral("KarteiSymboleGroß"), m_karteiSymboleGross ? QStringLiteral("Wahr") : QStringLiteral("Falsch"));
    // The layout keeps what the user arranged, not which tools the current record allows.
    if (const QString ordner = hauptfenster::umgebung().programmVerzeichnis;
        !ordner.isEmpty() && !hauptfenster::wahr(QStringLiteral("IconFensterFixierenAktuell")))
        if (toolbar::Band* b = m_leiste->Bands(QStringLiteral("mitb"))) {
            for (const auto& t : b->Tools) t->Enabled = true;
            m_leiste->Save(ordner + kMenuDatei);
        }
    ui::StatusText(QString());
    e->accept();
}

} // namespace gebaeude
