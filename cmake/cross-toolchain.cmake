# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Cross-builds for the row of tables/targets.txt named by FRUITREPORT_TARGET
# (cache, then environment; or DEB_HOST_ARCH for Linux, as Debian's tools set
# it): its compiler, its headers and libraries, what runs its programs here.
# docs/targets.md tells each kind of target.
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
set(runner "${FRUITREPORT_TARGET_RUNNER}")
# A row whose test builds must link statically has it so unless the caller
# says otherwise.
if(FRUITREPORT_TARGET_LINK STREQUAL "static")
  set(FRUITREPORT_STATIC ON CACHE BOOL "Link fruitReport statically for a faster start")
endif()

set(CMAKE_SYSTEM_NAME "${FRUITREPORT_TARGET_SYSTEM}")
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${triplet}")
set(CMAKE_LIBRARY_ARCHITECTURE "${triplet}")

# Finds the first of NAMES into VARIABLE, or stops configuring.
macro(fruitreport_find variable)
  find_program(${variable} NAMES ${ARGN})
  if(NOT ${variable})
    string(REPLACE ";" " or " _fruitreport_names "${ARGN}")
    message(FATAL_ERROR "No ${_fruitreport_names} found; setup/arch "
                        "${FRUITREPORT_TARGET} installs it.")
  endif()
endmacro()

if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  # Debian's clang, lld, wasi-libc and libc++ build for WASI, which
  # Platform/WASI.cmake beside this file tells CMake 3.25 of.
  list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
  fruitreport_find(CMAKE_CXX_COMPILER clang++-19 clang++)
  fruitreport_find(CMAKE_STRIP llvm-strip-19 llvm-strip)
  set(CMAKE_CXX_COMPILER_TARGET "${triplet}")
  # A sysroot of links to Debian's target folders (docs/targets.md), made
  # once, in the top build directory.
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
  # Debian's libc++abi for wasm32 has no exception support.
  set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
  set(target_root "${FRUITREPORT_WASI_SYSROOT}")
else()
  # MinGW-w64's -posix g++ is the one with C++11 threads.
  fruitreport_find(CMAKE_CXX_COMPILER "${triplet}-g++-posix" "${triplet}-g++"
                   "${triplet}-g++-12")
  # GoogleTest's project enables C as well.
  find_program(CMAKE_C_COMPILER NAMES "${triplet}-gcc-posix" "${triplet}-gcc"
                                      "${triplet}-gcc-12")
  if(CMAKE_SYSTEM_NAME STREQUAL Windows)
    find_program(CMAKE_RC_COMPILER NAMES "${triplet}-windres")
  endif()
  # Debian's cross packages keep the target's headers and libraries here.
  set(target_root "/usr/${triplet}")
endif()

set(CMAKE_FIND_ROOT_PATH "${target_root}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# How the target's programs run here, for CTest, the tests and
# cmake/TargetRuns.cmake: the command, a started program's environment,
# whether the kernel starts them, and the commands that ready the runner (at
# configure time) and keep it up around a test run.
# Only tests run the target's programs: a build with none (BUILD_TESTING
# off, as the release's and a package's without its check are) needs no
# runner, nor looks for one a clean build system lacks; its try_compile
# projects are told so too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BUILD_TESTING)
if(DEFINED BUILD_TESTING AND NOT BUILD_TESTING)
  set(runner "")
endif()
set(FRUITREPORT_TARGET_ENVIRONMENT "")
set(FRUITREPORT_TARGET_STARTS_DIRECTLY ON)
set(FRUITREPORT_RUNNER_SETUP "")
set(FRUITREPORT_RUNNER_START "")
set(FRUITREPORT_RUNNER_STOP "")
if(runner MATCHES "^qemu-")
  # The target's root goes to qemu itself, not into a layout under
  # /etc/qemu-binfmt: targets share emulators (armel and armhf, qemu-arm),
  # and one layout per emulator holds only while their loaders' names differ.
  fruitreport_find(qemu "${runner}")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${qemu};-L;${target_root}")
  set(FRUITREPORT_TARGET_ENVIRONMENT "QEMU_LD_PREFIX=${target_root}")
elseif(runner STREQUAL "wine")
  fruitreport_find(wine wine)
  fruitreport_find(wineserver wineserver)
  # The project's one prefix, which cmake/WineRunner.cmake makes.
  set(FRUITREPORT_WINEPREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/wine")
  cmake_path(NORMAL_PATH FRUITREPORT_WINEPREFIX)
  set(wine_environment "WINEPREFIX=${FRUITREPORT_WINEPREFIX}" "WINEDEBUG=-all"
                       "WINEDLLOVERRIDES=mscoree,mshtml=")
  # runners/wine-run tries once more where wine, loaded, fails to start a
  # program at all.
  cmake_path(SET wine_run NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../runners/wine-run")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_COMMAND};-E;env;${wine_environment};${wine_run};${wine}")
  # Programs in wine are started by wine, not the kernel. One wineserver
  # serves a whole test run (docs/targets.md, "Windows").
  set(FRUITREPORT_TARGET_STARTS_DIRECTLY OFF)
  set(wine_runner
      "${CMAKE_COMMAND};-E;env;${wine_environment};${CMAKE_COMMAND};-P;${CMAKE_CURRENT_LIST_DIR}/WineRunner.cmake;--"
  )
  set(FRUITREPORT_RUNNER_SETUP "${wine_runner};prefix;${wine};${wineserver}")
  set(FRUITREPORT_RUNNER_START "${wine_runner};start;10;${wine};${wineserver}")
  set(FRUITREPORT_RUNNER_STOP "${wine_runner};stop;${wine};${wineserver}")
elseif(runner STREQUAL "node")
  fruitreport_find(node node)
  # The checkout's own runner; binfmt_misc has the copy setup/arch installed.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_CURRENT_LIST_DIR}/../runners/wasi-start")
  cmake_path(NORMAL_PATH CMAKE_CROSSCOMPILING_EMULATOR)
endif()
