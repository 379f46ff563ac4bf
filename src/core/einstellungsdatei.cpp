/*
 * Reads and writes single keys of the settings file and can hold writes back to save them
 * together. While the nesting depth is above 0, INISchreiben appends to one shared list instead of
 * writing. That list goes to disk when the depth returns to 0, before a read, and before the
 * target path changes. The path and range helpers at the end share nothing with this.
 */
#include "core/einstellungsdatei.h"

#include "platform/ini/profil.h"
#include "platform/vb/konvertierung.h"

#include <QCoreApplication>
#include <QDir>

#include <utility>

namespace {

QString& iniPfad()
{
    static QString pfad;
    return pfad;
}

struct Sammlung {
    int tiefe = 0;
    QString datei;
    QList<ini::Eintrag> eintraege;
};

Sammlung& sammlung()
{
    static Sammlung s;
    return s;
}

void gesammeltSchreiben()
{
    Sammlung& s = sammlung();
    if (s.eintraege.isEmpty()) return;
    // The list is emptied before the save, so each entry is handed over once, even when its write
    // fails.
    const QList<ini::Eintrag> e = std::exchange(s.eintraege, {});
    // One key that cannot be written loses only itself, as when each is written on its own.
    if (!ini::schreiben(s.datei, e))
        for (const ini::Eintrag& x : e) ini::schreiben(s.datei, x.abschnitt, x.schluessel, x.wert);
}

bool istTrenner(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

} // namespace

QString TorvalaIniPfad()
{
    if (iniPfad().isEmpty())
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TORVALA.INI"));
    return iniPfad();
}

void setTorvalaIniPfad(const QString& datei)
{
    // What was collected so far goes to the file it was collected for before the path changes.
    gesammeltSchreiben();
    iniPfad() = datei;
}

INISammlung::INISammlung() { ++sammlung().tiefe; }

INISammlung::~INISammlung()
{
    // With two collections alive, the first to end takes the depth from 2 to 1 and writes nothing;
    // the second writes.
    if (--sammlung().tiefe == 0) gesammeltSchreiben();
}

QString INILesen(const QString&, const QString& Abschnitt, const QString& Schluessel, const QString& Vorgabe)
{
    gesammeltSchreiben();
    return ini::lesen(TorvalaIniPfad(), Abschnitt, Schluessel, Vorgabe);
}

void INISchreiben(const QString&, const QString& Abschnitt, const QString& Schluessel, const QVariant& Wert)
{
    if (vb::IsNull(Wert)) vb::fehlerAusloesen(vb::UnzulaessigeVerwendungVonNull);
    // Numbers, so that every reader of truth values takes them, whatever the language.
    const QString text = Wert.typeId() == QMetaType::Bool ? QString::number(Wert.toBool() ? -1 : 0) : vb::CStr(Wert);
    Sammlung& s = sammlung();
    if (s.tiefe == 0) {
        ini::schreiben(TorvalaIniPfad(), Abschnitt, Schluessel, text);
        return;
    }
    // All collected entries share one target file, so a changed path first saves the list to the
    // old one.
    if (s.datei != TorvalaIniPfad()) {
        gesammeltSchreiben();
        s.datei = TorvalaIniPfad();
    }
    s.eintraege.append(ini::Eintrag{Abschnitt, Schluessel, text});
}

int WertImBereich(int Wert, int Min, int Max, int Vorgabe)
{
    return (Wert < Min || Wert > Max) ? Vorgabe : Wert;
}

QString PfadMitBackslash(const QString& Pfad)
{
    if (!Pfad.isEmpty() && istTrenner(Pfad.back())) return Pfad;
    // A path that mixes both separators gets "/", because that is looked for first.
    if (Pfad.contains(QLatin1Char('/'))) return Pfad + QLatin1Char('/');
    if (Pfad.contains(QLatin1Char('\\'))) return Pfad + QLatin1Char('\\');
    return Pfad + QDir::separator();
}

QString DateinameVon(const QString& Pfad)
{
    for (qsizetype i = Pfad.size() - 1; i >= 0; --i)
        if (istTrenner(Pfad[i])) return Pfad.mid(i + 1);
    return QString();
}
