#include "gebaeude/window/gebaeudefenster.h"
#include "platform/ui/abbau.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/mandant.h"
#include "core/programm.h"
#include "gebaeude/belegung.h"
#include "gebaeude/briefe.h"
#include "gebaeude/briefhistorie.h"
#include "gebaeude/stammdaten.h"
#include "gebaeude/uebersicht.h"
#include "gebaeude/zusatzwerte.h"
#include "gebaeude/window/belegungswechsel.h"
#include "gebaeude/window/mietassistent.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/tabellendruck.h"
#include "openitems/window/opbrieftext.h"
#include "platform/print/engine.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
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
db::Database& datenbank() { return mandant().Hauptdatenbank; }
std::function<int(QDialog*)>& dialogAusfuehren()
{
    static std::function<int(QDialog*)> f = [](QDialog* d) { return d->exec(); };
    return f;
}

QString geld(const std::optional<vb::Currency>& c)
{
    return c ? QLocale(QLocale::German).toString(c->toDouble(), 'f', 2) : QString();
}

QTableWidget* neuesGrid(QWidget* eltern, const QString& name, const QStringList& spalten)
{
    auto* g = new QTableWidget(eltern);
    g->setObjectName(name);
    g->setColumnCount(int(spalten.size()));
    g->setHorizontalHeaderLabels(spalten);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

void zeileSetzen(QTableWidget* g, int z, const QStringList& texte, const QList<int>& rechts = {})
{
    for (int s = 0; s < texte.size(); ++s) {
        auto* i = new QTableWidgetItem(texte[s]);
        if (rechts.contains(s)) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(z, s, i);
    }
}

struct Feld {
    const char16_t* name;
    const char16_t* beschriftung;
    enum Art { Text, Ganzzahl, Zahl } art;
    double min = 0, max = 0;
};
const Feld kGebaeudeFelder[] = {
    {u"GebäudeNr", u"Gebäude-Nr", Feld::Text}, {u"Suchname", u"Suchname", Feld::Text},
    {u"Strasse", u"Straße", Feld::Text},       {u"PLZ", u"PLZ", Feld::Text},
    {u"Ort", u"Ort", Feld::Text},              {u"Baujahr", u"Baujahr", Feld::Ganzzahl, 0, 2200},
    {u"Grundstücksgröße", u"Grundstücksgröße", Feld::Zahl, 0, 1e9},
    {u"Hausmeister", u"Hausmeister", Feld::Text}, {u"Versammlungsort", u"Versammlungsort", Feld::Text},
    {u"Mietspiegel", u"Mietspiegel", Feld::Zahl, 0, 1e6}, {u"Bemerkung", u"Bemerkung", Feld::Text},
};
const Feld kHeizungsFelder[] = {
    {u"Brauchwasserprozent", u"Brauchwasser %", Feld::Zahl, 0, 100}, {u"Heizungprozent", u"Heizung %", Feld::Zahl, 0, 100},
    {u"Brauchwassergrad", u"Brauchwassertemperatur °C", Feld::Zahl, 0, 9999}, {u"Heizwert", u"Heizwert KWh", Feld::Zahl, 0, 9999},
};
const Feld kWohnungsFelder[] = {
    {u"WohnungNr", u"Wohnung-Nr", Feld::Text},     {u"Suchname", u"Suchname", Feld::Text},
    {u"Lage im Objekt", u"Lage im Objekt", Feld::Text}, {u"Wohnfläche", u"Wohnfläche", Feld::Zahl, 0, 1e6},
    {u"Heizfläche", u"Heizfläche", Feld::Zahl, 0, 1e6}, {u"Miteigentumsanteil", u"Miteigentumsanteil", Feld::Zahl, 0, 1e9},
    {u"Rücklagenanteil", u"Rücklagenanteil", Feld::Zahl, 0, 1e9}, {u"Zimmer", u"Zimmer", Feld::Ganzzahl, 0, 999},
    {u"Garagen", u"Garagen", Feld::Ganzzahl, 0, 999}, {u"Stellplätze", u"Stellplätze", Feld::Ganzzahl, 0, 999},
    {u"Stockwerk", u"Stockwerk", Feld::Ganzzahl, -9, 999}, {u"Mietspiegel", u"Mietspiegel", Feld::Zahl, 0, 1e6},
    {u"Bemerkung", u"Bemerkung", Feld::Text},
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
    setWindowTitle(QStringLiteral("Gebäudeverwaltung"));
    aufbauen();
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
    m_band = new QToolBar(this);
    m_band->setObjectName(QStringLiteral("mitb"));
    struct Werkzeug {
        const char16_t* name;
        const char16_t* text;
        const char16_t* tipp;
        QKeySequence taste;
    };
    const Werkzeug werkzeuge[] = {
        {u"Neu", u"Neu<F9>", u"Neues Gebäude erzeugen", QKeySequence(Qt::Key_F9)},
        {u"Löschen", u"&Löschen", u"Das aktuelle Gebäude löschen", QKeySequence(Qt::ALT | Qt::Key_L)},
        {u"Suchen", u"Suche<F3>", u"Datensuche aufrufen", QKeySequence(Qt::Key_F3)},
        {u"Drucken", u"&Drucken", u"Aktuellen Datensatz einzeln ausdrucken", QKeySequence(Qt::ALT | Qt::Key_D)},
        {u"Listen", u"Lis&ten", u"Aktuelle Daten als Liste ausdrucken", QKeySequence(Qt::ALT | Qt::Key_T)},
        {u"OPBuchen", u"&OP's", u"OP-Buchungen für das aktuelle Gebäude vornehmen", QKeySequence(Qt::ALT | Qt::Key_O)},
        {u"Verbrauch", u"&Verbrauch", u"Verbrauchsdaten eingeben", QKeySequence(Qt::ALT | Qt::Key_V)},
        {u"Schlüssel", u"&Schlüssel", u"Zeitabhängige Umlageschlüssel eingeben", QKeySequence(Qt::ALT | Qt::Key_S)},
        {u"Erhöhen", u"Er&höhen", u"Erhöhungs-Assistent für Miete/Hausgeld etc. aufrufen", QKeySequence(Qt::ALT | Qt::Key_H)},
        {u"Grafik", u"&Grafik", u"Grafik für das aktuelle Gebäude ausgeben", QKeySequence(Qt::ALT | Qt::Key_G)},
        {u"Schließen", u"Schließen", u"Arbeitsfenster schließen", QKeySequence()},
    };
    for (const Werkzeug& w : werkzeuge) {
        QAction* a = m_band->addAction(QString::fromUtf16(w.text));
        a->setObjectName(QString::fromUtf16(w.name));
        a->setToolTip(QString::fromUtf16(w.tipp));
        a->setShortcut(w.taste);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        const QString name = a->objectName();
        connect(a, &QAction::triggered, this, [this, name] { befehl(name); });
    }
    haupt->addWidget(m_band);

    auto* teiler = new QSplitter(Qt::Horizontal, this);
    auto* links = new QSplitter(Qt::Vertical, teiler);
    TDBGrid1 = neuesGrid(links, QStringLiteral("TDBGrid1"), {QStringLiteral("Gebäude-Nr"), QStringLiteral("Suchname"), QStringLiteral("Ort")});
    TDBGrid2 = neuesGrid(links, QStringLiteral("TDBGrid2"), {QStringLiteral("Wohnung-Nr"), QStringLiteral("Suchname")});
    connect(TDBGrid1, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
        if (!m_laden && z != alt) gebaeudeGewechselt();
    });
    connect(TDBGrid2, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
        if (!m_laden && z != alt) wohnungGewechselt();
    });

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
        m_uebersichtSumme[k] = new QLabel(belegung);
        m_uebersichtSumme[k]->setObjectName(QStringLiteral("Summe_%1").arg(k));
        m_uebersichtSumme[k]->setAlignment(Qt::AlignRight);
        bl->addWidget(m_uebersicht[k]);
        bl->addWidget(m_uebersichtSumme[k]);
    }
    C1Tab2[0]->addTab(belegung, QStringLiteral("Belegung"));
    auto* op = new QWidget;
    auto* ol = new QVBoxLayout(op);
    m_offenePosten = neuesGrid(op, QStringLiteral("TDBGrid3_20"),
                               {QStringLiteral("Konto"), QStringLiteral("Name"), QStringLiteral("Vorgang"), QStringLiteral("Art"),
                                QStringLiteral("Mahnstufe"), QStringLiteral("Offen")});
    m_offenePostenSumme = new QLabel(op);
    m_offenePostenSumme->setAlignment(Qt::AlignRight);
    ol->addWidget(m_offenePosten);
    ol->addWidget(m_offenePostenSumme);
    C1Tab2[0]->addTab(op, QStringLiteral("Offene Posten"));
    m_schluessel = neuesGrid(nullptr, QStringLiteral("TDBGrid3_21"), {QStringLiteral("Wohnung")});
    C1Tab2[0]->addTab(m_schluessel, QStringLiteral("Umlageschlüssel"));

    // Building and flat records.
    auto formular = [this](const Feld* felder, int anzahl, QList<QLineEdit*>& liste, const QString& vorsilbe) {
        auto* seite = new QWidget;
        auto* form = new QFormLayout(seite);
        for (int i = 0; i < anzahl; ++i) {
            auto* f = new QLineEdit(seite);
            f->setObjectName(vorsilbe + QString::fromUtf16(felder[i].name));
            f->setProperty("feld", QString::fromUtf16(felder[i].name));
            f->setProperty("art", int(felder[i].art));
            f->setProperty("min", felder[i].min);
            f->setProperty("max", felder[i].max);
            if (felder[i].art != Feld::Text) f->setAlignment(Qt::AlignRight);
            f->installEventFilter(this);
            connect(f, &QLineEdit::editingFinished, this, [this, f] { feldSpeichern(f); });
            form->addRow(QString::fromUtf16(felder[i].beschriftung), f);
            liste << f;
        }
        return seite;
    };
    // Extra values: grids 12 and 13 hold the definitions, 14 and 15 the current flat's values.
    const char16_t* zusatzTitel[4] = {u"Freie Umlageschlüssel", u"Freie Zusatzinfos", u"Umlageschlüssel", u"Zusatzinfos"};
    for (int i = 0; i < 4; ++i) {
        m_zusatz[i] = neuesGrid(nullptr, QStringLiteral("TDBGrid3_%1").arg(12 + i),
                                i < 2 ? QStringList{QString::fromUtf16(zusatzTitel[i])}
                                      : QStringList{QString::fromUtf16(zusatzTitel[i]), QStringLiteral("Wert")});
        m_zusatz[i]->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        m_zusatz[i]->setSelectionBehavior(QAbstractItemView::SelectItems);
        m_zusatz[i]->installEventFilter(this);
        connect(m_zusatz[i], &QTableWidget::cellChanged, this, [this, i](int z, int) {
            if (m_laden) return;
            if (i < 2) definitionGeaendert(i, z);
            else wertGeaendert(i, z);
        });
    }
    auto* gebaeudeAllgemein = formular(kGebaeudeFelder, int(std::size(kGebaeudeFelder)), m_gebaeudeFelder, QStringLiteral("Objekt."));
    static_cast<QFormLayout*>(gebaeudeAllgemein->layout())->addRow(m_zusatz[0]);
    static_cast<QFormLayout*>(gebaeudeAllgemein->layout())->addRow(m_zusatz[1]);
    C1Tab2[1]->addTab(gebaeudeAllgemein, QStringLiteral("Allgemeines"));
    C1Tab2[1]->addTab(formular(kHeizungsFelder, int(std::size(kHeizungsFelder)), m_gebaeudeFelder, QStringLiteral("Objekt.")),
                      QStringLiteral("Heizung"));
    auto* briefe = new QWidget;
    auto* brl = new QVBoxLayout(briefe);
    auto* optionen = new QHBoxLayout;
    optionen->addWidget(new QLabel(QStringLiteral("Neuer Brief mit Einbindung dieser Adressen:"), briefe));
    m_briefAn = new QButtonGroup(briefe);
    const QStringList an{QStringLiteral("Aktuelle &Eigentümer"), QStringLiteral("Aktuelle &Mieter")};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(an[i], briefe);
        r->setObjectName(QStringLiteral("BriefAn_%1").arg(i));
        m_briefAn->addButton(r, i);
        optionen->addWidget(r);
    }
    m_briefAn->button(0)->setChecked(true);
    m_briefKnopf = new QPushButton(QStringLiteral("Neuer Brief"), briefe);
    m_briefKnopf->setObjectName(QStringLiteral("Command1_0"));
    connect(m_briefKnopf, &QPushButton::clicked, this, &Gebaeude::gebaeudeBrief);
    optionen->addWidget(m_briefKnopf);
    brl->addLayout(optionen);
    m_historieGebaeude = neuesGrid(briefe, QStringLiteral("TDBGrid3_19"),
                                   {QStringLiteral("Datum"), QStringLiteral("Bemerkung"), QStringLiteral("Kategorie"), QStringLiteral("Verfasser")});
    m_historieGebaeude->installEventFilter(this);
    brl->addWidget(m_historieGebaeude);
    m_zeigen[1] = new QPushButton(QStringLiteral("Brief anzeigen"), briefe);
    m_zeigen[1]->setObjectName(QStringLiteral("Command1_19"));
    connect(m_zeigen[1], &QPushButton::clicked, this, [this] { briefZeigen(m_historieGebaeude); });
    brl->addWidget(m_zeigen[1], 0, Qt::AlignRight);
    C1Tab2[1]->addTab(briefe, QStringLiteral("Briefe"));

    auto* wohnung = formular(kWohnungsFelder, int(std::size(kWohnungsFelder)), m_wohnungsFelder, QStringLiteral("Wohnung."));
    m_mieteProQm = new QLineEdit(wohnung);
    m_mieteProQm->setObjectName(QStringLiteral("MieteProQm"));
    m_mieteProQm->setReadOnly(true);
    m_mieteProQm->setAlignment(Qt::AlignRight);
    static_cast<QFormLayout*>(wohnung->layout())->addRow(QStringLiteral("Miete / m²"), m_mieteProQm);
    static_cast<QFormLayout*>(wohnung->layout())->addRow(m_zusatz[2]);
    static_cast<QFormLayout*>(wohnung->layout())->addRow(m_zusatz[3]);
    C1Tab2[2]->addTab(wohnung, QStringLiteral("Allgemeines"));
    C1Tab2[2]->addTab(zeitlinienSeite({2, 7, 8}), QStringLiteral("Eigentümer"));
    C1Tab2[2]->addTab(zeitlinienSeite({3, 4, 5}), QStringLiteral("Mieter"));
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
    C1Tab2[2]->addTab(kosten, QStringLiteral("Kosten"));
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
    C1Tab2[2]->addTab(verbrauch, QStringLiteral("Verbrauch"));
    auto* wohnungsBriefe = new QWidget;
    auto* wbl = new QVBoxLayout(wohnungsBriefe);
    m_adressen = neuesGrid(wohnungsBriefe, QStringLiteral("TDBGrid3_22"), {QStringLiteral("Nr"), QStringLiteral("Suchname"), QStringLiteral("Art")});
    wbl->addWidget(m_adressen);
    m_adressBrief = new QPushButton(QStringLiteral("Neuen Brief erstellen..."), wohnungsBriefe);
    m_adressBrief->setObjectName(QStringLiteral("Command1_22"));
    connect(m_adressBrief, &QPushButton::clicked, this, &Gebaeude::wohnungsBrief);
    wbl->addWidget(m_adressBrief, 0, Qt::AlignRight);
    m_historieWohnung = neuesGrid(wohnungsBriefe, QStringLiteral("TDBGrid3_18"),
                                  {QStringLiteral("Datum"), QStringLiteral("An"), QStringLiteral("Bemerkung"), QStringLiteral("Kategorie")});
    m_historieWohnung->installEventFilter(this);
    wbl->addWidget(m_historieWohnung);
    m_zeigen[0] = new QPushButton(QStringLiteral("Brief anzeigen"), wohnungsBriefe);
    m_zeigen[0]->setObjectName(QStringLiteral("Command1_18"));
    connect(m_zeigen[0], &QPushButton::clicked, this, [this] { briefZeigen(m_historieWohnung); });
    wbl->addWidget(m_zeigen[0], 0, Qt::AlignRight);
    C1Tab2[2]->addTab(wohnungsBriefe, QStringLiteral("Briefe"));

    teiler->setStretchFactor(0, 1);
    teiler->setStretchFactor(1, 3);
    haupt->addWidget(teiler);

    // Every detail list has the table pop-up on its right mouse button; the letter lists search
    // as the user types, by the remark or the search name.
    for (QTableWidget* g : findChildren<QTableWidget*>())
        if (g->objectName().startsWith(u"TDBGrid3_")) g->viewport()->installEventFilter(this);
    m_adressen->installEventFilter(this);
    m_historieWohnung->setProperty("suchspalte", 2);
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
        m_wechsel[k] = new QPushButton(QStringLiteral("Wechsel ") + wert, seite);
        m_wechsel[k]->setObjectName(QStringLiteral("Command1_%1").arg(k));
        connect(m_wechsel[k], &QPushButton::clicked, this, [this, k] { wechsel(k); });
        l->addWidget(m_wechsel[k], 0, Qt::AlignRight);
    }
    return seite;
}

QAction* Gebaeude::tool(const QString& name) const { return findChild<QAction*>(name); }

void Gebaeude::GebaeudelisteLaden(int positionieren)
{
    m_laden = true;
    TDBGrid1->setRowCount(0);
    try {
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT Nr, GebäudeNr, Suchname, Ort FROM Objekt ORDER BY GebäudeNr ASC, Nr"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int z = TDBGrid1->rowCount();
            TDBGrid1->insertRow(z);
            zeileSetzen(TDBGrid1, z, {rs.Fields(1).Value().toString(), rs.Fields(2).Value().toString(), rs.Fields(3).Value().toString()});
            TDBGrid1->item(z, 0)->setData(Qt::UserRole, rs.Fields(0).Value());
        }
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Lesen der Gebäude!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
    int zeile = TDBGrid1->rowCount() > 0 ? 0 : -1;
    for (int z = 0; z < TDBGrid1->rowCount(); ++z)
        if (TDBGrid1->item(z, 0)->data(Qt::UserRole).toInt() == positionieren) zeile = z;
    TDBGrid1->setCurrentCell(zeile, 0);
    m_laden = false;
    gebaeudeGewechselt();
}

void Gebaeude::gebaeudeGewechselt()
{
    const int z = TDBGrid1->currentRow();
    m_objektNr = z >= 0 && TDBGrid1->item(z, 0) ? TDBGrid1->item(z, 0)->data(Qt::UserRole).toInt() : 0;
    WohnungslisteLaden();
    UebersichtLaden();
}

void Gebaeude::WohnungslisteLaden(int positionieren)
{
    m_laden = true;
    TDBGrid2->setRowCount(0);
    if (m_objektNr > 0) {
        const QString haus = QStringLiteral("(ObjektNr = %1)").arg(m_objektNr);
        m_wohnungBedingung = haus;
        if (!m_wohnungSuche.suchsql.trimmed().isEmpty()) m_wohnungBedingung += QStringLiteral(" AND (") + m_wohnungSuche.suchsql + u')';
        const auto lesen = [this](const QString& bedingung) {
            TDBGrid2->setRowCount(0);
            db::Recordset rs = datenbank().OpenRecordset(
                QStringLiteral("SELECT Nr, WohnungNr, Suchname FROM Wohnung WHERE %1 ORDER BY WohnungNr ASC, Nr").arg(bedingung), db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                const int z = TDBGrid2->rowCount();
                TDBGrid2->insertRow(z);
                zeileSetzen(TDBGrid2, z, {rs.Fields(1).Value().toString(), rs.Fields(2).Value().toString()});
                TDBGrid2->item(z, 0)->setData(Qt::UserRole, rs.Fields(0).Value());
            }
        };
        try {
            lesen(m_wohnungBedingung);
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler beim Lesen der Wohnungen!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
            // The building's own flats without the search; a second failure is not reported.
            m_wohnungBedingung = haus;
            vb::weiterBeiFehler([&] { lesen(haus); });
        }
    }
    int zeile = TDBGrid2->rowCount() > 0 ? 0 : -1;
    for (int z = 0; z < TDBGrid2->rowCount(); ++z)
        if (TDBGrid2->item(z, 0)->data(Qt::UserRole).toInt() == positionieren) zeile = z;
    TDBGrid2->setCurrentCell(zeile, 0);
    m_laden = false;
    wohnungGewechselt();
}

void Gebaeude::wohnungGewechselt()
{
    const int z = TDBGrid2->currentRow();
    m_wohnungNr = z >= 0 && TDBGrid2->item(z, 0) ? TDBGrid2->item(z, 0)->data(Qt::UserRole).toInt() : 0;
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
            if (i >= 2) name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            g->setItem(z, 0, name);
            if (i >= 2) {
                const QVariant w = werte[z].Wert;
                auto* wert = new QTableWidgetItem(vb::IsNull(w) ? QString()
                                                                : art == QLatin1Char('U') ? QLocale(QLocale::German).toString(vb::CDbl(w))
                                                                                          : w.toString());
                if (art == QLatin1Char('U')) wert->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (m_wohnungNr <= 0) wert->setFlags(wert->flags() & ~Qt::ItemIsEditable);
                g->setItem(z, 1, wert);
            }
        }
        if (i < 2) {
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
    if (name.isEmpty() && nr == 0) return;
    try {
        if (name.isEmpty()) ui::MsgBox(QStringLiteral("Bitte geben Sie eine Bezeichnung ein."), ui::vbOKOnly);
        else ZusatzwertDefinieren(datenbank(), nr, grid == 0 ? QLatin1Char('U') : QLatin1Char('I'), name);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Speichern!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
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
    if (!gelesen) {
        ui::MsgBox(QStringLiteral("Bitte geben Sie eine Zahl ein."), ui::vbOKOnly + ui::vbExclamation);
    } else {
        try {
            ZusatzwertSpeichern(datenbank(), name->data(Qt::UserRole).toInt(), m_wohnungNr, art, *gelesen);
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler beim Speichern!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        }
    }
    ZusatzwerteLaden();
    if (art == QLatin1Char('U')) UebersichtLaden();
}

void Gebaeude::definitionLoeschen(int grid)
{
    const int z = m_zusatz[grid]->currentRow();
    QTableWidgetItem* item = z >= 0 ? m_zusatz[grid]->item(z, 0) : nullptr;
    if (!item || item->data(Qt::UserRole).toInt() <= 0) return;
    if (ui::MsgBox(QStringLiteral("Möchten Sie \"%1\" mit den Werten aller Wohnungen wirklich löschen?").arg(item->text()),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, windowTitle())
        != ui::vbYes)
        return;
    try {
        ZusatzwertDefinitionLoeschen(datenbank(), item->data(Qt::UserRole).toInt());
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Löschen!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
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
        m_uebersichtSumme[k]->clear();
        g->setProperty("fusszeile", QVariant());
        if (m_objektNr <= 0) continue;
        try {
            const auto zeilen = BelegungsUebersicht(datenbank(), m_objektNr, k == 1);
            g->setRowCount(int(zeilen.size()));
            for (int z = 0; z < zeilen.size(); ++z) {
                const UebersichtZeile& u = zeilen[z];
                zeileSetzen(g, z, {u.Suchname, u.Seit.toString(kDatum), u.Person, u.Seit2.toString(kDatum), geld(u.Wert)}, {4});
                if (k == 1 && u.Leerstand)
                    for (int s = 0; s < 5; ++s) g->item(z, s)->setForeground(QColor(255, 0, 0));
            }
            const vb::Currency summe = Summe(zeilen);
            const QString text = summe == vb::Currency() ? QString() : geld(summe);
            m_uebersichtSumme[k]->setText(text.isEmpty() ? QString() : QStringLiteral("Summe  ") + text);
            g->setProperty("fusszeile", QStringList{QString(), QString(), QString(), QStringLiteral("Summe"), text});
        } catch (const vb::NummerFehler&) {
            g->setRowCount(0);   // a list that cannot be read stays empty
        }
    }
    m_offenePosten->setRowCount(0);
    m_offenePostenSumme->clear();
    m_offenePosten->setProperty("fusszeile", QVariant());
    try {
        const auto posten = m_objektNr > 0 ? OffenePosten(datenbank(), m_objektNr) : QList<OffenerPosten>();
        m_offenePosten->setRowCount(int(posten.size()));
        vb::Currency summe;
        for (int z = 0; z < posten.size(); ++z) {
            const OffenerPosten& p = posten[z];
            zeileSetzen(m_offenePosten, z,
                        {p.OPKontoNr, p.Suchname, p.VorgangsNr, p.OPHausvorgang, QString::number(p.Mahnstufe), geld(p.Rest)}, {4, 5});
            summe += p.Rest;
        }
        if (summe != vb::Currency()) m_offenePostenSumme->setText(QStringLiteral("Summe  ") + geld(summe));
        m_offenePosten->setProperty("fusszeile", QStringList{QString(), QString(), QString(), QStringLiteral("Summe"), QString(),
                                                             summe == vb::Currency() ? QString() : geld(summe)});
    } catch (const vb::NummerFehler&) {
        m_offenePosten->setRowCount(0);
    }
    m_schluessel->setRowCount(0);
    try {
        const Schluesseltabelle t = m_objektNr > 0 ? Umlageschluessel(datenbank(), m_objektNr) : Schluesseltabelle{};
        m_schluessel->setColumnCount(int(t.spalten.size()) + 1);
        m_schluessel->setHorizontalHeaderLabels(QStringList{QStringLiteral("Wohnung")} + t.spalten);
        m_schluessel->setRowCount(int(t.wohnungen.size()) + (t.wohnungen.isEmpty() ? 0 : 1));
        QList<double> summen(t.spalten.size(), 0.0);
        for (int z = 0; z < t.wohnungen.size(); ++z) {
            QStringList texte{t.wohnungen[z]};
            for (int s = 0; s < t.werte[z].size(); ++s) {
                const QVariant w = t.werte[z][s];
                texte << (vb::IsNull(w) ? QString() : QLocale(QLocale::German).toString(vb::CDbl(w)));
                if (!vb::IsNull(w)) summen[s] += vb::CDbl(w);
            }
            QList<int> rechts;
            for (int s = 1; s <= t.spalten.size(); ++s) rechts << s;
            zeileSetzen(m_schluessel, z, texte, rechts);
        }
        if (!t.wohnungen.isEmpty()) {
            QStringList fuss{QStringLiteral("Summe")};
            for (double s : summen) fuss << (s == 0 ? QString() : QLocale(QLocale::German).toString(s));
            QList<int> rechts;
            for (int s = 1; s <= t.spalten.size(); ++s) rechts << s;
            zeileSetzen(m_schluessel, int(t.wohnungen.size()), fuss, rechts);
        }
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
        m_mieteProQm->setText(proQm ? QLocale(QLocale::German).toString(*proQm, 'f', 2) + QStringLiteral(" EUR/m²") : QString());
    } else {
        m_mieteProQm->clear();
    }
    mieterVerbrauchLaden();
}

void Gebaeude::historieLaden()
{
    const auto fuellen = [](QTableWidget* g, const QList<HistorieZeile>& zeilen, bool wohnung) {
        g->setRowCount(int(zeilen.size()));
        for (int z = 0; z < zeilen.size(); ++z) {
            const HistorieZeile& h = zeilen[z];
            zeileSetzen(g, z, wohnung ? QStringList{h.Datum.toString(kDatum), h.Person, h.Bemerkung, h.Kategorie}
                                      : QStringList{h.Datum.toString(kDatum), h.Bemerkung, h.Kategorie, h.Verfasser});
            g->item(z, 0)->setData(Qt::UserRole, h.Nr);
        }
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

void Gebaeude::felderLaden()
{
    const auto laden = [](const QList<QLineEdit*>& felder, const QString& tabelle, int nr) {
        db::Recordset rs;
        if (nr > 0) rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Nr = %2").arg(tabelle).arg(nr), db::dbOpenSnapshot);
        for (QLineEdit* f : felder) {
            QString text;
            if (rs && !rs.Eof()) {
                const QVariant w = rs.Fields(f->property("feld").toString()).Value();
                if (!vb::IsNull(w)) text = f->property("art").toInt() == 2 ? QLocale(QLocale::German).toString(vb::CDbl(w)) : w.toString();
            }
            f->setText(text);
            f->setModified(false);
        }
    };
    try {
        laden(m_gebaeudeFelder, QStringLiteral("Objekt"), m_objektNr);
        laden(m_wohnungsFelder, QStringLiteral("Wohnung"), m_wohnungNr);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Lesen des Datensatzes!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
}

void Gebaeude::feldSpeichern(QLineEdit* feld)
{
    if (!feld->isModified()) return;
    const bool gebaeude = m_gebaeudeFelder.contains(feld);
    const int nr = gebaeude ? m_objektNr : m_wohnungNr;
    if (nr <= 0) return;
    const QString name = feld->property("feld").toString();
    const int art = feld->property("art").toInt();
    QVariant wert;
    const QString text = feld->text().trimmed();
    if (art == 0) {
        if (!text.isEmpty()) wert = text;
    } else if (!text.isEmpty()) {
        bool ok = false;
        const double d = QLocale(QLocale::German).toDouble(text, &ok);
        const double min = feld->property("min").toDouble(), max = feld->property("max").toDouble();
        if (!ok || d < min || d > max || (art == 1 && d != std::floor(d))) {
            ui::MsgBox(QStringLiteral("Der Wert für \"%1\" muss eine Zahl von %2 bis %3 sein.")
                           .arg(name, QLocale(QLocale::German).toString(min), QLocale(QLocale::German).toString(max)),
                       ui::vbOKOnly + ui::vbExclamation);
            feld->setFocus();
            return;
        }
        wert = art == 1 ? QVariant(qint64(d)) : QVariant(d);
    }
    try {
        // An emptied number is stored as Null, not as 0.
        datenbank().Execute(QStringLiteral("UPDATE %1 SET [%2] = %3 WHERE Nr = %4")
                                .arg(gebaeude ? QStringLiteral("Objekt") : QStringLiteral("Wohnung"), name, db::sql::literal(wert))
                                .arg(nr),
                            db::dbFailOnError);
        feld->setModified(false);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Speichern!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        felderLaden();
        return;
    }
    if (name == u"Suchname" || name == u"GebäudeNr" || name == u"WohnungNr" || name == u"Ort") {
        const int w = m_wohnungNr;
        if (gebaeude) GebaeudelisteLaden(m_objektNr);
        WohnungslisteLaden(w);
    }
    if (name == u"Wohnfläche") ZeitlinienLaden();
    // Hot water and heating share the heating costs: the other gets 100 minus the value.
    if ((name == u"Brauchwasserprozent" || name == u"Heizungprozent") && !m_partner && wert.isValid()) {
        const QString partnerName = name == u"Brauchwasserprozent" ? QStringLiteral("Heizungprozent") : QStringLiteral("Brauchwasserprozent");
        if (auto* partner = findChild<QLineEdit*>(QStringLiteral("Objekt.") + partnerName)) {
            m_partner = true;
            partner->setText(QLocale(QLocale::German).toString(100 - wert.toDouble()));
            partner->setModified(true);
            feldSpeichern(partner);
            m_partner = false;
        }
    }
}

bool Gebaeude::wohnungsSeite() const { return C1Tab1->currentIndex() == 2; }

void Gebaeude::EingabefelderFreigeben()
{
    const bool haus = m_objektNr > 0, wohnung = m_wohnungNr > 0;
    for (QLineEdit* f : m_gebaeudeFelder) f->setEnabled(haus);
    for (QLineEdit* f : m_wohnungsFelder) f->setEnabled(wohnung);
    m_mieteProQm->setEnabled(wohnung);
    for (int k = 2; k <= 9; ++k)
        if (m_wechsel[k]) m_wechsel[k]->setEnabled(wohnung);
    // The building letter follows the flats of the building, not the addresses of one flat.
    m_briefKnopf->setEnabled(haus && TDBGrid2->rowCount() > 0);
    m_adressBrief->setEnabled(m_adressen->rowCount() > 0);
    m_zeigen[0]->setEnabled(m_historieWohnung->rowCount() > 0);
    m_zeigen[1]->setEnabled(m_historieGebaeude->rowCount() > 0);
    C1Tab1->setTabEnabled(2, haus);
    if (!haus && C1Tab1->currentIndex() == 2) C1Tab1->setCurrentIndex(0);
    tool(QStringLiteral("Löschen"))->setEnabled(wohnungsSeite() ? wohnung : haus);
    tool(QStringLiteral("Neu"))->setToolTip(wohnungsSeite() ? QStringLiteral("Neue Wohnung erzeugen") : QStringLiteral("Neues Gebäude erzeugen"));
    tool(QStringLiteral("Löschen"))->setToolTip(wohnungsSeite() ? QStringLiteral("Die aktuelle Wohnung löschen")
                                                                : QStringLiteral("Das aktuelle Gebäude löschen"));
    tool(QStringLiteral("Erhöhen"))->setEnabled(wohnung);
    tool(QStringLiteral("Drucken"))->setEnabled(haus || wohnung);
    tool(QStringLiteral("Listen"))->setEnabled(haus || wohnung);
    tool(QStringLiteral("Grafik"))->setEnabled(wohnung && grafikAnzeigen());
    // The consumption windows need a tenant of the flat; the readings also a meter of the flat.
    const bool mieter = wohnung && m_linie[3] && m_linie[3]->rowCount() > 0;
    const auto& vf = verbrauchsfenster();
    m_verbrauchKnopf[0]->setEnabled(mieter && bool(vf.zeitUmlagen));
    m_verbrauchKnopf[1]->setEnabled(wohnung && bool(vf.verbrauchsstellen));
    m_verbrauchKnopf[2]->setEnabled(mieter && m_verbrauchsstellen->rowCount() > 0 && bool(vf.verbrauchswerte));
    tool(QStringLiteral("Verbrauch"))->setEnabled(m_verbrauchKnopf[2]->isEnabled());
    tool(QStringLiteral("Schlüssel"))->setEnabled(m_verbrauchKnopf[0]->isEnabled());
    tool(QStringLiteral("Suchen"))->setEnabled(haus);
    // The automatic open-item postings need the building's flats and their window.
    tool(QStringLiteral("OPBuchen"))->setEnabled(TDBGrid2->rowCount() > 0 && bool(opAutomatik()));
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
    const auto zahl = [](const QVariant& v) { return v.isValid() ? QLocale(QLocale::German).toString(v.toDouble(), 'g', 15) : QString(); };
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
                         w.Wert.isValid() ? QLocale(QLocale::German).toString(w.Wert.toDouble(), 'g', 15) : QString()},
                        {5});
            if (w.Mieter == u"Leerstand")
                for (int s = 0; s < 6; ++s) m_zeitwerte->item(i, s)->setForeground(QColor(255, 0, 0));
        }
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
    QAction* a = tool(name);
    if (!a || !a->isEnabled()) return;
    if (name == u"Neu") neu();
    else if (name == u"Löschen") loeschen();
    else if (name == u"Erhöhen") erhoehen();
    else if (name == u"Suchen") suchen();
    else if (name == u"Verbrauch") verbrauchsfensterOeffnen(17);
    else if (name == u"Schlüssel") verbrauchsfensterOeffnen(10);
    else if (name == u"Schließen") close();
    else if (name == u"OPBuchen" && opAutomatik() && m_objektNr > 0) {
        opAutomatik()(this, font(), m_objektNr);
        QCoreApplication::processEvents();
        UebersichtLaden();
    }
    else if (name == u"Grafik" && grafikAnzeigen() && m_objektNr > 0) {
        try {
            grafikAnzeigen()(GrafikWerte(datenbank(), m_objektNr), windowTitle(),
                             m_gebaeudeFelder.size() > 1 ? m_gebaeudeFelder[1]->text() : QString());
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        }
    }
    else if (name == u"Drucken" || name == u"Listen") {
        // The current record prints as a list of one row, so one report file serves both.
        DruckParameter().ProjektartVorgabe = druck::LL_PROJECT_LIST;
        DruckParameter().AlleReportarten = name == u"Listen";
        const bool wohnung = wohnungsSeite();
        const bool einzeln = name == u"Drucken";
        const QString sql = wohnung ? (einzeln ? QStringLiteral("SELECT * FROM Wohnung WHERE Nr = %1").arg(m_wohnungNr)
                                               : QStringLiteral("SELECT * FROM Wohnung WHERE ObjektNr = %1 ORDER BY WohnungNr").arg(m_objektNr))
                                    : (einzeln ? QStringLiteral("SELECT * FROM Objekt WHERE Nr = %1").arg(m_objektNr)
                                               : QStringLiteral("SELECT * FROM Objekt ORDER BY GebäudeNr"));
        try {
            db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
            if (rs.Eof()) {
                ui::MsgBox(QStringLiteral("Es sind leider keine Daten zum Ausdruck vorhanden."), ui::vbOKOnly,
                           QStringLiteral("Torvala ") + windowTitle());
                TDBGrid1->setFocus();
                return;
            }
            if (berichte::ReportAuswahlDialog(wohnung ? QStringLiteral("Wohnung") : QStringLiteral("Gebäude"))) return;   // cancelled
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
            const int zb = TDBGrid1->currentRow();
            const QString gebaeudeNr = zb >= 0 && TDBGrid1->item(zb, 0) ? TDBGrid1->item(zb, 0)->text() : QString();
            const QString gebaeudeName = zb >= 0 && TDBGrid1->item(zb, 1) ? TDBGrid1->item(zb, 1)->text() : QString();
            if (!wohnung || einzeln) {
                text(QStringLiteral("Gebäude.FreieUmlageschlüssel"), zeilen(m_zusatz[0], 0));
                text(QStringLiteral("Gebäude.FreieZusatzinfos"), zeilen(m_zusatz[1], 0));
            }
            if (wohnung) {
                text(QStringLiteral("Gebäude.Nr"), gebaeudeNr);
                text(QStringLiteral("Gebäude.Suchname"), gebaeudeName);
            }
            if (wohnung && einzeln) {
                text(QStringLiteral("Wohnung.FreieUmlageschlüssel"), zeilen(m_zusatz[2], 1));
                text(QStringLiteral("Wohnung.FreieZusatzinfos"), zeilen(m_zusatz[3], 1));
            }
            MandantVariablenAnfuegen(v);
            berichte::ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien,
                                     this, nullptr, QString());
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        }
    }
}

void Gebaeude::neu()
{
    if (wohnungsSeite() && m_objektNr > 0) {
        const int nr = WohnungNeu(datenbank(), m_objektNr);
        if (nr <= 0) return;
        WohnungslisteLaden(nr);
        UebersichtLaden();
        C1Tab1->setCurrentIndex(2);
        C1Tab2[2]->setCurrentIndex(0);
        if (!m_wohnungsFelder.isEmpty()) m_wohnungsFelder.first()->setFocus();
        return;
    }
    const int nr = GebaeudeNeu(datenbank());
    if (nr <= 0) return;
    GebaeudelisteLaden(nr);
    C1Tab1->setCurrentIndex(1);
    C1Tab2[1]->setCurrentIndex(0);
    if (!m_gebaeudeFelder.isEmpty()) m_gebaeudeFelder.first()->setFocus();
}

void Gebaeude::loeschen()
{
    const bool wohnung = wohnungsSeite();
    QTableWidget* liste = wohnung ? TDBGrid2 : TDBGrid1;
    const int z = liste->currentRow();
    if (z < 0) return;
    const int nr = wohnung ? m_wohnungNr : m_objektNr;
    const int anhaenge = wohnung ? AnhaengeDerWohnung(datenbank(), nr) : 0;
    if (ui::MsgBox(LoeschFrage(!wohnung, liste->item(z, 0)->text(), liste->item(z, 1)->text(), anhaenge),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Torvala ") + windowTitle())
        != ui::vbYes)
        return;
    if (wohnung) {
        if (WohnungLoeschen(datenbank(), nr)) WohnungslisteLaden();
        UebersichtLaden();
    } else if (GebaeudeLoeschen(datenbank(), nr)) {
        GebaeudelisteLaden();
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
    ZeitlinienLaden();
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
    a.basisname = QStringLiteral("GebäudeBrief");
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
    a.basisname = QStringLiteral("WohnungBrief");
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
    ui::Sanduhr sanduhr;
    ui::StatusText(QStringLiteral("Es wird gesucht..."));
    WohnungslisteLaden(m_wohnungNr);
    UebersichtLaden();
    ui::StatusText(QString());
}

void Gebaeude::sucheAus()
{
    m_wohnungSuche = gridkit::SucheZuruecksetzen(m_wohnungSuche);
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
            for (int z = 0; z < TDBGrid2->rowCount(); ++z)
                if (TDBGrid2->item(z, 0)->data(Qt::UserRole).toInt() == nr) TDBGrid2->setCurrentCell(z, 0);
            TDBGrid2->selectRow(TDBGrid2->currentRow());
        }
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Suchen!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
    TDBGrid2->setFocus();
}

void Gebaeude::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    Kontextmenue();
}

void Gebaeude::Kontextmenue()
{
    auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    const bool haus = m_objektNr > 0;
    const bool sperre = programm().ProgrammOptionen.LoeschsperreStammdaten;
    const bool suche = !m_wohnungSuche.suchsql.trimmed().isEmpty();
    const QStringList eintraege{QStringLiteral("Drucken;Drucken;") + (haus ? QString() : QStringLiteral("1")), QString(), QString(),
                                QStringLiteral("Suchmenü aufrufen;Suchen;") + (haus ? QString() : QStringLiteral("1")),
                                QStringLiteral("Suche ausschalten;;") + (suche ? QString() : QStringLiteral("1")), QString(), QString(),
                                QStringLiteral("Neuen Datensatz erstellen;Neu"), QString(),
                                QStringLiteral("Aktuellen Datensatz löschen;Löschen;") + (!haus || sperre ? QStringLiteral("1") : QString()),
                                QString(), QString(),
                                QStringLiteral("Symbolleiste ausblenden;;;") + (m_band->isVisible() ? QStringLiteral("0") : QStringLiteral("1")),
                                QString(), QString(), QStringLiteral("Zurück;Ende")};
    const int wahl = popup(eintraege, true, this, QString(), 0, 0, -1);
    if (wahl == 1) befehl(QStringLiteral("Drucken"));
    else if (wahl == 4) befehl(QStringLiteral("Suchen"));
    else if (wahl == 5) sucheAus();
    else if (wahl == 8) befehl(QStringLiteral("Neu"));
    else if (wahl == 10 && !sperre) befehl(QStringLiteral("Löschen"));
    else if (wahl == 13) m_band->setVisible(!m_band->isVisible());
}

void Gebaeude::tabellenMenue(QTableWidget* grid)
{
    auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    const int wahl = popup({QStringLiteral("Tabelle ausdrucken;Drucken"), QStringLiteral("Abbruch;Ende")}, true, nullptr,
                           QStringLiteral("Tabellen-Funktionen"), 0, 0, -1);
    if (wahl == 1) {
        const auto name = [](QTableWidget* liste) {
            const int z = liste->currentRow();
            return z >= 0 && liste->item(z, 1) ? liste->item(z, 1)->text() : QString();
        };
        const int nr = grid->objectName().mid(9).toInt();
        QString titel;
        if (nr == 12 || nr == 13) titel = QStringLiteral("Alle Gebäude, alle Wohnungen");
        else if (nr == 0 || nr == 1 || nr == 19 || nr == 20 || nr == 21) titel = QStringLiteral("Gebäude: ") + name(TDBGrid1);
        else titel = QStringLiteral("Gebäude: ") + name(TDBGrid1) + QStringLiteral("   Wohnung: ") + name(TDBGrid2);
        TabelleDrucken(grid, titel, grid->property("fusszeile").toStringList());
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
    BriefhistorieLoeschen(datenbank(), grid->item(z, 0)->data(Qt::UserRole).toInt(), programm().ProgrammVerzeichnis + QStringLiteral("Historie"));
    historieLaden();
}

bool Gebaeude::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::ContextMenu || e->type() == QEvent::MouseButtonRelease) {
        auto* grid = qobject_cast<QTableWidget*>(o->parent());
        if (grid && o == grid->viewport() && grid->objectName().startsWith(u"TDBGrid3_")) {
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
        if ((o == m_zusatz[0] || o == m_zusatz[1]) && k->key() == Qt::Key_Delete) {
            definitionLoeschen(o == m_zusatz[0] ? 0 : 1);
            return true;
        }
        if ((o == m_historieGebaeude || o == m_historieWohnung) && k->key() == Qt::Key_Delete) {
            historieLoeschen(static_cast<QTableWidget*>(o));
            return true;
        }
        const QString text = k->text();
        if ((o == m_historieGebaeude || o == m_historieWohnung || o == m_adressen) && text.size() == 1
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text[0].unicode() >= 32 && text[0].unicode() <= 255
            && text[0].unicode() != 127) {
            // The grid's own search would move by any column; the letter lists search by theirs.
            buchstabensuche(static_cast<QTableWidget*>(o), text[0]);
            return true;
        }
        if (qobject_cast<QLineEdit*>(o) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Gebaeude::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F5) {
        suchlisteF5();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Gebaeude::closeEvent(QCloseEvent* e)
{
    // A field still being edited is written before the window goes.
    if (auto* f = qobject_cast<QLineEdit*>(focusWidget())) feldSpeichern(f);
    ui::StatusText(QString());
    e->accept();
}

} // namespace gebaeude
