# Build step: encrypts the readable configuration INPUT into OUTPUT with the config tool TOOL
# (and the passphrase built into it). Usage: cmake -DTOOL=... -DINPUT=... -DOUTPUT=... -P this
execute_process(COMMAND ${TOOL} encrypt
                INPUT_FILE ${INPUT}
                OUTPUT_FILE ${OUTPUT}.part
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "encrypting ${INPUT} failed (${status})")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
