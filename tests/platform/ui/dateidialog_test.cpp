// The program's file dialog as a user meets it: sizes and dates written as the program writes
// them, every size, kind and date in full at the size the dialog opens with, and its way back
// leading to the folder the last dialog showed.
#include "platform/ui/dateidialog.h"
#include "support/testfolder.h"
#include "support/warten.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Shown, with the folder `ordner` read into its list.
void zeigenUndLesen(QFileDialog& dlg, const QString& ordner)
{
    // The lookup needs the file model among the dialog's children, as in Qt's own dialog; a native
    // one would leave it null and end the helper here.
    auto* modell = dlg.findChild<QFileSystemModel*>();
    ASSERT_TRUE(modell);
    bool gelesen = false;
    // Connected before the dialog is shown, because the model reads folders in the background and
    // reports each one once loaded.
    QObject::connect(modell, &QFileSystemModel::directoryLoaded, &dlg, [&](const QString& p) {
        // Compared as QDir, so a different spelling of the same folder, such as a trailing slash,
        // still counts.
        if (QDir(p) == QDir(ordner)) gelesen = true;
    });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_BALD(gelesen);
}

} // namespace

TEST(Dateidialog, ZeigtGroesseArtUndDatumDeutschUndUngeschnitten)
{
    TestFolder ordner;
    const QString mdb = ordner.write(QStringLiteral("TORV001.MDB"), QByteArray(3000, 'x'));
    ordner.write(QStringLiteral("Abrechnung 2024.pdf"), "%PDF-1.4\n");
    ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("Archiv")));
    {
        // ReadWrite does not truncate, so the 3000 bytes stay; the handle closes with this block,
        // before the dialog lists the file.
        QFile f(mdb);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Day 3 and minute 5 have one digit, so the text expected below, "03.12.24 14:05", also
        // proves the leading zeros.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 12, 3), QTime(14, 5)), QFileDevice::FileModificationTime));
    }
    const auto dlg = ui::dateidialog(nullptr, QStringLiteral("Import-Datenbank auswählen"), ordner.path(), QStringLiteral("Alle Dateien (*)"));
    dlg->setViewMode(QFileDialog::Detail);
    zeigenUndLesen(*dlg, ordner.path());
    auto* modell = dlg->findChild<QFileSystemModel*>();
    auto* liste = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(liste);

    const QModelIndex datei = modell->index(mdb);
    EXPECT_EQ(ui::dateiangabe(datei.siblingAtColumn(1)), QStringLiteral("3 KB"));
    EXPECT_EQ(ui::dateiangabe(datei.siblingAtColumn(3)), QStringLiteral("03.12.24 14:05"));

    QHeaderView* kopf = liste->header();
    // All four columns together must fit the viewport, or the last would be reached only by
    // scrolling.
    int breite = 0;
    for (int s = 0; s < 4; ++s) breite += kopf->sectionSize(s);
    EXPECT_LE(breite, liste->viewport()->width());
    QStyleOptionViewItem o;
    // Takes over the list's font and style, which the size hints below are measured with.
    o.initFrom(liste);
    const QModelIndex wurzel = liste->rootIndex();
    // Two files and the folder "Archiv"; the loops below rely on this count.
    ASSERT_EQ(modell->rowCount(wurzel), 3);
    for (int z = 0; z < 3; ++z) {
        // Starts at 1: the name column may be cut, while size, kind and date may not.
        for (int s = 1; s < 4; ++s) {
            const QModelIndex i = modell->index(z, s, wurzel);
            EXPECT_LE(liste->itemDelegateForIndex(i)->sizeHint(o, i).width(), kopf->sectionSize(s))
                << modell->fileName(i.siblingAtColumn(0)).toStdString() << ": " << ui::dateiangabe(i).toStdString();
        }
    }
}

TEST(Dateidialog, ZurueckFuehrtInDenOrdnerDesLetztenDialogs)
{
    TestFolder erster, zweiter;
    {
        const auto dlg = ui::dateidialog(nullptr, QStringLiteral("Erster"), erster.path(), QString());
        zeigenUndLesen(*dlg, erster.path());
        // Cancelled, not accepted: showing the folder is enough for the next dialog to lead back
        // to it.
        dlg->reject();
    }
    const auto dlg = ui::dateidialog(nullptr, QStringLiteral("Zweiter"), zweiter.path(), QString());
    zeigenUndLesen(*dlg, zweiter.path());
    // Canonical paths, so a temporary folder reached through a link still compares equal.
    const auto ordner = [&] { return dlg->directory().canonicalPath().toStdString(); };
    EXPECT_EQ(ordner(), QDir(zweiter.path()).canonicalPath().toStdString());
    auto* zurueck = dlg->findChild<QToolButton*>(QStringLiteral("backButton"));
    ASSERT_TRUE(zurueck);
    ASSERT_TRUE(zurueck->isEnabled());
    QTest::mouseClick(zurueck, Qt::LeftButton);
    EXPECT_EQ(ordner(), QDir(erster.path()).canonicalPath().toStdString());
    // Whether this click still moves or meets a button already disabled, the way back must have
    // ended after it.
    QTest::mouseClick(zurueck, Qt::LeftButton);
    EXPECT_FALSE(zurueck->isEnabled());
}
