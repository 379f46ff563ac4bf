# The grid over a large dynaset: opening and scrolling to the end (included by bench/CMakeLists.txt).
add_executable(bench_grid "${CMAKE_CURRENT_LIST_DIR}/grid_bench.cpp")
target_link_libraries(bench_grid PRIVATE torvala_bench_daten torvala_ui torvala_db Qt6::Widgets Qt6::Test SQLite::SQLite3 benchmark::benchmark)
