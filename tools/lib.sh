# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# What every script sources so that all behave alike: strict mode, $root,
# messages under the script's name (usage exits 2, failures 1), cleanup,
# the tables, a build's facts and the self-tests' verdicts.
# shellcheck shell=bash
set -euo pipefail
shopt -s inherit_errexit nullglob

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The script as the checkout names it (setup/arch, checks/msi, ...).
script_name=$(realpath --relative-to="$root" -- "$0" 2>/dev/null || echo "${0##*/}")

fail() { # text...
  local line
  for line in "$@"; do
    printf '%s: %s\n' "$script_name" "$line"
  done >&2
  exit 1
}

usage() { # the synopsis, a line each
  printf 'usage: %s\n' "$1" >&2
  shift
  (($# == 0)) || printf '%s\n' "$@" >&2
  exit 2
}

need_root() { # what needs it
  ((EUID == 0)) || fail "$1 needs root"
}

among() { # word list...: whether the word is one of the list
  [[ " ${*:2} " == *" $1 "* ]]
}

# Commands run when the script ends, last first, each even after one failed;
# one that fails fails the script, as what it left stays (|| true if it may).
exit_commands=()
run_exit_commands() {
  local status=$? i failed=0
  for ((i = ${#exit_commands[@]} - 1; i >= 0; i--)); do
    if ! eval "${exit_commands[i]}"; then
      printf '%s: could not undo: %s\n' "$script_name" "${exit_commands[i]}" >&2
      failed=1
    fi
  done
  ((status != 0 || failed == 0)) || exit 1
}
# Told to end, the script exits as the signal would have ended it, which
# runs them too: bash runs no EXIT trap when a signal ends it.
on_exit() { # command
  exit_commands+=("$1")
  trap run_exit_commands EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

make_scratch() { # sets $scratch to a new folder, removed when the script ends
  scratch=$(mktemp -d)
  chmod 755 "$scratch"
  on_exit "rm -rf --one-file-system '$scratch'"
}

# A table of tables/ (targets, compilers, formats), asked by name and column:
#   cell targets armhf runner pointer      prints qemu-arm and 4, a line each
#   rows targets formats!=- system=Linux   prints the matching names
# A lookup that fails fails the script only where its status is kept: assign
# its output (value=$(cell ...)) before reading it any further.
cell() { # table row column...
  local table=$1
  shift
  cmake -P "$root/cmake/Table.cmake" "$root/tables/$table.txt" get "$@" ||
    fail "cannot read ${*:2} of the row $1 of tables/$table.txt"
}
rows() { # table [COLUMN=VALUE | COLUMN!=VALUE]...
  local table=$1
  shift
  cmake -P "$root/cmake/Table.cmake" "$root/tables/$table.txt" names "$@" ||
    fail "cannot read the names in tables/$table.txt"
}

# A configured build's facts as FRUITREPORT_* variables, its row of
# tables/targets.txt as FRUITREPORT_TARGET_<COLUMN> (cmake/Packaging.cmake).
facts() { # build folder
  [[ -f $1/fruitreport-facts ]] ||
    fail "$1 is no configured build of fruitReport (no fruitreport-facts)"
  # shellcheck source=/dev/null # written by the build
  . "$1/fruitreport-facts"
}

# What the commands that built PROGRAM in the build folder give of each kind
# of hardening, a line a kind: "+NAME FLAGS" or "-NAME WHY"
# (cmake/HardeningBuilt.cmake).
hardening_built() { # build-folder program
  cmake -P "$root/cmake/HardeningBuilt.cmake" "$1" "$2"
}
# The short names of the kinds that hardening_built found, apart by commas.
hardening_taken() { # its lines
  sed -n 's/^+\([a-z0-9]*\) .*/\1/p' <<<"$1" | paste -sd ,
}

# Runs the script again under timeout(1), unless it runs so already: the
# whole run then has LIMIT (seconds), and a signal to the script (SIGTERM,
# SIGINT, SIGHUP), which timeout gets, as it takes the script's PID, ends
# every process the run started, whichever started which, as they are all
# of its process group. Called before the script starts anything.
limited() { # limit arguments-of-the-script...
  if [[ ${FRUITREPORT_LIMITED:-} == "$PPID" ]]; then
    unset -v FRUITREPORT_LIMITED
    return 0
  fi
  FRUITREPORT_LIMITED=$$ exec timeout --kill-after=30 "$1" bash "$root/$script_name" "${@:2}"
}

# The pipeline's graph (pipeline/CMakeLists.txt) configured into FOLDER,
# with the cache settings given.
configure_graph() { # folder cmake-settings...
  mkdir -p "$1"
  cmake --preset pipeline -B "$1" "${@:2}" >"$1/configure.log" 2>&1 ||
    fail "the pipeline's graph could not be configured:" "$(tail -n 20 "$1/configure.log")"
}
# Runs the nodes of a configured graph that CTest's options choose, side by
# side as CTest schedules them, what they need first; its output in
# FOLDER/run.log, and a JUnit file of the run in FOLDER/junit.xml. Fails
# where a node failed, printing what ran and the failed nodes' output.
# Two nodes a core, for the reason docs/development.md gives.
run_graph() { # folder ctest-options...
  if ! ctest --test-dir "$1" "${@:2}" --parallel "$((2 * $(nproc)))" --output-on-failure \
    --output-junit junit.xml --no-tests=error >"$1/run.log" 2>&1; then
    cat "$1/run.log" >&2
    fail "the nodes that failed, and what they said, are above; $1/junit.xml has the run"
  fi
}

# Runs this script again for each NUL-ended item of standard input, JOBS at
# a time, by xargs, with the arguments given, '{}' standing for the item:
# work side by side that a tool schedules; fails where a run failed.
again_for_each() { # jobs argument...
  xargs -0 -r -P "$1" -I '{}' "$root/$script_name" "${@:2}"
}

# A lint's pass, kept in the user's cache as ccache keeps objects, under the
# sha256 of everything the lint reads (standard input: the tool's version,
# its settings, the file and what it pulls in), so that a lint that passed
# on exactly those inputs need not be run on them again. Only a pass is
# kept: a finding is found afresh every time. FRUITREPORT_LINT_CACHE=off
# keeps and uses none.
lint_key() { sha256sum | cut -d ' ' -f 1; }
passed_before() { # key
  local kept=${XDG_CACHE_HOME:-$HOME/.cache}/fruitreport/lint-passes/$1
  [[ ${FRUITREPORT_LINT_CACHE:-on} != off && -e $kept ]] && touch "$kept"
}
keep_pass() { # key
  [[ ${FRUITREPORT_LINT_CACHE:-on} != off ]] || return 0
  local folder=${XDG_CACHE_HOME:-$HOME/.cache}/fruitreport/lint-passes
  # A user with no cache of their own keeps none.
  { mkdir -p "$folder" && : >"$folder/$1"; } 2>/dev/null || return 0
  # Passes not used for a month go.
  find "$folder" -type f -mtime +30 -delete
}

# The start of a packaging script that a build's target of its name runs
# after source-archive (packaging/source-package, packaging/source-rpm):
# sets $build, the build's facts and $scratch, and fails where the build has
# no source archive.
from_source_archive() { # the script's arguments
  (($# == 1)) || usage "$script_name BUILD_DIR" \
    "(cmake --build BUILD_DIR --target ${script_name##*/} runs it)"
  build=$(cd "$1" 2>/dev/null && pwd) || fail "no build folder $1"
  facts "$build"
  [[ -f $FRUITREPORT_SOURCE_ARCHIVE ]] ||
    fail "no source archive $FRUITREPORT_SOURCE_ARCHIVE (the target source-archive)"
  make_scratch
}

# Every wine run's: no debug output, no Mono or Gecko installer asked for.
wine_environment() { # prefix
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
}

# The binary .rpms of a folder, into the array named: its source package
# (*.src.rpm) is signed with them, but neither installed nor served in the
# rpm repository beside them.
binary_rpms() { # array folder
  local -n into=$1
  local rpm
  into=()
  for rpm in "$2"/*.rpm; do
    [[ $rpm == *.src.rpm ]] || into+=("$rpm")
  done
}

# A tree to pack, as the same inputs always give it: modes 755 for folders
# and 644 for files, whatever the umask, and the release time, not the clock.
fix_tree() { # folder epoch
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  find "$1" -exec touch -h -d "@$2" {} +
}

# A zip of one folder that repeats byte for byte; zip writes local times,
# which in UTC are the files' own.
zip_folder() { # parent folder output.zip
  (cd "$1" && find "$2" -type f | LC_ALL=C sort |
    TZ=UTC0 zip -X -D -9 -q "$3" -@)
}

# Signing keys. A KEY as the caller names it (a fingerprint, a name, an
# address) is resolved once, to the one key it names; signing and every
# export then use that fingerprint alone, so that no other key can sign or
# be published beside it. One that names no key or several stops, naming
# them. The public keys' listing serves to verify, the secret keys' to sign.
key_fingerprint() { # key public|secret
  local listed found
  listed=$(gpg --batch --with-colons "--list-$2-keys" -- "$1" 2>/dev/null) ||
    fail "no $2 key $1 in the gpg keyring${GNUPGHOME:+ $GNUPGHOME}"
  found=$(awk -F: '$1 == "pub" || $1 == "sec" { primary = 1; next }
    $1 == "fpr" && primary { fpr = $10; primary = 0 }
    $1 == "uid" && fpr != "" { print fpr " " $10; fpr = "" }' <<<"$listed")
  (($(wc -l <<<"$found") == 1)) ||
    fail "$1 names more than one key; name one by its fingerprint:" "$found"
  echo "${found%% *}"
}

# The release key the project publishes in KEYS (tools/release-key writes
# it): its fingerprint, or nothing while none is published.
published_key() { # [keys-file]
  local keys=${1:-$root/KEYS} found
  [[ -f $keys ]] || return 0
  found=$(gpg --batch --with-colons --show-keys "$keys" 2>/dev/null |
    awk -F: '$1 == "pub" { primary = 1; next } $1 == "fpr" && primary { print $10; primary = 0 }') ||
    fail "$keys holds no key that gpg can read"
  [[ -n $found && $(wc -l <<<"$found") == 1 ]] ||
    fail "$keys must hold the one release key; it holds ${found:-none}"
  echo "$found"
}

# The key to sign with: KEY's fingerprint, if it is the published release
# key, or if the caller says the set is a throwaway one (--throwaway-key).
signing_key() { # key yes-if-throwaway [keys-file]
  local fpr published
  fpr=$(key_fingerprint "$1" secret)
  [[ -z $2 ]] || { echo "$fpr"; return 0; }
  published=$(published_key "${3:-}")
  [[ -n $published ]] ||
    fail "no release key is published yet (KEYS; tools/release-key makes one),"       "so $1 can sign only a throwaway set (--throwaway-key)"
  [[ $fpr == "$published" ]] ||
    fail "$1 ($fpr) is not the release key that KEYS publishes ($published);"       "a set signed with another key is a throwaway one (--throwaway-key)"
  echo "$fpr"
}

# A gpg home of the script's own (0700, as mktemp makes it), removed with
# its agent when the script ends, however it ends but by SIGKILL: what
# signs holds the secret key there, never in a file others can read. A key
# taken along from the caller's home goes through a pipe, never a file; one
# that does not arrive fails.
private_gnupg() { # [fingerprint of a secret key to take along]; sets GNUPGHOME
  local home
  home=$(mktemp -d)
  on_exit "GNUPGHOME='$home' gpgconf --kill all; rm -rf '$home'"
  if (($#)); then
    gpg --batch --export-secret-keys "$1" | GNUPGHOME=$home gpg --batch --quiet --import 2>/dev/null || true
    GNUPGHOME=$home gpg --batch --list-secret-keys "$1" >/dev/null 2>&1 ||
      fail "the secret key $1 could not be taken into a gpg home of its own"
  fi
  export GNUPGHOME=$home
}

# A .dsc's text without the signature it carries inside, if any, to be
# signed afresh.
dsc_text() { # file
  sed '/^-----BEGIN PGP SIGNED MESSAGE-----$/,/^$/d; /^-----BEGIN PGP SIGNATURE-----$/,$d' "$1"
}

# A signing key made in $GNUPGHOME for a try, with no passphrase, dated a
# day before EPOCH, the time its signatures will carry (gpg signs with no
# key newer than its signature); EXPIRY as gpg takes it (never, 2d, ...).
# Prints its fingerprint.
throwaway_key() { # name epoch [expiry]
  gpg --batch --yes --passphrase '' --status-fd 1 \
    --faked-system-time "$(date -u -d "@$(($2 - 86400))" +%Y%m%dT%H%M%S)" \
    --quick-gen-key "$1 <ci@fruitreport.example.org>" ed25519 sign "${3:-never}" \
    2>/dev/null | awk '$2 == "KEY_CREATED" { print $4 }'
}

# HEAD's files in a new FOLDER, whoever owns the checkout, with
# packaging/debian/ put in place as debian/, as a Debian packager lays out
# the source (docs/release.md, "Packaging fruitReport for a distribution").
# An unpacked source archive, which has no .git, gives its files as they
# are, but what builds write (build/, and a debian/ put in place). Each
# step is checked: where it runs in a test (deb_from_commit), set -e stops
# none.
debian_source_tree() { # folder
  mkdir -p "$1" || return
  if [[ -e $root/.git ]]; then
    git -C "$root" -c safe.directory="$root" archive --format=tar HEAD
  else
    tar -c -C "$root" --exclude=./build --exclude=./debian --exclude='./obj-*' .
  fi | tar -x -C "$1" || return
  cp -r "$1/packaging/debian" "$1/debian"
}

# Debian's archive as apt here reaches it: the source whose Release file is
# labelled Debian (not Debian-Security), whatever mirror or proxy it names.
debian_archive() {
  local mirror
  # shellcheck disable=SC2016 # apt's own format fields
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' \
    'Label: Debian' | sort -u | head -n 1)
  [[ -n $mirror ]] || fail "apt is configured with no source of Debian's archive"
  echo "$mirror"
}

# The Debian release this machine runs, by its codename.
machine_release() {
  local release
  # shellcheck source=/dev/null # the machine's own
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [[ -n $release ]] || fail "this machine names no Debian release; name one"
  echo "$release"
}

# Whether a clean system kept in /var/cache/fruitreport/ is there and from
# the last week: an older one is made again, so that what it holds stays
# near the archive's.
fresh_system() { # file
  [[ -f $1 && -z $(find "$1" -mtime +6) ]]
}

# A clean Debian system of a release for an architecture, as mmdebstrap
# makes it (of the variant given: minbase, buildd) from the archive apt here
# reaches, kept as a tarball in /var/cache/fruitreport/KIND/ for a week;
# prints the tarball's path. It is made aside and renamed into place, so
# that a run cut short, or one beside it, never finds half a tarball.
debian_system() { # kind release arch variant
  local systems=/var/cache/fruitreport/$1 tarball mirror aside
  tarball=$systems/$2-$3.tar
  if ! fresh_system "$tarball"; then
    mkdir -p "$systems"
    mirror=$(debian_archive)
    echo "$script_name: making the $2 $3 system ($4) from $mirror" >&2
    aside=$(mktemp --suffix=.tar "$systems/.making-XXXXXX")
    on_exit "rm -f '$aside' '$aside.log'"
    mmdebstrap --quiet --variant="$4" --architectures="$3" "$2" "$aside" "$mirror" \
      >"$aside.log" 2>&1 ||
      fail "mmdebstrap could not make the $2 $3 system:" "$(tail -n 20 "$aside.log")"
    mv "$aside" "$tarball"
  fi
  echo "$tarball"
}

# A kept system unpacked afresh into a new folder, as root so that its
# device nodes are made too, with /proc mounted until the script ends.
unpack_system() { # tarball folder
  mkdir "$2"
  tar --extract --file "$1" --directory "$2"
  mount -t proc proc "$2/proc"
  on_exit "umount '$2/proc'"
}

# The program's report for 4 as README.md shows it, whole, but for its first
# line, which follows the pointer width given: seven pointers, then one.
readme_report() { # pointer-bytes
  local readme
  readme=$(awk '/^On a 64-bit machine, `fruitReport 4` prints/ { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$root/README.md")
  [[ ${readme%%$'\n'*} == "56 8" ]] || fail "README.md shows no 64-bit report for 4"
  printf '%s\n' "$((7 * $1)) $1" "${readme#*$'\n'}"
}

# A self-test's verdicts, one line each: the command fails, saying the text,
# or succeeds.
self_test_failed=0
expect_failure() { # what expected-text command...
  local what=$1 expected=$2 said
  shift 2
  if said=$("$@" 2>&1); then
    echo "self-test: $what: NOT CAUGHT"
    self_test_failed=1
  elif [[ -n $expected && $said != *"$expected"* ]]; then
    printf 'self-test: %s: failed, but not for "%s":\n%s\n' "$what" "$expected" "$said"
    self_test_failed=1
  else
    echo "self-test: $what: caught${expected:+: $expected}"
  fi
}
expect_success() { # what command...
  local what=$1 said
  shift
  if said=$("$@" 2>&1); then
    echo "self-test: $what: passes"
  else
    printf 'self-test: %s: FAILED:\n%s\n' "$what" "$said"
    self_test_failed=1
  fi
}
self_test_verdict() {
  ((self_test_failed == 0)) || fail "self-test: a fault was not caught"
  echo "self-test: every fault was caught"
}
