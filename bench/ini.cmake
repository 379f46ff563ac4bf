# The settings file: lookups in a file with one very long line.
#   bench/bench_ini
add_executable(bench_ini ${CMAKE_CURRENT_LIST_DIR}/bench_ini.cpp)
target_include_directories(bench_ini PRIVATE "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(bench_ini PRIVATE torvala_ini benchmark::benchmark)
