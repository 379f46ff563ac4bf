#include "support/pfade.h"

namespace testpfade {

// Constant-initialised: the golden-file folders are namespace-scope QStrings made from these
// during static initialisation.
static const char kQuelle[] = TORVALA_SOURCE_DIR;
static const char kProgramm[] = TORVALA_PROGRAM_DIR;

QString quelle(QStringView rest) { return QString::fromUtf8(kQuelle).append(rest); }

QString programm(QStringView rest) { return QString::fromUtf8(kProgramm).append(rest); }

}  // namespace testpfade
