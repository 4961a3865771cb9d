# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# What fruitReport's packages carry beside the program, and what they say of
# it: the licence as a Debian copyright file, the changelog, the Debian
# control file and the rpm build recipe, written here for tools/package, which packs
# the build in the formats its target ships (cmake/Targets.txt). The target
# `packages` runs it: cmake --build BUILD_DIR --target packages.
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

# The package's description: a summary line and a paragraph.
set(FRUITREPORT_PACKAGE_DESCRIPTION
    "fruitReport writes a fixed 21-line report about a domestic and a tropical
list of fruit names to standard output. Its one argument, an integer, is
echoed and picks one of two size limits: 1024 for 4, 512 for anything else.")

# The Debian control file; tools/package counts the installed size and, for
# a dynamic program, works out what it depends on.
string(REPLACE "\n" "\n " deb_description "${FRUITREPORT_PACKAGE_DESCRIPTION}")
file(
  WRITE "${PROJECT_BINARY_DIR}/package-control"
  "Package: fruitreport
Version: ${PROJECT_VERSION}
Architecture: ${FRUITREPORT_TARGET_NAME}
Maintainer: ${FRUITREPORT_MAINTAINER}
Section: utils
Priority: optional
Description: ${PROJECT_DESCRIPTION}
 ${deb_description}
")

# The rpm build recipe. rpmbuild takes its times from the %changelog, which is made
# from the project's changelog, names no build host, and leaves the staged
# files as they are: its own post-install steps would strip a foreign program
# with this machine's strip, and tools/package has done what they do.
if(FRUITREPORT_LINK_STATIC)
  set(rpm_requires "AutoReqProv: no")
else()
  set(rpm_requires "AutoProv: no")
endif()
file(
  WRITE "${PROJECT_BINARY_DIR}/package-rpm.recipe"
  "Name: fruitreport
Version: ${PROJECT_VERSION}
Release: 1
Summary: ${PROJECT_DESCRIPTION}
License: MIT
Group: Applications/Text
URL: https://fruitreport.example.org/
Vendor: fruitReport maintainers
Packager: ${FRUITREPORT_MAINTAINER}
${rpm_requires}
%define _buildhost reproducible
%define source_date_epoch_from_changelog 1
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define __os_install_post %{nil}
%define __arch_install_post %{nil}
%define debug_package %{nil}
%define _build_id_links none

%description
${FRUITREPORT_PACKAGE_DESCRIPTION}

%install
cp -a %{fruitreport_stage}/. %{buildroot}/

%files -f %{fruitreport_files}
%defattr(-,root,root,755)

%changelog
${FRUITREPORT_RPM_CHANGELOG}")

# The release time, for the scripts that sign what tools/package packed.
file(WRITE "${PROJECT_BINARY_DIR}/release-time"
     "FRUITREPORT_SOURCE_DATE_EPOCH=${FRUITREPORT_SOURCE_DATE_EPOCH}\n")

if(FRUITREPORT_TARGET_FOUND)
  add_custom_target(
    packages
    COMMAND
      "${PROJECT_SOURCE_DIR}/tools/package" "${PROJECT_BINARY_DIR}"
      "${FRUITREPORT_TARGET_NAME}" "${PROJECT_VERSION}"
      "${FRUITREPORT_SOURCE_DATE_EPOCH}" "${CMAKE_STRIP}"
      "${FRUITREPORT_LINK_STATIC}"
    DEPENDS fruitReport
    VERBATIM)
endif()

# The source archive, fruitreport-VERSION.tar.gz: the tracked files in one
# folder of that name.
add_custom_target(
  source-archive
  COMMAND
    "${PROJECT_SOURCE_DIR}/tools/source-archive" "${PROJECT_SOURCE_DIR}"
    "${PROJECT_BINARY_DIR}/fruitreport-${PROJECT_VERSION}.tar.gz"
    "fruitreport-${PROJECT_VERSION}" "${FRUITREPORT_SOURCE_DATE_EPOCH}"
  VERBATIM)
