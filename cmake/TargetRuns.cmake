# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Checks at configure time, before anything is built, that the target's
# programs run here as the tests run them: a tiny one must print the row's
# pointer width through the emulator and, where the kernel starts them,
# directly. The runner is readied first.
set(probe "${PROJECT_BINARY_DIR}/target-runs/probe${CMAKE_EXECUTABLE_SUFFIX}")
set(probe_link_options "")
if(FRUITREPORT_LINK_STATIC)
  set(probe_link_options -static)
endif()
try_compile(
  probe_built SOURCE_FROM_CONTENT probe.cpp
  "#include <cstdio>
int main() { std::printf(\"%u\\n\", static_cast<unsigned>(sizeof(void *))); }
"
  NO_CACHE
  LINK_OPTIONS ${probe_link_options}
  COPY_FILE "${probe}"
  OUTPUT_VARIABLE probe_log)
if(NOT probe_built)
  message(FATAL_ERROR "A tiny program for ${FRUITREPORT_TARGET} does not build:\n"
                      "${probe_log}")
endif()

function(fruitreport_run_probe how)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${FRUITREPORT_TARGET_ENVIRONMENT} ${ARGN}
            "${probe}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE printed
    ERROR_VARIABLE complaint
    TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "A tiny program built for ${FRUITREPORT_TARGET} does "
                        "not run ${how} (status ${status}) ${complaint}")
  endif()
  string(STRIP "${printed}" printed)
  if(NOT printed STREQUAL FRUITREPORT_TARGET_POINTER)
    message(FATAL_ERROR "A program built for ${FRUITREPORT_TARGET} has "
                        "${printed}-byte pointers; tables/targets.txt says "
                        "${FRUITREPORT_TARGET_POINTER}.")
  endif()
endfunction()

if(FRUITREPORT_RUNNER_SETUP)
  execute_process(COMMAND ${FRUITREPORT_RUNNER_SETUP} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The runner of ${FRUITREPORT_TARGET} could not be "
                        "readied (status ${status}); see above.")
  endif()
endif()
if(CMAKE_CROSSCOMPILING_EMULATOR)
  fruitreport_run_probe(
    "under ${CMAKE_CROSSCOMPILING_EMULATOR}: its C library or the emulator is broken"
    ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
if(FRUITREPORT_TARGET_STARTS_DIRECTLY)
  fruitreport_run_probe(
    "when started directly: this machine's kernel does not run it, nor hand it \
to an emulator through binfmt_misc (setup/arch ${FRUITREPORT_TARGET} \
registers one)")
endif()
