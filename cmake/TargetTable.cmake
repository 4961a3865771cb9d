# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The row of the targets table, tables/targets.txt, that a build is
# for. fruitreport_target_row(NAME) sets, in the caller's scope,
# FRUITREPORT_TARGET_FOUND, FRUITREPORT_TARGET_<COLUMN> for every column
# (FRUITREPORT_TARGET_NAME, _TRIPLET, _SYSTEM, _RUNNER, _POINTER, ...),
# FRUITREPORT_TARGET_COLUMNS, every column, and FRUITREPORT_TARGET_NAMES,
# every name. NAME may also be a triplet, for a build with this machine's
# own compiler. The build writes the row into its facts (cmake/Packaging.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/Table.cmake")
cmake_path(SET FRUITREPORT_TARGET_TABLE NORMALIZE
               "${CMAKE_CURRENT_LIST_DIR}/../tables/targets.txt")

macro(fruitreport_target_row wanted)
  fruitreport_table_find("${FRUITREPORT_TARGET_TABLE}" triplet "${wanted}"
                         _fruitreport_target)
  if(_fruitreport_target STREQUAL "")
    set(_fruitreport_target "${wanted}")
  endif()
  fruitreport_table_row("${FRUITREPORT_TARGET_TABLE}" "${_fruitreport_target}"
                        FRUITREPORT_TARGET)
endmacro()
