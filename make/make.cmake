# Make mode: the writers of tksdefaults.h and tksdefaults.c.
target_sources(tks_make PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/defaults_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/defaults_source.cpp
)

# The record of the pictures a customized build carries, and its converter.
target_sources(tks_render PRIVATE ${PROJECT_SOURCE_DIR}/render/legacy_image.cpp)

tickard_add_tests(tks_make_tests tks_make
  ${CMAKE_CURRENT_LIST_DIR}/defaults_header_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/defaults_source_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builtin_records_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/custom_defaults_test.cpp
  ${PROJECT_SOURCE_DIR}/render/legacy_image_test.cpp
  ${PROJECT_SOURCE_DIR}/script/builtin_defaults_test.cpp
)

if(TICKARD_TESTS)
  target_compile_definitions(tks_make_tests PRIVATE TKS_MAKE_TESTDATA_DIR="${CMAKE_CURRENT_LIST_DIR}/testdata")

  # End to end: make mode's output turned into a customized tickard in a
  # scratch build directory (slow: it builds tickard once more).
  add_test(NAME make.customized_build
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/customized_build_test.sh
      ${PROJECT_SOURCE_DIR} $<TARGET_FILE:tickard> ${CMAKE_BINARY_DIR}/pix
      ${CMAKE_COMMAND} ${CMAKE_GENERATOR} ${CMAKE_CXX_COMPILER})
  set_tests_properties(make.customized_build PROPERTIES
    LABELS "e2e;customized-build;slow"
    TIMEOUT 1800)
endif()
