/*
 * Shows a modal dialog that edits two program options and offers to restore the client database
 * from a stored copy. The constructor fills the controls from ProgrammOptionen and reads the list
 * of copies once into m_kopien. Nothing goes back to the options until schliessen, which the
 * button and plain Esc both reach. A restore goes from the list row through m_kopien to
 * SicherheitskopieZuruecksetzen, closes the dialog only on success and leaves the edited options
 * unwritten.
 */
#include "clients/window/sicherheitskonzept.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

Sicherheitskonzept::Sicherheitskonzept(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Sicherheitskonzept"));
    ui::hilfeKontext(this, 445);
    setWindowTitle(QStringLiteral("Erweitertes Sicherheitskonzept"));
    setModal(true);
    auto* aussen = new QVBoxLayout(this);

    auto* einstellungen = new QGroupBox(QStringLiteral("Einstellungen"), this);
    auto* e = new QGridLayout(einstellungen);
    Option1[0] = new QRadioButton(QStringLiteral("Erweitertes Sicherheitskonzept nicht verwenden"), einstellungen);
    Option1[1] = new QRadioButton(QStringLiteral("Erweitertes Sicherheitskonzept verwenden, und zwar für"), einstellungen);
    Tage = new QSpinBox(einstellungen);
    Tage->setObjectName(QStringLiteral("Tage"));
    Tage->setRange(0, 999);
    Tage->setSuffix(QStringLiteral(" Tage"));
    Tage->setToolTip(QStringLiteral("Sicherheitskopien für maximal Tage anwenden"));
    auto* kopienLabel = new QLabel(QStringLiteral("&Kopien"), einstellungen);
    kopienLabel->setBuddy(Tage);
    e->addWidget(Option1[0], 0, 0, 1, 3);
    e->addWidget(Option1[1], 1, 0);
    e->addWidget(kopienLabel, 1, 1);
    e->addWidget(Tage, 1, 2);
    aussen->addWidget(einstellungen);

    auto* ruecksetzen = new QGroupBox(QStringLiteral("Auf eine vorhandene Sicherheitskopie zurücksetzen"), this);
    auto* r = new QVBoxLayout(ruecksetzen);
    List1 = new QListWidget(ruecksetzen);
    List1->setObjectName(QStringLiteral("List1"));
    commask[1] = new QPushButton(QStringLiteral("Umkopieren und Öffnen"), ruecksetzen);
    Label1 = new QLabel(ruecksetzen);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "Beachten Sie bitte, dass durch das Umkopieren die folgenden Aktionen passieren:\n\n1. Zuerst wird die aktuelle Datenbank umbenannt\n"
        "2. Dann wird die ausgewählte Sicherheitskopie in den Namen der aktuellen Datenbank umkopiert bzw. entpackt.\n"
        "3. Als letzte Aktion wird die alte bzw. jetzt neue Datenbank geöffnet.\n\nSie sollten diese Aktion nur dann durchführen, wenn akute "
        "Probleme bestehen oder Sie bewusst auf einen älteren Datenstand zurückkehren möchten.\n\nBeachten Sie auch die Ausführungen im "
        "Handbuch bzw. der F1-Hilfe zu diesem Thema."));
    r->addWidget(List1);
    r->addWidget(commask[1]);
    r->addWidget(Label1);
    aussen->addWidget(ruecksetzen);
    commask[0] = new QPushButton(QStringLiteral("Schließen"), this);
    aussen->addWidget(commask[0]);
    // Push buttons inside a QDialog are auto-default, so Enter in the day field could press one of
    // them; this is switched off for both.
    for (QPushButton* b : commask) {
        b->setAutoDefault(false);
        ui::enterDrueckt(b);
    }

    // The flag picks the index: false checks Option1[0], true Option1[1]. The toggled connection
    // is made only afterwards, so the day field's first enabled state has to be set by hand.
    const auto& o = programm().ProgrammOptionen;
    Option1[o.ErweitertesSicherheitskonzept ? 1 : 0]->setChecked(true);
    Tage->setValue(o.SicherheitskopieTage);
    Tage->setEnabled(o.ErweitertesSicherheitskonzept);
    connect(Option1[1], &QRadioButton::toggled, Tage, &QWidget::setEnabled);

    // Row 0 is a placeholder, so copy i of m_kopien stands in row i + 1. The button's enabling and
    // zuruecksetzen both rely on this shift.
    List1->addItem(QStringLiteral("keine Sicherheitskopie gewählt"));
    m_kopien = SicherheitskopienLesen(programm().DatenVerzeichnis, mandant().MandantDatei);
    for (const auto& k : m_kopien) List1->addItem(SicherheitskopieText(k));
    List1->setCurrentRow(0);
    commask[1]->setEnabled(false);
    connect(List1, &QListWidget::currentRowChanged, this, [this](int zeile) { commask[1]->setEnabled(zeile > 0); });
    connect(commask[0], &QPushButton::clicked, this, &Sicherheitskonzept::schliessen);
    connect(commask[1], &QPushButton::clicked, this, &Sicherheitskonzept::zuruecksetzen);
}

// Esc is "Schließen" and keeps the settings; closing the window otherwise drops them.
void Sicherheitskonzept::keyPressEvent(QKeyEvent* e)
{
    // QDialog would answer Esc with reject and skip writing the options, so plain Esc is caught
    // before the base class sees it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        schliessen();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Both values are stored together, so the number of days survives even while the concept is
// switched off.
void Sicherheitskonzept::schliessen()
{
    auto& o = programm().ProgrammOptionen;
    o.SicherheitskopieTage = Tage->value();
    o.ErweitertesSicherheitskonzept = Option1[1]->isChecked();
    accept();
}

void Sicherheitskonzept::zuruecksetzen()
{
    // The row is -1 without a current entry and 0 on the placeholder; neither names a copy. With
    // three copies, rows 1 to 3 lead to indexes 0 to 2.
    const int k = List1->currentRow();
    if (k < 1 || k > int(m_kopien.size())) return;
    if (SicherheitskopieZuruecksetzen(m_kopien[size_t(k - 1)])) accept();
}
