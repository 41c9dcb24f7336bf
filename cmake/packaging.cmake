# Installation in the standard places (GNUInstallDirs) and a Debian package (CPack).

# Debian keeps games in /usr/games, which GNUInstallDirs would put in /usr/bin.
set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the game's executable goes")
include(GNUInstallDirs)

# The icon theme's PNGs, rendered from the crown's SVG at build time.
include(cmake/icon_png.cmake)
set(tarnvelt_crown ${PROJECT_SOURCE_DIR}/assets/icons/crown.svg)
set(tarnvelt_icon_pngs)
foreach(size 48 64 128 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/tarnvelt.png)
  tarnvelt_icon_png(${tarnvelt_crown} ${size} ${png})
  list(APPEND tarnvelt_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The package's change log, compressed as Debian keeps it (no name or time in the gzip header).
set(tarnvelt_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${tarnvelt_changelog}
  COMMAND sh -c "gzip -n -9 -c '${PROJECT_SOURCE_DIR}/data/changelog' > '${tarnvelt_changelog}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
  VERBATIM)
add_custom_target(tarnvelt_desktop_files ALL DEPENDS ${tarnvelt_icon_pngs} ${tarnvelt_changelog})

install(TARGETS tarnvelt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/tarnvelt.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/tarnvelt.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${tarnvelt_crown} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME tarnvelt.svg)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${tarnvelt_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnvelt)
set(CPACK_PACKAGE_VENDOR "The Tarnvelt developers")
set(CPACK_PACKAGE_CONTACT "The Tarnvelt developers <developers@tarnvelt.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-merging puzzle game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Drag through a chain of neighbouring tiles on a board of five columns and\n"
    "eight rows: the first two tiles must be equal, every further tile equal to\n"
    "the one before it or its double. The chain merges into its last tile, and\n"
    "values grow far beyond any fixed limit. A game is saved as you play.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The labels are drawn in DejaVu Sans; the image library is opened when the game first writes
# a screenshot, so the libraries it links do not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-image-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

option(TARNVELT_PACKAGE_TEST "Test the install tree and the Debian package (needs lintian)" OFF)
if(TARNVELT_PACKAGE_TEST)
  add_test(NAME package COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/package_test.sh ${CMAKE_CURRENT_BINARY_DIR}
                                ${PROJECT_VERSION})
endif()
