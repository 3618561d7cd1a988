# How our programs are installed, in one place.
#
# The programs are games by Debian's rules, so they go to <prefix>/games; a link to each in
# <prefix>/bin keeps them on every PATH, root's included, which has no games folder.
set(QUARN_INSTALL_GAMESDIR "games" CACHE STRING "Where the programs are installed (relative to the prefix)")

# quarn_install_program(<target>): installs the program <target> to the games folder, and a
# relative link to it in bin/ (on Windows: the program in bin/).
function(quarn_install_program target)
  if(NOT UNIX)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${QUARN_INSTALL_GAMESDIR} COMPONENT runtime)
  set(link "${CMAKE_CURRENT_BINARY_DIR}/bin-links/${target}")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/bin-links")
  file(RELATIVE_PATH target_from_bin "/prefix/${CMAKE_INSTALL_BINDIR}"
    "/prefix/${QUARN_INSTALL_GAMESDIR}/${target}")
  file(CREATE_LINK "${target_from_bin}" "${link}" SYMBOLIC)
  install(FILES "${link}" DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endfunction()

# quarn_add_manual_page(<name> <section>): turns <name>.<section>.in of the calling folder into
# the roff page <name>.<section> (with the version, date and addresses filled in), compresses it
# as Debian installs manual pages (gzip -9n: no name or time stamp inside) and installs it.
function(quarn_add_manual_page name section)
  set(page "${CMAKE_CURRENT_BINARY_DIR}/man/${name}.${section}")
  configure_file("${name}.${section}.in" "${page}" @ONLY)
  find_program(QUARN_GZIP gzip)
  if(QUARN_GZIP)
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND "${QUARN_GZIP}" -9 -n -k -f "${page}"
      DEPENDS "${page}"
      COMMENT "Compressing the manual page ${name}(${section})"
      VERBATIM)
    add_custom_target(${name}-manual-page ALL DEPENDS "${page}.gz")
    set(installed "${page}.gz")
  else()
    set(installed "${page}")
  endif()
  install(FILES "${installed}"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}"
    COMPONENT runtime)
endfunction()

# quarn_set_hardening(<target>): the hardening Debian builds its packages with, for the code we
# ship: checked buffer functions in Release builds (not under the sanitizers, which check more),
# and a read-only table of the program's links to shared libraries, resolved at start.
function(quarn_set_hardening target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_compile_definitions(${target} PRIVATE $<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
    endif()
  endif()
endfunction()
