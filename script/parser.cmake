# The statement parser: one file per family of statements.
target_sources(tks_script PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_blocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_counting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_text.cpp
)

if(TARGET tks_script_tests)
  target_sources(tks_script_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/parser_actions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser_blocks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser_counting_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser_graphics_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser_text_test.cpp
  )
endif()
