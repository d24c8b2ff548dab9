# The spoken syllables: espeak-ng reads each entry of content/audio/phonemes.json
# into a clip of build/assets/audio/, which sox trims and makes loud enough.
# One command per letter, fed by a file of that letter's entries that is
# rewritten only when they change: correcting one entry remakes one letter's
# clips, and a new espeak-ng or sox remakes them all. Without the two programs
# the build makes no clips and the app stays silent.

set(HIJAIYAH_PHONEME_TABLE ${CMAKE_SOURCE_DIR}/content/audio/phonemes.json)
set(HIJAIYAH_CLIP_DIR ${HIJAIYAH_ASSET_DIR}/audio)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HIJAIYAH_PHONEME_TABLE})
add_custom_target(audio_clips)

find_program(HIJAIYAH_ESPEAK_NG espeak-ng)
find_program(HIJAIYAH_SOX sox)
# A program removed since an earlier configure counts as missing too.
if(NOT EXISTS "${HIJAIYAH_ESPEAK_NG}" OR NOT EXISTS "${HIJAIYAH_SOX}")
  message(STATUS "Spoken syllables: espeak-ng or sox is missing, so the app is built silent "
                 "(scripts/ensure-deps.sh installs both)")
  return()
endif()

# Everything a clip depends on besides its entry: the two programs, espeak-ng's
# library and the Arabic voice's data.
function(hijaiyah_clip_tools out)
  set(tools ${HIJAIYAH_ESPEAK_NG} ${HIJAIYAH_SOX} ${CMAKE_SOURCE_DIR}/cmake/SpeakLetter.cmake)
  execute_process(COMMAND ${HIJAIYAH_ESPEAK_NG} --version OUTPUT_VARIABLE version)
  if(version MATCHES "Data at: ([^\n]+)")
    string(STRIP "${CMAKE_MATCH_1}" data)
    get_filename_component(library_dir ${data} DIRECTORY)
    file(GLOB library ${library_dir}/libespeak-ng.so*)
    foreach(file ${library} ${data}/phontab ${data}/phonindex ${data}/phondata
                 ${data}/intonations ${data}/ar_dict ${data}/lang/sem/ar ${data}/id_dict
                 ${data}/lang/poz/id)
      if(EXISTS ${file})
        list(APPEND tools ${file})
      endif()
    endforeach()
  endif()
  set(${out} ${tools} PARENT_SCOPE)
endfunction()

# Reads the table; on a fault, says what is wrong and leaves the clips out.
function(hijaiyah_clip_fault what)
  message(WARNING "Spoken syllables: content/audio/phonemes.json ${what}; no clips are made")
endfunction()

file(READ ${HIJAIYAH_PHONEME_TABLE} table)
string(JSON voice ERROR_VARIABLE fault GET "${table}" voice)
if(fault OR NOT voice MATCHES "^[a-z0-9_+-]+$")
  hijaiyah_clip_fault("has no espeak-ng voice name")
  return()
endif()
string(JSON speed ERROR_VARIABLE fault GET "${table}" speed)
if(fault OR NOT speed MATCHES "^[0-9]+$")
  hijaiyah_clip_fault("has no speed in words a minute")
  return()
endif()
string(JSON letter_count ERROR_VARIABLE fault LENGTH "${table}" letters)
if(fault OR letter_count EQUAL 0)
  hijaiyah_clip_fault("has no list of letters")
  return()
endif()

hijaiyah_clip_tools(clip_tools)

# Has SpeakLetter.cmake make OUTPUTS from the lines of TEXT ("VOICE SPEED",
# then "NAME TEXT" a clip), kept in clips/NAME.txt, which is rewritten only
# when it changes, so that only changed clips are made again.
function(hijaiyah_speak name text outputs comment)
  set(input ${CMAKE_BINARY_DIR}/clips/${name}.txt)
  file(CONFIGURE OUTPUT ${input} CONTENT "${text}" @ONLY)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -DESPEAK_NG=${HIJAIYAH_ESPEAK_NG} -DSOX=${HIJAIYAH_SOX}
            -DINPUT=${input} -DOUTPUT_DIR=${HIJAIYAH_CLIP_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/clips
            -P ${CMAKE_SOURCE_DIR}/cmake/SpeakLetter.cmake
    DEPENDS ${input} ${clip_tools}
    COMMENT "${comment}"
    VERBATIM)
endfunction()
set(marks fatah kasrah dommah fatahtain kasrahtain dommahtain sukun)
set(all_clips "")
set(clip_names "")
math(EXPR last "${letter_count} - 1")
foreach(i RANGE ${last})
  string(JSON clip ERROR_VARIABLE fault GET "${table}" letters ${i} clip)
  if(fault OR NOT clip MATCHES "^[a-z0-9_]+$")
    hijaiyah_clip_fault("letters[${i}].clip is not a name of lower-case letters, digits and _")
    return()
  endif()
  if(clip IN_LIST clip_names)
    hijaiyah_clip_fault("letters[${i}].clip \"${clip}\" names an earlier letter too")
    return()
  endif()
  list(APPEND clip_names ${clip})
  # Lines of "NAME PHONEMES", the mark's own entry and then its tasydid entry.
  set(entries "")
  set(outputs "")
  foreach(mark ${marks})
    foreach(where "" tasydid)
      if(where)
        string(JSON say ERROR_VARIABLE fault GET "${table}" letters ${i} tasydid ${mark})
        set(name ${clip}-${mark}-tasydid)
      else()
        string(JSON say ERROR_VARIABLE fault GET "${table}" letters ${i} ${mark})
        set(name ${clip}-${mark})
      endif()
      if(fault)
        continue()  # a form the letter does not take
      endif()
      if(NOT say MATCHES "^\\[\\[[^]\n]+\\]\\]$")
        hijaiyah_clip_fault("letters[${i}] (${name}) is not espeak-ng phoneme input [[...]]")
        return()
      endif()
      string(APPEND entries "${name} ${say}\n")
      list(APPEND outputs ${HIJAIYAH_CLIP_DIR}/${name}.wav)
    endforeach()
  endforeach()

  hijaiyah_speak(${clip} "${voice} ${speed}\n${entries}" "${outputs}"
                 "Speaking the syllables of ${clip}")
  list(APPEND all_clips ${outputs})
endforeach()

# The praise a finished form gets: each word of content/audio/praise.json, read
# by the table's voice (Indonesian) and trimmed like the syllables, into
# praise-CLIP.wav. A table that cannot be used leaves the praise silent.
set(HIJAIYAH_PRAISE_TABLE ${CMAKE_SOURCE_DIR}/content/audio/praise.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HIJAIYAH_PRAISE_TABLE})
function(hijaiyah_praise_clips out)
  file(READ ${HIJAIYAH_PRAISE_TABLE} praise)
  string(JSON voice ERROR_VARIABLE fault GET "${praise}" voice)
  string(JSON speed ERROR_VARIABLE speed_fault GET "${praise}" speed)
  string(JSON count ERROR_VARIABLE count_fault LENGTH "${praise}" words)
  if(fault OR speed_fault OR count_fault OR NOT voice MATCHES "^[a-z0-9_+-]+$"
     OR NOT speed MATCHES "^[0-9]+$" OR count EQUAL 0)
    message(WARNING "Praise: content/audio/praise.json has no voice, speed or words; no clips")
    return()
  endif()
  set(entries "")
  set(outputs "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON clip ERROR_VARIABLE fault GET "${praise}" words ${i} clip)
    string(JSON say ERROR_VARIABLE say_fault GET "${praise}" words ${i} say)
    # Plain words only: the text goes to espeak-ng as it stands.
    if(fault OR say_fault OR NOT clip MATCHES "^[a-z0-9_]+$" OR NOT say MATCHES "^[A-Za-z][A-Za-z !,.]*$")
      message(WARNING "Praise: content/audio/praise.json words[${i}] is not a clip name and plain words; no clips")
      return()
    endif()
    string(APPEND entries "praise-${clip} ${say}\n")
    list(APPEND outputs ${HIJAIYAH_CLIP_DIR}/praise-${clip}.wav)
  endforeach()
  hijaiyah_speak(praise "${voice} ${speed}\n${entries}" "${outputs}" "Speaking the words of praise")
  set(${out} ${outputs} PARENT_SCOPE)
endfunction()
hijaiyah_praise_clips(praise_clips)
list(APPEND all_clips ${praise_clips})

# The soft sound of a miss: a short, quiet fall of a sine tone, from sox alone.
set(miss_clip ${HIJAIYAH_CLIP_DIR}/miss.wav)
add_custom_command(OUTPUT ${miss_clip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HIJAIYAH_CLIP_DIR}
  COMMAND ${HIJAIYAH_SOX} -n -r 22050 -c 1 -b 16 ${miss_clip}
          synth 0.3 sine 660-440 fade q 0.02 0.3 0.2 gain -8
  DEPENDS ${HIJAIYAH_SOX}
  COMMENT "Making the soft sound of a miss"
  VERBATIM)
list(APPEND all_clips ${miss_clip})

# Clips of entries that are gone from the table go too.
file(GLOB made ${HIJAIYAH_CLIP_DIR}/*.wav)
foreach(file ${made})
  if(NOT file IN_LIST all_clips)
    file(REMOVE ${file})
  endif()
endforeach()

# The list of clips the build makes: tests check each, and its presence says
# that clips are made at all.
list(TRANSFORM all_clips REPLACE "^.*/([^/]+)\\.wav$" "\\1" OUTPUT_VARIABLE clip_names)
list(JOIN clip_names "\n" clip_list)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/clips/clips.txt CONTENT "${clip_list}\n" @ONLY)
add_custom_command(OUTPUT ${HIJAIYAH_CLIP_DIR}/clips.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/clips/clips.txt ${HIJAIYAH_CLIP_DIR}/clips.txt
  DEPENDS ${CMAKE_BINARY_DIR}/clips/clips.txt ${all_clips})

add_custom_target(audio_clip_files DEPENDS ${all_clips} ${HIJAIYAH_CLIP_DIR}/clips.txt)
add_dependencies(audio_clips audio_clip_files)
