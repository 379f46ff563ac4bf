#include "verbrauch/window/belegungsdialog.h"
#include "platform/ui/abbau.h"
#include "core/window/grafik.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/formhilfen.h"
#include "gridkit/nachschlagen.h"
#include "gridkit/tabellendruck.h"
#include "platform/ui/spaltenanteile.h"
#include "platform/vb/fehler.h"
#include "verbrauch/window/listenhilfe.h"

namespace verbrauch {

using namespace detail;

BelegungsDialog::BelegungsDialog(QWidget* parent, const QString& name, const QString& titel, const QString& symbol,
                                 const QString& abschnitt)
    : QDialog(parent)
    , m_abschnitt(abschnitt)
{
    setObjectName(name);
    setWindowTitle(titel);
    setWindowIcon(GrafikSymbol(symbol));
}

BelegungsDialog::~BelegungsDialog()
{
    ui::kinderSignaleTrennen(this);
}

namespace {

// The list's pop-up "Tabellen-Funktionen" when the right button is released over it: the list
// printed under its caption, and the focus back on the list.
class Tabellenmenue : public QObject {
public:
    Tabellenmenue(QTableWidget* liste, const QString& titel)
        : QObject(liste)
        , m_liste(liste)
        , m_viewport(liste->viewport())
        , m_titel(titel)
    {
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Known by the pointer kept: while the list is being destroyed its viewport still sends
        // events, and the list may no longer be asked for anything.
        if (o != m_viewport) return false;
        // The list's own pop-up, not the window's.
        if (e->type() == QEvent::ContextMenu) return true;
        if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != Qt::RightButton) return false;
        TabellenDruckPopup(m_liste, m_titel);
        m_liste->setFocus();
        return true;
    }

private:
    QTableWidget* m_liste;
    QObject* m_viewport;
    QString m_titel;
};

// A character typed on the list, whatever cell is current, goes to the tenant it starts (the
// letters typed before it too, with the extended letter search): the list's own search would look
// in the current column.
class Mietersuche : public QObject {
public:
    explicit Mietersuche(QTableWidget* liste)
        : QObject(liste)
        , m_liste(liste)
    {
        liste->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_liste || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString text = k->text();
        if (text.size() != 1 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
        const int zeichen = text.at(0).unicode();
        if (zeichen < 32 || zeichen > 255 || zeichen == 127) return false;
        m_liste->clearSelection();
        const qint64 zeile = Buchstabensuche(zeichen, m_puffer, m_liste->rowCount(), m_liste->currentRow(), [this](qint64 z) {
            const QTableWidgetItem* i = m_liste->item(int(z), kMieter);
            return i ? i->text() : QString();
        });
        if (zeile >= 0) m_liste->setCurrentCell(int(zeile), std::max(0, m_liste->currentColumn()));
        else if (m_liste->currentRow() >= 0) m_liste->selectRow(m_liste->currentRow());
        return true;
    }

private:
    static constexpr int kMieter = 0;
    QTableWidget* m_liste;
    QString m_puffer;   // the letters that matched so far
};

} // namespace

void BelegungsDialog::belegungslisteAnlegen(QGridLayout* haupt)
{
    const QString titel = QStringLiteral("Vorhandene Mieter-Belegung");
    haupt->addWidget(new QLabel(titel, this), 0, 0, 1, 2);
    TDBGrid1 = neueListe(this, QStringLiteral("TDBGrid1"),
                         {QStringLiteral("Mieter"), QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Wohnung"), QStringLiteral("Gebäude")});
    haupt->addWidget(TDBGrid1, 1, 0, 1, 2);
    new Tabellenmenue(TDBGrid1, titel);
    new Mietersuche(TDBGrid1);
    // Mieter a quarter, the dates 13 % each, flat and building a fifth each (the building to the edge).
    new ui::SpaltenAnteile(TDBGrid1, {0.25, 0.13, 0.13, 0.2, 0.2}, true);
    connect(TDBGrid1, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
        if (z != alt && !m_programm) belegungGewechselt();
    });
    BelegungenAusblenden = new QCheckBox(QStringLiteral("Zurückliegende Belegungen &ausblenden"), this);
    BelegungenAusblenden->setObjectName(QStringLiteral("BelegungenAusblenden"));
    BelegungenAusblenden->setToolTip(QStringLiteral("Nur aktuelle Mieter-Belegungen anzeigen"));
    BelegungenAusblenden->setChecked(INILesen(QString(), m_abschnitt, QStringLiteral("BelegungAusblenden"), QStringLiteral("0")).toInt() != 0);
    connect(BelegungenAusblenden, &QCheckBox::clicked, this, [this] {
        const MieterBelegung* b = belegung();
        BelegungenLaden(b ? b->Nr : 0);
    });
}

void BelegungsDialog::Daten(const QFont& Ft, int mBelegungNr, int mWohnungNr)
{
    setFont(Ft);
    m_startBelegung = mBelegungNr;
    m_startWohnung = mWohnungNr;
    vorDenBelegungen();
    BelegungenLaden(mBelegungNr);
}

const MieterBelegung* BelegungsDialog::belegung() const
{
    const int z = TDBGrid1->currentRow();
    return z >= 0 && z < m_belegungen.size() ? &m_belegungen[z] : nullptr;
}

void BelegungsDialog::BelegungenLaden(int belegungNr)
{
    m_programm = true;
    try {
        m_belegungen = MieterBelegungen(mandant().Hauptdatenbank, BelegungenAusblenden->isChecked());
    } catch (const vb::NummerFehler&) {
        m_belegungen.clear();   // a list that cannot be read stays empty
    }
    TDBGrid1->setRowCount(int(m_belegungen.size()));
    int zeile = m_belegungen.isEmpty() ? -1 : 0;
    for (int z = 0; z < m_belegungen.size(); ++z) {
        const MieterBelegung& b = m_belegungen[z];
        const QStringList texte{b.Mieter, datumText(b.Von), datumText(b.Bis), b.Wohnung, b.Gebaeude};
        for (int s = 0; s < texte.size(); ++s) {
            QTableWidgetItem* i = zelle(texte[s]);
            if (b.leerstand()) i->setForeground(QColor(255, 0, 0));
            TDBGrid1->setItem(z, s, i);
        }
        if (b.Nr == belegungNr && (belegungNr != m_startBelegung || b.WohnungNr == m_startWohnung)) zeile = z;
    }
    // Rows of one flat and of one building show its name once.
    TDBGrid1->clearSpans();
    if (gleicheZusammenfassen())
        for (int s : {3, 4}) {
            for (int anfang = 0; anfang < m_belegungen.size();) {
                int ende = anfang + 1;
                const auto name = [&](int z) { return s == 3 ? m_belegungen[z].Wohnung : m_belegungen[z].Gebaeude; };
                while (ende < m_belegungen.size() && name(ende) == name(anfang) && (s == 4 || m_belegungen[ende].WohnungNr == m_belegungen[anfang].WohnungNr))
                    ++ende;
                if (ende - anfang > 1) TDBGrid1->setSpan(anfang, s, ende - anfang, 1);
                anfang = ende;
            }
        }
    TDBGrid1->setCurrentCell(zeile, 0);
    m_programm = false;
    belegungGewechselt();
}

void BelegungsDialog::showEvent(QShowEvent* e)
{
    if (!m_positioniert) {
        m_positioniert = true;
        FensterPosition(this, false, false, 90);
    }
    QDialog::showEvent(e);
}

void BelegungsDialog::done(int r)
{
    INISchreiben(QString(), m_abschnitt, QStringLiteral("BelegungAusblenden"), BelegungenAusblenden->isChecked() ? 1 : 0);
    FensterPosition(this, true, false, 90);
    QDialog::done(r);
}

} // namespace verbrauch
