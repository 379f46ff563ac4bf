#include "kontoblatt/window/planzahlendialog.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/tabellendruck.h"
#include "kontoblatt/planzahlen.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/festespalten.h"
#include "platform/vb/format.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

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

} // namespace

Planzahlen::Planzahlen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Planzahlen"));
    setWindowTitle(QStringLiteral("Planzahlen bearbeiten"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Vorhandene Erlös- und Aufwandskonten"), this));
    TDBGrid1 = new QTableWidget(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setAlternatingRowColors(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    TDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(TDBGrid1, &QTableWidget::itemChanged, this, &Planzahlen::zelleGeaendert);
    TDBGrid1->viewport()->installEventFilter(this);
    // The accounts stay in place while the years scroll sideways.
    new ui::FesteSpalten(TDBGrid1, 3);
    l->addWidget(TDBGrid1, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(new QLabel(QStringLiteral("Planzahlen für:"), this));
    TDBCombo1 = new QComboBox(this);
    TDBCombo1->setObjectName(QStringLiteral("TDBCombo1"));
    TDBCombo1->setToolTip(QStringLiteral("Für welches Gebäude sollen Planzahlen bearbeitet werden"));
    connect(TDBCombo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mAktiviert || i < 0) return;
        mGebaeude = TDBCombo1->itemData(i).toInt();
        PlanzahlenLaden();
    });
    unten->addWidget(TDBCombo1);
    unten->addWidget(new QLabel(QStringLiteral("Vergleichsjahre"), this));
    TDBNumber1 = new QSpinBox(this);
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1"));
    TDBNumber1->setRange(0, 99);
    TDBNumber1->setToolTip(QStringLiteral("Anzahl der anzuzeigenden Vergleichsjahre"));
    connect(TDBNumber1, &QSpinBox::valueChanged, this, [this] {
        if (!mAktiviert) return;
        PlanzahlenLaden();
        TDBNumber1->setFocus();
    });
    unten->addWidget(TDBNumber1);
    unten->addStretch();
    Drucken = new QPushButton(QStringLiteral("Drucken"), this);
    Drucken->setObjectName(QStringLiteral("Command1_1"));
    Drucken->setToolTip(QStringLiteral("Planzahlen als Tabellendruck ausgeben"));
    Drucken->setAutoDefault(false);
    connect(Drucken, &QPushButton::clicked, this, [this] { TabelleDrucken(TDBGrid1, windowTitle()); });
    unten->addWidget(Drucken);
    Schliessen = new QPushButton(QStringLiteral("Schließen "), this);
    Schliessen->setObjectName(QStringLiteral("Command1_0"));
    Schliessen->setToolTip(QStringLiteral("Arbeitsfenster schließen"));
    Schliessen->setAutoDefault(false);
    connect(Schliessen, &QPushButton::clicked, this, &QDialog::accept);
    unten->addWidget(Schliessen);
    l->addLayout(unten);
    TDBNumber1->setValue(EinstellungLesen(QStringLiteral("PlanzahlenVergleichsjahre"), QStringLiteral("1")).toInt());
    resize(860, 600);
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
}

void Planzahlen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    mAktiviert = true;
    PlanzahlenLaden();
}

void Planzahlen::PlanzahlenLaden()
{
    const int n = TDBNumber1->value();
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
    TDBGrid1->resizeColumnsToContents();
    mLaedt = false;
    if (TDBGrid1->rowCount() > 0) TDBGrid1->setCurrentCell(0, 3);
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
    const vb::Currency v = vb::runden(*wert, 2, vb::Rundung::HalbGerade);
    const QString kopf = TDBGrid1->horizontalHeaderItem(zelle->column())->text();
    const int jahr = kopf.right(4).toInt();
    const QString konto = TDBGrid1->item(zelle->row(), 0)->text();
    if (PlanzahlSpeichern(konto, jahr, mGebaeude, v)) {
        zelle->setText(planText(v));
        zelle->setData(kAlt, zelle->text());
    } else {
        zelle->setText(zelle->data(kAlt).toString());
    }
    mLaedt = false;
}

bool Planzahlen::eventFilter(QObject* o, QEvent* e)
{
    if (o == TDBGrid1->viewport() && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        TabellenDruckPopup(TDBGrid1, windowTitle());
        TDBGrid1->setFocus();
        return true;
    }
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
    EinstellungSchreiben(QStringLiteral("PlanzahlenVergleichsjahre"), QString::number(TDBNumber1->value()));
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
