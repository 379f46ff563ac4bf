#   bench/bench_sicherung [--zeilen=<n>] [--laeufe=<n>]   the daily copy of a client of about 100 MB against
#   sqlite3 .backup and zip, and the first balance after compaction, repair and a restored copy
add_executable(bench_sicherung ${CMAKE_CURRENT_LIST_DIR}/bench_sicherung.cpp)
target_link_libraries(bench_sicherung PRIVATE torvala_bench_daten torvala_buchung torvala_zip)

#   bench/bench_datensicherung [--zeilen=<n>] [--laeufe=<n>]   the backup of all clients (four clients) and
#   its restore against sqlite3 .backup of each client and one zip, and unzip; the whole-file check's share
add_executable(bench_datensicherung ${CMAKE_CURRENT_LIST_DIR}/bench_datensicherung.cpp)
target_link_libraries(bench_datensicherung PRIVATE torvala_bench_daten torvala_clients torvala_zip)
