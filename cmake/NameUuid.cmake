# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Prints, one a line, the name-based (SHA-1) UUID of each name given after
# "--", in fruitReport's own namespace, upper case as Windows Installer
# writes its codes. The same name always gives the same code, which is what
# keeps the installer's UpgradeCode, ProductCode and component codes fixed
# from build to build without keeping a list of GUIDs anywhere.
#   cmake -P cmake/NameUuid.cmake -- "fruitReport windows-x64 upgrade"
set(namespace 7b2df322-516d-4ced-afbc-cde395bf5d88)
set(names OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(names)
    string(UUID code NAMESPACE "${namespace}" NAME "${CMAKE_ARGV${i}}"
           TYPE SHA1 UPPER)
    # message() writes to standard error; the codes go to standard output.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${code}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(names ON)
  endif()
endforeach()
