# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# tables/targets.txt for a build to find its row in: for one with this
# machine's compiler, fruitreport_target_row(TRIPLET) sets the row whose
# triplet is TRIPLET as FRUITREPORT_TARGET_<COLUMN>.
include("${CMAKE_CURRENT_LIST_DIR}/Table.cmake")
cmake_path(SET FRUITREPORT_TARGET_TABLE NORMALIZE
               "${CMAKE_CURRENT_LIST_DIR}/../tables/targets.txt")

macro(fruitreport_target_row triplet)
  fruitreport_table_row("${FRUITREPORT_TARGET_TABLE}" triplet "${triplet}"
                        FRUITREPORT_TARGET)
endmacro()
