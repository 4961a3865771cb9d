# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Hardening as Debian's hardening=+all builds a program: stack protector,
# stack clash protection, _FORTIFY_SOURCE where the build optimises,
# control-flow protection where the target has it, PIE for dynamic ELF
# executables, read-only relocations bound at start-up, a stack that is not
# executable (g++ for hppa and MIPS marks it so by default, which the program
# has no use for), and, for a Windows program, ASLR (high-entropy where it is
# 64-bit) and DEP.
#
# Each flag is tried once, at configure time, on top of those already taken,
# on a program with a large stack frame and a fortifiable copy, compiled and
# linked as ours are. It is taken only if that succeeds without a single
# warning: some targets' g++ only warn that they ignore a flag (which a
# -Werror build then trips over), some need a flag at link time too (the
# stack protector needs libssp on MinGW-w64), and some crash on a flag for a
# large frame (stack clash protection on x86_64 MinGW-w64). The ELF-only and
# PE-only linker flags drop out the same way.
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

option(FRUITREPORT_HARDEN "Build with Debian's hardening flags" ON)

set(fruitreport_hardening_compile_options "")
set(fruitreport_hardening_link_options "")

set(hardening_probe
    "#include <cstring>
static char copied[32];
int main(int argc, char **argv) {
  char large[20000];
  std::strcpy(large, argc > 1 ? argv[1] : \"\");
  std::strcpy(copied, large);
  return copied[0];
}")

# Tries flags (given after COMPILE and LINK; a code generation flag is given
# for both, as the link may need it too) on top of those already taken and
# appends them to the lists above if they build the probe cleanly.
function(fruitreport_try_hardening name)
  cmake_parse_arguments(PARSE_ARGV 1 try "" "" "COMPILE;LINK")
  string(MAKE_C_IDENTIFIER "FRUITREPORT_HARDENING_${name}" result)
  set(CMAKE_REQUIRED_QUIET ON)
  list(JOIN fruitreport_hardening_compile_options " " taken)
  list(JOIN try_COMPILE " " trying)
  set(CMAKE_REQUIRED_FLAGS "-O2 -Werror ${taken} ${trying}")
  set(CMAKE_REQUIRED_LINK_OPTIONS ${fruitreport_hardening_link_options}
                                  ${try_LINK})
  if(NOT CMAKE_SYSTEM_NAME STREQUAL Darwin)
    list(APPEND CMAKE_REQUIRED_LINK_OPTIONS -Wl,--fatal-warnings)
  endif()
  check_cxx_source_compiles("${hardening_probe}" ${result})
  if(${result})
    message(STATUS "Hardening: ${name}: taken")
    set(fruitreport_hardening_compile_options
        ${fruitreport_hardening_compile_options} ${try_COMPILE}
        PARENT_SCOPE)
    set(fruitreport_hardening_link_options
        ${fruitreport_hardening_link_options} ${try_LINK} PARENT_SCOPE)
  else()
    message(STATUS "Hardening: ${name}: not for this target")
  endif()
endfunction()

if(FRUITREPORT_HARDEN)
  foreach(flag -fstack-protector-strong -fstack-clash-protection
               -fcf-protection)
    fruitreport_try_hardening(${flag} COMPILE ${flag} LINK ${flag})
  endforeach()
  foreach(flag -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack -Wl,--dynamicbase
               -Wl,--nxcompat -Wl,--high-entropy-va)
    fruitreport_try_hardening(${flag} LINK ${flag})
  endforeach()
  # Fortification needs the optimiser; without it glibc warns and does
  # nothing. It is tried with -O2, last, and applied where the build
  # optimises.
  fruitreport_try_hardening(_FORTIFY_SOURCE COMPILE -U_FORTIFY_SOURCE
                            -D_FORTIFY_SOURCE=2)
  if(FRUITREPORT_HARDENING__FORTIFY_SOURCE)
    list(REMOVE_ITEM fruitreport_hardening_compile_options -U_FORTIFY_SOURCE
         -D_FORTIFY_SOURCE=2)
    list(
      APPEND
      fruitreport_hardening_compile_options
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    )
  endif()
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
