/*
 * Fetches a JSON manifest from the configured source, compares its version with the caller's, and
 * after a yes downloads the file, verifies it and stores it in the program folder. The steps run
 * strictly in order, and each failure shows a message and ends the run, so later steps can rely on
 * earlier checks. Both downloads go through one blocking GET helper, and the outcome is passed on
 * through entries in the settings file, not through a return value.
 */
#include "platform/update/webupdatekomponente.h"

#include "platform/datei/arbeitsordner.h"
#include "platform/ini/profil.h"
#include "platform/meldung/meldung.h"

#include <QCryptographicHash>
#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <cerrno>
#include <openssl/evp.h>

namespace update {

namespace {

const QString kAbschnitt = QStringLiteral("WebUpdate");
const QString kTitel = QStringLiteral("Web-Update");

struct Antwort {
    QByteArray daten;
    QString fehler;   // empty when it arrived
};

// One GET, waited for while the event loop runs (the component's dialog is modal too).
Antwort holen(const QUrl& adresse)
{
    ui::Sanduhr warten;
    QNetworkAccessManager netz;
    QNetworkRequest anfrage(adresse);
    // In milliseconds. A transfer that stalls this long is aborted, which also emits finished, so
    // the loop below cannot wait forever on a dead connection.
    anfrage.setTransferTimeout(30000);
    QNetworkReply* r = netz.get(anfrage);
    QEventLoop schleife;
    QObject::connect(r, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
    // A reply that has already finished would not emit the signal again, and the loop would have
    // nothing to end it.
    if (!r->isFinished()) schleife.exec();
    Antwort a;
    if (r->error() != QNetworkReply::NoError) a.fehler = r->errorString();
    else a.daten = r->readAll();
    r->deleteLater();
    return a;
}

void melden(const QString& text, int icon = ui::vbInformation)
{
    ui::MsgBox(text, icon, kTitel);
}

} // namespace

// The digits come out in lower case, so anything compared with them must be lower case too.
QByteArray sha256Hex(const QByteArray& daten)
{
    return QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex();
}

bool signaturGueltig(const QByteArray& daten, const QByteArray& signatur, const QByteArray& schluessel)
{
    // Ed25519 keys have exactly 32 bytes and signatures 64. Checking first means a missing
    // signature, which arrives as an empty array, is refused before OpenSSL is called.
    if (schluessel.size() != 32 || signatur.size() != 64) return false;
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(schluessel.constData()), 32);
    if (!key) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The digest argument stays null because Ed25519 does its own hashing and takes the whole
    // message in one call. Only a result of 1 means valid; 0 and negative values are both
    // failures, hence the explicit comparison.
    bool gut = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1
               && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signatur.constData()), signatur.size(),
                                   reinterpret_cast<const unsigned char*>(daten.constData()), daten.size())
                      == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return gut;
}

void WebUpdateKomponente(const Aufruf& a)
{
    auto lesen = [&](const QString& k) { return ini::lesen(a.iniDatei, kAbschnitt, k, QString()); };
    const QString quelle = lesen(QStringLiteral("Quelle"));
    const QUrl manifestAdresse(quelle);
    if (quelle.isEmpty() || !manifestAdresse.isValid()) {
        melden(QStringLiteral("Für das Web-Update ist keine Update-Quelle eingestellt."));
        return;
    }

    const Antwort m = holen(manifestAdresse);
    if (!m.fehler.isEmpty()) {
        melden(QStringLiteral("Die Update-Quelle ist nicht erreichbar:\r") + m.fehler, ui::vbExclamation);
        return;
    }
    // Text that is not JSON, or JSON that is not an object, becomes an empty object here and is
    // turned away by the isEmpty test below.
    const QJsonObject manifest = QJsonDocument::fromJson(m.daten).object();
    const QString datei = manifest.value(QStringLiteral("datei")).toString();
    const QByteArray pruefsumme = manifest.value(QStringLiteral("sha256")).toString().trimmed().toLower().toLatin1();
    // The file goes into the program folder under a plain name, never elsewhere.
    if (manifest.isEmpty() || datei.isEmpty() || QFileInfo(datei).fileName() != datei || datei.startsWith(u'.')
        || pruefsumme.size() != 64) {
        melden(QStringLiteral("Die Update-Quelle liefert keine gültige Update-Beschreibung."), ui::vbExclamation);
        return;
    }
    // Written as soon as the manifest proves usable, so the date also moves on when there is
    // nothing new or the user declines.
    ini::schreiben(a.iniDatei, kAbschnitt, QStringLiteral("Zuletztgeprüftam"),
                   QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    const int version = manifest.value(QStringLiteral("version")).toInt();
    const int revision = manifest.value(QStringLiteral("revision")).toInt();
    // Pairs compare the version first and the revision only on a tie: with 5/3 installed, 5/3 and
    // 4/9 are not newer, while 5/4 and 6/0 are. A missing number reads as 0.
    if (std::pair(version, revision) <= std::pair(a.hauptversion, a.revision)) {
        melden(QStringLiteral("Es ist kein neues Update verfügbar."));
        return;
    }
    QString frage = QStringLiteral("Für ") + a.produkt + QStringLiteral(" ist ein Update verfügbar: Version ")
                    + QString::number(version) + QStringLiteral(" Release ") + QString::number(revision) + u'.';
    const QString beschreibung = manifest.value(QStringLiteral("beschreibung")).toString();
    if (!beschreibung.isEmpty()) frage += QStringLiteral("\r\r") + beschreibung;
    frage += QStringLiteral("\r\rMöchten Sie das Update jetzt herunterladen?");
    if (ui::MsgBox(frage, ui::vbQuestion + ui::vbYesNo, kTitel) != ui::vbYes) return;

    // Without "adresse" the file name itself serves as the relative address, so the file is looked
    // for beside the manifest.
    const QString relativ = manifest.value(QStringLiteral("adresse")).toString(datei);
    const Antwort d = holen(manifestAdresse.resolved(QUrl(relativ)));
    if (!d.fehler.isEmpty()) {
        melden(QStringLiteral("Das Update konnte nicht heruntergeladen werden:\r") + d.fehler, ui::vbExclamation);
        return;
    }
    bool echt = sha256Hex(d.daten) == pruefsumme;
    const QByteArray schluessel = QByteArray::fromBase64(lesen(QStringLiteral("Signaturschlüssel")).toLatin1());
    // With a key set, hash and signature must both hold. A key that decodes to the wrong length
    // fails in signaturGueltig, so the update is refused.
    if (echt && !schluessel.isEmpty())
        echt = signaturGueltig(d.daten, QByteArray::fromBase64(manifest.value(QStringLiteral("signatur")).toString().toLatin1()),
                               schluessel);
    if (!echt) {
        melden(QStringLiteral("Das heruntergeladene Update stimmt nicht mit der Angabe der Update-Quelle überein.\r"
                              "Es wird nicht installiert."),
               ui::vbCritical);
        return;
    }
    // The program folder may be the office's: a link under the name is replaced, never written
    // through.
    QString grund;
    if (!datei::ganzErsetzen(a.programmVerzeichnis + datei, d.daten, &grund)) {
        melden(QStringLiteral("Das Update konnte nicht gespeichert werden:\r") + (grund.isEmpty() ? qt_error_string(errno) : grund),
               ui::vbExclamation);
        return;
    }
    // Written last, once the file is in place, so the entries name a file that has been stored.
    // Any earlier return leaves them as they were.
    ini::schreiben(a.iniDatei, QList<ini::Eintrag>{{kAbschnitt, QStringLiteral("WebupdateV4_Prüfsumme"), QString::fromLatin1(pruefsumme)},
                                       {kAbschnitt, QStringLiteral("WebupdateV4_DateiAktion"), datei}});
}

} // namespace update
