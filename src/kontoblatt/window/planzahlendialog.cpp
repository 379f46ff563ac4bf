#include "kontoblatt/window/planzahlendialog.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "gridkit/formhilfen.h"
#include "gridkit/tabellendruck.h"
#include "kontoblatt/planzahlen.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/eingabetabelle.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/festespalten.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/zellpfeile.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/wiederaktivierung.h"
#include "platform/vb/format.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace kontoblatt {

namespace {

constexpr int kAlt = Qt::UserRole + 1;   // the value shown before an edit

QString planText(const vb::Currency& c) { return c == vb::Currency() ? QString() : vb::Format(QVariant::fromValue(c), QStringLiteral("#,##0.00")); }

QString istText(const vb::Currency& c)
{
    if (c == vb::Currency()) return QString();
    const vb::Currency b = c < vb::Currency() ? -c : c;
    return vb::Format(QVariant::fromValue(b), QStringLiteral("#,##0.00")) + (c < vb::Currency() ? QStringLiteral(" H") : QStringLiteral(" S"));
}

QTableWidgetItem* fest(const QString& text, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* z = new QTableWidgetItem(text);
    z->setFlags(Qt::ItemIsEnabled);
    z->setTextAlignment(a);
    return z;
}

// The cell cursor stands on the plan figures only: the accounts and the actual values are locked
// and cannot take it, so a move sideways, by the arrow keys or by Tab from a figure typed, passes
// over them to the next plan figure. A row entered in the accounts' part leaves the years where
// they are.
class PlanTabelle : public ui::NurEingaben<QTableWidget> {
public:
    using NurEingaben::NurEingaben;
    void scrollTo(const QModelIndex& zelle, ScrollHint wie = EnsureVisible) override
    {
        const ui::SeitlichHalten halten(this, zelle);
        NurEingaben::scrollTo(zelle, wie);
    }
};

} // namespace

Planzahlen::Planzahlen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Planzahlen"));
    ui::hilfeKontext(this, 920);
    setWindowTitle(QStringLiteral("Planzahlen bearbeiten"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Vorhandene Erlös- und Aufwandskonten"), this));
    auto* titel = new QHBoxLayout;
    titel->setSpacing(0);
    const char* titelTexte[2] = {"Allgemeine Angaben", "Kontenjahreswerte"};
    for (int i = 0; i < 2; ++i) {
        SplitTitel[i] = new QLabel(QString::fromUtf8(titelTexte[i]), this);
        SplitTitel[i]->setObjectName(QStringLiteral("SplitTitel%1").arg(i));
        SplitTitel[i]->setAlignment(Qt::AlignCenter);
        SplitTitel[i]->setFrameShape(QFrame::Panel);
        SplitTitel[i]->setFrameShadow(QFrame::Raised);
        titel->addWidget(SplitTitel[i], i);
    }
    l->addLayout(titel);
    TDBGrid1 = new PlanTabelle(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // A figure too wide for its column shows the cut mark and its whole self as the tip; the
    // fixed accounts take the same drawing.
    TDBGrid1->setItemDelegate(new ui::ZahlZelle(TDBGrid1));
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setAlternatingRowColors(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    TDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(TDBGrid1, &QTableWidget::itemChanged, this, &Planzahlen::zelleGeaendert);
    TDBGrid1->viewport()->installEventFilter(this);
    TDBGrid1->horizontalHeader()->viewport()->installEventFilter(this);
    TDBGrid1->installEventFilter(this);
    // The accounts stay in place while the years scroll sideways; the pop-up and the keys are
    // the same over both parts.
    mFest = new ui::FesteSpalten(TDBGrid1, 3);
    if (QTableView* fest = mFest->ansicht()) {
        fest->installEventFilter(this);
        // The accounts are never chosen themselves: the highlight stays with the cursor, which a
        // click there puts on a plan figure of the row (below).
        fest->setSelectionMode(QAbstractItemView::NoSelection);
    }
    // A click on an account or an actual value chooses its row; the cell cursor stays in the
    // plan figures' column it was in, as the accounts' part cannot take the focus. The years
    // scrolled sideways stay where they are: where that column is out of view, the cursor takes
    // the first plan figure in view, so that what is typed next goes into a figure the user sees.
    connect(TDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i, const QModelIndex& vorher) {
        if (mLaedt || !i.isValid() || (i.flags() & Qt::ItemIsEditable)) return;
        const auto imBlick = [this](int s) {
            const int x = TDBGrid1->columnViewportPosition(s);
            const QTableView* fest = mFest->ansicht();
            return !TDBGrid1->isColumnHidden(s) && x >= (fest ? fest->width() : 0) && x + TDBGrid1->columnWidth(s) <= TDBGrid1->viewport()->width();
        };
        int spalte = vorher.isValid() && (vorher.flags() & Qt::ItemIsEditable) ? vorher.column() : i.column() < 3 ? 3 : i.column() - 1;
        if (!imBlick(spalte))
            for (int s = 3; s < TDBGrid1->columnCount(); s += 2)
                if (imBlick(s)) {
                    spalte = s;
                    break;
                }
        TDBGrid1->setCurrentIndex(TDBGrid1->model()->index(i.row(), spalte));
    });
    l->addWidget(TDBGrid1, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(new QLabel(QStringLiteral("Planzahlen für:"), this));
    TDBCombo1 = new QComboBox(this);
    TDBCombo1->setObjectName(QStringLiteral("TDBCombo1"));
    TDBCombo1->setToolTip(QStringLiteral("Für welches Gebäude sollen Planzahlen bearbeitet werden"));
    connect(TDBCombo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mAktiviert || i < 0) return;
        // A figure still being typed belongs to the building it was typed for.
        ui::zelleUebernehmen(TDBGrid1);
        mGebaeude = TDBCombo1->itemData(i).toInt();
        PlanzahlenLaden();
    });
    unten->addWidget(TDBCombo1);
    unten->addWidget(new QLabel(QStringLiteral("Vergleichsjahre"), this));
    TDBNumber1 = new ui::TDBNumber(this);
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1"));
    TDBNumber1->Tag = QStringLiteral("Vergleichsjahre");
    TDBNumber1->setMinValue(0);
    TDBNumber1->setMaxValue(99);
    TDBNumber1->setEditFormat(QStringLiteral("#0"));
    TDBNumber1->setDisplayFormat(QStringLiteral("## Jahre;; ; "));
    TDBNumber1->setToolTip(QStringLiteral("Anzahl der anzuzeigenden Vergleichsjahre"));
    TDBNumber1->setMinimumWidth(ui::twipsZuPixelX(1440));   // "99 Jahre" with its arrows
    connect(TDBNumber1, &ui::TDBNumber::InvalidRange, this, [this] { ui::ablehnen(TDBNumber1, BereichsfehlerText(TDBNumber1)); });
    connect(TDBNumber1, &ui::TDBNumber::Change, this, [this] {
        // A typed number outside the range reads nothing; the input refuses it when it is left.
        if (!mAktiviert || vergleichsjahre() < 0 || vergleichsjahre() == mGeladeneJahre) return;
        PlanzahlenLaden();
        TDBNumber1->setFocus();
    });
    unten->addWidget(TDBNumber1);
    unten->addStretch();
    Drucken = new QPushButton(QStringLiteral("Drucken"), this);
    Drucken->setObjectName(QStringLiteral("Command1_1"));
    Drucken->setToolTip(QStringLiteral("Planzahlen als Tabellendruck ausgeben"));
    Drucken->setAutoDefault(false);
    ui::enterDrueckt(Drucken);
    connect(Drucken, &QPushButton::clicked, this, [this] { TabelleDrucken(TDBGrid1, windowTitle()); });
    unten->addWidget(Drucken);
    Schliessen = new QPushButton(QStringLiteral("Schließen "), this);
    Schliessen->setObjectName(QStringLiteral("Command1_0"));
    Schliessen->setToolTip(QStringLiteral("Arbeitsfenster schließen"));
    Schliessen->setAutoDefault(false);
    ui::enterDrueckt(Schliessen);
    connect(Schliessen, &QPushButton::clicked, this, &QDialog::accept);
    unten->addWidget(Schliessen);
    l->addLayout(unten);
    TDBNumber1->setValue(EinstellungLesen(QStringLiteral("PlanzahlenVergleichsjahre"), QStringLiteral("1")).toInt());
    resize(860, 600);
    ui::beiWiederaktivierung(this, [this] { wiederaktiviert(); });
    // Which windows come in front while the dialog is not: a message box it raised leaves what
    // the user was doing in place when it closes; the print preview, the help or another program
    // may have been used to change figures. A drop-down or pop-up menu takes no activation.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* fenster) {
        if (!fenster || !isVisible() || fenster == windowHandle() || fenster->type() == Qt::Popup || fenster->type() == Qt::ToolTip) return;
        const QWidgetList oben = QApplication::topLevelWidgets();
        const bool meldung = std::any_of(oben.cbegin(), oben.cend(), [fenster](QWidget* w) {
            return w->windowHandle() == fenster && qobject_cast<QMessageBox*>(w);
        });
        if (!meldung) mZwischendurch = Zwischendurch::anderes;
        else if (mZwischendurch == Zwischendurch::nichts) mZwischendurch = Zwischendurch::nurMeldungen;
    });
}

bool Planzahlen::event(QEvent* e)
{
    // What came between is told on coming back (the watcher of the activations runs first).
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) mZwischendurch = Zwischendurch::nichts;
    return r;
}

void Planzahlen::wiederaktiviert()
{
    // Back from its own message box: the grid stays as the box found it, the cursor on the cell
    // it was about.
    if (std::exchange(mZwischendurch, Zwischendurch::nichts) == Zwischendurch::nurMeldungen) return;
    // Not while a figure is being written, nor while the grid is being filled: a box raised then
    // brings the dialog back in the middle of it.
    if (!mAktiviert || mLaedt || mFuellt) return;
    // A count of years the input refuses is no count: the grid keeps the years it shows.
    PlanzahlenLaden(vergleichsjahre() >= 0 ? vergleichsjahre() : mGeladeneJahre);
}

// The number of comparison years typed or shown; 0 for an empty input, -1 for one that is no
// number of the range.
int Planzahlen::vergleichsjahre() const
{
    if (TDBNumber1->Text().trimmed().isEmpty()) return 0;
    const auto w = TDBNumber1->textWert();
    return w ? int(*w) : -1;
}

// The columns take their shares of the grid's width: number 0.08, name 0.23, the check box 0.04,
// every year's figures 0.12. The accounts' part is 2 of 5 of the width, the years' part 3; the
// name takes what the accounts' part has over its columns, as the fixed part lies over the grid
// and leaves no gap.
void Planzahlen::spaltenbreiten()
{
    const int w = TDBGrid1->viewport()->width();
    if (w <= 0 || TDBGrid1->columnCount() < 3) return;
    mBreite = w;
    // A heading wider than its share keeps its room all the same.
    const QHeaderView* kopf = TDBGrid1->horizontalHeader();
    const auto breite = [&](int spalte, double anteil) { return std::max(qRound(anteil * w), kopf->sectionSizeHint(spalte)); };
    const int nr = breite(0, 0.08), ext = breite(2, 0.04);
    TDBGrid1->setColumnWidth(0, nr);
    TDBGrid1->setColumnWidth(1, std::max(qRound(0.4 * w) - nr - ext, qRound(0.23 * w)));
    TDBGrid1->setColumnWidth(2, ext);
    for (int c = 3; c < TDBGrid1->columnCount(); ++c) TDBGrid1->setColumnWidth(c, breite(c, 0.12));
}

void Planzahlen::titelAnpassen()
{
    const QTableView* fest = mFest ? mFest->ansicht() : nullptr;
    const int breite = fest && fest->isVisible() ? fest->width() + TDBGrid1->frameWidth() : 0;
    SplitTitel[0]->setFixedWidth(std::max(breite, SplitTitel[0]->sizeHint().width()));
}

Planzahlen::~Planzahlen() = default;

void Planzahlen::setDaten(const QFont& Ft, qint32 AktGebaeude, const QList<PlanGebaeude>& Gebaeude, int AktJahr)
{
    setFont(Ft);
    mGebaeude = AktGebaeude;
    mJahr = AktJahr;
    mGebaeudeListe = Gebaeude;
    mGebaeudeListe.append(PlanGebaeude{QStringLiteral("Alle Gebäude"), -1});
    const QSignalBlocker sperre(TDBCombo1);
    TDBCombo1->clear();
    for (const auto& g : mGebaeudeListe) TDBCombo1->addItem(g.Name, g.Nr);
    TDBCombo1->setCurrentIndex(TDBCombo1->findData(mGebaeude));
    // 90 % of the main window, centred; a stored place only with "ModaleFensterPositionen".
    FensterPosition(this, false, false, 90);
}

void Planzahlen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    mAktiviert = true;
    PlanzahlenLaden();
}

void Planzahlen::PlanzahlenLaden(int jahre)
{
    if (mFuellt) return;
    mFuellt = true;
    const auto fertig = qScopeGuard([this] { mFuellt = false; });
    // A figure typed and not yet confirmed is written first, under the building it was typed for.
    ui::zelleUebernehmen(TDBGrid1);
    const int n = std::max(jahre >= 0 ? jahre : vergleichsjahre(), 0);
    mGeladeneJahre = n;
    QList<PlanKonto> konten;
    try {
        konten = PlanKontenLaden(mJahr, n, mGebaeude);
    } catch (const std::exception&) {
        // Without the account query the grid stays empty.
    }
    mLaedt = true;
    TDBGrid1->clear();
    TDBGrid1->setColumnCount(5 + 2 * n);
    TDBGrid1->setRowCount(int(konten.size()));
    QStringList kopf{QStringLiteral("Konto\nNr"), QStringLiteral("Bezeichnung"), QStringLiteral("Ext.\nKonto")};
    for (int k = 0; k <= n; ++k)
        kopf << QStringLiteral("Planwert \n%1").arg(mJahr - k) << QStringLiteral("Ist-Wert \n%1").arg(mJahr - k);
    TDBGrid1->setHorizontalHeaderLabels(kopf);
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < konten.size(); ++r) {
        const PlanKonto& k = konten[r];
        TDBGrid1->setItem(r, 0, fest(k.KontoNr));
        TDBGrid1->setItem(r, 1, fest(k.Bezeichnung));
        auto* ext = fest(QString(), Qt::AlignCenter);
        ext->setCheckState(k.QXVerbindung ? Qt::Checked : Qt::Unchecked);
        TDBGrid1->setItem(r, 2, ext);
        for (int j = 0; j <= n; ++j) {
            auto* plan = new QTableWidgetItem(planText(k.Plan.value(j)));
            plan->setTextAlignment(rechts);
            plan->setData(kAlt, plan->text());
            TDBGrid1->setItem(r, 3 + 2 * j, plan);
            auto* ist = fest(istText(k.Ist.value(j)), rechts);
            ist->setBackground(QColor(255, 255, 0));
            TDBGrid1->setItem(r, 4 + 2 * j, ist);
        }
    }
    spaltenbreiten();
    mLaedt = false;
    if (TDBGrid1->rowCount() > 0) TDBGrid1->setCurrentCell(0, 3);
    titelAnpassen();
}

void Planzahlen::zelleGeaendert(QTableWidgetItem* zelle)
{
    if (mLaedt || zelle->column() < 3 || zelle->column() % 2 == 0) return;
    const QString text = zelle->text().trimmed();
    std::optional<vb::Currency> wert = text.isEmpty() ? std::optional(vb::Currency()) : vb::Currency::parse(text);
    mLaedt = true;
    if (!wert) {
        // Not a number: the cell keeps its value and nothing is written.
        zelle->setText(zelle->data(kAlt).toString());
        mLaedt = false;
        return;
    }
    const vb::Currency v = vb::runden(*wert, 2, vb::Rundung::HalbWegVonNull);
    const QString kopf = TDBGrid1->horizontalHeaderItem(zelle->column())->text();
    const int jahr = kopf.right(4).toInt();
    const QString konto = TDBGrid1->item(zelle->row(), 0)->text();
    const Planzahlschreiben ergebnis = PlanzahlSpeichern(konto, jahr, mGebaeude, v);
    if (ergebnis == Planzahlschreiben::gespeichert) {
        zelle->setText(planText(v));
        zelle->setData(kAlt, zelle->text());
    } else {
        zelle->setText(zelle->data(kAlt).toString());
    }
    mLaedt = false;
    if (ergebnis == Planzahlschreiben::kontoFehlt) {
        // Another workstation deleted the account: the grid shows the accounts as stored, the
        // cursor near where it stood. Read once the cell's own change has ended, as the grid
        // still holds the cell now.
        const int zeile = zelle->row(), spalte = zelle->column();
        QTimer::singleShot(0, this, [this, zeile, spalte] {
            PlanzahlenLaden();
            if (TDBGrid1->rowCount() > 0 && spalte < TDBGrid1->columnCount())
                TDBGrid1->setCurrentCell(std::min(zeile, TDBGrid1->rowCount() - 1), spalte);
        });
    }
}

bool Planzahlen::eventFilter(QObject* o, QEvent* e)
{
    QTableView* fest = mFest ? mFest->ansicht() : nullptr;
    // Over the cells or the headings, of the table or of its fixed part, which hands its right
    // clicks to the table.
    const bool ueberGrid = o == TDBGrid1->viewport() || o == TDBGrid1->horizontalHeader()->viewport();
    if (ueberGrid && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        TabellenDruckPopup(TDBGrid1, windowTitle());
        TDBGrid1->setFocus();
        return true;
    }
    if (fest && o == fest && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::Hide)) titelAnpassen();
    // A grid grown or shrunk with the dialog shares its new width out again.
    if (o == TDBGrid1->viewport() && e->type() == QEvent::Resize && TDBGrid1->viewport()->width() != mBreite) spaltenbreiten();
    // Left or Right on a figure opens it for editing, the caret before or after the text; not
    // while a cell's editor has the focus, whose keys only pass by here.
    if (o == TDBGrid1 && e->type() == QEvent::KeyPress && QApplication::focusWidget() == o
        && ui::pfeilOeffnetZelle(TDBGrid1, static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

void Planzahlen::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Planzahlen::done(int r)
{
    // A count the input refuses, left by the close itself, is no count: the one whose years the
    // grid shows is kept.
    const int jahre = vergleichsjahre() >= 0 ? vergleichsjahre() : mGeladeneJahre;
    EinstellungSchreiben(QStringLiteral("PlanzahlenVergleichsjahre"), QString::number(std::max(jahre, 0)));
    FensterPosition(this, true, false, 0);
    QDialog::done(r);
}

} // namespace kontoblatt

namespace kontoblatt {
void PlanzahlenBearbeiten(QWidget* eltern, const QFont& Ft, qint32 AktGebaeude, const QList<PlanGebaeude>& Gebaeude, int AktJahr)
{
    Planzahlen dialog(eltern);
    dialog.setDaten(Ft, AktGebaeude, Gebaeude, AktJahr);
    dialog.exec();
}
} // namespace kontoblatt
