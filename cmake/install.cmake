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

install(FILES ${PROJECT_SOURCE_DIR}/man/tickard.1 ${PROJECT_SOURCE_DIR}/man/countdown.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
)
