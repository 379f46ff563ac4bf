#   bench/bench_listen [--zeilen=<n>] [--ohne-ledger]   totals and balances and the business
#   evaluation against hand-written SQLite and `ledger bal`
add_executable(bench_listen bench_listen.cpp)
target_link_libraries(bench_listen PRIVATE torvala_bench_daten torvala_listen)
