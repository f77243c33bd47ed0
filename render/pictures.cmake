# Picture loading, the counter layer, the frames and the output picture.
target_sources(tks_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/counter_layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/counter_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/counter_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gd_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palette_blit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_loading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_source.cpp
)

# The picture themes, drawn at build time into ${CMAKE_BINARY_DIR}/pix.
include(${CMAKE_CURRENT_LIST_DIR}/pixgen/pixgen.cmake)

if(TICKARD_TESTS)
  tickard_add_tests(tks_render_tests tks_render
    ${CMAKE_CURRENT_LIST_DIR}/test_pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/counter_layer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/counter_painter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frames_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/output_picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/palette_blit_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_copy_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_set_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_source_test.cpp
  )
endif()
