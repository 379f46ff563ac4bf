/*
 * Modal dialog that takes a fiscal year and passes it to ArchivErstellen, which does the actual
 * archiving. The constructor fills the year field with the booking year of the current client and
 * wires the buttons: index 0 closes the dialog, index 1 starts erstellen. erstellen checks the
 * year itself before the call and leaves the dialog open afterwards, so several years can be
 * archived in a row.
 */
#include "clients/window/archivierung.h"

#include "clients/archiv.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/knopfenter.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Archivierung::Archivierung(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Archivierung"));
    setWindowTitle(QStringLiteral("Archivierung / Betriebsprüfung"));
    setModal(true);
    auto* raster = new QGridLayout(this);
    // The folder names are appended without a separator, so the text relies on DatenVerzeichnis
    // ending in one.
    const QString d = programm().DatenVerzeichnis;
    C1Elastic2 = new QLabel(this);
    C1Elastic2->setWordWrap(true);
    C1Elastic2->setText(QStringLiteral("Die Archivierung erzeugt für das gewählte Geschäftsjahr die jeweiligen Dateiausgaben, z. B. für eine "
                                       "Prüfung durch Betriebsprüfer.\n\nDie Dateien werden in den folgenden Ordnern erzeugt:\n\n")
                        + d + QStringLiteral("Archiv/  --> für interne Archivierungszwecke\n") + d
                        + QStringLiteral("Betriebsprüfung/ --> für eine Betriebsprüfung\n\nHinweis zur Betriebsprüfung nach GDPdU:\nDie erzeugten "
                                         "Datei(en) aus dem o.g. Ordner kopieren Sie zur Übergabe an den Betriebsprüfer auf einen Datenträger "
                                         "und weisen den Prüfer darauf hin, dass die Übernahme in IDEA als vordefiniertes Format MS-Access "
                                         "durchzuführen ist."));
    raster->addWidget(C1Elastic2, 0, 0, 1, 3);
    auto* jahrLabel = new QLabel(QStringLiteral("&Geschäftsjahr"), this);
    Geschaeftsjahr = new QLineEdit(this);
    Geschaeftsjahr->setObjectName(QStringLiteral("Geschaeftsjahr"));
    // The validator restricts typing but still lets unfinished input stand, such as an empty field
    // or "19"; erstellen therefore repeats the range check.
    Geschaeftsjahr->setValidator(new QIntValidator(1900, 2100, Geschaeftsjahr));
    Geschaeftsjahr->setToolTip(QStringLiteral("Das Archiv für dieses Jahr erzeugen"));
    Geschaeftsjahr->setText(QString::number(mandant().AktuellesBuchungsjahr));
    jahrLabel->setBuddy(Geschaeftsjahr);
    raster->addWidget(jahrLabel, 1, 0);
    raster->addWidget(Geschaeftsjahr, 1, 1);
    Command1[1] = new QPushButton(QStringLiteral("Archiv erstellen"), this);
    Command1[0] = new QPushButton(QStringLiteral("Abbruch"), this);
    raster->addWidget(Command1[1], 2, 1);
    raster->addWidget(Command1[0], 2, 2);
    for (QPushButton* b : Command1) {
        // Without this, Qt would let Enter in the year field press one of these buttons.
        b->setAutoDefault(false);
        ui::enterDrueckt(b);
    }
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, &Archivierung::erstellen);
}

void Archivierung::erstellen()
{
    bool ok = false;
    const int jahr = Geschaeftsjahr->text().trimmed().toInt(&ok);
    // An empty field fails through ok, while "19" converts and fails on the lower bound. Both 1900
    // and 2100 are accepted.
    if (!ok || jahr < 1900 || jahr > 2100) {
        ui::MsgBox(QStringLiteral("Bitte erst das Geschäftsjahr für die Archivierung einstellen!"));
        ui::fokusGeben(Geschaeftsjahr);
        return;
    }
    ArchivErstellen(jahr);
    Command1[0]->setFocus();
}
