#include "platform/ui/spaltenanteile.h"

#include <QResizeEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace ui {

std::vector<int> spielraumVerteilen(std::vector<int> breiten, const std::vector<int>& bedarf, int frei)
{
    const std::size_t n = std::min(breiten.size(), bedarf.size());
    long fehlt = 0, uebrig = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (bedarf[k] > breiten[k]) fehlt += bedarf[k] - breiten[k];
        else uebrig += breiten[k] - bedarf[k];
    }
    if (fehlt == 0) return breiten;
    // The room beside the columns first; what is still missing from the others, each giving in
    // proportion to what it has to spare.
    const long vomRand = std::clamp<long>(frei, 0, fehlt);
    const long vonSpalten = std::min(uebrig, fehlt - vomRand);
    long genommen = 0;
    if (vonSpalten > 0) {
        for (std::size_t k = 0; k < n; ++k)
            if (breiten[k] > bedarf[k]) {
                const long teil = long(breiten[k] - bedarf[k]) * vonSpalten / uebrig;
                breiten[k] -= int(teil);
                genommen += teil;
            }
        for (std::size_t k = 0; k < n && genommen < vonSpalten; ++k)
            if (breiten[k] > bedarf[k]) {
                --breiten[k];
                ++genommen;
            }
    }
    long geben = vomRand + genommen;
    for (std::size_t k = 0; k < n && geben > 0; ++k)
        if (bedarf[k] > breiten[k]) {
            const long mehr = std::min<long>(geben, bedarf[k] - breiten[k]);
            breiten[k] += int(mehr);
            geben -= mehr;
        }
    return breiten;
}

SpaltenAnteile::SpaltenAnteile(QTableView* tabelle, std::vector<double> anteile, bool bisZumRand)
    : QObject(tabelle), m_tabelle(tabelle), m_anteile(std::move(anteile)), m_bisZumRand(bisZumRand)
{
    QHeaderView* k = tabelle->horizontalHeader();
    // The shares are the only rule: no section stretches or follows its contents by itself.
    k->setStretchLastSection(false);
    k->setSectionResizeMode(QHeaderView::Interactive);
    connect(k, &QHeaderView::sectionResized, this, [this] {
        if (!m_setzend) m_vomBenutzer = true;
    });
    tabelle->viewport()->installEventFilter(this);
    // New rows may need the room the shares leave.
    if (QAbstractItemModel* m = tabelle->model()) {
        connect(m, &QAbstractItemModel::rowsInserted, this, &SpaltenAnteile::spaeterAnwenden);
        connect(m, &QAbstractItemModel::modelReset, this, &SpaltenAnteile::spaeterAnwenden);
        connect(m, &QAbstractItemModel::dataChanged, this, &SpaltenAnteile::spaeterAnwenden);
    }
    anwenden();
}

QTableView* SpaltenAnteile::tabelle() const
{
    return qobject_cast<QTableView*>(m_tabelle.data());
}

void SpaltenAnteile::anwenden()
{
    QTableView* t = tabelle();
    if (!t || !t->model() || m_vomBenutzer) return;
    const int breite = t->viewport()->width();
    m_breite = breite;
    std::vector<int> gezeigt, neu;
    for (int s = 0; s < t->model()->columnCount() && s < int(m_anteile.size()); ++s)
        if (!t->isColumnHidden(s)) gezeigt.push_back(s);
    if (gezeigt.empty()) return;
    QHeaderView* k = t->horizontalHeader();
    int summe = 0;
    for (int s : gezeigt) {
        neu.push_back(std::max(k->minimumSectionSize(), int(std::floor(breite * m_anteile[size_t(s)]))));
        summe += neu.back();
    }
    // The room the shares leave beside the columns goes to those whose heading or cells they cut,
    // as far as each needs; what is left then stays free or goes to the last column.
    int frei = breite - summe;
    for (size_t i = 0; i < gezeigt.size() && frei > 0; ++i) {
        const int bedarf = std::max(k->sectionSizeHint(gezeigt[i]), static_cast<QAbstractItemView*>(t)->sizeHintForColumn(gezeigt[i]));
        const int mehr = std::min(frei, bedarf - neu[i]);
        if (mehr > 0) {
            neu[i] += mehr;
            frei -= mehr;
        }
    }
    if (m_bisZumRand && frei > 0) neu.back() += frei;
    m_setzend = true;
    for (size_t i = 0; i < gezeigt.size(); ++i)
        if (t->columnWidth(gezeigt[i]) != neu[i]) t->setColumnWidth(gezeigt[i], neu[i]);
    m_setzend = false;
}

void SpaltenAnteile::spaeterAnwenden()
{
    if (m_ausstehend) return;
    m_ausstehend = true;
    QTimer::singleShot(0, this, [this] {
        m_ausstehend = false;
        anwenden();
    });
}

bool SpaltenAnteile::eventFilter(QObject* o, QEvent* e)
{
    // The width comes with the event (the filter sits on the viewport alone): the table it belongs
    // to may be going down while its viewport still gets events.
    if (e->type() == QEvent::Resize && static_cast<QResizeEvent*>(e)->size().width() != m_breite) anwenden();
    return QObject::eventFilter(o, e);
}

} // namespace ui
