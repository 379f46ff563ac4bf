#include "platform/ui/druckinfo.h"

#include "platform/ui/tdbgrid.h"
#include "platform/ui/tdbgrid_intern.h"
#include "platform/ui/twips.h"
#include "platform/ui/zahlenraum.h"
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
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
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
    bool zahlen = false;  // figures: never wrapped or cut
    double mindest = 0;   // what it can give way to: its figures whole, its texts as in the grid
    double breite = 0;
};

// A text in lines no wider than `breite`: broken between words, a word too long for a line within
// it; a line break of its own stays one.
QStringList umbrechen(const QString& text, const QFont& f, QPaintDevice* geraet, double breite)
{
    QStringList zeilen;
    for (const QString& absatz : text.split(QLatin1Char('\n'))) {
        QTextLayout satz(absatz, f, geraet);
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        satz.setTextOption(o);
        satz.beginLayout();
        const qsizetype vorher = zeilen.size();
        for (QTextLine z = satz.createLine(); z.isValid(); z = satz.createLine()) {
            z.setLineWidth(std::max(1.0, breite));
            zeilen << absatz.mid(z.textStart(), z.textLength()).trimmed();
        }
        satz.endLayout();
        if (zeilen.size() == vorher) zeilen << QString();
    }
    return zeilen;
}

// The widest line of a text, and its widest word.
double breitesteZeile(const QFontMetricsF& fm, const QString& text)
{
    double b = 0;
    for (const QString& z : text.split(QLatin1Char('\n'))) b = std::max(b, fm.horizontalAdvance(z));
    return b;
}
double breitestesWort(const QFontMetricsF& fm, const QString& text)
{
    double b = 0;
    for (const QString& w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) b = std::max(b, fm.horizontalAdvance(w));
    return b;
}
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
    const double folgezeile = fm.lineSpacing();   // each further line of a wrapped text
    const double rand = geraet->logicalDpiX() / 25.4;   // a millimetre inside each cell, left and right
    const double skala = geraet->logicalDpiX() / 96.0;

    GridModell* m = m_g->modell();
    m->laden(-1);
    const int zeilen = m->rowCount();
    QHeaderView* kopf = m_g->kopf();
    auto kopfText = [&](int l) { return m->headerData(l, Qt::Horizontal, Qt::DisplayRole).toString(); };
    auto zellText = [&](int r, int l) {
        const QModelIndex i = m->index(r, l);
        const QVariant haken = m->data(i, Qt::CheckStateRole);
        if (haken.isValid()) return haken.toInt() == Qt::Checked ? QStringLiteral("X") : QString();
        return m->data(i, Qt::DisplayRole).toString();
    };
    auto fussText = [&](int l) { return m_g->spalte(l) ? m_g->spalte(l)->FooterText() : QString(); };

    // Columns in display order at their widths in the grid. A column of figures (amounts, dates,
    // numbers) is never narrower than its figures; a text is wrapped at its column's width, the row
    // growing.
    std::vector<DruckSpalte> spalten;
    bool fussZeile = false;
    for (int v = 0; v < kopf->count(); ++v) {
        const int l = kopf->logicalIndex(v);
        if (kopf->isSectionHidden(l)) continue;
        bool zahlen = true, etwas = false;
        // A heading over figures shows whole as it does in the grid; another breaks between words,
        // never inside one. A text breaks inside a word only where the word is wider than the column.
        double ziffern = breitesteZeile(fmFett, kopfText(l));
        const double kopfWort = std::min(std::ceil(breitestesWort(fmFett, kopfText(l))) + 2 * rand, flaeche.width());
        double wort = 0;
        for (int r = 0; r < zeilen; ++r) {
            const QString t = zellText(r, l);
            if (t.trimmed().isEmpty()) continue;
            etwas = true;
            zahlen = zahlen && alsZahlGelesen(t.trimmed());
            ziffern = std::max(ziffern, breitesteZeile(fm, t));
            wort = std::max(wort, breitestesWort(fm, t));
        }
        if (m_g->ColumnFooters() && !fussText(l).isEmpty()) {
            fussZeile = true;
            ziffern = std::max(ziffern, fmFett.horizontalAdvance(fussText(l)));
            wort = std::max(wort, breitestesWort(fmFett, fussText(l)));
            zahlen = zahlen && alsZahlGelesen(fussText(l).trimmed());
            etwas = true;
        }
        DruckSpalte s;
        s.logisch = l;
        s.zahlen = zahlen && etwas;
        const double imGrid = std::min(kopf->sectionSize(l) * skala, flaeche.width());
        if (s.zahlen) {
            s.mindest = std::min(std::ceil(ziffern) + 2 * rand, flaeche.width());
            s.breite = std::max(imGrid, s.mindest);
        } else {
            s.mindest = std::max(std::min(std::ceil(wort) + 2 * rand, imGrid), kopfWort);
            s.breite = std::max(imGrid, kopfWort);
        }
        spalten.push_back(s);
    }
    // Too wide for the page: the figures give the room they do not need first, then the texts, each
    // column in proportion to what it can spare: a figure down to its figures, a text down to its
    // longest word (its lines growing more).
    double zuviel = -flaeche.width();
    for (const auto& s : spalten) zuviel += s.breite;
    for (const bool zahlen : {true, false}) {
        double nachgiebig = 0;
        for (const auto& s : spalten)
            if (s.zahlen == zahlen) nachgiebig += s.breite - s.mindest;
        if (zuviel <= 0 || nachgiebig <= 0) continue;
        const double anteil = std::min(1.0, zuviel / nachgiebig);
        for (auto& s : spalten)
            if (s.zahlen == zahlen) {
                const double weg = (s.breite - s.mindest) * anteil;
                s.breite -= weg;
                zuviel -= weg;
            }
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

    // Every row's cells in their lines; a row is as high as its most lines, on every page of it.
    struct Zelle {
        QStringList zeilen;
        Qt::Alignment ausrichtung;
    };
    auto zellZeilen = [&](const DruckSpalte& s, const QString& text, const QFont& f) {
        if (!s.zahlen) return umbrechen(text, f, geraet, s.breite - 2 * rand);
        // A figure wider than the whole page shows the cut mark, never some of its digits.
        const QFontMetricsF massstab(f, geraet);
        const double raum = s.breite - 2 * rand;
        if (massstab.horizontalAdvance(text) <= raum) return QStringList{text};
        return QStringList{QString(std::max(1, int(raum / std::max(1.0, massstab.horizontalAdvance(QLatin1Char('#'))))), QLatin1Char('#'))};
    };
    auto hoehe = [&](const std::vector<Zelle>& z) {
        qsizetype n = 1;
        for (const Zelle& c : z) n = std::max(n, c.zeilen.size());
        return zeile + double(n - 1) * folgezeile;
    };
    std::vector<Zelle> koepfe;
    for (const DruckSpalte& s : spalten) {
        const auto a = Qt::Alignment(m->headerData(s.logisch, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        koepfe.push_back({umbrechen(kopfText(s.logisch), fett, geraet, s.breite - 2 * rand), a & Qt::AlignHorizontal_Mask});
    }
    const double kopfHoehe = hoehe(koepfe);
    std::vector<std::vector<Zelle>> posten;
    for (int r = 0; r < zeilen; ++r) {
        std::vector<Zelle> z;
        for (const DruckSpalte& s : spalten) {
            const auto a = Qt::Alignment(m->data(m->index(r, s.logisch), Qt::TextAlignmentRole).toInt());
            z.push_back({zellZeilen(s, zellText(r, s.logisch), schrift), a & Qt::AlignHorizontal_Mask});
        }
        posten.push_back(std::move(z));
    }
    if (fussZeile) {
        std::vector<Zelle> z;
        for (const DruckSpalte& s : spalten) z.push_back({zellZeilen(s, fussText(s.logisch), fett), Qt::AlignRight});
        posten.push_back(std::move(z));
    }

    // The rows by pages: as many as the page's height holds below the page header and the headings.
    const double kopfBlock = 2 * zeile;   // the page header and a gap
    const double fussBlock = PageFooter.isEmpty() ? 0 : 1.5 * zeile;
    const double raum = flaeche.height() - kopfBlock - kopfHoehe - fussBlock;
    std::vector<std::pair<int, int>> bloecke;   // first row, row after the last
    for (int r = 0; r < int(posten.size());) {
        int bis = r;
        double belegt = 0;
        while (bis < int(posten.size()) && (bis == r || belegt + hoehe(posten[size_t(bis)]) <= raum + 0.5)) belegt += hoehe(posten[size_t(bis++)]);
        bloecke.emplace_back(r, bis);
        r = bis;
    }
    if (bloecke.empty()) bloecke.emplace_back(0, 0);
    const int anzahl = int(bloecke.size() * baender.size());

    std::vector<DruckSeite> seiten;
    auto dreiteilig = [&](DruckSeite& seite, const QString& text, double y) {
        const QStringList t = teile(text, int(seiten.size()) + 1, anzahl);
        const QRectF r(flaeche.left(), y, flaeche.width(), zeile);
        const Qt::Alignment lage[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        for (int i = 0; i < 3; ++i) seite.texte.push_back({r, t[i], lage[i], kopfSchrift});
    };
    for (size_t b = 0; b < bloecke.size(); ++b)
        for (const auto& band : baender) {
            DruckSeite seite;
            dreiteilig(seite, PageHeader, flaeche.top());
            double y = flaeche.top() + kopfBlock;
            double rechts = flaeche.left();
            for (const DruckSpalte* s : band) rechts += s->breite;
            // One row of the band: each cell's lines from the row's top, the row as high as its most.
            auto reihe = [&](const std::vector<Zelle>& z, const QFont& f) {
                double links = flaeche.left();
                qsizetype n = 1;
                for (const DruckSpalte* s : band) {
                    const Zelle& c = z[size_t(s - spalten.data())];
                    for (qsizetype k = 0; k < c.zeilen.size(); ++k)
                        seite.texte.push_back({QRectF(links + rand, y + double(k) * folgezeile, s->breite - 2 * rand, zeile), c.zeilen[k],
                                               c.ausrichtung, f});
                    n = std::max(n, c.zeilen.size());
                    links += s->breite;
                }
                y += zeile + double(n - 1) * folgezeile;
            };
            if (RepeatColumnHeaders || b == 0) {
                reihe(koepfe, fett);
                seite.linien.emplace_back(flaeche.left(), y, rechts, y);
            } else {
                y += kopfHoehe;
            }
            for (int r = bloecke[b].first; r < bloecke[b].second; ++r) {
                const bool fuss = r >= zeilen;
                if (fuss) seite.linien.emplace_back(flaeche.left(), y, rechts, y);
                reihe(posten[size_t(r)], fuss ? fett : schrift);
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
