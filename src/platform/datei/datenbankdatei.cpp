#include "platform/datei/datenbankdatei.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/datei/gehalten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace datei {

bool sqliteAnfang(const QByteArray& anfang)
{
    // The whole header string, with its closing zero byte: a text that begins with the words is none.
    return anfang.startsWith(QByteArray("SQLite format 3\x00", 16));
}

bool jetAnfang(const QByteArray& anfang)
{
    // The first page of every Jet file: a zero page number, then the engine's name.
    return anfang.size() >= 20 && anfang.startsWith(QByteArray("\x00\x01\x00\x00", 4))
           && (anfang.mid(4, 15) == "Standard Jet DB" || anfang.mid(4, 15) == "Standard ACE DB");
}

namespace {

enum class DateiArt { Keine, Datenbank, Unlesbar };

// What lies under the name `pfad`. Only a regular file is looked into: opening a device to read
// its beginning may already do something. A file whose beginning cannot be read (another user's,
// restricted on an office share) may be a client all the same, and is never taken for none.
DateiArt dateiArt(const QString& pfad)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return DateiArt::Keine;
    if (gehalten(st)) return DateiArt::Datenbank;
    const std::optional<QByteArray> anfang = anfangLesen(pfad, 32, true);
    if (!anfang) {
        switch (errno) {
        // Taken by the engine since it was looked at.
        case EBUSY: return DateiArt::Datenbank;
        // Gone or replaced by something that is no file since it was looked at.
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
        case ENXIO: return DateiArt::Keine;
        default: return DateiArt::Unlesbar;
        }
    }
    return sqliteAnfang(*anfang) || jetAnfang(*anfang) ? DateiArt::Datenbank : DateiArt::Keine;
}

QString unlesbar(const QString& pfad)
{
    return QStringLiteral("Die Datei %1 kann nicht gelesen werden. Sie wird nicht ersetzt; die Datei wurde nicht geschrieben.")
        .arg(QDir::toNativeSeparators(pfad));
}

QString gehoertZu(const QString& ziel, const QString& datenbankPfad)
{
    return QStringLiteral("Die Datei %1 gehört zur Mandanten-Datenbank %2. Sie wird nicht ersetzt; die Datei wurde nicht geschrieben.")
        .arg(QDir::toNativeSeparators(ziel), QDir::toNativeSeparators(datenbankPfad));
}

// Why `pfad`, named after the database `stamm` may be, is not written: it belongs to that
// database, or `stamm` cannot even be read to tell. Empty where no database lies there.
QString nebenDatenbank(const QString& pfad, const QString& stamm)
{
    switch (dateiArt(stamm)) {
    case DateiArt::Datenbank: return gehoertZu(pfad, stamm);
    case DateiArt::Unlesbar: return unlesbar(stamm);
    case DateiArt::Keine: break;
    }
    return QString();
}

} // namespace

QString datenbankZiel(const QString& ziel)
{
    const QString pfad = QFileInfo(ziel).absoluteFilePath();
    // What the engine keeps beside a database, by its name: the file itself may not be there
    // yet, and one laid there would be taken for the database's own.
    for (const QLatin1String neben : {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")}) {
        // In any case: a share that ignores it reaches the engine's file by another case.
        if (pfad.size() > neben.size() && pfad.endsWith(neben, Qt::CaseInsensitive)) {
            const QString stamm = pfad.chopped(neben.size());
            if (QString grund = nebenDatenbank(pfad, stamm); !grund.isEmpty()) return grund;
        }
    }
    const QFileInfo fi(pfad);
    if (fi.suffix().compare(QLatin1String("LDB"), Qt::CaseInsensitive) == 0) {
        // Its lock file, which tells every workstation who else has it open and holds their
        // record locks: "TORV001.LDB" beside "TORV001.MDB", "x.ldb" beside "x.mdb".
        for (const QLatin1String endung : {QLatin1String(".MDB"), QLatin1String(".mdb")}) {
            const QString stamm = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + endung;
            if (QString grund = nebenDatenbank(pfad, stamm); !grund.isEmpty()) return grund;
        }
    }
    switch (dateiArt(pfad)) {
    case DateiArt::Datenbank:
        return QStringLiteral("Die Datei %1 ist eine Mandanten-Datenbank. Sie wird nicht ersetzt; die Datei wurde nicht geschrieben.")
            .arg(QDir::toNativeSeparators(pfad));
    case DateiArt::Unlesbar: return unlesbar(pfad);
    case DateiArt::Keine: break;
    }
    return QString();
}

} // namespace datei
