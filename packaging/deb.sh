# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The Debian package for packaging/package, which sources this:
# fruitreport_VERSION-REVISION_ARCH.deb, which dpkg-buildpackage built from
# packaging/debian/ under the static profile, the build being packed its
# build folder (tools/release's deb_from_commit), debian/files in its source
# tree naming it. Nothing here makes a .deb: packaging/package checks that
# this one holds the program it staged from the same build.
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_deb() {
  local source=$FRUITREPORT_SOURCE_DIR listed
  [[ $build == "$source"/obj-* && -f $source/debian/files ]] || {
    echo "$build is no build of dpkg-buildpackage, which makes the .deb:" \
      "tools/release $target builds one (docs/release.md)" >&2
    return 1
  }
  listed=$(awk '$1 ~ /\.deb$/ { print $1 }' "$source/debian/files")
  [[ $listed == "${name}_${FRUITREPORT_PACKAGE_VERSION}_$target.deb" ]] || {
    echo "dpkg-buildpackage made ${listed:-no .deb}, not the one package" \
      "${name}_${FRUITREPORT_PACKAGE_VERSION}_$target.deb" >&2
    return 1
  }
  cp "$source/../$listed" "$out/"
}

unpack_deb() { # package path
  dpkg-deb --fsys-tarfile "$1" | tar -xO ".$2"
}
