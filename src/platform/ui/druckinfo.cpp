#include "platform/ui/druckinfo.h"

#include "platform/ui/tdbgrid.h"
#include "platform/ui/tdbgrid_intern.h"
#include "platform/ui/twips.h"
#include "platform/vb/fehler.h"

#include <QAction>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ui {

PrintInfo& TDBGrid::PrintInfo()
{
    if (!m_print) m_print = std::make_unique<ui::PrintInfo>(this);
    return *m_print;
}

QStringList PrintInfo::teile(const QString& text, int seite, int seiten)
{
    QString t = text;
    t.replace(QLatin1String("\\p"), QString::number(seite));
    t.replace(QLatin1String("\\P"), QString::number(seiten));
    QStringList s = t.split(QStringLiteral("\\t"));
    while (s.size() < 3) s.append(QString());
    return s.mid(0, 3);
}

QStringList DruckSeite::zeilen() const
{
    std::vector<const DruckText*> sortiert;
    for (const DruckText& t : texte)
        if (!t.text.isEmpty()) sortiert.push_back(&t);
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const DruckText* a, const DruckText* b) {
        const double ya = std::round(a->rect.top()), yb = std::round(b->rect.top());
        return ya != yb ? ya < yb : a->rect.left() < b->rect.left();
    });
    QStringList ergebnis;
    double y = -1;
    for (const DruckText* t : sortiert) {
        if (ergebnis.isEmpty() || std::round(t->rect.top()) != y) {
            ergebnis << t->text;
            y = std::round(t->rect.top());
        } else {
            ergebnis.last() += QStringLiteral(" | ") + t->text;
        }
    }
    return ergebnis;
}

namespace {
struct DruckSpalte {
    int logisch = 0;
    double mindest = 0;   // the widest text and the cell's margins
    double breite = 0;
};
} // namespace

std::vector<DruckSeite> PrintInfo::Seiten(QPaintDevice* geraet, const QRectF& flaeche) const
{
    QFont schrift = m_g->font();
    if (schrift.pointSizeF() <= 0) schrift.setPointSizeF(9);
    QFont fett = schrift;
    fett.setBold(true);
    const QFont kopfSchrift = PageHeaderFont.family().isEmpty() ? schrift : PageHeaderFont;
    const QFontMetricsF fm(schrift, geraet), fmFett(fett, geraet);
    const double zeile = fm.height() * 1.3;
    const double rand = geraet->logicalDpiX() / 25.4;   // a millimetre inside each cell, left and right
    const double skala = geraet->logicalDpiX() / 96.0;

    GridModell* m = m_g->modell();
    m->laden(-1);
    const int zeilen = m->rowCount();
    QHeaderView* kopf = m_g->kopf();
    auto kopfText = [&](int l) {
        return m->headerData(l, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    auto zellText = [&](int r, int l) {
        const QModelIndex i = m->index(r, l);
        const QVariant haken = m->data(i, Qt::CheckStateRole);
        if (haken.isValid()) return haken.toInt() == Qt::Checked ? QStringLiteral("X") : QString();
        return m->data(i, Qt::DisplayRole).toString();
    };
    auto fussText = [&](int l) { return m_g->spalte(l) ? m_g->spalte(l)->FooterText() : QString(); };

    // Columns in display order, never narrower than their texts.
    std::vector<DruckSpalte> spalten;
    bool fussZeile = false;
    for (int v = 0; v < kopf->count(); ++v) {
        const int l = kopf->logicalIndex(v);
        if (kopf->isSectionHidden(l)) continue;
        double noetig = fmFett.horizontalAdvance(kopfText(l));
        for (int r = 0; r < zeilen; ++r) noetig = std::max(noetig, fm.horizontalAdvance(zellText(r, l)));
        if (m_g->ColumnFooters() && !fussText(l).isEmpty()) {
            fussZeile = true;
            noetig = std::max(noetig, fmFett.horizontalAdvance(fussText(l)));
        }
        DruckSpalte s;
        s.logisch = l;
        s.mindest = std::min(std::ceil(noetig) + 2 * rand, flaeche.width());
        s.breite = std::max(kopf->sectionSize(l) * skala, s.mindest);
        spalten.push_back(s);
    }
    // Too wide for the page: wide columns give way down to their texts' width.
    double gesamt = 0, nachgiebig = 0;
    for (const auto& s : spalten) {
        gesamt += s.breite;
        nachgiebig += s.breite - s.mindest;
    }
    if (gesamt > flaeche.width() && nachgiebig > 0) {
        const double anteil = std::min(1.0, (gesamt - flaeche.width()) / nachgiebig);
        for (auto& s : spalten) s.breite -= (s.breite - s.mindest) * anteil;
    }
    // Columns that still do not fit go on further pages beside the first.
    std::vector<std::vector<const DruckSpalte*>> baender;
    double x = 0;
    for (const auto& s : spalten) {
        if (baender.empty() || x + s.breite > flaeche.width() + 0.5) {
            baender.emplace_back();
            x = 0;
        }
        baender.back().push_back(&s);
        x += s.breite;
    }
    if (baender.empty()) baender.emplace_back();

    const double kopfBlock = 2 * zeile;   // the page header and a gap
    const double fussBlock = PageFooter.isEmpty() ? 0 : 1.5 * zeile;
    const int proSeite = std::max(1, int((flaeche.height() - kopfBlock - zeile - fussBlock) / zeile));
    const int posten = zeilen + (fussZeile ? 1 : 0);
    const int bloecke = std::max(1, (posten + proSeite - 1) / proSeite);
    const int anzahl = bloecke * int(baender.size());

    std::vector<DruckSeite> seiten;
    auto dreiteilig = [&](DruckSeite& seite, const QString& text, double y) {
        const QStringList t = teile(text, int(seiten.size()) + 1, anzahl);
        const QRectF r(flaeche.left(), y, flaeche.width(), zeile);
        const Qt::Alignment lage[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        for (int i = 0; i < 3; ++i) seite.texte.push_back({r, t[i], lage[i], kopfSchrift});
    };
    for (int b = 0; b < bloecke; ++b)
        for (const auto& band : baender) {
            DruckSeite seite;
            dreiteilig(seite, PageHeader, flaeche.top());
            double y = flaeche.top() + kopfBlock;
            double rechts = flaeche.left();
            for (const DruckSpalte* s : band) rechts += s->breite;
            auto zelle = [&](double& x, const DruckSpalte& s, const QString& text, Qt::Alignment a, const QFont& f) {
                const QRectF r(x + rand, y, s.breite - 2 * rand, zeile);
                const QFontMetricsF massstab(f, geraet);
                seite.texte.push_back({r, massstab.elidedText(text, Qt::ElideRight, r.width()), a, f});
                x += s.breite;
            };
            if (RepeatColumnHeaders || b == 0) {
                double x = flaeche.left();
                for (const DruckSpalte* s : band) {
                    const auto a = Qt::Alignment(m->headerData(s->logisch, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
                    zelle(x, *s, kopfText(s->logisch), a & Qt::AlignHorizontal_Mask, fett);
                }
                seite.linien.emplace_back(flaeche.left(), y + zeile, rechts, y + zeile);
            }
            y += zeile;
            for (int r = b * proSeite; r < std::min(posten, (b + 1) * proSeite); ++r) {
                double x = flaeche.left();
                if (r < zeilen) {
                    for (const DruckSpalte* s : band) {
                        const auto a = Qt::Alignment(m->data(m->index(r, s->logisch), Qt::TextAlignmentRole).toInt());
                        zelle(x, *s, zellText(r, s->logisch), a & Qt::AlignHorizontal_Mask, schrift);
                    }
                } else {
                    seite.linien.emplace_back(flaeche.left(), y, rechts, y);
                    for (const DruckSpalte* s : band) zelle(x, *s, fussText(s->logisch), Qt::AlignRight, fett);
                }
                y += zeile;
            }
            if (!PageFooter.isEmpty()) dreiteilig(seite, PageFooter, flaeche.bottom() - zeile);
            seiten.push_back(std::move(seite));
        }
    return seiten;
}

int PrintInfo::seitenZeichnen(QPrinter& drucker)
{
    const QRectF flaeche(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    const std::vector<DruckSeite> seiten = Seiten(&drucker, flaeche);
    QPainter p;
    if (!p.begin(&drucker)) return 0;
    for (size_t i = 0; i < seiten.size(); ++i) {
        if (i > 0) drucker.newPage();
        for (const DruckText& t : seiten[i].texte) {
            if (t.text.isEmpty()) continue;
            p.setFont(t.schrift);
            p.drawText(t.rect, int(t.ausrichtung | Qt::AlignVCenter), t.text);
        }
        for (const QLineF& l : seiten[i].linien) p.drawLine(l);
    }
    p.end();
    return int(seiten.size());
}

namespace {
void seiteEinrichten(QPrinter& d, const PrintInfo& pi)
{
    d.setPageOrientation(pi.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    d.setPageMargins(QMarginsF(pi.PageSetting[0], pi.PageSetting[1], pi.PageSetting[2], pi.PageSetting[3]),
                     QPageLayout::Millimeter);
    if (!pi.PrinterName.isEmpty() && d.outputFormat() == QPrinter::NativeFormat) d.setPrinterName(pi.PrinterName);
}
void seiteZuruecklesen(const QPrinter& d, PrintInfo& pi)
{
    const QMarginsF r = d.pageLayout().margins(QPageLayout::Millimeter);
    pi.PageSetting[0] = qRound(r.left());
    pi.PageSetting[1] = qRound(r.top());
    pi.PageSetting[2] = qRound(r.right());
    pi.PageSetting[3] = qRound(r.bottom());
    pi.Orientation = d.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    if (d.outputFormat() == QPrinter::NativeFormat) pi.PrinterName = d.printerName();
}
// The preview's own actions carry English texts; they get the numbered German menu texts.
void menuTexteSetzen(QPrintPreviewDialog& dlg, const PrintInfo& pi)
{
    const struct { const char* englisch; int nummer; } zuordnung[] = {
        {"Print", 1}, {"Zoom in", 4}, {"Zoom out", 5}, {"Fit width", 55}, {"Fit page", 6},
        {"First page", 7}, {"Previous page", 8}, {"Next page", 9}, {"Last page", 10}, {"Page setup", 30},
    };
    for (QAction* a : dlg.findChildren<QAction*>()) {
        const QString t = a->text().remove(QLatin1Char('&'));
        for (const auto& z : zuordnung)
            if (t.compare(QLatin1String(z.englisch), Qt::CaseInsensitive) == 0 && !pi.MenuText(z.nummer).isEmpty()) {
                a->setText(pi.MenuText(z.nummer));
                a->setToolTip(pi.MenuText(z.nummer));
            }
    }
}
// The page counter ("Seite 2 von 5") in the preview's tool bar, kept up with paging and scrolling.
void seitenzaehlerAnbringen(QPrintPreviewDialog& dlg, const QString& muster)
{
    auto* vorschau = dlg.findChild<QPrintPreviewWidget*>();
    auto* leiste = dlg.findChild<QToolBar*>();
    if (!vorschau || !leiste || muster.isEmpty()) return;
    auto* zaehler = new QLabel(leiste);
    zaehler->setObjectName(QStringLiteral("Seitenzaehler"));
    zaehler->setContentsMargins(8, 0, 8, 0);
    leiste->addWidget(zaehler);
    auto neu = [vorschau, zaehler, muster] {
        zaehler->setText(PrintInfo::teile(muster, std::max(1, vorschau->currentPage()), vorschau->pageCount())[0]);
    };
    QObject::connect(vorschau, &QPrintPreviewWidget::previewChanged, zaehler, neu);
    for (QAction* a : dlg.findChildren<QAction*>()) QObject::connect(a, &QAction::triggered, zaehler, neu);
    if (auto* ansicht = vorschau->findChild<QGraphicsView*>())
        QObject::connect(ansicht->verticalScrollBar(), &QScrollBar::valueChanged, zaehler, neu);
}
} // namespace

int PrintInfo::PrintData(QPrinter& drucker)
{
    seiteEinrichten(drucker, *this);
    return seitenZeichnen(drucker);
}

void PrintInfo::PrintPreview()
{
    QPrinter drucker(QPrinter::HighResolution);
    seiteEinrichten(drucker, *this);
    QPrintPreviewDialog dlg(&drucker, m_g);
    dlg.setWindowTitle(PreviewCaption);
    menuTexteSetzen(dlg, *this);
    if (auto* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        const QSize g(r.width() * PreviewProzent / 100, r.height() * PreviewProzent / 100);
        dlg.resize(g);
        dlg.move(r.center() - QPoint(g.width() / 2, g.height() / 2));
    }
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this](QPrinter* d) {
        // A row that cannot be read ends the pages here and not the program.
        vb::weiterBeiFehler([&] {
            seitenZeichnen(*d);
        });
    });
    seitenzaehlerAnbringen(dlg, PreviewPageOf);
    dlg.exec();
    seiteZuruecklesen(drucker, *this);
}

} // namespace ui
