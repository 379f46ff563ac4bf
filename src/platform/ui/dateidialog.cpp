#include "platform/ui/dateidialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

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

// Dates as the program writes them. Qt's model writes them, and the sizes, in the language of
// the system it runs on, whatever language the program speaks.
QString zeitpunkt(const QDateTime& t)
{
    return QLocale().toString(t, QLocale::ShortFormat);
}

enum Spalte { Name, Groesse, Art, Geaendert };

class Dateiangaben : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        o->text = dateiangabe(i);
    }
};

// Every column of the list as wide as what it shows, the name's taking the rest of the width.
void spaltenAnpassen(QTreeView* baum)
{
    QHeaderView* kopf = baum->header();
    const QAbstractItemView* liste = baum;
    int andere = 0;
    for (int s : {Groesse, Art, Geaendert}) {
        kopf->resizeSection(s, std::max({kopf->sectionSize(s), kopf->sectionSizeHint(s), liste->sizeHintForColumn(s)}));
        andere += kopf->sectionSize(s);
    }
    const int name = std::max(liste->sizeHintForColumn(Name), baum->fontMetrics().averageCharWidth() * 20);
    kopf->resizeSection(Name, std::max(name, baum->viewport()->width() - andere));
}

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

QString dateigroesse(qint64 bytes)
{
    return QLocale(QLocale::German).toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

QString dateiangabe(const QModelIndex& i)
{
    const auto* m = qobject_cast<const QFileSystemModel*>(i.model());
    if (m && i.column() == Groesse && !m->isDir(i)) return dateigroesse(m->size(i));
    if (m && i.column() == Geaendert) return zeitpunkt(m->lastModified(i));
    return i.data().toString();
}

std::unique_ptr<QFileDialog> dateidialog(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter)
{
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
    // Made in its own folder: going back leads to the last dialog's, as Qt's dialogs go, never to
    // one made for the purpose. What a dialog learns of the files in a folder reaches its model
    // through the event loop, by then with our icons; until then it looks only at the folders of
    // the path.
    auto dlg = std::make_unique<QFileDialog>(eltern, titel, start, filter);
    dlg->setOption(QFileDialog::DontUseNativeDialog, true);
    dlg->setOption(QFileDialog::DontUseCustomDirectoryIcons, true);
    dlg->setIconProvider(&namenssymbole());
    if (!datei.isEmpty()) dlg->selectFile(datei);
    dlg->setItemDelegate(new Dateiangaben(dlg.get()));
    const QFontMetrics fm(dlg->font());
    const QSize platz = (eltern && eltern->screen() ? eltern->screen() : QGuiApplication::primaryScreen())->availableGeometry().size();
    dlg->resize(std::min(std::max(dlg->width(), fm.averageCharWidth() * 110), platz.width() * 9 / 10),
                std::min(std::max(dlg->height(), fm.height() * 26), platz.height() * 9 / 10));
    if (auto* liste = dlg->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        if (auto* modell = dlg->findChild<QFileSystemModel*>())
            QObject::connect(modell, &QFileSystemModel::directoryLoaded, liste, [liste] { spaltenAnpassen(liste); });
    }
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
