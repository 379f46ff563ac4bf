#pragma once
// The mail module as the program uses it: the SMTP account kept in the settings file (never its
// password), the password in the desktop's secret store when there is one, else only for this
// run; and sending through that account.

#include <functional>
#include <memory>
#include <optional>

#include "platform/mail/smtp.h"

namespace mail {

// Where the desktop keeps secrets. The program uses the Secret Service (libsecret) when the
// desktop offers it; without one nothing is stored.
class Geheimnisablage {
public:
    virtual ~Geheimnisablage() = default;
    virtual bool verfuegbar() = 0;
    virtual bool speichern(const QString& schluessel, const QString& geheimnis) = 0;
    virtual std::optional<QString> lesen(const QString& schluessel) = 0;
    virtual void loeschen(const QString& schluessel) = 0;
};
Geheimnisablage& geheimnisablage();
// Installs a store (tests); nullptr restores the desktop's.
void setGeheimnisablage(std::unique_ptr<Geheimnisablage> ablage);

// The settings file section of the account: read (key, default) and write (key, value).
struct Einstellungsablage {
    std::function<QString(const QString&, const QString&)> lesen;
    std::function<void(const QString&, const QString&)> schreiben;
};
// Without one the account lives in memory.
void setEinstellungsablage(Einstellungsablage ablage);
bool einstellungsablageVerbunden();

Konto kontoLesen();
void kontoSchreiben(const Konto& konto);
// The key of the account's password in the secret store.
QString geheimnisSchluessel(const Konto& konto);

// The password of an account: this run's, else the stored one.
std::optional<QString> kennwort(const Konto& konto);
// Keeps the password for this run and, when `dauerhaft` and a store is there, in the store;
// answers whether it was stored. An empty password removes it.
bool kennwortSetzen(const Konto& konto, const QString& kennwort, bool dauerhaft);

// Asked when the account needs a password that is not known; nullopt = cancelled.
void setKennwortAbfrage(std::function<std::optional<QString>(const Konto&)> abfrage);
bool kennwortAbfrageVerbunden();

// Sends through the configured account.
Ergebnis versenden(const Nachricht& n);

}  // namespace mail
