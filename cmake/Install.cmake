# The install tree: the program in bin/, its assets in share/puckmerge/, and what a Linux
# desktop expects of a game (menu entry, hicolor icons, AppStream metadata, a man page).
include(GNUInstallDirs)

# The desktop's identifier of the game: names the menu entry, the icon and the metadata.
set(PUCKMERGE_APP_ID "net.puckmerge.game")
# Where the store listing's pictures are published (the metadata's screenshot points there).
set(PUCKMERGE_HOMEPAGE "https://puckmerge.net" CACHE STRING "Home page of the game")
# The date of the release named by the build settings' version.
set(PUCKMERGE_RELEASE_DATE "2026-12-24" CACHE STRING "Release date of this version (YYYY-MM-DD)")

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

configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/desktop/copyright COPYONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(desktop_files ALL DEPENDS ${PUCKMERGE_DESKTOP_FILES})
