# cmake -DOUTPUT=file.cpp -DROOT=source-dir -P GatherTexts.cmake
# Gathers every message pattern of the core, each the string literal right
# after Said(, into a C++ file the window is built with: lupdate finds them
# there for the translators, and the tests check that each is translated.
# The file is written only when what it holds changes.
cmake_minimum_required(VERSION 3.25)
set(folders text port platform archive avatar prepare workflow)
set(files "")
foreach(folder ${folders})
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(SORT files)
set(patterns "")
foreach(file ${files})
  file(READ ${file} source)
  # Semicolons would split the list: held as a mark meanwhile.
  string(REPLACE ";" "<semicolon>" source "${source}")
  string(REGEX MATCHALL "Said\\(\"([^\"\\\\]|\\\\.)*\"" found "${source}")
  foreach(call ${found})
    string(REGEX REPLACE "^Said\\(" "" literal "${call}")
    if(NOT literal STREQUAL "\"...\"")
      list(APPEND patterns "${literal}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES patterns)
list(SORT patterns)
set(body "")
foreach(literal ${patterns})
  string(REPLACE "<semicolon>" ";" literal "${literal}")
  string(APPEND body "    QT_TRANSLATE_NOOP(\"Core\", ${literal}),\n")
endforeach()
list(LENGTH patterns count)
set(content "// Made by cmake/GatherTexts.cmake from the core's sources: do not edit.
#include <QtGlobal>

#include \"app/CoreTexts.h\"

const char* const kCoreTexts[] = {
${body}};
const int kCoreTextCount = ${count};
")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
