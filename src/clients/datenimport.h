#pragma once
// Importing master data into the current client from another client file, the sample database
// or a sibling program's client file. Rows whose key the client has already are never
// overwritten; rows keyed by a counter get the client's next numbers and what points at them
// (standing bookings at their template, accounts at their settlement positions) follows.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

constexpr int kImportArten = 7;

// The captions of the seven kinds, in processing order.
const QStringList& ImportArtTexte();
// Whether kind `art` (0..6) can be taken from a source of format `format` (1..4).
bool ImportArtMoeglich(int art, int format);
// The settlement position codes that are never copied (reserve and fixed text rows).
const QStringList& ImportOhneArten();

struct ImportZaehler {
    int neu = 0;
    int fehler = 0;
    int vorhanden = 0;
};

// Imports the ticked kinds that the format allows from the database at `pfad`. Reports a source
// that cannot be opened, or a table of it, by message and then returns nullopt; otherwise the
// counters of each kind (zero for kinds not processed).
std::optional<std::array<ImportZaehler, kImportArten>> DatenImportAusfuehren(const QString& pfad, int format,
                                                                            const std::array<bool, kImportArten>& arten);

// "Folgende Daten wurden importiert:" with one line per processed kind.
QString ImportZusammenfassung(const std::array<ImportZaehler, kImportArten>& z, int format, const std::array<bool, kImportArten>& arten);
