# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The wine that runs the Windows builds' programs, in the project's one wine
# prefix, build/wine, shared by every Windows build of the checkout. Run with
# the wine environment of cmake/cross-toolchain.cmake (WINEPREFIX, WINEDEBUG,
# WINEDLLOVERRIDES) set:
#   cmake -P cmake/WineRunner.cmake -- prefix WINE WINESERVER
#   cmake -P cmake/WineRunner.cmake -- start SECONDS WINE WINESERVER
#   cmake -P cmake/WineRunner.cmake -- stop WINE WINESERVER
#
# prefix: makes the prefix, unless it is there, as the user who builds: wine
#   runs only in a prefix of one's own, so it is the build's to make, not the
#   machine's set-up's. Configuring a build with tests does it before the
#   first program runs, and start does it again, for a prefix removed since.
#   Quietly: without the Mono and Gecko installers (WINEDLLOVERRIDES), with
#   wineboot's output in a log that is shown only if it fails. Two builds
#   configured at once do not both make it: the maker holds build/wine.lock,
#   and the other waits, then finds it made. It is made as build/wine.new and
#   renamed when wineboot and its server are done, so that an interrupted
#   attempt leaves no half-made prefix for the next build to take for a whole
#   one (a prefix names no path of its own, so it may be moved).
# start: one wineserver for a test run, kept up between its tests for
#   SECONDS after its last program ends, so that the services wine boots
#   with it are booted once (with their output elsewhere: they live on, and
#   must not keep CTest's output pipes open). A server that is still there,
#   from a run that ended or was interrupted less than SECONDS ago, is waited
#   for first.
# stop: ends the test run's wineserver, and succeeds once none is left for
#   the prefix, also when it had already ended by itself.
cmake_minimum_required(VERSION 3.25)

set(arguments "")
set(after_dashes OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_dashes)
    list(APPEND arguments "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_dashes ON)
  endif()
endforeach()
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

# Makes the prefix unless it is there; stops if it is another user's.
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
    execute_process(
      COMMAND "${wineserver}" --wait
      INPUT_FILE /dev/null
      OUTPUT_QUIET ERROR_QUIET TIMEOUT 300)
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

# Runs wineserver with ARGN, its input and output elsewhere: a server it
# starts lives on, and must hold no pipe of the caller's.
function(fruitreport_wineserver status_variable)
  execute_process(
    COMMAND "${wineserver}" ${ARGN}
    INPUT_FILE /dev/null
    OUTPUT_FILE /dev/null
    ERROR_FILE /dev/null
    RESULT_VARIABLE status
    TIMEOUT 300)
  set(${status_variable} "${status}" PARENT_SCOPE)
endfunction()

if(action STREQUAL "prefix")
  fruitreport_wine_prefix()
elseif(action STREQUAL "start")
  fruitreport_wine_prefix()
  # A server without clients ends SECONDS after its last one did; longer
  # than that, and it is a server of another run that is still going.
  math(EXPR patience "${seconds} * 2 + 10")
  execute_process(
    COMMAND "${wineserver}" --wait
    INPUT_FILE /dev/null
    OUTPUT_QUIET ERROR_QUIET
    RESULT_VARIABLE waited
    TIMEOUT ${patience})
  if(NOT waited EQUAL 0)
    message(FATAL_ERROR "A wineserver for ${prefix} is still running after "
                        "${patience} s: another test run's, or one left "
                        "without a timeout. WINEPREFIX=${prefix} wineserver "
                        "-k ends it.")
  endif()
  fruitreport_wineserver(started -p${seconds})
  if(NOT started EQUAL 0)
    message(FATAL_ERROR "wineserver -p${seconds} for ${prefix} ended with "
                        "status ${started} (2: another one has just started)")
  endif()
  # A server ends only after a program has come and gone: this one boots
  # the services too.
  execute_process(
    COMMAND "${wine}" wineboot
    INPUT_FILE /dev/null
    OUTPUT_FILE /dev/null
    ERROR_FILE /dev/null
    RESULT_VARIABLE booted
    TIMEOUT 300)
  if(NOT booted EQUAL 0)
    fruitreport_wineserver(ignored -k)
    message(FATAL_ERROR "wine wineboot in ${prefix} ended with status ${booted}")
  endif()
else()
  fruitreport_wineserver(killed -k) # 1: there was none
  fruitreport_wineserver(waited --wait)
  if(NOT waited EQUAL 0)
    message(FATAL_ERROR "The wineserver for ${prefix} did not end "
                        "(wineserver -k: status ${killed}; --wait: ${waited})")
  endif()
endif()
