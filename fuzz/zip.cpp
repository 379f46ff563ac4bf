// The restore's unpacking with any archive: every entry it lists is unpacked and checked as the
// restore does; nothing may be written but the target file.
#include "gemeinsam.h"
#include "platform/zip/archiv.h"

#include <QDirIterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QString archiv = fuzz::datei(QStringLiteral("Sicherung.zip"), QByteArray(reinterpret_cast<const char*>(daten), qsizetype(groesse)));
    const QString ziel = fuzz::ordner() + QStringLiteral("/ziel/Rueck001.MDB");
    QDir().mkpath(fuzz::ordner() + QStringLiteral("/ziel"));
    const QStringList eintraege = packer::eintraege(archiv);
    for (qsizetype i = 0; i < eintraege.size() && i < 8; ++i) {
        packer::pruefen(archiv, eintraege[i]);
        packer::entpacken(archiv, eintraege[i], ziel);
    }
    QDirIterator it(fuzz::ordner(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f != archiv && f != ziel && f != fuzz::ordner() + QStringLiteral("/ziel")) fuzz::verletzt("unpacking left a file", f);
    }
    QFile::remove(ziel);
    return 0;
}
