/*
 * Collects income and expense per account, in total and by fiscal month, from the client's account
 * table and the loaded account values. EAWerteErmitteln turns the period code into months, runs
 * seiteLesen once for income and once for expense on the same result, then adds up the two lists.
 * The client's period is saved first and put back on leaving.
 */
#include "kontoblatt/eawerte.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/zeitraum.h"
#include "platform/db/recordset.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/kontenwerte.h"

namespace kontoblatt {

namespace {

// Puts the client's period back however the reading of account values left it.
class ZeitraumMerken {
public:
    ZeitraumMerken() : m_von(zeitraum().ZeitraumVon), m_bis(zeitraum().ZeitraumBis) {}
    ~ZeitraumMerken()
    {
        zeitraum().ZeitraumVon = m_von;
        zeitraum().ZeitraumBis = m_bis;
    }
private:
    QDate m_von, m_bis;
};

void seiteLesen(EAWerte& w, bool aufwand, int jahr, int von, int bis, bool mitVorjahr, bool mitUSt)
{
    QString bedingung = aufwand ? QStringLiteral("Kontoart IN('A'") : QStringLiteral("Kontoart IN('E'");
    if (mitUSt) bedingung += aufwand ? QStringLiteral(",'V'") : QStringLiteral(",'M'");
    bedingung += QLatin1Char(')');
    QList<GrafikKonto>& liste = aufwand ? w.AufwandKonten : w.ErloesKonten;
    const int verbindung = mandant().Verbindungsart;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
        QStringLiteral("SELECT KontoNr, Bezeichnung, QXVerbindung FROM Konten WHERE ") + bedingung + QStringLiteral(" ORDER BY KontoNr"),
        db::dbOpenDynaset, db::dbReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString nr = vb::CStr(NullLeerZuNull(rs.Fields(0).Value()));
        const QVariant b = rs.Fields(1).Value();
        const QString name = vb::IsNull(b) ? QString() : vb::CStr(b);
        const bool ausVerbindung = vb::CBool(NullLeerZuNull(rs.Fields(2).Value())) && verbindung > 0;
        auto jahrLesen = [&](int y, bool vorjahr) {
            bool geladen = false;
            // KontowertSumme and MonatsKontenwerte are told neither account nor year, so loading
            // must come first. If it fails, this year of the account is left out and the reading
            // goes on.
            vb::weiterBeiFehler([&] { geladen = KontenwerteLaden(nr, y, ausVerbindung); });
            if (!geladen) return;
            const vb::Currency v = KontowertSumme(von, bis, aufwand);
            if (v != vb::Currency()) {
                if (!vorjahr) {
                    liste.append(GrafikKonto{nr, name, v, {}});
                } else {
                    // No entry yet means the current year gave no amount; the account is then
                    // appended with a Wert of zero. Accounts arrive in KontoNr order, so the list
                    // keeps that order.
                    auto it = std::find_if(liste.begin(), liste.end(), [&](const GrafikKonto& k) { return k.KontoNr == nr; });
                    if (it == liste.end()) it = liste.insert(liste.end(), GrafikKonto{nr, name, {}, {}});
                    it->Bezeichnung = name;
                    it->Vorjahr = v;
                }
            }
            // All twelve months are added, even when the period sum was zero: with March chosen,
            // an account that moved only in June counts here but is not listed.
            const auto& mk = MonatsKontenwerte();
            const int spalte = (aufwand ? 1 : 2) + (vorjahr ? 2 : 0);
            for (int m = 1; m <= 12; ++m)
                w.Monatswerte[m][spalte] += aufwand ? mk[m][0] - mk[m][1] : mk[m][1] - mk[m][0];
        };
        jahrLesen(jahr, false);
        if (mitVorjahr) jahrLesen(jahr - 1, true);
    }
    rs.Close();
}

} // namespace

std::pair<int, int> Periodenmonate(int zeitraum)
{
    if (zeitraum >= 1 && zeitraum <= 12) return {zeitraum, zeitraum};
    // Code 15 is the third quarter: (15 - 13) * 3 + 1 = 7, up to month 9. Code 0 and codes outside
    // 1 to 16 fall through to the whole year.
    if (zeitraum >= 13 && zeitraum <= 16) return {(zeitraum - 13) * 3 + 1, (zeitraum - 13) * 3 + 3};
    return {1, 12};
}

EAWerte EAWerteErmitteln(int Jahr, int Zeitraum, const QString& ZeitraumAnzeige, bool MitVorjahr, bool MitUStKonten)
{
    const ZeitraumMerken merken;
    EAWerte w;
    const auto [von, bis] = Periodenmonate(Zeitraum);
    w.PeriodeText = Zeitraum == 0 ? ZeitraumAnzeige : ZeitraumAnzeige + QLatin1Char(' ') + QString::number(Jahr);
    // With Jahr 2024, "März 2024" becomes "März 2023". For code 0 no year was appended, so the two
    // texts differ only if ZeitraumAnzeige contains it.
    w.VorjahrPeriodeText = TextErsetzen(w.PeriodeText, QString::number(Jahr), QString::number(Jahr - 1));
    // Each side is guarded separately, so a failure in one keeps what it had read and still lets
    // the other run.
    vb::weiterBeiFehler([&] { seiteLesen(w, false, Jahr, von, bis, MitVorjahr, MitUStKonten); });
    vb::weiterBeiFehler([&] { seiteLesen(w, true, Jahr, von, bis, MitVorjahr, MitUStKonten); });
    for (const auto& k : w.ErloesKonten) w.SummeErloes += k.Wert, w.VorjahrErloes += k.Vorjahr;
    for (const auto& k : w.AufwandKonten) w.SummeAufwand += k.Wert, w.VorjahrAufwand += k.Vorjahr;
    return w;
}

} // namespace kontoblatt
