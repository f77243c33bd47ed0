# The lexer and the expression evaluator.
target_sources(tks_script PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/command_substitution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/expression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/expression_arithmetic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lexer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lexer_keywords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lexer_literals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lexer_operators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lexer_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lexer_words.cpp
)

if(TARGET tks_script_tests)
  target_sources(tks_script_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/command_substitution_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/expression_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/expression_arithmetic_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lexer_include_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lexer_test.cpp
  )
endif()

# Command substitution as a fuzzing build compiles it: it must never start a process.
tickard_add_tests(tks_no_shell_tests tks_script
  ${CMAKE_CURRENT_LIST_DIR}/command_substitution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_substitution_no_shell_test.cpp
)
if(TARGET tks_no_shell_tests)
  target_compile_definitions(tks_no_shell_tests PRIVATE TICKARD_NO_SHELL)
endif()
