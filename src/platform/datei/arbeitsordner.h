#pragma once
// The work folder of a run (a backup, an export) in a folder others share or the user chose.
// Whoever can write that folder can rename the work folder while the run works and lay a link
// under its name. Nothing the run writes or removes may then land elsewhere: the folder is held
// by a descriptor from the moment it is made, the run's files are written and removed through
// that descriptor, and the folder's own name is removed only while it still names the held
// folder. A run whose folder was swapped puts nothing in place and says so.
#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

namespace datei {

class Arbeitsordner {
public:
    // Makes "<vorsilbe>" and six letters or digits in `ordner`, open to this user only. With
    // `ordnerOhneVerweis`, a folder of the program's own inside a shared one ("Archiv"): refused
    // when it is itself a link, as whatever is written there would land where it points.
    Arbeitsordner(const QString& ordner, const QString& vorsilbe, bool ordnerOhneVerweis = false);
    // Removes what the run put there, through the descriptor, and the folder itself while its
    // name still names it.
    ~Arbeitsordner();
    Arbeitsordner(const Arbeitsordner&) = delete;
    Arbeitsordner& operator=(const Arbeitsordner&) = delete;

    bool gueltig() const { return m_fd >= 0; }
    // Why it could not be made, or why the last step failed; in the system's words.
    QString fehler() const { return m_fehler; }
    // Where it was made, for messages.
    QString pfad() const;

    // A path that reaches `name` in the held folder whatever became of the folder's name, for
    // libraries that open files by path. `name` is the run's, with what a library lays beside
    // it ("name-journal", "name.tmp…").
    QString datei(const QString& name);
    // `name` made anew in the held folder and opened for writing, never through a link; -1 when
    // it cannot be.
    int anlegen(const QString& name, mode_t modus = 0644);
    // The folder's name still names the held folder.
    bool unversehrt() const;
    // Whether `name` in the held folder is a file the run made: a regular file of this user, no
    // link; one made by anlegen() the very file it made.
    bool eigeneDatei(const QString& name) const;
    // Whether `name` may leave the held folder now: the folder unversehrt() and the file an
    // eigeneDatei(); else false with fehler() saying which.
    bool bereit(const QString& name);
    // Puts `name` of the held folder in place of `ziel` in the folder the work folder was made
    // in, in one step, and only while the work folder is unversehrt() and `name` an eigeneDatei();
    // else false with fehler(). A link under `ziel` is replaced, never followed; a file there
    // gives the new one its rights and group. Whatever file lies there is replaced, a database
    // too: for the runs that put a database in its own place (a compaction, a restore, the year
    // archive). A result that must never take a database's place goes by ueberDateiBewegen().
    bool hinausbewegen(const QString& name, const QString& ziel);
    // The same for a file the user names (an export, a print output, a preview) or a result of
    // the program's own (a backup's archive): only where nothing or a regular file lies under
    // `ziel` (platzFuerDatei()), never over a link, a folder, a pipe or a database; a file it
    // replaces gives the new one its rights and group. With `verweisErsetzbar` a link or a pipe
    // under `ziel` is replaced as itself, as hinausbewegen() does; a folder and a database still
    // keep their place.
    bool ueberDateiBewegen(const QString& name, const QString& ziel, bool verweisErsetzbar = false);
    // Why `ziel` in the folder the work folder was made in cannot take such a file, in the system's
    // words; empty when it can. A database, or a file its engine keeps beside one, is refused
    // always (datenbankZiel()). With `verweisErsetzbar`, only a folder is refused besides: a link or
    // a pipe under the name of a file the program keeps beside an export goes as itself.
    QString platzFuerDatei(const QString& ziel, bool verweisErsetzbar = false) const;
    // The same for a file that must be new: only where nothing lies under `ziel`, not even a link.
    // A name taken meanwhile keeps what lies under it, and fehler() says so.
    bool alsNeueHinausbewegen(const QString& name, const QString& ziel);
    // Removes from the folder the work folder was made in what runs cut short left there: the
    // names `namen` (a file or link as itself) and work folders "<vorsilbe>…" other than this one,
    // as ResteEntfernen does; with `nurArbeitsordner` only names an Arbeitsordner makes ("<vorsilbe>"
    // and six letters or digits), for a folder the user chose, where anything else may be his.
    void resteEntfernen(const QStringList& namen, const QString& vorsilbe, bool nurAlte, bool nurArbeitsordner = false) const;
    // The last alsNeueHinausbewegen() failed because the name was taken.
    bool vergeben() const { return m_vergeben; }
    // The run puts what it writes here in place of a file that is there (a compaction, a
    // restore): a swapped folder is then said to keep the file it wrote from its place, which a
    // run making a new result (a backup, an export) says as that result not written.
    void ersetztVorhandenes() { m_ersetzt = true; }

private:
    bool vomLauf(const QByteArray& name) const;
    void rechteWie(const QString& name, const QString& ziel) const;
    friend class Ausgabedatei;
    void schritt() const;
    void entfernen();

    QString m_ordner, m_name, m_fehler, m_durch;
    QStringList m_namen;
    QHash<QString, QPair<dev_t, ino_t>> m_angelegt;
    int m_ordnerFd = -1;
    int m_fd = -1;
    bool m_vergeben = false;
    bool m_ersetzt = false;
    struct stat m_stat {};
};

// Called with the work folder's path when it is made (before the run opens it) and once it is
// held, before each file the run writes there, before its result is put in place and before the
// folder is removed; tests swap the folder there.
extern void (*ArbeitsordnerHaken)(const QString& pfad);

// What lies under `name` in the open folder `ordner`: a link or file as itself, a folder with
// everything in it. Each step goes from the folder just opened and opens nothing through a link,
// so that nothing is removed where a link points, not even one laid there meanwhile.
bool ohneVerweiseEntfernen(int ordner, const QByteArray& name);
bool ohneVerweiseEntfernen(const QString& ordner, const QString& name);

// The work folders "<vorsilbe>…" in `ordner` that runs cut short left behind, removed as
// ohneVerweiseEntfernen does; a link under such a name goes as a link. With `nurAlte` only those
// in which nothing was written for a day, for when a run of the same kind may be going on at
// another workstation.
void ResteEntfernen(const QString& ordner, const QString& vorsilbe, bool nurAlte);

// Renames within folders others may write, by path (for files that outlive the run that made
// them). Only a regular file ever takes a place: a link never becomes a client, the settings or an
// archive, whatever it points at.
// `von` under `nach` only where nothing lies there yet, not even a link.
bool umbenennenOhneErsetzen(const QString& von, const QString& nach);
// `von`, a regular file (no link, no folder), under `nach`; a link there is replaced, not followed.
bool dateiUmbenennen(const QString& von, const QString& nach);
// The regular file `name` of this user in `werkordner` under `ziel` (a link there replaced), only
// while `werkordner` is a folder of this user's own, no link: a work folder a run made, which
// nobody else can have written. For a run cut short, whose work folder is no longer held.
bool ausWerkordnerBewegen(const QString& werkordner, const QString& name, const QString& ziel);

// `inhalt` written as a new file in a work folder of its own beside `ziel` (".<name>-…"), on disk,
// then put in place of `ziel` in one step: a link under the name is replaced, never written
// through, and nobody can change the file between writing and renaming. Answers the file, open
// for writing at its end (to be locked, or to take a last line), or -1 and why in `fehler`.
int neuSchreiben(const QString& ziel, const QByteArray& inhalt, QString* fehler = nullptr);

// `inhalt` as the whole new file `ziel` in a folder others may write (the program folder, where
// the settings, layouts and reports lie): written anew beside it and put in its place in one step
// (ErsatzDatei below); a link under the name is replaced, never written through, and a database
// never replaced. False, errno saying why, when it cannot be; `fehler` then takes the reason in the
// system's words where there is one.
bool ganzErsetzen(const QString& ziel, const QByteArray& inhalt, QString* fehler = nullptr);

// The most a whole-file read takes from a folder others may write: a colleague's file of any size
// there is refused, not read into memory. The program's own text files there (settings, grid and
// menu layouts, reports, registry) stay far below the smaller bound; previews, attachments and
// pictures below the larger.
inline constexpr qint64 kTextdateiGrenze = qint64(16) << 20;
inline constexpr qint64 kDateiGrenze = qint64(256) << 20;

// `pfad` opened for reading without waiting on it: only a regular file, never a pipe, whose
// writer may never come (a folder others may write can hold one under any name). A link is
// followed unless `ohneVerweis`. The descriptor, blocking as usual from then on, or -1 with errno
// (ENXIO for anything but a file, ELOOP for a link refused, EBUSY for a file the database engine
// of this process holds, which is never opened beside it: gehalten.h).
int ohneWartenOeffnen(const QString& pfad, bool ohneVerweis = false);
// The whole file read that way, at most `grenze` bytes of it; nullopt with errno when it cannot
// be (EFBIG for a longer file, also one that grew while it was read).
std::optional<QByteArray> ohneWartenLesen(const QString& pfad, qint64 grenze = kDateiGrenze, bool ohneVerweis = false);
// The first `laenge` bytes of the file, opened that way (fewer for a shorter file), for telling
// its kind by its beginning; nullopt with errno when it cannot be opened or read.
std::optional<QByteArray> anfangLesen(const QString& pfad, qsizetype laenge, bool ohneVerweis = false);

// The file `pfad` read whole for a write that keeps part of it: only a regular file under that
// very name, never what a link there points at (it would land in the new file, where anyone who
// may read the folder reads it), nor a pipe waited on, nor more than `grenze` bytes. nullopt with
// errno when nothing can be read; `keineEigene` then says whether something that is no such file
// (a link, a pipe, a folder) lies under the name.
std::optional<QByteArray> eigeneLesen(const QString& pfad, bool* keineEigene = nullptr, qint64 grenze = kDateiGrenze);

// A file written anew beside `ziel` under a work name of its own and put in place of `ziel` in
// one step: what QSaveFile does, but neither name is followed where a link lies. The work name
// is made exclusively; a link under `ziel` is replaced, never written through. The file gets the
// rights and group of the file it replaces, else those of any new file. Meant for a folder that only the
// run writes (its Arbeitsordner) or for names nobody else can reach. A database under `ziel`, or a
// file its engine keeps beside one (datenbankdatei.h), is never replaced: nothing is made beside
// it, offen() is false and uebernehmen() fails (EPERM, grund() saying why).
class ErsatzDatei {
public:
    explicit ErsatzDatei(const QString& ziel);
    // Removes the work file when it was not put in place.
    ~ErsatzDatei();
    ErsatzDatei(const ErsatzDatei&) = delete;
    ErsatzDatei& operator=(const ErsatzDatei&) = delete;

    bool offen() const { return m_fd >= 0; }
    // Everything written, or false (errno says why).
    bool schreiben(const char* daten, qint64 laenge);
    // On disk, still the file it wrote, then under `ziel`; false with errno set.
    bool uebernehmen();
    // Why `ziel` was refused as a database, in the system's words; empty for any other failure.
    QString grund() const { return m_grund; }

private:
    bool zulaessig();

    int m_ordnerFd = -1;
    int m_fd = -1;
    QByteArray m_arbeit, m_ziel;
    QString m_pfad, m_grund;
    struct stat m_stat {};
};

} // namespace datei
