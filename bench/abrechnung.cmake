# The settlement on the large client. Run from the build folder:
#   bench/bench_abrechnung [--zeilen=<n>]   statements of every occupancy of a 100-flat building
add_executable(bench_abrechnung ${CMAKE_CURRENT_LIST_DIR}/bench_abrechnung.cpp)
target_link_libraries(bench_abrechnung PRIVATE torvala_bench_daten torvala_abrechnung)
