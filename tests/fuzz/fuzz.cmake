# The script round trip that the fuzzer checks, replayed in every test run on
# the fuzzer's starting corpus and on the inputs that once made it fail.
tickard_add_tests(tks_fuzz_replay_tests tks_writer
  ${CMAKE_CURRENT_LIST_DIR}/round_trip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay_test.cpp
)
if(TARGET tks_fuzz_replay_tests)
  target_compile_definitions(tks_fuzz_replay_tests PRIVATE TKS_FUZZ_DIR="${CMAKE_CURRENT_LIST_DIR}")
endif()
