# The business evaluation's chart (included by bench/CMakeLists.txt):
#   bench/bench_grafik [--laeufe=<n>] [--stil=<n>[,<n>…]] [--groesse=<b>x<h>] [--bericht=<datei>]
#   each style drawn with its value labels against the same chart without them, at the chart
#   window's sizes in main windows of 1600 × 1000 and 1024 × 703
add_executable(bench_grafik "${CMAKE_CURRENT_LIST_DIR}/bench_grafik.cpp")
target_link_libraries(bench_grafik PRIVATE torvala_kontoblatt torvala_listen torvala_chart_window Qt6::Widgets torvala_testpfade)
add_dependencies(bench_grafik beispiel_datenbank)
