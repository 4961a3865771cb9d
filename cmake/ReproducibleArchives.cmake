# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Run by CPack after it has made a package, to make the package again from
# the same staging tree so that its bytes depend on the sources alone. CPack
# 3.25 lets the builder show through: the modes of a .deb's own members follow
# the umask, Installed-Size counts the sizes of directories (which differ
# from one file system to the next), and a tarball's entries come in the file
# system's directory order with the builder's user. Here:
#  - a .deb is rebuilt by dpkg-deb, which writes fixed member modes, sorts the
#    entries, makes root their owner and clamps their times to
#    SOURCE_DATE_EPOCH; the directories get mode 755 whatever the umask, and
#    Installed-Size is counted as dpkg-gencontrol counts it;
#  - a tarball is rebuilt by GNU tar in name order, owned by root, with every
#    time set to SOURCE_DATE_EPOCH and the modes the umask may have taken
#    restored, then compressed by gzip -9n;
#  - a zip is rebuilt by Info-ZIP's zip in name order, every time set to
#    SOURCE_DATE_EPOCH (in UTC, as zip keeps local times), without the extra
#    fields that hold access times and the builder's user;
#  - an .rpm is kept as rpmbuild made it: Packaging.cmake has it take its
#    times from the changelog, name no build host and give directories mode
#    755, which is all that differed.
# SOURCE_DATE_EPOCH is the caller's, or else the release time that was
# configured from the changelog.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(epoch "${CPACK_FRUITREPORT_SOURCE_DATE_EPOCH}")
endif()
set(staging "${CPACK_TEMPORARY_DIRECTORY}")
set(directory_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    # CPack keeps its control files beside the staged tree; dpkg-deb wants a
    # tree of the package's files with them in DEBIAN/.
    set(root "${CPACK_TOPLEVEL_DIRECTORY}/dpkg-deb-root")
    file(REMOVE_RECURSE "${root}")
    file(GLOB contents LIST_DIRECTORIES true "${staging}/*")
    list(FILTER contents EXCLUDE REGEX
         "/(control|md5sums|debian-binary|[^/]*\\.tar\\.[^/]*)$")
    file(COPY ${contents} DESTINATION "${root}")

    set(installed_size 0)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
    foreach(entry IN LISTS entries)
      if(IS_DIRECTORY "${entry}")
        # Made under the builder's umask; the files have modes of their own.
        file(CHMOD "${entry}" PERMISSIONS ${directory_mode})
        math(EXPR installed_size "${installed_size} + 1")
      elseif(IS_SYMLINK "${entry}")
        math(EXPR installed_size "${installed_size} + 1")
      else()
        file(SIZE "${entry}" size)
        math(EXPR installed_size "${installed_size} + (${size} + 1023) / 1024")
      endif()
    endforeach()
    file(MAKE_DIRECTORY "${root}/DEBIAN")
    file(READ "${staging}/control" control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n"
                         "\nInstalled-Size: ${installed_size}\n" control
                         "${control}")
    file(WRITE "${root}/DEBIAN/control" "${control}")
    file(COPY_FILE "${staging}/md5sums" "${root}/DEBIAN/md5sums")
    file(CHMOD "${root}" "${root}/DEBIAN" PERMISSIONS ${directory_mode})
    file(CHMOD "${root}/DEBIAN/control" "${root}/DEBIAN/md5sums"
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${epoch}" dpkg-deb
              --root-owner-group -Zgzip -z9 --build "${root}" "${package}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.tar\\.gz$")
    get_filename_component(parent "${staging}" DIRECTORY)
    get_filename_component(top "${staging}" NAME)
    execute_process(
      COMMAND tar --create --file=- --format=gnu --sort=name --owner=0
              --group=0 --numeric-owner "--mtime=@${epoch}"
              --mode=u+rw,go=rX "--directory=${parent}" "${top}"
      COMMAND gzip -9n
      OUTPUT_FILE "${package}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.zip$")
    get_filename_component(parent "${staging}" DIRECTORY)
    file(GLOB_RECURSE entries RELATIVE "${parent}" "${staging}/*")
    list(SORT entries)
    foreach(entry IN LISTS entries)
      file(CHMOD "${parent}/${entry}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE
           GROUP_READ WORLD_READ)
      if(entry MATCHES "\\.exe$")
        file(CHMOD "${parent}/${entry}" FILE_PERMISSIONS OWNER_READ
             OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
             WORLD_EXECUTE)
      endif()
    endforeach()
    execute_process(
      COMMAND touch -h "--date=@${epoch}" ${entries}
      WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${package}")
    list(JOIN entries "\n" names)
    file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/zip-entries" "${names}\n")
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC0 zip -X -D -9 -q "${package}" -@
      INPUT_FILE "${CPACK_TOPLEVEL_DIRECTORY}/zip-entries"
      WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(NOT package MATCHES "\\.rpm$")
    message(FATAL_ERROR "No reproducible form for ${package}")
  endif()
endforeach()
