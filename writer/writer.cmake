# The script writer: statements, comment blocks and the sample-script header.
target_sources(tks_writer PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/actions_statements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/alignment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/comment_blocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/counting_statements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics_statements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_statements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quoting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules_statements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_statements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/write_session.cpp
)

tickard_add_tests(tks_writer_tests tks_writer
  ${CMAKE_CURRENT_LIST_DIR}/actions_statements_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/alignment_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_texts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/comment_blocks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/counting_statements_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics_statements_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_statements_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quoting_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/round_trip_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules_statements_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_header_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_statements_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/write_session_test.cpp
)
if(TARGET tks_writer_tests)
  target_compile_definitions(tks_writer_tests PRIVATE
    TKS_WRITER_TESTDATA="${CMAKE_CURRENT_LIST_DIR}/testdata")
endif()
