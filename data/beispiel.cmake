# The sample client BeispielTorvala.MDB: built from the Jet scripts into the program folder.
# It is the template of every new client, so the structure in schema.sql is the one truth.
add_executable(beispiel_bauen
  "${CMAKE_CURRENT_SOURCE_DIR}/werkzeug/beispiel_bauen.cpp"
  "${CMAKE_SOURCE_DIR}/src/core/schema.cpp")
target_include_directories(beispiel_bauen PRIVATE "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(beispiel_bauen PRIVATE torvala_db Qt6::Core)
target_compile_options(beispiel_bauen PRIVATE ${TORVALA_WARNINGS})

file(GLOB _beispiel_skripte CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/beispiel/*.sql")
list(SORT _beispiel_skripte)
set(_beispiel_mdb "${TORVALA_PROGRAM_DIR}/BeispielTorvala.MDB")
add_custom_command(OUTPUT "${_beispiel_mdb}"
  COMMAND beispiel_bauen "${_beispiel_mdb}" "${CMAKE_CURRENT_SOURCE_DIR}/schema.sql" ${_beispiel_skripte}
  DEPENDS beispiel_bauen "${CMAKE_CURRENT_SOURCE_DIR}/schema.sql" ${_beispiel_skripte}
  COMMENT "Sample client BeispielTorvala.MDB"
  VERBATIM)
add_custom_target(beispiel_datenbank ALL DEPENDS "${_beispiel_mdb}")
