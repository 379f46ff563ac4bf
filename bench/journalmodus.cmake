#   bench/bench_journalmodus [--zeilen=<n>]   posting and the balance per keystroke with the client
#   kept in SQLite's rollback journal (a network share) against its write-ahead log, in one run
add_executable(bench_journalmodus bench_journalmodus.cpp)
target_link_libraries(bench_journalmodus PRIVATE torvala_bench_daten torvala_buchung benchmark::benchmark)
