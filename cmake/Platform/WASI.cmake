# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# What CMake needs to know of WASI, which CMake 3.25 does not know itself;
# cross-toolchain.cmake puts this folder on CMAKE_MODULE_PATH for a WASI
# target. Its programs are WebAssembly modules, named so, that link
# statically: WASI (preview 1) has no shared libraries.
set(WASI 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
