# Runs PROGRAM with no display in reach and expects one sentence on stderr and a failure code;
# with -DARGUMENTS=--bogus, an unknown option, which must exit 2 (bad usage) before any display
# is asked for.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          ${PROGRAM} ${ARGUMENTS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE error
  TIMEOUT 30)
if(ARGUMENTS)
  if(NOT result EQUAL 2)
    message(FATAL_ERROR "Expected exit 2 for '${ARGUMENTS}', got '${result}': ${error}")
  endif()
  if(NOT error MATCHES "^quarn-odds: [^\n]*\n")
    message(FATAL_ERROR "Expected a sentence naming the program, got: '${error}'")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "The program succeeded without a display.")
endif()
if(NOT error MATCHES "^quarn-odds: no display[^\n]*\\.\n$")
  message(FATAL_ERROR "Expected one sentence about the missing display, got: '${error}'")
endif()
if(NOT output STREQUAL "")
  message(FATAL_ERROR "Expected nothing on stdout, got: '${output}'")
endif()
