# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# What fruitReport is released as, with CPack, made in a build directory:
# for Linux the Debian package (`cpack -G DEB`), the rpm package
# (`cpack -G RPM`) and the binary tarball (`cpack -G TGZ`), for Windows the
# zip (`cpack -G ZIP`), and the source archive made by the target
# package_source. Each carries the licence; the binary packages also carry
# the changelog, and the Debian package what lintian asks of it. Each is
# labelled with the build's target from cmake/Targets.txt. All of them are
# reproducible: StagePackage.cmake, ReproducibleArchives.cmake and the rpm
# settings below say how.
set(FRUITREPORT_MAINTAINER
    "${FRUITREPORT_CHANGELOG_AUTHOR}"
    CACHE STRING "Maintainer contact written into the packages")

# Under the name of the package, as Debian has it, not of the project; beside
# the program on Windows.
if(WIN32)
  set(FRUITREPORT_DOCDIR .)
else()
  set(FRUITREPORT_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/fruitreport")
endif()

# The licence as a Debian copyright file, in the machine-readable format, made
# from the licence text in the tree so that the two cannot drift apart.
file(READ "${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt" licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSES/MIT.txt has no copyright line")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text "${licence_text}")
file(
  CONFIGURE
  OUTPUT copyright
  CONTENT
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${FRUITREPORT_MAINTAINER}

Files: *
Copyright: ${copyright_holders}
License: Expat
 ${licence_text}
")
configure_file(packaging/changelog.in changelog @ONLY)
if(WIN32)
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt"
          DESTINATION "${FRUITREPORT_DOCDIR}" RENAME LICENSE.txt)
  install(FILES "${PROJECT_BINARY_DIR}/changelog"
          DESTINATION "${FRUITREPORT_DOCDIR}" RENAME CHANGELOG.txt)
else()
  install(FILES "${PROJECT_BINARY_DIR}/copyright"
                "${PROJECT_BINARY_DIR}/changelog"
          DESTINATION "${FRUITREPORT_DOCDIR}")
endif()

set(CPACK_PACKAGE_NAME fruitreport)
set(CPACK_PACKAGE_VENDOR "fruitReport maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The extended description; CPack's Debian generator keeps its line breaks.
set(CPACK_PACKAGE_DESCRIPTION
    "fruitReport writes a fixed 21-line report about a domestic and a tropical
list of fruit names to standard output. Its one argument, an integer, is
echoed and picks one of two size limits: 1024 for 4, 512 for anything else.")
set(CPACK_PACKAGE_CONTACT "${FRUITREPORT_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
# Read by cpack before it installs: MinGW-w64's strip stamps the time into a
# Windows program unless SOURCE_DATE_EPOCH is set for it.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackTime.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/StagePackage.cmake")
set(CPACK_POST_BUILD_SCRIPTS
    "${PROJECT_SOURCE_DIR}/cmake/ReproducibleArchives.cmake")
# Read by those scripts.
set(CPACK_FRUITREPORT_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_FRUITREPORT_SOURCE_DATE_EPOCH "${FRUITREPORT_SOURCE_DATE_EPOCH}")
set(CPACK_FRUITREPORT_STRIP "${CMAKE_STRIP}")
set(CPACK_FRUITREPORT_LINTIAN_OVERRIDES "")
if(FRUITREPORT_LINK_STATIC)
  list(APPEND CPACK_FRUITREPORT_LINTIAN_OVERRIDES
       "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides-static")
endif()
# What lintian gets wrong about one target's package, with the reason.
set(target_overrides
    "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides/${FRUITREPORT_TARGET_NAME}")
if(FRUITREPORT_TARGET_FOUND AND EXISTS "${target_overrides}")
  list(APPEND CPACK_FRUITREPORT_LINTIAN_OVERRIDES "${target_overrides}")
endif()

# Each package is labelled with the build's target. The binary archives are
# fruitreport-VERSION-linux-ARCH.tar.gz and fruitreport-VERSION-windows-*.zip.
if(FRUITREPORT_TARGET_FOUND)
  if(WIN32)
    set(CPACK_SYSTEM_NAME "${FRUITREPORT_TARGET_NAME}")
  else()
    set(CPACK_SYSTEM_NAME "linux-${FRUITREPORT_TARGET_NAME}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${FRUITREPORT_TARGET_NAME}")
  set(CPACK_RPM_PACKAGE_ARCHITECTURE "${FRUITREPORT_TARGET_RPM}")
endif()

# What a plain `cpack` makes for the target.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB RPM)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Works out the library dependencies of a dynamic build; a static one has
# none, and its package depends on nothing.
if(NOT FRUITREPORT_LINK_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# The rpm package, fruitreport-VERSION-1.RPMARCH.rpm. rpmbuild is told to
# take its times from the %changelog, which is made from the project's
# changelog, to name no build host, and to leave the staged files as they
# are: its post-install scripts would strip foreign programs with this
# machine's strip and, on Debian, fail to compress the man page, which
# StagePackage.cmake compresses instead.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Text")
set(CPACK_RPM_PACKAGE_URL "https://fruitreport.example.org/")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_DEFAULT_DIR_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                      GROUP_READ GROUP_EXECUTE WORLD_READ
                                      WORLD_EXECUTE)
set(CPACK_PACKAGE_RELOCATABLE OFF)
# The distribution owns these.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man
     /usr/share/man/man1)
if(FRUITREPORT_LINK_STATIC)
  set(CPACK_RPM_PACKAGE_AUTOREQ OFF)
endif()
fruitreport_rpm_changelog("${PROJECT_BINARY_DIR}/changelog"
                          "${PROJECT_BINARY_DIR}/rpm-changelog")
set(CPACK_RPM_CHANGELOG_FILE "${PROJECT_BINARY_DIR}/rpm-changelog")
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${FRUITREPORT_MAINTAINER}
%define _buildhost reproducible
%define source_date_epoch_from_changelog 1
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define __os_install_post %{nil}
%define __spec_install_post %{nil}
%define debug_package %{nil}
%define _build_id_links none")

# The source archive: fruitreport-VERSION.tar.gz, one folder of that name.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME
    "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_dir_pattern
                     "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "^${source_dir_pattern}/build/" "/\\.git/")

# Written to the CPack configurations as they stand, regular expressions too.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
