/*
 * Shows a PDF held in memory page by page, and prints or saves it. The constructor reads the file,
 * builds the toolbar and ends by showing the first page. The page and zoom buttons all go through
 * zeigeSeite, which clamps the page number, renders the page and brings the buttons up to date.
 * drucken renders the same Poppler document again at the printer's resolution, while speichern
 * writes the bytes that were read and not a rendering.
 */
#include "platform/print/window/vorschaufenster.h"
#include "platform/datei/ausgabedatei.h"
#include "platform/ui/druckerwahl.h"
#include "platform/ui/meldung.h"
#include "platform/ui/speicherziel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <poppler-qt6.h>

namespace druck {

namespace {

QToolButton* knopf(QWidget* eltern, QHBoxLayout* l, const QString& text, const QString& tipp, const char* name)
{
    auto* b = new QToolButton(eltern);
    b->setText(text);
    b->setToolTip(tipp);
    b->setObjectName(QLatin1String(name));
    l->addWidget(b);
    return b;
}

}  // namespace

Vorschaufenster::Vorschaufenster(const QString& datei, QWidget* eltern)
    : QDialog(eltern)
    , m_datei(datei)
{
    setObjectName(QStringLiteral("Vorschaufenster"));
    setWindowTitle(QStringLiteral("Vorschau - ") + QFileInfo(datei).fileName());
    // Read once, without waiting on a pipe laid under its name (the preview lies in the program
    // folder the office shares); the copy saved is what is shown.
    m_inhalt = datei::ohneWartenLesen(datei).value_or(QByteArray());
    // Empty content leaves m_dok null, as does data Poppler cannot parse; geladen and seitenzahl
    // turn that into zero pages.
    if (!m_inhalt.isEmpty()) m_dok = Poppler::Document::loadFromData(m_inhalt);
    if (m_dok) {
        m_dok->setRenderHint(Poppler::Document::Antialiasing);
        m_dok->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    auto* l = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    ErsteSeite = knopf(this, leiste, QStringLiteral("|<"), QStringLiteral("Erste Seite"), "ErsteSeite");
    SeiteZurueck = knopf(this, leiste, QStringLiteral("<"), QStringLiteral("Vorige Seite"), "SeiteZurueck");
    Seitenanzeige = new QLabel(this);
    Seitenanzeige->setObjectName(QStringLiteral("Seitenanzeige"));
    leiste->addWidget(Seitenanzeige);
    SeiteVor = knopf(this, leiste, QStringLiteral(">"), QStringLiteral("Nächste Seite"), "SeiteVor");
    LetzteSeite = knopf(this, leiste, QStringLiteral(">|"), QStringLiteral("Letzte Seite"), "LetzteSeite");
    leiste->addSpacing(12);
    Verkleinern = knopf(this, leiste, QStringLiteral("-"), QStringLiteral("Verkleinern"), "Verkleinern");
    Vergroessern = knopf(this, leiste, QStringLiteral("+"), QStringLiteral("Vergrößern"), "Vergroessern");
    leiste->addSpacing(12);
    Drucken = knopf(this, leiste, QStringLiteral("Drucken"), QStringLiteral("Die Seiten drucken"), "Drucken");
    Speichern = knopf(this, leiste, QStringLiteral("Speichern"), QStringLiteral("Eine Kopie als PDF-Datei speichern"), "Speichern");
    leiste->addStretch();
    l->addLayout(leiste);
    m_flaeche = new QScrollArea(this);
    m_flaeche->setAlignment(Qt::AlignHCenter);
    m_flaeche->setBackgroundRole(QPalette::Dark);
    Bild = new QLabel;
    Bild->setObjectName(QStringLiteral("Bild"));
    m_flaeche->setWidget(Bild);
    l->addWidget(m_flaeche, 1);
    // The handlers pass page numbers unchecked: zeigeSeite brings -1 or a number past the end back
    // into range.
    connect(ErsteSeite, &QToolButton::clicked, this, [this] { zeigeSeite(0); });
    connect(SeiteZurueck, &QToolButton::clicked, this, [this] { zeigeSeite(m_seite - 1); });
    connect(SeiteVor, &QToolButton::clicked, this, [this] { zeigeSeite(m_seite + 1); });
    connect(LetzteSeite, &QToolButton::clicked, this, [this] { zeigeSeite(seitenzahl() - 1); });
    connect(Vergroessern, &QToolButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(Verkleinern, &QToolButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });
    connect(Drucken, &QToolButton::clicked, this, &Vorschaufenster::drucken);
    connect(Speichern, &QToolButton::clicked, this, &Vorschaufenster::speichern);
    resize(820, 980);
    zeigeSeite(0);
}

// Defined here because the header only forward-declares Poppler::Document, and deleting the object
// in the unique_ptr needs the complete type.
Vorschaufenster::~Vorschaufenster() = default;

// A document locked by a password does load, but its pages cannot be rendered, so it counts as not
// loaded.
bool Vorschaufenster::geladen() const
{
    return m_dok && !m_dok->isLocked();
}

int Vorschaufenster::seitenzahl() const
{
    return geladen() ? m_dok->numPages() : 0;
}

// Seven steps up from 1.0 would give about 4.77 and are held at 4.0; the next step down starts
// there and gives 3.2.
void Vorschaufenster::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 4.0);
    zeigeSeite(m_seite);
}

void Vorschaufenster::zeigeSeite(int seite)
{
    const int n = seitenzahl();
    m_seite = qBound(0, seite, qMax(0, n - 1));
    Seitenanzeige->setText(n ? QStringLiteral("Seite %1 von %2").arg(m_seite + 1).arg(n)
                             : QStringLiteral("Die Vorschaudatei kann nicht gelesen werden."));
    ErsteSeite->setEnabled(m_seite > 0);
    SeiteZurueck->setEnabled(m_seite > 0);
    SeiteVor->setEnabled(m_seite + 1 < n);
    LetzteSeite->setEnabled(m_seite + 1 < n);
    Drucken->setEnabled(n > 0);
    if (!n) return;
    std::unique_ptr<Poppler::Page> p(m_dok->page(m_seite));
    // Zoom 1.0 means 96 dots per inch: an A4 page, 210 mm wide, becomes about 794 pixels, and zoom
    // 1.25 renders it at 120 dpi.
    const double dpi = 96 * m_zoom;
    Bild->setPixmap(QPixmap::fromImage(p->renderToImage(dpi, dpi)));
    // The scroll area does not resize its widget by default, so the label must take the size of
    // the new picture itself.
    Bild->adjustSize();
}

void Vorschaufenster::drucken()
{
    QPrinter drucker(QPrinter::HighResolution);
    // To a printer only: the copy as a file is "Speichern", which writes by the shared-folder rule.
    if (!ui::druckerWaehlen(drucker, this)) return;
    QPainter maler;
    if (!maler.begin(&drucker)) return;
    // The printer counts pages from 1 and gives 0 when no range was chosen. Pages 2 to 3 become i
    // = 1 and 2; without a range all pages run, and the loop ends at the last page even if the
    // range goes further.
    const int von = drucker.fromPage() ? drucker.fromPage() - 1 : 0;
    const int bis = drucker.toPage() ? drucker.toPage() - 1 : seitenzahl() - 1;
    for (int i = von; i <= bis && i < seitenzahl(); ++i) {
        // begin has already opened the first sheet, so a new one is needed only before the later
        // pages.
        if (i > von) drucker.newPage();
        std::unique_ptr<Poppler::Page> p(m_dok->page(i));
        // Rendering at the printer's own resolution makes one picture pixel one printer dot, so
        // the page needs no scaling.
        const QImage b = p->renderToImage(drucker.resolution(), drucker.resolution());
        maler.drawImage(QPointF(0, 0), b);
    }
    maler.end();
}

void Vorschaufenster::speichern()
{
    const QString ziel = ui::vorschauZielWaehlen(this);
    if (ziel.isEmpty()) return;
    // Where the user saves may be a folder others write: the copy is made by the shared rule.
    QString grund;
    if (!datei::ausgabeSchreiben(ziel, m_inhalt, &grund))
        ui::MsgBox(QStringLiteral("Die Vorschau wurde nicht gespeichert.\r\r") + grund, ui::vbExclamation, windowTitle());
}

}  // namespace druck
