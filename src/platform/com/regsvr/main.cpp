// torvala_regsvr <library> <registry file> <entry>: lets a component library register itself;
// torvala_regsvr /u <library> <registry file>: lets it remove its classes again.
#include "platform/com/objektlader.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) {
        std::fprintf(stderr, "usage: torvala_regsvr <library> <registry file> <entry> | /u <library> <registry file>\n");
        return 2;
    }
    const QString fehler = a[1] == u"/u" ? com::deregistriereBibliothek(a[2], a[3]) : com::registriereBibliothek(a[1], a[2], a[3]);
    if (!fehler.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 1;
    }
    return 0;
}
