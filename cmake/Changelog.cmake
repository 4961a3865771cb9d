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
set(FRUITREPORT_CHANGELOG "${PROJECT_SOURCE_DIR}/packaging/changelog.in")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                       "${FRUITREPORT_CHANGELOG}")

file(STRINGS "${FRUITREPORT_CHANGELOG}" trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES
   "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+][0-9][0-9])([0-9][0-9])$"
)
  message(FATAL_ERROR "${FRUITREPORT_CHANGELOG}: the newest entry has no "
                      "trailer line \" -- Name <address>  Day, DD Mon YYYY "
                      "hh:mm:ss +hhmm\"")
endif()
set(FRUITREPORT_CHANGELOG_AUTHOR "${CMAKE_MATCH_1}")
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

# Days since 1970-01-01 of a date in the proleptic Gregorian calendar,
# counted in eras of 400 years from a year that starts in March.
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
math(EXPR changelog_epoch "${days} * 86400 + ${seconds_of_day} - ${utc_offset}")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(FRUITREPORT_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  string(TIMESTAMP FRUITREPORT_RELEASE_DATE "%Y-%m-%d" UTC)
else()
  set(FRUITREPORT_SOURCE_DATE_EPOCH "${changelog_epoch}")
  # string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set.
  set(ENV{SOURCE_DATE_EPOCH} "${changelog_epoch}")
  string(TIMESTAMP FRUITREPORT_RELEASE_DATE "%Y-%m-%d" UTC)
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
