#pragma once
#include <QString>

namespace db {

// A workstation that has a database open: who is logged in there and the machine's name.
struct Arbeitsplatz {
    QString benutzer;
    QString rechner;
};

} // namespace db
