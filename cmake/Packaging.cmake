# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# What fruitReport's packages carry beside the program, and what they say of
# it, taken from packaging/debian/ and written for packaging/package (the
# target `packages`), packaging/source-rpm (the target `source-rpm`) and
# packaging/source-package (the target `source-package`),
# and the facts the scripts read about the build (docs/pipeline.md).
set(debian "${PROJECT_SOURCE_DIR}/packaging/debian")
set_property(
  DIRECTORY
  APPEND
  PROPERTY CMAKE_CONFIGURE_DEPENDS "${debian}/control" "${debian}/copyright"
           "${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt")

# The Debian package's own fields, which the rpm takes too: a field of it,
# its continuation lines apart.
file(READ "${debian}/control" control)
string(REGEX REPLACE "(^|\n)#[^\n]*" "" control "\n${control}")
function(fruitreport_control_field field variable)
  if(NOT control MATCHES "\n${field}: ([^\n]*)((\n [^\n]*)*)")
    message(FATAL_ERROR "packaging/debian/control has no ${field} field")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${variable}_MORE "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
fruitreport_control_field(Maintainer maintainer)
fruitreport_control_field(Homepage FRUITREPORT_HOMEPAGE)
# The description: a summary line, then a paragraph, unfolded.
fruitreport_control_field(Description FRUITREPORT_PACKAGE_SUMMARY)
string(REGEX REPLACE "^\n " "" FRUITREPORT_PACKAGE_DESCRIPTION
                     "${FRUITREPORT_PACKAGE_SUMMARY_MORE}")
string(REPLACE "\n " "\n" FRUITREPORT_PACKAGE_DESCRIPTION
               "${FRUITREPORT_PACKAGE_DESCRIPTION}")
string(REGEX REPLACE "(^|\n)\\.(\n|$)" "\\1\\2" FRUITREPORT_PACKAGE_DESCRIPTION
                     "${FRUITREPORT_PACKAGE_DESCRIPTION}")
set(FRUITREPORT_MAINTAINER
    "${maintainer}"
    CACHE STRING "Maintainer contact written into the packages")

# The copyright file, packaging/debian/copyright, installed as it is, must
# give the licence as LICENSES/MIT.txt does, which the Windows packages carry
# and reuse reads.
file(READ "${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt" licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSES/MIT.txt has no copyright line")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text "${licence_text}")
file(READ "${debian}/copyright" copyright)
set(licence_paragraph "

Files: *
Copyright: ${copyright_holders}
License: Expat
 ${licence_text}
")
string(LENGTH "${copyright}" copyright_length)
string(LENGTH "${licence_paragraph}" paragraph_length)
math(EXPR paragraph_start "${copyright_length} - ${paragraph_length}")
if(paragraph_start LESS 0)
  set(paragraph_start 0)
endif()
string(SUBSTRING "${copyright}" ${paragraph_start} -1 last_paragraph)
if(NOT last_paragraph STREQUAL licence_paragraph)
  message(FATAL_ERROR "packaging/debian/copyright does not end with the "
                      "paragraph \"Files: *\" giving the copyright line and "
                      "licence text of LICENSES/MIT.txt.")
endif()

# The rpm package's recipe, its fields filled in here
# (packaging/fruitreport-rpm.in says how it builds).
configure_file("${PROJECT_SOURCE_DIR}/packaging/fruitreport-rpm.in"
               "${PROJECT_BINARY_DIR}/fruitreport.rpm-recipe" @ONLY)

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
        "PACKAGE_VERSION=${PROJECT_VERSION}-${FRUITREPORT_PACKAGE_REVISION}"
        "MAINTAINER=${FRUITREPORT_MAINTAINER}"
        "SOURCE_DATE_EPOCH=${FRUITREPORT_SOURCE_DATE_EPOCH}"
        "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "BUILT_PROGRAM=$<TARGET_FILE:fruitReport>"
        "STRIP=${CMAKE_STRIP}"
        "CXX_COMPILER=${CMAKE_CXX_COMPILER}"
        "CXX_FLAGS=${CMAKE_CXX_FLAGS}"
        "LINK_STATIC=${FRUITREPORT_LINK_STATIC}"
        "BINARY_DIR=${CMAKE_BINARY_DIR}"
        "CHANGELOG=${FRUITREPORT_CHANGELOG}"
        "SOURCE_ARCHIVE=${PROJECT_BINARY_DIR}/fruitreport-${PROJECT_VERSION}.tar.gz"
        "SOURCE_RPM=${PROJECT_BINARY_DIR}/fruitreport-${PROJECT_VERSION}-${FRUITREPORT_PACKAGE_REVISION}.src.rpm"
        "SOURCE_PACKAGE=${PROJECT_BINARY_DIR}/source-package/fruitreport_${PROJECT_VERSION}-${FRUITREPORT_PACKAGE_REVISION}.dsc")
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
# The source rpm, of the source archive and the rpm recipe.
add_custom_target(
  source-rpm
  COMMAND "${PROJECT_SOURCE_DIR}/packaging/source-rpm" "${PROJECT_BINARY_DIR}"
  VERBATIM)
add_dependencies(source-rpm source-archive)
# The Debian source package, of the source archive and packaging/debian/.
add_custom_target(
  source-package
  COMMAND "${PROJECT_SOURCE_DIR}/packaging/source-package"
          "${PROJECT_BINARY_DIR}"
  VERBATIM)
add_dependencies(source-package source-archive)
