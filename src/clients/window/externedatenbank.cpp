/*
 * Lets the user pick the database of another program and keeps its path as a setting, in one of
 * two modes chosen through Daten(). The constructor builds the widgets and ends with laden(),
 * which takes the texts, the checked option and the shown path from the mode and from mandant().
 * auswaehlen() puts a new path only into the label Verbindungsinfo, and ok() stores what that
 * label holds, so leaving with "Abbruch" changes no setting. The file chooser is shared by all
 * instances of the dialog.
 */
#include "clients/window/externedatenbank.h"
#include "core/window/grafik.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"

#include "platform/ui/dateidialog.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One chooser for the whole process, created at the first call. It is handed out by reference so
// that setDateiwahl() can assign to it and later calls of auswaehlen() use the new one.
ExterneDatenbank::Dateiwahl& dateiwahl()
{
    static ExterneDatenbank::Dateiwahl w = [](QWidget* owner, const QString& titel, const QString& beschreibung,
                                              const QString& muster, const QString& ordner) {
        // The description from auswaehlen() already ends with the pattern; the one in parentheses
        // after a space gives the form of a Qt name filter, for example
        // "QX-DTA-Datenbank(QXDTA.MDB) (QXDTA.MDB)".
        return ui::dateiWaehlen(owner, titel, ordner, beschreibung + QStringLiteral(" (") + muster + QStringLiteral(")"));
    };
    return w;
}

// A label breaks its lines at "\n" only; a carriage return would run them together.
const QString kZeile = QStringLiteral("\n");

} // namespace

// Must not be given an empty function: auswaehlen() calls the chooser without testing it, and
// std::function would throw std::bad_function_call.
void ExterneDatenbank::setDateiwahl(Dateiwahl wahl) { dateiwahl() = std::move(wahl); }

ExterneDatenbank::ExterneDatenbank(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExterneDatenbank"));
    ui::hilfeKontext(this, [this] { return m_dta ? 640 : 630; });
    setModal(true);
    setWindowIcon(GrafikSymbol(QStringLiteral("Datenlaufwerk32.ico")));
    auto* aussen = new QVBoxLayout(this);

    C1Elastic2 = new QLabel(this);
    C1Elastic2->setObjectName(QStringLiteral("C1Elastic2"));
    C1Elastic2->setWordWrap(true);
    aussen->addWidget(C1Elastic2);

    auto* art = new QGroupBox(QStringLiteral("Verbindungsart:"), this);
    auto* a = new QVBoxLayout(art);
    for (size_t i = 0; i < SSDBOptSet1.size(); ++i) {
        SSDBOptSet1[i] = new QRadioButton(art);
        a->addWidget(SSDBOptSet1[i]);
        // Changing the choice toggles two buttons, the one left and the one taken; asking option()
        // afresh each time makes the state right after the last signal. Command1[2] is created
        // further down, which works because no button gets checked before laden() runs.
        connect(SSDBOptSet1[i], &QRadioButton::toggled, this, [this] { Command1[2]->setEnabled(option() > 0); });
    }
    aussen->addWidget(art);

    auto* aktuell = new QGroupBox(QStringLiteral("Aktuell eingestellte Verbindung zu dieser Datenbank:"), this);
    auto* v = new QHBoxLayout(aktuell);
    Verbindungsinfo = new QLabel(aktuell);
    Verbindungsinfo->setObjectName(QStringLiteral("Verbindungsinfo"));
    Verbindungsinfo->setToolTip(QStringLiteral("eingestellte externe Datenbank"));
    Verbindungsinfo->setFrameShape(QFrame::Panel);
    Verbindungsinfo->setFrameShadow(QFrame::Sunken);
    Verbindungsinfo->setMinimumWidth(320);
    v->addWidget(Verbindungsinfo, 1);
    Command1[2] = new QPushButton(QStringLiteral("Auswählen..."), aktuell);
    Command1[2]->setToolTip(QStringLiteral("Auswahl der externen Datenbank"));
    v->addWidget(Command1[2]);
    aussen->addWidget(aktuell);

    auto* leiste = new QHBoxLayout;
    leiste->addStretch(1);
    Command1[1] = new QPushButton(QStringLiteral("OK"), this);
    Command1[1]->setToolTip(QStringLiteral("Einstellung speichern"));
    Command1[0] = new QPushButton(QStringLiteral("Abbruch"), this);
    Command1[0]->setToolTip(QStringLiteral("Einstellung nicht ändern"));
    leiste->addWidget(Command1[1]);
    leiste->addWidget(Command1[0]);
    aussen->addLayout(leiste);
    for (QPushButton* b : Command1) {
        b->setAutoDefault(false);
        ui::enterDrueckt(b);
    }

    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, &ExterneDatenbank::ok);
    connect(Command1[2], &QPushButton::clicked, this, &ExterneDatenbank::auswaehlen);
    laden();
}

// Runs laden() again for the new mode, so a path or option picked before this call is lost.
void ExterneDatenbank::Daten(bool dta)
{
    m_dta = dta;
    laden();
}

// The index of the checked button is the connection type itself. With no button checked the result
// is 0 as well, the same as no connection.
int ExterneDatenbank::option() const
{
    for (size_t i = 0; i < SSDBOptSet1.size(); ++i)
        if (SSDBOptSet1[i]->isChecked()) return int(i);
    return 0;
}

void ExterneDatenbank::laden()
{
    const auto& m = mandant();
    int start = 0;
    if (m_dta) {
        setWindowTitle(QStringLiteral("Verbindung zu QX-DTA einstellen"));
        SSDBOptSet1[0]->setText(QStringLiteral("Keine Verbindung"));
        SSDBOptSet1[1]->setText(QStringLiteral("Verbindung nach QX-DTA für Windows"));
        SSDBOptSet1[2]->hide();
        // This mode has no connection type of its own: a path that is not empty means option 1.
        // With the third button hidden, option() gives 0 or 1 here.
        start = m.DTADatenbankPfad.isEmpty() ? 0 : 1;
        Verbindungsinfo->setText(m.DTADatenbankPfad);
        C1Elastic2->setText(QStringLiteral("Hinweis: ") + kZeile + QStringLiteral("Hiermit stellen Sie ein, wo sich die externe Datenbank von QX-DTA befindet.")
                            + kZeile + kZeile
                            + QStringLiteral("Wählen Sie dazu zuerst die Verbindungsart aus und anschließend über 'Auswählen...' die jeweilige QX-DTA-Datenbank.")
                            + kZeile + QStringLiteral("Mit 'OK' wird die Einstellung gespeichert, mit 'Abbruch' wird die Einstellung nicht geändert."));
        // The key under which ok() writes. It has to change with the mode, or the path of one
        // database would land in the setting of the other.
        m_schluessel = QStringLiteral("QX-DTA-Datenbank");
    } else {
        setWindowTitle(QStringLiteral("Externe Datenbank einstellen"));
        SSDBOptSet1[0]->setText(QStringLiteral("Keine Verbindung"));
        SSDBOptSet1[1]->setText(QStringLiteral("Verbindung zu QX-Buch"));
        SSDBOptSet1[2]->setText(QStringLiteral("Verbindung zu QX-Kasse"));
        SSDBOptSet1[2]->show();
        // Only 1 and 2 have a button of their own. Any other stored value, say 5, becomes 0, which
        // also keeps the index used below inside the array.
        start = (m.Verbindungsart == 1 || m.Verbindungsart == 2) ? m.Verbindungsart : 0;
        Verbindungsinfo->setText(m.VerbindungsDBPfad);
        C1Elastic2->setText(QStringLiteral("Hinweis: Hiermit stellen Sie ein, aus welcher externen Datenbank von QX-Buch oder QX-Kasse die "
                                           "Kontenwerte ermittelt werden sollen.")
                            + kZeile
                            + QStringLiteral("Wählen Sie dazu zuerst die Verbindungsart aus und anschließend über 'Auswählen...' die jeweilige "
                                             "Mandanten-Datenbank. Im Dateinamen ist dabei jeweils die Mandanten-Nummer enthalten.")
                            + kZeile + QStringLiteral("Mit 'OK' wird die Einstellung gespeichert, mit 'Abbruch' wird die Einstellung nicht geändert."));
        m_schluessel = QStringLiteral("QXVerbindungsDatenbank");
    }
    SSDBOptSet1[size_t(start)]->setChecked(true);
    // Needed besides the toggled signal: setChecked() on a button that is already checked sends
    // none.
    Command1[2]->setEnabled(option() > 0);
}

void ExterneDatenbank::auswaehlen()
{
    QString titel, beschreibung, muster, vorgabe;
    if (m_dta) {
        titel = QStringLiteral("Verbindung nach QX-DTA einstellen");
        muster = QStringLiteral("QXDTA.MDB");
        beschreibung = QStringLiteral("QX-DTA-Datenbank(") + muster + QStringLiteral(")");
        const QString ordner = QStringLiteral("C:\\Programme\\QX-DTA für Windows\\");
        // The folder is proposed only when DateiVorhanden() reports the pattern there. Otherwise
        // vorgabe stays empty and the data folder is used below.
        if (DateiVorhanden(ordner + muster)) vorgabe = ordner;
    } else {
        titel = QStringLiteral("Externe Datenbank einstellen");
        // Anything but 1 counts as the cash book; the button leading here is disabled for 0, so
        // that leaves 2.
        const bool buch = option() == 1;
        muster = buch ? QStringLiteral("QXBU*.MDB") : QStringLiteral("QXKA*.MDB");
        beschreibung = (buch ? QStringLiteral("QX-Buch-Mandant(") : QStringLiteral("QX-Kasse-Mandant(")) + muster + QStringLiteral(")");
        const QString ordner = buch ? QStringLiteral("C:\\QXBUWIN\\") : QStringLiteral("C:\\QXKAWIN\\");
        if (DateiVorhanden(ordner + muster)) vorgabe = ordner;
    }
    const QString gezeigt = Verbindungsinfo->text();
    // The folder of the path already shown comes first, then the proposed one, and last the
    // program's data folder.
    QString start = !gezeigt.isEmpty() ? VerzeichnisVon(gezeigt) : vorgabe;
    if (start.isEmpty()) start = programm().DatenVerzeichnis;
    const QString gewaehlt = dateiwahl()(this, titel, beschreibung, muster, start);
    if (gewaehlt.isEmpty()) return;
    // The open client is no other program's database. Read as one at every opening of the client,
    // and on every workstation that opens it, it would only ever give back this client's own values.
    if (AktuelleMandantenDatei(gewaehlt)) {
        ui::MsgBox(QStringLiteral("Eine Verbindung zur aktuellen Mandanten-Datenbank ist\rleider nicht möglich! Bitte wählen Sie eine "
                                  "andere Datenbank aus."));
        return;
    }
    // Nothing is stored yet; the label carries the path until ok() reads it.
    Verbindungsinfo->setText(gewaehlt);
}

void ExterneDatenbank::ok()
{
    // Without a connection an empty path is written; laden() reads an empty transfer database path
    // back as option 0.
    if (option() == 0) Verbindungsinfo->clear();
    const QString pfad = Verbindungsinfo->text();
    // A setting that cannot be written is skipped, as every step of this dialog.
    EinstellungSchreiben(m_schluessel, pfad);
    // laden() takes the path from this field, not from the setting, so a dialog opened later would
    // otherwise still show the old one.
    if (m_dta) mandant().DTADatenbankPfad = pfad;
    accept();
}
