# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# Read by cpack for each package before it installs and strips the program:
# sets SOURCE_DATE_EPOCH, unless the caller has, to the release time that was
# configured from the changelog, so that every tool cpack runs (MinGW-w64's
# strip, which otherwise stamps the current time into a Windows program;
# rpmbuild; dpkg-deb) writes that time and no other.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_FRUITREPORT_SOURCE_DATE_EPOCH}")
endif()
