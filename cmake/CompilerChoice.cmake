# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Before project() looks for the compiler: the row of tables/compilers.txt
# (FRUITREPORT_COMPILER) and the C++ standard (FRUITREPORT_CXX_STANDARD). A
# row's own C++ library goes into the initial flags, which reach the link,
# so that all built here, GoogleTest too, uses the same one.
set(FRUITREPORT_COMPILER
    ""
    CACHE STRING
          "A row of tables/compilers.txt to build with (empty: CXX, or cc)")
# A build directory keeps the compiler it was first configured with.
if(DEFINED CACHE{FRUITREPORT_COMPILER_CONFIGURED}
   AND NOT FRUITREPORT_COMPILER STREQUAL FRUITREPORT_COMPILER_CONFIGURED)
  message(FATAL_ERROR "This build directory is for FRUITREPORT_COMPILER="
                      "'${FRUITREPORT_COMPILER_CONFIGURED}', not "
                      "'${FRUITREPORT_COMPILER}': use another one.")
endif()
set(FRUITREPORT_COMPILER_CONFIGURED
    "${FRUITREPORT_COMPILER}"
    CACHE INTERNAL "The compiler row this build directory was configured for")
if(FRUITREPORT_COMPILER)
  include("${CMAKE_CURRENT_LIST_DIR}/Table.cmake")
  fruitreport_table_require(
    "${CMAKE_CURRENT_LIST_DIR}/../tables/compilers.txt" "${FRUITREPORT_COMPILER}"
    FRUITREPORT_COMPILER FRUITREPORT_COMPILER)
  # GoogleTest's build enables C as well.
  set(languages C CXX)
  set(columns CC CXX)
  foreach(language column IN ZIP_LISTS languages columns)
    find_program(compiler "${FRUITREPORT_COMPILER_${column}}" NO_CACHE)
    if(NOT compiler)
      message(FATAL_ERROR "FRUITREPORT_COMPILER=${FRUITREPORT_COMPILER}: no "
                          "${FRUITREPORT_COMPILER_${column}} here; as root, "
                          "run setup/compiler ${FRUITREPORT_COMPILER}")
    endif()
    set(CMAKE_${language}_COMPILER "${compiler}")
    unset(compiler)
  endforeach()
  if(FRUITREPORT_COMPILER_LIBRARY STREQUAL "libc++")
    string(APPEND CMAKE_CXX_FLAGS_INIT " -stdlib=libc++")
  endif()
endif()

set(FRUITREPORT_CXX_STANDARD
    17
    CACHE STRING "The C++ standard to compile in: 17, 20 or 23")
set_property(CACHE FRUITREPORT_CXX_STANDARD PROPERTY STRINGS 17 20 23)
if(NOT FRUITREPORT_CXX_STANDARD MATCHES "^(17|20|23)$")
  message(FATAL_ERROR "FRUITREPORT_CXX_STANDARD is "
                      "'${FRUITREPORT_CXX_STANDARD}'; it takes 17, 20 or 23")
endif()
