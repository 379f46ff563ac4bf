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
    // False when they cannot be written (then nothing may be replaced).
    bool beginnen(const QString& programmVerzeichnis, const QString& datenVerzeichnis, const QString& archiv,
                  const QList<RuecksicherungsSchritt>& schritte);
    // Every file is in place; the kept ones are cleared next.
    void allesErsetzt();
    // The run is over, whole or put back: the bar in the data folder goes, then the record.
    void beenden();

private:
    QString m_protokoll, m_sperre;
    int m_fd = -1;
};

// The name of both records.
QString RuecksicherungsProtokollName();

// At the start, before the settings are read: a restore that this installation left unfinished
// is finished where every file still waiting for its place is there, else every file is put
// back; the user is told which. Nothing while the restore still runs in another process.
void RuecksicherungsRestErledigen(const QString& programmVerzeichnis);

// False, after telling the user why, while a restore of all clients of the data folder runs or
// was cut short at a workstation.
bool DatenordnerFrei(const QString& datenVerzeichnis);
