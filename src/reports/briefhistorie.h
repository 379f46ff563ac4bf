#pragma once
// A printed letter in the letter history: one row of `Briefhistorie` naming its archived preview.

// Appends the row from the print record. Writes nothing when the archived preview run left no
// file of its own (`Vorschaudatei` empty or missing), nor when the flat, person or building it
// names is no longer stored (read inside the write); false then and on any failure. An archived
// copy in the history folder that no row names then is removed again (`Vorschaudatei` emptied).
bool BriefhistorieSpeichern();
