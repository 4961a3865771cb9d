# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The Windows installer for packaging/package, which sources this:
# fruitreport-VERSION-LABEL.msi, the staged tree as Windows installs it,
# made by packaging/pack-msi with Debian's msitools.
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_msi() {
  "$root/packaging/pack-msi" "$tree" "$out/$name-$version-$label.msi" \
    "$build" "$version" "$epoch"
}

unpack_msi() { # package path: the installer lays the tree out in one folder
  local into=$work/msi-unpacked
  rm -rf "$into"
  msiextract -C "$into" "$1" >/dev/null
  find "$into" -type f -name "$(basename "$2")" -exec cat {} +
}
