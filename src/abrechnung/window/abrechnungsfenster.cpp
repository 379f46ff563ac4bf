#include "abrechnung/window/abrechnungsfenster.h"
#include "core/window/grafik.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "abrechnung/intern.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/window/fensterhilfen.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "platform/ui/flusslayout.h"
#include "platform/ui/nachschrift.h"
#include "gridkit/tabellendruck.h"
#include "gridkit/wertelisten.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/festespalten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/spaltenanteile.h"
#include "platform/ui/tagtasten.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/twips.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"
#include "reports/window/dateiexportfenster.h"

namespace abrechnung {

namespace {

const QString kApp = QStringLiteral("Torvala für Windows");
const QString kAbschnitt = QStringLiteral("AbrechnungMaske");

Abrechnungsfenster::OPAutomatikAufruf& opAutomatik()
{
    static Abrechnungsfenster::OPAutomatikAufruf f;
    return f;
}
Abrechnungsfenster::PlanzahlenAufruf& planzahlen()
{
    static Abrechnungsfenster::PlanzahlenAufruf f;
    return f;
}
Abrechnungsfenster::PositionenAufruf& positionen()
{
    static Abrechnungsfenster::PositionenAufruf f;
    return f;
}

QString iniLesen(const QString& schluessel, const QString& vorgabe) { return INILesen(kApp, kAbschnitt, schluessel, vorgabe); }

// A stored switch or list index: what reads as no number is 0.
int zahlAusText(const QString& t)
{
    bool ok = false;
    const double d = t.trimmed().toDouble(&ok);
    return ok ? int(d) : 0;
}

// Italic headings and the lines above and below sums and results; the colours come through
// the grid's row style, a figure its column cuts as the grid draws it.
class Zeilenzeichner : public ui::ZahlZelle {
public:
    Zeilenzeichner(std::function<Zeilenstil(int)> stil, QObject* eltern)
        : ui::ZahlZelle(eltern)
        , m_stil(std::move(stil))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        ui::ZahlZelle::initStyleOption(o, i);
        if (m_stil(i.row()).kursiv) o->font.setItalic(true);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        ui::ZahlZelle::paint(p, o, i);
        const QColor rand = m_stil(i.row()).rand;
        if (!rand.isValid()) return;
        p->save();
        p->setPen(QPen(rand, 1));
        p->drawLine(o.rect.topLeft(), o.rect.topRight());
        p->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
        p->restore();
    }

private:
    std::function<Zeilenstil(int)> m_stil;
};

// The print engine's view of a result: its columns by report name and the rows from 1.
class Feldquelle : public berichte::Rasterquelle {
public:
    Feldquelle(const Feld& f, QStringList namen, QStringList formate)
        : m_f(f), m_namen(std::move(namen)), m_formate(std::move(formate))
    {
    }
    int untereZeile() const override { return 1; }
    int obereZeile() const override { return m_f.zeilen(); }
    int spalten() const override { return int(m_namen.size()); }
    QString spaltenname(int s) const override { return m_namen.value(s); }
    QString spaltenformat(int s) const override { return m_formate.value(s); }
    QVariant zelle(int z, int s) const override
    {
        const QVariant w = m_f.wert(z - 1, s);
        if (einheiten(s)) return leer(w) ? QString() : vb::Format(w, kZahl);
        return w;
    }
    int spaltentyp(int s) const override
    {
        if (einheiten(s)) return ui::xtypText;
        switch (m_f.spaltenart(s)) {
        case Spaltenart::Text: return ui::xtypText;
        case Spaltenart::Zahl: case Spaltenart::Betrag: return ui::xtypZahl;
        case Spaltenart::Ganzzahl: return ui::xtypGanzzahl;
        case Spaltenart::Flag: return ui::xtypFlag;
        case Spaltenart::Datum: return ui::xtypDatum;
        case Spaltenart::Offen: break;
        }
        // Undeclared columns take the kind of their first value.
        for (int z = 0; z < m_f.zeilen(); ++z) {
            const QVariant w = m_f.wert(z, s);
            if (leer(w)) continue;
            const int id = w.metaType().id();
            if (id == QMetaType::QDate || id == QMetaType::QDateTime) return ui::xtypDatum;
            if (id == QMetaType::QString) return ui::xtypText;
            return ui::xtypZahl;
        }
        return ui::xtypText;
    }

private:
    // Units go out as the grid shows them: whole numbers without decimals, nothing where none.
    bool einheiten(int s) const { return m_formate.value(s) == kZahl; }
    const QString kZahl = QStringLiteral("General Number");
    const Feld& m_f;
    QStringList m_namen, m_formate;
};

} // namespace

Zeilenstil zeilenstil(int tab, const QString& zeilenart, const QVariant& spalte2)
{
    const QColor blau(0, 0, 255), rot(255, 0, 0);
    Zeilenstil s;
    switch (zeilenart.isEmpty() ? char16_t(0) : zeilenart.front().unicode()) {
    case u'K': s.kursiv = true; s.text = blau; break;
    case u'F': s.text = blau; s.rand = blau; break;
    case u'T': s.text = rot; s.rand = rot; break;
    default: break;
    }
    if (tab == 2 && !leer(spalte2) && text(spalte2) == u"G") s.text = blau;
    return s;
}

void Abrechnungsfenster::setOPAutomatik(OPAutomatikAufruf f) { opAutomatik() = std::move(f); }
void Abrechnungsfenster::setPlanzahlen(PlanzahlenAufruf f) { planzahlen() = std::move(f); }
void Abrechnungsfenster::setPositionen(PositionenAufruf f) { positionen() = std::move(f); }
Abrechnungsfenster::Anbindung Abrechnungsfenster::anbindung() { return {bool(opAutomatik()), bool(planzahlen()), bool(positionen())}; }

Abrechnungsfenster::Abrechnungsfenster(int modus, QWidget* parent)
    : QWidget(parent)
    , m_modus(modus)
{
    setObjectName(QStringLiteral("Abrechnung"));
    ui::hilfeKontext(this, 210 + 10 * std::clamp(modus, 0, 2));
    m_a.Daten(modus);
    // The reserve overview's second tab is the account evidence of the reserve accounts.
    if (modus == 2) m_a.GridSpalten[1] = 16;
    for (auto& a : m_array) a = new ui::XArrayDB(this);
    aufbauen();
    // The program font before the statements are read: their columns are measured in it.
    SchriftEinrichten(this);
    laden();
    m_laedt = false;
}

Abrechnungsfenster::~Abrechnungsfenster()
{
    // The controls still send focus and change signals while QWidget takes them down, after this
    // part of the window is gone: nothing of theirs may reach it any more.
    for (QObject* k : findChildren<QObject*>()) {
        QObject::disconnect(k, nullptr, this, nullptr);
        k->removeEventFilter(this);
    }
    if (!m_gespeichert) einstellungenSpeichern();
}

void Abrechnungsfenster::aufbauen()
{
    setWindowTitle(m_a.AbrechnungsTitel);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(2, 2, 2, 2);
    m_band = new QToolBar(QStringLiteral("Funktionsleiste"), this);
    m_band->setObjectName(QStringLiteral("mitb"));
    m_band->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto werkzeug = [this](const QString& name, const QString& text, const QString& tip, const QKeySequence& taste = {},
                           const QString& bild = {}) {
        QAction* a = m_band->addAction(text);
        a->setObjectName(name);
        a->setToolTip(tip);
        if (!taste.isEmpty()) a->setShortcut(taste);
        if (const QIcon icon = GrafikSymbol((bild.isEmpty() ? name : bild) + QStringLiteral("16.ico")); !icon.isNull()) a->setIcon(icon);
        connect(a, &QAction::triggered, this, [this, name] { ActiveBar21_ToolClick(name); });
    };
    werkzeug(QStringLiteral("Drucken"), QStringLiteral("&Drucken"), QStringLiteral("Die aktuell angzeigte Abrechnung ausdrucken"),
             QKeySequence(QStringLiteral("Alt+D")));
    m_band->addSeparator();
    werkzeug(QStringLiteral("Jahr - 1"), QStringLiteral("Jahr - 1"), QStringLiteral("Auswertungsjahr um 1 Jahr verringern"), {},
             QStringLiteral("PfeilLinks"));
    werkzeug(QStringLiteral("Jahr + 1"), QStringLiteral("Jahr + 1"), QStringLiteral("Auswertungsjahr um 1 Jahr erhöhen"), {},
             QStringLiteral("PfeilRechts"));
    werkzeug(QStringLiteral("Ändern"), QStringLiteral("&Abrg-Texte"), QStringLiteral("Abrechnungspositionen ändern"),
             QKeySequence(QStringLiteral("Alt+A")));
    if (m_modus == 1)
        werkzeug(QStringLiteral("Planzahlen"), QStringLiteral("&Planzahlen"), QStringLiteral("Planzahlen bearbeiten"),
                 QKeySequence(QStringLiteral("Alt+P")), QStringLiteral("Ändern"));
    werkzeug(QStringLiteral("Export"), QStringLiteral("&Export"),
             QStringLiteral("Allgemeinen Datenexport für die aktuell angezeigte Abrechnung durchführen"), QKeySequence(QStringLiteral("Alt+X")));
    m_band->addSeparator();
    werkzeug(QStringLiteral("Schließen"), QStringLiteral("Schließen"), QStringLiteral("Arbeitsfenster schließen"));
    tool(QStringLiteral("Ändern"))->setEnabled(bool(positionen()));
    if (QAction* p = tool(QStringLiteral("Planzahlen"))) p->setEnabled(bool(planzahlen()));
    haupt->addWidget(m_band);

    m_zeitraumRahmen = new QWidget(this);
    m_zeitraumRahmen->setObjectName(QStringLiteral("C1Elastic2"));
    auto* zeitraumZeile = new QHBoxLayout(m_zeitraumRahmen);
    zeitraumZeile->setContentsMargins(0, 0, 0, 0);
    auto* zeitraumLabel = new QLabel(QStringLiteral("Abrechnung &Von - Bis:"), this);
    zeitraumZeile->addWidget(zeitraumLabel);
    for (int i = 0; i < 2; ++i) {
        auto* d = new ui::TDBDate(this);
        m_datum[std::size_t(i)] = d;
        d->setObjectName(QStringLiteral("TDBDate1_%1").arg(i));
        d->setToolTip(i == 0 ? QStringLiteral("Abrechnungsdatum Von-Angabe") : QStringLiteral("Abrechnungsdatum Bis-Angabe"));
        DatumsfeldEinrichten(d, false, true);
        ui::mindestbreiteFolgtSchrift(d, [](const QFontMetrics& m) { return m.horizontalAdvance(QStringLiteral("00.00.00000")) + 40; });
        connect(d, &ui::TDBDate::GotFocus, this, [this, i, d] {
            if (!std::exchange(m_nurAmRahmen, false)) m_zeitraumAlt[std::size_t(i)] = d->Value().toDate();
        });
        // A click on a tool, a tab or a label keeps the date in its editing: the tab and the
        // commands take it over themselves, and "Schließen" drops it.
        connect(d, &ui::TDBDate::LostFocus, this, [this, i, d] {
            if (ui::fokusNurBeimRahmen(d)) m_nurAmRahmen = true;
            else datumVerlassen(i);
        });
        zeitraumZeile->addWidget(d);
    }
    zeitraumLabel->setBuddy(m_datum[0]);
    zeitraumZeile->addStretch();
    haupt->addWidget(m_zeitraumRahmen);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("C1Tab1"));
    const QStringList tips{QStringLiteral("Einzelabrechnung Eigentümer"), QStringLiteral("Einzelabrechnung Mieter"),
                           QStringLiteral("Gesamtabrechnung Gebäude"), QStringLiteral("Kontennachweis für Abrechnungspositionen"),
                           QStringLiteral("Heizkostenaufschlüsselung Gebäude"), QStringLiteral("Verbrauchswerte Gebäude"),
                           QStringLiteral("Zeitabhängige Umlageschlüssel Gebäude")};
    for (int t = 0; t < m_a.TabAnzahl; ++t) {
        m_tabs->addTab(seiteAufbauen(t), m_a.Tabtitel(t));
        // The reserve overview's account evidence is no tenant's statement.
        m_tabs->setTabToolTip(t, m_modus == 2 && t == 1 ? tips[3] : tips[t]);
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int t) {
        // A date or total typed and not left counts for the tab shown, as when the tab strip took
        // the focus from it.
        if (!m_laedt && m_aktiviert) eingabeUebernehmen();
        if (!m_laedt && m_aktiviert) AbrechnungAktualisieren(t);
    });
    haupt->addWidget(m_tabs, 1);
}

QWidget* Abrechnungsfenster::seiteAufbauen(int t)
{
    const auto i = std::size_t(t);
    auto* seite = new QWidget(this);
    auto* layout = new QVBoxLayout(seite);
    // The choice, the switches and the button in a row that goes on in a second where a large font
    // leaves them no room; a label stays with its input.
    auto* oben = new ui::Flusslayout;
    const auto paar = [seite](QWidget* label, QWidget* feld, int dehnung = 0) {
        auto* p = new QWidget(seite);
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        label->setParent(p);
        feld->setParent(p);
        l->addWidget(label);
        l->addWidget(feld, dehnung);
        return p;
    };
    auto* label = new QLabel(QStringLiteral("Aktuelle A&brechnung für:"), seite);
    m_auswahl[i] = new ui::TDBCombo(seite);
    m_auswahl[i]->setObjectName(QStringLiteral("TDBCombo1_%1").arg(t));
    m_auswahl[i]->setToolTip(QStringLiteral("Welches Objekt soll abgerechnet werden"));
    m_auswahl[i]->Tag = QStringLiteral("Aktuelle A&brechnung für:");
    m_auswahl[i]->LimitToList = true;
    // A drop-down list: chosen from the list, never typed.
    m_auswahl[i]->editFeld()->setReadOnly(true);
    ui::mindestbreiteFolgtSchrift(m_auswahl[i], [](const QFontMetrics& m) { return m.averageCharWidth() * 40; });
    m_auswahlZeilen[i] = new ui::XArrayDB(this);
    {
        // Occupancies show flat, building, person and period under their headings, and the
        // combined text only when closed; buildings their name.
        const bool belegungen = belegungsliste(t);
        const QStringList koepfe = belegungen ? QStringList{QStringLiteral("Wohnung"), QStringLiteral("Gebäude"),
                                                             t == 1 ? QStringLiteral("Mieter") : QStringLiteral("Eigentümer"),
                                                             QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Anzeigespalte")}
                                              : QStringList{QStringLiteral("Gebäude")};
        for (int k = 0; k < int(koepfe.size()); ++k) {
            ui::Column& c = m_auswahl[i]->Columns().Add(k);
            c.setCaption(koepfe[k]);
            c.HeaderClickSort = false;
            c.setVisible(k < 5);
        }
        m_auswahl[i]->HoldFields();
        m_auswahl[i]->ListField = belegungen ? QStringLiteral("5") : QStringLiteral("0");
        m_auswahl[i]->BoundColumn = m_auswahl[i]->ListField;
        m_auswahl[i]->setArray(m_auswahlZeilen[i]);
    }
    label->setBuddy(m_auswahl[i]);
    connect(m_auswahl[i], &ui::TDBCombo::ItemChange, this, [this, t] { auswahlGewechselt(t, m_auswahl[std::size_t(t)]->ListIndex()); });
    // The arrow keys step through the closed list as in a drop-down list.
    connect(m_auswahl[i], &ui::TDBCombo::KeyDown, this, [this, t](int& taste, int shift) {
        ui::TDBCombo* c = m_auswahl[std::size_t(t)];
        if (shift != 0 || (taste != ui::vbKeyDown && taste != ui::vbKeyUp)) return;
        const int schritt = taste == ui::vbKeyDown ? 1 : -1;
        const int neu = c->ListIndex() + schritt;
        if (neu >= 0 && neu < c->ListCount()) c->setListIndex(neu);
        taste = 0;
    });
    // The choice takes the room the boxes beside it leave, so that the occupant's name shows whole.
    oben->addWidget(paar(label, m_auswahl[i], 1), 1);

    const bool statement = t <= 1 && !(m_modus == 2 && t == 1);
    // Beside the business plan's rounding the check boxes take a row of their own, so that the
    // tab keeps within the work area.
    QLayout* schalter = statement && m_modus == 1 ? static_cast<QLayout*>(new QHBoxLayout) : oben;
    auto box = [&](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QCheckBox(text, seite);
        b->setObjectName(name);
        b->setToolTip(tip);
        schalter->addWidget(b);
        return b;
    };
    if (t == 4) {
        auto* n = new ui::TDBNumber(seite);
        m_gesamtverbrauch = n;
        n->setObjectName(QStringLiteral("TDBNumber1"));
        n->setToolTip(QStringLiteral("Gesamtverbrauch"));
        n->Tag = QStringLiteral("Gesamtverbrauch");
        // Our bounds: no negative consumption, and no more than the display format holds.
        n->setMinValue(0);
        n->setMaxValue(99999999.99);
        // A total is typed, not stepped: no arrows, as the period dates of the readings.
        n->Spin().SpinButton = 0;
        BetragsfeldEinrichten(n, -1, false, QStringLiteral("##,###,##0.00##"), false);
        ui::mindestbreiteFolgtSchrift(n, [](const QFontMetrics& m) { return m.horizontalAdvance(QStringLiteral("99.999.999,9999")) + 16; });
        connect(n, &ui::TDBNumber::GotFocus, this, [this, n] {
            if (!std::exchange(m_nurAmRahmen, false)) m_gesamtverbrauchAlt = leer(n->Value()) ? 0 : n->Value().toDouble();
        });
        connect(n, &ui::TDBNumber::LostFocus, this, [this, n] {
            if (ui::fokusNurBeimRahmen(n)) m_nurAmRahmen = true;
            else gesamtverbrauchVerlassen();
        });
        // Closing drops a total out of range as it drops any typed entry: no message about an
        // entry nobody can correct any more.
        connect(n, &ui::TDBNumber::InvalidRange, this, [this, n] {
            if (!m_schliesst && !ui::fokusNurBeimRahmen(n)) ui::ablehnen(n, BereichsfehlerText(n));
        });
        auto* label = new QLabel(QStringLiteral("Gesamtverbrauch:"), seite);
        label->setBuddy(n);
        oben->addWidget(paar(label, n));
    }
    if ((t == 5 || t == 6) && m_modus == 0) {
        auto* label = new QLabel(QStringLiteral("Sortiert nach:"), seite);
        m_liste[i] = new QComboBox(seite);
        m_liste[i]->setObjectName(QStringLiteral("Combo1_%1").arg(t));
        m_liste[i]->setToolTip(QStringLiteral("Sortierung einstellen"));
        m_liste[i]->addItems({QStringLiteral("Wohnung"), t == 5 ? QStringLiteral("Verbrauchsstelle") : QStringLiteral("Umlageschlüssel")});
        oben->addWidget(paar(label, m_liste[i]));
    }
    if (statement && m_modus == 1) {
        auto* label = new QLabel(QStringLiteral("Vorauszahlung runden:"), seite);
        m_liste[i] = new QComboBox(seite);
        m_liste[i]->setObjectName(QStringLiteral("Combo1_%1").arg(t));
        m_liste[i]->setToolTip(QStringLiteral("Wie soll die Vorauszahlung gerundet werden"));
        m_liste[i]->addItems({QStringLiteral("Ohne Rundung"), QStringLiteral("Aufrunden"), QStringLiteral("Abrunden")});
        oben->addWidget(paar(label, m_liste[i]));
    }
    if (m_liste[i])
        connect(m_liste[i], &QComboBox::currentIndexChanged, this, [this, t](int index) {
            m_a.ComboIndex[std::size_t(t)] = index;
            if (m_laedt || !m_aktiviert) return;
            m_a.TabAktuell[std::size_t(t)] = false;
            AbrechnungAktualisieren(t);
        });
    if (statement) {
        m_leerzeilen[i] = box(QStringLiteral("Vx3dCheck1_%1").arg(t), QStringLiteral("&Leerzeilen ausblenden"),
                              QStringLiteral("Leerzeilen ohne Werte ausblenden"));
        connect(m_leerzeilen[i], &QCheckBox::toggled, this, [this, t](bool an) {
            m_a.LeerzeilenAusblenden[std::size_t(t)] = an;
            if (m_laedt) return;
            m_a.TabAktuell[std::size_t(t)] = false;
            AbrechnungAktualisieren(t);
        });
        m_alle[i] = box(QStringLiteral("Vx3dCheck2_%1").arg(t), QStringLiteral("Alle Abrech&nungen anzeigen"),
                        QStringLiteral("Alle Abrechnungen nebeneinander anzeigen"));
        connect(m_alle[i], &QCheckBox::toggled, this, [this, t](bool an) {
            m_a.AlleAbrechnungen[std::size_t(t)] = an;
            m_a.TabAktuell[std::size_t(t)] = false;
            AbrechnungAktualisieren(t);
        });
    }
    // Only tabs 0, 2 and 4 offer settling all buildings as one property.
    if (m_modus != 2 && (t == 0 || t == 2 || (t == 4 && m_modus == 0))) {
        m_mehrhaus[i] = box(QStringLiteral("Vx3dCheck3_%1").arg(t), QStringLiteral("Mehrhaus-Anlage"),
                            t == 0 ? QStringLiteral("Für Mehrhaus-Anlage zusätzlich das Gesamtergebnis berechnen")
                                   : QStringLiteral("Alle vorhandenen Gebäude als Mehrhaus-Anlage abrechnen"));
        connect(m_mehrhaus[i], &QCheckBox::toggled, this, [this, t](bool an) {
            m_a.MehrhausAnlage[std::size_t(t)] = an;
            if (t > 0) m_auswahl[std::size_t(t)]->setEnabled(!an);
            if (m_laedt) return;
            if (t == 4) {
                m_a.GesamtverbrauchSpeichern(false);
                m_gesamtverbrauch->setValue(m_a.Gesamtverbrauch);
            }
            m_a.TabAktuell[std::size_t(t)] = false;
            AbrechnungAktualisieren(t);
        });
    }
    if (t == 2 && m_modus != 2) {
        m_belegungAus = box(QStringLiteral("Vx3dCheck4"), QStringLiteral("Belegungsdaten ausblenden"), QStringLiteral("Belegungsdaten ausblenden"));
        connect(m_belegungAus, &QCheckBox::toggled, this, [this](bool an) {
            m_a.BelegungsdatenAusblenden = an;
            if (m_laedt) return;
            m_a.TabAktuell[2] = false;
            AbrechnungAktualisieren(2);
        });
    }
    if (statement && m_modus == 0) {
        m_buchen[i] = new QPushButton(QStringLiteral("Buchen"), seite);
        m_buchen[i]->setObjectName(QStringLiteral("Command1_%1").arg(t));
        m_buchen[i]->setToolTip(QStringLiteral("Das Abrechnungsergebnis verbuchen"));
        connect(m_buchen[i], &QPushButton::clicked, this, [this, t] { Command1_Click(t); });
        oben->addWidget(m_buchen[i]);
    }
    layout->addLayout(oben);
    if (schalter != oben) {
        static_cast<QHBoxLayout*>(schalter)->addStretch();
        layout->addLayout(schalter);
    }

    m_grid[i] = new ui::TDBGrid(seite);
    m_grid[i]->setObjectName(QStringLiteral("TDBGrid1_%1").arg(t));
    m_grid[i]->setAllowUpdate(false);
    m_grid[i]->setHeadLines(2);
    m_grid[i]->setCaption(gridTitel(t));
    m_grid[i]->setAlternatingRowStyle(t >= 4 && !programm().ProgrammOptionen.TabellenOhneZebramuster);
    if (t <= 3) {
        // Headings, sums and results of a statement stand out by their line code.
        m_grid[i]->FetchRowStyle = true;
        connect(m_grid[i], &ui::TDBGrid::FetchRowStyleEvent, this, [this, t](const QVariant& bm, ui::RowStyle& stil) {
            const QColor farbe = stilDerZeile(t, bm.toInt()).text;
            if (farbe.isValid()) stil.ForeColor = farbe;
        });
        m_grid[i]->ansicht()->setItemDelegate(new Zeilenzeichner([this, t](int zeile) { return stilDerZeile(t, zeile); }, m_grid[i]));
    }
    // The heating-cost breakdown is read as a text with its figures: no column headings.
    if (t == 4) m_grid[i]->kopf()->hide();
    m_grid[i]->setExtendRightColumn(true);
    m_fest[i] = new ui::FesteSpalten(m_grid[i]->ansicht(), 0);
    // Right and Left scroll the statement by one whole column, the rows stay; side by side the
    // scrolling part takes the current cell first.
    connect(m_grid[i], &ui::TDBGrid::KeyDown, this, [this, i](int& taste, int) {
        if ((taste != ui::vbKeyRight && taste != ui::vbKeyLeft) || m_grid[i]->AllowUpdate()) return;
        m_fest[i]->blaettern(taste == ui::vbKeyRight ? 1 : -1);
        taste = 0;
    });
    m_grid[i]->ansicht()->viewport()->installEventFilter(this);
    connect(m_grid[i], &ui::TDBGrid::MouseUp, this, [this, t](int taste, int, float, float) {
        if (taste == 2) tabellenMenue(t);
    });
    layout->addWidget(m_grid[i], 1);
    return seite;
}

QString Abrechnungsfenster::gridTitel(int tab) const { return abrechnung::gridTitel(m_a.AbrechnungsTitel, m_modus, tab); }

void Abrechnungsfenster::spaltenSetzen(int t, const std::vector<Spaltendef>& spalten)
{
    ui::TDBGrid* g = m_grid[std::size_t(t)];
    m_spalten[std::size_t(t)] = spalten;
    g->ClearFields();
    for (int k = 0; k < int(spalten.size()); ++k) {
        const Spaltendef& d = spalten[std::size_t(k)];
        ui::Column& c = g->Columns().Add(k);
        c.setCaption(d.titel);
        c.Alignment = d.ausrichtung;
        c.NumberFormat = d.format == kBetragsformat ? Zahlenformate(2) : d.format;
        c.setDataField(d.datenfeld);
        if (d.werteliste) WerteListenEinrichten(&c.ValueItems, nullptr, true, d.werteliste);
        c.setVisible(d.sichtbar);
    }
    g->HoldFields();
    g->setArray(m_array[std::size_t(t)]);
    breitenAnwenden(t);
}

// Widths are shares of the grid's width, taken whenever the grid is laid out (a hidden tab has
// no width of its own yet), never narrower than the column's heading (the sorted one beside its
// mark) nor than its widest figure. Side by side the base columns share the fixed left part,
// three eighths of the width. A text the shares cut (a position's name first) takes the room
// beside the columns and what the columns next to it have beyond their need: those of the list,
// side by side those of the fixed part.
void Abrechnungsfenster::breitenAnwenden(int t)
{
    ui::TDBGrid* g = m_grid[std::size_t(t)];
    const auto& spalten = m_spalten[std::size_t(t)];
    if (!g || int(spalten.size()) != g->spaltenAnzahl()) return;
    const int W = g->ansicht()->viewport()->width();
    if (W < 100) return;
    const bool nebeneinander = t <= 1 && m_a.AlleAbrechnungen[std::size_t(t)];
    double basis = 0;
    if (nebeneinander)
        for (int k = 0; k < 4 && k < int(spalten.size()); ++k) basis += spalten[std::size_t(k)].breite;
    QFont schrift = g->ansicht()->font();
    const QFontMetrics fm(schrift);
    schrift.setItalic(true);
    const QFontMetrics fmKursiv(schrift);
    const ui::XArrayDB* a = m_array[std::size_t(t)];
    const int n = int(spalten.size());
    std::vector<int> breite(std::size_t(n), 0), bedarf(std::size_t(n), 0);
    // The headings and sums of a statement are drawn in italics, which take more room.
    std::vector<bool> kursiv;
    for (int z = a->LowerBound(1); z <= a->UpperBound(1); ++z) kursiv.push_back(t <= 3 && stilDerZeile(t, z).kursiv);
    for (int k = 0; k < n; ++k) {
        const Spaltendef& d = spalten[std::size_t(k)];
        if (!d.sichtbar) continue;
        double anteil = d.breite > 0 ? d.breite : 0.04;
        if (nebeneinander && k < 4 && basis > 0) anteil = anteil / basis * 3.0 / 8.0;
        ui::Column& c = g->Columns().Item(k);
        const int kopf = g->kopf()->isHidden() ? 0 : g->kopfBreite(k, c.HeadingStyle == u"Aufsteigend" || c.HeadingStyle == u"Absteigend");
        int inhalt = 0;
        if (k <= a->UpperBound(2))
            for (int z = a->LowerBound(1); z <= a->UpperBound(1); ++z) {
                const QString text = c.anzeigeText(a->Value(z, k));
                if (text.isEmpty()) continue;
                inhalt = std::max(inhalt, (kursiv[std::size_t(z - a->LowerBound(1))] ? fmKursiv : fm).horizontalAdvance(text) + 14);
            }
        bedarf[std::size_t(k)] = std::max(kopf, inhalt);
        breite[std::size_t(k)] = std::max(int(anteil * W), d.format.isEmpty() ? kopf : bedarf[std::size_t(k)]);
    }
    const int summe = std::accumulate(breite.begin(), breite.end(), 0);
    const auto verteilen = [&](const std::vector<int>& auswahl, int frei) {
        std::vector<int> b, bed;
        for (int k : auswahl) b.push_back(breite[std::size_t(k)]), bed.push_back(bedarf[std::size_t(k)]);
        const std::vector<int> neu = ui::spielraumVerteilen(b, bed, frei);
        for (std::size_t i = 0; i < auswahl.size(); ++i) breite[std::size_t(auswahl[i])] = neu[i];
    };
    if (!nebeneinander) {
        std::vector<int> alle;
        for (int k = 0; k < n; ++k)
            if (spalten[std::size_t(k)].sichtbar) alle.push_back(k);
        verteilen(alle, W - summe);
    } else {
        // The fixed part keeps its width; the room beside the columns is there only where the
        // groups leave it. The groups scroll and keep their shares.
        verteilen({0, 1, 2, 3}, W - summe);
    }
    for (int k = 0; k < n; ++k)
        if (spalten[std::size_t(k)].sichtbar) g->Columns().Item(k).setWidth(ui::pixelZuTwipsX(breite[std::size_t(k)]));
    if (t <= 1 && m_fest[std::size_t(t)]) m_fest[std::size_t(t)]->setAnzahl(nebeneinander ? 4 : 0);
}

// The group of the chosen occupancy is the first one shown beside the fixed part; where the last
// groups cannot come first, the bar stands at its end, the nearest to it.
void Abrechnungsfenster::gruppeEinblenden(int t, int spalte)
{
    if (ui::FesteSpalten* f = m_fest[std::size_t(t)]; f && spalte >= 4) f->anDenRand(spalte);
}

void Abrechnungsfenster::laden()
{
    ui::Sanduhr sanduhr;
    vb::weiterBeiFehler([&] { m_symboleGross = vb::CBool(QVariant(iniLesen(QStringLiteral("KarteiSymboleGroß"), QStringLiteral("1")))); });
    KarteiSymboleSetzen();
    m_a.AbrechnungsJahr = mandant().AktuellesBuchungsjahr + (m_modus == 1 ? 1 : 0);
    GeschaeftsjahrSetzen(m_a.AbrechnungsJahr);
    m_a.PeriodeVon = zeitraum().ZeitraumVon;
    m_a.PeriodeBis = zeitraum().ZeitraumBis;
    for (int i = 0; i < 2; ++i) {
        m_datum[std::size_t(i)]->setValue(i == 0 ? m_a.PeriodeVon : m_a.PeriodeBis);
        m_zeitraumAlt[std::size_t(i)] = m_datum[std::size_t(i)]->Value().toDate();
        m_datum[std::size_t(i)]->setEnabled(m_modus != 1);
    }
    for (int t = 0; t < m_a.TabAnzahl; ++t) spaltenSetzen(t, spaltensatz(m_modus, t));

    if (m_modus != 2) {
        const QString mh = EinstellungLesen(QStringLiteral("MehrhausAnlage") + m_a.AbrechnungsTitel, QStringLiteral("0;0;0;0;0"));
        const QStringList teile = mh.split(QLatin1Char(';'));
        for (int t = 0; t < 5; ++t)
            if (QCheckBox* b = m_mehrhaus[std::size_t(t)]) b->setChecked(zahlAusText(teile.value(t)) == 1);
        if (m_belegungAus)
            m_belegungAus->setChecked(zahlAusText(iniLesen(QStringLiteral("GesamtabrechnungBelegungAusblenden") + m_a.AbrechnungsTitel, QStringLiteral("0"))) == 1);
    }
    const QStringList leer = iniLesen(QStringLiteral("LeerzeilenAusblenden") + m_a.AbrechnungsTitel, QStringLiteral("0;0")).split(QLatin1Char(';'));
    for (int t = 0; t < 2; ++t)
        if (QCheckBox* b = m_leerzeilen[std::size_t(t)]) b->setChecked(zahlAusText(leer.value(t)) == 1);
    for (int t = 0; t < 7; ++t) {
        QComboBox* l = m_liste[std::size_t(t)];
        if (!l) continue;
        const QString wert = iniLesen(gridTitel(t) + (m_modus == 1 ? QStringLiteral("Rundung") : QStringLiteral("Sortierung")), QStringLiteral("0"));
        bool ok = false;
        const int index = wert.trimmed().toInt(&ok);
        l->setCurrentIndex(ok && index >= 0 && index < l->count() ? index : -1);
        m_a.ComboIndex[std::size_t(t)] = qMax(0, l->currentIndex());
    }

    m_a.AuswahlListenFuellen(false);
    for (int t = 0; t < m_a.TabAnzahl; ++t) auswahlZeigen(t);
    if (m_gesamtverbrauch) m_gesamtverbrauch->setValue(m_a.Gesamtverbrauch);
    AbrechnungAktualisieren(0);

    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // "Buchen" with the focus answers Enter, as Space.
    ui::enterDruecktKnoepfe(this);
}

void Abrechnungsfenster::auswahlZeigen(int t)
{
    ui::TDBCombo* c = m_auswahl[std::size_t(t)];
    ui::XArrayDB* liste = m_auswahlZeilen[std::size_t(t)];
    const Feld& a = m_a.Auswahl[std::size_t(t)];
    const QSignalBlocker sperre(c);
    liste->ReDim(0, a.obersteZeile(), 0, std::max(a.obersteSpalte(), c->Columns().Count() - 1));
    for (int z = 0; z < a.zeilen(); ++z)
        for (int s = 0; s < a.spalten(); ++s) liste->setValue(z, s, a.wert(z, s));
    c->ReBind();
    c->editFeld()->setPlaceholderText(m_a.AuswahlText[std::size_t(t)]);
    c->MaxDropDownItems = qMax(1, m_a.AuswahlAnzeigeZeilen[std::size_t(t)]);
    c->setListIndex(a.hatZeilen() ? m_a.AuswahlZeile[std::size_t(t)] : -1);
    auswahlBreiten(t);
}

// The columns are shares of the box (0.3, 0.3, 0.3, 0.2, 0.1), the dates never narrower than a
// date, and an occupancy list opens 1.3 times as wide as the box; a building list as wide as it.
void Abrechnungsfenster::auswahlBreiten(int t)
{
    ui::TDBCombo* c = m_auswahl[std::size_t(t)];
    const double box = ui::pixelZuTwipsX(c->width());
    if (!belegungsliste(t)) {
        c->Columns().Item(0).setWidth(box - ui::pixelZuTwipsX(c->liste()->ansicht()->verticalScrollBar()->sizeHint().width() + 4));
        c->DropdownWidth = 0;
        return;
    }
    const double datum = ui::pixelZuTwipsX(c->liste()->ansicht()->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 12);
    const double von = std::max(0.2 * box, datum), bis = std::max(0.1 * box, datum);
    const double text = std::max(0.0, (1.2 * box - von - bis) / 3);
    for (int k = 0; k < 3; ++k) c->Columns().Item(k).setWidth(text);
    c->Columns().Item(3).setWidth(von);
    c->Columns().Item(4).setWidth(bis);
    c->DropdownWidth = 1.3 * box;
}

void Abrechnungsfenster::AbrechnungAktualisieren(int t)
{
    if (t < 0 || t >= m_a.TabAnzahl) return;
    const auto i = std::size_t(t);
    const bool neu = !m_a.TabAktuell[i];
    std::optional<ui::Sanduhr> sanduhr;
    if (m_aktiviert && neu) sanduhr.emplace();
    m_a.AbrechnungAktualisieren(t);
    if (neu) {
        const Feld& e = m_a.Ergebnis[i];
        const bool nebeneinander = t <= 1 && m_a.AlleAbrechnungen[i];
        if (nebeneinander) spaltenSetzen(t, nebeneinanderSpalten(m_modus, t, qMax(0, (e.spalten() - 22) / (t == 0 ? 5 : 4))));
        else if (int(m_spalten[i].size()) != e.spalten() || (t <= 1 && m_spalten[i].size() > 4 && m_spalten[i][4].titel == QStringLiteral("Belegung")))
            spaltenSetzen(t, spaltensatz(m_modus, t));
        ui::XArrayDB* a = m_array[i];
        a->ReDim(0, e.obersteZeile(), 0, e.obersteSpalte());
        for (int z = 0; z < e.zeilen(); ++z)
            for (int s = 0; s < e.spalten(); ++s) a->setValue(z, s, e.wert(z, s));
        m_grid[i]->ReBind();
        breitenAnwenden(t);
        if (t <= 1) {
            // What "Buchen" posts is what this computation showed, not what another tab left behind.
            Abrechnungsstand& st = m_stand[i];
            st.ergebnis = e;
            st.ergebnisZeile = m_a.ErgebnisZeile[i];
            st.auswahl = m_a.Auswahl[i];
            st.auswahlZeile = m_a.AuswahlZeile[i];
            st.nebeneinander = nebeneinander;
            st.gruppenObjektNr = m_a.NebeneinanderObjektNr;
            st.warmwasserFehler = m_a.WarmwasserFehler[i];
            st.periodeBis = m_a.PeriodeBis;
            if (nebeneinander) {
                // The selected occupancy's group is the first one shown.
                int k = -1;
                for (int z = 0; z <= st.auswahl.obersteZeile(); ++z) {
                    if (qint32(zahl(st.auswahl.wert(z, 8))) != st.gruppenObjektNr) continue;
                    ++k;
                    if (z == st.auswahlZeile) break;
                }
                if (k >= 0) gruppeEinblenden(t, 4 + (t == 0 ? 5 : 4) * k);
            }
        }
        if (t == 1 && m_a.Auswahl[1].hatZeilen() && !m_a.AuswahlErneuert[1]) auswahlZeigen(1);
        // Both occupancy lists may have been read again: each combo shows its list as it is now.
        for (int k = 0; k < 2 && k < m_a.TabAnzahl; ++k)
            if (std::exchange(m_a.AuswahlErneuert[std::size_t(k)], false)) auswahlZeigen(k);
    }
    setWindowTitle(m_a.Fenstertitel);
    for (int k = 0; k < 2; ++k)
        if (QPushButton* b = m_buchen[std::size_t(k)]) b->setEnabled(m_a.BuchenMoeglich[std::size_t(k)] && bool(opAutomatik()));
    if (m_aktiviert) DruckenExportFreigeben(t);
}

void Abrechnungsfenster::alleVeraltet()
{
    m_a.TabAktuell.fill(false);
}

void Abrechnungsfenster::DruckenExportFreigeben(int t)
{
    const bool zeilen = m_a.Ergebnis[std::size_t(t)].hatZeilen();
    tool(QStringLiteral("Drucken"))->setEnabled(zeilen);
    tool(QStringLiteral("Export"))->setEnabled(zeilen);
}

QAction* Abrechnungsfenster::tool(const QString& name) const { return m_band->findChild<QAction*>(name); }

QAction* Abrechnungsfenster::werkzeugZurTaste(const QKeyEvent* k) const
{
    const QKeySequence taste(k->keyCombination());
    for (QAction* a : m_band->actions())
        if (!a->shortcut().isEmpty() && a->shortcut() == taste && a->isEnabled() && a->isVisible()) return a;
    return nullptr;
}

bool Abrechnungsfenster::event(QEvent* e)
{
    // The tools' keys belong to the window before the main window's menu, whose "&Auswerten" is
    // Alt+A as well: two shortcuts on one key would leave both dead.
    if (e->type() == QEvent::ShortcutOverride && werkzeugZurTaste(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

int Abrechnungsfenster::aktuellerTab() const { return m_tabs->currentIndex(); }

void Abrechnungsfenster::auswahlGewechselt(int t, int zeile)
{
    if (m_laedt || zeile < 0) return;
    m_a.AuswahlZeile[std::size_t(t)] = zeile;
    if (t == 4) {
        m_a.GesamtverbrauchSpeichern(false);
        m_gesamtverbrauch->setValue(m_a.Gesamtverbrauch);
    }
    m_a.TabAktuell[std::size_t(t)] = false;
    if (m_aktiviert || t == aktuellerTab()) AbrechnungAktualisieren(t);
}

// A date input left without a valid date takes the start or end of the settlement year, which
// also becomes the program's period; the start stays at least a day before the end.
void Abrechnungsfenster::datumVerlassen(int feld)
{
    if (m_schliesst) return;
    ui::TDBDate* d = m_datum[std::size_t(feld)];
    auto datum = [](ui::TDBDate* e) { return e->textWert().value_or(QDate()); };
    if (!datum(d).isValid()) {
        GeschaeftsjahrSetzen(m_a.AbrechnungsJahr);
        d->setValue(feld == 0 ? zeitraum().ZeitraumVon : zeitraum().ZeitraumBis);
    }
    ui::TDBDate* anderes = m_datum[std::size_t(1 - feld)];
    const QDate wert = datum(d);
    if (!datum(anderes).isValid() || (feld == 1 && datum(anderes) >= wert)) anderes->setValue(wert.addDays(feld == 1 ? -1 : 1));
    else if (feld == 0 && datum(anderes) <= wert) anderes->setValue(wert.addDays(1));
    if (datum(m_datum[0]) == m_a.PeriodeVon && datum(m_datum[1]) == m_a.PeriodeBis) return;

    m_a.PeriodeVon = datum(m_datum[0]);
    m_a.PeriodeBis = datum(m_datum[1]);
    m_zeitraumAlt[std::size_t(feld)] = wert;
    const std::array<QVariant, 2> vorher{gewaehlt(0), gewaehlt(1)};
    alleVeraltet();
    m_aktiviert = false;
    m_a.AuswahlListenFuellen(true);
    auswahlZeigen(0);
    auswahlZeigen(1);
    if (m_gesamtverbrauch) {
        m_a.GesamtverbrauchSpeichern(false);
        m_gesamtverbrauch->setValue(m_a.Gesamtverbrauch);
    }
    m_aktiviert = true;
    AbrechnungAktualisieren(aktuellerTab());
    // A press on "Buchen" that left the date takes the focus right after this: it was meant for
    // the statement shown before.
    bool neu = false;
    for (std::size_t k = 0; k < 2; ++k) neu = (m_auswahlNeu[k] = gewaehlt(int(k)) != vorher[k]) || neu;
    if (neu) QTimer::singleShot(0, this, [this] { m_auswahlNeu.fill(false); });
}

// Stored and recomputed only when the value differs; an input left empty counts as unchanged. A
// refused entry stays for correcting, with its message after the focus change.
void Abrechnungsfenster::gesamtverbrauchVerlassen()
{
    if (m_schliesst) return;
    ui::TDBNumber* n = m_gesamtverbrauch;
    if (n->Text().trimmed().isEmpty()) {
        n->setValue(m_gesamtverbrauchAlt);
        return;
    }
    const std::optional<double> eingabe = n->textWert();
    if (!eingabe) return;
    const double wert = *eingabe;
    if (wert == m_gesamtverbrauchAlt) return;
    m_gesamtverbrauchAlt = wert;
    m_a.Gesamtverbrauch = wert;
    m_a.GesamtverbrauchSpeichern(true);
    alleVeraltet();
    AbrechnungAktualisieren(aktuellerTab());
}

bool Abrechnungsfenster::eingabeUebernehmen()
{
    QWidget* feld = ui::eingabeImFokus(this);
    if (!feld) return true;
    if (feld == m_gesamtverbrauch) {
        // A total beyond its range is refused with its message, as leaving it refuses it.
        if (!m_gesamtverbrauch->Text().trimmed().isEmpty() && !m_gesamtverbrauch->uebernehmen()) return false;
        gesamtverbrauchVerlassen();
    }
    for (int i = 0; i < 2; ++i)
        if (feld == m_datum[std::size_t(i)]) datumVerlassen(i);
    return true;
}

void Abrechnungsfenster::jahrWechseln(int schritt)
{
    m_a.AbrechnungsJahr += schritt;
    m_aktiviert = false;
    GeschaeftsjahrSetzen(m_a.AbrechnungsJahr);
    m_a.PeriodeVon = zeitraum().ZeitraumVon;
    m_a.PeriodeBis = zeitraum().ZeitraumBis;
    for (int i = 0; i < 2; ++i) {
        const QSignalBlocker sperre(m_datum[std::size_t(i)]);
        m_datum[std::size_t(i)]->setValue(i == 0 ? m_a.PeriodeVon : m_a.PeriodeBis);
        m_zeitraumAlt[std::size_t(i)] = i == 0 ? m_a.PeriodeVon : m_a.PeriodeBis;
    }
    m_a.AuswahlListenFuellen(true);
    auswahlZeigen(0);
    auswahlZeigen(1);
    if (m_gesamtverbrauch) {
        m_a.GesamtverbrauchSpeichern(false);
        m_gesamtverbrauch->setValue(m_a.Gesamtverbrauch);
    }
    alleVeraltet();
    m_aktiviert = true;
    AbrechnungAktualisieren(aktuellerTab());
    m_grid[std::size_t(aktuellerTab())]->setFocus();
}

void Abrechnungsfenster::ActiveBar21_ToolClick(const QString& name)
{
    werkzeugAusfuehren(name, gewaehlt(aktuellerTab()));
}

void Abrechnungsfenster::werkzeugAusfuehren(const QString& name, const QVariant& gesehen)
{
    QAction* a = tool(name);
    if (!a || !a->isEnabled() || !a->isVisible()) return;
    if (name == u"Schließen") {
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
        else close();
        return;
    }
    // A period or total typed and not left counts before anything is computed: the grid, the
    // editors and the output carry the figures of what the window shows. A refused total stops
    // the command with its message.
    if (!eingabeUebernehmen()) return;
    if (name == u"Jahr + 1" || name == u"Jahr - 1") {
        jahrWechseln(name == u"Jahr + 1" ? 1 : -1);
        return;
    }
    if (name == u"Ändern" && positionen()) {
        positionen()(m_modus, this);
        m_a.ZwischenspeicherLeeren();
        alleVeraltet();
        AbrechnungAktualisieren(aktuellerTab());
    } else if (name == u"Planzahlen" && planzahlen()) {
        ui::XArrayDB gebaeude;
        const Feld& liste = m_a.Auswahl[2];
        gebaeude.ReDim(0, liste.obersteZeile(), 0, qMax(0, liste.obersteSpalte()));
        for (int z = 0; z < liste.zeilen(); ++z)
            for (int s = 0; s < liste.spalten(); ++s) gebaeude.setValue(z, s, liste.wert(z, s));
        const bool alle = m_mehrhaus[2] && m_mehrhaus[2]->isChecked();
        planzahlen()(alle ? -1 : m_a.AktObjektNr, gebaeude, m_a.AbrechnungsJahr, this);
        m_a.ZwischenspeicherLeeren();
        alleVeraltet();
        AbrechnungAktualisieren(aktuellerTab());
    } else if (name == u"Drucken" || name == u"Export") {
        // The period taken over may have no result to give, or its lists, read anew, may have put
        // another statement where the user saw the one chosen: the window shows it, and nothing
        // goes out for a statement not seen.
        if (!a->isEnabled() || gewaehlt(aktuellerTab()) != gesehen) {
            fokusZurueck();
            return;
        }
        if (name == u"Drucken") drucken();
        else exportieren();
    }
    fokusZurueck();
}

Zeilenstil Abrechnungsfenster::stilDerZeile(int t, int z) const
{
    const ui::XArrayDB* a = m_array[std::size_t(t)];
    const int s = a->UpperBound(2);
    if (z < a->LowerBound(1) || z > a->UpperBound(1) || s < 0) return {};
    return zeilenstil(t, text(a->Value(z, s)), s >= 2 ? a->Value(z, 2) : QVariant());
}

void Abrechnungsfenster::KarteiSymboleSetzen()
{
    static const char* const schluessel[] = {"Eigentümer", "Mieter", "Haus", "Konten", "Feuer", "Verbrauch", "Schlüssel"};
    const QString groesse = m_symboleGross ? QStringLiteral("32") : QStringLiteral("16");
    for (int t = 0; t < m_a.TabAnzahl; ++t) {
        const QString name = m_modus == 2 && t == 1 ? QStringLiteral("Konten") : QString::fromUtf8(schluessel[t]);
        // A missing picture leaves the tab as it was.
        if (const QIcon icon = GrafikSymbol(name + groesse + QStringLiteral(".ICO")); !icon.isNull()) m_tabs->setTabIcon(t, icon);
    }
    m_tabs->setIconSize(m_symboleGross ? QSize(32, 32) : QSize(16, 16));
}

// The window's own pop-up: print, tab picture size, toolbar shown or hidden.
void Abrechnungsfenster::AbrechnungKontextmenue()
{
    const auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    // The pop-up gives the focus back to the window as it closes, which takes a typed period over
    // before the choice is carried out: what counts is the statement shown while choosing.
    const QVariant gesehen = gewaehlt(aktuellerTab());
    const QStringList eintraege{QStringLiteral("Drucken;Drucken"), QString(),
                                QStringLiteral("Karteisymbole in groß anzeigen;;;") + (m_symboleGross ? QStringLiteral("1") : QString()),
                                QStringLiteral("Symbolleiste ausblenden;;;") + (m_band->isHidden() ? QStringLiteral("1") : QStringLiteral("0")),
                                QString(), QStringLiteral("Zurück;Ende")};
    int wahl = 0;
    vb::weiterBeiFehler([&] { wahl = popup(eintraege, true, this, QString(), 0, 0, -1); });
    switch (wahl) {
    case 1: werkzeugAusfuehren(QStringLiteral("Drucken"), gesehen); break;
    case 3:
        m_symboleGross = !m_symboleGross;
        KarteiSymboleSetzen();
        break;
    case 4: m_band->setVisible(m_band->isHidden()); break;
    default: break;
    }
}

// The result grid's pop-up prints the grid as it is shown, titled with the chosen selection.
void Abrechnungsfenster::tabellenMenue(int t)
{
    TabellenDruckPopup(m_grid[std::size_t(t)], m_a.AbrechnungsTitel + QStringLiteral(": ") + m_auswahl[std::size_t(t)]->Text());
    m_grid[std::size_t(t)]->setFocus();
}

QVariant Abrechnungsfenster::gewaehlt(int t) const
{
    if (t < 0 || t >= m_a.TabAnzahl || !m_auswahl[std::size_t(t)]) return {};
    const Feld& a = m_a.Auswahl[std::size_t(t)];
    const int z = m_auswahl[std::size_t(t)]->ListIndex();
    if (!a.hatZeilen() || z < 0 || z > a.obersteZeile()) return {};
    return a.wert(z, belegungsliste(t) ? 10 : 1);
}

void Abrechnungsfenster::fokusZurueck()
{
    if (ui::TDBGrid* g = m_grid[std::size_t(aktuellerTab())]) g->setFocus();
}

void Abrechnungsfenster::exportieren()
{
    berichte::DateiExport dialog(this);
    dialog.setGridDaten(m_grid[std::size_t(aktuellerTab())]);
    dialog.exec();
    AbrechnungAktualisieren(aktuellerTab());
}

void Abrechnungsfenster::drucken()
{
    using namespace druck;
    const int t = aktuellerTab();
    const auto i = std::size_t(t);
    auto& dp = DruckParameter();
    for (;;) {
        QCoreApplication::processEvents();
        dp.FeldnamenMitTabelle = true;
        const bool mehrhaus = t <= 4 && m_mehrhaus[i] && m_mehrhaus[i]->isChecked();
        const Reportwahl wahl = reportwahl(m_modus, t, mehrhaus, m_belegungAus && m_belegungAus->isChecked());
        if (wahl.abrechnungsdruck == Reportwahl::Setzen) dp.Abrechnungsdruck = true;
        if (wahl.abrechnungsdruck == Reportwahl::Loeschen) dp.Abrechnungsdruck = false;
        if (berichte::ReportAuswahlDialog(wahl.aufruf)) break;

        ReportVariablen v{ReportVariable{}};
        v << ReportVariable{QStringLiteral("Abrechnung.VonDatum"), tagesnummer(QVariant(m_a.PeriodeVon)), LL_DATE_OLE}
          << ReportVariable{QStringLiteral("Abrechnung.BisDatum"), tagesnummer(QVariant(m_a.PeriodeBis)), LL_DATE_OLE}
          << ReportVariable{QStringLiteral("Abrechnung.AusgabeJahr"), periodenzahl(m_a.AbrechnungsJahr), LL_NUMERIC}
          << ReportVariable{QStringLiteral("Abrechnung.Abrechnungstage"), periodenzahl(m_a.ZeitraumTage), LL_NUMERIC}
          << ReportVariable{QStringLiteral("Abrechnung.Titel"), gridTitel(t), LL_TEXT};
        const Feld& auswahl = m_a.Auswahl[i];
        const int zeile = m_auswahl[i]->ListIndex();
        qint32 objekt = 0;
        bool texte = true;
        if (t <= 1) {
            objekt = qint32(zahl(auswahl.wert(zeile, t == 1 && m_modus == 2 ? 1 : 8)));
        } else {
            objekt = qint32(zahl(auswahl.wert(zeile, 1)));
            texte = m_modus != 0;
            if ((t == 2 || t == 4) && mehrhaus) objekt = -1;
        }
        if (texte) {
            const auto [einleitung, abschluss] = textcodes(m_modus, t);
            for (const auto& [name, code] : {std::pair{QStringLiteral("Abrechnung.Einleitungstext"), einleitung},
                                             std::pair{QStringLiteral("Abrechnung.Abschlusstext"), abschluss}}) {
                QString wert;
                vb::weiterBeiFehler([&] {
                    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                        QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Art = ") + sqlText(code), db::dbOpenDynaset, db::dbReadOnly);
                    if (!rs.Eof()) wert = text(rs.Fields(0).Value());
                    rs.Close();
                });
                v << ReportVariable{name, wert, LL_TEXT};
            }
        }
        if (objekt == -1)
            v << ReportVariable{QStringLiteral("Gebäude.GebäudeNr"), QString(), LL_TEXT}
              << ReportVariable{QStringLiteral("Gebäude.Suchname"), QStringLiteral("Alle Gebäude"), LL_TEXT};
        else
            GebaeudeVariablenAnfuegen(v, objekt);
        MandantVariablenAnfuegen(v);

        db::Recordset rs;
        std::optional<Feld> druckfeld;
        std::unique_ptr<Feldquelle> quelle;
        QString sortierung;
        try {
            if (t <= 4) {
                rs = mandant().Hauptdatenbank.OpenRecordset(
                    QStringLiteral("SELECT * FROM Mandant WHERE MandantNr = ") + QString::number(mandant().AktuelleMandantNr), db::dbOpenDynaset,
                    db::dbReadOnly);
                QStringList namen, formate;
                if (t <= 1 && m_stand[i].nebeneinander) {
                    druckfeld = druckTabelle(m_modus, t, m_stand[i].ergebnis, m_stand[i].auswahl, m_stand[i].gruppenObjektNr);
                    namen = druckTabellenNamen(t);
                    for (int k = 0; k < namen.size(); ++k) formate << (k == 2 || k == 3 ? QStringLiteral("General Number") : QString());
                    quelle = std::make_unique<Feldquelle>(*druckfeld, namen, formate);
                } else {
                    for (const Spaltendef& d : m_spalten[i]) {
                        namen << d.feldname();
                        formate << d.format;
                    }
                    quelle = std::make_unique<Feldquelle>(m_a.Ergebnis[i], namen, formate);
                }
            } else {
                sortierung = verbrauchSortierung(m_a.ComboIndex[i]);
                rs = mandant().Hauptdatenbank.OpenRecordset(
                    verbrauchSQL(t, objekt, m_a.PeriodeVon, m_a.PeriodeBis, m_a.ComboIndex[i]), db::dbOpenDynaset);
            }
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung));
            if (!dp.Design) break;
            continue;
        }
        const auto ergebnis = berichte::ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel,
                                                       v, dp.Kopien, this, quelle.get(), sortierung);
        if (ergebnis != berichte::Ausgabeergebnis::Design) break;
    }
    QCoreApplication::processEvents();
}

void Abrechnungsfenster::Command1_Click(int i)
{
    // The statement posted is the one of the period shown, a typed one too, and only the one the
    // user saw when pressing: a period taken over that put another statement there posts nothing.
    const QVariant gesehen = gewaehlt(i);
    if (!eingabeUebernehmen()) return;
    if (std::exchange(m_buchenAussetzen[std::size_t(i)], false) || gewaehlt(i) != gesehen) {
        fokusZurueck();
        return;
    }
    Buchungsauftrag auftrag;
    const Buchungsfehler f = buchungsauftrag(i, m_stand[std::size_t(i)], auftrag);
    if (f != Buchungsfehler::Keiner) {
        ui::MsgBox(buchungsmeldung(f), ui::vbOKOnly);
    } else if (opAutomatik()) {
        opAutomatik()(auftrag, this);
    }
    m_tabs->setFocus();
    QCoreApplication::processEvents();
    fokusZurueck();
}

void Abrechnungsfenster::einstellungenSpeichern()
{
    m_gespeichert = true;
    INISchreiben(kApp, kAbschnitt, QStringLiteral("KarteiSymboleGroß"), m_symboleGross ? QStringLiteral("Wahr") : QStringLiteral("Falsch"));
    auto wert = [](QCheckBox* b) { return b && b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    INISchreiben(kApp, kAbschnitt, QStringLiteral("LeerzeilenAusblenden") + m_a.AbrechnungsTitel, wert(m_leerzeilen[0]) + u';' + wert(m_leerzeilen[1]));
    for (int t = 0; t < 7; ++t)
        if (QComboBox* l = m_liste[std::size_t(t)])
            INISchreiben(kApp, kAbschnitt, gridTitel(t) + (m_modus == 1 ? QStringLiteral("Rundung") : QStringLiteral("Sortierung")),
                         QString::number(l->currentIndex()));
    if (m_modus == 2) return;
    INISchreiben(kApp, kAbschnitt, QStringLiteral("GesamtabrechnungBelegungAusblenden") + m_a.AbrechnungsTitel, wert(m_belegungAus));
    QStringList teile;
    for (QCheckBox* b : m_mehrhaus) teile << wert(b);
    EinstellungSchreiben(QStringLiteral("MehrhausAnlage") + m_a.AbrechnungsTitel, teile.join(u';'));
}

void Abrechnungsfenster::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_schliesst = false;
    if (!m_aktiviert) {
        DruckenExportFreigeben(aktuellerTab());
        m_aktiviert = true;
    }
}

void Abrechnungsfenster::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // The window itself takes no input: the focus goes on to its first control, as the window
    // opens too, where the period is not to be changed (plan, reserves) as where it is, and the
    // status band shows that control's help instead of the main window's "Bitte warten!".
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void Abrechnungsfenster::closeEvent(QCloseEvent* e)
{
    // The focus leaves its input as the window goes: that stores and computes nothing.
    m_schliesst = true;
    einstellungenSpeichern();
    ui::StatusText(QString());
    QWidget::closeEvent(e);
}

bool Abrechnungsfenster::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize)
        for (int t = 0; t < m_a.TabAnzahl; ++t) {
            if (m_grid[std::size_t(t)] && o == m_grid[std::size_t(t)]->ansicht()->viewport()) breitenAnwenden(t);
            if (o == m_auswahl[std::size_t(t)]) auswahlBreiten(t);
        }
    if (e->type() == QEvent::FocusIn) {
        hilfeZeigen(o);
        // "Buchen" pressed while the date it took the focus from put another statement there:
        // the press was for the statement seen before, and its click posts nothing. Only the
        // control that takes the focus from the date counts.
        for (std::size_t k = 0; k < 2; ++k)
            if (o == m_buchen[k] && m_auswahlNeu[k] && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
                m_buchenAussetzen[k] = true;
        m_auswahlNeu.fill(false);
    }
    // A press let go beside the button clicks nothing: the next click is the user's own.
    if (e->type() == QEvent::MouseButtonRelease)
        for (std::size_t k = 0; k < 2; ++k)
            if (o == m_buchen[k] && m_buchenAussetzen[k]) QTimer::singleShot(0, this, [this, k] { m_buchenAussetzen[k] = false; });
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // A right click on the tab strip, a tab's page or the period frame opens the window's menu.
        bool seite = false;
        for (int t = 0; t < m_tabs->count(); ++t) seite = seite || o == m_tabs->widget(t);
        if (seite || o == m_tabs->tabBar() || o == m_zeitraumRahmen || o == this) {
            AbrechnungKontextmenue();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (QAction* a = werkzeugZurTaste(k)) {
            a->trigger();
            return true;
        }
        // The keypad's plus and minus move a period date by a day and are no characters of it; an
        // empty date stays empty.
        for (ui::TDBDate* d : m_datum)
            if (d && (o == d || o == d->editFeld()) && ui::tagWeiter(d, k)) return true;
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
            // A drop-down that is open closes first.
            if (auto* c = qobject_cast<QComboBox*>(o); c && c->view() && c->view()->isVisible()) return false;
            ActiveBar21_ToolClick(QStringLiteral("Schließen"));
            return true;
        }
        if (k->key() == Qt::Key_F11 && k->modifiers() == Qt::NoModifier) {
            NaechstesFensterAktivieren(this);
            return true;
        }
        if (k->key() == Qt::Key_R && k->modifiers() == Qt::ControlModifier) {
            if (!eingabeUebernehmen()) return true;
            m_a.ZwischenspeicherLeeren();
            alleVeraltet();
            AbrechnungAktualisieren(aktuellerTab());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// The status band tells what the control that took the focus is for.
void Abrechnungsfenster::hilfeZeigen(QObject* o)
{
    for (ui::TDBGrid* g : m_grid)
        if (g && o == g->ansicht()) return ui::StatusText(QStringLiteral("Ermittelte Abrechnungszeilen"));
    if (o == m_tabs->tabBar()) return ui::StatusText(QStringLiteral("Wechsel der Abrechnungsform"));
    if (o == m_gesamtverbrauch) return ui::StatusText(QStringLiteral("Eingabe ") + m_gesamtverbrauch->toolTip());
    auto* w = qobject_cast<QWidget*>(o);
    // A selection takes the focus in its text field.
    if (w && qobject_cast<ui::TDBCombo*>(w->parentWidget())) w = w->parentWidget();
    if (w && !w->toolTip().isEmpty() && (qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<ui::TDBCombo*>(w)
                                         || qobject_cast<ui::TDBDate*>(w)
                                         || qobject_cast<QPushButton*>(w)))
        ui::StatusText(w->toolTip());
}

void Abrechnungsfenster::mouseReleaseEvent(QMouseEvent* e)
{
    if (eventFilter(this, e)) return;
    QWidget::mouseReleaseEvent(e);
}

void Abrechnungsfenster::keyPressEvent(QKeyEvent* e)
{
    if (eventFilter(this, e)) return;
    QWidget::keyPressEvent(e);
}

} // namespace abrechnung
