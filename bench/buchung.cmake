#   bench/bench_buchung [--zeilen=<n>]   balances beside a booking, recomputed per keystroke in the
#   booking window, over the large client
add_executable(bench_buchung bench_buchung.cpp)
target_link_libraries(bench_buchung PRIVATE torvala_bench_daten torvala_buchung benchmark::benchmark)
