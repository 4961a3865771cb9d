# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The tar format for packaging/package, which sources this:
# fruitreport-VERSION-LABEL.tar.gz, the staged tree in one folder, made to
# repeat byte for byte.
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_tar() {
  local top=$name-$version-$label
  tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$epoch" --directory="$tree" --transform="s,^\.,$top," . |
    gzip -9n >"$out/$top.tar.gz"
}

unpack_tar() { # package path
  tar -xzOf "$1" "$name-$version-$label${2#"$prefix"}"
}
