# cmake -DSOURCE=<folder> -DTARGET=<folder> -P CopyMissing.cmake
# Copies the files of SOURCE that TARGET lacks; a file already in TARGET
# (which its user may have changed) is left as it is.
file(MAKE_DIRECTORY ${TARGET})
file(GLOB names RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name ${names})
  if(NOT EXISTS ${TARGET}/${name})
    file(COPY ${SOURCE}/${name} DESTINATION ${TARGET})
  endif()
endforeach()
