# Stand-in SDL headers for the code that builds without SDL: the runtime, the game, vorlen-sim
# and the tests and benchmarks that draw nothing. Their include path starts with this folder,
# so `#include <SDL.h>` or `#include <SDL2/SDL_mixer.h>` stops the compile with a message
# instead of quietly finding the system's SDL. Every header the installed SDL has is stood in
# for, under both spellings.
set(VORLEN_SDL_GUARD_DIR ${CMAKE_BINARY_DIR}/sdl_guard)

set(_sdl_headers SDL.h SDL_image.h SDL_mixer.h SDL_ttf.h)
foreach(_dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  file(GLOB _installed RELATIVE ${_dir}/SDL2 ${_dir}/SDL2/*.h)
  list(APPEND _sdl_headers ${_installed})
endforeach()
list(REMOVE_DUPLICATES _sdl_headers)

foreach(_header ${_sdl_headers})
  foreach(_spelling ${_header} SDL2/${_header})
    file(CONFIGURE OUTPUT ${VORLEN_SDL_GUARD_DIR}/${_spelling} CONTENT
      "#error \"<${_spelling}>: this code builds without SDL; only src/platform/sdl/ and the tests and benchmarks that draw may use it\"\n")
  endforeach()
endforeach()

# Marks a target whose own sources include SDL headers: it gets no stand-ins.
function(vorlen_uses_sdl target)
  set_target_properties(${target} PROPERTIES VORLEN_USES_SDL ON)
endfunction()
