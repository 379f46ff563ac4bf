// Single fields written to a stored row while a second workstation (a second connection on the
// same client file) works on it, in both record-locking modes.
#include "core/programm.h"
#include "core/satzschreiben.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/vb/fehler.h"

#include <gtest/gtest.h>

namespace {

struct ZweiPlaetze {
    MandantUmgebung u;
    db::Database hier, dort;

    ZweiPlaetze()
    {
        kernZuruecksetzen();
        const QString datei = u.mandantAnlegen(1);
        hier = db::workspace().OpenDatabase(datei);
        dort = db::workspace().OpenDatabase(datei);
        hier.Execute(QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, Kategorie, WohnungNr) VALUES (5, 'Stromzähler Keller', 'S', 10)"),
                     db::dbFailOnError);
    }
    ~ZweiPlaetze()
    {
        dort.Close();
        hier.Close();
        kernZuruecksetzen();
    }
    QString zeile()
    {
        db::Recordset rs = hier.OpenRecordset(QStringLiteral("SELECT Bezeichnung, Kategorie, WohnungNr FROM Verbrauchsstellen WHERE Nr = 5"), db::dbOpenSnapshot);
        if (rs.Eof()) return QStringLiteral("(fehlt)");
        return QStringLiteral("%1|%2|%3").arg(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(), rs.Fields(2).Value().toString());
    }
    Satzschreiben name(const QString& text)
    {
        return FelderSchreiben(hier, QStringLiteral("Verbrauchsstellen"), QStringLiteral("Nr"), 5, {qMakePair(QStringLiteral("Bezeichnung"), QVariant(text))});
    }
};

} // namespace

TEST(FelderSchreiben, WritesOnlyItsFieldsAndPassesOverWhatAnotherWorkstationHolds)
{
    for (const int modus : {db::dbPessimistic, db::dbOptimistic}) {
        SCOPED_TRACE(modus);
        ZweiPlaetze p;
        programm().SatzsperreModus = modus;

        // The other workstation's kind stays beside this one's name.
        p.dort.Execute(QStringLiteral("UPDATE Verbrauchsstellen SET Kategorie = 'W' WHERE Nr = 5"), db::dbFailOnError);
        EXPECT_EQ(p.name(QStringLiteral("Stromzähler Keller2")), Satzschreiben::geschrieben);
        EXPECT_EQ(p.zeile(), QStringLiteral("Stromzähler Keller2|W|10"));

        // Held there: nothing is written; released, the write goes through.
        db::Recordset ihrer = p.dort.OpenRecordset(QStringLiteral("SELECT * FROM Verbrauchsstellen WHERE Nr = 5"), db::dbOpenDynaset, 0, db::dbPessimistic);
        ihrer.Edit();
        EXPECT_EQ(p.name(QStringLiteral("gesperrt")), Satzschreiben::gesperrt);
        EXPECT_EQ(p.zeile(), QStringLiteral("Stromzähler Keller2|W|10"));
        ihrer.CancelUpdate();

        // A value the field refuses is thrown, and no lock of this workstation stays on the row.
        EXPECT_THROW(p.name(QString(300, u'x')), vb::NummerFehler);
        ihrer.Edit();
        ihrer.CancelUpdate();
        EXPECT_EQ(p.name(QStringLiteral("frei")), Satzschreiben::geschrieben);

        // Deleted there: nothing is written and no row comes back.
        p.dort.Execute(QStringLiteral("DELETE * FROM Verbrauchsstellen WHERE Nr = 5"), db::dbFailOnError);
        EXPECT_EQ(p.name(QStringLiteral("neu")), Satzschreiben::fehlt);
        EXPECT_EQ(p.zeile(), QStringLiteral("(fehlt)"));
        // No fields: nothing to read or write.
        EXPECT_EQ(FelderSchreiben(p.hier, QStringLiteral("Verbrauchsstellen"), QStringLiteral("Nr"), 5, {}), Satzschreiben::geschrieben);
        ihrer.Close();
    }
}
