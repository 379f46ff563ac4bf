#pragma once
// Maintenance of the current client database: purging unfinished bookings, the booking
// reorganisation, deleting the booking year, compaction and copying the client to a new number.
// Whatever rewrites data first makes sure no other workstation has the client open.

// Deletes unfinished new bookings and account values of missing accounts, each in its own
// transaction.
void NeubuchungenBereinigen();
// Re-posts the open-item part of every booking. With MitRueckfrage the user confirms and chooses
// whether faulty bookings are removed; without it nothing is asked and nothing removed.
void BuchungsReorganisation(bool MitRueckfrage, bool = false);
void BuchungsjahrLoeschen();
void MandantKomprimieren();
void MandantUmkopieren();
