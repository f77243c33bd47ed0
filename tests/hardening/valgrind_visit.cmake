# A scratch copy of the script, its picture directory pointed at the built
# pictures, then one web visit (GIF with headers, script rewritten) under valgrind.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SCRIPT} text)
string(REGEX REPLACE "#/ \"[^\"]*\"" "#/ \"${PIX}\"" text "${text}")
file(WRITE ${WORK}/script.tks "${text}")
execute_process(
  COMMAND ${VALGRIND} --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite
    --show-leak-kinds=definite ${TICKARD} script.tks
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_FILE ${WORK}/answer ERROR_VARIABLE errors)
# Valgrind before 3.21 does not know openat2 and says so; the program then
# takes its other way, which valgrind follows.
string(REGEX REPLACE
  "--[0-9]+-- WARNING: unhandled amd64-linux syscall: 437\n--[0-9]+-- You may be able to write your own handler[.]\n--[0-9]+-- Read the file README_MISSING_SYSCALL_OR_IOCTL[.]\n--[0-9]+-- Nevertheless we consider this a bug[.]  Please report\n--[0-9]+-- it at http://valgrind[.]org/support/bug_reports[.]html[.]\n"
  "" errors "${errors}")
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "The visit under valgrind ended with ${status}:\n${errors}")
endif()
file(READ ${WORK}/script.tks rewritten)
if(NOT rewritten MATCHES "\ncount = [0-9]+\n$")
  message(FATAL_ERROR "The visit under valgrind did not rewrite the script:\n${rewritten}")
endif()
