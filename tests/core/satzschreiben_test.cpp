// Single fields written to a stored row while a second workstation (a second connection on the
// same client file) works on it, in both record-locking modes: only what this user changed, only
// to the row the window showed.
#include "core/programm.h"
#include "core/satzschreiben.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/vb/fehler.h"

#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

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
        hier.Execute(QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, Kategorie, WohnungNr, GültigfürAlleWohnungen)"
                                    " VALUES (5, 'Stromzähler Keller', 'S', 10, False)"),
                     db::dbFailOnError);
        // Nr 6 as a new point is stored: no flat, no switch.
        hier.Execute(QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, Kategorie) VALUES (6, 'Kaltwasserzähler', 'K')"), db::dbFailOnError);
    }
    ~ZweiPlaetze()
    {
        dort.Close();
        hier.Close();
        kernZuruecksetzen();
    }
    QString zeile(int nr = 5)
    {
        db::Recordset rs = hier.OpenRecordset(QStringLiteral("SELECT Bezeichnung, Kategorie, WohnungNr FROM Verbrauchsstellen WHERE Nr = %1").arg(nr),
                                              db::dbOpenSnapshot);
        if (rs.Eof()) return QStringLiteral("(fehlt)");
        return QStringLiteral("%1|%2|%3").arg(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(), rs.Fields(2).Value().toString());
    }
    Satzschreiben schreiben(int nr, const Feldwerte& gezeigt, const Feldwerte& werte)
    {
        return FelderSchreiben(hier, QStringLiteral("Verbrauchsstellen"), QStringLiteral("Nr"), nr, gezeigt, werte);
    }
    // The name as the window showed it, and the new one.
    Satzschreiben name(const QString& gezeigt, const QString& text)
    {
        return schreiben(5, {qMakePair(QStringLiteral("Bezeichnung"), QVariant(gezeigt))}, {qMakePair(QStringLiteral("Bezeichnung"), QVariant(text))});
    }
};

Feldwerte felder(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    Feldwerte f;
    for (const auto& [n, w] : l) f << qMakePair(QString::fromUtf8(n), w);
    return f;
}

const QVariant kName = QStringLiteral("Stromzähler Keller");

} // namespace

// The other workstation acts between this window's reading and its write; the window gives what
// it showed of the row (its name, and each field it writes).
TEST(FelderSchreiben, WritesOnlyToTheRowTheWindowShowed)
{
    const char* tauschen = "UPDATE Verbrauchsstellen SET Bezeichnung = IIF(Nr = 5, 'Kaltwasserzähler', 'Stromzähler Keller'),"
                           " Kategorie = IIF(Nr = 5, 'K', 'S'), WohnungNr = IIF(Nr = 5, Null, 10) WHERE Nr IN (5, 6)";
    const struct Fall {
        const char* name;
        const char* dort;   // what the other workstation does first; empty: nothing
        int nr;
        Feldwerte gezeigt, werte;
        Satzschreiben ergebnis;
        const char *fuenf, *sechs;
    } faelle[] = {
        {"another field changed there: both changes stay", "UPDATE Verbrauchsstellen SET Kategorie = 'W' WHERE Nr = 5", 5,
         felder({{"Bezeichnung", kName}}), felder({{"Bezeichnung", QStringLiteral("Keller2")}}), Satzschreiben::geschrieben, "Keller2|W|10",
         "Kaltwasserzähler|K|"},
        {"the same field changed there: the second change is refused", "UPDATE Verbrauchsstellen SET Bezeichnung = 'Zähler B' WHERE Nr = 5", 5,
         felder({{"Bezeichnung", kName}}), felder({{"Bezeichnung", QStringLiteral("Keller2")}}), Satzschreiben::veraltet, "Zähler B|S|10",
         "Kaltwasserzähler|K|"},
        {"the kind changed there while this one's kind is written", "UPDATE Verbrauchsstellen SET Kategorie = 'W' WHERE Nr = 5", 5,
         felder({{"Bezeichnung", kName}, {"Kategorie", QStringLiteral("S")}}), felder({{"Kategorie", QStringLiteral("H")}}), Satzschreiben::veraltet,
         "Stromzähler Keller|W|10", "Kaltwasserzähler|K|"},
        {"the name changed there while the kind is written here", "UPDATE Verbrauchsstellen SET Bezeichnung = 'Zähler B' WHERE Nr = 5", 5,
         felder({{"Bezeichnung", kName}, {"Kategorie", QStringLiteral("S")}}), felder({{"Kategorie", QStringLiteral("H")}}), Satzschreiben::veraltet,
         "Zähler B|S|10", "Kaltwasserzähler|K|"},
        {"moved there: another row's contents stand under the number", tauschen, 5,
         felder({{"Bezeichnung", kName}, {"Kategorie", QStringLiteral("S")}}), felder({{"Kategorie", QStringLiteral("H")}}), Satzschreiben::veraltet,
         "Kaltwasserzähler|K|", "Stromzähler Keller|S|10"},
        {"moved there, nothing to write: only compared", tauschen, 5, felder({{"Bezeichnung", kName}}), {}, Satzschreiben::veraltet,
         "Kaltwasserzähler|K|", "Stromzähler Keller|S|10"},
        {"nothing to write and the row as shown", "", 5, felder({{"Bezeichnung", kName}}), {}, Satzschreiben::geschrieben, "Stromzähler Keller|S|10",
         "Kaltwasserzähler|K|"},
        {"a Null the window showed as 0, False or an empty text", "UPDATE Verbrauchsstellen SET Kategorie = Null WHERE Nr = 6", 6,
         felder({{"Bezeichnung", QStringLiteral("Kaltwasserzähler")}, {"WohnungNr", 0}, {"GültigfürAlleWohnungen", false}, {"Kategorie", QString()}}),
         felder({{"WohnungNr", 11}, {"GültigfürAlleWohnungen", false}, {"Kategorie", QStringLiteral("K")}}), Satzschreiben::geschrieben,
         "Stromzähler Keller|S|10", "Kaltwasserzähler|K|11"},
        {"a Null the window kept is no number stored", "", 5, felder({{"Bezeichnung", kName}, {"WohnungNr", QVariant()}}), felder({{"WohnungNr", 11}}),
         Satzschreiben::veraltet, "Stromzähler Keller|S|10", "Kaltwasserzähler|K|"},
        {"deleted there: nothing written, no row made", "DELETE * FROM Verbrauchsstellen WHERE Nr = 5", 5, felder({{"Bezeichnung", kName}}),
         felder({{"Bezeichnung", QStringLiteral("Keller2")}}), Satzschreiben::fehlt, "(fehlt)", "Kaltwasserzähler|K|"},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            ZweiPlaetze p;
            programm().SatzsperreModus = modus;
            if (*f.dort) p.dort.Execute(QString::fromUtf8(f.dort), db::dbFailOnError);
            EXPECT_EQ(p.schreiben(f.nr, f.gezeigt, f.werte), f.ergebnis);
            EXPECT_EQ(p.zeile(5), QString::fromUtf8(f.fuenf));
            EXPECT_EQ(p.zeile(6), QString::fromUtf8(f.sechs));
        }
}

// After its own write the window shows what it wrote: a second change of the same field by the
// same user is never refused.
TEST(FelderSchreiben, TheSameUsersSecondChangeOfAFieldGoesThrough)
{
    ZweiPlaetze p;
    EXPECT_EQ(p.name(kName.toString(), QStringLiteral("Keller2")), Satzschreiben::geschrieben);
    EXPECT_EQ(p.name(QStringLiteral("Keller2"), QStringLiteral("Keller3")), Satzschreiben::geschrieben);
    EXPECT_EQ(p.zeile(), QStringLiteral("Keller3|S|10"));
    // A field written without what the window showed of it is the caller's fault, found at once.
    EXPECT_THROW(p.schreiben(5, felder({{"Bezeichnung", QStringLiteral("Keller3")}}), felder({{"Kategorie", QStringLiteral("H")}})), std::logic_error);
    EXPECT_EQ(p.zeile(), QStringLiteral("Keller3|S|10"));
}

TEST(FelderSchreiben, PassesOverWhatAnotherWorkstationHoldsAndLeavesNoLock)
{
    for (const int modus : {db::dbPessimistic, db::dbOptimistic}) {
        SCOPED_TRACE(modus);
        ZweiPlaetze p;
        programm().SatzsperreModus = modus;

        // Held there: nothing is written; released, the write goes through.
        db::Recordset ihrer = p.dort.OpenRecordset(QStringLiteral("SELECT * FROM Verbrauchsstellen WHERE Nr = 5"), db::dbOpenDynaset, 0, db::dbPessimistic);
        ihrer.Edit();
        EXPECT_EQ(p.name(kName.toString(), QStringLiteral("gesperrt")), Satzschreiben::gesperrt);
        EXPECT_EQ(p.zeile(), QStringLiteral("Stromzähler Keller|S|10"));
        ihrer.CancelUpdate();

        // A value the field refuses is thrown, and no lock of this workstation stays on the row;
        // nor does one stay after a write refused because the row changed.
        EXPECT_THROW(p.name(kName.toString(), QString(300, u'x')), vb::NummerFehler);
        ihrer.Edit();
        ihrer.CancelUpdate();
        EXPECT_EQ(p.name(QStringLiteral("anders"), QStringLiteral("x")), Satzschreiben::veraltet);
        ihrer.Edit();
        ihrer.CancelUpdate();
        EXPECT_EQ(p.name(kName.toString(), QStringLiteral("frei")), Satzschreiben::geschrieben);
        EXPECT_EQ(p.zeile(), QStringLiteral("frei|S|10"));
        // Nothing shown, nothing written: nothing to read either.
        EXPECT_EQ(p.schreiben(99, {}, {}), Satzschreiben::geschrieben);
        ihrer.Close();
    }
}

TEST(WieGezeigt, NullLooksAsTheWindowShowsItAndEverythingElseExactly)
{
    const struct {
        QVariant gespeichert, gezeigt;
        bool gleich;
    } faelle[] = {
        {QVariant(), QString(), true},          {QVariant(), 0, true},
        {QVariant(), false, true},              {QVariant(), QVariant(), true},
        {QString(), QVariant(), true},          {0, QVariant(), false},
        {QVariant(), QStringLiteral("a"), false}, {QVariant(), 0.5, false},
        {30.0, 30, true},                       {short(1), true, true},
        {false, 0, true},                       {QStringLiteral("Sommer"), QStringLiteral("sommer"), false},
        {QStringLiteral("Sommer "), QStringLiteral("Sommer"), false}, {QStringLiteral("12"), 12, true},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(WieGezeigt(f.gespeichert, f.gezeigt), f.gleich) << f.gespeichert.toString().toStdString() << " / " << f.gezeigt.toString().toStdString();
}
