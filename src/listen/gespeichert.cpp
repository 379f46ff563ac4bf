/*
 * Loads and stores the selections of a list window, using the list number to decide which ones
 * exist. auswahlLesen and auswahlSchreiben mirror each other: they walk the same controls, build
 * the same keys and test the same list numbers, so a change to one must be made in the other or
 * stored values are no longer found. The extended sort is kept separately, under a key made from
 * the list title.
 */
#include "listen/gespeichert.h"

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "listen/selektion.h"

#include <QRegularExpression>

namespace listen {

namespace {
const QString kOPStatus = QStringLiteral("OP-Status");
const QString kZahlungsfrist = QStringLiteral("Zahlungsfrist");
QString monatsSchluessel(int nr) { return QStringLiteral("KontenAuswertung") + QString::number(nr); }
QString sortSchluessel(const QString& titel) { return QStringLiteral("ErweiterteSortierung") + titel; }
} // namespace

// "12 Tage" gives 12 and "3.7" gives 3. Digits too large for an int also give 0.
int fuehrendeZahl(const QString& text)
{
    static const QRegularExpression zahl(QStringLiteral("^\\s*[+-]?\\d+"));
    const auto m = zahl.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toInt() : 0;
}

ListenAuswahl auswahlLesen(int nr, const QString& caption, bool einzelkonto)
{
    ListenAuswahl a;
    for (const Kontrollkaestchen& k : kontrollkaestchen(nr)) {
        const QString schluessel = kaestchenSchluessel(k.tag);
        // A control whose tag yields no key is not stored. The key comes from the tag, but the
        // result is filed under the control's index.
        if (schluessel.isEmpty()) continue;
        const QString w = EinstellungLesen(schluessel, QString());
        if (!w.isEmpty()) a.kaestchen.insert(k.index, fuehrendeZahl(w));
    }
    for (const Optionsgruppe& g : optionsgruppen(nr)) {
        const QString schluessel = optionsSchluessel(g.tag);
        if (schluessel.isEmpty()) continue;
        const QString w = EinstellungLesen(schluessel, QString());
        if (!w.isEmpty()) a.optionen.insert(g.index, fuehrendeZahl(w));
    }
    // Unlike the check boxes, the month range is set even when nothing is stored; it is then 1 to
    // 12.
    if (nr == 705 || nr == 706) a.monate = monatsbereichAusText(EinstellungLesen(monatsSchluessel(nr), QString()));
    // A window for one person account neither reads nor writes the status, so it leaves the value
    // kept for the general list alone.
    if (nr == 1105 && !einzelkonto) a.opStatus = fuehrendeZahl(INILesen(QString(), caption, kOPStatus, QStringLiteral("0")));
    if (nr == 1202) {
        const QString w = INILesen(QString(), caption, kZahlungsfrist, QStringLiteral("20"));
        // Stricter than fuehrendeZahl: "30 Tage" is refused as a whole and gives 20, not 30.
        static const QRegularExpression zahl(QStringLiteral("^\\s*\\d+\\s*$"));
        // A stored deadline that is not a number leaves the input at its default.
        a.zahlungsfrist = zahl.match(w).hasMatch() ? w.trimmed().toInt() : 20;
    }
    return a;
}

void auswahlSchreiben(int nr, const QString& caption, bool einzelkonto, const ListenAuswahl& a)
{
    for (const Kontrollkaestchen& k : kontrollkaestchen(nr)) {
        const QString schluessel = kaestchenSchluessel(k.tag);
        // A control missing from `a` keeps its stored value; it is not reset to 0.
        if (schluessel.isEmpty() || !a.kaestchen.contains(k.index)) continue;
        EinstellungSchreiben(schluessel, QString::number(a.kaestchen.value(k.index)));
    }
    for (const Optionsgruppe& g : optionsgruppen(nr)) {
        const QString schluessel = optionsSchluessel(g.tag);
        if (schluessel.isEmpty() || !a.optionen.contains(g.index)) continue;
        EinstellungSchreiben(schluessel, QString::number(a.optionen.value(g.index)));
    }
    // The comma form, such as "3,6", is what monatsbereichAusText splits again on reading.
    if ((nr == 705 || nr == 706) && a.monate)
        EinstellungSchreiben(monatsSchluessel(nr), QString::number(a.monate->first) + QLatin1Char(',') + QString::number(a.monate->second));
    if (nr == 1105 && !einzelkonto && a.opStatus) INISchreiben(QString(), caption, kOPStatus, QString::number(*a.opStatus));
    if (nr == 1202 && a.zahlungsfrist) INISchreiben(QString(), caption, kZahlungsfrist, QString::number(*a.zahlungsfrist));
}

std::optional<ErwSortierung> erwSortierungLesen(const QString& titel)
{
    // The key and the last argument must match those in erwSortierungSchreiben. Nothing stored
    // gives no value, which differs from a stored sort that is switched off.
    return erwSortierungAusText(EinstellungLesen(sortSchluessel(titel), QString(), true));
}

void erwSortierungSchreiben(const QString& titel, const ErwSortierung& s)
{
    EinstellungSchreiben(sortSchluessel(titel), erwSortierungText(s), true);
}

} // namespace listen
