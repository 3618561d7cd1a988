# The libraries as a CMake package in the component "development": their archives, headers and
# QuarnOddsConfig.cmake with its version file, so that another project can
# find_package(QuarnOdds 1.0 REQUIRED) and link quarn::engine, quarn::battle (the calculation),
# quarn::battle_words (reading and wording), quarn::battle_files (settings files, presets),
# quarn::plan, quarn::plan_words (regions as typed, the planner's words), quarn::plan_files (plan
# files, the plan as JSON, the examples) or quarn::language (the libraries' words in other
# languages).
include(CMakePackageConfigHelpers)

set(quarn_package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/QuarnOdds")

install(TARGETS quarn_engine quarn_battle quarn_battle_words quarn_battle_files quarn_plan
  quarn_plan_words quarn_plan_files quarn_language
  EXPORT QuarnOddsTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT development
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT QuarnOddsTargets
  NAMESPACE quarn::
  DESTINATION "${quarn_package_dir}"
  COMPONENT development)

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/QuarnOddsConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/QuarnOddsConfig.cmake"
  INSTALL_DESTINATION "${quarn_package_dir}")
# 1.x releases keep the libraries' interface; 2.0 may change it.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/QuarnOddsConfigVersion.cmake"
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/QuarnOddsConfig.cmake"
  "${PROJECT_BINARY_DIR}/QuarnOddsConfigVersion.cmake"
  DESTINATION "${quarn_package_dir}"
  COMPONENT development)
