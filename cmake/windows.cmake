# The Windows program, cross-built (preset "windows"): a GUI program with
# the Win32 backend, statically linked (cmake/mingw-w64.cmake).

# The W functions and resource names throughout.
target_compile_definitions(crunchtime_draw PUBLIC UNICODE _UNICODE)
target_link_libraries(crunchtime_platform PUBLIC winmm)
# Its icon and manifest (per-monitor DPI aware) are resources.
enable_language(RC)
add_executable(crunchtime WIN32 src/shell/win32_main.cpp pkg/windows/crunchtime.rc)
target_link_libraries(crunchtime PRIVATE crunchtime_game)
set_source_files_properties(pkg/windows/crunchtime.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/pkg/windows/crunchtime.ico;${CMAKE_CURRENT_SOURCE_DIR}/pkg/windows/crunchtime.manifest")

# What a player downloads: crunchtime-windows.zip with crunchtime/ holding
# the program, its pictures and a README.txt (with Windows line ends).
file(GLOB GFX_FILES CONFIGURE_DEPENDS gfx/*.bmp)
file(GLOB SFX_FILES CONFIGURE_DEPENDS sfx/*.wav)
set(ZIP_DIR ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(ZIP_FILE ${CMAKE_CURRENT_BINARY_DIR}/crunchtime-windows.zip)
add_custom_command(OUTPUT ${ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZIP_DIR} ${ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIP_DIR}/crunchtime/gfx
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:crunchtime> ${ZIP_DIR}/crunchtime/
  COMMAND ${CMAKE_COMMAND} -E copy ${GFX_FILES} ${ZIP_DIR}/crunchtime/gfx/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIP_DIR}/crunchtime/sfx
  COMMAND ${CMAKE_COMMAND} -E copy ${SFX_FILES} ${ZIP_DIR}/crunchtime/sfx/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/pkg/windows/README.txt
    ${ZIP_DIR}/crunchtime/
  COMMAND ${CMAKE_COMMAND} -E chdir ${ZIP_DIR} zip -q -X -r ${ZIP_FILE} crunchtime/crunchtime.exe
    crunchtime/gfx crunchtime/sfx
  COMMAND ${CMAKE_COMMAND} -E chdir ${ZIP_DIR} zip -q -X -l ${ZIP_FILE} crunchtime/README.txt
  DEPENDS crunchtime ${GFX_FILES} ${SFX_FILES} pkg/windows/README.txt
  COMMENT "Packing build/windows/crunchtime-windows.zip")
add_custom_target(crunchtime_zip ALL DEPENDS ${ZIP_FILE})

# The installer, crunchtime-setup.exe (pkg/windows/crunchtime.nsi): the
# same program, pictures and sounds, installed for the player with a Start menu
# entry and an uninstaller.
find_program(MAKENSIS makensis REQUIRED)
file(STRINGS debian/changelog CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(([0-9.]+).*" "\\1" GAME_VERSION "${CHANGELOG_TOP}")
set(SETUP_FILE ${CMAKE_CURRENT_BINARY_DIR}/crunchtime-setup.exe)
add_custom_command(OUTPUT ${SETUP_FILE}
  COMMAND ${MAKENSIS} -V2 -DVERSION=${GAME_VERSION} -DEXE=$<TARGET_FILE:crunchtime>
    -DSRC=${CMAKE_CURRENT_SOURCE_DIR} -DOUTFILE=${SETUP_FILE}
    ${CMAKE_CURRENT_SOURCE_DIR}/pkg/windows/crunchtime.nsi
  DEPENDS crunchtime ${GFX_FILES} ${SFX_FILES} pkg/windows/README.txt pkg/windows/crunchtime.nsi
    pkg/windows/crunchtime.ico debian/changelog
  COMMENT "Building build/windows/crunchtime-setup.exe")
add_custom_target(crunchtime_setup ALL DEPENDS ${SETUP_FILE})

# The game of calm chance, for the whole run the Wine test types
# (tests/window/keys_run.txt).
add_executable(crunchtime_calm WIN32 tests/window/calm_main.cpp)
target_link_libraries(crunchtime_calm PRIVATE crunchtime_game)

# The floor the idle figures of Wine are held against
# (scripts/wine_idle_cost.sh): a minimal Win32 program waking every 500 ms.
add_executable(bare_win32 WIN32 tests/win32/bare_win32.cpp)
target_compile_definitions(bare_win32 PRIVATE UNICODE _UNICODE)
target_link_libraries(bare_win32 PRIVATE winmm)
target_link_options(bare_win32 PRIVATE -municode)
