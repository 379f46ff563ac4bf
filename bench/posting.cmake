#   bench/bench_posting [--zeilen=<n>]   account list and balances against plain SQLite
add_executable(bench_posting bench_posting.cpp)
target_link_libraries(bench_posting PRIVATE torvala_bench_daten torvala_posting benchmark::benchmark)
