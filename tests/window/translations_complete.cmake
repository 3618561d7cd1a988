# Checks that every text the window translates has its translation in every language's PO file,
# and that the PO file holds no window text the sources no longer have: lconvert makes the PO
# file a .ts file, lupdate reads the sources into it, and what comes out must hold no unfinished
# message and as many of the window's messages as the PO file.
# Usage: cmake -DLUPDATE=... -DLCONVERT=... -DSOURCE_DIR=<project> -DWORK_DIR=<folder>
#              "-DLANGUAGES=de;fr" (the codes of po/LINGUAS)
#              -P translations_complete.cmake

if(NOT LANGUAGES)
  message(FATAL_ERROR "no language given: po/LINGUAS lists none")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(language IN LISTS LANGUAGES)
  set(catalogue "${SOURCE_DIR}/po/${language}.po")
  set(copy "${WORK_DIR}/${language}.ts")
  file(REMOVE "${copy}")
  execute_process(COMMAND "${LCONVERT}" -i "${catalogue}" -of ts -o "${copy}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lconvert cannot read po/${language}.po")
  endif()
  execute_process(
    COMMAND "${LUPDATE}" -silent -no-obsolete -locations none
            "${SOURCE_DIR}/window/src" "${SOURCE_DIR}/window/include" -ts "${copy}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on po/${language}.po")
  endif()
  file(READ "${copy}" updated)
  string(REGEX MATCHALL "<source>[^<]*</source>\n *<translation type=\"unfinished\"" unfinished
         "${updated}")
  if(unfinished)
    message(FATAL_ERROR "po/${language}.po lacks the window's texts:\n${unfinished}")
  endif()
  # The window's entries are those with a Qt context: a msgctxt holding "|".
  file(READ "${catalogue}" po)
  string(REGEX MATCHALL "\nmsgctxt \"[^\"|]*\\|[^\"]*\"\n" windowEntries "${po}")
  string(REGEX MATCHALL "<message[ >]" messages "${updated}")
  list(LENGTH windowEntries expected)
  list(LENGTH messages found)
  if(NOT expected EQUAL found)
    message(FATAL_ERROR "po/${language}.po holds ${expected} window texts, the sources ${found}: "
                        "remove the entries the window no longer has")
  endif()
endforeach()
