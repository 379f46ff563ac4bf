#pragma once
// The record of a restore of all clients while it replaces files. It lies beside the settings
// file (so that the next start of this installation finishes or undoes a restore cut short
// before it trusts the settings) and in the data folder (so that no other workstation opens a
// client of a half-restored set).
#include <QList>
#include <QString>

struct RuecksicherungsSchritt {
    QString ziel;   // the file's place
    QString neu;    // the unpacked, checked file that takes it
    QString alt;    // where the replaced file is kept; empty when there was none
};

class RuecksicherungsLauf {
public:
    RuecksicherungsLauf() = default;
    ~RuecksicherungsLauf();
    RuecksicherungsLauf(const RuecksicherungsLauf&) = delete;
    RuecksicherungsLauf& operator=(const RuecksicherungsLauf&) = delete;

    // Writes both records, on disk before it returns, and holds them while the run goes on.
    // False when they cannot be written (then nothing may be replaced), fehler() saying why.
    bool beginnen(const QString& programmVerzeichnis, const QString& datenVerzeichnis, const QString& archiv,
                  const QList<RuecksicherungsSchritt>& schritte);
    // Every file is in place; the kept ones are cleared next.
    void allesErsetzt();
    // The run is over, whole or put back: the bar in the data folder goes, then the record.
    void beenden();
    QString fehler() const { return m_fehler; }

private:
    QString m_protokoll, m_sperre, m_fehler;
    int m_fd = -1;
};

// The name of both records.
QString RuecksicherungsProtokollName();

// Whether a file belongs to the backup of all clients, by its name inside its folder ("/"
// between folders): in the data folder the client files, in the program folder the program's
// files of the backup's set. A restore puts back nothing else, and the start acts on nothing else.
bool ImSicherungsDateisatz(const QString& relativ, bool datenordner);

// At the start, before the settings are read: a restore that this installation left unfinished
// is finished where every file still waiting for its place is there, else every file is put
// back; the user is told which. Nothing while the restore still runs in another process, nor for
// a record that does not belong to this installation (its program folder and data folder), names
// any other file than the restore makes, or is no file at all (a pipe, a folder, a link): that
// one is set aside under another name and the user told that nothing was done.
void RuecksicherungsRestErledigen(const QString& programmVerzeichnis);

// At the start, once the data folder is known: the data folder's record that this workstation
// (this computer, this program folder) wrote for a restore that was cut short before its
// second record, and so before any file was replaced, is removed with the files it had
// unpacked, and the user told. True then, and when what lies under the record's name is no file
// or does not begin with a record's kind line, which no run wrote: it is set aside as above.
// False when the record stays.
bool RuecksicherungsSperreAufheben(const QString& programmVerzeichnis, const QString& datenVerzeichnis);

// False, after telling the user why, while a restore of all clients of the data folder runs or
// was cut short at a workstation. What lies under the record's name and is no file, or a file
// that does not begin with a record's kind line, bars nothing: it is set aside as above.
bool DatenordnerFrei(const QString& datenVerzeichnis);

// Without a word to the user: whether the data folder holds what may be the record of a restore
// of all clients (a file beginning with a record's kind line), so that nothing there is opened
// or made.
bool RuecksicherungVermerkt(const QString& datenVerzeichnis);

// Called between writing the data folder's record and the program folder's; tests stop the
// process there.
extern void (*RuecksicherungsVermerkHaken)();
