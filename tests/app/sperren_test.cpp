// Two workstations on one client, each a process of its own. The engine's locks on the client file
// and the index of its log tell the other workstation that this one still uses them: closing any
// descriptor of those files that the program opened beside the engine drops them, and the other
// workstation, ending as the last user it then believes to be, takes the log with it while this one
// still writes into it. Every save after that is reported as done and never reaches the file. So
// every command that reads a client file while the client is open keeps the locks: this process
// still holds them afterwards, and what it saves once the other has ended is in the file.
#include "clients/datensicherung.h"
#include "clients/window/datenimportfenster.h"
#include "clients/window/externedatenbank.h"
#include "clients/window/mandantwechselform.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/start.h"
#include "core/tagessicherung.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/workspace.h"
#include "platform/ini/profil.h"
#include "platform/jet/jetkopie.h"
#include "platform/meldung/meldung.h"
#include "support/modalfenster.h"
#include "support/sperren.h"
#include "support/testfolder.h"
#include "support/warten.h"
#include "support/zweiterprozess.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

const QString kHelfer = QStringLiteral("AndererArbeitsplatz.Helfer");
const QString kGespeichert = QStringLiteral("Gespeichert nach dem Ende des anderen");

// The other workstation. "halten:<file>": opens the client as the program does, reads it, waits
// for its user and then ends the normal way. "lesen:<file>": a workstation started later, which
// opens the client and says what the client's record holds.
TEST(AndererArbeitsplatz, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const QString art = auftrag.section(u':', 0, 0);
    const QString datei = auftrag.section(u':', 1);
    db::Database d = db::workspace().OpenDatabase(datei);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Suchname FROM Mandant"), db::dbOpenSnapshot);
    const QString suchname = rs.Fields(0).Value().toString();
    rs.Close();
    if (art == u"lesen") {
        std::cout << "\nSuchname=" << suchname.toStdString() << std::endl;
    } else {
        ZweiterProzess::bereitMeldenUndWarten();
    }
    d.Close();
}

// The start routine without windows.
class OhneFenster : public StartFenster {};

// The client file `datei`, open in this process: another workstation opens it too, this process
// runs `befehl`, and then still holds its locks on the file and on the index of its log. The other
// workstation ends; this one saves; a workstation started afterwards reads the save.
void ueberstehtDenBefehl(const QString& datei, const std::function<void()>& befehl)
{
    const qint64 pid = ::getpid();
    const QString index = datei + QStringLiteral("-shm");
    ZweiterProzess anderer(kHelfer, QStringLiteral("halten:") + datei);
    ASSERT_TRUE(anderer.bereit()) << anderer.bisher().toStdString();
    befehl();
    if (mandant().AktuelleMandantNr < 0 || !mandant().Hauptdatenbank) {
        ADD_FAILURE() << "the client is no longer open";
        return;
    }
    EXPECT_GT(posixSperren(pid, datei), 0);
    EXPECT_GT(posixSperren(pid, index), 0);
    anderer.senden("ende");
    anderer.abwarten();
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Mandant SET Suchname = '") + kGespeichert + QStringLiteral("'"),
                                     db::dbFailOnError);
    ZweiterProzess spaeter(kHelfer, QStringLiteral("lesen:") + datei);
    const QByteArray gelesen = spaeter.abwarten();
    EXPECT_TRUE(gelesen.contains(("Suchname=" + kGespeichert).toUtf8())) << gelesen.toStdString();
}

// Waits in the file dialog until it has read the data folder (every file it lists, the engine's
// log and index beside the client among them) and closes it without a choice.
void ordnerGelesenUndAbgebrochen(QFileDialog* d, const QString& ordner)
{
    auto* modell = d->findChild<QFileSystemModel*>();
    if (!modell) {
        ADD_FAILURE() << "the dialog shows no folder";
        d->reject();
        return;
    }
    bool gelesen = false;
    QObject::connect(modell, &QFileSystemModel::directoryLoaded, d, [&](const QString& p) {
        if (QDir(p) == QDir(ordner)) gelesen = true;
    });
    // A file laid into the folder makes the dialog read it again, had it read it before already.
    QFile merker(QDir(ordner).filePath(QStringLiteral("Merker.txt")));
    EXPECT_TRUE(merker.open(QIODevice::WriteOnly));
    merker.close();
    EXPECT_BALD(gelesen);
    d->reject();
}

void klick(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

struct Lesender {
    const char* name;
    std::function<void()> tun;
};

} // namespace

TEST(ZweiArbeitsplaetzeSperren, JederBefehlDerEinenMandantenLiestBehaeltDieSperrenAufDemOffenenMandanten)
{
    // As in the program: every file opened only for reading is first looked at for its format.
    jet::einbinden();
    const std::vector<Lesender> befehle = {
        {"Mandantenliste einlesen",
         [] {
             mandantenliste().MandantenlisteVeraltet = true;
             MandantenlisteEinlesen();
             // The open client stays in the list.
             EXPECT_EQ(mandantenliste().MandantenListe.size(), 1u);
             EXPECT_EQ(mandantenliste().MandantenListe.front().nr.toInt(), 1);
         }},
        {"Mandanten wechseln, neu anlegen, löschen: geöffnet und abgebrochen",
         [] {
             for (int art = 0; art <= 2; ++art) {
                 mandantenliste().MandantenlisteVeraltet = true;
                 MandantWechselForm f;
                 f.setActArt(art);
                 f.show();
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
                 EXPECT_FALSE(mandantenliste().MandantenlisteVeraltet);
                 QTest::mouseClick(f.Command1[0], Qt::LeftButton);
             }
         }},
        {"eine gespeicherte Verbindung zum eigenen Mandanten",
         [] {
             ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("QXVerbindungsDatenbank"), mandant().Hauptdatenbank.Name()));
             VerbindungsdatenbankOeffnen();
         }},
        {"Tagessicherung", [] { TagessicherungErstellen(); }},
        {"Datensicherung aller Mandanten",
         [] {
             TestFolder ziel;
             const QString daten = programm().DatenVerzeichnis;
             QString beschreibung;
             EXPECT_EQ(DatensicherungErstellen(DateisatzAufloesen(daten + QStringLiteral("TORV*.MDB"), daten, daten),
                                               ziel.file(QStringLiteral("Sicherung.ZIP")), &beschreibung),
                       0)
                 << beschreibung.toStdString();
         }},
        {"Datenimport: Auswählen im Datenordner",
         [] {
             DatenImport d;
             d.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
             klick(d.SSDBOptSet1[1]);
             imFenster<QFileDialog>([](QFileDialog* f) { ordnerGelesenUndAbgebrochen(f, programm().DatenVerzeichnis); });
             QTest::mouseClick(d.Command1[2], Qt::LeftButton);
         }},
        {"Externe Datenbank: Auswählen im Datenordner",
         [] {
             ExterneDatenbank d;
             d.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
             klick(d.SSDBOptSet1[1]);
             imFenster<QFileDialog>([](QFileDialog* f) { ordnerGelesenUndAbgebrochen(f, programm().DatenVerzeichnis); });
             QTest::mouseClick(d.Command1[2], Qt::LeftButton);
         }},
    };
    for (const Lesender& b : befehle) {
        SCOPED_TRACE(b.name);
        TestFolder ordner;
        kernZuruecksetzen();
        ui::ScriptedScope s;
        ASSERT_TRUE(beispielmandantOeffnen(ordner));
        mandant().AktuelleMandantNr = 1;
        const QString datei = mandant().Hauptdatenbank.Name();
        ueberstehtDenBefehl(datei, b.tun);
        EXPECT_TRUE(s->texte().isEmpty()) << s->texte().join(u'|').toStdString();
        kernZuruecksetzen();
    }
}

// The start with "Alle Mandanten beim Start einlesen" reads the list of clients after it has opened
// the client: the client keeps its locks for the whole session.
TEST(ZweiArbeitsplaetzeSperren, EinStartDerAlleMandantenEinliestBehaeltDieSperren)
{
    jet::einbinden();
    MandantUmgebung u;
    QDir(u.programmOrdner.path()).mkdir(QStringLiteral("Grafik"));
    u.programmOrdner.write(QStringLiteral("Grafik/Fehler.ico"), "ico");
    u.beispielAnlegen();
    const QString datei = u.mandantAnlegen(0, 2024, QStringLiteral("Null"));
    u.mandantAnlegen(3, 2024, QStringLiteral("Drei"));
    const QString ini = u.programmPfad() + QStringLiteral("TORVALA.INI");
    const QString alle = QStringLiteral("AlleMandanten");
    ASSERT_TRUE(::ini::schreiben(ini, QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0")));
    ASSERT_TRUE(::ini::schreiben(ini, alle, QStringLiteral("Datenlaufwerk"), u.datenPfad()));
    ASSERT_TRUE(::ini::schreiben(ini, alle, QStringLiteral("Aktiver Mandant"), QStringLiteral("0")));
    ASSERT_TRUE(::ini::schreiben(ini, alle, QStringLiteral("AlleMandantenEinlesen"), QStringLiteral("-1")));
    ui::ScriptedScope s;
    OhneFenster fenster;
    ueberstehtDenBefehl(datei, [&] {
        kernZuruecksetzen();
        ASSERT_TRUE(Main(fenster, u.programmOrdner.path(), QString()));
        EXPECT_EQ(mandant().AktuelleMandantNr, 0);
        EXPECT_FALSE(mandantenliste().MandantenlisteVeraltet);
        EXPECT_EQ(mandantenliste().MandantenListe.size(), 2u);
    });
    EXPECT_TRUE(s->texte().isEmpty()) << s->texte().join(u'|').toStdString();
    kernZuruecksetzen();
}
