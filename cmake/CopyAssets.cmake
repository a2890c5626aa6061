# cmake -DSRC=<assets source> -DDST=<build assets> -P CopyAssets.cmake
# Copies the committed asset tree into the build's asset folder. file(COPY) skips files
# whose copy is already up to date, so an unchanged tree costs almost nothing.
file(GLOB entries RELATIVE ${SRC} ${SRC}/*)
foreach(e ${entries})
  if(e STREQUAL "CMakeLists.txt")
    continue()
  endif()
  # Table sources stay behind: the build compiles them into Config/*.bytes.
  file(COPY ${SRC}/${e} DESTINATION ${DST} PATTERN "*.tsv" EXCLUDE)
endforeach()
