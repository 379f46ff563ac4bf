#pragma once
// The small read-only lists of the consumption windows.
#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

#include "core/programm.h"
#include "platform/ui/tdbgrid.h"

namespace verbrauch::detail {

template <typename Tabelle = QTableWidget>
Tabelle* neueListe(QWidget* eltern, const QString& name, const QStringList& spalten)
{
    auto* g = new Tabelle(eltern);
    g->setObjectName(name);
    g->setColumnCount(int(spalten.size()));
    g->setHorizontalHeaderLabels(spalten);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    // Readings and amounts too wide for their column show the cut mark, never in part.
    g->setItemDelegate(new ui::ZahlZelle(g));
    return g;
}

inline QTableWidgetItem* zelle(const QString& text, bool rechts = false, bool bearbeitbar = false)
{
    auto* i = new QTableWidgetItem(text);
    if (rechts) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!bearbeitbar) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

// A number as the lists show it ("General Number" in the German form); Null stays empty.
inline QString zahlText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    // "General Number" has no thousands separator: a reading reads "8100", not "8.100".
    QLocale de(QLocale::German);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    return de.toString(v.toDouble(), 'g', 15);
}

inline QString datumText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

} // namespace verbrauch::detail
