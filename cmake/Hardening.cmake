# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# A row's programs get exactly the hardening its hardening column names, or
# configuring stops; a plain configure adds none (docs/release.md,
# "Hardening", tells the rules and why). What a program was built with is
# read back from its build's commands by cmake/HardeningBuilt.cmake.
#
include("${CMAKE_CURRENT_LIST_DIR}/HardeningKinds.cmake")

option(FRUITREPORT_HARDEN
       "Harden a build for this machine as its row of tables/targets.txt says"
       OFF)

set(fruitreport_hardening "")
if(FRUITREPORT_HARDEN AND NOT FRUITREPORT_TARGET_FOUND)
  message(WARNING "FRUITREPORT_HARDEN is on, but no row of tables/targets.txt "
                  "is this machine's (${CMAKE_CXX_LIBRARY_ARCHITECTURE}): the "
                  "build is hardened by the caller's flags alone.")
elseif(NOT "${FRUITREPORT_TARGET}" STREQUAL "" OR FRUITREPORT_HARDEN)
  set(row "tables/targets.txt's row ${FRUITREPORT_TARGET_NAME}")
  if(NOT DEFINED FRUITREPORT_TARGET_HARDENING)
    message(FATAL_ERROR "Hardening: ${row} has no hardening column, which "
                        "says what its programs must be hardened with.")
  endif()
  string(REPLACE "," ";" fruitreport_hardening
                 "${FRUITREPORT_TARGET_HARDENING}")
  list(REMOVE_ITEM fruitreport_hardening "-")
  string(REGEX REPLACE "=[^;]*" "" known "${fruitreport_hardening_kinds}")
  foreach(name IN LISTS fruitreport_hardening)
    if(NOT name IN_LIST known)
      list(JOIN known ", " known)
      message(FATAL_ERROR "Hardening: ${row} names \"${name}\", which is "
                          "none of: ${known}")
    endif()
  endforeach()
endif()

# The flags for every target, and those the check below builds with.
set(fruitreport_hardening_compile "")
set(fruitreport_hardening_link "")
set(check_compile "")
set(check_link "")
foreach(kind IN LISTS fruitreport_hardening_kinds)
  string(REGEX MATCH "^([a-z]+)=(.*)$" kind "${kind}")
  set(name "${CMAKE_MATCH_1}")
  set(flag "${CMAKE_MATCH_2}")
  if(NOT name IN_LIST fruitreport_hardening)
    continue()
  elseif(name STREQUAL "fortify")
    set(ours "")
    foreach(config IN ITEMS Release RelWithDebInfo MinSizeRel)
      string(TOUPPER "${config}" upper)
      string(REGEX MATCHALL "-[DU][ \t]*_FORTIFY_SOURCE(=[^ \t]*)?" words
                   "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}}")
      if(NOT words)
        list(APPEND ours ${config})
        continue()
      endif()
      list(GET words -1 last)
      if(last MATCHES "^-U|=0*$")
        message(FATAL_ERROR "Hardening: the caller's flags turn "
                            "_FORTIFY_SOURCE off for ${config} (${last}), "
                            "and ${row} requires it (fortify).")
      endif()
    endforeach()
    if(ours)
      list(JOIN ours "," ours)
      list(APPEND fruitreport_hardening_compile
           "$<$<CONFIG:${ours}>:${flag}>")
      list(APPEND check_compile ${flag})
    endif()
  elseif(name STREQUAL "pie")
    # The row says that its compiler links one.
    set(CMAKE_CXX_LINK_PIE_SUPPORTED TRUE)
    list(APPEND check_compile ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    list(APPEND check_link ${CMAKE_CXX_LINK_OPTIONS_PIE})
  else()
    if(NOT flag MATCHES "^-Wl,")
      list(APPEND fruitreport_hardening_compile ${flag})
      list(APPEND check_compile ${flag})
    endif()
    list(APPEND fruitreport_hardening_link ${flag})
    list(APPEND check_link ${flag})
  endif()
endforeach()

if(fruitreport_hardening)
  try_compile(
    built SOURCE_FROM_CONTENT hardening.cpp
    "#include <cstring>
static char copied[32];
int main(int argc, char **argv) {
  char large[20000];
  std::strcpy(large, argc > 1 ? argv[1] : \"\");
  std::strcpy(copied, large);
  return copied[0];
}"
    NO_CACHE
    COMPILE_DEFINITIONS -O2 -Werror ${check_compile}
    LINK_OPTIONS ${check_link} -Wl,--fatal-warnings
    OUTPUT_VARIABLE said)
  list(JOIN fruitreport_hardening "," names)
  if(NOT built)
    # The first line that says what went wrong, or all it said.
    string(REGEX MATCH "[^\n]*(error: |warning: |unrecognized|unknown)[^\n]*"
                 reason "${said}")
    if(reason STREQUAL "")
      set(reason "${said}")
    endif()
    string(STRIP "${reason}" reason)
    message(FATAL_ERROR "Hardening: ${row} requires ${names}, which does "
                        "not build cleanly here with the caller's flags. The "
                        "compiler said: ${reason}")
  endif()
  message(STATUS "Hardening: ${names}, as ${row} requires")
endif()

function(fruitreport_harden target)
  target_compile_options(${target} PRIVATE ${fruitreport_hardening_compile})
  target_link_options(${target} PRIVATE ${fruitreport_hardening_link})
  if("pie" IN_LIST fruitreport_hardening AND NOT FRUITREPORT_LINK_STATIC)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
endfunction()
