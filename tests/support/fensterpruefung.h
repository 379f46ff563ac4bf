#pragma once
// What a user sees of a shown window, checked the way the window sweep and the window tests need
// it: labels that show a literal "&", amount cells of visible grids that do not fit their column,
// numbers and dates not written the German way, and Qt widgets that do not speak German.
// Each check returns one line per finding (empty when all is well).

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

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
            // The sort marks take their room beside the heading: the picture before it, the arrow after it.
            const QHeaderView* h = v->horizontalHeader();
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == s)
                noetig += 2 * v->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + rand;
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
