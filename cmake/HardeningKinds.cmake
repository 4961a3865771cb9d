# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The kinds of hardening a row of tables/targets.txt can name, in one place
# for the two that use them: cmake/Hardening.cmake passes each kind's flag,
# cmake/HardeningBuilt.cmake reads the kinds back from the commands that
# built a program.
#
# Each short name with its flags. A code generation flag goes to the link
# too (MinGW-w64's stack protector needs libssp); fortify only where the
# build optimises, as glibc needs; pie is CMake's own, for a dynamic program.
# A -Wl, flag is the link's alone.
set(fruitreport_hardening_kinds
    ssp=-fstack-protector-strong
    clash=-fstack-clash-protection
    cfp=-fcf-protection
    relro=-Wl,-z,relro
    now=-Wl,-z,now
    noexec=-Wl,-z,noexecstack
    aslr=-Wl,--dynamicbase
    dep=-Wl,--nxcompat
    hiva=-Wl,--high-entropy-va
    fortify=-D_FORTIFY_SOURCE=2
    pie=)

# The rest of a kind's family, as a reader of commands must know it: the
# flags that give it as well, and those that leave a program without it, or
# with less of it (a plain -fstack-protector guards fewer functions). Of a
# command's flags of one family the last decides, as for the compiler and
# the linker.
set(fruitreport_hardening_also
    ssp=-fstack-protector-all
    cfp=-fcf-protection=full)
set(fruitreport_hardening_undone
    ssp=-fno-stack-protector,-fstack-protector,-fstack-protector-explicit
    clash=-fno-stack-clash-protection
    cfp=-fcf-protection=none,-fcf-protection=branch,-fcf-protection=return,-fcf-protection=check
    relro=-Wl,-z,norelro
    now=-Wl,-z,lazy
    noexec=-Wl,-z,execstack
    aslr=-Wl,--disable-dynamicbase
    dep=-Wl,--disable-nxcompat
    hiva=-Wl,--disable-high-entropy-va)
