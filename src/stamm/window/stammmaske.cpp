#include "stamm/window/stammmaske.h"

#include "core/belegkreislauf.h"
#include "core/bezuege.h"
#include "core/einstellungsdatei.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/nummerntausch.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/fensterhilfen.h"
#include "core/window/fensterhilfen.h"
#include "core/window/eingabefelder.h"
#include "gridkit/clsgrid.h"
#include "gridkit/datsuche.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/tagtasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/wiederaktivierung.h"
#include "gridkit/dienste.h"
#include "gridkit/nachschlagen.h"
#include "gridkit/f6kopie.h"
#include "gridkit/formhilfen.h"
#include "gridkit/rechner.h"
#include "gridkit/suchsatz.h"
#include "gridkit/suchlistef5.h"
#include "mainwindow/clsmenubar.h"
#include "mainwindow/umgebung.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/werkzeugtaste.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "stamm/bankleitzahlen.h"
#include "stamm/druck.h"
#include "openitems/window/opbrieftext.h"
#include "reports/window/emailversand.h"
#include "stamm/vorlagenbetraege.h"
#include "platform/ui/zahlenraum.h"
#include "platform/ui/nachschrift.h"
#include "platform/ui/flusslayout.h"
#include "platform/ui/seitenflaeche.h"

#include <QKeySequence>
#include <QScrollBar>
#include <QTableView>
#include <QMainWindow>
#include <algorithm>
#include <cmath>
#include <utility>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QListView>
#include <QStandardItemModel>
#include "platform/ui/dateidialog.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace stamm {

namespace {

const QString kProgramm = QStringLiteral("Torvala für Windows");
const QString kDatum = QStringLiteral("dd.MM.yyyy");

DateiAuswahl& dateiAuswahl()
{
    static DateiAuswahl a = [](QWidget* owner, const QString& titel, const QString& filter, const QString& ordner) {
        return ui::dateiWaehlen(owner, titel, ordner, filter);
    };
    return a;
}

QString betragText(vb::Currency c) { return vb::Format(QVariant::fromValue(c), QStringLiteral("#,##0.00")); }

vb::Currency geld(const QVariant& v) { return v.isValid() && !v.isNull() ? v.value<vb::Currency>() : vb::Currency(); }

QString geldZelle(const QVariant& v) { return v.isValid() ? betragText(v.value<vb::Currency>()) : QString(); }

bool wahr(const QVariant& v) { return v.isValid() && !v.isNull() && v.toInt() != 0; }

// The ranges the number and date inputs accept: what their fields hold and the trade needs.
// Amounts as wide as their display format, years and dates as the client's booking years.
struct Zahlbereich {
    double min, max;
};
Zahlbereich zahlbereich(const QString& feld, bool betrag)
{
    if (betrag) return {-999999999.99, 999999999.99};
    static const QHash<QString, Zahlbereich> bereiche = {
        {QStringLiteral("UStProzent"), {0, 100}},          {QStringLiteral("Nr"), {1, 32767}},
        {QStringLiteral("Mahnstufe"), {0, 32767}},         {QStringLiteral("MandantNr"), {0, 9999}},
        {QStringLiteral("Buchungsjahr"), {1900, 2100}},    {QStringLiteral("ErstesBuchungsjahr"), {1900, 2100}},
        {QStringLiteral("AbweichenderMonat"), {0, 12}},
    };
    return bereiche.value(feld, {-2147483648.0, 2147483647.0});
}
const QDate kFruehestesDatum(1900, 1, 1);
const QDate kSpaetestesDatum(2100, 12, 31);

// What a number input holds: while it has the focus the typed number when it lies in the
// range, else (and for a refused entry) the value it last took. Invalid for an empty input.
QVariant zahlLesen(const ui::TDBNumber* n)
{
    if (n->hasFocus()) {
        if (n->Text().trimmed().isEmpty()) return QVariant();
        if (const auto d = n->textWert()) return *d;
    }
    return n->Value();
}

QVariant datumLesen(const ui::TDBDate* d)
{
    if (d->hasFocus()) {
        if (d->Text().trimmed().isEmpty()) return QVariant();
        if (const auto t = d->textWert()) return *t;
    }
    return d->Value();
}

vb::Currency abBetrag(const ui::TDBNumber* n)
{
    const QVariant v = zahlLesen(n);
    return v.isValid() ? vb::CCur(v) : vb::Currency();
}

} // namespace

void setDateiAuswahl(DateiAuswahl auswahl) { dateiAuswahl() = std::move(auswahl); }

namespace {
// A click in the list moves it no way but down or up: scrolled sideways to show the end of a name,
// the list would show its numbers without their first digits. A row cut at the lower edge still
// comes into view.
class KlickOhneSeitwaerts : public QObject {
public:
    explicit KlickOhneSeitwaerts(QTableView* v) : QObject(v), m_v(v) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            m_v->setAutoScroll(false);
        } else if (e->type() == QEvent::MouseButtonRelease && !m_v->hasAutoScroll()) {
            m_v->setAutoScroll(true);
            const QModelIndex i = m_v->currentIndex();
            if (const QRect r = m_v->visualRect(i); i.isValid() && (r.top() < 0 || r.bottom() >= m_v->viewport()->height())) {
                const int seitlich = m_v->horizontalScrollBar()->value();
                m_v->scrollTo(i);
                m_v->horizontalScrollBar()->setValue(seitlich);
            }
        }
        return false;
    }

private:
    QTableView* m_v;
};
} // namespace

namespace {
Stammanbindung& anbindungen()
{
    static Stammanbindung a;
    return a;
}
} // namespace

void StammMaske::setAnbindung(Stammanbindung a) { anbindungen() = std::move(a); }
const Stammanbindung& StammMaske::anbindung() { return anbindungen(); }

StammMaske::StammMaske(int art, QWidget* parent)
    : QWidget(parent)
{
    if (const Modus* m = modus(art)) m_modus = *m;
    setObjectName(QStringLiteral("StammMaske"));
    ui::hilfeKontext(this, m_modus.HilfeId);
    setWindowTitle(m_modus.MaskenTitel);
    m_wertejahr = mandant().AktuellesBuchungsjahr;
    m_speicherfeld = INILesen(kProgramm, m_modus.INIAbschnitt, QStringLiteral("Speicherfeld"), QString());
    m_suchlisteStatus = INILesen(kProgramm, m_modus.INIAbschnitt, QStringLiteral("SuchlisteAnzeige"), QStringLiteral("0")).toInt();
    m_suchlisteBreite = suchlisteBreite(
        INILesen(kProgramm, m_modus.INIAbschnitt, QStringLiteral("SuchlisteBreite"), QStringLiteral("0")).trimmed().toDouble());
    if (art == ArtMandant) m_suchlisteStatus = 2;
    if (art == ArtOPVorgang) m_opAendernErlaubt = EinstellungLesen(QStringLiteral("OPVorgangEdit"), QStringLiteral("0")) == u"1";
    aufbauen();
    symbolleisteEinrichten();
    SchriftEinrichten(this, [this] { schriftGewechselt(); });
    listeErmitteln();
    eingabeModusSetzen(true, false);
    ui::beiWiederaktivierung(this, [this] { spaeteraktivierung(); });
}

StammMaske::~StammMaske() = default;

// ---------------------------------------------------------------- set-up

void StammMaske::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    // Edge to edge, as every work window: a margin here is room the record pages lack at the
    // smaller screens' size.
    haupt->setContentsMargins(0, 0, 0, 0);
    // The tool band lives in a frame of its own, as the toolbar control fills a main window.
    m_rahmen = new QMainWindow(this);
    m_rahmen->setWindowFlags(Qt::Widget);   // the constructor makes it a window of its own
    m_rahmen->setObjectName(QStringLiteral("ActiveBar21"));
    haupt->addWidget(m_rahmen, 1);

    auto* teiler = new QSplitter(m_rahmen);
    m_rahmen->setCentralWidget(teiler);
    m_daten = new ui::Data(this);
    m_daten->hide();
    m_liste = new ui::TDBGrid(teiler);
    m_liste->setObjectName(QStringLiteral("TDBGrid1"));
    m_liste->setDataSource(m_daten);
    m_liste->setAllowUpdate(false);
    m_liste->setMarqueeStyle(3);
    m_liste->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    m_liste->installEventFilter(this);
    m_liste->ansicht()->viewport()->installEventFilter(new KlickOhneSeitwaerts(m_liste->ansicht()));
    connect(m_liste, &ui::TDBGrid::DblClick, this, [this] {
        if (!imFilter()) befehl(QStringLiteral("Ändern"));
    });
    connect(m_daten, &ui::Data::Reposition, this, [this] {
        if (!m_eingabemodus && !m_listeFuellt) anzeigen();
    });
    m_liste->setVisible(m_suchlisteStatus < 2);

    auto* rechts = new QWidget(teiler);
    auto* rl = new QVBoxLayout(rechts);
    rl->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(rechts);
    m_tabs->setObjectName(QStringLiteral("TabOne1"));
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs, &QWidget::customContextMenuRequested, this, [this] { maskenPopup(); });
    rl->addWidget(m_tabs);
    m_navigation = new QLabel(rechts);
    m_navigation->setObjectName(QStringLiteral("SSDBData1"));
    rl->addWidget(m_navigation);
    teiler->addWidget(m_liste);
    teiler->addWidget(rechts);
    const int breite = int(m_suchlisteBreite * 10);
    teiler->setSizes({breite, 1000 - breite});
    // A moved splitter gives the list's new share of the width, kept on closing.
    connect(teiler, &QSplitter::splitterMoved, this, [this, teiler] {
        if (m_suchlisteStatus >= 2 || teiler->width() <= 0) return;
        m_suchlisteBreite = 100.0 * teiler->sizes().value(0) / teiler->width();
    });
    seitenAufbauen();
    reiterTippSetzen();
    // The window sees every key first, as the tools' keys belong to it and not to a field label.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // Enter moves on from the inputs, boxes and options; a button it presses.
    ui::enterDruecktKnoepfe(this);
}

// The tab strip says what its pages switch between; the open item's one page has nothing to switch.
// The tip is the strip's own, not the pages': a page's empty place shows none.
void StammMaske::reiterTippSetzen()
{
    QString tipp;
    switch (m_modus.MaskenArt) {
    case ArtKonten: tipp = QStringLiteral("Umschalten zwischen allgemeinen Angaben und Jahreswerten"); break;
    case ArtVorlagen: tipp = QStringLiteral("Umschalten zwischen allgemeinen Buchungsangaben und Dauerbuchungen"); break;
    case ArtPersonenkonten: tipp = QStringLiteral("Umschalten zwischen allgemeinen Angaben, Jahreswerten und sonstigen Angaben"); break;
    case ArtMandant: tipp = QStringLiteral("Allgemeine Verwalter-/Mandantenangaben"); break;
    default: break;
    }
    m_tabs->tabBar()->setToolTip(tipp);
}

QWidget* StammMaske::seite(const QString& titel)
{
    auto* s = new QWidget;
    new QFormLayout(s);
    // A large font may make the page taller than the window: it scrolls then, every input whole.
    m_tabs->addTab(new ui::Seitenflaeche(s, m_tabs), titel);
    return s;
}

StammMaske::Feld& StammMaske::feldAnlegen(QWidget* s, const QString& name, Art art, const QString& label,
                                           const QString& tipp, const QStringList& optionen)
{
    Feld f{name, art};
    auto* form = static_cast<QFormLayout*>(s->layout());
    QString beschriftung = label;
    if (beschriftung.startsWith(u'\\') && beschriftung.size() > 1) beschriftung = beschriftung.mid(2);
    switch (art) {
    case Art::Haken: {
        auto* c = new QCheckBox(label, s);
        f.w = c;
        form->addRow(c);
        break;
    }
    case Art::Option: {
        auto* box = new QGroupBox(beschriftung, s);
        // One row of options under the frame's caption, going on in a further row where a large
        // font leaves no room: the style's full margins would make each frame half again as tall
        // as its row, and the account and open-item pages taller than the work area of a main
        // window of 1024 × 703.
        auto* l = new ui::Flusslayout(box);
        l->setVerteilen(true);
        l->setEineReihe(true);
        m_optionsreihen << l;
        l->setContentsMargins(6, 2, 6, 2);
        f.gruppe = new QButtonGroup(box);
        for (int i = 0; i + 1 < optionen.size(); i += 2) {
            auto* r = new QRadioButton(optionen[i + 1], box);
            r->setObjectName(name + QString::number(i / 2));
            f.gruppe->addButton(r, i / 2);
            f.codes << optionen[i];
            l->addWidget(r);
        }
        f.w = box;
        form->addRow(box);
        beschriftung.clear();
        break;
    }
    case Art::Auswahl: {
        auto* c = new QComboBox(s);
        f.w = c;
        form->addRow(beschriftung, c);
        break;
    }
    case Art::Ganzzahl:
    case Art::Betrag:
    case Art::Prozent: {
        auto* n = new ui::TDBNumber(s);
        zahlfeldEinrichten(n, name, art);
        n->Tag = label;
        n->setDataField(name);
        f.w = n;
        form->addRow(beschriftung, n);
        break;
    }
    case Art::Datum: {
        auto* d = new ui::TDBDate(s);
        DatumsfeldEinrichten(d, false, true);
        d->setMinDate(kFruehestesDatum);
        d->setMaxDate(kSpaetestesDatum);
        d->Tag = label;
        d->setDataField(name);
        // Shown once the focus change is over: the change of window it interrupted is undone first.
        connect(d, &ui::TDBDate::InvalidRange, this, [this, d] {
            if (m_eingabemodus) ui::ablehnen(d, BereichsfehlerText(d));
        });
        f.w = d;
        form->addRow(beschriftung, d);
        break;
    }
    default: {
        // Limited to its field's size once the list's recordset is there (listeErmitteln).
        auto* e = new ui::TDBText(s);
        e->setDataField(name);
        // Room for a short name or number in whatever font the window has: the
        // list beside the page gives up its share before the inputs become too narrow to read.
        ui::mindestbreiteFolgtSchrift(e, [](const QFontMetrics& m) { return 8 * m.averageCharWidth() + 12; });
        f.w = e;
        form->addRow(beschriftung, e);
        break;
    }
    }
    f.w->setObjectName(name);
    f.w->setProperty("DataField", name);
    f.w->setProperty("Tag", beschriftung.isEmpty() ? QString(label).remove(u'&') : QString(beschriftung).remove(u'&'));
    f.w->setToolTip(tipp);
    f.w->installEventFilter(this);
    m_felder.append(f);
    return m_felder.last();
}

void StammMaske::zahlfeldEinrichten(ui::TDBNumber* n, const QString& name, Art art)
{
    const Zahlbereich b = zahlbereich(name, art == Art::Betrag);
    n->setMinValue(b.min);
    n->setMaxValue(b.max);
    if (art == Art::Betrag) BetragsfeldEinrichten(n, 5, name.startsWith(u"AB"), QString(), false);
    else if (art == Art::Prozent) BetragsfeldEinrichten(n, -1, false, QStringLiteral("##0.00## %"), false);
    else BetragsfeldEinrichten(n, -1, false, QString(), false);
    if (name == u"MandantNr") n->Spin().SpinButton = 0;
    // A refused input keeps the stored value; the message comes only while editing.
    connect(n, &ui::TDBNumber::InvalidRange, this, [this, n] {
        if (m_eingabemodus) ui::ablehnen(n, BereichsfehlerText(n));
    });
}

// The input with the focus takes what was typed before the record is written; false when it
// refuses it (its range message has been shown).
bool StammMaske::eingabeUebernehmen()
{
    // A schedule cell still being edited is written with the template (F9 as well as the tool).
    if (m_dauerGrid) ui::zelleUebernehmen(m_dauerGrid);
    QWidget* w = ui::eingabeImFokus(this);
    if (auto* n = qobject_cast<ui::TDBNumber*>(w)) return n->uebernehmen();
    if (auto* d = qobject_cast<ui::TDBDate*>(w)) return d->uebernehmen();
    return true;
}

QComboBox* StammMaske::kontenAuswahl(QWidget* s, const QString& name, const QString& label, const QString& tipp)
{
    return static_cast<QComboBox*>(feldAnlegen(s, name, Art::Auswahl, label, tipp).w);
}

void StammMaske::kontenListeFuellen(QComboBox* combo, const QString& bedingung)
{
    const QVariant wert = combo->currentData();
    const QString gezeigt = combo->currentText();
    combo->blockSignals(true);
    combo->clear();
    combo->addItem(QString(), QVariant());
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT KontoNr, Bezeichnung FROM Konten WHERE (") + bedingung + QStringLiteral(") ORDER BY KontoNr ASC"),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString nr = rs.Fields(0).Value().toString();
            combo->addItem(nr + u' ' + rs.Fields(1).Value().toString(), nr);
        }
    });
    const int i = combo->findData(wert);
    if (i >= 0) combo->setCurrentIndex(i);
    else if (wert.isValid()) {
        // Kept as it was shown: the list no longer holds it.
        combo->addItem(gezeigt.isEmpty() ? wert.toString() : gezeigt, wert);
        combo->setCurrentIndex(combo->count() - 1);
    }
    combo->blockSignals(false);
}

QString StammMaske::automatikUStFilter()
{
    return programm().KontoartFilter[2] + QStringLiteral(" AND (NOT QXVerbindung)");
}

void StammMaske::gebaeudeListeFuellen(QComboBox* combo)
{
    const QVariant wert = combo->currentData();
    const QString text = combo->currentText();
    const QSignalBlocker sperre(combo);
    combo->clear();
    combo->addItem(QString(), QVariant());
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT Suchname, Nr FROM Objekt ORDER BY Nr"),
                                                                  db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) combo->addItem(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toInt());
    });
    const int i = combo->findData(wert);
    if (i >= 0) combo->setCurrentIndex(i);
    else if (wert.isValid()) {
        combo->addItem(text, wert);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

bool StammMaske::bezugslistenNeuLesen()
{
    if (m_modus.MaskenArt != ArtKonten) return false;
    bool weg = false;
    auto* gebaeude = qobject_cast<QComboBox*>(feld(QStringLiteral("RücklageObjektNr")));
    auto* ust = qobject_cast<QComboBox*>(feld(QStringLiteral("AutomatikUSt")));
    if (gebaeude) gebaeudeListeFuellen(gebaeude);
    if (ust) kontenListeFuellen(ust, automatikUStFilter());
    // A choice whose row another workstation deleted stays shown, as the user made it, but is
    // offered no more: neither in the drop-down nor by the arrow keys.
    for (const auto& [c, name] : {std::pair{gebaeude, QStringLiteral("RücklageObjektNr")}, std::pair{ust, QStringLiteral("AutomatikUSt")}}) {
        if (!c || c->currentIndex() <= 0) continue;
        bool da = true;
        vb::weiterBeiFehler([&] { da = BezugVorhanden(mandant().Hauptdatenbank, QStringLiteral("Konten"), name, c->currentData()); });
        if (da) continue;
        weg = true;
        // It stands first after the empty entry, so that the arrow keys go on from it to the rows
        // offered, in the drop-down too, as from any other entry.
        {
            const QSignalBlocker sperre(c);
            const QString text = c->currentText();
            const QVariant wert = c->currentData();
            c->removeItem(c->currentIndex());
            c->insertItem(1, text, wert);
            c->setCurrentIndex(1);
        }
        if (auto* m = qobject_cast<QStandardItemModel*>(c->model()))
            if (QStandardItem* e = m->item(c->currentIndex())) e->setFlags(e->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        if (auto* v = qobject_cast<QListView*>(c->view())) v->setRowHidden(c->currentIndex(), true);
        if (!c->view()->property("ohneWahlSchliessen").toBool()) {
            c->view()->setProperty("ohneWahlSchliessen", true);
            c->view()->installEventFilter(this);
        }
    }
    return weg;
}

void StammMaske::blzKnopf(QLineEdit* blz)
{
    auto* knopf = new QToolButton(blz);
    knopf->setObjectName(QStringLiteral("BLZListe"));
    knopf->setText(QStringLiteral("▼"));
    knopf->setCursor(Qt::ArrowCursor);
    // Part of the field: Enter and Tab go on to the next field.
    knopf->setFocusPolicy(Qt::NoFocus);
    knopf->setToolTip(QStringLiteral("Bankleitzahlen aus QX-DTA"));
    auto* l = new QHBoxLayout(blz);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch();
    l->addWidget(knopf);
    connect(knopf, &QToolButton::clicked, this, [this, blz] { bankleitzahlWaehlen(blz); });
}

void StammMaske::jahresSeite(QWidget* s, bool personen)
{
    auto* form = static_cast<QFormLayout*>(s->layout());
    auto* kopf = new QHBoxLayout;
    m_knopf[0] = new QPushButton(QStringLiteral("<"), s);
    m_knopf[0]->setToolTip(QStringLiteral("Anzeigejahr um 1 Jahr vermindern"));
    m_anzeigejahr = new QLabel(QString::number(m_wertejahr), s);
    m_anzeigejahr->setObjectName(QStringLiteral("Anzeigejahr"));
    m_anzeigejahr->setToolTip(QStringLiteral("Wertanzeige für dieses Jahr"));
    m_knopf[1] = new QPushButton(QStringLiteral(">"), s);
    m_knopf[1]->setToolTip(QStringLiteral("Anzeigejahr um 1 Jahr erhöhen"));
    m_knopf[2] = new QPushButton(QStringLiteral("Saldoform"), s);
    m_knopf[2]->setToolTip(QStringLiteral("Saldoformat umschalten"));
    m_knopf[3] = new QPushButton(QStringLiteral("Grafik"), s);
    m_knopf[3]->setToolTip(QStringLiteral("Jahreswerte als Grafik anzeigen"));
    kopf->addWidget(new QLabel(QStringLiteral("Jahr"), s));
    for (QWidget* w : {static_cast<QWidget*>(m_knopf[0]), static_cast<QWidget*>(m_anzeigejahr), static_cast<QWidget*>(m_knopf[1]),
                       static_cast<QWidget*>(m_knopf[2]), static_cast<QWidget*>(m_knopf[3])})
        kopf->addWidget(w);
    form->addRow(kopf);
    for (int i = 0; i < 4; ++i) m_knopf[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    connect(m_knopf[0], &QPushButton::clicked, this, [this] { jahrWechseln(-1); });
    connect(m_knopf[1], &QPushButton::clicked, this, [this] { jahrWechseln(1); });
    connect(m_knopf[2], &QPushButton::clicked, this, [this] {
        programm().ProgrammOptionen.KontenSaldoForm = !programm().ProgrammOptionen.KontenSaldoForm;
        jahreswerteAnzeigen(false);
    });
    connect(m_knopf[3], &QPushButton::clicked, this, &StammMaske::grafik);

    const QString zusatz = personen ? QStringLiteral(" (außerhalb des Programms erfasster Wert)") : QString();
    for (int i = 0; i < 2; ++i) {
        if (personen) {
            Feld& f = feldAnlegen(s, i == 0 ? QStringLiteral("ABSoll") : QStringLiteral("ABHaben"), Art::Betrag,
                                  i == 0 ? QStringLiteral("AB &Soll") : QStringLiteral("AB &Haben"),
                                  (i == 0 ? QStringLiteral("Anfangsbestand Soll") : QStringLiteral("Anfangsbestand Haben")) + zusatz);
            m_abWert[i] = static_cast<ui::TDBNumber*>(f.w);
        } else {
            m_abWert[i] = new ui::TDBNumber(s);
            m_abWert[i]->setObjectName(QStringLiteral("ABWert_%1").arg(i));
            m_abWert[i]->setToolTip(i == 0 ? QStringLiteral("Anfangsbestand Soll") : QStringLiteral("Anfangsbestand Haben"));
            m_abWert[i]->Tag = i == 0 ? QStringLiteral("AB &Soll") : QStringLiteral("AB &Haben");
            zahlfeldEinrichten(m_abWert[i], QStringLiteral("ABWert"), Art::Betrag);
            m_abWert[i]->installEventFilter(this);
            form->addRow(m_abWert[i]->Tag, m_abWert[i]);
        }
        // Every way the balance changes counts (keys, F8's calculator, the arrows, F6); the
        // window's own reading of the year's values sets it with the signals held.
        connect(m_abWert[i], &ui::TDBNumber::Change, this, [this] {
            if (!m_eingabemodus) return;
            m_abGeaendert = true;
            jahreswerteAnzeigen(true);
        });
    }
    if (!personen) {
        m_abManuell = new QCheckBox(QStringLiteral("AB &manuell"), s);
        m_abManuell->setObjectName(QStringLiteral("ABManuell"));
        m_abManuell->setToolTip(QStringLiteral("AB-Wert als manuell auffassen (fixieren)"));
        connect(m_abManuell, &QCheckBox::clicked, this, [this] { m_abGeaendert = true; });
        m_abManuell->installEventFilter(this);
        form->addRow(m_abManuell);
    } else {
        auto* info = new QLabel(QStringLiteral("Achtung! Die obigen AB-Werte sind außerhalb des Programms erfasste Werte, "
                                               "die zu den Buchungswerten hinzuaddiert werden!"),
                                s);
        info->setObjectName(QStringLiteral("OPABInfo"));
        info->setWordWrap(true);
        form->addRow(info);
    }
    m_jahresGrid = new QTableWidget(personen ? 13 : 14, 4, s);
    m_jahresGrid->setObjectName(QStringLiteral("TDBGrid2_0"));
    m_jahresGrid->setHorizontalHeaderLabels({QStringLiteral("Monat"), QStringLiteral("Soll"), QStringLiteral("Haben"),
                                             QStringLiteral("Saldo")});
    m_jahresGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_jahresGrid->verticalHeader()->hide();
    m_jahresGrid->setFocusPolicy(Qt::ClickFocus);   // shown, not entered: Tab passes it
    // Rows as high as the lists' rows, so that the whole year shows down to its end balance.
    ui::zeilenhoeheFolgtSchrift(m_jahresGrid);
    // The columns share the grid's width, so that sums of many digits show whole; a figure still
    // too wide shows the cut mark, never its first digits.
    m_jahresGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_jahresGrid->setItemDelegate(new ui::ZahlZelle(m_jahresGrid));
    connect(m_jahresGrid, &QTableWidget::currentCellChanged, this, [this] { gridHilfeSetzen(m_jahresGrid); });
    form->addRow(m_jahresGrid);
}

void StammMaske::dauerSeite(QWidget* s)
{
    auto* form = static_cast<QFormLayout*>(s->layout());
    feldAnlegen(s, QStringLiteral("Dauerbuchung"), Art::Haken, QStringLiteral("Als Dauerbuchung benutzbar"),
                QStringLiteral("Vorlage als Dauerbuchung verwenden"));
    m_dauerGrid = new QTableWidget(0, 4, s);
    m_dauerGrid->setObjectName(QStringLiteral("TDBGrid2_1"));
    m_dauerGrid->setHorizontalHeaderLabels({QStringLiteral("Monat"), QStringLiteral("Tag"), QStringLiteral("Gebucht"),
                                            QStringLiteral("VorlagenNr")});
    // Row selectors: rows chosen by them go on a plain Del while the template is edited. Choosing
    // rows opens no cell, so that the Del reaches the grid and not a cell's editor.
    const auto keineZelle = [this] {
        if (ui::zelleVerwerfen(m_dauerGrid)) m_dauerGrid->setFocus();
    };
    connect(m_dauerGrid->verticalHeader(), &QHeaderView::sectionPressed, this, keineZelle);
    connect(m_dauerGrid->verticalHeader(), &QHeaderView::sectionEntered, this, keineZelle);
    m_dauerGrid->installEventFilter(this);
    connect(m_dauerGrid, &QTableWidget::cellChanged, this, &StammMaske::dauerZelleGeaendert);
    connect(m_dauerGrid, &QTableWidget::currentCellChanged, this, [this] { gridHilfeSetzen(m_dauerGrid); });
    form->addRow(m_dauerGrid);
    m_knopf[4] = new QPushButton(QStringLiteral("Jahreswerte erzeugen"), s);
    m_knopf[4]->setObjectName(QStringLiteral("Command1_4"));
    m_knopf[4]->setToolTip(QStringLiteral("Jahreswerte automatisch erzeugen"));
    connect(m_knopf[4], &QPushButton::clicked, this, &StammMaske::jahreswerteErzeugen);
    form->addRow(m_knopf[4]);
}

void StammMaske::seitenAufbauen()
{
    const int art = m_modus.MaskenArt;
    if (art == ArtKonten) {
        QWidget* s = seite(QStringLiteral("&1-Allgemeines"));
        feldAnlegen(s, QStringLiteral("KontoNr"), Art::Text, QStringLiteral("Konto-&Nr"), QStringLiteral("Konto-Nummer"));
        feldAnlegen(s, QStringLiteral("Bezeichnung"), Art::Text, QStringLiteral("Be&zeichnung"), QStringLiteral("Konto-Bezeichnung"));
        feldAnlegen(s, QStringLiteral("Kontoart"), Art::Option, QStringLiteral("Kontoart"), QStringLiteral("Kontoart"),
                    {QStringLiteral("B"), QStringLiteral("&Bestand"), QStringLiteral("A"), QStringLiteral("&Aufwand"),
                     QStringLiteral("E"), QStringLiteral("&Erlös"), QStringLiteral("V"), QStringLiteral("&Vorsteuer"),
                     QStringLiteral("M"), QStringLiteral("&MwSt"), QStringLiteral("S"), QStringLiteral("Sonstiges")});
        feldAnlegen(s, QStringLiteral("Saldierung"), Art::Haken, QStringLiteral("&Saldierung"), QStringLiteral("Saldierung beim Jahreswechsel"));
        feldAnlegen(s, QStringLiteral("MitNullSaldo"), Art::Haken, QStringLiteral("Null-Saldierung"),
                    QStringLiteral("Null-Saldo in Folgejahre übertragen"));
        feldAnlegen(s, QStringLiteral("Ausblenden"), Art::Haken, QStringLiteral("Inaktiv"), QStringLiteral("Konto für Buchen/Auswerten ausblenden"));
        QCheckBox* extern_ = static_cast<QCheckBox*>(
            feldAnlegen(s, QStringLiteral("QXVerbindung"), Art::Haken, QStringLiteral("Externes Konto"),
                        QStringLiteral("Kontenwerte aus eingestellter externer QX-Verbindungsart ermitteln"))
                .w);
        connect(extern_, &QCheckBox::clicked, this, [this] {
            if (!m_eingabemodus) return;
            const bool ein = wahr(wertLesen(*feldInfo(QStringLiteral("QXVerbindung"))));
            for (QWidget* w : {static_cast<QWidget*>(m_abWert[0]), static_cast<QWidget*>(m_abWert[1]), static_cast<QWidget*>(m_abManuell)})
                w->setEnabled(!ein);
            jahreswerteAnzeigen(false);
        });
        feldAnlegen(s, QStringLiteral("Heizkostenkonto"), Art::Option, QStringLiteral("Heizkostenkonto"),
                    QStringLiteral("Kontoart als Heizkostenkonto"),
                    {QStringLiteral("0"), QStringLiteral("Nein"), QStringLiteral("1"), QStringLiteral("Einheitlich entstandende Kosten"),
                     QStringLiteral("2"), QStringLiteral("Direkt umlegbare Heizkosten"), QStringLiteral("3"),
                     QStringLiteral("Direkt umlegbare Warmwasserkosten")});
        feldAnlegen(s, QStringLiteral("Rücklagenkonto"), Art::Option, QStringLiteral("Rücklagenkonto (Instandhaltungsrücklage)"),
                    QStringLiteral("Kontoart als Rücklagenkonto einstellen"),
                    {QStringLiteral("0"), QStringLiteral("Nein"), QStringLiteral("1"), QStringLiteral("Zuführungen"),
                     QStringLiteral("2"), QStringLiteral("Zinserträge"), QStringLiteral("3"), QStringLiteral("Zinsabschlagsteuer"),
                     QStringLiteral("4"), QStringLiteral("Solidaritätszuschlag"), QStringLiteral("5"), QStringLiteral("Rücklage (Passiva)")});
        auto* gebaeude = static_cast<QComboBox*>(feldAnlegen(s, QStringLiteral("RücklageObjektNr"), Art::Auswahl,
                                                              QStringLiteral("\\7Passivkonto für Gebäude:"),
                                                              QStringLiteral("Für welches Gebäude soll das Konto als passives "
                                                                             "Rücklagenkonto gelten"))
                                                     .w);
        gebaeudeListeFuellen(gebaeude);
        kontenListeFuellen(kontenAuswahl(s, QStringLiteral("AutomatikUSt"), QStringLiteral("Aut&omatik-Konto-USt"),
                                         QStringLiteral("Verbindung Aufwand/Erlös-Konto mit einem USt-Konto")),
                           automatikUStFilter());
        feldAnlegen(s, QStringLiteral("UStProzent"), Art::Prozent, QStringLiteral("\\5&USt in %"),
                    QStringLiteral("Umsatzsteuer-Prozentsatz für ein Vor-/Mehrwertsteuerkonto"));
        jahresSeite(seite(QStringLiteral("&2-Jahreswerte ") + QString::number(m_wertejahr)), false);
    } else if (art == ArtVorlagen) {
        QWidget* s = seite(QStringLiteral("&1-Allgemeines"));
        feldAnlegen(s, QStringLiteral("Nr"), Art::Ganzzahl, QStringLiteral("\\5&Nummer"), QStringLiteral("Nummer der Buchungsvorlage"));
        feldAnlegen(s, QStringLiteral("Buchungstext"), Art::Text, QStringLiteral("&Text"), QStringLiteral("Buchungstext"));
        feldAnlegen(s, QStringLiteral("EA"), Art::Option, QString(), QStringLiteral("Buchungsseite für das Ausgangskonto"),
                    {QStringLiteral("0"), QStringLiteral("&Einnahme / Soll"), QStringLiteral("-1"), QStringLiteral("&Ausgabe / Haben")});
        kontenAuswahl(s, QStringLiteral("Ausgangskonto"), QStringLiteral("Ausgangs&konto"), QStringLiteral("Ausgangskonto"));
        auto* gegen = kontenAuswahl(s, QStringLiteral("Gegenkonto"), QStringLiteral("&Gegenkonto"), QStringLiteral("Gegenkonto"));
        auto* ust = kontenAuswahl(s, QStringLiteral("UStKonto"), QStringLiteral("&Umsatzsteuerkonto"), QStringLiteral("Umsatzsteuerkonto"));
        connect(gegen, &QComboBox::activated, this, &StammMaske::gegenkontoGewechselt);
        connect(ust, &QComboBox::activated, this, &StammMaske::ustKontoGewechselt);
        // The rate comes with the tax account: Tab passes it, a click still reaches it.
        auto* satz = static_cast<ui::TDBNumber*>(feldAnlegen(s, QStringLiteral("UStProzent"), Art::Prozent, QStringLiteral("\\5USt in %"),
                                                             QStringLiteral("Umsatzsteuer-Prozentsatz für ein Vor-/Mehrwertsteuerkonto"))
                                                     .w);
        satz->setFocusPolicy(Qt::ClickFocus);
        satz->editFeld()->setFocusPolicy(Qt::ClickFocus);
        const char* betraege[] = {"Brutto", "UStBetrag", "Netto"};
        const char* labels[] = {"\\5&Brutto", "\\5USt", "\\5Netto"};
        const char* tipps[] = {"Bruttobetrag", "Umsatzsteuer-Betrag", "Nettobetrag"};
        for (int i = 0; i < 3; ++i) {
            auto* e = static_cast<ui::TDBNumber*>(feldAnlegen(s, QString::fromLatin1(betraege[i]), Art::Betrag, QString::fromUtf8(labels[i]),
                                                              QString::fromUtf8(tipps[i]))
                                                      .w);
            // F8's calculator, the arrows and F6 change the amount as typing does.
            connect(e, &ui::TDBNumber::Change, this, [this, i] { betraegeBerechnen(i); });
        }
        Feld& rechenart = feldAnlegen(s, QStringLiteral("Rechenart"), Art::Option, QString(), QStringLiteral("Rechenart für die Buchungsbeträge"),
                                      {QStringLiteral("B"), QStringLiteral("Brutto"), QStringLiteral("U"), QStringLiteral("Br + USt"),
                                       QStringLiteral("N"), QStringLiteral("Netto"), QStringLiteral("S"), QStringLiteral("Ne + USt")});
        connect(rechenart.gruppe, &QButtonGroup::idClicked, this, [this] { rechenartSetzen(); });
        auto* frei = static_cast<QCheckBox*>(feldAnlegen(s, QStringLiteral("FreieBuchung"), Art::Haken,
                                                         QStringLiteral("&Freie Buchung mit freier Kontenaufteilung"),
                                                         QStringLiteral("Vorlage als Freie Buchung auffassen(freie Kontenzuweisung)"))
                                                .w);
        connect(frei, &QCheckBox::clicked, this, [this] {
            if (m_eingabemodus) kontenfilterSetzen();
        });
        // No template shown yet: the lists by kind, as for one that is no free booking.
        m_kontenFilterLaeuft = false;
        vorlagenkontenLesen(true);
        dauerSeite(seite(QStringLiteral("&2-Dauerbuchung")));
    } else if (art == ArtPersonenkonten) {
        // Two columns, so that the bank and payment fields stay on the page at the window's size.
        QWidget* seite1 = seite(QStringLiteral("&1-Allgemeines"));
        delete seite1->layout();
        auto* spalten = new QHBoxLayout(seite1);
        QWidget* s = new QWidget(seite1);
        QWidget* rechts = new QWidget(seite1);
        for (QWidget* spalte : {s, rechts}) {
            auto* form = new QFormLayout(spalte);
            form->setContentsMargins(0, 0, 0, 0);
            spalten->addWidget(spalte, 1, Qt::AlignTop);
        }
        feldAnlegen(s, QStringLiteral("OPKontoNr"), Art::Text, QStringLiteral("&Nr"), QStringLiteral("Nummer des Personenkontos"));
        feldAnlegen(s, QStringLiteral("Suchname"), Art::Text, QStringLiteral("&Suchname"), QStringLiteral("Suchname"));
        for (int i = 1; i <= 5; ++i)
            feldAnlegen(s, QStringLiteral("Adresse%1").arg(i), Art::Text, i == 1 ? QStringLiteral("&Adresse") : QString(),
                        QStringLiteral("%1. Adresszeile").arg(i));
        feldAnlegen(s, QStringLiteral("Telefon1"), Art::Text, QStringLiteral("&Telefon1"), QStringLiteral("Telefon1"));
        feldAnlegen(s, QStringLiteral("Telefon2"), Art::Text, QStringLiteral("Telefon2"), QStringLiteral("Telefon2"));
        feldAnlegen(s, QStringLiteral("Telefax"), Art::Text, QStringLiteral("&Fax"), QStringLiteral("Fax"));
        {
            auto* adresse = static_cast<QLineEdit*>(
                feldAnlegen(s, QStringLiteral("Email"), Art::Text, QStringLiteral("&Email"), QStringLiteral("Email-Adresse")).w);
            // The button sits beside the field, not in it: the field is locked while browsing.
            auto* zeile = new QWidget(s);
            auto* l = new QHBoxLayout(zeile);
            l->setContentsMargins(0, 0, 0, 0);
            auto* form = static_cast<QFormLayout*>(s->layout());
            int reihe = -1;
            QFormLayout::ItemRole rolle;
            form->getWidgetPosition(adresse, &reihe, &rolle);
            form->removeWidget(adresse);
            l->addWidget(adresse, 1);
            m_knopf[5] = new QPushButton(QStringLiteral("@"), zeile);
            m_knopf[5]->setObjectName(QStringLiteral("Command1_5"));
            m_knopf[5]->setToolTip(QStringLiteral("Email an die gespeicherte Email-Adresse erzeugen"));
            l->addWidget(m_knopf[5]);
            form->setWidget(reihe, QFormLayout::FieldRole, zeile);
            connect(m_knopf[5], &QPushButton::clicked, this, &StammMaske::email);
        }
        feldAnlegen(s, QStringLiteral("Ansprechpartner"), Art::Text, QStringLiteral("Ansprech&partner"), QStringLiteral("Ansprechpartner"));
        feldAnlegen(s, QStringLiteral("Mieter"), Art::Haken, QStringLiteral("&Mieter"), QStringLiteral("Adresse als Mieter auffassen"));
        feldAnlegen(s, QStringLiteral("Eigentümer"), Art::Haken, QStringLiteral("E&igentümer"), QStringLiteral("Adresse als Eigentümer auffassen"));
        feldAnlegen(s, QStringLiteral("Handwerker"), Art::Haken, QStringLiteral("&Handwerker"), QStringLiteral("Adresse als Handwerker auffassen"));
        feldAnlegen(s, QStringLiteral("Behörde"), Art::Haken, QStringLiteral("Behörde"), QStringLiteral("Adresse als Behörde auffassen"));
        {
            // The four roles two by two: one above the other they make the page taller than a
            // main window maximised on a screen of 1024 × 703 shows, and the navigation line
            // below the page goes under the status band.
            auto* form = static_cast<QFormLayout*>(s->layout());
            auto* rollen = new QWidget(s);
            auto* raster = new QGridLayout(rollen);
            raster->setContentsMargins(0, 0, 0, 0);
            int n = 0;
            for (const char* name : {"Mieter", "Eigentümer", "Handwerker", "Behörde"}) {
                QWidget* haken = feld(QString::fromUtf8(name));
                const QFormLayout::TakeRowResult zeile = form->takeRow(haken);
                delete zeile.labelItem;
                delete zeile.fieldItem;
                raster->addWidget(haken, n / 2, n % 2);
                ++n;
            }
            form->addRow(rollen);
        }
        s = rechts;
        feldAnlegen(s, QStringLiteral("UStAusweisung"), Art::Haken, QStringLiteral("USt-Ausweisung"),
                    QStringLiteral("Bei Abrechnungen Umsatzsteuer separat ausweisen"));
        feldAnlegen(s, QStringLiteral("Ausblenden"), Art::Haken, QStringLiteral("Inakti&v"), QStringLiteral("Konto für Buchen/Auswerten ausblenden"));
        feldAnlegen(s, QStringLiteral("Mahnsperre"), Art::Haken, QStringLiteral("Mahnspe&rre"), QStringLiteral("Konto für Mahnwesen sperren"));
        feldAnlegen(s, QStringLiteral("Mahnstufe"), Art::Ganzzahl, QStringLiteral("\\5Mahnst&ufe"), QStringLiteral("Aktuelle Mahnstufe"));
        blzKnopf(static_cast<QLineEdit*>(feldAnlegen(s, QStringLiteral("BankBLZ"), Art::Text, QStringLiteral("&BLZ"), QStringLiteral("BLZ")).w));
        feldAnlegen(s, QStringLiteral("BankKontoNr"), Art::Text, QStringLiteral("&KontoNr"), QStringLiteral("KontoNr"));
        feldAnlegen(s, QStringLiteral("BankEmpfaenger"), Art::Text, QStringLiteral("Kontoinhaber"), QStringLiteral("Kontoinhaber"));
        feldAnlegen(s, QStringLiteral("BankName"), Art::Text, QStringLiteral("Bank"), QStringLiteral("Bank"));
        auto* zahlung = static_cast<QComboBox*>(feldAnlegen(s, QStringLiteral("Zahlungsart"), Art::Auswahl, QStringLiteral("&Zahlungsart"),
                                                             QStringLiteral("Auswahl der Zahlungsart für OP-Vorgänge"))
                                                    .w);
        const char* arten[] = {"<nicht festgelegt>", "Einzug DTA", "Abbuchung DTA", "Bar", "Scheck", "Überweisung"};
        for (int i = 0; i < 6; ++i) zahlung->addItem(QString::fromUtf8(arten[i]), i);
        feldAnlegen(s, QStringLiteral("OPKontoArt"), Art::Option, QStringLiteral("FiBu-Kontoart"), QStringLiteral("FiBu-Kontoart"),
                    {QStringLiteral("K"), QStringLiteral("Kunde"), QStringLiteral("L"), QStringLiteral("Lieferant"), QStringLiteral("B"),
                     QStringLiteral("Beides")});
        m_endsaldo = new QLabel(s);
        m_endsaldo->setObjectName(QStringLiteral("Endsaldo"));
        m_endsaldo->setToolTip(QStringLiteral("Aktueller Endsaldo"));
        static_cast<QFormLayout*>(s->layout())->addRow(QStringLiteral("Endsaldo"), m_endsaldo);
        jahresSeite(seite(QStringLiteral("&2-Jahreswerte ") + QString::number(m_wertejahr)), true);
        QWidget* s3 = seite(QStringLiteral("&3-Sonstiges"));
        feldAnlegen(s3, QStringLiteral("Briefanrede"), Art::Text, QStringLiteral("Brief&anrede"), QStringLiteral("Briefanrede"));
        feldAnlegen(s3, QStringLiteral("Bemerkung"), Art::Text, QStringLiteral("&Bemerkung"),
                    QStringLiteral("Freier Bemerkungstext für interne Zwecke"));
    } else if (art == ArtOPVorgang) {
        QWidget* s = seite(QStringLiteral("OP-Vorgang"));
        auto* form = static_cast<QFormLayout*>(s->layout());
        feldAnlegen(s, QStringLiteral("VorgangsNr"), Art::Text, QStringLiteral("Vorgangs-&Nr"),
                    QStringLiteral("Nummer des OP-Vorgangs (Rg-Nr, Gutschrift-Nr etc.)"));
        const char* infos[] = {"OP-Konto", "Gebäude", "Wohnung"};
        for (int i = 0; i < 3; ++i) {
            m_opInfo[i] = new QLabel(QStringLiteral("<fehlt>"), s);
            m_opInfo[i]->setObjectName(QStringLiteral("OPInfo_%1").arg(i));
            m_opInfo[i]->setTextFormat(Qt::PlainText);
            form->addRow(QString::fromUtf8(infos[i]), m_opInfo[i]);
        }
        feldAnlegen(s, QStringLiteral("OPHausVorgang"), Art::Option, QStringLiteral("OP-Vorgangs-Art"), QStringLiteral("OP-Vorgangsart"),
                    {QStringLiteral("MI"), QStringLiteral("&Miete"), QStringLiteral("GM"), QStringLiteral("&Garagenmiete"),
                     QStringLiteral("HK"), QStringLiteral("&Heizkosten"), QStringLiteral("NK"), QStringLiteral("Nebenkosten"),
                     QStringLiteral("HG"), QStringLiteral("Hausgeld"), QStringLiteral("RL"), QStringLiteral("&Rücklage"),
                     QStringLiteral("AB"), QStringLiteral("Abrechnung")});
        feldAnlegen(s, QStringLiteral("VorgangsDatum"), Art::Datum, QStringLiteral("Vom"), QStringLiteral("Vorgangsdatum"));
        feldAnlegen(s, QStringLiteral("FaelligDatum"), Art::Datum, QStringLiteral("Fällig am"), QStringLiteral("Fälligkeitsdatum"));
        feldAnlegen(s, QStringLiteral("Mahnsperre"), Art::Haken, QStringLiteral("Mahnsperre"), QStringLiteral("Vorgang für Mahnwesen sperren"));
        feldAnlegen(s, QStringLiteral("Betrag"), Art::Betrag, QStringLiteral("Gesamt&wert"), QStringLiteral("Vorgangswert Gesamt"));
        feldAnlegen(s, QStringLiteral("Rest"), Art::Betrag, QStringLiteral("Rest / Offen"), QStringLiteral("Aktueller Restwert des Vorgangs"));
        feldAnlegen(s, QStringLiteral("Mahnstufe"), Art::Ganzzahl, QStringLiteral("Mahnstufe"), QStringLiteral("Aktuelle Mahnstufe"));
        feldAnlegen(s, QStringLiteral("Vorgangsart"), Art::Option, QStringLiteral("FiBu-Vorgangsart"), QStringLiteral("Vorgangsart"),
                    {QStringLiteral("R"), QStringLiteral("&Rechnung"), QStringLiteral("G"), QStringLiteral("&Gutschrift"),
                     QStringLiteral("A"), QStringLiteral("&Anzahlung")});
        feldAnlegen(s, QStringLiteral("OPKontoArt"), Art::Option, QStringLiteral("FiBu-Kontoart"), QStringLiteral("Kontoart"),
                    {QStringLiteral("K"), QStringLiteral("&Kunde"), QStringLiteral("L"), QStringLiteral("&Lieferant")});
    } else if (art == ArtMandant) {
        // Two columns with the framed groups, the long form texts across both: the whole record
        // stays on the page at the window's size.
        QWidget* seite1 = seite(QStringLiteral("Allgemeine Mandanten-Angaben"));
        delete seite1->layout();
        auto* raster = new QGridLayout(seite1);
        auto* s = new QWidget(seite1);
        auto* rechts = new QWidget(seite1);
        for (QWidget* spalte : {s, rechts}) {
            auto* form = new QFormLayout(spalte);
            form->setContentsMargins(0, 0, 0, 0);
        }
        raster->addWidget(s, 0, 0, Qt::AlignTop);
        raster->addWidget(rechts, 0, 1, Qt::AlignTop);
        raster->setColumnStretch(0, 1);
        raster->setColumnStretch(1, 1);
        // A frame of the record's fields; its caption names the first of them.
        auto rahmen = [](QWidget* eltern, const QString& titel) {
            auto* box = new QGroupBox(titel, eltern);
            // Narrow margins, as the option frames: four frames with the style's would make the
            // page taller than the work area of a main window of 1024 × 703.
            (new QFormLayout(box))->setContentsMargins(6, 4, 6, 4);
            if (auto* form = qobject_cast<QFormLayout*>(eltern->layout())) form->addRow(box);
            return box;
        };
        auto gerahmt = [this](QWidget* box, const QString& name, const QString& tag, const QString& tipp) {
            Feld& f = feldAnlegen(box, name, Art::Text, QString(), tipp);
            f.w->setProperty("Tag", tag);
            return f.w;
        };
        feldAnlegen(s, QStringLiteral("MandantNr"), Art::Ganzzahl, QStringLiteral("&Nr"), QString());
        feldAnlegen(s, QStringLiteral("Suchname"), Art::Text, QStringLiteral("&Suchname"), QStringLiteral("Mandanten-Suchname"));
        feldAnlegen(s, QStringLiteral("SteuerNr"), Art::Text, QStringLiteral("S&teuer-Nr"), QStringLiteral("Steuernummer"));
        QGroupBox* anschrift = rahmen(s, QStringLiteral("&Anschrift"));
        for (int i = 1; i <= 5; ++i)
            gerahmt(anschrift, QStringLiteral("Adresse%1").arg(i), i == 1 ? QStringLiteral("Anschrift") : QString(),
                    QStringLiteral("Mandanten-Anschrift%1").arg(i));
        QGroupBox* bank = rahmen(rechts, QStringLiteral("Bankverbindung (BLZ, KontoNr, Inhaber, Bank)"));
        blzKnopf(static_cast<QLineEdit*>(gerahmt(bank, QStringLiteral("BankBLZ"), QStringLiteral("Bankverbindung"), QStringLiteral("BLZ"))));
        gerahmt(bank, QStringLiteral("BankKontoNr"), QString(), QStringLiteral("KontoNr"));
        gerahmt(bank, QStringLiteral("BankEmpfaenger"), QString(), QStringLiteral("Kontoinhaber"));
        gerahmt(bank, QStringLiteral("BankName"), QString(), QStringLiteral("Name der Bank"));
        feldAnlegen(rechts, QStringLiteral("Buchungsjahr"), Art::Ganzzahl, QStringLiteral("Aktuelles &Buchungsjahr"), QStringLiteral("Aktuelles Buchungsjahr"));
        feldAnlegen(rechts, QStringLiteral("ErstesBuchungsjahr"), Art::Ganzzahl, QStringLiteral("&Erstes Buchungsjahr"), QStringLiteral("Erstes Buchungsjahr"));
        feldAnlegen(rechts, QStringLiteral("AbweichendesGeschäftsjahr"), Art::Haken, QStringLiteral("&Abweichendes Geschäftsjahr"),
                    QStringLiteral("Vom Kalenderjahr abweichendes Geschäftsjahr"));
        feldAnlegen(rechts, QStringLiteral("AbweichenderMonat"), Art::Ganzzahl, QStringLiteral("Start&monat"),
                    QStringLiteral("Startmonat für ein abweichendes Geschäftsjahr (2 bis 12)"));
        auto* unten = new QWidget(seite1);
        new QFormLayout(unten);
        unten->layout()->setContentsMargins(0, 0, 0, 0);
        raster->addWidget(unten, 1, 0, 1, 2);
        raster->setRowStretch(2, 1);
        QGroupBox* formular = rahmen(unten, QStringLiteral("&Formulartexte (Kopf-/Adress-/Fusszeile)"));
        gerahmt(formular, QStringLiteral("FormularKopfzeile"), QStringLiteral("Formulartexte"), QStringLiteral("Kopfzeile"));
        gerahmt(formular, QStringLiteral("FormularAdresszeile"), QString(), QStringLiteral("Adresszeile"));
        gerahmt(formular, QStringLiteral("FormularFusszeile"), QString(), QStringLiteral("Fusszeile"));
        gerahmt(rahmen(unten, QStringLiteral("&Bemerkung")), QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"),
                QStringLiteral("Freier Bemerkungstext für interne Zwecke"));
    }
}

// ---------------------------------------------------------------- values of the inputs

const StammMaske::Feld* StammMaske::feldInfo(const QString& name) const
{
    for (const Feld& f : m_felder)
        if (f.name == name) return &f;
    return nullptr;
}

QWidget* StammMaske::feld(const QString& datenfeld) const
{
    if (const Feld* f = feldInfo(datenfeld)) return f->w;
    return nullptr;
}

QString StammMaske::text(const QString& name) const
{
    const Feld* f = feldInfo(name);
    if (!f) return QString();
    const QVariant v = wertLesen(*f);
    return v.isValid() ? v.toString() : QString();
}

QVariant StammMaske::wertLesen(const Feld& f) const
{
    switch (f.art) {
    case Art::Haken: return static_cast<QCheckBox*>(f.w)->isChecked();
    case Art::Option: {
        const int id = f.gruppe->checkedId();
        if (id < 0) return QVariant();
        const QString code = f.codes.value(id);
        if (f.name == u"EA") return code == u"-1";
        bool zahl = false;
        const int n = code.toInt(&zahl);
        return zahl ? QVariant(n) : QVariant(code);
    }
    case Art::Auswahl: return static_cast<QComboBox*>(f.w)->currentData();
    case Art::Ganzzahl:
    case Art::Betrag:
    case Art::Prozent: {
        const QVariant v = zahlLesen(static_cast<ui::TDBNumber*>(f.w));
        if (!v.isValid()) return QVariant();
        if (f.art == Art::Ganzzahl) return int(std::llround(v.toDouble()));
        if (f.art == Art::Betrag) return QVariant::fromValue(vb::CCur(v));
        return v.toDouble();
    }
    case Art::Datum: return datumLesen(static_cast<ui::TDBDate*>(f.w));
    default: break;
    }
    const QString t = static_cast<QLineEdit*>(f.w)->text().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

void StammMaske::wertSetzen(const Feld& f, const QVariant& v)
{
    const bool leer = !v.isValid() || v.isNull();
    switch (f.art) {
    case Art::Haken: static_cast<QCheckBox*>(f.w)->setChecked(wahr(v)); return;
    case Art::Option: {
        QString code = leer ? QString() : v.toString();
        if (f.name == u"EA" && !leer) code = wahr(v) ? QStringLiteral("-1") : QStringLiteral("0");
        const int id = f.codes.indexOf(code);
        f.gruppe->setExclusive(false);
        for (QAbstractButton* b : f.gruppe->buttons()) b->setChecked(false);
        f.gruppe->setExclusive(true);
        if (id >= 0) f.gruppe->button(id)->setChecked(true);
        return;
    }
    case Art::Auswahl: {
        auto* c = static_cast<QComboBox*>(f.w);
        const QVariant wert = leer ? QVariant() : (f.name == u"Zahlungsart" || f.name == u"RücklageObjektNr" ? QVariant(v.toInt()) : QVariant(v.toString()));
        int i = c->findData(wert);
        if (i < 0 && f.name == u"Zahlungsart" && leer) i = 0;
        if (i < 0 && !leer) {
            c->addItem(wert.toString(), wert);
            i = c->count() - 1;
        }
        c->setCurrentIndex(std::max(i, 0));
        return;
    }
    case Art::Ganzzahl:
    case Art::Betrag:
    case Art::Prozent: static_cast<ui::TDBNumber*>(f.w)->setValue(leer ? QVariant() : QVariant(vb::CDbl(v))); return;
    case Art::Datum: static_cast<ui::TDBDate*>(f.w)->setValue(leer ? QVariant() : v); return;
    default: break;
    }
    static_cast<QLineEdit*>(f.w)->setText(leer ? QString() : v.toString());
}

QVariantMap StammMaske::aktuelleWerte() const
{
    QVariantMap werte;
    for (const Feld& f : m_felder) werte.insert(f.name, wertLesen(f));
    return werte;
}

// ---------------------------------------------------------------- list and display

void StammMaske::listeErmitteln(const QVariant& schluessel)
{
    bool nichtGeladen = true;
    if (m_ersteAbfrage) {
        m_sortFeld = m_modus.SchluesselFeld;
        m_sortRichtung = QStringLiteral("ASC");
        LayoutLaden(m_liste, m_modus.ListenName, m_sortFeld, m_sortRichtung, nichtGeladen);
    }
    const QString sql = listenSQL(m_modus, m_suche.suchsql, m_filter, m_sortFeld, m_sortRichtung, &m_bedingung);
    db::Recordset rs;
    try {
        rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenDynaset, db::dbSeeChanges, programm().SatzsperreModus);
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: ") + QString::number(f.nummer)
                   + QStringLiteral("\rBeschreibung: ") + f.beschreibung);
        vb::weiterBeiFehler([&] {
            rs = mandant().Hauptdatenbank.OpenRecordset(listenSQLOhneBedingung(m_modus), db::dbOpenDynaset, db::dbSeeChanges,
                                                        programm().SatzsperreModus);
        });
    }
    m_rs = rs;
    // Every text input takes no more than its field holds, typed, pasted or copied in.
    if (!m_textfelderBegrenzt && !m_rs.isNothing()) {
        for (const Feld& f : m_felder)
            if (auto* t = qobject_cast<ui::TDBText*>(f.w)) TextfeldEinrichten(m_rs, t);
        m_textfelderBegrenzt = true;
    }
    m_listeFuellt = true;
    if (!m_ersteAbfrage || !nichtGeladen) m_liste->HoldFields();
    m_daten->setRecordset(m_rs);
    m_liste->ReBind();
    if (m_ersteAbfrage) {
        if (nichtGeladen) {
            // Not laid out yet, the list is as narrow as a splitter without a size makes it: the
            // shares are taken of about the width it will have, so that following the list to its
            // real width does not blow its columns up.
            if (!m_liste->isVisible())
                m_liste->resize(std::max(m_liste->width(), int(width() * m_suchlisteBreite / 100.0)), m_liste->height());
            GridSpaltenEinrichten(m_modus.MaskenArt, m_rs, m_liste, m_sortFeld, m_sortRichtung, false, false, 0);
            m_liste->setFilterBar(true);
            // Numbers and names show whole as far as the list's room goes, once it is shown.
            SpaltenImRaumNachInhalt(m_liste, std::max(80, m_liste->width() * 2 / 5));
        } else {
            // The stored widths are the list's own, of the window as wide as it was then: in a
            // wider one the room goes to what they cut first (an item's kind "Garagenmiete"),
            // in a narrower one the names give it, as in a list that has none stored.
            SpaltenImRaumNachInhalt(m_liste, std::max(80, std::max(m_liste->width(), int(width() * m_suchlisteBreite / 100.0)) * 2 / 5));
        }
        NegativRotSetzen(m_liste, m_rs);
        m_gridHuelle = new clsGrid(this);
        m_gridHuelle->theGrid(m_liste, m_rs, m_sortFeld, m_sortRichtung, m_modus.MaskenTitel + QStringLiteral("-Liste"), QString(), false);
        // A new sort or filter queries again and stays on the record shown.
        auto neu = [this] {
            m_filter = m_gridHuelle->FilterSuchText();
            m_sortFeld = m_gridHuelle->GridSortFeld();
            m_sortRichtung = m_gridHuelle->GridSortRichtung();
            listeErmitteln(text(m_modus.SchluesselFeld));
        };
        connect(m_gridHuelle, &clsGrid::GridNeuSortieren, this, neu);
        connect(m_gridHuelle, &clsGrid::GridNeuSelektieren, this, neu);
    } else if (m_gridHuelle) {
        m_gridHuelle->theGridRs(m_rs, m_modus.MaskenTitel + QStringLiteral("-Liste"));
    }
    {
        QString feld = m_sortFeld, richtung = m_sortRichtung;
        SortStileSetzen(m_liste, feld, richtung);
    }
    // The rows' bookmarks in the grid's order, read through a second cursor.
    m_lesezeichen.clear();
    int ziel = 0;
    if (!m_rs.isNothing()) {
        vb::weiterBeiFehler([&] {
            db::Recordset leser = m_rs.Clone();
            if (leser.Bof() && leser.Eof()) return;
            for (leser.MoveFirst(); !leser.Eof(); leser.MoveNext()) {
                if (schluessel.isValid()
                    && leser.Fields(m_modus.SchluesselFeld).Value().toString().compare(schluessel.toString(), Qt::CaseInsensitive) == 0)
                    ziel = int(m_lesezeichen.size());
                m_lesezeichen.append(leser.Bookmark());
            }
        });
    }
    if (!m_lesezeichen.isEmpty()) m_liste->setBookmark(m_lesezeichen[ziel]);
    m_listeFuellt = false;
    m_ersteAbfrage = false;
    listenbreiteSichern();
    anzeigen();
    symbolleisteAktualisieren();
}

// The list gives up its share of the width down to its least before an option group goes on in a
// second row: at the usual font the groups keep one row as the pages were laid out, a large font or
// a small window lets them wrap so that the list keeps its numbers whole.
void StammMaske::optionsreihenAnpassen()
{
    auto* teiler = qobject_cast<QSplitter*>(m_liste->parentWidget());
    if (m_optionsreihen.isEmpty() || !teiler || teiler->width() <= 0) return;
    QWidget* rechts = m_tabs->parentWidget();
    // Read while the groups ask for one row: the room they need so.
    if (m_eineReihe) m_eineReiheBreite = QWidgetItem(rechts).minimumSize().width();
    if (m_eineReiheBreite < 0) return;
    // The room is the work area's, not a width the groups' own row forced on the window.
    int verfuegbar = width();
    if (auto* sw = qobject_cast<QMdiSubWindow*>(parentWidget()); sw && sw->mdiArea() && sw->isMaximized())
        verfuegbar = std::min(verfuegbar, sw->mdiArea()->viewport()->width());
    const int raum = teiler->width() - (width() - verfuegbar);
    const int liste = m_liste->isHidden() ? 0 : QWidgetItem(m_liste).minimumSize().width() + teiler->handleWidth();
    const bool eine = liste + m_eineReiheBreite <= raum;
    if (eine == m_eineReihe) return;
    m_eineReihe = eine;
    for (ui::Flusslayout* l : std::as_const(m_optionsreihen)) l->setEineReihe(eine);
    // A maximised window that the groups' one row had made wider than the work area goes back to
    // the area's width once it asks for less.
    QTimer::singleShot(0, this, [this] {
        auto* sw = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!sw || !sw->isMaximized() || !sw->mdiArea()) return;
        if (QLayout* l = sw->layout()) l->activate();
        const QRect raum = sw->mdiArea()->viewport()->rect();
        if (sw->geometry() != raum) sw->setGeometry(raum);
    });
}

// However the record pages press for room, the list keeps its first column's heading and values
// whole, in the font the window has.
void StammMaske::listenbreiteSichern()
{
    QTableView* v = m_liste->ansicht();
    QHeaderView* kopf = v->horizontalHeader();
    int spalte = -1;
    for (int i = 0; i < kopf->count() && spalte < 0; ++i)
        if (!kopf->isSectionHidden(kopf->logicalIndex(i))) spalte = kopf->logicalIndex(i);
    if (spalte < 0) return;
    const QFontMetrics masse(v->font());
    const int rand = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    int noetig = kopf->sectionSizeHint(spalte);
    for (int z = 0, n = std::min(v->model()->rowCount(), 200); z < n; ++z)
        noetig = std::max(noetig, masse.horizontalAdvance(v->model()->index(z, spalte).data().toString()) + rand);
    const int zeilenkopf = !v->verticalHeader()->isHidden() ? v->verticalHeader()->width() : 0;
    m_liste->setMinimumWidth(2 * v->frameWidth() + zeilenkopf + noetig + v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v));
}

int StammMaske::aktuelleZeile() const
{
    const QVariant bm = m_liste->Bookmark();
    return bm.isValid() ? int(m_lesezeichen.indexOf(bm.toByteArray())) : -1;
}

void StammMaske::zeileSetzen(int zeile)
{
    if (zeile >= 0 && zeile < m_lesezeichen.size()) m_liste->setBookmark(m_lesezeichen[zeile]);
}

QString StammMaske::zeilenSchluessel(int zeile) const
{
    if (zeile < 0 || zeile >= m_lesezeichen.size()) return QString();
    ui::Column* c = m_liste->Columns().Item(m_modus.SchluesselFeld);
    return c ? c->CellText(m_lesezeichen[zeile]) : QString();
}

bool StammMaske::imFilter() const
{
    const QWidget* f = QApplication::focusWidget();
    for (int i = 0; i < m_liste->spaltenAnzahl(); ++i)
        if (f && f == m_liste->filterFeld(i)) return true;
    return false;
}

bool StammMaske::zeileWaehlen()
{
    // The open change stays on its row: a move would drop it and free the row.
    if (!m_rs.isNothing() && m_rs.EditMode() == db::dbEditInProgress) return true;
    const int zeile = aktuelleZeile();
    if (zeile < 0 || zeile >= m_lesezeichen.size() || m_rs.isNothing()) return false;
    return vb::weiterBeiFehler([&] { m_rs.setBookmark(m_lesezeichen[zeile]); });
}

bool StammMaske::anzeigen()
{
    bool zeile = zeileWaehlen();
    // A row another workstation deleted meanwhile cannot be read: nothing of it is shown.
    QVariantMap werte;
    if (zeile)
        zeile = vb::weiterBeiFehler([&] {
            for (const Feld& f : m_felder) werte.insert(f.name, m_rs.Fields(f.name).Value());
        });
    for (const Feld& f : m_felder) wertSetzen(f, werte.value(f.name));
    m_gelesen = zeile ? werte : QVariantMap();
    // The record was just read: its row in the list shows what it holds.
    if (zeile) m_liste->RefetchRow();
    m_schluesselAlt = text(m_modus.SchluesselFeld);
    m_abGeaendert = false;
    switch (m_modus.MaskenArt) {
    case ArtKonten:
    case ArtPersonenkonten: jahreswerteAnzeigen(false); break;
    case ArtVorlagen:
        m_alteVorlagenNr = text(QStringLiteral("Nr")).isEmpty() ? -1 : text(QStringLiteral("Nr")).toInt();
        m_dauer = dauerbuchungenLesen(m_alteVorlagenNr);
        m_dauerGelesen = m_dauer;
        m_dauerGeaendert = false;
        dauerAnzeigen();
        break;
    case ArtOPVorgang:
        for (QLabel* l : m_opInfo) l->setText(QStringLiteral("<fehlt>"));
        if (zeile) {
            const QVariant person = m_rs.Fields(QStringLiteral("OPKontoNr")).Value();
            auto lesen = [](const QString& sql, QLabel* ziel, const QString& vorsatz) {
                vb::weiterBeiFehler([&] {
                    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
                    if (!rs.Eof() && rs.Fields(0).Value().isValid()) ziel->setText(vorsatz + rs.Fields(0).Value().toString());
                });
            };
            if (person.isValid())
                lesen(QStringLiteral("SELECT Suchname FROM Personenkonten WHERE OPKontoNr = ") + db::sql::literal(person), m_opInfo[0],
                      person.toString() + u' ');
            const QVariant objekt = m_rs.Fields(QStringLiteral("ObjektNr")).Value();
            const QVariant wohnung = m_rs.Fields(QStringLiteral("WohnungNr")).Value();
            if (objekt.isValid()) lesen(QStringLiteral("SELECT Suchname FROM Objekt WHERE Nr = ") + db::sql::literal(objekt), m_opInfo[1], QString());
            if (wohnung.isValid())
                lesen(QStringLiteral("SELECT Suchname FROM Wohnung WHERE Nr = ") + db::sql::literal(wohnung), m_opInfo[2], QString());
        }
        break;
    default: break;
    }
    if (m_modus.MaskenArt == ArtPersonenkonten) symbolleisteAktualisieren();
    m_navigation->setText(m_neueingabe ? QStringLiteral("Neueingabe")
                                       : (zeile ? text(m_modus.AnzeigeFeld) : QStringLiteral("Keine Daten vorhanden")));
    m_gezeigt = aktuelleWerte();
    return zeile;
}

bool StammMaske::eingabeGeaendert() const
{
    if (m_neueingabe || m_dauerGeaendert) return true;
    for (const Feld& f : m_felder) {
        const QVariant jetzt = wertLesen(f), vorher = m_gezeigt.value(f.name);
        if (jetzt.isValid() != vorher.isValid() || (jetzt.isValid() && jetzt != vorher)) return true;
    }
    return false;
}

toolbar::Band* StammMaske::band() const
{
    return m_leiste ? m_leiste->Bands(QStringLiteral("mitb")) : nullptr;
}

toolbar::Tool* StammMaske::tool(const QString& name) const
{
    toolbar::Band* b = band();
    return b ? b->Tools(name) : nullptr;
}

// Band "mitb" from the kind's tool list, or the layout the user saved for the kind.
void StammMaske::symbolleisteEinrichten()
{
    m_leiste = hauptfenster::clsMenuBar::fensterLeisteAnlegen(this, m_rahmen, [this](const QString& name) { befehl(name); });
    m_menudatei = QStringLiteral("Menu") + m_modus.MaskenTitel
                  + (m_modus.MaskenArt == ArtPersonenkonten ? QStringLiteral("V2Maske.cb2") : QStringLiteral("Maske.cb2"));
    m_menuleiste = new hauptfenster::clsMenuBar(this);
    m_menuleiste->theBar(m_menudatei, werkzeugListe(m_modus.MaskenArt), m_leiste);
}

void StammMaske::symbolleisteAktualisieren()
{
    toolbar::Band* b = band();
    if (!b) return;
    const bool zeilen = !m_lesezeichen.isEmpty();
    auto setzen = [this](const char* name, bool an) {
        if (toolbar::Tool* t = tool(QString::fromUtf8(name))) t->Enabled = an;
    };
    for (const auto& t : b->Tools) {
        const QString& n = t->Name;
        if (t->ToolType == toolbar::ddTTSeparator || n == u"Neu" || n == u"Suchen" || n == u"Schließen") continue;
        t->Enabled = zeilen;
    }
    if (!m_eingabemodus && (m_modus.MaskenArt == ArtOPVorgang || m_modus.MaskenArt == ArtMandant)) setzen("Neu", false);
    if (m_modus.MaskenArt == ArtOPVorgang) {
        setzen("Ändern", m_opAendernErlaubt);
        setzen("Löschen", m_opAendernErlaubt);
    }
    if (m_modus.MaskenArt == ArtPersonenkonten) {
        const bool bewohner = zeilen && (wahr(wertLesen(*feldInfo(QStringLiteral("Eigentümer")))) || wahr(wertLesen(*feldInfo(QStringLiteral("Mieter")))));
        for (const char* n : {"Kontoblatt", "OPAufteilung", "OPMahn"}) setzen(n, bewohner);
    }
    // The list windows come through the wiring; without it their tools stay off.
    if (!anbindung().personenliste)
        for (const char* n : {"OPAufteilung", "OPMahn"}) setzen(n, false);
    if (toolbar::Tool* t = tool(QStringLiteral("Löschen")); t && hauptfenster::wahr(QStringLiteral("LöschsperreStammdaten"))) t->Visible = false;
    b->Refresh();
}

void StammMaske::eingabeModusSetzen(bool gesperrt, bool neu)
{
    if (toolbar::Band* b = band()) {
        for (const auto& t : b->Tools) {
            const QString& n = t->Name;
            if (t->ToolType == toolbar::ddTTSeparator) continue;
            if (n == u"Neu") {
                t->Caption = gesperrt ? QStringLiteral("Neu<F9>") : QStringLiteral("Speichern<F9>");
                t->ToolTipText = gesperrt ? QStringLiteral("Neuen Datensatz eingeben") : QStringLiteral("Aktuellen Datensatz speichern");
                // Open items and the client record are never made here: their "Neu" only saves.
                t->Enabled = !gesperrt || (m_modus.MaskenArt != ArtOPVorgang && m_modus.MaskenArt != ArtMandant);
            } else if (n == u"Schließen") {
                t->Caption = gesperrt ? QStringLiteral("Schließen") : QStringLiteral("Abbruch");
                t->ToolTipText = gesperrt ? QStringLiteral("Arbeitsfenster schließen") : QStringLiteral("Eingabe abbrechen ohne speichern");
            } else if (!gesperrt && !m_eingabemodus) {
                m_toolSichtbar[n] = t->Visible;
                t->Visible = false;
            } else if (gesperrt && m_toolSichtbar.contains(n)) {
                t->Visible = m_toolSichtbar.value(n);
            }
        }
        b->Refresh();
    }
    m_neueingabe = neu;
    m_eingabemodus = !gesperrt;
    for (const Feld& f : m_felder) f.w->setEnabled(m_eingabemodus);
    m_liste->setEnabled(gesperrt);
    m_navigation->setText(neu ? QStringLiteral("Neueingabe") : text(m_modus.AnzeigeFeld));
    switch (m_modus.MaskenArt) {
    case ArtKonten: {
        const bool extern_ = wahr(wertLesen(*feldInfo(QStringLiteral("QXVerbindung"))));
        for (QWidget* w : {static_cast<QWidget*>(m_abWert[0]), static_cast<QWidget*>(m_abWert[1]), static_cast<QWidget*>(m_abManuell)})
            w->setEnabled(m_eingabemodus && !extern_);
        m_knopf[0]->setEnabled(!neu);
        m_knopf[1]->setEnabled(!neu);
        break;
    }
    case ArtVorlagen:
        m_dauerGrid->setEditTriggers(m_eingabemodus ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
        m_knopf[4]->setEnabled(m_eingabemodus);
        if (m_eingabemodus) {
            if (feldInfo(QStringLiteral("Rechenart"))->gruppe->checkedId() < 0) feldInfo(QStringLiteral("Rechenart"))->gruppe->button(0)->setChecked(true);
            rechenartSetzen();
            kontenfilterSetzen();
        }
        dauerAnzeigen();
        break;
    case ArtPersonenkonten:
        for (int i : {0, 1, 2, 3, 5}) m_knopf[i]->setEnabled(!neu);
        break;
    case ArtOPVorgang:
        feld(QStringLiteral("Vorgangsart"))->setEnabled(false);
        feld(QStringLiteral("OPKontoArt"))->setEnabled(false);
        break;
    case ArtMandant: {
        feld(QStringLiteral("MandantNr"))->setEnabled(false);
        // The booking and fiscal year change the whole program's state: only while no other
        // work window is open.
        int andere = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QWidget* k : w->findChildren<QWidget*>())
                if (k->inherits("QMdiSubWindow") && !k->isAncestorOf(this) && k->isVisible()) ++andere;
        const bool frei = m_eingabemodus && andere == 0;
        for (const char* n : {"Buchungsjahr", "AbweichenderMonat", "AbweichendesGeschäftsjahr"}) feld(QString::fromUtf8(n))->setEnabled(frei);
        break;
    }
    default: break;
    }
    // The chart shows the stored year: accounts only while browsing, person accounts except in a new entry.
    if (m_knopf[3])
        m_knopf[3]->setEnabled(bool(anbindung().grafik) && (m_modus.MaskenArt == ArtKonten ? !m_eingabemodus : !neu));
}

// ---------------------------------------------------------------- commands

void StammMaske::befehl(const QString& name)
{
    const toolbar::Tool* t = tool(name);
    if (!t || !t->Enabled || !t->Visible) return;
    if (name == u"Schließen") {
        if (m_eingabemodus) abbrechen();
        else close();
    } else if (name == u"Neu") {
        if (m_eingabemodus) speichern();
        else neu();
    } else if (name == u"Ändern") {
        aendern();
    } else if (name == u"Löschen") {
        loeschen();
    } else if (name == u"Suchen") {
        suchen();
    } else if (name == u"Kontoblatt") {
        kontoblatt();
    } else if (name == u"Drucken" || name == u"Listen") {
        drucken(name == u"Listen");
    } else if (name == u"Nr + 1" || name == u"Nr - 1") {
        nummerTauschen(name == u"Nr - 1");
    } else if (name == u"OPMahn") {
        personenliste(1202);
    } else if (name == u"OPBrief") {
        brief();
    } else if (name == u"OPAufteilung") {
        personenliste(1105);
    } else if (name == u"EMail") {
        email();
    }
}

void StammMaske::neu()
{
    if (m_modus.MaskenArt == ArtMandant) {
        ui::MsgBox(QStringLiteral("Für die Neuanlage eines Mandanten steht die Funktion\r'Stammdaten / Neuen Mandanten anlegen' bereit.\r\r"
                                  "Über die Stammdaten-Maske kann leider kein neuer\rMandant angelegt werden. Bitte benutzen Sie dafür\r"
                                  "die oben genannte Funktion."));
        return;
    }
    if (m_modus.MaskenArt == ArtOPVorgang) {
        ui::MsgBox(QStringLiteral("Für die Neuanlage eines OP-Vorgangs können ausschließlich\rdie Buchungsmaske mit 'Buchen / Bearbeiten' oder die\r"
                                  "Gebäudemaske mit 'Stammdaten / Gebäude' verwendet werden.\r\r"
                                  "Über die Stammdaten-Maske kann leider kein neuer\rOP-Vorgang angelegt werden. Bitte benutzen Sie dafür\r"
                                  "die oben genannten Funktionen."));
        return;
    }
    QVariantMap kopie;
    if (m_lesezeichen.isEmpty()) {
        m_gridLesezeichen.clear();
        m_neuAlsKopie = false;
    } else {
        m_gridLesezeichen = m_lesezeichen.value(aktuelleZeile());
        if (m_neuAlsKopie && zeileWaehlen()) kopie = kopierwerte(m_rs, m_modus.MaskenArt);
    }
    const QVariant schluessel = NeueNummerErmitteln(m_modus.MaskenArt, m_modus.MaskenArt != ArtVorlagen);
    for (const Feld& f : m_felder) wertSetzen(f, kopie.value(f.name));
    const QString key = m_modus.SchluesselFeld;
    wertSetzen(*feldInfo(key), schluessel);
    if (m_modus.MaskenArt == ArtVorlagen) {
        m_alteVorlagenNr = schluessel.toInt();
        if (kopie.isEmpty()) wertSetzen(*feldInfo(QStringLiteral("EA")), false);
        m_dauer.clear();   // a copy does not take the standing bookings
        m_dauerGelesen.clear();
        m_dauerGeaendert = true;
    } else {
        m_schluesselAlt = schluessel.toString();
    }
    if (kopie.isEmpty()) {
        if (m_modus.MaskenArt == ArtKonten) {
            wertSetzen(*feldInfo(QStringLiteral("Kontoart")), QStringLiteral("B"));
            wertSetzen(*feldInfo(QStringLiteral("Heizkostenkonto")), 0);
            wertSetzen(*feldInfo(QStringLiteral("Rücklagenkonto")), 0);
        } else if (m_modus.MaskenArt == ArtPersonenkonten) {
            wertSetzen(*feldInfo(QStringLiteral("OPKontoArt")), QStringLiteral("K"));
        }
    }
    m_neuAlsKopie = false;
    eingabeModusSetzen(false, true);
    if (m_modus.MaskenArt == ArtKonten) {
        m_jahreswerte = Jahreswerte{};
        for (ui::TDBNumber* n : m_abWert) {
            const QSignalBlocker leer(n);
            n->setValue(QVariant());
        }
        m_abManuell->setChecked(false);
        jahreswerteAnzeigen(true);
    }
    m_tabs->setCurrentIndex(0);
    ui::fokusGeben(feld(key));
}

void StammMaske::aendern()
{
    if (m_modus.MaskenArt == ArtOPVorgang && !m_opAendernErlaubt) {
        ui::MsgBox(QStringLiteral("Die Änderung eines OP-Vorgangs ist über die OP-Einstellungen\rgesperrt. Im Normalfall werden die "
                                  "OP-Angaben ausschließlich\rüber die Buchungsmaske geändert."));
        return;
    }
    if (!zeileWaehlen()) return;
    // The record as the file holds it now, opened for this change: under pessimistic locking no
    // other workstation can change it until it is saved or cancelled.
    anzeigen();
    eingabeModusSetzen(false, false);
    if (!datensatzBearbeiten(m_rs)) {
        eingabeModusSetzen(true, false);
        if (m_liste->isVisible()) m_liste->setFocus();
        else m_tabs->setFocus();
        return;
    }
    m_schluesselAlt = text(m_modus.SchluesselFeld);
    if (m_modus.MaskenArt == ArtVorlagen) m_alteVorlagenNr = text(QStringLiteral("Nr")).toInt();
    for (const Feld& f : m_felder)
        if (f.w->isEnabled()) {
            ui::fokusGeben(f.w);
            break;
        }
}

Ergebnis StammMaske::speichern(bool schliessen)
{
    Speicherauftrag a;
    const Ergebnis e = zeileSchreiben(schliessen, a);
    if (e != Ergebnis::Gespeichert) return e;
    eingabeModusSetzen(true, false);
    if (!schliessen) {
        listeErmitteln(a.felder.value(m_modus.SchluesselFeld));
        m_liste->setFocus();
    }
    return e;
}

Ergebnis StammMaske::zeileSchreiben(bool schliessen, Speicherauftrag& a)
{
    if (!m_neueingabe && !zeileWaehlen()) return Ergebnis::Fehlgeschlagen;
    a.art = m_modus.MaskenArt;
    a.neu = m_neueingabe;
    a.schliessen = schliessen;
    a.titel = windowTitle();
    a.schluesselAlt = m_schluesselAlt;
    a.alteVorlagenNr = m_alteVorlagenNr;
    if (!eingabeUebernehmen()) return Ergebnis::Abgelehnt;
    a.felder = aktuelleWerte();
    if (!a.neu) a.gezeigt = m_gezeigt;
    if (a.art == ArtKonten) {
        a.mitAB = m_abManuell->isEnabled();
        a.wertejahr = m_wertejahr;
        a.abSoll = abBetrag(m_abWert[0]);
        a.abHaben = abBetrag(m_abWert[1]);
        a.abManuell = m_abManuell->isChecked();
    }
    a.dauerGelesen = m_dauerGelesen;
    if (a.art == ArtVorlagen && m_dauerGeaendert) a.dauer = m_dauer;
    QString fokus;
    const Ergebnis e = datensatzSpeichern(m_rs, a, &fokus);
    // Refused, perhaps for a building or account another workstation deleted since the lists
    // were read: they are read again, so that the gone row is not offered to choose again.
    if (e == Ergebnis::Fehlgeschlagen && bezugslistenNeuLesen()) m_listeNeuLesen = true;
    if (e == Ergebnis::Abgelehnt) {
        if (QWidget* w = feld(fokus)) {
            m_tabs->setCurrentIndex(0);
            ui::fokusGeben(w);
        }
        return e;
    }
    if (e != Ergebnis::Gespeichert) return e;
    if (a.art == ArtMandant) mandantZustandUebernehmen(a.felder);
    m_schluesselAlt = a.schluesselAlt;
    m_alteVorlagenNr = a.alteVorlagenNr;
    m_dauerGeaendert = false;
    m_listeNeuLesen = false;
    m_gezeigt = aktuelleWerte();
    return e;
}

void StammMaske::abbrechen()
{
    // Nothing of the inputs is written; the row is free for others again.
    if (!m_rs.isNothing() && m_rs.EditMode() != db::dbEditNone) vb::weiterBeiFehler([&] { m_rs.CancelUpdate(); });
    const int zeile = aktuelleZeile();
    const bool neuLesen = std::exchange(m_listeNeuLesen, false);
    eingabeModusSetzen(true, false);
    if (m_gridLesezeichen.isEmpty() && m_lesezeichen.isEmpty()) {
        listeErmitteln();
    } else if (!anzeigen() && zeile >= 0) {
        // Another workstation deleted the record meanwhile: the list shows what the file holds,
        // standing where the record stood.
        const int naechste = std::min(zeile, int(m_lesezeichen.size()) - 2);
        listeErmitteln(naechste >= 0 ? QVariant(zeilenSchluessel(naechste + (naechste >= zeile ? 1 : 0))) : QVariant());
    } else if (neuLesen && zeile >= 0) {
        // The save was refused for an account another workstation deleted: the list no longer
        // shows it, and stays on the record.
        listeErmitteln(zeilenSchluessel(zeile));
    }
    symbolleisteAktualisieren();
    if (m_liste->isVisible()) m_liste->setFocus();
}

void StammMaske::loeschen()
{
    if (m_modus.MaskenArt == ArtOPVorgang && !m_opAendernErlaubt) {
        ui::MsgBox(QStringLiteral("Die Löschung eines OP-Vorgangs ist über die OP-Einstellungen\rgesperrt. Im Normalfall werden die "
                                  "OP-Angaben ausschließlich\rüber die Buchungsmaske geändert und bearbeitet."));
        return;
    }
    if (!zeileWaehlen()) return;
    const int zeile = aktuelleZeile();
    // The row after the deleted one (or before it at the end) is shown next.
    const int naechste = std::min(zeile, int(m_lesezeichen.size()) - 2);
    QVariant schluessel;
    if (naechste >= 0) schluessel = zeilenSchluessel(naechste + (naechste >= zeile ? 1 : 0));
    const QVariantMap gefragt = kopierwerte(m_rs, m_modus.MaskenArt);
    if (!datensatzLoeschen(m_rs, m_modus.MaskenArt, gefragt, windowTitle())) {
        // Not deleted: the record as it is stored now, which another workstation may have
        // changed while the question was open; when it has, the list too, still on this record
        // (a template moved there changed its neighbour's row as well).
        anzeigen();
        if (!m_rs.isNothing() && kopierwerte(m_rs, m_modus.MaskenArt) != gefragt) listeErmitteln(zeilenSchluessel(zeile));
        return;
    }
    listeErmitteln(schluessel);
    m_liste->setFocus();
}

void StammMaske::suchen()
{
    const QString vorher = m_suche.suchsql;
    if (!m_rs.isNothing()) gridkit::SucheAufrufen(m_suche, m_rs, font());
    if (m_suche.suchsql != vorher) {
        ui::Sanduhr sanduhr;
        ui::StatusText(QStringLiteral("Es wird gesucht..."));
        listeErmitteln();
    }
    m_liste->setFocus();
}

void StammMaske::nummerTauschen(bool nachOben)
{
    if (!zeileWaehlen()) return;
    const int zeile = aktuelleZeile();
    const int nachbar = zeile + (nachOben ? -1 : 1);
    if (nachbar < 0 || nachbar >= m_lesezeichen.size()) return;
    // The two templates are known by what the window shows of them: the record by its fields as
    // read when it was shown, its neighbour by the list's columns. The numbers stay with the place.
    Feldwerte gezeigt, nachbarGezeigt;
    for (auto it = m_gelesen.cbegin(); it != m_gelesen.cend(); ++it)
        if (it.key().compare(QStringLiteral("Nr"), Qt::CaseInsensitive) != 0) gezeigt << qMakePair(it.key(), it.value());
    QStringList felder;
    vb::weiterBeiFehler([&] {
        for (int i = 0; i < m_rs.Fields().Count(); ++i) felder << m_rs.Fields(i).Name();
    });
    for (int i = 0; i < m_liste->Columns().Count(); ++i) {
        const ui::Column& c = m_liste->Columns().Item(i);
        const QString feld = c.DataField();
        if (!c.Visible() || feld.compare(QStringLiteral("Nr"), Qt::CaseInsensitive) == 0 || !felder.contains(feld, Qt::CaseInsensitive)) continue;
        nachbarGezeigt << qMakePair(feld, c.CellValue(m_lesezeichen[nachbar]));
    }
    NummernBezug bezug;
    bezug.Vorlagen = true;
    const QString zielSchluessel = zeilenSchluessel(nachbar);
    const QString hierSchluessel = zeilenSchluessel(zeile);
    Nummerntausch n;
    try {
        n = DatensatzNummerTauschen(mandant().Hauptdatenbank, m_rs, m_lesezeichen[zeile], nachOben, QStringLiteral("Nr"), bezug, gezeigt, nachbarGezeigt);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Die Zeile konnte nicht verschoben werden:\r") + f.beschreibung, ui::vbExclamation);
        return;
    }
    // A template another workstation holds, changed, moved or deleted stays as it is, without a
    // word (the exchange has no message); the list shows the templates as stored, standing where
    // it stood.
    if (n.ziel.isEmpty()) {
        if (n.ergebnis != Satzschreiben::geschrieben) listeErmitteln(hierSchluessel.isEmpty() ? QVariant() : QVariant(hierSchluessel));
        return;
    }
    listeErmitteln(zielSchluessel.isEmpty() ? QVariant() : QVariant(zielSchluessel));
}

void StammMaske::drucken(bool liste)
{
    Druckauftrag a;
    a.art = m_modus.MaskenArt;
    a.jahr = m_wertejahr;
    a.liste = &m_rs;
    if (zeileWaehlen()) a.zeile = m_lesezeichen.value(aktuelleZeile());
    a.schluessel = text(m_modus.SchluesselFeld);
    a.extern_ = m_modus.MaskenArt == ArtKonten && wahr(wertLesen(*feldInfo(QStringLiteral("QXVerbindung"))));
    a.bedingung = m_bedingung;
    // The print is sorted as the list; its field goes in without the list's qualifier.
    a.sortFeld = m_sortFeld.section(u'.', -1);
    a.sortRichtung = m_sortRichtung;
    a.fenster = this;
    if (liste) Listen(a);
    else Drucken(a);
    if (m_liste->isVisible()) m_liste->setFocus();
}

void StammMaske::maskenPopup()
{
    const auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    if (m_eingabemodus) {
        const QStringList eintraege = {QStringLiteral("Eingabe abbrechen ohne speichern;Schließen"),
                                       (m_neueingabe ? QStringLiteral("Neuen ") : QString()) + QStringLiteral("Datensatz speichern;Neu"),
                                       QString(), QStringLiteral("Zurück;Ende")};
        const int wahl = popup(eintraege, true, this, QString(), 0, 0, -1);
        if (wahl == 1) befehl(QStringLiteral("Schließen"));
        else if (wahl == 2) befehl(QStringLiteral("Neu"));
        return;
    }
    const bool zeilen = !m_lesezeichen.isEmpty();
    const QString L = zeilen ? QString() : QStringLiteral("1");
    const QString D = zeilen && !hauptfenster::wahr(QStringLiteral("LöschsperreStammdaten")) ? QString() : QStringLiteral("1");
    const bool konto = m_modus.MaskenArt == ArtKonten || m_modus.MaskenArt == ArtPersonenkonten;
    const QStringList eintraege = {
        QStringLiteral("Drucken;Drucken;") + L,
        konto ? QStringLiteral("Kontoblatt;Kontoblatt;") + L : QString(),
        QString(),
        QStringLiteral("Suchmenü aufrufen;Suchen"),
        QStringLiteral("Suche ausschalten"),
        QString(),
        QStringLiteral("Aktuellen Datensatz ändern;Ändern;") + L,
        QStringLiteral("Neuen Datensatz erstellen;Neu"),
        QStringLiteral("Neuen Datensatz kopieren;Neu;") + L,
        QStringLiteral("Aktuellen Datensatz löschen;Löschen;") + D,
        QString(),
        m_suchlisteStatus == 2 ? QStringLiteral("Suchliste ausblenden;;;1") : QStringLiteral("Suchliste ausblenden"),
        QStringLiteral("Symbolleiste ausblenden;;;") + (band() && band()->Visible ? QStringLiteral("0") : QStringLiteral("1")),
        QStringLiteral("Speicherfeld: ") + (m_speicherfeld.isEmpty() ? QStringLiteral("Nicht eingestellt") : m_speicherfeld),
        QString(),
        QStringLiteral("Zurück;Ende"),
    };
    switch (popup(eintraege, true, this, QString(), 0, 0, -1)) {
    case 1: befehl(QStringLiteral("Drucken")); break;
    case 2: befehl(QStringLiteral("Kontoblatt")); break;
    case 4: befehl(QStringLiteral("Suchen")); break;
    case 5:
        m_suche = gridkit::SucheZuruecksetzen(m_suche);
        listeErmitteln();
        break;
    case 7: befehl(QStringLiteral("Ändern")); break;
    case 8:
        m_neuAlsKopie = false;
        befehl(QStringLiteral("Neu"));
        break;
    case 9:
        m_neuAlsKopie = true;
        befehl(QStringLiteral("Neu"));
        m_neuAlsKopie = false;
        break;
    case 10: befehl(QStringLiteral("Löschen")); break;
    case 12:
        m_suchlisteStatus = m_suchlisteStatus == 2 ? 0 : 2;
        m_liste->setVisible(m_suchlisteStatus < 2);
        break;
    case 13:
        if (toolbar::Band* b = band()) {
            b->Visible = !b->Visible;
            m_leiste->RecalcLayout();
        }
        break;
    case 14: SpeicherfeldWaehlen(m_rs, m_speicherfeld); break;
    default: break;
    }
}

void StammMaske::suchlisteF5()
{
    if (m_eingabemodus || m_modus.MaskenArt == ArtMandant || m_rs.isNothing()) return;
    gridkit::SuchlisteAufruf a;
    a.RecSet = &m_rs;
    a.SuchFeld = m_modus.SchluesselFeld;
    a.SQLText = m_modus.GrundSQL;
    const QFont schrift = font();
    a.Ft = &schrift;
    a.VorgabeSuchRec = text(m_modus.SchluesselFeld);
    a.AufrufSuchVorgabe = m_bedingung;
    a.Videofeld = m_modus.AnzeigeFeld;
    a.StammArt = m_modus.MaskenArt;
    const auto& liste = gridkit::dienste().suchliste;
    const QVariant lesezeichen = liste ? liste(a) : gridkit::SuchlisteZeigen(a);
    if (lesezeichen.isValid() && !lesezeichen.isNull()) {
        // The search list has already moved the rows to the record: the data control's move tells
        // the record page, which a move of the list alone would not, as it finds the rows there.
        const int zeile = m_lesezeichen.indexOf(lesezeichen.toByteArray());
        if (zeile >= 0) m_daten->setBookmark(m_lesezeichen[zeile]);
    }
    m_liste->setFocus();
}

void StammMaske::kontoblatt()
{
    const QString nr = text(m_modus.SchluesselFeld);
    const bool extern_ = m_modus.MaskenArt == ArtKonten && wahr(wertLesen(*feldInfo(QStringLiteral("QXVerbindung"))));
    KontoblattOeffnen(nr, extern_, m_wertejahr, m_modus.MaskenArt == ArtPersonenkonten);
}

void StammMaske::personenliste(int nr)
{
    if (!anbindung().personenliste) return;
    ui::Sanduhr sanduhr;
    anbindung().personenliste(nr, text(QStringLiteral("OPKontoNr")), text(QStringLiteral("Suchname")));
}

void StammMaske::brief()
{
    bool drucken = false;
    {
        openitems::OPBrieftext dialog(this);
        dialog.Daten(font(), 0);
        dialog.exec();
        drucken = dialog.DruckenFlag();
    }
    if (drucken && zeileWaehlen()) {
        Druckauftrag a;
        a.art = m_modus.MaskenArt;
        a.jahr = m_wertejahr;
        a.liste = &m_rs;
        a.zeile = m_lesezeichen.value(aktuelleZeile());
        a.fenster = this;
        Brief(a, EinstellungLesen(QStringLiteral("OPAktuelleBriefvorlage"), QString(), true));
    }
    if (m_liste->isVisible()) m_liste->setFocus();
}

void StammMaske::email()
{
    if (!zeileWaehlen()) return;
    berichte::EmailVersand dialog(this);
    dialog.EmailAufruf(font(), m_rs, text(QStringLiteral("Email")), m_modus.MaskenArt);
    dialog.exec();
    QCoreApplication::processEvents();
    if (m_liste->isVisible()) m_liste->setFocus();
}

void StammMaske::grafik()
{
    if (!anbindung().grafik) return;
    // Accounts: number and name; person accounts: number and search name.
    const bool konten = m_modus.MaskenArt == ArtKonten;
    const QString titel = jahreswerteGrafikTitel(text(konten ? QStringLiteral("KontoNr") : QStringLiteral("OPKontoNr")),
                                                 text(konten ? QStringLiteral("Bezeichnung") : QStringLiteral("Suchname")), m_wertejahr);
    anbindung().grafik(jahreswerteGrafik(m_jahreswerte), windowTitle(), true, QStringLiteral("Alle;Soll;Haben"), titel);
}

// ---------------------------------------------------------------- year values

void StammMaske::jahreswerteAnzeigen(bool ohneNeuladen)
{
    if (!m_jahresGrid) return;
    const bool personen = m_modus.MaskenArt == ArtPersonenkonten;
    if (!ohneNeuladen) {
        const QString nr = text(m_modus.SchluesselFeld);
        if (personen) {
            PersonenkontoJahreswerteLaden(m_neueingabe ? QString() : nr, m_wertejahr, m_jahreswerte);
        } else {
            const bool extern_ = wahr(wertLesen(*feldInfo(QStringLiteral("QXVerbindung"))));
            JahreswerteLaden(m_neueingabe ? QString() : nr, m_wertejahr, extern_, m_jahreswerte);
            m_abManuell->setChecked(m_jahreswerte.manuell);
            for (int i = 0; i < 2; ++i) {
                const QSignalBlocker gelesen(m_abWert[i]);
                m_abWert[i]->setValue(m_jahreswerte.w[0][i] == vb::Currency() ? QVariant() : QVariant(m_jahreswerte.w[0][i].toDouble()));
            }
            m_abGeaendert = false;
        }
    } else if (!personen) {
        for (int i = 0; i < 2; ++i) m_jahreswerte.w[0][i] = abBetrag(m_abWert[i]);
    }
    const QList<JahresZeile> zeilen = jahresZeilen(m_jahreswerte, !personen, programm().ProgrammOptionen.KontenSaldoForm, !personen);
    for (int z = 0; z < zeilen.size() && z < m_jahresGrid->rowCount(); ++z) {
        const JahresZeile& j = zeilen[z];
        const QString werte[] = {j.text, geldZelle(j.soll), geldZelle(j.haben),
                                 j.saldo.isValid() ? vb::Format(j.saldo, Zahlenformate(1)) : QString()};
        for (int s = 0; s < 4; ++s) {
            auto* item = new QTableWidgetItem(werte[s]);
            if (s > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (z == 12) item->setBackground(QColor(255, 255, 0));
            if (z == 13) item->setBackground(QColor(0, 255, 0));
            m_jahresGrid->setItem(z, s, item);
        }
    }
    if (personen && m_endsaldo) {
        const vb::Currency e = personenkontoEndsaldo(text(QStringLiteral("OPKontoNr")), geld(wertLesen(*feldInfo(QStringLiteral("ABSoll")))),
                                                     geld(wertLesen(*feldInfo(QStringLiteral("ABHaben")))));
        m_endsaldo->setText(vb::Format(QVariant::fromValue(e), Zahlenformate(1)));
    }
}

void StammMaske::jahrWechseln(int schritt)
{
    if (m_eingabemodus) {
        // A changed key goes into the row and its references first; refused, the year stays.
        if (text(m_modus.SchluesselFeld) != m_schluesselAlt) {
            Speicherauftrag a;
            if (zeileSchreiben(false, a) != Ergebnis::Gespeichert) return;
            m_abGeaendert = false;
            m_liste->Refresh();
            // The change goes on with the row as written, held again.
            if (!datensatzBearbeiten(m_rs)) {
                eingabeModusSetzen(true, false);
                anzeigen();
                symbolleisteAktualisieren();
                return;
            }
        }
        if (m_modus.MaskenArt == ArtKonten && m_abGeaendert && m_abManuell->isEnabled())
            vb::weiterBeiFehler([&] {
                JahreswerteSpeichern(m_schluesselAlt, m_wertejahr, abBetrag(m_abWert[0]),
                                     abBetrag(m_abWert[1]), m_abManuell->isChecked());
            });
    }
    m_wertejahr += schritt;
    m_anzeigejahr->setText(QString::number(m_wertejahr));
    m_tabs->setTabText(1, QStringLiteral("&2-Jahreswerte ") + QString::number(m_wertejahr));
    jahreswerteAnzeigen(false);
}

// ---------------------------------------------------------------- templates

void StammMaske::dauerAnzeigen()
{
    if (!m_dauerGrid) return;
    // Shown anew after a cell was changed: the user goes on from the cell where the change left him.
    QWidget* fokus = QApplication::focusWidget();
    const bool hier = fokus && (fokus == m_dauerGrid || m_dauerGrid->isAncestorOf(fokus));
    const int zeile = m_dauerGrid->currentRow(), spalte = m_dauerGrid->currentColumn();
    m_dauerFuellt = true;
    m_dauerGrid->setRowCount(0);
    const int nr = text(QStringLiteral("Nr")).isEmpty() ? m_alteVorlagenNr : text(QStringLiteral("Nr")).toInt();
    const int zeilen = int(m_dauer.size()) + (m_eingabemodus ? 1 : 0);   // the last line takes a new row
    m_dauerGrid->setRowCount(zeilen);
    for (int z = 0; z < m_dauer.size(); ++z) {
        const Dauerzeile& d = m_dauer[z];
        m_dauerGrid->setItem(z, 0, new QTableWidgetItem(QString::number(d.Monat)));
        m_dauerGrid->setItem(z, 1, new QTableWidgetItem(QString::number(d.Tag)));
        auto* gebucht = new QTableWidgetItem;
        gebucht->setCheckState(d.Status ? Qt::Checked : Qt::Unchecked);
        m_dauerGrid->setItem(z, 2, gebucht);
        auto* v = new QTableWidgetItem(QString::number(nr));
        v->setFlags(v->flags() & ~Qt::ItemIsEditable);
        m_dauerGrid->setItem(z, 3, v);
    }
    // The new-row line's selector marks it as no row yet.
    if (m_eingabemodus) m_dauerGrid->setVerticalHeaderItem(zeilen - 1, new QTableWidgetItem(QStringLiteral("*")));
    m_dauerFuellt = false;
    if (hier && zeile >= 0 && zeile < zeilen && spalte >= 0) {
        m_dauerGrid->setFocus();
        m_dauerGrid->setCurrentCell(zeile, spalte);
    }
}

void StammMaske::dauerZelleGeaendert(int zeile, int spalte)
{
    if (m_dauerFuellt || !m_eingabemodus) return;
    QTableWidgetItem* item = m_dauerGrid->item(zeile, spalte);
    if (!item) return;
    if (zeile >= m_dauer.size()) {
        // The new-row line becomes a row only by what is typed into it: an editor opened there and
        // handed over untouched (by a save or a row change) adds no posting.
        if (spalte != 2 && item->text().trimmed().isEmpty()) return;
        m_dauer.append({1, 1, false});   // a new row starts on 1 January
    }
    Dauerzeile& d = m_dauer[zeile];
    bool ok = false;
    const int wert = item->text().toInt(&ok);
    if (spalte == 0 && ok && dauerMonatGueltig(wert)) d.Monat = wert;
    else if (spalte == 1 && ok && dauerTagGueltig(wert)) d.Tag = wert;
    else if (spalte == 2) d.Status = item->checkState() == Qt::Checked;
    m_dauerGeaendert = true;
    QMetaObject::invokeMethod(this, [this] { dauerAnzeigen(); }, Qt::QueuedConnection);
}

// Left and Right open a filled cell for editing with the caret at its start or end; F6 takes
// the value of the row above in the same column.
bool StammMaske::dauerTaste(QKeyEvent* k)
{
    const int zeile = m_dauerGrid->currentRow(), spalte = m_dauerGrid->currentColumn();
    QTableWidgetItem* item = m_dauerGrid->currentItem();
    if ((k->key() == Qt::Key_Left || k->key() == Qt::Key_Right) && ui::umschaltung(k) == Qt::NoModifier) {
        if (!m_eingabemodus || !item || item->text().isEmpty() || item->data(Qt::CheckStateRole).isValid()
            || !(item->flags() & Qt::ItemIsEditable))
            return false;
        m_dauerGrid->editItem(item);
        // The editor selects its text as it takes the focus; the caret is placed after that.
        QCoreApplication::processEvents();
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (e && m_dauerGrid->isAncestorOf(e)) {
            e->deselect();
            e->setCursorPosition(k->key() == Qt::Key_Left ? 0 : int(e->text().size()));
        }
        return true;
    }
    if (k->key() != Qt::Key_F6) return false;
    if (!m_eingabemodus || zeile < 1 || spalte < 0 || spalte > 2) return true;
    QTableWidgetItem* oben = m_dauerGrid->item(zeile - 1, spalte);
    if (!oben) return true;
    // A cell being edited takes the value into its editor: the user sees it and may still change it.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (spalte < 2 && editor && m_dauerGrid->viewport()->isAncestorOf(editor)) {
        editor->setText(oben->text());
        QCoreApplication::processEvents();
        return true;
    }
    if (!item) {
        item = new QTableWidgetItem;
        m_dauerGrid->setItem(zeile, spalte, item);
    }
    if (spalte == 2) item->setCheckState(oben->checkState());
    else item->setText(oben->text());
    QCoreApplication::processEvents();
    return true;
}

// What the year values and the schedule are for; in the schedule being edited, the field of the
// current column.
void StammMaske::gridHilfeSetzen(QTableWidget* grid)
{
    QWidget* fokus = QApplication::focusWidget();
    if (!grid || !fokus || (fokus != grid && !grid->isAncestorOf(fokus))) return;
    if (grid == m_jahresGrid) {
        ui::StatusText(QStringLiteral("Info der Jahres-Buchungswerte"));
        return;
    }
    if (!m_eingabemodus) {
        ui::StatusText(QStringLiteral("Dauerbuchungsangaben"));
        return;
    }
    static const QString felder[] = {QStringLiteral("Monat"), QStringLiteral("Tag"), QStringLiteral("Status"), QStringLiteral("VorlagenNr")};
    const int spalte = grid->currentColumn();
    ui::StatusText(QStringLiteral("Eingabe Spalte: ") + (spalte >= 0 && spalte < 4 ? felder[spalte] : QString()));
}

void StammMaske::jahreswerteErzeugen()
{
    if (ui::MsgBox(QStringLiteral("Möchten Sie Jahreswerte für die Angaben\rzur Dauerbuchung eintragen lassen?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2)
        != ui::vbYes)
        return;
    if (jahresDauerbuchungenErgaenzen(m_dauer) > 0) m_dauerGeaendert = true;
    dauerAnzeigen();
}

void StammMaske::betraegeBerechnen(int geaendert)
{
    if (m_rechnet || !m_eingabemodus) return;
    m_rechnet = true;
    const char* namen[] = {"Brutto", "UStBetrag", "Netto"};
    VorlagenBetraege b;
    vb::Currency* ziele[] = {&b.Brutto, &b.UStBetrag, &b.Netto};
    for (int i = 0; i < 3; ++i) *ziele[i] = geld(wertLesen(*feldInfo(QString::fromLatin1(namen[i]))));
    const double rate = wertLesen(*feldInfo(QStringLiteral("UStProzent"))).toDouble();
    vorlagenBetraegeBerechnen(b, geaendert, feldInfo(QStringLiteral("Rechenart"))->gruppe->checkedId(), rate);
    for (int i = 0; i < 3; ++i) {
        if (i == geaendert) continue;
        wertSetzen(*feldInfo(QString::fromLatin1(namen[i])), QVariant::fromValue(*ziele[i]));
    }
    m_rechnet = false;
}

void StammMaske::rechenartSetzen()
{
    if (!m_eingabemodus) return;
    bool bekannt = false;
    const auto frei = betragsfelder(feldInfo(QStringLiteral("Rechenart"))->gruppe->checkedId(), bekannt);
    if (bekannt) {
        feld(QStringLiteral("Brutto"))->setEnabled(frei[0]);
        feld(QStringLiteral("UStBetrag"))->setEnabled(frei[1]);
        feld(QStringLiteral("Netto"))->setEnabled(frei[2]);
    }
    betraegeBerechnen(-1);
}

namespace {
QVariant kontoFeld(const QString& nr, const QString& feld)
{
    QVariant v;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT ") + feld + QStringLiteral(" FROM Konten WHERE KontoNr = ") + db::sql::literal(nr), db::dbOpenSnapshot);
        if (!rs.Eof()) v = rs.Fields(0).Value();
    });
    return v;
}
} // namespace

void StammMaske::gegenkontoGewechselt()
{
    if (!m_eingabemodus) return;
    const QString automatik = kontoFeld(text(QStringLiteral("Gegenkonto")), QStringLiteral("AutomatikUSt")).toString();
    wertSetzen(*feldInfo(QStringLiteral("UStKonto")), automatik.isEmpty() ? QVariant() : QVariant(automatik));
    ustKontoGewechselt();
}

void StammMaske::ustKontoGewechselt()
{
    if (!m_eingabemodus) return;
    const QString ust = text(QStringLiteral("UStKonto"));
    wertSetzen(*feldInfo(QStringLiteral("UStProzent")), ust.isEmpty() ? 0.0 : kontoFeld(ust, QStringLiteral("UStProzent")).toDouble());
    betraegeBerechnen(-1);
}

void StammMaske::kontenfilterSetzen()
{
    const bool frei = wahr(wertLesen(*feldInfo(QStringLiteral("FreieBuchung"))));
    if (frei == m_kontenFilterLaeuft) return;
    m_kontenFilterLaeuft = frei;
    vorlagenkontenLesen(false);
}

// The template's account lists as the free-booking state has them: a free booking takes any
// account of the client's own.
void StammMaske::vorlagenkontenLesen(bool mitUSt)
{
    const auto& filter = programm().KontoartFilter;
    for (int i = 0; i < 2; ++i) {
        auto* combo = static_cast<QComboBox*>(feld(i == 0 ? QStringLiteral("Ausgangskonto") : QStringLiteral("Gegenkonto")));
        const QString kind = filter[i].isEmpty() ? QStringLiteral("True") : filter[i];
        kontenListeFuellen(combo, m_kontenFilterLaeuft ? QStringLiteral("NOT QXVerbindung") : kind + QStringLiteral(" AND (NOT QXVerbindung)"));
    }
    if (mitUSt) kontenListeFuellen(static_cast<QComboBox*>(feld(QStringLiteral("UStKonto"))), automatikUStFilter());
}

// Back from another window, which may have made or renamed accounts or posted bookings: a
// template's account lists offer what the client holds now, keeping what each shows and what an
// open entry changed; while browsing, the record shows what is stored now (its year values too).
void StammMaske::spaeteraktivierung()
{
    if (m_schliesst || m_listeFuellt) return;
    if (m_modus.MaskenArt == ArtVorlagen) vorlagenkontenLesen(true);
    if (!m_eingabemodus) anzeigen();
}

// ---------------------------------------------------------------- bank codes

void StammMaske::bankleitzahlWaehlen(QLineEdit* blz)
{
    if (mandant().DTADatenbankPfad.isEmpty()) {
        const int antwort = ui::MsgBox(QStringLiteral("Die Verzeichnisangabe für die Datenbank\raus QX-DTA für Windows ist noch nicht vorhanden!\r\r"
                                                      "Falls auf Ihrem System QX-DTA installiert ist,\rkönnten Sie die dort vorhandenen "
                                                      "Bankleitzahlen\rals Suchliste einbinden lassen.\r\rMöchten Sie dieses jetzt festlegen?"),
                                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("QX-DTA-Verbindung"));
        if (antwort == ui::vbYes) {
            const QString pfad = dateiAuswahl()(this, QStringLiteral("Suchliste Bankverbindungen einstellen"),
                                                QStringLiteral("QX-DTA-Datenbank(QXDTA.MDB) (QXDTA.MDB)"), programm().DatenVerzeichnis);
            if (!pfad.isEmpty()) bankdateiMerken(pfad);
        }
    }
    if (!mandant().DTADatenbankPfad.isEmpty()) {
        QString sql;
        db::Recordset rs = bankverbindungenOeffnen(mandant().DTADatenbankPfad, &sql);
        if (!rs.isNothing()) {
            gridkit::SuchlisteAufruf a;
            a.RecSet = &rs;
            a.SuchFeld = QStringLiteral("BLZ");
            a.SQLText = sql;
            const QFont schrift = font();
            a.Ft = &schrift;
            a.VorgabeSuchRec = blz->text();
            a.Videofeld = QStringLiteral("Bank");
            a.StammArt = 20;
            const auto& liste = gridkit::dienste().suchliste;
            const QVariant lesezeichen = liste ? liste(a) : gridkit::SuchlisteZeigen(a);
            if (lesezeichen.isValid() && !lesezeichen.isNull()) {
                vb::weiterBeiFehler([&] {
                    rs.setBookmark(lesezeichen.toByteArray());
                    blz->setText(rs.Fields(QStringLiteral("BLZ")).Value().toString());
                    if (auto* bank = qobject_cast<QLineEdit*>(feld(QStringLiteral("BankName"))))
                        bank->setText(rs.Fields(QStringLiteral("Bank")).Value().toString());
                });
            }
        }
    }
    ui::fokusGeben(blz);
}

// ---------------------------------------------------------------- keys and closing

QString StammMaske::werkzeugZurTaste(const QKeyEvent* k) const
{
    // A hidden or disabled tool has no key: while an entry is open the fields' access keys act.
    return toolbar::werkzeugZurTaste(band(), k, true);
}

// Keys the window takes before any shortcut: the tools' own and those of its key map.
bool StammMaske::fensterTaste(const QKeyEvent* k) const
{
    const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (k->key() == Qt::Key_Escape || (k->key() == Qt::Key_F9 && mod == Qt::ShiftModifier)) return true;
    if (mod == Qt::ControlModifier && k->key() == Qt::Key_R) return true;
    return !werkzeugZurTaste(k).isEmpty();
}

bool StammMaske::taste(QKeyEvent* k)
{
    const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (k->key()) {
    case Qt::Key_Escape: befehl(QStringLiteral("Schließen")); return true;
    case Qt::Key_F9:
        if (mod != Qt::ShiftModifier) break;
        if (m_eingabemodus) return true;
        m_neuAlsKopie = true;
        befehl(QStringLiteral("Neu"));
        return true;
    case Qt::Key_F2:
        gridkit::RechnerAufrufen(this, m_eingabemodus);
        return true;
    case Qt::Key_F11:
        NaechstesFensterAktivieren(this);
        return true;
    case Qt::Key_F6:
        if (m_eingabemodus) {
            // A number or date input has the focus in its edit part: the input is the field.
            QWidget* fokus = ui::eingabeImFokus(this);
            if (!fokus) fokus = QApplication::focusWidget();
            if (fokus && !fokus->property("DataField").toString().isEmpty()) {
                gridkit::FeldwerteKopieren(fokus, m_rs);
                fokus->setFocus();
            }
        }
        return true;
    case Qt::Key_F5:
        if (mod != Qt::NoModifier) return false;
        suchlisteF5();
        return true;
    case Qt::Key_R:
        if (mod != Qt::ControlModifier) break;
        if (!m_eingabemodus) listeErmitteln(text(m_modus.SchluesselFeld));
        return true;
    default: break;
    }
    // The tools' keys as the band has them: a tool the layout lacks or hides takes no key.
    const QString name = werkzeugZurTaste(k);
    if (name.isEmpty()) return false;
    befehl(name);
    return true;
}

bool StammMaske::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && fensterTaste(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

// The fonts have grown or shrunk with the window: what was measured in them is measured anew.
void StammMaske::schriftGewechselt()
{
    listenbreiteSichern();
    // Measured anew in the new size, from one row each.
    m_eineReiheBreite = -1;
    m_eineReihe = true;
    for (ui::Flusslayout* l : std::as_const(m_optionsreihen)) l->setEineReihe(true);
    // The window's layout placed the list and pages before the fonts changed, and a maximised
    // window keeps its size: no later resize would measure the groups in the new font.
    QTimer::singleShot(0, this, [this] { optionsreihenAnpassen(); });
}

void StammMaske::feldHilfe(QWidget* w)
{
    if (!w) return;
    if (w == m_jahresGrid || w == m_dauerGrid) return gridHilfeSetzen(static_cast<QTableWidget*>(w));
    for (const QPushButton* k : m_knopf)
        if (k && w == k) return ui::StatusText(k->toolTip());
    if (w == m_tabs->tabBar()) return ui::StatusText(m_tabs->tabBar()->toolTip());
    if (w == m_liste || (m_liste->isAncestorOf(w) && !imFilter())) {
        ui::StatusText(QStringLiteral("Blättern in den Daten, Ändern per<ENTER>/Doppelklick"));
        return;
    }
    // An account's opening balance belongs to its year values, not to the record's fields; its
    // inputs name themselves as the record's do.
    QList<Feld> felder = m_felder;
    if (m_abManuell) felder << Feld{QString(), Art::Betrag, m_abWert[0]} << Feld{QString(), Art::Betrag, m_abWert[1]}
                            << Feld{QString(), Art::Haken, m_abManuell};
    for (const Feld& f : felder) {
        if (!f.w || (f.w != w && !f.w->isAncestorOf(w))) continue;
        const QString tipp = f.w->toolTip();
        switch (f.art) {
        case Art::Haken: ui::StatusText(tipp + QStringLiteral(" ein/aus")); break;
        case Art::Option: ui::StatusText(tipp + QStringLiteral(" auswählen")); break;
        case Art::Text:
            ui::StatusText(QStringLiteral("Eingabefeld ") + f.w->property("Tag").toString());
            break;
        case Art::Auswahl: ui::StatusText(QStringLiteral("Eingabefeld ") + f.w->property("Tag").toString()); break;
        default: ui::StatusText(QStringLiteral("Eingabe ") + tipp); break;
        }
        return;
    }
}

bool StammMaske::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize && m_liste && o == m_liste->parentWidget()) optionsreihenAnpassen();
    // Enter in a drop-down whose highlighted row is one no longer offered closes it, the choice
    // kept as it is shown (the drop-down itself would take only a row it offers, and stay open).
    // Watched for that alone: every other key, Escape above all, is the drop-down's own, as in
    // every other drop-down of the window.
    if (qobject_cast<QAbstractItemView*>(o) && o->property("ohneWahlSchliessen").toBool()) {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
        const int taste = static_cast<QKeyEvent*>(e)->key();
        auto* v = qobject_cast<QAbstractItemView*>(o);
        if (v && (taste == Qt::Key_Return || taste == Qt::Key_Enter) && v->currentIndex().isValid()
            && !(v->currentIndex().flags() & Qt::ItemIsEnabled))
            for (QWidget* w = v->parentWidget(); w; w = w->parentWidget())
                if (auto* c = qobject_cast<QComboBox*>(w)) {
                    c->hidePopup();
                    return true;
                }
        return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::FocusIn) feldHilfe(qobject_cast<QWidget*>(o));
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && programm().ProgrammOptionen.EingabefelderHervorheben)
        hervorheben(qobject_cast<QWidget*>(o), e->type() == QEvent::FocusIn);
    if (e->type() == QEvent::ShortcutOverride && fensterTaste(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if ((o == m_liste || m_liste->isAncestorOf(qobject_cast<QWidget*>(o))) && !imFilter()) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            befehl(QStringLiteral("Ändern"));
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            befehl(QStringLiteral("Löschen"));
            return true;
        }
    } else if (o == m_dauerGrid || (m_dauerGrid && m_dauerGrid->isAncestorOf(qobject_cast<QWidget*>(o)))) {
        // Del with Shift, Ctrl or Alt takes the current row alone; Del by itself the rows selected
        // by their row selectors, none while a cell is merely current. The new-row line is no row.
        const bool umschalt = ui::entfMitUmschalt(k);
        if ((umschalt || (o == m_dauerGrid && ui::entfAllein(k))) && m_eingabemodus) {
            const QList<int> zeilen = umschalt ? QList<int>{m_dauerGrid->currentRow()} : ui::gewaehlteZeilen(m_dauerGrid);
            m_dauerGrid->clearSelection();
            bool weg = false;
            for (auto it = zeilen.crbegin(); it != zeilen.crend(); ++it)
                if (*it >= 0 && *it < m_dauer.size()) {
                    m_dauer.removeAt(*it);
                    weg = true;
                }
            if (weg) {
                m_dauerGeaendert = true;
                dauerAnzeigen();
            }
            return true;
        }
        // An edited cell takes Escape and Enter itself.
        if (o != m_dauerGrid && (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) return false;
        // F6 reaches the window from the cell's editor too.
        if ((o == m_dauerGrid || k->key() == Qt::Key_F6) && dauerTaste(k)) return true;
    } else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        const bool zahlOderDatum = qobject_cast<QAbstractSpinBox*>(o);
        if (!zahlOderDatum && !qobject_cast<QLineEdit*>(o) && !qobject_cast<QComboBox*>(o) && !qobject_cast<QAbstractButton*>(o))
            return QWidget::eventFilter(o, e);
        const QString feldname = o->objectName();
        if (m_eingabemodus && !m_speicherfeld.isEmpty() && feldname.compare(m_speicherfeld, Qt::CaseInsensitive) == 0) {
            befehl(QStringLiteral("Neu"));
            return true;
        }
        // Number and date inputs check their range on Enter and then move on themselves.
        if (zahlOderDatum) return QWidget::eventFilter(o, e);
        focusNextChild();   // Enter moves on like Tab
        return true;
    } else if (auto* d = qobject_cast<ui::TDBDate*>(o); d && ui::tagWeiter(d, k)) {
        return true;   // the keypad's plus and minus moved the date by a day
    }
    if (taste(k)) return true;
    return QWidget::eventFilter(o, e);
}

// The focused input stands out in yellow; leaving it gives back the system's window colour.
void StammMaske::hervorheben(QWidget* w, bool an)
{
    if (!w || (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractSpinBox*>(w))) return;
    if (!w->property("DataField").isValid() && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w)) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, an ? QColor(255, 255, 0) : QApplication::palette(w).color(QPalette::Base));
    w->setPalette(p);
}

void StammMaske::keyPressEvent(QKeyEvent* e)
{
    if (!taste(e)) QWidget::keyPressEvent(e);
}

void StammMaske::closeEvent(QCloseEvent* e)
{
    if (m_eingabemodus && !m_schliesst) {
        m_schliesst = true;
        const int frage = ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1;
        if (eingabeGeaendert()) {
            const int antwort = ui::MsgBox(QStringLiteral("Die Daten werden gerade bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?"),
                                           frage, windowTitle());
            // A write the engine refused keeps the window open in its entry, with what was typed;
            // a refusal of the checks closes it as it stands.
            if (antwort == ui::vbYes && speichern(true) == Ergebnis::Fehlgeschlagen) {
                m_schliesst = false;
                e->ignore();
                return;
            }
        } else if (m_modus.MaskenArt == ArtKonten && m_abGeaendert && m_abManuell->isEnabled()) {
            if (ui::MsgBox(QStringLiteral("Die Jahresdaten wurden bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?"), frage,
                           windowTitle())
                == ui::vbYes) {
                eingabeUebernehmen();
                vb::weiterBeiFehler([&] {
                    JahreswerteSpeichern(m_schluesselAlt, m_wertejahr, abBetrag(m_abWert[0]), abBetrag(m_abWert[1]),
                                         m_abManuell->isChecked());
                });
            }
        }
        if (!m_rs.isNothing() && m_rs.EditMode() != db::dbEditNone) vb::weiterBeiFehler([&] { m_rs.CancelUpdate(); });
        if (m_eingabemodus) eingabeModusSetzen(true, false);
    }
    // The layout keeps what the user arranged, not the window's momentary tool state.
    if (toolbar::Band* b = band()) {
        for (const auto& t : b->Tools) {
            t->Enabled = true;
            t->Visible = true;
        }
        if (!hauptfenster::wahr(QStringLiteral("IconFensterFixierenAktuell")))
            m_leiste->Save(hauptfenster::umgebung().programmVerzeichnis + m_menudatei);
    }
    INISchreiben(kProgramm, m_modus.INIAbschnitt, QStringLiteral("Speicherfeld"), m_speicherfeld);
    INISchreiben(kProgramm, m_modus.INIAbschnitt, QStringLiteral("SuchlisteAnzeige"), m_suchlisteStatus);
    INISchreiben(kProgramm, m_modus.INIAbschnitt, QStringLiteral("SuchlisteBreite"),
                 (m_suchlisteBreite >= 0 ? QStringLiteral(" ") : QString()) + QString::number(m_suchlisteBreite));
    ui::StatusText(QString());
    e->accept();
}

} // namespace stamm
