# A visit is a fresh process, and most of what it costs beyond the bare
# process is bringing in the code it runs for the first time: every page and
# cache line of it. So tickard is built twice. A first build, made in a
# directory of its own with counters on every branch, visits the example
# counters; the real build then lays out and optimizes the code by what those
# visits did, so that the code of a visit lies together and what no visit
# runs is kept apart.
#
# The top level includes this file early in the training build (where
# TICKARD_PROFILE_GENERATE is set), to instrument everything, and in the real
# build after the program's targets, to add the training build and feed its
# profile to the program's code.

if(TICKARD_PROFILE_GENERATE)
  # Profile files are named by the object's path below the build directory,
  # the same in both builds.
  add_compile_options(-fprofile-generate=${TICKARD_PROFILE_GENERATE} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                      -fprofile-update=single)
  add_link_options(-fprofile-generate)
  return()
endif()

if(NOT TARGET tickard)
  return()
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" tickard_build_type)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND tickard_build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize|--coverage|-fprofile")
  set(tickard_profile_default ON)
else()
  set(tickard_profile_default OFF)
endif()
option(TICKARD_PROFILE_GUIDED "Optimize tickard by a profile of visits to the example counters (GCC)"
       ${tickard_profile_default})
if(NOT TICKARD_PROFILE_GUIDED)
  return()
endif()

include(ExternalProject)
set(tickard_training_dir ${CMAKE_BINARY_DIR}/profile-training)
set(tickard_profile_dir ${tickard_training_dir}/profile)
ExternalProject_Add(tickard_profile_training
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${tickard_training_dir}/build
  STAMP_DIR ${tickard_training_dir}/stamp
  TMP_DIR ${tickard_training_dir}/tmp
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_C_FLAGS=${CMAKE_C_FLAGS}
    -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
    -DTICKARD_STATIC_GD=${TICKARD_STATIC_GD}
    -DTICKARD_STATIC_PROGRAM=${TICKARD_STATIC_PROGRAM}
    -DTICKARD_DEFAULTS=${TICKARD_DEFAULTS}
    -DTICKARD_TESTS=OFF
    -DTICKARD_BENCH=OFF
    -DTICKARD_PROFILE_GUIDED=OFF
    -DTICKARD_PROFILE_GENERATE=${tickard_profile_dir}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tickard tks_pix
  # Any change to the sources must reach the profile before the real build
  # compiles the changed code; the training itself is skipped while the
  # instrumented program stays the same.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=<BINARY_DIR>/driver/tickard
    -DPICTURES=<BINARY_DIR>/pix
    -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples
    -DWORK=${tickard_training_dir}/visits
    -DPROFILE=${tickard_profile_dir}
    -P ${PROJECT_SOURCE_DIR}/cmake/profile_training.cmake
)

# A function the visits never ran is compiled for size and set apart; a file
# they never reached has no profile at all and is compiled as usual.
foreach(target tks_script tks_writer tks_render tks_make tks_driver tickard)
  target_compile_options(${target} PRIVATE -fprofile-use=${tickard_profile_dir}
                         -fprofile-prefix-path=${CMAKE_BINARY_DIR} -Wno-missing-profile)
  add_dependencies(${target} tickard_profile_training)
endforeach()
