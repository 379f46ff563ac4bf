#include "platform/zip/archiv.h"

#include "platform/datei/arbeitsordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zip.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace packer {

namespace {

// Our own numbers where libzip has none: file not found, write failed, a file to pack that is a link.
constexpr int kQuelleFehlt = 9001;
constexpr int kSchreibfehler = 9002;
constexpr int kVerweis = 9003;
// An entry that inflates beyond what its caller takes.
constexpr int kZuGross = 9004;
// Where the system says why, the runtime's numbers for it.
constexpr int kDateiNichtGefunden = 53;
constexpr int kEAFehler = 57;
constexpr int kDatentraegerVoll = 61;
constexpr int kZugriffVerweigert = 70;

// What the operating system said, as the runtime numbers it; 0 for what it has no number for.
int systemfehler(int e)
{
    switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kDatentraegerVoll;
    case EACCES:
    case EPERM:
    case EROFS:
        return kZugriffVerweigert;
    case ENOENT:
        return kDateiNichtGefunden;
    case EIO:
        return kEAFehler;
    case ELOOP:
        return kVerweis;
    default:
        return 0;
    }
}

int fehlerVon(zip_error_t* e)
{
    if (zip_error_system_type(e) == ZIP_ET_SYS)
        if (const int n = systemfehler(zip_error_code_system(e))) return n;
    const int n = zip_error_code_zip(e);
    return n != 0 ? n : ZIP_ER_INTERNAL;
}

int fehlerVon(zip_t* za)
{
    return fehlerVon(zip_get_error(za));
}

// zip_open's number, with the errno it left where the number stands for a system error.
int fehlerVon(int zipFehler, int sys)
{
    zip_error_t e;
    zip_error_init_with_code(&e, zipFehler);
    const bool vomSystem = zip_error_system_type(&e) == ZIP_ET_SYS;
    zip_error_fini(&e);
    const int n = vomSystem ? systemfehler(sys) : 0;
    return n != 0 ? n : zipFehler;
}

// An archive opened for reading (read-only): the daily copies lie in the data folder, which the
// whole office may write, and a pipe laid under an archive's name is not waited on. NULL with
// zip_open's number in `fehler` (ZIP_ER_OPEN with errno for what is no file).
zip_t* lesendOeffnen(const QString& archiv, int flags, int* fehler)
{
    const int fd = datei::ohneWartenOeffnen(archiv);
    if (fd < 0) {
        *fehler = errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN;
        return nullptr;
    }
    zip_t* za = zip_fdopen(fd, flags & ZIP_CHECKCONS, fehler);
    if (!za) ::close(fd);
    return za;
}

// A file to pack, opened only when libzip reads it (one at a time, however many there are), and
// without waiting: the program folder is the office's, and a pipe laid under a name found there
// a moment before is not waited on, nor a link followed to what only this user may read.
struct Quelldatei {
    QByteArray pfad;
    int fd = -1;
    zip_error_t fehler;
};

zip_int64_t quelleLesen(void* zustand, void* daten, zip_uint64_t laenge, zip_source_cmd_t befehl)
{
    auto* q = static_cast<Quelldatei*>(zustand);
    switch (befehl) {
    case ZIP_SOURCE_OPEN:
        q->fd = datei::ohneWartenOeffnen(QFile::decodeName(q->pfad), true);
        if (q->fd < 0) {
            zip_error_set(&q->fehler, ZIP_ER_OPEN, errno);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        ssize_t n;
        do {
            n = ::read(q->fd, daten, size_t(laenge));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            zip_error_set(&q->fehler, ZIP_ER_READ, errno);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (q->fd >= 0) ::close(q->fd);
        q->fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, daten, laenge, &q->fehler);
        if (!st) return -1;
        zip_stat_init(st);
        struct stat s {};
        if (q->fd >= 0 ? ::fstat(q->fd, &s) == 0 : ::stat(q->pfad.constData(), &s) == 0) {
            st->size = zip_uint64_t(s.st_size);
            st->mtime = s.st_mtime;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        }
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        st->valid |= ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&q->fehler, daten, laenge);
    case ZIP_SOURCE_FREE:
        if (q->fd >= 0) ::close(q->fd);
        zip_error_fini(&q->fehler);
        delete q;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                                              ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&q->fehler, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_source_t* quelleFuer(zip_t* za, const QString& pfad)
{
    auto* q = new Quelldatei{QFile::encodeName(pfad), -1, {}};
    zip_error_init(&q->fehler);
    zip_source_t* src = zip_source_function(za, quelleLesen, q);
    if (!src) {
        zip_error_fini(&q->fehler);
        delete q;
    }
    return src;
}

// A failed write: what the system said, else our own number.
int schreibfehler()
{
    const int n = systemfehler(errno);
    return n != 0 ? n : kSchreibfehler;
}

} // namespace

int packen(const QString& quelle, const QString& archiv, const QString& eintrag)
{
    const QFileInfo qi(quelle);
    if (!qi.isFile()) return kQuelleFehlt;
    return packen({{quelle, eintrag.isEmpty() ? qi.fileName() : eintrag}}, archiv);
}

int packen(const QList<QPair<QString, QString>>& dateien, const QString& archiv)
{
    for (const auto& d : dateien)
        if (!QFileInfo(d.first).isFile()) return kQuelleFehlt;
    // Built under a temporary name so that a half-written archive never carries the real name.
    const QString temp = archiv + QStringLiteral(".tmp");
    QFile::remove(temp);

    int fehler = 0;
    errno = 0;
    zip_t* za = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    if (!za) return fehler != 0 ? fehlerVon(fehler, errno) : ZIP_ER_OPEN;
    for (const auto& [quelle, name] : dateien) {
        zip_source_t* src = quelleFuer(za, quelle);
        if (!src) {
            const int n = fehlerVon(za);
            zip_discard(za);
            QFile::remove(temp);
            return n;
        }
        const zip_int64_t index = zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            const int n = fehlerVon(za);
            zip_source_free(src);
            zip_discard(za);
            QFile::remove(temp);
            return n;
        }
        // zlib's own default level: libzip would take the strongest, about five times the time
        // for one per cent less.
        if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) != 0) {
            const int n = fehlerVon(za);
            zip_discard(za);
            QFile::remove(temp);
            return n;
        }
    }
    if (zip_close(za) != 0) {
        const int n = fehlerVon(za);
        zip_discard(za);
        QFile::remove(temp);
        return n;
    }
    QFile::remove(archiv);
    if (!QFile::rename(temp, archiv)) {
        QFile::remove(temp);
        return kSchreibfehler;
    }
    return 0;
}

int entpacken(const QString& archiv, const QString& eintrag, const QString& ziel, qint64 hoechstens)
{
    int fehler = 0;
    zip_t* za = lesendOeffnen(archiv, 0, &fehler);
    if (!za) return fehler != 0 ? fehler : ZIP_ER_OPEN;
    zip_file_t* zf = zip_fopen(za, eintrag.toUtf8().constData(), 0);
    if (!zf) {
        const int n = fehlerVon(za);
        zip_discard(za);
        return n;
    }
    // Never through a link under either the target's name or the work name beside it.
    datei::ErsatzDatei aus(ziel);
    if (!aus.offen()) {
        const int n = schreibfehler();
        zip_fclose(zf);
        zip_discard(za);
        return n;
    }
    char puffer[64 * 1024];
    int ergebnis = 0;
    qint64 gesamt = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, puffer, sizeof puffer);
        if (n < 0) { ergebnis = zip_error_code_zip(zip_file_get_error(zf)); if (!ergebnis) ergebnis = ZIP_ER_READ; break; }
        if (n == 0) break;
        gesamt += n;
        if (hoechstens >= 0 && gesamt > hoechstens) { ergebnis = kZuGross; break; }
        if (!aus.schreiben(puffer, n)) { ergebnis = schreibfehler(); break; }
    }
    zip_fclose(zf);
    zip_discard(za);
    if (ergebnis != 0) return ergebnis;
    return aus.uebernehmen() ? 0 : schreibfehler();
}

int pruefen(const QString& archiv, const QString& eintrag)
{
    int fehler = 0;
    zip_t* za = lesendOeffnen(archiv, ZIP_CHECKCONS, &fehler);
    if (!za) return fehler != 0 ? fehler : ZIP_ER_OPEN;
    zip_file_t* zf = zip_fopen(za, eintrag.toUtf8().constData(), 0);
    if (!zf) {
        const int n = fehlerVon(za);
        zip_discard(za);
        return n;
    }
    char puffer[64 * 1024];
    int ergebnis = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, puffer, sizeof puffer);
        if (n < 0) {
            ergebnis = zip_error_code_zip(zip_file_get_error(zf));
            if (!ergebnis) ergebnis = ZIP_ER_READ;
            break;
        }
        if (n == 0) break;
    }
    zip_fclose(zf);
    zip_discard(za);
    return ergebnis;
}

int verzeichnisPruefen(const QString& archiv, const QString& eintrag)
{
    int fehler = 0;
    zip_t* za = lesendOeffnen(archiv, ZIP_CHECKCONS, &fehler);
    if (!za) return fehler != 0 ? fehlerVon(fehler, errno) : ZIP_ER_OPEN;
    zip_stat_t st;
    zip_stat_init(&st);
    const int ergebnis = zip_stat(za, eintrag.toUtf8().constData(), 0, &st) == 0 ? 0 : fehlerVon(za);
    zip_discard(za);
    return ergebnis;
}

QString fehlertext(int nummer)
{
    switch (nummer) {
    case kDateiNichtGefunden: return QStringLiteral("Datei nicht gefunden");
    case kEAFehler: return QStringLiteral("Geräte-E/A-Fehler");
    case kDatentraegerVoll: return QStringLiteral("Datenträger voll");
    case kZugriffVerweigert: return QStringLiteral("Zugriff verweigert");
    case kVerweis: return QStringLiteral("Eine Datei ist ein Verweis auf eine andere Datei; es wird nichts durch einen Verweis hindurch gesichert");
    default: return QString();
    }
}

QStringList eintraege(const QString& archiv)
{
    QStringList namen;
    int fehler = 0;
    zip_t* za = lesendOeffnen(archiv, 0, &fehler);
    if (!za) return namen;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name) namen << QString::fromUtf8(name);
    }
    zip_discard(za);
    return namen;
}

} // namespace packer
