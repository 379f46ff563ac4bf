// Every file an export or a report run writes under a name in the folders the office shares (the
// data folder, the program folder): the export window's text, the database export as text with
// its "Schema.ini", as HTML and as a workbook, the print exports XML, RTF, PDF, and the preview
// beside its report with its copy in the letter history. A colleague who may write those folders
// lays under the name a link (to a file of his, to another client), a pipe, a folder or a file of
// his, before the run, at each of its steps and as a real race: nothing of his changes, a link or
// anything but a file is neither written through nor replaced, no run waits on his pipe, and what
// the run says is true.
#include "core/programm.h"
#include "fixture.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/vb/fehler.h"
#include "reports/dateiexport.h"
#include "reports/reportausgabe.h"
#include "support/kollege.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace berichte;
using namespace druck;

namespace {

enum class Art { Text, JetText, Schema, Html, Arbeitsmappe, Xml, Rtf, Pdf, Vorschau };

struct Ausgabe {
    const char* name;
    Art art;
    const char* datei;      // the name the colleague lays something under
    const char* kennung;    // how the file written begins
};

const Ausgabe kAusgaben[] = {
    {"Text des Exportfensters", Art::Text, "EXPORT.TXT", "KontoNr;Bezeichnung"},
    {"Jet-Text", Art::JetText, "EXPORT.TXT", "\"KontoNr\";\"Bezeichnung\""},
    {"Schema.ini des Jet-Texts", Art::Schema, "Schema.ini", "[EXPORT.TXT]"},
    {"HTML", Art::Html, "Konten.htm", "<!DOCTYPE html>"},
    {"Arbeitsmappe", Art::Arbeitsmappe, "EXPORT.xlsx", "PK"},
    {"XML", Art::Xml, "Konten.xml", "<?xml"},
    {"RTF", Art::Rtf, "Konten.rtf", "{\\rtf1"},
    {"PDF", Art::Pdf, "Konten.pdf", "%PDF-"},
    {"Vorschau mit Briefhistorie", Art::Vorschau, "Konto1.LL", "%PDF-"},
};

struct Ergebnis {
    bool geschrieben = false;
    QString meldung;
    std::optional<QByteArray> inhalt;   // the file the run wrote, read back
};

// What lies under a name: a file, a link, a pipe, a folder.
mode_t art(const QString& pfad)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

void entfernen(const QString& pfad)
{
    const QByteArray p = QFile::encodeName(pfad);
    if (art(pfad) == S_IFDIR) ::rmdir(p.constData());
    else ::unlink(p.constData());
}

std::optional<QByteArray> dateiInhalt(const QString& pfad)
{
    if (art(pfad) != S_IFREG) return std::nullopt;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

// At step `bei` of a work folder (platform/datei) he lays a pipe under `name` where nothing lies.
struct Pipeleger {
    static inline int bei = -1, schritt = 0;
    static inline QByteArray name;
    static void haken(const QString&)
    {
        struct stat st {};
        if (schritt++ == bei && ::lstat(name.constData(), &st) != 0) ::mkfifo(name.constData(), 0666);
    }
};

class AusgabenUnterVerweisen : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        setDruckJob(&job);
        ASSERT_TRUE(QFile::copy(ordner.file(QStringLiteral("TORV001.MDB")), ordner.file(QStringLiteral("TORV002.MDB"))));
        draussen = std::make_unique<kollege::Draussen>(ordner.file(QStringLiteral("TORV002.MDB")), ordner.file(QStringLiteral("TORV002.MDB")));
    }
    void TearDown() override
    {
        aufraeumen();
        BerichtTest::TearDown();
    }

    QString historie() const { return ordner.file(QStringLiteral("Historie")); }

    // What the runs and the colleague left under the names, for the next case.
    void aufraeumen() const
    {
        for (const Ausgabe& a : kAusgaben) entfernen(ordner.file(QString::fromLatin1(a.datei)));
        for (const QString& n : QDir(historie()).entryList(QDir::Files | QDir::System)) QFile::remove(historie() + u'/' + n);
    }

    Ergebnis ausgeben(const Ausgabe& a)
    {
        ui::ScriptedScope s;
        Ergebnis e;
        const QString sql = QStringLiteral("SELECT KontoNr, Bezeichnung FROM Konten ORDER BY KontoNr");
        const QString ziel = ordner.file(a.art == Art::Schema ? QStringLiteral("EXPORT.TXT") : QString::fromLatin1(a.datei));
        auto jet = [&](Jetformat f) { jetExportAusfuehren(datenbank(), jetExportAnweisung(sql, f, ziel)); };
        try {
            switch (a.art) {
            case Art::Text: {
                db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
                textExport(rs, ziel, {true, false, QStringLiteral(";")});
                break;
            }
            case Art::JetText:
            case Art::Schema: jet(Jetformat::Text); break;
            case Art::Html: jet(Jetformat::Html); break;
            case Art::Arbeitsmappe: jet(Jetformat::Excel); break;
            default: e.geschrieben = berichtAusgeben(a) == Ausgabeergebnis::Abgeschlossen; break;
            }
            if (a.art < Art::Xml) e.geschrieben = true;
        } catch (const vb::NummerFehler& f) {
            e.meldung = f.beschreibung;
        }
        for (const auto& m : s->meldungen) e.meldung += m.text;
        if (e.geschrieben) e.inhalt = dateiInhalt(a.art == Art::Vorschau ? DruckParameter().Vorschaudatei : ordner.file(QString::fromLatin1(a.datei)));
        return e;
    }

    Ausgabeergebnis berichtAusgeben(const Ausgabe& a)
    {
        auto& dp = DruckParameter();
        dp.Reportdatei = programm().ProgrammVerzeichnis + QStringLiteral("Konto1.LST");
        dp.Projektart = LL_PROJECT_LIST;
        dp.Kopien = 1;
        if (a.art == Art::Vorschau) {
            dp.Ausgabeziel = ZielVorschau;
            dp.VorschauArchivieren = true;
        } else {
            dp.Ausgabeziel = ZielExport;
            dp.Exportformat = a.art == Art::Xml ? QStringLiteral("XML") : a.art == Art::Rtf ? QStringLiteral("RTF") : QStringLiteral("PDF");
            dp.Exportpfad = ordner.path() + u'/';
            dp.Exportdatei = QString::fromLatin1(a.datei);
        }
        ReportVariablen v{ReportVariable{}};
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Konten ORDER BY KontoNr"), db::dbOpenSnapshot);
        return ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien, nullptr,
                              nullptr, QString());
    }

    // The run's word is true: written, then its own file lies under the name (for the preview the
    // history copy, which a swapped history work folder silently leaves out, as any error of the
    // copy); not written, then the message says what lies under the name, or that its work folder
    // was swapped. In a race what the message names may be gone again by the time it is read.
    void wahr(const Ausgabe& a, const Ergebnis& e, bool imWettlauf = false) const
    {
        const QString name = ordner.file(QString::fromLatin1(a.datei));
        if (e.geschrieben) {
            if (a.art == Art::Vorschau && DruckParameter().Vorschaudatei.isEmpty()) return;
            ASSERT_TRUE(e.inhalt) << e.meldung.toStdString();
            EXPECT_TRUE(e.inhalt->startsWith(a.kennung)) << e.inhalt->left(40).toStdString();
            return;
        }
        const bool verweis = e.meldung.contains(QStringLiteral("Die Datei ") + QDir::toNativeSeparators(name)
                                                + QStringLiteral(" ist ein Verweis auf eine andere Datei."));
        const bool pipe = e.meldung.contains(QStringLiteral("Unter dem Namen ") + QDir::toNativeSeparators(name)
                                             + QStringLiteral(" liegt keine gewöhnliche Datei, sondern eine benannte Pipe."));
        const bool getauscht = e.meldung.contains(QStringLiteral(" wurde während des Laufs umbenannt oder ersetzt."))
                               || e.meldung.contains(QStringLiteral(" wurde umbenannt oder ersetzt, kaum dass er angelegt war."));
        EXPECT_TRUE(verweis || pipe || getauscht) << e.meldung.toStdString();
        if (verweis && !imWettlauf) {
            EXPECT_EQ(art(name), mode_t(S_IFLNK));
        }
        if (pipe && !imWettlauf) {
            EXPECT_EQ(art(name), mode_t(S_IFIFO));
        }
    }

    std::unique_ptr<kollege::Draussen> draussen;
};

// The name taken before the run. A link or anything but a file refuses the output with a message
// naming it, and stays as it was; "Schema.ini", the program's own file beside a text export, goes
// as itself unless it is a folder. A file of his is replaced and the new one keeps its rights and
// group, so that the office can go on writing it.
TEST_F(AusgabenUnterVerweisen, WasVorDemLaufUnterDemNamenLiegt)
{
    enum class Vorher { VerweisAufDatei, VerweisAufMandant, Pipe, Ordner, Datei };
    const bool gruppeGebbar = ordnertausch::fremderBesitzMoeglich();
    for (const Ausgabe& a : kAusgaben) {
        for (const Vorher v : {Vorher::VerweisAufDatei, Vorher::VerweisAufMandant, Vorher::Pipe, Vorher::Ordner, Vorher::Datei}) {
            SCOPED_TRACE(a.name);
            SCOPED_TRACE(int(v));
            const QString name = ordner.file(QString::fromLatin1(a.datei));
            const QByteArray n = QFile::encodeName(name);
            switch (v) {
            case Vorher::VerweisAufDatei:
                ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(kollege::Ziel::Datei)).constData(), n.constData()), 0);
                break;
            case Vorher::VerweisAufMandant:
                ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(kollege::Ziel::Mandant)).constData(), n.constData()), 0);
                break;
            case Vorher::Pipe: ASSERT_EQ(::mkfifo(n.constData(), 0666), 0); break;
            case Vorher::Ordner: ASSERT_EQ(::mkdir(n.constData(), 0777), 0); break;
            case Vorher::Datei:
                ordner.write(QString::fromLatin1(a.datei), "seine Datei");
                ASSERT_EQ(::chmod(n.constData(), 0640), 0);
                if (gruppeGebbar) {
                    ASSERT_EQ(::chown(n.constData(), uid_t(-1), ordnertausch::kKollege), 0);
                }
                break;
            }
            const mode_t vorher = art(name);
            std::optional<kollege::Pipenwache> wache;
            if (v == Vorher::Pipe) wache.emplace(name);
            const Ergebnis e = ausgeben(a);
            if (wache) {
                wache->beenden();
                EXPECT_FALSE(wache->hing());
            }
            EXPECT_TRUE(draussen->unveraendert());
            const bool ersetzbar = v == Vorher::Datei || (a.art == Art::Schema && v != Vorher::Ordner);
            if (ersetzbar) {
                EXPECT_TRUE(e.geschrieben) << e.meldung.toStdString();
                wahr(a, e);
                struct stat st {};
                if (v == Vorher::Datei && a.art != Art::Vorschau && ::lstat(n.constData(), &st) == 0) {
                    EXPECT_EQ(st.st_mode & 0777, mode_t(0640));
                    if (gruppeGebbar) {
                        EXPECT_EQ(st.st_gid, gid_t(ordnertausch::kKollege));
                    }
                }
            } else {
                EXPECT_FALSE(e.geschrieben);
                const QString was = v == Vorher::Pipe     ? QStringLiteral(" liegt keine gewöhnliche Datei, sondern eine benannte Pipe.")
                                    : v == Vorher::Ordner ? QStringLiteral(" liegt keine gewöhnliche Datei, sondern ein Ordner.")
                                                          : QStringLiteral(" ist ein Verweis auf eine andere Datei.");
                EXPECT_TRUE(e.meldung.contains(QDir::toNativeSeparators(name) + was)) << e.meldung.toStdString();
                EXPECT_EQ(art(name), vorher);
                // The text export and its "Schema.ini" take their places together or not at all.
                if (a.art == Art::Schema) {
                    EXPECT_EQ(art(ordner.file(QStringLiteral("EXPORT.TXT"))), mode_t(0));
                }
            }
            EXPECT_EQ(kollege::versteckteEintraege(ordner.path()), QStringList());
            aufraeumen();
            if (HasFailure()) return;
        }
    }
}

// At each step of the run a link (to a file of his, a database of his, another client) is laid
// under the name (and beside it, so that every step meets one), or the run's work folder is
// swapped for a link to his folder.
TEST_F(AusgabenUnterVerweisen, EinVerweisBeiJedemSchrittFuehrtNichtHinaus)
{
    for (const Ausgabe& a : kAusgaben) {
        SCOPED_TRACE(a.name);
        const QString name = ordner.file(QString::fromLatin1(a.datei));
        kollege::beiJedemSchritt(*draussen, ordner.path(), {ordner.path(), historie()}, {name, name + QStringLiteral(".tmp")},
                                 [&] {
                                     const Ergebnis e = ausgeben(a);
                                     wahr(a, e);
                                     if (art(name) == S_IFREG) QFile::remove(name);
                                 },
                                 3);
        aufraeumen();
        if (HasFailure()) return;
    }
}

// At each step a pipe is laid under the name: the run neither waits on it nor writes into it.
TEST_F(AusgabenUnterVerweisen, EinePipeBeiJedemSchrittHaeltKeinenLaufAuf)
{
    for (const Ausgabe& a : kAusgaben) {
        SCOPED_TRACE(a.name);
        const QString name = ordner.file(QString::fromLatin1(a.datei));
        Pipeleger::name = QFile::encodeName(name);
        Pipeleger::bei = -1;
        Pipeleger::schritt = 0;
        datei::ArbeitsordnerHaken = &Pipeleger::haken;
        ausgeben(a);
        const int schritte = Pipeleger::schritt;
        aufraeumen();
        ASSERT_GE(schritte, 3);
        for (int schritt = 0; schritt < schritte; ++schritt) {
            SCOPED_TRACE(schritt);
            Pipeleger::bei = schritt;
            Pipeleger::schritt = 0;
            kollege::Pipenwache wache(name);
            const Ergebnis e = ausgeben(a);
            wache.beenden();
            EXPECT_FALSE(wache.hing());
            wahr(a, e);
            if (a.art == Art::Schema) {
                EXPECT_TRUE(e.geschrieben) << e.meldung.toStdString();
            }
            EXPECT_EQ(kollege::versteckteEintraege(ordner.path()), QStringList());
            aufraeumen();
        }
        datei::ArbeitsordnerHaken = nullptr;
        if (HasFailure()) return;
    }
}

// A colleague's thread lays links under the name and swaps the run's work folders while the
// output is written again and again.
TEST_F(AusgabenUnterVerweisen, EinWaechterErreichtNichtsDraussen)
{
    for (const Ausgabe& a : kAusgaben) {
        SCOPED_TRACE(a.name);
        const QString name = ordner.file(QString::fromLatin1(a.datei));
        kollege::imWettlauf(*draussen, ordner.path(), {ordner.path(), historie()}, {name},
                            {{ordner.path(), u'.' + QString::fromLatin1(a.datei) + u'-'}, {historie(), QStringLiteral(".H-")}},
                            [&] {
                                if (art(name) == S_IFREG) QFile::remove(name);
                                const Ergebnis e = ausgeben(a);
                                wahr(a, e, true);
                            },
                            0.5);
        aufraeumen();
        if (HasFailure()) return;
    }
}

// What an export cut short left beside its name (its work folder) goes with the next export of
// that name once nothing was written there for a day; one written in just now (an export going on
// at another workstation) stays.
TEST_F(AusgabenUnterVerweisen, DieArbeitsordnerAbgebrochenerExporteWerdenAufgeraeumt)
{
    const QString alt = ordner.file(QStringLiteral(".EXPORT.TXT-abc123")), jung = ordner.file(QStringLiteral(".EXPORT.TXT-xyz789"));
    // A folder of the user's that only begins like one is none, however old.
    const QString seins = ordner.file(QStringLiteral(".EXPORT.TXT-Sicherung"));
    for (const QString& o : {alt, jung, seins}) {
        ASSERT_TRUE(QDir().mkpath(o));
        QFile f(o + QStringLiteral("/EXPORT.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const timespec vorZweiTagen{::time(nullptr) - 2 * 24 * 60 * 60, 0};
    const timespec zeiten[2] = {vorZweiTagen, vorZweiTagen};
    for (const QString& p : {alt + QStringLiteral("/EXPORT.TXT"), alt, seins + QStringLiteral("/EXPORT.TXT"), seins})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), zeiten, 0), 0);
    const Ergebnis e = ausgeben(kAusgaben[0]);
    EXPECT_TRUE(e.geschrieben) << e.meldung.toStdString();
    EXPECT_FALSE(QFileInfo::exists(alt));
    EXPECT_TRUE(QFileInfo::exists(jung + QStringLiteral("/EXPORT.TXT")));
    EXPECT_TRUE(QFileInfo::exists(seins + QStringLiteral("/EXPORT.TXT")));
    QDir(jung).removeRecursively();
    QDir(seins).removeRecursively();
}

// The HTML export clears "Schema.ini" beside it before it writes: whatever of his lies under that
// name goes as itself (a file, a link, a pipe), never what a link points at; a folder there is no
// such file and stays. The export is written in every case.
TEST_F(AusgabenUnterVerweisen, DerHtmlExportEntferntSchemaIniAlsSichSelbst)
{
    const Ausgabe& html = kAusgaben[3];
    ASSERT_EQ(html.art, Art::Html);
    const QString schema = ordner.file(QStringLiteral("Schema.ini"));
    const QByteArray n = QFile::encodeName(schema);
    for (const kollege::Ziel ziel : {kollege::Ziel::Datei, kollege::Ziel::Mandant, kollege::Ziel::Ordner}) {
        SCOPED_TRACE(kollege::name(ziel));
        ASSERT_EQ(::symlink(QFile::encodeName(draussen->fuer(ziel)).constData(), n.constData()), 0);
        const Ergebnis e = ausgeben(html);
        EXPECT_TRUE(e.geschrieben) << e.meldung.toStdString();
        wahr(html, e);
        EXPECT_EQ(art(schema), mode_t(0));
        EXPECT_TRUE(draussen->unveraendert());
        aufraeumen();
    }
    for (const mode_t vorher : {mode_t(S_IFREG), mode_t(S_IFIFO), mode_t(S_IFDIR)}) {
        SCOPED_TRACE(int(vorher));
        if (vorher == S_IFREG) ordner.write(QStringLiteral("Schema.ini"), "[ALT.TXT]\r\nColNameHeader=True\r\n");
        else if (vorher == S_IFIFO) ASSERT_EQ(::mkfifo(n.constData(), 0666), 0);
        else ASSERT_EQ(::mkdir(n.constData(), 0777), 0);
        std::optional<kollege::Pipenwache> wache;
        if (vorher == S_IFIFO) wache.emplace(schema);
        const Ergebnis e = ausgeben(html);
        if (wache) {
            wache->beenden();
            EXPECT_FALSE(wache->hing());
        }
        EXPECT_TRUE(e.geschrieben) << e.meldung.toStdString();
        wahr(html, e);
        EXPECT_EQ(art(schema), vorher == S_IFDIR ? mode_t(S_IFDIR) : mode_t(0));
        EXPECT_EQ(kollege::versteckteEintraege(ordner.path()), QStringList());
        aufraeumen();
    }
}

// The letter history's copy takes the first free name "H<date><time>.LL" from now on: names taken
// by his links or pipe are skipped, never written through; a history folder that is a link of his
// gets nothing and the letter names no copy.
TEST_F(AusgabenUnterVerweisen, DieKopieDerBriefhistorieNimmtNurEinenFreienNamen)
{
    const Ausgabe& vorschau = kAusgaben[std::size(kAusgaben) - 1];
    ASSERT_TRUE(QDir(ordner.path()).mkpath(QStringLiteral("Historie")));
    const QDateTime jetzt = QDateTime::currentDateTime();
    QStringList gelegt;
    for (int i = 0; i < 4; ++i) {
        const QString n = historie() + QStringLiteral("/H") + jetzt.addSecs(i).toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".LL");
        const QByteArray p = QFile::encodeName(n);
        const QByteArray ziel = QFile::encodeName(draussen->fuer(i % 2 ? kollege::Ziel::Mandant : kollege::Ziel::Datei));
        ASSERT_EQ(i == 2 ? ::mkfifo(p.constData(), 0666) : ::symlink(ziel.constData(), p.constData()), 0);
        gelegt << n;
    }
    {
        kollege::Pipenwache wache(gelegt[2]);
        const Ergebnis e = ausgeben(vorschau);
        wache.beenden();
        EXPECT_FALSE(wache.hing());
        EXPECT_TRUE(e.geschrieben) << e.meldung.toStdString();
        const QString kopie = DruckParameter().Vorschaudatei;
        EXPECT_EQ(QFileInfo(kopie).absolutePath(), historie());
        EXPECT_FALSE(gelegt.contains(kopie)) << kopie.toStdString();
        ASSERT_TRUE(e.inhalt);
        EXPECT_TRUE(e.inhalt->startsWith("%PDF-"));
    }
    EXPECT_TRUE(draussen->unveraendert());
    for (const QString& n : gelegt) EXPECT_NE(art(n), mode_t(S_IFREG)) << n.toStdString();
    EXPECT_EQ(kollege::versteckteEintraege(historie()), QStringList());
    aufraeumen();
    for (const QString& n : gelegt) entfernen(n);

    ASSERT_TRUE(QDir(historie()).removeRecursively());
    ASSERT_EQ(::symlink(QFile::encodeName(draussen->pfad()).constData(), QFile::encodeName(historie()).constData()), 0);
    const Ergebnis e = ausgeben(vorschau);
    EXPECT_TRUE(e.geschrieben) << e.meldung.toStdString();
    EXPECT_EQ(DruckParameter().Vorschaudatei, QString());
    EXPECT_TRUE(draussen->unveraendert());
    ::unlink(QFile::encodeName(historie()).constData());
}

} // namespace
