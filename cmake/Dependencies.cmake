# The libraries the game links, shared by the main build and the stand-alone fuzz build.
if(EMSCRIPTEN)
  return()  # the browser's are built from source by scripts/web.sh (cmake/Web.cmake)
endif()
find_package(PkgConfig REQUIRED)
find_package(box2d REQUIRED)
# The engine's reach into Box2D's internals (src/engine/physics/Box2DInternals.h) checks this.
math(EXPR PUCKMERGE_BOX2D_VERSION "${box2d_VERSION_MAJOR} * 10000 + ${box2d_VERSION_MINOR} * 100 + ${box2d_VERSION_PATCH}")
add_compile_definitions(PUCKMERGE_BOX2D_VERSION=${PUCKMERGE_BOX2D_VERSION})
find_package(nlohmann_json REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer SDL2_image)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Asks the X server whether a window manager runs (fullscreen without one).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
