# The report files of the program folder: copied as they are, each beside the executable.
file(GLOB _reportdateien CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Reports/*.LST"
     "${CMAKE_CURRENT_SOURCE_DIR}/Reports/*.CRD" "${CMAKE_CURRENT_SOURCE_DIR}/Reports/*.LBL")
set(_reportziele)
foreach(_datei IN LISTS _reportdateien)
  get_filename_component(_name "${_datei}" NAME)
  add_custom_command(OUTPUT "${TORVALA_PROGRAM_DIR}/${_name}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${_datei}" "${TORVALA_PROGRAM_DIR}/${_name}"
    DEPENDS "${_datei}" VERBATIM)
  list(APPEND _reportziele "${TORVALA_PROGRAM_DIR}/${_name}")
endforeach()
add_custom_target(reportdateien ALL DEPENDS ${_reportziele})
