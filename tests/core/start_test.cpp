#include "core/einstellungsdatei.h"
#include "core/fensterhilfen.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "core/start.h"
#include "mandant_umgebung.h"
#include "platform/db/ablage.h"
#include "platform/db/integritaet.h"
#include "platform/db/workspace.h"
#include "platform/ini/profil.h"
#include "platform/instanz/einzelinstanz.h"
#include "platform/meldung/meldung.h"
#include "support/kollege.h"
#include "support/ordnertausch.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QSysInfo>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNichtGeoeffnet = QStringLiteral("Leider konnte keine Mandanten-Datenbank geöffnet werden!\rBitte das System oder die Installation prüfen u. erneut starten.");

QString anstelle(int nr)
{
    return QStringLiteral("Anstelle des zuletzt benutzten Mandanten wurde der Mandant-Nr: %1 aktiviert!").arg(nr);
}

class FensterAttrappe : public StartFenster {
public:
    QStringList ablauf;
    FensterStatus status;
    std::function<void()> splashGeschlossen;   // what happens elsewhere meanwhile
    void splashZeigen() override { ablauf << "splash"; }
    void splashSchliessen() override
    {
        ablauf << "splash zu";
        if (splashGeschlossen) splashGeschlossen();
    }
    void hauptfensterZeigen(const FensterStatus& s) override
    {
        status = s;
        ablauf << "fenster";
    }
    void setTitel(const QString& t) override { ablauf << t; }
    void updatePruefen() override { ablauf << "update"; }
};

// A program folder with graphics and the sample, and a data folder; TORVALA.INI as given.
class Start : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(u.programmOrdner.path()).mkdir(QStringLiteral("Grafik"));
        u.programmOrdner.write(QStringLiteral("Grafik/Fehler.ico"), "ico");
        u.beispielAnlegen();
    }
    void ini(const QString& abschnitt, const QString& schluessel, const QString& wert)
    {
        ASSERT_TRUE(ini::schreiben(u.programmPfad() + QStringLiteral("TORVALA.INI"), abschnitt, schluessel, wert));
    }
    // Not the first start: the main window has saved its state.
    void schonGestartet(const QString& datenlaufwerk = QString())
    {
        ini(QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0"));
        if (!datenlaufwerk.isNull()) ini(QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), datenlaufwerk);
    }
    bool starten(const QString& kommandozeile = QString())
    {
        kernZuruecksetzen();
        return Main(fenster, u.programmOrdner.path(), kommandozeile);
    }
    MandantUmgebung u;
    FensterAttrappe fenster;
    ui::ScriptedScope s;
};

} // namespace

TEST(ProgrammOptionen, VorgabenOhneEinstellungsdatei)
{
    TestFolder prog;
    kernZuruecksetzen();
    programm().ProgrammVerzeichnis = prog.path() + QLatin1Char('/');
    setTorvalaIniPfad(prog.file(QStringLiteral("TORVALA.INI")));
    ProgrammOptionenLesen();
    const auto& o = programm().ProgrammOptionen;
    EXPECT_TRUE(o.ChildState);
    EXPECT_FALSE(o.ErweiterteBuchstabensuche);
    const bool kopierfelder[11] = {true, false, true, false, true, false, false, false, false, true, false};
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(o.BuchungsMaskeKopierfeld[i], kopierfelder[i]) << i;
    EXPECT_TRUE(o.NeuEingabeFortsetzen);
    EXPECT_TRUE(o.AbrechnungenMehrfachAufrufbar);
    EXPECT_FALSE(o.ErweitertesSicherheitskonzept);
    EXPECT_EQ(o.SicherheitskopieTage, 30);
    EXPECT_EQ(o.MaximalZeilenSuchlisten, 15);
    EXPECT_FLOAT_EQ(o.MaximalBreiteSuchlisten, 0.8f);
    EXPECT_EQ(o.IconHauptToolbarTextanzeige, 4);
    EXPECT_TRUE(o.IconFensterToolbarKlein);
    EXPECT_EQ(o.VideoleisteFarbeHintergrund, 16711680);
    EXPECT_EQ(o.VideoleisteFarbeText, 16777215);
    EXPECT_EQ(programm().ProgrammSchrift.Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(programm().ProgrammSchrift.Groesse, 10.0);
    EXPECT_FALSE(programm().ProgrammSchrift.Fett);
    kernZuruecksetzen();
}

TEST(ProgrammOptionen, UmwandlungenUndBereiche)
{
    TestFolder prog;
    kernZuruecksetzen();
    programm().ProgrammVerzeichnis = prog.path() + QLatin1Char('/');
    setTorvalaIniPfad(prog.file(QStringLiteral("TORVALA.INI")));
    const QString datei = prog.file(QStringLiteral("TORVALA.INI"));
    struct Eintrag {
        const char* abschnitt;
        const char* schluessel;
        const char* wert;
    } eintraege[] = {
        {"FensterStatus", "Child State", "0"},
        {"AlleMandanten", "LöschsperreStammdaten", "Wahr"},
        {"AlleMandanten", "EAFormat", "2"},
        {"AlleMandanten", "KontenSaldoAnzeige", "unlesbar"},   // initial value, not the default
        {"AlleMandanten", "SicherheitskopieTage", "x"},
        {"AlleMandanten", "MaximalZeilenSuchlisten", "99999"},   // beyond 16 bits
        {"AlleMandanten", "MaximalBreiteSuchlisten", "50"},
        {"AlleMandanten", "BuchungsMaskeKopierfeld1", "-1"},
        {"AlleMandanten", "BuchungsMaskeKopierfeld0", "0"},
        {"AlleMandanten", "VideoleisteFarbeText", "255"},
        {"AlleMandanten", "Schriftart", ""},
        {"AlleMandanten", "Schriftpoint", "31"},
        {"AlleMandanten", "SymbolleistenSchriftart", "Arial"},
        {"AlleMandanten", "SymbolleistenSchriftpoint", "21"},
    };
    for (const auto& e : eintraege)
        ASSERT_TRUE(ini::schreiben(datei, QString::fromUtf8(e.abschnitt), QString::fromUtf8(e.schluessel), QString::fromUtf8(e.wert)));
    ProgrammOptionenLesen();
    const auto& o = programm().ProgrammOptionen;
    EXPECT_FALSE(o.ChildState);
    EXPECT_TRUE(o.LoeschsperreStammdaten);
    EXPECT_EQ(o.EAFormat, 2);
    EXPECT_FALSE(o.KontenSaldoAnzeige);
    EXPECT_EQ(o.SicherheitskopieTage, 0);
    EXPECT_EQ(o.MaximalZeilenSuchlisten, 0);
    EXPECT_FLOAT_EQ(o.MaximalBreiteSuchlisten, 0.5f);
    EXPECT_TRUE(o.BuchungsMaskeKopierfeld[1]);
    EXPECT_FALSE(o.BuchungsMaskeKopierfeld[0]);
    EXPECT_EQ(o.VideoleisteFarbeText, 255);
    EXPECT_EQ(programm().ProgrammSchrift.Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(programm().ProgrammSchrift.Groesse, 10.0);
    EXPECT_EQ(programm().SymbolleistenSchrift.Name, QStringLiteral("Arial"));
    EXPECT_EQ(programm().SymbolleistenSchrift.Groesse, 10.0);

    // The bounds themselves stay.
    ASSERT_TRUE(ini::schreiben(datei, QStringLiteral("AlleMandanten"), QStringLiteral("Schriftpoint"), QStringLiteral("30")));
    ASSERT_TRUE(ini::schreiben(datei, QStringLiteral("AlleMandanten"), QStringLiteral("SymbolleistenSchriftpoint"), QStringLiteral("4")));
    ProgrammOptionenLesen();
    EXPECT_EQ(programm().ProgrammSchrift.Groesse, 30.0);
    EXPECT_EQ(programm().SymbolleistenSchrift.Groesse, 4.0);

    // The main window reaches the options by their keys.
    EXPECT_EQ(ProgrammOptionWert(QStringLiteral("VariableFontGröße")), QVariant(false));
    ASSERT_TRUE(ProgrammOptionSetzen(QStringLiteral("variablefontgröße"), true));
    EXPECT_TRUE(programm().ProgrammOptionen.VariableFontGroesse);
    EXPECT_EQ(ProgrammOptionWert(QStringLiteral("SicherheitskopieTage")), QVariant(0));
    EXPECT_FALSE(ProgrammOptionWert(QStringLiteral("Unbekannt")).isValid());
    kernZuruecksetzen();
}

TEST(Kommandozeile, Schalter)
{
    struct Fall {
        const char* text;
        std::optional<int> nr;
        bool nomulti, nosatzsperre;
    } faelle[] = {
        {"", std::nullopt, false, false},
        {"/NR:7/NOSATZSPERRE", 7, false, true},
        {"/nr:7", 7, false, false},
        {"/XNR:7", 7, false, false},
        {"/NR:12000", 12000, false, false},
        {"NR:7", 7, false, false},   // the part before the first "/" counts too
        {"NOMULTI", std::nullopt, true, false},
        {" /nomulti / NR: 3 ", 3, true, false},
        {"/NR:NOMULTI", 0, false, false},       // first match wins
        {"/anderes", std::nullopt, false, false},
        // A number the client numbers cannot hold leaves the wish as it was.
        {"/NR:1e400", std::nullopt, false, false},
        {"/NR:70000/NOMULTI", std::nullopt, true, false},
    };
    for (const auto& f : faelle) {
        const Kommandozeile k = KommandozeileLesen(QString::fromUtf8(f.text));
        EXPECT_EQ(k.nummer, f.nr) << f.text;
        EXPECT_EQ(k.nomulti, f.nomulti) << f.text;
        EXPECT_EQ(k.nosatzsperre, f.nosatzsperre) << f.text;
    }
}

TEST_F(Start, ErsterStartKopiertDasBeispiel)
{
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_EQ(programm().DatenVerzeichnis, u.programmPfad());
    EXPECT_TRUE(QFileInfo::exists(u.programmPfad() + QStringLiteral("TORV000.MDB")));
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Beispiel"));   // the sample's rows, not emptied
    EXPECT_TRUE(s->texte().isEmpty());
    EXPECT_EQ(fenster.ablauf, (QStringList{"splash", "fenster", "splash zu", "Torvala 2.0", "update"}));
    EXPECT_EQ(s->statusTexte.first(), QStringLiteral("Aktuelle Mandanten-Daten werden eingelesen! Bitte warten..."));
    EXPECT_EQ(s->statusTexte.last(), QString());
    EXPECT_EQ(s->hourglassDepth, 0);
    EXPECT_TRUE(mandantenliste().MandantenlisteVeraltet);
    EXPECT_EQ(programm().SatzsperreModus, 2);
    EXPECT_FALSE(programm().ExklusivOeffnen);
    EXPECT_EQ(programm().OPSollArtenSQL, QStringLiteral("'KRN', 'LRZ', 'KGZ', 'LGN', 'LAN', 'KAZ'"));
    EXPECT_EQ(programm().KontoartFilter[1], QStringLiteral("Kontoart IN('B', 'A', 'E', 'S')"));
    // The helpers see the open client.
    EXPECT_FALSE(fensterhilfenZustand().GeschaeftsjahrAbweichend());
}

// The sample is installed read-only for the group; the client made from it is a new client file.
TEST_F(Start, ErsterStartTeiltDenMandantenMitDerGruppe)
{
    const QString beispiel = u.programmPfad() + QStringLiteral("BeispielTorvala.MDB");
    ASSERT_TRUE(QFile::setPermissions(beispiel, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(starten());
    const QFile::Permissions r = QFileInfo(u.programmPfad() + QStringLiteral("TORV000.MDB")).permissions();
    EXPECT_TRUE(r.testFlag(QFile::WriteGroup));
    EXPECT_TRUE(r.testFlag(QFile::ReadGroup));
}

// The sample lies in the program folder the office shares. Replaced by a colleague's link (to a
// database of his) or pipe, it is not made the first client: nothing of his is copied into the
// data folder as a client, and the start does not wait on the pipe.
TEST_F(Start, ErsterStartNimmtNurDasBeispielSelbst)
{
    const QString beispiel = u.programmPfad() + QStringLiteral("BeispielTorvala.MDB");
    const QByteArray b = QFile::encodeName(beispiel);
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "Pipe" : "Verweis");
        TestFolder draussen;
        const QString seine = draussen.file(QStringLiteral("Kasse.mdb"));
        if (!QFileInfo::exists(u.programmPfad() + QStringLiteral("Beispiel.bak"))) {
            ASSERT_EQ(::rename(b.constData(), QFile::encodeName(u.programmPfad() + QStringLiteral("Beispiel.bak")).constData()), 0);
        }
        ASSERT_TRUE(QFile::copy(u.programmPfad() + QStringLiteral("Beispiel.bak"), seine));
        ASSERT_EQ(pipe ? ::mkfifo(b.constData(), 0666) : ::symlink(QFile::encodeName(seine).constData(), b.constData()), 0);
        const auto vorher = ordnertausch::eintraege(draussen.path());
        kollege::Pipenwache wache(beispiel);
        starten();
        wache.beenden();
        EXPECT_FALSE(wache.hing());
        HauptdatenbankSchliessen();
        EXPECT_EQ(ordnertausch::eintraege(draussen.path()), vorher);
        EXPECT_EQ(QDir(u.programmPfad()).entryList({QStringLiteral("TORV*.MDB")}, QDir::AllEntries | QDir::System), QStringList());
        ASSERT_EQ(::unlink(b.constData()), 0);
        QFile::remove(u.programmPfad() + QStringLiteral("TORVALA.INI"));
    }
}

// The state is written with the copy: a run that ends abnormally after it does not make the
// next start a first start again.
TEST_F(Start, ErsterStartGeschiehtNurEinmal)
{
    ASSERT_TRUE(starten());
    EXPECT_EQ(ini::lesen(u.programmPfad() + QStringLiteral("TORVALA.INI"), QStringLiteral("FensterStatus"), QStringLiteral("State"), QString()),
              QStringLiteral("0"));
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_FALSE(QFileInfo::exists(u.programmPfad() + QStringLiteral("TORV001.MDB")));
    EXPECT_TRUE(s->texte().isEmpty());
}

// A settings file a colleague replaced by something that cannot be read or written as itself (a
// link to a file of his, a pipe, a link to a device, a folder, a file of a gigabyte) keeps no
// state, but it is no first start: the sample is not copied into a new client beside the one
// there, neither now nor at the next start.
TEST_F(Start, EineUnlesbareEinstellungsdateiIstKeinErsterStart)
{
    const QString ini = u.programmPfad() + QStringLiteral("TORVALA.INI");
    const QByteArray n = QFile::encodeName(ini);
    TestFolder draussen;
    const QString seine = draussen.write(QStringLiteral("seine.txt"), "[Kollege]\nNotiz=ja\n");
    ASSERT_TRUE(QFile::copy(u.programmPfad() + QStringLiteral("BeispielTorvala.MDB"), u.programmPfad() + QStringLiteral("TORV000.MDB")));
    enum class Liegt { Verweis, Pipe, Geraet, Ordner, Riesig };
    for (const Liegt liegt : {Liegt::Verweis, Liegt::Pipe, Liegt::Geraet, Liegt::Ordner, Liegt::Riesig}) {
        SCOPED_TRACE(int(liegt));
        switch (liegt) {
        case Liegt::Verweis: ASSERT_EQ(::symlink(QFile::encodeName(seine).constData(), n.constData()), 0); break;
        case Liegt::Pipe: ASSERT_EQ(::mkfifo(n.constData(), 0666), 0); break;
        case Liegt::Geraet: ASSERT_EQ(::symlink("/dev/zero", n.constData()), 0); break;
        case Liegt::Ordner: ASSERT_TRUE(QDir().mkdir(ini)); break;
        case Liegt::Riesig: {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(qint64(1) << 30));
            break;
        }
        }
        for (int start = 0; start < 2; ++start) {
            s->clear();
            ASSERT_TRUE(starten());
            EXPECT_EQ(mandant().AktuelleMandantNr, 0);
            EXPECT_TRUE(s->texte().isEmpty()) << s->texte().join(u'|').toStdString();
            HauptdatenbankSchliessen();
        }
        EXPECT_EQ(QDir(u.programmPfad()).entryList({QStringLiteral("TORV*.MDB")}, QDir::AllEntries | QDir::System),
                  QStringList{QStringLiteral("TORV000.MDB")});
        if (liegt == Liegt::Ordner) ASSERT_TRUE(QDir().rmdir(ini));
        else ASSERT_EQ(::unlink(n.constData()), 0);
    }
    EXPECT_EQ(draussen.read(QStringLiteral("seine.txt")), QByteArray("[Kollege]\nNotiz=ja\n"));
}

// Damaged numbers in the settings file and on the command line count as missing.
TEST_F(Start, BeschaedigteZahlenNehmenIhreVorgabe)
{
    schonGestartet(u.datenPfad());
    u.mandantAnlegen(2);
    for (const char* k : {"Top", "Left", "Height", "Width"})
        ini(QStringLiteral("FensterStatus"), QString::fromLatin1(k), QStringLiteral("1e400"));
    ini(QStringLiteral("FensterStatus"), QStringLiteral("Width"), QStringLiteral("-1e400"));
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("2"));
    ASSERT_TRUE(starten(QStringLiteral("/NR:1e400")));
    EXPECT_FALSE(fenster.status.top.has_value());
    EXPECT_FALSE(fenster.status.left.has_value());
    EXPECT_FALSE(fenster.status.height.has_value());
    EXPECT_FALSE(fenster.status.width.has_value());
    EXPECT_EQ(mandant().AktuelleMandantNr, 2);
    EXPECT_TRUE(s->texte().isEmpty()) << s->texte().join(u'|').toStdString();
}

TEST_F(Start, ErsterStartMitVorhandenemMandanten)
{
    QFile::copy(u.programmPfad() + QStringLiteral("BeispielTorvala.MDB"), u.programmPfad() + QStringLiteral("TORV000.MDB"));
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_TRUE(s->texte().isEmpty());
}

TEST_F(Start, FehlenderLetzterMandantWeichtAus)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("5"));
    u.mandantAnlegen(2);
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 2);
    ASSERT_EQ(s->texte().size(), 2);
    EXPECT_TRUE(s->texte()[0].startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: 5\r")));
    EXPECT_TRUE(s->texte()[0].endsWith(QStringLiteral("nicht vorhanden ist!\r\rBitte wählen Sie einen anderen vorhandenen Mandanten aus.")));
    EXPECT_EQ(s->texte()[1], anstelle(2));
}

// A copy of a client file made in the file manager names no client: the start passes it over
// instead of trying the number its name begins with, whose own file is not there.
TEST_F(Start, EineKopieNebenDenMandantenWirdNichtGeoeffnet)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("5"));
    u.mandantAnlegen(1, 2019, QStringLiteral("Alte Kopie"));
    ASSERT_TRUE(QFile::rename(u.datenPfad() + QStringLiteral("TORV001.MDB"), u.datenPfad() + QStringLiteral("TORV001 - Kopie.MDB")));
    u.mandantAnlegen(2);
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 2);
    const QStringList t = s->texte();
    ASSERT_EQ(t.size(), 2) << t.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: 5\r")));
    EXPECT_EQ(t[1], anstelle(2));
}

// A data folder holding only a copy holds no client: the start makes client 0 beside it, as a
// change to that folder does, instead of ending as if a client there could not be opened.
TEST_F(Start, NurEineKopieImDatenordnerErzeugtMandantNull)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    u.mandantAnlegen(1, 2019, QStringLiteral("Alte Kopie"));
    const QString kopie = QStringLiteral("TORV001 - Kopie.MDB");
    ASSERT_TRUE(QFile::rename(u.datenPfad() + QStringLiteral("TORV001.MDB"), u.datenPfad() + kopie));
    const QByteArray vorher = u.datenOrdner.read(kopie);
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Neuer Mandant"));
    EXPECT_EQ(u.datenOrdner.read(kopie), vorher);
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV001.MDB")));
    const QStringList t = s->texte();
    ASSERT_EQ(t.size(), 2) << t.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: 1\r")));
    EXPECT_EQ(t[1], anstelle(0));
}

TEST_F(Start, LeererDatenordnerErzeugtMandantNull)
{
    schonGestartet();
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, QDate::currentDate().year());
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Neuer Mandant"));
    EXPECT_EQ(programm().DatenVerzeichnis, u.programmPfad());
    // The first message is the failed open of client 0; there is no replacement message.
    ASSERT_EQ(s->texte().size(), 1);
    EXPECT_TRUE(s->texte()[0].contains(QStringLiteral("nicht vorhanden ist!")));
}

// A client that cannot be opened at the start (another workstation holds it just now, it is
// damaged, a colleague laid a pipe under its name) gets no new client beside it: the start ends
// with its message, and the data folder holds what it held. Only an empty data folder gets one.
TEST_F(Start, EinMandantDerSichNichtOeffnenLaesstBekommtKeinenNeuenDaneben)
{
    schonGestartet(u.datenPfad());
    u.datenOrdner.write(QStringLiteral("Notiz.txt"), "ein Datenordner, nicht leer");
    enum class Weil { Gehalten, Defekt, Pipe };
    for (const Weil weil : {Weil::Gehalten, Weil::Defekt, Weil::Pipe}) {
        SCOPED_TRACE(int(weil));
        const QString datei = u.datenPfad() + QStringLiteral("TORV000.MDB");
        db::Database gehalten;
        switch (weil) {
        case Weil::Gehalten:
            u.mandantAnlegen(0);
            gehalten = db::workspace().OpenDatabase(datei, true);
            break;
        case Weil::Defekt: u.defektenMandantAnlegen(0); break;
        case Weil::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(datei).constData(), 0660), 0); break;
        }
        s->clear();
        s->antworten = {ui::vbNo};   // no repair of the damaged one
        EXPECT_FALSE(starten());
        EXPECT_EQ(mandant().AktuelleMandantNr, -1);
        ASSERT_FALSE(s->texte().isEmpty());
        EXPECT_TRUE(s->texte().first().startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: 0\r"))) << s->texte().first().toStdString();
        EXPECT_EQ(s->texte().last(), kNichtGeoeffnet);
        EXPECT_EQ(QDir(u.datenPfad()).entryList({QStringLiteral("*.MDB")}, QDir::AllEntries | QDir::System | QDir::Hidden),
                  QStringList{QStringLiteral("TORV000.MDB")});
        if (gehalten) gehalten.Close();
        for (const QString& n : QDir(u.datenPfad()).entryList({QStringLiteral("TORV000*")}, QDir::AllEntries | QDir::System | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(u.datenPfad() + n));
    }
}

TEST_F(Start, VerschwundenerDatenordnerNimmtDasProgrammverzeichnis)
{
    const QString weg = u.datenPfad() + QStringLiteral("weg/");
    schonGestartet(weg);
    QFile::copy(u.programmPfad() + QStringLiteral("BeispielTorvala.MDB"), u.programmPfad() + QStringLiteral("TORV000.MDB"));
    ASSERT_TRUE(starten());
    EXPECT_EQ(programm().DatenVerzeichnis, u.programmPfad());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_EQ(s->texte(), QStringList{QStringLiteral("Das zuletzt eingestellte Datenlaufwerk/Verzeichnis ist nicht vorhanden!\r\r") + weg
                                      + QStringLiteral("\r\rEs wird daher das Programmverzeichnis eingestellt.")});
    // A value without its trailing separator fails the test as well.
    schonGestartet(u.datenOrdner.path());
    u.mandantAnlegen(0);
    ASSERT_TRUE(starten());
    EXPECT_EQ(programm().DatenVerzeichnis, u.programmPfad());
}

TEST_F(Start, DefekterMandantWirdUebersprungen)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    u.defektenMandantAnlegen(0);
    u.defektenMandantAnlegen(1);
    u.mandantAnlegen(3);
    s->antworten = {ui::vbNo, ui::vbNo};
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 3);
    const QStringList t = s->texte();
    ASSERT_EQ(t.size(), 3);   // client 1, client 0 (both offer a repair, declined), the replacement
    EXPECT_TRUE(t[0].contains(QStringLiteral("Nummer: 1\r")));
    EXPECT_TRUE(t[1].contains(QStringLiteral("Nummer: 0\r")));
    EXPECT_EQ(t[2], anstelle(3));
}

// Client files that someone else replaced by links (to a database of his, to another client) are
// passed over at the start as damaged ones are: none is opened or renumbered through its link, and
// the user is told why.
TEST_F(Start, EinMandantDerEinVerweisIstWirdUebersprungen)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    u.mandantAnlegen(3);
    TestFolder draussen;
    const QString seine = draussen.file(QStringLiteral("Kasse.mdb"));
    ASSERT_TRUE(QFile::copy(u.datenPfad() + QStringLiteral("TORV003.MDB"), seine));
    const auto vorher = ordnertausch::eintraege(draussen.path());
    for (const auto& [name, ziel] : {std::pair{"TORV001.MDB", seine}, std::pair{"TORV000.MDB", u.datenPfad() + QStringLiteral("TORV003.MDB")}})
        ASSERT_EQ(::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(u.datenPfad() + QLatin1String(name)).constData()), 0);
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 3);
    const QStringList t = s->texte();
    ASSERT_EQ(t.size(), 3) << t.join(QStringLiteral(" | ")).toStdString();
    for (const int i : {0, 1}) {
        EXPECT_TRUE(t[i].startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: %1\r").arg(1 - i))) << t[i].toStdString();
        EXPECT_TRUE(t[i].contains(QStringLiteral("' ist ein Verweis auf eine andere Datei."))) << t[i].toStdString();
    }
    EXPECT_EQ(t[2], anstelle(3));
    HauptdatenbankSchliessen();
    EXPECT_EQ(ordnertausch::eintraege(draussen.path()), vorher);
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV003.MDB"), QStringLiteral("SELECT MandantNr FROM Mandant")).toInt(), 3);
}

TEST_F(Start, KommandozeileUndMandantenliste)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("12000"));
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("AlleMandantenEinlesen"), QStringLiteral("-1"));
    u.mandantAnlegen(0);
    u.mandantAnlegen(7);
    ASSERT_TRUE(starten(QStringLiteral("/NR:7/NOSATZSPERRE")));
    EXPECT_EQ(mandant().AktuelleMandantNr, 7);
    EXPECT_EQ(programm().SatzsperreModus, 3);
    EXPECT_TRUE(s->texte().isEmpty());
    EXPECT_FALSE(mandantenliste().MandantenlisteVeraltet);
    EXPECT_EQ(mandantenliste().MandantenListe.size(), 2u);

    // An out-of-range last client makes 0 the wish.
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    EXPECT_TRUE(s->texte().isEmpty());

    // A number on the command line is taken as it stands; when it cannot be opened the chain goes on.
    s->clear();
    ASSERT_TRUE(starten(QStringLiteral("/NR:12000")));
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
    ASSERT_EQ(s->texte().size(), 2);
    EXPECT_TRUE(s->texte()[0].startsWith(QStringLiteral("Der Wechsel zum Mandanten mit der Nummer: 12000\r")));
    EXPECT_EQ(s->texte()[1], anstelle(0));
}

TEST_F(Start, OhneMandantEndetDasProgramm)
{
    schonGestartet(u.datenPfad());
    u.datenOrdner.write(QStringLiteral("irgendwas.txt"), "x");
    QFile::remove(u.programmPfad() + QStringLiteral("BeispielTorvala.MDB"));
    EXPECT_FALSE(starten());
    EXPECT_EQ(s->texte().last(), kNichtGeoeffnet);
    EXPECT_EQ(s->meldungen.back().buttons, ui::vbCritical);
    EXPECT_EQ(mandant().AktuelleMandantNr, -1);
}

TEST_F(Start, ZweiteInstanzMeldetSichUndEndet)
{
    schonGestartet();
    kernZuruecksetzen();
    instanz::EinzelInstanz erste(u.programmOrdner.path());
    ASSERT_TRUE(erste.sichern());
    EXPECT_FALSE(Main(fenster, u.programmOrdner.path(), QString()));
    EXPECT_EQ(s->texte(), QStringList{QStringLiteral("Das Programm Torvala ist bereits aktiviert!\rBitte das Programm von der "
                                                     "Startleiste bzw. Taskliste aus aktivieren.")});
    EXPECT_TRUE(fenster.ablauf.isEmpty());
    EXPECT_EQ(mandant().AktuelleMandantNr, -1);
}

TEST_F(Start, FehlendeGrafikWirdGemeldet)
{
    schonGestartet();
    QFile::remove(u.programmPfad() + QStringLiteral("Grafik/Fehler.ico"));
    u.mandantAnlegen(0);
    ASSERT_TRUE(starten());
    ASSERT_FALSE(s->texte().isEmpty());
    EXPECT_TRUE(s->texte()[0].startsWith(QStringLiteral("Achtung! Der Zugriff auf die Grafiksymbole ist nicht möglich.\r\r")));
    EXPECT_TRUE(s->texte()[0].endsWith(QStringLiteral("Der momentane Aufrufpfad ist: ") + u.programmPfad()));
}

// Holds the lock of the program folder named in TORVALA_SPERRE_HALTEN until its stdin closes;
// the cross-process test below starts this test binary with it. Passes at once otherwise.
TEST(EinzelInstanzHelfer, SperreHalten)
{
    const QString ordner = qEnvironmentVariable("TORVALA_SPERRE_HALTEN");
    if (ordner.isEmpty()) return;
    instanz::EinzelInstanz sperre(ordner);
    ASSERT_TRUE(sperre.sichern());
    std::printf("gesperrt\n");
    std::fflush(stdout);
    char zeile[16];
    while (std::fgets(zeile, sizeof zeile, stdin)) {
    }
}

TEST_F(Start, ZweiteInstanzInEinemAnderenProzess)
{
    schonGestartet();
    u.mandantAnlegen(0);
    QProcess erste;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVALA_SPERRE_HALTEN"), u.programmOrdner.path());
    erste.setProcessEnvironment(env);
    erste.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EinzelInstanzHelfer.SperreHalten")});
    ASSERT_TRUE(erste.waitForStarted(10000));
    QByteArray ausgabe;
    while (!ausgabe.contains("gesperrt") && erste.waitForReadyRead(10000)) ausgabe += erste.readAllStandardOutput();
    ASSERT_TRUE(ausgabe.contains("gesperrt")) << ausgabe.toStdString();

    EXPECT_FALSE(starten());
    EXPECT_EQ(s->texte(), QStringList{QStringLiteral("Das Programm Torvala ist bereits aktiviert!\rBitte das Programm von der "
                                                     "Startleiste bzw. Taskliste aus aktivieren.")});

    // A copy that died without letting go does not block the next start.
    erste.kill();
    erste.waitForFinished(10000);
    s->clear();
    EXPECT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
}

// Takes the lock of the program folder named in TORVALA_SPERRE_NEHMEN and says where it lies; the
// test below starts this test binary with it and ends it when it does not answer. Passes at once
// otherwise.
TEST(EinzelInstanzHelfer, SperreNehmen)
{
    const QString ordner = qEnvironmentVariable("TORVALA_SPERRE_NEHMEN");
    if (ordner.isEmpty()) return;
    instanz::EinzelInstanz sperre(ordner);
    const bool ok = sperre.sichern();
    std::printf("%s %s\n", ok ? "gesichert" : "verweigert", QFile::encodeName(sperre.sperrdatei()).constData());
    std::fflush(stdout);
}

// The system's temporary folder is every user's. A pipe or a link to a device another user laid
// there, under the name the lock of the program folder would take in it, holds no start up, and
// the lock lies in a folder nobody but this user may write.
TEST(EinzelInstanz, EinKollegeImTemporaerenOrdnerHaeltDenStartNichtAuf)
{
    TestFolder tmp, prog;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    const QString name = QStringLiteral("torvala-")
                         + QString::fromLatin1(QCryptographicHash::hash(QFileInfo(prog.path()).absoluteFilePath().toUtf8(),
                                                                        QCryptographicHash::Sha1)
                                                   .toHex()
                                                   .left(16))
                         + QStringLiteral(".lock");
    const QByteArray gelegt = QFile::encodeName(tmp.file(name));
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "Pipe" : "/dev/zero");
        ASSERT_EQ(pipe ? ::mkfifo(gelegt.constData(), 0666) : ::symlink("/dev/zero", gelegt.constData()), 0);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TORVALA_SPERRE_NEHMEN"), prog.path());
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EinzelInstanzHelfer.SperreNehmen")});
        ASSERT_TRUE(p.waitForStarted(10000));
        const bool fertig = p.waitForFinished(30000);
        if (!fertig) {
            p.kill();
            p.waitForFinished(10000);
        }
        EXPECT_TRUE(fertig);
        const QString aus = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("gesichert (\\S+)\n")).match(aus);
        ASSERT_TRUE(m.hasMatch()) << aus.right(1000).toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(m.captured(1)).absolutePath()).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 022, 0u);
        ASSERT_EQ(::unlink(gelegt.constData()), 0);
    }
}

// A restore cut short after the client file was replaced but before the settings file was: the
// start finishes it before it reads the settings, and says so.
TEST_F(Start, EineAbgebrocheneRuecksicherungWirdVorDenEinstellungenAbgeschlossen)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    u.mandantAnlegen(1, 2024, QStringLiteral("Zurückgesichert"));
    const QString inhalt = QString::fromUtf8(u.programmOrdner.read(QStringLiteral("TORVALA.INI")));
    u.programmOrdner.write(QStringLiteral("TORVALA.INI.NEU"), (inhalt + QStringLiteral("TabellenOhneZebramuster=1\n")).toUtf8());
    u.mandantAnlegen(2, 2024, QStringLiteral("Vorher"));
    ASSERT_TRUE(QFile::rename(u.datenPfad() + QStringLiteral("TORV002.MDB"), u.datenPfad() + QStringLiteral("TORV001.MDB.ALT")));
    {
        // The run ends without clearing its record, as a killed one does.
        RuecksicherungsLauf lauf;
        ASSERT_TRUE(lauf.beginnen(u.programmPfad(), u.datenPfad(), QStringLiteral("/ablage/TorvalaSicherung_20260314.ZIP"),
                                  {{u.datenPfad() + QStringLiteral("TORV001.MDB"), u.datenPfad() + QStringLiteral("TORV001.MDB.NEU"),
                                    u.datenPfad() + QStringLiteral("TORV001.MDB.ALT")},
                                   {u.programmPfad() + QStringLiteral("TORVALA.INI"), u.programmPfad() + QStringLiteral("TORVALA.INI.NEU"),
                                    u.programmPfad() + QStringLiteral("TORVALA.INI.ALT")}}));
    }
    ASSERT_TRUE(starten());
    ASSERT_EQ(s->texte().size(), 1);
    EXPECT_EQ(s->texte()[0], QStringLiteral("Die Rücksicherung aller Mandanten aus der Datensicherung\r/ablage/TorvalaSicherung_20260314.ZIP\r"
                                            "wurde beim letzten Programmlauf nicht beendet.\r\rSie wurde jetzt abgeschlossen: alle Dateien "
                                            "der Datensicherung sind zurückgesichert."));
    EXPECT_TRUE(programm().ProgrammOptionen.TabellenOhneZebramuster);
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Zurückgesichert"));
    EXPECT_EQ(QDir(u.datenPfad()).entryList({QStringLiteral("*.MDB"), QStringLiteral("*.ALT"), QStringLiteral("*.NEU"),
                                             QStringLiteral("TORVALA.*")},
                                            QDir::Files),
              QStringList{"TORV001.MDB"});
    for (const QString& n : QDir(u.programmPfad()).entryList(QDir::Files))
        EXPECT_FALSE(n.startsWith(QStringLiteral("TORVALA.")) && n != QStringLiteral("TORVALA.INI")) << n.toStdString();
}

// Meanwhile another workstation of the data folder opens no client, nor makes a new one, and
// says why.
TEST_F(Start, WaehrendEinerRuecksicherungAnEinemAnderenArbeitsplatzKeinMandant)
{
    schonGestartet(u.datenPfad());
    u.mandantAnlegen(0);
    TestFolder andereInstallation;
    RuecksicherungsLauf lauf;
    ASSERT_TRUE(lauf.beginnen(andereInstallation.path(), u.datenPfad(), QStringLiteral("/ablage/x.ZIP"),
                              {{u.datenPfad() + QStringLiteral("TORV000.MDB"), u.datenPfad() + QStringLiteral("TORV000.MDB.NEU"),
                                u.datenPfad() + QStringLiteral("TORV000.MDB.ALT")}}));
    EXPECT_FALSE(starten());
    ASSERT_EQ(s->texte().size(), 1);
    EXPECT_TRUE(s->texte()[0].startsWith(QStringLiteral("Die Mandanten im Datenordner\r") + u.datenPfad()
                                         + QStringLiteral("\rkönnen zur Zeit nicht geöffnet werden: Benutzer '")))
        << s->texte()[0].toStdString();
    EXPECT_FALSE(mandant().Hauptdatenbank);
    QStringList dateien = QDir(u.datenPfad()).entryList(QDir::Files);
    dateien.sort();
    EXPECT_EQ(dateien, (QStringList{"TORV000.MDB", "TORVALA.RUECKSICHERUNG"}));
    lauf.beenden();
    ASSERT_TRUE(starten());
    EXPECT_EQ(mandant().AktuelleMandantNr, 0);
}

// A workstation on a share killed while it posted leaves the client's rollback journal behind.
// The next start opens that client with the dead write undone and every booking committed before
// it kept, says nothing, and makes no new client beside it.
TEST_F(Start, EinBeimBuchenBeendeterArbeitsplatzHinterlaesstEinenMandantenDerSichOeffnet)
{
    struct AblageZurueck {
        ~AblageZurueck() { db::setAblageart(db::Ablageart::Erkennen); }
    } ablageZurueck;
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("DatenlaufwerkImNetz"), QStringLiteral("1"));
    u.mandantAnlegen(1, 2024, QStringLiteral("Eins"));
    u.abgebrochenenSchreiberHinterlassen(1, 3);

    ASSERT_TRUE(starten());
    EXPECT_EQ(s->texte(), QStringList()) << s->texte().join(u'|').toStdString();
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Eins"));
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV000.MDB")));
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + QStringLiteral("TORV001.MDB-journal")));
    QStringList buchungen;
    {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT LfdNr, Buchungstext FROM Journal ORDER BY LfdNr"),
                                                                  db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) buchungen << rs.Fields(0).Value().toString() + u' ' + rs.Fields(1).Value().toString();
    }
    EXPECT_EQ(buchungen, (QStringList{"1 gebucht", "2 gebucht", "3 gebucht"}));
    HauptdatenbankSchliessen();
    EXPECT_NO_THROW(db::ganzPruefen(u.datenPfad() + QStringLiteral("TORV001.MDB")));
}

namespace {

// Every file under a folder with its bytes.
QMap<QString, QByteArray> dateienUnter(const QString& ordner)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        m.insert(f.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>"));
    }
    return m;
}

// A record as this program writes it; the steps as "ziel|neu|alt".
QByteArray vermerk(const QString& programm, const QString& daten, const QStringList& schritte, bool fertig = false)
{
    QString t = QStringLiteral("Torvala Rücksicherung 2\nRechner: ") + QSysInfo::machineHostName() + QStringLiteral("\nBenutzer: ich\nProgramm: ")
                + programm + QStringLiteral("\nDaten: ") + daten + QStringLiteral("\nArchiv: /ablage/TorvalaSicherung_20260314.ZIP\n");
    for (const QString& s : schritte) t += QStringLiteral("Datei: ") + QString(s).replace(u'|', u'\t') + u'\n';
    if (fertig) t += QStringLiteral("Fertig\n");
    return t.toUtf8();
}

struct FremderVermerk {
    const char* name;
    // The record's text, given the program folder, the data folder, a folder outside both and
    // another installation's program and data folder (each with trailing separator).
    QByteArray (*text)(const QString& prog, const QString& daten, const QString& draussen, const QString& andereProg,
                       const QString& andereDaten);
};

const FremderVermerk kFremdeVermerke[] = {
    // A file outside both folders takes the place of another outside.
    {"ueberschreibtDraussen",
     [](const QString& prog, const QString& daten, const QString& draussen, const QString&, const QString&) {
         return vermerk(prog, daten,
                        {daten + "TORV001.MDB|" + daten + "TORV001.MDB.NEU|" + daten + "TORV001.MDB.ALT",
                         draussen + "wichtig.txt|" + draussen + "ersatz.txt|" + draussen + "wichtig.txt.ALT"});
     }},
    // A file outside, "added by the run", is taken away when everything goes back.
    {"loeschtDraussen",
     [](const QString& prog, const QString& daten, const QString& draussen, const QString&, const QString&) {
         return vermerk(prog, daten, {draussen + "wichtig.txt|" + draussen + "wichtig.txt.NEU|"});
     }},
    // A client file of the data folder, named by a path that leaves it.
    {"ausbruchAusDemDatenordner",
     [](const QString& prog, const QString& daten, const QString& draussen, const QString&, const QString&) {
         return vermerk(prog, daten, {daten + "../" + QFileInfo(draussen.chopped(1)).fileName() + "/TORV001.MDB|" + draussen
                                      + "TORV001.MDB.NEU|"});
     }},
    // Copied from another installation of this computer: its clients and settings.
    {"andereInstallation",
     [](const QString&, const QString&, const QString&, const QString& andereProg, const QString& andereDaten) {
         return vermerk(andereProg, andereDaten,
                        {andereDaten + "TORV001.MDB|" + andereDaten + "TORV001.MDB.NEU|" + andereDaten + "TORV001.MDB.ALT",
                         andereProg + "TORVALA.INI|" + andereProg + "TORVALA.INI.NEU|" + andereProg + "TORVALA.INI.ALT"});
     }},
    // This program folder, but another installation's data folder.
    {"fremderDatenordner",
     [](const QString& prog, const QString&, const QString&, const QString&, const QString& andereDaten) {
         return vermerk(prog, andereDaten, {andereDaten + "TORV001.MDB|" + andereDaten + "TORV001.MDB.NEU|" + andereDaten + "TORV001.MDB.ALT"});
     }},
    {"leer", [](const QString&, const QString&, const QString&, const QString&, const QString&) { return QByteArray(); }},
    {"verstuemmelt",
     [](const QString& prog, const QString& daten, const QString&, const QString&, const QString&) {
         return vermerk(prog, daten, {daten + "TORV001.MDB|" + daten + "TORV001.MDB.NEU|" + daten + "TORV001.MDB.ALT"}).left(90)
                + "\xff\xfe\nDatei: " + daten.toUtf8() + "TORV001.MDB\n";
     }},
    // A path of a megabyte: named in the message, it would take the start minutes to lay out.
    {"langerPfad",
     [](const QString& prog, const QString& daten, const QString& draussen, const QString&, const QString&) {
         const QString lang = draussen + QString(1 << 20, u'x');
         return vermerk(prog, daten, {lang + "|" + lang + ".NEU|"});
     }},
    // Every file in place: what is left is to clear the kept files, one of them outside.
    {"fertigMitAltDraussen",
     [](const QString& prog, const QString& daten, const QString& draussen, const QString&, const QString&) {
         return vermerk(prog, daten, {daten + "TORV001.MDB|" + daten + "TORV001.MDB.NEU|" + draussen + "wichtig.txt"}, true);
     }},
};

class FremderRuecksicherungsvermerk : public Start, public ::testing::WithParamInterface<FremderVermerk> {};

} // namespace

// A restore record the start did not write for this installation, or that names files a restore
// of it does not make, is acted on in no way: nothing inside or outside the installation is
// touched, the record is set aside under another name and the user is told, naming it, that
// nothing was done; then the start goes on and opens the client.
TEST_P(FremderRuecksicherungsvermerk, WirdBeiseitegelegtOhneEtwasZuTun)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    u.mandantAnlegen(1, 2024, QStringLiteral("Eins"));
    u.datenOrdner.write(QStringLiteral("TORV001.MDB.NEU"), "entpackt");
    u.datenOrdner.write(QStringLiteral("TORV001.MDB.ALT"), "behalten");
    u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "Bericht");
    TestFolder draussen, andereProg, andereDaten;
    draussen.write(QStringLiteral("wichtig.txt"), "wichtig");
    draussen.write(QStringLiteral("wichtig.txt.NEU"), "anderes");
    draussen.write(QStringLiteral("ersatz.txt"), "ersatz");
    draussen.write(QStringLiteral("TORV001.MDB.NEU"), "fremd");
    andereDaten.write(QStringLiteral("TORV001.MDB"), "Mandant der anderen");
    andereDaten.write(QStringLiteral("TORV001.MDB.ALT"), "alter Mandant der anderen");
    andereDaten.write(QStringLiteral("TORV001.MDB.NEU"), "neuer Mandant der anderen");
    andereProg.write(QStringLiteral("TORVALA.INI"), "[AlleMandanten]\nDatenlaufwerk=" + andereDaten.path().toUtf8() + "/\n");
    andereProg.write(QStringLiteral("TORVALA.INI.NEU"), "[AlleMandanten]\nDatenlaufwerk=/woanders/\n");
    const QByteArray text = GetParam().text(u.programmPfad(), u.datenPfad(), draussen.path() + u'/', andereProg.path() + u'/',
                                            andereDaten.path() + u'/');
    const QString datei = u.programmPfad() + RuecksicherungsProtokollName();
    u.programmOrdner.write(RuecksicherungsProtokollName(), text);

    QMap<QString, QByteArray> vorher;
    for (const QString& ordner : {draussen.path(), andereProg.path(), andereDaten.path(), u.datenOrdner.path()})
        vorher.insert(dateienUnter(ordner));
    const QByteArray bericht = u.programmOrdner.read(QStringLiteral("Bericht1.LST"));

    ASSERT_TRUE(starten());
    ASSERT_GE(s->texte().size(), 1);
    const QString meldung = s->texte()[0];
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Die Datei\r") + datei + QStringLiteral("\rist kein gültiger Vermerk einer "
                                                                                         "Rücksicherung dieser Installation: ")))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(QStringLiteral("Es wurde nichts zurückgesichert, zurückgenommen oder gelöscht. Die Datei wurde "
                                                "umbenannt in:\r")
                                 + datei + QStringLiteral(".UNGUELTIG")))
        << meldung.toStdString();
    for (const char* falsch : {"abgeschlossen", "zurückgenommen:"}) EXPECT_FALSE(meldung.contains(QString::fromUtf8(falsch)));
    EXPECT_LT(meldung.size(), 1000);
    EXPECT_EQ(s->texte().size(), 1) << s->texte().join(u'|').toStdString();

    // Nothing touched, the record set aside as it was. The client the start opened is checked by
    // its rows; its log and lock file lie beside it.
    const QString mandantDatei = u.datenPfad() + QStringLiteral("TORV001.MDB");
    vorher.remove(mandantDatei);
    QMap<QString, QByteArray> nachher;
    for (const QString& ordner : {draussen.path(), andereProg.path(), andereDaten.path(), u.datenOrdner.path()})
        nachher.insert(dateienUnter(ordner));
    nachher.removeIf([&](const auto& e) { return e.key().startsWith(mandantDatei) && !e.key().startsWith(mandantDatei + u'.'); });
    nachher.remove(u.datenPfad() + QStringLiteral("TORV001.LDB"));
    EXPECT_EQ(nachher.keys(), vorher.keys());
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) EXPECT_TRUE(nachher.value(it.key()) == it.value()) << it.key().toStdString();
    EXPECT_EQ(draussen.read(QStringLiteral("wichtig.txt")), QByteArray("wichtig"));
    EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht1.LST")), bericht);
    EXPECT_FALSE(QFileInfo::exists(datei));
    EXPECT_EQ(u.programmOrdner.read(RuecksicherungsProtokollName() + QStringLiteral(".UNGUELTIG")), text);
    // The start goes on.
    EXPECT_EQ(mandant().AktuelleMandantNr, 1);
    EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Eins"));
}

INSTANTIATE_TEST_SUITE_P(Faelle, FremderRuecksicherungsvermerk, ::testing::ValuesIn(kFremdeVermerke),
                         [](const auto& info) { return std::string(info.param.name); });

// A record another workstation wrote into the shared data folder bars it; what the message takes
// from it is cut to a readable length, however long its lines are.
TEST_F(Start, EinFremderVermerkImDatenordnerWirdKurzGenannt)
{
    schonGestartet(u.datenPfad());
    u.mandantAnlegen(0);
    const QString lang(1 << 20, u'x');
    u.datenOrdner.write(RuecksicherungsProtokollName(),
                        (QStringLiteral("Torvala Rücksicherung 2\nRechner: anderer") + lang + QStringLiteral("\nBenutzer: jemand") + lang
                         + QStringLiteral("\nProgramm: /dort/\nDaten: ") + u.datenPfad() + QStringLiteral("\nArchiv: /dort/a.ZIP\nDatei: ")
                         + u.datenPfad() + QStringLiteral("TORV000.MDB\t") + u.datenPfad() + QStringLiteral("TORV000.MDB.NEU\t\n"))
                            .toUtf8());
    EXPECT_FALSE(starten());
    ASSERT_EQ(s->texte().size(), 1);
    EXPECT_LT(s->texte()[0].size(), 1000);
    EXPECT_TRUE(s->texte()[0].contains(QStringLiteral("Benutzer 'jemandxxx"))) << s->texte()[0].left(300).toStdString();
    EXPECT_FALSE(mandant().Hauptdatenbank);
}

// Something other than a file under the record's name, beside the settings file or in the data
// folder: no run wrote it, so it bars nothing. It is never opened (a pipe would hold every start
// for ever), it is set aside under another name and named, and the start goes on.
TEST_F(Start, EinVermerkDerKeineDateiIstWirdBeiseitegelegt)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    u.mandantAnlegen(1, 2024, QStringLiteral("Eins"));
    TestFolder draussen;
    enum Art { Pipe, Ordner, Verweis };
    const struct {
        const char* name;
        bool daten;
        Art art;
    } faelle[] = {{"Pipe beim Programm", false, Pipe}, {"Pipe im Datenordner", true, Pipe}, {"Ordner beim Programm", false, Ordner},
                  {"Verweis im Datenordner", true, Verweis}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        s->clear();
        const QString datei = (f.daten ? u.datenPfad() : u.programmPfad()) + RuecksicherungsProtokollName();
        const QByteArray pfad = QFile::encodeName(datei);
        const mode_t typ = f.art == Pipe ? S_IFIFO : f.art == Ordner ? S_IFDIR : S_IFLNK;
        const int angelegt = f.art == Pipe     ? ::mkfifo(pfad.constData(), 0600)
                             : f.art == Ordner ? ::mkdir(pfad.constData(), 0700)
                                               : ::symlink(QFile::encodeName(draussen.file(QStringLiteral("vermerk"))).constData(),
                                                           pfad.constData());
        ASSERT_EQ(angelegt, 0);

        // Whoever waits to read the pipe is let go, so that such a start fails here and does not hang.
        std::atomic<bool> fertig{false};
        std::atomic<int> gewartet{0};
        std::thread waechter([&] {
            while (!fertig) {
                const int fd = ::open(pfad.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++gewartet;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const bool gestartet = starten();
        fertig = true;
        waechter.join();

        EXPECT_TRUE(gestartet);
        EXPECT_EQ(gewartet, 0);
        EXPECT_EQ(s->texte(), QStringList{QStringLiteral("Die Datei\r") + datei
                                          + QStringLiteral("\rist kein gültiger Vermerk einer Rücksicherung dieser Installation: sie ist "
                                                           "keine gewöhnliche Datei.\r\rEs wurde nichts zurückgesichert, zurückgenommen "
                                                           "oder gelöscht. Die Datei wurde umbenannt in:\r")
                                          + datei + QStringLiteral(".UNGUELTIG")});
        struct stat st {};
        EXPECT_NE(::lstat(pfad.constData(), &st), 0);
        ASSERT_EQ(::lstat(pfad + ".UNGUELTIG", &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, typ);
        EXPECT_EQ(mandant().AktuelleMandantNr, 1);
        EXPECT_EQ(mandant().MandantSuchname, QStringLiteral("Eins"));
        EXPECT_EQ(QDir(draussen.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        ASSERT_EQ(f.art == Ordner ? ::rmdir(pfad + ".UNGUELTIG") : ::unlink(pfad + ".UNGUELTIG"), 0);
    }

    // Laid while the program runs: the next client opens all the same.
    s->clear();
    const QByteArray pfad = QFile::encodeName(u.datenPfad() + RuecksicherungsProtokollName());
    ASSERT_EQ(::mkfifo(pfad.constData(), 0600), 0);
    u.mandantAnlegen(2, 2024, QStringLiteral("Zwei"));
    u.oeffnen(2);
    EXPECT_EQ(s->texte().size(), 1);
    struct stat st {};
    EXPECT_EQ(::lstat(pfad + ".UNGUELTIG", &st), 0);
}

// A file under the record's name in the data folder that holds no record's kind line (garbage,
// nothing, a large or a sparse file of gigabytes): no run writes such a file. It bars no start and
// no opening; it is set aside under another name as it is, and named.
TEST_F(Start, EinVermerkOhneKennungImDatenordnerWirdBeiseitegelegt)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    u.mandantAnlegen(1, 2024, QStringLiteral("Eins"));
    const QString datei = u.datenPfad() + RuecksicherungsProtokollName();
    const QString ohneKennung = QStringLiteral("sie enthält keinen Vermerk einer Rücksicherung");
    const struct {
        const char* name;
        qint64 groesse;             // a sparse file of this size when the text is empty
        QByteArray text;
        bool laufend;               // laid while the program runs, met by the next opening
        QString grund;
    } faelle[] = {
        {"Müll", 0, "\x89PNG\r\n\x1a\n Torvala Rücksicherung 2\nRechner: x\n", false, ohneKennung},
        {"fast die Kennung", 0, "Torvala Rücksicherung\nRechner: x\n", false, ohneKennung},
        {"17 MB", 0, QByteArray(17 << 20, 'z'), false, ohneKennung},
        {"dünn, 4 GB", qint64(4) << 30, QByteArray(), false, ohneKennung},
        {"leer", 0, QByteArray(), false, QStringLiteral("sie ist leer")},
        {"beim Öffnen", 0, "Kein Vermerk\n", true, ohneKennung},
    };
    u.mandantAnlegen(2, 2024, QStringLiteral("Zwei"));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        s->clear();
        {
            QFile d(datei);
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            ASSERT_EQ(d.write(f.text), f.text.size());
            if (f.groesse > 0) { ASSERT_TRUE(d.resize(f.groesse)); }
        }
        const qint64 groesse = QFileInfo(datei).size();
        if (f.laufend) {
            u.oeffnen(2);
        } else {
            ASSERT_TRUE(starten());
            EXPECT_EQ(mandant().AktuelleMandantNr, 1);
        }
        EXPECT_EQ(s->texte(), QStringList{QStringLiteral("Die Datei\r") + datei
                                          + QStringLiteral("\rist kein gültiger Vermerk einer Rücksicherung dieser Installation: ")
                                          + f.grund
                                          + QStringLiteral(".\r\rEs wurde nichts zurückgesichert, zurückgenommen oder gelöscht. Die "
                                                           "Datei wurde umbenannt in:\r")
                                          + datei + QStringLiteral(".UNGUELTIG")});
        EXPECT_FALSE(QFileInfo::exists(datei));
        EXPECT_EQ(QFileInfo(datei + QStringLiteral(".UNGUELTIG")).size(), groesse);
        if (f.groesse == 0 && f.text.size() < 100) { EXPECT_EQ(u.datenOrdner.read(RuecksicherungsProtokollName() + QStringLiteral(".UNGUELTIG")), f.text); }
        ASSERT_TRUE(QFile::remove(datei + QStringLiteral(".UNGUELTIG")));
    }
}

// A file under the record's name in the data folder that begins with a record's kind line but is
// no whole record (garbage after the line, another version's kind, lines ended by CR LF, a file
// line no run writes, a file no restore makes; the last two naming this computer, whose start
// would never clear them): no run wrote it. It bars no start and no opening; it is set aside as it
// is and named.
TEST_F(Start, EinVermerkMitKennungDerKeinGanzerVermerkIstWirdBeiseitegelegt)
{
    schonGestartet(u.datenPfad());
    ini(QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("1"));
    u.mandantAnlegen(1, 2024, QStringLiteral("Eins"));
    u.mandantAnlegen(2, 2024, QStringLiteral("Zwei"));
    const QString datei = u.datenPfad() + RuecksicherungsProtokollName();
    const QString daten = u.datenPfad();
    const QByteArray ganz = vermerk(u.programmPfad(), daten, {daten + "TORV001.MDB|" + daten + "TORV001.MDB.NEU|" + daten + "TORV001.MDB.ALT"});
    QByteArray zufall(1 << 20, '\0');
    QRandomGenerator zahlen(86);
    for (char& c : zufall) c = char(zahlen.bounded(256));
    const QString beschaedigt = QStringLiteral("sie ist unvollständig oder beschädigt");
    const struct {
        const char* name;
        QByteArray text;
        bool laufend;   // laid while the program runs, met by the next opening
        QString grund;
    } faelle[] = {
        {"1 MB Zufall", "Torvala Rücksicherung 2\n" + zufall, false, beschaedigt},
        {"Version 9", QByteArray(ganz).replace("Rücksicherung 2", "Rücksicherung 9"), false, beschaedigt},
        {"CR LF", QByteArray(ganz).replace("\n", "\r\n"), false, beschaedigt},
        {"Dateizeile ohne ihre Teile", ganz + "Datei: " + QFile::encodeName(daten) + "TORV002.MDB\n", false, beschaedigt},
        {"fremde Datei", vermerk(u.programmPfad(), daten, {"/etc/passwd|/etc/passwd.NEU|"}), false,
         QStringLiteral("sie nennt eine Datei, die keine Rücksicherung dieser Installation ersetzt oder anlegt (/etc/passwd)")},
        {"beim Öffnen", "Torvala Rücksicherung 2\n" + zufall.left(4096), true, beschaedigt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        s->clear();
        u.datenOrdner.write(RuecksicherungsProtokollName(), f.text);
        if (f.laufend) {
            u.oeffnen(2);
            EXPECT_EQ(mandant().AktuelleMandantNr, 2);
        } else {
            ASSERT_TRUE(starten());
            EXPECT_EQ(mandant().AktuelleMandantNr, 1);
        }
        EXPECT_EQ(s->texte(), QStringList{QStringLiteral("Die Datei\r") + datei
                                          + QStringLiteral("\rist kein gültiger Vermerk einer Rücksicherung dieser Installation: ")
                                          + f.grund
                                          + QStringLiteral(".\r\rEs wurde nichts zurückgesichert, zurückgenommen oder gelöscht. Die "
                                                           "Datei wurde umbenannt in:\r")
                                          + datei + QStringLiteral(".UNGUELTIG")});
        EXPECT_FALSE(QFileInfo::exists(datei));
        EXPECT_TRUE(u.datenOrdner.read(RuecksicherungsProtokollName() + QStringLiteral(".UNGUELTIG")) == f.text);
        ASSERT_TRUE(QFile::remove(datei + QStringLiteral(".UNGUELTIG")));
    }
}

// Another workstation begins a restore of all clients while this one starts, after the start
// looked for its record: nothing is opened, no new client is made in the folder being restored,
// and the user is told once why.
TEST(StartMitRuecksicherung, EineDieWaehrendDesStartsBeginntBekommtKeinenNeuenMandanten)
{
    const struct {
        const char* name;
        int mandanten;   // client files 1, 2 … in the data folder
    } faelle[] = {{"ohne Mandanten", 0}, {"mit zwei Mandanten", 2}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        MandantUmgebung v;
        QDir(v.programmOrdner.path()).mkdir(QStringLiteral("Grafik"));
        v.programmOrdner.write(QStringLiteral("Grafik/Fehler.ico"), "ico");
        v.beispielAnlegen();
        ASSERT_TRUE(ini::schreiben(v.programmPfad() + QStringLiteral("TORVALA.INI"), QStringLiteral("FensterStatus"), QStringLiteral("State"),
                                   QStringLiteral("0")));
        ASSERT_TRUE(ini::schreiben(v.programmPfad() + QStringLiteral("TORVALA.INI"), QStringLiteral("AlleMandanten"),
                                   QStringLiteral("Datenlaufwerk"), v.datenPfad()));
        ASSERT_TRUE(ini::schreiben(v.programmPfad() + QStringLiteral("TORVALA.INI"), QStringLiteral("AlleMandanten"),
                                   QStringLiteral("Aktiver Mandant"), QStringLiteral("1")));
        v.datenOrdner.write(QStringLiteral("Notiz.txt"), "kein Mandant");
        for (int nr = 1; nr <= f.mandanten; ++nr) v.mandantAnlegen(nr);
        TestFolder andereInstallation;
        RuecksicherungsLauf lauf;
        FensterAttrappe w;
        w.splashGeschlossen = [&] {
            if (!lauf.beginnen(andereInstallation.path(), v.datenPfad(), QStringLiteral("/ablage/x.ZIP"),
                               {{v.datenPfad() + QStringLiteral("TORV001.MDB"), v.datenPfad() + QStringLiteral("TORV001.MDB.NEU"),
                                 v.datenPfad() + QStringLiteral("TORV001.MDB.ALT")}}))
                ADD_FAILURE() << "record not written";
        };
        ui::ScriptedScope t;
        kernZuruecksetzen();
        EXPECT_FALSE(Main(w, v.programmOrdner.path(), QString()));
        ASSERT_EQ(t->texte().size(), 1) << t->texte().join(u'|').toStdString();
        EXPECT_TRUE(t->texte()[0].startsWith(QStringLiteral("Die Mandanten im Datenordner\r") + v.datenPfad()
                                             + QStringLiteral("\rkönnen zur Zeit nicht geöffnet werden: Benutzer '")))
            << t->texte()[0].toStdString();
        EXPECT_FALSE(mandant().Hauptdatenbank);
        EXPECT_EQ(mandant().AktuelleMandantNr, -1);
        EXPECT_EQ(MandantDateien(v.datenPfad()).size(), f.mandanten);
        EXPECT_FALSE(QFileInfo::exists(v.datenPfad() + QStringLiteral("TORV000.MDB")));
        lauf.beenden();
    }
}
