# The icon set: drawn by a small Qt program at build time into the program folder's Grafik/.
add_executable(torvala_grafikgen "${CMAKE_CURRENT_LIST_DIR}/Grafik/grafikgen.cpp")
target_link_libraries(torvala_grafikgen PRIVATE Qt6::Gui)
set(_grafik_stempel "${CMAKE_CURRENT_BINARY_DIR}/grafik.stamp")
add_custom_command(
  OUTPUT "${_grafik_stempel}"
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:torvala_grafikgen> "${TORVALA_PROGRAM_DIR}/Grafik"
  COMMAND ${CMAKE_COMMAND} -E touch "${_grafik_stempel}"
  DEPENDS torvala_grafikgen
  COMMENT "Drawing the icon set into Grafik/"
  VERBATIM)
add_custom_target(torvala_grafik ALL DEPENDS "${_grafik_stempel}")
