#pragma once
// The program's one notifier: what happened to the client, its booking year and its bookings.
// Logic announces; windows and the status band listen (connect with a context object, so a
// closed window stops listening by itself).

#include "core/mandant.h"

#include <QObject>

class Mitteilungen : public QObject {
    Q_OBJECT
public:
    static Mitteilungen& instanz();

signals:
    // A client was opened, or opening one failed and none is shown (anzeige.offen tells which).
    void mandantGewechselt(const MandantAnzeige& anzeige);
    // The booking year of the open client changed (the booking-year dialog).
    void buchungsjahrGewechselt(int jahr);
    // Bookings were written, changed or removed.
    void buchungenGeaendert();
};

inline Mitteilungen& mitteilungen() { return Mitteilungen::instanz(); }
