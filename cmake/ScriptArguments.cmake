# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The arguments a script run by `cmake -P FILE ARGUMENT...` was given: those
# after FILE, less a leading `--`, which keeps cmake from taking them for
# its own. CMake gives a script every word of its command line instead.
function(fruitreport_script_arguments out)
  set(arguments "")
  set(after_script FALSE)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(index RANGE 1 ${last})
    if(after_script)
      list(APPEND arguments "${CMAKE_ARGV${index}}")
    elseif(CMAKE_ARGV${index} STREQUAL "-P")
      set(after_script TRUE)
    endif()
  endforeach()
  # The first word after -P is the script itself.
  list(POP_FRONT arguments)
  if(arguments MATCHES "^--(;|$)")
    list(POP_FRONT arguments)
  endif()
  set(${out} "${arguments}" PARENT_SCOPE)
endfunction()
