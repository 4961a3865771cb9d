# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Checks a built fruitReport before it ships: run through RUNNER (the
# target's emulator, or nothing for this machine's own programs), `4` makes
# it print the first line that POINTER, the width of a text reference, gives
# (7 times it, then it), and file(1) says it is a program of MACHINE, a shell
# pattern from cmake/Targets.txt. Run by the target check-program:
#   cmake -DPROGRAM=... -DRUNNER=... -DPOINTER=... -DMACHINE=... -P CheckProgram.cmake
# and by the suite with -DJUDGED=ON, where FRUITREPORT_PROGRAM in the
# environment names another program, as it does for the tests.
if(JUDGED AND NOT "$ENV{FRUITREPORT_PROGRAM}" STREQUAL "")
  set(PROGRAM "$ENV{FRUITREPORT_PROGRAM}")
endif()
execute_process(
  COMMAND ${RUNNER} "${PROGRAM}" 4
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE complaint
  TIMEOUT 120)
math(EXPR list_size "7 * ${POINTER}")
set(expected "${list_size} ${POINTER}")
string(REGEX MATCH "^[^\r\n]*" first_line "${report}")
if(NOT status EQUAL 0 OR NOT first_line STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} 4 ended with status ${status} and printed "
                      "\"${first_line}\" first, not \"${expected}\"; ${complaint}")
endif()

find_program(FILE_COMMAND file REQUIRED)
execute_process(
  COMMAND "${FILE_COMMAND}" -b "${PROGRAM}"
  OUTPUT_VARIABLE kind COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${kind}" kind)
# The shell pattern as a regular expression: * is any text, all else itself.
string(REGEX REPLACE "([][+.?()^$|\\\\{}])" "\\\\\\1" pattern "${MACHINE}")
string(REPLACE "*" ".*" pattern "${pattern}")
if(NOT kind MATCHES "^${pattern}$")
  message(FATAL_ERROR "${PROGRAM} is \"${kind}\", not \"${MACHINE}\"")
endif()
message(STATUS "${PROGRAM}: ${first_line}; ${kind}")
