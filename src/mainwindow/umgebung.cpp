/*
 * Holds the one Umgebung through which the main window reaches settings and program state, and
 * gives it working in-memory hooks. The first call of umgebung() runs umgebungZuruecksetzen, which
 * fills the store from vorgaben() and installs lambdas that read and write it. The shortcuts wert,
 * wertSetzen and wahr put up with an unset hook. Settings texts and typed state values are
 * separate maps, so these hooks never carry a change from one to the other.
 */
#include "mainwindow/umgebung.h"

#include <QApplication>
#include <QDir>
#include <QMap>

namespace hauptfenster {

namespace {

struct Speicher {
    QMap<QString, QString> ini;        // "section\nkey" → value (keys without case)
    QHash<QString, QVariant> werte;
};

Speicher& speicher()
{
    static Speicher s;
    return s;
}

// The line break keeps the pairs apart: "ab" with "c" and "a" with "bc" would otherwise give the
// same key.
QString iniSchluessel(const QString& a, const QString& k) { return a.toLower() + u'\n' + k.toLower(); }

// Defaults of the options this window reads, as start-up would set them.
QHash<QString, QVariant> vorgaben()
{
    QHash<QString, QVariant> v;
    v.insert(QStringLiteral("IconHauptToolbarKlein"), false);
    v.insert(QStringLiteral("IconHauptToolbarTextanzeige"), 4);
    v.insert(QStringLiteral("IconFensterToolbarKlein"), true);
    v.insert(QStringLiteral("IconFensterToolbarTextanzeige"), 4);
    v.insert(QStringLiteral("IconFensterBefehleEntfernbar"), false);
    v.insert(QStringLiteral("IconFensterLeisteSchliessbar"), false);
    v.insert(QStringLiteral("IconFensterFixierenKomplett"), false);
    v.insert(QStringLiteral("IconFensterFixierenAktuell"), false);
    v.insert(QStringLiteral("LöschsperreStammdaten"), false);
    v.insert(QStringLiteral("Child State"), true);
    v.insert(QStringLiteral("AbrechnungenMehrfachAufrufbar"), false);
    v.insert(QStringLiteral("AktuelleMandantNr"), -1);
    v.insert(QStringLiteral("ProgrammSchrift"), QApplication::font());
    v.insert(QStringLiteral("SymbolleistenSchrift"), QApplication::font());
    return v;
}

} // namespace

Umgebung& umgebung()
{
    static Umgebung u;
    static bool init = false;
    if (!init) {
        // Set before the call, because umgebungZuruecksetzen calls umgebung() itself and would
        // otherwise recurse without end.
        init = true;
        umgebungZuruecksetzen();
    }
    return u;
}

void umgebungZuruecksetzen()
{
    Umgebung& u = umgebung();
    // Assigned in place, so references already handed out stay valid, but hooks wired earlier are
    // lost and must be set again.
    u = Umgebung();
    speicher() = Speicher();
    speicher().werte = vorgaben();
    u.programmVerzeichnis = QDir::currentPath() + u'/';
    u.grafikVerzeichnis = u.programmVerzeichnis + QStringLiteral("Grafik/");
    u.iniLesen = [](const QString& a, const QString& k, const QString& vorgabe) {
        auto it = speicher().ini.find(iniSchluessel(a, k));
        // The default applies only to a missing key; an entry stored as empty text comes back
        // empty.
        return it == speicher().ini.end() ? vorgabe : *it;
    };
    u.iniSchreiben = [](const QString& a, const QString& k, const QVariant& v) {
        QString text;
        // QVariant would turn a bool into "true" or "false"; settings hold "-1" and "0".
        if (v.typeId() == QMetaType::Bool) text = v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        else text = v.toString();
        speicher().ini.insert(iniSchluessel(a, k), text);
    };
    u.wert = [](const QString& n) { return speicher().werte.value(n); };
    u.wertSetzen = [](const QString& n, const QVariant& v) { speicher().werte.insert(n, v); };
}

QVariant wert(const QString& name)
{
    auto& u = umgebung();
    return u.wert ? u.wert(name) : QVariant();
}

void wertSetzen(const QString& name, const QVariant& v)
{
    auto& u = umgebung();
    if (u.wertSetzen) u.wertSetzen(name, v);
}

bool wahr(const QString& name)
{
    const QVariant v = wert(name);
    // Texts are judged here because QVariant::toBool would take "falsch" for true. "-1" gives
    // true, while "0" and any other text that is no number give false.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true" || s == u"wahr") return true;
        if (s == u"false" || s == u"falsch" || s.isEmpty()) return false;
        return s.toDouble() != 0;
    }
    return v.toBool();
}

} // namespace hauptfenster
