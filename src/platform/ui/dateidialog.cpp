#include "platform/ui/dateidialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>

namespace ui {

namespace {

// A file's icon and kind by its name. Qt's own provider asks the file's content where its name
// does not tell (a log "TORV000.MDB-wal"), and the desktop's icons may do so for any file.
class Namenssymbole : public QFileIconProvider {
public:
    QIcon icon(IconType art) const override { return QFileIconProvider::icon(art); }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot()) return icon(Drive);
        // A folder's own icon is a file in it.
        if (info.isDir()) return icon(Folder);
        const QMimeType t = art(info);
        QIcon i = QIcon::fromTheme(t.iconName());
        if (i.isNull()) i = QIcon::fromTheme(t.genericIconName());
        return i.isNull() ? icon(File) : i;
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile()) return QFileIconProvider::type(info);
        const QMimeType t = art(info);
        if (!t.isDefault() && !t.comment().isEmpty()) return t.comment();
        return info.suffix().isEmpty() ? QStringLiteral("Datei") : info.suffix() + QStringLiteral("-Datei");
    }

private:
    static QMimeType art(const QFileInfo& info)
    {
        const QList<QMimeType> l = QMimeDatabase().mimeTypesForFileName(info.fileName());
        return l.isEmpty() ? QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")) : l.first();
    }
};

Namenssymbole& namenssymbole()
{
    static Namenssymbole n;
    return n;
}

QString& letzterOrdner()
{
    static QString o;
    return o;
}

} // namespace

std::unique_ptr<QFileDialog> dateidialog(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter)
{
    // The dialog reads the folder it is made in at once, with Qt's provider: it is made in an
    // empty one and sent to its own after it has ours.
    const QTemporaryDir leer;
    auto dlg = std::make_unique<QFileDialog>(eltern, titel, leer.isValid() ? leer.path() : QDir::rootPath(), filter);
    dlg->setOption(QFileDialog::DontUseNativeDialog, true);
    dlg->setOption(QFileDialog::DontUseCustomDirectoryIcons, true);
    dlg->setIconProvider(&namenssymbole());
    QString start = ordner;
    QString datei;
    if (start.isEmpty()) start = letzterOrdner().isEmpty() ? QDir::currentPath() : letzterOrdner();
    const QFileInfo fi(start);
    if (!fi.isDir()) {
        datei = fi.fileName();
        start = fi.absolutePath();
        // The nearest folder that is there, as Qt's dialog goes.
        while (!QFileInfo(start).isDir() && QFileInfo(start).absolutePath() != start) start = QFileInfo(start).absolutePath();
    }
    dlg->setDirectory(start);
    if (!datei.isEmpty()) dlg->selectFile(datei);
    QObject::connect(dlg.get(), &QFileDialog::accepted, dlg.get(), [d = dlg.get()] { letzterOrdner() = d->directory().absolutePath(); });
    return dlg;
}

QString dateiWaehlen(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter)
{
    const auto dlg = dateidialog(eltern, titel, ordner, filter);
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    dlg->setFileMode(QFileDialog::ExistingFile);
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return QString();
    return dlg->selectedFiles().constFirst();
}

QString ordnerWaehlen(QWidget* eltern, const QString& titel, const QString& ordner)
{
    const auto dlg = dateidialog(eltern, titel, ordner);
    dlg->setFileMode(QFileDialog::Directory);
    dlg->setOption(QFileDialog::ShowDirsOnly, true);
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return QString();
    return dlg->selectedFiles().constFirst();
}

} // namespace ui
