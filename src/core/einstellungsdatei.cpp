#include "core/einstellungsdatei.h"

#include "platform/ini/profil.h"
#include "platform/vb/konvertierung.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString& iniPfad()
{
    static QString pfad;
    return pfad;
}

bool istTrenner(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

} // namespace

QString TorvalaIniPfad()
{
    if (iniPfad().isEmpty())
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TORVALA.INI"));
    return iniPfad();
}

void setTorvalaIniPfad(const QString& datei) { iniPfad() = datei; }

QString INILesen(const QString&, const QString& Abschnitt, const QString& Schluessel, const QString& Vorgabe)
{
    return ini::lesen(TorvalaIniPfad(), Abschnitt, Schluessel, Vorgabe);
}

void INISchreiben(const QString&, const QString& Abschnitt, const QString& Schluessel, const QVariant& Wert)
{
    if (vb::IsNull(Wert)) vb::fehlerAusloesen(vb::UnzulaessigeVerwendungVonNull);
    // Numbers, so that every reader of truth values takes them, whatever the language.
    const QString text = Wert.typeId() == QMetaType::Bool ? QString::number(Wert.toBool() ? -1 : 0) : vb::CStr(Wert);
    ini::schreiben(TorvalaIniPfad(), Abschnitt, Schluessel, text);
}

int WertImBereich(int Wert, int Min, int Max, int Vorgabe)
{
    return (Wert < Min || Wert > Max) ? Vorgabe : Wert;
}

QString PfadMitBackslash(const QString& Pfad)
{
    if (!Pfad.isEmpty() && istTrenner(Pfad.back())) return Pfad;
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
