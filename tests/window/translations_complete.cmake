# Checks that every text the window translates has its translation in every catalogue: lupdate
# reads the sources into a copy of each .ts file, which must come out unchanged (no message
# added or gone) and with no message left unfinished.
# Usage: cmake -DLUPDATE=... -DSOURCE_DIR=<project> -DWORK_DIR=<folder> -P translations_complete.cmake

file(GLOB catalogues "${SOURCE_DIR}/window/translations/*.ts")
if(NOT catalogues)
  message(FATAL_ERROR "no .ts files in ${SOURCE_DIR}/window/translations")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(catalogue IN LISTS catalogues)
  get_filename_component(name "${catalogue}" NAME)
  set(copy "${WORK_DIR}/${name}")
  configure_file("${catalogue}" "${copy}" COPYONLY)
  execute_process(
    COMMAND "${LUPDATE}" -silent -no-obsolete -locations none
            "${SOURCE_DIR}/window/src" "${SOURCE_DIR}/window/include" -ts "${copy}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}")
  endif()
  file(READ "${copy}" updated)
  string(REGEX MATCHALL "<source>[^<]*</source>\n *<translation type=\"unfinished\"" unfinished
         "${updated}")
  if(unfinished)
    message(FATAL_ERROR "${name} has untranslated messages:\n${unfinished}")
  endif()
  file(READ "${catalogue}" committed)
  if(NOT committed STREQUAL updated)
    message(FATAL_ERROR "${name} does not match the sources' messages: run lupdate -no-obsolete "
                        "-locations none window/src window/include -ts window/translations/${name}")
  endif()
endforeach()
