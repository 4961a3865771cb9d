# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Cross-builds for one target of tables/targets.txt, named by the
# cache setting FRUITREPORT_TARGET, or else by the environment variable
# FRUITREPORT_TARGET (for a Linux target, DEB_HOST_ARCH as well, as Debian's
# build tools set it): its cross compiler (the triplet's g++, or clang for
# WASI), its headers and libraries, and what runs its programs here
# (qemu-user, wine, node, or this machine's own kernel). setup/arch
# installs what a target needs.
#
# qemu-user is handed the target's root as a prefix, with -L for the programs
# CTest starts through it and as QEMU_LD_PREFIX for the ones the tests start
# themselves through binfmt_misc, rather than laid out once per emulator under
# /etc/qemu-binfmt: several targets share one emulator (armel and armhf share
# qemu-arm, mips and mipsr6 share qemu-mips), and a layout per emulator only
# holds while their loaders happen to have different names.
set(FRUITREPORT_TARGET
    ""
    CACHE STRING "The target of tables/targets.txt to build for")
set(fruitreport_target_from "FRUITREPORT_TARGET")
if(FRUITREPORT_TARGET STREQUAL "")
  if(NOT "$ENV{FRUITREPORT_TARGET}" STREQUAL "")
    set_property(CACHE FRUITREPORT_TARGET PROPERTY VALUE "$ENV{FRUITREPORT_TARGET}")
  elseif(NOT "$ENV{DEB_HOST_ARCH}" STREQUAL "")
    set_property(CACHE FRUITREPORT_TARGET PROPERTY VALUE "$ENV{DEB_HOST_ARCH}")
    set(fruitreport_target_from "DEB_HOST_ARCH")
  endif()
endif()
# try_compile reads this file again in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FRUITREPORT_TARGET)

include("${CMAKE_CURRENT_LIST_DIR}/TargetTable.cmake")
fruitreport_table_require("${FRUITREPORT_TARGET_TABLE}" "${FRUITREPORT_TARGET}"
                          FRUITREPORT_TARGET FRUITREPORT_TARGET)
if(fruitreport_target_from STREQUAL "DEB_HOST_ARCH"
   AND NOT FRUITREPORT_TARGET_SYSTEM STREQUAL "Linux")
  message(FATAL_ERROR "DEB_HOST_ARCH names Debian architectures; "
                      "${FRUITREPORT_TARGET} is none: set FRUITREPORT_TARGET.")
endif()
set(triplet "${FRUITREPORT_TARGET_TRIPLET}")
# A row whose test builds must link statically has it so unless the caller
# says otherwise.
if(FRUITREPORT_TARGET_LINK STREQUAL "static")
  set(FRUITREPORT_STATIC ON CACHE BOOL "Link fruitReport statically for a faster start")
endif()
set(runner "${FRUITREPORT_TARGET_RUNNER}")

set(CMAKE_SYSTEM_NAME "${FRUITREPORT_TARGET_SYSTEM}")
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${triplet}")
set(CMAKE_LIBRARY_ARCHITECTURE "${triplet}")

if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  # No g++ builds for WASI: Debian's clang does, with lld, wasi-libc and
  # libc++ for wasm32, all of it under its own names. CMake 3.25 does not
  # know WASI: Platform/WASI.cmake beside this file tells it.
  list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
  find_program(CMAKE_CXX_COMPILER NAMES clang++-19 clang++)
  find_program(CMAKE_C_COMPILER NAMES clang-19 clang)
  find_program(CMAKE_STRIP NAMES llvm-strip-19 llvm-strip)
  if(NOT CMAKE_CXX_COMPILER OR NOT CMAKE_STRIP)
    message(FATAL_ERROR "No clang++-19 or llvm-strip-19 found; setup/arch "
                        "${FRUITREPORT_TARGET} installs them.")
  endif()
  set(CMAKE_CXX_COMPILER_TARGET "${triplet}")
  set(CMAKE_C_COMPILER_TARGET "${triplet}")
  # A sysroot of the build's own, made of links to where Debian keeps the
  # target's headers and libraries: with /usr itself, clang also finds this
  # machine's own libc++ headers, which do not build for WASI. Made once, in
  # the top build directory; try_compile's projects are handed its path.
  if(NOT FRUITREPORT_WASI_SYSROOT)
    set(FRUITREPORT_WASI_SYSROOT "${CMAKE_BINARY_DIR}/wasi-sysroot")
    foreach(folder IN ITEMS include lib)
      file(MAKE_DIRECTORY "${FRUITREPORT_WASI_SYSROOT}/${folder}")
      file(CREATE_LINK "/usr/${folder}/${triplet}"
           "${FRUITREPORT_WASI_SYSROOT}/${folder}/${triplet}" SYMBOLIC)
    endforeach()
  endif()
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FRUITREPORT_WASI_SYSROOT)
  set(CMAKE_SYSROOT "${FRUITREPORT_WASI_SYSROOT}")
  # Debian's libc++abi for wasm32 has no exception support, so nothing may
  # need it, though fruitReport never throws.
  set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
  set(FRUITREPORT_TARGET_ROOT "${FRUITREPORT_WASI_SYSROOT}")
else()
  # MinGW-w64's -posix g++ is the one with C++11 threads.
  find_program(CMAKE_CXX_COMPILER NAMES "${triplet}-g++-posix" "${triplet}-g++"
                                        "${triplet}-g++-12")
  if(NOT CMAKE_CXX_COMPILER)
    message(FATAL_ERROR "No ${triplet}-g++ found; setup/arch "
                        "${FRUITREPORT_TARGET} installs it.")
  endif()
  # GoogleTest's project enables C as well.
  find_program(CMAKE_C_COMPILER NAMES "${triplet}-gcc-posix" "${triplet}-gcc"
                                      "${triplet}-gcc-12")
  if(CMAKE_SYSTEM_NAME STREQUAL Windows)
    find_program(CMAKE_RC_COMPILER NAMES "${triplet}-windres")
  endif()
  # Debian's cross packages keep the target's headers and libraries here.
  set(FRUITREPORT_TARGET_ROOT "/usr/${triplet}")
endif()

set(CMAKE_FIND_ROOT_PATH "${FRUITREPORT_TARGET_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# How the target's programs run here, for CTest and the tests:
#  CMAKE_CROSSCOMPILING_EMULATOR       the command that runs one of them
#  FRUITREPORT_TARGET_ENVIRONMENT      what a program the tests start needs
#                                      in its environment
#  FRUITREPORT_TARGET_STARTS_DIRECTLY  whether the tests' own children are
#                                      started by this machine's kernel
#  FRUITREPORT_RUNNER_SETUP            the command that readies the runner
#                                      for the user who builds, run when a
#                                      build with tests is configured
#  FRUITREPORT_RUNNER_START, _STOP     commands around a test run that keep
#                                      the runner up for all of it
set(FRUITREPORT_TARGET_ENVIRONMENT "")
set(FRUITREPORT_TARGET_STARTS_DIRECTLY ON)
set(FRUITREPORT_RUNNER_SETUP "")
set(FRUITREPORT_RUNNER_START "")
set(FRUITREPORT_RUNNER_STOP "")
if(runner MATCHES "^qemu-")
  find_program(qemu NAMES "${runner}")
  if(NOT qemu)
    message(FATAL_ERROR "No ${runner} found; setup/arch "
                        "${FRUITREPORT_TARGET} installs it.")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR "${qemu};-L;${FRUITREPORT_TARGET_ROOT}")
  set(FRUITREPORT_TARGET_ENVIRONMENT
      "QEMU_LD_PREFIX=${FRUITREPORT_TARGET_ROOT}")
elseif(runner STREQUAL "wine")
  find_program(wine NAMES wine)
  find_program(wineserver NAMES wineserver)
  if(NOT wine OR NOT wineserver)
    message(FATAL_ERROR "No wine found; setup/arch "
                        "${FRUITREPORT_TARGET} installs it.")
  endif()
  # The project's own prefix, which the build makes (cmake/WineRunner.cmake),
  # quiet and without the Mono and Gecko installers that a new prefix would
  # ask for.
  set(FRUITREPORT_WINEPREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/wine")
  cmake_path(NORMAL_PATH FRUITREPORT_WINEPREFIX)
  set(wine_environment "WINEPREFIX=${FRUITREPORT_WINEPREFIX}" "WINEDEBUG=-all"
                       "WINEDLLOVERRIDES=mscoree,mshtml=")
  # runners/wine-run tries once more where wine, loaded, fails to start a
  # program at all.
  cmake_path(SET wine_run NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../runners/wine-run")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_COMMAND};-E;env;${wine_environment};${wine_run};${wine}")
  # Programs started in wine are started by wine, whose server each one
  # otherwise pays seconds to bring up again: one server serves the whole
  # test run. It is kept up for 10 s after the last program ends, and no
  # longer, so that a run cut short (Ctrl-C skips runner.stop) leaves no
  # server behind for good. Between two tests the server waits only for
  # CTest to start the next one through cmake -E env and wine's loader: well
  # under a second on an idle machine, a few seconds on a loaded one. A gap
  # longer than the timeout costs time, not a result: the next test's wine
  # starts a server of its own.
  set(FRUITREPORT_TARGET_STARTS_DIRECTLY OFF)
  set(wine_runner
      "${CMAKE_COMMAND};-E;env;${wine_environment};${CMAKE_COMMAND};-P;${CMAKE_CURRENT_LIST_DIR}/WineRunner.cmake;--"
  )
  set(FRUITREPORT_RUNNER_SETUP "${wine_runner};prefix;${wine};${wineserver}")
  set(FRUITREPORT_RUNNER_START "${wine_runner};start;10;${wine};${wineserver}")
  set(FRUITREPORT_RUNNER_STOP "${wine_runner};stop;${wine};${wineserver}")
elseif(runner STREQUAL "node")
  find_program(node NAMES node)
  if(NOT node)
    message(FATAL_ERROR "No node found; setup/arch "
                        "${FRUITREPORT_TARGET} installs it.")
  endif()
  # The checkout's own runner; binfmt_misc has the copy that setup/arch
  # installed.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_CURRENT_LIST_DIR}/../runners/wasi-start")
  cmake_path(NORMAL_PATH CMAKE_CROSSCOMPILING_EMULATOR)
endif()
