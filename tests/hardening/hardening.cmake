# Counts never lost, scripts never damaged, hostile input never crashes: the
# built tickard under mixed load, killed mid-visit, on a full disk and on
# hostile pictures; and one visit under valgrind.
tickard_add_tests(tks_hardening_tests GTest::gtest
  ${CMAKE_CURRENT_LIST_DIR}/visit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixed_load_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kill_mid_visit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disk_full_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rewrite_way_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/special_script_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hostile_pictures_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/header_injection_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/special_files_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/program_run.cpp
)
if(TARGET tks_hardening_tests)
  target_include_directories(tks_hardening_tests PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(tks_hardening_tests PRIVATE
    TICKARD_PATH="$<TARGET_FILE:tickard>"
    COUNTDOWN_PATH="$<TARGET_FILE:countdown>"
    TKS_PIX_DIR="${CMAKE_BINARY_DIR}/pix")
  add_dependencies(tks_hardening_tests tickard countdown)
  if(TARGET tks_pix)
    add_dependencies(tks_hardening_tests tks_pix)
  endif()

  # One visit drawing a framed counter and rewriting its script, under valgrind:
  # no memory error and no definite leak. Sanitized builds leave it out (label).
  # valgrind can watch the heap only where it can replace malloc, which a static
  # program does not allow, so it runs the same code linked to the shared runtime.
  find_program(TICKARD_VALGRIND valgrind)
  if(TICKARD_VALGRIND)
    add_executable(tks_tickard_shared_runtime ${PROJECT_SOURCE_DIR}/driver/main.cpp)
    target_link_libraries(tks_tickard_shared_runtime PRIVATE tks_driver)
    add_dependencies(tks_hardening_tests tks_tickard_shared_runtime)
    add_test(NAME hardening.valgrind_visit
      COMMAND ${CMAKE_COMMAND} -DVALGRIND=${TICKARD_VALGRIND} -DTICKARD=$<TARGET_FILE:tks_tickard_shared_runtime>
        -DSCRIPT=${PROJECT_SOURCE_DIR}/examples/framed.tks -DPIX=${CMAKE_BINARY_DIR}/pix
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/valgrind-visit -P ${CMAKE_CURRENT_LIST_DIR}/valgrind_visit.cmake)
    set_tests_properties(hardening.valgrind_visit PROPERTIES LABELS valgrind TIMEOUT 300)
  endif()
endif()
