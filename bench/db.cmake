# The database engine against plain SQLite. Run from the build folder:
#   bench/grossmandant <datei> [zeilen]   writes a large client file
#   bench/bench_db [--datei=<datei>]       engine against plain SQLite on that file
add_library(torvala_bench_daten STATIC ${CMAKE_CURRENT_LIST_DIR}/grossmandant.cpp ${CMAKE_CURRENT_LIST_DIR}/grossmandant.h)
target_include_directories(torvala_bench_daten PUBLIC "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(torvala_bench_daten PUBLIC torvala_db torvala_core torvala_testpfade)

add_executable(grossmandant ${CMAKE_CURRENT_LIST_DIR}/grossmandant_main.cpp)
target_link_libraries(grossmandant PRIVATE torvala_bench_daten)

add_executable(bench_db ${CMAKE_CURRENT_LIST_DIR}/bench_db.cpp)
target_link_libraries(bench_db PRIVATE torvala_bench_daten benchmark::benchmark)
