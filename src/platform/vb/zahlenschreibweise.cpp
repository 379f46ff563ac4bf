/*
 * Keeps one shared setting for the whole process; the getter returns a reference, so later changes
 * show through it.
 */
#include "platform/vb/zahlenschreibweise.h"

namespace vb {

namespace {
Zahlenschreibweise& aktuelle()
{
    static Zahlenschreibweise schreibweise;
    return schreibweise;
}
}  // namespace

const Zahlenschreibweise& zahlenschreibweise()
{
    return aktuelle();
}

void setZahlenschreibweise(const Zahlenschreibweise& schreibweise)
{
    aktuelle() = schreibweise;
}

}  // namespace vb
