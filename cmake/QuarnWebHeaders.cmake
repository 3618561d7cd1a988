# The WebAssembly build takes the header-only libraries as their headers alone, copied into the
# build folder: their CMake packages would add the host's include folder, whose C library
# headers must not reach the WebAssembly compiler. Each target gets the name its package gives.
set(QUARN_HOST_INCLUDE_DIR "/usr/include" CACHE PATH
  "Where the header-only libraries' headers are (CLI, nlohmann, fast_float, fmt)")
set(quarn_web_headers "${CMAKE_BINARY_DIR}/header-only/include")

function(quarn_add_header_only target folder)
  if(NOT EXISTS "${QUARN_HOST_INCLUDE_DIR}/${folder}")
    message(FATAL_ERROR "${QUARN_HOST_INCLUDE_DIR}/${folder} is missing (scripts/setup.sh installs it)")
  endif()
  file(COPY "${QUARN_HOST_INCLUDE_DIR}/${folder}" DESTINATION "${quarn_web_headers}")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${quarn_web_headers}")
endfunction()

quarn_add_header_only(CLI11::CLI11 CLI)
quarn_add_header_only(nlohmann_json::nlohmann_json nlohmann)
quarn_add_header_only(FastFloat::fast_float fast_float)
quarn_add_header_only(fmt::fmt-header-only fmt)
set_target_properties(fmt::fmt-header-only PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
