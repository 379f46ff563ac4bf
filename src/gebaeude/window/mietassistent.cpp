#include "gebaeude/window/mietassistent.h"
#include "platform/ui/hilfetaste.h"
#include "platform/vb/format.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/window/eingabefelder.h"
#include "gebaeude/briefe.h"
#include "gebaeude/window/datumsfeld.h"
#include "gebaeude/window/detailtabelle.h"
#include "gridkit/formhilfen.h"
#include "openitems/window/opbrieftext.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/eingabetabelle.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/tagtasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/zellpfeile.h"
#include "platform/vb/fehler.h"

namespace gebaeude {

namespace {

const QString kDatum = QStringLiteral("dd.MM.yyyy");
const QString kAbschnitt = QStringLiteral("Erhöhungs-Assistent");
// The footer row draws a column's text 3 pixels from its left and 4 from its right edge.
constexpr int kFussRand = 7;
db::Database& datenbank() { return mandant().Hauptdatenbank; }

QString prozentText(double f) { return f == 0 ? QString() : vb::Format(QVariant(f * 100), QStringLiteral("#,##0.00")) + QStringLiteral(" %"); }
QString geldText(vb::Currency c)
{
    return c == vb::Currency() ? QString() : vb::Format(QVariant::fromValue(c), QStringLiteral("#,##0.00"));
}
std::optional<double> zahlLesen(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char('%')).remove(QStringLiteral("EUR"));
    t = t.trimmed();
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double d = QLocale(QLocale::German).toDouble(t, &ok);
    if (ok) return d;
    return std::nullopt;
}

} // namespace

MietAssistent::MietAssistent(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MietAssistent"));
    ui::hilfeKontext(this, 914);
    setWindowTitle(kAbschnitt);
    // Where the user left it, or else 90 per cent of the main window, centred over it.
    DialogPlatzieren(this, true, 90);
    auto* raster = new QGridLayout(this);
    struct Gruppe {
        const char16_t* titel;
        QStringList optionen;
    };
    const Gruppe gruppen[4] = {
        {u"Welche Werte ändern:", {QStringLiteral("&Miete"), QStringLiteral("&Garagenmiete"), QStringLiteral("&Heizkosten"),
                                   QStringLiteral("&Nebenkosten"), QStringLiteral("Hausgeld"), QStringLiteral("&Rücklage")}},
        {u"Wie soll geändert werden:", {QStringLiteral("&Prozentual"), QStringLiteral("&Betrag"), QStringLiteral("Mietspiegel"),
                                        QStringLiteral("Miteigentum")}},
        {u"Welche Wohnungen ändern:", {QStringLiteral("Aktuelle Wohnung"), QStringLiteral("Alle Wohnungen des aktuellen Gebäudes"),
                                       QStringLiteral("Alle Wohnungen aus allen Gebäuden")}},
        {u"Rundung:", {QStringLiteral("Ohne"), QStringLiteral("Aufrunden"), QStringLiteral("Abrunden")}},
    };
    const int platz[4][2] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}};
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(QString::fromUtf16(gruppen[g].titel), this);
        box->setObjectName(QStringLiteral("SSDBOptSet1_%1").arg(g));
        auto* zeile = new QGridLayout(box);
        // The kinds and the flats are designed twice as high as the others: their options in two rows.
        const int n = int(gruppen[g].optionen.size());
        const int proZeile = g == 0 || g == 2 ? (n + 1) / 2 : n;
        SSDBOptSet1[g] = new QButtonGroup(this);
        for (int i = 0; i < n; ++i) {
            auto* knopf = new QRadioButton(gruppen[g].optionen[i], box);
            knopf->setObjectName(QStringLiteral("Option%1_%2").arg(g).arg(i));
            zeile->addWidget(knopf, i / proZeile, i % proZeile);
            SSDBOptSet1[g]->addButton(knopf, i);
        }
        SSDBOptSet1[g]->button(0)->setChecked(true);
        raster->addWidget(box, platz[g][0], platz[g][1] * 2, 1, 2);
        connect(SSDBOptSet1[g], &QButtonGroup::idClicked, this, [this, g] {
            if (!m_ereignisse) return;
            if (g == 1) BetragsfeldBeschriften(false);
            else WertuebersichtBerechnen();
        });
    }
    const char* zahlNamen[2] = {"Prozentsatz der Erhöhung", "Auf diesen Betrag erhöhen"};
    const char* zahlFormate[2] = {"##0.00 %", "###,##0.00 EUR"};
    const double grenzen[2][2] = {{-999, 999}, {0, 999999}};
    const char* datumNamen[2] = {"Datum der Änderung", "Zustimmfrist für die Erhöhung"};
    const char* datumMarken[2] = {"Änderungs&datum", "&Zustimmfrist bis"};
    for (int i = 0; i < 2; ++i) {
        TDBNumber1[i] = new ui::TDBNumber(this);
        TDBNumber1[i]->setObjectName(QStringLiteral("TDBNumber1_%1").arg(i));
        TDBNumber1[i]->setToolTip(QString::fromUtf8(zahlNamen[i]));
        TDBNumber1[i]->Spin().SpinButton = 0;
        TDBNumber1[i]->setMinValue(grenzen[i][0]);
        TDBNumber1[i]->setMaxValue(grenzen[i][1]);
        BetragsfeldEinrichten(TDBNumber1[i], -1, false, QString::fromUtf8(zahlFormate[i]), false);
        TDBNumber1[i]->Tag = i == 0 ? QStringLiteral("Prozent") : QStringLiteral("Betrag");
        TDBNumber1[i]->installEventFilter(this);
        connect(TDBNumber1[i], &ui::TDBNumber::InvalidRange, this, [this, i] { ui::ablehnen(TDBNumber1[i], BereichsfehlerText(TDBNumber1[i])); });
        connect(TDBNumber1[i], &ui::TDBNumber::Change, this, [this] {
            if (m_ereignisse) WertuebersichtBerechnen();
        });
        TDBDate1[i] = datumsfeldAnlegen(this, QStringLiteral("TDBDate1_%1").arg(i), QString::fromUtf8(datumNamen[i]));
        TDBDate1[i]->Tag = QString::fromUtf8(datumMarken[i]);
        TDBDate1[i]->installEventFilter(this);
        connect(TDBDate1[i], &ui::TDBDate::InvalidRange, this, [this, i] { ui::ablehnen(TDBDate1[i], BereichsfehlerText(TDBDate1[i])); });
    }
    connect(TDBDate1[0], &ui::TDBDate::Change, this, [this] {
        if (!m_ereignisse) return;
        zeilenFarben();
        // A date being typed counts when it is complete: when the field is left.
        if (!TDBDate1[0]->hasFocus()) fristAnpassen();
    });
    connect(TDBDate1[0], &ui::TDBDate::LostFocus, this, [this] {
        if (m_ereignisse) fristAnpassen();
    });
    const char* knoepfe[4][2] = {{"Schließen ", "Arbeitsfenster schließen"},
                                 {"Erhöhung vornehmen", "Eingegebene Veränderungen speichern"},
                                 {"Erhöhungsschreiben", "Veränderungen an die Briefausgabe übergeben"},
                                 {"Letzte Werte einlesen", "Gespeicherte Werte der letzten Erhöhung einlesen"}};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(knoepfe[i][0]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setToolTip(QString::fromUtf8(knoepfe[i][1]));
        Command1[i]->setAutoDefault(false);
    }
    auto* felder = new QGridLayout;
    const QString marken[4] = {QStringLiteral("Proz&ent"), QStringLiteral("Betr&ag"), QStringLiteral("Änderungs&datum"),
                               QStringLiteral("&Zustimmfrist bis")};
    QWidget* eingaben[4] = {TDBNumber1[0], TDBNumber1[1], TDBDate1[0], TDBDate1[1]};
    for (int i = 0; i < 4; ++i) {
        auto* marke = new QLabel(marken[i], this);
        marke->setBuddy(eingaben[i]);
        felder->addWidget(marke, i / 2, (i % 2) * 2);
        felder->addWidget(eingaben[i], i / 2, (i % 2) * 2 + 1);
    }
    raster->addLayout(felder, 2, 0, 1, 2);
    auto* knopfRaster = new QGridLayout;
    knopfRaster->addWidget(Command1[2], 0, 0);
    knopfRaster->addWidget(Command1[3], 0, 1);
    knopfRaster->addWidget(Command1[1], 1, 0);
    knopfRaster->addWidget(Command1[0], 1, 1);
    raster->addLayout(knopfRaster, 2, 2, 1, 2);
    m_titel = new QLabel(QStringLiteral("Wertübersicht"), this);
    raster->addWidget(m_titel, 3, 0, 1, 4);
    // Only the new amount takes the cell cursor; the columns before it show what it is based on.
    auto* tabelle = new ui::NurEingaben<DetailTabelle>(this);
    TDBGrid1 = tabelle;
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setItemDelegate(new ui::ZahlZelle(TDBGrid1));
    TDBGrid1->setColumnCount(8);
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Wohnung"), QStringLiteral("Vorher\nbis"), QStringLiteral("Vorheriger\nBetrag"),
                                         QStringLiteral("Vorherige\nErhöhung"), QStringLiteral("Aktuell\nab"),
                                         QStringLiteral("Aktueller\nBetrag"), QStringLiteral("Jetztige\nErhöhung"),
                                         QStringLiteral("Neuer\nBetrag")});
    // Each column its share of the grid's width (spaltenEinpassen), kept as the grid is sized.
    TDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    TDBGrid1->horizontalHeader()->setStretchLastSection(false);
    TDBGrid1->horizontalHeader()->setMinimumSectionSize(0);
    TDBGrid1->installEventFilter(this);
    TDBGrid1->viewport()->installEventFilter(this);
    raster->addWidget(TDBGrid1, 4, 0, 1, 4);
    // The sums of the amount columns stand in the grid's footer row.
    tabelle->setFusszeile(true);
    tabelle->fussleiste()->farbe = QColor(240, 240, 240);
    connect(TDBGrid1, &QTableWidget::cellChanged, this, &MietAssistent::neuWertGeaendert);
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, &MietAssistent::erhoehungVornehmen);
    connect(Command1[2], &QPushButton::clicked, this, &MietAssistent::erhoehungsschreiben);
    connect(Command1[3], &QPushButton::clicked, this, [this] {
        m_ereignisse = false;
        LetzteEinstellungLesen();
        m_ereignisse = true;
        WertuebersichtBerechnen();
    });
}

void MietAssistent::Daten(const QFont& Ft, int objektNr, int wohnungNr, bool aufrufvorgabe)
{
    m_ereignisse = false;
    setFont(Ft);
    m_objektNr = objektNr;
    m_wohnungNr = wohnungNr;
    const QDate heute = Heute();
    TDBDate1[0]->setValue(heute);
    TDBDate1[1]->setMinDate(heute.addDays(1));
    TDBDate1[1]->setValue(heute.addDays(1));
    if (aufrufvorgabe) SSDBOptSet1[2]->button(1)->setChecked(true);
    WertuebersichtBerechnen();
    m_ereignisse = true;
}

ErhoehungsOptionen MietAssistent::optionen() const
{
    return {SSDBOptSet1[0]->checkedId(), Methode(SSDBOptSet1[1]->checkedId()), WohnungsWahl(SSDBOptSet1[2]->checkedId()),
            ErhoehungsRundung(SSDBOptSet1[3]->checkedId())};
}

QDate MietAssistent::ab() const { return datumImFeld(TDBDate1[0]); }
QDate MietAssistent::frist() const { return datumImFeld(TDBDate1[1]); }
// What is typed counts as soon as it is a number in the field's range; anything else proposes nothing.
double MietAssistent::prozent() const { return TDBNumber1[0]->textWert().value_or(0); }
vb::Currency MietAssistent::betrag() const { return vb::Currency::fromDouble(TDBNumber1[1]->textWert().value_or(0)); }

// The consent deadline lies after the change date; an empty one takes the first day allowed.
void MietAssistent::fristAnpassen()
{
    if (m_frist) return;
    const QDate datum = ab();
    if (!datum.isValid()) return;
    m_frist = true;
    TDBDate1[1]->setMinDate(datum.addDays(1));
    if (TDBDate1[1]->Text().trimmed().isEmpty()) TDBDate1[1]->setValue(datum.addDays(1));
    m_frist = false;
}

void MietAssistent::BetragsfeldBeschriften(bool ohneNeuberechnung)
{
    const ErhoehungsOptionen o = optionen();
    TDBNumber1[0]->setEnabled(o.methode == Methode::Prozentual);
    TDBNumber1[1]->setEnabled(o.methode == Methode::Betrag || o.methode == Methode::Miteigentum);
    TDBNumber1[1]->setToolTip(o.methode == Methode::Miteigentum && o.art == 5
                                  ? QStringLiteral("Diesen Betrag gemäß Miteigentumsanteile aufteilen")
                                  : QStringLiteral("Auf diesen Betrag erhöhen"));
    if (!ohneNeuberechnung) WertuebersichtBerechnen();
}

void MietAssistent::WertuebersichtBerechnen()
{
    ErhoehungsOptionen o = optionen();
    OptionenRegeln(o);
    const QList<bool> angeboten = AngeboteneMethoden(o.art);
    for (int m = 0; m < 4; ++m) SSDBOptSet1[1]->button(m)->setEnabled(angeboten[m]);
    SSDBOptSet1[1]->button(int(o.methode))->setChecked(true);
    SSDBOptSet1[2]->button(int(o.wohnungen))->setChecked(true);
    BetragsfeldBeschriften(true);
    m_titel->setText(QStringLiteral("Wertübersicht ") + ErhoehungsArtName(o.art));
    try {
        m_zeilen = VorschlagLesen(datenbank(), o, m_objektNr, m_wohnungNr);
    } catch (const vb::NummerFehler&) {
        m_zeilen.clear();   // a proposal that cannot be read leaves the grid empty
    }
    VorschlagBerechnen(m_zeilen, o, prozent(), betrag());
    gridFuellen();
}

void MietAssistent::gridFuellen()
{
    m_fuellen = true;
    TDBGrid1->setRowCount(int(m_zeilen.size()));
    for (int z = 0; z < m_zeilen.size(); ++z) {
        const ErhoehungsZeile& r = m_zeilen[z];
        const QStringList texte{r.Suchname, r.AltZeit.toString(kDatum), geldText(r.AltWert), prozentText(r.AltErhoehung),
                                r.AktZeit.toString(kDatum), geldText(r.AktWert), prozentText(r.AktErhoehung), geldText(r.NeuWert)};
        for (int s = 0; s < 8; ++s) {
            auto* item = new QTableWidgetItem(texte[s]);
            if (s != 7) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (s > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (texte[s].contains(QLatin1Char('-'))) item->setForeground(QColor(255, 0, 0));
            TDBGrid1->setItem(z, s, item);
        }
    }
    summenSetzen();
    zeilenFarben();
    if (!m_zeilen.isEmpty()) TDBGrid1->setCurrentCell(0, 7);
    m_fuellen = false;
}

// What a column needs to show its heading, every cell and its footer whole.
int MietAssistent::spaltenBedarf(int spalte) const
{
    // A cell's text stands between margins left of the grid line, the footer's between its own;
    // either is cut when it is a fraction of a pixel too wide.
    const int zellRand = 2 * (TDBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TDBGrid1) + 1) + 1;
    const auto breite = [](const QFont& f, const QString& t) { return int(std::ceil(QFontMetricsF(f).horizontalAdvance(t))); };
    int noetig = TDBGrid1->horizontalHeader()->sectionSizeHint(spalte);
    for (int z = 0; z < TDBGrid1->rowCount(); ++z)
        if (const QTableWidgetItem* i = TDBGrid1->item(z, spalte); i && !i->text().isEmpty())
            noetig = std::max(noetig, breite(TDBGrid1->font(), i->text()) + zellRand);
    const auto* tabelle = static_cast<DetailTabelle*>(TDBGrid1);
    if (const QString fuss = tabelle->fussTexte().value(spalte); !fuss.isEmpty() && tabelle->fussleiste())
        noetig = std::max(noetig, breite(tabelle->fussleiste()->font(), fuss) + kFussRand);
    return noetig;
}

// The columns take their shares of the grid's width: the flat 0.15, the dates, amounts and
// increases 0.11 each, the new amount 0.08. A figure that its share cannot show gets the room
// it needs, taken first from the other figures' shares beyond what they need, then from the
// flats' names down to their heading; room still free goes to names that are cut.
void MietAssistent::spaltenEinpassen()
{
    if (m_einpassen) return;
    const int breite = TDBGrid1->viewport()->width();
    if (breite <= 0 || TDBGrid1->columnCount() != 8) return;
    m_einpassen = true;
    static constexpr double kAnteile[8] = {0.15, 0.11, 0.11, 0.11, 0.11, 0.11, 0.11, 0.08};
    int w[8], noetig[8];
    int summe = 0;
    for (int s = 0; s < 8; ++s) {
        noetig[s] = spaltenBedarf(s);
        w[s] = qRound(kAnteile[s] * breite);
        if (s > 0) w[s] = std::max(w[s], noetig[s]);
        summe += w[s];
    }
    int zuviel = summe - breite;
    for (int s = 1; s < 8 && zuviel > 0; ++s) {
        const int ab = std::min(zuviel, w[s] - noetig[s]);
        w[s] -= ab;
        zuviel -= ab;
    }
    if (zuviel > 0) {
        w[0] -= std::clamp(w[0] - TDBGrid1->horizontalHeader()->sectionSizeHint(0), 0, zuviel);
    } else if (noetig[0] > w[0]) {
        w[0] = std::min(noetig[0], w[0] - zuviel);
    }
    for (int s = 0; s < 8; ++s)
        if (TDBGrid1->columnWidth(s) != w[s]) TDBGrid1->setColumnWidth(s, w[s]);
    m_einpassen = false;
}

// The footer sums the old, current and new amounts; a sum of 0 leaves its footer blank.
void MietAssistent::summenSetzen()
{
    vb::Currency alt, akt, neu;
    for (const ErhoehungsZeile& r : std::as_const(m_zeilen)) {
        alt += r.AltWert;
        akt += r.AktWert;
        neu += r.NeuWert;
    }
    static_cast<DetailTabelle*>(TDBGrid1)->setFussTexte(
        {QString(), QString(), geldText(alt), QString(), QString(), geldText(akt), QString(), geldText(neu)}, {2, 5, 7});
    spaltenEinpassen();
}

void MietAssistent::zeilenFarben()
{
    const QDate datum = ab();
    for (int z = 0; z < m_zeilen.size() && z < TDBGrid1->rowCount(); ++z) {
        const bool gelb = datum.isValid() && Ausgelassen(m_zeilen[z], datum);
        for (int s = 0; s < 8; ++s)
            if (QTableWidgetItem* i = TDBGrid1->item(z, s)) i->setBackground(gelb ? QBrush(QColor(255, 255, 0)) : QBrush());
    }
}

void MietAssistent::neuWertGeaendert(int zeile, int spalte)
{
    if (m_fuellen || spalte != 7 || zeile >= m_zeilen.size()) return;
    const auto wert = zahlLesen(TDBGrid1->item(zeile, 7)->text());
    m_fuellen = true;
    if (!wert) {
        TDBGrid1->item(zeile, 7)->setText(geldText(m_zeilen[zeile].NeuWert));   // not a number: refused
    } else {
        m_zeilen[zeile].NeuWert = vb::Currency::fromDouble(*wert);
        m_zeilen[zeile].AktErhoehung = AktErhoehung(m_zeilen[zeile]);
        TDBGrid1->item(zeile, 6)->setText(prozentText(m_zeilen[zeile].AktErhoehung));
        TDBGrid1->item(zeile, 7)->setText(geldText(m_zeilen[zeile].NeuWert));
        // The sum under the new amounts keeps to the amounts above it.
        summenSetzen();
    }
    m_fuellen = false;
}

// The flats of these rows leave the proposal until it is computed again.
void MietAssistent::zeilenLoeschen(const QList<int>& zeilen)
{
    int z = -1;
    // From the last, so that the rows still to go keep their places.
    for (auto it = zeilen.crbegin(); it != zeilen.crend(); ++it) {
        if (*it < 0 || *it >= m_zeilen.size()) continue;
        m_zeilen.removeAt(*it);
        z = *it;
    }
    if (z < 0) return;
    gridFuellen();
    if (!m_zeilen.isEmpty()) TDBGrid1->setCurrentCell(qMin(z, int(m_zeilen.size()) - 1), 7);
}

void MietAssistent::LetzteEinstellungLesen()
{
    const int art = SSDBOptSet1[0]->checkedId();
    const QString text = INILesen(QString(), kAbschnitt, QStringLiteral("LetzteEinstellung") + ErhoehungsArtName(art), QString());
    LetzteEinstellung e{SSDBOptSet1[1]->checkedId(), SSDBOptSet1[3]->checkedId(), prozent(), betrag().toDouble(), ab(), frist()};
    gebaeude::LetzteEinstellungLesen(text, e);
    if (e.methode >= 0 && e.methode < 4) SSDBOptSet1[1]->button(e.methode)->setChecked(true);
    if (e.rundung >= 0 && e.rundung < 3) SSDBOptSet1[3]->button(e.rundung)->setChecked(true);
    TDBNumber1[0]->setValue(e.prozent);
    TDBNumber1[1]->setValue(e.betrag);
    if (e.ab.isValid()) TDBDate1[0]->setValue(e.ab);
    fristAnpassen();
    if (e.frist.isValid()) TDBDate1[1]->setValue(e.frist);
}

void MietAssistent::LetzteEinstellungSpeichern()
{
    const int art = SSDBOptSet1[0]->checkedId();
    const LetzteEinstellung e{SSDBOptSet1[1]->checkedId(), SSDBOptSet1[3]->checkedId(), prozent(), betrag().toDouble(), ab(), frist()};
    INISchreiben(QString(), kAbschnitt, QStringLiteral("LetzteEinstellung") + ErhoehungsArtName(art), LetzteEinstellungText(e));
}

bool MietAssistent::pruefen()
{
    // A value still being typed into the grid counts.
    ui::zelleUebernehmen(TDBGrid1);
    // The click that left a refused entry brought us here: its refusal is shown first, and the
    // action waits until it is corrected.
    for (const QWidget* f : {static_cast<QWidget*>(TDBNumber1[0]), static_cast<QWidget*>(TDBNumber1[1]),
                             static_cast<QWidget*>(TDBDate1[0]), static_cast<QWidget*>(TDBDate1[1])})
        if (ui::ablehnungOffen(f)) return false;
    if (!ab().isValid()) {
        ui::MsgBox(QStringLiteral("Bitte geben Sie das Datum für die Änderung an."), ui::vbOKOnly);
        ui::fokusGeben(TDBDate1[0]);
        return false;
    }
    // An entry its field refused (the field said so when it was left) stays to be corrected.
    for (ui::TDBNumber* n : TDBNumber1)
        if (n->isEnabled() && (n->Abgelehnt() || (!n->Text().trimmed().isEmpty() && !n->textWert()))) {
            ui::fokusGeben(n);
            return false;
        }
    const Zaehlung n = Zaehlen(m_zeilen, ab());
    if (n.zuAendern < 1) {
        ui::MsgBox(KeineWerteMeldung(n), ui::vbOKOnly + ui::vbExclamation);
        return false;
    }
    return true;
}

void MietAssistent::erhoehungVornehmen()
{
    if (!pruefen()) return;
    if (ui::MsgBox(ErhoehungsFrage(Zaehlen(m_zeilen, ab()), false), ui::vbYesNo + ui::vbQuestion, windowTitle()) != ui::vbYes) return;
    if (!ErhoehungSchreiben(datenbank(), m_zeilen, SSDBOptSet1[0]->checkedId(), ab())) return;
    LetzteEinstellungSpeichern();
    accept();
}

void MietAssistent::erhoehungsschreiben()
{
    if (!pruefen()) return;
    // The letter asks for consent by a day after the change date.
    if (const QDate f = frist(); (f.isValid() && f <= ab()) || (!f.isValid() && !TDBDate1[1]->Text().trimmed().isEmpty())) {
        BereichsfehlerMelden(TDBDate1[1]);
        return;
    }
    if (ui::MsgBox(ErhoehungsFrage(Zaehlen(m_zeilen, ab()), true), ui::vbYesNo + ui::vbQuestion, windowTitle()) != ui::vbYes) return;
    const int art = SSDBOptSet1[0]->checkedId();
    const QList<int> marken = BriefVorbereiten(datenbank(), m_zeilen, art, ab(), frist());
    openitems::OPBrieftext vorlagen(this);
    vorlagen.Daten(font(), 0);
    vorlagen.exec();
    if (!vorlagen.DruckenFlag()) {
        BriefMarkenEntfernen(datenbank(), marken);
        return;
    }
    const int wahl = SSDBOptSet1[2]->checkedId();
    BriefAuftrag a;
    a.aufruf = berichte::Reportaufruf::Erhoehungsbrief;
    a.abfrage = BriefAbfrage(marken);
    if (wahl < 2) a.bemerkung = QStringLiteral("Erhöhung ") + ErhoehungsArtName(art) + QStringLiteral(" ab ") + ab().toString(kDatum);
    if (wahl == 0) {
        a.historieArt = QStringLiteral("W");
        a.wohnungNr = m_wohnungNr;
    } else if (wahl == 1) {
        a.historieArt = art < 4 ? QStringLiteral("M") : QStringLiteral("E");
        a.gebaeudeNr = m_objektNr;
    }
    BriefDrucken(a, this);
    try {
        BriefMarkenEntfernen(datenbank(), marken);
    } catch (const vb::NummerFehler&) {
        // Marks that stay are this run's only; no other run reads them.
    }
    LetzteEinstellungSpeichern();
}

bool MietAssistent::eventFilter(QObject* o, QEvent* e)
{
    // The viewport only tells its size; the keys an editor in it passes on are the grid's.
    if (o == TDBGrid1->viewport()) {
        if (e->type() == QEvent::Resize) spaltenEinpassen();
        return QDialog::eventFilter(o, e);
    }
    if (o == TDBGrid1 && e->type() == QEvent::FontChange) spaltenEinpassen();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Del takes the flats whose rows are selected by their row selectors out of the proposal;
        // a cell that is merely current selects none, so a Del meant for an amount takes no flat.
        if (o == TDBGrid1 && (ui::entfAllein(k) || ui::entfMitUmschalt(k))) {
            zeilenLoeschen(ui::gewaehlteZeilen(TDBGrid1));
            return true;
        }
        // Left and Right open a new amount for correcting.
        if (o == TDBGrid1 && ui::pfeilOeffnetZelle(TDBGrid1, k)) return true;
        // Enter moves on in the proposal too, as Tab does there: to the next flat's new amount.
        if (o == TDBGrid1 && ui::enterAlsTab(TDBGrid1, k, ui::EnterTab::Ueberall)) return true;
        for (ui::TDBDate* f : TDBDate1)
            if (o == f && ui::tagWeiter(f, k)) return true;
        if (o != TDBGrid1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void MietAssistent::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    for (ui::TDBDate* f : TDBDate1) kalenderBemessen(f, font());
}

void MietAssistent::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter moves on from every control, a button too; the proposal's list moves on in itself.
    QWidget* fokus = focusWidget();
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && fokus && fokus != TDBGrid1 && !TDBGrid1->isAncestorOf(fokus)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace gebaeude
