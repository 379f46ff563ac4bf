/*
 * Guards numbered functions with passwords kept in the client's settings. Setting one derives a
 * PBKDF2 hash under a fresh random salt; checking one repeats the derivation with the stored salt
 * and count and compares the results. A stored value without the hash prefix is unscrambled and
 * compared as plain text, then replaced by a hash after the first correct entry. What the user
 * types comes from one replaceable callback shared by the whole program.
 */
#include "core/passwort.h"

#include "core/mandant.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/zeichenketten.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kPraefix = QStringLiteral("pbkdf2-sha256");
constexpr int kIterationen = 120000;
// What a stored hash may ask for: a damaged count must not keep the client open busy for hours.
constexpr int kMinIterationen = 1000;
constexpr int kMaxIterationen = 10 * kIterationen;
// Must stay a multiple of 4: PasswortHash fills the salt as whole quint32 values, here four of
// them.
constexpr int kSalzLaenge = 16;

PasswortAbfrage& abfrage()
{
    // Until the program installs its dialog nobody can answer: an empty entry, which no
    // stored password matches.
    static PasswortAbfrage a = [] { return QString(); };
    return a;
}

// Yields one PBKDF2 block of 32 bytes. The salt followed by block number 1 feeds the first HMAC;
// each further round runs HMAC over the previous result and XORs it into t. A longer result would
// need more blocks with higher numbers.
QByteArray pbkdf2(const QByteArray& passwort, const QByteArray& salz, int iterationen)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, passwort);
    mac.addData(salz);
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterationen; ++i) {
        // Clears only the message; the password stays set as the key for the next round.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < t.size(); ++k) t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

// Collects the differences of all bytes instead of stopping at the first, so the duration does not
// tell how much of the hash matched.
bool gleich(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    for (qsizetype i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

void falschMelden()
{
    ui::MsgBox(QStringLiteral("Leider wurde das falsche Passwort eingegeben!\r\rDie gewünschte Aktion kann nicht durchgeführt werden!"));
}

} // namespace

void setPasswortAbfrage(PasswortAbfrage a)
{
    abfrage() = std::move(a);
}

QString PasswortSchluessel(int nr)
{
    return QStringLiteral("FormStatus") + QStringLiteral("%1").arg(nr, 2, 10, QLatin1Char('0')) + QStringLiteral(":");
}

QString PasswortVerwuerfeln(const QString& text)
{
    static const char schluessel[] = "vomak";
    // The old files scrambled ANSI (1252) codes: "ä" ^ "v" is code 146, which reads back as U+2019.
    QString s;
    s.reserve(text.size());
    // The key repeats every five characters, leaving out its terminating zero. "A" (65) ^ "v"
    // (118) gives 55, "7", and "7" ^ "v" gives "A" again.
    for (qsizetype i = 0; i < text.size(); ++i) s += vb::Chr(vb::Asc(text.mid(i, 1)) ^ schluessel[i % 5]);
    return s;
}

QString PasswortHash(const QString& klartext)
{
    QByteArray salz(kSalzLaenge, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(salz.data()),
                                         reinterpret_cast<quint32*>(salz.data() + salz.size()));
    const QByteArray hash = pbkdf2(klartext.toUtf8(), salz, kIterationen);
    return kPraefix + QLatin1Char('$') + QString::number(kIterationen) + QLatin1Char('$') + QString::fromLatin1(salz.toBase64())
           + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool istPasswortHash(const QString& gespeichert)
{
    return gespeichert.startsWith(kPraefix + QLatin1Char('$'));
}

bool PasswortHashPruefen(const QString& gespeichert, const QString& eingabe)
{
    // Neither the digits nor Base64 contain "$", so an intact value splits into exactly four
    // parts. A malformed one is treated like a wrong password.
    const QStringList teile = gespeichert.split(QLatin1Char('$'));
    if (teile.size() != 4 || teile[0] != kPraefix) return false;
    bool ok = false;
    const int iterationen = teile[1].toInt(&ok);
    if (!ok || iterationen < kMinIterationen || iterationen > kMaxIterationen) return false;
    const QByteArray salz = QByteArray::fromBase64(teile[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(teile[3].toLatin1());
    if (salz.isEmpty() || hash.isEmpty()) return false;
    return gleich(pbkdf2(eingabe.toUtf8(), salz, iterationen), hash);
}

bool FunktionPasswortPruefen(int nr)
{
    const std::optional<QString> gespeichert = EinstellungLesenGeprueft(PasswortSchluessel(nr), false, true);
    // A setting that cannot be read guards as if a password were set that nobody knows.
    if (!gespeichert) {
        ui::MsgBox(QStringLiteral("Das Passwort konnte nicht gelesen werden!\r\rDie gewünschte Aktion kann nicht durchgeführt werden!"));
        return false;
    }
    // An empty setting means that no password is set, so the function runs without asking.
    if (gespeichert->isEmpty()) return true;

    const bool alt = !istPasswortHash(*gespeichert);
    const QString klar = alt ? PasswortVerwuerfeln(*gespeichert) : QString();
    const QString eingabe = abfrage()();
    const bool ok = alt ? eingabe == klar : PasswortHashPruefen(*gespeichert, eingabe);
    if (!ok) {
        falschMelden();
        return false;
    }
    // A value of older files is accepted once and then kept as a hash.
    if (alt) EinstellungSchreiben(PasswortSchluessel(nr), PasswortHash(klar));
    return true;
}

bool FunktionPasswortSetzen(int nr, const QString& klartext)
{
    // The empty text is stored as it is, not hashed: FunktionPasswortPruefen takes only an empty
    // setting as "no password", while a hash of it would still ask.
    return EinstellungSchreiben(PasswortSchluessel(nr), klartext.isEmpty() ? QString() : PasswortHash(klartext));
}
