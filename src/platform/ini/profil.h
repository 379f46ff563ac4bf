#pragma once
// Settings files in the Windows profile format: "[Abschnitt]" lines and "Schluessel=Wert" lines.
// Sections and keys are found without regard to case (umlauts included), values come back trimmed,
// and a value enclosed in a pair of double or single quotes comes back without them.
// Files are UTF-8; lines a write does not touch are kept byte for byte, whatever their encoding.
// A file is kept in memory: it is read again only when its size, times or inode changed (or it
// changed so shortly before it was read that its times may not show a later change), and parsed
// again only when its bytes changed.

#include <QList>
#include <QString>

namespace ini {

// Longest value a read returns; longer values are cut.
inline constexpr int kMaxWertLaenge = 1023;

// The value of the key, trimmed and cut to 1023 characters. A missing file, section or key gives
// `vorgabe`; a key that is present with nothing behind "=" gives "".
QString lesen(const QString& datei, const QString& abschnitt, const QString& schluessel, const QString& vorgabe);

// Sets the key, creating file, section and key as needed. False when the file cannot be written,
// or when a name or the value would break the file's line structure (line breaks, "=" in the key,
// "]" in the section, empty names); the file is then left as it was.
bool schreiben(const QString& datei, const QString& abschnitt, const QString& schluessel, const QString& wert);

struct Eintrag {
    QString abschnitt, schluessel, wert;
};

// Sets several keys, in order, with one save of the file: all of them or, when one cannot be
// written (see above), none.
bool schreiben(const QString& datei, const QList<Eintrag>& eintraege);

} // namespace ini
