# The driver's own pieces and their unit tests.
target_sources(tks_driver PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/background_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prefault.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cookie_jar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_sequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_text.cpp
)

tickard_add_tests(tks_driver_tests tks_driver
  ${CMAKE_CURRENT_LIST_DIR}/background_command_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock_values_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cookie_jar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_text_test.cpp
)

# Resident mode speaks FastCGI through Debian's libfcgi. Its static archive
# keeps tickard one static program; only a resident process ever calls it.
find_path(TICKARD_FCGI_INCLUDE_DIR fcgiapp.h REQUIRED)
find_library(TICKARD_FCGI_LIBRARY NAMES libfcgi.a fcgi REQUIRED)
target_sources(tks_driver PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fastcgi_server.cpp)
target_include_directories(tks_driver PRIVATE ${TICKARD_FCGI_INCLUDE_DIR})
target_link_libraries(tks_driver PRIVATE ${TICKARD_FCGI_LIBRARY})
