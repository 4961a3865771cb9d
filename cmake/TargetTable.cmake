# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Reads one row of the targets table, Targets.txt beside this file, which
# says what each column means. fruitreport_target_row(NAME) sets, in the
# caller's scope, FRUITREPORT_TARGET_FOUND and, where it is, one variable a
# column: FRUITREPORT_TARGET_TRIPLET, _RUNNER, _POINTER, _RPM, _RELEASE and
# _MACHINE; FRUITREPORT_TARGETS lists every name. NAME may also be a
# triplet, for a build with this machine's own compiler.
set(FRUITREPORT_TARGET_TABLE "${CMAKE_CURRENT_LIST_DIR}/Targets.txt")

macro(fruitreport_target_row wanted)
  file(STRINGS "${FRUITREPORT_TARGET_TABLE}" _fruitreport_rows REGEX "^[a-z]")
  set(FRUITREPORT_TARGETS "")
  set(FRUITREPORT_TARGET_FOUND FALSE)
  foreach(_fruitreport_row IN LISTS _fruitreport_rows)
    if(NOT _fruitreport_row MATCHES
       "^([^ ]+) +([^ ]+) +([^ ]+) +([^ ]+) +([^ ]+) +([^ ]+) +(.+)$")
      message(FATAL_ERROR "${FRUITREPORT_TARGET_TABLE}: a row without every "
                          "column: ${_fruitreport_row}")
    endif()
    list(APPEND FRUITREPORT_TARGETS "${CMAKE_MATCH_1}")
    if(NOT FRUITREPORT_TARGET_FOUND AND ("${wanted}" STREQUAL CMAKE_MATCH_1
                                         OR "${wanted}" STREQUAL CMAKE_MATCH_2))
      set(FRUITREPORT_TARGET_FOUND TRUE)
      set(FRUITREPORT_TARGET_NAME "${CMAKE_MATCH_1}")
      set(FRUITREPORT_TARGET_TRIPLET "${CMAKE_MATCH_2}")
      set(FRUITREPORT_TARGET_RUNNER "${CMAKE_MATCH_3}")
      set(FRUITREPORT_TARGET_POINTER "${CMAKE_MATCH_4}")
      set(FRUITREPORT_TARGET_RPM "${CMAKE_MATCH_5}")
      set(FRUITREPORT_TARGET_RELEASE "${CMAKE_MATCH_6}")
      string(STRIP "${CMAKE_MATCH_7}" FRUITREPORT_TARGET_MACHINE)
    endif()
  endforeach()
endmacro()
