#include "core/zeitraum.h"

#include "core/mandant.h"
#include "core/wertlesen.h"
#include "platform/meldung/meldung.h"

namespace {

int startmonat()
{
    const auto& m = mandant();
    return m.GeschaeftsjahrAbweichend ? m.GeschaeftsjahrStartmonat : 1;
}

// First day of month `monat` counted from January of `jahr`; months above 12 run into the
// following years, month 0 and below into the years before.
QDate monatsErster(int jahr, int monat)
{
    const int index = jahr * 12 + (monat - 1);
    const int j = index >= 0 ? index / 12 : (index - 11) / 12;
    return QDate(j, index - j * 12 + 1, 1);
}

QDate monatsLetzter(int jahr, int monat)
{
    return monatsErster(jahr, monat + 1).addDays(-1);
}

} // namespace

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
    const int s = startmonat();
    z.GeschaeftsjahrBeginn = monatsErster(jahr, s);
    z.GeschaeftsjahrEnde = monatsLetzter(jahr, s + 11);
    z.MonatSperren = MonatSperrenAusText(EinstellungLesen(MonatSperreSchluessel(jahr), QString()));
}

void ZeitraumSetzen(int code)
{
    int a = 0;
    int b = 0;
    if (code == 0) {
        a = 1;
        b = 12;
    } else if (code >= 1 && code <= 12) {
        a = b = code;
    } else if (code >= 13 && code <= 16) {
        a = 3 * (code - 13) + 1;
        b = 3 * (code - 13) + 3;
    }
    // Other codes never come from a period chooser; a = b = 0 gives the month before the
    // first fiscal month, a sound period all the same.
    const int jahr = mandant().AktuellesBuchungsjahr;
    const int s = mandant().GeschaeftsjahrStartmonat;
    zeitraum().ZeitraumVon = monatsErster(jahr, s - 1 + a);
    zeitraum().ZeitraumBis = monatsLetzter(jahr, s - 1 + b);
}

void GeschaeftsjahrSetzen(int jahr)
{
    const int s = startmonat();
    zeitraum().ZeitraumVon = monatsErster(jahr, s);
    zeitraum().ZeitraumBis = monatsLetzter(jahr, s + 11);
}

int KalenderMonat(int fiskalMonat)
{
    if (!mandant().GeschaeftsjahrAbweichend) return fiskalMonat;
    int r = fiskalMonat + mandant().GeschaeftsjahrStartmonat - 1;
    if (r > 12) r -= 12;
    return r;
}

int FiskalMonat(int kalenderMonat)
{
    if (!mandant().GeschaeftsjahrAbweichend) return kalenderMonat;
    int r = kalenderMonat - mandant().GeschaeftsjahrStartmonat + 1;
    if (r < 1) r += 12;
    return r;
}

QString ZeitraumText(int code, bool lang)
{
    static const char* const lange[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                        "August", "September", "Oktober", "November", "Dezember"};
    static const char* const kurze[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep",
                                        "Okt", "Nov", "Dez"};
    if (code == 0) return QStringLiteral("Jahr ") + QString::number(mandant().AktuellesBuchungsjahr);
    if (code >= 1 && code <= 12) {
        const int k = KalenderMonat(code);
        if (k < 1 || k > 12) return QString();
        return QString::fromUtf8(lang ? lange[k - 1] : kurze[k - 1]);
    }
    if (code >= 13 && code <= 16) return QString::number(code - 12) + QStringLiteral(". Quartal");
    return QString();
}

bool BuchungsdatumPruefen(const QVariant& datum, int modus)
{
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
    const int f = FiskalMonat(tag->month());
    if (modus == -2 || !z.MonatSperren[f]) return true;
    if (modus != 0) {
        ui::MsgBox(QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist keine Buchung mehr möglich!"));
    }
    return false;
}
