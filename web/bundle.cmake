# The pictures' bundle for the browser (cmake -P, with GFX, the pictures'
# folder, and OUT set): an index, a line "gfx/NAME SIZE" for each picture
# and an empty line, then the pictures' bytes in that order. The program
# reads it from memory (src/platform/file_reader_web.cpp): the page needs no
# emulated file system.
cmake_minimum_required(VERSION 3.21)
file(GLOB pictures ${GFX}/*.bmp)
list(SORT pictures)
set(index "")
foreach(f ${pictures})
  get_filename_component(name ${f} NAME)
  file(SIZE ${f} size)
  string(APPEND index "gfx/${name} ${size}\n")
endforeach()
file(WRITE ${OUT}.index "${index}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${OUT}.index ${pictures} OUTPUT_FILE ${OUT}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUT}.index)
