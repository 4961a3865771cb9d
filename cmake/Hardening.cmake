# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Hardening as Debian's hardening=+all builds a program: stack protector,
# stack clash protection, _FORTIFY_SOURCE where the build optimises,
# control-flow protection where the target has it, PIE for dynamic
# executables, and read-only relocations bound at start-up. Each flag is
# checked against this compiler and linker once, at configure time, and left
# out where they do not take it (-fcf-protection exists on x86 only).
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

option(FRUITREPORT_HARDEN "Build with Debian's hardening flags" ON)

set(fruitreport_hardening_compile_options "")
set(fruitreport_hardening_link_options "")
if(FRUITREPORT_HARDEN)
  foreach(flag -fstack-protector-strong -fstack-clash-protection
               -fcf-protection)
    string(MAKE_C_IDENTIFIER "FRUITREPORT_CXX_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      list(APPEND fruitreport_hardening_compile_options ${flag})
    endif()
  endforeach()
  # Fortification needs the optimiser; without it glibc warns and does nothing.
  list(
    APPEND
    fruitreport_hardening_compile_options
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
  )
  foreach(flag -Wl,-z,relro -Wl,-z,now)
    string(MAKE_C_IDENTIFIER "FRUITREPORT_LINKER_HAS${flag}" supported)
    check_linker_flag(CXX ${flag} ${supported})
    if(${supported})
      list(APPEND fruitreport_hardening_link_options ${flag})
    endif()
  endforeach()
  check_pie_supported(LANGUAGES CXX)
endif()

# Applies the flags above to a target. A dynamic executable is also made
# position independent; a static one stays a plain static link, since a
# static-pie one costs half as much start-up again for its self-relocation.
function(fruitreport_harden target)
  if(NOT FRUITREPORT_HARDEN)
    return()
  endif()
  target_compile_options(${target} PRIVATE ${fruitreport_hardening_compile_options})
  target_link_options(${target} PRIVATE ${fruitreport_hardening_link_options})
  get_target_property(link_options ${target} LINK_OPTIONS)
  if(NOT "-static" IN_LIST link_options AND CMAKE_CXX_LINK_PIE_SUPPORTED)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
endfunction()
