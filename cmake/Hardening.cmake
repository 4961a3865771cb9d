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
# The probe is a program with a large stack frame and a fortifiable copy,
# compiled and linked as ours are (with the caller's flags) and with -O2,
# -Werror and, where the linker has it, --fatal-warnings. It must first build
# cleanly with no hardening flag at all: a compiler that warns on every file
# would otherwise fail every probe and leave the build silently unhardened,
# so configuring stops there with the compiler's own words. Then each flag is
# tried once, on that baseline and the flags already taken (each of which
# built it), and taken if the probe still builds without a single warning; a
# flag is left out only where it alone breaks a probe that built. Some
# targets' g++ only warn that they ignore a flag (which a -Werror build then
# trips over), some need a flag at link time too (the stack protector needs
# libssp on MinGW-w64, which fortification then uses), and some crash on a
# flag for a large frame (stack clash protection on x86_64 MinGW-w64). The
# ELF-only and PE-only linker flags drop out the same way.
#
# _FORTIFY_SOURCE is the caller's where the caller's flags (CMAKE_CXX_FLAGS
# or a configuration's own) or the compiler already define it: a level set
# there (3, say) is never lowered. Otherwise -D_FORTIFY_SOURCE=2 is added
# where the build optimises, since glibc fortifies nothing without the
# optimiser and warns on every file.
include(CheckPIESupported)

option(FRUITREPORT_HARDEN "Build with Debian's hardening flags" ON)

set(fruitreport_hardening_compile_options "")
set(fruitreport_hardening_link_options "")
set(fruitreport_hardening_fortify "")

set(hardening_probe
    "#include <cstring>
static char copied[32];
int main(int argc, char **argv) {
  char large[20000];
  std::strcpy(large, argc > 1 ? argv[1] : \"\");
  std::strcpy(copied, large);
  return copied[0];
}")

# Builds the probe with the given flags after COMPILE and LINK on top of the
# baseline's; sets RESULT, and OUTPUT to what the compiler and linker said.
function(fruitreport_hardening_build result output)
  cmake_parse_arguments(PARSE_ARGV 2 build "" "" "COMPILE;LINK")
  set(link ${build_LINK})
  if(NOT CMAKE_SYSTEM_NAME STREQUAL Darwin)
    list(APPEND link -Wl,--fatal-warnings)
  endif()
  try_compile(
    built SOURCE_FROM_CONTENT hardening.cpp "${hardening_probe}" NO_CACHE
    COMPILE_DEFINITIONS -O2 -Werror ${build_COMPILE}
    LINK_OPTIONS ${link}
    OUTPUT_VARIABLE said)
  set(${result} ${built} PARENT_SCOPE)
  set(${output} "${said}" PARENT_SCOPE)
endfunction()

# The first line in which the compiler or linker says what went wrong.
function(fruitreport_hardening_reason output variable)
  set(reason "")
  string(REGEX MATCH "[^\n]*(error: |warning: |unrecognized|unknown)[^\n]*"
               reason "${output}")
  string(STRIP "${reason}" reason)
  set(${variable} "${reason}" PARENT_SCOPE)
endfunction()

# Tries flags (given after COMPILE and LINK; a code generation flag is given
# for both, as the link may need it too) on top of those already taken, once
# for the build directory, and appends them to the lists above if they build
# the probe cleanly.
function(fruitreport_try_hardening name)
  cmake_parse_arguments(PARSE_ARGV 1 try "" "" "COMPILE;LINK")
  string(MAKE_C_IDENTIFIER "FRUITREPORT_HARDENING_${name}" result)
  if(NOT DEFINED CACHE{${result}})
    fruitreport_hardening_build(
      built said COMPILE ${fruitreport_hardening_compile_options}
      ${try_COMPILE} LINK ${fruitreport_hardening_link_options} ${try_LINK})
    set(${result}
        ${built}
        CACHE INTERNAL "Whether the hardening flag ${name} builds cleanly")
    if(NOT built)
      fruitreport_hardening_reason("${said}" reason)
      set(FRUITREPORT_HARDENING_REASON_${result}
          "${reason}"
          CACHE INTERNAL "Why the hardening flag ${name} is not taken")
    endif()
  endif()
  if(${result})
    message(STATUS "Hardening: ${name}: taken")
    set(fruitreport_hardening_compile_options
        ${fruitreport_hardening_compile_options} ${try_COMPILE}
        PARENT_SCOPE)
    set(fruitreport_hardening_link_options
        ${fruitreport_hardening_link_options} ${try_LINK} PARENT_SCOPE)
  else()
    message(STATUS "Hardening: ${name}: not for this target: "
                   "${FRUITREPORT_HARDENING_REASON_${result}}")
  endif()
endfunction()

if(FRUITREPORT_HARDEN)
  fruitreport_hardening_build(built said)
  if(NOT built)
    message(
      FATAL_ERROR
        "Hardening: a plain program does not build cleanly with this "
        "compiler and these flags (with -O2 -Werror), so no hardening flag "
        "can be tried. Configuring stops rather than build without "
        "hardening; fix the compiler or the flags, or turn FRUITREPORT_HARDEN "
        "off. The compiler said:\n${said}")
  endif()
  foreach(flag -fstack-protector-strong -fstack-clash-protection
               -fcf-protection)
    fruitreport_try_hardening(${flag} COMPILE ${flag} LINK ${flag})
  endforeach()
  foreach(flag -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack -Wl,--dynamicbase
               -Wl,--nxcompat -Wl,--high-entropy-va)
    fruitreport_try_hardening(${flag} LINK ${flag})
  endforeach()

  # Where _FORTIFY_SOURCE is set already, and for which configurations it is
  # ours to set.
  set(fortify_set_by "")
  if(CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    set(fortify_set_by "CMAKE_CXX_FLAGS")
  else()
    if(NOT DEFINED CACHE{FRUITREPORT_COMPILER_FORTIFIES})
      try_compile(
        undefined SOURCE_FROM_CONTENT fortify.cpp
        "#ifdef _FORTIFY_SOURCE
#error the compiler defines _FORTIFY_SOURCE
#endif
int main() { return 0; }"
        NO_CACHE
        COMPILE_DEFINITIONS -O2)
      if(undefined)
        set(fortifies OFF)
      else()
        set(fortifies ON)
      endif()
      set(FRUITREPORT_COMPILER_FORTIFIES
          ${fortifies}
          CACHE INTERNAL "Whether the compiler defines _FORTIFY_SOURCE itself")
    endif()
    if(FRUITREPORT_COMPILER_FORTIFIES)
      set(fortify_set_by "the compiler")
    endif()
  endif()
  set(fortify_configs "")
  if(NOT fortify_set_by)
    foreach(config Release RelWithDebInfo MinSizeRel)
      string(TOUPPER "${config}" upper)
      if(CMAKE_CXX_FLAGS_${upper} MATCHES "_FORTIFY_SOURCE")
        list(APPEND fortify_set_by "CMAKE_CXX_FLAGS_${upper}")
      else()
        list(APPEND fortify_configs ${config})
      endif()
    endforeach()
  endif()
  if(fortify_set_by)
    list(JOIN fortify_set_by ", " by)
    message(STATUS "Hardening: _FORTIFY_SOURCE: as ${by} set it")
  endif()
  if(fortify_configs)
    # Tried last, on top of the others, then kept apart from them, as it
    # applies to the optimised configurations only.
    set(before ${fruitreport_hardening_compile_options})
    fruitreport_try_hardening(_FORTIFY_SOURCE COMPILE -D_FORTIFY_SOURCE=2)
    set(fruitreport_hardening_compile_options ${before})
    if(FRUITREPORT_HARDENING__FORTIFY_SOURCE)
      list(JOIN fortify_configs "," configs)
      set(fruitreport_hardening_fortify
          "$<$<CONFIG:${configs}>:-D_FORTIFY_SOURCE=2>")
    endif()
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
  target_compile_options(
    ${target} PRIVATE ${fruitreport_hardening_compile_options}
                      ${fruitreport_hardening_fortify})
  target_link_options(${target} PRIVATE ${fruitreport_hardening_link_options})
  get_target_property(link_options ${target} LINK_OPTIONS)
  if(NOT "-static" IN_LIST link_options AND CMAKE_CXX_LINK_PIE_SUPPORTED)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
endfunction()
