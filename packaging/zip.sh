# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The zip format for packaging/package, which sources this:
# fruitreport-VERSION-LABEL.zip, the staged tree in one folder.
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_zip() {
  local top=$name-$version-$label
  mkdir "$work/zip"
  cp -a "$tree" "$work/zip/$top"
  zip_folder "$work/zip" "$top" "$out/$top.zip"
}

unpack_zip() { # package path
  unzip -p "$1" "$name-$version-$label${2#"$prefix"}"
}
