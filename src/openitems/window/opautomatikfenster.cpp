#include "openitems/window/opautomatikfenster.h"
#include "platform/ui/hilfetaste.h"
#include "platform/vb/format.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "gridkit/suchlistef5.h"
#include "platform/vb/fehler.h"
#include "platform/db/fehler.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/zellpfeile.h"
#include "platform/vb/konvertierung.h"

namespace openitems {

namespace {

// Captions of the kinds; the letter after "&" is the option's key.
const char* const kArten[7] = {"&Miete", "&Garage", "&Heizkosten", "Nebenkosten", "Hausgeld", "&Rücklage", "Abrechnung"};

QString zellText(const QVariant& v)
{
    if (vb::IsNull(v) || !v.isValid()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Amounts with the thousands point, a zero blank: the client's amount format of lists.
    if (v.metaType() == QMetaType::fromType<vb::Currency>()) {
        const QString format = Zahlenformate(2);
        return vb::Format(v, format.isEmpty() ? QStringLiteral("#,##0.00;-#,##0.00; ") : format);
    }
    return v.toString();
}

// The grid's columns: candidate column, caption, share of the width.
struct GridSpalte {
    int spalte;
    const char* titel;
    double breite;
};
const GridSpalte kSpalten[8] = {{SpBelegdatum, "Datum", 0.11},      {SpBelegnummer, "Beleg\r\nNr", 0.08},
                                {SpBuchungstext, "Text", 0.30},     {SpAusgangskonto, "Ford\r\nKonto", 0.08},
                                {SpGegenkonto, "Geg\r\nKonto", 0.08}, {SpUStKonto, "USt\r\nKonto", 0.08},
                                {SpOPVorgangsNr, "OP\r\nVorgNr", 0.12}, {SpBetrag, "Betrag", 0.10}};

// The button at the right edge of an account cell of the current row that opens the account
// search list; narrow, so that the account beside it stays whole.
constexpr int kKnopfBreite = 16;
QRect kontoKnopf(const QRect& zelle)
{
    const int b = std::min({zelle.height(), kKnopfBreite, std::max(zelle.width() / 3, 1)});
    return QRect(zelle.right() - b + 1, zelle.top(), b, zelle.height());
}

// Cells that cannot take the focus are disabled in the model (so that neither keys nor clicks
// make them current) but drawn as the others; the account cells of the current row carry their
// button. A figure too wide for its column shows the cut mark, as in every table.
class ZellenDelegate : public ui::ZahlZelle {
public:
    ZellenDelegate(std::function<bool(int)> knopf, QTableWidget* grid) : ui::ZahlZelle(grid), m_knopf(std::move(knopf)), m_grid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        o.state |= QStyle::State_Enabled;
        o.palette.setCurrentColorGroup(m_grid->hasFocus() ? QPalette::Active : QPalette::Inactive);
        if (!m_knopf(index.column()) || index.row() != m_grid->currentRow()) {
            ui::ZahlZelle::paint(p, o, index);
            return;
        }
        const QRect knopf = kontoKnopf(o.rect);
        o.rect.setRight(knopf.left() - 1);
        ui::ZahlZelle::paint(p, o, index);
        QStyleOptionButton b;
        b.rect = knopf;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.text = QStringLiteral("…");
        b.palette = o.palette;
        b.fontMetrics = option.fontMetrics;
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, p, w);
    }

private:
    std::function<bool(int)> m_knopf;
    QTableWidget* m_grid;
};

// The size of a field of the journal, where the proposals are posted; `sonst` where the table
// gives none.
int journalfeldLaenge(const QString& feld, int sonst)
{
    int n = 0;
    vb::weiterBeiFehler([&] { n = mandant().Hauptdatenbank.TableDefs().Item(QStringLiteral("Journal")).Fields().Item(feld).Size(); });
    return n > 0 ? n : sonst;
}

} // namespace

OPAutomatikFenster::OPAutomatikFenster(QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("OPAutomatik"));
    ui::hilfeKontext(this, [this] { return m_a.AbrechnungsModus ? 901 : 915; });
    setWindowTitle(QStringLiteral("Automatische OP-Buchungen"));
    Form_Load();
}

OPAutomatikFenster::~OPAutomatikFenster() = default;

void OPAutomatikFenster::Daten(const QFont& Ft, qint32 AktGebaeude)
{
    m_ft = Ft;
    m_a.Daten(AktGebaeude);
    setFont(Ft);
}

void OPAutomatikFenster::AbrgDaten(const std::vector<AbrgZeile>& pAbrg, qint32 pAktWohnung, const QDate& pBuchungstag,
                                   int ArtderAbrechnung)
{
    m_a.AbrgDaten(pAbrg, pAktWohnung, pBuchungstag, ArtderAbrechnung);
}

void OPAutomatikFenster::Form_Load()
{
    auto* haupt = new QVBoxLayout(this);
    auto* modus = new QHBoxLayout;
    Option1[0] = new QRadioButton(QStringLiteral("&Sollstellungen (neue OP's)"), this);
    Option1[1] = new QRadioButton(QStringLiteral("&Zahlungsbuchungen"), this);
    Option1[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        modus->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::toggled, this, [this](bool an) {
            if (!an || !m_a.FormAktiv) return;
            eingabenLesen();
            m_a.VorgabewerteLaden();
            eingabenZeigen();
            BuchungenErmitteln(false);
        });
    }
    haupt->addLayout(modus);

    auto* auswahl = new QGridLayout;
    const QString titel[3] = {QStringLiteral("Ge&bäude"), QStringLiteral("&Wohnung"),
                              QStringLiteral("&Zeitraum ") + QString::number(mandant().AktuellesBuchungsjahr)};
    const QString tipps[3] = {QStringLiteral("Auswahl des zu bebuchenden Gebäudes"), QStringLiteral("Auswahl der zu buchenden Wohnung"),
                              QStringLiteral("Auswahl des zu buchenden Zeitraums")};
    for (int i = 0; i < 3; ++i) {
        TDBCombo1[i] = new QComboBox(this);
        TDBCombo1[i]->setObjectName(QStringLiteral("TDBCombo1_%1").arg(i));
        TDBCombo1[i]->setToolTip(tipps[i]);
        auto* l = new QLabel(titel[i], this);
        l->setBuddy(TDBCombo1[i]);
        auswahl->addWidget(l, 0, i);
        auswahl->addWidget(TDBCombo1[i], 1, i);
    }
    haupt->addLayout(auswahl);

    // The lists: "Alle" and the buildings, "Alle" and the flats, the 18 periods.
    TDBCombo1[0]->addItem(QStringLiteral("Alle"));
    m_gebaeudeNr.push_back(0);
    TDBCombo1[1]->addItem(QStringLiteral("Alle"));
    m_wohnungNr.push_back(0);
    m_wohnungObjekt.push_back(0);
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT Suchname, Nr FROM Objekt ORDER BY Nr"),
                                                                   db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            TDBCombo1[0]->addItem(rs(0).Value().toString());
            m_gebaeudeNr.push_back(rs(1).Value().toInt());
        }
        db::Recordset w = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Wohnung.Suchname, Objekt.Suchname, Wohnung.Nr, Wohnung.ObjektNr FROM Objekt, Wohnung"
                           " WHERE Objekt.Nr = Wohnung.ObjektNr ORDER BY Objekt.Nr, Wohnung.Nr"),
            db::dbOpenSnapshot);
        for (; !w.Eof(); w.MoveNext()) {
            TDBCombo1[1]->addItem(w(0).Value().toString() + QStringLiteral("  (") + w(1).Value().toString() + QStringLiteral(")"));
            m_wohnungNr.push_back(w(2).Value().toInt());
            m_wohnungObjekt.push_back(vb::IsNull(w(3).Value()) ? 0 : w(3).Value().toInt());
        }
    } catch (const vb::NummerFehler&) {
        // A list that cannot be read keeps its "Alle" row.
    }
    TDBCombo1[2]->addItem(QStringLiteral("Bitte den Zeitraum auswählen"));
    for (int code = 0; code <= 16; ++code) TDBCombo1[2]->addItem(ZeitraumText(code, true));
    if (TDBCombo1[2]->itemText(1).isEmpty())
        TDBCombo1[2]->setItemText(1, QStringLiteral("Jahr ") + QString::number(mandant().AktuellesBuchungsjahr));
    const int maximal = programm().ProgrammOptionen.MaximalZeilenSuchlisten > 0 ? programm().ProgrammOptionen.MaximalZeilenSuchlisten : 15;
    TDBCombo1[0]->setMaxVisibleItems(std::min(maximal, TDBCombo1[0]->count()));
    TDBCombo1[1]->setMaxVisibleItems(std::min(maximal, TDBCombo1[1]->count()) - 1);
    TDBCombo1[2]->setMaxVisibleItems(18);
    for (int i = 0; i < 3; ++i)
        connect(TDBCombo1[i], &QComboBox::currentIndexChanged, this, [this, i](int zeile) {
            if (!m_a.FormAktiv) return;
            if (i == 0 && zeile > 0) still(TDBCombo1[1], 0);
            if (i == 1 && zeile > 0) {
                const auto it = std::find(m_gebaeudeNr.begin(), m_gebaeudeNr.end(), m_wohnungObjekt[std::size_t(zeile)]);
                if (it != m_gebaeudeNr.end()) still(TDBCombo1[0], int(it - m_gebaeudeNr.begin()));
            }
            BuchungenErmitteln(false);
        });

    auto* arten = new QHBoxLayout;
    arten->addWidget(new QLabel(QStringLiteral("OP-Vorgangs-Art:"), this));
    SSDBOptSet1 = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        m_arten[i] = new QRadioButton(QString::fromUtf8(kArten[i]), this);
        SSDBOptSet1->addButton(m_arten[i], i);
        arten->addWidget(m_arten[i]);
    }
    m_arten[0]->setChecked(true);
    m_arten[6]->setEnabled(false);
    connect(SSDBOptSet1, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (!an || !m_a.FormAktiv) return;
        eingabenLesen();
        m_a.VorgabewerteLaden();
        eingabenZeigen();
        BuchungenErmitteln(false);
    });
    haupt->addLayout(arten);

    C1Elastic2 = new QGroupBox(QStringLiteral("Vorgabewerte Buchungen"), this);
    auto* vorgaben = new QGridLayout(C1Elastic2);
    TDBNumber1 = new QLineEdit(C1Elastic2);
    TDBNumber1->setValidator(new QIntValidator(1, 31, TDBNumber1));
    TDBNumber1->setToolTip(QStringLiteral("Tageszahl für das Buchungsdatum"));
    const QString namen[4] = {QStringLiteral("AusgKto"), QStringLiteral("GegKto"), QStringLiteral("UStKto"), QStringLiteral("Text")};
    const QString texttipps[4] = {QStringLiteral("Konto-Nummer für das Ausgangskonto"), QStringLiteral("Konto-Nummer für das Gegenkonto"),
                                  QStringLiteral("Konto-Nummer für das USt-Konto"),
                                  QStringLiteral("Vorgabewert für den Aufbau des Buchungstextes")};
    vorgaben->addWidget(new QLabel(QStringLiteral("Tag"), C1Elastic2), 0, 0);
    vorgaben->addWidget(TDBNumber1, 1, 0);
    for (int i = 0; i < 4; ++i) {
        TDBText1[i] = new QLineEdit(C1Elastic2);
        TDBText1[i]->setObjectName(QStringLiteral("TDBText1_%1").arg(i));
        TDBText1[i]->setToolTip(texttipps[i]);
        if (i < 3) TDBText1[i]->setMaxLength(journalfeldLaenge(QStringLiteral("Ausgangskonto"), 10));
        TDBText1[i]->installEventFilter(this);
        m_vorgabeTitel[i] = new QLabel(namen[i], C1Elastic2);
        m_vorgabeTitel[i]->setBuddy(TDBText1[i]);
        vorgaben->addWidget(m_vorgabeTitel[i], 0, i + 1);
        vorgaben->addWidget(TDBText1[i], 1, i + 1);
    }
    vorgaben->setColumnStretch(4, 4);
    // The default text is read from its start, as a template's text begins.
    ui::anfangZeigen(TDBText1[3]);
    TDBText1[2]->setEnabled(false);
    connect(TDBNumber1, &QLineEdit::textChanged, this, [this] {
        if (m_a.FormAktiv) BuchungenErmitteln(true);
    });
    haupt->addWidget(C1Elastic2);

    TDBGrid1 = new QTableWidget(0, 8, this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setToolTip(QStringLiteral("Ermittelte Automatik-Buchungen"));
    QStringList koepfe;
    for (const auto& s : kSpalten) koepfe << QString::fromUtf8(s.titel).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TDBGrid1->setHorizontalHeaderLabels(koepfe);
    TDBGrid1->setAlternatingRowColors(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    TDBGrid1->verticalHeader()->setVisible(false);
    // The amount ends at the visible edge also when the rows bring a scroll bar.
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->installEventFilter(this);
    TDBGrid1->viewport()->installEventFilter(this);
    TDBGrid1->setItemDelegate(new ZellenDelegate([this](int s) { return hatKontoKnopf(s); }, TDBGrid1));
    connect(TDBGrid1, &QTableWidget::cellChanged, this, &OPAutomatikFenster::zelleGeaendert);
    // The buttons go with the current row.
    connect(TDBGrid1, &QTableWidget::currentCellChanged, TDBGrid1->viewport(), qOverload<>(&QWidget::update));
    haupt->addWidget(TDBGrid1, 1);

    auto* knoepfe = new QHBoxLayout;
    Command1[1] = new QPushButton(QStringLiteral("Buchen"), this);
    Command1[1]->setToolTip(QStringLiteral("Die ermittelten Buchungen durchführen"));
    Command1[1]->setEnabled(false);
    Command1[0] = new QPushButton(QStringLiteral("Schließen "), this);
    Command1[0]->setToolTip(QStringLiteral("Arbeitsfenster schließen"));
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
    }
    knoepfe->addWidget(Command1[1]);
    knoepfe->addStretch();
    knoepfe->addWidget(Command1[0]);
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
    // A press that ends away from the button brings no click to take the pause.
    connect(Command1[1], &QPushButton::released, this, [this] { QTimer::singleShot(0, this, [this] { m_buchenAussetzen = false; }); });
    haupt->addLayout(knoepfe);

    m_a.BuchungstextLaenge = journalfeldLaenge(QStringLiteral("Buchungstext"), 100);
    ui::zellLaengeSetzen(TDBGrid1, 2, m_a.BuchungstextLaenge);
    m_a.VorgabewerteLaden();
    eingabenZeigen();
    FensterPosition(this, false, false, 90);
    m_geladen = true;
}

void OPAutomatikFenster::ueberDemStatusband()
{
    QWidget* haupt = gridkit::dienste().hauptfenster ? gridkit::dienste().hauptfenster() : nullptr;
    auto* band = haupt ? haupt->findChild<QStatusBar*>() : nullptr;
    if (!band || !band->isVisible()) return;
    const int bandOben = band->mapToGlobal(QPoint(0, 0)).y();
    const QRect rahmen = frameGeometry();
    const int zuviel = rahmen.bottom() + 1 - bandOben;
    if (zuviel <= 0) return;
    // Up as far as the main window's top on the screen, then shorter, as far as the contents let it.
    int oben = haupt->frameGeometry().top();
    if (const QScreen* s = screen()) oben = std::max(oben, s->availableGeometry().top());
    const int hoch = std::min(zuviel, std::max(0, rahmen.top() - oben));
    move(pos().x(), pos().y() - hoch);
    if (zuviel > hoch) resize(width(), std::max(minimumSizeHint().height(), height() - (zuviel - hoch)));
}

void OPAutomatikFenster::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // The window system has framed the window by its first activation: placed again with its frame.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_platziert) {
        m_platziert = true;
        ueberDemStatusband();
    }
}

void OPAutomatikFenster::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_spaltenGesetzt) spaltenbreitenSetzen();
    if (!m_aktiviert) {
        ueberDemStatusband();
        m_aktiviert = true;
        Form_Activate();
    }
}

void OPAutomatikFenster::Form_Activate()
{
    if (m_a.mAktGebaeude >= 0) {
        const auto g = std::find(m_gebaeudeNr.begin() + 1, m_gebaeudeNr.end(), m_a.mAktGebaeude);
        if (g != m_gebaeudeNr.end()) TDBCombo1[0]->setCurrentIndex(int(g - m_gebaeudeNr.begin()));
        if (m_a.mAktWohnung >= 0) {
            const auto w = std::find(m_wohnungNr.begin() + 1, m_wohnungNr.end(), m_a.mAktWohnung);
            if (w != m_wohnungNr.end()) TDBCombo1[1]->setCurrentIndex(int(w - m_wohnungNr.begin()));
        }
    }
    // Settlement mode holds kind, period, building and flat whatever the building handed in.
    if (m_a.AbrechnungsModus) {
        m_arten[6]->setEnabled(true);
        m_arten[6]->setChecked(true);
        for (auto* b : m_arten) b->setEnabled(false);
        TDBCombo1[2]->setCurrentIndex(1);
        for (auto* c : TDBCombo1) c->setEnabled(false);
        Option1[1]->setEnabled(false);
        eingabenLesen();
        m_a.VorgabewerteLaden();
        m_a.Tag = m_a.mBuchungstag.day();
        eingabenZeigen();
        m_a.FormAktiv = true;
        BuchungenErmitteln(false);
        ui::fokusGeben(TDBNumber1);
    }
    m_a.FormAktiv = true;
    BuchenFreigeben();
}

void OPAutomatikFenster::still(QComboBox* c, int zeile)
{
    const bool aktiv = m_a.FormAktiv;
    m_a.FormAktiv = false;
    c->setCurrentIndex(zeile);
    m_a.FormAktiv = aktiv;
}

void OPAutomatikFenster::eingabenLesen()
{
    m_a.Modus = Option1[1]->isChecked() ? 1 : 0;
    m_a.Vorgangsart = std::max(0, SSDBOptSet1->checkedId());
    const int g = TDBCombo1[0]->currentIndex(), w = TDBCombo1[1]->currentIndex();
    m_a.Gebaeude = g > 0 ? m_gebaeudeNr[std::size_t(g)] : 0;
    m_a.Wohnung = w > 0 ? m_wohnungNr[std::size_t(w)] : 0;
    m_a.Zeitraumzeile = std::max(0, TDBCombo1[2]->currentIndex());
    m_a.Konto1 = TDBText1[0]->text();
    m_a.Konto2 = TDBText1[1]->text();
    m_a.KontoUSt = TDBText1[2]->text();
    m_a.Textvorlage = TDBText1[3]->text();
    m_a.Tag = TDBNumber1->text().trimmed().isEmpty() ? QVariant() : QVariant(TDBNumber1->text().toInt());
}

void OPAutomatikFenster::eingabenZeigen()
{
    const bool aktiv = m_a.FormAktiv;
    m_a.FormAktiv = false;
    // Outside a settlement the settlement kind is offered to payments only.
    if (!m_a.AbrechnungsModus) m_arten[6]->setEnabled(m_a.Modus == 1);
    if (m_a.Vorgangsart >= 0 && m_a.Vorgangsart <= 6 && SSDBOptSet1->checkedId() != m_a.Vorgangsart)
        m_arten[m_a.Vorgangsart]->setChecked(true);
    ui::vonAussenSetzen(TDBText1[3], m_a.Textvorlage);
    TDBText1[0]->setText(m_a.Konto1);
    TDBText1[1]->setText(m_a.Konto2);
    TDBText1[2]->setText(m_a.KontoUSt);
    TDBNumber1->setText(vb::IsNull(m_a.Tag) || !m_a.Tag.isValid() ? QString() : QString::number(m_a.Tag.toInt()));
    m_a.FormAktiv = aktiv;
}

void OPAutomatikFenster::BuchungenErmitteln(bool SpeichernVorher)
{
    eingabenLesen();
    m_a.BuchungenErmitteln(SpeichernVorher);
    gridFuellen();
    BuchenFreigeben();
}

// Shares of the grid's width as the window opens, the room of a scroll bar kept free; the amount,
// stretched, takes what the others leave, so it is never pushed out of sight.
void OPAutomatikFenster::spaltenbreitenSetzen()
{
    if (spaltenBreite() <= 0) return;
    m_spaltenGesetzt = true;
    // Once the user sized a column the widths are his. (The amount follows the others by itself.)
    connect(TDBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte) {
        if (!m_spaltenSetzend && spalte != 7) m_spaltenVomBenutzer = true;
    });
    spaltenEinpassen();
}

int OPAutomatikFenster::spaltenBreite() const
{
    return TDBGrid1->viewport()->width()
        - (TDBGrid1->verticalScrollBar()->isVisible() ? 0 : TDBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TDBGrid1));
}

// Laid out from the shares for the rows shown. A figure is never cut while a text can give room:
// date, voucher, accounts (beside their button, at least "<fehlt>"), item and amount take what
// their widest cell and their heading need from the text column, which keeps its heading. Then
// the texts take what the figures' columns have beyond that (the amount keeps its share), as far
// as they need to show whole.
void OPAutomatikFenster::spaltenEinpassen()
{
    const int breite = spaltenBreite();
    if (!m_spaltenGesetzt || m_spaltenVomBenutzer || breite <= 0) return;
    const QFontMetrics fm(TDBGrid1->font());
    const QHeaderView* kopf = TDBGrid1->horizontalHeader();
    const int rand = 2 * (TDBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TDBGrid1) + 1) + 4;
    const auto breitester = [&](int s, const QString& mindestens) {
        int b = fm.horizontalAdvance(mindestens);
        for (int z = 0; z < TDBGrid1->rowCount(); ++z)
            if (const QTableWidgetItem* i = TDBGrid1->item(z, s)) b = std::max(b, fm.horizontalAdvance(i->text()));
        return b + rand;
    };
    constexpr int kText = 2, kBetrag = 7;
    std::array<int, 8> b{}, noetig{};
    int vergeben = 0;
    for (int s = 0; s < kBetrag; ++s) vergeben += b[size_t(s)] = int(breite * kSpalten[s].breite);
    b[kBetrag] = breite - vergeben;
    for (int s = 0; s < 8; ++s) {
        const bool konto = s >= 3 && s <= 5;
        noetig[size_t(s)] = std::max(kopf->sectionSizeHint(s), konto ? breitester(s, QStringLiteral("<fehlt>")) + kKnopfBreite : breitester(s, QString()));
    }
    const int textKopf = kopf->sectionSizeHint(kText);
    const int textGanz = noetig[kText];
    for (int s = 0; s < 8; ++s) {
        const int mehr = std::min(noetig[size_t(s)] - b[size_t(s)], b[kText] - textKopf);
        if (s == kText || mehr <= 0) continue;
        b[size_t(s)] += mehr;
        b[kText] -= mehr;
    }
    for (int s = 0; s < 8 && b[kText] < textGanz; ++s) {
        const int boden = s == kBetrag ? std::max(noetig[kBetrag], int(breite * kSpalten[kBetrag].breite)) : noetig[size_t(s)];
        const int mehr = std::min(b[size_t(s)] - boden, textGanz - b[kText]);
        if (s == kText || mehr <= 0) continue;
        b[size_t(s)] -= mehr;
        b[kText] += mehr;
    }
    m_spaltenSetzend = true;
    for (int s = 0; s < kBetrag; ++s)
        if (TDBGrid1->columnWidth(s) != b[size_t(s)]) TDBGrid1->setColumnWidth(s, b[size_t(s)]);
    m_spaltenSetzend = false;
}

void OPAutomatikFenster::gridFuellen()
{
    m_fuellen = true;
    const bool zahlung = m_a.Modus == 1;
    const bool aus = m_a.KontenAus();
    auto* kopf = TDBGrid1->horizontalHeaderItem(3);
    if (kopf) kopf->setText(zahlung ? QStringLiteral("Bank\nKonto") : QStringLiteral("Ford\nKonto"));
    m_vorgabeTitel[0]->setText(zahlung ? QStringLiteral("BankKto") : QStringLiteral("FordKto"));
    // Debit postings of a cash-basis client carry no accounts: the defaults would be ignored.
    TDBText1[0]->setEnabled(!aus);
    TDBText1[1]->setEnabled(!aus);
    TDBGrid1->setRowCount(int(m_a.AutomatikBuchungen.size()));
    for (int z = 0; z < TDBGrid1->rowCount(); ++z) {
        for (int s = 0; s < 8; ++s) {
            auto* item = new QTableWidgetItem(zellText(m_a.AutomatikBuchungen[std::size_t(z)][std::size_t(kSpalten[s].spalte)]));
            // Date and voucher are fixed; accounts come from the search list alone (a typed one
            // would be posted unchecked), the VAT account never takes the focus; payments keep
            // their item number; a settlement keeps its amounts.
            const bool gesperrt = s != 2 && !(s == 6 && !zahlung) && !(s == 7 && !m_a.AbrechnungsModus);
            if (gesperrt) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (!nimmtFokus(s)) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            if (s == 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TDBGrid1->setItem(z, s, item);
        }
    }
    if (TDBGrid1->rowCount() > 0) TDBGrid1->setCurrentCell(0, 2);
    m_fuellen = false;
    spaltenEinpassen();
}

void OPAutomatikFenster::BuchenFreigeben()
{
    QString grund;
    const bool frei = m_a.BuchenFreigeben(&grund);
    Command1[1]->setEnabled(frei);
    if (m_a.KontenAus() && (frei || grund.isEmpty()))
        grund = QStringLiteral("Istversteuerung: Sollstellungen werden ohne Konten gebucht.");
    ui::StatusText(grund);
}

void OPAutomatikFenster::zelleGeaendert(int zeile, int spalte)
{
    if (m_fuellen || zeile < 0 || zeile >= int(m_a.AutomatikBuchungen.size()) || spalte < 0 || spalte > 7) return;
    const QString t = TDBGrid1->item(zeile, spalte)->text();
    QVariant& wert = m_a.AutomatikBuchungen[std::size_t(zeile)][std::size_t(kSpalten[spalte].spalte)];
    if (kSpalten[spalte].spalte == SpBetrag) {
        const auto b = vb::Currency::parse(t.trimmed());
        wert = t.trimmed().isEmpty() ? QVariant() : (b ? QVariant::fromValue(*b) : QVariant(t));
        // An amount typed in shows in the list's format like the proposed ones ("1.086,10").
        if (b) {
            m_fuellen = true;
            TDBGrid1->item(zeile, spalte)->setText(zellText(wert));
            m_fuellen = false;
        }
    } else if (kSpalten[spalte].spalte == SpBuchungstext) {
        wert = t.left(m_a.BuchungstextLaenge);
    } else {
        wert = t;
    }
    BuchenFreigeben();
}

void OPAutomatikFenster::zeilenLoeschen(const QList<int>& zeilen)
{
    int z = -1;
    // From the last, so that the rows still to go keep their places.
    for (auto it = zeilen.crbegin(); it != zeilen.crend(); ++it) {
        if (*it < 0 || *it >= int(m_a.AutomatikBuchungen.size())) continue;
        m_a.AutomatikBuchungen.erase(m_a.AutomatikBuchungen.begin() + *it);
        z = *it;
    }
    if (z < 0) return;
    m_a.BelegnummernNeuVergeben();
    gridFuellen();
    if (TDBGrid1->rowCount() > 0) TDBGrid1->setCurrentCell(std::min(z, TDBGrid1->rowCount() - 1), 2);
    BuchenFreigeben();
}

void OPAutomatikFenster::Command1_Click(int Index)
{
    if (Index == 0) {
        close();
        return;
    }
    // The proposals this click brought are shown first: the question would name only their number.
    if (std::exchange(m_buchenAussetzen, false)) return;
    const int antwort = ui::MsgBox(OPAutomatik::Modustext(m_a.Modus) + QStringLiteral("\r\rMöchten Sie die automatische Verbuchung der\r")
                                       + QString::number(m_a.AutomatikBuchungen.size())
                                       + QStringLiteral(" ermittelten Buchungen jetzt vornehmen?"),
                                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    if (antwort != ui::vbYes) return;
    m_a.Buchen();
    if (m_a.AbrechnungsModus) {
        accept();
        return;
    }
    BuchungenErmitteln(false);
}

bool OPAutomatikFenster::eventFilter(QObject* o, QEvent* e)
{
    if (o == TDBGrid1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Del with Shift, Ctrl or Alt takes the current row alone; Del by itself the rows selected
        // whole, none while a cell is merely current.
        if (ui::entfMitUmschalt(k)) {
            TDBGrid1->clearSelection();
            zeilenLoeschen({TDBGrid1->currentRow()});
            return true;
        }
        if (ui::entfAllein(k)) {
            zeilenLoeschen(ui::gewaehlteZeilen(TDBGrid1));
            return true;
        }
        // Enter in the last row's amount takes the amount into the row, which may enable
        // "Buchen", and goes on to "Buchen", or to "Schließen " while it stays disabled.
        if (ui::enterZumKnopf(TDBGrid1, k, 7, {Command1[1], Command1[0]})) return true;
        // Anywhere else Enter moves on as Tab does, from an open cell too: the window makes every
        // Enter a Tab, and the cell's editor hands the key on to the grid, not to the window.
        if (ui::enterAlsTab(TDBGrid1, k, ui::EnterTab::Ueberall)) return true;
        const int spalte = TDBGrid1->currentColumn();
        if ((k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5) && hatKontoKnopf(spalte) && TDBGrid1->currentRow() >= 0) {
            kontoSuchliste(spalte - SpAusgangskonto, TDBGrid1->currentRow());
            return true;
        }
        // Left and Right open a cell for correcting; the account columns are locked, their
        // accounts come from the search list.
        if ((spalte < SpAusgangskonto || spalte > SpUStKonto) && ui::pfeilOeffnetZelle(TDBGrid1, k)) return true;
        if (k->key() == Qt::Key_F6) {
            const int z = TDBGrid1->currentRow(), s = TDBGrid1->currentColumn();
            if (z > 0 && s >= 0 && ((TDBGrid1->item(z, s)->flags() & Qt::ItemIsEditable) || hatKontoKnopf(s)))
                TDBGrid1->item(z, s)->setText(TDBGrid1->item(z - 1, s)->text());
            return true;
        }
    }
    // A click on an account cell's button opens the search list for that row; the current cell
    // stays where it is, as the VAT account never takes the focus.
    if (TDBGrid1 && o == TDBGrid1->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
                                      || e->type() == QEvent::MouseButtonDblClick)) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex index = TDBGrid1->indexAt(m->position().toPoint());
        if (m->button() == Qt::LeftButton && index.isValid() && hatKontoKnopf(index.column()) && index.row() == TDBGrid1->currentRow()
            && kontoKnopf(TDBGrid1->visualRect(index)).contains(m->position().toPoint())) {
            if (e->type() == QEvent::MouseButtonRelease) kontoSuchliste(index.column() - SpAusgangskonto, index.row());
            return true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (o != TDBText1[i] || e->type() != QEvent::KeyPress) continue;
        // The account fields open the account search list instead of a drop-down of their own.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5 || (k->key() == Qt::Key_Down && k->modifiers() == Qt::AltModifier)) {
            kontoSuchliste(i);
            return true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (o != TDBText1[i]) continue;
        const ui::Fokus fokus = ui::fokusArt(TDBText1[i], e);
        if (fokus == ui::Fokus::Erhalten) m_alterText.merken(TDBText1[i], TDBText1[i]->text());
        if (fokus == ui::Fokus::Verlassen && m_alterText.geaendert(TDBText1[i], TDBText1[i]->text()) && m_a.FormAktiv) {
            m_alterText.merken(TDBText1[i], TDBText1[i]->text());
            BuchungenErmitteln(true);
            // Left by a press on "Buchen": the proposals the user saw, corrections and all, are gone.
            if (QApplication::focusWidget() == Command1[1] && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason
                && Command1[1]->isEnabled())
                m_buchenAussetzen = true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool OPAutomatikFenster::nimmtFokus(int spalte) const
{
    if (spalte <= 1 || spalte == 5) return false;
    if (spalte == 3 || spalte == 4) return !m_a.KontenAus();
    return spalte != 7 || !m_a.AbrechnungsModus;
}

bool OPAutomatikFenster::hatKontoKnopf(int spalte) const
{
    return spalte >= 3 && spalte <= 5 && !m_a.KontenAus();
}

void OPAutomatikFenster::kontoSuchliste(int i, int zeile)
{
    QTableWidgetItem* zelle = zeile >= 0 ? TDBGrid1->item(zeile, SpAusgangskonto + i) : nullptr;
    if (zeile >= 0 && (!zelle || !hatKontoKnopf(SpAusgangskonto + i))) return;
    vb::weiterBeiFehler([&] {
        const QString sql = QStringLiteral("SELECT * FROM Konten ");
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenDynaset);
        gridkit::SuchlisteAufruf a;
        a.RecSet = &rs;
        a.SuchFeld = QStringLiteral("KontoNr");
        a.SQLText = sql;
        const QFont schrift = C1Elastic2->font();
        a.Ft = &schrift;
        a.VorgabeSuchRec = zelle ? zelle->text() : TDBText1[i]->text();
        a.AufrufSuchVorgabe = programm().KontoartFilter[std::size_t(i)] + QStringLiteral(" AND (NOT QXVerbindung)");
        a.Videofeld = QStringLiteral("Bezeichnung");
        a.StammArt = 1;
        const auto& liste = gridkit::dienste().suchliste;
        const QVariant lesezeichen = liste ? liste(a) : gridkit::SuchlisteZeigen(a);
        if (!lesezeichen.isValid() || lesezeichen.isNull()) return;
        rs.setBookmark(lesezeichen.toByteArray());
        const QString konto = rs.Fields(QStringLiteral("KontoNr")).Value().toString();
        if (zelle) {
            zelle->setText(konto);
        } else {
            TDBText1[i]->setText(konto);
            if (m_alterText.geaendert(TDBText1[i], konto) && m_a.FormAktiv) BuchungenErmitteln(true);
            m_alterText.merken(TDBText1[i], konto);
        }
    });
    if (zelle) TDBGrid1->setFocus();
    else ui::fokusGeben(TDBText1[i]);
}

void OPAutomatikFenster::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on like Tab; Esc closes.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void OPAutomatikFenster::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
}

void OPAutomatikFenster::done(int r)
{
    FensterPosition(this, true, false, 0);
    ui::StatusText(QString());
    QDialog::done(r);
}

void OPAutomatikZeigen(QWidget* eltern, const QFont& schrift, qint32 gebaeude)
{
    OPAutomatikFenster f(eltern);
    f.Daten(schrift, gebaeude);
    f.exec();
}

void OPAutomatikAbrechnungZeigen(QWidget* eltern, const QFont& schrift, qint32 gebaeude, const std::vector<AbrgZeile>& zeilen,
                                 qint32 wohnung, const QDate& buchungstag, int ArtderAbrechnung)
{
    OPAutomatikFenster f(eltern);
    f.Daten(schrift, gebaeude);
    f.AbrgDaten(zeilen, wohnung, buchungstag, ArtderAbrechnung);
    f.exec();
}

}  // namespace openitems
