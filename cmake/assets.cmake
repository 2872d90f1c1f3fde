# Builds the game's assets into ${VORLEN_ASSET_DIR}: pictures and their manifest from the
# text sources in assets/, fonts 0-3 from the Debian font packages (with VORLEN_SDL, and for the browser), sounds
# and music from the project's synthesizer.
set(VORLEN_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)

# Fonts 0 to 3, in the order of the game's font numbers.
set(VORLEN_FONT_FILES
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
  /usr/share/fonts/opentype/lobster/lobster.otf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(VORLEN_FONT_PACKAGES "fonts-league-spartan fonts-comfortaa fonts-lobster fonts-dejavu-core")
set(_font_outputs)
# Only SDL's text drawing and the browser read the fonts: another build without SDL neither
# needs nor copies them.
if(VORLEN_SDL OR EMSCRIPTEN)
  foreach(_font ${VORLEN_FONT_FILES})
    if(NOT EXISTS ${_font})
      message(FATAL_ERROR "Font ${_font} is missing; install the Debian packages ${VORLEN_FONT_PACKAGES}")
    endif()
    get_filename_component(_name ${_font} NAME)
    add_custom_command(OUTPUT ${VORLEN_ASSET_DIR}/fonts/${_name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_font} ${VORLEN_ASSET_DIR}/fonts/${_name}
      DEPENDS ${_font})
    list(APPEND _font_outputs ${VORLEN_ASSET_DIR}/fonts/${_name})
  endforeach()
  add_custom_command(OUTPUT ${VORLEN_ASSET_DIR}/fonts/fonts.txt
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/fonts/fonts.txt
            ${VORLEN_ASSET_DIR}/fonts/fonts.txt
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts/fonts.txt)
  list(APPEND _font_outputs ${VORLEN_ASSET_DIR}/fonts/fonts.txt)
endif()

# Pictures: SVG sources and the sprite manifests, copied as they stand.
file(GLOB _sprite_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/*)
set(_sprite_outputs)
foreach(_src ${_sprite_sources})
  get_filename_component(_name ${_src} NAME)
  add_custom_command(OUTPUT ${VORLEN_ASSET_DIR}/sprites/${_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_src} ${VORLEN_ASSET_DIR}/sprites/${_name}
    DEPENDS ${_src})
  list(APPEND _sprite_outputs ${VORLEN_ASSET_DIR}/sprites/${_name})
endforeach()

# The window draws pictures rasterised here, at the size the manifests give (frames x width
# by height): every picture is ready before it is first drawn. rsvg-convert rasterises each
# SVG into a PNG, and vorlen_qoi_pack rewrites it as QOI, which SDL_image decodes about ten
# times faster than PNG, at much the same size: a large picture's first draw costs a couple
# of milliseconds instead of a frame. The window draws the 640 x 960 picture at that size and
# scales it in one copy, so one size is all it needs. The SVGs stay beside them for whatever
# reads the vectors.
if(VORLEN_SDL)
  find_program(VORLEN_RSVG_CONVERT rsvg-convert)
  if(NOT VORLEN_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert is missing; install the Debian package librsvg2-bin")
  endif()
  add_executable(vorlen_qoi_pack ${CMAKE_SOURCE_DIR}/src/platform/sdl/tools/qoi_pack.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/sdl/qoi_file.cpp)
  target_include_directories(vorlen_qoi_pack PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(vorlen_qoi_pack PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
  target_compile_options(vorlen_qoi_pack PRIVATE ${VORLEN_WARNINGS})
  set(_raster_dir ${CMAKE_BINARY_DIR}/rasterised)
  file(MAKE_DIRECTORY ${_raster_dir})
  file(GLOB _sprite_manifests ${CMAKE_SOURCE_DIR}/assets/sprites/*.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_sprite_manifests})
  set(_rasterised)
  foreach(_manifest ${_sprite_manifests})
    file(STRINGS ${_manifest} _lines)
    foreach(_line ${_lines})
      string(REGEX REPLACE "#.*" "" _line "${_line}")
      string(REGEX MATCH "^[ \t]*[^ \t]+[ \t]+([^ \t]+)\\.svg[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)"
             _match "${_line}")
      if(NOT _match)
        continue()
      endif()
      set(_stem ${CMAKE_MATCH_1})
      math(EXPR _width "${CMAKE_MATCH_2} * ${CMAKE_MATCH_3}")
      set(_height ${CMAKE_MATCH_4})
      # Two sprites sharing a file share its picture when they give it the same size.
      if(_stem IN_LIST _rasterised)
        continue()
      endif()
      list(APPEND _rasterised ${_stem})
      add_custom_command(OUTPUT ${VORLEN_ASSET_DIR}/sprites/${_stem}.qoi
        COMMAND ${VORLEN_RSVG_CONVERT} -w ${_width} -h ${_height}
                -o ${_raster_dir}/${_stem}.png ${CMAKE_SOURCE_DIR}/assets/sprites/${_stem}.svg
        COMMAND vorlen_qoi_pack ${_raster_dir}/${_stem}.png ${VORLEN_ASSET_DIR}/sprites/${_stem}.qoi
        DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/${_stem}.svg ${_manifest} vorlen_qoi_pack)
      list(APPEND _sprite_outputs ${VORLEN_ASSET_DIR}/sprites/${_stem}.qoi)
    endforeach()
  endforeach()
endif()

# Board files: the layouts of the board scenes, read when the game starts.
file(GLOB _board_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/content/boards/*.board)
set(_board_outputs)
foreach(_src ${_board_sources})
  get_filename_component(_name ${_src} NAME)
  add_custom_command(OUTPUT ${VORLEN_ASSET_DIR}/boards/${_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_src} ${VORLEN_ASSET_DIR}/boards/${_name}
    DEPENDS ${_src})
  list(APPEND _board_outputs ${VORLEN_ASSET_DIR}/boards/${_name})
endforeach()

add_custom_command(OUTPUT ${VORLEN_ASSET_DIR}/config.ini
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/config.ini
          ${VORLEN_ASSET_DIR}/config.ini
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/config.ini)

# Sounds and music from the synthesizer; deterministic from build to build.
# A cross build (the web) runs a synthesizer built for the build machine, VORLEN_HOST_SYNTH.
set(VORLEN_HOST_SYNTH "" CACHE FILEPATH "A synthesizer built for the build machine (cross builds)")
if(VORLEN_HOST_SYNTH)
  set(_synth ${VORLEN_HOST_SYNTH})
else()
  file(GLOB _synth_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sound/*.cpp)
  add_executable(vorlen_synth ${_synth_sources})
  target_compile_options(vorlen_synth PRIVATE ${VORLEN_WARNINGS} -O2)
  set(_synth vorlen_synth)
endif()
add_custom_command(OUTPUT ${VORLEN_ASSET_DIR}/sound/sounds.txt
  COMMAND ${_synth} ${VORLEN_ASSET_DIR}/sound
  DEPENDS ${_synth}
  COMMENT "Synthesizing sounds and music")

add_custom_target(vorlen_assets ALL DEPENDS ${_font_outputs} ${_sprite_outputs} ${_board_outputs}
  ${VORLEN_ASSET_DIR}/config.ini ${VORLEN_ASSET_DIR}/sound/sounds.txt)
