# A grid's table print laid out (included by bench/CMakeLists.txt):
#   bench/bench_tabellendruck [--laeufe=<n>] [--zeilen=<n>]   a journal and an account list of 1 000,
#   5 000 and 20 000 rows laid out on A4 upright and across; the time per row shows whether the
#   layout stays linear in the rows
add_executable(bench_tabellendruck "${CMAKE_CURRENT_LIST_DIR}/bench_tabellendruck.cpp")
target_link_libraries(bench_tabellendruck PRIVATE torvala_ui Qt6::Widgets Qt6::PrintSupport)
