# The bank-transfer database QXDTA.MDB beside the program: where the chooser of the payment
# hand-over starts when the client has none set. Built by the sample builder from its scripts.
set(_qxdta_mdb "${TORVALA_PROGRAM_DIR}/QXDTA.MDB")
add_custom_command(OUTPUT "${_qxdta_mdb}"
  COMMAND beispiel_bauen "${_qxdta_mdb}" "${CMAKE_CURRENT_SOURCE_DIR}/qxdta/struktur.sql"
          "${CMAKE_CURRENT_SOURCE_DIR}/qxdta/beispiel.sql"
  DEPENDS beispiel_bauen "${CMAKE_CURRENT_SOURCE_DIR}/qxdta/struktur.sql" "${CMAKE_CURRENT_SOURCE_DIR}/qxdta/beispiel.sql"
  COMMENT "Bank-transfer database QXDTA.MDB"
  VERBATIM)
add_custom_target(qxdta_datenbank ALL DEPENDS "${_qxdta_mdb}")
