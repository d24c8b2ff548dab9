# Makes one letter's clips, or the words of praise: cmake -DESPEAK_NG=...
#   -DSOX=... -DINPUT=FILE -DOUTPUT_DIR=DIR -DWORK_DIR=DIR -P SpeakLetter.cmake
# INPUT's first line is "VOICE SPEED", every other line "NAME TEXT" (phoneme
# input [[...]], or plain words); each becomes OUTPUT_DIR/NAME.wav: espeak-ng's
# reading, with the silence around it cut off and its peak brought to -3 dB.

# espeak-ng pads with true silence; cutting below 0.1% of full scale keeps the
# quiet tail of a final h or f.
set(trim silence 1 0.005 0.1% reverse silence 1 0.005 0.1% reverse)

file(READ ${INPUT} text)
file(MAKE_DIRECTORY ${OUTPUT_DIR} ${WORK_DIR})

# Walked line by line by hand: phonemes such as s[ would unbalance a CMake list.
string(FIND "${text}" "\n" end)
string(SUBSTRING "${text}" 0 ${end} header)
math(EXPR start "${end} + 1")
string(SUBSTRING "${text}" ${start} -1 text)
string(REPLACE " " ";" header "${header}")
list(GET header 0 voice)
list(GET header 1 speed)

while(NOT text STREQUAL "")
  string(FIND "${text}" "\n" end)
  string(SUBSTRING "${text}" 0 ${end} line)
  math(EXPR start "${end} + 1")
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${line}" " " space)
  string(SUBSTRING "${line}" 0 ${space} name)
  math(EXPR start "${space} + 1")
  string(SUBSTRING "${line}" ${start} -1 phonemes)

  set(spoken ${WORK_DIR}/${name}.spoken.wav)
  set(part ${OUTPUT_DIR}/${name}.part.wav)
  execute_process(COMMAND ${ESPEAK_NG} -v ${voice} -s ${speed} -w ${spoken} "${phonemes}"
                  RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(failed OR NOT EXISTS ${spoken})
    message(FATAL_ERROR "espeak-ng cannot say ${name} (${phonemes}): ${failed} ${said}")
  endif()
  execute_process(COMMAND ${SOX} ${spoken} ${part} ${trim} norm -3
                  RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(failed OR NOT EXISTS ${part})
    message(FATAL_ERROR "sox cannot trim ${name} (${phonemes}): ${failed} ${said}")
  endif()
  # A WAV header alone: the reading was all silence.
  file(SIZE ${part} bytes)
  if(bytes LESS_EQUAL 44)
    message(FATAL_ERROR "espeak-ng says nothing for ${name} (${phonemes})")
  endif()
  file(RENAME ${part} ${OUTPUT_DIR}/${name}.wav)
  file(REMOVE ${spoken})
endwhile()
