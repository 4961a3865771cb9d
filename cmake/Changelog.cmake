# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Reads the newest entry of the project's changelog (packaging/changelog.in,
# in Debian's format) for what a release takes from it, as Debian takes
# SOURCE_DATE_EPOCH from its changelog: the release time, which every
# timestamp in the packages and the man page's date are made from, so that
# two builds of one commit agree without git; and its author, the packages'
# default maintainer. A SOURCE_DATE_EPOCH set by the caller wins over the
# changelog's date. Sets:
#   FRUITREPORT_CHANGELOG_AUTHOR   "Name <address>" of the newest entry
#   FRUITREPORT_SOURCE_DATE_EPOCH  the release time, in seconds since 1970
#   FRUITREPORT_RELEASE_DATE       the same as YYYY-MM-DD, in UTC
# and defines fruitreport_rpm_changelog(), which writes the whole changelog
# in rpm's form.
set(FRUITREPORT_CHANGELOG "${PROJECT_SOURCE_DIR}/packaging/changelog.in")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                       "${FRUITREPORT_CHANGELOG}")

# Seconds since 1970 of a changelog trailer line, " -- Name <address>  Day,
# DD Mon YYYY hh:mm:ss +hhmm", counted in the proleptic Gregorian calendar;
# sets AUTHOR_VARIABLE to its "Name <address>".
function(fruitreport_changelog_time trailer epoch_variable author_variable)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT trailer MATCHES
     "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+][0-9][0-9])([0-9][0-9])$"
  )
    message(FATAL_ERROR "${FRUITREPORT_CHANGELOG}: an entry has no trailer "
                        "line \" -- Name <address>  Day, DD Mon YYYY "
                        "hh:mm:ss +hhmm\": ${trailer}")
  endif()
  set(${author_variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(day ${CMAKE_MATCH_2})
  list(FIND months "${CMAKE_MATCH_3}" month)
  set(year ${CMAKE_MATCH_4})
  math(EXPR seconds_of_day
       "${CMAKE_MATCH_5} * 3600 + ${CMAKE_MATCH_6} * 60 + ${CMAKE_MATCH_7}")
  set(offset_hours ${CMAKE_MATCH_8})
  set(offset_minutes ${CMAKE_MATCH_9})
  if(month LESS 0)
    message(FATAL_ERROR "${FRUITREPORT_CHANGELOG}: no month ${CMAKE_MATCH_3}")
  endif()
  math(EXPR utc_offset "${offset_hours} * 3600")
  if(offset_hours MATCHES "^-")
    math(EXPR utc_offset "${utc_offset} - ${offset_minutes} * 60")
  else()
    math(EXPR utc_offset "${utc_offset} + ${offset_minutes} * 60")
  endif()

  # Days since 1970-01-01, counted in eras of 400 years from a year that
  # starts in March.
  math(EXPR month "${month} + 1")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 \
- ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR epoch "${days} * 86400 + ${seconds_of_day} - ${utc_offset}")
  set(${epoch_variable} "${epoch}" PARENT_SCOPE)
endfunction()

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

file(STRINGS "${FRUITREPORT_CHANGELOG}" trailer REGEX "^ -- " LIMIT_COUNT 1)
fruitreport_changelog_time("${trailer}" changelog_epoch
                           FRUITREPORT_CHANGELOG_AUTHOR)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(FRUITREPORT_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(FRUITREPORT_SOURCE_DATE_EPOCH "${changelog_epoch}")
endif()
fruitreport_format_time("${FRUITREPORT_SOURCE_DATE_EPOCH}" "%Y-%m-%d"
                        FRUITREPORT_RELEASE_DATE)

# The same changelog in rpm's form, for the .rpm's %changelog: each entry's
# time in UTC (rpm reads the time of day but not the zone), its author, its
# version with the package release 1, and its items as "- " lines.
function(fruitreport_rpm_changelog configured output)
  file(STRINGS "${configured}" lines)
  set(rpm "")
  set(items "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z0-9][^ ]* \\(([^)]+)\\)")
      set(version "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  \\* (.*)$")
      string(APPEND items "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)$")
      string(APPEND items "  ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^ -- ")
      fruitreport_changelog_time("${line}" epoch author)
      fruitreport_format_time("${epoch}" "%a %b %d %H:%M:%S UTC %Y" when)
      if(NOT rpm STREQUAL "")
        string(APPEND rpm "\n")
      endif()
      string(APPEND rpm "* ${when} ${author} - ${version}-1\n${items}")
      set(items "")
    endif()
  endforeach()
  file(WRITE "${output}" "${rpm}")
endfunction()
