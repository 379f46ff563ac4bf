#pragma once
// The backup of all clients and the program's own files into one archive, and its restore.
//
// An archive holds the client files under "Daten/" and the program folder's files under
// "Programm/", and a list of its content, which tells it from any other zip file. Client files
// go in through the engine's copy, consistent even while another workstation writes.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct SicherungsDatei {
    QString pfad;             // on disk
    QString eintrag;          // in the archive
    bool datenbank = false;   // a client file
};

// The files of the file set: patterns "<folder><name pattern>" separated by ";", "\" or "/"
// between folders, names matched without regard to case. The first pattern is the data
// folder's (the client files: every entry of such a name, a link or folder too, which the backup
// then names as left out), the others the program folder's, each relative to its folder.
// Every file once, in the order of the patterns.
QList<SicherungsDatei> DateisatzAufloesen(const QString& dateisatz, const QString& datenVerzeichnis,
                                          const QString& programmVerzeichnis);

// "<satz>_yyyymmdd.ZIP"
QString SicherungsarchivName(const QString& satz, const QDate& tag);

struct Sicherungsarchiv {
    QString datei;   // without folder
    QDate datum;     // from the name
};
// The archives "<satz>_????????.ZIP" of the folder, newest first.
QList<Sicherungsarchiv> SicherungsarchiveLesen(const QString& ordner, const QString& satz);

// An entry of the data folder named like a client file that a backup does not pack, and why, in
// the system's words (a sentence that follows the file's name).
struct SicherungAusgelassen {
    QString pfad;
    QString grund;
};

// Packs the files into `archiv`: built under a work name, read through, and only then put in
// place of an archive of the same name. 0 on success, else the error number with its
// description in `beschreibung`. Of the client files only sound client databases are packed, as
// a restore takes nothing else: every other entry of that name (a link, a folder, an empty or
// text file, a damaged database, one gone or not readable meanwhile) is left out and named in
// `ausgelassen`. When every one of them is left out, no backup is made.
int DatensicherungErstellen(const QList<SicherungsDatei>& dateien, const QString& archiv, QString* beschreibung,
                            QList<SicherungAusgelassen>* ausgelassen = nullptr);
// The lines naming the entries left out, one each, the first ten and how many more.
QString SicherungAusgelassenText(const QList<SicherungAusgelassen>& ausgelassen);

struct Ruecksicherungsplan {
    struct Datei {
        QString eintrag;
        QString ziel;            // where it goes
        bool vorhanden = false;  // replaces a file
        bool datenbank = false;
    };
    QList<Datei> dateien;      // client files first
    QStringList ausgelassen;   // entries of the archive outside the backup's file set: not restored
    QString erstellt;          // when the backup was taken, as its list says
};

// The lines that name the entries a restore leaves out; empty when there are none.
QString RuecksicherungAusgelassenText(const Ruecksicherungsplan& plan);
// The entries a restore leaves out, the first ten between `trenner` and how many more.
QString RuecksicherungAusgelasseneNamen(const Ruecksicherungsplan& plan, const QString& trenner);

// Reads the archive through (its directory, every entry's checksum, its list of content) and
// says where each file of the backup's file set goes; other entries are left out. Nothing when
// it is damaged or no backup of this program; then `fehler` says why.
std::optional<Ruecksicherungsplan> RuecksicherungPlanen(const QString& archiv, const QString& datenVerzeichnis,
                                                        const QString& programmVerzeichnis, QString* fehler);

// False, after telling the user, while another workstation has a client file of the data
// folder (or one the plan replaces) open.
bool RuecksicherungFrei(const QString& datenVerzeichnis, const Ruecksicherungsplan& plan);

// Puts the files of the plan in place. Refused while another workstation has a client file of
// the data folder open. Every file is unpacked beside its place first; each replaced file is
// kept beside it until all are in place, and on any failure all are put back, so that either
// every file or none is replaced. When the settings file `iniDatei` is among them, the keys
// that tie it to this installation (data folder, active client, the backup's own keys) keep
// their present values and the program options are read anew from it. Tells the user of every
// failure; the files replaced or added on success.
std::optional<QStringList> RuecksicherungAusfuehren(const QString& archiv, const Ruecksicherungsplan& plan,
                                                    const QString& datenVerzeichnis, const QString& iniDatei);

// Called after each file the restore has put in place; tests stop the process there.
extern void (*RuecksicherungHaken)(const QString& ziel);

// The work files of backups in `ordner` whose run is over without clearing them: written on this
// computer by a run that no longer holds them, or not written for a day. Never those of a run
// going on at another workstation.
void SicherungsResteEntfernen(const QString& ordner);
// The unpacked files of restores cut short before they were recorded (client files in the data
// folder, the program's files in the program folder), once not written for a day; nothing while
// a restore of either folder is recorded.
void RuecksicherungsResteEntfernen(const QString& datenVerzeichnis, const QString& programmVerzeichnis);
