#include "core/start.h"

#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/ruecksicherungslauf.h"
#include "core/wertlesen.h"
#include "core/zustandsanbindung.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/db/workspace.h"
#include "platform/instanz/einzelinstanz.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace {

const QString kApp = QStringLiteral("Torvala für Windows");


std::unique_ptr<instanz::EinzelInstanz>& sperre()
{
    static std::unique_ptr<instanz::EinzelInstanz> s;
    return s;
}

bool einzigeInstanz(const QString& programmOrdner)
{
    auto& s = sperre();
    if (!s) s = std::make_unique<instanz::EinzelInstanz>(programmOrdner);
    return s->sichern();
}

// Whether the settings file can tell a first start: nothing lies under its name, or a file of
// its own that can be read. What a colleague laid there instead (a link, a pipe, a folder, a
// device, a file beyond any settings file) keeps no state: the state a first start writes is not
// written through a link nor over what cannot be read, and every start would copy the sample
// into another client file.
bool einstellungenLesbarOderKeine(const QString& datei)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(datei).constData(), &st) != 0) return errno == ENOENT;
    return datei::eigeneLesen(datei, nullptr, datei::kTextdateiGrenze).has_value();
}

void ereignisseVerarbeiten()
{
    QCoreApplication::processEvents();
}

// The old test of a data folder: it must name a folder with its trailing separator that holds
// at least one file.
bool datenlaufwerkVorhanden(const QString& ordner)
{
    if (ordner.isEmpty()) return false;
    if (!ordner.endsWith(QLatin1Char('/')) && !ordner.endsWith(QLatin1Char('\\'))) return false;
    const QDir dir(ordner);
    return dir.exists() && !dir.entryList(QDir::Files).isEmpty();
}

std::optional<int> ganzzahl(const QString& text)
{
    const auto d = textAlsZahl(text);
    if (!d) return std::nullopt;
    const double r = std::nearbyint(*d);
    if (r < -32768 || r > 32767) return std::nullopt;
    return int(r);
}

// The leading number of a text made whole; nullopt for an empty text and for one that is no
// whole number of the range (a damaged value counts as missing).
std::optional<int> fuehrendeGanzzahl(const QString& text, double min = INT_MIN, double max = INT_MAX)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    double d = 0;
    if (!vb::weiterBeiFehler([&] { d = std::nearbyint(fuehrendeZahl(text)); })) return std::nullopt;
    if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
    return int(d);
}

// File names are compared without case, as on the system the icon files come from.
bool grafikVorhanden(const QString& grafikOrdner)
{
    return !QDir(grafikOrdner).entryList({QStringLiteral("Fehler.ico")}, QDir::Files).isEmpty();
}

void grafikPruefen(const QString& exeOrdner)
{
    auto& p = programm();
    if (grafikVorhanden(p.GrafikVerzeichnis)) return;
    const QString installiert = Installationsordner();
    if (grafikVorhanden(installiert + QStringLiteral("Grafik/"))) {
        p.ProgrammVerzeichnis = installiert;
        p.GrafikVerzeichnis = installiert + QStringLiteral("Grafik/");
        return;
    }
    ui::MsgBox(QStringLiteral("Achtung! Der Zugriff auf die Grafiksymbole ist nicht möglich.\r\r"
                              "Falls der Programmaufruf nicht von dem bei der Installation angegebenen Verzeichnis\r"
                              "erfolgt, sollte der Aufruf von dort vorgenommen werden, da sonst die Symbole\r"
                              "und auch diverse Zusatzdateien wie Reports etc. nicht zur Verfügung stehen.\r"
                              "Im Zweifel sollte das Programm einmal neu installiert werden, damit die\r"
                              "Menüdarstellung, Druckausgaben etc. wieder ordnungsgemäß funktionieren.\r\r"
                              "Der momentane Aufrufpfad ist: ")
               + exeOrdner);
}

} // namespace

QString Installationsordner()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/Programme/Torvala/");
#else
    return QStringLiteral("/opt/torvala/");
#endif
}

void einzelInstanzFreigeben()
{
    sperre().reset();
}

Kommandozeile KommandozeileLesen(const QString& text)
{
    Kommandozeile k;
    const QString t = text.trimmed();
    if (t.isEmpty()) return k;
    // The part before the first "/" counts too: "NOMULTI" alone is a switch.
    const QStringList teile = t.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < teile.size(); ++i) {
        const QString& teil = teile[i];
        const qsizetype nr = teil.indexOf(QStringLiteral("NR:"), 0, Qt::CaseInsensitive);
        if (nr >= 0) {
            // A number the client numbers' whole type cannot hold leaves the wish as it was.
            if (const auto n = fuehrendeGanzzahl(teil.mid(nr + 3), -32768, 32767)) k.nummer = *n;
            else if (teil.mid(nr + 3).trimmed().isEmpty()) k.nummer = 0;
        } else if (teil.contains(QStringLiteral("NOMULTI"), Qt::CaseInsensitive)) {
            k.nomulti = true;
        } else if (teil.contains(QStringLiteral("NOSATZSPERRE"), Qt::CaseInsensitive)) {
            k.nosatzsperre = true;
        }
    }
    return k;
}

bool Main(StartFenster& fenster, const QString& programmOrdner, const QString& kommandozeile)
{
    // 1. One running copy.
    if (!einzigeInstanz(programmOrdner)) {
        ui::MsgBox(QStringLiteral("Das Programm Torvala ist bereits aktiviert!\rBitte das Programm von der Startleiste bzw. "
                                  "Taskliste aus aktivieren."));
        return false;
    }
    auto& p = programm();
    ZustandAnbinden();
    auto sanduhr = std::make_unique<ui::Sanduhr>();
    fenster.splashZeigen();
    ereignisseVerarbeiten();

    // 4.-6. Folders and fixed lists.
    const QString exeOrdner = PfadMitBackslash(QDir::cleanPath(programmOrdner));
    p.ProgrammVerzeichnis = exeOrdner;
    p.GrafikVerzeichnis = p.ProgrammVerzeichnis + QStringLiteral("Grafik/");
    grafikPruefen(exeOrdner);
    setTorvalaIniPfad(p.ProgrammVerzeichnis + QStringLiteral("TORVALA.INI"));
    // A restore cut short may have left the settings file and the clients half replaced.
    RuecksicherungsRestErledigen(p.ProgrammVerzeichnis);
    FesteListenSetzen();

    // 7.-9. First start, options and fonts.
    const bool ersterStart = INILesen(kApp, QStringLiteral("FensterStatus"), QStringLiteral("State"), QString()).isEmpty()
                             && einstellungenLesbarOderKeine(TorvalaIniPfad());
    ProgrammOptionenLesen();

    // 10. The main window.
    FensterStatus status;
    status.state = INILesen(kApp, QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0"));
    status.top = fuehrendeGanzzahl(INILesen(kApp, QStringLiteral("FensterStatus"), QStringLiteral("Top"), QString()));
    status.left = fuehrendeGanzzahl(INILesen(kApp, QStringLiteral("FensterStatus"), QStringLiteral("Left"), QString()));
    status.height = fuehrendeGanzzahl(INILesen(kApp, QStringLiteral("FensterStatus"), QStringLiteral("Height"), QString()));
    status.width = fuehrendeGanzzahl(INILesen(kApp, QStringLiteral("FensterStatus"), QStringLiteral("Width"), QString()));
    fenster.hauptfensterZeigen(status);

    // 11.-14.
    p.ReportAusgabeDatum = Heute();
    const QString laufwerk = INILesen(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Datenlaufwerk"), QString());
    if (datenlaufwerkVorhanden(laufwerk)) {
        p.DatenVerzeichnis = PfadMitBackslash(laufwerk);
    } else {
        if (!laufwerk.isEmpty()) {
            ui::MsgBox(QStringLiteral("Das zuletzt eingestellte Datenlaufwerk/Verzeichnis ist nicht vorhanden!\r\r") + laufwerk
                       + QStringLiteral("\r\rEs wird daher das Programmverzeichnis eingestellt."));
        }
        p.DatenVerzeichnis = exeOrdner;
    }
    // No client of a half-restored set, nor a new one beside it. A record this workstation left
    // before any file was replaced bars nothing.
    const QFileInfo vermerk(p.DatenVerzeichnis + RuecksicherungsProtokollName());
    if ((vermerk.exists() || vermerk.isSymLink()) && !RuecksicherungsSperreAufheben(p.ProgrammVerzeichnis, p.DatenVerzeichnis)) {
        sanduhr.reset();
        fenster.splashSchliessen();
        DatenordnerFrei(p.DatenVerzeichnis);
        return false;
    }
    if (const auto nr = ganzzahl(INILesen(kApp, QStringLiteral("AlleMandanten"), QStringLiteral("Aktiver Mandant"), QStringLiteral("0"))))
        mandant().AktuelleMandantNr = *nr;
    const QString hilfe = exeOrdner + QStringLiteral("TORVALA.CHM");
    p.HilfeDatei = QFileInfo::exists(hilfe) ? hilfe : QString();

    // 15.-16.
    ereignisseVerarbeiten();
    fenster.splashSchliessen();
    ereignisseVerarbeiten();
    ui::StatusText(QStringLiteral("Aktuelle Mandanten-Daten werden eingelesen! Bitte warten..."));
    p.Arbeitsbereich = &db::workspace();

    // 17.-18. The wished client and the command line.
    const int aktuell = mandant().AktuelleMandantNr;
    int wunsch = (aktuell < 0 || aktuell > 9999) ? 0 : aktuell;
    p.ExklusivOeffnen = false;
    p.SatzsperreModus = 2;
    const Kommandozeile k = KommandozeileLesen(kommandozeile);
    if (k.nummer) wunsch = *k.nummer;
    if (k.nomulti) p.ExklusivOeffnen = true;
    if (k.nosatzsperre) p.SatzsperreModus = 3;

    // 19. First start: the sample becomes the first free client.
    if (ersterStart) {
        const int frei = ersteFreieMandantNr();
        // Made by the engine in a work folder of its own in the data folder, which the office
        // shares, shared with the group as every new client file, and given its name only where
        // nothing lies under it, not even a link; a sample that is itself a link is not copied.
        bool kopiert = false;
        if (frei >= 0) kopiert = vb::weiterBeiFehler([&] {
            db::workspace().KopieErstellen(p.ProgrammVerzeichnis + QStringLiteral("BeispielTorvala.MDB"), p.DatenVerzeichnis + MandantDateiname(frei));
        });
        if (kopiert) {
            wunsch = frei;
            // The first start happens once, also when this run does not end normally.
            INISchreiben(kApp, QStringLiteral("FensterStatus"), QStringLiteral("State"), QStringLiteral("0"));
        }
    }

    // 20. The chain: the wished client, else another client file, else a new client.
    mandant().AktuelleMandantNr = -1;
    bool ok = false;
    // A restore of all clients that another workstation began meanwhile: the opening that met it
    // has said so, and the start ends as above, without trying the other clients of the folder or
    // making a new one beside the files being restored.
    auto gesperrt = [&] { return !ok && RuecksicherungVermerkt(p.DatenVerzeichnis); };
    MandantOeffnen(wunsch, ok);
    if (!ok && !gesperrt()) {
        // Every other client in turn, so that one damaged file does not block the start.
        for (const int nr : MandantNummern(p.DatenVerzeichnis)) {
            if (nr == wunsch) continue;
            MandantOeffnen(nr, ok);
            if (ok || gesperrt()) break;
        }
    }
    if (gesperrt()) {
        sanduhr.reset();
        ui::StatusText(QString());
        return false;
    }
    // A new client only for a data folder without any: where client files are there but none
    // could be opened (another workstation holding one just now, damage, missing rights), one made
    // beside them would be used instead of the office's, and nobody asked for it.
    if (!ok && !MandantenNamenBelegt(p.DatenVerzeichnis)) {
        const int frei = ersteFreieMandantNr();
        bool angelegt = false;
        if (frei >= 0) MandantNeuAnlegen(frei, Heute().year(), angelegt, QString());
        if (angelegt) MandantOeffnen(frei, ok);
    }
    if (!ok || mandant().AktuelleMandantNr < 0) {
        sanduhr.reset();
        ui::MsgBox(QStringLiteral("Leider konnte keine Mandanten-Datenbank geöffnet werden!\rBitte das System oder die "
                                  "Installation prüfen u. erneut starten."),
                   ui::vbCritical);
        return false;
    }
    if (mandant().AktuelleMandantNr != wunsch && !ersterStart) {
        ui::MsgBox(QStringLiteral("Anstelle des zuletzt benutzten Mandanten wurde der Mandant-Nr: ")
                   + QString::number(mandant().AktuelleMandantNr) + QStringLiteral(" aktiviert!"));
    }

    // 21.-23.
    sanduhr.reset();
    if (p.ProgrammOptionen.AlleMandantenEinlesen) MandantenlisteEinlesen();
    else mandantenliste().MandantenlisteVeraltet = true;
    fenster.setTitel(ui::kStandardTitel);
    fenster.updatePruefen();
    ui::StatusText(QString());
    return true;
}
