# vorlen-sim built by emscripten, run by node: vorlen-sim.js with the same command line as the
# desktop's, reading and writing the machine's own files (assets, input scripts, save files,
# dumps). tests/web/same_play.sh plays recorded games through it and through the desktop
# vorlen-sim, which must give the same dumps byte for byte (docs/web.md).
#   emcmake cmake -S . -B build-em -DVORLEN_SDL=OFF -DVORLEN_TESTS=OFF -DVORLEN_BENCH=OFF \
#     -DVORLEN_SERVER=OFF && cmake --build build-em -j4 --target vorlen-sim

# The header-only libraries the runtime uses, seen alone: /usr/include as a whole holds the
# build machine's C library, which must not stand before emscripten's.
set(_web_include ${CMAKE_BINARY_DIR}/web_include)
file(MAKE_DIRECTORY ${_web_include})
foreach(_header nlohmann SimpleIni.h httplib.h)
  if(NOT EXISTS ${_web_include}/${_header})
    file(CREATE_LINK /usr/include/${_header} ${_web_include}/${_header} SYMBOLIC)
  endif()
endforeach()
foreach(_target nlohmann_json::nlohmann_json PkgConfig::SIMPLEINI PkgConfig::HTTPLIB)
  if(TARGET ${_target})
    set_target_properties(${_target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_web_include}
      INTERFACE_LINK_LIBRARIES "" INTERFACE_COMPILE_OPTIONS "" INTERFACE_LINK_OPTIONS "")
  endif()
endforeach()

target_link_options(vorlen-sim PRIVATE
  -sENVIRONMENT=node
  # The files are the machine's, through node, as the desktop program sees them.
  -sNODERAWFS=1
  -sALLOW_MEMORY_GROWTH=1
  # A long run nests no deeper than on the desktop, but the default stack is small.
  -sTOTAL_STACK=4194304
  -sEXIT_RUNTIME=1
  # Compiled at once from the file: emscripten 3.1.6 would fetch() it, which the node of
  # today has but cannot do on a file path.
  -sWASM_ASYNC_COMPILATION=0
  # The score server's client (cpp-httplib) needs sockets node does not give: its calls are
  # left unresolved, and vorlen-sim makes none unless given --services.
  -sERROR_ON_UNDEFINED_SYMBOLS=0 -sWARN_ON_UNDEFINED_SYMBOLS=0)

# The board lab is a desktop tool.
set_target_properties(vorlen-lab PROPERTIES EXCLUDE_FROM_ALL ON)

# The synthesizer, where it is built by emscripten too, writes the sounds through node.
# emcmake's node emulator asks for --experimental-wasm-threads, an option today's node refuses.
if(TARGET vorlen_synth)
  find_program(VORLEN_NODE node REQUIRED)
  target_link_options(vorlen_synth PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  set_target_properties(vorlen_synth PROPERTIES CROSSCOMPILING_EMULATOR ${VORLEN_NODE})
endif()
