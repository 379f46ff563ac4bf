# Marked rows of a list (included by bench/CMakeLists.txt):
#   bench/bench_marken [--laeufe=<n>] [--nur-buchen] [--zeilen=<n>]   marking 300, 1 000 and 3 000 rows
#   of an array list and taking them in their order, as the posting of the standing bookings does,
#   against a hand loop; then marking and posting as many standing bookings through the list window
#   against the posting function alone
add_executable(bench_marken "${CMAKE_CURRENT_LIST_DIR}/bench_marken.cpp")
target_link_libraries(bench_marken PRIVATE torvala_listen_window torvala_ui Qt6::Widgets torvala_testpfade)
add_dependencies(bench_marken beispiel_datenbank)
