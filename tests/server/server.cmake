# Tests through real web servers (Debian's Apache, lighttpd and nginx, each started
# from a copy of Debian's own configuration on a free loopback port, with the
# configuration files of a scratch install), a real browser (headless Chromium)
# and a real installation into a scratch prefix. They install the built tree,
# so the whole tree must be built first.
# The system's Python is preferred: the tests need nothing beyond its standard library.
if(NOT DEFINED Python3_ROOT_DIR AND EXISTS /usr/bin/python3)
  set(Python3_ROOT_DIR /usr)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(tks_server_tests ${CMAKE_CURRENT_LIST_DIR})
set(tks_server_work ${CMAKE_CURRENT_BINARY_DIR}/server)

# Both ways of installing a counter: scripts started through their "#!" line,
# and tickard as the server's interpreter for ".tks" files.
set(tks_install_args --cmake ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR})
foreach(deployment direct interpreter)
  add_test(NAME server_http_${deployment}
    COMMAND Python3::Interpreter ${tks_server_tests}/http_test.py ${tks_install_args}
      --work ${tks_server_work}/${deployment} --deployment ${deployment})
  set_tests_properties(server_http_${deployment} PROPERTIES TIMEOUT 300 LABELS server)
endforeach()

set(tks_screenshot ${tks_server_work}/artifacts/demo-page.png)
add_test(NAME server_browser
  COMMAND Python3::Interpreter ${tks_server_tests}/browser_test.py
    --tickard $<TARGET_FILE:tickard> --pix ${CMAKE_BINARY_DIR}/pix
    --work ${tks_server_work}/browser --screenshot ${tks_screenshot})
set_tests_properties(server_browser PROPERTIES TIMEOUT 240 LABELS server
  ATTACHED_FILES "${tks_screenshot};${tks_server_work}/artifacts/gallery.png;${tks_server_work}/artifacts/gallery-2x.png")

add_test(NAME install_scratch_prefix
  COMMAND Python3::Interpreter ${tks_server_tests}/install_test.py
    --cmake ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --prefix ${tks_server_work}/install-prefix)
set_tests_properties(install_scratch_prefix PROPERTIES TIMEOUT 180 LABELS install)

# Apache (both process models Debian offers, both CGI forms) and nginx with
# fcgiwrap, each set up with the installed file of that form.
foreach(setup apache-event/direct apache-event/interpreter apache-prefork/direct apache-prefork/interpreter
              nginx/fcgiwrap)
  string(REPLACE "/" ";" parts ${setup})
  list(GET parts 0 server)
  list(GET parts 1 form)
  set(name server_${server}_${form})
  string(REPLACE "-" "_" name ${name})
  add_test(NAME ${name}
    COMMAND Python3::Interpreter ${tks_server_tests}/apache_nginx_test.py ${tks_install_args}
      --work ${tks_server_work}/${server}-${form} --server ${server} --form ${form})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS server)
endforeach()

# Resident mode: tickard spoken to directly over FastCGI, then behind each web
# server the README describes, each with the installed file of its resident
# form. Several visits at once and processes that are killed: nothing else runs
# beside the server tests.
add_test(NAME server_fastcgi_process
  COMMAND Python3::Interpreter ${tks_server_tests}/fastcgi_process_test.py
    --tickard $<TARGET_FILE:tickard> --pix ${CMAKE_BINARY_DIR}/pix --work ${tks_server_work}/fastcgi-process)
set_tests_properties(server_fastcgi_process PROPERTIES TIMEOUT 300 LABELS server)
foreach(deployment lighttpd nginx apache)
  add_test(NAME server_fastcgi_${deployment}
    COMMAND Python3::Interpreter ${tks_server_tests}/fastcgi_test.py ${tks_install_args}
      --work ${tks_server_work}/fastcgi-${deployment} --deployment ${deployment})
  set_tests_properties(server_fastcgi_${deployment} PROPERTIES TIMEOUT 300 LABELS server RUN_SERIAL TRUE)
endforeach()

# The README and the manual page show the shipped set-ups as they are.
add_test(NAME docs_server_set_ups COMMAND Python3::Interpreter ${tks_server_tests}/docs_test.py)
set_tests_properties(docs_server_set_ups PROPERTIES TIMEOUT 60)
