# Helpers shared by every folder's CMakeLists.txt.
#
# Each subsystem is a logic library (Qt Core, platform/db, vb, ini and the message interface;
# no widgets) in src/<subsystem>/ and, beside it, a window library in src/<subsystem>/window/.
# Logic libraries and their tests cannot compile a Qt Gui or Widgets header, cannot include a
# window header of this project and cannot link a window library: configure or the build stops.

# Designated initializers leave the fields they skip at their defaults on purpose; GCC 12
# warns about every skipped field of class type.
set(TORVALA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
    -Wno-subobject-linkage)
set(TORVALA_PCH_HEADERS <QString> <QStringList> <QVariant> <QDate> <QDateTime> <QList> <QHash> <QMap>
    <memory> <optional> <vector> <string> <functional>)
set(TORVALA_TEST_PCH_HEADERS ${TORVALA_PCH_HEADERS} <gtest/gtest.h>
    "${CMAKE_SOURCE_DIR}/tests/support/qt_gtest_print.h")

# One precompiled header for every library and one for every test, built once by a donor
# target and reused: a copy per target cost a quarter of the build and 130 MB of disk each.
# The headers are Qt Core, the standard library and GoogleTest only, so the modules a target
# adds do not change them; -Winvalid-pch says when a target cannot take the shared one.
function(_torvala_pch_spender name)
  set(_quelle "${CMAKE_BINARY_DIR}/${name}.cpp")
  if(NOT EXISTS "${_quelle}")
    file(WRITE "${_quelle}" "// Compiles the shared precompiled header.\n")
  endif()
  add_library(${name} STATIC "${_quelle}")
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_compile_options(${name} PRIVATE ${TORVALA_WARNINGS} -Winvalid-pch)
endfunction()
_torvala_pch_spender(torvala_pch Qt6::Core)
target_precompile_headers(torvala_pch PRIVATE ${TORVALA_PCH_HEADERS})
_torvala_pch_spender(torvala_test_pch Qt6::Core GTest::gtest GTest::gmock)
target_precompile_headers(torvala_test_pch PRIVATE ${TORVALA_TEST_PCH_HEADERS})
# Found ahead of Qt's own headers by logic code: the first header every Qt Gui and Widgets
# header includes, replaced by an #error.
set(TORVALA_LOGIK_SCHRANKE "${CMAKE_SOURCE_DIR}/cmake/logikschranke")
# Includes a logic source must not have: the widget platform libraries and window folders.
set(TORVALA_FENSTER_INCLUDE_REGEX "#[ \t]*include[ \t]*[\"<](platform/(ui|toolbar)/|[^\">]*/window/|mainwindow/|gridkit/)")

# Each target is compiled a few sources at a time, as one translation unit: the headers are read
# once per batch instead of once per file, which makes a clean build several times faster.
# A source that defines a helper under a name another source of its target also uses is
# compiled on its own; its path is listed here. -Wno-subobject-linkage: in a batch, a file's
# anonymous namespace is no longer the main file's, which GCC would otherwise warn about.
option(TORVALA_UNITY "Compile each target's sources in batches" ON)
set(TORVALA_EINZELN
  src/abrechnung/gesamt.cpp src/abrechnung/umlage.cpp
  src/buchung/window/opangaben.cpp
  src/clients/datenimport.cpp src/clients/wartung.cpp
  src/core/einstellungsdatei.cpp src/core/mandantdateien.cpp src/core/start.cpp src/core/webupdate.cpp
  src/core/window/fensterhilfen.cpp
  src/platform/db/sqlschluessel.cpp
  src/gebaeude/erhoehung.cpp
  src/gebaeude/window/gebaeudefenster.cpp src/gebaeude/window/mietassistent.cpp
  src/gridkit/clsgridarray.cpp src/gridkit/wertelisten.cpp
  src/kontoblatt/window/kontoblattfenster.cpp
  src/mainwindow/mdiform1.cpp
  src/posting/kontenliste.cpp
  src/platform/vb/konvertierung.cpp
  src/verbrauch/window/verbrauchswertefenster.cpp src/verbrauch/window/zeitumlagenfenster.cpp
  tests/abrechnung/grundlagen_test.cpp
  tests/app/dialogtasten_test.cpp tests/app/fensterschau_test.cpp tests/app/gitterschau_test.cpp
  tests/app/knopfenter_test.cpp tests/app/tastenschau_test.cpp tests/app/zellpfeile_test.cpp
  tests/buchung/pruefung_test.cpp
  tests/buchung/window/buchungsmaske_test.cpp
  tests/core/nurlesen_test.cpp tests/core/schema_test.cpp
  tests/core/window/fensterhilfen_test.cpp
  tests/gebaeude/erhoehung_test.cpp tests/gebaeude/uebersicht_test.cpp
  tests/platform/db/prozesse_test.cpp tests/platform/db/umschreiben_test.cpp
  tests/platform/ui/gridtasten_test.cpp tests/platform/ui/spaltenanteile_test.cpp
  tests/reports/briefvorlage_test.cpp tests/reports/golden_test.cpp tests/reports/kontoblattdruck_test.cpp
  tests/reports/mahnbriefe_test.cpp tests/reports/reportausgabe_test.cpp tests/reports/variablen_test.cpp
  tests/reports/window/email_test.cpp
  tests/stamm/satz_test.cpp)

function(_torvala_buendeln target)
  if(NOT TORVALA_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  get_target_property(_quellen ${target} SOURCES)
  foreach(_q IN LISTS _quellen)
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${_q}")
    if(_rel IN_LIST TORVALA_EINZELN)
      set_source_files_properties("${_q}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

function(_torvala_static_library target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.qrc")
  list(FILTER _src INCLUDE REGEX "\\.(cpp|h|qrc)$")
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _cpp)
    # A folder without code yet: an interface library, so that dependents link already.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE Qt6::Core ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_DEPS})
  target_compile_options(${target} PRIVATE ${TORVALA_WARNINGS} -Winvalid-pch)
  target_precompile_headers(${target} REUSE_FROM torvala_pch)
  _torvala_buendeln(${target})
endfunction()

# Makes `target` a logic target: the header barrier, the include scan of its sources and the
# link check at the end of configure.
function(_torvala_logik target)
  get_target_property(_typ ${target} TYPE)
  if(_typ STREQUAL "INTERFACE_LIBRARY")
    set_property(TARGET ${target} PROPERTY INTERFACE_TORVALA_LOGIK ON)
  else()
    set_property(TARGET ${target} PROPERTY INTERFACE_TORVALA_LOGIK ON)
    target_include_directories(${target} BEFORE PRIVATE "${TORVALA_LOGIK_SCHRANKE}")
    get_target_property(_quellen ${target} SOURCES)
    get_target_property(_ordner ${target} SOURCE_DIR)
    foreach(_q IN LISTS _quellen)
      if(NOT IS_ABSOLUTE "${_q}")
        set(_q "${_ordner}/${_q}")
      endif()
      if(_q MATCHES "\\.(cpp|h)$" AND EXISTS "${_q}")
        file(STRINGS "${_q}" _treffer REGEX "${TORVALA_FENSTER_INCLUDE_REGEX}")
        # The old place of the message interface only forwards to platform/meldung.
        list(FILTER _treffer EXCLUDE REGEX "platform/ui/meldung\\.h")
        if(_treffer)
          message(FATAL_ERROR "${_q} is logic code and includes window code: ${_treffer}")
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY TORVALA_LOGIK_ZIELE ${target})
endfunction()

# torvala_library(<name> [DEPS <targets...>])
# Builds every .cpp/.h of the calling folder into the static library torvala_<name>. For the
# widget platform libraries and the window-only frameworks (gridkit, mainwindow).
function(torvala_library name)
  _torvala_static_library(torvala_${name} "${CMAKE_CURRENT_SOURCE_DIR}" ${ARGN})
endfunction()

# torvala_logic_library(<name> [DEPS <logic targets...>])
# A platform library without widgets (vb, db, ini …): torvala_<name>, checked as logic.
function(torvala_logic_library name)
  _torvala_static_library(torvala_${name} "${CMAKE_CURRENT_SOURCE_DIR}" ${ARGN})
  _torvala_logik(torvala_${name})
endfunction()

# torvala_subsystem(<name> [DEPS <logic targets...>] [WINDOW_DEPS <targets...>])
# In src/<name>/CMakeLists.txt: the logic library torvala_<name> from the folder and, when
# window/ holds code, the window library torvala_<name>_window from it, which links the logic
# library, the widget platform library and WINDOW_DEPS.
function(torvala_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;WINDOW_DEPS" ${ARGN})
  _torvala_static_library(torvala_${name} "${CMAKE_CURRENT_SOURCE_DIR}" DEPS torvala_meldung ${ARG_DEPS})
  _torvala_logik(torvala_${name})
  file(GLOB _fenster CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/window/*.cpp")
  if(_fenster)
    _torvala_static_library(torvala_${name}_window "${CMAKE_CURRENT_SOURCE_DIR}/window"
      DEPS torvala_${name} torvala_ui Qt6::Widgets ${ARG_WINDOW_DEPS})
  endif()
endfunction()

# The sanitizer build (scripts/sanitize) runs every test several times slower.
set(TORVALA_TEST_TIMEOUT 600 CACHE STRING "Seconds a test program may run")

function(_torvala_test_executable name support)
  cmake_parse_arguments(ARG "JE_SUITE" "GRENZE" "LIBS;GRENZEN" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _cpp)
    return()
  endif()
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE ${support} ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(test_${name} PRIVATE ${TORVALA_WARNINGS} -Winvalid-pch)
  target_precompile_headers(test_${name} REUSE_FROM torvala_test_pch)
  _torvala_buendeln(test_${name})
  if(NOT ARG_JE_SUITE)
    add_test(NAME ${name} COMMAND test_${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${TORVALA_TEST_TIMEOUT})
    return()
  endif()
  # One entry per suite, found by ctest in the sources each time it runs (cmake/TorvalaSuiten.cmake):
  # the suites run side by side, and a limit reached names its suite.
  if(NOT ARG_GRENZE)
    message(FATAL_ERROR "torvala_test(${name} JE_SUITE …) needs GRENZE: the seconds a suite's entry may run")
  endif()
  set(_datei "${CMAKE_CURRENT_BINARY_DIR}/test_${name}_suiten.cmake")
  file(GENERATE OUTPUT "${_datei}" CONTENT
"include(\"${CMAKE_SOURCE_DIR}/cmake/TorvalaSuiten.cmake\")
torvala_suiten_anmelden(NAME ${name} PROGRAMM \"$<TARGET_FILE:test_${name}>\" ORDNER \"${CMAKE_CURRENT_SOURCE_DIR}\"
  QUELLEN \"$<TARGET_PROPERTY:test_${name},SOURCES>\" GRENZE ${ARG_GRENZE} GRENZEN ${ARG_GRENZEN}
  SKALA ${TORVALA_TEST_TIMEOUT} UMGEBUNG \"QT_QPA_PLATFORM=offscreen\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_datei}")
  # For the check that every test of the program runs in exactly one entry (tests/scripts).
  set_property(GLOBAL APPEND PROPERTY TORVALA_SUITEN_DATEIEN "${_datei}")
endfunction()

# torvala_test(<name> [LIBS <targets...>] [JE_SUITE GRENZE <seconds> [GRENZEN <Suite>=<seconds>...]])
# Builds every .cpp of the calling folder into one GoogleTest executable and registers it with ctest.
# JE_SUITE, for a program that runs long as a whole: one ctest entry "<name>.<Suite>" per suite and
# "<name>.uebrige" for the rest, all with the label <name>. Each may run GRENZE seconds, or those
# GRENZEN gives its suite: limits against a hang, about five times the suite's time on a quiet
# machine, scaled with TORVALA_TEST_TIMEOUT (600 here, 3000 in the sanitizer build).
# tests/support provides main(): a QApplication on the offscreen platform and the scripted user.
# For windows and widgets; logic is tested with torvala_logic_test.
function(torvala_test name)
  _torvala_test_executable(${name} torvala_testsupport ${ARGN})
endfunction()

# torvala_logic_test(<name> [LIBS <logic targets...>] [JE_SUITE …])
# As torvala_test, for logic: main() runs a QCoreApplication, and the executable is checked as
# logic, so a widget reaching logic breaks the build.
function(torvala_logic_test name)
  _torvala_test_executable(${name} torvala_testsupport_logik ${ARGN})
  if(TARGET test_${name})
    _torvala_logik(test_${name})
  endif()
endfunction()

function(_torvala_links_sammeln target ergebnis)
  set(_offen ${target})
  set(_gesehen)
  while(_offen)
    list(POP_FRONT _offen _t)
    if(_t IN_LIST _gesehen)
      continue()
    endif()
    list(APPEND _gesehen ${_t})
    if(NOT TARGET ${_t})
      continue()
    endif()
    get_target_property(_imp ${_t} IMPORTED)
    if(_imp)
      continue()
    endif()
    get_target_property(_typ ${_t} TYPE)
    set(_links)
    if(NOT _typ STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_l ${_t} LINK_LIBRARIES)
      if(_l)
        list(APPEND _links ${_l})
      endif()
    endif()
    get_target_property(_il ${_t} INTERFACE_LINK_LIBRARIES)
    if(_il)
      list(APPEND _links ${_il})
    endif()
    foreach(_x IN LISTS _links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _x "${_x}")
      if(NOT _x MATCHES "^\\$<")
        list(APPEND _offen ${_x})
      endif()
    endforeach()
  endwhile()
  set(${ergebnis} ${_gesehen} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level CMakeLists.txt: no logic target links, even through
# another library, a Qt module beyond Core (and Test for tests) or a library that is not logic.
function(torvala_logik_pruefen)
  # The barrier itself: a widget header must not compile with it.
  include(CheckCXXSourceCompiles)
  get_target_property(_widgets_inc Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_REQUIRED_FLAGS -fPIC)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  set(_quelle "#include <QWidget>\nint main() { return 0; }")
  set(CMAKE_REQUIRED_INCLUDES ${_widgets_inc})
  check_cxx_source_compiles("${_quelle}" TORVALA_WIDGETS_UEBERSETZBAR)
  set(CMAKE_REQUIRED_INCLUDES "${TORVALA_LOGIK_SCHRANKE}" ${_widgets_inc})
  check_cxx_source_compiles("${_quelle}" TORVALA_SCHRANKE_DURCHLAESSIG)
  if(NOT TORVALA_WIDGETS_UEBERSETZBAR OR TORVALA_SCHRANKE_DURCHLAESSIG)
    message(FATAL_ERROR "The logic barrier in ${TORVALA_LOGIK_SCHRANKE} lets a widget header through.")
  endif()
  get_property(_ziele GLOBAL PROPERTY TORVALA_LOGIK_ZIELE)
  set(_hilfen torvala_testsupport_logik torvala_testbasis)
  foreach(_z IN LISTS _ziele)
    _torvala_links_sammeln(${_z} _alle)
    foreach(_l IN LISTS _alle)
      if(_l STREQUAL _z OR _l IN_LIST _hilfen)
        continue()
      endif()
      if(_l MATCHES "^Qt6?::" AND NOT _l MATCHES "^Qt6?::(Core|Test)$")
        message(FATAL_ERROR "Logic target ${_z} links ${_l}: only Qt Core is allowed in logic.")
      endif()
      if(_l MATCHES "^torvala_" AND TARGET ${_l})
        get_target_property(_logik ${_l} INTERFACE_TORVALA_LOGIK)
        if(NOT _logik)
          message(FATAL_ERROR "Logic target ${_z} links ${_l}, which is not a logic library.")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
