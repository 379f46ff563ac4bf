#include "abrechnung/window/abrgpositionen.h"

#include <QCheckBox>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "abrechnung/intern.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/satzschreiben.h"
#include "core/window/eingabefelder.h"
#include "gridkit/formhilfen.h"
#include "platform/db/database.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/ui/zellpfeile.h"
#include "platform/vb/fehler.h"

namespace abrechnung {

namespace {

const char* const kTextfelder[5] = {"Text", "TextMieterschlüssel1", "TextMieterschlüssel2", "TextEigentümerschlüssel1", "TextEigentümerschlüssel2"};
const char* const kProzentfelder[6] = {"Mieteranteil", "Eigentümeranteil", "Mieteraufteilung1", "Mieteraufteilung2", "Eigentümeraufteilung1",
                                       "Eigentümeraufteilung2"};
const char* const kSchluesselfelder[4] = {"Mieterschlüssel1", "Mieterschlüssel2", "Eigentümerschlüssel1", "Eigentümerschlüssel2"};
const char* const kArtfelder[4] = {"ArtMieterschlüssel1", "ArtMieterschlüssel2", "ArtEigentümerschlüssel1", "ArtEigentümerschlüssel2"};
const char* const kSchalterfelder[3] = {"Heizkosten", "Warmwasserkosten", "MehrhausAnlage"};

QString f(const char* n) { return QString::fromUtf8(n); }

// The text cell's editor holds no more than the field does.
class TextDelegate : public QStyledItemDelegate {
public:
    TextDelegate(int laenge, QObject* eltern) : QStyledItemDelegate(eltern), m_laenge(laenge) {}
    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(eltern, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(m_laenge);
        return w;
    }

private:
    int m_laenge;
};

// A stored share as the inputs take it: Null and the empty text leave the input empty.
QVariant prozentWert(const QVariant& v) { return leer(v) ? QVariant() : QVariant(zahl(v)); }

} // namespace

AbrgPositionen::AbrgPositionen(db::Database& datenbank, int abrechnungsart, QWidget* eltern)
    : QDialog(eltern)
    , m_ablage(datenbank, abrechnungsart)
{
    setObjectName(QStringLiteral("AbrgPositionen"));
    ui::hilfeKontext(this, 909);
    setWindowTitle(QStringLiteral("Abrechnungspositionen bearbeiten ") + m_ablage.Modusname());
    try {
        m_ablage.grundzeilenAnlegen();
    } catch (const std::exception& e) {
        meldenFehler(e);
    }
    aufbauen();
    const QList<int> tabs = Positionsablage::tabs(abrechnungsart);
    for (int t = 0; t < 5; ++t) C1Tab1->setTabEnabled(t, tabs.contains(t));
    PositionenLaden(tabs.front());
    {
        const QSignalBlocker sperre(C1Tab1);
        C1Tab1->setCurrentIndex(tabs.front());
    }
}

AbrgPositionen::~AbrgPositionen() = default;

void AbrgPositionen::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    C1Tab1 = new QTabBar(this);
    C1Tab1->setObjectName(QStringLiteral("C1Tab1"));
    const bool plan = m_ablage.art() == 1;
    for (const QString& t : {plan ? QStringLiteral("Ausgaben(WiPlan)") : QStringLiteral("Ausgaben(Eigentümer/Mieter)"),
                             plan ? QStringLiteral("Einnahmen(WiPlan)") : QStringLiteral("Einnahmen(Eigentümer)"), QStringLiteral("Einnahmen(Mieter)"),
                             QStringLiteral("Rücklagen"), QStringLiteral("Allgemeine Texte")})
        C1Tab1->addTab(t);
    const QStringList tips{QStringLiteral("Positionen für umlagefähige bzw. nicht umlagefähige Kosten"),
                           QStringLiteral("Positionen für Einnahmezeilen") + (m_ablage.art() == 0 ? QStringLiteral(" Eigentümer") : QString()),
                           QStringLiteral("Positionen für Einnahmezeilen Mieter"), QStringLiteral("Spezielle Positionen für die Instandshaltungsrücklage"),
                           QStringLiteral("Allgemeine Texte (Überschriften/Summen) für Abrechnungsbereiche")};
    for (int t = 0; t < 5; ++t) C1Tab1->setTabToolTip(t, tips[t]);
    connect(C1Tab1, &QTabBar::currentChanged, this, [this](int t) {
        if (m_fuellt || t == m_tab) return;
        if (!zeileVerlassen()) {
            const QSignalBlocker sperre(C1Tab1);
            C1Tab1->setCurrentIndex(m_tab);
            return;
        }
        PositionenLaden(t);
    });
    haupt->addWidget(C1Tab1);

    auto* mitte = m_mitte = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    TDBGrid1 = new QTableWidget(0, 2, this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setItemDelegate(new ui::ZahlZelle(TDBGrid1));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->verticalHeader()->hide();
    // A list of rows to choose from: Tab (and Enter, which sends it) goes on to the position's
    // text, not to the next cell.
    TDBGrid1->setTabKeyNavigation(false);
    connect(TDBGrid1, &QTableWidget::currentCellChanged, this, [this](int zeile, int, int alt, int) {
        if (m_fuellt || zeile == m_zeile || zeile < 0) return;
        const qint32 ziel = zeile < int(m_zeilen.size()) ? m_zeilen[std::size_t(zeile)].Nr : 0;
        const bool schreibt = !m_geaendert.isEmpty();
        if (!zeileVerlassen()) {
            zeileWiederMarkieren();
            // A mouse press selects the clicked row after this: the kept row is marked once more.
            QTimer::singleShot(0, this, [this] { zeileWiederMarkieren(); });
            return;
        }
        // A write showed the list as stored: the row chosen is found by its number, and marked
        // once more after the mouse press, whose row may now hold another.
        zeileZeigen(zeileVon(ziel, zeile));
        if (schreibt) QTimer::singleShot(0, this, [this] { zeileWiederMarkieren(); });
    });
    links->addWidget(TDBGrid1, 1);
    Texte = new QTableWidget(0, 2, this);
    Texte->setObjectName(QStringLiteral("TDBGrid2_0"));
    Texte->setHorizontalHeaderLabels({QStringLiteral("Beschreibung"), QStringLiteral("Text")});
    Texte->verticalHeader()->hide();
    Texte->setItemDelegateForColumn(1, new TextDelegate(m_ablage.textLaenge(), Texte));
    connect(Texte, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!m_fuellt && i->column() == 1) textGeaendert(i->row());
    });
    links->addWidget(Texte, 1);
    mitte->addLayout(links, 3);

    auto* eingaben = new QGridLayout;
    int reihe = 0;
    auto zeile = [&](const QString& beschriftung, QWidget* w, int spalte = 0) {
        auto* l = new QLabel(beschriftung, this);
        // A label moves the focus only to a field that takes it itself: a combo's is its edit part.
        auto* c = qobject_cast<ui::TDBCombo*>(w);
        l->setBuddy(c ? c->editFeld() : w);
        eingaben->addWidget(l, reihe, spalte * 2);
        eingaben->addWidget(w, reihe, spalte * 2 + 1);
    };
    for (int i = 0; i < 5; ++i) {
        // The program's text input: Enter moves on as Tab does.
        TDBText1[std::size_t(i)] = new ui::TDBText(this);
        TDBText1[std::size_t(i)]->setObjectName(QStringLiteral("TDBText1_%1").arg(i));
        TDBText1[std::size_t(i)]->setMaxLength(i == 0 ? 100 : 50);
        if (i > 0) TDBText1[std::size_t(i)]->setMinimumWidth(140);
        // Every way the text changes counts, the F4 edit window's text too; a row the editor
        // shows is no change.
        connect(TDBText1[std::size_t(i)], &ui::TDBText::Change, this, [this, i] {
            if (m_fuellt) return;
            const QString t = TDBText1[std::size_t(i)]->text();
            feldGeaendert(f(kTextfelder[i]), t);
            // The list shows the position's text as it is typed.
            if (i == 0 && m_zeile >= 0)
                if (QTableWidgetItem* zelle = TDBGrid1->item(m_zeile, 1)) zelle->setText(t);
        });
    }
    // The shares and splits are the program's number inputs: 0 to 100 or empty, shown as "30 %",
    // without arrows; what lies outside is refused with the range message.
    const QString prozentTags[6] = {QStringLiteral("\\5&Mieter%"), QStringLiteral("\\5&Eigentümer%"), QStringLiteral("\\5&Aufteilung"),
                                    QStringLiteral("Aufteilung für 2.Mieterschlüssel"), QStringLiteral("\\5Au&fteilung"),
                                    QStringLiteral("Aufteilung für 2.Eigentümerschlüssel")};
    for (int i = 0; i < 6; ++i) {
        auto* n = TDBNumber1[std::size_t(i)] = new ui::TDBNumber(this);
        n->setObjectName(QStringLiteral("TDBNumber1_%1").arg(i));
        n->Tag = prozentTags[i];
        n->setMinValue(0);
        n->setMaxValue(100);
        n->Spin().SpinButton = 0;
        BetragsfeldEinrichten(n, -1, false, QStringLiteral("##0.## %"), false);
        n->setMinimumWidth(n->fontMetrics().horizontalAdvance(QStringLiteral("100,00 %")) + 16);
        connect(n, &ui::TDBNumber::Change, this, [this, i] { prozentGeaendert(i); });
        connect(n, &ui::TDBNumber::GotFocus, this, [this, i] {
            const int partner = i % 2 == 0 ? i + 1 : i - 1;
            m_prozentVorher = {m_satz[f(kProzentfelder[i])], m_satz[f(kProzentfelder[partner])]};
        });
        connect(n, &ui::TDBNumber::InvalidRange, this, [n] { ui::ablehnen(n, BereichsfehlerText(n)); });
    }
    m_schluesselListe = new ui::XArrayDB(this);
    for (int i = 0; i < 4; ++i) {
        auto* c = TDBCombo1[std::size_t(i)] = new ui::TDBCombo(this);
        c->setObjectName(QStringLiteral("TDBCombo1_%1").arg(i));
        c->LimitToList = true;
        // A drop-down list: a key is chosen, never typed.
        c->editFeld()->setReadOnly(true);
        const QString koepfe[2] = {QStringLiteral("Schlüssel"), QStringLiteral("Hinweis")};
        for (int k = 0; k < 2; ++k) {
            ui::Column& spalte = c->Columns().Add(k);
            spalte.setCaption(koepfe[k]);
            spalte.HeaderClickSort = false;
        }
        c->HoldFields();
        c->ListField = QStringLiteral("0");
        c->BoundColumn = QStringLiteral("0");
        c->setArray(m_schluesselListe);
        connect(c, &ui::TDBCombo::ItemChange, this, [this, i] {
            if (!m_fuellt) schluesselGewaehlt(i, TDBCombo1[std::size_t(i)]->ListIndex());
        });
        connect(c, &ui::TDBCombo::KeyDown, this, [this, i](int& taste, int shift) { schluesselTaste(i, taste, shift); });
    }
    TDBText1[0]->setToolTip(QStringLiteral("Positionstext"));
    zeile(QStringLiteral("&Text"), TDBText1[0]);
    ++reihe;
    const std::array<const char*, 2> seiten{"Mieter", "Eigentümer"};
    for (int s = 0; s < 2; ++s) {
        zeile(QString::fromUtf8(s == 0 ? "&Mieter%" : "&Eigentümer%"), TDBNumber1[std::size_t(s)]);
        TDBNumber1[std::size_t(s)]->setToolTip(QString::fromUtf8(seiten[std::size_t(s)]) + QStringLiteral("anteil in %"));
        ++reihe;
        for (int k = 0; k < 2; ++k) {
            const int c = s * 2 + k, t = 1 + s * 2 + k, n = 2 + s * 2 + k;
            TDBCombo1[std::size_t(c)]->setToolTip(QStringLiteral("Umlageschlüssel %1.%2anteil").arg(k + 1).arg(QString::fromUtf8(seiten[std::size_t(s)])));
            TDBText1[std::size_t(t)]->setToolTip(QStringLiteral("Alternativer Text für den %1.%2schlüssel").arg(k + 1).arg(QString::fromUtf8(seiten[std::size_t(s)])));
            TDBNumber1[std::size_t(n)]->setToolTip(QStringLiteral("Aufteilung für %1.%2schlüssel in %").arg(k + 1).arg(QString::fromUtf8(seiten[std::size_t(s)])));
            zeile(k == 0 ? (s == 0 ? QStringLiteral("&Umlageschlüssel") : QStringLiteral("Umlage&schlüssel")) : QString(), TDBCombo1[std::size_t(c)]);
            zeile(k == 0 ? (s == 0 ? QStringLiteral("S&chlüsseltext") : QStringLiteral("Sc&hlüsseltext")) : QString(), TDBText1[std::size_t(t)], 1);
            zeile(k == 0 ? (s == 0 ? QStringLiteral("&Aufteilung") : QStringLiteral("Au&fteilung")) : QString(), TDBNumber1[std::size_t(n)], 2);
            ++reihe;
        }
    }
    const QStringList schalter{QStringLiteral("Heizkosten"), QStringLiteral("Warmwasserkosten"), QStringLiteral("Mehrhaus-Anlage")};
    const QStringList schalterTips{QStringLiteral("Wertermittlung Heizkosten gem. Heizkostenabrechnung"),
                                   QStringLiteral("Wertermittlung Warmwasserkosten gem. Heizkostenabrechnung"),
                                   QStringLiteral("Wertermittlung für diese Position auf alle Gebäude beziehen")};
    auto* schalterZeile = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Vx3dCheck1[std::size_t(i)] = new QCheckBox(schalter[i], this);
        Vx3dCheck1[std::size_t(i)]->setObjectName(QStringLiteral("Vx3dCheck1_%1").arg(i));
        Vx3dCheck1[std::size_t(i)]->setToolTip(schalterTips[i]);
        connect(Vx3dCheck1[std::size_t(i)], &QCheckBox::clicked, this, [this, i](bool an) { feldGeaendert(f(kSchalterfelder[i]), an); });
        schalterZeile->addWidget(Vx3dCheck1[std::size_t(i)]);
    }

    auto* konten = new QGridLayout;
    const QStringList kontenTitel{QStringLiteral("Summe aus diesen Konten"), QStringLiteral("Konten ohne Zuweisung")};
    for (int l = 0; l < 2; ++l) {
        KontenListen[std::size_t(l)] = new QListWidget(this);
        KontenListen[std::size_t(l)]->setObjectName(QStringLiteral("TDBGrid2_%1").arg(l + 1));
        auto* titel = new QLabel(kontenTitel[l], this);
        titel->setBuddy(KontenListen[std::size_t(l)]);   // shown and hidden with its list
        konten->addWidget(titel, l * 3, 0);
        konten->addWidget(KontenListen[std::size_t(l)], l * 3 + 1, 0);
        connect(KontenListen[std::size_t(l)], &QListWidget::itemDoubleClicked, this, [this, l] { kontoBewegen(l == 1); });
    }
    const QStringList knoepfe{QStringLiteral("Schließen "), QStringLiteral("Neu"), QStringLiteral("Löschen"), QStringLiteral("Nach unten"),
                              QStringLiteral("Nach oben"), QStringLiteral("Entfernen"), QStringLiteral("Hinzufügen")};
    const QStringList knopfTips{QStringLiteral("Arbeitsfenster schließen"), QStringLiteral("Neuen Positionstext erzeugen"),
                                QStringLiteral("Aktuellen Positionstext löschen"), QStringLiteral("Aktuellen Positionstext nach unten verschieben"),
                                QStringLiteral("Aktuellen Positionstext nach oben verschieben"),
                                QStringLiteral("Aktuelles Konto aus der Summenbildung entfernen"),
                                QStringLiteral("Aktuelles Konto der Summenbildung hinzufügen")};
    for (int i = 0; i < 7; ++i) {
        Command1[std::size_t(i)] = new QPushButton(knoepfe[i], this);
        Command1[std::size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[std::size_t(i)]->setToolTip(knopfTips[i]);
        Command1[std::size_t(i)]->setAutoDefault(false);
    }
    auto* kontoKnoepfe = new QHBoxLayout;
    kontoKnoepfe->addWidget(Command1[5]);
    kontoKnoepfe->addWidget(Command1[6]);
    konten->addLayout(kontoKnoepfe, 2, 0);
    eingaben->addLayout(konten, reihe++, 0, 1, 6);
    // The switches below the accounts, where Tab comes to them after the account lists.
    eingaben->addLayout(schalterZeile, reihe++, 0, 1, 6);
    mitte->addLayout(eingaben, 4);
    haupt->addLayout(mitte, 1);

    auto* unten = new QHBoxLayout;
    for (int i : {1, 2, 3, 4}) unten->addWidget(Command1[std::size_t(i)]);
    unten->addStretch();
    unten->addWidget(Command1[0]);
    haupt->addLayout(unten);

    connect(Command1[0], &QPushButton::clicked, this, &AbrgPositionen::reject);
    connect(Command1[1], &QPushButton::clicked, this, &AbrgPositionen::neu);
    connect(Command1[2], &QPushButton::clicked, this, &AbrgPositionen::loeschen);
    connect(Command1[3], &QPushButton::clicked, this, [this] { verschieben(false); });
    connect(Command1[4], &QPushButton::clicked, this, [this] { verschieben(true); });
    connect(Command1[5], &QPushButton::clicked, this, [this] { kontoBewegen(false); });
    connect(Command1[6], &QPushButton::clicked, this, [this] { kontoBewegen(true); });
    // Tab goes line by line: each side's share, its first key with text and split, its second;
    // the account lists after the owner's last split, then the switches and the buttons.
    const QList<QWidget*> folge{C1Tab1,       TDBGrid1,        Texte,           TDBText1[0],     TDBNumber1[0],   TDBCombo1[0],   TDBText1[1],
                                TDBNumber1[2], TDBCombo1[1],    TDBText1[2],     TDBNumber1[3],   TDBNumber1[1],   TDBCombo1[2],   TDBText1[3],
                                TDBNumber1[4], TDBCombo1[3],    TDBText1[4],     TDBNumber1[5],   KontenListen[0], Command1[5],    Command1[6],
                                KontenListen[1], Vx3dCheck1[0], Vx3dCheck1[1],   Vx3dCheck1[2],   Command1[1],     Command1[2],    Command1[3],
                                Command1[4],   Command1[0]};
    for (qsizetype i = 0; i + 1 < folge.size(); ++i) setTabOrder(folge[i], folge[i + 1]);
    resize(1100, 650);
    for (ui::TDBCombo* c : TDBCombo1) c->installEventFilter(this);
    for (QListWidget* l : KontenListen) l->installEventFilter(this);
    TDBGrid1->installEventFilter(this);
    C1Tab1->installEventFilter(this);
    Texte->installEventFilter(this);
    // Enter moves on only from the inputs, the tab strip and the lists: on a button it presses it.
    ui::enterDruecktKnoepfe(this);
}

void AbrgPositionen::schluesselLaden()
{
    m_schluessel = m_ablage.schluesselliste(m_tab);
    m_schluesselListe->ReDim(0, int(m_schluessel.size()) - 1, 0, 1);
    for (int e = 0; e < int(m_schluessel.size()); ++e) {
        const Schluesseleintrag& eintrag = m_schluessel[std::size_t(e)];
        m_schluesselListe->setValue(e, 0, eintrag.text);
        m_schluesselListe->setValue(e, 1, eintrag.hinweis);
    }
    // Each box holds the longest key of the list whole.
    int laengster = 0;
    for (int e = 0; e < int(m_schluessel.size()); ++e)
        laengster = qMax(laengster, TDBCombo1[0]->editFeld()->fontMetrics().horizontalAdvance(m_schluesselListe->Value(e, 0).toString()));
    for (ui::TDBCombo* c : TDBCombo1) {
        c->ReBind();
        c->MaxDropDownItems = qBound(1, programm().ProgrammOptionen.MaximalZeilenSuchlisten, qMax(1, int(m_schluessel.size())));
        c->setMinimumWidth(laengster + 2 * c->editFeld()->fontMetrics().height() + 16);
    }
}

void AbrgPositionen::PositionenLaden(int tab)
{
    m_tab = tab;
    m_fuellt = true;
    schluesselLaden();
    const bool mieter = tab == 0 || tab == 2, eigentuemer = tab == 0 || tab == 1 || tab == 3, liste = tab <= 3, konten = tab <= 2;
    for (int i : {0, 2, 3}) TDBNumber1[std::size_t(i)]->setVisible(mieter);
    for (int i : {1, 4, 5}) TDBNumber1[std::size_t(i)]->setVisible(eigentuemer);
    for (int i : {0, 1}) TDBCombo1[std::size_t(i)]->setVisible(mieter);
    for (int i : {2, 3}) TDBCombo1[std::size_t(i)]->setVisible(eigentuemer);
    for (int i : {1, 2}) TDBText1[std::size_t(i)]->setVisible(mieter);
    for (int i : {3, 4}) TDBText1[std::size_t(i)]->setVisible(eigentuemer);
    for (QCheckBox* b : Vx3dCheck1) b->setVisible(tab == 0);
    TDBGrid1->setVisible(liste);
    TDBText1[0]->setVisible(liste);
    for (QListWidget* l : KontenListen) l->setVisible(konten && !m_ablage.KontenFeld().isEmpty());
    for (int i = 1; i <= 6; ++i) Command1[std::size_t(i)]->setVisible(konten);
    Texte->setVisible(tab == 4);
    // The general texts have the window's width to themselves.
    m_mitte->setStretch(1, tab == 4 ? 0 : 4);
    // Labels follow their inputs.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy()) l->setVisible(l->buddy()->isVisibleTo(this));

    if (tab == 4) {
        m_texte = m_ablage.textsaetze();
        QTimer::singleShot(0, this, [this] { spaltenbreiten(); });
        Texte->setRowCount(int(m_texte.size()));
        for (int z = 0; z < int(m_texte.size()); ++z) {
            auto* b = new QTableWidgetItem(m_texte[std::size_t(z)][QStringLiteral("Beschreibung")].toString());
            b->setFlags(b->flags() & ~Qt::ItemIsEditable);
            Texte->setItem(z, 0, b);
            Texte->setItem(z, 1, new QTableWidgetItem(text(m_texte[std::size_t(z)][QStringLiteral("Text")])));
        }
        m_zeilen.clear();
        m_zeile = -1;
        m_fuellt = false;
        PositionsfelderFreigeben();
        return;
    }
    try {
        m_zeilen = m_ablage.zeilen(tab);
    } catch (const std::exception& e) {
        m_zeilen.clear();
        meldenFehler(e);
    }
    TDBGrid1->setHorizontalHeaderLabels({tab == 3 ? QStringLiteral("Beschreibung") : QStringLiteral("Zeile"), QStringLiteral("Text")});
    spaltenbreiten();
    TDBGrid1->setRowCount(int(m_zeilen.size()));
    for (int z = 0; z < int(m_zeilen.size()); ++z) listenzeile(z);
    TDBGrid1->setWindowTitle(QStringLiteral("Abrechnungspositionen - ") + C1Tab1->tabText(tab));
    m_fuellt = false;
    zeileZeigen(m_zeilen.empty() ? -1 : 0);
}

void AbrgPositionen::PositionsfelderFreigeben()
{
    const bool zeilen = m_zeile >= 0;
    for (ui::TDBText* e : TDBText1) e->setEnabled(zeilen);
    for (int i = 0; i < 6; ++i) TDBNumber1[std::size_t(i)]->setEnabled(zeilen && (i >= 2 || m_tab == 0));
    for (ui::TDBCombo* c : TDBCombo1) c->setEnabled(zeilen);
    for (QCheckBox* b : Vx3dCheck1) b->setEnabled(zeilen);
    for (int i : {2, 3, 4, 5, 6}) Command1[std::size_t(i)]->setEnabled(zeilen);
}

void AbrgPositionen::listenzeile(int zeile)
{
    const Positionssatz& p = m_zeilen[std::size_t(zeile)];
    // Reserve rows are described by the number at the end of their code.
    const QString erste = m_tab == 3 ? Positionsablage::ruecklagenzeilen().value(p.Art.right(1).toInt() - 1) : QString::number(p.Zeile);
    const QString zweite = text(p[QStringLiteral("Text")]);
    for (const auto& [spalte, t] : {std::pair{0, erste}, std::pair{1, zweite}}) {
        if (QTableWidgetItem* i = TDBGrid1->item(zeile, spalte)) i->setText(t);
        else TDBGrid1->setItem(zeile, spalte, new QTableWidgetItem(t));
    }
}

bool AbrgPositionen::listeAuffrischen()
{
    std::vector<Positionssatz> jetzt;
    if (!vb::weiterBeiFehler([&] { jetzt = m_ablage.zeilen(m_tab); })) return false;
    const qint32 aktuell = m_zeile >= 0 && m_zeile < int(m_zeilen.size()) ? m_zeilen[std::size_t(m_zeile)].Nr : 0;
    m_fuellt = true;
    // Rows deleted meanwhile leave the list one by one, so that a row the user clicked keeps its
    // place under the mouse; what remains shows what is stored, rows added meanwhile at the end.
    for (int z = int(m_zeilen.size()) - 1; z >= 0; --z)
        if (std::none_of(jetzt.begin(), jetzt.end(), [&](const Positionssatz& p) { return p.Nr == m_zeilen[std::size_t(z)].Nr; })) {
            m_zeilen.erase(m_zeilen.begin() + z);
            TDBGrid1->removeRow(z);
        }
    m_zeilen = std::move(jetzt);
    TDBGrid1->setRowCount(int(m_zeilen.size()));
    for (int z = 0; z < int(m_zeilen.size()); ++z) listenzeile(z);
    m_zeile = zeileVon(aktuell, -1);
    m_fuellt = false;
    return true;
}

int AbrgPositionen::zeileVon(qint32 nr, int sonst) const
{
    for (int z = 0; z < int(m_zeilen.size()); ++z)
        if (m_zeilen[std::size_t(z)].Nr == nr) return z;
    return qMin(sonst, int(m_zeilen.size()) - 1);
}

void AbrgPositionen::zeileZeigen(int zeile)
{
    m_fuellt = true;
    m_geaendert.clear();
    // The row shows what the file holds now, all its columns: another workstation may have
    // changed, renumbered or moved it since the tab was read. A row deleted there leaves the list,
    // and the one after it (or the last) takes its place. Where the file cannot be read the row
    // keeps what was read.
    while (zeile >= 0 && zeile < int(m_zeilen.size())) {
        Positionssatz& p = m_zeilen[std::size_t(zeile)];
        std::optional<Positionssatz> jetzt;
        if (!vb::weiterBeiFehler([&] { jetzt = m_ablage.gespeichert(p.Nr); })) break;
        if (jetzt) {
            p = *jetzt;
            listenzeile(zeile);
            break;
        }
        m_zeilen.erase(m_zeilen.begin() + zeile);
        TDBGrid1->removeRow(zeile);
        zeile = qMin(zeile, int(m_zeilen.size()) - 1);
    }
    m_zeile = zeile;
    m_satz = zeile >= 0 ? m_zeilen[std::size_t(zeile)] : Positionssatz{};
    for (int i = 0; i < 5; ++i) TDBText1[std::size_t(i)]->setText(text(m_satz[f(kTextfelder[i])]));
    for (int i = 0; i < 6; ++i) {
        TDBNumber1[std::size_t(i)]->setValue(prozentWert(m_satz[f(kProzentfelder[i])]));
        TDBNumber1[std::size_t(i)]->setDataChanged(false);
    }
    for (int i = 0; i < 4; ++i) {
        const QString t = text(m_satz[f(kSchluesselfelder[i])]);
        // A key is known by its name and its kind: a free key may share its name with a time key.
        bool mitArt = false;
        const int art = m_satz[f(kArtfelder[i])].toInt(&mitArt);
        int index = -1, nurName = -1;
        for (int e = 0; e < int(m_schluessel.size()) && index < 0; ++e) {
            const Schluesseleintrag& s = m_schluessel[std::size_t(e)];
            if (s.text != t) continue;
            if (nurName < 0) nurName = e;
            if (mitArt && s.code == art) index = e;
        }
        if (index < 0) index = nurName;
        TDBCombo1[std::size_t(i)]->setListIndex(index);
        // A stored key that the list no longer has still shows, greyed.
        TDBCombo1[std::size_t(i)]->editFeld()->setPlaceholderText(t);
    }
    for (int i = 0; i < 3; ++i) Vx3dCheck1[std::size_t(i)]->setChecked(wahr(m_satz[f(kSchalterfelder[i])]));
    if (zeile >= 0 && TDBGrid1->currentRow() != zeile) TDBGrid1->setCurrentCell(zeile, 1);
    kontenLaden();
    m_fuellt = false;
    PositionsfelderFreigeben();
}

void AbrgPositionen::kontenZeigen()
{
    const std::array<const std::vector<Kontoeintrag>*, 2> listen{&m_zugeordnet, &m_frei};
    for (int l = 0; l < 2; ++l) {
        QListWidget* w = KontenListen[std::size_t(l)];
        const int alt = w->currentRow();
        w->clear();
        for (const Kontoeintrag& k : *listen[std::size_t(l)]) w->addItem(k.anzeige);
        if (w->count()) w->setCurrentRow(qBound(0, alt, w->count() - 1));
    }
}

void AbrgPositionen::feldGeaendert(const QString& feld, const QVariant& wert)
{
    if (m_fuellt || m_zeile < 0) return;
    m_satz.felder[feld] = wert;
    if (!m_geaendert.contains(feld)) m_geaendert << feld;
}

void AbrgPositionen::prozentGeaendert(int i)
{
    if (m_fuellt || m_zeile < 0) return;
    ui::TDBNumber* n = TDBNumber1[std::size_t(i)];
    // Shares and splits come in pairs that add up to 100.
    const int partner = i % 2 == 0 ? i + 1 : i - 1;
    const auto getippt = n->textWert();
    if (!getippt && !n->Text().trimmed().isEmpty()) {
        // No number of 0 to 100 (yet): the pair keeps what it had when the input was entered,
        // and leaving the input refuses the entry.
        m_satz.felder[f(kProzentfelder[i])] = m_prozentVorher[0];
        m_satz.felder[f(kProzentfelder[partner])] = m_prozentVorher[1];
        m_fuellt = true;
        TDBNumber1[std::size_t(partner)]->setValue(prozentWert(m_prozentVorher[1]));
        m_fuellt = false;
        return;
    }
    const QVariant wert = getippt ? QVariant(*getippt) : QVariant();
    feldGeaendert(f(kProzentfelder[i]), wert.isNull() ? QVariant(QString()) : wert);
    const QVariant rest = Positionsablage::partnerwert(wert);
    m_fuellt = true;
    TDBNumber1[std::size_t(partner)]->setValue(rest);
    m_fuellt = false;
    feldGeaendert(f(kProzentfelder[partner]), rest.isNull() ? QVariant(QString()) : rest);
}

void AbrgPositionen::schluesselGewaehlt(int i, int eintrag)
{
    if (eintrag < 0 || eintrag >= int(m_schluessel.size())) return;
    const Schluesseleintrag& e = m_schluessel[std::size_t(eintrag)];
    feldGeaendert(f(kSchluesselfelder[i]), e.text.isEmpty() ? QVariant() : QVariant(e.text));
    feldGeaendert(f(kArtfelder[i]), e.code);
}

void AbrgPositionen::zeileWiederMarkieren()
{
    if (m_zeile < 0 || m_zeile >= TDBGrid1->rowCount()) return;
    const QSignalBlocker sperre(TDBGrid1);
    TDBGrid1->setCurrentCell(m_zeile, 1);
    TDBGrid1->selectRow(m_zeile);
}

bool AbrgPositionen::zeileVerlassen(bool* abgelehnt)
{
    if (abgelehnt) *abgelehnt = false;
    if (m_zeile < 0 || m_geaendert.isEmpty()) return true;
    const Positionspruefung p = Positionsablage::pruefen(m_satz.felder);
    if (!p.ok()) {
        ui::MsgBox(p.meldung, ui::vbOKOnly);
        for (int i = 0; i < 6; ++i)
            if (p.feld == f(kProzentfelder[i])) ui::fokusGeben(TDBNumber1[std::size_t(i)]);
        for (int i = 0; i < 4; ++i)
            if (p.feld == f(kSchluesselfelder[i])) ui::fokusGeben(TDBCombo1[std::size_t(i)]);
        return false;
    }
    // Only the inputs the user changed are written, and only to the row the window shows, while
    // it is stored as shown. A row another workstation holds, has deleted, changed or moved is
    // passed over without a word, and the user moves on.
    Positionssatz& gezeigt = m_zeilen[std::size_t(m_zeile)];
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    try {
        ergebnis = m_ablage.speichern(gezeigt, m_satz, m_geaendert);
    } catch (const std::exception& e) {
        meldenFehler(e);
        const auto* n = dynamic_cast<const vb::NummerFehler*>(&e);
        if (!n || !VonAnderemArbeitsplatz(n->nummer)) return false;
    }
    // The list shows every row as it is stored now, written or not: another workstation may have
    // moved two, deleted one and numbered the rest anew.
    m_geaendert.clear();
    if (ergebnis != Satzschreiben::geschrieben) {
        if (abgelehnt) *abgelehnt = true;
        listeAuffrischen();
        // The write may have been refused for a key another workstation deleted: the key lists
        // offer only what is stored now.
        m_fuellt = true;
        vb::weiterBeiFehler([&] { schluesselLaden(); });
        m_fuellt = false;
        return true;
    }
    // The row keeps the accounts it showed: the write compared them and changed none.
    const qint32 nr = gezeigt.Nr;
    const std::optional<QStringList> konten = gezeigt.konten;
    if (listeAuffrischen()) {
        if (m_zeile >= 0 && m_zeilen[std::size_t(m_zeile)].Nr == nr) m_zeilen[std::size_t(m_zeile)].konten = konten;
        return true;
    }
    gezeigt = m_satz;
    listenzeile(m_zeile);
    return true;
}

void AbrgPositionen::neu()
{
    if (!zeileVerlassen()) return;
    try {
        m_ablage.neu(m_tab);
    } catch (const std::exception& e) {
        meldenFehler(e);
        return;
    }
    PositionenLaden(m_tab);
    zeileZeigen(int(m_zeilen.size()) - 1);
    ui::fokusGeben(TDBText1[0]);
}

void AbrgPositionen::loeschen()
{
    if (m_zeile < 0) return;
    if (ui::MsgBox(QStringLiteral("Möchten Sie die aktuelle Abrechnungsposition löschen?"), ui::vbYesNo + ui::vbQuestion) != ui::vbYes) return;
    // The row goes: its unsaved edits go with it, unchecked and unwritten. A position another
    // workstation changed, moved or deleted meanwhile stays; the editor shows the rows as stored.
    const int zeile = m_zeile;
    const qint32 nr = m_zeilen[std::size_t(zeile)].Nr;
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    try {
        ergebnis = m_ablage.loeschen(m_tab, m_zeilen[std::size_t(zeile)]);
    } catch (const std::exception& e) {
        meldenFehler(e);
        return;
    }
    m_geaendert.clear();
    if (ergebnis != Satzschreiben::geschrieben) {
        listeAuffrischen();
        zeileZeigen(zeileVon(nr, zeile));
        return;
    }
    PositionenLaden(m_tab);
    if (!m_zeilen.empty()) zeileZeigen(qMin(zeile, int(m_zeilen.size()) - 1));
}

void AbrgPositionen::verschieben(bool hoch)
{
    if (m_zeile < 0) return;
    // The row's own edits first, at either end of the list too; refused, the list shows the rows
    // as stored and the user sees them before anything moves.
    const qint32 nr = m_zeilen[std::size_t(m_zeile)].Nr;
    const int zeile = m_zeile;
    // The row the user saw beside it: the write below reads the list again.
    const int nachbarZeile = hoch ? zeile - 1 : zeile + 1;
    std::optional<Positionssatz> nachbar;
    if (nachbarZeile >= 0 && nachbarZeile < int(m_zeilen.size())) nachbar = m_zeilen[std::size_t(nachbarZeile)];
    bool abgelehnt = false;
    if (!zeileVerlassen(&abgelehnt)) return;
    if (abgelehnt) {
        zeileZeigen(zeileVon(nr, zeile));
        return;
    }
    if (!nachbar || m_zeile < 0) return;
    // The position moves past the row the list showed beside it, while both are stored as shown.
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    try {
        ergebnis = m_ablage.verschieben(m_tab, m_zeilen[std::size_t(m_zeile)], *nachbar, hoch);
    } catch (const std::exception& e) {
        meldenFehler(e);
        return;
    }
    if (ergebnis != Satzschreiben::geschrieben) {
        listeAuffrischen();
        zeileZeigen(zeileVon(nr, zeile));
        return;
    }
    PositionenLaden(m_tab);
    // The moved contents now stand beside the number they left, counted in the list as stored:
    // another workstation may have added or deleted rows since this list was read.
    int ziel = m_zeile;
    for (int z = 0; z < int(m_zeilen.size()); ++z)
        if (m_zeilen[std::size_t(z)].Nr == nr) ziel = hoch ? z - 1 : z + 1;
    zeileZeigen(qBound(0, ziel, int(m_zeilen.size()) - 1));
}

void AbrgPositionen::kontoBewegen(bool dazu)
{
    if (m_zeile < 0) return;
    const auto& von = dazu ? m_frei : m_zugeordnet;
    QListWidget* liste = KontenListen[dazu ? 1 : 0];
    QListWidget* ziel = KontenListen[dazu ? 0 : 1];
    const int i = liste->currentRow();
    if (i < 0 || i >= int(von.size())) return;
    const QString kontoNr = von[std::size_t(i)].kontoNr;
    // An account move is written at once, apart from the row's own edits, and only to the
    // position the window shows: one that another workstation moved or deleted meanwhile takes
    // no account, and is shown as stored.
    Positionssatz nurKonten;
    nurKonten.Nr = m_satz.Nr;
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    try {
        ergebnis = m_ablage.speichern(m_zeilen[std::size_t(m_zeile)], nurKonten, {}, dazu ? QStringList{kontoNr} : QStringList{},
                                      dazu ? QStringList{} : QStringList{kontoNr});
    } catch (const std::exception& e) {
        meldenFehler(e);
        return;
    }
    if (ergebnis == Satzschreiben::veraltet || ergebnis == Satzschreiben::fehlt) {
        const qint32 nr = m_satz.Nr;
        const int zeile = m_zeile;
        listeAuffrischen();
        zeileZeigen(zeileVon(nr, zeile));
        return;
    }
    kontenLaden();
    liste->setCurrentRow(qMin(i, liste->count() - 1));
    const auto& nach = dazu ? m_zugeordnet : m_frei;
    for (int k = 0; k < int(nach.size()); ++k)
        if (nach[std::size_t(k)].kontoNr == kontoNr) ziel->setCurrentRow(k);
}

void AbrgPositionen::kontenLaden()
{
    m_zugeordnet = m_zeile >= 0 ? m_ablage.konten(1, m_satz.Nr, Positionsablage::kontoart(m_tab)) : std::vector<Kontoeintrag>{};
    m_frei = m_tab <= 2 ? m_ablage.konten(2, 0, Positionsablage::kontoart(m_tab)) : std::vector<Kontoeintrag>{};
    // The accounts listed under the position are part of what the editor shows of it: its write,
    // delete and move take the position only while it still has them.
    if (m_zeile >= 0 && m_zeile < int(m_zeilen.size()) && m_zeilen[std::size_t(m_zeile)].konten) {
        QStringList k;
        for (const Kontoeintrag& e : m_zugeordnet) k << e.kontoNr;
        m_zeilen[std::size_t(m_zeile)].konten = k;
        m_satz.konten = k;
    }
    kontenZeigen();
}

void AbrgPositionen::textGeaendert(int zeile)
{
    if (zeile < 0 || zeile >= int(m_texte.size())) return;
    Positionssatz& t = m_texte[std::size_t(zeile)];
    const QString neu = Texte->item(zeile, 1)->text();
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    try {
        ergebnis = m_ablage.textSpeichern(t.Nr, t[QStringLiteral("Text")], neu);
    } catch (const std::exception& e) {
        meldenFehler(e);
    }
    // What the grid shows is what the file holds: the text written, or the one stored there when
    // it could not be written (changed by another workstation meanwhile, held, or gone).
    if (ergebnis == Satzschreiben::geschrieben) {
        t.felder[QStringLiteral("Text")] = neu;
        return;
    }
    vb::weiterBeiFehler([&] {
        if (const auto jetzt = m_ablage.gespeichert(t.Nr)) t.felder[QStringLiteral("Text")] = (*jetzt)[QStringLiteral("Text")];
    });
    m_fuellt = true;
    Texte->item(zeile, 1)->setText(text(t[QStringLiteral("Text")]));
    m_fuellt = false;
}

void AbrgPositionen::meldenFehler(const std::exception& e)
{
    const auto* n = dynamic_cast<const vb::NummerFehler*>(&e);
    // What another workstation holds is skipped without a message.
    if (n && VonAnderemArbeitsplatz(n->nummer)) return;
    ui::MsgBox(QStringLiteral("Die Abrechnungsposition konnte nicht gespeichert werden!\r\r")
                   + (n ? vb::fehlerZeilen(*n) : QString::fromLocal8Bit(e.what())),
               ui::vbOKOnly + ui::vbExclamation);
}

void AbrgPositionen::reject()
{
    // A row that fails its checks keeps the window open: closing would drop the user's edits.
    if (!zeileVerlassen()) return;
    QDialog::reject();
}

// "Zeile" narrow; on the reserve tab the description takes a little more than half.
void AbrgPositionen::spaltenbreiten()
{
    const int breite = TDBGrid1->viewport()->width();
    TDBGrid1->horizontalHeader()->resizeSection(0, m_tab == 3 ? breite * 55 / 100 : breite * 12 / 100 + 24);
    // The general texts: the description and the text take their shares of the grid's width.
    const int texte = Texte->width();
    Texte->horizontalHeader()->resizeSection(0, texte * 55 / 100);
    Texte->horizontalHeader()->resizeSection(1, texte * 30 / 100);
}

void AbrgPositionen::showEvent(QShowEvent* e)
{
    if (!m_platziert) {
        m_platziert = true;
        FensterPosition(this, false, false, 90);
        // Keys go to the position list from the start; the reserve overview opens on its tabs.
        if (m_ablage.art() == 2) C1Tab1->setFocus();
        else TDBGrid1->setFocus();
    }
    QDialog::showEvent(e);
    spaltenbreiten();
}

void AbrgPositionen::done(int r)
{
    if (m_platziert) FensterPosition(this, true, false, 90);
    QDialog::done(r);
}

// Type-ahead in an account list: the next line from the current one (or, with the extended
// letter search, from it and with the letters typed so far) that starts with the text.
void AbrgPositionen::kontoSuchen(QListWidget* liste, const QString& zeichen)
{
    if (liste->count() < 2) return;
    const bool erweitert = programm().ProgrammOptionen.ErweiterteBuchstabensuche;
    const QString such = (erweitert ? m_suchtext : QString()) + zeichen.toUpper();
    const int start = qMax(0, liste->currentRow()) + (erweitert ? 0 : 1);
    for (int k = 0; k < liste->count(); ++k) {
        const int z = (start + k) % liste->count();
        if (liste->item(z)->text().toUpper().left(such.size()) == such) {
            liste->setCurrentRow(z);
            m_suchtext = such;
            return;
        }
    }
    m_suchtext.clear();
}

// Keys in a key list: Delete empties the key (its code stays until another key is chosen) and
// closes the list; Down on the empty key opens the list; otherwise Up and Down step through the
// closed list. Enter moves on as Tab (the list's own).
void AbrgPositionen::schluesselTaste(int i, int& taste, int shift)
{
    ui::TDBCombo* c = TDBCombo1[std::size_t(i)];
    if (taste == ui::vbKeyDelete) {
        taste = 0;
        feldGeaendert(f(kSchluesselfelder[i]), QVariant());
        if (c->IsOpen()) c->CloseCombo();
        const QSignalBlocker sperre(c);
        c->setListIndex(m_schluessel.empty() ? -1 : 0);
        c->editFeld()->setPlaceholderText(QString());
        return;
    }
    if (shift != 0 || c->IsOpen() || (taste != ui::vbKeyDown && taste != ui::vbKeyUp)) return;
    // Entry 0 is "<ohne>", the empty key.
    if (taste == ui::vbKeyDown && c->ListIndex() <= 0) {
        taste = 0;
        c->OpenCombo();
        return;
    }
    const int neu = c->ListIndex() + (taste == ui::vbKeyDown ? 1 : -1);
    taste = 0;
    if (neu >= 0 && neu < c->ListCount()) c->setListIndex(neu);
}

// "Schlüssel" 1.2 and "Hinweis" 1.7 times the box, in a list 3.1 times as wide as the box.
void AbrgPositionen::schluesselBreiten(int i)
{
    ui::TDBCombo* c = TDBCombo1[std::size_t(i)];
    const double box = ui::pixelZuTwipsX(c->width());
    c->Columns().Item(0).setWidth(1.2 * box);
    c->Columns().Item(1).setWidth(1.7 * box);
    c->DropdownWidth = 3.1 * box;
}

bool AbrgPositionen::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize) {
        for (int i = 0; i < 4; ++i)
            if (o == TDBCombo1[std::size_t(i)]) schluesselBreiten(i);
        if (o == Texte) spaltenbreiten();
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (auto* l = qobject_cast<QListWidget*>(o)) {
        if (enter) {
            TabulatorSenden();
            return true;
        }
        const int zeichen = ui::vbZeichen(k);
        if (zeichen && zeichen <= 255 && !(k->modifiers() & Qt::ControlModifier)) {
            kontoSuchen(l, QString(QChar(char16_t(zeichen))));
            return true;
        }
        return false;
    }
    // The tab strip and the position list are left by Enter as by Tab.
    if ((o == TDBGrid1 || o == C1Tab1) && enter) {
        TabulatorSenden();
        return true;
    }
    // While a cell is edited its keys go to the editor, not here.
    if (o == Texte && Texte->currentItem() && Texte->currentColumn() == 1 && ui::pfeilOeffnetZelle(Texte, k)) return true;
    // The last row's text taken, then "Schließen".
    if (o == Texte && ui::enterZumKnopf(Texte, k, 1, {Command1[0]})) return true;
    return QDialog::eventFilter(o, e);
}

void AbrgPositionen::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void AbrgPositionenZeigen(int abrechnungsart, QWidget* eltern)
{
    AbrgPositionen dialog(mandant().Hauptdatenbank, abrechnungsart, eltern);
    if (eltern) dialog.setFont(eltern->font());
    dialog.exec();
}

} // namespace abrechnung
