#include "clients/datensicherung.h"
#include "clients/sicherung.h"
#include "core/ruecksicherungslauf.h"
#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/start.h"
#include "core/tagessicherung.h"
#include "mandant_umgebung.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/db/intern.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/zip/archiv.h"
#include "support/ordnertausch.h"
#include "support/testfolder.h"
#include "support/vonaussen.h"
#include "support/zweiterprozess.h"
#include "verdorben.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <QSysInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kSatz = QStringLiteral("TorvalaSicherung");
const QString kApp = QStringLiteral("Torvala für Windows");

class Datensicherung : public ::testing::Test {
protected:
    void SetUp() override
    {
        setHeute([] { return QDate(2026, 3, 14); });
        u.mandantAnlegen(1, 2026, QStringLiteral("Eins"));
        u.mandantAnlegen(2, 2026, QStringLiteral("Zwei"));
        u.ausfuehren(QStringLiteral("TORV002.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Kasse')"));
        u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "[Liste]\nText=Bericht\n");
        u.programmOrdner.write(QStringLiteral("TorvalaMenu.cb2"), "Leiste gesichert");
        u.programmOrdner.write(QStringLiteral("TorvalaTabellenLayout.GRD"), "Spalten gesichert");
        QDir(u.programmPfad()).mkpath(QStringLiteral("Historie"));
        u.programmOrdner.write(QStringLiteral("Historie/H20260301.LL"), "%PDF Brief");
        u.programmOrdner.write(QStringLiteral("Notiz.txt"), "gehört nicht dazu");
        INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("TabellenOhneZebramuster"), false);
        INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), QStringLiteral("/alt/daten/"));
        u.oeffnen(1);
        // Written while the client is open: it lies in the engine's log, not yet in the file.
        mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')"), db::dbFailOnError);
    }
    void TearDown() override { setHeute({}); }

    QString dateisatz() const
    {
        QString s = u.datenPfad() + QStringLiteral("TORV*.MDB;");
        for (const char* m : {"*.LST;", "*.CRD;", "*.LBL;", "*.LSP;", "*.CRP;", "*.LBP;", "*.INI;", "*.cb2;", "*.chg;", "*.IZW;",
                              "Historie\\*.LL;", "*.GRD"})
            s += u.programmPfad() + QString::fromLatin1(m);
        return s;
    }
    QString sichern()
    {
        const QString archiv = ablage.file(SicherungsarchivName(kSatz, Heute()));
        QString beschreibung;
        EXPECT_EQ(DatensicherungErstellen(DateisatzAufloesen(dateisatz(), u.datenPfad(), u.programmPfad()), archiv, &beschreibung), 0)
            << beschreibung.toStdString();
        return archiv;
    }
    std::optional<Ruecksicherungsplan> planen(const QString& archiv, QString* fehler = nullptr) const
    {
        return RuecksicherungPlanen(archiv, u.datenPfad(), u.programmPfad(), fehler);
    }
    std::optional<QStringList> zuruecksichern(const QString& archiv) const
    {
        const auto plan = planen(archiv);
        if (!plan) return std::nullopt;
        return RuecksicherungAusfuehren(archiv, *plan, u.datenPfad(), u.programmPfad() + QStringLiteral("TORVALA.INI"));
    }
    // Every file of both folders with its bytes.
    QMap<QString, QByteArray> stand() const
    {
        QMap<QString, QByteArray> m;
        for (const QString& wurzel : {u.datenPfad(), u.programmPfad()}) {
            QDirIterator it(wurzel, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly)) m.insert(f.fileName(), f.readAll());
            }
        }
        return m;
    }
    QStringList konten(const QString& datei) const
    {
        db::Database d = db::workspace().OpenDatabase(u.datenPfad() + datei, false, true);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT KontoNr FROM Konten ORDER BY KontoNr"), db::dbOpenSnapshot);
        QStringList l;
        for (; !rs.Eof(); rs.MoveNext()) l << rs.Fields(0).Value().toString();
        return l;
    }

    // Names first, so that a failure says which file differs.
    void gleicherStand(const QMap<QString, QByteArray>& vorher) const
    {
        const QMap<QString, QByteArray> jetzt = stand();
        ASSERT_EQ(jetzt.keys(), vorher.keys());
        for (auto it = vorher.begin(); it != vorher.end(); ++it) EXPECT_TRUE(jetzt.value(it.key()) == it.value()) << it.key().toStdString();
    }

    MandantUmgebung u;
    TestFolder ablage;
};

// The file `name` a restore unpacked into a work folder "<vorsilbe>…" of `ordner` and left there,
// waiting for its place; empty when there is none.
QString wartend(const QString& ordner, const QString& vorsilbe, const QString& name)
{
    const QDir d(ordner);
    for (const QString& w : d.entryList({vorsilbe + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (QFileInfo::exists(d.filePath(w + QLatin1Char('/') + name))) return d.filePath(w + QLatin1Char('/') + name);
    return QString();
}

QString entpacktWartend(const QString& ordner, const QString& name)
{
    return wartend(ordner, QStringLiteral(".TorvalaRuecksicherung-"), name);
}

// An archive of our own making, content list included.
QString archivBauen(const TestFolder& ordner, const QList<QPair<QString, QByteArray>>& dateien, const QStringList& liste)
{
    QList<QPair<QString, QString>> eintraege;
    QString inhalt = QStringLiteral("Torvala Datensicherung 1\nErstellt: 14.03.2026 10:00\n");
    for (const QString& e : liste) inhalt += QStringLiteral("Datei: ") + e + u'\n';
    eintraege.push_back({ordner.write(QStringLiteral("inhalt"), inhalt.toUtf8()), QStringLiteral("TORVALA-SICHERUNG.TXT")});
    int n = 0;
    for (const auto& [name, daten] : dateien) eintraege.push_back({ordner.write(QString::number(++n), daten), name});
    const QString archiv = ordner.file(QStringLiteral("TorvalaSicherung_20260314.ZIP"));
    EXPECT_EQ(packer::packen(eintraege, archiv), 0);
    return archiv;
}

} // namespace

TEST_F(Datensicherung, RundreiseStelltJedeDateiWieGesichertWiederHer)
{
    ui::ScriptedScope s;
    const QString archiv = sichern();
    EXPECT_EQ(QFileInfo(archiv).fileName(), QStringLiteral("TorvalaSicherung_20260314.ZIP"));
    QStringList eintraege = packer::eintraege(archiv);
    eintraege.sort();
    EXPECT_EQ(eintraege, (QStringList{"Daten/TORV001.MDB", "Daten/TORV002.MDB", "Programm/Bericht1.LST", "Programm/Historie/H20260301.LL",
                                      "Programm/TORVALA.INI", "Programm/TorvalaMenu.cb2", "Programm/TorvalaTabellenLayout.GRD",
                                      "TORVALA-SICHERUNG.TXT"}));
    // Nothing of the work is left beside the archive.
    EXPECT_EQ(QDir(ablage.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"TorvalaSicherung_20260314.ZIP"});

    HauptdatenbankSchliessen();
    const QMap<QString, QByteArray> gesichert = stand();
    const QStringList konten1 = konten(QStringLiteral("TORV001.MDB")), konten2 = konten(QStringLiteral("TORV002.MDB"));
    EXPECT_EQ(konten1, QStringList{"1200"});

    // Afterwards: files changed, removed, a client changed and one deleted, the settings changed.
    u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Forderungen')"));
    ASSERT_TRUE(QFile::remove(u.datenPfad() + QStringLiteral("TORV002.MDB")));
    u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "geändert");
    ASSERT_TRUE(QFile::remove(u.programmPfad() + QStringLiteral("Historie/H20260301.LL")));
    u.programmOrdner.write(QStringLiteral("Notiz.txt"), "danach geschrieben");
    INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("TabellenOhneZebramuster"), true);
    INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), u.datenPfad());
    programm().ProgrammOptionen.TabellenOhneZebramuster = true;

    const auto plan = planen(archiv);
    ASSERT_TRUE(plan);
    QStringList neu;
    for (const auto& d : plan->dateien)
        if (!d.vorhanden) neu << QFileInfo(d.ziel).fileName();
    EXPECT_EQ(neu, (QStringList{"TORV002.MDB", "H20260301.LL"}));
    EXPECT_EQ(plan->dateien.first().ziel, u.datenPfad() + QStringLiteral("TORV001.MDB"));

    const auto ersetzt = zuruecksichern(archiv);
    ASSERT_TRUE(ersetzt) << (s->meldungen.empty() ? std::string() : s->meldungen.back().text.toStdString());
    EXPECT_EQ(ersetzt->size(), 7);
    EXPECT_TRUE(s->meldungen.empty());

    EXPECT_EQ(konten(QStringLiteral("TORV001.MDB")), konten1);
    EXPECT_EQ(konten(QStringLiteral("TORV002.MDB")), konten2);
    const QMap<QString, QByteArray> jetzt = stand();
    for (const QString& datei : {QStringLiteral("Bericht1.LST"), QStringLiteral("Historie/H20260301.LL"), QStringLiteral("TorvalaMenu.cb2"),
                                 QStringLiteral("TorvalaTabellenLayout.GRD")})
        EXPECT_EQ(jetzt.value(u.programmPfad() + datei), gesichert.value(u.programmPfad() + datei)) << datei.toStdString();
    // What the backup does not hold stays as it is; nothing replaced or unpacked is left over.
    EXPECT_EQ(jetzt.value(u.programmPfad() + QStringLiteral("Notiz.txt")), QByteArray("danach geschrieben"));
    for (const QString& name : jetzt.keys()) {
        EXPECT_FALSE(name.contains(QStringLiteral(".ALT")) || name.contains(QStringLiteral(".NEU"))) << name.toStdString();
    }
    // The settings come back, except where this installation keeps its data; the program runs
    // on with the restored options.
    EXPECT_EQ(INILesen(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("TabellenOhneZebramuster"), QString()), QStringLiteral("0"));
    EXPECT_EQ(INILesen(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), QString()), u.datenPfad());
    EXPECT_FALSE(programm().ProgrammOptionen.TabellenOhneZebramuster);
    // The client the restore made afresh is shared with the folder's group, as every new client file.
    struct stat ordner {}, datei {};
    ASSERT_EQ(::stat(QFile::encodeName(u.datenPfad()).constData(), &ordner), 0);
    ASSERT_EQ(::stat(QFile::encodeName(u.datenPfad() + QStringLiteral("TORV002.MDB")).constData(), &datei), 0);
    EXPECT_EQ(datei.st_mode & 07777, mode_t(0660 | (ordner.st_mode & S_IROTH)));
    EXPECT_EQ(datei.st_gid, ordner.st_gid);
    // The program files come back with the rights of a file made anew there, as readable for
    // the others at the computer as before; the settings keep those of the file they replace.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    for (const char* name : {"Bericht1.LST", "Historie/H20260301.LL", "TorvalaMenu.cb2"}) {
        ASSERT_EQ(::lstat(QFile::encodeName(u.programmPfad() + QLatin1String(name)).constData(), &datei), 0);
        EXPECT_EQ(datei.st_mode & 07777, mode_t(0666 & ~maske)) << name;
    }
}

namespace {

struct Abgelehnt {
    const char* name;
    // Makes the archive what the case needs; returns its path.
    QString (*machen)(const QString& gut, const TestFolder& ordner);
    const char* meldung;
};

QString verderben(const QString& gut, const TestFolder&)
{
    QFile f(gut);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray d = f.readAll();
    for (qsizetype i = 300; i < d.size() / 2; i += 5) d[i] = char(d[i] ^ 0x5a);
    f.seek(0);
    f.write(d);
    return gut;
}

QString abschneiden(const QString& gut, const TestFolder&)
{
    QFile f(gut);
    EXPECT_TRUE(f.resize(f.size() / 2));
    return gut;
}

QString fremdesZip(const QString&, const TestFolder& ordner)
{
    const QString archiv = ordner.file(QStringLiteral("TorvalaSicherung_20260101.ZIP"));
    EXPECT_EQ(packer::packen(ordner.write(QStringLiteral("x"), "fremd"), archiv, QStringLiteral("Daten/TORV001.MDB")), 0);
    return archiv;
}

QString keinZip(const QString&, const TestFolder& ordner)
{
    return ordner.write(QStringLiteral("TorvalaSicherung_20260102.ZIP"), "nur Text");
}

// A list that names a file leaving its folder.
QString ausbruch(const QString&, const TestFolder& ordner)
{
    return archivBauen(ordner, {{QStringLiteral("Programm/../Ausbruch.LST"), "x"}}, {QStringLiteral("Programm/../Ausbruch.LST")});
}

// The archive holds a file its list does not name.
QString ungelistet(const QString&, const TestFolder& ordner)
{
    return archivBauen(ordner, {{QStringLiteral("Programm/Bericht1.LST"), "x"}, {QStringLiteral("Programm/Mehr.LST"), "y"}},
                       {QStringLiteral("Programm/Bericht1.LST")});
}

class DatensicherungAbgelehnt : public Datensicherung, public ::testing::WithParamInterface<Abgelehnt> {};

} // namespace

TEST_P(DatensicherungAbgelehnt, UndNichtsGeaendert)
{
    ui::ScriptedScope s;
    const QString gut = sichern();
    HauptdatenbankSchliessen();
    TestFolder andere;
    const QString archiv = GetParam().machen(gut, andere);
    const QMap<QString, QByteArray> vorher = stand();
    QString fehler;
    EXPECT_FALSE(planen(archiv, &fehler));
    EXPECT_TRUE(fehler.startsWith(QString::fromUtf8(GetParam().meldung))) << fehler.toStdString();
    gleicherStand(vorher);
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatensicherungAbgelehnt,
                         ::testing::Values(Abgelehnt{"verdorben", verderben, "Die Datensicherung ist beschädigt."},
                                           Abgelehnt{"abgeschnitten", abschneiden, "Die Datensicherung ist beschädigt."},
                                           Abgelehnt{"fremdesZip", fremdesZip, "Die Datei ist keine Datensicherung von Torvala."},
                                           Abgelehnt{"keinZip", keinZip, "Die Datei ist keine Datensicherung von Torvala."},
                                           Abgelehnt{"ausbruch", ausbruch, "Die Datei ist keine Datensicherung von Torvala."},
                                           Abgelehnt{"ungelistet", ungelistet, "Die Datei ist keine Datensicherung von Torvala."}),
                         [](const auto& info) { return std::string(info.param.name); });

// A client file of the archive that is no client database of ours is refused before anything is
// replaced, whether it would replace a client or be a new one.
// A backup's list names its files in a few lines. An archive whose list inflates beyond the
// bound of the program's text files (a colleague's, in the folder others may write, whose few
// bytes could claim gigabytes) is refused as no backup, without unpacking or reading the list whole.
TEST_F(Datensicherung, EineUebergrosseListeIstKeineSicherung)
{
    TestFolder bau;
    const QStringList liste{QStringLiteral("Daten/TORV001.MDB")};
    const QByteArray mandant = u.datenOrdner.read(QStringLiteral("TORV001.MDB"));
    const QString gut = archivBauen(bau, {{QStringLiteral("Daten/TORV001.MDB"), mandant}}, liste);
    ASSERT_TRUE(planen(gut));
    // The same list, with a line beyond the bound behind its names.
    const QByteArray fuellung(int(datei::kTextdateiGrenze), 'x');
    QList<QPair<QString, QString>> eintraege;
    eintraege.push_back({bau.write(QStringLiteral("gross"), QByteArray("Torvala Datensicherung 1\nErstellt: 14.03.2026 10:00\nDatei: Daten/TORV001.MDB\n")
                                                                 + fuellung + '\n'),
                         QStringLiteral("TORVALA-SICHERUNG.TXT")});
    eintraege.push_back({bau.write(QStringLiteral("mandant"), mandant), QStringLiteral("Daten/TORV001.MDB")});
    const QString gross = bau.file(QStringLiteral("TorvalaSicherung_20260315.ZIP"));
    ASSERT_EQ(packer::packen(eintraege, gross), 0);
    ASSERT_LT(QFileInfo(gross).size(), datei::kTextdateiGrenze / 16);
    QString fehler;
    EXPECT_FALSE(planen(gross, &fehler));
    EXPECT_EQ(fehler, QStringLiteral("Die Datei ist keine Datensicherung von Torvala.\r\rDatei: ") + gross);
}

TEST_F(Datensicherung, EineFremdeMandantenDateiWirdAbgelehntBevorEtwasErsetztIst)
{
    HauptdatenbankSchliessen();
    QFile mdb(u.datenPfad() + QStringLiteral("TORV002.MDB"));
    ASSERT_TRUE(mdb.open(QIODevice::ReadOnly));
    const QByteArray gut = mdb.readAll();
    mdb.close();
    // A database of the engine, but without the client tables.
    TestFolder andere;
    {
        db::Database d = db::workspace().CreateDatabase(andere.file(QStringLiteral("fremd.db")), QString());
        d.Execute(QStringLiteral("CREATE TABLE Kunden (Nr LONG)"), db::dbFailOnError);
        d.Close();
    }
    QFile fremd(andere.file(QStringLiteral("fremd.db")));
    ASSERT_TRUE(fremd.open(QIODevice::ReadOnly));
    const QByteArray ohneTabellen = fremd.readAll();
    const struct {
        const char* name;
        const char* eintrag;
        QByteArray daten;
    } faelle[] = {
        {"Daten ersetzen einen Mandanten", "Daten/TORV001.MDB", "keine Datenbank"},
        {"Daten als neuer Mandant", "Daten/TORV003.MDB", "keine Datenbank"},
        {"Datenbank ohne Mandantentabellen", "Daten/TORV003.MDB", ohneTabellen},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        TestFolder ordner;
        const QString eintrag = QString::fromLatin1(f.eintrag);
        const QString archiv = archivBauen(ordner,
                                           {{QStringLiteral("Daten/TORV002.MDB"), gut}, {eintrag, f.daten},
                                            {QStringLiteral("Programm/Bericht1.LST"), "aus der Sicherung"}},
                                           {QStringLiteral("Daten/TORV002.MDB"), eintrag, QStringLiteral("Programm/Bericht1.LST")});
        const QMap<QString, QByteArray> vorher = stand();
        ui::ScriptedScope s;
        const auto plan = planen(archiv);
        ASSERT_TRUE(plan);
        EXPECT_FALSE(RuecksicherungAusfuehren(archiv, *plan, u.datenPfad(), u.programmPfad() + QStringLiteral("TORVALA.INI")));
        ASSERT_EQ(s->meldungen.size(), 1u);
        EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Die Datensicherung enthält eine Datei, die keine Mandanten-Datenbank von "
                                                       "Torvala ist. Es wurde nichts ersetzt.\r\rDatei: ")
                                            + eintrag);
        gleicherStand(vorher);
    }
}

// The second client file cannot take its place (this program still has it open): the first,
// already replaced, goes back.
TEST_F(Datensicherung, EinFehlerMittendrinStelltDasErsetzteZurueck)
{
    HauptdatenbankSchliessen();
    QFile mdb2(u.datenPfad() + QStringLiteral("TORV002.MDB")), mdb1(u.datenPfad() + QStringLiteral("TORV001.MDB"));
    ASSERT_TRUE(mdb2.open(QIODevice::ReadOnly));
    ASSERT_TRUE(mdb1.open(QIODevice::ReadOnly));
    const QString archiv =
        archivBauen(ablage,
                    {{QStringLiteral("Daten/TORV002.MDB"), mdb2.readAll()}, {QStringLiteral("Daten/TORV001.MDB"), mdb1.readAll()},
                     {QStringLiteral("Programm/Bericht1.LST"), "aus der Sicherung"}},
                    {QStringLiteral("Daten/TORV002.MDB"), QStringLiteral("Daten/TORV001.MDB"), QStringLiteral("Programm/Bericht1.LST")});
    mdb2.close();
    mdb1.close();
    u.ausfuehren(QStringLiteral("TORV002.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1800', 'Später')"));
    db::Database offen = db::workspace().OpenDatabase(u.datenPfad() + QStringLiteral("TORV001.MDB"), false, true);
    const QMap<QString, QByteArray> vorher = stand();
    ui::ScriptedScope s;
    const auto plan = planen(archiv);
    ASSERT_TRUE(plan);
    EXPECT_FALSE(RuecksicherungAusfuehren(archiv, *plan, u.datenPfad(), u.programmPfad() + QStringLiteral("TORVALA.INI")));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Zurücksichern der Datei\r\r") + u.datenPfad()
                                                + QStringLiteral("TORV001.MDB")))
        << s->meldungen[0].text.toStdString();
    EXPECT_TRUE(s->meldungen[0].text.endsWith(QStringLiteral("Es wurde nichts ersetzt.")));
    gleicherStand(vorher);
    offen.Close();
    EXPECT_EQ(konten(QStringLiteral("TORV002.MDB")), (QStringList{"1000", "1800"}));
}

// The second workstation is the helper of the maintenance tests.
TEST_F(Datensicherung, NichtWaehrendEinAndererArbeitsplatzEinenMandantenOffenHat)
{
    ui::ScriptedScope s;
    const QString archiv = sichern();
    HauptdatenbankSchliessen();
    ZweiterProzess anderer(QStringLiteral("MandantZweiterArbeitsplatz.Helfer"), u.datenPfad() + QStringLiteral("TORV002.MDB"));
    ASSERT_TRUE(anderer.bereit());
    u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "geändert");
    const QMap<QString, QByteArray> vorher = stand();
    EXPECT_FALSE(zuruecksichern(archiv));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Die Rücksicherung ist nicht möglich!\r\rDatenbank: ") + u.datenPfad()
                                                + QStringLiteral("TORV002.MDB")));
    EXPECT_TRUE(s->meldungen[0].text.contains(QStringLiteral("Die Datenbank ist noch an einem anderen Arbeitsplatz geöffnet:\rBenutzer '")));
    gleicherStand(vorher);
    anderer.toeten();
}

namespace {

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString& pfad, const QByteArray& daten)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(daten), daten.size());
}

} // namespace

// A backup whose zip checksums are all valid but whose client file is damaged inside: refused
// before anything is replaced, the healthy client left as it is.
TEST_F(Datensicherung, EineBeschaedigteMandantenDateiImArchivWirdNichtZurueckgesichert)
{
    HauptdatenbankSchliessen();
    const QString pfad2 = u.datenPfad() + QStringLiteral("TORV002.MDB");
    sicherungstest::fuellen(pfad2);
    const QByteArray verdorben = sicherungstest::mitteVerdorben(lesen(pfad2));
    const QString archiv = archivBauen(ablage,
                                       {{QStringLiteral("Daten/TORV001.MDB"), lesen(u.datenPfad() + QStringLiteral("TORV001.MDB"))},
                                        {QStringLiteral("Daten/TORV002.MDB"), verdorben},
                                        {QStringLiteral("Programm/Bericht1.LST"), "aus der Sicherung"}},
                                       {QStringLiteral("Daten/TORV001.MDB"), QStringLiteral("Daten/TORV002.MDB"),
                                        QStringLiteral("Programm/Bericht1.LST")});
    u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1800', 'Später')"));
    const QMap<QString, QByteArray> vorher = stand();
    ui::ScriptedScope s;
    const auto plan = planen(archiv);
    ASSERT_TRUE(plan);
    EXPECT_FALSE(RuecksicherungAusfuehren(archiv, *plan, u.datenPfad(), u.programmPfad() + QStringLiteral("TORVALA.INI")));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text,
              QStringLiteral("Die Mandanten-Datenbank TORV002.MDB in der Datensicherung ist beschädigt. Es wurde nichts ersetzt.\r\rDatei: "
                             "Daten/TORV002.MDB\r\rBitte wählen Sie eine andere Datensicherung. Eine beschädigte Mandanten-Datenbank im "
                             "Datenordner kann mit Stammdaten / Reparatur / Alle Datenbanken reparieren repariert werden."));
    gleicherStand(vorher);
    EXPECT_EQ(konten(QStringLiteral("TORV001.MDB")), (QStringList{"1200", "1800"}));
    EXPECT_EQ(konten(QStringLiteral("TORV002.MDB")).size(), 4001);
}

// A backup of all clients, one of them damaged: it says which and how to mend it, and the day's
// earlier archive stays as it was.
// Entries of the data folder named like clients that are none, and a damaged client, stop no
// backup of the sound clients: each is left out and named with its reason, as the restore would
// refuse an archive holding it; that archive then restores.
TEST_F(Datensicherung, WasKeinMandantIstWirdAusgelassenUndGenannt)
{
    ui::ScriptedScope s;
    const QString daten = u.datenPfad();
    ASSERT_EQ(::symlink(QFile::encodeName(daten + QStringLiteral("TORV001.MDB")).constData(),
                        QFile::encodeName(daten + QStringLiteral("TORV003.MDB")).constData()),
              0);
    u.datenOrdner.write(QStringLiteral("TORV004.MDB"), QByteArray());
    u.datenOrdner.write(QStringLiteral("TORV005.MDB"), "KontoNr;Bezeichnung\r\n1000;Kasse\r\n");
    // The program's own export saved under a client's name in small letters.
    u.datenOrdner.write(QStringLiteral("torv000.mdb"), "SQLite format 3 als Text");
    ASSERT_TRUE(QDir(daten).mkdir(QStringLiteral("TORV006.MDB")));
    {
        db::Database d = db::workspace().CreateDatabase(daten + QStringLiteral("TORV007.MDB"), QString());
        d.Execute(QStringLiteral("CREATE TABLE Kunden (Nr LONG)"), db::dbFailOnError);
        d.Close();
    }
    ASSERT_TRUE(QFile::copy(daten + QStringLiteral("TORV002.MDB"), daten + QStringLiteral("TORV008.MDB")));
    sicherungstest::fuellen(daten + QStringLiteral("TORV008.MDB"));
    schreiben(daten + QStringLiteral("TORV008.MDB"), sicherungstest::mitteVerdorben(lesen(daten + QStringLiteral("TORV008.MDB"))));

    const QString archiv = ablage.file(SicherungsarchivName(kSatz, Heute()));
    QString beschreibung;
    QList<SicherungAusgelassen> ausgelassen;
    ASSERT_EQ(DatensicherungErstellen(DateisatzAufloesen(dateisatz(), daten, u.programmPfad()), archiv, &beschreibung, &ausgelassen), 0)
        << beschreibung.toStdString();
    QStringList eintraege = packer::eintraege(archiv);
    eintraege.removeIf([](const QString& e) { return !e.startsWith(u"Daten/"); });
    eintraege.sort();
    EXPECT_EQ(eintraege, (QStringList{"Daten/TORV001.MDB", "Daten/TORV002.MDB"}));

    QMap<QString, QString> gruende;
    for (const SicherungAusgelassen& a : ausgelassen) gruende.insert(QFileInfo(a.pfad).fileName(), a.grund);
    const QMap<QString, QString> erwartet{
        {"TORV003.MDB", "ist ein Verweis auf eine andere Datei."},
        {"TORV004.MDB", "ist leer."},
        {"TORV005.MDB", "ist keine Mandanten-Datenbank von Torvala."},
        {"torv000.mdb", "ist keine Mandanten-Datenbank von Torvala."},
        {"TORV006.MDB", "ist ein Ordner."},
        {"TORV007.MDB", "ist keine Mandanten-Datenbank von Torvala."},
        {"TORV008.MDB",
         "ist beschädigt. Bitte reparieren Sie sie (Stammdaten / Reparatur / Alle Datenbanken reparieren) und sichern Sie danach erneut."},
    };
    EXPECT_EQ(gruende, erwartet);
    const QStringList zeilen = SicherungAusgelassenText(ausgelassen).split(u'\r');
    EXPECT_EQ(zeilen.size(), 7);
    EXPECT_TRUE(zeilen.contains(QStringLiteral("TORV004.MDB ist leer."))) << zeilen.join(u'|').toStdString();

    HauptdatenbankSchliessen();
    const QStringList konten2 = konten(QStringLiteral("TORV002.MDB"));
    ASSERT_TRUE(QFile::remove(daten + QStringLiteral("TORV002.MDB")));
    const auto ersetzt = zuruecksichern(archiv);
    ASSERT_TRUE(ersetzt) << (s->meldungen.empty() ? std::string() : s->meldungen.back().text.toStdString());
    EXPECT_EQ(konten(QStringLiteral("TORV002.MDB")), konten2);
    EXPECT_EQ(konten(QStringLiteral("TORV001.MDB")), QStringList{"1200"});
}

// A folder with no sound client gets no backup at all: an archive without books would pass for one.
TEST_F(Datensicherung, OhneEinenGesundenMandantenKeineSicherung)
{
    ui::ScriptedScope s;
    HauptdatenbankSchliessen();
    const QString daten = u.datenPfad();
    for (const char* n : {"TORV001.MDB", "TORV002.MDB"}) ASSERT_TRUE(QFile::remove(daten + QString::fromLatin1(n)));
    u.datenOrdner.write(QStringLiteral("TORV001.MDB"), "kein Mandant");
    u.datenOrdner.write(QStringLiteral("TORV002.MDB"), QByteArray());
    const QString archiv = ablage.file(SicherungsarchivName(kSatz, Heute()));
    QString beschreibung;
    QList<SicherungAusgelassen> ausgelassen;
    EXPECT_NE(DatensicherungErstellen(DateisatzAufloesen(dateisatz(), daten, u.programmPfad()), archiv, &beschreibung, &ausgelassen), 0);
    EXPECT_EQ(beschreibung, QStringLiteral("Keine Mandanten-Datenbank konnte gesichert werden; es wurde keine Datensicherung erstellt."));
    EXPECT_EQ(ausgelassen.size(), 2);
    EXPECT_EQ(QDir(ablage.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

namespace {
// A client database laid under `s_unterlegt` as the run's work folder is made, after the run
// looked at the archive's name: a colleague's copy of a client, landing there while the run packs.
QString s_unterlegt, s_mandant;
void unterlegen(const QString&)
{
    if (!s_unterlegt.isEmpty() && !QFileInfo::exists(s_unterlegt)) QFile::copy(s_mandant, s_unterlegt);
}

// A file as it lies: its inode and its bytes, read by another process (the engine holds the file).
std::pair<ino_t, std::optional<QByteArray>> wieEsLiegt(const QString& pfad)
{
    struct stat st {};
    return {::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_ino : 0, vonaussen::inhalt(pfad)};
}
} // namespace

// A client database under the archive's name never makes way for the archive, as no file the
// program writes does: neither one lying there, open in the engine with its log and lock file
// beside it, nor one laid there while the run works. It and the files beside it stay as they were,
// and the run ends with the reason every writer gives.
TEST_F(Datensicherung, EineMandantenDatenbankUnterDemNamenDesArchivsBleibt)
{
    ui::ScriptedScope s;
    const QString archiv = ablage.file(SicherungsarchivName(kSatz, Heute()));
    const QString grund = QStringLiteral("Die Datei ") + archiv
                          + QStringLiteral(" ist eine Mandanten-Datenbank. Sie wird nicht ersetzt; die Datei wurde nicht geschrieben.");
    const QStringList neben{archiv, archiv + QStringLiteral("-wal"), ablage.file(SicherungsarchivName(kSatz, Heute()).chopped(4) + QStringLiteral(".LDB"))};
    {
        SCOPED_TRACE("open there before the run");
        ASSERT_TRUE(QFile::copy(u.datenPfad() + QStringLiteral("TORV002.MDB"), archiv));
        db::Database d = db::workspace().OpenDatabase(archiv);
        d.OpenRecordset(QStringLiteral("SELECT count(*) FROM Konten"), db::dbOpenSnapshot).Close();
        for (const QString& n : neben) ASSERT_TRUE(QFileInfo::exists(n)) << n.toStdString();
        std::vector<std::pair<ino_t, std::optional<QByteArray>>> vorher;
        for (const QString& n : neben) vorher.push_back(wieEsLiegt(n));
        QString beschreibung;
        EXPECT_EQ(DatensicherungErstellen(DateisatzAufloesen(dateisatz(), u.datenPfad(), u.programmPfad()), archiv, &beschreibung), 75);
        EXPECT_EQ(beschreibung, grund);
        for (qsizetype i = 0; i < neben.size(); ++i) EXPECT_TRUE(wieEsLiegt(neben[i]) == vorher[size_t(i)]) << neben[i].toStdString();
        EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'"), db::dbOpenSnapshot)
                      .Fields(0).Value().toString(),
                  QStringLiteral("Kasse"));
        d.Close();
        for (const QString& n : neben) QFile::remove(n);
    }
    {
        SCOPED_TRACE("laid there while the run works");
        s_mandant = u.datenPfad() + QStringLiteral("TORV002.MDB");
        s_unterlegt = archiv;
        datei::ArbeitsordnerHaken = &unterlegen;
        QString beschreibung;
        const int fehler = DatensicherungErstellen(DateisatzAufloesen(dateisatz(), u.datenPfad(), u.programmPfad()), archiv, &beschreibung);
        datei::ArbeitsordnerHaken = nullptr;
        s_unterlegt.clear();
        EXPECT_EQ(fehler, 75);
        EXPECT_EQ(beschreibung, grund);
        EXPECT_TRUE(vonaussen::inhalt(archiv) == vonaussen::inhalt(s_mandant));
        // Nothing of the run is left beside it.
        EXPECT_EQ(QDir(ablage.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{SicherungsarchivName(kSatz, Heute())});
    }
}

// More stray entries than a message holds: the first ten and how many more.
TEST(SicherungAusgelassenText, ZehnUndWieVieleMehr)
{
    QList<SicherungAusgelassen> l;
    for (int i = 1; i <= 12; ++i) l.push_back({QStringLiteral("/daten/TORV%1.MDB").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("ist leer.")});
    QStringList zeilen = SicherungAusgelassenText(l).split(u'\r');
    ASSERT_EQ(zeilen.size(), 11);
    EXPECT_EQ(zeilen.first(), QStringLiteral("TORV001.MDB ist leer."));
    EXPECT_EQ(zeilen.last(), QStringLiteral("und 2 weitere Dateien."));
    l.removeLast();
    EXPECT_EQ(SicherungAusgelassenText(l).split(u'\r').last(), QStringLiteral("und 1 weitere Datei."));
}

namespace {

QString g_toetenNach;

void toeten(const QString& ziel)
{
    if (QFileInfo(ziel).fileName() == g_toetenNach) ::raise(SIGKILL);
}

} // namespace

// A restore killed after a file was replaced: until the next start of the restoring
// installation no workstation opens a client of the data folder; that start then finishes the
// restore, or puts every file back when a file waiting for its place is gone.
TEST_F(Datensicherung, EineAbgebrocheneRuecksicherungWirdBeimStartBeendetOderZurueckgenommen)
{
    const struct {
        const char* getoetetNach;
        bool neuFehlt;   // a file still waiting is gone: everything goes back
    } faelle[] = {{"TORV001.MDB", false}, {"TORVALA.INI", false}, {"TORV001.MDB", true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string(fall.getoetetNach) + (fall.neuFehlt ? " ohne .NEU" : ""));
        ui::ScriptedScope s;
        TestFolder ablageFall;
        if (mandant().Hauptdatenbank) HauptdatenbankSchliessen();
        QString beschreibung;
        const QString archiv = ablageFall.file(SicherungsarchivName(kSatz, Heute()));
        ASSERT_EQ(DatensicherungErstellen(DateisatzAufloesen(dateisatz(), u.datenPfad(), u.programmPfad()), archiv, &beschreibung), 0);
        const QStringList gesichert1 = konten(QStringLiteral("TORV001.MDB")), gesichert2 = konten(QStringLiteral("TORV002.MDB"));
        u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Danach')"));
        u.ausfuehren(QStringLiteral("TORV002.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1500', 'Danach')"));
        u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "geändert");
        INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), u.datenPfad());
        INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("TabellenOhneZebramuster"), true);
        const QMap<QString, QByteArray> vorher = stand();
        const auto plan = planen(archiv);
        ASSERT_TRUE(plan);

        g_toetenNach = QString::fromLatin1(fall.getoetetNach);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            RuecksicherungHaken = toeten;
            RuecksicherungAusfuehren(archiv, *plan, u.datenPfad(), u.programmPfad() + QStringLiteral("TORVALA.INI"));
            ::_exit(3);   // the hook was not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // The settings file holds this installation's keys at every moment.
        EXPECT_EQ(INILesen(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), QString()), u.datenPfad());

        // Another workstation opens no client meanwhile, and says why.
        bool ok = true;
        MandantOeffnen(mandant().AktuelleMandantNr == 2 ? 1 : 2, ok);
        EXPECT_FALSE(ok);
        ASSERT_EQ(s->meldungen.size(), 1u);
        EXPECT_TRUE(s->meldungen[0].text.contains(QStringLiteral("können zur Zeit nicht geöffnet werden: Benutzer '")))
            << s->meldungen[0].text.toStdString();
        EXPECT_FALSE(mandant().Hauptdatenbank);

        if (fall.neuFehlt) {
            ASSERT_TRUE(QFile::remove(entpacktWartend(u.datenPfad(), QStringLiteral("TORV002.MDB"))));
        }
        RuecksicherungsRestErledigen(u.programmPfad());
        ASSERT_EQ(s->meldungen.size(), 2u);
        const QString meldung = s->meldungen[1].text;
        if (fall.neuFehlt) {
            EXPECT_TRUE(meldung.contains(QStringLiteral("Sie wurde jetzt zurückgenommen"))) << meldung.toStdString();
            gleicherStand(vorher);
        } else {
            EXPECT_TRUE(meldung.contains(QStringLiteral("Sie wurde jetzt abgeschlossen"))) << meldung.toStdString();
            EXPECT_EQ(konten(QStringLiteral("TORV001.MDB")), gesichert1);
            EXPECT_EQ(konten(QStringLiteral("TORV002.MDB")), gesichert2);
            EXPECT_EQ(lesen(u.programmPfad() + QStringLiteral("Bericht1.LST")), QByteArray("[Liste]\nText=Bericht\n"));
            EXPECT_EQ(INILesen(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("TabellenOhneZebramuster"), QString()),
                      QStringLiteral("0"));
            EXPECT_EQ(INILesen(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), QString()), u.datenPfad());
            for (const QString& name : stand().keys())
                EXPECT_FALSE(name.contains(QStringLiteral(".ALT")) || name.contains(QStringLiteral(".NEU"))
                             || name.endsWith(RuecksicherungsProtokollName()))
                    << name.toStdString();
        }
        // The clients open again.
        EXPECT_TRUE(DatenordnerFrei(u.datenPfad()));
        u.oeffnen(mandant().AktuelleMandantNr == 2 ? 1 : 2);
        HauptdatenbankSchliessen();
        // Back to where the next case starts.
        u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "[Liste]\nText=Bericht\n");
        INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("TabellenOhneZebramuster"), false);
    }
}

namespace {

// Two days old.
void altern(const QString& pfad)
{
    const timespec alt{::time(nullptr) - 2 * 24 * 60 * 60, 0};
    const timespec zeiten[2] = {alt, alt};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), zeiten, 0), 0);
}

} // namespace

// What killed backups and restores left: cleared by the next backup or restore where provably
// stale, never a run going on elsewhere.
TEST_F(Datensicherung, ResteAbgebrochenerLaeufeNurWennSieVerlassenSind)
{
    ui::ScriptedScope s;
    QDir a(ablage.path());
    auto arbeitsordner = [&](const QString& name, const QByteArray& lauf) {
        a.mkdir(name);
        ablage.write(name + QStringLiteral("/1.MDB"), QByteArray(4096, 'x'));
        if (!lauf.isNull()) ablage.write(name + QStringLiteral("/LAUF"), lauf);
        return ablage.file(name);
    };
    const QByteArray hier = QSysInfo::machineHostName().toUtf8();
    const QString alt = arbeitsordner(QStringLiteral(".TorvalaSicherung-alt"), "anderer-rechner");
    altern(alt + QStringLiteral("/1.MDB"));
    altern(alt + QStringLiteral("/LAUF"));
    altern(alt);
    arbeitsordner(QStringLiteral(".TorvalaSicherung-anderer"), "anderer-rechner");
    arbeitsordner(QStringLiteral(".TorvalaSicherung-ohneLauf"), QByteArray());
    arbeitsordner(QStringLiteral(".TorvalaSicherung-tot"), hier);
    const QString laeuft = arbeitsordner(QStringLiteral(".TorvalaSicherung-laeuft"), hier);
    const int fd = ::open(QFile::encodeName(laeuft + QStringLiteral("/LAUF")).constData(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    altern(ablage.write(QStringLiteral("TorvalaSicherung_20260313.ZIP.neu"), "alt"));
    ablage.write(QStringLiteral("TorvalaSicherung_20260314.ZIP.neu.tmp"), "frisch");

    sichern();
    QStringList uebrig = a.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    uebrig.sort();
    EXPECT_EQ(uebrig, (QStringList{".TorvalaSicherung-anderer", ".TorvalaSicherung-laeuft", ".TorvalaSicherung-ohneLauf",
                                   "TorvalaSicherung_20260314.ZIP", "TorvalaSicherung_20260314.ZIP.neu.tmp"}));
    ::close(fd);

    // The restore's unpacked files beside the files of the backup's set, in the data folder and
    // in the program folder, unless a restore of the folders is recorded.
    HauptdatenbankSchliessen();
    const struct {
        bool daten;
        const char* name;
        bool alt;      // not written for a day
        bool bleibt;
    } reste[] = {
        {true, "TORV009.MDB.NEU", true, false},         {true, "TORV009.MDB.NEU-wal", true, false},
        {true, "TORV008.MDB.NEU", false, true},         {true, "TORV007.MDB.ALT", true, true},
        {false, "TORVALA.INI.NEU", true, false},        {false, "Bericht1.LST.NEU2", true, false},
        {false, "Historie/H20260301.LL.NEU", true, false}, {false, "TorvalaMenu.cb2.NEU", false, true},
        {false, "Notiz.txt.NEU", true, true},           {false, "TORVALA.INI.ALT", true, true},
    };
    for (const auto& r : reste) {
        const QString pfad = (r.daten ? u.datenOrdner : u.programmOrdner).write(QString::fromLatin1(r.name), "rest");
        if (r.alt) altern(pfad);
    }
    ASSERT_TRUE(zuruecksichern(ablage.file(QStringLiteral("TorvalaSicherung_20260314.ZIP"))));
    for (const auto& r : reste)
        EXPECT_EQ(QFileInfo::exists((r.daten ? u.datenPfad() : u.programmPfad()) + QString::fromLatin1(r.name)), r.bleibt) << r.name;
}


// A link laid under a backup's work name, whether it points at a folder elsewhere or, relative,
// at the client's year archives beside the backup folder: the backup removes the link and nothing
// where it points, however old those files are and even when the folder looks like a work folder
// this computer left behind. Nor does the removal of a real work folder follow a link in it.
TEST_F(Datensicherung, EinVerweisUnterDemArbeitsnamenWirdNichtVerfolgt)
{
    ui::ScriptedScope s;
    TestFolder draussen;
    draussen.write(QStringLiteral("Mietvertrag.pdf"), "Vertrag");
    QDir(draussen.path()).mkdir(QStringLiteral("Unterordner"));
    draussen.write(QStringLiteral("Unterordner/Abrechnung.pdf"), "Abrechnung");
    draussen.write(QStringLiteral("LAUF"), QSysInfo::machineHostName().toUtf8());
    QDir(u.datenPfad()).mkpath(QStringLiteral("Archiv"));
    u.datenOrdner.write(QStringLiteral("Archiv/Jahr2024TORV001.MDB"), "Jahr 2024");
    u.datenOrdner.write(QStringLiteral("Archiv/Jahr2025TORV001.MDB"), "Jahr 2025");
    for (const QString& pfad : {draussen.file(QStringLiteral("Mietvertrag.pdf")), draussen.file(QStringLiteral("Unterordner/Abrechnung.pdf")),
                                draussen.file(QStringLiteral("LAUF")), draussen.file(QStringLiteral("Unterordner")), draussen.path(),
                                u.datenOrdner.file(QStringLiteral("Archiv/Jahr2024TORV001.MDB")),
                                u.datenOrdner.file(QStringLiteral("Archiv/Jahr2025TORV001.MDB")), u.datenOrdner.file(QStringLiteral("Archiv"))})
        altern(pfad);
    // The window's own choice: a folder "Datensicherung" in the data folder.
    const QString sicherung = u.datenPfad() + QStringLiteral("Datensicherung");
    ASSERT_TRUE(QDir().mkpath(sicherung));
    ASSERT_EQ(::symlink(QFile::encodeName(draussen.path()).constData(),
                        QFile::encodeName(sicherung + QStringLiteral("/.TorvalaSicherung-Xy12Ab")).constData()),
              0);
    ASSERT_EQ(::symlink("../Archiv", QFile::encodeName(sicherung + QStringLiteral("/.TorvalaSicherung-abc")).constData()), 0);
    // A work folder this computer left behind goes, a link in it as a link.
    const QString verlassen = sicherung + QStringLiteral("/.TorvalaSicherung-tot");
    ASSERT_TRUE(QDir().mkpath(verlassen));
    u.datenOrdner.write(QStringLiteral("Datensicherung/.TorvalaSicherung-tot/LAUF"), QSysInfo::machineHostName().toUtf8());
    ASSERT_EQ(::symlink(QFile::encodeName(draussen.path()).constData(), QFile::encodeName(verlassen + QStringLiteral("/1.MDB")).constData()),
              0);
    altern(verlassen + QStringLiteral("/LAUF"));
    altern(verlassen);
    QMap<QString, QByteArray> vorher = ordnertausch::eintraege(draussen.path());
    vorher.insert(ordnertausch::eintraege(u.datenPfad() + QStringLiteral("Archiv")));
    ASSERT_EQ(vorher.size(), 6);

    const QString archiv = sicherung + QLatin1Char('/') + SicherungsarchivName(kSatz, Heute());
    QString beschreibung;
    ASSERT_EQ(DatensicherungErstellen(DateisatzAufloesen(dateisatz(), u.datenPfad(), u.programmPfad()), archiv, &beschreibung), 0)
        << beschreibung.toStdString();

    QMap<QString, QByteArray> nachher = ordnertausch::eintraege(draussen.path());
    nachher.insert(ordnertausch::eintraege(u.datenPfad() + QStringLiteral("Archiv")));
    EXPECT_EQ(nachher.keys(), vorher.keys());
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) EXPECT_TRUE(nachher.value(it.key()) == it.value()) << it.key().toStdString();
    EXPECT_EQ(QDir(sicherung).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{SicherungsarchivName(kSatz, Heute())});
    EXPECT_TRUE(planen(archiv));
}

// A colleague on the backup folder renames the run's work folder and lays under its name a link
// to a folder of his, or a folder of his own with links to a file of his under the names the run
// writes, at any step of the run. Nothing is written or removed where the links point; what the
// run wrote is removed from its own folder under its new name; and the run tells the truth:
// swapped the instant the folder was made, before the run opened it, it fails saying so; swapped
// later but before the archive is in place, it fails naming the work folder; either way the day's
// archive stays as it was. Swapped only while it clears up, the archive in place is whole.
TEST_F(Datensicherung, EinVertauschterArbeitsordnerFuehrtBeiKeinemSchrittHinaus)
{
    ui::ScriptedScope s;
    const QList<SicherungsDatei> dateien = DateisatzAufloesen(dateisatz(), u.datenPfad(), u.programmPfad());
    const QString archiv = ablage.file(SicherungsarchivName(kSatz, Heute()));
    int schritte = 0;
    {
        ordnertausch::Tausch zaehlen(-1, QString());
        QString b;
        ASSERT_EQ(DatensicherungErstellen(dateien, archiv, &b), 0) << b.toStdString();
        schritte = zaehlen.schritte();
    }
    ASSERT_GE(schritte, 9);   // made, opened, its lock, two clients, the list, the archive, put in place, cleared
    TestFolder draussen;
    ordnertausch::draussenFuellen(draussen.path());
    const QMap<QString, QByteArray> vorher = ordnertausch::eintraege(draussen.path());
    QList<QStringList> arten{{}};
    if (ordnertausch::fremderBesitzMoeglich())
        arten << QStringList{QStringLiteral("LAUF"), QStringLiteral("1.MDB"), QStringLiteral("2.MDB"), QStringLiteral("TORVALA-SICHERUNG.TXT"),
                             QFileInfo(archiv).fileName()};

    for (const QStringList& namen : std::as_const(arten)) {
        SCOPED_TRACE(namen.isEmpty() ? "Verweis" : "eigener Ordner des Kollegen");
        for (int schritt = 0; schritt < schritte; ++schritt) {
            SCOPED_TRACE(schritt);
            // The archive as it stands before this run: the last step of each case writes a new
            // one, whose time stamps differ from the one before as soon as a second has passed.
            const QByteArray frueher = lesen(archiv);
            ordnertausch::Tausch tausch(schritt, draussen.path(), namen);
            QString beschreibung;
            const int fehler = DatensicherungErstellen(dateien, archiv, &beschreibung);
            ASSERT_FALSE(tausch.verweis().isEmpty());
            EXPECT_EQ(ordnertausch::eintraege(draussen.path()), vorher);
            EXPECT_EQ(ordnertausch::eintraege(tausch.versteckt()), (QMap<QString, QByteArray>{}));
            if (schritt == 0) {
                EXPECT_EQ(fehler, 75);
                EXPECT_EQ(beschreibung, QStringLiteral("Der Arbeitsordner ") + tausch.verweis()
                                            + QStringLiteral(" wurde umbenannt oder ersetzt, kaum dass er angelegt war. Es wurde nichts "
                                                             "geschrieben."));
                EXPECT_TRUE(lesen(archiv) == frueher);
            } else if (schritt + 1 < schritte) {
                EXPECT_EQ(fehler, 75);
                EXPECT_EQ(beschreibung, QStringLiteral("Der Arbeitsordner ") + tausch.verweis()
                                            + QStringLiteral(" wurde während des Laufs umbenannt oder ersetzt. Die Datei wurde deshalb "
                                                             "nicht geschrieben; außerhalb des Arbeitsordners wurde nichts gelöscht."));
                EXPECT_TRUE(lesen(archiv) == frueher);
            } else {
                EXPECT_EQ(fehler, 0) << beschreibung.toStdString();
                EXPECT_TRUE(planen(archiv));
            }
        }
    }
}

// The same as a real race, in a short loop: a watcher swaps each work folder the moment it sees it.
TEST_F(Datensicherung, EinWaechterDerDenArbeitsordnerVertauschtErreichtNichtsDraussen)
{
    ui::ScriptedScope s;
    const QList<SicherungsDatei> dateien = DateisatzAufloesen(dateisatz(), u.datenPfad(), u.programmPfad());
    const QString archiv = ablage.file(SicherungsarchivName(kSatz, Heute()));
    TestFolder draussen;
    ordnertausch::draussenFuellen(draussen.path());
    const QMap<QString, QByteArray> vorher = ordnertausch::eintraege(draussen.path());
    const QByteArray ziel = QFile::encodeName(draussen.path());

    std::atomic<bool> ende{false};
    std::atomic<int> getauscht{0};
    std::thread waechter([&] {
        const QDir ordner(ablage.path());
        while (!ende) {
            for (const QString& n : ordner.entryList({QStringLiteral(".TorvalaSicherung-*")},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
                const QByteArray pfad = QFile::encodeName(ordner.filePath(n));
                const QByteArray versteckt = QFile::encodeName(ordner.filePath(QStringLiteral("versteckt%1").arg(getauscht.load())));
                if (::rename(pfad.constData(), versteckt.constData()) == 0 && ::symlink(ziel.constData(), pfad.constData()) == 0)
                    ++getauscht;
            }
        }
    });
    for (int lauf = 0; lauf < 20 && getauscht < 3; ++lauf) {
        QString beschreibung;
        const int fehler = DatensicherungErstellen(dateien, archiv, &beschreibung);
        // Swapped while it cleared up, the run had its archive in place already.
        if (fehler == 0) {
            EXPECT_TRUE(planen(archiv));
        } else {
            EXPECT_EQ(fehler, 75);
            EXPECT_TRUE(beschreibung.contains(QStringLiteral("umbenannt oder ersetzt"))) << beschreibung.toStdString();
        }
    }
    ende = true;
    waechter.join();

    EXPECT_GE(getauscht, 1);
    EXPECT_EQ(ordnertausch::eintraege(draussen.path()), vorher);
    // The runs' own folders, wherever the watcher put them, hold nothing of theirs.
    for (int i = 0; i < getauscht; ++i)
        EXPECT_EQ(ordnertausch::eintraege(ablage.file(QStringLiteral("versteckt%1").arg(i))), (QMap<QString, QByteArray>{})) << i;
}

namespace {

QStringList g_vermerke;   // the program folder's record at each file put in place

void vermerkMerken(const QString&)
{
    QFile f(programm().ProgrammVerzeichnis + RuecksicherungsProtokollName());
    g_vermerke << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<fehlt>"));
}

} // namespace

// An archive may carry any name under "Programm/": only the backup's file set is restored. A
// restore record in it (which the next start would act on) and a file of another name are
// neither put in place nor unpacked, and both are named; the record of the running restore is
// the one it wrote, from the first file to the last.
TEST_F(Datensicherung, NurDerDateisatzDerSicherungWirdZurueckgesichert)
{
    HauptdatenbankSchliessen();
    TestFolder draussen;
    draussen.write(QStringLiteral("wichtig.txt"), "wichtig");
    const QString gepflanzt = QStringLiteral("Torvala Rücksicherung 2\nRechner: ") + QSysInfo::machineHostName()
                              + QStringLiteral("\nBenutzer: ich\nProgramm: ") + u.programmPfad() + QStringLiteral("\nDaten: ") + u.datenPfad()
                              + QStringLiteral("\nArchiv: x\nDatei: ") + draussen.file(QStringLiteral("wichtig.txt"))
                              + QStringLiteral("\t") + draussen.file(QStringLiteral("fehlt.NEU")) + QStringLiteral("\t\n");
    const QString archiv = archivBauen(
        ablage,
        {{QStringLiteral("Daten/TORV002.MDB"), lesen(u.datenPfad() + QStringLiteral("TORV002.MDB"))},
         {QStringLiteral("Programm/Bericht1.LST"), "aus der Sicherung"},
         {QStringLiteral("Programm/TORVALA.RUECKSICHERUNG"), gepflanzt.toUtf8()},
         {QStringLiteral("Programm/torvala"), "\x7f" "ELF"},
         {QStringLiteral("Daten/AUSGABE.MDB"), lesen(u.datenPfad() + QStringLiteral("TORV002.MDB"))}},
        {QStringLiteral("Daten/TORV002.MDB"), QStringLiteral("Programm/Bericht1.LST"), QStringLiteral("Programm/TORVALA.RUECKSICHERUNG"),
         QStringLiteral("Programm/torvala"), QStringLiteral("Daten/AUSGABE.MDB")});
    const auto plan = planen(archiv);
    ASSERT_TRUE(plan);
    QStringList ziele;
    for (const auto& d : plan->dateien) ziele << d.ziel;
    EXPECT_EQ(ziele, (QStringList{u.datenPfad() + QStringLiteral("TORV002.MDB"), u.programmPfad() + QStringLiteral("Bericht1.LST")}));
    EXPECT_EQ(plan->ausgelassen,
              (QStringList{"Daten/AUSGABE.MDB", "Programm/TORVALA.RUECKSICHERUNG", "Programm/torvala"}));
    EXPECT_EQ(RuecksicherungAusgelassenText(*plan), QStringLiteral("\r\rNicht zurückgesichert, da sie zu keiner Datensicherung gehören:\r"
                                                                   "Daten/AUSGABE.MDB\rProgramm/TORVALA.RUECKSICHERUNG\rProgramm/torvala"));

    ui::ScriptedScope s;
    programm().ProgrammVerzeichnis = u.programmPfad();
    g_vermerke.clear();
    RuecksicherungHaken = vermerkMerken;
    const auto ersetzt = RuecksicherungAusfuehren(archiv, *plan, u.datenPfad(), u.programmPfad() + QStringLiteral("TORVALA.INI"));
    RuecksicherungHaken = nullptr;
    ASSERT_TRUE(ersetzt) << s->texte().join(u'|').toStdString();
    EXPECT_EQ(ersetzt->size(), 2);
    EXPECT_EQ(g_vermerke.size(), 2);
    for (const QString& v : g_vermerke) {
        EXPECT_TRUE(v.startsWith(QStringLiteral("Torvala Rücksicherung 2\n"))) << v.toStdString();
        EXPECT_TRUE(v.contains(QStringLiteral("\nArchiv: ") + archiv + u'\n')) << v.toStdString();
        EXPECT_FALSE(v.contains(draussen.path())) << v.toStdString();
    }
    for (const char* n : {"TORVALA.RUECKSICHERUNG", "TORVALA.RUECKSICHERUNG.NEU", "TORVALA.RUECKSICHERUNG.ALT", "torvala", "torvala.NEU"})
        EXPECT_FALSE(QFileInfo::exists(u.programmPfad() + QString::fromLatin1(n))) << n;
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("AUSGABE.MDB")));
    EXPECT_EQ(lesen(u.programmPfad() + QStringLiteral("Bericht1.LST")), QByteArray("aus der Sicherung"));
    EXPECT_EQ(draussen.read(QStringLiteral("wichtig.txt")), QByteArray("wichtig"));
}

namespace {

void vermerkToeten() { ::raise(SIGKILL); }

} // namespace

// A restore killed between writing the data folder's record and the program folder's: nothing
// was replaced. The next start of the workstation that wrote it recognises its lone record,
// takes it and the unpacked files away, says that the restore had not begun, and opens the
// clients; until then no other workstation opens one.
TEST_F(Datensicherung, EinZwischenDenVermerkenAbgebrocheneRuecksicherungSperrtNicht)
{
    ui::ScriptedScope s;
    const QString archiv = sichern();
    HauptdatenbankSchliessen();
    u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Danach')"));
    u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "geändert");
    QDir(u.programmPfad()).mkpath(QStringLiteral("Grafik"));
    u.programmOrdner.write(QStringLiteral("Grafik/Fehler.ico"), "ico");
    INISchreiben(kApp, QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0"));
    INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), u.datenPfad());
    INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), 1);
    const QMap<QString, QByteArray> vorher = stand();
    const auto plan = planen(archiv);
    ASSERT_TRUE(plan);

    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        RuecksicherungsVermerkHaken = vermerkToeten;
        RuecksicherungAusfuehren(archiv, *plan, u.datenPfad(), u.programmPfad() + QStringLiteral("TORVALA.INI"));
        ::_exit(3);   // the hook was not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_TRUE(QFileInfo::exists(u.datenPfad() + RuecksicherungsProtokollName()));
    ASSERT_FALSE(QFileInfo::exists(u.programmPfad() + RuecksicherungsProtokollName()));
    ASSERT_FALSE(entpacktWartend(u.datenPfad(), QStringLiteral("TORV001.MDB")).isEmpty());

    // Another workstation meanwhile opens no client.
    bool ok = true;
    MandantOeffnen(2, ok);
    EXPECT_FALSE(ok);
    s->clear();

    struct : StartFenster {
    } fenster;
    kernZuruecksetzen();
    const bool gestartet = Main(fenster, u.programmOrdner.path(), QString());
    einzelInstanzFreigeben();
    ASSERT_TRUE(gestartet) << s->texte().join(u'|').toStdString();
    ASSERT_EQ(s->texte().size(), 1) << s->texte().join(u'|').toStdString();
    EXPECT_EQ(s->texte()[0], QStringLiteral("Die Rücksicherung aller Mandanten aus der Datensicherung\r") + archiv
                                 + QStringLiteral("\rwurde beim letzten Programmlauf abgebrochen, bevor sie begonnen hatte.\r\rEs wurde "
                                                  "nichts ersetzt: alle Dateien haben den Stand vor der Rücksicherung."));
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_EQ(konten(QStringLiteral("TORV001.MDB")), (QStringList{"1200", "1400"}));
    HauptdatenbankSchliessen();
    // Every file as before: nothing replaced, nothing of the run left over.
    QMap<QString, QByteArray> nachher = stand();
    nachher.removeIf([&](const auto& e) { return e.key().startsWith(u.datenPfad() + QStringLiteral("TORV001.")) || e.key().endsWith(QStringLiteral("TORVALA.INI")); });
    QMap<QString, QByteArray> erwartet = vorher;
    erwartet.removeIf([&](const auto& e) { return e.key().startsWith(u.datenPfad() + QStringLiteral("TORV001.")) || e.key().endsWith(QStringLiteral("TORVALA.INI")); });
    EXPECT_EQ(nachher.keys(), erwartet.keys());
    for (auto it = erwartet.cbegin(); it != erwartet.cend(); ++it) EXPECT_TRUE(nachher.value(it.key()) == it.value()) << it.key().toStdString();
    EXPECT_EQ(QDir(u.datenPfad()).entryList({QStringLiteral("TORV001.*")}, QDir::Files), QStringList{"TORV001.MDB"});
    EXPECT_TRUE(DatenordnerFrei(u.datenPfad()));
}

// Whoever may write the shared data folder may lay links under the names a restore writes to, pointing
// out of it. A restore writes through none of them: nothing appears where they point, and every
// file restored is a file of its own in its folder.
TEST_F(Datensicherung, VerweiseUnterDenNamenDerRuecksicherungFuehrenNichtHinaus)
{
    ui::ScriptedScope s;
    const QString archiv = sichern();
    HauptdatenbankSchliessen();
    TestFolder draussen;
    const struct {
        QString ordner;
        const char* name;
    } verweise[] = {
        {u.datenPfad(), "TORV002.MDB.NEU"},        // the client's unpacked copy
        {u.datenPfad(), "TORVALA.RUECKSICHERUNG"}, // the record that bars the other workstations
        {u.programmPfad(), "Bericht1.LST.NEU"},
        {u.programmPfad(), "Bericht1.LST.ALT"},    // where the replaced file is kept
    };
    for (const auto& v : verweise)
        ASSERT_EQ(::symlink(QFile::encodeName(draussen.file(QString::fromLatin1(v.name))).constData(),
                            QFile::encodeName(v.ordner + QString::fromLatin1(v.name)).constData()),
                  0);

    const auto ersetzt = zuruecksichern(archiv);
    ASSERT_TRUE(ersetzt) << s->texte().join(u'|').toStdString();
    EXPECT_EQ(QDir(draussen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    for (const QString& datei : {u.datenPfad() + QStringLiteral("TORV002.MDB"), u.programmPfad() + QStringLiteral("Bericht1.LST")}) {
        EXPECT_TRUE(QFileInfo(datei).isFile()) << datei.toStdString();
        EXPECT_FALSE(QFileInfo(datei).isSymLink()) << datei.toStdString();
    }
    EXPECT_EQ(konten(QStringLiteral("TORV002.MDB")), QStringList{"1000"});
    EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht1.LST")), QByteArray("[Liste]\nText=Bericht\n"));
    EXPECT_TRUE(DatenordnerFrei(u.datenPfad()));
}

namespace {

// What a case works with: the fixture's folders, a folder outside both, and a backup of them with
// its plan.
struct Restelage {
    const MandantUmgebung& u;
    TestFolder& draussen;
    QString archiv;
    Ruecksicherungsplan plan;
};

// A run cut short, or a link laid in the way of one, and the run after it.
struct Restefall {
    const char* name;
    void (*vorher)(Restelage&);
    // Whether the run did its work.
    bool (*danach)(Restelage&);
    bool gelingt;
    const char* meldung;      // part of the run's last message
    const char* bleibt;       // a work file it must leave, in the data folder
};

// A restore of a daily copy of client 1 (open) killed between keeping the client and replacing it.
void tagesruecksicherungToeten()
{
    programm().ProgrammOptionen.ErweitertesSicherheitskonzept = true;
    TagessicherungErstellen();
    const auto kopien = SicherheitskopienLesen(programm().DatenVerzeichnis, mandant().MandantDatei);
    ASSERT_EQ(kopien.size(), 1u);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        ui::ScriptedScope s;
        s->antworten = {ui::vbYes};
        db::detail::ersetzenHaken = [](int schritt) {
            if (schritt == 1) ::raise(SIGKILL);
        };
        SicherheitskopieZuruecksetzen(kopien.front());
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

bool tagesruecksicherung()
{
    ui::ScriptedScope s;
    s->antworten = {ui::vbYes};
    return SicherheitskopieZuruecksetzen(SicherheitskopienLesen(programm().DatenVerzeichnis, mandant().MandantDatei).front());
}

const Restefall kRestefaelle[] = {
    // Killed while the unpacked client's companions, laid by reading it, were cleared: the start
    // finishes the restore and clears them too.
    {"RuecksicherungImAufraeumenDesEntpackten",
     [](Restelage& l) {
         HauptdatenbankSchliessen();
         // The settings file names the data folder, as at every start after the first.
         INISchreiben(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), l.u.datenPfad());
         g_toetenNach = QStringLiteral("TORV001.MDB");
         const pid_t kind = ::fork();
         ASSERT_GE(kind, 0);
         if (kind == 0) {
             ui::ScriptedScope s;
             RuecksicherungHaken = toeten;
             RuecksicherungAusfuehren(l.archiv, l.plan, l.u.datenPfad(), l.u.programmPfad() + QStringLiteral("TORVALA.INI"));
             ::_exit(3);
         }
         int status = 0;
         ASSERT_EQ(::waitpid(kind, &status, 0), kind);
         ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
         const QString wartet = entpacktWartend(l.u.datenPfad(), QStringLiteral("TORV002.MDB"));
         ASSERT_FALSE(wartet.isEmpty());
         for (const char* rest : {"-wal", "-shm"}) {
             QFile f(wartet + QLatin1String(rest));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }
     },
     [](Restelage& l) {
         RuecksicherungsRestErledigen(l.u.programmPfad());
         return !QFileInfo::exists(l.u.programmPfad() + RuecksicherungsProtokollName());
     },
     true, "Sie wurde jetzt abgeschlossen", nullptr},
    // Killed after keeping the client, before replacing it, and once earlier while copying the
    // kept file: the next restore of a daily copy clears both.
    {"TagesruecksicherungAbgebrochen",
     [](Restelage& l) {
         tagesruecksicherungToeten();
         ASSERT_FALSE(wartend(l.u.datenPfad(), QStringLiteral(".RueckTORV001.MDB-"), QStringLiteral("RueckTORV001.MDB")).isEmpty());
         // and what earlier versions left under their work names
         l.u.datenOrdner.write(QStringLiteral("RueckTORV001.MDB"), "entpackt");
         l.u.datenOrdner.write(QStringLiteral("TORV001_20260313.SIK.tmp"), "halb kopiert");
     },
     [](Restelage&) { return tagesruecksicherung(); }, true, nullptr, nullptr},
    // Never restored again: the client's next opening clears what is a day old. A fresh work file
    // may be a restore going on at another workstation.
    {"TagesruecksicherungVerlassen",
     [](Restelage& l) {
         tagesruecksicherungToeten();
         const QString wartet = wartend(l.u.datenPfad(), QStringLiteral(".RueckTORV001.MDB-"), QStringLiteral("RueckTORV001.MDB"));
         ASSERT_FALSE(wartet.isEmpty());
         altern(wartet);
         altern(QFileInfo(wartet).absolutePath());
         altern(l.u.datenOrdner.write(QStringLiteral("RueckTORV001.MDB-wal"), QByteArray()));
         altern(l.u.datenOrdner.write(QStringLiteral("TORV001_20260310.SIK.tmp"), "halb kopiert"));
         l.u.datenOrdner.write(QStringLiteral("TORV001_20260314_2.SIK.tmp"), "wird kopiert");
     },
     [](Restelage&) { return HauptdatenbankOeffnen(); }, true, nullptr, "TORV001_20260314_2.SIK.tmp"},
    // A link under the work name of a daily-copy restore, pointing nowhere yet: the copy is
    // unpacked beside the client, not where the link points.
    {"TagesruecksicherungArbeitsnameIstEinVerweis",
     [](Restelage& l) {
         programm().ProgrammOptionen.ErweitertesSicherheitskonzept = true;
         TagessicherungErstellen();
         ASSERT_EQ(::symlink(QFile::encodeName(l.draussen.file(QStringLiteral("kopie.MDB"))).constData(),
                             QFile::encodeName(l.u.datenPfad() + QStringLiteral("RueckTORV001.MDB")).constData()),
                   0);
     },
     [](Restelage& l) {
         const bool gelungen = tagesruecksicherung();
         EXPECT_FALSE(QFileInfo(l.u.datenPfad() + QStringLiteral("TORV001.MDB")).isSymLink());
         return gelungen;
     },
     true, nullptr, nullptr},
    // The letter previews' folder is a link out of the program folder: the restore refuses before
    // it unpacks anything, naming it, and writes nothing where it points.
    {"HistorieIstEinVerweis",
     [](Restelage& l) {
         HauptdatenbankSchliessen();
         ASSERT_TRUE(QDir(l.u.programmPfad() + QStringLiteral("Historie")).removeRecursively());
         QDir(l.draussen.path()).mkdir(QStringLiteral("Historie"));
         l.draussen.write(QStringLiteral("Historie/H20260301.LL"), "woanders");
         ASSERT_EQ(::symlink(QFile::encodeName(l.draussen.file(QStringLiteral("Historie"))).constData(),
                             QFile::encodeName(l.u.programmPfad() + QStringLiteral("Historie")).constData()),
                   0);
     },
     [](Restelage& l) {
         return RuecksicherungAusfuehren(l.archiv, l.plan, l.u.datenPfad(), l.u.programmPfad() + QStringLiteral("TORVALA.INI"))
             .has_value();
     },
     false, "ist ein Verweis auf einen anderen Ordner. Die Rücksicherung schreibt durch keinen Verweis hindurch.", nullptr},
};

void PrintTo(const Restefall& f, std::ostream* os) { *os << f.name; }

class ResteAbgebrochenerLaeufe : public Datensicherung, public ::testing::WithParamInterface<Restefall> {};

} // namespace

// After the run that follows, nothing that a run works with is left in either folder beyond what
// may still be in use, and nothing appeared or changed outside them.
TEST_P(ResteAbgebrochenerLaeufe, SindNachDemNaechstenLaufFort)
{
    const Restefall& fall = GetParam();
    TestFolder draussen;
    const QString archiv = sichern();
    const auto plan = planen(archiv);
    ASSERT_TRUE(plan);
    Restelage lage{u, draussen, archiv, *plan};
    fall.vorher(lage);
    if (HasFatalFailure()) return;
    const auto inhalt = [](const QString& ordner) {
        QMap<QString, QByteArray> m;
        QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString datei = it.next();
            m.insert(datei, lesen(datei));
        }
        return m;
    };
    const QMap<QString, QByteArray> dort = inhalt(draussen.path());

    ui::ScriptedScope s;
    EXPECT_EQ(fall.danach(lage), fall.gelingt) << s->texte().join(u'|').toStdString();
    if (fall.meldung) {
        ASSERT_FALSE(s->texte().isEmpty());
        EXPECT_TRUE(s->texte().last().contains(QString::fromUtf8(fall.meldung))) << s->texte().last().toStdString();
    }
    static const QRegularExpression arbeitsdatei(
        QStringLiteral("^Rueck|^TORVALA\\.RUECKSICHERUNG|\\.(NEU|ALT)\\d*(-wal|-shm|-journal)?$|\\.tmp$"));
    QStringList uebrig;
    for (const QString& ordner : {u.datenPfad(), u.programmPfad()}) {
        QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (arbeitsdatei.match(name).hasMatch()) uebrig << name;
        }
    }
    EXPECT_EQ(uebrig, fall.bleibt ? QStringList{QString::fromLatin1(fall.bleibt)} : QStringList());
    EXPECT_EQ(inhalt(draussen.path()), dort);
}

INSTANTIATE_TEST_SUITE_P(Faelle, ResteAbgebrochenerLaeufe, ::testing::ValuesIn(kRestefaelle),
                         [](const auto& info) { return std::string(info.param.name); });
