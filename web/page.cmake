# Finishes build/web/ after each link (cmake -P, with SRC and OUT set): the
# pictures' bundle gzipped (the page unpacks it; only the packed copy is
# served), the page's own files copied, and the service worker stamped with
# a hash of everything it caches, so a new build is a new cache. How to play
# goes into the page from the one text.
find_program(GZIP gzip REQUIRED)
if(EXISTS ${OUT}/crunchtime.data)
  execute_process(COMMAND ${GZIP} -9nf ${OUT}/crunchtime.data COMMAND_ERROR_IS_FATAL ANY)
  file(TOUCH_NOCREATE ${OUT}/crunchtime.data.gz)  # newer than the link, or it reruns
endif()
set(page index.html manifest.webmanifest icon-192.png icon-512.png)
foreach(f ${page})
  configure_file(${SRC}/${f} ${OUT}/${f} COPYONLY)
endforeach()
# How to play, the one text (docs/how-to-play.txt), into the page's box.
file(READ ${SRC}/../docs/how-to-play.txt howto)
string(REPLACE "&" "&amp;" howto "${howto}")
string(REPLACE "<" "&lt;" howto "${howto}")
string(REPLACE ">" "&gt;" howto "${howto}")
file(READ ${OUT}/index.html html)
string(REPLACE "<!-- how-to-play -->" "${howto}" html "${html}")
file(WRITE ${OUT}/index.html "${html}")
set(sum "")
foreach(f ${page} crunchtime.js crunchtime.wasm crunchtime.data.gz)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND sum ${h})
endforeach()
string(SHA256 sum "${sum}")
string(SUBSTRING ${sum} 0 16 BUILD)
configure_file(${SRC}/sw.js ${OUT}/sw.js @ONLY)
