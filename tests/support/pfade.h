#pragma once
// The checkout's and the build's folders, for tests and benchmarks that read the sources' files
// (schema, golden files, report files) or the built program folder (sample client, graphics).
// Known at run time, not as macros on every compile line: a clean clone in another folder then
// compiles every test from the compiler cache, and only pfade.cpp anew.

#include <QString>
#include <QStringView>

namespace testpfade {

// The checkout's top folder followed by `rest` (which starts with "/").
QString quelle(QStringView rest = {});
// The built program folder (build/Torvala) followed by `rest`.
QString programm(QStringView rest = {});

}  // namespace testpfade
