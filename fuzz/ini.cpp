// The settings reader with any file: every section and key named in the file is read, then a
// key is written and must read back as written, while every other key keeps its value.
#include "gemeinsam.h"
#include "platform/ini/profil.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QByteArray inhalt(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    const QString pfad = fuzz::datei(QStringLiteral("TORVALA.INI"), inhalt);

    // the names as the file gives them, read the way the program reads
    QList<QPair<QString, QString>> namen;
    QString abschnitt;
    for (const QByteArray& zeile : inhalt.split('\n')) {
        const QString t = QString::fromUtf8(zeile).trimmed();
        if (t.startsWith(QLatin1Char('['))) abschnitt = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
        else if (t.contains(QLatin1Char('=')) && namen.size() < 50) namen << qMakePair(abschnitt, t.left(t.indexOf(QLatin1Char('='))).trimmed());
    }
    QStringList vorher;
    for (const auto& [a, s] : namen) {
        const QString w = ini::lesen(pfad, a, s, QStringLiteral("\x01"));
        if (w.size() > ini::kMaxWertLaenge) fuzz::verletzt("value longer than the limit");
        vorher << w;
    }

    const QString neu = QStringLiteral("Wert \"1\" = ü;[x]");
    if (!ini::schreiben(pfad, QStringLiteral("Fuzz"), QStringLiteral("Schlüssel"), neu)) return 0;
    if (ini::lesen(pfad, QStringLiteral("fuzz"), QStringLiteral("SCHLÜSSEL"), QString()) != neu)
        fuzz::verletzt("written value does not read back", ini::lesen(pfad, QStringLiteral("Fuzz"), QStringLiteral("Schlüssel"), QString()));
    for (qsizetype i = 0; i < namen.size(); ++i) {
        const auto& [a, s] = namen[i];
        if (a.compare(QStringLiteral("Fuzz"), Qt::CaseInsensitive) == 0) continue;
        const QString w = ini::lesen(pfad, a, s, QStringLiteral("\x01"));
        if (w != vorher[i]) fuzz::verletzt("a write changed another key", a + QLatin1Char('/') + s + QStringLiteral(": ") + vorher[i] + QStringLiteral(" -> ") + w);
    }
    return 0;
}
