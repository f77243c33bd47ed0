# End-to-end tests: the built tickard and countdown, run as a web server or a
# shell would run them, on script files in fresh temporary directories.
tickard_add_tests(tks_e2e_tests GTest::gtest
  ${CMAKE_CURRENT_LIST_DIR}/program_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e_case.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fastcgi_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/concurrency_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/countdown_run_test.cpp
)
if(TICKARD_TESTS)
  target_include_directories(tks_e2e_tests PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(tks_e2e_tests PRIVATE
    TICKARD_PATH="$<TARGET_FILE:tickard>"
    COUNTDOWN_PATH="$<TARGET_FILE:countdown>"
    E2E_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/writer/testdata")
  # The GIF a visit answers with is decoded to check its picture.
  target_link_libraries(tks_e2e_tests PRIVATE PkgConfig::GD)
  add_dependencies(tks_e2e_tests tickard countdown)
endif()

# The same table's web visits, each through a resident tickard spoken to by
# libfcgi's client: they must answer with the same bytes.
if(TICKARD_TESTS)
  add_test(NAME e2e_through_fastcgi COMMAND tks_e2e_tests --gtest_filter=EndToEnd.*)
  set_tests_properties(e2e_through_fastcgi PROPERTIES ENVIRONMENT TKS_E2E_THROUGH_FASTCGI=1 TIMEOUT 600)
endif()
