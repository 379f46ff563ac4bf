/*
 * Lets the user pick a bank-transfer database and sender, checks the payment list against them and
 * exports it. The constructor builds the widgets and restores the saved choices; Daten() must
 * follow before the window is shown, as it supplies the list and opens the database. Opening a
 * database refills the sender list and ends in ZahlungenPruefen(), which alone decides whether the
 * export button is enabled; a change of sender or check option runs it again. Every way of leaving
 * only hides the window, and the destructor closes the database and saves the choices.
 */
#include "openitems/window/dtadirektexport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/dateidialog.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/vb/fehler.h"

namespace openitems {

namespace {

// One chooser shared by all windows of this class, created on first use. While it is empty,
// auswaehlen() falls back to ui::dateiWaehlen().
DTADirektExport::DateiAuswahl& dateiAuswahl()
{
    static DTADirektExport::DateiAuswahl a;
    return a;
}

} // namespace

void DTADirektExport::setDateiAuswahl(DateiAuswahl auswahl) { dateiAuswahl() = std::move(auswahl); }

DTADirektExport::DTADirektExport(QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("DTADirektExport"));
    ui::hilfeKontext(this, 913);
    setWindowTitle(QStringLiteral("Export nach QX-DTA"));
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* haupt = new QVBoxLayout(this);

    auto* innen = new QGroupBox(QStringLiteral("Aktuell eingestellte QX-DTA-Datenbank / Absender-Angaben"), this);
    auto* il = new QGridLayout(innen);
    DTADatenbank = new QLabel(innen);
    DTADatenbank->setObjectName(QStringLiteral("DTADatenbank"));
    DTADatenbank->setFrameShape(QFrame::Panel);
    DTADatenbank->setFrameShadow(QFrame::Sunken);
    il->addWidget(DTADatenbank, 0, 0, 1, 2);
    AbsenderNr = new QComboBox(innen);
    AbsenderNr->setObjectName(QStringLiteral("AbsenderNr"));
    AbsenderNr->setToolTip(QStringLiteral("Absender auswählen"));
    AbsenderNr->setProperty("hilfetext", QStringLiteral("Auswahl des Absenders aus QX-DTA"));
    auto* absLabel = new QLabel(QStringLiteral("Eingestellter &Absender"), innen);
    absLabel->setBuddy(AbsenderNr);
    il->addWidget(absLabel, 1, 0);
    il->addWidget(AbsenderNr, 1, 1);
    il->setColumnStretch(1, 1);
    haupt->addWidget(innen);

    BLZPruefen = new QCheckBox(QStringLiteral("&BLZ vor Export prüfen"), this);
    BLZPruefen->setObjectName(QStringLiteral("BLZPruefen"));
    BLZPruefen->setToolTip(QStringLiteral("Bankleitzahl vor dem Export prüfen"));
    ZahlungPruefen = new QCheckBox(QStringLiteral("&Zahlungsdaten vor Export prüfen"), this);
    ZahlungPruefen->setObjectName(QStringLiteral("ZahlungPruefen"));
    ZahlungPruefen->setToolTip(QStringLiteral("Vor einem Export die Daten prüfen"));
    auto* boxen = new QHBoxLayout;
    boxen->addWidget(BLZPruefen);
    boxen->addWidget(ZahlungPruefen);
    boxen->addStretch();
    haupt->addLayout(boxen);

    Statusanzeige = new QLabel(this);
    Statusanzeige->setObjectName(QStringLiteral("Statusanzeige"));
    Statusanzeige->setFrameShape(QFrame::Panel);
    Statusanzeige->setFrameShadow(QFrame::Sunken);
    Statusanzeige->setMinimumHeight(fontMetrics().height() * 6);
    Statusanzeige->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    haupt->addWidget(Statusanzeige, 1);

    auto* knoepfe = new QHBoxLayout;
    const char* texte[3] = {"Abbruch", "&Export durchführen", "Auswählen..."};
    const char* tipps[3] = {"Abbruch ohne speichern", "Exportiert die Angaben nach QX-DTA", "Auswahl der QX-DTA-Datenbank"};
    // The indices are fixed by the handlers: 0 cancels, 1 exports, 2 chooses the database.
    // Creation order also sets the tab order, so Tab runs 0, 1, 2 although the row shows 2, 1, 0.
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(texte[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setToolTip(QString::fromUtf8(tipps[i]));
        // A QDialog would otherwise let Enter press an auto-default button while the focus is
        // elsewhere.
        Command1[i]->setAutoDefault(false);
        ui::enterDrueckt(Command1[i]);
    }
    knoepfe->addWidget(Command1[2]);
    knoepfe->addStretch();
    knoepfe->addWidget(Command1[1]);
    knoepfe->addWidget(Command1[0]);
    haupt->addLayout(knoepfe);

    Statusband = new QLabel(this);
    Statusband->setObjectName(QStringLiteral("msb"));
    Statusband->setFrameShape(QFrame::StyledPanel);
    haupt->addWidget(Statusband);

    connect(Command1[0], &QPushButton::clicked, this, [this] { hide(); });
    connect(Command1[1], &QPushButton::clicked, this, &DTADirektExport::exportieren);
    connect(Command1[2], &QPushButton::clicked, this, &DTADirektExport::auswaehlen);
    connect(AbsenderNr, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Refilling the list changes the index too, and clear() reports -1; neither is a choice by
        // the user and must not replace m_absender.
        if (m_fuellen || i < 0) return;
        m_absender = AbsenderNr->itemData(i).toInt();
        if (m_aktiviert) ZahlungenPruefen(true);
    });
    // clicked comes from the user alone, toggled would also fire for the setChecked() calls that
    // restore the settings below.
    for (QCheckBox* c : {BLZPruefen, ZahlungPruefen})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (m_aktiviert) ZahlungenPruefen(true);
        });
    for (QWidget* w : {static_cast<QWidget*>(AbsenderNr), static_cast<QWidget*>(BLZPruefen), static_cast<QWidget*>(ZahlungPruefen),
                       static_cast<QWidget*>(Command1[0]), static_cast<QWidget*>(Command1[1]), static_cast<QWidget*>(Command1[2])})
        w->installEventFilter(this);

    ui::Sanduhr sanduhr;
    BLZPruefen->setChecked(EinstellungLesen(QStringLiteral("DTADirektBLZPrüfen"), QStringLiteral("1")).toInt() != 0);
    ZahlungPruefen->setChecked(EinstellungLesen(QStringLiteral("DTADirektZahlungPrüfen"), QStringLiteral("0")).toInt() != 0);
    m_pfad = mandant().DTADatenbankPfad;
    // With no saved sender the empty default converts to 0, which ZahlungenPruefen() accepts,
    // since it rejects only negative numbers.
    m_absender = EinstellungLesen(QStringLiteral("DTADirektAbsender"), QString()).toInt();
    resize(560, 320);
}

DTADirektExport::~DTADirektExport() { entladen(); }

void DTADirektExport::Daten(const QFont& mFt, const db::Recordset& mRS)
{
    // The list has to be in place before the database is opened, because opening ends in a check
    // that reads m_rs.
    m_rs = mRS.isNothing() ? db::Recordset() : mRS.Clone();
    setFont(mFt);
    DTADatenbankOeffnen();
}

void DTADirektExport::DTADatenbankOeffnen()
{
    if (!m_bank.datenbank.isNothing()) m_bank.datenbank.Close();
    m_bank = dta::oeffnen(m_pfad, m_absender);
    // Without this flag the first addItem() after clear() would make row 0 current, and the
    // handler would overwrite m_absender with the first sender's number.
    m_fuellen = true;
    AbsenderNr->clear();
    for (const auto& a : m_bank.absender) AbsenderNr->addItem(a.text, a.nr);
    AbsenderNr->setCurrentIndex(m_bank.auswahl);
    m_fuellen = false;
    AbsenderNr->setEnabled(!m_bank.datenbank.isNothing());
    DTADatenbank->setText(m_bank.zustand);
    ZahlungenPruefen(true);
}

// Runs the chosen checks, shows their report and enables the export only if they permit it and the
// sender number is not negative. With fokus set, a permitted export also gets the focus, but only
// in a visible window; for the first showing showEvent() places it.
void DTADirektExport::ZahlungenPruefen(bool fokus)
{
    const dta::Pruefung p = dta::pruefen(m_rs, m_bank.datenbank, BLZPruefen->isChecked(), ZahlungPruefen->isChecked());
    QString text = p.text();
    // The report separates its lines with carriage returns; the label needs line feeds to break
    // them.
    Statusanzeige->setText(text.replace(u'\r', u'\n'));
    const bool frei = p.erlaubt && m_absender >= 0;
    Command1[1]->setEnabled(frei);
    if (frei && fokus && isVisible()) Command1[1]->setFocus();
}

void DTADirektExport::auswaehlen()
{
    QString start;
    // The chooser starts at the current database if that file exists, else at the default path if
    // that exists, else in the parent directory of the program's data directory.
    if (!m_pfad.isEmpty() && DateiVorhanden(m_pfad)) start = m_pfad;
    else if (DateiVorhanden(dta::vorgabePfad())) start = dta::vorgabePfad();
    else start = VerzeichnisVon(programm().DatenVerzeichnis);
    const QString titel = QStringLiteral("Bitte wählen Sie die QX-DTA-Datenbank aus");
    const QString filter = QStringLiteral("QX-DTA-Datenbank (QXDTA.MDB)");
    const QString datei = dateiAuswahl() ? dateiAuswahl()(this, titel, filter, start)
                                         : ui::dateiWaehlen(this, titel, start, filter);
    // An empty path means nothing was chosen: the open database, the sender and the stored path
    // stay as they are.
    if (datei.isEmpty()) return;
    m_pfad = datei;
    DTADatenbankOeffnen();
    // The next window's constructor reads the path from here, so the choice carries over within
    // the session.
    mandant().DTADatenbankPfad = m_pfad;
    EinstellungSchreiben(QStringLiteral("QX-DTA-Datenbank"), m_pfad);
}

void DTADirektExport::exportieren()
{
    const auto fehler = dta::exportieren(m_bank.datenbank, m_rs, m_absender);
    // After an error the window stays open with its choices, so the user can change them and try
    // again; only success hides it, which also ends exec().
    if (fehler) {
        ui::MsgBox(fehler->meldung(), ui::vbOKOnly);
        return;
    }
    hide();
}

void DTADirektExport::entladen()
{
    // A second call must do nothing, or it would close the database again.
    if (m_entladen) return;
    m_entladen = true;
    // Errors in closing are held back here: the settings below are still written, and no exception
    // leaves the destructor.
    if (!m_bank.datenbank.isNothing()) vb::weiterBeiFehler([&] { m_bank.datenbank.Close(); });
    m_rs = db::Recordset();
    EinstellungSchreiben(QStringLiteral("DTADirektAbsender"), QString::number(m_absender));
    EinstellungSchreiben(QStringLiteral("DTADirektBLZPrüfen"), BLZPruefen->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    EinstellungSchreiben(QStringLiteral("DTADirektZahlungPrüfen"), ZahlungPruefen->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void DTADirektExport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first showing sets the focus. From then on m_aktiviert lets the handlers of the
    // sender and the check boxes rerun the checks.
    if (m_aktiviert) return;
    m_aktiviert = true;
    // A disabled sender list means that no database is open, so choosing one is the next step.
    if (!AbsenderNr->isEnabled()) Command1[2]->setFocus();
    else if (Command1[1]->isEnabled()) Command1[1]->setFocus();
}

void DTADirektExport::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Focus events only update the help line and are passed on. Enter in the sender list or a check
// box acts as Tab and is consumed; the buttons are left out, so Enter can press them.
bool DTADirektExport::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::FocusIn && w) {
        const QString hilfe = w->property("hilfetext").toString();
        // The sender list has a hilfetext of its own, which wins; the check boxes and buttons have
        // none and show their tooltip.
        Statusband->setText(hilfe.isEmpty() ? w->toolTip() : hilfe);
    } else if (e->type() == QEvent::KeyPress && (o == AbsenderNr || o == BLZPruefen || o == ZahlungPruefen)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void DTADirektExportZeigen(QWidget* eltern, const QFont& schrift, const db::Recordset& zahlungen)
{
    // The window lives only for this call: its destructor saves sender and check options as soon
    // as exec() has returned.
    DTADirektExport f(eltern);
    f.Daten(schrift, zahlungen);
    f.exec();
}

}  // namespace openitems
