/*
 * Puts the print engine's questions and progress on screen as Qt dialogs and paints finished
 * documents on the default printer. The choice dialogs hand their result back through a reference
 * parameter and return false on cancel, leaving the caller's value as it was. The status box is
 * the one thing kept between calls: it is opened, fed with text and progress, which also reports a
 * cancel, and then closed. Printing, PDF and mail sit in the base class and do without that box.
 */
#include "platform/print/window/fensteroberflaeche.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include "platform/ui/dateidialog.h"
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/mail/window/mailfenster.h"
#include "platform/print/window/maler.h"
#include "platform/print/exporte.h"
#include "platform/ui/speicherziel.h"
#include "platform/print/typen.h"
#include "platform/print/window/designer.h"
#include "platform/print/window/vorschaufenster.h"

namespace druck {

namespace {

// Callers pass a plain QObject. If it is no widget, or null, the active window becomes the parent,
// so the dialog still opens above the program; without an active window it has no parent.
QWidget* fenster(QObject* o)
{
    if (auto* w = qobject_cast<QWidget*>(o)) return w;
    return QApplication::activeWindow();
}

QString filter(int projektart)
{
    const QString e = projektEndung(projektart);
    const QString name = projektart == LL_PROJECT_LIST ? QStringLiteral("Listen") : projektart == LL_PROJECT_CARD ? QStringLiteral("Karteikarten") : QStringLiteral("Etiketten");
    // The extension is listed in both cases because file names may be matched case-sensitively:
    // ABC gives "(*.ABC *.abc)".
    return QStringLiteral("%1-Reports (*.%2 *.%3)").arg(name, e, e.toLower());
}

}  // namespace

Statusbox::Statusbox(const QString& titel, QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("Statusbox"));
    setWindowTitle(titel);
    auto* l = new QVBoxLayout(this);
    Text = new QLabel(this);
    Text->setMinimumWidth(320);
    Fortschritt = new QProgressBar(this);
    Fortschritt->setRange(0, 100);
    Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    l->addWidget(Text);
    l->addWidget(Fortschritt);
    l->addWidget(Abbrechen, 0, Qt::AlignHCenter);
    connect(Abbrechen, &QPushButton::clicked, this, &Statusbox::reject);
}

void Statusbox::setText(const QString& text, int prozent)
{
    // Texts arrive with carriage returns as line breaks, while the label breaks at line feeds. The
    // replacement works on a copy, as the text is const.
    Text->setText(QString(text).replace(u'\r', u'\n'));
    // Values outside the range are clamped: 120 shows as 100, -5 as 0.
    Fortschritt->setValue(qBound(0, prozent, 100));
}

// Only notes the wish to cancel and leaves the box open, also for Esc and the close button. The
// caller learns of it from boxText and closes the box itself. The flag is not reset, so a cancel
// holds for the life of the box.
void Statusbox::reject()
{
    m_abgebrochen = true;
}

Ausgabedialog::Ausgabedialog(const QString& titel, const QString& text, const Ausgabeeinstellungen& e, QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("Ausgabeeinstellungen"));
    setWindowTitle(titel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(text, this));
    auto* ziel = new QGroupBox(QStringLiteral("Ausgabe auf"), this);
    auto* zl = new QVBoxLayout(ziel);
    Ziel = new QButtonGroup(this);
    // The button ids are the destination codes themselves, so checkedId can be returned as the
    // setting without translation.
    const QList<QPair<int, QString>> ziele{{ZielVorschau, QStringLiteral("&Bildschirm")}, {ZielDrucker, QStringLiteral("&Drucker")},
                                           {ZielExport, QStringLiteral("D&atei")}};
    for (const auto& [id, name] : ziele) {
        auto* r = new QRadioButton(name, ziel);
        Ziel->addButton(r, id);
        zl->addWidget(r);
    }
    // Fax has no button and is shown as the printer, so accepting the dialog returns the printer
    // instead. A code without a button falls back to the preview; thus one button is checked from
    // the start.
    if (auto* b = Ziel->button(e.ziel == ZielFax ? ZielDrucker : e.ziel)) b->setChecked(true);
    else Ziel->button(ZielVorschau)->setChecked(true);
    l->addWidget(ziel);
    auto* form = new QFormLayout;
    Kopien = new QSpinBox(this);
    Kopien->setRange(1, 999);
    // The spin box clamps to its range, so a setting of 0 copies appears as 1.
    Kopien->setValue(e.kopien);
    DruckerKopien = new QCheckBox(QStringLiteral("Der Drucker erstellt die Kopien"), this);
    DruckerKopien->setChecked(e.druckerKopien);
    Format = new QComboBox(this);
    Format->addItems({QStringLiteral("PDF"), QStringLiteral("XML"), QStringLiteral("RTF"), QStringLiteral("XLS")});
    // The list is not editable: a format that is not in it, even one differing only in case,
    // leaves the first entry, PDF, selected.
    Format->setCurrentText(e.exportformat);
    form->addRow(QStringLiteral("&Kopien:"), Kopien);
    form->addRow(QString(), DruckerKopien);
    form->addRow(QStringLiteral("&Exportformat:"), Format);
    l->addLayout(form);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbruch"));
    l->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Disabled fields keep their values, and einstellungen returns them whatever the destination.
    auto regeln = [this] {
        Kopien->setEnabled(Ziel->checkedId() == ZielDrucker);
        DruckerKopien->setEnabled(Ziel->checkedId() == ZielDrucker);
        Format->setEnabled(Ziel->checkedId() == ZielExport);
    };
    connect(Ziel, &QButtonGroup::idClicked, this, regeln);
    // idClicked comes only from clicks, not from setChecked above, so the starting state must be
    // set by hand.
    regeln();
}

Ausgabeeinstellungen Ausgabedialog::einstellungen() const
{
    // Filled by position: the order must stay that of the members in Ausgabeeinstellungen.
    return {Ziel->checkedId(), Kopien->value(), DruckerKopien->isChecked(), Format->currentText()};
}

bool Fensteroberflaeche::dateiWaehlen(QObject* eltern, const QString& titel, int projektart, bool neuErlaubt, QString& datei)
{
    const QFileInfo vorgabe(datei);
    // Only the folder of the name passed in is used; the name itself is not preselected.
    const auto dlg = ui::dateidialog(fenster(eltern), titel, vorgabe.absolutePath(), filter(projektart));
    dlg->setFileMode(neuErlaubt ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg->setDefaultSuffix(projektEndung(projektart));
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return false;
    datei = dlg->selectedFiles().first();
    return true;
}

// Returns 0 once the designer is closed, whether or not anything was saved.
int Fensteroberflaeche::designer(QObject* eltern, const QString&, int projektart, const QString& datei, const Definitionen& d)
{
    Designer dlg(datei, projektart, d, fenster(eltern));
    dlg.exec();
    return 0;
}

bool Fensteroberflaeche::optionen(QObject* eltern, const QString& titel, const QString& text, Ausgabeeinstellungen& e)
{
    Ausgabedialog dlg(titel, text, e, fenster(eltern));
    if (dlg.exec() != QDialog::Accepted) return false;
    e = dlg.einstellungen();
    return true;
}

void Fensteroberflaeche::boxOeffnen(QObject* eltern, const QString& titel)
{
    // Removes a box left from an earlier job, and with it that job's cancel flag. The QPointer
    // also turns null if the parent window destroys the box first.
    delete m_box;
    m_box = new Statusbox(titel, fenster(eltern));
    // Shown without exec, so the caller's work goes on; the box is drawn and clickable only when
    // events are processed, here and in boxText.
    m_box->show();
    QApplication::processEvents();
}

bool Fensteroberflaeche::boxText(const QString& text, int prozent)
{
    // Without a box nobody can cancel, so the answer is to carry on.
    if (!m_box) return true;
    m_box->setText(text, prozent);
    // Must come before the flag is read: a waiting click on Abbrechen is delivered here and so
    // counts in this very call.
    QApplication::processEvents();
    return !m_box->abgebrochen();
}

void Fensteroberflaeche::boxSchliessen()
{
    delete m_box;
}

int Druckflaeche::drucken(const Dokument& dok, int kopien, QObject*)
{
    if (QPrinterInfo::defaultPrinter().isNull()) return LL_ERR_NO_PRINTER;
    QPrinter drucker(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    drucker.setCopyCount(kopien);
    // Puts the origin at the corner of the paper instead of the printable area, so that layout
    // positions in mm count from the page edge.
    drucker.setFullPage(true);
    drucker.setPageSize(QPageSize(dok.format, QPageSize::Millimeter));
    drucker.setDocName(dok.titel);
    QPainter p;
    if (!p.begin(&drucker)) return LL_ERR_NO_PRINTER;
    // Dots per mm from dots per inch: at 600 dpi k is about 23.6, so a 100 mm line becomes about
    // 2362 dots.
    const double k = drucker.resolution() / 25.4;
    for (int i = 0; i < dok.seiten.size(); ++i) {
        // begin has already opened the first page; a new one is needed only from the second on.
        if (i > 0 && !drucker.newPage()) return LL_ERR_PRINTING;
        seiteMalen(p, dok.seiten[i], k);
    }
    return p.end() ? 0 : LL_ERR_PRINTING;
}

bool Druckflaeche::mailSenden(const Mail& m, QObject* eltern)
{
    mail::Nachricht n;
    n.an = mail::adressenZerlegen(m.an);
    n.betreff = m.betreff;
    n.text = m.text;
    n.anhang = m.datei;
    return mail::senden(n, m.mitDialog, fenster(eltern));
}

bool Druckflaeche::pdfSchreiben(const Dokument& dok, const QString& datei)
{
    // The namespace is needed: the bare name would find this method and call itself without end.
    return druck::pdfSchreiben(dok, datei);
}

bool Fensteroberflaeche::exportdateiWaehlen(QObject* eltern, const QString& format, QString& datei)
{
    // The spreadsheet is an xlsx workbook: a name typed without an extension gets ".XLSX", an old
    // ".xls" name is written as ".xlsx" (and the question whether to replace is asked about that).
    const bool tabelle = format.toUpper() == u"XLS";
    // For "XLS" the title and the filter's label keep the old name while the pattern is xlsx:
    // "XLS-Dateien (*.xlsx)". Other formats use their own name as extension.
    const QString endung = tabelle ? QStringLiteral("XLSX") : format.toUpper();
    const QString titel = QStringLiteral("Dateiexport ") + format + QStringLiteral("-Format");
    QString gewaehlt =
        ui::speicherzielWaehlen(fenster(eltern), titel, datei, format + QStringLiteral("-Dateien (*.") + endung.toLower() + u')', endung);
    if (tabelle) gewaehlt = ui::ersetzenErlaubt(gewaehlt, xlsxDateiname(gewaehlt), titel);
    // An empty name means that no file was settled on, so the caller's name stays.
    if (gewaehlt.isEmpty()) return false;
    datei = gewaehlt;
    return true;
}

int Fensteroberflaeche::vorschauZeigen(const QString& datei, QObject* eltern)
{
    Vorschaufenster f(datei, fenster(eltern));
    f.exec();
    return 0;
}

void fensteroberflaecheInstallieren()
{
    // Ownership passes to setOberflaeche; the one object serves later calls, which lets the status
    // box last from opening to closing.
    setOberflaeche(std::make_unique<Fensteroberflaeche>());
}

}  // namespace druck
