# The game in a web page (emscripten): src/web_main.cpp with the browser side of the platform
# (src/platform/web/) over the SDL-free game, written with the page into ${VORLEN_SITE_DIR}, a
# folder of static files any web server can serve:
#   index.html        the page (web/index.html)
#   vorlen.js/.wasm   the game, with the page's script (web/vorlen_web.js) before it
#   vorlen.data       the game's files: manifests, board files, config.ini, and the pictures
#                     (SVG) and fonts, which the browser rasterises from there
#   assets/sound/     the sounds and music (WAV), fetched by the browser as the game starts
#   icon.svg          the page's icon (sprite Qspr_icono)
#   manifest.json     for a phone's home screen: full screen, portrait
# scripts/web configures and builds it.
set(VORLEN_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# The header-only libraries are seen alone as cmake/web_sim.cmake sets them.

# Fonts 0-3 for the browser: the same Debian files the desktop copies.
set(_web_font_outputs)
foreach(_font ${VORLEN_FONT_FILES} ${CMAKE_SOURCE_DIR}/assets/fonts/fonts.txt)
  if(NOT EXISTS ${_font})
    message(FATAL_ERROR "Font ${_font} is missing; install the Debian packages ${VORLEN_FONT_PACKAGES}")
  endif()
  get_filename_component(_name ${_font} NAME)
  add_custom_command(OUTPUT ${VORLEN_ASSET_DIR}/fonts/${_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_font} ${VORLEN_ASSET_DIR}/fonts/${_name}
    DEPENDS ${_font})
  list(APPEND _web_font_outputs ${VORLEN_ASSET_DIR}/fonts/${_name})
endforeach()
add_custom_target(vorlen_web_fonts DEPENDS ${_web_font_outputs})

file(GLOB VORLEN_WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(vorlen-web src/web_main.cpp ${VORLEN_WEB_SOURCES})
target_link_libraries(vorlen-web PRIVATE vorlen_game)
target_compile_options(vorlen-web PRIVATE ${VORLEN_WARNINGS})
add_dependencies(vorlen-web vorlen_assets vorlen_web_fonts vorlen_layers_check)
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
  # The score server's client (cpp-httplib) has no browser form: the page has no score
  # server, and its calls are left unresolved (a call would stop the game with a message).
  -sERROR_ON_UNDEFINED_SYMBOLS=0 -sWARN_ON_UNDEFINED_SYMBOLS=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  # The game's files at /assets, where it looks for them, but for the sounds: megabytes that
  # the browser fetches itself once the pictures are in.
  --preload-file ${VORLEN_ASSET_DIR}@/assets "SHELL:--exclude-file *.wav")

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
  DEPENDS vorlen-web
  COMMENT "Writing the web site into ${VORLEN_SITE_DIR}"
  VERBATIM)
