# cmake -DPROGRAM=<a window test program> -P NoDisplay.cmake
# A window test started without a reachable X display is never aborted by
# Qt: it fails naming the display, or reports itself skipped (77) where
# ZEMIO_ALLOW_MISSING_TOOLS=1 allows it.
set(cases
    "--unset=DISPLAY|0|1|DISPLAY is not set"
    "--unset=DISPLAY|1|77|DISPLAY is not set.*skipped"
    "DISPLAY=:987|0|1|DISPLAY=:987 cannot be reached")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 display)
  list(GET fields 1 allow)
  list(GET fields 2 expected)
  list(GET fields 3 words)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${display} ZEMIO_ALLOW_MISSING_TOOLS=${allow}
                          QT_QPA_PLATFORM=xcb ${PROGRAM}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status STREQUAL expected)
    message(FATAL_ERROR "${display} allow=${allow}: exit status ${status}, expected ${expected}\n${out}${err}")
  endif()
  if(NOT err MATCHES "missing tool: X display \\(${words}")
    message(FATAL_ERROR "${display} allow=${allow}: no word of the display\n${out}${err}")
  endif()
endforeach()
