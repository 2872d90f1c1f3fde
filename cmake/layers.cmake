# The game's layers, one static library each, as src/layers.txt lists them: vorlen_<layer>
# holds the sources under the layer's folder and links only the layers it sits on, so a layer's
# code can call nothing above it. The platform's two libraries (vorlen_runtime, vorlen_sdl) and
# the two programs are defined in CMakeLists.txt. `vorlen_game` is every game layer together.
#
# Before any layer compiles, scripts/check_layers.py holds every #include under src/ to the
# same list: an include of a layer above or beside its own fails the build, naming file and line.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

file(GLOB_RECURSE _vorlen_all_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.hpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_layers.py
          --src ${CMAKE_SOURCE_DIR}/src
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
  DEPENDS ${CMAKE_SOURCE_DIR}/src/layers.txt ${CMAKE_SOURCE_DIR}/scripts/check_layers.py
          ${_vorlen_all_sources}
  COMMENT "Checking the includes against src/layers.txt"
  VERBATIM)
add_custom_target(vorlen_layers_check DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)

# Layers that are not game libraries, by the target that stands for them.
set(_vorlen_layer_target_platform vorlen_runtime)
set(_vorlen_layer_target_sdl vorlen_sdl)
set(_vorlen_layer_target_program "")
set(_vorlen_layer_target_simulator "")
set(_vorlen_layer_target_web "")
set(_vorlen_layer_target_webprogram "")
set(_vorlen_layer_target_lab "")
set(_vorlen_layer_target_server "")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/layers.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/layers.txt _vorlen_layer_lines REGEX "^[ \t]*[^# \t]")
set(VORLEN_GAME_LAYERS)
foreach(_line IN LISTS _vorlen_layer_lines)
  string(REGEX REPLACE "#.*" "" _line "${_line}")
  string(REGEX MATCHALL "[^ \t]+" _fields "${_line}")
  list(POP_FRONT _fields _layer _path)
  if(DEFINED _vorlen_layer_target_${_layer})
    continue()
  endif()
  set(_target vorlen_${_layer})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${_path}*.cpp)
  add_library(${_target} STATIC ${_sources})
  set(_below)
  foreach(_support IN LISTS _fields)
    if(DEFINED _vorlen_layer_target_${_support})
      list(APPEND _below ${_vorlen_layer_target_${_support}})
    else()
      list(APPEND _below vorlen_${_support})
    endif()
  endforeach()
  target_link_libraries(${_target} PUBLIC ${_below})
  target_compile_options(${_target} PRIVATE ${VORLEN_WARNINGS})
  add_dependencies(${_target} vorlen_layers_check)
  list(APPEND VORLEN_GAME_LAYERS ${_target})
endforeach()

# Every game layer, from the top down.
list(REVERSE VORLEN_GAME_LAYERS)
add_library(vorlen_game INTERFACE)
target_link_libraries(vorlen_game INTERFACE ${VORLEN_GAME_LAYERS})
