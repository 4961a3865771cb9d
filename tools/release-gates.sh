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

# cmake, configuring a release build as the commit alone says: afresh,
# whatever an earlier configure of its folder cached, and without the
# caller's flags, which CMake takes from the environment at a first
# configure (CPPFLAGS too, in later versions).
from_commit() { # cmake arguments...
  env -u CFLAGS -u CPPFLAGS -u CXXFLAGS -u LDFLAGS -u RCFLAGS cmake "$@" --fresh
}
