// The commands that open the client anew, chosen with the mouse in the real menu bar, tool band
// and status band, with real message boxes: the menu or button the command came from lives
// until the command has returned, and the menus work afterwards.
#include "app/kernanbindung.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "mandant_umgebung.h"
#include "platform/com/objektlader.h"
#include "platform/ui/dialogantwort.h"
#include "platform/toolbar/activebar.h"

#include "clients/window/datenimportfenster.h"
#include "clients/window/mandantwechselform.h"
#include "clients/window/optionenallgemeines.h"
#include "clients/window/sicherheitskonzept.h"
#include "posting/window/buchungsjahrwechsel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include "support/pfade.h"

using namespace hauptfenster;

namespace {

// One thing the user does in a modal window of the command, once that window is the active one.
struct Schritt {
    std::function<bool(QWidget*)> passt;
    std::function<void(QWidget*)> tun;
};

template <typename T>
Schritt bei(std::function<void(T*)> tun)
{
    return {[](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }, [tun](QWidget* w) { tun(qobject_cast<T*>(w)); }};
}

// A message box whose text starts so: the button with that caption is clicked.
Schritt meldung(const QString& anfang, const QString& knopf)
{
    return {[anfang](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                return box && box->text().startsWith(anfang);
            },
            [knopf](QWidget* w) {
                for (QAbstractButton* b : qobject_cast<QMessageBox*>(w)->buttons())
                    if (b->text() == knopf) QTest::mouseClick(b, Qt::LeftButton);
            }};
}

void nummerTippen(QLineEdit* feld, const QString& text)
{
    feld->setFocus();
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Backspace);
    QTest::keyClicks(feld, text);
}

// Works through the steps while the command's modal loops run; each action is posted, since
// it may open a modal loop of its own. It also notes whether the widget the command came from
// was destroyed while the command ran.
class Bediener {
public:
    Bediener(std::vector<Schritt> schritte, QPointer<QObject> herkunft)
        : m_schritte(std::move(schritte)), m_herkunft(herkunft)
    {
        m_uhr.setInterval(20);
        QObject::connect(&m_uhr, &QTimer::timeout, &m_uhr, [this] { pruefen(); });
        m_uhr.start();
    }
    size_t erledigt() const { return m_naechster; }
    bool herkunftVerloren() const { return m_verloren; }
    QStringList fremde() const { return m_fremde; }

private:
    void pruefen()
    {
        if (!m_herkunft) m_verloren = true;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == m_zuletzt) return;
        if (m_naechster < m_schritte.size() && m_schritte[m_naechster].passt(w)) {
            // Acted on once it is the active window, as the user finds it; the test platform
            // gives a dialog its activation a moment after it shows, or not at all.
            if (QApplication::activeWindow() != w && ++m_unaktiv < 10) {
                w->activateWindow();
                return;
            }
            m_unaktiv = 0;
            m_zuletzt = w;
            QPointer<QWidget> pw(w);
            auto tun = m_schritte[m_naechster++].tun;
            QTimer::singleShot(0, &m_uhr, [this, pw, tun] {
                if (!m_herkunft) m_verloren = true;
                m_zuletzt = nullptr;
                if (pw) tun(pw);
            });
            return;
        }
        // A window the script does not expect: noted and closed, so that the test ends.
        if (++m_warten > 100) {
            auto* box = qobject_cast<QMessageBox*>(w);
            m_fremde << (box ? box->text() : QString::fromUtf8(w->metaObject()->className()));
            m_warten = 0;
            w->close();
        }
    }

    std::vector<Schritt> m_schritte;
    size_t m_naechster = 0;
    QPointer<QObject> m_herkunft;
    QPointer<QWidget> m_zuletzt;
    bool m_verloren = false;
    int m_warten = 0;
    int m_unaktiv = 0;
    QStringList m_fremde;
    QTimer m_uhr;
};

QAction* eintrag(const QMenu* m, const QString& text)
{
    for (QAction* a : m->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Opens a menu of the menu bar with the mouse; nullptr when it is not there.
QMenu* menueOeffnen(MDIForm1& f, const QString& menue)
{
    QMenuBar* mb = f.menuBar();
    for (QAction* a : mb->actions())
        if (a->text() == menue) {
            QTest::mouseClick(mb, Qt::LeftButton, {}, mb->actionGeometry(a).center());
            QMenu* m = a->menu();
            if (!m || !QTest::qWaitFor([m] { return m->isVisible(); })) return nullptr;
            return m;
        }
    return nullptr;
}

class Menuebefehle : public ::testing::Test {
protected:
    void SetUp() override
    {
        umgebungZuruecksetzen();
        kernAnbinden();
        u.beispielAnlegen();
        u.mandantAnlegen(1, 2024, QStringLiteral("Erster"));
        u.mandantAnlegen(2, 2024, QStringLiteral("Zweiter"));
        u.mandantAnlegen(5, 2024, QStringLiteral("Fünfter"));
        u.oeffnen(1);
        auto& um = umgebung();
        um.programmVerzeichnis = u.programmPfad();
        um.grafikVerzeichnis = testpfade::programm(u"/Grafik/");
        m_vorher = ui::setResponder(std::make_unique<ui::DialogResponder>());
        f = std::make_unique<MDIForm1>();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        QApplication::setActiveWindow(f.get());
    }
    void TearDown() override
    {
        f.reset();
        ui::setResponder(std::move(m_vorher));
        umgebungZuruecksetzen();
    }

    // Chooses the entry of a menu of the menu bar (through a submenu when one is named) with the
    // mouse and lets the command run through the steps.
    void imMenue(const QString& menue, const QString& unter, const QString& befehl, std::vector<Schritt> schritte)
    {
        QMenu* m = menueOeffnen(*f, menue);
        ASSERT_NE(m, nullptr) << menue.toStdString();
        if (!unter.isEmpty()) {
            QAction* a = eintrag(m, unter);
            ASSERT_NE(a, nullptr) << unter.toStdString();
            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
            m = a->menu();
            ASSERT_TRUE(m && QTest::qWaitFor([m] { return m->isVisible(); })) << unter.toStdString();
        }
        QAction* a = eintrag(m, befehl);
        ASSERT_NE(a, nullptr) << befehl.toStdString();
        ausfuehren(m, std::move(schritte), [m, a] { QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center()); });
    }

    void ausfuehren(QObject* herkunft, std::vector<Schritt> schritte, const std::function<void()>& klick)
    {
        const size_t anzahl = schritte.size();
        Bediener b(std::move(schritte), herkunft);
        klick();
        EXPECT_EQ(b.erledigt(), anzahl) << "steps done";
        EXPECT_TRUE(b.fremde().isEmpty()) << b.fremde().join(u'|').toStdString();
        EXPECT_FALSE(b.herkunftVerloren()) << "the widget the command came from was destroyed while it ran";
        // The rebuilt bars after the command.
        QTest::qWait(50);
    }

    // A second command afterwards: the general options open from the rebuilt menu bar.
    void danachOptionen()
    {
        bool offen = false;
        imMenue(QStringLiteral("&Optionen"), QString(), QStringLiteral("&Allgemeines"),
                {bei<OptionenAllgemeines>([&](OptionenAllgemeines* d) {
                    offen = true;
                    QTest::mouseClick(d->Commask1[0], Qt::LeftButton);
                })});
        EXPECT_TRUE(offen);
    }

    MandantUmgebung u;
    std::unique_ptr<MDIForm1> f;
    std::unique_ptr<ui::Responder> m_vorher;
};

} // namespace

TEST_F(Menuebefehle, MandantenWechselNeuUndLoeschenAusDemMenue)
{
    imMenue(QStringLiteral("&Stammdaten"), QString(), QStringLiteral("Mandanten-&Wechsel"),
            {bei<MandantWechselForm>([](MandantWechselForm* w) {
                nummerTippen(w->MandantNr, QStringLiteral("2"));
                QTest::mouseClick(w->Command1[1], Qt::LeftButton);
            })});
    EXPECT_EQ(mandant().AktuelleMandantNr, 2);
    danachOptionen();

    imMenue(QStringLiteral("&Stammdaten"), QString(), QStringLiteral("&Neuen Mandanten anlegen"),
            {bei<MandantWechselForm>([](MandantWechselForm* w) {
                 nummerTippen(w->MandantNr, QStringLiteral("7"));
                 QTest::mouseClick(w->Command1[1], Qt::LeftButton);
             }),
             meldung(QStringLiteral("Der neue Mandant wurde erfolgreich angelegt!"), QStringLiteral("OK")),
             bei<DatenImport>([](DatenImport* d) { QTest::mouseClick(d->Command1[0], Qt::LeftButton); })});
    EXPECT_EQ(mandant().AktuelleMandantNr, 7);
    // The chooser has closed over the new client's record: the main window is active again and
    // its status band no longer asks to wait.
    auto hilfe = [this] {
        auto* l = f->statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
        return l ? l->text() : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return hilfe() == QStringLiteral("Bereit"); }, 2000)) << hilfe().toStdString();
    danachOptionen();

    // The master data window the new client opened is closed first; the chooser stays open after
    // a deletion and is closed by the user.
    imMenue(QStringLiteral("&Stammdaten"), QString(), QStringLiteral("Mandanten &Löschen"),
            {meldung(QStringLiteral("Für diese Aktion müssen alle offenen Fenster zuerst geschlossen werden!"), QStringLiteral("Ja")),
             bei<MandantWechselForm>([](MandantWechselForm* w) {
                 nummerTippen(w->MandantNr, QStringLiteral("5"));
                 QTest::mouseClick(w->Command1[1], Qt::LeftButton);
             }),
             meldung(QStringLiteral("Soll der Mandant 5 wirklich gelöscht werden?"), QStringLiteral("Ja")),
             meldung(QStringLiteral("Der Mandant 5 wurde erfolgreich gelöscht!"), QStringLiteral("OK")),
             bei<MandantWechselForm>([](MandantWechselForm* w) { QTest::mouseClick(w->Command1[0], Qt::LeftButton); })});
    EXPECT_EQ(mandant().AktuelleMandantNr, 7);
    EXPECT_FALSE(QFile::exists(u.datenPfad() + QStringLiteral("TORV005.MDB")));
    danachOptionen();
}

TEST_F(Menuebefehle, KomprimierenUmkopierenUndZuruecksetzenAusDemMenue)
{
    imMenue(QStringLiteral("&Stammdaten"), QStringLiteral("&Reparatur"), QStringLiteral("&Datenbank komprimieren/reparieren"),
            {meldung(QStringLiteral("Möchten Sie die aktuelle Mandanten-Datenbank komprimieren?"), QStringLiteral("Ja")),
             bei<QMessageBox>([](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); })});
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    danachOptionen();

    imMenue(QStringLiteral("&Stammdaten"), QStringLiteral("&Reparatur"), QStringLiteral("Umkopieren in neuen Mandanten"),
            {meldung(QStringLiteral("Mit dieser Funktion können Sie"), QStringLiteral("Ja")),
             bei<QInputDialog>([](QInputDialog* d) {
                 auto* feld = d->findChild<QLineEdit*>();
                 nummerTippen(feld, QStringLiteral("8"));
                 QTest::keyClick(feld, Qt::Key_Return);
             }),
             meldung(QStringLiteral("Der neue Mandant wurde angelegt, aktiviert und umkopiert."), QStringLiteral("OK"))});
    EXPECT_EQ(mandant().AktuelleMandantNr, 8);
    danachOptionen();

    // The daily copy of client 8 sets the client back.
    ASSERT_TRUE(QFile::copy(u.datenPfad() + QStringLiteral("TORV008.MDB"), u.datenPfad() + QStringLiteral("TORV008_20240301.BAK")));
    imMenue(QStringLiteral("&Optionen"), QString(), QStringLiteral("Erweitertes Sicherheitskonzept"),
            {bei<Sicherheitskonzept>([](Sicherheitskonzept* d) {
                 d->List1->setCurrentRow(1);
                 QTest::mouseClick(d->commask[1], Qt::LeftButton);
             }),
             meldung(QStringLiteral("Möchten Sie den Datenstand auf die folgende Sicherheitskopie"), QStringLiteral("Ja"))});
    EXPECT_EQ(mandant().AktuelleMandantNr, 8);
    danachOptionen();
}

// The same command from a button of the function bar and from the status band's client field.
TEST_F(Menuebefehle, WechselAusFunktionsleisteUndStatusband)
{
    QToolBar* leiste = f->ActiveBar21->toolBarOf(QStringLiteral("mtbHauptleiste"));
    ASSERT_NE(leiste, nullptr);
    QToolButton* knopf = nullptr;
    for (QAction* a : leiste->actions())
        if (a->objectName() == u"StammdatenMandanten-Wechsel") knopf = qobject_cast<QToolButton*>(leiste->widgetForAction(a));
    ASSERT_NE(knopf, nullptr);
    ausfuehren(knopf, {bei<MandantWechselForm>([](MandantWechselForm* w) {
                   nummerTippen(w->MandantNr, QStringLiteral("2"));
                   QTest::mouseClick(w->Command1[1], Qt::LeftButton);
               })},
               [knopf] { QTest::mouseClick(knopf, Qt::LeftButton); });
    EXPECT_EQ(mandant().AktuelleMandantNr, 2);

    auto* feld = f->statusBar()->findChild<QToolButton*>(QStringLiteral("tool:AktiverMandant"));
    ASSERT_NE(feld, nullptr);
    ausfuehren(feld, {bei<MandantWechselForm>([](MandantWechselForm* w) {
                  nummerTippen(w->MandantNr, QStringLiteral("5"));
                  QTest::mouseClick(w->Command1[1], Qt::LeftButton);
              })},
               [feld] { QTest::mouseClick(feld, Qt::LeftButton); });
    EXPECT_EQ(mandant().AktuelleMandantNr, 5);
    // The status band names the new client once the command has returned.
    feld = f->statusBar()->findChild<QToolButton*>(QStringLiteral("tool:AktiverMandant"));
    ASSERT_NE(feld, nullptr);
    EXPECT_TRUE(feld->text().contains(u'5')) << feld->text().toStdString();
    // The main window with its bars rebuilt, for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) f->grab().save(foto);
    danachOptionen();
}

// "Buchungsjahr einstellen" with the building window and the accounts open: "close all windows"
// closes each of them once, and while the year dialog is open neither runs its close handler
// again nor writes its layout file anew; the band names the dialog's button that has the focus.
TEST_F(Menuebefehle, NachAlleFensterSchliessenBleibenDieFensterZu)
{
    struct Schliessungen : QObject {
        int anzahl = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Close) ++anzahl;
            return QObject::eventFilter(o, e);
        }
    };
    Schliessungen haus, konten;
    for (const auto& [name, zaehler] : {std::pair{QStringLiteral("StammdatenGebäude"), &haus}, std::pair{QStringLiteral("StammdatenKonten"), &konten}}) {
        toolbar::Tool t(0, name);
        f->ActiveBar21_ToolClick(&t);
        QMdiSubWindow* sw = f->mdiArea()->activeSubWindow();
        ASSERT_TRUE(sw && sw->widget()) << name.toStdString();
        sw->widget()->installEventFilter(zaehler);
    }
    ASSERT_EQ(f->mdiArea()->subWindowList().size(), 2);
    // The year dialog's labels.
    com::setRegistrierDatei(testpfade::programm(u"/KOMPONENTEN.REG"));
    const QString layout = u.programmPfad() + QStringLiteral("MenuGebäudeMaske.cb2");
    const QString einstellungen = u.programmPfad() + QStringLiteral("TORVALA.INI");
    bool gesehen = false;
    imMenue(QStringLiteral("&Buchen"), QString(), QStringLiteral("Buchungs&jahr einstellen"),
            {meldung(QStringLiteral("Für diese Aktion müssen alle offenen Fenster zuerst geschlossen werden!"), QStringLiteral("Ja")),
             bei<BuchungsjahrWechsel>([&](BuchungsjahrWechsel* d) {
                 gesehen = true;
                 EXPECT_TRUE(f->mdiArea()->subWindowList().isEmpty());
                 EXPECT_EQ(haus.anzahl, 1);
                 EXPECT_EQ(konten.anzahl, 1);
                 const QDateTime geschrieben = QFileInfo(layout).lastModified();
                 const QDateTime eingestellt = QFileInfo(einstellungen).lastModified();
                 // The dialog's own event loop, turned a good many times.
                 for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
                 EXPECT_EQ(haus.anzahl, 1);
                 EXPECT_EQ(konten.anzahl, 1);
                 EXPECT_EQ(QFileInfo(layout).lastModified(), geschrieben);
                 EXPECT_EQ(QFileInfo(einstellungen).lastModified(), eingestellt);
                 EXPECT_EQ(f->Hilfe(), QStringLiteral("Abbruch u. Rückkehr zum Hauptmenü"));
                 QTest::mouseClick(d->Commask[0], Qt::LeftButton);
             })});
    EXPECT_TRUE(gesehen);
}
