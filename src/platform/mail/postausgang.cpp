/*
 * Keeps the mail account and its password and sends through them. Account fields go through the
 * wired settings functions, or into a map in memory when none are set; passwords go into a map for
 * this run and, on request, into the secret store. All of this lives in one Zustand object that
 * the free functions share. versenden reads the account, finds or asks for the password when a
 * user name is set, and passes both to senden.
 */
#include "platform/mail/postausgang.h"

#include <QHash>

#ifdef TORVALA_MIT_LIBSECRET
// glib names struct members "signals"; Qt's keyword macros must not touch them.
#undef signals
#undef slots
#include <libsecret/secret.h>
#endif

namespace mail {

namespace {

#ifdef TORVALA_MIT_LIBSECRET
// "konto" is the one attribute entries are found by, so storing, looking up and clearing have to
// pass the same name. The null entry ends the attribute list.
const SecretSchema* schema()
{
    static const SecretSchema s = {"de.torvala.EMail", SECRET_SCHEMA_NONE,
                                   {{"konto", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

// The secret store over libsecret. The calls are synchronous and block until the service answers;
// errors are freed and show only as false or nullopt.
class Schluesselbund : public Geheimnisablage {
public:
    bool verfuegbar() override
    {
        // The service is asked once per object. One that starts later is not noticed until
        // setGeheimnisablage installs a new object.
        if (!m_geprueft) {
            m_geprueft = true;
            GError* fehler = nullptr;
            SecretService* dienst = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &fehler);
            m_da = dienst != nullptr;
            // Only the presence of the service matters here, so the reference is given back at
            // once.
            if (dienst) g_object_unref(dienst);
            if (fehler) g_error_free(fehler);
        }
        return m_da;
    }
    bool speichern(const QString& schluessel, const QString& geheimnis) override
    {
        if (!verfuegbar()) return false;
        GError* fehler = nullptr;
        const QByteArray k = schluessel.toUtf8(), g = geheimnis.toUtf8();
        const QByteArray titel = "Torvala EMail " + k;
        // The attributes are a variable argument list, which the last nullptr has to end.
        const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, titel.constData(), g.constData(),
                                                       nullptr, &fehler, "konto", k.constData(), nullptr);
        if (fehler) g_error_free(fehler);
        return ok;
    }
    std::optional<QString> lesen(const QString& schluessel) override
    {
        if (!verfuegbar()) return std::nullopt;
        GError* fehler = nullptr;
        const QByteArray k = schluessel.toUtf8();
        gchar* wert = secret_password_lookup_sync(schema(), nullptr, &fehler, "konto", k.constData(), nullptr);
        if (fehler) g_error_free(fehler);
        // Null means either an error or no entry; callers cannot tell the two apart.
        if (!wert) return std::nullopt;
        // Copied out first, because the next call releases libsecret's buffer.
        const QString aus = QString::fromUtf8(wert);
        secret_password_free(wert);
        return aus;
    }
    void loeschen(const QString& schluessel) override
    {
        if (!verfuegbar()) return;
        GError* fehler = nullptr;
        const QByteArray k = schluessel.toUtf8();
        secret_password_clear_sync(schema(), nullptr, &fehler, "konto", k.constData(), nullptr);
        if (fehler) g_error_free(fehler);
    }

private:
    bool m_geprueft = false, m_da = false;
};
#else
// Used when the program is built without libsecret: nothing is stored, so passwords last for this
// run only.
class Schluesselbund : public Geheimnisablage {
public:
    bool verfuegbar() override { return false; }
    bool speichern(const QString&, const QString&) override { return false; }
    std::optional<QString> lesen(const QString&) override { return std::nullopt; }
    void loeschen(const QString&) override {}
};
#endif

struct Zustand {
    std::unique_ptr<Geheimnisablage> ablage = std::make_unique<Schluesselbund>();
    Einstellungsablage einstellungen;
    QHash<QString, QString> speicher;           // the account when no settings file is wired
    QHash<QString, QString> sitzungskennwoerter;   // by secret key, for this run only
    std::function<std::optional<QString>(const Konto&)> abfrage;
};

Zustand& zustand()
{
    static Zustand z;
    return z;
}

QString lesen(const QString& schluessel, const QString& vorgabe)
{
    auto& z = zustand();
    // An unset function sends the call to the map, where a missing key gives the default.
    if (z.einstellungen.lesen) return z.einstellungen.lesen(schluessel, vorgabe);
    return z.speicher.value(schluessel, vorgabe);
}

void schreiben(const QString& schluessel, const QString& wert)
{
    auto& z = zustand();
    if (z.einstellungen.schreiben) z.einstellungen.schreiben(schluessel, wert);
    else z.speicher.insert(schluessel, wert);
}

}  // namespace

// The reference holds only until setGeheimnisablage replaces the store.
Geheimnisablage& geheimnisablage()
{
    return *zustand().ablage;
}

void setGeheimnisablage(std::unique_ptr<Geheimnisablage> ablage)
{
    // A null pointer creates a new Schluesselbund, which checks for the service afresh.
    zustand().ablage = ablage ? std::move(ablage) : std::make_unique<Schluesselbund>();
    // kennwort looks at this run's passwords first, so old ones would hide what the new store
    // holds.
    zustand().sitzungskennwoerter.clear();
}

void setEinstellungsablage(Einstellungsablage ablage)
{
    zustand().einstellungen = std::move(ablage);
    // Account values held in memory are dropped, not carried over into the new settings.
    zustand().speicher.clear();
}

bool einstellungsablageVerbunden()
{
    // Judged by the read function alone.
    return bool(zustand().einstellungen.lesen);
}

bool kennwortAbfrageVerbunden()
{
    return bool(zustand().abfrage);
}

Konto kontoLesen()
{
    Konto k;
    k.server = lesen(QStringLiteral("Server"), QString()).trimmed();
    bool ok = false;
    const int port = lesen(QStringLiteral("Port"), QStringLiteral("25")).toInt(&ok);
    // A port outside 1 to 65535 or not a number falls back to 25: "587" gives 587, while "0",
    // "70000" and "abc" give 25.
    k.port = ok && port > 0 && port < 65536 ? port : 25;
    // Text that is not a number gives 0 and so, like numbers other than 1 and 2, no encryption.
    const int s = lesen(QStringLiteral("Verschluesselung"), QStringLiteral("0")).toInt();
    k.sicherheit = s == 1 ? Sicherheit::StartTls : s == 2 ? Sicherheit::Tls : Sicherheit::Keine;
    k.benutzer = lesen(QStringLiteral("Benutzer"), QString()).trimmed();
    k.absender = lesen(QStringLiteral("Absender"), QString()).trimmed();
    return k;
}

void kontoSchreiben(const Konto& k)
{
    schreiben(QStringLiteral("Server"), k.server.trimmed());
    schreiben(QStringLiteral("Port"), QString::number(k.port));
    // Stored as the enum's number, which kontoLesen reads as 1 for StartTls and 2 for Tls.
    // Renumbering the enum would change the meaning of saved settings.
    schreiben(QStringLiteral("Verschluesselung"), QString::number(int(k.sicherheit)));
    schreiben(QStringLiteral("Benutzer"), k.benutzer.trimmed());
    schreiben(QStringLiteral("Absender"), k.absender.trimmed());
}

// User u on server s with port 587 gives "u@s:587". Changing any of the three gives another key,
// under which the old password is not found.
QString geheimnisSchluessel(const Konto& k)
{
    return k.benutzer + u'@' + k.server + u':' + QString::number(k.port);
}

std::optional<QString> kennwort(const Konto& k)
{
    const QString schluessel = geheimnisSchluessel(k);
    auto& z = zustand();
    if (z.sitzungskennwoerter.contains(schluessel)) return z.sitzungskennwoerter.value(schluessel);
    return z.ablage->lesen(schluessel);
}

// False does not always mean failure: removing a password and keeping one for this run only return
// it too.
bool kennwortSetzen(const Konto& k, const QString& kennwort, bool dauerhaft)
{
    const QString schluessel = geheimnisSchluessel(k);
    auto& z = zustand();
    if (kennwort.isEmpty()) {
        z.sitzungskennwoerter.remove(schluessel);
        z.ablage->loeschen(schluessel);
        return false;
    }
    // Set before the store is tried, so the password works for this run even when storing fails.
    z.sitzungskennwoerter.insert(schluessel, kennwort);
    if (!dauerhaft) {
        // An older stored password is removed as well, otherwise it would come back at the next
        // start.
        z.ablage->loeschen(schluessel);
        return false;
    }
    return z.ablage->speichern(schluessel, kennwort);
}

void setKennwortAbfrage(std::function<std::optional<QString>(const Konto&)> abfrage)
{
    zustand().abfrage = std::move(abfrage);
}

Ergebnis versenden(const Nachricht& n)
{
    const Konto k = kontoLesen();
    QString passwort;
    // An account without a user name sends with an empty password and asks nobody.
    if (!k.benutzer.isEmpty()) {
        std::optional<QString> pw = kennwort(k);
        if (!pw && zustand().abfrage) {
            pw = zustand().abfrage(k);
            // Kept for this run, so the next mail does not ask again.
            if (pw) kennwortSetzen(k, *pw, false);
        }
        // Either the query was cancelled or none is wired; nothing is sent.
        if (!pw) return Ergebnis{false, QStringLiteral("Ohne Kennwort kann die EMail nicht gesendet werden.")};
        passwort = *pw;
    }
    return senden(k, passwort, n);
}

}  // namespace mail
