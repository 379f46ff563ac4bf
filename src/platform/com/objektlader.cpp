#include "platform/com/objektlader.h"
#include "platform/datei/arbeitsordner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

namespace com {

namespace {
using ErzeugenFn = QWidget* (*)(const char*, QWidget*);
using RegistrierenFn = int (*)(const char*, const char*);
using DeregistrierenFn = int (*)(const char*);
}

static QString& gesetzteDatei()
{
    static QString datei;
    return datei;
}

QString registrierDatei()
{
    if (!gesetzteDatei().isEmpty())
        return gesetzteDatei();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(RegistrierDateiName));
}

void setRegistrierDatei(const QString& datei)
{
    gesetzteDatei() = datei;
}

Erzeugt erzeugeObjekt(const QString& klassenId, QWidget* parent, const QString& registry)
{
    Erzeugt e;
    // The registry lies in the program folder, which the office shares: never waited on.
    const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(registry, datei::kTextdateiGrenze);
    if (!inhalt) {
        e.fehler = QStringLiteral("Die Klasse %1 ist nicht registriert.").arg(klassenId);
        return e;
    }
    QString bibliothek;
    for (const QString& zeile : QString::fromUtf8(*inhalt).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList teile = zeile.split(u'\t');
        if (teile.size() >= 3 && teile[0].trimmed().compare(klassenId.trimmed(), Qt::CaseInsensitive) == 0) {
            bibliothek = teile[2].trimmed();
            break;
        }
    }
    if (bibliothek.isEmpty()) {
        e.fehler = QStringLiteral("Die Klasse %1 ist nicht registriert.").arg(klassenId);
        return e;
    }
    // A bare file name lies beside the registry file.
    if (QFileInfo(bibliothek).isRelative())
        bibliothek = QFileInfo(registry).dir().filePath(bibliothek);
    // The library lies in the program folder as well: loaded from the regular file held open, never
    // from a pipe laid under its name, on which the loader would wait for good.
    const int fd = datei::ohneWartenOeffnen(bibliothek);
    if (fd < 0) {
        e.fehler = QStringLiteral("Die Komponente %1 kann nicht geladen werden: %2")
                       .arg(bibliothek, errno == ENXIO ? QStringLiteral("Das ist keine gewöhnliche Datei.") : qt_error_string(errno));
        return e;
    }
    // By the loader itself: it knows a library loaded before by its file, whatever the path, where
    // QLibrary would take the descriptor's path, used again for the next file, for the same library.
    void* lib = ::dlopen(QStringLiteral("/proc/self/fd/%1").arg(fd).toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    ::close(fd);
    if (!lib) {
        const char* grund = ::dlerror();
        e.fehler = QStringLiteral("Die Komponente %1 kann nicht geladen werden: %2").arg(bibliothek, QString::fromLocal8Bit(grund ? grund : ""));
        return e;
    }
    auto erzeugen = reinterpret_cast<ErzeugenFn>(::dlsym(lib, "TorvalaObjektErzeugen"));
    if (erzeugen)
        e.objekt = erzeugen(klassenId.trimmed().toLatin1().constData(), parent);
    if (!e.objekt)
        e.fehler = QStringLiteral("Die Komponente %1 erzeugt keine Objekte der Klasse %2.").arg(bibliothek, klassenId);
    // The library stays loaded: its objects live on.
    return e;
}

QString registriereBibliothek(const QString& bibliothek, const QString& registry, const QString& eintrag)
{
    QLibrary lib(bibliothek);
    if (!lib.load())
        return lib.errorString();
    auto registrieren = reinterpret_cast<RegistrierenFn>(lib.resolve("TorvalaRegistrieren"));
    if (!registrieren)
        return QStringLiteral("%1 registriert sich nicht selbst.").arg(bibliothek);
    if (registrieren(registry.toUtf8().constData(), eintrag.toUtf8().constData()) != 0)
        return QStringLiteral("%1 kann nicht geschrieben werden.").arg(registry);
    return {};
}

QString deregistriereBibliothek(const QString& bibliothek, const QString& registry)
{
    QLibrary lib(bibliothek);
    if (!lib.load())
        return lib.errorString();
    auto deregistrieren = reinterpret_cast<DeregistrierenFn>(lib.resolve("TorvalaDeregistrieren"));
    if (!deregistrieren)
        return QStringLiteral("%1 registriert sich nicht selbst.").arg(bibliothek);
    if (deregistrieren(registry.toUtf8().constData()) != 0)
        return QStringLiteral("%1 kann nicht geschrieben werden.").arg(registry);
    return {};
}

} // namespace com
