# tressling_layer(TARGET FOLDER ALLOWS LAYER... SOURCES FILE...): a static library
# of one core layer. Building it first checks every "#include" of the
# layer's files (cmake/CheckLayer.cmake): an include of a folder of ours
# that is not allowed, or of Qt, fails the build naming the file and line.
function(tressling_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "ALLOWS;SOURCES")
  file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  set(checked ${headers})
  foreach(source ${layer_SOURCES})
    if(source MATCHES "^${folder}/")
      list(APPEND checked ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${folder}" "-DALLOWS=${layer_ALLOWS}" "-DFILES=${checked}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked} ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMENT "Checking the includes of the ${folder} layer"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_library(${target} STATIC ${layer_SOURCES})
  add_dependencies(${target} ${target}_includes)
  tressling_warnings(${target})
endfunction()
