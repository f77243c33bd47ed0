# tks_pixgen draws the default picture set; the build runs it so that
# ${CMAKE_BINARY_DIR}/pix always holds a complete, current set.
add_executable(tks_pixgen
  ${CMAKE_CURRENT_LIST_DIR}/pixgen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/default_pictures.cpp
)
target_link_libraries(tks_pixgen PRIVATE tks_script PkgConfig::GD)

set(TICKARD_PIX_DIR ${CMAKE_BINARY_DIR}/pix)
set(tks_pix_files)
foreach(name 0 1 2 3 4 5 6 7 8 9 dash colon time zone minus plus space dot comma head tail bkg tile)
  list(APPEND tks_pix_files ${TICKARD_PIX_DIR}/${name}.gif)
endforeach()
list(APPEND tks_pix_files ${TICKARD_PIX_DIR}/array/array.gif ${TICKARD_PIX_DIR}/array/array.tks)

add_custom_command(
  OUTPUT ${tks_pix_files}
  # An array picture left in the directory itself by older builds would be read on every visit.
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TICKARD_PIX_DIR}/array.gif ${TICKARD_PIX_DIR}/array.tks
  COMMAND tks_pixgen ${TICKARD_PIX_DIR} /usr/local/share/tickard/pix/array/array.gif
  DEPENDS tks_pixgen
  COMMENT "Drawing the default picture set in ${TICKARD_PIX_DIR}"
  VERBATIM
)
add_custom_target(tks_pix ALL DEPENDS ${tks_pix_files})
