/*
 * Loads the program-wide options from the settings into one shared state and gives access to them
 * by key. A table ties each option's section, key and default text to a typed pointer into that
 * state; loading, querying and setting all walk this table, so a new option needs its row there.
 * Loading also reads two fonts and tells the database layer how the data folder is stored. Setting
 * an option by key changes only the state in memory. The fixed filter and type lists are filled by
 * a separate call.
 */
#include "core/programm.h"

#include "core/einstellungsdatei.h"
#include "core/wertlesen.h"
#include "platform/db/ablage.h"

#include <cmath>
#include <limits>
#include <variant>

namespace {

const QString kApp = QStringLiteral("Torvala für Windows");

const QString kAlle = QStringLiteral("AlleMandanten");
const QString kFenster = QStringLiteral("FensterStatus");

// A percentage in the settings, a fraction in the state: the text "80" is loaded as 0.8.
struct Prozent {
    float* ziel;
};
// A 32-bit whole number (the colours); plain int* is the 16-bit kind.
struct Lang {
    qint32* ziel;
};
using Ziel = std::variant<bool*, int*, Lang, Prozent>;

// One row of the option table. The default is text because it passes through the same conversion
// as a stored value. The pointer leads into the ProgrammOptionenTyp given to optionen(), so a row
// may not outlive that object.
struct Option {
    QString abschnitt;
    QString schluessel;
    QString vorgabe;
    Ziel ziel;
};

// Builds the table anew on each call, bound to `o`. The type of the member's pointer picks the
// conversion: bool* a truth value, int* a 16-bit number. Lang and Prozent have to be named
// explicitly; a colour such as 16711680 would be refused as a 16-bit number.
std::vector<Option> optionen(ProgrammOptionenTyp& o)
{
    // The key texts, umlauts included, are what the settings are searched for. Changing one makes
    // the program miss the value users have stored under it.
    std::vector<Option> t = {
        {kFenster, QStringLiteral("Child State"), QStringLiteral("-1"), &o.ChildState},
        {kAlle, QStringLiteral("ErweiterteBuchstabensuche"), QStringLiteral("0"), &o.ErweiterteBuchstabensuche},
        {kAlle, QStringLiteral("VariableFontGröße"), QStringLiteral("0"), &o.VariableFontGroesse},
        {kAlle, QStringLiteral("ReportdateiNichtÄnderbar"), QStringLiteral("0"), &o.ReportdateiNichtAenderbar},
        {kAlle, QStringLiteral("LöschsperreStammdaten"), QStringLiteral("0"), &o.LoeschsperreStammdaten},
        {kAlle, QStringLiteral("DruckKopienManuell"), QStringLiteral("0"), &o.DruckKopienManuell},
        {kAlle, QStringLiteral("EingabefelderHervorheben"), QStringLiteral("0"), &o.EingabefelderHervorheben},
        {kAlle, QStringLiteral("KontenSaldoForm"), QStringLiteral("0"), &o.KontenSaldoForm},
        {kAlle, QStringLiteral("TabellenOhneZebramuster"), QStringLiteral("0"), &o.TabellenOhneZebramuster},
    };
    // Eleven numbered keys, "BuchungsMaskeKopierfeld0" to "BuchungsMaskeKopierfeld10", each bound
    // to the array element of the same index. Fields 0, 2, 4 and 9 are on by default.
    for (int i = 0; i <= 10; ++i) {
        const bool an = i == 0 || i == 2 || i == 4 || i == 9;
        t.push_back({kAlle, QStringLiteral("BuchungsMaskeKopierfeld") + QString::number(i),
                     an ? QStringLiteral("1") : QStringLiteral("0"), &o.BuchungsMaskeKopierfeld[i]});
    }
    const std::vector<Option> rest = {
        {kAlle, QStringLiteral("VorlagenSpeicherung"), QStringLiteral("0"), &o.VorlagenSpeicherung},
        {kAlle, QStringLiteral("VorlageMitAusgkto"), QStringLiteral("0"), &o.VorlageMitAusgkto},
        {kAlle, QStringLiteral("EAFormat"), QStringLiteral("0"), &o.EAFormat},
        {kAlle, QStringLiteral("EASeitentausch"), QStringLiteral("0"), &o.EASeitentausch},
        {kAlle, QStringLiteral("NeuEingabeFortsetzen"), QStringLiteral("-1"), &o.NeuEingabeFortsetzen},
        {kAlle, QStringLiteral("BuchungUStSeitePrüfen"), QStringLiteral("-1"), &o.BuchungUStSeitePruefen},
        {kAlle, QStringLiteral("BuchungMinusBestandPrüfen"), QStringLiteral("-1"), &o.BuchungMinusBestandPruefen},
        {kAlle, QStringLiteral("BuchungstextAutoFüllohneVorlageneinsetzung"), QStringLiteral("-1"),
         &o.BuchungstextAutoFuellohneVorlageneinsetzung},
        {kAlle, QStringLiteral("BuchungstextohneAutoFüll"), QStringLiteral("0"), &o.BuchungstextohneAutoFuell},
        {kAlle, QStringLiteral("VideoleisteOhneMerker"), QStringLiteral("-1"), &o.VideoleisteOhneMerker},
        {kAlle, QStringLiteral("KontenSaldoAnzeige"), QStringLiteral("-1"), &o.KontenSaldoAnzeige},
        {kAlle, QStringLiteral("AufAbPfeileVerwenden"), QStringLiteral("-1"), &o.AufAbPfeileVerwenden},
        {kAlle, QStringLiteral("AlleMandantenEinlesen"), QStringLiteral("0"), &o.AlleMandantenEinlesen},
        {kAlle, QStringLiteral("MaximalZeilenSuchlisten"), QStringLiteral("15"), &o.MaximalZeilenSuchlisten},
        {kAlle, QStringLiteral("MaximalBreiteSuchlisten"), QStringLiteral("80"), Prozent{&o.MaximalBreiteSuchlisten}},
        {kAlle, QStringLiteral("VorlagenEinsetzungMitLöschung"), QStringLiteral("-1"), &o.VorlagenEinsetzungMitLoeschung},
        {kAlle, QStringLiteral("VorlagenEinsetzungbeiFeldwechsel"), QStringLiteral("-1"),
         &o.VorlagenEinsetzungbeiFeldwechsel},
        {kAlle, QStringLiteral("AbrechnungenMehrfachAufrufbar"), QStringLiteral("-1"), &o.AbrechnungenMehrfachAufrufbar},
        {kAlle, QStringLiteral("ErweitertesSicherheitskonzept"), QStringLiteral("0"), &o.ErweitertesSicherheitskonzept},
        {kAlle, QStringLiteral("SicherheitskopieTage"), QStringLiteral("30"), &o.SicherheitskopieTage},
        {kAlle, QStringLiteral("EMailDruckMitDialog"), QStringLiteral("0"), &o.EMailDruckMitDialog},
        {kAlle, QStringLiteral("IconHauptToolbarKlein"), QStringLiteral("0"), &o.IconHauptToolbarKlein},
        {kAlle, QStringLiteral("IconHauptToolbarTextanzeige"), QStringLiteral("4"), &o.IconHauptToolbarTextanzeige},
        {kAlle, QStringLiteral("IconFensterToolbarKlein"), QStringLiteral("1"), &o.IconFensterToolbarKlein},
        {kAlle, QStringLiteral("IconFensterToolbarTextanzeige"), QStringLiteral("4"), &o.IconFensterToolbarTextanzeige},
        {kAlle, QStringLiteral("ModaleFensterPositionen"), QStringLiteral("0"), &o.ModaleFensterPositionen},
        {kAlle, QStringLiteral("ReportZielSpeichern"), QStringLiteral("0"), &o.ReportZielSpeichern},
        {kAlle, QStringLiteral("IconFensterBefehleEntfernbar"), QStringLiteral("0"), &o.IconFensterBefehleEntfernbar},
        {kAlle, QStringLiteral("IconFensterLeisteSchliessbar"), QStringLiteral("0"), &o.IconFensterLeisteSchliessbar},
        {kAlle, QStringLiteral("IconFensterFixierenAktuell"), QStringLiteral("0"), &o.IconFensterFixierenAktuell},
        {kAlle, QStringLiteral("IconFensterFixierenKomplett"), QStringLiteral("0"), &o.IconFensterFixierenKomplett},
        {kAlle, QStringLiteral("VideoleisteFarbeHintergrund"), QStringLiteral("16711680"),
         Lang{&o.VideoleisteFarbeHintergrund}},
        {kAlle, QStringLiteral("VideoleisteFarbeText"), QStringLiteral("16777215"),
         Lang{&o.VideoleisteFarbeText}},
    };
    // The order of the rows matters only if two keys were equal apart from letter case: the
    // lookups by key stop at the first match.
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

// Whole numbers as the old runtime converts them: rounded half to even, in range or not at all.
std::optional<qint64> ganzzahl(const QString& text, qint64 min, qint64 max)
{
    const auto d = textAlsZahl(text);
    if (!d) return std::nullopt;
    // The range is checked after rounding. 2.5 becomes 2 and 3.5 becomes 4; with a maximum of
    // 32767, 32767.4 is accepted as 32767, but 32767.5 rounds to 32768 and is refused.
    const double r = std::nearbyint(*d);
    if (r < double(min) || r > double(max)) return std::nullopt;
    return qint64(r);
}

// Reads one option and writes it through its pointer. A text that cannot be converted or is out of
// range leaves the target as it was, which is the value already in the state and not the row's
// default: "40000" for MaximalZeilenSuchlisten changes nothing.
void lesen(const Option& o)
{
    const QString text = INILesen(kApp, o.abschnitt, o.schluessel, o.vorgabe);
    std::visit(
        [&](auto ziel) {
            using T = decltype(ziel);
            // The branch is chosen at compile time by the pointer type. The last one takes
            // whatever remains, today only Lang, so another type in Ziel needs its own branch
            // before it.
            if constexpr (std::is_same_v<T, bool*>) {
                if (const auto w = textAlsWahrheit(text)) *ziel = *w;
            } else if constexpr (std::is_same_v<T, Prozent>) {
                if (const auto d = textAlsZahl(text)) *ziel.ziel = float(*d) / 100.0f;
            } else if constexpr (std::is_same_v<T, int*>) {
                if (const auto n = ganzzahl(text, -32768, 32767)) *ziel = int(*n);
            } else {
                if (const auto n = ganzzahl(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
                    *ziel.ziel = qint32(*n);
            }
        },
        o.ziel);
}

// A font from its two keys; an empty name or size counts as the default, a size outside the
// bounds becomes 10.
Schrift schriftLesen(const QString& nameSchluessel, const QString& groesseSchluessel, double maximum)
{
    QString name = INILesen(kApp, kAlle, nameSchluessel, QStringLiteral("Tahoma"));
    if (name.isEmpty()) name = QStringLiteral("Tahoma");
    QString groesseText = INILesen(kApp, kAlle, groesseSchluessel, QStringLiteral("10"));
    if (groesseText.isEmpty()) groesseText = QStringLiteral("10");
    // Text that is no number becomes 0 and so falls below the lower bound of 4. A size that is too
    // large is not cut to the maximum: 25 with a maximum of 20 gives 10.
    double groesse = textAlsZahl(groesseText).value_or(0.0);
    if (groesse < 4 || groesse > maximum) groesse = 10;
    return Schrift{name, groesse, false};
}

} // namespace

ProgrammZustand& programm()
{
    static ProgrammZustand z;
    return z;
}

void programmZuruecksetzen()
{
    // Assigns into the existing object, so references obtained from programm() stay valid. The
    // options then hold the defaults of the struct, not those of the table, until
    // ProgrammOptionenLesen runs.
    programm() = ProgrammZustand{};
}

void ProgrammOptionenLesen()
{
    auto& p = programm();
    // The table's pointers lead into the static state, so the values land there directly and the
    // temporary table can go.
    for (const Option& o : optionen(p.ProgrammOptionen)) lesen(o);
    // Program text may be up to 30 points, the toolbars only up to 20.
    p.ProgrammSchrift = schriftLesen(QStringLiteral("Schriftart"), QStringLiteral("Schriftpoint"), 30);
    p.SymbolleistenSchrift = schriftLesen(QStringLiteral("SymbolleistenSchriftart"),
                                          QStringLiteral("SymbolleistenSchriftpoint"), 20);
    // Not taken from the settings: each loading of the options switches it off again.
    p.ExklusivOeffnen = false;
    // Where the data folder lies decides how a client file is kept; detected unless the settings
    // say it (1 a network share, 2 this computer's own disk).
    const int ablage = int(ganzzahl(INILesen(kApp, kAlle, QStringLiteral("DatenlaufwerkImNetz"), QStringLiteral("0")), 0, 2).value_or(0));
    // Everything but 1 and 2 ends in detection: 0 itself, text that is no number, and values such
    // as 3, which ganzzahl refuses and value_or turns into 0.
    db::setAblageart(ablage == 1 ? db::Ablageart::Netz : ablage == 2 ? db::Ablageart::Lokal : db::Ablageart::Erkennen);
}

// Returns the current value from the state without reading the settings again; the key may be in
// any letter case. A percentage comes back as its fraction, 0.8 for 80 %.
QVariant ProgrammOptionWert(const QString& schluessel)
{
    for (const Option& o : optionen(programm().ProgrammOptionen)) {
        if (o.schluessel.compare(schluessel, Qt::CaseInsensitive) != 0) continue;
        return std::visit(
            [](auto ziel) -> QVariant {
                using T = decltype(ziel);
                if constexpr (std::is_same_v<T, Prozent> || std::is_same_v<T, Lang>) return QVariant(*ziel.ziel);
                else return QVariant(*ziel);
            },
            o.ziel);
    }
    // An invalid QVariant marks an unknown key, which a caller can tell apart from a stored false
    // or 0.
    return QVariant();
}

// Changes the option for the running program only; the next ProgrammOptionenLesen reads the
// settings over it. The result says whether the key exists, not whether the value could be
// converted.
bool ProgrammOptionSetzen(const QString& schluessel, const QVariant& wert)
{
    for (const Option& o : optionen(programm().ProgrammOptionen)) {
        if (o.schluessel.compare(schluessel, Qt::CaseInsensitive) != 0) continue;
        std::visit(
            [&](auto ziel) {
                using T = decltype(ziel);
                // Unlike loading, this neither checks a range nor divides by 100. A percentage is
                // expected as the fraction that ProgrammOptionWert returns: 0.8, not 80.
                if constexpr (std::is_same_v<T, bool*>) *ziel = wert.toBool() || wert.toInt() != 0;
                else if constexpr (std::is_same_v<T, Prozent>) *ziel.ziel = wert.toFloat();
                else if constexpr (std::is_same_v<T, Lang>) *ziel.ziel = wert.toInt();
                else *ziel = wert.toInt();
            },
            o.ziel);
        return true;
    }
    return false;
}

// Fills lists that do not come from the settings. ProgrammOptionenLesen leaves them alone, and
// programmZuruecksetzen puts them back to the struct's defaults, so this has to run again after
// it.
void FesteListenSetzen()
{
    auto& p = programm();
    p.KontoartFilter = {QStringLiteral("Kontoart IN('B')"), QStringLiteral("Kontoart IN('B', 'A', 'E', 'S')"),
                        QStringLiteral("Kontoart IN('V', 'M')")};
    p.OPSollArten = QStringLiteral("KRN LRZ KGZ LGN LAN KAZ");
    p.OPHabenArten = QStringLiteral("KRZ LRN KGN LGZ KAN LAZ");
    // The same six codes as in the plain list, quoted and separated by commas for SQL. A change to
    // one form has to be made in the other too, and no code may stand on both the Soll and the
    // Haben side.
    p.OPSollArtenSQL = QStringLiteral("'KRN', 'LRZ', 'KGZ', 'LGN', 'LAN', 'KAZ'");
    p.OPHabenArtenSQL = QStringLiteral("'KRZ', 'LRN', 'KGN', 'LGZ', 'KAN', 'LAZ'");
}
