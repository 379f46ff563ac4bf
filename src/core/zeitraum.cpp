/*
 * Keeps one process-wide state with the bounds of the fiscal year, the selected period and the
 * month locks, and answers date questions from it. The booking year and the fiscal calendar come
 * from mandant(), while the locks come from a setting stored per year. MonatSperreLesen fills
 * bounds and locks, ZeitraumSetzen and GeschaeftsjahrSetzen fill the selected period, and
 * BuchungsdatumPruefen tests a date against bounds and locks.
 */
#include "core/zeitraum.h"

#include "core/mandant.h"
#include "core/wertlesen.h"
#include "platform/meldung/meldung.h"

ZeitraumZustand& zeitraum()
{
    static ZeitraumZustand z;
    return z;
}

void zeitraumZuruecksetzen()
{
    zeitraum() = ZeitraumZustand{};
}

QString MonatSperreSchluessel(int jahr)
{
    return QStringLiteral("MonatSperre") + QString::number(jahr);
}

// Entry n of the semicolon list goes to index n, so "0;0;1" locks fiscal month 3. An entry counts
// as locked when its leading number is exactly 1; entries beyond twelve are ignored and index 0
// stays false.
std::array<bool, 13> MonatSperrenAusText(const QString& wert)
{
    std::array<bool, 13> sperren{};
    if (wert.isEmpty()) return sperren;
    const QStringList teile = wert.split(QLatin1Char(';'));
    for (int f = 1; f <= 12; ++f) {
        const QString teil = f <= teile.size() ? teile[f - 1].trimmed() : QString();
        sperren[f] = fuehrendeZahl(teil) == 1.0;
    }
    return sperren;
}

void MonatSperreLesen()
{
    auto& z = zeitraum();
    const int jahr = mandant().AktuellesBuchungsjahr;
    const Geschaeftsjahr gj = mandant().geschaeftsjahr();
    z.GeschaeftsjahrBeginn = gj.beginn(jahr);
    z.GeschaeftsjahrEnde = gj.ende(jahr);
    z.MonatSperren = MonatSperrenAusText(EinstellungLesen(MonatSperreSchluessel(jahr), QString()));
}

void ZeitraumSetzen(int code)
{
    const Zeitspanne p = mandant().geschaeftsjahr().periode(mandant().AktuellesBuchungsjahr, code);
    zeitraum().ZeitraumVon = p.von;
    zeitraum().ZeitraumBis = p.bis;
}

void GeschaeftsjahrSetzen(int jahr)
{
    const Zeitspanne p = mandant().geschaeftsjahr().ganzesJahr(jahr);
    zeitraum().ZeitraumVon = p.von;
    zeitraum().ZeitraumBis = p.bis;
}

int KalenderMonat(int fiskalMonat)
{
    return mandant().geschaeftsjahr().kalenderMonat(fiskalMonat);
}

int FiskalMonat(int kalenderMonat)
{
    return mandant().geschaeftsjahr().fiskalMonat(kalenderMonat);
}

// Code 0 is the whole year, 1 to 12 a fiscal month, 13 to 16 a quarter (14 gives "2. Quartal");
// other codes give an empty text.
QString ZeitraumText(int code, bool lang)
{
    static const char* const lange[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                        "August", "September", "Oktober", "November", "Dezember"};
    static const char* const kurze[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep",
                                        "Okt", "Nov", "Dez"};
    if (code == 0) return QStringLiteral("Jahr ") + QString::number(mandant().AktuellesBuchungsjahr);
    if (code >= 1 && code <= 12) {
        // The code counts from the start of the fiscal year, the name tables from January, hence
        // the conversion first.
        const int k = KalenderMonat(code);
        if (k < 1 || k > 12) return QString();
        return QString::fromUtf8(lang ? lange[k - 1] : kurze[k - 1]);
    }
    if (code >= 13 && code <= 16) return QString::number(code - 12) + QStringLiteral(". Quartal");
    return QString();
}

bool BuchungsdatumPruefen(const QVariant& datum, int modus)
{
    // With -2 the bounds are not reread, so they must already have been filled for the current
    // year.
    if (modus != -2) MonatSperreLesen();
    const std::optional<QDate> tag = alsDatum(datum);
    if (!tag) return false;
    const auto& z = zeitraum();
    if (*tag < z.GeschaeftsjahrBeginn || *tag > z.GeschaeftsjahrEnde) {
        if (modus != 0) {
            ui::MsgBox(QStringLiteral("Das Datum ist nicht im Geschäftjahr\r")
                       + z.GeschaeftsjahrBeginn.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                       + z.GeschaeftsjahrEnde.toString(QStringLiteral("dd.MM.yyyy")));
        }
        return false;
    }
    // The locks are indexed by fiscal month, so the calendar month of the date must be converted
    // before the lookup.
    const int f = FiskalMonat(tag->month());
    if (modus == -2 || !z.MonatSperren[f]) return true;
    if (modus != 0) {
        ui::MsgBox(QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist keine Buchung mehr möglich!"));
    }
    return false;
}
