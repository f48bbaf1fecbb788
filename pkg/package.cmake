# Install layout and the Debian package (make package). Paths follow the
# Debian games layout: the command in games/, the binary beside its data in
# lib/games, the pictures in share/games.
include(GNUInstallDirs)

set(CRUNCHTIME_VERSION 1.0.0)
set(CRUNCHTIME_MAINTAINER "crunchtime developers <crunchtime@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(CRUNCHTIME_GAME_DIR lib/games/crunchtime)
set(CRUNCHTIME_PICTURES_DIR share/games/crunchtime/gfx)
# Written into the launcher, so the prefix it is configured with is the one
# it must be installed under (the package preset uses /usr).
set(CRUNCHTIME_GAME ${CMAKE_INSTALL_PREFIX}/${CRUNCHTIME_GAME_DIR}/crunchtime)
set(CRUNCHTIME_PICTURES ${CMAKE_INSTALL_PREFIX}/${CRUNCHTIME_PICTURES_DIR})

set(pkg_out ${CMAKE_CURRENT_BINARY_DIR}/pkg)
configure_file(pkg/crunchtime.in ${pkg_out}/crunchtime @ONLY)

set(CPACK_PACKAGE_VERSION ${CRUNCHTIME_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CRUNCHTIME_MAINTAINER})
configure_file(pkg/changelog.in ${pkg_out}/changelog @ONLY)

# The icon is the portrait's head, drawn by gfxgen at each size.
set(icon_sizes 32 64 128)
set(icons)
foreach(size ${icon_sizes})
  list(APPEND icons ${pkg_out}/icons/crunchtime-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/icons
  COMMAND gfxgen --icons ${pkg_out}/icons
  DEPENDS gfxgen
  COMMENT "Drawing the menu icons")
# Debian wants compressed manuals and changelogs, without a time stamp.
add_custom_command(OUTPUT ${pkg_out}/crunchtime.6.gz ${pkg_out}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/pkg/crunchtime.6 > ${pkg_out}/crunchtime.6.gz
  COMMAND gzip -9n -c ${pkg_out}/changelog > ${pkg_out}/changelog.gz
  DEPENDS pkg/crunchtime.6 ${pkg_out}/changelog)
add_custom_target(package_files ALL
  DEPENDS ${icons} ${pkg_out}/crunchtime.6.gz ${pkg_out}/changelog.gz)

install(TARGETS crunchtime DESTINATION ${CRUNCHTIME_GAME_DIR})
install(PROGRAMS ${pkg_out}/crunchtime DESTINATION games)
install(DIRECTORY gfx/ DESTINATION ${CRUNCHTIME_PICTURES_DIR} FILES_MATCHING PATTERN "*.bmp")
install(FILES pkg/crunchtime.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${icon_sizes})
  install(FILES ${pkg_out}/icons/crunchtime-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME crunchtime.png)
endforeach()
install(FILES ${pkg_out}/crunchtime.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES pkg/copyright ${pkg_out}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/crunchtime)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crunchtime)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "management game: finish your game before the deadline")
# The synopsis above, the long description below.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small game for one player, played with the mouse. You live in a
five-room apartment and have 48 in-game hours to finish making a game.
Every action spends whole hours: work, coffee, meals and sleep wear you
down or build you up, and the door bell, forced computer updates and
Mom's visits get in the way. Each player keeps a best score of their own.")
# md5sums and the other control files with the modes dpkg-deb expects.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Installs the package, so it runs as root only (else it says it is skipped).
if(CRUNCHTIME_TESTS AND TARGET xshot)
  add_test(NAME package.install_play_remove
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/package_test.sh $<TARGET_FILE:crunchtime>
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(package.install_play_remove PROPERTIES
    TIMEOUT 1800 SKIP_RETURN_CODE 77 LABELS "window;package" RUN_SERIAL ON)
endif()
