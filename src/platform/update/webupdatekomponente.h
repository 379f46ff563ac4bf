#pragma once
// The web-update component: checks the update source named in the settings file for a newer
// version, asks, downloads, and leaves the file in the program folder only when its bytes match
// the source's manifest (SHA-256, and an Ed25519 signature when a key is set).
//
// Settings file, section "WebUpdate":
//   "Quelle"             address of the manifest (required)
//   "Signaturschlüssel"  Base64 of the 32-byte Ed25519 public key; when set, every update must
//                        carry a valid signature of its bytes
// and written here: "Zuletztgeprüftam" (today, after a successful check),
// "WebupdateV4_DateiAktion" and "WebupdateV4_Prüfsumme" (after a verified download).
//
// The manifest, a JSON object: "version" and "revision" (numbers), "datei" (file name),
// "adresse" (optional; the file's address, relative to the manifest's), "sha256" (hex),
// "signatur" (optional, Base64), "beschreibung" (optional text).
#include <QByteArray>
#include <QString>

namespace update {

struct Aufruf {
    QString programmVerzeichnis;   // with trailing separator; the download goes here
    QString iniDatei;
    int hauptversion = 0;
    int revision = 0;
    QString produkt;               // shown in the questions
};

// Runs the check and, when the user agrees, the download. Returns when done; the result is what
// it left in the settings file.
void WebUpdateKomponente(const Aufruf& a);

// Exposed for tests and the updater's own checks.
QByteArray sha256Hex(const QByteArray& daten);
bool signaturGueltig(const QByteArray& daten, const QByteArray& signatur, const QByteArray& oeffentlicherSchluessel);

} // namespace update
