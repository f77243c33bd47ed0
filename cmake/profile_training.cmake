# The training visits of the profile-guided build (see profile_guided.cmake):
# the instrumented tickard visits a copy of each example counter, drawn with
# the default picture set, as a web server would run it.
#
#   cmake -DPROGRAM=... -DPICTURES=... -DEXAMPLES=... -DWORK=... -DPROFILE=... -P profile_training.cmake

set(stamp ${WORK}/trained)
if(EXISTS ${stamp} AND NOT ${PROGRAM} IS_NEWER_THAN ${stamp})
  return()
endif()

# Counts of an older program cannot be merged into the new one's.
file(REMOVE_RECURSE ${PROFILE} ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The plain counter is what most visits draw; the others reach the frames,
# the text output, and the clock and date forms.
set(visits_of_plain 40)
set(visits_of_others 10)
file(GLOB examples ${EXAMPLES}/*.tks)
foreach(example ${examples})
  get_filename_component(name ${example} NAME)
  file(READ ${example} text)
  string(REGEX REPLACE "\n#/ \"[^\"]*\"" "\n#/ \"${PICTURES}\"" text "${text}")
  file(WRITE ${WORK}/${name} "${text}")
  if(name STREQUAL "plain.tks")
    set(visits ${visits_of_plain})
  else()
    set(visits ${visits_of_others})
  endif()
  foreach(visit RANGE 1 ${visits})
    execute_process(COMMAND ${PROGRAM} ${WORK}/${name} WORKING_DIRECTORY ${WORK}
                    OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "training visit to ${name} failed (${status}): ${errors}")
    endif()
  endforeach()
endforeach()
file(TOUCH ${stamp})
