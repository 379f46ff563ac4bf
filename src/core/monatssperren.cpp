/*
 * Answers whether a date's month is locked, reading a booking year's locks at its first lookup;
 * later changes to the setting go unnoticed by the same object.
 */
#include "core/monatssperren.h"

#include "core/mandant.h"
#include "core/zeitraum.h"

bool MonatssperrenJeJahr::gesperrt(const QDate& datum)
{
    const Geschaeftsjahr gj = mandant().geschaeftsjahr();
    const int jahr = gj.buchungsjahr(datum);
    auto it = m_jahre.find(jahr);
    if (it == m_jahre.end()) it = m_jahre.insert(jahr, MonatSperrenAusText(EinstellungLesen(MonatSperreSchluessel(jahr), QString())));
    return (*it)[std::size_t(gj.fiskalMonat(datum.month()))];
}
