# countdown's unit tests; tests/ runs the program itself.
tickard_add_tests(tks_countdown_tests tks_countdown ${CMAKE_CURRENT_LIST_DIR}/countdown_test.cpp)
