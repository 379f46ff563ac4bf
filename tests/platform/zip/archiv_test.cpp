/*
 * Packs a file into an archive and unpacks it again, checking that the bytes survive. The calls
 * return 0 on success; after a failure the target must be as it was, whether absent or already
 * filled.
 */
#include "platform/zip/archiv.h"
#include "support/testfolder.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ZipArchiv, PacktUndEntpacktByteGleich)
{
    TestFolder tf;
    QByteArray inhalt;
    // The pattern repeats only every 251 bytes, so lost or shifted blocks would show in the
    // comparison.
    for (int i = 0; i < 200000; ++i) inhalt.append(char(i * 7 % 251));
    const QString quelle = tf.write("TORV007.MDB", inhalt);
    const QString archiv = tf.file("TORV007_20240131.BAK");

    ASSERT_EQ(packer::packen(quelle, archiv), 0);
    EXPECT_EQ(packer::eintraege(archiv), QStringList{"TORV007.MDB"});
    // No temporary file may remain beside the finished archive.
    EXPECT_FALSE(QFile::exists(archiv + ".tmp"));

    ASSERT_EQ(packer::entpacken(archiv, "TORV007.MDB", tf.file("zurueck.MDB")), 0);
    EXPECT_EQ(tf.read("zurueck.MDB"), inhalt);
}

TEST(ZipArchiv, FehlerLassenZielUnberuehrt)
{
    TestFolder tf;
    const QString archiv = tf.file("a.BAK");
    EXPECT_NE(packer::packen(tf.file("fehlt.MDB"), archiv), 0);
    EXPECT_FALSE(QFile::exists(archiv));

    // A damaged archive fails to unpack and the existing target stays as it was.
    tf.write("kaputt.BAK", "das ist kein zip");
    const QString ziel = tf.write("TORV001.MDB", "alt");
    EXPECT_NE(packer::entpacken(tf.file("kaputt.BAK"), "TORV001.MDB", ziel), 0);
    EXPECT_EQ(tf.read("TORV001.MDB"), QByteArray("alt"));
    // A missing entry likewise.
    const QString quelle = tf.write("x.MDB", "x");
    ASSERT_EQ(packer::packen(quelle, archiv), 0);
    // The archive itself is sound here, so only the lookup of the entry can fail.
    EXPECT_NE(packer::entpacken(archiv, "anders.MDB", ziel), 0);
    EXPECT_EQ(tf.read("TORV001.MDB"), QByteArray("alt"));
}
