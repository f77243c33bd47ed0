# cmake --install: the programs into bin/, the picture themes into
# share/tickard/pix/<theme> and the default theme into share/tickard/pix itself
# (the directory that published scripts name under the
# default prefix /usr/local), the example scripts into share/tickard/examples
# and the manual pages into share/man/man1.
include(GNUInstallDirs)

install(TARGETS tickard countdown RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Drawn at build time by tks_pix (themes/); the whole directory is the set.
install(DIRECTORY ${CMAKE_BINARY_DIR}/pix/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tickard/pix
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
)
# The themes' scripts name their pictures where the build drew them; the
# installed ones name them where they are installed (under --prefix, without
# a packager's DESTDIR).
install(CODE "set(tks_built_pix \"${CMAKE_BINARY_DIR}/pix\")
  set(tks_installed_pix \"${CMAKE_INSTALL_DATADIR}/tickard/pix\")")
install(CODE [[
  if(NOT IS_ABSOLUTE "${tks_installed_pix}")
    set(tks_installed_pix "${CMAKE_INSTALL_PREFIX}/${tks_installed_pix}")
  endif()
  file(GLOB_RECURSE tks_theme_scripts "$ENV{DESTDIR}${tks_installed_pix}/*.tks")
  foreach(tks_script IN LISTS tks_theme_scripts)
    file(READ "${tks_script}" tks_text)
    string(REPLACE "\"${tks_built_pix}" "\"${tks_installed_pix}" tks_text "${tks_text}")
    file(WRITE "${tks_script}" "${tks_text}")
  endforeach()
]])

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tickard/examples
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN "*~" EXCLUDE
)

# Ready to copy where the README says; they name the program where this install puts it.
set(tks_conf_dir ${CMAKE_INSTALL_DATADIR}/tickard/conf)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/conf/
  DESTINATION ${tks_conf_dir}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN "*~" EXCLUDE
  PATTERN "tks-run" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
)
install(CODE "set(tks_conf_dir \"${tks_conf_dir}\")\nset(tks_bin_dir \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
  # CMAKE_INSTALL_PREFIX is the one of this install (cmake --install --prefix).
  set(tks_program "${CMAKE_INSTALL_PREFIX}/${tks_bin_dir}/tickard")
  if(IS_ABSOLUTE "${tks_bin_dir}")
    set(tks_program "${tks_bin_dir}/tickard")
  endif()
  file(GLOB tks_conf_files "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${tks_conf_dir}/*")
  foreach(file IN LISTS tks_conf_files)
    file(READ "${file}" text)
    string(REPLACE "/usr/local/bin/tickard" "${tks_program}" text "${text}")
    file(WRITE "${file}" "${text}")
  endforeach()
]])

install(FILES ${PROJECT_SOURCE_DIR}/man/tickard.1 ${PROJECT_SOURCE_DIR}/man/countdown.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
)
