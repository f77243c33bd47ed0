# The picture themes, drawn at build time by tks_pixgen into
# ${CMAKE_BINARY_DIR}/pix/<theme> and its vertical variant into <theme>/vertical,
# the default theme also into pix itself.
# Fonts come from Debian's fonts-dejavu-core and are read only here.
find_path(TICKARD_FONT_DIR DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu
  DOC "directory of the DejaVu fonts (Debian package fonts-dejavu-core)"
  REQUIRED)

add_library(tks_pixgen_themes STATIC
  ${CMAKE_CURRENT_LIST_DIR}/array_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/column_marks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dot_font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/themes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_flip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_led.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_odometer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_pixel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_plain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_scoreboard.cpp
)
target_include_directories(tks_pixgen_themes PUBLIC ${PROJECT_SOURCE_DIR} ${GD_INCLUDE_DIRS})
# gd's shared library, which brings FreeType with it: the static archive the
# programs link leaves the font code out, and only the build draws text.
target_link_libraries(tks_pixgen_themes PUBLIC tks_script ${GD_LINK_LIBRARIES})

add_executable(tks_pixgen ${CMAKE_CURRENT_LIST_DIR}/pixgen.cpp)
target_link_libraries(tks_pixgen PRIVATE tks_pixgen_themes)

set(TICKARD_PIX_DIR ${CMAKE_BINARY_DIR}/pix)
set(TICKARD_THEMES flip odometer led scoreboard plain pixel)
set(tks_pix_files)
set(tks_pix_folders "")
foreach(theme ${TICKARD_THEMES})
  list(APPEND tks_pix_folders ${theme} ${theme}/vertical)
endforeach()
foreach(folder "" ${tks_pix_folders})
  set(dir ${TICKARD_PIX_DIR})
  if(folder)
    set(dir ${TICKARD_PIX_DIR}/${folder})
  endif()
  foreach(name 0 1 2 3 4 5 6 7 8 9 dash colon time zone minus plus space dot comma head tail)
    list(APPEND tks_pix_files ${dir}/${name}.gif)
  endforeach()
  list(APPEND tks_pix_files ${dir}/array/array.gif ${dir}/array/array.tks)
endforeach()

add_custom_command(
  OUTPUT ${tks_pix_files}
  # Pictures that older builds left in the directory itself: an array picture
  # there would be read on every visit, and the old fixed-size background and
  # tile would sit behind every counter drawn from the directory.
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TICKARD_PIX_DIR}/array.gif ${TICKARD_PIX_DIR}/array.tks
    ${TICKARD_PIX_DIR}/bkg.gif ${TICKARD_PIX_DIR}/tile.gif
  COMMAND tks_pixgen ${TICKARD_PIX_DIR} ${TICKARD_FONT_DIR} /usr/local/share/tickard/pix
  DEPENDS tks_pixgen
  COMMENT "Drawing the picture themes in ${TICKARD_PIX_DIR}"
  VERBATIM
)
add_custom_target(tks_pix ALL DEPENDS ${tks_pix_files})

# The README's picture of the themes, docs/themes.png: built on request only
# (ninja themes_picture), since it rewrites a file of the source tree.
add_executable(tks_themes_picture EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/themes_picture.cpp)
target_link_libraries(tks_themes_picture PRIVATE tks_pixgen_themes)
add_custom_target(themes_picture
  COMMAND tks_themes_picture $<TARGET_FILE:tickard> ${TICKARD_PIX_DIR} ${TICKARD_FONT_DIR}
    ${CMAKE_BINARY_DIR}/themes_picture ${PROJECT_SOURCE_DIR}/docs/themes.png
  DEPENDS tks_themes_picture tickard tks_pix
  COMMENT "Drawing docs/themes.png"
  VERBATIM)

if(TICKARD_TESTS)
  # The themes as the built tickard draws them.
  tickard_add_tests(tks_theme_layout_tests GTest::gtest
    ${CMAKE_CURRENT_LIST_DIR}/theme_layout_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/program_run.cpp)
  target_include_directories(tks_theme_layout_tests PRIVATE ${PROJECT_SOURCE_DIR})
  list(JOIN TICKARD_THEMES "," tks_theme_list)
  target_compile_definitions(tks_theme_layout_tests PRIVATE
    TICKARD_PATH="$<TARGET_FILE:tickard>" TICKARD_PIX_DIR="${TICKARD_PIX_DIR}"
    TICKARD_THEMES="${tks_theme_list}")
  target_link_libraries(tks_theme_layout_tests PRIVATE PkgConfig::GD)
  add_dependencies(tks_theme_layout_tests tickard tks_pix)
endif()
