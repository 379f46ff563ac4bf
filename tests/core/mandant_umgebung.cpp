/*
 * Builds the surroundings a core test runs in: a program and a data folder, client files copied
 * from one schema database, and a core whose global state is reset on both sides of the test. A
 * MandantUmgebung resets the core, then points programm() at its folders. Its builders close the
 * files they write, so a test passes on names and not open databases. oeffnen goes in through
 * MandantOeffnen, while beispielmandantOeffnen and buchungsjahrOeffnen fill the shared programm()
 * and mandant() state themselves.
 */
#include "mandant_umgebung.h"

#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/fensterhilfen.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/passwort.h"
#include "core/programm.h"
#include "core/schema.h"
#include "core/zahlenformate.h"
#include "core/start.h"
#include "core/zeitraum.h"
#include "platform/db/ablage.h"
#include "platform/db/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include "support/pfade.h"

namespace {

// The empty schema, built once per test run and copied for each client file.
QString schemaVorlage()
{
    static QTemporaryDir ordner;
    static QString datei;
    if (datei.isEmpty()) {
        const QString neu = ordner.filePath(QStringLiteral("schema.mdb"));
        // A build that threw earlier leaves `datei` empty, so the next call comes here again and
        // clears the remains first. `datei` is set only after Close, when the file is complete and
        // can be copied.
        QFile::remove(neu);
        db::Database d = db::workspace().CreateDatabase(neu);
        SkriptAusfuehren(d, testpfade::quelle(u"/data/schema.sql"));
        d.Close();
        datei = neu;
    }
    return datei;
}

QString kopie(const QString& ziel)
{
    // QFile::copy does not overwrite, so a target left from an earlier call has to go first.
    QFile::remove(ziel);
    EXPECT_TRUE(QFile::copy(schemaVorlage(), ziel)) << ziel.toStdString();
    QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return ziel;
}

} // namespace

// Also drops the callbacks a test has set: a folder choice may hold references to the test's local
// variables and must not outlive them. The password request is left answering with a null string,
// so no test waits for input.
void kernZuruecksetzen()
{
    mandantZuruecksetzen();
    programmZuruecksetzen();
    zeitraumZuruecksetzen();
    mandantenlisteZuruecksetzen();
    belegkreislaufZuruecksetzen();
    setPasswortAbfrage([] { return QString(); });
    setOrdnerAuswahl({});
    einzelInstanzFreigeben();
    zahlenformatstand() = Zahlenformatstand{};
    fensterhilfenZustandZuruecksetzen();
}

MandantUmgebung::MandantUmgebung()
{
    kernZuruecksetzen();
    programm().ProgrammVerzeichnis = programmPfad();
    programm().DatenVerzeichnis = datenPfad();
    setTorvalaIniPfad(programmPfad() + QStringLiteral("TORVALA.INI"));
}

// The body runs before the members are destroyed, so the core lets go of the client file while
// both folders still exist.
MandantUmgebung::~MandantUmgebung()
{
    kernZuruecksetzen();
}

QString MandantUmgebung::programmPfad() const
{
    return programmOrdner.path() + QLatin1Char('/');
}

QString MandantUmgebung::datenPfad() const
{
    return datenOrdner.path() + QLatin1Char('/');
}

// The number 99 and the year 2020 differ from what the tests ask for, so a new client made as
// number 4 for 2023 shows whether its row was really rewritten. The rows in Konten and
// Einstellungen are there to be found gone.
QString MandantUmgebung::beispielAnlegen() const
{
    const QString datei = kopie(programmPfad() + QStringLiteral("BeispielTorvala.MDB"));
    db::Database d = db::workspace().OpenDatabase(datei);
    d.Execute(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr) VALUES (99, 'Beispiel', 2020)"), db::dbFailOnError);
    d.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Kasse')"), db::dbFailOnError);
    d.Execute(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('Beleghoch', '0')"), db::dbFailOnError);
    d.Close();
    return datei;
}

QString MandantUmgebung::mandantAnlegen(int nr, int jahr, const QString& suchname, QVariant gespeicherteNr, bool abweichend,
                                        int startmonat) const
{
    const QString datei = kopie(datenPfad() + MandantDateiname(nr));
    db::Database d = db::workspace().OpenDatabase(datei);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("Mandant"), db::dbOpenTable);
    rs.AddNew();
    // Without `gespeicherteNr` the row carries the number of the file name; a valid value lets the
    // two disagree.
    rs.Fields(QStringLiteral("MandantNr")).setValue(gespeicherteNr.isValid() ? gespeicherteNr : QVariant(nr));
    rs.Fields(QStringLiteral("Suchname")).setValue(suchname);
    // Year 0 is stored as Null, for a client without a posting year.
    rs.Fields(QStringLiteral("Buchungsjahr")).setValue(jahr == 0 ? QVariant() : QVariant(jahr));
    rs.Fields(QStringLiteral("AbweichendesGeschäftsjahr")).setValue(abweichend);
    rs.Fields(QStringLiteral("AbweichenderMonat")).setValue(startmonat);
    rs.Update();
    rs.Close();
    d.Close();
    return datei;
}

// An SQLite file starts with a fixed header text, which 4096 times 'x' cannot match. The QFile
// closes itself on return.
QString MandantUmgebung::defektenMandantAnlegen(int nr) const
{
    QFile f(datenPfad() + MandantDateiname(nr));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    return f.fileName();
}

void MandantUmgebung::ausfuehren(const QString& datei, const QString& sql) const
{
    db::Database d = db::workspace().OpenDatabase(datenPfad() + datei);
    d.Execute(sql, db::dbFailOnError);
    d.Close();
}

// Gives the first field of the first row, or an invalid QVariant when there is no row. The inner
// block ends the recordset before its database is closed.
QVariant MandantUmgebung::abfragen(const QString& datei, const QString& sql) const
{
    db::Database d = db::workspace().OpenDatabase(datenPfad() + datei);
    QVariant wert;
    {
        db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
        if (!rs.Eof()) wert = rs.Fields(0).Value();
        rs.Close();
    }
    d.Close();
    return wert;
}

void MandantUmgebung::abgebrochenenSchreiberHinterlassen(int nr, int gebucht) const
{
    const QString datei = datenPfad() + MandantDateiname(nr);
    // The writer needs a process of its own, since SIGKILL takes the whole process with it. The
    // storage mode set in the child does not reach the parent either.
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        db::setAblageart(db::Ablageart::Netz);
        // An exception must not carry the child back into the test run. It ends in _exit(2)
        // instead, which skips the destructors and exit handlers copied from the parent, and the
        // parent sees an exit status where it expects a signal.
        try {
            db::Database d = db::workspace().OpenDatabase(datei);
            for (int i = 1; i <= gebucht; ++i)
                d.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (%1, 'gebucht')").arg(i), db::dbFailOnError);
            // A page cache this small sends the transaction's pages into the file long before its end.
            sqlite3_exec(d.sqliteHandle(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr);
            // The 1000 rows carry 92 characters of text each, about 92,000 bytes, far more than
            // four pages of SQLite's usual 4096 bytes can hold.
            db::workspace().BeginTrans();
            const QString text = QStringLiteral("abgebrochen ") + QString(80, u'x');
            for (int i = 1001; i <= 2000; ++i)
                d.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (%1, '%2')").arg(i).arg(text), db::dbFailOnError);
            // Killed with the transaction open: nothing of the program closes the file.
            ::raise(SIGKILL);
        } catch (...) {
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // SQLite deletes a rollback journal on commit, so one that is still there shows the
    // transaction was cut off.
    ASSERT_TRUE(QFileInfo::exists(datei + QStringLiteral("-journal")));
}

// A failed ASSERT leaves only this method; the calling test goes on unless it checks for itself.
void MandantUmgebung::oeffnen(int nr) const
{
    bool ok = false;
    MandantOeffnen(nr, ok);
    ASSERT_TRUE(ok) << "client " << nr;
    ASSERT_EQ(mandant().AktuelleMandantNr, nr);
}

bool beispielmandantOeffnen(const TestFolder& ordner, bool berichte)
{
    programm().Arbeitsbereich = &db::workspace();
    programm().ProgrammVerzeichnis = ordner.path() + QLatin1Char('/');
    programm().DatenVerzeichnis = programm().ProgrammVerzeichnis;
    const QString datei = ordner.file(QStringLiteral("TORV001.MDB"));
    // ASSERT macros need a void function, so the failure is added by hand and the caller gets
    // false.
    if (!QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), datei)) {
        ADD_FAILURE() << "sample client not copied to " << datei.toStdString();
        return false;
    }
    QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (berichte) {
        const QDir reports(testpfade::quelle(u"/data/Reports"));
        for (const QString& d : reports.entryList(QDir::Files)) QFile::copy(reports.filePath(d), ordner.file(d));
    }
    mandant().MandantDatei = QStringLiteral("TORV001.MDB");
    return HauptdatenbankOeffnen();
}

// Sets the year without reading the client's record. The fields come first because the calls after
// them are not passed the client or the year.
void buchungsjahrOeffnen(int jahr, int mandantNr)
{
    mandant().AktuelleMandantNr = mandantNr;
    mandant().AktuellesBuchungsjahr = jahr;
    mandant().GeschaeftsjahrAbweichend = false;
    mandant().GeschaeftsjahrStartmonat = 1;
    ZahlenformateSetzen();
    MonatSperreLesen();
    ZeitraumSetzen(0);
}
