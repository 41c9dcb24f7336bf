# The web build, configured with emcmake: the engine and the game as WebAssembly, with no
# pkg-config (under emcmake it finds the host's x86-64 libraries) and never the host's system
# include folder on the include path. Included from the top-level CMakeLists after the helper
# functions.

# Debian's emscripten runs its JavaScript tools under node, which must find node-acorn's module.
set(TARNVELT_NODE_PATH "$ENV{NODE_PATH}" CACHE PATH "Folder holding node-acorn's acorn module")
if(NOT TARNVELT_NODE_PATH)
  find_path(TARNVELT_NODE_PATH acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
endif()
if(NOT EXISTS "${TARNVELT_NODE_PATH}/acorn/package.json")
  message(FATAL_ERROR "node-acorn not found: set NODE_PATH to the folder that holds acorn/ (dpkg -L node-acorn)")
endif()
set(ENV{NODE_PATH} "${TARNVELT_NODE_PATH}")
set(tarnvelt_with_node_path ${CMAKE_COMMAND} -E env NODE_PATH=${TARNVELT_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER ${tarnvelt_with_node_path})
string(JOIN " " tarnvelt_link_launcher ${tarnvelt_with_node_path})
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${tarnvelt_link_launcher}")

# Boost and nlohmann-json are header-only; their folders alone are put on the include path,
# through links in the build tree, so the host's other headers stay out of reach.
set(tarnvelt_web_include ${CMAKE_CURRENT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${tarnvelt_web_include})
function(tarnvelt_header_library variable folder probe package)
  find_path(${variable} ${folder}/${probe} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "${folder}/${probe} not found (Debian package ${package})")
  endif()
  file(CREATE_LINK ${${variable}}/${folder} ${tarnvelt_web_include}/${folder} SYMBOLIC)
endfunction()
tarnvelt_header_library(TARNVELT_BOOST_ROOT boost multiprecision/cpp_int.hpp libboost-dev)
tarnvelt_header_library(TARNVELT_JSON_ROOT nlohmann json.hpp nlohmann-json3-dev)

# clang 14 warns that the Coroutines TS header it must use here will go in LLVM 15.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# No threads in this build: the engine's mutexes are no-ops and nothing may start a thread.
# For a download: the small allocator, and the optimiser's size passes at the link.
add_link_options(-sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sMALLOC=emmalloc $<$<CONFIG:MinSizeRel>:-Oz>)

tarnvelt_layer(tarnvelt_engine DIRS engine)
target_include_directories(tarnvelt_engine SYSTEM PUBLIC ${tarnvelt_web_include})
tarnvelt_layer(tarnvelt_game DIRS board progression tutorial screens ads feedback PUBLIC tarnvelt_engine)
tarnvelt_scene_layer()
# The icons reach the page as a script of their own (below), not through the module.
tarnvelt_layer(tarnvelt_render DIRS backends/render EXCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/src/backends/render/icon_files.cpp
               PUBLIC tarnvelt_engine PRIVATE tarnvelt_scene)
tarnvelt_layer(tarnvelt_headless DIRS backends/headless PUBLIC tarnvelt_engine)
tarnvelt_layer(tarnvelt_ad_networks DIRS backends/ads PUBLIC tarnvelt_game PRIVATE tarnvelt_scene)
# The driver names the desktop's analytics client; no such client runs here (it writes on a
# thread of its own) and there is no crash reporter (it unwinds native stacks).
tarnvelt_layer(tarnvelt_analytics DIRS backends/analytics
               EXCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/src/backends/analytics/crash_reporter.cpp PUBLIC tarnvelt_game)
tarnvelt_layer(tarnvelt_web_backend DIRS backends/web PUBLIC tarnvelt_render)

# The automation driver and the game session, as natively; no command line, no desktop.
set(tarnvelt_app_excluded main.cpp desktop_game.cpp command_line.cpp web_main.cpp node_main.cpp)
list(TRANSFORM tarnvelt_app_excluded PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/src/app/)
tarnvelt_layer(tarnvelt_app DIRS app EXCLUDE ${tarnvelt_app_excluded}
               PUBLIC tarnvelt_headless tarnvelt_ad_networks tarnvelt_analytics tarnvelt_render PRIVATE tarnvelt_scene)
target_compile_definitions(tarnvelt_app PRIVATE TARNVELT_VERSION="${PROJECT_VERSION}")

# The automation driver under node: the same commands and answers as the native binary's
# --headless, on an in-memory store.
add_executable(tarnvelt_node src/app/node_main.cpp)
target_link_libraries(tarnvelt_node PRIVATE tarnvelt_app tarnvelt_scene)
tarnvelt_warnings(tarnvelt_node)
# Node reads the module synchronously from disk: its fetch cannot load a plain file path.
target_link_options(tarnvelt_node PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)

# The game in the browser: the web backend, the page.
set(tarnvelt_site ${CMAKE_CURRENT_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${tarnvelt_site})

file(GLOB tarnvelt_icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/*.svg)
list(SORT tarnvelt_icons)
set(tarnvelt_icons_js ${CMAKE_CURRENT_BINARY_DIR}/generated/icons.js)
add_custom_command(
  OUTPUT ${tarnvelt_icons_js}
  COMMAND ${CMAKE_COMMAND} "-DICONS=${tarnvelt_icons}" -DOUTPUT=${tarnvelt_icons_js}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_icons.cmake
  DEPENDS ${tarnvelt_icons} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_icons.cmake
  COMMENT "Collecting icons for the page"
  VERBATIM)

# DejaVu Sans, cut down to the characters the game shows (printable ASCII, the middle dot,
# the times sign, the ellipsis, infinity) and compressed as WOFF2, without the TrueType hinting
# (phones draw text unhinted, and it was half of the bytes).
find_program(TARNVELT_PYFTSUBSET pyftsubset REQUIRED)
set(tarnvelt_font_characters "U+0020-007E,U+00B7,U+00D7,U+2026,U+221E")
set(tarnvelt_fonts)
foreach(face "DejaVuSans;dejavu-sans" "DejaVuSans-Bold;dejavu-sans-bold")
  list(GET face 0 source)
  list(GET face 1 target)
  set(ttf /usr/share/fonts/truetype/dejavu/${source}.ttf)
  if(NOT EXISTS ${ttf})
    message(FATAL_ERROR "${ttf} not found (Debian package fonts-dejavu-core)")
  endif()
  add_custom_command(
    OUTPUT ${tarnvelt_site}/${target}.woff2
    COMMAND ${TARNVELT_PYFTSUBSET} ${ttf} --unicodes=${tarnvelt_font_characters} --layout-features=kern
            --no-hinting --flavor=woff2 --output-file=${tarnvelt_site}/${target}.woff2
    DEPENDS ${ttf}
    COMMENT "Subsetting ${source} to WOFF2"
    VERBATIM)
  list(APPEND tarnvelt_fonts ${tarnvelt_site}/${target}.woff2)
endforeach()

set(tarnvelt_page_files)
foreach(file index.html manifest.webmanifest sw.js)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${tarnvelt_site}/${file} COPYONLY)
endforeach()
set(tarnvelt_crown ${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/crown.svg)
configure_file(${tarnvelt_crown} ${tarnvelt_site}/icon.svg COPYONLY)
# The home screen's icons: phones want PNGs, and a maskable one on the page's own colour.
include(cmake/icon_png.cmake)
tarnvelt_icon_png(${tarnvelt_crown} 192 ${tarnvelt_site}/icon-192.png SMALL)
tarnvelt_icon_png(${tarnvelt_crown} 512 ${tarnvelt_site}/icon-512.png SMALL)
tarnvelt_icon_png(${tarnvelt_crown} 512 ${tarnvelt_site}/icon-maskable-512.png BACKGROUND "#1b1f3b" SMALL)
set(tarnvelt_icon_pngs ${tarnvelt_site}/icon-192.png ${tarnvelt_site}/icon-512.png ${tarnvelt_site}/icon-maskable-512.png)

# In this order: the page script starts loading the icons and uses the canvas and audio ones.
set(tarnvelt_page_scripts ${tarnvelt_icons_js} ${CMAKE_CURRENT_SOURCE_DIR}/src/backends/web/canvas.js
                          ${CMAKE_CURRENT_SOURCE_DIR}/src/backends/web/audio.js
                          ${CMAKE_CURRENT_SOURCE_DIR}/src/backends/web/page.js)
add_executable(tarnvelt_web src/app/web_main.cpp ${tarnvelt_fonts} ${tarnvelt_icons_js} ${tarnvelt_icon_pngs})
target_link_libraries(tarnvelt_web PRIVATE tarnvelt_web_backend tarnvelt_app tarnvelt_scene)
tarnvelt_warnings(tarnvelt_web)
set_target_properties(tarnvelt_web PROPERTIES OUTPUT_NAME tarnvelt RUNTIME_OUTPUT_DIRECTORY ${tarnvelt_site}
                                              LINK_DEPENDS "${tarnvelt_page_scripts}")
set(tarnvelt_pre_js)
foreach(script IN LISTS tarnvelt_page_scripts)
  list(APPEND tarnvelt_pre_js "SHELL:--pre-js ${script}")
endforeach()
target_link_options(tarnvelt_web PRIVATE -sENVIRONMENT=web -sEXPORTED_FUNCTIONS=_main,_malloc,_free
                    ${tarnvelt_pre_js})
include(cmake/web_tests.cmake)
