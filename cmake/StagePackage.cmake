# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Run by CPack in its staging tree, after the install and before packing, to
# finish what goes into a package:
#  - the Debian package carries its man pages and its changelog compressed
#    with gzip -9n (no name or time stamp, so that builds repeat), as Debian
#    policy asks, its programs without the .comment section, as dh_strip
#    leaves them, and the lintian overrides of a static build and of its
#    target, if it has any;
#  - the rpm package carries its man pages compressed the same way, which
#    rpm's own post-install step would do where it worked;
#  - the source archive holds what git tracks and nothing else, where the
#    sources are a git checkout (an unpacked archive holds nothing more).
# What each binary package compresses: man pages for both, the changelog too
# for Debian.
set(compressed_man "/man/man[1-9]/[^/]+\\.[1-9]")
set(compressed_DEB "(${compressed_man}|/doc/[^/]+/changelog)$")
set(compressed_RPM "${compressed_man}$")
if(DEFINED compressed_${CPACK_GENERATOR})
  file(GLOB_RECURSE staged "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(FILTER staged INCLUDE REGEX "${compressed_${CPACK_GENERATOR}}")
  foreach(file IN LISTS staged)
    execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
  # What dh_strip drops beside the symbols: the compilers' version notes.
  file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_FRUITREPORT_STRIP}" --remove-section=.comment
                            "${program}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  if(CPACK_FRUITREPORT_LINTIAN_OVERRIDES)
    set(overrides "${CPACK_TEMPORARY_DIRECTORY}/usr/share/lintian/overrides")
    file(MAKE_DIRECTORY "${overrides}")
    set(text "")
    foreach(part IN LISTS CPACK_FRUITREPORT_LINTIAN_OVERRIDES)
      file(READ "${part}" part_text)
      string(APPEND text "${part_text}")
    endforeach()
    file(WRITE "${overrides}/${CPACK_PACKAGE_NAME}" "${text}")
    file(CHMOD "${overrides}/${CPACK_PACKAGE_NAME}" PERMISSIONS OWNER_READ
         OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
elseif(NOT CPACK_INSTALL_CMAKE_PROJECTS
       AND EXISTS "${CPACK_FRUITREPORT_SOURCE_DIR}/.git")
  find_package(Git REQUIRED)
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -c core.quotePath=false ls-files
    WORKING_DIRECTORY "${CPACK_FRUITREPORT_SOURCE_DIR}"
    OUTPUT_VARIABLE tracked COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" tracked "${tracked}")
  string(REPLACE "\n" ";" tracked "${tracked}")
  file(GLOB_RECURSE staged RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
       "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(REMOVE_ITEM staged ${tracked})
  foreach(file IN LISTS staged)
    file(REMOVE "${CPACK_TEMPORARY_DIRECTORY}/${file}")
  endforeach()
  # Folders that held only untracked files go too, the deepest first.
  file(GLOB_RECURSE folders LIST_DIRECTORIES true
       "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(SORT folders ORDER DESCENDING)
  foreach(folder IN LISTS folders)
    file(GLOB children "${folder}/*")
    if(IS_DIRECTORY "${folder}" AND NOT children)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endforeach()
endif()
