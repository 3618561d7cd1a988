# Installs the libraries' component into a scratch prefix, checks that every public header went
# there, then configures, builds and runs the consumer beside this file against that prefix.
# Run with -P; takes BUILD_DIR, SOURCE_DIR, WORK_DIR, GENERATOR, CONFIG, and the compiler and
# flags of the build (CXX_COMPILER, CXX_FLAGS, LINKER_FLAGS), which a sanitizer build's
# libraries need in whatever links them.
set(prefix "${WORK_DIR}/prefix")
set(consumer "${WORK_DIR}/consumer")
file(REMOVE_RECURSE "${WORK_DIR}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" --component development
  --config "${CONFIG}")

# A header that a library's file set forgot would be missing here.
foreach(library engine battle)
  file(GLOB headers RELATIVE "${SOURCE_DIR}/${library}/include"
    "${SOURCE_DIR}/${library}/include/quarn/*.h")
  foreach(header IN LISTS headers)
    if(NOT EXISTS "${prefix}/include/${header}")
      message(FATAL_ERROR "${header} was not installed: list it in ${library}/CMakeLists.txt")
    endif()
  endforeach()
endforeach()

run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/installed" -B "${consumer}" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run("${CMAKE_COMMAND}" --build "${consumer}")
run("${consumer}/consumer")
