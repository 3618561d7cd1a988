# Runs PROGRAM with no display in reach and expects one sentence on stderr and a failure code.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          ${PROGRAM}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE error
  TIMEOUT 30)
if(result EQUAL 0)
  message(FATAL_ERROR "The program succeeded without a display.")
endif()
if(NOT error MATCHES "^quarn-odds: no display[^\n]*\\.\n$")
  message(FATAL_ERROR "Expected one sentence about the missing display, got: '${error}'")
endif()
if(NOT output STREQUAL "")
  message(FATAL_ERROR "Expected nothing on stdout, got: '${output}'")
endif()
