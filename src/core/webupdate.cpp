/*
 * Decides whether an update check is due and carries an update through to the handover to the
 * separate updater program. The replaceable services from webUpdateDienste() do the outside work:
 * the update component, the main window's measurements, the start of a process and the end of the
 * program. The component gives no return value here; its result is read from the settings, where a
 * file name and its checksum must stand once it returns. Only after that file has been matched
 * against the checksum is the updater started, and only after a successful start is the program
 * asked to end.
 */
#include "core/webupdate.h"
#include "platform/datei/arbeitsordner.h"
#include <unistd.h>

#include "core/einstellungsdatei.h"
#include "core/programm.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/datum.h"
#include "platform/vb/konvertierung.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kAbschnitt = QStringLiteral("WebUpdate");
const QString kApp = QStringLiteral("Torvala für Windows");
const QString kUpdater = QStringLiteral("QXUpdater.exe");

QString lesen(const QString& schluessel, const QString& vorgabe = QString())
{
    return INILesen(kApp, kAbschnitt, schluessel, vorgabe);
}

// The process is detached, so it outlives this program, which ends right after the handover.
bool standardStart(const QString& programm, const QStringList& argumente, const QString& ordner)
{
    return QProcess::startDetached(programm, argumente, ordner);
}

// The leading whole number of a settings text, as the start-up reads its numbers.
int ganzzahl(const QString& text)
{
    // "7 Tage" gives 7 and "-3x" gives -3. Text without leading digits, a lone sign or a number
    // too big for int makes toInt fail and gives 0.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
    bool ok = false;
    const int n = t.left(i).toInt(&ok);
    return ok ? n : 0;
}

// The program's major version and revision ("2.0.4": 2 and 4).
std::pair<int, int> version()
{
    // A missing or non-numeric part counts as 0, so "2.1" yields 2 and 0; the middle part is never
    // used.
    const QString v = QCoreApplication::applicationVersion();
    return {v.section(u'.', 0, 0).toInt(), v.section(u'.', 2, 2).toInt()};
}

QString exeName()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("torvala") : name;
}

// The downloaded file as the manifest described it; anything else is not handed on.
bool dateiGeprueft(const QString& pfad, const QString& pruefsumme)
{
    // An empty checksum refuses the file before it is opened.
    const int fd = pruefsumme.isEmpty() ? -1 : datei::ohneWartenOeffnen(pfad);
    QFile f;
    if (fd < 0) return false;
    // AutoCloseHandle passes the descriptor to QFile only when the open succeeds; after a failure
    // it must be closed by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return false;
    // toHex() yields lower-case digits, so the announced checksum is trimmed and lowered first;
    // upper-case hex matches too.
    return h.result().toHex() == pruefsumme.trimmed().toLower().toLatin1();
}

} // namespace

WebUpdateDienste& webUpdateDienste()
{
    static WebUpdateDienste d;
    // Checked at every call, not just the first, so the default start routine is back after a
    // reset or when a caller left it empty.
    if (!d.starten) d.starten = standardStart;
    return d;
}

void webUpdateDiensteZuruecksetzen()
{
    webUpdateDienste() = WebUpdateDienste{};
}

bool UpdatePruefungFaellig(const QDate& heute)
{
    const int tage = ganzzahl(lesen(QStringLiteral("AutoPrüfung"), QStringLiteral("0")));
    // Zero, a negative number or unreadable text switches the automatic check off.
    if (tage < 1) return false;
    const QString zuletzt = lesen(QStringLiteral("Zuletztgeprüftam"));
    // Without a readable date of the last check nothing is due, so a check never run is not
    // offered automatically.
    if (!vb::IsDate(zuletzt)) return false;
    // The interval's last day counts: with 7 days and a last check on the 1st, the 8th is due, the
    // 7th not.
    return vb::DateDiff(QStringLiteral("d"), vb::CDate(zuletzt).date(), heute) >= tage;
}

void AutomatischeUpdatePruefung(const QDate& heute)
{
    if (!UpdatePruefungFaellig(heute)) return;
    const QString zuletzt = lesen(QStringLiteral("Zuletztgeprüftam"));
    const int antwort = ui::MsgBox(QStringLiteral("Die automatische Update-Prüfung ist eingeschaltet\r\n"
                                                  "und die letzte Prüfung war am: ")
                                       + zuletzt + QStringLiteral("\r\n\r\nMöchten Sie jetzt nach einem neuen Update suchen?"),
                                   ui::vbQuestion + ui::vbYesNo, QStringLiteral("Torvala / Web-Update"));
    // Any other answer writes nothing here, so the question returns at the next call while the
    // check is still due.
    if (antwort == ui::vbYes) WebUpdateStarten();
}

void WebUpdateStarten()
{
    auto& d = webUpdateDienste();
    const auto& p = programm();
    {
        INISammlung sammeln;
        INISchreiben(kApp, QStringLiteral("Webupdate"), QStringLiteral("WebupdateV4"), QStringLiteral("-1"));
        // Both results are emptied before the component runs; otherwise a file name left by an
        // earlier run would be taken for a new download below.
        INISchreiben(kApp, kAbschnitt, QStringLiteral("WebupdateV4_DateiAktion"), QString());
        INISchreiben(kApp, kAbschnitt, QStringLiteral("WebupdateV4_Prüfsumme"), QString());
    }

    const auto [haupt, revision] = version();
    if (d.komponente) {
        WebUpdateAufruf a;
        a.programmVerzeichnis = p.ProgrammVerzeichnis;
        a.exeName = exeName();
        a.versionsProdukt = QCoreApplication::applicationName();
        a.hauptversion = haupt;
        a.revision = revision;
        // The settings file the program itself uses (file names are case-sensitive here).
        a.iniDatei = TorvalaIniPfad();
        // Optional; without it the four measurements keep the defaults of WebUpdateAufruf.
        if (d.hauptfensterMasse) d.hauptfensterMasse(a.hoehe, a.breite, a.links, a.oben);
        a.modaleFensterPositionen = p.ProgrammOptionen.ModaleFensterPositionen;
        a.variableFontGroesse = p.ProgrammOptionen.VariableFontGroesse;
        a.hilfeDatei = p.HilfeDatei;
        d.komponente(a);
    }

    const QString datei = lesen(QStringLiteral("WebupdateV4_DateiAktion"));
    // Nothing to install, which is also the outcome when no component is set.
    if (datei.isEmpty()) return;
    const QString updater = p.ProgrammVerzeichnis + kUpdater;
    if (!QFileInfo::exists(updater)) {
        ui::MsgBox(QStringLiteral("Das Hilfsprogramm QXUpdater.Exe ist nicht vorhanden.\rSie sollten das Programm erneut "
                                  "installieren und die Update-\rFunktion wiederholen."),
                   ui::vbInformation, QStringLiteral("Web-Update"));
        return;
    }
    // Only a file of the program folder, and only with the bytes the update source announced.
    const QString pfad = p.ProgrammVerzeichnis + datei;
    // The name must equal its own last path part, so "sub/x.exe" or "../x.exe" is refused before
    // any file is opened.
    if (QFileInfo(datei).fileName() != datei || !dateiGeprueft(pfad, lesen(QStringLiteral("WebupdateV4_Prüfsumme")))) {
        ui::MsgBox(QStringLiteral("Die Update-Datei ") + datei
                       + QStringLiteral(" stimmt nicht mit der Angabe der Update-Quelle überein und wird nicht verwendet."),
                   ui::vbExclamation, QStringLiteral("Web-Update"));
        return;
    }
    // For "torvala" at version 2.0.4 the backup name becomes "torvalaV2R4.exe".
    const QStringList argumente{QStringLiteral("/Download:") + datei, QStringLiteral("/Prog:torvala.exe"),
                                QStringLiteral("/ProgBackup:") + exeName() + u'V' + QString::number(haupt) + u'R'
                                    + QString::number(revision) + QStringLiteral(".exe")};
    if (!d.starten(updater, argumente, p.ProgrammVerzeichnis)) {
        // Ending the program would leave the user without program and without update.
        ui::MsgBox(QStringLiteral("Das Hilfsprogramm QXUpdater.Exe konnte nicht gestartet werden."), ui::vbInformation,
                   QStringLiteral("Web-Update"));
        return;
    }
    QCoreApplication::processEvents();
    // Reached only once the updater has started; without this service the program simply keeps
    // running.
    if (d.programmBeenden) d.programmBeenden();
}
