#include "platform/com/label3d.h"
#include "platform/com/objektlader.h"
#include "support/testfolder.h"

#include <QFrame>
#include <gtest/gtest.h>

namespace {
const QString LabelKlasse = QStringLiteral("{886939C0-7807-101C-BB03-00AA00575482}");
const QString ProgrammOrdner = QStringLiteral(TORVALA_PROGRAM_DIR);

TEST(Objektlader, CreatesTheLabelByClassIdFromTheProgramFoldersRegistry)
{
    const com::Erzeugt e = com::erzeugeObjekt(LabelKlasse, nullptr, ProgrammOrdner + QStringLiteral("/KOMPONENTEN.REG"));
    ASSERT_NE(e.objekt, nullptr) << e.fehler.toStdString();
    EXPECT_STREQ(e.objekt->metaObject()->className(), "vx3dlbl::Vx3dLabel");
    EXPECT_TRUE(qobject_cast<QFrame*>(e.objekt)); // a frame: it can hold other widgets
    delete e.objekt;
}

TEST(Objektlader, ALibraryRegistersItselfAndKeepsOtherClasses)
{
    TestFolder ordner;
    const QString reg = ordner.write(QStringLiteral("KOMPONENTEN.REG"), "{11111111-0000-0000-0000-000000000000}\tAnders.1\tlibanders.so\n");
    const QString fehler = com::registriereBibliothek(ProgrammOrdner + QStringLiteral("/libvx3dlbl.so"), reg,
                                                      ProgrammOrdner + QStringLiteral("/libvx3dlbl.so"));
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    // Registering twice keeps one line per class.
    ASSERT_TRUE(com::registriereBibliothek(ProgrammOrdner + QStringLiteral("/libvx3dlbl.so"), reg,
                                           ProgrammOrdner + QStringLiteral("/libvx3dlbl.so")).isEmpty());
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
        EXPECT_TRUE(inhalt.contains(QString::fromLatin1(s.klasse) + QStringLiteral("\t\t"))) << s.klasse;
        const com::Erzeugt p = com::erzeugeObjekt(QString::fromLatin1(s.klasse), nullptr, reg);
        ASSERT_NE(p.objekt, nullptr) << p.fehler.toStdString();
        EXPECT_STREQ(p.objekt->metaObject()->className(), s.seite);
        delete p.objekt;
    }

    // Unregistering removes the control and its pages and keeps the others.
    ASSERT_TRUE(com::deregistriereBibliothek(ProgrammOrdner + QStringLiteral("/libvx3dlbl.so"), reg).isEmpty());
    const QString danach = QString::fromUtf8(ordner.read(QStringLiteral("KOMPONENTEN.REG")));
    EXPECT_EQ(danach, QStringLiteral("{11111111-0000-0000-0000-000000000000}\tAnders.1\tlibanders.so\n"));
    EXPECT_EQ(com::erzeugeObjekt(LabelKlasse, nullptr, reg).objekt, nullptr);
}

TEST(Objektlader, FailsCleanlyWithAReason)
{
    TestFolder ordner;
    const QString reg = ordner.write(QStringLiteral("KOMPONENTEN.REG"),
        QStringLiteral("%1\tVX3DLBL.Vx3dLabelCtrl.1\t%2/libvx3dlbl.so\n"
                       "{22222222-0000-0000-0000-000000000000}\tFehlt.1\tlibgibtsnicht.so\n"
                       "{33333333-0000-0000-0000-000000000000}\tFalsch.1\t%2/libvx3dlbl.so\n")
            .arg(LabelKlasse, ProgrammOrdner).toUtf8());
    struct Fall { const char* name; QString klasse; QString registry; };
    const Fall faelle[] = {
        {"unknown class id", QStringLiteral("{99999999-0000-0000-0000-000000000000}"), reg},
        {"library missing", QStringLiteral("{22222222-0000-0000-0000-000000000000}"), reg},
        {"library does not serve the class", QStringLiteral("{33333333-0000-0000-0000-000000000000}"), reg},
        {"no registry file", LabelKlasse, ordner.file(QStringLiteral("fehlt.reg"))},
    };
    for (const Fall& f : faelle) {
        const com::Erzeugt e = com::erzeugeObjekt(f.klasse, nullptr, f.registry);
        EXPECT_EQ(e.objekt, nullptr) << f.name;
        EXPECT_FALSE(e.fehler.isEmpty()) << f.name;
    }
    EXPECT_TRUE(com::registriereBibliothek(ordner.file(QStringLiteral("libgibtsnicht.so")), reg, QStringLiteral("x")).size() > 0);
}

// A window's label: its properties by name, its caption through the program's format service.
TEST(Objektlader, AWindowsLabelTakesItsPropertiesAndFormatsItsCaption)
{
    com::setRegistrierDatei(ProgrammOrdner + QStringLiteral("/KOMPONENTEN.REG"));
    QWidget fenster;
    QString fehler;
    QWidget* label = com::labelErzeugen(&fenster, {{QStringLiteral("BevelSize"), 2}, {QStringLiteral("Caption"), QStringLiteral("1234,5")},
                                                   {QStringLiteral("FormatString"), QStringLiteral("#,##0.00")}}, &fehler);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_STREQ(label->metaObject()->className(), "vx3dlbl::Vx3dLabel");
    EXPECT_EQ(label->parentWidget(), &fenster);
    EXPECT_EQ(label->property("BevelSize").toInt(), 2);
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("1.234,50"));
    label->setProperty("Caption", QStringLiteral("-7"));
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("-7,00"));
    // A text the format cannot take stays as it is.
    label->setProperty("Caption", QStringLiteral("Saldo"));
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("Saldo"));
    com::setRegistrierDatei(QString());
}
} // namespace
