# `cmake --install`: the game, its built assets and what a Linux desktop needs to list it
# (launcher entry, software-centre metadata, icon), laid out with GNUInstallDirs.
include(GNUInstallDirs)
set(VORLEN_APP_ID io.github.vorlen.Vorlen)

# The game with its window where SDL is built; vorlen-sim, the game headless, always.
if(VORLEN_SDL)
  install(TARGETS vorlen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS vorlen-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The whole generated folder, as the build leaves it (see cmake/assets.cmake).
install(DIRECTORY ${VORLEN_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlen/assets)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${VORLEN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${VORLEN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The game's own window icon (sprite Qspr_icono), as the theme's scalable picture.
install(FILES ${CMAKE_SOURCE_DIR}/assets/sprites/icono.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VORLEN_APP_ID}.svg)

# The installed game finds its assets at ../share/vorlen/assets from its own folder
# (findAssetDir in src/platform/runner.cpp); other layouts need --assets on its command line.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_DATADIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR}
  OUTPUT_VARIABLE _vorlen_data_from_bin)
if(NOT _vorlen_data_from_bin STREQUAL "../share")
  message(WARNING "The installed game looks for its assets in ../share/vorlen/assets beside "
    "${CMAKE_INSTALL_BINDIR}, but they go to ${CMAKE_INSTALL_DATADIR}/vorlen/assets; "
    "start it with --assets")
endif()
