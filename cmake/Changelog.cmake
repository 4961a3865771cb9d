# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Reads packaging/debian/changelog, the one changelog the project keeps, with
# dpkg-parsechangelog, before project(): its newest entry gives the version
# and what a release takes from it (docs/release.md, "Reproducible"). Sets:
#   FRUITREPORT_UPSTREAM_VERSION   the newest entry's version less its epoch
#                                  and Debian revision, for project()
#   FRUITREPORT_PACKAGE_REVISION   that entry's Debian revision (the rpm's
#                                  Release too)
#   FRUITREPORT_CHANGELOG          the build's copy, installed as upstream's
#                                  changelog: each entry under its upstream
#                                  version, as the release's packages carry it
#   FRUITREPORT_SOURCE_DATE_EPOCH  the release time: the caller's
#                                  SOURCE_DATE_EPOCH, or the newest entry's
#   FRUITREPORT_RELEASE_DATE       the same as YYYY-MM-DD, in UTC
#   FRUITREPORT_RPM_CHANGELOG      the whole changelog in rpm's form
set(kept_changelog "${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kept_changelog}")

find_program(FRUITREPORT_DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(NOT FRUITREPORT_DPKG_PARSECHANGELOG)
  message(FATAL_ERROR "dpkg-parsechangelog reads the version and the release "
                      "time from the changelog; Debian has it in dpkg-dev.")
endif()
# What dpkg-parsechangelog prints for ARGN, in the C locale, so that no
# locale the caller has set but not installed makes perl warn.
function(fruitreport_read_changelog variable)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=LANGUAGE LC_ALL=C
            "${FRUITREPORT_DPKG_PARSECHANGELOG}" -l "${kept_changelog}" ${ARGN}
    OUTPUT_VARIABLE printed
    ERROR_VARIABLE complaint
    RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT complaint STREQUAL "")
    message(FATAL_ERROR "dpkg-parsechangelog cannot read packaging/debian/"
                        "changelog: ${complaint}")
  endif()
  set(${variable} "${printed}" PARENT_SCOPE)
endfunction()

# Every entry, newest first, read once: each start of dpkg-parsechangelog
# costs a perl's start-up, and every build configures.
fruitreport_read_changelog(entries --all --format rfc822)

# A Debian version, [epoch:]upstream-revision: source/format's 3.0 (quilt)
# wants the revision.
string(REGEX MATCH "(^|\n)Version: ([^\n]*)" newest_version "${entries}")
set(newest_version "${CMAKE_MATCH_2}")
if(NOT newest_version MATCHES "^([0-9]+:)?([0-9][A-Za-z0-9.+~]*)-([A-Za-z0-9.+~]+)$")
  message(FATAL_ERROR "packaging/debian/changelog's newest entry is for "
                      "${newest_version}, which has no Debian revision "
                      "(1.0.0-1, say).")
endif()
set(FRUITREPORT_UPSTREAM_VERSION "${CMAKE_MATCH_2}")
set(FRUITREPORT_PACKAGE_REVISION "${CMAKE_MATCH_3}")

# Upstream's changelog is the same text, each heading naming the upstream
# version alone.
file(READ "${kept_changelog}" upstream)
string(REGEX REPLACE "(^|\n)([a-z0-9][a-z0-9+.-]+) \\(([0-9]+:)?([^)]+)-[^)-]+\\)"
                     "\\1\\2 (\\4)" upstream "${upstream}")
set(FRUITREPORT_CHANGELOG "${CMAKE_CURRENT_BINARY_DIR}/changelog")
file(WRITE "${FRUITREPORT_CHANGELOG}" "${upstream}")

# A time in seconds since 1970 formatted in UTC, as string(TIMESTAMP) does.
function(fruitreport_format_time epoch format variable)
  set(caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP formatted "${format}" UTC)
  if(caller_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${caller_epoch}")
  endif()
  set(${variable} "${formatted}" PARENT_SCOPE)
endfunction()

# The changelog in rpm's form, newest first: each entry's time in UTC (rpm
# reads no zone), author and version, then its items as "- " lines (the
# Changes field quotes the entry one blank further in).
string(REPLACE ";" "\\;" entries "${entries}")
string(REPLACE "\n" ";" lines "${entries}")
set(FRUITREPORT_RPM_CHANGELOG "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Version: ([0-9]+:)?(.*)$")
    set(version "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^Maintainer: (.*)$")
    set(author "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Timestamp: (.*)$")
    if(FRUITREPORT_RPM_CHANGELOG STREQUAL "")
      set(newest "${CMAKE_MATCH_1}")
    else()
      string(APPEND FRUITREPORT_RPM_CHANGELOG "\n")
    endif()
    fruitreport_format_time("${CMAKE_MATCH_1}" "%a %b %d %H:%M:%S UTC %Y"
                            when)
    string(APPEND FRUITREPORT_RPM_CHANGELOG
           "* ${when} ${author} - ${version}\n")
  elseif(line MATCHES "^   \\* (.*)$")
    string(APPEND FRUITREPORT_RPM_CHANGELOG "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^     (.*)$")
    string(APPEND FRUITREPORT_RPM_CHANGELOG "  ${CMAKE_MATCH_1}\n")
  endif()
endforeach()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(FRUITREPORT_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(FRUITREPORT_SOURCE_DATE_EPOCH "${newest}")
endif()
fruitreport_format_time("${FRUITREPORT_SOURCE_DATE_EPOCH}" "%Y-%m-%d"
                        FRUITREPORT_RELEASE_DATE)
