#include "verbrauch/window/verbrauchsstellenfenster.h"
#include "platform/ui/abbau.h"
#include "core/window/grafik.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/formhilfen.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/spaltenanteile.h"
#include "platform/vb/fehler.h"
#include "verbrauch/window/listenhilfe.h"

namespace verbrauch {

using namespace detail;

namespace {
db::Database& datenbank() { return mandant().Hauptdatenbank; }
} // namespace

Verbrauchsstellen::Verbrauchsstellen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Verbrauchsstellen"));
    ui::hilfeKontext(this, [this] { return m_zeit ? 924 : 923; });
}

Verbrauchsstellen::~Verbrauchsstellen()
{
    ui::kinderSignaleTrennen(this);
}

void Verbrauchsstellen::Daten(const QFont& Ft, bool ZeitFlag, int mWohnungNr)
{
    m_zeit = ZeitFlag;
    m_startWohnung = mWohnungNr;
    aufbauen();
    setFont(Ft);
    laden(0);
}

void Verbrauchsstellen::aufbauen()
{
    setWindowTitle(m_zeit ? QStringLiteral("Zeitabhängige Umlageschlüssel bearbeiten") : QStringLiteral("Verbrauchsstellen bearbeiten"));
    setWindowIcon(GrafikSymbol(m_zeit ? QStringLiteral("Schlüssel32.ico") : QStringLiteral("Verbrauch32.ico")));
    auto* haupt = new QGridLayout(this);
    auto* titel = new QLabel(m_zeit ? QStringLiteral("Umlageschlüssel") : QStringLiteral("Verbrauchsstellen"), this);
    haupt->addWidget(titel, 0, 0);
    TDBGrid1 = neueListe(this, QStringLiteral("TDBGrid1"), {QStringLiteral("Bezeichnung"), QStringLiteral("Kategorie")});
    new ui::SpaltenAnteile(TDBGrid1, {0.6, 0.3}, true);
    haupt->addWidget(TDBGrid1, 1, 0, 1, 1);
    connect(TDBGrid1, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
        if (z == alt) return;
        stelleGewechselt();
        // A point of no flat in the list, reached by the user, takes the flat the list stands
        // on; the list read again after a write moves nothing of the user's.
        if (!m_laden && !m_zeit && aktuelle() && !aktuelle()->AlleWohnungen && !wohnungDa(aktuelle()->WohnungNr)) wohnungGeklickt();
    });

    auto* rechts = new QVBoxLayout;
    auto* bez = new QLabel(QStringLiteral("&Bezeichnung (immer eindeutig eingeben)"), this);
    TDBText1 = new QLineEdit(this);
    TDBText1->setObjectName(QStringLiteral("TDBText1"));
    TDBText1->setMaxLength(50);
    ui::anfangZeigen(TDBText1);
    TDBText1->setToolTip(m_zeit ? QStringLiteral("Eindeutige Bezeichnung für den Umlageschlüssel")
                                : QStringLiteral("Eindeutige Bezeichnung der Verbrauchsstelle"));
    bez->setBuddy(TDBText1);
    connect(TDBText1, &QLineEdit::editingFinished, this, &Verbrauchsstellen::speichern);
    rechts->addWidget(bez);
    rechts->addWidget(TDBText1);
    auto* kategorie = m_kategorieTitel = new QLabel(QStringLiteral("&Kategorie:"), this);
    rechts->addWidget(kategorie);
    SSDBOptSet1 = new QButtonGroup(this);
    auto* optionen = new QHBoxLayout;
    const QStringList codes = Kategorien(m_zeit);
    for (int i = 0; i < codes.size(); ++i) {
        auto* r = new QRadioButton(KategorieText(codes[i]), this);
        r->setObjectName(QStringLiteral("SSDBOptSet1_") + codes[i]);
        r->setToolTip(m_zeit ? QStringLiteral("Art des Umlageschlüssels") : QStringLiteral("Art der Verbrauchsstelle"));
        SSDBOptSet1->addButton(r, i);
        if (i == 0) kategorie->setBuddy(r);
        optionen->addWidget(r);
        m_optionen << r;
    }
    connect(SSDBOptSet1, &QButtonGroup::idClicked, this, [this](int) {
        m_kategorieGeklickt = true;
        speichern();
    });
    rechts->addLayout(optionen);
    Vx3dCheck1 = new QCheckBox(QStringLiteral("&Gültig für alle Wohnungen"), this);
    Vx3dCheck1->setObjectName(QStringLiteral("Vx3dCheck1"));
    Vx3dCheck1->setToolTip(QStringLiteral("Einstellung ob die Verbrauchsstelle für alle Wohnungen gelten soll"));
    connect(Vx3dCheck1, &QCheckBox::clicked, this, &Verbrauchsstellen::alleWohnungenGeklickt);
    rechts->addWidget(Vx3dCheck1);
    m_wohnungTitel = new QLabel(QStringLiteral("Gültig nur für diese Einzel-Wohnung"), this);
    rechts->addWidget(m_wohnungTitel);
    TDBGrid2 = neueListe(this, QStringLiteral("TDBGrid2"), {QStringLiteral("WohnungNr"), QStringLiteral("Suchname")});
    rechts->addWidget(TDBGrid2);
    // Only a flat the user picks is written; the program's own positioning writes nothing.
    connect(TDBGrid2, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
        if (z != alt && !m_programm) wohnungGeklickt();
    });
    // A new point shows the flat the list stands on without having it: a click on that flat
    // gives it. A click that moved the list has given it already: one click is one write.
    connect(TDBGrid2, &QTableWidget::cellClicked, this, [this](int z) {
        if (!m_programm && z == m_zeileVorKlick) wohnungGeklickt();
    });
    haupt->addLayout(rechts, 1, 1);
    if (m_zeit) {
        Vx3dCheck1->hide();
        TDBGrid2->hide();
        m_wohnungTitel->hide();
        // Without the flat list the inputs stay together at the top.
        rechts->addStretch(1);
    } else {
        wohnungenLaden();
    }

    auto* knoepfe = new QHBoxLayout;
    const QString was = m_zeit ? QStringLiteral("Umlageschlüssel") : QStringLiteral("Verbrauchsstelle");
    const struct {
        int index;
        QString text, tipp, bild;
    } k[] = {
        {1, QStringLiteral("Neu"), m_zeit ? QStringLiteral("Neuen Umlageschlüssel erzeugen") : QStringLiteral("Neue Verbrauchsstelle erzeugen"), {}},
        {2, QStringLiteral("Löschen"), m_zeit ? QStringLiteral("Den gewählten Umlageschlüssel löschen") : QStringLiteral("Die gewählte Verbrauchsstelle löschen"), {}},
        {3, QString(), was + QStringLiteral(" nach oben verschieben"), QStringLiteral("Pfeiloben32.ico")},
        {4, QString(), was + QStringLiteral(" nach unten verschieben"), QStringLiteral("Pfeilunten32.ico")},
        {0, QStringLiteral("Schließen "), QStringLiteral("Arbeitsfenster schließen"), {}},
    };
    for (const auto& b : k) {
        auto* p = new QPushButton(b.text, this);
        p->setObjectName(QStringLiteral("Command1_%1").arg(b.index));
        p->setToolTip(b.tipp);
        p->setAutoDefault(false);
        if (!b.bild.isEmpty()) {
            // Without the picture the arrow is drawn as text.
            if (const QIcon bild = GrafikSymbol(b.bild); !bild.isNull()) p->setIcon(bild);
            else p->setText(b.index == 3 ? QStringLiteral("▲") : QStringLiteral("▼"));
        }
        Command1[b.index] = p;
        knoepfe->addWidget(p);
    }
    connect(Command1[1], &QPushButton::clicked, this, &Verbrauchsstellen::neu);
    connect(Command1[2], &QPushButton::clicked, this, &Verbrauchsstellen::loeschen);
    connect(Command1[3], &QPushButton::clicked, this, [this] { verschieben(true); });
    connect(Command1[4], &QPushButton::clicked, this, [this] { verschieben(false); });
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    haupt->addLayout(knoepfe, 2, 0, 1, 2);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

const Stelle* Verbrauchsstellen::aktuelle() const
{
    const int z = TDBGrid1->currentRow();
    return z >= 0 && z < m_stellen.size() ? &m_stellen[z] : nullptr;
}

void Verbrauchsstellen::wohnungenLaden()
{
    const bool alt = m_programm;
    m_programm = true;
    const auto wohnungen = AlleWohnungen(datenbank());
    TDBGrid2->setRowCount(int(wohnungen.size()));
    for (int z = 0; z < wohnungen.size(); ++z) {
        TDBGrid2->setItem(z, 0, zelle(wohnungen[z].WohnungNr));
        TDBGrid2->item(z, 0)->setData(Qt::UserRole, wohnungen[z].Nr);
        TDBGrid2->setItem(z, 1, zelle(wohnungen[z].Suchname));
    }
    m_programm = alt;
}

int Verbrauchsstellen::aktuelleWohnung() const
{
    const int z = TDBGrid2->currentRow();
    return z >= 0 && TDBGrid2->item(z, 0) ? TDBGrid2->item(z, 0)->data(Qt::UserRole).toInt() : 0;
}

void Verbrauchsstellen::laden(int nr)
{
    const int vorher = TDBGrid1->currentRow();
    m_programm = true;
    try {
        m_stellen = Stellen(datenbank(), m_zeit);
    } catch (const vb::NummerFehler& f) {
        m_stellen.clear();
        ui::MsgBox(QStringLiteral("Fehler beim Lesen!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
    TDBGrid1->setRowCount(int(m_stellen.size()));
    int zeile = m_stellen.isEmpty() ? -1 : qBound(0, vorher, int(m_stellen.size()) - 1);
    for (int z = 0; z < m_stellen.size(); ++z) {
        TDBGrid1->setItem(z, 0, zelle(m_stellen[z].Bezeichnung));
        TDBGrid1->setItem(z, 1, zelle(KategorieText(m_stellen[z].Kategorie)));
        if (m_stellen[z].Nr == nr) zeile = z;
    }
    TDBGrid1->setCurrentCell(-1, 0);
    m_programm = false;
    m_laden = true;
    TDBGrid1->setCurrentCell(zeile, 0);
    if (zeile < 0) stelleGewechselt();
    m_laden = false;
}

bool Verbrauchsstellen::wohnungDa(int wohnungNr) const
{
    for (int z = 0; z < TDBGrid2->rowCount(); ++z)
        if (TDBGrid2->item(z, 0) && TDBGrid2->item(z, 0)->data(Qt::UserRole).toInt() == wohnungNr) return true;
    return false;
}

void Verbrauchsstellen::stelleGewechselt()
{
    // The point shows what the file holds now: another workstation may have changed it since the
    // list was read. A point deleted meanwhile keeps what was read; nothing of it is written.
    if (const int z = TDBGrid1->currentRow(); z >= 0 && z < m_stellen.size()) {
        vb::weiterBeiFehler([&] {
            if (const auto jetzt = StelleLesen(datenbank(), m_stellen[z].Nr)) m_stellen[z] = *jetzt;
        });
        if (QTableWidgetItem* i = TDBGrid1->item(z, 0)) i->setText(m_stellen[z].Bezeichnung);
        if (QTableWidgetItem* i = TDBGrid1->item(z, 1)) i->setText(KategorieText(m_stellen[z].Kategorie));
    }
    m_kategorieGeklickt = false;
    const Stelle* s = aktuelle();
    m_programm = true;
    TDBText1->setText(s ? s->Bezeichnung : QString());
    TDBText1->setModified(false);
    SSDBOptSet1->setExclusive(false);
    for (QAbstractButton* b : SSDBOptSet1->buttons()) b->setChecked(false);
    SSDBOptSet1->setExclusive(true);
    if (s) {
        const int i = int(Kategorien(m_zeit).indexOf(s->Kategorie.trimmed().toUpper()));
        if (i >= 0) SSDBOptSet1->button(i)->setChecked(true);
    }
    Vx3dCheck1->setChecked(s && s->AlleWohnungen);
    m_programm = false;
    wohnungMarkieren();
    FelderFreigeben();
}

void Verbrauchsstellen::wohnungAnzeigen(int wohnungNr)
{
    m_programm = true;
    // A point of all flats (or of no flat) leaves the flat list where it stands, unmarked.
    for (int z = 0; z < TDBGrid2->rowCount(); ++z)
        if (TDBGrid2->item(z, 0)->data(Qt::UserRole).toInt() == wohnungNr) TDBGrid2->setCurrentCell(z, 0);
    // Like any list of rows, the flat list always stands on one: it opens on its first.
    if (TDBGrid2->currentRow() < 0 && TDBGrid2->rowCount() > 0) TDBGrid2->setCurrentCell(0, 0);
    if (m_stellen.isEmpty() || Vx3dCheck1->isChecked()) TDBGrid2->clearSelection();
    else if (TDBGrid2->currentRow() >= 0) TDBGrid2->selectRow(TDBGrid2->currentRow());
    m_programm = false;
}

void Verbrauchsstellen::FelderFreigeben()
{
    const bool da = !m_stellen.isEmpty();
    TDBText1->setEnabled(da);
    for (QWidget* o : m_optionen) o->setEnabled(da);
    Vx3dCheck1->setEnabled(da);
    TDBGrid2->setEnabled(da && !Vx3dCheck1->isChecked());
}

bool Verbrauchsstellen::speichern()
{
    if (m_programm) return true;
    const Stelle* s = aktuelle();
    if (!s) return true;
    // Only what the user changed here is written, and only to the point the window shows: the
    // list was read before another workstation may have changed or moved the point.
    StellenAenderung a;
    if (TDBText1->isModified() || TDBText1->text() != s->Bezeichnung) a.Bezeichnung = TDBText1->text();
    if (const QString k = Kategorien(m_zeit).value(SSDBOptSet1->checkedId());
        !k.isEmpty() && (m_kategorieGeklickt || k != s->Kategorie.trimmed().toUpper()))
        a.Kategorie = k;
    if (!m_zeit && Vx3dCheck1->isChecked() != s->AlleWohnungen) a.AlleWohnungen = Vx3dCheck1->isChecked();
    if (a.leer()) return true;
    const Stelle gezeigt = *s;
    // A point another workstation holds, has deleted, changed or moved is passed over without a
    // word; the list then shows what is stored, and the user can change it again.
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    try {
        ergebnis = StelleAendern(datenbank(), gezeigt, a);
    } catch (const vb::NummerFehler& f) {
        // Left by a click or Tab: the box comes after the focus has moved; the list shows what
        // is stored.
        ui::ablehnen(TDBText1, QStringLiteral("Fehler beim Speichern!\r") + vb::fehlerZeilen(f));
    }
    laden(gezeigt.Nr);
    return ergebnis == Satzschreiben::geschrieben;
}

void Verbrauchsstellen::alleWohnungenGeklickt()
{
    const Stelle* s = aktuelle();
    if (!s) return;
    const int nr = s->Nr;
    if (!speichern()) return;
    // Unticked again, the point belongs to the flat the user sees marked in the flat list.
    s = aktuelle();
    if (s && s->Nr == nr && !Vx3dCheck1->isChecked() && aktuelleWohnung() > 0) {
        Satzschreiben ergebnis = Satzschreiben::gesperrt;
        try {
            ergebnis = WohnungZuordnen(datenbank(), *s, aktuelleWohnung());
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler beim Speichern!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        }
        // Refused, perhaps for a flat deleted there meanwhile: the flats too as stored.
        if (ergebnis != Satzschreiben::geschrieben) wohnungenLaden();
        laden(nr);
    }
}

void Verbrauchsstellen::wohnungGeklickt()
{
    const Stelle* s = aktuelle();
    if (!s || m_zeit || Vx3dCheck1->isChecked()) return;
    const int wohnung = aktuelleWohnung();
    if (wohnung <= 0 || wohnung == s->WohnungNr) return;
    const int nr = s->Nr;
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    try {
        ergebnis = WohnungZuordnen(datenbank(), *s, wohnung);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Speichern!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
    laden(nr);
    // A click writes from inside its mouse press, which selects the pressed flat once this has
    // returned: the flat the point has as stored (another when the write was refused) is marked
    // again after it. Refused, perhaps for a flat another workstation deleted meanwhile, the
    // flats are read again then too, not under the press.
    const bool neuLesen = ergebnis != Satzschreiben::geschrieben;
    QTimer::singleShot(0, this, [this, neuLesen] {
        if (neuLesen) wohnungenLaden();
        wohnungMarkieren();
    });
}

void Verbrauchsstellen::wohnungMarkieren()
{
    if (m_zeit) return;
    const Stelle* s = aktuelle();
    wohnungAnzeigen(s && !s->AlleWohnungen ? s->WohnungNr : 0);
}

void Verbrauchsstellen::neu()
{
    speichern();
    int nr = 0;
    try {
        // A new point has no flat of its own until the user clicks one or ticks "all flats".
        nr = StelleNeu(datenbank(), m_zeit, m_zeit ? -1 : 0);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Erzeugen!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
    }
    laden(nr);
    ui::fokusGeben(TDBText1);
}

void Verbrauchsstellen::loeschen()
{
    const Stelle* s = aktuelle();
    if (!s) return;
    // A change refused over another workstation's leaves the point shown as stored: the user
    // sees it before anything is done to it.
    if (!speichern()) return;
    s = aktuelle();
    if (!s) return;
    // Only the point the window shows goes: one that another workstation moved, renamed or
    // deleted meanwhile is shown as stored instead, and the user can choose again.
    const Stelle gezeigt = *s;
    if (!StelleWieGezeigt(datenbank(), gezeigt)) {
        laden(gezeigt.Nr);
        return;
    }
    if (ui::MsgBox(LoeschFrage(m_zeit, gezeigt.Bezeichnung), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1,
                   QStringLiteral("Torvala - ") + windowTitle())
        != ui::vbYes)
        return;
    const int z = TDBGrid1->currentRow();
    if (!StelleLoeschen(datenbank(), gezeigt)) {
        laden(gezeigt.Nr);
        return;
    }
    // The row after the deleted one becomes current, or the last one.
    laden(z + 1 < m_stellen.size() ? m_stellen[z + 1].Nr : (z > 0 ? m_stellen[z - 1].Nr : 0));
}

void Verbrauchsstellen::verschieben(bool hoch)
{
    if (!aktuelle() || !speichern()) return;
    // The point moves past the one the list shows beside it, while both are stored as shown;
    // either way the list then shows what is stored.
    const int z = TDBGrid1->currentRow(), nachbar = hoch ? z - 1 : z + 1;
    if (z < 0 || z >= m_stellen.size() || nachbar < 0 || nachbar >= m_stellen.size()) return;
    const int nr = m_stellen[z].Nr;
    const int ziel = StelleVerschieben(datenbank(), m_zeit, m_stellen[z], m_stellen[nachbar], hoch);
    laden(ziel > 0 ? ziel : nr);
}

bool Verbrauchsstellen::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_kategorieTitel && e->type() == QEvent::Shortcut) {
        // The label's key takes the user to the kind the point has; Qt would click the option
        // it is the label of, and so store that kind.
        QAbstractButton* b = SSDBOptSet1->checkedButton() ? SSDBOptSet1->checkedButton() : SSDBOptSet1->button(0);
        if (b && b->isEnabled()) b->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (o == TDBGrid2->viewport() && e->type() == QEvent::MouseButtonPress) m_zeileVorKlick = TDBGrid2->currentRow();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves on from every control, a button too.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == TDBText1) speichern();
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Verbrauchsstellen::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        speichern();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Verbrauchsstellen::showEvent(QShowEvent* e)
{
    if (!m_positioniert) {
        m_positioniert = true;
        FensterPosition(this, false, false, 80);
    }
    QDialog::showEvent(e);
}

void Verbrauchsstellen::done(int r)
{
    speichern();
    FensterPosition(this, true, false, 80);
    QDialog::done(r);
}

} // namespace verbrauch
