#include "platform/ini/profil.h"

#include "support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes this process has read through system calls so far.
qint64 gelesenBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& zeile : io.readAll().split('\n'))
        if (zeile.startsWith("rchar:")) return zeile.mid(6).trimmed().toLongLong();
    return -1;
}

const QByteArray kDatei =
    "; Einstellungen von Hand gepflegt\r\n"
    "[AlleMandanten]\r\n"
    "  VariableFontGröße =  -1  \r\n"
    "Schriftart=Tahoma\r\n"
    "Leer=\r\n"
    "\r\n"
    "[FensterStatus]\r\n"
    "State=2\r\n"
    "Top = 120\r\n";

} // namespace

TEST(Profil, LesenFindetAbschnittUndSchluesselOhneGrossKlein)
{
    TestFolder dir;
    const QString datei = dir.write("TORVALA.INI", kDatei);
    struct Fall { const char* abschnitt; const char* schluessel; const char* vorgabe; const char* erwartet; };
    const Fall faelle[] = {
        {"AlleMandanten", "VariableFontGröße", "0", "-1"},     // value trimmed
        {"ALLEMANDANTEN", "variablefontgröße", "0", "-1"},
        {"AlleMandanten", "VARIABLEFONTGRÖẞE", "0", "-1"},     // capital sharp s folds to ß
        {"AlleMandanten", "Leer", "vorgabe", ""},              // present but empty: empty, not the default
        {"AlleMandanten", "Fehlt", "vorgabe", "vorgabe"},
        {"AlleMandanten", "State", "x", "x"},                  // key of another section
        {"FensterStatus", "top", "", "120"},
        {"Fehlt", "State", "d", "d"},
        {"AlleMandanten", "Einstellungen von Hand gepflegt", "d", "d"},   // comments are no keys
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ini::lesen(datei, QString::fromUtf8(f.abschnitt), QString::fromUtf8(f.schluessel),
                             QString::fromUtf8(f.vorgabe)),
                  QString::fromUtf8(f.erwartet))
            << f.abschnitt << "/" << f.schluessel;
    EXPECT_EQ(ini::lesen(dir.file("gibtsnicht.ini"), "A", "B", "Vorgabe"), "Vorgabe");
}

TEST(Profil, LesenKapptBei1023Zeichen)
{
    TestFolder dir;
    const QString lang(1500, QChar(u'ä'));
    const QString datei = dir.write("a.ini", "[A]\nLang=" + lang.toUtf8() + "\nGenau=" + QByteArray(1023, 'x') + "\n");
    EXPECT_EQ(ini::lesen(datei, "A", "Lang", ""), lang.left(1023));
    EXPECT_EQ(ini::lesen(datei, "A", "Genau", "").size(), 1023);
    EXPECT_EQ(ini::lesen(datei, "A", "Fehlt", QString(2000, 'v')).size(), 1023);
}

TEST(Profil, SchreibenAendertNurDieEineZeile)
{
    TestFolder dir;
    const QString datei = dir.write("TORVALA.INI", kDatei);

    ASSERT_TRUE(ini::schreiben(datei, "allemandanten", "SCHRIFTART", "Arial"));
    QByteArray erwartet = kDatei;
    erwartet.replace("Schriftart=Tahoma", "Schriftart=Arial");
    EXPECT_EQ(dir.read("TORVALA.INI"), erwartet);

    // A new key goes behind the section's last line, before the blank line.
    ASSERT_TRUE(ini::schreiben(datei, "AlleMandanten", "LöschsperreStammdaten", "-1"));
    erwartet.replace("Leer=\r\n", "Leer=\r\nLöschsperreStammdaten=-1\r\n");
    EXPECT_EQ(dir.read("TORVALA.INI"), erwartet);

    // A new section is appended; the last line had no line break before.
    ASSERT_TRUE(ini::schreiben(datei, "FensterStatus", "Width", "9000"));
    ASSERT_TRUE(ini::schreiben(datei, "WebUpdate", "Intervall", "7"));
    erwartet += "Width=9000\r\n[WebUpdate]\r\nIntervall=7\r\n";
    EXPECT_EQ(dir.read("TORVALA.INI"), erwartet);

    EXPECT_EQ(ini::lesen(datei, "AlleMandanten", "löschsperrestammdaten", "0"), "-1");
    EXPECT_EQ(ini::lesen(datei, "AlleMandanten", "VariableFontGröße", "0"), "-1");
}

TEST(Profil, SchreibenLegtDateiAnUndBehaeltFremdeBytes)
{
    TestFolder dir;
    const QString datei = dir.file("neu.ini");
    ASSERT_TRUE(ini::schreiben(datei, "AlleMandanten", "VariableFontGröße", "0"));
    EXPECT_EQ(dir.read("neu.ini"), QByteArray("[AlleMandanten]\r\nVariableFontGröße=0\r\n"));
    ASSERT_TRUE(ini::schreiben(datei, "AlleMandanten", "VariableFontGröße", ""));
    EXPECT_EQ(ini::lesen(datei, "AlleMandanten", "VariableFontGröße", "x"), "");

    // Lines in another encoding (an old ANSI file) and a BOM survive a write untouched.
    const QByteArray alt = "\xEF\xBB\xBF[A]\nName=M\xFCller\n";
    dir.write("alt.ini", alt);
    ASSERT_TRUE(ini::schreiben(dir.file("alt.ini"), "a", "Neu", "1"));
    EXPECT_EQ(dir.read("alt.ini"), alt + "Neu=1\n");
    EXPECT_EQ(ini::lesen(dir.file("alt.ini"), "A", "Neu", ""), "1");
}

TEST(Profil, SchreibenVerweigertWasDieZeilenZerstoerenWuerde)
{
    TestFolder dir;
    const QString datei = dir.write("a.ini", "[A]\r\nB=1\r\n");
    EXPECT_FALSE(ini::schreiben(datei, "A", "B", "2\r\n[X]"));
    EXPECT_FALSE(ini::schreiben(datei, "A", "B=C", "2"));
    EXPECT_FALSE(ini::schreiben(datei, "A]", "B", "2"));
    EXPECT_FALSE(ini::schreiben(datei, "A", "", "2"));
    EXPECT_FALSE(ini::schreiben(dir.file("fehlt/a.ini"), "A", "B", "2"));
    EXPECT_EQ(dir.read("a.ini"), QByteArray("[A]\r\nB=1\r\n"));
}

TEST(Profil, AnfuehrungszeichenUmDenWertFallenWeg)
{
    TestFolder dir;
    const QString datei = dir.write("a.ini",
                                    "[A]\n"
                                    "Doppelt=\"C:\\Daten\"\n"
                                    "Einfach='Arial'\n"
                                    "Innen = \"  zwei Leer  \" \n"
                                    "Leer=\"\"\n"
                                    "Offen=\"abc\n"
                                    "Gemischt=\"abc'\n"
                                    "Eins=\"\n"
                                    "Mitte=a\"b\"\n");
    struct Fall { const char* schluessel; const char* erwartet; };
    const Fall faelle[] = {
        {"Doppelt", "C:\\Daten"}, {"Einfach", "Arial"}, {"Innen", "  zwei Leer  "}, {"Leer", ""},
        {"Offen", "\"abc"},       {"Gemischt", "\"abc'"}, {"Eins", "\""},          {"Mitte", "a\"b\""},
    };
    for (const Fall& f : faelle) EXPECT_EQ(ini::lesen(datei, "A", f.schluessel, "x"), QString::fromUtf8(f.erwartet)) << f.schluessel;
}

TEST(Profil, LesenSiehtJedeAenderungDerDatei)
{
    // Parsed once and kept: a change by another program, even of the same size in the same
    // second, and a file replaced or removed must still be seen.
    TestFolder dir;
    const QString datei = dir.write("a.ini", "[A]\nB=1\n");
    EXPECT_EQ(ini::lesen(datei, "A", "B", ""), "1");
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("[A]\nB=2\n");
    }
    EXPECT_EQ(ini::lesen(datei, "A", "B", ""), "2");
    dir.write("b.ini", "[A]\nB=3\n");
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_TRUE(QFile::rename(dir.file("b.ini"), datei));
    EXPECT_EQ(ini::lesen(datei, "A", "B", ""), "3");
    ASSERT_TRUE(ini::schreiben(datei, "A", "B", "4"));
    EXPECT_EQ(ini::lesen(datei, "A", "B", ""), "4");
    ASSERT_TRUE(QFile::remove(datei));
    EXPECT_EQ(ini::lesen(datei, "A", "B", "weg"), "weg");
}

TEST(Profil, MehrereSchluesselInEinemSpeichern)
{
    TestFolder dir;
    const QString datei = dir.write("a.ini", "[A]\r\nB=1\r\n");
    ASSERT_TRUE(ini::schreiben(datei, {{"A", "B", "2"}, {"Neu", "X", "1"}, {"neu", "Y", "2"}, {"A", "C", "3"}, {"NEU", "x", "9"}}));
    // the second key of a section the same save created lands in it, not in a second one
    EXPECT_EQ(dir.read("a.ini"), QByteArray("[A]\r\nB=2\r\nC=3\r\n[Neu]\r\nX=9\r\nY=2\r\n"));
    // one key that cannot be written: none is
    EXPECT_FALSE(ini::schreiben(datei, {{"A", "B", "5"}, {"A", "D=E", "1"}}));
    EXPECT_EQ(ini::lesen(datei, "A", "B", ""), "2");
}

TEST(Profil, RuhigeDateiBleibtImSpeicherBisSieSichAendert)
{
    // Looked up hundreds of times at start: a file that has not changed since it was read (well
    // after its last change) is answered from memory; a change, even of the same size, is seen.
    TestFolder dir;
    const QByteArray lang(1 << 20, 'x');
    const QString datei = dir.write("a.ini", "[A]\nB=1\nLang=" + lang + "\n");
    QThread::msleep(2200);
    EXPECT_EQ(ini::lesen(datei, "A", "B", ""), "1");
    const qint64 vorher = gelesenBytes();
    ASSERT_GE(vorher, 0);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ini::lesen(datei, "A", "B", ""), "1");
    EXPECT_LT(gelesenBytes() - vorher, lang.size());
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("[A]\nB=2");
    }
    EXPECT_EQ(ini::lesen(datei, "A", "B", ""), "2");
    EXPECT_EQ(ini::lesen(datei, "A", "Lang", "").size(), ini::kMaxWertLaenge);
}

TEST(Profil, ZeilenJederLaengeUndEinrueckung)
{
    // A line's kind shows in its first character that is not white space, however far in.
    TestFolder dir;
    const QByteArray weit(100, ' ');
    const QString datei = dir.write("a.ini", QByteArray(2 << 20, 'x') + "\n" + weit + "[A]\n" + weit + "; B=kommentar\n"
                                                 + QByteArray(70, '\t') + "B = 1\n" + weit + "\xC3\xA4=2\n[C=D]\nE=" + QByteArray(2 << 20, 'y') + "\n");
    EXPECT_EQ(ini::lesen(datei, "A", "B", "fehlt"), "1");
    EXPECT_EQ(ini::lesen(datei, "A", "ä", "fehlt"), "2");
    EXPECT_EQ(ini::lesen(datei, "C=D", "E", "").size(), ini::kMaxWertLaenge);
    EXPECT_EQ(ini::lesen(datei, "A", "E", "fehlt"), "fehlt");
}

// The settings file lies in the program folder, which the office may share. A link someone else
// laid under its name is neither written through nor read into the file: the write is refused and
// the file it points at stays as it was. A settings file of its own is replaced in one step and
// keeps its rights and group (shared with the group by the administrator; the group is only
// given away where the test may, as root).
TEST(Profil, SchreibenFolgtKeinemVerweis)
{
    TestFolder dir, draussen;
    const QString fremd = draussen.write("privat.txt", "[Geheim]\nPIN=1234\n");
    const QString datei = dir.file("TORVALA.INI");
    ASSERT_EQ(::symlink(QFile::encodeName(fremd).constData(), QFile::encodeName(datei).constData()), 0);
    EXPECT_FALSE(ini::schreiben(datei, "FensterStatus", "State", "0"));
    EXPECT_EQ(draussen.read("privat.txt"), QByteArray("[Geheim]\nPIN=1234\n"));
    EXPECT_TRUE(QFileInfo(datei).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{"TORVALA.INI"});

    ASSERT_EQ(::unlink(QFile::encodeName(datei).constData()), 0);
    dir.write("TORVALA.INI", "[FensterStatus]\r\nState=2\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0664), 0);
    const bool gruppeGebbar = ::geteuid() == 0;
    if (gruppeGebbar) {
        ASSERT_EQ(::chown(QFile::encodeName(datei).constData(), uid_t(-1), 65534), 0);
    }
    ASSERT_TRUE(ini::schreiben(datei, "FensterStatus", "State", "0"));
    EXPECT_EQ(dir.read("TORVALA.INI"), QByteArray("[FensterStatus]\r\nState=0\r\n"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(datei).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0664));
    if (gruppeGebbar) {
        EXPECT_EQ(st.st_gid, gid_t(65534));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{"TORVALA.INI"});
}

// A settings file of a gigabyte (a colleague's, in the shared program folder) is not read into
// memory: it holds no setting, and a write, which would keep the rest of it, is refused.
TEST(Profil, EineRiesigeDateiWirdNichtGelesen)
{
    TestFolder dir;
    const QString datei = dir.write("TORVALA.INI", "[FensterStatus]\r\nState=2\r\n");
    QFile f(datei);
    ASSERT_TRUE(f.resize(qint64(1) << 30));
    const qint64 vorher = gelesenBytes();
    EXPECT_EQ(ini::lesen(datei, "FensterStatus", "State", "leer"), "leer");
    EXPECT_FALSE(ini::schreiben(datei, "FensterStatus", "State", "0"));
    EXPECT_LT(gelesenBytes() - vorher, qint64(1) << 20);
    EXPECT_EQ(QFileInfo(datei).size(), qint64(1) << 30);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{"TORVALA.INI"});
}
