# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The wine that runs the Windows builds' programs, in the project's one
# prefix, build/wine (docs/targets.md, "Windows"), with the wine environment
# of cmake/cross-toolchain.cmake set. prefix makes the prefix if need be;
# start, that and a test run's wineserver, kept up SECONDS after its last
# program; stop ends it, and succeeds once none is left:
#   cmake -P cmake/WineRunner.cmake -- prefix|start SECONDS|stop WINE WINESERVER
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake")
fruitreport_script_arguments(arguments)
list(POP_FRONT arguments action)
set(seconds "")
if(action STREQUAL "start")
  list(POP_FRONT arguments seconds)
endif()
list(LENGTH arguments count)
if(NOT action MATCHES "^(prefix|start|stop)$"
   OR NOT count EQUAL 2
   OR (action STREQUAL "start" AND NOT seconds MATCHES "^[1-9][0-9]*$"))
  message(FATAL_ERROR "usage: cmake -P WineRunner.cmake -- prefix|start SECONDS|stop WINE WINESERVER")
endif()
list(GET arguments 0 wine)
list(GET arguments 1 wineserver)
set(prefix "$ENV{WINEPREFIX}")
if(NOT IS_ABSOLUTE "${prefix}")
  message(FATAL_ERROR "WINEPREFIX must name the prefix by an absolute path, not '${prefix}'")
endif()

# Makes the prefix unless it is there; stops if it is another user's. One
# build makes it, holding build/wine.lock, while others wait; it is made as
# build/wine.new and renamed once done, so an interrupted attempt leaves no
# half-made prefix.
function(fruitreport_wine_prefix)
  if(NOT EXISTS "${prefix}/system.reg")
    get_filename_component(parent "${prefix}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(LOCK "${prefix}.lock" GUARD FUNCTION TIMEOUT 1200 RESULT_VARIABLE locked)
    if(NOT locked EQUAL 0)
      message(FATAL_ERROR "Could not take ${prefix}.lock, which the build "
                          "making the wine prefix holds: ${locked}")
    endif()
  endif()
  if(NOT EXISTS "${prefix}/system.reg") # and no other build made it meanwhile
    message(STATUS "Making the wine prefix ${prefix}")
    set(new "${prefix}.new")
    set(log "${prefix}.new.log")
    file(REMOVE_RECURSE "${new}") # what an interrupted attempt left
    file(MAKE_DIRECTORY "${new}")
    set(ENV{WINEPREFIX} "${new}")
    execute_process(
      COMMAND "${wine}" wineboot --init
      INPUT_FILE /dev/null
      OUTPUT_FILE "${log}"
      ERROR_FILE "${log}"
      RESULT_VARIABLE status
      TIMEOUT 900)
    # The server writes the registry out as it ends.
    fruitreport_quietly(ignored 300 "${wineserver}" --wait)
    set(ENV{WINEPREFIX} "${prefix}")
    if(NOT status EQUAL 0 OR NOT EXISTS "${new}/system.reg")
      file(READ "${log}" said)
      message(FATAL_ERROR "wineboot could not make a wine prefix in ${new} "
                          "(status ${status}):\n${said}")
    endif()
    # Something in the way is no prefix (no registry): a directory wine
    # made by itself and did not finish, say.
    file(REMOVE_RECURSE "${prefix}")
    file(RENAME "${new}" "${prefix}")
    file(REMOVE "${log}")
  endif()
  # wine refuses a prefix that is not the user's own; say what to do about it.
  execute_process(COMMAND test -O "${prefix}" RESULT_VARIABLE not_mine)
  if(NOT not_mine EQUAL 0)
    message(FATAL_ERROR "The wine prefix ${prefix} is another user's (such "
                        "as one an older setup/arch made, run as "
                        "root), and wine runs only in a prefix of one's own. "
                        "Have it removed; the build makes it again, as yours.")
  endif()
endfunction()

# Runs ARGN for at most SECONDS, its input and output elsewhere: a server it
# starts lives on, and must hold no pipe of the caller's.
function(fruitreport_quietly status_variable seconds)
  execute_process(
    COMMAND ${ARGN}
    INPUT_FILE /dev/null
    OUTPUT_FILE /dev/null
    ERROR_FILE /dev/null
    RESULT_VARIABLE status
    TIMEOUT ${seconds})
  set(${status_variable} "${status}" PARENT_SCOPE)
endfunction()

if(action STREQUAL "prefix")
  fruitreport_wine_prefix()
elseif(action STREQUAL "start")
  fruitreport_wine_prefix()
  # A server without clients ends SECONDS after its last one did; longer
  # than that, and it is a server of another run that is still going.
  math(EXPR patience "${seconds} * 2 + 10")
  fruitreport_quietly(waited ${patience} "${wineserver}" --wait)
  if(NOT waited EQUAL 0)
    message(FATAL_ERROR "A wineserver for ${prefix} is still running after "
                        "${patience} s: another test run's, or one left "
                        "without a timeout. WINEPREFIX=${prefix} wineserver "
                        "-k ends it.")
  endif()
  fruitreport_quietly(started 300 "${wineserver}" -p${seconds})
  if(NOT started EQUAL 0)
    message(FATAL_ERROR "wineserver -p${seconds} for ${prefix} ended with "
                        "status ${started} (2: another one has just started)")
  endif()
  # A server ends only after a program has come and gone: this one boots
  # the services too.
  fruitreport_quietly(booted 300 "${wine}" wineboot)
  if(NOT booted EQUAL 0)
    fruitreport_quietly(ignored 300 "${wineserver}" -k)
    message(FATAL_ERROR "wine wineboot in ${prefix} ended with status ${booted}")
  endif()
else()
  fruitreport_quietly(killed 300 "${wineserver}" -k) # 1: there was none
  fruitreport_quietly(waited 300 "${wineserver}" --wait)
  if(NOT waited EQUAL 0)
    message(FATAL_ERROR "The wineserver for ${prefix} did not end "
                        "(wineserver -k: status ${killed}; --wait: ${waited})")
  endif()
endif()
