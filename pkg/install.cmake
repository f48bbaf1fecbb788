# Install rules for the native game, the ones debian/rules runs. Paths follow
# the Debian games layout: the command in games/, the binary beside its data
# in lib/games, the pictures in share/games.
include(GNUInstallDirs)

set(CRUNCHTIME_GAME_DIR lib/games/crunchtime)
set(CRUNCHTIME_PICTURES_DIR share/games/crunchtime/gfx)
set(CRUNCHTIME_SOUNDS_DIR share/games/crunchtime/sfx)
# Written into the launcher, so the prefix it is configured with is the one
# it must be installed under (the Debian build uses /usr).
set(CRUNCHTIME_GAME ${CMAKE_INSTALL_PREFIX}/${CRUNCHTIME_GAME_DIR}/crunchtime)
set(CRUNCHTIME_PICTURES ${CMAKE_INSTALL_PREFIX}/${CRUNCHTIME_PICTURES_DIR})
set(CRUNCHTIME_SOUNDS ${CMAKE_INSTALL_PREFIX}/${CRUNCHTIME_SOUNDS_DIR})

set(pkg_out ${CMAKE_CURRENT_BINARY_DIR}/pkg)
configure_file(pkg/crunchtime.in ${pkg_out}/crunchtime @ONLY)

# The icon is the portrait's head, drawn by gfxgen at each size it knows;
# every crunchtime-SIZE.png it writes is installed, so a new size needs no
# edit here.
add_custom_command(OUTPUT ${pkg_out}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pkg_out}/icons
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/icons
  COMMAND gfxgen --icons ${pkg_out}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${pkg_out}/icons.stamp
  DEPENDS gfxgen
  COMMENT "Drawing the menu icons")
add_custom_target(menu_icons ALL DEPENDS ${pkg_out}/icons.stamp)

install(TARGETS crunchtime DESTINATION ${CRUNCHTIME_GAME_DIR})
install(PROGRAMS ${pkg_out}/crunchtime DESTINATION games)
install(DIRECTORY gfx/ DESTINATION ${CRUNCHTIME_PICTURES_DIR} FILES_MATCHING PATTERN "*.bmp")
install(DIRECTORY sfx/ DESTINATION ${CRUNCHTIME_SOUNDS_DIR} FILES_MATCHING PATTERN "*.wav")
install(FILES pkg/crunchtime.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES pkg/org.crunchtime.crunchtime.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES pkg/crunchtime.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(CODE "
  file(GLOB icons \"${pkg_out}/icons/crunchtime-*.png\")
  if(NOT icons)
    message(FATAL_ERROR \"no icons in ${pkg_out}/icons\")
  endif()
  foreach(icon \${icons})
    string(REGEX REPLACE \".*-([0-9]+)\\\\.png$\" \"\\\\1\" size \"\${icon}\")
    file(INSTALL \"\${icon}\" RENAME crunchtime.png
      DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/\${size}x\${size}/apps\")
  endforeach()")
