# Run by CPack between staging the install tree and packing it: Debian keeps the programs of
# games in /usr/games (the program finds its assets the same way from there, ../share/puckmerge),
# and strips the compiler's notes that plain strip leaves, as its own packaging tools do.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${staged}/bin/puckmerge")
  message(FATAL_ERROR "the staged package has no bin/puckmerge under ${staged}")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/puckmerge" "${staged}/games/puckmerge")
find_program(OBJCOPY objcopy REQUIRED)
execute_process(COMMAND ${OBJCOPY} --remove-section=.comment --remove-section=.note "${staged}/games/puckmerge"
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
