# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The two gates tools/release puts a build through, apart so that
# selftests/release-gates tries them as the release runs them.
# shellcheck shell=bash disable=SC2154 # script_name, from tools/lib.sh

# The release program's hardening as the commands that built it give it,
# "hardening NAME,NAME,...", after checking that it has every kind its row
# (in the build's facts) requires; the one exception is pie, as the release
# program is a static link. What it lacks is printed, and why, and fails it.
hardening() { # target (with the build's facts read)
  local name required=${FRUITREPORT_TARGET_HARDENING:-} built taken missing=()
  [[ -n $required ]] || {
    echo "$script_name: $1 FAILED: its build's facts hold no hardening of its row" >&2
    return 1
  }
  built=$(hardening_built "$FRUITREPORT_BINARY_DIR" "$FRUITREPORT_BUILT_PROGRAM") || {
    echo "$script_name: $1 FAILED: the commands that built $FRUITREPORT_BUILT_PROGRAM" \
      "cannot be read" >&2
    return 1
  }
  taken=$(hardening_taken "$built")
  for name in ${required//,/ }; do
    [[ $name != - && $name != pie ]] || continue
    [[ ,$taken, == *",$name,"* ]] || missing+=("$name")
  done
  if ((${#missing[@]})); then
    {
      echo "$script_name: $1 FAILED: its release program lacks ${missing[*]}," \
        "which tables/targets.txt requires for it; it has ${taken:+only }${taken:-none}:"
      for name in "${missing[@]}"; do
        sed -n "s/^-$name /  $name: /p" <<<"$built"
      done
    } >&2
    return 1
  fi
  echo "hardening ${taken:--}"
}

# The caller's flags, which CMake takes from the environment at a first
# configure (CPPFLAGS too, in later versions), and debhelper over
# dpkg-buildflags' own.
callers_flags=(-u CFLAGS -u CPPFLAGS -u CXXFLAGS -u LDFLAGS -u RCFLAGS)

# cmake, configuring a release build as the commit alone says: afresh,
# whatever an earlier configure of its folder cached, and without the
# caller's flags.
from_commit() { # cmake arguments...
  env "${callers_flags[@]}" cmake "$@" --fresh
}

# A row's release .deb and its build, which the row's other formats pack
# (docs/release.md): dpkg-buildpackage builds the commit's files (in
# build/deb-TARGET/fruitreport, the .deb beside them) under the static
# profile, cross but for this machine's row, and build/release-TARGET is
# its build folder. As the commit alone says: without the caller's flags,
# the DEB_ and DH_ variables that change them or the build (DEB_CFLAGS_APPEND,
# DEB_BUILD_OPTIONS, DH_OPTIONS, ...) or the caller's own buildflags.conf.
deb_from_commit() { # target
  local source=build/deb-$1/fruitreport profiles=nocheck,pkg.fruitreport.static
  local unset=("${callers_flags[@]}") variable host
  # Each step checked: it runs in the test of `|| failed`, where set -e does
  # not stop it, and a tree not made afresh would build the wrong files.
  rm -rf "build/deb-$1" "build/release-$1" || return 1
  debian_source_tree "$source" || return 1
  [[ $1 == "$(dpkg-architecture -qDEB_BUILD_ARCH)" ]] || profiles=cross,$profiles
  for variable in $(compgen -e); do
    [[ $variable != DEB_* && $variable != DH_* ]] || unset+=(-u "$variable")
  done
  (cd "$source" && env "${unset[@]}" XDG_CONFIG_HOME=/nonexistent \
    dpkg-buildpackage -a "$1" -P"$profiles" -us -uc -b) || return 1
  host=$(dpkg-architecture -a "$1" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  ln -s "deb-$1/fruitreport/obj-$host" "build/release-$1"
}
