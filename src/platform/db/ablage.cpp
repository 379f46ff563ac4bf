#include "platform/db/ablage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <optional>
#include <sys/vfs.h>

namespace db {

namespace {

std::atomic<Ablageart> g_art{Ablageart::Erkennen};

QString& einhaengetabelle()
{
    static QString pfad;
    return pfad;
}

struct Eintrag {
    QString punkt;
    QString typ;
    QStringList optionen;   // of the mount and of the file system, in one list
};

// The mount table escapes blanks and the like as \ooo.
QString entschluesseln(const QByteArray& feld)
{
    QByteArray aus;
    for (qsizetype i = 0; i < feld.size(); ++i) {
        if (feld[i] == '\\' && i + 3 < feld.size()) {
            bool ok = false;
            const int wert = feld.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                aus += char(wert);
                i += 3;
                continue;
            }
        }
        aus += feld[i];
    }
    return QString::fromUtf8(aus);
}

// The entry whose mount point holds the folder: the longest that is a prefix of its path.
std::optional<Eintrag> eintragFuer(const QString& ordner)
{
    const QString tabelle = einhaengetabelle().isEmpty() ? QStringLiteral("/proc/self/mountinfo") : einhaengetabelle();
    QFile f(tabelle);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<Eintrag> bester;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QList<QByteArray> felder = zeile.split(' ');
        const qsizetype strich = felder.indexOf("-");
        if (strich < 6 || strich + 1 >= felder.size()) continue;
        const QString punkt = entschluesseln(felder[4]);
        const bool darin = ordner == punkt || punkt == QLatin1String("/")
            || ordner.startsWith(punkt.endsWith(QLatin1Char('/')) ? punkt : punkt + QLatin1Char('/'));
        if (!darin || (bester && bester->punkt.size() > punkt.size())) continue;
        Eintrag e;
        e.punkt = punkt;
        e.typ = QString::fromUtf8(felder[strich + 1]);
        e.optionen = QString::fromUtf8(felder[5]).split(QLatin1Char(','));
        if (strich + 3 < felder.size()) e.optionen += QString::fromUtf8(felder[strich + 3]).split(QLatin1Char(','));
        bester = e;   // a later mount over the same point hides the earlier one
    }
    return bester;
}

// FUSE file systems (sshfs, bindfs over a share and the like) may reach another computer; the
// mount table names them "fuse.<kind>" or, without a subtype, plain "fuse". One on a local block
// device ("fuseblk", NTFS disks) does not.
bool fuseOhneBlockgeraet(const QString& typ)
{
    return typ == QLatin1String("fuse") || typ.startsWith(QLatin1String("fuse."));
}

bool netzTyp(const QString& typ)
{
    static const QStringList netz = {
        QStringLiteral("nfs"),    QStringLiteral("nfs4"),  QStringLiteral("cifs"),   QStringLiteral("smb3"),
        QStringLiteral("smbfs"),  QStringLiteral("9p"),    QStringLiteral("afs"),    QStringLiteral("coda"),
        QStringLiteral("ncpfs"),  QStringLiteral("ceph"),  QStringLiteral("gfs2"),   QStringLiteral("ocfs2"),
        QStringLiteral("lustre"), QStringLiteral("gpfs"),  QStringLiteral("vboxsf"), QStringLiteral("davfs"),
    };
    return netz.contains(typ) || fuseOhneBlockgeraet(typ);
}

// Where the mount table does not say: the kind the kernel reports for the folder.
bool netzNachKennung(const QString& ordner)
{
    struct statfs st {};
    if (::statfs(QFile::encodeName(ordner).constData(), &st) != 0) return false;
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969:       // NFS
    case 0x517B:       // SMB
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
    case 0x01021997:   // 9p
    case 0x65735546:   // FUSE
    case 0x5346414F:   // AFS
    case 0x6B414653:   // kAFS
    case 0x73757245:   // Coda
    case 0x564C:       // NCP
    case 0x00C36400:   // Ceph
    case 0x01161970:   // GFS2
    case 0x7461636F:   // OCFS2
    case 0x0BD00BD0:   // Lustre
    case 0x47504653:   // GPFS
    case 0x786F4256:   // VirtualBox shared folder
        return true;
    default:
        return false;
    }
}

QString option(const QStringList& optionen, const QString& name)
{
    for (const QString& o : optionen)
        if (o == name || o.startsWith(name + QLatin1Char('='))) return o;
    return QString();
}

// Whether byte-range locks on this mount stay on this computer, and why.
QString sperrenBleibenHier(const Eintrag& e)
{
    const QString& t = e.typ;
    if (t == QLatin1String("nfs") || t == QLatin1String("nfs4")) {
        if (!option(e.optionen, QStringLiteral("nolock")).isEmpty()) return QStringLiteral("nolock");
        const QString lokal = option(e.optionen, QStringLiteral("local_lock"));
        if (lokal == QLatin1String("local_lock=posix") || lokal == QLatin1String("local_lock=all")) return lokal;
        return QString();
    }
    if (t == QLatin1String("cifs") || t == QLatin1String("smb3") || t == QLatin1String("smbfs"))
        return option(e.optionen, QStringLiteral("nobrl"));
    if (t == QLatin1String("9p")) {
        // Only the Linux dialect of the protocol carries locks to the server.
        const QString version = option(e.optionen, QStringLiteral("version"));
        return version.isEmpty() || version.compare(QLatin1String("version=9p2000.L"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                                                : version;
    }
    if (t == QLatin1String("lustre")) return option(e.optionen, QStringLiteral("flock")).isEmpty() ? t : QString();
    // These keep byte-range locks on the client.
    if (fuseOhneBlockgeraet(t) || t == QLatin1String("afs") || t == QLatin1String("coda")
        || t == QLatin1String("ncpfs") || t == QLatin1String("vboxsf") || t == QLatin1String("davfs"))
        return t;
    return QString();
}

} // namespace

void setAblageart(Ablageart art) { g_art = art; }
Ablageart ablageart() { return g_art.load(); }

void detail::setEinhaengetabelle(const QString& pfad) { einhaengetabelle() = pfad; }

Ablage ablageErmitteln(const QString& datei)
{
    Ablage a;
    const Ablageart art = ablageart();
    if (art == Ablageart::Lokal) return a;
    QString ordner = QFileInfo(datei).absolutePath();
    if (const QString echt = QFileInfo(ordner).canonicalFilePath(); !echt.isEmpty()) ordner = echt;
    const std::optional<Eintrag> e = eintragFuer(ordner);
    if (e) {
        a.dateisystem = e->typ;
        a.einhaengepunkt = e->punkt;
        a.netz = netzTyp(e->typ);
    } else {
        a.netz = netzNachKennung(ordner);
    }
    if (art == Ablageart::Netz) a.netz = true;
    if (a.netz && e) {
        a.grund = sperrenBleibenHier(*e);
        a.sperrenNurHier = !a.grund.isEmpty();
    }
    return a;
}

QString sperrenBleibenHierText(const Ablage& a)
{
    const QString ort = QStringLiteral("Die Datenbank liegt auf der Freigabe '") + a.einhaengepunkt + QStringLiteral("' (") + a.dateisystem;
    const QString ungesehen = QStringLiteral("So bleiben die Sperren auf diesem Rechner, und die anderen Arbeitsplätze sähen sie nicht. ");
    if (a.grund == a.dateisystem) {
        QString text = ort + QStringLiteral("). Dieses Dateisystem gibt Sperren nicht an den Server weiter. ") + ungesehen
            + QStringLiteral("Bitte den Datenordner über SMB mit Byte-Range-Sperren oder über NFS Version 4 einbinden.");
        // A FUSE file system may lie on this computer alone (an encrypted folder, say): then
        // nobody else needs the locks, and the setting lets it count as a local disk.
        if (fuseOhneBlockgeraet(a.dateisystem))
            text += QStringLiteral(" Liegt der Datenordner nur auf diesem Rechner (etwa in einem verschlüsselten Ordner) und "
                                   "arbeitet kein anderer Arbeitsplatz damit, kann er in TORVALA.INI im Abschnitt "
                                   "[AlleMandanten] mit \"DatenlaufwerkImNetz=2\" als lokale Platte gelten.");
        return text;
    }
    QString abhilfe;
    if (a.grund == QLatin1String("nolock"))
        abhilfe = QStringLiteral("Bitte die Freigabe ohne \"nolock\" einbinden, am besten als NFS Version 4 (vers=4.2).");
    else if (a.grund.startsWith(QLatin1String("local_lock")))
        abhilfe = QStringLiteral("Bitte die Freigabe mit \"local_lock=none\" einbinden, am besten als NFS Version 4 (vers=4.2).");
    else if (a.grund == QLatin1String("nobrl"))
        abhilfe = QStringLiteral("Bitte die Freigabe ohne \"nobrl\" einbinden, damit SMB die Byte-Range-Sperren an den Server weitergibt.");
    else
        abhilfe = QStringLiteral("Bitte die Freigabe mit \"version=9p2000.L\" einbinden.");
    return ort + QStringLiteral(", eingebunden mit \"") + a.grund + QStringLiteral("\"). ") + ungesehen + abhilfe;
}

} // namespace db
