#include "platform/ui/druckinfo.h"

#include "platform/ui/tdbgrid.h"
#include "platform/ui/tdbgrid_intern.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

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

int PrintInfo::seitenZeichnen(QPrinter& drucker, bool zaehlen)
{
    QPainter p;
    if (!zaehlen && !p.begin(&drucker)) return 0;
    QImage probe(10, 10, QImage::Format_RGB32);
    QPainter messer;
    if (zaehlen) messer.begin(&probe);
    QPainter& maler = zaehlen ? messer : p;

    const QRect seite = drucker.pageLayout().paintRectPixels(drucker.resolution());
    const double skala = drucker.resolution() / 96.0;
    QFont schrift = m_g->font();
    schrift.setPointSizeF(schrift.pointSizeF() > 0 ? schrift.pointSizeF() : 9);
    maler.setFont(schrift);
    const int zeile = int(maler.fontMetrics().height() * (zaehlen ? 1.0 : 1.0) * 1.3);

    // Visible columns in display order, widths scaled to the page when wider.
    QHeaderView* kopf = m_g->kopf();
    std::vector<int> spalten;
    for (int v = 0; v < kopf->count(); ++v) {
        int l = kopf->logicalIndex(v);
        if (!kopf->isSectionHidden(l)) spalten.push_back(l);
    }
    double gesamt = 0;
    for (int l : spalten) gesamt += kopf->sectionSize(l) * skala;
    const double faktor = gesamt > seite.width() ? seite.width() / gesamt : 1.0;

    GridModell* m = m_g->modell();
    const int zeilen = m->rowCount();
    const int kopfZeilen = 2;   // page header and its gap
    const int proSeite = std::max(1, seite.height() / zeile - kopfZeilen - 1 - (PageFooter.isEmpty() ? 0 : 1));
    const int seiten = std::max(1, (zeilen + proSeite - 1) / proSeite);
    if (zaehlen) return seiten;

    for (int s = 0; s < seiten; ++s) {
        if (s > 0) drucker.newPage();
        int y = 0;
        QFont kf = PageHeaderFont.family().isEmpty() ? schrift : PageHeaderFont;
        p.setFont(kf);
        const QStringList k = teile(PageHeader, s + 1, seiten);
        QRect kr(0, y, seite.width(), zeile);
        p.drawText(kr, Qt::AlignLeft | Qt::AlignVCenter, k[0]);
        p.drawText(kr, Qt::AlignHCenter | Qt::AlignVCenter, k[1]);
        p.drawText(kr, Qt::AlignRight | Qt::AlignVCenter, k[2]);
        p.setFont(schrift);
        y += zeile * kopfZeilen;
        if (RepeatColumnHeaders || s == 0) {
            double x = 0;
            QFont fett = schrift;
            fett.setBold(true);
            p.setFont(fett);
            for (int l : spalten) {
                const double b = kopf->sectionSize(l) * skala * faktor;
                p.drawText(QRectF(x + 2, y, b - 4, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                           m->headerData(l, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' ')));
                x += b;
            }
            p.setFont(schrift);
            p.drawLine(0, y + zeile, int(x), y + zeile);
            y += zeile;
        }
        for (int r = s * proSeite; r < std::min(zeilen, (s + 1) * proSeite); ++r) {
            double x = 0;
            for (int l : spalten) {
                const double b = kopf->sectionSize(l) * skala * faktor;
                const QModelIndex i = m->index(r, l);
                QString text = m->data(i, Qt::DisplayRole).toString();
                if (m->data(i, Qt::CheckStateRole).isValid())
                    text = m->data(i, Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("X") : QString();
                const auto a = Qt::Alignment(m->data(i, Qt::TextAlignmentRole).toInt());
                p.drawText(QRectF(x + 2, y, b - 4, zeile), (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text);
                x += b;
            }
            y += zeile;
        }
        if (!PageFooter.isEmpty()) {
            const QStringList f = teile(PageFooter, s + 1, seiten);
            QRect fr(0, seite.height() - zeile, seite.width(), zeile);
            p.drawText(fr, Qt::AlignLeft | Qt::AlignVCenter, f[0]);
            p.drawText(fr, Qt::AlignHCenter | Qt::AlignVCenter, f[1]);
            p.drawText(fr, Qt::AlignRight | Qt::AlignVCenter, f[2]);
        }
    }
    p.end();
    return seiten;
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
} // namespace

int PrintInfo::PrintData(QPrinter& drucker)
{
    seiteEinrichten(drucker, *this);
    return seitenZeichnen(drucker, false);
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
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [this](QPrinter* d) { seitenZeichnen(*d, false); });
    dlg.exec();
    seiteZuruecklesen(drucker, *this);
}

} // namespace ui
