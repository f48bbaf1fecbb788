# Finishes build/web/ after each link (cmake -P, with SRC and OUT set): the
# pictures' bundle gzipped (the page unpacks it; only the packed copy is
# served), the page's own files copied, the page and the service worker
# stamped with the build (a hash of everything in it), How to play put into
# the page from the one text, and the worker given the list of the build's
# files with their sizes and hashes, so it keeps a build only whole and as
# built.
find_program(GZIP gzip REQUIRED)
if(EXISTS ${OUT}/crunchtime.data)
  execute_process(COMMAND ${GZIP} -9nf ${OUT}/crunchtime.data COMMAND_ERROR_IS_FATAL ANY)
  file(TOUCH_NOCREATE ${OUT}/crunchtime.data.gz)  # newer than the link, or it reruns
endif()
set(page manifest.webmanifest icon-192.png icon-512.png)
foreach(f ${page})
  configure_file(${SRC}/${f} ${OUT}/${f} COPYONLY)
endforeach()
set(sum "")
foreach(f ${page} crunchtime.js crunchtime.wasm crunchtime.data.gz)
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
foreach(f index.html ${page} crunchtime.js crunchtime.wasm crunchtime.data.gz)
  file(SIZE ${OUT}/${f} size)
  file(SHA256 ${OUT}/${f} h)
  if(FILES)
    string(APPEND FILES ",\n  ")
  endif()
  string(APPEND FILES "{ name: '${f}', size: ${size}, sha256: '${h}' }")
endforeach()
set(FILES "[\n  ${FILES}\n]")
configure_file(${SRC}/sw.js ${OUT}/sw.js @ONLY)
