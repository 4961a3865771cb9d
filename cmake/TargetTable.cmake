# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The targets table, tables/targets.txt, for a build to find its row in:
# fruitreport_target_row(TRIPLET) reads the row whose triplet is TRIPLET, for
# a build with this machine's own compiler, as FRUITREPORT_TARGET_<COLUMN>
# (cmake/Table.cmake's fruitreport_table_row).
include("${CMAKE_CURRENT_LIST_DIR}/Table.cmake")
cmake_path(SET FRUITREPORT_TARGET_TABLE NORMALIZE
               "${CMAKE_CURRENT_LIST_DIR}/../tables/targets.txt")

macro(fruitreport_target_row triplet)
  fruitreport_table_row("${FRUITREPORT_TARGET_TABLE}" triplet "${triplet}"
                        FRUITREPORT_TARGET)
endmacro()
