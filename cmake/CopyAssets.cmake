# cmake -DSRC=<assets source> -DDST=<build assets> -P CopyAssets.cmake
# Copies the committed asset tree into the build's asset folder. file(COPY) skips files
# whose copy is already up to date, so an unchanged tree costs almost nothing.
file(GLOB entries RELATIVE ${SRC} ${SRC}/*)
foreach(e ${entries})
  if(e STREQUAL "CMakeLists.txt")
    continue()
  endif()
  # Table and level sources stay behind: the build makes Config/*.bytes and Scenes/ of them.
  if(e STREQUAL "Levels")
    continue()
  endif()
  file(COPY ${SRC}/${e} DESTINATION ${DST} PATTERN "*.tsv" EXCLUDE)
endforeach()
