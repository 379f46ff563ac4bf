#pragma once
// Old database files of the sibling programs (Jet format) are read once into a copy in the
// engine's format, which the engine then opens as any client file. Nothing is ever written into
// a Jet file.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace jet {

enum class Format { Eigenes, Jet, Unbekannt };
// By the file's first page; a missing or unreadable file is Unbekannt.
Format formatVon(const QString& pfad);

struct Spalte {
    QString name;
    int typ = 0;        // db::DataTypeEnum
    int groesse = 0;    // characters of a text field
};

struct Tabelle {
    QString name;
    QList<Spalte> spalten;
    QStringList primaerschluessel;   // field names; empty when the table has none
};

// What the copy is made of: the user tables of a file and their rows, values typed as the
// engine gives them (Null as an invalid QVariant). Throws db::Fehler when the file is damaged.
class Quelle {
public:
    virtual ~Quelle() = default;
    virtual QList<Tabelle> tabellen() = 0;
    virtual void zeilen(const Tabelle& tabelle, const std::function<void(const QVariantList&)>& zeile) = 0;
};

// Writes every table of `quelle` with its rows and primary key into the new file `ziel`.
// A failure leaves no file behind and throws db::Fehler 3049 naming `original`.
void kopieSchreiben(Quelle& quelle, const QString& ziel, const QString& original);

// The path the engine opens for `pfad`: the file itself in the engine's format, else a copy of
// a Jet file in a temporary folder of this run, made again when the file changed. 3024 for a
// missing file, 3049 for a damaged file or one of another format.
QString lesbarerPfad(const QString& pfad);

// Makes lesbarerPfad the engine's reader of foreign files.
void einbinden();

} // namespace jet
