# Runs PROGRAM with a count out of range and expects exit status 2, one line on stderr that
# names the option, and nothing on stdout.
execute_process(
  COMMAND ${PROGRAM} battle --attackers 0 --defenders 3
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE error
  TIMEOUT 30)
if(NOT result STREQUAL "2")
  message(FATAL_ERROR "Expected exit status 2, got '${result}'")
endif()
if(NOT error MATCHES "^quarn-odds-cli: --attackers: [^\n]*\\.\n$")
  message(FATAL_ERROR "Expected one line naming --attackers, got: '${error}'")
endif()
if(NOT output STREQUAL "")
  message(FATAL_ERROR "Expected nothing on stdout, got: '${output}'")
endif()
