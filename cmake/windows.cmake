# The Windows program, cross-built (preset "windows"): a GUI program with
# the Win32 backend, statically linked (cmake/mingw-w64.cmake).
# The W functions and resource names throughout.
target_compile_definitions(crunchtime_draw PUBLIC UNICODE _UNICODE)
target_link_libraries(crunchtime_platform PUBLIC winmm)
add_executable(crunchtime WIN32 src/shell/win32_main.cpp)
target_link_libraries(crunchtime PRIVATE crunchtime_game)

# The unit and scenario tests, run under Wine (scripts/wine.sh), with
# GoogleTest built here from Debian's sources. Tests that need POSIX
# (fork, FIFOs, modes) stay with the Linux builds; tests/win32/ holds what
# differs on Windows.
if(CRUNCHTIME_TESTS)
  enable_testing()
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
  file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
  list(FILTER TEST_SOURCES EXCLUDE REGEX
    "/tests/(platform/files|draw/image|rules/(hiscore_faults|kill_write|readonly_win))_test\\.cpp$")
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/(web|window)/")
  add_library(crunchtime_headless STATIC tests/support/headless_backend.cpp)
  target_include_directories(crunchtime_headless PUBLIC tests/support)
  target_link_libraries(crunchtime_headless PUBLIC crunchtime_platform)
  add_executable(crunchtime_tests ${TEST_SOURCES})
  target_include_directories(crunchtime_tests PRIVATE tests)
  target_link_libraries(crunchtime_tests PRIVATE crunchtime_game crunchtime_headless gtest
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
  add_test(NAME window.wine_game COMMAND bash tests/win32/wine_game_test.sh
    $<TARGET_FILE:crunchtime> WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(window.wine_game PROPERTIES TIMEOUT 600 LABELS "window;wine"
    ENVIRONMENT WT_XSHOT=${CRUNCHTIME_XSHOT})
endif()
