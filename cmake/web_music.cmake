# Run with cmake -P: writes each music track of SOUND_DIR/sounds.txt as Ogg Opus beside its WAV
# in OUT_DIR. A track is megabytes as WAV; compressed, the whole site stays a small download.
# The page plays the .ogg and falls back to the WAV where the browser cannot decode it.
#   cmake -DSOUND_DIR=... -DOUT_DIR=... -DFFMPEG=... -P web_music.cmake
file(STRINGS ${SOUND_DIR}/sounds.txt _rows REGEX " music$")
foreach(_row ${_rows})
  string(REPLACE " " ";" _fields "${_row}")
  list(GET _fields 2 _wav)
  string(REGEX REPLACE "\\.wav$" ".ogg" _ogg "${_wav}")
  if(NOT EXISTS ${OUT_DIR}/${_ogg} OR ${SOUND_DIR}/${_wav} IS_NEWER_THAN ${OUT_DIR}/${_ogg})
    # Mono at 64 kbit/s: the synthesizer writes mono, and Opus at this rate is clean for it.
    execute_process(
      COMMAND ${FFMPEG} -nostdin -loglevel error -y -i ${SOUND_DIR}/${_wav}
              -c:a libopus -b:a 64k -ar 48000 ${OUT_DIR}/${_ogg}
      RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
      file(REMOVE ${OUT_DIR}/${_ogg})
      message(FATAL_ERROR "ffmpeg could not compress ${_wav} (install the Debian package ffmpeg)")
    endif()
  endif()
endforeach()
