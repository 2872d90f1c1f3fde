# The game in a web page (emscripten): src/web_main.cpp with the browser side of the platform
# (src/platform/web/) over the SDL-free game, written with the page into ${VORLEN_SITE_DIR}, a
# folder of static files any web server can serve:
#   index.html        the page (web/index.html)
#   vorlen.js/.wasm   the game, with the page's script (web/vorlen_web.js) before it
#   vorlen.data       the game's files: manifests, board files, config.ini, and the pictures
#                     (SVG) and fonts, which the browser rasterises from there
#   assets/sound/     the sounds and music (WAV, and each music track as Ogg Opus), fetched
#                     by the browser as the game starts
#   icon.svg          the page's icon (sprite Qspr_icono)
#   manifest.json     for a phone's home screen: full screen, portrait
# scripts/web configures and builds it.
set(VORLEN_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# The header-only libraries are seen alone as cmake/web_sim.cmake sets them.

# Fonts 0-3 for the browser are the Debian files the desktop copies (cmake/assets.cmake).

file(GLOB VORLEN_WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(vorlen-web src/web_main.cpp ${VORLEN_WEB_SOURCES})
target_link_libraries(vorlen-web PRIVATE vorlen_game)
target_compile_options(vorlen-web PRIVATE ${VORLEN_WARNINGS})
add_dependencies(vorlen-web vorlen_assets vorlen_layers_check)
set_target_properties(vorlen-web PROPERTIES
  OUTPUT_NAME vorlen
  RUNTIME_OUTPUT_DIRECTORY ${VORLEN_SITE_DIR}
  # The packed files and the page's script are part of the link.
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/vorlen_web.js;${VORLEN_ASSET_DIR}/sound/sounds.txt;${_sprite_outputs};${_board_outputs};${VORLEN_ASSET_DIR}/config.ini")
target_link_options(vorlen-web PRIVATE
  --no-entry
  --pre-js ${CMAKE_SOURCE_DIR}/web/vorlen_web.js
  -lidbfs.js
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  # The game's files at /assets, where it looks for them, but for the sounds: megabytes that
  # the browser fetches itself once the pictures are in.
  --preload-file ${VORLEN_ASSET_DIR}@/assets "SHELL:--exclude-file *.wav")

# The music tracks go to the page compressed as well (cmake/web_music.cmake).
find_program(VORLEN_FFMPEG ffmpeg REQUIRED)

# The page and the files the browser fetches, beside the game.
add_custom_target(vorlen_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          ${VORLEN_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/manifest.json
          ${VORLEN_SITE_DIR}/manifest.json
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VORLEN_ASSET_DIR}/sprites/icono.svg
          ${VORLEN_SITE_DIR}/icon.svg
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VORLEN_ASSET_DIR}/sound
          ${VORLEN_SITE_DIR}/assets/sound
  COMMAND ${CMAKE_COMMAND} -DSOUND_DIR=${VORLEN_ASSET_DIR}/sound
          -DOUT_DIR=${VORLEN_SITE_DIR}/assets/sound -DFFMPEG=${VORLEN_FFMPEG}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_music.cmake
  DEPENDS vorlen-web
  COMMENT "Writing the web site into ${VORLEN_SITE_DIR}"
  VERBATIM)
