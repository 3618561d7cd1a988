# The languages besides English: one gettext PO file each, po/<code>.po, holding every text of
# the window, the web page and the libraries, and the codes listed in po/LINGUAS. Adding a
# language is adding its PO file and its code there.
file(STRINGS "${PROJECT_SOURCE_DIR}/po/LINGUAS" quarn_linguas_lines REGEX "^[^#]")
set(QUARN_LANGUAGES)
foreach(line IN LISTS quarn_linguas_lines)
  string(REGEX MATCHALL "[^ \t]+" codes "${line}")
  list(APPEND QUARN_LANGUAGES ${codes})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/po/LINGUAS")
foreach(language IN LISTS QUARN_LANGUAGES)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/po/${language}.po")
endforeach()
