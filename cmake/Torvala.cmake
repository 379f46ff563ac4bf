# Helpers shared by every folder's CMakeLists.txt.

set(TORVALA_WARNINGS -Wall -Wextra -Wno-unused-parameter)
set(TORVALA_PCH_HEADERS <QString> <QStringList> <QVariant> <QDate> <QDateTime> <QList> <QHash> <QMap>
    <memory> <optional> <vector> <string> <functional>)

# torvala_library(<name> [DEPS <targets...>])
# Builds every .cpp/.h of the calling folder into the static library torvala_<name>.
function(torvala_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER _src INCLUDE REGEX "\\.(cpp|h|qrc)$")
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _cpp)
    # A folder without code yet: an interface library, so that dependents link already.
    add_library(torvala_${name} INTERFACE)
    target_include_directories(torvala_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(torvala_${name} INTERFACE Qt6::Core ${ARG_DEPS})
    return()
  endif()
  add_library(torvala_${name} STATIC ${_src})
  target_include_directories(torvala_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(torvala_${name} PUBLIC Qt6::Core ${ARG_DEPS})
  target_compile_options(torvala_${name} PRIVATE ${TORVALA_WARNINGS})
  target_precompile_headers(torvala_${name} PRIVATE ${TORVALA_PCH_HEADERS})
endfunction()

# torvala_test(<name> [LIBS <targets...>])
# Builds every .cpp of the calling folder into one GoogleTest executable and registers it with ctest.
# tests/support provides main(): a QApplication on the offscreen platform and the scripted user.
function(torvala_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _cpp)
    return()
  endif()
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE torvala_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(test_${name} PRIVATE ${TORVALA_WARNINGS})
  target_precompile_headers(test_${name} PRIVATE ${TORVALA_PCH_HEADERS} <gtest/gtest.h>
    "${CMAKE_SOURCE_DIR}/tests/support/qt_gtest_print.h")
  target_compile_definitions(test_${name} PRIVATE
    TORVALA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TORVALA_PROGRAM_DIR="${TORVALA_PROGRAM_DIR}")
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
