# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The page for packaging/package, which sources this:
# fruitreport-VERSION-web.zip, made by packaging/pack-web.
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_web() {
  "$root/packaging/pack-web" "${programs[0]}" "$out/$name-$version-web.zip" \
    >/dev/null
}

unpack_web() { # package path
  unzip -p "$1" "$name-$version-web/$(basename "$2")"
}
