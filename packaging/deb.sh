# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The Debian package for packaging/package, which sources this:
# fruitreport_VERSION_ARCH.deb, built as Debian's own tools build one, in a
# debian/ folder of its own: the control file the build wrote
# (BUILD_DIR/debian-control) and its changelog; dpkg-shlibdeps works out
# what a dynamic program depends on, dpkg-gencontrol writes DEBIAN/control
# with the installed size, and dpkg-deb packs it, owned by root. Beside the
# staged tree it carries lintian's overrides for what lintian gets wrong
# about it, each with its reason: lintian-overrides-static for a static
# program, lintian-overrides/TARGET for a target's own.
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_deb() {
  local source=$work/deb package=$work/deb/debian/$name overrides=()
  mkdir -p "$source/debian"
  cp "$build/debian-control" "$source/debian/control"
  cp "$FRUITREPORT_CHANGELOG" "$source/debian/changelog"
  cp -a "$stage" "$package"
  [[ $static == ON ]] && overrides+=("$root/packaging/lintian-overrides-static")
  [[ -e $root/packaging/lintian-overrides/$target ]] &&
    overrides+=("$root/packaging/lintian-overrides/$target")
  if ((${#overrides[@]})); then
    mkdir -p "$package/usr/share/lintian/overrides"
    cat "${overrides[@]}" >"$package/usr/share/lintian/overrides/$name"
    chmod 644 "$package/usr/share/lintian/overrides/$name"
    find "$package/usr/share/lintian" -type d -exec chmod 755 {} +
    find "$package/usr/share/lintian" -exec touch -h -d "@$epoch" {} +
  fi
  : >"$source/debian/substvars"
  if [[ $static != ON ]]; then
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
