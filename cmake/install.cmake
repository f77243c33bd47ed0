# cmake --install: the programs into bin/, the picture themes into
# share/tickard/pix/<theme> and the default theme into share/tickard/pix itself
# (the directory that published scripts name under the
# default prefix /usr/local), the example scripts into share/tickard/examples
# and the manual pages into share/man/man1.
include(GNUInstallDirs)

install(TARGETS tickard countdown RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Drawn at build time by tks_pix (render/pixgen); the whole directory is the set.
install(DIRECTORY ${CMAKE_BINARY_DIR}/pix/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tickard/pix
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tickard/examples
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN "*~" EXCLUDE
)

install(FILES ${PROJECT_SOURCE_DIR}/man/tickard.1 ${PROJECT_SOURCE_DIR}/man/countdown.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
)
