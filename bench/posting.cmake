#   bench/bench_posting [--zeilen=<n>] [--mit-mmap]   account list, balances and trial balance against
#   hand-written SQLite and `ledger bal`
add_executable(bench_posting bench_posting.cpp)
target_link_libraries(bench_posting PRIVATE torvala_bench_daten torvala_posting benchmark::benchmark)
