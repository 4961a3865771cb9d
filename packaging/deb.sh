# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The Debian package for packaging/package, which sources this:
# fruitreport_VERSION_ARCH.deb, made by Debian's own tools from a debian/
# folder of its own, with lintian's overrides for what lintian gets wrong
# about it (docs/pipeline.md follows it file by file).
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_deb() {
  local source=$work/deb package=$work/deb/debian/$name overrides=()
  mkdir -p "$source/debian"
  cp "$build/debian-control" "$source/debian/control"
  cp "$FRUITREPORT_CHANGELOG" "$source/debian/changelog"
  cp -a "$stage" "$package"
  [[ $FRUITREPORT_LINK_STATIC == ON ]] &&
    overrides+=("$root/packaging/lintian-overrides-static")
  [[ -e $root/packaging/lintian-overrides/$target ]] &&
    overrides+=("$root/packaging/lintian-overrides/$target")
  if ((${#overrides[@]})); then
    mkdir -p "$package/usr/share/lintian/overrides"
    cat "${overrides[@]}" >"$package/usr/share/lintian/overrides/$name"
    fix_tree "$package/usr/share/lintian" "$epoch"
  fi
  # A dynamic program's Depends, as dh_shlibdeps works them out.
  : >"$source/debian/substvars"
  if [[ $FRUITREPORT_LINK_STATIC != ON ]]; then
    (cd "$source" && dpkg-shlibdeps "${programs[@]/#$stage/debian/$name}") \
      2>"$work/shlibdeps.log" || {
      cat "$work/shlibdeps.log" >&2
      return 1
    }
  fi
  mkdir -m 755 "$package/DEBIAN"
  (cd "$source" && DEB_HOST_ARCH=$target dpkg-gencontrol -p"$name" \
    -P"debian/$name")
  (cd "$package" && find usr -type f | LC_ALL=C sort | xargs md5sum) \
    >"$package/DEBIAN/md5sums"
  chmod 644 "$package/DEBIAN/control" "$package/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zgzip -z9 --build "$package" \
    "$out/${name}_${version}_$target.deb" >/dev/null
}

unpack_deb() { # package path
  dpkg-deb --fsys-tarfile "$1" | tar -xO ".$2"
}
