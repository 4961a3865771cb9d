# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The zip format for packaging/package, which sources this: the staged tree
# in one folder, fruitreport-VERSION-LABEL.zip, by Info-ZIP's zip with no
# extra fields, names in order, every time the release time.
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_zip() {
  local top=$name-$version-$label
  mkdir "$work/zip"
  cp -a "$tree" "$work/zip/$top"
  # zip keeps local times: in UTC, they are the release time.
  (cd "$work/zip" && find "$top" -type f | LC_ALL=C sort |
    TZ=UTC0 zip -X -D -9 -q "$out/$top.zip" -@)
}

unpack_zip() { # package path
  unzip -p "$1" "$name-$version-$label${2#"$prefix"}"
}
