#pragma once
// The work folder of a run (a backup, an export) in a folder others share or the user chose.
// Whoever can write that folder can rename the work folder while the run works and lay a link
// under its name. Nothing the run writes or removes may then land elsewhere: the folder is held
// by a descriptor from the moment it is made, the run's files are written and removed through
// that descriptor, and the folder's own name is removed only while it still names the held
// folder. A run whose folder was swapped puts nothing in place and says so.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace datei {

class Arbeitsordner {
public:
    // Makes "<vorsilbe>" and six letters or digits in `ordner`, open to this user only.
    Arbeitsordner(const QString& ordner, const QString& vorsilbe);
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
    int anlegen(const QString& name);
    // The folder's name still names the held folder.
    bool unversehrt() const;
    // Puts `name` of the held folder in place of `ziel` in the folder the work folder was made
    // in, in one step, and only while the work folder is unversehrt(); else false with fehler().
    bool hinausbewegen(const QString& name, const QString& ziel);

private:
    bool vomLauf(const QByteArray& name) const;
    void schritt() const;
    void entfernen();

    QString m_ordner, m_name, m_fehler, m_durch;
    QStringList m_namen;
    int m_ordnerFd = -1;
    int m_fd = -1;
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

} // namespace datei
