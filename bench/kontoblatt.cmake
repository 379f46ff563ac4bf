#   bench/bench_kontoblatt [--zeilen=<n>] [--laeufe=<n>] [--plaene]   opening the account sheet of the busiest
#   account of the large client: its rows with running balance and the four balances, and its list
#   shown with every row measured
add_executable(bench_kontoblatt bench_kontoblatt.cpp)
target_link_libraries(bench_kontoblatt PRIVATE torvala_bench_daten torvala_kontoblatt torvala_ui Qt6::Widgets benchmark::benchmark)
