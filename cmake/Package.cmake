# The Debian package: `cpack -G DEB` in the release build folder writes puckmerge_<version>_<arch>.deb
# from the install rules, with its Depends worked out from the program's shared libraries.
set(CPACK_PACKAGE_NAME puckmerge)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slingshot merge-puck physics puzzle")
# Debian shows the long description as it is: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Drag the aim ring away from the puck and let go: the puck flies the opposite
way into a walled field, bounces off walls, obstacles and other pucks, and
settles. Equal pucks that touch merge into one of double value; reach the
level's target value to win.
.
33 designed layouts with ice, holders, bumpers, force areas and moving parts,
in an endless run of levels. Mouse, touch, keyboard or game controller, sound
and rumble.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(PUCKMERGE_MAINTAINER "Puckmerge team <games@puckmerge.net>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PUCKMERGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PUCKMERGE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text is drawn in DejaVu Sans Bold, read from its Debian path; no library links it. Arabic,
# Devanagari and Chinese, Japanese and Korean text come from Noto faces: without them only
# those languages lose their text, so they are recommended rather than required.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-ui-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesDir.cmake)

include(CPack)
