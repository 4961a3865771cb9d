# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The Windows installer for packaging/package, which sources this:
# fruitreport-VERSION-LABEL.msi, made by packaging/pack-msi. pack-msi and
# checks/msi source it too, for what they both say of an installer: its
# codes and its width.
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

# A code of the installer: a name-based (SHA-1) UUID of "fruitReport WORDS"
# in fruitReport's own namespace, upper case as Windows Installer writes its
# codes: the same name, the same code, with no list of GUIDs kept anywhere.
msi_code() { # words of the name
  local code
  code=$(uuidgen --sha1 --namespace 7b2df322-516d-4ced-afbc-cde395bf5d88 \
    --name "fruitReport $*") || fail "uuidgen could not make the code of 'fruitReport $*'"
  printf '%s\n' "${code^^}"
}

# The package's width, from a Windows target's pointer width: wixl's
# architecture, the summary's platform, whether its components are 64-bit,
# and the Program Files folder it installs into. Fails for any other target.
# shellcheck disable=SC2034 # read by the callers
msi_width() { # system pointer (the target's row)
  [[ $1 == Windows ]] || return 1
  case $2 in
  8) arch=x64 platform=x64 win64=yes programfiles=ProgramFiles64Folder ;;
  4) arch=x86 platform=Intel win64=no programfiles=ProgramFilesFolder ;;
  *) return 1 ;;
  esac
}
