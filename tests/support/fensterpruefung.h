#pragma once
// What a user sees of a shown window, checked the way the window sweep and the window tests need
// it: labels that show a literal "&", amount cells of visible grids that do not fit their column,
// numbers and dates not written the German way, Qt widgets that do not speak German, figures of
// grid columns out of view, inputs narrower than their format's longest value, and windows that
// stand outside the room they are given.
// Each check returns one line per finding (empty when all is well).

#include <QAbstractButton>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QWidget>
#include <cmath>

#include "platform/ui/eingaben.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/twips.h"
#include "platform/vb/format.h"

namespace fensterpruefung {

inline QString name(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
    return n;
}

// A single "&" that is no "&&": shown as it is where nothing takes it as a mnemonic.
inline bool einzelnesUnd(const QString& t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] != u'&') continue;
        if (i + 1 < t.size() && t[i + 1] == u'&') {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

// Shown now, or when its page of a shown tab widget is chosen.
inline bool sichtbarOderAufSeite(QWidget* w)
{
    if (w->isVisible()) return true;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        auto* stapel = qobject_cast<QStackedWidget*>(p->parentWidget());
        if (stapel && stapel->isVisible() && w->isVisibleTo(p)) return true;
    }
    return false;
}

// Labels showing a literal "&": a plain-text label with a mnemonic but no buddy, on the shown
// page or any other page of a tab widget. (Buttons, tabs, check boxes and group boxes always
// take "&" as their mnemonic.)
inline QStringList literaleUnds(QWidget* fenster)
{
    QStringList r;
    for (QLabel* l : fenster->findChildren<QLabel*>()) {
        if (!sichtbarOderAufSeite(l) || l->buddy() || l->textFormat() == Qt::RichText) continue;
        if (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())) continue;
        if (einzelnesUnd(l->text())) r << QStringLiteral("Label mit \"&\": ") + l->text();
    }
    return r;
}

// An amount as the program writes it: 1.234,56, -0,50, 12,00 S, 1.234,56 H, 0,00 ±, 12 %.
inline bool istBetrag(const QString& t)
{
    static const QRegularExpression betrag(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})*(,\\d+)?( [SH±%])?$"));
    return betrag.match(t.trimmed()).hasMatch() && t.contains(QRegularExpression(QStringLiteral("\\d")));
}

// Amount cells of the rows a visible table shows that are wider than their column.
inline QStringList abgeschnitteneBetraege(QWidget* fenster)
{
    QStringList r;
    for (QTableView* v : fenster->findChildren<QTableView*>()) {
        if (!v->isVisible() || !v->model()) continue;
        const QAbstractItemModel* m = v->model();
        const int erste = std::max(0, v->rowAt(0));
        int letzte = v->rowAt(v->viewport()->height() - 1);
        if (letzte < 0) letzte = m->rowCount() - 1;
        for (int s = 0; s < m->columnCount(); ++s) {
            if (v->isColumnHidden(s) || v->columnWidth(s) <= 0) continue;
            for (int z = erste; z <= letzte; ++z) {
                const QModelIndex i = m->index(z, s);
                const QString t = i.data(Qt::DisplayRole).toString();
                if (!istBetrag(t)) continue;
                QFont f = v->font();
                if (const QVariant fv = i.data(Qt::FontRole); fv.isValid()) f = fv.value<QFont>();
                const int noetig = QFontMetrics(f).horizontalAdvance(t.trimmed()) + 2 * v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 2;
                if (noetig > v->columnWidth(s))
                    r << QStringLiteral("%1: Zeile %2, Spalte \"%3\": \"%4\" braucht %5 von %6 Pixeln")
                             .arg(name(v)).arg(z).arg(m->headerData(s, Qt::Horizontal).toString().replace(u'\n', u' '), t)
                             .arg(noetig).arg(v->columnWidth(s));
            }
        }
    }
    return r;
}

// Column headings of visible tables that do not fit their column (each line of a heading by itself).
inline QStringList abgeschnitteneKoepfe(QWidget* fenster)
{
    QStringList r;
    for (QTableView* v : fenster->findChildren<QTableView*>()) {
        if (!v->isVisible() || !v->model() || !v->horizontalHeader()->isVisible()) continue;
        const QFontMetrics masse(v->horizontalHeader()->font());
        const int rand = 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v->horizontalHeader());
        for (int s = 0; s < v->model()->columnCount(); ++s) {
            if (v->isColumnHidden(s) || v->columnWidth(s) <= 0) continue;
            const QString kopf = v->model()->headerData(s, Qt::Horizontal).toString();
            int noetig = 0;
            for (const QString& zeile : kopf.split(QRegularExpression(QStringLiteral("\\r?\\n"))))
                noetig = std::max(noetig, masse.horizontalAdvance(zeile.trimmed()));
            // The sort mark takes its room beside the heading: the program's picture, or the arrow
            // where the heading has no picture.
            const QHeaderView* h = v->horizontalHeader();
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == s) {
                const QPixmap bild = v->model()->headerData(s, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>();
                noetig += (bild.isNull() ? v->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) : bild.width()) + rand;
            }
            if (noetig > 0 && noetig + rand > v->columnWidth(s))
                r << QStringLiteral("%1: Spaltenkopf \"%2\" braucht %3 von %4 Pixeln")
                         .arg(name(v), QString(kopf).replace(u'\n', u' ')).arg(noetig + rand).arg(v->columnWidth(s));
        }
    }
    return r;
}

// Shown texts of visible combo boxes (not editable ones) that do not fit the box.
inline QStringList abgeschnitteneAuswahl(QWidget* fenster)
{
    QStringList r;
    for (QComboBox* c : fenster->findChildren<QComboBox*>()) {
        if (!c->isVisible() || c->isEditable() || c->currentText().isEmpty()) continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        const int noetig = c->fontMetrics().horizontalAdvance(c->currentText());
        if (noetig > feld.width())
            r << QStringLiteral("%1: Auswahl \"%2\" braucht %3 von %4 Pixeln").arg(name(c), c->currentText()).arg(noetig).arg(feld.width());
    }
    return r;
}

// Texts of visible line inputs (also those of spin boxes) wider than the room the input gives them.
inline QStringList abgeschnitteneEingaben(QWidget* fenster)
{
    QStringList r;
    for (QLineEdit* e : fenster->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || e->text().isEmpty()) continue;
        QStyleOptionFrame o;
        o.initFrom(e);
        o.rect = e->rect();
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QMargins m = e->textMargins();
        // 2: the input's own margin beside its text
        const int platz = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width() - m.left() - m.right() - 2 * 2;
        const int noetig = e->fontMetrics().horizontalAdvance(e->text());
        if (noetig > platz)
            r << QStringLiteral("%1: Eingabe \"%2\" braucht %3 von %4 Pixeln").arg(name(e), e->text()).arg(noetig).arg(platz);
    }
    return r;
}

// The longest value an input of a format shows: a date at the end of a year, an amount below
// zero with thousands (as far as the format has places for them and its range lets it).
inline QString laengsterWert(QWidget* w)
{
    if (auto* d = qobject_cast<ui::TDBDate*>(w))
        return ui::datumText(QDate(2026, 12, 28), d->DisplayFormat().isEmpty() ? QStringLiteral("dd.mm.yyyy") : d->DisplayFormat());
    auto* n = qobject_cast<ui::TDBNumber*>(w);
    if (!n || n->DisplayFormat().isEmpty()) return QString();
    const QString f = n->DisplayFormat().section(u';', 0, 0);
    const qsizetype komma = f.indexOf(u'.') >= 0 ? f.indexOf(u'.') : f.size();
    int stellen = 0, nachkomma = 0;
    for (qsizetype i = 0; i < f.size(); ++i)
        if (f[i] == u'#' || f[i] == u'0') ++(i < komma ? stellen : nachkomma);
    if (f.left(komma).contains(u',')) stellen = std::max(stellen, 4);
    double wert = std::pow(10.0, std::min(stellen, 4)) - 1 + (nachkomma > 0 ? 0.56 : 0);
    if (n->MaxValue().isValid() && !n->MaxValue().isNull()) wert = std::min(wert, std::abs(n->MaxValue().toDouble()));
    const bool negativ = !(n->MinValue().isValid() && !n->MinValue().isNull() && n->MinValue().toDouble() >= 0);
    if (f.contains(u'%')) wert /= 100;
    return vb::Format(QVariant(negativ ? -wert : wert), n->DisplayFormat());
}

// Visible date and number inputs too narrow for the longest value of their format.
inline QStringList zuSchmaleEingaben(QWidget* fenster)
{
    QStringList r;
    for (QAbstractSpinBox* w : fenster->findChildren<QAbstractSpinBox*>()) {
        if (!w->isVisible()) continue;
        const QString wert = laengsterWert(w);
        QLineEdit* e = w->findChild<QLineEdit*>();
        if (wert.isEmpty() || !e) continue;
        QStyleOptionFrame o;
        o.initFrom(e);
        o.rect = e->rect();
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QMargins m = e->textMargins();
        const int platz = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width() - m.left() - m.right() - 2 * 2;
        const int noetig = e->fontMetrics().horizontalAdvance(wert);
        if (noetig > platz)
            r << QStringLiteral("%1: Eingabe für \"%2\" braucht %3 von %4 Pixeln").arg(name(w), wert).arg(noetig).arg(platz);
    }
    return r;
}

// Drop-down lists of visible combos that, opened, are narrower than the rule for their width:
// the shown columns' widths (walked until they pass the limit) and 350 twips, at most 0.9 of the
// panel that holds the combo. A list that cuts none of its columns is wide enough whatever its
// width. Each list is opened and closed again.
inline QStringList zuSchmaleKlapplisten(QWidget* fenster)
{
    QStringList r;
    for (ui::TDBCombo* c : fenster->findChildren<ui::TDBCombo*>()) {
        if (!c->isVisible() || !c->isEnabled() || c->ListCount() == 0 || !c->parentWidget()) continue;
        const double grenze = 0.9 * ui::pixelZuTwipsX(c->parentWidget()->width());
        ui::TDBGrid* l = c->liste();
        double summe = 0;
        for (int v = 0; v < l->kopf()->count() && summe <= grenze; ++v) {
            const int i = l->kopf()->logicalIndex(v);
            if (!l->kopf()->isSectionHidden(i) && l->spalte(i) && l->spalte(i)->Visible()) summe += l->spalte(i)->Width();
        }
        const int regel = ui::twipsZuPixelX(std::min(summe + 350, grenze));
        c->OpenCombo();
        QCoreApplication::processEvents();
        const int offen = l->width();
        int spalten = 0;
        for (int i = 0; i < l->spaltenAnzahl(); ++i)
            if (!l->ansicht()->isColumnHidden(i)) spalten += l->ansicht()->columnWidth(i);
        c->CloseCombo();
        if (offen + 2 < regel && spalten > l->ansicht()->viewport()->width())
            r << QStringLiteral("%1: aufgeklappte Liste %2 Pixel breit, nach ihren Spalten %3").arg(name(c)).arg(offen).arg(regel);
    }
    return r;
}

// Visible lists whose entries are wider than the list (it scrolls sideways).
inline QStringList abgeschnitteneListen(QWidget* fenster)
{
    QStringList r;
    for (QListWidget* l : fenster->findChildren<QListWidget*>()) {
        if (!l->isVisible() || l->horizontalScrollBar()->maximum() <= 0) continue;
        r << QStringLiteral("%1: Liste um %2 Pixel zu schmal").arg(name(l)).arg(l->horizontalScrollBar()->maximum());
    }
    return r;
}

// A figure as a list shows it: amounts, numbers, dates, account and document numbers.
inline bool istZiffer(const QString& t)
{
    static const QRegularExpression ziffer(QStringLiteral("^[+-]?[\\d.,/:-]*\\d[\\d.,/:-]*( [SH±%])?$"));
    return ziffer.match(t.trimmed()).hasMatch();
}

// Figures of the rows a visible grid shows that lie out of its visible part, wholly or in part,
// while the column they are in starts inside it; and grids that open scrolled sideways, not
// showing their first column. (A column wholly beyond the right edge is a wide list's: the user
// scrolls to it.)
inline QStringList ziffernAusserSicht(QWidget* fenster)
{
    QStringList r;
    for (QTableView* v : fenster->findChildren<QTableView*>()) {
        if (!v->isVisible() || !v->model() || v->model()->rowCount() == 0) continue;
        if (v->horizontalScrollBar()->value() > 0) {
            r << QStringLiteral("%1: seitlich verschoben, die erste Spalte ist nicht zu sehen").arg(name(v));
            continue;
        }
        const QAbstractItemModel* m = v->model();
        const int raum = v->viewport()->width();
        const int erste = std::max(0, v->rowAt(0));
        int letzte = v->rowAt(v->viewport()->height() - 1);
        if (letzte < 0) letzte = m->rowCount() - 1;
        for (int s = 0; s < m->columnCount(); ++s) {
            if (v->isColumnHidden(s) || v->columnWidth(s) <= 0) continue;
            const int x = v->columnViewportPosition(s), b = v->columnWidth(s);
            if (x >= raum || x + b <= raum) continue;
            for (int z = erste; z <= letzte; ++z) {
                const QModelIndex i = m->index(z, s);
                const QString t = i.data(Qt::DisplayRole).toString().trimmed();
                if (!istZiffer(t)) continue;
                QFont f = v->font();
                if (const QVariant fv = i.data(Qt::FontRole); fv.isValid()) f = fv.value<QFont>();
                const int breite = QFontMetrics(f).horizontalAdvance(t) + 2 * v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 2;
                const auto ausrichtung = Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt());
                const int ende = ausrichtung & Qt::AlignRight ? x + b : ausrichtung & Qt::AlignHCenter ? x + (b + breite) / 2 : x + breite;
                if (ende > raum) {
                    r << QStringLiteral("%1: Spalte \"%2\", Zeile %3: \"%4\" reicht %5 Pixel über den sichtbaren Teil hinaus")
                             .arg(name(v), m->headerData(s, Qt::Horizontal).toString().replace(u'\n', u' ')).arg(z).arg(t).arg(ende - raum);
                    break;
                }
            }
        }
    }
    return r;
}

// A work window or dialog that does not lie inside the room it is given: a work window inside
// the main window's work area, a dialog inside the main window it was opened over.
inline QStringList ausserhalbDesArbeitsbereichs(QWidget* fenster)
{
    QStringList r;
    if (auto* sw = qobject_cast<QMdiSubWindow*>(fenster->parentWidget()); sw && sw->mdiArea()) {
        const QRect raum = sw->mdiArea()->viewport()->rect();
        if (!raum.contains(sw->geometry()))
            r << QStringLiteral("Fenster (%1, %2, %3 × %4) liegt nicht im Arbeitsbereich (%5 × %6)")
                     .arg(sw->x()).arg(sw->y()).arg(sw->width()).arg(sw->height()).arg(raum.width()).arg(raum.height());
    } else if (fenster->isWindow() && fenster->parentWidget()) {
        const QRect raum = fenster->parentWidget()->window()->frameGeometry();
        const QRect g = fenster->frameGeometry();
        if (!raum.contains(g))
            r << QStringLiteral("Dialog (%1, %2, %3 × %4) liegt nicht im Hauptfenster (%5, %6, %7 × %8)")
                     .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(raum.x()).arg(raum.y()).arg(raum.width()).arg(raum.height());
    }
    return r;
}

// Numbers and dates in another language's way: 31835.0, 1,234.50, 2026-03-31, 3/31/2026, and
// month or day names in English.
inline QStringList nichtDeutsch(const QString& wo, const QString& t)
{
    static const QRegularExpression englisch(QStringLiteral(
        "(^|[^\\d.,])(\\d{4,}\\.\\d+|\\d{1,3}(,\\d{3})+\\.\\d+|\\d+\\.\\d{1,2}(?![\\d.])|\\d{4}-\\d{2}-\\d{2}|\\d{1,2}/\\d{1,2}/\\d{2,4})"
        "|\\b(January|February|March|April|May|June|July|August|September|October|November|December"
        "|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday)\\b"));
    // Version numbers ("Torvala 2.0", "Version 1.0") are no amounts.
    static const QRegularExpression version(QStringLiteral("(Version|Release|Torvala)\\s+[\\d.]+"));
    QStringList r;
    const auto treffer = englisch.match(QString(t).remove(version));
    if (treffer.hasMatch()) r << wo + QStringLiteral(": \"") + t + QStringLiteral("\"");
    return r;
}

inline QStringList nichtDeutsch(QWidget* fenster)
{
    QStringList r;
    for (QLabel* l : fenster->findChildren<QLabel*>())
        if (l->isVisible()) r << nichtDeutsch(name(l), l->text());
    for (QLineEdit* e : fenster->findChildren<QLineEdit*>())
        if (e->isVisible()) r << nichtDeutsch(name(e), e->text());
    for (QTableView* v : fenster->findChildren<QTableView*>()) {
        if (!v->isVisible() || !v->model()) continue;
        const QAbstractItemModel* m = v->model();
        const int letzte = std::min(m->rowCount(), 60);
        for (int z = 0; z < letzte; ++z)
            for (int s = 0; s < m->columnCount(); ++s)
                if (!v->isColumnHidden(s)) r << nichtDeutsch(name(v), m->index(z, s).data(Qt::DisplayRole).toString());
    }
    // Qt's own widgets write with their locale.
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QCalendarWidget*>(w)) continue;
        if (w->locale().language() != QLocale::German) r << name(w) + QStringLiteral(": Sprache ") + QLocale::languageToString(w->locale().language());
    }
    return r;
}

} // namespace fensterpruefung
