# Read by ctest, not by configure: a test program registered with JE_SUITE (see torvala_test in
# Torvala.cmake) leaves a small file in its build folder that includes this one, and ctest reads it
# each time it lists or runs the tests. It registers one entry per suite found in the program's
# sources as they stand, so a suite added later gets its own entry without a change to any list,
# and one entry "<name>.uebrige" for whatever no suite entry runs (a suite made by a macro, a typed
# suite): every test of the program runs exactly once, in one of them.
#
# A suite is found by TEST, TEST_F and TEST_P at the start of a macro call; its entry runs
# "Suite.*" and, for the instances of a parameterised suite, "*/Suite.*". Suites whose name starts
# with DISABLED_ are left to the rest, where GoogleTest counts them as disabled as it always did.

function(torvala_suiten_anmelden)
  cmake_parse_arguments(A "" "NAME;PROGRAMM;ORDNER;GRENZE;SKALA;UMGEBUNG" "QUELLEN;GRENZEN" ${ARGN})
  set(_leer "[ \t\r\n]*")
  set(_bezeichner "[A-Za-z_][A-Za-z0-9_]*")
  set(_suiten)
  foreach(_q IN LISTS A_QUELLEN)
    if(NOT IS_ABSOLUTE "${_q}")
      set(_q "${A_ORDNER}/${_q}")
    endif()
    if(NOT _q MATCHES "\\.(cpp|h)$" OR NOT EXISTS "${_q}")
      continue()
    endif()
    file(READ "${_q}" _text)
    # A test in a line comment is no test.
    string(REGEX REPLACE "//[^\n]*" "" _text "${_text}")
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])TEST(_F|_P)?${_leer}\\(${_leer}${_bezeichner}${_leer}," _treffer "${_text}")
    foreach(_t IN LISTS _treffer)
      string(REGEX REPLACE "^.*\\(${_leer}(${_bezeichner})${_leer},$" "\\1" _s "${_t}")
      if(NOT _s MATCHES "^DISABLED_")
        list(APPEND _suiten "${_s}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _suiten)
  list(SORT _suiten)

  # Limits are given in seconds of the ordinary build; the sanitizer build scales them with its
  # TORVALA_TEST_TIMEOUT (3000 against 600).
  set(_faktor_zaehler "${A_SKALA}")
  set(_ausgeschlossen)
  foreach(_s IN LISTS _suiten)
    set(_grenze "${A_GRENZE}")
    foreach(_g IN LISTS A_GRENZEN)
      if(_g MATCHES "^${_s}=([0-9]+)$")
        set(_grenze "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    math(EXPR _sekunden "(${_grenze} * ${_faktor_zaehler} + 599) / 600")
    set(_muster "${_s}.*:*/${_s}.*")
    add_test("${A_NAME}.${_s}" "${A_PROGRAMM}" "--gtest_filter=${_muster}")
    # The cost lets a fresh run start the long suites first; later runs go by the times ctest kept.
    set_tests_properties("${A_NAME}.${_s}" PROPERTIES ENVIRONMENT "${A_UMGEBUNG}" TIMEOUT ${_sekunden} COST ${_grenze}
                         LABELS "${A_NAME}")
    string(APPEND _ausgeschlossen ":${_muster}")
  endforeach()
  math(EXPR _sekunden "(${A_GRENZE} * ${_faktor_zaehler} + 599) / 600")
  if(_ausgeschlossen)
    string(SUBSTRING "${_ausgeschlossen}" 1 -1 _ausgeschlossen)
    set(_filter "--gtest_filter=*-${_ausgeschlossen}")
  else()
    set(_filter "--gtest_filter=*")
  endif()
  add_test("${A_NAME}.uebrige" "${A_PROGRAMM}" "${_filter}")
  set_tests_properties("${A_NAME}.uebrige" PROPERTIES ENVIRONMENT "${A_UMGEBUNG}" TIMEOUT ${_sekunden} LABELS "${A_NAME}")
endfunction()
