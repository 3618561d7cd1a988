# Runs one fuzz target for a fixed number of inputs, starting from its seed corpus:
#   cmake -DFUZZER=<program> -DSEEDS=<seed dir> -DWORK=<scratch dir> -DRUNS=<n> -P run_short.cmake
# New inputs go to a fresh scratch corpus, so every run starts alike and the committed seeds
# are never written to. A failing input is left in the scratch directory.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" -runs=${RUNS} -seed=1 -timeout=60 -artifact_prefix=${WORK}/
          "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); its failing input is in ${WORK}")
endif()
