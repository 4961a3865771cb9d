# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Cross-builds for the Debian architecture named in the environment variable
# DEB_HOST_ARCH, with Debian's cross g++ for it, and runs the target's binaries
# through its qemu-user emulator. The architectures, their triplets and
# emulators are listed in DebianArchitectures.txt beside this file;
# tools/setup-arch installs what they need.
set(FRUITREPORT_DEB_HOST_ARCH "$ENV{DEB_HOST_ARCH}")

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/DebianArchitectures.txt" rows
     REGEX "^[a-z]")
set(known "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(GET fields 0 name)
  list(APPEND known "${name}")
  if(name STREQUAL FRUITREPORT_DEB_HOST_ARCH)
    list(GET fields 1 triplet)
    list(GET fields 2 emulator)
  endif()
endforeach()
if(NOT DEFINED triplet)
  list(JOIN known " " known)
  message(
    FATAL_ERROR
      "DEB_HOST_ARCH is \"${FRUITREPORT_DEB_HOST_ARCH}\"; set it to one of the "
      "Debian architectures this project is built for: ${known}")
endif()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${triplet}")
set(CMAKE_LIBRARY_ARCHITECTURE "${triplet}")

find_program(CMAKE_CXX_COMPILER NAMES "${triplet}-g++" "${triplet}-g++-12")
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "No ${triplet}-g++ found; tools/setup-arch "
                      "${FRUITREPORT_DEB_HOST_ARCH} installs it.")
endif()

# Debian's cross packages keep the target's headers and libraries here.
set(CMAKE_FIND_ROOT_PATH "/usr/${triplet}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT emulator STREQUAL "-")
  find_program(CMAKE_CROSSCOMPILING_EMULATOR NAMES "qemu-${emulator}")
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "No qemu-${emulator} found; tools/setup-arch "
                        "${FRUITREPORT_DEB_HOST_ARCH} installs it.")
  endif()
endif()
