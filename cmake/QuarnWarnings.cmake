# One place for the warning flags of our own targets; they are PRIVATE so that nothing leaks to
# projects that link us. Warnings stop the build only with QUARN_WERROR, which is on where we
# control the compiler (this is the top-level project) and off when another project takes the
# engine with add_subdirectory(), whose compiler may warn where ours does not.
function(quarn_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
    if(QUARN_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic
      -Wconversion -Wsign-conversion -Wshadow -Wnon-virtual-dtor
      -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference
      -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
    if(QUARN_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
