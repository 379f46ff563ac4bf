# The print engine's layout (included by bench/CMakeLists.txt):
#   bench/bench_satz [--laeufe=<n>]   one word of 10 000 to 1 000 000 characters in a wrapping field,
#   and a report file holding a literal of 10 MB, laid out; the time per character shows whether
#   the layout stays linear in the word's length
add_executable(bench_satz "${CMAKE_CURRENT_LIST_DIR}/bench_satz.cpp")
target_include_directories(bench_satz PRIVATE "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(bench_satz PRIVATE torvala_print)
