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
#
# Each kind of hardening has a short name, which tables/targets.txt's
# hardening column and the build's hardening.txt use:
#   ssp      -fstack-protector-strong
#   clash    -fstack-clash-protection
#   cfp      -fcf-protection
#   relro    -Wl,-z,relro
#   now      -Wl,-z,now
#   noexec   -Wl,-z,noexecstack
#   aslr     -Wl,--dynamicbase
#   dep      -Wl,--nxcompat
#   hiva     -Wl,--high-entropy-va
#   fortify  _FORTIFY_SOURCE: -D_FORTIFY_SOURCE=2, or the caller's or the
#            compiler's own
#   pie      a position-independent executable, for a dynamic program (a
#            static one is a plain static link, below)
# A build that knows its row of tables/targets.txt (FRUITREPORT_TARGET_FOUND,
# from the cross toolchain, or the row of this machine's own compiler) must
# take every kind the row's hardening column names: a probe that fails for
# one of them stops configuring with the compiler's reason, where it would
# otherwise only say so and leave the flag out. With no row, or a row of
# "-", every flag is taken where it builds, as above, and left out where it
# does not.
#
# What the program was built with is written to hardening.txt in the build
# directory (hardening-CONFIG.txt for each configuration of a multi-config
# generator), one kind a line: its short name, then its flags. It is the
# build's own account, for scripts (tools/release checks it against the row),
# and says only what applies to the program in that configuration:
# _FORTIFY_SOURCE only where it is defined for it, PIE only where the program
# is position independent.
include(CheckPIESupported)

option(FRUITREPORT_HARDEN "Build with Debian's hardening flags" ON)

set(fruitreport_hardening_names
    ssp clash cfp relro now noexec aslr dep hiva fortify pie)

# What the build's row requires, if it knows its row: FRUITREPORT_HARDENING_
# REQUIRED lists short names, and FRUITREPORT_HARDENING_ROW says whose they
# are, for the messages.
set(FRUITREPORT_HARDENING_REQUIRED "")
set(FRUITREPORT_HARDENING_ROW "")
if(FRUITREPORT_TARGET_FOUND AND DEFINED FRUITREPORT_TARGET_HARDENING)
  set(FRUITREPORT_HARDENING_ROW
      "tables/targets.txt's row ${FRUITREPORT_TARGET_NAME}")
  if(NOT FRUITREPORT_TARGET_HARDENING STREQUAL "-")
    string(REPLACE "," ";" FRUITREPORT_HARDENING_REQUIRED
                   "${FRUITREPORT_TARGET_HARDENING}")
  endif()
  foreach(name IN LISTS FRUITREPORT_HARDENING_REQUIRED)
    if(NOT name IN_LIST fruitreport_hardening_names)
      list(JOIN fruitreport_hardening_names ", " known)
      message(FATAL_ERROR "${FRUITREPORT_HARDENING_ROW} requires hardening "
                          "\"${name}\", which is none of: ${known}")
    endif()
  endforeach()
endif()

set(fruitreport_hardening_compile_options "")
set(fruitreport_hardening_link_options "")
set(fruitreport_hardening_fortify "")
# The kinds taken, as "NAME FLAGS" lines for hardening.txt, the ones that
# apply in every configuration.
set(fruitreport_hardening_taken "")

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
  if(reason STREQUAL "")
    # Nothing that names an error: all it said, so that none of it is lost.
    string(STRIP "${output}" reason)
  endif()
  set(${variable} "${reason}" PARENT_SCOPE)
endfunction()

# Tries flags (given after COMPILE and LINK; a code generation flag is given
# for both, as the link may need it too) on top of those already taken, once
# for the build directory, and appends them to the lists above if they build
# the probe cleanly. SHORT is the kind's short name: where the row requires
# it, a probe that fails stops configuring.
function(fruitreport_try_hardening name short)
  cmake_parse_arguments(PARSE_ARGV 2 try "" "" "COMPILE;LINK")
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
    set(flags ${try_COMPILE} ${try_LINK})
    list(REMOVE_DUPLICATES flags)
    list(JOIN flags " " flags)
    set(fruitreport_hardening_taken ${fruitreport_hardening_taken}
                                    "${short} ${flags}" PARENT_SCOPE)
  elseif(short IN_LIST FRUITREPORT_HARDENING_REQUIRED)
    message(FATAL_ERROR "Hardening: ${name} (${short}) does not build here, "
                        "and ${FRUITREPORT_HARDENING_ROW} requires it. The "
                        "compiler said: "
                        "${FRUITREPORT_HARDENING_REASON_${result}}")
  else()
    message(STATUS "Hardening: ${name}: not for this target: "
                   "${FRUITREPORT_HARDENING_REASON_${result}}")
  endif()
endfunction()

# The fact hardening.txt gives of a _FORTIFY_SOURCE in the caller's FLAGS (the
# setting named SETTING): "fortify", the last definition and who set it, or
# "" where its last word undefines it or sets it to 0. There, if the row
# requires fortifying, configuring stops: the caller's flag stays as it is.
function(fruitreport_fortify_fact flags setting variable)
  string(REGEX MATCHALL "-[DU][ \t]*_FORTIFY_SOURCE(=[^ \t]*)?" words
               "${flags}")
  set(last "_FORTIFY_SOURCE")
  if(words)
    list(GET words -1 last)
  endif()
  if(last MATCHES "^-U" OR last MATCHES "=0*$")
    set(${variable} "" PARENT_SCOPE)
    if("fortify" IN_LIST FRUITREPORT_HARDENING_REQUIRED)
      message(FATAL_ERROR "Hardening: ${setting} turns _FORTIFY_SOURCE off "
                          "(${last}), and ${FRUITREPORT_HARDENING_ROW} "
                          "requires it (fortify).")
    endif()
  else()
    set(${variable} "fortify ${last} (as ${setting} sets it)" PARENT_SCOPE)
  endif()
endfunction()

set(fruitreport_hardening_fortify_facts "")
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
  # Code generation flags, for the compile and the link; then link flags
  # (-Wl,...), for the link alone.
  foreach(
    pair
    ssp=-fstack-protector-strong clash=-fstack-clash-protection
    cfp=-fcf-protection relro=-Wl,-z,relro now=-Wl,-z,now
    noexec=-Wl,-z,noexecstack aslr=-Wl,--dynamicbase dep=-Wl,--nxcompat
    hiva=-Wl,--high-entropy-va)
    string(REGEX MATCH "^([a-z]+)=(.*)$" pair "${pair}")
    set(short "${CMAKE_MATCH_1}")
    set(flag "${CMAKE_MATCH_2}")
    set(compile "")
    if(NOT flag MATCHES "^-Wl,")
      set(compile COMPILE ${flag})
    endif()
    fruitreport_try_hardening(${flag} ${short} ${compile} LINK ${flag})
  endforeach()

  # Where _FORTIFY_SOURCE is set already, and for which configurations it is
  # ours to set. A setting of the caller's counts as fortifying unless the
  # last word on it undefines it or sets it to 0.
  set(fortify_set_by "")
  if(CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    set(fortify_set_by "CMAKE_CXX_FLAGS")
    fruitreport_fortify_fact("${CMAKE_CXX_FLAGS}" CMAKE_CXX_FLAGS fact)
    if(fact)
      list(APPEND fruitreport_hardening_taken "${fact}")
    endif()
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
      list(APPEND fruitreport_hardening_taken
           "fortify (the compiler's own _FORTIFY_SOURCE)")
    endif()
  endif()
  set(fortify_configs "")
  if(NOT fortify_set_by)
    foreach(config Release RelWithDebInfo MinSizeRel)
      string(TOUPPER "${config}" upper)
      if(CMAKE_CXX_FLAGS_${upper} MATCHES "_FORTIFY_SOURCE")
        list(APPEND fortify_set_by "CMAKE_CXX_FLAGS_${upper}")
        fruitreport_fortify_fact("${CMAKE_CXX_FLAGS_${upper}}"
                                 "CMAKE_CXX_FLAGS_${upper}" fact)
        if(fact)
          string(APPEND fruitreport_hardening_fortify_facts
                 "$<$<CONFIG:${config}>:${fact}\n>")
        endif()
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
    set(taken_before ${fruitreport_hardening_taken})
    fruitreport_try_hardening(_FORTIFY_SOURCE fortify
                              COMPILE -D_FORTIFY_SOURCE=2)
    set(fruitreport_hardening_compile_options ${before})
    set(fruitreport_hardening_taken ${taken_before})
    if(FRUITREPORT_HARDENING__FORTIFY_SOURCE)
      list(JOIN fortify_configs "," configs)
      set(fruitreport_hardening_fortify
          "$<$<CONFIG:${configs}>:-D_FORTIFY_SOURCE=2>")
      string(APPEND fruitreport_hardening_fortify_facts
             "$<$<CONFIG:${configs}>:fortify -D_FORTIFY_SOURCE=2\n>")
    endif()
  endif()

  check_pie_supported(OUTPUT_VARIABLE said LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED AND NOT said STREQUAL "")
    fruitreport_hardening_reason("${said}" reason)
    set(FRUITREPORT_HARDENING_PIE_REASON
        "${reason}"
        CACHE INTERNAL "Why a dynamic program is not made position independent")
  endif()
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(STATUS "Hardening: PIE: taken for a dynamic program")
  else()
    message(STATUS "Hardening: PIE: not for this target: "
                   "${FRUITREPORT_HARDENING_PIE_REASON}")
  endif()
elseif(FRUITREPORT_HARDENING_REQUIRED)
  message(WARNING "FRUITREPORT_HARDEN is off, so the program is built "
                  "without the hardening ${FRUITREPORT_HARDENING_ROW} "
                  "requires; tools/release will not ship it.")
endif()

# Applies the flags above to a target. A dynamic executable is also made
# position independent; a static one stays a plain static link, since a
# static-pie one costs half as much start-up again for its self-relocation.
# A dynamic one that cannot be where the row requires it stops configuring.
function(fruitreport_harden target)
  if(NOT FRUITREPORT_HARDEN)
    return()
  endif()
  target_compile_options(
    ${target} PRIVATE ${fruitreport_hardening_compile_options}
                      ${fruitreport_hardening_fortify})
  target_link_options(${target} PRIVATE ${fruitreport_hardening_link_options})
  get_target_property(link_options ${target} LINK_OPTIONS)
  if(NOT "-static" IN_LIST link_options)
    if(CMAKE_CXX_LINK_PIE_SUPPORTED)
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    elseif("pie" IN_LIST FRUITREPORT_HARDENING_REQUIRED)
      message(FATAL_ERROR "Hardening: ${target} is linked dynamically, but "
                          "not as a position-independent executable here, "
                          "and ${FRUITREPORT_HARDENING_ROW} requires it "
                          "(pie). The compiler said: "
                          "${FRUITREPORT_HARDENING_PIE_REASON}")
    endif()
  endif()
endfunction()

# Writes what TARGET is built with to hardening.txt in the build directory
# (hardening-CONFIG.txt for each configuration of a multi-config generator),
# as the header above says.
function(fruitreport_hardening_facts target)
  string(CONCAT facts
         "# What ${target} is built with, as cmake/Hardening.cmake says: "
         "a short\n# name, then its flags, one a line.\n")
  if(FRUITREPORT_HARDEN)
    list(JOIN fruitreport_hardening_taken "\n" taken)
    if(NOT taken STREQUAL "")
      string(APPEND taken "\n")
    endif()
    set(pie_flags ${CMAKE_CXX_COMPILE_OPTIONS_PIE} ${CMAKE_CXX_LINK_OPTIONS_PIE})
    list(REMOVE_DUPLICATES pie_flags)
    list(JOIN pie_flags " " pie_flags)
    string(
      APPEND facts "${taken}${fruitreport_hardening_fortify_facts}"
      "$<$<BOOL:$<TARGET_PROPERTY:${target},POSITION_INDEPENDENT_CODE>>:"
      "pie ${pie_flags}\n>")
  else()
    string(APPEND facts "# None: FRUITREPORT_HARDEN is off.\n")
  endif()
  get_property(multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi)
    set(output "${PROJECT_BINARY_DIR}/hardening-$<CONFIG>.txt")
  else()
    set(output "${PROJECT_BINARY_DIR}/hardening.txt")
  endif()
  file(GENERATE OUTPUT "${output}" CONTENT "${facts}")
endfunction()
