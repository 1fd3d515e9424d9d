# The layers, lowest first. A layer's files may include only the layers its
# library names in ALLOWS; the check below holds every library of ours to that.
#
#   text      the words of messages, for any language
#   port      the operating system (every OS header lives here)
#   platform  exceptions, streams, pictures
#   archive   the deflate stream and the archive writer
#   avatar    position codes, lines, subtitle files, the ASS overlay
#   prepare   the avatar maker; its Qt reader is a library of its own
#   workflow  what every front end does, worded by none
#   cli, app  the front ends

# tressling_check_includes(TARGET FOLDER ALLOWS LAYER... [QT] FILES FILE...):
# before TARGET is built, checks every "#include" of FILES and of the headers
# in FOLDER (cmake/CheckLayer.cmake). An include of one of our folders that
# ALLOWS does not name, of Qt without QT, or of an operating system header
# outside port/ fails the build naming the file and line.
function(tressling_check_includes target folder)
  cmake_parse_arguments(PARSE_ARGV 2 check "QT" "" "ALLOWS;FILES")
  set(checked "")
  foreach(file ${check_FILES})
    get_filename_component(full ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(full MATCHES "^${PROJECT_SOURCE_DIR}/${folder}/" AND full MATCHES "\\.(cpp|h)$")
      list(APPEND checked ${full})
    endif()
  endforeach()
  file(GLOB headers ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(APPEND checked ${headers})
  list(REMOVE_DUPLICATES checked)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${folder}" "-DALLOWS=${check_ALLOWS}" "-DQT=${check_QT}" "-DFILES=${checked}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked} ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
  # At configure time too, so that a wrong include stops the build before
  # anything is compiled.
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${folder}" "-DALLOWS=${check_ALLOWS}" "-DQT=${check_QT}" "-DFILES=${checked}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${target}: includes that break the layers (see above)")
  endif()
endfunction()

# tressling_layer(TARGET FOLDER ALLOWS LAYER... [QT] SOURCES FILE...): a
# static library of one layer, its includes checked as above.
function(tressling_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "QT" "" "ALLOWS;SOURCES")
  add_library(${target} STATIC ${layer_SOURCES})
  set(qt "")
  if(layer_QT)
    set(qt QT)
  endif()
  tressling_check_includes(${target} ${folder} ALLOWS ${layer_ALLOWS} ${qt} FILES ${layer_SOURCES})
  tressling_warnings(${target})
endfunction()
