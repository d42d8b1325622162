# The browser build (emcmake; scripts/web.sh supplies PUCKMERGE_WEB_DEPS, the libraries built
# from Debian's sources). The same sources as the desktop, except that every `X.web.cpp` takes the
# place of its desktop `X.cpp`: those are the platform seams. Output: build/web/site, the page.
set(PUCKMERGE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser")
if(NOT PUCKMERGE_WEB_DEPS)
  message(FATAL_ERROR "The browser build is made by scripts/web.sh (it builds the libraries first)")
endif()
set(WEB_LIB ${PUCKMERGE_WEB_DEPS}/lib)

find_package(box2d REQUIRED CONFIG PATHS ${WEB_LIB}/cmake NO_DEFAULT_PATH)
math(EXPR PUCKMERGE_BOX2D_VERSION "${box2d_VERSION_MAJOR} * 10000 + ${box2d_VERSION_MINOR} * 100 + ${box2d_VERSION_PATCH}")
add_compile_definitions(PUCKMERGE_BOX2D_VERSION=${PUCKMERGE_BOX2D_VERSION})

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")
# It takes the shared Box2D's place at run time (dlsym); a static link has the library's own.
list(REMOVE_ITEM WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/engine/physics/Box2DOverlap.cpp)
foreach(seam IN LISTS WEB_SOURCES)
  if(seam MATCHES "^(.*)\\.web\\.cpp$")
    list(REMOVE_ITEM WEB_SOURCES "${CMAKE_MATCH_1}.cpp")
  endif()
endforeach()

# Clang's warnings, without -Werror: the desktop build (GCC) is the one that holds the line, and
# this one must not break on a warning only one compiler gives.
set(WEB_WARNINGS -Wall -Wextra -Wpedantic)
# The game's components report exceptions instead of dying; the browser needs them switched on.
set(WEB_EXCEPTIONS -fexceptions)
# Objects, not an archive: every component registers itself, so nothing may be left out.
add_library(puckmerge_lib OBJECT ${WEB_SOURCES} web/shim/execinfo.cpp web/shim/getrandom.cpp)
target_compile_options(puckmerge_lib PUBLIC ${WEB_EXCEPTIONS})
target_include_directories(puckmerge_lib PUBLIC src)
target_include_directories(puckmerge_lib SYSTEM PUBLIC web/shim ${PUCKMERGE_WEB_DEPS}/include
  ${PUCKMERGE_WEB_DEPS}/include/SDL2 ${PUCKMERGE_WEB_DEPS}/include/freetype2 ${PUCKMERGE_WEB_DEPS}/include/harfbuzz)
target_compile_options(puckmerge_lib PRIVATE ${WEB_WARNINGS})
# The software blend is written with SSE2; emscripten maps it onto WebAssembly's SIMD, which
# every browser the page supports has.
set_source_files_properties(src/engine/render/PixelBlend.cpp PROPERTIES COMPILE_OPTIONS "-msimd128;-msse2")
# The page's file system holds the assets at /assets (packed into puckmerge.data).
target_compile_definitions(puckmerge_lib PUBLIC PUCKMERGE_ASSETS_DIR="/assets"
  PRIVATE PUCKMERGE_BUILD_DIR="/assets" PUCKMERGE_VERSION="${PROJECT_VERSION}")
target_link_libraries(puckmerge_lib PUBLIC box2d::box2d
  ${WEB_LIB}/libSDL2_ttf.a ${WEB_LIB}/libharfbuzz.a ${WEB_LIB}/libfreetype.a ${WEB_LIB}/libSDL2_mixer.a
  ${WEB_LIB}/libSDL2_image.a ${WEB_LIB}/libSDL2.a ${WEB_LIB}/libsqlite3.a)

set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
# The faces the text needs, at their desktop paths. The CJK face (about 20 MB) stays out: those
# characters fall back to the other faces, as on a desktop without it.
set(WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansArabicUI-Bold.ttf /usr/share/fonts/truetype/noto/NotoSansDevanagariUI-Bold.ttf)
set(WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font IN LISTS WEB_FONTS)
  list(APPEND WEB_PRELOAD "SHELL:--preload-file ${font}@${font}")
endforeach()

# SDL's browser code calls these helpers of emscripten's from its inline JavaScript (in a file:
# a shell would take their names for variables).
set(WEB_FUNCS ${CMAKE_BINARY_DIR}/library-funcs.json)
file(WRITE ${WEB_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]")

add_executable(puckmerge_web src/app/main.cpp)
set_target_properties(puckmerge_web PROPERTIES OUTPUT_NAME puckmerge SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
target_compile_options(puckmerge_web PRIVATE ${WEB_WARNINGS})
target_link_libraries(puckmerge_web PRIVATE puckmerge_lib)
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*.html ${CMAKE_SOURCE_DIR}/web/site/page.*)
target_link_options(puckmerge_web PRIVATE ${WEB_PRELOAD}
  ${WEB_EXCEPTIONS} -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[ENV,FS,callMain]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_FUNCS} -sFORCE_FILESYSTEM=1 -lidbfs.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/site/pre.js)
set_property(TARGET puckmerge_web APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/site/pre.js)
# The page itself: the emscripten output beside our own HTML, CSS and loader.
add_custom_command(TARGET puckmerge_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${WEB_SITE}/)

# The frame benchmark as the browser runs it (web/tests/bench.mjs compares it with the native one).
add_executable(puck_frame_bench_web bench/puck_frame_bench.cpp)
set_target_properties(puck_frame_bench_web PROPERTIES OUTPUT_NAME puck_frame_bench SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE}/bench)
target_compile_options(puck_frame_bench_web PRIVATE ${WEB_WARNINGS})
target_link_libraries(puck_frame_bench_web PRIVATE puckmerge_lib)
target_link_options(puck_frame_bench_web PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  ${WEB_EXCEPTIONS} -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[ENV] -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_FUNCS} -lidbfs.js)
set_property(TARGET puck_frame_bench_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/bench/index.html)
add_custom_command(TARGET puck_frame_bench_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/bench/index.html ${WEB_SITE}/bench/)
