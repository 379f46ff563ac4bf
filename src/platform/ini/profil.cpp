#include "platform/ini/profil.h"

#include <QFile>
#include <QSaveFile>

namespace ini {
namespace {

enum class Art { Sonstiges, Abschnitt, Schluessel };

struct Zeile {
    QByteArray roh;    // as in the file, with its line end
    Art art = Art::Sonstiges;
    QString name;      // section or key name, trimmed
    QString wert;      // trimmed value of a key line
    qsizetype gleich = -1;   // byte offset of "=" in a key line
};

const QByteArray kBom("\xEF\xBB\xBF");

Zeile zerlegen(const QByteArray& roh, bool ersteZeile)
{
    Zeile z;
    z.roh = roh;
    QByteArray inhalt = roh;
    while (inhalt.endsWith('\n') || inhalt.endsWith('\r')) inhalt.chop(1);
    qsizetype start = 0;
    if (ersteZeile && inhalt.startsWith(kBom)) start = kBom.size();
    const QString text = QString::fromUtf8(inhalt.constData() + start, inhalt.size() - start);
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        z.art = Art::Abschnitt;
        qsizetype ende = t.indexOf(QLatin1Char(']'));
        z.name = (ende < 0 ? t.mid(1) : t.mid(1, ende - 1)).trimmed();
        return z;
    }
    if (t.startsWith(QLatin1Char(';'))) return z;
    const qsizetype gleich = inhalt.indexOf('=', start);
    if (gleich < 0) return z;
    z.art = Art::Schluessel;
    z.gleich = gleich;
    z.name = QString::fromUtf8(inhalt.constData() + start, gleich - start).trimmed();
    z.wert = QString::fromUtf8(inhalt.constData() + gleich + 1, inhalt.size() - gleich - 1).trimmed();
    return z;
}

QList<Zeile> zeilenLesen(const QByteArray& daten)
{
    QList<Zeile> zeilen;
    qsizetype pos = 0;
    while (pos < daten.size()) {
        qsizetype nl = daten.indexOf('\n', pos);
        qsizetype ende = nl < 0 ? daten.size() : nl + 1;
        zeilen.append(zerlegen(daten.mid(pos, ende - pos), zeilen.isEmpty()));
        pos = ende;
    }
    return zeilen;
}

bool gleicherName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Index of the first line of the section, or -1; `ende` gets the index behind its last line.
qsizetype abschnittFinden(const QList<Zeile>& zeilen, const QString& abschnitt, qsizetype& ende)
{
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].art != Art::Abschnitt || !gleicherName(zeilen[i].name, abschnitt)) continue;
        ende = i + 1;
        while (ende < zeilen.size() && zeilen[ende].art != Art::Abschnitt) ++ende;
        return i;
    }
    ende = -1;
    return -1;
}

bool enthaeltZeilenumbruch(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

QString lesen(const QString& datei, const QString& abschnitt, const QString& schluessel, const QString& vorgabe)
{
    QString ergebnis = vorgabe;
    QFile f(datei);
    if (f.open(QIODevice::ReadOnly)) {
        const QList<Zeile> zeilen = zeilenLesen(f.readAll());
        qsizetype ende = -1;
        const QString a = abschnitt.trimmed(), s = schluessel.trimmed();
        qsizetype kopf = abschnittFinden(zeilen, a, ende);
        if (kopf >= 0) {
            for (qsizetype i = kopf + 1; i < ende; ++i) {
                if (zeilen[i].art == Art::Schluessel && gleicherName(zeilen[i].name, s)) {
                    ergebnis = zeilen[i].wert;
                    break;
                }
            }
        }
    }
    return ergebnis.left(kMaxWertLaenge);
}

bool schreiben(const QString& datei, const QString& abschnitt, const QString& schluessel, const QString& wert)
{
    const QString a = abschnitt.trimmed(), s = schluessel.trimmed();
    if (datei.isEmpty() || a.isEmpty() || s.isEmpty()) return false;
    if (enthaeltZeilenumbruch(a) || a.contains(QLatin1Char(']'))) return false;
    if (enthaeltZeilenumbruch(s) || s.contains(QLatin1Char('=')) || s.startsWith(QLatin1Char('['))
        || s.startsWith(QLatin1Char(';')))
        return false;
    if (enthaeltZeilenumbruch(wert)) return false;

    QByteArray daten;
    {
        QFile f(datei);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly)) return false;
            daten = f.readAll();
        }
    }
    const QByteArray eol = daten.contains("\r\n") ? QByteArray("\r\n")
                           : daten.contains('\n') ? QByteArray("\n")
                                                  : QByteArray("\r\n");
    QList<Zeile> zeilen = zeilenLesen(daten);
    auto neueZeile = [&](const QString& text) {
        Zeile z;
        z.roh = text.toUtf8() + eol;
        return z;
    };
    // A line that gets a successor must end in a line break.
    auto abschliessen = [&](qsizetype i) {
        if (i >= 0 && i < zeilen.size() && !zeilen[i].roh.endsWith('\n')) zeilen[i].roh += eol;
    };

    qsizetype ende = -1;
    qsizetype kopf = abschnittFinden(zeilen, a, ende);
    if (kopf < 0) {
        abschliessen(zeilen.size() - 1);
        zeilen.append(neueZeile(QLatin1Char('[') + a + QLatin1Char(']')));
        zeilen.append(neueZeile(s + QLatin1Char('=') + wert));
    } else {
        qsizetype treffer = -1, letzte = kopf;
        for (qsizetype i = kopf + 1; i < ende; ++i) {
            if (zeilen[i].art == Art::Schluessel && gleicherName(zeilen[i].name, s)) {
                treffer = i;
                break;
            }
            if (!QString::fromUtf8(zeilen[i].roh).trimmed().isEmpty()) letzte = i;
        }
        if (treffer >= 0) {
            Zeile& z = zeilen[treffer];
            QByteArray zeilenende;
            if (z.roh.endsWith("\r\n")) zeilenende = "\r\n";
            else if (z.roh.endsWith('\n')) zeilenende = "\n";
            z.roh = z.roh.left(z.gleich + 1) + wert.toUtf8() + zeilenende;
        } else {
            abschliessen(letzte);
            zeilen.insert(letzte + 1, neueZeile(s + QLatin1Char('=') + wert));
        }
    }

    QByteArray neu;
    for (const Zeile& z : zeilen) neu += z.roh;
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(neu) != neu.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace ini
