// The program's application object, with its own main: an engine or runtime error that leaves a
// window's event handler is reported, what the handler began of a transaction is rolled back,
// and the next event is handled as usual.
#include "app/anwendung.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/laufzeitfehler.h"
#include "support/testfolder.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A window whose key handler writes a row in a transaction of its own and then fails.
class Fenster : public QWidget {
public:
    std::function<void()> taste;
    int tasten = 0;

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        ++tasten;
        if (taste) taste();
    }
};

int zeilen(db::Database& d)
{
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM T"), db::dbOpenSnapshot);
    return rs.Fields(0).Value().toInt();
}

} // namespace

TEST(Anwendung, FehlerImEreignisWirdGemeldetUndDieTransaktionZurueckgerollt)
{
    TestFolder ordner;
    db::Database d = db::workspace().CreateDatabase(ordner.file(QStringLiteral("t.mdb")));
    d.Execute(QStringLiteral("CREATE TABLE T (Nr LONG)"));
    db::Workspace& ws = db::workspace();

    struct Fall {
        const char* name;
        std::function<void()> fehler;
        QString meldung;
    };
    const Fall faelle[] = {
        {"runtime", [] { throw vb::Laufzeitfehler(13); }, QStringLiteral("Laufzeitfehler 13: Typen unverträglich")},
        {"engine", [] { throw db::Fehler(3022); }, QStringLiteral("Laufzeitfehler 3022: ")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Fenster f;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // A command further out keeps the transaction it began.
        ws.BeginTrans();
        d.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        f.taste = [&] {
            ws.BeginTrans();
            d.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
            ws.BeginTrans();
            d.Execute(QStringLiteral("INSERT INTO T VALUES (3)"));
            fall.fehler();
        };
        ui::ScriptedScope s;
        QTest::keyClick(&f, Qt::Key_A);
        ASSERT_EQ(s->meldungen.size(), 1u);
        EXPECT_TRUE(s->meldungen[0].text.startsWith(fall.meldung)) << s->meldungen[0].text.toStdString();
        EXPECT_EQ(s->meldungen[0].icon(), ui::vbCritical);
        EXPECT_EQ(ws.transaktionsTiefe(), 1);
        EXPECT_EQ(zeilen(d), 1);
        ws.Rollback();
        EXPECT_EQ(zeilen(d), 0);

        // The program goes on: the next key reaches the window as usual.
        f.taste = nullptr;
        QTest::keyClick(&f, Qt::Key_B);
        EXPECT_EQ(f.tasten, 2);
        EXPECT_EQ(s->meldungen.size(), 1u);
    }
    d.Close();
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Anwendung app(argc, argv);
    ui::setResponder(std::make_unique<ui::ScriptedResponder>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
