# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The rpm package for packaging/package, which sources this:
# fruitreport-VERSION-REVISION.RPMARCH.rpm (the changelog's revision), made
# by rpmbuild from the staged tree with the rpm recipe the build wrote
# (packaging/fruitreport-rpm.in), for rpm's name of the target (its row's
# rpm column). Its database is the build's, not the one under HOME that
# rpmbuild would make.
# shellcheck shell=bash
# shellcheck disable=SC2154 # packaging/package sets what it reads

pack_rpm() {
  local static=()
  [[ $FRUITREPORT_LINK_STATIC != ON ]] || static=(--define "fruitreport_static 1")
  rpmbuild -bb --quiet --target "$FRUITREPORT_TARGET_RPM" \
    --define "_topdir $work/rpm" --define "_dbpath $work/rpmdb" --define "_rpmdir $out" \
    --define "_rpmfilename %{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm" \
    --define "fruitreport_stage $stage" --define "packager $FRUITREPORT_MAINTAINER" "${static[@]}" \
    "$build/fruitreport.rpm-recipe" >"$work/rpmbuild.log" 2>&1 || {
    cat "$work/rpmbuild.log" >&2
    return 1
  }
}

unpack_rpm() { # package path
  rpm2cpio "$1" | cpio -i --quiet --to-stdout ".$2"
}
