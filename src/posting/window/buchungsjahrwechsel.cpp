/*
 * Shows the client's booking year and its month locks and moves the year up or down by one. m_jahr
 * holds the year shown, and the month boxes are compared with m_gezeigt, their state when last
 * read. Each button first hands over the locks, then changes m_jahr; nachAenderung passes the year
 * to the client object and the Mandant row, reloads the window and tells the rest of the program.
 * The locks must be handed over before that reload, because it overwrites the boxes.
 */
#include "posting/window/buchungsjahrwechsel.h"
#include "core/window/grafik.h"

#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/mitteilungen.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/com/label3d.h"
#include "platform/db/fehler.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/klartext.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/buchungsjahr.h"
#include "posting/opabfragen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BuchungsjahrWechsel::BuchungsjahrWechsel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Buchungsjahr einstellen"));
    auto* haupt = new QVBoxLayout(this);

    auto* kopf = new QGridLayout;
    const char* beschriftungen[] = {"Mandant:", "Suchname:", "Buchungsjahr:", "Erstes Buchungsjahr:", "Geschäftsjahr:"};
    // The values sit in sunken 3D labels, created by class id.
    QString fehler;
    const QVariantMap wertfeld{{QStringLiteral("BevelSize"), 1}, {QStringLiteral("BevelStyle"), 0},
                               {QStringLiteral("Alignment"), 0}, {QStringLiteral("Caption"), QString()}};
    for (int i = 0; i < 5; ++i) {
        // The address is passed only while fehler is still empty, so the first fault is kept and
        // five failing labels do not lead to five messages.
        Vx3dLabel1[i] = com::labelErzeugen(this, wertfeld, fehler.isEmpty() ? &fehler : nullptr);
        Vx3dLabel1[i]->setMinimumHeight(Vx3dLabel1[i]->fontMetrics().height() + 8);
        kopf->addWidget(new QLabel(QString::fromUtf8(beschriftungen[i]), this), i, 0);
        kopf->addWidget(Vx3dLabel1[i], i, 1);
    }
    haupt->addLayout(kopf);

    auto* knoepfe = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The index decides the action in Commask_Click: 0 closes, 1 raises the year, 2 lowers it.
        // The layout below puts 2 to the left of the year and 1 to the right.
        Commask[i] = new QPushButton(this);
        connect(Commask[i], &QPushButton::clicked, this, [this, i] { Commask_Click(i); });
        Commask[i]->installEventFilter(this);
    }
    Commask[0]->setText(QStringLiteral("Schließen"));
    Commask[1]->setIcon(GrafikSymbol(QStringLiteral("Pfeilrechts32.ico")));
    Commask[2]->setIcon(GrafikSymbol(QStringLiteral("Pfeillinks32.ico")));
    Vx3dLabel1[5] = com::labelErzeugen(this, {{QStringLiteral("FontStyle"), 1}, {QStringLiteral("Alignment"), 2},
                                              {QStringLiteral("Caption"), QString()}},
                                       fehler.isEmpty() ? &fehler : nullptr);
    QFont gross = Vx3dLabel1[5]->font();
    gross.setPointSize(gross.pointSize() * 2);
    gross.setBold(true);
    Vx3dLabel1[5]->setFont(gross);
    // Room for five digits in the enlarged font, so the buttons beside the year do not shift when
    // it changes.
    Vx3dLabel1[5]->setMinimumSize(QFontMetrics(gross).horizontalAdvance(QStringLiteral("00000")) + 8,
                                  QFontMetrics(gross).height() + 8);
    knoepfe->addWidget(Commask[2]);
    knoepfe->addWidget(Vx3dLabel1[5], 0, Qt::AlignCenter);
    knoepfe->addWidget(Commask[1]);
    haupt->addLayout(knoepfe);

    Vx3dCheck1 = new QCheckBox(QStringLiteral("mit Saldierung erhöhen"), this);
    connect(Vx3dCheck1, &QCheckBox::clicked, this,
            [] { posting::hilfeText(QStringLiteral("Bei der Erhöhung eine Saldierung vornehmen ein/aus")); });
    haupt->addWidget(Vx3dCheck1);

    auto* rahmen = new QGroupBox(QStringLiteral("Abgeschlossene Buchungsmonate"), this);
    auto* raster = new QGridLayout(rahmen);
    for (int i = 0; i < 12; ++i) {
        monat[i] = new QCheckBox(ZeitraumText(i + 1, true), rahmen);
        monat[i]->installEventFilter(this);
        // Fills two columns of six: month 8 has i = 7 and lands in row 1 of column 1, both counted
        // from 0.
        raster->addWidget(monat[i], i % 6, i / 6);
    }
    haupt->addWidget(rahmen);
    haupt->addWidget(Commask[0], 0, Qt::AlignRight);

    // If the table cannot be opened, m_data1 stays unset; the window still opens, and later uses
    // test for that.
    vb::weiterBeiFehler([&] {
        m_data1 = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Mandant"), db::dbOpenDynaset);
    });
    m_jahr = mandant().AktuellesBuchungsjahr;
    fensterAuffrischen();
    // The window works with plain labels in their place; the installation fault is told once.
    if (!fehler.isEmpty())
        ui::MsgBox(fehler, ui::vbExclamation);
}

// Indexed by month number, 1 to 12; element 0 stays false, so the array lines up with MonatSperren
// and m_gezeigt.
std::array<bool, 13> BuchungsjahrWechsel::gesperrt() const
{
    std::array<bool, 13> g{};
    for (int m = 1; m <= 12; ++m) g[m] = monat[m - 1]->isChecked();
    return g;
}

void BuchungsjahrWechsel::fensterAuffrischen()
{
    Commask[1]->setText(QStringLiteral("Erhöhen auf: ") + QString::number(m_jahr + 1));
    Commask[2]->setText(QStringLiteral("Zurücksetzen auf: ") + QString::number(m_jahr - 1));
    // Must come before the boxes are filled below, which take their state from zeitraum().
    MonatSperreLesen();
    const auto& z = zeitraum();
    Vx3dLabel1[4]->setProperty("Caption", z.GeschaeftsjahrBeginn.toString(QStringLiteral("MM.yyyy")) + QStringLiteral(" - ")
                                              + z.GeschaeftsjahrEnde.toString(QStringLiteral("MM.yyyy")));

    // Stays 0 when the first booking year is Null or cannot be read; lowering is then not held
    // back by it.
    int erstes = 0;
    if (m_data1) {
        vb::weiterBeiFehler([&] {
            // Fetches the row again, so that a year just written by nachAenderung, or changed
            // elsewhere, is what the labels show.
            m_data1.Requery();
            if (!m_data1.Eof()) {
                const auto text = [this](const char* feld) {
                    const QVariant v = m_data1.Fields(QString::fromLatin1(feld)).Value();
                    return vb::IsNull(v) ? QString() : vb::CStr(v);
                };
                Vx3dLabel1[0]->setProperty("Caption", text("MandantNr"));
                // The label reads "&" as its access key: the client's name keeps its "&" and adds no key.
                Vx3dLabel1[1]->setProperty("Caption", ui::alsBeschriftung(text("Suchname")));
                Vx3dLabel1[2]->setProperty("Caption", text("Buchungsjahr"));
                Vx3dLabel1[3]->setProperty("Caption", text("ErstesBuchungsjahr"));
                Vx3dLabel1[5]->setProperty("Caption", text("Buchungsjahr"));
                const QVariant e = m_data1.Fields(QStringLiteral("ErstesBuchungsjahr")).Value();
                erstes = vb::IsNull(e) ? 0 : vb::CInt(e);
            }
        });
    }
    // With a first year of 2020 the button works at 2021 and is disabled at 2020, so the year
    // cannot go below the first one.
    Commask[2]->setEnabled(m_jahr > erstes);
    for (int m = 1; m <= 12; ++m) monat[m - 1]->setChecked(z.MonatSperren[m]);
    // Taken from the same values as the boxes, so right after a refresh no month counts as changed
    // by the user.
    for (int m = 1; m <= 12; ++m) m_gezeigt[std::size_t(m)] = z.MonatSperren[m];
    ZeitraumSetzen(0);
}

void BuchungsjahrWechsel::sperrenSpeichern()
{
    // Both states are passed, because the difference between them is what the user changed. The
    // call names no year, so it belongs before nachAenderung switches the current one.
    posting::MonatSperrenSichern(gesperrt(), m_gezeigt);
}

void BuchungsjahrWechsel::nachAenderung()
{
    // Set before the refresh, which reads the period data and locks again and must find the new
    // year in place.
    mandant().AktuellesBuchungsjahr = m_jahr;
    if (m_data1) {
        try {
            m_data1.MoveFirst();
            m_data1.Edit();
            m_data1.Fields(QStringLiteral("Buchungsjahr")).setValue(m_jahr);
            m_data1.Update();
        } catch (const vb::NummerFehler&) {
            // Drops an edit left pending by the failed write, so the refresh that follows does not
            // meet a row still in edit mode.
            vb::weiterBeiFehler([&] {
                if (m_data1.EditMode() != db::dbEditNone) m_data1.CancelUpdate();
            });
        }
    }
    fensterAuffrischen();
    // Sent after the refresh, so receivers find both the client object and this window on the new
    // year.
    emit mitteilungen().buchungsjahrGewechselt(mandant().AktuellesBuchungsjahr);
    // Moves the focus off the year buttons, so another press of the space bar does not change the
    // year a second time.
    Commask[0]->setFocus();
}

void BuchungsjahrWechsel::Commask_Click(int index)
{
    switch (index) {
    case 0:
        sperrenSpeichern();
        // closeEvent refuses to close while this is false, so it is set before the dialog ends.
        m_geschlossen = true;
        QDialog::accept();
        MandantenlisteAktualisieren(mandant().AktuelleMandantNr, QString(), mandant().AktuellesBuchungsjahr);
        break;
    case 1:
        if (Vx3dCheck1->isChecked()) {
            // The locks travel with the carry-forward instead of through sperrenSpeichern. If it
            // returns false the year stays as it is, and nachAenderung merely reloads the window
            // for the old year.
            if (posting::SaldierungDurchfuehren(m_jahr, gesperrt(), m_gezeigt)) ++m_jahr;
        } else {
            sperrenSpeichern();
            ++m_jahr;
        }
        nachAenderung();
        break;
    case 2:
        // Saved while m_jahr still names the year whose boxes are on screen; afterwards they are
        // filled for the lower year.
        sperrenSpeichern();
        --m_jahr;
        nachAenderung();
        break;
    default:
        break;
    }
}

bool BuchungsjahrWechsel::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Only sets the status text for the control that gains the focus; the event itself goes on to
    // the base class and is not consumed.
    if (ereignis->type() == QEvent::FocusIn) {
        if (objekt == Commask[0]) posting::hilfeText(QStringLiteral("Abbruch u. Rückkehr zum Hauptmenü"));
        else if (objekt == Commask[1]) posting::hilfeText(QStringLiteral("Erhöht das Buchungsjahr um 1 Jahr"));
        else if (objekt == Commask[2]) posting::hilfeText(QStringLiteral("Vermindert das Buchungsjahr um 1 Jahr"));
        for (auto* box : monat)
            if (objekt == box) posting::hilfeText(QStringLiteral("Monatsperre für ") + box->text() + QStringLiteral(" ein/ausschalten"));
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void BuchungsjahrWechsel::keyPressEvent(QKeyEvent* ereignis)
{
    // F1: the dialog's help topic; consumed here.
    if (ereignis->key() == Qt::Key_F1) {
        ereignis->accept();
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

void BuchungsjahrWechsel::reject()
{
    // Esc answers "Schließen", which always saves the locks.
    Commask_Click(0);
}

void BuchungsjahrWechsel::closeEvent(QCloseEvent* ereignis)
{
    // Only "Schließen" closes the dialog.
    if (!m_geschlossen) {
        ereignis->ignore();
        return;
    }
    QDialog::closeEvent(ereignis);
}
