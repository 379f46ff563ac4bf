#include "core/ruecksicherungslauf.h"

#include "platform/meldung/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>

#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kKennung = QStringLiteral("Torvala Rücksicherung 1");

QString benutzer()
{
    char puffer[4096];
    struct passwd pw {};
    struct passwd* gefunden = nullptr;
    if (::getpwuid_r(::getuid(), &pw, puffer, sizeof puffer, &gefunden) == 0 && gefunden) return QString::fromLocal8Bit(gefunden->pw_name);
    return qEnvironmentVariable("USER");
}

QString mitTrenner(QString pfad)
{
    if (!pfad.isEmpty() && !pfad.endsWith(QLatin1Char('/'))) pfad += QLatin1Char('/');
    return pfad;
}

bool gleicheDatei(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void syncOrdner(const QString& datei)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(datei).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool schreiben(const QString& datei, const QByteArray& inhalt)
{
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.commit()) return false;
    syncOrdner(datei);
    return true;
}

bool entfernen(const QString& datei)
{
    const bool ok = !QFileInfo::exists(datei) || QFile::remove(datei);
    syncOrdner(datei);
    return ok;
}

void entfernenMitResten(const QString& datei)
{
    for (const QString& rest : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(datei + rest);
}

bool umbenennen(const QString& von, const QString& nach)
{
    return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

struct Protokoll {
    QString rechner, benutzer, daten, archiv;
    QList<RuecksicherungsSchritt> schritte;
    bool fertig = false;   // every file in place
};

Protokoll lesen(const QString& datei)
{
    Protokoll p;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return p;
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& z : zeilen) {
        const QString wert = z.section(QStringLiteral(": "), 1);
        if (z.startsWith(QStringLiteral("Rechner: "))) p.rechner = wert;
        else if (z.startsWith(QStringLiteral("Benutzer: "))) p.benutzer = wert;
        else if (z.startsWith(QStringLiteral("Daten: "))) p.daten = wert;
        else if (z.startsWith(QStringLiteral("Archiv: "))) p.archiv = wert;
        else if (z == QStringLiteral("Fertig")) p.fertig = true;
        else if (z.startsWith(QStringLiteral("Datei: "))) {
            const QStringList t = wert.split(QLatin1Char('\t'));
            if (t.size() == 3) p.schritte.push_back({t[0], t[1], t[2]});
        }
    }
    return p;
}

} // namespace

QString RuecksicherungsProtokollName()
{
    return QStringLiteral("TORVALA.RUECKSICHERUNG");
}

RuecksicherungsLauf::~RuecksicherungsLauf()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool RuecksicherungsLauf::beginnen(const QString& programmVerzeichnis, const QString& datenVerzeichnis, const QString& archiv,
                                   const QList<RuecksicherungsSchritt>& schritte)
{
    m_protokoll = mitTrenner(programmVerzeichnis) + RuecksicherungsProtokollName();
    m_sperre = mitTrenner(datenVerzeichnis) + RuecksicherungsProtokollName();
    QString text = kKennung + QStringLiteral("\nRechner: ") + QSysInfo::machineHostName() + QStringLiteral("\nBenutzer: ") + benutzer()
                   + QStringLiteral("\nDaten: ") + mitTrenner(datenVerzeichnis) + QStringLiteral("\nArchiv: ") + archiv + QLatin1Char('\n');
    for (const RuecksicherungsSchritt& s : schritte)
        text += QStringLiteral("Datei: ") + s.ziel + QLatin1Char('\t') + s.neu + QLatin1Char('\t') + s.alt + QLatin1Char('\n');
    // The bar for the others first: a record without it would let them open a half-restored set.
    if (!gleicheDatei(m_sperre, m_protokoll) && !schreiben(m_sperre, text.toUtf8())) return false;
    if (!schreiben(m_protokoll, text.toUtf8())) {
        entfernen(m_sperre);
        return false;
    }
    // Held while this process runs: a start of the same installation meanwhile leaves it alone.
    m_fd = ::open(QFile::encodeName(m_protokoll).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0) (void)::flock(m_fd, LOCK_EX | LOCK_NB);
    return true;
}

void RuecksicherungsLauf::allesErsetzt()
{
    if (m_protokoll.isEmpty()) return;
    // Appended in place: the file keeps the lock this run holds on it.
    QFile f(m_protokoll);
    if (f.open(QIODevice::Append) && f.write("Fertig\n") > 0 && f.flush()) ::fsync(f.handle());
}

void RuecksicherungsLauf::beenden()
{
    if (m_protokoll.isEmpty()) return;
    entfernen(m_sperre);
    entfernen(m_protokoll);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_protokoll.clear();
}

void RuecksicherungsRestErledigen(const QString& programmVerzeichnis)
{
    const QString datei = mitTrenner(programmVerzeichnis) + RuecksicherungsProtokollName();
    if (!QFileInfo::exists(datei)) return;
    const Protokoll p = lesen(datei);
    // Another workstation that shares this program folder finishes its own run.
    if (!p.rechner.isEmpty() && p.rechner != QSysInfo::machineHostName()) return;
    const int fd = ::open(QFile::encodeName(datei).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }

    // Every file is in its place with the replaced one kept, or still waiting, checked before the
    // first one was replaced: the run can be finished. Otherwise all go back. Once every file was
    // in place, only the kept ones are left to clear.
    bool fertigMachen = !p.schritte.isEmpty();
    if (!p.fertig) {
        for (const RuecksicherungsSchritt& s : p.schritte) {
            const bool wartet = QFileInfo::exists(s.neu);
            const bool ersetzt = !wartet && QFileInfo::exists(s.ziel) && (s.alt.isEmpty() || QFileInfo::exists(s.alt));
            if (!wartet && !ersetzt) fertigMachen = false;
        }
    }

    QStringList fehlgeschlagen;
    for (const RuecksicherungsSchritt& s : p.schritte) {
        if (fertigMachen) {
            if (!QFileInfo::exists(s.neu)) continue;   // in place already
            if (!s.alt.isEmpty() && !QFileInfo::exists(s.alt) && QFileInfo::exists(s.ziel) && !umbenennen(s.ziel, s.alt)) {
                fehlgeschlagen << s.ziel;
                continue;
            }
            for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(s.ziel + rest);
            if (!umbenennen(s.neu, s.ziel)) fehlgeschlagen << s.ziel;
        } else {
            if (!s.alt.isEmpty() && QFileInfo::exists(s.alt)) {
                for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(s.ziel + rest);
                if (!umbenennen(s.alt, s.ziel)) fehlgeschlagen << s.ziel;
                // Cut short between keeping the old file under its second name and replacing it,
                // both names are the one file, and the rename leaves both.
                else if (QFileInfo::exists(s.alt)) QFile::remove(s.alt);
            } else if (s.alt.isEmpty() && !QFileInfo::exists(s.neu)) {
                // Added by the run.
                entfernenMitResten(s.ziel);
            }
            entfernenMitResten(s.neu);
        }
    }
    if (fehlgeschlagen.isEmpty()) {
        for (const RuecksicherungsSchritt& s : p.schritte) {
            if (fertigMachen && !s.alt.isEmpty()) entfernenMitResten(s.alt);
            QFile::remove(s.neu);
        }
    }
    const QString kopf = QStringLiteral("Die Rücksicherung aller Mandanten aus der Datensicherung\r") + QDir::toNativeSeparators(p.archiv)
                         + QStringLiteral("\rwurde beim letzten Programmlauf nicht beendet.");
    if (!fehlgeschlagen.isEmpty()) {
        ::close(fd);
        ui::MsgBox(kopf + QStringLiteral("\r\rSie konnte weder abgeschlossen noch zurückgenommen werden. Diese Dateien konnten nicht ersetzt "
                                         "werden:\r")
                       + fehlgeschlagen.join(QLatin1Char('\r'))
                       + QStringLiteral("\r\rBis das behoben ist, wird kein Mandant dieses Datenordners geöffnet."),
                   ui::vbCritical);
        return;
    }
    if (!p.daten.isEmpty() && !gleicheDatei(p.daten + RuecksicherungsProtokollName(), datei))
        entfernen(p.daten + RuecksicherungsProtokollName());
    entfernen(datei);
    if (fd >= 0) ::close(fd);
    ui::MsgBox(kopf
               + (fertigMachen ? QStringLiteral("\r\rSie wurde jetzt abgeschlossen: alle Dateien der Datensicherung sind zurückgesichert.")
                               : QStringLiteral("\r\rSie wurde jetzt zurückgenommen: alle Dateien haben wieder den Stand vor der "
                                                "Rücksicherung.")),
               ui::vbInformation);
}

bool DatenordnerFrei(const QString& datenVerzeichnis)
{
    const QString datei = mitTrenner(datenVerzeichnis) + RuecksicherungsProtokollName();
    if (!QFileInfo::exists(datei)) return true;
    const Protokoll p = lesen(datei);
    ui::MsgBox(QStringLiteral("Die Mandanten im Datenordner\r") + QDir::toNativeSeparators(mitTrenner(datenVerzeichnis))
                   + QStringLiteral("\rkönnen zur Zeit nicht geöffnet werden: Benutzer '") + p.benutzer + QStringLiteral("' an Rechner '")
                   + p.rechner
                   + QStringLiteral("' sichert alle Mandanten zurück, oder die Rücksicherung wurde dort unterbrochen. Sie wird beim "
                                    "nächsten Programmstart an jenem Arbeitsplatz abgeschlossen oder zurückgenommen.\r\rBitte "
                                    "versuchen Sie es danach erneut."),
               ui::vbExclamation);
    return false;
}
