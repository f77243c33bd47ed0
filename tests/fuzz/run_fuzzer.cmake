# Runs the fuzzer on a scratch copy of the corpus (new inputs it finds stay in
# the build folder) and fails when it reports anything.
file(REMOVE_RECURSE ${WORK}/corpus)
file(COPY ${SOURCE}/corpus/ DESTINATION ${WORK}/corpus)
file(GLOB regressions ${SOURCE}/regressions/*)
if(regressions)
  file(COPY ${regressions} DESTINATION ${WORK}/corpus)
endif()
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -rss_limit_mb=1024 -timeout=10 -max_len=4096
    -dict=${SOURCE}/tks.dict -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The fuzzer failed (${status}); its input is in ${WORK}/.")
endif()
