// The update component against an update source on loopback: only bytes that match the
// manifest reach the program folder and the settings file.
#include "platform/ini/profil.h"
#include "platform/meldung/meldung.h"
#include "platform/update/webupdatekomponente.h"
#include "pruefserver.h"
#include "support/testfolder.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

namespace {

// Owns the key and frees it in the destructor, so it must not be copied. One pair serves all cases
// of a test.
struct Schluesselpaar {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    ~Schluesselpaar() { EVP_PKEY_free(key); }
    QByteArray oeffentlich() const
    {
        // A raw Ed25519 public key is 32 bytes and a signature 64, hence the fixed buffers here
        // and in signieren().
        QByteArray b(32, 0);
        size_t n = 32;
        EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(b.data()), &n);
        return b;
    }
    QByteArray signieren(const QByteArray& daten) const
    {
        QByteArray sig(64, 0);
        size_t n = 64;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // Ed25519 does its own hashing, so the digest argument stays null and the data goes
        // through the one-shot EVP_DigestSign, not through update calls.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(daten.constData()), daten.size());
        EVP_MD_CTX_free(ctx);
        return sig;
    }
};

// The one genuine payload: the manifest's hash, the good signature and the final comparison of the
// file all come from it.
const QByteArray kUpdate = QByteArrayLiteral("PK\x03\x04 das neue Programm");

// One run of the component. The defaults describe a newer, unsigned, intact update that the user
// accepts with Yes; each row names only what differs.
struct Fall {
    const char* name;
    int revision = 5;              // the program is at 2.0.4
    const char* datei = "upd.zip";
    // The manifest's hash is computed from kUpdate regardless, so any other bytes here give a
    // mismatch.
    QByteArray geliefert = kUpdate;   // what the server sends for the file
    // With a key set, a missing signature is refused like a wrong one; without a key, even a wrong
    // signature does not stop the update.
    bool schluessel = false;       // a signature key in the settings
    enum { keine, gut, falsch } signatur = keine;
    int antwort = ui::vbYes;
    bool angenommen = false;
    // Left empty, the messages of the run are not checked.
    const char* meldung = "";      // start of the last message
    bool herunterladen = true;     // the file was asked for
    bool verweis = false;          // a link someone else laid under the file's name beforehand
};

} // namespace

TEST(WebUpdateKomponente, NurGepruefteUpdatesKommenAn)
{
    Schluesselpaar paar;
    // Refusal is the default for angenommen, so a row that should succeed has to say so.
    const Fall faelle[] = {
        {.name = "neu und echt", .angenommen = true},
        {.name = "verändert", .geliefert = kUpdate + "!", .meldung = "Das heruntergeladene Update stimmt nicht"},
        {.name = "nicht neuer", .revision = 4, .meldung = "Es ist kein neues Update verfügbar.", .herunterladen = false},
        {.name = "abgelehnt", .antwort = ui::vbNo, .herunterladen = false},
        {.name = "Pfad im Namen", .datei = "../upd.zip", .meldung = "Die Update-Quelle liefert keine gültige", .herunterladen = false},
        {.name = "signiert", .schluessel = true, .signatur = Fall::gut, .angenommen = true},
        {.name = "falsch signiert", .schluessel = true, .signatur = Fall::falsch, .meldung = "Das heruntergeladene Update stimmt nicht"},
        {.name = "ohne Signatur", .schluessel = true, .meldung = "Das heruntergeladene Update stimmt nicht"},
        {.name = "Signatur ohne Schlüssel", .signatur = Fall::falsch, .angenommen = true},
        // The program folder may be the office's: the update replaces the link, never writes
        // through it.
        {.name = "unter einem Verweis", .angenommen = true, .verweis = true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TestFolder ordner;
        const QString ini = ordner.file(QStringLiteral("TORVALA.INI"));
        Pruefserver server;
        // The address is relative: "dateien/neu.zip" beside /torvala.json leads to
        // /dateien/neu.zip, the second path served.
        QJsonObject manifest{{"version", 2}, {"revision", f.revision}, {"datei", QString::fromUtf8(f.datei)},
                             {"adresse", "dateien/neu.zip"}, {"sha256", QString::fromLatin1(update::sha256Hex(kUpdate))}};
        // The wrong signature is well formed and made with the same key, only over one byte more.
        // It therefore fails at verification, not at decoding.
        if (f.signatur != Fall::keine)
            manifest.insert("signatur", QString::fromLatin1(paar.signieren(f.signatur == Fall::gut ? kUpdate : kUpdate + "x").toBase64()));
        server.inhalte[QStringLiteral("/torvala.json")] = QJsonDocument(manifest).toJson();
        server.inhalte[QStringLiteral("/dateien/neu.zip")] = f.geliefert;
        ini::schreiben(ini, "WebUpdate", "Quelle", server.adresse(QStringLiteral("/torvala.json")));
        if (f.schluessel) ini::schreiben(ini, "WebUpdate", "Signaturschlüssel", QString::fromLatin1(paar.oeffentlich().toBase64()));

        TestFolder draussen;
        const QString privat = draussen.write(QStringLiteral("privat.txt"), "nur meins");
        if (f.verweis) {
            // The link points to a file outside the program folder, whose content is compared
            // after the run.
            ASSERT_EQ(::symlink(QFile::encodeName(privat).constData(), QFile::encodeName(ordner.file(QStringLiteral("upd.zip"))).constData()), 0);
        }

        // The scripted answer must be in place before the component asks its question.
        ui::ScriptedScope s;
        s->antworten = {f.antwort};
        // The whole run happens in this statement. The server lives on the same thread, so it can
        // answer only while events are processed here.
        update::WebUpdateKomponente({ordner.path() + u'/', ini, 2, 4, QStringLiteral("Torvala")});
        EXPECT_EQ(draussen.read(QStringLiteral("privat.txt")), QByteArray("nur meins"));
        // After an accepted update the name must belong to a plain file; for refused cases this
        // line demands nothing.
        EXPECT_FALSE(QFileInfo(ordner.file(QStringLiteral("upd.zip"))).isSymLink() && f.angenommen);

        // Whichever way the run ended, every hourglass that was switched on must have been
        // switched off again.
        EXPECT_EQ(s->hourglassDepth, 0);
        // Tells a refusal before the download from one after it: a declined question or an old
        // revision must not fetch the file at all.
        EXPECT_EQ(server.anfragen.contains(QStringLiteral("/dateien/neu.zip")), f.herunterladen);
        // A refused update leaves no file name behind, so reading the key gives the empty default.
        EXPECT_EQ(ini::lesen(ini, "WebUpdate", "WebupdateV4_DateiAktion", ""), f.angenommen ? QStringLiteral("upd.zip") : QString());
        EXPECT_EQ(QFile::exists(ordner.file(QStringLiteral("upd.zip"))), f.angenommen);
        if (f.angenommen) {
            QFile d(ordner.file(QStringLiteral("upd.zip")));
            ASSERT_TRUE(d.open(QIODevice::ReadOnly));
            EXPECT_EQ(d.readAll(), kUpdate);
            EXPECT_EQ(ini::lesen(ini, "WebUpdate", "WebupdateV4_Prüfsumme", ""), QString::fromLatin1(update::sha256Hex(kUpdate)));
        }
        if (*f.meldung) {
            // back() on an empty list is undefined, so this has to stop the test first.
            ASSERT_FALSE(s->meldungen.empty());
            EXPECT_TRUE(s->meldungen.back().text.startsWith(QString::fromUtf8(f.meldung))) << s->meldungen.back().text.toStdString();
        }
        // A manifest with a path in the file name does not count as a check and leaves the date
        // unset. Declined, outdated and mismatching updates do set it.
        const bool geprueft = std::string(f.name) != "Pfad im Namen";
        EXPECT_EQ(ini::lesen(ini, "WebUpdate", "Zuletztgeprüftam", ""),
                  geprueft ? QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) : QString());
    }
}

TEST(WebUpdateKomponente, OhneQuelleOderServerEineMeldung)
{
    TestFolder ordner;
    const QString ini = ordner.file(QStringLiteral("TORVALA.INI"));
    ui::ScriptedScope s;
    // First run: the settings hold no source yet, so the component must report that without
    // needing a server.
    update::WebUpdateKomponente({ordner.path() + u'/', ini, 2, 4, QStringLiteral("Torvala")});
    Pruefserver server;   // knows no manifest: 404
    ini::schreiben(ini, "WebUpdate", "Quelle", server.adresse(QStringLiteral("/fehlt.json")));
    update::WebUpdateKomponente({ordner.path() + u'/', ini, 2, 4, QStringLiteral("Torvala")});
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Für das Web-Update ist keine Update-Quelle eingestellt."));
    EXPECT_TRUE(s->meldungen[1].text.startsWith(QStringLiteral("Die Update-Quelle ist nicht erreichbar:")));
    // Neither run got a manifest, so the date key was never written and the given default comes
    // back.
    EXPECT_EQ(ini::lesen(ini, "WebUpdate", "Zuletztgeprüftam", "nie"), QStringLiteral("nie"));
}
