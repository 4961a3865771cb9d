# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# What fruitReport is released as, with CPack: the Debian package
# (`cpack -G DEB`) and the binary tarball (`cpack -G TGZ`) made in a build
# directory, and the source archive made by the target package_source. Each
# carries the licence; the binary packages also carry the changelog, and the
# Debian package what lintian asks of it. All of them are reproducible:
# StagePackage.cmake and ReproducibleArchives.cmake say how.
set(FRUITREPORT_MAINTAINER
    "${FRUITREPORT_CHANGELOG_AUTHOR}"
    CACHE STRING "Maintainer contact written into the packages")

# Under the name of the package, as Debian has it, not of the project.
set(FRUITREPORT_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/fruitreport")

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
install(FILES "${PROJECT_BINARY_DIR}/copyright" "${PROJECT_BINARY_DIR}/changelog"
        DESTINATION "${FRUITREPORT_DOCDIR}")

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
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/StagePackage.cmake")
set(CPACK_POST_BUILD_SCRIPTS
    "${PROJECT_SOURCE_DIR}/cmake/ReproducibleArchives.cmake")
# Read by those scripts.
set(CPACK_FRUITREPORT_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_FRUITREPORT_SOURCE_DATE_EPOCH "${FRUITREPORT_SOURCE_DATE_EPOCH}")
set(CPACK_FRUITREPORT_STRIP "${CMAKE_STRIP}")
if(FRUITREPORT_STATIC_LINK_WORKS)
  set(CPACK_FRUITREPORT_LINTIAN_OVERRIDES
      "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides-static")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Works out the library dependencies of a dynamic build; a static one has none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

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
