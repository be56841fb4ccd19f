# zemio_lib(NAME DIR DEPS...): a static library of every .cpp directly in DIR.
# A folder without sources yet becomes an interface library, so later work
# only adds files.
function(zemio_lib name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# zemio_app(NAME HAS3D LIBS...): one program. ZEMIO_VIEW3D is the one switch
# between the 3D viewer build and the POV-Ray export build.
function(zemio_app name has3d)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/apps/main.cpp)
  target_compile_definitions(${name} PRIVATE ZEMIO_VIEW3D=${has3d})
  # Static libraries here call each other in both directions (the main loop
  # calls the windows, the windows call the shell services).
  target_link_libraries(${name} PRIVATE -Wl,--start-group ${ARGN} -Wl,--end-group
                        Qt6::Widgets Qt6::OpenGL Qt6::OpenGLWidgets Qt6::PrintSupport)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZEMIO_ROOT}/exe)
endfunction()

# Lay out the root folder beside the programs on every build; the documents
# of help/ (help page, read-me, card reference, version notes) lie at its top,
# the example decks in examples/ (only those missing: the user may have
# changed one).
function(zemio_root_folder)
  add_custom_target(zemio_root ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZEMIO_ROOT}/exe ${ZEMIO_ROOT}/data
            ${ZEMIO_ROOT}/out ${ZEMIO_ROOT}/plot ${ZEMIO_ROOT}/bin ${ZEMIO_ROOT}/pov ${ZEMIO_ROOT}/Its
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${ZEMIO_ROOT}/data
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/apps/exe ${ZEMIO_ROOT}/exe
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Its ${ZEMIO_ROOT}/Its
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/help ${ZEMIO_ROOT}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/examples -DTARGET=${ZEMIO_ROOT}/examples
            -P ${CMAKE_SOURCE_DIR}/cmake/CopyMissing.cmake
    COMMENT "Laying out the root folder ${ZEMIO_ROOT}")
endfunction()

# zemio_tests(DIR MAIN LIBS...): one test program per tests/DIR/*_test.cpp,
# linked with the test main MAIN (ztestmain_core or ztestmain_ui).
# Files named *_gltest.cpp need OpenGL and run on the X display of the test
# run (xvfb-run); all others run on the offscreen platform.
function(zemio_tests dir main)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_gltest.cpp)
  string(REPLACE "/" "_" prefix "${dir}")
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(exe t_${prefix}_${stem})
    add_executable(${exe} ${src})
    # gtest may take inline functions from our objects, so it sits inside the
    # group too and every library can be rescanned.
    target_link_libraries(${exe} PRIVATE -Wl,--start-group ${main} ${ARGN}
                          GTest::gtest GTest::gmock -Wl,--end-group)
    add_test(NAME ${prefix}/${stem} COMMAND ${exe})
    if(stem MATCHES "_gltest$")
      # Without a display the program reports itself skipped (77) where
      # ZEMIO_ALLOW_MISSING_TOOLS=1 allows it.
      set_tests_properties(${prefix}/${stem} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C"
                           SKIP_RETURN_CODE 77)
    else()
      set_tests_properties(${prefix}/${stem} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C")
    endif()
  endforeach()
endfunction()
