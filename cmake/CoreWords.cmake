# cmake -DOUTPUT=file.cpp -DTRANSLATIONS=tressling_pl.ts -DLANGUAGE=pl -P CoreWords.cmake
# Writes the translators' words for the core's messages (the "Core" context
# of a Qt Linguist file) as a C++ table, for a program that speaks the
# window's languages without Qt. Written only when what it holds changes.
cmake_minimum_required(VERSION 3.25)
file(READ ${TRANSLATIONS} ts)
# Semicolons would split the lists: held as a mark meanwhile.
string(REPLACE ";" "{semicolon}" ts "${ts}")
string(FIND "${ts}" "<name>Core</name>" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${TRANSLATIONS} has no Core context")
endif()
string(SUBSTRING "${ts}" ${start} -1 ts)
string(FIND "${ts}" "</context>" end)
string(SUBSTRING "${ts}" 0 ${end} ts)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation[^>]*>[^<]*</translation>" messages "${ts}")
set(body "")
set(count 0)
foreach(message ${messages})
  string(REGEX MATCH "<source>([^<]*)</source>[ \t\r\n]*<translation[^>]*>([^<]*)</translation>" found "${message}")
  set(pair "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  set(literals "")
  foreach(text ${pair})
    string(REPLACE "&lt{semicolon}" "<" text "${text}")
    string(REPLACE "&gt{semicolon}" ">" text "${text}")
    string(REPLACE "&quot{semicolon}" "\"" text "${text}")
    string(REPLACE "&apos{semicolon}" "'" text "${text}")
    string(REPLACE "&amp{semicolon}" "&" text "${text}")
    list(APPEND literals "R\"tsl(${text})tsl\"")
  endforeach()
  list(GET literals 0 source)
  list(GET literals 1 translation)
  if(NOT "${CMAKE_MATCH_2}" STREQUAL "")
    string(REPLACE "{semicolon}" ";" source "${source}")
    string(REPLACE "{semicolon}" ";" translation "${translation}")
    string(APPEND body "    {${source}, ${translation}},\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
set(content "// Made by cmake/CoreWords.cmake from ${LANGUAGE}'s translations: do not edit.
#include \"cli/Words.h\"

extern const TCoreWord kCoreWords_${LANGUAGE}[];
extern const size_t kCoreWordCount_${LANGUAGE};

const TCoreWord kCoreWords_${LANGUAGE}[] = {
${body}};
const size_t kCoreWordCount_${LANGUAGE} = ${count};
")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
