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
set(ZIP_DIR ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(ZIP_FILE ${CMAKE_CURRENT_BINARY_DIR}/crunchtime-windows.zip)
add_custom_command(OUTPUT ${ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZIP_DIR} ${ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIP_DIR}/crunchtime/gfx
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:crunchtime> ${ZIP_DIR}/crunchtime/
  COMMAND ${CMAKE_COMMAND} -E copy ${GFX_FILES} ${ZIP_DIR}/crunchtime/gfx/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/pkg/windows/README.txt
    ${ZIP_DIR}/crunchtime/
  COMMAND ${CMAKE_COMMAND} -E chdir ${ZIP_DIR} zip -q -X -r ${ZIP_FILE} crunchtime/crunchtime.exe
    crunchtime/gfx
  COMMAND ${CMAKE_COMMAND} -E chdir ${ZIP_DIR} zip -q -X -l ${ZIP_FILE} crunchtime/README.txt
  DEPENDS crunchtime ${GFX_FILES} pkg/windows/README.txt
  COMMENT "Packing build/windows/crunchtime-windows.zip")
add_custom_target(crunchtime_zip ALL DEPENDS ${ZIP_FILE})

# The unit and scenario tests, run under Wine (scripts/wine.sh), with
# GoogleTest built here from Debian's sources. Tests that need POSIX
# (fork, FIFOs, modes) stay with the Linux builds; tests/win32/ holds what
# differs on Windows.
if(CRUNCHTIME_TESTS)
  enable_testing()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
  file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
  list(FILTER TEST_SOURCES EXCLUDE REGEX
    "/tests/(platform/(files|sdl_backend)|draw/image|rules/(hiscore_faults|kill_write|readonly_win))_test\\.cpp$")
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/(web|window)/")
  add_executable(crunchtime_tests ${TEST_SOURCES})
  target_include_directories(crunchtime_tests PRIVATE tests tests/support)
  # Its headers as the system's, as the installed GoogleTest's are.
  target_include_directories(crunchtime_tests SYSTEM PRIVATE
    /usr/src/googletest/googletest/include)
  target_link_libraries(crunchtime_tests PRIVATE crunchtime_game gtest
    gtest_main)
  # GCC 12's -O3 sees overlapping copies in libstdc++'s own string code
  # where there are none (GCC bug 105329).
  target_compile_options(crunchtime_tests PRIVATE -Wno-restrict)
  set_target_properties(crunchtime_tests PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_SOURCE_DIR}/scripts/wine.sh;--console")
  # Tests run in the repo root, where gfx/ lives. Wine's first start in a
  # fresh prefix takes a minute.
  gtest_discover_tests(crunchtime_tests WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 300 PROPERTIES LABELS wine)
  # The program itself under Wine in Xvfb, read back with the native
  # build's pixel reader (build/default/xshot: make test builds it first).
  set(CRUNCHTIME_XSHOT ${CMAKE_CURRENT_SOURCE_DIR}/build/default/xshot CACHE FILEPATH
    "The X11 pixel reader of a native build, for the window test")
  add_test(NAME window.wine_game COMMAND bash tests/win32/wine_game_test.sh ${ZIP_FILE}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  # Alone: it ends the prefix's Wine session with its display.
  set_tests_properties(window.wine_game PROPERTIES TIMEOUT 600 LABELS "window;wine"
    ENVIRONMENT WT_XSHOT=${CRUNCHTIME_XSHOT} RUN_SERIAL TRUE)
  # At 192 dpi, in a prefix of its own: 2x, the pointer, full screen.
  add_test(NAME window.wine_scale COMMAND bash tests/win32/wine_scale_test.sh ${ZIP_FILE}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(window.wine_scale PROPERTIES TIMEOUT 600 LABELS "window;wine"
    ENVIRONMENT WT_XSHOT=${CRUNCHTIME_XSHOT} RUN_SERIAL TRUE)
endif()

# The zip holds what a player needs, and the program asks Windows for
# nothing but its own DLLs.
if(CRUNCHTIME_TESTS)
  file(STRINGS src/state/items.def TABLE_ROWS REGEX "^(PICTURE|ITEM)\\(")
  list(LENGTH TABLE_ROWS PICTURE_COUNT)
  add_test(NAME windows.zip_contents COMMAND bash tests/win32/zip_test.sh ${ZIP_FILE}
    ${PICTURE_COUNT} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
endif()
