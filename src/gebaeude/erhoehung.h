#pragma once
// The increase of a periodic amount over many flats: the proposal per flat, its rounding, the
// writing into the time lines and the marks for the increase letter.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/db/database.h"
#include "platform/vb/currency.h"

namespace gebaeude {

enum class Methode { Prozentual = 0, Betrag = 1, Mietspiegel = 2, Miteigentum = 3 };
enum class ErhoehungsRundung { Ohne = 0, Aufrunden = 1, Abrunden = 2 };
enum class WohnungsWahl { Aktuelle = 0, Gebaeude = 1, Alle = 2 };

// The six kinds the assistant raises, index 0 to 5: Miete, Garagenmiete, Heizkosten,
// Nebenkosten, Hausgeld, Rücklage.
constexpr int kErhoehungsArten = 6;
QChar ErhoehungsArtCode(int art);
QString ErhoehungsArtName(int art);
// The person of the kind: the tenant for 0 to 3, the owner for Hausgeld and Rücklage.
inline QChar ErhoehungsPersonArt(int art) { return art < 4 ? QLatin1Char('M') : QLatin1Char('E'); }

struct ErhoehungsOptionen {
    int art = 0;
    Methode methode = Methode::Prozentual;
    WohnungsWahl wohnungen = WohnungsWahl::Aktuelle;
    ErhoehungsRundung rundung = ErhoehungsRundung::Ohne;
};
// Which methods the kind offers: index by Methode.
QList<bool> AngeboteneMethoden(int art);
// Puts method and flat choice right for the kind: the rent index only for rent, the reserve
// contribution only split by co-ownership shares, and a split always over the current building.
void OptionenRegeln(ErhoehungsOptionen& o);

struct ErhoehungsZeile {
    QString Suchname;
    QDate AltZeit;                    // Bis of the newest closed row
    vb::Currency AltWert;
    double AltErhoehung = 0;          // fractions: 0.05 is five per cent
    QDate AktZeit;                    // Von of the open row
    vb::Currency AktWert;
    double AktErhoehung = 0;
    vb::Currency NeuWert;
    double Wohnflaeche = 0;
    double Mietspiegel = 0;
    double MietspiegelObjekt = 0;
    int Nr = 0;                       // Wohnung.Nr
    QVariant AktAdressNr;             // the open person row of the kind's person; Null without one
    double Miteigentumsanteil = 0;
    int AktBelegungNr = 0;            // key of the open row, 0 without one
};

// One row per flat of the choice, by building and flat number, with the values of the kind.
QList<ErhoehungsZeile> VorschlagLesen(db::Database& d, const ErhoehungsOptionen& o, int objektNr, int wohnungNr);

// The new value of each row. prozent is the percentage as typed (3.5 for 3.5 %), betrag the
// amount field; 0 stands for an empty field.
void VorschlagBerechnen(QList<ErhoehungsZeile>& zeilen, const ErhoehungsOptionen& o, double prozent, vb::Currency betrag);

// Rounds to cents, then up or down to a whole amount; a value that would become 0 stays as it was.
vb::Currency ErhoehungRunden(vb::Currency wert, ErhoehungsRundung rundung);

// The proposed increase of a row after the user changed its new value.
double AktErhoehung(const ErhoehungsZeile& z);

// A row takes part when its new value is above 0; it is left out when the change date is not
// after the start of its open row or the end of its newest closed row.
bool NimmtTeil(const ErhoehungsZeile& z);
bool Ausgelassen(const ErhoehungsZeile& z, const QDate& ab);
struct Zaehlung {
    int zuAendern = 0;
    int ausgelassen = 0;
};
Zaehlung Zaehlen(const QList<ErhoehungsZeile>& zeilen, const QDate& ab);
// The question before writing (brief: for the letter) or, with nothing to change, the message.
QString ErhoehungsFrage(const Zaehlung& z, bool brief);
QString KeineWerteMeldung(const Zaehlung& z);

// Closes the open row of every taking-part row (by its key) on ab - 1 and adds the new value
// from ab, all in one transaction. Shows a message and writes nothing when a write fails. Each
// flat is judged again by its time line as stored inside the transaction: it is left out, without
// a word, when it would be left out by it, or when its open row is no longer the one the row shows
// (another workstation raised or changed it meanwhile).
bool ErhoehungSchreiben(db::Database& d, const QList<ErhoehungsZeile>& zeilen, int art, const QDate& ab);

// The marks of one letter run: a row of kind "Ö" per taking-part flat with an addressee, and the
// planned increase on each flat. Returns the keys of the marks of this run (empty when nothing
// was written; a failure shows its message and writes nothing). Other runs' marks stay. Each
// flat is judged again inside the write as ErhoehungSchreiben judges it and left out the same
// way; its addressee is the flat's person as stored then.
QList<int> BriefVorbereiten(db::Database& d, const QList<ErhoehungsZeile>& zeilen, int art, const QDate& ab, const QDate& frist);
// The letter rows of a run: the fields of the flat, the addressee and the building per mark.
QString BriefAbfrage(const QList<int>& marken);
// Removes the marks of a run.
void BriefMarkenEntfernen(db::Database& d, const QList<int>& marken);

// The stored last settings of a kind: "method;rounding; percent; amount;change date;deadline".
struct LetzteEinstellung {
    int methode = 0;
    int rundung = 0;
    double prozent = 0;
    double betrag = 0;
    QDate ab;
    QDate frist;
};
QString LetzteEinstellungText(const LetzteEinstellung& e);
// Parts that cannot be read keep the value they have in `e`.
void LetzteEinstellungLesen(const QString& text, LetzteEinstellung& e);

} // namespace gebaeude
