# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# fruitreport_node, which declares one node of the pipeline's graph as a
# CTest test (pipeline/CMakeLists.txt says how a node is read): apart, so
# that the graph's self-test (selftests/pipeline) declares its planted nodes
# as the graph does. A node holding wine has its temporary folder under
# build/, where checks/wine-left looks for what wine's users leave.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/wine-tmp")

# A node: NEEDS and RESOURCES are lists ("-" or "" for none), COMMAND runs
# in the folder the variable checkout names, a script of it named by its
# path there.
function(fruitreport_node name tier role timeout needs resources program)
  list(FILTER needs EXCLUDE REGEX "^-?$")
  list(FILTER resources EXCLUDE REGEX "^-?$")
  if(program MATCHES "/")
    set(program "${checkout}/${program}")
  endif()
  add_test(NAME "${name}" COMMAND "${program}" ${ARGN}
           WORKING_DIRECTORY "${checkout}")
  set(labels "${tier};${role}")
  if(name MATCHES "^(build|judge|release):")
    list(APPEND labels set)
  endif()
  if("wine" IN_LIST resources)
    set_tests_properties("${name}" PROPERTIES ENVIRONMENT "TMPDIR=${CMAKE_BINARY_DIR}/wine-tmp")
  endif()
  set_tests_properties(
    "${name}"
    PROPERTIES TIMEOUT "${timeout}"
               LABELS "${labels}"
               FIXTURES_SETUP "${name}"
               FIXTURES_REQUIRED "${needs}"
               RESOURCE_LOCK "${resources}")
endfunction()
