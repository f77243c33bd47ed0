# A customized build: its initial script state and its built-in pictures come
# from a site's tksdefaults.h and tksdefaults.c, as `tickard -k` wrote them into
# the directory TICKARD_DEFAULTS.
#
# The two files are compiled from copies made here: in the header the text
# characters become character codes, so that a quote, a backslash or a newline
# among them cannot break the build; in the source a negative array size (from
# a negative rectangle in a script) becomes 0, and the picture with it is then
# left out at start-up with a warning.

get_filename_component(_tks_defaults_dir "${TICKARD_DEFAULTS}" ABSOLUTE)
foreach(_tks_file tksdefaults.h tksdefaults.c)
  if(NOT EXISTS "${_tks_defaults_dir}/${_tks_file}")
    message(FATAL_ERROR "TICKARD_DEFAULTS: ${_tks_defaults_dir} holds no ${_tks_file}")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${_tks_defaults_dir}/tksdefaults.h" "${_tks_defaults_dir}/tksdefaults.c")
set(_tks_customized_dir "${CMAKE_BINARY_DIR}/customized")

# Writes `content` to `path` unless it already holds exactly that (no rebuild).
function(_tks_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" _old)
    if(_old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

# The header with its TKSDEFAULTDEFINECHAR line replaced by TICKARD_CUSTOM_TEXT_CHARS,
# the characters as a list of codes each followed by a comma.
function(_tks_prepare_header source target)
  file(READ "${source}" _text)
  set(_start_marker "#define\tTKSDEFAULTDEFINECHAR\t\"")
  set(_end_marker "\"\n\n#define\tBKGRED")
  string(FIND "${_text}" "${_start_marker}" _start)
  string(FIND "${_text}" "${_end_marker}" _end)
  if(_start EQUAL -1 OR _end EQUAL -1 OR _end LESS _start)
    message(WARNING "${source}: no TKSDEFAULTDEFINECHAR line as tickard -k writes it; using the macro as it is")
    _tks_write_if_changed("${target}" "${_text}")
    return()
  endif()
  string(LENGTH "${_start_marker}" _marker_length)
  math(EXPR _chars_at "${_start} + ${_marker_length}")
  math(EXPR _chars_length "${_end} - ${_chars_at}")
  set(_codes "")
  if(_chars_length GREATER 0)
    file(READ "${source}" _hex OFFSET ${_chars_at} LIMIT ${_chars_length} HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " _codes "${_hex}")
  endif()
  string(SUBSTRING "${_text}" 0 ${_start} _before)
  math(EXPR _after_at "${_end} + 1")
  string(SUBSTRING "${_text}" ${_after_at} -1 _after)
  _tks_write_if_changed("${target}" "${_before}#define\tTICKARD_CUSTOM_TEXT_CHARS\t${_codes}${_after}")
endfunction()

function(_tks_prepare_source source target)
  file(READ "${source}" _text)
  string(REGEX REPLACE "\\[-[0-9]+\\]" "[0]" _fixed "${_text}")
  if(NOT _fixed STREQUAL _text)
    message(WARNING "${source}: a picture has a negative size; the build leaves it out")
  endif()
  _tks_write_if_changed("${target}" "${_fixed}")
endfunction()

_tks_prepare_header("${_tks_defaults_dir}/tksdefaults.h" "${_tks_customized_dir}/tksdefaults.h")
_tks_prepare_source("${_tks_defaults_dir}/tksdefaults.c" "${_tks_customized_dir}/tksdefaults.c")

# script/builtin_defaults.h and render/builtin_pictures.cpp switch on this.
target_compile_definitions(tks_script PUBLIC TICKARD_CUSTOM_DEFAULTS)
target_include_directories(tks_script PUBLIC "${_tks_customized_dir}")
message(STATUS "Customized build: defaults and pictures from ${_tks_defaults_dir}")
if(TICKARD_TESTS)
  message(WARNING "The unit tests expect the language's own defaults and no built-in pictures; "
                  "configure a customized build with -DTICKARD_TESTS=OFF")
endif()
