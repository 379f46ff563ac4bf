/*
 * Drives the object loader through a registry file of tab-separated lines: it creates widgets by
 * class id, enters and removes a library's classes, and checks that entries which cannot be served
 * are refused. Creating gives back an object or an error text; registering and unregistering give
 * back a text that is empty on success. The first and last tests read the registry in the program
 * folder, the others write one of their own in a TestFolder. The last test also sets a registry
 * path inside the loader and has to set it back when it ends.
 */
#include "platform/com/label3d.h"
#include "platform/com/objektlader.h"
#include "support/kollege.h"
#include "support/testfolder.h"

#include <QFrame>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include "support/pfade.h"

namespace {
// The spelling matters below: counting this text in the registry is case-sensitive, although the
// loader's own lookup is not.
const QString LabelKlasse = QStringLiteral("{886939C0-7807-101C-BB03-00AA00575482}");
const QString ProgrammOrdner = testpfade::programm();

TEST(Objektlader, CreatesTheLabelByClassIdFromTheProgramFoldersRegistry)
{
    const com::Erzeugt e = com::erzeugeObjekt(LabelKlasse, nullptr, ProgrammOrdner + QStringLiteral("/KOMPONENTEN.REG"));
    ASSERT_NE(e.objekt, nullptr) << e.fehler.toStdString();
    // The meta object gives the class name with its namespace, so the concrete type is checked
    // without a cast to it.
    EXPECT_STREQ(e.objekt->metaObject()->className(), "vx3dlbl::Vx3dLabel");
    EXPECT_TRUE(qobject_cast<QFrame*>(e.objekt)); // a frame: it can hold other widgets
    delete e.objekt;
}

TEST(Objektlader, ALibraryRegistersItselfAndKeepsOtherClasses)
{
    TestFolder ordner;
    // A registry line holds class id, program id and library, separated by tabs and ended by a
    // line feed. This foreign line has to survive everything the test does.
    const QString reg = ordner.write(QStringLiteral("KOMPONENTEN.REG"), "{11111111-0000-0000-0000-000000000000}\tAnders.1\tlibanders.so\n");
    const QString fehler = com::registriereBibliothek(ProgrammOrdner + QStringLiteral("/libvx3dlbl.so"), reg,
                                                      ProgrammOrdner + QStringLiteral("/libvx3dlbl.so"));
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    // Registering twice keeps one line per class.
    ASSERT_TRUE(com::registriereBibliothek(ProgrammOrdner + QStringLiteral("/libvx3dlbl.so"), reg,
                                           ProgrammOrdner + QStringLiteral("/libvx3dlbl.so")).isEmpty());
    // Read after the second registration and before the unregistering; the checks of the property
    // pages below still use this copy.
    const QString inhalt = QString::fromUtf8(ordner.read(QStringLiteral("KOMPONENTEN.REG")));
    EXPECT_EQ(inhalt.count(LabelKlasse), 1);
    EXPECT_TRUE(inhalt.contains(QStringLiteral("libanders.so")));

    // Class ids are not case-sensitive.
    const com::Erzeugt e = com::erzeugeObjekt(LabelKlasse.toLower(), nullptr, reg);
    ASSERT_NE(e.objekt, nullptr) << e.fehler.toStdString();
    delete e.objekt;

    // The property pages are registered beside the control, without program ids.
    const struct { const char* klasse; const char* seite; } seiten[] = {
        {"{886939C4-7807-101C-BB03-00AA00575482}", "vx3dlbl::Vx3dLabelPropPage"},
        {"{91D8DC02-FFF2-11CE-A72D-00AA00623EA5}", "vx3dlbl::Vx3dLabelPropPage1"},
        {"{91D8DC04-FFF2-11CE-A72D-00AA00623EA5}", "vx3dlbl::Vx3dLabelPropPage2"},
    };
    for (const auto& s : seiten) {
        // Two tabs in a row mean an empty program id between the class id and the library.
        EXPECT_TRUE(inhalt.contains(QString::fromLatin1(s.klasse) + QStringLiteral("\t\t"))) << s.klasse;
        const com::Erzeugt p = com::erzeugeObjekt(QString::fromLatin1(s.klasse), nullptr, reg);
        ASSERT_NE(p.objekt, nullptr) << p.fehler.toStdString();
        EXPECT_STREQ(p.objekt->metaObject()->className(), s.seite);
        delete p.objekt;
    }

    // Unregistering removes the control and its pages and keeps the others.
    ASSERT_TRUE(com::deregistriereBibliothek(ProgrammOrdner + QStringLiteral("/libvx3dlbl.so"), reg).isEmpty());
    // The whole file is compared, so a leftover page line, a blank line or a lost line feed would
    // show as well.
    const QString danach = QString::fromUtf8(ordner.read(QStringLiteral("KOMPONENTEN.REG")));
    EXPECT_EQ(danach, QStringLiteral("{11111111-0000-0000-0000-000000000000}\tAnders.1\tlibanders.so\n"));
    EXPECT_EQ(com::erzeugeObjekt(LabelKlasse, nullptr, reg).objekt, nullptr);
}

TEST(Objektlader, FailsCleanlyWithAReason)
{
    TestFolder ordner;
    // Only the first line is good. The others name a library that does not exist, a real library
    // under a class id it does not know, and a pipe.
    const QString reg = ordner.write(QStringLiteral("KOMPONENTEN.REG"),
        QStringLiteral("%1\tVX3DLBL.Vx3dLabelCtrl.1\t%2/libvx3dlbl.so\n"
                       "{22222222-0000-0000-0000-000000000000}\tFehlt.1\tlibgibtsnicht.so\n"
                       "{33333333-0000-0000-0000-000000000000}\tFalsch.1\t%2/libvx3dlbl.so\n"
                       "{44444444-0000-0000-0000-000000000000}\tPipe.1\tlibpipe.so\n")
            .arg(LabelKlasse, ProgrammOrdner).toUtf8());
    struct Fall { const char* name; QString klasse; QString registry; };
    const Fall faelle[] = {
        {"unknown class id", QStringLiteral("{99999999-0000-0000-0000-000000000000}"), reg},
        {"library missing", QStringLiteral("{22222222-0000-0000-0000-000000000000}"), reg},
        {"library does not serve the class", QStringLiteral("{33333333-0000-0000-0000-000000000000}"), reg},
        {"no registry file", LabelKlasse, ordner.file(QStringLiteral("fehlt.reg"))},
        // A colleague's pipe under the library's name in the shared program folder: not waited on.
        {"library is a pipe", QStringLiteral("{44444444-0000-0000-0000-000000000000}"), reg},
    };
    // The pipe lies beside the registry, under the bare name that the registry's fourth line
    // gives.
    const QString pipe = ordner.file(QStringLiteral("libpipe.so"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    // Opening a pipe to read blocks until somebody opens it to write, so a careless load would
    // hang here. The watch has to run before the first call and be ended before it is asked
    // whether something hung.
    kollege::Pipenwache wache(pipe);
    for (const Fall& f : faelle) {
        const com::Erzeugt e = com::erzeugeObjekt(f.klasse, nullptr, f.registry);
        EXPECT_EQ(e.objekt, nullptr) << f.name;
        EXPECT_FALSE(e.fehler.isEmpty()) << f.name;
    }
    wache.beenden();
    EXPECT_FALSE(wache.hing());
    EXPECT_TRUE(com::registriereBibliothek(ordner.file(QStringLiteral("libgibtsnicht.so")), reg, QStringLiteral("x")).size() > 0);
}

// The registry lies in the program folder the office shares. A colleague's link or pipe under its
// name: the registration is refused, nothing is written where the link points, nothing waits on
// the pipe. A registry shared with the group keeps its rights and group, so that the colleague
// can still register there.
TEST(Objektlader, TheRegistryIsWrittenOnlyAsItsOwnFile)
{
    // The link's target lies in a second folder, so that a write through the link would show as a
    // change in seine.txt.
    TestFolder ordner, draussen;
    const QString reg = ordner.file(QStringLiteral("KOMPONENTEN.REG"));
    const QByteArray r = QFile::encodeName(reg);
    const QString seine = draussen.write(QStringLiteral("seine.txt"), "seins\n");
    const QString bibliothek = ProgrammOrdner + QStringLiteral("/libvx3dlbl.so");
    enum class Art { Verweis, Pipe, GemeinsameDatei };
    // Each round puts another kind of entry under the same name. The unlink at the end is needed
    // because symlink and mkfifo fail on a name that exists.
    for (const Art art : {Art::Verweis, Art::Pipe, Art::GemeinsameDatei}) {
        SCOPED_TRACE(int(art));
        if (art == Art::Verweis) {
            ASSERT_EQ(::symlink(QFile::encodeName(seine).constData(), r.constData()), 0);
        } else if (art == Art::Pipe) {
            ASSERT_EQ(::mkfifo(r.constData(), 0666), 0);
        } else {
            ordner.write(QStringLiteral("KOMPONENTEN.REG"), "{11111111-0000-0000-0000-000000000000}\tAnders.1\tlibanders.so\n");
            // Set by chmod, because the mode given when a file is created is cut down by the
            // umask.
            ASSERT_EQ(::chmod(r.constData(), 0664), 0);
            // Only root may give a file to any group it likes, so for other users the group is
            // neither set here nor checked below. The owner -1 leaves the owner as it is.
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(r.constData(), uid_t(-1), 65534), 0);
            }
        }
        kollege::Pipenwache wache(reg);
        const QString fehler = com::registriereBibliothek(bibliothek, reg, bibliothek);
        // Reading the registry must not wait on the pipe either, so this call is made while the
        // watch still runs.
        if (art == Art::Pipe) {
            EXPECT_EQ(com::erzeugeObjekt(LabelKlasse, nullptr, reg).objekt, nullptr);
        }
        wache.beenden();
        EXPECT_FALSE(wache.hing());
        EXPECT_EQ(draussen.read(QStringLiteral("seine.txt")), QByteArray("seins\n"));
        struct stat st {};
        // lstat looks at the entry itself; stat would follow the link and report the regular file
        // behind it.
        ASSERT_EQ(::lstat(r.constData(), &st), 0);
        if (art == Art::GemeinsameDatei) {
            EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, mode_t(0664));
            if (::geteuid() == 0) {
                EXPECT_EQ(st.st_gid, gid_t(65534));
            }
            EXPECT_TRUE(ordner.read(QStringLiteral("KOMPONENTEN.REG")).contains("libanders.so"));
        } else {
            // Refusing also means leaving the entry alone: the link is still a link and the pipe
            // still a pipe, not replaced by a new file.
            EXPECT_FALSE(fehler.isEmpty());
            EXPECT_TRUE(art == Art::Verweis ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode));
        }
        ::unlink(r.constData());
    }
}

// A window's label: its properties by name, its caption through the program's format service.
TEST(Objektlader, AWindowsLabelTakesItsPropertiesAndFormatsItsCaption)
{
    // labelErzeugen takes no registry path, so the loader has to be told beforehand.
    com::setRegistrierDatei(ProgrammOrdner + QStringLiteral("/KOMPONENTEN.REG"));
    QWidget fenster;
    QString fehler;
    // The pattern's comma groups thousands and its point marks the decimals, while the text uses
    // the German signs: 1234,5 becomes 1.234,50. Caption is listed before FormatString and is
    // formatted all the same.
    QWidget* label = com::labelErzeugen(&fenster, {{QStringLiteral("BevelSize"), 2}, {QStringLiteral("Caption"), QStringLiteral("1234,5")},
                                                   {QStringLiteral("FormatString"), QStringLiteral("#,##0.00")}}, &fehler);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_STREQ(label->metaObject()->className(), "vx3dlbl::Vx3dLabel");
    // As a child of the window the label is deleted with it, so the test does not delete it.
    EXPECT_EQ(label->parentWidget(), &fenster);
    EXPECT_EQ(label->property("BevelSize").toInt(), 2);
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("1.234,50"));
    // The format stays in force for captions set later, and reading the property gives the
    // formatted text.
    label->setProperty("Caption", QStringLiteral("-7"));
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("-7,00"));
    // A text the format cannot take stays as it is.
    label->setProperty("Caption", QStringLiteral("Saldo"));
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("Saldo"));
    // The path would otherwise outlast this test and reach later ones in the same process.
    com::setRegistrierDatei(QString());
}
} // namespace
