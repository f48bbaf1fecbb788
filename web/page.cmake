# Finishes build/web/ after each link (cmake -P, with SRC, OUT, LINKED and
# BUNDLE set): the program and its script from where they were linked and
# the pictures' bundle (web/bundle.cmake, crunchtime.data) gzipped (the page
# unpacks them; only the packed copies are served), the page's own files
# copied, the page and the service worker stamped with the build (a hash
# of everything in it), How to play put into the page from the one text,
# and the worker given the list of the build's files with their sizes and
# hashes, so it keeps a build only whole and as built.
cmake_minimum_required(VERSION 3.21)
find_program(GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${OUT})
set(packed crunchtime.js.gz crunchtime.wasm.gz crunchtime.data.gz)
foreach(from ${LINKED}/crunchtime.js ${LINKED}/crunchtime.wasm ${BUNDLE})
  get_filename_component(f ${from} NAME)
  execute_process(COMMAND ${GZIP} -9nc ${from} OUTPUT_FILE ${OUT}/${f}.gz
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${OUT}/${f})  # an unpacked copy from an older build
endforeach()
set(page manifest.webmanifest icon-192.webp icon-192.png icon-512.png)
foreach(f ${page})
  configure_file(${SRC}/${f} ${OUT}/${f} COPYONLY)
endforeach()
set(sum "")
foreach(f ${page} ${packed})
  file(SHA256 ${OUT}/${f} h)
  string(APPEND sum ${h})
endforeach()
foreach(f index.html sw.js ../docs/how-to-play.txt)
  file(SHA256 ${SRC}/${f} h)
  string(APPEND sum ${h})
endforeach()
string(SHA256 sum "${sum}")
string(SUBSTRING ${sum} 0 16 BUILD)
configure_file(${SRC}/index.html ${OUT}/index.html @ONLY)
# How to play, the one text (docs/how-to-play.txt), into the page's box.
file(READ ${SRC}/../docs/how-to-play.txt howto)
string(REPLACE "&" "&amp;" howto "${howto}")
string(REPLACE "<" "&lt;" howto "${howto}")
string(REPLACE ">" "&gt;" howto "${howto}")
file(READ ${OUT}/index.html html)
string(REPLACE "<!-- how-to-play -->" "${howto}" html "${html}")
file(WRITE ${OUT}/index.html "${html}")
set(FILES "")
foreach(f index.html ${page} ${packed})
  file(SIZE ${OUT}/${f} size)
  file(SHA256 ${OUT}/${f} h)
  if(FILES)
    string(APPEND FILES ",\n  ")
  endif()
  # The manifest and icons are the browser's to ask for: kept as they pass.
  if(f IN_LIST page)
    set(later ", later: true")
  else()
    set(later "")
  endif()
  string(APPEND FILES "{ name: '${f}', size: ${size}, sha256: '${h}'${later} }")
endforeach()
set(FILES "[\n  ${FILES}\n]")
configure_file(${SRC}/sw.js ${OUT}/sw.js @ONLY)
# Every first visit fetches the worker: it goes without its comment lines
# and indents (the server compresses nothing).
file(READ ${OUT}/sw.js sw)
string(REGEX REPLACE "\n[ \t]+" "\n" sw "\n${sw}")
string(REGEX REPLACE "\n//[^\n]*" "" sw "${sw}")
string(REGEX REPLACE "^\n" "" sw "${sw}")
file(WRITE ${OUT}/sw.js "${sw}")
