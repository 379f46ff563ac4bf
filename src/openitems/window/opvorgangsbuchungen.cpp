/*
 * Shows the bookings of one open item in a modal, read-only grid. The caller builds the window,
 * Daten turns the three search values into a query, and laden runs it and dresses the grid before
 * exec shows anything. F2 and Esc end in taste, whether the grid reports the key or the dialog
 * receives it. The flag m_gesichert is shared by closeEvent and the destructor, so that the
 * closing call of FensterPosition runs once.
 */
#include "openitems/window/opvorgangsbuchungen.h"
#include "core/window/grafik.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/rechner.h"
#include "gridkit/tabellendruck.h"
#include "platform/db/fehler.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"

namespace openitems {

OPVorgangsBuchungen::OPVorgangsBuchungen(QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("OPVorgangsBuchungen"));
    ui::hilfeKontext(this, 917);
    setWindowTitle(QStringLiteral("Buchungsaufteilung"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Data1 = new ui::Data(this);
    Data1->hide();
    TDBGrid1 = new ui::TDBGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setCaption(QStringLiteral("Buchungsanzeige in Eingabe-Reihenfolge"));
    TDBGrid1->setAllowUpdate(false);
    TDBGrid1->setMarqueeStyle(3);
    TDBGrid1->setColumnFooters(true);
    TDBGrid1->setDataSource(Data1);
    l->addWidget(TDBGrid1, 1);
    Statusband = new QLabel(this);
    Statusband->setObjectName(QStringLiteral("msb"));
    Statusband->setFrameShape(QFrame::StyledPanel);
    l->addWidget(Statusband);
    resize(640, 380);

    // KeyCode comes by reference: setting it to 0 marks a key that taste has dealt with as used
    // up. Other keys keep their code and stay with the grid.
    connect(TDBGrid1, &ui::TDBGrid::KeyDown, this, [this](int& KeyCode, int) {
        if (taste(KeyCode)) KeyCode = 0;
    });
    connect(TDBGrid1, &ui::TDBGrid::MouseUp, this, [this](int Button, int, float, float) {
        if (Button != ui::vbRightButton) return;
        // The title is read at the click, so the print gets the one laden set, with the item's
        // addition, and not the constructor's plain text.
        TabellenDruckPopup(TDBGrid1, windowTitle());
        TDBGrid1->setFocus();
    });
}

OPVorgangsBuchungen::~OPVorgangsBuchungen()
{
    // Covers a window destroyed without ever having received a close event; after closeEvent the
    // flag is set and nothing is repeated here.
    if (!m_gesichert) FensterPosition(this, true, false, 0);
}

void OPVorgangsBuchungen::Daten(const QString& OPSuchNr, const QString& OPSuchKonto, const QString& OPSuchKtoVorgArt, const QFont& Ft)
{
    m_ft = Ft;
    m_abfrage = OPVorgangsAbfrageBilden(OPSuchNr, OPSuchKonto, OPSuchKtoVorgArt);
    laden();
}

void OPVorgangsBuchungen::laden()
{
    setFont(m_ft);
    if (const QIcon icon = GrafikSymbol(QStringLiteral("OPAufteilung32.ico")); !icon.isNull()) setWindowIcon(icon);
    setWindowTitle(QStringLiteral("Buchungsaufteilung für: ") + m_abfrage.Titelzusatz);
    FensterPosition(this, false, false, 90);
    // A query that fails leaves the list empty; nothing is said.
    vb::weiterBeiFehler([&] {
        Data1->setRecordset(mandant().Hauptdatenbank.OpenRecordset(m_abfrage.AbfrageSQL, db::dbOpenDynaset, db::dbReadOnly));
    });
    TDBGrid1->ReBind();
    const db::Recordset rs = Data1->Recordset();
    // When OpenRecordset fails, setRecordset is not reached either. Without a recordset there are
    // no fields to build columns or sums from, but font and row stripes below are set all the
    // same.
    if (!rs.isNothing()) {
        QString feld, richtung;
        GridSpaltenEinrichten(1101, rs, TDBGrid1, feld, richtung, false, false, 0);
        SpaltenSummenRecordset(rs, TDBGrid1);
    }
    TDBGrid1->setFont(m_ft);
    TDBGrid1->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
}

bool OPVorgangsBuchungen::taste(int t)
{
    switch (t) {
    case ui::vbKeyF2: {
        // The calculator takes the focus, so the widget that had it is remembered and gets it
        // back. It is null when no widget of the application had the focus.
        QWidget* vorher = QApplication::focusWidget();
        gridkit::RechnerAufrufen(this, false);
        if (vorher) vorher->setFocus();
        QCoreApplication::processEvents();
        return true;
    }
    case ui::vbKeyEscape:
        close();
        return true;
    default:
        return false;
    }
}

void OPVorgangsBuchungen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Statusband->setText(QStringLiteral("Blättern in den ermittelten Buchungen, Abbruch<ESC>"));
    TDBGrid1->setFocus();
}

void OPVorgangsBuchungen::keyPressEvent(QKeyEvent* e)
{
    // Translates Qt's key codes into those taste expects. Any other key becomes 0 and goes to
    // QDialog; Esc is caught before that, so that it ends in close() and thus in closeEvent.
    const int code = e->key() == Qt::Key_F2 ? ui::vbKeyF2 : e->key() == Qt::Key_Escape ? ui::vbKeyEscape : 0;
    if (code && taste(code)) return;
    QDialog::keyPressEvent(e);
}

void OPVorgangsBuchungen::closeEvent(QCloseEvent* e)
{
    if (!m_gesichert) FensterPosition(this, true, false, 0);
    // Set before processEvents, which may deliver further events to this window: a second close
    // arriving there must not run FensterPosition again.
    m_gesichert = true;
    QCoreApplication::processEvents();
    QDialog::closeEvent(e);
}

void OPVorgangsBuchungenZeigen(QWidget* eltern, const QString& OPSuchNr, const QString& OPSuchKonto, const QString& OPSuchKtoVorgArt,
                               const QFont& schrift)
{
    OPVorgangsBuchungen f(eltern);
    f.Daten(OPSuchNr, OPSuchKonto, OPSuchKtoVorgArt, schrift);
    f.exec();
}

}  // namespace openitems
