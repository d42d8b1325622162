# The install tree: the program in bin/, its assets in share/puckmerge/, and what a Linux
# desktop expects of a game (menu entry, hicolor icons, AppStream metadata, a man page).
include(GNUInstallDirs)

# The desktop's identifier of the game: names the menu entry, the icon and the metadata.
set(PUCKMERGE_APP_ID "net.puckmerge.game")
# The window's class (X11 WM_CLASS, the Wayland app id) is the same, so it matches its entry.
target_compile_definitions(puckmerge_lib PRIVATE PUCKMERGE_APP_ID="${PUCKMERGE_APP_ID}")
# The game's home page; the metadata's screenshot is published under it.
set(PUCKMERGE_HOMEPAGE "https://puckmerge.net" CACHE STRING "Home page of the game")

# The changelog's newest entry names this release and its date; the metadata and the man page
# take the date from there.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog PUCKMERGE_CHANGELOG_HEAD LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog PUCKMERGE_CHANGELOG_DATE REGEX "^ -- " LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/changelog)
if(NOT PUCKMERGE_CHANGELOG_HEAD MATCHES "^puckmerge \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()
# " -- Name <mail>  Thu, 24 Dec 2026 12:00:00 +0000" gives 2026-12-24.
function(puckmerge_iso_date line out)
  if(NOT line MATCHES ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog: the newest entry's date line is not in the Debian form")
  endif()
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  set(day ${CMAKE_MATCH_1})
  if(day LESS 10)
    set(day 0${day})
  endif()
  if(month LESS 10)
    set(month 0${month})
  endif()
  set(${out} "${CMAKE_MATCH_3}-${month}-${day}" PARENT_SCOPE)
endfunction()
puckmerge_iso_date("${PUCKMERGE_CHANGELOG_DATE}" PUCKMERGE_RELEASE_DATE)

# The program finds its assets from its own place, whatever the prefix.
file(RELATIVE_PATH PUCKMERGE_INSTALL_ASSETS ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/puckmerge)
target_compile_definitions(puckmerge_lib PRIVATE PUCKMERGE_INSTALL_ASSETS="${PUCKMERGE_INSTALL_ASSETS}")

install(TARGETS puckmerge RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/puckmerge)

# Icons are drawn by the game itself, at build time, at the usual hicolor sizes.
set(PUCKMERGE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(PUCKMERGE_DESKTOP_FILES)
foreach(size ${PUCKMERGE_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/desktop/icons/hicolor/${size}x${size}/apps/${PUCKMERGE_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    # Ninja makes the folders of a command's outputs, Make does not.
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop/icons/hicolor/${size}x${size}/apps
    # Leaks at exit of the sanitizer build are the test suite's business, not the build's.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:puckmerge> icon --size ${size} --out ${icon}
    DEPENDS puckmerge
    COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND PUCKMERGE_DESKTOP_FILES ${icon})
endforeach()
install(DIRECTORY ${CMAKE_BINARY_DIR}/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

configure_file(${CMAKE_SOURCE_DIR}/packaging/puckmerge.desktop.in
  ${CMAKE_BINARY_DIR}/desktop/${PUCKMERGE_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/puckmerge.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/${PUCKMERGE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${PUCKMERGE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${PUCKMERGE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages are installed compressed, as Debian's policy asks; -n keeps the build reproducible.
configure_file(${CMAKE_SOURCE_DIR}/packaging/puckmerge.6.in ${CMAKE_BINARY_DIR}/desktop/puckmerge.6 @ONLY)
set(man ${CMAKE_BINARY_DIR}/desktop/puckmerge.6.gz)
add_custom_command(OUTPUT ${man}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/desktop/puckmerge.6 > ${man}
  DEPENDS ${CMAKE_BINARY_DIR}/desktop/puckmerge.6
  COMMENT "Compressing the man page")
list(APPEND PUCKMERGE_DESKTOP_FILES ${man})
install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(changelog ${CMAKE_BINARY_DIR}/desktop/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
list(APPEND PUCKMERGE_DESKTOP_FILES ${changelog})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(desktop_files ALL DEPENDS ${PUCKMERGE_DESKTOP_FILES})
