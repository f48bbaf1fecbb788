# Every test of every build, registered here and only here: the native
# build's (unit and scenario tests, the pictures, the real window, the
# browser, the package) and the Windows build's under Wine. Where a test
# runs is where it lives: tests/posix/ needs POSIX or the SDL build,
# tests/win32/ is Windows' own, tests/window/ and tests/web/ drive the
# real window and the page.
if(WIN32)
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
    # tests/posix/ needs POSIX or the SDL build; web/ and window/ are other builds'.
    list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/(posix|web|window)/")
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
    # The window's tests need a display: the tests above skip them, this
    # runs them on a screen large enough for the window at 2x. The prefix's
    # session the console tests left ends first: bound to no display, it
    # would take the window's program in too.
    add_test(NAME window.wine_backend COMMAND bash -c
      "export WINEPREFIX=$PWD/build/windows/wine; /usr/lib/wine/wineserver -k; /usr/lib/wine/wineserver -w; exec scripts/wine.sh \"$0\" --gtest_filter=Win32Backend.*"
      $<TARGET_FILE:crunchtime_tests>
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(window.wine_backend PROPERTIES TIMEOUT 300 LABELS "window;wine"
      ENVIRONMENT "WINE_SCREEN=1600x1200x24;CRUNCHTIME_NEED_WINDOW=1" RUN_SERIAL TRUE)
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

  # The installer: a silent install, the shortcut's program shown, a silent
  # uninstall that leaves only the best score. Its own prefix.
  if(CRUNCHTIME_TESTS)
    add_test(NAME window.wine_setup COMMAND bash tests/win32/setup_test.sh ${SETUP_FILE}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(window.wine_setup PROPERTIES TIMEOUT 600 LABELS "window;wine"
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
  return()
endif()

if(CRUNCHTIME_TESTS AND NOT CRUNCHTIME_FUZZ)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
  # tests/win32/ holds the Windows build's own.
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/win32/")
  add_executable(crunchtime_tests ${TEST_SOURCES})
  target_include_directories(crunchtime_tests PRIVATE tests tests/support)
  target_link_libraries(crunchtime_tests PRIVATE crunchtime_game GTest::gtest
    GTest::gtest_main)
  # Tests run in the repo root, where gfx/ lives.
  gtest_discover_tests(crunchtime_tests WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
  # The committed pictures are exactly what the generator makes, one for
  # each row of the item table.
  if(TARGET gfxgen)
    file(STRINGS src/state/items.def TABLE_ROWS REGEX "^(PICTURE|ITEM)\\(")
    list(LENGTH TABLE_ROWS PICTURE_COUNT)
    add_test(NAME gfxgen.reproduces_gfx
      COMMAND bash -c [[d=$(mktemp -d) && "$0" "$d" && n=0 &&
        for f in gfx/*.bmp; do cmp "$f" "$d/${f#gfx/}" || exit 1; n=$((n+1)); done;
        rm -rf "$d"; test "$n" = "$1"]] $<TARGET_FILE:gfxgen> ${PICTURE_COUNT}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME gfxgen.contact_sheet
      COMMAND bash tests/tools/contact_sheet_test.sh $<TARGET_FILE:gfxgen>
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    # The web page's icons hold gfxgen's pixels (tools/web_icons.py).
    add_test(NAME gfxgen.web_icons
      COMMAND bash -c [[d=$(mktemp -d) && "$0" --icons "$d" &&
        /usr/bin/python3 tools/web_icons.py "$d" web --check; s=$?; rm -rf "$d"; exit $s]]
        $<TARGET_FILE:gfxgen>
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    # So does the Windows program's (tools/win_icon.py).
    add_test(NAME gfxgen.windows_icon
      COMMAND bash -c [[d=$(mktemp -d) && "$0" --icons "$d" &&
        /usr/bin/python3 tools/win_icon.py "$d" pkg/windows/crunchtime.ico --check; s=$?;
        rm -rf "$d"; exit $s]] $<TARGET_FILE:gfxgen>
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  # The committed sound cues are exactly what the sound tool makes, one for
  # each cue.
  if(TARGET sfxgen)
    add_test(NAME sfxgen.reproduces_sfx
      COMMAND bash -c [[d=$(mktemp -d) && "$0" "$d" && n=0 &&
        for f in sfx/*.wav; do cmp "$f" "$d/${f#sfx/}" || exit 1; n=$((n+1)); done;
        test "$n" = "$(ls "$d" | wc -l)"; s=$?; rm -rf "$d"; exit $s]] $<TARGET_FILE:sfxgen>
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  # The README's and the manual's How to play are the one text's.
  add_test(NAME how_to_play.copies COMMAND /usr/bin/python3 tools/how_to_play.py --check
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  # Counts the docs give (files to edit, Backend's virtuals, packages)
  # against the code.
  add_test(NAME docs.numbers COMMAND bash tests/docs/numbers_test.sh
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB WINDOW_TESTS CONFIGURE_DEPENDS tests/window/*.sh)
  foreach(script ${WINDOW_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME window.${name} COMMAND bash ${script} $<TARGET_FILE:crunchtime>
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(window.${name} PROPERTIES TIMEOUT 300 LABELS window)
  endforeach()
  # The browser build (make web) in headless Chromium; Debian's python3,
  # which has selenium.
  add_test(NAME web.browser COMMAND /usr/bin/python3
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/browser_test.py ${CMAKE_CURRENT_SOURCE_DIR}/build/web
    --win-dir ${CMAKE_CURRENT_SOURCE_DIR}/build/web-test)
  set_tests_properties(web.browser PROPERTIES TIMEOUT 300 LABELS web)
endif()

# Real-window test helpers: the bare presenter (the SDL backend alone, also
# the yardstick for idle cost) and the X11 pixel reader.
if(CRUNCHTIME_TESTS AND NOT CRUNCHTIME_FUZZ)
  find_package(X11 REQUIRED)
  find_package(ZLIB REQUIRED)
  add_executable(bare_presenter tests/window/bare_presenter.cpp)
  target_link_libraries(bare_presenter PRIVATE crunchtime_platform)
  # The game of calm chance, for a whole run typed into the window.
  add_executable(crunchtime_calm tests/window/calm_main.cpp)
  target_link_libraries(crunchtime_calm PRIVATE crunchtime_game)
  add_executable(xshot tests/window/xshot.cpp)
  target_link_libraries(xshot PRIVATE X11::X11 ZLIB::ZLIB)
  # Start-up against the floor of SDL2 itself: a bare SDL2 program, and a
  # preloaded library that ends a program at its first shown frame.
  add_executable(bare_sdl tests/window/bare_sdl.cpp)
  target_link_libraries(bare_sdl PRIVATE SDL2::SDL2)
  add_library(first_frame_exit MODULE tests/window/first_frame_exit.cpp)
  target_include_directories(first_frame_exit PRIVATE $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(first_frame_exit PRIVATE ${CMAKE_DL_LIBS})
  # It uses nothing of the C++ library: linked in, it would load libstdc++
  # into the bare program too, and the floor would carry the game's cost.
  target_link_options(first_frame_exit PRIVATE -Wl,--as-needed)
  # Input to screen latency through XTest (scripts/input_latency.sh).
  if(X11_XTest_FOUND)
    add_executable(input_latency tests/window/input_latency.cpp)
    target_link_libraries(input_latency PRIVATE X11::X11 X11::Xtst)
  endif()
endif()

# Builds and installs the package, so it runs as root only (else it says it
# is skipped).
if(CRUNCHTIME_TESTS AND TARGET xshot)
  add_test(NAME package.install_play_remove
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/package_test.sh $<TARGET_FILE:crunchtime>
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(package.install_play_remove PROPERTIES
    TIMEOUT 1800 SKIP_RETURN_CODE 77 LABELS "window;package" RUN_SERIAL ON)
endif()
