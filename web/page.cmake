# Finishes build/web/ after each link (cmake -P, with SRC and OUT set): the
# pictures' bundle gzipped (the page unpacks it; only the packed copy is
# served), the page's own files copied, and the service worker stamped with
# a hash of everything it caches, so a new build is a new cache.
find_program(GZIP gzip REQUIRED)
if(EXISTS ${OUT}/crunchtime.data)
  execute_process(COMMAND ${GZIP} -9nf ${OUT}/crunchtime.data COMMAND_ERROR_IS_FATAL ANY)
  file(TOUCH_NOCREATE ${OUT}/crunchtime.data.gz)  # newer than the link, or it reruns
endif()
set(page index.html manifest.webmanifest icon-192.png icon-512.png)
foreach(f ${page})
  configure_file(${SRC}/${f} ${OUT}/${f} COPYONLY)
endforeach()
set(sum "")
foreach(f ${page} crunchtime.js crunchtime.wasm crunchtime.data.gz)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND sum ${h})
endforeach()
string(SHA256 sum "${sum}")
string(SUBSTRING ${sum} 0 16 BUILD)
configure_file(${SRC}/sw.js ${OUT}/sw.js @ONLY)
