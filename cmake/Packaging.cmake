# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# What fruitReport's packages carry beside the program, and what they say of
# it, written for packaging/package (the target `packages`), and the facts
# the scripts read about the build (docs/pipeline.md).
set(FRUITREPORT_MAINTAINER
    "${FRUITREPORT_CHANGELOG_AUTHOR}"
    CACHE STRING "Maintainer contact written into the packages")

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
# The package's description: a summary line and a paragraph.
set(FRUITREPORT_PACKAGE_DESCRIPTION
    "fruitReport writes a fixed 21-line report about a domestic and a tropical
list of fruit names to standard output. Its one argument, an integer, is
echoed and picks one of two size limits: 1024 for 4, 512 for anything else.")

# The source of the Debian package's control file, as a debian/control
# would hold it, for packaging/deb.sh's dpkg-gencontrol.
string(REPLACE "\n" "\n " deb_description "${FRUITREPORT_PACKAGE_DESCRIPTION}")
set(deb_depends "")
if(NOT FRUITREPORT_LINK_STATIC)
  set(deb_depends "Depends: \${shlibs:Depends}\n")
endif()
file(
  WRITE "${PROJECT_BINARY_DIR}/debian-control"
  "Source: fruitreport
Maintainer: ${FRUITREPORT_MAINTAINER}
Section: utils
Priority: optional

Package: fruitreport
Architecture: any
${deb_depends}Description: ${PROJECT_DESCRIPTION}
 ${deb_description}
")

# The rpm build recipe: times from the %changelog, no build host, and the
# staged files left as packaging/package made them, as rpm's post-install
# steps would strip a foreign program with this machine's strip.
if(FRUITREPORT_LINK_STATIC)
  set(rpm_requires "AutoReqProv: no")
else()
  set(rpm_requires "AutoProv: no")
endif()
file(
  WRITE "${PROJECT_BINARY_DIR}/package-rpm.recipe"
  "Name: fruitreport
Version: ${PROJECT_VERSION}
Release: ${FRUITREPORT_PACKAGE_REVISION}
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

# The facts the scripts read about this build (tools/lib.sh's facts), its
# row whole as TARGET_<COLUMN>, so that no script reads the table again.
set(facts "")
set(row "")
foreach(column IN LISTS FRUITREPORT_TARGET_COLUMNS)
  string(TOUPPER "${column}" column)
  list(APPEND row "TARGET_${column}=${FRUITREPORT_TARGET_${column}}")
endforeach()
foreach(
  fact IN
  LISTS row
  ITEMS "VERSION=${PROJECT_VERSION}"
        "SOURCE_DATE_EPOCH=${FRUITREPORT_SOURCE_DATE_EPOCH}"
        "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "BUILT_PROGRAM=$<TARGET_FILE:fruitReport>"
        "STRIP=${CMAKE_STRIP}"
        "CXX_COMPILER=${CMAKE_CXX_COMPILER}"
        "CXX_FLAGS=${CMAKE_CXX_FLAGS}"
        "LINK_STATIC=${FRUITREPORT_LINK_STATIC}"
        "HARDENING=${PROJECT_BINARY_DIR}/hardening.txt"
        "CHANGELOG=${FRUITREPORT_CHANGELOG}"
        "SOURCE_ARCHIVE=${PROJECT_BINARY_DIR}/fruitreport-${PROJECT_VERSION}.tar.gz")
  if(fact MATCHES "'")
    message(FATAL_ERROR "A build fact holds a quote: ${fact}")
  endif()
  string(REGEX REPLACE "^([A-Z_]+)=(.*)$" "FRUITREPORT_\\1='\\2'\n" line
                       "${fact}")
  string(APPEND facts "${line}")
endforeach()
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/fruitreport-facts"
     CONTENT "${facts}")

if(FRUITREPORT_TARGET_FOUND)
  add_custom_target(
    packages
    COMMAND "${PROJECT_SOURCE_DIR}/packaging/package" "${PROJECT_BINARY_DIR}"
    DEPENDS fruitReport
    VERBATIM)
endif()

add_custom_target(
  source-archive
  COMMAND "${PROJECT_SOURCE_DIR}/packaging/source-archive"
          "${PROJECT_BINARY_DIR}"
  VERBATIM)
