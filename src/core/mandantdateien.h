#pragma once
// Client files of the data folder: creating a client from the sample, finding another client
// file, changing the data folder and the list of all clients.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

struct MandantenZeile {
    QVariant nr;         // column 0: the client number (a real number)
    QVariant suchname;   // column 1
    QVariant jahr;       // column 2: booking year
    // The file the row was read from, without folder. The number comes from its name, so a copy
    // beside a client file ("TORV001 - Kopie.MDB") gets its number too: a command on the row may
    // act only when this is the number's own file (MandantZeileEigen).
    QString datei;
};

struct MandantenlisteZustand {
    // Row r of the list is element r - 1; the first row exists even when no client was found.
    std::vector<MandantenZeile> MandantenListe{MandantenZeile{}};
    QString DefekteMandanten;
    bool MandantenlisteVeraltet = true;
};

MandantenlisteZustand& mandantenliste();
void mandantenlisteZuruecksetzen();

// The client files of a folder ("TORV???*.MDB", longer than 10 characters), in listing order.
QStringList MandantDateien(const QString& ordner);
// Whether anything at all lies under a client file's name in the folder: also a link, a pipe or
// a file that cannot be opened just now. A name that is not its number's own (a copy's) counts not.
bool MandantenNamenBelegt(const QString& ordner);
// The client number a file name stands for (the leading number from its fifth character on).
int MandantNrAusDateiname(const QString& name);
// Whether the file `datei` of `ordner` is client `nr`'s own file: named MandantDateiname(nr)
// exactly, or, in a folder that does not tell letter case apart, that very file spelt otherwise.
bool IstMandantDateiVon(const QString& ordner, const QString& datei, int nr);
// The numbers of the folder's clients, in the order of MandantDateien(): of each client file that
// is its number's own. A copy beside one ("TORV001 - Kopie.MDB") names no client: opening its
// number would open another file.
QList<int> MandantNummern(const QString& ordner);
// Before a command on a client row of number `nr` read from `datei` of the data folder: a row
// whose file is not the number's own file is refused with a message under `kopf` that names both
// files (title `titel`). True when the command may go on.
bool MandantZeileEigen(int nr, const QString& datei, const QString& kopf, const QString& titel);
// The first number from 0 whose client file does not exist in the data folder; -1 when all do.
int ersteFreieMandantNr();

void MandantNeuAnlegen(int nr, int jahr, bool& ok, const QString& suchname);
void AndererMandantSuchen(int& nr);
void DatenlaufwerkEinstellen();
void MandantenlisteEinlesen();
void MandantenlisteAktualisieren(qint32 nr, const QString& suchname, int jahr);

// The folder chooser: start folder, prompt, title; nullopt when nothing was chosen. The program
// installs a dialog; without one the command stops without change.
using OrdnerAuswahl = std::function<std::optional<QString>(const QString& start, const QString& prompt, const QString& titel)>;
void setOrdnerAuswahl(OrdnerAuswahl auswahl);
