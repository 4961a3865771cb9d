# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The tar format for packaging/package, which sources this: the staged tree
# in one folder, fruitreport-VERSION-LABEL.tar.gz, by GNU tar and gzip -9n,
# names in order, owned by root, every time the release time.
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
