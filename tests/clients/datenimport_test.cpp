#include "clients/datenimport.h"
#include "core/bezuege.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "support/verwaist.h"

#include <QFile>
#include <gtest/gtest.h>
#include "support/pfade.h"

namespace {

// The built sample database, copied, with a free key and two accounts pointing at settlement
// positions, which the sample itself does not have.
class Import : public ::testing::Test {
protected:
    void SetUp() override
    {
        quelle = u.programmPfad() + QStringLiteral("BeispielTorvala.MDB");
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), quelle));
        QFile(quelle).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        {
            db::Database d = db::workspace().OpenDatabase(quelle);
            d.Execute(QStringLiteral("INSERT INTO Zusatzwerte (Bezeichnung, Art) VALUES ('Gartenfläche', 'U')"), db::dbFailOnError);
            positionA = wert(d, QStringLiteral("SELECT MIN(Nr) FROM Abrechnungspositionen WHERE Art = 'A'")).toInt();
            positionW = wert(d, QStringLiteral("SELECT MAX(Nr) FROM Abrechnungspositionen WHERE Art = 'A'")).toInt();
            ASSERT_GT(positionA, 0);
            kontoA = wert(d, QStringLiteral("SELECT MIN(KontoNr) FROM Konten WHERE KontoNr > '4'")).toString();
            d.Execute(QStringLiteral("UPDATE Konten SET Abrechnungsposition = %1, AbrechnungspositionWiPlan = %2 WHERE KontoNr = '%3'")
                          .arg(positionA)
                          .arg(positionW)
                          .arg(kontoA),
                      db::dbFailOnError);
            d.Close();
        }
        // The new client already has a position, a meter and one account of the sample's numbers.
        u.mandantAnlegen(1, 2024, QStringLiteral("Neu"));
        u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Abrechnungspositionen (Zeile, Art, Text) VALUES (1, 'A', 'Eigene')"));
        u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Verbrauchsstellen (Bezeichnung, Kategorie) VALUES ('Eigener', 'W')"));
        u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('0800', 'Schon da')"));
        u.oeffnen(1);
    }

    static QVariant wert(db::Database& d, const QString& sql)
    {
        db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
        return rs.Eof() ? QVariant() : rs.Fields(0).Value();
    }
    QVariant hier(const QString& sql) { return wert(mandant().Hauptdatenbank, sql); }
    QVariant dort(const QString& sql)
    {
        db::Database d = db::workspace().OpenDatabase(quelle, false, true);
        const QVariant v = wert(d, sql);
        d.Close();
        return v;
    }
    QString position(bool hierDrin, int nr)
    {
        const QString sql = QStringLiteral("SELECT Art & '/' & Zeile & '/' & Text FROM Abrechnungspositionen WHERE Nr = %1").arg(nr);
        return (hierDrin ? hier(sql) : dort(sql)).toString();
    }

    MandantUmgebung u;
    QString quelle, kontoA;
    int positionA = 0, positionW = 0;
};

// The settlement rows an import never copies: the reserve rows and the fixed text rows.
const QStringList kNieKopiert{"RL1", "RL2", "RL3", "RL4", "RL5", "RL6", "RL7", "RL8", "KAM", "FAM", "KAE", "FAE",
                              "KEE", "FEE", "KEM", "FEM", "TSM", "TSE", "KAR", "FAR", "EAE", "AAE", "EAM", "AAM"};

std::array<bool, kImportArten> alle()
{
    std::array<bool, kImportArten> a;
    a.fill(true);
    return a;
}

} // namespace

TEST_F(Import, JedeArtAusDemBeispielMitIntaktenVerweisen)
{
    ui::ScriptedScope s;
    const auto z = DatenImportAusfuehren(quelle, 2, alle());
    ASSERT_TRUE(z);
    EXPECT_TRUE(s->meldungen.empty());
    const int konten = dort(QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt();
    const int zusatzwerte = dort(QStringLiteral("SELECT COUNT(*) FROM Zusatzwerte")).toInt();
    const int stellen = dort(QStringLiteral("SELECT COUNT(*) FROM Verbrauchsstellen")).toInt();
    const QString ohne = QStringLiteral("'") + kNieKopiert.join(QStringLiteral("','")) + QStringLiteral("'");
    const int positionen = dort(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen WHERE Art NOT IN (%1)").arg(ohne)).toInt();
    struct Erwartet {
        int neu, vorhanden;
        const char* zaehlen;   // rows in the client afterwards
        int zeilen;
    } erwartet[kImportArten] = {
        {konten - 1, 1, "SELECT COUNT(*) FROM Konten", konten},
        {10, 0, "SELECT COUNT(*) FROM Buchungsvorlagen", 10},
        {positionen, dort(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen")).toInt() - positionen,
         "SELECT COUNT(*) FROM Abrechnungspositionen", positionen + 1},
        {stellen, 0, "SELECT COUNT(*) FROM Verbrauchsstellen", stellen + 1},
        {zusatzwerte, 0, "SELECT COUNT(*) FROM Zusatzwerte", zusatzwerte},
        {11, 0, "SELECT COUNT(*) FROM Briefvorlagen", 11},
        {25, 0, "SELECT COUNT(*) FROM Personenkonten", 25},
    };
    for (int k = 0; k < kImportArten; ++k) {
        SCOPED_TRACE(ImportArtTexte()[k].toStdString());
        EXPECT_EQ((*z)[size_t(k)].neu, erwartet[k].neu);
        EXPECT_EQ((*z)[size_t(k)].vorhanden, erwartet[k].vorhanden);
        EXPECT_EQ((*z)[size_t(k)].fehler, 0);
        EXPECT_EQ(hier(QString::fromUtf8(erwartet[k].zaehlen)).toInt(), erwartet[k].zeilen);
    }
    // No flat comes along: the sample's meter of flat 2 names none here.
    EXPECT_TRUE(hier(QStringLiteral("SELECT WohnungNr FROM Verbrauchsstellen WHERE Bezeichnung = 'Stromzähler Keller'")).isNull());
    // Nothing present is overwritten.
    EXPECT_EQ(hier(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '0800'")).toString(), QStringLiteral("Schon da"));
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen WHERE Art IN (%1)").arg(ohne)).toInt(), 0);

    // The account points at the same positions under their numbers in this client.
    const int a = hier(QStringLiteral("SELECT Abrechnungsposition FROM Konten WHERE KontoNr = '%1'").arg(kontoA)).toInt();
    const int w = hier(QStringLiteral("SELECT AbrechnungspositionWiPlan FROM Konten WHERE KontoNr = '%1'").arg(kontoA)).toInt();
    EXPECT_EQ(position(true, a), position(false, positionA));
    EXPECT_EQ(position(true, w), position(false, positionW));
    EXPECT_NE(position(true, a), QStringLiteral("A/1/Eigene"));

    // Standing bookings sit at their templates and start unposted.
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen")).toInt(), 12);
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen WHERE VorlagenNr NOT IN (SELECT Nr FROM Buchungsvorlagen)")).toInt(), 0);
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen WHERE Status = True")).toInt(), 0);
    // Bookings, buildings and the like never come along.
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 0);
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Objekt")).toInt(), 0);

    // A second run finds everything present.
    const auto zwei = DatenImportAusfuehren(quelle, 2, alle());
    ASSERT_TRUE(zwei);
    for (int k = 0; k < kImportArten; ++k) EXPECT_EQ((*zwei)[size_t(k)].neu, 0) << k;
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen")).toInt(), 12);
}

// A new client takes every settlement row of the sample, its budget plan's and reserve
// overview's text rows among them, but the rows of the 24 codes, which count as present.
TEST_F(Import, EinNeuerMandantErhaeltJedeAbrechnungszeileAusserDenVierundzwanzig)
{
    std::array<bool, kImportArten> arten{};
    arten[2] = true;
    ui::ScriptedScope s;
    const auto z = DatenImportAusfuehren(quelle, 2, arten);
    ASSERT_TRUE(z);
    const auto zeilen = [](db::Database& d) {
        QStringList r;
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Art, Text FROM Abrechnungspositionen WHERE Text IS NULL OR Text <> 'Eigene' "
                                                          "ORDER BY Art, Text"),
                                           db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) r << rs.Fields(0).Value().toString() + QLatin1Char('/') + rs.Fields(1).Value().toString();
        return r;
    };
    db::Database d = db::workspace().OpenDatabase(quelle, false, true);
    const QStringList dortZeilen = zeilen(d);
    d.Close();
    QStringList erwartet;
    int ohne = 0;
    for (const QString& z : dortZeilen) {
        if (kNieKopiert.contains(z.section(QLatin1Char('/'), 0, 0))) ++ohne;
        else erwartet << z;
    }
    // The sample holds each of the 24 and the text rows of the budget plan and the reserve overview.
    ASSERT_EQ(ohne, 24);
    for (const char* art : {"KUW", "FUW", "KNW", "FNW", "KEW", "FEW", "TSW", "TNW", "ETW", "ATW", "KRL", "KRS", "ETI", "ATI", "KBR", "TRE"})
        EXPECT_TRUE(erwartet.join(QLatin1Char(' ')).contains(QLatin1String(art) + QLatin1Char('/'))) << art;
    EXPECT_EQ(zeilen(mandant().Hauptdatenbank), erwartet);
    EXPECT_EQ((*z)[2].neu, erwartet.size());
    EXPECT_EQ((*z)[2].vorhanden, 24);
    EXPECT_EQ((*z)[2].fehler, 0);
}

// The positions taken in one run (their keys, which this client lacks then, emptied), the accounts
// and keys in a later one: each account feeds the position it fed in the sample, under that
// position's number here, which is another than the sample's. A position the client does not have
// (the sample's, its content changed here) is named by none. A run of every kind after them finds
// the positions present, those whose key was emptied too.
TEST_F(Import, KontenEinesSpaeterenLaufsNennenDieGleichenPositionen)
{
    std::array<bool, kImportArten> positionen{}, konten{};
    positionen[2] = konten[0] = konten[3] = true;
    ui::ScriptedScope s;
    ASSERT_TRUE(DatenImportAusfuehren(quelle, 2, positionen));
    const QString geaendert = dort(QStringLiteral("SELECT Text FROM Abrechnungspositionen WHERE Nr = %1").arg(positionW)).toString();
    const QString zeile = QStringLiteral("UPDATE Abrechnungspositionen SET Zeile = %1 WHERE Art = 'A' AND Text = '%2'");
    const int warZeile = dort(QStringLiteral("SELECT Zeile FROM Abrechnungspositionen WHERE Nr = %1").arg(positionW)).toInt();
    mandant().Hauptdatenbank.Execute(zeile.arg(99).arg(geaendert), db::dbFailOnError);
    ASSERT_TRUE(DatenImportAusfuehren(quelle, 2, konten));
    db::Database d = db::workspace().OpenDatabase(quelle, false, true);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT KontoNr, Abrechnungsposition, AbrechnungspositionWiPlan FROM Konten WHERE "
                                                      "Abrechnungsposition IS NOT NULL OR AbrechnungspositionWiPlan IS NOT NULL ORDER BY KontoNr"),
                                       db::dbOpenSnapshot);
    int verglichen = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString konto = rs.Fields(0).Value().toString();
        for (int i : {1, 2}) {
            const QVariant nr = rs.Fields(i).Value();
            if (nr.isNull()) continue;
            const QString sql = QStringLiteral("SELECT %1 FROM Konten WHERE KontoNr = '%2'").arg(rs.Fields(i).Name(), konto);
            const QString sollte = position(false, nr.toInt());
            const QString ist = hier(sql).isNull() ? QString() : position(true, hier(sql).toInt());
            EXPECT_EQ(ist, sollte.endsWith(u'/' + geaendert) && sollte.startsWith(QStringLiteral("A/")) ? QString() : sollte)
                << konto.toStdString() << " " << rs.Fields(i).Name().toStdString();
            ++verglichen;
        }
    }
    d.Close();
    EXPECT_GT(verglichen, 10);
    ASSERT_GT(hier(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen WHERE ArtMieterschlüssel1 = -2 AND Mieterschlüssel1 IS NULL")).toInt(), 0);
    mandant().Hauptdatenbank.Execute(zeile.arg(warZeile).arg(geaendert), db::dbFailOnError);
    const int vorher = hier(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen")).toInt();
    const auto alles = DatenImportAusfuehren(quelle, 2, alle());
    ASSERT_TRUE(alles);
    EXPECT_EQ((*alles)[2].neu, 0);
    EXPECT_EQ((*alles)[3].neu, 0);
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen")).toInt(), vorher);
}

// A copied row names only rows this client has: a building, flat or key of the sample that did
// not come along (and is not here) is emptied in the row, one that came along in the same run,
// even in a later kind, stays. The client has a building of its own (Nr 2), but not the sample's
// building 1, and no account 0800 yet. An account's settlement positions are kept likewise.
struct BezugsFall {
    const char* name;
    std::array<int, 3> arten;   // the kinds ticked (-1: none)
    const char* gespeichert;    // 0800's reserve building # the positions' tenant key # the meters' flats
    bool mitBezuegen = false;   // the client has the sample's building 1, its flat 2 and its key "Personen"
};

class ImportBezuege : public Import, public ::testing::WithParamInterface<BezugsFall> {};

TEST_P(ImportBezuege, KeineKopierteZeileNenntEineZeileDieDemMandantenFehlt)
{
    const BezugsFall& fall = GetParam();
    mandant().Hauptdatenbank.Execute(QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '0800'"), db::dbFailOnError);
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (2, '00002', 'Eigenes Haus')"),
                                     db::dbFailOnError);
    ASSERT_EQ(dort(QStringLiteral("SELECT [RücklageObjektNr] FROM Konten WHERE KontoNr = '0800'")).toInt(), 1);
    if (fall.mitBezuegen)
        for (const char* sql : {"INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (1, '00001', 'Auch eigen')",
                                "INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr) VALUES (2, 1, '00002')",
                                "INSERT INTO Verbrauchsstellen (Bezeichnung, Kategorie, [Zeitschlüssel], WohnungNr) VALUES ('Personen', 'B', True, -1)"})
            mandant().Hauptdatenbank.Execute(QString::fromUtf8(sql), db::dbFailOnError);
    std::array<bool, kImportArten> arten{};
    for (int k : fall.arten)
        if (k >= 0) arten[size_t(k)] = true;
    ui::ScriptedScope sc;
    ASSERT_TRUE(DatenImportAusfuehren(quelle, 2, arten));
    db::Database& d = mandant().Hauptdatenbank;
    const auto zeilen = [&](const QString& sql) {
        QStringList r;
        db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs.Fields().Count(); ++i) f << rs.Fields(i).Value().toString();
            r << f.join(u'|');
        }
        return r.join(QStringLiteral(" / "));
    };
    EXPECT_EQ(zeilen(QStringLiteral("SELECT KontoNr, [RücklageObjektNr] FROM Konten WHERE KontoNr = '0800'")) + QStringLiteral(" # ")
                  + zeilen(QStringLiteral("SELECT Art, ArtMieterschlüssel1, Mieterschlüssel1 FROM Abrechnungspositionen "
                                          "WHERE Text = 'Müllabfuhr' ORDER BY Art"))
                  + QStringLiteral(" # ")
                  + zeilen(QStringLiteral("SELECT Bezeichnung, WohnungNr FROM Verbrauchsstellen WHERE Bezeichnung <> 'Eigener' "
                                          "ORDER BY Bezeichnung")),
              QString::fromUtf8(fall.gespeichert));
    // The orphan queries, and the program's own check over every field of the copied tables.
    for (const char* feld : {"Abrechnungsposition", "AbrechnungspositionWiPlan"})
        EXPECT_EQ(zeilen(QStringLiteral("SELECT KontoNr FROM Konten WHERE %1 IS NOT NULL AND %1 NOT IN (SELECT Nr FROM Abrechnungspositionen)")
                             .arg(QString::fromUtf8(feld))),
                  QString())
            << feld;
    EXPECT_EQ(verwaisteZeilen(d), QStringList());
    EXPECT_EQ(verwaisteNachlassZeilen(d), QStringList());
    for (const char* tabelle : {"Konten", "Abrechnungspositionen", "Verbrauchsstellen"}) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM ") + QString::fromUtf8(tabelle), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            Feldwerte werte;
            for (int i = 0; i < rs.Fields().Count(); ++i) werte << qMakePair(rs.Fields(i).Name(), rs.Fields(i).Value());
            EXPECT_EQ(FehlenderBezug(d, QString::fromUtf8(tabelle), werte), QString()) << tabelle << " " << rs.Fields(0).Value().toString().toStdString();
        }
    }
    // A second run finds every row it copied present.
    const auto zwei = DatenImportAusfuehren(quelle, 2, arten);
    ASSERT_TRUE(zwei);
    for (int k : fall.arten) {
        if (k >= 0) {
            EXPECT_EQ((*zwei)[size_t(k)].neu, 0) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arten, ImportBezuege,
    ::testing::Values(
        BezugsFall{"Konten", {0, -1, -1}, "0800| #  # "},
        BezugsFall{"Positionen", {2, -1, -1}, " # A|-2| / AW|-2| # "},
        BezugsFall{"Verbrauchsstellen", {3, -1, -1},
                   " #  # Heizkostenverteiler|-1 / Kaltwasserzähler|-1 / Personen|-1 / Stromzähler Keller| / Warmwasserzähler|-1"},
        BezugsFall{"Alle", {0, 2, 3},
                   "0800| # A|-2|Personen / AW|-2|Personen # Heizkostenverteiler|-1 / Kaltwasserzähler|-1 / Personen|-1 / "
                   "Stromzähler Keller| / Warmwasserzähler|-1"},
        BezugsFall{"AlleMitDenVerweisenHier", {0, 2, 3},
                   "0800|1 # A|-2|Personen / AW|-2|Personen # Heizkostenverteiler|-1 / Kaltwasserzähler|-1 / Personen|-1 / "
                   "Stromzähler Keller|2 / Warmwasserzähler|-1",
                   true}),
    [](const ::testing::TestParamInfo<BezugsFall>& i) { return std::string(i.param.name); });

TEST_F(Import, ZusammenfassungNurDerErlaubtenArten)
{
    std::array<bool, kImportArten> arten{};
    arten[0] = arten[2] = arten[6] = true;
    ui::ScriptedScope s;
    const auto z = DatenImportAusfuehren(quelle, 3, arten);
    ASSERT_TRUE(z);
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen")).toInt(), 1);
    EXPECT_EQ(ImportZusammenfassung(*z, 3, arten),
              QStringLiteral("Folgende Daten wurden importiert:\r\rNeue Datensätze\tKopierfehler\tBereits vorhanden\tDaten\r")
                  + QString::number((*z)[0].neu) + QStringLiteral("\t\t0\t\t1\t\tKonten\r25\t\t0\t\t0\t\tAdressen (Personenkonten)\r"));
}

TEST_F(Import, UnlesbareQuelle)
{
    ui::ScriptedScope s;
    EXPECT_FALSE(DatenImportAusfuehren(u.programmPfad() + QStringLiteral("fehlt.MDB"), 1, alle()));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Öffnen der Import-Datenbank!\rNr: ")));
    EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Konten")).toInt(), 1);
}

// The source is only read: nothing of it stays beside it in the program folder.
TEST_F(Import, QuelleBleibtOhneBegleitdateien)
{
    ui::ScriptedScope s;
    ASSERT_TRUE(DatenImportAusfuehren(quelle, 2, alle()));
    for (const char* endung : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(quelle + QLatin1String(endung))) << endung;
    EXPECT_FALSE(QFile::exists(u.programmPfad() + QStringLiteral("BeispielTorvala.LDB")));
}

// The letters a new client takes from the sample end with the greeting: the sender is the new
// client's, in the report's letter head, never the sample's manager.
TEST_F(Import, BriefeNennenNichtDenVerwalterDesBeispiels)
{
    const QString verwalter = dort(QStringLiteral("SELECT FormularAdresszeile FROM Mandant")).toString().section(QLatin1Char(','), 0, 0);
    ASSERT_FALSE(verwalter.isEmpty());
    std::array<bool, kImportArten> arten{};
    arten[5] = true;
    ui::ScriptedScope s;
    ASSERT_TRUE(DatenImportAusfuehren(quelle, 2, arten));
    ASSERT_GT(hier(QStringLiteral("SELECT COUNT(*) FROM Briefvorlagen WHERE Suchname Like 'NachspannMahnstufe*'")).toInt(), 0);
    // Nor its town or phone number: those of the letter head, read from the sample's own client.
    const QString ort = dort(QStringLiteral("SELECT FormularAdresszeile FROM Mandant")).toString().section(QLatin1Char(' '), -1);
    const QString telefon = dort(QStringLiteral("SELECT FormularFusszeile FROM Mandant")).toString().section(QStringLiteral("Tel. "), 1).section(QLatin1Char(' '), 0, 1);
    ASSERT_EQ(ort, "Kassel");
    ASSERT_FALSE(telefon.isEmpty());
    for (const QString& w : {verwalter, ort, telefon})
        EXPECT_EQ(hier(QStringLiteral("SELECT COUNT(*) FROM Briefvorlagen WHERE Text Like '*%1*'").arg(w)).toInt(), 0) << w.toStdString();
}
