# The fuzzing build (TICKARD_FUZZ): the front end and the writer only, with the
# fuzzer and both sanitizers, run by CTest for a bounded time from a scratch
# copy of the corpus. A crash, a leak or a round-trip mismatch fails the test;
# the failing input is left in the build folder as crash-*, leak-* or timeout-*:
# copy it into regressions/ so that the ordinary test run replays it for ever.
set(TICKARD_FUZZ_SECONDS 60 CACHE STRING "How long the fuzz test runs")
set(tks_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})

add_executable(tks_script_fuzzer ${tks_fuzz_dir}/script_fuzzer.cpp ${tks_fuzz_dir}/round_trip.cpp)
target_link_libraries(tks_script_fuzzer PRIVATE tks_writer)
target_link_options(tks_script_fuzzer PRIVATE -fsanitize=fuzzer)

set(tks_fuzz_work ${CMAKE_BINARY_DIR}/fuzz-work)
add_test(NAME fuzz.script_round_trip
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1
    UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
    ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:tks_script_fuzzer> -DSOURCE=${tks_fuzz_dir}
      -DWORK=${tks_fuzz_work} -DSECONDS=${TICKARD_FUZZ_SECONDS}
      -P ${tks_fuzz_dir}/run_fuzzer.cmake)
set_tests_properties(fuzz.script_round_trip PROPERTIES LABELS fuzz TIMEOUT 600)
