#pragma once
// A file the program writes under a name in a folder others may write: an export, a print output,
// a preview beside its report. Whoever may write that folder can lay a link, a pipe or a folder
// under the name before the run or while it works. The file is therefore written in a work folder
// of its own beside the name (Arbeitsordner, held by its descriptor) and put in place in one step
// at the end, and only over what a file may replace: nothing, or a regular file, whose rights and
// group it takes. A link under the name is never written through nor replaced, nor is a database or
// a file its engine keeps beside one (datenbankdatei.h), and the user is told.
#include "platform/datei/arbeitsordner.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace datei {

class Ausgabedatei {
public:
    enum class Platz {
        NurDatei,      // a file the user names: a link or anything else under the name refuses it
        AuchVerweis,   // a file of the program's own beside such a file ("Schema.ini"): only a
                       // folder refuses it, a link or pipe there goes as itself
    };
    explicit Ausgabedatei(const QString& ziel, Platz platz = Platz::NurDatei);
    ~Ausgabedatei();
    Ausgabedatei(const Ausgabedatei&) = delete;
    Ausgabedatei& operator=(const Ausgabedatei&) = delete;

    // The work folder is made and the name can take the file (looked at again when it is put there).
    // A database under the name gets no work folder beside it.
    bool gueltig() const { return m_ordner && m_ordner->gueltig() && m_fehler.isEmpty(); }
    // Why not, in the system's words.
    QString fehler() const { return m_fehler; }
    QString ziel() const { return m_ziel; }
    // The work file's path, for libraries that open files by path: it reaches the held folder
    // whatever becomes of the folder's name. Empty when not gueltig() from the start.
    QString pfad();
    // `daten` appended to the work file, which the first call makes anew; false with fehler().
    bool schreiben(const QByteArray& daten);
    // On disk, then under its name; false with fehler() (the older file then stays as it was).
    bool ablegen();
    // `name` in the folder the file goes to removed as itself, as the database engine clears what
    // an older export left there: a file, a link or a pipe goes, never what a link points at; a
    // folder is no such file and stays, nor does a database. False with fehler() when it cannot go.
    bool nebenEntfernen(const QString& name);

private:
    QString m_ziel, m_name, m_fehler;
    std::optional<Arbeitsordner> m_ordner;
    bool m_verweisErsetzbar;
    int m_fd = -1;
    bool m_perPfad = false;
};

// `inhalt` as the whole file `ziel` by the same rule; false with the reason in `fehler`.
bool ausgabeSchreiben(const QString& ziel, const QByteArray& inhalt, QString* fehler = nullptr);

} // namespace datei
